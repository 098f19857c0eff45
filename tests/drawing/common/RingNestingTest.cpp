// RingNestingTest.cpp: the rings of an object sorted into polygons by their
// nesting (holes of several faces, islands in holes, rings touching at a
// vertex, degenerate rings), and ring windings.
#include "drawing/common/RingNesting.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

gRing Square(double x, double y, double size, bool clockwise = false)
{
    gRing ring{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    if (clockwise)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

struct NestingCase {
    std::string name;
    std::vector<gRing> rings;
    std::vector<gNestedPolygon> polygons;
};

void PrintTo(const NestingCase& c, std::ostream* out)
{
    *out << c.name;
}

class RingNesting : public ::testing::TestWithParam<NestingCase> {};

TEST_P(RingNesting, GivesThePolygonsOfTheRings)
{
    const std::vector<gNestedPolygon> polygons = NestRings(GetParam().rings);
    const std::vector<gNestedPolygon>& expected = GetParam().polygons;
    ASSERT_EQ(polygons.size(), expected.size());
    for (size_t i = 0; i < polygons.size(); ++i) {
        EXPECT_EQ(polygons[i].outer, expected[i].outer) << "polygon " << i;
        EXPECT_EQ(polygons[i].holes, expected[i].holes) << "polygon " << i;
    }
}

// A square with a 2×2 hole, in every winding, with and without closing
// vertex; a hole listed before its outer ring; an island in the hole; holes
// of two faces mixed; a hole touching its outer ring at a vertex; rings of
// fewer than 3 distinct vertices left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, RingNesting,
    ::testing::Values(
        NestingCase{"square_alone", {Square(0, 0, 10)}, {{0, {}}}},
        NestingCase{"hole_same_winding", {Square(0, 0, 10), Square(4, 4, 2)}, {{0, {1}}}},
        NestingCase{"hole_both_clockwise", {Square(0, 0, 10, true), Square(4, 4, 2, true)}, {{0, {1}}}},
        NestingCase{"hole_first", {Square(4, 4, 2), Square(0, 0, 10, true)}, {{1, {0}}}},
        NestingCase{"closed_rings",
                    {gRing{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, gRing{{4, 4}, {4, 6}, {6, 6}, {6, 4}, {4, 4}}},
                    {{0, {1}}}},
        NestingCase{"island_in_hole", {Square(0, 0, 10), Square(3, 3, 4), Square(4.5, 4.5, 1)}, {{0, {1}}, {2, {}}}},
        NestingCase{"lake_in_island_in_hole",
                    {Square(0, 0, 10), Square(2, 2, 6), Square(3, 3, 4), Square(4, 4, 2)},
                    {{0, {1}}, {2, {3}}}},
        NestingCase{"two_faces_with_holes",
                    {Square(0, 0, 10), Square(20, 0, 10), Square(22, 2, 2), Square(2, 2, 2), Square(25, 5, 2)},
                    {{0, {3}}, {1, {2, 4}}}},
        NestingCase{"hole_touching_outer_at_a_vertex", {Square(0, 0, 10), gRing{{0, 0}, {3, 1}, {1, 3}}}, {{0, {1}}}},
        NestingCase{"hole_on_outer_edge", {Square(0, 0, 10), gRing{{0, 2}, {3, 3}, {0, 4}}}, {{0, {1}}}},
        NestingCase{"side_by_side_sharing_an_edge", {Square(0, 0, 10), Square(10, 0, 10)}, {{0, {}}, {1, {}}}},
        NestingCase{"degenerate_rings_left_out",
                    {gRing{{1, 1}, {2, 2}, {1, 1}}, Square(0, 0, 10), gRing{}, gRing{{5, 5}}},
                    {{1, {}}}}),
    [](const auto& info) { return info.param.name; });

TEST(RingDepths, CountTheRingsHoldingEachRing)
{
    const std::vector<int> depths =
        RingDepths({Square(0, 0, 10), Square(2, 2, 6), Square(3, 3, 4), Square(4, 4, 2), Square(20, 20, 1)});
    EXPECT_EQ(depths, (std::vector<int>{0, 1, 2, 3, 0}));
}

TEST(RingWinding, ClockwiseRingsWithTheYAxisUp)
{
    gRing ring = Square(0, 0, 10);
    EXPECT_FALSE(IsClockwise(ring));
    EXPECT_DOUBLE_EQ(RingDoubleArea(ring), 200.0);
    WindRing(ring, true);
    EXPECT_TRUE(IsClockwise(ring));
    EXPECT_DOUBLE_EQ(RingDoubleArea(ring), -200.0);
    WindRing(ring, true);
    EXPECT_TRUE(IsClockwise(ring)) << "a ring already wound so stays";
    // Far from the origin the area keeps its precision.
    gRing far = Square(877206.16, 6571888.82, 0.01);
    EXPECT_NEAR(RingDoubleArea(far), 2e-4, 1e-9);
    gRing flat{{0, 0}, {1, 1}, {2, 2}};
    WindRing(flat, true);
    EXPECT_EQ(flat.front(), (gRingPoint{0, 0})) << "a ring of no area is left as it is";
}

TEST(RingWinding, ClosingAndDistinctVertices)
{
    gRing ring = Square(0, 0, 1);
    CloseRing(ring);
    ASSERT_EQ(ring.size(), 5u);
    EXPECT_EQ(ring.back(), ring.front());
    CloseRing(ring);
    EXPECT_EQ(ring.size(), 5u);
    EXPECT_EQ(DistinctVertexCount(ring), 4);
    EXPECT_EQ(DistinctVertexCount({{0, 0}, {1, 0}, {0, 0}, {1, 0}}), 2);
    gRing empty;
    CloseRing(empty);
    EXPECT_TRUE(empty.empty());
}

// The one-pass test agrees with the count on rings of few distinct points
// repeated in any order, -0 and 0 being one.
TEST(RingWinding, ThreeDistinctVerticesAsTheCountSays)
{
    const gRingPoint points[] = {{0, 0}, {-0.0, 0}, {1, 0}, {0, 1}, {1, 1}, {877206.16, 71888.82}};
    std::mt19937 random(20261216);
    int mismatches = 0;
    for (int i = 0; i < 20000; ++i) {
        gRing ring;
        const int size = int(random() % 7);
        const int kinds = 1 + int(random() % 6);
        for (int k = 0; k < size; ++k)
            ring.push_back(points[random() % kinds]);
        if (HasThreeDistinctVertices(ring) != (DistinctVertexCount(ring) >= 3))
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
}

} // namespace
