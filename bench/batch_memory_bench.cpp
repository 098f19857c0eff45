// batch_memory_bench.cpp: what a long-lived process keeps of its batch runs.
// "Runs/<sheet>": one sheet's model (the archive read in place, NORMAL,
// MIF-MID export) run again and again in one process, the resident set and
// the heap in use taken after the 1st and the 100th run. "Departement/1000":
// one run of a chain of 1,000 entries (the models of the shared archives in
// turn), its wall and CPU time, and the memory after the 100th and the last
// entry. A smoke run makes 3 runs and a chain of 20 entries. Pin it to two
// cores to see a small machine: taskset -c 0,1 batch_memory_bench.
#include "bench/ArchiveMemory.h"
#include "bench/EngineBenchMain.h"
#include "bench/ProcessTimes.h"
#include "batch/BatchWindow.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "edigeo/Reader.h"
#include "platform/Folders.h"
#include "platform/ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct stMemory {
    double rssMb = 0;  // resident set
    double heapMb = 0; // bytes malloc has handed out and not got back
};

stMemory MemoryNow()
{
    stMemory m;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1)
            m.rssMb = fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1048576.0;
    }
    const struct mallinfo2 info = mallinfo2();
    m.heapMb = double(info.uordblks + info.hblkhd) / 1048576.0;
    return m;
}

void SetMemoryCounters(benchmark::State& state, const char* at1, const stMemory& first, const char* at2,
                       const stMemory& last)
{
    state.counters[std::string("rss_") + at1 + "_mb"] = first.rssMb;
    state.counters[std::string("heap_") + at1 + "_mb"] = first.heapMb;
    state.counters[std::string("rss_") + at2 + "_mb"] = last.rssMb;
    state.counters[std::string("heap_") + at2 + "_mb"] = last.heapMb;
    state.counters["rss_growth_mb"] = last.rssMb - first.rssMb;
    state.counters["heap_growth_mb"] = last.heapMb - first.heapMb;
}

// The program's objects of a batch run in scratch: home folders seeded from
// the program folder's settings, a document, the reader and its batch
// window; the last question of each run answered No.
class cRunPlace {
public:
    explicit cRunPlace(const QString& scratch) : scratch_(scratch)
    {
        SettingsFolder = scratch + QStringLiteral("/general");
        ModelsFolder = scratch + QStringLiteral("/Modeles");
        TempFolder = scratch + QStringLiteral("/Temp");
        QDir().mkpath(ModelsFolder);
        QDir().mkpath(TempFolder);
        QDir().mkpath(SettingsFolder);
        const QDir shipped(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR "/general"));
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), QDir(SettingsFolder).filePath(name));
        document_ = std::make_unique<cV>(nullptr);
        V = document_.get();
        InstallBatchWindow();
        reader_ = std::make_unique<cEDIGEO>();
        window = dynamic_cast<TFRecord*>(reader_->BatchWindow.get());
    }
    ~cRunPlace()
    {
        reader_.reset();
        document_.reset();
        V = nullptr;
    }

    // The model of one archive, NORMAL, exporting MIF-MID into a folder of
    // its own.
    QString ModelOf(const QString& archive) const
    {
        const QString name = QFileInfo(archive).completeBaseName();
        const QString path = QDir(ModelsFolder).filePath(name + QStringLiteral(".MDL"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral("Ver=QRX1.01\r\nMode=NORMAL\r\nJauge=OUI\r\nLire=%1\r\nExport=MIF-MID\r\n"
                                      "Repertoire=%2\r\n")
                           .arg(archive, scratch_ + QStringLiteral("/out/") + name)
                           .toUtf8());
        return path;
    }

    TFRecord* window = nullptr;

private:
    QString scratch_;
    platform::ScriptedMessages messages_;
    std::unique_ptr<cV> document_;
    std::unique_ptr<cEDIGEO> reader_;
};

cRunPlace* Place = nullptr;

