#pragma once
// Shell.h: opening a file or an address with the desktop's default program.
#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// Opens a local path (absolute or relative to the working folder) or an
// address ("https://...") with the desktop's handler; answers whether the
// desktop accepted it.
bool ShellOpen(const QString& pathOrAddress);

// Replaces the desktop handler (tests only); an empty function restores it.
void SetShellOpenHandler(std::function<bool(const QUrl&)> handler);

} // namespace platform
