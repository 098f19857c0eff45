// Polylines.cpp: the polyline, vertex-cursor and point wrappers.
#include "drawing/wrappers/Polylines.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/DrawingWrappers.h"
#include "drawing/wrappers/PixelDrawing.h"

#include <algorithm>
#include <cmath>

// ---- cVer

double cVer::GetX() const
{
    return lcPropGetFloat(vertex_, LC_PROP_VER_X);
}

double cVer::GetY() const
{
    return lcPropGetFloat(vertex_, LC_PROP_VER_Y);
}

double cVer::GetZ() const
{
    return lcPropGetFloat(vertex_, LC_PROP_VER_Z);
}

void cVer::SetX(double x)
{
    lcPropPutFloat(vertex_, LC_PROP_VER_X, x);
}

void cVer::SetY(double y)
{
    lcPropPutFloat(vertex_, LC_PROP_VER_Y, y);
}

void cVer::SetZ(double z)
{
    lcPropPutFloat(vertex_, LC_PROP_VER_Z, z);
}

void cVer::SetBulge(double bulge)
{
    lcPropPutFloat(vertex_, LC_PROP_VER_BULGE, bulge);
}

bool cVer::IsFlagged() const
{
    return lcPropGetBool(vertex_, LC_PROP_VER_BREAK) != 0;
}

double cVer::GetFloat5011() const
{
    return lcPropGetFloat(vertex_, LC_PROP_VER_REAL_5011);
}

// ---- cPline: creation and vertices

LcHandle cPline::Add(LcHandle block, int32_t mode, int32_t closed, int32_t filled)
{
    handle_ = lcBlockAddPolyline(block, mode, closed, filled);
    // The old cursor pointed at a vertex of the polyline held before, so it is dropped with the
    // rebinding.
    vertex_ = 0;
    return handle_;
}

// The new vertex is answered but the cursor stays where it was, so a getter without an index still
// reads the earlier vertex.
LcHandle cPline::AddVertex(LcHandle after, double x, double y, double z)
{
    const LcHandle vertex = lcPlineAddVer(handle_, after, x, y);
    if (vertex != 0)
        lcPropPutFloat(vertex, LC_PROP_VER_Z, z);
    return vertex;
}

LcHandle cPline::AddVertex2(LcHandle after, double a, double b, double z, double c, double d, double e)
{
    const LcHandle vertex = lcPlineAddVer2(handle_, after, a, b, c, d, e);
    if (vertex != 0)
        lcPropPutFloat(vertex, LC_PROP_VER_Z, z);
    return vertex;
}

// The indexed accessors of cVertexCursor come through here, so each leaves the cursor on vertex i
// for the unindexed cVer calls that follow.
LcHandle cPline::SelectVertex(int32_t i)
{
    vertex_ = lcPlineGetVer(handle_, i);
    return vertex_;
}

bool cPline::IsVertexFlagged(int32_t i)
{
    SelectVertex(i);
    return IsFlagged();
}

double cPline::GetVertexFloat5011(int32_t i)
{
    SelectVertex(i);
    return GetFloat5011();
}

void cPline::SetVertexValue(int32_t i, double bulge)
{
    SelectVertex(i);
    SetBulge(bulge);
}

// ---- cPline: properties

int32_t cPline::GetPointCount() const
{
    return PropInt(LC_PROP_PLINE_COUNT);
}

int32_t cPline::GetPathCount() const
{
    return PropInt(LC_PROP_PLINE_PATHS);
}

void cPline::SetClosed(bool on)
{
    PutBool(LC_PROP_PLINE_CLOSED, on);
}

void cPline::SetFilled(bool on)
{
    PutBool(LC_PROP_PLINE_FILLED, on);
}

void cPline::SetFlag3311(bool on)
{
    PutBool(LC_PROP_PLINE_FLAG_3311, on);
}

bool cPline::GetDirection() const
{
    return PropBool(LC_PROP_PLINE_DIRECTION);
}

void cPline::SetFloat3305(double value)
{
    PutFloat(LC_PROP_PLINE_REAL_3305, value);
}

void cPline::SetInt3009(int32_t value)
{
    PutInt(LC_PROP_ENT_INT_3009, value);
}

void cPline::SetInt3011(int32_t value)
{
    PutInt(LC_PROP_ENT_INT_3011, value);
}

void cPline::SetInt3022(int32_t value)
{
    PutInt(LC_PROP_ENT_INT_3022, value);
}

void cPline::Reverse()
{
    lcPlineReverse(handle_);
}

void cPline::Rotate(double x, double y, double angle)
{
    lcEntRotate(handle_, x, y, angle);
}

void cPline::SetSimple(int32_t on, int32_t arg)
{
    lcPlineSimple(handle_, on, arg);
}

void cPline::SetDirection(int32_t wanted)
{
    if (GetDirection() != (wanted != 0))
        Reverse();
}

