// BlockCycles.cpp: cycle search over the block reference graph.
#include "engine/io/BlockCycles.h"

#include "engine/model/Drawing.h"
#include "engine/model/Entities.h"

#include <QHash>
#include <utility>
#include <vector>

namespace engine::io {

bool FindBlockCycle(const Drawing& drawing)
{
    const auto& blocks = drawing.table(kBlocks);
    QHash<Handle, int> indexOf;
    for (int i = 0; i < blocks.size(); ++i)
        indexOf.insert(blocks[i]->handle(), i);
    // Edges: the blocks each block's references show (duplicates are harmless).
    std::vector<std::vector<int>> shows(size_t(blocks.size()));
    for (int i = 0; i < blocks.size(); ++i)
        for (const Entity* e = static_cast<const Block*>(blocks[i])->first(); e; e = e->next)
            if (e->type() == kBlockRef) {
                // A reference whose handle is not in the block table gets no edge, since it cannot
                // lead back to a listed block.
                const auto it = indexOf.constFind(static_cast<const BlockRefEntity*>(e)->blockShown);
                if (it != indexOf.constEnd())
                    shows[size_t(i)].push_back(it.value());
            }
    // Depth-first search with an explicit stack: 0 unseen, 1 on the path, 2 done.
    std::vector<char> state(size_t(blocks.size()), 0);
    // Each entry holds a block's index and the position of its next edge to follow, so a block
    // resumes where it stopped once the one above it is popped.
    std::vector<std::pair<int, size_t>> stack;
    // Each block is tried as a root, as a cycle may not be reachable from the earlier ones.
    for (int root = 0; root < blocks.size(); ++root) {
        if (state[size_t(root)] != 0)
            continue;
        stack.push_back({root, 0});
        state[size_t(root)] = 1;
        while (!stack.empty()) {
            auto& [node, next] = stack.back();
            if (next < shows[size_t(node)].size()) {
                // Advance before the push below: push_back can move the stack's storage, and node
                // and next refer into it.
                const int to = shows[size_t(node)][next++];
                // Blocks 0 and 1 showing each other: 0 is on the path, 1 is pushed, and its edge
                // back to 0 finds state 1. A block showing itself is caught at its own edge.
                if (state[size_t(to)] == 1)
                    return true;
                if (state[size_t(to)] == 0) {
                    state[size_t(to)] = 1;
                    stack.push_back({to, 0});
                }
            } else {
                // Done blocks are skipped later, so a block shown by two others is neither
                // searched twice nor taken for a cycle.
                state[size_t(node)] = 2;
                stack.pop_back();
            }
        }
    }
    return false;
}

} // namespace engine::io
