// Curves.cpp: the arc, circle, ellipse, Bezier, arc-text and ECW wrappers.
#include "drawing/wrappers/Curves.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Geometry.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"

#include <cmath>

namespace {

// Reads, edits, compares and converts single curve entities, and reads the corner points of raster
// images, through engine properties of the bound handle; the classes add no fields of their own.
// Arcs and circles are not transformed in place: ToPolyline adds an equivalent polyline to the
// same block, copies the properties, erases the original, and cPline then moves the replacement.
// Bezier curves and arc texts hand the callback to SharedTransform. The vertex methods number
// points from 0, and GetVertex answers the index plus one, or -1 past the last point. The Compare
// methods settle an offset, then check position, then shape.
constexpr double kPi = 3.141592653589793;

// A difference of exactly the tolerance still counts as equal, so a tolerance of 0 asks for
// identical values.
bool Differs(double a, double b, double tolerance)
{
    return std::fabs(a - b) > tolerance;
}

} // namespace

// ---- cArc

double cArc::GetCenterX() const
{
    return PropFloat(LC_PROP_ARC_X);
}

double cArc::GetCenterY() const
{
    return PropFloat(LC_PROP_ARC_Y);
}

void cArc::SetCenterX(double x)
{
    PutFloat(LC_PROP_ARC_X, x);
}

void cArc::SetCenterY(double y)
{
    PutFloat(LC_PROP_ARC_Y, y);
}

double cArc::GetRadius() const
{
    return PropFloat(LC_PROP_ARC_RADIUS);
}

double cArc::GetSweep() const
{
    return PropFloat(LC_PROP_ARC_SWEEP);
}

double cArc::GetStartX() const
{
    return PropFloat(LC_PROP_ARC_X0);
}

double cArc::GetStartY() const
{
    return PropFloat(LC_PROP_ARC_Y0);
}

double cArc::GetEndX() const
{
    return PropFloat(LC_PROP_ARC_X1);
}

double cArc::GetEndY() const
{
    return PropFloat(LC_PROP_ARC_Y1);
}

double cArc::GetChord() const
{
    return PropFloat(LC_PROP_ARC_CHORD);
}

bool cArc::GetFlag3248() const
{
    return PropBool(LC_PROP_ARC_FLAG_3248);
}

void cArc::SetFlag3248(bool on)
{
    PutBool(LC_PROP_ARC_FLAG_3248, on);
}

bool cArc::GetFlag3249() const
{
    return PropBool(LC_PROP_ARC_FLAG_3249);
}

void cArc::SetFlag3249(bool on)
{
    PutBool(LC_PROP_ARC_FLAG_3249, on);
}

bool cArc::GetFlag3250() const
{
    return PropBool(LC_PROP_ARC_FLAG_3250);
}

void cArc::SetFlag3250(bool on)
{
    PutBool(LC_PROP_ARC_FLAG_3250, on);
}

// Gets the bulge as twice the arc's height over its chord, which equals the tangent of a quarter
// of the sweep. For radius 1 and a quarter circle, the chord is 1.414, d is 0.707 and h is 0.293,
// giving 0.414, the tangent of 22.5 degrees.
double cArc::Bulge() const
{
    const gDroite chordLine(GetStartX(), GetStartY(), 0.0, GetEndX(), GetEndY(), 0.0);
    // The centre may lie on either side of the chord, so only the size of the distance is kept;
    // the sweep decides below how it counts.
    const double d = std::fabs(chordLine.SignedDistance(GetCenterX(), GetCenterY()));
    const double sweep = GetSweep();
    // h: the height of the arc over its chord.
    const double h = std::fabs(sweep) > kPi ? GetRadius() + d : GetRadius() - d;
    const double chord = GetChord();
    // An arc of zero chord has no bulge: it converts to a straight segment.
    if (chord == 0.0)
        return 0.0;
    // The ratio itself is unsigned; the sign of the sweep carries the arc's direction into the
    // polyline.
    return 2.0 * h / chord * SignTol(sweep);
}

// Copies no properties, because GetExtents throws the polyline away again; ToPolyline adds them
// itself.
LcHandle cArc::AddEquivalent()
{
    cPline pline;
    if (pline.Add(GetBlock(), 0, 0, 0) == 0)
        return 0;
    // The bulge belongs to the segment that starts at its vertex, so the first vertex carries it
    // and the end vertex of this open polyline needs none.
    pline.AddVertex2(0, GetStartX(), GetStartY(), 0.0, Bulge(), 0.0, 0.0);
    pline.AddVertex(0, GetEndX(), GetEndY(), 0.0);
    return pline.Handle();
}

