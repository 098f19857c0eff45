// CarriedLengthsTest.cpp: the transforms of the entities that hold lengths
// (texts of the three kinds, a block reference and its attribute, a point
// of a size, a hatch pattern) carry them with their points, against the
// program's engine: under a map that stretches one way more than the other
// (as a change from metres to degrees does), a text's baseline ends where
// the map takes its end and its box keeps the area the map gives it, a
// symbol's axis likewise, a size follows the scale of areas; the map back
// gives every first length and angle again.
#include "tests/drawing/RealEngine.h"

#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/EntityFactory.h"
#include "drawing/wrappers/SimpleShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// x' = a x + b y + e, y' = c x + d y + f.
struct AffineCallback {
    static inline double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    static int32_t Map(double x, double y, double, double* nx, double* ny, double*, int32_t)
    {
        *nx = a * x + b * y + e;
        *ny = c * x + d * y + f;
        return 1;
    }
    static void Apply(double x, double y, double& nx, double& ny)
    {
        double z = 0;
        Map(x, y, 0, &nx, &ny, &z, 0);
    }
    static double Det() { return a * d - b * c; }
    // Turns by angle, then stretches x by sx and y by sy, then moves.
    static void Set(double angle, double sx, double sy, double dx, double dy)
    {
        const double co = std::cos(angle), si = std::sin(angle);
        a = sx * co;
        b = -sx * si;
        c = sy * si;
        d = sy * co;
        e = dx;
        f = dy;
    }
    static void Invert()
    {
        const double det = Det();
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        const double ie = -(ia * e + ib * f), iff = -(ic * e + id * f);
        a = ia;
        b = ib;
        c = ic;
        d = id;
        e = ie;
        f = iff;
    }
};

// What an entity holds, read back: its point, the end of the side of its box
// along its direction (a text's baseline, a symbol's x axis), the box's area,
// and every length and angle it holds.
struct Held {
    double x = 0, y = 0;
    bool directed = true;
    double endX = 0, endY = 0;
    double area = 0;
    std::vector<double> values;
};

struct CarriedCase {
    const char* name;
    // Makes the entity; answers the entity to transform.
    LcHandle (*make)(LcHandle drawing, LcHandle model);
    Held (*read)(LcHandle entity);
};

void PrintTo(const CarriedCase& c, std::ostream* os)
{
    *os << c.name;
}

Held ReadText(LcHandle e)
{
    Held h;
    h.x = lcPropGetFloat(e, LC_PROP_TEXT_X);
    h.y = lcPropGetFloat(e, LC_PROP_TEXT_Y);
    // Left-aligned on the baseline: the box starts at the insertion point.
    h.endX = lcPropGetFloat(e, LC_PROP_TEXT_X2);
    h.endY = lcPropGetFloat(e, LC_PROP_TEXT_Y2);
    const double height = lcPropGetFloat(e, LC_PROP_TEXT_HEIGHT);
    h.area = height * lcPropGetFloat(e, LC_PROP_TEXT_WIDTH);
    h.values = {height, lcPropGetFloat(e, LC_PROP_TEXT_WIDTH_FACTOR), lcPropGetFloat(e, LC_PROP_TEXT_ANGLE)};
    return h;
}

// A box at (x, y) of length along the direction angle and length across.
Held Boxed(double x, double y, double along, double across, double angle, std::vector<double> values)
{
    Held h;
    h.x = x;
    h.y = y;
    h.endX = x + along * std::cos(angle);
    h.endY = y + along * std::sin(angle);
    h.area = along * across;
    h.values = std::move(values);
    return h;
}

Held ReadMText(LcHandle e)
{
    const double width = lcPropGetFloat(e, LC_PROP_MTEXT_WIDTH);
    const double angle = lcPropGetFloat(e, LC_PROP_MTEXT_ANGLE);
    const double height = lcPropGetFloat(e, LC_PROP_MTEXT_HEIGHT);
    return Boxed(lcPropGetFloat(e, LC_PROP_MTEXT_X), lcPropGetFloat(e, LC_PROP_MTEXT_Y), width, height, angle,
                 {height, lcPropGetFloat(e, LC_PROP_MTEXT_SCALE), width, angle});
}

