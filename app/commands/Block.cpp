// Block.cpp: the symbol placing command.
#include "app/commands/Block.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"

namespace {

const QString& PlacePrompt()
{
    static const QString prompt = QStringLiteral("Placez le symbole");
    return prompt;
}

} // namespace

ccBlock::ccBlock(int32_t id) : ccIdle(id, id == 30008 ? QStringLiteral("SURVOL") : QStringLiteral("SYMBOLE"), 0) {}

// Adds the reference to model space at once, so that the user sees the symbol itself follow the
// pointer. It stays provisional until a click sets Placed.
void ccBlock::Start(int32_t block)
{
    Placed = 0;
    LastXPixel = LastYPixel = 0;
    lcPropPutInt(Handle, 5117, 18);
    if (!V)
        return;
    const double x = lcPropGetFloat(Handle, 5109);
    const double y = lcPropGetFloat(Handle, 5110);
    Reference.Add(V->GetModelSpace(), LcHandle(uint32_t(block)), x, y, 0.0, 1.0, 0.0);
    lcWndSetFocus(V->GetWindow());
    lcCmdPrompt(Handle, PlacePrompt());
    PlaceAt(x, y);
}

void ccBlock::PlaceAt(double x, double y)
{
    ccVec::SetStatusText(2, QString());
    ccVec::SetStatusText(3, QString());
    Reference.SetX(x);
    Reference.SetY(y);
    lcCmdRegen(Handle, Reference.GetHandle());
}

void ccBlock::MouseMove(LcDeviceContext, int32_t, int32_t xPixel, int32_t yPixel, double x, double y)
{
    lcCmdPrompt(Handle, PlacePrompt());
    // A repeated event on the same pixel only renews the prompt and spares a regeneration.
    if (xPixel == LastXPixel && yPixel == LastYPixel)
        return;
    LastXPixel = xPixel;
    LastYPixel = yPixel;
    Reference.SetX(x);
    Reference.SetY(y);
    lcCmdRegen(Handle, Reference.GetHandle());
}

void ccBlock::MouseDown(int32_t button, int32_t, int32_t, int32_t, double x, double y)
{
    // Any button but 2 fixes the symbol at the click. Button 2 leaves Placed at 0, which makes
    // Finish remove it; both ways end the command.
    if (button != 2) {
        PlaceAt(x, y);
        if (V)
            V->Regen(Reference.GetHandle());
        // Set before lcCmdExit, so that Finish finds the final value.
        Placed = 1;
    }
    lcCmdExit();
}

void ccBlock::Finish()
{
    // Not placed: the reference added by Start is erased, then Reference is unbound so that it no
    // longer points at the erased entity.
    if (!Placed) {
        Reference.Erase(1);
        Reference.Bind(0);
    } else if (V) {
        V->Regen(Reference.GetHandle());
    }
}
