// KmlSettings.cpp: the .KNI sections of the KML export's layer rows.
#include "export_other/kml/KmlSettings.h"

#include "drawing/common/Utilities.h"
#include "platform/IniFile.h"

QString KmlDefaultSettingsPath()
{
    return SettingsFolder + QStringLiteral("/KML.Kni");
}

void ReadKmlRow(const platform::IniFile& file, const QString& section, stKmlRow& row)
{
    row.Ok = file.ReadInteger(section, QStringLiteral("OK"), 0);
    row.Lib = file.ReadString(section, QStringLiteral("LIB"), QString());
    row.Coul = file.ReadInteger(section, QStringLiteral("COUL"), 0);
    row.BCoul = file.ReadInteger(section, QStringLiteral("BCOUL"), 0);
    row.Epais = file.ReadInteger(section, QStringLiteral("EPAIS"), 1);
    row.Trans = file.ReadInteger(section, QStringLiteral("TRANS"), 0);
    row.Att = file.ReadString(section, QStringLiteral("ATT"), QString());
    row.Icone = file.ReadString(section, QStringLiteral("ICONE"), QString());
    row.Visible = file.ReadInteger(section, QStringLiteral("VISIBLE"), 1);
}

void WriteKmlRow(platform::IniFile& file, const QString& section, const stKmlRow& row)
{
    file.WriteInteger(section, QStringLiteral("OK"), row.Ok);
    file.WriteString(section, QStringLiteral("LAYER"), row.Name);
    file.WriteString(section, QStringLiteral("LIB"), row.Lib);
    file.WriteInteger(section, QStringLiteral("COUL"), row.Coul);
    file.WriteInteger(section, QStringLiteral("BCOUL"), row.BCoul);
    file.WriteInteger(section, QStringLiteral("EPAIS"), row.Epais);
    file.WriteInteger(section, QStringLiteral("TRANS"), row.Trans);
    file.WriteString(section, QStringLiteral("ATT"), row.Att);
    file.WriteString(section, QStringLiteral("ICONE"), row.Icone);
    file.WriteInteger(section, QStringLiteral("VISIBLE"), row.Visible);
}

bool WriteKmlRows(const QString& path, const std::vector<stKmlRow>& rows)
{
    platform::IniFile file(path);
    for (const stKmlRow& row : rows)
        WriteKmlRow(file, row.Name.isEmpty() ? kKmlEmptyRowSection : row.Name, row);
    return file.Save();
}
