#pragma once
// BatchWindow.h: TFRecord, the batch window "Enregistrement de modèles":
// the user composes a model (reading mode and options on "Mode", the
// exchanges on "Fichiers", the export on "Export"), saves and opens models
// (.MDL), and composes chains of models (.MDC) on "==>  Enchainement". Its
// controls are also the parameters of a batch run: every entry of a run is
// first loaded into them. The reader creates it (no owner), appends every
// exchange it reads to lbFic, and sends the report lines of a batch entry.
// Closing only hides it.
#include "edigeo/BatchWindowService.h"
#include "platform/FileDialogs.h"
#include "platform/WindowPlace.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFile;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TFMIFMID;
class TFSHP;
namespace GeoConversion {
class CConversion;
}
class cTHF;

class TFRecord : public QDialog, public cBatchWindowService {
    Q_OBJECT
public:
    // reader: the reader that owns the window (it describes the listed
    // exchanges and takes the reading options of the models); it must
    // outlive the window.
    explicit TFRecord(cEDIGEO& reader, QWidget* owner = nullptr);
    ~TFRecord() override;

    // ---- cBatchWindowService
    // The item is marked as the reading's (kReadItemRole): it stays listed
    // for as long as the reader lists that exchange (FollowReading).
    void AddFile(const QString& path) override;
    // While a report is open (StartReport .. EndReport): the text and one
    // LF, in Windows-1252. Otherwise nothing.
    void AddReportLine(const QString& text) override;

    // The report file of a batch entry: created empty (an existing file is
    // replaced); false when it cannot be created. One at a time: starting a
    // report ends the one open.
    bool StartReport(const QString& path);
    void EndReport();
    bool ReportOpen() const;

    // ---- Models and chains (ModelIO.cpp)
    // Writes the window's settings as a model to path (replacing the file);
    // outputFolder is the caption of Label2. When it is empty and an export
    // is chosen, the output-folder dialog opens first, then, still without
    // a folder, the documents folder is written (with a warning box). False,
    // after the error box, when the file cannot be written.
    bool SaveModel(const QString& path, const QString& outputFolder);
    // Resets the job settings of the window, then reads path into the
    // window and the reader. 0 for a model (a "Ver" line starting with
    // "QRX"), a .THF or .BZ2 path, or a missing file; -1 for a file that is
    // not a model (its lines are applied all the same) or cannot be read.
    int LoadModel(const QString& path);
    // Examines a file before it joins lbModele: 3 when path is already
    // listed, else 0 when its first key is not VERCHAINE, 2 when one of its
    // lines has the key LIRE, 1 otherwise; -1 (after the error box) when it
    // cannot be read.
    int LoadChain(const QString& path);

    // The exchanges found in the folder part of path (up to its last "/"),
    // its entries in name order: each .THF file as its path, each .THF
    // member of a .BZ2 archive as archive + "|-->" + member, appended to
    // lbFic. With ckJauge ticked the progress window's first label counts
    // the entries gone through ("Recherche : 3").
    void SearchFolder(const QString& path);
    // The exchanges of folder itself and of every direct sub-folder of it
    // (the selection dialog's folder scan) appended to lbFic; answers how
    // many. The folder searches add an exchange already listed only once.
    int SelectFolderFiles(const QString& folder);

    // ---- Batch run (BatchRun.cpp)
    // Runs the models, chains and exchanges of paths unattended: one report
    // per entry in the temporary folder ("Rapport-<entry>.TXT"), the run
    // report "Rapport.txt" there, and the final question.
    void RunBatch(const QStringList& paths);
    // RunList := the entries of paths: .THF and .BZ2 paths, models ("VER"
    // first key), and the MODELE values of chains ("VERCHAINE"); missing
    // files are dropped.
    void ExpandRunList(const QStringList& paths);
    // Reads lbFic into the drawing in the ticked reading mode, then changes
    // the coordinate system and exports. 1 when it went to the end, 0 when
    // the user stopped it.
    int ReadLots();
    void ChangeCoordSystem();
    bool ExportLots(const QString& baseTitle);
    // The run list stops growing here.
    static constexpr qsizetype kMaxRunEntries = 10000;

    // The system name of cbSysDest's entry ("LT 93"), "" while it shows
    // "Non défini": the SYS line of a model saved.
    QString ShownSystem() const;
    // cbSysDest: "Non défini", then the program's system list (as the main
    // window's lists show it); the system shown stays shown.
    void FillSystemDestinations();
    // cbSysDest shows the entry of that system name ("LT 2", blanks around
    // it ignored), "Non défini" for "". A name the list does not hold is
    // added to it.
    void ShowSystem(const QString& name);
    // The first entry of cbSysDest.
    static inline const QString kNoSystem = QStringLiteral("Non défini");

