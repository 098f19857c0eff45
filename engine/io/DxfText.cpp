// DxfText.cpp: code pages, escapes and text formatting codes of DXF values.
#include "engine/io/DxfText.h"

namespace engine::io::dxf {

namespace {

// Windows-1252 bytes 0x80-0x9F; the five bytes it leaves undefined keep
// their own code, as ISO-8859-1 would read them.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The 1252 byte of a character, or -1 when it has none.
int ByteOf1252(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // Only characters past 0xFF and the codes 0x80 to 0x9F get here. The euro sign, 0x20AC,
    // matches entry 0 and answers 0x80; a Greek letter matches nothing and answers -1.
    for (int i = 0; i < 32; ++i)
        if (kHigh1252[i] == c)
            return 0x80 + i;
    return -1;
}

const char kHex[] = "0123456789ABCDEF";

// Takes one 16-bit unit and writes exactly four digits, highest first: 0x3A9 gives "\U+03A9". Bits
// above the lowest 16 would be lost.
void AppendEscape(QByteArray& out, uint32_t code)
{
    out.append("\\U+");
    for (int shift = 12; shift >= 0; shift -= 4)
        out.append(kHex[(code >> shift) & 0xF]);
}

int HexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decides what CodePage::Guess becomes. A lone 1252 byte such as 0xE9 looks like the lead of a
// three-byte sequence and fails for want of its continuation bytes, so the value is read as 1252.
bool ValidUtf8(const unsigned char* s, int n)
{
    for (int i = 0; i < n;) {
        const unsigned char c = s[i];
        int extra = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // The bound is tested before the byte is read, so a sequence cut off by the end of the
        // value answers false without reading past it.
        for (int k = 1; k <= extra; ++k)
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

QString ReplaceEscapes(const QString& text)
{
    if (!text.contains(QLatin1String("\\U+"), Qt::CaseInsensitive))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // An escape is seven characters long, so its last digit sits at i + 6 and must exist. One
        // with too few or wrong digits stays in the text as it stands.
        if (text[i] == u'\\' && i + 6 < text.size() && (text[i + 1] == u'U' || text[i + 1] == u'u')
            && text[i + 2] == u'+') {
            int code = 0;
            bool ok = true;
            for (int k = 3; k < 7 && ok; ++k) {
                const int h = HexValue(text[i + k].unicode());
                ok = h >= 0;
                code = code * 16 + h;
            }
            if (ok) {
                // One UTF-16 unit for each escape; the 6 skipped here and the loop's own step pass
                // its seven characters.
                out.append(QChar(char16_t(code)));
                i += 6;
                continue;
            }
        }
        out.append(text[i]);
    }
    return out;
}

} // namespace

// Never answers Guess: an empty or unknown name counts as Windows-1252.
CodePage CodePageFromName(const QByteArray& name)
{
    const QByteArray n = name.trimmed().toUpper();
    if (n == "UTF-8" || n == "UTF8")
        return CodePage::Utf8;
    if (n.startsWith("ISO8859") || n.startsWith("ISO-8859") || n == "DOS-1" || n == "ANSI_28591")
        return CodePage::Latin1;
    return CodePage::Windows1252;
}

void AppendEncodedText(QByteArray& out, const QString& text)
{
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c >= 0x20 && c < 0x7F) {
            // A backslash that would read as the start of an escape is
            // itself escaped, so the text comes back as it was.
            if (c == u'\\' && i + 2 < n && (s[i + 1] == u'U' || s[i + 1] == u'u') && s[i + 2] == u'+')
                AppendEscape(out, c);
            else
                out.append(char(c));
            continue;
        }
        // Only a complete pair becomes "?"; half a pair standing alone falls through to the escape
        // below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Outside the escapes' 16 bits.
            out.append('?');
            ++i;
            continue;
        }
        // Control characters skip the table, so a line feed leaves as "\U+000A" and cannot end the
        // value's line early.
        const int b = c >= 0x20 && c != 0x7F ? ByteOf1252(c) : -1;
        // The table test keeps out the bytes that 1252 leaves undefined: 0x81 stands for itself
        // there and goes out as "\U+0081", while 0x20AC goes out as the byte 0x80.
        if (b >= 0x80 && !(b <= 0x9F && kHigh1252[b - 0x80] == char16_t(b))) {
            out.append(char(b));
            continue;
        }
        AppendEscape(out, c);
    }
}

