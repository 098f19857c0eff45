// EdigeoMemberFuzz.cpp: one member kind of an EDIGEO exchange alone (the
// target's choice, fuzzsupport::kTargetChoice: THF, DIC, SCD, GEN, GEO, QAL
// or VEC). Byte 0 is the reading mode (EdigeoFuzz.h); the rest replaces that
// member in a small real exchange (fuzz/frame/), which is then read whole.
#include "EdigeoFuzz.h"

#include <QDir>
#include <QFile>

namespace {

struct Frame {
    QString folder; // the frame's other members, kept for every input
    QString member; // the name of the member each input replaces
    QString header; // the .THF path
};

// The frame's other members, written once into a folder of their own that
// no input empties: each input writes its member beside them.
const Frame& TheFrame()
{
    static const Frame frame = [] {
        Frame f;
        f.folder = fuzzsupport::Scratch().root + QStringLiteral("/frame");
        const QDir dir(QStringLiteral(VQ_FUZZ_FRAME_DIR));
        const QString extension = u'.' + QLatin1String(fuzzsupport::kTargetChoice);
        for (const QString& name : dir.entryList(QDir::Files)) {
            QString path = f.folder + u'/' + name;
            if (name.endsWith(extension)) {
                f.member = name;
            } else {
                QFile file(dir.filePath(name));
                if (!file.open(QIODevice::ReadOnly))
                    abort();
                const QByteArray bytes = file.readAll();
                path = fuzzsupport::WriteWorkFile(name, bytes.constData(), size_t(bytes.size()), f.folder);
            }
            if (name.endsWith(QLatin1String(".THF")))
                f.header = path;
        }
        if (f.member.isEmpty() || f.header.isEmpty())
            abort();
        return f;
    }();
    return frame;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    edigeofuzz::SetUpOnce();
    fuzzsupport::ProgramInput input;
    TheFrame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzsupport::ProgramInput input;
    const Frame& frame = TheFrame();
    fuzzsupport::WriteWorkFile(frame.member, data + 1, size - 1, frame.folder);
    edigeofuzz::ReadExchange(frame.header, edigeofuzz::ModeOf(data[0]));
    return 0;
}
