// Geometry.cpp: points, point lists, line and circle records and the free
// geometry functions.
#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Geometry.h"
#include "drawing/common/Utilities.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr double kPi = 3.14159265358979323846;
// A full turn is 400 grads, so 200 of them match pi radians.
constexpr double kGradsPerRadian = 200.0 / kPi;
} // namespace

// ---- gPoint ----

gPoint::gPoint(double x, double y, double z)
    : X(x), Y(y), Z(z)
{
}

// The key is the first "|" field of Label, trimmed; it is read from the text at every call, so no
// copy can go stale.
QString gPoint::GetKey() const
{
    return TrimBlanks(GetField(Label, 1, QStringLiteral("|")));
}

// Replaces the first field of Label and rebuilds the other five around it. Fields 2 to 5 are
// trimmed, field 6 is kept as it stands, and a short label is filled up to six fields: "A|b |c"
// with the key "K" becomes "K|b|c|||".
void gPoint::SetKeyField(const QString& key)
{
    const QString sep = QStringLiteral("|");
    QString label = key + sep;
    for (int n = 2; n <= 5; ++n)
        label += TrimBlanks(GetField(Label, n, sep)) + sep;
    label += GetField(Label, 6, sep);
    // Assigned only now, because the loop above still reads the old fields from Label.
    Label = label;
}

void gPoint::Rotate(int axis, double cx, double cy, double cz, double angle)
{
    RotatePoint(X, Y, Z, axis, cx, cy, cz, angle);
}

// ---- gNodes ----

gPoint* gNodes::AddPoint(double x, double y, double z)
{
    // Each point is its own allocation, so the address returned stays good while the list grows,
    // until DeleteLast or Clear destroys the point.
    points_.push_back(std::make_unique<gPoint>(x, y, z));
    return points_.back().get();
}

// Takes ownership of the point: the caller must not delete it, nor add it a second time, since
// both entries would then delete it. A null pointer is not stored.
gPoint* gNodes::AddPointObject(gPoint* point)
{
    if (!point)
        return nullptr;
    points_.emplace_back(point);
    return point;
}

gPoint* gNodes::Get(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return points_[static_cast<size_t>(i)].get();
}

int gNodes::Count() const
{
    return static_cast<int>(points_.size());
}

void gNodes::DeleteLast()
{
    if (!points_.empty())
        points_.pop_back();
}

void gNodes::Clear()
{
    points_.clear();
}

// ---- gPolyline ----

int gPolyline::FromEntity(uint32_t entity, std::vector<gPolyline*>& rings)
{
    // Anything but a closed polyline with at least one path is refused before rings is touched, so
    // the caller's list survives a 0 from here.
    if (lcPropGetInt(entity, LC_PROP_ENT_TYPE) != LC_ENT_POLYLINE || !lcPropGetBool(entity, LC_PROP_PLINE_CLOSED)
        || lcPropGetInt(entity, LC_PROP_PLINE_PATHS) == 0)
        return 0;
    // Only the pointers are dropped; rings left from an earlier call are not deleted. The caller
    // owns the rings handed out below.
    rings.clear();
    // The open ring is owned here until the list holds it: a list that
    // cannot grow leaves no ring unowned.
    std::unique_ptr<gPolyline> ring;
    const auto hand = [&] {
        rings.push_back(ring.get());
        ring.release();
    };
    const int32_t count = lcPropGetInt(entity, LC_PROP_PLINE_COUNT);
    for (int32_t i = 0; i < count; ++i) {
        const LcHandle vertex = lcPlineGetVer(entity, i);
        if (!ring)
            ring = std::make_unique<gPolyline>();
        ring->AddPoint(lcPropGetFloat(vertex, LC_PROP_VER_X), lcPropGetFloat(vertex, LC_PROP_VER_Y),
                       lcPropGetFloat(vertex, LC_PROP_VER_Z));
        // The vertex carrying the break is the last of its ring. Handing the ring over empties the
        // pointer, so the next vertex starts a new one: five vertices with a break on the third
        // give rings of 3 and 2 points.
        if (lcPropGetBool(vertex, LC_PROP_VER_BREAK))
            hand();
    }
    // The last ring need not end with a break. When it does, nothing is open here and no empty
    // ring is added.
    if (ring)
        hand();
    return static_cast<int>(rings.size());
}

// ---- gDroite ----

gDroite::gDroite(double x1, double y1, double z1, double x2, double y2, double z2)
{
    // Init leaves Valid alone, so the constructor sets it itself.
    Init(x1, y1, z1, x2, y2, z2);
    Valid = 1;
}

void gDroite::Init(double x1, double y1, double z1, double x2, double y2, double z2)
{
    Dx = x2 - x1;
    Dy = y2 - y1;
    Dz = z2 - z1;
    X0 = x1;
    Y0 = y1;
    Z0 = z1;
    UpdateSlope();
}