double cArc::GetArea() const
{
    return PropFloat(LC_PROP_ARC_AREA);
}

double cArc::GetLength() const
{
    return PropFloat(LC_PROP_ARC_LENGTH);
}

// On a 0 answer the arc is still in place. Otherwise it has been erased, and the returned handle
// is the entity to go on with.
LcHandle cArc::ToPolyline()
{
    const LcHandle polyline = AddEquivalent();
    if (polyline == 0)
        return 0;
    cPline pline(polyline);
    // The properties are read from the arc, so this must come before the erase.
    pline.CopyProps(handle_);
    pline.Update();
    Erase(1);
    return polyline;
}

// Adds a temporary polyline to the drawing, measures it and erases it, so the call briefly changes
// the block. If no polyline can be added, it answers 0 and leaves the four limits as they were.
int32_t cArc::GetExtents(double& minX, double& minY, double& maxX, double& maxY)
{
    const LcHandle polyline = AddEquivalent();
    if (polyline == 0)
        return 0;
    cPline pline(polyline);
    const int32_t answer = pline.GetExtents(minX, minY, maxX, maxY);
    pline.Erase(1);
    return answer;
}

int32_t cArc::GetVertex(int32_t i, double& x, double& y, double& z, int32_t&)
{
    if (handle_ == 0)
        return -1;
    z = 0.0;
    switch (i) {
    case 0:
        x = GetCenterX();
        y = GetCenterY();
        return 1;
    case 1:
        x = GetStartX();
        y = GetStartY();
        return 2;
    case 2:
        x = GetEndX();
        y = GetEndY();
        return 3;
    default:
        return -1;
    }
}

// Indexes 1 and 2, the arc's ends, can be read through GetVertex but are ignored here. The answer
// is -1 on every path.
int32_t cArc::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    if (i == 0 && HasType(LC_ENT_ARC)) {
        SetCenterX(x);
        SetCenterY(y);
    }
    return -1;
}

// A transform need not keep an arc circular, hence the polyline. The arc is already erased when
// the callback first runs, so a refusal by the polyline's transform does not bring it back.
int32_t cArc::TransformPoints(TransformCallback callback)
{
    const LcHandle polyline = ToPolyline();
    if (polyline == 0)
        return 0;
    return cPline(polyline).TransformPoints(callback);
}

// Position and shape differences both answer -2, and another type answers -1. With useGiven 0 the
// offset comes from the two centres, which makes the position test pass by construction.
double cArc::Compare(LcHandle other, double& dx, double& dy, int32_t useGiven, double tolerance)
{
    if (EntType(other) != LC_ENT_ARC)
        return -1;
    const cArc them(other);
    if (useGiven == 0) {
        dx = them.GetCenterX() - GetCenterX();
        dy = them.GetCenterY() - GetCenterY();
    }
    if (Differs(them.GetCenterX() - dx, GetCenterX(), tolerance)
        || Differs(them.GetCenterY() - dy, GetCenterY(), tolerance))
        return -2;
    return SameGeometry(other, tolerance) == 1 ? 1 : -2;
}

// Where the arc starts is not compared, so two arcs of equal radius, length and chord match even
// when turned against each other. Another entity type answers 0, a difference -2.
int32_t cArc::SameGeometry(LcHandle other, double tolerance)
{
    if (EntType(other) != LC_ENT_ARC)
        return 0;
    const cArc them(other);
    if (Differs(them.GetRadius(), GetRadius(), tolerance) || Differs(them.GetLength(), GetLength(), tolerance)
        || Differs(them.GetChord(), GetChord(), tolerance))
        return -2;
    return 1;
}

// An arc refers to no style or block here; only its three flags are carried over.
void cArc::ImportDependencies(LcHandle source)
{
    const cArc from(source);
    SetFlag3248(from.GetFlag3248());
    SetFlag3249(from.GetFlag3249());
    SetFlag3250(from.GetFlag3250());
}

// ---- cCercle

double cCercle::GetCenterX() const
{
    return PropFloat(LC_PROP_CIRCLE_X);
}

double cCercle::GetCenterY() const
{
    return PropFloat(LC_PROP_CIRCLE_Y);
}

void cCercle::SetCenterX(double x)
{
    PutFloat(LC_PROP_CIRCLE_X, x);
}

