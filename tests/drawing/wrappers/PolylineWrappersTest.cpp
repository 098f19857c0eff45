// PolylineWrappersTest.cpp: polylines, their vertex cursor and points
// against the program's engine: the vertex walk, the split at break flags,
// the split into segments, comparison and the point wrapper.
#include "tests/drawing/RealEngine.h"

#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/Polylines.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class PolylineWrappers : public RealEngineTest {
protected:
    // A polyline through the points (x, y, z).
    cPline Make(std::initializer_list<std::array<double, 3>> points, bool closed)
    {
        cPline pline;
        pline.Add(model, 0, closed ? 1 : 0, 0);
        for (const auto& p : points)
            pline.AddVertex(0, p[0], p[1], p[2]);
        // Only the wrapper is returned. The polyline itself belongs to the model block and stays
        // there, which is why tests that list the block's contents see each one made here.
        return pline;
    }

    // The points of the slot-14 walk.
    static std::vector<std::array<double, 3>> Walk(cEnt& entity)
    {
        std::vector<std::array<double, 3>> points;
        double x = 0, y = 0, z = 0;
        int32_t flag = 0;
        // The index returned by GetVertex is fed back into the next call. A point is stored only
        // after a call that did not answer -1, so the list holds just the delivered points.
        for (int32_t i = entity.GetVertex(0, x, y, z, flag); i != -1; i = entity.GetVertex(i, x, y, z, flag))
            points.push_back({x, y, z});
        return points;
    }

    // The polylines of the block, in drawing order, as lists of vertex x.
    std::vector<std::vector<double>> PiecesX() const
    {
        std::vector<std::vector<double>> pieces;
        for (LcHandle e = lcBlockGetFirstEnt(model); e != 0; e = lcBlockGetNextEnt(model, e)) {
            // Each entity is read as a polyline without a check of its type, so this helper suits
            // only blocks that hold nothing else.
            cPline piece(e);
            std::vector<double> xs;
            for (int i = 0; i < piece.GetPointCount(); ++i)
                xs.push_back(piece.GetVertexX(i));
            pieces.push_back(xs);
        }
        return pieces;
    }
};

TEST_F(PolylineWrappers, ClosedSquareWalksFiveVerticesOpenOneFour)
{
    cPline closed = Make({{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}}, true);
    const auto ring = Walk(closed);
    // A closed polyline gives one stop more than it has vertices: four are stored and the walk
    // ends on a repeat of the first. The same points left open give four.
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring[4], ring[0]) << "the first vertex repeated at the end";
    cPline open = Make({{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}}, false);
    EXPECT_EQ(Walk(open).size(), 4u);
}

TEST_F(PolylineWrappers, SetVertexPastTheLastVertexChangesNothing)
{
    cPline square = Make({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, true);
    // Index 4 is the walk's repeated closing stop and not a stored vertex, so a write to it is
    // refused with -1. A successful write answers the index it was given.
    EXPECT_EQ(square.SetVertex(4, 0, 9, 9, 9), -1);
    EXPECT_EQ(square.SetVertex(-1, 0, 9, 9, 9), -1);
    EXPECT_EQ(square.SetVertex(2, 0, 5, 6, 7), 2);
    EXPECT_EQ(square.GetVertexX(2), 5.0);
    EXPECT_EQ(square.GetVertexZ(2), 7.0);
    EXPECT_EQ(square.GetPointCount(), 4);
}

TEST_F(PolylineWrappers, ClosingVertexIsAddedOnlyWhenXOrYDiffer)
{
    // The last point (0, 0, 5) matches the first in x and y, so the outline already counts as
    // closed. In the next polyline (1, 1) differs from (0, 0), and a copy of the first vertex with
    // its z of 2 is appended. An open polyline is left alone even though its ends differ.
    cPline repeated = Make({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 5}}, true);
    repeated.AddClosingVertex();
    EXPECT_EQ(repeated.GetPointCount(), 4) << "z alone does not count";
    cPline ring = Make({{0, 0, 2}, {0, 1, 0}, {1, 1, 0}}, true);
    ring.AddClosingVertex();
    ASSERT_EQ(ring.GetPointCount(), 4);
    EXPECT_EQ(ring.GetVertexZ(3), 2.0);
    cPline open = Make({{0, 0, 0}, {0, 1, 0}}, false);
    open.AddClosingVertex();
    EXPECT_EQ(open.GetPointCount(), 2);
}

