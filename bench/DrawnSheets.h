#pragma once
// DrawnSheets.h: the shared EDIGEO exchanges (SharedExchanges.h) as the
// drawing benchmarks use them: read in mode 1 into a document of its own
// (from the sheet's archive where it has one, as a user's reading does),
// with the count of what was drawn; GDAL's side of a sheet (`tar -xjf` of
// the archive where ours reads it, then ogr2ogr or ogrinfo) as a benchmark;
// the export alone beside one plain write per file of the same bytes; a
// console reporter that keeps each run's times for a table, with the
// process starts of both sides timed apart; each sheet's reading (and
// export) in a fresh process beside them (FreshProcess.h), with its table.
#include "bench/ArchiveMemory.h"
#include "bench/BenchSmoke.h"
#include "bench/FreshProcess.h"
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
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct Sheet {
    std::string name;    // folder of the shared data ("geotools-EDAB01")
    QString thf;         // the .THF in a folder (an archive unpacked in scratch)
    QString archive;     // the shared .tar.bz2 it came from, "" for loose files
    qint64 vertices = 0; // polyline vertices and insertion points drawn
};

// The shared exchanges, each as a folder; archives unpacked into scratch.
inline std::vector<Sheet> FindSheets(const QString& scratch)
{
    std::vector<Sheet> sheets;
    for (const stSharedExchange& exchange : SharedExchanges(scratch))
        sheets.push_back({exchange.name, exchange.thf, exchange.archive});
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
    // The sheets from their folders, or from their archives where they
    // have one (fromArchives).
    void Read(const std::vector<const Sheet*>& sheets, bool fromArchives = false)
    {
        for (const Sheet* s : sheets) {
            const bool archived = fromArchives && !s->archive.isEmpty();
            reader->ExchangePaths.append(archived ? QFileInfo(s->thf).fileName() : s->thf);
            reader->ExchangeArchives.append(archived ? s->archive : QString());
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

// The files an export wrote, with their bytes, for the plain write of the
// same bytes.
struct stWrittenFiles {
    std::vector<std::pair<QString, QByteArray>> files; // path under the folder, bytes
    qint64 bytes = 0;
};

inline stWrittenFiles WrittenFiles(const QString& folder)
{
    stWrittenFiles written;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        written.files.emplace_back(root.relativeFilePath(file.fileName()), file.readAll());
        written.bytes += written.files.back().second.size();
    }
    return written;
}

// The fixed reference of an export: the same bytes into the same number of
// new files under folder (its subfolders made beforehand), each file
// opened, written by one plain write() and closed.
inline bool PlainWrite(const stWrittenFiles& written, const QString& folder)
{
    bool ok = true;
    for (const auto& [name, bytes] : written.files) {
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ok = ok && fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
        if (fd >= 0)
            ok = ::close(fd) == 0 && ok;
    }
    return ok;
}

// The export alone into `out` (exportOnce: the files it made, 0 on
// failure); after each export, untimed by the benchmark but timed apart, the
// plain write of the bytes it wrote (PlainWrite): counters "ref_ms" and
// "ref_cpu_ms", with "bytes" and "files". Both alternate in one loop, so a
// busy moment weighs on both, and both write new files each time.
template <class ExportOnce>
void TimeExportBesidePlainWrite(benchmark::State& state, const QString& out, ExportOnce exportOnce)
{
    const QString reference = out + QStringLiteral("-reference");
    stWrittenFiles written;
    double referenceMs = 0, referenceCpu = 0;
    CpuMeter cpu;
    for (auto _ : state) {
        state.PauseTiming();
        RemoveFilesUnder(out);
        state.ResumeTiming();
        cpu.Start();
        const size_t made = exportOnce();
        cpu.Stop();
        if (made == 0) {
            state.SkipWithError("nothing exported");
            break;
        }
        state.PauseTiming();
        if (written.files.empty()) {
            written = WrittenFiles(out);
            for (const auto& file : written.files)
                QDir().mkpath(QFileInfo(reference + u'/' + file.first).absolutePath());
        }
        RemoveFilesUnder(reference);
        bool wrote = false;
        const stWallCpu once = TimeCall([&] { return PlainWrite(written, reference); }, wrote);
        referenceMs += once.wallMs;
        referenceCpu += once.cpuMs;
        state.ResumeTiming();
        if (!wrote) {
            state.SkipWithError("the plain write failed");
            break;
        }
    }
    QDir(out).removeRecursively();
    QDir(reference).removeRecursively();
    state.SetItemsProcessed(state.iterations());
    state.counters["ref_ms"] = benchmark::Counter(referenceMs, benchmark::Counter::kAvgIterations);
    state.counters["ref_cpu_ms"] = benchmark::Counter(referenceCpu, benchmark::Counter::kAvgIterations);
    state.counters["bytes"] = double(written.bytes);
    state.counters["files"] = double(written.files.size());
    cpu.Report(state);
}

// The export alone of a sheet (the drawing read beforehand), beside its
// plain write.
inline void ExportSheetOnly(benchmark::State& state, const Sheet* sheet, const QString& scratch, SheetExport exportAll)
{
    Session session;
    session.Read({sheet});
    const QString out = scratch + QStringLiteral("/export-") + QString::fromStdString(sheet->name);
    TimeExportBesidePlainWrite(state, out, [&] { return exportAll(session, out); });
    state.counters["vertices"] = double(sheet->vertices);
}

// The export alone once more into the folder it wrote the time before, as a
// user's second export of a sheet: the files there are replaced, not made
// in an empty folder. "ExportAgain/<sheet>".
inline void ExportSheetAgain(benchmark::State& state, const Sheet* sheet, const QString& scratch, SheetExport exportAll)
{
    Session session;
    session.Read({sheet});
    const QString out = scratch + QStringLiteral("/export-again-") + QString::fromStdString(sheet->name);
    if (exportAll(session, out) == 0) {
        state.SkipWithError("nothing exported");
        return;
    }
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
    cpu.Report(state);
}

// The reading (from the sheet's archive where it has one, that archive not
// yet in the archive library's memory) and the export together, into new
// files each time as GDAL's side.
inline void ReadAndExportSheet(benchmark::State& state, const Sheet* sheet, const QString& scratch, SheetExport exportAll)
{
    const QString out = scratch + QStringLiteral("/read-export-") + QString::fromStdString(sheet->name);
    CpuMeter cpu;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetLastArchive();
        RemoveFilesUnder(out);
        state.ResumeTiming();
        cpu.Start();
        Session session;
        session.Read({sheet}, true);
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

// ogr2ogr's arguments for a sheet, its output path and the .THF it reads.
using OgrArguments = std::function<QStringList(const Sheet& sheet, const QString& out, const QString& thf)>;

// `ogr2ogr -f <format> <out> <thf>`.
inline OgrArguments OgrFormat(const QString& format)
{
    return [format](const Sheet&, const QString& out, const QString& thf) {
        return QStringList{QStringLiteral("-f"), format, out, thf};
    };
}

// `ogrinfo -ro <options> <thf>` (it writes nothing: the output path is not
// given to it).
inline OgrArguments OgrinfoOptions(const QStringList& options)
{
    return [options](const Sheet&, const QString&, const QString& thf) {
        return QStringList{QStringLiteral("-ro")} + options + QStringList{thf};
    };
}

// GDAL's side of one sheet, once: where the sheet has an archive (which our
// side reads), `tar -xjf` of it into `unpack` (made beforehand; tar's wall
// time added to tarMs), then `program` (ogr2ogr, ogrinfo) on the unpacked
// .THF, writing into `out` where its arguments say so.
inline bool TarAndGdal(const Sheet& sheet, const QString& unpack, const QString& out, const QString& program,
                       const OgrArguments& arguments, double& tarMs)
{
    QString thf = sheet.thf;
    if (!sheet.archive.isEmpty()) {
        if (!Untar(sheet.archive, unpack, tarMs))
            return false;
        thf = QDir(unpack).filePath(QFileInfo(sheet.thf).fileName());
    }
    return RunQuiet(program, arguments(sheet, out, thf));
}

// TarAndGdal with ogr2ogr.
inline bool TarAndOgr2ogr(const Sheet& sheet, const QString& unpack, const QString& out, const OgrArguments& arguments,
                          double& tarMs)
{
    return TarAndGdal(sheet, unpack, out, QStringLiteral("ogr2ogr"), arguments, tarMs);
}

// The folders (or files) of one TarAndOgr2ogr in scratch, fresh each time;
// Make before the timed part, Remove after it.
struct stGdalScratch {
    stGdalScratch(const QString& scratch, const std::string& name, int n)
        : unpack(scratch + QStringLiteral("/tar-%1-%2").arg(QString::fromStdString(name)).arg(n)),
          out(scratch + QStringLiteral("/ogr-%1-%2").arg(QString::fromStdString(name)).arg(n))
    {
        QDir().mkpath(unpack);
    }
    void Remove() const
    {
        QDir(unpack).removeRecursively();
        QDir(out).removeRecursively();
        QFile::remove(out);
    }
    QString unpack, out;
};

// GDAL's side of a sheet as a benchmark: TarAndGdal with the program (the
// folders' making and removal not timed); tar's own share is the counter
// "tar_ms".
inline void GdalCommand(benchmark::State& state, const Sheet* sheet, const QString& scratch, QString program,
                        OgrArguments arguments)
{
    int n = 0;
    double tarMs = 0;
    CpuMeter cpu;
    for (auto _ : state) {
        state.PauseTiming();
        const stGdalScratch folders(scratch, sheet->name, n++);
        state.ResumeTiming();
        cpu.Start();
        const bool ran = TarAndGdal(*sheet, folders.unpack, folders.out, program, arguments, tarMs);
        cpu.Stop();
        state.PauseTiming();
        folders.Remove();
        state.ResumeTiming();
        if (!ran) {
            state.SkipWithError(("tar or " + program.toStdString() + " failed").c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["tar_ms"] = benchmark::Counter(tarMs, benchmark::Counter::kAvgIterations);
    cpu.Report(state);
}

// The row "<row>/<sheet>" of GdalCommand with the program: a few processes,
// one in a smoke run, as the fresh rows beside it (RegisterFresh).
inline void RegisterGdalCommand(const std::string& row, const Sheet& s, const QString& scratch, const QString& program,
                                const OgrArguments& arguments)
{
    benchmark::RegisterBenchmark((row + "/" + s.name).c_str(), GdalCommand, &s, scratch, program, arguments)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(SmokeRun() ? 1 : 5);
}

// GdalCommand with ogr2ogr.
inline void Ogr2ogr(benchmark::State& state, const Sheet* sheet, const QString& scratch, OgrArguments arguments)
{
    GdalCommand(state, sheet, scratch, QStringLiteral("ogr2ogr"), std::move(arguments));
}

// The process starts that a comparison with a GDAL program prints apart:
// that of `<program> --formats` (ogr2ogr, ogrinfo: it reads and converts
// nothing) and that of our own side (OwnStartup), each wall and CPU.
struct stStarts {
    stWallCpu gdal;
    stWallCpu ours;
};

// Both starts timed now (the median of a few runs each); `executable` is the
// benchmark's own, started again for OwnStartup.
inline stStarts TimeStarts(const QString& executable, const QString& gdalProgram = QStringLiteral("ogr2ogr"))
{
    const int runs = SmokeRun() ? 1 : 5;
    return {TimeProgram(gdalProgram, {QStringLiteral("--formats")}, runs), OwnStartup(executable, runs)};
}

// The console report; each run's real time (in its unit, ms here), CPU time
// (ProcessTimes.h) and counters are kept by benchmark name for the tables
// that Finalize prints.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    // gdalProgram: the GDAL program whose start is timed beside ours.
    explicit TimesReporter(const std::vector<Sheet>& sheets, QString gdalProgram = QStringLiteral("ogr2ogr"))
        : sheets_(sheets), gdalProgram_(std::move(gdalProgram)), load_(LoadAverage())
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        CountFailedRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0) {
                ms_[run.benchmark_name()] = run.GetAdjustedRealTime();
                cpu_[run.benchmark_name()] = CpuMsOf(run);
                for (const auto& [counter, value] : run.counters)
                    counters_[run.benchmark_name()][counter] = double(value);
            }
        ConsoleReporter::ReportRuns(runs);
    }

    // Timed before the runs by the caller, or by PrintStarts after them.
    stStarts starts;
    bool startsTimed = false;

    // The wall time, CPU time and a counter of a run by name, whatever
    // iteration suffix it got; 0 without it.
    double Ms(const std::string& name) const { return Find(ms_, name); }
    double Cpu(const std::string& name) const { return Find(cpu_, name); }
    double Counter(const std::string& name, const std::string& counter) const
    {
        for (const auto& [key, values] : counters_)
            if (Named(key, name)) {
                const auto it = values.find(counter);
                return it != values.end() ? it->second : 0.0;
            }
        return 0.0;
    }
    bool Has(const std::string& name) const
    {
        for (const auto& entry : ms_)
            if (Named(entry.first, name))
                return true;
        return false;
    }

protected:
    // Sums of two sides' times over the cases that ran both: a filter may
    // leave either side out of any case.
    struct stPaired {
        double ours = 0, other = 0;
        int count = 0;
        // Adds a case; false when either side did not run it.
        bool Add(double oursMs, double otherMs)
        {
            if (oursMs <= 0 || otherMs <= 0)
                return false;
            ours += oursMs;
            other += otherMs;
            ++count;
            return true;
        }
        double Ratio() const { return count > 0 ? ours / other : 0.0; }
        double Inverse() const { return count > 0 ? other / ours : 0.0; }
    };

    // Both process starts, timed on the first call (unless the caller timed
    // them before the runs).
    const stStarts& Starts()
    {
        if (!startsTimed) {
            starts = TimeStarts(QCoreApplication::applicationFilePath(), gdalProgram_);
            startsTimed = true;
        }
        return starts;
    }

    void PrintProcessStarts()
    {
        Starts();
        std::printf("process start: %s --formats %.1f ms (CPU %.1f ms), ours %.1f ms (CPU %.1f ms)\n",
                    gdalProgram_.toUtf8().constData(), starts.gdal.wallMs, starts.gdal.cpuMs, starts.ours.wallMs,
                    starts.ours.cpuMs);
    }

    void PrintLoad() const
    {
        std::printf("load average: %s at the start, %s at the end\n", load_.c_str(), LoadAverage().c_str());
    }

    // The starts, and for the sums of the cases both sides ran (ours against
    // GDAL's, both with their process starts where they have one) how many
    // times faster ours is with the starts and without them; then the load
    // average.
    void PrintStarts(const stPaired& againstGdal)
    {
        const int runs = againstGdal.count;
        const double ours = againstGdal.ours, theirs = againstGdal.other;
        PrintProcessStarts();
        if (runs == 0) {
            // A filter that leaves one side out compares nothing.
            std::printf("faster than GDAL: not compared, no case ran on both sides\n");
        } else {
            const double oursWith = ours + runs * starts.ours.wallMs;
            const double theirsWithout = theirs - runs * starts.gdal.wallMs;
            std::printf("warm rows against GDAL over %d runs: %.2f times faster with each side's process start (%.1f ms against "
                        "%.1f ms), %.2f times without (%.1f ms against %.1f ms)\n",
                        runs, theirs / oursWith, oursWith, theirs, theirsWithout / ours, ours, theirsWithout);
        }
        PrintLoad();
    }

    // Per sheet its fresh process "<fresh>/<sheet>" (FreshProcess.h: our
    // start apart, then each of `steps`, wall and CPU) beside GDAL's side
    // "<gdal>/<sheet>" (GdalCommand), which is a fresh process each time:
    // how many times faster the whole process is, and without either side's
    // start; then the sums over the sheets that ran both.
    void PrintFresh(const std::string& title, const std::string& fresh, const std::vector<std::string>& steps,
                    const std::string& gdal)
    {
        Starts();
        std::printf("\n%s\n", title.c_str());
        std::printf("%-28s %8s", "exchange", "start ms");
        for (const std::string& step : steps)
            std::printf(" %9s %7s", (step + " ms").c_str(), "CPU ms");
        std::printf(" %9s %7s %9s %7s %7s %8s\n", "whole ms", "CPU ms", "GDAL ms", "CPU ms", "faster", "no start");
        double start = 0;
        std::vector<double> stepMs(steps.size()), stepCpu(steps.size());
        stPaired whole, withoutStarts;
        for (const Sheet& s : sheets_) {
            const std::string row = fresh + "/" + s.name, other = gdal + "/" + s.name;
            if (!Has(row))
                continue;
            const double ours = Ms(row), theirs = Ms(other);
            const double started = Counter(row, "start_ms");
            start += started;
            whole.Add(ours, theirs);
            withoutStarts.Add(ours - started, theirs - starts.gdal.wallMs);
            std::printf("%-28s %8.1f", s.name.c_str(), started);
            for (size_t i = 0; i < steps.size(); ++i) {
                stepMs[i] += Counter(row, steps[i] + "_ms");
                stepCpu[i] += Counter(row, steps[i] + "_cpu_ms");
                std::printf(" %9.1f %7.1f", Counter(row, steps[i] + "_ms"), Counter(row, steps[i] + "_cpu_ms"));
            }
            std::printf(" %9.1f %7.1f %9.1f %7.1f %7.2f %8.2f\n", ours, Cpu(row), theirs, Cpu(other),
                        theirs > 0 ? theirs / ours : 0.0,
                        theirs > 0 && ours > started ? (theirs - starts.gdal.wallMs) / (ours - started) : 0.0);
        }
        std::printf("fresh processes, summed: start %.1f ms", start);
        for (size_t i = 0; i < steps.size(); ++i)
            std::printf(", %s %.1f ms (CPU %.1f ms)", steps[i].c_str(), stepMs[i], stepCpu[i]);
        std::printf("\n");
        if (whole.count > 0)
            std::printf("fresh processes against GDAL's (%s) over %d sheets: %.2f times faster (%.1f ms against %.1f "
                        "ms), %.2f times without either start\n",
                        gdal.c_str(), whole.count, whole.Inverse(), whole.ours, whole.other, withoutStarts.Inverse());
    }

    static bool Named(const std::string& key, const std::string& name)
    {
        return key == name || key.rfind(name + "/iterations:", 0) == 0;
    }
    static double Find(const std::map<std::string, double>& values, const std::string& name)
    {
        for (const auto& [key, value] : values)
            if (Named(key, name))
                return value;
        return 0.0;
    }

    const std::vector<Sheet>& sheets_;
    QString gdalProgram_;
    std::map<std::string, double> ms_;
    std::map<std::string, double> cpu_; // CPU ms per iteration, 0 when not measured
    std::map<std::string, std::map<std::string, double>> counters_;
    std::string load_;
};

// The console report, then per exchange the times of an export benchmark
// side by side: its runs "Export/<sheet>" (with its plain write of the same
// bytes), "ReadAndExport/<sheet>" and "Ogr2ogr/<sheet>" (tar included where
// ours reads the archive), and how many times faster the reading and export
// is than GDAL's side.
class ExportSideBySide : public TimesReporter {
public:
    using TimesReporter::TimesReporter;

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nwarm rounds in one process (the export: the same reading exported again):\n");
        std::printf("%-28s %8s %9s %7s %9s %7s %7s %9s %7s %9s %7s %7s %7s\n", "exchange", "vertices", "export ms",
                    "CPU ms", "write ms", "CPU ms", "x write", "r+e ms", "CPU ms", "GDAL ms", "CPU ms", "tar ms",
                    "faster");
        stRow sum;
        stPaired againstGdal;
        for (const Sheet& s : sheets_) {
            if (!Has("ReadAndExport/" + s.name) && !Has("Export/" + s.name) && !Has("Ogr2ogr/" + s.name))
                continue;
            const stRow row = RowOf(s);
            sum.Add(row);
            againstGdal.Add(row.both, row.theirs);
            Print(s.name, row);
        }
        Print("sum", sum);
        std::printf("export alone: %.2f times one plain write per file of the same bytes (%.0f KB) in wall time, "
                    "%.2f in CPU time (summed)\n",
                    sum.write > 0 ? sum.exported / sum.write : 0.0, sum.bytes / 1e3,
                    sum.writeCpu > 0 ? sum.exportedCpu / sum.writeCpu : 0.0);
        PrintStarts(againstGdal);
        PrintFresh("fresh process per sheet (start, first reading, first export, whole process):", "Fresh",
                   {"read", "export"}, "Ogr2ogr");
    }

private:
    struct stRow {
        double vertices = 0, bytes = 0, exported = 0, exportedCpu = 0, write = 0, writeCpu = 0, both = 0, bothCpu = 0,
               theirs = 0, theirsCpu = 0, tar = 0;
        void Add(const stRow& r)
        {
            vertices += r.vertices;
            bytes += r.bytes;
            exported += r.exported;
            exportedCpu += r.exportedCpu;
            write += r.write;
            writeCpu += r.writeCpu;
            both += r.both;
            bothCpu += r.bothCpu;
            theirs += r.theirs;
            theirsCpu += r.theirsCpu;
            tar += r.tar;
        }
    };

    stRow RowOf(const Sheet& s) const
    {
        stRow r;
        r.vertices = double(s.vertices);
        r.bytes = Counter("Export/" + s.name, "bytes");
        r.exported = Ms("Export/" + s.name);
        r.exportedCpu = Cpu("Export/" + s.name);
        r.write = Counter("Export/" + s.name, "ref_ms");
        r.writeCpu = Counter("Export/" + s.name, "ref_cpu_ms");
        r.both = Ms("ReadAndExport/" + s.name);
        r.bothCpu = Cpu("ReadAndExport/" + s.name);
        r.theirs = Ms("Ogr2ogr/" + s.name);
        r.theirsCpu = Cpu("Ogr2ogr/" + s.name);
        r.tar = Counter("Ogr2ogr/" + s.name, "tar_ms");
        return r;
    }

    static void Print(const std::string& name, const stRow& r)
    {
        std::printf("%-28s %8.0f %9.2f %7.2f %9.2f %7.2f %7.1f %9.1f %7.1f %9.1f %7.1f %7.1f %7.2f\n", name.c_str(),
                    r.vertices, r.exported, r.exportedCpu, r.write, r.writeCpu, r.write > 0 ? r.exported / r.write : 0.0,
                    r.both, r.bothCpu, r.theirs, r.theirsCpu, r.tar, r.both > 0 ? r.theirs / r.both : 0.0);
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

// What a benchmark's first case needs by default: a document with its
// reader (StartupOnly).
inline void FirstReadingNeeds(const QString&)
{
    Session session;
}

// The main of a benchmark on the drawn sheets: an offscreen application,
// the engine started, a scratch folder and the small archive of
// ForgetLastArchive in it; `body` registers the benchmarks in the scratch
// folder, runs them (RunRegisteredBenchmarks) and answers the process's
// exit code. Started again to time its own start-up (StartupOnly), it makes
// instead what its first case needs (`startup`, called with the scratch
// folder) and ends.
template <class Body, class Startup = void (*)(const QString&)>
int RunWithEngine(int& argc, char** argv, Body body, Startup startup = FirstReadingNeeds)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (!StartEngine())
        return 1;
    QTemporaryDir scratch;
    int code = 0;
    if (StartupOnly())
        startup(scratch.path());
    else if (FreshRun())
        code = RunFreshWork(scratch.path());
    else
        code = MakeOtherArchive(scratch.path()) ? body(scratch.path()) : 1;
    StopEngine();
    return code;
}

// In a fresh process, once the session is made: "ready" marked, the case's
// sheet read into the session from its archive where it has one, "read"
// marked; false when nothing was drawn.
inline bool FreshReading(Session& session, const stFreshCase& fresh, cFreshMarks& marks)
{
    marks.Mark("ready");
    const Sheet sheet{fresh.name.toStdString(), fresh.thf, fresh.archive};
    session.Read({&sheet}, true);
    marks.Mark("read");
    return session.reader->GraphicsCreated > 0;
}

// The work of a fresh process of an export benchmark: a document with its
// reader (ready), the sheet read from its archive (step "read") and
// exported by the export of the case's kind (step "export").
inline void FreshExports(std::map<QString, SheetExport> exports)
{
    FreshWorkOf() = [exports](const stFreshCase& fresh, const QString&, cFreshMarks& marks) {
        const auto exportAll = exports.find(fresh.kind);
        if (exportAll == exports.end())
            return false;
        Session session;
        FreshReading(session, fresh, marks);
        const size_t made = exportAll->second(session, fresh.out);
        marks.Mark("export");
        return made > 0;
    };
}

// The row "<row>/<sheet>" of a fresh process whose work (FreshWorkOf)
// takes the sheet in the case's `kind` (FreshExports: the export of that
// kind), writing into a folder of its own in scratch.
inline void RegisterFreshSheet(const std::string& row, const QString& kind, const Sheet& s, const QString& scratch)
{
    const QString name = QString::fromStdString(s.name);
    RegisterFresh(row + "/" + s.name,
                  {kind, name, s.thf, s.archive, scratch + QStringLiteral("/fresh-") + kind + u'-' + name});
}

// Per sheet "Export/<sheet>" (exportOnly), "ReadAndExport/<sheet>"
// (readAndExport), both called with the sheet and the scratch folder, and
// "Ogr2ogr/<sheet>" (GDAL's side with the arguments).
template <class ExportOnly, class ReadAndExport>
void RegisterExportBenchmarks(const std::vector<Sheet>& sheets, const QString& scratch, ExportOnly exportOnly,
                              ReadAndExport readAndExport, const OgrArguments& arguments)
{
    for (const Sheet& s : sheets) {
        benchmark::RegisterBenchmark(("Export/" + s.name).c_str(), exportOnly, &s, scratch)
            ->Unit(benchmark::kMillisecond)
            ->Apply(OnceInSmokeRun);
        benchmark::RegisterBenchmark(("ReadAndExport/" + s.name).c_str(), readAndExport, &s, scratch)
            ->Unit(benchmark::kMillisecond)
            ->Apply(OnceInSmokeRun);
        benchmark::RegisterBenchmark(("Ogr2ogr/" + s.name).c_str(), Ogr2ogr, &s, scratch, arguments)
            ->Unit(benchmark::kMillisecond)
            ->Apply(OnceInSmokeRun);
        RegisterFreshSheet("Fresh", QStringLiteral("export"), s, scratch);
    }
}

// The benchmarks of an export: per shared sheet the export alone (beside
// its plain write), the reading and export, GDAL's side, the reading and
// export in a fresh process (FreshExports set beforehand), and the export
// alone into the files of the one before.
inline void RegisterSheetExports(const std::vector<Sheet>& sheets, const QString& scratch, SheetExport exportAll,
                                 const OgrArguments& arguments)
{
    RegisterExportBenchmarks(
        sheets, scratch,
        [exportAll](benchmark::State& state, const Sheet* sheet, const QString& folder) {
            ExportSheetOnly(state, sheet, folder, exportAll);
        },
        [exportAll](benchmark::State& state, const Sheet* sheet, const QString& folder) {
            ReadAndExportSheet(state, sheet, folder, exportAll);
        },
        arguments);
    for (const Sheet& s : sheets)
        benchmark::RegisterBenchmark(("ExportAgain/" + s.name).c_str(), ExportSheetAgain, &s, scratch, exportAll)
            ->Unit(benchmark::kMillisecond)
            ->Apply(OnceInSmokeRun);
}

// The main of an export benchmark: the engine started, RegisterSheetExports,
// then the side-by-side table.
inline int RunExportBenchmarks(int argc, char** argv, SheetExport exportAll, const OgrArguments& arguments)
{
    FreshExports({{QStringLiteral("export"), exportAll}});
    return RunWithEngine(argc, argv, [&](const QString& scratch) {
        const std::vector<Sheet> sheets = CountedSheets(scratch);
        RegisterSheetExports(sheets, scratch, exportAll, arguments);
        ExportSideBySide reporter(sheets);
        return RunRegisteredBenchmarks(argc, argv, &reporter);
    });
}
