#pragma once
// Document.h: the drawing document ccVec (concrete class cV): one engine
// drawing, the engine window that shows it, a selection set, an overlay paint
// list and a coordinate conversion, and the one place from which the rest of
// the program reaches them; cLV, the list of documents by which the event hub
// finds the document an engine event belongs to. The active document is V
// (WorkspaceServices.h).
#include "drawing/common/CoordConversion.h"
#include "drawing/document/EventHandlers.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/DrawingWrappers.h"
#include "drawing/wrappers/TableObjects.h"

#include "engine/lcapi.h"

#include <QMetaObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QProgressBar;
class QWidget;
class cLPaint;
class cSelect;

// What the last coordinate conversion of a document did.
struct stConversionReport {
    int32_t Converted = 0;               // entities whose every point was converted
    std::vector<LcHandle> Unconverted;   // entities left as they were, in drawing order
    int32_t HatchesRemoved = 0;          // hatches erased by the whole-drawing conversion
    // Every entity of the model space was converted: the drawing is in the
    // destination system now, not only some of its objects.
    bool EveryEntity = false;
};

class ccVec {
public:
    // Builds the document with its own engine drawing (no window yet) and
    // appends it to cLV; the owner's window is the parent of its boxes.
    explicit ccVec(QWidget* owner);
    // Clears the document, removes it from cLV and deletes its drawing; the
    // engine window lives and dies with its parent window. The active document
    // pointer V is cleared when it pointed at this document.
    virtual ~ccVec();
    ccVec(const ccVec&) = delete;
    ccVec& operator=(const ccVec&) = delete;

    LcHandle GetDrawing() const { return Drawing.GetHandle(); }
    LcHandle GetWindow() const { return Window.GetHandle(); }
    // The drawing's first block, which holds its entities.
    LcHandle GetModelSpace() const;
    // Drawing property 402, or " " when the drawing has no file name.
    QString GetFileName() const;
    // The view shown in the window (window property 302).
    cView GetView() const;

    // Registers an engine-event handler with the CAD view window's list
    // (cEventHandlerList::AddEventHandler); 0 when there is no list.
    int ForwardToMainView(int32_t ownerTag, int32_t eventNumber, EventCallback callback, LcHandle window,
                          int32_t reserved = 0);
    // The handlers of an event for a window (0: any), from the CAD view
    // window's list; empty when there is no list. Used by the event hub.
    std::vector<EventCallback> GetEventHandlers(int32_t eventNumber, LcHandle window, int32_t reserved = 0) const;

    // Writes the current layer's name into the layer drop-down, when the
    // document has a drawing and the drop-down exists.
    void RefreshLayerDropDown() const;
    // Engine command 129, then Redraw.
    void ClearSelection();
    int32_t Redraw();
    // With a block, regenerates the drawing's views for it; with 0, engine
    // window command 120.
    void Regen(LcHandle block);
    int32_t ZoomExtents();
    // Engine window command 1003.
    void Reset();
    void SetFocus();

    // One engine file operation on the drawing: 1 load by the engine's file
    // dialog, 2 load from its recent files, 3 new drawing (NewDrawing), 4
    // insert by dialog, 5 purge, 6 regenerate the views; 7 and 8 make no engine
    // call and answer 1. Any other code makes no call and answers 0. A result
    // of 0 shows "Impossible de charger le fichier" (caption "Talvoren")
    // unless the engine's error code is 1. The window gets the focus.
    int32_t FileOperation(int32_t code);
    // Always 1: closing a document never asks about unsaved changes.
    int32_t CanClose() const { return 1; }
    // Empties the paint list, removes the handlers bound to the document's
    // window and removes every external reference of every drawing (with
    // OwnDrawingOnly: those of the document's own drawing only).
    void Clear();
    // Clear, then a new empty drawing of that name in the window; answers 1.
    // The layer window clears its data-layer flags before and rebuilds its
    // tree after, unless OwnDrawingOnly is set.
    int32_t NewDrawing(const QString& name);
    // Creates the engine window inside the parent (style 0 stands for 263),
    // attaches the property window, starts a new drawing and names the window
    // "DESSIN". True when the document has a drawing.
    bool CreateWindowAndDrawing(LcSysWindow parent, int32_t left, int32_t top, int32_t width, int32_t height,
                                int32_t style);