Held ReadSymbol(LcHandle e)
{
    const double sx = lcPropGetFloat(e, LC_PROP_BLKREF_SIZE_3536);
    const double sy = lcPropGetFloat(e, LC_PROP_BLKREF_SIZE_3537);
    const double angle = lcPropGetFloat(e, LC_PROP_BLKREF_ANGLE);
    return Boxed(lcPropGetFloat(e, LC_PROP_BLKREF_X), lcPropGetFloat(e, LC_PROP_BLKREF_Y), sx, sy, angle,
                 {sx, sy, angle});
}

// The reference's attribute, a text of its own place.
Held ReadAttribute(LcHandle reference)
{
    const LcHandle e = lcBlkRefGetFirstAtt(reference);
    const double width = lcPropGetFloat(e, 3513);
    const double angle = lcPropGetFloat(e, LC_PROP_ATT_ANGLE);
    const double height = lcPropGetFloat(e, LC_PROP_ATT_HEIGHT);
    return Boxed(lcPropGetFloat(e, LC_PROP_ATT_X), lcPropGetFloat(e, LC_PROP_ATT_Y), width, height, angle,
                 {height, lcPropGetFloat(e, LC_PROP_ATT_WIDTH_FACTOR), angle});
}

Held ReadPoint(LcHandle e)
{
    Held h;
    h.x = lcPropGetFloat(e, LC_PROP_POINT_X);
    h.y = lcPropGetFloat(e, LC_PROP_POINT_Y);
    h.directed = false;
    const double size = lcPropGetFloat(e, LC_PROP_POINT_SIZE);
    h.area = size * size;
    h.values = {size};
    return h;
}

LcHandle SymbolBlock(LcHandle drawing)
{
    const LcHandle block = lcDrwAddBlock(drawing, QStringLiteral("BORNE"), 0, 0);
    lcBlockAddLine(block, -1, 0, 1, 0);
    return block;
}

const CarriedCase kCases[] = {
    {"Text",
     [](LcHandle, LcHandle model) {
         return lcBlockAddText2(model, QStringLiteral("Parcelle 17"), 650000, 6860000, 0, 2.0, 1.0, 0.3, 0);
     },
     ReadText},
    {"TextRunningLeftAndNarrow",
     [](LcHandle, LcHandle model) {
         return lcBlockAddText2(model, QStringLiteral("Chemin rural"), 650020, 6860010, 0, 3.5, 0.7, 2.6, 0);
     },
     ReadText},
    {"MultiLineText",
     [](LcHandle, LcHandle model) {
         return lcBlockAddMText(model, QStringLiteral("Lieu-dit\nLes Prés"), 650040, 6860020, 30.0, 2.5, -0.4);
     },
     ReadMText},
    {"Symbol",
     [](LcHandle drawing, LcHandle model) {
         const LcHandle reference = lcBlockAddBlockRef(model, SymbolBlock(drawing), 650060, 6860030, 1.5, 0.4);
         lcPropPutFloat(reference, LC_PROP_BLKREF_SIZE_3537, 0.8);
         return reference;
     },
     ReadSymbol},
    {"SymbolAttribute",
     [](LcHandle drawing, LcHandle model) {
         const LcHandle reference = lcBlockAddBlockRef(model, SymbolBlock(drawing), 650080, 6860040, 1.0, 0.0);
         lcBlkRefAddAtt(reference, QStringLiteral("NUM"), QStringLiteral("Numéro"), QStringLiteral("12"), 650082,
                        6860041, 1.2, 0.1);
         return reference;
     },
     ReadAttribute},
    {"PointOfASize",
     [](LcHandle, LcHandle model) {
         const LcHandle point = lcBlockAddPoint(model, 650100, 6860050);
         lcPropPutFloat(point, LC_PROP_POINT_SIZE, 2.0);
         return point;
     },
     ReadPoint},
};

