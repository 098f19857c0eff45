#pragma once
// ModelFile.h: the text form of batch models (.MDL) and chains (.MDC): one
// "key=value" item per line, CR LF line ends, Windows-1252 unless a
// character does not fit (then UTF-8 with its byte-order mark); the one line
// parser that the window and the run share.
#include <QString>
#include <QStringList>

// One line of a model or chain. "  lire = /d/a=b/x.THF " gives the key
// "LIRE" and the value "/d/a=b/x.THF": the key is the text before the first
// "=", trimmed and upper-cased; the value is everything after that first "="
// (a folder name may hold "=" itself), trimmed. A line without "=" is a key
// with an empty value.
struct stModelLine {
    QString key;   // upper-cased, trimmed
    QString value; // trimmed, case kept

    QString Upper() const { return value.toUpper(); }
    // The value as a whole number, 0 for anything that is not one ("1x", "").
    int Number() const;
};

stModelLine SplitModelLine(const QString& line);

// The extension of the last "/"-separated part of path, from its last "."
// on, "" when that part has none: "/d/x.tar.bz2" gives ".bz2",
// "/d/lots.2020/feuille*" gives "".
QString ModelExtension(const QString& path);

// Reads a model or chain whole: a byte-order mark selects UTF-8 or UTF-16,
// otherwise the bytes are Windows-1252. False, with lines left empty, when
// the file cannot be read (missing, a folder, no permission, too large).
bool ReadModelLines(const QString& path, QStringList& lines);

// Writes the lines, each ended by CR LF, replacing the file: through a
// temporary file renamed once complete, so a failure leaves the old file
// whole. Windows-1252 when every character fits, UTF-8 with a byte-order
// mark otherwise. False when the file cannot be written.
bool WriteModelLines(const QString& path, const QStringList& lines);

// The two messages of a file that cannot be read or written.
QString CannotReadText(const QString& path);  // "Impossible de lire le fichier " + path
QString CannotWriteText(const QString& path); // "Impossible d'écrire le fichier " + path
