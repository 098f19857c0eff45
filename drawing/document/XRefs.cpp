// XRefs.cpp: external drawing references.
#include "drawing/document/XRefs.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace {

constexpr int32_t kStatusActivity = 2;

void ShowActivity(const QString& text)
{
    if (XRefDocumentCalls.SetStatusText)
        XRefDocumentCalls.SetStatusText(kStatusActivity, text);
}

// A layer of the referenced drawing that has entities, and its look.
struct stSourceLayer {
    LcHandle handle = 0;
    QString name;
    QString color;
    QString linetype;
    int32_t width = 0;
};

// The block of a drawing whose entities a reference takes and receives.
LcHandle ReferenceBlock(LcHandle drawing)
{
    return lcPropGetHandle(drawing, LC_PROP_DRW_BLOCK_518);
}

void RebuildLayerTree()
{
    if (cLayerWindowService* layers = WorkspaceServices.LayerWindow)
        layers->FillTree();
}

// The layers of a drawing in table order.
std::vector<LcHandle> Layers(LcHandle drawing)
{
    // The handles are gathered before anything is done with them, so callers can add or delete
    // layers while looping over the result without disturbing the First/Next walk.
    std::vector<LcHandle> layers;
    cLayer walk;
    for (LcHandle h = walk.First(drawing); h != 0; h = walk.Next(drawing))
        layers.push_back(h);
    return layers;
}

// The layers of the referenced drawing that have entities in its block, in
// the drawing's order.
std::vector<stSourceLayer> SourceLayers(LcHandle drawing, LcHandle block)
{
    // One selection is reused for each layer and cleared first, as the count must be that of the
    // current layer alone. A layer without entities in the block is left out and so gets no
    // content layer.
    std::vector<stSourceLayer> sources;
    cSelect set;
    for (LcHandle h : Layers(drawing)) {
        set.Clear();
        set.SelectBlock(block, h, false, false);
        if (set.Count() == 0)
            continue;
        const cLayer layer(h);
        sources.push_back(
            {h, layer.GetName(), layer.GetColor(), lcPropGetQString(h, LC_PROP_LAYER_LINETYPE), layer.GetInt1132()});
    }
    return sources;
}

// The name itself when neither it nor any of its content names ("name_L")
// is a layer of the drawing; otherwise the name followed by "~" and the first
// number from 2 that gives such free names.
QString FreeBaseName(LcHandle drawing, const QString& name, const std::vector<stSourceLayer>& sources)
{
    // With name "Plan" and a source layer "Walls", an existing "Plan_Walls" is enough to reject
    // "Plan", even if "Plan" itself is free. The next try is "Plan~2", which needs "Plan~2_Walls"
    // free as well.
    auto taken = [&](const QString& layer) { return FindTableObject(drawing, layer, LC_OBJ_LAYER) != 0; };
    auto free = [&](const QString& base) {
        return !taken(base) && std::none_of(sources.cbegin(), sources.cend(), [&](const stSourceLayer& s) {
            return taken(base + QLatin1Char('_') + s.name);
        });
    };
    QString base = name;
    for (int n = 2; !free(base); ++n)
        base = name + QLatin1Char('~') + QString::number(n);
    return base;
}

} // namespace

// ---- cUnXRef

cUnXRef::~cUnXRef()
{
    // Unload works on OwnerDrawing, so the owner drawing must still exist when a loaded reference
    // is destroyed.
    Unload();
    if (RefDrawing != 0) {
        const cEngineEventsOff eventsOff;
        lcDeleteDrawing(RefDrawing);
    }
}

int32_t cUnXRef::GetParentId(const cLayer& layer)
{
    return layer.GetParentId();
}

