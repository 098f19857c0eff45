#pragma once
// DrawnSheets.h: the shared EDIGEO exchanges (SharedExchanges.h) as the
// drawing benchmarks use them: read in mode 1 into a document of its own,
// with the count of what was drawn; GDAL's ogr2ogr of a sheet as a
// benchmark; a console reporter that keeps each run's time for a table.
#include "bench/BenchSmoke.h"
#include "bench/ProcessTimes.h"
#include "bench/SharedExchanges.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Entity.h"
#include "edigeo/Reader.h"
#include "platform/ProgramDir.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Sheet {
    std::string name;    // folder of the shared data ("geotools-EDAB01")
    QString thf;         // the .THF in a folder
    qint64 vertices = 0; // polyline vertices and insertion points drawn
};

// The shared exchanges, each as a folder; archives unpacked into scratch.
inline std::vector<Sheet> FindSheets(const QString& scratch)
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

// An exporter of a whole sheet into a folder: the number of files (pairs,
// sets) it made.
using SheetExport = size_t (*)(Session& session, const QString& folder);

// The export alone (the drawing read beforehand), and the reading and the
// export together, of one sheet.
inline void ExportSheetOnly(benchmark::State& state, const Sheet* sheet, const QString& scratch, SheetExport exportAll)
{
    Session session;
    session.Read({sheet});
    const QString out = scratch + QStringLiteral("/export-") + QString::fromStdString(sheet->name);
    CpuMeter cpu;
    for (auto _ : state) {
        cpu.Start();
        const size_t made = exportAll(session, out);
        cpu.Stop();
        if (made == 0) {
            state.SkipWithError("nothing exported");
            break;
        }
    }
    QDir(out).removeRecursively();
    state.SetItemsProcessed(state.iterations());
    state.counters["vertices"] = double(sheet->vertices);
    cpu.Report(state);
}

inline void ReadAndExportSheet(benchmark::State& state, const Sheet* sheet, const QString& scratch, SheetExport exportAll)
{
    const QString out = scratch + QStringLiteral("/read-export-") + QString::fromStdString(sheet->name);
    CpuMeter cpu;
    for (auto _ : state) {
        cpu.Start();
        Session session;
        session.Read({sheet});
        const size_t made = exportAll(session, out);
        cpu.Stop();
        if (made == 0) {
            state.SkipWithError("nothing exported");
            break;
        }
        state.PauseTiming();
        session.document.reset(); // the drawing's deletion is not part of the work
        state.ResumeTiming();
    }
    QDir(out).removeRecursively();
    state.SetItemsProcessed(state.iterations());
    cpu.Report(state);
}

// `ogr2ogr -f <format>` of the sheet into a fresh folder of scratch (the
// folder's removal is not timed).
inline void Ogr2ogr(benchmark::State& state, const Sheet* sheet, const QString& scratch, const QString& format)
{
    int n = 0;
    CpuMeter cpu;
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = scratch + QStringLiteral("/ogr-%1-%2").arg(QString::fromStdString(sheet->name)).arg(n++);
        state.ResumeTiming();
        cpu.Start();
        const bool ran = RunQuiet(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), format, out, sheet->thf});
        cpu.Stop();
        if (!ran) {
            state.SkipWithError("ogr2ogr failed");
            break;
        }
        state.PauseTiming();
        QDir(out).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    cpu.Report(state);
}

// The process starts that a comparison with ogr2ogr prints apart: that of
// `ogr2ogr --formats` (which converts nothing) and that of our own side
// (OwnStartup), each wall and CPU.
struct stStarts {
    stWallCpu ogr2ogr;
    stWallCpu ours;
};

// Both starts timed now (the median of a few runs each); `executable` is the
// benchmark's own, started again for OwnStartup.
inline stStarts TimeStarts(const QString& executable)
{
    const int runs = SmokeRun() ? 1 : 5;
    return {TimeProgram(QStringLiteral("ogr2ogr"), {QStringLiteral("--formats")}, runs), OwnStartup(executable, runs)};
}

