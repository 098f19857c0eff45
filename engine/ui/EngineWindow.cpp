// EngineWindow.cpp: an engine window: widgets, view, painting, selection,
// snapping and the command strip.
#include "engine/ui/EngineWindow.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/ui/BoundsCache.h"
#include "engine/ui/CanvasWidget.h"
#include "engine/ui/CustomCommands.h"
#include "engine/ui/EventRaise.h"
#include "engine/ui/Journal.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/Tool.h"
#include "engine/ui/Units.h"
#include "engine/ui/UiState.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <cmath>

namespace engine::ui {

namespace {

constexpr int kStripHeight = 22;
constexpr int kHistoryLimit = 64;
// Reach of object snapping in screen pixels. inputPoint multiplies it by the units per pixel, so
// it looks the same at any zoom: at 0.5 units per pixel it is 5 drawing units.
constexpr double kSnapPixels = 10.0;
constexpr double kChordSlackPixels = 1.5;
constexpr double kPickPixels = 3.0;

Box Limits(const Drawing* d)
{
    Box b;
    b.add(SettingFloat(d, kLimitsMinX, 0), SettingFloat(d, kLimitsMinY, 0));
    b.add(SettingFloat(d, kLimitsMaxX, 100), SettingFloat(d, kLimitsMaxY, 100));
    return b;
}

// The frame of an engine window: the canvas above, the command strip below.
class FrameWidget : public QWidget {
public:
    FrameWidget(QWidget* parent) : QWidget(parent) {}
    QWidget* canvas = nullptr;
    QWidget* strip = nullptr;
    // The canvas keeps at least one pixel of height and the strip gives way first: a frame 10
    // pixels high gets a strip of 9 and a canvas of 1. Both pointers are tested because the frame
    // exists before its children are assigned to it.
    void layoutChildren()
    {
        const int h = height();
        const int stripH = std::min(kStripHeight, std::max(0, h - 1));
        if (canvas)
            canvas->setGeometry(0, 0, width(), std::max(1, h - stripH));
        if (strip)
            strip->setGeometry(0, h - stripH, width(), stripH);
    }

protected:
    void resizeEvent(QResizeEvent*) override { layoutChildren(); }
};

} // namespace

EngineWindow::EngineWindow(QWidget* parent, int style, int left, int top, int width, int height)
    : m_style(style)
{
    auto* frame = new FrameWidget(parent);
    frame->setObjectName(QStringLiteral("velcadWindow"));
    m_container = frame;
    m_canvas = new CanvasWidget(this, frame);
    auto* strip = new QWidget(frame);
    strip->setObjectName(QStringLiteral("velcadCommandStrip"));
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(4, 0, 2, 0);
    layout->setSpacing(6);
    m_prompt = new QLabel(strip);
    m_prompt->setObjectName(QStringLiteral("velcadPrompt"));
    m_input = new QLineEdit(strip);
    m_input->setObjectName(QStringLiteral("velcadInput"));
    m_input->setFrame(false);
    layout->addWidget(m_prompt);
    layout->addWidget(m_input, 1);
    frame->canvas = m_canvas;
    frame->strip = strip;
    QObject::connect(m_input, &QLineEdit::returnPressed, m_input, [this] {
        // Copied out before the call, because submitText empties the field before it looks at its
        // argument.
        const QString t = m_input->text();
        submitText(t);
    });
    frame->setGeometry(left, top, std::max(1, width), std::max(1, height));
    // Qt holds back the resize event of a widget that is still hidden, so the children are laid
    // out by hand. The view takes its size from the canvas on the next line and would otherwise
    // get the wrong one.
    frame->layoutChildren();
    m_view.setSize(m_canvas->width(), m_canvas->height());
    m_view.fit(Box{0, 0, 100, 100}, 0.05);
    restorePrompt();
    frame->show();
}

// The hub and the window list let go of this object first, while its handle can still be read. A
// tool that is still active is destroyed here without a call to finish().
EngineWindow::~EngineWindow()
{
    CommandHub::instance().forgetWindow(handle());
    State().windows.removeAll(this);
    m_tool.reset();
    destroyWidgets();
}

// The canvas is a child of the frame and goes with it, so the container decides whether there is a
// canvas to hand out.
CanvasWidget* EngineWindow::canvas() const
{
    return m_container ? m_canvas : nullptr;
}

void EngineWindow::destroyWidgets()
{
    // Without a running application (static destruction at exit) the
    // widgets are left to the process's end.
    if (m_container && QCoreApplication::instance()) {
        // Deleting the frame also deletes its children, canvas included, so the canvas has to be
        // detached before that.
        m_canvas->detach();
        delete m_container.data();
    }
    m_container = nullptr;
    m_canvas = nullptr;
    m_prompt = nullptr;
    m_input = nullptr;
}

QWidget* EngineWindow::dialogParent() const
{
    return m_container ? m_container->window() : nullptr;
}

Block* EngineWindow::shownBlock() const
{
    Drawing* d = drawing();
    return d ? d->block(blockShown) : nullptr;
}

View* EngineWindow::shownView() const
{
    Drawing* d = drawing();
    return d ? d->view(viewShown) : nullptr;
}

void EngineWindow::attach(Drawing* d, View* v, Block* b)
{
    // The tool is cancelled before the base class switches drawings, so its finish() still runs
    // against the old one.
    endTool(true);
    // This is a handle into the old drawing; if kept, closeBlockEditor would look it up in the new
    // one.
    m_editorReturn = 0;
    // A new or loaded drawing starts without an undo history.
    if (d)
        Journal::Forget(d->handle());
    Window::attach(d, v, b);
    m_history.clear();
    m_viewSet = false;
    zoomExtents();
    m_history.clear();
}

void EngineWindow::requestRepaint()
{
    if (m_container && m_canvas)
        m_canvas->update();
}

void EngineWindow::invalidate()
{
    // The serial is part of the render key, so raising it makes the next paint draw the picture
    // afresh. requestRepaint alone lets paint reuse the cached picture while the key still
    // matches.
    ++m_serial;
    requestRepaint();
}

void EngineWindow::resizeView(int width, int height)
{
    if (width == m_view.width() && height == m_view.height())
        return;
    m_view.setSize(width, height);
    if (!m_viewSet && drawing())
        zoomExtents();
    syncViewObject();
    requestRepaint();
}

// Keeps the drawing's View object in step with the window's transform. writeProperty reads these
// three values back when the window is switched to another view, so a view comes up where it was
// left.
void EngineWindow::syncViewObject()
{
    if (View* v = shownView()) {
        v->centerX = m_view.centerX();
        v->centerY = m_view.centerY();
        v->unitsPerPixel = m_view.unitsPerPixel();
    }
}

// Has to be called before m_view changes, since it stores the current state for zoomPrevious. A
// view equal to the last one stored is not added again, and the 65th entry pushes out the oldest.
void EngineWindow::rememberView()
{
    if (!m_history.isEmpty() && m_history.back() == m_view)
        return;
    m_history.push_back(m_view);
    if (m_history.size() > kHistoryLimit)
        m_history.remove(0);
}

// Common last step of the zoom methods: m_view must already hold its new value. The event comes at
// the very end because its handler is program code and should find the View object up to date.
void EngineWindow::viewChanged(int reason)
{
    m_viewSet = true;
    syncViewObject();
    requestRepaint();
    const Box a = m_view.visibleArea();
    // The event carries 32-bit integers, so each of the four coordinates of the visible area
    // travels as a pair of them.
    int32_t w[8];
    SplitReal(a.minX, w[0], w[1]);
    SplitReal(a.minY, w[2], w[3]);
    SplitReal(a.maxX, w[4], w[5]);
    SplitReal(a.maxY, w[6], w[7]);
    Raise<LcEventZoomProc>(EventKind::Zoom, handle(), int32_t(viewShown), w[0], w[1], w[2], w[3],
                           w[4], w[5], w[6], w[7], int32_t(reason));
}

// Falls back in steps: the extents of the shown block, then the drawing limits if they are
// switched on, then a square from 0 to 100. It does not store the old view, so a caller that wants
// zoomPrevious to come back here must call rememberView first.
void EngineWindow::zoomExtents()
{
    const Block* b = shownBlock();
    const Box box = b ? b->extents() : Box();
    const Drawing* d = drawing();
    if (box.valid())
        m_view.fit(box, 0.05);
    else if (SettingInt(d, kLimitsOn, 0) && Limits(d).valid())
        m_view.fit(Limits(d), 0.05);
    else
        m_view.fit(Box{0, 0, 100, 100}, 0.05);
    viewChanged(kZoomExtents);
}

void EngineWindow::zoomStep(double factor)
{
    rememberView();
    m_view.zoomAbout(QPointF(m_view.width() * 0.5, m_view.height() * 0.5), factor);
    viewChanged(kZoomStep);
}

bool EngineWindow::zoomPrevious()
{
    if (m_history.isEmpty())
        return false;
    ViewTransform previous = m_history.takeLast();
    // The stored view may date from before a resize. It keeps its centre and scale but must take
    // the present canvas size, or the picture would not match the widget.
    previous.setSize(m_view.width(), m_view.height());
    m_view = previous;
    viewChanged(kZoomPrevious);
    return true;
}

void EngineWindow::zoomSelection()
{
    const Block* b = shownBlock();
    if (!b)
        return;
    Box box;
    for (const Entity* e = b->first(); e; e = e->next)
        if (e->selected && !e->erased)
            box.add(e->bounds());
    // With nothing selected the box stays invalid, and the method leaves before it touches the
    // history.
    if (!box.valid())
        return;
    rememberView();
    // A selection without width and height, such as a single point, gives no scale to fit. The
    // view then moves to it and keeps its zoom.
    if (box.maxX - box.minX <= 0 && box.maxY - box.minY <= 0)
        m_view.setCenter(box.minX, box.minY);
    else
        m_view.fit(box, 0.05);
    viewChanged(kZoomSelection);
}

// The corners may come in either order, since the box grows around both. Two equal corners only
// recentre the view, as in zoomSelection.
void EngineWindow::zoomToBox(double x0, double y0, double x1, double y1)
{
    Box box;
    box.add(x0, y0);
    box.add(x1, y1);
    rememberView();
    if (box.maxX - box.minX <= 0 && box.maxY - box.minY <= 0)
        m_view.setCenter(box.minX, box.minY);
    else
        m_view.fit(box, 0.0);
    viewChanged(kZoomWindow);
}

// --- command strip ---

void EngineWindow::setPrompt(const QString& text)
{
    if (m_prompt)
        m_prompt->setText(text);
}

QString EngineWindow::prompt() const
{
    return m_prompt ? m_prompt->text() : QString();
}

QLineEdit* EngineWindow::input() const
{
    return m_input;
}

void EngineWindow::setInputText(const QString& text)
{
    if (m_input)
        m_input->setText(text);
}

QString EngineWindow::inputText() const
{
    return m_input ? m_input->text() : QString();
}

void EngineWindow::restorePrompt()
{
    const Block* b = editingBlock() ? shownBlock() : nullptr;
    setPrompt(b ? QStringLiteral("Editeur de bloc %1 - Commande :").arg(b->name) : QStringLiteral("Commande :"));
}

void EngineWindow::openBlockEditor(Handle block)
{
    Drawing* d = drawing();
    if (!d || !d->block(block) || block == blockShown)
        return;
    // The tool ends and the selection is dropped while blockShown still names the old block;
    // afterwards shownBlock() would return the new one.
    endTool(true);
    if (Block* b = shownBlock())
        b->unselectAll();
    // Only the first opening records where to return. Going from model space into block A and from
    // there into block B still leads back to model space, with the view it had before A was
    // opened.
    if (!m_editorReturn) {
        m_editorReturn = blockShown;
        m_editorView = m_view;
    }
    blockShown = block;
    invalidate();
    zoomExtents();
    restorePrompt();
    RefreshPropertyWindows();
}

bool EngineWindow::closeBlockEditor()
{
    if (!m_editorReturn)
        return false;
    endTool(true);
    if (Block* b = shownBlock())
        b->unselectAll();
    Drawing* d = drawing();
    // The block to return to may have been removed during the edit. Model space takes its place,
    // or 0 if there is none.
    blockShown = d && d->block(m_editorReturn) ? m_editorReturn : (d && d->modelSpace() ? d->modelSpace()->handle() : 0);
    m_editorReturn = 0;
    m_editorView.setSize(m_view.width(), m_view.height());
    m_view = m_editorView;
    invalidate();
    viewChanged(kZoomOther);
    restorePrompt();
    RefreshPropertyWindows();
    return true;
}

// Text goes to the first taker: a custom command running in this window, then the active tool,
// then the command names. Blank text still reaches the first two, where it may carry a meaning,
// and is dropped only when neither is there.
void EngineWindow::submitText(const QString& text)
{
    // The handle is read up front because a tool may close this window while it handles the text.
    // Afterwards the window is looked up by handle before any member is used.
    const Handle self = handle();
    setInputText(QString());
    CommandHub& hub = CommandHub::instance();
    if (hub.runningIn(*this)) {
        hub.text(*this, text);
        return;
    }
    if (Tool* t = tool()) {
        if (t->text(text))
            return;
        // Text the tool does not take is tried as a command name, so another command can be
        // started without ending the current tool by hand.
        if (FindWindow(self) && !startByName(text))
            setPrompt(QStringLiteral("Option inconnue : ") + text);
        return;
    }
    if (text.trimmed().isEmpty())
        return;
    if (!startByName(text))
        setPrompt(QStringLiteral("Commande inconnue : ") + text.trimmed());
}

bool EngineWindow::customRunning() const
{
    return CommandHub::instance().runningIn(*this);
}

void EngineWindow::startTool(std::unique_ptr<Tool> tool)
{
    // A custom command and a tool do not run side by side. The hub is asked for any running
    // command, not just one in this window, and that command is finished before the new tool takes
    // over.
    CommandHub& hub = CommandHub::instance();
    if (hub.running())
        hub.finishNow();
    endTool(true);
    m_tool = std::move(tool);
    if (m_tool) {
        // The tool is stored in m_tool before start(), so it can already end itself from there.
        // endTool then moves it to the retired list, which keeps the object alive until start()
        // has returned.
        Tool* t = m_tool.get();
        t->start();
    }
    requestRepaint();
}

// Often reached from inside the tool's own methods, so the tool is not deleted here. It moves to
// m_retired, gets its finish() call, and is deleted once control is back in the event loop.
void EngineWindow::endTool(bool cancelled)
{
    if (!m_tool)
        return;
    const Handle self = handle();
    // m_tool is emptied before finish() runs, so a nested endTool call finds nothing to end and
    // returns at once.
    std::unique_ptr<Tool> t = std::move(m_tool);
    Tool* ended = t.get();
    m_retired.push_back(std::move(t));
    // Only the first tool in an empty list starts the timer; one retired before it fires is
    // cleared along with the first. The canvas is the timer's context, so the call is dropped if
    // the canvas goes first, and the window is found again by handle.
    if (m_retired.size() == 1 && m_canvas)
        QTimer::singleShot(0, m_canvas, [self] {
            if (EngineWindow* w = FindWindow(self))
                w->m_retired.clear();
        });
    ended->finish(cancelled);
    // finish() may have closed this window, in which case no member may be touched any more.
    if (FindWindow(self) != this)
        return;
    // finish() may also have started a follow-up tool, whose prompt must not be overwritten.
    if (!m_tool)
        restorePrompt();
    requestRepaint();
}

void EngineWindow::stopCommand()
{
    endTool(true);
    CommandHub::instance().stopIn(*this);
}

// --- selection ---

int EngineWindow::selectionCount() const
{
    const Block* b = shownBlock();
    int n = 0;
    if (b)
        for (const Entity* e = b->first(); e; e = e->next)
            if (e->selected)
                ++n;
    return n;
}

void EngineWindow::selectionChangedByUser(Entity* last)
{
    Drawing* d = drawing();
    Block* b = shownBlock();
    if (!d || !b)
        return;
    // Taken before the event, since the handler may close the window and a later handle() call
    // would then read a dead object.
    const Handle self = handle();
    RaiseSelection(d->handle(), b->handle(), selectionCount(), last ? last->handle() : 0, self);
    // The program may have emptied the selection inside its handler: what
    // is drawn is read again at the next paint.
    if (EngineWindow* w = FindWindow(self))
        w->requestRepaint();
    RefreshPropertyWindows();
}

void EngineWindow::clearSelectionByUser()
{
    Block* b = shownBlock();
    if (!b || selectionCount() == 0)
        return;
    b->unselectAll();
    selectionChangedByUser(nullptr);
}

// Half the side of the pick box in drawing units. A positive value from the view is used as it is,
// without scaling; otherwise three screen pixels are converted, giving 0.3 units at 0.1 units per
// pixel.
double EngineWindow::pickHalfSize() const
{
    if (const View* v = shownView()) {
        const double p = v->get(1374).toFloat();
        if (p > 0)
            return p;
    }
    return kPickPixels * m_view.unitsPerPixel();
}

Entity* EngineWindow::pick(double x, double y, bool selectableOnly) const
{
    const Block* b = shownBlock();
    if (!b)
        return nullptr;
    const double h = pickHalfSize();
    const Box rect{x - h, y - h, x + h, y + h};
    const QPointF p(x, y);
    Entity* inside = nullptr;
    const QVector<BoundsEntry>& boxes = BlockBounds(*b);
    // The list is walked from its end, so where two outlines lie under the cursor the later entry
    // wins. The cached boxes rule out distant entities before the costlier handle lookup and
    // outline test.
    for (int i = int(boxes.size()) - 1; i >= 0; --i) {
        const Box& bounds = boxes[i].box;
        if (!bounds.valid() || !bounds.intersects(rect))
            continue;
        Entity* e = Handles().findAs<Entity>(boxes[i].entity, ObjectKind::Entity);
        if (!e || e->erased || !e->isShown())
            continue;
        if (selectableOnly && e->onLockedLayer())
            continue;
        if (EntityMeetsRect(*e, rect, false))
            return e;
        // A click inside a filled area or a text box also takes it, below
        // any outline the pick box meets.
        if (!inside) {
            // Building an outline is costly, so it is done just for these kinds, and no longer
            // once one of them has been found. The loop still goes on, because an outline hit
            // further down takes precedence.
            const int t = e->type();
            if (t == kText || t == kAttribute || t == kMText || t == kHatch || t == kFace || t == kPolyline
                || t == kBlockRef || t == kArcText || t == kWinText) {
                Outline o;
                AppendOutline(*e, o);
                if (InsideAreas(o, p))
                    inside = e;
            }
        }
    }
    return inside;
}

void EngineWindow::selectRect(const QPointF& a, const QPointF& bpt, bool crossing, bool remove)
{
    Block* b = shownBlock();
    if (!b)
        return;
    Box rect;
    rect.add(a);
    rect.add(bpt);
    Entity* last = nullptr;
    for (Entity* e = b->first(); e; e = e->next) {
        if (e->erased || !e->isShown() || e->onLockedLayer())
            continue;
        const Box bounds = e->bounds();
        if (!bounds.valid())
            continue;
        // Crossing mode takes an entity that the rectangle merely touches. The other mode wants
        // its whole bounding box inside, edges included.
        bool hit;
        if (crossing)
            hit = EntityMeetsRect(*e, rect);
        else
            hit = rect.minX <= bounds.minX && bounds.maxX <= rect.maxX && rect.minY <= bounds.minY
                && bounds.maxY <= rect.maxY;
        // Entities already in the wanted state are skipped: selected ones when adding, unselected
        // ones when removing. So `last` stays null if nothing changes, and no event is raised.
        if (!hit || e->selected == !remove)
            continue;
        b->select(e, !remove);
        last = e;
    }
    if (last)
        selectionChangedByUser(last);
}

// --- snapping ---

double EngineWindow::gridSpacing() const
{
    // Finds the smallest step of the form 1, 2 or 5 times a power of ten that covers at least 20
    // pixels. At 0.15 units per pixel the minimum is 3: the search starts at 1, finds 2 too small
    // and settles on 5. The floor of 1e-12 keeps log10 away from zero.
    const double minUnits = 20.0 * m_view.unitsPerPixel();
    double s = std::pow(10.0, std::floor(std::log10(std::max(minUnits, 1e-12))));
    while (s < minUnits) {
        if (s * 2 >= minUnits) { s *= 2; break; }
        if (s * 5 >= minUnits) { s *= 5; break; }
        s *= 10;
    }
    return s;
}

// Turns a pixel into the point a command receives. Object snap comes first; grid and angle
// snapping apply only if it found nothing. `from` is the previous point and may be null, which
// switches off tangent, perpendicular and angle snapping.
QPointF EngineWindow::inputPoint(const QPointF& pixel, bool raiseSnap, const QPointF* from)
{
    const QPointF raw = m_view.toDrawing(pixel);
    const View* v = shownView();
    const Block* b = shownBlock();
    int mask = (v && v->objectSnap) ? v->snapMask : 0;
    // The one-shot modes are added even when the view has object snap switched off.
    mask |= m_oneShotSnap;
    m_lastSnapFound = false;
    QPointF result = raw;
    if (mask && b) {
        const double tol = kSnapPixels * m_view.unitsPerPixel();
        const Box near{raw.x() - tol, raw.y() - tol, raw.x() + tol, raw.y() + tol};
        double best = tol;
        QPointF bestPoint;
        QVector<QPointF> candidates;
        QVector<Outline> outlines;
        QVector<QPointF> onCurves;   // exact nearest and perpendicular points of curves
        // Takes `c` when it lies within `limit` of the cursor, which it narrows.
        auto take = [&](const QPointF& c, double& limit) {
            const double d = std::hypot(c.x() - raw.x(), c.y() - raw.y());
            if (d > limit)
                return;
            limit = d;
            bestPoint = c;
            m_lastSnapFound = true;
        };
        for (const Entity* e = b->first(); e; e = e->next) {
            if (e->erased || !e->isShown())
                continue;
            const Box bounds = e->bounds();
            if (!bounds.valid() || !bounds.intersects(near))
                continue;
            candidates.clear();
            SnapCandidates(*e, mask, candidates);
            if ((mask & kSnapTangent) && from)
                TangentCandidates(*e, *from, candidates);
            for (const QPointF& c : candidates)
                take(c, best);
            if (mask & kSnapNearest)
                RadialCandidates(*e, raw, false, onCurves);
            if ((mask & kSnapPerpendicular) && from)
                RadialCandidates(*e, *from, true, onCurves);
            // The cap bounds the intersection search, which compares outlines in pairs: 64 of them
            // already make 2080 pairs, each multiplied by their segments.
            if ((mask & (kSnapNearest | kSnapIntersection | kSnapPerpendicular)) && outlines.size() < 64) {
                Outline o;
                AppendOutline(*e, o);
                outlines.push_back(o);
            }
        }
        // Nearest and perpendicular points weigh less than exact points.
        if (!m_lastSnapFound && (mask & (kSnapNearest | kSnapPerpendicular))) {
            // Kept apart from `best`, which is still the full tolerance at this point. An
            // intersection found further down therefore replaces a nearest point even if it is
            // farther off: with a tolerance of 5, a crossing at distance 4 beats a nearest point
            // at 1.
            double bestNear = tol;
            for (const QPointF& c : onCurves)
                take(c, bestNear);
            // The outlines cut curves into chords a little inside them: a
            // chord point takes over an exact point of a curve only when
            // clearly nearer.
            if (m_lastSnapFound)
                bestNear -= kChordSlackPixels * m_view.unitsPerPixel();
            // With an exact point 6 pixels away, a chord point now has to lie within 4.5 pixels.
            // With one 1 pixel away the limit is negative and no chord point can pass.
            for (const Outline& o : outlines)
                for (const QPolygonF& path : o.paths)
                    for (int i = 0; i + 1 < path.size(); ++i) {
                        QPointF q;
                        if ((mask & kSnapPerpendicular) && from) {
                            const QPointF d = path[i + 1] - path[i];
                            const double len2 = d.x() * d.x() + d.y() * d.y();
                            if (len2 > 0) {
                                // Position of the perpendicular's foot along the segment, 0 at its
                                // start and 1 at its end; outside that range the foot misses the
                                // segment. For a segment from (0,0) to (10,0) and `from` at (3,4),
                                // t is 30/100 = 0.3 and the foot is (3,0).
                                const double t = ((from->x() - path[i].x()) * d.x() + (from->y() - path[i].y()) * d.y()) / len2;
                                if (t >= 0 && t <= 1) {
                                    q = path[i] + d * t;
                                    const double dist = std::hypot(q.x() - raw.x(), q.y() - raw.y());
                                    if (dist <= bestNear) {
                                        bestNear = dist;
                                        bestPoint = q;
                                        m_lastSnapFound = true;
                                    }
                                }
                            }
                        }
                        if (mask & kSnapNearest) {
                            q = NearestOnSegment(raw, path[i], path[i + 1]);
                            const double dist = std::hypot(q.x() - raw.x(), q.y() - raw.y());
                            // Strictly nearer, so a perpendicular foot at the same distance keeps
                            // its place.
                            if (dist < bestNear) {
                                bestNear = dist;
                                bestPoint = q;
                                m_lastSnapFound = true;
                            }
                        }
                    }
        }
        if (mask & kSnapIntersection) {
            // The inner loop starts at i, not i + 1, so that places where an entity crosses itself
            // count too.
            for (int i = 0; i < outlines.size(); ++i)
                for (int j = i; j < outlines.size(); ++j)
                    for (const QPolygonF& p1 : outlines[i].paths)
                        for (const QPolygonF& p2 : outlines[j].paths)
                            for (int s = 0; s + 1 < p1.size(); ++s)
                                for (int t = 0; t + 1 < p2.size(); ++t) {
                                    // Neighbouring segments of one path share an end point, which
                                    // would pass for an intersection at each vertex.
                                    if (i == j && &p1 == &p2 && std::abs(s - t) <= 1)
                                        continue;
                                    QPointF at;
                                    if (!SegmentIntersection(p1[s], p1[s + 1], p2[t], p2[t + 1], &at))
                                        continue;
                                    take(at, best);
                                }
        }
        if (m_lastSnapFound)
            result = bestPoint;
    }
    // Rounds to the nearest grid crossing: with a spacing of 5, 12.4 becomes 10. It does not count
    // as an object snap, so it raises no event and shows no marker.
    if (!m_lastSnapFound && v && v->snapGrid) {
        const double s = gridSpacing();
        result = QPointF(std::round(raw.x() / s) * s, std::round(raw.y() / s) * s);
    }
    if (!m_lastSnapFound && from && v && (v->ortho || v->polar)) {
        const QPointF d = result - *from;
        const double len = std::hypot(d.x(), d.y());
        if (len > 0) {
            // Ortho works in steps of 90 degrees, polar in steps of 15, and ortho wins if both are
            // on. Ortho projects the offset onto the axis, so (10,3) becomes (10,0). Polar keeps
            // the length, so the same offset turns from 16.7 to 15 degrees and stays 10.44 long.
            const double step = v->ortho ? kPi / 2 : kPi / 12;
            const double a = std::round(std::atan2(d.y(), d.x()) / step) * step;
            result = *from + QPointF(std::cos(a), std::sin(a)) * (v->ortho ? std::fabs(d.x() * std::cos(a) + d.y() * std::sin(a)) : len);
        }
    }
    if (m_lastSnapFound) {
        m_lastSnapPoint = result;
        if (raiseSnap) {
            int32_t xl, xh, yl, yh;
            SplitReal(result.x(), xl, xh);
            SplitReal(result.y(), yl, yh);
            Raise<LcEventMouseSnapProc>(EventKind::MouseSnap, handle(), xl, xh, yl, yh);
        }
    }
    return result;
}

// --- cursor and overlay ---

void EngineWindow::setCursor(const QPointF& pixel, const QPointF& drawingPoint)
{
    m_cursorPixel = pixel;
    m_cursorDrawing = drawingPoint;
}

void EngineWindow::clearOverlay()
{
    // While a painter is open on the overlay, the image must be neither replaced nor wiped beneath
    // it.
    if (m_overlayPainter)
        return;
    const QSize size(m_view.width(), m_view.height());
    if (m_overlay.size() != size)
        m_overlay = QImage(size, QImage::Format_ARGB32_Premultiplied);
    m_overlay.fill(Qt::transparent);
}

// --- painting ---

EngineWindow::RenderKey EngineWindow::currentKey() const
{
    // Gathers what the cached picture depends on; paint and renderImage redraw it when the key
    // differs. A new setting that alters the picture belongs in here, or its change must call
    // invalidate. Selection and highlight colour are left out because they are drawn over the
    // picture.
    RenderKey k;
    k.view = m_view;
    k.serial = m_serial;
    const Drawing* d = drawing();
    if (!d)
        return k;
    k.drawing = d->handle();
    k.block = blockShown;
    k.generation = d->generation;
    k.background = d->background;
    k.colorOf7 = d->colorOf7;
    k.pointMode = d->pointMode;
    k.pointSize = d->pointSize;
    if (const View* v = shownView())
        k.grid = v->grid;
    // Folds the layer properties into one number, so a change of visibility, colour, line width,
    // linetype or fill is noticed without keeping a copy of the table.
    uint h = 0;
    for (const TableObject* o : d->table(kLayers)) {
        const auto* l = static_cast<const Layer*>(o);
        h = h * 31 + l->handle();
        h = h * 31 + (l->visible ? 1 : 2);
        h = h * 31 + qHash(l->colorText);
        h = h * 31 + uint(l->lineWidth) + uint(l->linetype) * 7 + uint(l->fillColor);
    }
    k.layers = h;
    return k;
}

void EngineWindow::drawGrid(QPainter& p) const
{
    const double s = gridSpacing();
    Box a = m_view.visibleArea();
    // With limits, the grid covers only them.
    const Drawing* d = drawing();
    if (SettingInt(d, kLimitsOn, 0)) {
        const Box limits = Limits(d);
        if (!limits.intersects(a))
            return;
        a = Box{std::max(a.minX, limits.minX), std::max(a.minY, limits.minY), std::min(a.maxX, limits.maxX),
                std::min(a.maxY, limits.maxY)};
    }
    QPen pen(QColor(200, 200, 200), 0);
    p.setPen(pen);
    // Starting from a multiple of the spacing ties the lines to drawing coordinates, so they move
    // with the drawing when the view is panned.
    const double x0 = std::floor(a.minX / s) * s;
    const double y0 = std::floor(a.minY / s) * s;
    // The two extra lines make up for rounding down at both ends. From 12 to 27 with spacing 5, x0
    // is 10 and nx is 5, giving 10, 15, 20, 25 and 30; the loop skips 10 and 30 as out of range.
    const int nx = int((a.maxX - x0) / s) + 2;
    const int ny = int((a.maxY - y0) / s) + 2;
    if (nx > 2000 || ny > 2000)
        return;
    const QPointF low = m_view.toScreen(a.minX, a.minY), high = m_view.toScreen(a.maxX, a.maxY);
    for (int i = 0; i < nx; ++i) {
        const double x = x0 + i * s;
        if (x < a.minX || x > a.maxX)
            continue;
        const double px = m_view.toScreen(x, 0).x();
        p.drawLine(QPointF(px, high.y()), QPointF(px, low.y()));
    }
    for (int j = 0; j < ny; ++j) {
        const double y = y0 + j * s;
        if (y < a.minY || y > a.maxY)
            continue;
        const double py = m_view.toScreen(0, y).y();
        p.drawLine(QPointF(low.x(), py), QPointF(high.x(), py));
    }
}

void EngineWindow::renderPicture(const RenderKey& key)
{
    const QSize size(m_view.width(), m_view.height());
    if (m_picture.size() != size)
        m_picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
    const Drawing* d = drawing();
    m_picture.fill(d ? ColorFromPacked(d->background) : QColor(Qt::white));
    // drawBlock fills this list again with the handles it draws, and the highlight pass goes
    // through it later. It must therefore belong to the same rendering as the picture.
    m_drawn.clear();
    if (d) {
        QPainter p(&m_picture);
        if (key.grid)
            drawGrid(p);
        if (const Block* b = shownBlock()) {
            Renderer r(p, *d, m_view);
            r.drawBlock(*b, &m_drawn);
        }
    }
    m_key = key;
    m_hasPicture = true;
    ++m_renderCount;
}

QImage EngineWindow::renderImage(bool withHighlight)
{
    const RenderKey key = currentKey();
    if (!m_hasPicture || !(key == m_key) || m_picture.size() != QSize(m_view.width(), m_view.height()))
        renderPicture(key);
    // The highlight goes onto a copy, as the cached picture has to stay free of selection marks.
    QImage image = m_picture.copy();
    if (withHighlight) {
        QPainter p(&image);
        if (const Drawing* d = drawing()) {
            Renderer r(p, *d, m_view);
            const QColor c = ColorFromPacked(d->highlight);
            for (Handle h : m_drawn) {
                const auto* e = Handles().findAs<Entity>(h, ObjectKind::Entity);
                if (e && e->selected && !e->erased)
                    r.drawForced(*e, c, 2, Qt::DashLine);
            }
        }
    }
    return image;
}

void EngineWindow::drawCursor(QPainter& p) const
{
    // A negative coordinate means there is no cursor to show.
    if (m_cursorPixel.x() < 0 || m_cursorPixel.y() < 0)
        return;
    const Drawing* d = drawing();
    const QColor bg = d ? ColorFromPacked(d->background) : QColor(Qt::white);
    const QColor c = bg.lightness() > 128 ? QColor(60, 60, 60) : QColor(220, 220, 220);
    QPen pen(c, 0);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The half pixel puts the thin lines on pixel centres. The arms start 4 pixels out, which
    // leaves room for the pick box reaching 3.
    const QPointF at(std::floor(m_cursorPixel.x()) + 0.5, std::floor(m_cursorPixel.y()) + 0.5);
    const double arm = 20;
    p.drawLine(at - QPointF(arm, 0), at - QPointF(4, 0));
    p.drawLine(at + QPointF(4, 0), at + QPointF(arm, 0));
    p.drawLine(at - QPointF(0, arm), at - QPointF(0, 4));
    p.drawLine(at + QPointF(0, 4), at + QPointF(0, arm));
    p.drawRect(QRectF(at - QPointF(kPickPixels, kPickPixels), at + QPointF(kPickPixels, kPickPixels)));
    if (m_lastSnapFound && m_tool) {
        const QPointF s = m_view.toScreen(m_lastSnapPoint);
        QPen snapPen(QColor(255, 160, 0), 2);
        p.setPen(snapPen);
        p.drawRect(QRectF(s - QPointF(5, 5), s + QPointF(5, 5)));
    }
}

void EngineWindow::paint(QPainter& p)
{
    const RenderKey key = currentKey();
    if (!m_hasPicture || !(key == m_key) || m_picture.size() != QSize(m_view.width(), m_view.height()))
        renderPicture(key);
    // While panning, the cached picture is just shifted and the uncovered border filled with
    // background. Highlights, paint event, tool and cursor are left out until panning ends.
    if (panning) {
        const Drawing* d = drawing();
        p.fillRect(QRect(0, 0, m_view.width(), m_view.height()),
                   d ? ColorFromPacked(d->background) : QColor(Qt::white));
        p.drawImage(panOffset, m_picture);
        return;
    }
    p.drawImage(0, 0, m_picture);
    const Handle self = handle();
    if (const Drawing* d = drawing()) {
        Renderer r(p, *d, m_view);
        const QColor c = ColorFromPacked(d->highlight);
        for (Handle h : m_drawn) {
            const auto* e = Handles().findAs<Entity>(h, ObjectKind::Entity);
            if (e && e->selected && !e->erased)
                r.drawForced(*e, c, 2, Qt::DashLine);
        }
    }
    // The handler draws with this same painter, so its state is saved and put back for the drawing
    // that follows.
    p.save();
    Raise<LcEventPaintProc>(EventKind::Paint, self, viewShown, int32_t(0), LcDeviceContext(&p),
                            int32_t(0), int32_t(0), int32_t(m_view.width()), int32_t(m_view.height()));
    p.restore();
    // The handler may have closed the window; m_tool and the overlay are read only after this
    // check.
    if (!FindWindow(self))
        return;
    if (m_tool) {
        p.save();
        m_tool->paint(p);
        p.restore();
    }
    if (!m_overlay.isNull() && customRunning())
        p.drawImage(0, 0, m_overlay);
    drawCursor(p);
}

// --- add-command event ---

void EngineWindow::deliverAddCommand()
{
    if (m_addCommandDelivered || !EventsEnabled() || !TheEngine().events.get(EventKind::AddCommand))
        return;
    // Set before the event is raised, so a call from within the handler cannot deliver it twice.
    // The flag stays clear while events are off or no handler is registered, and a later call can
    // still deliver.
    m_addCommandDelivered = true;
    Raise<LcEventAddCommandProc>(EventKind::AddCommand, handle());
}

// --- properties ---

bool EngineWindow::readProperty(int number, Value& out) const
{
    switch (number) {
    case 308: {
        const CommandHub& hub = CommandHub::instance();
        out = Value::ofHandle(hub.runningIn(*this) ? hub.running()->handle() : 0);
        return true;
    }
    case 324: out = Value::ofFloat(m_view.unitsPerPixel()); return true;
    case 325: out = Value::ofFloat(4.0 * m_view.unitsPerPixel()); return true;
    default: return Window::readProperty(number, out);
    }
}

bool EngineWindow::writeProperty(int number, const Value& value)
{
    switch (number) {
    // Writes to these two are accepted and ignored, since their values are computed on reading.
    case 308:
    case 325: return true;
    case 324: {
        const double upp = value.toFloat();
        // Zero, negative, infinite and NaN scales leave the view as it is, yet the write still
        // reports success.
        if (upp > 0 && std::isfinite(upp)) {
            rememberView();
            m_view.setUnitsPerPixel(upp);
            viewChanged(kZoomOther);
        }
        return true;
    }
    case 302: {
        // The base class decides whether the switch happens, so the handles before and after are
        // compared. Only a real change loads the centre and scale kept in the new view, and only
        // if its scale is positive.
        const Handle before = viewShown;
        Window::writeProperty(number, value);
        if (viewShown != before)
            if (const View* v = shownView(); v && v->unitsPerPixel > 0) {
                m_view.setCenter(v->centerX, v->centerY);
                m_view.setUnitsPerPixel(v->unitsPerPixel);
                viewChanged(kZoomOther);
            }
        return true;
    }
    default: return Window::writeProperty(number, value);
    }
}

} // namespace engine::ui
