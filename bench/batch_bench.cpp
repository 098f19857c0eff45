// batch_bench.cpp: batch runs over the shared archives (one model per sheet,
// "Lire=" the archive read in place, "Jauge=OUI" so the progress window is
// shown and updated as in a real run, the MIF-MID export), in NORMAL and
// EXPRESS, side by side with the sheet's own bzip2 decompression (the
// archive decoded into memory by libbz2, the least any reading of it costs)
// and with `tar -xjf` of the same archive followed by GDAL's
// `ogr2ogr -f "MapInfo File"` of the unpacked sheet, both timed (GDAL reads
// no .tar.bz2 itself). The process starts of both sides are timed apart.
// Then a chain of every sheet, against the sum of the sheets run alone (each
// run as from a fresh start: its archive not yet in the archive library's
// memory, as for every entry of the chain), and
// the time from a cancel requested while the first sheet is read to the
// run's end. Those rows run the sheet again and again in one warm process;
// beside them each sheet's run in a fresh process (Fresh/, as a user's
// batch run of one sheet: the dictionary, the conversion's state and the
// caches all new) against `bzip2 -dc` of its archive, a fresh process too
// (Bzip2dc/). The decompression, NORMAL and EXPRESS are also run in turn on
// each sheet (Pair/), so that a drifting machine weighs on all alike. The
// tables give per sheet the wall and CPU times, the NORMAL run against the
// decompression, and how many times faster the batch run is than
// tar + ogr2ogr.
#include "bench/DrawnSheets.h"
#include "batch/BatchWindow.h"
#include "drawing/common/ProgressWindow.h"
#include "drawing/common/Utilities.h"
#include "edigeo/Archive.h"
#include "platform/Folders.h"
#include "platform/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <bzlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct BatchSheet {
    Sheet unpacked;       // for ogr2ogr: the .THF unpacked in scratch
    QString archive;      // what the models read
};

// The program's objects of a batch run: a document, the reader and its batch
// window, the home folders in scratch, no box shown.
struct BatchWorkspace {
    explicit BatchWorkspace(const QString& scratch)
    {
        SettingsFolder = scratch + QStringLiteral("/general");
        ModelsFolder = scratch + QStringLiteral("/Modeles");
        TempFolder = scratch + QStringLiteral("/Temp");
        for (const QString& folder : {SettingsFolder, ModelsFolder, TempFolder})
            QDir().mkpath(folder);
        // Copied by hand: QFile::copy syncs each copy to the disk, a wait
        // that no run of the program has and that would count in our start.
        const QDir general(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR "/general"));
        for (const QString& name : general.entryList(QDir::Files)) {
            QFile from(general.filePath(name)), to(QDir(SettingsFolder).filePath(name));
            if (from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly))
                to.write(from.readAll());
        }
        document = std::make_unique<cV>(nullptr);
        V = document.get();
        InstallBatchWindow();
        reader = std::make_unique<cEDIGEO>();
        window = dynamic_cast<TFRecord*>(reader->BatchWindow.get());
    }
    ~BatchWorkspace()
    {
        reader.reset();
        document.reset();
        V = nullptr;
    }
    // A model of one sheet in the mode, exporting MIF-MID into out.
    QString Model(const BatchSheet& sheet, const QString& mode, const QString& out) const
    {
        const QString path = QDir(ModelsFolder).filePath(QString::fromStdString(sheet.unpacked.name) + u'-' + mode +
                                                         QStringLiteral(".MDL"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral("Ver=QRX1.01\r\nMode=%1\r\nJauge=OUI\r\nLire=%2\r\nExport=MIF-MID\r\n"
                                      "Repertoire=%3\r\n")
                           .arg(mode, sheet.archive, out)
                           .toUtf8());
        return path;
    }

    platform::ScriptedMessages messages; // the final question answered No
    std::unique_ptr<cV> document;
    std::unique_ptr<cEDIGEO> reader;
    TFRecord* window = nullptr;
};

