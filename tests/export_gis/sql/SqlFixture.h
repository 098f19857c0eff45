// SqlFixture.h: SQL exports in tests: the drawing and reader of the MIF/MID
// tests (small classes, records and entities made directly), a settings
// folder with the shipped FormatWKT.dat, an export over the reader's classes
// into the output folder, and the PostGIS cluster that loads the scripts.
#pragma once

#include "tests/export_gis/mif/MifFixture.h"
#include "tests/export_gis/sql/PostgisCluster.h"

#include "export_gis/sql/SqlExport.h"
#include "platform/TextCodec.h"

namespace sqlfixture {

using miffixture::ReadBytes;
using postgisfixture::PostgisCluster;
using postgisfixture::PsqlResult;

// Stops the cluster once the tests are over.
class ClusterEnvironment : public ::testing::Environment {
public:
    void TearDown() override { PostgisCluster::Get().Stop(); }
};

// The cluster of the test process, started on first use.
inline PostgisCluster& TestCluster()
{
    static bool registered = false;
    if (!registered) {
        registered = true;
        ::testing::AddGlobalTestEnvironment(new ClusterEnvironment);
    }
    return PostgisCluster::Get();
}

class SqlTest : public miffixture::MifTest {
protected:
    void SetUp() override
    {
        miffixture::MifTest::SetUp();
        QFile::copy(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatWKT.dat"),
                    settings.filePath(QStringLiteral("FormatWKT.dat")));
    }

    // A run over the reader's classes with the options: the single script
    // s.sql in the output folder, or one per table.
    std::vector<stSqlRow> ExportSql(const stSqlOptions& options, int srid = 2154)
    {
        std::vector<stSqlRow> rows = SqlClassRows(*reader, options.PerClass);
        sql = std::make_unique<cSqlExport>(*reader, feedback);
        sql->Options = options;
        sql->OutputFolder = output.path();
        sql->SingleScript = Out(QStringLiteral("s.sql"));
        sql->Srid = srid;
        if (options.SubFolder)
            QDir().mkpath(Out(QStringLiteral("WKT")));
        sql->Run(rows);
        return rows;
    }

    // The script's lines as the file holds them (CR LF checked apart).
    QStringList ScriptLines(const QString& path) const
    {
        QString text = platform::FromAnsi(ReadBytes(path));
        if (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    PostgisCluster& Cluster()
    {
        return TestCluster();
    }
    // A fresh database with every script of the last run loaded; each load
    // must give no message at all.
    QString LoadAll()
    {
        PostgisCluster& cluster = Cluster();
        if (!cluster.Ok()) {
            ADD_FAILURE() << cluster.Error().toStdString();
            return QString();
        }
        const QString database = cluster.NewDatabase();
        EXPECT_FALSE(database.isEmpty());
        EXPECT_FALSE(sql->Scripts.isEmpty());
        const PsqlResult r = cluster.Load(database, sql->Scripts);
        EXPECT_TRUE(r.Clean()) << "exit " << r.exitCode << ": " << r.err.toStdString();
        return database;
    }
    QStringList Rows(const QString& database, const QString& query) { return Cluster().Rows(database, query); }
    QString Value(const QString& database, const QString& query) { return Cluster().Value(database, query); }

    std::unique_ptr<cSqlExport> sql;
};

} // namespace sqlfixture
