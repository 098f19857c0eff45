// WindowViewTest.cpp: zoom commands, the drawing-to-pixel mapping, rendering
// of colours and layers, rectangle searches and unloading the engine.
#include "WindowTestFixture.h"
#include "tests/ImagePixels.h"

#include <QProcess>
#include <cmath>

using namespace windowtest;

namespace {

class WindowView : public WindowFixture {};

int CountPixels(const QImage& image, bool (*test)(QRgb))
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

} // namespace

TEST_F(WindowView, ZoomExtentsFitsTheDrawingInsideTheWindow)
{
    addRedPolyline({{1000, 2000}, {1600, 2000}, {1600, 2300}});
    lcWndExeCommand(window, 403, 0);
    const QSize size = canvas()->size();
    for (const auto& corner : {std::pair{1000.0, 2000.0}, std::pair{1600.0, 2300.0}}) {
        const QPoint p = PixelOf(window, corner.first, corner.second);
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(p)) << p.x() << "," << p.y();
    }
    // Analytic check: the width limits the scale (600 units over 400 pixels with margins).
    const double upp = lcPropGetFloat(window, 324);
    EXPECT_NEAR(upp, std::max(600.0 / (size.width() * 0.9), 300.0 / (size.height() * 0.9)), 1e-9);
    EXPECT_NEAR(lcPropGetFloat(window, 325), 4 * upp, 1e-12);
    // The centre of the extents is at the centre of the canvas.
    const QPoint c = PixelOf(window, 1300, 2150);
    EXPECT_LE(std::abs(c.x() - size.width() / 2), 1);
    EXPECT_LE(std::abs(c.y() - size.height() / 2), 1);
}

TEST_F(WindowView, ZoomStepsHalveAndDoubleTheScaleAndPreviousRestores)
{
    addRedPolyline({{0, 0}, {100, 50}});
    lcWndExeCommand(window, 403, 0);
    const double upp = lcPropGetFloat(window, 324);
    const QPoint before = PixelOf(window, 10, 10);
    lcWndExeCommand(window, 401, 0);
    EXPECT_NEAR(lcPropGetFloat(window, 324), upp / 2, upp * 1e-12);
    lcWndExeCommand(window, 402, 0);
    lcWndExeCommand(window, 402, 0);
    EXPECT_NEAR(lcPropGetFloat(window, 324), upp * 2, upp * 1e-12);
    // Back through the history: the first 402, the 401, the extents.
    lcWndExeCommand(window, 405, 0);
    EXPECT_NEAR(lcPropGetFloat(window, 324), upp, upp * 1e-12);
    lcWndExeCommand(window, 405, 0);
    EXPECT_NEAR(lcPropGetFloat(window, 324), upp / 2, upp * 1e-12);
    lcWndExeCommand(window, 405, 0);
    EXPECT_NEAR(lcPropGetFloat(window, 324), upp, upp * 1e-12);
    EXPECT_EQ(PixelOf(window, 10, 10), before);
    // 406 with nothing selected leaves the view as it is.
    lcWndExeCommand(window, 406, 0);
    EXPECT_NEAR(lcPropGetFloat(window, 324), upp, upp * 1e-12);
}

TEST_F(WindowView, ZoomRaisesTheZoomEvent)
{
    lcOnEventZoom([](LcHandle, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                     int32_t, int32_t) { ++R().zoomEvents; });
    lcWndExeCommand(window, 401, 0);
    lcWndExeCommand(window, 403, 0);
    EXPECT_EQ(R().zoomEvents, 2);
}

