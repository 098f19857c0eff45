// AspectGrid.cpp: the representation window's grid: filling it from the
// classes, taking its rows back into them, its cells' colours, swatches,
// check boxes and editors, the pick panels and their lists, and its pages
// for printing.
#include "edigeo/representation/Aspect.h"

#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Reader.h"
#include "edigeo/representation/GridDelegates.h"
#include "edigeo/representation/Representation.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>

#include <algorithm>

namespace {

// The cells are a working copy of the classes' look: FillGrid writes the classes into them and
// CommitRow reads a row back when it is clicked, left or loses the focus. The colour lists change
// cells only, while the layer and block lists write the class as well. Rows find their class
// through the hidden Id, and RefillWhenStale refills the grid when the reader's generation has
// moved on. Layer visibility and layer colour reach the main drawing at once; the other edits just
// mark the class as modified. Screen and printed pages share the same colour and swatch methods.
const QColor kAqua(0, 255, 255);
const QColor kSilver(192, 192, 192);

QColor PaletteColor(int number)
{
    // The packed value holds red in the low byte, then green, then blue: 0xFF8000 reads as red 0,
    // green 128, blue 255.
    const int32_t packed = PaletteToRgb(number);
    return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

// The name of a column of numbers in the error box of CommitRow.
QString NumberColumnName(int column)
{
    switch (column) {
    case TAspect::ColVisible: return QStringLiteral("V");
    case TAspect::ColColor: return QStringLiteral("Coul");
    case TAspect::ColFill: return QStringLiteral("Trame");
    case TAspect::ColBorder: return QStringLiteral("Bord");
    default: return QString::number(column);
    }
}

} // namespace

// ---- Cells

QString TAspect::CellText(int row, int column) const
{
    const QTableWidgetItem* item = Table->item(row, column);
    return item ? item->text() : QString();
}

void TAspect::SetCellText(int row, int column, const QString& text)
{
    // A cell without an item reads as empty, so items are made only when first written. The table
    // owns them from setItem on.
    QTableWidgetItem* item = Table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        Table->setItem(row, column, item);
    }
    item->setText(text);
}

void TAspect::SetCheckCell(int row, int column, bool check)
{
    QTableWidgetItem* item = Table->item(row, column);
    // Clearing the mark of a cell that has no item needs no item: it already counts as a plain
    // cell.
    if (!item && !check)
        return;
    if (!item) {
        item = new QTableWidgetItem;
        Table->setItem(row, column, item);
    }
    // The role says only that the cell is a check box. Whether it is ticked is in its text, "1" or
    // "0".
    item->setData(kCheckCellRole, check);
}

bool TAspect::IsCheckCell(int row, int column) const
{
    const QTableWidgetItem* item = Table->item(row, column);
    return item && item->data(kCheckCellRole).toBool();
}

bool TAspect::IsClassRow(int row) const
{
    // An empty Id means a row that exists but was never written, such as the single row of an
    // empty grid.
    const QString id = CellText(row, ColClass);
    return !id.isEmpty() && id != QLatin1String("0");
}

bool TAspect::IsGroupRow(int row) const
{
    return CellText(row, ColClass) == QLatin1String("0");
}

cDefinition* TAspect::ClassOfRow(int row) const
{
    if (row < 0 || row >= Table->rowCount() || !EdigeoReader || !IsClassRow(row))
        return nullptr;
    // The class is looked up by Id at each call. The pointer is for immediate use and must not be
    // kept across a reset of the reader.
    return ClassWithId(EdigeoReader->Classes, CellText(row, ColClass).toInt());
}

bool TAspect::RefillWhenStale()
{
    // A generation of -1 means the grid was never filled from a reader, so there is nothing to
    // refresh. Filled at generation 3 with the reader now at 4, the grid is refilled and records
    // 4. The caller must then stop, because its row number may now belong to another class.
    if (!EdigeoReader || FilledGeneration < 0 || EdigeoReader->Classes.Generation == FilledGeneration)
        return false;
    HidePickPanels();
    FillGrid(CurrentKind);
    return true;
}

// ---- Filling and taking back

void TAspect::WriteGroupRow(int row, const cDefinition& definition, int count)
{
    SetCellText(row, ColCode, definition.LAB);
    SetCellText(row, ColLibelle, definition.LIB);
    SetCellText(row, ColNbre, QString::number(count));
    SetCellText(row, ColVisible, QStringLiteral("0"));
    SetCheckCell(row, ColVisible, true);
    // The Id "0" makes ClassOfRow answer nullptr, so CommitRow passes over group rows. Their
    // layer, colour and block cells stay empty until a list choice fills them.
    SetCellText(row, ColClass, QStringLiteral("0"));
}

