// Dialogs.cpp: layers, colours, snaps, images, printing, rasterising,
// quick selection and the small settings dialogs.
#include "engine/ui/Dialogs.h"

#include "engine/model/Colors.h"
#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/ui/CommandNames.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/EventRaise.h"
#include "engine/ui/Journal.h"
#include "engine/ui/PropertyWindow.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/UiState.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace engine::ui {

namespace {

// Wires the two buttons to accept and reject, so callers can read the outcome from exec() and
// leave before writing when it is not Accepted. The box belongs to the dialog, but the caller
// still has to add it to its layout.
QDialogButtonBox* OkCancel(QDialog& dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // Changing the caption leaves the button's role as it was, so it still emits accepted; the
    // same goes for the Cancel button below.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// A box made at least as wide as its title bar needs to write its title
// whole: in bold, as window managers write it, beside their icon and three
// buttons with their margins.
void FitTitle(QDialog& dialog)
{
    constexpr int kTitleButtonsWidth = 110;
    QFont bold = dialog.font();
    bold.setBold(true);
    // Reads the title and font as they are now, so it must be called after setWindowTitle. A title
    // 150 pixels wide in bold gives a minimum width of 150 + 110 = 260.
    dialog.setMinimumWidth(QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + kTitleButtonsWidth);
}

// Shows a colour as a 28 by 14 pixmap on the label. An invalid colour is painted transparent,
// which leaves the swatch blank.
void PaintSwatch(QLabel* label, const QColor& c)
{
    QPixmap pix(28, 14);
    pix.fill(c.isValid() ? c : QColor(Qt::transparent));
    label->setPixmap(pix);
}

} // namespace

// ------------------------------------------------------------------ layers

void RunLayerDialog(EngineWindow& window, bool filtered)
{
    // exec() runs its own event loop, and the drawing can go away meanwhile. The handle is kept
    // here so the drawing can be looked up again afterwards instead of trusting the old pointer.
    const Handle drawingHandle = window.drawingShown;
    Drawing* d = window.shownDrawing();
    if (!d)
        return;
    QDialog dialog(window.dialogParent());
    dialog.setObjectName(QStringLiteral("velcadLayerDialog"));
    dialog.setWindowTitle(filtered ? QStringLiteral("Layer") : QStringLiteral("Layer sans filtre"));
    auto* layout = new QVBoxLayout(&dialog);
    // Stays null in the unfiltered variant; the connection further down tests it before use.
    QLineEdit* filter = nullptr;
    if (filtered) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Filtre :"), &dialog));
        filter = new QLineEdit(&dialog);
        row->addWidget(filter, 1);
        layout->addLayout(row);
    }
    const QStringList headers{QStringLiteral("Nom"), QStringLiteral("Courant"), QStringLiteral("Visible"),
                              QStringLiteral("Verrouillé"), QStringLiteral("Couleur"),
                              QStringLiteral("Type de ligne"), QStringLiteral("Epaisseur")};
    auto* table = new QTableWidget(0, int(headers.size()), &dialog);
    table->setObjectName(QStringLiteral("velcadLayerTable"));
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    layout->addWidget(table, 1);
    // One row per layer; a row of a layer made with "Nouveau" holds 0 and an
    // editable name until the dialog is accepted.
    QVector<Handle> layers;
    // These two lists and layers run parallel to the table rows. Rows are appended and neither
    // removed nor sorted, so index r means the same layer in each of them when the dialog is read
    // back.
    QVector<QComboBox*> linetypes;
    QVector<QSpinBox*> widths;
    // Appends one row and the matching entry in the three lists. With made set, the row stands for
    // a layer that does not exist yet: its handle is 0 and its name can be typed over, whereas the
    // name of an existing layer is read-only.
    auto addRow = [&](const Layer& l, bool current, bool made) {
        const int row = table->rowCount();
        table->insertRow(row);
        layers.push_back(made ? 0 : l.handle());
        auto* name = new QTableWidgetItem(l.name);
        name->setFlags(made ? Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
        table->setItem(row, 0, name);
        auto check = [&](int column, bool on) {
            auto* item = new QTableWidgetItem;
            // Without the editable flag the cell can be ticked but no text can be typed beside the
            // box.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            table->setItem(row, column, item);
        };
        check(1, current);
        check(2, l.visible);
        check(3, l.locked);
        auto* color = new QTableWidgetItem(l.colorText);
        color->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable);
        table->setItem(row, 4, color);
        auto* lt = new QComboBox(table);
        for (const TableObject* t : d->table(kLinetypes))
            lt->addItem(t->name, QVariant::fromValue(uint(t->handle())));
        // The handle is the item data, so the selection does not depend on names. If the layer's
        // line type is not in the list, findData gives -1 and the box stays blank; it then reads
        // back as handle 0, which the write loop takes as no change.
        lt->setCurrentIndex(lt->findData(QVariant::fromValue(uint(l.linetype))));
        table->setCellWidget(row, 5, lt);
        linetypes.push_back(lt);
        auto* width = new QSpinBox(table);
        width->setRange(0, 100);
        width->setValue(l.lineWidth);
        table->setCellWidget(row, 6, width);
        widths.push_back(width);
    };
    for (const TableObject* o : d->table(kLayers))
        addRow(*static_cast<const Layer*>(o), d->currentLayer == o->handle(), false);
    // A new layer takes the defaults of a layer made by the engine.
    auto* makeLayer = new QPushButton(QStringLiteral("Nouveau"), &dialog);
    makeLayer->setObjectName(QStringLiteral("velcadLayerNew"));
    // Adds a row to the table and nothing to the drawing, so cancelling the dialog needs no
    // clean-up. The drawing is looked up by handle because the click comes while the dialog is
    // running.
    QObject::connect(makeLayer, &QPushButton::clicked, &dialog, [&, drawingHandle] {
        Drawing* dr = TheEngine().drawing(drawingHandle);
        if (!dr)
            return;
        // A temporary layer that belongs to no drawing. It supplies the default values shown in
        // the new row and is gone when the click has been handled.
        Layer fresh(nullptr);
        if (const Linetype* c = dr->continuous())
            fresh.linetype = c->handle();
        // Takes the first free number. Names are checked in the drawing and in the table, because
        // rows made earlier in this dialog are not in the drawing yet. With Layer1 in the drawing
        // and Layer2 just made here, the result is Layer3.
        for (int n = 1;; ++n) {
            fresh.name = QStringLiteral("Layer%1").arg(n);
            bool taken = dr->findByName(kLayers, fresh.name);
            for (int r = 0; r < table->rowCount() && !taken; ++r)
                taken = table->item(r, 0)->text().compare(fresh.name, Qt::CaseInsensitive) == 0;
            if (!taken)
                break;
        }
        // The new row is not marked as current, so making a layer leaves the user's choice of
        // current layer alone.
        addRow(fresh, false, true);
        table->setCurrentCell(table->rowCount() - 1, 0);
    });
    layout->addWidget(makeLayer, 0, Qt::AlignLeft);
    // Only one current layer.
    QObject::connect(table, &QTableWidget::itemChanged, &dialog, [table](QTableWidgetItem* item) {
        if (item->column() != 1 || item->checkState() != Qt::Checked)
            return;
        // Unticking the other rows would emit itemChanged again for each of them, so the table's
        // signals are held back during the loop.
        QSignalBlocker block(table);
        for (int r = 0; r < table->rowCount(); ++r)
            if (r != item->row())
                table->item(r, 1)->setCheckState(Qt::Unchecked);
    });
    if (filter)
        QObject::connect(filter, &QLineEdit::textChanged, &dialog, [table](const QString& text) {
            for (int r = 0; r < table->rowCount(); ++r)
                table->setRowHidden(r, !text.isEmpty()
                                    && !table->item(r, 0)->text().contains(text, Qt::CaseInsensitive));
        });
    layout->addWidget(OkCancel(dialog));
    dialog.resize(640, 360);
    if (dialog.exec() != QDialog::Accepted)
        return;
    d = TheEngine().drawing(drawingHandle);
    if (!d)
        return;
    // Collects what was written, so that the events can be raised together once the edit is
    // finished.
    struct Change { int property; Handle layer; };
    QVector<Change> changes;
    // One undo step for the whole dialog, the layers it made included.
    Edit edit(*d, filtered ? QStringLiteral("Layer") : QStringLiteral("Layer sans filtre"));
    // Asked before the first write, so a refused edit leaves the drawing as it was.
    if (!edit.mayChange())
        return;
    for (int r = 0; r < layers.size(); ++r) {
        if (!layers[r]) {
            // A new layer needs a name no other layer has.
            const QString name = table->item(r, 0)->text().trimmed();
            // A new row with an empty or taken name is dropped. If two new rows carry the same
            // name, the first is added and the second then finds that name in the drawing and is
            // skipped.
            if (name.isEmpty() || d->findByName(kLayers, name))
                continue;
            // Storing the real handle lets the new layer go on through the same comparisons as the
            // existing ones, so whatever its row sets differently from a fresh layer is written
            // below. Its 1002 entry comes first, ahead of the entries for its properties.
            layers[r] = d->addLayer(name)->handle();
            edit.noteCreated(layers[r]);
            changes.push_back({1002, layers[r]});
        }
        // A layer that no longer exists is passed over, and the rows after it are still handled.
        Layer* l = d->layer(layers[r]);
        if (!l)
            continue;
        const bool current = table->item(r, 1)->checkState() == Qt::Checked;
        const bool visible = table->item(r, 2)->checkState() == Qt::Checked;
        const bool locked = table->item(r, 3)->checkState() == Qt::Checked;
        const QString color = table->item(r, 4)->text().trimmed();
        const Handle lt = Handle(linetypes[r]->currentData().toUInt());
        const int width = widths[r]->value();
        // The current layer is a property of the drawing, so this write goes to the drawing's
        // handle while the ones below go to the layer. An unticked row writes nothing here, as the
        // row that replaces it does the work.
        if (current && d->currentLayer != l->handle()) {
            edit.write(drawingHandle, 511, Value::ofHandle(l->handle()));
            changes.push_back({511, l->handle()});
        }
        if (visible != l->visible) {
            edit.write(l->handle(), 1135, Value::ofBool(visible));
            changes.push_back({1135, l->handle()});
            // A layer shown again shows the entities of the model space
            // hidden with it (by the program's layer tree), as the program's
            // own layer commands do: a visible layer draws all it holds.
            if (visible)
                if (Block* model = d->modelSpace())
                    for (Entity* e = model->first(); e; e = e->next)
                        if (e->layer == l->handle() && !e->visible)
                            edit.write(e->handle(), 3030, Value::ofBool(true));
        }
        if (locked != l->locked) {
            edit.write(l->handle(), 1133, Value::ofBool(locked));
            changes.push_back({1133, l->handle()});
        }
        // Text that is empty, unchanged or not readable as a colour is ignored, and the layer
        // keeps its colour. Accepted text is stored as typed, apart from the outer spaces.
        if (!color.isEmpty() && color != l->colorText && ParseColor(color).valid) {
            edit.write(l->handle(), 1125, Value::ofText(color));
            changes.push_back({1125, l->handle()});
        }
        if (lt && lt != l->linetype) {
            edit.write(l->handle(), 1131, Value::ofHandle(lt));
            changes.push_back({1131, l->handle()});
        }
        if (width != l->lineWidth) {
            edit.write(l->handle(), 1132, Value::ofInt(width));
            changes.push_back({1132, l->handle()});
        }
    }
    // Each layer made and each property written above adds an entry, and the entity writes go
    // along with a 1135 entry. An empty list therefore means that nothing was touched.
    if (changes.isEmpty())
        return;
    // Committing comes before the events, so handlers run when the changes of the whole dialog are
    // complete and not halfway through the rows.
    edit.commit();
    for (const Change& c : changes)
        RaisePropChanged(drawingHandle, c.property, c.layer);
}

