// MainForm.cpp: the main window's construction, resizing, activation and
// shutdown.
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/NavBar.h"

#include "app/cadview/FormG.h"
#include "app/startup/Startup.h"
#include "app/startup/StartupSteps.h"
#include "app/startup/UserFolders.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/DrawingWrappers.h"
#include "edigeo/Reader.h"
#include "edigeo/representation/Aspect.h"
#include "platform/DialogParent.h"
#include "platform/EventLoop.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The handler of the engine's erase event (27), registered as (10, 27, any
// window): while a run is under way every interactive erase (ERASE typed in
// the command strip, the Delete key, an edit command) is refused, with one
// box for all the entities of one command.
int32_t RefuseEraseDuringRun(LcHandle)
{
    static bool told = false;
    if (!RunUnderWay())
        return 0;
    if (!told) {
        told = true;
        RefusedDuringRun();
        QTimer::singleShot(0, [] { told = false; });
    }
    return 1;
}

} // namespace

TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner)
{
    MainForm = this;
    // The boxes and dialogs of the seams open over it when no other window
    // of the program is active.
    platform::SetMainWindow(this);
    BuildControls();
    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildNavigationButtons();
    navBar->BeforeChange = [this](int oldPanel, bool& allow, int newPanel) {
        navBarPanelActivate(oldPanel, allow, newPanel);
    };
    connect(navBar, &NavBar::collapsChange, this, &TMainForm::navBarCollapsChange);
    connect(navBar, &NavBar::collapsedClick, this, &TMainForm::navBarCollapsedClick);
    connect(navBar, &NavBar::resized, this, &TMainForm::FormResize);
    Panel1->installEventFilter(this);
    connect(cbFicTHF, &QComboBox::activated, this, &TMainForm::cbFicTHFChange);
    ConnectInfoPanel();
    ConnectCoordinatePanel();
    connect(stBar, &cMainStatusBar::panelClick, this, &TMainForm::stBarPanelClick);
    connect(&cRunState::Instance(), &cRunState::Changed, this, &TMainForm::FollowRunState);
    startup::StepDone("main window's controls");

    // 2. Nothing of the workspace exists yet.
    Closing = 0;
    V = nullptr;
    // 3. The CAD view window: handler list, command registry, layer window,
    // references, the engine loaded and initialised.
    G = new TFormG(this);
    startup::StepDone("CAD view window and the engine started");
    // 4-5. The document, with its engine window in Panel1.
    V = new cV(this);
    V->CreateWindowAndDrawing(Panel1, 0, 0, Panel1->width(), Panel1->height(), 0);
    // 6. The property window in PanProp.
    PropWnd.Create(PanProp, 0, 20, PanProp->width(), PanProp->height() - 30);
    lcWndSetPropwin(V->GetWindow(), PropWnd.GetHandle());
    PropWnd.Update(1);
    // 7-8. The engine settings and the grid.
    SetDrawingDefaults();
    // 9-10. A new empty drawing.
    V->ProgressBar = Jauge;
    V->NewDrawing(QString());
    // 11. The controls of the CAD view window and the status bar.
    V->ProgressBar = G->Jauge;
    V->StatusBar = stBar;
    // Toolbars a command docks while it runs (SYSCONVERT's) go on this
    // window's top dock, where the user sees them.
    V->TopDock = dTop;
    V->DockToolBar = G->dTop;
    V->PropertyPanel = G->PanProp;
    V->CommandPanel = G->PanCmd;
    startup::StepDone("document, its drawing and property window");
    // 12.
    ShowUnnamedCaption();
    // 13. The reader (and its batch window); its readings set this caption.
    Reader = std::make_unique<cEDIGEO>();
    EdigeoReader = Reader.get();
    Reader->ProgressFeedback->MainWindow = this;
    connect(&Reader->Notice, &cReadingNotice::ClassesChanged, this, [this] { FollowReading(); });
    Reader->ReadNomenclature(ProgramFolder());
    startup::StepDone("reader and its nomenclature");
    // 14. The representation window with the default table (read by its
    // construction: a second reading would only say a bad table's box
    // again) and the prototype.
    Aspect = new TAspect(this);
    Aspect->LoadPrototype(Aspect->PrototypePath);
    startup::StepDone("representation window and table");
    // 15.
    navBar->SetActivePanel(0);
    navBar->SetCollapsedCaption(navBar->Caption(navBar->ActivePanel()));
    // 16.
    ApplicationHelpFile = ProgramFolder() + QStringLiteral("Velquen.hlp");
    // 17.
    RenameLegacySettings();
    // 18.
    FillSystemCombo(cbSysSource, V->Conversion);
    FillSystemCombo(cbSysDest, V->Conversion);
    startup::StepDone("system lists of the conversion library");
    // 19.
    V->ForwardToMainView(10, LC_EVENT_SELECTION, ToEventCallback(&TMainForm::OnSelectionEvent), 0);
    V->ForwardToMainView(10, LC_EVENT_ENT_ERASE, ToEventCallback(&RefuseEraseDuringRun), 0);
    // 20.
    navBar->SetActivePanel(0);

    WorkspaceServices.Help = &help_;
    MainWindowService = &selection_;
    // The one document is the active one: its definitions editor is FProto.
    V->Activate();
    FormCreate();
    startup::StepDone("main window's end of construction");
}

