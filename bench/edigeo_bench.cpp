// edigeo_bench.cpp: reading every shared EDIGEO exchange into the record
// store with its links resolved, from its folder and from its sheet archive
// (decompression included), side by side with GDAL's "ogrinfo -ro -so -al"
// on the same exchange unpacked (the tool users run today). Reports MB/s (of the members read: .THF, .DIC,
// .SCD, .GEO, .VEC, uncompressed) and exchanges/s, then a table of the
// wall and CPU times per exchange (GDAL's side of an archive with its
// `tar -xjf`) and how many times faster the reader is, with and without the
// process starts (`ogrinfo --formats`, and this executable started to make
// only a reader). Those readings are warm rounds in one process; beside them
// each exchange read once in a fresh process (Fresh/, FreshProcess.h).
#include "bench/ArchiveMemory.h"
#include "bench/BenchSmoke.h"
#include "bench/FreshProcess.h"
#include "bench/ProcessTimes.h"
#include "edigeo/Archive.h"
#include "edigeo/ExchangeHeader.h"
#include "edigeo/Reader.h"
#include "platform/ProgramDir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Exchange {
    std::string name;  // folder of the shared data ("geotools-EDAB01")
    QString thf;       // .THF path, or member name in archive
    QString archive;   // "" for loose files
    QString folderThf; // the .THF in a folder (the archive unpacked)
    qint64 bytes = 0;  // size of the members read
};

// Runs a program with its output thrown away; true when it ends with 0.
bool Run(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

qint64 MemberBytes(const QDir& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files)) {
        const QString extension = file.suffix().toUpper();
        if (extension == QLatin1String("THF") || extension == QLatin1String("DIC") || extension == QLatin1String("SCD")
            || extension == QLatin1String("GEO") || extension == QLatin1String("VEC"))
            bytes += file.size();
    }
    return bytes;
}

// The shared exchanges; archives are unpacked into scratch for ogrinfo and
// for the folder reading.
std::vector<Exchange> FindExchanges(const QString& scratch)
{
    std::vector<Exchange> exchanges;
    const QDir root(QStringLiteral(VELQUEN_BENCH_TESTDATA_DIR "/edigeo"));
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(root.filePath(name));
        const QStringList thf = folder.entryList({QStringLiteral("*.THF")}, QDir::Files);
        if (!thf.isEmpty()) {
            const QString path = folder.filePath(thf.first());
            exchanges.push_back({name.toStdString(), path, QString(), path, MemberBytes(folder)});
            continue;
        }
        for (const QString& archive : folder.entryList({QStringLiteral("*.tar.bz2")}, QDir::Files)) {
            const QString unpacked = scratch + u'/' + name;
            QDir().mkpath(unpacked);
            if (!Run({"tar", "-C", unpacked.toStdString(), "-xjf", folder.filePath(archive).toStdString()}))
                continue;
            const QDir out(unpacked);
            const QStringList members = out.entryList({QStringLiteral("*.THF")}, QDir::Files);
            if (members.isEmpty())
                continue;
            exchanges.push_back({name.toStdString(), members.first(), folder.filePath(archive),
                                 out.filePath(members.first()), MemberBytes(out)});
        }
    }
    return exchanges;
}

// Reads one exchange with a reader of its own, as the first exchange of a
// session; answers the records kept.
int ReadExchange(const QString& thf, const QString& archive)
{
    cEDIGEO reader;
    cTHF header(reader);
    reader.CurrentHeader = &header;
    reader.CurrentArchive = archive;
    header.Read(thf, 0);
    return reader.RecordsRead;
}

void ReadFrom(benchmark::State& state, const Exchange& exchange, bool fromArchive)
{
    CpuMeter cpu;
    for (auto _ : state) {
        if (fromArchive) {
            state.PauseTiming();
            ForgetLastArchive();
            state.ResumeTiming();
        }
        cpu.Start();
        const int records = fromArchive ? ReadExchange(exchange.thf, exchange.archive)
                                        : ReadExchange(exchange.folderThf, QString());
        cpu.Stop();
        if (records <= 0) {
            state.SkipWithError("nothing read");
            break;
        }
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * exchange.bytes);
    state.SetItemsProcessed(state.iterations());
    cpu.Report(state);
}

