// EditTools.cpp: the selection step of the editing commands, the clipboard
// (cut, copy, paste), the moves and copies (copy, move, rotate, scale,
// mirror), erase, explode, join, clean and draw order.
#include "engine/ui/EditTool.h"

#include "engine/model/Clone.h"
#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/ui/Curves.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/EventRaise.h"
#include "engine/ui/Journal.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/Units.h"
#include "engine/ui/UiState.h"
#include "engine/ui/ToolSupport.h"

#include <QHash>
#include <QPainter>
#include <QSet>
#include <cmath>

namespace engine::ui {

namespace {

// Turns clicks, typed text and Enter into changes to a set of entities kept as handles. The base
// class either starts from what is already selected or gathers a selection, then calls begin();
// from there the same input goes to the step methods of the concrete command. The commands look
// their entities up again when they act, and make their changes to the drawing inside an Edit
// whose scope closes before end() is called. During interaction, the paint methods draw previews
// from the last cursor position without touching the model. The clipboard is shared by the cut,
// copy and paste commands and outlives each of them.
constexpr int kPreviewLimit = 400;   // entities drawn as a rubber band

// Both points are in drawing units; the view converts them just before drawing, so callers can
// pass their stored points unchanged.
void RubberLine(QPainter& p, const EngineWindow& w, const QPointF& a, const QPointF& b)
{
    p.setPen(RubberPen());
    p.drawLine(w.view().toScreen(a), w.view().toScreen(b));
}

} // namespace

// ------------------------------------------------------------------ selection step

QVector<Handle> SelectedEntities(EngineWindow& window)
{
    // Handles are returned instead of pointers because an entity may be erased while a command
    // waits for input; each later use looks the handle up again.
    QVector<Handle> out;
    Block* b = window.shownBlock();
    if (!b)
        return out;
    for (Entity* e = b->firstSelected(); e; e = b->nextSelected())
        if (!e->erased)
            out.push_back(e->handle());
    return out;
}

QVector<Handle> EntitiesInRect(const Block& block, const QPointF& a, const QPointF& b, bool crossing)
{
    // Adding both corners puts the box in order, so a and b may be any two opposite corners. The
    // direction of the drag reaches this function only through `crossing`.
    Box rect;
    rect.add(a);
    rect.add(b);
    QVector<Handle> out;
    for (const Entity* e = block.first(); e; e = e->next) {
        // Hidden entities and those on a locked layer can't be picked by a window, even when they
        // lie fully inside it.
        if (e->erased || !e->isShown() || e->onLockedLayer())
            continue;
        const Box bounds = e->bounds();
        if (!bounds.valid())
            continue;
        // The comparisons include the edges: with a rectangle from 0 to 10, bounds from 0 to 10
        // are inside, while bounds from 8 to 12 are not and can be taken only by a crossing
        // window.
        const bool inside = rect.minX <= bounds.minX && bounds.maxX <= rect.maxX && rect.minY <= bounds.minY
            && bounds.maxY <= rect.maxY;
        // The test against the real shape runs only for a crossing window and only when the bounds
        // are not already inside, as they settle the other cases.
        if (inside || (crossing && EntityMeetsRect(*e, rect)))
            out.push_back(e->handle());
    }
    return out;
}

EditTool::EditTool(EngineWindow& window, int number, const QString& caption)
    : Tool(window, number), m_caption(caption)
{
}

void EditTool::start()
{
    // A selection made before the command is used as it stands. These entities are not put in
    // m_highlighted here, which lets finish() tell them from those picked during the command.
    m_selection = SelectedEntities(m_window);
    if (!m_selection.isEmpty() || !needsSelection()) {
        // begin() may already end the command, as erase does, so nothing follows it here.
        begin();
        return;
    }
    m_selecting = true;
    prompt(selectionPrompt());
}

QString EditTool::selectionPrompt() const
{
    return m_caption + QStringLiteral(" : sélectionnez les objets, Entrée pour terminer");
}

// Keeps three things in step: the selected state in the block, the list the command will act on,
// and the list finish() has to unselect.
void EditTool::toggle(Handle h, bool on)
{
    Entity* e = LiveEntity(h);
    Block* b = e ? e->block() : nullptr;
    if (!b)
        return;
    // The block is told directly, without the window's selectionChangedByUser(), so no selection
    // report goes out while the user is still picking.
    b->select(e, on);
    if (on) {
        if (!m_selection.contains(h))
            m_selection.push_back(h);
        // An entity taken off again stays in m_highlighted. That does no harm, since finish()
        // skips entities that are no longer selected.
        if (!m_highlighted.contains(h))
            m_highlighted.push_back(h);
    } else {
        m_selection.removeAll(h);
    }
}

// Handles one click of the selection step. A waiting corner comes first, so the second click
// closes the window even when it falls on an entity.
void EditTool::selectAt(const QPointF& p)
{
    if (m_hasCorner) {
        m_hasCorner = false;
        if (Block* b = block()) {
            // Right to left: crossing; left to right: inside only.
            const bool crossing = p.x() < m_corner.x();
            // A window only adds: entities already in the selection stay in it, whereas a click on
            // a single entity switches it on or off.
            for (Handle h : EntitiesInRect(*b, m_corner, p, crossing))
                toggle(h, true);
        }
    } else if (Entity* e = m_window.pick(p.x(), p.y())) {
        const Handle h = e->handle();
        toggle(h, !m_selection.contains(h));
    } else {
        m_hasCorner = true;
        m_corner = p;
        prompt(m_caption + QStringLiteral(" : second coin de la fenêtre"));
        // Returns before the count is shown, so the request for the second corner stays in the
        // prompt.
        return;
    }
    prompt(m_caption + QStringLiteral(" : %1 objet(s) sélectionné(s), Entrée pour terminer").arg(m_selection.size()));
    repaint();
}

void EditTool::proceed()
{
    // The state changes before begin() or emptySelection() is called, so that input and painting
    // from then on go to the step methods.
    m_selecting = false;
    m_hasCorner = false;
    // Entities may have been erased since they were picked. Dropping them here keeps the promise
    // that begin() receives a selection that is not empty.
    QVector<Handle> live;
    for (Handle h : m_selection)
        if (LiveEntity(h))
            live.push_back(h);
    m_selection = live;
    if (m_selection.isEmpty()) {
        emptySelection();
        return;
    }
    begin();
}

void EditTool::point(const QPointF& p)
{
    // The same click means a pick during selection and a point of the command afterwards;
    // m_selecting alone decides.
    if (m_selecting)
        selectAt(p);
    else
        step(p);
}

bool EditTool::text(const QString& text)
{
    const QString t = text.trimmed();
    if (m_selecting) {
        // Empty text ends the selection just as done() does. Other text typed during selection
        // goes to the base class, because no step of the command has begun.
        if (t.isEmpty()) {
            proceed();
            return true;
        }
        return Tool::text(text);
    }
    // The step gets the text untrimmed and has the first say. What it refuses, such as a factor
    // typed before the base point is known, falls through to the base class.
    if (stepText(text))
        return true;
    return Tool::text(text);
}

void EditTool::done()
{
    if (m_selecting)
        proceed();
    else
        stepDone();
}

void EditTool::moved(const QPointF& p)
{
    // Only stores the position for the previews. Until the first move m_hasCursor is false, and
    // the previews that follow the cursor draw nothing.
    m_cursor = p;
    m_hasCursor = true;
}

const QPointF* EditTool::reference() const
{
    // No reference point exists during selection; afterwards the pointer leads to a member of the
    // tool, so it is good only while the tool lives.
    return m_selecting ? nullptr : stepReference();
}

void EditTool::paint(QPainter& p)
{
    if (m_selecting) {
        if (m_hasCorner && m_hasCursor) {
            p.setPen(RubberPen());
            p.drawRect(QRectF(m_window.view().toScreen(m_corner), m_window.view().toScreen(m_cursor)));
        }
        return;
    }
    stepPaint(p);
}

// Takes the highlight off the entities of the command and reports the change at most once, however
// many there were.
void EditTool::finish(bool cancelled)
{
    bool unselected = false;
    // Adds the entities that were selected before the command. When keepsSelection() is true they
    // are left out and stay selected, while those picked during the command are still in
    // m_highlighted and are unselected.
    if (!keepsSelection())
        for (Handle h : m_selection)
            if (!m_highlighted.contains(h))
                m_highlighted.push_back(h);
    // An entity counts only if it still exists and is still selected, so when the program has
    // already emptied the selection there is nothing left to report.
    for (Handle h : m_highlighted)
        if (Entity* e = Handles().findAs<Entity>(h, ObjectKind::Entity); e && e->selected && e->block()) {
            e->block()->select(e, false);
            unselected = true;
        }
    m_highlighted.clear();
    if (!unselected)
        return;
    // A command that ran to its end reports it; one cancelled (Esc, another
    // command, or the program stopping it) only redraws.
    if (!cancelled) {
        m_window.selectionChangedByUser(nullptr);
        return;
    }
    m_window.requestRepaint();
    RefreshPropertyWindows();
}

void EditTool::paintSelection(QPainter& p, const QTransform& map) const
{
    const Drawing* d = drawing();
    if (!d)
        return;
    // Entities are drawn through the view's own transform, so a map in drawing units can't simply
    // be put in front of it.
    const QTransform toScreen = m_window.view().toScreenTransform();
    p.save();
    // Qt applies the factors from left to right: screen back to drawing units, then the map, then
    // to the screen again. At 2 pixels per unit, a map that shifts by 10 units moves the picture
    // by 20 pixels.
    p.setWorldTransform(toScreen.inverted() * map * toScreen, true);
    Renderer r(p, *d, m_window.view());
    int n = 0;
    for (Handle h : m_selection)
        if (const Entity* e = LiveEntity(h)) {
            // Limits the cost of a repaint on each cursor move: after 400 live entities the rest
            // are left out of the preview, though the command still acts on them.
            if (++n > kPreviewLimit)
                break;
            r.drawForced(*e, QColor(255, 0, 255), 1, Qt::DashLine);
        }
    p.restore();
}

QPointF EditTool::selectionCorner() const
{
    Box box;
    for (Handle h : m_selection)
        if (const Entity* e = LiveEntity(h))
            box.add(e->bounds());
    // With no valid box the answer is the point (0, 0), so callers can't tell an empty result from
    // a corner that really lies at the origin.
    return box.valid() ? QPointF(box.minX, box.minY) : QPointF();
}

// ------------------------------------------------------------------ clipboard

namespace {

// The drawing is held by handle, not by pointer, so a clipboard drawing that has gone is noticed
// at the next lookup. Zero means none yet.
struct Clipboard {
    Handle drawing = 0;
    QPointF base;
};

Clipboard& TheClipboard()
{
    static Clipboard c;
    return c;
}

Drawing* ClipboardDrawing(bool create)
{
    Clipboard& c = TheClipboard();
    // The handle is looked up on each call; if it leads nowhere, a new drawing is made, but only
    // for a caller that asks for it.
    if (Drawing* d = Handles().findAs<Drawing>(c.drawing, ObjectKind::Drawing))
        return d;
    if (!create)
        return nullptr;
    // Ownership passes to the handle table; the clipboard keeps only the handle.
    Drawing* d = Handles().adopt(std::make_unique<Drawing>());
    d->resetAsNew();
    c.drawing = d->handle();
    return d;
}

// Copies the entities to the clipboard: it holds them alone afterwards.
int CopyToClipboard(const QVector<Handle>& entities, const QPointF& base)
{
    Drawing* clip = ClipboardDrawing(true);
    clip->resetAsNew();
    Block* model = clip->modelSpace();
    int n = 0;
    // Counts the clones that were really made, so entities erased meanwhile or not cloned are
    // missing from the number shown to the user.
    for (Handle h : entities)
        if (const Entity* e = LiveEntity(h); e && CloneEntity(*e, *model))
            ++n;
    TheClipboard().base = base;
    return n;
}

// Cut and copy need no further point, so the whole command runs in begin(). Both store the
// lower-left corner of the selection as base point, which is the spot that paste later puts under
// the click.
class CopyClipTool : public EditTool {
public:
    CopyClipTool(EngineWindow& w, int number, bool cut)
        : EditTool(w, number, cut ? QStringLiteral("Couper") : QStringLiteral("Copier")), m_cut(cut) {}
    bool keepsSelection() const override { return !m_cut; }
    void begin() override
    {
        // The copy must come before the erasing, because CopyToClipboard() skips entities that are
        // no longer live.
        const int n = CopyToClipboard(selection(), selectionCorner());
        if (m_cut) {
            if (Drawing* d = drawing()) {
                Edit edit(*d, caption());
                for (Handle h : selection())
                    edit.erase(h);
            }
        }
        // The window is taken into a local before end(), so that the lines after it touch no
        // member of the tool that has just ended.
        EngineWindow& w = m_window;
        end(false);
        w.setPrompt(QStringLiteral("%1 objet(s) dans le presse-papiers").arg(n));
    }

private:
    bool m_cut;
};

// Works on the clipboard instead of a selection: begin() checks that there is something to paste,
// and a single click places it.
class PasteTool : public EditTool {
public:
    PasteTool(EngineWindow& w, int number) : EditTool(w, number, QStringLiteral("Coller")) {}
    bool needsSelection() const override { return false; }
    void begin() override
    {
        Drawing* clip = ClipboardDrawing(false);
        if (!clip || !clip->modelSpace()->first()) {
            EngineWindow& w = m_window;
            end(true);
            w.setPrompt(QStringLiteral("Le presse-papiers est vide"));
            return;
        }
        prompt(QStringLiteral("Coller : point d'insertion"));
    }
    void step(const QPointF& p) override
    {
        Drawing* d = drawing();
        Block* b = block();
        // Looked up again, since the clipboard may have been forgotten or its drawing removed
        // between the prompt and the click.
        Drawing* clip = ClipboardDrawing(false);
        if (!d || !b || !clip)
            return;
        // The shift brings the base point onto the click: with base (10, 5) and a click at (30,
        // 5), each clone moves by (20, 0).
        const QTransform t = QTransform::fromTranslate(p.x() - TheClipboard().base.x(), p.y() - TheClipboard().base.y());
        {
            // Clones bring their layers and blocks into the drawing.
            Edit edit(*d, caption());
            // mayChange() is asked before each entity, so pasting stops as soon as the edit no
            // longer allows changes.
            for (const Entity* e = clip->modelSpace()->first(); e && edit.mayChange(); e = e->next)
                if (Entity* copy = CloneEntity(*e, *b)) {
                    copy->transform(t);
                    d->touch();
                    // CloneEntity() has already put the copy into the block, so the edit is told
                    // about it here instead of through edit.add().
                    edit.noteAdded(copy->handle());
                }
        }
        end(false);
    }
    void stepPaint(QPainter& p) override
    {
        Drawing* clip = ClipboardDrawing(false);
        if (!clip || !m_hasCursor)
            return;
        // The preview is a single box around the clipboard's contents, so its cost to draw doesn't
        // grow with the number of entities.
        Box box = clip->modelSpace()->extents();
        if (!box.valid())
            return;
        const QPointF shift = m_cursor - TheClipboard().base;
        p.setPen(QPen(QColor(255, 0, 255), 0, Qt::DashLine));
        p.drawRect(QRectF(m_window.view().toScreen(QPointF(box.minX, box.minY) + shift),
                          m_window.view().toScreen(QPointF(box.maxX, box.maxY) + shift)));
    }
};

} // namespace

void ForgetClipboard()
{
    // Resets the handle and the base point only; the drawing itself is not deleted here.
    TheClipboard() = Clipboard();
}

// ------------------------------------------------------------------ moves and copies

namespace {

// Copy (306) and move (308): a base point, then the destination (copies:
// as many as wanted, Enter ends).
class DisplaceTool : public EditTool {
public:
    DisplaceTool(EngineWindow& w, int number, bool copy)
        : EditTool(w, number, copy ? QStringLiteral("Copier") : QStringLiteral("Déplacer")), m_copy(copy) {}
    void begin() override { prompt(caption() + QStringLiteral(" : point de base")); }
    void step(const QPointF& p) override
    {
        // The first click only sets the base point; each later one is a destination.
        if (!m_hasBase) {
            m_base = p;
            m_hasBase = true;
            prompt(caption() + QStringLiteral(" : point de destination"));
            return;
        }
        Drawing* d = drawing();
        Block* b = block();
        if (!d || !b)
            return;
        // Measured from the fixed base point, not from the last destination: with base (0, 0),
        // clicks at (10, 0) and (20, 0) put copies 10 and 20 units from the source.
        const double dx = p.x() - m_base.x(), dy = p.y() - m_base.y();
        {
            // Each destination gets an Edit of its own, closed before the next prompt or end().
            Edit edit(*d, caption());
            for (Handle h : selection()) {
                if (m_copy) {
                    if (const Entity* e = LiveEntity(h)) {
                        // The clone is moved before it is added, so it enters the block already in
                        // its final place. The selection keeps the sources, ready for the next
                        // copy.
                        std::unique_ptr<Entity> c = e->clone();
                        c->transform(QTransform::fromTranslate(dx, dy));
                        edit.add(*b, std::move(c), false);
                    }
                } else {
                    edit.move(h, dx, dy);
                }
            }
        }
        // A move ends with its first destination. A copy goes on until Enter, which reaches the
        // default stepDone().
        if (!m_copy) {
            end(false);
            return;
        }
        prompt(caption() + QStringLiteral(" : point de destination suivant, Entrée pour terminer"));
        repaint();
    }
    void stepPaint(QPainter& p) override
    {
        if (!m_hasBase || !m_hasCursor)
            return;
        RubberLine(p, m_window, m_base, m_cursor);
        paintSelection(p, QTransform::fromTranslate(m_cursor.x() - m_base.x(), m_cursor.y() - m_base.y()));
    }
    const QPointF* stepReference() const override { return m_hasBase ? &m_base : nullptr; }

private:
    bool m_copy;
    bool m_hasBase = false;
    QPointF m_base;
};

// Rotate (309): centre, then an angle (a point or a typed value).
class RotateTool : public EditTool {
public:
    RotateTool(EngineWindow& w, int number) : EditTool(w, number, QStringLiteral("Tourner")) {}
    void begin() override { prompt(QStringLiteral("Tourner : centre de rotation")); }
    void step(const QPointF& p) override
    {
        if (!m_hasCentre) {
            m_centre = p;
            m_hasCentre = true;
            prompt(QStringLiteral("Tourner : angle (%1) ou point").arg(AngleUnitName(drawing()).trimmed()));
            return;
        }
        // A point on the centre gives no direction, so the click is ignored and the command keeps
        // waiting.
        if (p == m_centre)
            return;
        // The angle is that of the line from the centre to the point, counted from the X axis in
        // radians: centre (0, 0) and a click at (0, 5) give a quarter turn.
        apply(std::atan2(p.y() - m_centre.y(), p.x() - m_centre.x()));
    }
    bool stepText(const QString& t) override
    {
        double a = 0;
        // Before the centre is known, a number is not yet an angle, so the text is left to the
        // base class.
        if (!m_hasCentre || !ParseAngle(drawing(), t, a))
            return false;
        apply(a);
        return true;
    }
    void stepPaint(QPainter& p) override
    {
        if (!m_hasCentre || !m_hasCursor || m_cursor == m_centre)
            return;
        RubberLine(p, m_window, m_centre, m_cursor);
        paintSelection(p, RotationAbout(m_centre.x(), m_centre.y(),
                                        std::atan2(m_cursor.y() - m_centre.y(), m_cursor.x() - m_centre.x())));
    }
    const QPointF* stepReference() const override { return m_hasCentre ? &m_centre : nullptr; }

private:
    void apply(double angle)
    {
        if (Drawing* d = drawing()) {
            Edit edit(*d, caption());
            for (Handle h : selection())
                edit.rotate(h, m_centre.x(), m_centre.y(), angle);
        }
        end(false);
    }
    bool m_hasCentre = false;
    QPointF m_centre;
};

// Scale (310): base point, then a factor (typed, or the distance from the
// base point to a clicked point).
class ScaleTool : public EditTool {
public:
    ScaleTool(EngineWindow& w, int number) : EditTool(w, number, QStringLiteral("Echelle")) {}
    void begin() override { prompt(QStringLiteral("Echelle : point de base")); }
    void step(const QPointF& p) override
    {
        if (!m_hasBase) {
            m_base = p;
            m_hasBase = true;
            prompt(QStringLiteral("Echelle : facteur d'échelle ou point"));
            return;
        }
        // The distance in drawing units is itself the factor: with base (0, 0), a click at (3, 4)
        // scales by 5.
        apply(Dist(m_base, p));
    }
    bool stepText(const QString& t) override
    {
        double f = 0;
        if (!m_hasBase || !ParseReal(t, f))
            return false;
        // Written as a negation so that NaN is refused along with zero and negative values. True
        // is returned because the text was understood; the command stays open for another factor.
        if (!(f > 0)) {
            prompt(QStringLiteral("Echelle : le facteur doit être positif"));
            return true;
        }
        apply(f);
        return true;
    }
    void stepPaint(QPainter& p) override
    {
        if (!m_hasBase || !m_hasCursor)
            return;
        RubberLine(p, m_window, m_base, m_cursor);
        const double f = Dist(m_base, m_cursor);
        // The translation part keeps the base point still: with base x = 10 and factor 2 it is
        // -10, so x = 10 stays at 10 and x = 15 goes to 20.
        if (f > 0)
            paintSelection(p, QTransform(f, 0, 0, f, m_base.x() - f * m_base.x(), m_base.y() - f * m_base.y()));
    }
    const QPointF* stepReference() const override { return m_hasBase ? &m_base : nullptr; }

private:
    void apply(double factor)
    {
        // Reached with zero when the click falls on the base point; the command then doesn't end
        // but waits for another point.
        if (!(factor > 0))
            return;
        if (Drawing* d = drawing()) {
            Edit edit(*d, caption());
            for (Handle h : selection())
                edit.scale(h, m_base.x(), m_base.y(), factor);
        }
        end(false);
    }
    bool m_hasBase = false;
    QPointF m_base;
};

// Mirror (311): two points of the axis, then whether the sources go
// (mirrored in place) or stay (mirrored copies).
class MirrorTool : public EditTool {
public:
    MirrorTool(EngineWindow& w, int number) : EditTool(w, number, QStringLiteral("Mirroir")) {}
    void begin() override { prompt(QStringLiteral("Mirroir : premier point de l'axe")); }
    void step(const QPointF& p) override
    {
        // The number of stored points is the state of the command: none, one, or two while the
        // question about the sources is open.
        if (m_points.isEmpty()) {
            m_points.push_back(p);
            prompt(QStringLiteral("Mirroir : second point de l'axe"));
            return;
        }
        // A second point equal to the first would give no axis. Once two points are stored,
        // further clicks are ignored and only the answer counts.
        if (m_points.size() == 1 && p != m_points.front()) {
            m_points.push_back(p);
            prompt(QStringLiteral("Mirroir : effacer les objets source ? (O)ui / (N)on <O>"));
        }
    }
    bool stepText(const QString& t) override
    {
        if (m_points.size() != 2)
            return false;
        const QString s = t.trimmed().toUpper();
        if (s == QLatin1String("O"))
            apply(true);
        else if (s == QLatin1String("N"))
            apply(false);
        else
            return false;
        return true;
    }
    void stepDone() override
    {
        // Enter takes the default answer shown in the prompt, mirroring in place; before the axis
        // is complete it just ends the command.
        if (m_points.size() == 2)
            apply(true);
        else
            end(false);
    }
    void stepPaint(QPainter& p) override
    {
        if (m_points.isEmpty())
            return;
        // Once the axis is fixed the preview uses its second point, so it no longer follows the
        // cursor while the question is open.
        const QPointF second = m_points.size() > 1 ? m_points[1] : m_cursor;
        if (!m_hasCursor && m_points.size() < 2)
            return;
        RubberLine(p, m_window, m_points.front(), second);
        if (second != m_points.front())
            paintSelection(p, Reflection(m_points.front(), second));
    }
    const QPointF* stepReference() const override { return m_points.isEmpty() ? nullptr : &m_points.front(); }

private:
    void apply(bool inPlace)
    {
        Drawing* d = drawing();
        Block* b = block();
        if (d && b) {
            const QPointF a = m_points[0], c = m_points[1];
            Edit edit(*d, caption());
            for (Handle h : selection()) {
                // In place, the edit changes the source itself; otherwise a reflected clone is
                // added and the source is left as it was.
                if (inPlace) {
                    edit.mirror(h, a.x(), a.y(), c.x(), c.y());
                } else if (const Entity* e = LiveEntity(h)) {
                    std::unique_ptr<Entity> copy = e->clone();
                    copy->transform(Reflection(a, c));
                    edit.add(*b, std::move(copy), false);
                }
            }
        }
        end(false);
    }
};

// Erase (307).
class EraseTool : public EditTool {
public:
    EraseTool(EngineWindow& w, int number) : EditTool(w, number, QStringLiteral("Effacer")) {}
    void begin() override
    {
        if (Drawing* d = drawing()) {
            Edit edit(*d, caption());
            for (Handle h : selection())
                edit.erase(h);
        }
        end(false);
    }
};

// Explode (312): block references, polylines and road plans.
class ExplodeTool : public EditTool {
public:
    ExplodeTool(EngineWindow& w, int number) : EditTool(w, number, QStringLiteral("Décompose")) {}
    void begin() override
    {
        if (Drawing* d = drawing()) {
            Edit edit(*d, caption());
            for (Handle h : selection())
                explode(edit, h);
        }
        end(false);
    }

private:
    static void explode(Edit& edit, Handle h)
    {
        Entity* e = LiveEntity(h);
        // The entity is looked up a second time because AllowErase() may let the program act and
        // remove it; the first pointer must not be used after that call.
        if (!e || !Explodable(*e) || !edit.mayChange() || !AllowErase(h) || !(e = LiveEntity(h)))
            return;
        Block* b = e->block();
        // The neighbours are noted before the source is replaced, to find the pieces afterwards:
        // with A, source, B in the list, the new entities are those between A and B.
        const Handle previous = e->prev ? e->prev->handle() : 0;
        const Handle following = e->next ? e->next->handle() : 0;
        // Nothing is recorded when no piece was made and the source is still there. A source that
        // was erased without leaving pieces is still recorded as erased.
        if (ExplodeEntity(*e) == 0 && !e->erased)
            return;
        edit.noteErased(h, previous);
        // The pieces stand where the source stood.
        Entity* p = previous ? LiveEntity(previous) : nullptr;
        for (Entity* c = p ? p->next : b->first(); c && c->handle() != following; c = c->next)
            edit.noteAdded(c->handle());
    }
};

// Join (314): lines, arcs and open polylines whose ends meet become one
// polyline (or one arc for co-circular arcs).
class JoinTool : public EditTool {
public:
    JoinTool(EngineWindow& w, int number) : EditTool(w, number, QStringLiteral("Joindre")) {}
    void begin() override
    {
        Drawing* d = drawing();
        Block* b = block();
        int made = 0;
        if (d && b) {
            QVector<Chain> chains;
            QVector<Handle> owners;
            Box box;
            for (Handle h : selection()) {
                const Entity* e = LiveEntity(h);
                if (!e || (e->type() != kLine && e->type() != kArc && e->type() != kPolyline))
                    continue;
                QVector<Chain> cs;
                // Only entities that form one open chain have two free ends to join; closed ones
                // and those made of several chains are left alone.
                if (!ChainsOf(*e, cs) || cs.size() != 1 || cs[0].closed)
                    continue;
                // chains and owners grow together, so an index into one is valid for the other;
                // the members of a joined group rely on this.
                chains.push_back(cs[0]);
                owners.push_back(h);
                box.add(e->bounds());
            }
            // Grows with the size of the selection, as rounding errors grow with the coordinates:
            // a diagonal of 1000 gives 1e-6 + 1e-6 = 2e-6.
            const double tolerance = 1e-6 + (box.valid() ? 1e-9 * std::hypot(box.maxX - box.minX, box.maxY - box.minY) : 0);
            Edit edit(*d, caption());
            for (const Joined& j : JoinChains(chains, tolerance)) {
                // A group of one has met no other chain, so its entity stays untouched.
                if (j.members.size() < 2)
                    continue;
                QVector<Handle> parts;
                for (int m : j.members)
                    parts.push_back(owners[m >= 0 ? m : -m - 1]);
                // Permission is asked for the whole group before any part is erased, so a refusal
                // leaves all its entities in place. After a refusal the remaining parts are not
                // asked.
                bool allowed = true;
                for (Handle h : parts)
                    allowed = allowed && AllowErase(h) && LiveEntity(h);
                const Entity* first = LiveEntity(parts.front());
                if (!allowed || !first)
                    continue;
                // Must be built while the first part is still live, since it serves as the model
                // for the new entity.
                std::unique_ptr<Entity> joined = EntityFromChain(j.chain, *first);
                for (Handle h : parts)
                    edit.erase(h, false);
                if (joined && edit.add(*b, std::move(joined), false))
                    ++made;
            }
        }
        EngineWindow& w = m_window;
        end(false);
        w.setPrompt(made ? QStringLiteral("Joindre : %1 objet(s) créé(s)").arg(made)
                         : QStringLiteral("Joindre : aucune extrémité commune"));
    }
};

// Clean (315): erases entities without extent and duplicates (same type and
// geometry), and removes repeated vertices from polylines.
class CleanTool : public EditTool {
public:
    CleanTool(EngineWindow& w, int number) : EditTool(w, number, QStringLiteral("Nettoie")) {}
    void begin() override
    {
        Drawing* d = drawing();
        Block* b = block();
        int erased = 0, mended = 0;
        if (d && b) {
            Edit edit(*d, caption());
            QSet<QString> seen;
            for (Handle h : selection()) {
                const Entity* e = LiveEntity(h);
                if (!e)
                    continue;
                const QString key = GeometryKey(*e);
                // Of several equal entities, the first in the order of selection stays and the
                // later ones go. An empty key never matches, so types that are not compared are
                // kept.
                if (key == QLatin1String("-") || (!key.isEmpty() && seen.contains(key))) {
                    erased += edit.erase(h) ? 1 : 0;
                    continue;
                }
                if (!key.isEmpty())
                    seen.insert(key);
                if (e->type() == kPolyline && HasRepeatedVertices(static_cast<const PolylineEntity&>(*e))) {
                    // The copy is made before the erasing because it reads from the source entity.
                    std::unique_ptr<Entity> copy = WithoutRepeats(static_cast<const PolylineEntity&>(*e));
                    if (edit.erase(h) && edit.add(*b, std::move(copy), false))
                        ++mended;
                }
            }
        }
        EngineWindow& w = m_window;
        end(false);
        w.setPrompt(QStringLiteral("Nettoie : %1 objet(s) supprimé(s), %2 polyligne(s) corrigée(s)").arg(erased).arg(mended));
    }

private:
    // Twelve significant digits hide rounding noise: 0.1 + 0.2 and 0.3 both give "0.3" and so
    // count as the same coordinate.
    static QString Coord(double v) { return QString::number(v, 'g', 12); }
    // "-" for an entity without extent, empty when the type is not compared.
    static QString GeometryKey(const Entity& e)
    {
        // Type and layer open the key, so equal shapes on different layers are not duplicates.
        // Such a key starts with a number and a bar and can't be mistaken for "-".
        QString key = QString::number(e.type()) + QLatin1Char('|') + QString::number(e.layer) + QLatin1Char('|');
        switch (e.type()) {
        case kPoint: {
            const auto& p = static_cast<const PointEntity&>(e);
            return key + Coord(p.x) + QLatin1Char(',') + Coord(p.y);
        }
        case kLine: {
            const auto& l = static_cast<const LineEntity&>(e);
            QPointF a(l.x1, l.y1), c(l.x2, l.y2);
            if (a == c)
                return QStringLiteral("-");
            // The ends are put in order by x, then y, so the direction of drawing doesn't matter:
            // (5, 0) to (0, 0) and (0, 0) to (5, 0) both give 0,0,5,0.
            if (c.x() < a.x() || (c.x() == a.x() && c.y() < a.y()))
                std::swap(a, c);
            return key + Coord(a.x()) + QLatin1Char(',') + Coord(a.y()) + QLatin1Char(',') + Coord(c.x())
                + QLatin1Char(',') + Coord(c.y());
        }
        case kCircle: {
            const auto& c = static_cast<const CircleEntity&>(e);
            // The negated test also catches a radius that is NaN.
            if (!(c.radius > 0))
                return QStringLiteral("-");
            return key + Coord(c.cx) + QLatin1Char(',') + Coord(c.cy) + QLatin1Char(',') + Coord(c.radius);
        }
        case kArc: {
            const auto& a = static_cast<const ArcEntity&>(e);
            if (!(a.radius > 0) || a.sweep == 0)
                return QStringLiteral("-");
            return key + Coord(a.cx) + QLatin1Char(',') + Coord(a.cy) + QLatin1Char(',') + Coord(a.radius)
                + QLatin1Char(',') + Coord(a.startAngle) + QLatin1Char(',') + Coord(a.sweep);
        }
        case kPolyline: {
            const auto& pl = static_cast<const PolylineEntity&>(e);
            QSet<QPair<double, double>> distinct;
            // An open and a closed polyline with the same vertices differ by the closing segment,
            // so the flag is part of the key.
            key += pl.closed ? QStringLiteral("c") : QStringLiteral("o");
            for (const Vertex* v : pl.vertices.items) {
                // Collects positions only, ignoring bulges, to find out below whether the polyline
                // ever leaves its first point.
                distinct.insert({v->x, v->y});
                key += Coord(v->x) + QLatin1Char(',') + Coord(v->y) + QLatin1Char(',') + Coord(v->bulge)
                    + (v->breakAfter ? QStringLiteral(";|") : QStringLiteral(";"));
            }
            // Covers a polyline without vertices as well as one whose vertices all lie on a single
            // point.
            return distinct.size() < 2 ? QStringLiteral("-") : key;
        }
        case kText: {
            const auto& t = static_cast<const TextEntity&>(e);
            // A text made up of blanks shows nothing, so it is treated like an entity without
            // extent.
            if (t.place.text.trimmed().isEmpty())
                return QStringLiteral("-");
            return key + t.place.text + QLatin1Char('|') + Coord(t.place.x) + QLatin1Char(',') + Coord(t.place.y);
        }
        default:
            return QString();
        }
    }
    static bool HasRepeatedVertices(const PolylineEntity& pl)
    {
        const auto& list = pl.vertices.items;
        for (int i = 0; i + 1 < list.size(); ++i)
            if (!list[i]->breakAfter && list[i]->point() == list[i + 1]->point())
                return true;
        return false;
    }
    static std::unique_ptr<Entity> WithoutRepeats(const PolylineEntity& pl)
    {
        auto out = std::make_unique<PolylineEntity>();
        pl.copyCommonTo(*out);
        out->closed = pl.closed;
        out->filled = pl.filled;
        const auto& list = pl.vertices.items;
        for (int i = 0; i < list.size(); ++i) {
            const Vertex* v = list[i];
            // Drops the earlier of two equal neighbours, so the last of a run remains. With A, B,
            // B, C the second B stays, and its bulge and widths go on describing the segment to C.
            if (i + 1 < list.size() && !v->breakAfter && v->point() == list[i + 1]->point())
                continue;
            Vertex* c = out->addVertex(nullptr, v->x, v->y, v->bulge);
            c->z = v->z;
            c->breakAfter = v->breakAfter;
            c->startWidth = v->startWidth;
            c->endWidth = v->endWidth;
        }
        // Called after the last vertex has its fields, so that it covers the finished shape.
        out->geometryChanged();
        return out;
    }
};

// Draw order (316): above or below every other entity of the block.
class OrderTool : public EditTool {
public:
    OrderTool(EngineWindow& w, int number) : EditTool(w, number, QStringLiteral("Ordonner")) {}
    void begin() override { prompt(QStringLiteral("Ordonner : (H)aut, au-dessus des autres, ou (B)as, dessous <H>")); }
    bool stepText(const QString& t) override
    {
        const QString s = t.trimmed().toUpper();
        if (s == QLatin1String("H"))
            apply(true);
        else if (s == QLatin1String("B"))
            apply(false);
        else
            return false;
        return true;
    }
    void stepDone() override { apply(true); }

private:
    void apply(bool top)
    {
        if (Drawing* d = drawing()) {
            Edit edit(*d, caption());
            // For the selection A, B, C, raising in that order leaves C highest; lowering goes C,
            // B, A and leaves A lowest. Both ways B ends up between them.
            const QVector<Handle>& s = selection();
            // Kept in their order among themselves.
            if (top)
                for (Handle h : s)
                    edit.toTop(h);
            else
                for (int i = int(s.size()) - 1; i >= 0; --i)
                    edit.toBottom(s[i]);
        }
        end(false);
    }
};

} // namespace

std::unique_ptr<Tool> MakeEditTool(EngineWindow& w, int number)
{
    switch (number) {
    case 301: return std::make_unique<CopyClipTool>(w, number, true);
    case 302: return std::make_unique<CopyClipTool>(w, number, false);
    case 303: return std::make_unique<PasteTool>(w, number);
    case 306: return std::make_unique<DisplaceTool>(w, number, true);
    case 307: return std::make_unique<EraseTool>(w, number);
    case 308: return std::make_unique<DisplaceTool>(w, number, false);
    case 309: return std::make_unique<RotateTool>(w, number);
    case 310: return std::make_unique<ScaleTool>(w, number);
    case 311: return std::make_unique<MirrorTool>(w, number);
    case 312: return std::make_unique<ExplodeTool>(w, number);
    case 314: return std::make_unique<JoinTool>(w, number);
    case 315: return std::make_unique<CleanTool>(w, number);
    case 316: return std::make_unique<OrderTool>(w, number);
    // Numbers without a tool here, such as 304, 305 and 313, are passed on, so the result may be
    // null and the caller has to check it.
    default: return MakeCutTool(w, number);
    }
}

} // namespace engine::ui
