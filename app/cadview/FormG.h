#pragma once
// FormG.h: TFormG, the CAD view window: a tool window of the main window,
// hidden until the main window's "Fenêtre CAO" shows it. It owns the
// start-up and the shut-down of the CAD engine, the engine-event handler
// list through which every window subscribes to the engine's events, the
// command registry, the layer window, the list of external references, and
// the controls that the main window hands to the drawing document (the
// panels PanProp and PanCmd, the progress bar Jauge of its status bar).
//
// Its controls carry the CAD workspace: the actions that send engine
// commands (FormGActions.cpp), the snap switches and their sticky menu asSnap
// (FormGSnaps.cpp), the nine-panel status bar and the layout of the engine
// windows (FormGStatus.cpp), the coordinate-system menu asSysCoord
// (FormGCoordinates.cpp), the input dialogs of the surveying command
// (InputDialogs.h), the drawing-file commands, the colour button, the side
// panels (FormGFiles.cpp) and the external-reference panel
// (FormGReferences.cpp).
#include "app/cadview/FormGActionTable.h"

#include "drawing/document/EventHandlers.h"
#include "drawing/document/WorkspaceServices.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QToolBar;
class QToolButton;
class cCadStatusBar;
class cColorSelector;
class cInputDialog;
class cLCmd;
class cStickyMenu;
class cTouchKeyboard;
class cUnXRef;

class TFormG : public QWidget, public cSnapMenu, public cLayerDropDown {
    Q_OBJECT
public:
    // Builds the window as a tool window of the owner (hidden):
    // handler list, command registry, layer window, reference list, the
    // engine loaded and given its settings; then FormCreate. The snap menu
    // and the layer drop-down are installed in WorkspaceServices.
    explicit TFormG(QWidget* owner);
    // Events off first; the snap menu and the layer drop-down uninstalled;
    // the handler list, the layer window, the active document V and the
    // reference list freed; the engine uninitialised and unloaded.
    ~TFormG() override;
    TFormG(const TFormG&) = delete;
    TFormG& operator=(const TFormG&) = delete;

    // The creation handler, run at the end of the construction: the models and
    // temporary folders, lcInitialize, the engine's French texts.
    void FormCreate();

    // The language file of the engine, program folder + "Languages/french.lng".
    static QString LanguageFile();

    // ---- Services of the interactive commands
    // Puts tbConvert, tbHelmert and tbMetre back on this window; 1.
    int RestoreToolBars();
    // RestoreToolBars, then the toolbar docked on the document's top dock; 0.
    int DockToolBar(QToolBar* toolbar);
    // The dialog InputStandard with the title, the content and the panel as
    // its input control; answers its modal result (1 OK, 2 cancel).
    int AskPanel(QWidget* panel, const QString& title, const QString& content);
    // The dialog Inp over an edit holding the initial value with that many
    // decimals, shown until OK on a number or cancel; the value is the
    // number typed (initial value on cancel). Answers the last modal result.
    int AskNumber(const QString& title, const QString& content, int decimals, double& value, double initial);
    // The dialog InputStandard over panAbsOrd, shown again after the box
    // "Entrez une valeur numérique !" until OK finds a number in both edits,
    // or cancel. Answers the last modal result (1 OK, 2 cancel).
    int AskAbscissaOrdinate(const QString& title, const QString& content);
    // The numbers typed in aeAbs and aeOrd; false, the values untouched, when
    // either edit holds no number.
    bool AbscissaOrdinate(double& abscissa, double& ordinate) const;

    // ---- Actions (FormGActions.cpp)
    void _ExecExecute(QAction* action);
    void _CustomExecute(QAction* action);
    // The action of that Tag in the snap list; null when none.
    QAction* SnapAction(int32_t tag) const;

    // ---- Snaps (FormGSnaps.cpp)
    void tbSnapClick(QAction* sender);
    void UpdateSnapActions(QAction* leftAlone);
    void SnapOkExecute();
    void _SnapExecExecute(QAction* action);
    // cSnapMenu: asSnap at a point of the screen.
    void ShowMenu(int x, int y) override;

    // ---- Status bar and layout (FormGStatus.cpp)
    void stBarPanelClick(int panel);
    void stBarPanelRightClick(int panel);
    void PanDessinResize();
    void DossierNumeroClick();

    // ---- Coordinate-system menu (FormGCoordinates.cpp)
    // asSysCoord at the point of the screen (the menu's top left).
    void PopupSysCoord(const QPoint& at);
    void asSysCoordMenuShow();
    void cbSysSourceChange();
    void cbSysDestChange();
    void AnnulerClick();
    void TransformePlanClick();
    void AffichageCoordClick();
    // The display of converted coordinates on or off, the main window's
    // "Affiche les coordonnées" box following it.
    void ShowConvertedCoordinates(bool on);