TMainForm::~TMainForm()
{
    FreeWindows();
    if (WorkspaceServices.Help == &help_)
        WorkspaceServices.Help = nullptr;
    if (MainWindowService == &selection_)
        MainWindowService = nullptr;
    // The CAD view window goes first: it frees the document and the engine,
    // whose widgets Panel1 and PanProp still hold.
    delete G;
    G = nullptr;
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::SetDrawingDefaults()
{
    lcPropPutInt(V->GetDrawing(), LC_PROP_DRW_VALUE_429, 35);
    lcPropPutFloat(V->GetDrawing(), LC_PROP_DRW_REAL_430, 2.0);
    lcPropPutBool(0, LC_PROP_G_SWITCH_65, 0);
    lcPropPutBool(0, LC_PROP_G_SWITCH_61, 0);
    lcPropPutBool(0, LC_PROP_G_SWITCH_42, 1);
    V->GetView().SetGridVisible(false);
}

void TMainForm::ShowUnnamedCaption()
{
    setWindowTitle(kProductName + QStringLiteral(" :   Sans Nom  "));
}

void TMainForm::RenameLegacySettings()
{
    const struct {
        const char* from;
        const char* to;
    } moves[] = {{"/ParamMIFMID.INI", "/ParamMIFMID.MFI"}, {"/ParamSHAPE.INI", "/ParamSHAPE.SHI"}};
    for (const auto& move : moves) {
        const QString target = SettingsFolder + QLatin1String(move.to);
        if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink())
            QFile::rename(SettingsFolder + QLatin1String(move.from), target);
    }
}

void TMainForm::FormCreate()
{
    FormResize();
}

