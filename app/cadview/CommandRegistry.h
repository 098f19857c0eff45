#pragma once
// CommandRegistry.h: cLCmd, the registry of the program's interactive
// drawing commands, through which the engine's command events reach the
// running command. The CAD view window makes the one registry and installs
// it as LCmdRegistry (drawing/document/WorkspaceServices.h).
//
// The command table is the interactive commands' own: until they are built
// it is empty, so there is nothing to register and no event finds a command.
#include "drawing/document/WorkspaceServices.h"

class cLCmd : public cCommandRegistry {
public:
    cLCmd() = default;
    cLCmd(const cLCmd&) = delete;
    cLCmd& operator=(const cLCmd&) = delete;

    // Fills the command table, in the table's order.
    void CreateCommands();

    void RegisterAll(LcHandle window) override;
    void OnCmdStart(LcHandle command, int32_t parameter) override;
    void OnCmdFinish(LcHandle command) override;
    void OnCmdMouseDown(LcHandle command, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x,
                        double y) override;
    void OnCmdMouseUp(LcHandle command, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x,
                      double y) override;
    void OnCmdMouseMove(LcHandle command, LcDeviceContext dc, int32_t flags, int32_t xPixel, int32_t yPixel,
                        double x, double y) override;
    void OnCmdString(LcHandle command, const QString& text) override;
};
