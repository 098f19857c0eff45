// DxfParameters.cpp: the parameter files of the DXF/DWG export.
#include "export_other/dxf/DxfParameters.h"

#include "drawing/common/Utilities.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>

// Keeps the export window's choices as keys of one INI section. The reader fills all three fields
// at once, while the two writers each touch just their own keys, so saving the switches leaves the
// stored format alone.
QString DxfDefaultParamPath()
{
    return SettingsFolder + QLatin1Char('/') + QString::fromLatin1(kDxfDefaultParamFile);
}

bool ReadDxfParameters(const QString& path, stDxfParameters& parameters)
{
    QFile file(path);
    // The file is opened only to prove it can be read; a missing file or a folder returns before
    // any field changes.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    const platform::IniFile ini(path);
    const QString s = QString::fromLatin1(kDxfSection);
    parameters.OnePerExchange = ini.ReadBool(s, QStringLiteral("UnParLot"), false);
    parameters.Corel = ini.ReadBool(s, QStringLiteral("COREL"), false);
    parameters.Mode = ini.ReadInteger(s, QStringLiteral("Mode"), 1);
    return true;
}

bool WriteDxfSwitches(const QString& path, const stDxfParameters& parameters)
{
    platform::IniFile ini(path);
    const QString s = QString::fromLatin1(kDxfSection);
    bool ok = ini.WriteBool(s, QStringLiteral("UnParLot"), parameters.OnePerExchange);
    // The write stands left of && so that COREL is still written when UnParLot failed.
    ok = ini.WriteBool(s, QStringLiteral("COREL"), parameters.Corel) && ok;
    return ok;
}

bool WriteDxfMode(const QString& path, int mode)
{
    platform::IniFile ini(path);
    return ini.WriteInteger(QString::fromLatin1(kDxfSection), QStringLiteral("Mode"), mode);
}
