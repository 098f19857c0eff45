// PixelDrawingTest.cpp: entities highlighted in window pixels (the overlay
// paint list's drawing) against an engine window of the program's engine:
// a polyline's paths, a block reference's circle and a text's outline, drawn
// on an image through the pixel coordinates the window gives.
#include "tests/drawing/RealEngine.h"

#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/Texts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t kRed = 0x0000FF; // packed 0x00BBGGRR

class PixelDrawing : public RealEngineTest {
protected:
    void SetUp() override
    {
        RealEngineTest::SetUp();
        // A skip or a fatal failure inside the base SetUp returns only from that function. Without
        // this check the code below would go on with a drawing that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        host = std::make_unique<QWidget>();
        host->resize(400, 300);
        window = lcCreateWindow(host.get(), 0, 0, 0, 400, 300);
        ASSERT_NE(window, 0u);
        lcDrwNew(drawing, QString(), window);
        // The drawing has just been made anew for the window, so the model block is fetched again
        // and the handle taken by the base fixture is replaced.
        model = lcDrwGetFirstObject(drawing, LC_OBJ_BLOCK);
        host->show();
        // Showing the widget only queues some of its events. They are handled here, before a test
        // asks the window for pixel coordinates.
        QApplication::processEvents();
        // The image has the size of the window, so a window pixel can be used as an image pixel
        // without conversion.
        image = QImage(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
    }

    void TearDown() override
    {
        // The widget that carries the engine window goes first, while the base fixture has not yet
        // torn down its part. The events this leaves behind are handled last.
        host.reset();
        RealEngineTest::TearDown();
        QApplication::processEvents();
    }

    QPoint Pixel(double x, double y) const
    {
        int32_t px = 0, py = 0;
        lcWndCoordFromDrw(window, x, y, &px, &py);
        return QPoint(px, py);
    }

    void Draw(cEnt& entity, int32_t width)
    {
        // The painter lives only for this call and ends its work on the image when it goes out of
        // scope, before a test reads pixels.
        QPainter painter(&image);
        entity.DrawInPixels(window, &painter, kRed, width);
    }

    bool Red(QPoint p) const
    {
        // A point outside the image counts as not red, so an EXPECT_FALSE there would pass without
        // proving anything. The tests therefore first assert that their reference points lie in
        // the window.
        if (!image.rect().contains(p))
            return false;
        const QRgb c = image.pixel(p);
        // The limits accept a red that is slightly mixed with the background. White does not pass,
        // since its green and blue are 255.
        return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
    }

    static QPoint Middle(QPoint a, QPoint b) { return (a + b) / 2; }

    std::unique_ptr<QWidget> host;
    LcHandle window = 0;
    QImage image;
};

TEST_F(PixelDrawing, PolylineDrawsItsPathsWithoutJoiningThem)
{
    const QPoint a = Pixel(0, 0), b = Pixel(20, 0), c = Pixel(0, 20), d = Pixel(20, 20);
    ASSERT_TRUE(image.rect().contains(a) && image.rect().contains(d)) << "the points lie in the window";
    // Very short segments would put the three tested middles within the width of one another's
    // lines, and the check for the gap could then fail on a correct drawing.
    ASSERT_GT((b - a).manhattanLength(), 8) << "the segments are long enough to test";
    cPline pline;
    pline.Add(model, 0, 0, 0);
    pline.AddVertex(0, 0, 0, 0);
    pline.AddVertex(0, 20, 0, 0);
    pline.AddVertex(0, 0, 20, 0);
    pline.AddVertex(0, 20, 20, 0);
    // The break flag on vertex 1 ends the first path at b, so the paths are a-b and c-d. A joined
    // drawing would add the diagonal from b to c, whose middle at drawing point (10, 10) lies far
    // from both.
    pline.SelectVertex(1);
    lcPropPutBool(pline.GetVertexHandle(), LC_PROP_VER_BREAK, 1);

    Draw(pline, 3);
    EXPECT_TRUE(Red(Middle(a, b))) << "the first path";
    EXPECT_TRUE(Red(Middle(c, d))) << "the second path";
    EXPECT_FALSE(Red(Middle(b, c))) << "no segment across the break";
}

TEST_F(PixelDrawing, BlockReferenceDrawsACircleOfTenPixels)
{
    const LcHandle symbol = lcDrwAddBlock(drawing, QStringLiteral("S"), 0.0, 0.0);
    cBlockRef ref;
    ref.Add(model, symbol, 10.0, 10.0, 0.0, 1.0, 0.0);
    const QPoint p = Pixel(10, 10);
    ASSERT_TRUE(image.rect().contains(p));
    Draw(ref, 1);
    // Ten pixels is the diameter, so the ring passes about 5 to the right of the centre. One pixel
    // either way is allowed for rounding, and the pixel at 12 must stay clear.
    EXPECT_TRUE(Red(p + QPoint(5, 0)) || Red(p + QPoint(4, 0)) || Red(p + QPoint(6, 0)));
    EXPECT_FALSE(Red(p)) << "the centre stays clear";
    EXPECT_FALSE(Red(p + QPoint(12, 0)));
}

TEST_F(PixelDrawing, TextOutlineStartsNearItsBoxCorner)
{
    cText text;
    text.Add(model, QStringLiteral("Parcelle"), 5.0, 5.0, 0, 2.0, 1.0, 0.0, 0.0);
    ASSERT_GT(lcPropGetFloat(window, LC_PROP_WND_PIXEL_SCALE), 0.0);
    const QPoint corner = Pixel(text.GetBoxX(), text.GetBoxY());
    ASSERT_TRUE(image.rect().contains(corner));
    Draw(text, 1);
    int near = 0;
    // Searches the 9 by 9 pixels around the corner, because glyph shapes need not touch the box
    // corner itself. Red gives a bool, so near counts the red pixels found.
    for (int dx = -4; dx <= 4; ++dx)
        for (int dy = -4; dy <= 4; ++dy)
            near += Red(corner + QPoint(dx, dy));
    EXPECT_GT(near, 0) << "the outline passes by the box's reference point";
}

TEST_F(PixelDrawing, NothingIsDrawnWithoutAPainter)
{
    cPline pline;
    pline.Add(model, 0, 0, 0);
    pline.AddVertex(0, 0, 0, 0);
    pline.AddVertex(0, 20, 0, 0);
    pline.DrawInPixels(window, nullptr, kRed, 1);
    cText text;
    text.Add(model, QStringLiteral("A"), 0.0, 0.0, 0, 1.0, 1.0, 0.0, 0.0);
    // The text is tried with window 0 as well as without a painter. The test passes if both calls
    // return.
    text.DrawInPixels(0, nullptr, kRed, 1);
    SUCCEED();
}

} // namespace
