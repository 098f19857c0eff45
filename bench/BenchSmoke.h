#pragma once
// BenchSmoke.h: the benchmarks as the test suite runs them (CTest label
// "bench", one test per benchmark executable). With VELQUEN_BENCH_SMOKE set,
// every benchmark runs one iteration on its smallest case, so that none can
// stop working unseen; its times then mean nothing, and a run that ends in
// error fails the test. Without it the benchmarks measure as written.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

// True in a smoke run.
inline bool SmokeRun()
{
    static const bool smoke = std::getenv("VELQUEN_BENCH_SMOKE") != nullptr;
    return smoke;
}

// The measured size of a case, or its smallest one in a smoke run.
inline int CaseSize(int size, int smallest)
{
    return SmokeRun() ? smallest : size;
}

// Every case, or in a smoke run only the one whose size is smallest.
template <class Case, class Size>
std::vector<Case> SmallestInSmokeRun(std::vector<Case> cases, Size size)
{
    if (!SmokeRun() || cases.empty())
        return cases;
    const auto smallest = std::min_element(cases.begin(), cases.end(),
                                           [&](const Case& a, const Case& b) { return size(a) < size(b); });
    return {*smallest};
}

// For ->Apply(): one iteration in a smoke run, the benchmark's own count
// otherwise (set it before Apply).
inline void OnceInSmokeRun(benchmark::internal::Benchmark* benchmark)
{
    if (SmokeRun())
        benchmark->Iterations(1);
}

// The runs that ended in error so far.
inline int& FailedBenchmarkRuns()
{
    static int failed = 0;
    return failed;
}

inline void CountFailedRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs)
{
    for (const benchmark::BenchmarkReporter::Run& run : runs)
        if (run.error_occurred)
            ++FailedBenchmarkRuns();
}

// The console report, counting the runs in error.
class CountingConsoleReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        CountFailedRuns(runs);
        ConsoleReporter::ReportRuns(runs);
    }
};

// Runs the registered benchmarks with the reporter (a counting console
// report when null; a reporter of one's own calls CountFailedRuns); answers
// the process's exit code: 1 when a smoke run had a run in error.
inline int RunRegisteredBenchmarks(int& argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr)
{
    benchmark::Initialize(&argc, argv);
    CountingConsoleReporter console;
    benchmark::RunSpecifiedBenchmarks(reporter ? reporter : &console);
    benchmark::Shutdown();
    return SmokeRun() && FailedBenchmarkRuns() > 0 ? 1 : 0;
}