QByteArray EncodeText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    AppendEncodedText(out, text);
    return out;
}

QString DecodeText(const char* data, int size, CodePage page)
{
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    // Below 0x80 all the pages agree, so a pure ASCII value needs no choice of page.
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = s[i] < 0x80;
    QString text;
    if (ascii) {
        text = QString::fromLatin1(data, size);
    } else {
        if (page == CodePage::Guess)
            page = ValidUtf8(s, size) ? CodePage::Utf8 : CodePage::Windows1252;
        switch (page) {
        case CodePage::Utf8: text = QString::fromUtf8(data, size); break;
        case CodePage::Latin1: text = QString::fromLatin1(data, size); break;
        default: {
            text.resize(size);
            char16_t* out = reinterpret_cast<char16_t*>(text.data());
            for (int i = 0; i < size; ++i)
                out[i] = s[i] >= 0x80 && s[i] <= 0x9F ? kHigh1252[s[i] - 0x80] : char16_t(s[i]);
            break;
        }
        }
    }
    // Escapes are plain ASCII, so they are replaced after the bytes are decoded, whatever the page
    // was.
    return ReplaceEscapes(text);
}

QString DecodeTextCodes(const QString& text)
{
    if (!text.contains(QLatin1String("%%")))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // A "%%" with nothing after it is left alone. Inside the switch, continue moves on in the
        // text, while break falls to the append below, which keeps the signs of an unknown code.
        if (text[i] == u'%' && i + 2 < text.size() && text[i + 1] == u'%') {
            const char16_t c = text[i + 2].toLower().unicode();
            switch (c) {
            case 'd': out.append(QChar(0x00B0)); i += 2; continue;
            case 'p': out.append(QChar(0x00B1)); i += 2; continue;
            case 'c': out.append(QChar(0x2300)); i += 2; continue;
            case '%': out.append(u'%'); i += 2; continue;
            case 'u':
            case 'o':
            case 'k': i += 2; continue;
            default: break;
            }
        }
        out.append(text[i]);
    }
    return out;
}

QString PlainMText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        // Bare braces only group; the escaped ones never reach this test, as the backslash case
        // below takes both characters.
        if (c == u'{' || c == u'}')
            continue;
        if (c != u'\\' || i + 1 >= n) {
            out.append(c);
            continue;
        }
        const char16_t code = text[i + 1].unicode();
        switch (code) {
        case 'P':
        case 'n':
            out.append(u'\n');
            ++i;
            break;
        case '~': out.append(u' '); ++i; break;
        case '\\':
        case '{':
        case '}':
            out.append(QChar(code));
            ++i;
            break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
            ++i;   // underline, overline, strike switches
            break;
        case 'S': {
            // Stacked text "\S1^2;": keep the two parts with a slash.
            int end = int(text.indexOf(u';', i + 2));
            // Without a ";" the rest of the text is the stack. With one, i is set to its place and
            // the loop's step passes it: "\S1^2;" leaves "1/2".
            if (end < 0)
                end = n;
            QString stacked = text.mid(i + 2, end - i - 2);
            stacked.replace(u'^', u'/').replace(u'#', u'/');
            out.append(stacked);
            i = end;
            break;
        }
        default: {
            // Codes with an argument up to ";" (\f, \F, \H, \W, \Q, \T, \A,
            // \C, \c, \p); anything else is kept as it stands.
            if (QStringLiteral("fFHWQTACcp").contains(QChar(code))) {
                int end = int(text.indexOf(u';', i + 2));
                i = end < 0 ? n : end;
            } else {
                // Only the backslash is kept here; the character after it comes round as ordinary
                // text.
                out.append(c);
            }
            break;
        }
        }
    }
    return out;
}

// Escapes what PlainMText would read as codes. It must run before EncodeText, whose "\U+XXXX"
// backslashes would otherwise be doubled here; "\r" is dropped so that "\r\n" gives one "\P".
QString MTextContent(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out.append(QLatin1String("\\\\")); break;
        case '{': out.append(QLatin1String("\\{")); break;
        case '}': out.append(QLatin1String("\\}")); break;
        case '\n': out.append(QLatin1String("\\P")); break;
        case '\r': break;
        default: out.append(c); break;
        }
    }
    return out;
}

} // namespace engine::io::dxf
