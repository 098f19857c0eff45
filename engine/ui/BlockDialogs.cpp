// BlockDialogs.cpp: making a block of the selection (508) and the block list
// with its editor (509, closed by 317).
#include "engine/ui/Dialogs.h"

#include "engine/model/Clone.h"
#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/Entities.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/Journal.h"
#include "engine/ui/UiState.h"
#include "engine/ui/ToolSupport.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace engine::ui {

namespace {

// Runs two modal dialogs on the shown drawing: one makes a named block from selected entities, the
// other lists the blocks and opens one in the block editor. Both carry handles across exec(),
// since its event loop lets other code run meanwhile, and look the objects up again afterwards.
// The drawing is left alone until a dialog has been accepted. Making a block then follows a fixed
// order inside one Edit: block, copies, erasures, reference.
QDoubleSpinBox* Coordinate(QWidget* parent, double value, const char* name)
{
    auto* s = new QDoubleSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    // Decimals and range must precede the value: by default the spin box rounds to two decimals
    // and stops at 99.99. With these settings 1234.5678 is held as 1234.568.
    s->setDecimals(3);
    s->setRange(-1e12, 1e12);
    s->setValue(value);
    return s;
}

} // namespace

void RunMakeBlockDialog(EngineWindow& window, const QVector<Handle>& entities)
{
    Drawing* d = window.shownDrawing();
    Block* container = window.shownBlock();
    if (!d || !container || entities.isEmpty())
        return;
    const Handle drawingHandle = d->handle(), containerHandle = container->handle();
    Box box;
    // Handles without a live entity are skipped; if none is left, the box stays invalid and the
    // base point starts at 0, 0.
    for (Handle h : entities)
        if (const Entity* e = LiveEntity(h))
            box.add(e->bounds());
    QDialog dialog(window.dialogParent());
    dialog.setObjectName(QStringLiteral("velcadMakeBlock"));
    dialog.setWindowTitle(QStringLiteral("Créer Blocks"));
    auto* form = new QFormLayout(&dialog);
    auto* name = new QLineEdit(&dialog);
    name->setObjectName(QStringLiteral("velcadBlockName"));
    // Proposes the minimum corner of the selection as base point: objects spanning 10, 5 to 30, 20
    // give 10, 5.
    auto* x = Coordinate(&dialog, box.valid() ? box.minX : 0, "velcadBlockBaseX");
    auto* y = Coordinate(&dialog, box.valid() ? box.minY : 0, "velcadBlockBaseY");
    auto* replace = new QCheckBox(QStringLiteral("Remplacer les objets par une référence du bloc"), &dialog);
    replace->setObjectName(QStringLiteral("velcadBlockReplace"));
    replace->setChecked(true);
    auto* status = new QLabel(QStringLiteral("%1 objet(s) sélectionné(s)").arg(entities.size()), &dialog);
    status->setObjectName(QStringLiteral("velcadBlockStatus"));
    form->addRow(QStringLiteral("Nom :"), name);
    form->addRow(QStringLiteral("Point de base X :"), x);
    form->addRow(QStringLiteral("Point de base Y :"), y);
    form->addRow(replace);
    form->addRow(status);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The name must be new: the dialog stays open until it is.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, name, status, drawingHandle] {
        const QString n = name->text().trimmed();
        // Looked up at each click on OK. If the drawing has gone, the name passes and the dialog
        // closes, and the lookup after exec() then gives up.
        Drawing* dr = TheEngine().drawing(drawingHandle);
        if (n.isEmpty())
            status->setText(QStringLiteral("Donnez un nom au bloc"));
        else if (dr && dr->findByName(kBlocks, n))
            status->setText(QStringLiteral("Le bloc %1 existe déjà").arg(n));
        else
            dialog.accept();
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The pointers taken before exec() may be stale by now, so both are replaced from their
    // handles before use.
    d = TheEngine().drawing(drawingHandle);
    container = d ? d->block(containerHandle) : nullptr;
    if (!d || !container)
        return;
    const QString blockName = name->text().trimmed();
    // One undo step: the block (with the clones it holds) and the reference
    // that replaces the objects.
    Edit edit(*d, QStringLiteral("Créer Blocks"));
    // Asked before anything is created, so a refusal leaves the drawing as it was.
    if (!edit.mayChange())
        return;
    Block* made = d->addBlock(blockName, x->value(), y->value());
    // The drawing itself made the block, not the edit, so the edit has to be told of it for the
    // undo step.
    edit.noteCreated(made->handle());
    // The copies are taken while the originals still exist; erasing first would leave nothing live
    // to clone.
    for (Handle h : entities)
        if (const Entity* e = LiveEntity(h))
            CloneEntity(*e, *made);
    // Decided before the erasures: if the box is unticked or the reference is refused, the new
    // block stays and the originals are kept.
    if (!replace->isChecked() || !ReferenceAllowed(*container, *made))
        return;
    for (Handle h : entities)
        edit.erase(h);
    auto ref = std::make_unique<BlockRefEntity>();
    ref->blockShown = made->handle();
    // The reference goes at the block's own base point, so the copies appear where the originals
    // were: base 10, 5 inserted at 10, 5 shifts nothing.
    ref->x = x->value();
    ref->y = y->value();
    edit.add(*container, std::move(ref), true);
}

