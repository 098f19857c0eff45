// WindowStubs.cpp: the window, property-window and command entry points
// before the window layer exists. lcCreateWindow makes a window object
// without a widget (it can show a drawing: h302, h303); the rest answers
// defaults.
#include "engine/api/ApiCommon.h"

using namespace engine;
using namespace engine::api;

extern "C" {

// Provides the window, property-window and command functions of the C interface without any
// widget. lcCreateWindow ignores its arguments and adopts a plain Window into the handle table,
// where lcWndSetFocus can find it and make its drawing the focused one. The other functions answer
// 0 whatever they are given, and the two with output pointers fill these with 0 first. The
// exported names are those of WindowApi.cpp, so a program can link only one of the two.
LCAPI LcHandle lcCreateWindow(LcSysWindow, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return Guard<LcHandle>(0, [] { return Handles().adopt(std::make_unique<Window>())->handle(); });
}

LCAPI LcBool lcWndResize(LcHandle, int32_t, int32_t, int32_t, int32_t) { return 0; }
LCAPI LcBool lcWndRedraw(LcHandle) { return 0; }

LCAPI LcBool lcWndSetFocus(LcHandle hWnd)
{
    return Guard<LcBool>(0, [&] {
        auto* w = Handles().findAs<Window>(hWnd, ObjectKind::Window);
        if (!w)
            return 0;
        // Takes the drawing shown at the moment of the call.
        TheEngine().focusDrawing = w->drawingShown;
        return 1;
    });
}

LCAPI LcBool lcWndExeCommand(LcHandle, int32_t, int32_t) { return 0; }
LCAPI LcBool lcWndStopCommand(LcHandle) { return 0; }

LCAPI LcBool lcWndCoordFromDrw(LcHandle, double, double, int32_t* xPixel, int32_t* yPixel)
{
    // The outputs are set although the call fails, so a caller that ignores the result reads 0
    // rather than leftover values.
    if (xPixel) *xPixel = 0;
    if (yPixel) *yPixel = 0;
    return 0;
}

// Answers 0, where WindowApi.cpp answers 1.
LCAPI LcBool lcWndSetCmdwin(LcHandle, LcHandle) { return 0; }
LCAPI LcBool lcWndSetPropwin(LcHandle, LcHandle) { return 0; }
LCAPI LcHandle lcCreatePropwin(LcSysWindow, int32_t, int32_t, int32_t, int32_t) { return 0; }
LCAPI LcBool lcPropwinResize(LcHandle, int32_t, int32_t, int32_t, int32_t) { return 0; }
LCAPI LcBool lcPropwinUpdate(LcHandle, int32_t) { return 0; }
LCAPI LcBool lcCmdwinResize(LcHandle, int32_t, int32_t, int32_t, int32_t) { return 0; }
LCAPI LcBool lcCmdSetFocus(LcHandle) { return 0; }

LCAPI LcHandle lcCreateCommand(LcHandle, int32_t, LcText, int32_t) { return 0; }
LCAPI LcBool lcCmdExit(void) { return 0; }
LCAPI LcBool lcCmdPrompt(LcHandle, LcText) { return 0; }
LCAPI LcBool lcCmdRedraw(LcHandle) { return 0; }
LCAPI LcBool lcCmdRegen(LcHandle, LcHandle) { return 0; }
LCAPI LcBool lcCmdClearPoints(LcHandle) { return 0; }
LCAPI LcBool lcCmdAddPoint(LcHandle, int32_t, double, double) { return 0; }

LCAPI LcBool lcCmdGetPoint(LcHandle, int32_t, double* x, double* y)
{
    // Null pointers are skipped, so a caller may ask for one coordinate alone.
    if (x) *x = 0;
    if (y) *y = 0;
    return 0;
}

LCAPI LcBool lcCmdDrawPickbox(LcHandle, int32_t, int32_t) { return 0; }

} // extern "C"
