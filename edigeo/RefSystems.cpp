// RefSystems.cpp: the reference-system table and the nomenclature file loader.
#include "edigeo/RefSystems.h"

#include "drawing/common/Utilities.h"
#include "edigeo/Archive.h"
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <QFile>

#include <array>

namespace {

struct CodeName {
    const char* code;
    const char* name;
};

// The Lambert zones, both directions. LAMBE and LAMB2C share "LT 2+", whose
// code is LAMB2C.
constexpr std::array<CodeName, 6> kLambertZones{{
    {"LAMB1", "LT 1"},
    {"LAMB2", "LT 2"},
    {"LAMB3", "LT 3"},
    {"LAMB4", "LT 4"},
    {"LAMB2C", "LT 2+"},
    {"LAMB93", "LT 93"},
}};

// Codes known in the code-to-name direction only: LAMBE, and the codes the
// main window writes back after converting the whole drawing.
constexpr std::array<CodeName, 4> kForwardOnly{{
    {"LAMBE", "LT 2+"},
    {"LAMB1C", "LT 1C"},
    {"LAMB3C", "LT 3C"},
    {"LAMBGC", "LT GC"},
}};

// The conic conformal zones: "CCnn" for nn from 42 to 50, written bare or
// behind one of these prefixes.
constexpr std::array<const char*, 4> kConicPrefixes{{"", "RGF93", "L93", "LAMB"}};

QString ConicZone(const QString& code)
{
    for (const char* prefix : kConicPrefixes) {
        const QLatin1String p(prefix);
        if (!code.startsWith(p))
            continue;
        const QString zone = code.mid(p.size());
        if (zone.size() == 4 && zone.startsWith(QLatin1String("CC")) && zone[2].isDigit() && zone[3].isDigit()) {
            const int number = zone.mid(2).toInt();
            if (number >= 42 && number <= 50)
                return zone;
        }
    }
    return QString();
}

// A name from the settings that is a plain file name of the general folder.
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QChar(u'\0'));
}

void LoadLines(const QString& path, QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    SplitTextLines(platform::DecodeUtf8OrAnsi(file.readAll()), lines);
}

} // namespace

QString ProjectionName(const QString& text, int direction)
{
    if (direction != 0) {
        for (const CodeName& row : kLambertZones)
            if (text == QLatin1String(row.name))
                return QString::fromLatin1(row.code);
        return QString();
    }
    for (const CodeName& row : kLambertZones)
        if (text == QLatin1String(row.code))
            return QString::fromLatin1(row.name);
    for (const CodeName& row : kForwardOnly)
        if (text == QLatin1String(row.code))
            return QString::fromLatin1(row.name);
    return ConicZone(text);
}

QString SystemOfCode(const QString& code)
{
    return code == QLatin1String("WGS84") ? code : ProjectionName(code, 0);
}

void ReadNomenclatureFiles(const QString& programFolder, QStringList& objectNames, QStringList& attributeNames,
                           QStringList& relationNames)
{
    const QString section = QString::fromLatin1(kNomenclatureSection);
    const platform::IniFile ini(SettingsFolder + QLatin1Char('/') + QLatin1String(kNomenclatureIni));
    QString folder = programFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    folder += QLatin1String("general/");

    const struct {
        const char* key;
        const char* defaultName;
        QStringList& lines;
    } files[] = {
        {"Attributs", "Attributs.dat", attributeNames},
        {"Relations", "Relations.dat", relationNames},
        {"Objets", "Objets.dat", objectNames},
    };
    for (const auto& f : files) {
        const QString name =
            ini.ReadString(section, QString::fromLatin1(f.key), QString::fromLatin1(f.defaultName));
        if (IsPlainFileName(name))
            LoadLines(folder + name, f.lines);
    }
}
