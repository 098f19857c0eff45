// Journal.cpp: undo and redo of the edits made through the engine's windows.
#include "engine/ui/Journal.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/ui/EventRaise.h"
#include "engine/ui/ToolSupport.h"
#include "engine/ui/UiState.h"

#include <QHash>
#include <cmath>

namespace engine::ui {

namespace {

// Keeps a history of undoable steps per drawing and fills it from the edits made in the windows.
// An Edit asks whether a change may happen, makes it, and stores a pair of closures that reverse
// and repeat it. commit(), at the latest from the destructor, hands the pairs to the drawing's
// Journal as one step. Undo runs the pairs of a step backwards, redo forwards, and the step moves
// between the two stacks. The closures look objects up again by handle, since callbacks and later
// edits can remove them at any moment.
QHash<Handle, Journal>& Journals()
{
    static QHash<Handle, Journal> journals;
    return journals;
}

Entity* EntityAt(Handle h)
{
    return Handles().findAs<Entity>(h, ObjectKind::Entity);
}

// Marks the drawing behind a handle as changed. The handle may be that of the drawing itself,
// which is then used directly instead of being asked for its owner. A handle that finds nothing is
// ignored.
void Touch(Handle object)
{
    Object* o = Handles().find(object);
    Drawing* d = o ? (o->kind() == ObjectKind::Drawing ? static_cast<Drawing*>(o) : o->drawing()) : nullptr;
    if (d)
        d->touch();
}

bool Erase(Handle h)
{
    Entity* e = LiveEntity(h);
    return e && e->drawing()->eraseEntity(e);
}

// Brings an erased entity back and then restores its place in the draw order. False when the
// entity is gone or is not erased at present, so running it twice does no harm to the order.
bool Revive(Handle h, Handle previous)
{
    Entity* e = EntityAt(h);
    Drawing* d = e ? e->drawing() : nullptr;
    if (!d || !e->erased || !d->reviveEntity(e))
        return false;
    PlaceAfter(*e, previous);
    return true;
}

void Transform(Handle h, const QTransform& t)
{
    if (Entity* e = LiveEntity(h)) {
        e->transform(t);
        e->drawing()->touch();
    }
}

// The undo and redo half of Edit::write. It asks no permission, because undo() and redo() check
// for a held drawing before they run a step.
void Write(Handle object, int number, const Value& value)
{
    Object* o = Handles().find(object);
    if (!o)
        return;
    if (value.isNone())
        o->extraStore().erase(number);
    else
        o->put(number, value);
    Touch(object);
}

} // namespace

// An erased entity, or one outside a block, stays as it is. A `previous` of 0 means first place;
// one that is set but erased, in another block or the entity itself sends the entity to the end of
// the block.
void PlaceAfter(Entity& entity, Handle previous)
{
    Block* b = entity.owner;
    if (!b || entity.erased)
        return;
    // Taken out of the chain before it is linked in again, so that it cannot stand there twice.
    b->unlink(&entity);
    Entity* p = previous ? LiveEntity(previous) : nullptr;
    if (!previous)
        b->prepend(&entity);
    else if (p && p->owner == b && p != &entity)
        b->insertAfter(p, &entity);
    else
        b->append(&entity);
    if (Drawing* d = entity.drawing())
        d->touch();
}

// ------------------------------------------------------------------ journal

Journal& Journal::Of(Handle drawing)
{
    Journal& journal = Journals()[drawing];
    journal.m_drawing = drawing;
    return journal;
}

void Journal::Forget(Handle drawing)
{
    Journals().remove(drawing);
}

void Journal::ForgetAll()
{
    Journals().clear();
}

// An edit without entries leaves both stacks alone, so it does not cost the user the steps waiting
// for redo.
void Journal::push(const QString& caption, QVector<JournalEntry> entries)
{
    if (entries.isEmpty())
        return;
    m_undo.push_back(Step{caption, std::move(entries)});
    // The oldest step gives way: the 201st push drops the first one.
    if (m_undo.size() > kMaxSteps)
        m_undo.remove(0);
    // Undone steps were recorded against a state that this new step has just replaced.
    m_redo.clear();
}

bool Journal::undo()
{
    if (m_undo.isEmpty() || RefusedToWindows(m_drawing))
        return false;
    Step step = m_undo.takeLast();
    // Backwards, because later entries build on earlier ones. With the order A, B, C, erasing B
    // notes A as previous, and erasing A then notes 0. Undo revives A first and finds it again
    // when placing B; the other way round B would end up after C.
    for (int i = int(step.entries.size()) - 1; i >= 0; --i)
        if (step.entries[i].undo)
            step.entries[i].undo();
    m_redo.push_back(std::move(step));
    return true;
}

bool Journal::redo()
{
    if (m_redo.isEmpty() || RefusedToWindows(m_drawing))
        return false;
    Step step = m_redo.takeLast();
    for (const JournalEntry& e : step.entries)
        if (e.redo)
            e.redo();
    m_undo.push_back(std::move(step));
    return true;
}

// ------------------------------------------------------------------ edit

Edit::Edit(Drawing& drawing, const QString& caption)
    : m_drawing(drawing.handle()), m_caption(caption), m_held(drawing.busy >= kBusyRun)
{
}

// The held state was read once, in the constructor, so the answer stays the same for the whole
// life of the edit, even if the drawing is released meanwhile.
bool Edit::mayChange()
{
    if (!m_held)
        return true;
    if (!m_refusalRaised) {
        m_refusalRaised = true;
        RaiseRefused(m_drawing, 1);
    }
    return false;
}

Edit::~Edit()
{
    commit();
}

// Looked up by handle at each call; null once the drawing is gone.
Drawing* Edit::drawing() const
{
    return TheEngine().drawing(m_drawing);
}

void Edit::record(JournalEntry entry)
{
    m_entries.push_back(std::move(entry));
}

Entity* Edit::add(Block& block, std::unique_ptr<Entity> entity, bool interactive)
{
    Drawing* d = drawing();
    // mayChange() comes last, so that a request that fails anyway raises no refusal.
    if (!d || block.drawing() != d || !entity || !mayChange())
        return nullptr;
    Entity* e = d->addEntity(&block, std::move(entity), interactive);
    if (!e)
        return nullptr;
    if (interactive)
        e->color = d->currentColor.trimmed().isEmpty() ? QStringLiteral("ByLayer") : d->currentColor;
    d->touch();
    // noteAdded() raises event 20, and its callback may erase the new entity. The handle is kept
    // and looked up again, so the caller gets null instead of an erased entity.
    const Handle h = e->handle();
    noteAdded(h);
    return LiveEntity(h);
}

bool Edit::erase(Handle h, bool ask)
{
    Entity* e = LiveEntity(h);
    if (!e || e->drawing()->handle() != m_drawing || e->followsReference() || !mayChange())
        return false;
    // The callback may have erased the entity itself, hence the second lookup after a permission.
    if (ask && (!AllowErase(h) || !(e = LiveEntity(h))))
        return false;
    // Read while the entity still stands in the draw order; undo needs it to find the place again.
    const Handle previous = e->prev ? e->prev->handle() : 0;
    Drawing* d = e->drawing();
    if (!d->eraseEntity(e))
        return false;
    noteErased(h, previous);
    RequestRegen(*d, h);
    return true;
}

void Edit::noteErased(Handle h, Handle previous)
{
    record({[h, previous] { Revive(h, previous); }, [h] { Erase(h); }});
}

void Edit::noteAdded(Handle h)
{
    Entity* e = LiveEntity(h);
    if (!e)
        return;
    Drawing* d = e->drawing();
    const Handle block = e->block() ? e->block()->handle() : 0;
    const Handle previous = e->prev ? e->prev->handle() : 0;
    // Tells redo whether undo really erased the entity. If the program had erased it before, undo
    // does nothing, and redo must not bring it back. The flag is shared because the two closures
    // are stored, and copied, separately.
    auto erasedByUndo = std::make_shared<bool>(false);
    record({[h, erasedByUndo] { *erasedByUndo = Erase(h); },
            [h, previous, erasedByUndo] {
                if (*erasedByUndo)
                    Revive(h, previous);
                *erasedByUndo = false;
            }});
    RequestRegen(*d, h);
    // Raised after the entry is recorded, with handles alone, as the callback may change or erase
    // what was just added.
    RaiseAddEntity(d->handle(), block, h);
}

// The shared end of move, rotate, scale and mirror, which have asked for permission before. The
// entity is looked up again because that question ran a callback.
bool Edit::applyTransform(Handle h, const QTransform& t)
{
    Entity* e = LiveEntity(h);
    // A transform without an inverse, such as a scale to zero, could not be undone.
    if (!e || !t.isInvertible())
        return false;
    const QTransform inverse = t.inverted();
    Transform(h, t);
    record({[h, inverse] { Transform(h, inverse); }, [h, t] { Transform(h, t); }});
    RequestRegen(*e->drawing(), h);
    return true;
}

bool Edit::move(Handle h, double dx, double dy)
{
    if (!LiveEntity(h) || !mayChange() || !AllowMove(h, dx, dy))
        return false;
    return applyTransform(h, QTransform::fromTranslate(dx, dy));
}

bool Edit::rotate(Handle h, double x, double y, double angle)
{
    if (!LiveEntity(h) || !mayChange() || !AllowRotate(h, x, y, angle))
        return false;
    return applyTransform(h, RotationAbout(x, y, angle));
}

bool Edit::scale(Handle h, double x, double y, double factor)
{
    // Written as !(factor > 0) so that NaN is refused along with zero and negative factors.
    if (!(factor > 0) || !std::isfinite(factor) || !LiveEntity(h) || !mayChange() || !AllowScale(h, x, y, factor))
        return false;
    // The translation keeps (x, y) fixed. With x = 10 and factor 2 it is -10: 10 stays at 10, and
    // 12 goes to 14.
    return applyTransform(h, QTransform(factor, 0, 0, factor, x - factor * x, y - factor * y));
}

bool Edit::mirror(Handle h, double x1, double y1, double x2, double y2)
{
    // Two equal points give no mirror axis.
    if ((x1 == x2 && y1 == y2) || !LiveEntity(h) || !mayChange() || !AllowMirror(h, x1, y1, x2, y2))
        return false;
    return applyTransform(h, Reflection(QPointF(x1, y1), QPointF(x2, y2)));
}

// Asks only: the caller makes the change and records it. The last lookup covers a callback that
// erased the entity.
bool Edit::allowPointEdit(Handle h, double dx, double dy)
{
    return LiveEntity(h) && mayChange() && AllowGripMove(h, dx, dy) && LiveEntity(h);
}

void Edit::write(Handle object, int number, const Value& value)
{
    Object* o = Handles().find(object);
    // A view's settings (snaps, grid, pick box) are the user's way of
    // looking: written while the drawing is held.
    if (!o || (o->kind() != ObjectKind::View && !mayChange()))
        return;
    // A number never written reads None: undo takes it out of the store again.
    const Value old = o->get(number);
    o->put(number, value);
    Touch(object);
    record({[object, number, old] { Write(object, number, old); },
            [object, number, value] { Write(object, number, value); }});
}

// Not stopped by a held drawing, as the settings belong to the engine. The step still goes to this
// drawing's journal, and undoing a first write erases the number again.
void Edit::writeSetting(int number, const Value& value)
{
    PropertyStore& settings = TheEngine().settings;
    const Value* found = settings.find(number);
    const Value old = found ? *found : Value();
    auto put = [](int n, const Value& v) {
        if (v.isNone())
            TheEngine().settings.erase(n);
        else
            TheEngine().settings.put(n, v);
    };
    put(number, value);
    record({[put, number, old] { put(number, old); }, [put, number, value] { put(number, value); }});
}

namespace {

// Takes a table object out of its table (back = false) or puts it back.
bool Withdraw(Handle object, bool back)
{
    Object* o = Handles().find(object);
    TableObject* t = o ? AsTableObject(o) : nullptr;
    Drawing* d = t ? t->drawing() : nullptr;
    if (!d || !(back ? d->restoreObject(t) : d->withdrawObject(t)))
        return false;
    RequestRegen(*d, 0);
    return true;
}

} // namespace

void Edit::noteCreated(Handle h)
{
    record({[h] { Withdraw(h, false); }, [h] { Withdraw(h, true); }});
}

bool Edit::removeTableObject(Handle h)
{
    if (!mayChange() || !Withdraw(h, false))
        return false;
    record({[h] { Withdraw(h, true); }, [h] { Withdraw(h, false); }});
    return true;
}

bool Edit::writeProperty(Handle h, int number, const Value& value)
{
    if (!LiveEntity(h) || !mayChange() || !AllowPropertyEdit(h, number))
        return false;
    // Looked up again, since the callback of event 32 may have erased the entity.
    Entity* e = LiveEntity(h);
    if (!e)
        return false;
    Drawing* d = e->drawing();
    write(h, number, value);
    RequestRegen(*d, h);
    RaisePropChanged(d->handle(), number, h);
    return true;
}

bool Edit::toBottom(Handle h)
{
    Entity* e = LiveEntity(h);
    if (!e || !e->owner || e->followsReference() || !mayChange())
        return false;
    const Handle before = e->prev ? e->prev->handle() : 0;
    // Already first: nothing to change and no entry to record.
    if (!before)
        return false;
    PlaceAfter(*e, 0);
    record({[h, before] { if (Entity* x = LiveEntity(h)) PlaceAfter(*x, before); },
            [h] { if (Entity* x = LiveEntity(h)) PlaceAfter(*x, 0); }});
    RequestRegen(*e->drawing(), h);
    return true;
}

bool Edit::toTop(Handle h)
{
    Entity* e = LiveEntity(h);
    if (!e || !e->owner || e->followsReference() || !e->next || !mayChange())
        return false;
    const Handle before = e->prev ? e->prev->handle() : 0;
    Block* b = e->owner;
    b->unlink(e);
    b->append(e);
    e->drawing()->touch();
    // Read after the move: the entity that was last before. For A, B, C with A sent to the top,
    // undo puts A first and redo puts it after C.
    const Handle after = e->prev ? e->prev->handle() : 0;
    record({[h, before] { if (Entity* x = LiveEntity(h)) PlaceAfter(*x, before); },
            [h, after] { if (Entity* x = LiveEntity(h)) PlaceAfter(*x, after); }});
    RequestRegen(*e->drawing(), h);
    return true;
}

void Edit::commit()
{
    if (m_committed)
        return;
    // Set first, so that the destructor does not commit a second time. Changes made after this
    // point reach no step, so commit() has to come last.
    m_committed = true;
    Drawing* d = drawing();
    if (!d || m_entries.isEmpty())
        return;
    Journal::Of(m_drawing).push(m_caption, std::move(m_entries));
    m_entries.clear();
    RequestRegen(*d, 0);
    RefreshPropertyWindows();
}

} // namespace engine::ui
