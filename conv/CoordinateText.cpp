// CoordinateText.cpp - reading and writing the coordinate texts of the conversion library.
#include "conv/CoordinateText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace velconv {
namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Position of the first degree sign (either encoding) and its length in bytes.
bool FindDegreeSign(std::string_view text, std::size_t& at, std::size_t& length)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == DegreeByte) {
            at = i;
            length = 1;
            return true;
        }
        // The two-byte form has to be matched at its first byte. Otherwise the loop would stop at
        // the B0 that follows and leave C2 at the end of the degrees, which would then fail to
        // read.
        if (text[i] == '\xC2' && i + 1 < text.size() && text[i + 1] == DegreeByte) {
            at = i;
            length = 2;
            return true;
        }
    }
    return false;
}

// A part of an angle: an unsigned decimal number.
bool ReadUnsigned(std::string_view text, double& value)
{
    text = Trimmed(text);
    // ReadDecimal accepts a sign, so it is refused here: the sign of an angle stands once, in
    // front of the degrees, and "12°-5'" is not an angle.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return false;
    return ReadDecimal(text, value) && value >= 0.0;
}

} // namespace

bool ReadDecimal(std::string_view text, double& value)
{
    text = Trimmed(text);
    // from_chars takes no "+" sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars does take a "-", so without this test "+-5" would be read as -5.
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return false;
    }
    // Coordinates are short; anything longer is not one of ours.
    char copy[64];
    if (text.empty() || text.size() >= sizeof copy)
        return false;
    int separators = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both separators become the point from_chars expects: "12,5" gives 12.5. With both
        // present, as in "1,234.5", the count reaches 2 and the text is refused.
        if (c == ',' || c == '.') {
            ++separators;
            c = '.';
        } else if (!(c >= '0' && c <= '9') && c != '-' && c != '+' && c != 'e' && c != 'E') {
            // from_chars would also take "inf", "nan" and hexadecimal digits.
            return false;
        }
        copy[i] = c;
    }
    if (separators > 1)
        return false;
    double parsed = 0.0;
    const char* end = copy + text.size();
    auto [ptr, ec] = std::from_chars(copy, end, parsed, std::chars_format::general);
    // The end test refuses texts whose characters are all allowed but that do not form one number,
    // such as "12-3", where from_chars stops after 12. An overflow such as "1e999" comes back as
    // an error code. value is untouched on every failure.
    if (ec != std::errc() || ptr != end || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

// Splits the text at the degree sign, then at the first minute mark, and reads each part as an
// unsigned number. "2°30'14.76''" gives 2 + 30/60 + 14.76/3600 = 2.5041. degrees is written only
// on success.
bool ReadAngle(std::string_view text, double& degrees)
{
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        // The sign is set aside and applied to the final sum. Taken with the degrees it would be
        // lost in "-0°30'", where the degrees are zero and the result must be -0.5.
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::size_t signAt = 0, signLength = 0;
    double value = 0.0;
    if (!FindDegreeSign(text, signAt, signLength)) {
        if (!ReadUnsigned(text, value))
            return false;
    } else {
        double whole = 0.0, minutes = 0.0, seconds = 0.0;
        if (!ReadUnsigned(text.substr(0, signAt), whole))
            return false;
        std::string_view rest = Trimmed(text.substr(signAt + signLength));
        // With nothing after the degree sign, minutes and seconds stay 0, so "12.5°" reads as
        // 12.5.
        if (!rest.empty()) {
            const std::size_t minuteMark = rest.find('\'');
            if (minuteMark == std::string_view::npos)
                return false;
            if (!ReadUnsigned(rest.substr(0, minuteMark), minutes) || minutes >= 60.0)
                return false;
            rest = Trimmed(rest.substr(minuteMark + 1));
            if (!rest.empty()) {
                // The closing mark is optional here: "12°30'15" reads like "12°30'15''". A lone
                // apostrophe is not removed and makes ReadUnsigned fail.
                if (rest.size() >= 2 && rest.substr(rest.size() - 2) == "''")
                    rest.remove_suffix(2);
                else if (rest.back() == '"')
                    rest.remove_suffix(1);
                if (!ReadUnsigned(rest, seconds) || seconds >= 60.0)
                    return false;
            }
        }
        value = whole + minutes / 60.0 + seconds / 3600.0;
    }
    degrees = negative ? -value : value;
    return true;
}

bool WriteDecimal(double value, char* buffer, int size)
{
    if (!std::isfinite(value) || buffer == nullptr || size < 1)
        return false;
    // The text is composed here first, so that buffer stays untouched when it does not fit. A
    // value too large for these 64 bytes, such as 1e70, makes to_chars report an error.
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    if (ec != std::errc())
        return false;
    const std::size_t length = static_cast<std::size_t>(end - text);
    // The NUL counts: 1234.5 becomes "1234.5000", nine characters, and needs a size of 10.
    if (length + 1 > static_cast<std::size_t>(size))
        return false;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return true;
}

// Goes through the real text so that its rounding is exactly WriteDecimal's: 12.34567 is written
// "12.3457" and gives 12.3457. The size is capped at the local array but otherwise passed on, so a
// text too long for the caller's size fails here as well.
bool DecimalValue(double value, int size, double& read)
{
    char text[64];
    if (!WriteDecimal(value, text, std::min<int>(size, sizeof text)))
        return false;
    const char* end = text + std::strlen(text);
    return std::from_chars(text, end, read).ptr == end;
}

bool DmsValue(double degrees, double& read)
{
    // The same limit as in WriteDms. It also keeps the count of microseconds, at most 1.296e12,
    // far inside 64 bits.
    if (!std::isfinite(degrees) || std::fabs(degrees) > 360.0)
        return false;
    // The pieces WriteDms writes, whole microseconds of arc.
    const std::int64_t micro = std::llround(std::fabs(degrees) * 3600.0e6);
    const std::int64_t whole = micro / 3600'000000;
    const std::int64_t minutes = micro % 3600'000000 / 60'000000;
    // The seconds' text S.ssssss read is the double nearest micro / 10^6:
    // the quotient of two exact doubles, rounded once.
    const double seconds = double(micro % 60'000000) / 1e6;
    // The products with 1/60 and 1/3600 and the order of the additions are part of the result.
    // Dividing by 60 and 3600, as ReadAngle does, can differ in the last bit.
    const double value = double(whole) + double(minutes) * (1.0 / 60.0) + seconds * (1.0 / 3600.0);
    read = degrees < 0.0 ? -value : value;
    return true;
}

bool WriteDms(double degrees, char* buffer, int size)
{
    if (!std::isfinite(degrees) || std::fabs(degrees) > 360.0 || buffer == nullptr || size < 1)
        return false;
    // Whole microseconds of arc, so that 59.9999996'' carries into the minutes.
    const std::int64_t micro = std::llround(std::fabs(degrees) * 3600.0e6);
    // For 2.5041 degrees, micro is 9014760000: 2 whole degrees leave 1814760000, 30 minutes leave
    // 14760000, which is 14 seconds and a fraction of 760000. The text is 2°30'14.760000''. The
    // split must stay the same as in DmsValue, which has to give the number of this text.
    const std::int64_t whole = micro / 3600'000000;
    const std::int64_t minutes = micro % 3600'000000 / 60'000000;
    const std::int64_t seconds = micro % 60'000000 / 1'000000;
    const std::int64_t fraction = micro % 1'000000;

    // With degrees limited to 360 the longest text has 19 characters, so the to_chars calls below
    // cannot run out of room.
    char text[32];
    char* out = text;
    char* const last = text + sizeof text;
    // Tests the value given, not the rounded one: -1e-12 is written with its "-" in front of
    // zeros. Negative zero is not below 0.0 and gets no sign.
    if (degrees < 0.0)
        *out++ = '-';
    out = std::to_chars(out, last, whole).ptr;
    *out++ = DegreeByte;
    out = std::to_chars(out, last, minutes).ptr;
    *out++ = '\'';
    out = std::to_chars(out, last, seconds).ptr;
    *out++ = '.';
    char digits[8];
    char* digitsEnd = std::to_chars(digits, digits + sizeof digits, fraction).ptr;
    // to_chars writes no leading zeros, and without them a fraction of 5 would read as .5 instead
    // of .000005.
    for (std::ptrdiff_t pad = 6 - (digitsEnd - digits); pad > 0; --pad)
        *out++ = '0';
    for (const char* d = digits; d != digitsEnd; ++d)
        *out++ = *d;
    *out++ = '\'';
    *out++ = '\'';
    const std::size_t length = static_cast<std::size_t>(out - text);
    if (length + 1 > static_cast<std::size_t>(size))
        return false;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return true;
}

} // namespace velconv
