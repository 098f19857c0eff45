// CadViewFilesTest.cpp: the CAD view window's drawing-file commands on real
// files (a DXF written and audited by ezdxf, the engine's own format), their
// failures, the external-reference panel, the refresh and colour buttons,
// the layer drop-down, the connection commands and the folder panel.
#include "tests/app/AppFixture.h"

#include "app/cadview/ColorSelector.h"
#include "app/cadview/TouchKeyboard.h"
#include "app/mainwindow/NavBar.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/document/PaintList.h"
#include "drawing/document/XRefs.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/TableObjects.h"
#include "platform/IniFile.h"
#include "platform/Network.h"
#include "platform/ScriptedFileDialogs.h"

#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>

#include <map>

namespace {

using namespace apptest;

using Counts = std::map<QString, int>;

// Runs a script given as text; the arguments reach it as sys.argv[1] onwards. The trimmed standard
// output is returned, and a failed run is not reported: it just yields whatever was printed, often
// nothing, so callers check the file or the text they expect.
QString Python(const QString& script, const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A DXF of three lines on "A" and two circles on "B".
const char* const kWriter = R"(
import sys, ezdxf
doc = ezdxf.new("R2000")
for name in ("A", "B"):
    doc.layers.add(name)
msp = doc.modelspace()
for i in range(3):
    msp.add_line((i * 10, 0), (i * 10 + 5, 5), dxfattribs={"layer": "A"})
for i in range(2):
    msp.add_circle((100 + i * 20, 50), 4, dxfattribs={"layer": "B"})
doc.saveas(sys.argv[1])
)";

// The audit's error count, then "layer count" pairs of the model space.
const char* const kAudit = R"(
import sys, ezdxf
from collections import Counter
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
c = Counter(e.dxf.layer for e in doc.modelspace())
print(len(auditor.errors), " ".join("%s=%d" % (k, v) for k, v in sorted(c.items())))
)";

// Gives each test a main window, a folder of its own and a freshly written plan.dxf in it, with
// scripted file dialogs in place of real ones.
class CadViewFiles : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        dxf = dir.filePath(QStringLiteral("plan.dxf"));
        Python(QString::fromLatin1(kWriter), {dxf});
        // Python() does not report failure, so the file itself is the proof that ezdxf ran.
        // Without this stop, the tests would fail later for no visible reason.
        ASSERT_TRUE(QFileInfo::exists(dxf));
    }
    // The live entities of the model space, counted by layer name.
    Counts Entities() const
    {
        Counts counts;
        const LcHandle model = V->GetModelSpace();
        // The walk follows the entity chain until the handle is 0. Entities with property 3027 set
        // are still met on the way and must be skipped, or the counts would be too high.
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
            if (lcPropGetBool(e, 3027) == 0)
                ++counts[cLayer(cEnt(e).GetLayer()).GetName()];
        return counts;
    }
    QStringList Layers() const
    {
        QStringList names;
        // Object type 1 in the drawing's table is the layers; the names come in the order the
        // engine walks them, so two lists can be compared directly.
        for (LcHandle l = lcDrwGetFirstObject(V->GetDrawing(), 1); l; l = lcDrwGetNextObject(V->GetDrawing(), l))
            names << cLayer(l).GetName();
        return names;
    }
    // Writes the first half of the good DXF under another name: the file exists and starts
    // correctly, but cannot be loaded.
    QString Truncated()
    {
        const QString path = dir.filePath(QStringLiteral("coupe.dxf"));
        const QByteArray whole = ReadFile(dxf);
        WriteFile(path, whole.left(whole.size() / 2));
        return path;
    }

    QTemporaryDir dir;
    QString dxf;
    // Choose or Cancel must be called before the command that opens the dialog, since it prepares
    // the answer; Requests then keeps what each dialog was asked to show.
    platform::ScriptedFileDialogs dialogs;
};

// What the written DXF holds by layer. Entities() gives the same map, so one comparison checks the
// layers and the counts together.
const Counts kPlan{{QStringLiteral("A"), 3}, {QStringLiteral("B"), 2}};
const QString kReplaceQuestion = QStringLiteral("On efface les données en cours ?");

TEST_F(CadViewFiles, OuvrirDessinLoadsTheEntitiesOfADxf)
{
    dialogs.Choose(dxf);
    G->fOuvrir->trigger();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Ouverture d'un fichier Dessin"));
    EXPECT_TRUE(dialogs.Requests()[0].filter.startsWith(QStringLiteral("Fichiers DWG (*.DWG)|*.DWG|")));
    EXPECT_EQ(Entities(), kPlan);
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));

    // "Ajoute dessin" merges a second copy.
    dialogs.Choose(dxf);
    G->fAddDrw->trigger();
    // Layers with the same name are merged and the entities added: 3 + 3 on "A" and 2 + 2 on "B".
    // No layer gets a second copy under a new name.
    EXPECT_EQ(Entities(), (Counts{{QStringLiteral("A"), 6}, {QStringLiteral("B"), 4}}));
}

// One save: the name typed, the filter picked in the dialog, and the file that must result. In the
// rows, filter 1 is DWG, 2 is DXF and 3 is the engine's own LCD.
struct SaveRow {
    const char* name;
    const char* chosen;
    int filterIndex;
    const char* written; // empty: nothing written
};

class SaveAs : public CadViewFiles, public ::testing::WithParamInterface<SaveRow> {};

