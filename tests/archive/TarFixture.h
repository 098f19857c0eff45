// TarFixture.h: makes and unpacks tar archives with the system's tar, the
// independent reference for the archive library and its callers.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <utility>
#include <vector>

namespace tarfixture {

// The shared real exchanges held as sheet archives (.tar.bz2), sorted.
inline QStringList RealArchives()
{
    QStringList archives;
    QDirIterator it(QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo"), {QStringLiteral("*.tar.bz2")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        archives << it.next();
    archives.sort();
    return archives;
}

// Runs a program in `folder`; true when it ends with status 0.
inline bool Run(const QString& folder, const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Writes `content` to folder/name, making the folders of `name`.
inline bool WriteFile(const QString& folder, const QString& name, const QByteArray& content)
{
    const QString path = folder + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes archive `archive` (created with `tar cjf`, members in the given order)
// from files written into `folder` from (name, content) pairs.
inline bool MakeArchive(const QString& folder, const QString& archive,
                        const std::vector<std::pair<QString, QByteArray>>& members)
{
    QStringList names;
    for (const auto& [name, content] : members) {
        if (!WriteFile(folder, name, content))
            return false;
        names << name;
    }
    return Run(folder, QStringLiteral("tar"), QStringList{QStringLiteral("cjf"), archive} + names);
}

// Unpacks `archive` into `folder` with `tar xjf`.
inline bool Unpack(const QString& archive, const QString& folder)
{
    QDir().mkpath(folder);
    return Run(folder, QStringLiteral("tar"), {QStringLiteral("xjf"), archive});
}

// Stored names of the regular members, in archive order, as `tar tjf` lists them.
inline QStringList ListWithTar(const QString& archive)
{
    QProcess process;
    process.start(QStringLiteral("tar"), {QStringLiteral("tjf"), archive});
    process.waitForFinished(120000);
    QStringList names;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (!line.isEmpty() && !line.endsWith('/'))
            names << QString::fromLatin1(line);
    return names;
}

// Makes archives `first` and `second` of the same size from different
// members: both get a filler member "E000ZZ01.GEN", whose texts vary until
// the compressed sizes agree. False when none do.
inline bool MakeSameSizeArchives(const QString& folder, const QString& first,
                                 std::vector<std::pair<QString, QByteArray>> firstMembers, const QString& second,
                                 std::vector<std::pair<QString, QByteArray>> secondMembers)
{
    firstMembers.emplace_back(QStringLiteral("E000ZZ01.GEN"), QByteArray());
    secondMembers.emplace_back(QStringLiteral("E000ZZ01.GEN"), QByteArray());
    for (int i = 0; i < 400; ++i) {
        if (i % 20 == 0) {
            firstMembers.back().second = QByteArray::number(i / 20);
            QFile::remove(first);
            if (!MakeArchive(folder + QStringLiteral("/first"), first, firstMembers))
                return false;
        }
        secondMembers.back().second = QByteArray::number(i);
        QFile::remove(second);
        if (!MakeArchive(folder + QStringLiteral("/second"), second, secondMembers))
            return false;
        if (QFileInfo(second).size() == QFileInfo(first).size())
            return true;
    }
    return false;
}

// Puts the bytes of `replacement` at `path` so that the file looks as before
// to a glance at its size and modification time: same size (the caller's
// business), the old modification time set back. `inPlace` rewrites the old
// file (its inode stays); otherwise a new file is renamed over it. Only its
// change time then tells: the replacement waits until the file system's clock
// has moved past the old file's change time.
inline bool ReplaceKeepingLooks(const QString& path, const QString& replacement, bool inPlace)
{
    const QByteArray local = QFile::encodeName(path);
    struct stat old {};
    if (::stat(local.constData(), &old) != 0)
        return false;
    const QByteArray probe = local + ".clock";
    for (int i = 0; i < 100000; ++i) {
        struct stat now {};
        ::unlink(probe.constData());
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 || ::fstat(fd, &now) != 0)
            return false;
        ::close(fd);
        if (now.st_ctim.tv_sec > old.st_ctim.tv_sec
            || (now.st_ctim.tv_sec == old.st_ctim.tv_sec && now.st_ctim.tv_nsec > old.st_ctim.tv_nsec))
            break;
    }
    ::unlink(probe.constData());
    const QByteArray bytes = ReadFile(replacement);
    const QByteArray target = inPlace ? local : local + ".new";
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    if (!written || (!inPlace && std::rename(target.constData(), local.constData()) != 0))
        return false;
    const struct timespec times[2] = {old.st_atim, old.st_mtim};
    return ::utimensat(AT_FDCWD, local.constData(), times, 0) == 0;
}

} // namespace tarfixture

// Test names and failures print paths as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << text.toStdString();
}
