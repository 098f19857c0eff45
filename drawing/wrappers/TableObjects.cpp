// TableObjects.cpp: the table-object wrappers, their find-or-add and copy
// operations and the layer data table.
#include "drawing/wrappers/TableObjects.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Utilities.h"
#include "drawing/wrappers/DataString.h"

#include <QImage>

// Wraps the named objects of a drawing, such as layers, text styles and blocks, as thin objects
// that hold one engine handle and read or write its properties on each call, with no cached
// values. The find, walk and add methods rebind the wrapper and also return the handle, with 0
// meaning that nothing was found or made, so a wrapper must be bound before its property methods
// are used. Layers also keep keyed text in a data property, which holds their column definitions
// and a table flag. Adding or finding a layer notifies one program-wide refresh handler, with this
// flag as its argument.
int32_t LayerRefreshFlag = 1;

namespace {

// One slot shared by the whole program; while it is null, refresh requests are dropped.
LayerRefreshHandler gLayerRefresh = nullptr;

// Keys inside a layer's data text. They are stored with the drawing object, so a changed spelling
// would no longer find entries written earlier.
const QString kColumnsKey = QStringLiteral("COL");
const QString kDataTableKey = QStringLiteral("TABLE");

} // namespace

void SetLayerRefreshHandler(LayerRefreshHandler handler)
{
    // Replaces the earlier handler rather than adding to it; passing null switches notification
    // off.
    gLayerRefresh = handler;
}

void RefreshLayerWindow(int32_t flag)
{
    if (gLayerRefresh)
        gLayerRefresh(flag);
}

LcHandle FindTableObject(LcHandle drawing, const QString& name, int32_t kind)
{
    // The name is passed on exactly as given, unlike in FindByName, which runs it through
    // BlankToSpace first. Callers treat a result of 0 as "no such object" and then add one.
    return lcDrwGetObjectByName(drawing, kind, name);
}

// ---- cTable

cTable::cTable(int32_t kind, int32_t currentProperty, LcHandle handle)
    : handle_(handle), kind_(kind), currentProperty_(currentProperty)
{
}

// Takes over the kind and the current-object property along with the handle, so later searches and
// SetCurrent act for the other wrapper's kind. Both wrappers then refer to the same drawing
// object; nothing in the drawing is duplicated.
void cTable::Assign(const cTable& other)
{
    handle_ = other.handle_;
    kind_ = other.kind_;
    currentProperty_ = other.currentProperty_;
    flag_ = other.flag_;
}

LcHandle cTable::First(LcHandle drawing)
{
    // The kind given to the constructor selects which table is walked. This starts a walk and must
    // come before Next, which steps on from the handle stored here.
    handle_ = lcDrwGetFirstObject(drawing, kind_);
    return handle_;
}

LcHandle cTable::Next(LcHandle drawing)
{
    // The stored handle is the walk's only position: code that rebinds the wrapper inside the loop
    // loses its place. The walk is over when the handle becomes 0.
    handle_ = lcDrwGetNextObject(drawing, handle_);
    return handle_;
}

// Steps from the object passed in instead of the stored handle, so a walk can go on after the
// wrapper has been bound to something else.
LcHandle cTable::NextAfter(LcHandle drawing, LcHandle object)
{
    handle_ = lcDrwGetNextObject(drawing, object);
    return handle_;
}

LcHandle cTable::FindByName(LcHandle drawing, const QString& name)
{
    // A failed search overwrites the earlier binding too, so the wrapper doesn't keep its old
    // object on a miss.
    handle_ = lcDrwGetObjectByName(drawing, kind_, BlankToSpace(name));
    return handle_;
}

LcHandle cTable::FindById(LcHandle drawing, int32_t id)
{
    handle_ = lcDrwGetObjectByID(drawing, kind_, id);
    return handle_;
}

int32_t cTable::GetId() const
{
    return lcPropGetInt(handle_, LC_PROP_TABLE_ID);
}

QString cTable::GetName() const
{
    return lcPropGetQString(handle_, LC_PROP_TABLE_NAME);
}

void cTable::SetName(const QString& name)
{
    // An empty or null name is replaced by the fixed placeholder text, so the engine isn't handed
    // an empty name from here.
    lcPropPutStr(handle_, LC_PROP_TABLE_NAME, name.isEmpty() ? QString::fromLatin1(LC_EMPTY_NAME_TEXT) : name);
}

QString cTable::GetDescription() const
{
    return lcPropGetQString(handle_, LC_PROP_TABLE_DESCRIPTION);
}

