// WindowApi.cpp: the entry points of windows, property windows, the program's
// commands and the view searches.
#include "engine/api/ApiCommon.h"
#include "engine/ui/BoundsCache.h"
#include "engine/ui/CanvasWidget.h"
#include "engine/ui/CustomCommands.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/Outline.h"
#include "engine/ui/PropertyWindow.h"
#include "engine/ui/UiState.h"

#include <QPainter>
#include <cmath>

using namespace engine;
using namespace engine::api;
using namespace engine::ui;

namespace {

// Implements the exported C functions through which a program creates windows and property
// windows, drives its own commands and searches a view by rectangle. A call resolves its handle to
// an object, answers 0 when none is found, and otherwise passes the work on, with Guard's fallback
// set to 0. New windows are adopted by the handle table and also listed in the UI state. Command
// calls reach their window through the command object, and a rectangle search leaves its result in
// the engine for lcViewGetEntity to read by index.
CommandObject* CommandOf(LcHandle h)
{
    return CommandHub::instance().command(h);
}

// Property 5104 of the command is tried first as a window handle; if it finds no window, the one
// the command was registered with is used. A null command gives null, so callers can pass
// CommandOf's result unchecked.
EngineWindow* WindowOfCommand(const CommandObject* c)
{
    if (!c)
        return nullptr;
    if (EngineWindow* w = FindWindow(c->get(5104).toHandle()))
        return w;
    return FindWindow(c->registeredWith);
}

} // namespace

