// TableDialogs.cpp: the theme dialog and the "Nouvelle table" dialog of the
// layer window.
#include "app/layers/TableDialogs.h"

#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/TableObjects.h"
#include "platform/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

// Fills the layer list once, at construction, and leaves both lists without a choice. The column
// list gets its items from cbLayerChange when the user picks a layer, so layers added to the
// drawing while the dialog exists do not appear.
TTFTheme::TTFTheme(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFTheme"));
    setWindowTitle(QStringLiteral("Sélection d'un Theme"));
    auto* panel = new QFormLayout(this);
    cbLayer = new QComboBox(this);
    cbLayer->setObjectName(QStringLiteral("cbLayer"));
    cbAttribut = new QComboBox(this);
    cbAttribut->setObjectName(QStringLiteral("cbAttribut"));
    panel->addRow(QStringLiteral("Layer "), cbLayer);
    panel->addRow(QStringLiteral("Attribut "), cbAttribut);
    // With no active document the layer list stays empty and the dialog still opens.
    if (V) {
        cLayer layer;
        // First and Next move the one wrapper from layer to layer, so GetProp1020 and GetName read
        // the layer whose handle is in h. The handle goes into the item data as uint, and
        // cbLayerChange must read it back with the same type.
        for (LcHandle h = layer.First(V->GetDrawing()); h; h = layer.Next(V->GetDrawing()))
            if (layer.GetProp1020() != 0)
                cbLayer->addItem(layer.GetName(), uint(h));
    }
    // Adding the first item to an empty combo box makes it current. Without this reset a layer
    // would look chosen while its columns were not listed.
    cbLayer->setCurrentIndex(-1);
    cbAttribut->clear();
    // The signal activated comes from the user's choices only, so filling the list or setting its
    // index in code does not run the handler.
    connect(cbLayer, &QComboBox::activated, this, &TTFTheme::cbLayerChange);
}

// Clears the old columns before anything else, so a negative index or a null handle leaves the
// list empty instead of showing the columns of the previous layer.
void TTFTheme::cbLayerChange(int index)
{
    cbAttribut->clear();
    const cLayer layer(index >= 0 ? LcHandle(cbLayer->itemData(index).toUInt()) : 0);
    if (!layer.GetHandle())
        return;
    const QString defs = layer.GetColumnDefs();
    // Definitions are separated by "|" and the parts of each one by a backslash, the second part
    // being the text shown. With "a\Nom|b\Surface" the list gets "Nom" with data 1 and "Surface"
    // with data 2. The first empty definition ends the loop, so the numbers stay consecutive from
    // 1.
    for (int k = 1;; ++k) {
        const QString item = GetField(defs, k, QStringLiteral("|"));
        if (item.isEmpty())
            break;
        cbAttribut->addItem(GetField(item, 2, QStringLiteral("\\")), k);
    }
}

namespace {

// Compares the whole first word, not the first letter: "N Numérique entier" gives "N" and is
// numeric, "T Texte" gives "T" and is not. An empty text counts as not numeric.
bool NumericType(const QString& typeText)
{
    const QString type = GetField(typeText, 1, QStringLiteral(" "));
    return type == QLatin1String("N") || type == QLatin1String("R");
}

// The editors of the type, size and decimals columns.
class cNewTableDelegate : public QStyledItemDelegate {
public:
    // The dialog is the delegate's parent as well as its source of defaults and checks. The table
    // does not own its delegate, so this parent is what deletes it, and dialog_ stays valid as
    // long as the delegate lives.
    explicit cNewTableDelegate(TTFNewTable* dialog) : QStyledItemDelegate(dialog), dialog_(dialog) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        switch (index.column()) {
        case TTFNewTable::colType: {
            auto* combo = new QComboBox(parent);
            // The cell stores the full text of the item, code and wording together. NumericType
            // and the search in setEditorData rely on that form.
            combo->addItems(TTFNewTable::Types());
            return combo;
        }
        case TTFNewTable::colSize: {
            // Any text commits: the refusal of what is not a size says why.
            auto* edit = new QLineEdit(parent);
            edit->setAlignment(Qt::AlignRight);
            return edit;
        }
        case TTFNewTable::colDecimals: {
            auto* spin = new QSpinBox(parent);
            spin->setRange(0, 5);
            return spin;
        }
        default: return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }
    // Loads an editor from its cell, telling the editors apart by class. An empty size or decimals
    // cell opens with the default for the row's type, and that default is written to the cell only
    // if the edit is committed.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int at = combo->findText(text);
            // A text that is not in the list falls back to the first type, so committing the
            // editor then replaces the unknown text.
            combo->setCurrentIndex(at >= 0 ? at : 0);
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            // The spin box clamps to its range of 0 to 5: a cell holding "9" opens at 5.
            spin->setValue((text.isEmpty() ? dialog_->DefaultDecimals(index.row()) : text).toInt());
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && index.column() == TTFNewTable::colSize) {
            edit->setText(text.isEmpty() ? dialog_->DefaultSize(index.row()) : text);
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }
    // Writes the editor's value back to the cell. Only the size is checked first: when
    // TableNewValidate refuses it, setData is not called and the cell keeps its former text.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            model->setData(index, combo->currentText());
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            model->setData(index, QString::number(spin->value()));
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && index.column() == TTFNewTable::colSize) {
            if (dialog_->TableNewValidate(index.row(), index.column(), edit->text()))
                model->setData(index, edit->text());
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
    }

