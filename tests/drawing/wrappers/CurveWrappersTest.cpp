// CurveWrappersTest.cpp: arcs, circles, ellipses, Bezier curves and arc texts
// against the program's engine: conversion to polylines, extents, vertex
// walks and comparisons.
#include "tests/drawing/RealEngine.h"

#include "drawing/binding/EntityIds.h"
#include "drawing/common/Geometry.h"
#include "drawing/wrappers/Curves.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

class CurveWrappers : public RealEngineTest {};

// The bulge follows from the sweep as tan(sweep / 4), the usual measure for a polyline arc
// segment: pi/2 gives tan(pi/8) = 0.4142 and -3pi/2 gives tan(-3pi/8) = -2.4142. The sign
// therefore carries the direction of travel, and a magnitude above 1 means more than half a
// circle.
struct ArcCase {
    const char* name;
    double sweep;
    double bulge;
};

class ArcToPolyline : public RealEngineTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(ArcToPolyline, GivesTwoVerticesWithTheArcsBulge)
{
    // Centre (0, 0), radius 1, from (1, 0): a sweep of pi/2 or -3pi/2 ends at (0, 1).
    cArc arc(lcBlockAddArc(model, 0.0, 0.0, 1.0, 0.0, GetParam().sweep));
    ASSERT_NE(arc.Handle(), 0u);
    cPline pline(arc.ToPolyline());
    ASSERT_NE(pline.Handle(), 0u);
    ASSERT_EQ(pline.GetPointCount(), 2);
    EXPECT_FALSE(pline.IsClosed());
    EXPECT_NEAR(pline.GetVertexX(0), 1.0, 1e-9);
    EXPECT_NEAR(pline.GetVertexY(0), 0.0, 1e-9);
    EXPECT_NEAR(pline.GetVertexX(1), 0.0, 1e-9);
    EXPECT_NEAR(pline.GetVertexY(1), 1.0, 1e-9);
    // GetVertexHandle takes no index and answers for the selected vertex, so the cursor has to be
    // put on vertex 0 first. That vertex carries the bulge because a bulge belongs to the segment
    // that starts at its vertex.
    pline.SelectVertex(0);
    // The expected bulges are rounded to four decimals, hence a tolerance of 1e-4 where the
    // coordinates above use 1e-9.
    EXPECT_NEAR(lcPropGetFloat(pline.GetVertexHandle(), LC_PROP_VER_BULGE), GetParam().bulge, 1e-4);
    EXPECT_TRUE(lcPropGetBool(arc.Handle(), LC_PROP_ENT_FLAG_3027)) << "the arc is erased";
    // The arc was the single entity before the call and the polyline replaces it, so the count
    // stays at one. Its old handle can still be asked for the flag above.
    EXPECT_EQ(CountIn(model), 1);
}

