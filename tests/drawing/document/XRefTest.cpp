// XRefTest.cpp: external references against the real engine: the layers a
// load makes and their links, the clones, the current layer kept, unreadable
// files, names already taken, unloading without touching other layers, and
// the show, lock, grey and list operations.
#include "tests/drawing/document/DocumentFixture.h"

#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/Entity.h"

#include "platform/ScriptedMessages.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace doctest;

namespace {

constexpr int32_t kEntityGrey = 3010;

class XRefTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        file = folder.filePath(QStringLiteral("Ref.lcd"));
        WriteReferenceFile(file);
    }

    // A drawing with layer "A" holding two polylines, layer "B" holding none,
    // and layer "0" holding none.
    static void WriteReferenceFile(const QString& path)
    {
        const LcHandle drawing = lcCreateDrawing();
        const LcHandle model = lcDrwGetFirstObject(drawing, LC_OBJ_BLOCK);
        const LcHandle a = lcDrwAddLayer(drawing, QStringLiteral("A"), QStringLiteral("1"), 0, 2);
        lcDrwAddLayer(drawing, QStringLiteral("B"), QStringLiteral("3"), 0, 0);
        for (double y : {0.0, 10.0}) {
            const LcHandle pl = lcBlockAddPolyline(model, 0, 0, 0);
            lcPlineAddVer(pl, 0, 0, y);
            lcPlineAddVer(pl, 0, 100, y);
            lcPropPutHandle(pl, LC_PROP_ENT_LAYER, a);
        }
        ASSERT_NE(lcDrwSave(drawing, path, 0, 0), 0) << "the engine writes its drawing files";
        lcDeleteDrawing(drawing);
    }

    cUnXRef* Add(const QString& path, LcHandle owner = 0)
    {
        return XRefs->FindOrAdd(owner ? owner : Drawing(), path, FileNameNoExtOf(path), QString());
    }
    static QString FileNameNoExtOf(const QString& path) { return QFileInfo(path).completeBaseName(); }

    LcHandle Layer(const QString& name) const { return FindTableObject(Drawing(), name, LC_OBJ_LAYER); }
    QStringList LayerNames() const
    {
        QStringList names;
        cLayer walk;
        for (LcHandle h = walk.First(Drawing()); h; h = walk.Next(Drawing()))
            names.append(walk.GetName());
        return names;
    }
    // The live entities of the model space on the layer.
    std::vector<LcHandle> On(LcHandle layer) const
    {
        std::vector<LcHandle> entities;
        for (LcHandle e = lcBlockGetFirstEnt(Model()); e; e = lcBlockGetNextEnt(Model(), e))
            if (!lcPropGetBool(e, 3027) && lcPropGetHandle(e, LC_PROP_ENT_LAYER) == layer)
                entities.push_back(e);
        return entities;
    }
    int EntitiesOn(LcHandle layer) const { return int(On(layer).size()); }
    // A user layer with one polyline on it.
    LcHandle UserLayer(const QString& name, int32_t parent = 0, int32_t category = 0)
    {
        const LcHandle layer = lcDrwAddLayer(Drawing(), name, QStringLiteral("7"), 0, 0);
        lcPropPutInt(layer, LC_PROP_TABLE_PARENT_ID, parent);
        lcPropPutInt(layer, LC_PROP_TABLE_CATEGORY, category);
        const LcHandle pl = Polyline({{0, 0}, {1, 1}});
        lcPropPutHandle(pl, LC_PROP_ENT_LAYER, layer);
        return layer;
    }

    QTemporaryDir folder;
    QString file;
};

TEST_F(XRefTest, LoadMakesLockedLayersNamedAfterTheReferenceWithTheirLinks)
{
    cUnXRef* ref = Add(file);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->LayerName, QStringLiteral("Ref"));
    EXPECT_EQ(ref->RefLayerId, 0);
    layerWindow.fillTrees = 0;
    layerWindow.refreshFlags.clear();
    LayerRefreshFlag = 0;
    ref->Load();
    EXPECT_EQ(LayerRefreshFlag, 1);
    EXPECT_EQ(layerWindow.fillTrees, 1);
    // The layers made during the load refresh the layer window with the flag at 0.
    EXPECT_EQ(layerWindow.refreshFlags, std::vector<int32_t>(layerWindow.refreshFlags.size(), 0));
    EXPECT_GE(layerWindow.refreshFlags.size(), 2u);
    EXPECT_NE(ref->RefDrawing, 0u);

    const cLayer own(Layer(QStringLiteral("Ref")));
    const cLayer content(Layer(QStringLiteral("Ref_A")));
    ASSERT_NE(own.GetHandle(), 0u);
    ASSERT_NE(content.GetHandle(), 0u);
    EXPECT_EQ(Layer(QStringLiteral("Ref_B")), 0u) << "a layer without entities gets no content layer";
    EXPECT_EQ(Layer(QStringLiteral("Ref_0")), 0u);
    EXPECT_EQ(ref->RefLayerId, own.GetId());
    EXPECT_EQ(own.GetParentId(), -own.GetId());
    EXPECT_EQ(content.GetParentId(), own.GetId());
    EXPECT_EQ(own.GetGisType(), LC_LAYER_CATEGORY_REFERENCE);
    EXPECT_EQ(own.GetDescription(), QStringLiteral("REF :") + file);
    EXPECT_TRUE(own.GetLocked());
    EXPECT_TRUE(content.GetLocked());
    EXPECT_EQ(content.GetColor(), QStringLiteral("1"));
    EXPECT_EQ(content.GetInt1132(), 2);
    EXPECT_EQ(EntitiesOn(content.GetHandle()), 2);
    EXPECT_EQ(ref->LoadedLayerName, QStringLiteral("Ref"));

    // A second load of a loaded reference clones nothing more.
    ref->Load();
    EXPECT_EQ(EntitiesOn(content.GetHandle()), 2);
}

