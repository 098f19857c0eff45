#pragma once
// RecordLine.h: UneLigneEdigeo, the record-line reader shared by every EDIGEO
// file reader (header, dictionary, model, georeferencing, vector data).
//
// A record line looks like "RTYSA03:FEA": code (columns 1-3), kind and format
// letters (4-5, never examined), value length in two decimal digits (6-7), a
// separator (8) and the value from column 9. A value too long for one line
// goes on in "NEX" lines ("NEXT 47: leve numerique ..."), appended with no
// separator. The file is loaded whole; lines are never trimmed.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class cBZ2;

class UneLigneEdigeo {
public:
    UneLigneEdigeo();
    ~UneLigneEdigeo();
    UneLigneEdigeo(const UneLigneEdigeo&) = delete;
    UneLigneEdigeo& operator=(const UneLigneEdigeo&) = delete;

    QString Code;     // code of the current record ("RTY")
    QString Value;    // its value, continuation lines appended ("FEA")
    QString Line;     // the line read last (valid until the next Open)
    QString FileName; // the file opened last with success, "" after a failed open
    int LineIndex = 0; // index of the next line to read (= lines read so far)
    int EndFlag = 0;   // 1 when nothing more is to be read
    int Found = 0;     // 1 when the last Open found its file or member (even empty)

    // Loads a file whole and reads its first line into Line; no record is
    // parsed yet. With an archive (not empty) the name is a member of that
    // archive; otherwise a path. Success shows as EndFlag 0; a missing file or
    // member, an unreadable or empty file all leave EndFlag at 1.
    void Open(const QString& fileName, const QString& archive = QString());

    // Parses the record that begins at Line into Code and Value, consuming its
    // continuation lines; leaves the first line of the next record in Line.
    // Always returns 1.
    int NextRecord();
    // NextRecord for the vector members' thousands of records: code and
    // value as views into the open file (the value into Value when it has
    // continuation lines), valid until the next Open; Code is not set, nor
    // Value for a record without continuation.
    void NextRecordView(QStringView& code, QStringView& value);

    // Reads the next line into Line; returns the new LineIndex.
    int NextLine();

    int LineCount() const { return int(Spans.size()); }

    // The archive access used for members; it remembers the archive it has
    // open, so consecutive members of one archive do not reopen it. Created
    // at its first use (it loads the archive library from the program folder).
    cBZ2& Archive();

    // Decodes the bytes of an EDIGEO file: by its byte-order mark when it has
    // one (UTF-8, UTF-16 LE or BE), otherwise as ISO-8859-1.
    static QString DecodeText(const QByteArray& bytes);
    // DecodeText, then lines at CR LF, LF or CR; a final line break adds no
    // empty line.
    static void DecodeLines(const QByteArray& bytes, QStringList& lines);

    // Loads a file into lines as DecodeLines does. Returns false, with lines
    // left as they were, when the file is missing, unreadable or larger than
    // MaxFileSize.
    static bool LoadLines(const QString& path, QStringList& lines);

    // Largest file loaded (EDIGEO members are text of a few megabytes).
    static constexpr qint64 MaxFileSize = 256ll * 1024 * 1024;

    // Value length of a record line: characters 6 and 7 read as a decimal
    // integer, 0 when they are missing or not a number ("RTYSA03:FEA" gives 3).
    static int DeclaredLength(QStringView line);

private:
    // The bytes of a file, unless it is missing, unreadable or too large.
    static bool ReadBytes(const QString& path, QByteArray& bytes);
    QString Text; // the decoded file, which Line points into
    // Where each line of Text starts and how long it is: Line is made from
    // them as it is reached, with no string kept per line.
    struct Span {
        qsizetype start;
        qsizetype length;
    };
    std::vector<Span> Spans;
    std::unique_ptr<cBZ2> ArchiveAccess;
};

// The one record-line reader: every EDIGEO file is read through it, one
// after another.
extern UneLigneEdigeo Ligne;
