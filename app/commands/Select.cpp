// Select.cpp: the selection command.
#include "app/commands/Select.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/document/Document.h"
#include "drawing/document/PaintList.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Polylines.h"

#include <utility>

namespace {

// Runs a picking command whose mode, given at the start, decides what a click may take. Start
// stores the mode as property 5120 and shows the prompt; every click reads the mode back, collects
// the entities in a small square round the cursor and passes them through the test of that mode. A
// hit is left in 5140, with the vertex of a segment in 5141, and ends the command; a miss replaces
// the prompt with a message and leaves the command waiting. Finish sets global property 31 back to
// 0 after Start had set it to 1.
constexpr int32_t kPolyline = 102;
constexpr int32_t kBlockRef = 105;
constexpr int32_t kPoint = 107;
constexpr int32_t kText = 110;

bool IsDimension(int32_t type)
{
    return type >= 131 && type <= 136;
}

// Whether the entity of that type passes the test of a picking mode.
bool Accepts(int32_t mode, LcHandle entity, int32_t type)
{
    switch (mode) {
    case 1: return type == kPolyline;
    case 2: return type == kPoint;
    case 3: return type == kBlockRef;
    case 4: return type == kText;
    // The type is tested first, so that only a polyline's handle is wrapped as a polyline and
    // asked whether it is closed.
    case 5: return type == kPolyline && cPline(entity).IsClosed() != 0;
    case 6: return type == kBlockRef || type == kPoint;
    case 7: return true;
    case 12: return IsDimension(type);
    default: return false;
    }
}

} // namespace

ccSelect::ccSelect() : ccIdle(30001, QStringLiteral("Select"), 0)
{
    Selection->Clear();
}

QString ccSelect::ModePrompt(int32_t mode)
{
    switch (mode) {
    case 1: return QStringLiteral("Selectionnez une ligne");
    case 2: return QStringLiteral("Selectionnez un ponctuel");
    case 3: return QStringLiteral("Selectionnez un Bloc");
    case 4: return QStringLiteral("Selectionnez un Texte");
    case 5: return QStringLiteral("Selectionnez un Contour");
    case 6: return QStringLiteral("Selectionnez un Ponctuel");
    case 7: return QStringLiteral("Selectionnez un Objet");
    case 10: return QStringLiteral("Sélectionnez les objets");
    case 11: return QStringLiteral("Selectionnez un Segment");
    case 12: return QStringLiteral("Selectionnez une Cotation");
    default: return QStringLiteral("Selectionnez un objet");
    }
}

QString ccSelect::ModeMessage(int32_t mode)
{
    switch (mode) {
    case 1: return QStringLiteral("Ce n'est pas une ligne ou polyligne, Sélectionnez une ligne");
    case 2: return QStringLiteral("Ce n'est pas un Point, Sélectionnez un Point");
    case 3: return QStringLiteral("Ce n'est pas un Bloc, Sélectionnez un Bloc");
    case 4: return QStringLiteral("Ce n'est pas un Texte, Sélectionnez un Texte");
    case 5: return QStringLiteral("Ce n'est pas un Contour, Sélectionnez un Contour");
    case 6: return QStringLiteral("Ce n'est pas un Ponctuel, Sélectionnez un Ponctuel");
    case 12: return QStringLiteral("Ce n'est pas une Cotation, Sélectionnez une Cotation");
    default: return QString();
    }
}

void ccSelect::Start(int32_t mode)
{
    lcPropPutInt(Handle, 5120, mode);
    lcWndSetFocus(lcPropGetHandle(Handle, 5104));
    // Cleared before any click, so a run that ends without a pick leaves 0 here and not the entity
    // of an earlier run.
    lcPropPutHandle(Handle, 5140, 0);
    lcBlockSelectEnt(lcPropGetHandle(Handle, 5107), 0, 0);
    if (mode == 10 && V)
        Selection->AddEngineSelection(V->GetModelSpace());
    // A text set in PromptText beforehand wins over the standard prompt of the mode.
    lcCmdPrompt(Handle, PromptText.isEmpty() ? ModePrompt(mode) : PromptText);
    lcPropPutInt(0, 31, 1);
}

