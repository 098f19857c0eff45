#pragma once
// ArchiveMemory.h: the archive library keeps the last archive it read in
// memory, so an archive read again would skip the decompression that a
// first reading of it (a sheet read alone, every entry of a chain) pays. A
// benchmark that reads one archive again and again reads a small archive of
// its own between two timed readings (ForgetLastArchive, untimed).
#include "bench/SharedExchanges.h"
#include "edigeo/Archive.h"

#include <QDir>
#include <QFile>
#include <QString>

// The small archive (one member), "" until MakeOtherArchive made it.
inline QString& OtherArchive()
{
    static QString path;
    return path;
}

// Makes the small archive in scratch (kept by the caller while it is used).
inline bool MakeOtherArchive(const QString& scratch)
{
    const QString folder = scratch + QStringLiteral("/other");
    QDir().mkpath(folder);
    QFile member(folder + QStringLiteral("/AUTRE.THF"));
    if (!member.open(QIODevice::WriteOnly) || member.write("RTYSA03:GTS\r\n") <= 0)
        return false;
    member.close();
    const QString archive = scratch + QStringLiteral("/autre.tar.bz2");
    if (!RunQuiet(QStringLiteral("tar"),
                  {QStringLiteral("-C"), folder, QStringLiteral("-cjf"), archive, QStringLiteral("AUTRE.THF")}))
        return false;
    OtherArchive() = archive;
    return true;
}

// The archive library's memory taken by the small archive.
inline void ForgetLastArchive()
{
    if (OtherArchive().isEmpty())
        return;
    cBZ2 other(OtherArchive());
    other.FilesWithExt(QStringLiteral(".THF"));
}
