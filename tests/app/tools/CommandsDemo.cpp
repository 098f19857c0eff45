// CommandsDemo.cpp: pictures of the interactive commands at work, for review
// (not a test), made offscreen in the main window's drawing over a block of
// twelve parcels: "LIGNE" after three clicks with the cursor at a fourth
// point, "CONTOUR" the same, "MESURE" after two clicks, "Rotation" with the
// three parcels of the middle row turned about a clicked centre. Each
// picture is the drawing window's canvas with its command strip below.
//
//   velquen_commands_demo <output folder>
//
// It writes commands-ligne.png, commands-contour.png, commands-mesure.png and
// commands-rotation.png.
#include "tests/app/tools/AppDemo.h"

#include "app/cadview/CommandRegistry.h"
#include "app/cadview/FormG.h"
#include "app/mainwindow/MainForm.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/document/Document.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The canvas with the command strip below it.
bool Save(QWidget* canvas, QWidget* strip, const QString& folder, const QString& name)
{
    Settle();
    const QPixmap top = canvas->grab();
    const QPixmap bottom = strip->grab();
    QImage picture(std::max(top.width(), bottom.width()), top.height() + bottom.height(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, top);
    painter.drawPixmap(0, top.height(), bottom);
    painter.end();
    return picturetool::SavePicture(QPixmap::fromImage(picture), folder, name);
}

// The canvas at a fraction of its width and height.
QPoint At(QWidget* canvas, double fx, double fy)
{
    return QPoint(int(canvas->width() * fx), int(canvas->height() * fy));
}

// Mouse events sent straight to the canvas.
void Send(QWidget* canvas, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
    Settle();
}

void Move(QWidget* canvas, QPoint at)
{
    Send(canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

void Click(QWidget* canvas, QPoint at)
{
    Move(canvas, at);
    Send(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void Stop()
{
    lcWndStopCommand(V->GetWindow());
    Settle();
}

// Three clicks, then the cursor at a fourth point.
void Enter(QWidget* canvas)
{
    Click(canvas, At(canvas, 0.30, 0.30));
    Click(canvas, At(canvas, 0.62, 0.26));
    Click(canvas, At(canvas, 0.70, 0.62));
    Move(canvas, At(canvas, 0.36, 0.70));
}

} // namespace

int main(int argc, char** argv)
{
    cAppDemo demo(argc, argv, platform::mrYes);
    if (!demo.Ready())
        return 2;
    bool ok = true;
    {
        auto main = std::make_unique<TMainForm>();
        main->resize(780, 600);
        main->show();
        Settle();
        // A block of twelve parcels, three by four, 40 by 30 units each.
        std::vector<LcHandle> parcels;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j) {
                const double x = 40.0 * i, y = 30.0 * j;
                const LcHandle parcel = lcBlockAddPolyline(V->GetModelSpace(), 0, 1, 0);
                for (const auto& [px, py] : {std::pair{x, y}, {x + 40, y}, {x + 40, y + 30}, {x, y + 30}})
                    lcPlineAddVer(parcel, 0, px, py);
                parcels.push_back(parcel);
            }
        // Two points widen the view around the block.
        lcBlockAddPoint(V->GetModelSpace(), -80, -60);
        lcBlockAddPoint(V->GetModelSpace(), 240, 150);
        QWidget* canvas = main->Panel1->findChild<QWidget*>(QStringLiteral("velcadCanvas"));
        if (!canvas) {
            std::fprintf(stderr, "no canvas\n");
            return 1;
        }
        // The canvas takes its size in a few rounds of layout (a grab lays
        // the window out too).
        for (QSize last; last != canvas->size();) {
            last = canvas->size();
            main->grab();
            Settle();
        }
        V->ZoomExtents();
        Settle();
        QWidget* strip = main->Panel1->findChild<QWidget*>(QStringLiteral("velcadPrompt"))->parentWidget();
        const LcHandle window = V->GetWindow();
        lcWndExeCommand(window, 30009, 0);
        Settle();
        Enter(canvas);
        ok &= Save(canvas, strip, demo.Out, QStringLiteral("commands-ligne.png"));
        Stop();
        // The line made by the run is no part of the next pictures.
        if (const LcHandle made = lcPropGetHandle(G->Commands->FindById(30009)->Handle, 5140))
            lcEntErase(made, 1);

        lcWndExeCommand(window, 30010, 1);
        Settle();
        Enter(canvas);
        ok &= Save(canvas, strip, demo.Out, QStringLiteral("commands-contour.png"));
        Stop();
        if (const LcHandle made = lcPropGetHandle(G->Commands->FindById(30010)->Handle, 5140))
            lcEntErase(made, 1);
        V->Redraw();
        lcWndExeCommand(window, 30011, 0);
        Settle();
        Click(canvas, At(canvas, 0.30, 0.30));
        Click(canvas, At(canvas, 0.62, 0.26));
        Move(canvas, At(canvas, 0.70, 0.62));
        ok &= Save(canvas, strip, demo.Out, QStringLiteral("commands-mesure.png"));
        Stop();

        // Three parcels of the middle row, turned about the middle.
        for (const int i : {4, 7, 10})
            lcBlockSelectEnt(V->GetModelSpace(), parcels[size_t(i)], 1);
        lcWndExeCommand(window, 30003, 0);
        Settle();
        Click(canvas, At(canvas, 0.5, 0.5));
        Move(canvas, At(canvas, 0.80, 0.30));
        ok &= Save(canvas, strip, demo.Out, QStringLiteral("commands-rotation.png"));
        Stop();
    }
    return ok ? 0 : 1;
}
