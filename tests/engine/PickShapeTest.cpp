// PickShapeTest.cpp: clicks, crossing windows and rectangle searches hit an
// entity's real shape (a circle's ring, the pieces of a block reference),
// not the box around it; texts still take a click anywhere in their box.
#include "WindowTestFixture.h"

#include <QTest>

using namespace windowtest;

namespace {

// Checks which entity a click, a dragged window or a rectangle search finds at chosen drawing
// points. The fixture places a circle, a reference to a block of two lines, and a text, far enough
// apart that each probe concerns one of them. Clicks and drags go through real mouse events on the
// canvas, with drawing points turned into pixels, while the rectangle search calls the view
// directly.
class PickShape : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        circle = lcBlockAddCircle(modelSpace(), 50, 50, 30);
        const LcHandle block = lcDrwAddBlock(drawing, u"EQUERRE", 0, 0);
        lcBlockAddLine(block, 0, 0, 40, 0);
        lcBlockAddLine(block, 0, 0, 0, 40);
        reference = lcBlockAddBlockRef(modelSpace(), block, 100, 0, 1, 0);
        text = lcBlockAddText2(modelSpace(), u"ZH 12", 160, 10, 0, 10, 1, 0, 0);
        ASSERT_NE(circle, 0u);
        ASSERT_NE(reference, 0u);
        ASSERT_NE(text, 0u);
        // Runs once the entities are in place, and before any test sends the mouse.
        lcWndExeCommand(window, 403, 0);
    }

    // What a click at drawing point (x, y) selects (0 = nothing).
    LcHandle clickAt(double x, double y)
    {
        // Emptied first, so that the first selected entity afterwards can come from this click
        // alone.
        lcBlockUnselect(modelSpace());
        QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, PixelOf(window, x, y));
        return lcBlockGetFirstSel(modelSpace());
    }

    LcHandle circle = 0, reference = 0, text = 0;
};

struct ClickCase {
    const char* name;
    double x, y;
    // An index into the handle array built in the test, since the handles exist only once SetUp
    // has run.
    int expected;   // 0 nothing, 1 circle, 2 reference, 3 text
};

TEST_F(PickShape, ClicksTakeTheShapeNotItsBox)
{
    // The ring has centre (50, 50) and radius 30: (72, 50) lies 22 from the centre, 8 short of the
    // ring, and (80, 50) is on it. The reference's lines run from (100, 0) to (140, 0) and to
    // (100, 40), so (125, 25) is inside its box but 25 away from both.
    const ClickCase cases[] = {
        {"CircleCentre", 50, 50, 0},
        {"InsideCircleNearTheRing", 72, 50, 0},
        {"OnTheRing", 80, 50, 1},
        {"OnTheRingTop", 50, 80, 1},
        {"EmptyCornerOfTheReferenceBox", 125, 25, 0},
        {"OnTheReferenceLine", 120, 0, 2},
        {"OnTheReferenceUpright", 100, 30, 2},
        {"InsideTheTextBox", 165, 14, 3},
    };
    const LcHandle expected[] = {0, circle, reference, text};
    for (const ClickCase& c : cases)
        EXPECT_EQ(clickAt(c.x, c.y), expected[c.expected]) << c.name;
}

TEST_F(PickShape, CrossingWindowInsideACircleTakesNothing)
{
    auto dragRightToLeft = [this](double x0, double y0, double x1, double y1) {
        lcBlockUnselect(modelSpace());
        // Callers give the left corner first; the press happens at the second corner and the
        // release at the first, which makes the drag run leftwards.
        const QPoint a = PixelOf(window, x1, y1), b = PixelOf(window, x0, y0);
        QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, a);
        QTest::mouseMove(canvas(), b);
        QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, b);
    };
    // The corners of this window are about 14 from the centre, well inside radius 30. The next
    // window straddles the ring at x = 80, and the last one stays 10 clear of both lines of the
    // reference.
    dragRightToLeft(40, 40, 60, 60);
    EXPECT_FALSE(lcPropGetBool(circle, 3029));
    dragRightToLeft(75, 45, 85, 55);
    EXPECT_TRUE(lcPropGetBool(circle, 3029));
    dragRightToLeft(110, 10, 135, 35);
    EXPECT_FALSE(lcPropGetBool(reference, 3029));
}

TEST_F(PickShape, RectangleSearchMeetsTheGeometry)
{
    const LcHandle v = view();
    EXPECT_EQ(lcViewGetEntsByRect(v, 45, 45, 55, 55, 1, -1), 0);
    // The count is asserted because entity 0 on the next line belongs to the result of this
    // search.
    ASSERT_EQ(lcViewGetEntsByRect(v, 78, 48, 82, 52, 1, -1), 1);
    EXPECT_EQ(lcViewGetEntity(0), circle);
    EXPECT_EQ(lcViewGetEntsByRect(v, 110, 10, 135, 35, 1, -1), 0);
    ASSERT_EQ(lcViewGetEntsByRect(v, 118, -2, 122, 2, 1, -1), 1);
    EXPECT_EQ(lcViewGetEntity(0), reference);
    ASSERT_EQ(lcViewGetEntsByRect(v, 164, 13, 166, 15, 1, -1), 1);
    EXPECT_EQ(lcViewGetEntity(0), text);
    lcViewGetEntity(-1);
}

} // namespace
