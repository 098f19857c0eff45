// Engine.cpp: process-wide state, engine-wide settings and progress events.
#include "engine/model/Engine.h"

#include "engine/lcapi.h"
#include "engine/model/Drawing.h"
#include "engine/model/TextMetrics.h"

namespace engine {

// Built on the first call and the same object afterwards; C++ guards that first construction
// against concurrent callers, but not later use of its members.
Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

bool Engine::IsEngineWideNumber(int number)
{
    switch (number) {
    case 11: case 20: case 21: case 23: case 31: case 34: case 42: case 61: case 65:
    case 72: case 73: case 74: case 85: case 111: case 429: case 531:
        return true;
    default:
        return false;
    }
}

Drawing* Engine::drawing(Handle h) const
{
    return handles.findAs<Drawing>(h, ObjectKind::Drawing);
}

void Engine::shutdown()
{
    if (onShutdown)
        onShutdown();
    // Drawings first: they destroy their own objects.
    const QVector<Handle> doomed = drawings;
    // The list is emptied before any drawing is destroyed and the loop walks a copy, so code run
    // during the destruction finds no dying drawing in it.
    drawings.clear();
    for (Handle h : doomed)
        handles.destroy(h);
    handles.clear();
    rectSearch.clear();
    focusDrawing = 0;
    events.clear();
    ReleaseFonts();
    initialized = false;
}

QString TextOfValue(const Value& value)
{
    if (value.type() != ValueType::Handle)
        return value.toText();
    // A handle that no longer names an object gives an empty text, not its number.
    const Object* o = Handles().find(value.toHandle());
    return o ? o->displayName() : QString();
}

void RequestRegen(Drawing& drawing, Handle object)
{
    // The bump comes before the hook, so a window that recomputes its extents inside the hook
    // already sees its cache as stale.
    drawing.touch();
    if (TheEngine().onRegen)
        TheEngine().onRegen(drawing, object);
}

void RaiseFileProgress(Handle drawing, int mode, int value)
{
    if (auto fn = TheEngine().events.active<LcEventFioProgressProc>(EventKind::FioProgress))
        fn(drawing, mode, value, 0);
}

void RaiseRegenProgress(Handle drawing, int percent)
{
    if (auto fn = TheEngine().events.active<LcEventRegenProc>(EventKind::Regen))
        fn(drawing, 0, percent);
}

} // namespace engine
