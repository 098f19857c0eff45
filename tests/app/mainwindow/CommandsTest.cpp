// CommandsTest.cpp: the main window's commands that open other windows
// (through the makers their folders install), the VEC save, the batch window
// and run, "Déselectionne tout", the hidden buttons and "Sauve DXF".
#include "tests/app/AppFixture.h"

#include "app/mainwindow/NavBar.h"
#include "batch/BatchWindow.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/document/PaintList.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Reader.h"
#include "export_gis/mif/FMIFMID.h"
#include "export_gis/shape/FSHP.h"
#include "export_gis/sql/FWKT.h"
#include "export_other/dxf/FormDXF.h"
#include "export_other/kml/FKML.h"
#include "platform/ScriptedFileDialogs.h"

#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QComboBox>
#include <QTableWidget>

namespace {

using namespace apptest;

// A window made by a test maker: it records how it was made and shown; a
// modal use ends as soon as it shows.
class StandInWindow : public QDialog {
public:
    // The list grows with each construction and keeps its entry when a window dies, so its size
    // counts the windows made, while an entry that reads null shows that its window was freed.
    explicit StandInWindow(QWidget* owner) : QDialog(owner) { made << this; }
    static inline QList<QPointer<StandInWindow>> made;
    static inline QWidget* lastOwner = nullptr;
    // Written by RunStandIn alone; a maker that gets no reader leaves it null.
    static inline cEDIGEO* lastReader = nullptr;
    // Filled by the maker in the DXF test, one flag for each call and in call order.
    static inline QList<bool> perExchange;
    // Counts show events, so a kept window that a command shows a second time reads 2 although it
    // was made once.
    int shows = 0;

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        ++shows;
        // exec() makes the dialog modal before showing it, so this tells a modal use from a plain
        // show(). The reject is queued for the event loop that exec() enters after the show; a
        // direct call here would come before that loop and could not end it. A window shown
        // without exec() stays open until something else hides or frees it.
        if (isModal())
            QTimer::singleShot(0, this, &QDialog::reject);
    }
};

// Hands back a raw pointer that also has the owner as its Qt parent. The caller decides how long
// the window lives: RunStandIn frees it at once, while the Shape and SQL commands keep theirs.
QDialog* MakeStandIn(QWidget* owner)
{
    StandInWindow::lastOwner = owner;
    return new StandInWindow(owner);
}

// A modal use of a stand-in for the reader, made, shown and freed.
int RunStandIn(cEDIGEO* reader, QWidget* owner)
{
    StandInWindow::lastReader = reader;
    // The unique_ptr frees the window on return, before the command that called the maker goes on.
    // Deleting a child takes it out of its parent's list, so the owner will not delete it again.
    std::unique_ptr<QDialog> window(MakeStandIn(owner));
    return window->exec();
}

class Commands : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // These records are static and outlive a test; without the reset, made.size() would start
        // with the windows of the test before.
        StandInWindow::made.clear();
        StandInWindow::perExchange.clear();
        StandInWindow::lastOwner = nullptr;
        StandInWindow::lastReader = nullptr;
    }
    // One exchange in the reader's list (nothing read).
    void ListOneExchange(const QString& path = QStringLiteral("/donnees/E000AB01.THF"))
    {
        // The reader's three lists run in parallel, one entry per exchange, so they must grow
        // together. The path need not exist, since no test that uses this helper reads the
        // exchange.
        main->Reader->ExchangePaths << path;
        main->Reader->ExchangeArchives << QString();
        main->Reader->ExchangeStates += u'1';
    }
    // The shared exchange geotools-EDAB01 read into the drawing (mode 1).
    void ReadEdab01()
    {
        main->Reader->ExchangePaths << QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");
        main->Reader->ExchangeArchives << QString();
        main->Reader->ExchangeStates += u'0';
        // The exchange must be listed and the mode set before ReadLots, which works on what the
        // reader then holds.
        main->Reader->SetMode(1);
        main->Reader->ReadLots(0);
    }
    // A polyline of the model space on a layer (made when missing).
    LcHandle Polyline(const QString& layer, double x)
    {
        // FindOrAdd gives the handle of the layer already bearing that name or of a new one, so
        // two calls with "PARCELLE" put both polylines on one layer.
        const LcHandle handle = cLayer().FindOrAdd(V->GetDrawing(), layer, QStringLiteral("7"), 0, 0);
        const LcHandle pl = lcBlockAddPolyline(V->GetModelSpace(), 0, 0, 0);
        // Two vertices, (x, 0) and (x + 10, 5). With x at 0, 20 and 40, as in the VEC save test,
        // the lines span 0 to 10, 20 to 30 and 40 to 50 and do not overlap.
        lcPlineAddVer(pl, 0, x, 0);
        lcPlineAddVer(pl, 0, x + 10, 5);
        // Property 3013 links an entity to its layer by handle; the VEC save test reads it back to
        // group the entities by layer name.
        lcPropPutHandle(pl, 3013, handle);
        return pl;
    }
};

