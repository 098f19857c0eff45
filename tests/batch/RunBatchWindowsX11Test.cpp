// RunBatchWindowsX11Test.cpp: under a real X server and window manager, a
// batch run leaves the screen as it found it: the top-level windows mapped
// before the run are the ones mapped after it, with "Fenetre Invisible" on
// or off, whether the run goes to its end or the user stops it.
#include "BatchFixture.h"

#include "tests/X11Session.h"

#include "drawing/common/ProgressWindow.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>

#include <ostream>

using namespace batchfixture;

namespace {

const QString kVer = QStringLiteral("Ver=QRX1.01");

// The top-level windows of the program that the server shows (their
// window's map state is IsViewable); windows never made natively are not.
QSet<WId> MappedTopLevels()
{
    QSet<WId> mapped;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->testAttribute(Qt::WA_WState_Created))
            continue;
        QProcess xwininfo;
        xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w->winId())});
        if (xwininfo.waitForFinished(x11test::kPatience) &&
            QString::fromLatin1(xwininfo.readAllStandardOutput()).contains(QStringLiteral("Map State: IsViewable")))
            mapped.insert(w->winId());
    }
    return mapped;
}

struct WindowsCase {
    const char* name;
    bool invisible; // the model's "Invisible" line ("Fenetre Invisible")
    bool cancelled; // "Annuler" pressed while the first sheet is read
};
void PrintTo(const WindowsCase& row, std::ostream* out)
{
    *out << row.name;
}

class RunBatchWindows : public BatchTest, public ::testing::WithParamInterface<WindowsCase> {};

} // namespace

TEST_P(RunBatchWindows, TheMappedWindowsAfterARunAreTheOnesBefore)
{
    const WindowsCase& row = GetParam();
    // The user's window, and a dialog once shown and then closed (made
    // natively, unmapped): the program holds dozens of those.
    QWidget main;
    main.setWindowTitle(QStringLiteral("Velquen"));
    main.resize(500, 300);
    main.show();
    QDialog closed;
    closed.show();
    ASSERT_TRUE(x11test::WaitUntil([&] { return MappedTopLevels().contains(closed.winId()); }));
    closed.hide();
    ASSERT_TRUE(x11test::WaitUntil([&] {
        const QSet<WId> mapped = MappedTopLevels();
        return mapped.contains(main.winId()) && !mapped.contains(closed.winId());
    }));
    const QSet<WId> before = MappedTopLevels();

    const QString model = WriteModel(QStringLiteral("Ecran.MDL"),
                                     {kVer, QStringLiteral("Jauge=OUI"),
                                      QStringLiteral("Invisible=") + QLatin1String(row.invisible ? "OUI" : "NON"),
                                      QStringLiteral("Lire=") + SharedExchange(QStringLiteral("geotools-EDAB01/E000AB01.THF")),
                                      QStringLiteral("Lire=") + SharedExchange(QStringLiteral("qgiscadastre-25354-AB01/"
                                                                                              "edigeo-25354000AB01.tar.bz2"))});
    bool minimisedDuringRun = false;
    bool clicked = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        minimisedDuringRun = minimisedDuringRun || main.isMinimized();
        if (row.cancelled && !clicked && reader->Progress->isVisible() && !reader->ExchangePaths.isEmpty()) {
            clicked = true;
            reader->Progress->Button1->click();
        }
    });
    timer.start();
    window->RunBatch({model});
    timer.stop();
    EXPECT_EQ(clicked, row.cancelled);
    EXPECT_EQ(minimisedDuringRun, row.invisible);

    x11test::WaitUntil([&] { return MappedTopLevels() == before; });
    EXPECT_EQ(MappedTopLevels(), before);
    EXPECT_FALSE(main.isMinimized());
    EXPECT_FALSE(closed.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunBatchWindows,
    ::testing::Values(WindowsCase{"InvisibleCompleted", true, false}, WindowsCase{"VisibleCompleted", false, false},
                      WindowsCase{"InvisibleCancelled", true, true}, WindowsCase{"VisibleCancelled", false, true}),
    [](const ::testing::TestParamInfo<WindowsCase>& info) { return std::string(info.param.name); });
