// GeometryTest.cpp: angles, intersections, areas, line records and point lists.
#include "drawing/common/Geometry.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Checks the plane geometry functions and records against values that can be worked out by hand.
// Table-driven suites hold one case per struct row: the fixture passes the row to the test body,
// and its name field becomes the suffix of the test name. Plain tests cover calls that change a
// record or a list, where the order of the steps matters. Later tables build their lines from a
// bearing through two helpers and compare the answers through a third, which accepts two points in
// either order. No state passes from one test to the next.
constexpr double kPi = 3.14159265358979323846;

// A direction with components a and b, and its angle in grads, 400 to the full turn, counted from
// the first axis toward the second. Rows are filled by position, so the order of the fields
// matters.
struct AngleCase {
    const char* name;
    double a, b, grads;
};

// GoogleTest needs each name in an instantiation to be unique and made of letters, digits and
// underscores, so a new row must follow that too.
class AngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleTest, BothFunctionsAgree)
{
    const AngleCase& c = GetParam();
    EXPECT_NEAR(AngleGrads(c.a, c.b), c.grads, 1e-9);
    EXPECT_NEAR(AngleGradsViaRadians(c.a, c.b), c.grads, 1e-9);
}

// The angle has no meaning at the origin, and the agreed answer there is 100. The last row shows
// that a tiny second component still counts: (0, -1e-12) gives 300 and is not taken for the
// origin.
INSTANTIATE_TEST_SUITE_P(Cases, AngleTest,
                         ::testing::Values(AngleCase{"PositiveFirstAxis", 1, 0, 0}, AngleCase{"PositiveSecondAxis", 0, 1, 100},
                                           AngleCase{"NegativeFirstAxis", -1, 0, 200},
                                           AngleCase{"NegativeSecondAxis", 0, -1, 300}, AngleCase{"Origin", 0, 0, 100},
                                           AngleCase{"FirstDiagonal", 1, 1, 50}, AngleCase{"SecondQuadrant", -1, 1, 150},
                                           AngleCase{"ThirdQuadrant", -1, -1, 250},
                                           AngleCase{"FourthQuadrant", 1, -1, 350},
                                           AngleCase{"TinyNegativeSecond", 0, -1e-12, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// The true angle of (1, -1e-15) is only about 6.4e-14 grads short of 400, roughly the spacing of
// doubles there, so a careless conversion could round it up to a full turn.
TEST(Angles, StayBelow400)
{
    EXPECT_LT(AngleGrads(1, -1e-15), 400.0);
    EXPECT_LT(AngleGradsViaRadians(1, -1e-15), 400.0);
    EXPECT_GE(AngleGrads(1, -1e-15), 0.0);
}

// The cut-off of SignTol lies between 5e-11 and 2e-10. CompareTol is much coarser: a difference of
// 9e-6 still counts as equal, while 0.01 does not.
TEST(Tolerances, SignAndCompare)
{
    EXPECT_EQ(SignTol(5e-11), 0);
    EXPECT_EQ(SignTol(-5e-11), 0);
    EXPECT_EQ(SignTol(-2e-10), -1);
    EXPECT_EQ(SignTol(2e-10), 1);
    EXPECT_EQ(CompareTol(1.0, 1.000009), 0);
    // The sign is that of the second value minus the first, so a smaller second value gives -1.
    // This is the reverse of the usual three-way comparison.
    EXPECT_EQ(CompareTol(1.0, 0.99), -1);
    EXPECT_EQ(CompareTol(1.0, 1.01), 1);
    EXPECT_DOUBLE_EQ(Hypot(3, 4), 5.0);
}

// The arguments after the coordinates are the axis number, the centre and the angle in radians.
// The coordinates are changed in place, so they are set again before each call.
TEST(RotatePoint, AboutEachAxis)
{
    double x = 2, y = 1, z = 5;
    // Axis 1 turns x toward y. Relative to the centre (1, 1) the point is (1, 0), a quarter turn
    // makes it (0, 1), and adding the centre back gives (1, 2). z takes no part and is compared
    // exactly.
    RotatePoint(x, y, z, 1, 1, 1, 0, kPi / 2);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    EXPECT_EQ(z, 5);
    x = 1, y = 7, z = 0;
    // Axis 2 turns x toward z and leaves y alone.
    RotatePoint(x, y, z, 2, 0, 0, 0, kPi / 2);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(z, 1, 1e-12);
    EXPECT_EQ(y, 7);
    x = 7, y = 1, z = 0;
    // Axis 3 turns y toward z and leaves x alone.
    RotatePoint(x, y, z, 3, 0, 0, 0, kPi / 2);
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_NEAR(z, 1, 1e-12);
    EXPECT_EQ(x, 7);
    x = 1, y = 2, z = 3;
    // 4 is not an axis number, and the point must come back unchanged.
    RotatePoint(x, y, z, 4, 0, 0, 0, kPi / 2);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 3);
    gPoint p(2, 0, 0);
    p.Rotate(1, 0, 0, 0, kPi);
    EXPECT_NEAR(p.X, -2, 1e-12);
    EXPECT_NEAR(p.Y, 0, 1e-12);
}

// Two segments, 1-2 and 3-4, with the expected result code and crossing point. The code tells
// where the crossing of the two endless lines lies relative to the segments.
struct SegmentCase {
    const char* name;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    int code;
    double x, y;
};

class SegmentIntersectTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentIntersectTest, CodeAndPoint)
{
    const SegmentCase& c = GetParam();
    // The point starts at (-1, -1) so that the rows expecting (0, 0) prove that the function
    // writes the outputs even when it finds no crossing.
    double x = -1, y = -1;
    EXPECT_EQ(SegmentIntersect(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, x, y), c.code);
    EXPECT_NEAR(x, c.x, 1e-9);
    EXPECT_NEAR(y, c.y, 1e-9);
}

// Codes in these rows: 1 and 2 for a crossing at the start or end of the first segment, 3 inside
// both, 4 on neither, 7 on the first only, 8 on the second only, and 6 for parallel lines,
// coincident ones included. In OnNeither, y = x meets x + y = 3 at (1.5, 1.5), beyond the end of
// the first and before the start of the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentIntersectTest,
    ::testing::Values(SegmentCase{"CrossOnBoth", 0, 0, 2, 2, 0, 2, 2, 0, 3, 1, 1},
                      SegmentCase{"OnSecondOnly", 0, 0, 1, 0, 2, -1, 2, 1, 8, 2, 0},
                      SegmentCase{"AtStartOfFirst", 0, 0, 1, 1, 0, 0, 1, -1, 1, 0, 0},
                      SegmentCase{"AtEndOfFirst", 0, 0, 1, 1, 1, 1, 2, 0, 2, 1, 1},
                      SegmentCase{"OnFirstOnly", 0, 0, 4, 0, 2, 1, 2, 3, 7, 2, 0},
                      SegmentCase{"OnNeither", 0, 0, 1, 1, 3, 0, 4, -1, 4, 1.5, 1.5},
                      SegmentCase{"BothVerticalOnOneLine", 0, 0, 0, 1, 0, 2, 0, 3, 6, 0, 0},
                      SegmentCase{"BothHorizontal", 0, 0, 1, 0, 0, 1, 1, 1, 6, 0, 0},
                      SegmentCase{"ParallelSlanted", 0, 0, 1, 1, 0, 1, 1, 2, 6, 0, 0},
                      SegmentCase{"CoincidentSlanted", 0, 0, 1, 1, 2, 2, 3, 3, 6, 0, 0},
                      SegmentCase{"FirstVertical", 1, -1, 1, 1, 0, 0, 2, 0, 3, 1, 0},
                      SegmentCase{"SecondHorizontal", 0, 0, 2, 4, -1, 2, 3, 2, 3, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SignedDistToSegmentLine, RightIsPositive)
{
    EXPECT_DOUBLE_EQ(SignedDistToSegmentLine(1, -2, 0, 0, 10, 0), 2.0);
    EXPECT_DOUBLE_EQ(SignedDistToSegmentLine(1, 3, 0, 0, 10, 0), -3.0);
    // Both ends are the same point, so there is no direction and no side. The result is then the
    // plain distance to that point, 5 for (3, 4).
    EXPECT_DOUBLE_EQ(SignedDistToSegmentLine(3, 4, 0, 0, 0, 0), 5.0);
}

struct AreaCase {
    const char* name;
    std::vector<std::pair<double, double>> ring;
    double area;
};

// The area is signed: a clockwise ring is positive and a counter-clockwise one negative.
class PolygonAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PolygonAreaTest, SignedArea)
{
    gNodes nodes;
    for (const auto& [x, y] : GetParam().ring)
        nodes.AddPoint(x, y, 0);
    EXPECT_DOUBLE_EQ(PolygonArea(nodes), GetParam().area);
}

// A ring must repeat its first point. Adding (x2 - x1) * (y1 + y2) / 2 over the edges of the
// clockwise square gives 0 + 2 + 0 - 1 = 1. Without the closing edge the -1 is lost and the answer
// is 2, as the third row expects.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonAreaTest,
    ::testing::Values(AreaCase{"ClockwiseClosed", {{0, 1}, {0, 2}, {1, 2}, {1, 1}, {0, 1}}, 1.0},
                      AreaCase{"CounterClockwiseClosed", {{0, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 1}}, -1.0},
                      AreaCase{"WithoutRepeatedFirstPoint", {{0, 1}, {0, 2}, {1, 2}, {1, 1}}, 2.0},
                      AreaCase{"Empty", {}, 0.0}, AreaCase{"OnePoint", {{3, 4}}, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(gDroite, DefaultAndBuiltRecords)
{
    const gDroite none;
    EXPECT_EQ(none.Valid, 0);
    EXPECT_EQ(none.Dx, 0);
    EXPECT_EQ(none.Side, 0);
    // The slope is (6 - 2) / (4 - 1) = 4/3, and the intercept is 2 - 4/3 because the line passes
    // through (1, 2). The length is that of a 3-4-5 triangle.
    const gDroite line(1, 2, 3, 4, 6, 3);
    EXPECT_EQ(line.Valid, 1);
    EXPECT_DOUBLE_EQ(line.Length(), 5.0);
    EXPECT_NEAR(line.Slope, 4.0 / 3.0, 1e-12);
    EXPECT_NEAR(line.Intercept, 2 - 4.0 / 3.0, 1e-12);
    EXPECT_EQ(line.Side, 1.0);
    gDroite copy;
    // CopyFrom takes over the coordinates but not the Valid mark, so a copy made into a default
    // record still reads as not valid.
    copy.CopyFrom(line);
    EXPECT_EQ(copy.Valid, 0);
    EXPECT_EQ(copy.X0, 1);
    // A line running toward negative x has Side -1, where the line above, running toward positive
    // x, has 1.
    EXPECT_EQ(gDroite(0, 0, 0, -1, 0, 0).Side, -1.0);
}

// The first argument is measured along the line from its start and the second at right angles to
// the right. On a line running toward +x the right is -y, so (2, 1) gives (2, -1).
TEST(gDroite, PointAtMeasuresOrdinateToTheRight)
{
    const gDroite line(0, 0, 0, 10, 0, 0);
    double x = 99, y = 99;
    ASSERT_EQ(line.PointAt(2, 1, x, y), 1);
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, -1);
    // A line whose ends coincide has no direction. The call returns 0 and leaves the outputs as
    // they were, which the value 99 makes visible.
    const gDroite point(3, 3, 0, 3, 3, 0);
    x = 99;
    EXPECT_EQ(point.PointAt(2, 1, x, y), 0);
    EXPECT_EQ(x, 99);
}

TEST(gDroite, OffsetMovesToTheRight)
{
    gDroite line(0, 0, 0, 10, 0, 0);
    // Offset shifts the line sideways and brings the intercept along, while the direction stays
    // the same.
    line.Offset(2);
    EXPECT_DOUBLE_EQ(line.X0, 0);
    EXPECT_DOUBLE_EQ(line.Y0, -2);
    EXPECT_DOUBLE_EQ(line.Intercept, -2);
    EXPECT_DOUBLE_EQ(line.Dx, 10);
    // An empty record has no direction to move in, so Offset leaves it where it is.
    gDroite zero;
    zero.Offset(3);
    EXPECT_EQ(zero.X0, 0);
    EXPECT_EQ(zero.Y0, 0);
}

struct DistanceCase {
    const char* name;
    double x1, y1, x2, y2, px, py, distance;
};

// Each row goes through both the record's method and the free function, so the two must keep the
// same sign rule.
class SignedDistanceTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(SignedDistanceTest, PositiveOnTheRight)
{
    const DistanceCase& c = GetParam();
    const gDroite line(c.x1, c.y1, 0, c.x2, c.y2, 0);
    EXPECT_NEAR(line.SignedDistance(c.px, c.py), c.distance, 1e-9);
    EXPECT_NEAR(SignedDistToSegmentLine(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.distance, 1e-9);
}

// The sign depends on the direction of travel. The point (3, 2) is at -2 from the line running
// toward +x, and at 2 once the ends are swapped.
INSTANTIATE_TEST_SUITE_P(Cases, SignedDistanceTest,
                         ::testing::Values(DistanceCase{"RightwardBelow", 0, 0, 10, 0, 3, -2, 2},
                                           DistanceCase{"RightwardAbove", 0, 0, 10, 0, 3, 2, -2},
                                           DistanceCase{"LeftwardAbove", 10, 0, 0, 0, 3, 2, 2},
                                           DistanceCase{"UpwardRight", 0, 0, 0, 10, 3, 5, 3},
                                           DistanceCase{"UpwardLeft", 0, 0, 0, 10, -3, 5, -3},
                                           DistanceCase{"DownwardLeft", 0, 10, 0, 0, -3, 5, 3},
                                           DistanceCase{"Diagonal", 0, 0, 1, 1, 1, 0, 0.70710678118654752}),
                         [](const auto& info) { return std::string(info.param.name); });

// The call returns a code that is not 0 when a foot is found, and gives the distance with the sign
// of SignedDistance, positive on the right.
TEST(gDroite, PerpendicularFoot)
{
    const gDroite line(0, 0, 0, 10, 0, 0);
    double fx = 0, fy = 0, d = 0;
    EXPECT_NE(line.PerpendicularFoot(4, -3, fx, fy, d), 0);
    EXPECT_NEAR(fx, 4, 1e-9);
    EXPECT_NEAR(fy, 0, 1e-9);
    EXPECT_NEAR(d, 3, 1e-9);
    const gDroite slanted(0, 0, 0, 2, 2, 0);
    // The foot (1, 1) lies between the ends of the line. The code 7 is the one SegmentIntersect
    // gives for a crossing on the first segment only.
    EXPECT_EQ(slanted.PerpendicularFoot(2, 0, fx, fy, d), 7);
    EXPECT_NEAR(fx, 1, 1e-9);
    EXPECT_NEAR(fy, 1, 1e-9);
    const gDroite vertical(5, 0, 0, 5, 10, 0);
    EXPECT_NE(vertical.PerpendicularFoot(1, 4, fx, fy, d), 0);
    EXPECT_NEAR(fx, 5, 1e-9);
    EXPECT_NEAR(fy, 4, 1e-9);
    // The line runs upward and the point is 4 units to its left, hence the minus sign.
    EXPECT_NEAR(d, -4, 1e-9);
}

TEST(gDroite, MakePerpendicularOfFlatLine)
{
    gDroite line(0, 0, 0, 10, 0, 5);
    line.MakePerpendicular(2, 3, 1);
    // The perpendicular of a level line has no finite slope, and -9e99 stands for it. Code that
    // reads Slope has to expect this value.
    EXPECT_EQ(line.Slope, -9e99);
    EXPECT_EQ(line.X0, 2);
    EXPECT_EQ(line.Dx, 100);
    EXPECT_EQ(line.Dz, 5);
    gDroite diagonal(0, 0, 0, 1, 1, 0);
    diagonal.MakePerpendicular(0, 0, 0);
    // The line had slope 1, so its perpendicular has -1/1 = -1.
    EXPECT_NEAR(diagonal.Slope, -1, 1e-12);
    EXPECT_NEAR(diagonal.Dy, -100, 1e-9);
}

TEST(Circles, LineCircleIntersect)
{
    gCercle unit;
    unit.Set(0, 0, 0, 1);
    // These start without a value, so the count is checked with ASSERT, which ends the test before
    // the points are read if it is wrong.
    double x1, y1, x2, y2;
    // The line is taken as endless: (-1, 0) is found although the record only runs from x = 0 to x
    // = 1. The point further along the direction of the line comes first.
    ASSERT_EQ(LineCircleIntersect(unit, gDroite(0, 0, 0, 1, 0, 0), x1, y1, x2, y2), 2);
    EXPECT_NEAR(x1, 1, 1e-12);
    EXPECT_NEAR(y1, 0, 1e-12);
    EXPECT_NEAR(x2, -1, 1e-12);
    EXPECT_NEAR(y2, 0, 1e-12);
    EXPECT_EQ(LineCircleIntersect(unit, gDroite(0, 2, 0, 1, 2, 0), x1, y1, x2, y2), 0);
    // A vertical line, where a slope cannot be used. At x = 0.6 the height is sqrt(1 - 0.36) =
    // 0.8.
    ASSERT_EQ(LineCircleIntersect(unit, gDroite(0.6, -5, 0, 0.6, 5, 0), x1, y1, x2, y2), 2);
    EXPECT_NEAR(x1, 0.6, 1e-12);
    EXPECT_NEAR(y1, 0.8, 1e-12);
    EXPECT_NEAR(x2, 0.6, 1e-12);
    EXPECT_NEAR(y2, -0.8, 1e-12);
}

TEST(Circles, CircleCircleIntersect)
{
    gCercle a, b;
    double x1, y1, x2, y2;
    a.Set(0, 0, 0, 5);
    b.Set(7, 1, 0, 5);
    ASSERT_EQ(CircleCircleIntersect(a, b, x1, y1, x2, y2), 2);
    EXPECT_NEAR(x1, 4, 1e-9);
    EXPECT_NEAR(y1, -3, 1e-9);
    EXPECT_NEAR(x2, 3, 1e-9);
    EXPECT_NEAR(y2, 4, 1e-9);

    // The centres are 5 apart and the radii add up to only 2, so the circles do not meet.
    b.Set(0, 5, 0, 1);
    a.Set(0, 0, 0, 1);
    EXPECT_EQ(CircleCircleIntersect(a, b, x1, y1, x2, y2), 0);
    // Centres with the same x, then with the same y.
    a.Set(0, 0, 0, 5);
    b.Set(0, 8, 0, 5);
    ASSERT_EQ(CircleCircleIntersect(a, b, x1, y1, x2, y2), 2);
    EXPECT_NEAR(x1, 3, 1e-9);
    EXPECT_NEAR(y1, 4, 1e-9);
    EXPECT_NEAR(x2, -3, 1e-9);
    EXPECT_NEAR(y2, 4, 1e-9);
    // The order of the points follows no single side. Seen from the first centre toward the
    // second, the right-hand point came first in the cases above, but here, with level centres,
    // the left-hand one (4, 3) does.
    b.Set(8, 0, 0, 5);
    ASSERT_EQ(CircleCircleIntersect(a, b, x1, y1, x2, y2), 2);
    EXPECT_NEAR(x1, 4, 1e-9);
    EXPECT_NEAR(y1, 3, 1e-9);
    EXPECT_NEAR(y2, -3, 1e-9);
    // The distance 10 equals the sum of the radii, so the circles touch in one point.
    b.Set(10, 0, 0, 5);
    ASSERT_EQ(CircleCircleIntersect(a, b, x1, y1, x2, y2), 1);
    EXPECT_NEAR(x1, 5, 1e-9);
    b.Set(0, 0, 0, 3);
    EXPECT_EQ(CircleCircleIntersect(a, b, x1, y1, x2, y2), 0);
}

TEST(gPoint, KeyAndKeyField)
{
    gPoint p(1, 2, 3);
    EXPECT_EQ(p.LineTo, 0);
    EXPECT_EQ(p.Entity, 0u);
    EXPECT_TRUE(p.Label.isEmpty());
    p.Label = QStringLiteral("  B12 | a |b| c |d | e |f|g");
    EXPECT_EQ(p.GetKey(), QStringLiteral("B12"));
    // Six fields are kept. The key is replaced, the next four are trimmed, the sixth keeps its
    // spaces, and f and g are dropped.
    p.SetKeyField(QStringLiteral("K7"));
    EXPECT_EQ(p.Label, QStringLiteral("K7|a|b|c|d| e "));
    gPoint q;
    // An empty label is filled up to six fields, hence the five bars.
    q.SetKeyField(QStringLiteral("X"));
    EXPECT_EQ(q.Label, QStringLiteral("X|||||"));
    EXPECT_EQ(q.GetKey(), QStringLiteral("X"));
}

TEST(gNodes, OwnedList)
{
    gNodes nodes;
    EXPECT_EQ(nodes.Count(), 0);
    // Deleting from an empty list does nothing.
    nodes.DeleteLast();
    gPoint* first = nodes.AddPoint(1, 2, 3);
    // A null object is refused and not counted: the count is 2 after the next call.
    EXPECT_EQ(nodes.AddPointObject(nullptr), nullptr);
    // The list takes over the object, so the test does not delete it.
    gPoint* second = nodes.AddPointObject(new gPoint(4, 5, 6));
    EXPECT_EQ(nodes.Count(), 2);
    // The list holds pointers, so the address returned by AddPoint stays good while more points
    // are added.
    EXPECT_EQ(nodes.Get(0), first);
    EXPECT_EQ(nodes.Get(1), second);
    EXPECT_EQ(nodes.Get(2), nullptr);
    EXPECT_EQ(nodes.Get(-1), nullptr);
    nodes.DeleteLast();
    EXPECT_EQ(nodes.Count(), 1);
    EXPECT_EQ(nodes.Get(0)->Z, 3);
    nodes.Clear();
    EXPECT_EQ(nodes.Count(), 0);
}


// ---- Surveying cases: lines given by a point and a bearing in grads, at
// small and at Lambert coordinates, where slopes lose lines close to the
// vertical and centres almost level.

// The point 1000 units from (x, y) at the bearing g (from +y toward +x).
std::pair<double, double> AtBearing(double x, double y, double g)
{
    // A bearing starts at +y, so the sine goes with x and the cosine with y. 100 grads is a
    // quarter turn and moves the point by 1000 in x.
    return {x + 1000.0 * std::sin(g * kPi / 200.0), y + 1000.0 * std::cos(g * kPi / 200.0)};
}

gDroite LineAtBearing(double x, double y, double g)
{
    // The line is not always exactly on an axis. At bearing 200 the sine comes out near 1.2e-16,
    // so from x = 3 the far end is about 1.2e-13 off the vertical. At x = 877003 doubles are about
    // 1.2e-10 apart, so the shift vanishes and the line is exactly vertical.
    const auto [x2, y2] = AtBearing(x, y, g);
    return gDroite(x, y, 0, x2, y2, 0);
}

// The two answers in either order match the two expected points.
void ExpectPoints(int count, double x1, double y1, double x2, double y2, double ex1, double ey1, double ex2,
                  double ey2, double tolerance)
{
    const bool direct = std::fabs(x1 - ex1) <= tolerance && std::fabs(y1 - ey1) <= tolerance
                        && std::fabs(x2 - ex2) <= tolerance && std::fabs(y2 - ey2) <= tolerance;
    // With one expected point the callers pass it twice, so both answers must hold that same
    // point.
    const bool swapped = std::fabs(x1 - ex2) <= tolerance && std::fabs(y1 - ey2) <= tolerance
                         && std::fabs(x2 - ex1) <= tolerance && std::fabs(y2 - ey1) <= tolerance;
    EXPECT_TRUE(direct || (count == 2 && swapped))
        << "got (" << x1 << ", " << y1 << ") (" << x2 << ", " << y2 << ")";
}

struct LineCircleCase {
    const char* name;
    double x, y, bearing;      // the line
    double cx, cy, radius;     // the circle
    int count;
    double x1, y1, x2, y2;     // expected, in either order
};

class LineCircleTest : public ::testing::TestWithParam<LineCircleCase> {};

TEST_P(LineCircleTest, PointsOfABearingLine)
{
    const LineCircleCase& c = GetParam();
    gCercle circle;
    circle.Set(c.cx, c.cy, 0, c.radius);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(LineCircleIntersect(circle, LineAtBearing(c.x, c.y, c.bearing), x1, y1, x2, y2), c.count);
    // A tangent must be returned in both pairs of outputs, so the expected point is given twice
    // and x2, y2 of the row are not read. With a count of 0 no point is compared.
    if (c.count == 1)
        ExpectPoints(1, x1, y1, x2, y2, c.x1, c.y1, c.x1, c.y1, 1e-6);
    if (c.count == 2)
        ExpectPoints(2, x1, y1, x2, y2, c.x1, c.y1, c.x2, c.y2, 1e-6);
}

// Half chords of the circle with radius 10: at x = 3 it is sqrt(100 - 9), and at y = -5 it is
// sqrt(100 - 25).
const double kRoot91 = std::sqrt(91.0);
const double kRoot75 = std::sqrt(75.0);

// The tangent rows must give exactly one point in spite of rounding at large coordinates.
// JustInside sets the limit on the other side: at 1e-5 inside the radius the points are still
// about 0.028 apart and must not be merged. In Oblique the line is y = x - 10, which meets the
// circle at (10, 0) and (0, -10).
INSTANTIATE_TEST_SUITE_P(
    Surveying, LineCircleTest,
    ::testing::Values(
        LineCircleCase{"Bearing0", 3, -5, 0, 0, 0, 10, 2, 3, kRoot91, 3, -kRoot91},
        LineCircleCase{"Bearing100", 3, -5, 100, 0, 0, 10, 2, kRoot75, -5, -kRoot75, -5},
        LineCircleCase{"Bearing200", 3, -5, 200, 0, 0, 10, 2, 3, kRoot91, 3, -kRoot91},
        LineCircleCase{"Bearing300", 3, -5, 300, 0, 0, 10, 2, kRoot75, -5, -kRoot75, -5},
        LineCircleCase{"Bearing400", 3, -5, 400, 0, 0, 10, 2, 3, kRoot91, 3, -kRoot91},
        LineCircleCase{"LambertBearing200", 877003, 6399995, 200, 877000, 6400000, 10, 2, 877003,
                       6400000 + kRoot91, 877003, 6400000 - kRoot91},
        LineCircleCase{"LambertBearing300", 877003, 6399995, 300, 877000, 6400000, 10, 2, 877000 + kRoot75,
                       6399995, 877000 - kRoot75, 6399995},
        LineCircleCase{"LambertBearing400", 877003, 6399995, 400, 877000, 6400000, 10, 2, 877003,
                       6400000 + kRoot91, 877003, 6400000 - kRoot91},
        LineCircleCase{"TangentVertical", 10, -5, 0, 0, 0, 10, 1, 10, 0, 10, 0},
        LineCircleCase{"LambertTangentBearing200", 877010, 6399995, 200, 877000, 6400000, 10, 1, 877010, 6400000,
                       877010, 6400000},
        LineCircleCase{"LambertTangentBearing100", 877003, 6400010, 100, 877000, 6400000, 10, 1, 877000, 6400010,
                       877000, 6400010},
        LineCircleCase{"JustInside", 9.99999, -5, 200, 0, 0, 10, 2, 9.99999, std::sqrt(100 - 9.99999 * 9.99999),
                       9.99999, -std::sqrt(100 - 9.99999 * 9.99999)},
        LineCircleCase{"Misses", 10.001, -5, 0, 0, 0, 10, 0, 0, 0, 0, 0},
        LineCircleCase{"Oblique", 0, -10, 50, 0, 0, 10, 2, 10, 0, 0, -10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineCircleTest, AlmostVerticalLineAtLambertCoordinates)
{
    gCercle circle;
    circle.Set(877003, 6400000, 0, 10);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // In slope form this line has a slope near 1e12 and an intercept near -8e17, where
    // neighbouring doubles are 128 apart, so y worked out from them would be useless. The answer
    // must still be good to 1e-6.
    ASSERT_EQ(LineCircleIntersect(circle, gDroite(877003, 6399995, 0, 877003 + 1e-9, 6400995, 0), x1, y1, x2, y2),
              2);
    ExpectPoints(2, x1, y1, x2, y2, 877003, 6400010, 877003, 6399990, 1e-6);
}

struct CrossingCase {
    const char* name;
    double x, y, bearing;      // the line at a bearing
    double x3, y3, x4, y4;     // the second line by two points
    double x0, y0;             // expected crossing
};

class BearingCrossingTest : public ::testing::TestWithParam<CrossingCase> {};

TEST_P(BearingCrossingTest, PointOfTheCrossing)
{
    const CrossingCase& c = GetParam();
    const gDroite second(c.x3, c.y3, 0, c.x4, c.y4, 0);
    double x = 0, y = 0;
    const int code = LineAtBearing(c.x, c.y, c.bearing).Intersect(second, x, y);
    // Only 6, the code for parallel lines, is ruled out. The other codes depend on where the
    // crossing lies, and some rows have it outside the given ends, such as (-5, -5) before the
    // start of the second line.
    EXPECT_NE(code, 6);
    EXPECT_NEAR(x, c.x0, 1e-6);
    EXPECT_NEAR(y, c.y0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Surveying, BearingCrossingTest,
    ::testing::Values(CrossingCase{"Bearing0", 3, -5, 0, 0, 0, 10, 10, 3, 3},
                      CrossingCase{"Bearing100", 3, -5, 100, 0, 0, 10, 10, -5, -5},
                      CrossingCase{"Bearing200", 3, -5, 200, 0, 0, 10, 10, 3, 3},
                      CrossingCase{"Bearing300", 3, -5, 300, 0, 0, 10, 10, -5, -5},
                      CrossingCase{"Bearing400", 3, -5, 400, 0, 0, 10, 10, 3, 3},
                      CrossingCase{"LambertBearing0", 877003, 6399995, 0, 877000, 6400000, 877010, 6400010, 877003,
                                   6400003},
                      CrossingCase{"LambertBearing200", 877003, 6399995, 200, 877000, 6400000, 877010, 6400010,
                                   877003, 6400003},
                      CrossingCase{"LambertBearing300", 877003, 6399995, 300, 877000, 6400000, 877010, 6400010,
                                   876995, 6399995},
                      CrossingCase{"LambertBearing400", 877003, 6399995, 400, 877000, 6400000, 877010, 6400010,
                                   877003, 6400003},
                      CrossingCase{"SecondOnAnAxis", 3, -5, 200, -10, 1, 10, 1, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two circles by centre and radius, the number of common points and the points themselves. ex2 and
// ey2 are read only when the count is 2.
struct CirclesCase {
    const char* name;
    double x1, y1, r1, x2, y2, r2;
    int count;
    double ex1, ey1, ex2, ey2;
};

class CirclesTest : public ::testing::TestWithParam<CirclesCase> {};

TEST_P(CirclesTest, PointsOfTwoCircles)
{
    const CirclesCase& c = GetParam();
    gCercle a, b;
    a.Set(c.x1, c.y1, 0, c.r1);
    b.Set(c.x2, c.y2, 0, c.r2);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(CircleCircleIntersect(a, b, x1, y1, x2, y2), c.count);
    if (c.count == 1)
        ExpectPoints(1, x1, y1, x2, y2, c.ex1, c.ey1, c.ex1, c.ey1, 1e-6);
    if (c.count == 2)
        ExpectPoints(2, x1, y1, x2, y2, c.ex1, c.ey1, c.ex2, c.ey2, 1e-6);
}

// Half the common chord of two circles of radius 6 with centres 10 apart: sqrt(36 - 25).
const double kRoot11 = std::sqrt(11.0);

// The rows slightly off level keep the answers of the level case: a shift of 1e-6 moves the points
// by about 5e-7, within the tolerance. In TouchingOutside the distance 10 is 3 + 7, so the point
// lies 3/10 of the way to (6, 8), at (1.8, 2.4). In TouchingInside the distance 2 is 5 - 3. Equal
// circles on one centre count as having no point.
INSTANTIATE_TEST_SUITE_P(
    Surveying, CirclesTest,
    ::testing::Values(
        CirclesCase{"Level", 0, 0, 6, 10, 0, 6, 2, 5, kRoot11, 5, -kRoot11},
        CirclesCase{"OneAboveTheOther", 0, 0, 6, 0, 10, 6, 2, kRoot11, 5, -kRoot11, 5},
        CirclesCase{"MicroOffLevel", 0, 0, 6, 10, 1e-6, 6, 2, 5, kRoot11, 5, -kRoot11},
        CirclesCase{"NanoOffLevel", 0, 0, 6, 10, 1e-9, 6, 2, 5, kRoot11, 5, -kRoot11},
        CirclesCase{"NanoOffVertical", 0, 0, 6, 1e-9, 10, 6, 2, kRoot11, 5, -kRoot11, 5},
        CirclesCase{"LambertMicroOffLevel", 877000, 6400000, 6, 877010, 6400000 + 1e-6, 6, 2, 877005,
                    6400000 + kRoot11, 877005, 6400000 - kRoot11},
        CirclesCase{"Crossing", 0, 0, 5, 7, 1, 5, 2, 4, -3, 3, 4},
        CirclesCase{"TouchingOutside", 0, 0, 3, 6, 8, 7, 1, 1.8, 2.4, 0, 0},
        CirclesCase{"TouchingInside", 0, 0, 5, 2, 0, 3, 1, 5, 0, 0, 0},
        CirclesCase{"LambertTouching", 877000, 6400000, 5, 877010, 6400000, 5, 1, 877005, 6400000, 0, 0},
        CirclesCase{"LambertTouchingOblique", 877000, 6400000, 3, 877006, 6400008, 7, 1, 877001.8, 6400002.4, 0, 0},
        CirclesCase{"Apart", 0, 0, 1, 5, 0, 1, 0, 0, 0, 0, 0},
        CirclesCase{"Nested", 0, 0, 10, 1, 0, 2, 0, 0, 0, 0, 0},
        CirclesCase{"Concentric", 3, 4, 5, 3, 4, 5, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(gDroite, PerpendicularFootOfBearingLines)
{
    // The foot of (10, 0) on lines through (3, -5) at bearings 0 and 200 is
    // (3, 0); on the line at bearing 100 it is (10, -5); at Lambert
    // coordinates the same.
    for (double g : {0.0, 200.0, 400.0}) {
        double fx = 0, fy = 0, d = 0;
        // The code and the distance are not compared because they depend on the direction: (10, 0)
        // is right of the line going up and left of the one going down, and the foot lies behind
        // the start at bearing 200.
        LineAtBearing(3, -5, g).PerpendicularFoot(10, 0, fx, fy, d);
        EXPECT_NEAR(fx, 3, 1e-6) << g;
        EXPECT_NEAR(fy, 0, 1e-6) << g;
        LineAtBearing(877003, 6399995, g).PerpendicularFoot(877010, 6400000, fx, fy, d);
        EXPECT_NEAR(fx, 877003, 1e-6) << g;
        EXPECT_NEAR(fy, 6400000, 1e-6) << g;
    }
    for (double g : {100.0, 300.0}) {
        double fx = 0, fy = 0, d = 0;
        LineAtBearing(3, -5, g).PerpendicularFoot(10, 0, fx, fy, d);
        EXPECT_NEAR(fx, 10, 1e-6) << g;
        EXPECT_NEAR(fy, -5, 1e-6) << g;
    }
}

} // namespace
