// ReadingResetTest.cpp: the windows and lists that keep something of a
// reading (the rows of its classes, the layers and entities drawn for it,
// the exchanges it listed) let go of it whenever the reader forgets the
// reading, and list what the reader holds afterwards: over "Nouveau", the
// CAD view window's "Nouveau" and "Ouvrir", the definitions editor's
// "Charger" and a batch entry, each window checked at every notice of the
// reader and at the end. Their own commands (a tick, "Tous/Aucun",
// "Transfert" and the like) then work on what is held.
#include "tests/app/AppFixture.h"

#include "app/definitions/Proto.h"
#include "app/islands/FRecon.h"
#include "app/layers/LayerWindow.h"
#include "app/mainwindow/NavBar.h"
#include "batch/BatchWindow.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "edigeo/Reader.h"
#include "export_gis/mif/FMIFMID.h"
#include "export_gis/shape/FSHP.h"
#include "export_gis/sql/FWKT.h"
#include "platform/ScriptedFileDialogs.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <set>
#include <tuple>

namespace {

using namespace apptest;
using platform::mrYes;

// Compared as plain text with the reader's ExchangePaths and with the batch list's items, and
// written after "Lire=" in the batch model, so every use must spell the path in this one way.
const QString kEdab01 = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");

// Declared ahead because the two structs take the fixture by reference, while the fixture's own
// parameter type is built from those structs.
class ReadingReset;

// A window or list that keeps something of a reading: how the user opens
// it over the sheet read, what of it names something no longer held, and
// how the user then works with it.
struct stHolder {
    // First half of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    // Runs after SetUp has read the sheet. An ASSERT_ in it leaves just this function, which is
    // why the test looks for a fatal failure afterwards.
    std::function<void(ReadingReset&)> open;
    // Gives one line for each thing no longer held, and an empty list when all is well. It also
    // runs in the middle of a reset, at each notice, so it has to cope with a window that is gone
    // or a list that is empty.
    std::function<QStringList(ReadingReset&)> stale;
    // Runs last, on the sheet read again, with the earlier messages cleared.
    std::function<void(ReadingReset&)> use;
};

// A way the user makes the reader forget the sheet, then reads it again
// (a batch entry reads it itself).
struct stResetPath {
    const char* name;
    // Must end with the sheet as the sole exchange listed: the test asserts exactly that before it
    // judges the holder.
    std::function<void(ReadingReset&)> run;
};

using stCase = std::tuple<stHolder, stResetPath>;

// GoogleTest finds this by argument lookup and prints a tuple element by element, so each struct
// needs its own overload for a failure to show names instead of raw bytes.
void PrintTo(const stHolder& holder, std::ostream* os)
{
    *os << holder.name;
}
void PrintTo(const stResetPath& path, std::ostream* os)
{
    *os << path.name;
}

// The table functions are not members, so the base's window and messages are made public here,
// along with the lookups they need. The Held functions answer from the reader's and the drawing's
// present contents, and the stale checks are built on them.
class ReadingReset : public MainWindowTest, public ::testing::WithParamInterface<stCase> {
public:
    using MainWindowTest::main;
    using MainWindowTest::messages;
    // A path is handed to Choose before the command that asks for a file, since the command runs
    // through its dialog without coming back to the test.
    platform::ScriptedFileDialogs dialogs;

    QString Out() const { return folders.Documents() + QStringLiteral("/out"); }
    TFRecord* Batch() const { return dynamic_cast<TFRecord*>(main->Reader->BatchWindow.get()); }
    // TFLayer is a pointer here, not a type. The cast gives null when it points to nothing or to
    // another class.
    TTFLayer* Layers() const { return dynamic_cast<TTFLayer*>(TFLayer); }
    // Looked up again at each call, as the panel may go or be made anew during a reset; null means
    // there is none.
    TFRecon* Islands() const { return qobject_cast<TFRecon*>(IslandInstance.data()); }

