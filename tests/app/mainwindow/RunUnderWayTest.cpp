// RunUnderWayTest.cpp: while an export run (shapefile, SQL, MIF/MID) or a
// batch run is under way, its progress window processes events and every
// other window stays usable. The commands that would free or replace what
// the run reads (a new drawing, a reading, a drawing opened, the
// whole-drawing conversion, another export or batch run, quitting) are then
// disabled or refused with a box in the main window, the CAD view window
// and the batch window: tried from the run's event processing, none acts,
// and the run ends as it would have. At its end they are usable again.
// So are those that erase entities or layers, replace the drawing or change
// its coordinates (ERASE typed in the "Commande :" strip, the layer table's
// "Vider", "Supprime" and "Supprimer un Layer", "Transforme le plan", the
// definitions editor's "Charger"); a reading is a run as well.
#include "tests/app/AppFixture.h"
#include "tests/app/ExportRunStarts.h"
#include "tests/app/RunProbe.h"

#include "app/definitions/Proto.h"
#include "app/layers/LayerWindow.h"
#include "batch/BatchWindow.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/wrappers/DrawingWrappers.h"
#include "drawing/wrappers/Entity.h"
#include "edigeo/Reader.h"
#include "export_gis/mif/FMIFMID.h"
#include "export_gis/shape/FSHP.h"
#include "export_gis/sql/FWKT.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/Shell.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

using namespace apptest;
using platform::mrYes;

class CommandsDuringARun;

// One kind of run: how the test starts it (it returns once the run is over)
// and the final box of a run that went to its end ("" for none).
struct stRunCase {
    const char* name;
    std::function<void(CommandsDuringARun&)> start;
    QString done;
};

void PrintTo(const stRunCase& c, std::ostream* os)
{
    *os << c.name;
}

// A command as a user reaches it: its control (disabled or not) and the
// way it is triggered.
struct stCommand {
    QString name;
    std::function<bool()> enabled;
    std::function<void()> trigger;
};

class CommandsDuringARun : public MainWindowTest, public ::testing::WithParamInterface<stRunCase> {
public:
    // The run cases start their run through them.
    using MainWindowTest::main;
    using MainWindowTest::messages;
    QString Out() const { return folders.Documents() + QStringLiteral("/out"); }
    TFRecord* Batch() const { return dynamic_cast<TFRecord*>(main->Reader->BatchWindow.get()); }

