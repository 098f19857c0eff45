#pragma once
// Geometry.h: plain 2D geometry of the drawing commands, the overlay paint
// list and the exporters: the labelled point gPoint, the owned point list
// gNodes, one ring of a polyline entity gPolyline, the line record gDroite,
// the circle record gCercle, and free functions for angles in grads,
// tolerant comparisons, rotation, intersections and the signed area of a ring.
//
// Coordinates are doubles. Angles in grads run from 0 (inclusive) to 400
// (exclusive); RotatePoint takes radians. A surveyor's bearing (from the y
// axis, clockwise) is AngleGrads(dy, dx).
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// ---- Points and point lists ----

// A point with a "|"-separated label whose field 1, trimmed, is its key; the
// other fields say how the overlay painter draws it.
class gPoint {
public:
    gPoint() = default;
    gPoint(double x, double y, double z);
    virtual ~gPoint() = default;

    // Field 1 of Label, trimmed of blanks and control characters.
    QString GetKey() const;
    // Label := key, "|", fields 2 to 5 of the old label each trimmed and
    // followed by "|", then field 6 as it was; fields from 7 on are dropped.
    void SetKeyField(const QString& key);
    // Turns the point about a centre (see RotatePoint).
    void Rotate(int axis, double cx, double cy, double cz, double angle);

    double X = 0.0, Y = 0.0, Z = 0.0;
    int32_t LineTo = 0;      // 1: the painter draws a line from the previous point, 0: moves
    uint32_t Entity = 0;     // engine entity highlighted instead of the point (0 none)
    int32_t Colour = 0;      // packed 0x00BBGGRR colour of pen, brush or font
    int32_t Width = 0;       // pen width; font height of a text marker
    int32_t MarkerSize = 0;  // radius of a circle marker in pixels
    int32_t MarkerKind = 0;  // 0 path point, 1 hollow circle, 2 filled circle, 3 text
    QString Label;
};

// An owned list of points in insertion order.
class gNodes {
public:
    gNodes() = default;
    virtual ~gNodes() = default;
    gNodes(const gNodes&) = delete;
    gNodes& operator=(const gNodes&) = delete;

    // Appends a new point and answers it (owned by the list).
    gPoint* AddPoint(double x, double y, double z);
    // Appends a point and takes ownership; a null point is ignored and answered.
    gPoint* AddPointObject(gPoint* point);
    // Point i, null when i is below 0 or not below Count().
    gPoint* Get(int i) const;
    int Count() const;
    // Deletes the last point; nothing when the list is empty.
    void DeleteLast();
    // Deletes every point.
    void Clear();

private:
    std::vector<std::unique_ptr<gPoint>> points_;
};

// The vertices of one ring of a closed polyline entity, in vertex order.
class gPolyline : public gNodes {
public:
    gPolyline() = default;
    ~gPolyline() override = default;

    // Splits a closed polyline entity (type 102) into its rings: a ring ends at
    // each vertex that carries the break flag, and the vertices left at the
    // end make the last ring. Answers the number of rings; 0, with the list
    // untouched, for another entity type, an open polyline or a path count of
    // 0. Otherwise the list is emptied and receives the rings. The rings it
    // held before are not deleted and those it receives are not owned by it:
    // all belong to the caller, who deletes them (and keeps its own pointers
    // to the former ones when it needs them).
    static int FromEntity(uint32_t entity, std::vector<gPolyline*>& rings);
};

// ---- Line and circle records ----

// A line through an origin with a direction, and its slope form.
class gDroite {
public:
    // The default record: every field 0, Valid 0.
    gDroite() = default;
    // The line from the first point to the second; Valid 1.
    gDroite(double x1, double y1, double z1, double x2, double y2, double z2);