    // Converts every entity of the model space from the source to the
    // destination system of the active document's conversion; the drawing's
    // hatches are removed. An entity is converted whole or not at all; the
    // entities left unconverted (no point to move, or a point the library
    // refused) are listed in LastConversion. Answers the number converted.
    int32_t ConvertDrawing();
    // The same for the entities selected in the engine's window (the model
    // space's selection); hatches are converted like any other entity. With
    // nothing selected converts nothing.
    int32_t ConvertSelection();
    // Tells the document that an entity was added to a block of the drawing:
    // runs the handlers of the entity-added event (also for a null entity).
    void OnAddEntity(LcHandle drawing, LcHandle block, LcHandle entity);

    // V := this document; its definitions editor becomes FProto and loads its
    // file; the property window is attached and refreshed; the focus.
    void Activate();

    // Writes the text into a panel of the active document's status bar;
    // nothing without an active document or status bar.
    static void SetStatusText(int panel, const QString& text);

    // ---- Fields, in their order (the document owns only Selection, PaintList,
    // Conversion and its engine drawing).
    QWidget* Owner = nullptr;
    cSelect* Selection = nullptr;
    cLPaint* PaintList = nullptr;
    QProgressBar* ProgressBar = nullptr; // set by the owner; may stay null
    cStatusBar* StatusBar = nullptr;     // set by the owner; may stay null
    QWidget* DockToolBar = nullptr;      // the CAD view window's controls, kept for it
    QWidget* TopDock = nullptr;
    QWidget* PropertyPanel = nullptr;
    QWidget* CommandPanel = nullptr;
    GeoConversion::CConversion Conversion;
    cDrw Drawing;
    cWindow Window;
    LcHandle CommandWindow = 0;          // the window where commands act; 0 without a window
    cDefinitionsEditor* Proto = nullptr; // the document's definitions editor (cV), owned by Owner

    stConversionReport LastConversion;
    // Called by the conversions after each entity of their set with its
    // index and the set's count, when set (a window's progress bar).
    std::function<void(int32_t index, int32_t count)> ConversionProgress;

    // Set on the document a window keeps for itself (the DXF/DWG export's):
    // its Clear, NewDrawing and destruction touch only its own drawing's
    // external references and never the layer window, which shows the
    // active document. Set before CreateWindowAndDrawing.
    bool OwnDrawingOnly = false;

protected:
    // The construction after the conversion and the two wrappers: the engine
    // callbacks, the selection set, the list entry, the paint list, the owner,
    // the engine drawing and the projection file.
    void Init(QWidget* owner);
    // Fills Selection with the model space (or the engine's selection in it),
    // converts it and empties it again; regenerates and zooms.
    int32_t Convert(bool wholeDrawing);
    // Converts the entities of Selection, in order; fills LastConversion.
    int32_t ConvertSet(bool removeHatches);

private:
    // The drawing follows the run state: the engine holds it for a run and
    // the user's turns in it (lcDrwSetBusy).
    QMetaObject::Connection holdFollower_;
};

// The concrete document: the document and its definitions editor, made by
// the workspace's editor maker with the same owner.
class cV : public ccVec {
public:
    explicit cV(QWidget* owner);
    ~cV() override = default;
};

// The vertex callback of the conversions: converts (x, y) through V's
// conversion and answers 1 after writing the new x and y; answers 0 and
// writes nothing when the conversion does not answer 1. z is never written.
int32_t ConvertVertexCallback(double x, double y, double z, double* newX, double* newY, double* newZ,
                              int32_t zero);

// The documents in creation order (not owned); the event hub finds an event's
// document here.
class cLV {
public:
    static int Count();
    // Document i; null outside 0 to Count() - 1.
    static ccVec* Item(int i);
    // The first document whose window (or drawing) is the handle; V when none is.
    static ccVec* FindByWindow(LcHandle window);
    static ccVec* FindByDrawing(LcHandle drawing);
    static void Add(ccVec* document);
    static void Remove(ccVec* document);
};
