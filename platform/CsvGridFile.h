#pragma once
// CsvGridFile.h: grid tables saved as delimited text (CSV), one line per
// grid row, heading row first: the output-name tables of the exporters.
//
// Format: cells separated by ",", rows ended by CR LF. A cell holding a
// separator, a double quote, a line break or a leading or trailing blank is
// written between double quotes with every quote doubled, so that it reads
// back exactly as written; any other cell is written bare. Files are written
// as UTF-8 without a byte-order mark and read as UTF-8 when they carry the
// UTF-8 byte-order mark or are valid UTF-8, and as Windows-1252 otherwise,
// as the INI files are. Reading accepts LF or CR LF line ends and a last
// row without line end.
#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

class CsvGridFile {
public:
    // The rows of the file (each a list of its cells, rows may differ in
    // length); false when the file cannot be read, rows then empty.
    static bool Read(const QString& path, QList<QStringList>& rows);
    // Writes the rows to the file (replacing it at once, never half
    // written); false when it cannot be written.
    static bool Write(const QString& path, const QList<QStringList>& rows);

    // The text of the rows as Write puts it in the file, and the rows of
    // such a text: the pieces behind Read and Write.
    static QString Format(const QList<QStringList>& rows);
    static QList<QStringList> Parse(const QString& text);

    // True when the row has no cell, or only cells that are empty or blanks:
    // a row of a name table that names nothing (the tables' readers pass
    // over them, so a file of blank lines loads as no rows).
    static bool IsBlankRow(const QStringList& row);
};

} // namespace platform
