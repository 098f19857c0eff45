// Archive.h: cBZ2, read access to the members of a .BZ2 (tar + bzip2) sheet archive.
#pragma once

#include "archive/tarlib.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Replaces `lines` by the lines of `text`, split at CR LF, LF or CR; the text
// after the last break is one more line only when it is not empty, so a text
// ending with a break gives no trailing empty line ("a\r\n\r\nb\n" → a, "", b).
void SplitTextLines(QStringView text, QStringList& lines);

// One member as the archive library lists it (558 bytes: size at offset 0,
// stored name at offset 26).
using MemberRecord = TarMemberRecord;

// Lists the members of one archive with their sizes, finds a member by name
// and extracts a member as text lines. The archive work is done by the archive
// library libveltar.so, loaded by absolute path from the program folder; each
// entry point is looked up at every call, and a missing library or entry point
// makes every archive behave as one the library does not recognise.
//
// Member names and texts are 8-bit ISO-8859-1 (the bytes the archive stores).
// One object serves one caller at a time (it keeps the last member found).
class cBZ2 {
public:
    cBZ2();
    // Same as cBZ2() followed by SetArchive(archive).
    explicit cBZ2(const QString& archive);
    ~cBZ2();
    cBZ2(const cBZ2&) = delete;
    cBZ2& operator=(const cBZ2&) = delete;

    // Makes `archive` the archive in use and reads its member list. The same
    // text as the current one (exact, case included) does nothing while the
    // file is the one listed (same inode, size, modification and change
    // times); an archive the library does not recognise leaves
    // GetArchiveName() empty.
    void SetArchive(const QString& archive);
    // The archive in use; "" when there is none or it is not an archive.
    QString GetArchiveName() const;

    // Names of the members whose extension (from the last ".") equals `ext`
    // exactly, case included, each followed by "|"; "" when none.
    QString ListFilesWithExt(const QString& ext);
    // The same names as a list, so that a name holding "|" stays whole.
    QStringList FilesWithExt(const QString& ext);
    // Replaces `lines` by the text of member `name` (found as FindMember does),
    // split at CR LF, LF or CR, without a trailing empty line. The list stays
    // empty when the member is missing, too large or cannot be extracted.
    void ExtractToStrings(const QString& name, QStringList& lines);
    // The bytes of member `name` (found as FindMember does), for readers that
    // decode them themselves. False, with `bytes` empty, in the cases where
    // ExtractToStrings leaves its list empty.
    bool ExtractToBytes(const QString& name, QByteArray& bytes);

    // Re-reads the member list; answers the library's count, -1 without archive.
    int ReadList();
    // Re-reads the member list; every member name followed by "|".
    QString ListAll();
    // Index of the first member whose stored name, trimmed of blanks and
    // control characters and upper-cased, equals `name` upper-cased (`name`
    // itself is not trimmed); -1 when none. Reads the list when it is empty.
    int IndexOf(const QString& name);
    // The member record of that name, or null; sets CurrentMember. A name not
    // found as it is is then looked up inside the folder, within the archive,
    // of the last .THF member found (archives with folders inside).
    MemberRecord* FindMember(const QString& name);
    // Uncompressed size of that member (found as FindMember does); 0 when absent.
    quint32 MemberSize(const QString& name);
    // Frees every member record.
    void ClearList();

    // Number of members of the list, and the stored name of member i.
    int Count() const;
    QString MemberName(int index) const;
    // Folder, inside the archive, of the last .THF member found ("dir/" or "").
    QString HeaderFolder() const;

    // Wrappers of the library's entry points; the last column of each is the
    // answer when the library or the entry point is missing.
    int GetFileCount();                                    // -1 (also without archive)
    int GetArchiveType();                                  // 0
    TarArchive* OpenArchive();                             // null
    void FindFirst(TarArchive* handle, MemberRecord* rec); // record left as is
    void FindNext(TarArchive* handle, MemberRecord* rec);  // record left as is
    void CloseArchive(TarArchive* handle);                 // nothing

private:
    void* Symbol(const char* name) const;

    void* Library = nullptr;                             // libveltar.so, null when not loaded
    std::vector<std::unique_ptr<MemberRecord>> Members;  // in the library's order
    MemberRecord* CurrentMember = nullptr;               // last found by name, points into Members
    QString ArchiveName;
    QString ThfFolder;                                   // see HeaderFolder()

    // What the file of ArchiveName was when SetArchive listed it: a file put
    // at the same name since (a new download of the sheet) is another archive.
    struct FileLooks {
        quint64 device = 0, inode = 0;
        qint64 size = -1, modified = 0, modifiedNs = 0, changed = 0, changedNs = 0;
        bool operator==(const FileLooks&) const = default;
    };
    static FileLooks LooksOf(const QString& path);
    FileLooks ListedLooks;
};
