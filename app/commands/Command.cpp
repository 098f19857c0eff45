// Command.cpp: what every interactive command shares.
#include "app/commands/Command.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"

// Sets up a command's identity and gives it its own selection and point list; Register then
// creates the engine's command and keeps its handle, 0 on failure.
ccCmd::ccCmd(int32_t id, const QString& name, int32_t flag)
    : Id(id), Flag(flag != 0), Name(name), Selection(std::make_unique<cSelect>()), Points(std::make_unique<cLPaint>())
{
}

bool ccCmd::Register(LcHandle window)
{
    Handle = lcCreateCommand(window, Id, Name, Flag ? 1 : 0);
    if (Handle != 0)
        lcPropPutBool(Handle, LC_PROP_CMD_ONLY_LOOKS, OnlyLooks() ? 1 : 0);
    return Handle != 0;
}
