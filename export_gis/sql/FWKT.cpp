// FWKT.cpp: the SQL export window: its controls, the class and name grids,
// the parameter files, the run's checks and dialogs, the translation tab.
#include "export_gis/sql/FWKT.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/common/ProgressWindow.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/NothingExported.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "export_gis/DrawingIndex.h"
#include "export_gis/ExportSystem.h"
#include "export_gis/JaugeExportFeedback.h"
#include "export_gis/ExportWindowTools.h"
#include "export_gis/mif/MifFormats.h"
#include "export_gis/sql/SqlFormats.h"
#include "export_gis/sql/SqlText.h"
#include "platform/CsvGridFile.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace exportwindow;

// Runs the dialog that turns the classes held by an EDIGEO reader into SQL scripts. Rows is the
// shared state: it is built from the reader, shown in Table, given custom names from TableO by row
// index, and copied into the export object when a run starts. TableO is itself built from Rows and
// then named from a table file, so the order is rows, name grid, copying of names. Checkbox slots
// redo parts of that chain, even when code sets the box. The Filling flag marks grid changes made
// by code, and a reset of the reader empties Rows because they hold pointers to its classes.
TFWKT* FWKT = nullptr;

namespace {
// Name grid columns.
enum { kOCode = 1, kOLabel = 2, kOAttribute = 3, kOName = 4, kOClass = 5, kOColumns = 6 };
const QString kWkiFilter = QStringLiteral("Paramètres GIS-SQL (*.WKI)|*.WKI");
} // namespace

// ---- Construction