TEST_F(Commands, MifMidIsMadeForOneModalUseThenFreed)
{
    WindowMakers.MifMid = &RunStandIn;
    WindowMakers.Shape = &MakeStandIn;
    // The maker is installed but the exchange list is empty, so this shows that the command itself
    // stops before calling it.
    main->tMIFMIDExecute();
    EXPECT_TRUE(StandInWindow::made.isEmpty()) << "nothing loaded: nothing opens";

    ListOneExchange();
    // Opened first and without a modal loop, the Shape window is still on screen when the MIF/MID
    // command runs, which gives that command something to hide.
    main->tShapeExecute();
    ASSERT_EQ(StandInWindow::made.size(), 1);
    QPointer<StandInWindow> shape = StandInWindow::made[0];
    EXPECT_TRUE(shape->isVisible());
    main->tMIFMIDExecute();
    ASSERT_EQ(StandInWindow::made.size(), 2);
    EXPECT_EQ(StandInWindow::lastOwner, main.get());
    EXPECT_EQ(StandInWindow::lastReader, main->Reader.get());
    EXPECT_TRUE(StandInWindow::made[1].isNull()) << "freed after its modal use";
    EXPECT_FALSE(shape->isVisible()) << "the other export windows are hidden first";
}

TEST_F(Commands, MifMidShowsTheRealExportWindowWhoseModelsGoToTheModelsFolder)
{
    ReadEdab01();
    const QString model = ModelsFolder + QStringLiteral("/Parcelles.MDL");
    platform::ScriptedFileDialogs dialogs;
    // The answer is queued before the command runs, because the save dialog is asked for from
    // inside the modal loop, while the trigger below has not yet returned.
    dialogs.Choose(model);
    QPointer<TFMIFMID> shown;
    bool wasCurrent = false;
    int rows = 0;
    // Runs while the modal window is up. The window is freed before trigger() returns, so what the
    // test checks later is copied here into locals.
    ModalWatcher watcher([&](QWidget* window) {
        shown = qobject_cast<TFMIFMID*>(window);
        if (shown) {
            wasCurrent = FMIFMID == shown;
            rows = shown->Table->rowCount();
            // The batch sets the run's folder before a model is saved.
            shown->OutputFolder = folders.Product();
            // The click asks the scripted dialog for a name and saves the model there.
            // OutputFolder was just pointed at the product folder, so the later check on
            // initialFolder proves that the dialog starts in the models folder all the same.
            shown->bEnregistre->click();
        }
        // Outside the type test on purpose: a window of another type is closed too, so the trigger
        // returns and the checks fail instead of the test hanging.
        ModalWatcher::Close(window);
    });
    main->tMIFMID->trigger();
    EXPECT_EQ(watcher.seen, 1);
    EXPECT_TRUE(wasCurrent) << "FMIFMID is the window while it is shown";
    EXPECT_TRUE(shown.isNull()) << "freed after its modal use";
    EXPECT_EQ(FMIFMID, nullptr);
    EXPECT_GT(rows, 10) << "the classes of the exchange read";
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].initialFolder, ModelsFolder);
    // The models folder lies one level below the folder given as OutputFolder, so the two cannot
    // be mistaken for each other in the check above.
    EXPECT_EQ(ModelsFolder, folders.Product() + QStringLiteral("/Modeles"));
    EXPECT_TRUE(QFileInfo::exists(model));
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
}

