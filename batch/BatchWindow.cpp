// BatchWindow.cpp: the batch window's pages, controls and handlers, and the
// report of a batch entry. The model and chain files are in ModelIO.cpp.
#include "batch/BatchWindow.h"

#include "batch/ModelFile.h"
#include "drawing/common/CoordConversion.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "edigeo/ExchangeHeader.h"
#include "edigeo/Reader.h"
#include "edigeo/selection/Controls.h"
#include "export_gis/mif/FMIFMID.h"
#include "platform/DialogParent.h"
#include "platform/Folders.h"
#include "platform/TextCodec.h"
#include "platform/WindowPlace.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Builds the batch dialog and answers its events: the user lists exchange files or folders, sets
// reading and export options, and loads or saves them as a model or a chain of models. The
// constructor creates the pages, prepares the file dialog requests and connects the handlers,
// which mostly ask for a path through ChoosePath and then change a list, a field or a model. The
// reader is shared with the rest of the program: it fills lbFic through AddFile, and its notices
// make FollowReading drop items it no longer lists. The report needs StartReport first, then
// AddReportLine, then EndReport.
const QString TFRecord::kMifParamFilter = QStringLiteral("Paramètres MIF/MID (*.MFI)|*.MFI");
const QString TFRecord::kShapeParamFilter = QStringLiteral("Paramètres SHAPE FILE (*.SHI)|*.SHI");

using selection::Named;

namespace {

// The page "Fichiers" is the one FormShow activates; the chain page is last.
constexpr int kFilesPage = 1;
// Must equal the position the addTab calls in the constructor give this page: "Mode" is 0,
// "Fichiers" 1, "Export" 2 and the chain 3. PageControl1Change compares the current index with it,
// so a page inserted earlier needs both constants changed.
constexpr int kChainPage = 3;

// Sets just the kind, title and filter; the constructor adds what differs, such as multiSelect,
// the default extension or the first folder, to the stored request afterwards.
platform::FileDialogRequest Dialog(platform::FileDialogKind kind, const QString& title, const QString& filter)
{
    platform::FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filter = filter;
    return request;
}

// The folder an entry of lbFic lies in: the text before its last "/", once
// the item marks are taken off ("|>/d/a.THF" and "/d/a.tar.bz2|-->x.THF"
// give "/d").
QString EntryFolder(QString entry)
{
    // At most one mark is taken off, since the loop stops at the first match. The text is matched
    // from its start, so "SerieRep :" is never mistaken for "Rep :".
    for (const QString& prefix : {QStringLiteral("|>"), QStringLiteral("SerieRep :"), QStringLiteral("Rep :")})
        if (entry.startsWith(prefix, Qt::CaseInsensitive)) {
            entry = entry.mid(prefix.size());
            break;
        }
    // The archive member is cut before the last "/" is sought, or a "/" in the member's own name
    // would be taken for the folder's. In "/d/a.tar.bz2|-->x.THF" the mark is at 12, which leaves
    // "/d/a.tar.bz2".
    const qsizetype member = entry.indexOf(QStringLiteral("|-->"));
    if (member >= 0)
        entry = entry.left(member);
    // A folder entry gives its parent: "Rep :/data/x" becomes "/data/x", the last "/" is at 5 and
    // the answer is "/data". Text without a "/" gives an empty string.
    const qsizetype slash = entry.lastIndexOf(u'/');
    return slash < 0 ? QString() : entry.left(slash);
}

} // namespace