TFWKT::TFWKT(cEDIGEO& reader, QWidget* owner) : QDialog(owner), Reader(reader)
{
    setObjectName(QStringLiteral("FWKT"));
    setWindowTitle(QStringLiteral("Transfert WKT"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* layout = new QVBoxLayout(this);
    pc1 = Named(new QTabWidget(this), "pc1");
    layout->addWidget(pc1);
    // The tabs create the widgets that ConnectHandlers connects, so they have to be built first.
    BuildExportTab();
    BuildOptionsTab();
    exportwindow::BuildTranslationTab(pc1, *this);
    // From here on a box changed by code also runs its slot: when LoadDefaults ticks CkNom,
    // CkNomClick refills the class rows at once.
    ConnectHandlers();
    resize(780, 640);
    // Start folder of the dialog behind OpenTblButton.
    InitialTableFolder = SettingsFolder;
    Srid = -1;
    // Comes last in the set-up, because it fills the widgets of the tabs and relies on their slots
    // being connected.
    LoadDefaults();
    // A Reset frees the classes the rows point to, a reading adds to them.
    FollowReading(Reader.Notice, this, [this] { RefreshForData(); }, [this] { ForgetClassRows(); });
}

TFWKT::~TFWKT()
{
    // Cleared only when it points to this window, so that destroying one instance leaves a pointer
    // to another one intact.
    if (FWKT == this)
        FWKT = nullptr;
}

void TFWKT::BuildExportTab()
{
    QBoxLayout* layout = exportwindow::AddTab(pc1, tWKT, "tWKT", QStringLiteral("Export GIS-SQL"));
    AddFormatRow(tWKT, layout, new QLabel(QStringLiteral("Format"), tWKT), true, *this);
    AddClassGrid(tWKT, layout, QStringLiteral("CREATE perso"), Table, &PopupMenu1, &Inverserlaslection1);
    // In the column order of ShowClassRows: tick, code, name, custom name, object count, address
    // of the definition, number done.
    const int widths[] = {20, 89, 161, 151, 53, 64, 64};
    for (int i = 0; i < 7; ++i)
        Table->setColumnWidth(i, widths[i]);
    ResizableColumns(Table, 2, 4);
    ShowCountHint(Table, 4, false);

    auto* boxes = new QGridLayout;
    CheckBox1 = NewAllNoneBox(tWKT);
    ckFichier = NewBox(tWKT, "ckFichier", QStringLiteral("Un fichier par Code"));
    CkNom = NewBox(tWKT, "CkNom", QStringLiteral("Utilise la table de conversion des Noms de fichier"));
    ckRep = NewBox(tWKT, "ckRep", QStringLiteral("Envoi dans sous répertoire .\\WKT"));
    ckNonSign = NewBox(tWKT, "ckNonSign", QStringLiteral("Valeur Non Renseigné  :"));
    // Starts as one space, the same text TransWKTClick hands to the reader when ckNonSign is
    // unticked.
    aeNonRens = Named(new QLineEdit(QStringLiteral(" "), tWKT), "aeNonRens");
    // Matches the unticked ckNonSign; ckNonSignClick keeps the two in step afterwards.
    aeNonRens->setEnabled(false);
    ckPostGis = NewBox(tWKT, "ckPostGis", QStringLiteral("Compatible PostGis"));
    ckPostGis->setChecked(true);
    ckAttribut = NewBox(tWKT, "ckAttribut", QStringLiteral("créer une table par attribut"));
    boxes->addWidget(CheckBox1, 0, 0);
    boxes->addWidget(ckFichier, 1, 0);
    boxes->addWidget(CkNom, 0, 1, 1, 2);
    boxes->addWidget(ckRep, 1, 1, 1, 2);
    boxes->addWidget(ckNonSign, 2, 1);
    boxes->addWidget(aeNonRens, 2, 2);
    boxes->addWidget(ckPostGis, 2, 0);
    boxes->addWidget(ckAttribut, 3, 0);
    layout->addLayout(boxes);

    exportwindow::AddFolderAndButtons(tWKT, layout, *this, &bEnregistre, TransWKT, "TransWKT");
}

void TFWKT::BuildOptionsTab()
{
    QBoxLayout* layout = exportwindow::AddOptionsTab(
        *this, QStringLiteral("Table de correspondance des noms d'Objets"),
        QStringLiteral("Nom de la Table "), QStringLiteral("*.WBL"));
    TableO = Named(new QTableWidget(0, kOColumns, tOptions), "TableO");
    TableO->setHorizontalHeaderLabels({QString(), QStringLiteral("Code"), QStringLiteral("Libelle"), QStringLiteral("Attribut"),
                                       QStringLiteral("Nom"), QString()});
    const int widths[] = {20, 60, 171, 86, 241, 64};
    for (int i = 0; i < kOColumns; ++i)
        TableO->setColumnWidth(i, widths[i]);
    layout->addWidget(TableO, 1);
    // Hidden copy of the name file as last read, heading in row 0. Button4Click needs it to write
    // back the entries that match no class of the loaded data.
    TableP = Named(new QTableWidget(0, kOColumns, tOptions), "TableP");
    TableP->setVisible(false);
    auto* replace = new QHBoxLayout;
    aeSupprime = Named(new QLineEdit(tOptions), "aeSupprime");
    aeRemplace = Named(new QLineEdit(tOptions), "aeRemplace");
    replace->addWidget(new QLabel(QStringLiteral("Caractères à remplacer "), tOptions));
    replace->addWidget(aeSupprime);
    replace->addWidget(new QLabel(QStringLiteral("Remplacés par     "), tOptions));
    replace->addWidget(aeRemplace);
    layout->addLayout(replace);
    exportwindow::AddTableButtons(tOptions, layout, QStringLiteral("OK"), Button4, Button2, BitBtn2);
    BitBtn2->setVisible(false);
}

void TFWKT::ConnectHandlers()
{
    exportwindow::ConnectParameterButtons(this);
    connect(bEnregistre, &QPushButton::clicked, this, [this] { bEnregistreClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(2); });
    connect(TransWKT, &QPushButton::clicked, this, [this] { TransWKTClick(); });
    connect(aeDirButton, &QToolButton::clicked, this, [this] { aeDirDialogClose(); });
    // Listens to stateChanged because Qt counts a partly ticked box as checked: going from partly
    // to fully ticked emits no toggled signal.
    connect(CheckBox1, &QCheckBox::stateChanged, this, [this](int) { CheckBox1Click(); });
    connect(CkNom, &QCheckBox::toggled, this, [this] { CkNomClick(); });
    connect(ckAttribut, &QCheckBox::toggled, this, [this] { ckAttributClick(); });
    connect(ckNonSign, &QCheckBox::toggled, this, [this] { ckNonSignClick(); });
    exportwindow::ConnectClassGrid(this, Table, Filling, [this](int row, bool on) { TableCheckBoxClick(row, on); },
                                   PopupMenu1);
    connect(Inverserlaslection1, &QAction::triggered, this, [this] { Inverserlaslection1Click(); });
    // editingFinished comes on Enter or when the field loses the focus, so the table file is not
    // read again at each keystroke. A setText from code does not emit it.
    connect(OpenTbl, &QLineEdit::editingFinished, this, [this] { OpenTblChange(); });
    connect(OpenTblButton, &QToolButton::clicked, this, [this] {
        const QString path = platform::AskOpenFile(QStringLiteral("Table de conversion MIF MID"), InitialTableFolder,
                                                   QStringLiteral("Table de corespondance (*.WBL)|*.WBL"));
        if (!path.isEmpty()) {
            // setText emits no editingFinished, hence the direct call that follows.
            OpenTbl->setText(path);
            OpenTblChange();
        }
    });
    // setItem emits cellChanged as well as the user's edits do. Without the Filling test, filling
    // the grid would start the duplicate checks and their messages.
    connect(TableO, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!Filling)
            TableOCellChanging(row, column);
    });
    connect(ckNomAuto, &QCheckBox::toggled, this, [this] { ckNomAutoClick(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // Runs the same slot as the box: rows are rebuilt and, if CkNom is ticked, take the names now
    // in the grid.
    connect(Button2, &QPushButton::clicked, this, [this] { CkNomClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { pc1->setCurrentIndex(0); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
}

// ---- Cells

QString TFWKT::Cell(const QTableWidget* table, int row, int column) const
{
    // A cell that was never set has no item and reads as empty text.
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// Puts a new item in the cell; the table owns it and deletes the one it replaces. Flags are not
// carried over, so a name cell must be passed as editable each time it is rewritten. Callers
// writing to TableO set Filling around the call, because setItem emits cellChanged.
void TFWKT::SetCell(QTableWidget* table, int row, int column, const QString& text, bool editable)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    table->setItem(row, column, item);
}

// ---- Filling

void TFWKT::LoadDefaults()
{
    // The order matters: the saved format is an index into the list LoadFormats fills, and the
    // name grid needs both the class rows and the table path set by SetParameters.
    LoadFormats();
    // With ValidateOnly, TransWKTClick stores the choices and hides the window without exporting,
    // so the button says so.
    TransWKT->setText(Reader.ValidateOnly ? QStringLiteral("Valider") : QStringLiteral("Transfert"));
    FillClassTable();
    SetParameters(ReadSqlDefaults(SettingsFolder + u'/' + QString::fromLatin1(kSqlDefaultParamFile), SettingsFolder));
    // The extension is compared without regard to case: "noms.wbl" is kept, while an empty path or
    // "noms.txt" gives way to the default table in the settings folder.
    if (!OpenTbl->text().toUpper().endsWith(QLatin1String(".WBL")))
        OpenTbl->setText(SettingsFolder + u'/' + QString::fromLatin1(kSqlNameTableFile));
    // Called here because the path was set by code, which does not trigger OpenTblChange.
    LoadNameTable();
    if (CkNom->isChecked())
        CopyNames();
}

void TFWKT::LoadFormats()
{
    // CbFormat, Srids and FormatLines are emptied together, since TransWKTClick looks up both
    // lists with the index chosen in the box.
    CbFormat->clear();
    Srids.clear();
    FormatLines.clear();
    const QString path = SettingsFolder + u'/' + QString::fromLatin1(kSqlFormatFile);
    // A failed reading is reported and the filling goes on with whatever lines there are.
    if (!LoadMifFormatLines(path, FormatLines))
        ShowError(QStringLiteral("Impossible de lire le fichier ") + path);
    const QString code = ExportSystemCode(Reader, V);
    // RefreshForData compares this text before and after a refresh to learn whether the coordinate
    // system changed.
    Edit1->setText(code);
    const stSqlFormatEntries entries = SqlFormatEntries(FormatLines, code);
    CbFormat->addItems(entries.labels);
    Srids = entries.srids;
    CbFormat->setCurrentIndex(entries.selected);
}

void TFWKT::FillClassTable()
{
    // Makes the rows anew, so custom names copied earlier are lost; callers that want them call
    // CopyNames afterwards. ckAttribut decides how the classes are split into rows.
    Rows = SqlClassRows(Reader, ckAttribut->isChecked());
    ShowClassRows();
}

void TFWKT::ShowClassRows()
{
    // Grid row r shows Rows[r], and ReadTicks and TableCheckBoxClick go back by that same index,
    // so the grid must not be sorted or have rows inserted on its own.
    Filling = true;
    Table->setRowCount(int(Rows.size()));
    for (int r = 0; r < int(Rows.size()); ++r) {
        const stSqlRow& row = Rows[size_t(r)];
        auto* tick = new QTableWidgetItem;
        tick->setFlags((tick->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        tick->setCheckState(row.Ticked ? Qt::Checked : Qt::Unchecked);
        Table->setItem(r, 0, tick);
        SetCell(Table, r, 1, row.Code);
        SetCell(Table, r, 2, row.Name);
        SetCell(Table, r, 3, row.Custom);
        SetCell(Table, r, 4, QString::number(row.Count));
        // The definition's address as a decimal number, or 0 for a row without one. It is for
        // display: the code works from Rows, not from this cell.
        SetCell(Table, r, 5, QString::number(reinterpret_cast<quintptr>(row.Definition)));
        SetCell(Table, r, 6, QString::number(row.Done));
    }
    Filling = false;
    ShowAllNoneOfRows(CheckBox1, Rows);
}

QString TFWKT::NameTablePath() const
{
    return OpenTbl->text();
}

void TFWKT::LoadNameTable()
{
    // Builds one name row for each class row, in the same order, then looks up names in the table
    // file. Filling stays on until the end so that none of these writes counts as a user's edit.
    Filling = true;
    TableO->setRowCount(int(Rows.size()));
    for (int r = 0; r < int(Rows.size()); ++r) {
        const stSqlRow& row = Rows[size_t(r)];
        const cDefinition* d = row.Definition;
        SetCell(TableO, r, kOCode, row.Code);
        SetCell(TableO, r, kOLabel, d ? d->LIB : QString());
        // A text row gets the attribute "Texte" whatever its definition holds, so that it can have
        // a name of its own beside a row with the same code.
        SetCell(TableO, r, kOAttribute, row.Name.contains(QLatin1String("(Texte)")) ? QStringLiteral("Texte") : (d ? d->ATTL : QString()));
        SetCell(TableO, r, kOName, QString(), true);
        SetCell(TableO, r, kOClass, QString::number(reinterpret_cast<quintptr>(d)));
    }
    // Emptied even when there is no file to read; otherwise Button4Click would write rows of the
    // previous table into the new one.
    TableP->setRowCount(0);
    QList<QStringList> file;
    if (QFile::exists(NameTablePath()) && platform::CsvGridFile::Read(NameTablePath(), file)) {
        // The heading row stays; the rows after it that name nothing go.
        file.erase(std::remove_if(file.begin() + std::min<qsizetype>(1, file.size()), file.end(),
                                  platform::CsvGridFile::IsBlankRow),
                   file.end());
        TableP->setRowCount(int(file.size()));
        // value(c) is empty past the end of a short line, so a line with four fields still fills
        // all six cells, the last two with empty text.
        for (int r = 0; r < int(file.size()); ++r)
            for (int c = 0; c < kOColumns; ++c)
                SetCell(TableP, r, c, file[r].value(c));
        // Starts at 1 to skip the heading. Code and attribute must both match exactly. The break
        // ends only the inner loop: one file row names the first matching grid row, and if file
        // rows 2 and 5 have the same pair, the name of row 5 replaces that of row 2.
        for (int p = 1; p < TableP->rowCount(); ++p)
            for (int r = 0; r < TableO->rowCount(); ++r)
                if (Cell(TableO, r, kOCode) == Cell(TableP, p, kOCode)
                    && Cell(TableO, r, kOAttribute) == Cell(TableP, p, kOAttribute)) {
                    SetCell(TableO, r, kOName, Cell(TableP, p, kOName), true);
                    break;
                }
    }
    ShowCodeBalloons(TableO, kOCode, Reader.ObjectNames);
    Filling = false;
}

void TFWKT::CopyNames()
{
    // Pairs the two lists by index, which holds because LoadNameTable made the grid from Rows. The
    // double bound covers lists of different length. With CkNom unticked the rows keep the names
    // they have; in both cases the class grid is shown again and its tab brought to the front.
    if (CkNom->isChecked())
        for (int r = 0; r < TableO->rowCount() && r < int(Rows.size()); ++r)
            Rows[size_t(r)].Custom = Cell(TableO, r, kOName);
    ShowClassRows();
    pc1->setCurrentIndex(0);
}

// ---- Parameters

stSqlParameters TFWKT::Parameters() const
{
    stSqlParameters p;
    // An index into the list for the current system, -1 when nothing is chosen; it means little
    // for data in another system.
    p.Format = CbFormat->currentIndex();
    p.NameTable = CkNom->isChecked();
    p.TableFile = OpenTbl->text();
    p.SubFolder = ckRep->isChecked();
    p.MissingValue = ckNonSign->isChecked();
    p.MissingText = aeNonRens->text();
    p.PostGis = ckPostGis->isChecked();
    p.PerClass = ckAttribut->isChecked();
    p.OneFilePerCode = ckFichier->isChecked();
    p.Replaced = aeSupprime->text();
    p.Replacements = aeRemplace->text();
    return p;
}

void TFWKT::SetParameters(const stSqlParameters& p)
{
    // An index outside the list, -1 included, leaves the entry LoadFormats selected.
    // RefreshForData counts on this to drop a format.
    if (p.Format >= 0 && p.Format < CbFormat->count())
        CbFormat->setCurrentIndex(p.Format);
    // When this changes the box, CkNomClick runs before the next line, with the name grid as it
    // stands.
    CkNom->setChecked(p.NameTable);
    // Set before ckAttribut, whose slot reads the name table from this path.
    OpenTbl->setText(p.TableFile);
    ckRep->setChecked(p.SubFolder);
    ckNonSign->setChecked(p.MissingValue);
    aeNonRens->setText(p.MissingText);
    ckPostGis->setChecked(p.PostGis);
    ckAttribut->setChecked(p.PerClass);
    ckFichier->setChecked(p.OneFilePerCode);
    // The characters are taken only when none are set yet.
    if (aeSupprime->text().isEmpty()) {
        // The two fields go together: the second is replaced only along with the first, even if it
        // is empty.
        aeSupprime->setText(p.Replaced);
        aeRemplace->setText(p.Replacements);
    }
}

void TFWKT::Button1Click()
{
    const QString path = SettingsFolder + u'/' + QString::fromLatin1(kSqlDefaultParamFile);
    if (!WriteSqlDefaults(path, Parameters()))
        ShowError(QStringLiteral("Impossible d'écrire le fichier ") + path);
}

void TFWKT::Button3Click()
{
    // SetParameters takes the default characters only when this field is empty, so without the
    // clearing the user's characters would survive a return to the defaults.
    aeSupprime->clear();
    FormShow();
}

void TFWKT::Button7Click()
{
    const QString chosen = platform::AskSaveFile(QString(), SettingsFolder, QString(), kWkiFilter, QStringLiteral("WKI"));
    // An empty path means the dialog was cancelled, and nothing is written.
    if (chosen.isEmpty())
        return;
    const QString path = WithExtension(chosen, QStringLiteral(".WKI"));
    if (!WriteSqlNamed(path, Parameters())) {
        ShowError(QStringLiteral("Impossible d'écrire le fichier ") + path);
        return;
    }
    ShowInfo(QStringLiteral("Fichier ") + QFileInfo(path).fileName() + QStringLiteral(" sauvegardé"));
}

void TFWKT::bChargeClick()
{
    const QString path = AskParameterFile(QStringLiteral("Charge paramètres GIS-SQL"), kWkiFilter, QStringLiteral(".WKI"));
    if (path.isEmpty())
        return;
    SetParameters(ReadSqlNamed(path, Parameters()));
}

// ---- Ticks

void TFWKT::ReadTicks()
{
    // Brings the ticks of the grid into Rows, which is what the run, the saved model and the
    // inversion work from. A row without a tick item counts as unticked.
    for (int r = 0; r < Table->rowCount() && r < int(Rows.size()); ++r) {
        const QTableWidgetItem* item = Table->item(r, 0);
        Rows[size_t(r)].Ticked = item && item->checkState() == Qt::Checked;
    }
}

void TFWKT::TableCheckBoxClick(int row, bool checked)
{
    // Rows without a definition have no class to show or hide, so their tick is not taken here.
    if (row < 0 || row >= int(Rows.size()) || !Rows[size_t(row)].Definition)
        return;
    Rows[size_t(row)].Ticked = checked;
    const cDefinition* chosen = Rows[size_t(row)].Definition;
    // One tick can change several classes. If two definitions have the same LAB, ticking the row
    // of either makes both visible, while only the clicked row's own Ticked changes.
    for (cDefinition* d : Reader.Classes.InKeyOrder()) {
        // The classes of the same entry: split classes, and the texts.
        if (d != chosen && d->LAB != chosen->LAB)
            continue;
        d->VIS = checked ? 1 : 0;
        // A class may have no layer yet; it then gets only its VIS value.
        if (d->Layer)
            cLayer(d->Layer).SetVisible(checked);
    }
    // V can be null, when there is no view to redraw.
    if (V)
        V->Redraw();
    ShowAllNoneOfRows(CheckBox1, Rows);
}

void TFWKT::CheckBox1Click()
{
    // isChecked() is also true for the partly ticked state, so without this test a mixed selection
    // shown in the box would tick every row.
    if (Filling || CheckBox1->checkState() == Qt::PartiallyChecked)
        return;
    const bool on = CheckBox1->isChecked();
    ShowEveryClass(Reader, on);
    for (stSqlRow& row : Rows)
        row.Ticked = on;
    ShowClassRows();
}

void TFWKT::Inverserlaslection1Click()
{
    // Takes in the boxes as they stand now, so that the inversion starts from what the user sees.
    ReadTicks();
    for (stSqlRow& row : Rows)
        row.Ticked = !row.Ticked;
    // The rows shown, and "Tous/Aucun" with their common state.
    ShowClassRows();
    if (V)
        V->Redraw();
}

// ---- Options

void TFWKT::CkNomClick()
{
    // The rebuilding drops the custom names when the box has just been unticked; CopyNames then
    // puts them on when it is ticked. The name grid is not read again, so names typed but not yet
    // saved are used.
    FillClassTable();
    CopyNames();
}

void TFWKT::ckAttributClick()
{
    // A different split changes the number of rows, so the name grid has to be rebuilt before
    // CopyNames pairs the two by index.
    FillClassTable();
    LoadNameTable();
    CopyNames();
}

void TFWKT::ckNonSignClick()
{
    aeNonRens->setEnabled(ckNonSign->isChecked());
}

void TFWKT::aeDirDialogClose()
{
    const QString folder = platform::AskFolder(QStringLiteral("Sélection du répertoire"), aeDir->text());
    // A cancelled dialog keeps the folder already chosen.
    if (folder.isEmpty())
        return;
    // Kept without a trailing separator because "/WKT" and file names are appended to it with
    // their own.
    OutputFolder = WithoutTrailingSeparator(folder);
    aeDir->setText(OutputFolder);
}

void TFWKT::OpenTblChange()
{
    LoadNameTable();
}

// ---- The name grid

void TFWKT::TableOCellChanging(int row, int column)
{
    if (column != kOName)
        return;
    QString value = Cell(TableO, row, column).trimmed();
    // An empty name is allowed on any number of rows, so it skips the duplicate checks.
    if (value.isEmpty())
        return;
    // With the box ticked, " MUR MITOYEN " is first trimmed and then becomes "MUR_MITOYEN"; the
    // checks below compare this final form.
    if (ckUnderline->isChecked())
        value.replace(u' ', u'_');
    if (!TableOCellValidate(row, column, value))
        return;
    // Writing the value back emits cellChanged again; the flag keeps this method from being
    // entered a second time.
    Filling = true;
    SetCell(TableO, row, column, value, true);
    Filling = false;
    // Names that differ only in case are accepted with a notice: "Route" beside "ROUTE" passes
    // TableOCellValidate, which compares exactly, and is reported here.
    for (int r = 0; r < TableO->rowCount(); ++r)
        if (r != row && Cell(TableO, r, kOName).toUpper() == value.toUpper()) {
            ShowInfo(QStringLiteral("Ce libellé de fichier est déjà donné pour ") + Cell(TableO, r, kOCode));
            break;
        }
}

bool TFWKT::TableOCellValidate(int row, int column, const QString& value)
{
    // An exact duplicate is refused and the edited cell emptied, under Filling so that the
    // emptying is not taken for an edit. The other row keeps its name.
    for (int r = 0; r < TableO->rowCount(); ++r)
        if (r != row && Cell(TableO, r, column) == value) {
            ShowInfo(QStringLiteral("Libellé déja donné"));
            Filling = true;
            SetCell(TableO, row, column, QString(), true);
            Filling = false;
            return false;
        }
    return true;
}

QString TFWKT::TableOCellBalloon(int row, int column) const
{
    return column == kOCode ? CodeBalloon(Reader.ObjectNames, Cell(TableO, row, column)) : QString();
}

void TFWKT::ckNomAutoClick()
{
    if (!ckNomAuto->isChecked() || !ckUnderline->isChecked())
        return;
    Filling = true;
    for (int r = 0; r < TableO->rowCount(); ++r)
        if (Cell(TableO, r, kOAttribute).trimmed().isEmpty()) {
            QString name = Cell(TableO, r, kOLabel) + u' ' + Cell(TableO, r, kOAttribute);
            SetCell(TableO, r, kOName, name.replace(u' ', u'_'), true);
        }
    Filling = false;
}

void TFWKT::Button4Click()
{
    const QString path = NameTablePath();
    if (QFile::exists(path) && AskYesNo(QStringLiteral("On remplace la table existante ?")) != 1)
        return;
    // Rows of the file that match no row of the grid stay.
    for (int p = 1; p < TableP->rowCount(); ++p) {
        bool matched = false;
        for (int r = 0; r < TableO->rowCount() && !matched; ++r)
            matched = Cell(TableO, r, kOCode) == Cell(TableP, p, kOCode)
                      && Cell(TableO, r, kOAttribute) == Cell(TableP, p, kOAttribute);
        if (matched)
            continue;
        // The entry is added below the class rows with 0 as its class. The matching above also
        // sees rows added this way, so an unmatched code and attribute pair found twice in the
        // file is kept once, with the name of its first row.
        const int r = TableO->rowCount();
        Filling = true;
        TableO->setRowCount(r + 1);
        for (int c = 0; c < kOColumns; ++c)
            SetCell(TableO, r, c, c == kOClass ? QStringLiteral("0") : Cell(TableP, p, c), c == kOName);
        Filling = false;
    }
    // The heading has to be written, because LoadNameTable treats row 0 of the file as one and
    // starts at row 1.
    QList<QStringList> rows{{QString(), QStringLiteral("Code"), QStringLiteral("Libelle"), QStringLiteral("Attribut"),
                             QStringLiteral("Nom"), QString()}};
    for (int r = 0; r < TableO->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < kOColumns; ++c)
            row.append(Cell(TableO, r, c));
        rows.append(row);
    }
    if (!platform::CsvGridFile::Write(path, rows)) {
        ShowError(QStringLiteral("Impossible d'écrire le fichier ") + path);
        return;
    }
    // Reading the file back removes the added rows from the grid, which again has one row per
    // class row as CopyNames expects, and brings TableP up to date with what was saved.
    LoadNameTable();
    CopyNames();
}

// ---- Showing

void TFWKT::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance on restoring a minimized
    // window; the data has not changed then, and the grids are left alone.
    if (event->spontaneous() || IsReshowing(this))
        return;
    RefreshForData();
}

void TFWKT::RefreshForData()
{
    // The window comes back with the user's choices: the showing refreshes
    // the grids and the systems for the loaded data, then puts them back
    // ("Charge Défaut" is what reads the defaults again). A format chosen
    // for data of another system goes: kept, the script would declare a
    // system its coordinates are not in.
    const QString shownSystem = Edit1->text();
    // Taken before FormShow, which loads the defaults over the controls and puts the current
    // system's code in Edit1.
    stSqlParameters kept = Parameters();
    FormShow();
    if (Edit1->text() != shownSystem)
        kept.Format = -1;
    // With Format at -1 the selection LoadFormats made for the new system stays; the other choices
    // return as they were.
    SetParameters(kept);
}

void TFWKT::ForgetClassRows()
{
    // Rows are emptied before the grids are redrawn, so that no later click or run can follow a
    // Definition into a freed class.
    Rows.clear();
    ShowClassRows();
    TableO->setRowCount(0);
}

void TFWKT::closeEvent(QCloseEvent* event)
{
    FormCloseQuery();
    QDialog::closeEvent(event);
}

void TFWKT::FormShow()
{
    FormatLines.clear();
    // With this empty, TransWKTClick falls back on the folder shown in aeDir.
    OutputFolder.clear();
    ShowExtents();
    // Without exchange files the folder already shown stays.
    if (!Reader.ExchangePaths.isEmpty())
        aeDir->setText(WithoutTrailingSeparator(LastSelectionFolder));
    SingleScriptPath.clear();
    Srid = -1;
    LoadDefaults();
}

void TFWKT::FormCloseQuery()
{
    // A run writes or drops its scripts itself, and the window cannot be
    // closed while it goes: nothing is left open.
}

void TFWKT::ShowExtents()
{
    ShowViewExtents(lXMin, lYMin, lXMax, lYMax);
}

// ---- The run

void TFWKT::AskSqlFileName(const QString& folder)
{
    // Stays empty when the dialog is cancelled, which ConfirmFiles takes as a refusal. The name
    // proposed comes from the first exchange file, if there is one.
    SingleScriptPath.clear();
    QString proposed;
    if (!Reader.ExchangePaths.isEmpty())
        proposed = WithExtension(QFileInfo(Reader.ExchangePaths.front()).fileName(), QStringLiteral(".SQL"));
    SingleScriptPath = platform::AskSaveFile(QStringLiteral("Nom du fichier SQL à écrire"), folder,
                                             proposed.isEmpty() ? QString() : folder + u'/' + proposed,
                                             QStringLiteral("fichiers SQL (*.SQL)|*.SQL"), QStringLiteral("SQL"));
}

int TFWKT::ConfirmFiles()
{
    // The name is asked even when one file per code is chosen; only the question that follows
    // differs. OutputFolder is here the folder TransWKTClick put in for the dialogs, with /WKT if
    // that box is ticked.
    AskSqlFileName(OutputFolder);
    if (SingleScriptPath.isEmpty())
        return 0;
    if (ckFichier->isChecked())
        return AskYesNo(QStringLiteral("Les fichiers '.SQL' vont être crées dans \nle répertoire :") + OutputFolder
                        + QStringLiteral(" \n\nOn continue ?")) == 1 ? 1 : 0;
    return AskYesNo(QStringLiteral("Les fichiers suivants vont être créés dans le répertoire\n") + OutputFolder
                    + QStringLiteral("\n\n") + SingleScriptPath
                    + QStringLiteral("\n\nATTENTION les fichiers existants seront écrasés\nOn Continue ?")) == 1 ? 1 : 0;
}

void TFWKT::TransWKTClick()
{
    // The progress window processes events, so a click can arrive while a run is going; it must
    // not start a second one.
    if (cRunGuard::Running(this) || RefusedDuringRun())
        return;
    SingleScriptPath.clear();
    // The stops before the run leave the window visible, no longer on top.
    SetStaysOnTop(this, false);
    ReadTicks();
    // OutputFolder is empty until a folder has been picked in the dialog; the text of the field
    // then counts.
    QString folder = OutputFolder.isEmpty() ? aeDir->text() : OutputFolder;
    if (folder.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("Précisez le répertoire de sortie"));
        return;
    }
    folder = WithoutTrailingSeparator(folder);
    const QString writeFolder = ckRep->isChecked() ? folder + QStringLiteral("/WKT") : folder;
    // The ticked classes are made visible before the ValidateOnly exit, so that this mode passes
    // the selection on too. Classes of unticked rows keep their value.
    for (const stSqlRow& row : Rows)
        if (row.Ticked && row.Definition)
            row.Definition->VIS = 1;
    // No system chosen: 0, PostGIS's unknown system.
    Srid = CbFormat->currentIndex() >= 0 ? Srids.value(CbFormat->currentIndex()) : 0;
    // Declared before the feedback objects that refer to it, so it is destroyed after them and is
    // still there for ShowDetails.
    auto jauge = std::make_unique<TJauge>(this);
    // Nothing is exported in this mode: ticks, class visibility and Srid are already set by now,
    // and the window only hides.
    if (Reader.ValidateOnly) {
        ShowInfo(QStringLiteral("Paramètres de transfert mis à jour"));
        hide();
        SetStaysOnTop(this, true);
        return;
    }
    // A batch run goes on without exchange paths; an interactive one needs at least one.
    if (Reader.ExchangePaths.isEmpty() && !Reader.BatchRunning) {
        ShowInfo(QStringLiteral("Aucun Fichier à transférer"));
        return;
    }
    // No class to export: no script, no folder; the run says so.
    if (!AnyClassToExport(Rows)) {
        SayNoClassSelected(Reader);
        return;
    }
    // Made before ConfirmFiles, whose file dialog is to open in this folder. mkpath also makes
    // missing parent folders and accepts a folder that exists.
    QDir().mkpath(folder);
    if (ckRep->isChecked())
        QDir().mkpath(folder + QStringLiteral("/WKT"));
    Reader.SetMissingValueText(ckNonSign->isChecked() ? aeNonRens->text() : QStringLiteral(" "));
    // A script declares the system its coordinates are in.
    const int format = CbFormat->currentIndex();
    // With no format chosen the system passed is empty text, in line with the Srid of 0.
    const QString refusal = ForeignSystemRefusal(
        format >= 0 ? GetField(FormatLines.value(format), 1, QStringLiteral("|")) : QString(), Reader, V);
    if (!refusal.isEmpty()) {
        cJaugeExportFeedback refused(*jauge, Reader);
        refused.Report(refusal);
        refused.Error(refusal);
        return;
    }
    // ConfirmFiles reads OutputFolder, so the folder with /WKT is lent to it and the old value put
    // back before any return. If it stayed, "/out" would become "/out/WKT", and the next run with
    // the box ticked would aim at "/out/WKT/WKT".
    const QString saved = OutputFolder;
    OutputFolder = writeFolder;
    // A batch run asks nothing, so SingleScriptPath stays empty as cleared at the start.
    const bool confirmed = Reader.BatchRunning || ConfirmFiles() == 1;
    OutputFolder = saved;
    if (!confirmed)
        return;

    bool failed = false;
    cJaugeExportFeedback feedback(*jauge, Reader);
    {
        // Lives for the inner block only, so the guard has ended before the closing messages and
        // the hiding of the window.
        const exportwindow::cRunGuard guard(this, pc1, QStringLiteral("Transfert GIS-SQL"));
        // The run works on its own rows and export: nothing the window does
        // while the progress window processes events reaches them.
        std::vector<stSqlRow> rows = Rows;
        cSqlExport run(Reader, feedback);
        const stSqlParameters p = Parameters();
        run.Options.OneFilePerCode = p.OneFilePerCode;
        run.Options.SubFolder = p.SubFolder;
        run.Options.NameTable = p.NameTable;
        run.Options.PostGis = p.PostGis;
        run.Options.PerClass = p.PerClass;
        run.Options.Replaced = p.Replaced;
        run.Options.Replacements = p.Replacements;
        // The base folder, not the one with /WKT: the subfolder choice goes separately in
        // Options.SubFolder.
        run.OutputFolder = folder;
        run.SingleScript = SingleScriptPath;
        run.Srid = Srid;
        run.Degrees = ExportInDegrees(Reader, V);
        run.Run(rows);
        // The run's copy replaces Rows, so that ShowClassRows can show the Done figures it holds.
        Rows = std::move(rows);
        LastScripts = run.Scripts;
        LastCancelled = run.Cancelled;
        failed = !run.FailedScript.isEmpty();
    }
    ShowClassRows();
    // A cancelled run is reported as such even if a script also failed; a failed one gets no
    // completion message here.
    if (LastCancelled)
        ShowInfo(QStringLiteral("Arret du Transfert GIS-SQL"));
    else if (!failed)
        ShowInfo(QStringLiteral("Transfert WKT"));
    hide();
    // Puts back the flag dropped at the start; the early stops leave the window visible without
    // it.
    SetStaysOnTop(this, true);
    feedback.ShowDetails();
}

void TFWKT::bEnregistreClick()
{
    const QString path = exportwindow::AskModelFile(OutputFolder);
    if (path.isEmpty())
        return;
    // The model file is a list of key=value lines: the mode, one Lire line per exchange file, the
    // options, then four lines for each class row.
    QStringList lines{QStringLiteral("Mode=") + QString::number(Reader.GetMode())};
    for (const QString& exchange : Reader.ExchangePaths)
        lines.append(QStringLiteral("Lire=") + exchange);
    lines.append(QStringLiteral("Convert=") + QString::number(CkNom->isChecked() ? 1 : 0));
    lines.append(QStringLiteral("TableConvert=") + OpenTbl->text());
    lines.append(QStringLiteral("RepWKT=") + QString::number(ckRep->isChecked() ? 1 : 0));
    lines.append(QStringLiteral("Repertoire=") + OutputFolder);
    // The ticks are brought into Rows first, since the Ok lines are written from there.
    ReadTicks();
    // A row's four lines keep together and start with Code, the only thing that separates one row
    // from the next.
    for (const stSqlRow& row : Rows) {
        lines.append(QStringLiteral("Code=") + row.Code);
        lines.append(QStringLiteral("Ok=") + QString::number(row.Ticked ? 1 : 0));
        lines.append(QStringLiteral("Fichier=") + row.Name);
        lines.append(QStringLiteral("FicTexte=") + row.Custom);
    }
    QFile file(path);
    // Truncate drops the contents of an older model file; a failed opening and a failed write give
    // the same message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(SqlScriptBytes(lines)) < 0)
        ShowError(QStringLiteral("Impossible d'écrire le fichier ") + path);
}

// ---- Translation

void TFWKT::pc1Change(int index)
{
    // A refused translation tab ends the handling here, so the check of names is skipped.
    if (exportwindow::RefuseTranslationTab(pc1, index, *this, Reader.GetMode()))
        return;
    // One unnamed row is enough for the warning; the break keeps it from being repeated for the
    // others.
    if (index == pc1->indexOf(tOptions))
        for (int r = 0; r < TableO->rowCount(); ++r)
            if (Cell(TableO, r, kOName).isEmpty()) {
                ShowInfo(QStringLiteral("ATTENTION : Il existe des objets non renommés !"));
                break;
            }
}

void TFWKT::Button5Click()
{
    exportwindow::TranslationOk(*this, pc1);
}

void TFWKT::Button6Click()
{
    exportwindow::TranslationCancel(*this, pc1);
}
