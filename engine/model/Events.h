#pragma once
// Events.h: the engine-wide event registration table.
//
// One callback per event kind, registered by the lcOnEvent* entry points and
// raised synchronously by the engine (the window layer raises the window,
// command and editing events; load, save and regeneration raise their
// progress here). While events are disabled (lcEventsEnable(0)) nothing is
// raised but the refusal of a change. A callback may call any engine
// function, nested events included.
#include "engine/model/Value.h"

#include <array>

namespace engine {

enum class EventKind : int {
    MouseMove, MouseDown, MouseUp, MouseDblClk, MouseSnap, MouseLeave, MouseWheel, KeyDown,
    Paint, Zoom, SelectView, GetPoint, AddCommand, CmdStart, CmdFinish, CmdMouseDown,
    CmdMouseUp, CmdMouseMove, CmdString, AddEntity, Regen, FioProgress, Selection,
    PropChanged, GripSelect, GripMove, EntErase, EntMove, EntRotate, EntScale, EntMirror,
    EntProp, Help, AddStr, FontReplace, Refused,
    Count
};

class EventTable {
public:
    using AnyCallback = void (*)();

    void set(EventKind kind, AnyCallback callback) { m_callbacks[size_t(kind)] = callback; }
    AnyCallback get(EventKind kind) const { return m_callbacks[size_t(kind)]; }
    // The callback when events are enabled, else null.
    template <class Fn>
    Fn active(EventKind kind) const
    {
        return m_enabled ? reinterpret_cast<Fn>(m_callbacks[size_t(kind)]) : nullptr;
    }
    // The callback whether events are enabled or not (the refusal of a
    // change: the user asked for something and must hear why nothing
    // happens).
    template <class Fn>
    Fn registered(EventKind kind) const
    {
        return reinterpret_cast<Fn>(m_callbacks[size_t(kind)]);
    }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    // lcEventReturnCode: the answer of the callback that is running. The
    // raiser clears it before a call and reads it after.
    void setReturnCode(int code) { m_returnCode = code; }
    int returnCode() const { return m_returnCode; }

    void clear() { m_callbacks.fill(nullptr); m_enabled = true; m_returnCode = 0; }

private:
    std::array<AnyCallback, size_t(EventKind::Count)> m_callbacks{};
    bool m_enabled = true;
    int m_returnCode = 0;
};

// File progress of a drawing: mode 0 loading, 1 saving; value 0 at the start,
// 100 at the end (callers treat any non-zero value as "done").
void RaiseFileProgress(Handle drawing, int mode, int value);
// Regeneration progress 0...100 (lcDrwRegenViews with no object).
void RaiseRegenProgress(Handle drawing, int percent);

} // namespace engine
