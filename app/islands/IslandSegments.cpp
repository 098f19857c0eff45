// IslandSegments.cpp: the duplicate search over the multimap ordered by x1,
// and the chaining through a grid of segment ends.
#include "app/islands/IslandSegments.h"

#include <cmath>
#include <deque>
#include <limits>
#include <unordered_map>
#include <utility>

namespace {

bool Near(double ax, double ay, double bx, double by, double tolerance)
{
    return std::fabs(ax - bx) < tolerance && std::fabs(ay - by) < tolerance;
}

// Cells twice the chaining tolerance wide: two points closer than the
// tolerance on both axes lie in the same cell or in neighbouring ones, even
// after the rounding of the division.
constexpr double kCellSize = 2.0 * cIslandSegments::kChainTolerance;

int64_t CellOf(double v)
{
    const double cell = std::floor(v / kCellSize);
    // Beyond what a drawing holds: one cell for all, the tests still apply.
    if (!(std::fabs(cell) < 1e17))
        return 0;
    return int64_t(cell);
}

uint64_t CellKey(int64_t ix, int64_t iy)
{
    // Different cells may share a key: candidates are always tested.
    return uint64_t(ix) * 0x9E3779B97F4A7C15ull ^ uint64_t(iy);
}

} // namespace

void cIslandSegments::Clear()
{
    for (auto& entry : Segments)
        delete entry.second;
    Segments.clear();
}

int cIslandSegments::AddSegment(double ax, double ay, double bx, double by)
{
    if (ax == bx && ay == by)
        return 0;
    // Ordered by x, then by y: an edge drawn in both directions by two rings
    // always gives the same segment, vertical edges included.
    if (ax > bx || (ax == bx && ay > by)) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    constexpr double t = kDuplicateTolerance;
    for (auto it = Segments.lower_bound(ax - t); it != Segments.end(); ++it) {
        const stSegR* c = it->second;
        if (std::fabs(c->x1 - ax) > t)
            break;
        if (std::fabs(c->x1 - ax) < t && std::fabs(c->y1 - ay) < t && std::fabs(c->x2 - bx) < t
            && std::fabs(c->y2 - by) < t) {
            delete c;
            Segments.erase(it);
            return 0;
        }
    }
    auto* segment = new stSegR{ax, ay, bx, by, NextOrder++};
    // Equal keys keep their insertion order: the new entry goes last.
    Segments.emplace(ax, segment);
    return 1;
}

std::vector<stIslandChain> cIslandSegments::ChainSegments(void (*progress)(void*, int, int), void* context)
{
    // The order of the multimap, fixed while chaining (nothing is inserted):
    // a segment's rank in it decides which of two candidates comes first.
    std::vector<stSegR*> ordered;
    ordered.reserve(Segments.size());
    for (auto& entry : Segments)
        ordered.push_back(entry.second);
    const uint32_t count = uint32_t(ordered.size());
    std::vector<char> alive(count, 1);
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells;
    cells.reserve(count * 2);
    for (uint32_t rank = 0; rank < count; ++rank) {
        const stSegR* s = ordered[rank];
        const uint64_t first = CellKey(CellOf(s->x1), CellOf(s->y1));
        const uint64_t second = CellKey(CellOf(s->x2), CellOf(s->y2));
        cells[first].push_back(rank);
        if (second != first)
            cells[second].push_back(rank);
    }

    constexpr double e = kChainTolerance;
    constexpr uint32_t none = std::numeric_limits<uint32_t>::max();
    std::vector<stIslandChain> chains;
    uint32_t next = 0;
    uint32_t left = count;
    for (;;) {
        while (next < count && !alive[next])
            ++next;
        if (next == count)
            break;
        const stSegR* s = ordered[next];
        alive[next] = 0;
        --left;
        std::deque<stIslandPoint> chain{{s->x1, s->y1}, {s->x2, s->y2}};
        for (;;) {
            const stIslandPoint head = chain.front();
            const stIslandPoint tail = chain.back();
            // The first live segment, in the multimap's order, that meets
            // one of the four tests: the one the scan from the first entry
            // would stop at.
            uint32_t best = none;
            for (const stIslandPoint& end : {tail, head}) {
                const int64_t cx = CellOf(end.x);
                const int64_t cy = CellOf(end.y);
                for (int64_t dx = -1; dx <= 1; ++dx)
                    for (int64_t dy = -1; dy <= 1; ++dy) {
                        const auto found = cells.find(CellKey(cx + dx, cy + dy));
                        if (found == cells.end())
                            continue;
                        for (uint32_t rank : found->second) {
                            if (!alive[rank] || rank >= best)
                                continue;
                            const stSegR* c = ordered[rank];
                            if (Near(c->x1, c->y1, tail.x, tail.y, e) || Near(c->x2, c->y2, head.x, head.y, e)
                                || Near(c->x2, c->y2, tail.x, tail.y, e) || Near(c->x1, c->y1, head.x, head.y, e))
                                best = rank;
                        }
                    }
            }
            if (best == none)
                break;
            const stSegR* c = ordered[best];
            if (Near(c->x1, c->y1, tail.x, tail.y, e))
                chain.push_back({c->x2, c->y2});
            else if (Near(c->x2, c->y2, head.x, head.y, e))
                chain.push_front({c->x1, c->y1});
            else if (Near(c->x2, c->y2, tail.x, tail.y, e))
                chain.push_back({c->x1, c->y1});
            else
                chain.push_front({c->x2, c->y2});
            alive[best] = 0;
            --left;
        }
        stIslandChain result;
        result.Points.assign(chain.begin(), chain.end());
        result.Closed = result.Points.front().x == result.Points.back().x
                        && result.Points.front().y == result.Points.back().y;
        chains.push_back(std::move(result));
        if (progress)
            progress(context, int(count - left), int(count));
    }
    Clear();
    return chains;
}
