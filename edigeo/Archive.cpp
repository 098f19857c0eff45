// Archive.cpp: cBZ2 over the archive library libveltar.so, bound by name at every call.
#include "edigeo/Archive.h"

#include "platform/ProgramDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

// Reads the members of one tar archive through entry points that Symbol looks up in a library
// loaded at run time. SetArchive notes the file's state, asks for the archive type and fills
// Members. Name lookups go through IndexOf and FindMember, and extraction starts from the record
// they find. Members owns the records, so CurrentMember and pointers returned by FindMember last
// only until the list is cleared or read again. Finding a .THF member also sets ThfFolder, which
// later lookups fall back on, so the order of lookups matters in archives with folders.
const char* const kLibraryFile = "libveltar.so";

using GetFileCountFn = int (*)(const char*);
using GetArchiveTypeFn = int (*)(const char*);
using OpenArchiveFn = TarArchive* (*)(void*, const char*, uint32_t);
using FindFirstFn = int (*)(TarArchive*, const char*, TarMemberRecord*);
using FindNextFn = int (*)(TarArchive*, TarMemberRecord*);
using CloseArchiveFn = int (*)(TarArchive*);
using ExtractMemFn = int (*)(void*, const char*, uint8_t*, uint32_t, time_t*, uint16_t*, uint32_t*);
using ExtractMemByNameFn = int (*)(const char*, const char*, uint8_t*, uint32_t, uint32_t*);

// Texts handed to the library and names read from it are 8-bit: the bytes the
// archive stores, read as ISO-8859-1 so that every byte maps back to itself.
QByteArray toBytes(const QString& text)
{
    return text.toLatin1();
}

QString storedName(const MemberRecord& record)
{
    // A name may fill the whole array without a closing NUL, so the length is bounded by the array
    // size.
    return QString::fromLatin1(record.name, static_cast<qsizetype>(qstrnlen(record.name, sizeof(record.name))));
}

bool isBlankOrControl(QChar c)
{
    // Wider than blanks alone: NUL and the other control codes count too, as does DEL (0x7F). A
    // no-break space (0xA0) is kept.
    return c.unicode() <= 0x20 || c.unicode() == 0x7F;
}

QString trimmedOfControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// Extension from the last "." of the last path component ("" without one).
QString extensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "a.b/c" has its dot at 1 and its slash at
    // 3, so there is no extension. Without a slash the search gives -1 and any dot counts.
    if (dot < 0 || dot < name.lastIndexOf(QLatin1Char('/')))
        return QString();
    return name.mid(dot);
}

} // namespace

void SplitTextLines(QStringView text, QStringList& lines)
{
    lines.clear();
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        // CR LF is one break: in "a\r\nb" the index moves from 1 to 2 and the next line starts at
        // 3. Without the skip, the LF would add an empty line.
        if (c == u'\r' && i + 1 < size && text[i + 1].unicode() == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start).toString());
}

cBZ2::cBZ2()
{
    // By absolute path only: a bare name would let the loader's search path
    // (current folder, LD_LIBRARY_PATH) choose the library.
    const QString path = platform::ProgramFile(QString::fromLatin1(kLibraryFile));
    // When the path is not absolute, Library stays null and the wrappers give their fallback
    // answers. RTLD_NOW makes a library with unresolved functions fail here instead of at a later
    // call.
    if (QDir::isAbsolutePath(path))
        Library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
}

cBZ2::cBZ2(const QString& archive) : cBZ2()
{
    // Needs Library, which the delegated constructor has already set.
    SetArchive(archive);
}

cBZ2::~cBZ2()
{
    ClearList();
    if (Library != nullptr)
        dlclose(Library);
}

void* cBZ2::Symbol(const char* name) const
{
    // A missing library and a missing entry point both come out as null, so callers have one
    // pointer to test.
    return Library != nullptr ? dlsym(Library, name) : nullptr;
}

cBZ2::FileLooks cBZ2::LooksOf(const QString& path)
{
    FileLooks looks;
    struct stat info {};
    // A failed stat keeps the default size of -1, which no real file has, so a missing file never
    // equals a listed one.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return looks;
    looks.device = info.st_dev;
    looks.inode = info.st_ino;
    looks.size = info.st_size;
    looks.modified = info.st_mtim.tv_sec;
    looks.modifiedNs = info.st_mtim.tv_nsec;
    // The change time moves even when a copy sets the modification time back, so it reveals a
    // replacement that kept the old date and size.
    looks.changed = info.st_ctim.tv_sec;
    looks.changedNs = info.st_ctim.tv_nsec;
    return looks;
}

