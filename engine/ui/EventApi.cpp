// EventApi.cpp: the event entry points (registration, enabling, answers) and
// the raisers of the drawing-level events.
#include "engine/lcapi.h"
#include "engine/model/Drawing.h"
#include "engine/ui/EventRaise.h"
#include "engine/ui/UiState.h"

using namespace engine;
using namespace engine::ui;

namespace engine::ui {

// Handles are narrowed to 32-bit integers for the callback, except the drawing, which is passed as
// a Handle. The result of Raise is dropped, so the program is told of the new entity but can't
// veto it from here.
void RaiseAddEntity(Handle drawing, Handle block, Handle entity)
{
    Raise<LcEventAddEntityProc>(EventKind::AddEntity, drawing, int32_t(block), int32_t(entity));
}

void RaiseSelection(Handle drawing, Handle block, int count, Handle entity, Handle window)
{
    // The last callback argument is a constant 0 on this path.
    Raise<LcEventSelectionProc>(EventKind::Selection, drawing, int32_t(block), int32_t(count),
                                int32_t(entity), int32_t(window), int32_t(0));
}

// Unlike the entity and block in the raisers above, the object goes through as a full Handle and
// only the property number is narrowed.
void RaisePropChanged(Handle drawing, int property, Handle object)
{
    Raise<LcEventPropChangedProc>(EventKind::PropChanged, drawing, int32_t(property), object);
}

// Calls the registered callback directly instead of going through Raise, so that the return code
// can be kept intact around the call. Without a callback nothing happens.
void RaiseRefused(Handle drawing, int source)
{
    EventTable& events = TheEngine().events;
    auto fn = events.registered<LcEventRefusedProc>(EventKind::Refused);
    if (!fn)
        return;
    // A refusal can arise while another event's callback is still running. If that callback has
    // answered 1 and the refusal callback then sets 0, putting the saved 1 back keeps the outer
    // answer.
    const int outer = events.returnCode();
    fn(drawing, int32_t(source));
    events.setReturnCode(outer);
}

// True means the edit must be dropped, and the program has then already been told through the
// Refused event, so a caller should ask once per attempt. A null drawing, or one whose busy level
// is below kBusyRun, gives false and raises nothing.
bool RefusedToWindows(const Drawing* drawing)
{
    if (!drawing || drawing->busy < kBusyRun)
        return false;
    RaiseRefused(drawing->handle(), 1);
    return true;
}

// Accepts the handle of a drawing or of an object inside one. An unknown handle gives false,
// meaning "not refused", not "valid".
bool RefusedToWindows(Handle object)
{
    const Object* o = Handles().find(object);
    // The kind test makes the downcast valid. An object without a drawing passes null on, which
    // the other overload takes as not refused.
    return o && RefusedToWindows(o->kind() == ObjectKind::Drawing ? static_cast<const Drawing*>(o) : o->drawing());
}

namespace {

// An interactive edit of `entity`: refused outright in a drawing held for a
// run, otherwise what the program answers to its event.
template <class Fn, class... Args>
bool Allowed(EventKind kind, Handle entity, Args... args)
{
    // Checked before the edit event, so a held drawing raises Refused and the program is never
    // asked about the edit itself.
    if (RefusedToWindows(entity))
        return false;
    // Only an answer of 0 lets the edit go ahead; any other value forbids it.
    return Raise<Fn>(kind, entity, args...) == 0;
}

} // namespace

bool AllowGripMove(Handle entity, double dx, double dy)
{
    // Fn is named explicitly but the argument types are deduced, hence the LcBool conversion here
    // and the int32_t one in AllowPropertyEdit.
    return Allowed<LcEventGripMoveProc>(EventKind::GripMove, entity, dx, dy, LcBool(1));
}

bool AllowErase(Handle entity)
{
    return Allowed<LcEventEntEraseProc>(EventKind::EntErase, entity);
}

bool AllowMove(Handle entity, double dx, double dy)
{
    return Allowed<LcEventEntMoveProc>(EventKind::EntMove, entity, dx, dy, LcBool(1));
}

bool AllowRotate(Handle entity, double x, double y, double angle)
{
    return Allowed<LcEventEntRotateProc>(EventKind::EntRotate, entity, x, y, angle, LcBool(1));
}

bool AllowScale(Handle entity, double x, double y, double scale)
{
    return Allowed<LcEventEntScaleProc>(EventKind::EntScale, entity, x, y, scale, LcBool(1));
}

bool AllowMirror(Handle entity, double x1, double y1, double x2, double y2)
{
    return Allowed<LcEventEntMirrorProc>(EventKind::EntMirror, entity, x1, y1, x2, y2, LcBool(1));
}

bool AllowPropertyEdit(Handle entity, int property)
{
    return Allowed<LcEventEntPropProc>(EventKind::EntProp, entity, int32_t(property));
}

} // namespace engine::ui

namespace {

// The cast erases the callback's signature, so the compiler can't check that kind and type belong
// together. Each registration below must pair a kind with the same Proc type its raiser uses,
// since calling through another type is undefined behaviour.
template <class Fn>
void Register(EventKind kind, Fn fn)
{
    TheEngine().events.set(kind, reinterpret_cast<EventTable::AnyCallback>(fn));
}

} // namespace