void gDroite::UpdateSlope()
{
    // The tiny term keeps a vertical line from dividing by zero: Dx = 0 and Dy = 5 give a slope of
    // 5e20. For ordinary values of Dx it is lost in rounding.
    Slope = Dy / (Dx + 1e-20);
    Intercept = Y0 - Slope * X0;
    // A vertical line counts with the lines that run to the right: its slope
    // then has the sign of Dy, which keeps SignedDistance positive on the right.
    Side = Dx >= 0.0 ? 1.0 : -1.0;
}

// Copies the geometry but keeps this record's own Valid flag, which the whole assignment would
// overwrite.
void gDroite::CopyFrom(const gDroite& other)
{
    const int32_t valid = Valid;
    *this = other;
    Valid = valid;
}

// Length in the XY plane; Dz does not count.
double gDroite::Length() const
{
    return Hypot(Dx, Dy);
}

// Shifts the line sideways, to the right of its direction for a positive d, the side where
// SignedDistance is positive. From (0,0) to (10,0), d = 2 moves the origin to (0,-2). The
// direction is unchanged, so only the intercept has to follow.
void gDroite::Offset(double d)
{
    const double length = Length();
    if (d == 0.0 || length == 0.0)
        return;
    X0 += d * Dy / length;
    Y0 -= d * Dx / length;
    Intercept = Y0 - Slope * X0;
}

double gDroite::SignedDistance(double x, double y) const
{
    return Side * (Slope * x - y + Intercept) / std::sqrt(Slope * Slope + 1.0);
}

void gDroite::MakePerpendicular(double x, double y, double z)
{
    // A level line has no finite perpendicular slope, so a huge one stands in for the vertical. It
    // is small enough that the squares taken in Hypot and SignedDistance still fit a double.
    Slope = Slope == 0.0 ? -9e99 : -1.0 / Slope;
    X0 = x;
    Y0 = y;
    Z0 = z;
    Intercept = y - Slope * x;
    // The slope alone fixes the direction; 100 is just a run in x that gives Intersect a second
    // point.
    Dx = 100.0;
    Dy = 100.0 * Slope;
}

int gDroite::PerpendicularFoot(double x, double y, double& footX, double& footY, double& distance) const
{
    gDroite perpendicular;
    perpendicular.CopyFrom(*this);
    perpendicular.MakePerpendicular(x, y, 0.0);
    // This line is the first segment of the test, so 1, 2, 3 and 7 all place the foot on it. The
    // choice between 3 and 7 depends only on which way the perpendicular happens to run.
    const int code = Intersect(perpendicular, footX, footY);
    distance = SignedDistance(x, y);
    return code;
}

// Turns a distance along the line and an offset to its right into coordinates: on (0,0) to (10,0),
// abscissa 3 and ordinate 2 give (3,-2). A line without length answers 0 and leaves x and y as
// they were.
int gDroite::PointAt(double abscissa, double ordinate, double& x, double& y) const
{
    const double length = Length();
    if (length == 0.0)
        return 0;
    const double ux = Dx / length;
    const double uy = Dy / length;
    x = X0 + ux * abscissa + uy * ordinate;
    y = Y0 + uy * abscissa - ux * ordinate;
    return 1;
}

int gDroite::Intersect(const gDroite& other, double& x, double& y) const
{
    return SegmentIntersect(X0, Y0, X0 + Dx, Y0 + Dy, other.X0, other.Y0, other.X0 + other.Dx, other.Y0 + other.Dy,
                            x, y);
}

// ---- gCercle ----

void gCercle::Set(double x, double y, double z, double radius)
{
    X = x;
    Y = y;
    Z = z;
    Radius = radius;
}

// ---- Free functions ----

int SignTol(double v)
{
    if (std::fabs(v) < 1e-10)
        return 0;
    return v < 0.0 ? -1 : 1;
}

// The sign is that of b - a, the reverse of the usual comparison: a = 1 and b = 2 give 1.
int CompareTol(double a, double b)
{
    if (std::fabs(b - a) < 1e-5)
        return 0;
    return b < a ? -1 : 1;
}

double Hypot(double a, double b)
{
    return std::sqrt(a * a + b * b);
}

// The arguments come as x then y, unlike atan2. The arctangent covers only the right half plane,
// so a negative a adds half a turn, and the final fmod brings the result into 0 to 400: (1,-1)
// gives -50, then 350. A zero vector gives 100.
double AngleGrads(double a, double b)
{
    double d;
    if (a != 0.0)
        d = std::atan(b / a) * kGradsPerRadian;
    else
        d = b >= 0.0 ? 100.0 : 300.0;
    if (a < 0.0)
        d += 200.0;
    return std::fmod(d + 400.0, 400.0);
}

