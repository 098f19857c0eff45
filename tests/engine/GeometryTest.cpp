// GeometryTest.cpp: computed geometry of entities: polyline lengths, areas,
// paths, simplified mode, direction and reversal; text boxes; rectangles;
// view extents.
#include "EngineFixture.h"

#include <cmath>

using namespace enginetest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The tests here work in the same pattern: build entities in model space through the engine calls,
// then read computed values back by property number. Expected values follow from the input
// coordinates, so a changed input needs its numbers worked out again.
class Geometry : public EngineTest {};

struct RingCase {
    const char* name;
    // A third number in a point is the bulge of the segment that starts there: the tangent of a
    // quarter of the arc's angle, so 1 is a half circle, and positive turns counter-clockwise.
    std::vector<Point2> points;
    bool closed;
    double length;
    // Always positive; the direction is reported only by the clockwise flag.
    double area;
    bool clockwise;
};

class PolylineMeasures : public EngineTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(PolylineMeasures, LengthAreaAndDirection)
{
    const RingCase& c = GetParam();
    const LcHandle pl = Polyline(c.points, c.closed);
    EXPECT_NEAR(lcPropGetFloat(pl, 3308), c.length, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(pl, 3309), c.area, 1e-9);
    EXPECT_EQ(lcPropGetBool(pl, 3317) != 0, c.clockwise);
    EXPECT_EQ(lcPropGetInt(pl, 3303), 1);
}

// The bulge circle is two half circles on a chord of 4, so radius 2: length 2 * pi * 2 and area pi
// * 4, both 4 * pi. The half disc has radius 1: arc pi plus chord 2, area pi / 2. An open ring
// loses its closing side from the length (30, not 40) but keeps the area it would enclose if
// closed. The far triangle has sides 3, 4 and 5. The case name becomes part of the test name, so
// it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Rings, PolylineMeasures,
    ::testing::Values(
        RingCase{"SquareCounterClockwise", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 40, 100, false},
        RingCase{"SquareClockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true, 40, 100, true},
        RingCase{"OpenSquareHasNoClosingSide", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false, 30, 100, false},
        RingCase{"BulgeCircleRadius2", {{0, 0, -1}, {4, 0, -1}}, true, 4 * kPi, 4 * kPi, true},
        RingCase{"HalfDiscCounterClockwise", {{0, 0, 1}, {2, 0}}, true, kPi + 2, kPi / 2, false},
        RingCase{"FarFromOrigin", {{1e6, 1e6}, {1e6 + 3, 1e6}, {1e6 + 3, 1e6 + 4}}, true, 12, 6, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Geometry, PathsAndSimplifiedVertexCount)
{
    // Two square paths, the second with one bulged (half circle) side.
    const LcHandle pl = Polyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {5, 0}, {6, 0, 1}, {6, 1}, {5, 1}}, true);
    // The flag marks vertex 3 as the end of a path: vertices 0 to 3 form the first square, 4 to 7
    // the second.
    lcPropPutBool(lcPlineGetVer(pl, 3), 5005, 1);
    EXPECT_EQ(lcPropGetInt(pl, 3303), 2);
    EXPECT_EQ(lcPropGetInt(pl, 3302), 8);
    EXPECT_NEAR(lcPropGetFloat(pl, 3309), 1 + 1 + kPi / 8, 1e-9) << "outward half disc of radius 0.5";
    // Simplified mode changes what the vertex calls answer: the arc from vertex 5 appears as short
    // straight segments, and vertices before it keep their index.
    lcPlineSimple(pl, 1, 0);
    // 180 degrees in pieces of at most 5 degrees: 36 pieces, 35 new points.
    EXPECT_EQ(lcPropGetInt(pl, 3302), 8 + 35);
    EXPECT_TRUE(lcPropGetBool(lcPlineGetVer(pl, 3), 5005)) << "path end keeps its flag";
    EXPECT_EQ(lcPropGetFloat(lcPlineGetVer(pl, 6), 5021), 0.0) << "flattened points are straight";
    const LcHandle first = lcPlineGetVer(pl, 0);
    EXPECT_EQ(lcPlineGetVer(pl, 0), first) << "the same handles while the geometry stays";
    lcPlineSimple(pl, 0, 0);
    EXPECT_EQ(lcPropGetInt(pl, 3302), 8);
    // The tolerance of 0 is meant: the stored bulge must come back exactly, not be rebuilt from
    // the flattened points.
    EXPECT_NEAR(lcPropGetFloat(lcPlineGetVer(pl, 5), 5021), 1.0, 0);
}

