// LayerTreeDragTest.cpp: moving a layer into a group by dragging it (the
// drag's hovering sent to the tree's viewport as Qt delivers it), the hidden
// "Grouper", the refresh and dispatch buttons, the data tables' check tree
// and a real DXF loaded as a reference.
#include "tests/app/layers/LayerWindowFixture.h"

#include "drawing/document/XRefs.h"
#include "platform/ScriptedFileDialogs.h"

#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>

namespace {

using namespace apptest;

// The drag is played without a mouse: Hover builds Qt's drag events and sends them to the tree's
// viewport, and the tests read the result from the layer's parent id and, once the event loop has
// run, from the rebuilt tree. The base's SetUp shows the window, as the hovered point comes from
// the node's place on screen.
class LayerTreeDrag : public LayerTreeWindowTest {
protected:
    QStringList ChildTexts(const QTreeWidgetItem* node) const
    {
        QStringList texts;
        for (int i = 0; node && i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    }
    // The drag of the layer entering the tree and hovering over the node, as
    // the drag delivers it; answers whether the hovering was accepted.
    bool Hover(LcHandle layer, QTreeWidgetItem* node)
    {
        // The events keep a pointer to this data and do not own it, so it has to outlive both of
        // them.
        QMimeData data;
        // The layer travels as its handle in decimal text: handle 42 becomes the bytes "42".
        data.setData(cLayerTree::kLayerMime, QByteArray::number(uint(layer)));
        // visualItemRect answers in the viewport's coordinates, hence the events go to the
        // viewport and not to the tree.
        const QPoint at = window->TVLayer->visualItemRect(node).center();
        QWidget* viewport = window->TVLayer->viewport();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        // Qt sends moves to a widget that took the enter, so a refused enter ends the hover here.
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        return move.isAccepted();
    }
};

// One row of the rules. The last two fields are apart because a refusal leaves the layer where it
// was, which can be inside the group: "AlreadyInTheGroup" is refused and still ends in G.
struct stDragCase {
    const char* name;
    int32_t category; // of the dragged layer A
    bool inGroup;     // A starts in the group G
    const char* over; // the node hovered
    bool accepted;
    bool endsInGroup;
};

class LayerDragRules : public LayerTreeDrag, public ::testing::WithParamInterface<stDragCase> {};

// The hovering itself does the move: the parent id is read right after Hover, with no drop sent.
// For "PlainLayerIntoAGroup" the parent goes from 0 to G's id; for "GroupMemberBackOverDessin" it
// goes from G's id back to 0.
TEST_P(LayerDragRules, MoveTheLayerOnlyWhenAllowed)
{
    const stDragCase& c = GetParam();
    cLayer a(AddLayer(QStringLiteral("A")));
    AddLayer(QStringLiteral("B"));
    const cLayer g = Group(QStringLiteral("G"));
    ASSERT_TRUE(g.GetHandle());
    a.SetGisType(c.category);
    if (c.inGroup)
        a.SetParentId(g.GetId());
    window->FillTree();
    QTreeWidgetItem* target = Node(QString::fromLatin1(c.over));
    ASSERT_NE(target, nullptr) << TopTexts().join(u',').toStdString();

    EXPECT_EQ(Hover(a.GetHandle(), target), c.accepted);
    EXPECT_EQ(a.GetParentId(), c.endsInGroup ? g.GetId() : 0);
    // After an accepted move the nodes are rebuilt in the event loop, so G is looked up again past
    // this point.
    QApplication::processEvents();
    const QTreeWidgetItem* group = Node(QStringLiteral("G"));
    EXPECT_EQ(ChildTexts(group).contains(QStringLiteral("A (0)")), c.endsInGroup);
    EXPECT_EQ(a.GetGisType(), c.category);
}

// Categories 1003 and 1004 are refused over the same G that takes category 0. A layer's node text
// carries its entity count, so B is looked up as "B (0)" while G and "Dessin" go by bare names.
INSTANTIATE_TEST_SUITE_P(
    Rows, LayerDragRules,
    ::testing::Values(stDragCase{"PlainLayerIntoAGroup", 0, false, "G", true, true},
                      stDragCase{"GroupMemberBackOverDessin", 0, true, "Dessin", true, false},
                      stDragCase{"AlreadyInTheGroup", 0, true, "G", false, true},
                      stDragCase{"TopLevelLayerOverDessin", 0, false, "Dessin", false, false},
                      stDragCase{"ShapefileLayerIntoAGroup", 1003, false, "G", false, false},
                      stDragCase{"ClassLayerIntoAGroup", 1004, false, "G", false, false},
                      stDragCase{"OverALayerNode", 0, false, "B (0)", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTreeDrag, TheTreeIsRebuiltAfterTheHoveringAndTheDragKeepsItsLayer)
{
    const cLayer a(AddLayer(QStringLiteral("A")));
    const cLayer g = Group(QStringLiteral("G"));
    window->FillTree();
    // Both pointers are read again after the hover, which holds because the rebuild waits for the
    // event loop; past processEvents they must not be used.
    QTreeWidgetItem* group = Node(QStringLiteral("G"));
    QTreeWidgetItem* node = Node(QStringLiteral("A (0)"));
    ASSERT_NE(group, nullptr);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(Hover(a.GetHandle(), group));
    // The items the drag saw are still the tree's until the event loop runs.
    EXPECT_EQ(node->parent(), window->TVLayer->topLevelItem(0));
    EXPECT_EQ(group->childCount(), 0);
    QApplication::processEvents();
    EXPECT_EQ(ChildTexts(Node(QStringLiteral("G"))), QStringList({"A (0)"}));

    // The drag goes on over the rebuilt tree: back over "Dessin", released.
    ASSERT_TRUE(Hover(a.GetHandle(), Node(QStringLiteral("Dessin"))));
    EXPECT_EQ(a.GetParentId(), 0);
    QMimeData data;
    data.setData(cLayerTree::kLayerMime, QByteArray::number(uint(a.GetHandle())));
    // The release adds no move of its own: the parent stays what the last accepted hover made it,
    // 0.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(window->TVLayer->viewport(), &drop);
    QApplication::processEvents();
    EXPECT_EQ(a.GetParentId(), 0);
    EXPECT_TRUE(ChildTexts(Node(QStringLiteral("Dessin"))).contains(QStringLiteral("A (0)")));
    EXPECT_TRUE(ChildTexts(Node(QStringLiteral("G"))).isEmpty());
    EXPECT_EQ(g.GetParentId(), -1);
}

// Two refusals: data without the layer's MIME type, even when its text is the name of a real
// layer, and the right type carrying handle 0.
TEST_F(LayerTreeDrag, ADragWithoutALayerIsRefused)
{
    AddLayer(QStringLiteral("A"));
    Group(QStringLiteral("G"));
    window->FillTree();
    QMimeData text;
    text.setText(QStringLiteral("A"));
    QDragEnterEvent enter(window->TVLayer->visualItemRect(Node(QStringLiteral("G"))).center(), Qt::CopyAction, &text,
                          Qt::LeftButton, {});
    QApplication::sendEvent(window->TVLayer->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_FALSE(Hover(0, Node(QStringLiteral("G"))));
}

// The action reaches layer "0" as well as A and B, which empties "Dessin". The node left at the
// top reads "0" and not "0 (0)", since a group head is shown without a count.
TEST_F(LayerTreeDrag, TheHiddenGrouperGivesEveryLayerParentMinusOne)
{
    AddLayer(QStringLiteral("A"));
    AddLayer(QStringLiteral("B"));
    window->FillTree();
    window->Grouper2->trigger();
    cLayer layer;
    for (LcHandle h = layer.First(drawing); h; h = layer.Next(drawing))
        EXPECT_EQ(layer.GetParentId(), -1) << layer.GetName().toStdString();
    // Every layer is now a group head: only the first gets a node.
    EXPECT_EQ(TopTexts(), QStringList({"0", "Dessin"}));
    EXPECT_TRUE(ChildTexts(Node(QStringLiteral("Dessin"))).isEmpty());
}

// A layer added straight to the drawing has no node until the tree is filled again, so looking for
// "A (0)" after each click tells the two buttons apart.
TEST_F(LayerTreeDrag, TheRefreshButtonRebuildsTheTreeAndTheDispatchButtonDoesNothing)
{
    window->FillTree();
    AddLayer(QStringLiteral("A"));
    EXPECT_EQ(Node(QStringLiteral("A (0)")), nullptr);
    QTest::mouseClick(window->bDispatche, Qt::LeftButton);
    EXPECT_EQ(Node(QStringLiteral("A (0)")), nullptr);
    EXPECT_EQ(window->bDispatche->toolTip(), QStringLiteral("Dispatcher suivant le type d'objet"));
    QTest::mouseClick(window->bRafraichi, Qt::LeftButton);
    EXPECT_EQ(ChildTexts(Node(QStringLiteral("Dessin"))), QStringList({"0 (0)", "A (0)"}));
    EXPECT_EQ(window->bRafraichi->toolTip(), QStringLiteral("Rafraichi la liste des layers"));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(LayerTreeDrag, TheCheckTreeGivesItsTicksToTheLayersBelowItsTopLevel)
{
    cLayer a(AddLayer(QStringLiteral("A")));
    cLayer top(AddLayer(QStringLiteral("T")));
    auto* head = new QTreeWidgetItem(window->TVTable, QStringList{QStringLiteral("T")});
    // The handle goes in before the tick, because the tick is what writes the layer's flag and the
    // handle is how the item names its layer.
    head->setData(0, Qt::UserRole, uint(top.GetHandle()));
    head->setCheckState(0, Qt::Checked);
    auto* child = new QTreeWidgetItem(head, QStringList{QStringLiteral("A")});
    child->setData(0, Qt::UserRole, uint(a.GetHandle()));
    child->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(a.GetDataTableFlag());
    EXPECT_FALSE(top.GetDataTableFlag()) << "the top level gives nothing";
    child->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(a.GetDataTableFlag());
}

// ---- A real DXF of two layers loaded as a reference

const char* const kTwoLayers = R"(
import sys, ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
for name, lines in (("MURS", 3), ("COTES", 2)):
    doc.layers.add(name)
    for i in range(lines):
        msp.add_line((i * 10, 0), (i * 10 + 5, 5), dxfattribs={"layer": name})
doc.saveas(sys.argv[1])
)";

TEST_F(LayerTreeDrag, AReferenceHasANodeHoldingItsLayersAndItsIconZoneHidesItsContent)
{
    QTemporaryDir dir;
    const QString dxf = dir.filePath(QStringLiteral("voisin.dxf"));
    QProcess python;
    // With -c, Python puts the argument after the script in sys.argv[1], the path the script saves
    // to.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kTwoLayers), dxf});
    ASSERT_TRUE(python.waitForFinished(60000));
    // A script that fails, say for want of ezdxf, also finishes, so the file itself is the proof.
    ASSERT_TRUE(QFileInfo::exists(dxf));
    platform::ScriptedFileDialogs dialogs;
    dialogs.Choose(dxf);
    G->Button2Click();
    ASSERT_EQ(G->cklRef->count(), 1);
    G->cklRef->item(0)->setCheckState(Qt::Checked);
    ASSERT_EQ(XRefs->Count(), 1);
    const cUnXRef* reference = XRefs->Item(0);
    ASSERT_NE(reference->RefLayerId, 0);
    // Loading turns the refresh switch on, and the tree is rebuilt in the event loop run that
    // follows; TearDown puts the switch back to 0.
    EXPECT_EQ(LayerRefreshFlag, 1);
    QApplication::processEvents();

    const QString name = reference->LoadedLayerName;
    QTreeWidgetItem* node = Node(name);
    ASSERT_NE(node, nullptr) << TopTexts().join(u',').toStdString();
    EXPECT_EQ(node->parent(), nullptr);
    // Its own layer, then the two content layers with their entities.
    QStringList children = ChildTexts(node);
    ASSERT_EQ(children.size(), 3) << children.join(u',').toStdString();
    EXPECT_TRUE(children.contains(name + QStringLiteral(" (0)"))) << children.join(u',').toStdString();
    QList<cLayer> content;
    for (int i = 0; i < node->childCount(); ++i) {
        // The reference's own layer is a child node too, but its parent id is not RefLayerId, so
        // two of the three children remain.
        const cLayer layer(TTFLayer::NodeHandle(node->child(i)));
        if (layer.GetParentId() == reference->RefLayerId)
            content << layer;
    }
    ASSERT_EQ(content.size(), 2);
    QStringList texts;
    for (const cLayer& layer : content)
        texts << layer.GetName() + u'=' + QString::number(layer.CountEntities(V->GetModelSpace()));
    // Sorting puts COTES before MURS whatever the node order, and comparing by the ending allows
    // for text before the DXF's layer name.
    texts.sort();
    EXPECT_TRUE(texts[0].endsWith(QLatin1String("COTES=2"))) << texts.join(u',').toStdString();
    EXPECT_TRUE(texts[1].endsWith(QLatin1String("MURS=3"))) << texts.join(u',').toStdString();

    // The click lands 8 pixels right of the item's left edge, in the icon's zone. The node is
    // looked up at each click, so a rebuild in between does no harm.
    const auto clickIcon = [&] {
        QTreeWidgetItem* at = Node(name);
        const QRect rect = window->TVLayer->visualItemRect(at);
        QTest::mouseClick(window->TVLayer->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 8, rect.center().y()));
    };
    clickIcon();
    for (const cLayer& layer : content)
        EXPECT_FALSE(layer.GetVisible()) << layer.GetName().toStdString();
    clickIcon();
    for (const cLayer& layer : content)
        EXPECT_TRUE(layer.GetVisible()) << layer.GetName().toStdString();

    // Unloading deletes the layers under the reference: a plain layer is not
    // taken in, and a content layer does not leave.
    const cLayer plain(AddLayer(QStringLiteral("A")));
    window->FillTree();
    EXPECT_FALSE(Hover(plain.GetHandle(), Node(name)));
    EXPECT_EQ(plain.GetParentId(), 0);
    // A member of an ordinary group is taken back by "Dessin"; a reference's layer is refused
    // there and keeps its parent.
    EXPECT_FALSE(Hover(content[0].GetHandle(), Node(QStringLiteral("Dessin"))));
    EXPECT_EQ(content[0].GetParentId(), reference->RefLayerId);
    QApplication::processEvents();
    XRefs->Item(0)->Unload();
    EXPECT_NE(FindTableObject(drawing, QStringLiteral("A"), LC_OBJ_LAYER), 0u);
}

} // namespace
