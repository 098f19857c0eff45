// FilterFile.cpp: reading and writing of .FIL import filters.
#include "edigeo/selection/FilterFile.h"

#include "edigeo/Reader.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QSaveFile>

// Moves import filters between .FIL files, lists of lines and the reader's classes. Reading
// refuses a missing, oversized or unopenable file before touching the caller's lines;
// ApplyFilterFlags then carries the reader's current filter over to the classes already held.
FilterFileStatus ReadFilterFile(const QString& path, QStringList& lines)
{
    QFile file(path);
    if (!file.exists())
        return FilterFileStatus::Missing;
    if (file.size() > kMaxFilterBytes)
        return FilterFileStatus::TooLarge;
    if (!file.open(QIODevice::ReadOnly))
        return FilterFileStatus::Unreadable;
    // A file growing meanwhile is still read no further than the cap.
    lines = platform::SplitLines(platform::DecodeUtf8OrAnsi(file.read(kMaxFilterBytes)));
    return FilterFileStatus::Read;
}

bool WriteFilterFile(const QString& path, const QStringList& lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + '\n';
    // A short write skips commit, and a QSaveFile destroyed without commit leaves the old file in
    // place.
    return file.write(bytes) == bytes.size() && file.commit();
}

int LinkedTextsFlagOf(const QStringList& lines)
{
    bool ok = false;
    // An empty list gives an empty string here, so ok is false and the answer 1; " 0 " gives 0.
    const int flag = lines.value(0).trimmed().toInt(&ok);
    return ok ? flag : 1;
}

void ApplyFilterFlags(cEDIGEO& reader)
{
    for (cDefinition* definition : reader.Classes.InKeyOrder())
        definition->ImportFlag = reader.FilterFlag(definition->LAB);
}
