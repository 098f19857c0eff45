#pragma once
// Aspect.h: TAspect, the window "Représentation graphique": the look of
// every object class of the reader (layer name, colour, surface hatch and
// fill colour, block symbol, visibility) in a grid with one tab per kind,
// the application of the edits to the main drawing, the representation
// tables (.DLX) and the prototype drawing (proto.lcd) whose layers and blocks
// are offered as choices and copied from.
//
// The main window creates it once, right after the reader (EdigeoReader),
// with itself as owner (the construction reads the default table), loads
// the prototype (LoadPrototype of PrototypePath), shows it modeless
// for "Représentation" and calls LoadDefaultRepresentation again on
// "Nouveau"; the batch run calls LoadDefaultRepresentation before it reads
// and RebuildSurfaceFills after a change of coordinates of the whole
// drawing, on an instance that is never shown. Aspect points to the window.
//
// The grid: the header row is the table's header; grid rows are counted from
// 0 below it. Column 0 is a fixed 20-pixel column; 1 "Code" (LAB, " " on a
// member row of a split class), 2 "Libelle" (LIB, "==>" ATTV " " ATTL on a
// member row), 3 "Nbre" (entities of the class; on a group row the sum of
// its members), 4 "V" (VIS, a check box "1"/"0"), 5 "Layer" (LAY), 6 "Coul"
// (COU, a swatch), 7 (TRA, a check box on "Surfaces"), 8 "Bord" (BOR, a
// swatch unless -1), 9 "Bloc" (BLO), 10 (hidden) the Id of the class, "0"
// on a group row. A row holds the Id, never the class itself: a class that
// is gone (the reader was reset) does nothing, and the grid is filled again.
// Colours are palette numbers (Representation.h).
#include "edigeo/representation/FloatingPanel.h"
#include "edigeo/representation/Representation.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPainter;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTableWidget;
class cDefinition;
class cEDIGEO;
class cV;

class TAspect : public QDialog {
    Q_OBJECT
public:
    // The grid's columns.
    enum Column {
        ColFixed = 0,
        ColCode = 1,
        ColLibelle = 2,
        ColNbre = 3,
        ColVisible = 4,
        ColLayer = 5,
        ColColor = 6,
        ColFill = 7,
        ColBorder = 8,
        ColBlock = 9,
        ColClass = 10,
        ColumnCount = 11,
    };

    // Sets Aspect; reads the current table (Defaut.dlx of the settings
    // folder) into the reader's rows; no prototype document yet.
    explicit TAspect(QWidget* owner);
    // Deletes the prototype document; Aspect is cleared.
    ~TAspect() override;

    // ---- Operations the program calls
    // Reads the table path into the rows, then loads the prototype path
    // into the prototype document (made when missing).
    void LoadDefaultRepresentation();
    // Loads a drawing file as the prototype (the document is made on first
    // need, its window in the panel "Prototype"): its layers and blocks are
    // listed, its blocks become available by name in the main drawing, and
    // "Voir" is enabled. A file the engine cannot read leaves the prototype
    // as the engine leaves it.
    void LoadPrototype(const QString& path);
    // The layer list: the prototype's layers, plus "0" (colour 7) when it
    // has none, in alphabetical order.
    void FillLayerList();
    // The block list: the prototype's blocks in alphabetical order.
    void FillBlockList();
    // Applies every modified class to the main drawing (see
    // ApplyModifiedClasses), the prototype's blocks made available first;
    // every backup is dropped. Run by "Appliquer" and OK.
    void ApplyRepresentation();
    // After a change of coordinates of the whole drawing: the surface
    // classes' fills again, and their layers' visibility (RebuildClassFills).
    void RebuildSurfaceFills();
    // "XXX1", "XXX2" ... for the unnamed line types of the main drawing, then
    // the main drawing is regenerated.
    void NameUnnamedLineTypes();

    // ---- Operations inside the window
    // Fills the grid with the classes of that kind (-1 every kind), the tab
    // of the kind made active.
    void FillGrid(int kind);
    // Takes a grid row into its class and marks it modified. A cell of
    // column 4, 6, 7 or 8 that holds no integer (empty and "-" read 0) stops
    // with an error box naming the column and the text; the fields taken
    // before it stay taken.
    void CommitRow(int row);
    // A fresh backup copy for every class.
    void BackupClasses();
    // Hides "Layers", "Liste des Blocs", "Couleur" and "Bordure".
    void HidePickPanels();

    // ---- State
    QString TablePath;      // Defaut.dlx of the settings folder at construction
    QString PrototypePath;  // proto.lcd of the settings folder at construction
    int CurrentKind = 4;    // 4 surfaces, 3 lines, 5 texts, 2 points, 0 other
    // The prototype document, nullptr until first needed.
    cV* PrototypeDocument() const { return Prototype.get(); }
    // One row per layer of the prototype (name, colour number 1127), and the
    // names of its blocks.
    struct stPrototypeLayer {
        QString Name;
        int Color = 7;
    };
    std::vector<stPrototypeLayer> TableLayer;
    QStringList TableBloc;

    // The class of a grid row, nullptr for a group row, an empty row or a
    // class that is gone.
    cDefinition* ClassOfRow(int row) const;
    // The cell text, "" for an empty cell.
    QString CellText(int row, int column) const;
    void SetCellText(int row, int column, const QString& text);
    bool IsCheckCell(int row, int column) const;