bool cUnXRef::ReadFile()
{
    ShowActivity( QStringLiteral("Lecture du fichier ") + RefFile + QStringLiteral("..."));
    // A nonzero RefDrawing is what tells Load that the file has been read. Each failure therefore
    // leaves it 0, and the half-made drawing is deleted first so that it does not leak.
    RefDrawing = lcCreateDrawing();
    if (RefDrawing == 0)
        return false;
    if (lcDrwLoad(RefDrawing, RefFile, nullptr, 0) == 0) {
        lcDeleteDrawing(RefDrawing);
        RefDrawing = 0;
        return false;
    }
    lcPropPutInt(RefDrawing, LC_PROP_DRW_VALUE_429, 0);
    cSelect points;
    points.SelectBlock(ReferenceBlock(RefDrawing), 0, false, false);
    points.SetPointsFlag3105(true);
    return true;
}

std::vector<LcHandle> cUnXRef::ContentLayers() const
{
    std::vector<LcHandle> content;
    // Without this test an unloaded reference would claim every layer whose parent id is 0, and
    // SetVisible, SetLocked and SetGrey would change layers that are not its own.
    if (RefLayerId == 0)
        return content;
    for (LcHandle h : Layers(OwnerDrawing))
        if (cLayer(h).GetParentId() == RefLayerId)
            content.push_back(h);
    return content;
}

LcHandle cUnXRef::Load()
{
    if (ChangeRefusedDuringRun())
        return Handle();
    if (RefLayerId != 0)
        return Handle();
    // Held in an optional so that the guard can end in the middle of the function, before the
    // focus call, the tree rebuild and the error message.
    std::optional<cEngineEventsOff> eventsOff(std::in_place);
    LayerRefreshFlag = 0;
    const LcHandle currentLayer = lcPropGetHandle(OwnerDrawing, LC_PROP_DRW_LAYER);
    // A drawing read earlier is used again, so a load after Unload, and thus Reload, clones from
    // memory without reading the file a second time.
    const bool read = RefDrawing != 0 || ReadFile();
    if (read)
        MakeLayers();
    if (OwnerDrawing != 0 && currentLayer != 0)
        lcPropPutHandle(OwnerDrawing, LC_PROP_DRW_LAYER, currentLayer);
    eventsOff.reset();
    ShowActivity( QString());
    if (XRefDocumentCalls.SetFocus)
        XRefDocumentCalls.SetFocus();
    LayerRefreshFlag = 1;
    RebuildLayerTree();
    // The failure is reported last, so a failed read also passes through the restoring of the
    // current layer, the events and the refresh flag.
    if (!read)
        ShowError(QStringLiteral("Impossible de charger le fichier"));
    return Handle();
}

// Builds the loaded state in a fixed order: choose free names, make the reference layer, then one
// content layer per source layer with its clones, and finally remove the layers the clones brought
// along.
void cUnXRef::MakeLayers()
{
    const LcHandle source = ReferenceBlock(RefDrawing);
    // The source layers are needed before the name is chosen, because FreeBaseName tests the
    // content names too.
    const std::vector<stSourceLayer> sources = SourceLayers(RefDrawing, source);
    const QString base = FreeBaseName(OwnerDrawing, LayerName, sources);
    cLayer own;
    // On failure RefLayerId is still 0, so the reference counts as not loaded and a later Load
    // tries again.
    if (own.FindOrAdd(OwnerDrawing, base, QStringLiteral("7"), 0, 0) == 0)
        return;
    RefLayerId = own.GetId();
    LoadedLayerName = base;
    // With id 12 the reference layer gets parent -12 and its content layers get 12. ContentLayers,
    // which compares with 12, thus finds the content without the reference layer itself.
    own.SetParentId(-RefLayerId);
    own.SetGisType(LC_LAYER_CATEGORY_REFERENCE);
    own.SetDescription(QStringLiteral("REF :") + RefFile);
    own.SetLocked(true);
    const LcHandle target = ReferenceBlock(OwnerDrawing);
    // A clone brings its source layer along; the clone goes onto its content
    // layer at once, and the layer it brought goes again, so that an unload
    // leaves the drawing's layers as the load found them.
    const std::vector<LcHandle> before = Layers(OwnerDrawing);
    std::vector<LcHandle> made{own.GetHandle()};
    cSelect set;
    for (const stSourceLayer& s : sources) {
        set.Clear();
        set.SelectBlock(source, s.handle, false, false);
        cLayer content;
        // The linetype is looked up by name because a handle from the referenced drawing means
        // nothing in the owner drawing.
        const LcHandle linetype = FindTableObject(OwnerDrawing, s.linetype, LC_OBJ_LINETYPE);
        // A content layer that cannot be made is skipped with its entities, and the other layers
        // are still loaded.
        if (content.FindOrAdd(OwnerDrawing, base + QLatin1Char('_') + s.name, s.color, linetype, s.width) == 0)
            continue;
        content.SetLocked(true);
        lcDrwRegenViews(OwnerDrawing, content.GetHandle());
        content.SetParentId(RefLayerId);
        made.push_back(content.GetHandle());
        for (int32_t i = 0; i < set.Count(); ++i) {
            const LcHandle clone = lcBlockAddClone(target, set.Item(i));
            cEnt(clone).SetLayer(content.GetHandle());
            lcDrwRegenViews(OwnerDrawing, clone);
        }
    }
    // Only a layer that is new since the snapshot, not made by this load and empty is deleted. If
    // the user already had a layer "Walls" and the source has one too, it is in the snapshot and
    // stays.
    for (LcHandle h : Layers(OwnerDrawing)) {
        if (std::find(before.begin(), before.end(), h) != before.end()
            || std::find(made.begin(), made.end(), h) != made.end())
            continue;
        set.Clear();
        set.SelectBlock(target, h, false, true);
        if (set.Count() == 0)
            lcDrwDeleteObject(OwnerDrawing, h);
    }
}

