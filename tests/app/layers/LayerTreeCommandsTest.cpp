// LayerTreeCommandsTest.cpp: the layer tree's commands on plain layers and
// on the class layers of a real exchange: grouping and its refusals, the
// icon zone of a group and of a layer with its listed entities, isolating, the double click, deleting with its
// refusals and question, "Infos".
#include "tests/app/layers/LayerWindowFixture.h"

#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/Selection.h"

#include <QComboBox>
#include <QDialog>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace {

using namespace apptest;

// Works the layer tree's commands by selecting a node, triggering a button, menu item or handler,
// and reading the outcome back from the drawing and from the message texts. A layer's node is
// found by its text with its entity count, as in "A (2)", while a group and the root "Dessin"
// carry their name alone. Changes made straight in the drawing reach the tree only when it is
// rebuilt, mostly by FillTree, and node pointers have to be fetched again afterwards. Answers to
// questions are set in `messages` before the command that asks, because the command waits for
// them.
class LayerTreeCommands : public LayerTreeWindowTest {
protected:
    // Clears first, so that exactly one node is selected whatever the previous step left. The node
    // is dereferenced, so it must not be null: the text passed to Node has to match, entity count
    // included.
    void Select(QTreeWidgetItem* node)
    {
        window->TVLayer->clearSelection();
        window->TVLayer->setCurrentItem(node);
        node->setSelected(true);
    }
};

// The block tree, the tree's mode and the group-name dialog are there and
// change nothing: the layer tree stays as it was built.
TEST_F(LayerTreeCommands, TheBlockTreeTheModeAndTheGroupDialogHaveNoBehaviour)
{
    AddLayer(QStringLiteral("A"));
    window->FillTree();
    // The count is taken before the mode changes and compared after it, so the test does not
    // depend on how many top nodes a new drawing has.
    const int nodes = window->TVLayer->topLevelItemCount();
    auto* blocks = window->findChild<QTreeWidget*>(QStringLiteral("TVBloc"));
    ASSERT_NE(blocks, nullptr);
    EXPECT_EQ(blocks->topLevelItemCount(), 0);
    auto* mode = window->findChild<QComboBox*>(QStringLiteral("cbMode"));
    ASSERT_NE(mode, nullptr);
    QStringList items;
    for (int i = 0; i < mode->count(); ++i)
        items << mode->itemText(i);
    EXPECT_EQ(items, QStringList({"Par Layer", "Par Type", "Par Bloc"}));
    EXPECT_EQ(mode->currentIndex(), 0);
    mode->setCurrentIndex(2);
    EXPECT_EQ(window->TVLayer->topLevelItemCount(), nodes);
    EXPECT_EQ(blocks->topLevelItemCount(), 0);
    auto* groupName = window->findChild<QDialog*>(QStringLiteral("asGroupe"));
    ASSERT_NE(groupName, nullptr);
    EXPECT_FALSE(groupName->isVisible());
}

TEST_F(LayerTreeCommands, GroupingMakesATopLevelNodeWhoseIconZoneHidesAndShowsItsLayers)
{
    const cLayer a(AddLayer(QStringLiteral("A")));
    const cLayer b(AddLayer(QStringLiteral("B")));
    Group(QStringLiteral("G"));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(TopTexts(), QStringList({"Dessin", "G"}));
    const cLayer g(FindTableObject(drawing, QStringLiteral("G"), LC_OBJ_LAYER));
    // A group is itself a layer of the drawing, told apart by -1 in both its parent id and its GIS
    // type. Its members point to it through their own parent id.
    EXPECT_EQ(g.GetParentId(), -1);
    EXPECT_EQ(g.GetGisType(), -1);
    // The link uses the head's id from GetId and not its handle. The temporary wrapper is there
    // because `a` is const.
    cLayer(a.GetHandle()).SetParentId(g.GetId());
    cLayer(b.GetHandle()).SetParentId(g.GetId());
    // The parent ids were changed behind the tree's back. Until this rebuild the group's node
    // would have no children for the icon to act on.
    window->FillTree();
    QTreeWidgetItem* group = Node(QStringLiteral("G"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->childCount(), 2);

    const QRect rect = window->TVLayer->visualItemRect(group);
    // Eight pixels from the left of the item's rectangle falls on the icon, the zone that switches
    // visibility; the label to its right is what selects. The same rectangle serves for both
    // clicks, since nothing between them moves the node.
    QTest::mouseClick(window->TVLayer->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 8, rect.center().y()));
    EXPECT_FALSE(a.GetVisible());
    EXPECT_FALSE(b.GetVisible());
    EXPECT_EQ(TTFLayer::NodeImage(group), 0);
    QTest::mouseClick(window->TVLayer->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 8, rect.center().y()));
    EXPECT_TRUE(a.GetVisible());
    EXPECT_TRUE(b.GetVisible());
}

