// Rotation.cpp: the rotation command.
#include "app/commands/Rotation.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Geometry.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/TableObjects.h"

#include <numbers>

// Turns a temporary block reference rather than the selected entities. Start gathers the
// selection, the click packs it into a block and inserts a reference, moves rotate that reference,
// and Finish explodes it and clears the block. Applied links the moves, since each turn is
// relative to the one before.
ccRotation::ccRotation() : ccIdle(30003, QStringLiteral("Rotation"), 1) {}

void ccRotation::Start(int32_t)
{
    // A reference of an earlier run is exploded already: nothing of it is
    // turned or exploded again.
    Reference = 0;
    CentreX = CentreY = 0;
    Applied = 0;
    Selection->Clear();
    if (V)
        Selection->AddEngineSelection(lcPropGetHandle(V->GetWindow(), 303));
    lcWndSetFocus(lcPropGetHandle(Handle, 5104));
    State = 1;
    lcCmdPrompt(Handle, QStringLiteral("Centre de la rotation"));
}

void ccRotation::MouseDown(int32_t, int32_t, int32_t, int32_t, double x, double y)
{
    if (State != 1 || !V)
        return;
    CentreX = x;
    CentreY = y;
    const LcHandle block = lcPropGetHandle(V->GetWindow(), 303);
    TempBlock = Selection->MakeBlockFromSelection(block, QStringLiteral("TEMP"), x, y);
    Reference = lcBlockAddBlockRef(block, TempBlock, x, y, 1.0, 0.0);
    Applied = 0;
    lcCmdRegen(Handle, Reference);
}

void ccRotation::MouseMove(LcDeviceContext, int32_t, int32_t, int32_t, double x, double y)
{
    if (Reference == 0)
        return;
    // Grads times pi/200 are radians: 100 grads give pi/2. Subtracting Applied leaves only the new
    // part, so going from 0.5 to 0.8 turns by 0.3.
    const double angle = AngleGradsViaRadians(y - CentreY, x - CentreX) * std::numbers::pi * 0.005;
    lcEntRotate(Reference, CentreX, CentreY, angle - Applied);
    Applied = angle;
    lcCmdRedraw(Handle);
}

void ccRotation::Finish()
{
    if (!V)
        return;
    cLayer layer;
    const LcHandle zero = layer.SetCurrentByName(V->GetDrawing(), QStringLiteral("0"));
    // Exploded before the block is cleared, because the reference takes its entities from
    // TempBlock.
    lcEntExplode(Reference, 0);
    lcBlockClear(TempBlock, zero);
    V->Redraw();
}
