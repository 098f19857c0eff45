#pragma once
// Polyline.h: polylines (102), multilines (127) and their vertices.
//
// Vertex numbers: f5001/5002/5003 x, y, z; b5005 break flag (the path ends
// at this vertex, the next vertex begins a new path); f5011 start width;
// f5012 end width; f5021 bulge of the segment leaving the vertex.
//
// Polyline numbers: C i3302 vertex count (of the current mode), C i3303 path
// count (1 + flagged vertices that are not last), C f3308 length (bulges and
// closing segments included), C f3309 area (sum of |area| of the paths,
// bulges included), S b3310 closed (every path closes to its own first
// vertex), S b3312 filled, C b3317 direction (1 when the first path runs
// clockwise; writes ignored). 3311, 3009, ... are stored.
//
// Simplified mode (lcPlineSimple): the vertex accessors show a flattened
// list where every bulged segment is cut into straight pieces of at most
// kFlattenStep of arc. Straight segments show the polyline's own vertices;
// the extra points are vertices owned by the polyline, kept while the
// geometry is unchanged, so repeated on/off switching gives the same handles.
//
// A polyline read from a DXF SPLINE keeps the curve's definition beside the
// points that stand for it, so that the file's writer gives the SPLINE back;
// any change of the vertices drops it (affine maps carry it along).
#include "engine/model/Entity.h"
#include "engine/model/Spline.h"

#include <QVector>
#include <memory>

namespace engine {

class Vertex : public Object {
public:
    Vertex() : Object(ObjectKind::Vertex) {}
    // Vertices come and go by the ten thousand (each polyline of a sheet,
    // each copy of it): they live in slabs of their own (Polyline.cpp).
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);
    double x = 0, y = 0, z = 0;
    double bulge = 0;
    bool breakAfter = false;
    double startWidth = 0, endWidth = 0;
    Entity* line = nullptr;         // owning polyline or multiline
    bool flattened = false;         // a point of the simplified list
    int position = 0;               // index in the vertex list
    int shownPosition = 0;          // index in the simplified list

    QPointF point() const { return QPointF(x, y); }
    Drawing* drawing() const override { return line ? line->drawing() : nullptr; }
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
};

// Ordered vertices shared by polylines and multilines.
class VertexList {
public:
    ~VertexList();
    QVector<Vertex*> items;
    int indexOf(const Vertex* v) const;   // O(1) through Vertex::position
    void renumber(int from = 0);
    Vertex* add(Entity* owner, const Vertex* after, double x, double y);
    void clear();
    void copyFrom(Entity* owner, const VertexList& other);
};

class PolylineEntity : public Entity {
public:
    PolylineEntity() : Entity(kPolyline) {}
    ~PolylineEntity() override;

    VertexList vertices;
    bool closed = false;
    bool filled = false;
    // The curve the vertices stand for (shared by copies), or null.
    std::shared_ptr<const SplineCurve> spline;

    // Paths as [first, last] index ranges of `list`.
    struct Path { int first, last; };
    static QVector<Path> PathsOf(const QVector<Vertex*>& list);

    // The list the accessors show (flattened in simplified mode).
    const QVector<Vertex*>& shown() const;
    void setSimplified(bool on);
    bool simplified() const { return m_simplified; }
    // Call after any change of the vertices (drops the flattened list and
    // the spline definition, which no longer matches them).
    void geometryChanged();
    // Drops the flattened list only: for changes that keep the curve (an
    // affine map applied to the spline too, a refresh).
    void shownChanged();

    Vertex* addVertex(const Vertex* after, double x, double y, double bulge = 0);
    double length() const;
    double area() const;              // non-negative
    double signedAreaOfFirstPath() const;
    int pathCount() const;
    bool clockwise() const { return signedAreaOfFirstPath() < 0; }
    void reverse();                   // each path reversed in place, bulges moved and negated
    // Vertex that starts the segment nearest (x, y) within tol, else null.
    Vertex* segmentAt(double x, double y, double tol) const;
    Vertex* nextVertex(const Vertex* v) const;

    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    bool touches(const Box& rect) const override;
    void transform(const QTransform& t) override;

    static constexpr double kFlattenStep = 5.0 * kPi / 180.0;

private:
    void buildFlattened() const;
    bool m_simplified = false;
    mutable bool m_flatValid = false;
    mutable QVector<Vertex*> m_flat;       // shown list in simplified mode
    mutable QVector<Vertex*> m_flatOwned;  // the extra points (owned)
};

// 127 multiline: C i3354 vertex count, S b3355 closed; vertices through
// lcMlineGetVer (5001-5003).
class MlineEntity : public Entity {
public:
    MlineEntity() : Entity(kMline) {}
    VertexList vertices;
    bool closed = false;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    void transform(const QTransform& t) override;
};

} // namespace engine