// The order matters: widgets get their starting states first and signals are connected near the
// end, so the setChecked and setEnabled calls made while building run no handler. The counts and
// the destination list are filled last, when the controls they write to exist. Widgets belong to
// their Qt parents and are deleted with them.
TFRecord::TFRecord(cEDIGEO& reader, QWidget* owner) : QDialog(owner), Reader(reader)
{
    setObjectName(QStringLiteral("FRecord"));
    setWindowTitle(QStringLiteral("Enregistrement de modèles"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    platform::KeepWindowPlace(*this);
    auto* layout = new QVBoxLayout(this);
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    // The tabs all whole, the chain's pushed to the right by its blanks: the
    // window is as wide as they are, never scrolling them out of sight.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->setElideMode(Qt::ElideNone);
    layout->addWidget(PageControl1);

    // ---- Page "Mode"
    TabMode = Named(new QWidget, "TabMode");
    auto* mode = new QVBoxLayout(TabMode);
    ckInVisible = Named(new QCheckBox(QStringLiteral("Fenetre Invisible"), TabMode), "ckInVisible");
    ckInVisible->setChecked(true);
    ckJauge = Named(new QCheckBox(QStringLiteral("Jauge visible"), TabMode), "ckJauge");
    ckJauge->setChecked(true);
    mode->addWidget(ckInVisible);
    mode->addWidget(ckJauge);
    RadioGroup1 = Named(new QGroupBox(QStringLiteral("Mode de calcul"), TabMode), "RadioGroup1");
    auto* modes = new QVBoxLayout(RadioGroup1);
    rbNormal = Named(new QRadioButton(QStringLiteral("Mode Standard avec dessin"), RadioGroup1), "rbNormal");
    rbReduit = Named(new QRadioButton(QStringLiteral("Mode Réduit (arcs dessinés)"), RadioGroup1), "rbReduit");
    rbExpress = Named(new QRadioButton(QStringLiteral("Mode Express (pas de dessin)"), RadioGroup1), "rbExpress");
    for (QRadioButton* radio : {rbNormal, rbReduit, rbExpress})
        modes->addWidget(radio);
    // The group is hidden just below, yet its radios exist and hold a state: the standard mode is
    // the choice until code checks another.
    rbNormal->setChecked(true);
    RadioGroup1->hide();
    mode->addWidget(RadioGroup1);
    ckDepart = Named(new QCheckBox(QStringLiteral("Ajoute Depart et INSEE (ref IDU)"), TabMode), "ckDepart");
    auto* depart = new QHBoxLayout;
    LabelDepart = Named(new QLabel(QStringLiteral("Departement "), TabMode), "LabelDepart");
    aeDepart = Named(new QLineEdit(TabMode), "aeDepart");
    // The field takes two characters at most and stays disabled until ckDepart is ticked, which
    // ckDepartClick follows.
    aeDepart->setValidator(new selection::UpperCaseValidator(aeDepart));
    aeDepart->setMaxLength(2);
    aeDepart->setEnabled(false);
    depart->addWidget(ckDepart);
    depart->addWidget(LabelDepart);
    depart->addWidget(aeDepart);
    depart->addStretch();
    mode->addLayout(depart);
    ckForce = Named(new QCheckBox(QStringLiteral("Forcer les libelles de la nomenclature"), TabMode), "ckForce");
    ckSouligne = Named(new QCheckBox(QStringLiteral("Soulignement des blancs dans les noms de fichier"), TabMode),
                       "ckSouligne");
    ckConcat = Named(new QCheckBox(QStringLiteral("Concatenation des champs TEX, TEX1, ..."), TabMode), "ckConcat");
    ckCommune = Named(new QCheckBox(QStringLiteral("Supprimer les doublons 'COMMUNE'"), TabMode), "ckCommune");
    ckDecompose = Named(new QCheckBox(QStringLiteral("Décompose IDU en INSEE, Section,"), TabMode), "ckDecompose");
    ckPrecodee = Named(new QCheckBox(QStringLiteral("Ajoute l'index pour les valeur precodées"), TabMode), "ckPrecodee");
    ckNoplan = Named(new QCheckBox(QStringLiteral("Champ NUMERO_PLAN pour parcelles"), TabMode), "ckNoplan");
    for (QCheckBox* box : {ckForce, ckSouligne, ckConcat, ckCommune, ckDecompose, ckPrecodee, ckNoplan})
        mode->addWidget(box);
    mode->addStretch();
    PageControl1->addTab(TabMode, QStringLiteral("Mode"));

    // ---- Page "Fichiers"
    TabFichiers = Named(new QWidget, "TabFichiers");
    auto* files = new QGridLayout(TabFichiers);
    lbFic = Named(new QListWidget(TabFichiers), "lbFic");
    Label1 = Named(new QLabel(TabFichiers), "Label1");
    Memo1 = Named(new QPlainTextEdit(TabFichiers), "Memo1");
    Memo1->setReadOnly(true);
    Button1 = Named(new QPushButton(QStringLiteral("Ajouter fichier"), TabFichiers), "Button1");
    Button8 = Named(new QPushButton(QStringLiteral("Ajouter Repertoire"), TabFichiers), "Button8");
    Button10 = Named(new QPushButton(QStringLiteral("Ajouter Série"), TabFichiers), "Button10");
    Button2 = Named(new QPushButton(QStringLiteral("Supprimer"), TabFichiers), "Button2");
    bSupprime = Named(new QPushButton(QStringLiteral("Supprimer Tout"), TabFichiers), "bSupprime");
    bSupprime->setEnabled(false);
    auto* fileButtons = new QVBoxLayout;
    for (QPushButton* button : {Button1, Button8, Button10, Button2, bSupprime})
        fileButtons->addWidget(button);
    fileButtons->addStretch();
    files->addWidget(lbFic, 0, 0);
    files->addLayout(fileButtons, 0, 1);
    files->addWidget(Label1, 1, 0, 1, 2);
    files->addWidget(Memo1, 2, 0, 1, 2);
    PageControl1->addTab(TabFichiers, QStringLiteral("Fichiers"));

    // ---- Page "Export"
    TabExport = Named(new QWidget, "TabExport");
    auto* exportPage = new QGridLayout(TabExport);
    GroupBox1 = Named(new QGroupBox(TabExport), "GroupBox1");
    auto* radios = new QGridLayout(GroupBox1);
    rbSansExport = Named(new QRadioButton(QStringLiteral("Pas d'export"), GroupBox1), "rbSansExport");
    rbMIFMID = Named(new QRadioButton(QStringLiteral("MIF MID"), GroupBox1), "rbMIFMID");
    rbShape = Named(new QRadioButton(QStringLiteral("SHAPE files"), GroupBox1), "rbShape");
    rbDXF12 = Named(new QRadioButton(QStringLiteral("DXF v12"), GroupBox1), "rbDXF12");
    rbDXF14 = Named(new QRadioButton(QStringLiteral("DXF v 14"), GroupBox1), "rbDXF14");
    rbDXF2000 = Named(new QRadioButton(QStringLiteral("DXF v 2000"), GroupBox1), "rbDXF2000");
    rbDWG12 = Named(new QRadioButton(QStringLiteral("DWG v 12"), GroupBox1), "rbDWG12");
    rbDWG14 = Named(new QRadioButton(QStringLiteral("DWG v 14"), GroupBox1), "rbDWG14");
    rbDWG2000 = Named(new QRadioButton(QStringLiteral("DWG v 2000"), GroupBox1), "rbDWG2000");
    // One group that ClearExportChoice can empty.
    ExportRadios = new QButtonGroup(this);
    // The position in this list becomes the button's id in the group, and ExportRadio finds a
    // button by that id. A new format must be added here and in that method's kinds at the same
    // position.
    const QList<QRadioButton*> exportRadios{rbSansExport, rbMIFMID, rbShape, rbDXF12, rbDXF14,
                                            rbDXF2000, rbDWG12, rbDWG14, rbDWG2000};
    // Exclusivity is left to the group, which ClearExportChoice can switch off and on. The grid
    // fills column by column, three to a column: rbDXF14 has i = 4, so row 4 % 3 = 1 and column 4
    // / 3 = 1, under rbDXF12.
    for (int i = 0; i < exportRadios.size(); ++i) {
        exportRadios[i]->setAutoExclusive(false);
        ExportRadios->addButton(exportRadios[i], i);
        radios->addWidget(exportRadios[i], i % 3, i / 3);
    }
    rbSansExport->setChecked(true);
    Repert = Named(new QPushButton(QStringLiteral("Répertoire"), TabExport), "Repert");
    // The design caption, a drive root there, is the documents folder here.
    Label2 = Named(new QLabel(platform::DocumentsFolder(), TabExport), "Label2");
    aeFichier = Named(new QLineEdit(QStringLiteral("FichierDxx"), TabExport), "aeFichier");
    FileDLX = Named(new QLineEdit(TabExport), "FileDLX");
    FileDLXButton = Named(new QToolButton(TabExport), "FileDLXButton");
    eFicParam = Named(new QLineEdit(TabExport), "eFicParam");
    eFicParamButton = Named(new QToolButton(TabExport), "eFicParamButton");
    ckFiltre = Named(new QCheckBox(QStringLiteral("Filtre"), TabExport), "ckFiltre");
    aeFiltre = Named(new QLineEdit(TabExport), "aeFiltre");
    aeFiltre->setToolTip(QStringLiteral("Fichier filtre (*.FIL) ou rien si charge tout"));
    aeFiltre->setEnabled(false);
    aeFiltreButton = Named(new QToolButton(TabExport), "aeFiltreButton");
    aeFiltreButton->setEnabled(false);
    for (QToolButton* button : {FileDLXButton, eFicParamButton, aeFiltreButton})
        button->setText(QStringLiteral("..."));
    Label4 = Named(new QLabel(QStringLiteral("Systeme coordonnées "), TabExport), "Label4");
    cbSysDest = Named(new QComboBox(TabExport), "cbSysDest");
    // Shown while no system is selected, that is while the current index is -1; it is not an item
    // of the list.
    cbSysDest->setPlaceholderText(QStringLiteral("Non défini"));
    // As wide as its systems' names from their filling on, not only once
    // its page is first shown: the window opens wide enough for them.
    cbSysDest->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Button4 = Named(new QPushButton(QStringLiteral("MIF MID"), TabExport), "Button4");
    Button4->hide();
    exportPage->addWidget(GroupBox1, 0, 0, 1, 3);
    exportPage->addWidget(Repert, 1, 0);
    exportPage->addWidget(Label2, 1, 1, 1, 2);
    exportPage->addWidget(new QLabel(QStringLiteral("Nom du fichier "), TabExport), 2, 0);
    exportPage->addWidget(aeFichier, 2, 1, 1, 2);
    exportPage->addWidget(new QLabel(QStringLiteral("Table de représentation "), TabExport), 3, 0);
    exportPage->addWidget(FileDLX, 3, 1);
    exportPage->addWidget(FileDLXButton, 3, 2);
    exportPage->addWidget(new QLabel(QStringLiteral("Fichier de paramètres "), TabExport), 4, 0);
    exportPage->addWidget(eFicParam, 4, 1);
    exportPage->addWidget(eFicParamButton, 4, 2);
    exportPage->addWidget(ckFiltre, 5, 0);
    exportPage->addWidget(aeFiltre, 5, 1);
    exportPage->addWidget(aeFiltreButton, 5, 2);
    exportPage->addWidget(Label4, 6, 0);
    exportPage->addWidget(cbSysDest, 6, 1, 1, 2);
    exportPage->addWidget(Button4, 7, 0);
    exportPage->setRowStretch(8, 1);
    PageControl1->addTab(TabExport, QStringLiteral("Export"));

    // ---- Page "==>  Enchainement" (the blanks push the tab to the right)
    TabEnchainement = Named(new QWidget, "TabEnchainement");
    auto* chain = new QGridLayout(TabEnchainement);
    lbModele = Named(new QListWidget(TabEnchainement), "lbModele");
    Label3 = Named(new QLabel(QStringLiteral("Contenu"), TabEnchainement), "Label3");
    Memo2 = Named(new QPlainTextEdit(TabEnchainement), "Memo2");
    Memo2->setReadOnly(true);
    Button6 = Named(new QPushButton(QStringLiteral("Ajouter Modèle"), TabEnchainement), "Button6");
    Button9 = Named(new QPushButton(QStringLiteral("Ajouter Repertoire"), TabEnchainement), "Button9");
    Button7 = Named(new QPushButton(QStringLiteral("Supprimer"), TabEnchainement), "Button7");
    auto* chainButtons = new QVBoxLayout;
    for (QPushButton* button : {Button6, Button9, Button7})
        chainButtons->addWidget(button);
    chainButtons->addStretch();
    chain->addWidget(lbModele, 0, 0);
    chain->addLayout(chainButtons, 0, 1);
    chain->addWidget(Label3, 1, 0, 1, 2);
    chain->addWidget(Memo2, 2, 0, 1, 2);
    PageControl1->addTab(TabEnchainement, QString(39, u' ') + QStringLiteral("==>  Enchainement"));

    // ---- Bottom panel
    auto* bottom = new QHBoxLayout;
    Button3 = Named(new QPushButton(QStringLiteral("&Ouvrir un modèle"), this), "Button3");
    bSauve = Named(new QPushButton(QStringLiteral("&Enregistrer"), this), "bSauve");
    EncOuvre = Named(new QPushButton(QStringLiteral("&Ouvrir un enchainement"), this), "EncOuvre");
    EncEnr = Named(new QPushButton(QStringLiteral("Enregistrer l'enchainement"), this), "EncEnr");
    Button5 = Named(new QPushButton(QStringLiteral("Fermer"), this), "Button5");
    for (QPushButton* button : {Button3, bSauve, EncOuvre, EncEnr})
        bottom->addWidget(button);
    bottom->addStretch();
    bottom->addWidget(Button5);
    layout->addLayout(bottom);
    // In a QDialog a push button is auto-default unless told otherwise, so Enter typed in a line
    // edit such as aeFichier would click one of these.
    for (QPushButton* button : {Button1, Button8, Button10, Button2, bSupprime, Button6, Button9, Button7, Button3,
                                bSauve, EncOuvre, EncEnr, Button5, Repert, Button4})
        button->setAutoDefault(false);
    // Has to come after both sets of buttons are in the bottom layout, as it measures the layout
    // with each set shown in turn.
    FitBothButtonRows();

    // ---- Dialogs
    using platform::FileDialogKind;
    OpenDialog1 = Dialog(FileDialogKind::Open, QString(),
                         QStringLiteral("Fichiers EDIGEO |*.THF|Archives TAR.BZ2|*.BZ2|Archives, fichiers THF|*.THF;*.BZ2"));
    // The other requests leave this unset. Button1Click shows this one directly and walks through
    // the answer's paths, while ChoosePath would return just the first.
    OpenDialog1.multiSelect = true;
    OpenDialog2 = Dialog(FileDialogKind::Open, QString(), QStringLiteral("Traitement Batch Modèle|*.MDL"));
    SaveDialog1 = Dialog(FileDialogKind::Save, QString(), QStringLiteral("Traitement batch Modele|*.MDL"));
    SaveDialog1.defaultExtension = QStringLiteral("MDL");
    SaveDialog1.overwritePrompt = true;
    OpenDialog3 = Dialog(FileDialogKind::Open, QString(), QStringLiteral("Enchainement Batch Modèle|*.MDC"));
    SaveDialog2 = Dialog(FileDialogKind::Save, QString(), QStringLiteral("Enchainement batch Modele|*.MDC"));
    SaveDialog2.defaultExtension = QStringLiteral("MDC");
    SaveDialog2.overwritePrompt = true;
    // Shared by Button8Click, Button10Click and Button9Click. ChoosePath works on a copy, so what
    // one of them chooses is not written back here.
    fd = Dialog(FileDialogKind::Folder, QStringLiteral("Répertoire des données"), QString());
    FolderDialog2 = Dialog(FileDialogKind::Folder, QStringLiteral("Répertoire de sortie"), QString());
    FileDLXDialog = Dialog(FileDialogKind::Open, QString(), QStringLiteral("Table de représentation *.DLX|*.DLX"));
    FileDLXDialog.defaultExtension = QStringLiteral(".DLX");
    // Without a filter here: eFicParamClickBtn sets the one that suits the chosen export just
    // before showing the dialog.
    eFicParamDialog = Dialog(FileDialogKind::Open, QString(), QString());
    aeFiltreDialog = Dialog(FileDialogKind::Open, QString(), QStringLiteral("Filtres lecture EDIGEO (*.FIL)|*.FIL"));
    for (platform::FileDialogRequest* dialog : {&FileDLXDialog, &eFicParamDialog, &aeFiltreDialog})
        dialog->initialFolder = SettingsFolder;

    // ---- Handlers
    connect(&cRunState::Instance(), &cRunState::Changed, this, [this](bool underWay) { FollowRunState(underWay); });
    connect(&Reader.Notice, &cReadingNotice::ClassesChanged, this, [this] { FollowReading(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(lbFic, &QListWidget::itemClicked, this, [this] { lbFicClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(bSupprime, &QPushButton::clicked, this, [this] { bSupprimeClick(); });
    connect(Button8, &QPushButton::clicked, this, [this] { Button8Click(); });
    connect(Button10, &QPushButton::clicked, this, [this] { Button10Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(bSauve, &QPushButton::clicked, this, [this] { bSauveClick(); });
    connect(Repert, &QPushButton::clicked, this, [this] { RepertClick(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // The toggled signal, unlike clicked, is also raised when code checks the radio, so a choice
    // made by the program corrects the fields too. It comes as well for the radio that loses its
    // check, hence the test of on.
    connect(rbMIFMID, &QRadioButton::toggled, this, [this](bool on) { if (on) rbMIFMIDClick(); });
    connect(rbShape, &QRadioButton::toggled, this, [this](bool on) { if (on) rbShapeClick(); });
    for (QRadioButton* radio : {rbDXF12, rbDXF14, rbDXF2000})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) { if (on) rbDXF12Click(); });
    for (QRadioButton* radio : {rbDWG12, rbDWG14, rbDWG2000})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) { if (on) rbDWG12Click(); });
    // A change made by the program runs the handler at once; what the user
    // types is checked once the field is left.
    connect(FileDLX, &QLineEdit::textChanged, this, [this] {
        if (FileDLX->hasFocus() && FileDLX->isModified())
            FileDLXTyped = true;
        else
            FileDLXChange();
    });
    connect(FileDLX, &QLineEdit::editingFinished, this, [this] {
        // The flag is cleared before the check because the message box may take the focus, which
        // can raise editingFinished again; with the flag still set the same text would be reported
        // twice. Leaving the field without typing checks nothing.
        if (FileDLXTyped) {
            FileDLXTyped = false;
            FileDLXChange();
        }
    });
    connect(FileDLXButton, &QToolButton::clicked, this, [this] { FileDLXClickBtn(); });
    connect(eFicParamButton, &QToolButton::clicked, this, [this] { eFicParamClickBtn(); });
    connect(aeFiltreButton, &QToolButton::clicked, this, [this] { aeFiltreClickBtn(); });
    connect(ckFiltre, &QCheckBox::toggled, this, [this] { ckFiltreClick(); });
    connect(ckDepart, &QCheckBox::toggled, this, [this] { ckDepartClick(); });
    connect(cbSysDest, &QComboBox::currentIndexChanged, this, [this] { cbSysDestChange(); });
    connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
    connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(); });
    connect(Button7, &QPushButton::clicked, this, [this] { Button7Click(); });
    connect(lbModele, &QListWidget::itemClicked, this, [this] { lbModeleClick(); });
    connect(EncOuvre, &QPushButton::clicked, this, [this] { EncOuvreClick(); });
    connect(EncEnr, &QPushButton::clicked, this, [this] { SauveChaineClick(); });
    UpdateFileCount();
    FillSystemDestinations();
}

// Closes a report still open, then takes this object off the MIF/MID window's filters, so that a
// later hide of that window does not call the reader through a window being destroyed.
TFRecord::~TFRecord()
{
    EndReport();
    if (BatchMifMidInstance)
        BatchMifMidInstance->removeEventFilter(this);
}

// ---- Reader services and report

void TFRecord::AddFile(const QString& path)
{
    // The role marks an item that came from the reader. FollowReading removes marked items alone,
    // so entries put in by AddEntry survive a change of the reader's list. Unlike AddEntry, this
    // method updates the count itself.
    auto* item = new QListWidgetItem(path, lbFic);
    item->setData(kReadItemRole, true);
    UpdateFileCount();
}

// With no report open the line is dropped silently, so callers need not test ReportOpen first. The
// text is converted by ToAnsi, and a line feed ends each line.
void TFRecord::AddReportLine(const QString& text)
{
    if (ReportStream)
        ReportStream->write(platform::ToAnsi(text) + '\n');
}

// Ends the previous report before opening the new one, and empties a file that already exists. The
// stream is stored once the open has succeeded, so a non-null ReportStream means an opened file.
// On failure it returns false with no report open, and later lines go nowhere.
bool TFRecord::StartReport(const QString& path)
{
    EndReport();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    ReportStream = std::move(file);
    return true;
}

// May be called with no report open, as StartReport and the destructor do. ReportOpen answers
// false afterwards.
void TFRecord::EndReport()
{
    if (ReportStream)
        ReportStream->close();
    ReportStream.reset();
}

bool TFRecord::ReportOpen() const
{
    return ReportStream != nullptr;
}

// ---- Small operations

int TFRecord::IsNewFile(const QString& path) const
{
    // The whole entry text is compared, case included, so "/d/a.THF" and "/d/A.THF" count as two
    // files. The result is 1 for a path not yet listed and 0 for one already there.
    for (int i = 0; i < lbFic->count(); ++i)
        if (lbFic->item(i)->text() == path)
            return 0;
    return 1;
}

// To be called after lbFic changes: it brings the label and the "Supprimer Tout" button in line
// with the number of entries. It ends by describing the current entry again, since adding or
// deleting may have moved the selection.
void TFRecord::UpdateFileCount()
{
    const int count = lbFic->count();
    Label1->setText(count > 0 ? QString::number(count) + QStringLiteral(" Fichier(s) Sélectionnés")
                              : QStringLiteral("Aucun Fichier sélectionné"));
    bSupprime->setEnabled(count > 0);
    lbFicClick();
}

// An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the loop
// and then put back. The window is left with no export chosen, and the toggled signals this raises
// carry false, which the export handlers ignore.
void TFRecord::ClearExportChoice()
{
    ExportRadios->setExclusive(false);
    for (QAbstractButton* radio : ExportRadios->buttons())
        radio->setChecked(false);
    ExportRadios->setExclusive(true);
}

// Turns a format's name into its radio through the position they share: "DXF14" is at 4 and button
// 4 is rbDXF14. The match is exact, case included, and an unknown name gives a null pointer the
// caller must test for.
QRadioButton* TFRecord::ExportRadio(const QString& kind) const
{
    static const QStringList kinds{QStringLiteral("SANS"),  QStringLiteral("MIF-MID"), QStringLiteral("SHAPE"),
                                   QStringLiteral("DXF12"), QStringLiteral("DXF14"),   QStringLiteral("DXF2000"),
                                   QStringLiteral("DWG12"), QStringLiteral("DWG14"),   QStringLiteral("DWG2000")};
    const qsizetype index = kinds.indexOf(kind);
    return index < 0 ? nullptr : static_cast<QRadioButton*>(ExportRadios->button(int(index)));
}

// The item gets no reader mark, so FollowReading leaves it alone. The caller calls UpdateFileCount
// once its additions are done, which spares a new description for each path.
void TFRecord::AddEntry(const QString& entry)
{
    lbFic->addItem(entry);
}

// Expects the extension in capitals with its dot, since the field's own is put in capitals before
// the comparison. Choosing SHAPE with "x.MFI" in the field replaces it by ParamSHAPE.SHI in
// SettingsFolder, whereas "x.shi" is kept and ParamFile is not touched.
void TFRecord::CorrectParamFile(const QString& extension, const QString& defaultName)
{
    // The exports read ParamFile: it follows the corrected field.
    if (ModelExtension(eFicParam->text()).toUpper() != extension) {
        eFicParam->setText(QDir(SettingsFolder).filePath(defaultName));
        ParamFile = eFicParam->text();
    }
}

// Shows a dialog and returns one path, or an empty string when the user cancels; callers must test
// for that. The request is taken by value, so the folder and file name set here do not stick to
// the stored request. With inModelsFolder, a save also proposes the current ModelPath as its name.
QString TFRecord::ChoosePath(platform::FileDialogRequest request, bool inModelsFolder)
{
    if (inModelsFolder) {
        request.initialFolder = ModelsFolder;
        if (request.kind == platform::FileDialogKind::Save)
            request.fileName = ModelPath;
    }
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
    if (!answer.accepted || answer.paths.isEmpty())
        return QString();
    // Completed for a save alone, where the user may type a bare name; a path chosen for opening
    // is returned unchanged.
    if (request.kind == platform::FileDialogKind::Save)
        return platform::WithDefaultExtension(answer.paths.first(), request.defaultExtension);
    return answer.paths.first();
}

void TFRecord::AskAndDelete(QListWidget* list)
{
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is needed.
    // The question uses the item's text, hence the deletion comes after it.
    if (AskYesNo(QStringLiteral("On supprime le fichier ") + item->text() + QStringLiteral(" de la liste ?")) == 1)
        delete item;
    UpdateFileCount();
}

// ---- Window events

void TFRecord::FitBothButtonRows()
{
    // The bottom row shows the chain's two buttons on the chain page and the
    // model's two on the others: the window takes the width of the wider row
    // from the start, or it would widen when the chain page is chosen.
    const auto rowWidth = [this](std::initializer_list<QPushButton*> shown,
                                 std::initializer_list<QPushButton*> hidden) {
        // The buttons are hidden explicitly because a layout leaves hidden widgets out of its
        // size. That size is cached, so without invalidate the second measure could repeat the
        // first.
        for (QPushButton* button : shown)
            button->setHidden(false);
        for (QPushButton* button : hidden)
            button->setHidden(true);
        layout()->invalidate();
        return layout()->totalMinimumSize().width();
    };
    // The wider row decides: if the chain's needs 620 and the model's 540, the minimum width is
    // 620 on each page. Measuring leaves the model's buttons shown, so PageControl1Change follows
    // to show the row of the current page.
    const int chainWidth = rowWidth({EncOuvre, EncEnr}, {Button3, bSauve});
    setMinimumWidth(std::max(chainWidth, rowWidth({Button3, bSauve}, {EncOuvre, EncEnr})));
    PageControl1Change();
}

void TFRecord::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Going on would bring the user back to the files page and fill the destinations
    // again in the middle of work.
    if (event->spontaneous())
        return;
    FormShow();
    // The sizes were worked out before the window's style was applied and
    // before FormShow filled its lists (the destination systems widen the
    // export page): the window grows to what they need now, before it is
    // mapped, rather than at its next showing.
    FitBothButtonRows();
    // Measuring the rows has invalidated the layout, so it is activated before sizes are read. The
    // window can grow here but not shrink: 700 x 500 with a hint of 760 x 480 becomes 760 x 500,
    // if the minimum asks for no more.
    layout()->activate();
    resize(size().expandedTo(sizeHint()).expandedTo(minimumSize()));
}

void TFRecord::hideEvent(QHideEvent* event)
{
    // Read before the base class handles the hiding, as the window may no longer be active
    // afterwards. The main window is brought forward only if this one had the keyboard, the
    // program hid it, and the main window is visible and not minimised.
    const bool hadKeyboard = isActiveWindow();
    QDialog::hideEvent(event);
    QWidget* main = platform::MainWindow();
    if (hadKeyboard && !event->spontaneous() && main && main->isVisible() && !main->isMinimized())
        main->activateWindow();
}

void TFRecord::closeEvent(QCloseEvent* event)
{
    // Closing only hides: the event is ignored after the hide, so Qt does not go on to close the
    // window, and its lists and fields are still there at the next showing.
    FormCloseQuery();
    event->ignore();
    FormClose();
}

bool TFRecord::eventFilter(QObject* watched, QEvent* event)
{
    // The model-editing MIF/MID window closed or hidden (not minimised):
    // readings take place again.
    if (watched == BatchMifMidInstance && event->type() == QEvent::Hide && !event->spontaneous())
        Reader.EndModelEditing();
    // The event is watched, not consumed: the base class's answer decides whether it goes on to
    // the watched window.
    return QDialog::eventFilter(watched, event);
}

void TFRecord::FormShow()
{
    // currentChanged is raised only if the index really changes, so PageControl1Change is also
    // called directly; otherwise the buttons could go unset when the files page is already
    // current.
    PageControl1->setCurrentIndex(kFilesPage);
    PageControl1Change();
    // A new model shows "Non défini": the destination the status bar
    // displays is no system the user chose for the data.
    FillSystemDestinations();
}

// Shows the chain's two buttons on the chain page and the model's two elsewhere, so the two
// buttons with the accelerator "&Ouvrir" are never visible together once it has run.
void TFRecord::PageControl1Change()
{
    const bool chainPage = PageControl1->currentIndex() == kChainPage;
    EncOuvre->setVisible(chainPage);
    EncEnr->setVisible(chainPage);
    Button3->setVisible(!chainPage);
    bSauve->setVisible(!chainPage);
}

void TFRecord::FormCloseQuery()
{
    hide();
}

void TFRecord::FollowRunState(bool underWay)
{
    // A run loads its entries into these controls and reads lbFic; a model
    // opened meanwhile would change the reader's options under it. Only
    // "Fermer" stays.
    for (QWidget* control : std::initializer_list<QWidget*>{PageControl1, Button3, bSauve, EncOuvre, EncEnr})
        control->setEnabled(!underWay);
}

void TFRecord::FollowReading()
{
    // A batch run's own readings read lbFic: it is the entry's list.
    if (Reader.BatchRunning)
        return;
    // Each exchange the reader lists keeps one read item of its text.
    QHash<QString, int> listed;
    for (int i = 0; i < int(Reader.ExchangePaths.size()); ++i)
        ++listed[Reader.ExchangeItem(i)];
    bool removed = false;
    // The index moves on only when an item is kept: after a deletion the next item takes the same
    // row and would be skipped. Items without the reader's mark are passed over and use up no
    // count.
    for (int i = 0; i < lbFic->count();) {
        QListWidgetItem* item = lbFic->item(i);
        if (item->data(kReadItemRole).toBool() && listed.value(item->text()) == 0) {
            delete item;
            removed = true;
            continue;
        }
        if (item->data(kReadItemRole).toBool())
            --listed[item->text()];
        ++i;
    }
    if (removed)
        UpdateFileCount();
}

void TFRecord::FormClose()
{
    // The constructor started these three dialogs in SettingsFolder; after a close through the
    // window's frame they start in InitialFolder.
    for (platform::FileDialogRequest* dialog : {&FileDLXDialog, &eFicParamDialog, &aeFiltreDialog})
        dialog->initialFolder = InitialFolder;
}

// ---- Page "Fichiers"

void TFRecord::Button5Click()
{
    hide();
}

void TFRecord::Button1Click()
{
    // The list grows while the paths are gone through, so a path is checked against those just
    // added as well as the older ones. The count is refreshed after a cancel too, which describes
    // the current entry again.
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(OpenDialog1);
    if (answer.accepted)
        for (const QString& path : answer.paths)
            if (IsNewFile(path))
                AddEntry(path);
    UpdateFileCount();
}

// Runs on a click and from UpdateFileCount, and does nothing when no entry is current. A header
// the reader already has is borrowed; one made here belongs to fresh and goes when the method
// returns.
void TFRecord::lbFicClick()
{
    const QListWidgetItem* item = lbFic->currentItem();
    if (!item)
        return;
    Memo1->clear();
    // Before the first reading there is no current header: a fresh one
    // describes the entry. Describing is no reading: the reader's progress
    // flag and current archive stay as they were.
    std::unique_ptr<cTHF> fresh;
    cTHF* header = Reader.CurrentHeader;
    if (!header) {
        fresh = std::make_unique<cTHF>(Reader);
        header = fresh.get();
    }
    // Copies taken before Describe, which works through the same reader, and put back right after
    // it, before the text is shown.
    const auto showProgress = Reader.ShowProgress;
    const QString archive = Reader.CurrentArchive;
    QStringList lines;
    header->Describe(item->text(), lines);
    Reader.ShowProgress = showProgress;
    Reader.CurrentArchive = archive;
    Memo1->setPlainText(lines.join(u'\n'));
}

void TFRecord::Button2Click()
{
    AskAndDelete(lbFic);
}

void TFRecord::bSupprimeClick()
{
    if (AskYesNo(QStringLiteral("On supprime tous les fichiers de la liste ?")) != 1)
        return;
    lbFic->clear();
    UpdateFileCount();
}

void TFRecord::Button8Click()
{
    const QString folder = ChoosePath(fd);
    if (!folder.isEmpty()) {
        // A folder entry takes the place of the whole list, unlike Button10Click, which appends.
        // After a cancel the list stays as it was.
        lbFic->clear();
        AddEntry(QStringLiteral("Rep :") + folder);
    }
    UpdateFileCount();
}

void TFRecord::Button10Click()
{
    const QString folder = ChoosePath(fd);
    // The subfolder names come as one text separated by "|". For "/d" and "a|b" the entries are
    // "SerieRep :/d/a" and "SerieRep :/d/b"; empty parts are skipped, so an empty answer adds
    // nothing.
    if (!folder.isEmpty())
        for (const QString& name : ListSubFolders(folder).split(u'|', Qt::SkipEmptyParts))
            AddEntry(QStringLiteral("SerieRep :") + QDir(folder).filePath(name));
    UpdateFileCount();
}

// ---- Bottom panel and page "Export"

void TFRecord::Button3Click()
{
    if (RefusedDuringRun())
        return;
    const QString file = ChoosePath(OpenDialog2, true);
    if (file.isEmpty())
        return;
    // Set before loading, so the next save dialog proposes this file whatever comes of the load.
    ModelPath = file;
    LoadModel(ModelPath);
}

void TFRecord::bSauveClick()
{
    const QString file = ChoosePath(SaveDialog1, true);
    // The message appears only if SaveModel reports success; a cancelled dialog ends here without
    // a word.
    if (!file.isEmpty() && SaveModel(file, Label2->text()))
        ShowInfo(QStringLiteral("Modèle ") + file + QStringLiteral(" enregistré"));
}

void TFRecord::RepertClick()
{
    platform::FileDialogRequest request = FolderDialog2;
    // Opens the output dialog near the data, judging by the first entry alone. The folder goes
    // into the copy, so FolderDialog2 itself keeps its own start.
    if (lbFic->count() > 0)
        request.initialFolder = EntryFolder(lbFic->item(0)->text());
    const QString folder = ChoosePath(request);
    if (!folder.isEmpty())
        CurrentFolder = folder;
    // Done after a cancel as well: the label then shows CurrentFolder as it stood.
    Label2->setText(CurrentFolder);
}

void TFRecord::Button4Click()
{
    if (RefusedDuringRun())
        return;
    // Called first because the lines below use BatchMifMidInstance. The mode set on the reader
    // here is ended in eventFilter, through EndModelEditing, when that window is hidden.
    MifMidWindow();
    Reader.ValidateOnly = 10;
    BatchMifMidInstance->show();
}

void TFRecord::rbMIFMIDClick()
{
    // The file name field is for the DXF and DWG exports: their handlers enable it, while this one
    // and the SHAPE one disable it and see to the parameter file instead.
    aeFichier->setEnabled(false);
    CorrectParamFile(QStringLiteral(".MFI"), QStringLiteral("ParamMIFMID.MFI"));
}

void TFRecord::rbShapeClick()
{
    aeFichier->setEnabled(false);
    CorrectParamFile(QStringLiteral(".SHI"), QStringLiteral("ParamSHAPE.SHI"));
}

void TFRecord::rbDXF12Click()
{
    aeFichier->setEnabled(true);
}

void TFRecord::rbDWG12Click()
{
    aeFichier->setEnabled(true);
}

void TFRecord::FileDLXChange()
{
    // Only warns: the text stays in the field as entered. Case does not matter, so "t.dlx" passes.
    if (ModelExtension(FileDLX->text()).toUpper() != QLatin1String(".DLX"))
        ShowInfo(QStringLiteral("Le fichier doit avoir l'extension '.DLX'"));
}

void TFRecord::FileDLXClickBtn()
{
    const QString file = ChoosePath(FileDLXDialog);
    // ChoosePath completes the name for saves only, so the extension is added here for this
    // opening dialog. Setting the text raises textChanged, which runs the check in FileDLXChange.
    if (!file.isEmpty())
        FileDLX->setText(platform::WithDefaultExtension(file, FileDLXDialog.defaultExtension));
}

void TFRecord::eFicParamClickBtn()
{
    // Chosen at each showing because it depends on the radio checked at that moment.
    if (rbMIFMID->isChecked())
        eFicParamDialog.filter = kMifParamFilter;
    else if (rbShape->isChecked())
        eFicParamDialog.filter = kShapeParamFilter;
    const QString file = ChoosePath(eFicParamDialog);
    if (!file.isEmpty())
        eFicParam->setText(file);
}

void TFRecord::aeFiltreClickBtn()
{
    const QString file = ChoosePath(aeFiltreDialog);
    if (!file.isEmpty())
        aeFiltre->setText(file);
}

void TFRecord::ckFiltreClick()
{
    aeFiltre->setEnabled(ckFiltre->isChecked());
    aeFiltreButton->setEnabled(ckFiltre->isChecked());
}

void TFRecord::ckDepartClick()
{
    aeDepart->setEnabled(ckDepart->isChecked());
}

void TFRecord::cbSysDestChange()
{
}

// ---- Page "==>  Enchainement"

void TFRecord::Button6Click()
{
    const QString file = ChoosePath(OpenDialog2, true);
    // Just the path is stored; the file's content is read when the entry is clicked, in
    // lbModeleClick.
    if (!file.isEmpty())
        lbModele->addItem(file);
}

void TFRecord::Button9Click()
{
    const QString folder = ChoosePath(fd);
    if (!folder.isEmpty())
        lbModele->addItem(QStringLiteral("Rep :") + folder);
}

void TFRecord::Button7Click()
{
    AskAndDelete(lbModele);
}

void TFRecord::lbModeleClick()
{
    const QListWidgetItem* item = lbModele->currentItem();
    if (!item)
        return;
    // Cleared before reading, so that after a failure the box does not go on showing the content
    // of the entry clicked before.
    Memo2->clear();
    QStringList lines;
    if (!ReadModelLines(item->text(), lines)) {
        ShowError(CannotReadText(item->text()));
        return;
    }
    QStringList models;
    // Keeps the values of the MODELE lines in file order and passes over lines with other keys, so
    // a file without such a line leaves the box empty.
    for (const QString& line : lines) {
        const stModelLine parsed = SplitModelLine(line);
        if (parsed.key == QLatin1String("MODELE"))
            models.append(parsed.value);
    }
    Memo2->setPlainText(models.join(u'\n'));
}

void TFRecord::EncOuvreClick()
{
    const QString file = ChoosePath(OpenDialog3, true);
    if (file.isEmpty())
        return;
    // LoadChain's answer decides: on 1 the chain file itself goes into the list as a single entry,
    // and on the other results the list is left alone here.
    switch (LoadChain(file)) {
    case 1:
        lbModele->addItem(file);
        break;
    case 0:
        ShowInfo(QStringLiteral("Mauvais format"));
        break;
    case 2:
        ShowInfo(QStringLiteral("Une enchainement ne peut contenir une ligne LIRE"));
        break;
    default: // 3: already listed; -1: the error box was shown
        break;
    }
}

void InstallBatchWindow()
{
    // Stores a factory, so code that opens the batch window needs only cBatchWindowService and not
    // this class. It must run before MakeBatchWindow is first called. Whoever receives the
    // unique_ptr owns the window, and the reader, held by reference, must outlive it.
    MakeBatchWindow = [](cEDIGEO& reader) -> std::unique_ptr<cBatchWindowService> {
        return std::make_unique<TFRecord>(reader);
    };
}
