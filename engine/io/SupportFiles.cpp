// SupportFiles.cpp: reading PAT and LIN files.
#include "engine/io/SupportFiles.h"

#include "engine/model/Value.h"

#include <QFile>
#include <QStringList>
#include <cmath>

namespace engine::io {

namespace {

// Reads hatch patterns and linetypes from comma-separated text files and finds a pattern by name.
// Both readers pass a callback to ForEachLine(), which supplies trimmed lines; a line starting
// with an asterisk opens a definition, and later lines add to the last one opened. Malformed lines
// are skipped without an error, and the limits here bound line length, definitions and numbers.
constexpr int kMaxLine = 4096;
constexpr int kMaxDefinitions = 10000;
constexpr int kMaxNumbers = 64;

// Calls `fn` with each line (without its end), skipping comments and blank
// lines; a line longer than kMaxLine is skipped whole.
template <class Fn>
void ForEachLine(const QString& path, Fn&& fn)
{
    QFile file(path);
    // A file that cannot be opened yields no lines, so the readers return an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        // The 2 extra bytes leave room for a carriage return and line feed after kMaxLine bytes of
        // text.
        QByteArray bytes = file.readLine(kMaxLine + 2);
        // The last line may lack a line feed; reaching the end of the file also completes it.
        const bool complete = bytes.endsWith('\n') || file.atEnd();
        if (!complete) {
            // Too long: drop it up to its end.
            while (!file.atEnd() && !file.readLine(kMaxLine + 2).endsWith('\n')) {
            }
            continue;
        }
        const QString line = QString::fromUtf8(bytes).trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // The callback returns false to stop reading, as the readers do at kMaxDefinitions.
        if (!fn(line))
            return;
    }
}

// Stops at the first field that is not a finite number and keeps those before it:
// "A,0.5,-0.25,x,1" read from field 1 gives 0.5 and -0.25.
QVector<double> Numbers(const QStringList& fields, int from)
{
    QVector<double> out;
    for (int i = from; i < fields.size() && out.size() < kMaxNumbers; ++i) {
        double v = 0;
        if (!ParseReal(fields[i], v) || !std::isfinite(v))
            break;
        out.push_back(v);
    }
    return out;
}

// "*NAME, description" into its two parts.
void Heading(const QString& line, QString& name, QString& description)
{
    const int comma = int(line.indexOf(u','));
    // Only the first comma separates, so the description may contain more. In "*DASHED,Long" the
    // comma is at 7 and mid(1, 6) gives "DASHED".
    name = (comma < 0 ? line.mid(1) : line.mid(1, comma - 1)).trimmed();
    description = comma < 0 ? QString() : line.mid(comma + 1).trimmed();
}

} // namespace

QVector<HatchPattern> ReadPatFile(const QString& path)
{
    QVector<HatchPattern> patterns;
    ForEachLine(path, [&](const QString& line) {
        if (line.startsWith(u'*')) {
            if (patterns.size() >= kMaxDefinitions)
                return false;
            HatchPattern p;
            Heading(line, p.name, p.description);
            patterns.push_back(p);
            return true;
        }
        // Data before the first heading has no pattern to join and is ignored.
        if (patterns.isEmpty())
            return true;
        const QVector<double> n = Numbers(line.split(u','), 0);
        // Five numbers are required; any beyond them are dashes, so a line with exactly five has
        // an empty dash list.
        if (n.size() < 5)
            return true;
        PatternLine l;
        l.angle = n[0];
        l.baseX = n[1];
        l.baseY = n[2];
        l.offsetX = n[3];
        l.offsetY = n[4];
        l.dashes = n.mid(5);
        if (patterns.last().lines.size() < kMaxNumbers)
            patterns.last().lines.push_back(l);
        return true;
    });
    return patterns;
}

QVector<LinetypeDefinition> ReadLinFile(const QString& path)
{
    QVector<LinetypeDefinition> types;
    ForEachLine(path, [&](const QString& line) {
        if (line.startsWith(u'*')) {
            if (types.size() >= kMaxDefinitions)
                return false;
            LinetypeDefinition t;
            Heading(line, t.name, t.description);
            types.push_back(t);
            return true;
        }
        if (types.isEmpty())
            return true;
        const QStringList fields = line.split(u',');
        // Only lines whose first field is A carry dashes; a second such line replaces the dashes
        // of the first.
        if (fields.first().trimmed().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
            types.last().dashes = Numbers(fields, 1);
        return true;
    });
    return types;
}

// Ignores case and returns the first match, or null when there is none. The pointer refers into
// the caller's list and is valid only while that list is unchanged.
const HatchPattern* FindPattern(const QVector<HatchPattern>& patterns, const QString& name)
{
    for (const HatchPattern& p : patterns)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace engine::io