    // The MIF/MID window is modal: the watcher starts its run once it shows.
    QPointer<TFMIFMID> mifWindow;
    bool mifStarted = false;

protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ReadEdab01(*main);
        // The progress windows show, so that their bars process events.
        main->Reader->ShowProgress = 1;
        ShowMain();
        QDir().mkpath(Out());
        platform::SetShellOpenHandler([this](const QUrl&) { ++shellOpens; return true; });
        if (TFRecord* batch = Batch())
            batch->ckInVisible->setChecked(false);
    }
    void TearDown() override
    {
        platform::SetShellOpenHandler({});
        MainWindowTest::TearDown();
    }

    std::vector<stCommand> Commands()
    {
        std::vector<stCommand> commands;
        const auto action = [&](const QString& name, QAction* a) {
            commands.push_back({name, [a] { return a->isEnabled(); }, [a] { a->trigger(); }});
        };
        const auto button = [&](const QString& name, QAbstractButton* b) {
            commands.push_back({name, [b] { return b->isEnabled(); }, [b] { b->click(); }});
        };
        for (QAction* a : {main->FicNew, main->FicAjoute, main->FicQuitte, main->tMIFMID, main->tShape, main->tWKT,
                           main->tDXF, main->tDXFParLot, main->tKML, main->tVEC, main->tFiltre, main->MLancer})
            action(QStringLiteral("main ") + a->objectName(), a);
        button(QStringLiteral("main Button17"), main->Button17);
        // The window manager's close button cannot be disabled.
        commands.push_back({QStringLiteral("main close"), [] { return true; }, [this] { main->close(); }});
        for (QAction* a : {G->fNew, G->fOuvrir, G->fRecent, G->fAddDrw, G->fFileBlocAdd, G->oErase, G->oUndo, G->oRefaire})
            action(QStringLiteral("FormG ") + a->objectName(), a);
        TFRecord* batch = Batch();
        button(QStringLiteral("batch Button3"), batch->Button3);
        button(QStringLiteral("batch Button1"), batch->Button1);
        button(QStringLiteral("batch Button4"), batch->Button4);
        // ERASE typed on a few entities of the model space.
        QLineEdit* strip = main->Panel1->findChild<QLineEdit*>(QStringLiteral("velcadInput"));
        commands.push_back({QStringLiteral("strip ERASE"), [strip] { return strip->isEnabled(); },
                            [strip] {
                                const LcHandle model = V->GetModelSpace();
                                LcHandle entity = lcBlockGetFirstEnt(model);
                                for (int i = 0; i < 5 && entity != 0; ++i, entity = lcBlockGetNextEnt(model, entity))
                                    lcBlockSelectEnt(model, entity, 1);
                                QTest::keyClicks(strip, QStringLiteral("ERASE"));
                                QTest::keyClick(strip, Qt::Key_Return);
                            }});
        // The layer table on the row, or the tree on the node, of a layer
        // that holds entities.
        auto* layers = dynamic_cast<TTFLayer*>(TFLayer);
        const auto onLayerRow = [layers](QAbstractButton* b) {
            return [layers, b] {
                layers->FillTable();
                for (int row = 0; row < layers->Table->rowCount(); ++row)
                    if (layers->RowLayer(row) == FilledLayer())
                        layers->Table->setCurrentCell(row, 1);
                b->click();
            };
        };
        commands.push_back({QStringLiteral("layers Vider"), [layers] { return layers->Vider->isEnabled(); },
                            onLayerRow(layers->Vider)});
        commands.push_back({QStringLiteral("layers Supprime"), [layers] { return layers->Supprime->isEnabled(); },
                            onLayerRow(layers->Supprime)});
        commands.push_back({QStringLiteral("layers bSupprimeLayer"),
                            [layers] { return layers->bSupprimeLayer->isEnabled(); }, [layers] {
                                layers->FillTree();
                                for (QTreeWidgetItemIterator node(layers->TVLayer); *node; ++node)
                                    if (TTFLayer::NodeHandle(*node) == FilledLayer())
                                        layers->TVLayer->setCurrentItem(*node);
                                layers->bSupprimeLayer->click();
                            }});
        button(QStringLiteral("FormG bTransforme"), G->bTransforme);
        if (auto* editor = dynamic_cast<TFProto*>(V->Proto))
            button(QStringLiteral("definitions Charger"), editor->AdvToolBarButton2);
        return commands;
    }

    // The layer of the model space's first entity.
    static LcHandle FilledLayer() { return cEnt(lcBlockGetFirstEnt(V->GetModelSpace())).GetLayer(); }

    // What a command that acts changes: the boxes, dialogs and windows
    // opened, the reader's exchanges, the drawing, the main window.
    struct stTrace {
        QStringList boxes;
        size_t dialogs = 0;
        int modals = 0;
        int shellOpens = 0;
        QStringList exchanges;
        int entities = 0;
        int layers = 0;
        QSet<QWidget*> shown;
        bool mainOpen = true;
        bool operator==(const stTrace&) const = default;
    };
    stTrace Trace() const
    {
        stTrace t;
        t.boxes = messages.Texts();
        t.dialogs = dialogs.Requests().size();
        t.modals = strayModals;
        t.shellOpens = shellOpens;
        t.exchanges = main->Reader ? main->Reader->ExchangePaths : QStringList();
        t.entities = V ? cBlock(V->GetModelSpace()).GetEntityCount() : -1;
        for (LcHandle layer = V ? lcDrwGetFirstObject(V->GetDrawing(), LC_OBJ_LAYER) : 0; layer != 0;
             layer = lcDrwGetNextObject(V->GetDrawing(), layer))
            ++t.layers;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && !qobject_cast<TJauge*>(window))
                t.shown.insert(window);
        t.mainOpen = main->isVisible() && main->Closing == 0;
        return t;
    }

    // Triggers a command as the user does, in a delivery of its own (one
    // refusal box for each of the user's actions), and returns once it ran.
    static void TriggerAsItsOwnAction(const stCommand& command)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            command.trigger();
            ran = true;
        });
        while (!ran)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }

    // Tries every command once, from the run, once its progress window
    // shows and the run has given the user a turn; then the run goes on.
    void TryEveryCommandDuringTheRun(const stRunCase& c)
    {
        const auto progressShown = [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<TJauge*>(window) && window->isVisible())
                    return true;
            return false;
        };
        RunProbe probe(progressShown, [this] {
            // A command that acted would be answered Yes to its question.
            messages.fallbackAnswer = mrYes;
            for (const stCommand& command : Commands()) {
                SCOPED_TRACE(command.name.toStdString());
                const bool enabled = command.enabled();
                const stTrace before = Trace();
                messages.Clear();
                TriggerAsItsOwnAction(command);
                stTrace after = Trace();
                const QStringList boxes = messages.Texts();
                const bool refusedByBox = boxes.size() == 1
                                          && boxes[0].startsWith(QLatin1String("Commande impossible pendant le "
                                                                               "traitement en cours"));
                EXPECT_TRUE(!enabled || refusedByBox) << qPrintable(boxes.join(u'|'));
                after.boxes = before.boxes;
                EXPECT_TRUE(after == before) << "the command acted";
                messages.Clear();
            }
            messages.fallbackAnswer = platform::mrNo;
        });
        c.start(*this);
        ASSERT_TRUE(probe.tried) << "the run's progress window never processed events";
    }

    ModalWatcher watcher{[this](QWidget* window) {
        auto* mif = qobject_cast<TFMIFMID*>(window);
        if (mif && !mifStarted) {
            mifStarted = true;
            mifWindow = mif;
            mif->aeDir->setText(Out());
            messages.Answer(mrYes);
            mif->TransMIFMID->click();
            return;
        }
        if (mif && mif == mifWindow)
            return;
        ++strayModals;
        ModalWatcher::Close(window);
    }};

