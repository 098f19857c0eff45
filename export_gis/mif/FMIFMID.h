#pragma once
// FMIFMID.h: TFMIFMID, the window "Transfert MIF-MID": the class grid with
// its ticks, the coordinate-system list, the naming and text options, the
// parameter files (.MFI), the output-name table ("Options avancées") and the
// translation of the whole drawing ("Translation"). "Transfert" checks the
// choices, confirms the files and starts the run (cMifExport).
//
// The main window makes one for each modal use and frees it afterwards. The
// batch run keeps one that it never shows: it calls InitForm, LoadParamFile
// with the model's parameter file, sets OutputFolder (and ckPrecodee), then
// TransMIFMIDClick(nullptr), which asks nothing and shows no final box.
#include "export_gis/ExportWindowTools.h"
#include "export_gis/mif/MifExport.h"
#include "export_gis/mif/MifNameTable.h"
#include "export_gis/mif/MifParameters.h"

#include <QBrush>
#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

class cEDIGEO;
class cExportFeedback;
class TJauge;

class TFMIFMID : public QDialog, public exportwindow::stExportControls, public exportwindow::stTranslationTab {
    Q_OBJECT
public:
    // reader: the reader whose classes are exported (it must outlive the
    // window); owner: the parent window (may be null).
    explicit TFMIFMID(cEDIGEO& reader, QWidget* owner = nullptr);
    ~TFMIFMID() override;

    // ---- Entry points of the main window and the batch run
    // LoadFormats, LoadDefaults, the extents labels; the exchange folder
    // into aeDir when exchanges are loaded. Stops after LoadFormats when
    // FormatMIF.dat cannot be read.
    void InitForm();
    // CbFormat from FormatMIF.dat, the entry of the loaded data's system
    // selected; false (with the error box) when the file cannot be read.
    bool LoadFormats();
    // The caption of "Transfert", the class grid, the default parameter
    // file, the enabled states, the name table.
    void LoadDefaults();
    // The keys of a parameter file into the controls.
    void LoadParamFile(const QString& path);
    // The class grid from the reader's classes.
    void FillClassTable();
    // The reader's classes changed: shown, the class and name grids list
    // the classes held now, the options kept; hidden, the class grid lists
    // nothing until the next showing fills it.
    void RefreshClassRows();
    void ForgetClassRows();

    // The run: a null sender is an unattended run (no final box).
    void TransMIFMIDClick(QObject* sender);
    // 1 when the user confirms the files (always 1 while a batch runs).
    int ConfirmFiles();
    // The run's row exports, for the batch run and the tests.
    void ExportFromDrawing(int row, const QString& code);
    void ExportFromTmp(int row, const QString& code);
    int WriteTmpText(const QStringList& lines, int index);

    // ---- The name table (Part of "Options avancées")
    void LoadNameTable();
    void MarkUsedNames();
    void RefreshOutputNames();
    int IsNameTaken(int row) const;
    // The path of the table file: the settings folder and the file-name
    // part of OpenTbl's text.
    QString NameTablePath() const;

    // The choices of the controls, and the controls set from choices (the
    // boxes run their handlers as a click does).
    stMifParameters Parameters() const;
    void SetParameters(const stMifParameters& parameters);

    // ---- State
    QString OutputFolder;     // the folder of the run, without trailing separator
    QStringList FormatLines;  // the lines of FormatMIF.dat
    std::vector<stMifRow> Rows;   // the class grid's rows (Table shows them)
    cMifNameTable Names;          // the name grid's rows (TableO shows them)
    // The last run's pairs, failures and outcome (for the batch and tests).
    std::vector<stMifPair> LastPairs;
    QStringList LastFailedFiles;
    bool LastCancelled = false;

    // ---- Controls (object names as here), beside those of
    // exportwindow::stExportControls
    QWidget* tMIFMID = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Inverserlaslection1 = nullptr;
    QCheckBox* CkEnvoi = nullptr;
    QCheckBox* CkTextes = nullptr;
    QCheckBox* CkDonnees = nullptr;
    QCheckBox* ckNom2 = nullptr;
    QCheckBox* ckNonSign = nullptr;
    QLineEdit* aeNonRens = nullptr;
    QCheckBox* ckPrecodee = nullptr;
    QCheckBox* ckContour = nullptr;
    QPushButton* TransMIFMID = nullptr;
    QPushButton* bEnregistre = nullptr; // hidden
    QLineEdit* edCherche = nullptr;
    QCheckBox* ckObjet = nullptr;
    QPushButton* bSuivant = nullptr;
    QPushButton* bPrecedent = nullptr;

    // ---- Handlers
    void FormShow();
    void FormCloseQuery();
    void FormClose();
    void pc1Change(int index);
    void CbFormatChange(int index);
    void Button7Click();
    void bChargeClick();
    void Button1Click();
    void Button3Click();
    void bEnregistreClick();
    void CheckBox1Click();
    void CkEnvoiClick();
    void CkTextesClick();
    void CkNomClick();
    void ckNom2Click();
    void ckNonSignClick();
    void ckContourClick();
    void TableCheckBoxClick(int row, bool checked);
    // The grid's cell rules: only the ticks may be changed, column 3 is drawn
    // on the tip colour, only columns 2 and up may be resized.
    bool TableCanEditCell(int row, int column) const;
    QBrush TableGetCellColor(int row, int column) const;
    void TableColumnSize();
    void Inverserlaslection1Click();
    void Button5Click();
    void Button6Click();
    void aeDirClick();
    // The name grid: its cell rules (only the two names may be edited;
    // rows not in use drawn on the tip colour), then its handlers.
    bool TableOCanEditCell(int row, int column) const;
    QBrush TableOGetCellColor(int row, int column) const;
    void TableOCellChanging(int row, int column);
    void bSuivantClick();
    void bPrecedentClick();
    void edChercheChange(const QString& text);
    void ckNomAutoClick();
    void ckObjetClick();
    void Button4Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildExportTab();
    void BuildOptionsTab();
    void ConnectHandlers();
    // The class grid and the name grid shown from Rows and Names; their
    // colours.
    void ShowClassRows();
    void ShowNameRows();
    void ColourNameRows();
    // The extents labels from the view of the active document.
    void ShowExtents();
    // The selected entry's clause of FormatMIF.dat.
    QString SelectedClause() const;
    // The ticks of Table into Rows.
    void ReadTicks();
    // The export of the row exports called from outside a run (silent,
    // with the window's choices), made when first needed.
    cMifExport& RowExport();
    // The runs' progress window, made by the first run and kept for the
    // next ones (a batch chain exports once per entry): its detail lines of
    // a run before are dropped.
    TJauge& RunProgress();

    cEDIGEO& Reader;
    // Set while the program fills a grid: its cell signals are not user edits.
    bool Filling = false;
    // The export of the row exports called from outside a run, made by
    // RowExport (a run has its own).
    std::unique_ptr<cMifExport> Export;
    std::unique_ptr<cExportFeedback> ExportFeedback;
    TJauge* Progress = nullptr;
};

// The window of the current modal use; null when none is open.
extern TFMIFMID* FMIFMID;

// One modal use of the window, as the main window's "MIF-MID" makes it: the
// window is created for the reader, FMIFMID points at it while it is shown
// modally, then it is freed and FMIFMID cleared. Answers the modal result
// (1 after "Transfert", 2 "&Fermer"); 0 and nothing shown without a reader.
int ShowMifMidWindow(cEDIGEO* reader, QWidget* owner);
