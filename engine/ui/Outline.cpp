// Outline.cpp: entity geometry as polylines for hit tests and snaps.
#include "engine/ui/Outline.h"

#include "engine/model/Drawing.h"
#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/model/RoadPlan.h"
#include "engine/ui/Dimensions.h"

#include <cmath>

namespace engine::ui {

namespace {

// Reduces entities to points, chains of straight pieces and filled polygons, and answers geometric
// questions about them. AppendOutline adds one entity to the caller's Outline and calls itself for
// the contents of block references, carrying the combined transform and the nesting depth along.
// The distance, crossing and rectangle tests then read just that Outline, so they see curves as
// chords. Snap, tangent and radial points are computed from the entity's own centres, radii and
// angles instead. Nothing is kept between calls.
constexpr int kMaxDepth = 8;
// Parts an outline takes from inside block references: references nesting
// many references multiply at every level, so past this count a reference
// gives its box.
constexpr qsizetype kMaxReferencedParts = 200000;

// The box as a closed polygon.
QPolygonF BoxPolygon(const Box& b)
{
    // The first corner is repeated at the end because paths are read as open chains: without it
    // the left side would be missing.
    return QPolygonF({QPointF(b.minX, b.minY), QPointF(b.maxX, b.minY), QPointF(b.maxX, b.maxY),
                      QPointF(b.minX, b.maxY), QPointF(b.minX, b.minY)});
}

// Gives steps + 1 points, both ends included. `sweep` is signed, so a negative one runs clockwise.
QPolygonF CirclePolygon(double cx, double cy, double r, double start, double sweep, int steps)
{
    QPolygonF poly;
    for (int i = 0; i <= steps; ++i) {
        const double a = start + sweep * i / steps;
        poly << QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return poly;
}

void AddPolylinePaths(const QVector<Vertex*>& list, bool closed, Outline& out, const QTransform& map)
{
    QVector<QPointF> arc;
    for (const PolylineEntity::Path& path : PolylineEntity::PathsOf(list)) {
        QPolygonF poly;
        poly << map.map(list[path.first]->point());
        // `last` is an index, not a count. Vertices 0 to 3 give three segments when open and four
        // when closed, the fourth leading back to the first vertex.
        const int segments = closed ? path.last - path.first + 1 : path.last - path.first;
        for (int s = 0; s < segments; ++s) {
            const Vertex* a = list[path.first + s];
            const Vertex* b = list[path.first + s == path.last ? path.first : path.first + s + 1];
            // The bulge of a vertex shapes the segment that starts there. The arc is flattened in
            // the entity's own coordinates and mapped point by point, so it also comes out right
            // under a map that mirrors or stretches unevenly.
            if (a->bulge != 0) {
                arc.clear();
                FlattenBulge(a->point(), b->point(), a->bulge, PolylineEntity::kFlattenStep, arc);
                for (const QPointF& p : arc)
                    poly << map.map(p);
            }
            poly << map.map(b->point());
        }
        // An open path of one vertex has no segment, so it is kept as a node that can still be
        // hit.
        if (poly.size() == 1)
            out.nodes << poly.front();
        else
            out.paths << poly;
    }
}

// The corners are mapped one by one, so turned text keeps a turned box. The box goes in twice: as
// an area for hits inside it and as a path for its edges.
void AddTextBox(const Drawing* d, const TextPlacement& place, Outline& out, const QTransform& map)
{
    QPointF c[4];
    place.corners(d, c);
    QPolygonF poly;
    for (const QPointF& p : c)
        poly << map.map(p);
    poly << poly.front();
    out.areas << poly;
    out.paths << poly;
}

// Calls fn(a, b) for every segment of a polyline, closing segments included.
template <class F>
void ForEachSegment(const PolylineEntity& pl, F&& fn)
{
    const auto& list = pl.vertices.items;
    for (const PolylineEntity::Path& path : PolylineEntity::PathsOf(list)) {
        const int segments = pl.closed ? path.last - path.first + 1 : path.last - path.first;
        for (int s = 0; s < segments; ++s)
            fn(*list[path.first + s], *list[path.first + s == path.last ? path.first : path.first + s + 1]);
    }
}

} // namespace

// `map` leads from the coordinates of the entity to those of the outline. Results are added to
// what `out` already holds, so one outline can gather several entities. `depth` is the number of
// block references around the entity.
void AppendOutline(const Entity& e, Outline& out, const QTransform& map, int depth)
{
    switch (e.type()) {
    case kPoint: {
        const auto& p = static_cast<const PointEntity&>(e);
        out.nodes << map.map(QPointF(p.x, p.y));
        return;
    }
    case kLine: {
        const auto& l = static_cast<const LineEntity&>(e);
        out.paths << QPolygonF({map.map(QPointF(l.x1, l.y1)), map.map(QPointF(l.x2, l.y2))});
        return;
    }
    case kPolyline: {
        const auto& pl = static_cast<const PolylineEntity&>(e);
        // Remembers where this polyline's paths start, so that paths of entities added earlier are
        // not turned into areas.
        const int before = int(out.paths.size());
        AddPolylinePaths(pl.vertices.items, pl.closed, out, map);
        if (pl.closed && pl.filled)
            for (int i = before; i < out.paths.size(); ++i)
                out.areas << out.paths[i];
        return;
    }
    case kMline: {
        const auto& m = static_cast<const MlineEntity&>(e);
        QPolygonF poly;
        for (const Vertex* v : m.vertices.items)
            poly << map.map(v->point());
        if (m.closed && !poly.isEmpty())
            poly << poly.front();
        out.paths << poly;
        return;
    }
    case kRoadPlan: {
        const QVector<QPointF> chain = static_cast<const RoadPlanEntity&>(e).path();
        if (chain.size() == 1)
            out.nodes << map.map(chain.front());
        else if (!chain.isEmpty())
            out.paths << map.map(QPolygonF(chain));
        return;
    }
    case kCircle: {
        const auto& c = static_cast<const CircleEntity&>(e);
        // 72 chords of 5 degrees each. A chord lies inside the circle by at most about 0.001 of
        // the radius, roughly 0.1 for a radius of 100.
        out.paths << map.map(CirclePolygon(c.cx, c.cy, c.radius, 0, 2 * kPi, 72));
        return;
    }
    case kArc: {
        const auto& a = static_cast<const ArcEntity&>(e);
        // The count of 48 is fixed, so short arcs come out finer: a quarter circle has steps of
        // under 2 degrees.
        out.paths << map.map(CirclePolygon(a.cx, a.cy, a.radius, a.startAngle, a.sweep, 48));
        return;
    }
    case kEllipse: {
        const auto& el = static_cast<const EllipseEntity&>(e);
        double start = el.startParam, end = el.endParam;
        // Equal parameters stand for the whole ellipse, not for an empty arc.
        if (std::fabs(end - start) < 1e-12) { start = 0; end = 2 * kPi; }
        // The arc runs from start towards growing parameters. From 3/2 pi to 1/2 pi the end
        // becomes 5/2 pi, a sweep of pi through 0.
        while (end <= start)
            end += 2 * kPi;
        QPolygonF poly;
        for (int i = 0; i <= 72; ++i)
            poly << map.map(el.pointAt(start + (end - start) * i / 72));
        out.paths << poly;
        return;
    }
    case kRect: {
        const auto& r = static_cast<const RectEntity&>(e);
        QPointF c[4];
        r.corners(c);
        QPolygonF poly;
        for (const QPointF& p : c)
            poly << map.map(p);
        poly << poly.front();
        // Added as a path alone, without an area: a point inside the rectangle counts by its
        // distance to the sides, unlike the face below.
        out.paths << poly;
        return;
    }
    case kFace: {
        const auto& f = static_cast<const FaceEntity&>(e);
        QPolygonF poly;
        for (const auto& k : f.corner)
            poly << map.map(QPointF(k[0], k[1]));
        poly << poly.front();
        out.paths << poly;
        out.areas << poly;
        return;
    }
    case kText:
        AddTextBox(e.drawing(), static_cast<const TextEntity&>(e).place, out, map);
        return;
    case kAttribute: {
        const auto& a = static_cast<const AttributeEntity&>(e);
        if (a.shown())
            AddTextBox(e.drawing(), a.shownPlacement(), out, map);
        return;
    }
    case kHatch: {
        const auto& h = static_cast<const HatchEntity&>(e);
        for (const auto& loop : h.loops) {
            QPolygonF poly;
            for (const QPointF& p : loop)
                poly << map.map(p);
            // A loop without points has no front() to repeat.
            if (!poly.isEmpty())
                poly << poly.front();
            out.paths << poly;
            out.areas << poly;
        }
        return;
    }
    case kBlockRef: {
        const auto& ref = static_cast<const BlockRefEntity&>(e);
        const Block* shown = ref.shownBlock();
        // Counts everything in the outline so far, whichever reference it came from, so the limit
        // holds for the whole outline and not per reference.
        const qsizetype parts = out.paths.size() + out.nodes.size() + out.areas.size();
        // Past the limit the box stands in for the contents. From depth 8 on there is not even a
        // box, just the insertion point and the attributes, which also ends the descent when
        // blocks contain each other.
        if (shown && depth < kMaxDepth && parts >= kMaxReferencedParts) {
            if (const Box b = ref.bounds(); b.valid())
                out.paths << map.map(BoxPolygon(b));
        } else if (shown && depth < kMaxDepth) {
            // QTransform products apply the left factor first: block contents go through the
            // placement of the reference and then through the outer map.
            const QTransform inner = ref.placement() * map;
            for (const Entity* c = shown->first(); c; c = c->next)
                if (!c->erased && c->type() != kAttribute)
                    AppendOutline(*c, out, inner, depth + 1);
        }
        // Added in each case, so a reference whose block is missing or empty can still be hit at
        // its insertion point.
        out.nodes << map.map(QPointF(ref.x, ref.y));
        // The attributes carried by the reference use `map`, not `inner`: their coordinates are
        // those of the space the reference stands in. The attributes inside the block were skipped
        // above.
        for (const AttributeEntity* a : ref.attributes)
            if (a && !a->erased)
                AppendOutline(*a, out, map, depth + 1);
        return;
    }
    default: {
        // Dimensions give the lines they are drawn with. When none can be built, and for the types
        // not handled above, the bounding box has to do.
        DimensionGraphic g;
        if (IsDimensionType(e.type()) && BuildDimension(static_cast<const GenericEntity&>(e), e.drawing(), 0, g)) {
            for (const QPolygonF& line : g.lines)
                out.paths << map.map(line);
            return;
        }
        if (const Box b = e.bounds(); b.valid())
            out.paths << map.map(BoxPolygon(b));
        return;
    }
    }
}

// Projects p onto the line through a and b; t is the position along it, 0 at a and 1 at b. For p
// (3, 4) and a segment from (0, 0) to (10, 0), t is 0.3 and the answer (3, 0). With b at (2, 0), t
// would be 1.5 and is cut to 1, which gives b.
QPointF NearestOnSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    // A segment of no length would divide by zero; its one point is the answer.
    if (len2 <= 0)
        return a;
    double t = ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return a + d * t;
}

// Measures to paths and nodes. Areas do not count, so a point deep inside a filled shape is as far
// away as its border; InsideAreas answers for the inside.
double DistanceToOutline(const Outline& o, const QPointF& p)
{
    // An empty outline answers this value, which is beyond any usual hit tolerance.
    double best = 1e300;
    for (const QPolygonF& path : o.paths) {
        for (int i = 0; i + 1 < path.size(); ++i) {
            const QPointF q = NearestOnSegment(p, path[i], path[i + 1]);
            best = std::min(best, std::hypot(q.x() - p.x(), q.y() - p.y()));
        }
        if (path.size() == 1)
            best = std::min(best, std::hypot(path[0].x() - p.x(), path[0].y() - p.y()));
    }
    for (const QPointF& n : o.nodes)
        best = std::min(best, std::hypot(n.x() - p.x(), n.y() - p.y()));
    return best;
}

// The areas are tested one after another, and one hit is enough. The odd-even rule works within a
// single polygon: where it overlaps itself twice, the point is outside.
bool InsideAreas(const Outline& o, const QPointF& p)
{
    for (const QPolygonF& a : o.areas)
        if (a.containsPoint(p, Qt::OddEvenFill))
            return true;
    return false;
}

// Solves a + t * r = c + u * s. For a (0, 0), b (10, 0), c (4, -1) and d (4, 1), denom is 20, t is
// 0.4 and u is 0.5, so they meet at (4, 0). Touching at an end point counts. `at` may be null and
// is written only when the answer is true.
bool SegmentIntersection(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d,
                         QPointF* at)
{
    const QPointF r = b - a, s = d - c;
    const double denom = r.x() * s.y() - r.y() * s.x();
    const QPointF ac = c - a;
    if (std::fabs(denom) < 1e-300) {
        // Parallel: touching when collinear and overlapping.
        if (std::fabs(ac.x() * r.y() - ac.y() * r.x()) > 1e-12 * (1 + std::fabs(ac.x()) + std::fabs(ac.y())))
            return false;
        const double len2 = r.x() * r.x() + r.y() * r.y();
        // With a equal to b there is no direction to measure along, and the answer is false.
        if (len2 <= 0)
            return false;
        // Positions of c and d along a-b, where a is 0 and b is 1. The segments overlap when the
        // range between t0 and t1 meets the range from 0 to 1.
        const double t0 = (ac.x() * r.x() + ac.y() * r.y()) / len2;
        const QPointF ad = d - a;
        const double t1 = (ad.x() * r.x() + ad.y() * r.y()) / len2;
        if (std::max(t0, t1) < 0 || std::min(t0, t1) > 1)
            return false;
        // One point of the overlap stands for all of it: c, or the end of a-b next to it. On a
        // segment from 0 to 10, c at 4 gives 4, while c at -2 with d at 5 gives 0.
        if (at)
            *at = a + r * std::clamp(t0, 0.0, 1.0);
        return true;
    }
    const double t = (ac.x() * s.y() - ac.y() * s.x()) / denom;
    const double u = (ac.x() * r.y() - ac.y() * r.x()) / denom;
    if (t < 0 || t > 1 || u < 0 || u > 1)
        return false;
    if (at)
        *at = a + r * t;
    return true;
}

// Asks paths and nodes, not areas: a segment lying wholly inside a filled shape does not cross it.
bool OutlineCrossesSegment(const Outline& o, const QPointF& a, const QPointF& b)
{
    for (const QPolygonF& path : o.paths)
        for (int i = 0; i + 1 < path.size(); ++i)
            if (SegmentIntersection(a, b, path[i], path[i + 1], nullptr))
                return true;
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    for (const QPointF& n : o.nodes) {
        const QPointF q = NearestOnSegment(n, a, b);
        // A node has no width, so it needs a tolerance. It grows with the segment: about 1e-6 for
        // a length of 1000.
        if (std::hypot(q.x() - n.x(), q.y() - n.y()) <= 1e-9 * (1 + len))
            return true;
    }
    return false;
}

// Tries the cheap answers first: points inside, then edges that cross, then, with `withAreas`, a
// rectangle surrounded by a fill. The borders of `rect` belong to it.
bool OutlineMeetsRect(const Outline& o, const Box& rect, bool withAreas)
{
    auto inside = [&rect](const QPointF& p) {
        return rect.minX <= p.x() && p.x() <= rect.maxX && rect.minY <= p.y() && p.y() <= rect.maxY;
    };
    const QPointF c[4] = {{rect.minX, rect.minY}, {rect.maxX, rect.minY}, {rect.maxX, rect.maxY},
                          {rect.minX, rect.maxY}};
    // Needed for long pieces that pass right through the rectangle without having a point in it.
    auto crossesEdge = [&c](const QPointF& a, const QPointF& b) {
        for (int k = 0; k < 4; ++k)
            if (SegmentIntersection(a, b, c[k], c[(k + 1) % 4], nullptr))
                return true;
        return false;
    };
    auto pathMeets = [&](const QPolygonF& path) {
        for (const QPointF& p : path)
            if (inside(p))
                return true;
        for (int i = 0; i + 1 < path.size(); ++i)
            if (crossesEdge(path[i], path[i + 1]))
                return true;
        return false;
    };
    for (const QPolygonF& path : o.paths)
        if (pathMeets(path))
            return true;
    for (const QPointF& n : o.nodes)
        if (inside(n))
            return true;
    for (const QPolygonF& a : withAreas ? o.areas : QVector<QPolygonF>()) {
        // An area is closed by meaning, even if its last point does not repeat the first, so the
        // closing side is tested separately.
        if (pathMeets(a) || (!a.isEmpty() && pathMeets(QPolygonF{a.back(), a.front()})))
            return true;
        // One corner is enough: no side of the area meets the rectangle by now, so the rectangle
        // is either wholly inside or wholly outside.
        if (a.containsPoint(c[0], Qt::OddEvenFill))
            return true;   // the rectangle lies inside the area
    }
    return false;
}

bool EntityMeetsRect(const Entity& e, const Box& rect, bool withAreas)
{
    // Entities whose boxes lie apart from the rectangle are dropped here, before the cost of
    // building an outline.
    const Box bounds = e.bounds();
    if (!bounds.intersects(rect))
        return false;
    switch (e.type()) {
    case kLine:
    case kPolyline:
    case kRoadPlan:
        return e.touches(rect);   // exact already
    default:
        break;
    }
    // A box wholly inside the rectangle meets it whatever the shape.
    if (withAreas && rect.minX <= bounds.minX && bounds.maxX <= rect.maxX && rect.minY <= bounds.minY
        && bounds.maxY <= rect.maxY)
        return true;
    Outline o;
    AppendOutline(e, o);
    if (o.paths.isEmpty() && o.nodes.isEmpty() && o.areas.isEmpty())
        return e.touches(rect);   // no outline known: its box
    return OutlineMeetsRect(o, rect, withAreas);
}

// Adds the points of the kinds set in the bit mask, in the entity's own coordinates and without
// choosing among them or removing duplicates. Contents of block references are not entered: a
// reference offers its insertion point alone.
void SnapCandidates(const Entity& e, int mask, QVector<QPointF>& out)
{
    switch (e.type()) {
    case kPoint:
        if (mask & kSnapNode) {
            const auto& p = static_cast<const PointEntity&>(e);
            out << QPointF(p.x, p.y);
        }
        return;
    case kLine: {
        const auto& l = static_cast<const LineEntity&>(e);
        if (mask & kSnapEnd)
            out << QPointF(l.x1, l.y1) << QPointF(l.x2, l.y2);
        if (mask & kSnapMiddle)
            out << QPointF((l.x1 + l.x2) / 2, (l.y1 + l.y2) / 2);
        return;
    }
    case kPolyline: {
        const auto& pl = static_cast<const PolylineEntity&>(e);
        if (mask & kSnapEnd)
            for (const Vertex* v : pl.vertices.items)
                out << v->point();
        ForEachSegment(pl, [&](const Vertex& a, const Vertex& b) {
            ArcSegment arc;
            // False for a straight segment; `arc` is read only when this is true.
            const bool curved = BulgeArc(a.point(), b.point(), a.bulge, arc);
            if (mask & kSnapMiddle) {
                if (curved) {
                    // The middle lies at half the sweep, on the arc and not on its chord. For
                    // radius 10 around the origin from 0 to 90 degrees it is about (7.07, 7.07),
                    // where the chord would give (5, 5).
                    const double m = arc.startAngle + arc.sweep / 2;
                    out << arc.center + QPointF(std::cos(m), std::sin(m)) * arc.radius;
                } else
                    out << (a.point() + b.point()) / 2;
            }
            if (curved && (mask & kSnapCentre))
                out << arc.center;
        });
        return;
    }
    case kRoadPlan: {
        // Ends and tangent points, middles of the pieces, centres of the curves.
        const QVector<AlignmentPoint> a = static_cast<const RoadPlanEntity&>(e).alignment();
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (mask & kSnapEnd)
                out << a[i].point;
            // The last point ends the alignment: it counts as an end but starts no piece. Leaving
            // here also keeps a[i + 1] within the list.
            if (i + 1 == a.size())
                break;
            ArcSegment arc;
            const bool curved = BulgeArc(a[i].point, a[i + 1].point, a[i].bulge, arc);
            if (mask & kSnapMiddle) {
                if (curved) {
                    const double m = arc.startAngle + arc.sweep / 2;
                    out << arc.center + QPointF(std::cos(m), std::sin(m)) * arc.radius;
                } else
                    out << (a[i].point + a[i + 1].point) / 2;
            }
            if (curved && (mask & kSnapCentre))
                out << arc.center;
        }
        return;
    }
    case kCircle: {
        const auto& c = static_cast<const CircleEntity&>(e);
        if (mask & kSnapCentre)
            out << QPointF(c.cx, c.cy);
        if (mask & kSnapQuadrant)
            out << QPointF(c.cx + c.radius, c.cy) << QPointF(c.cx, c.cy + c.radius)
                << QPointF(c.cx - c.radius, c.cy) << QPointF(c.cx, c.cy - c.radius);
        return;
    }
    case kArc: {
        const auto& a = static_cast<const ArcEntity&>(e);
        if (mask & kSnapCentre)
            out << QPointF(a.cx, a.cy);
        if (mask & kSnapEnd)
            out << a.startPoint() << a.endPoint();
        if (mask & kSnapMiddle) {
            // The sweep is signed, so half of it leads to the middle in either direction.
            const double m = a.startAngle + a.sweep / 2;
            out << QPointF(a.cx + a.radius * std::cos(m), a.cy + a.radius * std::sin(m));
        }
        return;
    }
    case kEllipse: {
        const auto& el = static_cast<const EllipseEntity&>(e);
        if (mask & kSnapCentre)
            out << QPointF(el.cx, el.cy);
        if (mask & kSnapQuadrant)
            for (int k = 0; k < 4; ++k)
                out << el.pointAt(k * kPi / 2);
        return;
    }
    case kRect: {
        const auto& r = static_cast<const RectEntity&>(e);
        QPointF c[4];
        r.corners(c);
        for (int i = 0; i < 4; ++i) {
            if (mask & kSnapEnd)
                out << c[i];
            if (mask & kSnapMiddle)
                out << (c[i] + c[(i + 1) % 4]) / 2;
        }
        if (mask & kSnapCentre)
            out << QPointF(r.cx, r.cy);
        return;
    }
    case kText: {
        if (mask & kSnapInsertion) {
            const auto& t = static_cast<const TextEntity&>(e);
            out << QPointF(t.place.x, t.place.y);
        }
        return;
    }
    case kAttribute: {
        if (mask & kSnapInsertion) {
            const auto& a = static_cast<const AttributeEntity&>(e);
            out << QPointF(a.place.x, a.place.y);
        }
        return;
    }
    case kMText: {
        if (mask & kSnapInsertion) {
            const auto& t = static_cast<const MTextEntity&>(e);
            out << QPointF(t.x, t.y);
        }
        return;
    }
    case kBlockRef: {
        if (mask & kSnapInsertion) {
            const auto& r = static_cast<const BlockRefEntity&>(e);
            out << QPointF(r.x, r.y);
        }
        return;
    }
    case kMline: {
        if (mask & kSnapEnd)
            for (const Vertex* v : static_cast<const MlineEntity&>(e).vertices.items)
                out << v->point();
        return;
    }
    case kFace: {
        if (mask & kSnapEnd)
            for (const auto& k : static_cast<const FaceEntity&>(e).corner)
                out << QPointF(k[0], k[1]);
        return;
    }
    default:
        return;
    }
}

