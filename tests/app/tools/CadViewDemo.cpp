// CadViewDemo.cpp: pictures of the CAD view window for review, made offscreen
// (or on the screen the platform gives): the snap menu asSnap and the
// coordinate-system menu asSysCoord over the main window, and the window
// itself, which the program never shows. Not a test.
//
//   velquen_cadview_demo <output folder>
//
// It writes cadview-snap-menu.png, cadview-syscoord-menu.png and cadview-form.png.
#include "tests/app/tools/PictureTool.h"

#include "app/WindowMakers.h"
#include "app/cadview/FormG.h"
#include "app/cadview/StickyMenu.h"
#include "app/mainwindow/MainForm.h"

#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"

#include <QPainter>

namespace {

// The main window with the menu painted where it stands on the screen.
QPixmap Over(QWidget* main, QWidget* menu)
{
    QPixmap picture = main->grab();
    QPainter painter(&picture);
    painter.drawPixmap(main->mapFromGlobal(menu->pos()), menu->grab());
    return picture;
}

} // namespace

int main(int argc, char** argv)
{
    return RunPictureTool(argc, argv, [](const QString& out) {
        int status = 0;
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
        status |= SavePicture(Over(&main, G->asSnap), out, QStringLiteral("cadview-snap-menu.png")) ? 0 : 1;
        G->asSnap->close();

        G->PopupSysCoord(main.mapToGlobal(QPoint(20, main.height() - 330)));
        Settle();
        status |= SavePicture(Over(&main, G->asSysCoord), out, QStringLiteral("cadview-syscoord-menu.png")) ? 0 : 1;
        G->asSysCoord->close();

        G->show();
        Settle();
        status |= SavePicture(G->grab(), out, QStringLiteral("cadview-form.png")) ? 0 : 1;
        G->hide();
        return status;
    });
}
