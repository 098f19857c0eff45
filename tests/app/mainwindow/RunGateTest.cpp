// RunGateTest.cpp: during a run only the run changes the drawing. Each kind
// of run (a reading through "Ajoute" and the selection dialog, the
// shapefile, SQL, MIF/MID, DXF and KML export runs, a batch run, the
// whole-drawing conversion) is held open at its first event processing, and
// from there every command a user can reach is tried in a delivery of its
// own, with a selection, something to undo and a reference present: every
// action of the CAD view window, every button, tick and menu item of its
// references, points and coordinates pages, of the layer window and of the
// island panel, every main window action, the keys Delete and Ctrl+X/C/V/Z/Y
// on both drawings, and every name of the engine's command table typed in
// the command strip. The table is made from the windows' own children and
// the engine's command table, so a command added later is tried by itself.
// Each leaves the drawing's fingerprint (every table object, every entity
// with its layer, geometry and visibility) as it was, says at most the run
// box, and once the run has ended is refused no more and shows as it did.
#include "tests/app/AppFixture.h"
#include "tests/app/ExportRunStarts.h"
#include "tests/app/ReadEdab01.h"
#include "tests/app/RunProbe.h"
#include "tests/NoticeRecorder.h"

#include "app/cadview/FormG.h"
#include "app/islands/FRecon.h"
#include "app/layers/LayerWindow.h"
#include "app/mainwindow/NavBar.h"
#include "batch/BatchWindow.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/common/RunState.h"
#include "drawing/common/ProgressWindow.h"
#include "drawing/document/XRefs.h"
#include "drawing/wrappers/DrawingWrappers.h"
#include "edigeo/ReadFeedback.h"
#include "edigeo/Reader.h"
#include "edigeo/selection/SelectionDialog.h"
#include "engine/ui/CommandNames.h"
#include "export_gis/mif/FMIFMID.h"
#include "export_gis/shape/FSHP.h"
#include "export_gis/sql/FWKT.h"
#include "export_other/dxf/FormDXF.h"
#include "export_other/kml/FKML.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <QCryptographicHash>
#include <dlfcn.h>
#include <deque>