    // What the reader and the drawing hold now.
    bool HeldClass(const cDefinition* definition) const
    {
        // The address alone is compared and the definition is not read, so a pointer to a class
        // already destroyed can be asked about.
        const std::vector<cDefinition*> classes = main->Reader->Classes.InKeyOrder();
        return std::find(classes.begin(), classes.end(), definition) != classes.end();
    }
    static bool HeldLayer(LcHandle layer)
    {
        // Walks the layers of the current drawing and compares handles, without using the one
        // asked about. Zero ends the walk, so a zero handle counts as not held.
        for (LcHandle h = lcDrwGetFirstObject(V->GetDrawing(), LC_OBJ_LAYER); h; h = lcDrwGetNextObject(V->GetDrawing(), h))
            if (h == layer)
                return true;
        return false;
    }
    static bool HeldEntity(LcHandle entity)
    {
        // Searches the model space alone: an entity of any other block counts as not held.
        const LcHandle model = V->GetModelSpace();
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
            if (e == entity)
                return true;
        return false;
    }
    // The rows of an export window whose class is gone.
    template <class Rows>
    QStringList StaleRows(const char* window, const Rows& rows) const
    {
        // A template because each export window has its own row type; a row needs no more than a
        // Definition. Rows count from zero, so a first row left over in the SQL window reads "sql
        // row 0".
        QStringList stale;
        for (size_t r = 0; r < rows.size(); ++r)
            if (!HeldClass(rows[r].Definition))
                stale << QStringLiteral("%1 row %2").arg(QLatin1String(window)).arg(r);
        return stale;
    }