TEST_P(SaveAs, TheFilterGivesTheExtension)
{
    const SaveRow& row = GetParam();
    dialogs.Choose(dxf);
    G->fOuvrir->trigger();
    // Kept to check that a refused save leaves the drawing under the name it had.
    const QString before = V->GetFileName();
    dialogs.Choose(dir.filePath(QString::fromLatin1(row.chosen)), row.filterIndex);
    G->fSaveAs->trigger();
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(dialogs.Requests()[1].title, QStringLiteral("Enregistrement du dessin"));
    EXPECT_EQ(dialogs.Requests()[1].defaultExtension, QStringLiteral(".lcd"));
    const QString written = QString::fromLatin1(row.written);
    // The DWG row stops here: one message, the same drawing name, and no file starting with
    // "sortie" under whatever extension.
    if (written.isEmpty()) {
        EXPECT_EQ(messages.Texts(),
                  QStringList{QStringLiteral("Le format DWG n'est pas disponible : aucun fichier n'a été écrit.")});
        EXPECT_EQ(V->GetFileName(), before);
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("sortie*")}, QDir::Files), QStringList());
        return;
    }
    const QString path = dir.filePath(written);
    ASSERT_TRUE(QFileInfo::exists(path)) << qPrintable(path);
    EXPECT_EQ(V->GetFileName(), path);
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
    // The extension is written in capitals whatever was typed. For DXF the check is done by ezdxf:
    // "0 A=3 B=2" means no audit error, three entities on "A" and two on "B".
    if (path.endsWith(QLatin1String(".DXF"))) {
        EXPECT_EQ(Python(QString::fromLatin1(kAudit), {path}), QStringLiteral("0 A=3 B=2"));
    } else {
        // The engine's own format is checked by reading it back. The drawing is emptied first,
        // with Yes to the question about losing its data, so the entities counted afterwards must
        // come from the saved file.
        messages.Answer(platform::mrYes);
        G->fNew->trigger();
        EXPECT_TRUE(Entities().empty());
        dialogs.Choose(path);
        G->fOuvrir->trigger();
        EXPECT_EQ(Entities(), kPlan);
    }
}

// "LcdNameWithDxfFilter" is the telling row: "sortie.lcd" with filter 2 gives "sortie.DXF", so the
// filter wins over the extension typed.
INSTANTIATE_TEST_SUITE_P(CadView, SaveAs,
                         ::testing::Values(SaveRow{"DwgRefused", "sortie.dwg", 1, ""},
                                           SaveRow{"Dxf", "sortie.dxf", 2, "sortie.DXF"},
                                           SaveRow{"LcdNameWithDxfFilter", "sortie.lcd", 2, "sortie.DXF"},
                                           SaveRow{"Lcd", "sortie.lcd", 3, "sortie.LCD"}),
                         [](const ::testing::TestParamInfo<SaveRow>& info) { return std::string(info.param.name); });

TEST_F(CadViewFiles, SauvegarderOnAnUnsavedDrawingAsksForANameFirst)
{
    // A drawing without a name reports a single space, not an empty string; code that tests for an
    // unnamed drawing has to compare with that.
    ASSERT_EQ(V->GetFileName(), QStringLiteral(" "));
    dialogs.Cancel();
    G->fSauve->trigger();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].kind, platform::FileDialogKind::Save);
    EXPECT_EQ(V->GetFileName(), QStringLiteral(" "));
    EXPECT_TRUE(messages.Texts().isEmpty()) << "cancelled: nothing saved, nothing reported";

    dialogs.Choose(dir.filePath(QStringLiteral("premier.lcd")), 3);
    G->fSauve->trigger();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("premier.LCD"))));
    // Named now: saved under its name without a dialog.
    QFile::remove(dir.filePath(QStringLiteral("premier.LCD")));
    // The file was deleted just before, so its return proves that this command wrote it. The
    // request count stays at 2, one cancelled dialog and one answered, which shows that no third
    // one opened.
    G->fSauve->trigger();
    EXPECT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("premier.LCD"))));
}

TEST_F(CadViewFiles, AFailedSaveIsReportedAndKeepsTheName)
{
    // The folder "absent" does not exist in the test's folder, so the write must fail.
    const QString target = dir.filePath(QStringLiteral("absent/plan.lcd"));
    dialogs.Choose(target, 3);
    G->fSaveAs->trigger();
    // The message names the file with the extension already turned into capitals, although the
    // write failed.
    const QString name = dir.filePath(QStringLiteral("absent/plan.LCD"));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Erreur à l'écriture de :") + name});
    EXPECT_EQ(V->GetFileName(), QStringLiteral(" "));
}

