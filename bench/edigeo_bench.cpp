// edigeo_bench.cpp: reading every shared EDIGEO exchange into the record
// store with its links resolved, from its folder and from its sheet archive
// (decompression included), side by side with GDAL's "ogrinfo -ro -so -al"
// on the same exchange unpacked (the tool users run today). Reports MB/s (of the members read: .THF, .DIC,
// .SCD, .GEO, .VEC, uncompressed) and exchanges/s, then a table of the
// times per exchange and how many times faster the reader is.
#include "BenchSmoke.h"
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

// A small archive of its own: reading it between two timed readings makes
// the archive library forget the archive it keeps in memory, so that every
// reading from an archive pays for its decompression.
QString g_otherArchive;

void ForgetArchive()
{
    cBZ2 other(g_otherArchive);
    benchmark::DoNotOptimize(other.Count());
}

void ReadFrom(benchmark::State& state, const Exchange& exchange, bool fromArchive)
{
    for (auto _ : state) {
        if (fromArchive) {
            state.PauseTiming();
            ForgetArchive();
            state.ResumeTiming();
        }
        const int records = fromArchive ? ReadExchange(exchange.thf, exchange.archive)
                                        : ReadExchange(exchange.folderThf, QString());
        if (records <= 0) {
            state.SkipWithError("nothing read");
            break;
        }
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * exchange.bytes);
    state.SetItemsProcessed(state.iterations());
}

void Ogrinfo(benchmark::State& state, const Exchange& exchange)
{
    const std::string thf = exchange.folderThf.toStdString();
    for (auto _ : state)
        if (!Run({"ogrinfo", "-ro", "-so", "-al", thf})) {
            state.SkipWithError("ogrinfo failed");
            break;
        }
    state.SetBytesProcessed(state.iterations() * exchange.bytes);
    state.SetItemsProcessed(state.iterations());
}

// What a user of ogrinfo does first with a sheet archive: unpack it.
void Unpack(benchmark::State& state, const Exchange& exchange, const QString& scratch)
{
    const std::string archive = exchange.archive.toStdString();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = scratch + QStringLiteral("/unpack-%1").arg(n++);
        QDir().mkpath(target);
        state.ResumeTiming();
        if (!Run({"tar", "-C", target.toStdString(), "-xjf", archive})) {
            state.SkipWithError("tar failed");
            break;
        }
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
    }
}

// Every exchange one after another in one reader (a batch over a commune):
// dictionary and model accumulate, the store holds one exchange at a time.
void ReadAll(benchmark::State& state, const std::vector<Exchange>& exchanges)
{
    qint64 bytes = 0;
    for (const Exchange& e : exchanges)
        bytes += e.bytes;
    for (auto _ : state) {
        cEDIGEO reader;
        for (const Exchange& e : exchanges) {
            reader.Headers.push_back(std::make_unique<cTHF>(reader));
            reader.CurrentHeader = reader.Headers.back().get();
            reader.CurrentArchive = e.archive;
            reader.CurrentHeader->Read(e.thf, 0);
        }
        benchmark::DoNotOptimize(reader.RecordsRead);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * qint64(exchanges.size()));
}

// The console report, then per exchange the real times side by side.
class SideBySide : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        CountFailedRuns(runs);
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                Times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // "x folder": ogrinfo on the files / reading the files; "x archive":
        // unpacking with tar and ogrinfo / reading from the archive.
        std::printf("\n%-28s %6s %10s %11s %11s %9s %9s %10s\n", "exchange", "MB", "folder ms", "archive ms",
                    "ogrinfo ms", "tar ms", "x folder", "x archive");
        double sumFolder = 0, sumArchive = 0, sumOgr = 0, sumUnpack = 0;
        for (const auto& [name, bytes] : Sizes) {
            const double folder = Time("Read/folder/" + name), archive = Time("Read/archive/" + name),
                         ogr = Time("ogrinfo/" + name), unpack = Time("tar-xjf/" + name);
            sumFolder += folder;
            sumArchive += archive > 0 ? archive : folder;
            sumOgr += ogr;
            sumUnpack += unpack;
            std::printf("%-28s %6.2f %10.2f ", name.c_str(), bytes / 1e6, folder);
            if (archive > 0)
                std::printf("%11.2f %11.2f %9.2f %9.1f %10.1f\n", archive, ogr, unpack, ogr / folder,
                            (unpack + ogr) / archive);
            else
                std::printf("%11s %11.2f %9s %9.1f %10s\n", "-", ogr, "-", folder > 0 ? ogr / folder : 0.0, "-");
        }
        std::printf("%-28s %6s %10.2f %11.2f %11.2f %9.2f %9.1f %10.1f\n", "all (archives as archives)", "",
                    sumFolder, sumArchive, sumOgr, sumUnpack, sumOgr / sumFolder, (sumOgr + sumUnpack) / sumArchive);
    }

    std::map<std::string, double> Times;
    std::map<std::string, qint64> Sizes;

private:
    double Time(const std::string& name) const
    {
        const auto it = Times.find(name);
        return it == Times.end() ? 0.0 : it->second;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // The reader makes its progress window: a widget application, offscreen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR));
    QTemporaryDir scratch;
    static const std::vector<Exchange> exchanges =
        SmallestInSmokeRun(FindExchanges(scratch.path()), [](const Exchange& e) { return e.bytes; });
    if (exchanges.empty())
        return 1;
    g_otherArchive = scratch.filePath(QStringLiteral("other.tar.bz2"));
    QFile note(scratch.filePath(QStringLiteral("note.txt")));
    if (!note.open(QIODevice::WriteOnly) || note.write("x\n") != 2)
        return 1;
    note.close();
    Run({"tar", "-C", scratch.path().toStdString(), "-cjf", g_otherArchive.toStdString(), "note.txt"});
    SideBySide reporter;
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
    }
    benchmark::RegisterBenchmark("Read/all-in-one-reader", ReadAll, exchanges)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond)
        ->Apply(OnceInSmokeRun);
    return RunRegisteredBenchmarks(argc, argv, &reporter);
}