TEST_F(LayerTreeCommands, ALayersIconZoneSwitchesTheLayerAndItsListedEntities)
{
    const cLayer a(AddLayer(QStringLiteral("A")));
    const cLayer b(AddLayer(QStringLiteral("B")));
    const LcHandle model = V->GetModelSpace();
    // Two lines on A and, further down, one on B. The line on B is the control: it must stay
    // visible when A is hidden.
    QList<cEnt> onA;
    for (int i = 0; i < 2; ++i) {
        onA << cEnt(lcBlockAddLine(model, i * 10, 0, i * 10 + 5, 5));
        onA.last().SetLayer(a.GetHandle());
    }
    cEnt onB(lcBlockAddLine(model, 0, 50, 5, 55));
    onB.SetLayer(b.GetHandle());
    window->FillTree();
    QTreeWidgetItem* node = Node(QStringLiteral("A (2)"));
    ASSERT_NE(node, nullptr);
    // The parent has to be open for the node to have a rectangle to click, and the node itself is
    // opened so that its entities are listed under it.
    node->parent()->setExpanded(true);
    node->setExpanded(true);
    ASSERT_EQ(node->childCount(), 2);
    for (const cEnt& entity : onA)
        ASSERT_TRUE(entity.GetVisible());
    // Each entity's node shows its kind (a line here).
    QList<int> kinds;
    // Keeps the images before anything is hidden. They are compared again after the second click,
    // when each entity must show its own image and no longer 0.
    for (int i = 0; i < node->childCount(); ++i)
        kinds << TTFLayer::NodeImage(node->child(i));
    ASSERT_EQ(kinds, (QList<int>{28, 28}));

    const auto clickIcon = [&] {
        // The tree lays out the expanded node's children first.
        QApplication::processEvents();
        // Computed at every click, because expanding and rebuilding move the node. The lambda
        // holds `node` by reference, so it follows the new pointer assigned at the end of each
        // pass of the loop below.
        const QRect rect = window->TVLayer->visualItemRect(node);
        QTest::mouseClick(window->TVLayer->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 8, rect.center().y()));
    };
    clickIcon();
    EXPECT_FALSE(a.GetVisible());
    for (const cEnt& entity : onA) {
        EXPECT_FALSE(entity.GetVisible());
        // GetBool3023 follows the visibility in both directions: false once hidden, true once
        // shown again. Checking it apart from GetVisible catches an entity that is drawn again but
        // can no longer be picked.
        EXPECT_FALSE(entity.GetBool3023()) << "a hidden entity is not picked";
    }
    EXPECT_TRUE(onB.GetVisible());
    EXPECT_TRUE(b.GetVisible());
    for (int i = 0; i < node->childCount(); ++i)
        EXPECT_EQ(TTFLayer::NodeImage(node->child(i)), 0) << i;

    clickIcon();
    EXPECT_TRUE(a.GetVisible());
    for (const cEnt& entity : onA) {
        EXPECT_TRUE(entity.GetVisible());
        EXPECT_TRUE(entity.GetBool3023());
    }
    // Shown again, each shows its kind again, not an eye.
    for (int i = 0; i < node->childCount(); ++i)
        EXPECT_EQ(TTFLayer::NodeImage(node->child(i)), kinds.value(i)) << i;
    EXPECT_TRUE(messages.Texts().isEmpty());

    // Hidden with their layer by the icon, the entities are shown with it
    // whatever shows the layer again: the grid's "V" column, an export
    // window's tick of the class row (which sets the layer's visibility), or
    // the engine's layer dialog of the CAD view window ("Layer").
    const auto engineDialog = [&] {
        // The watcher has to exist before the action is triggered, because trigger returns only
        // after the modal dialog has closed. The callback recognises the dialog by its table and
        // closes a different one, so that the test cannot hang on it.
        ModalWatcher watcher([](QWidget* modal) {
            auto* table = modal->findChild<QTableWidget*>(QStringLiteral("velcadLayerTable"));
            if (!table) {
                ModalWatcher::Close(modal);
                return;
            }
            // In this dialog the name is in column 0 and the visibility tick in column 2, unlike
            // the window's own grid with its name in column 5. The tick takes effect through
            // accept.
            for (int row = 0; row < table->rowCount(); ++row)
                if (table->item(row, 0)->text() == QLatin1String("A"))
                    table->item(row, 2)->setCheckState(Qt::Checked);
            static_cast<QDialog*>(modal)->accept();
        });
        G->fLayer->trigger();
        EXPECT_EQ(watcher.seen, 1);
    };
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"engine dialog", engineDialog},
        {"grid", [&] {
             window->FillTable();
             const int row = window->LayerRow(a.GetHandle());
             // A failed ASSERT leaves only the lambda, not the test. The loop goes on and its
             // check that A is visible then fails too, under the name of this way.
             ASSERT_GE(row, 0);
             // Calls the cell handler directly on column 1. The cell inverts, and A is hidden when
             // this runs, so the call shows it.
             window->Table1ClickCell(row, 1);
         }},
        {"export tick", [&] { cLayer(a.GetHandle()).SetVisible(true); }},
    };
    for (const auto& [way, show] : ways) {
        SCOPED_TRACE(way);
        // Each way needs the layer and its entities hidden by the icon first, since the previous
        // pass ended with them shown.
        clickIcon();
        ASSERT_FALSE(a.GetVisible());
        show();
        EXPECT_TRUE(a.GetVisible());
        for (const cEnt& entity : onA) {
            EXPECT_TRUE(entity.GetVisible());
            EXPECT_TRUE(entity.GetBool3023()) << "a shown entity is picked";
        }
        // The layer was shown from outside the tree, so the nodes are rebuilt and the old pointer
        // is dropped. The new node starts closed and is opened again for the next pass.
        window->FillTree();
        node = Node(QStringLiteral("A (2)"));
        ASSERT_NE(node, nullptr);
        node->parent()->setExpanded(true);
        node->setExpanded(true);
    }
}

