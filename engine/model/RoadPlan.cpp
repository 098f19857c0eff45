// RoadPlan.cpp: road plan vertices, the fillet curves with their clamping,
// and the alignment's length, chainages, box and map.
#include "engine/model/RoadPlan.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Declared by hand, so this signature has to stay the same as the definition's. touches() calls it
// for each chord of the flattened path.
bool SegmentTouchesBox(const QPointF& a, const QPointF& b, const Box& r);

namespace {

// Turns closer to 0 or to a half turn than this carry no curve.
constexpr double kMinTurn = 1e-9;

// Positive when b points to the left of a, negative to the right. The sign of turns and of offsets
// rests on this.
double Cross(const QPointF& a, const QPointF& b) { return a.x() * b.y() - a.y() * b.x(); }
double Dot(const QPointF& a, const QPointF& b) { return a.x() * b.x() + a.y() * b.y(); }
double Norm(const QPointF& a) { return std::hypot(a.x(), a.y()); }

// Brings an angle into (-pi, pi]. The remainder alone can give -pi, which is moved to +pi so that
// one direction has one value; 3 pi / 2 becomes -pi / 2.
double NormalAngle(double a)
{
    a = std::remainder(a, 2 * kPi);
    return a <= -kPi ? a + 2 * kPi : a;
}

// Nearest point of one piece (from a to b with bulge) to p: the point, its
// distance along the piece and the direction of travel there.
struct PieceHit {
    QPointF point;
    double along = 0;
    double direction = 0;
};

// Projects p on the straight when BulgeArc yields no arc, and otherwise works with angles around
// the arc's centre. Both ways keep the hit within the piece's two ends.
PieceHit NearestOnPiece(const QPointF& p, const QPointF& a, const QPointF& b, double bulge)
{
    PieceHit hit;
    ArcSegment arc;
    if (!BulgeArc(a, b, bulge, arc)) {
        const QPointF d = b - a;
        const double len2 = Dot(d, d);
        // The clamp keeps the foot of the perpendicular between a and b. A piece of no length
        // takes t = 0 instead of dividing by zero.
        const double t = len2 > 0 ? std::clamp(Dot(p - a, d) / len2, 0.0, 1.0) : 0.0;
        hit.point = a + d * t;
        hit.along = t * std::sqrt(len2);
        hit.direction = std::atan2(d.y(), d.x());
        return hit;
    }
    const double span = std::fabs(arc.sweep);
    const double side = arc.sweep >= 0 ? 1.0 : -1.0;
    const QPointF r = p - arc.center;
    // Angle travelled from the arc's start, counted positive whichever way the arc turns, then
    // wrapped into [0, 2 pi). With start 0, sweep -pi / 2 and p seen at -pi / 4, side is -1 and
    // rel is pi / 4: halfway along.
    double rel = side * (std::atan2(r.y(), r.x()) - arc.startAngle);
    rel = std::fmod(rel, 2 * kPi);
    if (rel < 0)
        rel += 2 * kPi;
    if (rel > span) {
        // Off the arc: the nearer end.
        rel = Norm(p - a) <= Norm(p - b) ? 0.0 : span;
    }
    const double angle = arc.startAngle + side * rel;
    hit.point = arc.center + QPointF(std::cos(angle), std::sin(angle)) * arc.radius;
    hit.along = arc.radius * rel;
    // Travel is square to the radius: a quarter turn to the left of it on a left arc, to the right
    // on a right arc.
    hit.direction = NormalAngle(angle + side * kPi / 2);
    return hit;
}

} // namespace

// ---------------------------------------------------------------- vertex

Drawing* RoadVertex::drawing() const
{
    return plan ? plan->drawing() : nullptr;
}

