#pragma once
// Drawing.h: one engine drawing: its tables, blocks and entities, its
// current objects and settings.
//
// Numbers: s401 title (the name given to lcDrwNew), s402 file name (" " when
// none), i414 background colour, i416 the colour drawn for index 7, i418
// highlight colour, i429/f430 point display mode and size (DXF PDMODE/PDSIZE
// sense), s501 current colour text ("ByLayer", "ByBlock", index or "r,g,b";
// new entities still take "ByLayer"), h511/512/514 current layer, linetype,
// text style, h517 current view, h518 and h539 model space, h531 layer "0",
// s403 what the last file read into the drawing left out (read only, empty
// when nothing: "Entités non lues : SPLINE 3, ACAD_TABLE 1"), i404 the names
// hashed by the searches of its tables by name since it was made (read
// only: their work, one per object indexed and one per search).
// Anything else (560, ...) is stored.
//
// All objects of a drawing are owned by the handle table and destroyed with
// the drawing; the drawing lists them by kind in table order.
#include "engine/model/Entity.h"
#include "engine/model/TableObjects.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>
#include <memory>

namespace engine {

// How far a drawing held for a run refuses changes (Drawing::busy).
enum : int { kBusyNone = 0, kBusyRun = 1, kBusyAll = 2 };

class Drawing : public Object {
public:
    Drawing() : Object(ObjectKind::Drawing) {}
    ~Drawing() override;

    // --- settings (kept across lcDrwNew) ---
    QString title;
    QString fileName;
    QString currentColor = QStringLiteral("ByLayer");
    int background = 0xFFFFFF;
    int colorOf7 = 0;
    int highlight = 255;
    int pointMode = 0;
    double pointSize = 0;
    Handle currentLayer = 0, currentLinetype = 0, currentTextStyle = 0, currentView = 0;

    // Bumped by every change (O(1)); caches (extents) compare against it.
    uint64_t generation = 0;
    void touch() { ++generation; }

    // Held by the program for a run (lcDrwSetBusy): kBusyRun refuses the
    // changes asked through the engine's windows (edits, commands that
    // change, undo and redo, the dialogs that write), kBusyAll the changes
    // asked through the entry points as well. Not a setting: lcDrwNew and
    // loads keep it.
    int busy = 0;

    // --- content ---
    // What the last file read (load, insert) left out, for the user (s403).
    QString skippedOnRead;
    // Empties the drawing and gives it the fresh start of a new drawing:
    // layer "0" (colour "7"), linetypes ByLayer / ByBlock / Continuous, text
    // style "Standard", the model space and one view (grid off); current
    // layer "0", file name cleared. Settings are kept.
    void resetAsNew();
    // Destroys every table object and entity (settings kept).
    void clearContent();
    // Copies the settings (title, colours, point display, current colour and
    // stored numbers) of `other`.
    void copySettingsFrom(const Drawing& other);
    // Sorts a table by name (case ignored); layer "0" and the model space
    // stay first.
    void sortTable(int kind);
    // Moves the whole content of `other` into this drawing (load): objects
    // keep their handles, `other` is left empty. Current objects and what
    // its reading left out follow.
    void takeContentFrom(Drawing& other);

    const QVector<TableObject*>& table(int kind) const;
    // First match in table order, through an index of the table's names:
    // a table of any size is searched in constant time, and made again in
    // one walk after a change other than an addition at its end.
    TableObject* findByName(int kind, const QString& name) const;
    // A table object of that kind changed its name: the index of the
    // table's names is made again at the next search.
    void forgetNames(int kind);
    TableObject* findById(int kind, int id) const;
    TableObject* nextInTable(const TableObject* object) const;
    TableObject* findTableObject(Handle h) const;                   // of this drawing, any kind

    Layer* layer(Handle h) const;
    Linetype* linetype(Handle h) const;
    TextStyle* textStyle(Handle h) const;
    Block* block(Handle h) const;
    View* view(Handle h) const;

    Block* modelSpace() const;
    Layer* layerZero() const;
    Linetype* continuous() const;
    TextStyle* standardStyle() const;

    // Additions answer the new object (no name check here: the entry points
    // refuse duplicates where they must). Ids are given in order from 3 on.
    Layer* addLayer(const QString& name);
    Linetype* addLinetype(const QString& name);
    TextStyle* addTextStyle(const QString& name, const QString& font);
    Block* addBlock(const QString& name, double baseX, double baseY);
    ImageDef* addImage(const QString& name);
    View* addView(Handle blockShown);
    // Gives `object` an explicit id (file readers); later ids go above it.
    void setObjectId(TableObject* object, int id);

    // Removes a table object. Layer "0" and the model space are refused
    // (answer false), as are the ByLayer / ByBlock / Continuous linetypes and
    // the "Standard" style. Entities on a deleted layer move to "0"; objects
    // using a deleted linetype or style fall back to Continuous / "Standard";
    // references to a deleted block show nothing; current objects fall back.
    bool deleteObject(TableObject* object);
    // Deletes several blocks as deleteObject does, walking the entities once.
    void deleteBlocks(const QVector<Block*>& blocks);
    static bool IsProtected(const TableObject* object);
    // Undo of a creation: takes a table object out of its table without
    // destroying it, so that it keeps its handle (as an erased entity does)
    // and comes back at the end of its table with restoreObject. Protected
    // objects are refused; a withdrawn current object falls back as on a
    // delete. Withdrawn objects are destroyed with the content.
    // An object still named by a live entity stays in its table.
    bool withdrawObject(TableObject* object);
    bool restoreObject(TableObject* object);
    bool namedByLiveEntity(Handle h) const;

    // Puts a new entity at the end of `block` (or `after` it): gives it a
    // handle, an id and, when `withDefaults`, the current layer and linetype
    // (and current text style for texts).
    Entity* addEntity(Block* block, std::unique_ptr<Entity> entity, bool withDefaults = true,
                      Entity* after = nullptr);
    template <class T>
    T* add(Block* block, std::unique_ptr<T> entity, bool withDefaults = true)
    {
        return static_cast<T*>(addEntity(block, std::move(entity), withDefaults));
    }
    // Gives an entity an explicit id (file readers, id writes).
    void noteEntityId(int id) { if (id >= m_nextEntityId) m_nextEntityId = id + 1; }
    int newEntityId() { return m_nextEntityId++; }

    // Erase: out of the draw order and selection, still readable. Answers
    // false when it was not live.
    bool eraseEntity(Entity* e);
    // Undo of an erase: back at the end of its block's draw order.
    bool reviveEntity(Entity* e);

    // First live entity with that id in table order of blocks, draw order.
    Entity* entityById(int id) const;

    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;

private:
    QVector<TableObject*>& tableRef(int kind);
    static int KindIndex(int kind);
    void addToTable(TableObject* object);
    void dropFromTable(TableObject* object);
    void releaseBlocks(const QSet<Handle>& doomed);
    // The first object of each name of a table, for findByName; valid
    // while the table has only grown at its end since it was made.
    struct NameIndex {
        bool valid = false;
        QHash<QString, TableObject*> first;
    };
    void forgetAllNames();
    QVector<TableObject*> m_tables[6];
    mutable NameIndex m_names[6];
    mutable int64_t m_namesHashed = 0;
    QVector<TableObject*> m_withdrawn;
    int m_nextId[6] = {3, 3, 3, 3, 3, 3};
    int m_nextEntityId = 1;
};

} // namespace engine
