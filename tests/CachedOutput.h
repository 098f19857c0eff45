// CachedOutput.h: what an independent tool prints about shared test data
// (GDAL's dumps of a real exchange, tar's listing of an archive), kept in the
// build tree so that it is made once per build instead of once per test
// process. The tests still compare with the tool's real output: only the
// running of the tool is saved.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <functional>

namespace cachedoutput {

// Where the entries lie: a folder of the build tree.
inline QString Folder()
{
    return QStringLiteral(VELQUEN_TEST_CACHE_DIR);
}

// The key of an entry: a digest of everything its output depends on. Files
// count by their name (without folder) and bytes, so the same exchange gives
// the same key wherever it was unpacked; programs count by their size and
// time, which change when their package is upgraded.
class Key {
public:
    Key& Text(const QString& text)
    {
        const QByteArray bytes = text.toUtf8();
        parts_ += QByteArray::number(bytes.size()) + ':' + bytes;
        return *this;
    }
    Key& File(const QString& path)
    {
        Text(QFileInfo(path).fileName());
        QFile file(path);
        QCryptographicHash bytes(QCryptographicHash::Sha1);
        if (!file.open(QIODevice::ReadOnly) || !bytes.addData(&file))
            return Text(QStringLiteral("<unreadable>"));
        return Text(QString::fromLatin1(bytes.result().toHex()));
    }
    // Every file of a folder (not its sub-folders), in name order.
    Key& FolderFiles(const QString& folder)
    {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
            File(dir.filePath(name));
        return *this;
    }
    Key& ProgramStamp(const QString& path)
    {
        const QFileInfo info(path);
        return Text(info.fileName() + u' ' + QString::number(info.size()) + u' '
                    + QString::number(info.lastModified().toMSecsSinceEpoch()));
    }
    QString Hex() const
    {
        return QString::fromLatin1(QCryptographicHash::hash(parts_, QCryptographicHash::Sha1).toHex());
    }

private:
    QByteArray parts_;
};

// What a tool printed; ok when it ended normally with status 0.
struct Output {
    bool ok = false;
    QByteArray out;
    QString error; // its error output, or why it did not run
};

// Runs a program and waits for it (five minutes at most).
inline Output Run(const QString& program, const QStringList& arguments, const QString& folder = QString())
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Output output;
    if (!process.waitForFinished(300000)) {
        output.error = program + QStringLiteral(" did not finish: ") + process.errorString();
        return output;
    }
    output.out = process.readAllStandardOutput();
    output.error = QString::fromLocal8Bit(process.readAllStandardError());
    output.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!output.ok)
        output.error.prepend(program + QStringLiteral(" ended with status %1: ").arg(process.exitCode()));
    return output;
}

// The entry `kind`-<key> of the cache (in `folder`), made by `make` when
// missing. Only a successful output is kept; a failed one goes back to the
// caller as it is. Test processes run side by side (ctest -j): the entry is
// made under a lock file, so that the others wait for it instead of making
// it again, and written under a temporary name then renamed, so that no
// reader ever sees half of it. A lock left by a process that died is taken
// over.
inline Output Cached(const QString& kind, const Key& key, const std::function<Output()>& make,
                     const QString& folder = Folder())
{
    const QString path = folder + u'/' + kind + u'-' + key.Hex();
    const auto read = [&path](Output& output) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        output.ok = true;
        output.out = file.readAll();
        return true;
    };
    Output output;
    if (read(output))
        return output;
    QDir().mkpath(folder);
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // making an entry may take long: stale only when its maker is gone
    // Polled briefly rather than with QLockFile's growing waits: a dump takes
    // a second or two, and a waiter should read it as soon as it is there.
    QDeadlineTimer deadline(std::chrono::minutes(10));
    while (!lock.tryLock()) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return make();
        QThread::msleep(20);
    }
    if (read(output))
        return output;
    output = make();
    if (output.ok) {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(output.out) == output.out.size())
            file.commit();
    }
    return output;
}

} // namespace cachedoutput
