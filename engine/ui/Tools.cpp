// Tools.cpp: the built-in interactive commands of an engine window.
#include "engine/ui/Tool.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/EditTool.h"
#include "engine/ui/EventRaise.h"
#include "engine/ui/Journal.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Units.h"
#include "engine/ui/UiState.h"
#include "engine/ui/ToolSupport.h"

#include <QPainter>
#include <QRegularExpression>
#include <cmath>

namespace engine::ui {

namespace {

// Points already given, then the cursor, as a rubber band in pixels.
void PaintChain(QPainter& p, const EngineWindow& w, const QVector<QPointF>& points, const QPointF* cursor,
                bool closed)
{
    // Without a given point there is nothing to anchor a band, so a known cursor alone draws
    // nothing.
    if (points.isEmpty())
        return;
    p.setPen(RubberPen());
    QPolygonF poly;
    for (const QPointF& q : points)
        poly << w.view().toScreen(q);
    // The cursor is null until the mouse has moved, and the band then stops at the last given
    // point.
    if (cursor)
        poly << w.view().toScreen(*cursor);
    // The count includes the cursor, so two given points plus the cursor already show a closed
    // triangle. With only two points the closing edge would retrace the first.
    if (closed && poly.size() > 2)
        poly << poly.front();
    p.drawPolyline(poly);
}

} // namespace

// ------------------------------------------------------------------ base

bool Tool::text(const QString& text)
{
    // Input is tried in a fixed order: empty text ends the command normally, "A" abandons it, and
    // a coordinate pair becomes a point. The result tells the caller whether the text was used.
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        done();
        return true;
    }
    // The comparison is case-sensitive, so "a" is not an abandon.
    if (t == QLatin1String("A")) {
        end(true);
        return true;
    }
    // Typed coordinates: "x,y" or "x y", "@dx,dy" relative to the last point.
    static const QRegularExpression re(QStringLiteral("^(@?)\\s*(-?[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?)\\s*[,; ]\\s*(-?[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?)$"));
    // The comma separates x from y and is not a decimal sign: "10,5" is x 10, y 5, while "1.5;2"
    // is x 1.5, y 2. A number must end in a digit before any exponent, so "5.,3" does not match.
    const QRegularExpressionMatch m = re.match(t);
    if (m.hasMatch()) {
        QPointF p(m.captured(2).toDouble(), m.captured(3).toDouble());
        // With a reference of (2,3), "@5,0" gives (7,3). When there is no reference yet, the "@"
        // is accepted and the numbers count as absolute.
        if (!m.captured(1).isEmpty() && reference())
            p += *reference();
        // Passing through the virtual point() lets each command handle typed coordinates without
        // code of its own.
        point(p);
        repaint();
        return true;
    }
    return false;
}

void Tool::done()
{
    end(false);
}

void Tool::end(bool cancelled)
{
    // Only the window's current tool can end itself; a call from a tool that has already been
    // replaced does nothing.
    if (m_window.tool() == this)
        m_window.endTool(cancelled);
}

void Tool::prompt(const QString& text)
{
    m_window.setPrompt(text);
}

// The drawing and block are asked from the window at each call and not cached, and either can be
// null.
Drawing* Tool::drawing() const
{
    return m_window.shownDrawing();
}

Block* Tool::block() const
{
    return m_window.shownBlock();
}

void Tool::repaint()
{
    m_window.requestRepaint();
}

Entity* Tool::addEntity(std::unique_ptr<Entity> entity)
{
    Drawing* d = drawing();
    Block* b = block();
    // On this path the entity is destroyed with the unique_ptr, so callers must not keep a raw
    // pointer to it without checking the result.
    if (!d || !b)
        return nullptr;
    // One journal step per entity made; it takes the current colour.
    Edit edit(*d, QStringLiteral("Dessin"));
    return edit.add(*b, std::move(entity), true);
}

// ------------------------------------------------------------------ measures

namespace {

// Measures a chain of segments and keeps a running total. Points (0,0), (3,4), (3,10) show 5 with
// a total of 5, then 6 with a total of 11.
class DistanceTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Distance : premier point")); }
    void point(const QPointF& p) override
    {
        m_points.push_back(p);
        if (m_points.size() < 2) {
            prompt(QStringLiteral("Distance : point suivant"));
            return;
        }
        // At least two points exist here, so the index size - 2 is valid and names the previous
        // point.
        const double segment = Dist(m_points[m_points.size() - 2], m_points.back());
        m_total += segment;
        prompt(QStringLiteral("Distance = %1   Cumul = %2   Point suivant :").arg(FormatLength(drawing(), segment), FormatLength(drawing(), m_total)));
    }
    // The flag keeps the band from running to the default (0,0) before the first mouse move.
    void moved(const QPointF& p) override { m_cursor = p; m_hasCursor = true; }
    void paint(QPainter& p) override { PaintChain(p, m_window, m_points, m_hasCursor ? &m_cursor : nullptr, false); }
    // Measuring adds nothing to the drawing, so ending and abandoning come to the same.
    void finish(bool) override {}

private:
    double m_total = 0;
    QPointF m_cursor;
    bool m_hasCursor = false;
};