TEST_F(CadViewFiles, AFileTheEngineCannotReadIsReportedAndChangesNothing)
{
    dialogs.Choose(dxf);
    G->fOuvrir->trigger();
    // Compared again after each failure, because a load that breaks off halfway could leave new
    // layers behind without adding an entity.
    const QStringList layers = Layers();
    const QString bad = Truncated();
    // "Ouvrir Dessin" over the loaded plan asks first: answered Yes.
    const auto asked = [&](QAction* action) {
        // Only "Ouvrir Dessin" replaces the drawing and so asks first. The other commands add to
        // it, and the list of expected messages must then start without the question.
        if (action != G->fOuvrir)
            return QStringList();
        messages.Answer(platform::mrYes);
        return QStringList{kReplaceQuestion};
    };
    for (QAction* action : {G->fOuvrir, G->fAddDrw, G->fFileBlocAdd}) {
        messages.Clear();
        dialogs.Choose(bad);
        const QStringList question = asked(action);
        action->trigger();
        // The question comes before the error, since it is asked before the file is chosen. After
        // Yes and a failed load, the old plan must still be there.
        EXPECT_EQ(messages.Texts(), question + QStringList{QStringLiteral("Impossible de charger le fichier")})
            << qPrintable(action->objectName());
        EXPECT_EQ(Entities(), kPlan) << qPrintable(action->objectName());
        EXPECT_EQ(Layers(), layers) << qPrintable(action->objectName());
    }
    // A DWG file is not read at all, whatever its case.
    const QString dwg = dir.filePath(QStringLiteral("plan.DWG"));
    // The content is a DXF that loads well under its own name, so the refusal can only be due to
    // the extension.
    QFile::copy(dxf, dwg);
    for (QAction* action : {G->fOuvrir, G->fAddDrw, G->fFileBlocAdd, G->Ajouter1}) {
        messages.Clear();
        // "autre.dwg" is never created, yet the message is the same as for the existing file: the
        // extension is judged before the file is looked for. It also covers the lower-case form.
        dialogs.Choose(action == G->fAddDrw ? dir.filePath(QStringLiteral("autre.dwg")) : dwg);
        const QStringList question = asked(action);
        action->trigger();
        EXPECT_EQ(messages.Texts(),
                  question + QStringList{QStringLiteral("Le format DWG n'est pas disponible : le fichier n'a pas été lu.")})
            << qPrintable(action->objectName());
        EXPECT_EQ(Entities(), kPlan) << qPrintable(action->objectName());
    }
    // Ajouter1 was among the refused commands, so no reference may have been registered for the
    // DWG.
    EXPECT_EQ(XRefs->Count(), 0);
}

TEST_F(CadViewFiles, AReferenceFileBecomesABlockOnALayerOfItsName)
{
    dialogs.Choose(dxf);
    G->fFileBlocAdd->trigger();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].title, main->windowTitle());
    EXPECT_TRUE(Layers().contains(QStringLiteral("plan")));
    EXPECT_EQ(cLayer(V->Drawing.GetCurrentLayer()).GetName(), QStringLiteral("plan"));
    // The five entities of the file arrive as one block insertion, so the model space counts a
    // single entity, on the layer named after the file without its extension.
    EXPECT_EQ(Entities(), (Counts{{QStringLiteral("plan"), 1}}));
}

TEST_F(CadViewFiles, PrintingAnEmptyDrawingSaysSoAndTheImageManagerOpens)
{
    // The reader's symbol blocks hold entities; the model space holds none.
    ASSERT_GT(V->Drawing.CountEntities(), 0);
    {
        // The spy records the commands sent to the window. It lives in its own block so that the
        // second part starts with an empty record.
        WindowCommandSpy spy;
        G->fImprime->trigger();
        EXPECT_TRUE(spy.calls.empty());
    }
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Dessin Vide")});
    // One line in the model space is enough to make the drawing printable; the same command now
    // sends one window command instead of the message.
    lcBlockAddLine(V->GetModelSpace(), 0, 0, 10, 10);
    {
        WindowCommandSpy spy;
        G->fImprime->trigger();
        ASSERT_EQ(spy.calls.size(), 1u);
        EXPECT_EQ(spy.calls[0].command, 7);
    }
    ShowMain();
    QString seen;
    // The image manager is modal, so the trigger below returns only when it closes. The watcher
    // notes the window's name first, then closes it.
    ModalWatcher watcher([&seen](QWidget* window) {
        seen = window->objectName();
        ModalWatcher::Close(window);
    });
    G->dImage->trigger();
    EXPECT_EQ(seen, QStringLiteral("velcadImageManager"));
}

