// LayerTreeCommands.cpp: the commands of the layer tree: the icon zone, the
// double click, grouping, isolating, deleting, "Infos" and "Sélectionner",
// the pop-up menu, cutting polylines and the data tables' check tree.
// Every command tests for a layer before any engine call: the root and the
// group nodes may stand for none.
#include "app/cadview/InputDialogs.h"
#include "app/layers/LayerWindow.h"

#include "drawing/binding/EngineIds.h"
#include "drawing/common/RunState.h"
#include "drawing/document/Document.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/Selection.h"
#include "platform/Messages.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr int kGroupCategory = -1; // a group made with the grouping button
enum : int { imHidden = 0, imVisible = 1, imCurrentLayer = 25 };

bool IsCurrent(const cLayer& layer)
{
    return layer.GetHandle() && lcPropGetHandle(layer.GetDrawing(), LC_PROP_DRW_LAYER) == layer.GetHandle();
}

QString AskName(QWidget* owner)
{
    cInputDialog dialog(owner);
    QLineEdit edit;
    edit.setObjectName(QStringLiteral("edGroupe"));
    return dialog.Run(QString(), QStringLiteral("Nom du regroupement"), &edit) == 1 ? edit.text() : QString();
}

} // namespace

LcHandle TTFLayer::SelectedLayer() const
{
    const QList<QTreeWidgetItem*> selected = TVLayer->selectedItems();
    QTreeWidgetItem* node = selected.isEmpty() ? TVLayer->currentItem() : selected.first();
    if (!node || !node->parent() || IsGroupNode(node))
        return 0;
    // Entity nodes stand for their entity, not a layer.
    if (node->parent()->parent())
        return 0;
    return NodeHandle(node);
}

void TTFLayer::IconZoneClick(QTreeWidgetItem* node)
{
    if (!V || !node)
        return;
    TVLayer->setUpdatesEnabled(false);
    bool state = false;
    const cLayer clicked(NodeHandle(node));
    if (!node->parent()) {
        state = NodeImage(node) != imVisible && NodeImage(node) != imCurrentLayer;
        SetNodeImage(node, state ? imVisible : imHidden);
    } else if (!node->parent()->parent()) {
        cLayer layer(NodeHandle(node));
        if (!layer.GetHandle())
            return TVLayer->setUpdatesEnabled(true);
        state = !layer.GetVisible();
        layer.SetVisible(state);
        SetNodeImage(node, IsCurrent(layer) ? imCurrentLayer : (state ? imVisible : imHidden));
    } else {
        state = NodeImage(node) == imVisible;
    }
    // The children of a top-level node stand for layers, those of a layer
    // node for its entities (shown once the node was expanded).
    const bool childrenAreLayers = !node->parent();
    const bool childrenAreEntities = !childrenAreLayers && !node->parent()->parent();
    // The root stands for no layer: no category to read (handle 0 is the
    // engine's own).
    const bool childrenFollow = !clicked.GetHandle() || clicked.GetGisType() != 6;
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        cLayer layer(childrenAreLayers ? NodeHandle(child) : 0);
        // An entity shown again shows its kind, as when the node was
        // expanded; hidden, the closed eye.
        if (childrenAreEntities && state && NodeHandle(child))
            SetEntityNodeImage(child, NodeHandle(child));
        else
            SetNodeImage(child, IsCurrent(layer) ? imCurrentLayer : (state ? imVisible : imHidden));
        if (!childrenFollow)
            continue;
        if (layer.GetHandle())
            layer.SetVisible(state);
        else if (childrenAreEntities && NodeHandle(child))
            cEnt(NodeHandle(child)).SetVisible(state);
    }
    V->Redraw();
    V->SetFocus();
    TVLayer->clearSelection();
    TVLayer->setUpdatesEnabled(true);
}

