// DrawCommandTest.cpp: the drawing commands beyond the polyline (arcs,
// polygons, ellipses, block insertion, hatches, dimensions, leaders, centre
// marks, triangulation points) driven through the command strip, the
// dimensions as they are painted and moved, and the tangent snap.
#include "WindowTestFixture.h"

#include "drawing/binding/EngineBinding.h"

#include <cmath>

using namespace windowtest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Commands are driven through the strip and judged by the entities recorded meanwhile, read by
// handle and property number: last() gives the newest, Added() the whole list in the order of
// creation.
class DrawCommands : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        RecordAddedEntities();
    }
    // Starts a command by its number, then enters the strings one by one as lines. An empty string
    // is a blank line, which takes a default or ends the input. The command may still be waiting
    // on return, so tests can go on with typeLine or a click.
    void run(int command, std::initializer_list<const char*> typed)
    {
        lcWndExeCommand(window, command, 0);
        for (const char* t : typed)
            typeLine(QString::fromUtf8(t));
    }
    LcHandle last() const { return Added().empty() ? 0 : Added().back(); }
    // The radius is given by a second point on the x axis: circle(25) types 0,0 and then 25,0, so
    // (r,0) is a point of the circle that later picks can use.
    LcHandle circle(double r)
    {
        run(208, {"0,0"});
        typeLine(QStringLiteral("%1,0").arg(r));
        return last();
    }
    // Pixels of the grab within `rect` that are not the white background.
    int inkIn(const QRect& rect)
    {
        const QImage image = grab();
        int n = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.rect().contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255))
                    ++n;
        return n;
    }
    QPointF lineEnd(LcHandle l) const { return QPointF(lcPropGetFloat(l, 3124), lcPropGetFloat(l, 3125)); }
};

} // namespace

TEST_F(DrawCommands, ArcThroughThreePointsTurnsTheWayTheyGo)
{
    // Start, passing point, end: from (10,0) over (0,10) to (-10,0) is a counter-clockwise half
    // turn about the origin, sweep +pi. The same points in reverse give the same circle with sweep
    // -pi.
    run(209, {"10,0", "0,10", "-10,0"});
    const LcHandle ccw = last();
    ASSERT_EQ(lcPropGetInt(ccw, 3026), 104);
    EXPECT_NEAR(lcPropGetFloat(ccw, 3231), 0, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(ccw, 3232), 0, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(ccw, 3234), 10, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(ccw, 3236), kPi, 1e-9);
    run(209, {"-10,0", "0,10", "10,0"});
    EXPECT_NEAR(lcPropGetFloat(last(), 3236), -kPi, 1e-9);
    // Aligned points make no arc; the command asks again.
    const size_t before = Added().size();
    run(209, {"0,0", "1,1", "2,2"});
    EXPECT_EQ(Added().size(), before);
    EXPECT_TRUE(prompt().contains(QStringLiteral("alignés"))) << prompt().toStdString();
}

TEST_F(DrawCommands, PolygonEllipseAndBlockInsertion)
{
    // Four sides, centre, then a corner: with the corner 10 from the centre the diagonal is 20 and
    // the area 20 * 20 / 2 = 200. Were (10,0) the middle of a side, the area would be 400.
    run(206, {"4", "0,0", "10,0"});
    EXPECT_EQ(lcPropGetInt(last(), 3302), 4);
    EXPECT_TRUE(lcPropGetBool(last(), 3310));
    EXPECT_NEAR(lcPropGetFloat(last(), 3309), 200, 1e-9);

    run(210, {"0,0", "10,0", "4"});
    ASSERT_EQ(lcPropGetInt(last(), 3026), 109);
    EXPECT_NEAR(lcPropGetFloat(last(), 3264), 10, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(last(), 3265), 4, 1e-9);

    const LcHandle block = lcDrwAddBlock(drawing, QStringLiteral("BORNE"), 0, 0);
    const LcHandle inner = lcBlockAddPolyline(block, 0, 0, 0);
    lcPlineAddVer(inner, 0, 0, 0);
    lcPlineAddVer(inner, 0, 1, 1);
    // The blank line accepts the offered block name, which must be the block just made. Scale 2
    // follows the point, and the angle is typed in degrees but kept in radians, so 90 reads back
    // as pi / 2.
    run(214, {"", "20,30", "2", "90"});
    const LcHandle ref = last();
    ASSERT_EQ(lcPropGetInt(ref, 3026), 105);
    EXPECT_EQ(lcPropGetHandle(ref, 3531), block);
    EXPECT_NEAR(lcPropGetFloat(ref, 3532), 20, 1e-12);
    EXPECT_NEAR(lcPropGetFloat(ref, 3533), 30, 1e-12);
    EXPECT_NEAR(lcPropGetFloat(ref, 3536), 2, 1e-12);
    EXPECT_NEAR(lcPropGetFloat(ref, 3540), kPi / 2, 1e-12);
    // An unknown name is refused and asked again.
    run(214, {"NULLE"});
    EXPECT_TRUE(prompt().startsWith(QStringLiteral("Bloc inconnu"))) << prompt().toStdString();
}