void RunBlocksDialog(EngineWindow& window)
{
    Drawing* d = window.shownDrawing();
    if (!d)
        return;
    // The window is remembered by handle too, as it may close while the dialog is open.
    const Handle self = window.handle(), drawingHandle = d->handle();
    QDialog dialog(window.dialogParent());
    dialog.setObjectName(QStringLiteral("velcadBlocks"));
    dialog.setWindowTitle(QStringLiteral("Blocks"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QTableWidget(0, 3, &dialog);
    list->setObjectName(QStringLiteral("velcadBlockList"));
    list->setHorizontalHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Objets"), QStringLiteral("Point de base")});
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->hide();
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const TableObject* o : d->table(kBlocks)) {
        // The cast relies on the kBlocks table holding nothing but Block objects.
        const auto* b = static_cast<const Block*>(o);
        // Model space is left out, so the list can be empty even when the table is not.
        if (b->isModelSpace())
            continue;
        const int row = list->rowCount();
        list->insertRow(row);
        auto* item = new QTableWidgetItem(b->name);
        // The handle travels with the item in column 0, where the button's handler reads it back;
        // the other columns carry display text only.
        item->setData(Qt::UserRole, QVariant::fromValue(uint(b->handle())));
        list->setItem(row, 0, item);
        list->setItem(row, 1, new QTableWidgetItem(QString::number(b->liveCount())));
        list->setItem(row, 2, new QTableWidgetItem(QStringLiteral("%1 ; %2").arg(b->baseX, 0, 'f', 3).arg(b->baseY, 0, 'f', 3)));
    }
    if (list->rowCount() > 0)
        list->selectRow(0);
    layout->addWidget(list, 1);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* editButton = buttons->addButton(QStringLiteral("Editer"), QDialogButtonBox::ActionRole);
    editButton->setObjectName(QStringLiteral("velcadBlockEdit"));
    editButton->setEnabled(list->rowCount() > 0);
    buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    Handle chosen = 0;
    QObject::connect(editButton, &QPushButton::clicked, &dialog, [&] {
        // Without a current row, currentRow() is -1 and item() returns null, so the click does
        // nothing and the dialog stays open.
        if (QTableWidgetItem* item = list->item(list->currentRow(), 0)) {
            chosen = Handle(item->data(Qt::UserRole).toUInt());
            dialog.accept();
        }
    });
    layout->addWidget(buttons);
    dialog.resize(420, 300);
    if (dialog.exec() != QDialog::Accepted || !chosen)
        return;
    // The editor opens only after the dialog has closed, and only if window, drawing and block can
    // all still be found.
    EngineWindow* w = FindWindow(self);
    d = TheEngine().drawing(drawingHandle);
    if (w && d && d->block(chosen))
        w->openBlockEditor(chosen);
}

} // namespace engine::ui