TEST_F(Geometry, PathCountCountsFlagsThatAreNotLast)
{
    const LcHandle pl = Polyline({{0, 0}, {1, 0}, {2, 0}}, false);
    EXPECT_EQ(lcPropGetInt(pl, 3303), 1);
    // A flag on the last vertex ends a path that ends there anyway, so the count stays at 1.
    lcPropPutBool(lcPlineGetVer(pl, 2), 5005, 1);
    EXPECT_EQ(lcPropGetInt(pl, 3303), 1);
    // Splits off vertex 0 as a path of its own. The segment from 0 to 1 disappears and only the
    // one from (1,0) to (2,0) counts, hence the length of 1.
    lcPropPutBool(lcPlineGetVer(pl, 0), 5005, 1);
    EXPECT_EQ(lcPropGetInt(pl, 3303), 2);
    EXPECT_NEAR(lcPropGetFloat(pl, 3308), 1.0, 1e-12) << "no segment joins two paths";
    EXPECT_EQ(lcPropGetInt(lcBlockAddPolyline(model, 0, 0, 0), 3303), 0);
}

TEST_F(Geometry, ReverseFlipsDirectionAndMovesBulges)
{
    const LcHandle pl = Polyline({{0, 0, 0.5}, {10, 0}, {10, 10}, {0, 10}}, true);
    // Taken before the reversal, which must change neither value.
    const double area = lcPropGetFloat(pl, 3309);
    const double length = lcPropGetFloat(pl, 3308);
    EXPECT_FALSE(lcPropGetBool(pl, 3317));
    lcPlineReverse(pl);
    EXPECT_TRUE(lcPropGetBool(pl, 3317));
    EXPECT_NEAR(lcPropGetFloat(pl, 3309), area, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(pl, 3308), length, 1e-9);
    // The bulged segment (0,0)->(10,0) now runs (10,0)->(0,0), from the
    // second-to-last vertex, with the opposite sign.
    EXPECT_DOUBLE_EQ(lcPropGetFloat(lcPlineGetVer(pl, 2), 5001), 10.0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(lcPlineGetVer(pl, 2), 5021), -0.5);
    // The direction is computed from the vertices, so only a reversal can change it.
    lcPropPutBool(pl, 3317, 0);
    EXPECT_TRUE(lcPropGetBool(pl, 3317)) << "writes to the direction are ignored";
}

TEST_F(Geometry, NextVertexOfAClosedPolylineWrapsAndSegmentSearch)
{
    const LcHandle pl = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    const LcHandle v0 = lcPlineGetVer(pl, 0);
    const LcHandle v3 = lcPlineGetVer(pl, 3);
    EXPECT_EQ(lcPlineGetNextVer(pl, v3), v0);
    // Only the step to the next vertex wraps; an index past the end gives 0 even on a closed
    // polyline.
    EXPECT_EQ(lcPlineGetVer(pl, 4), 0u);
    // The search takes a point and a distance and answers the vertex where the segment found
    // starts. Here (5, 0.1) lies 0.1 from the bottom side, while the centre (5, 5) is 5 from every
    // side and finds nothing.
    EXPECT_EQ(lcPlineGetSeg(pl, 5, 0.1, 0.5), v0);
    EXPECT_EQ(lcPlineGetSeg(pl, 0.1, 5, 0.5), v3) << "the closing segment gives the last vertex";
    EXPECT_EQ(lcPlineGetSeg(pl, 5, 5, 0.5), 0u);
    // Once the polyline is open, the last vertex has no successor.
    lcPropPutBool(pl, 3310, 0);
    EXPECT_EQ(lcPlineGetNextVer(pl, v3), 0u);
}

TEST_F(Geometry, TextWidthGrowsAndTheBoxFollowsTheAlignment)
{
    const LcHandle shortText = lcBlockAddText2(model, QStringLiteral("AB"), 100, 50, 0, 2.0, 1.0, 0, 0);
    const LcHandle longText = lcBlockAddText2(model, QStringLiteral("ABABAB"), 100, 50, 0, 2.0, 1.0, 0, 0);
    const double w = lcPropGetFloat(shortText, 3416);
    EXPECT_GT(w, 0.0);
    // Three times the characters should give about three times the width; 2.5 leaves room for
    // spacing between them.
    EXPECT_GT(lcPropGetFloat(longText, 3416), 2.5 * w);
    lcPropPutFloat(shortText, 3411, 4.0);
    EXPECT_NEAR(lcPropGetFloat(shortText, 3416), 2 * w, 1e-9) << "width scales with the height";
    // Back to height 2, which the vertical offsets below rely on: 1 for middle, 2 for top.
    lcPropPutFloat(shortText, 3411, 2.0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(shortText, 3417), 100.0) << "left baseline: box starts at the insertion";
    EXPECT_DOUBLE_EQ(lcPropGetFloat(shortText, 3418), 50.0);
    lcPropPutInt(shortText, 3405, 4);   // centre, middle
    EXPECT_NEAR(lcPropGetFloat(shortText, 3417), 100 - w / 2, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(shortText, 3418), 49.0, 1e-9);
    lcPropPutInt(shortText, 3405, 8);   // right, top
    EXPECT_NEAR(lcPropGetFloat(shortText, 3417), 100 - w, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(shortText, 3418), 48.0, 1e-9);
    // The unrotated lower-left corner is (-w, -2) from the insertion. A quarter turn takes it to
    // (2, -w), so the properties give (102, 50 - w): the turned corner itself, not the minimum of
    // an upright box around the text.
    lcPropPutFloat(shortText, 3413, kPi / 2);   // rotated: the box turns about the insertion
    EXPECT_NEAR(lcPropGetFloat(shortText, 3417), 102.0, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(shortText, 3418), 50 - w, 1e-9);
}

