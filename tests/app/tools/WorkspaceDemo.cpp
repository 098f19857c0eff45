// WorkspaceDemo.cpp: pictures of the main window at 1400 x 860 with the CAD
// workspace's controls reached from its menus, for review, made offscreen
// (or on the screen the platform gives) over a reading of geotools-EDAB01:
// the CAD view window shown by "Affichage" → "Fenêtre CAO" over the main
// window, the layer table window and the definitions editor beside it, and
// the main window while "SYSCONVERT" runs, its toolbar on the top dock. The
// windows are painted where they stand on the screen. Not a test.
//
//   velquen_workspace_demo <output folder>
//
// It writes workspace-windows.png and workspace-sysconvert.png.
#include "app/cadview/FormG.h"
#include "tests/app/SelectionScript.h"
#include "tests/app/tools/AppDemo.h"

#include "drawing/document/Document.h"

#include <QPainter>

#include <cstdio>

namespace {

// The main window with the given windows painted over it where they stand.
QPixmap Compose(QWidget& main, const QList<QWidget*>& windows)
{
    cAppDemo::Settle();
    QPixmap picture = main.grab();
    QPainter painter(&picture);
    for (QWidget* window : windows)
        if (window && window->isVisible()) {
            const QPoint at = window->geometry().topLeft() - main.geometry().topLeft();
            painter.drawPixmap(at, window->grab());
            painter.setPen(QColor(60, 60, 60));
            painter.drawRect(QRect(at, window->size()).adjusted(0, 0, -1, -1));
        }
    painter.end();
    return picture;
}

int Pictures(const cAppDemo& demo)
{
    int status = 0;
    TMainForm main;
    cAppDemo::ShowMain(main, 1400, 860);
    cAppDemo::ReadEdab01(main);
    main.FormActivate();
    cAppDemo::Settle();
    apptest::ZoomOnParcels(main, apptest::ExchangeParcels(*main.Reader, 0));

    main.FenetreCAO->trigger();
    main.GestionLayers->trigger();
    cAppDemo::Settle();
    status |= demo.Save(Compose(main, {G, TFLayer}), QStringLiteral("workspace-windows.png")) ? 0 : 1;
    G->hide();
    TFLayer->hide();

    // "SYSCONVERT" typed in the drawing's command strip would do the same.
    lcWndExeCommand(V->GetWindow(), 30006, 0);
    cAppDemo::Settle();
    status |= demo.Save(Compose(main, {}), QStringLiteral("workspace-sysconvert.png")) ? 0 : 1;
    main.close();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    cAppDemo demo(argc, argv);
    return demo.Ready() ? Pictures(demo) : 2;
}
