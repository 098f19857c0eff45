// DrawTools.cpp: the drawing commands beyond the first ones of Tools.cpp:
// regular polygon (206), arc (209), ellipse (210), block insertion (214,
// asking the values of the block's attribute definitions),
// hatch (218), dimensions (231, 233-236), leader (237), centre mark (238),
// the points of a triangulation (332), construction lines and rays (203,
// 204), Bezier curves (243), faces (245), and the multi-line, arc and
// Windows texts (212, 213, 220), multilines (240), splines (241) and new
// triangulations (244), viewports (215) and ECW images (239).
#include "engine/ui/EditTool.h"

#include "engine/model/Clone.h"
#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/Journal.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Units.h"
#include "engine/ui/ToolSupport.h"

#include <QPainter>
#include <QStringList>
#include <cmath>

namespace engine::ui {

namespace {

// Takes drawing units and converts them through the window's view. Fewer than two points draw
// nothing, so a tool can hand over whatever it has collected so far, even an empty list.
void Rubber(QPainter& p, const EngineWindow& w, const QVector<QPointF>& points, bool closed = false)
{
    if (points.size() < 2)
        return;
    QPolygonF poly;
    for (const QPointF& q : points)
        poly << w.view().toScreen(q);
    if (closed)
        poly << poly.front();
    p.setPen(RubberPen());
    p.drawPolyline(poly);
}

// Circle through three points; false when they are aligned.
bool CircleThrough(const QPointF& a, const QPointF& b, const QPointF& c, QPointF& centre, double& radius)
{
    // This is four times the signed area of the triangle, which falls to 0 as the points come into
    // line. For (0,0), (2,0), (0,2) it is 2 * (2 * 2) = 8.
    const double d = 2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    const double scale = std::max({Dist(a, b), Dist(b, c), Dist(a, c)});
    // The limit grows with the square of the longest side, as the area does, so the test gives the
    // same answer at every drawing scale. With a longest side of 1000 it is 1e-6. Three identical
    // points give 0 <= 0, which is why the comparison includes equality.
    if (std::fabs(d) <= 1e-12 * scale * scale)
        return false;
    const double a2 = a.x() * a.x() + a.y() * a.y(), b2 = b.x() * b.x() + b.y() * b.y(), c2 = c.x() * c.x() + c.y() * c.y();
    // The circumcentre formula divides by d, so it must stay after the alignment test. With (0,0),
    // (2,0), (0,2): b2 = c2 = 4 and d = 8, so x = 4 * 2 / 8 = 1, y = 4 * 2 / 8 = 1, and the radius
    // is the square root of 2.
    centre = QPointF((a2 * (b.y() - c.y()) + b2 * (c.y() - a.y()) + c2 * (a.y() - b.y())) / d,
                     (a2 * (c.x() - b.x()) + b2 * (a.x() - c.x()) + c2 * (b.x() - a.x())) / d);
    radius = Dist(centre, a);
    return true;
}

// The arc from a through b to c.
std::unique_ptr<ArcEntity> ArcThrough(const QPointF& a, const QPointF& b, const QPointF& c)
{
    QPointF centre;
    double r = 0;
    if (!CircleThrough(a, b, c, centre, r))
        return nullptr;
    auto arc = std::make_unique<ArcEntity>();
    arc->cx = centre.x();
    arc->cy = centre.y();
    arc->radius = r;
    // Angles are in radians, as atan2 gives them, from -pi to pi. The arc is kept as a start angle
    // plus a signed sweep, so its end angle isn't stored.
    arc->startAngle = std::atan2(a.y() - centre.y(), a.x() - centre.x());
    const double end = std::atan2(c.y() - centre.y(), c.x() - centre.x());
    // The sign of the cross product of ab and ac tells on which side the path turns. A left turn
    // through b means the arc runs with increasing angles.
    const bool counterClockwise = (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x()) > 0;
    // fmod keeps the sign of the difference, so the sweep may come out running the wrong way
    // round, and one full turn corrects it. With a at 0 degrees, b at 225 and c at 90, the turn is
    // clockwise: the difference of +90 becomes 90 - 360 = -270, which does pass through b.
    double sweep = std::fmod(end - arc->startAngle, 2 * kPi);
    if (counterClockwise && sweep <= 0)
        sweep += 2 * kPi;
    if (!counterClockwise && sweep >= 0)
        sweep -= 2 * kPi;
    arc->sweep = sweep;
    return arc;
}

// A tool that makes entities, one journal step each.
class MakingTool : public Tool {
public:
    using Tool::Tool;
    void moved(const QPointF& p) override
    {
        m_cursor = p;
        m_hasCursor = true;
    }

protected:
    // Last cursor position in drawing units; it means nothing while m_hasCursor is false.
    QPointF m_cursor;
    bool m_hasCursor = false;
    // Returns a copy of the clicked points with the cursor added as a provisional last one, for
    // previews. m_points itself stays untouched, so the size of the result can be one more than
    // the number of clicks.
    QVector<QPointF> withCursor() const
    {
        QVector<QPointF> v = m_points;
        if (m_hasCursor)
            v.push_back(m_cursor);
        return v;
    }
};

// ------------------------------------------------------------------ polygon, arc, ellipse

class PolygonTool : public MakingTool {
public:
    using MakingTool::MakingTool;
    void start() override { prompt(QStringLiteral("Polygone régulier : nombre de côtés <%1>").arg(m_sides)); }
    bool text(const QString& t) override
    {
        if (m_stage == 0) {
            double n = 0;
            // An empty answer keeps the proposed number. The comparison with floor refuses
            // fractions: 6 passes, 6.5 does not.
            if (t.trimmed().isEmpty() || (ParseReal(t, n) && n >= 3 && n <= 1024 && n == std::floor(n))) {
                if (!t.trimmed().isEmpty())
                    m_sides = int(n);
                m_stage = 1;
                prompt(QStringLiteral("Polygone régulier : centre"));
                return true;
            }
            // A refused number still returns true, so it stops here with a new prompt instead of
            // going on to the base class as some other kind of input.
            prompt(QStringLiteral("Polygone régulier : de 3 à 1024 côtés"));
            return true;
        }
        return MakingTool::text(t);
    }
    // Enter at the first question accepts the proposed number of sides, by way of the empty text.
    // Once the points are being asked there is no default to accept, so it ends the tool as
    // cancelled.
    void done() override
    {
        if (m_stage == 0)
            text(QString());
        else
            end(true);
    }
    void point(const QPointF& p) override
    {
        // Clicking without answering the first question accepts the current number of sides, and
        // the same click goes on to serve as the centre.
        if (m_stage == 0) {
            m_stage = 1;
        }
        if (m_points.isEmpty()) {
            m_points.push_back(p);
            prompt(QStringLiteral("Polygone régulier : sommet"));
            return;
        }
        // A corner on the centre would give a radius of 0 and all corners in one place, so the
        // click is ignored and the tool keeps waiting.
        if (p == m_points.front())
            return;
        auto pl = std::make_unique<PolylineEntity>();
        pl->closed = true;
        for (const QPointF& q : corners(m_points.front(), p))
            pl->addVertex(nullptr, q.x(), q.y());
        addEntity(std::move(pl));
        end(false);
    }
    void paint(QPainter& p) override
    {
        if (!m_points.isEmpty() && m_hasCursor && m_cursor != m_points.front())
            Rubber(p, m_window, corners(m_points.front(), m_cursor), true);
    }

private:
    // Shared by point() and paint(), so the preview and the finished polygon have the same
    // corners. The given vertex is corner 0 and the others follow at equal angles on the circle
    // through it: with 6 sides, every 60 degrees. The first corner isn't repeated at the end;
    // closing is left to the caller.
    QVector<QPointF> corners(const QPointF& centre, const QPointF& vertex) const
    {
        QVector<QPointF> out;
        const double r = Dist(centre, vertex);
        const double a0 = std::atan2(vertex.y() - centre.y(), vertex.x() - centre.x());
        for (int i = 0; i < m_sides; ++i) {
            const double a = a0 + 2 * kPi * i / m_sides;
            out.push_back(centre + QPointF(std::cos(a), std::sin(a)) * r);
        }
        return out;
    }
    // 0 while the number of sides is asked, 1 while the centre and the corner are.
    int m_stage = 0;
    int m_sides = 6;
};

// Collects a start point, a point on the way and an end point, and gets the arc from ArcThrough.
// The same function serves the preview, with the cursor standing in for the third point.
class ArcTool : public MakingTool {
public:
    using MakingTool::MakingTool;
    void start() override { prompt(QStringLiteral("Arc : point de départ")); }
    void point(const QPointF& p) override
    {
        m_points.push_back(p);
        if (m_points.size() == 1) {
            prompt(QStringLiteral("Arc : point de passage"));
            return;
        }
        if (m_points.size() == 2) {
            prompt(QStringLiteral("Arc : point d'arrivée"));
            return;
        }
        if (std::unique_ptr<ArcEntity> arc = ArcThrough(m_points[0], m_points[1], m_points[2])) {
            addEntity(std::move(arc));
            end(false);
            return;
        }
        // Drops only the end point, so the next click is again the third one and the first two
        // needn't be given anew.
        m_points.pop_back();
        prompt(QStringLiteral("Arc : les trois points sont alignés, point d'arrivée"));
    }
    void paint(QPainter& p) override
    {
        if (m_points.size() == 2 && m_hasCursor)
            if (std::unique_ptr<ArcEntity> arc = ArcThrough(m_points[0], m_points[1], m_cursor)) {
                QVector<QPointF> poly;
                // 48 steps need 49 points to include both ends. The sweep carries its sign, so the
                // same loop follows the arc in either direction.
                for (int i = 0; i <= 48; ++i) {
                    const double a = arc->startAngle + arc->sweep * i / 48;
                    poly.push_back(QPointF(arc->cx, arc->cy) + QPointF(std::cos(a), std::sin(a)) * arc->radius);
                }
                Rubber(p, m_window, poly);
                return;
            }
        // Reached with fewer than two clicks, and also when the cursor is in line with the two
        // points and no arc exists; straight segments are then shown.
        Rubber(p, m_window, withCursor());
    }
};

// Asks for the centre, the end of one axis, then the other half axis, as a click or as a typed
// length. Both answers end in make(), and the preview uses the same shape(), so what is shown is
// what gets made.
class EllipseTool : public MakingTool {
public:
    using MakingTool::MakingTool;
    void start() override { prompt(QStringLiteral("Ellipse : centre")); }
    void point(const QPointF& p) override
    {
        if (m_points.isEmpty()) {
            m_points.push_back(p);
            prompt(QStringLiteral("Ellipse : extrémité du grand axe"));
            return;
        }
        if (m_points.size() == 1) {
            // An axis of no length has no direction, and minorOf() divides by its length, so this
            // click must not be stored.
            if (p == m_points.front())
                return;
            m_points.push_back(p);
            prompt(QStringLiteral("Ellipse : longueur de l'autre demi-axe (point ou valeur)"));
            return;
        }
        make(minorOf(p));
    }
    bool text(const QString& t) override
    {
        double r = 0;
        // A lone positive number is a length only once the axis is known. Before that, and for
        // zero or negative values, the text goes to the base class.
        if (m_points.size() == 2 && ParseReal(t, r) && r > 0) {
            make(r);
            return true;
        }
        return MakingTool::text(t);
    }
    void paint(QPainter& p) override
    {
        if (m_points.size() == 1) {
            Rubber(p, m_window, withCursor());
            return;
        }
        if (m_points.size() == 2 && m_hasCursor) {
            EllipseEntity e;
            shape(e, minorOf(m_cursor));
            QVector<QPointF> poly;
            // Steps of 5 degrees; the 73rd point falls on the first one again, so the outline
            // closes without asking Rubber to close it.
            for (int i = 0; i <= 72; ++i)
                poly.push_back(e.pointAt(2 * kPi * i / 72));
            Rubber(p, m_window, poly);
        }
    }

private:
    // Distance from the point to the line of the axis: the cross product of axis and offset,
    // divided by the length of the axis. Centre (0,0), axis (4,0) and point (1,3) give |4 * 3 - 0
    // * 1| / 4 = 3. Both m_points must be set and differ.
    double minorOf(const QPointF& p) const
    {
        const QPointF c = m_points[0], axis = m_points[1] - c;
        const double len = std::hypot(axis.x(), axis.y());
        return std::fabs(axis.x() * (p.y() - c.y()) - axis.y() * (p.x() - c.x())) / len;
    }
    void shape(EllipseEntity& e, double minor) const
    {
        const QPointF c = m_points[0], axis = m_points[1] - c;
        e.cx = c.x();
        e.cy = c.y();
        e.major = std::hypot(axis.x(), axis.y());
        e.minor = minor;
        e.rotation = std::atan2(axis.y(), axis.x());
        // The major radius is the larger one.
        if (e.minor > e.major) {
            // Exchanging the radii alone would turn the figure on its side, so the rotation takes
            // a quarter turn with it. An axis to (2,0) with a half axis of 5 becomes major 5,
            // minor 2, rotation pi / 2: the same ellipse.
            std::swap(e.major, e.minor);
            e.rotation += kPi / 2;
        }
    }
    void make(double minor)
    {
        // A click on the line of the axis gives 0. The tool then stays at this question, and the
        // next click or number is taken in its place.
        if (!(minor > 0))
            return;
        auto e = std::make_unique<EllipseEntity>();
        shape(*e, minor);
        addEntity(std::move(e));
        end(false);
    }
};

// ------------------------------------------------------------------ block insertion

class InsertBlockTool : public MakingTool {
public:
    using MakingTool::MakingTool;
    void start() override
    {
        const QStringList names = blockNames();
        if (names.isEmpty()) {
            // The window is taken into a local first, because the message is set after end() and
            // should not depend on a member of a tool that has finished.
            EngineWindow& w = m_window;
            end(true);
            w.setPrompt(QStringLiteral("Insérer un bloc : le dessin n'a aucun bloc"));
            return;
        }
        m_name = names.front();
        askName();
    }
    bool text(const QString& t) override
    {
        const QString s = t.trimmed();
        switch (m_stage) {
        case 0: {
            if (s == QLatin1String("?")) {
                prompt(QStringLiteral("Blocs : ") + blockNames().join(QStringLiteral(", ")) + QStringLiteral(" ; nom <%1>").arg(m_name));
                return true;
            }
            if (!s.isEmpty()) {
                if (!findBlock(s)) {
                    prompt(QStringLiteral("Bloc inconnu : %1 ; nom <%2>").arg(s, m_name));
                    return true;
                }
                // Takes the name as it is written in the block table, since the search ignores
                // case and the typed spelling may differ from it.
                m_name = findBlock(s)->name;
            }
            m_stage = 1;
            prompt(QStringLiteral("Insérer un bloc : point d'insertion de %1").arg(m_name));
            return true;
        }
        case 2: {
            double f = 0;
            // Enter keeps the scale of 1. Zero and negative numbers are refused here and go to the
            // base class.
            if (s.isEmpty() || (ParseReal(s, f) && f > 0)) {
                if (!s.isEmpty())
                    m_scale = f;
                m_stage = 3;
                prompt(QStringLiteral("Insérer un bloc : angle (%1) <0>").arg(AngleUnitName(drawing()).trimmed()));
                return true;
            }
            return MakingTool::text(t);
        }
        case 3: {
            double a = 0;
            // A typed angle is read by ParseAngle with the drawing as context, while a click at
            // the same stage gives radians directly from atan2; both go to askValues().
            if (s.isEmpty() || ParseAngle(drawing(), s, a)) {
                askValues(s.isEmpty() ? 0 : a);
                return true;
            }
            return MakingTool::text(t);
        }
        case 4:
            // A value is taken as typed; Enter alone keeps the default.
            if (!t.isEmpty())
                m_values[m_valueIndex].value = t;
            ++m_valueIndex;
            askValue();
            return true;
        default:
            return MakingTool::text(t);
        }
    }
    // Enter stands for the default wherever there is one: name, scale, angle and attribute values.
    // The insertion point has none, so there it ends the tool as cancelled.
    void done() override
    {
        if (m_stage != 1)
            text(QString());
        else
            end(true);
    }
    void point(const QPointF& p) override
    {
        // A click during the name question accepts the proposed name. The empty text moves the
        // stage to 1, so the next test then takes this same click as the insertion point.
        if (m_stage == 0)
            text(QString());
        if (m_stage == 1) {
            m_at = p;
            m_stage = 2;
            prompt(QStringLiteral("Insérer un bloc : échelle <1>"));
            return;
        }
        // The angle may be shown by a click, measured from the insertion point. A click exactly on
        // that point gives atan2(0, 0), which is 0. Clicks while the scale or the attribute values
        // are asked have no effect.
        if (m_stage == 3) {
            askValues(std::atan2(p.y() - m_at.y(), p.x() - m_at.x()));
        }
    }
    void paint(QPainter& p) override
    {
        const Block* b = findBlock(m_name);
        if (!b || m_stage != 1 || !m_hasCursor)
            return;
        // The preview is the block's box at scale 1 and angle 0, as neither has been asked yet.
        const Box box = b->referenceExtents();
        if (!box.valid())
            return;
        // The block's base point is what lands on the cursor. With a base of (10,10) and the
        // cursor at (15,12), the box moves by (5,2).
        const QPointF shift = m_cursor - QPointF(b->baseX, b->baseY);
        p.setPen(RubberPen());
        p.drawRect(QRectF(m_window.view().toScreen(QPointF(box.minX, box.minY) + shift),
                          m_window.view().toScreen(QPointF(box.maxX, box.maxY) + shift)));
    }
    // Points into the tool itself, so the result must not be kept beyond the tool's life. Null
    // until the insertion point has been taken.
    const QPointF* reference() const override { return m_stage >= 2 ? &m_at : nullptr; }

private:
    void askName() { prompt(QStringLiteral("Insérer un bloc : nom <%1> (? pour la liste)").arg(m_name)); }
    // Leaves out model space and the block now being drawn in, which could not contain itself.
    // Longer cycles, through other blocks, aren't looked for here; make() checks them with
    // ReferenceAllowed.
    QStringList blockNames() const
    {
        QStringList out;
        if (const Drawing* d = drawing())
            for (const TableObject* o : d->table(kBlocks))
                if (!static_cast<const Block*>(o)->isModelSpace() && o != block())
                    out.push_back(o->name);
        return out;
    }
    // Unlike blockNames(), this does find the block now being drawn in, so typing its name is
    // accepted at first and refused in make().
    Block* findBlock(const QString& name) const
    {
        const Drawing* d = drawing();
        if (!d)
            return nullptr;
        for (TableObject* o : d->table(kBlocks))
            if (o->name.compare(name, Qt::CaseInsensitive) == 0 && !static_cast<Block*>(o)->isModelSpace())
                return static_cast<Block*>(o);
        return nullptr;
    }
    // The values of the block's attribute definitions, asked one by one
    // ("<prompt> <default> :") before the reference is made.
    void askValues(double angle)
    {
        // Kept in a member because the reference is made later, after an unknown number of
        // answers.
        m_angle = angle;
        m_values.clear();
        m_valueIndex = 0;
        if (const Block* shown = findBlock(m_name))
            for (const Entity* e = shown->first(); e; e = e->next)
                if (e->type() == kAttribute) {
                    const auto& a = static_cast<const AttributeEntity&>(*e);
                    // A definition without a prompt is asked by its tag. The definition's own text
                    // becomes the default, which an empty answer leaves in place.
                    m_values.push_back({a.prompt.trimmed().isEmpty() ? a.tag : a.prompt, a.place.text});
                }
        m_stage = 4;
        askValue();
    }
    void askValue()
    {
        // The way out for both cases: the last value has been answered, or the block has no
        // attribute definitions and the reference is made without a question.
        if (m_valueIndex >= m_values.size()) {
            make(m_angle);
            return;
        }
        const AskedValue& v = m_values[m_valueIndex];
        prompt(QStringLiteral("%1 <%2> :").arg(v.prompt, v.value));
    }
    void make(double angle)
    {
        // The block is looked up again by name instead of being kept as a pointer from the first
        // question, so a block that has since gone is noticed here.
        Block* shown = findBlock(m_name);
        Block* container = block();
        if (!shown || !container || !ReferenceAllowed(*container, *shown)) {
            EngineWindow& w = m_window;
            end(true);
            w.setPrompt(QStringLiteral("Insérer un bloc : un bloc ne peut pas se contenir"));
            return;
        }
        auto ref = std::make_unique<BlockRefEntity>();
        ref->blockShown = shown->handle();
        ref->x = m_at.x();
        ref->y = m_at.y();
        ref->scaleX = ref->scaleY = m_scale;
        ref->angle = angle;
        if (const Drawing* d = drawing())
            ref->layer = d->currentLayer;   // the layer a definition on "0" hands on
        const QVector<AttributeEntity*> made = ref->addDefinedAttributes(*shown);
        // Values are matched to attributes by position alone, so addDefinedAttributes must give
        // them in the order in which askValues() walked the block. The double limit protects both
        // lists if their lengths differ.
        for (int i = 0; i < made.size() && i < m_values.size(); ++i)
            made[i]->place.text = m_values[i].value;
        addEntity(std::move(ref));
        end(false);
    }
    struct AskedValue {
        QString prompt, value;
    };
    // 0 name, 1 insertion point, 2 scale, 3 angle, 4 attribute values. text(), done() and point()
    // all branch on it, so a new stage has to be handled in the three of them.
    int m_stage = 0;
    QString m_name;
    QPointF m_at;
    double m_scale = 1;
    double m_angle = 0;
    QVector<AskedValue> m_values;
    int m_valueIndex = 0;
};

// ------------------------------------------------------------------ hatch

class HatchTool : public MakingTool {
public:
    using MakingTool::MakingTool;
    void start() override { prompt(QStringLiteral("Hachure : motif <%1>").arg(m_pattern)); }
    bool text(const QString& t) override
    {
        const QString s = t.trimmed();
        if (m_stage == 0) {
            // The name is put in capitals but not looked up, so an unknown pattern isn't reported
            // at this point. Enter keeps the proposed one.
            if (!s.isEmpty())
                m_pattern = s.toUpper();
            m_stage = 1;
            askContour();
            return true;
        }
        if (s.isEmpty()) {
            done();
            return true;
        }
        return MakingTool::text(t);
    }
    void point(const QPointF& p) override
    {
        // A click without an answer accepts the proposed pattern and is then used at once to find
        // a contour.
        if (m_stage == 0) {
            m_stage = 1;
        }
        QPolygonF loop;
        // A miss leaves the contours found so far in place; only the prompt changes.
        if (!contourAt(p, loop)) {
            prompt(QStringLiteral("Hachure : pas de contour fermé ici ; contour suivant, Entrée pour terminer"));
            return;
        }
        m_loops.push_back(loop);
        prompt(QStringLiteral("Hachure : %1 contour(s) ; contour suivant, Entrée pour terminer").arg(m_loops.size()));
        repaint();
    }
    void done() override
    {
        if (m_stage == 0) {
            text(QString());
            return;
        }
        // Without a contour there is nothing to fill, so the tool ends as cancelled.
        if (m_loops.isEmpty()) {
            end(true);
            return;
        }
        auto h = std::make_unique<HatchEntity>();
        h->pattern = m_pattern;
        // The boundary is written in a fixed order: start, the points of a loop, end of that loop,
        // and the final end after the last loop.
        h->boundaryStart();
        for (const QPolygonF& loop : m_loops) {
            // A contour repeats its first point at the end, and that copy is left out: a square
            // stored as five points gives four boundary points. The second half of the test would
            // keep a last point that differs from the first.
            for (int i = 0; i < loop.size(); ++i)
                if (i + 1 < loop.size() || loop[i] != loop.front())
                    h->boundaryPoint(loop[i].x(), loop[i].y());
            h->boundaryEndLoop();
        }
        h->boundaryEnd();
        addEntity(std::move(h));
        end(false);
    }
    void paint(QPainter& p) override
    {
        for (const QPolygonF& loop : m_loops)
            Rubber(p, m_window, QVector<QPointF>(loop.begin(), loop.end()), true);
    }

private:
    void askContour() { prompt(QStringLiteral("Hachure : cliquez un contour fermé ou à l'intérieur d'un contour")); }
    // Adds to `out` without emptying it, and the result speaks of the whole list, so a caller that
    // reuses a list must clear it first. A closed triangle is the smallest path accepted, with 4
    // points counting the repeated one.
    static bool ClosedPaths(const Entity& e, QVector<QPolygonF>& out)
    {
        Outline o;
        AppendOutline(e, o);
        for (const QPolygonF& path : o.paths)
            if (path.size() > 3 && path.front() == path.back())
                out.push_back(path);
        return !out.isEmpty();
    }
    // The closed path under the click, or else the smallest one around it.
    bool contourAt(const QPointF& p, QPolygonF& loop) const
    {
        // An entity directly under the click has priority. If it holds several closed paths, the
        // one nearest to the click is taken; if it holds none, the search goes on with the
        // contours around the point.
        if (Entity* e = m_window.pick(p.x(), p.y(), false)) {
            QVector<QPolygonF> paths;
            if (ClosedPaths(*e, paths)) {
                double best = 1e300;
                for (const QPolygonF& path : paths) {
                    Outline o;
                    o.paths.push_back(path);
                    const double d = DistanceToOutline(o, p);
                    if (d < best) {
                        best = d;
                        loop = path;
                    }
                }
                return true;
            }
        }
        const Block* b = block();
        if (!b)
            return false;
        double bestArea = 1e300;
        bool found = false;
        QVector<QPolygonF> paths;
        for (const Entity* e = b->first(); e; e = e->next) {
            // Hatches are passed over, so that an existing filling isn't taken as the contour of a
            // new one.
            if (!e->isShown() || e->type() == kHatch)
                continue;
            const Box box = e->bounds();
            // The box test comes before ClosedPaths because building an outline costs far more
            // than four comparisons, and this loop walks the whole block.
            if (!box.valid() || p.x() < box.minX || p.x() > box.maxX || p.y() < box.minY || p.y() > box.maxY)
                continue;
            // Without this, paths left from an earlier entity would make ClosedPaths answer true
            // for an entity that has none.
            paths.clear();
            if (!ClosedPaths(*e, paths))
                continue;
            for (const QPolygonF& path : paths) {
                if (!path.containsPoint(p, Qt::OddEvenFill))
                    continue;
                const QRectF r = path.boundingRect();
                // Contours are ranked by the area of their bounding box, not by the surface they
                // enclose. For a 10 by 10 square inside a 100 by 100 one, 100 beats 10000 and the
                // inner square is chosen. Between equal boxes the first in the block stays.
                const double area = r.width() * r.height();
                if (area < bestArea) {
                    bestArea = area;
                    loop = path;
                    found = true;
                }
            }
        }
        return found;
    }
    int m_stage = 0;
    QString m_pattern = QStringLiteral("SOLID");
    QVector<QPolygonF> m_loops;
};

// ------------------------------------------------------------------ dimensions

// Dimensions by points: the tool asks for each point in turn, then makes
// the entity with the points at their numbers.
class DimensionTool : public MakingTool {
public:
    // `asks` and `numbers` run in parallel, one entry for each click. A number names the place of
    // the x; the y goes to the number after it. How many points are taken depends on `numbers`.
    DimensionTool(EngineWindow& w, int number, int type, QString caption, QStringList asks, QVector<int> numbers)
        : MakingTool(w, number), m_type(type), m_caption(std::move(caption)), m_asks(std::move(asks)),
          m_numbers(std::move(numbers)) {}
    void start() override { ask(); }
    void point(const QPointF& p) override
    {
        m_points.push_back(p);
        if (m_points.size() < m_numbers.size()) {
            ask();
            return;
        }
        auto e = std::make_unique<GenericEntity>(m_type);
        GenericEntity* raw = e.get();
        // With numbers 4122, 4124, 4126, the second click is stored as x in 4124 and y in 4125.
        for (int i = 0; i < m_numbers.size(); ++i) {
            raw->put(m_numbers[i], Value::ofFloat(m_points[i].x()));
            raw->put(m_numbers[i] + 1, Value::ofFloat(m_points[i].y()));
        }
        // Derived classes add their own values while the entity is still outside the drawing, so
        // it is complete when it goes in.
        complete(*raw);
        addEntity(std::move(e));
        end(false);
    }
    void paint(QPainter& p) override { Rubber(p, m_window, withCursor()); }

protected:
    // Called once, with all points in m_points and already written to the entity. The plain class
    // has nothing to add.
    virtual void complete(GenericEntity&) {}
    // value() gives an empty string beyond the end of the list, so a missing question shortens the
    // prompt instead of failing.
    void ask() { prompt(m_caption + QStringLiteral(" : ") + m_asks.value(int(m_points.size()))); }
    int m_type;
    QString m_caption;
    QStringList m_asks;
    QVector<int> m_numbers;
};

// Rotated dimension: horizontal or vertical by where the line point lies.
class DimRotTool : public DimensionTool {
public:
    DimRotTool(EngineWindow& w, int number)
        : DimensionTool(w, number, kDimRot, QStringLiteral("Dim Rot"),
                        {QStringLiteral("premier point"), QStringLiteral("second point"),
                         QStringLiteral("position de la ligne de cote")},
                        {4122, 4124, 4126}) {}

protected:
    void complete(GenericEntity& e) override
    {
        const QPointF a = m_points[0], b = m_points[1], l = m_points[2];
        // How far the line's point lies outside the span of the two measured points, in x and then
        // in y; 0 when it is within the span.
        const double outX = std::max({0.0, std::min(a.x(), b.x()) - l.x(), l.x() - std::max(a.x(), b.x())});
        const double outY = std::max({0.0, std::min(a.y(), b.y()) - l.y(), l.y() - std::max(a.y(), b.y())});
        // The larger excess decides. For points (0,0) and (10,4), a line point at (5,8) gives 0 in
        // x and 4 in y, so the dimension is horizontal; at (14,2) it is 4 and 0, so vertical. A
        // tie, such as a point between the two, gives horizontal.
        e.put(4121, Value::ofFloat(outY >= outX ? 0.0 : kPi / 2));
    }
};

// Takes four clicks in the order vertex, first line, second line, arc; the base class does the
// asking and the storing.
class DimAngleTool : public DimensionTool {
public:
    DimAngleTool(EngineWindow& w, int number)
        : DimensionTool(w, number, kDimAng, QStringLiteral("Dim Angle"),
                        {QStringLiteral("sommet de l'angle"), QStringLiteral("point de la première ligne"),
                         QStringLiteral("point de la seconde ligne"), QStringLiteral("position de l'arc de cote")},
                        {4013, 4015, 4017, 4029}) {}

protected:
    // Says that the angle is given by its vertex and not by two separate lines, which is the form
    // in which the four points were stored.
    void complete(GenericEntity& e) override { e.put(4011, Value::ofBool(true)); }
};

// Radius and diameter: a circle or an arc, then the text's position.
class DimCircleTool : public MakingTool {
public:
    DimCircleTool(EngineWindow& w, int number, bool radius) : MakingTool(w, number), m_radius(radius) {}
    void start() override { prompt(caption() + QStringLiteral(" : sélectionnez un cercle ou un arc")); }
    void point(const QPointF& p) override
    {
        if (!m_hasCircle) {
            // The first click selects instead of placing: centre and radius are copied, and no
            // link to the picked entity is kept, so the dimension won't follow later changes to
            // it.
            Entity* e = m_window.pick(p.x(), p.y(), false);
            if (e && e->type() == kCircle) {
                const auto* c = static_cast<const CircleEntity*>(e);
                m_centre = QPointF(c->cx, c->cy);
                m_r = c->radius;
            } else if (e && e->type() == kArc) {
                const auto* a = static_cast<const ArcEntity*>(e);
                m_centre = QPointF(a->cx, a->cy);
                m_r = a->radius;
            } else {
                prompt(caption() + QStringLiteral(" : ce n'est pas un cercle ni un arc"));
                return;
            }
            m_hasCircle = m_r > 0;
            prompt(caption() + QStringLiteral(" : position du texte"));
            return;
        }
        QPointF dir = p - m_centre;
        const double len = std::hypot(dir.x(), dir.y());
        // A text placed exactly on the centre has no direction, so the dimension then points along
        // x instead of dividing by zero.
        dir = len > 0 ? dir / len : QPointF(1, 0);
        auto e = std::make_unique<GenericEntity>(m_radius ? kDimRad : kDimDia);
        auto put = [&e](int n, const QPointF& q) {
            e->put(n, Value::ofFloat(q.x()));
            e->put(n + 1, Value::ofFloat(q.y()));
        };
        if (m_radius) {
            put(4086, m_centre);
            put(4088, m_centre + dir * m_r);
            put(4090, p);
        } else {
            // The two ends lie opposite each other on the line through centre and text. With
            // centre (0,0), radius 5 and text at (6,8), the direction is (0.6, 0.8) and the points
            // are (3,4) and (-3,-4). From an arc, they may lie on the part of the circle that
            // isn't drawn.
            put(4071, m_centre + dir * m_r);
            put(4073, m_centre - dir * m_r);
            put(4077, p);
        }
        addEntity(std::move(e));
        end(false);
    }
    void paint(QPainter& p) override
    {
        if (m_hasCircle && m_hasCursor)
            Rubber(p, m_window, {m_centre, m_cursor});
    }

private:
    QString caption() const { return m_radius ? QStringLiteral("Dim Rad") : QStringLiteral("Dim Diam"); }
    bool m_radius;
    bool m_hasCircle = false;
    QPointF m_centre;
    double m_r = 0;
};

// Leader: the arrow's point, the end, then an optional text at the end.
class LeaderTool : public MakingTool {
public:
    using MakingTool::MakingTool;
    void start() override { prompt(QStringLiteral("Leader : pointe de la flèche")); }
    void point(const QPointF& p) override
    {
        // Both points are known and the tool is waiting for text; a further click must not add a
        // third point, since text() and done() test for exactly two.
        if (m_points.size() >= 2)
            return;
        m_points.push_back(p);
        prompt(m_points.size() == 1 ? QStringLiteral("Leader : fin de la ligne")
                                    : QStringLiteral("Leader : texte (Entrée : aucun)"));
    }
    bool text(const QString& t) override
    {
        // Until both ends are placed, typed input belongs to the base class.
        if (m_points.size() != 2)
            return MakingTool::text(t);
        Drawing* d = drawing();
        Block* b = block();
        if (d && b) {
            // The leader and its text go through the same Edit, under one name, although they are
            // two separate entities.
            Edit edit(*d, QStringLiteral("Leader"));
            auto e = std::make_unique<GenericEntity>(kLeader);
            e->put(4505, Value::ofFloat(m_points[0].x()));
            e->put(4506, Value::ofFloat(m_points[0].y()));
            e->put(4507, Value::ofFloat(m_points[1].x()));
            e->put(4508, Value::ofFloat(m_points[1].y()));
            edit.add(*b, std::move(e), true);
            if (!t.trimmed().isEmpty()) {
                auto text = std::make_unique<TextEntity>();
                text->place.text = t;
                // Twelve pixels at the current zoom, turned into drawing units and fixed from then
                // on; the lower limit keeps the height above zero at extreme zooms.
                text->place.height = std::max(1e-9, 12 * m_window.view().unitsPerPixel());
                // The text goes on the side away from the arrow, a little beyond the end: with a
                // height of 10, the gap is 3. An end straight above or below the arrow counts as
                // right.
                const bool right = m_points[1].x() >= m_points[0].x();
                text->place.align = right ? 3 : 5;   // middle, left or right
                text->place.x = m_points[1].x() + (right ? 1 : -1) * text->place.height * 0.3;
                text->place.y = m_points[1].y();
                text->place.style = d->currentTextStyle;
                edit.add(*b, std::move(text), true);
            }
        }
        end(false);
        return true;
    }
    void done() override
    {
        // With both points placed, Enter means a leader without text, so it must go through text()
        // and not cancel. Earlier there is nothing to make.
        if (m_points.size() == 2)
            text(QString());
        else
            end(true);
    }
    void paint(QPainter& p) override { Rubber(p, m_window, withCursor()); }
};

// Centre mark: a cross at the centre of a circle or an arc.
class CentreMarkTool : public MakingTool {
public:
    using MakingTool::MakingTool;
    void start() override { prompt(QStringLiteral("Marque centre : sélectionnez un cercle ou un arc")); }
    void point(const QPointF& p) override
    {
        Entity* e = m_window.pick(p.x(), p.y(), false);
        QPointF c;
        // Stays 0 when the click finds nothing or another kind of entity, so the single test below
        // covers those cases along with a circle of no size.
        double r = 0;
        if (e && e->type() == kCircle) {
            const auto* x = static_cast<const CircleEntity*>(e);
            c = QPointF(x->cx, x->cy);
            r = x->radius;
        } else if (e && e->type() == kArc) {
            const auto* x = static_cast<const ArcEntity*>(e);
            c = QPointF(x->cx, x->cy);
            r = x->radius;
        }
        Drawing* d = drawing();
        Block* b = block();
        if (!(r > 0) || !d || !b) {
            prompt(QStringLiteral("Marque centre : ce n'est pas un cercle ni un arc"));
            return;
        }
        // Length of half a stroke. With a radius of 8 the arms are 2 long and each stroke 4.
        const double arm = r / 4;
        Edit edit(*d, QStringLiteral("Marque centre"));
        // k = 0 is the horizontal stroke, k = 1 the vertical one; they are two independent lines.
        for (int k = 0; k < 2; ++k) {
            auto l = std::make_unique<LineEntity>();
            l->x1 = c.x() - (k == 0 ? arm : 0);
            l->y1 = c.y() - (k == 1 ? arm : 0);
            l->x2 = c.x() + (k == 0 ? arm : 0);
            l->y2 = c.y() + (k == 1 ? arm : 0);
            edit.add(*b, std::move(l), true);
        }
        // There is no end() here: the tool remains active and the next click can mark another
        // centre.
        prompt(QStringLiteral("Marque centre : cercle ou arc suivant, Entrée pour terminer"));
    }
};

// ------------------------------------------------------------------ triangulation points

// Adds points to the first triangulation of the block (made on the first
// point when there is none); a typed number sets the altitude of the next
// points.
class TinPointTool : public MakingTool {
public:
    using MakingTool::MakingTool;
    void start() override { ask(); }
    bool text(const QString& t) override
    {
        double z = 0;
        // A number is taken as an altitude before the base class sees it. It holds for the points
        // that follow until another is typed; points already placed keep theirs.
        if (ParseReal(t, z)) {
            m_z = z;
            ask();
            return true;
        }
        return MakingTool::text(t);
    }
    void point(const QPointF& p) override
    {
        Drawing* d = drawing();
        Block* b = block();
        if (!d || !b)
            return;
        Edit edit(*d, QStringLiteral("Ajoute point"));
        // Asked before anything is searched or made, so that a drawing that may not change is left
        // as it was.
        if (!edit.mayChange())
            return;
        // Takes the first visible triangulation of the block; hidden ones are passed over, and a
        // new one is made if no other exists.
        TinEntity* tin = nullptr;
        for (Entity* e = b->first(); e && !tin; e = e->next)
            if (e->type() == kTin && e->isShown())
                tin = static_cast<TinEntity*>(e);
        if (!tin)
            tin = static_cast<TinEntity*>(edit.add(*b, std::make_unique<TinEntity>(), true));
        if (!tin)
            return;
        // The recorded steps below may run much later, when the pointer could be stale. They keep
        // the handle and look the triangulation up each time, doing nothing if it can't be found.
        const Handle tinHandle = tin->handle();
        const double x = p.x(), y = p.y(), z = m_z;
        // Shared by both recorded steps. Redoing creates a new point with a handle of its own and
        // writes it here, so that the next undo removes that point and not the one destroyed
        // before.
        auto added = std::make_shared<Handle>(tin->addPoint(x, y, z)->handle());
        d->touch();
        edit.record({[tinHandle, added] {
                         auto* t = Handles().findAs<TinEntity>(tinHandle, ObjectKind::Entity);
                         // Undoing removes the point only while it is still the last of the list;
                         // if something else has been added after it, the list is left alone.
                         if (t && !t->points.isEmpty() && t->points.back()->handle() == *added) {
                             // Taken out of the list before it is destroyed, so the list doesn't
                             // hold a dead point in between.
                             t->points.removeLast();
                             Handles().destroy(*added);
                             if (Drawing* dr = t->drawing())
                                 dr->touch();
                         }
                     },
                     [tinHandle, added, x, y, z] {
                         if (auto* t = Handles().findAs<TinEntity>(tinHandle, ObjectKind::Entity)) {
                             *added = t->addPoint(x, y, z)->handle();
                             if (Drawing* dr = t->drawing())
                                 dr->touch();
                         }
                     }});
        edit.commit();
        ++m_count;
        ask();
    }

private:
    void ask()
    {
        prompt(QStringLiteral("Ajoute point : %1 point(s) ; point suivant ou altitude <%2>")
                   .arg(m_count)
                   .arg(FormatLength(drawing(), m_z)));
    }
    double m_z = 0;
    int m_count = 0;
};

// ------------------------------------------------------------------ construction lines, faces, Bezier curves

// Construction line (203) or ray (204): a base point, then a point of the
// direction, one entity per further point until the end.
class XlineTool : public MakingTool {
public:
    XlineTool(EngineWindow& w, int number, bool ray) : MakingTool(w, number), m_ray(ray) {}
    void start() override { prompt(caption() + QStringLiteral(" : point de base")); }
    void point(const QPointF& p) override
    {
        if (m_points.isEmpty()) {
            m_points.push_back(p);
            prompt(caption() + QStringLiteral(" : point de direction"));
            return;
        }
        // The base point stays in m_points, so each later click makes another line or ray from the
        // same base.
        const QPointF base = m_points.front(), dir = p - base;
        const double len = std::hypot(dir.x(), dir.y());
        if (!(len > 0))
            return;
        auto e = std::make_unique<GenericEntity>(kXline);
        e->put(3141, Value::ofFloat(base.x()));
        e->put(3142, Value::ofFloat(base.y()));
        // The direction is stored twice, as an angle and as a unit vector. A change to one must be
        // made to the other as well.
        e->put(3144, Value::ofFloat(std::atan2(dir.y(), dir.x())));
        e->put(3145, Value::ofFloat(dir.x() / len));
        e->put(3146, Value::ofFloat(dir.y() / len));
        e->put(3147, Value::ofBool(m_ray));
        addEntity(std::move(e));
        prompt(caption() + QStringLiteral(" : point de direction suivant, Entrée pour terminer"));
    }
    const QPointF* reference() const override { return m_points.isEmpty() ? nullptr : &m_points.front(); }
    void paint(QPainter& p) override
    {
        // The cursor on the base point gives no direction, and the length below would be a
        // division by zero.
        if (m_points.isEmpty() || !m_hasCursor || m_cursor == m_points.front())
            return;
        // Long enough to leave the window on either side.
        const QPointF base = m_points.front(), dir = m_cursor - base;
        // A factor on `dir`, not a length: it makes each half reach 10000 pixels. With 0.5 units
        // per pixel and the cursor 10 units away, it is 500, so the line runs 5000 units.
        const double far = 1e4 * m_window.view().unitsPerPixel() / std::hypot(dir.x(), dir.y());
        Rubber(p, m_window, {m_ray ? base : base - dir * far, base + dir * far});
    }

private:
    QString caption() const { return m_ray ? QStringLiteral("Rayon de construction") : QStringLiteral("Ligne de construction"); }
    bool m_ray;
};

// A face from three or four corners (Enter after the third: the fourth is
// the third).
class FaceTool : public MakingTool {
public:
    using MakingTool::MakingTool;
    void start() override { ask(); }
    void point(const QPointF& p) override
    {
        m_points.push_back(p);
        if (m_points.size() < 4) {
            ask();
            return;
        }
        make();
    }
    // Three corners are enough for a face, so Enter then finishes it; with any other number it
    // ends the tool as cancelled.
    void done() override
    {
        if (m_points.size() == 3)
            make();
        else
            end(true);
    }
    void paint(QPainter& p) override { Rubber(p, m_window, withCursor(), true); }

private:
    void ask()
    {
        prompt(QStringLiteral("Face : coin %1%2").arg(m_points.size() + 1).arg(m_points.size() == 3 ? QStringLiteral(" (Entrée : trois coins)") : QString()));
    }
    void make()
    {
        auto f = std::make_unique<FaceEntity>();
        for (int k = 0; k < 4; ++k) {
            // All four corners are written in every case. With three clicks, k = 3 is held to
            // index 2 and repeats the third corner, which gives a triangle.
            const QPointF& q = m_points[std::min<int>(k, int(m_points.size()) - 1)];
            f->corner[k][0] = q.x();
            f->corner[k][1] = q.y();
        }
        addEntity(std::move(f));
        end(false);
    }
};

// Quadratic Bezier curve: start, control point, end.
class BezierTool : public MakingTool {
public:
    using MakingTool::MakingTool;
    void start() override { ask(); }
    void point(const QPointF& p) override
    {
        m_points.push_back(p);
        if (m_points.size() < 3) {
            ask();
            return;
        }
        auto e = std::make_unique<GenericEntity>(kBezier);
        for (int i = 0; i < 3; ++i) {
            // The points lie three numbers apart: x and y go to 3741 and 3742, then 3744 and 3745,
            // then 3747 and 3748.
            e->put(3741 + 3 * i, Value::ofFloat(m_points[i].x()));
            e->put(3742 + 3 * i, Value::ofFloat(m_points[i].y()));
        }
        addEntity(std::move(e));
        end(false);
    }
    void paint(QPainter& p) override
    {
        const QVector<QPointF> v = withCursor();
        // The curve needs its three points, the cursor counting as the last; until then the
        // segments drawn so far are shown.
        if (v.size() < 3) {
            Rubber(p, m_window, v);
            return;
        }
        QVector<QPointF> curve;
        for (int i = 0; i <= 32; ++i) {
            // The weights of the three points add up to 1. Halfway, at t = 0.5, they are 0.25, 0.5
            // and 0.25, so the curve is drawn towards the control point without reaching it.
            const double t = i / 32.0, u = 1 - t;
            curve.push_back(v[0] * (u * u) + v[1] * (2 * u * t) + v[2] * (t * t));
        }
        Rubber(p, m_window, curve);
    }

private:
    void ask()
    {
        static const char* const kAsks[] = {"point de départ", "point de contrôle", "point d'arrivée"};
        // Indexed without a check: ask() must be called with fewer than three points stored, which
        // point() sees to by testing the count first.
        prompt(QStringLiteral("Bezier : ") + QString::fromUtf8(kAsks[m_points.size()]));
    }
};

// ------------------------------------------------------------------ multi-line, arc and Windows texts

// The texts other than the plain one: an insertion point (the centre of the
// arc for an arc text, then a point of the arc, whose angle is the middle of
// the text), the height, then the text; a multi-line text takes one line per
// Enter and ends on an empty one.
class MoreTextTool : public MakingTool {
public:
    MoreTextTool(EngineWindow& w, int number, int type) : MakingTool(w, number), m_type(type) {}
    void start() override { prompt(caption() + (m_type == kArcText ? QStringLiteral(" : centre de l'arc") : QStringLiteral(" : point d'insertion"))); }
    void point(const QPointF& p) override
    {
        // Once the height or the text is being asked, clicks have no meaning and must not add
        // points, since make() reads the last one as the point of the arc.
        if (m_stage != 0)
            return;
        if (m_type == kArcText && m_points.isEmpty()) {
            m_points.push_back(p);
            prompt(caption() + QStringLiteral(" : point de l'arc"));
            return;
        }
        // A point on the centre would give an arc with no radius and no angle, so another click is
        // awaited.
        if (m_type == kArcText && p == m_points.front())
            return;
        m_points.push_back(p);
        m_stage = 1;
        // The proposed height is twenty pixels at the current zoom, in drawing units.
        m_height = std::max(1e-9, 20 * m_window.view().unitsPerPixel());
        prompt(caption() + QStringLiteral(" : hauteur <%1>").arg(FormatLength(drawing(), m_height)));
    }
    bool text(const QString& t) override
    {
        if (m_stage == 1) {
            double h = 0;
            // Three outcomes: a positive number is taken, an empty answer keeps the proposed
            // height, and everything else goes to the base class without leaving this stage.
            if (ParseReal(t, h) && h > 0)
                m_height = h;
            else if (!t.trimmed().isEmpty())
                return MakingTool::text(t);
            m_stage = 2;
            prompt(caption() + QStringLiteral(" : texte"));
            return true;
        }
        if (m_stage == 2) {
            // A non-empty line is stored and the next one asked. The empty one falls through to
            // make(), which receives the lines joined by line breaks; the other kinds take their
            // single answer directly.
            if (m_type == kMText && !t.isEmpty()) {
                m_lines.push_back(t);
                prompt(caption() + QStringLiteral(" : ligne %1 (Entrée : fin du texte)").arg(m_lines.size() + 1));
                return true;
            }
            make(m_type == kMText ? m_lines.join(QLatin1Char('\n')) : t);
            return true;
        }
        return MakingTool::text(t);
    }
    // After the placing, Enter is passed on as an empty text: it keeps the height, or ends the
    // lines of a multi-line text. For the other kinds an empty text reaches make(), which cancels.
    void done() override
    {
        if (m_stage >= 1)
            text(QString());
        else
            end(true);
    }
    void paint(QPainter& p) override
    {
        if (m_type == kArcText && m_stage == 0)
            Rubber(p, m_window, withCursor());
    }

private:
    QString caption() const
    {
        switch (m_type) {
        case kMText: return QStringLiteral("Texte multiligne");
        case kArcText: return QStringLiteral("Texte en Arc");
        default: return QStringLiteral("Text Windows");
        }
    }
    void make(const QString& t)
    {
        Drawing* d = drawing();
        // Also covers a multi-line text whose first line is empty, because joining no lines gives
        // an empty string.
        if (t.isEmpty() || !d) {
            end(true);
            return;
        }
        const QPointF at = m_points.front();
        const Handle style = d->currentTextStyle;
        if (m_type == kMText) {
            auto m = std::make_unique<MTextEntity>();
            m->text = t;
            m->x = at.x();
            m->y = at.y();
            m->height = m_height;
            m->style = style;
            addEntity(std::move(m));
        } else {
            // Text style, text, position (the arc's centre), height; an arc
            // text also keeps its radius and the angle of its middle.
            const int base = m_type == kArcText ? 3481 : 3431;
            auto e = std::make_unique<GenericEntity>(m_type);
            e->put(base, Value::ofHandle(style));
            e->put(base + 1, Value::ofText(t));
            // The two kinds hold the same sort of data at different numbers, and the position
            // doesn't follow the text at the same distance: 3481, 3482, then 3485 for the arc
            // text, 3431, 3432, then 3436 for the other.
            const int pos = m_type == kArcText ? 3485 : 3436;
            e->put(pos, Value::ofFloat(at.x()));
            e->put(pos + 1, Value::ofFloat(at.y()));
            if (m_type == kArcText) {
                // The second click isn't stored as such; it serves for the radius and the angle.
                // With centre (0,0) and a click at (0,5), the radius is 5 and the angle pi / 2.
                const QPointF on = m_points.back();
                e->put(3488, Value::ofFloat(Dist(at, on)));
                e->put(3489, Value::ofFloat(std::atan2(on.y() - at.y(), on.x() - at.x())));
                e->put(3490, Value::ofFloat(m_height));
            } else {
                e->put(3438, Value::ofFloat(m_height));
                e->put(3443, Value::ofFloat(0));
            }
            addEntity(std::move(e));
        }
        end(false);
    }
    int m_type;
    // 0 while points are placed, 1 for the height, 2 for the text.
    int m_stage = 0;
    double m_height = 1;
    QStringList m_lines;
};

// ------------------------------------------------------------------ multilines, splines, triangulations

// Figures of a chain of points: "U" takes back the last point, "F" closes
// the figure where it can be closed; Enter or a right click make it, Esc
// or "A" abandon it.
class ChainTool : public MakingTool {
public:
    ChainTool(EngineWindow& w, int number, QString caption, bool closable, int least)
        : MakingTool(w, number), m_caption(std::move(caption)), m_closable(closable), m_least(least) {}
    void start() override { prompt(m_caption + QStringLiteral(" : premier point")); }
    void point(const QPointF& p) override
    {
        m_points.push_back(p);
        // Called after the point is stored and before the prompt, so a derived class can keep data
        // in step with m_points and show it in more().
        pointTaken();
        ask();
    }
    bool text(const QString& t) override
    {
        const QString s = t.trimmed();
        // The comparison is exact, so a small "f" isn't taken. For a figure that can't be closed,
        // "F" goes on to the base class.
        if (s == QLatin1String("F") && m_closable) {
            // Set before done(), so that make() finds it when the figure is built.
            m_closed = true;
            done();
            return true;
        }
        if (s == QLatin1String("U")) {
            // With no point left, "U" just repeats the prompt; pointDropped() runs only when a
            // point has really gone.
            if (!m_points.isEmpty()) {
                m_points.pop_back();
                pointDropped();
            }
            ask();
            repaint();
            return true;
        }
        return MakingTool::text(t);
    }
    // The figure is made here and not in the input methods. A chain shorter than m_least is
    // dropped without a message.
    void finish(bool cancelled) override
    {
        if (!cancelled && m_points.size() >= m_least)
            make();
    }
    void paint(QPainter& p) override { Rubber(p, m_window, withCursor(), m_closed); }

protected:
    // Called with at least m_least points; it adds the entity and doesn't end the tool.
    virtual void make() = 0;
    virtual void pointTaken() {}
    virtual void pointDropped() {}
    virtual QString more() const { return QString(); }
    void ask()
    {
        // The two strings are filled in by one call, so a percent sign followed by a digit inside
        // the first isn't mistaken for the place of the second.
        prompt(m_caption + QStringLiteral(" : %1 point(s) ; point suivant%2, (U) annuler%3, Entrée pour terminer")
                               .arg(m_points.size())
                               .arg(more(), m_closable ? QStringLiteral(", (F)ermer") : QString()));
    }
    QString m_caption;
    bool m_closable;
    qsizetype m_least;
    bool m_closed = false;
};

// Closable, from two points on. The clicked points become the vertices unchanged, in their order.
class MlineTool : public ChainTool {
public:
    MlineTool(EngineWindow& w, int number) : ChainTool(w, number, QStringLiteral("Multiligne"), true, 2) {}

protected:
    void make() override
    {
        auto m = std::make_unique<MlineEntity>();
        // "F" after two points gives an open multiline, as a closed figure needs at least three.
        m->closed = m_closed && m_points.size() >= 3;
        for (const QPointF& q : m_points)
            m->vertices.add(m.get(), nullptr, q.x(), q.y());
        addEntity(std::move(m));
    }
};

// A spline is a polyline through the points, smoothed (Catmull-Rom, eight
// segments between two given points).
class SplineTool : public ChainTool {
public:
    SplineTool(EngineWindow& w, int number) : ChainTool(w, number, QStringLiteral("Spline"), true, 2) {}
    void paint(QPainter& p) override { Rubber(p, m_window, Smooth(withCursor(), m_closed), m_closed); }

protected:
    void make() override
    {
        auto pl = std::make_unique<PolylineEntity>();
        pl->closed = m_closed && m_points.size() >= 3;
        // Uses the entity's own closed flag and not m_closed, so a chain of two points closed with
        // "F" is handled as open throughout.
        for (const QPointF& q : Smooth(m_points, pl->closed))
            pl->addVertex(nullptr, q.x(), q.y());
        addEntity(std::move(pl));
    }

private:
    // Returns the points to draw in place of those given. Fewer than three come back unchanged,
    // since there is no bend to smooth.
    static QVector<QPointF> Smooth(const QVector<QPointF>& v, bool closed)
    {
        const qsizetype n = v.size();
        if (n < 3)
            return v;
        // Supplies the neighbours beyond either end. A closed figure wraps round: with n = 4,
        // index -1 becomes (-1 + 4) % 4 = 3. An open one repeats its end point. The added n is
        // needed because % gives negative results for negative indices.
        auto at = [&](qsizetype i) {
            if (closed)
                return v[(i % n + n) % n];
            return v[std::clamp<qsizetype>(i, 0, n - 1)];
        };
        QVector<QPointF> out;
        // A closed figure has one span more, from the last point back to the first.
        const qsizetype spans = closed ? n : n - 1;
        for (qsizetype i = 0; i < spans; ++i) {
            const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
            // The end of a span is left out because the next span starts with it. Four points give
            // 3 * 8 + 1 = 25 when open, with the last point added below, and 4 * 8 = 32 when
            // closed, where the entity's closing joins the ends.
            for (int k = 0; k < 8; ++k) {
                const double t = k / 8.0, t2 = t * t, t3 = t2 * t;
                // At t = 0 this is exactly p1 and at t = 1 exactly p2, so the curve passes through
                // the given points; p0 and p3 only shape its direction there.
                out.push_back(0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t2 +
                                     (3 * p1 - p0 - 3 * p2 + p3) * t3));
            }
        }
        if (!closed)
            out.push_back(v.back());
        return out;
    }
};

// A new triangulation of the points given; a typed number is the altitude
// of the next points.
class TriangulationTool : public ChainTool {
public:
    TriangulationTool(EngineWindow& w, int number) : ChainTool(w, number, QStringLiteral("Triangulation"), false, 1) {}
    bool text(const QString& t) override
    {
        double z = 0;
        // Numbers are caught before the chain's own commands, and apply from the next point on.
        if (ParseReal(t, z)) {
            m_z = z;
            ask();
            return true;
        }
        return ChainTool::text(t);
    }

protected:
    // m_zs holds one altitude for each entry of m_points, in the same order. These two hooks keep
    // the lists level, and make() relies on it when it reads both with one index.
    void pointTaken() override { m_zs.push_back(m_z); }
    void pointDropped() override { m_zs.pop_back(); }
    QString more() const override { return QStringLiteral(" ou altitude <%1>").arg(FormatLength(drawing(), m_z)); }
    void make() override
    {
        auto tin = std::make_unique<TinEntity>();
        for (qsizetype i = 0; i < m_points.size(); ++i)
            tin->addPoint(m_points[i].x(), m_points[i].y(), m_zs[i]);
        addEntity(std::move(tin));
    }

private:
    double m_z = 0;
    QVector<double> m_zs;
};

// ------------------------------------------------------------------ viewports and ECW images

// ECW image: the file's name, then the two corners where it is placed.
class EcwTool : public DimensionTool {
public:
    // Reuses the point-by-point asking of the dimensions for the two corners, although the entity
    // isn't a dimension.
    EcwTool(EngineWindow& w, int number)
        : DimensionTool(w, number, kEcw, QStringLiteral("ECW"),
                        {QStringLiteral("premier coin de l'image"), QStringLiteral("coin opposé")}, {3603, 3605}) {}
    void start() override { prompt(QStringLiteral("ECW : nom du fichier de l'image")); }
    bool text(const QString& t) override
    {
        // An empty m_file is what marks the first question, so an empty name can't be accepted and
        // ends the tool instead.
        if (m_file.isEmpty()) {
            if (t.trimmed().isEmpty()) {
                end(true);
                return true;
            }
            m_file = t.trimmed();
            ask();
            return true;
        }
        return DimensionTool::text(t);
    }
    void point(const QPointF& p) override
    {
        // Clicks before the name is known are ignored; otherwise the corners could be complete and
        // the entity made without a file.
        if (!m_file.isEmpty())
            DimensionTool::point(p);
    }

protected:
    void complete(GenericEntity& e) override { e.put(3601, Value::ofText(m_file)); }

private:
    QString m_file;
};

} // namespace