void cPline::AddClosingVertex()
{
    if (!IsClosed())
        return;
    const int32_t count = GetPointCount();
    if (count == 0)
        return;
    const double x0 = GetVertexX(0);
    const double y0 = GetVertexY(0);
    const double z0 = GetVertexZ(0);
    // The test is exact and leaves z out. Closed vertices (0,0), (10,0), (10,5) get a fourth at
    // (0,0); a single vertex equals itself and gets none.
    if (GetVertexX(count - 1) != x0 || GetVertexY(count - 1) != y0)
        AddVertex(0, x0, y0, z0);
}

int32_t cPline::AllZNonZero()
{
    const int32_t count = GetPointCount();
    for (int32_t i = 0; i < count; ++i)
        if (GetVertexZ(i) == 0.0)
            return 0;
    return 1;
}

void cPline::SplitIntoSegments(LcHandle view, int32_t eraseFlag)
{
    const int32_t count = GetPointCount();
    // All neighbours are compared before anything is added or erased, so one difference leaves the
    // drawing untouched.
    for (int32_t i = 0; i + 1 < count; ++i)
        if (GetVertexFloat5011(i) != GetVertexFloat5011(i + 1))
            return;
    const LcHandle block = GetBlock();
    // 4 vertices give the open pieces 0-1, 1-2 and 2-3. The source is read throughout the loop, so
    // it is erased only after it.
    for (int32_t i = 0; i + 1 < count; ++i) {
        cPline segment;
        segment.Add(block, 0, 0, 0);
        segment.AddVertex(0, GetVertexX(i), GetVertexY(i), GetVertexZ(i));
        segment.AddVertex(0, GetVertexX(i + 1), GetVertexY(i + 1), GetVertexZ(i + 1));
        lcEntCopyBase(segment.Handle(), handle_);
        segment.Update();
        if (view != 0)
            lcViewRegen(view, segment.Handle());
    }
    Erase(eraseFlag);
}

// Walks the source once and copies its vertices into a current piece, which is finished at each
// break flag. With 6 vertices and flags on 2 and 5, the pieces hold vertices 0 to 2 and 3 to 5.
void cPline::SplitAtFlags()
{
    // The wrapper is bound to the last piece at the end, so the source handle is kept for copying
    // properties and for the redraw after the erase.
    const LcHandle source = handle_;
    const LcHandle block = GetBlock();
    cDrw drawing(lcPropGetHandle(block, LC_PROP_TABLE_DRAWING));
    // The simplified mode comes before the count, so the count and the walk see the same vertices.
    SetSimple(1, 0);

    cPline piece;
    bool open = false;
    auto start = [&] {
        piece.Add(block, 0, 1, 0);
        open = true;
    };
    // A piece the engine refused has a null handle: it gets neither properties nor redraw, but
    // counts as finished.
    auto finish = [&] {
        if (piece.Handle() != 0) {
            piece.CopyProps(source);
            drawing.RegenViews(piece.Handle());
        }
        open = false;
    };

    // Later pieces open only when another vertex follows a flag, so a flagged last vertex leaves
    // no empty piece behind.
    start();
    const int32_t count = GetPointCount();
    for (int32_t i = 0; i < count; ++i) {
        if (!open)
            start();
        // The flagged vertex ends its path: it belongs to the piece it closes.
        piece.AddVertex(0, GetVertexX(i), GetVertexY(i), GetVertexZ(i));
        if (IsVertexFlagged(i))
            finish();
    }
    if (open)
        finish();
    SetSimple(0, 0);
    Erase(1);
    drawing.RegenViews(source);
    handle_ = piece.Handle();
    // The cursor still pointed into the erased source.
    vertex_ = 0;
}

// ---- cPline: slots

double cPline::GetArea() const
{
    return IsClosed() ? PropFloat(LC_PROP_PLINE_AREA) : 0.0;
}

double cPline::GetLength() const
{
    return PropFloat(LC_PROP_PLINE_LENGTH);
}

int32_t cPline::IsClosed() const
{
    return PropBool(LC_PROP_PLINE_CLOSED) ? 1 : 0;
}

LcHandle cPline::ToPolyline()
{
    return handle_;
}

int32_t cPline::SetZ(double z)
{
    int32_t i = 0;
    for (; i < GetPointCount(); ++i)
        SetVertexZ(i, z);
    return i;
}

int32_t cPline::AddZ(double dz)
{
    const int32_t count = GetPointCount();
    for (int32_t i = 0; i < count; ++i)
        SetVertexZ(i, GetVertexZ(i) + dz);
    return count;
}

