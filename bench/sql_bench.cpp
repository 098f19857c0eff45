// sql_bench.cpp: the PostGIS SQL export of the shared EDIGEO exchanges:
// each exchange read in mode 1 into a drawing of the real engine and written
// as one script (a table per grid row, "Compatible PostGis"), timed alone
// (the drawing made beforehand, beside one plain write of the same bytes)
// and with the reading (from the sheet's archive where it has one), side by
// side with GDAL's `ogr2ogr -f PGDump -nlt PROMOTE_TO_MULTI` of the same
// .THF after `tar -xjf` of that archive; then both scripts loaded with
// `psql -f` into fresh databases of a throwaway PostGIS cluster. After the
// runs, the table of ExportSideBySide gives per exchange the wall and CPU
// times and how many times faster the reading and writing is, with and
// without the process starts, then the loading times.
#include "bench/DrawnSheets.h"
#include "edigeo/Reader.h"
#include "export_gis/ExportFeedback.h"
#include "export_gis/sql/SqlExport.h"
#include "tests/export_gis/sql/PostgisCluster.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using postgisfixture::PostgisCluster;

QString OurScript(const QString& scratch, const Sheet* sheet)
{
    return scratch + QStringLiteral("/ours-") + QString::fromStdString(sheet->name) + QStringLiteral(".sql");
}
QString TheirScript(const QString& scratch, const Sheet* sheet)
{
    return scratch + QStringLiteral("/ogr-") + QString::fromStdString(sheet->name) + QStringLiteral(".sql");
}

// ogr2ogr's arguments: multi-part surfaces (SECTION of EDAB01) do not fit
// the single-part layers GDAL declares, so every layer is made multi, as
// the export's surfaces are.
QStringList PgDumpArguments(const Sheet&, const QString& script, const QString& thf)
{
    return {QStringLiteral("-f"), QStringLiteral("PGDump"), QStringLiteral("-nlt"), QStringLiteral("PROMOTE_TO_MULTI"), script, thf};
}

// The single script of every class of the session's reading.
bool ExportAll(Session& session, const QString& path)
{
    cExportFeedback silent;
    cSqlExport run(*session.reader, silent);
    run.OutputFolder = QFileInfo(path).absolutePath();
    run.SingleScript = path;
    run.Srid = 2154;
    std::vector<stSqlRow> rows = SqlClassRows(*session.reader, false);
    run.Run(rows);
    return run.Scripts.size() == 1;
}

// The script into a folder, for the export benchmarks: 1 when written.
size_t ExportInto(Session& session, const QString& folder)
{
    QDir().mkpath(folder);
    return ExportAll(session, folder + QStringLiteral("/X.sql")) ? 1 : 0;
}

// psql -f of a script into a fresh database (made untimed); the CPU time is
// psql's, not the server's.
void Load(benchmark::State& state, const QString& script)
{
    PostgisCluster& cluster = PostgisCluster::Get();
    if (!cluster.Ok()) {
        state.SkipWithError(cluster.Error().toStdString().c_str());
        return;
    }
    CpuMeter cpu;
    for (auto _ : state) {
        state.PauseTiming();
        const QString db = cluster.NewDatabase();
        state.ResumeTiming();
        cpu.Start();
        const bool loaded = cluster.Load(db, script).exitCode == 0;
        cpu.Stop();
        if (!loaded) {
            state.SkipWithError("psql failed");
            break;
        }
    }
    cpu.Report(state);
}

// The export table, then the loading times of both scripts.
class SideBySide : public ExportSideBySide {
public:
    using ExportSideBySide::ExportSideBySide;

    void Finalize() override
    {
        ExportSideBySide::Finalize();
        std::printf("\n%-28s %12s %8s %12s %8s\n", "exchange", "load ours ms", "CPU ms", "load ogr ms", "CPU ms");
        for (const Sheet& s : sheets_)
            if (Has("LoadOurs/" + s.name))
                std::printf("%-28s %12.1f %8.1f %12.1f %8.1f\n", s.name.c_str(), Ms("LoadOurs/" + s.name),
                            Cpu("LoadOurs/" + s.name), Ms("LoadOgr/" + s.name), Cpu("LoadOgr/" + s.name));
    }
};

} // namespace

int main(int argc, char** argv)
{
    FreshExports({{QStringLiteral("export"), ExportInto}});
    return RunWithEngine(argc, argv, [&](const QString& scratch) {
        const std::vector<Sheet> sheets = CountedSheets(scratch);
        // Each load needs both scripts: they are written once before the runs.
        for (const Sheet& s : sheets) {
            Session session;
            session.Read({&s});
            ExportAll(session, OurScript(scratch, &s));
            RunQuiet(QStringLiteral("ogr2ogr"), PgDumpArguments(s, TheirScript(scratch, &s), s.thf));
        }
        RegisterSheetExports(sheets, scratch, ExportInto, PgDumpArguments);
        for (const Sheet& s : sheets) {
            benchmark::RegisterBenchmark(("LoadOurs/" + s.name).c_str(), Load, OurScript(scratch, &s))
                ->Unit(benchmark::kMillisecond)->Iterations(1);
            benchmark::RegisterBenchmark(("LoadOgr/" + s.name).c_str(), Load, TheirScript(scratch, &s))
                ->Unit(benchmark::kMillisecond)->Iterations(1);
        }
        SideBySide reporter(sheets);
        const int code = RunRegisteredBenchmarks(argc, argv, &reporter);
        PostgisCluster::Get().Stop();
        return code;
    });
}