void TMainForm::FormResize()
{
    if (!V || V->GetWindow() == 0 || Closing != 0)
        return;
    lcWndResize(V->GetWindow(), 0, 0, Panel1->width(), Panel1->height());
    PropWnd.Resize(0, 20, PanProp->width(), PanProp->height() - 30);
    lcWndSetPropwin(V->GetWindow(), PropWnd.GetHandle());
    PropWnd.Update(1);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool TMainForm::HasExchanges() const
{
    return Reader && !Reader->ExchangePaths.isEmpty();
}

void TMainForm::FormActivate()
{
    // The selection dialog and its reading are running: an activation they
    // cause waits for their end (a reading keeps the engine's events off).
    if (selectionRunning_) {
        activationHeld_ = true;
        return;
    }
    lcEventsEnable(1);
    if (!isVisible()) {
        Panel1->hide();
        show();
        Panel1->show();
        return;
    }
    EnableExportCommands();
    repaint();
    platform::ProcessPendingEvents();
    if (isVisible()) {
        repaint();
        platform::ProcessPendingEvents();
    }
    // The activation that follows the closing of the selection dialog would
    // open it again at once: only a later activation, once the window has
    // been left, does.
    // Nor does one that comes while the window closes, or while a run
    // (between two batch entries) has emptied the reader.
    if (BatchEntryRunning == 0 && !HasExchanges() && !awaitingDeactivation_ && !selectionRunning_
        && !closeQueried_ && !closeDeferred_ && !RunUnderWay())
        FicAjouteExecute();
}

void TMainForm::EnableExportCommands()
{
    if (RunUnderWay())
        return;
    if (HasExchanges()) {
        tMIFMID->setEnabled(true);
        tDXFParLot->setEnabled(true);
        if (Reader->GetMode() == 1)
            for (QAction* action : {tShape, tDXF, tVEC, tWKT, tKML})
                action->setEnabled(true);
    } else {
        for (QAction* action : {tMIFMID, tShape, tDXF, tVEC, tDXFParLot, tWKT, tGXT, tKML})
            action->setEnabled(false);
    }
}

QList<QAction*> TMainForm::RunRefusedActions() const
{
    return {FicNew, FicAjoute, FicQuitte, tMIFMID, tShape, tDXF, tVEC, tDXFParLot, tWKT, tKML, tFiltre, MLancer};
}

void TMainForm::FollowRunState(bool underWay)
{
    if (underWay) {
        runDisabled_.clear();
        for (QAction* action : RunRefusedActions())
            if (action->isEnabled()) {
                runDisabled_.append(action);
                action->setEnabled(false);
            }
        runDisabledConversion_ = Button17->isEnabled();
        Button17->setEnabled(false);
        // The "Commande :" strip stays: the drawing held for the run refuses
        // what would change it, and the zooms and measures go on.
        return;
    }
    for (const QPointer<QAction>& action : std::as_const(runDisabled_))
        if (action)
            action->setEnabled(true);
    runDisabled_.clear();
    if (runDisabledConversion_)
        Button17->setEnabled(true);
    runDisabledConversion_ = false;
    // A batch run leaves other exchanges (or none) than it found.
    EnableExportCommands();
}

bool TMainForm::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate) {
        ++activating_;
        FormActivate();
        --activating_;
        if (activating_ == 0 && closeDeferred_) {
            closeDeferred_ = false;
            QTimer::singleShot(0, this, &QWidget::close);
        }
    }
    else if (event->type() == QEvent::WindowDeactivate && !selectionRunning_)
        awaitingDeactivation_ = false;
    return handled;
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // Panel1 fills the drawing area: the engine window follows it.
    if (watched == Panel1 && event->type() == QEvent::Resize)
        FormResize();
    else if (clbInfo && watched == clbInfo->viewport() && event->type() == QEvent::MouseButtonPress)
        infoRowAtPress_ = clbInfo->currentRow();
    else if (G && watched == G && event->type() == QEvent::Move)
        CadWindowFramed();
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::FreeWindows()
{
    delete SqlInstance.data();
    delete ShapeInstance.data();
    delete IslandInstance.data();
    delete Aspect;
    if (Reader) {
        Reader.reset();
        EdigeoReader = nullptr;
    }
}

bool TMainForm::FormCloseQuery()
{
    closeQueried_ = true;
    SetWaitCursor(1);
    FreeWindows();
    Closing = 1;
    SetWaitCursor(0);
    return true;
}

void TMainForm::FormClose()
{
    emit Closed();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Closing frees the reader and the export windows a run is using.
    if (Closing == 0 && RefusedDuringRun()) {
        event->ignore();
        return;
    }
    // The activation runs pending events while Qt still holds the window
    // that had the focus (the reader's progress window, which the close
    // frees): the close waits for the activation's end.
    if (activating_ > 0) {
        closeDeferred_ = true;
        event->ignore();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    FormClose();
}

void TMainForm::cSelectionLink::SetJaugePosition(int position)
{
    window_.Jauge->setValue(position);
}

int FillSystemCombo(QComboBox* combo, GeoConversion::CConversion& conversion)
{
    GeoConversion::SystemList list;
    const int count = FillSystemList(conversion, list);
    combo->clear();
    for (const GeoConversion::SystemListItem& item : list)
        combo->addItem(item.text, item.object);
    return count;
}
