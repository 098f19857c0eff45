// SupportFiles.cpp: LIN and PAT readers.
#include "engine/model/SupportFiles.h"

#include "engine/model/Value.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bounds for one file. Reading stops quietly at each of them, and what was read up to there is
// kept; only a file over the size limit is given up whole.
constexpr qint64 kMaxFileSize = 8 * 1024 * 1024;
constexpr qint64 kMaxLine = 4096;
constexpr int kMaxDefinitions = 10000;
// Serves twice: as the most numbers taken from one line and as the most lines held by one hatch
// pattern.
constexpr int kMaxNumbers = 64;

// The lines of a support file, comments and blanks dropped; UTF-8 with a
// Windows-1252 fallback is not needed: names are ASCII in practice.
QStringList ReadLines(const QString& path)
{
    QStringList lines;
    QFile file(path);
    // A file that does not open or is too large gives an empty list, which the callers cannot tell
    // from a file without definitions.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return lines;
    while (!file.atEnd()) {
        // A line longer than the limit comes back in pieces, and each piece counts as a line of
        // its own.
        QString line = QString::fromUtf8(file.readLine(kMaxLine)).trimmed();
        const int comment = line.indexOf(QLatin1Char(';'));
        if (comment >= 0)
            line.truncate(comment);
        // Trimmed again because cutting the comment can leave blanks before it: "A,1,-2 ; x"
        // becomes "A,1,-2".
        line = line.trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

bool ReadNumbers(const QStringList& fields, int from, QVector<double>& out)
{
    // All or nothing for the caller: one bad field fails the line, though out then holds the
    // fields before it. Fields past the limit are ignored and the line still succeeds.
    for (int i = from; i < fields.size() && out.size() < kMaxNumbers; ++i) {
        double v = 0;
        if (!ParseReal(fields[i], v) || !std::isfinite(v))
            return false;
        out.push_back(v);
    }
    return true;
}

void SplitHeader(const QString& line, QString& name, QString& description)
{
    const int comma = line.indexOf(QLatin1Char(','));
    // The line must start with "*". For "*DASHED,a,b" the comma is at 7, so mid(1, 6) gives
    // "DASHED"; later commas stay in the description, "a,b".
    name = (comma < 0 ? line.mid(1) : line.mid(1, comma - 1)).trimmed();
    description = comma < 0 ? QString() : line.mid(comma + 1).trimmed();
}

} // namespace

QVector<LinetypeDefinition> ReadLinFile(const QString& path)
{
    QVector<LinetypeDefinition> out;
    LinetypeDefinition* current = nullptr;
    for (const QString& line : ReadLines(path)) {
        if (line.startsWith(QLatin1Char('*'))) {
            if (out.size() >= kMaxDefinitions)
                break;
            out.push_back(LinetypeDefinition());
            // Points into out, so it is taken anew after each push_back, which may move the
            // elements.
            current = &out.last();
            SplitHeader(line, current->name, current->description);
            continue;
        }
        if (!current)
            continue;
        QStringList fields = line.split(QLatin1Char(','));
        if (fields.isEmpty() || fields.first().trimmed().compare(QLatin1String("A"), Qt::CaseInsensitive) != 0)
            continue;
        QVector<double> dashes;
        // A line that fails leaves the earlier dashes alone, and a later good "A" line replaces
        // them. A bare "A" succeeds with no dashes.
        if (ReadNumbers(fields, 1, dashes))
            current->dashes = dashes;
    }
    // Nameless entries go only now: while reading, they had to collect their own data lines, which
    // would otherwise have landed on the definition before them.
    out.erase(std::remove_if(out.begin(), out.end(), [](const LinetypeDefinition& d) { return d.name.isEmpty(); }),
              out.end());
    return out;
}

QVector<HatchPattern> ReadPatFile(const QString& path)
{
    QVector<HatchPattern> out;
    HatchPattern* current = nullptr;
    for (const QString& line : ReadLines(path)) {
        if (line.startsWith(QLatin1Char('*'))) {
            if (out.size() >= kMaxDefinitions)
                break;
            out.push_back(HatchPattern());
            current = &out.last();
            SplitHeader(line, current->name, current->description);
            continue;
        }
        if (!current || current->lines.size() >= kMaxNumbers)
            continue;
        QVector<double> numbers;
        // Angle, origin and offset are required. "45,0,0,0,3" makes a continuous line, since
        // mid(5) is then empty; a sixth number starts the dashes.
        if (!ReadNumbers(line.split(QLatin1Char(',')), 0, numbers) || numbers.size() < 5)
            continue;
        HatchLine h;
        h.angle = numbers[0];
        h.x = numbers[1];
        h.y = numbers[2];
        h.dx = numbers[3];
        h.dy = numbers[4];
        h.dashes = numbers.mid(5);
        current->lines.push_back(h);
    }
    out.erase(std::remove_if(out.begin(), out.end(), [](const HatchPattern& p) { return p.name.isEmpty(); }),
              out.end());
    return out;
}

bool FindLinetype(const QString& path, const QString& name, LinetypeDefinition& out)
{
    // Reads the whole file on each call. The first match wins, and out is untouched when there is
    // none.
    for (const LinetypeDefinition& d : ReadLinFile(path))
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
            out = d;
            return true;
        }
    return false;
}

bool FindHatchPattern(const QString& path, const QString& name, HatchPattern& out)
{
    for (const HatchPattern& p : ReadPatFile(path))
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            out = p;
            return true;
        }
    return false;
}

} // namespace engine
