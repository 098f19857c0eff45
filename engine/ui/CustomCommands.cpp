// CustomCommands.cpp: registration and runs of the program's commands.
#include "engine/ui/CustomCommands.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/EventRaise.h"
#include "engine/ui/UiState.h"

#include <QPainter>

namespace engine::ui {

// Keeps the registered commands by handle and carries one run at a time from start to finish.
// start() ends the current run, fills m_run and raises CmdStart; the mouse and text methods then
// raise events for the window that owns the run. Those raises go through inHandler, whose depth
// count makes requestExit only mark the run while a handler is on the stack, and settle finishes
// it once the outermost handler has returned. Windows and commands are looked up again by handle
// after events, because a handler can make them go away.
CommandHub& CommandHub::instance()
{
    static CommandHub hub;
    return hub;
}

Handle CommandHub::create(Handle window, int id, const QString& name, int flag)
{
    const QString trimmed = name.trimmed();
    // byId and byName skip handles that no longer resolve, so the id and name of a command object
    // that is gone can be registered again.
    if (trimmed.isEmpty() || byId(id) || byName(trimmed))
        return 0;
    // The handle table takes ownership here; m_commands keeps just the handle.
    auto* c = Handles().adopt(std::make_unique<CommandObject>());
    c->id = id;
    c->name = trimmed;
    c->flag = flag;
    c->registeredWith = window;
    m_commands.push_back(c->handle());
    return c->handle();
}

CommandObject* CommandHub::command(Handle h) const
{
    return Handles().findAs<CommandObject>(h, ObjectKind::Command);
}

CommandObject* CommandHub::byId(int id) const
{
    for (Handle h : m_commands)
        if (CommandObject* c = command(h); c && c->id == id)
            return c;
    return nullptr;
}

CommandObject* CommandHub::byName(const QString& name) const
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return nullptr;
    for (Handle h : m_commands)
        if (CommandObject* c = command(h); c && c->name.compare(n, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

CommandObject* CommandHub::running() const
{
    return m_run.command ? command(m_run.command) : nullptr;
}

bool CommandHub::runningIn(const EngineWindow& window) const
{
    return m_run.command && m_run.window == window.handle();
}

// Handlers can nest when one event leads to another, so the depth is a count and not a flag. An
// exit requested at depth 1 or 2 takes effect when the count is back to 0.
template <class F>
void CommandHub::inHandler(F&& call)
{
    ++m_depth;
    call();
    --m_depth;
    settle();
}

void CommandHub::settle()
{
    if (m_depth == 0 && m_run.command && m_run.exitRequested)
        finishNow();
}

void CommandHub::finishNow()
{
    if (!m_run.command)
        return;
    const Run run = m_run;
    // The run is cleared before CmdFinish is raised, so a requestExit or finishNow from the finish
    // handler finds no run and the event is not raised twice. The code below works from the copy.
    m_run = Run();
    EngineWindow* w = FindWindow(run.window);
    if (w) {
        w->clearOverlay();
        w->restorePrompt();
    }
    ++m_depth;
    const int answer = Raise<LcEventCmdFinishProc>(EventKind::CmdFinish, run.command);
    --m_depth;
    // A finish that answers 1 keeps the selection; otherwise the run's block is unselected.
    if (answer != 1) {
        if (CommandObject* c = command(run.command)) {
            const Handle blockHandle = c->get(5107).toHandle();
            if (Object* o = Handles().find(blockHandle); o && o->kind() == ObjectKind::Block)
                static_cast<Block*>(o)->unselectAll();
        }
    }
    // The finish handler may have closed the window, so the earlier pointer is not reused.
    if ((w = FindWindow(run.window)))
        w->requestRepaint();
    // A finish handler may have started another command and asked for its exit; that request was
    // held back by the raised depth and is carried out here.
    settle();
}

void CommandHub::start(EngineWindow& window, CommandObject& command, int param)
{
    // finishNow raises CmdFinish, after which the two references may no longer be valid; the
    // handles allow a fresh lookup.
    const Handle commandHandle = command.handle();
    const Handle windowHandle = window.handle();
    // A drawing held for a run starts no command that may change it; the
    // one running goes on.
    if (!command.get(kCommandOnlyLooks).toBool() && RefusedToWindows(window.drawing()))
        return;
    finishNow();
    EngineWindow* w = FindWindow(windowHandle);
    CommandObject* c = this->command(commandHandle);
    if (!w || !c)
        return;
    w->endTool(true);
    // m_run is filled before CmdStart goes out, so that the start handler can already request the
    // exit of its own run.
    m_run = Run{commandHandle, windowHandle, m_nextSerial++, false};
    c->put(5104, Value::ofHandle(windowHandle));
    c->put(5107, Value::ofHandle(w->blockShown));
    c->put(5108, Value::ofHandle(w->viewShown));
    c->put(5109, Value::ofFloat(w->cursorDrawing().x()));
    c->put(5110, Value::ofFloat(w->cursorDrawing().y()));
    w->setPrompt(c->name);
    w->setInputText(QString());
    inHandler([&] { Raise<LcEventCmdStartProc>(EventKind::CmdStart, commandHandle, int32_t(param)); });
}

void CommandHub::requestExit()
{
    if (!m_run.command)
        return;
    if (m_depth > 0)
        m_run.exitRequested = true;
    else
        finishNow();
}

void CommandHub::stopIn(const EngineWindow& window)
{
    if (runningIn(window))
        requestExit();
}

void CommandHub::mouseDown(EngineWindow& w, int button, int flags, int px, int py, double x, double y)
{
    if (!runningIn(w))
        return;
    const Handle c = m_run.command;
    inHandler([&] {
        Raise<LcEventCmdMouseDownProc>(EventKind::CmdMouseDown, c, int32_t(button), int32_t(flags),
                                       int32_t(px), int32_t(py), x, y);
    });
}

void CommandHub::mouseUp(EngineWindow& w, int button, int flags, int px, int py, double x, double y)
{
    if (!runningIn(w))
        return;
    const Handle c = m_run.command;
    inHandler([&] {
        Raise<LcEventCmdMouseUpProc>(EventKind::CmdMouseUp, c, int32_t(button), int32_t(flags),
                                     int32_t(px), int32_t(py), x, y);
    });
}

void CommandHub::mouseMove(EngineWindow& w, int flags, int px, int py, double x, double y)
{
    if (!runningIn(w))
        return;
    const Handle c = m_run.command;
    // The stored cursor is updated before the event, so a handler that reads 5109 and 5110 sees
    // the same position as its arguments.
    if (CommandObject* cmd = command(c)) {
        cmd->put(5109, Value::ofFloat(x));
        cmd->put(5110, Value::ofFloat(y));
    }
    const Handle wh = w.handle();
    w.clearOverlay();
    inHandler([&] {
        EngineWindow* win = FindWindow(wh);
        // Without an overlay image there is nothing to paint on; the handler still gets the move,
        // with a null device context.
        if (!win || win->overlay().isNull()) {
            Raise<LcEventCmdMouseMoveProc>(EventKind::CmdMouseMove, c, LcDeviceContext(nullptr),
                                           int32_t(flags), int32_t(px), int32_t(py), x, y);
            return;
        }
        QPainter painter(&win->overlay());
        win->setOverlayPainter(&painter);
        Raise<LcEventCmdMouseMoveProc>(EventKind::CmdMouseMove, c, LcDeviceContext(&painter),
                                       int32_t(flags), int32_t(px), int32_t(py), x, y);
        // The painter is a local object, so the window must drop its pointer to it before this
        // scope ends.
        if ((win = FindWindow(wh)))
            win->setOverlayPainter(nullptr);
        painter.end();
    });
    if (EngineWindow* win = FindWindow(wh))
        win->requestRepaint();
}

void CommandHub::text(EngineWindow& w, const QString& text)
{
    if (!runningIn(w))
        return;
    const Handle c = m_run.command;
    // The event passes a bare pointer into this string, which therefore has to outlive the Raise
    // call.
    const std::u16string wide = text.toStdU16String();
    inHandler([&] { Raise<LcEventCmdStringProc>(EventKind::CmdString, c, LcText(wide.c_str())); });
}

void CommandHub::forgetWindow(Handle window)
{
    if (m_run.window == window)
        m_run = Run();
}

void CommandHub::clear()
{
    m_commands.clear();
    m_run = Run();
    m_depth = 0;
}

} // namespace engine::ui