int32_t cUnXRef::Unload()
{
    if (ChangeRefusedDuringRun())
        return 0;
    if (RefLayerId == 0)
        return 0;
    // The layers are collected first and deleted in a second loop; each is cleared of its entities
    // in the block before it goes.
    std::vector<LcHandle> layers;
    for (LcHandle h : Layers(OwnerDrawing)) {
        const cLayer layer(h);
        if (layer.GetId() == RefLayerId || layer.GetParentId() == RefLayerId)
            layers.push_back(h);
    }
    const LcHandle block = ReferenceBlock(OwnerDrawing);
    for (LcHandle h : layers) {
        cLayer(h).Clear(block);
        lcDrwDeleteObject(OwnerDrawing, h);
    }
    // Zero marks the reference as unloaded: a second Unload answers 0 and Load may run again.
    // RefDrawing is kept for that load.
    RefLayerId = 0;
    LoadedLayerName.clear();
    lcDrwRegenViews(OwnerDrawing, 0);
    RebuildLayerTree();
    return 1;
}

LcHandle cUnXRef::Reload()
{
    if (ChangeRefusedDuringRun())
        return Handle();
    // The result is ignored, so reloading a reference that is not loaded is simply a load.
    Unload();
    const LcHandle handle = Load();
    // The new clones come from the referenced drawing and carry no grey, so the stored colour must
    // go back to 0.
    GreyColor = 0;
    lcDrwRegenViews(OwnerDrawing, 0);
    return handle;
}

int32_t cUnXRef::SetVisible(int32_t flag)
{
    if (ChangeRefusedDuringRun())
        return 0;
    Visible = flag;
    // Hiding an unloaded reference loads nothing; the loop then finds no layers and the answer is
    // 0, as it is after a failed load.
    if (RefLayerId == 0 && flag)
        Load();
    int32_t count = 0;
    for (LcHandle h : ContentLayers()) {
        cLayer(h).SetVisible(flag != 0);
        ++count;
    }
    if (XRefDocumentCalls.Redraw)
        XRefDocumentCalls.Redraw();
    return count;
}

int32_t cUnXRef::SetLocked(int32_t flag)
{
    if (ChangeRefusedDuringRun())
        return 0;
    int32_t count = 0;
    // The reference layer is not among the content layers, so unlocking the content leaves it
    // locked.
    for (LcHandle h : ContentLayers()) {
        cLayer(h).SetLocked(flag != 0);
        ++count;
    }
    lcDrwRegenViews(OwnerDrawing, 0);
    Locked = flag;
    return count;
}

