// WindowPlace.cpp: a window shown again where the user left it, its first
// showing whole on the screen; the width its title bar needs; windows
// minimised for a while given back as they were.
#include "platform/WindowPlace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace platform {
namespace {

// How long the window manager may take to frame a window it maps.
constexpr int kPlacingMs = 1500;
constexpr int kCheckMs = 50;
// How long a window stays still before its place counts as the manager's.
constexpr int kStillMs = 100;
// A title bar's icon and three buttons with their margins.
constexpr int kTitleButtonsWidth = 110;
// How long a window manager may take to minimise or map a window.
constexpr int kWindowManagerMs = 3000;
constexpr int kWaitTickMs = 10;

// Whether the window is on the screen: mapped, as its window system says.
bool OnScreen(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && handle->isExposed();
}

// Pending events processed, the user's input kept for later, until the
// condition holds or the time is out.
void WaitFor(const std::function<bool()>& condition, int milliseconds)
{
    if (condition())
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer tick; // wakes the wait when nothing else comes
    tick.start(kWaitTickMs);
    while (!condition() && elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

// The rectangle moved the least to lie inside the area (its top-left corner
// kept inside when it is larger).
QPoint InsideArea(const QRect& frame, const QRect& area)
{
    QPoint at = frame.topLeft();
    if (frame.right() > area.right())
        at.rx() -= frame.right() - area.right();
    if (frame.bottom() > area.bottom())
        at.ry() -= frame.bottom() - area.bottom();
    at.rx() = std::max(at.x(), area.left());
    at.ry() = std::max(at.y(), area.top());
    return at;
}

// Whether the frame the program knows of the window is one: around the
// window, its corner outside the window's. Until the window manager's frame
// is known, and while it is being learnt again after a showing, Qt's frame
// may be none, one of 1 x 1, or one of the right size at the window's corner.
bool FrameKnown(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect inside = window.geometry();
    return frame.contains(inside) && frame.topLeft() != inside.topLeft();
}

// The frame as the user sees it: the window system's word when it gives
// one, else Qt's when it knows one; an empty rectangle when neither does.
QRect SeenFrame(const QWidget& window)
{
    const QRect onScreen = FrameOnScreen(window);
    if (!onScreen.isEmpty())
        return onScreen;
    return FrameKnown(window) ? window.frameGeometry() : QRect();
}

// While the manager takes the window into its frame, the window system may
// tell a place at the screen's origin for a moment: no manager puts a
// frame's corner off the screen's.
bool CornerOnScreen(const QWidget& window, const QRect& seen)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return !screen || screen->geometry().contains(seen.topLeft());
}

// Moves the frame seen at seen so that its corner stands at the point. Qt's
// own idea of the place may be off by what it has not learnt yet of the
// frame; the move is made by the difference the user sees.
void PutFrame(QWidget& window, const QRect& seen, const QPoint& at)
{
    window.move(window.frameGeometry().topLeft() + (at - seen.topLeft()));
}

class cPlaceKeeper : public QObject {
public:
    explicit cPlaceKeeper(QWidget& window) : QObject(&window), window_(&window)
    {
        window.installEventFilter(this);
        lastMove_.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Move && window_->isVisible()) {
            lastMove_.restart();
            // Shown again and placed elsewhere by the manager: put back at
            // once, so that the manager deals with it right after its placing.
            if (event->spontaneous() && placing_ && shownBefore_) {
                const QRect seen = SeenFrame(*window_);
                if (!seen.isEmpty() && CornerOnScreen(*window_, seen) && seen.topLeft() != kept_)
                    PutFrame(*window_, seen, kept_);
            }
        }
        if (event->spontaneous())
            return false;
        if (event->type() == QEvent::Hide) {
            // Framed, it was shown where the user saw it, settled or not.
            // (Without a frame known, the place kept before stands.)
            const QRect seen = SeenFrame(*window_);
            if (!seen.isEmpty()) {
                kept_ = seen.topLeft();
                shownBefore_ = true;
            }
        } else if (event->type() == QEvent::Show) {
            if (shownBefore_)
                window_->move(kept_);
            waitedMs_ = 0;
            placing_ = true;
            lastMove_.restart();
            QTimer::singleShot(0, this, [this] { Settle(); });
        }
        return false;
    }

private:
    // Once the window manager has framed the window and left it still a
    // moment (or the wait is over): the first showing brought whole on its
    // screen, a later one put back where it was left should the manager
    // have moved it. Once, so that the user's own moves stand.
    void Settle()
    {
        if (!window_ || !window_->isVisible()) {
            placing_ = false;
            return;
        }
        const QRect seen = SeenFrame(*window_);
        const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        // A first showing waits for a place with the frame's corner on the
        // screen.
        const bool placed = !seen.isEmpty() && (shownBefore_ || CornerOnScreen(*window_, seen));
        if (!(placed && lastMove_.elapsed() >= kStillMs) && waitedMs_ < kPlacingMs) {
            waitedMs_ += kCheckMs;
            QTimer::singleShot(kCheckMs, this, [this] { Settle(); });
            return;
        }
        if (!shownBefore_) {
            if (screen && placed) {
                const QPoint inside = InsideArea(seen, screen->availableGeometry());
                if (inside != seen.topLeft())
                    PutFrame(*window_, seen, inside);
            }
            shownBefore_ = true;
        } else if (placed && seen.topLeft() != kept_) {
            PutFrame(*window_, seen, kept_);
        }
        placing_ = false;
    }

    QPointer<QWidget> window_;
    bool shownBefore_ = false;
    bool placing_ = false; // from a showing until it is settled
    QPoint kept_;
    int waitedMs_ = 0;
    QElapsedTimer lastMove_; // since the window last moved while shown
};

// One showing of a window put where it was asked, once it is framed: the
// window system's word on where the manager put it (a move the window did
// not make itself) is answered at once, so that the manager deals with the
// answer right after its own placing.
class cFramePutter : public QObject {
public:
    cFramePutter(QWidget& window, const QPoint& place) : QObject(&window), window_(&window), place_(place)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Show && !event->spontaneous() && !shown_) {
            shown_ = true;
            // The manager says nothing when it put the window where asked.
            QTimer::singleShot(kPlacingMs, this, [this] { deleteLater(); });
        } else if (event->type() == QEvent::Hide && shown_) {
            deleteLater();
        } else if (event->type() == QEvent::Move && event->spontaneous() && shown_ && window_->isVisible()) {
            const QRect seen = SeenFrame(*window_);
            if (!seen.isEmpty() && CornerOnScreen(*window_, seen) && seen.topLeft() != place_)
                PutFrame(*window_, seen, place_);
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QPoint place_;
    bool shown_ = false;
};

} // namespace

