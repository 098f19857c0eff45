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

// Marks the drawing that owns `object` changed (O(1): its generation moves;
// the window layer compares generations before painting).
void Changed(Object* object);

} // namespace engine::api