void cTable::SetDescription(const QString& text)
{
    lcPropPutStr(handle_, LC_PROP_TABLE_DESCRIPTION, BlankToSpace(text));
}

LcHandle cTable::GetDrawing() const
{
    return lcPropGetHandle(handle_, LC_PROP_TABLE_DRAWING);
}

int32_t cTable::GetInt1016() const
{
    return lcPropGetInt(handle_, LC_PROP_TABLE_CATEGORY);
}

int32_t cTable::GetParentId() const
{
    return lcPropGetInt(handle_, LC_PROP_TABLE_PARENT_ID);
}

void cTable::SetParentId(int32_t id)
{
    lcPropPutInt(handle_, LC_PROP_TABLE_PARENT_ID, id);
}

int32_t cTable::GetProp1018() const
{
    return lcPropGetInt(handle_, LC_PROP_TABLE_SAVED_VISIBILITY);
}

void cTable::SetProp1018(int32_t value)
{
    lcPropPutInt(handle_, LC_PROP_TABLE_SAVED_VISIBILITY, value);
}

int32_t cTable::GetProp1020() const
{
    return lcPropGetInt(handle_, LC_PROP_TABLE_VALUE_1020);
}

void cTable::SetCurrent()
{
    // The drawing is asked from the object itself, so the caller needn't supply it. Which of the
    // drawing's properties receives the handle was settled by the constructor, for instance
    // LC_PROP_DRW_LAYER for a layer.
    lcPropPutHandle(GetDrawing(), currentProperty_, handle_);
}

void cTable::MakeCurrent(LcHandle handle)
{
    handle_ = handle;
    SetCurrent();
}

LcHandle cTable::SetCurrentByName(LcHandle drawing, const QString& name)
{
    handle_ = lcDrwGetObjectByName(drawing, kind_, name);
    SetCurrent();
    return handle_;
}

int32_t cTable::Delete()
{
    // The owning drawing is read from the object before the deletion call runs. The wrapper keeps
    // the old handle afterwards, so bind it again before using it further, and in a walk fetch the
    // next object before deleting this one.
    return lcDrwDeleteObject(GetDrawing(), handle_);
}

// ---- cLayer

cLayer::cLayer() : cTable(LC_OBJ_LAYER, LC_PROP_DRW_LAYER) {}

cLayer::cLayer(LcHandle handle) : cTable(LC_OBJ_LAYER, LC_PROP_DRW_LAYER, handle) {}

bool cLayer::GetVisible() const
{
    return lcPropGetBool(handle_, LC_PROP_LAYER_VISIBLE) != 0;
}

// Hiding a layer changes only the layer's own property. Showing one that was hidden also shows its
// hidden entities, while setting an already visible layer visible again leaves individually hidden
// entities as they are.
void cLayer::SetVisible(bool on)
{
    // Must be worked out before the property is written: afterwards GetVisible would report the
    // new state and the change from hidden to visible could no longer be recognised.
    const bool shown = on && !GetVisible();
    lcPropPutBool(handle_, LC_PROP_LAYER_VISIBLE, on);
    if (!shown)
        return;
    // The layer tree hides the entities it lists with their layer: whoever
    // shows the layer again (the tree, the grid, an export window's tick)
    // shows them too, so that a layer that reads visible draws and exports
    // all it holds.
    const LcHandle model = lcDrwGetFirstObject(GetDrawing(), LC_OBJ_BLOCK);
    // Walks just the drawing's first block, so entities in other blocks keep their visibility. The
    // flag is written only where it is off, which avoids needless writes to entities already
    // shown.
    for (LcHandle e = lcBlockGetFirstEnt(model); e != 0; e = lcBlockGetNextEnt(model, e))
        if (lcPropGetHandle(e, LC_PROP_ENT_LAYER) == handle_ && lcPropGetBool(e, LC_PROP_ENT_VISIBLE) == 0)
            lcPropPutBool(e, LC_PROP_ENT_VISIBLE, true);
}

bool cLayer::GetLocked() const
{
    return lcPropGetBool(handle_, LC_PROP_LAYER_LOCKED) != 0;
}

void cLayer::SetLocked(bool on)
{
    lcPropPutBool(handle_, LC_PROP_LAYER_LOCKED, on);
}

bool cLayer::GetPrintable() const
{
    return lcPropGetBool(handle_, LC_PROP_LAYER_PRINTABLE) != 0;
}

