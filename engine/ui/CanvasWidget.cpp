// CanvasWidget.cpp: input and painting of an engine window's canvas.
#include "engine/ui/CanvasWidget.h"

#include "engine/model/Drawing.h"
#include "engine/ui/CommandNames.h"
#include "engine/ui/CustomCommands.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/EventRaise.h"
#include "engine/ui/Tool.h"
#include "engine/ui/UiState.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace engine::ui {

namespace {

// Turns Qt's paint, mouse, wheel and keyboard events into work on the engine window. Mouse input
// goes to the running command if there is one, else to the active tool, else to selection and the
// context menu. The program is told through raised events, and a non-zero answer can end the
// handling early. Press, move and release share the pan start, the press position and the two
// selection flags, so one gesture spans several calls. Positions are carried both as widget pixels
// and as drawing coordinates.
int ButtonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 3;
    default: return 0;
    }
}

int ModifierFlags(Qt::KeyboardModifiers m)
{
    int f = 0;
    if (m & Qt::ShiftModifier)
        f |= kFlagShift;
    if (m & Qt::ControlModifier)
        f |= kFlagCtrl;
    return f;
}

// Combines the held buttons with Shift and Ctrl: a left drag with Shift gives kFlagLeft |
// kFlagShift. Qt's buttons() no longer holds a button that has just been released, so
// mouseReleaseEvent adds that one itself.
int FlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers m)
{
    int f = ModifierFlags(m);
    if (buttons & Qt::LeftButton)
        f |= kFlagLeft;
    if (buttons & Qt::RightButton)
        f |= kFlagRight;
    if (buttons & Qt::MiddleButton)
        f |= kFlagMiddle;
    return f;
}

// Pixels are rounded to whole numbers while the drawing position keeps its full precision. The
// callers read a non-zero result as "handled by the program".
int RaiseMouse(EventKind kind, Handle w, int button, int flags, const QPointF& px, const QPointF& d)
{
    return Raise<LcEventMouseProc>(kind, w, int32_t(button), int32_t(flags), int32_t(std::lround(px.x())),
                                   int32_t(std::lround(px.y())), d.x(), d.y());
}

// The point a program's command gave last (lcCmdAddPoint): what ortho,
// polar, perpendicular and tangent snaps refer to.
const QPointF* CommandReference(const CommandHub& hub)
{
    const CommandObject* c = hub.running();
    // The pointer leads into the command's own list of points, so use it at once and don't keep
    // it. It is null when no command runs or none of its points has been given yet.
    return c && !c->points.isEmpty() ? &c->points.back() : nullptr;
}

} // namespace

CanvasWidget::CanvasWidget(EngineWindow* window, QWidget* parent) : QWidget(parent), m_window(window)
{
    setObjectName(QStringLiteral("velcadCanvas"));
    // Without tracking, Qt reports moves only while a button is held, and the cursor, the tools
    // and the MouseMove event need them all the time.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt then doesn't clear the background before paintEvent, so the window's paint has to cover
    // the whole canvas itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setMinimumSize(1, 1);
}

void CanvasWidget::paintEvent(QPaintEvent*)
{
    if (!m_window)
        return;
    QPainter painter(this);
    m_window->paint(painter);
}

void CanvasWidget::resizeEvent(QResizeEvent*)
{
    if (m_window)
        m_window->resizeView(width(), height());
}

void CanvasWidget::showEvent(QShowEvent*)
{
    if (m_window)
        m_window->deliverAddCommand();
}