    // "Ajoute" with the selection dialog answering the sheet.
    void Ajoute()
    {
        // The command runs inside the call, so that the selection dialog it opens finds its answer
        // ready.
        WithExchangeChosen(*main, kEdab01, [this] { main->FicAjouteExecute(); });
    }
    // A drawing of one line, saved for the file commands to open.
    QString LineDrawing() const
    {
        const QString file = folders.Documents() + QStringLiteral("/ligne.lcd");
        const LcHandle drawing = lcCreateDrawing();
        lcDrwNew(drawing, QStringLiteral("ligne"), 0);
        lcBlockAddLine(lcDrwGetFirstObject(drawing, LC_OBJ_BLOCK), 0, 0, 1, 1);
        // EXPECT_ and not ASSERT_, which cannot be used in a function that returns a value; the
        // drawing is then deleted even if saving failed.
        EXPECT_NE(lcDrwSave(drawing, file, 0, 0), 0);
        lcDeleteDrawing(drawing);
        return file;
    }

protected:
    void SetUp() override
    {
        // The base comes first, since the lines below work on its main window. The sheet is read
        // here so that every holder opens over a reading already made.
        MainWindowTest::SetUp();
        ReadEdab01(*main);
        main->EnableExportCommands();
        ShowMain();
        QDir().mkpath(Out());
        Batch()->ckInVisible->setChecked(false);
        Batch()->ckJauge->setChecked(false);
    }
};

// The first polyline of the model space.
LcHandle FirstPolyline()
{
    // Gives 0 when the model space has no polyline. Callers pass the result on unchecked and rely
    // on the count of the information list to reveal it.
    const LcHandle model = V->GetModelSpace();
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        if (lcPropGetInt(e, LC_PROP_ENT_TYPE) == LC_ENT_POLYLINE)
            return e;
    return 0;
}

// "Tous/Aucun" switched off, then on again: every row ticked.
void AllNone(QCheckBox* box)
{
    // Setting a state the box already has signals nothing. From ticked, both lines act; from
    // unticked, the second alone does. Either way the last change goes from unticked to ticked.
    box->setCheckState(Qt::Unchecked);
    box->setCheckState(Qt::Checked);
}

// The user unticks the first row of a class grid.
void TickFirstRow(QTableWidget* table)
{
    // Turns over whatever state the first cell has, so a row that starts unticked gets ticked. A
    // failed ASSERT_ returns to the caller, which carries on.
    ASSERT_GT(table->rowCount(), 0);
    QTableWidgetItem* tick = table->item(0, 0);
    ASSERT_NE(tick, nullptr);
    tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

// Built at the first call and then shared by all tests. The functions capture nothing and receive
// the running test as t, so no row keeps anything of an earlier test.
const std::vector<stHolder>& Holders()
{
    static const std::vector<stHolder> holders{
        {"SqlWindow", [](ReadingReset& t) { t.main->tWKT->trigger(); },
         [](ReadingReset& t) {
             // No window means nothing kept, hence an empty list and not a failure.
             auto* window = qobject_cast<TFWKT*>(SqlInstance.data());
             return window ? t.StaleRows("sql", window->Rows) : QStringList();
         },
         [](ReadingReset& t) {
             // Opened again before it is looked up, as the reset may have closed the window found
             // earlier.
             t.main->tWKT->trigger();
             auto* window = qobject_cast<TFWKT*>(SqlInstance.data());
             ASSERT_NE(window, nullptr);
             TickFirstRow(window->Table);
             AllNone(window->CheckBox1);
             window->aeDir->setText(t.Out());
             // File and answer are both queued before the click, which runs the whole transfer.
             t.dialogs.Choose(t.Out() + QStringLiteral("/feuille.sql"));
             t.messages.Answer(mrYes);
             window->TransWKT->click();
             EXPECT_TRUE(t.messages.Texts().contains(QStringLiteral("Transfert WKT")))
                 << t.messages.Texts().join(u'|').toStdString();
             // The message alone would also appear over an empty result; the size shows that
             // something was written.
             EXPECT_GT(QFileInfo(t.Out() + QStringLiteral("/feuille.sql")).size(), 1000);
         }},
        {"ShapeWindow", [](ReadingReset& t) { t.main->tShape->trigger(); },
         [](ReadingReset& t) {
             auto* window = qobject_cast<TFSHP*>(ShapeInstance.data());
             return window ? t.StaleRows("shape", window->Rows) : QStringList();
         },
         [](ReadingReset& t) {
             // Same steps as for SQL, except that no file is chosen: the transfer writes into the
             // folder, where at least one .shp must be found.
             t.main->tShape->trigger();
             auto* window = qobject_cast<TFSHP*>(ShapeInstance.data());
             ASSERT_NE(window, nullptr);
             TickFirstRow(window->Table);
             AllNone(window->CheckBox1);
             window->aeDir->setText(t.Out());
             t.messages.Answer(mrYes);
             window->TransSHP->click();
             EXPECT_TRUE(t.messages.Texts().contains(QStringLiteral("Transfert SHP terminé")))
                 << t.messages.Texts().join(u'|').toStdString();
             EXPECT_FALSE(QDir(t.Out()).entryList({QStringLiteral("*.shp")}, QDir::Files).isEmpty());
         }},
        // The batch window's MIF/MID window of a model being edited: no
        // reading takes place meanwhile, the reader may only forget.
        {"ModelMifMidWindow", [](ReadingReset& t) { t.Batch()->Button4->click(); },
         [](ReadingReset& t) {
             TFMIFMID* window = t.Batch()->BatchMifMidInstance;
             return window ? t.StaleRows("mif", window->Rows) : QStringList();
         },
         [](ReadingReset& t) {
             TFMIFMID* window = t.Batch()->BatchMifMidInstance;
             // Required before any click: this window is expected to outlive the reset, at most
             // hidden, and the button is pressed again just in that case.
             ASSERT_NE(window, nullptr);
             if (!window->isVisible())
                 t.Batch()->Button4->click();
             // The list may be empty once the reader has forgotten its classes, and TickFirstRow
             // would fail on a grid without rows.
             if (!window->Rows.empty())
                 TickFirstRow(window->Table);
             AllNone(window->CheckBox1);
             window->aeDir->setText(t.Out());
             window->TransMIFMID->click();
             EXPECT_TRUE(t.messages.Texts().contains(QStringLiteral("Paramètres de transfert mis à jour")))
                 << t.messages.Texts().join(u'|').toStdString();
             window->close();
         }},
        // The layer table, one layer's entities listed in its tree.
        {"LayerWindow",
         [](ReadingReset& t) {
             t.main->GestionLayersExecute();
             TTFLayer* layers = t.Layers();
             ASSERT_TRUE(layers && layers->isVisible());
             // A node with a parent but no grandparent is a layer. Layers are expanded in turn
             // until one yields children, so that the tree holds entity handles for the stale
             // check to judge.
             for (QTreeWidgetItemIterator node(layers->TVLayer); *node; ++node)
                 if ((*node)->parent() && !(*node)->parent()->parent() && TTFLayer::NodeHandle(*node)) {
                     layers->TVLayerExpanding(*node);
                     if ((*node)->childCount() > 0)
                         break;
                 }
         },
         [](ReadingReset& t) {
             QStringList stale;
             TTFLayer* layers = t.Layers();
             for (QTreeWidgetItemIterator node(layers->TVLayer); *node; ++node) {
                 // Nodes without a handle and group nodes name nothing in the drawing and are
                 // passed over.
                 const LcHandle handle = TTFLayer::NodeHandle(*node);
                 if (!handle || layers->IsGroupNode(*node))
                     continue;
                 // Depth tells the kind of handle: a node with a grandparent is an entity, one
                 // with just a parent is a layer. Searching the wrong list would report every node
                 // as stale.
                 const bool entity = (*node)->parent() && (*node)->parent()->parent();
                 if (entity ? !t.HeldEntity(handle) : !t.HeldLayer(handle))
                     stale << QStringLiteral("tree ") + (*node)->text(0);
             }
             for (int row = 0; row < layers->Table->rowCount(); ++row)
                 if (const LcHandle layer = layers->RowLayer(row); layer && !t.HeldLayer(layer))
                     stale << QStringLiteral("grid row %1").arg(row);
             return stale;
         },
         [](ReadingReset& t) {
             TTFLayer* layers = t.Layers();
             ASSERT_GT(layers->Table->rowCount(), 1);
             const LcHandle layer = layers->RowLayer(0);
             // Read before the click, so the test holds whether the layer starts shown or hidden.
             // The new state is asked of the layer itself, not of the grid.
             const bool visible = cLayer(layer).GetVisible();
             layers->Table1ClickCell(0, 1);
             EXPECT_NE(cLayer(layer).GetVisible(), visible);
             // Expands every layer this time. Entity nodes added during the walk have a
             // grandparent, so the condition skips them.
             for (QTreeWidgetItemIterator node(layers->TVLayer); *node; ++node)
                 if ((*node)->parent() && !(*node)->parent()->parent())
                     layers->TVLayerExpanding(*node);
         }},
        // The information panel over a parcel of the sheet.
        {"InformationPanel",
         [](ReadingReset& t) {
             t.main->MenuInfoExecute();
             // The panel describes the selection, so an entity is selected before the panel is
             // refreshed.
             lcBlockSelectEnt(V->GetModelSpace(), FirstPolyline(), 1);
             t.main->ShowSelectionInfo();
             ASSERT_GT(t.main->clbInfo->count(), 0);
         },
         [](ReadingReset& t) {
             QStringList stale;
             // Each item carries its entity's handle as a number. An item without one converts to
             // 0, which is not held, and so is reported too.
             for (int i = 0; i < t.main->clbInfo->count(); ++i)
                 if (!t.HeldEntity(LcHandle(t.main->clbInfo->item(i)->data(Qt::UserRole).toULongLong())))
                     stale << QStringLiteral("information item %1").arg(i);
             return stale;
         },
         [](ReadingReset& t) {
             // The polyline is searched for again, since the one selected at opening went with the
             // first reading.
             t.main->MenuInfoExecute();
             lcBlockSelectEnt(V->GetModelSpace(), FirstPolyline(), 1);
             t.main->ShowSelectionInfo();
             ASSERT_GT(t.main->clbInfo->count(), 0);
             // The row is made current first because the click handler is called directly, with no
             // mouse event to select one.
             t.main->clbInfo->setCurrentRow(t.main->clbInfo->count() - 1);
             t.main->clbInfoClick();
             EXPECT_TRUE(t.main->Memo1->toPlainText().contains(QStringLiteral("Label : "))) << "the entity described";
         }},
        // The batch window's file list: the items the readings added.
        {"BatchFileList", [](ReadingReset& t) { t.main->ModeleExecute(); },
         [](ReadingReset& t) {
             // A run's list is its entry's.
             if (t.main->Reader->BatchRunning)
                 return QStringList();
             // One item with no exchange held is stale; one item with one held is not. Fewer items
             // than exchanges is not reported, as nothing is then left over.
             int items = 0;
             for (int i = 0; i < t.Batch()->lbFic->count(); ++i)
                 items += t.Batch()->lbFic->item(i)->text() == kEdab01 ? 1 : 0;
             const qsizetype listed = t.main->Reader->ExchangePaths.count(kEdab01);
             return items > listed ? QStringList{QStringLiteral("%1 items of the sheet, %2 held").arg(items).arg(listed)}
                                   : QStringList();
         },
         [](ReadingReset& t) {
             TFRecord* batch = t.Batch();
             ASSERT_GT(batch->lbFic->count(), 0);
             batch->lbFic->setCurrentRow(0);
             batch->lbFicClick();
             EXPECT_TRUE(batch->Memo1->toPlainText().startsWith(kEdab01)) << batch->Memo1->toPlainText().toStdString();
             const QString model = ModelsFolder + QStringLiteral("/Feuille.MDL");
             t.dialogs.Choose(model);
             batch->bSauve->click();
             const QString text = QString::fromLatin1(ReadFile(model));
             // The saved model has one "Lire=" for the sheet; an item left from the forgotten
             // reading would add a second.
             EXPECT_EQ(text.count(QStringLiteral("Lire=")), 1) << text.toStdString();
         }},
        // The island panel, a recognition of the first surface class kept.
        {"IslandPanel",
         [](ReadingReset& t) {
             // Showing this panel has to come before the lookup, which may find nothing until
             // then.
             t.main->navBar->SetActivePanel(3);
             TFRecon* islands = t.Islands();
             ASSERT_NE(islands, nullptr);
             ASSERT_GT(islands->ckBox->count(), 0);
             islands->ckBox->item(0)->setCheckState(Qt::Checked);
             t.messages.Answer(mrYes);
             islands->BitBtn1->click();
             // Without a result made here, the stale check would have no layer or polylines to
             // judge and would pass for nothing.
             ASSERT_NE(islands->IslandLayer, 0u);
         },
         [](ReadingReset& t) {
             QStringList stale;
             TFRecon* islands = t.Islands();
             if (!islands)
                 return stale;
             // A zero layer means no result is kept, which is right after a reset.
             if (islands->IslandLayer && !t.HeldLayer(islands->IslandLayer))
                 stale << QStringLiteral("the result's layer");
             for (LcHandle polyline : islands->IslandPolylines)
                 if (!t.HeldEntity(polyline))
                     stale << QStringLiteral("a result's polyline");
             // Classes are remembered by key, not by address, so an item is good again as soon as
             // the new reading holds a class of the same key.
             for (int i = 0; i < islands->ckBox->count(); ++i)
                 if (!t.main->Reader->Classes.FindByKey(islands->ckBox->item(i)->data(Qt::UserRole).toString()))
                     stale << QStringLiteral("class item %1").arg(i);
             return stale;
         },
         [](ReadingReset& t) {
             if (!t.Islands())
                 t.main->navBar->SetActivePanel(3);
             TFRecon* islands = t.Islands();
             ASSERT_NE(islands, nullptr);
             // Counted before "Annuler", to show that it takes nothing from the sheet read again.
             const int entities = cBlock(V->GetModelSpace()).GetEntityCount();
             // "Annuler" with nothing made since the sheet was read again.
             t.messages.Answer(mrYes);
             islands->BitBtn2->click();
             EXPECT_TRUE(t.messages.Texts().contains(QStringLiteral("Impossible de supprimer les données générées")))
                 << t.messages.Texts().join(u'|').toStdString();
             EXPECT_EQ(cBlock(V->GetModelSpace()).GetEntityCount(), entities);
             // A new recognition must then succeed on the classes of the second reading.
             ASSERT_GT(islands->ckBox->count(), 0);
             islands->ckBox->item(0)->setCheckState(Qt::Checked);
             t.messages.Answer(mrYes);
             islands->BitBtn1->click();
             EXPECT_NE(islands->IslandLayer, 0u);
         }},
    };
    return holders;
}

// Each path queues its answers first and then runs the command. Those whose command does not read
// a sheet itself end with "Ajoute".
const std::vector<stResetPath>& ResetPaths()
{
    static const std::vector<stResetPath> paths{
        {"Nouveau",
         [](ReadingReset& t) {
             t.messages.Answer(mrYes);
             // This "Nouveau" asks for an exchange itself, so forgetting and reading happen in one
             // command and no "Ajoute" follows.
             WithExchangeChosen(*t.main, kEdab01, [&t] { t.main->FicNewExecute(); });
         }},
        {"CadViewNouveau",
         [](ReadingReset& t) {
             t.messages.Answer(mrYes);
             G->fNewExecute();
             t.Ajoute();
         }},
        {"CadViewOuvrir",
         [](ReadingReset& t) {
             t.dialogs.Choose(t.LineDrawing());
             t.messages.Answer(mrYes);
             G->fOuvrirExecute();
             t.Ajoute();
         }},
        {"DefinitionsCharger",
         [](ReadingReset& t) {
             // Static because the replacement below must be a plain function pointer, which cannot
             // capture. The value is assigned on its own line: an initialiser would run once and
             // leave later tests with the first test's file.
             static QString chosen;
             chosen = t.LineDrawing();
             using LoadFn = int32_t (*)(LcHandle, LcText, LcSysWindow, LcHandle);
             static LoadFn original = nullptr;
             EntryPointSwap<LoadFn> swap("lcDrwLoad", +[](LcHandle drawing, LcText name, LcSysWindow owner,
                                                          LcHandle window) {
                 // A load asked for under the name "<Dialog>" gets the chosen file instead; any
                 // other name goes through unchanged.
                 const bool dialog = QString::fromUtf16(reinterpret_cast<const char16_t*>(name)) == QLatin1String("<Dialog>");
                 return original(drawing, dialog ? reinterpret_cast<LcText>(chosen.utf16()) : name, owner, window);
             });
             // Must be set before the click below, as the replacement calls through it.
             original = swap.Original();
             auto* editor = dynamic_cast<TFProto*>(V->Proto);
             ASSERT_NE(editor, nullptr);
             t.messages.Answer(mrYes);
             editor->AdvToolBarButton2->click();
             t.Ajoute();
         }},
        {"BatchEntry",
         [](ReadingReset& t) {
             const QString model = ModelsFolder + QStringLiteral("/Lot.MDL");
             // The lines end in CR LF and the text is stored as Latin-1, so the sheet's path must
             // hold no character outside that set.
             ASSERT_TRUE(WriteFile(model, (QStringLiteral("Ver=QRX1.01\r\nJauge=NON\r\nLire=") + kEdab01 +
                                           QStringLiteral("\r\nExport=SANS\r\n"))
                                              .toLatin1()));
             t.dialogs.Choose(model);
             t.main->MLancerExecute();
         }},
    };
    return paths;
}

// Opens the holder, resets the reader while watching its notices, then checks the holder once more
// and works with it. Checking at the notices catches what is stale for a moment and mended by the
// end.
TEST_P(ReadingReset, NothingOfTheReadingForgottenIsKept)
{
    const auto& [holder, path] = GetParam();
    holder.open(*this);
    if (HasFatalFailure())
        return;
    // The starting point must be clean, or a stale item found later would say nothing about the
    // reset.
    ASSERT_TRUE(holder.stale(*this).isEmpty());
    // Checked at each notice, once every holder has followed it.
    QStringList staleAtNotice;
    int notices = 0;
    // Connected after the holder is opened because Qt calls slots in the order of their
    // connection: those the holder made on opening have run when this one looks.
    const QMetaObject::Connection check =
        QObject::connect(&main->Reader->Notice, &cReadingNotice::ClassesChanged, [&] {
            ++notices;
            for (const QString& what : holder.stale(*this))
                staleAtNotice << what + QStringLiteral(" (notice %1)").arg(notices);
        });
    // Kept to prove that the path did make the reader forget; without that, a holder that kept
    // everything would pass.
    const int generation = main->Reader->Classes.Generation;
    path.run(*this);
    // The slot refers to local variables, so it is cut off before any assertion below can leave
    // the function.
    QObject::disconnect(check);
    ASSERT_GT(main->Reader->Classes.Generation, generation) << "the reader forgot the sheet";
    ASSERT_EQ(main->Reader->ExchangePaths, QStringList{kEdab01}) << "the sheet read again";
    EXPECT_TRUE(staleAtNotice.isEmpty()) << staleAtNotice.join(u'|').toStdString();
    const QStringList stale = holder.stale(*this);
    EXPECT_TRUE(stale.isEmpty()) << stale.join(u'|').toStdString();
    // A message from the reset could otherwise satisfy the checks in use, which look for a text
    // among all those gathered.
    messages.Clear();
    holder.use(*this);
}

// Every holder meets every path: 7 by 5 makes 35 tests.
INSTANTIATE_TEST_SUITE_P(
    HoldersAndResets, ReadingReset, ::testing::Combine(::testing::ValuesIn(Holders()), ::testing::ValuesIn(ResetPaths())),
    [](const ::testing::TestParamInfo<stCase>& info) {
        // Gives names such as SqlWindow_Nouveau, by which a single pair can be run with a filter.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

} // namespace
