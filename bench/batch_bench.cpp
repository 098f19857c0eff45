// batch_bench.cpp: batch runs over the shared archives (one model per sheet,
// "Lire=" the archive read in place, "Jauge=OUI" so the progress window is
// shown and updated as in a real run, the MIF-MID export), in NORMAL and
// EXPRESS, side by side with GDAL's `ogr2ogr -f "MapInfo File"` of the same
// sheet unpacked beforehand (the `tar xjf` time shown beside, not added).
// Then a chain of every sheet, against the sum of the sheets run alone (each
// run as from a fresh start: its archive not yet in the archive library's
// memory, as for every entry of the chain), and
// the time from a cancel requested while the first sheet is read to the
// run's end. The table gives per sheet the times and how many times faster
// the batch run is than ogr2ogr.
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct BatchSheet {
    Sheet unpacked;       // for ogr2ogr: the .THF unpacked in scratch
    QString archive;      // what the models read
    double tarMs = 0;     // the unpacking's time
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
        const QDir general(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR "/general"));
        for (const QString& name : general.entryList(QDir::Files))
            QFile::copy(general.filePath(name), QDir(SettingsFolder).filePath(name));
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

// A small archive of its own, read between the runs of one sheet: the
// archive library keeps the last archive it read in memory, so a sheet run
// again would skip the decompression that a sheet run alone (and every entry
// of a chain) pays.
QString OtherArchive;

void ForgetLastArchive()
{
    if (OtherArchive.isEmpty())
        return;
    cBZ2 other(OtherArchive);
    other.FilesWithExt(QStringLiteral(".THF"));
}

void BatchRun(benchmark::State& state, const BatchSheet* sheet, QString mode, QString scratch)
{
    const QString out = scratch + QStringLiteral("/out-") + mode + u'-' + QString::fromStdString(sheet->unpacked.name);
    const QString model = Workspace->Model(*sheet, mode, out);
    for (auto _ : state) {
        state.PauseTiming();
        ForgetLastArchive();
        state.ResumeTiming();
        Workspace->window->RunBatch({model});
        if (!QFileInfo(QDir(TempFolder).filePath(QStringLiteral("Rapport.txt"))).isFile()) {
            state.SkipWithError("no run report");
            break;
        }
    }
    QDir(out).removeRecursively();
    state.SetItemsProcessed(state.iterations());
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
            reader.Progress->Memo->toPlainText().contains(QStringLiteral("BZ2 ==>"))) {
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

    // The time of a run by name, whatever iteration suffix it got.
    double Ms(const std::string& name) const
    {
        for (const auto& [key, ms] : ms_)
            if (key == name || key.rfind(name + "/iterations:", 0) == 0)
                return ms;
        return 0.0;
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %11s %11s %11s %8s %7s\n", "sheet", "NORMAL ms", "EXPRESS ms", "ogr2ogr ms", "tar ms",
                    "faster");
        double normal = 0, express = 0, theirs = 0;
        for (const BatchSheet& s : batch_) {
            const std::string& name = s.unpacked.name;
            const double n = Ms("Batch/NORMAL/" + name);
            const double e = Ms("Batch/EXPRESS/" + name);
            const double o = Ms("Ogr2ogr/" + name);
            normal += n;
            express += e;
            theirs += o;
            std::printf("%-28s %11.1f %11.1f %11.1f %8.1f %7.2f\n", name.c_str(), n, e, o, s.tarMs, n > 0 ? o / n : 0.0);
        }
        std::printf("%-28s %11.1f %11.1f %11.1f %8s %7.2f\n", "sum", normal, express, theirs, "",
                    normal > 0 ? theirs / normal : 0.0);
        const double chain = Ms("Chain/" + std::to_string(batch_.size()));
        std::printf("chain of %zu sheets: %.1f ms, %.2f times the sum of the sheets run alone\n", batch_.size(), chain,
                    normal > 0 ? chain / normal : 0.0);
        std::printf("cancel while the first sheet is read: the run ends %.1f ms after the request, %d of %zu entries "
                    "started\n",
                    cancelMs, cancelEntries, batch_.size());
    }

private:
    const std::vector<BatchSheet>& batch_;
};

} // namespace

int main(int argc, char** argv)
{
    return RunWithEngine(argc, argv, [&](const QString& scratch) {
        // The shared archives, each unpacked once for ogr2ogr (timed apart).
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
            const QString out = scratch + QStringLiteral("/unpacked/") + name;
            QDir().mkpath(out);
            QElapsedTimer tar;
            tar.start();
            if (!RunQuiet(QStringLiteral("tar"), {QStringLiteral("-C"), out, QStringLiteral("-xjf"), s.archive}))
                continue;
            s.tarMs = double(tar.nsecsElapsed()) / 1e6;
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

        // The other archive: one small member.
        {
            const QString folder = scratch + QStringLiteral("/other");
            QDir().mkpath(folder);
            QFile member(folder + QStringLiteral("/AUTRE.THF"));
            if (member.open(QIODevice::WriteOnly))
                member.write("RTYSA03:GTS\r\n");
            member.close();
            const QString archive = scratch + QStringLiteral("/autre.tar.bz2");
            if (RunQuiet(QStringLiteral("tar"), {QStringLiteral("-C"), folder, QStringLiteral("-cjf"), archive,
                                                 QStringLiteral("AUTRE.THF")}))
                OtherArchive = archive;
        }

        int code = 1;
        {
            BatchWorkspace workspace(scratch);
            Workspace = &workspace;
            if (workspace.window) {
                for (size_t i = 0; i < sheets.size(); ++i) {
                    const std::string& name = sheets[i].unpacked.name;
                    for (const QString& mode : {QStringLiteral("NORMAL"), QStringLiteral("EXPRESS")})
                        benchmark::RegisterBenchmark(("Batch/" + mode.toStdString() + "/" + name).c_str(), BatchRun,
                                                     &sheets[i], mode, scratch)
                            ->Unit(benchmark::kMillisecond)
                            ->Apply(OnceInSmokeRun);
                    benchmark::RegisterBenchmark(("Ogr2ogr/" + name).c_str(), Ogr2ogr, &unpacked[i], scratch,
                                                 QStringLiteral("MapInfo File"))
                        ->Unit(benchmark::kMillisecond)
                        ->Apply(OnceInSmokeRun);
                }
                benchmark::RegisterBenchmark(("Chain/" + std::to_string(sheets.size())).c_str(), ChainRun, &sheets,
                                             scratch)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
                BatchSideBySide reporter(unpacked, sheets);
                reporter.cancelMs = CancelLatency(sheets, scratch, reporter.cancelEntries);
                code = RunRegisteredBenchmarks(argc, argv, &reporter);
            }
            Workspace = nullptr;
        }
        return code;
    });
}