bool RoadVertex::readProperty(int number, Value& out) const
{
    switch (number) {
    case 5001: out = Value::ofFloat(x); return true;
    case 5002: out = Value::ofFloat(y); return true;
    case 5031: out = Value::ofFloat(radius); return true;
    case 5032:
    case 5033: {
        // Stays all zero for a vertex that is in no plan. The indexOf check must come first
        // because it proves that position is a valid index. Each read computes the curves of the
        // whole plan, since clamping depends on the neighbours.
        RoadCurve c;
        if (plan && plan->indexOf(this) >= 0)
            c = plan->curves()[position];
        out = Value::ofFloat(number == 5032 ? c.radius : c.tangent);
        return true;
    }
    default: return false;
    }
}

// The result says whether the number belongs to a vertex, not whether the value was taken: a
// coordinate that is not finite or a negative radius leaves the field as it was and still returns
// true.
bool RoadVertex::writeProperty(int number, const Value& value)
{
    const double v = value.toFloat();
    switch (number) {
    case 5001:
        if (std::isfinite(v))
            x = v;
        return true;
    case 5002:
        if (std::isfinite(v))
            y = v;
        return true;
    case 5031:
        if (std::isfinite(v) && v >= 0)
            radius = v;
        return true;
    // Computed numbers: the write is accepted and dropped.
    case 5032:
    case 5033: return true;
    default: return false;
    }
}

// ---------------------------------------------------------------- road plan

RoadPlanEntity::~RoadPlanEntity()
{
    // The handle table owns the vertices and the list only points at them. Emptying the list
    // before the first destroy means that it never holds a pointer to a vertex already gone.
    const QVector<RoadVertex*> doomed = vertices;
    vertices.clear();
    for (RoadVertex* v : doomed)
        Handles().destroy(v->handle());
}

// Ownership goes to the handle table, and the plan keeps the plain pointer. The position is read
// before the append, so it equals the new index.
RoadVertex* RoadPlanEntity::addVertex(double px, double py)
{
    auto* v = Handles().adopt(std::make_unique<RoadVertex>());
    v->plan = this;
    v->x = px;
    v->y = py;
    v->position = int(vertices.size());
    vertices.push_back(v);
    return v;
}

// Needs no search: the stored position is checked against the list itself, so a null, foreign or
// out of step vertex gives -1. This relies on renumber() after each change of order.
int RoadPlanEntity::indexOf(const RoadVertex* v) const
{
    if (!v || v->plan != this || v->position < 0 || v->position >= vertices.size() || vertices[v->position] != v)
        return -1;
    return v->position;
}

void RoadPlanEntity::renumber(int from)
{
    for (int i = std::max(0, from); i < vertices.size(); ++i)
        vertices[i]->position = i;
}

bool RoadPlanEntity::removeVertex(RoadVertex* v)
{
    const int i = indexOf(v);
    if (i < 0)
        return false;
    // The vertices behind the gap move down by one, so their positions are renewed from i on: with
    // four vertices, removing index 1 turns 2 and 3 into 1 and 2. The vertex is destroyed last,
    // once nothing in the list refers to it.
    vertices.remove(i);
    renumber(i);
    Handles().destroy(v->handle());
    return true;
}