namespace {

using namespace apptest;
using platform::mrYes;
using testsupport::NoticeRecorder;

const QString kEdab01 = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");
const QString k0B02 = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/edigeotogeojson-38004-0B02/E0000B02.THF");
const QString kRunBox = QStringLiteral("Commande impossible pendant le traitement en cours");

// An entry point the program does not bind, from the engine it loaded.
template <class Fn>
Fn EngineSymbol(const char* name)
{
    void* library = dlopen(VELQUEN_TEST_PROGRAM_DIR "/libvelcad.so", RTLD_NOW | RTLD_NOLOAD);
    Fn fn = reinterpret_cast<Fn>(library ? dlsym(library, name) : nullptr);
    if (library)
        dlclose(library);
    return fn;
}

// What a drawing holds: every property of its own, of every table object but
// the views and of every entity of every block with its vertices; the
// selection is a way of looking and does not count.
class cFingerprint {
public:
    // Once the engine is loaded.
    void Bind()
    {
        count_ = EngineSymbol<int32_t (*)(LcHandle)>("lcPropCount");
        number_ = EngineSymbol<int32_t (*)(LcHandle, int32_t, LcBool*)>("lcPropNumber");
    }
    QStringList Of(LcHandle drawing) const
    {
        QStringList out{Properties(drawing, -1)};
        for (int kind : {1, 2, 3, 5, 6})
            for (LcHandle o = lcDrwGetFirstObject(drawing, kind); o; o = lcDrwGetNextObject(drawing, o)) {
                out << QStringLiteral("object %1: %2").arg(kind).arg(Properties(o, kind));
                if (kind != 5)
                    continue;
                for (LcHandle e = lcBlockGetFirstEnt(o); e; e = lcBlockGetNextEnt(o, e)) {
                    out << QStringLiteral("  entity: ") + Properties(e, 1000 + lcPropGetInt(e, LC_PROP_ENT_TYPE));
                    if (const QString vertices = Vertices(e); !vertices.isEmpty())
                        out << QStringLiteral("    vertices: ") + vertices;
                }
            }
        return out;
    }
    bool Usable() const { return count_ && number_; }

private:
    // The stored properties of an object of that sort (a table kind, an
    // entity type, a vertex, the drawing), asked of the engine once a sort.
    const QVector<int>& Numbers(LcHandle h, int sort) const
    {
        const int n = count_(h);
        const qint64 key = qint64(sort) * 10000 + n;
        auto found = numbers_.find(key);
        if (found != numbers_.end())
            return *found;
        // The entity's selection, and the layer window's regeneration mark
        // (0 after every regeneration, which only redraws); what is computed
        // follows from what is stored.
        static const QSet<int> looks{3029, LC_PROP_TABLE_VALUE_1020};
        QVector<int> numbers;
        for (int i = 0; i < n; ++i) {
            LcBool computed = 0;
            const int number = number_(h, i, &computed);
            if (!computed && !looks.contains(number))
                numbers << number;
        }
        return *numbers_.insert(key, numbers);
    }
    // A polyline's vertices: their count and a digest of their places and
    // breaks; empty for another entity.
    static QString Vertices(LcHandle polyline)
    {
        const int32_t count = lcPlineGetVertices(polyline, nullptr, 0);
        if (count <= 0)
            return QString();
        std::vector<LcPlineVertex> vertices(static_cast<size_t>(count));
        lcPlineGetVertices(polyline, vertices.data(), count);
        QCryptographicHash digest(QCryptographicHash::Md5);
        for (const LcPlineVertex& v : vertices) {
            digest.addData(QByteArrayView(reinterpret_cast<const char*>(&v.x), sizeof v.x));
            digest.addData(QByteArrayView(reinterpret_cast<const char*>(&v.y), sizeof v.y));
            digest.addData(QByteArrayView(reinterpret_cast<const char*>(&v.flags), sizeof v.flags));
        }
        return QString::number(count) + u' ' + QString::fromLatin1(digest.result().toHex());
    }
    QString Properties(LcHandle h, int sort) const
    {
        QString out;
        for (const int number : Numbers(h, sort))
            out += QString::number(number) + u'=' + lcPropGetQString(h, number) + u';';
        return out;
    }
    mutable QHash<qint64, QVector<int>> numbers_;
    int32_t (*count_)(LcHandle) = nullptr;
    int32_t (*number_)(LcHandle, int32_t, LcBool*) = nullptr;
};

// The lines of two fingerprints that differ, for a failure's message.
std::string Difference(const QStringList& before, const QStringList& after)
{
    const QSet<QString> was(before.begin(), before.end());
    const QSet<QString> is(after.begin(), after.end());
    QStringList out;
    for (const QString& line : before)
        if (!is.contains(line))
            out << QStringLiteral("- ") + line.left(200);
    for (const QString& line : after)
        if (!was.contains(line))
            out << QStringLiteral("+ ") + line.left(200);
    return out.mid(0, 6).join(u'\n').toStdString();
}

// The file dialogs: the runs' own answers first; while commands are tried,
// every open dialog picks the reference drawing (a command that acted would
// read it) and every save or folder dialog a place in the output folder.
class cAnsweringDialogs : public platform::FileDialogSink {
public:
    cAnsweringDialogs() { previous_ = platform::SetFileDialogSink(this); }
    ~cAnsweringDialogs() override { platform::SetFileDialogSink(previous_); }
    void Choose(const QString& path, int filterIndex = 0)
    {
        platform::FileDialogAnswer a;
        a.accepted = true;
        a.paths = QStringList{path};
        a.filterIndex = filterIndex;
        script_.push_back(a);
    }
    platform::FileDialogAnswer Show(const platform::FileDialogRequest& request) override
    {
        ++asked;
        if (!script_.empty()) {
            platform::FileDialogAnswer a = script_.front();
            script_.pop_front();
            if (a.filterIndex == 0)
                a.filterIndex = request.filterIndex;
            return a;
        }
        platform::FileDialogAnswer a;
        if (!trying)
            return a;
        a.accepted = true;
        a.filterIndex = request.filterIndex;
        switch (request.kind) {
        case platform::FileDialogKind::Open: a.paths = QStringList{openAnswer}; break;
        case platform::FileDialogKind::Save: a.paths = QStringList{saveFolder + QStringLiteral("/essai.dxf")}; break;
        case platform::FileDialogKind::Folder: a.paths = QStringList{saveFolder}; break;
        }
        return a;
    }
    bool trying = false;
    QString openAnswer;
    QString saveFolder;
    int asked = 0;

private:
    FileDialogSink* previous_ = nullptr;
    std::deque<platform::FileDialogAnswer> script_;
};

// One command as a user reaches it: whether its control shows it usable,
// how it is triggered (after its window is brought to the state it acts
// in), and whether it is tried again once the run has ended (the commands
// that would replace the drawing or end the program are only looked at).
struct stRow {
    QString name;
    std::function<bool()> enabled;
    std::function<void()> trigger;
    bool again = true;
    // A typed name of a command that changes the drawing.
    bool changes = false;
};

class RunGate;

// One kind of run: how the test starts it (it returns once the run is
// over), what it does with the modal windows it opens (true: its own), and
// whether the commands are tried from the conversion's progress rather
// than from the run's event processing.
struct stRunCase {
    const char* name;
    std::function<void(RunGate&)> start;
    std::function<bool(RunGate&, QWidget*)> ownModal;
    bool fromConversionProgress = false;
};

void PrintTo(const stRunCase& c, std::ostream* os)
{
    *os << c.name;
}

class RunGate : public MainWindowTest, public ::testing::WithParamInterface<stRunCase> {
public:
    using MainWindowTest::main;
    using MainWindowTest::messages;
    QString Out() const { return folders.Documents() + QStringLiteral("/out"); }
    cAnsweringDialogs dialogs;
    bool runWindowStarted = false;
    // The answer to the run's questions once the commands were tried.
    int runAnswer = platform::mrNo;

protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        fingerprint.Bind();
        ASSERT_TRUE(fingerprint.Usable());
        ReadEdab01(*main);
        main->Reader->ShowProgress = 1;
        ShowMain();
        G->show();
        QDir().mkpath(Out());
        platform::SetShellOpenHandler([](const QUrl&) { return true; });
        if (auto* batch = dynamic_cast<TFRecord*>(main->Reader->BatchWindow.get()))
            batch->ckInVisible->setChecked(false);
        InstallIslandWindow();
        MakeReference();
        // Something to undo: one entity erased, as the user does.
        SelectFirst(1);
        TypeCommand(QStringLiteral("ERASE"));
        SelectFirst(20);
        dialogs.openAnswer = referenceFile;
        dialogs.saveFolder = Out();
        // A menu a command pops up is closed as the user would.
        QObject::connect(&popups, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        popups.start(20);
    }
    void TearDown() override
    {
        platform::SetShellOpenHandler({});
        MainWindowTest::TearDown();
    }