void cLayer::SetPrintable(bool on)
{
    lcPropPutBool(handle_, LC_PROP_LAYER_PRINTABLE, on);
}

QString cLayer::GetColor() const
{
    return lcPropGetQString(handle_, LC_PROP_LAYER_COLOR_TEXT);
}

void cLayer::SetColor(const QString& color)
{
    lcPropPutStr(handle_, LC_PROP_LAYER_COLOR_TEXT, BlankToSpace(color));
}

int32_t cLayer::GetInt1127() const
{
    return lcPropGetInt(handle_, LC_PROP_LAYER_COLOR_NUMBER);
}

void cLayer::SetInt1127(int32_t value)
{
    lcPropPutInt(handle_, LC_PROP_LAYER_COLOR_NUMBER, value);
}

void cLayer::SetInt1129(int32_t value)
{
    lcPropPutInt(handle_, LC_PROP_LAYER_FILL_COLOR, value);
}

int32_t cLayer::GetColorValue() const
{
    return lcPropGetInt(handle_, LC_PROP_LAYER_COLOR_VALUE);
}

void cLayer::SetColorValue(int32_t value)
{
    lcPropPutInt(handle_, LC_PROP_LAYER_COLOR_VALUE, value);
}

void cLayer::SetColorValueCopy(int32_t value)
{
    // Goes to a property separate from the one SetColorValue writes, so storing the copy leaves
    // the layer's own colour value alone.
    lcPropPutInt(handle_, LC_PROP_TABLE_COLOR_COPY, value);
}

LcHandle cLayer::GetLinetype() const
{
    return lcPropGetHandle(handle_, LC_PROP_LAYER_LINETYPE);
}

void cLayer::SetLinetype(LcHandle linetype)
{
    lcPropPutHandle(handle_, LC_PROP_LAYER_LINETYPE, linetype);
}

int32_t cLayer::GetInt1132() const
{
    return lcPropGetInt(handle_, LC_PROP_LAYER_LINE_WIDTH);
}

void cLayer::SetProp1126(const QString& text)
{
    lcPropPutStr(handle_, LC_PROP_LAYER_COLOR_1126, BlankToSpace(text));
}

int32_t cLayer::GetGisType() const
{
    // Reads the same property as GetInt1016 in the base class, so SetGisType changes what both of
    // them return.
    return lcPropGetInt(handle_, LC_PROP_TABLE_CATEGORY);
}

void cLayer::SetGisType(int32_t type)
{
    lcPropPutInt(handle_, LC_PROP_TABLE_CATEGORY, type);
}

void cLayer::SetProp1020(int32_t value)
{
    lcPropPutInt(handle_, LC_PROP_TABLE_VALUE_1020, value);
}

void cLayer::SaveVisible()
{
    // Keeps the present visibility in the 1018 property as 1 or 0, so that SavedVisible can give
    // it back after the layer has been shown or hidden. Another call overwrites the earlier saved
    // state, and SetProp1018 writes the same storage.
    SetProp1018(GetVisible() ? 1 : 0);
}

bool cLayer::SavedVisible() const
{
    return GetProp1018() != 0;
}

// Colour, linetype and width count only when the layer has to be added; a layer found by name
// keeps its own. Either way the layer becomes the drawing's current one.
LcHandle cLayer::FindOrAdd(LcHandle drawing, const QString& name, const QString& color, LcHandle linetype,
                           int32_t width)
{
    handle_ = FindTableObject(drawing, name, LC_OBJ_LAYER);
    if (handle_ == 0)
        handle_ = lcDrwAddLayer(drawing, name, color, linetype, width);
    // Done for found and added layers alike, so the copy matches the present colour value. The
    // refresh that follows runs before the current layer is switched, so a handler that reads the
    // drawing's current layer still sees the previous one.
    SetColorValueCopy(GetColorValue());
    RefreshLayerWindow(LayerRefreshFlag);
    // If the layer could be neither found nor added, the drawing keeps its current layer.
    if (handle_ != 0)
        lcPropPutHandle(drawing, LC_PROP_DRW_LAYER, handle_);
    return handle_;
}

