// WindowPlacesScreens.cpp: pictures of the real X screen, for review (not a
// test), of the windows that stand over the maximised main window holding
// the shared exchange geotools-EDAB01: the last box of a batch run stopped
// by "Annuler" at once and the screen after it, the page set-up panel of the
// CAD view window over the drawing and back on its tab, the progress window
// at the tenth exchange of a reading, the representation window beside the
// CAD view window, the "Paramètres du dessin" box and the batch window at
// its first showing. It starts its own X server and window manager, of the
// size VELQUEN_X11_SCREEN names:
//   VELQUEN_X11_SCREEN=1280x800 velquen_window_places_screens <output folder>
// writes <output folder>/<case>-1280x800.png for each case.
#include "tests/X11WindowStates.h"
#include "tests/app/CadViewX11Fixture.h"
#include "tests/app/ElevenExchanges.h"

#include "batch/BatchWindow.h"
#include "edigeo/representation/Aspect.h"
#include "platform/ScriptedFileDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScrollArea>

#include <cstdio>

namespace {

using namespace apptest;

class WindowPlacesScreens : public CadViewX11Test {
protected:
    void SetUp() override
    {
        CadViewX11Test::SetUp();
        ReadEdab01(*main);
        main->FormActivate();
        main->ZAllExecute();
        Settle();
    }
    // The whole screen as folder/<name>-<width>x<height>.png.
    void Save(const QString& name)
    {
        const QStringList arguments = QCoreApplication::arguments();
        const QString folder = arguments.size() > 1 ? arguments.at(1) : QDir::currentPath();
        ASSERT_TRUE(QDir().mkpath(folder)) << qPrintable(folder);
        const QSize screen = main->screen()->size();
        const QString path = QStringLiteral("%1/%2-%3x%4.png").arg(folder, name).arg(screen.width()).arg(screen.height());
        Settle();
        ASSERT_TRUE(x11test::SaveScreen(path)) << qPrintable(path);
        std::printf("wrote %s\n", qPrintable(path));
    }
    // Calls take() on the modal box once it is up with the keyboard, then
    // closes it; while run() runs.
    void WithBox(const std::function<void()>& run, const std::function<void(QDialog*)>& take)
    {
        bool taken = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (taken || !box || !box->isVisible())
                return;
            taken = true;
            x11test::WaitUntil([box] { return x11test::IsOnTopWithKeyboard(box); });
            take(box);
            box->reject();
        });
        timer.start(20);
        run();
        timer.stop();
        EXPECT_TRUE(taken) << "no box came";
    }
};

TEST_F(WindowPlacesScreens, BatchStoppedAtOnce)
{
    QFile model(ModelsFolder + QStringLiteral("/Arret.MDL"));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write("Ver=QRX1.01\r\nInvisible=OUI\r\nJauge=OUI\r\nLire=" VELQUEN_TESTDATA_DIR
                "/edigeo/qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2\r\n");
    model.close();
    // The run's boxes stand on the screen, as the user sees them.
    platform::MessageSink* scripted = platform::SetMessageSink(nullptr);
    bool clicked = false;
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, &stop, [&] {
        if (!clicked && main->isMinimized() && main->Reader->Progress->isVisible()) {
            clicked = true;
            main->Reader->Progress->Button1->click();
        }
    });
    stop.start(0);
    platform::ScriptedFileDialogs dialogs;
    dialogs.Choose(model.fileName());
    WithBox([&] { main->MLancerExecute(); }, [&](QDialog*) { Save(QStringLiteral("batch-stopped-box")); });
    stop.stop();
    platform::SetMessageSink(scripted);
    EXPECT_TRUE(clicked);
    // The main window, given back with no exchange, opens the selection
    // dialog once it has the keyboard: the screen is taken with it open.
    bool after = false;
    QTimer selection;
    QObject::connect(&selection, &QTimer::timeout, &selection, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (after || !box || !box->isVisible() || !x11test::IsOnTopWithKeyboard(box))
            return;
        after = true;
        x11states::WaitFramedAndStill(main.get());
        Save(QStringLiteral("batch-stopped-after"));
        box->reject();
    });
    selection.start(20);
    x11test::WaitUntil([&] { return after; }, 5000);
    selection.stop();
    if (!after) {
        EXPECT_TRUE(x11states::WaitFramedAndStill(main.get()));
        Save(QStringLiteral("batch-stopped-after"));
    }
}

TEST_F(WindowPlacesScreens, PageSetUpOverTheDrawingAndBackOnItsTab)
{
    ShowCadWindow();
    G->dMiseEnPage->trigger();
    ASSERT_TRUE(x11test::WaitUntil([] { return G->panMEP->isVisible(); }));
    Save(QStringLiteral("page-setup-over-the-drawing"));
    G->close();
    ASSERT_TRUE(x11test::WaitUntil([] { return !x11test::StackingOrder().contains(G->winId()); }));
    ShowCadWindow();
    for (int i = 0; i < G->pcSide->count(); ++i)
        if (const auto* page = qobject_cast<QScrollArea*>(G->pcSide->widget(i)); page && page->widget() == G->panMEP)
            G->pcSide->setCurrentIndex(i);
    ASSERT_TRUE(x11test::WaitUntil([] { return G->panMEP->isVisible(); }));
    Save(QStringLiteral("page-setup-back-on-its-tab"));
}

TEST_F(WindowPlacesScreens, ProgressAtTheTenthExchange)
{
    ListElevenExchanges(*main);
    TJauge* progress = main->Reader->Progress.get();
    int captions = 0;
    QObject::connect(progress, &QWidget::windowTitleChanged, progress, [&](const QString& title) {
        if (title.startsWith(QStringLiteral("Lecture de : ")) && progress->isVisible() && ++captions == 10) {
            x11states::WaitFramedAndStill(progress);
            Save(QStringLiteral("progress-tenth-exchange"));
        }
    });
    main->Reader->ReadLots(1);
    EXPECT_GE(captions, 10);
}

TEST_F(WindowPlacesScreens, RepresentationBesideTheCadViewWindow)
{
    ShowCadWindow();
    main->tRepresentation->trigger();
    ASSERT_TRUE(x11states::WaitFramedAndStill(Aspect));
    Save(QStringLiteral("representation"));
}

TEST_F(WindowPlacesScreens, DrawingSettingsBox)
{
    ShowCadWindow();
    WithBox([] { G->DivParamDes->trigger(); }, [&](QDialog*) { Save(QStringLiteral("drawing-settings")); });
}

TEST_F(WindowPlacesScreens, BatchWindowFirstShowing)
{
    main->ModeleExecute();
    auto* batch = dynamic_cast<TFRecord*>(main->Reader->BatchWindow.get());
    ASSERT_NE(batch, nullptr);
    ASSERT_TRUE(x11states::WaitFramedAndStill(batch));
    batch->PageControl1->setCurrentIndex(3);
    Save(QStringLiteral("batch-window-first-showing"));
}

} // namespace