// Gives a new tool owned by the caller, or null when the number isn't one of those listed, so the
// result must be tested before use.
std::unique_ptr<Tool> MakeDrawTool(EngineWindow& w, int number)
{
    switch (number) {
    // A viewport needs nothing but two corners, so the plain point-taking class is enough. The
    // list types are written out because make_unique can't deduce them from bare braces.
    case 215:
        return std::make_unique<DimensionTool>(w, number, kViewport, QStringLiteral("ViewPort"),
                                               QStringList{QStringLiteral("premier coin"), QStringLiteral("coin opposé")},
                                               QVector<int>{3571, 3573});
    case 239: return std::make_unique<EcwTool>(w, number);
    case 240: return std::make_unique<MlineTool>(w, number);
    case 241: return std::make_unique<SplineTool>(w, number);
    case 242: return MakeRoadPlanTool(w, number);
    case 244: return std::make_unique<TriangulationTool>(w, number);
    case 212: return std::make_unique<MoreTextTool>(w, number, kMText);
    case 213: return std::make_unique<MoreTextTool>(w, number, kArcText);
    case 220: return std::make_unique<MoreTextTool>(w, number, kWinText);
    case 203: return std::make_unique<XlineTool>(w, number, false);
    case 204: return std::make_unique<XlineTool>(w, number, true);
    case 243: return std::make_unique<BezierTool>(w, number);
    case 245: return std::make_unique<FaceTool>(w, number);
    case 206: return std::make_unique<PolygonTool>(w, number);
    case 209: return std::make_unique<ArcTool>(w, number);
    case 210: return std::make_unique<EllipseTool>(w, number);
    case 214: return std::make_unique<InsertBlockTool>(w, number);
    case 217: return MakeAttributeDefinitionTool(w, number);
    case 218: return std::make_unique<HatchTool>(w, number);
    case 231: return std::make_unique<DimRotTool>(w, number);
    case 232:
        return std::make_unique<DimensionTool>(w, number, kDimAli, QStringLiteral("Dim Aligne"),
                                               QStringList{QStringLiteral("premier point"), QStringLiteral("second point"),
                                                           QStringLiteral("position de la ligne de cote")},
                                               QVector<int>{4051, 4053, 4055});
    case 233:
        return std::make_unique<DimensionTool>(w, number, kDimOrd, QStringLiteral("Dim Ord"),
                                               QStringList{QStringLiteral("point à coter"), QStringLiteral("fin de la ligne de rappel")},
                                               QVector<int>{4102, 4104});
    case 234: return std::make_unique<DimCircleTool>(w, number, true);
    case 235: return std::make_unique<DimCircleTool>(w, number, false);
    case 236: return std::make_unique<DimAngleTool>(w, number);
    case 237: return std::make_unique<LeaderTool>(w, number);
    case 238: return std::make_unique<CentreMarkTool>(w, number);
    // This one extends an existing triangulation with one edit per click, whereas 244 gathers its
    // points first and makes a new one at the end.
    case 332: return std::make_unique<TinPointTool>(w, number);
    default: return nullptr;
    }
}

} // namespace engine::ui