void Ogrinfo(benchmark::State& state, const Exchange& exchange)
{
    const std::string thf = exchange.folderThf.toStdString();
    CpuMeter cpu;
    for (auto _ : state) {
        cpu.Start();
        const bool ran = Run({"ogrinfo", "-ro", "-so", "-al", thf});
        cpu.Stop();
        if (!ran) {
            state.SkipWithError("ogrinfo failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * exchange.bytes);
    state.SetItemsProcessed(state.iterations());
    cpu.Report(state);
}

// What a user of ogrinfo does first with a sheet archive: unpack it.
void Unpack(benchmark::State& state, const Exchange& exchange, const QString& scratch)
{
    int n = 0;
    double ms = 0;
    CpuMeter cpu;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = scratch + QStringLiteral("/unpack-%1").arg(n++);
        QDir().mkpath(target);
        state.ResumeTiming();
        cpu.Start();
        const bool ran = Untar(exchange.archive, target, ms);
        cpu.Stop();
        if (!ran) {
            state.SkipWithError("tar failed");
            break;
        }
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
    cpu.Report(state);
}

// Every exchange one after another in one reader (a batch over a commune):
// dictionary and model accumulate, the store holds one exchange at a time.
void ReadAll(benchmark::State& state, const std::vector<Exchange>& exchanges)
{
    qint64 bytes = 0;
    for (const Exchange& e : exchanges)
        bytes += e.bytes;
    CpuMeter cpu;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetLastArchive();
        state.ResumeTiming();
        cpu.Start();
        cEDIGEO reader;
        for (const Exchange& e : exchanges) {
            reader.Headers.push_back(std::make_unique<cTHF>(reader));
            reader.CurrentHeader = reader.Headers.back().get();
            reader.CurrentArchive = e.archive;
            reader.CurrentHeader->Read(e.thf, 0);
        }
        benchmark::DoNotOptimize(reader.RecordsRead);
        cpu.Stop();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * qint64(exchanges.size()));
    cpu.Report(state);
}

// The console report, then per exchange the wall and CPU times side by side.
class SideBySide : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        CountFailedRuns(runs);
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred) {
                Times[run.run_name.function_name] = run.GetAdjustedRealTime();
                Cpus[run.run_name.function_name] = CpuMsOf(run);
                for (const auto& [counter, value] : run.counters)
                    Counters[run.run_name.function_name][counter] = double(value);
            }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // "x folder": ogrinfo on the files / reading the files; "x archive":
        // unpacking with tar and ogrinfo / reading from the archive.
        std::printf("\nwarm rounds in one process (the exchange read again by a new reader):\n");
        std::printf("%-28s %6s %9s %7s %10s %7s %10s %7s %8s %7s %8s %9s\n", "exchange", "MB", "folder ms",
                    "CPU ms", "archive ms", "CPU ms", "ogrinfo ms", "CPU ms", "tar ms", "CPU ms", "x folder",
                    "x archive");
        double sumFolder = 0, sumArchive = 0, sumOgr = 0, sumUnpack = 0, theirs = 0;
        double cpuFolder = 0, cpuArchive = 0, cpuOgr = 0, cpuUnpack = 0;
        for (const auto& [name, bytes] : Sizes) {
            const double folder = Time("Read/folder/" + name), archive = Time("Read/archive/" + name),
                         ogr = Time("ogrinfo/" + name), unpack = Time("tar-xjf/" + name);
            sumFolder += folder;
            sumArchive += archive > 0 ? archive : folder;
            sumOgr += ogr;
            sumUnpack += unpack;
            theirs += ogr + unpack;
            cpuFolder += Cpu("Read/folder/" + name);
            cpuArchive += archive > 0 ? Cpu("Read/archive/" + name) : Cpu("Read/folder/" + name);
            cpuOgr += Cpu("ogrinfo/" + name);
            cpuUnpack += Cpu("tar-xjf/" + name);
            std::printf("%-28s %6.2f %9.2f %7.2f ", name.c_str(), bytes / 1e6, folder, Cpu("Read/folder/" + name));
            if (archive > 0)
                std::printf("%10.2f %7.2f %10.2f %7.2f %8.2f %7.2f %8.1f %9.1f\n", archive,
                            Cpu("Read/archive/" + name), ogr, Cpu("ogrinfo/" + name), unpack,
                            Cpu("tar-xjf/" + name), ogr / folder, (unpack + ogr) / archive);
            else
                std::printf("%10s %7s %10.2f %7.2f %8s %7s %8.1f %9s\n", "-", "-", ogr, Cpu("ogrinfo/" + name), "-",
                            "-", folder > 0 ? ogr / folder : 0.0, "-");
        }
        std::printf("%-28s %6s %9.2f %7.2f %10.2f %7.2f %10.2f %7.2f %8.2f %7.2f %8.1f %9.1f\n",
                    "all (archives as archives)", "", sumFolder, cpuFolder, sumArchive, cpuArchive, sumOgr, cpuOgr,
                    sumUnpack, cpuUnpack, sumOgr / sumFolder, (sumOgr + sumUnpack) / sumArchive);
        const int runs = int(Sizes.size());
        std::printf("process start: ogrinfo --formats %.1f ms (CPU %.1f ms), ours %.1f ms (CPU %.1f ms)\n",
                    Starts[0].wallMs, Starts[0].cpuMs, Starts[1].wallMs, Starts[1].cpuMs);
        const double oursWith = sumArchive + runs * Starts[1].wallMs;
        const double theirsWithout = theirs - runs * Starts[0].wallMs;
        std::printf("faster than tar + ogrinfo over %d exchanges: %.2f times with each side's process start (%.1f ms "
                    "against %.1f ms), %.2f times without (%.1f ms against %.1f ms)\n",
                    runs, oursWith > 0 ? theirs / oursWith : 0.0, oursWith, theirs,
                    sumArchive > 0 ? theirsWithout / sumArchive : 0.0, sumArchive, theirsWithout);
        PrintFresh();
        std::printf("load average: %s at the start, %s at the end\n", Load.c_str(), LoadAverage().c_str());
    }

    // Per exchange its reading in a fresh process, our start apart, beside
    // tar + ogrinfo (fresh processes too).
    void PrintFresh() const
    {
        std::printf("\nfresh process per exchange (our start apart, the first reading, the whole process):\n");
        std::printf("%-28s %8s %8s %7s %9s %7s %10s %8s %8s\n", "exchange", "start ms", "read ms", "CPU ms",
                    "whole ms", "CPU ms", "tar+ogr ms", "faster", "no start");
        double ours = 0, oursWithout = 0, theirs = 0;
        int runs = 0;
        for (const auto& [name, bytes] : Sizes) {
            const std::string row = "Fresh/" + name;
            const auto counters = Counters.find(row);
            if (counters == Counters.end())
                continue;
            const auto counter = [&](const char* key) {
                const auto it = counters->second.find(key);
                return it != counters->second.end() ? it->second : 0.0;
            };
            const double whole = Time(row), other = Time("ogrinfo/" + name) + Time("tar-xjf/" + name);
            if (whole <= 0 || other <= 0)
                continue;
            ++runs;
            ours += whole;
            oursWithout += whole - counter("start_ms");
            theirs += other;
            std::printf("%-28s %8.1f %8.1f %7.1f %9.1f %7.1f %10.1f %8.2f %8.2f\n", name.c_str(), counter("start_ms"),
                        counter("read_ms"), counter("read_cpu_ms"), whole, Cpu(row), other, other / whole,
                        (other - Starts[0].wallMs) / (whole - counter("start_ms")));
        }
        if (runs > 0)
            std::printf("fresh processes over %d exchanges: %.2f times faster than tar + ogrinfo (%.1f ms against %.1f "
                        "ms), %.2f times without either start\n",
                        runs, theirs / ours, ours, theirs, (theirs - runs * Starts[0].wallMs) / oursWithout);
    }

    std::map<std::string, double> Times;
    std::map<std::string, double> Cpus;
    std::map<std::string, std::map<std::string, double>> Counters;
    std::map<std::string, qint64> Sizes;
    stWallCpu Starts[2]; // ogrinfo's, ours
    std::string Load = LoadAverage();