    // A drawing of its own beside the test, referenced and loaded.
    void MakeReference()
    {
        referenceFile = folders.Documents() + QStringLiteral("/reference.dxf");
        const LcHandle other = lcCreateDrawing();
        const LcHandle layer = lcDrwAddLayer(other, QStringLiteral("REPERE"), QStringLiteral("1"), 0, 0);
        const LcHandle line = lcBlockAddLine(lcDrwGetFirstObject(other, LC_OBJ_BLOCK), 0, 0, 10, 10);
        lcPropPutHandle(line, 3013, layer);
        lcDrwSave(other, referenceFile, 0, 0);
        lcDeleteDrawing(other);
        cUnXRef* reference = XRefs->FindOrAdd(V->GetDrawing(), referenceFile, QStringLiteral("reference"), QString());
        ASSERT_NE(reference, nullptr);
        reference->Load();
    }

    static void SelectFirst(int count)
    {
        const LcHandle model = V->GetModelSpace();
        lcBlockUnselect(model);
        LcHandle entity = lcBlockGetFirstEnt(model);
        for (int i = 0; i < count && entity != 0; ++i, entity = lcBlockGetNextEnt(model, entity))
            lcBlockSelectEnt(model, entity, 1);
    }
    QLineEdit* Strip() const { return main->Panel1->findChild<QLineEdit*>(QStringLiteral("velcadInput")); }
    void TypeCommand(const QString& text) const
    {
        QLineEdit* strip = Strip();
        strip->setText(text);
        QTest::keyClick(strip, Qt::Key_Return);
    }

    // The layer of the model space's first entity, and its row and node in
    // the layer window.
    static LcHandle FilledLayer() { return cEnt(lcBlockGetFirstEnt(V->GetModelSpace())).GetLayer(); }
    static TTFLayer* Layers() { return dynamic_cast<TTFLayer*>(TFLayer); }
    static int FilledRow()
    {
        TTFLayer* layers = Layers();
        layers->FillTable();
        return layers->LayerRow(FilledLayer());
    }
    static QTreeWidgetItem* FilledNode()
    {
        TTFLayer* layers = Layers();
        layers->FillTree();
        for (QTreeWidgetItemIterator node(layers->TVLayer); *node; ++node)
            if (TTFLayer::NodeHandle(*node) == FilledLayer()) {
                layers->TVLayer->setCurrentItem(*node);
                return *node;
            }
        return nullptr;
    }
    // The reference's item, current and selected.
    static void ChooseReference()
    {
        G->ddXRefDropDown();
        if (G->cklRef->count() > 0) {
            G->cklRef->setCurrentRow(0);
            G->cklRef->item(0)->setSelected(true);
        }
    }

    // Every command a user can reach, from the windows' children and the
    // engine's command table.
    std::vector<stRow> Rows()
    {
        std::vector<stRow> rows;
        const auto action = [&](const QString& name, QAction* a, std::function<void()> before, bool again) {
            rows.push_back({name, [a] { return a->isEnabled(); }, [a, before] {
                                if (before)
                                    before();
                                a->trigger();
                            },
                            again});
        };
        const auto button = [&](const QString& name, QAbstractButton* b, std::function<void()> before) {
            rows.push_back({name, [b] { return b->isEnabled(); }, [b, before] {
                                if (before)
                                    before();
                                b->click();
                            }});
        };
        const auto ticks = [&](const QString& name, QListWidget* list, std::function<void()> before) {
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->flags() & Qt::ItemIsUserCheckable)
                    rows.push_back({name + u' ' + list->item(i)->text(), [list] { return list->isEnabled(); },
                                    [list, i, before] {
                                        if (before)
                                            before();
                                        if (QListWidgetItem* item = list->item(i))
                                            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked
                                                                                                    : Qt::Checked);
                                    }});
        };

        // The CAD view window's actions, as its menus and toolbars carry them;
        // its own handlers open, replace and close drawings.
#define VQ_HANDLER_OF(name, tag, caption, category, handler) {QStringLiteral(#name), QStringLiteral(#handler)},
        static const QHash<QString, QString> handlers{VQ_FORMG_ACTIONS(VQ_HANDLER_OF)};
#undef VQ_HANDLER_OF
        for (QAction* a : G->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (a->property("category").toString().isEmpty() || a->menu())
                continue;
            action(QStringLiteral("FormG ") + a->objectName() + u' ' + a->text(), a, {},
                   handlers.value(a->objectName()) != QLatin1String("Own"));
        }
        // Its references page, with the reference chosen.
        for (QAbstractButton* b : G->panRef->findChildren<QAbstractButton*>())
            button(QStringLiteral("references ") + b->objectName() + u' ' + b->text(), b, &ChooseReference);
        for (QAction* a : G->popFDP->actions())
            if (!a->isSeparator())
                action(QStringLiteral("references menu ") + a->text(), a, &ChooseReference, true);
        ChooseReference();
        ticks(QStringLiteral("references tick"), G->cklRef, &ChooseReference);
        G->panRef->hide();
        // Its points page.
        if (QWidget* page = G->findChild<QWidget*>(QStringLiteral("tsPoints"))) {
            for (QAbstractButton* b : page->findChildren<QAbstractButton*>())
                button(QStringLiteral("points ") + b->objectName() + u' ' + b->text(), b, {});
            for (QListWidget* list : page->findChildren<QListWidget*>())
                ticks(QStringLiteral("points tick"), list, {});
        }
        // Its coordinates menu and toolbar.
        for (QAbstractButton* b : G->panSysCoord->findChildren<QAbstractButton*>())
            button(QStringLiteral("coordinates ") + b->objectName() + u' ' + b->text(), b, {});
        for (QAbstractButton* b : G->tbConvert->findChildren<QAbstractButton*>())
            button(QStringLiteral("coordinates toolbar ") + b->objectName() + u' ' + b->text(), b, {});