// Closed figures: area and perimeter.
bool AreaOf(const Entity& e, double& area, double& perimeter)
{
    // False means the entity has no measurable contour, and the two outputs are then left as the
    // caller set them.
    switch (e.type()) {
    case kPolyline: {
        const auto& pl = static_cast<const PolylineEntity&>(e);
        if (!pl.closed)
            return false;
        area = pl.area();
        perimeter = pl.length();
        return true;
    }
    case kCircle: {
        const auto& c = static_cast<const CircleEntity&>(e);
        area = kPi * c.radius * c.radius;
        perimeter = 2 * kPi * c.radius;
        return true;
    }
    case kRect: {
        const auto& r = static_cast<const RectEntity&>(e);
        // Width and height can carry a sign, so their absolute values are used: -4 by 3 gives area
        // 12 and perimeter 14.
        area = std::fabs(r.width * r.height);
        perimeter = 2 * (std::fabs(r.width) + std::fabs(r.height));
        return true;
    }
    // These types are measured on their outline polygons, so a curve counts as the chords of its
    // outline.
    case kEllipse: case kHatch: case kFace: {
        Outline o;
        AppendOutline(e, o);
        area = 0;
        perimeter = 0;
        for (const QPolygonF& poly : o.paths) {
            // Shoelace sum, twice the signed area. The path (0,0), (2,0), (2,1), (0,1), (0,0)
            // gives s = 4, hence area 2, and perimeter 6. The loop adds no closing edge: that edge
            // counts only when the path repeats its first point.
            double s = 0;
            for (int i = 0; i + 1 < poly.size(); ++i) {
                s += poly[i].x() * poly[i + 1].y() - poly[i + 1].x() * poly[i].y();
                perimeter += Dist(poly[i], poly[i + 1]);
            }
            // The sign depends on the direction of the path, so it is dropped per path; otherwise
            // paths running in opposite directions would cancel out.
            area += std::fabs(s) / 2;
        }
        return true;
    }
    default:
        return false;
    }
}

class SurfaceTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Surfaces : sélectionnez un contour")); }
    void point(const QPointF& p) override
    {
        Entity* e = m_window.pick(p.x(), p.y(), false);
        double area = 0, perimeter = 0;
        // The null test must come first because AreaOf takes a reference. AreaOf also fills area
        // and perimeter inside this condition, for the prompt below.
        if (!e || !AreaOf(*e, area, perimeter)) {
            prompt(QStringLiteral("Ce n'est pas un contour, sélectionnez un contour"));
            return;
        }
        // The command stays active and keeps no total, so each picked contour is reported by
        // itself. The area uses the decimals set for lengths.
        prompt(QStringLiteral("Surface = %1   Périmètre = %2   Contour suivant :").arg(FormatLength(drawing(), area), FormatLength(drawing(), perimeter)));
    }
};

// ------------------------------------------------------------------ fence selection

class FenceTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Sélection par une ligne : premier point")); }
    void point(const QPointF& p) override
    {
        m_points.push_back(p);
        prompt(QStringLiteral("Point suivant, Entrée pour terminer"));
    }
    void moved(const QPointF& p) override { m_cursor = p; m_hasCursor = true; }
    void paint(QPainter& p) override { PaintChain(p, m_window, m_points, m_hasCursor ? &m_cursor : nullptr, false); }
    // Selection happens only here, on normal completion. "A" goes through end(true) in the base
    // class and leaves the selection as it was.
    void done() override
    {
        // The points and the window are taken out before end(false), so the rest of the method
        // uses no member of a tool that has ended.
        const QVector<QPointF> fence = m_points;
        EngineWindow& w = m_window;
        end(false);
        // One point makes no segment that could cross anything.
        if (fence.size() < 2)
            return;
        Block* b = w.shownBlock();
        if (!b)
            return;
        // The box around the whole fence is a cheap first test that spares building outlines for
        // entities far from it.
        Box box;
        for (const QPointF& q : fence)
            box.add(q);
        Entity* last = nullptr;
        for (Entity* e = b->first(); e; e = e->next) {
            // Entities already selected are skipped as well, so `last` can only be one that this
            // fence added.
            if (e->erased || !e->isShown() || e->onLockedLayer() || e->selected)
                continue;
            if (!e->bounds().intersects(box))
                continue;
            Outline o;
            AppendOutline(*e, o);
            for (int i = 0; i + 1 < fence.size(); ++i)
                if (OutlineCrossesSegment(o, fence[i], fence[i + 1])) {
                    // One crossing is enough; leaving the segment loop keeps the entity from being
                    // selected again by a later segment.
                    b->select(e, true);
                    last = e;
                    break;
                }
        }
        // Called even when nothing was crossed, with null as the last entity.
        w.selectionChangedByUser(last);
    }

