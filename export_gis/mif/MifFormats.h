#pragma once
// MifFormats.h: the coordinate-system list FormatMIF.dat of the MIF/MID
// export (settings folder): one line per system, three fields separated by
// "|": the reference-system code as the reader gives it, the label shown in
// the window's list, and the CoordSys clause written into the MIF header:
//
//   LAMB93|Lambert 93|CoordSys Earth Projection 3, 33, "m", 3, 46.5, 44, 49, 700000, 6600000
//   x|FIN|
//
// The list ends with the first line whose trimmed label begins with "FIN";
// that line is shown too. The file is Windows-1252 (UTF-8 is read as well).
#include <QList>
#include <QString>
#include <QStringList>

// The lines of the file (CR LF or LF); false when it cannot be read.
bool LoadMifFormatLines(const QString& path, QStringList& lines);

// The entries of the list: their labels, the index of the line each stands
// for, and the entry to select: the last one whose key (trimmed) equals the
// code exactly, else the first.
struct stMifFormatEntries {
    QStringList labels;
    QList<int> lines;
    int selected = 0;
};
stMifFormatEntries MifFormatEntries(const QStringList& lines, const QString& code);

// The clause of a line (its third field); "" outside the list.
QString MifCoordSysClause(const QStringList& lines, int line);
