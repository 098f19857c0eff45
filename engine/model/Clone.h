#pragma once
// Clone.h: copies of entities and table objects, within one drawing or
// between drawings, and the guard against cyclic block definitions.
//
// Between drawings, the table objects an entity names (layer, linetype, text
// style, block shown) are resolved by name in the target drawing and copied
// there when missing; a copied block brings its own content (recursively).
#include "engine/model/Object.h"

namespace engine {

class Block;
class Drawing;
class Entity;
class TableObject;
class Layer;

// A deep copy of `source` appended to `target` (possibly in another
// drawing); new handle and id, data string and user data copied. Null when
// the copy would make a block contain itself.
Entity* CloneEntity(const Entity& source, Block& target);

// The object of `target` that stands for `source` (same kind, same name),
// copied (with its dependencies) when missing. Same drawing: `source` itself.
TableObject* ResolveInDrawing(const TableObject& source, Drawing& target);

// Makes every block of `source` (model space excepted), or only the one
// named `name` when not empty, available by name in `target`. A same-named
// block of `target` is emptied and refilled in place so its references
// follow. Answers the number of blocks made or replaced.
int CopyBlocksBetween(Drawing& source, Drawing& target, const QString& name);

// True when block `outer` is `inner` or references `inner`, directly or
// through other blocks (depth bounded).
bool BlockContains(const Block& outer, const Block& inner);
// True when a reference to `shown` may be put into `container`.
bool ReferenceAllowed(const Block& container, const Block& shown);

// Explodes a block reference into transformed copies of its block's content
// in its owner block (content on layer "0" takes the reference's layer,
// "ByBlock" colours take the reference's colour; the block's attribute
// definitions are left out and the reference's visible attributes become texts),
// then erases it. A polyline or a road plan becomes lines and arcs (one per
// straight or curve). Answers the number of entities made.
int ExplodeEntity(Entity& entity);
// True for the kinds ExplodeEntity takes apart.
bool Explodable(const Entity& entity);

} // namespace engine
