// BoxesOnTopX11Test.cpp: the boxes and dialogs of the windows that stay on
// top, under a real X server and window manager, with the main window of
// the real engine and reader over a shared exchange: each window is opened
// by its main-window command and the box comes from its real handler. The
// box is the topmost window and holds the keyboard, and a real Return (a
// real Escape for a file dialog) closes it; the program's own dialogs
// (the representation preview, the prototype dialog, the KML boxes) open
// the same way above the batch window. Then the keyboard's way back to the
// main window when the batch window closes, and the shapefile and batch
// windows shown again where the user left them.
#include "tests/X11Session.h"
#include "tests/app/AppFixture.h"

#include "app/cadview/InputDialogs.h"
#include "batch/BatchWindow.h"
#include "drawing/document/WorkspaceServices.h"
#include "edigeo/Reader.h"
#include "edigeo/representation/Aspect.h"
#include "export_other/kml/IconInputDialog.h"
#include "platform/ScriptedFileDialogs.h"

#include <QAction>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>

#include <functional>
#include <ostream>
#include <optional>

namespace {

using namespace apptest;

const QString kEdab01 = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");

// One box or dialog as the test saw it while it was open.
struct Seen {
    QString text;      // a box's text, a dialog's title
    bool onTop = false; // topmost managed window with the keyboard
    bool framed = false; // as the window manager leaves it
    bool keySent = false;
    QString how;       // the stacking, when it was not on top
    int titleRoom = 0; // its width less what its title bar needs for the whole title
};

// The width less the title in bold, as window managers write it, and the
// title bar's icon and three buttons (110 px).
int TitleRoom(const QWidget* window)
{
    QFont bold = window->font();
    bold.setBold(true);
    return window->width() - QFontMetrics(bold).horizontalAdvance(window->windowTitle()) - 110;
}

// The program's own dialogs a row may raise: a real Escape closes them.
bool IsOwnDialog(const QWidget* modal)
{
    static const QStringList names{QStringLiteral("PreviewDialog"), QStringLiteral("InputProto"),
                                   QStringLiteral("inpTitre"), QStringLiteral("inpAtt"),
                                   QStringLiteral("inpIcone"), QStringLiteral("InputStandard")};
    return modal && qobject_cast<const QDialog*>(modal) && names.contains(modal->objectName());
}

// From inside each modal box's or file dialog's own event loop: records
// how it stands, then closes it with a real key.
class ModalKeys {
public:
    ModalKeys()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(20);
    }
    std::vector<Seen> seen;

private:
    void Look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if ((!box && !dialog && !IsOwnDialog(modal)) || !modal->isVisible() || modal == handled_)
            return;
        handled_ = modal;
        timer_.stop();
        Seen one;
        one.text = box ? box->text() : modal->windowTitle();
        one.onTop = x11test::WaitUntil([modal] { return x11test::IsOnTopWithKeyboard(modal); });
        if (!one.onTop)
            one.how = x11test::Describe(modal);
        // Its width as the window manager leaves it, not as it was mapped.
        one.framed = x11test::WaitUntilFramed(modal);
        one.titleRoom = TitleRoom(modal);
        one.keySent = x11test::PressKey(box ? QStringLiteral("Return") : QStringLiteral("Escape"));
        seen.push_back(one);
        timer_.start();
    }

    QTimer timer_;
    QPointer<QWidget> handled_;
};

// Runs the action once the modal window of that object name is up, from
// inside its event loop.
void WhenModal(const char* objectName, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, objectName, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String(objectName) || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start(20);
}

// The main window of the real engine and reader shown on the X server,
// on top with the keyboard, over per-user folders of the test's own.
class MainOnX11 {
public:
    void Start(bool scriptedDialogs)
    {
        platform::SetProgramDirOverride(BuildProgramFolder());
        InstallWindowMakers();
        folders.Setup();
        BatchEntryRunning = 1;
        VersionText = kVersion;
        if (scriptedDialogs)
            dialogs.emplace();
        main = std::make_unique<TMainForm>();
        main->setWindowState(Qt::WindowNoState);
        main->resize(1100, 750);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(x11test::WaitUntil([this] { return x11test::IsOnTopWithKeyboard(main.get()); }))
            << qPrintable(x11test::Describe(main.get()));
        // As the user meets it: framed, and the window manager done with it.
        ASSERT_TRUE(x11test::WaitUntilFramed(main.get()));
    }
    void Stop()
    {
        main.reset();
        BatchEntryRunning = 0;
        InfoFollowsSelection = 1;
        QApplication::processEvents();
    }