TEST_F(LayerTreeCommands, GroupingWithAnEmptyOrTakenNameIsRefusedAndChangesNothing)
{
    ReadEdab01();
    const cLayer parcels(FindTableObject(drawing, QStringLiteral("PARCELLE"), LC_OBJ_LAYER));
    ASSERT_EQ(parcels.GetGisType(), 1004);
    // Parent and layer count are noted before the three attempts, so a refusal that had already
    // created or moved something would show.
    const int32_t parent = parcels.GetParentId();
    const int layers = lcDrwCountObjects(drawing, LC_OBJ_LAYER);
    Group(QString(""));
    Group(QStringLiteral("0"));
    Group(QStringLiteral("PARCELLE"));
    // One message for each call, in order. The empty name gives its text with nothing after the
    // colon, while layer 0 and the parcel layer, both present, give the other refusal.
    EXPECT_EQ(messages.Texts(), QStringList({"Impossible de créer le Layer : ", "Ce nom existe déjà", "Ce nom existe déjà"}));
    EXPECT_EQ(parcels.GetGisType(), 1004);
    EXPECT_EQ(parcels.GetParentId(), parent);
    EXPECT_EQ(cLayer(FindTableObject(drawing, QStringLiteral("0"), LC_OBJ_LAYER)).GetParentId(), 0);
    EXPECT_EQ(lcDrwCountObjects(drawing, LC_OBJ_LAYER), layers);
}

TEST_F(LayerTreeCommands, IsolatingShowsOnlyTheLayerAndAgainRestoresEveryVisibility)
{
    const cLayer a(AddLayer(QStringLiteral("A")));
    const cLayer b(AddLayer(QStringLiteral("B")));
    // Hidden before the isolation starts. A restore that simply showed everything would bring C
    // back and fail the last list.
    cLayer(AddLayer(QStringLiteral("C"))).SetVisible(false);
    window->FillTree();
    Select(Node(QStringLiteral("A (0)")));
    window->bIsole->click();
    QStringList visible;
    cLayer layer;
    // First and Next move this same wrapper onto one layer after another and return 0 at the end,
    // so GetVisible and GetName inside the loop speak of the layer just reached.
    for (LcHandle h = layer.First(drawing); h; h = layer.Next(drawing))
        if (layer.GetVisible())
            visible << layer.GetName();
    EXPECT_EQ(visible, QStringList({"A"}));
    EXPECT_EQ(window->bIsole->toolTip(), QStringLiteral("Restaure l'affichage des layers"));
    // The same button undoes the isolation. Its tooltip tells which of the two it will do next, so
    // it is checked after each click.
    window->bIsole->click();
    visible.clear();
    for (LcHandle h = layer.First(drawing); h; h = layer.Next(drawing))
        if (layer.GetVisible())
            visible << layer.GetName();
    EXPECT_EQ(visible, QStringList({"0", "A", "B"}));
    EXPECT_EQ(window->bIsole->toolTip(), QStringLiteral("Affiche uniquement le layer sélectionné"));
}

