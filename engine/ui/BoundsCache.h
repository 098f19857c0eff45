#pragma once
// BoundsCache.h: the boxes of a block's live entities in draw order, kept
// until the drawing changes (its generation moves), so that picks and
// rectangle searches test boxes first and read geometry only for the few
// entities whose box meets the search.
#include "engine/model/Geometry.h"
#include "engine/model/Object.h"

#include <QVector>

namespace engine {
class Block;
}

namespace engine::ui {

struct BoundsEntry {
    Handle entity;
    Box box;
};

// Entries of `block` in draw order (bottom first); valid until the next call.
const QVector<BoundsEntry>& BlockBounds(const Block& block);

} // namespace engine::ui
