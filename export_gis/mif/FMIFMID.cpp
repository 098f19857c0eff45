// FMIFMID.cpp: the MIF/MID export window: its controls, the class grid, the
// options and their parameter files, the run's checks, the translation tab.
// The name grid's handlers are in FMIFMIDNames.cpp.
#include "export_gis/mif/FMIFMID.h"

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
#include "export_gis/ExportSystem.h"
#include "export_gis/ExportWindowTools.h"
#include "export_gis/JaugeExportFeedback.h"
#include "export_gis/mif/MifFormats.h"
#include "platform/AllNoneBox.h"
#include "platform/DialogParent.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/TextCodec.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Runs the MIF/MID export window, from its modal showing to the written files. Each showing loads
// the coordinate system lines, then the default parameters, the class rows and the name table. The
// controls hold the options, which Parameters and SetParameters convert to and from
// stMifParameters, while Rows holds what the class grid displays. TransMIFMIDClick checks the
// choices, then runs a cMifExport on a copy of the rows and takes the results back. Rows point to
// class definitions owned by the reader, so they are rebuilt after a reading and dropped on a
// reset.
TFMIFMID* FMIFMID = nullptr;

// Answers the dialog's result: 1 after the transfer button, 2 after BitBtn1, and 0 at once without
// a reader. FMIFMID points to the window only while this call lasts, so code that uses it must
// expect null.
int ShowMifMidWindow(cEDIGEO* reader, QWidget* owner)
{
    if (!reader)
        return 0;
    auto window = std::make_unique<TFMIFMID>(*reader, owner);
    FMIFMID = window.get();
    const int result = platform::ExecModal(*window);
    window.reset();
    FMIFMID = nullptr;
    return result;
}

namespace {

const QString kFinalCaption = QStringLiteral("EXPORT MIF-MID");

} // namespace

using exportwindow::Named;
using exportwindow::NewBox;
using exportwindow::NewButton;
using exportwindow::WithExtension;
using exportwindow::WithoutTrailingSeparator;

// ---- Construction

TFMIFMID::TFMIFMID(cEDIGEO& reader, QWidget* owner) : QDialog(owner), Reader(reader)
{
    // The three tabs must exist before ConnectHandlers, which dereferences their controls. Values
    // set while building, such as the tick of CkEnvoi, therefore run no handler.
    setObjectName(QStringLiteral("FMIFMID"));
    setWindowTitle(QStringLiteral("Transfert MIF-MID"));
    auto* layout = new QVBoxLayout(this);
    pc1 = Named(new QTabWidget(this), "pc1");
    layout->addWidget(pc1);
    BuildExportTab();
    BuildOptionsTab();
    exportwindow::BuildTranslationTab(pc1, *this);
    ConnectHandlers();
    resize(760, 620);
    // A Reset frees the classes the rows point to, a reading adds to them.
    FollowReading(Reader.Notice, this, [this] { RefreshClassRows(); }, [this] { ForgetClassRows(); });
}

// Closes the files a single-row export may have left open. The global is cleared only if it still
// points to this window, so destroying one window can't blank the pointer to another.
TFMIFMID::~TFMIFMID()
{
    if (Export)
        Export->Writer.CloseFiles();
    if (FMIFMID == this)
        FMIFMID = nullptr;
}

