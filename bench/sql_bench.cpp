// sql_bench.cpp: the PostGIS SQL export of the shared EDIGEO exchanges:
// each exchange read in mode 1 into a drawing of the real engine and written
// as one script (a table per grid row, "Compatible PostGis"), timed alone
// (the drawing made beforehand), side by side with GDAL's
// `ogr2ogr -f PGDump -nlt PROMOTE_TO_MULTI` of the same .THF; then both scripts loaded with
// `psql -f` into fresh databases of a throwaway PostGIS cluster. After the
// runs, a table gives per exchange the times, the writing time per 10^5
// vertices and how many times faster the writing is.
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
QStringList PgDumpArguments(const QString& script, const QString& thf)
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

void Export(benchmark::State& state, const Sheet* sheet, const QString& scratch)
{
    Session session;
    session.Read({sheet});
    for (auto _ : state) {
        if (!ExportAll(session, OurScript(scratch, sheet))) {
            state.SkipWithError("nothing exported");
            break;
        }
    }
    state.counters["vertices"] = double(sheet->vertices);
}

void PgDump(benchmark::State& state, const Sheet* sheet, const QString& scratch)
{
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(TheirScript(scratch, sheet));
        state.ResumeTiming();
        if (!RunQuiet(QStringLiteral("ogr2ogr"), PgDumpArguments(TheirScript(scratch, sheet), sheet->thf))) {
            state.SkipWithError("ogr2ogr failed");
            break;
        }
    }
}

// psql -f of a script into a fresh database (made untimed).
void Load(benchmark::State& state, const QString& script)
{
    PostgisCluster& cluster = PostgisCluster::Get();
    if (!cluster.Ok()) {
        state.SkipWithError(cluster.Error().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const QString db = cluster.NewDatabase();
        state.ResumeTiming();
        if (cluster.Load(db, script).exitCode != 0) {
            state.SkipWithError("psql failed");
            break;
        }
    }
}

class SideBySide : public TimesReporter {
public:
    using TimesReporter::TimesReporter;

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %9s %10s %12s %11s %7s %10s %10s\n", "exchange", "vertices", "write ms", "ms/1e5 vert.",
                    "PGDump ms", "faster", "load ours", "load ogr");
        for (const Sheet& s : sheets_) {
            if (!ms_.count("Export/" + s.name))
                continue;
            const double ours = ms_["Export/" + s.name];
            const double theirs = ms_["PgDump/" + s.name];
            const double per = s.vertices ? 1e5 / double(s.vertices) : 0.0;
            std::printf("%-28s %9lld %10.1f %12.1f %11.1f %7.2f %10.1f %10.1f\n", s.name.c_str(), (long long)s.vertices,
                        ours, ours * per, theirs, ours > 0 ? theirs / ours : 0.0, ms_["LoadOurs/" + s.name + "/iterations:1"],
                        ms_["LoadOgr/" + s.name + "/iterations:1"]);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    return RunWithEngine(argc, argv, [&](const QString& scratch) {
        const std::vector<Sheet> sheets = CountedSheets(scratch);
        // Each load needs both scripts: they are written once before the runs.
        for (const Sheet& s : sheets) {
            Session session;
            session.Read({&s});
            ExportAll(session, OurScript(scratch, &s));
            RunQuiet(QStringLiteral("ogr2ogr"), PgDumpArguments(TheirScript(scratch, &s), s.thf));
        }
        for (const Sheet& s : sheets) {
            benchmark::RegisterBenchmark(("Export/" + s.name).c_str(), Export, &s, scratch)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
            benchmark::RegisterBenchmark(("PgDump/" + s.name).c_str(), PgDump, &s, scratch)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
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
