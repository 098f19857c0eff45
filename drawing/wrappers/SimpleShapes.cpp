// SimpleShapes.cpp: the line, construction-line, rectangle, hatch, face and
// multiline wrappers.
#include "drawing/wrappers/SimpleShapes.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"

#include <algorithm>
#include <cmath>

namespace {

// Grows the box by a point.
void TakeIn(double x, double y, double& minX, double& minY, double& maxX, double& maxY)
{
    // The caller starts the box inside out (minimum 9e99, maximum -9e99), so the first point taken
    // in sets all four sides.
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

} // namespace

// ---- cLine

cLine::cLine(LcHandle handle)
{
    if (handle != 0)
        handle_ = handle;
}

double cLine::GetX0() const
{
    return PropFloat(LC_PROP_LINE_X0);
}

double cLine::GetY0() const
{
    return PropFloat(LC_PROP_LINE_Y0);
}

double cLine::GetZ0() const
{
    return PropFloat(LC_PROP_LINE_Z0);
}

double cLine::GetX1() const
{
    return PropFloat(LC_PROP_LINE_X1);
}

double cLine::GetY1() const
{
    return PropFloat(LC_PROP_LINE_Y1);
}

double cLine::GetZ1() const
{
    return PropFloat(LC_PROP_LINE_Z1);
}

void cLine::SetStart(double x, double y, double z)
{
    PutFloat(LC_PROP_LINE_X0, x);
    PutFloat(LC_PROP_LINE_Y0, y);
    PutFloat(LC_PROP_LINE_Z0, z);
}

void cLine::SetEnd(double x, double y, double z)
{
    PutFloat(LC_PROP_LINE_X1, x);
    PutFloat(LC_PROP_LINE_Y1, y);
    PutFloat(LC_PROP_LINE_Z1, z);
}

void cLine::SwapEnds()
{
    // All four values are read before the first write, because each write replaces a coordinate
    // that the other end still needs.
    const double x0 = GetX0(), y0 = GetY0();
    const double x1 = GetX1(), y1 = GetY1();
    PutFloat(LC_PROP_LINE_X0, x1);
    PutFloat(LC_PROP_LINE_Y0, y1);
    PutFloat(LC_PROP_LINE_X1, x0);
    PutFloat(LC_PROP_LINE_Y1, y0);
    Update();
}

double cLine::GetLength() const
{
    return PropFloat(LC_PROP_LINE_LENGTH);
}

// The polyline is built before the line is erased, so a refused Add leaves the line in place and
// answers null. After success callers go on with the answered handle, as the line is gone.
LcHandle cLine::ToPolyline()
{
    cPline pline;
    if (pline.Add(GetBlock(), 0, 0, 0) == 0)
        return 0;
    pline.AddVertex(0, GetX0(), GetY0(), GetZ0());
    pline.AddVertex(0, GetX1(), GetY1(), GetZ1());
    // Copying comes before Erase, because the properties are read from the line.
    pline.CopyProps(handle_);
    Erase(1);
    return pline.Handle();
}

int32_t cLine::SetZ(double z)
{
    PutFloat(LC_PROP_LINE_Z0, z);
    PutFloat(LC_PROP_LINE_Z1, z);
    return 1;
}

int32_t cLine::AddZ(double dz)
{
    PutFloat(LC_PROP_LINE_Z0, GetZ0() + dz);
    PutFloat(LC_PROP_LINE_Z1, GetZ1() + dz);
    return 1;
}

void cLine::DrawInPixels(LcHandle, LcDeviceContext, int32_t, int32_t) {}

int32_t cLine::GetExtents(double& minX, double& minY, double& maxX, double& maxY)
{
    // The ends may lie in either order, so each side of the box takes the smaller or larger of the
    // two.
    minX = std::min(GetX0(), GetX1());
    minY = std::min(GetY0(), GetY1());
    maxX = std::max(GetX0(), GetX1());
    maxY = std::max(GetY0(), GetY1());
    return 1;
}

// Answers the next index to ask for: 0 gives the start and answers 1, 1 gives the end and answers
// 2, and 2 answers -1, which ends a walk.
int32_t cLine::GetVertex(int32_t i, double& x, double& y, double& z, int32_t&)
{
    if (!HasType(LC_ENT_LINE))
        return -1;
    if (i == 0) {
        x = GetX0();
        y = GetY0();
        z = GetZ0();
        return 1;
    }
    if (i == 1) {
        x = GetX1();
        y = GetY1();
        z = GetZ1();
        return 2;
    }
    return -1;
}

// Answers 1 after the start and -1 after the end, as no vertex follows it. So -1 does not by
// itself mean that nothing was written.
int32_t cLine::SetVertex(int32_t i, int32_t, double x, double y, double z)
{
    if (!HasType(LC_ENT_LINE))
        return -1;
    if (i == 0) {
        SetStart(x, y, z);
        return 1;
    }
    if (i == 1)
        SetEnd(x, y, z);
    return -1;
}

int32_t cLine::TransformPoints(TransformCallback callback)
{
    return SharedTransform(callback);
}

// Takes the offset away from the other line's ends and compares start with start and end with end.
// The comparison is strict, so the tolerance has to be above 0 for a match.
bool cLine::EndsMatch(const cLine& other, double dx, double dy, double tolerance) const
{
    return std::fabs(other.GetX0() - dx - GetX0()) < tolerance && std::fabs(other.GetY0() - dy - GetY0()) < tolerance
           && std::fabs(other.GetX1() - dx - GetX1()) < tolerance
           && std::fabs(other.GetY1() - dy - GetY1()) < tolerance;
}

// The answers are those of cPline::Compare without -2, as a line has no vertex count to differ.
// Take this line from (0,0) to (10,0) and the other from (110,50) to (100,50): the first offset
// (110,50) puts the end 20 off in x. After the swap the offset is (100,50), both ends match and
// the answer is 1.
double cLine::Compare(LcHandle other, double& dx, double& dy, int32_t useGiven, double tolerance)
{
    if (EntType(other) != LC_ENT_LINE)
        return -1;
    cLine them(other);
    // The length is tested before any swap, so a line of another length is left as it was.
    if (std::fabs(them.GetLength() - GetLength()) > tolerance)
        return -3;
    auto startOffset = [&] {
        if (useGiven == 0) {
            dx = them.GetX0() - GetX0();
            dy = them.GetY0() - GetY0();
        }
    };
    startOffset();
    if (EndsMatch(them, dx, dy, tolerance))
        return 1;
    // Traced the other way: the other line's ends are swapped in the drawing
    // and stay so; a computed offset is taken again from its new start.
    them.SwapEnds();
    startOffset();
    return EndsMatch(them, dx, dy, tolerance) ? 1 : -4;
}

// Only the lengths are compared; position and direction play no part, and the other line is not
// changed.
int32_t cLine::SameGeometry(LcHandle other, double tolerance)
{
    if (EntType(other) != LC_ENT_LINE)
        return 0;
    return std::fabs(cLine(other).GetLength() - GetLength()) <= tolerance ? 1 : 0;
}

// ---- cXline

double cXline::GetX() const
{
    return PropFloat(LC_PROP_XLINE_X);
}

double cXline::GetY() const
{
    return PropFloat(LC_PROP_XLINE_Y);
}

void cXline::SetX(double x)
{
    PutFloat(LC_PROP_XLINE_X, x);
}

void cXline::SetY(double y)
{
    PutFloat(LC_PROP_XLINE_Y, y);
}

double cXline::GetAngle() const
{
    return PropFloat(LC_PROP_XLINE_ANGLE);
}

void cXline::SetAngle(double angle)
{
    PutFloat(LC_PROP_XLINE_ANGLE, angle);
}

double cXline::GetDirX() const
{
    return PropFloat(LC_PROP_XLINE_DX);
}

double cXline::GetDirY() const
{
    return PropFloat(LC_PROP_XLINE_DY);
}

bool cXline::GetFlag3147() const
{
    return PropBool(LC_PROP_XLINE_FLAG_3147);
}

int32_t cXline::SetFlag3147(bool on)
{
    return lcPropPutBool(handle_, LC_PROP_XLINE_FLAG_3147, on);
}

int32_t cXline::GetVertex(int32_t i, double& x, double& y, double&, int32_t&)
{
    if (i != 0 || !HasType(LC_ENT_XLINE))
        return -1;
    x = GetX();
    y = GetY();
    return 1;
}

// The answer is -1 in both cases, since no vertex follows the base point.
int32_t cXline::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    if (i == 0 && HasType(LC_ENT_XLINE)) {
        SetX(x);
        SetY(y);
    }
    return -1;
}

