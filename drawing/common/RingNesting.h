#pragma once
// RingNesting.h: the rings of one surface object sorted into polygons by
// how they nest, and the winding of rings. The surface writers (shapefile,
// SQL, KML) take an object's rings from the drawing as they come (any
// winding, with or without a closing vertex, holes of several faces mixed)
// and build their polygons here, each winding the rings as its format says.
//
// A ring held by an even number of the object's other rings (0, 2 ...) is
// an outer ring; one held by an odd number is a hole of the smallest ring
// that holds it. So a square with a hole gives one polygon with one hole,
// and an island inside that hole a second polygon of its own:
//
//   rings 0: 10x10 square, 1: 2x2 hole in it, 2: 1x1 island in the hole
//   NestRings -> {outer 0, holes {1}}, {outer 2, holes {}}
//
// Rings are expected not to cross (the rings of a valid surface); rings that
// touch at vertices are fine. The work is O(r² · v) for r rings of v
// vertices, boxes first.
#include <vector>

struct gRingPoint {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const gRingPoint& other) const { return x == other.x && y == other.y; }
};
// The vertices of one ring in order; a last vertex equal to the first
// (closing vertex) may be there or not.
using gRing = std::vector<gRingPoint>;

// One polygon of an object: the index of its outer ring in the list given,
// and those of its holes in list order.
struct gNestedPolygon {
    int outer = -1;
    std::vector<int> holes;
};

// The polygons of the rings, in the order of their outer rings in the list.
// Every ring of at least 3 distinct vertices is in exactly one polygon, as
// its outer ring or as one of its holes; rings with fewer are left out (the
// caller drops them first).
std::vector<gNestedPolygon> NestRings(const std::vector<gRing>& rings);

// The number of rings of the list that hold ring i, for every i (its
// nesting depth: even for outer rings, odd for holes).
std::vector<int> RingDepths(const std::vector<gRing>& rings);

// Twice the signed area of the ring (shoelace, the ring closed implicitly):
// positive when it runs counter-clockwise with the y axis up.
double RingDoubleArea(const gRing& ring);
// True when the ring runs clockwise (y axis up); false for a ring of no area.
bool IsClockwise(const gRing& ring);
// Reverses the ring when it does not run the way asked; a ring of no area
// is left as it is.
void WindRing(gRing& ring, bool clockwise);
// Appends the first vertex when the last one differs from it (nothing for an
// empty ring).
void CloseRing(gRing& ring);
// The number of different vertices of the ring (exact comparison).
int DistinctVertexCount(const gRing& ring);
// DistinctVertexCount(ring) >= 3, found in one pass that stops at the third.
bool HasThreeDistinctVertices(const gRing& ring);