TEST_F(Commands, TheProgramsMakersOpenTheRealShapeSqlAndDxfWindows)
{
    ReadEdab01();

    // No maker is assigned in this test, so the real windows come from the makers already
    // installed. Using trigger() also covers the link from the action to its command.
    main->tShape->trigger();
    auto* shape = qobject_cast<TFSHP*>(ShapeInstance.data());
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->isVisible());
    EXPECT_FALSE(shape->isModal());
    main->tShape->trigger();
    EXPECT_EQ(ShapeInstance.data(), shape) << "kept: the same window again";

    main->tWKT->trigger();
    auto* sql = qobject_cast<TFWKT*>(SqlInstance.data());
    ASSERT_NE(sql, nullptr);
    EXPECT_EQ(FWKT, sql);
    EXPECT_TRUE(sql->isVisible());
    EXPECT_FALSE(shape->isVisible()) << "the other export window is hidden first";

    QList<bool> oneFilePerExchange;
    // Both DXF actions open the same window type; they differ in the state of ckUnParLot when the
    // window appears, recorded here in the order of the triggers.
    ModalWatcher watcher([&](QWidget* window) {
        if (auto* dxf = qobject_cast<TFormDXF*>(window))
            oneFilePerExchange << dxf->ckUnParLot->isChecked();
        ModalWatcher::Close(window);
    });
    main->tDXF->trigger();
    main->tDXFParLot->trigger();
    EXPECT_EQ(oneFilePerExchange, (QList<bool>{false, true}));

    // The close query frees the kept windows. The guarded instance pointers then read null, and
    // the plain global FWKT has to be cleared as well.
    main->FormCloseQuery();
    EXPECT_TRUE(ShapeInstance.isNull());
    EXPECT_TRUE(SqlInstance.isNull());
    EXPECT_EQ(FWKT, nullptr);
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
}

TEST_F(Commands, ShapeAndSqlAreMadeOnFirstUseAndKeptUntilTheCloseQuery)
{
    WindowMakers.Shape = &MakeStandIn;
    WindowMakers.Sql = &MakeStandIn;
    ListOneExchange();
    main->tShapeExecute();
    main->tShapeExecute();
    main->tWKTExecute();
    // Three commands but two windows: the second Shape command finds the first window again, which
    // the count of 2 shows below confirms.
    ASSERT_EQ(StandInWindow::made.size(), 2);
    EXPECT_EQ(ShapeInstance.data(), StandInWindow::made[0].data());
    EXPECT_EQ(SqlInstance.data(), StandInWindow::made[1].data());
    EXPECT_EQ(StandInWindow::made[0]->shows, 2);
    EXPECT_FALSE(StandInWindow::made[0]->isModal());
    EXPECT_FALSE(StandInWindow::made[0]->isVisible()) << "hidden by the SQL command";
    EXPECT_TRUE(StandInWindow::made[1]->isVisible());
    main->FormCloseQuery();
    EXPECT_TRUE(StandInWindow::made[0].isNull());
    EXPECT_TRUE(StandInWindow::made[1].isNull());
}

TEST_F(Commands, WithoutMakersTheExportCommandsDoNothing)
{
    // A default stWindowMakers takes the installed makers away. The exchange and the source system
    // set next remove the other reasons for a command to stop, such as KML's question about the
    // source, so only the missing maker is tested.
    WindowMakers = stWindowMakers();
    ListOneExchange();
    V->Conversion.SetSourceSystem(QStringLiteral("LT 93"));
    for (QAction* action : {main->tMIFMID, main->tShape, main->tWKT, main->tDXF, main->tDXFParLot, main->tKML,
                            main->MLancer})
        action->trigger();
    // Changing to panel 3 must pass without a maker too; IslandInstance below has to stay null.
    main->navBar->SetActivePanel(3);
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
    EXPECT_TRUE(ShapeInstance.isNull());
    EXPECT_TRUE(IslandInstance.isNull());
}

