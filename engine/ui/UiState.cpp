// UiState.cpp: the window layer's engine-wide state, its model hooks and its
// teardown.
#include "engine/ui/UiState.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/ui/CustomCommands.h"
#include "engine/ui/EditTool.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/Journal.h"
#include "engine/ui/PropertyWindow.h"

namespace engine::ui {

UiState& State()
{
    static UiState state;
    return state;
}

void InstallHooks()
{
    UiState& s = State();
    if (s.hooksInstalled)
        return;
    s.hooksInstalled = true;
    Engine& e = TheEngine();
    // A regeneration request only schedules a repaint: the drawing's
    // generation has moved, so the next paint renders it again (O(1) per call).
    e.onRegen = [](Drawing& d, Handle) {
        for (EngineWindow* w : State().windows)
            if (w->drawingShown == d.handle())
                w->requestRepaint();
    };
    e.onShutdown = [] { ShutdownUi(); };
}

EngineWindow* FindWindow(Handle handle)
{
    Object* o = Handles().find(handle);
    if (!o || o->kind() != ObjectKind::Window)
        return nullptr;
    for (EngineWindow* w : State().windows)
        if (w == o)
            return w;
    return nullptr;
}

PropertyWindow* FindPropertyWindow(Handle handle)
{
    Object* o = Handles().find(handle);
    if (!o || o->kind() != ObjectKind::PropertyWindow)
        return nullptr;
    return static_cast<PropertyWindow*>(o);
}

QVector<EngineWindow*> WindowsShowing(const Drawing& drawing)
{
    QVector<EngineWindow*> out;
    for (EngineWindow* w : State().windows)
        if (w->drawingShown == drawing.handle())
            out.push_back(w);
    return out;
}

void DeliverPendingAddCommands()
{
    // A handler may create windows: walk a copy, by handle.
    QVector<Handle> owed;
    for (EngineWindow* w : State().windows)
        if (w->addCommandOwed())
            owed.push_back(w->handle());
    for (Handle h : owed)
        if (EngineWindow* w = FindWindow(h))
            w->deliverAddCommand();
}

void RefreshPropertyWindows()
{
    for (PropertyWindow* p : State().propertyWindows)
        p->refresh();
}

void ShutdownUi()
{
    UiState& s = State();
    CommandHub::instance().clear();
    ForgetClipboard();
    Journal::ForgetAll();
    // Widgets go now, while Qt and their parents still exist; the objects
    // themselves are destroyed with the handle table right after.
    const QVector<EngineWindow*> windows = s.windows;
    for (EngineWindow* w : windows) {
        w->endTool(true);
        w->destroyWidgets();
    }
    for (PropertyWindow* p : s.propertyWindows)
        p->destroyWidgets();
    s.windows.clear();
    s.propertyWindows.clear();
    TheEngine().onRegen = nullptr;
    s.hooksInstalled = false;
}

} // namespace engine::ui