int32_t cUnXRef::SetGrey(int32_t colour)
{
    if (ChangeRefusedDuringRun())
        return GreyColor;
    // Greying overwrites a property of the clones, so their own colours return only by cloning
    // again. With GreyColor 8, colour 0 and Visible 1 this reloads; with Visible 0 the code goes
    // on and writes 0 to the entities instead.
    if (GreyColor != 0 && colour == 0 && Visible != 0) {
        Reload();
        GreyColor = 0;
        return 0;
    }
    const LcHandle block = ReferenceBlock(OwnerDrawing);
    for (LcHandle h : ContentLayers()) {
        // Every entity of the layer, hidden or locked as the content layers are.
        cSelect set;
        set.SelectBlock(block, h, false, true);
        set.SetBlockRefProp(colour);
    }
    GreyColor = colour;
    lcDrwRegenViews(OwnerDrawing, 0);
    if (XRefDocumentCalls.Redraw)
        XRefDocumentCalls.Redraw();
    return colour;
}

// ---- cXRef

cXRef::~cXRef()
{
    RemoveForDrawing(0);
}

cUnXRef* cXRef::Item(int i) const
{
    return i >= 0 && i < Count() ? items_[size_t(i)].get() : nullptr;
}

cUnXRef* cXRef::FindByFile(const QString& path) const
{
    // The owner drawing is not compared, so when two drawings refer to the same file the one
    // listed first is found.
    for (const auto& item : items_)
        if (item->RefFile == path)
            return item.get();
    return nullptr;
}

cUnXRef* cXRef::FindOrAdd(LcHandle owner, const QString& path, const QString& displayName,
                          const QString& layerName)
{
    if (ChangeRefusedDuringRun())
        return nullptr;
    // File and owner together identify a reference. When one is found, the names passed in are
    // ignored and it keeps those it has.
    for (const auto& item : items_)
        if (item->RefFile == path && item->OwnerDrawing == owner)
            return item.get();
    auto reference = std::make_unique<cUnXRef>();
    reference->RefFile = path;
    reference->DisplayName = displayName;
    reference->OwnerDrawing = owner;
    reference->RefLayerId = 0;
    reference->LayerName = layerName.isEmpty() ? displayName : layerName;
    // The list owns the reference through a pointer, so the address answered stays valid when the
    // vector grows, until the reference is removed.
    items_.push_back(std::move(reference));
    return items_.back().get();
}

void cXRef::RemoveForDrawing(LcHandle drawing)
{
    if (ChangeRefusedDuringRun())
        return;
    // Each reference is taken out of the list before it is destroyed, so the
    // list stays whole while its unload runs.
    for (size_t i = 0; i < items_.size();) {
        // The index advances only past a kept item, since erasing moves the next one into place i.
        // Owners A, B, A with drawing A: the first goes, B is passed at index 0, the last goes at
        // index 1.
        if (drawing != 0 && items_[i]->OwnerDrawing != drawing) {
            ++i;
            continue;
        }
        std::unique_ptr<cUnXRef> reference = std::move(items_[i]);
        items_.erase(items_.begin() + std::ptrdiff_t(i));
    }
}

int cXRef::IndexOf(const cUnXRef* reference) const
{
    // Only addresses are compared and the argument is never dereferenced, so an unlisted pointer
    // just gives -1.
    for (int i = 0; i < Count(); ++i)
        if (items_[size_t(i)].get() == reference)
            return i;
    return -1;
}

int cXRef::Remove(cUnXRef* reference)
{
    if (ChangeRefusedDuringRun())
        return -1;
    const int index = IndexOf(reference);
    if (index < 0)
        return -1;
    // The reference is destroyed on return, when the list no longer holds it; the caller's pointer
    // is invalid from then on.
    std::unique_ptr<cUnXRef> taken = std::move(items_[size_t(index)]);
    items_.erase(items_.begin() + index);
    return index;
}

void cXRef::UnselectNonSelectable(LcHandle drawing)
{
    for (const auto& item : items_)
        if (item->OwnerDrawing == drawing && item->Selectable == 0 && item->Handle() != 0)
            item->Select(0);
}
