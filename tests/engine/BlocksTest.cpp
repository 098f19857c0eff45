// BlocksTest.cpp: blocks, references, clones between drawings, cycles,
// explode, table objects (add, delete, purge) and blocks made available from
// another drawing.
#include "EngineFixture.h"

#include <QStringList>
#include <cmath>

using namespace enginetest;

namespace {

// Adds a second drawing to the fixture, as the source or target of copies between drawings.
class Blocks : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        other = lcCreateDrawing();
        otherModel = lcPropGetHandle(other, 518);
    }
    void TearDown() override
    {
        // The second drawing is deleted before the base class takes down its own part, the reverse
        // of SetUp.
        lcDeleteDrawing(other);
        EngineTest::TearDown();
    }
    LcHandle other = 0, otherModel = 0;
};

TEST_F(Blocks, AddBlockRefusesAnExistingName)
{
    EXPECT_NE(lcDrwAddBlock(drw, QStringLiteral("SYM"), 1, 2), 0u);
    // Refused for the name alone: the different base point does not matter, and the existing block
    // is not returned.
    EXPECT_EQ(lcDrwAddBlock(drw, QStringLiteral("SYM"), 0, 0), 0u);
    // Layer "0" is there from the start, so its name is already taken.
    EXPECT_EQ(lcDrwAddLayer(drw, QStringLiteral("0"), QStringLiteral("1"), 0, 0), 0u);
    EXPECT_EQ(lcDrwAddLayer(drw, QString(), QStringLiteral("1"), 0, 0), 0u);
    EXPECT_EQ(lcBlockAddBlockRef(model, 0, 0, 0, 1, 0), 0u) << "block 0";
}

// A block may not contain itself, whichever call would bring that about: adding, cloning or
// redirecting a reference.
TEST_F(Blocks, CyclicReferencesAreRefused)
{
    const LcHandle a = lcDrwAddBlock(drw, QStringLiteral("A"), 0, 0);
    const LcHandle b = lcDrwAddBlock(drw, QStringLiteral("B"), 0, 0);
    EXPECT_EQ(lcBlockAddBlockRef(a, a, 0, 0, 1, 0), 0u) << "directly";
    // A now contains B, which makes the next reference the one that would close A, B, A.
    ASSERT_NE(lcBlockAddBlockRef(a, b, 0, 0, 1, 0), 0u);
    EXPECT_EQ(lcBlockAddBlockRef(b, a, 0, 0, 1, 0), 0u) << "through another block";
    // A refusal must not leave 1 as the error code.
    EXPECT_NE(lcGetErrorCode(), 1);
    const LcHandle ref = lcBlockAddBlockRef(model, a, 0, 0, 1, 0);
    ASSERT_NE(ref, 0u);
    // The reference in the model space is harmless where it is. Its copy in B would point at A,
    // which already holds B.
    EXPECT_EQ(lcBlockAddClone(b, ref), 0u) << "a clone may not close a cycle either";
    // Pointing an existing reference at its own container is ignored.
    const LcHandle inB = lcBlockAddBlockRef(b, lcDrwAddBlock(drw, QStringLiteral("C"), 0, 0), 0, 0, 1, 0);
    // The reference lies in B and A holds B, so pointing it at A would close the same cycle. The
    // call reports nothing here; reading the property back shows that it was ignored.
    lcPropPutHandle(inB, 3531, a);
    EXPECT_NE(lcPropGetHandle(inB, 3531), a);
}

// Reads the bounds of the view, which must follow the reference without a redraw or zoom.
TEST_F(Blocks, ReferenceExtentsFollowInsertionScaleAndAngle)
{
    const LcHandle sym = lcDrwAddBlock(drw, QStringLiteral("SYM"), 1, 1);
    Polyline({{1, 1}, {3, 1}, {3, 2}}, false, sym);
    // Less the base (1, 1) the shape spans 2 by 1, and scale 2 makes it 4 by 2. From the insertion
    // (10, 10) it reaches x = 14 and y = 12.
    const LcHandle ref = lcBlockAddBlockRef(model, sym, 10, 10, 2, 0);
    const LcHandle view = lcPropGetHandle(drw, 517);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(view, 1361), 10);   // base point goes to the insertion
    EXPECT_DOUBLE_EQ(lcPropGetFloat(view, 1363), 14);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(view, 1364), 12);
    // A half turn about the insertion swings the 4 units to the left, 10 - 4 = 6. The sine of this
    // value is not exactly 0, hence the tolerance.
    lcPropPutFloat(ref, 3540, 3.14159265358979323846);
    EXPECT_NEAR(lcPropGetFloat(view, 1361), 6, 1e-9);
    EXPECT_EQ(lcPropGetInt(sym, 1319), 1);
}

