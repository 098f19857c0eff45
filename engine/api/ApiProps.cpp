// ApiProps.cpp: the ten property entry points.
#include "engine/api/ApiCommon.h"
#include "engine/model/PropertyList.h"

using namespace engine;
using namespace engine::api;

namespace {

// Layer "0" of the drawing whose window last had the focus (engine-wide 531).
Handle FocusLayerZero()
{
    Engine& e = TheEngine();
    // The focus handle may name no drawing. The loop below then takes the first entry of the
    // engine's list that still resolves, and with no drawing at all the answer is handle 0.
    Drawing* d = e.drawing(e.focusDrawing);
    if (!d)
        for (Handle h : e.drawings)
            if ((d = e.drawing(h)))
                break;
    Layer* zero = d ? d->layerZero() : nullptr;
    return zero ? zero->handle() : 0;
}

// Common path of the five typed getters. Handle 0 addresses the engine itself, other handles an
// object; an unknown handle or a number that is not engine-wide gives an empty Value, which the
// getter then converts to its own type.
Value Read(LcHandle h, int32_t prop)
{
    if (h == 0) {
        // Number 531 is worked out at each read and so is tested before the stored settings are
        // searched. Write refuses it for the same reason.
        if (prop == 531)
            return Value::ofHandle(FocusLayerZero());
        if (!Engine::IsEngineWideNumber(prop))
            return Value();
        const Value* v = TheEngine().settings.find(prop);
        return v ? *v : Value();
    }
    const Object* o = Handles().find(h);
    return o ? o->get(prop) : Value();
}

// A drawing, its table objects other than views, its entities and their
// vertices: what a drawing held for the user's turn of a run keeps. Views,
// windows and commands are ways of looking at it.
bool HoldsContent(const Object& o)
{
    switch (o.kind()) {
    case ObjectKind::View:
    case ObjectKind::Window:
        return false;
    default:
        // This depends on the order of the ObjectKind enumerators: kinds up to TinPoint count as
        // content, later ones do not. A new kind gets its answer from where it is placed in the
        // enum, unless it is named above.
        return o.kind() <= ObjectKind::TinPoint;
    }
}

LcBool Write(LcHandle h, int32_t prop, const Value& value)
{
    if (prop == 0)
        return 0;
    if (h == 0) {
        if (!Engine::IsEngineWideNumber(prop) || prop == 531)
            return 0;
        // Engine-wide settings belong to no drawing, so neither the held-drawing test nor Changed
        // applies on this path.
        TheEngine().settings.put(prop, value);
        return 1;
    }
    Object* o = Handles().find(h);
    // ChangeRefused is asked for content alone, so views and windows can still be written while
    // their drawing is held.
    if (!o || (HoldsContent(*o) && ChangeRefused(o)))
        return 0;
    o->put(prop, value);
    Changed(o);
    // 1 says that the object was found and not held; what put made of the number is not reported.
    return 1;
}

} // namespace

extern "C" {

LCAPI LcBool lcPropGetBool(LcHandle h, int32_t prop)
{
    return Guard<LcBool>(0, [&] { return Read(h, prop).toBool() ? 1 : 0; });
}

LCAPI int32_t lcPropGetInt(LcHandle h, int32_t prop)
{
    return Guard<int32_t>(0, [&] { return Read(h, prop).toInt(); });
}

LCAPI double lcPropGetFloat(LcHandle h, int32_t prop)
{
    return Guard<double>(0.0, [&] { return Read(h, prop).toFloat(); });
}

LCAPI LcText lcPropGetStr(LcHandle h, int32_t prop)
{
    return Guard<LcText>(u"", [&] { return ReturnText(TextOfValue(Read(h, prop))); });
}

LCAPI LcHandle lcPropGetHandle(LcHandle h, int32_t prop)
{
    return Guard<LcHandle>(0, [&] { return Read(h, prop).toHandle(); });
}

LCAPI LcBool lcPropPutBool(LcHandle h, int32_t prop, LcBool value)
{
    return Guard<LcBool>(0, [&] { return Write(h, prop, Value::ofBool(value != 0)); });
}

LCAPI LcBool lcPropPutInt(LcHandle h, int32_t prop, int32_t value)
{
    return Guard<LcBool>(0, [&] { return Write(h, prop, Value::ofInt(value)); });
}

LCAPI LcBool lcPropPutFloat(LcHandle h, int32_t prop, double value)
{
    return Guard<LcBool>(0, [&] { return Write(h, prop, Value::ofFloat(value)); });
}

LCAPI LcBool lcPropPutStr(LcHandle h, int32_t prop, LcText value)
{
    return Guard<LcBool>(0, [&] { return Write(h, prop, Value::ofText(FromText(value))); });
}

LCAPI LcBool lcPropPutHandle(LcHandle h, int32_t prop, LcHandle value)
{
    return Guard<LcBool>(0, [&] { return Write(h, prop, Value::ofHandle(value)); });
}

LCAPI int32_t lcPropCount(LcHandle h)
{
    return Guard<int32_t>(0, [&] {
        const Object* o = Handles().find(h);
        return o ? int32_t(PropertiesOf(*o).size()) : 0;
    });
}

// Used with lcPropCount: valid indexes run from 0 to the count less one. The list is built anew on
// each call, so an index keeps its meaning just as long as the object's set of properties stays
// the same.
LCAPI int32_t lcPropNumber(LcHandle h, int32_t index, LcBool* computed)
{
    return Guard<int32_t>(0, [&] {
        const Object* o = Handles().find(h);
        // Cleared before the first early return, so a caller's variable holds 0 whenever the call
        // fails.
        if (computed)
            *computed = 0;
        if (!o)
            return 0;
        const std::vector<PropertyInfo> list = PropertiesOf(*o);
        if (index < 0 || size_t(index) >= list.size())
            return 0;
        if (computed)
            *computed = list[size_t(index)].computed ? 1 : 0;
        return int32_t(list[size_t(index)].number);
    });
}

} // extern "C"
