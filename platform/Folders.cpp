// Folders.cpp: the user's documents folder.
#include "platform/Folders.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {
namespace {
// Set by tests only.
QString documentsOverride;
} // namespace

QString DocumentsFolder()
{
    if (!documentsOverride.isEmpty())
        return documentsOverride;
    // QStandardPaths answers the XDG setting, or ~/Documents when none is set,
    // whether or not that folder exists.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return QDir::cleanPath(documents);
    return QDir::cleanPath(QDir::homePath());
}

void SetDocumentsFolderOverride(const QString& dir)
{
    documentsOverride = dir.isEmpty() ? QString() : QDir::cleanPath(QDir(dir).absolutePath());
}

} // namespace platform
