// ApiCommon.cpp: shared helpers of the exported entry points.
#include "engine/api/ApiCommon.h"
#include "engine/model/Drawing.h"
#include "engine/ui/EventRaise.h"

#include <array>

namespace engine::api {

// Null gives a null QString. The characters are copied, so the caller may release its text
// afterwards. The scan stops at 16,777,216 characters, and a longer text is cut there.
QString FromText(LcText text)
{
    if (!text)
        return QString();
    // Texts cross as NUL-ended UTF-16; 16 million characters is beyond any
    // sound name, data string or path.
    constexpr qsizetype kMax = 16 * 1024 * 1024;
    qsizetype n = 0;
    while (n < kMax && text[n] != 0)
        ++n;
    return QString::fromUtf16(text, n);
}

// Eight buffers are used in turn, so a returned pointer holds through the next seven calls; the
// eighth reuses its slot. Callers that need the text longer must copy it.
LcText ReturnText(const QString& text)
{
    static std::array<QString, 8> buffers;
    static size_t next = 0;
    QString& slot = buffers[next];
    next = (next + 1) % buffers.size();
    slot = text;
    // utf16() of a QString is NUL-ended.
    return reinterpret_cast<LcText>(slot.utf16());
}

Drawing* DrawingOf(LcHandle h)
{
    return Handles().findAs<Drawing>(h, ObjectKind::Drawing);
}

Block* BlockOf(LcHandle h)
{
    return Handles().findAs<Block>(h, ObjectKind::Block);
}

Entity* EntityOf(LcHandle h)
{
    return Handles().findAs<Entity>(h, ObjectKind::Entity);
}

Entity* EntityOfType(LcHandle h, int type)
{
    Entity* e = EntityOf(h);
    return e && e->type() == type ? e : nullptr;
}

TableObject* TableObjectOf(LcHandle h)
{
    return AsTableObject(Handles().find(h));
}

View* ViewOf(LcHandle h)
{
    return Handles().findAs<View>(h, ObjectKind::View);
}

Vertex* VertexOf(LcHandle h)
{
    return Handles().findAs<Vertex>(h, ObjectKind::Vertex);
}

// Null, an object without a drawing and a drawing busy below kBusyAll are not refused. A refusal
// also sets the error and raises an event, so ask only when a change is really about to happen.
bool ChangeRefused(const Object* object)
{
    if (!object)
        return false;
    const Drawing* d = object->kind() == ObjectKind::Drawing ? static_cast<const Drawing*>(object) : object->drawing();
    if (!d || d->busy < kBusyAll)
        return false;
    TheEngine().setError(kErrorBusy);
    ui::RaiseRefused(d->handle(), 2);
    return true;
}

namespace {

template <class T>
T* Unless(T* found)
{
    // Null can thus mean not found or refused; only a refusal sets kErrorBusy here.
    return ChangeRefused(found) ? nullptr : found;
}

} // namespace

Drawing* DrawingToChange(LcHandle h) { return Unless(DrawingOf(h)); }
Block* BlockToChange(LcHandle h) { return Unless(BlockOf(h)); }
Entity* EntityToChange(LcHandle h) { return Unless(EntityOf(h)); }
Entity* EntityOfTypeToChange(LcHandle h, int type) { return Unless(EntityOfType(h, type)); }
TableObject* TableObjectToChange(LcHandle h) { return Unless(TableObjectOf(h)); }
Vertex* VertexToChange(LcHandle h) { return Unless(VertexOf(h)); }

// Meant to follow a completed change. A drawing is touched itself, another object through its
// drawing; null or an object without a drawing does nothing.
void Changed(Object* object)
{
    if (!object)
        return;
    if (Drawing* d = object->kind() == ObjectKind::Drawing ? static_cast<Drawing*>(object) : object->drawing())
        d->touch();
}

} // namespace engine::api
