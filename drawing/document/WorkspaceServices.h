#pragma once
// WorkspaceServices.h: what the drawing side calls in the windows of the CAD
// workspace (the CAD view window, its layer window, its command registry, its
// snap menu and layer drop-down, the definitions editor and the help), as
// small interfaces those windows implement, and the process-wide pointers
// through which the drawing side reaches them.
//
// Every pointer is null until its window exists and installs itself; a null
// pointer means the window is not there, and the caller then does nothing in
// its place (no stand-in answers for a missing window).
//
// The layer window's flag LayerRefreshFlag lives with the layer wrappers
// (TableObjects.h), whose cLayer::FindOrAdd passes it to the layer window's
// refresh: 1 at load, 0 from the CAD view window's creation on, held at 0 by a
// reference load and set to 1 when it is done.
#include "drawing/wrappers/TableObjects.h"

#include "engine/lcapi.h"

#include <QString>
#include <cstdint>

class QWidget;
class ccVec;
class cEventHandlerList;

// The active drawing document. Null until the main window makes its document
// active; set by ccVec::Activate and by the callers that choose a document
// (the main window at start-up, the DXF/DWG export window), cleared when the
// active document is destroyed.
inline ccVec* V = nullptr;

// The command registry of the interactive commands (cLCmd), which receives
// the engine's command events.
class cCommandRegistry {
public:
    virtual ~cCommandRegistry() = default;
    // Registers with the engine, for that window, every command not yet registered.
    virtual void RegisterAll(LcHandle window) = 0;
    // Each finds the registered command of that engine handle, makes it the
    // current command and runs its handler; nothing when none matches.
    virtual void OnCmdStart(LcHandle command, int32_t parameter) = 0;
    virtual void OnCmdFinish(LcHandle command) = 0;
    virtual void OnCmdMouseDown(LcHandle command, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel,
                                double x, double y) = 0;
    virtual void OnCmdMouseUp(LcHandle command, int32_t button, int32_t flags, int32_t xPixel, int32_t yPixel,
                              double x, double y) = 0;
    virtual void OnCmdMouseMove(LcHandle command, LcDeviceContext dc, int32_t flags, int32_t xPixel, int32_t yPixel,
                                double x, double y) = 0;
    virtual void OnCmdString(LcHandle command, const QString& text) = 0;
};

// The process-wide command registry, set by the CAD view window when it
// creates the registry.
inline cCommandRegistry* LCmdRegistry = nullptr;

// The layer table window (TTFLayer).
class cLayerWindowService {
public:
    virtual ~cLayerWindowService() = default;
    // Nothing when the flag is 0 or there is no active document; otherwise
    // refreshes the drop-down, the tree (rebuilt when the flag is 1 or the
    // layer count changed) and the visibility images.
    virtual void Refresh(int32_t flag) = 0;
    // Rebuilds the layer tree from the layers of the active document's drawing.
    virtual void FillTree() = 0;
    // Walks the GIS layers of the active document's drawing.
    virtual void ResetGisLayers() = 0;
};

// The snap pop-up menu of the CAD view window (asSnap).
class cSnapMenu {
public:
    virtual ~cSnapMenu() = default;
    // Opens the menu at a position of the screen.
    virtual void ShowMenu(int x, int y) = 0;
};

// The layer drop-down of the CAD view window (ddLayer).
class cLayerDropDown {
public:
    virtual ~cLayerDropDown() = default;
    virtual void SetText(const QString& text) = 0;
};

// The status bar handed to a document by its owner: panel 0 shows the cursor
// coordinates, panel 2 the activity texts.
class cStatusBar {
public:
    virtual ~cStatusBar() = default;
    // Writes the text into the panel and refreshes the bar.
    virtual void SetPanelText(int panel, const QString& text) = 0;
};

// A document's definitions editor (TFProto).
class cDefinitionsEditor {
public:
    virtual ~cDefinitionsEditor() = default;
    // Loads the definitions file (an empty text keeps the remembered one);
    // 1 when loaded, 0 when the file does not exist.
    virtual int LoadPrototypes(const QString& fileName) = 0;
};

// The application's help.
class cHelpViewer {
public:
    virtual ~cHelpViewer() = default;
    // Opens the help at a context number of the engine.
    virtual void ShowContext(int32_t context) = 0;
};

// Makes the definitions editor of a new document, owned by the owner form
// (which frees it).
using DefinitionsEditorMaker = cDefinitionsEditor* (*)(QWidget* owner);

// The windows of the workspace that the drawing side reaches. Each window sets
// its entry when it exists and clears it before it goes (the CAD view window
// its handler list before freeing it).
struct stWorkspaceServices {
    cEventHandlerList* Handlers = nullptr;          // the CAD view window's engine-event handler list
    cLayerWindowService* LayerWindow = nullptr;     // the layer table window
    cSnapMenu* SnapMenu = nullptr;                  // asSnap
    cLayerDropDown* LayerDropDown = nullptr;        // ddLayer
    cHelpViewer* Help = nullptr;
    DefinitionsEditorMaker MakeDefinitionsEditor = nullptr;
};

inline stWorkspaceServices WorkspaceServices;

// Installs the layer window (null: removes it), for the drawing side's calls
// and for the refresh of the layer wrappers alike.
inline void SetLayerWindow(cLayerWindowService* window)
{
    WorkspaceServices.LayerWindow = window;
    SetLayerRefreshHandler(window ? +[](int32_t flag) {
        if (cLayerWindowService* layers = WorkspaceServices.LayerWindow)
            layers->Refresh(flag);
    }
                                  : nullptr);
}

// The definitions editor of the active document (set by ccVec::Activate).
inline cDefinitionsEditor* FProto = nullptr;