// ------------------------------------------------------------------ colours

void RunColorDialog(EngineWindow& window)
{
    const Handle drawingHandle = window.drawingShown;
    Drawing* d = window.shownDrawing();
    if (!d)
        return;
    QDialog dialog(window.dialogParent());
    dialog.setObjectName(QStringLiteral("velcadColorDialog"));
    dialog.setWindowTitle(QStringLiteral("Couleurs"));
    auto* layout = new QVBoxLayout(&dialog);
    // Radio buttons with the same parent exclude each other in Qt, whichever layout they sit in.
    // The four therefore form one group without a QButtonGroup, and the final else after OK can
    // only mean the RGB choice.
    auto* byLayer = new QRadioButton(QStringLiteral("ByLayer"), &dialog);
    auto* byBlock = new QRadioButton(QStringLiteral("ByBlock"), &dialog);
    auto* indexed = new QRadioButton(QStringLiteral("Couleur indexée"), &dialog);
    auto* rgb = new QRadioButton(QStringLiteral("Couleur RVB"), &dialog);
    byLayer->setObjectName(QStringLiteral("velcadColorByLayer"));
    byBlock->setObjectName(QStringLiteral("velcadColorByBlock"));
    indexed->setObjectName(QStringLiteral("velcadColorIndexed"));
    rgb->setObjectName(QStringLiteral("velcadColorRgb"));
    layout->addWidget(byLayer);
    layout->addWidget(byBlock);
    auto* indexRow = new QHBoxLayout;
    indexRow->addWidget(indexed);
    auto* index = new QSpinBox(&dialog);
    index->setObjectName(QStringLiteral("velcadColorIndex"));
    // Kinds 0 and 256 are treated below as ByBlock and ByLayer, which have buttons of their own,
    // so the box offers just the numbers between them.
    index->setRange(1, 255);
    auto* indexSwatch = new QLabel(&dialog);
    indexRow->addWidget(index);
    indexRow->addWidget(indexSwatch);
    layout->addLayout(indexRow);
    // A grid of the first index colours for a quick pick.
    auto* grid = new QGridLayout;
    // Indices 1 to 9 go to columns 0 to 8 of a single row, each button painted in its own palette
    // colour.
    for (int i = 1; i <= 9; ++i) {
        auto* b = new QPushButton(&dialog);
        b->setFixedSize(22, 22);
        int r = 0, g = 0, bl = 0;
        PaletteColor(i, r, g, bl);
        b->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3)").arg(r).arg(g).arg(bl));
        // i is captured by value, so each button keeps its own index. Setting the box also
        // refreshes the swatch through valueChanged, and ticking the radio button makes the pick
        // count on OK.
        QObject::connect(b, &QPushButton::clicked, &dialog, [index, indexed, i] {
            index->setValue(i);
            indexed->setChecked(true);
        });
        grid->addWidget(b, 0, i - 1);
    }
    layout->addLayout(grid);
    auto* rgbRow = new QHBoxLayout;
    rgbRow->addWidget(rgb);
    auto* rgbText = new QLineEdit(&dialog);
    rgbText->setObjectName(QStringLiteral("velcadColorRgbText"));
    auto* choose = new QPushButton(QStringLiteral("Choisir..."), &dialog);
    rgbRow->addWidget(rgbText, 1);
    rgbRow->addWidget(choose);
    layout->addLayout(rgbRow);
    auto updateSwatch = [index, indexSwatch] {
        int r = 0, g = 0, b = 0;
        PaletteColor(index->value(), r, g, b);
        PaintSwatch(indexSwatch, QColor(r, g, b));
    };
    QObject::connect(index, &QSpinBox::valueChanged, &dialog, updateSwatch);
    QObject::connect(choose, &QPushButton::clicked, &dialog, [&dialog, rgbText, rgb] {
        const ColorInfo now = ParseColor(rgbText->text());
        // The picker opens on the colour typed so far, or on red when the text cannot be read as a
        // colour.
        const QColor c = QColorDialog::getColor(now.valid ? QColor(now.red, now.green, now.blue) : QColor(Qt::red),
                                                &dialog, QStringLiteral("Couleurs"));
        // Cancelling the picker returns an invalid colour, which leaves both the text and the
        // chosen radio button as they were.
        if (c.isValid()) {
            rgbText->setText(QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue()));
            rgb->setChecked(true);
        }
    });
    // Start from the current colour text.
    const ColorInfo current = ParseColor(d->currentColor);
    // A current colour that cannot be read starts the dialog on ByLayer, just like a real ByLayer.
    if (!current.valid || current.kind == 256)
        byLayer->setChecked(true);
    else if (current.kind == 0)
        byBlock->setChecked(true);
    else {
        // Any other colour opens as RGB, even if it was picked by index, because an index choice
        // is saved as its components. The index box is filled in as well, with 1 as the lowest
        // value, ready for a switch to the indexed choice.
        rgb->setChecked(true);
        rgbText->setText(QStringLiteral("%1,%2,%3").arg(current.red).arg(current.green).arg(current.blue));
        index->setValue(std::max(1, current.index));
    }
    // Called once by hand because a spin box emits no signal when it is set to the value it
    // already has. With index 1, the box's starting value, the swatch would otherwise stay empty.
    updateSwatch();
    layout->addWidget(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString text;
    if (byLayer->isChecked())
        text = QStringLiteral("ByLayer");
    else if (byBlock->isChecked())
        text = QStringLiteral("ByBlock");
    else if (indexed->isChecked()) {
        // An index colour is kept as its "r,g,b".
        int r = 0, g = 0, b = 0;
        PaletteColor(index->value(), r, g, b);
        text = QStringLiteral("%1,%2,%3").arg(r).arg(g).arg(b);
    } else {
        const ColorInfo c = ParseColor(rgbText->text().trimmed());
        // Unreadable text, or text that means ByBlock or ByLayer, is refused in the RGB field, and
        // the dialog ends without a change.
        if (!c.valid || c.kind == 0 || c.kind == 256)
            return;
        // Rebuilding the text from the components gives one spelling for a colour, which the
        // comparison with the current colour below relies on.
        text = QStringLiteral("%1,%2,%3").arg(c.red).arg(c.green).arg(c.blue);
    }
    d = TheEngine().drawing(drawingHandle);
    if (!d || d->currentColor == text)
        return;
    {
        // The inner block ends the edit before the event is raised, the same order as commit()
        // followed by the events in the layer dialog.
        Edit edit(*d, QStringLiteral("Couleurs"));
        edit.write(drawingHandle, 501, Value::ofText(text));
    }
    // The drawing is passed twice: as the drawing the event belongs to and as the object whose
    // property changed.
    RaisePropChanged(drawingHandle, 501, drawingHandle);
}

