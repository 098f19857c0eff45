#pragma once
// Outline.h: an entity's geometry as plain polylines in drawing units, for
// hit tests, fence selection and object snaps; and the snap candidates of an
// entity by kind (end, middle, centre, node, insertion, quadrant).
#include <QPointF>
#include <QPolygonF>
#include <QTransform>
#include <QVector>

namespace engine {
struct Box;
class Drawing;
class Entity;
}

namespace engine::ui {

struct Outline {
    QVector<QPolygonF> paths;     // open polylines (closed ones repeat their first point)
    QVector<QPointF> nodes;       // isolated points
    QVector<QPolygonF> areas;     // closed areas a click inside also hits (fills, texts)
};

// Appends the outline of `entity`, mapped by `map` (block references are expanded).
void AppendOutline(const Entity& entity, Outline& out, const QTransform& map = QTransform(),
                   int depth = 0);

double DistanceToOutline(const Outline& outline, const QPointF& p);
bool InsideAreas(const Outline& outline, const QPointF& p);
// True when the segment a-b crosses or touches the outline.
bool OutlineCrossesSegment(const Outline& outline, const QPointF& a, const QPointF& b);
bool SegmentIntersection(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d,
                         QPointF* at);
QPointF NearestOnSegment(const QPointF& p, const QPointF& a, const QPointF& b);

// True when the outline meets the rectangle: a path or node in it or across
// its edge, or with `withAreas` an area overlapping it.
bool OutlineMeetsRect(const Outline& outline, const Box& rect, bool withAreas = true);
// The hit test of crossing windows and rectangle searches: the entity's real
// shape (a circle's ring, a reference's pieces), not its box. Without
// `withAreas` only lines and points count (a click, where areas rank below).
bool EntityMeetsRect(const Entity& entity, const Box& rect, bool withAreas = true);

// Snap masks (view i1384).
enum SnapBits : int { kSnapNode = 1, kSnapEnd = 2, kSnapMiddle = 4, kSnapCentre = 8,
                      kSnapNearest = 16, kSnapIntersection = 32, kSnapPerpendicular = 64,
                      kSnapTangent = 128, kSnapQuadrant = 256, kSnapInsertion = 512 };

// Candidate points of an entity for the kinds in `mask` that need no other
// entity (node, end, middle, centre, quadrant, insertion).
void SnapCandidates(const Entity& entity, int mask, QVector<QPointF>& out);
// Points where a line from `from` touches the entity's circles and arcs
// (circles, arcs, bulged polyline segments, road plan curves): the tangent
// snap.
void TangentCandidates(const Entity& entity, const QPointF& from, QVector<QPointF>& out);
// Points of the same circles and arcs on the line from their centre through
// `p`: the nearest one to `p` (the exact nearest point of a curve), and with
// `bothSides` the far one too (the feet of the perpendiculars from `p`).
void RadialCandidates(const Entity& entity, const QPointF& p, bool bothSides, QVector<QPointF>& out);

} // namespace engine::ui
