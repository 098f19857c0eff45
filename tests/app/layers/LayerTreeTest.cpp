// LayerTreeTest.cpp: the layer table window's tree over the real engine: a
// new drawing, the class layers of a real exchange under one ">> SIG" node
// with their entity counts, the refresh under its switch, and a layer's
// entities listed on expansion.
#include "tests/app/layers/LayerWindowFixture.h"

#include <QTreeWidget>

namespace {

using namespace apptest;

// Expected texts come from the engine, by walking layers and entities apart from the tree, or from
// known contents, and are compared with what the tree's items say. The window need not be shown,
// since nothing here asks for an item's place on screen.
class LayerTree : public LayerWindowTest {
protected:
    // The entities of the model space on the layer, counted apart.
    int CountOn(LcHandle layer) const
    {
        int n = 0;
        const LcHandle model = V->GetModelSpace();
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
            const LcHandle on = lcPropGetHandle(e, LC_PROP_ENT_LAYER);
            // An entity that answers layer handle 0 is counted for whichever layer is asked.
            n += on == layer || on == 0;
        }
        return n;
    }
    // The node must not be null, whereas Top answers null for an unknown text.
    static QStringList Texts(const QTreeWidgetItem* node)
    {
        QStringList texts;
        for (int i = 0; i < node->childCount(); ++i)
            texts << node->child(i)->text(0);
        return texts;
    }
    QStringList TopTexts() const { return Texts(window->TVLayer->invisibleRootItem()); }
    QTreeWidgetItem* Top(const QString& text) const
    {
        for (int i = 0; i < window->TVLayer->topLevelItemCount(); ++i)
            if (window->TVLayer->topLevelItem(i)->text(0) == text)
                return window->TVLayer->topLevelItem(i);
        return nullptr;
    }
};

// B is added before A, so the order A, B comes from the tree's sorting and not from the order of
// creation.
TEST_F(LayerTree, ANewDrawingShowsTheRootWithLayerZeroAndPlainLayersSorted)
{
    cLayer layer;
    layer.FindOrAdd(drawing, QStringLiteral("B"), QStringLiteral("7"), 0, 0);
    layer.FindOrAdd(drawing, QStringLiteral("A"), QStringLiteral("7"), 0, 0);
    window->FillTree();
    EXPECT_EQ(TopTexts(), QStringList({"Dessin"}));
    EXPECT_EQ(TTFLayer::NodeImage(Top("Dessin")), 1);
    EXPECT_EQ(Texts(Top("Dessin")), QStringList({"0 (0)", "A (0)", "B (0)"}));
    // "A" was made current last.
    EXPECT_EQ(TTFLayer::NodeImage(Top("Dessin")->child(1)), 25);
}

TEST_F(LayerTree, TheClassLayersOfARealExchangeFormOneSigNodeWithTheirCounts)
{
    ReadEdab01();
    window->FillTree();
    QTreeWidgetItem* sig = Top(QStringLiteral(">> SIG"));
    ASSERT_NE(sig, nullptr) << TopTexts().join(u',').toStdString();
    EXPECT_EQ(TopTexts().count(QStringLiteral(">> SIG")), 1);

    // The same list is made straight from the drawing: layers of category 1004, named with the
    // count from CountOn, then sorted as the tree shows them.
    QStringList expected;
    cLayer layer;
    for (LcHandle h = layer.First(drawing); h; h = layer.Next(drawing))
        if (layer.GetGisType() == 1004)
            expected << layer.GetName() + QStringLiteral(" (") + QString::number(CountOn(h)) + u')';
    std::sort(expected.begin(), expected.end());
    // Guards against two empty lists comparing equal.
    EXPECT_GT(expected.size(), 20);
    EXPECT_EQ(Texts(sig), expected);
    // The parcels: as many rings as OGR reads parcels.
    EXPECT_TRUE(Texts(sig).contains(QStringLiteral("PARCELLE (155)"))) << Texts(sig).join(u',').toStdString();
    EXPECT_EQ(Texts(Top("Dessin")), QStringList({"0 (0)"}));
}

TEST_F(LayerTree, RefreshRebuildsOnlyOnceTheSwitchIsOn)
{
    window->FillTree();
    const cLayer a(cLayer().FindOrAdd(drawing, QStringLiteral("A"), QStringLiteral("7"), 0, 0));
    ASSERT_EQ(LayerRefreshFlag, 0);
    window->Refresh(1);
    EXPECT_EQ(Texts(Top("Dessin")), QStringList({"0 (0)"}));

    // With the switch at 0, Refresh(1) left the tree as it was filled, without A. With it at 1 the
    // same call rebuilds the tree and selects the current layer.
    LayerRefreshFlag = 1;
    cLayer(a.GetHandle()).SetVisible(false);
    window->Refresh(1);
    ASSERT_EQ(Texts(Top("Dessin")), QStringList({"0 (0)", "A (0)"}));
    QTreeWidgetItem* nodeA = Top("Dessin")->child(1);
    // A was hidden just before, so its image is 0 although it is the current layer, which had 25
    // in the first test.
    EXPECT_EQ(TTFLayer::NodeImage(nodeA), 0);
    EXPECT_TRUE(nodeA->isSelected());
    EXPECT_FALSE(Top("Dessin")->child(0)->isSelected());
    EXPECT_EQ(window->ddLayer->text(), QStringLiteral("A"));
    // nodeA is read after this call, so Refresh(0) must leave the items in place.
    window->Refresh(0);
    EXPECT_TRUE(nodeA->isSelected());
}

TEST_F(LayerTree, ExpandingALayerListsItsEntitiesWithTheirClassImages)
{
    ReadEdab01();
    window->FillTree();
    QTreeWidgetItem* sig = Top(QStringLiteral(">> SIG"));
    ASSERT_NE(sig, nullptr);
    QTreeWidgetItem* parcels = nullptr;
    // The " (" in the prefix keeps out layers whose longer names merely begin with PARCELLE.
    for (int i = 0; i < sig->childCount(); ++i)
        if (sig->child(i)->text(0).startsWith(QStringLiteral("PARCELLE (")))
            parcels = sig->child(i);
    ASSERT_NE(parcels, nullptr);
    // The entity nodes are there once the layer is expanded; their number matches the 155 in the
    // layer's own text.
    parcels->setExpanded(true);
    ASSERT_EQ(parcels->childCount(), 155);
    for (int i = 0; i < parcels->childCount(); ++i)
        EXPECT_EQ(TTFLayer::NodeImage(parcels->child(i)), 27) << i;
}

} // namespace
