#pragma once
// Journal.h: the undo and redo journal of the edits made through the
// engine's windows (commands, property window, layer dialog), one journal per
// drawing, and `Edit`, which makes the changes of one command and records
// them as one step. The settings dialogs record their writes to table
// objects, drawings, views and the engine-wide settings, and the table
// objects they make, the same way: one accepted dialog is one step.
//
// An edit asks the program first where an event stands for it: 27 before an
// entity goes (erase, cut, and the source of an edit that replaces an entity
// by new ones: trim, break, join, explode), 28-31 before a move, rotation,
// scale or mirror, 26 before a point of an entity is moved in place (extend,
// stretch, fillet), 32 before a property is written. A non-zero answer leaves
// that entity as it is. Every entity made raises 20.
//
// A drawing the program holds for a run (lcDrwSetBusy) takes no edit: every
// change an Edit asks for is refused, with one refusal event for the whole
// edit, and undo and redo do nothing. Writes of views (snaps, grid) and of
// the engine-wide settings go on.
//
// Steps hold handles, never pointers: an entity the program deleted in the
// meantime is skipped. Entities keep their handles across undo and redo
// (erased entities stay readable and are revived). Undo and redo raise no
// event: they only put back what the program already let happen.
#include "engine/model/Object.h"

#include <QString>
#include <QTransform>
#include <QVector>
#include <functional>
#include <memory>

namespace engine {
class Block;
class Drawing;
class Entity;
}

namespace engine::ui {

struct JournalEntry {
    std::function<void()> undo;
    std::function<void()> redo;
};

class Journal {
public:
    // The journal of a drawing (made on first use).
    static Journal& Of(Handle drawing);
    // Forgets the journal of a drawing (new drawing, load) or of every drawing.
    static void Forget(Handle drawing);
    static void ForgetAll();

    void push(const QString& caption, QVector<JournalEntry> entries);
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    QString undoCaption() const { return m_undo.isEmpty() ? QString() : m_undo.back().caption; }
    QString redoCaption() const { return m_redo.isEmpty() ? QString() : m_redo.back().caption; }
    // Undo or redo the last step; false when there is none.
    bool undo();
    bool redo();

    static constexpr int kMaxSteps = 200;

private:
    Handle m_drawing = 0;
    struct Step {
        QString caption;
        QVector<JournalEntry> entries;
    };
    QVector<Step> m_undo, m_redo;
};

// The changes of one command. Each operation answers false (and changes
// nothing) when the program refuses it or the object is gone. The step is
// recorded by commit() (or the destructor) when anything changed; the
// drawing is then regenerated.
class Edit {
public:
    Edit(Drawing& drawing, const QString& caption);
    ~Edit();
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;

    Handle drawingHandle() const { return m_drawing; }
    // False when the drawing is held for a run: the edit changes nothing of
    // its content (the refusal is raised at the first such question). Code
    // that changes the model itself before noting it asks this first.
    bool mayChange();
    Drawing* drawing() const;
    int changes() const { return int(m_entries.size()); }

    // Puts a new entity at the end of `block`. With `interactive`, it takes
    // the current layer, linetype and colour (a drawing command); otherwise
    // it keeps what it carries (copies, pieces of an edited entity). Raises
    // 20. Answers the entity, or null.
    Entity* add(Block& block, std::unique_ptr<Entity> entity, bool interactive);
    // Event 27 first unless `ask` is false (the caller asked already).
    bool erase(Handle entity, bool ask = true);
    // Changes made by the model itself (explode, clones): recorded, and 20
    // raised for a new entity.
    void noteAdded(Handle entity);
    void noteErased(Handle entity, Handle previous);
    bool move(Handle entity, double dx, double dy);
    bool rotate(Handle entity, double x, double y, double angle);
    bool scale(Handle entity, double x, double y, double factor);
    bool mirror(Handle entity, double x1, double y1, double x2, double y2);
    // Event 26 for an in-place change of an entity's points by about (dx, dy).
    bool allowPointEdit(Handle entity, double dx, double dy);
    // Writes a number of an entity, vertex or table object and records its
    // old value. No event (callers ask first).
    void write(Handle object, int number, const Value& value);
    // The same for a number of the engine-wide settings (handle 0).
    void writeSetting(int number, const Value& value);
    // A table object just made (a layer of the layer dialog, a block):
    // undo takes it out of its table, keeping its handle; redo puts it back.
    void noteCreated(Handle tableObject);
    // Takes a table object out of its table now (undo puts it back, same
    // handle); refused for protected objects and objects a live entity names.
    bool removeTableObject(Handle tableObject);
    // Event 32, then the write and event 24 (property window).
    bool writeProperty(Handle entity, int number, const Value& value);
    // Draw order: first (bottom) or last (top) of its block.
    bool toBottom(Handle entity);
    bool toTop(Handle entity);
    void record(JournalEntry entry);

    void commit();

private:
    bool applyTransform(Handle entity, const QTransform& t);
    Handle m_drawing = 0;
    QString m_caption;
    QVector<JournalEntry> m_entries;
    bool m_committed = false;
    bool m_held = false;
    bool m_refusalRaised = false;
};

// Puts an entity back in its block's draw order after `previous` (first when
// `previous` is 0 or no longer live there).
void PlaceAfter(Entity& entity, Handle previous);

} // namespace engine::ui