// Binds this wrapper to the layer of the same name in the destination, added if needed, and brings
// its properties in line with the source. An existing layer is overwritten, not kept as
// cTextStyle::CopyTo does. The destination's current layer isn't changed and no refresh is sent.
LcHandle cLayer::CopyTo(LcHandle destination, LcHandle source)
{
    // Constructing the wrapper only stores the handle, so no engine call is made before the test
    // for 0. With a source of 0 this wrapper keeps its earlier binding.
    const cLayer from(source);
    if (source == 0)
        return 0;
    const QString name = from.GetName();
    const QString color = from.GetColor();
    const int32_t width = from.GetInt1132();
    // A linetype handle belongs to its drawing: the destination's linetype of
    // the same name stands for it.
    LcHandle linetype = FindTableObject(destination, lcPropGetQString(source, LC_PROP_LAYER_LINETYPE), LC_OBJ_LINETYPE);
    // The source's own linetype handle may be reused only within the same drawing. Across
    // drawings, a name that isn't found leaves linetype at 0.
    if (linetype == 0 && destination == from.GetDrawing())
        linetype = from.GetLinetype();

    handle_ = FindTableObject(destination, name, LC_OBJ_LAYER);
    if (handle_ == 0) {
        handle_ = lcDrwAddLayer(destination, name, color, linetype, width);
    } else {
        SetColor(color);
        SetLinetype(linetype);
        lcPropPutInt(handle_, LC_PROP_LAYER_LINE_WIDTH, width);
    }
    if (handle_ == 0)
        return 0;
    // From here on the steps serve both branches, since the add call takes only name, colour,
    // linetype and width.
    SetProp1126(color);
    SetPrintable(from.GetPrintable());
    SetDescription(from.GetDescription());
    // The data text is replaced as a whole, so the column definitions and the data table flag come
    // across with it and keys that only the destination had are lost.
    lcPropPutStr(handle_, LC_PROP_TABLE_DATA, BlankToSpace(GetObjectText(source)));
    return handle_;
}

int32_t cLayer::Clear(LcHandle block)
{
    if (handle_ == 0)
        return 0;
    return lcLayerClear(handle_, block);
}

// Entities without a layer handle are counted for whichever layer asks. With this layer's handle
// 40 and entities on layers 40, 0 and 52, the answer is 2; counts summed over several layers can
// therefore exceed the number of entities.
int32_t cLayer::CountEntities(LcHandle block) const
{
    int32_t count = 0;
    for (LcHandle e = lcBlockGetFirstEnt(block); e != 0; e = lcBlockGetNextEnt(block, e)) {
        const LcHandle layer = lcPropGetHandle(e, LC_PROP_ENT_LAYER);
        if (layer == handle_ || layer == 0)
            ++count;
    }
    return count;
}

QString cLayer::GetColumnDefs() const
{
    return FindKeyValue(handle_, kColumnsKey);
}

void cLayer::SetColumnDefs(const QString& definitions)
{
    SetDataKey(kColumnsKey, definitions);
}

// Definitions are entries parted by "|", each with fields parted by a backslash; field 5 is the
// name compared and field 1 the index returned. For the entry 3\a\b\c\Area, asking for "Area"
// gives 3. The comparison is case-sensitive and the first match wins.
int32_t cLayer::GetColumnIndex(const QString& name) const
{
    const QString defs = GetColumnDefs();
    const QString pipe = QStringLiteral("|");
    const QString backslash = QStringLiteral("\\");
    for (int k = 1;; ++k) {
        const QString entry = GetField(defs, k, pipe);
        // The first empty entry ends the search, so entries after a doubled "|" are not reached.
        if (entry.isEmpty())
            return -1;
        if (GetField(entry, 5, backslash) == name) {
            bool ok = false;
            const int32_t index = GetField(entry, 1, backslash).toInt(&ok, 10);
            // A matching name whose index isn't a decimal number also answers -1, the same as a
            // missing column, and later entries with that name aren't tried.
            return ok ? index : -1;
        }
    }
}

QString cLayer::GetColumnValue(LcHandle entity, const QString& name) const
{
    // Column indexes have meaning only for this layer's definitions, so an entity on another layer
    // gets a null string rather than a value from an unrelated column.
    if (lcPropGetHandle(entity, LC_PROP_ENT_LAYER) != handle_)
        return QString();
    const int32_t n = GetColumnIndex(name);
    if (n == -1)
        return QString();
    return EntGetXDataByIndex(entity, n);
}

bool cLayer::GetDataTableFlag() const
{
    return FindKeyValue(handle_, kDataTableKey) == QLatin1String("1");
}

void cLayer::SetDataTableFlag(bool on)
{
    // Switching off removes the key instead of storing "0"; GetDataTableFlag accepts only "1", so
    // a missing key reads as false.
    SetDataKey(kDataTableKey, on ? QStringLiteral("1") : QString());
}

