// Document.cpp: the drawing document, its list and its coordinate conversions.
#include "drawing/document/Document.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/EventHub.h"
#include "drawing/document/PaintList.h"
#include "drawing/document/XRefs.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/EntityFactory.h"
#include "drawing/wrappers/Selection.h"

#include "platform/Messages.h"

#include <QProgressBar>
#include <algorithm>
#include <memory>
#include <optional>

namespace {

constexpr int32_t kDefaultWindowStyle = 263;

// The document list, in creation order.
std::vector<ccVec*>& Documents()
{
    static std::vector<ccVec*> documents;
    return documents;
}

} // namespace

int32_t ConvertVertexCallback(double x, double y, double /*z*/, double* newX, double* newY, double* /*newZ*/,
                              int32_t /*zero*/)
{
    double cx = 0.0;
    double cy = 0.0;
    const int answer = V ? V->Conversion.ConvertPoint(x, y, cx, cy) : 0;
    if (answer != 1)
        return 0;
    *newX = cx;
    *newY = cy;
    return 1;
}

// ---- cLV

int cLV::Count()
{
    return int(Documents().size());
}

ccVec* cLV::Item(int i)
{
    return i >= 0 && i < Count() ? Documents()[size_t(i)] : nullptr;
}

ccVec* cLV::FindByWindow(LcHandle window)
{
    for (ccVec* document : Documents())
        if (document->GetWindow() == window)
            return document;
    return V;
}

ccVec* cLV::FindByDrawing(LcHandle drawing)
{
    for (ccVec* document : Documents())
        if (document->GetDrawing() == drawing)
            return document;
    return V;
}

void cLV::Add(ccVec* document)
{
    Documents().push_back(document);
}

void cLV::Remove(ccVec* document)
{
    auto& documents = Documents();
    documents.erase(std::remove(documents.begin(), documents.end(), document), documents.end());
}

// ---- ccVec

ccVec::ccVec(QWidget* owner)
    : Drawing(LcHandle(0))
{
    Init(owner);
}

void ccVec::Init(QWidget* owner)
{
    EventHub::RegisterEngineCallbacks();
    // The references call back into the active document through these.
    XRefDocumentCalls.Redraw = [] {
        if (V)
            V->Redraw();
    };
    XRefDocumentCalls.SetFocus = [] {
        if (V)
            V->SetFocus();
    };
    XRefDocumentCalls.SetStatusText = &ccVec::SetStatusText;
    Selection = new cSelect;
    cLV::Add(this);
    PaintList = new cLPaint;
    Owner = owner;
    Drawing.Create();
    // During a run only the run changes the drawing (RunState.h).
    cRunState& runs = cRunState::Instance();
    lcDrwSetBusy(GetDrawing(), runs.HoldLevel());
    holdFollower_ = QObject::connect(&runs, &cRunState::HoldChanged, [this](int level) {
        lcDrwSetBusy(GetDrawing(), level);
    });
    Conversion.LoadProjectionFile(ProgramFolder() + QStringLiteral("france.txt"));
}

ccVec::~ccVec()
{
    QObject::disconnect(holdFollower_);
    Clear();
    cLV::Remove(this);
    {
        const cEngineEventsOff eventsOff;
        lcDeleteDrawing(GetDrawing());
    }
    CommandWindow = 0;
    Window = cWindow();
    delete Selection;
    delete PaintList;
    if (V == this)
        V = nullptr;
}

LcHandle ccVec::GetModelSpace() const
{
    return lcDrwGetFirstObject(GetDrawing(), LC_OBJ_BLOCK);
}

QString ccVec::GetFileName() const
{
    const QString name = lcPropGetQString(GetDrawing(), LC_PROP_DRW_FILENAME);
    return name.isEmpty() ? QStringLiteral(" ") : name;
}

cView ccVec::GetView() const
{
    return cView(lcPropGetHandle(GetWindow(), LC_PROP_WND_VIEW));
}