// Moves the base point, then moves a second point one direction vector away and takes the new
// angle from the two images. The flag is read before anything is written and put back at the end.
int32_t cXline::TransformPoints(TransformCallback callback)
{
    const bool flag = GetFlag3147();
    double x = 0.0, y = 0.0, z = 0.0;
    int32_t vertexFlag = 0;
    if (GetVertex(0, x, y, z, vertexFlag) == -1)
        return 0;
    // The outputs start as the input point, so a coordinate the callback does not write keeps its
    // old value.
    double nx = x, ny = y, nz = z;
    if (callback(x, y, z, &nx, &ny, &nz, 0) != 0)
        SetVertex(0, vertexFlag, nx, ny, nz);
    else {
        // A declined base point stays where it was; whatever the callback may have left in the
        // outputs is dropped.
        nx = x;
        ny = y;
    }
    const double sx = x + GetDirX();
    const double sy = y + GetDirY();
    // The two images give the angle below. If they are (5,5) and (5,6), the difference in x is 0,
    // and the added 1e-10 keeps the division finite: the arctangent comes out at about pi/2. If
    // the second point is declined, the old angle stays.
    double snx = sx, sny = sy, snz = z;
    if (callback(sx, sy, z, &snx, &sny, &snz, 0) == 0)
        return 0;
    // A construction line has no sense of direction: the angle is kept modulo pi.
    SetAngle(std::atan((sny - ny) / (snx - nx + 1e-10)));
    return SetFlag3147(flag);
}

