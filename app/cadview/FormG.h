#pragma once
// FormG.h: TFormG, the CAD view window: a window that is never shown and that
// owns the start-up and the shut-down of the CAD engine, the engine-event
// handler list through which every window subscribes to the engine's
// events, the command registry, the layer window, the list of external
// references, and the controls that the main window hands to the drawing
// document (the top dock dTop, the panels PanProp and PanCmd, the progress
// bar Jauge of its status bar).
#include "drawing/document/EventHandlers.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QComboBox;
class QProgressBar;
class QStatusBar;
class cLCmd;

class TFormG : public QWidget {
    Q_OBJECT
public:
    // Builds the window as a top-level window of the owner (never shown):
    // handler list, command registry, layer window, reference list, the
    // engine loaded and given its settings; then FormCreate.
    explicit TFormG(QWidget* owner);
    // Events off first; the handler list, the layer window, the active
    // document V and the reference list freed; the engine uninitialised and
    // unloaded.
    ~TFormG() override;
    TFormG(const TFormG&) = delete;
    TFormG& operator=(const TFormG&) = delete;

    // The creation handler, run at the end of the construction: the models and
    // temporary folders, lcInitialize, the engine's French texts.
    void FormCreate();

    // The language file of the engine, program folder + "Languages/french.lng".
    static QString LanguageFile();

    // ---- Members
    std::unique_ptr<cEventHandlerList> Handlers; // installed as WorkspaceServices.Handlers
    std::unique_ptr<cLCmd> Commands;             // installed as LCmdRegistry
    int32_t StoredSnapMask = 0;                  // the object-snap mask last read back from the view
    int32_t ObjectSnapsOff = 0;                  // the negation of "Active les accrochages" as last applied
    int32_t PropertyPanelLeft = 0;               // 0: the property panel docks on the right, 1: on the left
    // Optional hook of the file commands (2, 0, a "Fichier : " text); nothing sets it.
    void (*StatusTextCallback)(int32_t, int32_t, const QString&) = nullptr;

    // ---- Controls the main window hands to the drawing document
    QWidget* dTop = nullptr;          // top dock of the toolbars
    QWidget* PanProp = nullptr;       // property panel
    QWidget* PanCmd = nullptr;        // command panel
    QStatusBar* stBar = nullptr;      // status bar, holding Jauge
    QProgressBar* Jauge = nullptr;    // progress bar of the document's file and regeneration progress
    QComboBox* cbFormatPage = nullptr; // paper sizes of the page set-up panel
};

// The CAD view window, made by the main window's construction.
inline TFormG* G = nullptr;
// The layer table window, made and freed by the CAD view window; null while
// no maker is installed (app/WindowMakers.h).
inline QWidget* TFLayer = nullptr;
// The on-screen keyboard switch, 0 at construction.
inline uint8_t TouchKeyboardAuto = 0;