TEST_F(Commands, DxfWindowsOneFileOrOneFilePerExchange)
{
    // The records are static, so the lambda needs no capture. It notes the flag before making the
    // window, since the command frees that window before it returns.
    WindowMakers.Dxf = [](QWidget* owner, bool perExchange) {
        StandInWindow::perExchange << perExchange;
        return MakeStandIn(owner);
    };
    main->tDXFExecute();
    main->tDXFParLotExecute();
    EXPECT_EQ(StandInWindow::perExchange, (QList<bool>{false, true}));
    ASSERT_EQ(StandInWindow::made.size(), 2);
    EXPECT_TRUE(StandInWindow::made[0].isNull());
    EXPECT_TRUE(StandInWindow::made[1].isNull());
}

TEST_F(Commands, KmlNeedsASourceSystem)
{
    WindowMakers.Kml = &MakeStandIn;
    // A name the conversion does not know leaves the source empty, which the assertion confirms
    // before the command is tried.
    V->Conversion.SetSourceSystem(QStringLiteral("inconnu"));
    ASSERT_TRUE(V->Conversion.GetSourceSystem().isEmpty());
    main->tKMLExecute();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Renseignez le système de coordonnées d'origine")});
    EXPECT_TRUE(StandInWindow::made.isEmpty());

    messages.Clear();
    // The text has the form of a list entry, the system's name and then its description after an
    // underscore; it gives a source good enough for the command to open its window without a
    // message.
    V->Conversion.SetSourceSystem(QStringLiteral("LT 93  _ Lambert 93"));
    main->tKMLExecute();
    EXPECT_TRUE(messages.Texts().isEmpty());
    ASSERT_EQ(StandInWindow::made.size(), 1);
    EXPECT_EQ(StandInWindow::lastOwner, main.get());
    EXPECT_TRUE(StandInWindow::made[0].isNull());
}

TEST_F(Commands, TheOutilsItemExportKmlIsTheToolbarsKmlAction)
{
    WindowMakers.Kml = &MakeStandIn;
    V->Conversion.SetSourceSystem(QStringLiteral("LT 93  _ Lambert 93"));
    auto* item = main->findChild<QAction*>(QStringLiteral("ExportKML1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Export KML"));
    item->trigger();
    ASSERT_EQ(StandInWindow::made.size(), 1);
    EXPECT_EQ(StandInWindow::lastOwner, main.get());
    // Checks more than a shared command: the menu item has to follow the enabled state of the
    // toolbar action both ways.
    main->tKML->setEnabled(false);
    EXPECT_FALSE(item->isEnabled());
    main->tKML->setEnabled(true);
    EXPECT_TRUE(item->isEnabled());
}

TEST_F(Commands, TheProgramsMakersOpenTheRealKmlWindowWithTheMainWindowsSystems)
{
    ReadEdab01();
    // The source is chosen before the KML command, which refuses to open its window while none is
    // set.
    main->SelectLotSystem(main->cbSysSource);
    main->cbSysSourceChange();
    ASSERT_FALSE(V->Conversion.GetSourceSystem().isEmpty());
    QStringList items, mainItems;
    for (int i = 0; i < main->cbSysSource->count(); ++i)
        mainItems << main->cbSysSource->itemText(i);
    QString current;
    int rows = 0;
    QPointer<TFKML> shown;
    ModalWatcher watcher([&](QWidget* window) {
        if (auto* kml = qobject_cast<TFKML*>(window)) {
            shown = kml;
            // The texts are copied while the window lives, to be compared with the main window's
            // list, order included, after it has been freed.
            for (int i = 0; i < kml->cbSysSource->count(); ++i)
                items << kml->cbSysSource->itemText(i);
            current = kml->cbSysSource->currentText();
            rows = kml->Table->rowCount();
        }
        ModalWatcher::Close(window);
    });
    main->tKML->trigger();
    EXPECT_EQ(watcher.seen, 1);
    EXPECT_EQ(items, mainItems);
    // The entry holds a description besides the system's name, so the test looks for the name
    // inside it and not for equality.
    EXPECT_TRUE(current.contains(V->Conversion.GetSourceSystem())) << current.toStdString();
    EXPECT_GT(rows, 10) << "the class layers of the exchange";
    EXPECT_TRUE(shown.isNull()) << "freed after its modal use";

    // The start-up's window: FKML while it lives.
    ASSERT_NE(WindowMakers.KmlSettings, nullptr);
    // This maker returns a window that is not shown and that the caller owns. The test deletes it,
    // and FKML must go back to null with it.
    QWidget* settings = WindowMakers.KmlSettings();
    EXPECT_EQ(FKML, settings);
    EXPECT_FALSE(settings->isVisible());
    delete settings;
    EXPECT_EQ(FKML, nullptr);
}

