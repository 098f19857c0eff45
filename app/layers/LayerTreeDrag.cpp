// LayerTreeDrag.cpp: moving a layer into a group by dragging its node onto
// the group's node (or back to the top level onto "Dessin"). The drag
// carries the layer's handle: the move rebuilds the tree, which deletes
// every item, while the drag is still running.
#include "app/layers/LayerWindow.h"

#include "drawing/binding/EngineIds.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/TableObjects.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QTimer>

namespace {

// The highest category a layer may have to move between groups: the data
// layers (1002 and above) keep their place.
constexpr int32_t kMovableCategory = 1000;

// A reference's own layer: its content layers are the layers whose parent
// is its id, and unloading the reference deletes them with their entities.
bool IsReferenceLayer(const cLayer& layer)
{
    return layer.GetHandle()
           && (layer.GetGisType() == LC_LAYER_CATEGORY_REFERENCE || layer.GetParentId() == -layer.GetId());
}

// The layer is one of a reference's content layers.
bool InReference(const cLayer& layer)
{
    const int32_t parent = layer.GetParentId();
    if (parent <= 0)
        return false;
    cLayer head;
    for (LcHandle h = head.First(layer.GetDrawing()); h; h = head.Next(layer.GetDrawing()))
        if (head.GetId() == parent)
            return IsReferenceLayer(head);
    return false;
}

LcHandle DraggedLayer(const QMimeData* data)
{
    if (!data || !data->hasFormat(cLayerTree::kLayerMime))
        return 0;
    bool ok = false;
    const uint handle = QString::fromLatin1(data->data(cLayerTree::kLayerMime)).toUInt(&ok);
    return ok ? LcHandle(handle) : 0;
}

} // namespace

const QString cLayerTree::kLayerMime = QStringLiteral("application/x-velquen-layer");

cLayerTree::cLayerTree(TTFLayer* window, QWidget* parent) : QTreeWidget(parent), window_(window)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

void cLayerTree::startDrag(Qt::DropActions)
{
    const LcHandle layer = window_->SelectedLayer();
    if (!layer)
        return;
    auto* data = new QMimeData;
    data->setData(kLayerMime, QByteArray::number(uint(layer)));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // Nothing is removed whatever the drop answers: the move is the
    // hovering's.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

void cLayerTree::dragEnterEvent(QDragEnterEvent* event)
{
    if (DraggedLayer(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void cLayerTree::dragMoveEvent(QDragMoveEvent* event)
{
    const LcHandle layer = DraggedLayer(event->mimeData());
    if (layer && window_->TVLayerDragOver(layer, itemAt(event->position().toPoint()))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void cLayerTree::dropEvent(QDropEvent* event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
    window_->TVLayerDragDrop();
}

bool TTFLayer::TVLayerDragOver(LcHandle dragged, QTreeWidgetItem* target)
{
    // Only onto a top-level node; "Dessin" stands for the top level itself
    // (id 0, parent 0, category 0).
    if (!V || !dragged || !target || target->parent())
        return false;
    cLayer moved(dragged);
    if (!moved.GetHandle() || moved.GetDrawing() != V->GetDrawing())
        return false;
    const cLayer group(NodeHandle(target));
    const int32_t groupId = group.GetHandle() ? group.GetId() : 0;
    const int32_t groupParent = group.GetHandle() ? group.GetParentId() : 0;
    const int32_t groupCategory = group.GetHandle() ? group.GetGisType() : 0;
    const int32_t parent = moved.GetParentId();
    if (parent == 0 && groupParent == 0)
        return false;
    if (groupParent == -1 && groupId == parent)
        return false; // already in that group
    if (groupCategory > kMovableCategory || moved.GetGisType() > kMovableCategory)
        return false;
    // A reference keeps its layers and takes no other: unloading it deletes
    // the layers under it.
    if (IsReferenceLayer(group) || InReference(moved))
        return false;
    if (parent == groupId)
        return true; // already there: nothing to redo while it hovers
    moved.SetParentId(groupId);
    V->Regen(dragged);
    // The items are deleted by the rebuild: never inside the drag's event.
    if (!rebuildQueued_) {
        rebuildQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            rebuildQueued_ = false;
            FillTree();
        });
    }
    return true;
}

void TTFLayer::TVLayerDragDrop() {}
