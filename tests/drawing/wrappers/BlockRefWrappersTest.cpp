// BlockRefWrappersTest.cpp: block references and attributes against the
// program's engine: the "SCO" dependents on erase and explode (cycles
// included), attribute listings, comparisons, nested blocks and the copy of
// common properties.
#include "tests/drawing/RealEngine.h"

#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/DataString.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"

#include <gtest/gtest.h>

namespace {

// Fixture for tests that need block references: before a test body runs, the drawing holds a block
// SYMBOLE with one point in it, and AddRef places references to that block in the model.
class BlockRefWrappers : public RealEngineTest {
protected:
    void SetUp() override
    {
        RealEngineTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it is tested here;
        // without this the lines below would call the engine in a test already marked as skipped.
        if (IsSkipped())
            return;
        symbol = lcDrwAddBlock(drawing, QStringLiteral("SYMBOLE"), 0.0, 0.0);
        ASSERT_NE(symbol, 0u);
        cPoint inside;
        // The point gives the block a content of its own;
        // SetBlockInt3010ReachesNestedBlocksAndSkipsReferences reads it back as the block's first
        // entity.
        inside.Add(symbol, 0.0, 0.0, 0.0);
    }

    // Returns the bare handle and drops the wrapper: the reference lives in the model, and a test
    // wraps the handle again when it needs the methods. The elevation stays 0.
    LcHandle AddRef(double x = 0.0, double y = 0.0)
    {
        cBlockRef ref;
        return ref.Add(model, symbol, x, y, 0.0, 1.0, 0.0);
    }

    // Reads a flag on the entity itself, so it is called with the handle of an entity that has
    // already been erased.
    static bool Erased(LcHandle e) { return lcPropGetBool(e, LC_PROP_ENT_FLAG_3027) != 0; }