// Reads the whole data text, changes one key and writes the text back, which keeps the other keys.
// An empty value deletes the key, so a stored empty value can't be told from an absent one.
// Without a bound layer nothing happens.
void cLayer::SetDataKey(const QString& key, const QString& value)
{
    if (handle_ == 0)
        return;
    cXData data(GetObjectText(handle_));
    if (value.isEmpty())
        data.Delete(key);
    else
        data.Set(key, value);
    lcPropPutStr(handle_, LC_PROP_TABLE_DATA, BlankToSpace(data.Text()));
}

void ResetLayerFlag1020(LcHandle drawing)
{
    cLayer layer;
    // The wrapper is itself the cursor: First binds it, the body writes through it, and Next steps
    // on from it until the handle is 0.
    for (layer.First(drawing); layer.GetHandle() != 0; layer.Next(drawing))
        layer.SetProp1020(0);
}

// ---- cLineType

cLineType::cLineType() : cTable(LC_OBJ_LINETYPE, LC_PROP_DRW_LINETYPE) {}

// ---- cTextStyle

cTextStyle::cTextStyle() : cTable(LC_OBJ_TEXTSTYLE, LC_PROP_DRW_TEXTSTYLE) {}

cTextStyle::cTextStyle(LcHandle handle) : cTable(LC_OBJ_TEXTSTYLE, LC_PROP_DRW_TEXTSTYLE, handle) {}

QString cTextStyle::GetFont() const
{
    return lcPropGetQString(handle_, LC_PROP_TEXTSTYLE_FONT);
}

void cTextStyle::SetFont(const QString& font)
{
    lcPropPutStr(handle_, LC_PROP_TEXTSTYLE_FONT, font);
}

// Takes the property number as an argument so that CopyTo can run through lists of properties; the
// caller must pass one that holds a real value.
double cTextStyle::GetReal(int32_t property) const
{
    return lcPropGetFloat(handle_, property);
}

void cTextStyle::SetReal(int32_t property, double value)
{
    lcPropPutFloat(handle_, property, value);
}

int32_t cTextStyle::GetInt1181() const
{
    return lcPropGetInt(handle_, LC_PROP_TEXTSTYLE_INT_1181);
}

void cTextStyle::SetInt1181(int32_t value)
{
    lcPropPutInt(handle_, LC_PROP_TEXTSTYLE_INT_1181, value);
}

bool cTextStyle::GetBool(int32_t property) const
{
    return lcPropGetBool(handle_, property) != 0;
}

void cTextStyle::SetBool(int32_t property, bool on)
{
    lcPropPutBool(handle_, property, on);
}

LcHandle cTextStyle::FindOrAdd(LcHandle drawing, const QString& name, const QString& font)
{
    handle_ = FindTableObject(drawing, name, LC_OBJ_TEXTSTYLE);
    if (handle_ == 0)
        handle_ = lcDrwAddTextStyle(drawing, name, font);
    // Makes the style current whether it was found or added, and leaves the current style alone if
    // both failed. The font is used only for a new style.
    if (handle_ != 0)
        lcPropPutHandle(drawing, LC_PROP_DRW_TEXTSTYLE, handle_);
    return handle_;
}

// This wrapper stays bound to the source; the answer is the handle in the destination.
LcHandle cTextStyle::CopyTo(LcHandle destination) const
{
    // A style of the same name is returned untouched, even if its font or other values differ. In
    // that case the destination's current style stays as it was, whereas a newly added copy
    // becomes current through FindOrAdd.
    const LcHandle existing = FindTableObject(destination, GetName(), LC_OBJ_TEXTSTYLE);
    if (existing != 0)
        return existing;
    cTextStyle copy;
    copy.FindOrAdd(destination, GetName(), GetFont());
    copy.SetDescription(GetDescription());
    // Name and font went in through FindOrAdd; the rest is copied property by property. A style
    // property missing from these lists isn't carried over.
    for (const int32_t property : {LC_PROP_TEXTSTYLE_REAL_1177, LC_PROP_TEXTSTYLE_REAL_1178,
                                   LC_PROP_TEXTSTYLE_REAL_1179, LC_PROP_TEXTSTYLE_REAL_1180})
        copy.SetReal(property, GetReal(property));
    copy.SetInt1181(GetInt1181());
    for (const int32_t property : {LC_PROP_TEXTSTYLE_REAL_1184, LC_PROP_TEXTSTYLE_REAL_1185})
        copy.SetReal(property, GetReal(property));
    for (const int32_t property : {LC_PROP_TEXTSTYLE_BOOL_1182, LC_PROP_TEXTSTYLE_BOOL_1183})
        copy.SetBool(property, GetBool(property));
    return copy.GetHandle();
}