    void ReadEdab01() { apptest::ReadEdab01(*main); }
    TFRecord* Batch() const { return dynamic_cast<TFRecord*>(main->Reader->BatchWindow.get()); }
    // The batch window shown by its command, active.
    TFRecord* ShowBatch()
    {
        TFRecord* batch = Batch();
        main->ModeleExecute();
        return batch && x11test::WaitUntil([batch] { return batch->isActiveWindow(); }) ? batch : nullptr;
    }
    QString Out(const QString& name) const { return output.filePath(name); }

    UserFoldersScope folders;
    WindowMakersScope makers;
    std::optional<platform::ScriptedFileDialogs> dialogs;
    QTemporaryDir output;
    std::unique_ptr<TMainForm> main;
};

// One window that stays on top, and how its box comes.
struct BoxCase {
    const char* name;
    bool scriptedDialogs;  // the file dialogs answered by the test (else real ones)
    const char* boxStart;  // the start of the text of the box looked for
    std::function<QWidget*(MainOnX11&)> run; // opens the window, raises the box; answers the window
};
void PrintTo(const BoxCase& box, std::ostream* out)
{
    *out << box.name;
}

class BoxesOnTop : public ::testing::TestWithParam<BoxCase>, public MainOnX11 {
protected:
    void SetUp() override { Start(GetParam().scriptedDialogs); }
    void TearDown() override { Stop(); }
};

