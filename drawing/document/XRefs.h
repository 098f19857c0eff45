#pragma once
// XRefs.h: external drawing references. A reference's file is read once into
// an engine drawing of its own; its entities are cloned into the user's
// drawing onto locked content layers grouped under one reference layer, which
// can be shown, hidden, locked, greyed, reloaded and unloaded together.
// cXRef is the list of references (the one list is XRefs), cUnXRef one
// reference.
//
// Layer tree links (layer property 1017): the reference's own layer holds
// minus its own id, each content layer holds the reference layer's id. Only
// those layers belong to a reference: a layer is the reference's own when its
// id is the reference layer id, and a content layer when its parent id is
// that id exactly. A load never takes over a layer that already exists: when
// the reference's layer name, or one of its content layer names, is taken in
// the user's drawing, the reference gets names no layer has.
#include "drawing/wrappers/BlockRefs.h"

#include "engine/lcapi.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class cLayer;

// What a reference asks of the active document: to be redrawn, to take the
// focus, and to show a text in its status bar's activity panel. The document
// side installs these when it builds a document (the references reach the
// document only through them); a null entry does nothing, as when no
// document is active.
struct stXRefDocumentCalls {
    void (*Redraw)() = nullptr;
    void (*SetFocus)() = nullptr;
    void (*SetStatusText)(int panel, const QString& text) = nullptr;
};

inline stXRefDocumentCalls XRefDocumentCalls;

class cUnXRef : public cBlockRef {
public:
    cUnXRef() = default;
    // Unloads the reference and deletes the drawing its file was read into.
    ~cUnXRef() override;
    cUnXRef(const cUnXRef&) = delete;
    cUnXRef& operator=(const cUnXRef&) = delete;

    // Reads the file when it has not been read yet and clones its entities
    // into the owner drawing, onto locked content layers under the locked
    // reference layer. A file the engine cannot read shows "Impossible de
    // charger le fichier", makes no layer and is read again by the next load.
    // The owner drawing's current layer is the same afterwards. A reference
    // already loaded is left as it is. Answers the block-reference handle.
    LcHandle Load();
    // Clears and deletes the reference's own layer and its content layers;
    // answers 1, or 0 when nothing was loaded.
    int32_t Unload();
    // Unload, Load, GreyColor := 0, regeneration; answers the block-reference handle.
    LcHandle Reload();
    // Shows or hides the content layers (loading first when shown and not
    // loaded); answers the number of layers changed.
    int32_t SetVisible(int32_t flag);
    // Locks or unlocks the content layers; answers the number of layers changed.
    int32_t SetLocked(int32_t flag);
    // Greys the content with the colour value; 0 on a greyed visible
    // reference reloads it with its own colours. Answers the colour, or 0
    // after a restore.
    int32_t SetGrey(int32_t colour);
    void SetSelectable(int32_t flag) { Selectable = flag; }
    // Layer property 1017 of the layer.
    static int32_t GetParentId(const cLayer& layer);

    QString RefFile;          // full path of the referenced file; the key of cXRef::FindByFile
    QString DisplayName;      // the name shown for the reference
    QString LayerName;        // name of the reference layer and prefix of its content layers
    LcHandle RefDrawing = 0;  // drawing holding the file read; 0 until a load reads it
    LcHandle OwnerDrawing = 0;
    int32_t RefLayerId = 0;   // id of the reference layer in the owner drawing; 0 when not loaded
    int32_t Visible = 0;
    int32_t Locked = 0;
    int32_t GreyColor = 0;    // 0 when not greyed
    int32_t Selectable = 0;   // 1 when the reference may stay selected
    // The name the loaded reference layer has: LayerName, or a free name when
    // LayerName or one of its content names was taken. Empty when not loaded.
    QString LoadedLayerName;

private:
    // Reads the file into RefDrawing; false (RefDrawing discarded) when the
    // engine cannot read it.
    bool ReadFile();
    // The reference layer, the content layers and the clones of a load.
    void MakeLayers();
    // The handles of the owner drawing's layers whose parent id is RefLayerId.
    std::vector<LcHandle> ContentLayers() const;
};

class cXRef {
public:
    cXRef() = default;
    // Removes (unloads and destroys) every reference.
    ~cXRef();
    cXRef(const cXRef&) = delete;
    cXRef& operator=(const cXRef&) = delete;

    int Count() const { return int(items_.size()); }
    // Reference i; null outside 0 to Count() - 1.
    cUnXRef* Item(int i) const;
    // The first reference whose file is the path exactly; null when none.
    cUnXRef* FindByFile(const QString& path) const;
    // The reference of the file for that owner drawing, or a new one (not
    // loaded) appended to the list; an empty layer name stands for the
    // display name.
    cUnXRef* FindOrAdd(LcHandle owner, const QString& path, const QString& displayName, const QString& layerName);
    // Removes and destroys every reference of that drawing, or every
    // reference when the drawing is 0.
    void RemoveForDrawing(LcHandle drawing);
    // The position of the reference; -1 when not listed.
    int IndexOf(const cUnXRef* reference) const;
    // Destroys the reference and takes it out of the list; answers its former
    // index, or -1 (nothing destroyed) when it is not listed.
    int Remove(cUnXRef* reference);
    // Unselects, in its block, the block reference of every reference of that
    // drawing that may not stay selected.
    void UnselectNonSelectable(LcHandle drawing);

private:
    std::vector<std::unique_ptr<cUnXRef>> items_;
};

// The one list of external references, created and destroyed by the CAD view
// window; null while it does not exist.
inline cXRef* XRefs = nullptr;
