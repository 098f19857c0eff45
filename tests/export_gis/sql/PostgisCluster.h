// PostgisCluster.h: a throwaway PostgreSQL 15 cluster with PostGIS for the
// tests and the benchmark of the SQL export, started on first use and
// stopped when the process ends (the tests stop it from a test environment,
// the object's destructor is the last resort). It lives in a temporary folder and listens on a Unix socket in
// that folder only. As root (which PostgreSQL refuses) the server runs as
// "postgres" through runuser; psql always runs as the test user with
// -U postgres. Each case gets a fresh database copied from a template that
// holds the postgis extension.
#pragma once

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <unistd.h>

namespace postgisfixture {

inline QString SqlTextLiteral(QString text)
{
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

inline constexpr const char* kBin = "/usr/lib/postgresql/15/bin";
// How long pg_ctl waits for the server to answer on its socket (or to be
// gone), in seconds: a loaded machine may start it slowly, and the wait
// ends as soon as it answers (pg_ctl's own default is 60).
inline const QString kServerPatience = QStringLiteral("600");

struct PsqlResult {
    int exitCode = -1;
    QString out;
    QString err;
    bool Clean() const { return exitCode == 0 && err.isEmpty(); }
};

class PostgisCluster {
public:
    // The cluster of the process, started on first use.
    static PostgisCluster& Get();

    bool Ok() const { return error.isEmpty(); }
    const QString& Error() const { return error; }

    // A fresh database with postgis; "" when it could not be made.
    QString NewDatabase()
    {
        const QString name = QStringLiteral("t%1").arg(++databases);
        const PsqlResult r = Psql(QStringLiteral("postgres"),
                                  {QStringLiteral("-c"), QStringLiteral("CREATE DATABASE %1 TEMPLATE tpl STRATEGY FILE_COPY").arg(name)});
        return r.exitCode == 0 ? name : QString();
    }

    // psql -X -q -v ON_ERROR_STOP=1 on the database with the arguments.
    PsqlResult Psql(const QString& database, const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
        environment.remove(QStringLiteral("PGOPTIONS"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("/usr/bin/psql"),
                      QStringList{QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                  QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), folder,
                                  QStringLiteral("-p"), QString::number(port), QStringLiteral("-U"),
                                  QStringLiteral("postgres"), QStringLiteral("-d"), database}
                          + arguments);
        PsqlResult result;
        if (!process.waitForFinished(600000))
            return result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // Loads script files the way a user would (one psql for all, in
    // order): stderr must stay empty.
    PsqlResult Load(const QString& database, const QString& script) const
    {
        return Psql(database, {QStringLiteral("-f"), script});
    }
    PsqlResult Load(const QString& database, const QStringList& scripts) const
    {
        QStringList arguments;
        for (const QString& script : scripts)
            arguments << QStringLiteral("-f") << script;
        return Psql(database, arguments);
    }

    // The rows of a query, unaligned, fields separated by "|".
    QStringList Rows(const QString& database, const QString& sql) const
    {
        const PsqlResult r = Psql(database, {QStringLiteral("-At"), QStringLiteral("-c"), sql});
        if (r.exitCode != 0)
            return {QStringLiteral("ERROR: ") + r.err.trimmed()};
        return r.out.split(u'\n', Qt::SkipEmptyParts);
    }
    // The first field of the first row ("" when none).
    QString Value(const QString& database, const QString& sql) const
    {
        const QStringList rows = Rows(database, sql);
        return rows.isEmpty() ? QString() : rows.front();
    }

    // Several one-column queries in one psql run: the rows of each by its
    // tag.
    QMap<QString, QStringList> Batch(const QString& database, const QList<QPair<QString, QString>>& queries) const
    {
        QString script;
        for (const auto& [tag, query] : queries)
            script += QStringLiteral("SELECT %1 || chr(31) || coalesce(v::text, '') FROM (%2) AS q(v);\n")
                          .arg(SqlTextLiteral(tag), query);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("q.sql"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(script.toUtf8());
        file.close();
        const PsqlResult r = Psql(database, {QStringLiteral("-At"), QStringLiteral("-f"), path});
        QMap<QString, QStringList> rows;
        if (r.exitCode != 0)
            rows[QStringLiteral("ERROR")].append(r.err);
        for (const QString& line : r.out.split(u'\n', Qt::SkipEmptyParts))
            rows[line.section(QChar(31), 0, 0)].append(line.section(QChar(31), 1));
        return rows;
    }

    void Stop()
    {
        if (!started)
            return;
        started = false;
        Server({QStringLiteral("pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-m"), QStringLiteral("immediate"),
                QStringLiteral("-w"), QStringLiteral("-t"), kServerPatience, QStringLiteral("stop")});
    }

    ~PostgisCluster() { Stop(); }

private:
    PostgisCluster() { Start(); }

    // A server program of Debian's folder, as the server's user.
    bool Server(const QStringList& command, QString* output = nullptr) const
    {
        QStringList arguments = command;
        arguments[0] = QString::fromLatin1(kBin) + u'/' + arguments[0];
        QString program = arguments.takeFirst();
        if (asRoot) {
            arguments.prepend(program);
            arguments = QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + arguments;
            program = QStringLiteral("/usr/sbin/runuser");
        }
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(QStringLiteral("/"));
        process.start(program, arguments);
        const bool ok = process.waitForFinished(900000) && process.exitStatus() == QProcess::NormalExit
                        && process.exitCode() == 0;
        if (output)
            *output = QString::fromLocal8Bit(process.readAll());
        return ok;
    }

    void Start()
    {
        if (!QFile::exists(QString::fromLatin1(kBin) + QStringLiteral("/initdb"))) {
            error = QStringLiteral("PostgreSQL 15 is not installed (postgresql-15)");
            return;
        }
        if (!root.isValid()) {
            error = QStringLiteral("no temporary folder");
            return;
        }
        asRoot = ::geteuid() == 0;
        folder = root.path() + QStringLiteral("/pg");
        data = folder;
        QDir().mkpath(folder);
        if (asRoot) {
            // The server's user must own the folder and reach it.
            QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ExeGroup | QFileDevice::ExeOther);
            QProcess::execute(QStringLiteral("/bin/chown"), {QStringLiteral("postgres:postgres"), folder});
        }
        port = 20000 + int(::getpid() % 20000);
        // A cluster with the template database made once is kept (stopped)
        // in the build's test cache: later processes copy it instead of
        // running initdb and CREATE EXTENSION again.
        const QString cached = CachedTemplate();
        const bool fromCache = !cached.isEmpty() && QFile::exists(cached + QStringLiteral("/PG_VERSION"))
                               && QProcess::execute(QStringLiteral("/bin/cp"), {QStringLiteral("-a"), cached + QStringLiteral("/."), data}) == 0;
        QString output;
        if (!fromCache
            && !Server({QStringLiteral("initdb"), QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
                        QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"), QStringLiteral("--no-sync"),
                        QStringLiteral("-U"), QStringLiteral("postgres")},
                       &output)) {
            error = QStringLiteral("initdb failed: ") + output;
            return;
        }
        if (!StartServer(output)) {
            error = QStringLiteral("pg_ctl start failed: ") + output;
            return;
        }
        if (fromCache)
            return;
        const PsqlResult made = Psql(QStringLiteral("postgres"), {QStringLiteral("-c"), QStringLiteral("CREATE DATABASE tpl")});
        const PsqlResult extension = Psql(QStringLiteral("tpl"), {QStringLiteral("-c"), QStringLiteral("CREATE EXTENSION postgis")});
        if (made.exitCode != 0 || extension.exitCode != 0) {
            error = QStringLiteral("postgis could not be set up: ") + made.err + extension.err;
            return;
        }
        if (cached.isEmpty())
            return;
        // Kept for the next processes: stopped cleanly, copied beside the
        // cache and renamed into place (another process may do the same).
        started = false;
        if (!Server({QStringLiteral("pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-m"), QStringLiteral("fast"),
                     QStringLiteral("-w"), QStringLiteral("-t"), kServerPatience, QStringLiteral("stop")})) {
            error = QStringLiteral("pg_ctl stop failed");
            return;
        }
        const QString staging = cached + QStringLiteral(".%1").arg(::getpid());
        QDir().mkpath(QFileInfo(cached).absolutePath());
        if (QProcess::execute(QStringLiteral("/bin/cp"), {QStringLiteral("-a"), data, staging}) == 0) {
            QFile::remove(staging + QStringLiteral("/server.log"));
            if (!QDir().rename(staging, cached))
                QDir(staging).removeRecursively();
        }
        if (!StartServer(output))
            error = QStringLiteral("pg_ctl start failed: ") + output;
    }

    bool StartServer(QString& output)
    {
        started = Server({QStringLiteral("pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-o"),
                          QStringLiteral("-k %1 -c listen_addresses='' -p %2 -c fsync=off").arg(folder).arg(port),
                          QStringLiteral("-l"), data + QStringLiteral("/server.log"), QStringLiteral("-w"),
                          QStringLiteral("-t"), kServerPatience, QStringLiteral("start")},
                         &output);
        return started;
    }

    // The kept cluster's folder; "" outside the tests.
    static QString CachedTemplate()
    {
#ifdef VELQUEN_TEST_CACHE_DIR
        return QStringLiteral(VELQUEN_TEST_CACHE_DIR "/postgis-15-template");
#else
        return QString();
#endif
    }

    QTemporaryDir root;
    QString folder;
    QString data;
    int port = 0;
    bool asRoot = false;
    bool started = false;
    int databases = 0;
    QString error;
};

inline PostgisCluster& PostgisCluster::Get()
{
    static std::unique_ptr<PostgisCluster> cluster;
    if (!cluster)
        cluster.reset(new PostgisCluster());
    return *cluster;
}

} // namespace postgisfixture
