#pragma once
// EventHub.h: the engine event hub. Every drawing document registers the same
// 35 engine callbacks (the registration is engine-wide). For each event the
// hub finds the document the event belongs to, does that document's own work
// (cursor coordinates, snap menu, overlay paint list, progress bar, layer
// drop-down, fixed references), calls in registration order every handler
// registered for the event number with the CAD view window's handler list,
// and hands the sum of their answers (32-bit, wrapping) back to the engine for
// events 1 to 12 and 26 to 32. Command events go to the command registry.
//
// The On... functions are the dispatch each engine callback runs, with the
// engine's parameters. Those of the events that return a code answer the
// code handed to the engine (lcEventReturnCode), or nothing when no document
// was found and the engine receives no code.
#include "drawing/document/EventHandlers.h"

#include "engine/lcapi.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace EventHub {

// Handler types, by engine callback.
using MouseHandler = EventHandlerFor<LcEventMouseProc>;             // events 1 to 4
using MouseSnapHandler = EventHandlerFor<LcEventMouseSnapProc>;     // 5
using MouseLeaveHandler = EventHandlerFor<LcEventMouseLeaveProc>;   // 6
using MouseWheelHandler = EventHandlerFor<LcEventMouseWheelProc>;   // 7
using KeyDownHandler = EventHandlerFor<LcEventKeyDownProc>;         // 8
using PaintHandler = EventHandlerFor<LcEventPaintProc>;             // 9
using ZoomHandler = EventHandlerFor<LcEventZoomProc>;               // 10
using SelectViewHandler = EventHandlerFor<LcEventSelectViewProc>;   // 11
using GetPointHandler = EventHandlerFor<LcEventGetPointProc>;       // 12
using AddEntityHandler = EventHandlerFor<LcEventAddEntityProc>;     // 20
using FioProgressHandler = EventHandlerFor<LcEventFioProgressProc>; // 22
using SelectionHandler = EventHandlerFor<LcEventSelectionProc>;     // 23
using PropChangedHandler = EventHandlerFor<LcEventPropChangedProc>; // 24
using GripSelectHandler = EventHandlerFor<LcEventGripSelectProc>;   // 25
using GripMoveHandler = EventHandlerFor<LcEventGripMoveProc>;       // 26
using EntEraseHandler = EventHandlerFor<LcEventEntEraseProc>;       // 27
using EntMoveHandler = EventHandlerFor<LcEventEntMoveProc>;         // 28
using EntRotateHandler = EventHandlerFor<LcEventEntRotateProc>;     // 29
using EntScaleHandler = EventHandlerFor<LcEventEntScaleProc>;       // 30
using EntMirrorHandler = EventHandlerFor<LcEventEntMirrorProc>;     // 31
using EntPropHandler = EventHandlerFor<LcEventEntPropProc>;         // 32

// Calls each handler in order with the parameters; answers the sum of their
// answers with 32-bit wrap-around (0 for none).
template <class Handler, class... Args>
int32_t CallHandlers(const std::vector<EventCallback>& handlers, Args... args)
{
    uint32_t sum = 0;
    for (EventCallback callback : handlers)
        sum += static_cast<uint32_t>(FromEventCallback<Handler>(callback)(args...));
    return static_cast<int32_t>(sum);
}

// Registers the 35 callbacks with the engine, lcOnEventMouseMove to
// lcOnEventFontReplace.
void RegisterEngineCallbacks();

// ---- Window events, document by window; handlers of that window and of none.
std::optional<int32_t> OnMouseMove(LcHandle window, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel,
                                   double x, double y);
// Button 2 with flags 2 opens the snap menu at the mouse cursor and answers 1
// without calling any handler.
std::optional<int32_t> OnMouseDown(LcHandle window, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel,
                                   double x, double y);
std::optional<int32_t> OnMouseUp(LcHandle window, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel,
                                 double x, double y);
std::optional<int32_t> OnMouseDblClk(LcHandle window, int32_t button, int32_t flags, int32_t xPixel,
                                     int32_t yPixel, double x, double y);
