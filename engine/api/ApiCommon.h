#pragma once
// ApiCommon.h: what the exported entry points share: the exception guard,
// text conversion, the rotating buffers of returned texts and checked
// lookups of handles.
#include "engine/lcapi.h"
#include "engine/model/Model.h"

#include <QString>

namespace engine::api {

// Runs `body`; anything thrown becomes `fallback` with an internal error code.
template <class R, class F>
R Guard(R fallback, F&& body)
{
    try {
        return body();
    } catch (...) {
        TheEngine().setError(kErrorInternal);
        return fallback;
    }
}

template <class F>
void GuardVoid(F&& body)
{
    try {
        body();
    } catch (...) {
        TheEngine().setError(kErrorInternal);
    }
}

// A text argument (null reads as empty). Caps absurd lengths.
QString FromText(LcText text);
// A returned text: engine storage in one of several rotating buffers, valid
// at least until the next few text-returning calls.
LcText ReturnText(const QString& text);

Drawing* DrawingOf(LcHandle h);
Block* BlockOf(LcHandle h);
Entity* EntityOf(LcHandle h);             // live or erased
Entity* EntityOfType(LcHandle h, int type);
TableObject* TableObjectOf(LcHandle h);
View* ViewOf(LcHandle h);
Vertex* VertexOf(LcHandle h);

// The same lookups for an entry point that changes what it finds: null when
// the object's drawing is held for the user's turn of a run (lcDrwSetBusy
// level 2), after raising the refusal and setting error 9.
Drawing* DrawingToChange(LcHandle h);
Block* BlockToChange(LcHandle h);
Entity* EntityToChange(LcHandle h);
Entity* EntityOfTypeToChange(LcHandle h, int type);
TableObject* TableObjectToChange(LcHandle h);
Vertex* VertexToChange(LcHandle h);
// For an object found otherwise (null is never refused): true, with the
// refusal raised, when its drawing is held that way.
bool ChangeRefused(const Object* object);

// Marks the drawing that owns `object` changed (O(1): its generation moves;
// the window layer compares generations before painting).
void Changed(Object* object);

} // namespace engine::api