namespace {

// True when `angle` lies on the arc starting at `start` with signed `sweep`
// (always on a full circle, |sweep| >= 2 pi).
bool OnArc(double angle, double start, double sweep)
{
    // Kept apart because the remainder below would measure a full turn as 0.
    if (std::fabs(sweep) >= 2 * kPi)
        return true;
    // The angle travelled from the start in the direction of the sweep, brought into 0 to 2 pi.
    // For start 350, sweep 20 and angle 5 degrees, 5 - 350 = -345 becomes 15, which is within 20.
    // For a negative sweep the difference is taken the other way round.
    double along = std::fmod(sweep >= 0 ? angle - start : start - angle, 2 * kPi);
    if (along < 0)
        along += 2 * kPi;
    // The slack keeps the far end of the arc on it despite rounding.
    return along <= std::fabs(sweep) + 1e-12;
}

// Calls fn(centre, radius, start, sweep) for every circle and arc of the
// entity: circles, arcs, bulged polyline segments and road plan curves.
template <typename F>
void ForEachCurve(const Entity& e, F&& fn)
{
    // Ellipses are not among the curves, so they give neither tangent nor radial points.
    switch (e.type()) {
    case kCircle: {
        const auto& c = static_cast<const CircleEntity&>(e);
        fn(QPointF(c.cx, c.cy), c.radius, 0.0, 2 * kPi);
        return;
    }
    case kArc: {
        const auto& a = static_cast<const ArcEntity&>(e);
        fn(QPointF(a.cx, a.cy), a.radius, a.startAngle, a.sweep);
        return;
    }
    case kPolyline:
        ForEachSegment(static_cast<const PolylineEntity&>(e), [&](const Vertex& a, const Vertex& b) {
            ArcSegment arc;
            // Straight segments have no arc and are passed over.
            if (BulgeArc(a.point(), b.point(), a.bulge, arc))
                fn(arc.center, arc.radius, arc.startAngle, arc.sweep);
        });
        return;
    case kRoadPlan: {
        const QVector<AlignmentPoint> a = static_cast<const RoadPlanEntity&>(e).alignment();
        for (qsizetype i = 0; i + 1 < a.size(); ++i) {
            ArcSegment arc;
            if (BulgeArc(a[i].point, a[i + 1].point, a[i].bulge, arc))
                fn(arc.center, arc.radius, arc.startAngle, arc.sweep);
        }
        return;
    }
    default:
        return;
    }
}

} // namespace