TEST_F(CadViewFiles, FichiersRecentsLoadsTheFileChosenInTheEnginesList)
{
    // The engine keeps its recent files in the user's configuration folder:
    // one of the test's own.
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // An unset variable and an empty one both read as an empty QByteArray, so the difference is
    // kept apart to restore the environment exactly.
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    // A failing ASSERT leaves the function at once; the guard still puts the variable back in that
    // case.
    const auto restore = qScopeGuard([&] {
        if (hadConfig)
            qputenv("XDG_CONFIG_HOME", savedConfig);
        else
            qunsetenv("XDG_CONFIG_HOME");
    });
    ShowMain();
    dialogs.Choose(dxf);
    G->fOuvrir->trigger();
    messages.Answer(platform::mrYes);
    G->fNew->trigger();
    ASSERT_TRUE(Entities().empty());
    // A list of recent files left open (a load that did not ask first, or
    // asked nothing) is closed, so that the test fails instead of waiting.
    QTimer closeStrayList;
    // Closes whichever popup is open on each tick. It is only connected here and does nothing
    // until it is started.
    QObject::connect(&closeStrayList, &QTimer::timeout, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    // Over a reading: the question, then the plan replaces the sheet, which
    // the reader and the caption no longer hold.
    ReadEdab01(*main);
    ASSERT_FALSE(main->Reader->ExchangePaths.isEmpty());
    messages.Answer(platform::mrYes);
    // The reset after "Nouveau" reads the prototype drawing too, which the
    // list then shows first: the plan is chosen by its name.
    QTimer::singleShot(50, [&closeStrayList] {
        // This runs while the list is open, since the command below waits inside the popup's own
        // event loop; the entry could not be chosen from the lines after it.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* entry : menu->actions())
                if (entry->text().contains(QLatin1String("plan.dxf")))
                    menu->setActiveAction(entry);
            // Return triggers the entry made active just above, as a user would from the keyboard.
            QTest::keyClick(menu, Qt::Key_Return);
        }
        // Started after the choice: running from the beginning, it could close the list before the
        // plan had been picked.
        closeStrayList.start(200);
    });
    G->fRecent->trigger();
    closeStrayList.stop();
    EXPECT_EQ(Entities(), kPlan);
    EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty());
    EXPECT_EQ(main->windowTitle(), kProductName + QStringLiteral(" :   Sans Nom  "));

    // Closed without a choice: nothing loaded, nothing reported.
    messages.Answer(platform::mrYes);
    G->fNew->trigger();
    QTimer::singleShot(50, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    // The drawing was emptied by the command above, so no question is asked before the list opens,
    // and closing the list leaves the count of questions at three.
    G->fRecent->trigger();
    EXPECT_TRUE(Entities().empty());
    // Only the questions of the load over the reading and of the two
    // "Nouveau" over the loaded plan.
    EXPECT_EQ(messages.Texts(), QStringList(3, kReplaceQuestion));

    // Over a drawing that holds data, the recent file waits for the answer.
    cEnt(lcBlockAddLine(V->GetModelSpace(), 0, 0, 10, 10)).SetLayer(FindTableObject(V->GetDrawing(), QStringLiteral("0"), LC_OBJ_LAYER));
    messages.Clear();
    messages.Answer(platform::mrNo);
    // Here the timer runs from the start, since No should mean that no list appears. If one does,
    // it is closed within about 200 ms and the test goes on instead of waiting for a choice.
    closeStrayList.start(200);
    G->fRecent->trigger();
    closeStrayList.stop();
    EXPECT_EQ(messages.Texts(), QStringList{kReplaceQuestion});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no list of recent files";
    EXPECT_EQ(Entities(), (Counts{{QStringLiteral("0"), 1}}));
}

// ---- Replacing a drawing that holds data

// What a command that replaces the drawing does first: its file chosen
// (none for "Nouveau").
struct ReplaceRow {
    const char* name;
    // A pointer to member and not a QAction pointer: the rows are built when the tests are
    // registered, before there is a window whose action could be taken.
    QAction* TFormG::*action;
    bool choosesFile;
};

// Starts each test from a reading with every place it shows up in filled, so that No can be seen
// to keep them and Yes to clear them.
class ReplacingTheDrawing : public CadViewFiles, public ::testing::WithParamInterface<ReplaceRow> {
protected:
    void SetUp() override
    {
        // The base class writes the DXF that Run offers to the file dialog, and builds the window
        // that the lines below fill.
        CadViewFiles::SetUp();
        ReadEdab01(*main);
        // As the activation that follows a reading does.
        main->EnableExportCommands();
        main->navBar->SetActivePanel(1);
        // Placeholder text: a panel found empty after the command is then known to have been
        // cleared, not to have been empty from the start.
        main->Memo1->setPlainText(QStringLiteral("x"));
        main->MemoGeo->setPlainText(QStringLiteral("x"));
        main->clbInfo->addItem(QStringLiteral("x"));
        // The reading of one file gives two items in this list. The tests rely on that count, so
        // it is checked before the command runs.
        ASSERT_EQ(main->cbFicTHF->count(), 2);
        ASSERT_TRUE(main->tShape->isEnabled());
        caption = main->windowTitle();
        ASSERT_TRUE(caption.contains(QStringLiteral("E000AB01.THF"))) << qPrintable(caption);
        read = Entities();
        ASSERT_FALSE(read.empty());
    }
    void Run()
    {
        // A file is queued only for the command that opens a dialog; the member pointer is then
        // applied to the window of the current test.
        if (GetParam().choosesFile)
            dialogs.Choose(dxf);
        (G->*GetParam().action)->trigger();
    }
    QString caption;
    Counts read;
};

TEST_P(ReplacingTheDrawing, AsksFirstAndNoKeepsTheReading)
{
    messages.Answer(platform::mrNo);
    Run();
    EXPECT_EQ(messages.Texts(), QStringList{kReplaceQuestion});
    // After No the file queued by Run is left unused: the question has to come before the file
    // dialog, not after it.
    EXPECT_TRUE(dialogs.Requests().empty()) << "no file asked for";
    EXPECT_EQ(Entities(), read);
    EXPECT_EQ(main->Reader->ExchangePaths.size(), 1);
    EXPECT_EQ(main->cbFicTHF->count(), 2);
    EXPECT_EQ(main->windowTitle(), caption);
    EXPECT_TRUE(main->tShape->isEnabled());
}

