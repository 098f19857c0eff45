// LayerTree.cpp: the layer table window's tree: the root "Dessin", one node
// per group of layers, the layers with their entity counts, and a layer's
// entities on expansion; its rebuild (FillTree) and refresh (Refresh).
#include "app/layers/LayerWindow.h"

#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/Entity.h"

#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <unordered_map>

namespace {

constexpr int kNodeRole = Qt::UserRole;       // the layer's or entity's handle
// The index is kept beside the icon because an icon cannot be turned back into its number;
// NodeImage reads it to learn a node's state.
constexpr int kNodeImageRole = Qt::UserRole + 1;

enum : int {
    imHidden = 0,
    imVisible = 1,
    imCurrentLayer = 25,
    imClosed = 27,
    imLinear = 28,
    imBlockRef = 29,
    imPointLike = 30,
    imText = 31,
};

// The entities of the model space per layer, in one walk: an entity whose
// layer reads 0 counts for every layer.
struct stLayerCounts {
    // Holds an entry only for layers that own at least one entity, so a lookup must allow for a
    // missing key.
    std::unordered_map<LcHandle, int32_t> perLayer;
    int32_t withoutLayer = 0;

    explicit stLayerCounts(LcHandle model)
    {
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
            const LcHandle layer = lcPropGetHandle(e, LC_PROP_ENT_LAYER);
            if (layer)
                ++perLayer[layer];
            else
                ++withoutLayer;
        }
    }
    int32_t Of(LcHandle layer) const
    {
        const auto found = perLayer.find(layer);
        // With 12 entities on the layer and 3 whose layer reads 0, the result is 15; a layer
        // without an entry gives 3.
        return (found == perLayer.end() ? 0 : found->second) + withoutLayer;
    }
};

QString GroupText(const cLayer& head)
{
    switch (head.GetGisType()) {
    case 1002: return QStringLiteral(">> MIF-MID");
    case 1003: return QStringLiteral(">> SHP");
    case 1004: return QStringLiteral(">> SIG");
    case 1005: return QStringLiteral(">> QRX");
    case 1006: return QStringLiteral(">> PROFIL");
    default: return head.GetName(); // a group of the button (-1), a reference's own layer (7)
    }
}

// Sorts every level by text ("less than" on code units; equal texts keep
// their order).
void SortChildren(QTreeWidgetItem* parent)
{
    // The children are detached while they are reordered and must all be added back, since the
    // tree no longer owns them. Comparing code units puts ">> SHP" before "Dessin", so the root is
    // not necessarily the first top-level item.
    QList<QTreeWidgetItem*> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(),
                     [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return a->text(0) < b->text(0); });
    for (QTreeWidgetItem* child : children)
        SortChildren(child);
    parent->addChildren(children);
}

} // namespace

LcHandle TTFLayer::NodeHandle(const QTreeWidgetItem* node)
{
    // The root never receives this data, so it reads 0 just as a null node does.
    return node ? LcHandle(node->data(0, kNodeRole).toUInt()) : 0;
}

int TTFLayer::NodeImage(const QTreeWidgetItem* node)
{
    // Only a null node gives -1; a node without a stored image reads 0, the same value as
    // imHidden.
    return node ? node->data(0, kNodeImageRole).toInt() : -1;
}

void TTFLayer::SetNodeImage(QTreeWidgetItem* node, int image) const
{
    node->setData(0, kNodeImageRole, image);
    node->setIcon(0, LayerImage(image));
}

bool TTFLayer::IsGroupNode(const QTreeWidgetItem* node) const
{
    // The sign of the stored handle decides, not the node's level; the root's 0 gives false.
    return node && int32_t(NodeHandle(node)) < 0;
}

QTreeWidgetItem* TTFLayer::FindGroupNode(int32_t id) const
{
    for (int i = 0; i < TVLayer->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = TVLayer->topLevelItem(i);
        const cLayer layer(NodeHandle(node));
        // Skips the root, which has no layer whose ids could be read.
        if (!layer.GetHandle())
            continue;
        // A group is found in two ways: by a negative parent id shared with its top-level node, or
        // by the id of the head layer itself. A head with id 12 and parent -1 or -12 is found for
        // 12.
        const int32_t parent = layer.GetParentId();
        if (parent == id)
            return node;
        if (layer.GetId() == id && (parent == -1 || parent == -layer.GetId()))
            return node;
    }
    return nullptr;
}

QTreeWidgetItem* TTFLayer::AddLayerNode(QTreeWidgetItem* parent, const cLayer& layer, const QString& text) const
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TVLayer);
    node->setText(0, text);
    node->setData(0, kNodeRole, uint(layer.GetHandle()));
    // Being current wins over visibility, so a hidden current layer still gets the current image.
    const bool current = lcPropGetHandle(layer.GetDrawing(), LC_PROP_DRW_LAYER) == layer.GetHandle();
    SetNodeImage(node, current ? imCurrentLayer : (layer.GetVisible() ? imVisible : imHidden));
    return node;
}

