// IslandSegmentsTest.cpp: the island geometry without windows: shared
// edges cancelled within the tolerance, chains joined within theirs, and the
// grid-indexed chaining giving exactly the chains of the plain scan that
// restarts from the first segment after every match.
#include "app/islands/IslandSegments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Ring = std::vector<stIslandPoint>;

// The segments of rings as the recognition reads closed polylines: one per
// pair of consecutive vertices, none from the last back to the first.
template <class Store>
int AddRings(Store& store, const std::vector<Ring>& rings)
{
    int read = 0;
    for (const Ring& ring : rings)
        for (std::size_t k = 1; k < ring.size(); ++k) {
            ++read;
            store.AddSegment(ring[k - 1].x, ring[k - 1].y, ring[k].x, ring[k].y);
        }
    return read;
}

Ring Square(double x, double y, bool counterClockwise, double size = 1.0)
{
    Ring ring{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}};
    if (!counterClockwise)
        ring = Ring(ring.rbegin(), ring.rend());
    return ring;
}

// The scan as first written: every match restarts it from the first entry
// of the multimap. Test code only, the reference of the indexed chaining;
// it takes over the segments that AddSegment kept.
class PlainScan {
public:
    explicit PlainScan(cIslandSegments& from) { segments_.swap(from.Segments); }
    ~PlainScan()
    {
        for (auto& entry : segments_)
            delete entry.second;
    }
    std::vector<stIslandChain> ChainSegments()
    {
        const double e = 0.0005;
        auto near = [e](double ax, double ay, const stIslandPoint& p) {
            return std::fabs(ax - p.x) < e && std::fabs(ay - p.y) < e;
        };
        std::vector<stIslandChain> chains;
        auto cursor = segments_.begin();
        while (cursor != segments_.end()) {
            stSegR* s = cursor->second;
            segments_.erase(cursor);
            std::deque<stIslandPoint> chain{{s->x1, s->y1}, {s->x2, s->y2}};
            delete s;
            auto it = segments_.begin();
            while (it != segments_.end()) {
                const stSegR* c = it->second;
                bool matched = true;
                if (near(c->x1, c->y1, chain.back()))
                    chain.push_back({c->x2, c->y2});
                else if (near(c->x2, c->y2, chain.front()))
                    chain.push_front({c->x1, c->y1});
                else if (near(c->x2, c->y2, chain.back()))
                    chain.push_back({c->x1, c->y1});
                else if (near(c->x1, c->y1, chain.front()))
                    chain.push_front({c->x2, c->y2});
                else
                    matched = false;
                if (matched) {
                    delete c;
                    segments_.erase(it);
                    it = segments_.begin();
                } else {
                    ++it;
                }
            }
            stIslandChain result;
            result.Points.assign(chain.begin(), chain.end());
            result.Closed =
                result.Points.front().x == result.Points.back().x && result.Points.front().y == result.Points.back().y;
            chains.push_back(result);
            cursor = segments_.begin();
        }
        return chains;
    }

private:
    std::multimap<double, stSegR*> segments_;
};

struct ShapeCase {
    std::string name;
    std::vector<Ring> rings;
    int retained;
    int closedChains;
    int openChains;
    int firstChainPoints; // 0: not checked
};

class IslandShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(IslandShapes, CancelSharedEdgesAndChainTheRest)
{
    const ShapeCase& row = GetParam();
    cIslandSegments segments;
    int read = AddRings(segments, row.rings);
    int expectedRead = 0;
    for (const Ring& ring : row.rings)
        expectedRead += int(ring.size()) - 1;
    EXPECT_EQ(read, expectedRead);
    EXPECT_EQ(segments.Count(), row.retained);
    const std::vector<stIslandChain> chains = segments.ChainSegments();
    EXPECT_EQ(segments.Count(), 0);
    int closed = 0;
    for (const stIslandChain& chain : chains)
        closed += chain.Closed ? 1 : 0;
    EXPECT_EQ(closed, row.closedChains);
    EXPECT_EQ(int(chains.size()) - closed, row.openChains);
    if (row.firstChainPoints) {
        ASSERT_FALSE(chains.empty());
        EXPECT_EQ(int(chains.front().Points.size()), row.firstChainPoints);
    }
}