TEST_P(ReplacingTheDrawing, YesClearsReaderListPanelsAndCaptionAsNouveau)
{
    messages.Answer(platform::mrYes);
    Run();
    EXPECT_EQ(messages.Texts(), QStringList{kReplaceQuestion});
    // The plan alone, without the entities of the reading: opening replaces the drawing where
    // "Ajoute dessin" would have added to it. "Nouveau" leaves the model space empty.
    EXPECT_EQ(Entities(), GetParam().choosesFile ? kPlan : Counts());
    EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty());
    EXPECT_EQ(main->Reader->Classes.Count(), 0);
    EXPECT_EQ(main->cbFicTHF->count(), 0);
    for (QPlainTextEdit* memo : {main->Memo1, main->MemoGeo, main->Memo2})
        EXPECT_TRUE(memo->toPlainText().isEmpty()) << qPrintable(memo->objectName());
    EXPECT_EQ(main->clbInfo->count(), 0);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Velquen_4 :   Sans Nom  "));
    // The export commands were enabled by the reading, so they must go off together with it.
    for (QAction* exporter : {main->tMIFMID, main->tShape, main->tDXF, main->tVEC, main->tDXFParLot, main->tWKT,
                              main->tKML})
        EXPECT_FALSE(exporter->isEnabled()) << qPrintable(exporter->objectName());
}

INSTANTIATE_TEST_SUITE_P(CadView, ReplacingTheDrawing,
                         ::testing::Values(ReplaceRow{"Nouveau", &TFormG::fNew, false},
                                           ReplaceRow{"OuvrirDessin", &TFormG::fOuvrir, true}),
                         [](const ::testing::TestParamInfo<ReplaceRow>& info) { return std::string(info.param.name); });

// ---- References

TEST_F(CadViewFiles, ReferencesAreAddedShownListedAndClearedForThisDrawingOnly)
{
    dialogs.Choose(dxf);
    QTest::mouseClick(G->Button2, Qt::LeftButton);
    // The dialog opens on the fifth filter, not on the first as a caller might assume.
    EXPECT_EQ(dialogs.Requests()[0].filterIndex, 5);
    ASSERT_EQ(G->cklRef->count(), 1);
    EXPECT_EQ(G->cklRef->item(0)->text(), dxf);
    ASSERT_EQ(XRefs->Count(), 1);
    cUnXRef* reference = XRefs->Item(0);
    // Adding a file only registers the reference. Its drawing is read when the item is first
    // ticked, as the next step shows.
    EXPECT_EQ(reference->RefDrawing, 0u) << "not loaded yet";
    EXPECT_EQ(reference->DisplayName, QStringLiteral("plan"));

    G->cklRef->item(0)->setCheckState(Qt::Checked);
    EXPECT_NE(reference->RefDrawing, 0u);
    EXPECT_EQ(reference->Visible, 1);
    // The content comes in under a layer whose name is kept in LoadedLayerName; finding it in the
    // drawing proves the load, and it starts locked.
    const LcHandle own = lcDrwGetObjectByName(V->GetDrawing(), 1, reference->LoadedLayerName);
    ASSERT_NE(own, 0u);
    EXPECT_TRUE(cLayer(own).GetLocked());

    dialogs.Choose(dxf);
    // Adding the same path again makes a second row in the list but no second reference, so rows
    // and references do not match one to one at this point.
    G->Button2Click();
    EXPECT_EQ(XRefs->Count(), 1) << "the same reference";
    ASSERT_EQ(G->cklRef->count(), 2);
    EXPECT_EQ(G->cklRef->item(1)->text(), dxf);

    // XRefs holds the references of every open drawing. This second drawing is there to show that
    // the list and the clear button stay within the current one.
    const LcHandle other = lcCreateDrawing();
    XRefs->FindOrAdd(other, dxf, QStringLiteral("autre"), QString());
    // The list is rebuilt from the references, so the duplicate row disappears along with the
    // check that the other drawing's entry is not shown.
    G->ddXRefDropDown();
    EXPECT_EQ(G->cklRef->count(), 1) << "only this drawing's references";
    QTest::mouseClick(G->Button4, Qt::LeftButton);
    EXPECT_EQ(G->cklRef->count(), 0);
    ASSERT_EQ(XRefs->Count(), 1);
    EXPECT_EQ(XRefs->Item(0)->OwnerDrawing, other);
    // The entry is removed before its drawing is deleted; the other way round, XRefs would go on
    // holding the handle of a deleted drawing, also for later tests.
    XRefs->RemoveForDrawing(other);
    lcDeleteDrawing(other);
}