// The export windows' own buttons and fields by name.
template <class T>
T* Child(QWidget* window, const char* name)
{
    return window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

TEST_P(BoxesOnTop, TheBoxIsOnTopWithTheKeyboardAndAKeyClosesIt)
{
    const BoxCase& box = GetParam();
    ModalKeys keys;
    const QPointer<QWidget> window = box.run(*this);
    ASSERT_FALSE(window.isNull());
    ASSERT_FALSE(keys.seen.empty()) << "no box came";
    bool found = false;
    for (const Seen& one : keys.seen) {
        SCOPED_TRACE(one.text.toStdString());
        EXPECT_TRUE(one.onTop) << qPrintable(one.how);
        EXPECT_TRUE(one.framed);
        EXPECT_TRUE(one.keySent);
        EXPECT_GE(one.titleRoom, 0) << "the title is cut";
        found = found || one.text.startsWith(QString::fromUtf8(box.boxStart));
    }
    EXPECT_TRUE(found) << "no box starting with " << box.boxStart;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the keys closed every box";
}

const BoxCase kCases[] = {
    {"Shapefile", true, "Transfert SHP terminé",
     [](MainOnX11& t) -> QWidget* {
         t.ReadEdab01();
         t.main->tShapeExecute();
         QWidget* window = ShapeInstance;
         if (!window || !x11test::WaitUntil([window] { return window->isActiveWindow(); }))
             return window;
         Child<QLineEdit>(window, "aeDir")->setText(t.output.path());
         Child<QPushButton>(window, "TransSHP")->click();
         return window;
     }},
    // A box of the SQL window while the window stays on top: the model's
    // save asks for the output folder first.
    {"SqlWhileItStaysOnTop", true, "Pour enregistrer un modèle",
     [](MainOnX11& t) -> QWidget* {
         t.ReadEdab01();
         t.main->tWKTExecute();
         QWidget* window = SqlInstance;
         if (!window || !x11test::WaitUntil([window] { return window->isActiveWindow(); }))
             return window;
         EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
         Child<QPushButton>(window, "bEnregistre")->click();
         EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "on top while its box was up";
         return window;
     }},
    {"Sql", true, "Précisez le répertoire de sortie",
     [](MainOnX11& t) -> QWidget* {
         t.ReadEdab01();
         t.main->tWKTExecute();
         QWidget* window = SqlInstance;
         if (!window || !x11test::WaitUntil([window] { return window->isActiveWindow(); }))
             return window;
         Child<QLineEdit>(window, "aeDir")->clear();
         Child<QPushButton>(window, "TransWKT")->click();
         EXPECT_TRUE(window->isVisible()) << "a stop leaves the window shown";
         return window;
     }},
    {"Dxf", true, "Fichier : ",
     [](MainOnX11& t) -> QWidget* {
         t.ReadEdab01();
         t.dialogs->Choose(t.Out(QStringLiteral("PLAN.DXF")), 1);
         WhenModal("FormDXF", [](QWidget* window) { Child<QPushButton>(window, "Button1")->click(); });
         t.main->tDXFExecute();
         return t.main.get();
     }},
    {"DxfPerExchange", true, "Nom des fichiers Automatique",
     [](MainOnX11& t) -> QWidget* {
         t.ReadEdab01();
         t.dialogs->Choose(t.output.path());
         WhenModal("FormDXF", [](QWidget* window) { Child<QPushButton>(window, "Button1")->click(); });
         t.main->tDXFParLotExecute();
         return t.main.get();
     }},
    {"BatchDeleteAll", true, "On supprime tous les fichiers de la liste ?",
     [](MainOnX11& t) -> QWidget* {
         TFRecord* batch = t.ShowBatch();
         if (!batch)
             return nullptr;
         batch->lbFic->addItem(kEdab01);
         batch->UpdateFileCount();
         batch->bSupprime->click();
         EXPECT_EQ(batch->lbFic->count(), 0) << "Return answered Oui";
         return batch;
     }},
    {"BatchModelSaved", true, "Modèle ",
     [](MainOnX11& t) -> QWidget* {
         TFRecord* batch = t.ShowBatch();
         if (!batch)
             return nullptr;
         batch->Label2->setText(t.output.path());
         t.dialogs->Choose(t.Out(QStringLiteral("Essai.MDL")));
         batch->bSauve->click();
         return batch;
     }},
    {"BatchFileDialog", false, "",
     [](MainOnX11& t) -> QWidget* {
         TFRecord* batch = t.ShowBatch();
         if (!batch)
             return nullptr;
         batch->Button1->click();
         return batch;
     }},
    // The program's own dialogs, raised while the batch window stays on top.
    {"RepresentationPreview", true, "Pré visualisation",
     [](MainOnX11& t) -> QWidget* {
         t.ReadEdab01();
         if (!t.ShowBatch() || !Aspect)
             return nullptr;
         t.main->tRepresentationExecute();
         QWidget* window = Aspect;
         if (!x11test::WaitUntil([window] { return window->isVisible(); }))
             return window;
         Child<QPushButton>(window, "Button7")->click();
         return window;
     }},
    {"DefinitionsPrototype", true, "Ajout d'une définition",
     [](MainOnX11& t) -> QWidget* {
         if (!t.ShowBatch())
             return nullptr;
         t.main->DefinitionsExecute();
         auto* window = dynamic_cast<QWidget*>(FProto);
         if (!window || !x11test::WaitUntil([window] { return window->isVisible(); }))
             return window;
         Child<QAction>(window, "ProtoPlus")->trigger();
         return window;
     }},
    {"KmlTitle", true, "Information sur les données transférées",
     [](MainOnX11& t) -> QWidget* {
         t.ReadEdab01();
         if (!t.ShowBatch())
             return nullptr;
         WhenModal("FKML", [](QWidget* window) {
             auto* table = Child<QTableWidget>(window, "Table");
             table->item(0, 1)->setCheckState(Qt::Checked);   // kcOk: a layer to write
             Child<QPushButton>(window, "BitBtn3")->click();
             static_cast<QDialog*>(window)->reject();
         });
         t.main->tKMLExecute();
         return t.main.get();
     }},
    {"KmlAttributes", true, "Attributs à transférer",
     [](MainOnX11& t) -> QWidget* {
         t.ReadEdab01();
         if (!t.ShowBatch())
             return nullptr;
         WhenModal("FKML", [](QWidget* window) {
             emit Child<QTableWidget>(window, "Table")->cellClicked(0, 9);   // kcChamps
             static_cast<QDialog*>(window)->reject();
         });
         t.main->tKMLExecute();
         return t.main.get();
     }},
    // The icon picker's box and the CAD view window's input dialog, each
    // over the window that owns it, while the batch window is shown.
    {"KmlIconBox", true, "Liste des Icones",
     [](MainOnX11& t) -> QWidget* {
         if (!t.ShowBatch())
             return nullptr;
         cIconInputDialog box(t.main.get());
         box.Run(nullptr);
         return t.main.get();
     }},
    {"CadViewInput", true, "Rotation",
     [](MainOnX11& t) -> QWidget* {
         if (!t.ShowBatch())
             return nullptr;
         cInputDialog input(t.main.get());
         input.setObjectName(QStringLiteral("InputStandard"));
         QLineEdit angle;
         input.Run(QStringLiteral("Rotation"), QStringLiteral("Angle"), &angle);
         return t.main.get();
     }},
};

INSTANTIATE_TEST_SUITE_P(StayOnTopWindows, BoxesOnTop, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

// The representation window opened by its command while the batch and
// definitions windows (which stay on top) are shown: it is the topmost
// window with the keyboard, and stays above the main window once that is
// active again.
class RepresentationWindow : public ::testing::Test, public MainOnX11 {
protected:
    void SetUp() override { Start(true); }
    void TearDown() override { Stop(); }
};

TEST_F(RepresentationWindow, OpensAboveTheWindowsThatStayOnTop)
{
    ReadEdab01();
    ASSERT_NE(ShowBatch(), nullptr);
    main->DefinitionsExecute();
    auto* definitions = dynamic_cast<QWidget*>(FProto);
    ASSERT_NE(definitions, nullptr);
    ASSERT_TRUE(x11test::WaitUntil([definitions] { return x11test::IsOnTopWithKeyboard(definitions); }))
        << qPrintable(x11test::Describe(definitions));
    ASSERT_NE(Aspect, nullptr);
    QWidget* representation = Aspect;
    main->tRepresentationExecute();
    EXPECT_TRUE(x11test::WaitUntil([representation] { return x11test::IsOnTopWithKeyboard(representation); }))
        << qPrintable(x11test::Describe(representation));
    // The user comes back to the main window.
    ASSERT_TRUE(x11test::ActivateAsTheUser(main.get()));
    ASSERT_TRUE(x11test::WaitUntil([this] { return main->isActiveWindow(); }))
        << qPrintable(x11test::Describe(main.get()));
    const QList<WId> stacking = x11test::StackingOrder();
    EXPECT_GT(stacking.indexOf(representation->winId()), stacking.indexOf(main->winId()))
        << qPrintable(x11test::Describe(representation));
    // Shown again by its command while it is open, it comes back on top.
    ASSERT_TRUE(x11test::ActivateAsTheUser(definitions));
    ASSERT_TRUE(x11test::WaitUntil([definitions] { return x11test::IsOnTopWithKeyboard(definitions); }))
        << qPrintable(x11test::Describe(definitions));
    main->tRepresentationExecute();
    EXPECT_TRUE(x11test::WaitUntil([representation] { return x11test::IsOnTopWithKeyboard(representation); }))
        << qPrintable(x11test::Describe(representation));
    representation->hide();
}

// The program's own modal dialogs opened from the main window while the
// batch window (which stays on top) is shown: the selection dialog is the
// topmost window with the keyboard, and a real Escape closes it. One row
// per way it opens with nothing loaded.
struct OpenCase {
    const char* name;
    // Returns once the dialog has come (`came`) and closed.
    std::function<void(MainOnX11&, const bool& came)> open;
};
void PrintTo(const OpenCase& open, std::ostream* out)
{
    *out << open.name;
}

class OwnDialogsOnTop : public ::testing::TestWithParam<OpenCase>, public MainOnX11 {
protected:
    void SetUp() override { Start(true); }
    void TearDown() override { Stop(); }
};

TEST_P(OwnDialogsOnTop, TheSelectionDialogOpensAboveTheBatchWindow)
{
    TFRecord* batch = ShowBatch();
    ASSERT_NE(batch, nullptr);
    ASSERT_TRUE(x11test::WaitUntil([batch] { return x11test::IsOnTopWithKeyboard(batch); }))
        << qPrintable(x11test::Describe(batch));
    Seen seen;
    bool came = false;
    bool closedByKey = false;
    WhenModal("FOuvre", [&](QWidget* dialog) {
        came = true;
        seen.onTop = x11test::WaitUntil([dialog] { return x11test::IsOnTopWithKeyboard(dialog); });
        if (!seen.onTop)
            seen.how = x11test::Describe(dialog);
        seen.keySent = x11test::PressKey(QStringLiteral("Escape"));
        // Should the key not reach it, the test must not hang in its loop.
        closedByKey = x11test::WaitUntil([dialog] { return !dialog->isVisible(); });
        if (!closedByKey)
            static_cast<QDialog*>(dialog)->reject();
    });
    GetParam().open(*this, came);
    BatchEntryRunning = 1;
    ASSERT_TRUE(came) << "no selection dialog came";
    EXPECT_TRUE(seen.onTop) << qPrintable(seen.how);
    EXPECT_TRUE(seen.keySent);
    EXPECT_TRUE(closedByKey);
    EXPECT_TRUE(batch->isVisible()) << "the batch window stays";
}

const OpenCase kOpens[] = {
    // The main window activated again by the user, nothing loaded: it
    // opens the dialog.
    {"ByTheMainWindowsActivation",
     [](MainOnX11& t, const bool& came) {
         BatchEntryRunning = 0;
         EXPECT_TRUE(x11test::ActivateAsTheUser(t.main.get()));
         x11test::WaitUntil([&came] { return came && QApplication::activeModalWidget() == nullptr; });
     }},
    // "Ajoute" from the main window's menu while the batch window is active.
    {"ByAjoute", [](MainOnX11& t, const bool&) { t.main->FicAjoute->trigger(); }},
};

INSTANTIATE_TEST_SUITE_P(Opens, OwnDialogsOnTop, ::testing::ValuesIn(kOpens),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

// The shapefile and batch windows: shown again by their command, each
// stands where the user left it; the first showing lies whole on the
// screen, even over a main window pushed to the screen's corner.
struct PlaceCase {
    const char* name;
    std::function<QWidget*(MainOnX11&)> show;  // by its command; answers the window
    std::function<void(QWidget*)> close;       // as its user closes it
};
void PrintTo(const PlaceCase& place, std::ostream* out)
{
    *out << place.name;
}

class WindowPlaces : public ::testing::TestWithParam<PlaceCase>, public MainOnX11 {
protected:
    void SetUp() override { Start(true); }
    void TearDown() override { Stop(); }

    // Whether the window's frame stands there once the window manager has
    // framed it and dealt with every request about it: a move it makes late
    // comes before that.
    static bool StandsAt(const QWidget* window, const QPoint& place)
    {
        return x11test::WaitUntilFramed(window) && x11test::FrameOnScreen(window).topLeft() == place;
    }
};

TEST_P(WindowPlaces, AWindowShownAgainStandsWhereItWasLeft)
{
    const PlaceCase& place = GetParam();
    const QRect screen = main->screen()->availableGeometry();
    main->move(screen.right() - 400, screen.bottom() - 250);
    ASSERT_TRUE(x11test::WaitUntil(
        [this, screen] { return x11test::FrameOnScreen(main.get()).left() > screen.center().x(); }));
    QWidget* window = place.show(*this);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(x11test::WaitUntil([window] { return window->isActiveWindow(); }));
    ASSERT_TRUE(x11test::WaitUntilFramed(window));
    const QRect first = x11test::FrameOnScreen(window);
    EXPECT_TRUE(screen.contains(first)) << "first showing at " << first.x() << "," << first.y() << " "
                                        << first.width() << "x" << first.height() << " on " << screen.width() << "x"
                                        << screen.height();

    // Where the user leaves it: away from where it opened.
    const QPoint opened = first.topLeft();
    // Moved by the window manager as a drag does (xdotool asks the server,
    // the manager moves the frame).
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                                {QStringLiteral("windowmove"), QString::number(window->winId()), QStringLiteral("60"),
                                 QStringLiteral("50")}),
              0);
    ASSERT_TRUE(x11test::WaitUntil([window, opened] { return x11test::FrameOnScreen(window).topLeft() != opened; }));
    ASSERT_TRUE(x11test::SyncWithWindowManager());
    const QPoint left = x11test::FrameOnScreen(window).topLeft();
    for (int again = 1; again <= 3; ++again) {
        SCOPED_TRACE(again);
        place.close(window);
        ASSERT_TRUE(x11test::WaitUntil([window] { return !window->isVisible(); }));
        ASSERT_EQ(place.show(*this), window);
        EXPECT_TRUE(StandsAt(window, left)) << "shown again at " << x11test::FrameOnScreen(window).x() << ","
                                            << x11test::FrameOnScreen(window).y();
    }
}

const PlaceCase kPlaces[] = {
    {"Shapefile",
     [](MainOnX11& t) -> QWidget* {
         if (!ShapeInstance)
             t.ReadEdab01();
         t.main->tShapeExecute();
         return ShapeInstance;
     },
     [](QWidget* window) { window->close(); }},
    {"Batch",
     [](MainOnX11& t) -> QWidget* {
         t.main->ModeleExecute();
         return t.Batch();
     },
     [](QWidget* window) { static_cast<TFRecord*>(window)->Button5->click(); }},
};

INSTANTIATE_TEST_SUITE_P(ShownAgain, WindowPlaces, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

// Windows that keep their place and size: the batch window on each of its
// pages, the layer window shown again, the SQL window's folder dialog
// opened again. The window manager's moves come with no signal: a place is
// read once the manager has framed the window and dealt with every request
// about it (a loaded machine may frame it late).
class StillWindows : public ::testing::Test, public MainOnX11 {
protected:
    void SetUp() override { Start(true); }
    void TearDown() override { Stop(); }
    // The frame then, as the server has it, once the manager has also dealt
    // with what the program asked in answer to its placing; an empty one
    // when that never came.
    static QRect Settled(const QWidget* window)
    {
        return x11test::WaitUntilFramed(window) && x11test::SyncWithWindowManager() ? x11test::FrameOnScreen(window)
                                                                                   : QRect();
    }
    static std::string Text(const QRect& r)
    {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
               + std::to_string(r.height());
    }
};

TEST_F(StillWindows, TheBatchWindowKeepsItsSizeOnEveryPage)
{
    TFRecord* batch = ShowBatch();
    ASSERT_NE(batch, nullptr);
    const QRect first = Settled(batch);
    ASSERT_FALSE(first.isNull()) << "never framed";
    for (int page = 0; page < batch->PageControl1->count(); ++page) {
        SCOPED_TRACE(batch->PageControl1->tabText(page).trimmed().toStdString());
        batch->PageControl1->setCurrentIndex(page);
        // A new size the page asked for has been dealt with.
        ASSERT_TRUE(x11test::SyncWithWindowManager());
        EXPECT_EQ(Text(x11test::FrameOnScreen(batch)), Text(first));
    }
}

TEST_F(StillWindows, TheLayerWindowComesBackToItsPlace)
{
    main->GestionLayersExecute();
    QWidget* layers = TFLayer;
    ASSERT_NE(layers, nullptr);
    ASSERT_TRUE(x11test::WaitUntil([layers] { return layers->isActiveWindow(); }));
    const QRect first = Settled(layers);
    ASSERT_FALSE(first.isNull()) << "never framed";
    for (int again = 1; again <= 2; ++again) {
        SCOPED_TRACE(again);
        layers->close();
        ASSERT_TRUE(x11test::WaitUntil([layers] { return !layers->isVisible(); }));
        main->GestionLayersExecute();
        ASSERT_TRUE(x11test::WaitUntil([layers] { return layers->isActiveWindow(); }));
        // The manager may place it elsewhere first; the program puts it back.
        ASSERT_FALSE(Settled(layers).isNull()) << "never framed";
        x11test::WaitUntil([layers, first] { return x11test::FrameOnScreen(layers) == first; });
        EXPECT_EQ(Text(x11test::FrameOnScreen(layers)), Text(first));
    }
}

TEST_F(StillWindows, TheSqlFolderDialogOpensAtTheSamePlaceEachTime)
{
    dialogs.reset();   // the real dialogs
    ReadEdab01();
    main->tWKTExecute();
    QWidget* window = SqlInstance;
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(x11test::WaitUntil([window] { return window->isActiveWindow(); }));
    std::vector<QRect> places;
    for (int time = 1; time <= 3; ++time) {
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, timer, [timer, &places] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            x11test::WaitUntil([dialog] { return x11test::IsOnTopWithKeyboard(dialog); });
            // The manager may place it elsewhere first; the program then puts
            // it at the place it works out, the same at every showing.
            Settled(dialog);
            if (!places.empty())
                x11test::WaitUntil([dialog, &places] { return x11test::FrameOnScreen(dialog) == places[0]; });
            places.push_back(x11test::FrameOnScreen(dialog));
            dialog->reject();
        });
        timer->start(20);
        Child<QToolButton>(window, "aeDirButton")->click();
    }
    ASSERT_EQ(places.size(), 3u);
    EXPECT_TRUE(window->screen()->availableGeometry().contains(places[0])) << Text(places[0]);
    EXPECT_EQ(Text(places[1]), Text(places[0]));
    EXPECT_EQ(Text(places[2]), Text(places[0]));
}

