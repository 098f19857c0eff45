// PaintListTest.cpp: the overlay paint list: its items and defaults, and what
// it paints in window pixels (through the real engine window's transform) on
// an offscreen image: paths and the pen position, circles, texts, entities.
#include "tests/drawing/document/DocumentFixture.h"

#include <QPainter>

using namespace doctest;

namespace {

// The red part sits in the low byte, so 0x0000FF is 255 and is expected on the image as
// QColor(255, 0, 0), not as blue.
constexpr int32_t kRed = 0x0000FF;  // packed 0x00BBGGRR
constexpr int32_t kGreen = 0x00FF00;
const QColor kWhite(255, 255, 255);

// Each test fills the list, paints it on the image and reads single pixels back. Only list items
// reach the image; the drawing's own polyline serves the transform alone.
class PaintListTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // A drawing whose extents set the window's transform.
        Polyline({{0, 0}, {100, 60}});
        // Has to follow the polyline, whose extents it fits. Every position from Pixel() depends
        // on this view.
        document->ZoomExtents();
        // Same size as the parent widget, so that a window pixel is read at the same coordinates
        // in the image.
        image = QImage(parent->size(), QImage::Format_RGB32);
        // A QImage made from a size holds uninitialised pixels, and the tests take white to mean
        // that nothing was drawn.
        image.fill(kWhite);
    }

    QPoint Pixel(double x, double y) const
    {
        int32_t px = 0;
        int32_t py = 0;
        lcWndCoordFromDrw(Window(), x, y, &px, &py);
        return QPoint(px, py);
    }
    void Paint()
    {
        // The painter is destroyed on return, which ends the painting before a test reads the
        // pixels.
        QPainter painter(&image);
        list.Paint(Window(), &painter);
    }
    QColor At(QPoint p) const { return QColor(image.pixel(p)); }
    // Dividing a QPoint rounds to the nearest pixel: 10 and 31 give 20.5, hence 21. The 3 pixel
    // wide lines leave room for that.
    QColor Middle(QPoint a, QPoint b) const { return At((a + b) / 2); }

    cLPaint list;
    QImage image;
};

TEST_F(PaintListTest, ItemsKeepWhatTheyWereGivenAndMissingItemsAnswerRedAndThree)
{
    gPoint* entity = list.AddEntity(77, kGreen, 5);
    gPoint* point = list.AddPoint(1, 2.5, 3.5, 4.5, kRed, 2);
    // The first item is read after a second one was added, so the list has to keep earlier item
    // pointers valid while it grows.
    EXPECT_EQ(entity->Entity, 77u);
    EXPECT_EQ(entity->X, 0.0);
    EXPECT_EQ(entity->LineTo, 0);
    EXPECT_EQ(point->Entity, 0u);
    EXPECT_EQ(point->LineTo, 1);
    EXPECT_EQ(point->Z, 4.5);
    EXPECT_EQ(point->MarkerKind, 0);
    EXPECT_EQ(list.GetColor(0), kGreen);
    EXPECT_EQ(list.GetWidth(1), 2);
    // With two items the valid indexes are 0 and 1, so this tries one below, one just past the end
    // and one far out.
    for (int i : {-1, 2, 100}) {
        EXPECT_EQ(list.GetColor(i), 255) << i;
        EXPECT_EQ(list.GetWidth(i), 3) << i;
    }
}

TEST_F(PaintListTest, EmptyListPaintsNothingAndLeavesThePainterAsItWas)
{
    QPainter painter(&image);
    painter.setPen(QPen(QColor(1, 2, 3), 7));
    list.Paint(Window(), &painter);
    EXPECT_EQ(painter.pen().color(), QColor(1, 2, 3));
    EXPECT_EQ(painter.pen().width(), 7);
    painter.end();
    EXPECT_EQ(image.pixel(10, 10), kWhite.rgb());
    // A null painter has to be accepted; the check is that the call returns.
    list.Paint(Window(), nullptr);
}

TEST_F(PaintListTest, PathDrawsFromPointToPointAndMovesWithoutDrawing)
{
    list.AddPoint(0, 10, 10, 0, kRed, 3);
    list.AddPoint(1, 90, 10, 0, kRed, 3);
    list.AddPoint(0, 10, 50, 0, kRed, 3);
    list.AddPoint(1, 90, 50, 0, kRed, 3);
    Paint();
    EXPECT_EQ(Middle(Pixel(10, 10), Pixel(90, 10)), QColor(255, 0, 0));
    EXPECT_EQ(Middle(Pixel(10, 50), Pixel(90, 50)), QColor(255, 0, 0));
    // The move from (90, 10) to (10, 50) draws nothing.
    EXPECT_EQ(Middle(Pixel(90, 10), Pixel(10, 50)), kWhite);
}

