#pragma once
// ProcessTimes.h: wall and CPU time side by side, so that a table read on a
// loaded machine shows it (CPU time close to the wall time: the work was
// ours; wall time well above it: the machine was busy). The CPU time is the
// process's own plus that of the programs it ran and waited for (ogr2ogr,
// tar and the bzip2 that tar runs), which Google Benchmark's CPU column
// leaves out. Also the process start of a program alone, timed the same way,
// and the machine's load average.
#include "bench/SharedExchanges.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

// CPU time of this process and of every child it waited for, in ms.
inline double ProcessCpuMs()
{
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return ms(self.ru_utime) + ms(self.ru_stime) + ms(children.ru_utime) + ms(children.ru_stime);
}

// The CPU time of the timed parts of a benchmark's loop (Start/Stop around
// them, as Resume/PauseTiming), reported as its counter "cpu_ms" per
// iteration.
class CpuMeter {
public:
    void Start() { since_ = ProcessCpuMs(); }
    void Stop() { total_ += ProcessCpuMs() - since_; }
    void Report(benchmark::State& state) const
    {
        state.counters["cpu_ms"] = benchmark::Counter(total_, benchmark::Counter::kAvgIterations);
    }

private:
    double since_ = 0;
    double total_ = 0;
};

// The counter "cpu_ms" of a run, 0 without one.
inline double CpuMsOf(const benchmark::BenchmarkReporter::Run& run)
{
    const auto it = run.counters.find("cpu_ms");
    return it != run.counters.end() ? double(it->second) : 0.0;
}

struct stWallCpu {
    double wallMs = 0;
    double cpuMs = 0;
};

// The wall and CPU time of one call of `work` (programs it runs and waits
// for included), in ms; `ok` set to what it answers.
template <class Work>
stWallCpu TimeCall(Work work, bool& ok)
{
    const double cpu = ProcessCpuMs();
    const auto start = std::chrono::steady_clock::now();
    ok = work();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            ProcessCpuMs() - cpu};
}

// The median of `runs` runs of a program (its output thrown away), wall
// and CPU each; zeros when it fails.
inline stWallCpu TimeProgram(const QString& program, const QStringList& arguments, int runs)
{
    std::vector<double> walls, cpus;
    for (int i = 0; i < runs; ++i) {
        bool ran = false;
        const stWallCpu once = TimeCall([&] { return RunQuiet(program, arguments); }, ran);
        if (!ran)
            return {};
        walls.push_back(once.wallMs);
        cpus.push_back(once.cpuMs);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return {walls[walls.size() / 2], cpus[cpus.size() / 2]};
}

// True in the process a benchmark starts to time its own start-up
// (StartupOnlyRun): it makes what its first case needs, then ends.
inline bool StartupOnly()
{
    return qEnvironmentVariableIsSet("VELQUEN_BENCH_STARTUP_ONLY");
}

// The median wall and CPU time of this benchmark's executable started
// again to make only what its first case needs (StartupOnly), the same
// count of runs as a program's start.
inline stWallCpu OwnStartup(const QString& executable, int runs)
{
    qputenv("VELQUEN_BENCH_STARTUP_ONLY", "1");
    const stWallCpu times = TimeProgram(executable, {}, runs);
    qunsetenv("VELQUEN_BENCH_STARTUP_ONLY");
    return times;
}

// The first three fields of /proc/loadavg ("1.02 0.87 0.60"), "?" without it.
inline std::string LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.size() >= 3 ? (fields[0] + ' ' + fields[1] + ' ' + fields[2]).toStdString() : "?";
}