// A cloned entity must not point back into its source drawing, so the things it depends on are
// copied or matched by name in the target.
TEST_F(Blocks, CloneIntoAnotherDrawingBringsLayerStyleAndBlockDefinition)
{
    // Source: a reference of block SYM (which nests block DOT) on layer PARCEL.
    const LcHandle parcel = lcDrwAddLayer(other, QStringLiteral("PARCEL"), QStringLiteral("0,128,255"), 0, 7);
    lcPropPutStr(parcel, 1003, QStringLiteral("parcelles"));
    const LcHandle dot = lcDrwAddBlock(other, QStringLiteral("DOT"), 0, 0);
    lcBlockAddPoint(dot, 0, 0);
    const LcHandle sym = lcDrwAddBlock(other, QStringLiteral("SYM"), 0, 0);
    Polyline({{0, 0}, {1, 0}, {1, 1}}, true, sym);
    lcBlockAddBlockRef(sym, dot, 0.5, 0.5, 1, 0);
    // The current layer is set before the reference is added, which is how the reference comes to
    // be on PARCEL.
    lcPropPutHandle(other, 511, parcel);
    const LcHandle ref = lcBlockAddBlockRef(otherModel, sym, 5, 5, 1, 0);
    lcPropPutStr(ref, 3033, QStringLiteral("LOT=0\u00FF"));
    lcPropPutInt(ref, 3002, 1234);
    const LcHandle text = lcBlockAddText2(otherModel, QStringLiteral("ici"), 0, 0, 0, 1, 1, 0, 0);
    const LcHandle style = lcDrwAddTextStyle(other, QStringLiteral("TOPO"), QStringLiteral("DejaVu Sans"));
    lcPropPutHandle(text, 3401, style);

    const LcHandle copy = lcBlockAddClone(model, ref);
    ASSERT_NE(copy, 0u);
    EXPECT_NE(copy, ref);
    const LcHandle copiedLayer = lcPropGetHandle(copy, 3013);
    // The layer is found by name in the target's own table, so the copy does not keep the source's
    // handle.
    EXPECT_EQ(copiedLayer, lcDrwGetObjectByName(drw, 1, QStringLiteral("PARCEL")));
    // The colour "0,128,255" reads back with blue in the high byte and red in the low one: FF, 80,
    // 00.
    EXPECT_EQ(lcPropGetInt(copiedLayer, 1128), 0xFF8000);
    EXPECT_EQ(lcPropGetInt(copiedLayer, 1132), 7);
    EXPECT_EQ(Str(copiedLayer, 1003), QStringLiteral("parcelles"));
    const LcHandle copiedBlock = lcPropGetHandle(copy, 3531);
    EXPECT_EQ(copiedBlock, lcDrwGetObjectByName(drw, 5, QStringLiteral("SYM")));
    // Property 1004 is the owning drawing.
    EXPECT_EQ(lcPropGetHandle(copiedBlock, 1004), drw);
    // The polyline and the nested reference to DOT.
    EXPECT_EQ(lcPropGetInt(copiedBlock, 1319), 2);
    EXPECT_NE(lcDrwGetObjectByName(drw, 5, QStringLiteral("DOT")), 0u) << "nested block comes too";
    EXPECT_EQ(Str(copy, 3033), QStringLiteral("LOT=0\u00FF"));
    EXPECT_EQ(lcPropGetInt(copy, 3002), 1234);
    EXPECT_NE(lcPropGetInt(copy, 3016), 0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(copy, 3532), 5);

    // A second clone reuses what the first one brought.
    const int blocks = lcDrwCountObjects(drw, 5);
    // Layer and blocks are now present under their names, so the number of blocks must not grow.
    lcBlockAddClone(model, ref);
    EXPECT_EQ(lcDrwCountObjects(drw, 5), blocks);

    const LcHandle textCopy = lcBlockAddClone(model, text);
    // Read as a string, property 3401 gives the style's name; read as a handle, it gives the style
    // itself, whose owner is checked next.
    EXPECT_EQ(Str(textCopy, 3401), QStringLiteral("TOPO"));
    EXPECT_EQ(lcPropGetHandle(lcPropGetHandle(textCopy, 3401), 1004), drw);
}