TEST_F(XRefTest, CurrentLayerAfterTheLoadIsTheOneBefore)
{
    const LcHandle mine = UserLayer(QStringLiteral("MES_TRAITS"));
    lcPropPutHandle(Drawing(), LC_PROP_DRW_LAYER, mine);
    Add(file)->Load();
    EXPECT_EQ(lcPropGetHandle(Drawing(), LC_PROP_DRW_LAYER), mine);
}

TEST_F(XRefTest, SameFileForTheSameDrawingAnswersTheFirstReference)
{
    cUnXRef* first = Add(file);
    EXPECT_EQ(Add(file), first);
    EXPECT_EQ(XRefs->Count(), 1);
    // The first reference of the file belongs to another drawing: a new one,
    // which a later addition for that drawing answers.
    QWidget otherParent;
    cV other(&otherParent);
    cUnXRef* second = Add(file, other.GetDrawing());
    EXPECT_NE(second, first);
    EXPECT_EQ(Add(file, other.GetDrawing()), second);
    EXPECT_EQ(XRefs->Count(), 2);
    EXPECT_EQ(XRefs->FindByFile(file), first);
    EXPECT_EQ(XRefs->IndexOf(second), 1);
    // An explicit layer name is kept.
    cUnXRef* named = XRefs->FindOrAdd(Drawing(), folder.filePath(QStringLiteral("x.lcd")), QStringLiteral("x"),
                                      QStringLiteral("FOND"));
    EXPECT_EQ(named->LayerName, QStringLiteral("FOND"));
    EXPECT_EQ(named->DisplayName, QStringLiteral("x"));
}

// The layers whose parent id is minus the reference layer's id without being
// that layer (class layers hold -2, group layers -1, the very values of low
// reference ids) are not the reference's: unloading leaves them and their
// entities.
TEST_F(XRefTest, UnloadTakesOnlyTheReferenceLayersNotThoseOfParentMinusItsId)
{
    cUnXRef* ref = Add(file);
    ref->Load();
    const int32_t id = ref->RefLayerId;
    ASSERT_NE(id, 0);
    const LcHandle classLayer = UserLayer(QStringLiteral("BATIMENT_id"), -id, LC_LAYER_CATEGORY_CLASS);
    const LcHandle groupLayer = UserLayer(QStringLiteral("Groupe"), -1, LC_LAYER_CATEGORY_GROUP);
    const LcHandle plain = UserLayer(QStringLiteral("Autre"));
    EXPECT_EQ(ref->Unload(), 1);
    EXPECT_EQ(ref->RefLayerId, 0);
    EXPECT_EQ(Layer(QStringLiteral("Ref")), 0u);
    EXPECT_EQ(Layer(QStringLiteral("Ref_A")), 0u);
    for (LcHandle kept : {classLayer, groupLayer, plain}) {
        EXPECT_NE(cLayer(kept).GetName(), QString());
        EXPECT_EQ(EntitiesOn(kept), 1);
    }
    EXPECT_NE(ref->RefDrawing, 0u) << "the file read stays for a reload";
    EXPECT_EQ(ref->Unload(), 0);
}

TEST_F(XRefTest, UnreadableFileIsReportedMakesNoLayerAndIsReadAgainLater)
{
    const QString broken = folder.filePath(QStringLiteral("Plan.lcd"));
    {
        QFile out(broken);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("VQLCD\x1a\r\n truncated");
    }
    const QStringList before = LayerNames();
    cUnXRef* ref = Add(broken);
    {
        platform::ScriptedMessages messages;
        ref->Load();
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Impossible de charger le fichier")});
    }
    EXPECT_EQ(LayerNames(), before);
    EXPECT_EQ(ref->RefLayerId, 0);
    EXPECT_EQ(ref->RefDrawing, 0u);
    EXPECT_EQ(LayerRefreshFlag, 1);

    // Once the file is readable, the next load (here through SetVisible) reads it.
    WriteReferenceFile(broken);
    platform::ScriptedMessages messages;
    EXPECT_EQ(ref->SetVisible(1), 1);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_NE(Layer(QStringLiteral("Plan_A")), 0u);
}

