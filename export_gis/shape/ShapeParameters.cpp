// ShapeParameters.cpp: the .SHI parameter files of the shapefile export.
#include "export_gis/shape/ShapeParameters.h"

#include "export_gis/ExportParameters.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

// Carries the export's choices between stShpParameters and the section of an INI file, leaving the
// keys to the routines in exportparameters. ByAttribute is handed over beside the structure in
// both directions, so reading and writing must stay matched.
void ReadShpParameters(const QString& path, ShpDefaults defaults, stShpParameters& p)
{
    const platform::IniFile ini(path);
    const QString s = QString::fromLatin1(kShpSection);
    const bool window = defaults == ShpDefaults::Window;
    exportparameters::ReadSharedKeys(ini, s, window, kShpNameTableFile, p, p.ByAttribute);
}

QString ShpDefaultParamPath(const QString& settingsFolder)
{
    const QDir folder(settingsFolder);
    const QString shi = folder.filePath(QString::fromLatin1(kShpDefaultParamFile));
    if (QFile::exists(shi))
        return shi;
    // Not tested for existence: with both files missing this path is still answered, and reads as
    // empty.
    return folder.filePath(QString::fromLatin1(kShpDefaultParamFallback));
}

bool WriteShpParameters(const QString& path, const stShpParameters& p)
{
    platform::IniFile ini(path);
    const QString s = QString::fromLatin1(kShpSection);
    return exportparameters::WriteSharedKeys(ini, s, -1, p, p.ByAttribute);
}
