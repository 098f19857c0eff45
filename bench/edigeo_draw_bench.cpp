// edigeo_draw_bench.cpp: reading the shared EDIGEO exchanges in mode 1 into
// a drawing of the real engine (every object becomes entities with its
// attribute record), one exchange into a fresh drawing and all of them into
// one drawing, side by side with GDAL's `ogr2ogr -f "ESRI Shapefile"` of the
// same exchange (the conversion users run today). The exchanges are read
// from folders (archives unpacked first) on both sides. After the runs, a
// table gives per exchange the times, the time per 10^5 vertices drawn and
// how many times faster the drawing is.
#include "BenchSmoke.h"
#include "SharedExchanges.h"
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

struct Sheet {
    std::string name; // folder of the shared data ("geotools-EDAB01")
    QString thf;      // the .THF in a folder
    qint64 vertices = 0; // polyline vertices and insertion points drawn
};

// The shared exchanges, each as a folder; archives unpacked into scratch.
std::vector<Sheet> FindSheets(const QString& scratch)
{
    std::vector<Sheet> sheets;
    for (const stSharedExchange& exchange : SharedExchanges(scratch))
        sheets.push_back({exchange.name, exchange.thf});
    return sheets;
}

// A document of its own, active while it lives, with a reader in mode 1.
struct Session {
    Session()
    {
        document = std::make_unique<cV>(nullptr);
        V = document.get();
        reader = std::make_unique<cEDIGEO>();
        reader->Feedback = nullptr;
        reader->SetMode(1);
    }
    ~Session()
    {
        reader.reset();
        document.reset();
        V = nullptr;
    }
    void Read(const std::vector<const Sheet*>& sheets)
    {
        for (const Sheet* s : sheets) {
            reader->ExchangePaths.append(s->thf);
            reader->ExchangeArchives.append(QString());
            reader->ExchangeStates.append(u'0');
        }
        reader->ReadLots(0);
    }
    // Polyline vertices and one point per other entity of the model space.
    qint64 Vertices() const
    {
        qint64 count = 0;
        const LcHandle model = document->GetModelSpace();
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
            count += EntType(e) == LC_ENT_POLYLINE ? lcPropGetInt(e, LC_PROP_PLINE_COUNT) : 1;
        return count;
    }

    std::unique_ptr<cV> document;
    std::unique_ptr<cEDIGEO> reader;
};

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

void Ogr2ogr(benchmark::State& state, const Sheet* sheet, const QString& scratch)
{
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = scratch + QStringLiteral("/shp-%1-%2").arg(QString::fromStdString(sheet->name)).arg(n++);
        state.ResumeTiming();
        if (!RunQuiet(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), out, sheet->thf})) {
            state.SkipWithError("ogr2ogr failed");
            break;
        }
        state.PauseTiming();
        QDir(out).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

// The console report, then per exchange the times side by side.
class SideBySide : public benchmark::ConsoleReporter {
public:
    explicit SideBySide(const std::vector<Sheet>& sheets) : sheets_(sheets) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        CountFailedRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                seconds_[run.run_name.function_name] = run.GetAdjustedRealTime(); // in the unit of the run: ms
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %10s %12s %14s %12s %8s\n", "exchange", "vertices", "drawing ms", "ms/1e5 vert.",
                    "ogr2ogr ms", "faster");
        double ours = 0, theirs = 0;
        qint64 vertices = 0;
        for (const Sheet& s : sheets_) {
            const double drawing = seconds_["Draw/" + s.name];
            const double shp = seconds_["Ogr2ogr/" + s.name];
            ours += drawing;
            theirs += shp;
            vertices += s.vertices;
            std::printf("%-28s %10lld %12.1f %14.1f %12.1f %8.2f\n", s.name.c_str(), (long long)s.vertices, drawing,
                        s.vertices ? drawing * 1e5 / double(s.vertices) : 0.0, shp, drawing > 0 ? shp / drawing : 0.0);
        }
        std::printf("%-28s %10lld %12.1f %14.1f %12.1f %8.2f\n", "sum", (long long)vertices, ours,
                    vertices ? ours * 1e5 / double(vertices) : 0.0, theirs, ours > 0 ? theirs / ours : 0.0);
        const double all = seconds_["DrawAll"];
        std::printf("all %zu exchanges into one drawing: %.1f ms, %.1f ms per exchange, %.1f ms per 1e5 vertices\n",
                    sheets_.size(), all, all / double(sheets_.size()), vertices ? all * 1e5 / double(vertices) : 0.0);
    }

private:
    const std::vector<Sheet>& sheets_;
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR));
    if (LoadCadEngine() != 1) {
        std::fprintf(stderr, "libvelcad.so not found in %s\n", VELQUEN_BENCH_PROGRAM_DIR);
        return 1;
    }
    lcInitialize();
    QTemporaryDir scratch;
    std::vector<Sheet> sheets =
        SmallestInSmokeRun(FindSheets(scratch.path()), [](const Sheet& s) { return ExchangeBytes(s.thf); });
    if (sheets.empty())
        return 1;
    for (Sheet& s : sheets) {
        Session session;
        session.Read({&s});
        s.vertices = session.Vertices();
    }
    for (const Sheet& s : sheets) {
        benchmark::RegisterBenchmark(("Draw/" + s.name).c_str(), DrawOne, &s)
            ->Unit(benchmark::kMillisecond)
            ->Apply(OnceInSmokeRun);
        benchmark::RegisterBenchmark(("Ogr2ogr/" + s.name).c_str(), Ogr2ogr, &s, scratch.path())
            ->Unit(benchmark::kMillisecond)
            ->Apply(OnceInSmokeRun);
    }
    benchmark::RegisterBenchmark("DrawAll", DrawAll, &sheets)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
    SideBySide reporter(sheets);
    const int code = RunRegisteredBenchmarks(argc, argv, &reporter);
    lcUninitialize(0);
    UnloadCadEngine();
    return code;
}