// ---- cRect

LcHandle cRect::Add(LcHandle block, int32_t flag, double x, double y, double width, double height, double angle)
{
    handle_ = lcBlockAddRect(block, x, y, width, height, angle, flag);
    return handle_;
}

double cRect::GetX() const
{
    return PropFloat(LC_PROP_RECT_X);
}

double cRect::GetY() const
{
    return PropFloat(LC_PROP_RECT_Y);
}

void cRect::SetX(double x)
{
    PutFloat(LC_PROP_RECT_X, x);
}

void cRect::SetY(double y)
{
    PutFloat(LC_PROP_RECT_Y, y);
}

double cRect::GetWidth() const
{
    return PropFloat(LC_PROP_RECT_WIDTH);
}

double cRect::GetHeight() const
{
    return PropFloat(LC_PROP_RECT_HEIGHT);
}

double cRect::GetAngle() const
{
    return PropFloat(LC_PROP_RECT_ANGLE);
}

double cRect::GetArea() const
{
    return PropFloat(LC_PROP_RECT_AREA);
}

double cRect::GetLength() const
{
    return PropFloat(LC_PROP_RECT_LENGTH);
}

// The stored position is the centre. The corners are laid out unrotated around it and then turned
// together about it: centre (10,20), width 4 and height 2 give (8,19), (8,21), (12,21) and (12,19)
// before the turn. The polyline is added closed, so the first corner is not repeated.
LcHandle cRect::ToPolyline()
{
    cPline pline;
    if (pline.Add(GetBlock(), 0, 1, 0) == 0)
        return 0;
    const double x = GetX(), y = GetY();
    const double w = GetWidth(), h = GetHeight();
    pline.AddVertex(0, x - w / 2, y - h / 2, 0.0);
    pline.AddVertex(0, x - w / 2, y + h / 2, 0.0);
    pline.AddVertex(0, x + w / 2, y + h / 2, 0.0);
    pline.AddVertex(0, x + w / 2, y - h / 2, 0.0);
    pline.Rotate(x, y, GetAngle());
    pline.CopyProps(handle_);
    Erase(1);
    return pline.Handle();
}