    LcHandle symbol = 0;
};

TEST_F(BlockRefWrappers, AddWritesTheElevation)
{
    cBlockRef ref;
    const LcHandle h = ref.Add(model, symbol, 3.0, 4.0, 7.5, 1.0, 0.0);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(ref.GetX(), 3.0);
    EXPECT_EQ(lcPropGetFloat(h, LC_PROP_ENT_Z), 7.5);
    EXPECT_EQ(ref.GetBlock(), symbol);
    EXPECT_EQ(ref.GetRefBlock(), symbol);
    double x = 0, y = 0, z = 0;
    int32_t flag = 0;
    // The elevation does not come through the walk: vertex 0 answers z = 0 although the reference
    // was added at 7.5, while GetInsertPoint answers 7.5 and returns the entity's type code.
    EXPECT_EQ(ref.GetVertex(1, x, y, z, flag), -1) << "the walk yields only the insertion point";
    EXPECT_EQ(ref.GetVertex(0, x, y, z, flag), 1);
    EXPECT_EQ(z, 0.0);
    EXPECT_EQ(ref.GetInsertPoint(x, y, z), LC_ENT_BLOCKREF);
    EXPECT_EQ(z, 7.5);
}

TEST_F(BlockRefWrappers, EraseTakesTheListedReferencesAndLeavesOtherKinds)
{
    cBlockRef a(AddRef());
    cBlockRef listed(AddRef());
    cPline other;
    other.Add(model, 0, 0, 0);
    const int32_t listedId = listed.GetId();
    const int32_t otherId = other.GetId();
    // The list holds ids, not handles, separated by bars. The 0 and the text abc name no entity
    // and must not stop the walk before the last field, which is the id of a real polyline; that
    // one stays because it is not a block reference.
    EntSetXData(a.Handle(), QStringLiteral("SCO"),
                QString::number(listedId) + QStringLiteral("|0|abc|") + QString::number(otherId));
    EXPECT_EQ(a.Erase(1), 1);
    EXPECT_TRUE(Erased(a.Handle()));
    EXPECT_TRUE(Erased(listed.Handle()));
    EXPECT_FALSE(Erased(other.Handle()));
}

// Two references that list each other, and one that lists itself: each is
// erased once and the erase returns (followed without a guard, the listing
// never ends).
TEST_F(BlockRefWrappers, EraseEndsOnCyclicDependents)
{
    cBlockRef a(AddRef());
    cBlockRef b(AddRef());
    EntSetXData(a.Handle(), QStringLiteral("SCO"), QString::number(b.GetId()));
    EntSetXData(b.Handle(), QStringLiteral("SCO"), QString::number(a.GetId()));
    EXPECT_EQ(a.Erase(1), 1);
    EXPECT_TRUE(Erased(a.Handle()));
    EXPECT_TRUE(Erased(b.Handle()));

    cBlockRef self(AddRef());
    EntSetXData(self.Handle(), QStringLiteral("SCO"), QString::number(self.GetId()));
    EXPECT_EQ(self.Erase(1), 1);
    EXPECT_TRUE(Erased(self.Handle()));
}

TEST_F(BlockRefWrappers, ExplodeRemovesTheKeyFromTheListedReferencesOnly)
{
    cBlockRef a(AddRef());
    cBlockRef b(AddRef());
    // b carries its own SCO and a second key, so the test can tell a removal of SCO on b from a
    // removal of all its data.
    EntSetXData(b.Handle(), QStringLiteral("SCO"), QStringLiteral("99"));
    EntSetXData(b.Handle(), QStringLiteral("LOT"), QStringLiteral("0"));
    a.Explode();
    EXPECT_EQ(EntGetXData(b.Handle(), QStringLiteral("SCO")), QStringLiteral("99")) << "no SCO on a: nothing";
    EntSetXData(a.Handle(), QStringLiteral("SCO"), QString::number(b.GetId()));
    a.Explode();
    // An empty QString equals a null one, so this holds whether the key is gone or merely holds an
    // empty text.
    EXPECT_EQ(EntGetXData(b.Handle(), QStringLiteral("SCO")), QString());
    EXPECT_EQ(EntGetXData(b.Handle(), QStringLiteral("LOT")), QStringLiteral("0"));
    // The key is removed from the listed reference alone: a keeps its own list, and exploding it
    // does not set its erased flag.
    EXPECT_EQ(EntGetXData(a.Handle(), QStringLiteral("SCO")), QString::number(b.GetId()));
    EXPECT_FALSE(Erased(a.Handle()));
}

TEST_F(BlockRefWrappers, AttributesAreListedAndJoined)
{
    cBlockRef plain(AddRef());
    EXPECT_EQ(plain.GetAttributeValues(), QStringLiteral(" "));
    StringObjectList list;
    // The entry left in the list beforehand shows that ListAttributes empties its target even when
    // the reference has no attribute.
    list.append({QStringLiteral("stale"), 1});
    EXPECT_EQ(plain.ListAttributes(list), 0);
    EXPECT_TRUE(list.isEmpty());

    cBlockRef ref(AddRef());
    const QString tag = QStringLiteral("NUM"), prompt = QStringLiteral("Numéro");
    const QString a = QStringLiteral("A"), b = QStringLiteral("B");
    // Both attributes share one tag and prompt, so the results below also show that they are not
    // merged by tag.
    const LcHandle first = lcBlkRefAddAtt(ref.Handle(), tag, prompt, a, 0.0, 0.0, 1.0, 0.0);
    lcBlkRefAddAtt(ref.Handle(), tag, prompt, b, 0.0, 0.0, 1.0, 0.0);
    EXPECT_EQ(ref.GetAttributeValues(), QStringLiteral("A|B|"));
    ASSERT_EQ(ref.ListAttributes(list), 2);
    EXPECT_TRUE(list[0].text.startsWith(QStringLiteral("NUM|Numéro|A|"))) << list[0].text.toStdString();
    EXPECT_TRUE(list[0].text.endsWith(QLatin1Char(' ')));
    EXPECT_EQ(list[0].object, first);
}

TEST_F(BlockRefWrappers, CompareTestsPositionThenSizesAndAngle)
{
    cBlockRef a(AddRef(1.0, 1.0));
    cBlockRef turned(AddRef(1.0, 1.0));
    turned.SetAngle(0.1);
    double dx = 0, dy = 0;
    // The two references differ by 0.1 in angle only: beyond the tolerance 0.01 this gives -3,
    // within 0.2 it gives 1.
    EXPECT_EQ(a.Compare(turned.Handle(), dx, dy, 0, 0.01), -3.0);
    EXPECT_EQ(a.Compare(turned.Handle(), dx, dy, 0, 0.2), 1.0);
    // Both references stand at (1, 1), so a given translation of 5 along x puts them 5 apart, far
    // over 0.2, and the position test fails before the angle is looked at.
    dx = 5.0;
    dy = 0.0;
    EXPECT_EQ(a.Compare(turned.Handle(), dx, dy, 1, 0.2), -2.0) << "the given translation is used";
    EXPECT_EQ(a.Compare(symbol, dx, dy, 0, 0.2), -1.0) << "not a block reference";
    EXPECT_EQ(a.SameGeometry(turned.Handle(), 0.01), -3);
}

TEST_F(BlockRefWrappers, SetBlockInt3010ReachesNestedBlocksAndSkipsReferences)
{
    const LcHandle outerBlock = lcDrwAddBlock(drawing, QStringLiteral("EXTERNE"), 0.0, 0.0);
    cPoint own;
    own.Add(outerBlock, 1.0, 1.0, 0.0);
    cBlockRef nested;
    nested.Add(outerBlock, symbol, 0.0, 0.0, 0.0, 1.0, 0.0);
    cBlockRef top;
    top.Add(model, outerBlock, 0.0, 0.0, 0.0, 1.0, 0.0);

    top.SetBlockInt3010(42);
    EXPECT_EQ(lcPropGetInt(own.Handle(), LC_PROP_ENT_INT_3010), 42);
    EXPECT_EQ(lcPropGetInt(lcBlockGetFirstEnt(symbol), LC_PROP_ENT_INT_3010), 42) << "the nested block";
    // The value goes to the points inside the blocks; the nested reference and the top one,
    // through which the call was made, both keep 0.
    EXPECT_EQ(lcPropGetInt(nested.Handle(), LC_PROP_ENT_INT_3010), 0);
    EXPECT_EQ(lcPropGetInt(top.Handle(), LC_PROP_ENT_INT_3010), 0);
}

TEST_F(BlockRefWrappers, EngineRefusesASelfContainingBlock)
{
    cBlockRef inside;
    EXPECT_EQ(inside.Add(symbol, symbol, 0.0, 0.0, 0.0, 1.0, 0.0), 0u);
    const LcHandle other = lcDrwAddBlock(drawing, QStringLiteral("AUTRE"), 0.0, 0.0);
    cBlockRef ref;
    // SYMBOLE now contains a reference to AUTRE. Turning that reference to SYMBOLE would make the
    // block contain itself, and since SetRefBlock is not checked for a result here, the refusal is
    // seen by reading the block back.
    ref.Add(symbol, other, 0.0, 0.0, 0.0, 1.0, 0.0);
    ASSERT_NE(ref.Handle(), 0u);
    ref.SetRefBlock(symbol);
    EXPECT_EQ(ref.GetRefBlock(), other) << "the write that would make a cycle is ignored";
}

TEST_F(BlockRefWrappers, ImportDependenciesFindsTheBlockByName)
{
    cBlockRef source(AddRef());
    const LcHandle other = lcCreateDrawing();
    lcDrwNew(other, QString(), 0);
    const LcHandle otherModel = lcDrwGetFirstObject(other, LC_OBJ_BLOCK);
    const LcHandle otherBlock = lcDrwAddBlock(other, QStringLiteral("DIFFERENT"), 0.0, 0.0);
    cBlockRef copy;
    copy.Add(otherModel, otherBlock, 0.0, 0.0, 0.0, 1.0, 0.0);
    copy.ImportDependencies(source.Handle());
    EXPECT_EQ(copy.GetRefBlock(), 0u) << "no block of that name: none, and none copied";
    // The two blocks are the model and DIFFERENT, so SYMBOLE was not brought over from the
    // source's drawing.
    EXPECT_EQ(lcDrwCountObjects(other, LC_OBJ_BLOCK), 2);
    const LcHandle same = lcDrwAddBlock(other, QStringLiteral("SYMBOLE"), 0.0, 0.0);
    copy.ImportDependencies(source.Handle());
    EXPECT_EQ(copy.GetRefBlock(), same);
    lcDeleteDrawing(other);
}

TEST_F(BlockRefWrappers, CopyPropsTakesTheFillColourOfTheSourcesLayer)
{
    cLayer layer;
    // Three distinct colours tell the origins apart: red for the layer, blue for the source's own
    // fill, green for its own colour. The copy ends with a red fill and a green colour, so the
    // blue is not carried over.
    const LcHandle red = layer.FindOrAdd(drawing, QStringLiteral("ROUGE"), QStringLiteral("255,0,0"), 0, 1);
    cPline source;
    source.Add(model, 0, 1, 0);
    source.SetLayer(red);
    source.SetFillColor(QStringLiteral("0,0,255"));
    source.SetColor(QStringLiteral("0,255,0"));
    source.SetId(1234);
    cPline target;
    target.Add(model, 0, 1, 0);
    target.CopyProps(source.Handle());
    EXPECT_EQ(target.PropText(LC_PROP_ENT_FILLCOLOR), QStringLiteral("255,0,0"));
    EXPECT_EQ(target.GetColor(), QStringLiteral("0,255,0"));
    // The id is copied as well, so source and target then share 1234.
    EXPECT_EQ(target.GetId(), 1234);
    EXPECT_EQ(target.GetLayer(), red);
    target.SetFillColor(QString());
    // An empty fill colour reads back as a single space, not as an empty text.
    EXPECT_EQ(target.PropText(LC_PROP_ENT_FILLCOLOR), QStringLiteral(" "));
}

TEST_F(BlockRefWrappers, UserDataIsAKeyPassedThrough)
{
    cPoint point;
    point.Add(model, 0.0, 0.0, 0.0);
    // A negative value and the largest 32-bit integer must both come back unchanged.
    point.SetUserData(-17);
    EXPECT_EQ(point.GetUserData(), -17);
    point.SetUserData(2147483647);
    EXPECT_EQ(point.GetUserData(), 2147483647);
}

} // namespace
