// CoordinateTextTest.cpp - reading and writing coordinate texts in the conversion library.
#include "conv/CoordinateText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

using velconv::ReadAngle;
using velconv::ReadDecimal;
using velconv::WriteDecimal;
using velconv::WriteDms;

// Rows for both ReadDecimalTest and ReadAngleTest. The value counts only when accepted is true, so
// refused rows just hold 0. GoogleTest finds PrintTo through the argument's type and shows the
// row's name as the parameter instead of a dump of its bytes.
struct DecimalCase {
    const char* name;
    const char* text;
    bool accepted;
    double value;
    friend void PrintTo(const DecimalCase& c, std::ostream* out) { *out << c.name; }
};

class ReadDecimalTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ReadDecimalTest, ReadsOnlyWholeNumbers)
{
    const DecimalCase& c = GetParam();
    // A start value that no accepted row expects, so a call that writes nothing can be told from
    // one that writes a number.
    double value = -12345.0;
    ASSERT_EQ(ReadDecimal(c.text, value), c.accepted) << '"' << c.text << '"';
    if (c.accepted) {
        EXPECT_DOUBLE_EQ(value, c.value);
    } else {
        EXPECT_EQ(value, -12345.0) << "a refused text leaves the value alone";
    }
}

// The lambda's results become part of the test names, so they must be unique and free of blanks
// and punctuation. A comma counts as the decimal point and the exponent applies after it: "1,5E3"
// is 1.5 times 1000, so 1500. A degree sign is refused here, while ReadAngle takes it.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadDecimalTest,
    ::testing::Values(DecimalCase{"Integer", "700000", true, 700000.0},
                      DecimalCase{"Point", "700000.25", true, 700000.25},
                      DecimalCase{"Comma", "700000,25", true, 700000.25},
                      DecimalCase{"Negative", "-3.5", true, -3.5},
                      DecimalCase{"PlusSign", "+2", true, 2.0},
                      DecimalCase{"Exponent", "1e-05", true, 1e-05},
                      DecimalCase{"CommaAndExponent", "1,5E3", true, 1500.0},
                      DecimalCase{"Blanks", " 12.5 ", true, 12.5},
                      DecimalCase{"Empty", "", false, 0},
                      DecimalCase{"BlanksOnly", "   ", false, 0},
                      DecimalCase{"TwoPoints", "1.2.3", false, 0},
                      DecimalCase{"PointAndComma", "1,2.3", false, 0},
                      DecimalCase{"ThousandsBlank", "1 000", false, 0},
                      DecimalCase{"TrailingLetters", "12abc", false, 0},
                      DecimalCase{"Letters", "abc", false, 0},
                      DecimalCase{"Infinity", "inf", false, 0},
                      DecimalCase{"NotANumber", "nan", false, 0},
                      DecimalCase{"Hexadecimal", "0x10", false, 0},
                      DecimalCase{"Overflow", "1e400", false, 0},
                      DecimalCase{"TwoSigns", "+-1", false, 0},
                      DecimalCase{"DoubleMinus", "--1", false, 0},
                      DecimalCase{"DegreeSign", "45\xB0", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class ReadAngleTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(ReadAngleTest, ReadsDecimalAndDmsDegrees)
{
    const DecimalCase& c = GetParam();
    double value = -12345.0;
    ASSERT_EQ(ReadAngle(c.text, value), c.accepted) << '"' << c.text << '"';
    if (c.accepted) {
        // An angle summed from degrees, minutes and seconds carries rounding from the divisions,
        // so 1e-12 degree of slack replaces an exact match.
        EXPECT_NEAR(value, c.value, 1e-12);
    }
}

// 51 / 60 is 0.85 and 24.5 / 3600 about 0.0068056, which makes about 48.8568056 degrees.
constexpr double Paris = 48.0 + 51.0 / 60.0 + 24.5 / 3600.0;

// The literals are split after \xB0 because a hex escape takes every hex digit that follows it:
// "\xB051" would be one escape too large for a char. The minus applies to the whole angle, so "-0"
// degrees with 30 minutes is -0.5. Minutes or seconds of 60 are refused, and so is a sign on the
// minutes.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadAngleTest,
    ::testing::Values(DecimalCase{"Decimal", "46.5", true, 46.5},
                      DecimalCase{"DecimalWithSign", "46.5\xB0", true, 46.5},
                      DecimalCase{"CommaWithSign", "46,5\xB0", true, 46.5},
                      DecimalCase{"Utf8Sign", "46.5\xC2\xB0", true, 46.5},
                      DecimalCase{"NegativeDecimal", "-0.25\xB0", true, -0.25},
                      DecimalCase{"ExponentWithSign", "1e-05\xB0", true, 1e-05},
                      DecimalCase{"Dms", "48\xB0" "51'24.5''", true, Paris},
                      DecimalCase{"DmsQuote", "48\xB0" "51'24.5\"", true, Paris},
                      DecimalCase{"DmsComma", "48\xB0" "51'24,5''", true, Paris},
                      DecimalCase{"NegativeDms", "-48\xB0" "51'24.5''", true, -Paris},
                      DecimalCase{"NegativeZeroDegrees", "-0\xB0" "30'0.000000''", true, -0.5},
                      DecimalCase{"DegreesMinutes", "48\xB0" "30'", true, 48.5},
                      DecimalCase{"Empty", "", false, 0},
                      DecimalCase{"SignOnly", "\xB0", false, 0},
                      DecimalCase{"MinutesWithoutMark", "48\xB0" "5", false, 0},
                      DecimalCase{"SixtyMinutes", "48\xB0" "60'", false, 0},
                      DecimalCase{"NegativeMinutes", "48\xB0-5'", false, 0},
                      DecimalCase{"SixtySeconds", "48\xB0" "1'60''", false, 0},
                      DecimalCase{"TrailingText", "48\xB0" "51'24.5''x", false, 0},
                      DecimalCase{"Letters", "N48", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct DmsCase {
    const char* name;
    double degrees;
    const char* text;
    friend void PrintTo(const DmsCase& c, std::ostream* out) { *out << c.name; }
};

class WriteDmsTest : public ::testing::TestWithParam<DmsCase> {};

TEST_P(WriteDmsTest, WritesSixDecimalsOfSeconds)
{
    const DmsCase& c = GetParam();
    char buffer[20];
    ASSERT_TRUE(WriteDms(c.degrees, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, c.text);
    double back = 0.0;
    ASSERT_TRUE(ReadAngle(buffer, back));
    // Six decimals of seconds round by at most 0.5e-6 second, about 1.4e-10 degree; the extra
    // 1e-12 covers the arithmetic of reading the text back.
    EXPECT_NEAR(back, c.degrees, 0.5e-6 / 3600.0 + 1e-12);
}

// In RoundsIntoMinutes, 59.9999996 seconds becomes 60.000000 at six decimals, which must carry
// into the minutes and from there into degree 3. NegativeBelowOneDegree needs its sign written
// although the whole degrees are 0.
INSTANTIATE_TEST_SUITE_P(
    Values, WriteDmsTest,
    ::testing::Values(DmsCase{"Paris", Paris, "48\xB0" "51'24.500000''"},
                      DmsCase{"Zero", 0.0, "0\xB0" "0'0.000000''"},
                      DmsCase{"NegativeBelowOneDegree", -0.5, "-0\xB0" "30'0.000000''"},
                      DmsCase{"RoundsIntoMinutes", 2.0 + 59.0 / 60.0 + 59.9999996 / 3600.0, "3\xB0" "0'0.000000''"},
                      DmsCase{"Longest", -(180.0 + 59.0 / 60.0 + 59.999999 / 3600.0), "-180\xB0" "59'59.999999''"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteTextTest, ResultThatDoesNotFitWritesNothing)
{
    char buffer[20];
    std::memset(buffer, 'Z', sizeof buffer);
    // "-180°59'59.999999''" takes 19 bytes and its NUL a 20th.
    EXPECT_FALSE(WriteDms(-(180.0 + 59.0 / 60.0 + 59.999999 / 3600.0), buffer, 19));
    // Fifteen digits, the point and four decimals make 20 characters, so the NUL would be a 21st
    // byte.
    EXPECT_FALSE(WriteDecimal(123456789012345.0, buffer, 20));
    EXPECT_FALSE(WriteDecimal(std::numeric_limits<double>::infinity(), buffer, 20));
    // One pass covers the three refused calls above, since none of them may touch the buffer.
    for (char c : buffer)
        EXPECT_EQ(c, 'Z');
    // The value rounds to zero at four decimals, yet its minus sign stays in the text.
    ASSERT_TRUE(WriteDecimal(-0.00004, buffer, 20));
    EXPECT_STREQ(buffer, "-0.0000");
    // "6600000.0000" has 12 characters, so 13 bytes is the smallest size that holds it with its
    // NUL.
    ASSERT_TRUE(WriteDecimal(6600000.0, buffer, 13));
    EXPECT_STREQ(buffer, "6600000.0000");
}

} // namespace