void TFMIFMID::BuildExportTab()
{
    QBoxLayout* layout = exportwindow::AddTab(pc1, tMIFMID, "tMIFMID", QStringLiteral("Export MIF MID"));

    exportwindow::AddFormatRow(tMIFMID, layout, new QLabel(QStringLiteral("Format"), tMIFMID), false, *this);
    exportwindow::AddClassGrid(tMIFMID, layout, QStringLiteral("Fic Textes"), Table, &PopupMenu1, &Inverserlaslection1);
    TableColumnSize();
    // Column 4 is the one ShowClassRows fills with the object count of the class.
    exportwindow::ShowCountHint(Table, 4, false);
    Table->setColumnWidth(0, 28);

    auto* boxes = new QGridLayout;
    CheckBox1 = exportwindow::NewAllNoneBox(tMIFMID);
    CkEnvoi = NewBox(tMIFMID, "CkEnvoi", QStringLiteral("Envoi des Textes"));
    CkEnvoi->setChecked(true);
    CkTextes = NewBox(tMIFMID, "CkTextes", QStringLiteral("Textes dans fichier graphique  séparé"));
    CkDonnees = NewBox(tMIFMID, "CkDonnees", QStringLiteral("Textes en table de données"));
    CkNom = NewBox(tMIFMID, "CkNom", QStringLiteral("Utilise une table de conversion des Noms de fichier"));
    ckRep = NewBox(tMIFMID, "ckRep", QStringLiteral("Envoi dans sous répertoire .\\MIF-MID"));
    ckNom2 = NewBox(tMIFMID, "ckNom2", QStringLiteral("Utilise les Noms de la version 2"));
    ckNonSign = NewBox(tMIFMID, "ckNonSign", QStringLiteral("Valeur Non Renseigné  :"));
    // The single space is also the text a run uses for missing values when ckNonSign is not
    // ticked. The field stays disabled until that box is ticked.
    aeNonRens = Named(new QLineEdit(QStringLiteral(" "), tMIFMID), "aeNonRens");
    aeNonRens->setEnabled(false);
    ckPrecodee = NewBox(tMIFMID, "ckPrecodee", QStringLiteral("Ajoute l'index pour les valeur precodées"));
    ckContour = NewBox(tMIFMID, "ckContour", QStringLiteral("Ajoute (Ligne) (Surf) (Point).. au nom de fichier"));
    boxes->addWidget(CheckBox1, 0, 0);
    boxes->addWidget(CkEnvoi, 1, 0);
    boxes->addWidget(CkTextes, 2, 0);
    boxes->addWidget(CkDonnees, 3, 0);
    boxes->addWidget(CkNom, 0, 1, 1, 2);
    boxes->addWidget(ckRep, 1, 1, 1, 2);
    boxes->addWidget(ckNom2, 2, 1, 1, 2);
    boxes->addWidget(ckNonSign, 3, 1);
    boxes->addWidget(aeNonRens, 3, 2);
    boxes->addWidget(ckPrecodee, 4, 0);
    boxes->addWidget(ckContour, 4, 1, 1, 2);
    layout->addLayout(boxes);

    exportwindow::AddFolderAndButtons(tMIFMID, layout, *this, &bEnregistre, TransMIFMID, "TransMIFMID");
}

void TFMIFMID::BuildOptionsTab()
{
    QBoxLayout* layout = exportwindow::AddOptionsTab(
        *this, QStringLiteral("Table de correspondance des noms de fichier en sortie"),
        QStringLiteral("Nom de la Table "), QStringLiteral("*.TBL"));

    TableO = Named(new QTableWidget(0, cMifNameTable::kColumns, tOptions), "TableO");
    TableO->setHorizontalHeaderLabels(cMifNameTable::Heading());
    TableO->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableO->setSelectionMode(QAbstractItemView::SingleSelection);
    TableO->setToolTip(QStringLiteral("Nom de fichiers MIF-MID"));
    layout->addWidget(TableO, 1);

    auto* search = new QHBoxLayout;
    edCherche = Named(new QLineEdit(tOptions), "edCherche");
    ckObjet = NewBox(tOptions, "ckObjet", QStringLiteral("Objets Utilisés /Tous les objets"));
    bSuivant = NewButton(tOptions, "bSuivant", QStringLiteral("&Suivant utilisé"));
    bPrecedent = NewButton(tOptions, "bPrecedent", QStringLiteral("&Précédent utilisé"));
    search->addWidget(edCherche);
    search->addWidget(ckObjet);
    search->addWidget(bSuivant);
    search->addWidget(bPrecedent);
    layout->addLayout(search);

    exportwindow::AddTableButtons(tOptions, layout, QStringLiteral("&Appliquer"), Button4, Button2, BitBtn2);
}

