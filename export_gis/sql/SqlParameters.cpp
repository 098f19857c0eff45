// SqlParameters.cpp: the .WKI files of the SQL export.
#include "export_gis/sql/SqlParameters.h"

#include "platform/IniFile.h"

using platform::IniFile;

namespace {
// Stores the choices of the export window as keys of one INI section and reads them back. WriteSix
// holds the keys both writers share; the default file adds Format, the two table and file switches
// and the two character lists. What trimming would damage is restored on reading: the lists travel
// between quotes, and an empty missing-value text becomes a blank again. Both writers return the
// result of Save.
const QString kSection = QString::fromLatin1(kSqlSection);

// The INI reader trims values: a character list that starts or ends with a
// blank (the default does) is kept between double quotes.
QString Quoted(const QString& text)
{
    return u'"' + text + u'"';
}
QString Unquoted(const QString& text)
{
    // The size test keeps a lone quote, which both starts and ends with one, as it is. A value
    // without the pair of quotes is returned unchanged.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        return text.mid(1, text.size() - 2);
    return text;
}
// An empty missing-value text is one blank.
QString MissingText(const QString& text)
{
    // NR is written without quotes, so a single blank comes back trimmed to nothing; this restores
    // it.
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

void WriteSix(IniFile& ini, const stSqlParameters& p)
{
    ini.WriteBool(kSection, QStringLiteral("Noms"), p.NameTable);
    ini.WriteString(kSection, QStringLiteral("Fic"), p.TableFile);
    ini.WriteBool(kSection, QStringLiteral("Rep"), p.SubFolder);
    ini.WriteBool(kSection, QStringLiteral("ckNR"), p.MissingValue);
    ini.WriteString(kSection, QStringLiteral("NR"), p.MissingText);
    ini.WriteBool(kSection, QStringLiteral("ckPostGis"), p.PostGis);
}
} // namespace

stSqlParameters ReadSqlDefaults(const QString& path, const QString& settingsFolder)
{
    const IniFile ini(path);
    stSqlParameters p;
    p.NameTable = ini.ReadBool(kSection, QStringLiteral("Noms"), false);
    p.TableFile = ini.ReadString(kSection, QStringLiteral("Fic"), settingsFolder + u'/' + QString::fromLatin1(kSqlNameTableFile));
    p.SubFolder = ini.ReadBool(kSection, QStringLiteral("Rep"), false);
    p.MissingValue = ini.ReadBool(kSection, QStringLiteral("ckNR"), false);
    p.MissingText = MissingText(ini.ReadString(kSection, QStringLiteral("NR"), QStringLiteral(" ")));
    p.PostGis = ini.ReadBool(kSection, QStringLiteral("ckPostGis"), true);
    p.PerClass = ini.ReadBool(kSection, QStringLiteral("ckAttribut"), false);
    p.OneFilePerCode = ini.ReadBool(kSection, QStringLiteral("ckFichier"), false);
    // p still holds the struct's own list here. It is quoted as the default so that Unquoted
    // removes the same wrapping whether or not the key exists.
    p.Replaced = Unquoted(ini.ReadString(kSection, QStringLiteral("Supprime"), Quoted(p.Replaced)));
    p.Replacements = Unquoted(ini.ReadString(kSection, QStringLiteral("Remplace"), Quoted(p.Replacements)));
    return p;
}

// For the keys read here a missing one gives the fixed default, not the caller's value: without
// ckPostGis the result is true even when p.PostGis came in false.
stSqlParameters ReadSqlNamed(const QString& path, stSqlParameters p)
{
    const IniFile ini(path);
    // 0 is an item of the list, so an absent key needs a value of its own, -1.
    p.Format = ini.ValueExists(kSection, QStringLiteral("Format")) ? ini.ReadInteger(kSection, QStringLiteral("Format"), 0) : -1;
    p.NameTable = ini.ReadBool(kSection, QStringLiteral("Noms"), false);
    p.TableFile = ini.ReadString(kSection, QStringLiteral("Fic"), QString());
    p.SubFolder = ini.ReadBool(kSection, QStringLiteral("Rep"), false);
    p.MissingValue = ini.ReadBool(kSection, QStringLiteral("ckNR"), false);
    p.MissingText = MissingText(ini.ReadString(kSection, QStringLiteral("NR"), QStringLiteral(" ")));
    p.PostGis = ini.ReadBool(kSection, QStringLiteral("ckPostGis"), true);
    return p;
}

bool WriteSqlDefaults(const QString& path, const stSqlParameters& p)
{
    IniFile ini(path);
    ini.WriteInteger(kSection, QStringLiteral("Format"), p.Format);
    WriteSix(ini, p);
    ini.WriteBool(kSection, QStringLiteral("ckAttribut"), p.PerClass);
    ini.WriteBool(kSection, QStringLiteral("ckFichier"), p.OneFilePerCode);
    ini.WriteString(kSection, QStringLiteral("Supprime"), Quoted(p.Replaced));
    ini.WriteString(kSection, QStringLiteral("Remplace"), Quoted(p.Replacements));
    return ini.Save();
}

bool WriteSqlNamed(const QString& path, const stSqlParameters& p)
{
    IniFile ini(path);
    WriteSix(ini, p);
    return ini.Save();
}