TEST_F(Blocks, BlocksFromAnotherDrawingReplaceSameNamedBlocksInPlace)
{
    const LcHandle mine = lcDrwAddBlock(drw, QStringLiteral("SYM"), 0, 0);
    lcBlockAddPoint(mine, 0, 0);
    // Made before the import, to show that existing references follow the new content.
    const LcHandle ref = lcBlockAddBlockRef(model, mine, 0, 0, 1, 0);
    const LcHandle theirs = lcDrwAddBlock(other, QStringLiteral("SYM"), 0, 0);
    Polyline({{0, 0}, {4, 0}}, false, theirs);
    Polyline({{0, 1}, {4, 1}}, false, theirs);
    lcDrwAddBlock(other, QStringLiteral("NEW"), 0, 0);
    // With a null pointer in place of a name, both SYM and NEW arrive from the other drawing.
    lcDrwAddBlockFromDrw(drw, nullptr, other, 1, 0);
    EXPECT_EQ(lcDrwGetObjectByName(drw, 5, QStringLiteral("SYM")), mine) << "same handle";
    // The two polylines have taken the place of the single point; the old content is not kept
    // beside them.
    EXPECT_EQ(lcPropGetInt(mine, 1319), 2);
    EXPECT_EQ(lcPropGetInt(lcBlockGetFirstEnt(mine), 3026), 102);
    // The reference needs no update, because the block kept its handle and only its content
    // changed.
    EXPECT_EQ(lcPropGetHandle(ref, 3531), mine);
    EXPECT_NE(lcDrwGetObjectByName(drw, 5, QStringLiteral("NEW")), 0u);
    EXPECT_EQ(lcDrwGetFirstObject(drw, 5), model) << "the model space stays first";
}

TEST_F(Blocks, ExplodeReplacesTheReferenceByPlacedCopies)
{
    const LcHandle zero = lcDrwGetObjectByName(drw, 1, QStringLiteral("0"));
    const LcHandle red = lcDrwAddLayer(drw, QStringLiteral("RED"), QStringLiteral("1"), 0, 0);
    const LcHandle sym = lcDrwAddBlock(drw, QStringLiteral("SYM"), 0, 0);
    const LcHandle inner = lcBlockAddPoint(sym, 1, 0);
    // The point is added while layer "0" is still current. RED is made current afterwards, so the
    // reference lands on RED and its content does not.
    EXPECT_EQ(lcPropGetHandle(inner, 3013), zero);
    lcPropPutHandle(drw, 511, red);
    const LcHandle ref = lcBlockAddBlockRef(model, sym, 10, 0, 2, 0);
    lcEntExplode(ref, 0);
    EXPECT_TRUE(lcPropGetBool(ref, 3027));
    const std::vector<LcHandle> all = Walk(model);
    ASSERT_EQ(all.size(), 1u);
    // Insertion 10 plus the point's 1 times scale 2.
    EXPECT_DOUBLE_EQ(lcPropGetFloat(all[0], 3102), 12);
    EXPECT_EQ(lcPropGetHandle(all[0], 3013), red) << "layer 0 content takes the reference's layer";
}

TEST_F(Blocks, ExplodePolylineGivesLinesAndArcs)
{
    // The third value is the bulge of the segment starting at that vertex: 1 gives a half circle,
    // here of radius 1 and length pi. The second segment is straight and 2 long.
    const LcHandle pl = Polyline({{0, 0, 1}, {2, 0}, {2, 2}}, false);
    // Read before exploding, while the polyline still exists.
    const double length = lcPropGetFloat(pl, 3308);
    lcEntExplode(pl, 0);
    const std::vector<LcHandle> pieces = Walk(model);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(lcPropGetInt(pieces[0], 3026), 104);
    EXPECT_EQ(lcPropGetInt(pieces[1], 3026), 101);
    // The arc's length and the line's length must add up to that of the polyline, so exploding
    // neither loses nor bends anything.
    EXPECT_NEAR(lcPropGetFloat(pieces[0], 3244) + lcPropGetFloat(pieces[1], 3131), length, 1e-9);
}

