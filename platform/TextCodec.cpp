// TextCodec.cpp: Windows-1252 tables, UTF-8 detection and line splitting.
#include "platform/TextCodec.h"

#include <QStringDecoder>

namespace platform {
namespace {
// Characters of the bytes 0x80 to 0x9F; the rest of Windows-1252 is Latin-1.
const char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QString FromAnsi(const QByteArray& bytes)
{
    QString text;
    text.resize(bytes.size());
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Byte 0x80 takes entry 0, the euro sign U+20AC; byte 0xE9 lies outside the table and
        // becomes U+00E9 directly.
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return text;
}

QByteArray ToAnsi(const QString& text)
{
    QByteArray bytes(0, Qt::Uninitialized);
    bytes.reserve(text.size());
    AppendAnsi(bytes, text);
    return bytes;
}

void AppendAnsi(QByteArray& out, QStringView text)
{
    // One byte per character, written in place: the exports pass every
    // line through here.
    const qsizetype start = out.size();
    out.resize(start + text.size());
    // Taken after the resize, which may move the buffer; start skips the bytes already there.
    char* bytes = out.data() + start;
    const QChar* in = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = in[i].unicode();
        // U+0080 to U+009F are left to the table search: U+0081 is listed there and gives byte
        // 0x81, while U+0080 is not and gives "?".
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes[i] = static_cast<char>(u);
            continue;
        }
        char byte = '?';
        // The position found gives the byte: U+2019 is entry 18, hence 0x92. A character stored as
        // a surrogate pair matches nothing twice and yields two question marks.
        for (int k = 0; k < 32; ++k) {
            if (kHighControls[k] == u) {
                byte = static_cast<char>(0x80 + k);
                break;
            }
        }
        bytes[i] = byte;
    }
}

bool IsValidUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being kept for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work when its result is converted to a QString, so hasError means
    // something only after this line.
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

QString DecodeUtf8OrAnsi(const QByteArray& bytes)
{
    // The mark settles the matter: invalid bytes after it become replacement characters and do not
    // switch the text to Windows-1252.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (IsValidUtf8(bytes))
        return QString::fromUtf8(bytes);
    return FromAnsi(bytes);
}

QStringList SplitLines(const QString& text)
{
    // split gives at least one element, so last() is valid even for an empty text. "a\r\n\r\nb\n"
    // splits into four parts; the empty last one is dropped, leaving "a", "" and "b" once the
    // carriage returns are cut.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

} // namespace platform
