#pragma once
// Geometry.h: small plane geometry of the engine: boxes, affine maps and the
// bulge arithmetic of polyline segments.
//
// Bulge: the tangent of a quarter of a segment's included angle, positive
// when the arc turns counter-clockwise (y up), 0 for a straight segment.
#include <QPointF>
#include <QTransform>
#include <QVector>

namespace engine {

// Axis-aligned box; invalid (empty) until a point is added.
struct Box {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    bool valid() const { return minX <= maxX && minY <= maxY; }
    void add(double x, double y)
    {
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
    }
    void add(const QPointF& p) { add(p.x(), p.y()); }
    void add(const Box& b)
    {
        if (b.valid()) { add(b.minX, b.minY); add(b.maxX, b.maxY); }
    }
    bool intersects(const Box& b) const
    {
        return valid() && b.valid() && minX <= b.maxX && b.minX <= maxX && minY <= b.maxY && b.minY <= maxY;
    }
    Box mapped(const QTransform& t) const;   // box of the four mapped corners
};

// Map of a block reference: scale, then rotate, then move to the insertion
// point, the block's base point going to the origin first.
QTransform InsertTransform(double baseX, double baseY, double insertX, double insertY,
                           double scaleX, double scaleY, double angle);

// Rotation of `angle` radians about (x, y).
QTransform RotationAbout(double x, double y, double angle);

// Angle of the image of direction `angle` under t (radians), and the factor
// by which t stretches lengths along that direction.
double MappedAngle(const QTransform& t, double angle);
double MappedScale(const QTransform& t, double angle);

// One bulged segment from a to b.
struct ArcSegment {
    QPointF center;
    double radius = 0;
    double startAngle = 0;  // of a, seen from the centre
    double sweep = 0;       // signed included angle, 4 * atan(bulge)
};
// False for a straight segment (bulge ~0 or a == b).
bool BulgeArc(const QPointF& a, const QPointF& b, double bulge, ArcSegment& arc);
double SegmentLength(const QPointF& a, const QPointF& b, double bulge);
// Signed area between the chord a-b and the arc (positive for bulge > 0);
// add it to the shoelace sum of the chords.
double BulgeSegmentArea(const QPointF& a, const QPointF& b, double bulge);
// The intermediate points (a and b excluded) of a bulged segment cut into
// pieces of at most `maxStepRadians` of arc.
void FlattenBulge(const QPointF& a, const QPointF& b, double bulge, double maxStepRadians,
                  QVector<QPointF>& out);
// Box of a segment, bulge included (the arc's extreme points).
void AddSegmentToBox(const QPointF& a, const QPointF& b, double bulge, Box& box);
// Distance from p to the segment (straight, or along the arc for a bulge).
double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b, double bulge);

constexpr double kPi = 3.14159265358979323846;

} // namespace engine
