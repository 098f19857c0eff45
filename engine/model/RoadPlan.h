#pragma once
// RoadPlan.h: road plans (141), the horizontal alignment of a road: straights
// between ordered vertices, with a circular curve at each inner vertex that
// asks for one.
//
// Vertex numbers (RoadVertex): S f5001/5002 x, y (as polyline vertices);
// S f5031 radius asked for the curve at this vertex (0 = sharp corner; the
// first and last vertex never carry a curve, whatever they ask); C f5032
// radius used (the asked one, smaller when the legs are too short, 0 without
// a curve); C f5033 tangent length (vertex to either tangent point).
//
// Road plan numbers: C f3771 length along the alignment (straights and arcs);
// C i3772 vertex count.
//
// The curve of inner vertex V (legs from P and to N, unit directions u, w,
// signed turn D from u to w, left positive) is the fillet of the two legs:
// tangent length T = R tan(|D| / 2), tangent points V - T u and V + T w, arc
// of sweep D between them. Collinear legs (|D| ~ 0), a turn back
// (|D| ~ pi) and a leg of no length carry no curve.
// Tangents too long for their legs are clamped: each leg gives both curves at
// its ends what they ask when the sum fits, and otherwise shortens both in
// proportion to what they asked, so that they meet on the leg (a leg with a
// curve at one end only gives it up to its whole length). A curve takes the
// smaller allowance of its two legs; its radius shrinks to T / tan(|D| / 2).
//
// Chainage: distance along the alignment from the first vertex. A point's
// chainage and offset are those of the nearest point of the alignment; the
// offset is the distance to it, positive on the left of the direction of
// travel.
#include "engine/model/Entity.h"

#include <QVector>

namespace engine {

class RoadPlanEntity;

class RoadVertex : public Object {
public:
    RoadVertex() : Object(ObjectKind::RoadVertex) {}
    double x = 0, y = 0;
    double radius = 0;             // asked
    RoadPlanEntity* plan = nullptr;
    int position = 0;              // index in the plan's vertex list

    QPointF point() const { return QPointF(x, y); }
    Drawing* drawing() const override;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
};

// One piece of the alignment: from `from` to the next piece's start, straight
// (bulge 0) or a circular arc (bulge = tan(sweep / 4), positive to the left).
struct AlignmentPoint {
    QPointF point;
    double bulge = 0;
};

// The computed curve of one vertex.
struct RoadCurve {
    double radius = 0;     // used
    double tangent = 0;    // tangent length
    double turn = 0;       // signed deflection, radians
};

// The same for plain points and asked radii (a plan being drawn): the curves
// and the alignment of a plan with these vertices.
QVector<RoadCurve> RoadCurves(const QVector<QPointF>& points, const QVector<double>& radii);
QVector<AlignmentPoint> RoadAlignment(const QVector<QPointF>& points, const QVector<double>& radii);
// An alignment as one chain of points, arcs cut into pieces of at most
// `maxStepRadians`.
QVector<QPointF> FlattenAlignment(const QVector<AlignmentPoint>& alignment, double maxStepRadians);

class RoadPlanEntity : public Entity {
public:
    RoadPlanEntity() : Entity(kRoadPlan) {}
    ~RoadPlanEntity() override;

    QVector<RoadVertex*> vertices;

    // Appends a vertex with no curve.
    RoadVertex* addVertex(double x, double y);
    // Removes and destroys a vertex of this plan; false for another one.
    bool removeVertex(RoadVertex* v);
    int indexOf(const RoadVertex* v) const;   // -1 for a vertex of another plan

    // The curves of every vertex (index as the vertex list).
    QVector<RoadCurve> curves() const;
    // The alignment as points with bulges (tangent points around each curve):
    // what a polyline drawing the plan exactly holds. Empty below 2 vertices.
    QVector<AlignmentPoint> alignment() const;
    // The alignment as one chain of points, arcs cut into pieces of at most
    // `maxStepRadians` (for drawing and hit tests).
    QVector<QPointF> path(double maxStepRadians = kDefaultStep) const;
    double length() const;
    // Point and direction (radians, counter-clockwise from +x) at a chainage
    // within [0, length]; false outside or below 2 vertices.
    bool pointAt(double chainage, QPointF& point, double& direction) const;
    // Chainage and signed offset of the nearest point; false below 2 vertices.
    bool nearest(const QPointF& p, double& chainage, double& offset) const;

    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    bool touches(const Box& rect) const override;
    // Vertices mapped; radii scaled by the map's scale factor (sqrt |det|).
    void transform(const QTransform& t) override;

    static constexpr double kDefaultStep = 5.0 * kPi / 180.0;

private:
    void renumber(int from);
    void split(QVector<QPointF>& points, QVector<double>& radii) const;
};

} // namespace engine
