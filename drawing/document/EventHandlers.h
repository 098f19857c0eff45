#pragma once
// EventHandlers.h: the engine-event handler list that the CAD view window
// owns (cEventHandlerList, its records stEventHandler) and the types of the
// handlers. Any window subscribes to an engine event here; the event hub
// (EventHub.h) looks the handlers of an event up and calls them in
// registration order.
//
// A handler takes exactly the parameters of the engine callback of its event,
// in the engine's order, and answers a 32-bit signed integer (the hub sums the
// answers for the events that return a code to the engine). The list keeps
// every handler as the untyped EventCallback; EventHandlerFor gives the typed
// pointer of an engine callback type and ToEventCallback / FromEventCallback
// convert between the two.
#include "engine/lcapi.h"

#include <cstdint>
#include <vector>

// An untyped handler, kept by the list; cast back to its event's type to call it.
using EventCallback = void (*)();

template <class EngineProc>
struct EventHandlerOf;
template <class... Args>
struct EventHandlerOf<void (*)(Args...)> {
    using type = int32_t (*)(Args...);
};
// The handler type of an engine callback type: EventHandlerFor<LcEventMouseProc>
// is int32_t (*)(LcHandle, int32_t, int32_t, int32_t, int32_t, double, double).
template <class EngineProc>
using EventHandlerFor = typename EventHandlerOf<EngineProc>::type;

template <class Handler>
EventCallback ToEventCallback(Handler handler)
{
    return reinterpret_cast<EventCallback>(handler);
}

template <class Handler>
Handler FromEventCallback(EventCallback callback)
{
    return reinterpret_cast<Handler>(callback);
}

// One subscription.
struct stEventHandler {
    int32_t OwnerTag = 0;     // chosen by the subscriber (the main window uses 10)
    int32_t EventNumber = 0;  // LC_EVENT_* of EngineIds.h
    EventCallback Callback = nullptr;
    LcHandle Window = 0;      // 0: serves every window
};

// The ordered list of subscriptions, in registration order, never holding
// two records of the same owner tag, event number and window. Like the CAD
// view window's own operations, each answers as if the list were absent while
// there is no active document V.
class cEventHandlerList {
public:
    cEventHandlerList() = default;
    cEventHandlerList(const cEventHandlerList&) = delete;
    cEventHandlerList& operator=(const cEventHandlerList&) = delete;

    // Appends a record and answers 1; answers 0 and adds nothing when there is
    // no active document or when a record of the same owner tag, event number
    // and window exists (the callback is not compared). The reserved value is
    // not used.
    int AddEventHandler(int32_t ownerTag, int32_t eventNumber, EventCallback callback, LcHandle window,
                        int32_t reserved = 0);

    // The callbacks of the event, in registration order: a record matches
    // when its window is 0, or the window asked for is 0, or the two are
    // equal. Empty when there is no active document. The list is the caller's
    // own copy: registrations and removals made while it is walked do not
    // change it. The reserved value is not used.
    std::vector<EventCallback> GetEventHandlers(int32_t eventNumber, LcHandle window, int32_t reserved = 0) const;

    // Deletes every record bound to that window; a window of 0 deletes
    // nothing (not even the records that serve every window); nothing without
    // an active document.
    void RemoveEventHandlers(LcHandle window);

    // Deletes every record.
    void ClearEventHandlers();

    int Count() const { return int(records_.size()); }
    // Record i in registration order; null outside 0 to Count() - 1.
    const stEventHandler* Item(int i) const;

private:
    std::vector<stEventHandler> records_;
};