TEST_F(CadViewFiles, GreyingAndLockingTheSelectedReference)
{
    dialogs.Choose(dxf);
    G->Button2Click();
    // Ticking the item loads the reference, which is needed before there are entities to grey.
    G->cklRef->item(0)->setCheckState(Qt::Checked);
    cUnXRef* reference = XRefs->Item(0);
    G->cklRef->setCurrentRow(0);
    // Setting the current row from code is followed by a direct call to the click handler, which
    // brings the lock picture and the grey box in line with the selected reference.
    G->cklRefClick();
    EXPECT_EQ(G->bRefLockImage, reference->Locked ? 63 : 64);
    EXPECT_FALSE(G->ckRefGrise->isChecked());

    // The menu's "Griser" greys the reference's entities and its untick
    // restores them: the grey value each entity of its content layers carries.
    const auto greys = [&] {
        QList<int> values;
        // Entities are matched through the parent id of their layer and not by layer name, so that
        // those drawn directly in the current drawing are left out.
        const LcHandle model = V->GetModelSpace();
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
            if (lcPropGetBool(e, 3027) == 0
                && cUnXRef::GetParentId(cLayer(cEnt(e).GetLayer())) == reference->RefLayerId)
                values << lcPropGetInt(e, 3010);
        return values;
    };
    // Five is the 3 lines and 2 circles of the file, and 0 is the value of an entity that has not
    // been greyed. The check also makes sure that the later comparisons do not run on an empty
    // list.
    ASSERT_EQ(greys(), QList<int>(5, 0)) << "the five entities of the file";
    G->Griser1->setChecked(true);
    G->Griser1Click();
    // 10526880 is 0xA0A0A0, a grey with three equal components. The menu command uses this fixed
    // value, unlike the check box further down, which takes the selector's colour.
    EXPECT_EQ(reference->GreyColor, 10526880);
    EXPECT_EQ(greys(), QList<int>(5, 10526880));
    G->Griser1->setChecked(false);
    G->Griser1Click();
    EXPECT_EQ(reference->GreyColor, 0);
    EXPECT_EQ(greys(), QList<int>(5, 0));

    // The check box greys with the selector's colour, again when it changes.
    G->fColRef->SetColor(0x00FF00);
    // The selector's colour was changed before the box was ticked; the tick is what applies it to
    // the reference and its entities.
    QTest::mouseClick(G->ckRefGrise, Qt::LeftButton);
    EXPECT_EQ(reference->GreyColor, 0x00FF00);
    EXPECT_EQ(greys(), QList<int>(5, 0x00FF00));
    // With true as second argument the new colour reaches the reference at once, without another
    // click, as the box is still ticked.
    G->fColRef->SetColor(0x0000FF, true);
    EXPECT_EQ(reference->GreyColor, 0x0000FF);
    EXPECT_EQ(greys(), QList<int>(5, 0x0000FF));
    QTest::mouseClick(G->ckRefGrise, Qt::LeftButton);
    EXPECT_EQ(reference->GreyColor, 0);
    EXPECT_EQ(greys(), QList<int>(5, 0));

    // The lock follows the reference, drawn as an open or a closed lock.
    const auto lockShown = [] { return G->bRefLock->icon().pixmap(16, 16).toImage(); };
    // The menu entry's state is set first and its handler called next, because the handler reads
    // that state. The picture number is then 64 for an unlocked reference and 63 for a locked one.
    G->Lock1->setChecked(false);
    G->Lock1Click();
    QTest::mouseClick(G->bRefLock, Qt::LeftButton);
    EXPECT_EQ(G->bRefLockImage, 64);
    const QImage open = lockShown();
    G->Lock1->setChecked(true);
    G->Lock1Click();
    QTest::mouseClick(G->bRefLock, Qt::LeftButton);
    EXPECT_EQ(G->bRefLockImage, 63);
    const QImage closed = lockShown();
    EXPECT_FALSE(open.isNull());
    EXPECT_FALSE(closed.isNull());
    // The rendered pictures are compared as well as the numbers, so a changed number with the same
    // icon on screen would fail.
    EXPECT_NE(open, closed);
    EXPECT_TRUE(G->bRefLock->text().isEmpty());

    // "-" removes it.
    QTest::mouseClick(G->Button3, Qt::LeftButton);
    EXPECT_EQ(XRefs->Count(), 0);
    EXPECT_EQ(G->cklRef->count(), 0);
}

TEST_F(CadViewFiles, TheReferenceMenuLoadsUnloadsHidesAndMakesSelectable)
{
    dialogs.Choose(dxf);
    G->Button2Click();
    cUnXRef* reference = XRefs->Item(0);
    G->cklRef->setCurrentRow(0);
    G->Charger1->trigger();
    EXPECT_NE(reference->RefDrawing, 0u);
    // Kept in a variable because the name is needed after unloading, to show that the layer has
    // left the drawing.
    const QString layer = reference->LoadedLayerName;
    ASSERT_FALSE(layer.isEmpty());
    EXPECT_NE(lcDrwGetObjectByName(V->GetDrawing(), 1, layer), 0u);
    G->Visible1->setChecked(false);
    G->Visible1Click();
    EXPECT_EQ(reference->Visible, 0);
    G->Slectionnable1->setChecked(true);
    G->Slectionnable1Click();
    EXPECT_EQ(reference->Selectable, 1);
    G->Decharger1->trigger();
    // Unloading takes the reference's layer out of the drawing, while the reference itself stays
    // registered and can be loaded again.
    EXPECT_EQ(lcDrwGetObjectByName(V->GetDrawing(), 1, layer), 0u);
    G->Recharge1->trigger();
    EXPECT_FALSE(reference->LoadedLayerName.isEmpty());

    // Without a selected item the menu does nothing.
    G->cklRef->clearSelection();
    // The menu acts on the selected item, not on the current row. With the selection cleared, the
    // unload command must leave the reference loaded, which the remaining layer name shows.
    G->Decharger1->trigger();
    EXPECT_FALSE(reference->LoadedLayerName.isEmpty());
}

// ---- Toolbar buttons, connection commands, folder panel

class LayerWindowRecorder : public QWidget, public cLayerWindowService {
public:
    // Qt::Window keeps it a separate top-level window although it has a parent, which still
    // deletes it.
    explicit LayerWindowRecorder(QWidget* owner) : QWidget(owner, Qt::Window) {}
    void Refresh(int32_t flag) override { refreshes << flag; }
    void FillTree() override {}
    void ResetGisLayers() override {}
    QList<int> refreshes;
};

class CadViewButtons : public CadViewFiles {
protected:
    // The maker has to be in place before the main window is built, since that is when the layer
    // window is created from it.
    void BeforeMainWindow() override
    {
        WindowMakers.LayerWindow = [](QWidget* owner) -> QWidget* { return new LayerWindowRecorder(owner); };
    }
};

