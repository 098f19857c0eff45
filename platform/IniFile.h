#pragma once
// IniFile.h: settings files in INI format ([section] lines, then key=value
// lines), with the semantics of the program's settings: names of sections and
// keys compared case-insensitively, every read with a default, booleans
// stored as "1" and "0".
//
// Encoding: files are written as UTF-8 without a byte-order mark; files are
// read as UTF-8 when they carry the UTF-8 byte-order mark or are valid UTF-8,
// and as Windows-1252 otherwise (settings files written by earlier versions).
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

class IniFile {
public:
    // Reads the file when it exists; a missing or unreadable file reads as empty.
    explicit IniFile(const QString& path);

    const QString& Path() const { return path_; }

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // Section names, in file order.
    QStringList Sections() const;
    // Key names of a section, in file order (empty when the section is missing).
    QStringList Keys(const QString& section) const;

    // The value of the key, trimmed of blanks; the default when the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The value read as a decimal integer; the default when missing or not a number.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // True for a non-zero integer, false for 0; the default when missing or not a number.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // Each write changes the key (appending the section or the key when
    // missing) and rewrites the file at once; answers whether the file was
    // written. The folder of the file must exist.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool WriteInteger(const QString& section, const QString& key, int value);
    bool WriteBool(const QString& section, const QString& key, bool value);

    // The same changes in memory only, for many keys written at once and
    // then saved by one Save (each Write* rewrites the whole file); false
    // for an empty section or key name.
    bool SetString(const QString& section, const QString& key, const QString& value);
    bool SetInteger(const QString& section, const QString& key, int value);

    // Remove a whole section or one key, then rewrite the file.
    bool EraseSection(const QString& section);
    bool DeleteKey(const QString& section, const QString& key);

    // Writes the whole content to the file; answers whether it succeeded.
    bool Save() const;

private:
    // One line of a section: a key with its value, or a line kept as it was
    // read (comment, blank line, line without "=") when key is empty.
    struct Line {
        QString key;
        QString value;
        QString verbatim;
    };
    struct Section {
        QString name; // empty for the lines before the first section header
        std::vector<Line> lines;
    };

    const Section* FindSection(const QString& name) const;
    Section* FindSection(const QString& name);
    const Line* FindLine(const QString& section, const QString& key) const;

    QString path_;
    std::vector<Section> sections_;
};

} // namespace platform