    // ---- Controls, named as in the form
    QTabBar* tsDef = nullptr;
    QTableWidget* Table = nullptr;
    QPushButton* Button5 = nullptr;  // "Charger Table"
    QPushButton* Button3 = nullptr;  // "Sauve Table"
    QLabel* Label2 = nullptr;        // "Table : Defaut.dlx"
    QCheckBox* ckTous = nullptr;     // "Visibilite"
    QCheckBox* ckPresents = nullptr; // "Présents dans transfert"
    QPushButton* Button7 = nullptr;  // "Imprimer"
    QGroupBox* gbPrototype = nullptr;
    QPushButton* Button1 = nullptr;  // "Charger"
    QCheckBox* ckVoir = nullptr;     // "Voir"
    QPushButton* Button8 = nullptr;  // "Sauve Proto"
    QPushButton* BitBtn1 = nullptr;  // Cancel
    QPushButton* BitBtn2 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // "Appliquer"
    QProgressBar* Jauge = nullptr;
    // The floating panels over the grid and what they hold.
    cFloatingPanel* pnLayer = nullptr;       // "Layers"
    QListWidget* lbLayer = nullptr;
    cFloatingPanel* pnBloc = nullptr;        // "Liste des Blocs"
    QListWidget* lbBloc = nullptr;
    cFloatingPanel* pnCouleur = nullptr;     // "Couleur"
    QListWidget* lbCouleur = nullptr;
    cFloatingPanel* pnCouleurBord = nullptr; // "Bordure"
    QListWidget* lbCouleurBord = nullptr;
    cFloatingPanel* pnFichiers = nullptr;    // "Fichiers Existants ..."
    QRadioButton* rbRemplacer = nullptr;     // "Remplacer le fichier"
    QRadioButton* rbModifier = nullptr;      // "Ajoute et modifie les définitions "
    QRadioButton* rbAjouter = nullptr;       // "Ajouter les nouvelles définitions"
    QPushButton* bAnnule = nullptr;          // "Annuler"
    QPushButton* Button6 = nullptr;          // "OK"
    QPushButton* Button4 = nullptr;          // "Ajoute les nouvelles définitions", no action
    cFloatingPanel* twProto = nullptr;       // "Prototype"
    QWidget* pnProtoBar = nullptr;
    QLabel* Label1 = nullptr;                // "----"
    QPushButton* bCopie = nullptr;           // "Copier"

    // ---- Event handlers
    void FormShow();
    void FormActivate();
    void FormHide();
    void FormCloseQuery();
    void AdvPageControl1Change();
    void TableClickCell(int row, int column);
    void TableRightClickCell(int row, int column);
    void TableDblClickCell(int row, int column);
    void TableCellChanging(int rowLeft);
    void TableExit();
    void TableCheckBoxClick(int row, int column, bool state);
    // The background of a cell; false where the grid's own colour stays.
    bool TableGetCellColor(int row, int column, QColor& color) const;
    // Draws the swatch of a colour cell into its rectangle; false when the
    // cell shows no swatch (its text is drawn instead).
    bool TableDrawCell(QPainter* painter, const QRect& rect, int row, int column) const;
    QString TableGridHint(int column) const;
    bool TableCanEditCell(int row, int column) const;
    void lbLayerClick(QListWidgetItem* item);
    void lbBlocClick(QListWidgetItem* item);
    void lbCouleurClick(QListWidgetItem* item);
    void lbCouleurBordClick(QListWidgetItem* item);
    void lbCouleurDrawItem(QPainter* painter, const QRect& rect, int index) const;
    void lbCouleurBordDrawItem(QPainter* painter, const QRect& rect, int index) const;
    void Button1Click();
    void ckVoirClick();
    void twProtoResize();
    void bCopieClick();
    void Button8Click();
    void Button5Click();
    void Button3Click();
    void Button6Click();
    void bAnnuleClick();
    void ckTousClick();
    void ckPresentsClick();
    void Button2Click();
    void BitBtn2Click();
    void BitBtn1Click();
    void Button7Click();

    // The grid's pages for the print preview and the printing: the rows of
    // the tab shown, with their header on every page.
    void PaintGridPages(QPrinter* printer) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape is Cancel.
    void reject() override;

private:
    void BuildControls();
    void BuildPanels();
    // Headers and shown columns of the tab of a kind.
    void SetTabColumns(int kind);
    static int KindOfTab(int tab);
    static int TabOfKind(int kind);
    // The class row and group row writers of FillGrid.
    void WriteGroupRow(int row, const cDefinition& definition, int count);
    void WriteClassRow(int row, const cDefinition& definition, int count);
    void SetCheckCell(int row, int column, bool check);
    // The integer of a cell for CommitRow; false (after the error box) for a
    // text that is no integer.
    bool CellInteger(int row, int column, int& value) const;
    bool IsGroupRow(int row) const;
    // Opens a pick panel with its top left corner at a cell.
    void ShowPanelAtCell(cFloatingPanel* panel, int row, int column);
    // The pick panels a right or double click opens.
    void OpenCellPanel(int row, int column);
    // A reset of the reader since the grid was filled: the grid is filled
    // again and true is answered (the action that asked does nothing).
    bool RefillWhenStale();
    // The layer colour of a class as a layer choice sets it.
    void ColorClassLayer(const cDefinition& definition);
    // A run over the classes with the wait cursor and the progress bar,
    // the main drawing regenerated after it; nothing without a reader or a
    // main drawing.
    void RunOverClasses(const std::function<void(cEDIGEO&, const RepresentationProgress&)>& run);

    // Whether a grid row holds a class (not a group or empty row).
    bool IsClassRow(int row) const;

    std::unique_ptr<cV> Prototype;
    // Generation of the reader's classes when the grid was filled.
    int FilledGeneration = -1;
    // CommitRow runs (its error box must not start it again).
    bool Committing = false;
};

// The representation window of the program (nullptr before it exists).
extern TAspect* Aspect;