INSTANTIATE_TEST_SUITE_P(Sweeps, ArcToPolyline,
                         ::testing::Values(ArcCase{"QuarterCounterClockwise", kPi / 2, 0.4142},
                                           ArcCase{"ThreeQuartersClockwise", -3 * kPi / 2, -2.4142}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurveWrappers, ArcOfASweepBelowTheToleranceHasNoBulge)
{
    // A sweep of 5e-11, below the tolerance of its sign.
    cArc arc(lcBlockAddArc(model, 0.0, 0.0, 1.0, 0.0, 5e-11));
    ASSERT_NE(arc.Handle(), 0u);
    EXPECT_EQ(SignTol(arc.GetSweep()), 0);
    // The comparison is exact on purpose: tan(5e-11 / 4) would be about 1.25e-11, tiny but not
    // zero, so this passes only if the sweep is treated as zero before the tangent is taken.
    EXPECT_EQ(arc.Bulge(), 0.0);
}

TEST_F(CurveWrappers, ArcOfZeroChordConvertsWithoutBulge)
{
    // Radius 0 puts both ends on the centre while the sweep of pi/2 stays well above the
    // tolerance. The chord is thus the one degenerate value here, and a division by it would be 0
    // / 0.
    cArc arc(lcBlockAddArc(model, 0.0, 0.0, 0.0, 0.0, kPi / 2));
    ASSERT_NE(arc.Handle(), 0u);
    EXPECT_EQ(arc.GetChord(), 0.0);
    EXPECT_EQ(arc.Bulge(), 0.0) << "never a NaN";
    cPline pline(arc.ToPolyline());
    pline.SelectVertex(0);
    EXPECT_EQ(lcPropGetFloat(pline.GetVertexHandle(), LC_PROP_VER_BULGE), 0.0);
}

TEST_F(CurveWrappers, ArcExtentsLeaveTheArcAndAddNothing)
{
    // The unit quarter circle from (1, 0) to (0, 1) fills the box from (0, 0) to (1, 1). Its two
    // ends already touch all four sides.
    cArc arc(lcBlockAddArc(model, 0.0, 0.0, 1.0, 0.0, kPi / 2));
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    EXPECT_EQ(arc.GetExtents(minX, minY, maxX, maxY), 1);
    EXPECT_NEAR(minX, 0.0, 1e-6);
    EXPECT_NEAR(minY, 0.0, 1e-6);
    EXPECT_NEAR(maxX, 1.0, 1e-6);
    EXPECT_NEAR(maxY, 1.0, 1e-6);
    // The count and the first handle together show that the query leaves the block as it was: no
    // helper entity remains and the arc has not been replaced by a conversion.
    EXPECT_EQ(CountIn(model), 1);
    EXPECT_EQ(lcBlockGetFirstEnt(model), arc.Handle());
}

TEST_F(CurveWrappers, ArcWalkAndMove)
{
    cArc arc(lcBlockAddArc(model, 2.0, 3.0, 1.0, 0.0, kPi / 2));
    // z starts at 5 so that the 0.0 expected after the first step must have been written by
    // GetVertex.
    double x = 0, y = 0, z = 5;
    int32_t flag = 0;
    // GetVertex takes the index of the stop to read and returns the index to pass next, or -1 when
    // there is no such stop. For an arc, stop 0 is the centre (2, 3), stop 1 the start (3, 3) and
    // stop 2 the end (2, 4). Stop 2 still answers 3, so the end shows only on the following call.
    ASSERT_EQ(arc.GetVertex(0, x, y, z, flag), 1);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(z, 0.0);
    ASSERT_EQ(arc.GetVertex(1, x, y, z, flag), 2);
    EXPECT_NEAR(x, 3.0, 1e-9) << "the start point";
    ASSERT_EQ(arc.GetVertex(2, x, y, z, flag), 3);
    EXPECT_NEAR(y, 4.0, 1e-9) << "the end point";
    EXPECT_EQ(arc.GetVertex(3, x, y, z, flag), -1);

    arc.SetVertex(0, 0, 10.0, 10.0, 0.0);
    EXPECT_EQ(arc.GetCenterX(), 10.0) << "only the centre is written";
    EXPECT_EQ(arc.GetCenterY(), 10.0);
}

TEST_F(CurveWrappers, CircleBecomesTwoHalfCircles)
{
    cCercle circle(lcBlockAddCircle(model, 5.0, 5.0, 2.0));
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    EXPECT_EQ(circle.GetExtents(minX, minY, maxX, maxY), 1);
    EXPECT_EQ(minX, 3.0);
    EXPECT_EQ(minY, 3.0);
    EXPECT_EQ(maxX, 7.0);
    EXPECT_EQ(maxY, 7.0);

    // The vertices are the left and right ends of the horizontal diameter, 5 - 2 = 3 and 5 + 2 =
    // 7. A bulge of -1 is tan(-pi / 4), a clockwise half circle, and two of them on a closed
    // polyline make the full circle.
    cPline pline(circle.ToPolyline());
    ASSERT_NE(pline.Handle(), 0u);
    EXPECT_TRUE(pline.IsClosed());
    ASSERT_EQ(pline.GetPointCount(), 2);
    const double expectedX[] = {3.0, 7.0};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(pline.GetVertexX(i), expectedX[i]);
        EXPECT_EQ(pline.GetVertexY(i), 5.0);
        EXPECT_EQ(lcPropGetFloat(pline.GetVertexHandle(), LC_PROP_VER_BULGE), -1.0);
    }
    // The area is pi * 2 * 2. The two vertices alone enclose nothing, so this value appears only
    // if the bulges are counted in.
    EXPECT_NEAR(pline.GetArea(), 4 * kPi, 1e-9);
    EXPECT_TRUE(lcPropGetBool(circle.Handle(), LC_PROP_ENT_FLAG_3027)) << "the circle is erased";
}

