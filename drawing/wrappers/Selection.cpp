// Selection.cpp: the selection set.
#include "drawing/wrappers/Selection.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/EntityFactory.h"
#include "drawing/wrappers/TableObjects.h"

// Keeps an ordered list of entity handles and applies engine operations to it. The list is filled
// from a block walk, from the engine's selection or from another set, then filtered, highlighted,
// given properties or cloned into a new block. Highlighting works on the remembered block, so
// SelectBlock or SetBlock has to come before it. An index outside the list is ignored when
// deleting and answers null when reading.
void cSelect::Delete(int32_t index)
{
    if (index >= 0 && index < Count())
        items_.removeAt(index);
}

LcHandle cSelect::Item(int32_t index) const
{
    if (index < 0 || index >= Count())
        return 0;
    return items_.at(index);
}

bool cSelect::Contains(LcHandle handle) const
{
    return !items_.isEmpty() && items_.contains(handle);
}

int32_t cSelect::AddUnique(LcHandle handle)
{
    if (Contains(handle))
        return 0;
    items_.append(handle);
    return 1;
}

int32_t cSelect::AddAll(const cSelect& other)
{
    // Adding a set to itself is harmless to the loop: each handle is found present, so nothing is
    // appended while the list is being walked.
    for (const LcHandle handle : other.items_)
        AddUnique(handle);
    return Count();
}

// Entities are appended without a uniqueness test, so a second call on the same block lists them
// twice.
void cSelect::SelectBlock(LcHandle block, LcHandle layer, bool highlight, bool all)
{
    block_ = block;
    lcPropPutBool(0, LC_PROP_G_SWITCH_111, 0);
    for (LcHandle e = lcBlockGetFirstEnt(block); e != 0; e = lcBlockGetNextEnt(block, e)) {
        if (layer != 0 && lcPropGetHandle(e, LC_PROP_ENT_LAYER) != layer)
            continue;
        if (lcPropGetBool(e, LC_PROP_ENT_FLAG_3027))
            continue;
        if (all || !lcPropGetBool(e, LC_PROP_ENT_FLAG_3024) || lcPropGetBool(e, LC_PROP_ENT_FLAG_3023))
            items_.append(e);
    }
    if (highlight)
        Highlight(true);
}

int32_t cSelect::AddEngineSelection(LcHandle block)
{
    // The next call is given only the block, not the current entity, so the loop body leaves the
    // engine's selection as it is.
    for (LcHandle e = lcBlockGetFirstSel(block); e != 0; e = lcBlockGetNextSel(block))
        if (!lcPropGetBool(e, LC_PROP_ENT_FLAG_3027) && lcPropGetBool(e, LC_PROP_ENT_FLAG_3023)
            && !lcPropGetBool(e, LC_PROP_ENT_FLAG_3024))
            AddUnique(e);
    return Count();
}

void cSelect::SetBlock(LcHandle block)
{
    block_ = block;
    lcBlockSelectEnt(block, 0, 0);
}

void cSelect::Highlight(bool on)
{
    if (block_ == 0)
        return;
    for (const LcHandle handle : items_)
        lcBlockSelectEnt(block_, handle, on);
}

LcHandle cSelect::MakeBlock(LcHandle drawing, const QString& name, double x, double y)
{
    if (items_.isEmpty())
        return 0;
    // Layer "0" stays current afterwards; the earlier current layer is not put back.
    cLayer layer;
    layer.SetCurrentByName(drawing, QStringLiteral("0"));
    // Each call makes a block of its own: an earlier block of that name (an
    // earlier click of the rotation command, or a drawing saved with one)
    // keeps its references.
    const LcHandle block = lcDrwAddBlock(drawing, cBlock::FreeName(drawing, name), x, y);
    if (block == 0)
        return 0;
    for (const LcHandle handle : items_)
        lcBlockAddClone(block, handle);
    return block;
}

// Handles already in the set are cloned too, ahead of those newly taken from the selection.
LcHandle cSelect::MakeBlockFromSelection(LcHandle block, const QString& name, double x, double y)
{
    AddEngineSelection(block);
    return MakeBlock(lcPropGetHandle(block, LC_PROP_TABLE_DRAWING), name, x, y);
}

// `rest` must be a different set, since clearing it first would empty this one.
void cSelect::KeepLinear(cSelect* rest)
{
    if (rest)
        rest->Clear();
    for (int32_t i = 0; i < Count(); ++i) {
        int32_t code = 0;
        const std::unique_ptr<cEnt> wrapper = NewEntWrapper(items_.at(i), code);
        // A handle outside the type table has no wrapper; it is of class 5.
        const int32_t geomClass = wrapper ? wrapper->GetGeomClass() : GeomClassOfType(code);
        if (geomClass != kGeomClosed && geomClass != kGeomLinear) {
            if (rest)
                rest->AddUnique(items_.at(i));
            items_.removeAt(i);
            // Removal moves the next handle into this place, so the index steps back. In (a, b,
            // c), removing b at 1 puts c at 1, and the loop looks at 1 again.
            --i;
        }
    }
}

void cSelect::SetPointsFlag3105(bool value)
{
    for (const LcHandle handle : items_)
        if (EntType(handle) == LC_ENT_POINT) {
            lcPropPutBool(handle, LC_PROP_POINT_FLAG_3105, value);
            lcEntUpdate(handle);
        }
}

void cSelect::SetBlockRefProp(int32_t value)
{
    for (const LcHandle handle : items_) {
        if (EntType(handle) == LC_ENT_BLOCKREF) {
            cBlockRef(handle).SetBlockInt3010(value);
        } else {
            lcPropPutInt(handle, LC_PROP_ENT_INT_3010, value);
            lcEntUpdate(handle);
        }
    }
}
