#pragma once
// UiState.h: what the window layer keeps for the whole engine: its windows
// and property windows, and the hooks it installs into the model (repaint on
// regeneration, teardown at lcUninitialize).
#include "engine/model/Object.h"

#include <QVector>

namespace engine {
class Drawing;
}

namespace engine::ui {

class EngineWindow;
class PropertyWindow;

struct UiState {
    QVector<EngineWindow*> windows;          // creation order
    QVector<PropertyWindow*> propertyWindows;
    bool hooksInstalled = false;
};

UiState& State();

// Installs the model hooks once (first window or property window).
void InstallHooks();
// The engine window of a handle, or null.
EngineWindow* FindWindow(Handle handle);
PropertyWindow* FindPropertyWindow(Handle handle);
// Windows showing a drawing.
QVector<EngineWindow*> WindowsShowing(const Drawing& drawing);
// Raises the deferred add-command event of every window that still owes it.
void DeliverPendingAddCommands();
// Refreshes every property window (selection or properties changed).
void RefreshPropertyWindows();
// lcUninitialize: destroys every widget of the window layer at once.
void ShutdownUi();

} // namespace engine::ui
