#pragma once
// EngineEntryPoint.h: an entry point of the loaded engine by name, typed,
// from the binding's table; for the tests of the entry points that the
// binding has no function of its own for.
#include "drawing/EngineBinding.h"

#include <cstring>

namespace realengine {

// Null when the engine lacks the entry point (or none is loaded).
template <class Fn>
Fn EntryPoint(const char* name)
{
    for (int i = 0; i < kCadEngineSlotCount; ++i)
        if (std::strcmp(CadEngineSlotName(i), name) == 0)
            return reinterpret_cast<Fn>(CadEngineSlotAddress(i));
    return nullptr;
}

} // namespace realengine