    // ---- Drawing files and side panels (FormGFiles.cpp)
    void fOuvrirExecute();
    void fNewExecute();
    void fSauveExecute();
    // True when the drawing was written.
    bool fSaveAsExecute();
    void fRecentExecute();
    void fAddDrwExecute();
    void fFileBlocAddExecute();
    void FFermerExecute();
    void fImprimeExecute();
    // While a run is under way (RunState.h) the commands that replace the
    // drawing or read one into it are disabled (and refuse with a box), then
    // enabled again as they were.
    void FollowRunState(bool underWay);
    // Before a command replaces the drawing: true when it holds nothing
    // (no exchange read, no entity in its model space) or the user answered
    // Yes to "On efface les données en cours ?".
    bool MayReplaceDrawing() const;
    // After the drawing was replaced: the main drawing's readings are
    // cleared as the main window's "Nouveau" clears them.
    void DrawingReplaced();
    void dImageExecute();
    void dMiseEnPageExecute();
    void divCaptureVideoExecute();
    // The video capture window "Capture Vidéo", shown when flag is not 0.
    void ShowVideoForm(int flag);
    void WEBNomExecute();
    void WEBIPExecute();
    void WEBConnectExecute();
    void TopoExecuteExecute(QAction* action);
    void ProfExecExecute(QAction* action);
    void bColorClick();
    void AdvToolBarButton1Click();
    void Button5Click();
    void ckDessinClick();
    void ckCodeVisibleClick();
    // cLayerDropDown: the current layer's name in ddLayer.
    void SetText(const QString& text) override;

    // ---- External references (FormGReferences.cpp)
    void ddXRefDropDown();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void bRefLockClick();
    void cklRefClick();
    void cklRefClickCheck(QListWidgetItem* item);
    void ckRefGriseClick();
    void fColRefSelectColor();
    void Charger1Click();
    void Decharger1Click();
    void Griser1Click();
    void Visible1Click();
    void Lock1Click();
    void Recharge1Click();
    void Slectionnable1Click();
    // The reference of the selected item of cklRef; null when none is selected.
    cUnXRef* SelectedReference() const;

    // ---- Members
    std::unique_ptr<cEventHandlerList> Handlers; // installed as WorkspaceServices.Handlers
    std::unique_ptr<cLCmd> Commands;             // installed as LCmdRegistry
    int32_t StoredSnapMask = 0;                  // the object-snap mask last read back from the view
    int32_t ObjectSnapsOff = 0;                  // the negation of "Active les accrochages" as last applied
    int32_t PropertyPanelLeft = 0;               // 0: the property panel docks on the right, 1: on the left
    // Optional hook of the file commands (2, 0, a "Fichier : " text); nothing sets it.
    void (*StatusTextCallback)(int32_t, int32_t, const QString&) = nullptr;

    // ---- Controls the main window hands to the drawing document
    QWidget* dTop = nullptr;          // top dock of the toolbars
    QWidget* PanProp = nullptr;       // property panel
    QWidget* PanCmd = nullptr;        // command panel
    cCadStatusBar* stBar = nullptr;   // status bar of nine panels, holding Jauge
    QProgressBar* Jauge = nullptr;    // progress bar of the document's file and regeneration progress

    // ---- Layout
    QWidget* PanDessin = nullptr;     // drawing panel
    QFrame* Split = nullptr;          // splitter beside the property panel

    // ---- Actions, one member per line of the action table
#define VQ_DECLARE_ACTION(name, tag, caption, category, handler) QAction* name = nullptr;
    VQ_FORMG_ACTIONS(VQ_DECLARE_ACTION)
#undef VQ_DECLARE_ACTION
    QList<QAction*> ActionSnap;       // the snap list (17 actions)
    QMenuBar* mmMain = nullptr;       // one menu per category of actions

    // ---- Toolbars
    QToolBar* tbFichier = nullptr;
    QToolBar* tbLayer = nullptr;
    QToolBar* tbSnap = nullptr;
    QToolBar* tbDessin = nullptr;
    QToolBar* tbModif = nullptr;
    QToolBar* tbZoom = nullptr;
    QToolBar* tbMesure = nullptr;
    QToolBar* tbConvert = nullptr;
    QToolBar* tbHelmert = nullptr;
    QToolBar* tbMetre = nullptr;
    QToolButton* AdvToolBarButton1 = nullptr; // refresh
    QToolButton* bColor = nullptr;            // "   Couleur    "
    QToolButton* ddLayer = nullptr;           // "Layer": the current layer's name
    QToolButton* ddXRef = nullptr;            // "Ref": opens panRef
    QPushButton* GO = nullptr;                // of tbConvert, no handler
    QComboBox* cbSource = nullptr;            // of tbConvert
    QComboBox* cbDest = nullptr;              // of tbConvert
    int32_t bColorValue = 0;                  // the colour the button shows (0x00BBGGRR)
    int32_t bColorFontColor = 0;              // 1 when the button's colour is 0, else 0

    // ---- Snap menu
    cStickyMenu* asSnap = nullptr;
    QButtonGroup* bgSnap = nullptr;
    QCheckBox* ckSnapOk = nullptr;
    QCheckBox* ckPolaire = nullptr;
    QCheckBox* ckOrtho = nullptr;
    QPushButton* bSnapOk = nullptr;           // "OK"

