#pragma once
// Object.h: the base of every engine object reachable by handle, and the
// process-wide handle table.
//
// Handles are 32-bit, 0 means none, and a handle is never given twice within
// a process (the counter only grows, lcUninitialize included), so stale
// handles kept by callers simply stop resolving. Lookup is O(1): the table is
// indexed by handle, in blocks of slots; a block whose objects are all gone
// is let go (its slots answer nothing, as they would), so that a process
// that makes and destroys drawings for hours keeps only the slots of live
// objects, not one per handle ever given. The table owns every object; containers
// (drawings, blocks, polylines) hold plain pointers and ask the table to
// destroy what they remove.
#include "engine/model/Value.h"

#include <QString>
#include <memory>
#include <vector>

namespace engine {

class Drawing;

enum class ObjectKind : uint8_t {
    Drawing,
    Layer,          // table kind 1
    Linetype,       // table kind 2
    TextStyle,      // table kind 3
    Block,          // table kind 5
    Image,          // table kind 6
    View,           // table kind 7
    Entity,
    Vertex,         // polyline and multiline vertices
    RoadVertex,     // road plan vertices
    TinPoint,
    Window,         // engine window (window layer)
    PropertyWindow, // property window (window layer)
    Command,        // registered interactive command (window layer)
};

// Table kinds as the callers number them (lcDrwGetFirstObject & co.).
enum TableKind : int { kLayers = 1, kLinetypes = 2, kTextStyles = 3, kBlocks = 5, kImages = 6, kViews = 7 };

class Object {
public:
    explicit Object(ObjectKind kind) : m_kind(kind) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return m_handle; }
    ObjectKind kind() const { return m_kind; }

    // Interpreted properties. readProperty answers true and fills `out` for a
    // number the object computes or keeps in a field of its own;
    // writeProperty answers true when it consumed the number (a write to a
    // read-only computed number is consumed and ignored). Both answer false
    // for numbers left to the generic store.
    virtual bool readProperty(int number, Value& out) const;
    virtual bool writeProperty(int number, const Value& value);

    // Full read and write: interpreted first, then the generic store.
    // Number 0 is never stored. A read of an unknown number answers None.
    Value get(int number) const;
    void put(int number, const Value& value);

    // The text a handle property naming this object reads as (table objects:
    // their name).
    virtual QString displayName() const { return QString(); }

    // Drawing that owns the object (null for windows, commands, drawings).
    virtual Drawing* drawing() const { return nullptr; }

    const PropertyStore* extra() const { return m_extra.get(); }
    PropertyStore& extraStore();
    void copyExtraFrom(const Object& other);

private:
    friend class HandleTable;
    Handle m_handle = 0;
    ObjectKind m_kind;
    std::unique_ptr<PropertyStore> m_extra; // allocated on first unknown write
};

class HandleTable {
public:
    HandleTable() = default;
    ~HandleTable() { clear(); }   // objects destroy others: never while the vector dies
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Takes ownership, gives the object the next handle and answers it.
    template <class T>
    T* adopt(std::unique_ptr<T> object)
    {
        T* raw = object.get();
        adoptObject(std::unique_ptr<Object>(std::move(object)));
        return raw;
    }
    Object* find(Handle handle) const
    {
        const size_t block = handle >> kBlockBits;
        return block < m_blocks.size() && m_blocks[block] ? m_blocks[block]->objects[handle & kBlockMask].get()
                                                          : nullptr;
    }
    template <class T>
    T* findAs(Handle handle, ObjectKind kind) const
    {
        Object* o = find(handle);
        return o && o->kind() == kind ? static_cast<T*>(o) : nullptr;
    }
    // Destroys the object; its handle answers nothing from then on.
    void destroy(Handle handle);
    // Destroys every object (engine shut-down); handle numbering goes on.
    void clear();
    Handle lastHandle() const { return m_next - 1; }

private:
    static constexpr unsigned kBlockBits = 10;
    static constexpr Handle kBlockMask = (Handle(1) << kBlockBits) - 1;
    struct Block {
        std::unique_ptr<Object> objects[size_t(1) << kBlockBits];
        size_t live = 0; // of objects
    };
    void adoptObject(std::unique_ptr<Object> object);
    std::vector<std::unique_ptr<Block>> m_blocks;
    Handle m_next = 1; // handle 0: no object
};

} // namespace engine
