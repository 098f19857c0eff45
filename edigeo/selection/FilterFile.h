#pragma once
// FilterFile.h: the import filter file (.FIL): line 1 "1" or "0" (load the
// texts linked to objects), then one line per class label, the label, "|"
// and "1" (its objects are read) or "0" (they are not). A label without a
// line is read. The window TFFiltre writes it; readings, and batch runs
// through their models, apply it.
#include <QString>
#include <QStringList>

class cEDIGEO;

// The default filter, in the settings folder.
inline constexpr const char* kDefaultFilterName = "Filtre Import.FIL";
// A filter holds one short line per class label; a larger file is refused.
inline constexpr qint64 kMaxFilterBytes = 1 << 20;

enum class FilterFileStatus { Read, Missing, TooLarge, Unreadable };

// The lines of a .FIL file, read as UTF-8 or, when it is not valid UTF-8,
// as Windows-1252. lines is replaced only when the answer is Read.
FilterFileStatus ReadFilterFile(const QString& path, QStringList& lines);
// Writes the lines as UTF-8, each ended by a line feed; false when the file
// could not be written (an existing file is then left as it was).
bool WriteFilterFile(const QString& path, const QStringList& lines);
// Line 1 of a filter read as an integer, 1 when it is missing or no number.
int LinkedTextsFlagOf(const QStringList& lines);

// Every class of the reader takes the import flag of its label in the
// current Filter, so that classes kept from earlier readings follow a
// filter chosen since.
void ApplyFilterFlags(cEDIGEO& reader);