void TTFLayer::FillTree()
{
    if (!V)
        return;
    const LcHandle drawing = V->GetDrawing();
    TVLayer->setUpdatesEnabled(false);
    TVLayer->clearSelection();
    // Deletes all items, opened entity nodes included; node pointers taken before this call must
    // not be used after it.
    TVLayer->clear();
    auto* root = new QTreeWidgetItem(TVLayer);
    root->setText(0, QStringLiteral("Dessin"));
    SetNodeImage(root, imVisible);

    // Group nodes come first, because the second pass can only attach a layer to a node that
    // FindGroupNode already finds.
    cLayer layer;
    for (LcHandle h = layer.First(drawing); h; h = layer.Next(drawing))
        if (layer.GetParentId() < 0 && !FindGroupNode(layer.GetParentId()))
            AddLayerNode(nullptr, layer, GroupText(layer));

    const stLayerCounts counts(V->GetModelSpace());
    for (LcHandle h = layer.First(drawing); h; h = layer.Next(drawing)) {
        const int32_t parent = layer.GetParentId();
        if (parent == -1)
            continue;
        // Parent 0 means ungrouped. A layer whose group has no node falls back to the root instead
        // of being lost. A head with a negative parent other than -1 also appears here, below its
        // own group node, with its count.
        QTreeWidgetItem* under = parent == 0 ? root : FindGroupNode(parent);
        AddLayerNode(under ? under : root, layer,
                     layer.GetName() + QStringLiteral(" (") + QString::number(counts.Of(h)) + u')');
    }
    // Entities are added only on expansion, so a layer node has no children yet; without the
    // forced indicator there would be no arrow to open it.
    for (QTreeWidgetItem* node : TVLayer->findItems(QString(), Qt::MatchContains | Qt::MatchRecursive))
        if (node->parent() && NodeHandle(node))
            node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    SortChildren(TVLayer->invisibleRootItem());
    TVLayer->clearSelection();
    TVLayer->setUpdatesEnabled(true);
}

void TTFLayer::Refresh(int32_t flag)
{
    // Either flag at 0 suppresses the refresh; a flag of 1 rebuilds the tree whatever the node
    // count.
    if (flag == 0 || LayerRefreshFlag == 0 || !V)
        return;
    const LcHandle drawing = V->GetDrawing();
    const LcHandle current = lcPropGetHandle(drawing, LC_PROP_DRW_LAYER);
    ddLayer->setText(cLayer(current).GetName());
    int nodes = 0;
    for (QTreeWidgetItemIterator it(TVLayer); *it; ++it)
        ++nodes;
    if (flag == 1 || nodes != lcDrwCountObjects(drawing, LC_OBJ_LAYER))
        FillTree();
    TVLayer->setUpdatesEnabled(false);
    for (QTreeWidgetItemIterator it(TVLayer); *it; ++it) {
        QTreeWidgetItem* node = *it;
        // Entity nodes and the root stand for no layer.
        const LcHandle handle = NodeHandle(node);
        if (IsGroupNode(node) || !handle || (node->parent() && node->parent()->parent()))
            continue;
        // This also replaces the image of the current layer, which the selection below marks
        // instead.
        SetNodeImage(node, cLayer(handle).GetVisible() ? imVisible : imHidden);
        node->setSelected(handle == current);
    }
    TVLayer->setUpdatesEnabled(true);
}

void TTFLayer::TVLayerExpanding(QTreeWidgetItem* node)
{
    // Layer nodes only (level 1).
    if (!V || !node || !node->parent() || node->parent()->parent())
        return;
    const LcHandle layer = NodeHandle(node);
    if (!layer)
        return;
    // Old entity nodes are deleted first, so expanding again lists the drawing's present entities
    // without duplicates.
    qDeleteAll(node->takeChildren());
    const LcHandle model = V->GetModelSpace();
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
        // Entities whose layer reads 0 are left out here although the layer's count includes them,
        // so the list can be shorter than the number shown.
        if (lcPropGetHandle(e, LC_PROP_ENT_LAYER) != layer)
            continue;
        auto* child = new QTreeWidgetItem(node);
        child->setText(0, QString::number(lcPropGetInt(e, LC_PROP_ENT_INT_3001)));
        child->setData(0, kNodeRole, uint(e));
        SetEntityNodeImage(child, e);
    }
}

void TTFLayer::SetEntityNodeImage(QTreeWidgetItem* node, LcHandle entity) const
{
    switch (cEnt(entity).GetGeomClass()) {
    case kGeomClosed: SetNodeImage(node, imClosed); break;
    case kGeomLinear: SetNodeImage(node, imLinear); break;
    case kGeomPointLike:
        // Block references share the point-like class, so only the entity type tells them apart.
        SetNodeImage(node, lcPropGetInt(entity, LC_PROP_ENT_TYPE) == LC_ENT_BLOCKREF ? imBlockRef : imPointLike);
        break;
    case kGeomText: SetNodeImage(node, imText); break;
    default:
        // Clears what an earlier call may have left; NodeImage then reads 0 for this node.
        node->setData(0, kNodeImageRole, QVariant());
        node->setIcon(0, QIcon());
        break;
    }
}
