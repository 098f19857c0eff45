// EdigeoMemberFuzz.cpp: one member kind of an EDIGEO exchange alone
// (VQ_FUZZ_MEMBER: THF, DIC, SCD, GEN, GEO, QAL or VEC). Byte 0 is the
// reading mode (EdigeoFuzz.h); the rest replaces that member in a small
// real exchange (fuzz/frame/), which is then read whole.
#include "EdigeoFuzz.h"

#include <QDir>
#include <QFile>

#include <map>

namespace {

// The frame's members, read once: file name and bytes.
const std::map<QString, QByteArray>& Frame()
{
    static const std::map<QString, QByteArray> frame = [] {
        std::map<QString, QByteArray> members;
        const QDir dir(QStringLiteral(VQ_FUZZ_FRAME_DIR));
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                members[name] = file.readAll();
        }
        if (members.empty())
            abort();
        return members;
    }();
    return frame;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzsupport::ProgramInput input;
    const QString kind = QStringLiteral("." VQ_FUZZ_MEMBER);
    QString header;
    for (const auto& [name, bytes] : Frame()) {
        const QString path = name.endsWith(kind)
            ? fuzzsupport::WriteWorkFile(name, data + 1, size - 1)
            : fuzzsupport::WriteWorkFile(name, bytes.constData(), size_t(bytes.size()));
        if (name.endsWith(QLatin1String(".THF")))
            header = path;
    }
    edigeofuzz::ReadExchange(header, edigeofuzz::ModeOf(data[0]));
    return 0;
}
