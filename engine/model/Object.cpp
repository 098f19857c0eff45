// Object.cpp: generic property access and the handle table.
#include "engine/model/Object.h"

namespace engine {

// Gives objects property access by number and keeps the table that owns them. Reads and writes are
// offered first to the virtual readProperty and writeProperty, whose base versions refuse
// everything; what is refused goes to a store each object creates on first need. The table splits
// a rising handle into block and slot, so lookup needs no search.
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
    const Handle handle = m_next++;
    // Handle 1025 goes to block 1, slot 1.
    const size_t block = handle >> kBlockBits;
    if (block >= m_blocks.size())
        m_blocks.resize(block + 1);
    if (!m_blocks[block])
        m_blocks[block] = std::make_unique<Block>();
    object->m_handle = handle;
    m_blocks[block]->objects[handle & kBlockMask] = std::move(object);
    ++m_blocks[block]->live;
}

void HandleTable::destroy(Handle handle)
{
    const size_t block = handle >> kBlockBits;
    if (handle == 0 || !find(handle))
        return;
    // Moved out first: the destructor may destroy further objects.
    std::unique_ptr<Object> doomed = std::move(m_blocks[block]->objects[handle & kBlockMask]);
    // A block is let go once empty, unless handles are still given from it.
    if (--m_blocks[block]->live == 0 && block != (m_next >> kBlockBits))
        m_blocks[block].reset();
    // Runs last, with slot and count already settled, so nested destroy calls meet a consistent
    // table.
    doomed.reset();
}

void HandleTable::clear()
{
    // The block is tested again for each slot because destroy may release it midway; empty slots
    // are simply skipped by destroy.
    for (size_t block = 0; block < m_blocks.size(); ++block)
        for (Handle slot = 0; slot <= kBlockMask && m_blocks[block]; ++slot)
            destroy(Handle(block << kBlockBits) | slot);
}

} // namespace engine
