// KmlSettings.cpp: the .KNI sections of the KML export's layer rows.
#include "export_other/kml/KmlSettings.h"

#include "drawing/common/Utilities.h"
#include "platform/IniFile.h"

QString KmlDefaultSettingsPath()
{
    return SettingsFolder + QStringLiteral("/KML.Kni");
}

// Every field but Layer and Name is overwritten, so nothing of the row's former settings survives
// a missing key.
QStringList ReadKmlRow(const platform::IniFile& file, const QString& section, stKmlRow& row)
{
    QStringList refused;
    // A refused text and a missing one both come out empty; the key added to refused tells them
    // apart. A value of 4096 characters is kept, one of 4097 is refused.
    const auto text = [&](const char* key) {
        const QString name = QLatin1String(key);
        QString value = file.ReadString(section, name, QString());
        if (value.size() > kMaxKmlValueLength) {
            refused << name;
            value.clear();
        }
        return value;
    };
    row.Ok = file.ReadInteger(section, QStringLiteral("OK"), 0);
    row.Lib = text("LIB");
    row.Coul = file.ReadInteger(section, QStringLiteral("COUL"), 0);
    row.BCoul = file.ReadInteger(section, QStringLiteral("BCOUL"), 0);
    row.Epais = file.ReadInteger(section, QStringLiteral("EPAIS"), 1);
    row.Trans = file.ReadInteger(section, QStringLiteral("TRANS"), 0);
    row.Att = text("ATT");
    row.Icone = text("ICONE");
    row.Visible = file.ReadInteger(section, QStringLiteral("VISIBLE"), 1);
    return refused;
}

// The keys must match those of ReadKmlRow: one renamed on a single side would come back as its
// default.
void WriteKmlRow(platform::IniFile& file, const QString& section, const stKmlRow& row)
{
    file.SetInteger(section, QStringLiteral("OK"), row.Ok);
    // ReadKmlRow doesn't read this key back; the section name is what ties the values to a layer.
    file.SetString(section, QStringLiteral("LAYER"), row.Name);
    file.SetString(section, QStringLiteral("LIB"), row.Lib);
    file.SetInteger(section, QStringLiteral("COUL"), row.Coul);
    file.SetInteger(section, QStringLiteral("BCOUL"), row.BCoul);
    file.SetInteger(section, QStringLiteral("EPAIS"), row.Epais);
    file.SetInteger(section, QStringLiteral("TRANS"), row.Trans);
    file.SetString(section, QStringLiteral("ATT"), row.Att);
    file.SetString(section, QStringLiteral("ICONE"), row.Icone);
    file.SetInteger(section, QStringLiteral("VISIBLE"), row.Visible);
}

bool WriteKmlRows(const QString& path, const std::vector<stKmlRow>& rows)
{
    platform::IniFile file(path);
    // Rows of the same name share one section, so the values of the last one remain.
    for (const stKmlRow& row : rows)
        WriteKmlRow(file, row.Name.isEmpty() ? kKmlEmptyRowSection : row.Name, row);
    // The loop changes the settings in memory, and this one call writes them all to disk.
    return file.Save();
}
