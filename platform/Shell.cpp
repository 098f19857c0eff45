// Shell.cpp: the desktop's "open" service.
#include "platform/Shell.h"
#include "platform/Messages.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {
// How long the desktop's opener may take to say whether a program took the
// file; one still running then has started that program itself.
constexpr int kOpenerAnswerMs = 4000;

std::function<bool(const QUrl&)>& handler()
{
    static std::function<bool(const QUrl&)> h;
    return h;
}

// Runs the desktop's opener on the url and answers from its exit status:
// xdg-open exits with 3 when no program takes the file, which
// QDesktopServices cannot tell (it answers as soon as the opener starts).
// Without an opener on PATH the desktop services answer.
bool OpenWithDesktopOpener(const QUrl& url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // On the heap: an opener still running at the deadline is left to go on
    // and frees its process object when it ends.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    if (!process->waitForFinished(kOpenerAnswerMs)) {
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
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
    return OpenWithDesktopOpener(url);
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