// The boxes are connected through toggled or stateChanged, which Qt emits only when the state
// really changes. Setting a box to the state it already has runs no handler, so code that relies
// on a handler's effect must allow for that.
void TFMIFMID::ConnectHandlers()
{
    exportwindow::ConnectParameterButtons(this);
    // The user's choice only: the selection LoadFormats makes stays silent.
    connect(CbFormat, &QComboBox::activated, this, [this](int index) { CbFormatChange(index); });
    connect(bEnregistre, &QPushButton::clicked, this, [this] { bEnregistreClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(2); });
    // Passing the button as sender marks a user's click: the refusal during another run and the
    // final message box depend on it. The window then closes with 1, which ShowMifMidWindow
    // returns.
    connect(TransMIFMID, &QPushButton::clicked, this, [this] {
        TransMIFMIDClick(TransMIFMID);
        done(1);
    });
    connect(aeDirButton, &QToolButton::clicked, this, [this] { aeDirClick(); });
    // A box the program sets runs its handler as a click does.
    connect(CheckBox1, &QCheckBox::stateChanged, this, [this](int) { CheckBox1Click(); });
    connect(CkEnvoi, &QCheckBox::toggled, this, [this] { CkEnvoiClick(); });
    connect(CkTextes, &QCheckBox::toggled, this, [this] { CkTextesClick(); });
    connect(CkNom, &QCheckBox::toggled, this, [this] { CkNomClick(); });
    connect(ckNom2, &QCheckBox::toggled, this, [this] { ckNom2Click(); });
    connect(ckNonSign, &QCheckBox::toggled, this, [this] { ckNonSignClick(); });
    connect(ckContour, &QCheckBox::toggled, this, [this] { ckContourClick(); });
    exportwindow::ConnectClassGrid(this, Table, Filling, [this](int row, bool on) { TableCheckBoxClick(row, on); },
                                   PopupMenu1);
    connect(Inverserlaslection1, &QAction::triggered, this, [this] { Inverserlaslection1Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });

    // cellChanged also fires when the program fills the table; Filling keeps those changes from
    // being handled as the user's typing.
    connect(TableO, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (!Filling)
            TableOCellChanging(row, column);
    });
    connect(bSuivant, &QPushButton::clicked, this, [this] { bSuivantClick(); });
    connect(bPrecedent, &QPushButton::clicked, this, [this] { bPrecedentClick(); });
    connect(edCherche, &QLineEdit::textChanged, this, [this](const QString& text) { edChercheChange(text); });
    connect(ckNomAuto, &QCheckBox::toggled, this, [this] { ckNomAutoClick(); });
    connect(ckObjet, &QCheckBox::toggled, this, [this] { ckObjetClick(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // Button2 applies the name table again through the handler of CkNom, so it has no effect while
    // that box is not ticked.
    connect(Button2, &QPushButton::clicked, this, [this] { CkNomClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    // Only the file name is kept, without its folder: choosing "D:/Tables/NOMS.TBL" puts
    // "NOMS.TBL" in the field. A cancelled dialog gives an empty path and leaves the field as it
    // was.
    connect(OpenTblButton, &QToolButton::clicked, this, [this] {
        const QString path = platform::AskOpenFile(QStringLiteral("Table de conversion MIF MID"), SettingsFolder,
                                                   QStringLiteral("Tbale de corespondance (*.TBL)|*.TBL"));
        if (!path.isEmpty())
            OpenTbl->setText(QFileInfo(path).fileName());
    });
}

// ---- Showing and closing

void TFMIFMID::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Loading the form again on them would replace the user's choices with the defaults.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFMIFMID::closeEvent(QCloseEvent* event)
{
    FormCloseQuery();
    QDialog::closeEvent(event);
    FormClose();
}

void TFMIFMID::FormShow()
{
    aeDir->setText(WithoutTrailingSeparator(LastSelectionFolder));
    InitForm();
}

void TFMIFMID::FormCloseQuery()
{
    if (Export)
        Export->Writer.CloseFiles();
}

// The format lines go once the window is closed. The combo box items hold indexes into them, so a
// clause can't be looked up again until LoadFormats has refilled both.
void TFMIFMID::FormClose()
{
    FormatLines.clear();
}

// Stops when the format file can't be read: the defaults, the class rows and the extents are then
// not loaded. The formats come first because the parameters set afterwards include a position in
// that combo box.
void TFMIFMID::InitForm()
{
    if (!LoadFormats())
        return;
    LoadDefaults();
    ShowExtents();
    if (!Reader.ExchangePaths.isEmpty())
        aeDir->setText(LastSelectionFolder);
}

void TFMIFMID::ShowExtents()
{
    exportwindow::ShowViewExtents(lXMin, lYMin, lXMax, lYMax);
}

// ---- Coordinate systems

bool TFMIFMID::LoadFormats()
{
    CbFormat->clear();
    const QString path = SettingsFolder + QLatin1Char('/') + QString::fromLatin1(kMifFormatFile);
    if (!LoadMifFormatLines(path, FormatLines)) {
        ShowError(QStringLiteral("Impossible de lire le fichier ") + path);
        return false;
    }
    // The system code shown in Edit1 also decides which entries are offered and which one is
    // selected. Without entries the index is -1, and SelectedClause then answers an empty text.
    const QString code = ExportSystemCode(Reader, V);
    Edit1->setText(code);
    const stMifFormatEntries entries = MifFormatEntries(FormatLines, code);
    for (qsizetype i = 0; i < entries.labels.size(); ++i)
        CbFormat->addItem(entries.labels[i], entries.lines[i]);
    CbFormat->setCurrentIndex(entries.labels.isEmpty() ? -1 : entries.selected);
    return true;
}

// An invalid QVariant means that no item is selected; the test keeps toInt from turning it into 0,
// which would pick the first line.
QString TFMIFMID::SelectedClause() const
{
    const QVariant line = CbFormat->currentData();
    return line.isValid() ? MifCoordSysClause(FormatLines, line.toInt()) : QString();
}

// Warns when the user leaves the first entry while a system code is known. Going back to entry 0,
// or choosing without a code, stays silent.
void TFMIFMID::CbFormatChange(int index)
{
    if (!Edit1->text().isEmpty() && index != 0)
        ShowInfo(QStringLiteral("Attention vous modifiez les paramètres de système de coordonnées"));
}

// ---- Parameters

stMifParameters TFMIFMID::Parameters() const
{
    stMifParameters p;
    p.Format = CbFormat->currentIndex();
    exportwindow::TakeSharedChoices(*this, CkDonnees, p, p.TextData);
    p.Names2 = ckNom2->isChecked();
    p.MissingValue = ckNonSign->isChecked();
    p.Precoded = ckPrecodee->isChecked();
    p.KindSuffix = ckContour->isChecked();
    p.MissingText = aeNonRens->text();
    return p;
}

void TFMIFMID::SetParameters(const stMifParameters& p)
{
    // In the order of the file's keys; every box that changes runs its
    // handler, as when the user ticks it.
    exportwindow::ShowSharedChoices(*this, CkDonnees, p, p.TextData);
    ckNom2->setChecked(p.Names2);
    ckNonSign->setChecked(p.MissingValue);
    ckPrecodee->setChecked(p.Precoded);
    ckContour->setChecked(p.KindSuffix);
    aeNonRens->setText(p.MissingText);
}

// The current control values go into p before the file is read into it, and the result is shown
// through SetParameters. The rows are filled first because the handlers SetParameters sets off
// work on them.
void TFMIFMID::LoadDefaults()
{
    TransMIFMID->setText(Reader.ValidateOnly ? QStringLiteral("Valider") : QStringLiteral("Transfert"));
    FillClassTable();
    stMifParameters p = Parameters();
    ReadMifParameters(SettingsFolder + QLatin1Char('/') + QString::fromLatin1(kMifDefaultParamFile),
                      MifDefaults::Window, p);
    SetParameters(p);
    // Sets the enabled states directly, because a box already in the state read from the file
    // emits no signal and its handler doesn't run.
    if (CkEnvoi->isChecked()) {
        CkTextes->setEnabled(true);
    } else {
        CkTextes->setEnabled(false);
        CkDonnees->setEnabled(false);
    }
    if (!CkTextes->isChecked()) {
        CkDonnees->setEnabled(false);
        CkDonnees->setChecked(false);
    }
    // The name table is loaded after the parameters, which say which table file to use, and before
    // the output names that are taken from it.
    LoadNameTable();
    if (CkNom->isChecked())
        RefreshOutputNames();
}

// Reads a parameter file chosen by the user, with the Named defaults instead of the Window ones
// LoadDefaults uses.
void TFMIFMID::LoadParamFile(const QString& path)
{
    stMifParameters p = Parameters();
    ReadMifParameters(path, MifDefaults::Named, p);
    SetParameters(p);
    update();
}

// Saves the current choices in the file LoadDefaults reads, so they become the starting values of
// the next showing.
void TFMIFMID::Button1Click()
{
    const QString path = SettingsFolder + QLatin1Char('/') + QString::fromLatin1(kMifDefaultParamFile);
    if (!WriteMifParameters(path, Parameters()))
        ShowError(QStringLiteral("Impossible d'écrire le fichier ") + path);
}

// Repeats the loading done when the window is shown: choices not saved to the default file are
// replaced by those it holds.
void TFMIFMID::Button3Click()
{
    FormShow();
}

// The dialog asks for a batch model, but the parameters go beside it under the same base name:
// "LOT.MDL" gives "LOT.MFI".
void TFMIFMID::Button7Click()
{
    const QString chosen = platform::AskSaveFile(QString(), SettingsFolder, QString(),
                                                 QStringLiteral("Traitement batch Modele|*.MDL"), QStringLiteral("MDL"));
    if (chosen.isEmpty())
        return;
    const QString path = WithExtension(chosen, QStringLiteral(".MFI"));
    if (WriteMifParameters(path, Parameters()))
        ShowInfo(QStringLiteral("Fichier ") + path + QStringLiteral(" sauvegardé"));
    else
        ShowError(QStringLiteral("Impossible d'écrire le fichier ") + path);
}

void TFMIFMID::bChargeClick()
{
    const QString path = exportwindow::AskParameterFile(QStringLiteral("Charge paramètres MIF-MID"),
                                                        QStringLiteral("Paramètres MIF-MID (*.MFI)|*.MFI"), QStringLiteral(".MFI"));
    if (path.isEmpty())
        return;
    LoadParamFile(path);
    update();
}

// Writes a batch model as "key=value" lines: the mode, the files to read, the options, then four
// lines for each class row, in the order of the grid.
void TFMIFMID::bEnregistreClick()
{
    const QString path = exportwindow::AskModelFile(OutputFolder);
    if (path.isEmpty())
        return;
    const stMifParameters p = Parameters();
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    QStringList lines;
    lines.append(QStringLiteral("Mode=") + QString::number(Reader.GetMode()));
    for (qsizetype i = 0; i < Reader.ExchangePaths.size(); ++i) {
        // value answers an empty text past the end of the list, so a path without an archive is
        // written alone. With an archive "A.zip" and a path "B.THF", the line is
        // "Lire=A.zip|-->B.THF".
        const QString archive = Reader.ExchangeArchives.value(i);
        lines.append(QStringLiteral("Lire=")
                     + (archive.isEmpty() ? Reader.ExchangePaths[i] : archive + QStringLiteral("|-->") + Reader.ExchangePaths[i]));
    }
    // This is the item's stored line index in FormatLines, not its position in the combo box.
    lines.append(QStringLiteral("Format=") + CbFormat->currentData().toString());
    lines.append(QStringLiteral("Texte=") + flag(p.SendTexts));
    lines.append(QStringLiteral("Separe=") + flag(p.TextsApart));
    lines.append(QStringLiteral("TableTexte=") + flag(p.TextData));
    lines.append(QStringLiteral("Convert=") + flag(p.NameTable));
    lines.append(QStringLiteral("TableConvert=") + p.TableFile);
    lines.append(QStringLiteral("RepMifMid=") + flag(p.SubFolder));
    lines.append(QStringLiteral("Repertoire=") + OutputFolder);
    for (const stMifRow& row : Rows) {
        lines.append(QStringLiteral("Code=") + row.Code);
        lines.append(QStringLiteral("Ok=") + flag(row.Ticked));
        lines.append(QStringLiteral("Fichier=") + row.Name);
        lines.append(QStringLiteral("FicTexte=") + row.TextName);
    }
    // QSaveFile replaces the target only on commit, so a failed open or a short write leaves an
    // earlier model of that name untouched.
    QSaveFile file(path);
    const QByteArray bytes = platform::ToAnsi(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        ShowError(QStringLiteral("Impossible d'écrire le fichier ") + path);
}

// ---- Options

void TFMIFMID::CkTextesClick()
{
    if (CkTextes->isChecked()) {
        CkDonnees->setEnabled(true);
    } else {
        CkDonnees->setEnabled(false);
        CkDonnees->setChecked(false);
    }
}

// Without texts both dependent boxes are cleared and disabled. When texts are sent again only
// CkTextes opens: CkDonnees waits for CkTextes to be ticked, which its own handler deals with.
void TFMIFMID::CkEnvoiClick()
{
    if (CkEnvoi->isChecked()) {
        CkTextes->setEnabled(true);
        CkDonnees->setEnabled(false);
    } else {
        CkTextes->setChecked(false);
        CkTextes->setEnabled(false);
        CkDonnees->setChecked(false);
        CkDonnees->setEnabled(false);
    }
}

void TFMIFMID::ckNonSignClick()
{
    aeNonRens->setEnabled(ckNonSign->isChecked());
}

// The conversion table and the version 2 names exclude each other: ticking one box unticks the
// other. Unticking CkNom leaves the names in the grid as they are.
void TFMIFMID::CkNomClick()
{
    if (!CkNom->isChecked())
        return;
    RefreshOutputNames();
    ckNom2->setChecked(false);
}

void TFMIFMID::ckNom2Click()
{
    if (ckNom2->isChecked()) {
        CkNom->setChecked(false);
        return;
    }
    for (stMifRow& row : Rows)
        if (row.Definition)
            row.Name += MifRowKindSuffix(row.Definition->Kind, ckContour->isChecked());
    ShowClassRows();
}

// The kind suffix is part of the names MifClassRows gives, so the rows are rebuilt from the
// present options. The names of the conversion table must then be put back over them.
void TFMIFMID::ckContourClick()
{
    FillClassTable();
    if (CkNom->isChecked())
        RefreshOutputNames();
}

// ---- The class grid

void TFMIFMID::FillClassTable()
{
    Rows = MifClassRows(Reader, Parameters());
    ShowClassRows();
}

// Called after a reading, which may have added classes. The name table is loaded again once the
// new rows exist, then the output names are refreshed if the table is in use.
void TFMIFMID::RefreshClassRows()
{
    FillClassTable();
    LoadNameTable();
    if (CkNom->isChecked())
        RefreshOutputNames();
}

// Called on a reader reset. The rows must be dropped before anything uses them again, because
// their Definition pointers would lead to freed classes.
void TFMIFMID::ForgetClassRows()
{
    Rows.clear();
    ShowClassRows();
}

// Rebuilds every cell from Rows, so ticks held only by the grid are lost unless ReadTicks or the
// click handler stored them first. Filling mutes the cell signals meanwhile.
void TFMIFMID::ShowClassRows()
{
    Filling = true;
    // The grid keeps one empty row when there is no class.
    Table->setRowCount(std::max<int>(1, int(Rows.size())));
    for (int r = 0; r < Table->rowCount(); ++r) {
        // Row 0 of an empty list is a default stMifRow: having no Definition, it shows neither
        // counts nor a tick box.
        const stMifRow row = r < int(Rows.size()) ? Rows[size_t(r)] : stMifRow();
        const QStringList texts{QString(), row.Code, row.Name, row.TextName,
                                row.Definition ? QString::number(row.Count) : QString(),
                                row.Definition ? row.Definition->GetKey() : QString(),
                                row.Definition ? QString::number(row.Done) : QString()};
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (TableCanEditCell(r, c) && row.Definition) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(row.Ticked ? Qt::Checked : Qt::Unchecked);
            }
            item->setBackground(TableGetCellColor(r, c));
            Table->setItem(r, c, item);
        }
    }
    Filling = false;
    exportwindow::ShowAllNoneOfRows(CheckBox1, Rows);
}

bool TFMIFMID::TableCanEditCell(int /*row*/, int column) const
{
    return column == 0;
}

QBrush TFMIFMID::TableGetCellColor(int /*row*/, int column) const
{
    return palette().brush(column == 3 ? QPalette::ToolTipBase : QPalette::Base);
}

void TFMIFMID::TableColumnSize()
{
    // Only columns 2 and up may be resized.
    exportwindow::ResizableColumns(Table, 2, Table->columnCount() - 1);
}

// Copies the ticks from the grid to Rows. Both bounds are needed, as the grid has one row even
// when Rows is empty.
void TFMIFMID::ReadTicks()
{
    for (int r = 0; r < int(Rows.size()) && r < Table->rowCount(); ++r)
        if (QTableWidgetItem* item = Table->item(r, 0))
            Rows[size_t(r)].Ticked = item->checkState() == Qt::Checked;
}

// Applies a tick to the drawing at once: the visibility flag and the layer of each matching class
// change, then the view is regenerated once, after the loop.
void TFMIFMID::TableCheckBoxClick(int row, bool checked)
{
    if (row < 0 || row >= int(Rows.size()) || !Rows[size_t(row)].Definition)
        return;
    Rows[size_t(row)].Ticked = checked;
    const cDefinition* chosen = Rows[size_t(row)].Definition;
    for (cDefinition* definition : Reader.Classes.InKeyOrder()) {
        // Classes match by Object when the chosen one has an Object, otherwise by LAB, so one tick
        // can show or hide several classes.
        const bool same = chosen->Object ? definition->Object == chosen->Object : definition->LAB == chosen->LAB;
        if (!same)
            continue;
        definition->VIS = checked ? 1 : 0;
        if (definition->Layer)
            cLayer(definition->Layer).SetVisible(checked);
    }
    if (V)
        V->Regen(0);
    exportwindow::ShowAllNoneOfRows(CheckBox1, Rows);
}

void TFMIFMID::CheckBox1Click()
{
    // The partial state only reports that the rows differ, so it is never applied to them. Once
    // the state is on or off, tristate is turned off and further clicks alternate between those
    // two.
    const Qt::CheckState state = CheckBox1->checkState();
    if (state == Qt::PartiallyChecked)
        return;
    CheckBox1->setTristate(false);
    const bool on = state == Qt::Checked;
    exportwindow::ShowEveryClass(Reader, on);
    for (stMifRow& row : Rows)
        row.Ticked = on;
    ShowClassRows();
}

// Inverts the ticks of the rows that have a class. With one row ticked and one not, both swap, and
// anyOn and anyOff end up true, which is a mixed state. The visibility of the classes is not
// changed here.
void TFMIFMID::Inverserlaslection1Click()
{
    ReadTicks();
    bool anyOn = false, anyOff = false;
    for (stMifRow& row : Rows) {
        if (!row.Definition)
            continue;
        row.Ticked = !row.Ticked;
        (row.Ticked ? anyOn : anyOff) = true;
    }
    ShowClassRows();
    if (!CheckBox1->isChecked() && V)
        V->Redraw();
    // "Tous/Aucun" shows the rows' common state without applying it.
    platform::ShowRowsState(CheckBox1, anyOn, anyOff);
    update();
    if (V)
        V->Redraw();
}

// ---- The run

int TFMIFMID::ConfirmFiles()
{
    if (Reader.BatchRunning)
        return 1;
    return AskYesNo(MifConfirmationText(Rows, OutputFolder)) == 1 ? 1 : 0;
}

// Checks come first, from the cheapest to the question put to the user, and each failed one
// returns before an export file is written. With a null sender, as in a batch run, there is no
// final message box.
void TFMIFMID::TransMIFMIDClick(QObject* sender)
{
    if (exportwindow::cRunGuard::Running(this))
        return;
    // The batch run calls it with no sender, inside its own run.
    if (sender && RefusedDuringRun())
        return;
    ReadTicks();
    // A folder set beforehand wins over the one in the edit field, which serves only when
    // OutputFolder is empty.
    if (OutputFolder.isEmpty())
        OutputFolder = WithoutTrailingSeparator(aeDir->text());
    if (OutputFolder.isEmpty()) {
        ShowInfo(QStringLiteral("Précisez le répertoire de sortie"));
        return;
    }
    // Unticked rows are left alone here: their classes keep the visibility they had.
    for (const stMifRow& row : Rows)
        if (row.Ticked && row.Definition)
            row.Definition->VIS = 1;
    OutputFolder = WithoutTrailingSeparator(OutputFolder);
    if (ckRep->isChecked())
        OutputFolder += QStringLiteral("/MIF_MID");

    // In this mode the window only prepares a later transfer: the output folder and the visibility
    // flags set above are the result, and no file is written.
    if (Reader.ValidateOnly) {
        ShowInfo(QStringLiteral("Paramètres de transfert mis à jour"));
        return;
    }
    if (!Reader.BatchRunning && Reader.ExchangePaths.isEmpty()) {
        ShowInfo(QStringLiteral("Aucun Fichier à transférer"));
        return;
    }
    // No class to export: nothing is written, not even the folder.
    if (!exportwindow::AnyClassToExport(Rows)) {
        SayNoClassSelected(Reader);
        return;
    }
    // One level; a folder that cannot be made shows in the pairs that fail.
    if (!QFileInfo(OutputFolder).isDir())
        QDir().mkdir(OutputFolder);
    Reader.SetMissingValueText(ckNonSign->isChecked() ? aeNonRens->text() : QStringLiteral(" "));
    // A file declares the system its coordinates are in.
    const QVariant line = CbFormat->currentData();
    const QString refusal = ForeignSystemRefusal(
        line.isValid() ? GetField(FormatLines.value(line.toInt()), 1, QStringLiteral("|")) : QString(), Reader, V);
    // The refusal reaches the batch window's report if there is one, while the error box appears
    // only outside a batch run.
    if (!refusal.isEmpty()) {
        cJaugeExportFeedback refused(RunProgress(), Reader);
        refused.Report(refusal);
        refused.Error(refusal);
        return;
    }
    if (!Reader.BatchRunning && ConfirmFiles() != 1)
        return;

    // Export holds a reference to ExportFeedback, so it must be destroyed first. Dropping it also
    // makes the next single-row call build an export with the current options.
    Export.reset();
    ExportFeedback.reset();
    // Declared outside the block because its detail lines are needed after the run, when the guard
    // is already released.
    cJaugeExportFeedback feedback(RunProgress(), Reader);
    {
        const exportwindow::cRunGuard guard(this, pc1, QStringLiteral("Transfert MIF-MID"));
        // The run works on its own rows and export: nothing the window does
        // while the progress window processes events reaches them.
        std::vector<stMifRow> rows = Rows;
        cMifExport run(Reader, feedback);
        run.Writer.OutputFolder = OutputFolder;
        run.Writer.CoordSysClause = SelectedClause();
        run.Writer.Degrees = ExportInDegrees(Reader, V);
        run.Writer.Options = Parameters();
        run.Run(rows);
        // The run's rows carry the results, such as the counts in the Done column, so they replace
        // the window's before the grid is redrawn.
        Rows = std::move(rows);
        LastPairs = run.Writer.Pairs;
        LastFailedFiles = run.Writer.FailedFiles;
        LastCancelled = run.Cancelled;
    }
    ShowClassRows();

    if (sender) {
        QString text = LastCancelled ? QStringLiteral("Transfert interrompu") : QStringLiteral("Transfert MIF-MID terminé");
        // With two failed files the box gains a second line starting with "2 fichier(s)"; an
        // interrupted run reports its failures the same way.
        if (!LastFailedFiles.isEmpty())
            text += QStringLiteral("\n") + QString::number(LastFailedFiles.size())
                    + QStringLiteral(" fichier(s) n'ont pas pu être créés (voir le détail)");
        platform::ShowInfo(text, kFinalCaption);
    }
    // Comes after the final box is closed, so the details window doesn't open behind a modal
    // message.
    feedback.ShowDetails();
}

// One progress window serves all the runs of this window, which owns it as its Qt parent. Reusing
// it clears the detail lines of the run before.
TJauge& TFMIFMID::RunProgress()
{
    if (!Progress)
        Progress = new TJauge(this);
    else
        Progress->ClearDetail();
    return *Progress;
}

// Makes the export used by the single-row calls at the first of them and keeps it, so files can
// stay open from one call to the next. Folder, clause and options are read only at that moment:
// later changes in the window don't reach it until TransMIFMIDClick drops it.
cMifExport& TFMIFMID::RowExport()
{
    if (!Export) {
        ExportFeedback = std::make_unique<cExportFeedback>();
        Export = std::make_unique<cMifExport>(Reader, *ExportFeedback);
        Export->Writer.OutputFolder = OutputFolder;
        Export->Writer.CoordSysClause = SelectedClause();
        Export->Writer.Degrees = ExportInDegrees(Reader, V);
        Export->Writer.Options = Parameters();
    }
    return *Export;
}

// A row outside the list is ignored, and no export is made for it.
void TFMIFMID::ExportFromDrawing(int row, const QString& code)
{
    if (row >= 0 && row < int(Rows.size()))
        RowExport().ExportFromDrawing(Rows[size_t(row)], code);
}

void TFMIFMID::ExportFromTmp(int row, const QString& code)
{
    if (row >= 0 && row < int(Rows.size()))
        RowExport().ExportFromTmp(Rows[size_t(row)], code);
}

int TFMIFMID::WriteTmpText(const QStringList& lines, int index)
{
    return RowExport().WriteTmpText(lines, index);
}

// ---- Folder and translation

void TFMIFMID::aeDirClick()
{
    const QString folder = platform::AskFolder(QStringLiteral("Sélection du répertoire"), aeDir->text());
    if (!folder.isEmpty())
        aeDir->setText(folder);
}

void TFMIFMID::pc1Change(int index)
{
    exportwindow::RefuseTranslationTab(pc1, index, *this, Reader.GetMode());
}

void TFMIFMID::Button5Click()
{
    exportwindow::TranslationOk(*this, pc1);
}

void TFMIFMID::Button6Click()
{
    exportwindow::TranslationCancel(*this, pc1);
}
