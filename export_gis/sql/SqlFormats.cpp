// SqlFormats.cpp: the entries of FormatWKT.dat.
#include "export_gis/sql/SqlFormats.h"

#include "drawing/common/Utilities.h"

// Turns the lines of the list into parallel labels and SRIDs, so that one index serves both; an
// entry whose SRID is no number is kept, which leaves the positions matching.
stSqlFormatEntries SqlFormatEntries(const QStringList& lines, const QString& code)
{
    stSqlFormatEntries entries;
    int marked = -1;
    const QString separator = QStringLiteral("|");
    for (const QString& line : lines) {
        const QString srid = GetField(line, 2, separator).trimmed();
        if (srid.startsWith(QLatin1String("FIN")))
            break;
        bool ok = false;
        const int number = srid.toInt(&ok);
        entries.labels.append(GetField(line, 2, separator) + u' ' + GetField(line, 3, separator));
        entries.srids.append(ok ? number : 0);
        // The entry is already appended here, so its index is the size less one: 2 for the third
        // entry.
        if (GetField(line, 1, separator).trimmed() == code)
            marked = int(entries.labels.size()) - 1;
    }
    if (!entries.labels.isEmpty())
        entries.selected = marked >= 0 ? marked : 0;
    return entries;
}