// A drawing must keep a current layer and a current text style, so deleting the current one makes
// the drawing fall back on a built-in one.
TEST_F(Blocks, DeletingCurrentObjectsFallsBack)
{
    const LcHandle zero = lcDrwGetObjectByName(drw, 1, QStringLiteral("0"));
    const LcHandle layer = lcDrwAddLayer(drw, QStringLiteral("GONE"), QStringLiteral("1"), 0, 0);
    // Made current before the point is added, so both the drawing and the point depend on the
    // layer when it is deleted.
    lcPropPutHandle(drw, 511, layer);
    const LcHandle p = lcBlockAddPoint(model, 0, 0);
    EXPECT_NE(lcDrwDeleteObject(drw, layer), 0);
    EXPECT_EQ(lcPropGetHandle(drw, 511), zero);
    EXPECT_EQ(lcPropGetHandle(p, 3013), zero) << "entities left on a deleted layer move to 0";
    EXPECT_EQ(lcDrwDeleteObject(drw, zero), 0) << "layer 0 stays";
    EXPECT_EQ(lcDrwDeleteObject(drw, model), 0) << "the model space stays";
    const LcHandle style = lcDrwAddTextStyle(drw, QStringLiteral("S2"), QStringLiteral("Arial"));
    lcPropPutHandle(drw, 514, style);
    EXPECT_NE(lcDrwDeleteObject(drw, style), 0);
    EXPECT_EQ(lcPropGetHandle(drw, 514), lcDrwGetObjectByName(drw, 3, QStringLiteral("Standard")));
}

TEST_F(Blocks, TableIdsStartAboveTwoAndAreNeverReused)
{
    const LcHandle a = lcDrwAddLayer(drw, QStringLiteral("A"), QStringLiteral("1"), 0, 0);
    // Property 1001 is the object's id within its table, separate from its handle.
    const int idA = lcPropGetInt(a, 1001);
    for (LcHandle o = lcDrwGetFirstObject(drw, 1); o; o = lcDrwGetNextObject(drw, o))
        EXPECT_GT(lcPropGetInt(o, 1001), 2);
    EXPECT_EQ(lcDrwGetObjectByID(drw, 1, idA), a);
    lcDrwDeleteObject(drw, a);
    const LcHandle b = lcDrwAddLayer(drw, QStringLiteral("B"), QStringLiteral("1"), 0, 0);
    // A is gone by now, yet its number is not given out again: an id kept elsewhere cannot come to
    // mean another layer.
    EXPECT_GT(lcPropGetInt(b, 1001), idA);
    EXPECT_EQ(lcDrwGetObjectByID(drw, 1, idA), 0u);
}

TEST_F(Blocks, RenamingToAnExistingNameIsToleratedAndLookupsFindTheFirst)
{
    const LcHandle zero = lcDrwGetObjectByName(drw, 1, QStringLiteral("0"));
    const LcHandle cls = lcDrwAddLayer(drw, QStringLiteral("CLASS"), QStringLiteral("1"), 0, 0);
    // Adding a second "0" is refused, but setting the name property is not, so two layers may
    // share a name.
    lcPropPutStr(cls, 1002, QStringLiteral("0"));
    EXPECT_EQ(Str(cls, 1002), QStringLiteral("0"));
    // Layer "0" comes first in the table, so the lookup still finds the original.
    EXPECT_EQ(lcDrwGetObjectByName(drw, 1, QStringLiteral("0")), zero);
}