TEST_F(CadViewButtons, RefreshEmptiesThePointListEndsTheCommandAndRefreshesTheLayerWindow)
{
    ShowMain();
    // The cast checks that the window behind TFLayer is really the recorder; with another window
    // there would be no calls to look at.
    auto* layers = dynamic_cast<LayerWindowRecorder*>(TFLayer);
    ASSERT_NE(layers, nullptr);
    V->PaintList->AddPoint(1.0, 2.0, 0.0);
    ASSERT_GT(V->PaintList->Count(), 0);
    const QLabel* prompt = main->Panel1->findChild<QLabel*>(QStringLiteral("velcadPrompt"));
    ASSERT_NE(prompt, nullptr);
    // The idle prompt is read from the window and not written out, so the test only needs it to
    // change when a command starts and to return when the command ends.
    const QString idle = prompt->text();
    G->dPolyligne->trigger();
    ASSERT_NE(prompt->text(), idle);
    // Earlier steps may have refreshed the layer window too; emptying the record leaves the calls
    // that follow the click.
    layers->refreshes.clear();
    QTest::mouseClick(G->AdvToolBarButton1, Qt::LeftButton);
    EXPECT_EQ(V->PaintList->Count(), 0);
    EXPECT_EQ(prompt->text(), idle);
    // Asks for flag 1 among the calls, without fixing how many there are or in which order.
    EXPECT_TRUE(layers->refreshes.contains(1));
}

TEST_F(CadViewButtons, TheColourButtonFollowsTheCurrentColourAndTheDropDownTheLayer)
{
    ShowMain();
    const LcHandle red = cLayer().FindOrAdd(V->GetDrawing(), QStringLiteral("ROUGE"), QStringLiteral("0,0,255"), 0, 0);
    ASSERT_NE(red, 0u);
    V->RefreshLayerDropDown();
    // The test does not make the layer current itself: after FindOrAdd the drop-down already shows
    // it.
    EXPECT_EQ(G->ddLayer->text(), QStringLiteral("ROUGE"));
    ModalWatcher watcher(&ModalWatcher::Close);
    // The button takes its text from this property once the dialog has closed. Setting it
    // beforehand stands for the choice a user would make, as the watcher closes the dialog without
    // one.
    lcPropPutStr(V->GetDrawing(), LC_PROP_DRW_NAME, QStringLiteral("ByLayer"));
    QTest::mouseClick(G->bColor, Qt::LeftButton);
    EXPECT_GE(watcher.seen, 1) << "the engine's colour dialog";
    EXPECT_EQ(G->bColor->text(), QStringLiteral("ByLayer"));
    // "ByLayer" is shown as text, but the value behind the button is the colour of the current
    // layer, "0,0,255".
    EXPECT_EQ(G->bColorValue, ColorTextToInt(QStringLiteral("0,0,255")));
    EXPECT_EQ(G->bColorFontColor, 0);
    lcPropPutStr(V->GetDrawing(), LC_PROP_DRW_NAME, QStringLiteral("255,0,0"));
    QTest::mouseClick(G->bColor, Qt::LeftButton);
    EXPECT_EQ(G->bColor->text(), QStringLiteral("255,0,0"));
    // The first component is the low byte, so "255,0,0" gives 255 and not 0xFF0000.
    EXPECT_EQ(G->bColorValue, 255);
}

TEST_F(CadViewButtons, TheLayerMadeCurrentInTheEnginesDialogShowsInTheDropDown)
{
    ShowMain();
    lcEventsEnable(1);
    const LcHandle drawing = V->GetDrawing();
    cLayer().FindOrAdd(drawing, QStringLiteral("BATI"), QStringLiteral("7"), 0, 0);
    // Layer "0" is made current again, so that finding "BATI" at the end can only result from the
    // dialog.
    lcPropPutHandle(drawing, LC_PROP_DRW_LAYER, lcDrwGetObjectByName(drawing, 1, QStringLiteral("0")));
    V->RefreshLayerDropDown();
    ASSERT_EQ(G->ddLayer->text(), QStringLiteral("0"));
    ModalWatcher watcher([](QWidget* window) {
        // A window without the layer table is not the one awaited and is closed, so that the
        // command can return.
        auto* table = window->findChild<QTableWidget*>(QStringLiteral("velcadLayerTable"));
        if (!table) {
            ModalWatcher::Close(window);
            return;
        }
        // Column 0 holds the name and column 1 the check mark. The other rows are unticked, so
        // that just one layer is marked as current.
        for (int row = 0; row < table->rowCount(); ++row)
            table->item(row, 1)->setCheckState(table->item(row, 0)->text() == QLatin1String("BATI") ? Qt::Checked
                                                                                                   : Qt::Unchecked);
        // The dialog is accepted and not merely closed, because the choice has to be taken over by
        // the drawing.
        static_cast<QDialog*>(window)->accept();
    });
    G->fLayer->trigger();
    EXPECT_EQ(watcher.seen, 1);
    EXPECT_EQ(cLayer(V->Drawing.GetCurrentLayer()).GetName(), QStringLiteral("BATI"));
    EXPECT_EQ(G->ddLayer->text(), QStringLiteral("BATI"));
}