TEST_F(LayerTreeCommands, TheDoubleClickMakesTheLayerCurrent)
{
    AddLayer(QStringLiteral("A"));
    // B comes after A, so finding A current at the end is not explained by it being the last layer
    // added.
    AddLayer(QStringLiteral("B"));
    window->FillTree();
    Select(Node(QStringLiteral("A (0)")));
    window->TVLayerDblClick();
    EXPECT_EQ(cLayer(lcPropGetHandle(drawing, LC_PROP_DRW_LAYER)).GetName(), QStringLiteral("A"));
}

TEST_F(LayerTreeCommands, DeletingRefusesTheRootAndAGroupWithLayersAndAsksFirst)
{
    const cLayer a(AddLayer(QStringLiteral("A")));
    window->FillTree();
    Select(Node(QStringLiteral("Dessin")));
    window->bSupprimeLayer->click();
    EXPECT_EQ(messages.Texts(), QStringList({"Impossible de supprimer le Layer 'Dessin"}));

    Group(QStringLiteral("G"));
    // Gives the group a child, which is the ground for the refusal. After it the tree must be
    // rebuilt so that the group's node has that child.
    cLayer(a.GetHandle()).SetParentId(cLayer(FindTableObject(drawing, QStringLiteral("G"), LC_OBJ_LAYER)).GetId());
    window->FillTree();
    messages.Clear();
    Select(Node(QStringLiteral("G")));
    window->bSupprimeLayer->click();
    EXPECT_EQ(messages.Texts(), QStringList({"Le Noeud contient des Layers, Supprimer d'abord les layers Enfants"}));

    messages.Clear();
    // The reply must be in place before the click, as the question is put and answered while the
    // click is being handled. With "no" the layer has to be still in the drawing.
    messages.Answer(platform::mrNo);
    Select(Node(QStringLiteral("A (0)")));
    window->bSupprimeLayer->click();
    EXPECT_EQ(messages.Texts(), QStringList({"On efface les données du layer A ?"}));
    EXPECT_NE(FindTableObject(drawing, QStringLiteral("A"), LC_OBJ_LAYER), 0u);
    messages.Answer(platform::mrYes);
    // Selected again by looking the node up, so the second attempt does not rely on what the
    // refused one left in the tree.
    Select(Node(QStringLiteral("A (0)")));
    window->bSupprimeLayer->click();
    EXPECT_EQ(FindTableObject(drawing, QStringLiteral("A"), LC_OBJ_LAYER), 0u);
    EXPECT_EQ(Node(QStringLiteral("A (0)")), nullptr);
}

// ---- Deleting the root wherever it sorts; an empty group

struct stRootCase {
    const char* name;
    bool readEdab01; // ">> SIG" sorts before "Dessin"
};
// Both cases put a node before the root: the group "A" sorts ahead of "Dessin", and so does ">>
// SIG" from the exchange. A root recognised by being the first node would let the deletion go
// through here.
class LayerTreeRootDelete : public LayerTreeCommands, public ::testing::WithParamInterface<stRootCase> {};

TEST_P(LayerTreeRootDelete, IsRefusedAsTheRoot)
{
    if (GetParam().readEdab01)
        ReadEdab01();
    else
        Group(QStringLiteral("A"));
    window->FillTree();
    // Holds the premise: if the root came first after all, the test would stop here and not pass
    // for the wrong reason.
    ASSERT_NE(TopTexts().first(), QStringLiteral("Dessin")) << TopTexts().join(u',').toStdString();
    const int layers = lcDrwCountObjects(drawing, LC_OBJ_LAYER);
    messages.Clear();
    Select(Node(QStringLiteral("Dessin")));
    window->bSupprimeLayer->click();
    EXPECT_EQ(messages.Texts(), QStringList({"Impossible de supprimer le Layer 'Dessin"}));
    EXPECT_EQ(lcDrwCountObjects(drawing, LC_OBJ_LAYER), layers);
}