    // 1 when no entry of lbFic equals path exactly, else 0.
    int IsNewFile(const QString& path) const;
    // Label1 shows the count of entries ("3 Fichier(s) Sélectionnés") or
    // "Aucun Fichier sélectionné"; bSupprime follows; then lbFicClick.
    void UpdateFileCount();
    // Clears the nine export radios.
    void ClearExportChoice();

    // ---- Handlers
    void FormShow();
    // The window's least width: that of the wider of its two rows of bottom
    // buttons (the chain page's and the others'); the row of the page shown
    // is shown.
    void FitBothButtonRows();
    void PageControl1Change();
    void FormCloseQuery();
    void FormClose();
    // While a run is under way (RunState.h) only "Fermer" can be used.
    void FollowRunState(bool underWay);
    // The reader's classes changed (cReadingNotice): outside a batch run,
    // the items of lbFic that the readings added leave it once the reader
    // no longer lists their exchange (after "Nouveau", a stopped reading,
    // an exchange that gave nothing); the items the user or a model put
    // there stay.
    void FollowReading();
    // The role of lbFic's items that marks those AddFile added.
    static constexpr int kReadItemRole = Qt::UserRole + 1;
    void Button5Click();  // "Fermer"
    void Button1Click();  // "Ajouter fichier"
    void lbFicClick();
    void Button2Click();  // "Supprimer"
    void bSupprimeClick(); // "Supprimer Tout"
    void Button8Click();  // "Ajouter Repertoire" (files)
    void Button10Click(); // "Ajouter Série"
    void Button3Click();  // "&Ouvrir un modèle"
    void bSauveClick();   // "&Enregistrer"
    void RepertClick();   // "Répertoire"
    void Button4Click();  // hidden "MIF MID"
    void rbMIFMIDClick();
    void rbShapeClick();
    void rbDXF12Click();
    void rbDWG12Click();
    void FileDLXChange();
    void FileDLXClickBtn();
    void eFicParamClickBtn();
    void aeFiltreClickBtn();
    void ckFiltreClick();
    void ckDepartClick();
    void cbSysDestChange();
    void Button6Click();  // "Ajouter Modèle"
    void Button9Click();  // "Ajouter Repertoire" (chain)
    void Button7Click();  // "Supprimer" (chain)
    void lbModeleClick();
    void EncOuvreClick();
    void SauveChaineClick();

    // ---- Controls
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabMode = nullptr;
    QWidget* TabFichiers = nullptr;
    QWidget* TabExport = nullptr;
    QWidget* TabEnchainement = nullptr;

    // Page "Mode"
    QCheckBox* ckInVisible = nullptr;
    QCheckBox* ckJauge = nullptr;
    // "Mode de calcul": the reading modes 1, 2 and 3; hidden, so the mode
    // comes from the models; rbNormal is ticked at first, and again by the
    // main window before each interactive reading.
    QGroupBox* RadioGroup1 = nullptr;
    QRadioButton* rbNormal = nullptr;
    QRadioButton* rbReduit = nullptr;
    QRadioButton* rbExpress = nullptr;
    QCheckBox* ckDepart = nullptr;
    QLabel* LabelDepart = nullptr;
    QLineEdit* aeDepart = nullptr;
    QCheckBox* ckForce = nullptr;
    QCheckBox* ckSouligne = nullptr;
    QCheckBox* ckConcat = nullptr;
    QCheckBox* ckCommune = nullptr;
    QCheckBox* ckDecompose = nullptr;
    QCheckBox* ckPrecodee = nullptr;
    QCheckBox* ckNoplan = nullptr;

    // Page "Fichiers"
    QListWidget* lbFic = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button10 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* bSupprime = nullptr;