TEST_F(PolylineWrappers, ExtentsOfAnEmptyPolylineKeepTheStartValues)
{
    cPline empty;
    empty.Add(model, 0, 0, 0);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    // The answer is 1 even without vertices, so it does not tell an empty polyline apart. The box
    // stays inverted, minimum above maximum, and that is what a caller can test for.
    EXPECT_EQ(empty.GetExtents(minX, minY, maxX, maxY), 1);
    EXPECT_EQ(minX, 9e99);
    EXPECT_EQ(minY, 9e99);
    EXPECT_EQ(maxX, -9e99);
    EXPECT_EQ(maxY, -9e99);
}

TEST_F(PolylineWrappers, SetDirectionReversesOnlyWhenTheFlagDiffers)
{
    cPline ring = Make({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, true);
    // The engine's own answer is taken as the starting point, so the test does not assume which
    // flag value stands for which direction.
    const bool direction = ring.GetDirection();
    ring.SetDirection(direction ? 1 : 0);
    EXPECT_EQ(ring.GetVertexY(1), 1.0) << "not reversed";
    ring.SetDirection(direction ? 0 : 1);
    EXPECT_NE(ring.GetDirection(), direction);
    // Vertex 1 was (0, 1) at first. After the reversal its x is 1, which no longer fits the old
    // order.
    EXPECT_EQ(ring.GetVertexX(1), 1.0) << "reversed";
}

TEST_F(PolylineWrappers, ZOnEveryVertex)
{
    cPline line = Make({{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}, false);
    // One vertex with z = 0 is enough for the answer 0; here it is the first.
    EXPECT_EQ(line.AllZNonZero(), 0);
    // SetZ and AddZ answer the number of vertices they changed. The z values 0, 1 and 2 all become
    // 4 and then 4 + 1.5 = 5.5.
    EXPECT_EQ(line.SetZ(4.0), 3);
    EXPECT_EQ(line.AddZ(1.5), 3);
    EXPECT_EQ(line.GetVertexZ(2), 5.5);
    EXPECT_EQ(line.AllZNonZero(), 1);
}

TEST_F(PolylineWrappers, TransformWritingOnlyXAndYKeepsZ)
{
    cPline line = Make({{0, 0, 3}, {1, 0, 4}}, false);
    OffsetCallback::dx = 10.0;
    OffsetCallback::dy = 20.0;
    EXPECT_EQ(line.TransformPoints(OffsetCallback::Move), -1);
    EXPECT_EQ(line.GetVertexX(1), 11.0);
    EXPECT_EQ(line.GetVertexY(1), 20.0);
    // The callback leaves its z output alone, so z survives only if that output already holds the
    // vertex's old z when the callback is called.
    EXPECT_EQ(line.GetVertexZ(0), 3.0);
    EXPECT_EQ(line.GetVertexZ(1), 4.0);
}

TEST_F(PolylineWrappers, TransformOfAClosedRingMovesEachVertexOnce)
{
    cPline ring = Make({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, true);
    OffsetCallback::dx = 1.0;
    OffsetCallback::dy = 0.0;
    ring.TransformPoints(OffsetCallback::Move);
    // The walk of this ring has four stops for three vertices. Treating the last stop as a vertex
    // would move vertex 0 a second time, to x = 2.
    EXPECT_EQ(ring.GetVertexX(0), 1.0) << "the repeated first vertex is not written back";
    EXPECT_EQ(ring.GetVertexX(2), 2.0);
}

TEST_F(PolylineWrappers, CountedTransformReportsDeclinedPoints)
{
    cPline line = Make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    // The start value -1 makes sure that the 0 expected after the first call was really written.
    int32_t declined = -1;
    TransformPointsCounted(line, IdentityCallback, declined);
    EXPECT_EQ(declined, 0);
    TransformPointsCounted(line, DeclineCallback, declined);
    EXPECT_EQ(declined, 3);
}

// The split at break flags: the flagged vertex ends its piece. (Cutting the
// vertex off, as pieces 0-2, 4-6 and 8-9 would, loses the last vertex of
// every path but the last.)
TEST_F(PolylineWrappers, SplitAtFlagsKeepsTheFlaggedVertexInItsPiece)
{
    cPline pline;
    // The source is closed, and the loop at the end of the test expects the same of each piece.
    pline.Add(model, 0, 1, 0);
    for (int i = 0; i < 10; ++i)
        pline.AddVertex(0, i, i % 2, 0);
    for (const int flagged : {3, 7}) {
        pline.SelectVertex(flagged);
        lcPropPutBool(pline.GetVertexHandle(), LC_PROP_VER_BREAK, 1);
    }
    ASSERT_TRUE(pline.IsVertexFlagged(3));
    ASSERT_EQ(pline.GetPathCount(), 3);
    // The handle is kept because Explode moves the wrapper to the last piece, after which the
    // source can no longer be reached through pline.
    const LcHandle source = pline.Handle();
    // The colour is set before the split so that the loop at the end can show that the pieces take
    // over the source's properties.
    lcPropPutStr(source, LC_PROP_ENT_COLOR, QStringLiteral("255,0,0"));

    pline.Explode();

    const std::vector<std::vector<double>> expected = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9}};
    EXPECT_EQ(PiecesX(), expected);
    EXPECT_TRUE(lcPropGetBool(source, LC_PROP_ENT_FLAG_3027)) << "the split polyline is erased";
    EXPECT_NE(pline.Handle(), source);
    EXPECT_EQ(pline.GetVertexX(0), 8.0) << "the wrapper ends on the last piece";
    for (LcHandle e = lcBlockGetFirstEnt(model); e != 0; e = lcBlockGetNextEnt(model, e)) {
        EXPECT_TRUE(cPline(e).IsClosed());
        EXPECT_EQ(lcPropGetQString(e, LC_PROP_ENT_COLOR), QStringLiteral("255,0,0"));
    }
}

TEST_F(PolylineWrappers, SplitIntoSegmentsNeedsEqualWidths)
{
    cPline mixed = Make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    mixed.SelectVertex(1);
    // Only vertex 1 gets the value 2.0; the other two keep what they had. A polyline with
    // differing values is not cut at all, not even at the segments whose values agree.
    lcPropPutFloat(mixed.GetVertexHandle(), LC_PROP_VER_REAL_5011, 2.0);
    mixed.SplitIntoSegments(0, 0);
    EXPECT_EQ(CountIn(model), 1) << "two different 5011 values leave it untouched";

    // The first polyline is erased so that the list of pieces below holds only what comes from the
    // second.
    lcEntErase(mixed.Handle(), 1);
    cPline five = Make({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, false);
    const LcHandle source = five.Handle();
    // On a polyline this call cuts it into segments, whatever its name suggests. Five vertices
    // give four pieces of two, and each inner vertex is both the end of one piece and the start of
    // the next.
    five.CopyFrom(0, 0);
    EXPECT_TRUE(lcPropGetBool(source, LC_PROP_ENT_FLAG_3027)) << "erased with the flag 0";
    const std::vector<std::vector<double>> expected = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    EXPECT_EQ(PiecesX(), expected);
}

TEST_F(PolylineWrappers, CompareFindsIdenticalAndReversedCopies)
{
    cPline a = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    cPline same = Make({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    // The values 9 show that Compare writes the measured translation, here zero, when its fourth
    // argument is 0.
    double dx = 9, dy = 9;
    EXPECT_EQ(a.Compare(same.Handle(), dx, dy, 0, 1e-6), 1.0);
    EXPECT_EQ(dx, 0.0);
    EXPECT_EQ(dy, 0.0);

    cPline reversed = Make({{1, 1, 0}, {1, 0, 0}, {0, 0, 0}}, false);
    EXPECT_EQ(a.Compare(reversed.Handle(), dx, dy, 0, 1e-6), 1.0);
    // Compare has a side effect: to match a copy drawn the other way round it reverses the
    // polyline it was given and leaves it so. The first vertex of that copy was (1, 1) and is now
    // (0, 0).
    EXPECT_EQ(reversed.GetVertexX(0), 0.0) << "the other polyline stays reversed";

    cPline moved = Make({{5, 0, 0}, {6, 0, 0}, {6, 1, 0}}, false);
    dx = 5.0;
    dy = 0.0;
    // With the fourth argument 1 the translation set above is an input that has to fit: a moved by
    // (5, 0) gives the other polyline exactly.
    EXPECT_EQ(a.Compare(moved.Handle(), dx, dy, 1, 1e-6), 1.0) << "the translation given";
    cPline longer = Make({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}, false);
    // Equal vertex counts with different positions give -3.0, while a different number of vertices
    // gives -2.0 below. SameGeometry reduces such differences to 0.
    EXPECT_EQ(a.Compare(longer.Handle(), dx, dy, 0, 1e-6), -3.0);
    cPline shorter = Make({{0, 0, 0}, {1, 0, 0}}, false);
    EXPECT_EQ(a.Compare(shorter.Handle(), dx, dy, 0, 1e-6), -2.0);
    EXPECT_EQ(a.SameGeometry(same.Handle(), 1e-6), 1);
    EXPECT_EQ(a.SameGeometry(shorter.Handle(), 1e-6), 0);
}

TEST_F(PolylineWrappers, ClosedPolylineIsOfTheClosedClassThoughItsCodeIsLinear)
{
    cPline ring = Make({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, true);
    // The wrapper looks at the polyline itself and sees that it is closed, whereas the type code
    // is the same for open and closed ones. The class has to be taken from the wrapper when
    // closure matters.
    EXPECT_EQ(ring.GetGeomClass(), kGeomClosed);
    EXPECT_EQ(GeomClassOfType(ring.GetType()), kGeomLinear);
    double x = 4, y = 5, z = 6;
    // The answer 0 means that a polyline has no insertion point. z is set to 0 all the same, so a
    // caller cannot count on its three values surviving the call.
    EXPECT_EQ(ring.GetInsertPoint(x, y, z), 0);
    EXPECT_EQ(x, 4.0) << "x and y unchanged";
    EXPECT_EQ(z, 0.0);
}

TEST_F(PolylineWrappers, PointWalksOneVertexAndRefusesToAnswerItsWrite)
{
    cPoint point;
    ASSERT_NE(point.Add(model, 1.0, 2.0, 3.0), 0u);
    EXPECT_EQ(point.GetZ(), 3.0);
    double x = 0, y = 0, z = 0;
    int32_t flag = 0;
    EXPECT_EQ(point.GetVertex(1, x, y, z, flag), -1);
    EXPECT_EQ(point.GetVertex(0, x, y, z, flag), 1);
    EXPECT_EQ(z, 3.0);
    // For a point, -1 from SetVertex does not mean that the write was refused, as it does for a
    // polyline. The new position is in place afterwards.
    EXPECT_EQ(point.SetVertex(0, 0, 7.0, 8.0, 9.0), -1);
    EXPECT_EQ(point.GetX(), 7.0) << "written all the same";
    // AddZ answers the one vertex it changed and starts from the z just written, so 9 + 1 gives
    // 10.
    EXPECT_EQ(point.AddZ(1.0), 1);
    EXPECT_EQ(point.GetZ(), 10.0);
    double ix = 0, iy = 0, iz = 0;
    // A point does have an insertion point and answers its own type code, where the polyline above
    // answers 0.
    EXPECT_EQ(point.GetInsertPoint(ix, iy, iz), LC_ENT_POINT);
    EXPECT_EQ(ix, 7.0);
    EXPECT_EQ(iz, 10.0);
}

} // namespace