// Turns each corner about the centre and takes it into the box, so the box encloses the rotated
// rectangle. The angle is in radians. Width 4 and height 2 at pi/2 give a box 2 wide and 4 high.
int32_t cRect::GetExtents(double& minX, double& minY, double& maxX, double& maxY)
{
    const double x = GetX(), y = GetY();
    const double w = GetWidth() / 2, h = GetHeight() / 2;
    const double a = GetAngle();
    const double c = std::cos(a), s = std::sin(a);
    minX = minY = 9e99;
    maxX = maxY = -9e99;
    // u and v run over the half sizes with both signs, which makes the four corners.
    for (const double u : {-w, w})
        for (const double v : {-h, h})
            TakeIn(x + u * c - v * s, y + u * s + v * c, minX, minY, maxX, maxY);
    return 1;
}

// Only the centre is given as a vertex, not the corners; z and the flag stay as the caller had
// them.
int32_t cRect::GetVertex(int32_t i, double& x, double& y, double&, int32_t&)
{
    if (i != 0 || !HasType(LC_ENT_RECT))
        return -1;
    x = GetX();
    y = GetY();
    return 1;
}

int32_t cRect::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    if (i == 0 && HasType(LC_ENT_RECT)) {
        SetX(x);
        SetY(y);
    }
    return -1;
}

// The corners are moved one by one as a polyline, since their images need not form a rectangle.
// The entity is therefore a polyline afterwards, and the original rectangle is erased. The answer
// is 0 when the conversion is refused.
int32_t cRect::TransformPoints(TransformCallback callback)
{
    const LcHandle polyline = ToPolyline();
    if (polyline == 0)
        return 0;
    return cPline(polyline).TransformPoints(callback);
}

// ---- cHatch

LcHandle cHatch::Add(LcHandle block, const QString& patternName, const QString& patternFile, double scale,
                     double angle)
{
    handle_ = lcBlockAddHatch(block, patternName, patternFile, scale, angle);
    return handle_;
}

QString cHatch::GetPatternName() const
{
    return PropText(LC_PROP_HATCH_PATTERN);
}

QString cHatch::GetPatternFile() const
{
    return PropText(LC_PROP_HATCH_FILE);
}

double cHatch::GetPatternScale() const
{
    return PropFloat(LC_PROP_HATCH_SCALE);
}

double cHatch::GetPatternAngle() const
{
    return PropFloat(LC_PROP_HATCH_ANGLE);
}

void cHatch::SetPatternScale(double scale)
{
    PutFloat(LC_PROP_HATCH_SCALE, scale);
}

void cHatch::SetPatternAngle(double angle)
{
    PutFloat(LC_PROP_HATCH_ANGLE, angle);
}

int32_t cHatch::GetLoopSize(int32_t k) const
{
    return lcHatchGetLoopSize(handle_, k);
}

// The index runs on through the loops without a break. Here 0 means that there is no point, where
// the other wrappers answer -1.
int32_t cHatch::GetVertex(int32_t i, double& x, double& y, double&, int32_t&)
{
    if (handle_ == 0 || i < 0)
        return 0;
    return lcHatchGetPoint(handle_, i, &x, &y);
}

