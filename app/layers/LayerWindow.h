#pragma once
// LayerWindow.h: TTFLayer, the layer table window ("Gestion des Layers"), a
// tool window that stays on top, made hidden by the CAD view window. Its grid
// shows one row per layer of the active document's drawing: visibility, lock,
// colour, data-table flag, name, line type and printability, each switched
// from its cell, with the commands "Ajouter", "Supprimer" and "Vider".
//
// The grid's first row is its header; data rows are the table's rows, each
// holding in column 0 the engine handle of its layer (kLayerRole). Every
// image cell carries its image number (kImageRole) beside its icon.
#include "drawing/document/WorkspaceServices.h"

#include <QTreeWidget>
#include <QWidget>

class QAction;
class QComboBox;
class QInputDialog;
class QMenu;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QToolButton;
class cColorSelector;
class TTFLayer;

// The layer tree: a drag carries the handle of the dragged layer (never an
// item: the tree may be rebuilt while the drag runs); hovering and dropping
// go to the window's handlers.
class cLayerTree : public QTreeWidget {
    Q_OBJECT
public:
    // The drag's data format: the layer's handle as decimal text.
    static const QString kLayerMime;

    cLayerTree(TTFLayer* window, QWidget* parent);

protected:
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TTFLayer* window_;
};

class TTFLayer : public QWidget, public cLayerWindowService {
    Q_OBJECT
public:
    // The data each grid cell holds besides its text.
    static constexpr int kLayerRole = Qt::UserRole;       // column 0: the layer's handle
    static constexpr int kImageRole = Qt::UserRole + 1;   // an image cell: its image number (-1: none)
    static constexpr int kColorRole = Qt::UserRole + 2;   // column 3: the colour value shown

    explicit TTFLayer(QWidget* owner);
    ~TTFLayer() override;

    // Rebuilds the grid from the active document's drawing.
    void FillTable();
    // Fills the last row from the layer in its column 0, then appends an empty row.
    void FillRow(int row);
    // 1 when a data row shows exactly this name in column 5, else 0.
    int NameExists(const QString& name) const;

    // The reader's classes changed (the main window tells it): the tree is
    // rebuilt from the drawing, and the grid too while the window shows.
    Q_INVOKABLE void FollowReading();

    // cLayerWindowService
    void Refresh(int32_t flag) override;
    void FillTree() override;
    void ResetGisLayers() override;

    // The grid's handlers, connected once; rows are the table's rows (the
    // header is not one of them).
    void Table1ClickCell(int row, int column);
    void TableComboChange(int index);
    void TableCellValidate(int row, int column, const QString& text);
    void TableFixedCellClick(int row);
    void TableGridHint(int row, int column, QString& hint) const;
    void aeColorSelectColor(int32_t color);
    void TableControlEditDone();
    void AjouteClick();
    void SupprimeClick();
    void ViderClick();
    void ddLayerDropDown();
    void ddLayerDropUp();

    // ---- The layer tree (LayerTree.cpp)
    // The first top-level node whose layer's parent id is the id, or whose
    // layer is a group made by the grouping button (parent -1) or a
    // reference's own layer (parent minus its id) of that id; null if none.
    QTreeWidgetItem* FindGroupNode(int32_t id) const;
    // True when the node's data, read as a signed number, is negative.
    bool IsGroupNode(const QTreeWidgetItem* node) const;
    // The layer (or entity) a node stands for; 0 for the root.
    static LcHandle NodeHandle(const QTreeWidgetItem* node);
    static int NodeImage(const QTreeWidgetItem* node);
    // Lists the layer node's entities as its children.
    void TVLayerExpanding(QTreeWidgetItem* node);
    // The dragged layer hovers over the node: moves it into the group (or
    // back to the top level over "Dessin") when the rules allow; answers
    // whether the drop is accepted. The tree is rebuilt once the event has
    // returned.
    bool TVLayerDragOver(LcHandle dragged, QTreeWidgetItem* target);
    // The release: nothing more (the move happened while hovering).
    void TVLayerDragDrop();

