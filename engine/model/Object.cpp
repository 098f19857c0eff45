// Object.cpp: generic property access and the handle table.
#include "engine/model/Object.h"

namespace engine {

bool Object::readProperty(int, Value&) const { return false; }
bool Object::writeProperty(int, const Value&) { return false; }

Value Object::get(int number) const
{
    Value v;
    if (readProperty(number, v))
        return v;
    if (m_extra)
        if (const Value* stored = m_extra->find(number))
            return *stored;
    return Value();
}

void Object::put(int number, const Value& value)
{
    if (number == 0 || value.isNone())
        return;
    if (writeProperty(number, value))
        return;
    extraStore().put(number, value);
}

PropertyStore& Object::extraStore()
{
    if (!m_extra)
        m_extra = std::make_unique<PropertyStore>();
    return *m_extra;
}

void Object::copyExtraFrom(const Object& other)
{
    if (other.m_extra && !other.m_extra->empty())
        m_extra = std::make_unique<PropertyStore>(*other.m_extra);
    else
        m_extra.reset();
}

void HandleTable::adoptObject(std::unique_ptr<Object> object)
{
    object->m_handle = Handle(m_slots.size());
    m_slots.push_back(std::move(object));
}

void HandleTable::destroy(Handle handle)
{
    if (handle == 0 || handle >= m_slots.size() || !m_slots[handle])
        return;
    // Moved out first: the destructor may destroy further objects.
    std::unique_ptr<Object> doomed = std::move(m_slots[handle]);
    doomed.reset();
}

void HandleTable::clear()
{
    for (Handle h = 1; h < m_slots.size(); ++h)
        destroy(h);
}

} // namespace engine
