#pragma once
// RecentFiles.h: the engine's list of recent drawings as its settings file
// holds it (in the user's configuration folder, a temporary one in tests).
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace testfiles {

inline QStringList RecentDrawings()
{
    const QSettings settings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                 + QStringLiteral("/Velquen/velcad.ini"),
                             QSettings::IniFormat);
    return settings.value(QStringLiteral("Files/Recent")).toStringList();
}

} // namespace testfiles