private:
    static double Find(const std::map<std::string, double>& values, const std::string& name)
    {
        const auto it = values.find(name);
        return it == values.end() ? 0.0 : it->second;
    }
    double Time(const std::string& name) const { return Find(Times, name); }
    double Cpu(const std::string& name) const { return Find(Cpus, name); }
};

} // namespace

int main(int argc, char** argv)
{
    // The reader makes its progress window: a widget application, offscreen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR));
    if (StartupOnly()) {
        cEDIGEO reader; // what the first reading needs
        return 0;
    }
    if (FreshRun()) {
        // A fresh process: the exchange read once by a reader of its own.
        FreshWorkOf() = [](const stFreshCase& fresh, const QString&, cFreshMarks& marks) {
            cEDIGEO reader;
            cTHF header(reader);
            reader.CurrentHeader = &header;
            reader.CurrentArchive = fresh.archive;
            marks.Mark("ready");
            header.Read(fresh.thf, 0);
            marks.Mark("read");
            return reader.RecordsRead > 0;
        };
        return RunFreshWork(QString());
    }
    QTemporaryDir scratch;
    static const std::vector<Exchange> exchanges =
        SmallestInSmokeRun(FindExchanges(scratch.path()), [](const Exchange& e) { return e.bytes; });
    if (exchanges.empty())
        return 1;
    if (!MakeOtherArchive(scratch.path()))
        return 1;
    SideBySide reporter;
    const int runs = SmokeRun() ? 1 : 5;
    reporter.Starts[0] = TimeProgram(QStringLiteral("ogrinfo"), {QStringLiteral("--formats")}, runs);
    reporter.Starts[1] = OwnStartup(QCoreApplication::applicationFilePath(), runs);
    for (const Exchange& e : exchanges) {
        reporter.Sizes[e.name] = e.bytes;
        benchmark::RegisterBenchmark(("Read/folder/" + e.name).c_str(), ReadFrom, e, false)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->Apply(OnceInSmokeRun);
        if (!e.archive.isEmpty()) {
            benchmark::RegisterBenchmark(("Read/archive/" + e.name).c_str(), ReadFrom, e, true)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->Apply(OnceInSmokeRun);
            benchmark::RegisterBenchmark(("tar-xjf/" + e.name).c_str(), Unpack, e, scratch.path())
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->Apply(OnceInSmokeRun);
        }
        benchmark::RegisterBenchmark(("ogrinfo/" + e.name).c_str(), Ogrinfo, e)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->Apply(OnceInSmokeRun);
        RegisterFresh("Fresh/" + e.name,
                      {QStringLiteral("read"), QString::fromStdString(e.name), e.thf, e.archive, QString()});
    }
    benchmark::RegisterBenchmark("Read/all-in-one-reader", ReadAll, exchanges)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Apply(OnceInSmokeRun);
    return RunRegisteredBenchmarks(argc, argv, &reporter);
}