// Works in three passes: what each inner vertex asks for, what each leg allows, and the radius
// that follows from the allowed tangent. Vertices without a curve keep radius and tangent 0, and
// the result has one entry for each point.
QVector<RoadCurve> RoadCurves(const QVector<QPointF>& points, const QVector<double>& radii)
{
    const int n = int(points.size());
    QVector<RoadCurve> out(n);
    if (n < 3)
        return out;
    // Tangent length each inner vertex asks for, and tan(|D| / 2).
    QVector<double> asked(n, 0.0), halfTan(n, 0.0);
    for (int i = 1; i + 1 < n; ++i) {
        const QPointF in = points[i] - points[i - 1];
        const QPointF on = points[i + 1] - points[i];
        const double lin = Norm(in), lon = Norm(on);
        // Written as negations so that a NaN length is skipped as well as a zero one.
        if (!(lin > 0) || !(lon > 0))
            continue;
        const double turn = std::atan2(Cross(in, on), Dot(in, on));
        // Stored before the radius is looked at, so a sharp corner reports its turn too.
        out[i].turn = turn;
        // A radius list shorter than the points counts as 0 for the rest.
        const double radius = i < radii.size() ? radii[i] : 0.0;
        if (!(radius > 0) || !std::isfinite(radius) || std::fabs(turn) < kMinTurn || std::fabs(turn) > kPi - kMinTurn)
            continue;
        // Near a half turn this tangent grows without bound, hence the limits above. A right angle
        // with radius 10 has halfTan 1 and asks for a tangent of 10.
        halfTan[i] = std::tan(std::fabs(turn) / 2);
        asked[i] = radius * halfTan[i];
    }
    // What each leg k (vertex k to k + 1) allows the curves at its two ends.
    QVector<double> allowed = asked;
    // The shares are worked out from asked, not from allowed, so the order of the legs does not
    // change the result. On a leg of 20 whose ends ask for 30 and 10, f is 0.5 and they get 15 and
    // 5.
    for (int k = 0; k + 1 < n; ++k) {
        const double a = asked[k], b = asked[k + 1];
        const double leg = Norm(points[k + 1] - points[k]);
        if (a + b <= leg)
            continue;
        const double f = leg / (a + b);
        // The minimum keeps the tighter of the vertex's two legs.
        allowed[k] = std::min(allowed[k], a * f);
        allowed[k + 1] = std::min(allowed[k + 1], b * f);
    }
    for (int i = 1; i + 1 < n; ++i)
        if (allowed[i] > 0 && halfTan[i] > 0) {
            out[i].tangent = allowed[i];
            // Undoes radius * halfTan, so a shortened tangent gives a proportionally smaller
            // radius and the arc still touches both legs.
            out[i].radius = allowed[i] / halfTan[i];
        }
    return out;
}

// Each bulge belongs to the piece that starts at its point. A curved vertex is replaced by its two
// tangent points, and a vertex without a curve stays as a corner.
QVector<AlignmentPoint> RoadAlignment(const QVector<QPointF>& points, const QVector<double>& radii)
{
    QVector<AlignmentPoint> out;
    const int n = int(points.size());
    if (n < 2)
        return out;
    const QVector<RoadCurve> c = RoadCurves(points, radii);
    auto push = [&out](const QPointF& p, double bulge) {
        // Two curves that meet on a leg: no straight of no length between them.
        if (!out.isEmpty()) {
            const QPointF last = out.back().point;
            if (Norm(p - last) <= 1e-12 * (1 + Norm(p))) {
                // The earlier point stays and now starts the newer piece, so it must take that
                // piece's bulge, or an arc would turn into a straight.
                out.back().bulge = bulge;
                return;
            }
        }
        out.push_back({p, bulge});
    };
    push(points[0], 0);
    for (int i = 1; i + 1 < n; ++i) {
        const QPointF v = points[i];
        if (!(c[i].tangent > 0)) {
            push(v, 0);
            continue;
        }
        const QPointF in = v - points[i - 1];
        const QPointF on = points[i + 1] - v;
        // A tangent above 0 implies that both legs have length, so neither division is by zero. A
        // left right angle gives the bulge tan(pi / 8), about 0.414; the second tangent point
        // starts the next straight with 0.
        push(v - in / Norm(in) * c[i].tangent, std::tan(c[i].turn / 4));
        push(v + on / Norm(on) * c[i].tangent, 0);
    }
    push(points[n - 1], 0);
    return out;
}

QVector<QPointF> FlattenAlignment(const QVector<AlignmentPoint>& a, double maxStepRadians)
{
    QVector<QPointF> out;
    for (int i = 0; i < a.size(); ++i) {
        out.push_back(a[i].point);
        // The last point starts no piece, so its bulge is ignored.
        if (i + 1 < a.size() && a[i].bulge != 0)
            FlattenBulge(a[i].point, a[i + 1].point, a[i].bulge, maxStepRadians, out);
    }
    return out;
}