void cBZ2::SetArchive(const QString& archive)
{
    // Taken before the list is read: if the file changes meanwhile, the stored state is the older
    // one and the next call lists it again.
    const FileLooks looks = LooksOf(archive);
    if (archive == ArchiveName && looks == ListedLooks)
        return;
    ListedLooks = looks;
    ArchiveName = archive;
    ThfFolder.clear();
    // GetArchiveType reads ArchiveName, so the name has to be set before this test. Emptying it
    // makes ReadList stop at once with no members, and a later call with the same non-empty name
    // tries again.
    if (GetArchiveType() <= 0)
        ArchiveName.clear();
    ClearList();
    ReadList();
}

QString cBZ2::GetArchiveName() const
{
    return ArchiveName;
}

int cBZ2::GetFileCount()
{
    if (ArchiveName.isEmpty())
        return -1;
    // dlsym gives an untyped pointer, so nothing checks that the alias matches the library's
    // function. A changed signature there must be changed in the alias as well.
    auto fn = reinterpret_cast<GetFileCountFn>(Symbol("TarGetFileCount"));
    return fn != nullptr ? fn(toBytes(ArchiveName).constData()) : -1;
}

int cBZ2::GetArchiveType()
{
    auto fn = reinterpret_cast<GetArchiveTypeFn>(Symbol("TarGetArchiveType"));
    return fn != nullptr ? fn(toBytes(ArchiveName).constData()) : 0;
}

TarArchive* cBZ2::OpenArchive()
{
    auto fn = reinterpret_cast<OpenArchiveFn>(Symbol("TarOpenArchive"));
    // The temporary byte array lives until the end of this expression, so the name pointer is good
    // only during the call.
    return fn != nullptr ? fn(nullptr, toBytes(ArchiveName).constData(), 1) : nullptr;
}

void cBZ2::FindFirst(TarArchive* handle, MemberRecord* record)
{
    if (auto fn = reinterpret_cast<FindFirstFn>(Symbol("TarFindFirst")))
        fn(handle, nullptr, record);
}

void cBZ2::FindNext(TarArchive* handle, MemberRecord* record)
{
    if (auto fn = reinterpret_cast<FindNextFn>(Symbol("TarFindNext")))
        fn(handle, record);
}

void cBZ2::CloseArchive(TarArchive* handle)
{
    if (auto fn = reinterpret_cast<CloseArchiveFn>(Symbol("TarCloseArchive")))
        fn(handle);
}

void cBZ2::ClearList()
{
    // Points into Members, so it must be reset together with the records it could refer to.
    CurrentMember = nullptr;
    Members.clear();
}

int cBZ2::ReadList()
{
    ClearList();
    if (ArchiveName.isEmpty())
        return -1;
    const int count = GetFileCount();
    TarArchive* handle = OpenArchive();
    // The count is returned although no record was read; use Count() for the number actually held.
    if (handle == nullptr)
        return count;
    // The library's count equals what its enumeration gives, so the list is
    // taken exactly count times without testing the find results.
    auto record = std::make_unique<MemberRecord>();
    std::memset(record.get(), 0, sizeof(MemberRecord));
    FindFirst(handle, record.get());
    // Each round stores the record already fetched and fetches the next, so the last fetch is
    // discarded: with a count of 2, the third record is dropped. A count of -1 gives no round.
    for (int i = 0; i < count; ++i) {
        Members.push_back(std::move(record));
        record = std::make_unique<MemberRecord>();
        std::memset(record.get(), 0, sizeof(MemberRecord));
        FindNext(handle, record.get());
    }
    CloseArchive(handle);
    return count;
}

QString cBZ2::ListAll()
{
    ReadList();
    QString all;
    for (const auto& member : Members)
        all += storedName(*member) + QLatin1Char('|');
    return all;
}

QString cBZ2::ListFilesWithExt(const QString& ext)
{
    QString found;
    for (const QString& name : FilesWithExt(ext))
        found += name + QLatin1Char('|');
    return found;
}

QStringList cBZ2::FilesWithExt(const QString& ext)
{
    // The list SetArchive made serves: each listing decompresses the whole
    // archive.
    if (Members.empty())
        ReadList();
    QStringList found;
    for (const auto& member : Members) {
        const QString name = storedName(*member);
        // A record the library left untouched is all zeros and has an empty name; the listing
        // stops at the first such record.
        if (name.isEmpty())
            break;
        if (extensionOf(name) == ext)
            found.append(name);
    }
    return found;
}

