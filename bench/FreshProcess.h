#pragma once
// FreshProcess.h: one sheet run in a fresh process, as a user meets it, not
// in warm rounds of one process. The benchmark's own executable is started
// again with the case in its environment (VELQUEN_BENCH_FRESH and the
// sheet's paths); it makes what the case needs, marks on the steady clock
// (the system's monotonic clock, the same in both processes) the moment it
// is ready and the end of each step of the work, prints the marks and
// ends. The row that started it times the whole process and keeps, as
// counters per iteration: "start_ms" (from the start of the process to
// "ready": our start-up, printed apart as GDAL's is), "<step>_ms" and
// "<step>_cpu_ms" for each step, "end_ms" (the last mark to the process's
// end) and "cpu_ms" (the whole process).
#include "bench/BenchSmoke.h"
#include "bench/ProcessTimes.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The files under a folder removed, its subfolders kept: each export and
// each plain write then makes new files. (Overwriting a file by truncation
// makes ext4 start writing it out at its close, a wait that would weigh on
// whichever side overwrites.)
inline void RemoveFilesUnder(const QString& folder)
{
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::remove(it.next());
}

// What a fresh process runs: the kind of work and the sheet it works on.
struct stFreshCase {
    QString kind;    // what the benchmark's fresh work understands ("NORMAL", "export", ...)
    QString name;    // the sheet's folder in the shared data
    QString thf;     // its .THF (unpacked in the parent's scratch)
    QString archive; // the archive it came from, "" for loose files
    QString out;     // where the work writes
};

// True in a process started for a fresh case.
inline bool FreshRun()
{
    return qEnvironmentVariableIsSet("VELQUEN_BENCH_FRESH");
}

inline stFreshCase FreshCase()
{
    return {qEnvironmentVariable("VELQUEN_BENCH_FRESH"), qEnvironmentVariable("VELQUEN_BENCH_FRESH_NAME"),
            qEnvironmentVariable("VELQUEN_BENCH_FRESH_THF"), qEnvironmentVariable("VELQUEN_BENCH_FRESH_ARCHIVE"),
            qEnvironmentVariable("VELQUEN_BENCH_FRESH_OUT")};
}

inline qint64 SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The marks of a fresh process, printed on its standard output as lines
// "velquen-fresh <step> <steady ns> <CPU ms>".
class cFreshMarks {
public:
    void Mark(const char* step) { lines_.push_back({step, SteadyNs(), ProcessCpuMs()}); }
    void Print() const
    {
        for (const stLine& line : lines_)
            std::printf("velquen-fresh %s %lld %.3f\n", line.step.c_str(), static_cast<long long>(line.ns), line.cpuMs);
        std::fflush(stdout);
    }

private:
    struct stLine {
        std::string step;
        qint64 ns;
        double cpuMs;
    };
    std::vector<stLine> lines_;
};

// The work of a fresh process: makes what the case needs, marks "ready",
// then each step; false when it failed. Set by the benchmark's main before
// its process start (RunWithEngine calls it in a fresh process).
using FreshWork = std::function<bool(const stFreshCase& fresh, const QString& scratch, cFreshMarks& marks)>;

inline FreshWork& FreshWorkOf()
{
    static FreshWork work;
    return work;
}

// In a fresh process: the work run and its marks printed; the exit code.
inline int RunFreshWork(const QString& scratch)
{
    cFreshMarks marks;
    const bool ok = FreshWorkOf() && FreshWorkOf()(FreshCase(), scratch, marks);
    marks.Print();
    return ok ? 0 : 1;
}

// The row of a fresh case: each iteration this executable started for it,
// timed whole (manual time: register it with UseManualTime()).
inline void FreshProcess(benchmark::State& state, const stFreshCase& fresh)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELQUEN_BENCH_FRESH"), fresh.kind);
    environment.insert(QStringLiteral("VELQUEN_BENCH_FRESH_NAME"), fresh.name);
    environment.insert(QStringLiteral("VELQUEN_BENCH_FRESH_THF"), fresh.thf);
    environment.insert(QStringLiteral("VELQUEN_BENCH_FRESH_ARCHIVE"), fresh.archive);
    environment.insert(QStringLiteral("VELQUEN_BENCH_FRESH_OUT"), fresh.out);
    environment.remove(QStringLiteral("VELQUEN_BENCH_STARTUP_ONLY"));
    std::vector<std::string> steps;
    std::vector<double> stepMs, stepCpu;
    double startMs = 0, endMs = 0;
    CpuMeter cpu;
    for (auto _ : state) {
        if (!fresh.out.isEmpty())
            RemoveFilesUnder(fresh.out); // new files each time, as GDAL's side writes
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setStandardErrorFile(QProcess::nullDevice());
        cpu.Start();
        const qint64 spawned = SteadyNs();
        process.start(QCoreApplication::applicationFilePath(), {});
        const bool ended = process.waitForFinished(600000);
        const qint64 finished = SteadyNs();
        cpu.Stop();
        state.SetIterationTime(double(finished - spawned) / 1e9);
        if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            state.SkipWithError("the fresh process failed");
            break;
        }
        qint64 last = 0;
        double lastCpu = 0;
        size_t step = 0;
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.trimmed().split(' ');
            if (fields.size() != 4 || fields[0] != "velquen-fresh")
                continue;
            const qint64 ns = fields[2].toLongLong();
            const double cpuMs = fields[3].toDouble();
            if (last == 0) {
                startMs += double(ns - spawned) / 1e6;
            } else {
                if (steps.size() <= step) {
                    steps.push_back(fields[1].toStdString());
                    stepMs.push_back(0);
                    stepCpu.push_back(0);
                }
                stepMs[step] += double(ns - last) / 1e6;
                stepCpu[step] += cpuMs - lastCpu;
                ++step;
            }
            last = ns;
            lastCpu = cpuMs;
        }
        if (last == 0) {
            state.SkipWithError("the fresh process marked nothing");
            break;
        }
        endMs += double(finished - last) / 1e6;
    }
    const auto average = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["start_ms"] = average(startMs);
    state.counters["end_ms"] = average(endMs);
    for (size_t i = 0; i < steps.size(); ++i) {
        state.counters[steps[i] + "_ms"] = average(stepMs[i]);
        state.counters[steps[i] + "_cpu_ms"] = average(stepCpu[i]);
    }
    cpu.Report(state);
}

// Registers the row "<name>" of a fresh case: a few processes, one in a
// smoke run.
inline void RegisterFresh(const std::string& name, const stFreshCase& fresh)
{
    benchmark::RegisterBenchmark(name.c_str(), FreshProcess, fresh)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(SmokeRun() ? 1 : 5);
}