BatchWorkspace* Workspace = nullptr;

void BatchRun(benchmark::State& state, const BatchSheet* sheet, QString mode, QString scratch)
{
    const QString out = scratch + QStringLiteral("/out-") + mode + u'-' + QString::fromStdString(sheet->unpacked.name);
    const QString model = Workspace->Model(*sheet, mode, out);
    CpuMeter cpu;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetLastArchive();
        RemoveFilesUnder(out); // new files each time, as GDAL's side writes
        state.ResumeTiming();
        cpu.Start();
        Workspace->window->RunBatch({model});
        cpu.Stop();
        if (!QFileInfo(QDir(TempFolder).filePath(QStringLiteral("Rapport.txt"))).isFile()) {
            state.SkipWithError("no run report");
            break;
        }
    }
    QDir(out).removeRecursively();
    state.SetItemsProcessed(state.iterations());
    cpu.Report(state);
}

// The archive's bzip2 stream decoded into memory (the tar inside is not
// parsed), the file read beforehand: the decompression a reading of the
// sheet cannot do without.
bool DecodeBzip2(QByteArray& packed, std::vector<char>& out)
{
    bz_stream stream{};
    bool ok = BZ2_bzDecompressInit(&stream, 0, 0) == BZ_OK;
    stream.next_in = packed.data();
    stream.avail_in = unsigned(packed.size());
    int result = BZ_OK;
    while (ok && result == BZ_OK) {
        stream.next_out = out.data();
        stream.avail_out = unsigned(out.size());
        result = BZ2_bzDecompress(&stream);
        benchmark::DoNotOptimize(out.data());
    }
    BZ2_bzDecompressEnd(&stream);
    return ok && result == BZ_STREAM_END;
}

