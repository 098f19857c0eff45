#pragma once
// MainForm.h: TMainForm, the main window. Its construction builds the CAD
// workspace (the CAD view window, the drawing document with its engine window
// in Panel1 and the engine's property window in PanProp, the reader, the
// representation window, the coordinate-system lists, the selection
// handler); its activation enables the export commands by what is loaded and
// opens the exchange-selection dialog when nothing is; its commands open and
// clear exchanges, drive the engine's zoom, measure and selection commands,
// start the exporters and the batch run. The window's construction,
// activation and shutdown are in MainForm.cpp, its controls in
// MainLayout.cpp, its actions, menus and toolbar in MainActions.cpp, its
// commands in MainCommands.cpp and its coordinate-system lists in
// CoordinatePanel.cpp.
#include "app/mainwindow/MainStatusBar.h"

#include "drawing/common/CoordConversion.h"
#include "drawing/document/WorkspaceServices.h"
#include "edigeo/MainWindowService.h"
#include "platform/FileDialogs.h"

#include "engine/lcapi.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <memory>

class NavBar;
class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class cAttribut;
class cEDIGEO;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // The client area before the window is maximised.
    static constexpr int kClientWidth = 1216;
    static constexpr int kClientHeight = 641;

    // Builds the workspace in the construction's twenty steps (see
    // MainForm.cpp), then FormCreate. The window is not shown.
    explicit TMainForm(QWidget* owner = nullptr);
    // Frees what the close query has not freed, then the CAD view window
    // (which frees the document and the engine) before the panels that hold
    // the engine's widgets.
    ~TMainForm() override;
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // ---- Construction, activation, shutdown (MainForm.cpp)
    void FormCreate();
    // The engine window follows Panel1, the property window PanProp; nothing
    // without a document window or once the window is closing.
    void FormResize();
    // Events on; a hidden window is shown and nothing more; otherwise the
    // export commands follow what is loaded and, with nothing loaded, no
    // batch entry running and no run under way, the exchange-selection
    // dialog opens (not again for the activation that follows its closing,
    // never while it is up).
    void FormActivate();
    // Frees the export, island and representation windows and the reader;
    // the window is closing from then on. Always allows the close.
    bool FormCloseQuery();
    // The window closed: Closed is emitted; the start-up frees the window.
    void FormClose();

    // ---- Commands (MainCommands.cpp)
    void FicNewExecute();
    void FicAjouteExecute();
    // What "Ajoute" does once the dialog said OK: the reader reads the
    // exchanges of its list into the drawing, layer "0" current, the drawing
    // regenerated. The drawing area paints once, when it is all done: its
    // paints are held meanwhile (the progress window still paints and takes
    // "Annuler"), since each would draw everything read so far.
    void ReadChosenExchanges();
    void FicQuitteExecute();
    void FicListeThfExecute();
    void FicSaveDXFExecute();
    void MenuDeselectExecute();
    void ModeleExecute();
    void MLancerExecute();
    void OutilPrefExecute();
    void OTableLayerExecute();
    void tRepresentationExecute();
    void oDistanceExecute();
    void oSurfaceExecute();
    void oSelByPolyExecute();
    void tMIFMIDExecute();
    void tShapeExecute();
    void tFiltreExecute();
    void tDXFExecute();
    void tVECExecute();
    void tDXFParLotExecute();
    void tWKTExecute();
    void tKMLExecute();
    void ZAllExecute();
    void ZplusExecute();
    void ZmoinsExecute();
    void ZFenExecute();
    void ZPrevExecute();
    void ZoomSelectExecute();
    void APropos1Click();
    void Aide3Click();
    void navBarPanelActivate(int oldPanel, bool& allow, int newPanel);
    void navBarCollapsChange();
    void navBarCollapsedClick();
    void cbFicTHFChange(int index);
    void AdvGlowButton29Click();
    void Button1Click();
    void Button5Click();
    void Button16Click();
    void Button7Click();
    // Hides the representation window, then the shapefile, MIF/MID and SQL
    // export windows that exist.
    void HideExportForms();

    // ---- The CAD workspace's windows (WindowCommands.cpp)
    // "Fenêtre CAO": the CAD view window, a tool window where it covers least
    // of this one's drawing area, holding the controls that act on the
    // active document.
    void FenetreCAOExecute();
    // "Gestion des Layers": the layer table window.
    void GestionLayersExecute();
    // "Définitions": the active document's definitions editor (the document
    // made active first when it is not).
    void DefinitionsExecute();

    // ---- Coordinate-system lists and whole-drawing conversion (CoordinatePanel.cpp)
    // Selects in the list the first item holding the loaded exchanges'
    // projection label and makes that label the conversion's source.
    void SelectLotSystem(QComboBox* list);
    // cbSysSource shows the system the data are in now (after a conversion
    // of the drawing), without asking.
    void ShowDataSystem();
    // The user chose a source: a source other than the exchanges' own is
    // confirmed first (No restores it).
    void cbSysSourceChange();
    // The destination chosen: the conversion's and the reader's.
    void cbSysDestChange();
    // The status bar shows converted cursor coordinates while ticked.
    void ckConvertClick();
    // "Convertir tout le dessin": every entity of the drawing converted from
    // the source to the destination system (hatches removed, the surfaces'
    // fills rebuilt), the reader's system relabelled, the destination made
    // the source. Entities the library could not convert are left as they
    // were and counted in a message.
    void Button17Click();
    // Any panel of the status bar: the CAD view window's coordinate-system
    // menu at the cursor's x, 300 pixels above its y.
    void stBarPanelClick(int panel);

    // ---- Selection information (InfoPanel.cpp): the handler of the
    // engine's selection event, registered as (10, 23, any window): the
    // drawing, its block, the selection's count, its last entity, the window.
    static int32_t OnSelectionEvent(LcHandle drawing, int32_t word1, int32_t word2, int32_t word3, int32_t word4,
                                    int32_t word5);
    // "&Informations": panel 0, following the selection, rebuilt.
    void MenuInfoExecute();
    // The list rebuilt from the engine's selection (mode 1, panel active).
    void ShowSelectionInfo();
    void clbInfoClick();
    void pcInfoChange();
    // The entity highlighted (red, the rest of its object green) and
    // described in Memo1 (and MemoGeo on the "Géométrie" page).
    void ShowObjectInfo(LcHandle entity);
    void ShowObjectGeometry(LcHandle entity);
    // One line "code : value" per attribute that has a value; nothing for null.
    void ShowObjectAttributes(cAttribut* record);

    // Runs engine command n in the document's window (parameter 0); nothing
    // without a document window.
    void RunEngineCommand(int32_t command);
    // The reader's exchange list holds at least one entry.
    bool HasExchanges() const;
    // The one reset of a replaced main drawing (a new one, or a file loaded
    // into it), run by "Nouveau" and by the CAD view window's file commands:
    // the reader forgets every exchange, the caption names none, the
    // loaded-exchange list and its description, the information panel and
    // the overlay points are emptied, the representation window reloads the
    // default table and hides, and the export commands follow (disabled).
    void ClearReadings();
    // ---- A run under way (RunState.h)
    // The commands that would free or replace what a run reads: disabled
    // while any run is under way (their handlers refuse them with a box
    // too), enabled again at its end as they were, the export commands then
    // following what is loaded.
    void FollowRunState(bool underWay);
    // The actions FollowRunState disables.
    QList<QAction*> RunRefusedActions() const;
    // Activation step 3, and after a drawing is replaced: the export
    // commands follow what is loaded (MIF/MID and DXF per exchange with any
    // exchange, the others in the reading mode with drawing; all disabled
    // with nothing loaded); nothing while a run is under way.
    void EnableExportCommands();
    // After a batch run or a reading the user stopped: the caption, the
    // panel "Fichiers chargés", the export commands and, when the drawing
    // was replaced, the information and coordinate panels say what the
    // reader and the drawing now hold. Exchanges read without a drawing
    // (the reduced modes of a model) left nothing in it: they are
    // forgotten. The caption names the last exchange held and the count
    // ("Velquen Lecture : E000AB01.THF   2/2"), or is the unnamed one.
    void ShowHeldData(bool drawingReplaced);
    // Panel "Fichiers chargés": the list of the reader's exchanges and
    // their description.
    void FillExchangeList();
    // The reader's classes changed (cReadingNotice): once a Reset forgot
    // the reading, the information panel lets go of the entities it lists
    // and highlights; the layer window lists the drawing's layers again.
    void FollowReading();

    // Set when the close query accepted the close; resizing does nothing then.
    int Closing = 0;

    // The reader of the program, made by the construction, freed by the close query.
    std::unique_ptr<cEDIGEO> Reader;

    // ---- Controls (MainLayout.cpp)
    QWidget* dTop = nullptr;
    QToolBar* AdvToolBar2 = nullptr;
    QToolBar* AdvToolBar1 = nullptr;
    NavBar* navBar = nullptr;
    QWidget* navInfo = nullptr;
    QWidget* navTHF = nullptr;
    QWidget* navCoord = nullptr;
    QWidget* navRecon = nullptr;
    QWidget* navTools = nullptr;
    QSplitter* AdvSplitter1 = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* PanProp = nullptr;
    QWidget* PanelJauge = nullptr;
    QProgressBar* Jauge = nullptr;
    QLabel* JaugeLabel = nullptr;
    cMainStatusBar* stBar = nullptr;
    QTimer* gTimer = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Popup = nullptr;
    QObject* ActionList1 = nullptr;
    platform::FileDialogRequest OpenDialog1;
    platform::FileDialogRequest OpenDialog2;
    platform::FileDialogRequest SaveDialog1;
    platform::FileDialogRequest SaveDialog2;
    platform::FileDialogRequest SaveParLot;

    // Panel "Informations"
    QPushButton* bActive = nullptr;
    QListWidget* clbInfo = nullptr;
    QToolButton* zSelect = nullptr;
    QCheckBox* zAuto = nullptr;
    QTabWidget* pcInfo = nullptr;
    QWidget* tsInfo = nullptr;
    QWidget* tsGeometrie = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* MemoGeo = nullptr;
    // Panel "Fichiers chargés"
    QComboBox* cbFicTHF = nullptr;
    QToolButton* bDeselectTHF = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    // Panel "Système de Coordonnées"
    QComboBox* cbSysSource = nullptr;
    QComboBox* cbSysDest = nullptr;
    QCheckBox* ckConvert = nullptr;
    QPushButton* Button17 = nullptr;

    // ---- Actions (MainActions.cpp), in the order of their table
    QAction* FicNew = nullptr;
    QAction* FicAjoute = nullptr;
    QAction* FicListeThf = nullptr;
    QAction* FicQuitte = nullptr;
    QAction* FicSaveDXF = nullptr;
    QAction* ZAll = nullptr;
    QAction* Zplus = nullptr;
    QAction* Zmoins = nullptr;
    QAction* ZFen = nullptr;
    QAction* ZPrev = nullptr;
    QAction* ZoomSelect = nullptr;
    QAction* MenuDeselect = nullptr;
    QAction* MenuInfo = nullptr;
    QAction* OutilPref = nullptr;
    QAction* OTableLayer = nullptr;
    QAction* tRepresentation = nullptr;
    QAction* oDistance = nullptr;
    QAction* oSurface = nullptr;
    QAction* oSelByPoly = nullptr;
    QAction* tMIFMID = nullptr;
    QAction* tShape = nullptr;
    QAction* tDXF = nullptr;
    QAction* tVEC = nullptr;
    QAction* tDXFParLot = nullptr;
    QAction* tWKT = nullptr;
    QAction* tKML = nullptr;
    QAction* tFiltre = nullptr;
    QAction* Modele = nullptr;
    QAction* MLancer = nullptr;
    QAction* FicSaveDWG = nullptr;
    QAction* ZoomLoupe = nullptr;
    QAction* ZoomNav = nullptr;
    QAction* zLayerOrdre = nullptr;
    QAction* Visibilite = nullptr;
    QAction* TDico = nullptr;
    QAction* oSelByDist = nullptr;
    QAction* oSelBySurf = nullptr;
    QAction* tGXT = nullptr;
    QAction* MAssemble = nullptr;
    QAction* AttGest = nullptr;
    QAction* Aide = nullptr;
    QAction* AideIndex = nullptr;
    QAction* Action1 = nullptr;
    QAction* Action2 = nullptr;
    QAction* _CadExec = nullptr;
    // The items of the CAD workspace's windows.
    QAction* FenetreCAO = nullptr;
    QAction* GestionLayers = nullptr;
    QAction* Definitions = nullptr;

