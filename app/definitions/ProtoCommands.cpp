// ProtoCommands.cpp: the definitions editor's commands: adding, modifying
// and deleting a definition, and starting a drawing command from the tree.
#include "app/definitions/Proto.h"

#include "app/cadview/CommandRegistry.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"
#include "platform/Messages.h"

#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// Sorts tree nodes for the handlers below, which accept or refuse a command by this value. A
// definition is the one kind whose data is an entity handle.
enum class NodeKind { None, Root, Plain, Definition };

// The order of the tests matters: a root also carries a small number (the linear root holds 1), so
// it must be recognised by its missing parent before its data could be taken for a handle.
NodeKind KindOf(const QTreeWidgetItem* node)
{
    if (!node)
        return NodeKind::None;
    if (!node->parent())
        return NodeKind::Root;
    return node->data(0, TFProto::kDataRole).toLongLong() == -1 ? NodeKind::Plain : NodeKind::Definition;
}

QTreeWidgetItem* SelectedNode(const QTreeWidget* tree)
{
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Valid for a definition node alone. On a root or a plain entry the same data slot holds a kind or
// -1, so callers check KindOf or RefusedNode first.
LcHandle NodeEntity(const QTreeWidgetItem* node)
{
    return LcHandle(node->data(0, TFProto::kDataRole).toLongLong());
}

// Shows the refusal of a node that is not a definition (none selected, a
// root, a plain entry) and answers true; false for a definition.
bool RefusedNode(const QTreeWidgetItem* node, const QString& onRoot, const QString& onPlain)
{
    switch (KindOf(node)) {
    case NodeKind::None: platform::ShowInfo(QStringLiteral("Aucune définition sélectionnée")); return true;
    case NodeKind::Root: platform::ShowInfo(onRoot); return true;
    case NodeKind::Plain: platform::ShowInfo(onPlain); return true;
    case NodeKind::Definition: return false;
    }
    // Reached by no listed kind; a value outside the enum counts as refused, so a caller never
    // goes on to read a handle from it.
    return true;
}

// The kind of the node's root (0 surfaces, 1 linear, 3 texts, 4 dimensions).
int RootKind(const QTreeWidgetItem* node)
{
    // Reads the direct parent, so the node must not be null or a root, and definitions must sit
    // immediately under their root.
    return node->parent()->data(0, TFProto::kDataRole).toInt();
}

} // namespace

// ---- Adding

void TFProto::ProtoPlusExecute()
{
    if (!Loaded)
        return;
    // The colour button is redrawn before the dialog opens, because its colour follows the active
    // document, which may have changed since the last use.
    bProtoCouleurDrawButton();
    RunInputDialog(InputProto, &TFProto::InputProtoDialogButtonClick);
}

void TFProto::InputProtoDialogButtonClick(int button)
{
    if (button != 1)
        return;
    const QString name = aeLayer->text();
    // This test has to come before FindOrAdd, which hands back an existing layer of that name and
    // would let two definitions share it. A layer left behind by a deleted definition passes the
    // test and is used again.
    if (NameExists(name)) {
        platform::ShowInfo(QStringLiteral("Ce nom est déjà donné, changez de nom"));
        return;
    }
    const LcHandle drawing = Definitions.GetHandle();
    cLayer layer;
    if (layer.FindOrAdd(drawing, name, QStringLiteral("7"), 0, 0) == 0) {
        platform::ShowInfo(QStringLiteral("Impossible de créer cette définition, changez le nom"));
        return;
    }
    // Set after FindOrAdd, so a reused layer also loses its former colour and takes the one shown
    // on the button.
    layer.SetColor(ShownColorText());
    lcDrwRegenViews(drawing, layer.GetHandle());
    // A choice of none (-1) is treated like linear (1): just index 0 makes a surface.
    const bool surface = TypeIndex() == 0;
    cPline pline;
    if (pline.Add(DefinitionsBlock(), 0, surface ? 1 : 0, surface ? 1 : 0) != 0) {
        // The sample figure is a triangle through (0,0), (10,10) and (10,0).
        pline.AddVertex(0, 0, 0, 0);
        pline.AddVertex(0, 10, 10, 0);
        pline.AddVertex(0, 10, 0, 0);
        pline.SetLayer(layer.GetHandle());
        // Copies the colour back from the layer, so it must follow the layer's SetColor.
        pline.SetFillColor(layer.GetColor());
        pline.SetInt3022(20);
        pline.SetFilled(true);
        lcDrwRegenViews(drawing, pline.Handle());
    }
    // The result is not needed here: a failed write shows its own message and leaves the change in
    // memory, so the tree is rebuilt from memory either way.
    SaveDefinitions();
    FillTree();
}

// ---- Modifying

