// ColorsTest.cpp: colour texts through lcColorToVal and the index palette.
#include "EngineFixture.h"

#include <array>

using namespace enginetest;

namespace {

// Feeds colour texts to lcColorToVal and compares the packed value and the five outputs with a
// table, then checks palette entries and sends indexes 1 to 255 through "r,g,b" text and back. A
// row's packed value has red in the low byte: 12,34,56 gives 0x38220C, since 56 is 0x38, 34 is
// 0x22 and 12 is 0x0C. Both tests use one fixture class, but only the parameterised one may call
// GetParam.
struct ColorCase {
    const char* name;
    const char16_t* text;
    int packed;
    int index;
    int kind;
    int red, green, blue;
};

class ColorToVal : public EngineTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorToVal, ParsesTheText)
{
    const ColorCase& c = GetParam();
    // No row expects -9, so an output that the call leaves unwritten fails the comparison.
    int32_t o[5] = {-9, -9, -9, -9, -9};
    EXPECT_EQ(lcColorToVal(c.text, &o[0], &o[1], &o[2], &o[3], &o[4]), c.packed);
    if (c.index != -2) {   // -2: a nearest index, checked by the palette test
        EXPECT_EQ(o[0], c.index);
    }
    EXPECT_EQ(o[1], c.kind);
    EXPECT_EQ(o[2], c.red);
    EXPECT_EQ(o[3], c.green);
    EXPECT_EQ(o[4], c.blue);
}

// Kind is 1 for an index, 2 for three components, 256 for ByLayer, 0 for ByBlock and -1 for a text
// that can't be read. One bad component, such as 300, fails the whole text.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColorToVal,
    ::testing::Values(ColorCase{"Red", u"1", 0x0000FF, 1, 1, 255, 0, 0},
                      ColorCase{"Blue", u"5", 0xFF0000, 5, 1, 0, 0, 255},
                      ColorCase{"White", u"7", 0xFFFFFF, 7, 1, 255, 255, 255},
                      ColorCase{"TrueColour", u"12,34,56", 0x38220C, -2, 2, 12, 34, 56},
                      ColorCase{"TrueColourOfAnIndex", u"255,255,0", 0x00FFFF, 2, 2, 255, 255, 0},
                      ColorCase{"ByLayer", u"ByLayer", 0xFFFFFF, 7, 256, 255, 255, 255},
                      ColorCase{"ByBlock", u"ByBlock", 0xFFFFFF, 7, 0, 255, 255, 255},
                      ColorCase{"Garbage", u"bleu", 0, 0, -1, 0, 0, 0},
                      ColorCase{"ComponentOutOfRange", u"1,2,300", 0, 0, -1, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });


TEST_F(ColorToVal, PaletteHasTheNamedColoursAndGreys)
{
    int32_t r = -1, g = -1, b = -1;
    ASSERT_NE(lcColorGetPalette(3, &r, &g, &b), 0);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0, 255, 0}));
    lcColorGetPalette(8, &r, &g, &b);
    EXPECT_EQ(r, 128);
    lcColorGetPalette(255, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    lcColorGetPalette(250, &r, &g, &b);
    EXPECT_LT(r, 128);
    // Indexes just outside 0 to 255 are refused with 0.
    EXPECT_EQ(lcColorGetPalette(256, &r, &g, &b), 0);
    EXPECT_EQ(lcColorGetPalette(-1, &r, &g, &b), 0);
    // Every index of the wheel reads back as itself through "r,g,b".
    for (int i = 1; i < 256; ++i) {
        lcColorGetPalette(i, &r, &g, &b);
        const QString text = QStringLiteral("%1,%2,%3").arg(r).arg(g).arg(b);
        int32_t o1 = 0, o2 = 0, o3 = 0, o4 = 0, o5 = 0;
        const int packed = lcColorToVal(text, &o1, &o2, &o3, &o4, &o5);
        EXPECT_EQ(packed, r | (g << 8) | (b << 16)) << i;
        int32_t r2 = 0, g2 = 0, b2 = 0;
        lcColorGetPalette(o1, &r2, &g2, &b2);
        // Compares colours, not o1 with i: where two indexes hold one colour, either may come
        // back.
        EXPECT_EQ((std::array<int, 3>{r2, g2, b2}), (std::array<int, 3>{r, g, b})) << i;
    }
}

} // namespace
