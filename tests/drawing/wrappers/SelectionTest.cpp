// SelectionTest.cpp: the selection set against the program's engine: block
// walks and the engine selection with their filters, the linear filter and
// the blocks made from a set (one per rotation click).
#include "tests/drawing/RealEngine.h"

#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "drawing/wrappers/Texts.h"

#include <gtest/gtest.h>

namespace {

// Runs on the drawing and model that RealEngineTest provides. The exact counts in these tests rely
// on model holding nothing but what the test itself adds.
class SelectionTest : public RealEngineTest {
protected:
    // The cPoint wrapper ends with this call, but the entity stays in the model, so the tests keep
    // working with the returned handle.
    LcHandle AddPoint(double x = 0.0)
    {
        cPoint point;
        return point.Add(model, x, 0.0, 0.0);
    }
};

TEST_F(SelectionTest, ItemOutsideTheListIsNull)
{
    cSelect set;
    set.Add(AddPoint());
    EXPECT_EQ(set.Item(-1), 0u);
    // With one entry Count() is 1, so this asks for the first index past the end. An index out of
    // range on either side gives a null handle.
    EXPECT_EQ(set.Item(set.Count()), 0u);
    EXPECT_NE(set.Item(0), 0u);
    EXPECT_FALSE(cSelect().Contains(set.Item(0)));
}

TEST_F(SelectionTest, SelectBlockTwiceGivesEveryEntityTwiceAddAllOnce)
{
    AddPoint(1.0);
    AddPoint(2.0);
    cSelect set;
    // SelectBlock appends without clearing the set or looking for duplicates: two points walked
    // twice make 4 entries.
    set.SelectBlock(model, 0, false, false);
    set.SelectBlock(model, 0, false, false);
    EXPECT_EQ(set.Count(), 4);
    EXPECT_EQ(set.GetBlock(), model);
    cSelect unique;
    // AddAll returns how many entries really went in. The 4 entries hold 2 distinct handles, so 2
    // are added; AddUnique returns 0 for a handle already present.
    EXPECT_EQ(unique.AddAll(set), 2);
    EXPECT_EQ(unique.AddUnique(set.Item(0)), 0);
}

TEST_F(SelectionTest, SelectBlockFiltersByLayerAndFlags)
{
    cLayer layer;
    const LcHandle other = layer.FindOrAdd(drawing, QStringLiteral("AUTRE"), QStringLiteral("7"), 0, 1);
    const LcHandle onOther = AddPoint();
    lcPropPutHandle(onOther, LC_PROP_ENT_LAYER, other);
    const LcHandle erased = AddPoint();
    lcEntErase(erased, 1);
    cSelect byLayer;
    // A nonzero second argument limits the walk to that layer, while 0 accepts entities of every
    // layer.
    byLayer.SelectBlock(model, other, false, false);
    ASSERT_EQ(byLayer.Count(), 1);
    EXPECT_EQ(byLayer.Item(0), onOther);
    cSelect all;
    all.SelectBlock(model, 0, false, true);
    EXPECT_FALSE(all.Contains(erased)) << "an erased entity (3027) never enters";
}

TEST_F(SelectionTest, LockedEntitiesAreTakenByTheWalkOnlyWhenSelectable)
{
    cLayer layer;
    const LcHandle locked = layer.FindOrAdd(drawing, QStringLiteral("VERROU"), QStringLiteral("7"), 0, 1);
    layer.SetLocked(true);
    const LcHandle onLocked = AddPoint();
    lcPropPutHandle(onLocked, LC_PROP_ENT_LAYER, locked);
    // The lock was put on the layer, but this flag is read from the entity. Without it the checks
    // below would say nothing about locked entities.
    ASSERT_TRUE(lcPropGetBool(onLocked, LC_PROP_ENT_FLAG_3024));
    // Read from the engine and not assumed, because the walk has to follow this flag whichever
    // value it has.
    const bool selectable = lcPropGetBool(onLocked, LC_PROP_ENT_FLAG_3023) != 0;
    cSelect walk;
    walk.SelectBlock(model, 0, false, false);
    EXPECT_EQ(walk.Contains(onLocked), selectable);
    lcBlockSelectEnt(model, onLocked, 1);
    cSelect fromEngine;
    fromEngine.AddEngineSelection(model);
    EXPECT_FALSE(fromEngine.Contains(onLocked)) << "never from the engine selection";
}

TEST_F(SelectionTest, EngineSelectionAndHighlight)
{
    const LcHandle a = AddPoint(1.0);
    const LcHandle b = AddPoint(2.0);
    lcBlockSelectEnt(model, a, 1);
    cSelect set;
    EXPECT_EQ(set.AddEngineSelection(model), 1);
    EXPECT_EQ(set.Item(0), a);
    EXPECT_EQ(set.GetBlock(), 0u) << "the block is not remembered";
    // Highlight is called here while the set still has no block. SetBlock must then leave the
    // engine selection empty, including the entity selected by hand above.
    set.Highlight(true);
    set.SetBlock(model);
    EXPECT_EQ(lcBlockGetFirstSel(model), 0u) << "SetBlock clears the engine selection";
    set.Add(b);
    // The selection was just cleared, so the 2 entities found below can only come from this call:
    // Highlight(true) selects the members in the set's block.
    set.Highlight(true);
    cSelect again;
    EXPECT_EQ(again.AddEngineSelection(model), 2);
}

TEST_F(SelectionTest, KeepLinearMovesPointsAndTextsAside)
{
    const LcHandle point = AddPoint();
    cPline pline;
    pline.Add(model, 0, 0, 0);
    cText text;
    text.Add(model, QStringLiteral("T"), 0.0, 0.0, 0, 1.0, 1.0, 0.0, 0.0);
    cSelect set;
    set.SelectBlock(model, 0, false, false);
    cSelect rest;
    // Seeds the output with an entity that does not belong there. If KeepLinear did not clear it
    // first, the count would be 3 instead of 2.
    rest.Add(pline.Handle());
    set.KeepLinear(&rest);
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(set.Item(0), pline.Handle());
    ASSERT_EQ(rest.Count(), 2) << "rest is cleared first";
    EXPECT_EQ(rest.Item(0), point);
    EXPECT_EQ(rest.Item(1), text.Handle());
    // The output set is optional. Only the polyline is left by now, so a second pass removes
    // nothing.
    set.KeepLinear(nullptr);
    EXPECT_EQ(set.Count(), 1);
}

TEST_F(SelectionTest, MakeBlockOfAnEmptySetChangesNothing)
{
    cLayer layer;
    const LcHandle other = layer.FindOrAdd(drawing, QStringLiteral("COURANT"), QStringLiteral("7"), 0, 1);
    const int blocks = lcDrwCountObjects(drawing, LC_OBJ_BLOCK);
    cSelect empty;
    EXPECT_EQ(empty.MakeBlock(drawing, QStringLiteral("TEMP"), 0.0, 0.0), 0u);
    EXPECT_EQ(lcDrwCountObjects(drawing, LC_OBJ_BLOCK), blocks);
    // The current layer must still be COURANT. A block that is really made switches to layer 0, as
    // the rotation test checks, so an empty set has to return before that step.
    EXPECT_EQ(lcPropGetHandle(drawing, LC_PROP_DRW_LAYER), other);
}

// The rotation command makes a temporary block at every click. Each click,
// and each later run in a drawing that kept the earlier blocks, gets a block
// of its own (a second block named "TEMP" would be refused).
TEST_F(SelectionTest, EveryRotationClickMakesItsOwnTemporaryBlock)
{
    const LcHandle a = AddPoint(1.0);
    AddPoint(2.0);
    // Only one of the two points is selected, which is why the block checked below must count 1
    // entity.
    lcBlockSelectEnt(model, a, 1);

    cSelect firstRun;
    const LcHandle click1 = firstRun.MakeBlockFromSelection(model, QStringLiteral("TEMP"), 0.0, 0.0);
    // The same set is used again. The entity count of 1 shows that a repeated call does not pile
    // up entries from the first one.
    const LcHandle click2 = firstRun.MakeBlockFromSelection(model, QStringLiteral("TEMP"), 5.0, 5.0);
    ASSERT_NE(click1, 0u);
    ASSERT_NE(click2, 0u) << "the second click of one run";
    EXPECT_NE(click1, click2);
    EXPECT_EQ(lcPropGetInt(click2, LC_PROP_BLOCK_ENTITY_COUNT), 1);
    EXPECT_EQ(cTable(LC_OBJ_BLOCK, 0, click1).GetName(), QStringLiteral("TEMP"));

    // A new set carries nothing over from the first run, so this block depends on the engine
    // selection having outlived both clicks.
    cSelect secondRun;
    const LcHandle later = secondRun.MakeBlockFromSelection(model, QStringLiteral("TEMP"), 1.0, 1.0);
    ASSERT_NE(later, 0u) << "a later run";
    EXPECT_NE(later, click1);
    EXPECT_NE(later, click2);
    EXPECT_EQ(lcPropGetHandle(drawing, LC_PROP_DRW_LAYER), FindTableObject(drawing, QStringLiteral("0"), LC_OBJ_LAYER))
        << "layer 0 is made current";
}

TEST_F(SelectionTest, PointFlagAndIntegerThroughReferences)
{
    const LcHandle point = AddPoint();
    cPline pline;
    pline.Add(model, 0, 0, 0);
    cSelect set;
    set.SelectBlock(model, 0, false, false);
    // The set also holds a polyline, so the call has to cope with members that are not points.
    set.SetPointsFlag3105(true);
    EXPECT_TRUE(lcPropGetBool(point, LC_PROP_POINT_FLAG_3105));
    // The value is checked on a polyline, so the write is not limited to block references.
    set.SetBlockRefProp(5);
    EXPECT_EQ(lcPropGetInt(pline.Handle(), LC_PROP_ENT_INT_3010), 5);
}

} // namespace