private:
    QPointF m_cursor;
    bool m_hasCursor = false;
};

// ------------------------------------------------------------------ zooms

class ZoomWindowTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Zoom Fenetre : premier coin")); }
    void point(const QPointF& p) override
    {
        if (m_points.isEmpty()) {
            m_points.push_back(p);
            prompt(QStringLiteral("Zoom Fenetre : second coin"));
            return;
        }
        // The corner and the window are copied first because the zoom runs after the tool has
        // ended.
        const QPointF a = m_points.front();
        EngineWindow& w = m_window;
        end(false);
        w.zoomToBox(a.x(), a.y(), p.x(), p.y());
    }
    void moved(const QPointF& p) override { m_cursor = p; }
    void paint(QPainter& p) override
    {
        if (m_points.isEmpty())
            return;
        p.setPen(RubberPen());
        p.drawRect(QRectF(m_window.view().toScreen(m_points.front()), m_window.view().toScreen(m_cursor)));
    }

private:
    QPointF m_cursor;
};

class ZoomRealtimeTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Zoom temps réel : glissez vers le haut ou le bas")); }
    bool wantsDrag() const override { return true; }
    void pressed(const QPointF&) override
    {
        // A press arms the drag and saves the view once, before the first change, so the many
        // small zooms of one drag do not each save a view.
        m_active = true;
        m_startY = m_window.cursorPixel().y();
        m_window.rememberView();
    }
    void moved(const QPointF&) override
    {
        // Mouse moves outside a drag must not zoom.
        if (!m_active)
            return;
        const double y = m_window.cursorPixel().y();
        // Each pixel is a factor of 1.01 and pixel y grows downwards, so 10 pixels up zoom in by
        // about 1.105 and 10 pixels down give about 0.905.
        const double factor = std::pow(1.01, m_startY - y);
        // The start row follows the pointer, so each move applies only its own distance. Keeping
        // the row of the press would apply the earlier movement again every time.
        m_startY = y;
        // The zoom is about the middle of the window, not the pointer, which moves during the
        // drag.
        m_window.view().zoomAbout(QPointF(m_window.view().width() / 2.0, m_window.view().height() / 2.0), factor);
        m_window.viewChanged(kZoomOther);
    }
    void released(const QPointF&) override { m_active = false; }

private:
    bool m_active = false;
    double m_startY = 0;
};

// ------------------------------------------------------------------ drawing

class PolylineTool : public Tool {
public:
    // Commands 205 and 219 share this class; the flag only sets whether the figure starts out
    // closed.
    PolylineTool(EngineWindow& w, int number, bool closedFigure) : Tool(w, number), m_closed(closedFigure) {}
    void start() override { prompt(QStringLiteral("Polyligne : premier point ou (A)bandon")); }
    void point(const QPointF& p) override
    {
        m_points.push_back(p);
        prompt(QStringLiteral("Point suivant ou (F)ermer (U) annuler (A)bandon, Entrée pour terminer"));
    }
    bool text(const QString& t) override
    {
        const QString s = t.trimmed();
        if (s == QLatin1String("F")) {
            // The flag must be set before done(), because finish() reads it to choose the minimum
            // number of points and to close the figure.
            m_closed = true;
            done();
            return true;
        }
        if (s == QLatin1String("U") || s == QLatin1String("P")) {
            // With no points left, the undo is still taken as handled and changes nothing.
            if (!m_points.isEmpty())
                m_points.pop_back();
            repaint();
            return true;
        }
        // The base class handles the rest: empty text, "A" and typed coordinates.
        return Tool::text(t);
    }
    void moved(const QPointF& p) override { m_cursor = p; m_hasCursor = true; }
    void paint(QPainter& p) override { PaintChain(p, m_window, m_points, m_hasCursor ? &m_cursor : nullptr, m_closed); }
    // Enter, a right click or "F" make the figure; Esc, "A", 1003 or another
    // command abandon it.
    void finish(bool cancelled) override
    {
        if (cancelled)
            return;
        // A closed figure needs three points and an open one two. With fewer, the command makes no
        // entity, for example "F" after two points.
        if (m_points.size() < (m_closed ? 3 : 2))
            return;
        auto pl = std::make_unique<PolylineEntity>();
        pl->closed = m_closed;
        PolylineEntity* raw = pl.get();
        for (const QPointF& q : m_points)
            raw->addVertex(nullptr, q.x(), q.y());
        addEntity(std::move(pl));
    }

protected:
    bool m_closed;
    QPointF m_cursor;
    bool m_hasCursor = false;
};

class LineTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Ligne : premier point")); }
    void point(const QPointF& p) override
    {
        // From the second point on, each point makes a separate line with its own journal step.
        // Three points give two lines, and abandoning the command later does not remove them.
        if (!m_points.isEmpty()) {
            auto l = std::make_unique<LineEntity>();
            l->x1 = m_points.back().x();
            l->y1 = m_points.back().y();
            l->x2 = p.x();
            l->y2 = p.y();
            addEntity(std::move(l));
        }
        // Stored only now, since the code above needs back() to be the previous point.
        m_points.push_back(p);
        prompt(QStringLiteral("Ligne : point suivant, Entrée pour terminer"));
    }
    void moved(const QPointF& p) override { m_cursor = p; }
    void paint(QPainter& p) override
    {
        // Earlier segments are already entities in the drawing, so only the last point is joined
        // to the cursor.
        if (!m_points.isEmpty())
            PaintChain(p, m_window, {m_points.back()}, &m_cursor, false);
    }

private:
    QPointF m_cursor;
};

class PointTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Point : position du point")); }
    void point(const QPointF& p) override
    {
        // Each point is an entity at once, and the command goes on until it is ended from outside
        // this method.
        auto pt = std::make_unique<PointEntity>();
        pt->x = p.x();
        pt->y = p.y();
        addEntity(std::move(pt));
        m_points.push_back(p);
    }
};

class RectTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Rectangle : premier coin")); }
    void point(const QPointF& p) override
    {
        if (m_points.isEmpty()) {
            m_points.push_back(p);
            prompt(QStringLiteral("Rectangle : coin opposé"));
            return;
        }
        const QPointF a = m_points.front();
        // The result is a closed polyline, not a RectEntity. Corners (0,0) and (4,3) give the
        // vertices (0,0), (4,0), (4,3), (0,3), and the second corner may lie on either side of the
        // first.
        auto pl = std::make_unique<PolylineEntity>();
        pl->closed = true;
        pl->addVertex(nullptr, a.x(), a.y());
        pl->addVertex(nullptr, p.x(), a.y());
        pl->addVertex(nullptr, p.x(), p.y());
        pl->addVertex(nullptr, a.x(), p.y());
        addEntity(std::move(pl));
        end(false);
    }
    void moved(const QPointF& p) override { m_cursor = p; }
    void paint(QPainter& p) override
    {
        if (m_points.isEmpty())
            return;
        p.setPen(RubberPen());
        p.drawRect(QRectF(m_window.view().toScreen(m_points.front()), m_window.view().toScreen(m_cursor)));
    }

private:
    QPointF m_cursor;
};

class CircleTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Cercle : centre")); }
    void point(const QPointF& p) override
    {
        if (m_points.isEmpty()) {
            m_points.push_back(p);
            prompt(QStringLiteral("Cercle : point du cercle ou rayon"));
            return;
        }
        make(Dist(m_points.front(), p));
    }
    bool text(const QString& t) override
    {
        double r = 0;
        // A bare number is a radius only once the centre is known. This test comes before the base
        // class, which would not recognise a single number.
        if (!m_points.isEmpty() && ParseReal(t, r) && r > 0) {
            make(r);
            return true;
        }
        return Tool::text(t);
    }
    void moved(const QPointF& p) override { m_cursor = p; }
    void paint(QPainter& p) override
    {
        if (m_points.isEmpty())
            return;
        p.setPen(RubberPen());
        const QPointF c = m_window.view().toScreen(m_points.front());
        // Dividing by units per pixel turns the radius into pixels: 5 units at 0.1 units per pixel
        // are 50 pixels.
        const double r = Dist(m_points.front(), m_cursor) / m_window.view().unitsPerPixel();
        p.drawEllipse(c, r, r);
    }

