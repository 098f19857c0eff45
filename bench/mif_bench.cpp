// mif_bench.cpp: the MIF/MID export of the shared EDIGEO exchanges: each
// exchange read in mode 1 into a drawing of the real engine and every class
// exported with its texts (default options), timed alone (the drawing made
// beforehand) and with the reading, side by side with GDAL's
// `ogr2ogr -f "MapInfo File"` of the same .THF (archives unpacked first, not
// timed). After the runs, a table gives per exchange the times, the times per
// 10^5 vertices and how many times faster the reading and export is.
#include "bench/DrawnSheets.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Entity.h"
#include "edigeo/Reader.h"
#include "export_gis/ExportFeedback.h"
#include "export_gis/mif/MifExport.h"
#include "platform/ProgramDir.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const QString kLambert93 = QStringLiteral("CoordSys Earth Projection 3, 33, \"m\", 3, 46.5, 44, 49, 700000, 6600000");

// Every class of the session's reading with its texts into the folder;
// the number of pairs.
size_t ExportAll(Session& session, const QString& folder)
{
    QDir().mkpath(folder);
    cExportFeedback silent;
    cMifExport run(*session.reader, silent);
    run.Writer.OutputFolder = folder;
    run.Writer.CoordSysClause = kLambert93;
    std::vector<stMifRow> rows = MifClassRows(*session.reader, run.Writer.Options);
    run.Run(rows);
    return run.Writer.Pairs.size();
}

void ExportOnly(benchmark::State& state, const Sheet* sheet, const QString& scratch)
{
    Session session;
    session.Read({sheet});
    const QString out = scratch + QStringLiteral("/mif-") + QString::fromStdString(sheet->name);
    for (auto _ : state) {
        if (ExportAll(session, out) == 0) {
            state.SkipWithError("nothing exported");
            break;
        }
    }
    QDir(out).removeRecursively();
    state.SetItemsProcessed(state.iterations());
    state.counters["vertices"] = double(sheet->vertices);
}

void ReadAndExport(benchmark::State& state, const Sheet* sheet, const QString& scratch)
{
    const QString out = scratch + QStringLiteral("/read-mif-") + QString::fromStdString(sheet->name);
    for (auto _ : state) {
        Session session;
        session.Read({sheet});
        if (ExportAll(session, out) == 0) {
            state.SkipWithError("nothing exported");
            break;
        }
        state.PauseTiming();
        session.document.reset(); // the drawing's deletion is not part of the work
        state.ResumeTiming();
    }
    QDir(out).removeRecursively();
    state.SetItemsProcessed(state.iterations());
}

// The console report, then per exchange the times side by side.
class SideBySide : public TimesReporter {
public:
    using TimesReporter::TimesReporter;

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %9s %10s %12s %12s %14s %11s %7s\n", "exchange", "vertices", "export ms", "ms/1e5 vert.",
                    "read+exp ms", "r+e/1e5 vert.", "ogr2ogr ms", "faster");
        double exports = 0, both = 0, theirs = 0;
        qint64 vertices = 0;
        for (const Sheet& s : sheets_) {
            if (!ms_.count("ReadAndExport/" + s.name))
                continue;
            const double exported = ms_["Export/" + s.name];
            const double read = ms_["ReadAndExport/" + s.name];
            const double ogr = ms_["Ogr2ogr/" + s.name];
            exports += exported;
            both += read;
            theirs += ogr;
            vertices += s.vertices;
            const double per = s.vertices ? 1e5 / double(s.vertices) : 0.0;
            std::printf("%-28s %9lld %10.1f %12.1f %12.1f %14.1f %11.1f %7.2f\n", s.name.c_str(),
                        (long long)s.vertices, exported, exported * per, read, read * per, ogr,
                        read > 0 ? ogr / read : 0.0);
        }
        const double per = vertices ? 1e5 / double(vertices) : 0.0;
        std::printf("%-28s %9lld %10.1f %12.1f %12.1f %14.1f %11.1f %7.2f\n", "sum", (long long)vertices, exports,
                    exports * per, both, both * per, theirs, both > 0 ? theirs / both : 0.0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!StartEngine())
        return 1;
    QTemporaryDir scratch;
    const std::vector<Sheet> sheets = CountedSheets(scratch.path());
    for (const Sheet& s : sheets) {
        benchmark::RegisterBenchmark(("Export/" + s.name).c_str(), ExportOnly, &s, scratch.path())
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ReadAndExport/" + s.name).c_str(), ReadAndExport, &s, scratch.path())
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Ogr2ogr/" + s.name).c_str(), Ogr2ogr, &s, scratch.path(), QStringLiteral("MapInfo File"))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    SideBySide reporter(sheets);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    StopEngine();
    return 0;
}
