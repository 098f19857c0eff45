// WrappersTest.cpp: the table-object and drawing wrappers against the
// program's engine: names and texts written in place of empty ones, the
// find-or-add and copy operations, the layer data table and the drawing's
// object walks.
#include "tests/drawing/RealEngine.h"

#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/DataString.h"
#include "drawing/wrappers/DrawingWrappers.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"

#include <gtest/gtest.h>

namespace {

// Drives the wrappers on the drawing and model block that the base fixture provides, and reads
// results back through a wrapper or through direct lcProp calls on the same handle. The shared
// state to watch is the drawing's current layer: Layer() goes through FindOrAdd, which makes its
// layer current, and points added afterwards land on that layer. Several tests depend on this
// order of calls. Wrappers are short-lived views, so handles are passed around freely after the
// wrapper that gave them is gone, and extra drawings are deleted by hand.
class TableWrappers : public RealEngineTest {
protected:
    LcHandle Layer(const QString& name, const QString& color = QStringLiteral("7"))
    {
        cLayer layer;
        return layer.FindOrAdd(drawing, name, color, 0, 1);
    }

    // Changes one key by reading the object's whole data string, editing it in cXData and writing
    // the full text back. The write is needed because cXData is given a text, not the object's
    // handle.
    static void PutData(LcHandle object, const QString& key, const QString& value)
    {
        cXData data(GetObjectText(object));
        data.Set(key, value);
        lcPropPutStr(object, LC_PROP_TABLE_DATA, data.Text());
    }
};

TEST_F(TableWrappers, EmptyTextsAreWrittenAsTheirStandIns)
{
    cLayer layer(Layer(QStringLiteral("BATI")));
    // An empty name becomes a visible error text, while the empty texts below become a single
    // blank.
    layer.SetName(QString());
    EXPECT_EQ(layer.GetName(), QStringLiteral("<erreur Nom>"));
    layer.SetDescription(QString());
    EXPECT_EQ(layer.GetDescription(), QStringLiteral(" "));
    layer.SetColor(QString());
    EXPECT_EQ(layer.GetColor(), QStringLiteral(" "));
    layer.SetProp1126(QString());
    EXPECT_EQ(lcPropGetQString(layer.GetHandle(), LC_PROP_LAYER_COLOR_1126), QStringLiteral(" "));
}

TEST_F(TableWrappers, FindOrAddKeepsAnExistingLayerButMakesItCurrent)
{
    const LcHandle first = Layer(QStringLiteral("ROUTE"), QStringLiteral("255,0,0"));
    // Adding a second layer takes the current place away from ROUTE, so the last check shows that
    // finding ROUTE gives it back.
    Layer(QStringLiteral("AUTRE"));
    cLayer again;
    // Zeroing the colour copy makes the later comparison meaningful: it can match the colour value
    // again only if FindOrAdd rewrites it for a layer that already exists.
    lcPropPutInt(first, LC_PROP_TABLE_COLOR_COPY, 0);
    // The new colour and the 5 must be ignored: the layer keeps 255,0,0 and the 1 that Layer()
    // passed when it was made.
    EXPECT_EQ(again.FindOrAdd(drawing, QStringLiteral("ROUTE"), QStringLiteral("0,255,0"), 0, 5), first);
    EXPECT_EQ(again.GetColor(), QStringLiteral("255,0,0"));
    EXPECT_EQ(again.GetInt1132(), 1);
    EXPECT_EQ(lcPropGetInt(first, LC_PROP_TABLE_COLOR_COPY), again.GetColorValue());
    EXPECT_EQ(lcPropGetHandle(drawing, LC_PROP_DRW_LAYER), first);
}

namespace refresh {
int calls = 0;
int lastFlag = -1;
// A plain function has no object to record into, so the count and the last flag live at namespace
// scope and the test resets the count itself.
void Record(int32_t flag)
{
    ++calls;
    lastFlag = flag;
}
} // namespace refresh

TEST_F(TableWrappers, FindOrAddRefreshesTheLayerWindowWithItsFlag)
{
    refresh::calls = 0;
    SetLayerRefreshHandler(refresh::Record);
    // Set to 0 so that the flag received can be told from the 1 put back at the end and from the
    // -1 lastFlag starts with.
    LayerRefreshFlag = 0;
    Layer(QStringLiteral("A"));
    EXPECT_EQ(refresh::calls, 1);
    EXPECT_EQ(refresh::lastFlag, 0);
    // The handler and the flag are put back after EXPECT checks, which do not leave the test when
    // they fail, so this cleanup is still reached.
    SetLayerRefreshHandler(nullptr);
    LayerRefreshFlag = 1;
}

// A layer copied into another drawing keeps its look and its data string,
// so that the column definitions "COL" survive; an existing layer of that
// name takes them instead of a second one being added.
TEST_F(TableWrappers, CopyToFindsOrMakesTheLayerWithItsDataString)
{
    cLayer source(Layer(QStringLiteral("PARCELLE"), QStringLiteral("10,20,30")));
    source.SetDescription(QStringLiteral("Parcelles"));
    source.SetPrintable(false);
    // Each definition ends with "|" and its fields are split by backslashes. Here the first field,
    // 1, is the index and the fifth, SURFACE, is the column name, hence the index 1 expected
    // below.
    PutData(source.GetHandle(), QStringLiteral("COL"), QStringLiteral("1\\a\\b\\c\\SURFACE|"));

    const LcHandle other = lcCreateDrawing();
    lcDrwNew(other, QString(), 0);
    // Round 0 has to create the layer in the other drawing; round 1 finds it there and must give
    // the same results.
    for (int round = 0; round < 2; ++round) {
        cLayer copy;
        const LcHandle made = copy.CopyTo(other, source.GetHandle());
        ASSERT_NE(made, 0u);
        EXPECT_EQ(copy.GetDrawing(), other);
        EXPECT_EQ(copy.GetName(), QStringLiteral("PARCELLE"));
        EXPECT_EQ(copy.GetColor(), QStringLiteral("10,20,30"));
        EXPECT_EQ(copy.GetDescription(), QStringLiteral("Parcelles"));
        EXPECT_FALSE(copy.GetPrintable());
        EXPECT_EQ(lcPropGetQString(made, LC_PROP_LAYER_COLOR_1126), QStringLiteral("10,20,30"));
        EXPECT_EQ(copy.GetColumnIndex(QStringLiteral("SURFACE")), 1);
        if (round == 0) {
            // The destination's layer drifts; the second copy brings it back.
            copy.SetColor(QStringLiteral("1"));
            // With "COL" emptied the column index would be -1, so the second round passes only if
            // the data string is copied again.
            PutData(made, QStringLiteral("COL"), QString());
        }
    }
    // Walks the whole layer table, adding 1 for a matching name and 0 otherwise; a total of 2
    // would mean the second round added a duplicate.
    int layers = 0;
    for (LcHandle l = lcDrwGetFirstObject(other, LC_OBJ_LAYER); l != 0; l = lcDrwGetNextObject(other, l))
        layers += cLayer(l).GetName() == QStringLiteral("PARCELLE");
    EXPECT_EQ(layers, 1);
    EXPECT_NE(lcPropGetHandle(other, LC_PROP_DRW_LAYER), FindTableObject(other, QStringLiteral("PARCELLE"), LC_OBJ_LAYER))
        << "the copy does not become current";
    lcDeleteDrawing(other);
}

// The name becomes part of the generated test's name, so it must be unique and hold no blanks or
// punctuation.
struct ColumnCase {
    const char* name;
    const char* definitions;
    const char* column;
    int32_t index;
};

class LayerColumns : public TableWrappers, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(LayerColumns, IndexOfTheNamedColumn)
{
    cLayer layer(Layer(QStringLiteral("DONNEES")));
    layer.SetColumnDefs(QString::fromUtf8(GetParam().definitions));
    EXPECT_EQ(layer.GetColumnIndex(QString::fromUtf8(GetParam().column)), GetParam().index);
}

// The answer is the number written in the matching item, so "2\x\x\x\SURFACE|" gives 2. An item
// whose name matches but whose number cannot be read, such as "un", gives -1 just like an unknown
// name.
INSTANTIATE_TEST_SUITE_P(
    Definitions, LayerColumns,
    ::testing::Values(ColumnCase{"NoColumns", "", "NOM", -1},
                      ColumnCase{"SecondColumn", "1\\x\\x\\x\\NOM|2\\x\\x\\x\\SURFACE|", "SURFACE", 2},
                      ColumnCase{"IndexNotANumber", "un\\x\\x\\x\\NOM|", "NOM", -1},
                      ColumnCase{"UnknownName", "1\\x\\x\\x\\NOM|", "AUTRE", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableWrappers, ColumnValueComesFromEntitiesOfTheLayer)
{
    cLayer layer(Layer(QStringLiteral("DONNEES")));
    PutData(layer.GetHandle(), QStringLiteral("COL"), QStringLiteral("3\\x\\x\\x\\NOM|"));
    cPoint point;
    point.Add(model, 0.0, 0.0, 0.0);
    // The value's key is the column mark followed by the index from the definition. NOM is the
    // sole column yet has index 3, so the lookup must use the written 3 and not the item's
    // position.
    EntSetXData(point.Handle(), QString(QChar(kDataStringColumnMark)) + QStringLiteral("3"), QStringLiteral("Dupont"));
    EXPECT_EQ(layer.GetColumnValue(point.Handle(), QStringLiteral("NOM")), QStringLiteral("Dupont"));
    // The point still carries its value under the key; moving it to another layer is enough for
    // DONNEES to answer an empty text.
    point.SetLayer(Layer(QStringLiteral("AUTRE")));
    EXPECT_EQ(layer.GetColumnValue(point.Handle(), QStringLiteral("NOM")), QString());
}

TEST_F(TableWrappers, DataTableFlagIsKeptOnTheLayer)
{
    cLayer layer(Layer(QStringLiteral("DONNEES")));
    layer.SetColumnDefs(QStringLiteral("1\\x\\x\\x\\NOM|"));
    EXPECT_EQ(FindKeyValue(layer.GetHandle(), QStringLiteral("COL")), QStringLiteral("1\\x\\x\\x\\NOM|"))
        << "kept in the layer's data string";
    EXPECT_FALSE(layer.GetDataTableFlag());
    // The flag is switched on and off over existing column definitions, because neither change may
    // disturb "COL", as the last check confirms.
    layer.SetDataTableFlag(true);
    EXPECT_TRUE(layer.GetDataTableFlag());
    layer.SetDataTableFlag(false);
    EXPECT_FALSE(layer.GetDataTableFlag());
    EXPECT_EQ(layer.GetColumnIndex(QStringLiteral("NOM")), 1) << "the columns stay";
}

TEST_F(TableWrappers, CountEntitiesAndClear)
{
    cLayer layer(Layer(QStringLiteral("POINTS")));
    const LcHandle empty = lcDrwAddBlock(drawing, QStringLiteral("VIDE"), 0.0, 0.0);
    EXPECT_EQ(layer.CountEntities(empty), 0);
    // No layer is given to the points: they count for POINTS because Layer() made it current just
    // before.
    for (int i = 0; i < 3; ++i) {
        cPoint point;
        point.Add(model, i, 0.0, 0.0);
    }
    EXPECT_EQ(layer.CountEntities(model), 3);
    // A wrapper with no handle clears nothing and answers 0; the three points are still there for
    // the real Clear that follows.
    EXPECT_EQ(cLayer().Clear(model), 0) << "without a handle";
    layer.Clear(model);
    EXPECT_EQ(layer.CountEntities(model), 0);
}

TEST_F(TableWrappers, LayerSavesItsVisibilityAndWalksItsTable)
{
    cLayer layer(Layer(QStringLiteral("ISOLE")));
    layer.SetVisible(false);
    layer.SaveVisible();
    // Visibility is changed after the save, so the false read next comes from the saved copy and
    // not from the present state.
    layer.SetVisible(true);
    EXPECT_FALSE(layer.SavedVisible());
    EXPECT_EQ(layer.GetProp1018(), 0);
    layer.SetParentId(-2);
    EXPECT_EQ(layer.GetParentId(), -2);
    layer.SetGisType(1004);
    EXPECT_EQ(layer.GetInt1016(), 1004);
    layer.SetProp1020(3);
    EXPECT_EQ(layer.GetProp1020(), 3);
    // Takes the drawing rather than one layer, and brings the 3 set above back to 0.
    ResetLayerFlag1020(drawing);
    EXPECT_EQ(layer.GetProp1020(), 0);

    cLayer walk;
    int count = 0;
    // The walk ends when Next leaves the wrapper with a zero handle; its count must agree with the
    // engine's own.
    for (walk.First(drawing); walk.GetHandle() != 0; walk.Next(drawing))
        ++count;
    EXPECT_EQ(count, lcDrwCountObjects(drawing, LC_OBJ_LAYER));
    cLayer byName;
    EXPECT_EQ(byName.FindByName(drawing, QStringLiteral("ISOLE")), layer.GetHandle());
    cLayer byId;
    EXPECT_EQ(byId.FindById(drawing, layer.GetId()), layer.GetHandle());
}

TEST_F(TableWrappers, SetCurrentByNameOfAMissingName)
{
    const LcHandle current = Layer(QStringLiteral("COURANT"));
    cLayer layer;
    // A failed lookup answers 0 and leaves the current layer as it was.
    EXPECT_EQ(layer.SetCurrentByName(drawing, QStringLiteral("ABSENT")), 0u);
    EXPECT_EQ(lcPropGetHandle(drawing, LC_PROP_DRW_LAYER), current) << "a null owner drawing takes nothing";
    cLayer zero;
    // The test never adds a layer "0": the drawing already has one.
    EXPECT_NE(zero.SetCurrentByName(drawing, QStringLiteral("0")), 0u);
    EXPECT_EQ(lcPropGetHandle(drawing, LC_PROP_DRW_LAYER), zero.GetHandle());
}

TEST_F(TableWrappers, TextStyleCopyIntoADrawingThatHasItCopiesNothing)
{
    cTextStyle style;
    style.FindOrAdd(drawing, QStringLiteral("TOPO"), QStringLiteral("Arial"));
    style.SetReal(LC_PROP_TEXTSTYLE_REAL_1178, 2.5);
    style.SetDescription(QStringLiteral("Topographie"));

    const LcHandle other = lcCreateDrawing();
    lcDrwNew(other, QString(), 0);
    const LcHandle before = lcPropGetHandle(other, LC_PROP_DRW_TEXTSTYLE);
    cTextStyle existing;
    const LcHandle there = existing.FindOrAdd(other, QStringLiteral("TOPO"), QStringLiteral("Courier"));
    // FindOrAdd has just made TOPO current in this drawing. Putting the earlier style back lets
    // the check below show that CopyTo does not change it when the style already exists.
    lcPropPutHandle(other, LC_PROP_DRW_TEXTSTYLE, before);
    EXPECT_EQ(style.CopyTo(other), there);
    EXPECT_EQ(existing.GetFont(), QStringLiteral("Courier"));
    EXPECT_EQ(lcPropGetHandle(other, LC_PROP_DRW_TEXTSTYLE), before) << "the current style stays";

    // The third drawing lacks the style, so here CopyTo takes over font, real value and
    // description and makes the copy current, unlike the layer copy, which leaves the current
    // layer alone.
    const LcHandle third = lcCreateDrawing();
    lcDrwNew(third, QString(), 0);
    const cTextStyle copy(style.CopyTo(third));
    EXPECT_EQ(copy.GetFont(), QStringLiteral("Arial"));
    EXPECT_EQ(copy.GetReal(LC_PROP_TEXTSTYLE_REAL_1178), 2.5);
    EXPECT_EQ(copy.GetDescription(), QStringLiteral("Topographie"));
    EXPECT_EQ(lcPropGetHandle(third, LC_PROP_DRW_TEXTSTYLE), copy.GetHandle());
    lcDeleteDrawing(other);
    lcDeleteDrawing(third);
}

TEST_F(TableWrappers, BlockFindOrAddAndFreeNames)
{
    cBlock block;
    const LcHandle made = block.FindOrAdd(drawing, QStringLiteral("SYMB"), 1.0, 2.0);
    ASSERT_NE(made, 0u);
    // The name alone decides: the different base point is no reason for a second block.
    EXPECT_EQ(cBlock().FindOrAdd(drawing, QStringLiteral("SYMB"), 0.0, 0.0), made);
    // A taken name gets a number, SYMB giving SYMB1, while an unused one comes back unchanged.
    EXPECT_EQ(cBlock::FreeName(drawing, QStringLiteral("SYMB")), QStringLiteral("SYMB1"));
    EXPECT_EQ(cBlock::FreeName(drawing, QStringLiteral("LIBRE")), QStringLiteral("LIBRE"));
    cPoint point;
    point.Add(made, 0.0, 0.0, 0.0);
    EXPECT_EQ(block.GetEntityCount(), 1);
    EXPECT_EQ(block.EntityCount(), 1);
}

// ---- Drawings and windows

TEST_F(TableWrappers, NewDrawingHasNoFileNameAndNoEntities)
{
    // The default constructor already creates a drawing. Destroying the wrapper does not delete
    // it, so the test does so at the end.
    cDrw fresh;
    ASSERT_NE(fresh.GetHandle(), 0u);
    fresh.New(QString(), 0);
    EXPECT_EQ(fresh.GetFileName(), QStringLiteral(" "));
    EXPECT_EQ(fresh.CountEntities(), 0);
    fresh.SetFileName(QString());
    EXPECT_EQ(lcPropGetQString(fresh.GetHandle(), LC_PROP_DRW_FILENAME), QStringLiteral(" "));
    lcDeleteDrawing(fresh.GetHandle());
}

TEST_F(TableWrappers, DrawingColourTextAndObjectsByPosition)
{
    cDrw wrapper(drawing);
    wrapper.SetName(QStringLiteral("ByLayer"));
    EXPECT_EQ(wrapper.GetName(), QStringLiteral("ByLayer"));
    EXPECT_EQ(wrapper.GetObjectAt(0, LC_OBJ_LAYER), lcDrwGetFirstObject(drawing, LC_OBJ_LAYER));
    EXPECT_EQ(wrapper.GetBlockAt(0), model);
    const int layers = lcDrwCountObjects(drawing, LC_OBJ_LAYER);
    // Positions start at 0, so the count itself is one past the last layer and gives 0.
    EXPECT_EQ(wrapper.GetObjectAt(layers, LC_OBJ_LAYER), 0u);
    cPoint point;
    point.Add(model, 0.0, 0.0, 0.0);
    const LcHandle other = lcDrwAddBlock(drawing, QStringLiteral("B"), 0.0, 0.0);
    cPoint inBlock;
    inBlock.Add(other, 0.0, 0.0, 0.0);
    // Entities are counted across blocks: one point in the model and one in block B make 2.
    EXPECT_EQ(wrapper.CountEntities(), 2);
    EXPECT_EQ(GetEntityById(drawing, point.GetId()), point.Handle());
    EXPECT_EQ(GetEntityById(drawing, -5), 0u);
}

TEST_F(TableWrappers, DestroyingAWrapperKeepsTheDrawing)
{
    LcHandle handle = 0;
    {
        // The inner scope destroys the wrapper before the check, with the handle copied out first.
        cDrw wrapper;
        handle = wrapper.GetHandle();
        wrapper.New(QString(), 0);
    }
    EXPECT_NE(lcDrwGetFirstObject(handle, LC_OBJ_LAYER), 0u) << "the drawing is still there";
    lcDeleteDrawing(handle);
}

TEST_F(TableWrappers, PropertyWindowCallsNeedAWindow)
{
    // No window has been created for this wrapper, so both calls must answer 0.
    cPropWnd window;
    EXPECT_EQ(window.Update(1), 0);
    EXPECT_EQ(window.Resize(0, 0, 10, 10), 0);
}

} // namespace
