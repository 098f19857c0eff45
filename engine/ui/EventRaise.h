#pragma once
// EventRaise.h: raising the engine's events towards the program's callbacks.
//
// A callback runs synchronously and may call any engine function, nested
// events included; the answer it gives with lcEventReturnCode is read right
// after it returns (0 when it gives none), and the answer of an outer event
// that is still running is kept across the nested one. While events are
// disabled nothing is raised and the answer is 0.
#include "engine/lcapi.h"
#include "engine/model/Engine.h"

#include <cstring>

namespace engine {
class Drawing;
}

namespace engine::ui {

inline bool EventsEnabled() { return TheEngine().events.enabled(); }

// Calls the callback of `kind` with `args` and answers its return code.
template <class Fn, class... Args>
int Raise(EventKind kind, Args... args)
{
    EventTable& events = TheEngine().events;
    Fn fn = events.template active<Fn>(kind);
    if (!fn)
        return 0;
    const int outer = events.returnCode();
    events.setReturnCode(0);
    fn(args...);
    const int answer = events.returnCode();
    events.setReturnCode(outer);
    return answer;
}

// A real passed as the two 32-bit words of its IEEE representation (low, high).
inline void SplitReal(double value, int32_t& low, int32_t& high)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    low = int32_t(uint32_t(bits & 0xFFFFFFFFu));
    high = int32_t(uint32_t(bits >> 32));
}

inline double JoinReal(int32_t low, int32_t high)
{
    const uint64_t bits = uint64_t(uint32_t(low)) | (uint64_t(uint32_t(high)) << 32);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Event 20: an entity made interactively.
void RaiseAddEntity(Handle drawing, Handle block, Handle entity);
// Event 23: the selection of `block` changed through the window `window`.
void RaiseSelection(Handle drawing, Handle block, int count, Handle entity, Handle window);
// Event 24: a property changed through the engine's own windows.
void RaisePropChanged(Handle drawing, int property, Handle object);
// Events 26-32 before an interactive edit: true when the program lets it
// happen. A drawing held for a run lets none happen: the refusal is raised
// instead of the event.
bool AllowGripMove(Handle entity, double dx, double dy);
bool AllowErase(Handle entity);
bool AllowMove(Handle entity, double dx, double dy);
bool AllowRotate(Handle entity, double x, double y, double angle);
bool AllowScale(Handle entity, double x, double y, double scale);
bool AllowMirror(Handle entity, double x1, double y1, double x2, double y2);
bool AllowPropertyEdit(Handle entity, int property);

// The refusal of a change of a busy drawing (lcDrwSetBusy): source 1 from
// the engine's windows, 2 from an entry point. Raised even while events are
// off.
void RaiseRefused(Handle drawing, int source);
// True, with the refusal raised, when `drawing` refuses the changes asked
// through the engine's windows (held for a run).
bool RefusedToWindows(const Drawing* drawing);
// The same for the drawing that owns an entity or table object.
bool RefusedToWindows(Handle object);

} // namespace engine::ui
