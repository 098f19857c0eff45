// edigeo_draw_bench.cpp: reading the shared EDIGEO exchanges in mode 1 into
// a drawing of the real engine (every object becomes entities with its
// attribute record), one exchange into a fresh drawing and all of them into
// one drawing, side by side with GDAL's `ogr2ogr -f "ESRI Shapefile"` of the
// same exchange (the conversion users run today). Ours reads a sheet from
// its archive where it has one (that archive not yet in the archive
// library's memory), GDAL's side unpacks it first with `tar -xjf`. After the
// runs, a table gives per exchange the wall and CPU times, the time per 10^5
// vertices drawn and how many times faster the drawing is, with and without
// the process starts. Those rows read the sheet again and again in one warm
// process; beside them each sheet read once in a fresh process (Fresh/,
// FreshProcess.h), our start apart, against the same GDAL side.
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
    CpuMeter cpu;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetLastArchive();
        state.ResumeTiming();
        cpu.Start();
        Session session;
        session.Read({sheet}, true);
        cpu.Stop();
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
    cpu.Report(state);
}

void DrawAll(benchmark::State& state, const std::vector<Sheet>* sheets)
{
    std::vector<const Sheet*> all;
    qint64 vertices = 0;
    for (const Sheet& s : *sheets) {
        all.push_back(&s);
        vertices += s.vertices;
    }
    CpuMeter cpu;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetLastArchive();
        state.ResumeTiming();
        cpu.Start();
        Session session;
        session.Read(all, true);
        cpu.Stop();
        benchmark::DoNotOptimize(session.reader->GraphicsCreated);
        state.PauseTiming();
        session.document.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * qint64(all.size()));
    state.counters["vertices"] = double(vertices);
    cpu.Report(state);
}

// The console report, then per exchange the times side by side.
class SideBySide : public TimesReporter {
public:
    using TimesReporter::TimesReporter;

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nwarm rounds in one process (the sheet read again into a new drawing):\n");
        std::printf("%-28s %10s %11s %8s %13s %9s %8s %8s %8s\n", "exchange", "vertices", "drawing ms", "CPU ms",
                    "ms/1e5 vert.", "GDAL ms", "CPU ms", "tar ms", "faster");
        double ours = 0, oursCpu = 0, theirs = 0, theirsCpu = 0, tar = 0;
        qint64 vertices = 0;
        stPaired againstGdal;
        for (const Sheet& s : sheets_) {
            if (!Has("Draw/" + s.name) && !Has("Ogr2ogr/" + s.name))
                continue;
            const double drawing = Ms("Draw/" + s.name), shp = Ms("Ogr2ogr/" + s.name);
            const double unpack = Counter("Ogr2ogr/" + s.name, "tar_ms");
            ours += drawing;
            oursCpu += Cpu("Draw/" + s.name);
            theirs += shp;
            theirsCpu += Cpu("Ogr2ogr/" + s.name);
            tar += unpack;
            vertices += s.vertices;
            againstGdal.Add(drawing, shp);
            Row(s.name, s.vertices, drawing, Cpu("Draw/" + s.name), shp, Cpu("Ogr2ogr/" + s.name), unpack);
        }
        Row("sum", vertices, ours, oursCpu, theirs, theirsCpu, tar);
        if (Has("DrawAll")) {
            // Every exchange is drawn, whichever rows the filter kept.
            const double all = Ms("DrawAll");
            qint64 allVertices = 0;
            for (const Sheet& s : sheets_)
                allVertices += s.vertices;
            std::printf("all %zu exchanges into one drawing: %.1f ms (CPU %.1f ms), %.1f ms per exchange, %.1f ms per "
                        "1e5 vertices\n",
                        sheets_.size(), all, Cpu("DrawAll"), all / double(sheets_.size()),
                        allVertices ? all * 1e5 / double(allVertices) : 0.0);
        }
        PrintStarts(againstGdal);
        PrintFresh("fresh process per sheet (our start apart, the first reading, the whole process):", "Fresh",
                   {"read"}, "Ogr2ogr");
    }

private:
    static void Row(const std::string& name, qint64 vertices, double ours, double oursCpu, double theirs,
                    double theirsCpu, double tar)
    {
        std::printf("%-28s %10lld %11.1f %8.1f %13.1f %9.1f %8.1f %8.1f %8.2f\n", name.c_str(), (long long)vertices,
                    ours, oursCpu, vertices ? ours * 1e5 / double(vertices) : 0.0, theirs, theirsCpu, tar,
                    ours > 0 ? theirs / ours : 0.0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // A fresh process: the sheet read once into a drawing of its own.
    FreshWorkOf() = [](const stFreshCase& fresh, const QString&, cFreshMarks& marks) {
        Session session;
        return FreshReading(session, fresh, marks);
    };
    return RunWithEngine(argc, argv, [&](const QString& scratch) {
        const std::vector<Sheet> sheets = CountedSheets(scratch);
        for (const Sheet& s : sheets) {
            benchmark::RegisterBenchmark(("Draw/" + s.name).c_str(), DrawOne, &s)->Unit(benchmark::kMillisecond)
                ->Apply(OnceInSmokeRun);
            benchmark::RegisterBenchmark(("Ogr2ogr/" + s.name).c_str(), Ogr2ogr, &s, scratch,
                                         OgrFormat(QStringLiteral("ESRI Shapefile")))
                ->Unit(benchmark::kMillisecond)
                ->Apply(OnceInSmokeRun);
            RegisterFreshSheet("Fresh", QStringLiteral("read"), s, scratch);
        }
        benchmark::RegisterBenchmark("DrawAll", DrawAll, &sheets)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
        SideBySide reporter(sheets);
        return RunRegisteredBenchmarks(argc, argv, &reporter);
    });
}