INSTANTIATE_TEST_SUITE_P(Trees, LayerTreeRootDelete,
                         ::testing::Values(stRootCase{"GroupA", false}, stRootCase{"Edab01Sig", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no child the group is treated as a layer: the same question, with the group's name, and
// nothing is lost on "no". On "yes" its head layer leaves the drawing and only the root remains at
// the top of the tree.
TEST_F(LayerTreeCommands, DeletingAnEmptyGroupAsksAndDeletesItsHeadOnYes)
{
    Group(QStringLiteral("G"));
    window->FillTree();
    messages.Clear();
    messages.Answer(platform::mrNo);
    Select(Node(QStringLiteral("G")));
    window->bSupprimeLayer->click();
    EXPECT_EQ(messages.Texts(), QStringList({"On efface les données du layer G ?"}));
    EXPECT_NE(FindTableObject(drawing, QStringLiteral("G"), LC_OBJ_LAYER), 0u);
    messages.Answer(platform::mrYes);
    Select(Node(QStringLiteral("G")));
    window->bSupprimeLayer->click();
    EXPECT_EQ(FindTableObject(drawing, QStringLiteral("G"), LC_OBJ_LAYER), 0u);
    EXPECT_EQ(TopTexts(), QStringList({"Dessin"}));
}

TEST_F(LayerTreeCommands, IsolatingKeepsTheSavedVisibilitiesUntilARestoreAfterARebuild)
{
    AddLayer(QStringLiteral("A"));
    AddLayer(QStringLiteral("B"));
    cLayer(AddLayer(QStringLiteral("C"))).SetVisible(false);
    const auto visible = [&] {
        QStringList names;
        cLayer layer;
        for (LcHandle h = layer.First(drawing); h; h = layer.Next(drawing))
            if (layer.GetVisible())
                names << layer.GetName();
        return names;
    };
    // The second pass isolates another layer after a restore, which shows that the visibilities
    // are saved anew and that nothing remains of the first pass. C stays out of both results
    // because it was hidden from the start.
    for (const char* isolated : {"A (0)", "B (0)"}) {
        SCOPED_TRACE(isolated);
        window->FillTree();
        Select(Node(QString::fromLatin1(isolated)));
        window->bIsole->click();
        ASSERT_EQ(visible().size(), 1);
        // A rebuild between (the refresh button, a reading) loses the selection.
        window->bRafraichi->click();
        ASSERT_TRUE(window->TVLayer->selectedItems().isEmpty());
        // No node is selected now, so the click has no layer to isolate. It must still restore,
        // which means the saved state belongs to the window and not to the tree's nodes.
        window->bIsole->click();
        EXPECT_EQ(visible(), QStringList({"0", "A", "B"}));
    }
}

TEST_F(LayerTreeCommands, InfosGivesTheNameAndTheEntityCount)
{
    ReadEdab01();
    window->FillTree();
    QTreeWidgetItem* parcels = Node(QStringLiteral("PARCELLE (155)"));
    ASSERT_NE(parcels, nullptr);
    Select(parcels);
    window->Infos1Click();
    // The count in the message is the one in the node's text, 155, here given on a second line
    // after the name.
    EXPECT_EQ(messages.Texts(), QStringList({"Layer : PARCELLE\n155 Objets"}));
}

TEST_F(LayerTreeCommands, SelectingPicksExactlyTheLayersEntities)
{
    ReadEdab01();
    window->FillTree();
    QTreeWidgetItem* parcels = Node(QStringLiteral("PARCELLE (155)"));
    ASSERT_NE(parcels, nullptr);
    Select(parcels);
    window->Slectionner1Click();
    cSelect selected;
    // Reads the selection made by the command back from the engine. The count and the layer of
    // each entity go together: 155 alone could include others, and the right layer alone could
    // leave some out.
    selected.AddEngineSelection(V->GetModelSpace());
    EXPECT_EQ(selected.Count(), 155);
    const LcHandle layer = TTFLayer::NodeHandle(parcels);
    for (int i = 0; i < selected.Count(); ++i)
        EXPECT_EQ(lcPropGetHandle(selected.Item(i), LC_PROP_ENT_LAYER), layer) << i;
}

TEST_F(LayerTreeCommands, CuttingLeavesOneSegmentPerSideOnAPlainLayerAndRefusesOtherLayers)
{
    ReadEdab01();
    const LcHandle a = AddLayer(QStringLiteral("A"));
    cPline pline;
    pline.Add(V->GetModelSpace(), 0, 0, 0);
    // Four vertices without a closing side give three sides: (0,0) to (10,0), then to (10,10),
    // then to (0,10). Cutting must therefore leave three polylines of two points each.
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        pline.AddVertex(0, x, y, 0.0);
    pline.Update();
    lcPropPutHandle(pline.Handle(), LC_PROP_ENT_LAYER, a);
    window->FillTree();
    Select(Node(QStringLiteral("A (1)")));
    window->bTronconne->click();
    EXPECT_TRUE(messages.Texts().isEmpty());
    QList<int> vertices;
    const LcHandle model = V->GetModelSpace();
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        if (lcPropGetHandle(e, LC_PROP_ENT_LAYER) == a)
            vertices << cPline(e).GetPointCount();
    // The source polyline has four points, so if it had survived the cut a 4 would stand among
    // these values.
    EXPECT_EQ(vertices, QList<int>({2, 2, 2}));

    cLayer reference(AddLayer(QStringLiteral("REF")));
    reference.SetGisType(7);
    // REF was added without a FillTree, and the lookup below needs its node: grouping leaves the
    // tree rebuilt with it.
    Group(QStringLiteral("G"));
    // One node for each kind refused: the class layer of type 1004, a layer of type 7 and a group
    // with -1. Messages are cleared on each turn, so each must give the refusal itself, and
    // exactly once.
    for (const QString& text : {QStringLiteral("PARCELLE (155)"), QStringLiteral("REF (0)"), QStringLiteral("G")}) {
        messages.Clear();
        QTreeWidgetItem* node = Node(text);
        ASSERT_NE(node, nullptr) << text.toStdString();
        Select(node);
        window->bTronconne->click();
        EXPECT_EQ(messages.Texts(), QStringList({"Impossible de modifier les objets SIG"})) << text.toStdString();
    }
}

struct stMenuCase {
    const char* name;
    int32_t category;
    bool columns;
    // Whether the layer is given column definitions before the tree is built. Together with the
    // category it decides what the menu shows and how the command answers.
    bool showsTable;
    bool showsCreate;
    const char* message; // of "Voir la table", empty when the flag is inverted
};

class LayerTreeMenu : public LayerTreeCommands, public ::testing::WithParamInterface<stMenuCase> {};

TEST_P(LayerTreeMenu, ShowsItsItemsByCategoryAndVoirLaTableAnswers)
{
    const stMenuCase& c = GetParam();
    cLayer layer(AddLayer(QStringLiteral("A")));
    layer.SetGisType(c.category);
    if (c.columns)
        layer.SetColumnDefs(QStringLiteral("0\\C\\10\\0\\NOM"));
    window->FillTree();
    QTreeWidgetItem* node = Node(QStringLiteral("A (0)"));
    ASSERT_NE(node, nullptr) << TopTexts().join(u',').toStdString();
    Select(node);
    // Calls the handler that prepares the menu, which sets the items' visibility for the selected
    // node. The visibility is then read from the actions without the menu having to be opened.
    window->popTVLayerPopup();
    EXPECT_EQ(window->Voirlatable1->isVisible(), c.showsTable);
    EXPECT_EQ(window->CreeruneTable1->isVisible(), c.showsCreate);
    EXPECT_FALSE(window->Grouper2->isVisible());
    EXPECT_FALSE(window->Isole2->isVisible());
    // Triggered in all the cases, even "Plain" where the item is hidden, so that the command's own
    // answer is tested apart from the menu.
    window->Voirlatable1->trigger();
    // Looks at the first character: an empty text means that the flag must be turned on in
    // silence. Otherwise the message is expected and the flag must stay off.
    if (*c.message) {
        EXPECT_EQ(messages.Texts(), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_FALSE(layer.GetDataTableFlag());
    } else {
        EXPECT_TRUE(messages.Texts().isEmpty());
        EXPECT_TRUE(layer.GetDataTableFlag());
    }
}

// The categories separate two questions. A plain layer has columns but no table to show, while
// 1002 shows the item and then finds no field defined. Type 1004 is the only one here that does
// not offer to create a table.
INSTANTIATE_TEST_SUITE_P(
    Categories, LayerTreeMenu,
    ::testing::Values(stMenuCase{"Plain", 0, true, false, true, "Aucune table associée à ce layer"},
                      stMenuCase{"MifWithoutColumns", 1002, false, true, true, "Aucun champ défini pour ce type de données"},
                      stMenuCase{"Shp", 1003, true, true, true, ""},
                      stMenuCase{"Class", 1004, true, true, false, ""},
                      stMenuCase{"Qrx", 1005, true, true, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