TEST_F(Commands, VecSaveKeepsHiddenLayersAndDropsEmptyOnes)
{
    ListOneExchange(QStringLiteral("/donnees/lot/E000AB01.THF"));
    Polyline(QStringLiteral("PARCELLE"), 0);
    Polyline(QStringLiteral("PARCELLE"), 20);
    const LcHandle hidden = Polyline(QStringLiteral("CACHE"), 40);
    // A layer that no entity refers to, which the save is expected to remove.
    cLayer().FindOrAdd(V->GetDrawing(), QStringLiteral("VIDE"), QStringLiteral("7"), 0, 0);
    const LcHandle hiddenLayer = lcPropGetHandle(hidden, 3013);
    // Property 1135 set to 0 hides the layer. It still holds a polyline, so it must survive the
    // save, and the reopened file must give 0 again.
    lcPropPutBool(hiddenLayer, 1135, 0);

    QTemporaryDir out;
    platform::ScriptedFileDialogs dialogs;
    // The chosen name ends in .lcd while the file is expected as plan.VEC: the command replaces
    // the extension picked in the dialog.
    dialogs.Choose(out.filePath(QStringLiteral("plan.lcd")));
    main->tVECExecute();
    const QString file = out.filePath(QStringLiteral("plan.VEC"));
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const platform::FileDialogRequest& asked = dialogs.Requests()[0];
    EXPECT_EQ(asked.kind, platform::FileDialogKind::Save);
    // The proposed name is the path of the listed exchange, folder included, without its .THF
    // extension.
    EXPECT_EQ(asked.fileName, QStringLiteral("/donnees/lot/E000AB01"));
    EXPECT_EQ(asked.filter, QStringLiteral("Format VEC (QRX) |*.VEC"));
    EXPECT_EQ(asked.defaultExtension, QStringLiteral(".VEC"));
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Fichier : ") + file + QStringLiteral(" Sauvegardé")});

    // The empty layer is gone from the drawing; the hidden one keeps its entity.
    EXPECT_EQ(lcDrwGetObjectByName(V->GetDrawing(), LC_OBJ_LAYER, QStringLiteral("VIDE")), 0u);
    EXPECT_NE(lcDrwGetObjectByName(V->GetDrawing(), LC_OBJ_LAYER, QStringLiteral("CACHE")), 0u);
    EXPECT_EQ(EntType(hidden), 102);

    // The file reopens with the same entities per layer.
    const LcHandle reopened = lcCreateDrawing();
    // Loading into a second drawing checks what the file holds, not what is still in memory.
    ASSERT_NE(lcDrwLoad(reopened, file, nullptr, 0), 0);
    QMap<QString, int> perLayer;
    const LcHandle model = lcDrwGetFirstObject(reopened, LC_OBJ_BLOCK);
    // Walks the first block of the reopened drawing until the next handle is 0, counting entities
    // by layer name: two on PARCELLE and one on CACHE are expected.
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        ++perLayer[cLayer(lcPropGetHandle(e, 3013)).GetName()];
    EXPECT_EQ(perLayer, (QMap<QString, int>{{QStringLiteral("PARCELLE"), 2}, {QStringLiteral("CACHE"), 1}}));
    EXPECT_EQ(lcDrwGetObjectByName(reopened, LC_OBJ_LAYER, QStringLiteral("VIDE")), 0u);
    const LcHandle reopenedHidden = lcDrwGetObjectByName(reopened, LC_OBJ_LAYER, QStringLiteral("CACHE"));
    ASSERT_NE(reopenedHidden, 0u);
    EXPECT_EQ(lcPropGetBool(reopenedHidden, 1135), 0);
    lcDeleteDrawing(reopened);
}

