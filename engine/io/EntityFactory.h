#pragma once
// EntityFactory.h: a new, empty entity of a type code, for the file readers.
#include "engine/model/Entity.h"

#include <memory>

namespace engine::io {

// The entity class of a type code (102 polyline, 105 block reference, ...);
// null for a code the engine does not know. 120 gives a free-standing
// attribute (a definition); the attributes of a block reference are made by
// BlockRefEntity::addAttribute.
std::unique_ptr<Entity> MakeEntity(int type);

} // namespace engine::io
