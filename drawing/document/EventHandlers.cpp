// EventHandlers.cpp: the engine-event handler list of the CAD view window.
#include "drawing/document/EventHandlers.h"

#include "drawing/document/WorkspaceServices.h"

#include <algorithm>

// Keeps the subscriptions in one vector whose order is the registration order, and searches it
// linearly. Adding, looking up and removing depend on the active document V, while clearing and
// indexing work without it. Lookup treats 0 as a wildcard on either side, whereas the duplicate
// test in adding compares windows exactly, so one owner can hold both a window 0 record and a
// window 5 record for an event.
int cEventHandlerList::AddEventHandler(int32_t ownerTag, int32_t eventNumber, EventCallback callback,
                                       LcHandle window, int32_t /*reserved*/)
{
    if (!V)
        return 0;
    const bool present = std::any_of(records_.cbegin(), records_.cend(), [&](const stEventHandler& r) {
        return r.OwnerTag == ownerTag && r.EventNumber == eventNumber && r.Window == window;
    });
    if (present)
        return 0;
    records_.push_back({ownerTag, eventNumber, callback, window});
    return 1;
}

std::vector<EventCallback> cEventHandlerList::GetEventHandlers(int32_t eventNumber, LcHandle window,
                                                               int32_t /*reserved*/) const
{
    std::vector<EventCallback> callbacks;
    if (!V)
        return callbacks;
    for (const stEventHandler& r : records_)
        if (r.EventNumber == eventNumber && (r.Window == 0 || window == 0 || r.Window == window))
            callbacks.push_back(r.Callback);
    return callbacks;
}

void cEventHandlerList::RemoveEventHandlers(LcHandle window)
{
    if (!V || window == 0)
        return;
    // remove_if keeps the surviving records in their relative order, so later lookups still answer
    // in registration order.
    records_.erase(std::remove_if(records_.begin(), records_.end(),
                                  [window](const stEventHandler& r) { return r.Window == window; }),
                   records_.end());
}

void cEventHandlerList::ClearEventHandlers()
{
    records_.clear();
}

const stEventHandler* cEventHandlerList::Item(int i) const
{
    // The pointer aims into the vector, so a later add, removal or clear can invalidate it.
    return i >= 0 && i < Count() ? &records_[size_t(i)] : nullptr;
}