// The pen starts at the window's origin, as on a fresh device context.
TEST_F(PaintListTest, FirstPathPointThatDrawsStartsFromTheWindowOrigin)
{
    list.AddPoint(1, 50, 30, 0, kRed, 3);
    Paint();
    // The origin is pixel (0, 0) of the window, not the drawing point (0, 0).
    EXPECT_EQ(Middle(QPoint(0, 0), Pixel(50, 30)), QColor(255, 0, 0));
}

TEST_F(PaintListTest, CircleAndTextItemsKeepThePenPositionOfTheLastPathPoint)
{
    list.AddPoint(0, 10, 10, 0, kRed, 3);
    gPoint* circle = list.AddPoint(0, 90, 50, 0, kGreen, 2);
    circle->MarkerKind = 1;
    circle->MarkerSize = 8;
    gPoint* text = list.AddPoint(0, 50, 50, 0, kGreen, 12);
    text->MarkerKind = 3;
    text->Label = QStringLiteral("W|x|y");
    list.AddPoint(1, 90, 10, 0, kRed, 3);
    Paint();
    EXPECT_EQ(Middle(Pixel(10, 10), Pixel(90, 10)), QColor(255, 0, 0));
    // The midpoint lies at (90, 30) in the drawing. Had the circle moved the pen to (90, 50), the
    // last segment would run through it.
    EXPECT_EQ(Middle(Pixel(90, 50), Pixel(90, 10)), kWhite) << "no line from the circle";
}

TEST_F(PaintListTest, HollowAndFilledCirclesOfTheirRadius)
{
    gPoint* hollow = list.AddPoint(0, 20, 30, 0, kGreen, 2);
    hollow->MarkerKind = 1;
    hollow->MarkerSize = 10;
    gPoint* filled = list.AddPoint(0, 80, 30, 0, kGreen, 1);
    filled->MarkerKind = 2;
    filled->MarkerSize = 10;
    gPoint* unknown = list.AddPoint(0, 50, 30, 0, kGreen, 5);
    unknown->MarkerKind = 9;
    Paint();
    const QPoint h = Pixel(20, 30);
    const QPoint f = Pixel(80, 30);
    EXPECT_EQ(At(h), kWhite);
    EXPECT_EQ(At(h + QPoint(10, 0)), QColor(0, 255, 0));
    EXPECT_EQ(At(f), QColor(0, 255, 0));
    // The offset (5, 5) is about 7.1 pixels from the centre, inside the radius of 10; the next
    // check, at 14 pixels, is outside it.
    EXPECT_EQ(At(f + QPoint(5, 5)), QColor(0, 255, 0));
    EXPECT_EQ(At(f + QPoint(14, 0)), kWhite);
    EXPECT_EQ(At(Pixel(50, 30)), kWhite) << "an unknown marker draws nothing";
}

TEST_F(PaintListTest, TextMarkerWritesItsKeyBelowAndRightOfThePoint)
{
    gPoint* text = list.AddPoint(0, 50, 30, 0, kRed, 20);
    text->MarkerKind = 3;
    text->Label = QStringLiteral(" MMMM |rest");
    Paint();
    const QPoint at = Pixel(50, 30);
    int red = 0;
    int redElsewhere = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            // Tolerant bounds also count the blended edges of the glyphs; white fails on its green
            // part of 255.
            if (c.red() > 200 && c.green() < 100) {
                (x >= at.x() && y >= at.y() && y < at.y() + 30 ? red : redElsewhere)++;
            }
        }
    EXPECT_GT(red, 20);
    EXPECT_EQ(redElsewhere, 0);
}

TEST_F(PaintListTest, EntityItemIsDrawnByItsWrapperInItsColourAndWidth)
{
    const LcHandle pl = Polyline({{10, 20}, {90, 20}});
    list.AddEntity(pl, kGreen, 3);
    list.AddEntity(0, kRed, 3); // no entity: a path point at the origin, moving only
    Paint();
    EXPECT_EQ(Middle(Pixel(10, 20), Pixel(90, 20)), QColor(0, 255, 0));
}

} // namespace