int cBZ2::IndexOf(const QString& name)
{
    // A list that stayed empty is read again at each lookup.
    if (Members.empty())
        ReadList();
    const QString wanted = name.toUpper();
    for (size_t i = 0; i < Members.size(); ++i) {
        if (trimmedOfControls(storedName(*Members[i])).toUpper() == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

MemberRecord* cBZ2::FindMember(const QString& name)
{
    int index = IndexOf(name);
    // Sheet archives are flat, but a tar with folders inside stores the
    // members beside their header: look there when the name alone fails.
    if (index < 0 && !ThfFolder.isEmpty())
        index = IndexOf(ThfFolder + name);
    CurrentMember = index >= 0 ? Members[static_cast<size_t>(index)].get() : nullptr;
    if (CurrentMember != nullptr) {
        const QString stored = trimmedOfControls(storedName(*CurrentMember));
        // "dir/EDAB01.THF" gives "dir/". In a flat archive the slash search gives -1, plus 1 is 0,
        // so the folder becomes empty and no second lookup is made.
        if (extensionOf(stored).compare(QLatin1String(".THF"), Qt::CaseInsensitive) == 0)
            ThfFolder = stored.left(stored.lastIndexOf(QLatin1Char('/')) + 1);
    }
    return CurrentMember;
}

quint32 cBZ2::MemberSize(const QString& name)
{
    MemberRecord* record = FindMember(name);
    // 0 also stands for a member that is present but empty; FindMember tells the two apart.
    return record != nullptr ? record->size : 0;
}

int cBZ2::Count() const
{
    return static_cast<int>(Members.size());
}

QString cBZ2::MemberName(int index) const
{
    if (index < 0 || index >= Count())
        return QString();
    return storedName(*Members[static_cast<size_t>(index)]);
}

QString cBZ2::HeaderFolder() const
{
    return ThfFolder;
}

void cBZ2::ExtractToStrings(const QString& name, QStringList& lines)
{
    lines.clear();
    QByteArray bytes;
    if (ExtractToBytes(name, bytes))
        SplitTextLines(QString::fromLatin1(bytes), lines);
}

bool cBZ2::ExtractToBytes(const QString& name, QByteArray& bytes)
{
    // Cleared first and filled only at the very end, so every early return leaves it empty.
    bytes.clear();
    MemberRecord* record = FindMember(name);
    if (record == nullptr)
        return false;
    // The size comes from the archive header: refuse to allocate for a member
    // no EDIGEO text could need.
    const quint32 memberSize = record->size;
    if (memberSize > TAR_MAX_MEMBER_SIZE)
        return false;
    // The lookup ignores case and surrounding blanks, but the library is given the name exactly as
    // stored, not the one the caller asked for.
    const QByteArray stored(record->name, static_cast<qsizetype>(qstrnlen(record->name, sizeof(record->name))));
    const QByteArray archive = toBytes(ArchiveName);

    // The library is offered one byte more than the member's size, and the buffer has a further
    // zero byte it is not told about: a member of 100 bytes gives a size of 101 and a buffer of
    // 102.
    const quint32 size = memberSize + 1;
    QByteArray buffer(static_cast<qsizetype>(size) + 1, '\0');
    auto* data = reinterpret_cast<uint8_t*>(buffer.data());
    uint32_t written = 0;
    int result = -1;
    // Preferred because the names go over as separate arguments and need no quoting; the command
    // line serves only when this entry point is missing.
    if (auto byName = reinterpret_cast<ExtractMemByNameFn>(Symbol("TarExtractMemByName"))) {
        result = byName(archive.constData(), stored.constData(), data, size, &written);
    } else if (auto byLine = reinterpret_cast<ExtractMemFn>(Symbol("TarExtractMem"))) {
        // The command line cannot quote a double quote: such names are not
        // handed over at all.
        if (stored.contains('"') || archive.contains('"'))
            return false;
        const QByteArray commandLine = "--display-dialog=0 --use-directory=0 \"" + archive + "\" \"" + stored + '"';
        result = byLine(nullptr, commandLine.constData(), data, size, nullptr, nullptr, &written);
    } else {
        return false;
    }
    if (result != TAR_OK || written > size)
        return false;
    // Cuts the spare zero bytes off. The test above matters here, since truncate does nothing when
    // given a length beyond the buffer.
    buffer.truncate(static_cast<qsizetype>(written));
    bytes = std::move(buffer);
    return true;
}
