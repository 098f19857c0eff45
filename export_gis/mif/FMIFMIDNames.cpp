// FMIFMIDNames.cpp: the "Options avancées" tab of the MIF/MID export window:
// the output-name grid, its file, search, navigation and automatic names.
#include "export_gis/mif/FMIFMID.h"

#include "drawing/common/Utilities.h"
#include "edigeo/Reader.h"
#include "platform/Messages.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace {
const QString kTableCaption = QStringLiteral("Table MIF MID");
} // namespace

QString TFMIFMID::NameTablePath() const
{
    // Only the file-name part: the table always lies in the settings folder.
    QString name = OpenTbl->text();
    // Both kinds of separator are looked for, so a path typed in either style is cut.
    // "C:\x\noms.tbl" gives -1 and 4, hence mid(5) and "noms.tbl"; a bare name gives -1 twice,
    // hence mid(0), the whole text.
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    return SettingsFolder + QLatin1Char('/') + name;
}

void TFMIFMID::LoadNameTable()
{
    // The order matters: the rows are loaded, then marked as used and shown, and only then can
    // bSuivantClick look for a used one. Clearing the current cell makes that search start from -1
    // instead of from the row chosen in the table before.
    Names.Load(NameTablePath(), Reader.ObjectNames);
    MarkUsedNames();
    TableO->clearSelection();
    TableO->setCurrentCell(-1, -1);
    bSuivantClick();
}

void TFMIFMID::MarkUsedNames()
{
    Names.MarkUsedNames(Rows);
    ShowNameRows();
}

void TFMIFMID::RefreshOutputNames()
{
    Names.RefreshOutputNames(Rows);
    ShowClassRows();
    pc1->setCurrentIndex(0);
}

int TFMIFMID::IsNameTaken(int row) const
{
    return Names.IsNameTaken(row);
}