int ccVec::ForwardToMainView(int32_t ownerTag, int32_t eventNumber, EventCallback callback, LcHandle window,
                             int32_t reserved)
{
    cEventHandlerList* handlers = WorkspaceServices.Handlers;
    return handlers ? handlers->AddEventHandler(ownerTag, eventNumber, callback, window, reserved) : 0;
}

std::vector<EventCallback> ccVec::GetEventHandlers(int32_t eventNumber, LcHandle window, int32_t reserved) const
{
    const cEventHandlerList* handlers = WorkspaceServices.Handlers;
    return handlers ? handlers->GetEventHandlers(eventNumber, window, reserved) : std::vector<EventCallback>();
}

void ccVec::RefreshLayerDropDown() const
{
    cLayerDropDown* dropDown = WorkspaceServices.LayerDropDown;
    if (GetDrawing() != 0 && dropDown)
        dropDown->SetText(cLayer(lcPropGetHandle(GetDrawing(), LC_PROP_DRW_LAYER)).GetName());
}

void ccVec::ClearSelection()
{
    lcWndExeCommand(GetWindow(), LC_CMD_UNSELECT, 0);
    Redraw();
}

int32_t ccVec::Redraw()
{
    return lcWndRedraw(GetWindow());
}

void ccVec::Regen(LcHandle block)
{
    if (block != 0)
        lcDrwRegenViews(GetDrawing(), block);
    else
        lcWndExeCommand(GetWindow(), LC_CMD_REGEN, 0);
}

int32_t ccVec::ZoomExtents()
{
    return lcWndExeCommand(GetWindow(), LC_CMD_ZOOM_EXTENTS, 0);
}

void ccVec::Reset()
{
    lcWndExeCommand(GetWindow(), LC_CMD_REDRAW, 0);
}

void ccVec::SetFocus()
{
    lcWndSetFocus(GetWindow());
}

int32_t ccVec::FileOperation(int32_t code)
{
    int32_t result = 0;
    switch (code) {
    case 1:
        result = lcDrwLoad(GetDrawing(), QStringLiteral("<Dialog>"), Owner, GetWindow());
        break;
    case 2:
        result = lcDrwLoad(GetDrawing(), QStringLiteral("<Recent>"), Owner, GetWindow());
        break;
    case 3:
        result = NewDrawing(QString());
        break;
    case 4:
        result = lcDrwInsert(GetDrawing(), QStringLiteral("<Dialog>"), 2, Owner);
        break;
    case 5:
        result = lcDrwPurge(GetDrawing());
        break;
    case 6:
        result = lcDrwRegenViews(GetDrawing(), 0);
        break;
    case 7: // "Clear Extra data" and "Trier les tables": nothing to do, nothing failed
    case 8:
        result = 1;
        break;
    default:
        break;
    }
    const int32_t error = result == 0 ? lcGetErrorCode() : 0;
    if (result == 0 && error != LC_ERROR_SILENT && error != LC_ERROR_BUSY)
        platform::ShowError(QStringLiteral("Impossible de charger le fichier"), QStringLiteral("Talvoren"));
    SetFocus();
    return result;
}

void ccVec::Clear()
{
    PaintList->Clear();
    if (cEventHandlerList* handlers = WorkspaceServices.Handlers)
        handlers->RemoveEventHandlers(GetWindow());
    // A window's own document removes only the references of its own
    // drawing (never "every drawing", which the handle 0 would mean).
    if (XRefs && !OwnDrawingOnly)
        XRefs->RemoveForDrawing(0);
    else if (XRefs && GetDrawing() != 0)
        XRefs->RemoveForDrawing(GetDrawing());
}