    // Page "Export"
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* rbSansExport = nullptr;
    QRadioButton* rbMIFMID = nullptr;
    QRadioButton* rbShape = nullptr;
    QRadioButton* rbDXF12 = nullptr;
    QRadioButton* rbDXF14 = nullptr;
    QRadioButton* rbDXF2000 = nullptr;
    QRadioButton* rbDWG12 = nullptr;
    QRadioButton* rbDWG14 = nullptr;
    QRadioButton* rbDWG2000 = nullptr;
    QButtonGroup* ExportRadios = nullptr;
    QPushButton* Repert = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* aeFichier = nullptr;
    // The three file-name fields, each with its browse button and dialog.
    QLineEdit* FileDLX = nullptr;
    QToolButton* FileDLXButton = nullptr;
    QLineEdit* eFicParam = nullptr;
    QToolButton* eFicParamButton = nullptr;
    QCheckBox* ckFiltre = nullptr;
    QLineEdit* aeFiltre = nullptr;
    QToolButton* aeFiltreButton = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cbSysDest = nullptr;
    QPushButton* Button4 = nullptr;

    // Page "==>  Enchainement"
    QListWidget* lbModele = nullptr;
    QLabel* Label3 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button9 = nullptr;
    QPushButton* Button7 = nullptr;

    // Bottom panel
    QPushButton* Button3 = nullptr;
    QPushButton* bSauve = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* EncOuvre = nullptr;
    QPushButton* EncEnr = nullptr;

    // Dialogs
    platform::FileDialogRequest OpenDialog1;   // exchanges, several at once
    platform::FileDialogRequest OpenDialog2;   // a model
    platform::FileDialogRequest SaveDialog1;   // a model
    platform::FileDialogRequest OpenDialog3;   // a chain
    platform::FileDialogRequest SaveDialog2;   // a chain
    platform::FileDialogRequest fd;            // "Répertoire des données"
    platform::FileDialogRequest FolderDialog2; // "Répertoire de sortie"
    platform::FileDialogRequest FileDLXDialog;
    platform::FileDialogRequest eFicParamDialog;
    platform::FileDialogRequest aeFiltreDialog;

    // The two parameter filters of eFicParam.
    static const QString kMifParamFilter;   // "Paramètres MIF/MID (*.MFI)|*.MFI"
    static const QString kShapeParamFilter; // "Paramètres SHAPE FILE (*.SHI)|*.SHI"

    // ---- State that models fill
    QString CurrentFolder;   // last folder of the output dialog, REPERTOIRE, LIREREP or LIRE+
    QStringList RunList;     // entries of the current run (MODELE lines append)
    QStringList SeriesList;  // series folders of the entry being run
    QString ModelPath;       // the model last opened, proposed by both save dialogs
    QString DlxFile;         // representation table of the run's exports
    QString ParamFile;       // parameter file of the run's exports
    QString InitialFolder;   // where the file fields' dialogs start again after a close
    QString Folder2, Folder3, Folder4; // output folders of the further exports
    QString Export2, Export3, Export4; // further export kinds (upper-cased)
    QString Prefix;
    int32_t Corel = 0;
    int32_t OnePerExchange = 0;

    // The batch's own MIF/MID window (made by Button4Click, kept for the
    // batch exports); null until then.
    TFMIFMID* BatchMifMidInstance = nullptr;