void ccSelect::MarkSegment(LcHandle polyline, LcHandle vertex)
{
    if (!V || !V->PaintList)
        return;
    // The segment is named by its first vertex alone; its other end is the vertex that follows.
    // The two ends go into the list in that order, the first with 0 and the second with 1.
    const LcHandle next = lcPlineGetNextVer(polyline, vertex);
    for (const auto& [lineTo, at] : {std::pair{0, vertex}, std::pair{1, next}})
        V->PaintList->AddPoint(lineTo, lcPropGetFloat(at, 5001), lcPropGetFloat(at, 5002),
                               lcPropGetFloat(at, 5003), 255, 3);
}

void ccSelect::MouseDown(int32_t button, int32_t, int32_t, int32_t, double x, double y)
{
    if (button == 2)
        lcCmdExit();
    const int32_t mode = lcPropGetInt(Handle, 5120);
    int32_t count = 0;
    // From mode 13 up nothing is searched: the count stays 0 and the loop below doesn't run.
    if (mode < 13) {
        const LcHandle view = lcPropGetHandle(Handle, 5108);
        const double p = lcPropGetFloat(view, 1374);
        // The search square has p as its half side: a click at (100, 50) with p = 2 looks from
        // (98, 48) to (102, 52).
        count = lcViewGetEntsByRect(view, x - p, y - p, x + p, y + p, 1, -1);
    }
    lcPropPutHandle(Handle, 5140, 0);
    bool picked = false;
    bool lastWasDimension = false;
    // A hit doesn't stop the loop, so when several entities pass the test, 5140 keeps the last
    // one.
    for (int32_t i = 0; i < count; ++i) {
        const LcHandle entity = lcViewGetEntity(i);
        if (entity == 0 || !lcPropGetBool(entity, 3023))
            continue;
        const int32_t type = lcPropGetInt(entity, 3026);
        lastWasDimension = IsDimension(type);
        // Mode 10 marks whatever lies under the square and never sets picked, so the command goes
        // on and further clicks can add to the marks.
        if (mode == 10) {
            lcPropPutBool(entity, 3029, 1);
        } else if (mode == 11) {
            if (type != kPolyline)
                continue;
            const double tolerance = V ? lcPropGetFloat(V->GetWindow(), 325) : 0.0;
            const LcHandle vertex = lcPlineGetSeg(entity, x, y, tolerance);
            if (vertex == 0) {
                lcCmdPrompt(Handle, QStringLiteral("Segment non trouvé"));
                continue;
            }
            lcPropPutHandle(Handle, 5140, entity);
            lcPropPutHandle(Handle, 5141, vertex);
            MarkSegment(entity, vertex);
            lcCmdExit();
            picked = true;
        } else if (Accepts(mode, entity, type)) {
            lcPropPutHandle(Handle, 5140, entity);
            lcCmdExit();
            lcPropPutBool(entity, 3029, 1);
            picked = true;
        }
    }
    const QString message = ModeMessage(mode);
    // Modes 10 and 11 have an empty message, so in mode 11 the "Segment non trouvé" prompt from
    // the loop isn't overwritten.
    if (!picked && !message.isEmpty() && !(mode == 12 && lastWasDimension))
        lcCmdPrompt(Handle, message);
    lcViewGetEntity(-1);
    if (picked)
        lcCmdExit();
}

void ccSelect::MouseMove(LcDeviceContext dc, int32_t, int32_t xPixel, int32_t yPixel, double, double)
{
    lcCmdDrawPickbox(Handle, xPixel, yPixel);
    if (V && V->PaintList)
        V->PaintList->Paint(V->GetWindow(), dc);
}

void ccSelect::Finish()
{
    Selection->Highlight(true);
    lcPropPutInt(0, 31, 0);
    lcEventReturnCode(1);
}