signals:
    // The window has closed (FormClose).
    void Closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Refused with a box while a run is under way.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildNavigationButtons();
    // The items "Fenêtre CAO" and "Gestion des Layers" at the end of the
    // view menu, "Définitions" at the end of the tools menu.
    void BuildWindowItems(QMenu* view, QMenu* tools);
    // Shows the window above this one (placed at its right, that many pixels
    // below its top, when it was hidden), raised and active.
    void ShowToolWindow(QWidget* window, int top);
    // A window that stays on top, about to be shown or shown, moved (and
    // made lower when it must) so that it leaves the title bar of the CAD
    // view window clear, by which the user moves that window: above it when
    // it fits there, else below it. cadFrame is that window's frame, of
    // which titleHeight pixels at the top are its title bar. A window first
    // shown opens centred over this window, as a dialog does.
    void KeepClearOfCadTitleBar(QWidget& window, const QRect& cadFrame, int titleHeight);
    // The handlers of the information and coordinate panels.
    void ConnectInfoPanel();
    void ConnectCoordinatePanel();
    // The representation, export and island windows and the reader, each
    // when present (the close query, or the destructor when none ran).
    void FreeWindows();
    // The engine settings of a new main drawing: drawing 429 := 35, 430 :=
    // 2.0, engine-wide 65 and 61 false, 42 true, the grid off.
    void SetDrawingDefaults();
    // The caption of a drawing without exchange: the product name followed
    // by " :   Sans Nom  " (at construction, and after "Nouveau" cleared
    // what the readings wrote there).
    void ShowUnnamedCaption();
    // Moves the legacy parameter files of the settings folder to their new
    // names when those are free.
    void RenameLegacySettings();

    // The application's help, for the engine's help event.
    class cMainHelp : public cHelpViewer {
    public:
        explicit cMainHelp(TMainForm& window) : window_(window) {}
        void ShowContext(int32_t) override { window_.Aide3Click(); }

    private:
        TMainForm& window_;
    };
    cMainHelp help_{*this};

    // What the exchange-selection dialog asks of the main window: the
    // position of Jauge, and the batch command.
    class cSelectionLink : public cMainWindowService {
    public:
        explicit cSelectionLink(TMainForm& window) : window_(window) {}
        void SetJaugePosition(int position) override;
        void MLancerExecute() override { window_.MLancerExecute(); }

    private:
        TMainForm& window_;
    };
    cSelectionLink selection_{*this};

    // Activation guards: a selection dialog is up (or its reading runs); an
    // activation came meanwhile; the dialog closed and the window has not
    // been left since.
    bool selectionRunning_ = false;
    bool activationHeld_ = false;
    bool awaitingDeactivation_ = false;
    // The CAD view window's size and place (FenetreCAOExecute); placed
    // again once the window manager has framed it.
    void PlaceCadWindow();
    void CadWindowFramed();
    // The CAD view window's place (frame included), and the rectangles kept
    // clear, screen and frame margins it was found for.
    QRect cadPlace_;
    QList<QRect> cadPlaceFor_;
    // The frame the window manager puts around the CAD view window (none
    // until it has shown it once).
    QMargins cadFrame_;
    // The close query has begun: no activation opens the dialog any more.
    bool closeQueried_ = false;
    // The information list's current row when the mouse was pressed on it:
    // a click that changed the row has shown it already.
    int infoRowAtPress_ = -1;
    // The entity the geometry page selected in the engine to show it; the
    // next click adds its own entities to that selection.
    LcHandle geometrySelected_ = 0;
    // The reader's Classes.Generation when the information panel was filled.
    int infoGeneration_ = 0;
    // Activations being handled; a close that came meanwhile.
    int activating_ = 0;
    bool closeDeferred_ = false;
    // What FollowRunState disabled when the run began.
    QList<QPointer<QAction>> runDisabled_;
    bool runDisabledConversion_ = false;
};

