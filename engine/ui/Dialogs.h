#pragma once
// Dialogs.h: the engine's own dialogs, run modally from window commands:
// layers (501/502), colours (503), snaps (1111), images (510), printing (7),
// rasterising (8) and the small settings dialogs.
#include "engine/model/Object.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace engine::ui {

class EngineWindow;

void RunLayerDialog(EngineWindow& window, bool filtered);
void RunColorDialog(EngineWindow& window);
void RunSnapDialog(EngineWindow& window);
void RunImageManager(EngineWindow& window);
void RunPrint(EngineWindow& window);
void RunRasterise(EngineWindow& window);
void RunQuickSelect(EngineWindow& window);

// A small form over numbered properties: each field edits one number of one
// object (handle 0: the engine-wide settings).
struct SettingField {
    QString label;
    Handle object;
    int number;
    char type;        // 'b' bool, 'i' int, 'f' real, 's' text, 'c' packed colour, 'e' choice
    double fallback = 0;        // shown while the number was never written
    QStringList choices = {};   // 'e': the captions of the values 0, 1, ...
};
void RunSettingsDialog(EngineWindow& window, const QString& title, const QVector<SettingField>& fields);
// Blocks: make a block of the selection (508); the block list (509), from
// which a block opens in the window for editing until command 317 closes it.
void RunMakeBlockDialog(EngineWindow& window, const QVector<Handle>& entities);
void RunBlocksDialog(EngineWindow& window);

// A read-only list of a table kind of the shown drawing (names and main values).
void RunTableList(EngineWindow& window, const QString& title, int kind);

} // namespace engine::ui