TEST_F(CurveWrappers, CircleTransformMovesARebuiltPolyline)
{
    cCercle circle(lcBlockAddCircle(model, 5.0, 5.0, 2.0));
    // The callback is passed as a bare function, so its offset travels in static members. They
    // have to be set before TransformPoints, and they keep their values afterwards.
    OffsetCallback::dx = 100.0;
    OffsetCallback::dy = 0.0;
    circle.TransformPoints(OffsetCallback::Move);
    ASSERT_EQ(CountIn(model), 1) << "one polyline stands for the circle";
    // The circle is replaced during the transform, so the result is fetched from the block and not
    // through the circle's wrapper. Its extents run from 3 + 100 to 7 + 100.
    cPline moved(lcBlockGetFirstEnt(model));
    ASSERT_EQ(moved.GetType(), LC_ENT_POLYLINE);
    EXPECT_TRUE(moved.IsClosed());
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    moved.GetExtents(minX, minY, maxX, maxY);
    EXPECT_NEAR(minX, 103.0, 1e-6);
    EXPECT_NEAR(maxX, 107.0, 1e-6);
}

TEST_F(CurveWrappers, CirclesOfEqualRadiusCompareWithTheirOffset)
{
    cCercle a(lcBlockAddCircle(model, 1.0, 2.0, 3.0));
    const LcHandle b = lcBlockAddCircle(model, 11.0, -3.0, 3.0);
    double dx = 0, dy = 0;
    // With the fourth argument 0 Compare measures the translation and writes it to dx and dy, from
    // a to b: 11 - 1 = 10 and -3 - 2 = -5. The result 1.0 means equal apart from that offset,
    // while negative results name a difference.
    EXPECT_EQ(a.Compare(b, dx, dy, 0, 1e-6), 1.0);
    EXPECT_EQ(dx, 10.0);
    EXPECT_EQ(dy, -5.0);
    EXPECT_EQ(a.SameGeometry(b, 1e-6), 1);
    const LcHandle c = lcBlockAddCircle(model, 1.0, 2.0, 4.0);
    EXPECT_EQ(a.Compare(c, dx, dy, 0, 1e-6), -3.0) << "the radius differs";
    EXPECT_EQ(a.SameGeometry(c, 1e-6), 0);
}

TEST_F(CurveWrappers, EllipseWalkGivesCentreAndTwoPoints)
{
    cEllipse ellipse(lcBlockAddEllipse(model, 1.0, 1.0, 4.0, 2.0, 0.0));
    ASSERT_NE(ellipse.Handle(), 0u);
    int points = 0;
    double x = 0, y = 0, z = 0;
    int32_t flag = 0;
    // The counter is raised before each call, so it also counts the final call that answers -1.
    // The indexes run 0, 1, 2, 3, which makes four passes for three points, and the check below
    // takes one off.
    for (int32_t i = 0; i != -1; i = ellipse.GetVertex(i, x, y, z, flag))
        ++points;
    EXPECT_EQ(points - 1, 3);
    EXPECT_EQ(ellipse.SameGeometry(ellipse.Handle(), 1e-9), 1);
    double dx = 0, dy = 0;
    EXPECT_EQ(ellipse.Compare(ellipse.Handle(), dx, dy, 0, 1e-9), 1.0);
}