double AngleGradsViaRadians(double a, double b)
{
    if (a == 0.0)
        return b < 0.0 ? 300.0 : 100.0;
    double theta = std::atan(b / a);
    if (a < 0.0)
        theta += kPi;
    return std::fmod(theta + 2.0 * kPi, 2.0 * kPi) * 200.0 / kPi;
}

// The axis number selects the plane that turns: 1 for XY, 2 for XZ, 3 for YZ; another number
// changes nothing. The angle is in radians. Both new coordinates are computed before either is
// stored, as each needs the two old values.
void RotatePoint(double& x, double& y, double& z, int axis, double cx, double cy, double cz, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    switch (axis) {
    case 1: {
        const double nx = cx + (x - cx) * c - (y - cy) * s;
        const double ny = cy + (x - cx) * s + (y - cy) * c;
        x = nx;
        y = ny;
        break;
    }
    case 2: {
        const double nx = cx + (x - cx) * c - (z - cz) * s;
        const double nz = cz + (x - cx) * s + (z - cz) * c;
        x = nx;
        z = nz;
        break;
    }
    case 3: {
        const double ny = cy + (y - cy) * c - (z - cz) * s;
        const double nz = cz + (y - cy) * s + (z - cz) * c;
        y = ny;
        z = nz;
        break;
    }
    default:
        break;
    }
}

// Crosses the two infinite lines, then tells where the crossing lies: 1 or 2 at the first
// segment's start or end, 3 on both segments, 7 on the first only, 8 on the second only, 4 on
// neither, 6 for no crossing, with x and y left at 0.
int SegmentIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                     double& x, double& y)
{
    x = 0.0;
    y = 0.0;
    if ((x1 == x2 && x3 == x4) || (y1 == y2 && y3 == y4))
        return 6;
    // Parallel segments in any other direction: their lines never cross (or
    // coincide), so no crossing point is made up.
    const double ax = x2 - x1, ay = y2 - y1, bx = x4 - x3, by = y4 - y3;
    const double cross = ax * by - ay * bx;
    // Scaling by both lengths makes this a limit on the sine of the angle, whatever the size of
    // the segments. Segments without length are left out, since their zero product would always
    // pass.
    if ((ax != 0.0 || ay != 0.0) && (bx != 0.0 || by != 0.0)
        && std::fabs(cross) <= 1e-12 * Hypot(ax, ay) * Hypot(bx, by))
        return 6;

    if (cross != 0.0) {
        // From the direction vectors: slopes lose lines that are almost
        // vertical. A segment on an axis keeps its exact coordinate.
        const double t = ((x3 - x1) * by - (y3 - y1) * bx) / cross;
        // t is the position along the first segment, 0 at its start and 1 at its end, and may fall
        // outside. For (0,0)-(10,10) and (0,10)-(10,0), cross is -200 and t is 0.5, giving (5,5).
        x = x1 + t * ax;
        y = y1 + t * ay;
        if (x1 == x2)
            x = x1;
        else if (x3 == x4)
            x = x3;
        if (y1 == y2)
            y = y1;
        else if (y3 == y4)
            y = y3;
    } else if (x1 == x2) {
        // One segment has no length: the other's line at its coordinate.
        x = x1;
        // x3 and x4 differ here, because two equal pairs of x have already answered 6.
        y = y3 + (y4 - y3) / (x4 - x3) * (x1 - x3);
    } else if (y1 == y2) {
        y = y1;
        x = x3 + (x4 - x3) / (y4 - y3) * (y1 - y3);
    } else if (x3 == x4) {
        x = x3;
        y = y1 + (y2 - y1) / (x2 - x1) * (x3 - x1);
    } else {
        y = y3;
        x = x1 + (x2 - x1) / (y2 - y1) * (y3 - y1);
    }

    // The first segment's ends are tested before anything else, so 1 and 2 do not promise that the
    // point is on the second segment: (0,0)-(10,0) with (10,5)-(10,8) answers 2.
    if (CompareTol(x1, x) == 0 && CompareTol(y1, y) == 0)
        return 1;
    if (CompareTol(x2, x) == 0 && CompareTol(y2, y) == 0)
        return 2;
    const bool onFirst = IsBetween(x1, x2, x) && IsBetween(y1, y2, y);
    const bool onSecond = IsBetween(x3, x4, x) && IsBetween(y3, y4, y);
    if (onFirst && onSecond)
        return 3;
    if (onFirst)
        return 7;
    if (onSecond)
        return 8;
    return 4;
}