extern "C" {

LCAPI void lcEventsEnable(LcBool on)
{
    // The switch is set before the owed events are delivered, so that they are raised with events
    // already on.
    TheEngine().events.setEnabled(on != 0);
    // Windows made while events were off still owe the program their
    // add-command event.
    if (on)
        DeliverPendingAddCommands();
}

// The code lands in the single slot that RaiseRefused saves and restores, so a later call replaces
// an earlier one.
LCAPI void lcEventReturnCode(int32_t code)
{
    TheEngine().events.setReturnCode(code);
}

LCAPI void lcOnEventMouseMove(LcEventMouseMoveProc p) { Register(EventKind::MouseMove, p); }
LCAPI void lcOnEventMouseDown(LcEventMouseDownProc p) { Register(EventKind::MouseDown, p); }
LCAPI void lcOnEventMouseUp(LcEventMouseUpProc p) { Register(EventKind::MouseUp, p); }
LCAPI void lcOnEventMouseDblClk(LcEventMouseDblClkProc p) { Register(EventKind::MouseDblClk, p); }
LCAPI void lcOnEventMouseSnap(LcEventMouseSnapProc p) { Register(EventKind::MouseSnap, p); }
LCAPI void lcOnEventMouseLeave(LcEventMouseLeaveProc p) { Register(EventKind::MouseLeave, p); }
LCAPI void lcOnEventMouseWheel(LcEventMouseWheelProc p) { Register(EventKind::MouseWheel, p); }
LCAPI void lcOnEventKeyDown(LcEventKeyDownProc p) { Register(EventKind::KeyDown, p); }
LCAPI void lcOnEventPaint(LcEventPaintProc p) { Register(EventKind::Paint, p); }
LCAPI void lcOnEventZoom(LcEventZoomProc p) { Register(EventKind::Zoom, p); }
LCAPI void lcOnEventSelectView(LcEventSelectViewProc p) { Register(EventKind::SelectView, p); }
LCAPI void lcOnEventGetPoint(LcEventGetPointProc p) { Register(EventKind::GetPoint, p); }
LCAPI void lcOnEventAddCommand(LcEventAddCommandProc p)
{
    // Registration comes first so that windows still owing their event reach the new callback.
    // Passing null delivers nothing.
    Register(EventKind::AddCommand, p);
    if (p)
        DeliverPendingAddCommands();
}
LCAPI void lcOnEventCmdStart(LcEventCmdStartProc p) { Register(EventKind::CmdStart, p); }
LCAPI void lcOnEventCmdFinish(LcEventCmdFinishProc p) { Register(EventKind::CmdFinish, p); }
LCAPI void lcOnEventCmdMouseDown(LcEventCmdMouseDownProc p) { Register(EventKind::CmdMouseDown, p); }
LCAPI void lcOnEventCmdMouseUp(LcEventCmdMouseUpProc p) { Register(EventKind::CmdMouseUp, p); }
LCAPI void lcOnEventCmdMouseMove(LcEventCmdMouseMoveProc p) { Register(EventKind::CmdMouseMove, p); }
LCAPI void lcOnEventCmdString(LcEventCmdStringProc p) { Register(EventKind::CmdString, p); }
LCAPI void lcOnEventAddEntity(LcEventAddEntityProc p) { Register(EventKind::AddEntity, p); }
LCAPI void lcOnEventRegen(LcEventRegenProc p) { Register(EventKind::Regen, p); }
LCAPI void lcOnEventFioProgress(LcEventFioProgressProc p) { Register(EventKind::FioProgress, p); }
LCAPI void lcOnEventSelection(LcEventSelectionProc p) { Register(EventKind::Selection, p); }
LCAPI void lcOnEventPropChanged(LcEventPropChangedProc p) { Register(EventKind::PropChanged, p); }
LCAPI void lcOnEventGripSelect(LcEventGripSelectProc p) { Register(EventKind::GripSelect, p); }
LCAPI void lcOnEventGripMove(LcEventGripMoveProc p) { Register(EventKind::GripMove, p); }
LCAPI void lcOnEventEntErase(LcEventEntEraseProc p) { Register(EventKind::EntErase, p); }
LCAPI void lcOnEventEntMove(LcEventEntMoveProc p) { Register(EventKind::EntMove, p); }
LCAPI void lcOnEventEntRotate(LcEventEntRotateProc p) { Register(EventKind::EntRotate, p); }
LCAPI void lcOnEventEntScale(LcEventEntScaleProc p) { Register(EventKind::EntScale, p); }
LCAPI void lcOnEventEntMirror(LcEventEntMirrorProc p) { Register(EventKind::EntMirror, p); }
LCAPI void lcOnEventEntProp(LcEventEntPropProc p) { Register(EventKind::EntProp, p); }
LCAPI void lcOnEventHelp(LcEventHelpProc p) { Register(EventKind::Help, p); }
LCAPI void lcOnEventAddStr(LcEventAddStrProc p) { Register(EventKind::AddStr, p); }
LCAPI void lcOnEventFontReplace(LcEventFontReplaceProc p) { Register(EventKind::FontReplace, p); }
// Without this callback, edits in a held drawing are still refused, just silently.
LCAPI void lcOnEventRefused(LcEventRefusedProc p) { Register(EventKind::Refused, p); }

} // extern "C"
