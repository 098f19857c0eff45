#pragma once
// Shell.h: opening a file or an address with the desktop's default program.
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// Opens a local path (absolute or relative to the working folder) or an
// address ("https://...") with the desktop's handler; answers whether a
// program took it: the exit status of the desktop's opener (xdg-open),
// awaited a few seconds, an opener still running then counting as opened.
bool ShellOpen(const QString& pathOrAddress);

// Opens a file as ShellOpen does; when the desktop has no program that
// opens it, an error box says so and gives the path ("Aucun programme n'a
// pu ouvrir le fichier ..."). Answers whether it was opened.
bool ShellOpenOrSay(const QString& path);

// Replaces the desktop handler (tests only); an empty function restores it.
void SetShellOpenHandler(std::function<bool(const QUrl&)> handler);

} // namespace platform
