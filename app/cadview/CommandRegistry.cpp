// CommandRegistry.cpp: the registry of the interactive commands. With its
// table empty, every registration and every command event finds nothing.
#include "app/cadview/CommandRegistry.h"

void cLCmd::CreateCommands() {}

void cLCmd::RegisterAll(LcHandle) {}

void cLCmd::OnCmdStart(LcHandle, int32_t) {}

void cLCmd::OnCmdFinish(LcHandle) {}

void cLCmd::OnCmdMouseDown(LcHandle, int32_t, int32_t, int32_t, int32_t, double, double) {}

void cLCmd::OnCmdMouseUp(LcHandle, int32_t, int32_t, int32_t, int32_t, double, double) {}

void cLCmd::OnCmdMouseMove(LcHandle, LcDeviceContext, int32_t, int32_t, int32_t, double, double) {}

void cLCmd::OnCmdString(LcHandle, const QString&) {}
