// IniFile.cpp: reading and writing of INI settings files.
#include "platform/IniFile.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QSaveFile>

namespace platform {
namespace {
// Stored names are trimmed when read and when written; a name asked for is
// trimmed the same way, so that " Insee" finds, and replaces, "Insee".
bool SameName(const QString& stored, const QString& asked)
{
    // Empty stored names mark the nameless first section and the verbatim lines; refusing them
    // here keeps an empty name from matching either.
    return !stored.isEmpty() && stored.compare(asked.trimmed(), Qt::CaseInsensitive) == 0;
}
} // namespace

// Sorts the lines into sections and keeps those that are not keys word for word, so that a later
// Save writes comments and blank lines back in place.
IniFile::IniFile(const QString& path)
    : path_(path)
{
    // Added before the file is opened, so that sections_.back() is valid for lines ahead of the
    // first header.
    sections_.push_back(Section{});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    for (const QString& line : SplitLines(DecodeUtf8OrAnsi(file.readAll()))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            sections_.push_back(Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        Line entry;
        // Needs a name before the "=": "=5", "  =5" and ";a=1" are kept verbatim.
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';')) && !line.left(eq).trimmed().isEmpty()) {
            entry.key = line.left(eq).trimmed();
            // Only the first "=" separates, so "a=b=c" gives key "a" and value "b=c".
            entry.value = line.mid(eq + 1).trimmed();
        } else {
            entry.verbatim = line;
        }
        sections_.back().lines.push_back(entry);
    }
}

// The first match wins when a name occurs twice. The pointer points into sections_ and must not be
// kept across a change to that vector.
const IniFile::Section* IniFile::FindSection(const QString& name) const
{
    for (const Section& s : sections_) {
        if (SameName(s.name, name))
            return &s;
    }
    return nullptr;
}

IniFile::Section* IniFile::FindSection(const QString& name)
{
    // Casting const away is allowed because this overload is called on a non-const object.
    return const_cast<Section*>(static_cast<const IniFile*>(this)->FindSection(name));
}

// Searches only the first section of that name; a key found solely in a later duplicate is
// reported as missing.
const IniFile::Line* IniFile::FindLine(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    for (const Line& l : s->lines) {
        if (SameName(l.key, key))
            return &l;
    }
    return nullptr;
}

bool IniFile::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return FindLine(section, key) != nullptr;
}

QStringList IniFile::Sections() const
{
    QStringList names;
    for (const Section& s : sections_) {
        if (!s.name.isEmpty())
            names << s.name;
    }
    return names;
}

QStringList IniFile::Keys(const QString& section) const
{
    QStringList keys;
    if (const Section* s = FindSection(section)) {
        for (const Line& l : s->lines) {
            if (!l.key.isEmpty())
                keys << l.key;
        }
    }
    return keys;
}

// A key present with nothing after its "=" gives an empty text, not the default.
QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Line* l = FindLine(section, key);
    return l ? l->value : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const Line* l = FindLine(section, key);
    if (!l)
        return defaultValue;
    bool ok = false;
    const int value = l->value.toInt(&ok, 10);
    // Text such as "12abc", an empty value or a number beyond the range of int gives the default.
    return ok ? value : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // The default passes through as 1 or 0, so a stored word such as "true" also yields it.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// A refused name leaves the file untouched. When Save fails, the new value still stays in memory.
bool IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    return SetString(section, key, value) && Save();
}

bool IniFile::SetInteger(const QString& section, const QString& key, int value)
{
    return SetString(section, key, QString::number(value));
}

bool IniFile::SetString(const QString& section, const QString& key, const QString& value)
{
    // An empty key would turn the entry into a verbatim line, and an empty section name denotes
    // the nameless section.
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return false;
    // One value is one line of the file.
    QString line = value;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Section* s = FindSection(section);
    if (!s) {
        sections_.push_back(Section{section.trimmed(), {}});
        // push_back may move the sections, so the pointer is taken afterwards.
        s = &sections_.back();
    }
    bool found = false;
    for (Line& l : s->lines) {
        if (SameName(l.key, key)) {
            // Only the value changes; the key keeps its stored spelling and place.
            l.value = line.trimmed();
            found = true;
            break;
        }
    }
    if (!found) {
        // A new key goes after the last key of its section, before any
        // trailing blank lines.
        auto at = s->lines.end();
        // Steps back over blank lines only: after "a=1" and two blank lines the key lands right
        // below "a=1", whereas a closing comment stays above it.
        while (at != s->lines.begin() && (at - 1)->key.isEmpty() && (at - 1)->verbatim.trimmed().isEmpty())
            --at;
        s->lines.insert(at, Line{key.trimmed(), line.trimmed(), QString()});
    }
    return true;
}

bool IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Removes the first section of that name with its comments. A missing one counts as success,
// without writing the file.
bool IniFile::EraseSection(const QString& section)
{
    for (auto it = sections_.begin(); it != sections_.end(); ++it) {
        if (SameName(it->name, section)) {
            sections_.erase(it);
            return Save();
        }
    }
    return true;
}

bool IniFile::DeleteKey(const QString& section, const QString& key)
{
    Section* s = FindSection(section);
    if (!s)
        return true;
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
        if (SameName(it->key, key)) {
            // The erase invalidates the iterator, hence the return straight after it; a duplicate
            // of the key further down remains.
            s->lines.erase(it);
            return Save();
        }
    }
    return true;
}

bool IniFile::Save() const
{
    QString text;
    for (const Section& s : sections_) {
        // The nameless section has no header, so its lines open the file as they did when read.
        if (!s.name.isEmpty())
            text += QLatin1Char('[') + s.name + QStringLiteral("]\n");
        // Keys are written without blanks around "=", so "a = 1" comes back as "a=1".
        for (const Line& l : s.lines)
            text += (l.key.isEmpty() ? l.verbatim : l.key + QLatin1Char('=') + l.value) + QLatin1Char('\n');
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so the early
    // returns leave the previous settings intact.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace platform