void TTFLayer::TVLayerDblClick()
{
    const QList<QTreeWidgetItem*> selected = TVLayer->selectedItems();
    QTreeWidgetItem* node = selected.isEmpty() ? TVLayer->currentItem() : selected.first();
    cLayer layer(node && !IsGroupNode(node) && !(node->parent() && node->parent()->parent()) ? NodeHandle(node) : 0);
    if (layer.GetHandle())
        layer.SetCurrent();
    Refresh(1);
}

void TTFLayer::bGrouperClick()
{
    if (!V)
        return;
    const LcHandle drawing = V->GetDrawing();
    const QString name = AskGroupName ? AskGroupName(this) : AskName(this);
    if (name.isNull())
        return;
    // An existing layer becomes a group head only when the button made it one.
    const LcHandle existing = FindTableObject(drawing, name, LC_OBJ_LAYER);
    if (existing && cLayer(existing).GetGisType() != kGroupCategory) {
        platform::ShowInfo(QStringLiteral("Ce nom existe déjà"), QString());
        return;
    }
    cLayer head;
    const LcHandle handle = name.trimmed().isEmpty() ? 0 : head.FindOrAdd(drawing, name, QStringLiteral("7"), 0, 0);
    if (!handle) {
        platform::ShowInfo(QStringLiteral("Impossible de créer le Layer : ") + name, QString());
        return;
    }
    head.SetParentId(-1);
    head.SetGisType(kGroupCategory);
    V->Regen(handle);
    FillTree();
}

void TTFLayer::bIsoleClick()
{
    Isole = !Isole;
    Isole2Click();
}

void TTFLayer::Isole2Click()
{
    if (!V)
        return;
    const LcHandle drawing = V->GetDrawing();
    cLayer layer;
    if (!Isole) {
        // The restore needs no selection: it puts back what the isolating
        // saved, once, and only in the drawing it was saved in.
        if (isolatedDrawing_ == drawing)
            for (LcHandle h = layer.First(drawing); h; h = layer.Next(drawing))
                layer.SetVisible(layer.SavedVisible());
        isolatedDrawing_ = 0;
    } else {
        const LcHandle chosen = SelectedLayer();
        if (!chosen)
            return;
        // Isolating again before a restore keeps the visibilities saved first.
        const bool save = isolatedDrawing_ != drawing;
        for (LcHandle h = layer.First(drawing); h; h = layer.Next(drawing)) {
            if (save)
                layer.SaveVisible();
            layer.SetVisible(h == chosen);
        }
        isolatedDrawing_ = drawing;
    }
    bIsole->setIcon(LayerImage(Isole ? 18 : 17));
    bIsole->setToolTip(Isole ? QStringLiteral("Restaure l'affichage des layers")
                             : QStringLiteral("Affiche uniquement le layer sélectionné"));
    V->Redraw();
    TVLayer->viewport()->update();
}

void TTFLayer::AdvToolBarButton1Click()
{
    const QList<QTreeWidgetItem*> selected = TVLayer->selectedItems();
    QTreeWidgetItem* node = selected.isEmpty() ? TVLayer->currentItem() : selected.first();
    // A run reads the layer's entities.
    if (!V || RefusedDuringRun() || !node)
        return;
    // The root is the one top-level node standing for no layer, wherever it
    // sorts; a group node stands for its head layer.
    if (!node->parent() && !NodeHandle(node)) {
        platform::ShowInfo(QStringLiteral("Impossible de supprimer le Layer 'Dessin"), QString());
        return;
    }
    if (node->childCount() > 0) {
        platform::ShowInfo(QStringLiteral("Le Noeud contient des Layers, Supprimer d'abord les layers Enfants"),
                           QString());
        return;
    }
    cLayer layer(!node->parent() || !node->parent()->parent() ? NodeHandle(node) : 0);
    if (!layer.GetHandle() || IsGroupNode(node))
        return;
    if (platform::AskYesNo(QStringLiteral("On efface les données du layer ") + layer.GetName() + QStringLiteral(" ?"))
        != platform::mrYes)
        return;
    layer.Clear(layer.GetDrawing());
    lcDrwDeleteObject(layer.GetDrawing(), layer.GetHandle());
    V->Regen(0);
    FillTree();
}