void KeepWindowPlace(QWidget& window)
{
    new cPlaceKeeper(window);
}

QRect FrameOnScreen(const QWidget& widget)
{
    const QWidget* window = widget.window();
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")
        || !window->testAttribute(Qt::WA_WState_Created))
        return QRect();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return QRect();
    const auto own = xcb_window_t(window->winId());
    // Up to the window just below the root: the manager's frame.
    xcb_window_t top = own;
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, top), nullptr);
        if (!tree)
            return QRect();
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        top = parent;
    }
    if (top == own)
        return QRect();
    xcb_get_geometry_reply_t* frame = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, top), nullptr);
    if (!frame)
        return QRect();
    const QRect seen(frame->x, frame->y, frame->width + 2 * frame->border_width,
                     frame->height + 2 * frame->border_width);
    std::free(frame);
    return seen;
}

void PutFrameAt(QWidget& window, const QPoint& frameTopLeft)
{
    window.move(frameTopLeft);
    new cFramePutter(window, frameTopLeft);
}

int TitleBarWidth(const QWidget& window)
{
    QFont bold = window.font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kTitleButtonsWidth;
}

void GiveBackWindows(const QList<WindowGivenBack>& windows, const QList<QPointer<QWidget>>& minimised,
                     QWidget* onTop)
{
    const auto shown = [](const QWidget* window) { return window && window->isVisible(); };
    // Only an X window manager takes a window off the screen after the call
    // that minimised it (elsewhere a minimised window is off at once, or,
    // offscreen, never). Until it has, the window is still mapped and
    // mapping it again would do nothing. Qt's own idea of its state cannot
    // tell: the manager's answers to the state changes that the minimise
    // asked may come in between.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        WaitFor(
            [&] {
                return std::none_of(minimised.begin(), minimised.end(),
                                    [&](const QPointer<QWidget>& window) { return shown(window) && OnScreen(*window); });
            },
            kWindowManagerMs);
    for (const WindowGivenBack& given : windows) {
        QWidget* window = given.window;
        if (!shown(window))
            continue;
        const Qt::WindowStates state = given.state & ~Qt::WindowMinimized;
        // A window minimised that Qt believes shown is minimised for Qt
        // first, or it would not be mapped again.
        if (minimised.contains(window) && !window->isMinimized())
            window->setWindowState(window->windowState() | Qt::WindowMinimized);
        if (window->windowState() != state)
            window->setWindowState(state);
    }
    if (shown(onTop)) {
        onTop->raise();
        onTop->activateWindow();
    }
    // Back once the window manager says so: on the screen, in its state
    // (the state that a run started next takes as the window's own).
    constexpr Qt::WindowStates kept = Qt::WindowMaximized | Qt::WindowFullScreen;
    WaitFor(
        [&] {
            return std::all_of(windows.begin(), windows.end(), [&](const WindowGivenBack& given) {
                const QWidget* window = given.window;
                return !shown(window) || (OnScreen(*window) && !window->isMinimized() &&
                                          (window->windowState() & kept) == (given.state & kept));
            });
        },
        kWindowManagerMs);
}

} // namespace platform
