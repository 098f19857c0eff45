// EdigeoExchangeFuzz.cpp: a whole EDIGEO exchange from one input. Byte 0 is
// the reading mode (EdigeoFuzz.h); the rest holds the members, each opened
// by a line "@@NAME" (the file name in the exchange folder) and holding
// the bytes up to the next such line. The first member named *.THF is the
// header; without one the first member is read as header.
#include "EdigeoFuzz.h"

#include <QByteArray>

namespace {

// A member name as a plain file name of the work folder: letters, digits,
// "_", "-" and "." only, at most 40 characters, never "." or "..".
QString MemberName(const QByteArray& line, int index)
{
    QString name;
    for (const char c : line.left(40))
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.')
            name += QLatin1Char(c);
    if (name.isEmpty() || name.count(u'.') == name.size())
        name = QStringLiteral("M%1").arg(index);
    return name;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    edigeofuzz::SetUpOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzsupport::ProgramInput input;
    const int mode = edigeofuzz::ModeOf(data[0]);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

    QString header;
    QString first;
    qsizetype at = bytes.startsWith("@@") ? 0 : bytes.indexOf("\n@@");
    for (int index = 0; at >= 0 && index < 64; ++index) {
        const qsizetype nameStart = at + (bytes.at(at) == '\n' ? 3 : 2);
        qsizetype nameEnd = bytes.indexOf('\n', nameStart);
        if (nameEnd < 0)
            nameEnd = bytes.size();
        const qsizetype next = bytes.indexOf("\n@@", nameEnd);
        const qsizetype end = next < 0 ? bytes.size() : next;
        const QString name = MemberName(bytes.mid(nameStart, nameEnd - nameStart), index);
        const qsizetype contentStart = qMin(nameEnd + 1, bytes.size());
        const QString path = fuzzsupport::WriteWorkFile(name, bytes.constData() + contentStart,
                                                        size_t(qMax<qsizetype>(0, end - contentStart)));
        if (first.isEmpty())
            first = path;
        if (header.isEmpty() && name.endsWith(QLatin1String(".THF"), Qt::CaseInsensitive))
            header = path;
        at = next;
    }
    if (header.isEmpty())
        header = first;
    if (!header.isEmpty())
        edigeofuzz::ReadExchange(header, mode);
    return 0;
}
