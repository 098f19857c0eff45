// EntitiesTest.cpp: handles and life of entities, walks, selection, ids,
// hatch boundaries and triangulation points.
#include "EngineFixture.h"

#include <set>
#include <string>

using namespace enginetest;

namespace {

class Entities : public EngineTest {};

TEST_F(Entities, ErasedEntityStaysReadableAndLeavesWalksAndSelections)
{
    const LcHandle a = lcBlockAddPoint(model, 1, 1);
    const LcHandle b = lcBlockAddPoint(model, 2, 2);
    lcBlockSelectEnt(model, a, 1);
    lcBlockSelectEnt(model, b, 1);
    EXPECT_EQ(lcPropGetInt(model, 1319), 2);
    EXPECT_EQ(lcEntErase(a, 0), 1) << "erases whatever the flag";
    EXPECT_EQ(lcEntErase(a, 1), 0) << "already erased";
    // Erasing marks the entity instead of freeing it: 3027 turns true and 3023 false, while the
    // coordinates can still be read through the old handle.
    EXPECT_TRUE(lcPropGetBool(a, 3027));
    EXPECT_FALSE(lcPropGetBool(a, 3023));
    EXPECT_DOUBLE_EQ(lcPropGetFloat(a, 3102), 1.0) << "still readable";
    EXPECT_EQ(Walk(model), std::vector<LcHandle>{b});
    EXPECT_EQ(Selection(model), std::vector<LcHandle>{b});
    EXPECT_EQ(lcPropGetInt(model, 1319), 1);
    // A walk standing on an erased entity ends there: the answer is 0 although b comes after a and
    // is live. A loop that erases as it goes must fetch the next handle before it erases.
    EXPECT_EQ(lcBlockGetNextEnt(model, a), 0u);
}

TEST_F(Entities, HandlesAreNeverReused)
{
    std::set<LcHandle> seen;
    for (int i = 0; i < 100000; ++i) {
        const LcHandle p = lcBlockAddPoint(model, i, i);
        ASSERT_NE(p, 0u);
        // insert().second is false for a handle already in the set. Each point is erased before
        // the next is added, so an engine that recycled freed handles would be caught here.
        ASSERT_TRUE(seen.insert(p).second) << "handle " << p << " given twice";
        lcEntErase(p, 0);
    }
    // Handles of a deleted drawing stay unused as well.
    const LcHandle other = lcCreateDrawing();
    // Deleted before the next drawing is created, so its handle would be free to come back if the
    // engine reused them.
    lcDeleteDrawing(other);
    const LcHandle next = lcCreateDrawing();
    EXPECT_FALSE(seen.count(next));
    EXPECT_NE(next, other);
    lcDeleteDrawing(next);
}

TEST_F(Entities, NewEntitiesTakeTheCurrentLayerAndColourByLayer)
{
    const LcHandle layer = lcDrwAddLayer(drw, QStringLiteral("A"), QStringLiteral("3"), 0, 0);
    lcPropPutHandle(drw, 511, layer);
    // This drawing setting does not reach the new point, which still answers ByLayer below; the
    // current layer set through 511 does.
    lcPropPutStr(drw, 501, QStringLiteral("1"));
    const LcHandle p = lcBlockAddPoint(model, 0, 0);
    EXPECT_EQ(lcPropGetHandle(p, 3013), layer);
    EXPECT_EQ(Str(p, 3003), QStringLiteral("ByLayer"));
    EXPECT_EQ(lcPropGetInt(p, 3026), 107);
    EXPECT_EQ(lcPropGetHandle(p, 3017), model);
    EXPECT_EQ(lcPropGetHandle(p, 3018), drw);
    EXPECT_TRUE(lcPropGetBool(p, 3023));
    // From here on only the layer is written, yet the answers of the point change: locking and
    // hiding a layer also affect entities that already lie on it.
    lcPropPutBool(layer, 1133, 1);
    EXPECT_TRUE(lcPropGetBool(p, 3024)) << "on a locked layer";
    lcPropPutBool(layer, 1135, 0);
    EXPECT_FALSE(lcPropGetBool(p, 3023)) << "hidden layer: not selectable";
}

TEST_F(Entities, IdsAreUniqueAndGetEntByIdFindsTheFirstLiveOne)
{
    const LcHandle a = lcBlockAddPoint(model, 0, 0);
    const LcHandle b = lcBlockAddPoint(model, 1, 0);
    const int idA = lcPropGetInt(a, 3016);
    EXPECT_NE(idA, lcPropGetInt(b, 3016));
    EXPECT_EQ(lcDrwGetEntByID(drw, idA), a);
    lcPropPutInt(b, 3016, idA);   // pieces of a split polyline share the id
    EXPECT_EQ(lcDrwGetEntByID(drw, idA), a);
    // Both points hold idA now. The lookup skips the erased a and goes on to b instead of
    // answering 0.
    lcEntErase(a, 0);
    EXPECT_EQ(lcDrwGetEntByID(drw, idA), b);
    const LcHandle c = lcBlockAddPoint(model, 2, 0);
    EXPECT_GT(lcPropGetInt(c, 3016), idA) << "written ids are never given again";
}

TEST_F(Entities, ToBottomPutsTheEntityFirstInDrawOrder)
{
    const LcHandle a = lcBlockAddPoint(model, 0, 0);
    const LcHandle b = lcBlockAddPoint(model, 1, 0);
    const LcHandle c = lcBlockAddPoint(model, 2, 0);
    lcEntToBottom(c);
    // Walks run from the bottom of the draw order upwards. Only c changes place; a and b keep
    // their order, so a, b, c becomes c, a, b.
    EXPECT_EQ(Walk(model), (std::vector<LcHandle>{c, a, b}));
}

TEST_F(Entities, SelectionKeepsOrderAndSelMoveMovesOnlySelected)
{
    const LcHandle a = lcBlockAddPoint(model, 0, 0);
    const LcHandle b = lcBlockAddPoint(model, 10, 0);
    const LcHandle c = lcBlockAddPoint(model, 20, 0);
    lcBlockSelectEnt(model, c, 1);
    lcBlockSelectEnt(model, a, 1);
    lcBlockSelectEnt(model, a, 1);
    // The selection lists entities in the order they were selected, not in block order, and
    // selecting a again neither adds it twice nor moves it.
    EXPECT_EQ(Selection(model), (std::vector<LcHandle>{c, a})) << "no duplicate";
    EXPECT_TRUE(lcPropGetBool(a, 3029));
    EXPECT_FALSE(lcPropGetBool(b, 3029));
    // The move is relative: a goes from (0, 0) to (5, -1) and c from x 20 to 25, while the
    // unselected b stays at 10.
    lcBlockSelMove(model, 5, -1, 0, 0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(a, 3102), 5.0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(a, 3103), -1.0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(b, 3102), 10.0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(c, 3102), 25.0);
    lcPropPutBool(c, 3029, 0);
    EXPECT_EQ(Selection(model), std::vector<LcHandle>{a});
    // Writing 3029 edits the same list as lcBlockSelectEnt. Taking c out and putting it back
    // appends it at the end, so c, a turns into a, c.
    lcPropPutBool(c, 3029, 1);
    EXPECT_EQ(Selection(model), (std::vector<LcHandle>{a, c}));
    // Entity 0 with flag 0 clears the whole selection of the block; b is selected afterwards so
    // that lcBlockUnselect has something to clear.
    lcBlockSelectEnt(model, 0, 0);
    EXPECT_TRUE(Selection(model).empty());
    lcBlockSelectEnt(model, b, 1);
    lcBlockUnselect(model);
    EXPECT_TRUE(Selection(model).empty());
}

TEST_F(Entities, LayerClearAcceptsABlockOrTheDrawing)
{
    const LcHandle layer = lcDrwAddLayer(drw, QStringLiteral("X"), QStringLiteral("1"), 0, 0);
    const LcHandle block = lcDrwAddBlock(drw, QStringLiteral("B"), 0, 0);
    lcPropPutHandle(drw, 511, layer);
    const LcHandle inModel = lcBlockAddPoint(model, 0, 0);
    const LcHandle inBlock = lcBlockAddPoint(block, 0, 0);
    // Back to layer 0 before the last point is added, so that it lies outside layer X and must
    // survive both clears.
    lcPropPutHandle(drw, 511, lcDrwGetObjectByName(drw, 1, QStringLiteral("0")));
    const LcHandle other = lcBlockAddPoint(model, 1, 1);
    // With a block as second argument only that block is cleared: the point in the model space is
    // on the same layer and stays. With the drawing, the next call reaches it too.
    EXPECT_NE(lcLayerClear(layer, block), 0);
    EXPECT_TRUE(lcPropGetBool(inBlock, 3027));
    EXPECT_FALSE(lcPropGetBool(inModel, 3027));
    EXPECT_NE(lcLayerClear(layer, drw), 0);
    EXPECT_TRUE(lcPropGetBool(inModel, 3027));
    EXPECT_FALSE(lcPropGetBool(other, 3027));
    // Layer X is already empty here, so the point on layer 0 is the one live entity left for this
    // call to erase.
    lcBlockClear(model, model);
    EXPECT_TRUE(Walk(model).empty());
}

TEST_F(Entities, HatchLoopsAreCountedAcrossLoops)
{
    const LcHandle h = lcBlockAddHatch(model, QStringLiteral("SOLID"), QString(), 1, 0);
    // Call order matters: start once, add points, end the loop before the points of the next one,
    // and finish with lcHatchBoundEnd, which also closes the last loop.
    lcHatchBoundStart(h);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
        lcHatchBoundPoint(h, x, y);
    lcHatchBoundEndLoop(h);
    for (auto [x, y] : {std::pair{1.0, 1.0}, {2.0, 1.0}, {2.0, 2.0}, {1.5, 2.5}, {1.0, 2.0}})
        lcHatchBoundPoint(h, x, y);
    lcHatchBoundEnd(h);
    EXPECT_EQ(lcHatchGetLoopSize(h, 0), 4);
    EXPECT_EQ(lcHatchGetLoopSize(h, 1), 5);
    // The loops are 0 and 1; an index past the last answers size 0.
    EXPECT_EQ(lcHatchGetLoopSize(h, 2), 0);
    double x = 0, y = 0;
    // Point indexes run on through all loops. Loop 0 holds points 0 to 3, so index 4 is the first
    // point of loop 1, (1, 1). With 4 + 5 = 9 points the last index is 8, and 9 and -1 answer 0.
    EXPECT_NE(lcHatchGetPoint(h, 4, &x, &y), 0);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 1.0);
    EXPECT_NE(lcHatchGetPoint(h, 0, &x, &y), 0) << "point 0 answers non-zero too";
    EXPECT_EQ(lcHatchGetPoint(h, 9, &x, &y), 0);
    EXPECT_EQ(lcHatchGetPoint(h, -1, &x, &y), 0);
    EXPECT_EQ(Str(h, 3631), QStringLiteral("SOLID"));
}