TEST_F(CadViewButtons, TheKeyboardTypesIntoTheFolderNumberWhenSwitchedOn)
{
    ShowMain();
    G->show();
    // With TouchKeyboardAuto still off, a click in the edit must not bring up the keyboard; the
    // same click is repeated once it is on.
    QTest::mouseClick(G->DossierNumero, Qt::LeftButton);
    EXPECT_TRUE(G->Clavier->isHidden()) << "switched off";
    TouchKeyboardAuto = 1;
    QTest::mouseClick(G->DossierNumero, Qt::LeftButton);
    EXPECT_FALSE(G->Clavier->isHidden());
    // The keyboard buttons send their characters to the edit that has the focus, so the focus and
    // the active window are set before they are pressed.
    G->DossierNumero->setFocus();
    QApplication::setActiveWindow(G);
    for (const char* key : {"key_A", "key_Z", "key_1"})
        if (auto* button = G->Clavier->findChild<QToolButton*>(QLatin1String(key)))
            QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(G->DossierNumero->text(), QStringLiteral("AZ1"));
    G->hide();
    // This global outlives the test's window, so it is switched off again for the tests that
    // follow.
    TouchKeyboardAuto = 0;
}

TEST_F(CadViewButtons, ConnectionCommandsShowTheHostAddressAndState)
{
    // The three commands are triggered before the check, so the list also fixes their order. The
    // expected texts are asked of the same platform functions, which lets the test pass on a
    // machine with or without a network.
    G->WEBNom->trigger();
    G->WEBIP->trigger();
    G->WEBConnect->trigger();
    EXPECT_EQ(messages.Texts(),
              (QStringList{platform::HostName(), platform::LocalIPv4Address(),
                           platform::MachineIsOnline() ? QStringLiteral("1") : QStringLiteral("0")}));
}

TEST_F(CadViewButtons, TheFolderPanelWritesRepertInBothOutcomes)
{
    const QString ini = SettingsFolder + QStringLiteral("/Talvoren.ini");
    G->aeDir->setText(QStringLiteral("/depart"));
    // Cancelling still writes the folder already in the edit: "/depart" must be in the settings
    // file although nothing was chosen.
    dialogs.Cancel();
    QTest::mouseClick(G->Button5, Qt::LeftButton);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].kind, platform::FileDialogKind::Folder);
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Sélection d'un répertoire"));
    EXPECT_TRUE(ReadFile(ini).contains("Repert=/depart")) << ReadFile(ini).constData();
    dialogs.Choose(dir.path());
    QTest::mouseClick(G->Button5, Qt::LeftButton);
    EXPECT_EQ(G->aeDir->text(), dir.path());
    // The chosen folder must reach both the edit and the file, under the same key as before.
    EXPECT_TRUE(ReadFile(ini).contains(("Repert=" + dir.path()).toUtf8())) << ReadFile(ini).constData();
    EXPECT_TRUE(ReadFile(ini).contains("[DOSSIER]"));
}

TEST_F(CadViewButtons, ThePageSetUpListsAndTheVideoWindow)
{
    ASSERT_EQ(G->cbFormatPage->count(), 13);
    EXPECT_EQ(G->cbFormatPage->currentText(), QStringLiteral("<Personalisé>"));
    // The item data does not follow the row: row 1 carries 5 and row 12 carries 11. Code that
    // needs the format has to read the data and not the index.
    EXPECT_EQ(G->cbFormatPage->itemData(1).toInt(), 5);
    EXPECT_EQ(G->cbFormatPage->itemText(12), QStringLiteral("B0 (1000 x 1414)"));
    EXPECT_EQ(G->cbFormatPage->itemData(12).toInt(), 11);
    EXPECT_EQ(G->cbEchelle->currentText(), QStringLiteral("1/500"));
    G->dMiseEnPage->trigger();
    // The page set-up panel is moved into the main window by the command, so after it the panel's
    // parent is no longer the CAD view.
    EXPECT_EQ(G->panMEP->parentWidget(), main.get());
    G->divCaptureVideo->trigger();
    ASSERT_NE(G->VideoForm, nullptr);
    EXPECT_FALSE(G->VideoForm->isHidden());
    EXPECT_EQ(G->VideoForm->windowTitle(), QStringLiteral("Capture Vidéo"));
    // The same command hides the window that it showed. The window is kept, so VideoForm stays
    // valid while hidden.
    G->divCaptureVideo->trigger();
    EXPECT_TRUE(G->VideoForm->isHidden());
}

// The points page holds its colour selectors, its size, height and decimals
// spin edits and its three drop-downs; none of them changes the drawing.
TEST_F(CadViewButtons, ThePointsPageHoldsItsDisplayControls)
{
    QWidget* page = G->findChild<QWidget*>(QStringLiteral("tsPoints"));
    ASSERT_NE(page, nullptr);
    // The search starts from the page and not from the whole window, so a control placed on
    // another page would not be found. The type is part of the search as well.
    for (const char* name : {"fColPoint", "fColTexte"})
        EXPECT_NE(page->findChild<cColorSelector*>(QString::fromLatin1(name)), nullptr) << name;
    for (const char* name : {"seTaille", "seDecimales"})
        EXPECT_NE(page->findChild<QSpinBox*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(page->findChild<QDoubleSpinBox*>(QStringLiteral("seHauteur")), nullptr);
    QStringList texts;
    for (const char* name : {"ddVisu", "ddOptions", "ddParamPoints"}) {
        auto* button = page->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        texts << button->text();
    }
    // The captions are gathered in the order of the names above, so each drop-down is checked
    // against its own text.
    EXPECT_EQ(texts, QStringList({"Visu", "Options", "Param Points"}));
}

} // namespace
