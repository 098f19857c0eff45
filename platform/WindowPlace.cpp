// WindowPlace.cpp: a window shown again where the user left it, its first
// showing whole on the screen; the width its title bar needs.
#include "platform/WindowPlace.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace platform {
namespace {

// How long the window manager may take to frame a window it maps.
constexpr int kPlacingMs = 1500;
constexpr int kCheckMs = 50;
// A title bar's icon and three buttons with their margins.
constexpr int kTitleButtonsWidth = 110;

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
        if (watched != window_ || event->spontaneous())
            return false;
        if (event->type() == QEvent::Hide && shownBefore_) {
            kept_ = window_->frameGeometry().topLeft();
        } else if (event->type() == QEvent::Show) {
            if (shownBefore_)
                window_->move(kept_);
            waitedMs_ = 0;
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
        const bool framed = window_->frameGeometry().size() != window_->geometry().size();
        if (!framed && waitedMs_ < kPlacingMs) {
            waitedMs_ += kCheckMs;
            QTimer::singleShot(kCheckMs, this, [this] { Settle(); });
            return;
        }
        const QRect frame = window_->frameGeometry();
        if (!shownBefore_) {
            const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
            if (screen) {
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

} // namespace platform