TEST_F(Entities, EntCopyBaseCopiesLayerColourAndData)
{
    const LcHandle layer = lcDrwAddLayer(drw, QStringLiteral("S"), QStringLiteral("2"), 0, 0);
    const LcHandle src = lcBlockAddPoint(model, 0, 0);
    lcPropPutHandle(src, 3013, layer);
    lcPropPutStr(src, 3003, QStringLiteral("10,20,30"));
    // The text ends in a character outside ASCII, so the comparison below also fails if the copy
    // loses or converts it.
    lcPropPutStr(src, 3033, QStringLiteral("LOT=3\u00FF"));
    lcPropPutInt(src, 3002, 42);
    const LcHandle dst = lcBlockAddPoint(model, 1, 1);
    // The target comes first and the source second; swapped, the fresh point would overwrite the
    // prepared one.
    lcEntCopyBase(dst, src);
    EXPECT_EQ(lcPropGetHandle(dst, 3013), layer);
    EXPECT_EQ(Str(dst, 3003), QStringLiteral("10,20,30"));
    EXPECT_EQ(Str(dst, 3033), QStringLiteral("LOT=3\u00FF"));
    EXPECT_EQ(lcPropGetInt(dst, 3002), 42);
}

} // namespace

namespace {

// Optional entry points that the binding has slots for but no function.
template <class Fn>
Fn Optional(const char* name)
{
    // Searches the slot table by name, comparing text rather than pointers. The cast is unchecked,
    // so Fn must match the real signature of the entry. Callers assert that the result is not null
    // before they call it.
    for (int i = 0; i < kCadEngineSlotCount; ++i)
        if (std::string(CadEngineSlotName(i)) == name)
            return reinterpret_cast<Fn>(CadEngineSlotAddress(i));
    return nullptr;
}

class OptionalEntries : public enginetest::EngineTest {};

TEST_F(OptionalEntries, TriangulationPointsKeepDoubles)
{
    auto addTin = Optional<LcHandle (*)(LcHandle)>("lcBlockAddTIN");
    ASSERT_NE(addTin, nullptr);
    const LcHandle tin = addTin(model);
    const LcHandle p = lcTinAddPoint(tin, 0, 5.4, -2.75, 100.5);
    const LcHandle q = lcTinAddPoint(tin, 0, 1, 2, 3);
    EXPECT_EQ(lcPropGetInt(tin, 3841), 2);
    EXPECT_EQ(lcTinPointGetFirst(tin), p);
    EXPECT_EQ(lcTinPointGetNext(tin, p), q);
    EXPECT_EQ(lcTinPointGetNext(tin, q), 0u);
    // Truncation is towards zero: 5.4 reads as 5 and -2.75 as -2, where rounding down would give
    // -3.
    EXPECT_EQ(lcPropGetInt(p, 5052), 5) << "an integer read truncates what it answers";
    EXPECT_EQ(lcPropGetInt(p, 5053), -2);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(p, 5052), 5.4) << "the point itself keeps the double";
    // An integer write replaces the stored double, so the fraction of 5.4 is gone and 6.0 is read
    // back.
    lcPropPutInt(p, 5052, 6);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(p, 5052), 6.0);
}

