#pragma once
// Entity.h: cEnt, the thin wrapper of one engine entity, with its 23 virtual
// operations in their fixed slot order; the entity type table (codes, display
// names, geometry classes). The factory NewEntWrapper and the static
// per-class wrappers are in EntityFactory.h.
//
// A wrapper holds only the entity's engine handle (the type code is read from
// the engine each time) and never owns the entity: constructing, copying,
// rebinding or deleting a wrapper never creates or erases an engine entity.
// Only the operations that say so add entities (the Add operations of the
// subclasses, ToPolyline) or erase them (Erase, ToPolyline, Explode, and the
// transforms of arcs, circles and rectangles, which replace them by polylines).
#include "drawing/common/LocalMap.h"
#include "engine/lcapi.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// The vertex-transform callback: the point (x, y, z), three places for the
// new x, y and z (they start as the point's own, so a coordinate left
// unwritten stays), and an integer that is always 0. Non-zero has the new
// point written back; 0 declines the point.
using TransformCallback = int32_t (*)(double x, double y, double z, double* newX, double* newY, double* newZ,
                                      int32_t zero);

// One line of a list with its object (the attribute listing of a block reference).
struct StringObject {
    QString text;
    LcHandle object = 0;
};
using StringObjectList = QList<StringObject>;

// Geometry classes of GeomClassOfType and cEnt::GetGeomClass.
constexpr int32_t kGeomClosed = 1;
constexpr int32_t kGeomLinear = 2;
constexpr int32_t kGeomPointLike = 3;
constexpr int32_t kGeomText = 4;
constexpr int32_t kGeomOther = 5;

class cEnt {
public:
    cEnt() = default;
    explicit cEnt(LcHandle handle) : handle_(handle) {}
    cEnt(const cEnt&) = default;
    cEnt& operator=(const cEnt&) = default;

    // ---- The virtual operations, in slot order (0 to 22). The base
    // behaviour is given; the subclasses override what their kind has.

