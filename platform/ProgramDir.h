#pragma once
// The program folder: the folder of the running executable, where our shared
// libraries and support files lie. Tests point it at the build's program folder.
#include <QString>

namespace platform {

// Absolute path of the program folder, without a trailing separator.
QString ProgramDir();

// Replaces the answer of ProgramDir (tests only); an empty path restores it.
void SetProgramDirOverride(const QString& dir);

// Absolute path of a file of the program folder ("libvelcad.so", "france.txt").
QString ProgramFile(const QString& name);

} // namespace platform
