#pragma once
// FSHP.h: TFSHP, the window "Transfert SHAPE File": the class grid with its
// ticks, the text and naming options, the parameter sets (.SHI), the
// output-name table ("Options avancées") and the translation of the whole
// drawing ("Translation"). "Transfert" checks the folder, confirms the
// files and starts the run (cShapeExport).
//
// The main window keeps one instance (its ShapeInstance, made through the
// window maker of app/startup/InstallWindowMakers), shown modeless; the
// batch run keeps its own
// (BatchShapeInstance), never shown: it calls LoadDefaults, LoadParamFile
// with the model's set, sets OutputFolder, then TransSHPClick(nullptr),
// which shows no box and no window.
#include "export_gis/ExportWindowTools.h"
#include "export_gis/shape/ShapeExport.h"
#include "export_gis/shape/ShapeNameTable.h"
#include "export_gis/shape/ShapeParameters.h"

#include <QBrush>
#include <QDialog>
#include <memory>
#include <vector>

class cEDIGEO;

class TFSHP : public QDialog, public exportwindow::stExportControls, public exportwindow::stTranslationTab {
    Q_OBJECT
public:
    // reader: the reader whose classes are exported (it must outlive the
    // window); owner: the parent window (may be null).
    explicit TFSHP(cEDIGEO& reader, QWidget* owner = nullptr);
    ~TFSHP() override;

    // ---- Entry points of the main window and the batch run
    // The class grid, then the default set's options.
    void LoadDefaults();
    // The [EXPORTSHP] keys of a set into the controls (named-set defaults).
    void LoadParamFile(const QString& path);
    void FillClassTable();
    void FillClassTableByAttribute();
    void LoadNameTable();
    void RefreshOutputNames();
    // The reader's classes changed: shown, the class and name grids list
    // the classes held now, the options kept; hidden, the class grid lists
    // nothing until the next showing fills it.
    void RefreshClassRows();
    void ForgetClassRows();
    // The path of the name table: OpenTbl's text, a bare name in the
    // settings folder.
    QString NameTablePath() const;

    // The run: a null sender is an unattended run (no box, no window).
    void TransSHPClick(QObject* sender);
    // 1 when the user confirms the files.
    int ConfirmFiles();

    stShpParameters Parameters() const;
    void SetParameters(const stShpParameters& parameters);

    // ---- State
    QString OutputFolder;
    std::vector<stShpRow> Rows; // the class grid's rows (Table shows them)
    cShpNameTable Names;        // the name grid's rows (TableO shows them)
    // The last run's sets and outcome (for the batch and tests).
    std::vector<stShpSet> LastSets;
    bool LastCancelled = false;
    bool LastRunStarted = false;

    // ---- Controls (object names as here), beside those of
    // exportwindow::stExportControls
    QWidget* tSHP = nullptr;
    QLabel* lFormat = nullptr;      // hidden
    QCheckBox* CkEnvoi = nullptr;
    QCheckBox* CkTextes = nullptr;
    QCheckBox* ckDonnees = nullptr;
    QPushButton* TransSHP = nullptr;
    QTableWidget* TableP = nullptr; // hidden
    QLineEdit* edCherche = nullptr; // hidden, inert
    QPushButton* bSuivant = nullptr;
    QPushButton* bPrecedent = nullptr;
    QCheckBox* ckObjet = nullptr;
    QMenu* PopupMenu1 = nullptr; // the class grid's context menu
    QAction* Inverserlaslection1 = nullptr;

    // ---- Handlers
    void FormShow();
    void FormCloseQuery();
    void pc1Change(int index);
    void Button7Click();
    void bChargeClick();
    void Button1Click();
    void Button3Click();
    void CheckBox1Click();
    void CkEnvoiClick();
    void ckDonneesClick();
    void CkNomClick();
    void TableCheckBoxClick(int row, bool checked);
    void Inverserlaslection1Click();
    bool TableCanEditCell(int row, int column) const;
    QBrush TableGetCellColor(int row, int column) const;
    void TableOCellChanging(int row, int column);
    void ckNomAutoClick();
    void Button4Click();
    void BitBtn2Click();
    void OpenTblClick();
    void aeDirClick();
    void Button5Click();
    void Button6Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildExportTab();
    void BuildOptionsTab();
    void ConnectHandlers();
    void ShowClassRows();
    void ShowNameRows();
    void ReadTicks();
    void ShowAllNoneState();

    cEDIGEO& Reader;
    bool Filling = false;
};

// The window of the main window ("Shape file"): made on first use, kept
// until the main window closes; and the batch run's own.
extern TFSHP* BatchShapeInstance;
