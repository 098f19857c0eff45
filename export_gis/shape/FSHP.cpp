// FSHP.cpp: the shapefile export window: its controls, the class and name
// grids, the options and their parameter sets, the run's checks and the
// translation tab.
#include "export_gis/shape/FSHP.h"

#include "drawing/common/ProgressWindow.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/NothingExported.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "export_gis/ExportWindowTools.h"
#include "export_gis/JaugeExportFeedback.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/WindowPlace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using exportwindow::Named;
using exportwindow::NewBox;
using exportwindow::NewButton;
using exportwindow::WithExtension;
using exportwindow::WithoutTrailingSeparator;

// Lets the user pick object classes and output names in two grids, then writes the ticked classes
// as shapefiles. Rows and Names hold the data; the grids are redrawn from them in full, and edits
// go back into them through the cell handlers and ReadTicks. Rows must be filled before the name
// table is loaded, and output names are worked out after both. A run takes a copy of Rows and the
// options read from the controls, and hands back its rows, sets and outcome. RefillOnShow keeps a
// showing during a run from reloading the defaults.
TFSHP* BatchShapeInstance = nullptr;

namespace {

const QString kFinalCaption = QStringLiteral("EXPORT SHP");
// The one refill-on-show flag of every shapefile window: 0 while a run is
// under way.
int RefillOnShow = 1;

} // namespace

// ---- Construction

