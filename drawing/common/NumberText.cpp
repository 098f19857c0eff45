// NumberText.cpp: fixed three-decimal and 15-digit texts of coordinates.
#include "drawing/common/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Room for every text the fast paths write.
constexpr int kTextSize = 40;
// Beyond this magnitude the product by 1000 no longer tells halfway cases
// apart from their neighbours to better than 1e-4 of a thousandth.
constexpr double kFixedFastLimit = 1e9;

// The fixed text into out, or -1 when Qt must make it.
int FastFixedThree(double value, char* out)
{
    if (!std::isfinite(value) || std::fabs(value) >= kFixedFastLimit)
        return -1;
    const double scaled = std::fabs(value) * 1000.0;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // The product's rounding error is far below this margin: outside it the
    // exact value rounds as the product does. Inside it (thousandths ending
    // exactly or nearly in 5) Qt decides.
    if (std::fabs(fraction - 0.5) <= 1e-3)
        return -1;
    const uint64_t thousandths = uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
    char* at = out;
    if (value < 0 && thousandths != 0)
        *at++ = '-';
    const uint64_t units = thousandths / 1000;
    at = std::to_chars(at, out + kTextSize, units).ptr;
    const auto decimals = unsigned(thousandths - units * 1000);
    at[0] = '.';
    at[1] = char('0' + decimals / 100);
    at[2] = char('0' + decimals / 10 % 10);
    at[3] = char('0' + decimals % 10);
    return int(at + 4 - out);
}

// QByteArray::append goes through its general insert; a few bytes at the
// end need only room and a copy.
void AppendBytes(QByteArray& out, const char* bytes, int length)
{
    const qsizetype at = out.size();
    out.resize(at + length);
    std::memcpy(out.data() + at, bytes, size_t(length));
}

QString QtFixedThree(double value)
{
    QString text = QString::number(value, 'f', 3);
    if (text == QLatin1String("-0.000"))
        text = QStringLiteral("0.000");
    return text;
}

// The 15-digit text into out, or -1 when Qt must make it.
int FastGeneral15(double value, char* out)
{
    const double magnitude = std::fabs(value);
    // Between these bounds both texts are plain decimals, never exponents.
    if (!std::isfinite(value) || magnitude < 1e-4 || magnitude >= 1e14)
        return -1;
    // A value exactly halfway between two 15-digit texts is one whose
    // shortest exact text has 16 digits ending in 5: Qt rounds it its own
    // way. Every other value has one nearest text, the same for both.
    char shortest[kTextSize];
    const auto written = std::to_chars(shortest, shortest + kTextSize, value);
    if (written.ec != std::errc())
        return -1;
    int digits = 0;
    char last = '0';
    bool leading = true;
    for (const char* p = shortest; p != written.ptr && *p != 'e'; ++p) {
        if (*p < '0' || *p > '9' || (leading && *p == '0'))
            continue;
        leading = false;
        ++digits;
        last = *p;
    }
    if (digits == 16 && last == '5')
        return -1;
    const auto result = std::to_chars(out, out + kTextSize, value, std::chars_format::general, 15);
    return result.ec == std::errc() ? int(result.ptr - out) : -1;
}

} // namespace

void AppendFixedThree(QByteArray& out, double value)
{
    char text[kTextSize];
    const int length = FastFixedThree(value, text);
    if (length >= 0)
        AppendBytes(out, text, length);
    else
        out.append(QtFixedThree(value).toLatin1());
}

void AppendFixedThree(QString& out, double value)
{
    char text[kTextSize];
    const int length = FastFixedThree(value, text);
    if (length >= 0)
        out.append(QLatin1String(text, length));
    else
        out.append(QtFixedThree(value));
}

QString FixedThreeString(double value)
{
    QString text;
    AppendFixedThree(text, value);
    return text;
}

void AppendGeneral15(QByteArray& out, double value)
{
    char text[kTextSize];
    const int length = FastGeneral15(value, text);
    if (length >= 0)
        AppendBytes(out, text, length);
    else
        out.append(QString::number(value, 'g', 15).toLatin1());
}

void AppendGeneral15(QString& out, double value)
{
    char text[kTextSize];
    const int length = FastGeneral15(value, text);
    if (length >= 0)
        out.append(QLatin1String(text, length));
    else
        out.append(QString::number(value, 'g', 15));
}

bool IsPlainNumber(QStringView text)
{
    qsizetype end = text.size();
    // A pattern's "$" also matches before a final line feed.
    if (end > 0 && text[end - 1] == u'\n')
        --end;
    const auto digit = [&](qsizetype i) { return i < end && text[i] >= u'0' && text[i] <= u'9'; };
    qsizetype i = 0;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; digit(i); ++i)
        ++digits;
    if (i < end && text[i] == u'.') {
        ++i;
        for (; digit(i); ++i)
            ++digits;
    }
    if (digits == 0)
        return false;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (!digit(i))
            return false;
        while (digit(i))
            ++i;
    }
    return i == end;
}
