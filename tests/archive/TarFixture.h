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

} // namespace tarfixture

// Test names and failures print paths as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << text.toStdString();
}
