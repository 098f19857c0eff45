// MainWindowGrab.cpp: a picture of the main window for review (not a test):
// the program run as the end-to-end test runs it, the selection dialog
// answered with geotools-EDAB01 and the archive of qgiscadastre-25354-AB01,
// then the main window at 1400 x 860 on the loose exchange's parcels, saved
// as PNG.
//
//   velquen_main_window_grab <picture.png>
#include "tests/app/SelectionScript.h"

#include "app/startup/Startup.h"
#include "app/startup/UserFolders.h"
#include "app/startup/VelquenApplication.h"

#include "platform/Folders.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"

#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <picture.png>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    cVelquenApplication app(argc, argv);
    const QString picture = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir documents;
    platform::SetDocumentsFolderOverride(documents.path());
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    platform::ScriptedMessages messages;
    apptest::SelectionDialogScript script(
        {QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF"),
         QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2")});
    bool saved = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto* main = qobject_cast<TMainForm*>(StartupWindows.MainForm);
        if (!main || script.accepted == 0 || QApplication::activeModalWidget() || !main->Reader
            || main->Reader->Headers.size() < 2)
            return;
        probe.stop();
        main->showNormal();
        main->resize(1400, 860);
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        apptest::ZoomOnParcels(*main, apptest::ExchangeParcels(*main->Reader, 0));
        saved = main->grab().save(picture, "PNG");
        main->close();
    });
    probe.start(50);
    RunProgram();
    for (const QString& text : messages.Texts())
        std::fprintf(stderr, "box: %s\n", qUtf8Printable(text));
    if (!saved) {
        std::fprintf(stderr, "no picture written\n");
        return 1;
    }
    std::printf("%s\n", qUtf8Printable(picture));
    return 0;
}
