#pragma once
// SharedExchanges.h: the shared EDIGEO exchanges for the benchmarks, each as
// a folder holding its .THF (archives unpacked first), in folder order.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

struct stSharedExchange {
    std::string name; // folder of the shared data ("geotools-EDAB01")
    QString thf;      // the .THF in a folder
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

// Archives are unpacked into scratch, which the caller keeps while the
// exchanges are read.
inline std::vector<stSharedExchange> SharedExchanges(const QString& scratch)
{
    std::vector<stSharedExchange> exchanges;
    const QDir root(QStringLiteral(VELQUEN_BENCH_TESTDATA_DIR "/edigeo"));
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QDir folder(root.filePath(name));
        for (const QString& archive : folder.entryList({QStringLiteral("*.tar.bz2")}, QDir::Files)) {
            const QString out = scratch + u'/' + name;
            QDir().mkpath(out);
            if (RunQuiet(QStringLiteral("tar"), {QStringLiteral("-C"), out, QStringLiteral("-xjf"), folder.filePath(archive)}))
                folder = QDir(out);
        }
        const QStringList thf = folder.entryList({QStringLiteral("*.THF")}, QDir::Files);
        if (!thf.isEmpty())
            exchanges.push_back({name.toStdString(), folder.filePath(thf.first())});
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
