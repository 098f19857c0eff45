#pragma once
// X11WindowManagerHold.h: the window manager kept waiting, as a loaded
// machine keeps it, for the tests of what a program asks of it: while a
// hold lasts the X server serves the program's own connection only, and the
// manager acts on what it was asked once the hold ends. Nothing else may
// talk to the server meanwhile (xprop, xdotool): it would wait too.
#include <QGuiApplication>

#include <xcb/xcb.h>

namespace x11hold {

class WindowManagerHold {
public:
    WindowManagerHold() = default;
    ~WindowManagerHold() { Release(); }
    WindowManagerHold(const WindowManagerHold&) = delete;
    WindowManagerHold& operator=(const WindowManagerHold&) = delete;

    void Take()
    {
        if (held_ || !Connection())
            return;
        xcb_grab_server(Connection());
        xcb_flush(Connection());
        held_ = true;
    }
    void Release()
    {
        if (!held_)
            return;
        xcb_ungrab_server(Connection());
        xcb_flush(Connection());
        held_ = false;
    }
    bool Held() const { return held_; }

private:
    static xcb_connection_t* Connection()
    {
        const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        return x11 ? x11->connection() : nullptr;
    }
    bool held_ = false;
};

} // namespace x11hold