Ring Shifted(Ring ring, double dx, double dy)
{
    for (stIslandPoint& p : ring) {
        p.x += dx;
        p.y += dy;
    }
    return ring;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, IslandShapes,
    ::testing::Values(
        // Two unit squares sharing a side: 8 edges read, 6 kept, one ring of
        // 7 vertices with its first repeated at its end. Turning the same
        // way, the squares draw their shared side in opposite directions:
        // a vertical one still cancels, the ends being ordered by x then y.
        ShapeCase{"SideBySideBothCounterClockwise", {Square(0, 0, true), Square(1, 0, true)}, 6, 1, 0, 7},
        ShapeCase{"SideBySideOneClockwise", {Square(0, 0, true), Square(1, 0, false)}, 6, 1, 0, 7},
        ShapeCase{"StackedBothCounterClockwise", {Square(0, 0, true), Square(0, 1, true)}, 6, 1, 0, 7},
        ShapeCase{"StackedOneClockwise", {Square(0, 0, false), Square(0, 1, true)}, 6, 1, 0, 7},
        // Within the tolerance of 0.005 the side is the same edge; beyond, not
        // (the two near sides then chain into the one outline).
        ShapeCase{"OffsetBelowTolerance", {Square(0, 0, true), Shifted(Square(1, 0, true), 0.004, 0.0)}, 6, 0, 2, 4},
        ShapeCase{"OffsetAboveTolerance", {Square(0, 0, true), Shifted(Square(1, 0, true), 0.006, 0.0)}, 8, 2, 0, 5},
        ShapeCase{"EdgeDrawnThreeTimesLeavesOne", {Ring{{0, 0}, {1, 0}}, Ring{{1, 0}, {0, 0}}, Ring{{0, 0}, {1, 0}}},
                  1, 0, 1, 2},
        ShapeCase{"ChainEndsWithinToleranceJoin", {Ring{{0, 0}, {1, 0}}, Ring{{1.0004, 0}, {2, 0}}}, 2, 0, 1, 3},
        ShapeCase{"ChainEndsBeyondToleranceStayApart", {Ring{{0, 0}, {1, 0}}, Ring{{1.0006, 0}, {2, 0}}}, 2, 0, 2, 2},
        // The last point joins the first within the tolerance without
        // equalling it: the chain stays open.
        ShapeCase{"NearlyClosedChainStaysOpen", {Ring{{2.0003, 0.0001}, {1, 1}, {0, 0}, {2, 0}}}, 3, 0, 1, 4},
        ShapeCase{"EqualPointsGiveNoSegment", {Ring{{0, 0}, {0, 0}, {1, 0}}}, 1, 0, 1, 2}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Random small drawings: rings on a coarse lattice with vertices moved by
// less or more than the tolerances, so that edges cancel or not and ends
// join or not; the chains must equal the plain scan's point by point.
TEST(IslandChaining, EqualsThePlainScanOnRandomDrawings)
{
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> lattice(0, 4);
    std::uniform_int_distribution<int> ringCount(1, 6);
    std::uniform_int_distribution<int> vertexCount(2, 6);
    std::uniform_int_distribution<int> jitterKind(0, 9);
    const double jitters[] = {0.0, 0.0, 0.0, 0.0, 0.0003, -0.0004, 0.0007, 0.003, -0.0049, 0.0051};
    for (int run = 0; run < 4000; ++run) {
        std::vector<Ring> rings;
        const int n = ringCount(random);
        for (int r = 0; r < n; ++r) {
            Ring ring;
            const int vertices = vertexCount(random);
            for (int v = 0; v < vertices; ++v)
                ring.push_back({lattice(random) + jitters[jitterKind(random)],
                                lattice(random) + jitters[jitterKind(random)]});
            if (jitterKind(random) < 7)
                ring.push_back(ring.front());
            rings.push_back(ring);
        }
        cIslandSegments indexed;
        cIslandSegments kept;
        AddRings(indexed, rings);
        AddRings(kept, rings);
        PlainScan plain(kept);
        const std::vector<stIslandChain> expected = plain.ChainSegments();
        const std::vector<stIslandChain> actual = indexed.ChainSegments();
        ASSERT_EQ(actual.size(), expected.size()) << "run " << run;
        for (std::size_t c = 0; c < expected.size(); ++c) {
            ASSERT_EQ(actual[c].Closed, expected[c].Closed) << "run " << run << " chain " << c;
            ASSERT_EQ(actual[c].Points.size(), expected[c].Points.size()) << "run " << run << " chain " << c;
            for (std::size_t p = 0; p < expected[c].Points.size(); ++p) {
                ASSERT_EQ(actual[c].Points[p].x, expected[c].Points[p].x) << "run " << run;
                ASSERT_EQ(actual[c].Points[p].y, expected[c].Points[p].y) << "run " << run;
            }
        }
    }
}

TEST(IslandChaining, ProgressCountsTheSegmentsUsed)
{
    cIslandSegments segments;
    AddRings(segments, {Square(0, 0, true), Square(5, 5, true)});
    std::vector<std::pair<int, int>> calls;
    segments.ChainSegments(
        [](void* context, int done, int total) {
            static_cast<std::vector<std::pair<int, int>>*>(context)->push_back({done, total});
        },
        &calls);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{4, 8}, {8, 8}}));
}

} // namespace
