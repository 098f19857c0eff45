// CommandRegistry.cpp: the registry of the interactive commands; each
// engine command event goes to the command of its handle.
#include "app/cadview/CommandRegistry.h"

#include "app/commands/Ligne.h"
#include "app/commands/Mesure.h"

// Owns the command objects and passes engine events on to them. CreateCommands fills the table and
// RegisterCommands registers the entries with a window; after that, each OnCmd method looks up the
// command by the handle it receives and forwards the remaining arguments. An event whose handle
// matches no command is dropped. A successful lookup also moves current_, so Current follows the
// last command found.
void cLCmd::CreateCommands()
{
    // The table's order; the commands not built yet have no line.
    commands_.push_back(std::make_unique<ccHomographie>());
    commands_.push_back(std::make_unique<ccHelmert>());
    // Both entries share one class and differ only in the constructor argument.
    commands_.push_back(std::make_unique<ccLigne>(30009));
    commands_.push_back(std::make_unique<ccLigne>(30010));
    commands_.push_back(std::make_unique<ccMesure>());
}

ccCmd* cLCmd::Item(int32_t index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    // The table keeps ownership; the pointer is good only until DeleteAll.
    return commands_[size_t(index)].get();
}

// A miss leaves current_ on the previous command, so a null answer here does not make Current()
// null.
ccCmd* cLCmd::FindByHandle(LcHandle handle)
{
    for (const auto& command : commands_)
        if (command->MatchesHandle(handle))
            return current_ = command.get();
    return nullptr;
}

ccCmd* cLCmd::FindById(int32_t id)
{
    for (const auto& command : commands_)
        if (command->Id == id)
            return current_ = command.get();
    return nullptr;
}

int32_t cLCmd::RegisterCommands(LcHandle window)
{
    // Handle 0 marks a command not yet registered, so a repeated call passes over those that
    // already have one.
    for (const auto& command : commands_)
        if (command->Handle == 0)
            command->Register(window);
    return Count();
}

void cLCmd::OnCmdStart(LcHandle command, int32_t parameter)
{
    if (ccCmd* found = FindByHandle(command))
        found->Start(parameter);
}

void cLCmd::OnCmdFinish(LcHandle command)
{
    if (ccCmd* found = FindByHandle(command))
        found->Finish();
}

void cLCmd::OnCmdMouseDown(LcHandle command, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x,
                           double y)
{
    if (ccCmd* found = FindByHandle(command))
        found->MouseDown(button, flags, xPixel, yPixel, x, y);
}

void cLCmd::OnCmdMouseUp(LcHandle command, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x,
                         double y)
{
    if (ccCmd* found = FindByHandle(command))
        found->MouseUp(button, flags, xPixel, yPixel, x, y);
}

void cLCmd::OnCmdMouseMove(LcHandle command, LcDeviceContext dc, int32_t flags, int32_t xPixel, int32_t yPixel,
                           double x, double y)
{
    if (ccCmd* found = FindByHandle(command))
        found->MouseMove(dc, flags, xPixel, yPixel, x, y);
}

void cLCmd::OnCmdString(LcHandle command, const QString& text)
{
    if (ccCmd* found = FindByHandle(command))
        found->TextEntered(text);
}