// Builds a second hatch from the images of the boundary points. This hatch is only read, so its
// loops and pattern stay available while the new boundary is made.
int32_t cHatch::TransformPoints(TransformCallback callback)
{
    cHatch rebuilt;
    rebuilt.Add(GetBlock(), GetPatternName(), GetPatternFile(), 1.0, 0.0);
    // These copied values stand unless the measurement below succeeds.
    rebuilt.SetPatternScale(GetPatternScale());
    rebuilt.SetPatternAngle(GetPatternAngle());
    // The pattern keeps its spacing and direction on the ground, as found
    // at the first point of the boundary.
    double x = 0.0, y = 0.0, z = 0.0;
    int32_t flag = 0;
    if (GetVertex(0, x, y, z, flag) != 0) {
        double nx = x, ny = y, nz = z;
        stLocalMap map;
        const double scale = GetPatternScale();
        // The pattern scale serves as the distance to measure: a scale of 2 where the map's scale
        // is 1.5 becomes 3. If the first point or the measurement is declined, the copied scale
        // and angle remain.
        if (callback(x, y, z, &nx, &ny, &nz, 0) != 0 && MeasureThrough(callback, x, y, z, nx, ny, scale, map)) {
            rebuilt.SetPatternScale(scale * map.Scale());
            rebuilt.SetPatternAngle(map.Place(GetPatternAngle()).Angle);
        }
    }
    // The boundary calls keep a fixed order: start, the points of a loop, an end-of-loop between
    // loops, then end.
    lcHatchBoundStart(rebuilt.Handle());
    // Index of the current loop's first point in the numbering GetVertex uses. With loops of 4 and
    // 3 points, the second loop reads points 4 to 6.
    int32_t first = 0;
    for (int32_t k = 0;; ++k) {
        const int32_t size = GetLoopSize(k);
        if (size == 0)
            break;
        for (int32_t j = 0; j < size; ++j) {
            double x = 0.0, y = 0.0, z = 0.0;
            int32_t flag = 0;
            if (GetVertex(first + j, x, y, z, flag) == 0)
                break;
            double nx = x, ny = y, nz = z;
            // A declined point is left out of the new boundary.
            if (callback(x, y, z, &nx, &ny, &nz, 0) != 0)
                lcHatchBoundPoint(rebuilt.Handle(), nx, ny);
        }
        // Moves on by the full loop size even when points were declined, because it counts points
        // of the old boundary, not of the new one.
        first += size;
        // A loop is ended here only when another follows; the last one is ended by
        // lcHatchBoundEnd. Two loops make one such call.
        if (GetLoopSize(k + 1) != 0)
            lcHatchBoundEndLoop(rebuilt.Handle());
    }
    lcHatchBoundEnd(rebuilt.Handle());
    rebuilt.Update();
    return 1;
}

// ---- cFace

double cFace::GetCornerX(int32_t k) const
{
    // Corners count from 1 to 4, and each takes three consecutive property numbers for x, y and z.
    // Corner 3 starts 6 above LC_PROP_FACE_X1, so its y is at 7 and its z at 8.
    return PropFloat(LC_PROP_FACE_X1 + 3 * (k - 1));
}

double cFace::GetCornerY(int32_t k) const
{
    return PropFloat(LC_PROP_FACE_X1 + 3 * (k - 1) + 1);
}

double cFace::GetCornerZ(int32_t k) const
{
    return PropFloat(LC_PROP_FACE_X1 + 3 * (k - 1) + 2);
}

// Uses the same numbering as the corner getters; a change to one must be made in the other.
void cFace::SetCorner(int32_t k, double x, double y, double z)
{
    const int32_t px = LC_PROP_FACE_X1 + 3 * (k - 1);
    PutFloat(px, x);
    PutFloat(px + 1, y);
    PutFloat(px + 2, z);
}

bool cFace::GetCornerFlag(int32_t k) const
{
    // The corner flags are single consecutive properties, so the step is 1 here and not 3.
    return PropBool(LC_PROP_FACE_FLAG1 + (k - 1));
}

int32_t cFace::GetExtents(double& minX, double& minY, double& maxX, double& maxY)
{
    minX = minY = 9e99;
    maxX = maxY = -9e99;
    for (int32_t k = 1; k <= 4; ++k)
        TakeIn(GetCornerX(k), GetCornerY(k), minX, minY, maxX, maxY);
    return 1;
}

