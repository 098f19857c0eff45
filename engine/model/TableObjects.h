#pragma once
// TableObjects.h: the named objects of a drawing's tables: layers, linetypes,
// text styles, blocks, images and views.
//
// Common numbers (every kind): i1001 id (unique per kind in the drawing, never
// reused, from 3 on), s1002 name, s1003 description, h1004 owner drawing,
// s1015 data string, i1016 category, i1017 parent id, i3026 the kind number.
// Everything else a caller writes is kept in the generic store.
#include "engine/model/Geometry.h"
#include "engine/model/Object.h"

#include <QString>
#include <QVector>

namespace engine {

class Entity;
class Block;

class TableObject : public Object {
public:
    TableObject(ObjectKind kind, Drawing* owner) : Object(kind), m_drawing(owner) {}

    int tableKind() const;          // 1, 2, 3, 5, 6 or 7
    Drawing* drawing() const override { return m_drawing; }
    void setDrawing(Drawing* d) { m_drawing = d; }

    int id = 0;
    // Changed through rename() once the object is in a table: its drawing
    // finds the objects of a table by name through an index of the names.
    QString name;
    QString description;
    QString data;                   // data string (1015)
    int category = 0;               // 1016
    int parentId = 0;               // 1017

    // name := newName; the drawing's index of names follows.
    void rename(const QString& newName);

    QString displayName() const override { return name; }
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;

    // Copies the fields and stored numbers of `other` (same kind), id excepted.
    virtual void copyFieldsFrom(const TableObject& other);

private:
    Drawing* m_drawing;
};

// The table kind (1, 2, 3, 5, 6 or 7) of an object kind; 0 for the kinds that
// stand in no table.
int TableKindOf(ObjectKind kind);
// The object as a table object; null for null and for the other kinds.
TableObject* AsTableObject(Object* object);

// Layer: s1125 colour text, i1127 colour index, i1128 packed colour 0x00BBGGRR
// (the three kept consistent: writing one recomputes the others), i1129 fill
// colour, h1131 linetype, i1132 line width, b1133 locked, b1134 printable,
// b1135 visible.
class Layer : public TableObject {
public:
    explicit Layer(Drawing* owner) : TableObject(ObjectKind::Layer, owner) {}
    QString colorText = QStringLiteral("7");
    int colorIndex = 7;
    int colorValue = 0xFFFFFF;
    int fillColor = 0;
    Handle linetype = 0;
    int lineWidth = 0;
    bool locked = false;
    bool printable = true;
    bool visible = true;

    void setColorText(const QString& text);   // updates index and packed value
    void setColorIndex(int index);
    void setColorValue(int packed);
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    void copyFieldsFrom(const TableObject& other) override;
};

// Linetype: the dash pattern in LIN form. s1151 definition text
// ("A,0.5,-0.25"), f1152 pattern length (read only). An empty pattern is a
// continuous line.
class Linetype : public TableObject {
public:
    explicit Linetype(Drawing* owner) : TableObject(ObjectKind::Linetype, owner) {}
    QVector<double> dashes;         // > 0 dash, < 0 gap, 0 dot
    QString patternText() const;
    void setPatternText(const QString& text);
    double patternLength() const;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    void copyFieldsFrom(const TableObject& other) override;
};

// Text style: s1175 font name. The metrics 1177-1185 are stored and copied.
class TextStyle : public TableObject {
public:
    explicit TextStyle(Drawing* owner) : TableObject(ObjectKind::TextStyle, owner) {}
    QString font;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    void copyFieldsFrom(const TableObject& other) override;
};

// Block: entities in draw order (an intrusive list: O(1) next, to-bottom and
// erase), the base point f1311/1312/1313 and i1319 the number of live
// entities. The first block of a drawing is its model space. Erased entities
// leave the list but stay owned (readable) until the block or drawing goes.
class Block : public TableObject {
public:
    explicit Block(Drawing* owner) : TableObject(ObjectKind::Block, owner) {}
    double baseX = 0, baseY = 0, baseZ = 0;

    Entity* first() const { return m_first; }
    Entity* last() const { return m_last; }
    int liveCount() const { return m_live; }
    bool isModelSpace() const;

    void append(Entity* e);         // at the end of the draw order
    void prepend(Entity* e);        // drawn first (to bottom)
    void insertAfter(Entity* after, Entity* e);
    void unlink(Entity* e);         // out of the draw order (erase)
    const QVector<Entity*>& erased() const { return m_erased; }
    void keepErased(Entity* e) { m_erased.push_back(e); }
    void forgetErased(Entity* e);
    // Empties the block (draw order, erased entities, selection) and answers
    // the handles of every entity it held, for the caller to destroy.
    QVector<Handle> releaseAll();

    // Selection: ordered list of selected entities; see Entity::selected.
    void select(Entity* e, bool on);
    void unselectAll();
    Entity* firstSelected();        // restarts the cursor
    Entity* nextSelected();         // continues from the cursor

    // Extents of the live entities (cached; recomputed when the drawing's
    // generation moved). Invalid box when the block holds nothing.
    Box extents() const;
    // The same without the attribute definitions, which a reference of the
    // block does not draw (its own attributes stand for them): the extents
    // of what a reference shows, before its placement. Cached with extents().
    Box referenceExtents() const;

    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    void copyFieldsFrom(const TableObject& other) override;

private:
    Entity* m_first = nullptr;
    Entity* m_last = nullptr;
    int m_live = 0;
    QVector<Entity*> m_erased;
    struct SelectionEntry { Handle entity; uint32_t stamp; };
    QVector<SelectionEntry> m_selection;
    int m_selectionCursor = 0;
    uint32_t m_selectionStamp = 0;
    void refreshExtents() const;
    mutable Box m_extents;
    mutable Box m_referenceExtents;
    mutable uint64_t m_extentsGeneration = ~uint64_t(0);
};

// Image definition (kind 6): everything stored.
class ImageDef : public TableObject {
public:
    explicit ImageDef(Drawing* owner) : TableObject(ObjectKind::Image, owner) {}
};

// View (kind 7): h1355 the block shown; f1361-1364 extents of that block's
// entities (minX, minY, maxX, maxY; read only); b1381-1386 grid, snap to grid,
// object snaps, i1384 snap mask, polar, ortho; f1371/1372 centre of the
// visible area and f1373 drawing units per pixel (kept for the window layer);
// f1374 pick half-size in drawing units (when never written: 3 pixels at
// the scale f1373, or 1 without a scale).
class View : public TableObject {
public:
    explicit View(Drawing* owner) : TableObject(ObjectKind::View, owner) {}
    Handle block = 0;
    bool grid = false, snapGrid = false, objectSnap = false, polar = false, ortho = false;
    int snapMask = 0;
    double centerX = 0, centerY = 0, unitsPerPixel = 0;
    double pickHalfSize = 0;       // 0: follow the scale

    Box extents() const;            // of the block shown
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    void copyFieldsFrom(const TableObject& other) override;
};

} // namespace engine