void cCercle::SetCenterY(double y)
{
    PutFloat(LC_PROP_CIRCLE_Y, y);
}

double cCercle::GetRadius() const
{
    return PropFloat(LC_PROP_CIRCLE_RADIUS);
}

double cCercle::GetArea() const
{
    return PropFloat(LC_PROP_CIRCLE_AREA);
}

// The two vertices are the ends of the horizontal diameter: centre (10, 5) with radius 3 gives (7,
// 5) and (13, 5). On a 0 answer the circle stays.
LcHandle cCercle::ToPolyline()
{
    cPline pline;
    // The third argument is 1, where the arc passes 0: this polyline is closed, so the second
    // vertex also starts a segment, back to the first.
    if (pline.Add(GetBlock(), 0, 1, 0) == 0)
        return 0;
    const double cx = GetCenterX();
    const double cy = GetCenterY();
    const double r = GetRadius();
    // Two half circles in the bulge convention.
    pline.AddVertex(0, cx - r, cy, 0.0);
    // A bulge of size 1 is a half circle, the tangent of 45 degrees. Both segments have the same
    // sign but run in opposite directions, so the halves fall on opposite sides of the diameter.
    // Each value is set after its vertex is added, since it is addressed by index.
    pline.SetVertexValue(0, -1.0);
    pline.AddVertex(0, cx + r, cy, 0.0);
    pline.SetVertexValue(1, -1.0);
    // Must precede the erase, as the circle is the source of the properties.
    pline.CopyProps(handle_);
    Erase(1);
    return pline.Handle();
}

// Computed straight from centre and radius; unlike the arc's version it adds nothing to the
// drawing.
int32_t cCercle::GetExtents(double& minX, double& minY, double& maxX, double& maxY)
{
    const double cx = GetCenterX();
    const double cy = GetCenterY();
    const double r = GetRadius();
    minX = cx - r;
    minY = cy - r;
    maxX = cx + r;
    maxY = cy + r;
    return 1;
}

// Fills x and y only; z keeps whatever the caller had in it.
int32_t cCercle::GetVertex(int32_t i, double& x, double& y, double&, int32_t&)
{
    if (i != 0 || !HasType(LC_ENT_CIRCLE))
        return -1;
    x = GetCenterX();
    y = GetCenterY();
    return 1;
}

int32_t cCercle::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    if (handle_ != 0 && i == 0) {
        SetCenterX(x);
        SetCenterY(y);
    }
    return -1;
}

// Two points cannot carry a distortion. Stretching x by 2 moves (-1, 0) and (1, 0) of a unit
// circle to (-2, 0) and (2, 0), which with bulge -1 describe a circle of radius 2, not an ellipse
// 4 wide and 2 high.
int32_t cCercle::TransformPoints(TransformCallback callback)
{
    const LcHandle polyline = ToPolyline();
    if (polyline == 0)
        return 0;
    // The two bulged halves become a plain closed polyline of the engine's
    // simplified vertices, which the callback can move point by point.
    cPline pline(polyline);
    pline.Explode();
    return pline.TransformPoints(callback);
}

// Tests the radius itself rather than through SameGeometry, so a size difference answers -3 and
// can be told from a position difference, -2.
double cCercle::Compare(LcHandle other, double& dx, double& dy, int32_t useGiven, double tolerance)
{
    if (EntType(other) != LC_ENT_CIRCLE)
        return -1;
    const cCercle them(other);
    if (useGiven == 0) {
        dx = them.GetCenterX() - GetCenterX();
        dy = them.GetCenterY() - GetCenterY();
    }
    if (Differs(them.GetCenterX() - dx, GetCenterX(), tolerance)
        || Differs(them.GetCenterY() - dy, GetCenterY(), tolerance))
        return -2;
    if (Differs(them.GetRadius(), GetRadius(), tolerance))
        return -3;
    return 1;
}

// Another type and another radius both answer 0.
int32_t cCercle::SameGeometry(LcHandle other, double tolerance)
{
    if (EntType(other) != LC_ENT_CIRCLE)
        return 0;
    return Differs(cCercle(other).GetRadius(), GetRadius(), tolerance) ? 0 : 1;
}

// ---- cEllipse

double cEllipse::GetCenterX() const
{
    return PropFloat(LC_PROP_ELLIPSE_X);
}

double cEllipse::GetCenterY() const
{
    return PropFloat(LC_PROP_ELLIPSE_Y);
}

