// Ligne.cpp: the line and contour commands.
#include "app/commands/Ligne.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/PixelDrawing.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"

#include <QPolygon>

// Collects points while the command runs and turns them into one polyline when it ends. Clicks
// append to Points, moves draw the band from those points to the cursor, and typed letters drop
// the last point or end the run. Nothing enters the drawing before Finish, which reads Points, so
// emptying that list is how a run is abandoned. Id chooses the open or closed form, and Closed
// carries that choice through preview, point count and polyline.
ccLigne::ccLigne(int32_t id)
    : ccIdle(id, id == 30010 ? QStringLiteral("CONTOUR") : QStringLiteral("LIGNE"), 0)
{
}

void ccLigne::Start(int32_t)
{
    if (Id == 30010)
        Closed = 1;
    lcPropPutInt(Handle, 5117, 18);
    Points->Clear();
    if (V)
        lcWndSetFocus(V->GetWindow());
    lcCmdPrompt(Handle, GetField(PromptText, 1, QStringLiteral("|")) +
                            QStringLiteral("  : Saisissez le premier point ou No (A)bandon"));
}

void ccLigne::MouseDown(int32_t button, int32_t, int32_t, int32_t, double x, double y)
{
    if (button == 2)
        lcCmdExit();
    else
        Points->AddPoint(x, y, 0);
    lcCmdPrompt(Handle, QStringLiteral("Saisissez le point ou No ") + QString::number(Points->Count() + 1) +
                            QStringLiteral(" (A)bandon (P)récédent)"));
}

void ccLigne::MouseMove(LcDeviceContext dc, int32_t, int32_t xPixel, int32_t yPixel, double, double)
{
    if (Points->Count() == 0 || !V)
        return;
    PixelCanvas canvas(dc, PenColor, PenWidth);
    if (!canvas)
        return;
    const LcHandle window = V->GetWindow();
    QPolygon band;
    for (int i = 0; i < Points->Count(); ++i) {
        const gPoint* p = Points->Get(i);
        band << DrawingToPixels(window, p->X, p->Y);
    }
    // The cursor end is already in pixels; the stored points are converted again on each move, so
    // the band follows a change of view.
    band << QPoint(xPixel, yPixel);
    if (Closed)
        band << band.first();
    canvas->drawPolyline(band);
}

void ccLigne::TextEntered(const QString& text)
{
    if (text == QLatin1String("F")) {
        lcCmdExit();
    } else if (text == QLatin1String("A")) {
        // Emptied before the exit, so that Finish finds too few points and makes no polyline; "F"
        // exits with the points kept.
        Points->Clear();
        lcCmdExit();
    } else if (text == QLatin1String("U") || text == QLatin1String("P")) {
        Points->DeleteLast();
        if (V)
            V->Redraw();
    } else if (V) {
        V->Redraw();
    }
}

void ccLigne::StyleAfterPrototype(LcHandle polyline)
{
    const cEnt prototype(Prototype);
    const cLayer from(prototype.GetLayer());
    const LcHandle drawing = V->GetDrawing();
    // The prototype lives in the definitions drawing: its linetype stands for
    // the document's linetype of the same name (none when it has none).
    const LcHandle linetype =
        FindTableObject(drawing, lcPropGetQString(from.GetHandle(), LC_PROP_LAYER_LINETYPE), LC_OBJ_LINETYPE);
    cLayer layer;
    const LcHandle target = layer.FindOrAdd(drawing, from.GetName(), from.GetColor(), linetype, from.GetInt1132());
    V->Regen(target);
    layer.SetCurrent();
    cEnt made(polyline);
    // CopyProps comes first and SetLayer last, so the entity ends on the document's layer whatever
    // the copied properties bring with them.
    made.CopyProps(Prototype);
    made.SetLayer(target);
}

void ccLigne::Finish()
{
    if (!V)
        return;
    if (TargetBlock == 0)
        TargetBlock = V->GetModelSpace();
    LcHandle made = 0;
    // An open line needs at least 2 points (Closed 0, count above 1) and a contour at least 3
    // (Closed 1, count above 2); with fewer, made stays 0.
    if (Points->Count() > Closed + 1) {
        cPline pline;
        made = pline.Add(TargetBlock, 0, Closed, 0);
        if (made != 0) {
            for (int i = 0; i < Points->Count(); ++i) {
                const gPoint* p = Points->Get(i);
                pline.AddVertex(0, p->X, p->Y, p->Z);
            }
            if (Prototype != 0)
                StyleAfterPrototype(made);
            pline.SetUserData(lcPropGetInt(Handle, 5129));
            V->Regen(made);
            // Length and area are written once the vertices are in and before Completion runs, so
            // the callback can read them from the command.
            lcPropPutFloat(Handle, 5130, pline.GetLength());
            lcPropPutFloat(Handle, 5131, pline.GetArea());
            if (Completion)
                Completion(Id, this, made, Closed);
        }
    }
    Points->Clear();
    lcPropPutHandle(Handle, 5140, made);
    V->OnAddEntity(V->GetDrawing(), TargetBlock, made);
    V->Redraw();
}