    // 0: 0.
    virtual double GetArea() const;
    // 1: 0.
    virtual double GetLength() const;
    // 2: 0.
    virtual int32_t IsClosed() const;
    // 3: null.
    virtual LcHandle GetTextStyle() const;
    // 4: null.
    virtual LcHandle GetLeaderStyle() const;
    // 5: null (block references answer the block they show).
    virtual LcHandle GetRefBlock() const;
    // 6: lcEntErase (handle, flag) and its answer.
    virtual int32_t Erase(int32_t flag);
    // 7: the entity's own handle; converting classes replace the entity by
    // an equivalent polyline and answer the polyline.
    virtual LcHandle ToPolyline();
    // 8: the entity's handle.
    virtual LcHandle GetHandle() const;
    // 9: nothing; answers 0.
    virtual int32_t SetZ(double z);
    // 10: 0, nothing changed.
    virtual int32_t AddZ(double dz);
    // 11: draws the entity highlighted in window pixels on the device
    // context (a QPainter); the base draws nothing.
    virtual void DrawInPixels(LcHandle window, LcDeviceContext dc, int32_t colour, int32_t width);
    // 12: 0, outputs untouched.
    virtual int32_t GetExtents(double& minX, double& minY, double& maxX, double& maxY);
    // 13: 0; nothing calls it.
    virtual int32_t Spare13(int32_t a, int32_t b);
    // 14: -1. With a point of index i: writes it (and, for polylines, the
    // break flag) and answers the next index i + 1; else -1, nothing written.
    virtual int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag);
    // 15: -1. Writes the point i; the answer is not used by callers.
    virtual int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z);
    // 16: -1, nothing changed. With vertices: the callback over every point.
    // A caller counts the entity as transformed when the answer is not 0.
    virtual int32_t TransformPoints(TransformCallback callback);
    // 17: nothing.
    virtual void Explode();
    // 18: copies the common look of the source entity onto this one.
    virtual void CopyProps(LcHandle source);
    // 19: -10 (no comparison). 1 when the other entity equals this one within
    // the tolerance after a translation by (dx, dy), else a negative code;
    // with useGiven 0, dx and dy are first set to the other's reference point
    // minus this one's.
    virtual double Compare(LcHandle other, double& dx, double& dy, int32_t useGiven, double tolerance);
    // 20: -10 (no test). 1 same geometry, 0 another type, negative: mismatch.
    virtual int32_t SameGeometry(LcHandle other, double tolerance);
    // 21: nothing. Points this entity at its own drawing's table objects
    // that stand for those of the source entity.
    virtual void ImportDependencies(LcHandle source);
    // 22: 0 (block references list their attributes).
    virtual int32_t ListAttributes(StringObjectList& list);

    virtual ~cEnt() = default;

    // ---- Non-virtual members

    LcHandle Handle() const { return handle_; }
    void Bind(LcHandle handle) { handle_ = handle; }

    int32_t GetType() const;                   // 3026
    LcHandle GetLayer() const;                 // 3013
    void SetLayer(LcHandle layer);
    LcHandle GetBlock() const;                 // 3017, owner block
    LcHandle GetDrawing() const;               // 3018, owner drawing
    // User data (3002): a key of the reader's attribute record, passed
    // through unchanged.
    int32_t GetUserData() const;
    void SetUserData(int32_t key);
    int32_t GetId() const;                     // 3016
    void SetId(int32_t id);
    QString GetColor() const;                  // 3003
    void SetColor(const QString& color);       // written unchanged
    // The packed colour value of the colour text.
    int32_t GetColorValue() const;
    // 3004; an empty text is written as " ".
    void SetFillColor(const QString& color);
    int32_t GetInt3001() const;
    bool GetBool3023() const;
    // 3030: the entity itself shown; it shows only on a visible layer.
    bool GetVisible() const;
    void SetVisible(bool visible);
    QString GetData() const;                   // 3033, the data string
    // Selects (1) or unselects (0) the entity in its owner block.
    void Select(int32_t flag);
    void ToBottom();
    void Update();
    QString GetTypeName() const;
    // 1 closed, 2 linear, 3 point-like, 4 text, 5 other; a live polyline or
    // multiline answers by its closed flag.
    int32_t GetGeomClass() const;
    // The insertion point of a point, block reference, circle, rectangle,
    // text or Windows-font text: x, y and z written, the type code answered.
    // z is set to 0 in every case; 0 for every other entity (x, y unchanged).
    int32_t GetInsertPoint(double& x, double& y, double& z) const;

    // One engine property call each on the wrapped entity.
    double PropFloat(int32_t property) const;
    void PutFloat(int32_t property, double value);
    int32_t PropInt(int32_t property) const;
    void PutInt(int32_t property, int32_t value);
    bool PropBool(int32_t property) const;
    void PutBool(int32_t property, bool value);
    LcHandle PropHandle(int32_t property) const;
    void PutHandle(int32_t property, LcHandle value);
    QString PropText(int32_t property) const;
    void PutText(int32_t property, const QString& value);

protected:
    // True when the wrapper has a handle whose type code is the given one.
    bool HasType(int32_t code) const;
    // The shared vertex transform: walks GetVertex from 0, calls the callback
    // on every point and writes accepted points back through SetVertex with
    // the index and the flag the walk gave. Answers -1.
    int32_t SharedTransform(TransformCallback callback);
    // The insertion point (vertex 0) through the callback and written back:
    // (x, y, z) where it was, (newX, newY) where it went. False when the
    // entity has none or the callback declines it.
    bool MoveInsertion(TransformCallback callback, double& x, double& y, double& z, double& newX, double& newY);

    LcHandle handle_ = 0;
};

// The type code of a raw handle (3026).
int32_t EntType(LcHandle handle);
// The display name of a type code; "NON DEFINI" for a code outside the table.
QString EntTypeName(int32_t code);
// The geometry class of a type code (1 closed for 1102 and 1127, 5 for any
// code outside the table).
int32_t GeomClassOfType(int32_t code);

// What the callback makes of the neighbourhood of (x, y, z), which it took
// to (newX, newY), measured over step: the lengths and directions a
// transform carries with its points. False when it declines a point.
bool MeasureThrough(TransformCallback callback, double x, double y, double z, double newX, double newY, double step,
                    stLocalMap& map);

// Runs the entity's TransformPoints with the callback and counts the points
// the callback declined; the whole-drawing conversion reports the entities
// left with a declined point. Answers the transform's answer.
int32_t TransformPointsCounted(cEnt& entity, TransformCallback callback, int32_t& declined);
