#pragma once
// X11WindowStates.h: how the window manager shows a window, for the tests of
// windows' places and states under a real X server (see X11Session.h): its
// ICCCM state, its maximised state, and a wait until it stands framed and
// still where the manager put it. Over xprop and xwininfo.
#include "tests/X11Session.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace x11states {

// What the tool prints, "" when it does not end within 5 s (the process
// is then killed as it goes).
inline QString Tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(5000) ? QString::fromLocal8Bit(process.readAllStandardOutput()) : QString();
}

inline QString Property(WId id, const char* name)
{
    return Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id), QString::fromLatin1(name)});
}

// The window manager shows the window: its WM_STATE is Normal (not Iconic)
// and the server has it viewable.
inline bool Shown(WId id)
{
    return Property(id, "WM_STATE").contains(QStringLiteral("window state: Normal")) &&
           Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)})
               .contains(QStringLiteral("Map State: IsViewable"));
}

// The window manager holds the window iconified (WM_STATE Iconic).
inline bool Iconic(WId id)
{
    return Property(id, "WM_STATE").contains(QStringLiteral("window state: Iconic"));
}

// The window manager holds the window maximised both ways (_NET_WM_STATE).
inline bool Maximised(WId id)
{
    const QString state = Property(id, "_NET_WM_STATE");
    return state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT")) &&
           state.contains(QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ"));
}

// The window's frame as the window system gives it (a widget's own may
// stay without the frame when the window manager frames it and moves it
// nowhere).
inline QRect Frame(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameGeometry() : window->frameGeometry();
}

// Waits until the widget's window is shown, framed by the window manager
// (its frame larger than its client area) and its frame has stood at the
// same place and size for stillMs; answers whether that came within ms.
inline bool WaitFramedAndStill(const QWidget* window, int ms = 10000, int stillMs = 400)
{
    QRect last;
    QElapsedTimer still;
    still.start();
    return x11test::WaitUntil(
        [&] {
            const QRect frame = Frame(window);
            if (!window->isVisible() || frame.size() == window->geometry().size() || !Shown(window->winId())) {
                last = QRect();
                still.restart();
                return false;
            }
            if (frame != last) {
                last = frame;
                still.restart();
                return false;
            }
            return still.elapsed() >= stillMs;
        },
        ms);
}

// The window's frame, shown state and maximised state, for a failure message.
inline QString Describe(const QWidget* window)
{
    const QRect frame = Frame(window);
    return QStringLiteral("frame %1,%2 %3x%4, %5, %6 (%7)")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(Shown(window->winId()) ? QStringLiteral("shown") : QStringLiteral("not shown"))
        .arg(Maximised(window->winId()) ? QStringLiteral("maximised") : QStringLiteral("not maximised"))
        .arg(x11test::Describe(window));
}

} // namespace x11states