void TTFLayer::Infos1Click()
{
    const cLayer layer(SelectedLayer());
    if (!V || !layer.GetHandle())
        return;
    platform::ShowInfo(QStringLiteral("Layer : ") + layer.GetName() + u'\n'
                           + QString::number(layer.CountEntities(V->GetModelSpace())) + QStringLiteral(" Objets"),
                       QString());
}

void TTFLayer::Slectionner1Click()
{
    const LcHandle layer = SelectedLayer();
    if (!V || !layer)
        return;
    cSelect selection;
    selection.SelectBlock(V->GetModelSpace(), layer, false, false);
    selection.Highlight(true);
    V->Redraw();
}

void TTFLayer::AdvToolBarButton3Click()
{
    QTreeWidgetItem* node = TVLayer->currentItem();
    const QList<QTreeWidgetItem*> selected = TVLayer->selectedItems();
    if (!selected.isEmpty())
        node = selected.first();
    // Group nodes stand for their head layer: refused like any data layer.
    const cLayer layer(node && node->parent() && !node->parent()->parent() ? NodeHandle(node)
                       : node && !node->parent()                           ? NodeHandle(node)
                                                                           : 0);
    if (!V || !layer.GetHandle())
        return;
    if (layer.GetGisType() != 0) {
        platform::ShowInfo(QStringLiteral("Impossible de modifier les objets SIG"), QString());
        return;
    }
    if (!node->parent())
        return;
    // The polylines are gathered first: cutting adds entities to the block.
    QList<LcHandle> polylines;
    const LcHandle model = V->GetModelSpace();
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        if (lcPropGetHandle(e, LC_PROP_ENT_LAYER) == layer.GetHandle() && cEnt(e).GetType() == LC_ENT_POLYLINE)
            polylines << e;
    const LcHandle view = V->GetView().GetHandle();
    for (LcHandle e : polylines)
        cPline(e).SplitIntoSegments(view, 0);
    V->Redraw();
}

void TTFLayer::popTVLayerPopup()
{
    Voirlatable1->setVisible(false);
    const cLayer layer(SelectedLayer());
    if (!layer.GetHandle())
        return;
    const int32_t category = layer.GetGisType();
    const bool table = category >= 1002 && category <= 1005;
    Voirlatable1->setVisible(table);
    CreeruneTable1->setVisible(category != 1004);
}

void TTFLayer::Voirlatable1Click()
{
    cLayer layer(SelectedLayer());
    if (!V || !layer.GetHandle())
        return;
    const int32_t category = layer.GetGisType();
    if (layer.GetColumnDefs().isEmpty())
        platform::ShowInfo(QStringLiteral("Aucun champ défini pour ce type de données"), QString());
    else if (category >= 1002 && category <= 1005)
        layer.SetDataTableFlag(!layer.GetDataTableFlag());
    else
        platform::ShowInfo(QStringLiteral("Aucune table associée à ce layer"), QString());
}

void TTFLayer::Grouper2Click()
{
    if (!V)
        return;
    // Every node standing for a layer: the root and the entity nodes stand
    // for none.
    QList<LcHandle> layers;
    for (QTreeWidgetItemIterator it(TVLayer); *it; ++it) {
        QTreeWidgetItem* node = *it;
        if (!IsGroupNode(node) && NodeHandle(node) && !(node->parent() && node->parent()->parent()))
            layers << NodeHandle(node);
    }
    for (LcHandle handle : layers)
        cLayer(handle).SetParentId(-1);
    FillTree();
}

void TTFLayer::AdvToolBarButton2Click() {}

void TTFLayer::AdvToolBarButton4Click()
{
    FillTree();
}

void TTFLayer::TVTableChange()
{
    for (QTreeWidgetItemIterator it(TVTable); *it; ++it) {
        QTreeWidgetItem* node = *it;
        if (!node->parent())
            continue;
        cLayer layer(NodeHandle(node));
        if (layer.GetHandle())
            layer.SetDataTableFlag(node->checkState(0) == Qt::Checked);
    }
}
