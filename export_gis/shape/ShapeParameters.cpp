// ShapeParameters.cpp: the .SHI parameter files of the shapefile export.
#include "export_gis/shape/ShapeParameters.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

void ReadShpParameters(const QString& path, ShpDefaults defaults, stShpParameters& p)
{
    const platform::IniFile ini(path);
    const QString s = QString::fromLatin1(kShpSection);
    const bool window = defaults == ShpDefaults::Window;
    p.TextsApart = ini.ReadBool(s, QStringLiteral("TextesSepares"), false);
    p.SendTexts = ini.ReadBool(s, QStringLiteral("Textes"), window);
    p.ByAttribute = ini.ReadBool(s, QStringLiteral("Donnees"), false);
    p.NameTable = ini.ReadBool(s, QStringLiteral("Noms"), false);
    p.TableFile = ini.ReadString(s, QStringLiteral("Fic"), window ? QString::fromLatin1(kShpNameTableFile) : QString());
    p.SubFolder = ini.ReadBool(s, QStringLiteral("Rep"), false);
}

QString ShpDefaultParamPath(const QString& settingsFolder)
{
    const QDir folder(settingsFolder);
    const QString shi = folder.filePath(QString::fromLatin1(kShpDefaultParamFile));
    if (QFile::exists(shi))
        return shi;
    return folder.filePath(QString::fromLatin1(kShpDefaultParamFallback));
}

bool WriteShpParameters(const QString& path, const stShpParameters& p)
{
    platform::IniFile ini(path);
    const QString s = QString::fromLatin1(kShpSection);
    bool ok = ini.WriteInteger(s, QStringLiteral("Format"), -1);
    ok = ini.WriteBool(s, QStringLiteral("TextesSepares"), p.TextsApart) && ok;
    ok = ini.WriteBool(s, QStringLiteral("Textes"), p.SendTexts) && ok;
    ok = ini.WriteBool(s, QStringLiteral("Donnees"), p.ByAttribute) && ok;
    ok = ini.WriteBool(s, QStringLiteral("Noms"), p.NameTable) && ok;
    ok = ini.WriteString(s, QStringLiteral("Fic"), p.TableFile) && ok;
    ok = ini.WriteBool(s, QStringLiteral("Rep"), p.SubFolder) && ok;
    return ok;
}