TEST_F(Geometry, RectFlagZeroPutsTheLowerLeftCornerAtThePoint)
{
    // The centre is (10 + 4/2, 20 + 2/2) = (12, 21); the perimeter is 12 and the area 8.
    const LcHandle r = lcBlockAddRect(model, 10, 20, 4, 2, 0, 0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(r, 3371), 12.0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(r, 3372), 21.0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(r, 3381), 12.0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(r, 3382), 8.0);
    // The centre's offset (2, 1) from the given point turns to (-1, 2), giving (9, 22).
    const LcHandle turned = lcBlockAddRect(model, 10, 20, 4, 2, kPi / 2, 0);
    EXPECT_NEAR(lcPropGetFloat(turned, 3371), 9.0, 1e-12) << "rotated about (x, y)";
    EXPECT_NEAR(lcPropGetFloat(turned, 3372), 22.0, 1e-12);
}

TEST_F(Geometry, ViewExtentsAreThoseOfTheEntitiesAndFollowChanges)
{
    const LcHandle view = lcPropGetHandle(drw, 517);
    // With the point below, the extents run from (-3, 2) to (5, 7): the point sets the left edge,
    // the polyline the other three.
    Polyline({{1, 2}, {5, 2}, {5, 7, 0}}, false);
    const LcHandle p = lcBlockAddPoint(model, -3, 4);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(view, 1361), -3);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(view, 1362), 2);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(view, 1363), 5);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(view, 1364), 7);
    lcPropPutFloat(p, 3103, 10);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(view, 1364), 10);
    // An erased entity no longer counts, so the left edge returns to the polyline's 1.
    lcEntErase(p, 0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(view, 1361), 1);
    // A bulge reaching out of the vertices' box counts.
    Polyline({{0, 0, 1}, {2, 0}}, false);
    // The half circle has radius 1 and dips below its chord on y = 0, so the bottom is -1.
    EXPECT_DOUBLE_EQ(lcPropGetFloat(view, 1362), -1);
}

TEST_F(Geometry, RotateTurnsAboutThePoint)
{
    const LcHandle p = lcBlockAddPoint(model, 2, 0);
    // The offset (1, 0) from the centre (1, 0) becomes (0, 1), so the point lands on (1, 1).
    lcEntRotate(p, 1, 0, kPi / 2);
    EXPECT_NEAR(lcPropGetFloat(p, 3102), 1.0, 1e-12);
    EXPECT_NEAR(lcPropGetFloat(p, 3103), 1.0, 1e-12);
}

TEST_F(Geometry, RectSearchFindsWhatTouchesTheRectangle)
{
    const LcHandle view = lcPropGetHandle(drw, 517);
    const LcHandle ring = Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    const LcHandle point = lcBlockAddPoint(model, 20, 20);
    // The rectangle straddles the right side at x = 10. The search answers a count, and the
    // entities found are then read by index, so read them before the next search.
    ASSERT_EQ(lcViewGetEntsByRect(view, 9, 4, 11, 6, 1, -1), 1);
    EXPECT_EQ(lcViewGetEntity(0), ring);
    EXPECT_EQ(lcViewGetEntsByRect(view, 4, 4, 6, 6, 1, -1), 0) << "inside an unfilled ring";
    // Filling makes the interior part of the entity, so the same rectangle now finds it without
    // touching a side.
    lcPropPutBool(ring, 3312, 1);
    EXPECT_EQ(lcViewGetEntsByRect(view, 4, 4, 6, 6, 1, -1), 1) << "inside a filled ring";
    ASSERT_EQ(lcViewGetEntsByRect(view, 19, 19, 21, 21, 1, -1), 1);
    EXPECT_EQ(lcViewGetEntity(0), point);
    // An index past the number found gives 0.
    EXPECT_EQ(lcViewGetEntity(1), 0u);
}

} // namespace