int32_t ccVec::NewDrawing(const QString& name)
{
    Clear();
    // The layer window shows the active document: a window's own document
    // leaves it alone.
    cLayerWindowService* layers = OwnDrawingOnly ? nullptr : WorkspaceServices.LayerWindow;
    if (layers)
        layers->ResetGisLayers();
    Drawing.SetInt414(LC_NEW_DRW_COLOR_414);
    Drawing.SetInt416(LC_NEW_DRW_COLOR_416);
    Drawing.SetInt418(LC_NEW_DRW_COLOR_418);
    GetView().SetGridVisible(false);
    lcDrwNew(GetDrawing(), name, GetWindow());
    if (layers)
        layers->FillTree();
    return 1;
}

bool ccVec::CreateWindowAndDrawing(LcSysWindow parent, int32_t left, int32_t top, int32_t width, int32_t height,
                                   int32_t style)
{
    std::optional<cEngineEventsOff> eventsOff(std::in_place);
    Window.Create(parent, style == 0 ? kDefaultWindowStyle : style, left, top, width, height);
    CommandWindow = GetWindow();
    lcWndSetPropwin(GetWindow(), PropWnd.GetHandle());
    lcWndSetCmdwin(GetWindow(), kCommandLineWindow);
    NewDrawing(QString());
    Window.SetText310(QStringLiteral("DESSIN"));
    GetView().SetGridVisible(false);
    eventsOff.reset();
    return GetDrawing() != 0;
}

namespace {

// One point converted by the trial pass: where it was and where it goes.
struct stConvertedPoint {
    double x, y, newX, newY;
};

// The trial pass of an entity's conversion: every point converted, nothing
// written; then the replay pass writes the points the trial converted.
struct stTrial {
    std::vector<stConvertedPoint> points;
    bool refused = false;
    size_t next = 0;
};
stTrial* gTrial = nullptr;

int32_t TrialCallback(double x, double y, double, double*, double*, double*, int32_t)
{
    double cx = 0.0;
    double cy = 0.0;
    const int answer = V ? V->Conversion.ConvertPoint(x, y, cx, cy) : 0;
    if (answer == 1)
        gTrial->points.push_back({x, y, cx, cy});
    else
        gTrial->refused = true;
    return 0;
}

int32_t ReplayCallback(double x, double y, double z, double* newX, double* newY, double* newZ, int32_t zero)
{
    if (gTrial->next < gTrial->points.size()) {
        const stConvertedPoint& p = gTrial->points[gTrial->next];
        if (p.x == x && p.y == y) {
            ++gTrial->next;
            *newX = p.newX;
            *newY = p.newY;
            return 1;
        }
    }
    // A point the trial did not see in this order: converted on its own.
    return ConvertVertexCallback(x, y, z, newX, newY, newZ, zero);
}

// The dashes of an entity's linetype keep their length on the ground: its
// linetype scale follows the scale of V's conversion at its first point.
// The transforms that replace their entity copy the scale onto the new one.
void ConvertLinetypeScale(LcHandle handle)
{
    int32_t code = 0;
    std::unique_ptr<cEnt> entity = NewEntWrapper(handle, code);
    double x = 0.0, y = 0.0, z = 0.0;
    int32_t flag = 0;
    if (!V || !entity || code == LC_ENT_HATCH || entity->GetVertex(0, x, y, z, flag) == -1)
        return;
    const double scale = lcPropGetFloat(handle, LC_PROP_ENT_LINETYPE_SCALE);
    const PointConverter convert = [](double px, double py, double& nx, double& ny) {
        return V->Conversion.ConvertPoint(px, py, nx, ny) == 1;
    };
    stLocalMap map;
    if (scale > 0.0 && stLocalMap::Measure(convert, x, y, scale, map))
        lcPropPutFloat(handle, LC_PROP_ENT_LINETYPE_SCALE, scale * map.Scale());
}

// Runs the entity's transform with the callback on its own trial record.
void Transform(LcHandle handle, TransformCallback callback, stTrial& trial)
{
    int32_t code = 0;
    std::unique_ptr<cEnt> entity = NewEntWrapper(handle, code);
    if (!entity)
        return;
    stTrial* outer = gTrial;
    gTrial = &trial;
    entity->TransformPoints(callback);
    gTrial = outer;
}

} // namespace

