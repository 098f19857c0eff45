// CalculsDemo.cpp: pictures of the "CALCULS" command for review, made
// offscreen: the drawing window during a move in four operations, with the
// construction lines and circles, the dashed offset, the result discs and
// the live text in the command strip. Not a test.
//
//   velquen_calculs_demo <output folder>
//
// It writes calculs-bearing.png, calculs-lines.png, calculs-line-circle.png
// and calculs-circles.png.
#include "tests/app/tools/AppDemo.h"

#include "app/cadview/CommandRegistry.h"
#include "app/cadview/FormG.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/document/Document.h"

#include <QMouseEvent>

#include <functional>

namespace {

void Settle()
{
    cAppDemo::Settle();
}

// One picture: the command started with the operation, the steps run
// through the registry at exact drawing points, then a real move of the
// mouse to (x, y) and the drawing window grabbed with its command strip.
bool Scene(TMainForm& main, int32_t operation, const std::function<void(cLCmd&, LcHandle)>& steps, double x,
           double y, const QString& out, const QString& name)
{
    QWidget* frame = main.Panel1->findChild<QWidget*>(QStringLiteral("velcadWindow"));
    QWidget* canvas = main.Panel1->findChild<QWidget*>(QStringLiteral("velcadCanvas"));
    if (!frame || !canvas)
        return false;
    lcWndExeCommand(V->GetWindow(), 30012, operation);
    Settle();
    cLCmd& registry = *G->Commands;
    const LcHandle command = registry.FindById(30012)->Handle;
    steps(registry, command);
    int32_t px = 0, py = 0;
    lcWndCoordFromDrw(V->GetWindow(), x, y, &px, &py);
    for (QPoint at : {QPoint(px + 3, py + 3), QPoint(px, py)}) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), canvas->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        Settle();
    }
    const bool saved = picturetool::SavePicture(frame->grab(), out, name);
    registry.OnCmdMouseDown(command, 2, 0, 0, 0, 0, 0);
    Settle();
    return saved;
}

void Down(cLCmd& registry, LcHandle command, double x, double y)
{
    registry.OnCmdMouseDown(command, 1, 0, 0, 0, x, y);
}

} // namespace

int main(int argc, char** argv)
{
    cAppDemo demo(argc, argv, platform::mrYes);
    if (!demo.Ready())
        return 2;
    int status = 0;
    {
        TMainForm main;
        cAppDemo::ShowMain(main, 1100, 700);
        // A frame of 100 drawing units fills the window.
        const LcHandle model = V->GetModelSpace();
        lcBlockAddLine(model, 0, 0, 100, 0);
        lcBlockAddLine(model, 100, 0, 100, 100);
        lcBlockAddLine(model, 100, 100, 0, 100);
        lcBlockAddLine(model, 0, 100, 0, 0);
        V->ZoomExtents();
        main.Panel1->findChild<QWidget*>(QStringLiteral("velcadCanvas"))->grab();
        Settle();

        const auto bearing = [](cLCmd& r, LcHandle c) { Down(r, c, 20, 20); };
        status |= Scene(main, 1, bearing, 70, 80, demo.Out, QStringLiteral("calculs-bearing.png")) ? 0 : 1;
        // Line 1 moved through a pass point 10 to its right, line 2 begun.
        const auto lines = [](cLCmd& r, LcHandle c) {
            Down(r, c, 10, 50);
            Down(r, c, 90, 50);
            r.OnCmdString(c, QStringLiteral("P"));
            Down(r, c, 50, 40);
            Down(r, c, 40, 90);
        };
        status |= Scene(main, 2, lines, 70, 10, demo.Out, QStringLiteral("calculs-lines.png")) ? 0 : 1;
        const auto lineCircle = [](cLCmd& r, LcHandle c) {
            Down(r, c, 10, 30);
            Down(r, c, 90, 60);
            r.OnCmdString(c, QString());
            Down(r, c, 50, 50);
        };
        status |= Scene(main, 3, lineCircle, 50, 80, demo.Out, QStringLiteral("calculs-line-circle.png")) ? 0 : 1;
        const auto circles = [](cLCmd& r, LcHandle c) {
            Down(r, c, 35, 50);
            Down(r, c, 35, 75);
            Down(r, c, 65, 50);
        };
        status |= Scene(main, 7, circles, 65, 70, demo.Out, QStringLiteral("calculs-circles.png")) ? 0 : 1;
    }
    return status;
}
