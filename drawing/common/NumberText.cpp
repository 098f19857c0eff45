// NumberText.cpp: fixed three-decimal and 15-digit texts of coordinates.
#include "drawing/common/NumberText.h"

#include <array>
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
int FastFixedThree(double value, char* out, double* readBack = nullptr)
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
    const bool negative = value < 0 && thousandths != 0;
    if (negative)
        *at++ = '-';
    // Thousandths and a thousand are exact doubles and the quotient is
    // rounded to the nearest, as a reading of the decimal text is.
    if (readBack)
        *readBack = negative ? -(double(thousandths) / 1000.0) : double(thousandths) / 1000.0;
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

// The value's first 15 significant digits, rounded to the nearest, and the
// power of ten of the first, from the exact binary value in whole numbers
// (magnitude within 1e-4 .. 1e14); false for a value lying exactly halfway
// between two such texts.
bool ExactDigits15(double magnitude, char* digits, int& exponent)
{
    int binary = 0;
    const double fraction = std::frexp(magnitude, &binary);
    // magnitude = mantissa / 2^shift, shift from 6 to 66 in this range.
    const auto mantissa = uint64_t(std::ldexp(fraction, 53));
    const int shift = 53 - binary;
    // Powers of ten up to 10^19, the largest below 2^64.
    static constexpr auto kPowers = [] {
        std::array<uint64_t, 20> powers{};
        uint64_t power = 1;
        for (uint64_t& p : powers) {
            p = power;
            power *= 10;
        }
        return powers;
    }();
    // The power of ten of the first digit, from the binary one; at most one
    // too small, which the quotient then shows.
    exponent = int(std::floor((binary - 1) * 0.30102999566398120));
    for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
        const int scale = 14 - exponent;
        if (scale < 0 || scale > 19 || shift < 1 || shift > 66)
            return false;
        const unsigned __int128 scaled = (unsigned __int128)mantissa * kPowers[scale];
        const unsigned __int128 whole = scaled >> shift;
        if (whole >= kPowers[15])
            continue;
        if (whole < kPowers[14])
            return false;
        const unsigned __int128 rest = scaled - (whole << shift);
        const unsigned __int128 half = (unsigned __int128)1 << (shift - 1);
        if (rest == half)
            return false;
        uint64_t rounded = uint64_t(whole) + (rest > half ? 1 : 0);
        if (rounded == kPowers[15]) {
            rounded = kPowers[14];
            ++exponent;
        }
        for (int k = 14; k >= 0; --k) {
            digits[k] = char('0' + rounded % 10);
            rounded /= 10;
        }
        return true;
    }
    return false;
}

// The general format's plain decimal of the digits (exponent -4 .. 14) into
// out: trailing zeros dropped, the sign of the value.
int GeneralText(double value, char* digits, int count, int exponent, char* out)
{
    while (count > 1 && digits[count - 1] == '0')
        --count;
    char* at = out;
    if (value < 0)
        *at++ = '-';
    if (exponent < 0) {
        *at++ = '0';
        *at++ = '.';
        for (int k = -1; k > exponent; --k)
            *at++ = '0';
        for (int k = 0; k < count; ++k)
            *at++ = digits[k];
    } else {
        for (int k = 0; k <= exponent; ++k)
            *at++ = k < count ? digits[k] : '0';
        if (count > exponent + 1) {
            *at++ = '.';
            for (int k = exponent + 1; k < count; ++k)
                *at++ = digits[k];
        }
    }
    return int(at - out);
}

// The 15-digit text into out, or -1 when Qt must make it.
int FastGeneral15(double value, char* out)
{
    const double magnitude = std::fabs(value);
    // Between these bounds both texts are plain decimals, never exponents.
    if (!std::isfinite(value) || magnitude < 1e-4 || magnitude >= 1e14)
        return -1;
    // A value exactly halfway between two texts: Qt rounds it its own way.
    char digits[20];
    int exponent = 0;
    if (!ExactDigits15(magnitude, digits, exponent))
        return -1;
    return GeneralText(value, digits, 15, exponent, out);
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

bool AppendFixedThree(QByteArray& out, double value, double& readBack)
{
    char text[kTextSize];
    const int length = FastFixedThree(value, text, &readBack);
    if (length < 0) {
        out.append(QtFixedThree(value).toLatin1());
        return false;
    }
    AppendBytes(out, text, length);
    return true;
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

namespace {

// QString::number(value, 'f', 9) without the sign of a negative zero.
QByteArray FixedNine(double value)
{
    QByteArray text = QByteArray::number(value, 'f', 9);
    if (text.startsWith('-') && text.count('0') == text.size() - 2)
        text.remove(0, 1);
    return text;
}

} // namespace

void AppendCoordinate(QByteArray& out, double value, bool degrees)
{
    if (degrees)
        out.append(FixedNine(value));
    else
        AppendFixedThree(out, value);
}

void AppendCoordinate(QString& out, double value, bool degrees)
{
    if (degrees)
        out.append(QLatin1String(FixedNine(value)));
    else
        AppendFixedThree(out, value);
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
