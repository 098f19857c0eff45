// edigeo_draw_bench.cpp: reading the shared EDIGEO exchanges in mode 1 into
// a drawing of the real engine (every object becomes entities with its
// attribute record), one exchange into a fresh drawing and all of them into
// one drawing, side by side with GDAL's `ogr2ogr -f "ESRI Shapefile"` of the
// same exchange (the conversion users run today). The exchanges are read
// from folders (archives unpacked first) on both sides. After the runs, a
// table gives per exchange the times, the time per 10^5 vertices drawn and
// how many times faster the drawing is.
#include "bench/BenchSmoke.h"
#include "bench/DrawnSheets.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Entity.h"
#include "edigeo/Reader.h"
#include "platform/ProgramDir.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {


void DrawOne(benchmark::State& state, const Sheet* sheet)
{
    for (auto _ : state) {
        Session session;
        session.Read({sheet});
        if (session.reader->GraphicsCreated <= 0) {
            state.SkipWithError("nothing drawn");
            break;
        }
        state.PauseTiming();
        session.document.reset(); // the drawing's deletion is not part of the reading
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["vertices"] = double(sheet->vertices);
}

void DrawAll(benchmark::State& state, const std::vector<Sheet>* sheets)
{
    std::vector<const Sheet*> all;
    qint64 vertices = 0;
    for (const Sheet& s : *sheets) {
        all.push_back(&s);
        vertices += s.vertices;
    }
    for (auto _ : state) {
        Session session;
        session.Read(all);
        benchmark::DoNotOptimize(session.reader->GraphicsCreated);
        state.PauseTiming();
        session.document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * qint64(all.size()));
    state.counters["vertices"] = double(vertices);
}

// The console report, then per exchange the times side by side.
class SideBySide : public TimesReporter {
public:
    using TimesReporter::TimesReporter;

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %10s %12s %14s %12s %8s\n", "exchange", "vertices", "drawing ms", "ms/1e5 vert.",
                    "ogr2ogr ms", "faster");
        double ours = 0, theirs = 0;
        qint64 vertices = 0;
        for (const Sheet& s : sheets_) {
            const double drawing = ms_["Draw/" + s.name];
            const double shp = ms_["Ogr2ogr/" + s.name];
            ours += drawing;
            theirs += shp;
            vertices += s.vertices;
            std::printf("%-28s %10lld %12.1f %14.1f %12.1f %8.2f\n", s.name.c_str(), (long long)s.vertices, drawing,
                        s.vertices ? drawing * 1e5 / double(s.vertices) : 0.0, shp, drawing > 0 ? shp / drawing : 0.0);
        }
        std::printf("%-28s %10lld %12.1f %14.1f %12.1f %8.2f\n", "sum", (long long)vertices, ours,
                    vertices ? ours * 1e5 / double(vertices) : 0.0, theirs, ours > 0 ? theirs / ours : 0.0);
        const double all = ms_["DrawAll"];
        std::printf("all %zu exchanges into one drawing: %.1f ms, %.1f ms per exchange, %.1f ms per 1e5 vertices\n",
                    sheets_.size(), all, all / double(sheets_.size()), vertices ? all * 1e5 / double(vertices) : 0.0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    return RunWithEngine(argc, argv, [&](const QString& scratch) {
        const std::vector<Sheet> sheets = CountedSheets(scratch);
        for (const Sheet& s : sheets) {
            benchmark::RegisterBenchmark(("Draw/" + s.name).c_str(), DrawOne, &s)->Unit(benchmark::kMillisecond)
                ->Apply(OnceInSmokeRun);
            benchmark::RegisterBenchmark(("Ogr2ogr/" + s.name).c_str(), Ogr2ogr, &s, scratch, QStringLiteral("ESRI Shapefile"))
                ->Unit(benchmark::kMillisecond)
                ->Apply(OnceInSmokeRun);
        }
        benchmark::RegisterBenchmark("DrawAll", DrawAll, &sheets)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
        SideBySide reporter(sheets);
        return RunRegisteredBenchmarks(argc, argv, &reporter);
    });
}
