#pragma once
// WindowPlace.h: a window shown again where the user left it, its first
// showing whole on the screen; the width its title bar needs; windows
// minimised for a while given back as they were.
#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

// From now on, each time the top-level window is shown again after being
// hidden, its frame stands where it stood when it was hidden (the window
// manager may otherwise add its frame to the position at every showing, so
// the window creeps down and right); its first showing is moved, when it
// would stand partly off its screen, to lie whole on the screen's available
// area. Call it once, before the window is first shown; the window owns
// what watches it.
void KeepWindowPlace(QWidget& window);

// Moves the top-level window's frame to the place, and at its next showing,
// once the window manager has framed it and left it still, puts it there
// again should the manager have placed it elsewhere (the frame of a window
// never shown is only guessed, and a busy machine's manager may take the
// place asked for the window inside its frame). Once; the window owns what
// watches it.
void PutFrameAt(QWidget& window, const QPoint& frameTopLeft);

// The frame of the window's top-level window as the window system has it
// now: the window manager's frame on the screen. Qt's frameGeometry() may
// lag behind it on a busy machine (the place, or the margins, learnt late).
// An empty rectangle where the window system tells none (no X server, the
// window not shown or not framed yet).
QRect FrameOnScreen(const QWidget& window);

// The width a window needs for its title bar to show its title whole: the
// title as window managers write it (bold), with their icon and buttons.
int TitleBarWidth(const QWidget& window);

// A top-level window and the state it is to be given back in (maximised or
// not; never minimised).
struct WindowGivenBack {
    QPointer<QWidget> window;
    Qt::WindowStates state;
};

// Gives the windows that are still shown (not hidden) back on the screen in
// their states: un-minimised, maximised when their state says so, and puts
// onTop (when given and shown) above the others with the keyboard. A window
// manager acts on a minimise some time after it was asked, and a window
// given back before it has done so would be minimised after all: the
// windows of minimised (those minimised since they were shown) are first
// waited for. Then it waits until every window is on the screen again in
// its state. Each wait has a deadline (a window manager may not answer);
// pending events are processed meanwhile, the user's input kept for later.
void GiveBackWindows(const QList<WindowGivenBack>& windows, const QList<QPointer<QWidget>>& minimised,
                     QWidget* onTop);

} // namespace platform