void cEllipse::SetCenterX(double x)
{
    PutFloat(LC_PROP_ELLIPSE_X, x);
}

void cEllipse::SetCenterY(double y)
{
    PutFloat(LC_PROP_ELLIPSE_Y, y);
}

double cEllipse::GetX1() const
{
    return PropFloat(LC_PROP_ELLIPSE_X1);
}

double cEllipse::GetY1() const
{
    return PropFloat(LC_PROP_ELLIPSE_Y1);
}

double cEllipse::GetX2() const
{
    return PropFloat(LC_PROP_ELLIPSE_X2);
}

double cEllipse::GetY2() const
{
    return PropFloat(LC_PROP_ELLIPSE_Y2);
}

double cEllipse::GetSize3264() const
{
    return PropFloat(LC_PROP_ELLIPSE_SIZE_3264);
}

double cEllipse::GetSize3265() const
{
    return PropFloat(LC_PROP_ELLIPSE_SIZE_3265);
}

double cEllipse::GetValue3276() const
{
    return PropFloat(LC_PROP_ELLIPSE_VALUE_3276);
}

double cEllipse::GetArea() const
{
    return PropFloat(LC_PROP_ELLIPSE_AREA);
}

int32_t cEllipse::GetVertex(int32_t i, double& x, double& y, double& z, int32_t&)
{
    if (handle_ == 0)
        return -1;
    z = 0.0;
    switch (i) {
    case 0:
        x = GetCenterX();
        y = GetCenterY();
        return 1;
    case 1:
        x = GetX1();
        y = GetY1();
        return 2;
    case 2:
        x = GetX2();
        y = GetY2();
        return 3;
    default:
        return -1;
    }
}

int32_t cEllipse::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    if (handle_ != 0 && i == 0) {
        SetCenterX(x);
        SetCenterY(y);
    }
    return -1;
}

// Passes on the answer of SameGeometry, so -1 can mean another type or different point spans. Its
// 0 cannot come through, as the type has already been checked.
double cEllipse::Compare(LcHandle other, double& dx, double& dy, int32_t useGiven, double tolerance)
{
    if (EntType(other) != LC_ENT_ELLIPSE)
        return -1;
    const cEllipse them(other);
    if (useGiven == 0) {
        dx = them.GetCenterX() - GetCenterX();
        dy = them.GetCenterY() - GetCenterY();
    }
    if (Differs(them.GetCenterX() - dx, GetCenterX(), tolerance)
        || Differs(them.GetCenterY() - dy, GetCenterY(), tolerance))
        return -2;
    return SameGeometry(other, tolerance);
}

// The first failing test decides the answer: -3 for the two sizes, -2 for value 3276, -1 for the
// spans between the two points.
int32_t cEllipse::SameGeometry(LcHandle other, double tolerance)
{
    if (EntType(other) != LC_ENT_ELLIPSE)
        return 0;
    const cEllipse them(other);
    if (Differs(them.GetSize3264(), GetSize3264(), tolerance) || Differs(them.GetSize3265(), GetSize3265(), tolerance))
        return -3;
    if (Differs(them.GetValue3276(), GetValue3276(), tolerance))
        return -2;
    // Spans rather than coordinates are compared, so a shifted copy still matches: (1, 2) to (4,
    // 6) and (11, 12) to (14, 16) both span 3 by 4. Swapping the two points changes nothing
    // either.
    if (Differs(std::fabs(them.GetX1() - them.GetX2()), std::fabs(GetX1() - GetX2()), tolerance)
        || Differs(std::fabs(them.GetY1() - them.GetY2()), std::fabs(GetY1() - GetY2()), tolerance))
        return -1;
    return 1;
}

// ---- cBezier

double cBezier::GetX0() const
{
    return PropFloat(LC_PROP_BEZIER_X0);
}

double cBezier::GetY0() const
{
    return PropFloat(LC_PROP_BEZIER_Y0);
}

void cBezier::SetX0(double x)
{
    PutFloat(LC_PROP_BEZIER_X0, x);
}

void cBezier::SetY0(double y)
{
    PutFloat(LC_PROP_BEZIER_Y0, y);
}

double cBezier::GetX1() const
{
    return PropFloat(LC_PROP_BEZIER_X1);
}

double cBezier::GetY1() const
{
    return PropFloat(LC_PROP_BEZIER_Y1);
}