    // Direction := second − first, origin := first, then UpdateSlope.
    void Init(double x1, double y1, double z1, double x2, double y2, double z2);
    // Slope, Intercept and Side from the direction and the origin.
    void UpdateSlope();
    // Copies every field but Valid.
    void CopyFrom(const gDroite& other);
    // Length of the direction.
    double Length() const;
    // Moves the line by d along its right-hand normal (nothing for d = 0 or a
    // zero direction); direction, Slope and Side stay.
    void Offset(double d);
    // Distance of (x, y) from the line, positive on the right of the direction.
    double SignedDistance(double x, double y) const;
    // Turns the record into the perpendicular through (x, y, z): slope
    // −1/Slope (−9e99 for a zero slope), direction (100, 100·slope).
    void MakePerpendicular(double x, double y, double z);
    // The foot of the perpendicular from (x, y) and the signed distance;
    // answers the code of Intersect (never 0).
    int PerpendicularFoot(double x, double y, double& footX, double& footY, double& distance) const;
    // The point at an abscissa along the line from its origin and an ordinate
    // measured to the right of the direction; 0 (point untouched) for a zero
    // direction, else 1.
    int PointAt(double abscissa, double ordinate, double& x, double& y) const;
    // SegmentIntersect of the two records' segments (origin to origin +
    // direction); answers its code and point.
    int Intersect(const gDroite& other, double& x, double& y) const;

    double Dx = 0.0, Dy = 0.0, Dz = 0.0;
    double X0 = 0.0, Y0 = 0.0, Z0 = 0.0;
    double Slope = 0.0;      // Dy / (Dx + 1e-20)
    double Intercept = 0.0;  // Y0 − Slope·X0
    double Side = 0.0;       // +1 when Dx >= 0, −1 otherwise
    int32_t Valid = 0;       // 1 for a record built from two points
};

// A circle: centre and radius.
class gCercle {
public:
    void Set(double x, double y, double z, double radius);

    double X = 0.0, Y = 0.0, Z = 0.0, Radius = 0.0;
};

// ---- Free functions ----

// 0 when |v| < 1e-10, −1 when v < 0, else 1.
int SignTol(double v);
// 0 when |b − a| < 1e-5, −1 when b < a, else 1.
int CompareTol(double a, double b);
// √(a² + b²).
double Hypot(double a, double b);
// The direction of the vector (a, b) in grads, from the first axis toward the
// second: (1,0) 0, (0,1) 100, (−1,0) 200, (0,−1) 300, (0,0) 100.
double AngleGrads(double a, double b);
// The same angle computed through radians; for a = 0: 100 when b >= 0, 300
// when b < 0.
double AngleGradsViaRadians(double a, double b);
// Turns (x, y, z) about the centre by the angle in radians: axis 1 in the x-y
// plane, 2 in the x-z plane, 3 in the y-z plane; any other axis leaves it.
void RotatePoint(double& x, double& y, double& z, int axis, double cx, double cy, double cz, double angle);
// The crossing of the lines of segment 1 (x1,y1)-(x2,y2) and segment 2
// (x3,y3)-(x4,y4) with its code: 1 at the start of segment 1, 2 at its end,
// 3 on both segments, 7 on segment 1 only, 8 on segment 2 only, 4 on neither,
// 6 for parallel segments (point (0, 0)). The point comes from the direction
// vectors, so lines close to vertical keep their precision.
int SegmentIntersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                     double& x, double& y);
// Distance of (px, py) from the line through (x1,y1)-(x2,y2), positive on the
// right of the direction; the plain distance to (x1, y1) for a zero segment.
double SignedDistToSegmentLine(double px, double py, double x1, double y1, double x2, double y2);
// The crossings of two circles, from the line of their centres; answers
// their number (0, 1 or 2; 0 for concentric circles). Circles whose centre
// distance differs from the sum of the radii (or from their difference) by
// at most 1e-9 times that sum touch: one point, written to both outputs.
// Two points come with the greater x first (on a tie the greater y).
int CircleCircleIntersect(const gCercle& c1, const gCercle& c2, double& x1, double& y1, double& x2, double& y2);
// The crossings of a circle and a line, from the line's direction; answers
// their number (0, 1 or 2). A line whose distance from the centre differs
// from the radius by at most 1e-9 times the radius touches it: one point,
// the foot of the centre, written to both outputs. Two points come with the
// greater x first (on a tie the greater y).
int LineCircleIntersect(const gCercle& circle, const gDroite& line, double& x1, double& y1, double& x2,
                        double& y2);
// Signed area of the ring, 0.5·Σ (x_i − x_{i−1})·(y_i + y_{i−1}); the ring is
// not closed implicitly. Positive for a clockwise ring (y axis up).
double PolygonArea(const gNodes& points);
