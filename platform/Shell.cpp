// Shell.cpp: the desktop's "open" service.
#include "platform/Shell.h"
#include "platform/Messages.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {
std::function<bool(const QUrl&)>& handler()
{
    static std::function<bool(const QUrl&)> h;
    return h;
}

int& runningOpeners()
{
    static int running = 0;
    return running;
}

// Starts the desktop's opener on the url and leaves it to run: xdg-open may
// wait for the viewer it starts, and the windows go on meanwhile. It exits
// with 3 when no program takes the file, which QDesktopServices cannot tell
// (it answers as soon as the opener starts); whenEnded then runs with
// false, on this thread, when the opener ends. Without an opener on PATH
// the desktop services answer at once. Answers whether the opener started.
bool StartDesktopOpener(const QUrl& url, const std::function<void(bool)>& whenEnded)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        const bool opened = QDesktopServices::openUrl(url);
        if (!opened && whenEnded)
            whenEnded(false);
        return opened;
    }
    // On the heap: the process object frees itself when the opener ends.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        if (whenEnded)
            whenEnded(false);
        return false;
    }
    ++runningOpeners();
    QObject::connect(process, &QProcess::finished, process, [process, whenEnded] {
        --runningOpeners();
        const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        process->deleteLater();
        if (whenEnded)
            whenEnded(opened);
    });
    return true;
}

QUrl UrlOf(const QString& pathOrAddress)
{
    // A text with a scheme of more than one letter is an address; anything
    // else is a path of the file system.
    const QUrl parsed(pathOrAddress, QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme().size() > 1
               ? parsed
               : QUrl::fromLocalFile(QFileInfo(pathOrAddress).absoluteFilePath());
}
} // namespace

bool ShellOpen(const QString& pathOrAddress)
{
    if (pathOrAddress.isEmpty())
        return false;
    const QUrl url = UrlOf(pathOrAddress);
    if (handler())
        return handler()(url);
    return StartDesktopOpener(url, {});
}

bool ShellOpenOrSay(const QString& path)
{
    const auto sayRefused = [path](bool opened) {
        if (!opened)
            ShowError(QStringLiteral("Aucun programme n'a pu ouvrir le fichier :\n") + path);
    };
    if (path.isEmpty() || handler()) {
        const bool opened = ShellOpen(path);
        sayRefused(opened);
        return opened;
    }
    return StartDesktopOpener(UrlOf(path), sayRefused);
}

int RunningOpeners()
{
    return runningOpeners();
}

void SetShellOpenHandler(std::function<bool(const QUrl&)> h)
{
    handler() = std::move(h);
}

} // namespace platform