// The About box opens centred on the screen, wherever the main window stands.
TEST_F(StillWindows, TheAboutBoxIsCentredOnTheScreen)
{
    const QRect screen = main->screen()->availableGeometry();
    main->resize(500, 400);
    main->move(screen.topLeft());
    ASSERT_TRUE(x11test::WaitUntil(
        [this, screen] { return x11test::FrameOnScreen(main.get()).topLeft() == screen.topLeft(); }));
    QRect place;
    WhenModal("AboutBox1", [&place](QWidget* box) {
        x11test::WaitUntil([box] { return x11test::IsOnTopWithKeyboard(box); });
        place = Settled(box);
        static_cast<QDialog*>(box)->accept();
    });
    main->APropos1Click();
    ASSERT_FALSE(place.isNull()) << "no About box came";
    // Within the frame's borders of the screen's middle.
    EXPECT_LE(std::abs(place.center().x() - screen.center().x()), 10) << Text(place);
    EXPECT_LE(std::abs(place.center().y() - screen.center().y()), 20) << Text(place);
}

// Closing the batch window gives the keyboard back to the main window: its
// menu answers a real Alt+T. One row per way of closing it, one after a
// box of the batch window was answered.
struct CloseCase {
    const char* name;
    std::function<void(MainOnX11&, TFRecord&)> close;
};
void PrintTo(const CloseCase& close, std::ostream* out)
{
    *out << close.name;
}

