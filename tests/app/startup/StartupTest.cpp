// StartupTest.cpp: the start of the program run in-process as main runs it
// (folders, windows in their order, title, caption, help file, no network,
// the loop ending with the main window), an exception at the entry point,
// the application object's exception box (in a probe process), and the real
// program started offscreen.
#include "tests/app/AppFixture.h"

#include "drawing/common/ProgressWindow.h"
#include "drawing/common/Topology.h"
#include "platform/RefusedNetwork.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>

#include <stdexcept>
#include <sys/syscall.h>

namespace {

using namespace apptest;

// Whether the process's main thread sits waiting for events (in poll or
// ppoll, Linux's /proc/<pid>/syscall), as a program in its event loop does.
bool WaitsForEvents(qint64 pid)
{
    QFile call(QStringLiteral("/proc/%1/syscall").arg(pid));
    // The file cannot be opened once the process is gone; the answer is then no, and the caller's
    // loop decides whether to go on.
    if (!call.open(QIODevice::ReadOnly))
        return false;
    bool number = false;
    // The first field is the number of the system call the thread is blocked in. For a thread that
    // is not blocked the kernel writes "running", which does not convert, so number stays false
    // and the answer is no.
    const long called = call.readAll().split(' ').value(0).toLong(&number);
#ifdef SYS_poll
    // Some architectures, such as 64-bit ARM, have no poll call and do not define SYS_poll; there
    // only ppoll can match.
    if (number && called == SYS_poll)
        return true;
#endif
    return number && called == SYS_ppoll;
}

// The start-up over a documents folder and makers of the test's own.
class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetProgramDirOverride(BuildProgramFolder());
        InstallWindowMakers();
    }
    // The flag is global to the process, so it is reset here for the tests that follow.
    void TearDown() override { BatchEntryRunning = 0; }

    // Closes the main window once it has been shown and activated; any
    // modal window that opens first (the selection dialog) is closed.
    static void CloseWhenShown()
    {
        // On the heap because this method returns before RunProgram starts the loop in which the
        // timer fires; call it before RunProgram, which blocks.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // One modal window per tick: its own nested loop has to unwind first, and the main
                // window is looked at again on a later tick.
                ModalWatcher::Close(modal);
                return;
            }
            auto* main = qobject_cast<TMainForm*>(StartupWindows.MainForm);
            if (main && main->isVisible()) {
                timer->stop();
                // Deleted later, not at once, as this code runs inside the timer's own signal.
                timer->deleteLater();
                main->close();
            }
        });
        timer->start(50);
    }

    // Members are destroyed in reverse order: the makers' scope ends first, then the folders', and
    // the scripted messages last, so they are still there while the other two end.
    platform::ScriptedMessages messages;
    UserFoldersScope folders;
    WindowMakersScope makers;
};

// What the start-up windows' makers saw.
struct Sightings {
    // Static, so that the makers' lambdas can write here without capturing anything. The values
    // outlive a test, which is why the list is cleared before it is filled again.
    static inline QStringList order;
    static inline QString caption;
    static inline bool progressMade = false;
    static inline QPointer<QWidget> icons, kml;
};

