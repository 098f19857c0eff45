#pragma once
// FormDXF.h: TFormDXF, the window "Export DXF ou DWG": the class grid with
// its ticks (what is written), one file or one file per exchange, the
// extents correction ("Compatibilité COREL (DXF)"), the parameter files
// (ParamDXF.MFI and .DXI), and the entry points of the batch run. The work
// itself is cDxfExport's; the window keeps a drawing document of its own
// (in the hidden panel tw1) into which the copies to be written are made.
//
// The main window makes one per modal use of its two DXF/DWG commands
// ("DXF par lot" ticks ckUnParLot first) and frees it afterwards. The batch
// run makes windows it never shows and calls PrepareExport, PatchDxfExtents
// or SetBatchParameters on them.
#include "export_other/dxf/DxfExport.h"
#include "export_other/dxf/DxfParameters.h"

#include "engine/lcapi.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QWidget;
class cDefinition;
class cEDIGEO;
class cV;
class ccVec;

// One row of the class grid: a dictionary label with the classes of that
// label (their object counts summed), shown with the first one's LIB.
struct stDxfRow {
    QString Code;                        // the dictionary label
    QString Label;                       // LIB and the kind suffix (" (surf)")
    int Count = 0;
    bool Ticked = true;
    std::vector<cDefinition*> Classes;   // first one first
};

class TFormDXF : public QDialog {
    Q_OBJECT
public:
    // reader: the reader whose exchanges are exported (it must outlive the
    // window); owner: the parent window (may be null). The active document
    // V is the drawing exported; it is active again once the window's own
    // document exists.
    explicit TFormDXF(cEDIGEO& reader, QWidget* owner = nullptr);
    ~TFormDXF() override;

    // ---- Entry points of the batch run (on windows never shown)
    // Names the unnamed linetypes of the main drawing and copies its
    // entities on visible layers into the window's own drawing (purged and
    // regenerated): the drawing to save in place of the main one, whose
    // handle is answered (0 without a main document).
    LcHandle PrepareExport();
    // True when no row of a class with objects is ticked: an export would
    // write nothing of the classes, and writes nothing.
    bool NoClassSelected() const;
    // The extents correction of a written file: only with ckCOREL ticked
    // and a ".DXF" extension (any case).
    void PatchDxfExtents(const QString& fileName);
    // The per-exchange export without dialogs or questions: into the
    // output folder, named with the prefix when it is not empty and by the
    // automatic names otherwise, ".DXF" only (any other extension gives the
    // DWG refusal as result), the extents corrected when corel is not 0.
    // result: the summary the interactive export shows, or kNoClassSelected
    // when nothing is to be written (nothing is then).
    void SetBatchParameters(const QString& outputFolder, const QString& prefix, QString& result, int corel,
                            const QString& extension);

    // ---- The exports
    void Button1Click();     // "Export"
    void ExportOneFile();
    void ExportPerLot();

    // ---- Parameters
    void Button2Click();     // "&Sauve Défaut"
    void Button3Click();     // "Charge Défaut"
    void Button4Click();     // "Sauve"
    void bChargeClick();     // "Charge"
    void LoadParameters(const QString& fileName);
    // The boxes and the remembered format as parameters, and the reverse.
    stDxfParameters Parameters() const;
    void SetParameters(const stDxfParameters& parameters);

    // ---- The class grid
    void FillClassTable();
    void CheckBox1Click();   // "Tous/Aucun"
    void TableCheckBoxClick(int row, bool checked);
    // "Tous/Aucun" shows the rows' state: ticked when every row is, unticked
    // when none is, partly ticked otherwise; nothing is applied.
    void ShowAllNoneState();

    // ---- Life
    void FormCreate();
    void FormCloseQuery();

    // ---- State
    // The remembered format: the filter index of the last export or of the
    // last parameter file loaded (1 DXF, 2 DWG); 0 before either.
    int Mode = 0;
    std::vector<stDxfRow> Rows;
    // The status texts of the steps, in order, since the window was made.
    QStringList StepTexts;
    // The summary of the last export (also shown in its box).
    QString LastSummary;

    ccVec* MainDocument() const { return Main; }
    cV* OwnDocument() const { return Own.get(); }

    // ---- Controls (object names as here)
    QLabel* Label1 = nullptr;
    QPushButton* bCharge = nullptr;
    QPushButton* Button4 = nullptr;    // "Sauve"
    QTableWidget* Table = nullptr;
    QWidget* tw1 = nullptr;            // hidden, "Dessin"
    QWidget* Panel5 = nullptr;         // the own document's engine window
    QCheckBox* CheckBox1 = nullptr;    // "Tous/Aucun"
    QCheckBox* ckUnParLot = nullptr;
    QCheckBox* ckCOREL = nullptr;
    QPushButton* Button2 = nullptr;    // "&Sauve Défaut"
    QPushButton* Button3 = nullptr;    // "Charge Défaut"
    QPushButton* Button1 = nullptr;    // "Export"
    QPushButton* BitBtn1 = nullptr;    // "&Fermer"
    QProgressBar* Progress = nullptr;
    QProgressBar* Circ = nullptr;
    QStatusBar* stBar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    class cWindowSteps;

    void BuildControls();
    void ConnectHandlers();
    void ShowClassRows();
    void SetStep(const QString& text);
    cDxfExport Export();

    cEDIGEO& Reader;
    ccVec* Main = nullptr;              // the document exported (not owned)
    std::unique_ptr<cV> Own;            // the window's own document
    std::unique_ptr<cWindowSteps> Steps;
    bool Filling = false;               // the program fills the grid
};

// The window of the batch run's per-exchange export while it exists (set
// by the batch run; cleared by the window it points to when it goes).
extern TFormDXF* FormDXF;

// The main window's flag InfoFollowsSelection (1 while its information
// panel follows the engine's selection): every window sets it to 0 when
// made and back to 1 when freed. Installed with the window's maker; null
// while there is no main window.
inline int32_t* DxfInfoFollowsSelection = nullptr;

// The window of the main window's two commands ("Fichier DXF / DWG", and
// "DXF par lot", which ticks ckUnParLot first), made for the reader and not
// shown yet; the caller shows it modally and frees it. Null without a reader.
TFormDXF* MakeDxfWindow(cEDIGEO* reader, QWidget* owner, bool oneFilePerExchange);
// One modal use of that window: made, shown modally, freed. Answers the
// modal result (1 after an export, 0 closed); 0 and nothing shown without a
// reader.
int ShowDxfWindow(cEDIGEO* reader, QWidget* owner, bool oneFilePerExchange = false);