// The shared archives, by name.
QStringList SharedArchives()
{
    QStringList archives;
    const QDir root(QStringLiteral(VELQUEN_BENCH_TESTDATA_DIR "/edigeo"));
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir folder(root.filePath(name));
        for (const QString& archive : folder.entryList({QStringLiteral("*.tar.bz2")}, QDir::Files))
            archives.append(folder.filePath(archive));
    }
    return archives;
}

bool RunReportWritten()
{
    return QFileInfo(QDir(TempFolder).filePath(QStringLiteral("Rapport.txt"))).isFile();
}

// The runs of one sheet's model; memory after the 1st and the last.
void Runs(benchmark::State& state, QString archive)
{
    const QString model = Place->ModelOf(archive);
    const int runs = SmokeRun() ? 3 : 100;
    stMemory first, last;
    for (auto _ : state) {
        for (int i = 0; i < runs; ++i) {
            // Each run reads its archive afresh, as a first reading does.
            ForgetLastArchive();
            Place->window->RunBatch({model});
            if (!RunReportWritten()) {
                state.SkipWithError("no run report");
                return;
            }
            (i == 0 ? first : last) = MemoryNow();
        }
    }
    SetMemoryCounters(state, "1", first, SmokeRun() ? "3" : "100", last);
}

// One run of a chain of `entries` entries, the archives' models in turn;
// the memory as the entry after the 1/10th starts and at the end.
void Departement(benchmark::State& state, QStringList archives)
{
    const int entries = int(state.range(0));
    QString chain = QStringLiteral("VerChaine=1\r\n");
    QStringList models;
    for (const QString& archive : archives)
        models.append(Place->ModelOf(archive));
    for (int i = 0; i < entries; ++i)
        chain += QStringLiteral("Modele=") + models[i % models.size()] + QStringLiteral("\r\n");
    const QString path = QDir(ModelsFolder).filePath(QStringLiteral("Departement.MDC"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(chain.toUtf8()) < 0) {
        state.SkipWithError("chain not written");
        return;
    }
    file.close();
    // The run shows its entry in the application title ("101/1000 ..."):
    // the memory is taken once as the entry after the first tenth starts.
    const int early = entries / 10;
    stMemory atEarly, atEnd;
    bool taken = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!taken && QApplication::applicationDisplayName().section(u'/', 0, 0).toInt() == early + 1) {
            atEarly = MemoryNow();
            taken = true;
        }
    });
    double wallS = 0, cpuS = 0;
    for (auto _ : state) {
        ForgetLastArchive();
        watch.start();
        const double cpu = ProcessCpuMs();
        const auto start = std::chrono::steady_clock::now();
        Place->window->RunBatch({path});
        wallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuS = (ProcessCpuMs() - cpu) / 1e3;
        watch.stop();
        atEnd = MemoryNow();
        if (!RunReportWritten() || !taken) {
            state.SkipWithError("the run did not go through every entry");
            return;
        }
    }
    state.counters["wall_s"] = wallS;
    state.counters["cpu_s"] = cpuS;
    state.SetLabel("load " + LoadAverage());
    const std::string at1 = std::to_string(early), at2 = std::to_string(entries);
    SetMemoryCounters(state, at1.c_str(), atEarly, at2.c_str(), atEnd);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    const QStringList archives = SharedArchives();
    if (!scratch.isValid() || archives.isEmpty())
        return 1;
    std::unique_ptr<cRunPlace> place;
    return RunEngineBenchmarks(
        argc, argv,
        [&] {
            if (!MakeOtherArchive(scratch.path()))
                return;
            place = std::make_unique<cRunPlace>(scratch.path());
            Place = place.get();
            // The largest archive: the most a sheet run can leave behind.
            QString largest = archives.first();
            for (const QString& a : archives)
                if (QFileInfo(a).size() > QFileInfo(largest).size())
                    largest = a;
            benchmark::RegisterBenchmark(("Runs/" + QFileInfo(largest).completeBaseName().toStdString()).c_str(),
                                         Runs, largest)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            benchmark::RegisterBenchmark("Departement", Departement, archives)
                ->Arg(SmokeRun() ? 20 : 1000)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        },
        [&] {
            Place = nullptr;
            place.reset();
        });
}
