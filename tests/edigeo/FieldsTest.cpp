// FieldsTest.cpp: the coordinates of the vector members as numbers.
#include "edigeo/Fields.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct FloatCase {
    const char16_t* text;
    double expected; // NAN: the fallback
};

class CoordinateText : public ::testing::TestWithParam<FloatCase> {};

// Blanks and one sign before the number, nothing after it; a character
// that is no part of a number anywhere gives the fallback, whether it is
// Latin-1 ("é"), beyond it, or a digit of another script.
TEST_P(CoordinateText, ReadWithTheVectorMembersRule)
{
    const FloatCase& c = GetParam();
    const double fallback = -999.0;
    const double value = edigeo::FieldToFloat(QStringView(c.text), fallback);
    if (std::isnan(c.expected))
        EXPECT_EQ(value, fallback);
    else
        EXPECT_EQ(value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoordinateText,
    ::testing::Values(FloatCase{u"", 0.0}, FloatCase{u"+877327.10", 877327.10}, FloatCase{u"-71944.57", -71944.57},
                      FloatCase{u"  \t+12.5", 12.5}, FloatCase{u"3", 3.0}, FloatCase{u"1e3", 1000.0},
                      FloatCase{u".5", 0.5}, FloatCase{u"   ", NAN}, FloatCase{u"+", NAN}, FloatCase{u"+-3", NAN},
                      FloatCase{u"--3", NAN}, FloatCase{u"3 ", NAN}, FloatCase{u"12;", NAN},
                      FloatCase{u"1\u00e9", NAN}, FloatCase{u"\u00e91", NAN}, FloatCase{u"1\u0130", NAN},
                      FloatCase{u"\u0130", NAN}, FloatCase{u"\u0661\u0662", NAN}, FloatCase{u"1\u00a0", NAN},
                      FloatCase{u"\u0120" u"5", NAN}, FloatCase{u"0x10", NAN},
                      FloatCase{u"+12345678901234567890123456789012345678901234567890123456789.25",
                                12345678901234567890123456789012345678901234567890123456789.25},
                      FloatCase{u"+123456789012345678901234567890123456789012345678901234567890.25", NAN}));

} // namespace
