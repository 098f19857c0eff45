// Entity.cpp: the common numbers of every entity.
#include "engine/model/Entity.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/Entities.h"

namespace engine {

// Answers and changes the numbers that entities have in common, mostly straight from plain fields.
// What depends on the surroundings is looked up on each call, from the owner block to its drawing
// and on to the layer, so an entity outside a block still answers, with null or 0. When either
// switch returns false, Object::get and put turn to the generic store.
Drawing* Entity::drawing() const
{
    return owner ? owner->drawing() : nullptr;
}

bool Entity::followsReference() const
{
    // The type test has to come first, because static_cast checks nothing and only an attribute
    // may be read as AttributeEntity.
    return m_type == kAttribute && !static_cast<const AttributeEntity*>(this)->isDefinition();
}

Layer* Entity::layerObject() const
{
    const Drawing* d = drawing();
    return d ? d->layer(layer) : nullptr;
}

bool Entity::isShown() const
{
    const Layer* l = layerObject();
    // A layer that cannot be found hides nothing, so an entity without a drawing is shown by its
    // own flag alone.
    return visible && (!l || l->visible);
}

bool Entity::onLockedLayer() const
{
    const Layer* l = layerObject();
    return l && l->locked;
}

bool Entity::readProperty(int number, Value& out) const
{
    switch (number) {
    case 3002: out = Value::ofInt(userData); return true;
    case 3003: out = Value::ofText(color); return true;
    case 3004: out = Value::ofText(fillColor); return true;
    case 3005: out = Value::ofHandle(linetype); return true;
    case 3006: out = Value::ofFloat(linetypeScale); return true;
    case 3007: out = Value::ofInt(lineWeight); return true;
    case 3013: out = Value::ofHandle(layer); return true;
    case 3016: out = Value::ofInt(id); return true;
    case 3017: out = Value::ofHandle(owner ? owner->handle() : 0); return true;
    case 3018: {
        const Drawing* d = drawing();
        out = Value::ofHandle(d ? d->handle() : 0);
        return true;
    }
    case 3023: out = Value::ofBool(!erased && isShown()); return true;
    case 3024: out = Value::ofBool(onLockedLayer()); return true;
    case 3026: out = Value::ofInt(m_type); return true;
    case 3027: out = Value::ofBool(erased); return true;
    case 3029: out = Value::ofBool(selected); return true;
    case 3030: out = Value::ofBool(visible); return true;
    case 3033: out = Value::ofText(data); return true;
    case 3035: out = Value::ofFloat(z); return true;
    default: return false;
    }
}

bool Entity::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 3002: userData = value.toInt(); return true;
    case 3003: color = value.toText(); return true;
    case 3004: fillColor = value.toText(); return true;
    case 3005: {
        const Handle h = value.toHandle();
        const Drawing* d = drawing();
        // 0 is accepted without a lookup; another handle must resolve in the drawing, else the old
        // linetype stays. The write still counts as consumed, so a refused handle does not land in
        // the generic store.
        if (h == 0 || (d && d->linetype(h)))
            linetype = h;
        return true;
    }
    case 3006: linetypeScale = value.toFloat(); return true;
    case 3007: lineWeight = value.toInt(); return true;
    case 3013: {
        const Drawing* d = drawing();
        // Unlike the linetype, 0 gets no exception here: the layer changes only to one the drawing
        // finds.
        if (d && d->layer(value.toHandle()))
            layer = value.toHandle();
        return true;
    }
    case 3016:
        id = value.toInt();
        if (Drawing* d = drawing())
            d->noteEntityId(id);
        return true;
    case 3029:
        // Goes through the block, which keeps the selection list, as setting the flag alone would
        // leave that list out of step. Without an owner the write is consumed with no effect.
        if (owner)
            owner->select(this, value.toBool());
        return true;
    case 3030: visible = value.toBool(); return true;
    case 3033: data = value.toText(); return true;
    case 3035: z = value.toFloat(); return true;
    case 3017:
    case 3018:
    case 3023:
    case 3024:
    case 3026:
    case 3027: return true;   // read only
    default: return false;
    }
}

void Entity::copyCommonTo(Entity& other) const
{
    other.layer = layer;
    other.linetype = linetype;
    other.color = color;
    other.fillColor = fillColor;
    other.userData = userData;
    other.data = data;
    other.z = z;
    other.linetypeScale = linetypeScale;
    other.lineWeight = lineWeight;
    other.visible = visible;
    // Replaces the stored numbers of the target as a whole: if this entity has none, the target
    // loses its own.
    other.copyExtraFrom(*this);
}

} // namespace engine
