#pragma once
// Polylines.h: the polyline wrapper cPline (type 102) with its vertex cursor
// cVer, and the point wrapper cPoint (type 107). The reader builds every line,
// face ring and point object through them; the conversions of arcs, circles,
// lines and rectangles build their polylines with cPline::Add and AddVertex.
#include "drawing/common/RingNesting.h"
#include "drawing/wrappers/Entity.h"

#include <span>
#include <vector>

// The cursor on one engine vertex: the handle of the last vertex fetched.
// Each operation is one engine property call on that vertex.
class cVer {
public:
    cVer() = default;

    LcHandle GetVertexHandle() const { return vertex_; }

    double GetX() const;            // 5001
    double GetY() const;            // 5002
    double GetZ() const;            // 5003
    void SetX(double x);
    void SetY(double y);
    void SetZ(double z);
    void SetBulge(double bulge);    // 5021
    // The break flag (5005): the path ends at this vertex.
    bool IsFlagged() const;
    double GetFloat5011() const;

protected:
    LcHandle vertex_ = 0;
};

// The cursor with the indexed accessors of the wrappers that carry one: each
// moves the cursor to vertex i through the wrapper's SelectVertex, then acts
// on that vertex; a setter writes nothing when the entity has no vertex i.
template <class Owner>
class cVertexCursor : public cVer {
public:
    double GetVertexX(int32_t i) { Select(i); return cVer::GetX(); }
    double GetVertexY(int32_t i) { Select(i); return cVer::GetY(); }
    double GetVertexZ(int32_t i) { Select(i); return cVer::GetZ(); }
    void SetVertexX(int32_t i, double x) { if (Select(i) != 0) cVer::SetX(x); }
    void SetVertexY(int32_t i, double y) { if (Select(i) != 0) cVer::SetY(y); }
    void SetVertexZ(int32_t i, double z) { if (Select(i) != 0) cVer::SetZ(z); }

private:
    LcHandle Select(int32_t i) { return static_cast<Owner*>(this)->SelectVertex(i); }
};

class cPline : public cEnt, public cVertexCursor<cPline> {
public:
    cPline() = default;
    explicit cPline(LcHandle handle) : cEnt(handle) {}

    // Adds a polyline to the block and binds the wrapper to it (null when refused).
    LcHandle Add(LcHandle block, int32_t mode, int32_t closed, int32_t filled);
    // Appends a vertex after `after` (null appends) and gives it z; answers
    // the vertex, null when refused (no z written then).
    LcHandle AddVertex(LcHandle after, double x, double y, double z);
    // The engine's second vertex-adding call (x, y, bulge, 0, 0) with z.
    LcHandle AddVertex2(LcHandle after, double a, double b, double z, double c, double d, double e);
    // The cursor := vertex i (null when there is none); answers it.
    LcHandle SelectVertex(int32_t i);
    bool IsVertexFlagged(int32_t i);
    double GetVertexFloat5011(int32_t i);
    // The bulge of vertex i.
    void SetVertexValue(int32_t i, double bulge);

    int32_t GetPointCount() const;          // 3302
    int32_t GetPathCount() const;           // 3303, below 2 means one path
    void SetClosed(bool on);                // 3310
    void SetFilled(bool on);                // 3312
    void SetFlag3311(bool on);
    bool GetDirection() const;              // 3317
    void SetFloat3305(double value);
    void SetInt3009(int32_t value);
    void SetInt3011(int32_t value);
    void SetInt3022(int32_t value);

    void Reverse();
    // Rotates the polyline about (x, y).
    void Rotate(double x, double y, double angle);
    // The engine's simplified mode, in which bulged segments show as
    // straight pieces: (1, 0) before a vertex walk, (0, 0) after.
    void SetSimple(int32_t on, int32_t arg);
    // Reverses the polyline when its direction flag differs from `wanted`.
    void SetDirection(int32_t wanted);
    // On a closed polyline whose last vertex differs from the first in x or
    // y, appends a copy of the first vertex; otherwise nothing.
    void AddClosingVertex();
    // 1 when no vertex has z exactly 0 (1 without vertices), else 0.
    int32_t AllZNonZero();
    // One two-vertex polyline per segment, then the source erased with the
    // flag; nothing when two consecutive vertices differ in 5011.
    void SplitIntoSegments(LcHandle view, int32_t eraseFlag);
    // The same operation under the name other parts use.
    void CopyFrom(LcHandle view, int32_t flag) { SplitIntoSegments(view, flag); }
    // One closed polyline per path: a piece ends with the vertex that carries
    // the break flag. The source is erased; the wrapper ends bound to the
    // last piece.
    void SplitAtFlags();

