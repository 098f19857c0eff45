#pragma once
// Fields.h: field access on text views for the EDIGEO readers, which split
// pointers ("EDAB01;SeSD;OBJ;PARCELLE_id") and coordinates
// ("+877327.10;+71944.57;") once per record and must not allocate for it.
#include <QString>
#include <QStringView>
#include <charconv>

namespace edigeo {

// Field n (from 1) of text split on sep; an empty view when the text has
// fewer fields. Fields may be empty ("a||b" has an empty field 2).
inline QStringView FieldOf(QStringView text, int n, QChar sep)
{
    if (n < 1)
        return {};
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        const qsizetype at = text.indexOf(sep, start);
        if (at < 0)
            return {};
        start = at + 1;
    }
    // start lies within the text (just after a separator found in it).
    const qsizetype end = text.indexOf(sep, start);
    return end < 0 ? text.sliced(start) : text.sliced(start, end - start);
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
    // The characters through a plain pointer: the reader converts every
    // coordinate of a member here, and a checked access per character is
    // most of the cost in a build with sanitizers.
    const char16_t* chars = text.utf16();
    qsizetype i = 0;
    while (i < size && (chars[i] == u' ' || chars[i] == u'\t'))
        ++i;
    qsizetype length = 0;
    bool negative = false;
    if (i < size && (chars[i] == u'+' || chars[i] == u'-')) {
        negative = chars[i] == u'-';
        ++i;
    }
    // Any character beyond ASCII shows in the bits of all of them together,
    // looked at once after the copy.
    char16_t all = 0;
    for (; i < size; ++i) {
        all |= chars[i];
        buffer[length++] = char(chars[i]);
    }
    if (all > 127)
        return fallback;
    if (length == 0 || buffer[0] == '+' || buffer[0] == '-')
        return fallback;
    double value = 0.0;
    const auto [end, error] = std::from_chars(buffer, buffer + length, value);
    if (error != std::errc() || end != buffer + length)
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
