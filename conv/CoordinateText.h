// CoordinateText.h - reading and writing the coordinate texts of the conversion library.
#pragma once

#include <string_view>

namespace velconv {

// Byte of the degree sign in the library's Latin-1 texts.
inline constexpr char DegreeByte = '\xB0';

// Reads a decimal number: an optional sign, digits with "." or "," as the
// decimal separator (one at most), an optional exponent ("1e-05"), blanks
// around it allowed. Fails on anything else and on non-finite values.
bool ReadDecimal(std::string_view text, double& value);

// Reads an angle in degrees: a decimal number with an optional trailing degree
// sign (Latin-1 0xB0, or UTF-8 C2 B0), or degrees-minutes-seconds
// "[-]D°M'S''" where the minutes, the seconds or both may be left out and the
// seconds may end with '' or ". Minutes and seconds lie in [0, 60).
bool ReadAngle(std::string_view text, double& degrees);

// Writes value as "%.4f" with "." into buffer (NUL-ended). Fails, writing
// nothing, when the text and its NUL do not fit in size bytes.
bool WriteDecimal(double value, char* buffer, int size);

// Writes degrees as "[-]D°M'S.ssssss''" (integer degrees and minutes, six
// decimals of seconds, "-" for every negative value, Latin-1 degree sign),
// rounded to the microsecond of arc. Fails, writing nothing, when it does not
// fit in size bytes.
bool WriteDms(double degrees, char* buffer, int size);

// The number the text WriteDecimal writes stands for, read back; fails where
// it fails or where the text and its NUL need more than size bytes.
bool DecimalValue(double value, int size, double& read);

// The number the text WriteDms writes stands for, read as the program reads
// it: D + M * (1/60) + S * (1/3600) in that order, S the seconds as written,
// negative for every negative value. Fails where WriteDms fails (the text
// never needs more than 20 bytes).
bool DmsValue(double degrees, double& read);

} // namespace velconv