TEST_F(Blocks, PurgeRemovesWhatNothingUses)
{
    const LcHandle used = lcDrwAddLayer(drw, QStringLiteral("USED"), QStringLiteral("1"), 0, 0);
    const LcHandle empty = lcDrwAddLayer(drw, QStringLiteral("EMPTY"), QStringLiteral("1"), 0, 0);
    const LcHandle group = lcDrwAddLayer(drw, QStringLiteral("GROUP"), QStringLiteral("1"), 0, 0);
    // These two values are what sets GROUP apart from EMPTY: neither layer holds an entity, yet
    // GROUP must survive.
    lcPropPutInt(group, 1016, -1);
    lcPropPutInt(group, 1017, -1);
    const LcHandle parent = lcDrwAddLayer(drw, QStringLiteral("PARENT"), QStringLiteral("1"), 0, 0);
    const LcHandle child = lcDrwAddLayer(drw, QStringLiteral("CHILD"), QStringLiteral("1"), 0, 0);
    // The child names its parent by id, not by handle. PARENT holds no entity itself and is kept
    // for the sake of CHILD.
    lcPropPutInt(child, 1017, lcPropGetInt(parent, 1001));
    lcPropPutHandle(lcBlockAddPoint(model, 0, 0), 3013, used);
    lcPropPutHandle(lcBlockAddPoint(model, 1, 0), 3013, child);
    const LcHandle unusedBlock = lcDrwAddBlock(drw, QStringLiteral("UNUSED"), 0, 0);
    const LcHandle nested = lcDrwAddBlock(drw, QStringLiteral("NESTED"), 0, 0);
    // The one reference to NESTED sits in a block that is itself unused, so NESTED must go
    // together with UNUSED.
    lcBlockAddBlockRef(unusedBlock, nested, 0, 0, 1, 0);
    const LcHandle usedBlock = lcDrwAddBlock(drw, QStringLiteral("USEDBLOCK"), 0, 0);
    lcBlockAddBlockRef(model, usedBlock, 0, 0, 1, 0);
    const LcHandle style = lcDrwAddTextStyle(drw, QStringLiteral("UNUSEDSTYLE"), QString());
    EXPECT_NE(lcDrwPurge(drw), 0);
    EXPECT_EQ(lcDrwGetObjectByName(drw, 1, QStringLiteral("EMPTY")), 0u);
    // The handle of a purged object may still be asked: its type reads as 0.
    EXPECT_EQ(lcPropGetInt(empty, 3026), 0) << "a purged object's handle answers nothing";
    for (const char* kept : {"0", "USED", "GROUP", "PARENT", "CHILD"})
        EXPECT_NE(lcDrwGetObjectByName(drw, 1, QString::fromLatin1(kept)), 0u) << kept;
    EXPECT_EQ(lcDrwGetObjectByName(drw, 5, QStringLiteral("UNUSED")), 0u);
    EXPECT_EQ(lcDrwGetObjectByName(drw, 5, QStringLiteral("NESTED")), 0u) << "used only by a purged block";
    EXPECT_NE(lcDrwGetObjectByName(drw, 5, QStringLiteral("USEDBLOCK")), 0u);
    EXPECT_EQ(lcDrwGetObjectByName(drw, 3, QStringLiteral("UNUSEDSTYLE")), 0u);
    // The built-in entries stay even though nothing in this drawing uses them.
    EXPECT_NE(lcDrwGetObjectByName(drw, 3, QStringLiteral("Standard")), 0u);
    EXPECT_NE(lcDrwGetObjectByName(drw, 2, QStringLiteral("ByBlock")), 0u);
    (void)style;
}

TEST_F(Blocks, SortObjectsKeepsLayerZeroAndModelSpaceFirst)
{
    // Both pairs are added in reverse order, so a sort that did nothing would fail below.
    lcDrwAddLayer(drw, QStringLiteral("b"), QStringLiteral("1"), 0, 0);
    lcDrwAddLayer(drw, QStringLiteral("A"), QStringLiteral("1"), 0, 0);
    lcDrwAddBlock(drw, QStringLiteral("Z"), 0, 0);
    lcDrwAddBlock(drw, QStringLiteral("C"), 0, 0);
    ASSERT_NE(lcDrwSortObjects(drw, 0), 0);
    QStringList layers, blocks;
    for (LcHandle o = lcDrwGetFirstObject(drw, 1); o; o = lcDrwGetNextObject(drw, o))
        layers << Str(o, 1002);
    for (LcHandle o = lcDrwGetFirstObject(drw, 5); o; o = lcDrwGetNextObject(drw, o))
        blocks << Str(o, 1002);
    EXPECT_EQ(layers, (QStringList{QStringLiteral("0"), QStringLiteral("A"), QStringLiteral("b")}));
    // The model space is first whatever its name; the other blocks are sorted after it.
    EXPECT_EQ(blocks.first(), Str(model, 1002));
    EXPECT_EQ(blocks.mid(1), (QStringList{QStringLiteral("C"), QStringLiteral("Z")}));
}

} // namespace