void TFProto::ProtoModifExecute()
{
    if (!Loaded)
        return;
    QTreeWidgetItem* node = SelectedNode(TV);
    if (RefusedNode(node, QStringLiteral("Modification de type Impossible"),
                    QStringLiteral("Modification d'une définition de base impossible")))
        return;
    // Remembered for the dialog's handler, which works from this handle and not from the tree's
    // selection.
    modified_ = NodeEntity(node);
    cLayer layer(cEnt(modified_).GetLayer());
    aeLayer->setText(layer.GetName());
    cLayer().MakeCurrent(layer.GetHandle());
    if (V)
        cDrw(V->GetDrawing()).SetName(layer.GetColor());
    SetTypeIndex(RootKind(node));
    bProtoCouleurDrawButton();
    RunInputDialog(iModifProto, &TFProto::iModifProtoDialogButtonClick);
}

void TFProto::iModifProtoDialogButtonClick(int button)
{
    if (button != 1 || modified_ == 0)
        return;
    const QString name = aeLayer->text();
    // NameExists would not do here, since it would also find the definition being modified. That
    // one is left out by its handle, so confirming with the name unchanged is accepted.
    for (QTreeWidgetItemIterator it(TV); *it; ++it)
        if (KindOf(*it) == NodeKind::Definition && NodeEntity(*it) != modified_ && (*it)->text(0) == name) {
            platform::ShowInfo(QStringLiteral("Cette définition existe déja"));
            return;
        }
    const LcHandle drawing = Definitions.GetHandle();
    cLayer layer(cEnt(modified_).GetLayer());
    layer.SetColor(ShownColorText());
    // The layer is renamed in place and keeps its handle, so the prototype stays on it without
    // being reassigned.
    layer.SetName(name);
    lcDrwRegenViews(drawing, layer.GetHandle());
    // The kind chosen is not applied: the prototype keeps its own.
    cPline prototype(modified_);
    prototype.SetFillColor(layer.GetColor());
    prototype.SetInt3022(20);
    prototype.SetFilled(true);
    lcDrwRegenViews(drawing, modified_);
    // Cleared once the change is made, so a further call of the handler without a new
    // ProtoModifExecute stops at the first test.
    modified_ = 0;
    SaveDefinitions();
    FillTree();
}

// ---- Deleting

void TFProto::ProtoMoinsExecute()
{
    if (!Loaded)
        return;
    QTreeWidgetItem* node = SelectedNode(TV);
    if (RefusedNode(node, QStringLiteral("Impossible de supprimer un type de donnée"),
                    QStringLiteral("Impossible de supprimer une définition de base")))
        return;
    // Anything but an explicit yes leaves the definition as it was. The question uses the node's
    // text, so it must be asked before the tree is rebuilt.
    if (platform::AskYesNo(QStringLiteral("On supprime la définition '") + node->text(0) + QStringLiteral("' ?"))
        != platform::mrYes)
        return;
    // The layer stays.
    cEnt(NodeEntity(node)).Erase(1);
    SaveDefinitions();
    FillTree();
}

// ---- Starting a drawing command

void TFProto::ProtoSelectExecute()
{
    QTreeWidgetItem* node = SelectedNode(TV);
    if (!Loaded || !node || !V)
        return;
    const LcHandle window = V->GetWindow();
    // A command still running in the window is ended before another starts. This comes before the
    // switch, so choosing a root also ends it, though nothing new begins.
    lcWndStopCommand(window);
    const cDrw document(V->GetDrawing());
    const LcHandle view = document.GetCurrentView();
    switch (KindOf(node)) {
    case NodeKind::Plain: {
        // A plain entry has no definition layer, so the layer the document gives as its handle 531
        // is made current for the figure to come.
        cLayer().MakeCurrent(document.GetHandle531());
        const int kind = RootKind(node);
        // Kinds 0 and 1 share command 205, kind 3 starts 211, and the remaining kind 4 starts 232.
        lcWndExeCommand(window, kind <= 1 ? 205 : kind == 3 ? 211 : 232, 0);
        return;
    }
    case NodeKind::Definition: {
        const int kind = RootKind(node);
        // The cast gives null when there is no registry or it is of another class; the
        // definition's command is then skipped.
        auto* registry = dynamic_cast<cLCmd*>(LCmdRegistry);
        if ((kind == 0 || kind == 1) && registry) {
            const int32_t id = kind == 0 ? 30010 : 30009;
            if (ccCmd* command = registry->FindById(id)) {
                const LcHandle prototype = NodeEntity(node);
                // The command object belongs to the registry and is reused from one start to the
                // next, so its fields are all set again before lcWndExeCommand. Completion is
                // emptied so that a value from an earlier use does not remain.
                command->Prototype = prototype;
                command->TargetBlock = lcPropGetHandle(view, 1355);
                command->Completion = nullptr;
                command->PromptText = cLayer(cEnt(prototype).GetLayer()).GetName();
                lcWndExeCommand(window, id, kind == 0 ? 1 : 0);
            }
        }
        lcWndExeCommand(window, 1003, 0);
        return;
    }
    case NodeKind::Root:
    case NodeKind::None: return;
    }
}

void TFProto::ProtoAnnuleExecute()
{
    if (V)
        lcWndExeCommand(V->GetWindow(), 1003, 0);
}
