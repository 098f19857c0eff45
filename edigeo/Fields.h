#pragma once
// Fields.h: field access on text views for the EDIGEO readers, which split
// pointers ("EDAB01;SeSD;OBJ;PARCELLE_id") and coordinates
// ("+877327.10;+71944.57;") once per record and must not allocate for it.
#include <QString>
#include <QStringEncoder>
#include <QStringView>
#include <charconv>

namespace edigeo {

// Field n (from 1) of text split on sep; an empty view when the text has
// fewer fields. Fields may be empty ("a||b" has an empty field 2).
inline QStringView FieldOf(QStringView text, int n, QChar sep)
{
    if (n < 1)
        return {};
    // Fields are a few characters long: a plain scan, not a call of Qt's
    // search per separator.
    const QChar* data = text.data();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        while (start < size && data[start] != sep)
            ++start;
        if (start == size)
            return {};
        ++start;
    }
    // start lies within the text (just after a separator found in it).
    qsizetype end = start;
    while (end < size && data[end] != sep)
        ++end;
    return text.sliced(start, end - start);
}

// TextToFloat's rule on a view, for the coordinates of the vector members:
// "." is the decimal point whatever the user's locale, leading blanks and a
// sign are accepted, an exponent too; an empty text gives 0 and anything
// left after the number gives fallback.
inline double FieldToFloat(QStringView text, double fallback)
{
    if (text.isEmpty())
        return 0.0;
    char buffer[64];
    const qsizetype size = text.size();
    if (size >= qsizetype(sizeof buffer))
        return fallback;
    // The characters made bytes by Qt's conversion, in one pass over them:
    // the reader converts every coordinate of a member here. A character
    // beyond Latin-1 becomes "?" and one beyond ASCII is a byte of 128 or
    // more: neither is part of a number, so either gives fallback below.
    QStringEncoder latin1(QStringConverter::Latin1);
    const char* const end = latin1.appendToBuffer(buffer, text);
    const char* at = buffer;
    while (at < end && (*at == ' ' || *at == '\t'))
        ++at;
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-')) {
        negative = *at == '-';
        ++at;
    }
    if (at == end || *at == '+' || *at == '-')
        return fallback;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(at, end, value);
    if (error != std::errc() || stop != end)
        return fallback;
    return negative ? -value : value;
}

// Decimal integer of a record value ("7", "+3430", " 12"), 0 when it is not
// a number.
inline int FieldToInt(QStringView text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Appends value in decimal, zeros before it up to width digits, with no
// string made for it: the readers' keys and column lists are made of
// numbers.
inline void AppendNumber(QString& text, qint64 value, int width = 0)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (qsizetype n = end - digits; n < width; ++n)
        text += u'0';
    text += QLatin1StringView(digits, end - digits);
}

// A record code ("RTY") as one number, so that the vector reader can switch
// on it: the three characters packed, 0 for a code of another length.
constexpr quint64 CodeKey(char16_t a, char16_t b, char16_t c)
{
    return quint64(a) | quint64(b) << 16 | quint64(c) << 32;
}

constexpr quint64 CodeKey(const char (&code)[4])
{
    return CodeKey(char16_t(code[0]), char16_t(code[1]), char16_t(code[2]));
}

inline quint64 CodeKey(QStringView code)
{
    const char16_t* chars = code.utf16();
    return code.size() == 3 ? CodeKey(chars[0], chars[1], chars[2]) : 0;
}

} // namespace edigeo
