// UserFolders.cpp: creation and seeding of the per-user folders.
#include "app/startup/UserFolders.h"

#include "drawing/common/Utilities.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

bool FolderExists(const QString& path)
{
    return QFileInfo(path).isDir();
}

// One level only: a missing parent makes the creation fail.
bool CreateFolder(const QString& path)
{
    return QDir().mkdir(path);
}

void ShowCreateFailure(const QString& path)
{
    ShowInfo(QStringLiteral("Impossible de créer le répertoire :\n") + path);
}

// Copies into target every regular file of seed that target lacks. A copy
// keeps the seed's mode, which is read-only when the program folder belongs
// to root: the owner gets write permission, or every later save of the
// user's settings would fail. Failures are skipped without a word.
void SeedMissingFiles(const QString& seed, const QString& target)
{
    // A default parameter set is not seeded over the user's older one of the
    // same set, which the main window renames to the new name at start.
    static const std::pair<const char*, const char*> kLegacyNames[] = {{"ParamMIFMID.MFI", "ParamMIFMID.INI"},
                                                                       {"ParamSHAPE.SHI", "ParamSHAPE.INI"}};
    const QFileInfoList entries =
        QDir(seed).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile() || entry.isSymLink())
            continue;
        bool legacy = false;
        for (const auto& [name, older] : kLegacyNames)
            legacy = legacy || (entry.fileName() == QLatin1String(name) &&
                                QFileInfo::exists(target + u'/' + QLatin1String(older)));
        if (legacy)
            continue;
        const QString copy = target + u'/' + entry.fileName();
        // A link, even a dangling one, counts as present: copying through it
        // would write wherever it points.
        const QFileInfo present(copy);
        if (present.exists() || present.isSymLink())
            continue;
        if (QFile::copy(entry.filePath(), copy))
            QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    }
}

// folder := product/name when it exists or can be made; otherwise, and
// without documents folder, the program folder's folder of that name.
// Answers false when the creation failed (after its message).
bool PlaceFolder(const QString& documentsFolder, const QString& product, const QString& name, QString& folder)
{
    folder = ProgramFolder() + name;
    if (documentsFolder.isEmpty())
        return true;
    const QString path = product + u'/' + name;
    if (FolderExists(path) || CreateFolder(path)) {
        folder = path;
        return true;
    }
    ShowCreateFailure(path);
    return false;
}

} // namespace

void SetupUserFolders(const QString& productFolderName)
{
    SetupUserFolders(productFolderName, platform::DocumentsFolder());
}

void SetupUserFolders(const QString& productFolderName, const QString& documentsFolder)
{
    const QString program = ProgramFolder();
    const QString product = documentsFolder + u'/' + productFolderName;
    if (!documentsFolder.isEmpty()) {
        if (!FolderExists(product) && !CreateFolder(product))
            ShowCreateFailure(product);
        if (!FolderExists(product))
            ShowCreateFailure(product);
    }
    // The settings and models folders are seeded unless they fell back to
    // the program folder after a failure; nothing is copied into Temp.
    if (PlaceFolder(documentsFolder, product, QStringLiteral("general"), SettingsFolder))
        SeedMissingFiles(program + QStringLiteral("general"), SettingsFolder);
    if (PlaceFolder(documentsFolder, product, QStringLiteral("Modeles"), ModelsFolder))
        SeedMissingFiles(program + QStringLiteral("Modeles"), ModelsFolder);
    PlaceFolder(documentsFolder, product, QStringLiteral("Temp"), TempFolder);

    // Definitions folder, in every case.
    const QString definitions = SettingsFolder + QStringLiteral("/definitions");
    if (!FolderExists(definitions) && !CreateFolder(definitions))
        ShowCreateFailure(definitions);
}

QString DefinitionsFile()
{
    const QString file = SettingsFolder + QStringLiteral("/definitions/Definitions.lcd");
    const QFileInfo present(file);
    if (!present.exists() && !present.isSymLink()
        && QFile::copy(ProgramFolder() + QStringLiteral("general/definitions/Definitions.lcd"), file))
        QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
    return file;
}