// Appends to both lists in vertex order, so index i means the same vertex in each. The callers
// pass empty lists.
void RoadPlanEntity::split(QVector<QPointF>& points, QVector<double>& radii) const
{
    points.reserve(vertices.size());
    radii.reserve(vertices.size());
    for (const RoadVertex* v : vertices) {
        points.push_back(v->point());
        radii.push_back(v->radius);
    }
}

// Computed afresh on each call; nothing is cached, so x, y and radius can be changed directly
// without telling the plan.
QVector<RoadCurve> RoadPlanEntity::curves() const
{
    QVector<QPointF> points;
    QVector<double> radii;
    split(points, radii);
    return RoadCurves(points, radii);
}

QVector<AlignmentPoint> RoadPlanEntity::alignment() const
{
    QVector<QPointF> points;
    QVector<double> radii;
    split(points, radii);
    return RoadAlignment(points, radii);
}

QVector<QPointF> RoadPlanEntity::path(double maxStepRadians) const
{
    return FlattenAlignment(alignment(), maxStepRadians);
}

double RoadPlanEntity::length() const
{
    const QVector<AlignmentPoint> a = alignment();
    double total = 0;
    for (int i = 0; i + 1 < a.size(); ++i)
        total += SegmentLength(a[i].point, a[i + 1].point, a[i].bulge);
    return total;
}

bool RoadPlanEntity::pointAt(double chainage, QPointF& point, double& direction) const
{
    const QVector<AlignmentPoint> a = alignment();
    // Also covers vertices that all coincide, because RoadAlignment merges them into one point.
    if (a.size() < 2 || !std::isfinite(chainage))
        return false;
    QVector<double> lengths;
    double total = 0;
    for (int i = 0; i + 1 < a.size(); ++i) {
        lengths.push_back(SegmentLength(a[i].point, a[i + 1].point, a[i].bulge));
        total += lengths.back();
    }
    // Lets a chainage that misses an end by rounding through, in proportion to the length: about
    // 1e-6 for a length of 1000. The clamp below then brings it back into range.
    const double slack = 1e-9 * (1 + total);
    if (chainage < -slack || chainage > total + slack)
        return false;
    double s = std::clamp(chainage, 0.0, total);
    int i = 0;
    // The piece that holds s (the last one for the end of the alignment).
    while (i + 1 < lengths.size() && s > lengths[i]) {
        // With lengths 10, 5 and 20, chainage 12 becomes 2 on the second piece. A chainage of
        // exactly 10 stays at the end of the first, so a corner reports the incoming direction.
        s -= lengths[i];
        ++i;
    }
    const QPointF from = a[i].point, to = a[i + 1].point;
    ArcSegment arc;
    if (BulgeArc(from, to, a[i].bulge, arc)) {
        const double t = lengths[i] > 0 ? std::min(s / lengths[i], 1.0) : 0.0;
        // Along a circular arc length and angle grow together, so the share of the length is also
        // the share of the sweep.
        const double angle = arc.startAngle + arc.sweep * t;
        point = arc.center + QPointF(std::cos(angle), std::sin(angle)) * arc.radius;
        direction = NormalAngle(angle + (arc.sweep >= 0 ? kPi / 2 : -kPi / 2));
    } else {
        const double t = lengths[i] > 0 ? std::min(s / lengths[i], 1.0) : 0.0;
        point = from + (to - from) * t;
        direction = std::atan2(to.y() - from.y(), to.x() - from.x());
    }
    return true;
}

