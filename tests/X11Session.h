#pragma once
// X11Session.h: what the tests that run under a real X server share. Their
// executables (every *X11Test.cpp of a test folder, see velquen_test_folder)
// start a private Xvfb and a window manager before the application exists;
// these helpers read the server's stacking and focus and send it real keys.
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

namespace x11test {

// The managed top-level windows, bottom first (_NET_CLIENT_LIST_STACKING).
QList<WId> StackingOrder();

// The window the window manager has given the keyboard (_NET_ACTIVE_WINDOW), 0 if none.
WId ActiveWindow();

// The topmost managed window that is mapped (last of StackingOrder), 0 if none.
WId TopmostWindow();

// Sends one key through the server's input (XTEST) to whichever window has
// the focus, as a user's keyboard would ("Return", "Escape", "alt+t").
bool PressKey(const QString& keys);

// How long a wait for the window manager, the server or a process lasts
// at most by default: a loaded machine may answer many seconds late, and a
// condition met ends the wait at once.
inline constexpr int kPatience = 30000;

// Processes events until the condition holds or the time is out; answers the condition.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = kPatience);

// Waits until the window manager has dealt with every request the program
// made before the call (maps, moves, resizes, activations; and the keys and
// clicks PressKey and ClickAt sent), and the program has taken in what the
// manager did about them: the manager deals with its requests in order, and
// this one asks it a question of its own (the frame extents of a window of
// the helpers', never shown) and waits for its answer. A place or size read
// then is the one the user sees, and nothing more is coming.
bool SyncWithWindowManager(int milliseconds = kPatience);

// The window manager's frame around the widget's top-level window, on the
// screen, as the server has it; an empty rectangle while it has none. Qt's
// frameGeometry() may keep, until the window next moves, the margins it
// read while the manager was still building the frame (none, or those of a
// frame of 1 x 1): a test reads the place the user sees here.
QRect FrameOnScreen(const QWidget* window);

// Waits until the widget's top-level window is mapped, managed and framed
// (FrameOnScreen around it), then SyncWithWindowManager: its place and size
// are then the ones the window manager gave it, not those of the first
// moment it was mapped. Answers whether all that came.
bool WaitUntilFramed(const QWidget* window, int milliseconds = kPatience);

// Gives the widget's top-level window the keyboard as the user does, by
// way of the window manager (as a task bar does: xdotool windowactivate):
// the program's own request (QWidget::activateWindow) carries the last
// server time the program saw, and the server ignores it when it gave
// another window the keyboard later, as a loaded machine makes likely.
bool ActivateAsTheUser(const QWidget* window);

// Moves the server's pointer to that point of the screen and clicks its
// left button there (XTEST), as a user's mouse would.
bool ClickAt(const QPoint& global);

// True when the widget's top-level window is the topmost managed window and
// has the keyboard, both as the server and the window manager see them.
bool IsOnTopWithKeyboard(const QWidget* window);

// How the window stands, for a failure message: its id, the topmost and the
// active window, and whether Qt sees it active.
QString Describe(const QWidget* window);

// A screenshot of the whole screen as PNG (for a failing test's evidence).
bool SaveScreen(const QString& path);

} // namespace x11test