// The layer window's "add a reference" names the reference after its file; a
// user layer of that name (or of a content layer's name) is never taken over.
TEST_F(XRefTest, UserLayersNamedLikeTheReferenceSurviveItsUnload)
{
    const LcHandle sameName = UserLayer(QStringLiteral("Ref"));
    const LcHandle contentName = UserLayer(QStringLiteral("Ref_A"));
    cUnXRef* ref = Add(file);
    ref->Load();
    EXPECT_EQ(ref->LoadedLayerName, QStringLiteral("Ref~2"));
    EXPECT_NE(Layer(QStringLiteral("Ref~2_A")), 0u);
    EXPECT_FALSE(cLayer(sameName).GetLocked());
    EXPECT_EQ(cLayer(sameName).GetParentId(), 0);
    EXPECT_EQ(cLayer(contentName).GetParentId(), 0);
    EXPECT_EQ(EntitiesOn(contentName), 1);
    ref->Unload();
    for (LcHandle kept : {sameName, contentName}) {
        EXPECT_FALSE(cLayer(kept).GetName().isEmpty());
        EXPECT_EQ(EntitiesOn(kept), 1);
    }
    EXPECT_EQ(Layer(QStringLiteral("Ref~2")), 0u);
    EXPECT_EQ(Layer(QStringLiteral("Ref~2_A")), 0u);
}

TEST_F(XRefTest, ShowLockAndGreyTouchTheContentLayersOnly)
{
    cUnXRef* ref = Add(file);
    // Not loaded: nothing changes, the grey colour is still recorded.
    EXPECT_EQ(ref->SetLocked(0), 0);
    EXPECT_EQ(ref->SetGrey(5), 5);
    EXPECT_EQ(ref->GreyColor, 5);
    ref->GreyColor = 0;

    EXPECT_EQ(ref->SetVisible(1), 1) << "showing a reference not loaded loads it";
    const cLayer own(Layer(QStringLiteral("Ref")));
    const cLayer content(Layer(QStringLiteral("Ref_A")));
    EXPECT_EQ(ref->SetVisible(0), 1);
    EXPECT_FALSE(content.GetVisible());
    EXPECT_TRUE(own.GetVisible());
    EXPECT_EQ(ref->SetLocked(0), 1);
    EXPECT_FALSE(content.GetLocked());
    EXPECT_TRUE(own.GetLocked());
    EXPECT_EQ(ref->Locked, 0);

    // Greying a hidden reference, then restoring it while hidden: colour 0.
    EXPECT_EQ(ref->SetGrey(0x808080), 0x808080);
    for (LcHandle e : On(content.GetHandle()))
        EXPECT_EQ(lcPropGetInt(e, kEntityGrey), 0x808080);
    EXPECT_EQ(ref->SetGrey(0), 0);
    for (LcHandle e : On(content.GetHandle()))
        EXPECT_EQ(lcPropGetInt(e, kEntityGrey), 0);

    // Greyed and shown, a restore reloads the reference with its own colours.
    ref->SetVisible(1);
    ref->SetGrey(0x808080);
    const int32_t idBefore = ref->RefLayerId;
    EXPECT_EQ(ref->SetGrey(0), 0);
    EXPECT_EQ(ref->GreyColor, 0);
    EXPECT_NE(ref->RefLayerId, idBefore) << "reloaded";
    const LcHandle reloaded = Layer(QStringLiteral("Ref_A"));
    ASSERT_NE(reloaded, 0u);
    EXPECT_EQ(EntitiesOn(reloaded), 2);
    for (LcHandle e : On(reloaded))
        EXPECT_NE(lcPropGetInt(e, kEntityGrey), 0x808080);

    ref->Unload();
    EXPECT_EQ(ref->SetVisible(0), 0) << "after an unload no layer is a reference's";
}

TEST_F(XRefTest, ListRemovesByReferenceAndByDrawing)
{
    QWidget otherParent;
    cV other(&otherParent);
    cUnXRef* a = Add(file);
    cUnXRef* b = Add(file, other.GetDrawing());
    a->Load();
    EXPECT_EQ(XRefs->Item(2), nullptr);
    EXPECT_EQ(XRefs->Item(-1), nullptr);
    cUnXRef stranger;
    EXPECT_EQ(XRefs->Remove(&stranger), -1);
    EXPECT_EQ(XRefs->Count(), 2);
    XRefs->RemoveForDrawing(other.GetDrawing());
    EXPECT_EQ(XRefs->Count(), 1);
    EXPECT_EQ(XRefs->Item(0), a);
    (void)b;
    EXPECT_EQ(XRefs->Remove(a), 0);
    EXPECT_EQ(XRefs->Count(), 0);
    EXPECT_EQ(Layer(QStringLiteral("Ref")), 0u) << "a removed reference is unloaded";
}

TEST_F(XRefTest, DestroyingTheListUnloadsEveryReference)
{
    Add(file)->Load();
    ASSERT_NE(Layer(QStringLiteral("Ref_A")), 0u);
    xrefs.reset();
    XRefs = nullptr;
    EXPECT_EQ(Layer(QStringLiteral("Ref")), 0u);
    EXPECT_EQ(Layer(QStringLiteral("Ref_A")), 0u);
}

} // namespace
