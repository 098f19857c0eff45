#pragma once
// Engine.h: the process-wide state of the engine: the handle table, the
// engine-wide settings (handle 0), the events, the last error and the
// interface texts.
//
// Engine-wide numbers (handle 0): s11 program folder, s20 hatch pattern file,
// s21 linetype file, b23, i31, b34, b42, b61, b65, b72-74, b85, b111, i429
// stored; h531 layer "0" of the drawing whose window last had the focus
// (read only). Any other number written to handle 0 is ignored and reads 0.
#include "engine/model/Events.h"
#include "engine/model/Object.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <functional>

namespace engine {

class Drawing;
class Entity;

// Error codes of lcGetErrorCode.
enum ErrorCode : int {
    kErrorNone = 0,
    kErrorCancelled = 1,      // cancelled by the user: nothing worth a message
    kErrorFileNotFound = 2,
    kErrorRead = 3,           // unreadable, truncated or hostile file
    kErrorWrite = 4,
    kErrorFormat = 5,         // format not supported (DWG)
    kErrorArgument = 6,       // bad name, unknown handle, refused object
    kErrorCycle = 7,          // a block would contain itself
    kErrorInternal = 8,
    kErrorBusy = 9,           // the drawing is held for a run (lcDrwSetBusy)
};

class Engine {
public:
    HandleTable handles;
    PropertyStore settings;           // handle 0
    EventTable events;
    int errorCode = kErrorNone;
    bool initialized = false;
    QHash<QString, QString> interfaceTexts;   // lcStrFileLoad
    QVector<Handle> drawings;         // creation order
    Handle focusDrawing = 0;          // drawing of the window that last had the focus
    QVector<Handle> rectSearch;       // results of the last lcViewGetEntsByRect

    // Hooks of the window layer (no-ops until it installs them).
    // Called when a drawing, block, view, layer or entity asks to be redrawn.
    std::function<void(Drawing&, Handle object)> onRegen;
    // Called first by lcUninitialize: destroy every widget and timer.
    std::function<void()> onShutdown;

    static bool IsEngineWideNumber(int number);

    Drawing* drawing(Handle h) const;
    // Destroys every drawing and object (lcUninitialize). Handles go on
    // growing: none is ever given twice within the process.
    void shutdown();
    void setError(int code) { errorCode = code; }
    // Text shown for an interface key ("" when unknown).
    QString interfaceText(const QString& key) const { return interfaceTexts.value(key); }
};

Engine& TheEngine();
inline HandleTable& Handles() { return TheEngine().handles; }

// A value read as text: a handle gives the name of the object it names.
QString TextOfValue(const Value& value);

// Redraw request for a drawing (O(1)): bumps its generation and calls the
// window layer's hook.
void RequestRegen(Drawing& drawing, Handle object);

} // namespace engine