// The console report; each run's real time (in its unit, ms here) and CPU
// time (ProcessTimes.h) are kept by benchmark name for the table of the
// sheets that Finalize prints.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    explicit TimesReporter(const std::vector<Sheet>& sheets) : sheets_(sheets), load_(LoadAverage()) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        CountFailedRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0) {
                ms_[run.benchmark_name()] = run.GetAdjustedRealTime();
                cpu_[run.benchmark_name()] = CpuMsOf(run);
            }
        ConsoleReporter::ReportRuns(runs);
    }

    stStarts starts;

protected:
    // The starts, and for a sum of `runs` of each side (ours, ogr2ogr's,
    // both with their process starts where they have one) how many times
    // faster ours is with the starts and without them.
    void PrintStarts(int runs, double ours, double theirs) const
    {
        std::printf("process start: ogr2ogr --formats %.1f ms (CPU %.1f ms), ours %.1f ms (CPU %.1f ms)\n",
                    starts.ogr2ogr.wallMs, starts.ogr2ogr.cpuMs, starts.ours.wallMs, starts.ours.cpuMs);
        const double oursWith = ours + runs * starts.ours.wallMs;
        const double theirsWithout = theirs - runs * starts.ogr2ogr.wallMs;
        std::printf("faster than ogr2ogr over %d runs: %.2f times with each side's process start, %.2f times "
                    "without\n",
                    runs, oursWith > 0 ? theirs / oursWith : 0.0, ours > 0 ? theirsWithout / ours : 0.0);
        std::printf("load average: %s at the start, %s at the end\n", load_.c_str(), LoadAverage().c_str());
    }

    const std::vector<Sheet>& sheets_;
    std::map<std::string, double> ms_;
    std::map<std::string, double> cpu_; // CPU ms per iteration, 0 when not measured
    std::string load_;
};

// The console report, then per exchange the times of an export benchmark
// side by side: its runs "Export/<sheet>", "ReadAndExport/<sheet>" and
// "Ogr2ogr/<sheet>", per 10^5 vertices, and how many times faster the
// reading and export is than ogr2ogr.
class ExportSideBySide : public TimesReporter {
public:
    using TimesReporter::TimesReporter;

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %9s %10s %8s %12s %12s %8s %14s %11s %8s %7s\n", "exchange", "vertices", "export ms",
                    "CPU ms", "ms/1e5 vert.", "read+exp ms", "CPU ms", "r+e/1e5 vert.", "ogr2ogr ms", "CPU ms",
                    "faster");
        double exports = 0, both = 0, theirs = 0, exportsCpu = 0, bothCpu = 0, theirsCpu = 0;
        qint64 vertices = 0;
        int runs = 0;
        for (const Sheet& s : sheets_) {
            if (!ms_.count("ReadAndExport/" + s.name))
                continue;
            const double exported = ms_["Export/" + s.name];
            const double read = ms_["ReadAndExport/" + s.name];
            const double ogr = ms_["Ogr2ogr/" + s.name];
            exports += exported;
            both += read;
            theirs += ogr;
            exportsCpu += cpu_["Export/" + s.name];
            bothCpu += cpu_["ReadAndExport/" + s.name];
            theirsCpu += cpu_["Ogr2ogr/" + s.name];
            vertices += s.vertices;
            ++runs;
            const double per = s.vertices ? 1e5 / double(s.vertices) : 0.0;
            std::printf("%-28s %9lld %10.1f %8.1f %12.1f %12.1f %8.1f %14.1f %11.1f %8.1f %7.2f\n", s.name.c_str(),
                        (long long)s.vertices, exported, cpu_["Export/" + s.name], exported * per, read,
                        cpu_["ReadAndExport/" + s.name], read * per, ogr, cpu_["Ogr2ogr/" + s.name],
                        read > 0 ? ogr / read : 0.0);
        }
        const double per = vertices ? 1e5 / double(vertices) : 0.0;
        std::printf("%-28s %9lld %10.1f %8.1f %12.1f %12.1f %8.1f %14.1f %11.1f %8.1f %7.2f\n", "sum",
                    (long long)vertices, exports, exportsCpu, exports * per, both, bothCpu, both * per, theirs,
                    theirsCpu, both > 0 ? theirs / both : 0.0);
        PrintStarts(runs, both, theirs);
    }
};

