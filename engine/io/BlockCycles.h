#pragma once
// BlockCycles.h: the check that no block of a drawing contains itself,
// directly or through references to other blocks (file readers refuse such
// drawings). Iterative: a hostile file cannot make it recurse.
namespace engine {
class Drawing;
}

namespace engine::io {

// True when some block reaches itself through its block references.
bool FindBlockCycle(const Drawing& drawing);

} // namespace engine::io
