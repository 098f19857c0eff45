#pragma once
// FKML.h: TFKML, the window "Paramétrage Export KML": the layer table (one
// row per class layer of the drawing, with the empty last row), its editors,
// hints and colour selector, the .KNI settings files, the source system, and
// the export run ("Transfert"), whose work is RunKmlExport's.
//
// The main window's KML command makes one per modal use and frees it; the
// start-up makes one more (FKML) that stays hidden until the program ends.
#include "export_other/kml/KmlExport.h"
#include "export_other/kml/KmlSettings.h"

#include <QDialog>
#include <QPixmap>
#include <QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTableWidget;
class cDefinition;
class cEDIGEO;

namespace platform {
class IniFile;
}

// The columns of the layer table.
enum KmlColumn {
    kcLayerObject = 0, kcOk, kcVis, kcLayer, kcLib, kcCoul, kcEpais, kcFond, kcOpac, kcChamps, kcIcone,
    kKmlColumnCount
};

// The editors of the table's cells.
enum class KmlEditor { None, CheckBox, DropDown, Spin };

class TFKML : public QDialog {
    Q_OBJECT
public:
    // reader: the classes and attribute records of the drawing (may be null:
    // then EdigeoReader when the window is used). The drawing is the active
    // document V's.
    explicit TFKML(cEDIGEO* reader = nullptr, QWidget* owner = nullptr);
    ~TFKML() override;

    // ---- The table
    void FormShow();
    void FillLayerTable();
    void RefreshColorShapes(int row);
    // Rows are the table's rows (its header is the horizontal header).
    bool TableCanEditCell(int row, int column) const;
    KmlEditor TableGetEditorType(int row, int column, int* minimum = nullptr, int* maximum = nullptr) const;
    // Silver for the fill cells a class does not use (7 for lines, 7 and 8
    // for points); invalid otherwise.
    QColor TableGetCellColor(int row, int column) const;
    void TableGridHint(int row, int column);
    void TableClickCell(int row, int column);
    void aeColorSelect(int index);
    void ckToutClick();
    void cbSysSourceChange();

    // ---- Settings files and the run
    void Button2Click();  // "Ouvrir une table "
    void Button1Click();  // "Enregistrer  la Table"
    void BitBtn3Click();  // "Transfert"

    // The table as rows, in order (the empty last row included).
    std::vector<stKmlRow> Rows() const;
    // The layer of a row (0 for the empty last row).
    LcHandle RowLayer(int row) const;
    // The class of a row's layer, or null.
    cDefinition* RowClass(int row) const;
    // The attribute labels of a class's model entry (its first n items, n its
    // attribute count; "-" for an attribute without dictionary entry).
    static QStringList AttributeLabelsOf(const cDefinition* definition);
    // The current settings file.
    QString SettingsPath() const;
    // The last run's result (Status NoSourceSystem before any).
    const stKmlRunResult& LastRun() const { return lastRun; }
    // The items of the grid's drop-down list (set by a click in column 4).
    QStringList ListItems;
    // The window's image list: 0, 1 the visibility, 2 surface, 3 line,
    // 4 text, 5 point.
    std::vector<QPixmap> Images;

    // ---- Controls (object names as here)
    QTableWidget* Table = nullptr;
    QComboBox* cbSysSource = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label1 = nullptr;
    QStatusBar* stBar = nullptr;
    QPushButton* BitBtn3 = nullptr;   // "Transfert"
    QPushButton* BitBtn2 = nullptr;   // "Annuler"
    QDialog* inpTitre = nullptr;
    QLineEdit* aeTitre = nullptr;
    QLineEdit* aeInfo = nullptr;
    QDialog* inpAtt = nullptr;
    QCheckBox* ckTout = nullptr;
    QListWidget* cklAtt = nullptr;
    QComboBox* aeColor = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    class cWindowSteps;
    void BuildControls();
    void BuildDialogs();
    void ConnectHandlers();
    void SetRow(int row, const stKmlRow& values, const cDefinition* definition);
    cEDIGEO* ReaderInUse() const;
    QString IconFolder() const;

    cEDIGEO* Reader = nullptr;
    std::unique_ptr<platform::IniFile> Settings;
    int ColorColumn = -1;
    int ColorRow = -1;
    bool Shown = false;
    stKmlRunResult lastRun;
};

// The start-up's window, kept hidden until the program ends; null before
// and after.
extern TFKML* FKML;

// Fills a source-system combo with the main window's list and selects the
// loaded exchanges' system in it (TMainForm::SelectLotSystem); installed with
// the window's maker; false when there is no main window. While it is null
// or answers false, the window fills the combo from the conversion library's
// list and selects the exchanges' system itself.
inline bool (*KmlSourceSystems)(QComboBox* combo) = nullptr;

// The 40 colours of the selector, packed 0x00BBGGRR, with their names.
struct stKmlPaletteColour {
    int32_t Colour;
    const char* Name;
};
extern const stKmlPaletteColour kKmlPalette[40];