void TAspect::WriteClassRow(int row, const cDefinition& definition, int count)
{
    const bool member = !definition.ATTV.isEmpty();
    // The single blank marks a member row: TableGetCellColor trims it and gives the row the
    // background of rows without a code.
    SetCellText(row, ColCode, member ? QStringLiteral(" ") : definition.LAB);
    SetCellText(row, ColLibelle,
                member ? QStringLiteral("==>") + definition.ATTV + u' ' + definition.ATTL : definition.LIB);
    SetCellText(row, ColNbre, QString::number(count));
    SetCellText(row, ColClass, QString::number(definition.Id));
    // A check box shows "1" ticked and anything else unticked as "0".
    SetCellText(row, ColVisible, definition.VIS == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    SetCellText(row, ColLayer, definition.LAY);
    SetCellText(row, ColColor, QString::number(definition.COU));
    SetCellText(row, ColFill, QString::number(definition.TRA));
    SetCellText(row, ColBorder, QString::number(definition.BOR));
    SetCellText(row, ColBlock, definition.BLO);
    SetCheckCell(row, ColVisible, true);
    // Cells that the kind does not use are blanked after the general writing above. CommitRow
    // reads them back as 0, or as an empty block name.
    switch (definition.Kind) {
    case 2:
        SetCellText(row, ColFill, QString());
        SetCellText(row, ColBorder, QString());
        break;
    case 3:
    case 5:
        SetCellText(row, ColFill, QString());
        SetCellText(row, ColBorder, QString());
        SetCellText(row, ColBlock, QString());
        break;
    case 4:
        SetCellText(row, ColBlock, QString());
        // Only TRA 1 counts as ticked. A TRA of 2 is shown as "0" and becomes 0 when the row is
        // committed.
        SetCellText(row, ColFill, definition.TRA == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        SetCheckCell(row, ColFill, true);
        break;
    default:
        break;
    }
}

void TAspect::FillGrid(int kind)
{
    // Rows come and go while the grid is filled: no row is taken back into
    // a class meanwhile (its cells may be half written).
    const QSignalBlocker quietGrid(Table);
    // Signals are blocked here, so leaving the current row commits nothing. Cell edits not yet
    // committed are lost with the contents cleared next.
    Table->setCurrentCell(-1, -1);
    Table->clearContents();
    Table->setRowCount(1);
    CurrentKind = kind;
    // A negative tab leaves the selected tab alone. The blocker keeps the tab change from being
    // signalled while the grid is half filled.
    if (const int tab = TabOfKind(kind); tab >= 0) {
        const QSignalBlocker quiet(tsDef);
        tsDef->setCurrentIndex(tab);
    }
    int next = 0;
    if (cEDIGEO* reader = EdigeoReader) {
        FilledGeneration = reader->Classes.Generation;
        cSelect set;
        // The order matters beyond display: lbLayerClick and lbBlocClick walk down from a group
        // row and stop at the first row of another code, so the members must follow their group
        // row without a gap.
        for (cDefinition* definition : reader->Classes.InKeyOrder()) {
            if (kind != -1 && definition->Kind != kind)
                continue;
            // The set is emptied for every class: each count is its own.
            const int count = CountClassEntities(*definition, set);
            // Tested before any group row is written, so a split class with no entity in the
            // drawing gets no group row either.
            if (count == 0 && ckPresents->isChecked())
                continue;
            Table->setRowCount(std::max(Table->rowCount(), next + 1));
            SetCheckCell(next, ColFill, false);
            if (!definition->ATTV.isEmpty()) {
                int group = -1;
                // The first member of a split class creates the group row and later members find
                // it by its code. With next = 5, the group goes to row 5, the member to row 6, and
                // the table has 7 rows.
                for (int row = 0; row < next && group < 0; ++row)
                    if (IsGroupRow(row) && CellText(row, ColCode) == definition->LAB)
                        group = row;
                if (group >= 0) {
                    // The group's total is kept in its cell alone: "12" and a member with 5
                    // entities give "17".
                    SetCellText(group, ColNbre, QString::number(CellText(group, ColNbre).toInt() + count));
                } else {
                    WriteGroupRow(next, *definition, count);
                    ++next;
                    Table->setRowCount(next + 1);
                }
            }
            WriteClassRow(next, *definition, count);
            ++next;
        }
    }
    // One blank row stays when no class is shown. It has no Id, so clicks and commits on it do
    // nothing to a class.
    Table->setRowCount(std::max(1, next));
    Table->viewport()->update();
    if (V)
        V->Redraw();
}

bool TAspect::CellInteger(int row, int column, int& value) const
{
    const QString text = CellText(row, column).trimmed();
    if (text.isEmpty() || text == QLatin1String("-")) {
        value = 0;
        return true;
    }
    bool ok = false;
    // A decimal such as "3.5" or a number too large for an int fails here as well as letters. The
    // caller must then ignore the value.
    value = text.toInt(&ok);
    if (!ok)
        ShowError(QStringLiteral("Colonne ") + NumberColumnName(column) + QStringLiteral(" : « ") + text
                  + QStringLiteral(" » n'est pas un nombre entier."));
    return ok;
}

void TAspect::CommitRow(int row)
{
    // The error box takes the focus from the grid, which can lead back here through TableExit and
    // would open a second box for the same cell.
    if (Committing)
        return;
    cDefinition* definition = ClassOfRow(row);
    if (!definition)
        return;
    Committing = true;
    definition->LAY = CellText(row, ColLayer);
    // Every field taken counts as an edit, also when a later one stops.
    definition->Modified = 1;
    int value = 0;
    const auto take = [&](int column, int& field) {
        if (!CellInteger(row, column, value))
            return false;
        field = value;
        return true;
    };
    // The chain fixes the order and stops at the first bad cell. With "x" in "Bord", the layer,
    // colour, visibility and fill are the new ones, while the border and block name stay as they
    // were.
    if (take(ColColor, definition->COU) && take(ColVisible, definition->VIS) && take(ColFill, definition->TRA)
        && take(ColBorder, definition->BOR))
        definition->BLO = CellText(row, ColBlock);
    // Reached on success and on failure alike. A return placed between the two assignments would
    // block all later commits.
    Committing = false;
}

// ---- Cells drawn and edited

bool TAspect::TableGetCellColor(int row, int column, QColor& color) const
{
    if (row < 0 || column <= ColFixed)
        return false;
    if (column <= ColVisible) {
        // A row with a code, class or group, gets aqua in its first columns; member rows and
        // unwritten rows get the tooltip colour.
        color = TrimBlanks(CellText(row, ColCode)).isEmpty() ? palette().color(QPalette::ToolTipBase) : kAqua;
        return true;
    }
    bool silver = false;
    // Silver marks the columns that have no meaning for the kind shown, whatever the row.
    switch (CurrentKind) {
    case 2: silver = column == ColFill || column == ColBorder; break;
    case 3:
    case 5: silver = column >= ColFill; break;
    case 4: silver = column >= ColBlock; break;
    default: break;
    }
    if (silver)
        color = kSilver;
    return silver;
}

bool TAspect::TableDrawCell(QPainter* painter, const QRect& rect, int row, int column) const
{
    if (row < 0 || !IsClassRow(row))
        return false;
    const QString text = CellText(row, column).trimmed();
    // A border of -1 means none and has no palette colour, so its text is drawn instead. Outside
    // the surfaces the border column never shows a swatch.
    const bool swatch = column == ColColor || (column == ColBorder && CurrentKind == 4 && text != QLatin1String("-1"));
    bool ok = false;
    const int number = text.toInt(&ok);
    // Text that is no integer is left to be drawn as text, which keeps a typing mistake visible.
    if (!swatch || !ok)
        return false;
    painter->save();
    painter->setPen(QPen(QColor(128, 128, 128), 1, Qt::SolidLine));
    painter->setBrush(PaletteColor(number));
    // The outline of drawRect reaches one pixel past the width and height, hence -3 against 2: a
    // cell 60 wide is drawn from x = 2 to 57, two pixels clear on both sides.
    painter->drawRect(rect.adjusted(2, 2, -3, -3));
    painter->restore();
    return true;
}

QString TAspect::TableGridHint(int column) const
{
    // The entries follow the Column enumeration, so a column added or moved there needs the same
    // change here.
    static const char* const hints[] = {"",           "Code nomenclature EDIGEO", "Libellé / Attribut",
                                        "Nombre d'objets", "Visibilité",         "Nom du Layer pour DXF/DWG",
                                        "Couleur",     "Surface tramée",          "Couleur du Contour",
                                        "Nom du BLOC", ""};
    return column >= 0 && column < ColumnCount ? QString::fromUtf8(hints[column]) : QString();
}

bool TAspect::TableCanEditCell(int row, int column) const
{
    if (row < 0)
        return false;
    switch (column) {
    case ColVisible:
    case ColLayer:
    case ColColor: return true;
    // Block, fill and border depend on the kind shown. With kind 0 or -1, only visibility, layer
    // and colour can be edited.
    case ColBlock: return CurrentKind == 2;
    case ColFill:
    case ColBorder: return CurrentKind == 4;
    default: return false;
    }
}

// ---- Clicks in the grid

void TAspect::HidePickPanels()
{
    pnLayer->hide();
    pnBloc->hide();
    pnCouleur->hide();
    pnCouleurBord->hide();
}

void TAspect::ShowPanelAtCell(cFloatingPanel* panel, int row, int column)
{
    const QRect cell = Table->visualRect(Table->model()->index(row, column));
    // visualRect counts from the viewport, which starts below the header. The position is mapped
    // to the table, whose coordinates the panels use.
    panel->ShowAt(Table->viewport()->mapTo(Table, cell.topLeft()));
}

void TAspect::TableClickCell(int row, int column)
{
    if (RefillWhenStale())
        return;
    HidePickPanels();
    if (row < 0)
        return;
    // The clicked row is committed before any panel opens, so its class holds what the cells show
    // before a new choice is made.
    CommitRow(row);
    // The colour panels open where the column can be edited.
    if (!TableCanEditCell(row, column))
        return;
    if (column == ColColor) {
        ShowPanelAtCell(pnCouleur, row, column);
        // The list begins at colour 1, so colour 7 is at index 6.
        lbCouleur->setCurrentRow(CellText(row, column).toInt() - 1);
    } else if (column == ColBorder) {
        ShowPanelAtCell(pnCouleurBord, row, column);
        // "Aucun" stands at index 0 for -1 and colour 0 follows at index 1, so border 7 is at
        // index 8.
        lbCouleurBord->setCurrentRow(CellText(row, column).toInt() + 1);
    }
}

void TAspect::OpenCellPanel(int row, int column)
{
    if (RefillWhenStale() || row < 0)
        return;
    // The list handlers write to the current row, so the clicked cell has to be current before its
    // panel is shown.
    Table->setCurrentCell(row, column);
    pnLayer->hide();
    pnBloc->hide();
    pnCouleur->hide();
    if (!TableCanEditCell(row, column))
        return;
    const auto selectText = [&](QListWidget* list) {
        const QList<QListWidgetItem*> same = list->findItems(CellText(row, column), Qt::MatchExactly);
        // A name missing from the list, or an empty cell, selects the first item.
        list->setCurrentRow(same.isEmpty() ? 0 : list->row(same.first()));
    };
    switch (column) {
    case ColLayer:
        ShowPanelAtCell(pnLayer, row, column);
        selectText(lbLayer);
        break;
    case ColColor:
        ShowPanelAtCell(pnCouleur, row, column);
        lbCouleur->setCurrentRow(CellText(row, column).toInt() - 1);
        break;
    case ColBorder:
        ShowPanelAtCell(pnCouleurBord, row, column);
        lbCouleurBord->setCurrentRow(CellText(row, column).toInt() + 1);
        break;
    case ColBlock:
        if (tsDef->currentIndex() == 3) {
            ShowPanelAtCell(pnBloc, row, column);
            selectText(lbBloc);
        }
        break;
    default:
        break;
    }
}

void TAspect::TableRightClickCell(int row, int column)
{
    OpenCellPanel(row, column);
}

void TAspect::TableDblClickCell(int row, int column)
{
    OpenCellPanel(row, column);
}

void TAspect::TableCellChanging(int rowLeft)
{
    HidePickPanels();
    // The row given is the one being left, whose cells still hold its edits.
    CommitRow(rowLeft);
}

void TAspect::TableExit()
{
    CommitRow(Table->currentRow());
}

void TAspect::TableCheckBoxClick(int row, int column, bool state)
{
    // A tick in the fill column changes nothing in the drawing here; it waits in its cell for
    // CommitRow.
    if (column != ColVisible)
        return;
    const cDefinition* definition = ClassOfRow(row);
    if (!definition || !definition->Layer)
        return;
    // Only the drawing's layer is switched. VIS in the class follows when the row is committed.
    cLayer(definition->Layer).SetVisible(state);
    if (V)
        lcWndExeCommand(V->GetWindow(), 120, 0);
}

// ---- The pick lists

void TAspect::ColorClassLayer(const cDefinition& definition)
{
    if (definition.Layer)
        cLayer(definition.Layer).SetColor(ColorNumberText(definition.COU));
}

void TAspect::lbLayerClick(QListWidgetItem* item)
{
    const int row = Table->currentRow();
    if (!item || row < 0 || RefillWhenStale())
        return;
    const int index = item->data(Qt::UserRole).toInt();
    // An index outside TableLayer falls back to colour 7, the default of stPrototypeLayer.
    const int color = index >= 0 && index < int(TableLayer.size()) ? TableLayer[size_t(index)].Color : 7;
    // Class and cells are written together, so that a later CommitRow reads back the same layer
    // and colour and does not undo the choice.
    const auto take = [this](int member, cDefinition& definition, const QString& name, int number) {
        definition.LAY = name;
        definition.COU = number;
        definition.Modified = 1;
        SetCellText(member, ColLayer, definition.LAY);
        SetCellText(member, ColColor, QString::number(definition.COU));
        ColorClassLayer(definition);
    };
    if (cDefinition* definition = ClassOfRow(row)) {
        pnLayer->hide();
        take(row, *definition, item->text(), color);
    } else if (IsGroupRow(row)) {
        // The group row takes the choice first, so that its members take
        // the name and its colour, not its empty cells.
        SetCellText(row, ColLayer, item->text());
        SetCellText(row, ColColor, QString::number(color));
        pnLayer->hide();
        const QString label = CellText(row, ColCode);
        for (int member = row + 1; member < Table->rowCount(); ++member) {
            cDefinition* definition = ClassOfRow(member);
            // Members lie directly under their group row. With the group at row 4 and members at 5
            // to 7, the walk ends at row 8, where the code differs or the row has no class.
            if (!definition || definition->LAB != label)
                break;
            take(member, *definition, CellText(row, ColLayer), CellText(row, ColColor).toInt());
        }
    } else {
        pnLayer->hide();
    }
    // The layer colours may have changed, so the main drawing is regenerated once, after all the
    // rows and not for each member.
    if (V)
        V->Regen(0);
}

void TAspect::lbBlocClick(QListWidgetItem* item)
{
    const int row = Table->currentRow();
    if (!item || row < 0 || RefillWhenStale())
        return;
    if (cDefinition* definition = ClassOfRow(row)) {
        // The cell is written along with the class; otherwise the next CommitRow would put the old
        // block name back.
        SetCellText(row, ColBlock, item->text());
        definition->BLO = item->text();
        definition->Modified = 1;
    } else if (IsGroupRow(row)) {
        SetCellText(row, ColBlock, item->text());
        const QString label = CellText(row, ColCode);
        for (int member = row + 1; member < Table->rowCount(); ++member) {
            cDefinition* definition = ClassOfRow(member);
            if (!definition || definition->LAB != label)
                break;
            definition->BLO = CellText(row, ColBlock);
            definition->Modified = 1;
            SetCellText(member, ColBlock, definition->BLO);
        }
    }
    pnBloc->hide();
}

void TAspect::lbCouleurClick(QListWidgetItem* item)
{
    const int row = Table->currentRow();
    // Writes the cell alone: COU follows at the next CommitRow, and the layer in the drawing is
    // not recoloured here. The + 1 reverses the - 1 used when the panel opens.
    if (item && row >= 0)
        SetCellText(row, ColColor, QString::number(lbCouleur->row(item) + 1));
    pnCouleur->hide();
}

void TAspect::lbCouleurBordClick(QListWidgetItem* item)
{
    const int row = Table->currentRow();
    // IsClassRow is also false for row -1, so no separate test is needed. Index 0, "Aucun", gives
    // -1, and index 8 gives colour 7.
    if (item && IsClassRow(row))
        SetCellText(row, ColBorder, QString::number(lbCouleurBord->row(item) - 1));
    pnCouleurBord->hide();
}

namespace {

// A list item of a colour: its swatch from the left edge + 2 to + 27, and
// its number five pixels to the right of it.
void DrawColorItem(QPainter* painter, const QRect& rect, int number)
{
    // A QRect made from two points includes both, so the swatch is 26 pixels wide.
    const QRect swatch(QPoint(rect.left() + 2, rect.top() + 2), QPoint(rect.left() + 27, rect.bottom() - 2));
    // The pen that came with the painter is kept for the number, so the text has the colour the
    // caller set and not the black of the outline.
    const QPen text = painter->pen();
    painter->setPen(QPen(Qt::black, 1));
    painter->setBrush(PaletteColor(number));
    painter->drawRect(swatch);
    painter->setPen(text);
    painter->drawText(QRect(swatch.right() + 5, rect.top(), rect.width(), rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, QString::number(number));
}

} // namespace

void TAspect::lbCouleurDrawItem(QPainter* painter, const QRect& rect, int index) const
{
    DrawColorItem(painter, rect, index + 1);
}

void TAspect::lbCouleurBordDrawItem(QPainter* painter, const QRect& rect, int index) const
{
    if (index == 0) {
        painter->drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Aucun"));
        return;
    }
    // Index 1 is colour 0, one step off from lbCouleurDrawItem, because "Aucun" takes the first
    // place.
    DrawColorItem(painter, rect, index - 1);
}

// ---- Printing

void TAspect::PaintGridPages(QPrinter* printer) const
{
    QPainter painter(printer);
    // The painter is not active when the printer could not be started; nothing can be drawn then.
    if (!painter.isActive())
        return;
    // Only the size of the printable area is used, since the painter counts from that area's own
    // corner.
    const QRect area(QPoint(0, 0), printer->pageLayout().paintRectPixels(printer->resolution()).size());
    QFont font = painter.font();
    font.setPointSizeF(8.5);
    painter.setFont(font);
    const int rowHeight = int(painter.fontMetrics().height() * 1.5);
    std::vector<int> columns;
    int tableWidth = 0;
    // The range leaves out the fixed column and the hidden Id; columns hidden on this tab are
    // skipped below.
    for (int column = ColCode; column < ColClass; ++column) {
        if (Table->isColumnHidden(column))
            continue;
        columns.push_back(column);
        tableWidth += Table->columnWidth(column);
    }
    // Screen widths are stretched to fill the page. For 800 pixels of columns on a page 4800 wide
    // the scale is 6, and a column of 90 prints 540 wide. Widths are cut to whole pixels, so the
    // last column may end slightly short of the edge.
    const double scale = tableWidth > 0 ? double(area.width()) / tableWidth : 1.0;
    const auto drawRow = [&](int y, const std::function<void(int column, const QRect& cell)>& cell) {
        int x = 0;
        for (int column : columns) {
            const int width = int(Table->columnWidth(column) * scale);
            const QRect box(x, y, width, rowHeight);
            // Pen and brush are set again for each cell because the cell's own drawing may have
            // changed them. A width of 0 gives a one-pixel line at any resolution.
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(box);
            cell(column, box);
            x += width;
        }
    };
    const auto header = [&](int y) {
        QFont bold = font;
        bold.setBold(true);
        painter.setFont(bold);
        drawRow(y, [&](int column, const QRect& box) {
            painter.drawText(box.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             Table->horizontalHeaderItem(column)->text());
        });
        painter.setFont(font);
    };
    const QString title = QStringLiteral("Représentation graphique : ") + tsDef->tabText(tsDef->currentIndex());
    painter.drawText(QRect(0, 0, area.width(), rowHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
    // The title takes the first row height and the second stays blank, so the header starts at the
    // third. Later pages have no title and start with the header at 0.
    int y = rowHeight * 2;
    header(y);
    y += rowHeight;
    for (int row = 0; row < Table->rowCount(); ++row) {
        // Tested before drawing, so a row is never split. With a page 1000 high and rows of 30, a
        // row due at 990 would end at 1020 and goes to the next page.
        if (y + rowHeight > area.height()) {
            printer->newPage();
            y = 0;
            header(y);
            y += rowHeight;
        }
        drawRow(y, [&](int column, const QRect& box) {
            QColor background;
            if (TableGetCellColor(row, column, background))
                painter.fillRect(box.adjusted(1, 1, 0, 0), background);
            const QString text = CellText(row, column);
            // Check cells are handled first because their text is the state, "1" or "0", which
            // would otherwise be printed as a number.
            if (IsCheckCell(row, column)) {
                const QRect mark = cAspectGridDelegate::CheckRect(box);
                painter.drawRect(mark);
                if (text == QLatin1String("1"))
                    painter.drawText(mark, Qt::AlignCenter, QStringLiteral("X"));
            } else if (!TableDrawCell(&painter, box, row, column)) {
                painter.drawText(box.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
            }
        });
        y += rowHeight;
    }
}
