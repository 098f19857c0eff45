// RingNesting.cpp: the nesting of an object's rings into polygons, and ring
// windings.
#include "drawing/common/RingNesting.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Where a point lies against a ring.
enum class Side { Inside, Outside, Boundary };

struct Box {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

Box BoxOf(const gRing& ring)
{
    Box box{ring.front().x, ring.front().y, ring.front().x, ring.front().y};
    for (const gRingPoint& p : ring) {
        box.minX = std::min(box.minX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxX = std::max(box.maxX, p.x);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

// The distance under which a point counts as lying on an edge, relative to
// the size of the coordinates: a tenth of a millimetre for metres around
// 10^6 (the data has centimetres).
double Tolerance(const gRingPoint& p)
{
    return 1e-10 * std::max({1.0, std::fabs(p.x), std::fabs(p.y)});
}

bool OnSegment(const gRingPoint& p, const gRingPoint& a, const gRingPoint& b, double tolerance)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    if (length2 > 0.0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey <= tolerance * tolerance;
}

// Even-odd crossing test, with points on an edge told apart.
Side Locate(const gRingPoint& p, const gRing& ring)
{
    const double tolerance = Tolerance(p);
    bool inside = false;
    const size_t n = ring.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const gRingPoint& a = ring[j];
        const gRingPoint& b = ring[i];
        if (OnSegment(p, a, b, tolerance))
            return Side::Boundary;
        if ((b.y > p.y) != (a.y > p.y)) {
            const double x = b.x + (p.y - b.y) * (a.x - b.x) / (a.y - b.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside ? Side::Inside : Side::Outside;
}

bool BoxWithin(const Box& inner, const Box& outer)
{
    return inner.minX >= outer.minX && inner.minY >= outer.minY && inner.maxX <= outer.maxX
           && inner.maxY <= outer.maxY;
}

// True when ring a lies inside ring b: the first of its vertices, then of
// its edge midpoints, that is not on b's boundary decides. A ring lying
// wholly on the other's boundary (the same ring) is not inside it.
bool Within(const gRing& a, const gRing& b)
{
    for (const gRingPoint& p : a) {
        const Side side = Locate(p, b);
        if (side != Side::Boundary)
            return side == Side::Inside;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const gRingPoint& p = a[i];
        const gRingPoint& q = a[(i + 1) % a.size()];
        const Side side = Locate({(p.x + q.x) / 2, (p.y + q.y) / 2}, b);
        if (side != Side::Boundary)
            return side == Side::Inside;
    }
    return false;
}

struct Nesting {
    std::vector<int> depth;
    std::vector<int> parent;   // the smallest ring holding each ring, -1 for none
    std::vector<bool> usable;  // at least 3 distinct vertices
};

Nesting Nest(const std::vector<gRing>& rings)
{
    const int n = int(rings.size());
    Nesting nesting{std::vector<int>(size_t(n), 0), std::vector<int>(size_t(n), -1), std::vector<bool>(size_t(n))};
    std::vector<Box> boxes(static_cast<size_t>(n));
    std::vector<double> areas(size_t(n), 0.0);
    std::vector<bool>& usable = nesting.usable;
    for (int i = 0; i < n; ++i) {
        usable[size_t(i)] = HasThreeDistinctVertices(rings[size_t(i)]);
        if (!usable[size_t(i)])
            continue;
        boxes[size_t(i)] = BoxOf(rings[size_t(i)]);
        areas[size_t(i)] = std::fabs(RingDoubleArea(rings[size_t(i)]));
    }
    for (int i = 0; i < n; ++i) {
        if (!usable[size_t(i)])
            continue;
        for (int j = 0; j < n; ++j) {
            // Only a larger ring can hold another: two rings never hold
            // each other.
            if (j == i || !usable[size_t(j)] || !(areas[size_t(i)] < areas[size_t(j)])
                || !BoxWithin(boxes[size_t(i)], boxes[size_t(j)]))
                continue;
            if (!Within(rings[size_t(i)], rings[size_t(j)]))
                continue;
            ++nesting.depth[size_t(i)];
            const int p = nesting.parent[size_t(i)];
            if (p < 0 || areas[size_t(j)] < areas[size_t(p)])
                nesting.parent[size_t(i)] = j;
        }
    }
    return nesting;
}

} // namespace

std::vector<int> RingDepths(const std::vector<gRing>& rings)
{
    return Nest(rings).depth;
}

std::vector<gNestedPolygon> NestRings(const std::vector<gRing>& rings)
{
    const Nesting nesting = Nest(rings);
    const int n = int(rings.size());
    const std::vector<bool>& usable = nesting.usable;
    std::vector<gNestedPolygon> polygons;
    std::vector<int> polygonOf(size_t(n), -1);
    // A hole whose smallest holder is a hole too (rings that overlap
    // instead of nesting) stands as an outer ring of its own.
    const auto isHole = [&](int i) {
        const int p = nesting.parent[size_t(i)];
        return nesting.depth[size_t(i)] % 2 == 1 && p >= 0 && nesting.depth[size_t(p)] % 2 == 0;
    };
    for (int i = 0; i < n; ++i) {
        if (!usable[size_t(i)] || isHole(i))
            continue;
        polygonOf[size_t(i)] = int(polygons.size());
        polygons.push_back({i, {}});
    }
    for (int i = 0; i < n; ++i)
        if (usable[size_t(i)] && isHole(i))
            polygons[size_t(polygonOf[size_t(nesting.parent[size_t(i)])])].holes.push_back(i);
    return polygons;
}

double RingDoubleArea(const gRing& ring)
{
    double sum = 0.0;
    const size_t n = ring.size();
    if (n < 3)
        return 0.0;
    // Relative to the first vertex: large coordinates keep their precision.
    const gRingPoint& o = ring.front();
    for (size_t i = 1; i + 1 < n; ++i)
        sum += (ring[i].x - o.x) * (ring[i + 1].y - o.y) - (ring[i + 1].x - o.x) * (ring[i].y - o.y);
    return sum;
}

bool IsClockwise(const gRing& ring)
{
    return RingDoubleArea(ring) < 0.0;
}

void WindRing(gRing& ring, bool clockwise)
{
    const double area = RingDoubleArea(ring);
    if (area == 0.0)
        return;
    if ((area < 0.0) != clockwise)
        std::reverse(ring.begin(), ring.end());
}

void CloseRing(gRing& ring)
{
    if (!ring.empty() && !(ring.back() == ring.front()))
        ring.push_back(ring.front());
}

int DistinctVertexCount(const gRing& ring)
{
    std::vector<std::pair<double, double>> points;
    points.reserve(ring.size());
    for (const gRingPoint& p : ring)
        points.emplace_back(p.x, p.y);
    std::sort(points.begin(), points.end());
    return int(std::unique(points.begin(), points.end()) - points.begin());
}

bool HasThreeDistinctVertices(const gRing& ring)
{
    if (ring.empty())
        return false;
    // A third distinct vertex differs from the first and from the first
    // that differs from it.
    const gRingPoint& first = ring.front();
    const gRingPoint* second = nullptr;
    for (const gRingPoint& p : ring) {
        if (p == first)
            continue;
        if (!second)
            second = &p;
        else if (!(p == *second))
            return true;
    }
    return false;
}