extern "C" {

LCAPI LcHandle lcCreateWindow(LcSysWindow parent, int32_t style, int32_t left, int32_t top,
                              int32_t width, int32_t height)
{
    return Guard<LcHandle>(0, [&] {
        InstallHooks();
        // Style 0 stands for 263. The handle table takes over the unique_ptr, so w and the list
        // entry below are plain pointers that must not be deleted. The parent is cast without a
        // check and has to be a real QWidget pointer or null.
        auto* w = Handles().adopt(std::make_unique<EngineWindow>(static_cast<QWidget*>(parent),
                                                                 style ? style : 263, left, top,
                                                                 width, height));
        State().windows.push_back(w);
        // Created while events are on and already visible: the add-command
        // event goes out now; otherwise when it is shown or events come on.
        if (w->container() && w->container()->isVisible())
            w->deliverAddCommand();
        return w->handle();
    });
}

LCAPI LcBool lcWndResize(LcHandle hWnd, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Guard<LcBool>(0, [&] {
        EngineWindow* w = FindWindow(hWnd);
        if (!w || !w->container())
            return 0;
        // Width and height are raised to at least 1 pixel, so 0 or -5 becomes 1; left and top pass
        // through as given.
        w->container()->setGeometry(left, top, std::max(1, width), std::max(1, height));
        return 1;
    });
}

LCAPI LcBool lcWndRedraw(LcHandle hWnd)
{
    return Guard<LcBool>(0, [&] {
        EngineWindow* w = FindWindow(hWnd);
        if (!w)
            return 0;
        w->requestRepaint();
        return 1;
    });
}

LCAPI LcBool lcWndSetFocus(LcHandle hWnd)
{
    return Guard<LcBool>(0, [&] {
        EngineWindow* w = FindWindow(hWnd);
        if (!w)
            return 0;
        // The focused drawing is set even when the window has no canvas, so the call succeeds for
        // each window found; keyboard focus moves only if there is a canvas to take it.
        TheEngine().focusDrawing = w->drawingShown;
        if (CanvasWidget* c = w->canvas())
            c->setFocus(Qt::OtherFocusReason);
        return 1;
    });
}

LCAPI LcBool lcWndExeCommand(LcHandle hWnd, int32_t command, int32_t param)
{
    return Guard<LcBool>(0, [&] {
        EngineWindow* w = FindWindow(hWnd);
        // 1 means that execute accepted the number, not that something changed: a known command
        // with no drawing or view to work on also counts as accepted.
        return w && w->execute(command, param) ? 1 : 0;
    });
}

LCAPI LcBool lcWndStopCommand(LcHandle hWnd)
{
    return Guard<LcBool>(0, [&] {
        EngineWindow* w = FindWindow(hWnd);
        if (!w)
            return 0;
        w->stopCommand();
        return 1;
    });
}

LCAPI LcBool lcWndCoordFromDrw(LcHandle hWnd, double x, double y, int32_t* xPixel, int32_t* yPixel)
{
    return Guard<LcBool>(0, [&] {
        EngineWindow* w = FindWindow(hWnd);
        QPointF p;
        if (w)
            p = w->view().toScreen(x, y);
        // floor, unlike a plain cast, keeps pixels even across zero: -0.5 gives -1, not 0. The
        // clamp keeps far-off points within int32_t, which ends near 2.147e9; converting a larger
        // double would be undefined.
        const double px = std::clamp(std::floor(p.x()), -1e9, 1e9);
        const double py = std::clamp(std::floor(p.y()), -1e9, 1e9);
        // An unknown window still writes 0 to both outputs, and either pointer may be null.
        if (xPixel) *xPixel = w ? int32_t(px) : 0;
        if (yPixel) *yPixel = w ? int32_t(py) : 0;
        return w ? 1 : 0;
    });
}

// The engine window carries its own command strip: there is no separate
// command window to attach.
LCAPI LcBool lcWndSetCmdwin(LcHandle, LcHandle) { return 1; }

LCAPI LcBool lcWndSetPropwin(LcHandle hWnd, LcHandle hPropwin)
{
    return Guard<LcBool>(0, [&] {
        PropertyWindow* p = FindPropertyWindow(hPropwin);
        if (!p || !FindWindow(hWnd))
            return 0;
        // The property window keeps the window's handle, set only once both handles have been
        // found, and is refreshed at once to match.
        p->window = hWnd;
        p->refresh();
        return 1;
    });
}

LCAPI LcHandle lcCreatePropwin(LcSysWindow parent, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Guard<LcHandle>(0, [&] {
        InstallHooks();
        auto* p = Handles().adopt(std::make_unique<PropertyWindow>(static_cast<QWidget*>(parent), left,
                                                                   top, width, height));
        State().propertyWindows.push_back(p);
        // Refreshed once before the handle goes back, so the program need not call lcPropwinUpdate
        // after creating it.
        p->refresh();
        return p->handle();
    });
}

LCAPI LcBool lcPropwinResize(LcHandle hPropwin, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Guard<LcBool>(0, [&] {
        PropertyWindow* p = FindPropertyWindow(hPropwin);
        if (!p)
            return 0;
        p->resize(left, top, width, height);
        return 1;
    });
}

// The second argument has no effect: refresh runs whatever its value.
LCAPI LcBool lcPropwinUpdate(LcHandle hPropwin, int32_t)
{
    return Guard<LcBool>(0, [&] {
        PropertyWindow* p = FindPropertyWindow(hPropwin);
        if (!p)
            return 0;
        p->refresh();
        return 1;
    });
}

// These two answer 0 without looking at the handle, unlike lcWndSetCmdwin, which answers 1.
LCAPI LcBool lcCmdwinResize(LcHandle, int32_t, int32_t, int32_t, int32_t) { return 0; }
LCAPI LcBool lcCmdSetFocus(LcHandle) { return 0; }

LCAPI LcHandle lcCreateCommand(LcHandle hWnd, int32_t id, LcText name, int32_t flag)
{
    return Guard<LcHandle>(0, [&] {
        // The window handle goes to the hub unresolved; this function does not check that the
        // window exists.
        return CommandHub::instance().create(hWnd, id, FromText(name), flag);
    });
}

LCAPI LcBool lcCmdExit(void)
{
    return Guard<LcBool>(0, [] {
        CommandHub& hub = CommandHub::instance();
        // With no command running the call answers 0 and leaves the hub untouched.
        if (!hub.running())
            return 0;
        hub.requestExit();
        return 1;
    });
}

LCAPI LcBool lcCmdPrompt(LcHandle hCmd, LcText text)
{
    return Guard<LcBool>(0, [&] {
        CommandObject* c = CommandOf(hCmd);
        EngineWindow* w = WindowOfCommand(c);
        if (!w)
            return 0;
        w->setPrompt(FromText(text));
        return 1;
    });
}

LCAPI LcBool lcCmdRedraw(LcHandle hCmd)
{
    return Guard<LcBool>(0, [&] {
        EngineWindow* w = WindowOfCommand(CommandOf(hCmd));
        if (!w)
            return 0;
        w->requestRepaint();
        return 1;
    });
}

LCAPI LcBool lcCmdRegen(LcHandle hCmd, LcHandle hEnt)
{
    return Guard<LcBool>(0, [&] {
        EngineWindow* w = WindowOfCommand(CommandOf(hCmd));
        if (!w)
            return 0;
        // The entity is optional: if the handle finds none, or the entity has no drawing, only the
        // regeneration request is skipped; the window is still repainted and the call answers 1.
        if (Entity* e = EntityOf(hEnt))
            if (Drawing* d = e->drawing())
                RequestRegen(*d, hEnt);
        w->requestRepaint();
        return 1;
    });
}

LCAPI LcBool lcCmdClearPoints(LcHandle hCmd)
{
    return Guard<LcBool>(0, [&] {
        CommandObject* c = CommandOf(hCmd);
        if (!c)
            return 0;
        c->points.clear();
        return 1;
    });
}

LCAPI LcBool lcCmdAddPoint(LcHandle hCmd, int32_t index, double x, double y)
{
    return Guard<LcBool>(0, [&] {
        CommandObject* c = CommandOf(hCmd);
        if (!c)
            return 0;
        // An index inside the list replaces that point, one from the list's size up to 99999
        // extends the list, and any other, such as -1 or 100000 on a short list, appends. With 2
        // points, index 5 resizes to 5, leaving (0, 0) at positions 2 to 4, and the new point
        // lands at position 5.
        if (index >= 0 && index < c->points.size())
            c->points[index] = QPointF(x, y);
        else if (index >= 0 && index < 100000)
            {
                c->points.resize(index);
                c->points.push_back(QPointF(x, y));
            }
        else
            c->points.push_back(QPointF(x, y));
        return 1;
    });
}

LCAPI LcBool lcCmdGetPoint(LcHandle hCmd, int32_t index, double* x, double* y)
{
    return Guard<LcBool>(0, [&] {
        CommandObject* c = CommandOf(hCmd);
        // The command is tested first so that a missing one is not dereferenced. Both outputs
        // become 0 on failure, so only the return value tells a failure from a real point at (0,
        // 0).
        const bool ok = c && index >= 0 && index < c->points.size();
        if (x) *x = ok ? c->points[index].x() : 0;
        if (y) *y = ok ? c->points[index].y() : 0;
        return ok ? 1 : 0;
    });
}

LCAPI LcBool lcCmdDrawPickbox(LcHandle hCmd, int32_t xPixel, int32_t yPixel)
{
    return Guard<LcBool>(0, [&] {
        EngineWindow* w = WindowOfCommand(CommandOf(hCmd));
        if (!w)
            return 0;
        // Dividing by units per pixel turns the half size into pixels: 3 units at 0.5 units per
        // pixel give h = 6, a box 12 pixels wide. The lower bound of 2 keeps the box at least 4
        // pixels wide when zoomed far out.
        const double h = std::max(2.0, w->pickHalfSize() / w->view().unitsPerPixel());
        const QRectF box(QPointF(xPixel - h, yPixel - h), QPointF(xPixel + h, yPixel + h));
        auto draw = [&](QPainter& p) {
            // The painter may be one that others are still using, so its pen and brush are put
            // back afterwards.
            p.save();
            // Width 0 is Qt's cosmetic pen: one pixel wide whatever the painter's transform.
            p.setPen(QPen(QColor(0, 0, 0), 0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
            p.restore();
        };
        // Qt allows one active painter per paint device, so a painter already open on the overlay
        // is used instead of starting a second.
        if (QPainter* active = w->overlayPainter()) {
            draw(*active);
        } else {
            // A null overlay cannot be painted on, so clearOverlay runs before a painter is opened
            // on it.
            if (w->overlay().isNull())
                w->clearOverlay();
            QPainter p(&w->overlay());
            draw(p);
        }
        w->requestRepaint();
        return 1;
    });
}

// Entities of the view's block whose geometry meets the rectangle, topmost
// first (mode 0: entirely inside). The list stays until the next search;
// lcViewGetEntity(-1) releases it.
LCAPI int32_t lcViewGetEntsByRect(LcHandle hView, double x0, double y0, double x1, double y1,
                                  int32_t mode, int32_t limit)
{
    return Guard<int32_t>(0, [&] {
        // A reference to the engine's list, not a copy, so the result outlives this call. It is
        // cleared before the view is looked up: a search that fails leaves an empty list rather
        // than the previous result.
        QVector<Handle>& found = TheEngine().rectSearch;
        found.clear();
        View* v = ViewOf(hView);
        const Block* b = v && v->drawing() ? v->drawing()->block(v->block) : nullptr;
        if (!b)
            return 0;
        Box rect;
        rect.add(x0, y0);
        rect.add(x1, y1);
        const QVector<BoundsEntry>& boxes = BlockBounds(*b);
        // Going backwards matters with a limit too: the search stops early, so the matches kept
        // are those from the end of the list.
        for (int i = int(boxes.size()) - 1; i >= 0; --i) {
            const Box& bounds = boxes[i].box;
            // The cheap box test comes first, so entities are looked up by handle only when their
            // bounds touch the rectangle.
            if (!bounds.valid() || !bounds.intersects(rect))
                continue;
            const Entity* e = Handles().findAs<Entity>(boxes[i].entity, ObjectKind::Entity);
            if (!e || e->erased || !e->isShown())
                continue;
            // Mode 0 needs only the boxes, edges included: bounds 2 to 8 fit a rectangle of 0 to
            // 10 and also one of 2 to 8. Other modes ask the geometry, since overlapping boxes
            // prove nothing: a diagonal line's box has corners the line does not reach.
            const bool hit = mode == 0
                ? (rect.minX <= bounds.minX && bounds.maxX <= rect.maxX && rect.minY <= bounds.minY
                   && bounds.maxY <= rect.maxY)
                : EntityMeetsRect(*e, rect);
            if (!hit)
                continue;
            found.push_back(e->handle());
            // A limit of 0 or less means no limit. The test follows the push, so limit 1 gives one
            // entity.
            if (limit > 0 && found.size() >= limit)
                break;
        }
        return int32_t(found.size());
    });
}

LCAPI LcHandle lcViewGetEntity(int32_t index)
{
    return Guard<LcHandle>(0, [&] {
        QVector<Handle>& found = TheEngine().rectSearch;
        if (index < 0) {
            found.clear();
            // clear keeps the allocated memory; squeeze gives it back after a large search.
            found.squeeze();
            return LcHandle(0);
        }
        // An index past the end gives 0, so a caller can count up from 0 until it gets 0.
        return index < found.size() ? found[index] : LcHandle(0);
    });
}

} // extern "C"
