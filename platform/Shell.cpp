// Shell.cpp: the desktop's "open" service.
#include "platform/Shell.h"
#include "platform/Messages.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace platform {
namespace {
std::function<bool(const QUrl&)>& handler()
{
    static std::function<bool(const QUrl&)> h;
    return h;
}
} // namespace

bool ShellOpen(const QString& pathOrAddress)
{
    if (pathOrAddress.isEmpty())
        return false;
    // A text with a scheme of more than one letter is an address; anything
    // else is a path of the file system.
    const QUrl parsed(pathOrAddress, QUrl::StrictMode);
    const QUrl url = parsed.isValid() && parsed.scheme().size() > 1
                         ? parsed
                         : QUrl::fromLocalFile(QFileInfo(pathOrAddress).absoluteFilePath());
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

bool ShellOpenOrSay(const QString& path)
{
    if (ShellOpen(path))
        return true;
    ShowError(QStringLiteral("Aucun programme n'a pu ouvrir le fichier :\n") + path);
    return false;
}

void SetShellOpenHandler(std::function<bool(const QUrl&)> h)
{
    handler() = std::move(h);
}

} // namespace platform