std::optional<int32_t> OnMouseSnap(LcHandle window, int32_t word1, int32_t word2, int32_t word3, int32_t word4);
std::optional<int32_t> OnMouseLeave(LcHandle window);
std::optional<int32_t> OnMouseWheel(LcHandle window, int32_t word1, int32_t word2);
std::optional<int32_t> OnKeyDown(LcHandle window, int32_t word1, int32_t word2, int32_t word3, int32_t word4);
// The document's overlay paint list is painted after the handlers.
std::optional<int32_t> OnPaint(LcHandle window, LcHandle view, int32_t word, LcDeviceContext dc, int32_t word1,
                               int32_t word2, int32_t word3, int32_t word4);
std::optional<int32_t> OnZoom(LcHandle window, int32_t word1, int32_t word2, int32_t word3, int32_t word4,
                              int32_t word5, int32_t word6, int32_t word7, int32_t word8, int32_t word9,
                              int32_t word10);
std::optional<int32_t> OnSelectView(LcHandle window, int32_t word);
std::optional<int32_t> OnGetPoint(LcHandle window, int32_t word1, int32_t word2, int32_t word3, int32_t word4,
                                  int32_t word5, int32_t word6);

// ---- Commands: the document by window registers the program's commands; the
// command events go unchanged to LCmdRegistry.
void OnAddCommand(LcHandle window);
void OnCmdStart(LcHandle command, int32_t parameter);
void OnCmdFinish(LcHandle command);
void OnCmdMouseDown(LcHandle command, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x,
                    double y);
void OnCmdMouseUp(LcHandle command, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x,
                  double y);
void OnCmdMouseMove(LcHandle command, LcDeviceContext dc, int32_t flags, int32_t xPixel, int32_t yPixel, double x,
                    double y);
void OnCmdString(LcHandle command, LcText text);

// ---- Events of the active document V; the window filter is the first parameter.
void OnAddEntity(LcHandle object, int32_t word1, int32_t word2);
// Regeneration progress in V's progress bar (no handlers).
void OnRegen(LcHandle drawing, LcHandle block, int32_t percent);
// File progress in V's progress bar, after the handlers.
void OnFioProgress(LcHandle drawing, int32_t mode, int32_t value, int32_t word);

// ---- Events of a drawing, document by drawing; the window filter is the drawing.
// The fixed references of the drawing are unselected after the handlers.
void OnSelection(LcHandle drawing, int32_t word1, int32_t word2, int32_t word3, int32_t word4, int32_t word5);
// The layer drop-down before the handlers; the layer window after them when
// the changed object is a layer.
void OnPropChanged(LcHandle drawing, int32_t word, LcHandle object);

// ---- Entity events, document by the entity's drawing; every handler of the event.
void OnGripSelect(LcHandle entity, int32_t word1, int32_t word2, int32_t word3, int32_t word4, int32_t word5);
std::optional<int32_t> OnGripMove(LcHandle entity, double x, double y, LcBool flag);
std::optional<int32_t> OnEntErase(LcHandle entity);
std::optional<int32_t> OnEntMove(LcHandle entity, double dx, double dy, LcBool flag);
std::optional<int32_t> OnEntRotate(LcHandle entity, double x, double y, double angle, LcBool flag);
std::optional<int32_t> OnEntScale(LcHandle entity, double x, double y, double scale, LcBool flag);
std::optional<int32_t> OnEntMirror(LcHandle entity, double x1, double y1, double x2, double y2, LcBool flag);
std::optional<int32_t> OnEntProp(LcHandle entity, int32_t word);

// ---- The rest: the application's help for a document's drawing; two events
// registered that do nothing.
void OnHelp(LcHandle drawing, int32_t context);
void OnAddStr();
void OnFontReplace(LcHandle drawing, int32_t word1, int32_t word2);
// A change of a drawing held for a run was refused: the run's refusal box,
// once for the user's action.
void OnRefused(LcHandle drawing, int32_t source);

} // namespace EventHub