private:
    void make(double radius)
    {
        // A second point on the centre gives radius 0; the command then makes nothing and keeps
        // waiting for a usable radius.
        if (radius <= 0)
            return;
        auto c = std::make_unique<CircleEntity>();
        c->cx = m_points.front().x();
        c->cy = m_points.front().y();
        c->radius = radius;
        addEntity(std::move(c));
        end(false);
    }
    QPointF m_cursor;
};

// m_stage tells which answer is expected: 0 the insertion point, 1 the height, 2 the text itself.
class TextTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Texte : point d'insertion")); }
    void point(const QPointF& p) override
    {
        // The place is fixed by the first point, so later points, clicked or typed, are ignored.
        if (m_stage != 0)
            return;
        m_at = p;
        m_stage = 1;
        // The proposed height is 20 pixels at the current zoom, so 0.5 units per pixel propose 10
        // units. The lower bound keeps it above zero.
        m_height = std::max(1e-9, 20 * m_window.view().unitsPerPixel());
        prompt(QStringLiteral("Hauteur <%1> :").arg(FormatLength(drawing(), m_height)));
    }
    bool text(const QString& t) override
    {
        if (m_stage == 1) {
            double h = 0;
            // A positive number replaces the proposed height and blank input keeps it. Other input
            // goes to the base class, where "A" still abandons, and the stage does not change.
            if (ParseReal(t, h) && h > 0)
                m_height = h;
            else if (!t.trimmed().isEmpty())
                return Tool::text(t);
            m_stage = 2;
            prompt(QStringLiteral("Texte :"));
            return true;
        }
        if (m_stage == 2) {
            // This stage never reaches the base class, so "A" or "1,2" becomes the content of the
            // text. The input is not trimmed: spaces alone count as text, and only an empty string
            // abandons.
            if (t.isEmpty()) {
                end(true);
                return true;
            }
            auto e = std::make_unique<TextEntity>();
            e->place.text = t;
            e->place.x = m_at.x();
            e->place.y = m_at.y();
            e->place.height = m_height;
            if (Drawing* d = drawing())
                e->place.style = d->currentTextStyle;
            addEntity(std::move(e));
            end(false);
            return true;
        }
        return Tool::text(t);
    }
    void done() override
    {
        // At the height stage, ending the input means accepting the proposed height. text()
        // handles the empty string itself there, so it does not call back into done(). At the
        // other stages the command ends without making a text.
        if (m_stage == 1)
            text(QString());
        else
            Tool::done();
    }

private:
    int m_stage = 0;
    QPointF m_at;
    double m_height = 1;
};

// Pick an entity: its layer becomes current (event 24).
class LayerPickTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Layer courant : sélectionnez un objet")); }
    void point(const QPointF& p) override
    {
        Entity* e = m_window.pick(p.x(), p.y(), false);
        Drawing* d = drawing();
        // The entity's layer must also be found in the shown drawing; otherwise the command asks
        // again.
        if (!e || !d || !d->layer(e->layer)) {
            prompt(QStringLiteral("Aucun objet, sélectionnez un objet"));
            return;
        }
        // Both handles are copied now because the event is raised after the edit and the tool have
        // ended.
        const Handle layer = e->layer, dh = d->handle();
        {
            // The inner scope ends the edit before the tool ends and the event goes out.
            Edit edit(*d, QStringLiteral("Layer courant"));
            edit.write(dh, 511, Value::ofHandle(layer));
        }
        end(false);
        // Raised last, so a handler finds the new layer already written.
        RaisePropChanged(dh, 511, layer);
    }
};

} // namespace

std::unique_ptr<Tool> MakeTool(EngineWindow& w, int number, int)
{
    // The number alone chooses the class; the third argument is ignored.
    switch (number) {
    case 124: return std::make_unique<DistanceTool>(w, number);
    case 125: return std::make_unique<SurfaceTool>(w, number);
    case 126: return std::make_unique<FenceTool>(w, number);
    case 127: return std::make_unique<LayerPickTool>(w, number);
    case 201: return std::make_unique<PointTool>(w, number);
    case 202: return std::make_unique<LineTool>(w, number);
    case 205: return std::make_unique<PolylineTool>(w, number, false);
    case 207: return std::make_unique<RectTool>(w, number);
    case 208: return std::make_unique<CircleTool>(w, number);
    case 211: return std::make_unique<TextTool>(w, number);
    case 219: return std::make_unique<PolylineTool>(w, number, true);
    case 420: return std::make_unique<ZoomRealtimeTool>(w, number);
    case 421: return std::make_unique<ZoomWindowTool>(w, number);
    // Numbers not listed here are passed on to the edit commands, and their result is returned
    // unchanged.
    default: return MakeEditTool(w, number);
    }
}

} // namespace engine::ui
