#pragma once
// CommandRegistry.h: cLCmd, the registry of the program's interactive
// drawing commands, through which the engine's command events reach the
// running command. The CAD view window makes the one registry and installs
// it as LCmdRegistry (drawing/document/WorkspaceServices.h).
#include "app/commands/Command.h"
#include "drawing/document/WorkspaceServices.h"

#include <memory>
#include <vector>

class cLCmd : public cCommandRegistry {
public:
    cLCmd() = default;
    ~cLCmd() override { DeleteAll(); }
    cLCmd(const cLCmd&) = delete;
    cLCmd& operator=(const cLCmd&) = delete;

    // Fills the command table, in the table's order.
    void CreateCommands();
    void DeleteAll() { commands_.clear(); }
    int32_t Count() const { return static_cast<int32_t>(commands_.size()); }
    // Command i, null outside 0 .. Count() - 1.
    ccCmd* Item(int32_t index) const;
    // The first command of that engine handle, or of that id; it becomes the
    // current command. Null when none.
    ccCmd* FindByHandle(LcHandle handle);
    ccCmd* FindById(int32_t id);
    ccCmd* Current() const { return current_; }

    // Registers every command still without a handle; answers Count().
    int32_t RegisterCommands(LcHandle window);
    void RegisterAll(LcHandle window) override { RegisterCommands(window); }
    void OnCmdStart(LcHandle command, int32_t parameter) override;
    void OnCmdFinish(LcHandle command) override;
    void OnCmdMouseDown(LcHandle command, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x,
                        double y) override;
    void OnCmdMouseUp(LcHandle command, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x,
                      double y) override;
    void OnCmdMouseMove(LcHandle command, LcDeviceContext dc, int32_t flags, int32_t xPixel, int32_t yPixel,
                        double x, double y) override;
    void OnCmdString(LcHandle command, const QString& text) override;

private:
    std::vector<std::unique_ptr<ccCmd>> commands_;
    ccCmd* current_ = nullptr;
};
