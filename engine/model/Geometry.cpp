// Geometry.cpp: boxes, affine maps and bulge arithmetic.
#include "engine/model/Geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Plane arithmetic for boxes, affine maps and polyline segments that may be arcs. BulgeArc turns
// two end points and a bulge into centre, radius, start angle and signed sweep; length, area,
// flattening, box and distance all start from it and treat the segment as straight when it answers
// false. The functions share no state, and angles are in radians.
constexpr double kTinyBulge = 1e-12;

double Dot(const QPointF& a, const QPointF& b) { return a.x() * b.x() + a.y() * b.y(); }

double DistanceToChord(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF d = b - a;
    const double len2 = Dot(d, d);
    // Coinciding ends leave no direction to project on and would divide by zero, so the distance
    // to the point is taken.
    if (len2 <= 0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    double t = Dot(p - a, d) / len2;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + d * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// True when angle `a` lies on the arc that starts at `start` and sweeps `sweep`.
bool AngleOnArc(double a, double start, double sweep)
{
    // Measured in the direction of the sweep and brought into one turn. With start 350 degrees,
    // sweep 20 and a = 0, rel is -350, becomes 10 and lies on the arc.
    double rel = sweep >= 0 ? a - start : start - a;
    rel = std::fmod(rel, 2 * kPi);
    if (rel < 0)
        rel += 2 * kPi;
    return rel <= std::fabs(sweep) + 1e-12;
}
} // namespace

Box Box::mapped(const QTransform& t) const
{
    Box r;
    // The corners of an empty box are huge sentinels; mapping them would give a box that looks
    // valid.
    if (!valid())
        return r;
    r.add(t.map(QPointF(minX, minY)));
    r.add(t.map(QPointF(maxX, minY)));
    r.add(t.map(QPointF(maxX, maxY)));
    r.add(t.map(QPointF(minX, maxY)));
    return r;
}

QTransform InsertTransform(double baseX, double baseY, double insertX, double insertY,
                           double scaleX, double scaleY, double angle)
{
    // p' = insert + R(angle) * S * (p - base)
    const double c = std::cos(angle), s = std::sin(angle);
    const double m11 = c * scaleX, m12 = s * scaleX;    // image of x axis
    const double m21 = -s * scaleY, m22 = c * scaleY;   // image of y axis
    // The translation is whatever still brings the base to the insertion point. Base (1, 0), scale
    // 2, a quarter turn and insertion (5, 5) give dx = 5 and dy = 5 - 2 = 3, so the base lands on
    // (5, 5).
    const double dx = insertX - (m11 * baseX + m21 * baseY);
    const double dy = insertY - (m12 * baseX + m22 * baseY);
    return QTransform(m11, m12, m21, m22, dx, dy);
}

QTransform RotationAbout(double x, double y, double angle)
{
    return InsertTransform(x, y, x, y, 1, 1, angle);
}

double MappedAngle(const QTransform& t, double angle)
{
    // Subtracting the image of the origin removes the translation, leaving only what the map does
    // to a direction.
    const QPointF d = t.map(QPointF(std::cos(angle), std::sin(angle))) - t.map(QPointF(0, 0));
    return std::atan2(d.y(), d.x());
}

double MappedScale(const QTransform& t, double angle)
{
    const QPointF d = t.map(QPointF(std::cos(angle), std::sin(angle))) - t.map(QPointF(0, 0));
    return std::hypot(d.x(), d.y());
}

bool BulgeArc(const QPointF& a, const QPointF& b, double bulge, ArcSegment& arc)
{
    if (std::fabs(bulge) < kTinyBulge || !std::isfinite(bulge))
        return false;
    const QPointF d = b - a;
    const double c = std::hypot(d.x(), d.y());
    if (c <= 0)
        return false;
    const double theta = 4.0 * std::atan(bulge);
    const double half = theta / 2.0;
    // Half the chord is the radius times the sine of half the sweep. Bulge 1 gives theta = pi, so
    // the radius is c / 2 and the centre falls on the middle of the chord.
    arc.radius = c / (2.0 * std::fabs(std::sin(half)));
    // The centre lies on the perpendicular bisector, left of a->b for a
    // counter-clockwise arc shorter than half a turn.
    const double h = (c / 2.0) / std::tan(half);
    const QPointF left(-d.y() / c, d.x() / c);
    arc.center = (a + b) / 2.0 + left * h;
    arc.startAngle = std::atan2(a.y() - arc.center.y(), a.x() - arc.center.x());
    arc.sweep = theta;
    return true;
}

double SegmentLength(const QPointF& a, const QPointF& b, double bulge)
{
    ArcSegment arc;
    if (BulgeArc(a, b, bulge, arc))
        return arc.radius * std::fabs(arc.sweep);
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

double BulgeSegmentArea(const QPointF& a, const QPointF& b, double bulge)
{
    ArcSegment arc;
    if (!BulgeArc(a, b, bulge, arc))
        return 0;
    // Sector minus triangle; both terms change sign with the sweep. Bulge 1 over a chord of 2 has
    // radius 1 and gives pi / 2.
    return arc.radius * arc.radius / 2.0 * (arc.sweep - std::sin(arc.sweep));
}

void FlattenBulge(const QPointF& a, const QPointF& b, double bulge, double maxStepRadians,
                  QVector<QPointF>& out)
{
    ArcSegment arc;
    if (!BulgeArc(a, b, bulge, arc) || maxStepRadians <= 0)
        return;
    // The small subtraction stops rounding from adding a piece when the step divides the sweep
    // evenly: half a turn in steps of pi / 4 makes 4 pieces, hence 3 points.
    const int pieces = std::max(1, int(std::ceil(std::fabs(arc.sweep) / maxStepRadians - 1e-9)));
    for (int k = 1; k < pieces; ++k) {
        const double angle = arc.startAngle + arc.sweep * k / pieces;
        out.push_back(arc.center + QPointF(std::cos(angle), std::sin(angle)) * arc.radius);
    }
}

void AddSegmentToBox(const QPointF& a, const QPointF& b, double bulge, Box& box)
{
    box.add(a);
    box.add(b);
    ArcSegment arc;
    if (!BulgeArc(a, b, bulge, arc))
        return;
    // Besides its ends, an arc can reach an extreme x or y only at a quarter-turn direction from
    // its centre.
    for (int q = 0; q < 4; ++q) {
        const double angle = q * kPi / 2.0;
        if (AngleOnArc(angle, arc.startAngle, arc.sweep))
            box.add(arc.center + QPointF(std::cos(angle), std::sin(angle)) * arc.radius);
    }
}

double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b, double bulge)
{
    ArcSegment arc;
    if (!BulgeArc(a, b, bulge, arc))
        return DistanceToChord(p, a, b);
    const double angle = std::atan2(p.y() - arc.center.y(), p.x() - arc.center.x());
    // If the direction from the centre to p meets the arc, the nearest point lies on that ray;
    // otherwise it is one of the ends.
    if (AngleOnArc(angle, arc.startAngle, arc.sweep))
        return std::fabs(std::hypot(p.x() - arc.center.x(), p.y() - arc.center.y()) - arc.radius);
    return std::min(std::hypot(p.x() - a.x(), p.y() - a.y()), std::hypot(p.x() - b.x(), p.y() - b.y()));
}

} // namespace engine