        // The layer window on the row and node of a layer that holds
        // entities: its buttons, menu items, cells, name and node icon.
        TTFLayer* layers = Layers();
        const auto onFilled = [] {
            TTFLayer* l = Layers();
            l->show();
            const int row = FilledRow();
            if (row >= 0)
                l->Table->setCurrentCell(row, 1);
            FilledNode();
        };
        for (QAbstractButton* b : layers->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(layers) || b->parentWidget() == layers->panGrid)
                button(QStringLiteral("layers ") + b->objectName() + u' ' + b->text(), b, onFilled);
        for (QAction* a : layers->findChildren<QAction*>())
            if (!a->isSeparator() && !a->menu() && !a->text().isEmpty())
                action(QStringLiteral("layers menu ") + a->objectName() + u' ' + a->text(), a, onFilled, true);
        for (int column = 0; column < layers->Table->columnCount(); ++column)
            rows.push_back({QStringLiteral("layers cell %1").arg(column), [layers] { return layers->Table->isEnabled(); },
                            [onFilled, column] {
                                onFilled();
                                TTFLayer* l = Layers();
                                const int row = FilledRow();
                                if (QTableWidgetItem* item = row >= 0 ? l->Table->item(row, column) : nullptr) {
                                    l->Table->scrollToItem(item);
                                    QTest::mouseClick(l->Table->viewport(), Qt::LeftButton, Qt::NoModifier,
                                                      l->Table->visualItemRect(item).center());
                                }
                            }});
        rows.push_back({QStringLiteral("layers name"), [layers] { return layers->Table->isEnabled(); }, [onFilled] {
                            onFilled();
                            const int row = FilledRow();
                            if (QTableWidgetItem* item = row >= 0 ? Layers()->Table->item(row, 5) : nullptr)
                                item->setText(QStringLiteral("RENOMME"));
                        }});
        rows.push_back({QStringLiteral("layers node icon"), [layers] { return layers->TVLayer->isEnabled(); },
                        [onFilled] {
                            onFilled();
                            TTFLayer* l = Layers();
                            if (QTreeWidgetItem* node = FilledNode()) {
                                const QRect place = l->TVLayer->visualItemRect(node);
                                QTest::mousePress(l->TVLayer->viewport(), Qt::LeftButton, Qt::NoModifier,
                                                  QPoint(place.left() + 10, place.center().y()));
                            }
                        }});

        // The island panel, which lives while its page is shown: its classes
        // ticked, then its buttons.
        const auto islandPanel = [this]() -> TFRecon* {
            main->navBar->SetActivePanel(3);
            return qobject_cast<TFRecon*>(IslandInstance.data());
        };
        if (TFRecon* islands = islandPanel()) {
            for (int i = 0; i < islands->ckBox->count(); ++i)
                rows.push_back({QStringLiteral("islands tick ") + islands->ckBox->item(i)->text(), [] { return true; },
                                [islandPanel, i] {
                                    if (TFRecon* panel = islandPanel(); panel && i < panel->ckBox->count())
                                        panel->ckBox->item(i)->setCheckState(Qt::Checked);
                                }});
            for (QAbstractButton* b : islands->panRecon->findChildren<QAbstractButton*>()) {
                const QString name = b->objectName();
                rows.push_back({QStringLiteral("islands ") + name + u' ' + b->text(), [] { return true; },
                                [islandPanel, name] {
                                    if (TFRecon* panel = islandPanel())
                                        if (auto* button = panel->panRecon->findChild<QAbstractButton*>(name))
                                            button->click();
                                }});
            }
        }
        main->navBar->SetActivePanel(0);

        // The main window's actions and its conversion.
        for (QAction* a : main->findChildren<QAction*>())
            if (!a->isSeparator() && !a->menu() && !a->objectName().isEmpty())
                action(QStringLiteral("main ") + a->objectName(), a, {}, false);
        rows.push_back({QStringLiteral("main Button17"), [this] { return main->Button17->isEnabled(); }, [this] {
                            main->navBar->SetActivePanel(2);
                            main->Button17->click();
                        },
                        false});

