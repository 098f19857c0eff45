#pragma once
// Proto.h: TFProto, the definitions editor. It keeps a library of drawing
// definitions, each a prototype entity on a layer of the definition's name,
// in a drawing of its own loaded from the definitions file; lists them in a
// tree by kind ("Surfaces", "Linéaires", "Textes", "Cotations"); adds,
// modifies and deletes them, writing the file at once; and, when a
// definition is clicked, starts "CONTOUR" or "LIGNE" so that the next figure
// of the active document takes the definition's layer and look. A plain
// entry ("- Polygone -" ...) starts the engine's own drawing command. A
// second panel lists the active document's entities by type.
//
// Every document owns one editor, made hidden when the document is made
// (WorkspaceServices.MakeDefinitionsEditor); the active document's is FProto.
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/DrawingWrappers.h"
#include "drawing/wrappers/Selection.h"

#include <QWidget>

class QAction;
class QButtonGroup;
class QDialog;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFProto : public QWidget, public cDefinitionsEditor {
    Q_OBJECT
public:
    // The data a tree node holds: a root its kind (0 surfaces, 1 linear,
    // 3 texts, 4 dimensions), a plain entry -1, a definition the handle of
    // its prototype entity; beside it the node's image number (-1: none).
    static constexpr int kDataRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;
    // The grid's columns of an entity row: "Objet" its type name, holding
    // the entity's handle; "Proto" its definition code. A heading row of a
    // type holds the type's name under "Objet", spanning to the last column.
    static constexpr int kObjectColumn = 1;
    static constexpr int kCodeColumn = 3;
    static constexpr int kEntityRole = Qt::UserRole;

    explicit TFProto(QWidget* owner);
    ~TFProto() override;

    // cDefinitionsEditor. A new, different name drops what is loaded; an
    // empty or the same name keeps it. Loads the file when not loaded and it
    // exists: 1 when loaded, 0 otherwise.
    int LoadPrototypes(const QString& fileName) override;
    // Rebuilds the tree and copies the definitions' layers into the active
    // document's drawing.
    void FillTree();
    // True when a definition's layer has the name (trimmed; case counts).
    bool NameExists(const QString& name) const;
    // Writes the definitions drawing to its file; on failure shows "Erreur à
    // l'écriture de :" and the file name, the drawing in memory keeping the
    // change. True when written.
    bool SaveDefinitions();
    // Lists the active document's model space in Table, grouped by type.
    void FillGrid();

    // ---- The handlers, connected once (ProtoCommands.cpp)
    void ProtoPlusExecute();
    void InputProtoDialogButtonClick(int button);
    void ProtoModifExecute();
    void iModifProtoDialogButtonClick(int button);
    void ProtoMoinsExecute();
    void ProtoSelectExecute();
    void ProtoAnnuleExecute();
    void bProtoCouleurClick();
    void bProtoCouleurDrawButton();
    void AdvToolBarButton2Click(); // "Charger"
    void ProtoParamMouseEnter() {}
    void TableMouseEnter();

    // The kind chosen in rgType: 0 "Surfacique", 1 "Linéaire", -1 none.
    int TypeIndex() const;
    void SetTypeIndex(int index);
    // The colour text the colour button shows: the active document's current
    // colour (501), or its current layer's colour text when that is "ByLayer"
    // or "ByBlock"; empty without a document.
    QString ShownColorText() const;

    QString FileName;       // the definitions file, empty until given
    cDrw Definitions;       // the definitions drawing
    int32_t Loaded = 0;
    cSelect Selection;

    QWidget* panProtoDessin = nullptr;
    QTreeWidget* TV = nullptr;
    QToolButton* AdvGlowButton1 = nullptr;
    QToolButton* AdvGlowButton2 = nullptr;
    QToolButton* AdvGlowButton3 = nullptr;
    QToolButton* AdvGlowButton4 = nullptr;
    QWidget* panProto = nullptr;
    QLineEdit* aeLayer = nullptr;
    QGroupBox* rgType = nullptr;
    QButtonGroup* rgTypeItems = nullptr;
    QPushButton* bProtoCouleur = nullptr;
    QPushButton* bColor = nullptr;
    QGroupBox* ProtoParam = nullptr;
    QTableWidget* Table = nullptr;
    QToolButton* AdvToolBarButton2 = nullptr;
    QToolButton* AdvToolBarButton1 = nullptr;
    QDialog* InputProto = nullptr;
    QDialog* iModifProto = nullptr;
    QAction* ProtoPlus = nullptr;
    QAction* ProtoMoins = nullptr;
    QAction* ProtoModif = nullptr;
    QAction* ProtoSelect = nullptr;
    QAction* ProtoAnnule = nullptr;
    QMenu* PopupMenu1 = nullptr;

protected:
    // The first showing takes the settings folder's definitions file.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildDialogs();
    void BuildActions();
    // Places panProto into the dialog, runs it and passes its button to the
    // handler (1 OK, 2 Cancel).
    void RunInputDialog(QDialog* dialog, void (TFProto::*handler)(int));
    // The definitions block (drawing property 539).
    LcHandle DefinitionsBlock() const;
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, qint64 data, int image);
    // The prototype being modified (kept while iModifProto is open).
    LcHandle modified_ = 0;
};

// Makes a document's editor, hidden, owned by owner
// (WorkspaceServices.MakeDefinitionsEditor).
cDefinitionsEditor* MakeDefinitionsEditor(QWidget* owner);
// The image of a number of the editor's image list.
QIcon ProtoImage(int image);
