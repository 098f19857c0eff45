// FormGTest.cpp: the CAD view window built by the main window: the engine's
// settings read back, the services it installs, the layer window through its
// maker, a program folder without the engine or without the language file,
// and the shutdown that frees everything.
#include "tests/app/AppFixture.h"

#include "app/layers/LayerWindow.h"

#include "app/cadview/CommandRegistry.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/document/XRefs.h"
#include "edigeo/Reader.h"

#include <QPointer>
#include <QProgressBar>

namespace {

using namespace apptest;

using FormG = MainWindowTest;

// The fixture builds the main window before the test body runs, so these checks only read back
// what that build left in the engine. Handle 0 addresses the engine's own settings and not a
// drawing object.
TEST_F(FormG, GivesTheEngineItsProgramFolderFilesAndSwitches)
{
    const QString program = ProgramFolder();
    // The trailing slash is a rule that the file names below rely on: they are appended to the
    // folder with no separator, as in program + "hatches.pat".
    EXPECT_TRUE(program.endsWith(u'/'));
    EXPECT_EQ(lcPropGetQString(0, LC_PROP_G_PROGRAM_FOLDER), program);
    EXPECT_EQ(lcPropGetQString(0, LC_PROP_G_HATCH_FILE), program + QStringLiteral("hatches.pat"));
    EXPECT_EQ(lcPropGetQString(0, LC_PROP_G_LINETYPE_FILE), program + QStringLiteral("topo.lin"));
    // Each failure prints the property number, since the loop would otherwise not tell which
    // switch is off.
    for (int32_t property : {LC_PROP_G_SWITCH_85, LC_PROP_G_SWITCH_23, LC_PROP_G_SWITCH_72, LC_PROP_G_SWITCH_73,
                             LC_PROP_G_SWITCH_74})
        EXPECT_EQ(lcPropGetBool(0, property), 1) << property;
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
}

// The globals and service table must point at the very objects that G owns, so most checks compare
// addresses and not contents.
TEST_F(FormG, InstallsItsHandlerListRegistryAndReferences)
{
    ASSERT_NE(G, nullptr);
    EXPECT_EQ(G->parent(), main.get());
    EXPECT_TRUE(G->isWindow());
    EXPECT_EQ(WorkspaceServices.Handlers, G->Handlers.get());
    EXPECT_EQ(LCmdRegistry, G->Commands.get());
    EXPECT_NE(XRefs, nullptr);
    EXPECT_EQ(LayerRefreshFlag, 0);
    EXPECT_EQ(TouchKeyboardAuto, 0);
    // The layer table window, made hidden through its maker and installed.
    ASSERT_NE(dynamic_cast<TTFLayer*>(TFLayer), nullptr);
    EXPECT_FALSE(TFLayer->isVisible());
    // TFLayer is held as a widget, so the cast crosses to its service base. The two bases can lie
    // at different addresses, and the service pointer has to be compared after the cast.
    EXPECT_EQ(WorkspaceServices.LayerWindow, dynamic_cast<cLayerWindowService*>(TFLayer));
    EXPECT_EQ(G->StoredSnapMask, 0);
    EXPECT_EQ(G->ObjectSnapsOff, 0);
    EXPECT_EQ(G->PropertyPanelLeft, 0);
    EXPECT_EQ(G->StatusTextCallback, nullptr);
    EXPECT_EQ(G->cbFormatPage->count(), 13);

    // The document holds the CAD view window's controls and the main
    // window's status bar.
    ASSERT_NE(V, nullptr);
    EXPECT_EQ(V->ProgressBar, G->Jauge);
    EXPECT_EQ(V->TopDock, main->dTop) << "a docked toolbar shows on the main window";
    EXPECT_EQ(V->PropertyPanel, G->PanProp);
    EXPECT_EQ(V->CommandPanel, G->PanCmd);
    EXPECT_EQ(V->StatusBar, static_cast<cStatusBar*>(main->stBar));
    // The search goes by object name through all descendants of G. It proves that a widget of that
    // name exists there, not that it is the one V holds.
    for (const char* name : {"dTop", "PanProp", "PanCmd", "Jauge", "stBar"})
        EXPECT_NE(G->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;

    // Two records for every window: the main window's selection handler and
    // its refusal of erases while a run goes.
    ASSERT_EQ(G->Handlers->Count(), 2);
    const stEventHandler* record = G->Handlers->Item(0);
    EXPECT_EQ(record->OwnerTag, 10);
    EXPECT_EQ(record->EventNumber, LC_EVENT_SELECTION);
    EXPECT_EQ(record->Window, 0u);
    EXPECT_EQ(record->Callback, ToEventCallback(&TMainForm::OnSelectionEvent));
    const stEventHandler* erase = G->Handlers->Item(1);
    EXPECT_EQ(erase->OwnerTag, 10);
    EXPECT_EQ(erase->EventNumber, LC_EVENT_ENT_ERASE);
    EXPECT_EQ(erase->Window, 0u);
}

// G is a child of the main window but also a window of its own, and Qt does not show such children
// along with their parent.
TEST_F(FormG, IsNeverShownWithTheMainWindow)
{
    ShowMain();
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(G->isVisible());
}

// A layer window standing in for the layer window's own.
class LayerWindowStandIn : public QWidget, public cLayerWindowService {
public:
    // The owner becomes the Qt parent and so deletes this widget, while the window flag keeps it a
    // separate top-level window.
    explicit LayerWindowStandIn(QWidget* owner) : QWidget(owner, Qt::Window) {}
    void Refresh(int32_t) override {}
    void FillTree() override { ++fillTrees; }
    void ResetGisLayers() override {}
    int fillTrees = 0;
    // Static, because the maker has no captures and the test has no other way to reach the widget.
    // The QPointer turns null when the widget is destroyed, which is how the test sees that it was
    // freed.
    static inline QPointer<LayerWindowStandIn> made;
    static inline QWidget* owner = nullptr;
};

class FormGWithLayerWindow : public MainWindowTest {
protected:
    // The maker has to be replaced before the main window is built, because that build calls it.
    void BeforeMainWindow() override
    {
        WindowMakers.LayerWindow = [](QWidget* owner) -> QWidget* {
            LayerWindowStandIn::owner = owner;
            LayerWindowStandIn::made = new LayerWindowStandIn(owner);
            return LayerWindowStandIn::made.data();
        };
    }
};

TEST_F(FormGWithLayerWindow, MakesTheLayerWindowThroughItsMakerAndFreesIt)
{
    ASSERT_FALSE(LayerWindowStandIn::made.isNull());
    EXPECT_EQ(LayerWindowStandIn::owner, G);
    EXPECT_EQ(TFLayer, LayerWindowStandIn::made.data());
    EXPECT_EQ(WorkspaceServices.LayerWindow, static_cast<cLayerWindowService*>(LayerWindowStandIn::made.data()));
    // The main window's new drawing rebuilt its tree.
    EXPECT_GE(LayerWindowStandIn::made->fillTrees, 1);
    main.reset();
    EXPECT_TRUE(LayerWindowStandIn::made.isNull());
    EXPECT_EQ(TFLayer, nullptr);
    EXPECT_EQ(WorkspaceServices.LayerWindow, nullptr);
}

// The main window over a program folder of the test's own.
class FormGProgramFolder : public ::testing::Test {
protected:
    // Takes the paths to leave out, relative to the program folder. The copy must exist before the
    // main window is constructed, and the messages are cleared just before that, so the tests
    // count only boxes raised from construction onwards.
    void Make(const QStringList& leftOut)
    {
        InstallWindowMakers();
        program = std::make_unique<ProgramFolderCopy>(leftOut);
        folders.Setup();
        BatchEntryRunning = 1;
        messages.Clear();
        main = std::make_unique<TMainForm>();
    }
    // The main window goes before the folder copy it runs from. A test that has already reset it
    // loses nothing, as resetting an empty pointer does nothing.
    void TearDown() override
    {
        main.reset();
        program.reset();
        BatchEntryRunning = 0;
    }

    platform::ScriptedMessages messages;
    UserFoldersScope folders;
    std::unique_ptr<ProgramFolderCopy> program;
    std::unique_ptr<TMainForm> main;
};

TEST_F(FormGProgramFolder, WithoutTheEngineOneBoxThenAWindowWithoutEngine)
{
    Make({QStringLiteral("libvelcad.so")});
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Impossible de charger LITECAD.DLL")});
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(messages.Messages()[0].caption, QString());
    EXPECT_EQ(messages.Beeps(), 1);
    EXPECT_FALSE(IsCadEngineLoaded());
    ASSERT_NE(V, nullptr);
    // The document object exists even without the engine, but its engine window handle stays 0.
    EXPECT_EQ(V->GetWindow(), 0u);

    // The window works; the engine commands do nothing.
    WindowCommandSpy spy;
    for (QAction* action : {main->ZAll, main->Zplus, main->Zmoins, main->ZFen, main->ZPrev, main->ZoomSelect,
                            main->OTableLayer, main->oDistance, main->oSurface, main->oSelByPoly})
        action->trigger();
    main->MenuDeselectExecute();
    main->FicSaveDXFExecute();
    EXPECT_TRUE(spy.calls.empty());
    main->show();
    main->resize(900, 700);
    // Delivers the pending show, resize and paint events, so that a box raised by any of them
    // would be counted below.
    QApplication::processEvents();
    EXPECT_EQ(messages.Texts().size(), 1);
}

TEST_F(FormGProgramFolder, WithoutTheLanguageFileItsPathIsReportedAndTheTextsAreAskedForAnyway)
{
    Make({QStringLiteral("Languages/french.lng")});
    const QString language = program->File(QStringLiteral("Languages/french.lng"));
    EXPECT_EQ(TFormG::LanguageFile(), language);
    EXPECT_EQ(messages.Texts(), QStringList{language + QStringLiteral(" inconnu")});
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(messages.Messages()[0].caption, QString());
    EXPECT_EQ(messages.Beeps(), 1);
    EXPECT_TRUE(IsCadEngineLoaded());

    // The creation handler again, with the text loader watched.
    static QStringList asked;
    // The list is static so that the lambda can fill it without a capture and still convert to a
    // plain function pointer. Being static it outlives a run, hence the clearing.
    asked.clear();
    {
        // The inner block limits the replacement's lifetime to the one call of the handler.
        // Returning 0 reports that nothing was loaded.
        EntryPointSwap<LcBool (*)(LcText)> loader("lcStrFileLoad", [](LcText name) -> LcBool {
            asked << QString::fromUtf16(name);
            return 0;
        });
        G->FormCreate();
    }
    EXPECT_EQ(asked, QStringList{language});
    // One box came from construction and one from the repeated handler: 1 + 1 = 2.
    EXPECT_EQ(messages.Texts().size(), 2);
}

TEST_F(FormGProgramFolder, ShutdownFreesEveryWindowAndTheEngine)
{
    Make({});
    // Weak pointers are taken while everything is alive, since the globals are null after shutdown
    // and could no longer show whether the widgets were destroyed.
    QPointer<TFormG> formG = G;
    QPointer<QWidget> engineWindow = main->Panel1->findChild<QWidget*>(QStringLiteral("velcadWindow"));
    QPointer<QWidget> propertyWindow = main->PanProp->findChild<QWidget*>(QStringLiteral("velcadPropertyWindow"));
    // Without a reader this gives a null pointer, so the assertion below fails cleanly instead of
    // the test crashing here.
    QPointer<QWidget> progress(EdigeoReader ? static_cast<QWidget*>(EdigeoReader->Progress.get()) : nullptr);
    ASSERT_FALSE(engineWindow.isNull());
    ASSERT_FALSE(propertyWindow.isNull());
    ASSERT_FALSE(progress.isNull());

    // Shutdown has two stages. Closing already frees the reader and its progress window while the
    // main window object still exists; the CAD view window, engine and globals are checked only
    // after the destruction below.
    main->close();
    EXPECT_EQ(main->Closing, 1);
    EXPECT_EQ(main->Reader, nullptr);
    EXPECT_EQ(EdigeoReader, nullptr);
    EXPECT_TRUE(progress.isNull());
    main.reset();

    EXPECT_TRUE(formG.isNull());
    EXPECT_TRUE(engineWindow.isNull());
    EXPECT_TRUE(propertyWindow.isNull());
    EXPECT_EQ(G, nullptr);
    EXPECT_EQ(V, nullptr);
    EXPECT_EQ(XRefs, nullptr);
    EXPECT_EQ(WorkspaceServices.Handlers, nullptr);
    EXPECT_EQ(WorkspaceServices.Help, nullptr);
    EXPECT_EQ(LCmdRegistry, nullptr);
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_FALSE(IsCadEngineLoaded());
    EXPECT_EQ(PropWnd.GetHandle(), 0u);
}

} // namespace