TEST_F(WindowView, RedPolylinePaintsItsMappedVertices)
{
    const LcHandle pl = addRedPolyline({{0, 0}, {100, 0}, {100, 60}, {0, 60}}, true);
    lcWndExeCommand(window, 403, 0);
    QImage image = grab();
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);   // background i414
    for (const auto& v : {std::pair{0.0, 0.0}, std::pair{100.0, 0.0}, std::pair{100.0, 60.0}, std::pair{0.0, 60.0}})
        EXPECT_TRUE(AnyNear(image, PixelOf(window, v.first, v.second), 1, IsRed)) << v.first << "," << v.second;

    // A hidden layer paints nothing.
    const LcHandle layer = lcPropGetHandle(pl, 3013);
    lcPropPutBool(layer, 1135, 0);
    image = grab();
    EXPECT_EQ(CountPixels(image, IsRed), 0);
    lcPropPutBool(layer, 1135, 1);

    // The display override 3010 (reference greying) wins over the colour.
    lcPropPutInt(pl, 3010, 0x808080);
    image = grab();
    EXPECT_EQ(CountPixels(image, IsRed), 0);
    EXPECT_TRUE(AnyNear(image, PixelOf(window, 100, 0), 1,
                        [](QRgb c) { return qRed(c) == 128 && qGreen(c) == 128 && qBlue(c) == 128; }));
}

TEST_F(WindowView, ByLayerColourAndColourSevenFollowTheDrawing)
{
    const LcHandle layer = lcDrwAddLayer(drawing, u"ROUGE", u"1", 0, 0);
    lcPropPutHandle(drawing, 511, layer);
    const LcHandle pl = lcBlockAddPolyline(modelSpace(), 0, 0, 0);
    lcPlineAddVer(pl, 0, 0, 0);
    lcPlineAddVer(pl, 0, 50, 50);
    lcWndExeCommand(window, 403, 0);
    EXPECT_TRUE(AnyNear(grab(), PixelOf(window, 25, 25), 1, IsRed));
    // Colour 7 is drawn in the drawing's i416.
    lcPropPutStr(layer, 1125, u"7");
    lcPropPutInt(drawing, 416, 0x00FF00);
    EXPECT_TRUE(AnyNear(grab(), PixelOf(window, 25, 25), 1,
                        [](QRgb c) { return qGreen(c) > 200 && qRed(c) < 80 && qBlue(c) < 80; }));
}

TEST_F(WindowView, PointsInMode35AndSolidHatchesAreDrawn)
{
    const LcHandle pt = lcBlockAddPoint(modelSpace(), 50, 50);
    lcPropPutInt(pt, 3107, 35);
    lcPropPutFloat(pt, 3106, 10);
    lcPropPutStr(pt, 3003, u"1");
    const LcHandle h = lcBlockAddHatch(modelSpace(), u"SOLID", u"", 1, 0);
    lcHatchBoundStart(h);
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{20.0, 0.0}, std::pair{20.0, 20.0}, std::pair{0.0, 20.0}})
        lcHatchBoundPoint(h, x, y);
    lcHatchBoundEnd(h);
    lcPropPutStr(h, 3003, u"1");
    lcWndExeCommand(window, 403, 0);
    const QImage image = grab();
    // The circle of the point (radius 5 units) and the cross through its centre.
    EXPECT_TRUE(AnyNear(image, PixelOf(window, 55, 50), 1, IsRed));
    EXPECT_TRUE(AnyNear(image, PixelOf(window, 52, 52), 1, IsRed));
    // Inside the hatch.
    EXPECT_TRUE(IsRed(image.pixel(PixelOf(window, 10, 10))));
}

