#pragma once
// PropertyList.h: the numbers an object answers, for whoever must walk all
// of them (file writers, the property window, tests that dump a drawing).
#include "engine/model/Object.h"

#include <vector>

namespace engine {

struct PropertyInfo {
    int number;
    bool computed;   // derived or read only: never to be written back
};

// The interpreted numbers of the object's kind (and entity type), then the
// numbers of its generic store in first-write order.
std::vector<PropertyInfo> PropertiesOf(const Object& object);

} // namespace engine
