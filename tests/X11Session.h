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

// Processes events until the condition holds or the time is out; answers the condition.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 5000);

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