public:
    platform::ScriptedFileDialogs dialogs;
    int strayModals = 0;
    int shellOpens = 0;
};

const std::vector<stRunCase>& Runs()
{
    static const std::vector<stRunCase> cases{
        {"Shape",
         [](CommandsDuringARun& t) { StartShapeRun(t); },
         QStringLiteral("Transfert SHP terminé")},
        {"Sql",
         [](CommandsDuringARun& t) { StartSqlRun(t); },
         QStringLiteral("Transfert WKT")},
        {"MifMid", [](CommandsDuringARun& t) { t.main->tMIFMID->trigger(); }, QStringLiteral("Transfert MIF-MID terminé")},
        {"Batch",
         [](CommandsDuringARun&) {
             WindowMakers.RunBatch({QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF")});
         },
         QString()},
        // A second exchange read as "Ajoute" reads the chosen ones.
        {"Reading",
         [](CommandsDuringARun& t) {
             cEDIGEO& reader = *t.main->Reader;
             reader.ExchangePaths << QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");
             reader.ExchangeArchives << QString();
             reader.ExchangeStates += u'0';
             reader.ReadLots(1);
         },
         QString()},
    };
    return cases;
}

TEST_P(CommandsDuringARun, NoCommandThatFreesWhatTheRunReadsActsUntilItsEnd)
{
    const stRunCase& c = GetParam();
    std::vector<bool> before;
    for (const stCommand& command : Commands())
        before.push_back(command.enabled());

    TryEveryCommandDuringTheRun(c);
    if (!c.done.isEmpty())
        EXPECT_TRUE(messages.Texts().contains(c.done)) << qPrintable(messages.Texts().join(u'|'));
    EXPECT_FALSE(main->Reader->ExchangePaths.isEmpty());
    EXPECT_EQ(strayModals, 0);

    // Usable again, as they were before the run.
    const std::vector<stCommand> commands = Commands();
    for (size_t i = 0; i < commands.size(); ++i)
        EXPECT_EQ(commands[i].enabled(), before[i]) << commands[i].name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Runs, CommandsDuringARun, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<stRunCase>& info) { return std::string(info.param.name); });

} // namespace
