// TopologyTest.cpp: the topology store's initial state, cursors and clean-up.
#include "drawing/common/Topology.h"

#include <gtest/gtest.h>

namespace {

// A new store already has an entry at index 0 of both lists: null for arcs, a real face with an
// empty outline for faces. Code that walks Arcs() from 0 has to allow for that null.
TEST(cGEO, EmptyStoreAfterConstruction)
{
    cGEO store;
    EXPECT_EQ(store.Counter(), 1);
    EXPECT_DOUBLE_EQ(store.Tolerance(), 0.00001);
    EXPECT_DOUBLE_EQ(store.SecondTolerance(), 0.1);
    ASSERT_EQ(store.Arcs().size(), 1u);
    EXPECT_EQ(store.Arcs()[0], nullptr);
    ASSERT_EQ(store.Faces().size(), 1u);
    ASSERT_NE(store.Faces()[0], nullptr);
    EXPECT_EQ(store.Faces()[0]->Outline.Count(), 0);
    EXPECT_EQ(store.Faces()[0]->Values[7], 0);
    EXPECT_EQ(store.Flags(), (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_EQ(store.Layers(), (std::array<uint32_t, 4>{}));
    EXPECT_EQ(store.FirstPoint(), nullptr);
    EXPECT_EQ(store.NextPoint(), nullptr);
    EXPECT_EQ(store.FirstSegment(), nullptr);
    EXPECT_EQ(store.NextSegment(), nullptr);
    EXPECT_EQ(store.SegmentCount(), 0);
}

TEST(cGEO, CursorsWalkPointsByXAndSegmentsByStart)
{
    // The store deletes what it holds; run under the address sanitizer this
    // test also shows that nothing leaks or is freed twice.
    cGEO store;
    // Added with x 5, -1 and 2 but walked below as left, middle, right, so the order comes from x
    // and not from the adding.
    cPGEO* right = store.AddPoint(5, 0, 0);
    cPGEO* left = store.AddPoint(-1, 2, 0);
    cPGEO* middle = store.AddPoint(2, 2, 0);
    store.AddSegment(left, middle);
    store.AddSegment(middle, right);
    store.AddSegment(right, left);
    // A null end adds nothing: the answer is null and the count stays 3.
    EXPECT_EQ(store.AddSegment(nullptr, left), nullptr);
    EXPECT_EQ(store.SegmentCount(), 3);
    EXPECT_EQ(store.PointCount(), 3);

    std::vector<cPGEO*> points;
    for (cPGEO* p = store.FirstPoint(); p; p = store.NextPoint())
        points.push_back(p);
    EXPECT_EQ(points, (std::vector<cPGEO*>{left, middle, right}));
    // A further call past the end stays at null instead of starting over.
    EXPECT_EQ(store.NextPoint(), nullptr);

    int segments = 0;
    for (cSGEO* s = store.FirstSegment(); s; s = store.NextSegment()) {
        ASSERT_NE(s->Start, nullptr);
        ASSERT_NE(s->End, nullptr);
        ++segments;
    }
    EXPECT_EQ(segments, 3);
    // A segment is listed at both its points: middle ends the first and starts the second.
    EXPECT_EQ(middle->Segments.size(), 2u);
}

} // namespace
