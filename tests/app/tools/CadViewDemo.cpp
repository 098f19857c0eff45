// CadViewDemo.cpp: pictures of the CAD view window for review, made offscreen
// (or on the screen the platform gives): the snap menu asSnap and the
// coordinate-system menu asSysCoord over the main window, and the window
// itself, which the program never shows, with its "points" page open. Not a
// test.
//
//   velquen_cadview_demo <output folder>
//
// It writes cadview-snap-menu.png, cadview-syscoord-menu.png, cadview-form.png
// and cadview-points.png.
#include "app/WindowMakers.h"
#include "app/cadview/FormG.h"
#include "app/cadview/StickyMenu.h"
#include "app/mainwindow/MainForm.h"
#include "app/startup/Startup.h"
#include "tests/app/tools/AppDemo.h"

#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"

#include <QPainter>
#include <QTabWidget>

#include <cstdio>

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
    cAppDemo demo(argc, argv);
    if (!demo.Ready())
        return 2;
    int status = 0;
    {
        TMainForm main;
        cAppDemo::ShowMain(main, 1100, 700);
        V->Conversion.SetSourceSystem(QStringLiteral("LT 93"));
        V->Conversion.SetDestSystem(QStringLiteral("CC46"));

        G->SnapOk->trigger();
        G->sEnd->trigger();
        G->sInter->trigger();
        G->ShowMenu(main.mapToGlobal(QPoint(500, 250)).x(), main.mapToGlobal(QPoint(500, 250)).y());
        cAppDemo::Settle();
        status |= demo.Save(Over(&main, G->asSnap), QStringLiteral("cadview-snap-menu.png")) ? 0 : 1;
        G->asSnap->close();

        G->PopupSysCoord(main.mapToGlobal(QPoint(20, main.height() - 330)));
        cAppDemo::Settle();
        status |= demo.Save(Over(&main, G->asSysCoord), QStringLiteral("cadview-syscoord-menu.png")) ? 0 : 1;
        G->asSysCoord->close();

        G->show();
        cAppDemo::Settle();
        status |= demo.Save(G->grab(), QStringLiteral("cadview-form.png")) ? 0 : 1;
        if (QWidget* points = G->findChild<QWidget*>(QStringLiteral("tsPoints"))) {
            G->pcSide->setCurrentWidget(points);
            cAppDemo::Settle();
            status |= demo.Save(G->grab(), QStringLiteral("cadview-points.png")) ? 0 : 1;
        }
        G->hide();
    }
    return status;
}