// Where a tool window covers least of what is to be kept clear (screen
// coordinates: the drawing area, the commands beside it): of the widths from
// the window's narrowest to the area's, each with the height its layout
// needs at that width, and of the places along the edges of the area and of
// the rectangles kept clear, the frame (the window manager's frame margins
// added) that covers least of them; among equals the smallest, then the
// lowest, then the leftmost. A frame that covers any of the rectangles never
// to be covered comes only after every frame that covers none.
QRect LeastCoveringFrame(const QWidget& window, const QList<QRect>& keptClear, const QRect& area,
                         const QMargins& frame, const QList<QRect>& neverCovered = {});

// Fills a combo box with the systems of the conversion library
// (FillSystemList), each item's data the system's index; answers the
// library's count.
int FillSystemCombo(QComboBox* combo, GeoConversion::CConversion& conversion);

// ---- Globals of the main window
inline TMainForm* MainForm = nullptr;
// 1 while the information panel follows the engine's selection.
inline int32_t InfoFollowsSelection = 1;
// 1 while the batch run processes an entry.
inline int32_t BatchEntryRunning = 0;
// The export windows: shapefile and SQL from their first use to the close
// query (MIF/MID is FMIFMID of export_gis/mif/ during its modal use); the
// island window while panel 3 shows.
inline QPointer<QDialog> ShapeInstance;
inline QPointer<QDialog> SqlInstance;
inline QPointer<QWidget> IslandInstance;