    // ---- The tree's commands (LayerTreeCommands.cpp), on the selected node
    // The click in a node's icon zone: shows or hides its layer, or every
    // layer of its group.
    void IconZoneClick(QTreeWidgetItem* node);
    void TVLayerDblClick();
    // Asks the group's name ("Nom du regroupement") and makes its head.
    void bGrouperClick();
    void bIsoleClick();
    void Isole2Click();
    void AdvToolBarButton1Click(); // "Supprimer un Layer"
    void Infos1Click();
    void Slectionner1Click();
    void AdvToolBarButton3Click(); // "Tronconne les polylignes en segments"
    // Shows the pop-up menu's items by the selected layer's category.
    void popTVLayerPopup();
    void Voirlatable1Click();
    // The hidden menu item "Grouper": every layer of the tree gets parent -1.
    void Grouper2Click();
    void AdvToolBarButton2Click(); // "Dispatcher suivant le type d'objet"
    void AdvToolBarButton4Click(); // "Rafraichi la liste des layers"
    // A node of the check tree TVTable changed: every node below its top
    // level gives its ticked state to its layer's data-table flag.
    void TVTableChange();
    // The layer of the selected node below the top level (0 when none).
    LcHandle SelectedLayer() const;
    // The text asked by the grouping (null: the dialog asks the user).
    QString (*AskGroupName)(QWidget* owner) = nullptr;

    // The layer of a data row (0 for the trailing empty row).
    LcHandle RowLayer(int row) const;
    // The data row of the layer; -1 when the grid shows none.
    int LayerRow(LcHandle layer) const;
    // The grid sorted by the sort column in its order.
    void SortTable();
    // A header click: that column ascending, or the same column reversed.
    void TableHeaderClick(int column);

    QWidget* panGrid = nullptr;    // the drop-down's grid, shown while ddLayer is down
    QWidget* panTVLayer = nullptr; // the tree and its toolbar
    QTableWidget* Table = nullptr;
    QComboBox* cbChoix = nullptr;
    cColorSelector* aeColor = nullptr;
    QComboBox* TableCombo = nullptr; // the line-type list of column 6
    QPushButton* Ajoute = nullptr;
    QPushButton* Supprime = nullptr;
    QPushButton* Vider = nullptr;
    QToolButton* ddLayer = nullptr;
    // The drop-down's footer buttons, with no behaviour of their own.
    QPushButton* ddLayerFermer = nullptr;
    QPushButton* ddLayerAJouter = nullptr;
    QPushButton* ddLayerSupprimer = nullptr;
    QPushButton* ddLayerVider = nullptr;
    QStatusBar* stBar = nullptr;
    cLayerTree* TVLayer = nullptr;
    QTreeWidget* TVTable = nullptr; // the data tables' check tree (nothing fills it)
    // Present without behaviour: the block tree (nothing fills it), the
    // tree's mode ("Par Layer", "Par Type", "Par Bloc") and the group-name
    // dialog (never shown).
    QTreeWidget* TVBloc = nullptr;
    QComboBox* cbMode = nullptr;
    QInputDialog* asGroupe = nullptr;
    QToolButton* bIsole = nullptr;
    QToolButton* bGrouper = nullptr;
    QToolButton* bSupprimeLayer = nullptr;
    QToolButton* bTronconne = nullptr;
    QToolButton* bDispatche = nullptr; // AdvToolBarButton2
    QToolButton* bRafraichi = nullptr; // AdvToolBarButton4
    bool Isole = false; // the hidden menu item "Isole"'s tick
    QMenu* popTVLayer = nullptr;
    QAction* Voirlatable1 = nullptr;
    QAction* CreeruneTable1 = nullptr;
    QAction* Infos1 = nullptr;
    QAction* Slectionner1 = nullptr;
    QAction* Grouper2 = nullptr;
    QAction* Isole2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The image of an image cell.
    void SetImage(int row, int column, int image);
    void SetColorCell(int row, int32_t color);
    // The grid's current row moved to the first row and back, then the
    // engine window redrawn.
    void RefreshRow(int row);
    void MarkCurrent(int row);
    void SetNodeImage(QTreeWidgetItem* node, int image) const;
    // The image of an entity's node: the kind of its geometry (none for
    // the kinds without one).
    void SetEntityNodeImage(QTreeWidgetItem* node, LcHandle entity) const;
    QTreeWidgetItem* AddLayerNode(QTreeWidgetItem* parent, const cLayer& layer, const QString& text) const;

    bool rebuildQueued_ = false;
    int colorColumn_ = 0;
    int colorRow_ = 0;
    // The layer whose line type the list of column 6 offers (0: none); a
    // rebuild of the grid may give its row to another layer meanwhile.
    LcHandle comboLayer_ = 0;
    // The grid's sort: the column and whether it is descending; a second
    // click on the same header reverses it.
    int sortColumn_ = 7;
    bool sortDescending_ = false;
    // The drawing whose visibilities were saved by isolating (0: none
    // saved); they stay saved until a restore puts them back.
    LcHandle isolatedDrawing_ = 0;
    bool filling_ = false;
};

// Makes the window (the maker of WindowMakers.LayerWindow).
QWidget* MakeLayerWindow(QWidget* owner);
// The image of a number of the window's image list.
QIcon LayerImage(int image);
