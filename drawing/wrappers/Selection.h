#pragma once
// Selection.h: cSelect, the program's working set of drawing entities: an
// ordered list of engine entity handles taken from one block of a drawing
// (optionally one layer only) or from the engine's current selection, with
// filters by the engine's selection flags and by geometry class. A set never
// owns its entities: deleting the set or removing a handle leaves the drawing
// unchanged.
#include "engine/lcapi.h"

#include <QList>
#include <QString>
#include <cstdint>

class cSelect {
public:
    cSelect() = default;

    // ---- The list
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    void Clear() { items_.clear(); }
    // Removes the handle at the index (nothing outside the list).
    void Delete(int32_t index);
    // Appends without a uniqueness test.
    void Add(LcHandle handle) { items_.append(handle); }
    int32_t IndexOf(LcHandle handle) const { return static_cast<int32_t>(items_.indexOf(handle)); }
    // The handle at the index; null outside 0 to Count() - 1.
    LcHandle Item(int32_t index) const;
    bool Contains(LcHandle handle) const;
    // 0 when the handle is already in the set; otherwise appends it and answers 1.
    int32_t AddUnique(LcHandle handle);
    // AddUnique of every item of the other set, in its order; answers Count().
    int32_t AddAll(const cSelect& other);

    LcHandle GetBlock() const { return block_; }

    // Appends the block's entities in drawing order (the set is not emptied):
    // with a layer, only those on it; never those with 3027; those with 3024
    // only when 3023 is set too, unless `all`. With `highlight`, ends with
    // Highlight (true). The block is remembered.
    void SelectBlock(LcHandle block, LcHandle layer, bool highlight, bool all);
    // AddUnique of the block's selected entities that have 3023 and neither
    // 3027 nor 3024; answers Count(). The block is not remembered.
    int32_t AddEngineSelection(LcHandle block);
    // Remembers the block and clears the engine's selection in it.
    void SetBlock(LcHandle block);
    // Selects (or unselects) every entity of the set in the remembered block.
    void Highlight(bool on);
    // A new block of clones of the set's entities, in the set's order, with
    // layer "0" made current first; null for an empty set (nothing changed).
    // When the drawing has a block of that name, the block takes the first
    // free name made of the name and a number.
    LcHandle MakeBlock(LcHandle drawing, const QString& name, double x, double y);
    // AddEngineSelection (block), then MakeBlock in the block's drawing.
    LcHandle MakeBlockFromSelection(LcHandle block, const QString& name, double x, double y);
    // Keeps only closed and linear entities (geometry classes 1 and 2), in
    // their order; the others go to `rest` (cleared first) when given.
    void KeepLinear(cSelect* rest);
    // Point property 3105 := value on every point of the set, then Update.
    void SetPointsFlag3105(bool value);
    // Block references: cBlockRef::SetBlockInt3010; others: 3010 := value, Update.
    void SetBlockRefProp(int32_t value);

private:
    QList<LcHandle> items_;
    LcHandle block_ = 0;
};