private:
    TTFNewTable* dialog_;
};

} // namespace

// Builds an empty grid of five columns whose order must match the Column enum, since the widths,
// the delegate and AddRow address columns by those values. Rows come from AddRow.
TTFNewTable::TTFNewTable(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFNewTable"));
    setWindowTitle(QStringLiteral("Nouvelle table"));
    auto* layout = new QVBoxLayout(this);
    TableNew = new QTableWidget(0, 5, this);
    TableNew->setObjectName(QStringLiteral("TableNew"));
    TableNew->setHorizontalHeaderLabels({QString(), QStringLiteral("Nom"), QStringLiteral("Type"),
                                         QStringLiteral("Taille"), QStringLiteral("Nb Dec.")});
    TableNew->verticalHeader()->hide();
    TableNew->setColumnWidth(colRow, 24);
    TableNew->setColumnWidth(colName, 140);
    TableNew->setColumnWidth(colType, 150);
    TableNew->setItemDelegate(new cNewTableDelegate(this));
    // A single click only selects. Editing starts by double click, by the edit key or by typing.
    TableNew->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    layout->addWidget(TableNew);
    resize(520, 300);
}

// The first word of each entry is the type's code, the rest is wording for the user. AddRow takes
// the first entry as default, so the order matters.
const QStringList& TTFNewTable::Types()
{
    static const QStringList types{QStringLiteral("T Texte"),  QStringLiteral("N Numérique entier"),
                                   QStringLiteral("R Numérique décimal"), QStringLiteral("W Image"),
                                   QStringLiteral("U URL"),    QStringLiteral("F Document")};
    return types;
}

// The index returned counts from 0 and the number shown from 1: with three rows present, the new
// one is row 3 and shows "4".
int TTFNewTable::AddRow()
{
    const int row = TableNew->rowCount();
    TableNew->insertRow(row);
    auto* number = new QTableWidgetItem(QString::number(row + 1));
    // Without the editable and selectable flags the number can be neither typed over nor selected.
    // It only mirrors the row's position.
    number->setFlags(Qt::ItemIsEnabled);
    TableNew->setItem(row, colRow, number);
    TableNew->setItem(row, colName, new QTableWidgetItem);
    TableNew->setItem(row, colType, new QTableWidgetItem(Types().first()));
    TableNew->setItem(row, colSize, new QTableWidgetItem(QStringLiteral("80")));
    // Decimals start blank, so the default is worked out from the type the row has when the cell
    // is first edited.
    TableNew->setItem(row, colDecimals, new QTableWidgetItem);
    return row;
}

bool TTFNewTable::DeleteRow(int row)
{
    // Tested before the question, so a row outside the grid is refused without asking the user.
    if (row < 0 || row >= TableNew->rowCount())
        return false;
    if (platform::AskYesNo(QStringLiteral(
            "Vous êtes sur le point de supprimer toute une colonne d'informationConfirmez la suppression"))
        != platform::mrYes)
        return false;
    TableNew->removeRow(row);
    // Rows below the deleted one moved up and need new numbers. Deleting row 1 of four leaves
    // three rows, and rows 1 and 2 become "2" and "3".
    for (int r = row; r < TableNew->rowCount(); ++r)
        if (QTableWidgetItem* number = TableNew->item(r, colRow))
            number->setText(QString::number(r + 1));
    return true;
}

// Reads the type from the grid at each call, so the answer follows a type changed since the row
// was added. A size already in the cell is not touched by such a change.
QString TTFNewTable::DefaultSize(int row) const
{
    const QTableWidgetItem* type = TableNew->item(row, colType);
    return NumericType(type ? type->text() : QString()) ? QStringLiteral("5") : QStringLiteral("80");
}

QString TTFNewTable::DefaultDecimals(int row) const
{
    const QTableWidgetItem* type = TableNew->item(row, colType);
    return NumericType(type ? type->text() : QString()) ? QStringLiteral("2") : QStringLiteral("0");
}

// Answers true for the other columns, which have no check here. For a size, blank or non-numeric
// text fails the conversion and gets the same message as 0: "12" passes, "0" and "abc" do not.
bool TTFNewTable::TableNewValidate(int, int column, const QString& text)
{
    if (column != colSize)
        return true;
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (ok && size != 0)
        return true;
    platform::ShowInfo(QStringLiteral("Longueur de champ nulle, corrigez"), QString());
    return false;
}
