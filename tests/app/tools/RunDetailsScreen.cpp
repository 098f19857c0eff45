// RunDetailsScreen.cpp: a picture of the whole screen after a MIF/MID run,
// for review (not a test): the main window maximised over a reading of
// geotools-EDAB01, "MIF-MID" run into a folder of its own (its questions
// answered Yes, its boxes recorded), then the screen as the user sees it
// once the final box is closed: no progress window left, the run's detail
// lines in their window at the right edge with its button "Fermer". Run it
// on a real X server with a window manager, for instance:
//
//   xvfb-run -s "-screen 0 1280x800x24" sh -c \
//     'openbox & sleep 1; QT_QPA_PLATFORM=xcb velquen_run_details_screen <output folder>'
//
// It writes mifmid-run-screen.png (the screen) and says which boxes the run
// showed.
#include "tests/app/SelectionScript.h"
#include "tests/app/tools/AppDemo.h"

#include "drawing/document/Document.h"
#include "export_gis/mif/FMIFMID.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// Lets the window manager map and place what was shown.
void Wait(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

int Pictures(const cAppDemo& demo)
{
    TMainForm main;
    main.showMaximized();
    cAppDemo::Settle();
    cAppDemo::ReadEdab01(main);
    main.FormActivate();
    cAppDemo::Settle();
    apptest::ZoomOnParcels(main, apptest::ExchangeParcels(*main.Reader, 0));
    Wait(500);

    QTemporaryDir output;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* window = qobject_cast<TFMIFMID*>(QApplication::activeModalWidget());
        if (!window)
            return;
        driver.stop();
        window->aeDir->setText(output.path());
        window->TransMIFMID->click();
    });
    driver.start(50);
    main.tMIFMID->trigger();
    Wait(1000);
    for (const QString& text : demo.Boxes.Texts())
        std::printf("box: %s\n", qUtf8Printable(text));
    QScreen* screen = QGuiApplication::primaryScreen();
    const bool saved = screen && demo.Save(screen->grabWindow(0), QStringLiteral("mifmid-run-screen.png"));
    main.close();
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    cAppDemo demo(argc, argv, platform::mrYes);
    return demo.Ready() ? Pictures(demo) : 2;
}