    // ---- Slots
    double GetArea() const override;                 // 0: 3309 when closed, else 0
    double GetLength() const override;               // 1: 3308
    int32_t IsClosed() const override;               // 2: 3310
    LcHandle ToPolyline() override;                  // 7: its own handle
    int32_t SetZ(double z) override;                 // 9: every vertex; the count
    int32_t AddZ(double dz) override;                // 10: every vertex; the count
    void DrawInPixels(LcHandle window, LcDeviceContext dc, int32_t colour, int32_t width) override;
    int32_t GetExtents(double& minX, double& minY, double& maxX, double& maxY) override;
    int32_t Spare13(int32_t a, int32_t b) override;
    // 14: an open polyline yields its n vertices, a closed one n + 1 with the
    // first repeated at the end; the flag is the break flag.
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    // 15: vertex i := (x, y, z), answers i; -1 outside 0 to count - 1.
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    int32_t TransformPoints(TransformCallback callback) override;
    void Explode() override;                         // 17: SplitAtFlags
    double Compare(LcHandle other, double& dx, double& dy, int32_t useGiven, double tolerance) override;
    int32_t SameGeometry(LcHandle other, double tolerance) override;

private:
    // Every vertex i of the other polyline within the tolerance of vertex i
    // of this one after the translation.
    bool VerticesMatch(LcHandle other, double dx, double dy, double tolerance);
};

class cPoint : public cEnt {
public:
    cPoint() = default;
    explicit cPoint(LcHandle handle);

    // Adds a point to the block, binds the wrapper to it, gives it z when
    // added, then Update; answers the handle.
    LcHandle Add(LcHandle block, double x, double y, double z);
    double GetX() const;            // 3102
    double GetY() const;            // 3103
    double GetZ() const;            // 3035
    void SetX(double x);
    void SetY(double y);
    void SetMode(int32_t mode);     // 3107
    void SetSize(double size);      // 3106
    void SetFlag3105(bool on);
    void SetFlag3108(bool on);

    // ---- Slots
    int32_t SetZ(double z) override;                 // 9: 3035
    int32_t AddZ(double dz) override;                // 10: 3035 + dz; 1
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    // 16: the insertion point through the callback; a size in drawing units
    // follows the scale at the point. Answers -1.
    int32_t TransformPoints(TransformCallback callback) override;
};

// The vertices of a polyline (x, y and the break flag of each, as the
// vertex getters give them) read in one engine call into `room`, which grows
// when it is too small and is kept for the next polyline. The span covers the
// vertices in `room`; it is empty when the handle is no polyline.
std::span<const LcPlineVertex> ReadPolylineVertices(LcHandle polyline, std::vector<LcPlineVertex>& room);

// Appends the paths of vertices, each as its points in order: a vertex with
// the break flag ends its path, and so does the last vertex.
template <class PathList>
void AppendVertexPaths(std::span<const LcPlineVertex> vertices, PathList& paths)
{
    size_t first = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!(vertices[i].flags & LC_VERTEX_BREAK) && i + 1 < vertices.size())
            continue;
        typename PathList::value_type path;
        path.reserve(i + 1 - first);
        for (size_t k = first; k <= i; ++k)
            path.push_back({vertices[k].x, vertices[k].y});
        paths.push_back(std::move(path));
        first = i + 1;
    }
}

// Appends the paths of a polyline (AppendVertexPaths of its vertices). The
// surface and line writers (shapefile, KML, SQL) take an object's rings and
// lines from here.
void AppendPolylinePaths(LcHandle polyline, std::vector<gRing>& paths);
