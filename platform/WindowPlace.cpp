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

#include <algorithm>
#include <functional>

namespace platform {
namespace {

// How long the window manager may take to frame a window it maps.
constexpr int kPlacingMs = 1500;
constexpr int kCheckMs = 50;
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

class cPlaceKeeper : public QObject {
public:
    explicit cPlaceKeeper(QWidget& window) : QObject(&window), window_(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        // A place known while shown: the window system's word on where the
        // window is, or a move the program made then. The place the window
        // was created at is none: a busy machine's manager may tell the
        // frame before the place, and the frame then sits off the corner.
        if (event->type() == QEvent::Move && window_->isVisible())
            placeKnown_ = true;
        if (event->spontaneous())
            return false;
        if (event->type() == QEvent::Hide && shownBefore_) {
            kept_ = window_->frameGeometry().topLeft();
        } else if (event->type() == QEvent::Show) {
            if (shownBefore_)
                window_->move(kept_);
            waitedMs_ = 0;
            if (!shownBefore_)
                placeKnown_ = false;
            QTimer::singleShot(0, this, [this] { Settle(); });
        }
        return false;
    }

private:
    // Once the window manager has framed the window (or the wait is over):
    // the first showing brought whole on its screen, a later one put back
    // where it was left should the manager have moved it. Once, so that
    // the user's own moves stand.
    void Settle()
    {
        if (!window_ || !window_->isVisible())
            return;
        // A first showing waits for a known place as well as the frame.
        const bool framed = window_->frameGeometry().size() != window_->geometry().size()
                            && (shownBefore_ || placeKnown_);
        if (!framed && waitedMs_ < kPlacingMs) {
            waitedMs_ += kCheckMs;
            QTimer::singleShot(kCheckMs, this, [this] { Settle(); });
            return;
        }
        const QRect frame = window_->frameGeometry();
        if (!shownBefore_) {
            const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
            if (screen && placeKnown_) {
                const QPoint inside = InsideArea(frame, screen->availableGeometry());
                if (inside != frame.topLeft())
                    window_->move(inside);
            }
            shownBefore_ = true;
        } else if (frame.topLeft() != kept_) {
            window_->move(kept_);
        }
    }

    QPointer<QWidget> window_;
    bool shownBefore_ = false;
    bool placeKnown_ = false;
    QPoint kept_;
    int waitedMs_ = 0;
};

} // namespace

void KeepWindowPlace(QWidget& window)
{
    new cPlaceKeeper(window);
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
