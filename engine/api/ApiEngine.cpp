// ApiEngine.cpp: start-up, shut-down, interface texts, error code, event
// registrations and colours.
#include "engine/api/ApiCommon.h"

#include <QFile>

using namespace engine;
using namespace engine::api;

namespace {

template <class Fn>
void Register(EventKind kind, Fn proc)
{
    TheEngine().events.set(kind, reinterpret_cast<EventTable::AnyCallback>(proc));
}

} // namespace

extern "C" {

LCAPI LcBool lcInitialize(void)
{
    return Guard<LcBool>(0, [] {
        TheEngine().initialized = true;
        TheEngine().errorCode = kErrorNone;
        return 1;
    });
}

LCAPI LcBool lcUninitialize(int32_t)
{
    return Guard<LcBool>(0, [] {
        TheEngine().shutdown();
        return 1;
    });
}

LCAPI LcBool lcStrFileLoad(LcText fileName)
{
    return Guard<LcBool>(0, [&] {
        QString path = FromText(fileName);
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            TheEngine().setError(kErrorFileNotFound);
            return 0;
        }
        // key=text lines in UTF-8; "#" and ";" start comments. Bounded.
        int lines = 0;
        while (!file.atEnd() && lines++ < 100000) {
            const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
                continue;
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            TheEngine().interfaceTexts.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
        return 1;
    });
}

LCAPI int32_t lcGetErrorCode(void)
{
    return TheEngine().errorCode;
}

LCAPI void lcEventsEnable(LcBool on)
{
    TheEngine().events.setEnabled(on != 0);
}

LCAPI void lcEventReturnCode(int32_t code)
{
    TheEngine().events.setReturnCode(code);
}

LCAPI void lcOnEventMouseMove(LcEventMouseMoveProc p) { Register(EventKind::MouseMove, p); }
LCAPI void lcOnEventMouseDown(LcEventMouseDownProc p) { Register(EventKind::MouseDown, p); }
LCAPI void lcOnEventMouseUp(LcEventMouseUpProc p) { Register(EventKind::MouseUp, p); }
LCAPI void lcOnEventMouseDblClk(LcEventMouseDblClkProc p) { Register(EventKind::MouseDblClk, p); }
LCAPI void lcOnEventMouseSnap(LcEventMouseSnapProc p) { Register(EventKind::MouseSnap, p); }
LCAPI void lcOnEventMouseLeave(LcEventMouseLeaveProc p) { Register(EventKind::MouseLeave, p); }
LCAPI void lcOnEventMouseWheel(LcEventMouseWheelProc p) { Register(EventKind::MouseWheel, p); }
LCAPI void lcOnEventKeyDown(LcEventKeyDownProc p) { Register(EventKind::KeyDown, p); }
LCAPI void lcOnEventPaint(LcEventPaintProc p) { Register(EventKind::Paint, p); }
LCAPI void lcOnEventZoom(LcEventZoomProc p) { Register(EventKind::Zoom, p); }
LCAPI void lcOnEventSelectView(LcEventSelectViewProc p) { Register(EventKind::SelectView, p); }
LCAPI void lcOnEventGetPoint(LcEventGetPointProc p) { Register(EventKind::GetPoint, p); }
LCAPI void lcOnEventAddCommand(LcEventAddCommandProc p) { Register(EventKind::AddCommand, p); }
LCAPI void lcOnEventCmdStart(LcEventCmdStartProc p) { Register(EventKind::CmdStart, p); }
LCAPI void lcOnEventCmdFinish(LcEventCmdFinishProc p) { Register(EventKind::CmdFinish, p); }
LCAPI void lcOnEventCmdMouseDown(LcEventCmdMouseDownProc p) { Register(EventKind::CmdMouseDown, p); }
LCAPI void lcOnEventCmdMouseUp(LcEventCmdMouseUpProc p) { Register(EventKind::CmdMouseUp, p); }
LCAPI void lcOnEventCmdMouseMove(LcEventCmdMouseMoveProc p) { Register(EventKind::CmdMouseMove, p); }
LCAPI void lcOnEventCmdString(LcEventCmdStringProc p) { Register(EventKind::CmdString, p); }
LCAPI void lcOnEventAddEntity(LcEventAddEntityProc p) { Register(EventKind::AddEntity, p); }
LCAPI void lcOnEventRegen(LcEventRegenProc p) { Register(EventKind::Regen, p); }
LCAPI void lcOnEventFioProgress(LcEventFioProgressProc p) { Register(EventKind::FioProgress, p); }
LCAPI void lcOnEventSelection(LcEventSelectionProc p) { Register(EventKind::Selection, p); }
LCAPI void lcOnEventPropChanged(LcEventPropChangedProc p) { Register(EventKind::PropChanged, p); }
LCAPI void lcOnEventGripSelect(LcEventGripSelectProc p) { Register(EventKind::GripSelect, p); }
LCAPI void lcOnEventGripMove(LcEventGripMoveProc p) { Register(EventKind::GripMove, p); }
LCAPI void lcOnEventEntErase(LcEventEntEraseProc p) { Register(EventKind::EntErase, p); }
LCAPI void lcOnEventEntMove(LcEventEntMoveProc p) { Register(EventKind::EntMove, p); }
LCAPI void lcOnEventEntRotate(LcEventEntRotateProc p) { Register(EventKind::EntRotate, p); }
LCAPI void lcOnEventEntScale(LcEventEntScaleProc p) { Register(EventKind::EntScale, p); }
LCAPI void lcOnEventEntMirror(LcEventEntMirrorProc p) { Register(EventKind::EntMirror, p); }
LCAPI void lcOnEventEntProp(LcEventEntPropProc p) { Register(EventKind::EntProp, p); }
LCAPI void lcOnEventHelp(LcEventHelpProc p) { Register(EventKind::Help, p); }
LCAPI void lcOnEventAddStr(LcEventAddStrProc p) { Register(EventKind::AddStr, p); }
LCAPI void lcOnEventFontReplace(LcEventFontReplaceProc p) { Register(EventKind::FontReplace, p); }

LCAPI int32_t lcColorToVal(LcText color, int32_t* o1, int32_t* o2, int32_t* o3, int32_t* o4, int32_t* o5)
{
    return Guard<int32_t>(0, [&] {
        const ColorInfo c = ParseColor(FromText(color));
        if (o1) *o1 = c.valid ? c.index : 0;
        if (o2) *o2 = c.kind;
        if (o3) *o3 = c.red;
        if (o4) *o4 = c.green;
        if (o5) *o5 = c.blue;
        return c.valid ? c.packed() : 0;
    });
}

LCAPI LcBool lcColorGetPalette(int32_t index, int32_t* red, int32_t* green, int32_t* blue)
{
    return Guard<LcBool>(0, [&] {
        int r = 0, g = 0, b = 0;
        const bool ok = PaletteColor(index, r, g, b);
        if (red) *red = r;
        if (green) *green = g;
        if (blue) *blue = b;
        return ok ? 1 : 0;
    });
}

} // extern "C"