        // The keys on both drawings, the copy before the paste.
        QList<QWidget*> canvases;
        for (QWidget* owner : {static_cast<QWidget*>(main.get()), static_cast<QWidget*>(G)})
            for (QWidget* canvas : owner->findChildren<QWidget*>(QStringLiteral("velcadCanvas")))
                if (!canvases.contains(canvas))
                    canvases << canvas;
        const std::vector<std::pair<const char*, QKeyCombination>> keys{
            {"Delete", QKeyCombination(Qt::Key_Delete)},
            {"Ctrl+C", QKeyCombination(Qt::ControlModifier, Qt::Key_C)},
            {"Ctrl+V", QKeyCombination(Qt::ControlModifier, Qt::Key_V)},
            {"Ctrl+X", QKeyCombination(Qt::ControlModifier, Qt::Key_X)},
            {"Ctrl+Z", QKeyCombination(Qt::ControlModifier, Qt::Key_Z)},
            {"Ctrl+Y", QKeyCombination(Qt::ControlModifier, Qt::Key_Y)},
        };
        for (int c = 0; c < canvases.size(); ++c)
            for (const auto& [name, key] : keys) {
                QWidget* canvas = canvases[c];
                rows.push_back({QStringLiteral("key %1 on drawing %2").arg(QLatin1String(name)).arg(c),
                                [canvas] { return canvas->isEnabled(); }, [canvas, key] {
                                    SelectFirst(20);
                                    QTest::keyClick(canvas, key.key(), key.keyboardModifiers());
                                }});
            }

        // Every name of the engine's command table, typed.
        for (const QString& typed : engine::ui::CommandTypedNames())
            rows.push_back({QStringLiteral("typed ") + typed, [this] { return Strip()->isEnabled(); },
                            [this, typed] {
                                SelectFirst(20);
                                TypeCommand(typed);
                            },
                            true, !engine::ui::CommandOnlyLooks(engine::ui::CommandNumberByName(typed))});
        return rows;
    }

    // Triggers a row as the user does, in a delivery of its own, and returns
    // once it ran; then ends what it left going (a tool waiting for points,
    // a menu, a panel).
    void TriggerAsItsOwnAction(const stRow& row)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            row.trigger();
            ran = true;
        });
        while (!ran)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (QWidget* canvas : main->findChildren<QWidget*>(QStringLiteral("velcadCanvas")))
            QTest::keyClick(canvas, Qt::Key_Escape);
        for (QWidget* canvas : G->findChildren<QWidget*>(QStringLiteral("velcadCanvas")))
            QTest::keyClick(canvas, Qt::Key_Escape);
        lcWndStopCommand(V->GetWindow());
    }

    // What the program keeps of the drawing beside it: its references, the
    // island panel's result, the exchanges read, the data's system.
    QStringList ProgramState() const
    {
        QStringList out;
        for (int i = 0; XRefs && i < XRefs->Count(); ++i) {
            const cUnXRef* r = XRefs->Item(i);
            out << QStringLiteral("reference %1 loaded %2 visible %3 locked %4 grey %5")
                       .arg(r->RefFile)
                       .arg(r->RefLayerId != 0)
                       .arg(r->Visible)
                       .arg(r->Locked)
                       .arg(r->GreyColor);
        }
        // The panel lives while its page is shown; one not shown keeps none.
        const auto* islands = qobject_cast<TFRecon*>(IslandInstance.data());
        out << QStringLiteral("islands layer %1 polylines %2 made %3 result %4")
                   .arg(islands ? islands->IslandLayer : 0)
                   .arg(islands ? islands->IslandPolylines.size() : 0)
                   .arg(islands && islands->IslandLayerCreated)
                   .arg(islands ? islands->Label4->text() : QStringLiteral("---"));
        out << main->Reader->ExchangePaths;
        out << QStringLiteral("system ") + main->Reader->DataSystem;
        return out;
    }

    // The rows tried once each from the run; what each changed or said.
    void TryEveryRowDuringTheRun()
    {
        tried = true;
        ASSERT_TRUE(RunUnderWay());
        EXPECT_GE(lcDrwGetBusy(V->GetDrawing()), 1) << "the drawing is held for the run";
        const std::vector<stRow> rows = Rows();
        const bool ownActions = !cRunState::Instance().UsersTurn();
        dialogs.trying = true;
        messages.fallbackAnswer = mrYes;
        QStringList before = fingerprint.Of(V->GetDrawing());
        QStringList state = ProgramState();
        for (const stRow& row : rows) {
            SCOPED_TRACE(row.name.toStdString());
            messages.Clear();
            TriggerAsItsOwnAction(row);
            QStringList after = fingerprint.Of(V->GetDrawing());
            EXPECT_TRUE(after == before) << "the command changed the drawing\n" << Difference(before, after);
            QStringList kept = ProgramState();
            EXPECT_TRUE(kept == state) << "the command changed what the program keeps of the drawing\n"
                                       << Difference(state, kept);
            state = std::move(kept);
            // A command that only looks may speak; a refused one says so
            // once and nothing else, when it is an action of its own (tried
            // from a delivery, a row is part of that action, which says it
            // once for all).
            const QStringList boxes = messages.Texts();
            EXPECT_LE(boxes.filter(kRunBox).size(), 1) << qPrintable(boxes.join(u'|'));
            if (ownActions && !boxes.filter(kRunBox).isEmpty()) {
                EXPECT_EQ(boxes.size(), 1) << qPrintable(boxes.join(u'|'));
            }
            if (ownActions && row.changes) {
                EXPECT_EQ(boxes.filter(kRunBox).size(), 1) << "refused without a word";
            }
            before = std::move(after);
        }
        messages.Clear();
        messages.fallbackAnswer = runAnswer;
        dialogs.trying = false;
        ++probes;
    }

    // After the run: every row shows as it did before it, and none is
    // refused; the drawing acts again.
    void ExpectEveryRowFreeAgain(const QHash<QString, bool>& enabledBefore)
    {
        EXPECT_FALSE(RunUnderWay());
        EXPECT_EQ(lcDrwGetBusy(V->GetDrawing()), 0);
        const bool referenceKept = XRefs->Count() > 0;
        const std::vector<stRow> rows = Rows();
        for (const stRow& row : rows)
            if (enabledBefore.contains(row.name))
                EXPECT_EQ(row.enabled(), enabledBefore.value(row.name)) << row.name.toStdString();
        // The rows of one window or kind in turn; each kind acts again.
        QStringList acted;
        QString group;
        QStringList before = fingerprint.Of(V->GetDrawing());
        const auto groupEnds = [&] {
            if (group.isEmpty())
                return;
            QStringList after = fingerprint.Of(V->GetDrawing());
            if (after != before)
                acted << group;
            before = std::move(after);
        };
        for (const stRow& row : rows) {
            if (!row.again)
                continue;
            if (row.name.section(u' ', 0, 0) != group) {
                groupEnds();
                group = row.name.section(u' ', 0, 0);
            }
            SCOPED_TRACE(row.name.toStdString());
            messages.Clear();
            TriggerAsItsOwnAction(row);
            for (const QString& box : messages.Texts())
                EXPECT_FALSE(box.startsWith(kRunBox)) << "refused after the run";
        }
        groupEnds();
        messages.Clear();
        QStringList kinds{QStringLiteral("FormG"), QStringLiteral("layers"), QStringLiteral("key"), QStringLiteral("typed")};
        // A batch run begins a new drawing, which takes no reference along.
        if (referenceKept)
            kinds << QStringLiteral("references");
        for (const QString& kind : kinds)
            EXPECT_TRUE(acted.contains(kind)) << kind.toStdString() << " acts no more after the run";
    }

    cFingerprint fingerprint;
    QString referenceFile;
    bool tried = false;

    int probes = 0;

    // Closes every window a tried command opens, but the run's own.
    ModalWatcher watcher{[this](QWidget* window) {
        if (GetParam().ownModal && GetParam().ownModal(*this, window))
            return;
        ModalWatcher::Close(window);
    }};
    QTimer popups;
};