// Vertex indexes run from 0 to 3 but corners from 1 to 4, hence i + 1. The same number is the
// answer, the next index; asking for 4 then answers -1.
int32_t cFace::GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag)
{
    if (handle_ == 0 || i < 0 || i > 3)
        return -1;
    z = 0.0;
    x = GetCornerX(i + 1);
    y = GetCornerY(i + 1);
    z = GetCornerZ(i + 1);
    flag = GetCornerFlag(i + 1) ? 1 : 0;
    return i + 1;
}

int32_t cFace::SetVertex(int32_t i, int32_t, double x, double y, double z)
{
    if (handle_ == 0 || i < 0 || i > 3)
        return -1;
    SetCorner(i + 1, x, y, z);
    // Index 3 is written like the others but answers -1 because it is the last corner, so -1 does
    // not always mean refusal.
    return i < 3 ? i + 1 : -1;
}

int32_t cFace::TransformPoints(TransformCallback callback)
{
    return SharedTransform(callback);
}

// ---- cMline

cMline::cMline(LcHandle handle)
{
    if (handle != 0)
        handle_ = handle;
}

// cVertexCursor calls this for its indexed accessors. It keeps the vertex in the cursor, which is
// null when the engine finds none, and the indexed setters then write nothing.
LcHandle cMline::SelectVertex(int32_t i)
{
    vertex_ = lcMlineGetVer(handle_, i);
    return vertex_;
}

int32_t cMline::GetPointCount() const
{
    return PropInt(LC_PROP_MLINE_COUNT);
}

int32_t cMline::IsClosed() const
{
    return PropBool(LC_PROP_MLINE_CLOSED) ? 1 : 0;
}

int32_t cMline::SetZ(double z)
{
    const int32_t count = GetPointCount();
    for (int32_t i = 0; i < count; ++i)
        SetVertexZ(i, z);
    return count;
}

// The old z is read and the new one written through the same cursor, one vertex at a time. An
// empty multiline answers 0.
int32_t cMline::AddZ(double dz)
{
    const int32_t count = GetPointCount();
    for (int32_t i = 0; i < count; ++i)
        SetVertexZ(i, GetVertexZ(i) + dz);
    return count;
}

void cMline::DrawInPixels(LcHandle, LcDeviceContext, int32_t, int32_t) {}

int32_t cMline::GetExtents(double& minX, double& minY, double& maxX, double& maxY)
{
    // Without vertices the box stays inside out, and the answer is still 1.
    minX = minY = 9e99;
    maxX = maxY = -9e99;
    const int32_t count = GetPointCount();
    for (int32_t i = 0; i < count; ++i)
        TakeIn(GetVertexX(i), GetVertexY(i), minX, minY, maxX, maxY);
    return 1;
}

int32_t cMline::GetVertex(int32_t i, double& x, double& y, double& z, int32_t&)
{
    if (handle_ == 0 || i < 0)
        return -1;
    const int32_t count = GetPointCount();
    int32_t index = i;
    // A closed multiline repeats its first vertex at the end: with 3 vertices, index 3 reads
    // vertex 0 and answers 4, and index 4 answers -1. The test of the count keeps an empty one
    // from reading vertex 0.
    if (i == count && count > 0 && IsClosed())
        index = 0;
    else if (i >= count)
        return -1;
    // This call moves the cursor, so it has to come before the two unindexed reads of y and z.
    x = GetVertexX(index);
    y = cVer::GetY();
    z = cVer::GetZ();
    return i + 1;
}

// The repeated closing index of GetVertex is refused here, so the first vertex can be written only
// as index 0.
int32_t cMline::SetVertex(int32_t i, int32_t, double x, double y, double z)
{
    if (handle_ == 0 || i < 0 || i >= GetPointCount())
        return -1;
    if (SelectVertex(i) != 0) {
        cVer::SetX(x);
        cVer::SetY(y);
        cVer::SetZ(z);
    }
    return i + 1;
}

int32_t cMline::TransformPoints(TransformCallback callback)
{
    return SharedTransform(callback);
}