// A line joins each vertex to the one before it, unless that one carried the break flag. With 5
// vertices and a flag on vertex 2, the lines are 0-1, 1-2 and 3-4.
void cPline::DrawInPixels(LcHandle window, LcDeviceContext dc, int32_t colour, int32_t width)
{
    PixelCanvas canvas(dc, colour, width);
    if (!canvas)
        return;
    SetSimple(1, 0);
    const int32_t count = GetPointCount();
    QPoint last;
    bool penDown = false;
    for (int32_t i = 0; i < count; ++i) {
        const QPoint p = DrawingToPixels(window, GetVertexX(i), GetVertexY(i));
        if (penDown)
            canvas->drawLine(last, p);
        last = p;
        // This reads the flag of vertex i because the getters above left the cursor there; another
        // indexed call in between would change which flag is read.
        penDown = !IsFlagged();
    }
    SetSimple(0, 0);
}

int32_t cPline::GetExtents(double& minX, double& minY, double& maxX, double& maxY)
{
    // The box starts inside out so that the first vertex sets all four sides. Without vertices it
    // stays inside out, and the answer is still 1.
    minX = minY = 9e99;
    maxX = maxY = -9e99;
    SetSimple(1, 0);
    const int32_t count = GetPointCount();
    for (int32_t i = 0; i < count; ++i) {
        const double x = GetVertexX(i);
        const double y = GetVertexY(i);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    SetSimple(0, 0);
    return 1;
}

int32_t cPline::Spare13(int32_t, int32_t)
{
    return 0;
}

// The answer is the index to ask for next, or -1. For a closed polyline of 4 vertices, calls with
// 0 to 4 answer 1 to 5, and a call with 5 answers -1.
int32_t cPline::GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag)
{
    if (!HasType(LC_ENT_POLYLINE) || i < 0)
        return -1;
    const int32_t count = GetPointCount();
    if (count == 0)
        return -1;
    if (i == count && IsClosed()) {
        x = GetVertexX(0);
        y = GetVertexY(0);
        z = GetVertexZ(0);
        return i + 1;
    }
    if (i >= count)
        return -1;
    x = GetVertexX(i);
    // GetVertexX has put the cursor on vertex i, so y, z and the flag need no further selection.
    y = cVer::GetY();
    z = cVer::GetZ();
    flag = IsFlagged() ? 1 : 0;
    return i + 1;
}

// Answers i itself, where cMline::SetVertex answers i + 1. The extra closing index that GetVertex
// accepts is refused here.
int32_t cPline::SetVertex(int32_t i, int32_t, double x, double y, double z)
{
    if (!HasType(LC_ENT_POLYLINE) || i < 0 || i >= GetPointCount())
        return -1;
    if (SelectVertex(i) != 0) {
        cVer::SetX(x);
        cVer::SetY(y);
        cVer::SetZ(z);
    }
    return i;
}

int32_t cPline::TransformPoints(TransformCallback callback)
{
    return SharedTransform(callback);
}

void cPline::Explode()
{
    SplitAtFlags();
}

// The loop runs over this polyline's count, so the caller first makes sure that both counts are
// equal, as Compare does. Vertex 0 must lie strictly within the tolerance, so the tolerance has to
// be above 0 for any vertices to match.
bool cPline::VerticesMatch(LcHandle other, double dx, double dy, double tolerance)
{
    cPline them(other);
    const int32_t count = GetPointCount();
    if (count == 0)
        return true;
    if (!(std::fabs(them.GetVertexX(0) - dx - GetVertexX(0)) < tolerance
          && std::fabs(them.GetVertexY(0) - dy - GetVertexY(0)) < tolerance))
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (std::fabs(them.GetVertexX(i) - dx - GetVertexX(i)) > tolerance
            || std::fabs(them.GetVertexY(i) - dy - GetVertexY(i)) > tolerance)
            return false;
    return true;
}

// The answer is 1 for a match, -1 for another type, -2 for another vertex count, -3 for another
// length and -4 when the vertices match in neither direction. The tests on type, count and length
// change nothing in the drawing.
double cPline::Compare(LcHandle other, double& dx, double& dy, int32_t useGiven, double tolerance)
{
    if (EntType(other) != LC_ENT_POLYLINE)
        return -1;
    cPline them(other);
    if (them.GetPointCount() != GetPointCount())
        return -2;
    if (std::fabs(GetLength() - them.GetLength()) > tolerance)
        return -3;
    // With `useGiven` 0 the offset is the step between the first vertices and goes back to the
    // caller: from (100,50) to (110,45) it is dx 10, dy -5. Otherwise dx and dy are used as
    // passed.
    auto firstOffset = [&] {
        if (useGiven == 0) {
            dx = them.GetVertexX(0) - GetVertexX(0);
            dy = them.GetVertexY(0) - GetVertexY(0);
        }
    };
    firstOffset();
    if (VerticesMatch(other, dx, dy, tolerance))
        return 1;
    // Traced the other way: the other polyline is reversed in the drawing and
    // stays so. Its first vertex changed, so a computed offset is taken again.
    lcPlineReverse(other);
    lcEntUpdate(other);
    firstOffset();
    return VerticesMatch(other, dx, dy, tolerance) ? 1 : -4;
}

