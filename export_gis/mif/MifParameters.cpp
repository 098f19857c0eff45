// MifParameters.cpp: the .MFI parameter files of the MIF/MID export.
#include "export_gis/mif/MifParameters.h"

#include "export_gis/ExportParameters.h"
#include "platform/IniFile.h"

void ReadMifParameters(const QString& path, MifDefaults defaults, stMifParameters& p)
{
    const platform::IniFile ini(path);
    const QString s = QString::fromLatin1(kMifSection);
    const bool window = defaults == MifDefaults::Window;
    exportparameters::ReadSharedKeys(ini, s, window, kMifNameTableFile, p, p.TextData);
    p.Names2 = ini.ReadBool(s, QStringLiteral("Nom2"), false);
    p.MissingValue = ini.ReadBool(s, QStringLiteral("ckNR"), false);
    p.Precoded = ini.ReadBool(s, QStringLiteral("Precode"), false);
    p.KindSuffix = ini.ReadBool(s, QStringLiteral("Contour"), false);
    // The INI reader trims values: a stored blank reads back as "", which
    // stands for the one blank the run writes for unfilled values.
    const QString missing = ini.ReadString(s, QStringLiteral("NR"), QStringLiteral(" "));
    p.MissingText = missing.isEmpty() ? QStringLiteral(" ") : missing;
}

bool WriteMifParameters(const QString& path, const stMifParameters& p)
{
    platform::IniFile ini(path);
    const QString s = QString::fromLatin1(kMifSection);
    bool ok = exportparameters::WriteSharedKeys(ini, s, p.Format, p, p.TextData);
    ok = ini.WriteBool(s, QStringLiteral("Nom2"), p.Names2) && ok;
    ok = ini.WriteBool(s, QStringLiteral("ckNR"), p.MissingValue) && ok;
    ok = ini.WriteBool(s, QStringLiteral("Precode"), p.Precoded) && ok;
    ok = ini.WriteBool(s, QStringLiteral("Contour"), p.KindSuffix) && ok;
    ok = ini.WriteString(s, QStringLiteral("NR"), p.MissingText) && ok;
    return ok;
}
