#pragma once
// RecordLine.h: UneLigneEdigeo, the record-line reader shared by every EDIGEO
// file reader (header, dictionary, model, georeferencing, vector data).
//
// A record line looks like "RTYSA03:FEA": code (columns 1-3), kind and format
// letters (4-5, never examined), value length in two decimal digits (6-7), a
// separator (8) and the value from column 9. A value too long for one line
// goes on in "NEX" lines ("NEXT 47: leve numerique ..."), appended with no
// separator. The file is loaded whole; lines are never trimmed.
#include "edigeo/Fields.h"
#include "edigeo/TextIndex.h"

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

    // Reads the records of the open file after its BOM record, grouped into
    // entries: each RTY record begins one, the records before the first are
    // nobody's; with skipEmptyValues a record of empty value is no record.
    // entry(records) takes the records of each entry in turn, encoded in one
    // text that ForEachRecord walks and that stands for them exactly: two
    // entries of equal texts have the same records.
    template <typename Entry>
    void ForEachEntry(bool skipEmptyValues, Entry entry);
    // Calls record(code, value) for each record of an entry's text.
    template <typename Record>
    static void ForEachRecord(QStringView records, Record record);

    int LineCount() const { return int(Spans.size()); }
    // The decoded text of the open file ("" after a failed open).
    const QString& FileText() const { return Text; }

    // The archive access used for members; it remembers the archive it has
    // open, so consecutive members of one archive do not reopen it. Created
    // at its first use (it loads the archive library from the program folder).
    cBZ2& Archive();

    // Decodes the bytes of an EDIGEO file: by its byte-order mark when it has
    // one (UTF-8, UTF-16 LE or BE), otherwise as ISO-8859-1.
    static QString DecodeText(const QByteArray& bytes);
    // DecodeText into text, reusing its buffer where it can.
    static void DecodeInto(const QByteArray& bytes, QString& text);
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
    // Appends a record to the text of an entry: the sizes of the code (one
    // character) and of the value (two) before each.
    static void AppendRecord(QString& records, QStringView code, QStringView value);
    QString Records; // the records of the entry being read
    // The bytes of a file, unless it is missing, unreadable or too large.
    static bool ReadBytes(const QString& path, QByteArray& bytes);
    QByteArray Bytes; // the bytes of the file opened last
    QString Text;     // the decoded file, which Line points into
    // Where each line of Text starts and how long it is: Line is made from
    // them as it is reached, with no string kept per line.
    struct Span {
        qsizetype start;
        qsizetype length;
    };
    std::vector<Span> Spans;
    std::unique_ptr<cBZ2> ArchiveAccess;
};

template <typename Entry>
void UneLigneEdigeo::ForEachEntry(bool skipEmptyValues, Entry entry)
{
    bool data = false;
    bool inEntry = false;
    while (EndFlag == 0) {
        QStringView code, value;
        NextRecordView(code, value);
        const quint64 key = edigeo::CodeKey(code);
        if (!data) {
            data = key == edigeo::CodeKey("BOM");
            continue;
        }
        if (skipEmptyValues && value.isEmpty())
            continue;
        if (key == edigeo::CodeKey("RTY")) {
            if (inEntry)
                entry(std::as_const(Records));
            inEntry = true;
            Records.resize(0);
        } else if (!inEntry) {
            continue;
        }
        AppendRecord(Records, code, value);
    }
    if (inEntry)
        entry(std::as_const(Records));
}

template <typename Record>
void UneLigneEdigeo::ForEachRecord(QStringView records, Record record)
{
    const char16_t* chars = records.utf16();
    const qsizetype size = records.size();
    qsizetype at = 0;
    while (at < size) {
        const qsizetype codeSize = chars[at];
        const QStringView code = records.sliced(at + 1, codeSize);
        at += 1 + codeSize;
        const qsizetype valueSize = qsizetype(chars[at]) | qsizetype(chars[at + 1]) << 16;
        record(code, records.sliced(at + 2, valueSize));
        at += 2 + valueSize;
    }
}

// The one record-line reader: every EDIGEO file is read through it, one
// after another.
extern UneLigneEdigeo Ligne;

// The entries a reader made from the records of the member it read last,
// kept under their records (ForEachEntry): the next member makes again only
// the entries whose records it does not share, so that a member changed in
// a few places costs little more than the walk of its lines, and the same
// member read again not even that.
template <typename Entry>
class EntryMemo {
public:
    // make(entry, code, value) sets what one record gives an entry.
    using Make = void (*)(Entry& entry, QStringView code, QStringView value);
    // Entries of the records ForEachEntry(skipEmptyValues) groups, each made
    // by make called for each of its records on a default entry.
    EntryMemo(bool skipEmptyValues, Make make) : SkipEmptyValues(skipEmptyValues), MakeEntry(make) {}

    // The entries of Ligne's open file in order, valid until the next Read.
    const std::vector<const Entry*>& Read();

private:
    const bool SkipEmptyValues;
    const Make MakeEntry;
    QString Text;                      // the text of the member read last
    std::vector<const Entry*> Entries; // its entries in order
    edigeo::TextIndex<Entry> Kept;     // and under their records
    edigeo::TextIndex<Entry> Made;     // those of the member being read
};

template <typename Entry>
const std::vector<const Entry*>& EntryMemo<Entry>::Read()
{
    // The same text gives the same entries: it is not walked again.
    if (Ligne.FileText() == Text)
        return Entries;
    Text = Ligne.FileText();
    Entries.clear();
    Made.clear();
    Ligne.ForEachEntry(SkipEmptyValues, [&](const QString& records) {
        auto made = Made.find(QStringView(records));
        if (made == Made.end()) {
            const auto kept = Kept.find(QStringView(records));
            if (kept != Kept.end()) {
                made = Made.insert(Kept.extract(kept)).position;
            } else {
                Entry entry;
                UneLigneEdigeo::ForEachRecord(records, [&](QStringView code, QStringView value) {
                    MakeEntry(entry, code, value);
                });
                // A key of its own: sharing the reader's text would make it
                // allocate anew for the next entry.
                made = Made.emplace(QString(records.constData(), records.size()), std::move(entry)).first;
            }
        }
        Entries.push_back(&made->second);
    });
    // The entries of this member are kept for the next; the others go.
    std::swap(Kept, Made);
    Made.clear();
    return Entries;
}
