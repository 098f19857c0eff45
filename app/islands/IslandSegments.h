#pragma once
// IslandSegments.h: the geometry of the island recognition, without windows
// or engine: the edges of closed polylines cut into segments, an edge drawn
// by two polylines cancelled, and the edges left chained into outlines.
//
// Order of the segments: by their x1, then in the order they were inserted
// (the order of an ordered multimap). Every chain starts at the first
// segment; it then grows by the first segment, in that order, that touches
// one of its ends, tested in a fixed order (see ChainSegments). The chaining
// finds its candidates through a grid of segment ends, so a block of a
// commune's parcels takes one pass instead of one scan per edge.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// One segment; x1 <= x2, and y1 <= y2 when both x are equal.
struct stSegR {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    // Insertion number: with the key, the segment's place in the order.
    uint64_t Order = 0;
};

struct stIslandPoint {
    double x = 0.0;
    double y = 0.0;
};

// One chained outline; closed when its last point equals its first exactly.
struct stIslandChain {
    std::vector<stIslandPoint> Points;
    bool Closed = false;
};

class cIslandSegments {
public:
    // Tolerance of the duplicate search and of the chaining.
    static constexpr double kDuplicateTolerance = 0.005;
    static constexpr double kChainTolerance = 0.0005;

    cIslandSegments() = default;
    ~cIslandSegments() { Clear(); }
    cIslandSegments(const cIslandSegments&) = delete;
    cIslandSegments& operator=(const cIslandSegments&) = delete;

    // The segment from (ax, ay) to (bx, by), its ends ordered by x then by y.
    // 0 when both points are equal, or when a segment of the multimap has
    // both ends within the tolerance (strictly) of the new one's: that one
    // is removed with the new one. 1 when the segment was inserted.
    int AddSegment(double ax, double ay, double bx, double by);
    // The segments left, in their order, as chains (see the header comment);
    // the multimap is empty afterwards. progress(done, total) after each
    // chain, when given.
    std::vector<stIslandChain> ChainSegments(void (*progress)(void* context, int done, int total) = nullptr,
                                             void* context = nullptr);

    int Count() const { return int(Segments.size()); }
    void Clear();

    // The segments in play, keyed by x1; owned.
    std::multimap<double, stSegR*> Segments;

private:
    uint64_t NextOrder = 0;
};