TEST_F(CurveWrappers, BezierAndArcTextWalks)
{
    cBezier bezier(lcBlockAddBezier(model));
    bezier.SetX2(5.0);
    bezier.SetY2(6.0);
    double x = 0, y = 0, z = 0;
    int32_t flag = 0;
    int count = 0;
    // Here the first call sits in the loop's start, so only calls that delivered a point are
    // counted, unlike the ellipse walk above.
    for (int32_t i = bezier.GetVertex(0, x, y, z, flag); i != -1; i = bezier.GetVertex(i, x, y, z, flag))
        ++count;
    EXPECT_EQ(count, 3);
    // The value is read after the call that answered -1, so it also requires that the ending call
    // leaves the coordinates of the last point in place.
    EXPECT_EQ(x, 5.0) << "the last point is point 2";

    cArcText text(lcBlockAddArcText(model));
    EXPECT_EQ(text.GetVertex(0, x, y, z, flag), 1);
    EXPECT_EQ(text.GetVertex(1, x, y, z, flag), -1);
}

TEST_F(CurveWrappers, ArcTextTakesTheStyleOfItsOwnDrawing)
{
    cTextStyle style;
    style.FindOrAdd(drawing, QStringLiteral("ROUTES"), QStringLiteral("Arial"));
    cArcText source(lcBlockAddArcText(model));
    // The style handle belongs to the source drawing and would mean nothing in another one. The
    // import therefore has to end on a style of the target drawing with the same name.
    source.SetTextStyle(style.GetHandle());

    const LcHandle other = lcCreateDrawing();
    lcDrwNew(other, QString(), 0);
    cArcText copy(lcBlockAddArcText(lcDrwGetFirstObject(other, LC_OBJ_BLOCK)));
    copy.ImportDependencies(source.Handle());
    const cTextStyle taken(copy.GetTextStyle());
    EXPECT_NE(taken.GetHandle(), 0u);
    EXPECT_EQ(taken.GetDrawing(), other);
    EXPECT_EQ(taken.GetName(), QStringLiteral("ROUTES"));
    // copy and taken still hold handles into this drawing, so their last use has to come before it
    // is deleted.
    lcDeleteDrawing(other);
}

TEST_F(CurveWrappers, ArcsCompareByCentreThenShape)
{
    cArc a(lcBlockAddArc(model, 0.0, 0.0, 1.0, 0.0, kPi / 2));
    const LcHandle moved = lcBlockAddArc(model, 4.0, 1.0, 1.0, 0.0, kPi / 2);
    double dx = 0, dy = 0;
    EXPECT_EQ(a.Compare(moved, dx, dy, 0, 1e-9), 1.0);
    EXPECT_EQ(dx, 4.0);
    EXPECT_EQ(a.SameGeometry(moved, 1e-9), 1);
    const LcHandle wider = lcBlockAddArc(model, 0.0, 0.0, 2.0, 0.0, kPi / 2);
    // Equal centres do not help when the radius differs, 1 against 2. SameGeometry passes the code
    // -2 on for arcs, whereas for circles it answers 0, so callers should test for 1 and not for a
    // nonzero result.
    EXPECT_EQ(a.Compare(wider, dx, dy, 0, 1e-9), -2.0);
    EXPECT_EQ(a.SameGeometry(wider, 1e-9), -2);
    // With the fourth argument 1, dx and dy are inputs: the caller's translation is checked
    // instead of measured. The arcs lie 4 apart in x, so a given 1 fails although the shapes are
    // equal.
    dx = 1.0;
    EXPECT_EQ(a.Compare(moved, dx, dy, 1, 1e-9), -2.0) << "the given translation does not match";
    cArc copy(lcBlockAddArc(model, 0.0, 0.0, 1.0, 0.0, kPi));
    a.SetFlag3249(true);
    copy.ImportDependencies(a.Handle());
    EXPECT_TRUE(copy.GetFlag3249());
    EXPECT_FALSE(copy.GetFlag3248());
}

} // namespace
