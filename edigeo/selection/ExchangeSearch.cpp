// ExchangeSearch.cpp: exchange items of folders and archives.
#include "edigeo/selection/ExchangeSearch.h"

#include "edigeo/Archive.h"

#include <QDir>
#include <QFileInfo>

// Turns folders and archives into exchange items, where an empty archive part marks a plain file
// and a filled one a member of that archive. ListFolder sorts directory entries by their
// upper-cased extension and gets archive members through ThfMembersOf. ScanFolderAndSubFolders
// calls it for the root, then for each sub-folder one level down, all appending to the same
// vector.
QString stExchangeItem::Text() const
{
    return archive.isEmpty() ? QStringLiteral("|>") + path : archive + QStringLiteral("|-->") + path;
}

bool stExchangeItem::TextIsFaithful() const
{
    for (const QString* part : {&archive, &path})
        if (part->contains(u'|') || part->contains(u'>'))
            return false;
    return true;
}

QString UpperExtension(const QString& path)
{
    // Cutting off the folders first keeps their dots out: "/a.b/file" has no extension and gives
    // "".
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

QString ThfPathOf(const QString& path)
{
    return UpperExtension(path) == QLatin1String(".THF") ? path : QString();
}

QStringList ThfMembersOf(const QString& archive)
{
    cBZ2 access(archive);
    return access.FilesWithExt(QStringLiteral(".THF"));
}

void ListFolder(const QString& folder, std::vector<stExchangeItem>& entries)
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString path = dir.filePath(name);
        const QString extension = UpperExtension(name);
        // The extension is upper-cased here, so "x.thf" in a folder is listed, whereas a member's
        // extension must match exactly.
        if (extension == QLatin1String(".THF")) {
            entries.push_back({QString(), path});
        } else if (extension == QLatin1String(".BZ2")) {
            for (const QString& member : ThfMembersOf(path))
                entries.push_back({path, member});
        }
    }
}

void ScanFolderAndSubFolders(const QString& root, std::vector<stExchangeItem>& entries,
                             const std::function<void(int)>& afterEach)
{
    // The folder's own exchanges first: a folder of downloaded archives
    // holds them directly.
    ListFolder(root, entries);
    // The number told is the vector's whole size, including what it held before the call.
    if (afterEach)
        afterEach(int(entries.size()));
    const QDir dir(root);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (name.startsWith(u'.'))
            continue;
        ListFolder(dir.filePath(name), entries);
        if (afterEach)
            afterEach(int(entries.size()));
    }
}