int32_t ccVec::ConvertSet(bool removeHatches)
{
    LastConversion = stConversionReport();
    // The trial runs on a copy of each entity in a block of its own, since
    // some transforms replace their entity before they move its points.
    const LcHandle drawing = GetDrawing();
    const LcHandle trialBlock = lcDrwAddBlock(drawing, cBlock::FreeName(drawing, QStringLiteral("$CONVERSION")), 0, 0);
    for (int32_t i = 0; i < Selection->Count(); ++i) {
        if (ConversionProgress)
            ConversionProgress(i, Selection->Count());
        const LcHandle handle = Selection->Item(i);
        const int32_t code = EntType(handle);
        if (removeHatches && code == LC_ENT_HATCH) {
            cEnt(handle).Erase(1);
            ++LastConversion.HatchesRemoved;
            continue;
        }
        stTrial trial;
        Transform(lcBlockAddClone(trialBlock, handle), TrialCallback, trial);
        lcBlockClear(trialBlock, 0);
        if (trial.refused || trial.points.empty()) {
            LastConversion.Unconverted.push_back(handle);
            continue;
        }
        ConvertLinetypeScale(handle);
        Transform(handle, ReplayCallback, trial);
        // The hatch transform adds the converted hatch beside its source.
        if (code == LC_ENT_HATCH)
            cEnt(handle).Erase(1);
        ++LastConversion.Converted;
    }
    lcDrwDeleteObject(drawing, trialBlock);
    return LastConversion.Converted;
}

int32_t ccVec::ConvertDrawing()
{
    return Convert(true);
}

int32_t ccVec::ConvertSelection()
{
    return Convert(false);
}

int32_t ccVec::Convert(bool wholeDrawing)
{
    const LcHandle modelSpace = GetModelSpace();
    LastConversion = stConversionReport();
    if (V && V->Conversion.SourceIndex == V->Conversion.DestIndex)
        return 0;
    Selection->Clear();
    if (wholeDrawing)
        Selection->SelectBlock(modelSpace, 0, false, false);
    else
        Selection->AddEngineSelection(modelSpace);
    int32_t entities = 0;
    for (LcHandle e = lcBlockGetFirstEnt(modelSpace); e; e = lcBlockGetNextEnt(modelSpace, e))
        ++entities;
    const bool everyEntity = Selection->Count() == entities;
    const int32_t count = ConvertSet(wholeDrawing);
    LastConversion.EveryEntity = everyEntity && LastConversion.Unconverted.empty();
    Selection->SetBlock(modelSpace);
    Selection->Clear();
    Regen(0);
    ZoomExtents();
    return count;
}

void ccVec::OnAddEntity(LcHandle drawing, LcHandle block, LcHandle entity)
{
    EventHub::CallHandlers<EventHub::AddEntityHandler>(GetEventHandlers(LC_EVENT_ADD_ENTITY, drawing), drawing,
                                                       int32_t(block), int32_t(entity));
}

void ccVec::Activate()
{
    V = this;
    FProto = Proto;
    if (Proto)
        Proto->LoadPrototypes(QString());
    lcWndSetPropwin(GetWindow(), PropWnd.GetHandle());
    lcWndSetCmdwin(GetWindow(), kCommandLineWindow);
    PropWnd.Update(1);
    lcCmdSetFocus(kCommandLineWindow);
    SetFocus();
}

void ccVec::SetStatusText(int panel, const QString& text)
{
    if (V && V->StatusBar)
        V->StatusBar->SetPanelText(panel, text);
}

// ---- cV

cV::cV(QWidget* owner)
    : ccVec(owner)
{
    if (WorkspaceServices.MakeDefinitionsEditor)
        Proto = WorkspaceServices.MakeDefinitionsEditor(owner);
}
