// CadViewDemo.cpp: pictures of the CAD view window for review, made offscreen
// (or on the screen the platform gives): the snap menu asSnap and the
// coordinate-system menu asSysCoord over the main window, and the window
// itself, which the program never shows. Not a test.
//
//   velquen_cadview_demo <output folder>
//
// It writes cadview-snap-menu.png, cadview-syscoord-menu.png and cadview-form.png.
#include "tests/app/tools/DemoSession.h"

#include "app/cadview/FormG.h"
#include "app/cadview/StickyMenu.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"

#include <QPainter>

namespace {

using demo::Save;
using demo::Settle;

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
    demo::Session session(argc, argv);
    if (!session.Ok())
        return 2;
    const QString& out = session.Out;
    int status = 0;
    {
        TMainForm main;
        demo::ShowMain(main, 1100, 700);
        V->Conversion.SetSourceSystem(QStringLiteral("LT 93"));
        V->Conversion.SetDestSystem(QStringLiteral("CC46"));

        G->SnapOk->trigger();
        G->sEnd->trigger();
        G->sInter->trigger();
        G->ShowMenu(main.mapToGlobal(QPoint(500, 250)).x(), main.mapToGlobal(QPoint(500, 250)).y());
        Settle();
        status |= Save(Over(&main, G->asSnap), out, QStringLiteral("cadview-snap-menu.png")) ? 0 : 1;
        G->asSnap->close();

        G->PopupSysCoord(main.mapToGlobal(QPoint(20, main.height() - 330)));
        Settle();
        status |= Save(Over(&main, G->asSysCoord), out, QStringLiteral("cadview-syscoord-menu.png")) ? 0 : 1;
        G->asSysCoord->close();

        G->show();
        Settle();
        status |= Save(G->grab(), out, QStringLiteral("cadview-form.png")) ? 0 : 1;
        G->hide();
    }
    return status;
}