TEST_F(Commands, VecSaveInAMissingFolderSaysSoAndStillDropsEmptyLayers)
{
    Polyline(QStringLiteral("PARCELLE"), 0);
    cLayer().FindOrAdd(V->GetDrawing(), QStringLiteral("VIDE"), QStringLiteral("7"), 0, 0);
    QTemporaryDir out;
    // The folder "absent" is not created, so the file cannot be written there.
    const QString missing = out.filePath(QStringLiteral("absent/plan.VEC"));
    platform::ScriptedFileDialogs dialogs;
    dialogs.Choose(missing);
    main->tVECExecute();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Erreur à l'écriture de :") + missing});
    // The empty layer goes even though the write failed, so dropping it does not depend on the
    // outcome of the save.
    EXPECT_EQ(lcDrwGetObjectByName(V->GetDrawing(), LC_OBJ_LAYER, QStringLiteral("VIDE")), 0u);
    EXPECT_EQ(dialogs.Requests()[0].fileName, QString()) << "nothing listed, nothing proposed";

    // Cancelled: nothing saved, nothing said.
    messages.Clear();
    dialogs.Cancel();
    main->tVECExecute();
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(Commands, BatchRunAsksForModelsInTheModelsFolder)
{
    // Static, so that the maker's lambda can reach it without a capture, and cleared because it
    // would keep its content if the test ran again in the same process.
    static QList<QStringList> runs;
    runs.clear();
    WindowMakers.RunBatch = [](const QStringList& files) { runs << files; };
    // A marker value: the command has to open its dialog in the models folder and still leave this
    // setting as it found it.
    main->OpenDialog2.initialFolder = QStringLiteral("/avant");
    platform::ScriptedFileDialogs dialogs;
    const QStringList models{ModelsFolder + QStringLiteral("/a.MDL"), ModelsFolder + QStringLiteral("/b.MDC")};
    dialogs.Choose(models);
    main->MLancer->trigger();
    dialogs.Cancel();
    main->MLancerExecute();
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    const platform::FileDialogRequest& asked = dialogs.Requests()[0];
    EXPECT_EQ(asked.kind, platform::FileDialogKind::Open);
    EXPECT_EQ(asked.initialFolder, ModelsFolder);
    EXPECT_EQ(asked.filter, QStringLiteral("Modeles et Enchainements|*.MDL;*.MDC|Traitement d'un Modèle|*.MDL|"
                                           "Enchainement de modeles|*.MDC"));
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("MDL"));
    EXPECT_TRUE(asked.multiSelect);
    EXPECT_TRUE(asked.fileMustExist);
    // Two dialogs were asked but just one run started: the cancelled dialog calls no maker, and
    // the accepted one passes both files in the order chosen.
    EXPECT_EQ(runs, QList<QStringList>{models});
    EXPECT_EQ(main->OpenDialog2.initialFolder, QStringLiteral("/avant"));
}

TEST_F(Commands, ModelsCommandShowsTheReadersBatchWindow)
{
    // The reader holds its batch window through a base type; the cast gives null if another kind
    // of window were installed. The command must show this existing object.
    auto* batch = dynamic_cast<TFRecord*>(main->Reader->BatchWindow.get());
    ASSERT_NE(batch, nullptr);
    EXPECT_FALSE(batch->isVisible());
    main->Modele->trigger();
    EXPECT_TRUE(batch->isVisible());
    EXPECT_FALSE(batch->isModal());
}