class BatchWindowKeyboard : public ::testing::TestWithParam<CloseCase>, public MainOnX11 {
protected:
    void SetUp() override { Start(true); }
    void TearDown() override { Stop(); }
};

TEST_P(BatchWindowKeyboard, ClosingItGivesTheKeyboardBackToTheMainWindow)
{
    ReadEdab01(); // with exchanges loaded, the activation opens no selection dialog
    TFRecord* batch = ShowBatch();
    ASSERT_NE(batch, nullptr);
    ASSERT_TRUE(x11test::WaitUntil([batch] { return x11test::IsOnTopWithKeyboard(batch); }))
        << qPrintable(x11test::Describe(batch));
    GetParam().close(*this, *batch);
    ASSERT_TRUE(x11test::WaitUntil([batch] { return !batch->isVisible(); }));
    EXPECT_TRUE(x11test::WaitUntil([this] { return x11test::IsOnTopWithKeyboard(main.get()); }))
        << qPrintable(x11test::Describe(main.get()));
    ASSERT_TRUE(x11test::PressKey(QStringLiteral("alt+t")));
    EXPECT_TRUE(x11test::WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+T opened no menu";
    EXPECT_EQ(menu->title(), QStringLiteral("&Traitement Batch"));
    menu->close();
}

const CloseCase kCloses[] = {
    {"Fermer", [](MainOnX11&, TFRecord& batch) { batch.Button5->click(); }},
    {"Escape", [](MainOnX11&, TFRecord&) { x11test::PressKey(QStringLiteral("Escape")); }},
    {"WindowManagerClose", [](MainOnX11&, TFRecord&) { x11test::PressKey(QStringLiteral("alt+F4")); }},
    {"FermerAfterTheSavedModelBox",
     [](MainOnX11& t, TFRecord& batch) {
         ModalKeys keys;
         batch.Label2->setText(t.output.path());
         t.dialogs->Choose(t.Out(QStringLiteral("Essai.MDL")));
         batch.bSauve->click();
         EXPECT_EQ(keys.seen.size(), 1u);
         batch.Button5->click();
     }},
};

INSTANTIATE_TEST_SUITE_P(Closes, BatchWindowKeyboard, ::testing::ValuesIn(kCloses),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

} // namespace