void CanvasWidget::mousePressEvent(QMouseEvent* event)
{
    if (!m_window || !EventsEnabled())
        return;
    EngineWindow& w = *m_window;
    // The handle outlives the window. A program's event handler may close the window, so after a
    // Raise the code asks FindWindow(wh) before it goes on with w.
    const Handle wh = w.handle();
    setFocus(Qt::MouseFocusReason);
    const QPointF pixel = event->position();
    const QPointF raw = w.view().toDrawing(pixel);
    w.setCursor(pixel, raw);
    const int button = ButtonCode(event->button());
    const int flags = FlagsOf(event->buttons(), event->modifiers());
    if (button == 0)
        return;
    CommandHub& hub = CommandHub::instance();
    // The middle button pans even during a command or a tool, so the view can be moved between two
    // points. The program is asked first only when neither is active.
    if (button == 3) {
        if (!hub.runningIn(w) && !w.tool() && RaiseMouse(EventKind::MouseDown, wh, button, flags, pixel, raw))
            return;
        w.panning = true;
        w.panOffset = QPointF();
        m_panStart = pixel;
        return;
    }
    if (hub.runningIn(w)) {
        const QPointF p = w.inputPoint(pixel, true, CommandReference(hub));
        hub.mouseDown(w, button, flags, int(std::lround(pixel.x())), int(std::lround(pixel.y())), p.x(), p.y());
        return;
    }
    if (Tool* tool = w.tool()) {
        // For a tool the right button means "finished" and gives no point.
        if (button == 2) {
            tool->done();
            return;
        }
        const QPointF p = w.inputPoint(pixel, true, tool->reference());
        // The GetPoint event takes each coordinate as two 32-bit halves, low and high. The point
        // is flat, so z is sent as 0.
        int32_t xl, xh, yl, yh, zl, zh;
        SplitReal(p.x(), xl, xh);
        SplitReal(p.y(), yl, yh);
        SplitReal(0.0, zl, zh);
        Raise<LcEventGetPointProc>(EventKind::GetPoint, wh, xl, xh, yl, yh, zl, zh);
        // The handler may have closed the window or ended the tool. The old pointer is only
        // compared with the current tool, and used only if it is still the same one.
        if (FindWindow(wh) && w.tool() == tool) {
            if (tool->wantsDrag())
                tool->pressed(p);
            else
                tool->point(p);
        }
        update();
        return;
    }
    if (RaiseMouse(EventKind::MouseDown, wh, button, flags, pixel, raw))
        return;
    if (!FindWindow(wh))
        return;
    // A press only opens the gesture. mouseMoveEvent decides whether it becomes a rectangle, and
    // the selection itself waits for the release.
    if (button == 1) {
        m_selecting = true;
        m_dragRect = false;
        m_pressPixel = pixel;
    } else if (button == 2) {
        showContextMenu(pixel.toPoint());
    }
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_window || !EventsEnabled())
        return;
    EngineWindow& w = *m_window;
    const Handle wh = w.handle();
    const QPointF pixel = event->position();
    const QPointF raw = w.view().toDrawing(pixel);
    const int button = ButtonCode(event->button());
    // The released button is put back into the flags, so the program sees which button the event
    // belongs to.
    const int flags = FlagsOf(event->buttons(), event->modifiers()) | (button == 1 ? kFlagLeft : button == 2 ? kFlagRight : button == 3 ? kFlagMiddle : 0);
    CommandHub& hub = CommandHub::instance();
    // While dragging, only panOffset changed. The view itself moves once, here: a press at (100,
    // 100) and a release at (130, 90) pan it by (30, -10).
    if (button == 3 && w.panning) {
        w.panning = false;
        const QPointF offset = pixel - m_panStart;
        w.panOffset = QPointF();
        // A middle click without movement must not add an entry to the remembered views, so it
        // only repaints.
        if (!offset.isNull()) {
            w.rememberView();
            w.view().panPixels(offset.x(), offset.y());
            w.viewChanged(kZoomPan);
        } else {
            w.requestRepaint();
        }
        if (!hub.runningIn(w) && !w.tool())
            RaiseMouse(EventKind::MouseUp, wh, button, flags, pixel, raw);
        return;
    }
    if (hub.runningIn(w)) {
        const QPointF p = w.inputPoint(pixel, false, CommandReference(hub));
        hub.mouseUp(w, button, flags, int(std::lround(pixel.x())), int(std::lround(pixel.y())), p.x(), p.y());
        return;
    }
    if (Tool* tool = w.tool()) {
        if (tool->wantsDrag() && button == 1)
            tool->released(w.inputPoint(pixel, false, tool->reference()));
        return;
    }
    // Cleared before the event is raised, so the gesture is over whatever the program answers.
    const bool selecting = m_selecting;
    m_selecting = false;
    if (RaiseMouse(EventKind::MouseUp, wh, button, flags, pixel, raw))
        return;
    if (FindWindow(wh) && button == 1 && selecting)
        finishSelectionGesture(pixel, flags);
}

