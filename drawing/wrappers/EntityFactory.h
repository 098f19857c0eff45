#pragma once
// EntityFactory.h: the wrapper of the right class for an entity handle, and
// the static per-class wrappers that loops bind instead of allocating. It
// knows every entity class; the base class in Entity.h knows none of them.
#include "drawing/wrappers/Entity.h"

#include "engine/lcapi.h"

#include <cstdint>
#include <memory>

// A new wrapper of the class of the handle's type code; null for a code
// outside the table. The code is written to the out parameter in every case.
std::unique_ptr<cEnt> NewEntWrapper(LcHandle handle, int32_t& code);

// The static wrapper of class T (one per entity class and one plain cEnt),
// which lives until the process ends. Its binding holds until the next bind.
template <class T>
T& StaticEntWrapper();
// Binds the plain static wrapper and that of the handle's class to the
// handle; answers a plain cEnt on the handle.
cEnt BindEntWrapper(LcHandle handle);