    // The radio of an export kind ("SANS", "MIF-MID", "DXF14" ...), null
    // for another text.
    QRadioButton* ExportRadio(const QString& kind) const;

protected:
    // FormShow, then the window at least as large as its pages, filled so,
    // its tabs and either row of bottom buttons need.
    void showEvent(QShowEvent* event) override;
    // Hidden while it held the keyboard (closed, "Fermer", Escape): the
    // keyboard goes back to the main window, whichever window the window
    // manager would have chosen.
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What an entry inherits from the window: taken when the run starts,
    // given back before each entry's model is loaded. The representation
    // table is not among them: FileDLX and DlxFile go from entry to entry,
    // as a model leaves them.
    struct stRunSettings {
        int mode = 0;
        bool precoded = false;
        QString fileName, paramText, paramFile;
        bool filterTicked = false;
        QString filterFile, outputFolder, prefix;
    };
    stRunSettings TakeRunSettings() const;
    void RestoreRunSettings(const stRunSettings& settings);
    // The entry's report path in the temporary folder; a name already used
    // in this run gets "-2", "-3"...; "" when no safe name exists.
    QString EntryReportPath(const QString& entry, QSet<QString>& used) const;
    // The entries that the model of entry entryIndex appended (from
    // firstAdded on) and that name it or a file that led to it leave the
    // run list, each with a report line; the list is cut at kMaxRunEntries.
    void DropModelLoops(qsizetype entryIndex, qsizetype firstAdded);
    // BatchMifMidInstance, made on first use (never shown by the run).
    TFMIFMID* MifMidWindow();
    // BatchShapeInstance, made on first use with this window as owner.
    TFSHP* ShapeWindow();
    // The output folder + the file-name part of aeFichier with its
    // extension replaced.
    QString ExportFilePath(const QString& outputFolder, const QString& extension) const;
    // True when file exists; otherwise the report says the window's
    // defaults are used.
    bool ModelParamFileFound(const QString& file);
    // "Représentation : " and "Paramètres     : " lines of an export that
    // reads the parameter file file.
    void ReportExportFiles(const QString& file);
    // The DXF radios' export: the main drawing's copy made by a cleaning
    // window is saved, or one file per exchange.
    void ExportDxf(const QString& baseTitle, const QString& folder, const QString& outputFolder,
                   const QString& files);
    // "c:\" (any case) is the documents folder.
    QString OutputFolderPath(const QString& folder) const;
    // The windows shown when the run started (RunShownWindows) minimised,
    // or, when it minimised some, given back (GiveBackRunWindows); a window
    // hidden then, or shown since (the progress window), is left alone:
    // minimising a hidden window would map it.
    void MinimiseApplication(bool minimised);
    // Every window of RunShownWindows given back as it was when the run
    // started, the one that had the keyboard on top with it.
    void GiveBackRunWindows();
    QList<platform::WindowGivenBack> RunShownWindows;
    QPointer<QWidget> RunKeyboardWindow;
    QList<QPointer<QWidget>> MinimisedWindows;
    void NewRunDrawing();
    // Reader reset that keeps its seven options, département and destination.
    void ResetReaderKeepingOptions();
    void StartProgress(const QString& caption);
    void HideProgress();
    bool CancelRequested() const;
    void AddMemoLine(const QString& text);
    // The lines of what the exchange could not read and of its system.
    void ReportProblems(const cTHF& header);
    // " OK" after the name of an exchange read whole, " incomplète" when
    // members were missing.
    static QString ReadStatus(const cTHF& header);

    // The conversion of the points of a reduced-mode export: the active
    // document's, or without one a conversion of the window's own.
    GeoConversion::CConversion& PointConversion();
    std::unique_ptr<GeoConversion::CConversion> OwnConversion;

    // Set by a click on the progress window's "Annuler" during a run.
    bool RunCancelled = false;
    // The entries (or series folders, "entry : folder") whose reading found
    // no exchange to read, and how many readings found some: the run's last
    // box says "Aucun fichier THF..." only when none did, and names the
    // empty ones otherwise.
    QStringList EmptyEntries;
    int FilledReadings = 0;
    // The entry being run, named in EmptyEntries.
    QString RunningEntry;
    // The parameter file an export of that format reads: ParamFile's
    // folder and name with the format's extension (".MFI", ".SHI", ".DXI");
    // "" when the model names none.
    QString FormatParamFile(const QString& extension) const;
    // lbFic gets entry unless it lists it already.
    void AddFoundEntry(const QString& entry);
    // For each entry of RunList: the files that led to it (canonical paths).
    QList<QStringList> RunOrigins;

    // Applies one line of a model (LoadModel step 5); sets isModel for a
    // "QRX" version line.
    void ApplyModelLine(const QString& line, bool& isModel);
    // The lines of the export block of the ticked radio; folder is the
    // output folder, which the check of the block may fill.
    QStringList ExportBlock(QString& folder);
    // An empty output folder: the output-folder dialog, then, still
    // without one, the documents folder with a warning box.
    void CheckOutputFolder(QString& folder);
    // The parameter-file correction of the MIF MID and SHAPE radios.
    void CorrectParamFile(const QString& extension, const QString& defaultName);
    void AddEntry(const QString& entry);
    // The path chosen in the dialog, "" when cancelled; a save dialog's
    // choice gets its default extension. In the models folder, a save
    // dialog proposes ModelPath.
    QString ChoosePath(platform::FileDialogRequest request, bool inModelsFolder = false);
    // "Supprimer": the selected entry of the list goes once the user agrees.
    void AskAndDelete(QListWidget* list);

    cEDIGEO& Reader;
    std::unique_ptr<QFile> ReportStream;
    // The user typed into FileDLX: its check waits until the field is left.
    bool FileDLXTyped = false;
};

// The main window's batch-entry flag (1 while an entry runs); the program
// points it at its own, tests may leave it null.
inline int32_t* BatchEntryRunningFlag = nullptr;

// Installs the maker through which every reader made afterwards creates its
// batch window (call before the reader is made).
void InstallBatchWindow();