// Ends a left-button gesture either as a rectangle or as a click on one entity. Shift removes from
// the selection instead of adding to it. A click on empty space leaves the selection as it is.
void CanvasWidget::finishSelectionGesture(const QPointF& at, int flags)
{
    EngineWindow& w = *m_window;
    const bool remove = flags & kFlagShift;
    if (m_dragRect) {
        m_dragRect = false;
        const QPointF a = w.view().toDrawing(m_pressPixel);
        const QPointF b = w.view().toDrawing(at);
        // Right to left: crossing; left to right: inside only.
        w.selectRect(a, b, at.x() < m_pressPixel.x(), remove);
        return;
    }
    const QPointF p = w.view().toDrawing(at);
    Entity* e = w.pick(p.x(), p.y());
    if (!e)
        return;
    if (Block* b = w.shownBlock())
        b->select(e, !remove);
    w.selectionChangedByUser(e);
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_window || !EventsEnabled())
        return;
    EngineWindow& w = *m_window;
    const Handle wh = w.handle();
    const QPointF pixel = event->position();
    const QPointF raw = w.view().toDrawing(pixel);
    w.setCursor(pixel, raw);
    const int flags = FlagsOf(event->buttons(), event->modifiers());
    // The answer is kept, not obeyed at once: panning, commands and tools go on regardless, and it
    // only holds back the selection rectangle below.
    const int handled = RaiseMouse(EventKind::MouseMove, wh, 0, flags, pixel, raw);
    if (!FindWindow(wh))
        return;
    if (w.panning) {
        w.panOffset = pixel - m_panStart;
        update();
        return;
    }
    CommandHub& hub = CommandHub::instance();
    if (hub.runningIn(w)) {
        const QPointF p = w.inputPoint(pixel, true, CommandReference(hub));
        hub.mouseMove(w, flags, int(std::lround(pixel.x())), int(std::lround(pixel.y())), p.x(), p.y());
        return;
    }
    if (Tool* tool = w.tool()) {
        tool->moved(w.inputPoint(pixel, true, tool->reference()));
        update();
        return;
    }
    if (handled)
        return;
    if (m_selecting && !m_dragRect) {
        const QPointF d = pixel - m_pressPixel;
        // Small jitters still count as a click: a move of (2, 2) sums to 4 and stays one, (3, 2)
        // sums to 5 and starts the rectangle. Once set, the flag stays on even if the mouse comes
        // back.
        if (std::abs(d.x()) + std::abs(d.y()) > 4)
            m_dragRect = true;
    }
    update();
}

void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_window || !EventsEnabled())
        return;
    EngineWindow& w = *m_window;
    const QPointF pixel = event->position();
    const int button = ButtonCode(event->button());
    const int flags = FlagsOf(event->buttons(), event->modifiers());
    const Handle wh = w.handle();
    // Qt delivers the second press of a quick pair as a double click instead of a press, so
    // without this a command or tool would lose its second point.
    if (CommandHub::instance().runningIn(w) || w.tool()) {
        // A double click is two clicks for a command.
        mousePressEvent(event);
        return;
    }
    if (RaiseMouse(EventKind::MouseDblClk, wh, button, flags, pixel, w.view().toDrawing(pixel)))
        return;
    if (FindWindow(wh) && button == 3)
        w.execute(403, 0);
}

void CanvasWidget::wheelEvent(QWheelEvent* event)
{
    if (!m_window || !EventsEnabled())
        return;
    EngineWindow& w = *m_window;
    const int delta = event->angleDelta().y();
    const int flags = ModifierFlags(event->modifiers());
    const Handle wh = w.handle();
    if (Raise<LcEventMouseWheelProc>(EventKind::MouseWheel, wh, int32_t(delta), int32_t(flags)))
        return;
    if (!FindWindow(wh) || delta == 0)
        return;
    w.rememberView();
    // One wheel notch is 120 units, so 120 zooms by 1.25, -120 by 0.8 and 60 by about 1.118. The
    // point under the mouse stays in place.
    w.view().zoomAbout(event->position(), std::pow(1.25, delta / 120.0));
    w.viewChanged(kZoomWheel);
    event->accept();
}

