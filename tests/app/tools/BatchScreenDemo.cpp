// BatchScreenDemo.cpp: pictures of the whole screen while the last box of a
// batch run started from the main window ("Lancer l'éxécution") is up, for
// review: after a run with "Fenetre Invisible" (the windows it minimised are
// back, the hidden ones stay hidden) and after a run stopped with
// "Annuler" while its first sheet was read. The main window first reads
// geotools-EDAB01 as the user's own exchange. Not a test. It needs a real X
// server with a window manager, for instance:
//
//   xvfb-run -s "-screen 0 1280x800x24" sh -c \
//     'openbox & sleep 1; QT_QPA_PLATFORM=xcb velquen_batch_screen_demo <output folder>'
//
// It writes batch-invisible.png and batch-cancelled.png, and prints how many
// top-level windows of the program are shown with the last box of each run
// and the main window's caption after it.
#include "tests/app/tools/AppDemo.h"

#include "drawing/common/ProgressWindow.h"
#include "drawing/common/Utilities.h"
#include "platform/ScriptedFileDialogs.h"

#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

const QString kEdab01 = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");
const QString kAb01Sheet =
    QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2");

QString WriteModel(const QString& name, const QStringList& lines)
{
    const QString path = ModelsFolder + u'/' + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((QStringList{QStringLiteral("Ver=QRX1.01")} + lines).join(QStringLiteral("\r\n")).toLatin1() +
                   "\r\n");
    return path;
}

int ShownTopLevels()
{
    int shown = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        shown += w->isVisible() && !w->isMinimized() ? 1 : 0;
    return shown;
}

// Runs the model through the main window's command; the run's last box is
// pictured once it has stood on the screen for a moment, then answered No.
bool RunAndPicture(cAppDemo& demo, TMainForm& main, const QString& model, const QString& picture, bool cancel)
{
    bool saved = false;
    int ticks = 0;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || ++ticks < 20)
            return;
        std::printf("%s: %d top-level windows shown, box \"%s\"\n", qPrintable(picture), ShownTopLevels(),
                    qPrintable(box->text().section(u'\n', 0, 0)));
        saved = demo.Save(QGuiApplication::primaryScreen()->grabWindow(0), picture);
        ticks = 0;
        box->done(QMessageBox::No);
    });
    boxes.start(50);
    bool clicked = false;
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        if (cancel && !clicked && main.Reader->Progress->isVisible() && !main.Reader->ExchangePaths.isEmpty()) {
            clicked = true;
            main.Reader->Progress->Button1->click();
        }
    });
    stop.start(0);
    platform::ScriptedFileDialogs dialogs;
    dialogs.Choose(model);
    main.MLancerExecute();
    stop.stop();
    boxes.stop();
    std::printf("%s: caption \"%s\", %d exchange(s) listed\n", qPrintable(picture), qPrintable(main.windowTitle()),
                int(main.Reader->ExchangePaths.size()));
    return saved;
}

int Pictures(cAppDemo& demo)
{
    TMainForm main;
    cAppDemo::ShowMain(main, 1260, 740);
    cAppDemo::ReadEdab01(main);
    cAppDemo::Settle();
    // The boxes of the runs stand on the screen, as the user sees them.
    platform::MessageSink* scripted = platform::SetMessageSink(nullptr);
    int status = 0;
    const QString invisible = WriteModel(QStringLiteral("Invisible.MDL"),
                                         {QStringLiteral("Invisible=OUI"), QStringLiteral("Jauge=OUI"),
                                          QStringLiteral("Lire=") + kAb01Sheet});
    status |= RunAndPicture(demo, main, invisible, QStringLiteral("batch-invisible.png"), false) ? 0 : 1;
    const QString stopped = WriteModel(QStringLiteral("Arret.MDL"),
                                       {QStringLiteral("Invisible=OUI"), QStringLiteral("Jauge=OUI"),
                                        QStringLiteral("Lire=") + kEdab01, QStringLiteral("Lire=") + kAb01Sheet});
    status |= RunAndPicture(demo, main, stopped, QStringLiteral("batch-cancelled.png"), true) ? 0 : 1;
    platform::SetMessageSink(scripted);
    main.close();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    cAppDemo demo(argc, argv);
    return demo.Ready() ? Pictures(demo) : 2;
}