// Only the vertex count and the length are compared, not the positions, and neither polyline is
// changed.
int32_t cPline::SameGeometry(LcHandle other, double tolerance)
{
    if (EntType(other) != LC_ENT_POLYLINE)
        return 0;
    const cPline them(other);
    if (them.GetPointCount() != GetPointCount())
        return 0;
    return std::fabs(GetLength() - them.GetLength()) <= tolerance ? 1 : 0;
}

// ---- cPoint

cPoint::cPoint(LcHandle handle)
{
    if (handle != 0)
        handle_ = handle;
}

LcHandle cPoint::Add(LcHandle block, double x, double y, double z)
{
    handle_ = lcBlockAddPoint(block, x, y);
    if (handle_ != 0)
        PutFloat(LC_PROP_ENT_Z, z);
    Update();
    return handle_;
}

double cPoint::GetX() const
{
    return PropFloat(LC_PROP_POINT_X);
}

double cPoint::GetY() const
{
    return PropFloat(LC_PROP_POINT_Y);
}

double cPoint::GetZ() const
{
    return PropFloat(LC_PROP_ENT_Z);
}

void cPoint::SetX(double x)
{
    PutFloat(LC_PROP_POINT_X, x);
}

void cPoint::SetY(double y)
{
    PutFloat(LC_PROP_POINT_Y, y);
}

void cPoint::SetMode(int32_t mode)
{
    PutInt(LC_PROP_POINT_MODE, mode);
}

void cPoint::SetSize(double size)
{
    PutFloat(LC_PROP_POINT_SIZE, size);
}

void cPoint::SetFlag3105(bool on)
{
    PutBool(LC_PROP_POINT_FLAG_3105, on);
}

void cPoint::SetFlag3108(bool on)
{
    PutBool(LC_PROP_POINT_FLAG_3108, on);
}

int32_t cPoint::SetZ(double z)
{
    PutFloat(LC_PROP_ENT_Z, z);
    return 0;
}

int32_t cPoint::AddZ(double dz)
{
    PutFloat(LC_PROP_ENT_Z, GetZ() + dz);
    return 1;
}

// A point counts as an entity with one vertex: index 0 answers 1, and a call with 1 answers -1.
int32_t cPoint::GetVertex(int32_t i, double& x, double& y, double& z, int32_t&)
{
    if (i != 0 || !HasType(LC_ENT_POINT))
        return -1;
    x = GetX();
    y = GetY();
    z = GetZ();
    return 1;
}

// The answer is -1 whether or not the point was written, so a caller cannot read success from it.
int32_t cPoint::SetVertex(int32_t i, int32_t, double x, double y, double z)
{
    if (i == 0 && HasType(LC_ENT_POINT)) {
        SetX(x);
        SetY(y);
        SetZ(z);
    }
    return -1;
}

int32_t cPoint::TransformPoints(TransformCallback callback)
{
    double x = 0.0, y = 0.0, z = 0.0, nx = 0.0, ny = 0.0;
    if (!MoveInsertion(callback, x, y, z, nx, ny))
        return -1;
    // A size in drawing units (a size of 0 or below is the drawing's or
    // the screen's) stays the same on the ground.
    const double size = PropFloat(LC_PROP_POINT_SIZE);
    stLocalMap map;
    // The size itself is the distance measured at the point: a size of 2 where the scale is 1.5
    // becomes 3.
    if (size > 0.0 && MeasureThrough(callback, x, y, z, nx, ny, size, map))
        SetSize(size * map.Scale());
    return -1;
}

std::span<const LcPlineVertex> ReadPolylineVertices(LcHandle polyline, std::vector<LcPlineVertex>& room)
{
    // A count above the room's size means the room was too small. With room for 100 and a polyline
    // of 250, the first call answers 250, the room grows, and the second call fills it.
    int32_t count = lcPlineGetVertices(polyline, room.data(), int32_t(room.size()));
    if (count > int32_t(room.size())) {
        room.resize(size_t(count));
        count = lcPlineGetVertices(polyline, room.data(), count);
    }
    // A count that is not positive, or still exceeds the room after the second call, gives an
    // empty span, so the span never reaches past `room`.
    if (count <= 0 || count > int32_t(room.size()))
        return {};
    return {room.data(), size_t(count)};
}

void AppendPolylinePaths(LcHandle polyline, std::vector<gRing>& paths)
{
    // One buffer per thread is kept between calls, so it grows only for a larger polyline. The
    // span into it is used up before the next call refills it.
    thread_local std::vector<LcPlineVertex> room;
    AppendVertexPaths(ReadPolylineVertices(polyline, room), paths);
}
