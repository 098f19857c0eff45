// dxf_bench.cpp: the DXF export of the shared EDIGEO exchanges: each
// exchange read in mode 1 into a drawing of the real engine and written as
// one DXF file (the copy of the visible entities into the export's own
// drawing, then the engine's save), alone (beside one plain write of the
// same bytes) and with the reading (from the sheet's archive where it has
// one), then the eight sheets of commune 25354 read together and written one
// file per exchange; side by side with GDAL's `ogr2ogr -f DXF` of the same
// .THF, after `tar -xjf` of that archive. GDAL's DXF writer takes one layer:
// every layer of the exchange goes into it through one UNION ALL of their
// geometries (the layer list is read beforehand, not timed). After the runs,
// the table of ExportSideBySide gives per exchange the wall and CPU times and
// how many times faster the reading and export is, with and without the
// process starts.
#include "bench/DrawnSheets.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/document/Document.h"
#include "edigeo/Reader.h"
#include "export_other/dxf/FormDXF.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string kCommune = "qgiscadastre-25354-";

// The SQL that gathers every layer's geometries of an exchange, for
// ogr2ogr's one DXF layer.
QString UnionSql(const QString& thf)
{
    QProcess ogrinfo;
    ogrinfo.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-q"), thf});
    ogrinfo.waitForFinished(60000);
    QStringList selects;
    for (const QString& line : QString::fromUtf8(ogrinfo.readAllStandardOutput()).split(u'\n')) {
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon <= 0)
            continue;
        bool number = false;
        line.left(colon).trimmed().toInt(&number);
        if (number)
            selects.append(QStringLiteral("SELECT GEOMETRY FROM \"%1\"").arg(line.mid(colon + 2).section(u' ', 0, 0)));
    }
    return selects.join(QStringLiteral(" UNION ALL "));
}

// ogr2ogr's arguments for one exchange into one DXF file: the union of the
// sheet's layers (unionSql, by sheet name).
OgrArguments DxfArguments(const std::map<std::string, QString>* unionSql)
{
    return [unionSql](const Sheet& sheet, const QString& out, const QString& thf) {
        return QStringList{QStringLiteral("-f"),       QStringLiteral("DXF"), QStringLiteral("-dialect"),
                           QStringLiteral("SQLite"),   QStringLiteral("-sql"), unionSql->at(sheet.name),
                           out, thf};
    };
}

// The session's drawing as one file in the folder: the batch's preparation
// (the copy into the window's own drawing) and the engine's save.
size_t ExportOne(Session& session, const QString& folder)
{
    QDir().mkpath(folder);
    TFormDXF form(*session.reader);
    const LcHandle prepared = form.PrepareExport();
    return prepared != 0 && lcDrwSave(prepared, folder + QStringLiteral("/X.DXF"), 0, 0) != 0 ? 1 : 0;
}

// The eight sheets read together (from their archives, none of them in the
// archive library's memory yet), then one file per exchange.
void ReadAndExportPerExchange(benchmark::State& state, std::vector<const Sheet*> sheets, const QString& scratch)
{
    const QString folder = scratch + QStringLiteral("/per-exchange");
    CpuMeter cpu;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        ForgetLastArchive();
        state.ResumeTiming();
        cpu.Start();
        Session session;
        session.Read(sheets, true);
        QString result;
        TFormDXF form(*session.reader);
        form.SetBatchParameters(folder, QString(), result, 0, QStringLiteral(".DXF"));
        cpu.Stop();
        state.PauseTiming();
        const int written = int(QDir(folder).entryList(QDir::Files).size());
        state.ResumeTiming();
        if (written != int(sheets.size())) {
            state.SkipWithError("not every file written");
            break;
        }
        state.PauseTiming();
        session.document.reset();
        state.ResumeTiming();
    }
    QDir(folder).removeRecursively();
    state.SetItemsProcessed(state.iterations());
    cpu.Report(state);
}

// GDAL's side of each sheet in turn (tar included where the sheet has an
// archive).
void Ogr2ogrAll(benchmark::State& state, std::vector<const Sheet*> sheets, const QString& scratch,
                OgrArguments arguments)
{
    int n = 0;
    double tarMs = 0;
    CpuMeter cpu;
    for (auto _ : state) {
        for (const Sheet* sheet : sheets) {
            state.PauseTiming();
            const stGdalScratch folders(scratch, sheet->name, n++);
            state.ResumeTiming();
            cpu.Start();
            const bool ran = TarAndOgr2ogr(*sheet, folders.unpack, folders.out, arguments, tarMs);
            cpu.Stop();
            state.PauseTiming();
            folders.Remove();
            state.ResumeTiming();
            if (!ran) {
                state.SkipWithError("tar or ogr2ogr failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["tar_ms"] = benchmark::Counter(tarMs, benchmark::Counter::kAvgIterations);
    state.counters["sheets"] = double(sheets.size());
    cpu.Report(state);
}

// The export table, then the sheets of 25354 read together.
class SideBySide : public ExportSideBySide {
public:
    using ExportSideBySide::ExportSideBySide;

    void Finalize() override
    {
        ExportSideBySide::Finalize();
        if (!Has("PerExchange/25354") || !Has("Ogr2ogr/25354"))
            return;
        const double ours = Ms("PerExchange/25354"), theirs = Ms("Ogr2ogr/25354");
        const double oursWith = ours + starts.ours.wallMs;
        const int sheets = int(Counter("Ogr2ogr/25354", "sheets"));
        const double theirsWithout = theirs - sheets * starts.gdal.wallMs;
        std::printf("25354, %d sheets read together, one file per exchange: %.1f ms (CPU %.1f ms); GDAL's side "
                    "sheet by sheet %.1f ms (CPU %.1f ms, tar %.1f ms): %.2f times faster with the process starts "
                    "(one of ours, %d of ogr2ogr), %.2f without\n",
                    sheets, ours, Cpu("PerExchange/25354"), theirs, Cpu("Ogr2ogr/25354"),
                    Counter("Ogr2ogr/25354", "tar_ms"), oursWith > 0 ? theirs / oursWith : 0.0, sheets,
                    ours > 0 ? theirsWithout / ours : 0.0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    FreshExports({{QStringLiteral("export"), ExportOne}});
    return RunWithEngine(argc, argv, [&](const QString& scratch) {
        const std::vector<Sheet> sheets = CountedSheets(scratch);
        // The layer lists are read beforehand, not timed.
        static std::map<std::string, QString> unionSql;
        std::vector<const Sheet*> commune;
        for (const Sheet& s : sheets) {
            unionSql[s.name] = UnionSql(s.thf);
            if (s.name.rfind(kCommune, 0) == 0)
                commune.push_back(&s);
        }
        RegisterSheetExports(sheets, scratch, ExportOne, DxfArguments(&unionSql));
        if (!commune.empty()) {
            benchmark::RegisterBenchmark("PerExchange/25354", ReadAndExportPerExchange, commune, scratch)
                ->Unit(benchmark::kMillisecond)
                ->Apply(OnceInSmokeRun);
            benchmark::RegisterBenchmark("Ogr2ogr/25354", Ogr2ogrAll, commune, scratch, DxfArguments(&unionSql))
                ->Unit(benchmark::kMillisecond)
                ->Apply(OnceInSmokeRun);
        }
        SideBySide reporter(sheets);
        return RunRegisteredBenchmarks(argc, argv, &reporter);
    });
}
