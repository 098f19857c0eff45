// ReadingOptions.cpp: section [Lire] of Edigeo.ini.
#include "edigeo/selection/ReadingOptions.h"

#include "drawing/common/Utilities.h"
#include "edigeo/Reader.h"
#include "edigeo/RefSystems.h"
#include "platform/IniFile.h"

#include <QFileInfo>

#include <optional>

namespace {

// Settings files are a few hundred bytes; anything larger is no settings
// file and is neither read nor rewritten.
constexpr qint64 kMaxSettingsBytes = 1 << 20;

// A missing file is not too large, so a first save can still create it. The limit itself passes:
// 1,048,576 bytes are accepted, one byte more is not.
bool TooLarge(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.size() > kMaxSettingsBytes;
}

QString Section()
{
    return QString::fromLatin1(kReadingSection);
}

} // namespace

// The order counts twice: SaveReadingOptions writes entry 0, then the département, then entries 1
// to 6, and the dialog pairs its option boxes with these entries by index. A new entry needs its
// box at the same place.
const stReadingOption kReadingOptions[kReadingOptionCount] = {
    {"Insee", &cEDIGEO::OptInsee},
    {"Force", &cEDIGEO::OptForceNames},
    {"Souligne", &cEDIGEO::OptUnderscore},
    {"Concat", &cEDIGEO::OptConcat},
    {"Commune", &cEDIGEO::OptDropDuplicateCommunes},
    {"Decompose", &cEDIGEO::OptSplitIdu},
    {"NUMERO_PLAN", &cEDIGEO::OptPlanNumber},
};

QString ReadingOptionsFile()
{
    return SettingsFolder + u'/' + QLatin1String(kNomenclatureIni);
}

void LoadReadingOptions(cEDIGEO& reader, QString& departement, QString& initialFolder)
{
    const QString path = ReadingOptionsFile();
    // An oversized file reads as a missing one: every default.
    std::optional<platform::IniFile> ini;
    if (!TooLarge(path))
        ini.emplace(path);
    const auto text = [&](const char* key) {
        return ini ? ini->ReadString(Section(), QString::fromLatin1(key), QString()) : QString();
    };
    // Without an open file the && stops before ReadBool and the flag becomes 0, so flags left from
    // an earlier load never survive.
    for (const stReadingOption& option : kReadingOptions)
        reader.*option.field = ini && ini->ReadBool(Section(), QString::fromLatin1(option.key), false) ? 1 : 0;
    departement = text(kDepartementKey);
    initialFolder = text(kInitDirKey);
}

bool SaveReadingOptions(const cEDIGEO& reader)
{
    const QString path = ReadingOptionsFile();
    if (TooLarge(path))
        return false;
    platform::IniFile ini(path);
    bool written = true;
    const auto flag = [&](const stReadingOption& option) {
        // The write stands left of "&& written" so that it still runs after an earlier failure.
        // One failed write keeps the result false, yet the remaining keys are tried.
        written = ini.WriteBool(Section(), QString::fromLatin1(option.key), reader.*option.field != 0) && written;
    };
    flag(kReadingOptions[0]);
    written = ini.WriteString(Section(), QString::fromLatin1(kDepartementKey), reader.DepartementCode) && written;
    for (int i = 1; i < kReadingOptionCount; ++i)
        flag(kReadingOptions[i]);
    return written;
}

bool SaveInitialFolder(const QString& folder)
{
    const QString path = ReadingOptionsFile();
    if (TooLarge(path))
        return false;
    platform::IniFile ini(path);
    return ini.WriteString(Section(), QString::fromLatin1(kInitDirKey), folder);
}
