#pragma once
// CustomCommands.h: the program's own interactive commands (lcCreateCommand).
//
// Registration is engine-wide: a command registered through one window runs
// in any window. One command runs at a time. A run starts with CmdStart and
// ends with exactly one CmdFinish, however it ends (lcCmdExit, which inside a
// handler waits until the handler returns; lcWndStopCommand; Esc; another
// command starting). Command numbers 5104 window, 5107 block, 5108 view,
// 5109/5110 cursor are set by the engine; every other number is stored and
// stays readable after the run. A command whose 5150 the program set true
// only looks at the drawing: it starts in a drawing held for a run, which
// refuses to start every other.
#include "engine/model/Object.h"

#include <QPointF>
#include <QString>
#include <QVector>

namespace engine::ui {

class EngineWindow;

// Command number: the program's command only looks (true) or may change
// the drawing (false, the default).
constexpr int kCommandOnlyLooks = 5150;

class CommandObject : public Object {
public:
    CommandObject() : Object(ObjectKind::Command) {}
    int id = 0;
    QString name;
    int flag = 0;
    Handle registeredWith = 0;
    QVector<QPointF> points;       // lcCmdAddPoint / lcCmdGetPoint
};

class CommandHub {
public:
    static CommandHub& instance();

    // 0 when the id or the name (without regard to case) is already registered.
    Handle create(Handle window, int id, const QString& name, int flag);
    CommandObject* byId(int id) const;
    CommandObject* byName(const QString& name) const;
    CommandObject* command(Handle h) const;

    // Ends whatever runs, then starts `command` in `window`.
    void start(EngineWindow& window, CommandObject& command, int param);
    // lcCmdExit: deferred while a handler of the command runs.
    void requestExit();
    // lcWndStopCommand / Esc: ends the run of that window.
    void stopIn(const EngineWindow& window);
    void finishNow();

    CommandObject* running() const;
    Handle runningWindow() const { return m_run.window; }
    bool runningIn(const EngineWindow& window) const;

    // Dispatch of the window's input to the running command.
    void mouseDown(EngineWindow& w, int button, int flags, int px, int py, double x, double y);
    void mouseUp(EngineWindow& w, int button, int flags, int px, int py, double x, double y);
    void mouseMove(EngineWindow& w, int flags, int px, int py, double x, double y);
    void text(EngineWindow& w, const QString& text);

    // The window is going away (or the engine): forget the run without events.
    void forgetWindow(Handle window);
    void clear();

private:
    struct Run {
        Handle command = 0;
        Handle window = 0;
        uint64_t serial = 0;
        bool exitRequested = false;
    };
    template <class F>
    void inHandler(F&& call);
    void settle();

    QVector<Handle> m_commands;
    Run m_run;
    int m_depth = 0;
    uint64_t m_nextSerial = 1;
};

} // namespace engine::ui
