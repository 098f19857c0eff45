#pragma once
// SharedExchanges.h: the shared EDIGEO exchanges for the benchmarks, each as
// a folder holding its .THF (archives unpacked first), in folder order, with
// the archive it came from; `tar -xjf` of an archive, timed, for the GDAL
// side of a comparison where ours reads the archive itself (GDAL reads no
// .tar.bz2).
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

struct stSharedExchange {
    std::string name; // folder of the shared data ("geotools-EDAB01")
    QString thf;      // the .THF in a folder
    QString archive;  // the shared .tar.bz2 it was unpacked from, "" for loose files
};

// Runs a program with its output thrown away; true when it ends with 0.
inline bool RunQuiet(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// `tar -xjf` of the archive into folder (made beforehand); its wall time in
// ms is added to `ms`. False when tar fails.
inline bool Untar(const QString& archive, const QString& folder, double& ms)
{
    QElapsedTimer timer;
    timer.start();
    const bool ran = RunQuiet(QStringLiteral("tar"), {QStringLiteral("-C"), folder, QStringLiteral("-xjf"), archive});
    ms += double(timer.nsecsElapsed()) / 1e6;
    return ran;
}

// Archives are unpacked into scratch, which the caller keeps while the
// exchanges are read.
inline std::vector<stSharedExchange> SharedExchanges(const QString& scratch)
{
    std::vector<stSharedExchange> exchanges;
    const QDir root(QStringLiteral(VELQUEN_BENCH_TESTDATA_DIR "/edigeo"));
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QDir folder(root.filePath(name));
        QString unpackedFrom;
        for (const QString& archive : folder.entryList({QStringLiteral("*.tar.bz2")}, QDir::Files)) {
            const QString out = scratch + u'/' + name;
            QDir().mkpath(out);
            double ms = 0;
            if (Untar(folder.filePath(archive), out, ms)) {
                unpackedFrom = folder.filePath(archive);
                folder = QDir(out);
            }
        }
        const QStringList thf = folder.entryList({QStringLiteral("*.THF")}, QDir::Files);
        if (!thf.isEmpty())
            exchanges.push_back({name.toStdString(), folder.filePath(thf.first()), unpackedFrom});
    }
    return exchanges;
}

// The bytes of the files beside a .THF (the exchange's members).
inline qint64 ExchangeBytes(const QString& thf)
{
    qint64 total = 0;
    for (const QFileInfo& file : QFileInfo(thf).dir().entryInfoList(QDir::Files))
        total += file.size();
    return total;
}