    // ---- Coordinate-system menu
    cStickyMenu* asSysCoord = nullptr;
    QPushButton* bAnnuler = nullptr;          // "Annuler"
    QWidget* panSysCoord = nullptr;
    QComboBox* cbSysSource = nullptr;         // "Systeme origine"
    QComboBox* cbSysDest = nullptr;           // "Sys Coord Affiché"
    QPushButton* bTransforme = nullptr;       // "Transforme le plan"
    QPushButton* bAffichage = nullptr;        // "Affichage des coordonnées"

    // ---- Input dialogs
    cInputDialog* InputStandard = nullptr;
    cInputDialog* Inp = nullptr;
    // Asks whether a modified drawing is saved before it closes; a document
    // never asks (ccVec::CanClose answers 1), so nothing shows it.
    cInputDialog* tdFermer = nullptr;
    QLineEdit* InpEdit = nullptr;             // the edit of Inp
    QWidget* panAbsOrd = nullptr;
    QLineEdit* aeAbs = nullptr;               // "Abscisse "
    QLineEdit* aeOrd = nullptr;               // "Ordonée "

    // ---- On-screen keyboard
    cTouchKeyboard* Clavier = nullptr;
    QLineEdit* DossierNumero = nullptr;

    // ---- References panel
    QWidget* panRef = nullptr;
    QListWidget* cklRef = nullptr;
    QPushButton* Button2 = nullptr;           // "+"
    QPushButton* Button3 = nullptr;           // "-"
    QPushButton* Button4 = nullptr;           // "RAZ"
    QToolButton* bRefLock = nullptr;
    int bRefLockImage = 64;                   // 63 locked, 64 not
    QCheckBox* ckRefGrise = nullptr;          // "Griser"
    cColorSelector* fColRef = nullptr;
    QMenu* popFDP = nullptr;
    QAction* Ajouter1 = nullptr;
    QAction* Charger1 = nullptr;
    QAction* Decharger1 = nullptr;
    QAction* Griser1 = nullptr;
    QAction* Visible1 = nullptr;
    QAction* Lock1 = nullptr;
    QAction* Recharge1 = nullptr;
    QAction* Slectionnable1 = nullptr;

    // ---- Side pages: folder, page set-up, points, topography
    QTabWidget* pcSide = nullptr;
    QLineEdit* aeDir = nullptr;
    QPushButton* Button5 = nullptr;           // "..."
    QWidget* panMEP = nullptr;
    QComboBox* cbFormatPage = nullptr;        // paper sizes of the page set-up panel
    QComboBox* cbOrientation = nullptr;
    QComboBox* cbEchelle = nullptr;
    QComboBox* cbCodes = nullptr;
    QListWidget* cklCode = nullptr;
    QCheckBox* ckCodeVisible = nullptr;       // "Tout visible / invisble"
    QCheckBox* ckDessin = nullptr;            // "DESSIN"
    QWidget* VideoForm = nullptr;             // "Capture Vidéo"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closed: the page set-up panel goes back on its tab.
    void hideEvent(QHideEvent* event) override;

private:
    void BuildLayout();
    void BuildActions();
    void BuildMenus();
    void BuildToolBars();
    void BuildSnapMenu();
    void BuildSysCoordMenu();
    void BuildDialogs();
    void BuildSidePanels();
    // The side pages in scroll areas, the tabs' texts whole.
    void FitSidePages();
    void BuildReferencePanel();
    void BuildLayoutOfDrawingRow();
    // The paper sizes, orientations and scales of the page set-up panel.
    void FillPageSetup();
    // "Mise en Page" puts the page set-up panel into the owner window, over
    // the top-right corner of its drawing (PageSetUpArea): on no menu,
    // toolbar, panel or command line of it, clear of this window, kept
    // there when the drawing moves or changes size. ReturnPageSetUp puts it
    // back on its tab, whose page (PageSetUpPage) waits for it meanwhile.
    void PlacePageSetUp();
    void ReturnPageSetUp();
    QWidget* PageSetUpArea() const;
    QPointer<QScrollArea> PageSetUpPage;
    QPointer<QWidget> PageSetUpWatched;
    // The open dialog of the reference files with that filter preselected:
    // the chosen file, or an empty text when cancelled or refused (a DWG
    // file, with its box).
    QString AskReferenceFile(int filterIndex);
    // Reports "Fichier : " and the drawing's file name to the status-text hook.
    void ReportFile();
    // The cklRef items of the document's references.
    void FillReferenceList();
    // Redraws the document's window.
    void RedrawView();

    QWidget* toolBarRow_ = nullptr;        // where the toolbars sit on this window
    class QHBoxLayout* drawingRow_ = nullptr; // PanDessin, Split and PanProp, in the side's order
    // The drawing-file actions FollowRunState disabled when the run began.
    QList<QAction*> runDisabled_;
};

// The CAD view window, made by the main window's construction.
inline TFormG* G = nullptr;
// The layer table window, made and freed by the CAD view window; null while
// no maker is installed (app/WindowMakers.h).
inline QWidget* TFLayer = nullptr;
// The on-screen keyboard switch, 0 at construction.
inline uint8_t TouchKeyboardAuto = 0;
