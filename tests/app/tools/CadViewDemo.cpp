// CadViewDemo.cpp: pictures of the CAD view window for review, made offscreen
// (or on the screen the platform gives): the snap menu asSnap and the
// coordinate-system menu asSysCoord over the main window, and the window
// itself, which the program never shows. Not a test.
//
//   velquen_cadview_demo <output folder>
//
// It writes cadview-snap-menu.png, cadview-syscoord-menu.png and cadview-form.png.
#include "app/WindowMakers.h"
#include "app/cadview/FormG.h"
#include "app/cadview/StickyMenu.h"
#include "app/mainwindow/MainForm.h"
#include "app/startup/InstallWindowMakers.h"
#include "app/startup/Startup.h"
#include "app/startup/UserFolders.h"

#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "platform/Folders.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"

#include "tests/PictureTool.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void Settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// The main window with the menu painted where it stands on the screen.
QPixmap Over(QWidget* main, QWidget* menu)
{
    QPixmap picture = main->grab();
    QPainter painter(&picture);
    painter.drawPixmap(main->mapFromGlobal(menu->pos()), menu->grab());
    return picture;
}

} // namespace

// Every picture into the folder out; false when one was not written.
bool Pictures(const QString& out)
{
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    QTemporaryDir documents;
    platform::SetDocumentsFolderOverride(documents.path());
    SetupUserFolders(kProductName, documents.path());
    InstallWindowMakers();
    BatchEntryRunning = 1;
    platform::ScriptedMessages boxes; // nothing waits on a box
    int status = 0;
    {
        TMainForm main;
        main.setWindowState(Qt::WindowNoState);
        main.resize(1100, 700);
        main.move(0, 0);
        main.show();
        Settle();
        V->Conversion.SetSourceSystem(QStringLiteral("LT 93"));
        V->Conversion.SetDestSystem(QStringLiteral("CC46"));

        G->SnapOk->trigger();
        G->sEnd->trigger();
        G->sInter->trigger();
        G->ShowMenu(main.mapToGlobal(QPoint(500, 250)).x(), main.mapToGlobal(QPoint(500, 250)).y());
        Settle();
        status |= picturetool::SavePicture(Over(&main, G->asSnap), out, QStringLiteral("cadview-snap-menu.png")) ? 0 : 1;
        G->asSnap->close();

        G->PopupSysCoord(main.mapToGlobal(QPoint(20, main.height() - 330)));
        Settle();
        status |= picturetool::SavePicture(Over(&main, G->asSysCoord), out, QStringLiteral("cadview-syscoord-menu.png")) ? 0 : 1;
        G->asSysCoord->close();

        G->show();
        Settle();
        status |= picturetool::SavePicture(G->grab(), out, QStringLiteral("cadview-form.png")) ? 0 : 1;
        G->hide();
    }
    BatchEntryRunning = 0;
    return status == 0;
}

int main(int argc, char** argv)
{
    return picturetool::Run(argc, argv, Pictures);
}
