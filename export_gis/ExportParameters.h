#pragma once
// ExportParameters.h: the keys the MIF/MID and shapefile parameter files
// share (INI files, one section, flags written 1 and 0):
//   TextesSepares  Textes  Donnees  Noms  Fic  Rep
// Each export names its own section and its "Donnees" choice.
#include "platform/IniFile.h"

#include <QString>

namespace exportparameters {

// Reads the shared keys into p (fields TextsApart, SendTexts, NameTable,
// TableFile, SubFolder) and "Donnees" into data. window: the defaults of the
// window's default file ("Textes" on, "Fic" the given table file) rather
// than those of a named file ("Textes" off, "Fic" empty).
template <class P>
void ReadSharedKeys(const platform::IniFile& ini, const QString& section, bool window, const char* tableFile,
                    P& p, bool& data)
{
    p.TextsApart = ini.ReadBool(section, QStringLiteral("TextesSepares"), false);
    p.SendTexts = ini.ReadBool(section, QStringLiteral("Textes"), window);
    data = ini.ReadBool(section, QStringLiteral("Donnees"), false);
    p.NameTable = ini.ReadBool(section, QStringLiteral("Noms"), false);
    p.TableFile = ini.ReadString(section, QStringLiteral("Fic"), window ? QString::fromLatin1(tableFile) : QString());
    p.SubFolder = ini.ReadBool(section, QStringLiteral("Rep"), false);
}

// Writes "Format" then the shared keys in their order; false when a write fails.
template <class P>
bool WriteSharedKeys(platform::IniFile& ini, const QString& section, int format, const P& p, bool data)
{
    bool ok = ini.WriteInteger(section, QStringLiteral("Format"), format);
    ok = ini.WriteBool(section, QStringLiteral("TextesSepares"), p.TextsApart) && ok;
    ok = ini.WriteBool(section, QStringLiteral("Textes"), p.SendTexts) && ok;
    ok = ini.WriteBool(section, QStringLiteral("Donnees"), data) && ok;
    ok = ini.WriteBool(section, QStringLiteral("Noms"), p.NameTable) && ok;
    ok = ini.WriteString(section, QStringLiteral("Fic"), p.TableFile) && ok;
    ok = ini.WriteBool(section, QStringLiteral("Rep"), p.SubFolder) && ok;
    return ok;
}

} // namespace exportparameters