// The export windows' runs: the window is modal; once it shows, the run is
// started from it.
template <class Window>
bool StartsFrom(RunGate& t, QWidget* window, const std::function<void(Window&)>& start)
{
    auto* w = qobject_cast<Window*>(window);
    if (!w)
        return false;
    if (!t.runWindowStarted) {
        t.runWindowStarted = true;
        // Outside the watcher's turn, which must go on closing what the
        // commands tried during the run open.
        QTimer::singleShot(0, w, [w, start] { start(*w); });
    }
    return true;
}

const std::vector<stRunCase>& Runs()
{
    static const std::vector<stRunCase> cases{
        {"Reading",
         [](RunGate& t) {
             BatchEntryRunning = 0;
             t.main->FicAjoute->trigger();
             BatchEntryRunning = 1;
         },
         [](RunGate& t, QWidget* window) {
             auto* dialog = qobject_cast<TFOuvre*>(window);
             if (!dialog)
                 return false;
             if (!t.runWindowStarted) {
                 t.runWindowStarted = true;
                 t.main->Reader->ExchangePaths << k0B02;
                 t.main->Reader->ExchangeArchives << QString();
                 t.main->Reader->ExchangeStates += u'0';
                 static_cast<QDialog*>(dialog)->done(platform::mrOk);
             }
             return true;
         }},
        {"Shape",
         [](RunGate& t) { StartShapeRun(t); },
         {}},
        {"Sql",
         [](RunGate& t) { StartSqlRun(t); },
         {}},
        {"MifMid", [](RunGate& t) { t.main->tMIFMID->trigger(); },
         [](RunGate& t, QWidget* window) {
             return StartsFrom<TFMIFMID>(t, window, [&t](TFMIFMID& w) {
                 w.aeDir->setText(t.Out());
                 t.messages.Answer(mrYes);
                 w.TransMIFMID->click();
             });
         }},
        // The per-exchange DXF export processes events between its files.
        {"Dxf", [](RunGate& t) { t.main->tDXFParLot->trigger(); },
         [](RunGate& t, QWidget* window) {
             return StartsFrom<TFormDXF>(t, window, [&t](TFormDXF& w) {
                 t.messages.Answer(mrYes);
                 t.dialogs.Choose(t.Out());
                 // Its confirmation may come once the commands were tried.
                 t.runAnswer = mrYes;
                 w.Button1->click();
             });
         }},
        {"Kml", [](RunGate& t) { t.main->tKML->trigger(); },
         [](RunGate& t, QWidget* window) {
             if (auto* w = qobject_cast<TFKML*>(window->parentWidget()); w && window == w->inpTitre) {
                 static_cast<QDialog*>(window)->accept();
                 return true;
             }
             return StartsFrom<TFKML>(t, window, [&t](TFKML& w) {
                 for (int r = 0; r < w.Table->rowCount(); ++r)
                     if (QTableWidgetItem* tick = w.Table->item(r, kcOk); tick && w.RowClass(r))
                         tick->setCheckState(Qt::Checked);
                 t.dialogs.Choose(t.Out() + QStringLiteral("/run.kml"), 1);
                 w.BitBtn3->click();
             });
         }},
        {"Batch", [](RunGate&) { WindowMakers.RunBatch({kEdab01}); }, {}},
        // The conversion processes no events: the commands are tried from its
        // progress, as a timer or a queued call would reach them.
        {"Conversion",
         [](RunGate& t) {
             t.main->navBar->SetActivePanel(2);
             for (int i = 0; i < t.main->cbSysDest->count(); ++i)
                 if (t.main->cbSysDest->itemText(i).section(u'_', 0, 0).trimmed() == QLatin1String("LT 93")) {
                     t.main->cbSysDest->setCurrentIndex(i);
                     emit t.main->cbSysDest->activated(i);
                 }
             t.messages.Answer(mrYes);
             t.main->Button17->click();
         },
         {},
         true},
    };
    return cases;
}