TEST_F(Startup, RunsTheProgramInProcessUntilTheMainWindowCloses)
{
    Sightings::order.clear();
    WindowMakers.IconList = [] {
        Sightings::order << QStringLiteral("FWImage");
        // Read while the first maker runs, which is the only moment that proves the order: the
        // main window and the progress window must already exist when the icon list is made.
        Sightings::progressMade = MainForm != nullptr && Jauge != nullptr && StartupWindows.Jauge == Jauge;
        Sightings::caption = MainForm ? MainForm->windowTitle() : QString();
        // Made without a parent and handed over as a plain pointer, so the run has to free it; the
        // QPointer kept here shows afterwards whether it did.
        Sightings::icons = new QWidget;
        return Sightings::icons.data();
    };
    WindowMakers.KmlSettings = [] {
        Sightings::order << QStringLiteral("FKML");
        Sightings::kml = new QWidget;
        return Sightings::kml.data();
    };
    int networkUses = 0;
    // Each access is reported with its description at the moment it happens, and counted for the
    // check after the run.
    platform::RefusedNetwork noNetwork([&networkUses](const QString& what) {
        ++networkUses;
        ADD_FAILURE() << "network access at start-up: " << qPrintable(what);
    });

    CloseWhenShown();
    const int result = RunProgram();

    EXPECT_EQ(result, 0);
    EXPECT_EQ(networkUses, 0);
    // Compares the whole list, so a maker called twice, skipped or called in the other order
    // fails.
    EXPECT_EQ(Sightings::order, (QStringList{QStringLiteral("FWImage"), QStringLiteral("FKML")}));
    EXPECT_TRUE(Sightings::progressMade) << "the main window and the progress window come first";
    EXPECT_EQ(Sightings::caption, QStringLiteral("Velquen_4 :   Sans Nom  "));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Velquen"));
    EXPECT_EQ(VersionText, QStringLiteral("4.2.2"));
    EXPECT_TRUE(ApplicationHelpFile.endsWith(QStringLiteral("Velquen.hlp"))) << qPrintable(ApplicationHelpFile);
    for (const char* folder : {"/general", "/general/definitions", "/Modeles", "/Temp"})
        EXPECT_TRUE(QFileInfo(folders.Product() + QLatin1String(folder)).isDir()) << folder;
    EXPECT_EQ(SettingsFolder, folders.Product() + QStringLiteral("/general"));
    EXPECT_TRUE(QFileInfo::exists(SettingsFolder + QStringLiteral("/Objets.dat")));
    // Every start-up window is freed at the end.
    EXPECT_TRUE(Sightings::icons.isNull());
    // From here on the globals are checked too: a pointer left set after the run would dangle into
    // the next test, which runs in the same process.
    EXPECT_TRUE(Sightings::kml.isNull());
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(Jauge, nullptr);
    EXPECT_EQ(G, nullptr);
    EXPECT_EQ(V, nullptr);
    EXPECT_FALSE(IsCadEngineLoaded());
}

TEST_F(Startup, WithoutStartupMakersOnlyTheMainAndProgressWindowsAreMade)
{
    // A null maker means no window for that slot; the run must still reach its loop and end with
    // 0.
    WindowMakers.IconList = nullptr;
    WindowMakers.KmlSettings = nullptr;
    CloseWhenShown();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(StartupWindows.MainForm, nullptr);
    EXPECT_EQ(MainForm, nullptr);
}

// The two topology stores live while the program runs, empty, and are freed
// at its end.
TEST_F(Startup, TheTwoTopologyStoresLiveAsLongAsTheRun)
{
    // Static for the captureless lambda below, and set again at each start because statics keep
    // their values when the test is repeated in one process.
    static int storesSeen = 0;
    static bool twoStores = false;
    storesSeen = 0;
    WindowMakers.IconList = []() -> QWidget* {
        // Counts the stores that exist and are empty, so 2 is expected. The count alone would also
        // be 2 if both functions gave the same store, hence the separate comparison of their
        // addresses.
        for (cGEO* store : {FglobalTopology(), FrfoncTopology()})
            if (store && store->PointCount() == 0 && store->SegmentCount() == 0)
                ++storesSeen;
        twoStores = FglobalTopology() != FrfoncTopology();
        // No window is needed here; the maker only serves as a point in the middle of the start-up
        // from which to look at the stores.
        return nullptr;
    };
    WindowMakers.KmlSettings = nullptr;
    // Null before the run as well as after it, so the stores seen by the maker belong to this run.
    EXPECT_EQ(FglobalTopology(), nullptr);
    CloseWhenShown();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(storesSeen, 2);
    EXPECT_TRUE(twoStores);
    EXPECT_EQ(FglobalTopology(), nullptr);
    EXPECT_EQ(FrfoncTopology(), nullptr);
}