TEST_F(DrawCommands, HatchTakesTheContourAroundTheClick)
{
    const LcHandle square = addRedPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    addRedPolyline({{-20, -20}, {30, -20}, {30, 30}, {-20, 30}}, true);
    // Both squares hold (5,5). The blank first line keeps the offered pattern, checked below as
    // SOLID, and the blank last line ends the picking of points.
    run(218, {"", "5,5", ""});
    const LcHandle h = last();
    ASSERT_EQ(lcPropGetInt(h, 3026), 124);
    EXPECT_EQ(lcPropGetQString(h, 3631), QStringLiteral("SOLID"));
    // The smallest contour around the point, not the outer one.
    EXPECT_EQ(lcHatchGetLoopSize(h, 0), 4);
    EXPECT_EQ(lcHatchGetLoopSize(h, 1), 0);
    double x = 0, y = 0;
    // Corner 2 counted from 0 is (10,10) on the inner square; on the outer one it would be
    // (30,30).
    ASSERT_TRUE(lcHatchGetPoint(h, 2, &x, &y));
    EXPECT_DOUBLE_EQ(x, 10);
    EXPECT_DOUBLE_EQ(y, 10);
    EXPECT_NE(square, h);
}

struct DimensionCase {
    const char* name;
    int command;
    std::vector<const char*> typed;
    int type;
};

TEST_F(DrawCommands, EveryDimensionKindIsMadeAndPainted)
{
    const DimensionCase cases[] = {
        {"rotated", 231, {"10,10", "60,20", "30,40"}, 131},
        {"aligned", 232, {"10,10", "60,20", "30,40"}, 132},
        {"ordinate", 233, {"30,30", "30,60"}, 133},
        {"radius", 234, {"25,0", "40,40"}, 134},
        {"diameter", 235, {"25,0", "40,40"}, 135},
        {"angular", 236, {"10,10", "60,10", "10,60", "40,40"}, 136},
        {"leader", 237, {"10,10", "40,40", ""}, 137},
    };
    for (const DimensionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each kind starts from an empty model space, and radius and diameter first get the circle
        // that their pick at (25,0) lands on. The reference image comes after both and after
        // command 403, so the pixels that differ later come from the dimension.
        lcBlockClear(modelSpace(), 0);
        if (c.command == 234 || c.command == 235)
            circle(25);
        lcWndExeCommand(window, 403, 0);
        const QImage before = grab();
        run(c.command, {});
        for (const char* t : c.typed)
            typeLine(QString::fromUtf8(t));
        const LcHandle dim = last();
        ASSERT_EQ(lcPropGetInt(dim, 3026), c.type);
        QApplication::processEvents();
        const QImage after = grab();
        int changed = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                changed += after.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
        EXPECT_GT(changed, 20);
    }
}

TEST_F(DrawCommands, RotatedDimensionIsHorizontalAndFollowsAMove)
{
    // Two measured points, then the place of the dimension line. Above the points, at (20,30), it
    // measures along x with angle 0; to their right, at (30,20) in the second case, it measures
    // along y with angle pi / 2.
    run(231, {"0,0", "40,10", "20,30"});
    const LcHandle dim = last();
    EXPECT_NEAR(lcPropGetFloat(dim, 4121), 0, 1e-12);
    lcWndExeCommand(window, 403, 0);
    // The dimension line runs at y = 30 from x = 0 to 40.
    const QPoint a = PixelOf(window, 5, 30), b = PixelOf(window, 35, 30);
    // Three pixel rows tolerate rounding of the line's position, and half the width is enough, so
    // a gap in the line does not fail the check.
    EXPECT_GT(inkIn(QRect(a - QPoint(0, 1), b + QPoint(0, 1))), (b.x() - a.x()) / 2);
    run(231, {"0,0", "10,40", "30,20"});
    EXPECT_NEAR(lcPropGetFloat(last(), 4121), kPi / 2, 1e-12);
    // A move carries its points and a rotation its angle.
    lcBlockSelectEnt(modelSpace(), dim, 1);
    run(308, {"0,0", "1,2"});
    EXPECT_NEAR(lcPropGetFloat(dim, 4122), 1, 1e-12);
    EXPECT_NEAR(lcPropGetFloat(dim, 4127), 32, 1e-12);
    // Selected again, as the test does not count on the selection outliving the move. Turning
    // (1,2) by 90 degrees about the origin gives (-2,1), hence the -2 for x.
    lcBlockSelectEnt(modelSpace(), dim, 1);
    run(309, {"0,0", "90"});
    EXPECT_NEAR(lcPropGetFloat(dim, 4121), kPi / 2, 1e-12);
    EXPECT_NEAR(lcPropGetFloat(dim, 4122), -2, 1e-9);
}

