#pragma once
// ExchangeHeader.h: cTHF, the header (.THF) of one EDIGEO exchange, which
// names its members and drives the reading of the whole exchange.
#include "drawing/wrappers/Selection.h"

#include <QString>
#include <QStringList>

#include <vector>

class cEDIGEO;

// Real header E000AB01.THF: LON "EDAB01", DIN "SE" (dictionary
// EDAB01SE.DIC), SCN "SE", GON "SE", GDN {"T1", "T2", "T3", "S1"} with GDI
// {"SeTOP_1", "SeTOP_2", "SeTOP_3", "SeSPA_1"}.
class cTHF {
public:
    explicit cTHF(cEDIGEO& reader);

    QString RID;
    QString LON;
    QString GNN, GNI, GON, GOI, QAN, QAI, DIN, DII, SCN, SCI;
    QStringList GDN; // names of the vector members, in file order
    QStringList GDI; // their identifiers, item k for GDN item k
    QString Path;        // header file, or its member name in an archive
    QString ArchiveName; // archive holding the exchange, "" for a folder
    // Every entity made for this exchange (the entities stay in the drawing
    // when the header goes).
    cSelect Entities;

    // What the last Read could not read, one French line per member file
    // (missing, unreadable or refused name); empty when all was there.
    QStringList Problems;
    // The one line of the last Read about the exchange's system: its
    // points converted into the system of the data read before it, or the
    // reason why it was not read; "" when its points stayed as they are.
    QString SystemNote;

    // Empties the header fields and Entities (Path and ArchiveName stay).
    void Clear();
    // An erased entity leaves Entities.
    void Forget(LcHandle entity);

    // Reads the whole exchange: header, dictionary, model, georeferencing,
    // every vector member, links. Returns -1 when the header file does not
    // exist (files in a folder only) or when the exchange's system differs
    // from the data's and cannot be converted into it (SystemNote says why;
    // nothing of its vector members is read), 1 without reading while the
    // reader's ValidateOnly is set, 0 otherwise (also after a cancel).
    // Missing members are read as empty and listed in Problems, and told to
    // the reader's feedback in one warning; the points of an exchange in
    // another system than the data's are converted into it, and SystemNote
    // is told to the feedback as a warning of its own.
    int Read(const QString& path, int showProgress);

    // Appends the information lines of the exchange ("Auteur  : ...").
    // Returns -1 when the file is missing, 1 otherwise.
    int Describe(const QString& path, QStringList& lines);

    // Reads the header, dictionary and conceptual model of an exchange in a
    // folder and makes the object classes of every model entry
    // (clDefinition::AddModelClasses), for the import filter window. The
    // members are taken from the header's own folder, never from an
    // archive: while the reader's CurrentArchive is set (the path names a
    // member), or when the path is no file, the answer is -1 and nothing is
    // read. Path and ArchiveName are left as they are. Answers 1
    // without reading while the reader's ValidateOnly is set, 1 after a
    // reading.
    int ReadModel(const QString& path, int showProgress);

    // Member file name: LON + part + extension, in the header's folder or,
    // in an archive, alone. False, with a line in Problems, when LON or part
    // could lead out of the exchange (a separator, "..", a control
    // character) or the resolved path leaves the header's folder.
    bool MemberFile(const QString& part, const QString& extension, QString& file);

private:
    // MemberFile for the header file at headerPath, read from its folder
    // when archive is empty.
    bool MemberFileOf(const QString& headerPath, const QString& archive, const QString& part,
                      const QString& extension, QString& file);
    void HeaderRecord(const QString& code, const QString& value, bool setSuffix);
    // True when a member exists; false, with a line in Problems, when not.
    bool MemberFound(const QString& file);

    cEDIGEO& Reader;

    // The header's folder as MemberFileOf takes it, and the real folders
    // (links resolved) of that folder and of the header, found once per
    // header path and reading: each member's check then costs no walk
    // through the links of every folder above it, nor a listing of the
    // folder each.
    struct HeaderFolders {
        QString headerPath, folder;
        // The header is no link and its path goes through no "..": the real
        // folder of the header is then that of the folder, and a member of
        // the folder that is no link lies in it with nothing resolved.
        bool plainHeader = false;
        // The real folders, resolved at the first member that needs them.
        bool resolved = false;
        QString realFolder, realHeaderFolder;
        // The folder's entries but its sub-folders, listed at the first
        // member not found by its own name; a link, or an entry of a kind
        // the listing does not tell, may still lead to a folder.
        struct Entry {
            QString name;
            bool mayBeFolder = false;
        };
        bool listed = false;
        std::vector<Entry> files;
    };
    HeaderFolders Folders;
    HeaderFolders& FoldersOf(const QString& headerPath);
    // Every entry of a folder but "." and ".." and its sub-folders (a link
    // counts as what it leads to, a dangling one as a file), in the
    // folder's own order.
    static void ListFolder(const QString& folder, std::vector<HeaderFolders::Entry>& entries);
};
