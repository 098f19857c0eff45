// RunBatchGivesBackTheMainWindowX11Test.cpp: under a real X server and
// window manager, however a batch run with "Fenetre Invisible" ends (to its
// end, stopped by "Annuler" at once or later, or failing), the user's
// maximised window comes back as it was before the run: shown, maximised,
// on top with the keyboard, and already so when the run's last box opens.
#include "BatchFixture.h"

#include "tests/X11WindowManagerHold.h"
#include "tests/X11WindowStates.h"

#include "drawing/common/ProgressWindow.h"
#include "platform/DialogParent.h"

#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <ostream>

using namespace batchfixture;

namespace {

const QString kVer = QStringLiteral("Ver=QRX1.01");

// How the run ends.
enum class Ending {
    Completed,      // to its end
    CancelledAtOnce, // "Annuler" as soon as the window is minimised
    CancelledLater,  // "Annuler" once the first exchange is read
    ReportFails,     // the second entry's report cannot be made
};

struct GiveBackCase {
    const char* name;
    Ending ending;
    bool runBefore; // a whole run first, as the user's run of the model before
};
void PrintTo(const GiveBackCase& row, std::ostream* out)
{
    *out << row.name;
}

// Notes, for each box of the run, whether the window manager shows the
// window when it opens, then passes the box on.
class BoxWatch : public platform::MessageSink {
public:
    explicit BoxWatch(const QWidget& window) : window_(window), next_(platform::SetMessageSink(this)) {}
    ~BoxWatch() override { platform::SetMessageSink(next_); }
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;
    void Beep() override { next_->Beep(); }
    int Show(const platform::Message& message) override
    {
        // The window manager may take a moment to map it.
        const bool shown = x11test::WaitUntil([&] { return x11states::Shown(window_.winId()); }, 3000);
        boxes.append({message.text.section(u'\n', 0, 0), shown});
        return next_->Show(message);
    }
    struct Box {
        QString first;
        bool windowShown;
    };
    QList<Box> boxes;

private:
    const QWidget& window_;
    platform::MessageSink* next_;
};

class RunBatchGivesBack : public BatchTest, public ::testing::WithParamInterface<GiveBackCase> {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        main.setWindowTitle(QStringLiteral("Velquen"));
        auto* toolbar = main.addToolBar(QStringLiteral("Commandes"));
        for (const char* command : {"Nouveau", "Ajoute", "MIF-MID", "SHAPE", "SQL", "DXF", "KML"})
            toolbar->addAction(QString::fromLatin1(command));
        platform::SetMainWindow(&main);
        main.showMaximized();
        ASSERT_TRUE(x11states::WaitFramedAndStill(&main)) << qPrintable(x11states::Describe(&main));
        ASSERT_TRUE(x11test::WaitUntil([&] { return x11states::Maximised(main.winId()); }));
    }
    void TearDown() override
    {
        platform::SetMainWindow(nullptr);
        BatchTest::TearDown();
    }
    // The model, run through the window as "Lancer l'éxécution" does, with
    // "Annuler" pressed where the ending says. From the click on, the
    // window manager is kept waiting until the run has stopped its entries
    // (the application's title is back), as a loaded machine keeps it: it
    // minimises the window only then.
    void Run(const QStringList& paths, Ending ending)
    {
        // Set back to the application's name, the title may read empty.
        const auto shownTitle = [] {
            const QString name = QGuiApplication::applicationDisplayName();
            return name.isEmpty() ? QCoreApplication::applicationName() : name;
        };
        const QString title = shownTitle();
        bool clicked = false;
        x11hold::WindowManagerHold hold;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (clicked && shownTitle() == title)
                hold.Release();
            if (clicked || !reader->Progress->isVisible())
                return;
            if ((ending == Ending::CancelledAtOnce && main.isMinimized()) ||
                (ending == Ending::CancelledLater && !reader->ExchangePaths.isEmpty())) {
                clicked = true;
                hold.Take();
                reader->Progress->Button1->click();
            }
        });
        timer.start();
        window->RunBatch(paths);
        timer.stop();
        EXPECT_FALSE(hold.Held()) << "the run asked nothing more of the window manager";
        hold.Release();
        EXPECT_EQ(clicked, ending == Ending::CancelledAtOnce || ending == Ending::CancelledLater);
    }

    QMainWindow main;
};

} // namespace

TEST_P(RunBatchGivesBack, TheMaximisedWindowComesBackOnTop)
{
    const GiveBackCase& row = GetParam();
    const QString model = WriteModel(
        QStringLiteral("Cache.MDL"),
        {kVer, QStringLiteral("Jauge=OUI"), QStringLiteral("Invisible=OUI"),
         QStringLiteral("Lire=") + SharedExchange(QStringLiteral("geotools-EDAB01/E000AB01.THF")),
         QStringLiteral("Lire=") + SharedExchange(QStringLiteral("qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2"))});
    if (row.runBefore) {
        Run({model}, Ending::Completed);
        ASSERT_TRUE(x11states::WaitFramedAndStill(&main)) << qPrintable(x11states::Describe(&main));
    }
    QStringList paths{model};
    if (row.ending == Ending::ReportFails) {
        // A folder where the second entry's report would go.
        const QString second = WriteModel(QStringLiteral("Second.MDL"), {kVer});
        ASSERT_TRUE(QDir().mkpath(QDir(TempFolder).filePath(QStringLiteral("Rapport-Second.TXT"))));
        paths << second;
    }
    const BoxWatch watch(main);
    Run(paths, row.ending);

    ASSERT_FALSE(watch.boxes.isEmpty());
    for (const BoxWatch::Box& box : watch.boxes)
        EXPECT_TRUE(box.windowShown) << "the window is not shown under the box \"" << box.first.toStdString() << "\"";
    if (row.ending == Ending::ReportFails)
        EXPECT_TRUE(watch.boxes.front().first.startsWith(QStringLiteral("Impossible de créer le fichier ")));
    // Shown, maximised over the screen's free area, on top with the keyboard.
    const QRect area = main.screen()->availableGeometry();
    EXPECT_TRUE(x11test::WaitUntil([&] {
        return x11states::Shown(main.winId()) && x11states::Maximised(main.winId()) && main.frameGeometry() == area &&
               x11test::IsOnTopWithKeyboard(&main) && main.isMaximized() && !main.isMinimized();
    }, 10000))
        << qPrintable(x11states::Describe(&main));
    EXPECT_FALSE(x11states::Iconic(main.winId()));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RunBatchGivesBack,
    ::testing::Values(GiveBackCase{"Completed", Ending::Completed, false},
                      GiveBackCase{"CancelledAtOnce", Ending::CancelledAtOnce, false},
                      GiveBackCase{"CancelledAtOnceAfterARun", Ending::CancelledAtOnce, true},
                      GiveBackCase{"CancelledOnceAnExchangeIsRead", Ending::CancelledLater, false},
                      GiveBackCase{"TheSecondReportCannotBeMade", Ending::ReportFails, false}),
    [](const ::testing::TestParamInfo<GiveBackCase>& info) { return std::string(info.param.name); });