TEST_F(Commands, DeselectClearsSelectionHighlightAndPanels)
{
    class Layers : public cLayerWindowService {
    public:
        void Refresh(int32_t) override {}
        void FillTree() override { ++fillTrees; }
        void ResetGisLayers() override {}
        int fillTrees = 0;
    } layers;
    SetLayerWindow(&layers);
    const LcHandle line = Polyline(QStringLiteral("PARCELLE"), 0);
    // From here to the flag below, each thing the command must reset is first given a value it
    // should not keep, so the zero and empty results further down mean something.
    lcBlockSelectEnt(V->GetModelSpace(), line, 1);
    V->PaintList->AddEntity(line, 255, 3);
    main->clbInfo->addItem(QStringLiteral("Parcelle (Surfacique)"));
    main->Memo1->setPlainText(QStringLiteral("Label : H_11_4_0"));
    InfoFollowsSelection = 0;
    {
        // The spy is created just before the trigger, so the single REGEN it counts comes from the
        // command and not from the setup above.
        WindowCommandSpy spy;
        main->MenuDeselect->trigger();
        ASSERT_EQ(spy.calls.size(), 1u);
        EXPECT_EQ(spy.calls[0].command, LC_CMD_REGEN);
    }
    EXPECT_EQ(lcPropGetBool(line, 3029), 0);
    EXPECT_EQ(V->PaintList->Count(), 0);
    EXPECT_EQ(main->clbInfo->count(), 0);
    EXPECT_TRUE(main->Memo1->toPlainText().isEmpty());
    EXPECT_EQ(layers.fillTrees, 1);
    EXPECT_EQ(InfoFollowsSelection, 1);
    // The service is a local object registered by address, so it must be withdrawn before it goes
    // out of scope.
    SetLayerWindow(nullptr);
}

TEST_F(Commands, HiddenButtonsListTheReadersTablesAndShowTheInformationPanel)
{
    for (const char* name : {"Button1", "Button5", "Button16"}) {
        // The marker text shows that each action rewrites the memo; nothing has been read, so the
        // tables it lists are empty and so is the result.
        main->Memo1->setPlainText(QStringLiteral("avant"));
        main->findChild<QAction*>(QLatin1String(name))->trigger();
        EXPECT_TRUE(main->Memo1->toPlainText().isEmpty()) << name;
    }
    Polyline(QStringLiteral("PARCELLE"), 0);
    // The panel is moved to 4 first, otherwise finding panel 0 afterwards would prove nothing.
    main->navBar->SetActivePanel(4);
    ASSERT_EQ(main->navBar->ActivePanel(), 4);
    main->findChild<QAction*>(QStringLiteral("AdvGlowButton29"))->trigger();
    EXPECT_EQ(main->navBar->ActivePanel(), 0);
}

TEST_F(Commands, SaveDxfSavesUnderAnEmptyName)
{
    static QStringList names;
    names.clear();
    // Puts the lambda in place of the drawing library's save, so no file is written. A lambda used
    // as a plain function pointer cannot capture, which is why names is static.
    EntryPointSwap<LcBool (*)(LcHandle, LcText, int32_t, int32_t)> save(
        "lcDrwSave", [](LcHandle, LcText name, int32_t flag, int32_t word) -> LcBool {
            names << QString::fromUtf16(name) + QStringLiteral("|%1|%2").arg(flag).arg(word);
            // Reports failure to the caller, yet the test expects no message: the command ignores
            // the result of this save.
            return 0;
        });
    main->FicSaveDXF->trigger();
    main->FicSaveDXFExecute();
    // The recorded form is name|flag|word, so "|0|0" stands for an empty name with both numbers at
    // 0.
    EXPECT_EQ(names.last(), QStringLiteral("|0|0"));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(Commands, QuitClosesTheMainWindow)
{
    bool closed = false;
    QObject::connect(main.get(), &TMainForm::Closed, [&closed] { closed = true; });
    // Shown first, so that finding the window invisible at the end is the effect of the quit
    // command.
    ShowMain();
    main->FicQuitte->trigger();
    EXPECT_TRUE(closed);
    EXPECT_EQ(main->Closing, 1);
    EXPECT_FALSE(main->isVisible());
}

} // namespace
