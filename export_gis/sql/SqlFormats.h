#pragma once
// SqlFormats.h: the spatial-reference list FormatWKT.dat of the SQL export
// (settings folder): one line per system, "key|SRID|label", the key being
// the exchanges' reference-system code (ExportSystemCode):
//
//   LAMB93|2154|RGF93 / Lambert-93
//   x|FIN|
//
// The list ends before the first line whose trimmed second field begins
// with "FIN"; that line gives no entry. Windows-1252 (UTF-8 read as well).
#include <QList>
#include <QString>
#include <QStringList>

inline constexpr const char* kSqlFormatFile = "FormatWKT.dat";

// The entries of the list: the text of each ("2154 RGF93 / Lambert-93"),
// its SRID (0 when the field is no number), and the entry to select: the
// last whose trimmed key equals the code, else the first (-1 when the list
// is empty).
struct stSqlFormatEntries {
    QStringList labels;
    QList<int> srids;
    int selected = -1;
};
stSqlFormatEntries SqlFormatEntries(const QStringList& lines, const QString& code);