TFSHP::TFSHP(cEDIGEO& reader, QWidget* owner) : QDialog(owner), Reader(reader)
{
    setObjectName(QStringLiteral("FSHP"));
    setWindowTitle(QStringLiteral("Transfert SHAPE File"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    platform::KeepWindowPlace(*this);
    setProperty("HelpContext", 3000);
    auto* layout = new QVBoxLayout(this);
    pc1 = Named(new QTabWidget(this), "pc1");
    layout->addWidget(pc1);
    BuildExportTab();
    BuildOptionsTab();
    exportwindow::BuildTranslationTab(pc1, *this);
    // Connected last because the connections use the controls made by the three tab builders. It
    // also means that the ticks set while building, such as CkEnvoi's, do not call the handlers
    // connected here.
    ConnectHandlers();
    resize(760, 600);
    // A Reset frees the classes the rows point to, a reading adds to them.
    FollowReading(Reader.Notice, this, [this] { RefreshClassRows(); }, [this] { ForgetClassRows(); });
}

TFSHP::~TFSHP()
{
    // The main window's instance is of the same class, so the pointer is cleared only when the
    // window being destroyed is the one it names.
    if (BatchShapeInstance == this)
        BatchShapeInstance = nullptr;
}

void TFSHP::BuildExportTab()
{
    QBoxLayout* layout = exportwindow::AddTab(pc1, tSHP, "tSHP", QStringLiteral("Export SHAPE FILE"));

    lFormat = Named(new QLabel(QStringLiteral("Format"), tSHP), "lFormat");
    exportwindow::AddFormatRow(tSHP, layout, lFormat, false, *this);
    // No system list in this window.
    lFormat->setVisible(false);
    CbFormat->setVisible(false);
    // The list is hidden, so the user cannot change it: its first entry stays chosen unless code
    // changes it.
    CbFormat->setCurrentIndex(0);

    exportwindow::AddClassGrid(tSHP, layout, QStringLiteral("CREATE perso"), Table, &PopupMenu1, &Inverserlaslection1);
    // Column 4 of this grid stays editable.
    Table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    Table->setColumnWidth(0, 28);
    // Only the columns from 2 on may be resized.
    exportwindow::ResizableColumns(Table, 2, Table->columnCount() - 1);

    auto* boxes = new QGridLayout;
    CheckBox1 = exportwindow::NewAllNoneBox(tSHP);
    CkEnvoi = NewBox(tSHP, "CkEnvoi", QStringLiteral("Envoi des Textes"));
    CkEnvoi->setChecked(true);
    CkTextes = NewBox(tSHP, "CkTextes", QStringLiteral("Textes dans fichier graphique  séparé"));
    ckDonnees = NewBox(tSHP, "ckDonnees", QStringLiteral("Créer un table par attribut"));
    CkNom = NewBox(tSHP, "CkNom", QStringLiteral("Utilise une table de conversion des Noms de fichier"));
    ckRep = NewBox(tSHP, "ckRep", QStringLiteral("Envoi dans sous répertoire .\\SHP"));
    boxes->addWidget(CheckBox1, 0, 0);
    boxes->addWidget(CkEnvoi, 1, 0);
    boxes->addWidget(CkTextes, 2, 0);
    boxes->addWidget(ckDonnees, 3, 0);
    boxes->addWidget(CkNom, 0, 1);
    boxes->addWidget(ckRep, 1, 1);
    layout->addLayout(boxes);

    exportwindow::AddFolderAndButtons(tSHP, layout, *this, nullptr, TransSHP, "TransSHP");
}

void TFSHP::BuildOptionsTab()
{
    QBoxLayout* layout = exportwindow::AddOptionsTab(
        *this, QStringLiteral("Table de correspondance des noms de fichier en sortie"),
        QStringLiteral("Nom de la Table  "), QString::fromLatin1(kShpNameTableFile));
    ckUnderline->setChecked(true);

    TableO = Named(new QTableWidget(0, 6, tOptions), "TableO");
    TableO->setHorizontalHeaderLabels(cShpNameTable::Heading() << QString());
    TableO->setColumnWidth(0, 20);
    layout->addWidget(TableO, 1);
    TableP = Named(new QTableWidget(0, 5, tOptions), "TableP");
    TableP->setVisible(false);

    // Present but never shown: a search and the used-row navigation.
    edCherche = Named(new QLineEdit(tOptions), "edCherche");
    bSuivant = NewButton(tOptions, "bSuivant", QStringLiteral("&Suivant utilisé"));
    bPrecedent = NewButton(tOptions, "bPrecedent", QStringLiteral("&Précédent utilisé"));
    ckObjet = NewBox(tOptions, "ckObjet", QStringLiteral("Objets Utilisés /Tous les objets"));
    for (QWidget* hidden : std::initializer_list<QWidget*>{edCherche, bSuivant, bPrecedent, ckObjet})
        hidden->setVisible(false);

    exportwindow::AddTableButtons(tOptions, layout, QStringLiteral("OK"), Button4, Button2, BitBtn2);
}

void TFSHP::ConnectHandlers()
{
    exportwindow::ConnectParameterButtons(this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    connect(TransSHP, &QPushButton::clicked, this, [this] { TransSHPClick(TransSHP); });
    connect(aeDirButton, &QToolButton::clicked, this, [this] { aeDirClick(); });
    // A box the program sets reacts as when the user clicks it. Its state,
    // not its toggle: a click on the partly ticked box ticks it without
    // toggling.
    connect(CheckBox1, &QCheckBox::stateChanged, this, [this](int state) {
        // Qt reports a partly ticked box as checked. Without this test, showing a mixed selection
        // would run CheckBox1Click with isChecked() true and tick every row.
        if (state != Qt::PartiallyChecked)
            CheckBox1Click();
    });
    connect(CkEnvoi, &QCheckBox::toggled, this, [this] { CkEnvoiClick(); });
    connect(ckDonnees, &QCheckBox::toggled, this, [this] { ckDonneesClick(); });
    connect(CkNom, &QCheckBox::toggled, this, [this] { CkNomClick(); });
    exportwindow::ConnectClassGrid(this, Table, Filling, [this](int row, bool on) { TableCheckBoxClick(row, on); },
                                   PopupMenu1);
    connect(Inverserlaslection1, &QAction::triggered, this, [this] { Inverserlaslection1Click(); });
    connect(TableO, &QTableWidget::cellChanged, this, [this](int row, int column) {
        // ShowNameRows also raises cellChanged as it places its items. TableOCellChanging ends by
        // calling ShowNameRows, so without this flag a single edit would start the handler again
        // from within itself.
        if (!Filling)
            TableOCellChanging(row, column);
    });
    connect(ckNomAuto, &QCheckBox::toggled, this, [this] { ckNomAutoClick(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // Shares the handler of the CkNom box, which does not test the box: this button applies the
    // names to the class grid whether or not CkNom is ticked.
    connect(Button2, &QPushButton::clicked, this, [this] { CkNomClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(OpenTblButton, &QToolButton::clicked, this, [this] { OpenTblClick(); });
    exportwindow::CallOnClick(OpenTbl, [this] { OpenTblClick(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
}

// ---- Showing and closing

void TFSHP::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Refilling on those would replace the user's current options with the default set.
    if (!event->spontaneous())
        FormShow();
}

void TFSHP::closeEvent(QCloseEvent* event)
{
    FormCloseQuery();
    QDialog::closeEvent(event);
}

void TFSHP::FormShow()
{
    // TransSHPClick hides the window and may show it again before the run. With the flag at 0 that
    // showing leaves the ticks and options as the user set them.
    if (RefillOnShow == 0)
        return;
    // LoadDefaults comes first because it fills Rows, and LoadNameTable passes Rows to the loading
    // of the names.
    LoadDefaults();
    LoadNameTable();
    exportwindow::ShowViewExtents(lXMin, lYMin, lXMax, lYMax);
    if (!Reader.ExchangePaths.isEmpty())
        aeDir->setText(WithoutTrailingSeparator(LastSelectionFolder));
}

void TFSHP::FormCloseQuery()
{
    // A run completes its sets itself, and the window cannot be closed while
    // it goes: nothing is left open.
}

// ---- Options and parameter sets

stShpParameters TFSHP::Parameters() const
{
    stShpParameters p;
    exportwindow::TakeSharedChoices(*this, ckDonnees, p, p.ByAttribute);
    return p;
}

void TFSHP::SetParameters(const stShpParameters& p)
{
    // In the order of the keys; each box reacts as to a click.
    exportwindow::ShowSharedChoices(*this, ckDonnees, p, p.ByAttribute);
}

void TFSHP::LoadDefaults()
{
    // Fills the grid for the present state of ckDonnees. If the set read below changes that box,
    // its toggled signal runs ckDonneesClick, which rebuilds the rows for the other grouping.
    FillClassTable();
    stShpParameters p;
    ReadShpParameters(ShpDefaultParamPath(SettingsFolder), ShpDefaults::Window, p);
    SetParameters(p);
    // toggled is raised only when a box changes. If the set leaves CkEnvoi as it was, CkEnvoiClick
    // does not run, so the state of CkTextes is brought in line here.
    CkTextes->setEnabled(CkEnvoi->isChecked());
    // The same holds for CkNom: a box that was ticked and stays ticked raises no signal, yet the
    // rows have just been rebuilt and need their output names again.
    if (CkNom->isChecked()) {
        pc1->setCurrentIndex(0);
        RefreshOutputNames();
    }
}

void TFSHP::LoadParamFile(const QString& path)
{
    stShpParameters p;
    ReadShpParameters(path, ShpDefaults::Named, p);
    // Unlike LoadDefaults, this does not refill the class grid itself. The grid is rebuilt only if
    // the set changes ckDonnees, through that box's handler.
    SetParameters(p);
}

void TFSHP::Button1Click()
{
    const QString path = QDir(SettingsFolder).filePath(QString::fromLatin1(kShpDefaultParamFile));
    if (!WriteShpParameters(path, Parameters()))
        ShowError(QStringLiteral("Impossible d'écrire le fichier ") + path);
}

void TFSHP::Button3Click()
{
    // Goes through the same path as showing the window: the default set and the name table are
    // read again, and option changes not saved to the default set are dropped. During a run
    // RefillOnShow is 0 and nothing happens.
    FormShow();
}

void TFSHP::Button7Click()
{
    const QString chosen = platform::AskSaveFile(QStringLiteral("Sauve paramètres SHP"), SettingsFolder, QString(),
                                                 QStringLiteral("Paramètres SHP (*.SHI)|*.SHI"), QStringLiteral("SHI"));
    if (chosen.isEmpty())
        return;
    const QString path = WithExtension(chosen, QStringLiteral(".SHI"));
    if (!WriteShpParameters(path, Parameters()))
        ShowError(QStringLiteral("Impossible d'écrire le fichier ") + path);
}

void TFSHP::bChargeClick()
{
    const QString path = exportwindow::AskParameterFile(QStringLiteral("Charge Paramètres SHP"),
                                                        QStringLiteral("Paramètres SHP (*.SHI)|*.SHI"), QStringLiteral(".SHI"));
    if (path.isEmpty())
        return;
    LoadParamFile(path);
}

void TFSHP::CkEnvoiClick()
{
    // A separate text file has no sense when texts are not sent, so the choice is dropped before
    // the box is disabled. Ticking CkEnvoi again enables CkTextes but leaves it unticked.
    if (!CkEnvoi->isChecked())
        CkTextes->setChecked(false);
    CkTextes->setEnabled(CkEnvoi->isChecked());
}

void TFSHP::ckDonneesClick()
{
    // The order matters: the rows are rebuilt for the new grouping, the name table is loaded
    // against those rows, and the output names are then set from that table.
    FillClassTable();
    LoadNameTable();
    RefreshOutputNames();
}

void TFSHP::CkNomClick()
{
    pc1->setCurrentIndex(0);
    RefreshOutputNames();
}

// ---- The class grid

void TFSHP::FillClassTable()
{
    if (ckDonnees->isChecked()) {
        FillClassTableByAttribute();
        return;
    }
    Rows = ShpClassRows(Reader, false);
    ShowClassRows();
}

void TFSHP::RefreshClassRows()
{
    FillClassTable();
    LoadNameTable();
    if (CkNom->isChecked())
        RefreshOutputNames();
}

void TFSHP::ForgetClassRows()
{
    // Rows is emptied before the grid is redrawn, so nothing here reads a class that the reader is
    // freeing. Names and its grid are left as they are.
    Rows.clear();
    ShowClassRows();
}

void TFSHP::FillClassTableByAttribute()
{
    Rows = ShpClassRows(Reader, true);
    ShowClassRows();
}

void TFSHP::ShowClassRows()
{
    // Placing items raises the grid's change signals, and the flag marks these as the program's
    // own. The redraw takes the ticks from Rows, so a tick that exists only in a cell must first
    // be collected with ReadTicks or it is lost.
    Filling = true;
    // In drawing mode the rows count the entities of their layers.
    exportwindow::ShowCountHint(Table, 4, Reader.GetMode() == 1);
    Table->setRowCount(int(Rows.size()));
    for (int r = 0; r < int(Rows.size()); ++r) {
        const stShpRow& row = Rows[size_t(r)];
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        tick->setCheckState(row.Ticked ? Qt::Checked : Qt::Unchecked);
        Table->setItem(r, 0, tick);
        // The list starts at column 1, since column 0 holds the tick: column c shows cells[c - 1].
        // Column 3 thus shows Name (cells[2]), column 4 Count (cells[3]), column 5 is blank and
        // column 6 shows Done (cells[5]).
        const QStringList cells{row.Code, row.Label, row.Name, QString::number(row.Count), QString(),
                                QString::number(row.Done)};
        for (int c = 1; c < 7; ++c) {
            auto* item = new QTableWidgetItem(cells[c - 1]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (TableCanEditCell(r, c))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            item->setBackground(TableGetCellColor(r, c));
            Table->setItem(r, c, item);
        }
    }
    Filling = false;
    ShowAllNoneState();
}

void TFSHP::ShowAllNoneState()
{
    exportwindow::ShowAllNoneOfRows(CheckBox1, Rows);
}

bool TFSHP::TableCanEditCell(int /*row*/, int column) const
{
    return column == 0 || column == 4;
}

QBrush TFSHP::TableGetCellColor(int /*row*/, int column) const
{
    // Column 3, the output name, gets the tooltip colour to set it apart from the other cells.
    return palette().brush(column == 3 ? QPalette::ToolTipBase : QPalette::Base);
}

void TFSHP::ReadTicks()
{
    // Both bounds are tested, so a grid and a Rows of different lengths do no harm. A row whose
    // tick item does not exist keeps its present Ticked value.
    for (int r = 0; r < int(Rows.size()) && r < Table->rowCount(); ++r)
        if (QTableWidgetItem* item = Table->item(r, 0))
            Rows[size_t(r)].Ticked = item->checkState() == Qt::Checked;
}

void TFSHP::TableCheckBoxClick(int row, bool checked)
{
    if (row < 0 || row >= int(Rows.size()))
        return;
    stShpRow& chosen = Rows[size_t(row)];
    chosen.Ticked = checked;
    // The row's classes are exported or not, and drawn or not, as it says.
    for (cDefinition* definition : ShpRowClasses(chosen, Reader, Parameters().ByAttribute)) {
        definition->VIS = checked ? 1 : 0;
        // A class may have no layer, in which case only its VIS flag changes.
        if (definition->Layer)
            cLayer(definition->Layer).SetVisible(checked);
    }
    if (V)
        V->Redraw();
    ShowAllNoneState();
}

void TFSHP::CheckBox1Click()
{
    // While the box is tristate, a user's click can also step to the partly ticked state. Turning
    // this off makes the clicks go between on and off until a mixed selection is shown again.
    CheckBox1->setTristate(false);
    const bool on = CheckBox1->isChecked();
    exportwindow::ShowEveryClass(Reader, on);
    for (stShpRow& row : Rows)
        row.Ticked = on;
    ShowClassRows();
}

void TFSHP::Inverserlaslection1Click()
{
    // The ticks only: the classes' flags and layers stay as they are.
    ReadTicks();
    for (stShpRow& row : Rows)
        row.Ticked = !row.Ticked;
    ShowClassRows();
}

// ---- The name grid

QString TFSHP::NameTablePath() const
{
    // An empty field gives an empty path. "A.TBL" becomes that file in SettingsFolder, while
    // "/data/A.TBL" holds a slash and is returned unchanged.
    const QString text = OpenTbl->text().trimmed();
    if (text.isEmpty())
        return QString();
    // A bare name lies in the settings folder, where the table dialogs start.
    if (!text.contains(QLatin1Char('/')))
        return QDir(SettingsFolder).filePath(text);
    return text;
}

void TFSHP::LoadNameTable()
{
    Names.Load(NameTablePath(), Rows);
    ShowNameRows();
    ShowClassRows();
}

void TFSHP::RefreshOutputNames()
{
    // Column 3 of the class grid is drawn from Rows, so the redraw has to follow this call. CkNom
    // is not tested here; callers that depend on it test it themselves.
    Names.RefreshOutputNames(Rows);
    ShowClassRows();
    pc1->setCurrentIndex(0);
}

void TFSHP::ShowNameRows()
{
    Filling = true;
    TableO->setRowCount(int(Names.Rows.size()));
    const QBrush tip = palette().brush(QPalette::ToolTipBase);
    for (int r = 0; r < int(Names.Rows.size()); ++r) {
        const QStringList& row = Names.Rows[r];
        // The whole row is drawn in red when its attribute text or its name
        // is another row's too.
        bool repeated = false;
        // Empty cells never count as repeated, so rows not yet named stay in the normal colour.
        // value() also gives an empty string when a row has fewer cells than the grid.
        for (int c : {int(cShpNameTable::kAttribute), int(cShpNameTable::kName)})
            repeated = repeated || (!row.value(c).isEmpty() && !Names.DuplicateOf(r, row.value(c)).isEmpty());
        for (int c = 0; c < cShpNameTable::kColumns; ++c) {
            auto* item = new QTableWidgetItem(row.value(c));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (c >= cShpNameTable::kAttribute)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (c >= 1 && row.value(0) != QLatin1String("X"))
                item->setBackground(tip);
            if (repeated)
                item->setForeground(Qt::red);
            TableO->setItem(r, c, item);
        }
    }
    exportwindow::ShowCodeBalloons(TableO, cShpNameTable::kCode, Reader.ObjectNames);
    Filling = false;
}

void TFSHP::TableOCellChanging(int row, int column)
{
    if (row < 0 || row >= Names.Rows.size() || column < cShpNameTable::kAttribute || column > cShpNameTable::kName)
        return;
    QString value = TableO->item(row, column) ? TableO->item(row, column)->text() : QString();
    // Done before the two comparisons below, so that they see the text as it will be stored: with
    // ckUnderline ticked, "Ligne BT" is compared and kept as "Ligne_BT".
    if (!value.isEmpty() && ckUnderline->isChecked())
        value.replace(u' ', u'_');
    // Two levels of check: a value that SameValueElsewhere finds is refused and the cell emptied,
    // while one found only by DuplicateOf is kept after a message naming the other row's code. An
    // empty value raises no duplicate message.
    if (Names.SameValueElsewhere(row, column, value)) {
        ShowInfo(QStringLiteral("Libellé déja donné"));
        value.clear();
    } else if (!value.isEmpty()) {
        const QString code = Names.DuplicateOf(row, value);
        if (!code.isEmpty())
            platform::ShowInfo(QStringLiteral("Ce libellé de fichier est déjà donné pour ") + code,
                               QStringLiteral("Table SHAPE"));
    }
    Names.Rows[row][column] = value;
    // The redraw puts the stored value back in the cell, which may differ from what was typed
    // (underscores, or emptied), and recomputes the red marking of the other rows.
    ShowNameRows();
}

void TFSHP::ckNomAutoClick()
{
    // Names are generated on ticking only; unticking leaves them as they are. The class grid keeps
    // its own names until RefreshOutputNames runs, for instance through Button2.
    if (!ckNomAuto->isChecked())
        return;
    Names.AutoNames(ckUnderline->isChecked());
    ShowNameRows();
}

void TFSHP::Button4Click()
{
    const QString chosen = platform::AskSaveFile(QString(), SettingsFolder, OpenTbl->text(),
                                                 QStringLiteral("Table de parametres *.TBL|*.TBL"), QStringLiteral(".TBL"));
    if (chosen.isEmpty())
        return;
    OpenTbl->setText(chosen);
    Names.Save(chosen); // a failed save is silent
}

void TFSHP::BitBtn2Click()
{
    pc1->setCurrentIndex(0);
}

void TFSHP::OpenTblClick()
{
    const QString before = OpenTbl->text();
    // The field shows the dialog's pattern while the dialog is open.
    OpenTbl->setText(QStringLiteral("*.TBL"));
    const QString chosen = platform::AskOpenFile(QStringLiteral("Table de conversion MIF MID"), SettingsFolder,
                                                 QStringLiteral("*.TBL|*.TBL"));
    // After a cancelled dialog, or a choice that is not an existing file, the earlier text is put
    // back. Otherwise the pattern would stay in the field and NameTablePath would take it for a
    // file name.
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile()) {
        OpenTbl->setText(chosen);
        LoadNameTable();
    } else {
        OpenTbl->setText(before);
    }
}

// ---- The run

int TFSHP::ConfirmFiles()
{
    // The text is built from OutputFolder and the ticks in Rows, so TransSHPClick calls this after
    // it has settled the folder and read the ticks.
    return AskYesNo(ShpConfirmationText(Rows, OutputFolder, CkNom->isChecked(), ckRep->isChecked()));
}

void TFSHP::TransSHPClick(QObject* sender)
{
    // The progress window processes events during a run, so a second call can arrive before the
    // first has ended; it is dropped here.
    if (exportwindow::cRunGuard::Running(this))
        return;
    // The batch run calls it with no sender, inside its own run.
    if (sender && RefusedDuringRun())
        return;
    // Stays false on each early exit below, which lets a caller tell a run that was refused from
    // one that took place.
    LastRunStarted = false;
    RefillOnShow = 0;
    const bool shown = isVisible();
    std::unique_ptr<TJauge> jauge;
    // Every way out: the flag back to 1, the progress window freed.
    const auto finish = [&] {
        RefillOnShow = 1;
        jauge.reset();
    };
    ReadTicks();
    // The folder is sought in this order: one already set by aeDirClick or the batch run, then the
    // text of aeDir, then the folder of the first exchange file, taken from field 1 of its
    // "|"-separated entry. If all three are empty the run stops with a message.
    if (OutputFolder.isEmpty())
        OutputFolder = aeDir->text().trimmed();
    if (OutputFolder.isEmpty() && !Reader.ExchangePaths.isEmpty())
        OutputFolder = QFileInfo(GetField(Reader.ExchangePaths.front(), 1, QStringLiteral("|"))).path();
    if (OutputFolder.isEmpty()) {
        ShowInfo(QStringLiteral("Indiquez le répertoire de sortie"));
        finish();
        return;
    }
    OutputFolder = WithoutTrailingSeparator(OutputFolder);
    jauge = std::make_unique<TJauge>(this);
    // Inverserlaslection1Click changes ticks without touching the classes, so the ticks are
    // applied to the reader here before the export uses it.
    ApplyShpTicks(Rows, Reader, Parameters().ByAttribute);
    // No class row, or none ticked: nothing is written, not even the texts'
    // set, and the run says so.
    if (!exportwindow::AnyClassToExport(Rows)) {
        OutputFolder.clear();
        SayNoClassSelected(Reader);
        finish();
        return;
    }
    hide();
    if (!Reader.BatchRunning && ConfirmFiles() != 1) {
        OutputFolder.clear();
        finish();
        return;
    }
    // Shown again only for a run started by a click in a window that was visible. RefillOnShow is
    // still 0, so FormShow returns at once and the choices just confirmed are kept.
    if (sender && shown)
        show();

    LastRunStarted = true;
    int failed = 0;
    cJaugeExportFeedback feedback(*jauge, Reader);
    {
        // The guard lives as long as this block, so the window counts as running until the results
        // have been copied out. The export object ends with the block too, which is why its sets,
        // cancel state and failure count are saved before the brace.
        const exportwindow::cRunGuard guard(this, pc1, QStringLiteral("Transfert SHP"));
        // The run works on its own rows and export: nothing the window does
        // while the progress window processes events reaches them.
        std::vector<stShpRow> rows = Rows;
        cShapeExport run(Reader, feedback);
        run.OutputFolder = OutputFolder;
        run.Options = Parameters();
        run.FindProjection(V);
        run.Run(rows);
        // Replaces the window's rows with the run's copy, so the redraw after the block shows what
        // the run left in them, including Done in column 6.
        Rows = std::move(rows);
        LastSets = run.Sets;
        LastCancelled = run.Cancelled;
        failed = run.FailedSets();
    }
    ShowClassRows();
    RefillOnShow = 1;
    if (sender) {
        QString text = LastCancelled ? QStringLiteral("Transfert interrompu") : QStringLiteral("Transfert SHP terminé");
        // The failure line is added to either outcome. With failed at 2 the box shows the closing
        // sentence, then a second line starting with "2 jeu(x) de fichiers".
        if (failed > 0)
            text += QStringLiteral("\n") + QString::number(failed)
                    + QStringLiteral(" jeu(x) de fichiers n'ont pas pu être créés (voir le détail)");
        platform::ShowInfo(text, kFinalCaption);
    }
    // A folder left here would win over the text of aeDir at the next run, so it is cleared and
    // sought afresh each time.
    OutputFolder.clear();
    hide();
    // Must come before finish(), which frees the progress window that feedback was built on.
    feedback.ShowDetails();
    finish();
}

// ---- Folder and translation

void TFSHP::aeDirClick()
{
    const QString folder = platform::AskFolder(QStringLiteral("Sélection du répertoire"), aeDir->text());
    if (!folder.isEmpty()) {
        aeDir->setText(folder);
        // Sets the run's folder directly as well as the field, because TransSHPClick looks at
        // OutputFolder before it reads aeDir. A cancelled dialog changes neither.
        OutputFolder = WithoutTrailingSeparator(folder);
    }
}

void TFSHP::pc1Change(int index)
{
    exportwindow::RefuseTranslationTab(pc1, index, *this, Reader.GetMode());
}

void TFSHP::Button5Click()
{
    exportwindow::TranslationOk(*this, pc1);
}

void TFSHP::Button6Click()
{
    exportwindow::TranslationCancel(*this, pc1);
}