// A filled ring without a fill colour text takes i3011 as a palette number
// (3 green, 5 blue), never as a packed colour (3 would be near black).
TEST_F(WindowView, FillNumber3011IsAPaletteColour)
{
    const LcHandle ring = addRedPolyline({{0, 0}, {40, 0}, {40, 40}, {0, 40}}, true);
    lcPropPutBool(ring, 3312, 1);
    lcPropPutInt(ring, 3011, 3);
    lcWndExeCommand(window, 403, 0);
    EXPECT_EQ(grab().pixel(PixelOf(window, 20, 20)) & 0xFFFFFF, 0x00FF00u);
    lcPropPutInt(ring, 3011, 5);
    EXPECT_EQ(grab().pixel(PixelOf(window, 20, 20)) & 0xFFFFFF, 0x0000FFu);
    // A fill colour text still comes first.
    lcPropPutStr(ring, 3004, u"1");
    EXPECT_EQ(grab().pixel(PixelOf(window, 20, 20)) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(WindowView, RepaintWithoutChangeUsesTheCachedPicture)
{
    addRedPolyline({{0, 0}, {10, 10}});
    lcWndExeCommand(window, 403, 0);
    const QImage first = grab();
    const QImage again = grab();
    EXPECT_EQ(first, again);
    // A change of the drawing is seen at the next paint.
    addRedPolyline({{0, 10}, {10, 0}});
    EXPECT_NE(grab(), first);
}

TEST_F(WindowView, RectangleSearchTakesGeometryTopmostFirst)
{
    const LcHandle a = addRedPolyline({{0, 0}, {100, 0}});
    const LcHandle b = addRedPolyline({{50, -50}, {50, 50}});
    addRedPolyline({{0, 100}, {100, 100}});
    // Both lines cross the small box around (50, 0); the second is on top.
    ASSERT_EQ(lcViewGetEntsByRect(view(), 49, -1, 51, 1, 1, -1), 2);
    EXPECT_EQ(lcViewGetEntity(0), b);
    EXPECT_EQ(lcViewGetEntity(1), a);
    EXPECT_EQ(lcViewGetEntity(2), 0u);
    // A box inside the bounding box of a diagonal but off its line finds nothing.
    const LcHandle diag = addRedPolyline({{200, 0}, {300, 100}});
    EXPECT_EQ(lcViewGetEntsByRect(view(), 280, 0, 290, 10, 1, -1), 0);
    EXPECT_EQ(lcViewGetEntsByRect(view(), 249, 49, 251, 51, 1, -1), 1);
    EXPECT_EQ(lcViewGetEntity(0), diag);
    EXPECT_EQ(lcViewGetEntity(-1), 0u);
    EXPECT_EQ(lcViewGetEntity(0), 0u);
}

TEST_F(WindowView, DeletedDrawingLeavesABlankWindow)
{
    addRedPolyline({{0, 0}, {10, 10}});
    lcWndExeCommand(window, 403, 0);
    lcDeleteDrawing(drawing);
    drawing = lcCreateDrawing();
    EXPECT_EQ(CountPixels(grab(), IsRed), 0);
    EXPECT_EQ(lcPropGetHandle(window, 302), 0u);
    EXPECT_TRUE(lcWndExeCommand(window, 403, 0));
}

TEST(WindowUnload, UninitializeThenUnloadBeforeTheParentGoesDoesNotCrash)
{
    QProcess helper;
    helper.start(QStringLiteral(VELQUEN_UNLOAD_HELPER), {QStringLiteral(VELQUEN_ENGINE_LIBRARY)});
    ASSERT_TRUE(helper.waitForFinished(60000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << helper.readAllStandardError().toStdString();
    EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
}

// Eleven levels of blocks that each hold ten references to the next, the
// deepest the view draws: 10^11 lines through the references. The paint draws a bounded part (the first
// lines, then the remaining references as boxes) and a click on the
// reference takes it from a bounded outline; both end.
TEST_F(WindowView, ReferencesMultiplyingAtEveryLevelPaintAndTakeAClick)
{
    LcHandle inner = lcDrwAddBlock(drawing, u"N11", 0, 0);
    const LcHandle line = lcBlockAddLine(inner, 0, 0, 100, 0);
    lcPropPutStr(line, 3003, u"255,0,0");
    for (int level = 10; level >= 0; --level) {
        const QString name = QStringLiteral("N%1").arg(level);
        const LcHandle outer = lcDrwAddBlock(drawing, reinterpret_cast<LcText>(name.utf16()), 0, 0);
        for (int k = 0; k < 10; ++k)
            ASSERT_NE(lcBlockAddBlockRef(outer, inner, 0, k * 0.001, 1, 0), 0u);
        inner = outer;
    }
    const LcHandle reference = lcBlockAddBlockRef(modelSpace(), inner, 0, 0, 1, 0);
    ASSERT_NE(reference, 0u);
    lcWndExeCommand(window, 403, 0);
    EXPECT_GT(CountPixels(grab(), IsRed), 0) << "the first lines are drawn";
    lcBlockUnselect(modelSpace());
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, PixelOf(window, 50, 0));
    EXPECT_EQ(lcBlockGetFirstSel(modelSpace()), reference);
}
