// BoundsCache.cpp: boxes of a block's entities, cached per drawing generation.
#include "engine/ui/BoundsCache.h"

#include "engine/model/Drawing.h"

namespace engine::ui {

namespace {

// Remembers the boxes of the unerased entities of the last block asked for, and rebuilds them when
// the block, its drawing or the drawing's generation differs.
struct Cache {
    Handle drawing = 0, block = 0;
    uint64_t generation = ~uint64_t(0);
    QVector<BoundsEntry> entries;
};

} // namespace

// The reference points into the one shared cache: a call for another block refills it, so finish
// with the result or copy it first.
const QVector<BoundsEntry>& BlockBounds(const Block& block)
{
    static Cache cache;
    const Drawing* d = block.drawing();
    const Handle dh = d ? d->handle() : 0;
    const uint64_t gen = d ? d->generation : 0;
    if (cache.block != block.handle() || cache.drawing != dh || cache.generation != gen) {
        cache.entries.clear();
        for (const Entity* e = block.first(); e; e = e->next)
            if (!e->erased)
                cache.entries.push_back({e->handle(), e->bounds()});
        cache.block = block.handle();
        cache.drawing = dh;
        cache.generation = gen;
    }
    return cache.entries;
}

} // namespace engine::ui
