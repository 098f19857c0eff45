/*
 * Finds the folder that support files are loaded from. An override set beforehand wins over the
 * application object's folder, and the executable's link serves while no such object exists.
 */
#include "platform/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {
namespace {
QString& overrideDir()
{
    static QString dir;
    return dir;
}
} // namespace

QString ProgramDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // No application object yet: the link of the running executable.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

void SetProgramDirOverride(const QString& dir)
{
    // Made absolute now, so a later change of working folder does not move it.
    overrideDir() = dir.isEmpty() ? QString() : QDir::cleanPath(QDir(dir).absolutePath());
}

QString ProgramFile(const QString& name)
{
    return ProgramDir() + QLatin1Char('/') + name;
}

} // namespace platform
