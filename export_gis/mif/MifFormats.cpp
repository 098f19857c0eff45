// MifFormats.cpp: the coordinate-system list of the MIF/MID export.
#include "export_gis/mif/MifFormats.h"

#include "drawing/common/Utilities.h"
#include "platform/TextCodec.h"

#include <QFile>

// Turns the delimited lines of the coordinate-system list into entries for a list and into header
// clauses. An entry carries the index of its line, and that index later fetches the clause, so it
// holds only with the same lines it was built from.
bool LoadMifFormatLines(const QString& path, QStringList& lines)
{
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    lines = platform::SplitLines(platform::DecodeUtf8OrAnsi(file.readAll()));
    return true;
}

stMifFormatEntries MifFormatEntries(const QStringList& lines, const QString& code)
{
    const QString separator = QStringLiteral("|");
    stMifFormatEntries entries;
    for (int i = 0; i < lines.size(); ++i) {
        const QString label = GetField(lines[i], 2, separator);
        entries.labels.append(label);
        entries.lines.append(i);
        if (!code.isEmpty() && GetField(lines[i], 1, separator).trimmed() == code)
            entries.selected = int(entries.labels.size()) - 1;
        if (label.trimmed().startsWith(QLatin1String("FIN")))
            break;
    }
    return entries;
}

QString MifCoordSysClause(const QStringList& lines, int line)
{
    return line >= 0 && line < lines.size() ? GetField(lines[line], 3, QStringLiteral("|")) : QString();
}
