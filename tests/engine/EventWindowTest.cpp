// EventWindowTest.cpp: the events a window raises: mouse buttons and the
// context menu, interactive selection (23) against API selection changes,
// and the paint event's painter.
#include "WindowTestFixture.h"

#include <QMenu>
#include <QPainter>

using namespace windowtest;

namespace {

class WindowEvents : public WindowFixture {};

// The callback returns nothing, so its answer goes back through lcEventReturnCode. Tests choose it
// in mouseDownAnswer: 1 keeps the engine menu closed, 0 lets it open on a right click. Being a
// plain function, it shares its records with the tests through R().
void OnMouseDown(LcHandle, int32_t button, int32_t flags, int32_t, int32_t, double, double)
{
    ++R().mouseDowns;
    R().lastButton = button;
    R().lastFlags = flags;
    lcEventReturnCode(R().mouseDownAnswer);
}

// The words are counted and stored before the clearing command runs, so the test sees the
// selection as it was raised. If command 129 raised this event again, the handler would enter
// itself and the count would pass 1.
void OnSelection(LcHandle d, int32_t w1, int32_t w2, int32_t w3, int32_t w4, int32_t w5)
{
    ++R().selectionEvents;
    const int32_t words[6] = {int32_t(d), w1, w2, w3, w4, w5};
    std::copy(words, words + 6, R().selection);
    // The main window copies the selection and clears it from its handler.
    if (R().clearInsideSelection)
        lcWndExeCommand(LcHandle(w4), 129, 0);
}

void CloseMenus()
{
    // The active popup is asked for again after each close, so nested menus are closed as well.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QApplication::processEvents();
}

} // namespace