bool RoadPlanEntity::nearest(const QPointF& p, double& chainage, double& offset) const
{
    const QVector<AlignmentPoint> a = alignment();
    if (a.size() < 2 || !std::isfinite(p.x()) || !std::isfinite(p.y()))
        return false;
    double best = 1e300, start = 0;
    PieceHit bestHit;
    double bestStart = 0;
    for (int i = 0; i + 1 < a.size(); ++i) {
        const PieceHit hit = NearestOnPiece(p, a[i].point, a[i + 1].point, a[i].bulge);
        const double d = Norm(p - hit.point);
        // Strictly nearer only: on a tie the earlier piece, and so the smaller chainage, wins.
        if (d < best) {
            best = d;
            bestHit = hit;
            bestStart = start;
        }
        start += SegmentLength(a[i].point, a[i + 1].point, a[i].bulge);
    }
    chainage = bestStart + bestHit.along;
    const QPointF dir(std::cos(bestHit.direction), std::sin(bestHit.direction));
    // Travelling along +x, a point above the line has a positive cross product and so a positive
    // offset.
    offset = Cross(dir, p - bestHit.point) >= 0 ? best : -best;
    return true;
}

bool RoadPlanEntity::readProperty(int number, Value& out) const
{
    switch (number) {
    case 3771: out = Value::ofFloat(length()); return true;
    case 3772: out = Value::ofInt(int(vertices.size())); return true;
    default: return Entity::readProperty(number, out);
    }
}

bool RoadPlanEntity::writeProperty(int number, const Value& value)
{
    switch (number) {
    // Both are derived from the vertices, so a write is reported as handled, changes nothing and
    // does not reach Entity.
    case 3771:
    case 3772: return true;
    default: return Entity::writeProperty(number, value);
    }
}

// The copy gets vertices of its own through addVertex, which sets their plan and position. Sharing
// the pointers would have both plans destroy the same vertices.
std::unique_ptr<Entity> RoadPlanEntity::clone() const
{
    auto c = std::make_unique<RoadPlanEntity>();
    copyCommonTo(*c);
    for (const RoadVertex* s : vertices) {
        RoadVertex* v = c->addVertex(s->x, s->y);
        v->radius = s->radius;
        v->copyExtraFrom(*s);
    }
    return c;
}

Box RoadPlanEntity::bounds() const
{
    Box box;
    const QVector<AlignmentPoint> a = alignment();
    // The bulge goes along with each piece because an arc can reach beyond its two end points.
    for (int i = 0; i + 1 < a.size(); ++i)
        AddSegmentToBox(a[i].point, a[i + 1].point, a[i].bulge, box);
    // Serves an alignment of a single point, which has no pieces. With one vertex the alignment is
    // empty and the vertex itself makes the box.
    if (!a.isEmpty())
        box.add(a.back().point);
    else if (!vertices.isEmpty())
        box.add(vertices.front()->point());
    return box;
}

bool RoadPlanEntity::touches(const Box& rect) const
{
    // A cheap rejection before the curves are flattened. The arcs are then tested as chords of at
    // most kDefaultStep.
    if (!bounds().intersects(rect))
        return false;
    const QVector<QPointF> chain = path();
    if (chain.isEmpty())
        return true;   // a lone vertex inside the rectangle
    for (int k = 0; k + 1 < chain.size(); ++k)
        if (SegmentTouchesBox(chain[k], chain[k + 1], rect))
            return true;
    return false;
}

void RoadPlanEntity::transform(const QTransform& t)
{
    // The determinant is the factor for areas, so its root is one for lengths: scales of 2 and 8
    // give 4, and the curve stays circular. A mirror image has a negative determinant; the radius
    // stays positive and the turn changes sign through the mapped vertices.
    const double factor = std::sqrt(std::fabs(t.determinant()));
    for (RoadVertex* v : vertices) {
        const QPointF p = t.map(v->point());
        v->x = p.x();
        v->y = p.y();
        if (std::isfinite(factor))
            v->radius *= factor;
    }
}

} // namespace engine