TEST_F(OptionalEntries, AttributesAreWalkedAndClonedWithTheirReference)
{
    auto addAtt = Optional<LcHandle (*)(LcHandle, LcText, LcText, LcText, double, double, double, double)>(
        "lcBlkRefAddAtt");
    ASSERT_NE(addAtt, nullptr);
    const LcHandle sym = lcDrwAddBlock(drw, QStringLiteral("SYM"), 0, 0);
    const LcHandle ref = lcBlockAddBlockRef(model, sym, 0, 0, 1, 0);
    // A new reference has no attributes, and 0 is also what ends the walk below.
    EXPECT_EQ(lcBlkRefGetFirstAtt(ref), 0u);
    const LcHandle a = addAtt(ref, u"NUM", u"Numero", u"12", 0, 0, 1, 0);
    const LcHandle b = addAtt(ref, u"NOM", u"Nom", u"Rue", 0, 1, 1, 0);
    EXPECT_EQ(lcBlkRefGetFirstAtt(ref), a);
    EXPECT_EQ(lcBlkRefGetNextAtt(ref, a), b);
    EXPECT_EQ(lcBlkRefGetNextAtt(ref, b), 0u);
    EXPECT_EQ(lcPropGetInt(a, 3026), 120);
    EXPECT_EQ(Str(a, 3505), QStringLiteral("12"));
    EXPECT_EQ(Str(a, 3502), QStringLiteral("Standard")) << "style read as text gives its name";
    // The clone gets attributes of its own: the first has a new handle, and the second still reads
    // Rue, so their order is kept.
    const LcHandle copy = lcBlockAddClone(model, ref);
    const LcHandle ca = lcBlkRefGetFirstAtt(copy);
    ASSERT_NE(ca, 0u);
    EXPECT_NE(ca, a);
    EXPECT_EQ(Str(lcBlkRefGetNextAtt(copy, ca), 3505), QStringLiteral("Rue"));
}

} // namespace