TEST_P(RunGate, OnlyTheRunChangesTheDrawingAndEveryCommandActsAgainAfterIt)
{
    const stRunCase& c = GetParam();
    QHash<QString, bool> enabledBefore;
    for (const stRow& row : Rows())
        enabledBefore.insert(row.name, row.enabled());

    const int entities = cBlock(V->GetModelSpace()).GetEntityCount();
    std::unique_ptr<RunProbe> probe;
    QMetaObject::Connection progress;
    if (c.fromConversionProgress) {
        progress = QObject::connect(main->Jauge, &QProgressBar::valueChanged, [this](int value) {
            if (!tried && value > 0)
                TryEveryRowDuringTheRun();
        });
    } else {
        // A reading, once it draws.
        probe = std::make_unique<RunProbe>(
            [this, entities] {
                return GetParam().name != std::string("Reading") || cBlock(V->GetModelSpace()).GetEntityCount() > entities;
            },
            [this] { TryEveryRowDuringTheRun(); });
    }
    c.start(*this);
    probe.reset();
    QObject::disconnect(progress);
    ASSERT_TRUE(tried) << "the run never gave the user a turn";
    EXPECT_EQ(probes, 1);
    ExpectEveryRowFreeAgain(enabledBefore);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunGate, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<stRunCase>& info) { return std::string(info.param.name); });


// The main window with the shared exchange read, a few entities selected.
class RunGateAlone : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ReadEdab01(*main);
        ShowMain();
    }
    static int Entities() { return cBlock(V->GetModelSpace()).GetEntityCount(); }
    static void SelectFive()
    {
        const LcHandle model = V->GetModelSpace();
        LcHandle entity = lcBlockGetFirstEnt(model);
        for (int i = 0; i < 5 && entity != 0; ++i, entity = lcBlockGetNextEnt(model, entity))
            lcBlockSelectEnt(model, entity, 1);
    }
    QWidget* Canvas() const { return main->Panel1->findChild<QWidget*>(QStringLiteral("velcadCanvas")); }
};

// The engine's erase event is the program's last word on an interactive
// erase: during a run it refuses it, with the run box, even where the
// drawing is not held; without a run it lets it go.
TEST_F(RunGateAlone, TheEraseEventRefusesAnEraseDuringARunOnItsOwn)
{
    const int entities = Entities();
    {
        const cRunUnderWay run(QStringLiteral("Transfert SHP"));
        lcDrwSetBusy(V->GetDrawing(), 0);
        SelectFive();
        lcWndExeCommand(V->GetWindow(), LC_CMD_ERASE, 0);
        EXPECT_EQ(Entities(), entities) << "erased during the run";
        ASSERT_EQ(messages.Texts().size(), 1);
        EXPECT_TRUE(messages.Texts()[0].startsWith(kRunBox));
    }
    messages.Clear();
    SelectFive();
    lcWndExeCommand(V->GetWindow(), LC_CMD_ERASE, 0);
    EXPECT_EQ(Entities(), entities - 5);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// Two exchanges read with the progress window; during the first, the user
// acts once.
class ReadingWithProgress : public RunGateAlone {
protected:
    void ReadBothActingOnce(const std::function<void()>& act)
    {
        main->Reader->ShowProgress = 1;
        for (const QString& path : {k0B02, kEdab01}) {
            main->Reader->ExchangePaths << path;
            main->Reader->ExchangeArchives << QString();
            main->Reader->ExchangeStates += u'0';
        }
        RunProbe probe({}, [&] {
            bool done = false;
            QTimer::singleShot(0, [&] {
                act();
                done = true;
            });
            while (!done)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        });
        main->Reader->ReadLots(1);
        ASSERT_TRUE(probe.tried);
    }
};

// One click on the progress window's "Annuler" stops the reading, however
// many steps the reading takes before it looks.
TEST_F(ReadingWithProgress, OneClickOnCancelStopsTheReading)
{
    NoticeRecorder boxes;
    ReadBothActingOnce([this] { QTest::mouseClick(main->Reader->Progress->Button1, Qt::LeftButton); });
    EXPECT_TRUE(boxes.modal.contains(QStringLiteral("Interruption de la lecture "))) << qPrintable(boxes.modal.join(u'|'));
    EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty()) << qPrintable(main->Reader->ExchangePaths.join(u'|'));
}