TEST_F(DrawCommands, LeaderWithTextAndCentreMark)
{
    run(237, {"0,0", "10,10", "Borne 12"});
    ASSERT_GE(Added().size(), 2u);
    EXPECT_EQ(lcPropGetInt(Added()[0], 3026), 137);
    EXPECT_EQ(lcPropGetInt(Added()[1], 3026), 110);
    EXPECT_EQ(lcPropGetQString(Added()[1], 3402), QStringLiteral("Borne 12"));
    const LcHandle c = circle(8);
    const size_t before = Added().size();
    // The pick is on the circle of radius 8 and the blank line takes the offered size. Two lines
    // come out: the first starts at x = -2, the second ends at y = 2.
    run(238, {"8,0", ""});
    ASSERT_EQ(Added().size(), before + 2);
    EXPECT_NEAR(lcPropGetFloat(Added()[before], 3121), -2, 1e-12);
    EXPECT_NEAR(lcPropGetFloat(Added()[before + 1], 3125), 2, 1e-12);
    EXPECT_NE(c, 0u);
}

TEST_F(DrawCommands, TriangulationPointsTakeTheTypedAltitude)
{
    // The altitude typed between the points applies from the next one on: the first keeps 0, the
    // second gets 5.5.
    run(332, {"1,1", "5.5", "2,3"});
    LcHandle tin = 0;
    for (LcHandle e : Added())
        if (lcPropGetInt(e, 3026) == 142)
            tin = e;
    ASSERT_NE(tin, 0u);
    EXPECT_EQ(lcPropGetInt(tin, 3841), 2);
    const LcHandle p1 = lcTinPointGetFirst(tin);
    const LcHandle p2 = lcTinPointGetNext(tin, p1);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(p1, 5054), 0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(p2, 5052), 2);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(p2, 5054), 5.5);
    typeLine(QStringLiteral("A"));
    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(lcPropGetInt(tin, 3841), 1);
    lcWndExeCommand(window, 305, 0);
    EXPECT_EQ(lcPropGetInt(tin, 3841), 2);
}

TEST_F(DrawCommands, TangentSnapTakesTheTouchingPointFromTheLastPoint)
{
    circle(20);
    lcWndExeCommand(window, 403, 0);
    const LcHandle v = view();
    lcPropPutBool(v, 1383, 1);
    lcPropPutInt(v, 1384, 128);
    // From (40, 0) the tangents touch the circle at 60 degrees either side.
    const double tx = 10, ty = 20 * std::sin(kPi / 3);
    run(202, {"40,0"});
    // The click is 0.4 units off in x and y, so a match within 1e-9 can come from the snap alone,
    // not from the click.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, PixelOf(window, tx + 0.4, ty - 0.4));
    typeLine(QString());
    EXPECT_NEAR(lineEnd(last()).x(), tx, 1e-9);
    EXPECT_NEAR(lineEnd(last()).y(), ty, 1e-9);
    // Snaps off, the one-shot tangent of command 1109 does the same and
    // leaves the mask as it is.
    lcPropPutBool(v, 1383, 0);
    lcPropPutInt(v, 1384, 0);
    lcWndExeCommand(window, 1109, 1);
    run(202, {"40,0"});
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, PixelOf(window, tx + 0.4, -ty + 0.4));
    typeLine(QString());
    EXPECT_NEAR(lineEnd(last()).y(), -ty, 1e-9);
    EXPECT_EQ(lcPropGetInt(v, 1384), 0);
    lcWndExeCommand(window, 1109, 0);
    run(202, {"40,0"});
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, PixelOf(window, tx + 0.4, ty - 0.4));
    typeLine(QString());
    EXPECT_GT(std::fabs(lineEnd(last()).x() - tx), 1e-3);
}

TEST_F(DrawCommands, FaceIsFilledInsideItsCornersTakenAround)
{
    run(245, {"0,0", "20,0", "20,20", "0,20"});
    ASSERT_EQ(lcPropGetInt(last(), 3026), 126);
    lcWndExeCommand(window, 403, 0);
    QApplication::processEvents();
    // Points near each side's middle: a crossed outline (corners 1, 2, 4, 3)
    // would leave those of the left and right sides empty.
    const QPointF inside[] = {{2, 10}, {18, 10}, {10, 2}, {10, 18}};
    for (const QPointF& p : inside) {
        // A 3 x 3 pixel square allows for rounding; one inked pixel in it is enough.
        const QPoint c = PixelOf(window, p.x(), p.y());
        EXPECT_GT(inkIn(QRect(c.x() - 1, c.y() - 1, 3, 3)), 0) << p.x() << "," << p.y();
    }
}
