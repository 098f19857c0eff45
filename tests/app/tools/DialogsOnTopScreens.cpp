// DialogsOnTopScreens.cpp: pictures of the whole screen for review (not a
// test), each with one of the program's own dialogs open while the batch
// window stays on top: the representation window's preview, the
// definitions editor's prototype dialog, the KML window's title and
// attribute boxes. The program runs as the end-to-end test runs it, the
// selection dialog answered with geotools-EDAB01, on the X server of
// DISPLAY with its window manager, e.g.
//
//   xvfb-run -s "-screen 0 1280x800x24" sh -c 'openbox & sleep 1; velquen_dialogs_on_top_screens out'
//
// and writes out/preview.png, prototype.png, kml-title.png, kml-attributes.png.
#include "tests/app/SelectionScript.h"

#include "app/startup/Startup.h"
#include "app/startup/UserFolders.h"
#include "app/startup/VelquenApplication.h"
#include "drawing/document/WorkspaceServices.h"
#include "edigeo/representation/Aspect.h"
#include "platform/Folders.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"
#include "tests/PictureTool.h"

#include <QAction>
#include <QDir>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

using picturetool::Settle;

// Once the modal window of that name is up, from inside its loop: the action.
void WhenModal(const QString& name, std::function<void(QWidget*)> action)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != name || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start(20);
}

// The dialog of that name pictured on the whole screen, then cancelled.
void ShootThenCancel(const QString& dialog, const QString& path, int& written)
{
    WhenModal(dialog, [path, &written](QWidget* modal) {
        Settle();
        if (QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->grabWindow(0).save(path, "PNG")) {
            ++written;
            std::printf("wrote %s\n", qUtf8Printable(path));
        } else {
            std::fprintf(stderr, "could not write %s\n", qUtf8Printable(path));
        }
        static_cast<QDialog*>(modal)->reject();
    });
}

template <class T>
T* Child(QWidget* window, const char* name)
{
    return window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    cVelquenApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir documents;
    platform::SetDocumentsFolderOverride(documents.path());
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    platform::ScriptedMessages messages;
    apptest::SelectionDialogScript script({QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF")});
    int written = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto* main = qobject_cast<TMainForm*>(StartupWindows.MainForm);
        if (!main || script.accepted == 0 || QApplication::activeModalWidget() || !main->Reader
            || main->Reader->Headers.empty())
            return;
        probe.stop();
        main->showNormal();
        main->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(0, 30, 0, 0));
        // The window that stays on top, over which every dialog must open.
        main->ModeleExecute();
        Settle();

        main->tRepresentationExecute();
        Settle();
        ShootThenCancel(QStringLiteral("PreviewDialog"), out + QStringLiteral("/preview.png"), written);
        if (Aspect)
            Child<QPushButton>(Aspect, "Button7")->click();
        if (Aspect)
            Aspect->hide();

        main->DefinitionsExecute();
        Settle();
        auto* editor = dynamic_cast<QWidget*>(FProto);
        ShootThenCancel(QStringLiteral("InputProto"), out + QStringLiteral("/prototype.png"), written);
        if (auto* add = Child<QAction>(editor, "ProtoPlus"))
            add->trigger();
        if (editor)
            editor->hide();

        WhenModal(QStringLiteral("FKML"), [&](QWidget* window) {
            Settle();
            auto* table = Child<QTableWidget>(window, "Table");
            table->item(0, 1)->setCheckState(Qt::Checked);   // a layer to write
            ShootThenCancel(QStringLiteral("inpTitre"), out + QStringLiteral("/kml-title.png"), written);
            Child<QPushButton>(window, "BitBtn3")->click();
            ShootThenCancel(QStringLiteral("inpAtt"), out + QStringLiteral("/kml-attributes.png"), written);
            emit table->cellClicked(0, 9);   // the attributes' column
            static_cast<QDialog*>(window)->reject();
        });
        main->tKMLExecute();
        main->close();
    });
    probe.start(50);
    RunProgram();
    for (const QString& text : messages.Texts())
        std::fprintf(stderr, "box: %s\n", qUtf8Printable(text));
    return written == 4 ? 0 : 1;
}
