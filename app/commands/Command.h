#pragma once
// Command.h: ccCmd, the program's own interactive drawing command as the
// engine runs it: its identity, the members the commands share and one
// handler per engine event of the running command.
#include "drawing/document/PaintList.h"
#include "drawing/wrappers/Selection.h"
#include "engine/lcapi.h"

#include <QString>
#include <cstdint>
#include <memory>

class ccCmd;

// Called when a figure is complete: (id, command, entity, closed).
using CommandCompletion = void (*)(int32_t id, ccCmd* command, LcHandle entity, int32_t closed);

class ccCmd {
public:
    ccCmd(int32_t id, const QString& name, int32_t flag);
    virtual ~ccCmd() = default;
    ccCmd(const ccCmd&) = delete;
    ccCmd& operator=(const ccCmd&) = delete;

    // Creates the engine's command for that window; true when it has a handle.
    bool Register(LcHandle window);
    // True for a command that makes or changes nothing in the drawing: it
    // starts while a run is under way, which refuses every other.
    virtual bool OnlyLooks() const { return false; }
    bool MatchesHandle(LcHandle handle) const { return Handle != 0 && Handle == handle; }

    // ---- The handlers, in the engine's event order
    virtual void Start(int32_t parameter) = 0;
    virtual void Finish() = 0;
    virtual void MouseDown(int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) = 0;
    virtual void MouseUp(int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) = 0;
    virtual void MouseMove(LcDeviceContext dc, int32_t flags, int32_t xPixel, int32_t yPixel, double x, double y) = 0;
    virtual void TextEntered(const QString& text) = 0;

    int32_t Id;
    int32_t Operation = 0;
    LcHandle Handle = 0;
    bool Flag;
    QString Name;
    int32_t PenWidth = 3;
    int32_t Closed = 0;
    int32_t PenColor = 255;
    QString PromptText;
    std::unique_ptr<cSelect> Selection;
    LcHandle Prototype = 0;
    LcHandle TargetBlock = 0;
    CommandCompletion Completion = nullptr;
    std::unique_ptr<cLPaint> Points;
};

// A command whose handlers do nothing: the commands built on it override
// only the handlers they act in.
class ccIdle : public ccCmd {
public:
    using ccCmd::ccCmd;
    void Start(int32_t) override {}
    void Finish() override {}
    void MouseDown(int32_t, int32_t, int32_t, int32_t, double, double) override {}
    void MouseUp(int32_t, int32_t, int32_t, int32_t, double, double) override {}
    void MouseMove(LcDeviceContext, int32_t, int32_t, int32_t, double, double) override {}
    void TextEntered(const QString&) override {}
};

class ccHomographie : public ccIdle {
public:
    ccHomographie() : ccIdle(30004, QStringLiteral("HOMOGRAPHIE"), 0) {}
    bool OnlyLooks() const override { return true; }
};

class ccHelmert : public ccIdle {
public:
    ccHelmert() : ccIdle(30005, QStringLiteral("HELMERT"), 0) {}
    bool OnlyLooks() const override { return true; }
};
