#pragma once
// FWKT.h: TFWKT, the window "Transfert WKT": the class grid with its ticks,
// the spatial reference (FormatWKT.dat), the options and their parameter
// files (.WKI), the table-name grid ("Options avancées", .WBL files), the
// characters replaced in text values, and the translation of the whole
// drawing ("Translation"). "Transfert" checks the choices, asks for the
// script's name, confirms and runs the export (cSqlExport).
#include "export_gis/ExportWindowTools.h"
#include "export_gis/sql/SqlExport.h"
#include "export_gis/sql/SqlParameters.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

class cEDIGEO;

class TFWKT : public QDialog, public exportwindow::stExportControls, public exportwindow::stTranslationTab {
    Q_OBJECT
public:
    // reader: the reader whose classes are exported (it must outlive the
    // window); owner: the parent window (may be null).
    explicit TFWKT(cEDIGEO& reader, QWidget* owner = nullptr);
    ~TFWKT() override;

    // ---- Filling
    // LoadFormats, the run button's caption, the class grid, ParamWKT.WKI,
    // the name table.
    void LoadDefaults();
    // CbFormat from FormatWKT.dat, the exchanges' system selected.
    void LoadFormats();
    // The class grid from the reader's classes (per row or per class).
    void FillClassTable();
    // TableO from the class grid and the OpenTbl file.
    void LoadNameTable();
    // The name cells into column 3 of the class grid (with CkNom), then the
    // first tab.
    void CopyNames();

    // ---- The run
    void TransWKTClick();
    // 1 when the user names the script and confirms.
    int ConfirmFiles();
    void AskSqlFileName(const QString& folder);
    void bEnregistreClick();

    // The choices of the controls, and the controls set from choices.
    stSqlParameters Parameters() const;
    void SetParameters(const stSqlParameters& parameters);
    // The path of the name file (OpenTbl's text).
    QString NameTablePath() const;

    // ---- State
    QString OutputFolder;      // chosen with the folder dialog since shown
    QString SingleScriptPath;  // the script of a single-file run
    QStringList FormatLines;   // the lines of FormatWKT.dat
    QList<int> Srids;          // the SRID of each CbFormat item
    int Srid = -1;
    std::vector<stSqlRow> Rows; // the class grid's rows (Table shows them)
    // The last run's scripts and outcome (for the tests).
    QStringList LastScripts;
    bool LastCancelled = false;

    // ---- Controls (object names as here), beside those of
    // exportwindow::stExportControls
    QWidget* tWKT = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Inverserlaslection1 = nullptr;
    QCheckBox* ckFichier = nullptr;
    QCheckBox* ckNonSign = nullptr;
    QLineEdit* aeNonRens = nullptr;
    QCheckBox* ckPostGis = nullptr;
    QCheckBox* ckAttribut = nullptr;
    QPushButton* TransWKT = nullptr;
    QPushButton* bEnregistre = nullptr; // hidden model command
    QTableWidget* TableP = nullptr;   // hidden: the name file as read
    QLineEdit* aeSupprime = nullptr;
    QLineEdit* aeRemplace = nullptr;

    // ---- Handlers
    void FormShow();
    // The grids and systems refreshed for the data loaded now, the user's
    // choices kept: at every showing, and while shown when the reader's
    // classes change.
    void RefreshForData();
    // Hidden when the reader's classes change: the grids list nothing until
    // the next showing.
    void ForgetClassRows();
    void FormCloseQuery();
    void Button1Click();
    void Button3Click();
    void Button7Click();
    void bChargeClick();
    void CheckBox1Click();
    void TableCheckBoxClick(int row, bool checked);
    void Inverserlaslection1Click();
    void CkNomClick();
    void ckAttributClick();
    void ckNonSignClick();
    void aeDirDialogClose();
    void OpenTblChange();
    void Button4Click();
    void TableOCellChanging(int row, int column);
    // false (with "Libellé déja donné") when the value equals the same
    // column of another row; the cell is then emptied.
    bool TableOCellValidate(int row, int column, const QString& value);
    QString TableOCellBalloon(int row, int column) const;
    void ckNomAutoClick();
    void pc1Change(int index);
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
    void ShowExtents();
    void ReadTicks();
    QString Cell(const QTableWidget* table, int row, int column) const;
    void SetCell(QTableWidget* table, int row, int column, const QString& text, bool editable = false);

    cEDIGEO& Reader;
    bool Filling = false;
    QString InitialTableFolder;
};

// The main window's window while it exists (kept modeless until the main
// window closes); null when none.
extern TFWKT* FWKT;