void cBezier::SetX1(double x)
{
    PutFloat(LC_PROP_BEZIER_X1, x);
}

void cBezier::SetY1(double y)
{
    PutFloat(LC_PROP_BEZIER_Y1, y);
}

double cBezier::GetX2() const
{
    return PropFloat(LC_PROP_BEZIER_X2);
}

double cBezier::GetY2() const
{
    return PropFloat(LC_PROP_BEZIER_Y2);
}

void cBezier::SetX2(double x)
{
    PutFloat(LC_PROP_BEZIER_X2, x);
}

void cBezier::SetY2(double y)
{
    PutFloat(LC_PROP_BEZIER_Y2, y);
}

int32_t cBezier::GetVertex(int32_t i, double& x, double& y, double& z, int32_t&)
{
    if (handle_ == 0 || i < 0 || i > 2)
        return -1;
    // The x properties of the points lie three apart, 3741, 3744 and 3747, each with its y at the
    // next number. Point 2 is therefore read from 3747 and 3748; the range check above keeps the
    // sum within these.
    const int32_t px = LC_PROP_BEZIER_X0 + 3 * i;
    x = PropFloat(px);
    y = PropFloat(px + 1);
    z = 0.0;
    return i + 1;
}

// Each of the three points can be moved, and a write answers the index plus one, where the other
// curves' SetVertex answers -1.
int32_t cBezier::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    if (handle_ == 0 || i < 0 || i > 2)
        return -1;
    const int32_t px = LC_PROP_BEZIER_X0 + 3 * i;
    PutFloat(px, x);
    PutFloat(px + 1, y);
    return i + 1;
}

int32_t cBezier::TransformPoints(TransformCallback callback)
{
    return SharedTransform(callback);
}

// ---- cArcText

double cArcText::GetX() const
{
    return PropFloat(LC_PROP_ARCTEXT_X);
}

double cArcText::GetY() const
{
    return PropFloat(LC_PROP_ARCTEXT_Y);
}

void cArcText::SetX(double x)
{
    PutFloat(LC_PROP_ARCTEXT_X, x);
}

void cArcText::SetY(double y)
{
    PutFloat(LC_PROP_ARCTEXT_Y, y);
}

void cArcText::SetTextStyle(LcHandle style)
{
    PutHandle(LC_PROP_ARCTEXT_STYLE, style);
}

LcHandle cArcText::GetTextStyle() const
{
    return PropHandle(LC_PROP_ARCTEXT_STYLE);
}

int32_t cArcText::GetVertex(int32_t i, double& x, double& y, double& z, int32_t&)
{
    if (i != 0 || !HasType(LC_ENT_ARCTEXT))
        return -1;
    x = GetX();
    y = GetY();
    z = 0.0;
    return 1;
}

// Moves the anchor point only. The answer is -1 whether or not anything was written.
int32_t cArcText::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    if (handle_ != 0 && i == 0) {
        SetX(x);
        SetY(y);
    }
    return -1;
}

int32_t cArcText::TransformPoints(TransformCallback callback)
{
    return SharedTransform(callback);
}

// The source's style handle belongs to the source's drawing, so the style is copied into this
// entity's drawing and the copy's handle is set. The entity must already be in its target drawing.
void cArcText::ImportDependencies(LcHandle source)
{
    const cTextStyle style(cArcText(source).GetTextStyle());
    SetTextStyle(style.CopyTo(GetDrawing()));
}

// ---- cECW

cECW::cECW(LcHandle handle)
{
    // A null handle leaves handle_ as the base class set it.
    if (handle != 0)
        handle_ = handle;
}

double cECW::GetX0() const
{
    return PropFloat(LC_PROP_ECW_X0);
}

double cECW::GetY0() const
{
    return PropFloat(LC_PROP_ECW_Y0);
}

double cECW::GetX1() const
{
    return PropFloat(LC_PROP_ECW_X1);
}

double cECW::GetY1() const
{
    return PropFloat(LC_PROP_ECW_Y1);
}

// The raster has two points, (X0, Y0) and (X1, Y1). As with the circle, z is not written.
int32_t cECW::GetVertex(int32_t i, double& x, double& y, double&, int32_t&)
{
    if (!HasType(LC_ENT_ECW))
        return -1;
    if (i == 0) {
        x = GetX0();
        y = GetY0();
        return 1;
    }
    if (i == 1) {
        x = GetX1();
        y = GetY1();
        return 2;
    }
    return -1;
}