void CanvasWidget::keyPressEvent(QKeyEvent* event)
{
    if (!m_window || !EventsEnabled())
        return;
    EngineWindow& w = *m_window;
    const Handle wh = w.handle();
    const QString text = event->text();
    // Keys that produce no text, such as the arrows, send 0 as the character.
    const int ch = text.isEmpty() ? 0 : text.at(0).unicode();
    if (Raise<LcEventKeyDownProc>(EventKind::KeyDown, wh, int32_t(event->key()),
                                  int32_t(ModifierFlags(event->modifiers())), int32_t(ch),
                                  int32_t(event->isAutoRepeat() ? 1 : 0)))
        return;
    if (!FindWindow(wh))
        return;
    CommandHub& hub = CommandHub::instance();
    switch (event->key()) {
    case Qt::Key_Escape:
        // Each Escape undoes one layer only: first the typed text, then the running command, then
        // the tool, and last the selection.
        if (!w.inputText().isEmpty())
            w.setInputText(QString());
        else if (hub.runningIn(w))
            hub.stopIn(w);
        else if (w.tool())
            w.endTool(true);
        else
            w.clearSelectionByUser();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        w.submitText(w.inputText());
        return;
    case Qt::Key_Backspace: {
        QString t = w.inputText();
        t.chop(1);
        w.setInputText(t);
        return;
    }
    case Qt::Key_Delete:
        if (!hub.runningIn(w) && !w.tool())
            w.execute(307, 0);
        return;
    case Qt::Key_F1:
        if (Drawing* d = w.shownDrawing())
            Raise<LcEventHelpProc>(EventKind::Help, d->handle(), int32_t(0));
        return;
    default:
        break;
    }
    // Undo, redo and the clipboard by their usual keys, while nothing runs.
    if ((event->modifiers() & Qt::ControlModifier) && !hub.runningIn(w) && !w.tool()) {
        // The test above looks only for Ctrl among the modifiers, so Ctrl+Shift+Z also runs 304.
        static const struct { int key; int command; } kKeys[] = {
            {Qt::Key_Z, 304}, {Qt::Key_Y, 305}, {Qt::Key_X, 301}, {Qt::Key_C, 302}, {Qt::Key_V, 303}};
        for (const auto& k : kKeys)
            if (event->key() == k.key) {
                w.execute(k.command, 0);
                return;
            }
    }
    // Printable text gathers in the window's input text until Enter submits it. Ctrl combinations
    // are kept out.
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier))
        w.setInputText(w.inputText() + text);
}

void CanvasWidget::leaveEvent(QEvent*)
{
    if (!m_window)
        return;
    // The pixel (-1, -1) lies outside the widget, while the last drawing position is kept.
    m_window->setCursor(QPointF(-1, -1), m_window->cursorDrawing());
    update();
    if (EventsEnabled())
        Raise<LcEventMouseLeaveProc>(EventKind::MouseLeave, m_window->handle());
}

// Refusing the focus change lets Tab reach keyPressEvent instead of moving to the next widget.
bool CanvasWidget::focusNextPrevChild(bool)
{
    return false;
}

void CanvasWidget::showContextMenu(const QPoint& at)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("velcadContextMenu"));
    // popup() returns at once, so the menu has to live on the heap and delete itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const Handle wh = m_window->handle();
    auto add = [&](int command) {
        QAction* a = menu->addAction(CommandCaption(command));
        // The action runs later, when the window may be gone, so it holds the handle and looks the
        // window up again.
        connect(a, &QAction::triggered, this, [wh, command] {
            if (EngineWindow* w = FindWindow(wh))
                w->execute(command, 0);
        });
    };
    add(403);
    add(405);
    add(406);
    menu->addSeparator();
    add(128);
    QAction* clear = menu->addAction(CommandCaption(129));
    connect(clear, &QAction::triggered, this, [wh] {
        if (EngineWindow* w = FindWindow(wh))
            w->clearSelectionByUser();
    });
    menu->addSeparator();
    add(1003);
    menu->popup(mapToGlobal(at));
}

} // namespace engine::ui