// Metres of Lambert 93 in these parts to degrees, with the meridians'
// convergence: a degree of longitude is 76 km, a degree of latitude 111 km.
void DegreesLikeMap()
{
    AffineCallback::Set(0.05, 1.0 / 76000.0, 1.0 / 111000.0, -3.0, -12.0);
}

void Transform(LcHandle handle)
{
    int32_t code = 0;
    std::unique_ptr<cEnt> entity = NewEntWrapper(handle, code);
    ASSERT_TRUE(entity);
    entity->TransformPoints(AffineCallback::Map);
}

class CarriedLengths : public RealEngineTest, public ::testing::WithParamInterface<CarriedCase> {};

TEST_P(CarriedLengths, TheBoxIsWhereTheMapTakesItWithTheAreaItGives)
{
    const LcHandle entity = GetParam().make(drawing, model);
    ASSERT_NE(entity, 0u);
    const Held before = GetParam().read(entity);
    ASSERT_GT(before.area, 0.0);
    DegreesLikeMap();
    Transform(entity);
    const Held after = GetParam().read(entity);
    double x = 0, y = 0;
    AffineCallback::Apply(before.x, before.y, x, y);
    EXPECT_NEAR(after.x, x, 1e-12);
    EXPECT_NEAR(after.y, y, 1e-12);
    if (before.directed) {
        AffineCallback::Apply(before.endX, before.endY, x, y);
        // A hundred-thousandth of the box's size.
        const double size = std::sqrt(after.area);
        EXPECT_NEAR(after.endX, x, 1e-5 * size);
        EXPECT_NEAR(after.endY, y, 1e-5 * size);
    }
    EXPECT_NEAR(after.area, std::fabs(AffineCallback::Det()) * before.area, 1e-6 * after.area);
}

TEST_P(CarriedLengths, TheMapBackGivesTheFirstLengthsAgain)
{
    const LcHandle entity = GetParam().make(drawing, model);
    ASSERT_NE(entity, 0u);
    const Held before = GetParam().read(entity);
    DegreesLikeMap();
    Transform(entity);
    EXPECT_NE(GetParam().read(entity).values, before.values);
    AffineCallback::Invert();
    Transform(entity);
    const Held back = GetParam().read(entity);
    EXPECT_NEAR(back.x, before.x, 1e-6);
    EXPECT_NEAR(back.y, before.y, 1e-6);
    ASSERT_EQ(back.values.size(), before.values.size());
    for (size_t i = 0; i < before.values.size(); ++i)
        EXPECT_NEAR(back.values[i], before.values[i], 1e-7 * std::max(1.0, std::fabs(before.values[i]))) << i;
}

INSTANTIATE_TEST_SUITE_P(Entities, CarriedLengths, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class CarriedHatch : public RealEngineTest {};

// The converted hatch beside its source: the pattern's spacing follows the
// scale of areas and its direction the map.
TEST_F(CarriedHatch, ThePatternKeepsItsSpacingAndDirectionOnTheGround)
{
    const LcHandle hatch = lcBlockAddHatch(model, QStringLiteral("ANSI31"), QString(), 0.5, 0.3);
    lcHatchBoundStart(hatch);
    for (auto [x, y] : {std::pair{650000.0, 6860000.0}, {650010.0, 6860000.0}, {650010.0, 6860010.0}})
        lcHatchBoundPoint(hatch, x, y);
    lcHatchBoundEnd(hatch);
    DegreesLikeMap();
    cHatch source(hatch);
    source.TransformPoints(AffineCallback::Map);
    LcHandle rebuilt = 0;
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        if (e != hatch)
            rebuilt = e;
    ASSERT_NE(rebuilt, 0u);
    EXPECT_NEAR(lcPropGetFloat(rebuilt, LC_PROP_HATCH_SCALE), 0.5 * std::sqrt(std::fabs(AffineCallback::Det())), 1e-12);
    double x = 0, y = 0;
    AffineCallback::Apply(std::cos(0.3), std::sin(0.3), x, y);
    const double turned = std::atan2(y - AffineCallback::f, x - AffineCallback::e);
    EXPECT_NEAR(lcPropGetFloat(rebuilt, LC_PROP_HATCH_ANGLE), turned, 1e-7);
}

} // namespace