TEST_F(WindowEvents, PlainRightClickReachesMouseDownAsButtonTwoFlagsTwo)
{
    lcOnEventMouseDown(OnMouseDown);
    R().mouseDownAnswer = 1;
    QTest::mouseClick(canvas(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(R().mouseDowns, 1);
    EXPECT_EQ(R().lastButton, 2);
    EXPECT_EQ(R().lastFlags, 2);
    // The callback answered 1: no engine menu.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    CloseMenus();
}

TEST_F(WindowEvents, RightClickNotHandledOpensTheEngineMenu)
{
    lcOnEventMouseDown(OnMouseDown);
    R().mouseDownAnswer = 0;
    QTest::mouseClick(canvas(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    // The menu is looked up by object name among the children of the parent; it is then closed so
    // that it does not stay open into later tests.
    EXPECT_NE(parent->findChild<QMenu*>(QStringLiteral("velcadContextMenu")), nullptr);
    CloseMenus();
}

TEST_F(WindowEvents, LeftClickAndShiftClickAreButtonOneWithTheirFlags)
{
    lcOnEventMouseDown(OnMouseDown);
    R().mouseDownAnswer = 1;
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 20));
    EXPECT_EQ(R().lastButton, 1);
    // The flags combine bits: 1 for the left button and 4 for Shift, 5 together.
    EXPECT_EQ(R().lastFlags, 1 | 4);
}

TEST_F(WindowEvents, ClickOnEntityRaisesSelectionOnceEvenWhenTheHandlerClearsIt)
{
    const LcHandle pl = addRedPolyline({{0, 0}, {100, 0}, {100, 60}});
    lcWndExeCommand(window, 403, 0);
    lcOnEventSelection(OnSelection);
    R().clearInsideSelection = true;
    // (50, 0) is the middle of the first segment, well away from its end points.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, PixelOf(window, 50, 0));
    EXPECT_EQ(R().selectionEvents, 1);
    EXPECT_EQ(R().selection[0], int32_t(drawing));
    EXPECT_EQ(R().selection[1], int32_t(modelSpace()));
    EXPECT_GE(R().selection[2], 1);
    EXPECT_EQ(R().selection[3], int32_t(pl));
    EXPECT_EQ(R().selection[4], int32_t(window));
    // The handler's 129 emptied the selection; the engine reads it again.
    EXPECT_EQ(lcBlockGetFirstSel(modelSpace()), 0u);
    EXPECT_FALSE(lcPropGetBool(pl, 3029));
}

TEST_F(WindowEvents, ProgramSelectionChangesRaiseNothing)
{
    const LcHandle pl = addRedPolyline({{0, 0}, {100, 0}});
    lcOnEventSelection(OnSelection);
    // Four ways to change the selection follow: by call, by property, by command 129 and by
    // clearing with entity 0. The checks between them show that changes take effect, so the zero
    // count at the end is not due to idle calls.
    lcBlockSelectEnt(modelSpace(), pl, 1);
    EXPECT_EQ(lcBlockGetFirstSel(modelSpace()), pl);
    lcPropPutBool(pl, 3029, 0);
    lcPropPutBool(pl, 3029, 1);
    lcWndExeCommand(window, 129, 0);
    EXPECT_EQ(lcBlockGetFirstSel(modelSpace()), 0u);
    lcBlockSelectEnt(modelSpace(), 0, 0);
    EXPECT_EQ(R().selectionEvents, 0);
}

TEST_F(WindowEvents, EscapeClearsTheSelectionWithCountZero)
{
    const LcHandle pl = addRedPolyline({{0, 0}, {100, 0}});
    lcWndExeCommand(window, 403, 0);
    lcBlockSelectEnt(modelSpace(), pl, 1);
    lcOnEventSelection(OnSelection);
    QTest::keyClick(canvas(), Qt::Key_Escape);
    EXPECT_EQ(R().selectionEvents, 1);
    // An emptied selection is still reported, with count 0 and entity 0, so a handler must accept
    // both.
    EXPECT_EQ(R().selection[2], 0);
    EXPECT_EQ(R().selection[3], 0);
    EXPECT_EQ(lcBlockGetFirstSel(modelSpace()), 0u);
}

TEST_F(WindowEvents, DragRightToLeftSelectsByCrossingLeftToRightInsideOnly)
{
    const LcHandle inside = addRedPolyline({{10, 10}, {20, 20}});
    const LcHandle crossing = addRedPolyline({{15, 15}, {90, 15}});
    lcWndExeCommand(window, 403, 0);
    lcOnEventSelection(OnSelection);
    // The box spans x 5 to 30 and y 5 to 25. The first polyline, from (10, 10) to (20, 20), fits
    // inside; the second runs on to x 90 and leaves it on the right. Dragging a to b takes the
    // first alone, b to a takes both.
    const QPoint a = PixelOf(window, 5, 25), b = PixelOf(window, 30, 5);
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(canvas(), b);
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, b);
    EXPECT_TRUE(lcPropGetBool(inside, 3029));
    EXPECT_FALSE(lcPropGetBool(crossing, 3029));
    EXPECT_EQ(R().selectionEvents, 1);
    // Without this the first polyline would still be selected when the second drag starts.
    lcBlockUnselect(modelSpace());
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, b);
    QTest::mouseMove(canvas(), a);
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, a);
    EXPECT_TRUE(lcPropGetBool(inside, 3029));
    EXPECT_TRUE(lcPropGetBool(crossing, 3029));
    EXPECT_EQ(R().selection[2], 2);
}

TEST_F(WindowEvents, PaintEventPainterDrawsOverTheDrawing)
{
    // The lambda captures nothing, so it can serve as a plain callback; its count goes through
    // R(). The device context it receives is a QPainter.
    lcOnEventPaint([](LcHandle, LcHandle, int32_t, LcDeviceContext dc, int32_t, int32_t, int32_t r, int32_t b) {
        ++R().paintEvents;
        auto* p = static_cast<QPainter*>(dc);
        p->setPen(QPen(QColor(255, 0, 0), 5));
        p->setBrush(Qt::NoBrush);
        p->drawEllipse(QPoint(r / 2, b / 2), 30, 30);
    });
    const QImage image = grab();
    EXPECT_GE(R().paintEvents, 1);
    const QPoint c(image.width() / 2, image.height() / 2);
    // Radius 30 with a pen 5 wide paints a ring from about 27.5 to 32.5 pixels. Points 30 to the
    // right and 30 above the centre are therefore red, and the unfilled centre is not.
    EXPECT_TRUE(IsRed(image.pixel(c + QPoint(30, 0))));
    EXPECT_TRUE(IsRed(image.pixel(c - QPoint(0, 30))));
    EXPECT_FALSE(IsRed(image.pixel(c)));
}

TEST_F(WindowEvents, NoCallbackWhileEventsAreOff)
{
    lcOnEventMouseDown(OnMouseDown);
    lcEventsEnable(0);
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    // Switched on again before the check, so that later tests get their callbacks whatever the
    // result here.
    lcEventsEnable(1);
    EXPECT_EQ(R().mouseDowns, 0);
}