// The main window's close button during a reading says the run box in a box
// that does not wait: the reading goes on to its end meanwhile.
TEST_F(ReadingWithProgress, TheCloseButtonsRefusalDoesNotHoldTheReadingUp)
{
    NoticeRecorder boxes;
    ReadBothActingOnce([this] { main->close(); });
    ASSERT_EQ(boxes.notices.size(), 1);
    EXPECT_TRUE(boxes.notices[0].startsWith(kRunBox));
    EXPECT_FALSE(boxes.modal.join(u'|').contains(kRunBox));
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->Reader->ExchangePaths.size(), 3) << "every exchange read";
}

// A batch run turns its boxes into report lines but for the refusal of a
// command, which reaches the user without holding the run up.
TEST_F(RunGateAlone, ABatchRunsRefusalReachesTheUserWithoutHoldingItUp)
{
    NoticeRecorder boxes;
    if (auto* batch = dynamic_cast<TFRecord*>(main->Reader->BatchWindow.get()))
        batch->ckInVisible->setChecked(false);
    RunProbe probe({}, [] {
        bool done = false;
        QTimer::singleShot(0, [&] {
            G->fPurge->trigger();
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    });
    WindowMakers.RunBatch({kEdab01});
    ASSERT_TRUE(probe.tried);
    EXPECT_EQ(boxes.notices, QStringList{RunRefusalText(QStringLiteral("Traitement par lot"))});
    EXPECT_FALSE(boxes.modal.join(u'|').contains(kRunBox));
}

// "RAZ" takes every layer and entity of the drawing's references away,
// and a reference kept through a run comes off whole after it.
TEST_F(RunGateAlone, TheReferencesComeOffWholeBeforeAndAfterARun)
{
    const QString file = folders.Documents() + QStringLiteral("/reference.dxf");
    const LcHandle other = lcCreateDrawing();
    const LcHandle red = lcDrwAddLayer(other, QStringLiteral("ROUGE"), QStringLiteral("1"), 0, 0);
    const LcHandle blue = lcDrwAddLayer(other, QStringLiteral("BLEU"), QStringLiteral("5"), 0, 0);
    const LcHandle model = lcDrwGetFirstObject(other, LC_OBJ_BLOCK);
    cEnt(lcBlockAddLine(model, 0, 0, 10, 10)).SetLayer(red);
    cEnt(lcBlockAddLine(model, 0, 10, 10, 0)).SetLayer(blue);
    lcDrwSave(other, file, 0, 0);
    lcDeleteDrawing(other);
    const auto layers = [] {
        int n = 0;
        for (LcHandle l = lcDrwGetFirstObject(V->GetDrawing(), LC_OBJ_LAYER); l; l = lcDrwGetNextObject(V->GetDrawing(), l))
            ++n;
        return n;
    };
    const int layersBefore = layers();
    const int entitiesBefore = Entities();
    const auto load = [&] {
        cUnXRef* reference = XRefs->FindOrAdd(V->GetDrawing(), file, QStringLiteral("reference"), QString());
        ASSERT_NE(reference, nullptr);
        reference->Load();
        EXPECT_EQ(layers(), layersBefore + 3) << "its own layer and one for each layer of the file";
        EXPECT_EQ(Entities(), entitiesBefore + 2);
    };
    load();
    G->ddXRefDropDown();
    G->Button4->click();
    EXPECT_EQ(layers(), layersBefore);
    EXPECT_EQ(Entities(), entitiesBefore);
    EXPECT_EQ(XRefs->Count(), 0);

    load();
    {
        const cRunUnderWay run(QStringLiteral("Transfert SHP"));
        bool done = false;
        QTimer::singleShot(0, [&] {
            G->ddXRefDropDown();
            G->Button4->click();
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(XRefs->Count(), 1);
        EXPECT_EQ(layers(), layersBefore + 3);
    }
    G->Button4->click();
    EXPECT_EQ(layers(), layersBefore);
    EXPECT_EQ(Entities(), entitiesBefore);
    G->panRef->hide();
}

// A feedback whose captions throw, as a failing window would.
class ThrowingFeedback : public cReadFeedback {
public:
    void SetCaptions(const QString&, const QString&, const QString&) override { throw std::runtime_error("légende"); }
};

// A reading that ends by an exception leaves the engine's events on and the
// drawing free: the next key acts on it.
TEST_F(RunGateAlone, AReadingThatThrowsLeavesTheDrawingAnsweringKeys)
{
    ThrowingFeedback feedback;
    cReadFeedback* kept = main->Reader->Feedback;
    main->Reader->Feedback = &feedback;
    main->Reader->ExchangePaths << k0B02;
    main->Reader->ExchangeArchives << QString();
    main->Reader->ExchangeStates += u'0';
    EXPECT_THROW(main->Reader->ReadLots(0), std::runtime_error);
    main->Reader->Feedback = kept;
    EXPECT_FALSE(RunUnderWay());
    EXPECT_EQ(lcDrwGetBusy(V->GetDrawing()), 0);

    const int entities = Entities();
    SelectFive();
    QTest::keyClick(Canvas(), Qt::Key_Delete);
    EXPECT_EQ(Entities(), entities - 5) << "the drawing ignores the keys";
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
}

} // namespace