// ---- cBlock

cBlock::cBlock() : cTable(LC_OBJ_BLOCK, 0) {}

cBlock::cBlock(LcHandle handle) : cTable(LC_OBJ_BLOCK, 0, handle) {}

// The point (x, y) is used only when the block is added; a block found by name isn't moved to it.
LcHandle cBlock::FindOrAdd(LcHandle drawing, const QString& name, double x, double y)
{
    handle_ = FindTableObject(drawing, name, LC_OBJ_BLOCK);
    if (handle_ == 0)
        handle_ = lcDrwAddBlock(drawing, name, x, y);
    SetCurrent();
    return handle_;
}

int32_t cBlock::GetEntityCount() const
{
    return lcPropGetInt(handle_, LC_PROP_BLOCK_ENTITY_COUNT);
}

// Tries the plain name, then numbers from 1: if "Door" and "Door1" are taken, the answer is
// "Door2". Nothing is added or reserved, so add the block before asking for another name, or the
// same one comes back.
QString cBlock::FreeName(LcHandle drawing, const QString& name)
{
    if (FindTableObject(drawing, name, LC_OBJ_BLOCK) == 0)
        return name;
    for (int n = 1;; ++n) {
        const QString candidate = name + QString::number(n);
        if (FindTableObject(drawing, candidate, LC_OBJ_BLOCK) == 0)
            return candidate;
    }
}

// ---- cImage

cImage::cImage() : cTable(LC_OBJ_IMAGE, 0) {}

cImage::~cImage()
{
    // Releases Bitmap2 before Bitmap1, whatever order the members are declared in.
    Bitmap2.reset();
    Bitmap1.reset();
}

// ---- cView

cView::cView() : cTable(LC_OBJ_VIEW, 0) {}

cView::cView(LcHandle handle) : cTable(LC_OBJ_VIEW, 0, handle) {}

double cView::GetXMin() const
{
    return lcPropGetFloat(handle_, LC_PROP_VIEW_XMIN);
}

double cView::GetYMin() const
{
    return lcPropGetFloat(handle_, LC_PROP_VIEW_YMIN);
}

double cView::GetXMax() const
{
    return lcPropGetFloat(handle_, LC_PROP_VIEW_XMAX);
}

double cView::GetYMax() const
{
    return lcPropGetFloat(handle_, LC_PROP_VIEW_YMAX);
}

bool cView::GetGridVisible() const
{
    return lcPropGetBool(handle_, LC_PROP_VIEW_GRID) != 0;
}

void cView::SetGridVisible(bool on)
{
    lcPropPutBool(handle_, LC_PROP_VIEW_GRID, on);
}

bool cView::GetGridSnap() const
{
    return lcPropGetBool(handle_, LC_PROP_VIEW_GRID_SNAP) != 0;
}

void cView::SetGridSnap(bool on)
{
    lcPropPutBool(handle_, LC_PROP_VIEW_GRID_SNAP, on);
}

bool cView::GetObjectSnap() const
{
    return lcPropGetBool(handle_, LC_PROP_VIEW_OSNAP) != 0;
}

void cView::SetObjectSnap(bool on)
{
    lcPropPutBool(handle_, LC_PROP_VIEW_OSNAP, on);
}

int32_t cView::GetSnapModes() const
{
    return lcPropGetInt(handle_, LC_PROP_VIEW_OSNAP_MODES);
}

void cView::SetSnapModes(int32_t modes)
{
    // Replaces the whole value; to change part of it, read GetSnapModes first and write back the
    // combined result.
    lcPropPutInt(handle_, LC_PROP_VIEW_OSNAP_MODES, modes);
}

bool cView::GetPolar() const
{
    return lcPropGetBool(handle_, LC_PROP_VIEW_POLAR) != 0;
}

void cView::SetPolar(bool on)
{
    lcPropPutBool(handle_, LC_PROP_VIEW_POLAR, on);
}

bool cView::GetOrtho() const
{
    return lcPropGetBool(handle_, LC_PROP_VIEW_ORTHO) != 0;
}

void cView::SetOrtho(bool on)
{
    lcPropPutBool(handle_, LC_PROP_VIEW_ORTHO, on);
}

LcHandle cView::GetHandle1355() const
{
    return lcPropGetHandle(handle_, LC_PROP_VIEW_HANDLE_1355);
}
