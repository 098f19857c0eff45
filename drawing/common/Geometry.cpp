// Geometry.cpp: points, point lists, line and circle records and the free
// geometry functions.
#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Geometry.h"
#include "drawing/common/Utilities.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kGradsPerRadian = 200.0 / kPi;
} // namespace

// ---- gPoint ----

gPoint::gPoint(double x, double y, double z)
    : X(x), Y(y), Z(z)
{
}

QString gPoint::GetKey() const
{
    return TrimBlanks(GetField(Label, 1, QStringLiteral("|")));
}

void gPoint::SetKeyField(const QString& key)
{
    const QString sep = QStringLiteral("|");
    QString label = key + sep;
    for (int n = 2; n <= 5; ++n)
        label += TrimBlanks(GetField(Label, n, sep)) + sep;
    label += GetField(Label, 6, sep);
    Label = label;
}

void gPoint::Rotate(int axis, double cx, double cy, double cz, double angle)
{
    RotatePoint(X, Y, Z, axis, cx, cy, cz, angle);
}

// ---- gNodes ----

gPoint* gNodes::AddPoint(double x, double y, double z)
{
    points_.push_back(std::make_unique<gPoint>(x, y, z));
    return points_.back().get();
}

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

int gPolyline::FromEntity(uint32_t entity, std::vector<std::unique_ptr<gPolyline>>& rings)
{
    if (lcPropGetInt(entity, LC_PROP_ENT_TYPE) != LC_ENT_POLYLINE || !lcPropGetBool(entity, LC_PROP_PLINE_CLOSED)
        || lcPropGetInt(entity, LC_PROP_PLINE_PATHS) == 0)
        return 0;
    rings.clear();
    std::unique_ptr<gPolyline> ring;
    const int32_t count = lcPropGetInt(entity, LC_PROP_PLINE_COUNT);
    for (int32_t i = 0; i < count; ++i) {
        const LcHandle vertex = lcPlineGetVer(entity, i);
        if (!ring)
            ring = std::make_unique<gPolyline>();
        ring->AddPoint(lcPropGetFloat(vertex, LC_PROP_VER_X), lcPropGetFloat(vertex, LC_PROP_VER_Y),
                       lcPropGetFloat(vertex, LC_PROP_VER_Z));
        if (lcPropGetBool(vertex, LC_PROP_VER_BREAK))
            rings.push_back(std::move(ring));
    }
    if (ring)
        rings.push_back(std::move(ring));
    return static_cast<int>(rings.size());
}

// ---- gDroite ----

gDroite::gDroite(double x1, double y1, double z1, double x2, double y2, double z2)
{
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
    Slope = Dy / (Dx + 1e-20);
    Intercept = Y0 - Slope * X0;
    // A vertical line counts with the lines that run to the right: its slope
    // then has the sign of Dy, which keeps SignedDistance positive on the right.
    Side = Dx >= 0.0 ? 1.0 : -1.0;
}

void gDroite::CopyFrom(const gDroite& other)
{
    const int32_t valid = Valid;
    *this = other;
    Valid = valid;
}

double gDroite::Length() const
{
    return Hypot(Dx, Dy);
}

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
    Slope = Slope == 0.0 ? -9e99 : -1.0 / Slope;
    X0 = x;
    Y0 = y;
    Z0 = z;
    Intercept = y - Slope * x;
    Dx = 100.0;
    Dy = 100.0 * Slope;
}

int gDroite::PerpendicularFoot(double x, double y, double& footX, double& footY, double& distance) const
{
    gDroite perpendicular;
    perpendicular.CopyFrom(*this);
    perpendicular.MakePerpendicular(x, y, 0.0);
    const int code = Intersect(perpendicular, footX, footY);
    distance = SignedDistance(x, y);
    return code;
}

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
    if ((ax != 0.0 || ay != 0.0) && (bx != 0.0 || by != 0.0)
        && std::fabs(cross) <= 1e-12 * Hypot(ax, ay) * Hypot(bx, by))
        return 6;

    if (x1 == x2) {
        x = x1;
        y = y3 + (y4 - y3) / (x4 - x3) * (x1 - x3);
    } else if (y1 == y2) {
        y = y1;
        x = x3 + (x4 - x3) / (y4 - y3) * (y1 - y3);
    } else if (x3 == x4) {
        x = x3;
        y = y1 + (y2 - y1) / (x2 - x1) * (x3 - x1);
    } else if (y3 == y4) {
        y = y3;
        x = x1 + (x2 - x1) / (y2 - y1) * (y3 - y1);
    } else {
        const double m1 = (y2 - y1) / (x2 - x1);
        const double b1 = y1 - m1 * x1;
        const double m2 = (y4 - y3) / (x4 - x3);
        const double b2 = y3 - m2 * x3;
        x = (b2 - b1) / (m1 - m2 + 1e-20);
        y = x * m1 + b1;
    }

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

