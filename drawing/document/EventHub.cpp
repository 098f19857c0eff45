// EventHub.cpp: the engine event hub: the 35 callbacks, the document each
// event belongs to, the documents' own work and the handler dispatch.
#include "drawing/document/EventHub.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/PaintList.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/document/XRefs.h"
#include "drawing/wrappers/TableObjects.h"

#include <QCursor>
#include <QPoint>
#include <QProgressBar>

namespace EventHub {

namespace {

// The engine type code of a layer.
constexpr int32_t kLayerTypeCode = 1;

// Status bar pane numbers passed to ccVec::SetStatusText: the cursor position goes to pane 0, and
// progress texts to pane 2, so neither overwrites the other.
constexpr int32_t kStatusCoordinates = 0;
constexpr int32_t kStatusActivity = 2;

// The document of an event raised for an entity.
ccVec* FindByEntity(LcHandle entity)
{
    // An entity event carries no window or drawing, so the owning drawing is read from the entity
    // itself and the document is searched by that.
    return cLV::FindByDrawing(lcPropGetHandle(entity, LC_PROP_ENT_DRAWING));
}

// The handlers of an event of a found document, called with the parameters.
template <class Handler, class... Args>
int32_t Dispatch(const ccVec& document, int32_t number, LcHandle window, Args... args)
{
    // Handler must be the type that belongs to the event number: the list stores untyped pointers,
    // and CallHandlers casts each one back to Handler before calling it. The compiler cannot check
    // that pairing. With no matching handler the sum is 0.
    return CallHandlers<Handler>(document.GetEventHandlers(number, window), args...);
}

// A window event: the document by window, its handlers and their sum.
template <class Handler, class... Args>
std::optional<int32_t> WindowEvent(int32_t number, LcHandle window, Args... args)
{
    // A window without a document gives nullopt, which is different from a sum of 0: nullopt sends
    // no code to the engine, while 0 is sent.
    const ccVec* document = cLV::FindByWindow(window);
    if (!document)
        return std::nullopt;
    // The window is passed twice on purpose: first as the filter for the lookup, then as the first
    // argument each handler receives.
    return Dispatch<Handler>(*document, number, window, window, args...);
}

// An entity event: the document by the entity's drawing, every handler of
// the event whatever its window, and their sum.
template <class Handler, class... Args>
std::optional<int32_t> EntityEvent(int32_t number, LcHandle entity, Args... args)
{
    const ccVec* document = FindByEntity(entity);
    if (!document)
        return std::nullopt;
    // The filter 0 matches records of every window, so a handler bound to window 5 and one bound
    // to 0 are both called. The entity takes the place of the window as the first handler
    // argument.
    return Dispatch<Handler>(*document, number, 0, entity, args...);
}

// Writes the cursor position to the status bar, either converted to the destination system or as
// the raw drawing coordinates. The raw form is also the fallback when the conversion is switched
// on but ConvertPoint does not answer 1, so newX and newY are read only after a success.
void ShowCursorCoordinates(ccVec& document, double x, double y)
{
    GeoConversion::CConversion& conversion = document.Conversion;
    double newX = 0.0;
    double newY = 0.0;
    QString text;
    // Degrees with six decimals, metres with three.
    if (conversion.ShowConverted && conversion.ConvertPoint(x, y, newX, newY) == 1) {
        // The number of decimals follows the system being displayed, so the destination decides
        // here and the source system decides in the other branch.
        const QString destination = conversion.GetDestSystem();
        const int decimals = conversion.IsGeographic(destination) ? 6 : 3;
        // Only converted coordinates carry the system name in front, which lets the user tell them
        // from raw ones: name, two spaces, x, three spaces, y.
        text = destination + QStringLiteral("  ") + FormatNumber(decimals, 0, newX)
               + QStringLiteral("   ") + FormatNumber(decimals, 0, newY);
    } else {
        const int decimals = conversion.IsGeographic(conversion.GetSourceSystem()) ? 6 : 3;
        text = FormatNumber(decimals, 0, x) + QStringLiteral("   ") + FormatNumber(decimals, 0, y);
    }
    ccVec::SetStatusText(kStatusCoordinates, text);
}

// Leaves the maximum alone: for file progress it arrives in a separate LC_FIO_MAXIMUM event, and
// until then the bar keeps the range of its previous use.
void StartProgress(QProgressBar& bar, const QString& text)
{
    ccVec::SetStatusText(kStatusActivity, text);
    bar.show();
    bar.setMinimum(0);
    bar.setValue(0);
}

// Ends both regeneration and file progress. The bar keeps its last value and range while hidden,
// so each start has to set up what it needs again.
void EndProgress(QProgressBar& bar)
{
    ccVec::SetStatusText(kStatusActivity, QString());
    bar.hide();
}

// Hands a code to the engine when there is one.
void Answer(std::optional<int32_t> code)
{
    // This tests whether a code is present, not its value, so an answer of 0 still reaches the
    // engine.
    if (code)
        lcEventReturnCode(*code);
}

// ---- The callbacks registered with the engine

void CbMouseMove(LcHandle w, int32_t b, int32_t f, int32_t px, int32_t py, double x, double y)
{
    // The engine's callback types return void, so a small wrapper like this one stands between the
    // engine and each On... function that answers a code. The code is handed over only after the
    // On... function has finished, including its handlers and the document's own work.
    Answer(OnMouseMove(w, b, f, px, py, x, y));
}
void CbMouseDown(LcHandle w, int32_t b, int32_t f, int32_t px, int32_t py, double x, double y)
{
    Answer(OnMouseDown(w, b, f, px, py, x, y));
}
void CbMouseUp(LcHandle w, int32_t b, int32_t f, int32_t px, int32_t py, double x, double y)
{
    Answer(OnMouseUp(w, b, f, px, py, x, y));
}
void CbMouseDblClk(LcHandle w, int32_t b, int32_t f, int32_t px, int32_t py, double x, double y)
{
    Answer(OnMouseDblClk(w, b, f, px, py, x, y));
}
void CbMouseSnap(LcHandle w, int32_t a, int32_t b, int32_t c, int32_t d) { Answer(OnMouseSnap(w, a, b, c, d)); }
void CbMouseLeave(LcHandle w) { Answer(OnMouseLeave(w)); }
void CbMouseWheel(LcHandle w, int32_t a, int32_t b) { Answer(OnMouseWheel(w, a, b)); }
void CbKeyDown(LcHandle w, int32_t a, int32_t b, int32_t c, int32_t d) { Answer(OnKeyDown(w, a, b, c, d)); }
void CbPaint(LcHandle w, LcHandle v, int32_t word, LcDeviceContext dc, int32_t a, int32_t b, int32_t c, int32_t d)
{
    Answer(OnPaint(w, v, word, dc, a, b, c, d));
}
void CbZoom(LcHandle w, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
            int32_t i, int32_t j)
{
    Answer(OnZoom(w, a, b, c, d, e, f, g, h, i, j));
}
void CbSelectView(LcHandle w, int32_t word) { Answer(OnSelectView(w, word)); }
void CbGetPoint(LcHandle w, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f)
{
    Answer(OnGetPoint(w, a, b, c, d, e, f));
}
// The entity wrappers work like the window ones: an entity whose drawing has no document produces
// no return code at all.
void CbGripMove(LcHandle e, double x, double y, LcBool flag) { Answer(OnGripMove(e, x, y, flag)); }
void CbEntErase(LcHandle e) { Answer(OnEntErase(e)); }
void CbEntMove(LcHandle e, double dx, double dy, LcBool flag) { Answer(OnEntMove(e, dx, dy, flag)); }
void CbEntRotate(LcHandle e, double x, double y, double a, LcBool flag) { Answer(OnEntRotate(e, x, y, a, flag)); }
void CbEntScale(LcHandle e, double x, double y, double s, LcBool flag) { Answer(OnEntScale(e, x, y, s, flag)); }
void CbEntMirror(LcHandle e, double x1, double y1, double x2, double y2, LcBool flag)
{
    Answer(OnEntMirror(e, x1, y1, x2, y2, flag));
}
void CbEntProp(LcHandle e, int32_t word) { Answer(OnEntProp(e, word)); }

} // namespace

// Hands the engine plain function pointers that hold no document; the document is found anew for
// each event. Registering again for another document therefore passes the same pointers. An event
// that returns a code must be registered through its Cb... wrapper, the others directly.
void RegisterEngineCallbacks()
{
    lcOnEventMouseMove(&CbMouseMove);
    lcOnEventMouseDown(&CbMouseDown);
    lcOnEventMouseUp(&CbMouseUp);
    lcOnEventMouseDblClk(&CbMouseDblClk);
    lcOnEventMouseSnap(&CbMouseSnap);
    lcOnEventMouseLeave(&CbMouseLeave);
    lcOnEventMouseWheel(&CbMouseWheel);
    lcOnEventKeyDown(&CbKeyDown);
    lcOnEventPaint(&CbPaint);
    lcOnEventZoom(&CbZoom);
    lcOnEventSelectView(&CbSelectView);
    lcOnEventGetPoint(&CbGetPoint);
    // The command, drawing and progress functions from here on return void and already have the
    // engine's signature, so they need no wrapper.
    lcOnEventAddCommand(&OnAddCommand);
    lcOnEventCmdStart(&OnCmdStart);
    lcOnEventCmdFinish(&OnCmdFinish);
    lcOnEventCmdMouseDown(&OnCmdMouseDown);
    lcOnEventCmdMouseUp(&OnCmdMouseUp);
    lcOnEventCmdMouseMove(&OnCmdMouseMove);
    lcOnEventCmdString(&OnCmdString);
    lcOnEventAddEntity(&OnAddEntity);
    lcOnEventRegen(&OnRegen);
    lcOnEventFioProgress(&OnFioProgress);
    lcOnEventSelection(&OnSelection);
    lcOnEventPropChanged(&OnPropChanged);
    // Grip selection is an entity event without a return code, so it is registered directly,
    // unlike the entity events after it.
    lcOnEventGripSelect(&OnGripSelect);
    lcOnEventGripMove(&CbGripMove);
    lcOnEventEntErase(&CbEntErase);
    lcOnEventEntMove(&CbEntMove);
    lcOnEventEntRotate(&CbEntRotate);
    lcOnEventEntScale(&CbEntScale);
    lcOnEventEntMirror(&CbEntMirror);
    lcOnEventEntProp(&CbEntProp);
    lcOnEventHelp(&OnHelp);
    lcOnEventAddStr(&OnAddStr);
    lcOnEventFontReplace(&OnFontReplace);
    lcOnEventRefused(&OnRefused);
}

// ---- Window events

std::optional<int32_t> OnMouseMove(LcHandle window, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel,
                                   double x, double y)
{
    ccVec* document = cLV::FindByWindow(window);
    if (!document)
        return std::nullopt;
    // The coordinates are written before the handlers run, so a status text set by a handler
    // during this move is not overwritten by this event.
    ShowCursorCoordinates(*document, x, y);
    return Dispatch<MouseHandler>(*document, LC_EVENT_MOUSE_MOVE, window, window, button, flags, xPixel, yPixel, x,
                                  y);
}

std::optional<int32_t> OnMouseDown(LcHandle window, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel,
                                   double x, double y)
{
    const ccVec* document = cLV::FindByWindow(window);
    if (!document)
        return std::nullopt;
    // Both values must be exactly 2. Button 2 with flags 6, for instance, is not taken here and
    // goes to the handlers like any other press.
    if (button == 2 && flags == 2) {
        if (cSnapMenu* menu = WorkspaceServices.SnapMenu) {
            // The menu is placed with the global screen position from Qt, not with xPixel and
            // yPixel from the event.
            const QPoint at = QCursor::pos();
            menu->ShowMenu(at.x(), at.y());
        }
        // The answer is 1 even when no snap menu service is set, so this press never reaches the
        // handlers in either case.
        return 1;
    }
    return Dispatch<MouseHandler>(*document, LC_EVENT_MOUSE_DOWN, window, window, button, flags, xPixel, yPixel, x,
                                  y);
}

std::optional<int32_t> OnMouseUp(LcHandle window, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel,
                                 double x, double y)
{
    // The four mouse events share one handler type, so the event number alone decides which
    // subscriptions are called.
    return WindowEvent<MouseHandler>(LC_EVENT_MOUSE_UP, window, button, flags, xPixel, yPixel, x, y);
}

std::optional<int32_t> OnMouseDblClk(LcHandle window, int32_t button, int32_t flags, int32_t xPixel,
                                     int32_t yPixel, double x, double y)
{
    return WindowEvent<MouseHandler>(LC_EVENT_MOUSE_DBLCLK, window, button, flags, xPixel, yPixel, x, y);
}

std::optional<int32_t> OnMouseSnap(LcHandle window, int32_t word1, int32_t word2, int32_t word3, int32_t word4)
{
    return WindowEvent<MouseSnapHandler>(LC_EVENT_MOUSE_SNAP, window, word1, word2, word3, word4);
}

std::optional<int32_t> OnMouseLeave(LcHandle window)
{
    // The argument pack is empty here: a leave handler receives the window and nothing else.
    return WindowEvent<MouseLeaveHandler>(LC_EVENT_MOUSE_LEAVE, window);
}

std::optional<int32_t> OnMouseWheel(LcHandle window, int32_t word1, int32_t word2)
{
    return WindowEvent<MouseWheelHandler>(LC_EVENT_MOUSE_WHEEL, window, word1, word2);
}

std::optional<int32_t> OnKeyDown(LcHandle window, int32_t word1, int32_t word2, int32_t word3, int32_t word4)
{
    return WindowEvent<KeyDownHandler>(LC_EVENT_KEY_DOWN, window, word1, word2, word3, word4);
}

std::optional<int32_t> OnPaint(LcHandle window, LcHandle view, int32_t word, LcDeviceContext dc, int32_t word1,
                               int32_t word2, int32_t word3, int32_t word4)
{
    const ccVec* document = cLV::FindByWindow(window);
    if (!document)
        return std::nullopt;
    // The sum is kept before the overlay is painted, so painting has no influence on the code
    // returned. The overlay is drawn last and thus lands on top of whatever the handlers drew in
    // the same device context.
    const int32_t sum = Dispatch<PaintHandler>(*document, LC_EVENT_PAINT, window, window, view, word, dc, word1,
                                               word2, word3, word4);
    document->PaintList->Paint(window, dc);
    return sum;
}

std::optional<int32_t> OnZoom(LcHandle window, int32_t word1, int32_t word2, int32_t word3, int32_t word4,
                              int32_t word5, int32_t word6, int32_t word7, int32_t word8, int32_t word9,
                              int32_t word10)
{
    // The words are forwarded unchanged and in the engine's order. Their number has to fit
    // ZoomHandler, otherwise the call inside CallHandlers does not compile.
    return WindowEvent<ZoomHandler>(LC_EVENT_ZOOM, window, word1, word2, word3, word4, word5, word6, word7, word8,
                                    word9, word10);
}

std::optional<int32_t> OnSelectView(LcHandle window, int32_t word)
{
    return WindowEvent<SelectViewHandler>(LC_EVENT_SELECT_VIEW, window, word);
}

std::optional<int32_t> OnGetPoint(LcHandle window, int32_t word1, int32_t word2, int32_t word3, int32_t word4,
                                  int32_t word5, int32_t word6)
{
    return WindowEvent<GetPointHandler>(LC_EVENT_GET_POINT, window, word1, word2, word3, word4, word5, word6);
}

// ---- Commands

void OnAddCommand(LcHandle window)
{
    // Commands are registered only for a window that belongs to a known document, and only once
    // the registry exists; otherwise the event is ignored.
    if (cLV::FindByWindow(window) && LCmdRegistry)
        LCmdRegistry->RegisterAll(window);
}

void OnCmdStart(LcHandle command, int32_t parameter)
{
    // The command events carry a command handle and no window, so no document is looked up.
    // Without a registry they are dropped.
    if (LCmdRegistry)
        LCmdRegistry->OnCmdStart(command, parameter);
}

void OnCmdFinish(LcHandle command)
{
    if (LCmdRegistry)
        LCmdRegistry->OnCmdFinish(command);
}

void OnCmdMouseDown(LcHandle command, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x,
                    double y)
{
    if (LCmdRegistry)
        LCmdRegistry->OnCmdMouseDown(command, button, flags, xPixel, yPixel, x, y);
}

void OnCmdMouseUp(LcHandle command, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel, double x,
                  double y)
{
    if (LCmdRegistry)
        LCmdRegistry->OnCmdMouseUp(command, button, flags, xPixel, yPixel, x, y);
}

void OnCmdMouseMove(LcHandle command, LcDeviceContext dc, int32_t flags, int32_t xPixel, int32_t yPixel, double x,
                    double y)
{
    if (LCmdRegistry)
        LCmdRegistry->OnCmdMouseMove(command, dc, flags, xPixel, yPixel, x, y);
}

void OnCmdString(LcHandle command, LcText text)
{
    // A null text becomes an empty string. fromUtf16 reads up to the terminating zero and copies,
    // so the registry receives a string that does not depend on the engine's buffer.
    if (LCmdRegistry)
        LCmdRegistry->OnCmdString(command, text ? QString::fromUtf16(text) : QString());
}

// ---- Events of the active document

void OnAddEntity(LcHandle object, int32_t word1, int32_t word2)
{
    // The object serves as the window filter too, so the handlers called are those registered for
    // window 0 or for this very handle. The sum is discarded because this event returns no code.
    if (V)
        Dispatch<AddEntityHandler>(*V, LC_EVENT_ADD_ENTITY, object, object, word1, word2);
}

void OnRegen(LcHandle /*drawing*/, LcHandle /*block*/, int32_t percent)
{
    // A missing document and a document without a progress bar are treated alike: the event is
    // ignored.
    QProgressBar* bar = V ? V->ProgressBar : nullptr;
    if (!bar)
        return;
    // The range is set to 0 to 100 each time because file progress on the same bar may have left
    // another maximum. Percent 0 then continues to setValue below, 42 only moves the bar, and 100
    // ends the display.
    if (percent == 0) {
        ccVec::SetStatusText(kStatusActivity, QStringLiteral("Regénération ..."));
        bar->setMinimum(0);
        bar->setMaximum(100);
        bar->show();
    }
    if (percent > 99) {
        // Returns before setValue, so the finished bar is hidden without first being moved to its
        // end.
        EndProgress(*bar);
        return;
    }
    bar->setValue(percent);
}

void OnFioProgress(LcHandle drawing, int32_t mode, int32_t value, int32_t word)
{
    if (!V)
        return;
    Dispatch<FioProgressHandler>(*V, LC_EVENT_FIO_PROGRESS, drawing, drawing, mode, value, word);
    // V is read again because a handler may have changed or closed the active document. From here
    // on a non-null bar also implies a non-null V, which the loading case relies on.
    QProgressBar* bar = V ? V->ProgressBar : nullptr;
    if (!bar)
        return;
    switch (mode) {
    case LC_FIO_LOADING:
        // Value 0 marks the start of loading, and any other value marks its end.
        if (value == 0) {
            StartProgress(*bar, QStringLiteral("Chargement ..."));
        } else {
            EndProgress(*bar);
            // The layer flags are reset before the layer tree is filled, so the tree is built from
            // the layers as they stand after the reset.
            ResetLayerFlag1020(V->GetDrawing());
            if (cLayerWindowService* layers = WorkspaceServices.LayerWindow)
                layers->FillTree();
        }
        break;
    case LC_FIO_SAVING:
        // Saving uses the same start and end convention as loading, but has no layer work to do
        // afterwards.
        if (value == 0)
            StartProgress(*bar, QStringLiteral("Sauvegarde ..."));
        else
            EndProgress(*bar);
        break;
    case LC_FIO_MAXIMUM:
        // The maximum has to arrive before the positions: QProgressBar ignores a value outside its
        // range. With a maximum of 500, position 250 shows as half.
        bar->setMaximum(value);
        break;
    case LC_FIO_POSITION:
        bar->setValue(value);
        break;
    default:
        break;
    }
}

// ---- Events of a drawing

void OnSelection(LcHandle drawing, int32_t word1, int32_t word2, int32_t word3, int32_t word4, int32_t word5)
{
    // The document is found by drawing rather than taken from V, so a selection in a drawing that
    // is not active is served too.
    const ccVec* document = cLV::FindByDrawing(drawing);
    if (!document)
        return;
    Dispatch<SelectionHandler>(*document, LC_EVENT_SELECTION, drawing, drawing, word1, word2, word3, word4, word5);
    // Because this comes after the dispatch, handlers can still see references selected that are
    // about to be unselected.
    if (XRefs)
        XRefs->UnselectNonSelectable(drawing);
}

void OnPropChanged(LcHandle drawing, int32_t word, LcHandle object)
{
    const ccVec* document = cLV::FindByDrawing(drawing);
    if (!document)
        return;
    // This runs for every property change, whatever the object's type, so the handlers already
    // find an up-to-date drop-down.
    document->RefreshLayerDropDown();
    Dispatch<PropChangedHandler>(*document, LC_EVENT_PROP_CHANGED, drawing, drawing, word, object);
    // The type is read from the changed object itself, so changes to other objects leave the layer
    // window alone.
    if (lcPropGetInt(object, LC_PROP_ENT_TYPE) == kLayerTypeCode)
        if (cLayerWindowService* layers = WorkspaceServices.LayerWindow)
            layers->Refresh(LayerRefreshFlag);
}

// ---- Entity events

void OnGripSelect(LcHandle entity, int32_t word1, int32_t word2, int32_t word3, int32_t word4, int32_t word5)
{
    // The optional sum is dropped, since the engine expects no code for a grip selection.
    EntityEvent<GripSelectHandler>(LC_EVENT_GRIP_SELECT, entity, word1, word2, word3, word4, word5);
}

std::optional<int32_t> OnGripMove(LcHandle entity, double x, double y, LcBool flag)
{
    return EntityEvent<GripMoveHandler>(LC_EVENT_GRIP_MOVE, entity, x, y, flag);
}

std::optional<int32_t> OnEntErase(LcHandle entity)
{
    return EntityEvent<EntEraseHandler>(LC_EVENT_ENT_ERASE, entity);
}

std::optional<int32_t> OnEntMove(LcHandle entity, double dx, double dy, LcBool flag)
{
    // The displacement and flag pass through untouched; any effect on the move comes from the
    // summed answers given to the engine.
    return EntityEvent<EntMoveHandler>(LC_EVENT_ENT_MOVE, entity, dx, dy, flag);
}

std::optional<int32_t> OnEntRotate(LcHandle entity, double x, double y, double angle, LcBool flag)
{
    return EntityEvent<EntRotateHandler>(LC_EVENT_ENT_ROTATE, entity, x, y, angle, flag);
}

std::optional<int32_t> OnEntScale(LcHandle entity, double x, double y, double scale, LcBool flag)
{
    return EntityEvent<EntScaleHandler>(LC_EVENT_ENT_SCALE, entity, x, y, scale, flag);
}

std::optional<int32_t> OnEntMirror(LcHandle entity, double x1, double y1, double x2, double y2, LcBool flag)
{
    return EntityEvent<EntMirrorHandler>(LC_EVENT_ENT_MIRROR, entity, x1, y1, x2, y2, flag);
}

std::optional<int32_t> OnEntProp(LcHandle entity, int32_t word)
{
    return EntityEvent<EntPropHandler>(LC_EVENT_ENT_PROP, entity, word);
}

// ---- The rest

void OnHelp(LcHandle drawing, int32_t context)
{
    // The document is only tested for existence: help opens for a drawing that belongs to one, and
    // only when a help service is set.
    if (cLV::FindByDrawing(drawing))
        if (cHelpViewer* help = WorkspaceServices.Help)
            help->ShowContext(context);
}

void OnAddStr() {}

void OnFontReplace(LcHandle, int32_t, int32_t) {}

void OnRefused(LcHandle, int32_t)
{
    // Neither parameter is used, so the refusal is reported the same way whichever drawing or
    // source it came from, without a document lookup.
    RefusedDuringRun();
}

} // namespace EventHub