QByteArray PackedSheet(const BatchSheet& sheet)
{
    QFile file(sheet.archive);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The sheet's bzip2 decompression, NORMAL and EXPRESS run in turn, each
// iteration all three, each iteration starting one further along: a machine
// whose speed drifts (a shared host) then weighs on all alike, which rows
// run one after the other do not. Counters: the median wall and CPU ms of
// each, how many turns EXPRESS took longer than NORMAL in wall time, and the
// median of EXPRESS's time over NORMAL's within each turn.
void BatchPair(benchmark::State& state, const BatchSheet* sheet, QString scratch)
{
    const QString name = QString::fromStdString(sheet->unpacked.name);
    const QString normalOut = scratch + QStringLiteral("/pair-NORMAL-") + name;
    const QString expressOut = scratch + QStringLiteral("/pair-EXPRESS-") + name;
    const QString models[] = {Workspace->Model(*sheet, QStringLiteral("NORMAL"), normalOut),
                              Workspace->Model(*sheet, QStringLiteral("EXPRESS"), expressOut)};
    const QString outs[] = {normalOut, expressOut};
    QByteArray packed = PackedSheet(*sheet);
    std::vector<char> decoded(1 << 20);
    // 0 NORMAL, 1 EXPRESS, 2 the decompression.
    std::vector<double> wall[3], cpu[3];
    // EXPRESS over NORMAL in each turn: both measured within the same moment.
    std::vector<double> turnRatios;
    int expressSlower = 0;
    int first = 0;
    for (auto _ : state) {
        double turnWall[3] = {0, 0, 0};
        for (int turn = 0; turn < 3; ++turn) {
            const int which = (first + turn) % 3;
            if (which < 2) {
                state.PauseTiming();
                ForgetLastArchive();
                RemoveFilesUnder(outs[which]);
                state.ResumeTiming();
            }
            const double cpuStart = ProcessCpuMs();
            QElapsedTimer clock;
            clock.start();
            if (which < 2)
                Workspace->window->RunBatch({models[which]});
            else if (!DecodeBzip2(packed, decoded))
                state.SkipWithError("bzip2 decompression failed");
            turnWall[which] = double(clock.nsecsElapsed()) / 1e6;
            wall[which].push_back(turnWall[which]);
            cpu[which].push_back(ProcessCpuMs() - cpuStart);
        }
        expressSlower += turnWall[1] > turnWall[0] ? 1 : 0;
        if (turnWall[0] > 0)
            turnRatios.push_back(turnWall[1] / turnWall[0]);
        first = (first + 1) % 3;
    }
    for (const QString& out : outs)
        QDir(out).removeRecursively();
    const auto median = [](std::vector<double> values) {
        if (values.empty())
            return 0.0;
        std::sort(values.begin(), values.end());
        const size_t mid = values.size() / 2;
        return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    };
    state.counters["normal_ms"] = median(wall[0]);
    state.counters["express_ms"] = median(wall[1]);
    state.counters["normal_cpu_ms"] = median(cpu[0]);
    state.counters["express_cpu_ms"] = median(cpu[1]);
    state.counters["express_slower"] = expressSlower;
    state.counters["express_turn_ratio"] = median(turnRatios);
    state.counters["bzip2_ms"] = median(wall[2]);
    state.counters["bzip2_cpu_ms"] = median(cpu[2]);
}

void Bunzip2(benchmark::State& state, const BatchSheet* sheet)
{
    QByteArray packed = PackedSheet(*sheet);
    std::vector<char> out(1 << 20);
    CpuMeter cpu;
    for (auto _ : state) {
        cpu.Start();
        const bool decoded = DecodeBzip2(packed, out);
        cpu.Stop();
        if (!decoded) {
            state.SkipWithError("bzip2 decompression failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    cpu.Report(state);
}

// `bzip2 -dc` of the archive, its output thrown away: the decompression
// alone in a fresh process.
void Bzip2dc(benchmark::State& state, const BatchSheet* sheet)
{
    CpuMeter cpu;
    for (auto _ : state) {
        cpu.Start();
        const bool decoded = RunQuiet(QStringLiteral("bzip2"), {QStringLiteral("-dc"), sheet->archive});
        cpu.Stop();
        if (!decoded) {
            state.SkipWithError("bzip2 -dc failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    cpu.Report(state);
}

// `tar -xjf` of the archive into a fresh folder, then `ogr2ogr -f "MapInfo
// File"` of its .THF (Ogr2ogr of DrawnSheets.h); the unpacking's own time is
// the counter "tar_ms".
void TarAndOgr2ogrMif(benchmark::State& state, const BatchSheet* sheet, const QString& scratch)
{
    Ogr2ogr(state, &sheet->unpacked, scratch, OgrFormat(QStringLiteral("MapInfo File")));
}

// A chain of every sheet's NORMAL model.
QString ChainOf(const std::vector<BatchSheet>& sheets, const QString& scratch)
{
    QString text = QStringLiteral("VerChaine=1\r\n");
    for (const BatchSheet& s : sheets)
        text += QStringLiteral("Modele=") +
                Workspace->Model(s, QStringLiteral("NORMAL"),
                                 scratch + QStringLiteral("/chain-") + QString::fromStdString(s.unpacked.name)) +
                QStringLiteral("\r\n");
    const QString path = QDir(ModelsFolder).filePath(QStringLiteral("Tout.MDC"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

void ChainRun(benchmark::State& state, const std::vector<BatchSheet>* sheets, QString scratch)
{
    const QString chain = ChainOf(*sheets, scratch);
    for (auto _ : state)
        Workspace->window->RunBatch({chain});
    state.SetItemsProcessed(state.iterations() * int64_t(sheets->size()));
}

// The time from a cancel requested while the first sheet is read to the
// end of the run, in ms; entries: how many the run started.
double CancelLatency(const std::vector<BatchSheet>& sheets, const QString& scratch, int& entries)
{
    const QString chain = ChainOf(sheets, scratch);
    QElapsedTimer since;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        cEDIGEO& reader = *Workspace->reader;
        if (!since.isValid() && reader.Progress && reader.Progress->isVisible() &&
            reader.Progress->DetailText().contains(QStringLiteral("BZ2 ==>"))) {
            since.start();
            reader.Progress->Button1->click();
        }
    });
    timer.start();
    Workspace->window->RunBatch({chain});
    timer.stop();
    QFile report(QDir(TempFolder).filePath(QStringLiteral("Rapport.txt")));
    entries = report.open(QIODevice::ReadOnly) ? int(report.readAll().count("Tranfert : ")) : -1;
    return since.isValid() ? double(since.nsecsElapsed()) / 1e6 : -1.0;
}

class BatchSideBySide : public TimesReporter {
public:
    BatchSideBySide(const std::vector<Sheet>& unpacked, const std::vector<BatchSheet>& sheets)
        : TimesReporter(unpacked), batch_(sheets)
    {
    }
    double cancelMs = -1;
    int cancelEntries = -1;

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // A row for each sheet a filter kept; each ratio over the sheets that
        // ran both of its sides.
        std::printf("\nwarm rounds in one process (the sheet run again, bzip2 from memory):\n");
        std::printf("%-28s %9s %9s %8s %9s %8s %6s %9s %8s %6s %8s %9s\n", "sheet", "bzip2 ms", "NORMAL ms",
                    "CPU ms", "x bzip2", "EXPRESS", "CPU ms", "x NORMAL", "tar+ogr", "CPU ms", "tar ms", "faster");
        double bzip2 = 0, normal = 0, express = 0, theirs = 0, bzip2Cpu = 0, normalCpu = 0, expressCpu = 0,
               theirsCpu = 0;
        stPaired overBzip2, overBzip2Cpu, overNormal, againstTheirs;
        int slowerExpressCpu = 0;
        int slowerExpress = 0;
        size_t normalRuns = 0;
        for (const BatchSheet& s : batch_) {
            const std::string& name = s.unpacked.name;
            if (!Has("Bunzip2/" + name) && !Has("Batch/NORMAL/" + name) && !Has("Batch/EXPRESS/" + name)
                && !Has("TarOgr2ogr/" + name))
                continue;
            const double b = Ms("Bunzip2/" + name), n = Ms("Batch/NORMAL/" + name);
            const double e = Ms("Batch/EXPRESS/" + name), o = Ms("TarOgr2ogr/" + name);
            const double bc = Cpu("Bunzip2/" + name), nc = Cpu("Batch/NORMAL/" + name);
            const double ec = Cpu("Batch/EXPRESS/" + name), oc = Cpu("TarOgr2ogr/" + name);
            normalRuns += n > 0 ? 1 : 0;
            bzip2 += b;
            normal += n;
            express += e;
            theirs += o;
            bzip2Cpu += bc;
            normalCpu += nc;
            expressCpu += ec;
            theirsCpu += oc;
            overBzip2.Add(n, b);
            overBzip2Cpu.Add(nc, bc);
            againstTheirs.Add(n, o);
            if (overNormal.Add(e, n)) {
                slowerExpress += e > n ? 1 : 0;
                slowerExpressCpu += ec > nc ? 1 : 0;
            }
            std::printf("%-28s %9.2f %9.1f %8.1f %9.2f %8.1f %6.1f %9.2f %8.1f %6.1f %8.1f %9.2f\n", name.c_str(), b, n,
                        nc, b > 0 ? n / b : 0.0, e, ec, n > 0 ? e / n : 0.0, o, oc,
                        Counter("TarOgr2ogr/" + name, "tar_ms"), n > 0 ? o / n : 0.0);
        }
        std::printf("%-28s %9.2f %9.1f %8.1f %9.2f %8.1f %6.1f %9.2f %8.1f %6.1f %8s %9.2f\n", "sum", bzip2, normal,
                    normalCpu, overBzip2.Ratio(), express, expressCpu, overNormal.Ratio(), theirs, theirsCpu, "",
                    againstTheirs.Inverse());
        std::printf("NORMAL sheets: %.2f times their bzip2 decompression in wall time, %.2f in CPU time (summed over "
                    "%d sheets); EXPRESS slower than NORMAL on %d of %d sheets in wall time, %d in CPU time\n",
                    overBzip2.Ratio(), overBzip2Cpu.Ratio(), overBzip2.count, slowerExpress, overNormal.count,
                    slowerExpressCpu);
        // The decompression and the modes run in turn: the medians of each.
        std::printf("\nwarm rounds in one process, each sheet's three runs in turn:\n");
        std::printf("%-28s %9s %8s %9s %8s %8s %9s %8s %9s %9s %8s %9s\n", "sheet (runs in turn)", "bzip2 ms",
                    "CPU ms", "NORMAL ms", "CPU ms", "x bzip2", "EXPRESS", "CPU ms", "x NORMAL", "x CPU", "slower",
                    "x in turn");
        int pairSlower = 0, pairSlowerCpu = 0, turnSlower = 0, pairs = 0;
        double pairNormal = 0, pairExpress = 0, pairBzip2 = 0, pairNormalCpu = 0, pairBzip2Cpu = 0;
        for (const BatchSheet& s : batch_) {
            const std::string row = "Pair/" + s.unpacked.name;
            if (!Has(row))
                continue;
            ++pairs;
            const double n = Counter(row, "normal_ms"), e = Counter(row, "express_ms"), b = Counter(row, "bzip2_ms");
            const double nc = Counter(row, "normal_cpu_ms"), ec = Counter(row, "express_cpu_ms"),
                         bc = Counter(row, "bzip2_cpu_ms");
            pairNormal += n;
            pairExpress += e;
            pairBzip2 += b;
            pairNormalCpu += nc;
            pairBzip2Cpu += bc;
            pairSlower += e > n ? 1 : 0;
            pairSlowerCpu += ec > nc ? 1 : 0;
            const double turn = Counter(row, "express_turn_ratio");
            turnSlower += turn > 1 ? 1 : 0;
            std::printf("%-28s %9.2f %8.2f %9.2f %8.2f %8.2f %9.2f %8.2f %9.3f %9.3f %8.0f %9.3f\n",
                        s.unpacked.name.c_str(), b, bc, n, nc, b > 0 ? n / b : 0.0, e, ec, n > 0 ? e / n : 0.0,
                        nc > 0 ? ec / nc : 0.0, Counter(row, "express_slower"), turn);
        }
        if (pairs > 0) {
            std::printf("runs in turn: NORMAL %.2f times its bzip2 decompression in wall time, %.2f in CPU time; "
                        "EXPRESS %.3f times NORMAL (summed medians), slower on %d of %d sheets in wall time, %d in "
                        "CPU time\n",
                        pairBzip2 > 0 ? pairNormal / pairBzip2 : 0.0,
                        pairBzip2Cpu > 0 ? pairNormalCpu / pairBzip2Cpu : 0.0,
                        pairNormal > 0 ? pairExpress / pairNormal : 0.0, pairSlower, pairs, pairSlowerCpu);
            std::printf("runs in turn: EXPRESS over NORMAL within each turn, median above 1 on %d of %d sheets\n",
                        turnSlower, pairs);
        }
        PrintStarts(againstTheirs);
        PrintFresh();
        const std::string chainName = "Chain/" + std::to_string(batch_.size());
        if (Has(chainName)) {
            const double chain = Ms(chainName);
            std::printf("chain of %zu sheets: %.1f ms", batch_.size(), chain);
            // Against the sheets run alone once every one of them ran alone.
            if (normalRuns == batch_.size())
                std::printf(", %.2f times the sum of the sheets run alone", chain / normal);
            std::printf("\n");
        }
        if (cancelMs >= 0)
            std::printf("cancel while the first sheet is read: the run ends %.1f ms after the request, %d of %zu "
                        "entries started\n",
                        cancelMs, cancelEntries, batch_.size());
    }

private:
    // Per sheet its runs in fresh processes against `bzip2 -dc` and against
    // tar + ogr2ogr, which are fresh processes too.
    void PrintFresh()
    {
        std::printf("\nfresh process per sheet (our start apart, then the run; whole: the process):\n");
        std::printf("%-28s %9s %8s %9s %7s %8s %9s %9s %8s %9s %7s %8s\n", "sheet", "bzip2 -dc", "start ms",
                    "NORMAL ms", "CPU ms", "x bzip2", "whole ms", "EXPRESS", "x NORMAL", "tar+ogr", "faster",
                    "no start");
        stPaired overBzip2, overBzip2Cpu, expressOverNormal, whole, withoutStarts;
        int expressSlower = 0;
        for (const BatchSheet& s : batch_) {
            const std::string& name = s.unpacked.name;
            const std::string normal = "Fresh/NORMAL/" + name, express = "Fresh/EXPRESS/" + name;
            if (!Has(normal) && !Has(express))
                continue;
            const double b = Ms("Bzip2dc/" + name), o = Ms("TarOgr2ogr/" + name);
            const double n = Counter(normal, "run_ms"), e = Counter(express, "run_ms");
            const double started = Counter(normal, "start_ms"), ours = Ms(normal);
            overBzip2.Add(n, b);
            overBzip2Cpu.Add(Counter(normal, "run_cpu_ms"), Cpu("Bzip2dc/" + name));
            if (expressOverNormal.Add(e, n))
                expressSlower += e > n ? 1 : 0;
            whole.Add(ours, o);
            withoutStarts.Add(ours - started, o - starts.gdal.wallMs);
            std::printf("%-28s %9.1f %8.1f %9.1f %7.1f %8.2f %9.1f %9.1f %8.3f %9.1f %7.2f %8.2f\n", name.c_str(), b,
                        started, n, Counter(normal, "run_cpu_ms"), b > 0 ? n / b : 0.0, ours, e,
                        n > 0 ? e / n : 0.0, o, ours > 0 ? o / ours : 0.0,
                        ours > started ? (o - starts.gdal.wallMs) / (ours - started) : 0.0);
        }
        if (overBzip2.count > 0)
            std::printf("fresh processes over %d sheets: the first run %.2f times bzip2 -dc in wall time (%.1f ms "
                        "against %.1f ms), %.2f in CPU time\n",
                        overBzip2.count, overBzip2.Ratio(), overBzip2.ours, overBzip2.other, overBzip2Cpu.Ratio());
        if (whole.count > 0)
            std::printf("fresh processes over %d sheets: %.2f times faster than tar -xjf + ogr2ogr (%.1f ms against "
                        "%.1f ms), %.2f times without either start\n",
                        whole.count, whole.Inverse(), whole.ours, whole.other, withoutStarts.Inverse());
        if (expressOverNormal.count > 0)
            std::printf("fresh processes: EXPRESS's run %.3f times NORMAL's (summed), slower on %d of %d sheets\n",
                        expressOverNormal.Ratio(), expressSlower, expressOverNormal.count);
    }

    const std::vector<BatchSheet>& batch_;
};

} // namespace

int main(int argc, char** argv)
{
    // A fresh process: the sheet's model in the case's mode, run once.
    FreshWorkOf() = [](const stFreshCase& fresh, const QString& scratch, cFreshMarks& marks) {
        BatchWorkspace workspace(scratch);
        Workspace = &workspace;
        BatchSheet sheet;
        sheet.unpacked.name = fresh.name.toStdString();
        sheet.archive = fresh.archive;
        const QString model = workspace.Model(sheet, fresh.kind, fresh.out);
        marks.Mark("ready");
        workspace.window->RunBatch({model});
        marks.Mark("run");
        Workspace = nullptr;
        return QFileInfo(QDir(TempFolder).filePath(QStringLiteral("Rapport.txt"))).isFile();
    };
    // Started again for its own start-up: what the first sheet's run needs.
    const auto firstRunNeeds = [](const QString& scratch) { BatchWorkspace workspace(scratch); };
    return RunWithEngine(argc, argv, [&](const QString& scratch) {
        // The shared archives, each unpacked once to find its .THF.
        std::vector<BatchSheet> sheets;
        const QDir root(QStringLiteral(VELQUEN_BENCH_TESTDATA_DIR "/edigeo"));
        for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QDir folder(root.filePath(name));
            const QStringList archives = folder.entryList({QStringLiteral("*.tar.bz2")}, QDir::Files);
            if (archives.isEmpty())
                continue;
            BatchSheet s;
            s.archive = folder.filePath(archives.first());
            s.unpacked.name = name.toStdString();
            s.unpacked.archive = s.archive;
            const QString out = scratch + QStringLiteral("/unpacked/") + name;
            QDir().mkpath(out);
            double unpackMs = 0;
            if (!Untar(s.archive, out, unpackMs))
                continue;
            const QStringList thf = QDir(out).entryList({QStringLiteral("*.THF")}, QDir::Files);
            if (thf.isEmpty())
                continue;
            s.unpacked.thf = QDir(out).filePath(thf.first());
            sheets.push_back(s);
        }
        sheets = SmallestInSmokeRun(sheets, [](const BatchSheet& s) { return QFileInfo(s.archive).size(); });
        std::vector<Sheet> unpacked;
        for (const BatchSheet& s : sheets)
            unpacked.push_back(s.unpacked);

        int code = 1;
        {
            BatchWorkspace workspace(scratch);
            Workspace = &workspace;
            if (workspace.window) {
                for (size_t i = 0; i < sheets.size(); ++i) {
                    const std::string& name = sheets[i].unpacked.name;
                    benchmark::RegisterBenchmark(("Bunzip2/" + name).c_str(), Bunzip2, &sheets[i])
                        ->Unit(benchmark::kMillisecond)
                        ->Apply(OnceInSmokeRun);
                    for (const QString& mode : {QStringLiteral("NORMAL"), QStringLiteral("EXPRESS")})
                        benchmark::RegisterBenchmark(("Batch/" + mode.toStdString() + "/" + name).c_str(), BatchRun,
                                                     &sheets[i], mode, scratch)
                            ->Unit(benchmark::kMillisecond)
                            ->Apply(OnceInSmokeRun);
                    benchmark::RegisterBenchmark(("Pair/" + name).c_str(), BatchPair, &sheets[i], scratch)
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(SmokeRun() ? 1 : 15);
                    benchmark::RegisterBenchmark(("TarOgr2ogr/" + name).c_str(), TarAndOgr2ogrMif, &sheets[i], scratch)
                        ->Unit(benchmark::kMillisecond)
                        ->Apply(OnceInSmokeRun);
                    benchmark::RegisterBenchmark(("Bzip2dc/" + name).c_str(), Bzip2dc, &sheets[i])
                        ->Unit(benchmark::kMillisecond)
                        ->Iterations(SmokeRun() ? 1 : 5);
                    for (const QString& mode : {QStringLiteral("NORMAL"), QStringLiteral("EXPRESS")})
                        RegisterFresh("Fresh/" + mode.toStdString() + "/" + name,
                                      {mode, QString::fromStdString(name), sheets[i].unpacked.thf, sheets[i].archive,
                                       scratch + QStringLiteral("/fresh-") + mode + u'-' + QString::fromStdString(name)});
                }
                benchmark::RegisterBenchmark(("Chain/" + std::to_string(sheets.size())).c_str(), ChainRun, &sheets,
                                             scratch)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
                BatchSideBySide reporter(unpacked, sheets);
                reporter.starts = TimeStarts(QCoreApplication::applicationFilePath());
                reporter.cancelMs = CancelLatency(sheets, scratch, reporter.cancelEntries);
                code = RunRegisteredBenchmarks(argc, argv, &reporter);
            }
            Workspace = nullptr;
        }
        return code;
    }, firstRunNeeds);
}