// ------------------------------------------------------------------ snaps

void RunSnapDialog(EngineWindow& window)
{
    // These settings belong to the view and not to the drawing, so it is the view's handle that is
    // kept over exec().
    const Handle viewHandle = window.viewShown;
    View* v = window.shownView();
    if (!v)
        return;
    QDialog dialog(window.dialogParent());
    dialog.setObjectName(QStringLiteral("velcadSnapDialog"));
    dialog.setWindowTitle(QStringLiteral("Accrochages"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* on = new QCheckBox(QStringLiteral("Active les accrochages"), &dialog);
    on->setChecked(v->objectSnap);
    layout->addWidget(on);
    struct Mode { const char* caption; int bit; };
    // The order is that of the screen, not of the bits. Each bit is a separate power of two, so
    // the modes can be combined and tested one by one in snapMask.
    static const Mode kModes[] = {{"Noeud", 1}, {"Extrémité", 2}, {"Milieu", 4}, {"Centre", 8},
                                  {"Quadrant", 256}, {"Proche", 16}, {"Intersection", 32},
                                  {"Perpendiculaire", 64}, {"Tangent", 128}, {"Insertion", 512}};
    QVector<QPair<QCheckBox*, int>> boxes;
    auto* grid = new QGridLayout;
    int i = 0;
    for (const Mode& m : kModes) {
        auto* box = new QCheckBox(QString::fromUtf8(m.caption), &dialog);
        box->setChecked(v->snapMask & m.bit);
        // Fills two columns from left to right: the fifth mode, with i = 4, lands in row 2, column
        // 0.
        grid->addWidget(box, i / 2, i % 2);
        boxes.push_back({box, m.bit});
        ++i;
    }
    layout->addLayout(grid);
    auto* gridSnap = new QCheckBox(QStringLiteral("Accrochage sur la grille"), &dialog);
    gridSnap->setChecked(v->snapGrid);
    auto* polar = new QCheckBox(QStringLiteral("Mode Polaire"), &dialog);
    polar->setChecked(v->polar);
    auto* ortho = new QCheckBox(QStringLiteral("Mode Orthogonal"), &dialog);
    ortho->setChecked(v->ortho);
    layout->addWidget(gridSnap);
    layout->addWidget(polar);
    layout->addWidget(ortho);
    layout->addWidget(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The view is looked up again after the dialog. If it has gone, the drawing pointer stays null
    // and nothing is written.
    auto* view = Handles().findAs<View>(viewHandle, ObjectKind::View);
    Drawing* d = view ? view->drawing() : nullptr;
    if (!d)
        return;
    // Rebuilt from the boxes: "Extrémité" and "Milieu" ticked together give 2 | 4 = 6. The mask is
    // kept even when the main switch is off, so the chosen modes are still there when it is turned
    // on again.
    int mask = 0;
    for (const auto& b : boxes)
        if (b.first->isChecked())
            mask |= b.second;
    // Pairs each property number with its new value, so one loop can compare it with what the view
    // holds and write just the differences, as a single undo step.
    const std::pair<int, Value> kept[] = {{1384, Value::ofInt(mask)}, {1383, Value::ofBool(on->isChecked())},
                                          {1382, Value::ofBool(gridSnap->isChecked())},
                                          {1385, Value::ofBool(polar->isChecked())},
                                          {1386, Value::ofBool(ortho->isChecked())}};
    Edit edit(*d, QStringLiteral("Accrochages"));
    for (const auto& [number, value] : kept)
        if (!(view->get(number) == value))
            edit.write(viewHandle, number, value);
}

// ------------------------------------------------------------------ images

void RunImageManager(EngineWindow& window)
{
    const Handle drawingHandle = window.drawingShown;
    if (!window.shownDrawing())
        return;
    QDialog dialog(window.dialogParent());
    dialog.setObjectName(QStringLiteral("velcadImageManager"));
    dialog.setWindowTitle(QStringLiteral("Image manager"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("velcadImageList"));
    layout->addWidget(list, 1);
    // Rebuilds the list from the drawing and is run again after each addition or removal. It
    // captures the widget pointer and the handle by value, so the button handlers can hold copies
    // of it.
    auto fill = [list, drawingHandle] {
        list->clear();
        Drawing* d = TheEngine().drawing(drawingHandle);
        if (!d)
            return;
        for (const TableObject* o : d->table(kImages)) {
            const QString file = o->description.trimmed();
            // The file is shown after the name when there is one: an image "plan" with the
            // description "plan.png" reads "plan  (plan.png)". The handle is kept in the item's
            // data, so removal does not have to take this text apart.
            auto* item = new QListWidgetItem(file.isEmpty() ? o->name : o->name + QStringLiteral("  (") + file + QStringLiteral(")"));
            item->setData(Qt::UserRole, QVariant::fromValue(uint(o->handle())));
            list->addItem(item);
        }
        if (list->count() == 0)
            list->addItem(QStringLiteral("Aucune image"));
    };
    fill();
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Ajouter..."), &dialog);
    auto* remove = new QPushButton(QStringLiteral("Supprimer"), &dialog);
    auto* close = new QPushButton(QStringLiteral("Fermer"), &dialog);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    // Everything added or removed while the dialog is open is one undo step.
    Edit edit(*window.shownDrawing(), CommandCaption(510));
    // The handlers share the one edit by reference. It lives until the function returns, which is
    // after exec() has ended and no more clicks can arrive.
    QObject::connect(add, &QPushButton::clicked, &dialog, [&dialog, &edit, drawingHandle, fill] {
        const QString file = QFileDialog::getOpenFileName(&dialog, QStringLiteral("Image manager"), QString(),
                                                          QStringLiteral("Images (*.png *.jpg *.jpeg *.tif *.tiff *.bmp)"));
        Drawing* d = TheEngine().drawing(drawingHandle);
        // Nothing is added when the file choice was cancelled, the drawing has gone or the edit
        // may not change it.
        if (file.isEmpty() || !d || !edit.mayChange())
            return;
        // completeBaseName drops just the last extension, so "plan.v2.png" gives the name
        // "plan.v2". The full path goes into the description, which is where the list reads it
        // from.
        ImageDef* image = d->addImage(QFileInfo(file).completeBaseName());
        image->description = file;
        edit.noteCreated(image->handle());
        fill();
    });
    QObject::connect(remove, &QPushButton::clicked, &dialog, [list, &edit, fill] {
        QListWidgetItem* item = list->currentItem();
        if (!item)
            return;
        edit.removeTableObject(Handle(item->data(Qt::UserRole).toUInt()));
        fill();
    });
    dialog.resize(420, 300);
    // The result is not looked at: additions and removals have already been applied, so closing
    // the window in another way keeps them just as "Fermer" does.
    dialog.exec();
}

// ------------------------------------------------------------------ printing

namespace {

// Fits the extents of the block into the given area and draws it on a white ground. The painter's
// state is saved and restored, so the caller gets its own origin back.
void PaintDrawingInto(QPainter& painter, const QRect& area, const Drawing& d, const Block& block)
{
    ViewTransform vt;
    vt.setSize(area.width(), area.height());
    Box box = block.extents();
    // A block with nothing to measure has no valid extents; the 100 by 100 box gives the fit a
    // real size to work with.
    if (!box.valid())
        box = Box{0, 0, 100, 100};
    vt.fit(box, 0.02);
    painter.save();
    // The view transform is sized to the area and starts at 0,0, so the painter's origin is moved
    // to the corner of the area before anything is drawn.
    painter.translate(area.topLeft());
    painter.fillRect(QRect(0, 0, area.width(), area.height()), Qt::white);
    Renderer r(painter, d, vt);
    r.drawBlock(block);
    painter.restore();
}

} // namespace

void RunPrint(EngineWindow& window)
{
    Drawing* d = window.shownDrawing();
    Block* b = window.shownBlock();
    if (!d || !b)
        return;
    // Both handles are taken before the print dialog opens, and the drawing and the block are
    // looked up again when it closes.
    const Handle drawingHandle = d->handle(), blockHandle = b->handle();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Velquen"));
    QPrintDialog dialog(&printer, window.dialogParent());
    dialog.setWindowTitle(QStringLiteral("Imprimer"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    d = TheEngine().drawing(drawingHandle);
    b = d ? d->block(blockHandle) : nullptr;
    if (!d || !b)
        return;
    QPainter painter;
    // Fails when the printer cannot be opened, in which case nothing is drawn.
    if (!painter.begin(&printer))
        return;
    // By default a painter on a QPrinter has its origin at the corner of the printable area. The
    // rectangle is therefore moved back by its own top left: one at 100,100 measuring 4000 by 6000
    // becomes 0,0 with the same size. Without that the margin would count twice.
    PaintDrawingInto(painter, printer.pageLayout().paintRectPixels(printer.resolution()).translated(
                                  -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()),
                     *d, *b);
    // Ends the page while the printer, declared earlier in this function, still exists.
    painter.end();
}

void RunRasterise(EngineWindow& window)
{
    // The window itself may be closed while the file dialog is open, so it is found again by its
    // handle and not reached through the reference.
    const Handle self = window.handle();
    const QString file = QFileDialog::getSaveFileName(window.dialogParent(), QStringLiteral("Créer une image"),
                                                      QString(), QStringLiteral("Images PNG (*.png)"));
    EngineWindow* w = FindWindow(self);
    if (file.isEmpty() || !w)
        return;
    QString name = file;
    // "plan" becomes "plan.png", while "plan.PNG" is left as it is because the test ignores case.
    if (!name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        name += QStringLiteral(".png");
    w->renderImage(false).save(name, "PNG");
}

// ------------------------------------------------------------------ quick selection

void RunQuickSelect(EngineWindow& window)
{
    Drawing* d = window.shownDrawing();
    Block* b = window.shownBlock();
    if (!d || !b)
        return;
    const Handle self = window.handle(), blockHandle = b->handle(), drawingHandle = d->handle();
    QDialog dialog(window.dialogParent());
    dialog.setObjectName(QStringLiteral("velcadQuickSelect"));
    dialog.setWindowTitle(QStringLiteral("Sélection rapide"));
    auto* form = new QFormLayout(&dialog);
    auto* type = new QComboBox(&dialog);
    // The value 0 stands for no filter here and in the layer box below; the selection loop skips a
    // test whose wanted value is 0.
    type->addItem(QStringLiteral("Tous"), 0);
    QVector<int> types;
    // Offers just the types that occur in this block, each once, and then sorts them by type
    // number and not by caption.
    for (const Entity* e = b->first(); e; e = e->next)
        if (!types.contains(e->type()))
            types.push_back(e->type());
    std::sort(types.begin(), types.end());
    for (int t : types)
        type->addItem(TypeName(t), t);
    auto* layer = new QComboBox(&dialog);
    layer->addItem(QStringLiteral("Tous"), 0u);
    for (const TableObject* o : d->table(kLayers))
        layer->addItem(o->name, QVariant::fromValue(uint(o->handle())));
    auto* color = new QLineEdit(&dialog);
    color->setPlaceholderText(QStringLiteral("Toutes"));
    form->addRow(QStringLiteral("Type :"), type);
    form->addRow(QStringLiteral("Calque :"), layer);
    form->addRow(QStringLiteral("Couleur :"), color);
    form->addRow(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return;
    EngineWindow* w = FindWindow(self);
    d = TheEngine().drawing(drawingHandle);
    b = d ? d->block(blockHandle) : nullptr;
    if (!w || !b)
        return;
    const int wantedType = type->currentData().toInt();
    const Handle wantedLayer = Handle(layer->currentData().toUInt());
    const QString wantedColor = color->text().trimmed();
    // The result replaces the earlier selection and is not added to it.
    b->unselectAll();
    Entity* last = nullptr;
    for (Entity* e = b->first(); e; e = e->next) {
        // Erased, hidden and locked-layer entities are left out before the filters are looked at.
        // The filters then add up: an entity must pass the type, layer and colour tests that are
        // set.
        if (e->erased || !e->isShown() || e->onLockedLayer())
            continue;
        if (wantedType && e->type() != wantedType)
            continue;
        if (wantedLayer && e->layer != wantedLayer)
            continue;
        // Colours are compared as text and not parsed: "bylayer" finds "ByLayer", but "255, 0, 0"
        // with spaces does not find "255,0,0".
        if (!wantedColor.isEmpty() && e->color.compare(wantedColor, Qt::CaseInsensitive) != 0)
            continue;
        b->select(e, true);
        last = e;
    }
    // Called even when nothing matched, with a null entity, because the old selection has been
    // cleared and the window has to follow.
    w->selectionChangedByUser(last);
}

// ------------------------------------------------------------------ small settings

void RunSettingsDialog(EngineWindow& window, const QString& title, const QVector<SettingField>& fields)
{
    QDialog dialog(window.dialogParent());
    dialog.setObjectName(QStringLiteral("velcadSettingsDialog"));
    dialog.setWindowTitle(title);
    FitTitle(dialog);
    auto* form = new QFormLayout(&dialog);
    // Object 0 means an engine-wide setting; another handle means a property of that object. If
    // the setting or the object is missing, or the value is None, the field's fallback is used,
    // held as a float and converted by the editor that shows it.
    auto read = [](const SettingField& f) -> Value {
        Value v;
        if (f.object == 0) {
            if (const Value* s = TheEngine().settings.find(f.number))
                v = *s;
        } else if (Object* o = Handles().find(f.object)) {
            v = o->get(f.number);
        }
        return v.isNone() ? Value::ofFloat(f.fallback) : v;
    };
    QVector<QWidget*> editors;
    for (const SettingField& f : fields) {
        const Value v = read(f);
        QWidget* editor = nullptr;
        // The type letter decides the widget class, and the lambda that reads the editors casts by
        // the same letter. A new letter must be added to both switches with the same class, or the
        // static_cast there would be wrong.
        switch (f.type) {
        case 'b': {
            auto* c = new QCheckBox(&dialog);
            c->setChecked(v.toBool());
            editor = c;
            break;
        }
        case 'i': {
            auto* s = new QSpinBox(&dialog);
            // The range is set before the value, since a spin box starts with 0 to 99 and would
            // cut a larger number down to that.
            s->setRange(-1000000, 1000000);
            s->setValue(v.toInt());
            editor = s;
            break;
        }
        case 'f': {
            auto* s = new QDoubleSpinBox(&dialog);
            // Set before the value as well: with the default two decimals, 0.1234 would be rounded
            // to 0.12 on entry.
            s->setDecimals(4);
            s->setRange(-1e9, 1e9);
            s->setValue(v.toFloat());
            editor = s;
            break;
        }
        case 'c': {
            auto* e = new QLineEdit(PackedToText(v.toInt()), &dialog);
            editor = e;
            break;
        }
        case 'e': {
            auto* c = new QComboBox(&dialog);
            c->addItems(f.choices);
            // Keeps a stored number inside the list: with three choices, 7 selects the last one,
            // index 2, and -1 selects the first.
            c->setCurrentIndex(std::clamp(v.toInt(), 0, int(f.choices.size()) - 1));
            editor = c;
            break;
        }
        default:
            editor = new QLineEdit(v.toText(), &dialog);
            break;
        }
        editor->setObjectName(QStringLiteral("velcadSetting%1").arg(f.number));
        form->addRow(f.label, editor);
        editors.push_back(editor);
    }
    // What an editor holds, as the value it writes (None: not a valid entry).
    auto shown = [&fields, &editors](int i) -> Value {
        switch (fields[i].type) {
        case 'b': return Value::ofBool(static_cast<QCheckBox*>(editors[i])->isChecked());
        case 'i': return Value::ofInt(static_cast<QSpinBox*>(editors[i])->value());
        case 'e': return Value::ofInt(static_cast<QComboBox*>(editors[i])->currentIndex());
        case 'f': return Value::ofFloat(static_cast<QDoubleSpinBox*>(editors[i])->value());
        case 'c': {
            const ColorInfo c = ParseColor(static_cast<QLineEdit*>(editors[i])->text());
            // Text that is not a colour gives None, which the write loops below skip, so the old
            // value stays.
            return c.valid ? Value::ofInt(c.packed()) : Value();
        }
        default: return Value::ofText(static_cast<QLineEdit*>(editors[i])->text());
        }
    };
    // The starting values are read back from the editors and not from the settings, so rounding or
    // clamping by a widget does not count as a change. A stored 0.123456 is shown as 0.1235; if
    // the user leaves it alone, both readings agree and the stored value keeps its full precision.
    QVector<Value> before;
    for (int i = 0; i < fields.size(); ++i)
        before.push_back(shown(i));
    form->addRow(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only what the user changed is written: one undo step for the dialog, in
    // the journal of the window's drawing (the engine-wide settings too).
    Drawing* shownDrawing = window.shownDrawing();
    // Fields that belong to an object are passed over in this case; only those with object 0 are
    // stored.
    if (!shownDrawing) {
        // A blank window has no journal: its engine-wide settings are only written.
        for (int i = 0; i < fields.size(); ++i)
            if (const Value v = shown(i); fields[i].object == 0 && !v.isNone() && !(v == before[i]))
                TheEngine().settings.put(fields[i].number, v);
        return;
    }
    // The drawing is kept for each change, because a field's object need not belong to the drawing
    // shown in the window.
    struct Change { Handle drawing; int number; Handle object; };
    QVector<Change> changes;
    Edit edit(*shownDrawing, title);
    for (int i = 0; i < fields.size(); ++i) {
        const SettingField& f = fields[i];
        const Value v = shown(i);
        if (v.isNone() || v == before[i])
            continue;
        // An engine-wide setting goes through the edit but adds no entry to changes, so no
        // property event is raised for it.
        if (f.object == 0) {
            edit.writeSetting(f.number, v);
            continue;
        }
        // The object may have gone while the dialog was open; its field is then skipped and the
        // others are still written.
        Object* o = Handles().find(f.object);
        if (!o)
            continue;
        edit.write(f.object, f.number, v);
        // A drawing stands for itself, and other objects are asked for the drawing they belong to.
        // An object without one is still written, but no event follows.
        if (Drawing* d = o->kind() == ObjectKind::Drawing ? static_cast<Drawing*>(o) : o->drawing())
            changes.push_back({d->handle(), f.number, f.object});
    }
    edit.commit();
    for (const Change& c : changes)
        RaisePropChanged(c.drawing, c.number, c.object);
}

// Lists one table of the drawing by name and description. For the kinds that have a current entry
// it marks that entry and offers a button to choose another.
void RunTableList(EngineWindow& window, const QString& title, int kind)
{
    Drawing* d = window.shownDrawing();
    if (!d)
        return;
    QDialog dialog(window.dialogParent());
    dialog.setObjectName(QStringLiteral("velcadTableList"));
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QTableWidget(0, 2, &dialog);
    list->setHorizontalHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Description")});
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->hide();
    // Maps the kind of table to the drawing property that holds its current entry: 512 for line
    // types, 514 for text styles, 517 for views. With 0 there is no current entry, so no row gets
    // a star and the "Courant" button is not made.
    const int currentProperty = kind == kLinetypes ? 512 : kind == kTextStyles ? 514 : kind == kViews ? 517 : 0;
    const Handle current = currentProperty ? d->get(currentProperty).toHandle() : 0;
    for (const TableObject* o : d->table(kind)) {
        const int row = list->rowCount();
        list->insertRow(row);
        QString desc = o->description;
        // The casts rest on each table holding objects of its own kind. A block shows a count, for
        // instance "12 objets"; kinds not named here keep their plain description.
        if (kind == kLinetypes)
            desc = static_cast<const Linetype*>(o)->patternText();
        else if (kind == kTextStyles)
            desc = static_cast<const TextStyle*>(o)->font;
        else if (kind == kBlocks)
            desc = QStringLiteral("%1 objets").arg(static_cast<const Block*>(o)->liveCount());
        // The star is part of the caption alone. The handle in the item's data is what the button
        // reads, so the caption never has to be turned back into a name.
        auto* name = new QTableWidgetItem(o->handle() == current ? o->name + QStringLiteral(" *") : o->name);
        name->setData(Qt::UserRole, QVariant::fromValue(uint(o->handle())));
        list->setItem(row, 0, name);
        list->setItem(row, 1, new QTableWidgetItem(desc));
    }
    layout->addWidget(list, 1);
    auto* buttons = new QDialogButtonBox(&dialog);
    // A button with ActionRole does not close the dialog by itself, so its handler below does
    // that; "Fermer" has AcceptRole and closes through the accepted signal.
    QPushButton* makeCurrent = currentProperty ? buttons->addButton(QStringLiteral("Courant"), QDialogButtonBox::ActionRole) : nullptr;
    buttons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::AcceptRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    const Handle drawingHandle = d->handle();
    if (makeCurrent)
        QObject::connect(makeCurrent, &QPushButton::clicked, &dialog, [list, drawingHandle, currentProperty, &dialog] {
            Drawing* dr = TheEngine().drawing(drawingHandle);
            // With no row selected, currentRow() is -1 and item() returns null, so the click does
            // nothing and the dialog stays open.
            QTableWidgetItem* item = list->item(list->currentRow(), 0);
            if (!dr || !item)
                return;
            const Handle h = Handle(item->data(Qt::UserRole).toUInt());
            // accept() hides the dialog and makes exec() return once this handler is done. The
            // rest of the handler still runs with the dialog alive, which is why its title can be
            // used for the undo step.
            dialog.accept();
            // Choosing the entry that is already current just closes the dialog, with no undo step
            // and no event.
            if (dr->get(currentProperty).toHandle() == h)
                return;
            {
                Edit edit(*dr, dialog.windowTitle());
                edit.write(drawingHandle, currentProperty, Value::ofHandle(h));
            }
            RaisePropChanged(drawingHandle, currentProperty, h);
        });
    layout->addWidget(buttons);
    dialog.resize(480, 320);
    dialog.exec();
}

} // namespace engine::ui