// Finds the points where lines from `from` touch the circles and arcs of the entity. Centre,
// touching point and `from` form a triangle with its right angle at the touching point, so the
// angle at the centre has the cosine r / dist.
void TangentCandidates(const Entity& e, const QPointF& from, QVector<QPointF>& out)
{
    ForEachCurve(e, [&](const QPointF& centre, double r, double start, double sweep) {
        const QPointF d = from - centre;
        const double dist = std::hypot(d.x(), d.y());
        // From inside the circle or on it there are no two tangents, and inside it acos would get
        // a value above 1 and give NaN.
        if (!(r > 0) || dist <= r * (1 + 1e-12))
            return;
        const double base = std::atan2(d.y(), d.x());
        // For radius 5 around the origin and `from` at (10, 0) this is 60 degrees, which gives the
        // points (2.5, 4.33) and (2.5, -4.33).
        const double spread = std::acos(r / dist);
        for (double a : {base + spread, base - spread})
            if (OnArc(a, start, sweep))
                out << centre + QPointF(std::cos(a), std::sin(a)) * r;
    });
}

// Finds where the line from the centre through p meets the curve, that is, the feet of the
// perpendiculars from p. For radius 5 around the origin and p at (8, 0) that is (5, 0), and with
// `bothSides` also (-5, 0).
void RadialCandidates(const Entity& e, const QPointF& p, bool bothSides, QVector<QPointF>& out)
{
    ForEachCurve(e, [&](const QPointF& centre, double r, double start, double sweep) {
        const QPointF d = p - centre;
        // At the centre itself each direction would do equally well, so none is offered.
        if (!(r > 0) || !(std::hypot(d.x(), d.y()) > 0))
            return;
        const double base = std::atan2(d.y(), d.x());
        for (double a : {base, base + kPi}) {
            if (OnArc(a, start, sweep))
                out << centre + QPointF(std::cos(a), std::sin(a)) * r;
            // Without `bothSides` just the point on p's side is tried. If the arc does not reach
            // there, nothing is added, even when it covers the opposite point.
            if (!bothSides)
                break;
        }
    });
}

} // namespace engine::ui