double SignedDistToSegmentLine(double px, double py, double x1, double y1, double x2, double y2)
{
    const double length = Hypot(x2 - x1, y2 - y1);
    if (length == 0.0)
        return Hypot(px - x1, py - y1);
    return ((x2 - x1) * (y1 - py) - (y2 - y1) * (x1 - px)) / length;
}

int CircleCircleIntersect(const gCercle& c1, const gCercle& c2, double& x1, double& y1, double& x2, double& y2)
{
    const double ax = c1.X, ay = c1.Y, r1 = c1.Radius;
    const double bx = c2.X, by = c2.Y, r2 = c2.Radius;
    if (bx - ax == 0.0 && by - ay == 0.0)
        return 0;
    if (bx - ax != 0.0 && by - ay != 0.0) {
        // The common chord is y = K − e·x; its crossings with circle 2.
        const double e = (bx - ax) / (by - ay);
        const double k = (r1 * r1 - r2 * r2 - ax * ax + bx * bx - ay * ay + by * by) * 0.5 / (by - ay);
        const double a = e * e + 1.0;
        const double b = -2.0 * bx - 2.0 * e * k + 2.0 * e * by;
        const double c = bx * bx + (k - by) * (k - by) - r2 * r2;
        const double d = b * b - 4.0 * a * c;
        if (d < 0.0)
            return 0;
        const double s = std::sqrt(d);
        x1 = (-b + s) * 0.5 / a;
        y1 = k - e * x1;
        x2 = (-b - s) * 0.5 / a;
        y2 = k - e * x2;
        return d == 0.0 ? 1 : 2;
    }
    // Centres level in x or in y: the chord is parallel to an axis. Work in
    // coordinates where the centres lie on the first axis, then swap back.
    const bool sameX = bx - ax == 0.0;
    const double u1 = sameX ? ay : ax, v1 = sameX ? ax : ay;
    const double u2 = sameX ? by : bx;
    const double chord = (r1 * r1 - r2 * r2 - u1 * u1 + u2 * u2) * 0.5 / (u2 - u1);
    const double h = r1 * r1 - (chord - u1) * (chord - u1);
    if (h < 0.0)
        return 0;
    const double root = std::sqrt(h);
    const double pu1 = chord, pv1 = v1 + root, pu2 = chord, pv2 = v1 - root;
    x1 = sameX ? pv1 : pu1;
    y1 = sameX ? pu1 : pv1;
    x2 = sameX ? pv2 : pu2;
    y2 = sameX ? pu2 : pv2;
    return h == 0.0 ? 1 : 2;
}

int LineCircleIntersect(const gCercle& circle, const gDroite& line, double& x1, double& y1, double& x2, double& y2)
{
    const double xc = circle.X, yc = circle.Y, r = circle.Radius;
    if (line.Dx == 0.0 && line.Dy != 0.0) {
        // A vertical line: its slope form cannot give y back.
        const double h = r * r - (line.X0 - xc) * (line.X0 - xc);
        if (h < 0.0)
            return 0;
        const double root = std::sqrt(h);
        x1 = line.X0;
        y1 = yc + root;
        if (h == 0.0)
            return 1;
        x2 = line.X0;
        y2 = yc - root;
        return 2;
    }
    const double m = line.Slope;
    const double c = line.Y0 - yc - m * (line.X0 - xc);
    const double d = (m * m + 1.0) * r * r - c * c;
    if (d < 0.0)
        return 0;
    const double root = std::sqrt(d);
    x1 = xc + (root - m * c) / (m * m + 1.0);
    y1 = m * x1 + line.Intercept;
    if (d == 0.0)
        return 1;
    x2 = xc + (-m * c - root) / (m * m + 1.0);
    y2 = m * x2 + line.Intercept;
    return 2;
}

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