// Positive to the right of the direction from point 1 to point 2, as in gDroite::SignedDistance.
// When both points coincide it is the plain distance to them, never negative.
double SignedDistToSegmentLine(double px, double py, double x1, double y1, double x2, double y2)
{
    const double length = Hypot(x2 - x1, y2 - y1);
    if (length == 0.0)
        return Hypot(px - x1, py - y1);
    return ((x2 - x1) * (y1 - py) - (y2 - y1) * (x1 - px)) / length;
}

namespace {

// The two crossings in the order callers rely on: the greater x first, on a
// tie the greater y.
void OrderCrossings(double& x1, double& y1, double& x2, double& y2)
{
    if (x1 < x2 || (x1 == x2 && y1 < y2)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
}

// Two lengths closer than this are taken as equal (tangency, touching).
double LengthTolerance(double scale)
{
    return 1e-9 * scale;
}

} // namespace

// Answers the number of crossings. With 0 the outputs are not written, and circles sharing a
// centre give 0 even when they coincide. Only the size of a radius counts, not its sign.
int CircleCircleIntersect(const gCercle& c1, const gCercle& c2, double& x1, double& y1, double& x2, double& y2)
{
    const double r1 = c1.Radius, r2 = c2.Radius;
    const double dx = c2.X - c1.X, dy = c2.Y - c1.Y;
    const double d = Hypot(dx, dy);
    if (d == 0.0)
        return 0;
    const double tolerance = LengthTolerance(std::fabs(r1) + std::fabs(r2));
    const double outer = std::fabs(r1) + std::fabs(r2);
    const double inner = std::fabs(std::fabs(r1) - std::fabs(r2));
    if (d > outer + tolerance || d < inner - tolerance)
        return 0;
    // Along the line of the centres, a from the first centre to the chord.
    const double ux = dx / d, uy = dy / d;
    // Negative when the chord lies behind the first centre. For radii of 5 and centres (0,0) and
    // (6,0), a is 3 and h below is 4, so the crossings are (3,4) and (3,-4).
    const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    const double mx = c1.X + a * ux, my = c1.Y + a * uy;
    // Touching from outside (outer) or from inside (inner) gives one point, written to both
    // outputs.
    if (std::fabs(d - outer) <= tolerance || std::fabs(d - inner) <= tolerance) {
        x1 = x2 = mx;
        y1 = y2 = my;
        return 1;
    }
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    x1 = mx - h * uy;
    y1 = my + h * ux;
    x2 = mx + h * uy;
    y2 = my - h * ux;
    OrderCrossings(x1, y1, x2, y2);
    return 2;
}

// The line is taken as infinite, so crossings beyond the record's end points count too. The
// outputs are written only when the answer is 1 or 2.
int LineCircleIntersect(const gCercle& circle, const gDroite& line, double& x1, double& y1, double& x2, double& y2)
{
    const double r = std::fabs(circle.Radius);
    const double length = line.Length();
    // A record without a direction is the level line through its origin.
    const double ux = length == 0.0 ? 1.0 : line.Dx / length;
    const double uy = length == 0.0 ? 0.0 : line.Dy / length;
    // The foot of the centre on the line, and the centre's distance from it.
    const double fx = circle.X - line.X0, fy = circle.Y - line.Y0;
    const double along = fx * ux + fy * uy;
    const double footX = line.X0 + along * ux, footY = line.Y0 + along * uy;
    const double distance = std::fabs(fx * uy - fy * ux);
    const double tolerance = LengthTolerance(r);
    if (distance > r + tolerance)
        return 0;
    if (std::fabs(r - distance) <= tolerance) {
        x1 = x2 = footX;
        y1 = y2 = footY;
        return 1;
    }
    // The factored form keeps digits that r * r - distance * distance would lose near tangency.
    // With r = 5 and distance = 3 it gives the root of 2 * 8, so 4 on each side of the foot.
    const double half = std::sqrt((r - distance) * (r + distance));
    x1 = footX + half * ux;
    y1 = footY + half * uy;
    x2 = footX - half * ux;
    y2 = footY - half * uy;
    OrderCrossings(x1, y1, x2, y2);
    return 2;
}

// Sums the signed trapezoids between each edge and the x axis: clockwise outlines come out
// positive, the others negative. No edge is added from the last point back to the first, so the
// list must repeat its first point. The unit square (0,10), (0,11), (1,11), (1,10) gives 1 with
// (0,10) repeated, but 11 without it.
double PolygonArea(const gNodes& points)
{
    const int n = points.Count();
    if (n == 0)
        return 0.0;
    double sum = 0.0;
    for (int i = 1; i < n; ++i) {
        const gPoint* p = points.Get(i);
        const gPoint* q = points.Get(i - 1);
        sum += (p->X - q->X) * (p->Y + q->Y);
    }
    return sum * 0.5;
}
