#pragma once
// FileFormats.h: the file side of the engine, called by lcDrwLoad,
// lcDrwSave, lcDrwInsert and lcDrwAddBlockFile.
//
// The format follows the extension, compared without regard to case:
// ".DXF" is DXF, ".DWG" is refused (kErrorFormat), anything else is the
// native format. Readers fill a fresh drawing; the entry points then move or
// merge its content into the caller's drawing, so a failed read leaves the
// target untouched. Every reader survives truncated or hostile files
// (bounded allocations, validated counts and references, cyclic blocks
// refused) and answers false with an error code set.
#include "engine/model/Value.h"

#include <QString>

class QWidget;

namespace engine {
class Drawing;
}

namespace engine::io {

enum class FileKind { Native, Dxf, Dwg };
FileKind KindOfFile(const QString& fileName);

// Reads `fileName` into `target`, which is empty and freshly set up
// (resetAsNew). False on failure, with TheEngine().errorCode set.
// The file-progress events between the caller's start and end name
// `progressDrawing`, the drawing the caller loads into (0: no events).
bool ReadDrawingFile(const QString& fileName, Drawing& target, Handle progressDrawing = 0);

// Writes `drawing` to `fileName` in the format of its extension. False on
// failure (DWG, blank name, write error), error code set; a failed write
// leaves an existing file as it was. `raiseProgress` false: no file-progress
// events (lcDrwSave's flag 0).
bool WriteDrawingFile(const Drawing& drawing, const QString& fileName, bool raiseProgress = true);

// "<Dialog>" and "<Recent>": asks the user for a file (a file dialog, or a
// pop-up of the recent files); "" when cancelled. `forSave` picks the save
// dialog. Any other name is answered unchanged.
QString ResolveFileName(const QString& given, QWidget* owner, bool forSave);
// Records a file in the recent files list (after a successful load/save).
void NoteRecentFile(const QString& fileName);

} // namespace engine::io
