// FormG.cpp: the CAD view window's construction, creation and destruction.
#include "app/cadview/FormG.h"

#include "app/WindowMakers.h"
#include "app/cadview/CommandRegistry.h"
#include "app/startup/StartupSteps.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/document/XRefs.h"
#include "drawing/wrappers/DrawingWrappers.h"
#include "drawing/wrappers/TableObjects.h"

#include "platform/Messages.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

TFormG::TFormG(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("FormG"));
    G = this;
    // 1. The controls of the window.
    BuildLayout();
    BuildActions();
    BuildMenus();
    BuildToolBars();
    BuildSnapMenu();
    BuildSysCoordMenu();
    BuildDialogs();
    BuildSidePanels();
    FitSidePages();
    BuildReferencePanel();
    connect(&cRunState::Instance(), &cRunState::Changed, this, &TFormG::FollowRunState);

    LayerRefreshFlag = 0;
    TouchKeyboardAuto = 0;

    Handlers = std::make_unique<cEventHandlerList>();
    WorkspaceServices.Handlers = Handlers.get();

    // 4. The paper sizes of the page set-up panel.
    FillPageSetup();

    Commands = std::make_unique<cLCmd>();
    LCmdRegistry = Commands.get();
    Commands->CreateCommands();

    if (WindowMakers.LayerWindow) {
        TFLayer = WindowMakers.LayerWindow(this);
        SetLayerWindow(dynamic_cast<cLayerWindowService*>(TFLayer));
    }
    // Each document made from now on gets its definitions editor.
    WorkspaceServices.MakeDefinitionsEditor = WindowMakers.DefinitionsEditor;

    XRefs = new cXRef;

    startup::StepDone("CAD view window's controls, commands, layer window");
    const QString program = ProgramFolder();
    // A missing library shows its own box ("Impossible de charger
    // LITECAD.DLL"); every engine call then answers its default.
    LoadCadEngine();
    startup::StepDone("engine library loaded");
    lcPropPutStr(0, LC_PROP_G_PROGRAM_FOLDER, program);
    lcPropPutStr(0, LC_PROP_G_HATCH_FILE, program + QStringLiteral("hatches.pat"));
    lcPropPutStr(0, LC_PROP_G_LINETYPE_FILE, program + QStringLiteral("topo.lin"));
    lcPropPutBool(0, LC_PROP_G_SWITCH_85, 1);
    lcPropPutBool(0, LC_PROP_G_SWITCH_23, 1);
    lcPropPutBool(0, LC_PROP_G_SWITCH_72, 1);
    lcPropPutBool(0, LC_PROP_G_SWITCH_73, 1);
    lcPropPutBool(0, LC_PROP_G_SWITCH_74, 1);

    WorkspaceServices.SnapMenu = this;
    WorkspaceServices.LayerDropDown = this;

    FormCreate();
}

namespace {

// A side page that asks for no height of its own: the row of the toolbars'
// lines gives it its height.
class cSidePage : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override { return minimumSizeHint(); }
};

} // namespace

void TFormG::FitSidePages()
{
    // Each page scrolls within the row the toolbars' lines make, and the
    // tabs show their whole texts.
    const int current = pcSide->currentIndex();
    const QWidget* first = pcSide->widget(0);
    for (int i = 0; i < pcSide->count(); ++i) {
        QWidget* page = pcSide->widget(i);
        const QString text = pcSide->tabText(i);
        pcSide->removeTab(i);
        auto* scroll = new cSidePage(pcSide);
        scroll->setObjectName(page->objectName() + QStringLiteral("Scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(page);
        pcSide->insertTab(i, scroll, text);
    }
    pcSide->setCurrentIndex(current);
    pcSide->tabBar()->setElideMode(Qt::ElideNone);
    pcSide->setMaximumHeight(QWIDGETSIZE_MAX);
    // As high as the first page needs; the others scroll when higher.
    if (first)
        pcSide->setMinimumHeight(pcSide->tabBar()->sizeHint().height() + first->minimumSizeHint().height() + 6);
    pcSide->setFixedWidth(std::max(pcSide->width(), pcSide->tabBar()->sizeHint().width() + 6));
}

QString TFormG::LanguageFile()
{
    return ProgramFolder() + QStringLiteral("Languages/french.lng");
}

void TFormG::FormCreate()
{
    // One level each; a failure is not reported (the start-up has said it).
    if (!QFileInfo(ModelsFolder).isDir())
        QDir().mkdir(ModelsFolder);
    if (!QFileInfo(TempFolder).isDir())
        QDir().mkdir(TempFolder);
    lcInitialize();
    const QString language = LanguageFile();
    if (!QFileInfo::exists(language))
        platform::ShowError(language + QStringLiteral(" inconnu"), QString());
    // Called in every case: the engine keeps its built-in texts when the
    // file cannot be read.
    lcStrFileLoad(language);
    LayerRefreshFlag = 0;
}

TFormG::~TFormG()
{
    // No callback may reach a half-destroyed list.
    lcEventsEnable(0);
    if (WorkspaceServices.SnapMenu == this)
        WorkspaceServices.SnapMenu = nullptr;
    if (WorkspaceServices.LayerDropDown == this)
        WorkspaceServices.LayerDropDown = nullptr;
    Handlers->ClearEventHandlers();
    WorkspaceServices.Handlers = nullptr;
    Handlers.reset();
    SetLayerWindow(nullptr);
    WorkspaceServices.MakeDefinitionsEditor = nullptr;
    delete TFLayer;
    TFLayer = nullptr;
    delete V;
    V = nullptr;
    // Deleting a drawing switches the events on again afterwards.
    lcEventsEnable(0);
    delete XRefs;
    XRefs = nullptr;
    // lcUninitialize destroys every engine widget, those that the main
    // window's panels still hold included, before the library goes.
    lcUninitialize(0);
    UnloadCadEngine();
    PropWnd = cPropWnd();
    LCmdRegistry = nullptr;
    Commands.reset();
    if (G == this)
        G = nullptr;
}