TEST_F(Startup, ExceptionAtTheEntryPointIsShownThenTheRunEndsNormally)
{
    static QPointer<QWidget> mainSeen;
    WindowMakers.IconList = []() -> QWidget* {
        // Taken just before the throw, when the main window is already made, so that its release
        // can be checked after the run.
        mainSeen = StartupWindows.MainForm;
        throw std::runtime_error("Panne au démarrage");
    };
    // Must not be reached, as the exception leaves the start-up at the maker before it. The cast
    // gives the lambda the pointer type the slot expects.
    WindowMakers.KmlSettings = [] {
        ADD_FAILURE() << "no window after the exception";
        return static_cast<QWidget*>(nullptr);
    };
    // No CloseWhenShown here: the exception ends the start-up before the main loop, so the run
    // returns by itself, still with 0.
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Panne au démarrage")});
    // Stops the test on an empty list, for which back() would be undefined.
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages().back().kind, platform::MessageKind::Error);
    EXPECT_TRUE(mainSeen.isNull()) << "the windows made before the exception are freed";
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_FALSE(IsCadEngineLoaded());
}

TEST_F(Startup, NonStandardExceptionAtTheEntryPointShowsAnEmptyBox)
{
    // An int carries no message, unlike a std::exception, so one box is expected and its text is
    // empty.
    WindowMakers.IconList = []() -> QWidget* { throw 7; };
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(messages.Texts(), QStringList{QString()});
}

TEST(ApplicationObject, ExceptionOfACommandIsShownAndTheLoopGoesOn)
{
    QProcess probe;
    probe.start(QStringLiteral(VELQUEN_TEST_EXCEPTION_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().constData();
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The exact sequence matters: a beep before each box, the second box with nothing after its
    // last bar, then "after=1" once both have been shown.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("beep"), QStringLiteral("box|Erreur|Échec de la commande"),
                                  QStringLiteral("beep"), QStringLiteral("box|Erreur|"), QStringLiteral("after=1"),
                                  QStringLiteral("numeric=C")}));
}

TEST(RealProgram, StartsOffscreenMakesThePerUserTreeAndRunsUntilEnded)
{
    // An empty home of its own keeps the program away from the real user's folders; the variables
    // below redirect the settings too and drop any Documents folder set in the environment.
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    environment.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.path());
    // Arguments the program does not know must not keep it from starting.
    program.start(QStringLiteral(VELQUEN_TEST_EXECUTABLE), {QStringLiteral("--ignored"), QStringLiteral("argument")});
    ASSERT_TRUE(program.waitForStarted(10000));

    // No Documents folder in that home: the tree goes under the home itself.
    const QString product = home.path() + QStringLiteral("/Velquen_4");
    QElapsedTimer waited;
    waited.start();
    // waitForFinished serves as a pause of at most 100 ms that returns early if the program ends.
    // The Temp folder is awaited up to 30 seconds.
    while (!QFileInfo(product + QStringLiteral("/Temp")).isDir() && waited.elapsed() < 30000)
        program.waitForFinished(100);
    // It reaches its event loop, its window shown (and the selection
    // dialog's loop, nothing being loaded): it waits for events.
    waited.restart();
    bool waits = false;
    // The state is tested first, so /proc is read only for a running process. The assignment
    // inside the condition keeps the last answer, and the loop ends at the first yes, at the
    // program's end or after 60 seconds.
    while (program.state() == QProcess::Running && !(waits = WaitsForEvents(program.processId()))
           && waited.elapsed() < 60000)
        program.waitForFinished(50);
    EXPECT_TRUE(waits) << "the program never waited for events";
    EXPECT_EQ(program.state(), QProcess::Running) << "the program ended by itself";
    for (const char* folder : {"/general", "/general/definitions", "/Modeles", "/Temp"})
        EXPECT_TRUE(QFileInfo(product + QLatin1String(folder)).isDir()) << folder;
    EXPECT_TRUE(QFileInfo::exists(product + QStringLiteral("/general/Objets.dat")));

    // Asks politely first (SIGTERM on Unix) and kills only after 10 seconds, so no process
    // outlives the test. The exit code is not checked, as the end is forced.
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    // Read once the program has ended, so the messages of its shutdown are searched as well.
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    for (const char* crash : {"Segmentation", "Aborted", "terminate called", "AddressSanitizer", "QWidget: Must",
                              "Impossible de charger"})
        EXPECT_FALSE(errors.contains(QLatin1String(crash))) << qPrintable(errors);
}

} // namespace
