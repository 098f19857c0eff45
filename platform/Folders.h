#pragma once
// Folders.h: the user's documents folder, under which the per-user folders live.
#include <QString>

namespace platform {

// The user's documents folder without a trailing separator: the XDG documents
// folder when it exists, otherwise the home folder.
QString DocumentsFolder();

// Replaces the answer of DocumentsFolder (tests only); an empty path restores it.
void SetDocumentsFolderOverride(const QString& dir);

} // namespace platform
