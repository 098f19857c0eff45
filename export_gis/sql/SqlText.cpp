// SqlText.cpp: identifiers, literals, numbers and bytes of the SQL scripts.
#include "export_gis/sql/SqlText.h"

#include "drawing/common/NumberText.h"
#include "platform/TextCodec.h"

#include <QLocale>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

// Turns names, text values and numbers into SQL text, and finished lines into the bytes of a file.
// A name goes through SqlIdentifier and then QuoteIdentifier; for a text value ReplaceCharacters
// has to come before the quoting, or it could alter the delimiters. SqlLiteral only wraps
// AppendSqlLiteral, and the result of SqlNumber tells whether the value can be written as a
// number. The functions share no state.
QString SqlIdentifier(const QString& name, int maxBytes)
{
    // Compatibility decomposition drops the accents ("é" = "e" + U+0301)
    // and splits the ligatures Unicode decomposes; "œ" and "æ" it leaves.
    const QString decomposed = name.normalized(QString::NormalizationForm_KD);
    QString out;
    for (const QChar c : decomposed) {
        // Without this skip the accent split from "é" would fall to the last branch and give "e_".
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // The test below for u < 128 has to come before isalnum, whose argument must fit an
        // unsigned char.
        const char16_t u = c.unicode();
        if (u == u'œ' || u == u'Œ')
            out += QStringLiteral("oe");
        else if (u == u'æ' || u == u'Æ')
            out += QStringLiteral("ae");
        else if (u == u'ß')
            out += QStringLiteral("ss");
        else if (u < 128 && (std::isalnum(int(u)) || u == u'_'))
            out += QChar(char16_t(std::tolower(int(u))));
        else
            out += u'_';
    }
    if (out.isEmpty())
        out = QStringLiteral("_");
    if (out.front().isDigit())
        out.prepend(u'_');
    // Only ASCII is left, so characters count as bytes. The cut comes after the prefix, which
    // therefore counts: 60 digits give "_" and 57 digits at the default of 58.
    return out.left(std::max(1, maxBytes));
}

QString QuoteIdentifier(const QString& identifier)
{
    QString text = identifier;
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

QString SqlLiteral(const QString& text)
{
    QString literal;
    literal.reserve(text.size() + 2);
    AppendSqlLiteral(literal, text);
    return literal;
}

void AppendSqlLiteral(QString& out, QStringView text)
{
    out += u'\'';
    qsizetype from = 0;
    // Each pass copies up to and including the quote found, then adds a second one: l'eau gives l'
    // and ' here, and eau after the loop.
    for (qsizetype quote = text.indexOf(u'\''); quote >= 0; quote = text.indexOf(u'\'', from)) {
        out += text.sliced(from, quote + 1 - from);
        out += u'\'';
        from = quote + 1;
    }
    out += text.sliced(from);
    out += u'\'';
}

QString SqlFixed(double value)
{
    return FixedThreeString(value);
}

bool SqlNumber(const QString& text, bool integer, QString& number)
{
    const std::string s = text.trimmed().toStdString();
    if (s.empty())
        return false;
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    // from_chars takes no leading "+", which EDIGEO values carry ("+3430.").
    if (*begin == '+')
        ++begin;
    // After a skipped "+", from_chars would still accept a "-", so "+-5" is refused here, as is a
    // lone "+".
    if (begin == end || (*begin == '-' && begin != s.data()))
        return false;
    double value = 0;
    const auto [at, error] = std::from_chars(begin, end, value, std::chars_format::general);
    if (error != std::errc() || at != end || !std::isfinite(value))
        return false;
    // from_chars reads "inf" and "nan" too: only digits, sign, point and
    // exponent are numbers here.
    for (const char* p = begin; p != end; ++p)
        if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-' || *p == 'e' || *p == 'E'
              || *p == '+'))
            return false;
    if (integer) {
        // The range is tested before the cast below. "+3430." passes and gives "3430", while "3.5"
        // and "2147483648" are refused.
        if (value != std::floor(value) || value < std::numeric_limits<int32_t>::min()
            || value > std::numeric_limits<int32_t>::max())
            return false;
        number = QString::number(static_cast<qint64>(value));
        return true;
    }
    if (value == 0)
        value = 0; // no "-0"
    number = QString::number(value, 'g', QLocale::FloatingPointShortest);
    return true;
}

QString ReplaceCharacters(QString text, const QString& from, const QString& to)
{
    // With " ,\" and "__-", the text "a, b\c" becomes "a__b-c". As the pairs run in turn, a later
    // pair also changes what an earlier one put in.
    for (qsizetype i = 0; i < from.size() && i < to.size(); ++i)
        if (from[i] != to[i])
            text.replace(from[i], to[i]);
    return text;
}

QByteArray SqlScriptBytes(const QStringList& lines)
{
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 2;
    QByteArray bytes;
    bytes.reserve(size);
    for (const QString& line : lines) {
        // C1 controls (a 0x80 byte read as ISO-8859-1) have no place in
        // Windows-1252: the converter would write the undefined bytes. A
        // NUL is left out.
        const bool clean = std::none_of(line.cbegin(), line.cend(), [](QChar c) {
            // The range is tested on Unicode values, not on bytes: the euro sign, byte 0x80 in
            // Windows-1252, is U+20AC here and passes.
            return c.unicode() == 0 || (c.unicode() >= 0x80 && c.unicode() <= 0x9F);
        });
        if (clean) {
            bytes += platform::ToAnsi(line);
        } else {
            QString cleaned;
            cleaned.reserve(line.size());
            for (const QChar c : line) {
                const char16_t u = c.unicode();
                if (u != 0)
                    cleaned += u >= 0x80 && u <= 0x9F ? QChar(u'?') : c;
            }
            bytes += platform::ToAnsi(cleaned);
        }
        bytes += "\r\n";
    }
    return bytes;
}