// The engine of the program folder, loaded and initialised for a drawing
// benchmark; false (with a message) when it is missing.
inline bool StartEngine()
{
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR));
    if (LoadCadEngine() != 1) {
        std::fprintf(stderr, "libvelcad.so not found in %s\n", VELQUEN_BENCH_PROGRAM_DIR);
        return false;
    }
    lcInitialize();
    return true;
}

inline void StopEngine()
{
    lcUninitialize(0);
    UnloadCadEngine();
}

// The sheets of FindSheets (the smallest alone in a smoke run), each read
// once to count what it draws.
inline std::vector<Sheet> CountedSheets(const QString& scratch)
{
    std::vector<Sheet> sheets =
        SmallestInSmokeRun(FindSheets(scratch), [](const Sheet& s) { return ExchangeBytes(s.thf); });
    for (Sheet& s : sheets) {
        Session session;
        session.Read({&s});
        s.vertices = session.Vertices();
    }
    return sheets;
}

// The main of a benchmark on the drawn sheets: an offscreen application,
// the engine started and a scratch folder; `body` registers the benchmarks
// in the scratch folder, runs them (RunRegisteredBenchmarks) and answers
// the process's exit code.
template <class Body>
int RunWithEngine(int& argc, char** argv, Body body)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!StartEngine())
        return 1;
    QTemporaryDir scratch;
    const int code = body(scratch.path());
    StopEngine();
    return code;
}

// Per sheet "Export/<sheet>" (exportOnly), "ReadAndExport/<sheet>"
// (readAndExport), both called with the sheet and the scratch folder, and
// "Ogr2ogr/<sheet>" (`ogr2ogr -f <format>`).
template <class ExportOnly, class ReadAndExport>
void RegisterExportBenchmarks(const std::vector<Sheet>& sheets, const QString& scratch, ExportOnly exportOnly,
                              ReadAndExport readAndExport, const QString& ogrFormat)
{
    for (const Sheet& s : sheets) {
        benchmark::RegisterBenchmark(("Export/" + s.name).c_str(), exportOnly, &s, scratch)
            ->Unit(benchmark::kMillisecond)
            ->Apply(OnceInSmokeRun);
        benchmark::RegisterBenchmark(("ReadAndExport/" + s.name).c_str(), readAndExport, &s, scratch)
            ->Unit(benchmark::kMillisecond)
            ->Apply(OnceInSmokeRun);
        benchmark::RegisterBenchmark(("Ogr2ogr/" + s.name).c_str(), Ogr2ogr, &s, scratch, ogrFormat)
            ->Unit(benchmark::kMillisecond)
            ->Apply(OnceInSmokeRun);
    }
}

// The main of an export benchmark: the engine started, per shared sheet the
// export alone, the reading and export, and `ogr2ogr -f <format>`, then the
// side-by-side table.
inline int RunExportBenchmarks(int argc, char** argv, SheetExport exportAll, const QString& ogrFormat)
{
    return RunWithEngine(argc, argv, [&](const QString& scratch) {
        if (StartupOnly()) {
            Session session; // what the first reading needs
            return 0;
        }
        const std::vector<Sheet> sheets = CountedSheets(scratch);
        RegisterExportBenchmarks(
            sheets, scratch,
            [exportAll](benchmark::State& state, const Sheet* sheet, const QString& folder) {
                ExportSheetOnly(state, sheet, folder, exportAll);
            },
            [exportAll](benchmark::State& state, const Sheet* sheet, const QString& folder) {
                ReadAndExportSheet(state, sheet, folder, exportAll);
            },
            ogrFormat);
        ExportSideBySide reporter(sheets);
        reporter.starts = TimeStarts(QCoreApplication::applicationFilePath());
        return RunRegisteredBenchmarks(argc, argv, &reporter);
    });
}
