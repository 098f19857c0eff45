#pragma once
// Shell.h: opening a file or an address with the desktop's default program.
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// Opens a local path (absolute or relative to the working folder) or an
// address ("https://...") with the desktop's handler, without waiting for
// it: answers whether the desktop's opener (xdg-open) started; whether a
// program took the file is known only when the opener ends.
bool ShellOpen(const QString& pathOrAddress);

// Opens a file as ShellOpen does; when the desktop has no program that
// opens it, an error box says so and gives the path ("Aucun programme n'a
// pu ouvrir le fichier ..."), at once when the opener cannot start, else
// when its exit status comes. Answers whether the opener started.
bool ShellOpenOrSay(const QString& path);

// The openers started that have not ended yet (tests wait on it).
int RunningOpeners();

// Replaces the desktop handler (tests only); an empty function restores it.
void SetShellOpenHandler(std::function<bool(const QUrl&)> handler);

} // namespace platform