void TFMIFMID::ShowNameRows()
{
    Filling = true;
    TableO->setRowCount(int(Names.Rows.size()));
    for (int r = 0; r < Names.Rows.size(); ++r) {
        for (int c = 0; c < cMifNameTable::kColumns; ++c) {
            auto* item = new QTableWidgetItem(Names.Rows[r][c]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (TableOCanEditCell(r, c))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            // The grid takes ownership of the item and deletes the one it held in that cell, so no
            // pointer to an item may be kept across a refill.
            TableO->setItem(r, c, item);
        }
        // Unused rows are hidden, not left out, so a grid row number is also the index into
        // Names.Rows; the edit, search and navigation handlers rely on that.
        TableO->setRowHidden(r, ckObjet->isChecked() && Names.Rows[r][cMifNameTable::kUsed] != QLatin1String("X"));
    }
    exportwindow::ShowCodeBalloons(TableO, cMifNameTable::kCode, Reader.ObjectNames);
    // Filling is a plain flag, not a counter. It is cleared here because ColourNameRows sets and
    // clears it itself; a call made inside the filled section would end the protection early.
    Filling = false;
    ColourNameRows();
}

bool TFMIFMID::TableOCanEditCell(int /*row*/, int column) const
{
    // Only the two names may be edited.
    return column == cMifNameTable::kObject || column == cMifNameTable::kText;
}

QBrush TFMIFMID::TableOGetCellColor(int row, int column) const
{
    // A row outside the table counts as not used. Column 0 keeps the base colour whatever the
    // row's state.
    const bool used = row >= 0 && row < Names.Rows.size() && Names.Rows[row][cMifNameTable::kUsed] == QLatin1String("X");
    return palette().brush(column >= 1 && !used ? QPalette::ToolTipBase : QPalette::Base);
}

void TFMIFMID::ColourNameRows()
{
    // Changing an item's brushes also makes the grid signal a changed cell, so the flag is needed
    // here although no text changes.
    Filling = true;
    // The font of a row whose name another row has too is red.
    const std::vector<bool> taken = Names.TakenRows();
    for (int r = 0; r < TableO->rowCount() && r < Names.Rows.size(); ++r) {
        for (int c = 0; c < cMifNameTable::kColumns; ++c) {
            QTableWidgetItem* item = TableO->item(r, c);
            if (!item)
                continue;
            item->setBackground(TableOGetCellColor(r, c));
            item->setForeground(taken[size_t(r)] ? QBrush(Qt::red) : palette().brush(QPalette::Text));
        }
    }
    Filling = false;
}

// Takes an edited name from the grid into Names. A duplicate is announced but kept: the name is
// stored before the test, and the red font then marks the rows concerned.
void TFMIFMID::TableOCellChanging(int row, int column)
{
    if (row < 0 || row >= Names.Rows.size() || (column != cMifNameTable::kObject && column != cMifNameTable::kText))
        return;
    QString text = TableO->item(row, column) ? TableO->item(row, column)->text() : QString();
    if (!text.isEmpty() && ckUnderline->isChecked()) {
        text = SpacesToUnderscores(text);
        // Writing the corrected text back signals another change of the same cell; the flag keeps
        // it from passing for a second edit.
        Filling = true;
        TableO->item(row, column)->setText(text);
        Filling = false;
    }
    Names.Rows[row][column] = text;
    if (!text.isEmpty()) {
        const QString other = Names.DuplicateOf(row, text);
        if (!other.isEmpty())
            platform::ShowInfo(QStringLiteral("Ce libellé de fichier est déjà donné pour ") + other, kTableCaption);
    }
    // The whole grid is coloured again, since one edit can alter other rows: renaming row 3 away
    // from the name of row 7 must clear the red of both.
    ColourNameRows();
}

void TFMIFMID::bSuivantClick()
{
    const int next = Names.NextUsed(TableO->currentRow());
    if (next >= 0)
        TableO->setCurrentCell(next, cMifNameTable::kCode);
}

void TFMIFMID::bPrecedentClick()
{
    const int from = TableO->currentRow();
    // Without a current row the grid answers -1, and the backward search then starts from row 0.
    const int previous = Names.PreviousUsed(from < 0 ? 0 : from);
    if (previous >= 0)
        TableO->setCurrentCell(previous, cMifNameTable::kCode);
}

void TFMIFMID::edChercheChange(const QString& text)
{
    // The search edit shows upper case only.
    const QString upper = text.toUpper();
    if (upper != text) {
        // Without the blocker setText would call this handler again for the same input. The search
        // below uses the upper-case text in either case.
        const QSignalBlocker blocker(edCherche);
        edCherche->setText(upper);
    }
    const int row = Names.Search(upper);
    if (row < 0)
        return;
    TableO->setCurrentCell(row, cMifNameTable::kCode);
    TableO->scrollToItem(TableO->item(row, cMifNameTable::kCode), QAbstractItemView::PositionAtCenter);
}

void TFMIFMID::ckNomAutoClick()
{
    // Only ticking the box makes names; unticking it leaves the names as they are.
    if (!ckNomAuto->isChecked())
        return;
    Names.AutoNames(ckUnderline->isChecked());
    ShowNameRows();
}

void TFMIFMID::ckObjetClick()
{
    for (int r = 0; r < TableO->rowCount() && r < Names.Rows.size(); ++r)
        TableO->setRowHidden(r, ckObjet->isChecked() && Names.Rows[r][cMifNameTable::kUsed] != QLatin1String("X"));
}

void TFMIFMID::Button4Click()
{
    // The filter is dropped before the question, so it stays off even when the user declines or
    // the file cannot be written.
    ckObjet->setChecked(false);
    const QString path = NameTablePath();
    if (QFileInfo::exists(path) && AskYesNo(QStringLiteral("On remplace la table existante ?")) != 1)
        return;
    if (!Names.Save(path))
        ShowError(QStringLiteral("Impossible d'écrire le fichier ") + path);
}

void TFMIFMID::BitBtn2Click()
{
    pc1->setCurrentIndex(0);
}
