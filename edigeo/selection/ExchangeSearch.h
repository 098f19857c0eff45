#pragma once
// ExchangeSearch.h: the exchanges found in folders and archives for the
// exchange-selection dialog and the batch window: one item per .THF file
// of a folder and per .THF member of its .BZ2 archives.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One exchange as the selection lists it. The pair is what the reader is
// given; the text form is for display, hints and the batch file list.
// Real items: ("", "/data/geotools-EDAB01/E000AB01.THF") and
// ("/data/qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2", "E000AB01.THF").
struct stExchangeItem {
    QString archive; // the .BZ2 archive, "" for a .THF file in a folder
    QString path;    // the .THF path, or the member's stored name in archive

    // "|>" + path for a file, archive + "|-->" + member for a member.
    QString Text() const;
    // Whether the text form names this pair again when split on "|" and
    // ">": neither part holds one of them.
    bool TextIsFaithful() const;
};

// The extension of the file name (from its last "." on) upper-cased, "" when
// it has none: "x.tar.bz2" gives ".BZ2".
QString UpperExtension(const QString& path);
// The path when its extension, upper-cased, is ".THF"; else "".
QString ThfPathOf(const QString& path);
// The .THF members of an archive (extension compared exactly, case
// included), in archive order; none for a file that is no archive.
QStringList ThfMembersOf(const QString& archive);

// Appends the items of one folder, its entries in name order: each .THF
// file, and each .THF member of each .BZ2 archive. Other entries, and a
// folder that cannot be listed, add nothing.
void ListFolder(const QString& folder, std::vector<stExchangeItem>& entries);

// ListFolder of root itself, then of every immediate sub-folder of root
// whose name does not begin with ".", in name order; after each, afterEach
// gets the number of entries. Deeper folders are not listed.
void ScanFolderAndSubFolders(const QString& root, std::vector<stExchangeItem>& entries,
                             const std::function<void(int)>& afterEach);
