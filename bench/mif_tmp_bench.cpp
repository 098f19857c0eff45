// mif_tmp_bench.cpp: the MIF/MID export of the reduced reading mode EXPRESS
// (mode 3): each shared exchange read without drawing into its per-class
// intermediate files, then every class exported from them with its texts
// (TextData, so that the texts pairs have their rows), timed alone (the
// files written beforehand, beside one plain write per file of the same
// bytes) and with the reading (from the sheet's archive where it has one),
// side by side with GDAL's `ogr2ogr -f "MapInfo File"` of the same .THF
// (after `tar -xjf` of that archive): "Export/<sheet>" is the export from
// the files, "ReadAndExport/<sheet>" the reading in mode 3 and the export.
// After the runs, the table of ExportSideBySide gives per exchange the wall
// and CPU times and how many times faster the reading and export is than
// GDAL's side, with and without the process starts.
#include "bench/DrawnSheets.h"
#include "drawing/common/Utilities.h"
#include "edigeo/ExchangeHeader.h"
#include "edigeo/Reader.h"
#include "export_gis/ExportFeedback.h"
#include "export_gis/mif/MifExport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const QString kLambert93 = QStringLiteral("CoordSys Earth Projection 3, 33, \"m\", 3, 46.5, 44, 49, 700000, 6600000");

// A reader in mode 3 that has read the sheet as a batch entry does (from its
// archive where it has one, fromArchive): its intermediate files lie in the
// temporary folder.
std::unique_ptr<cEDIGEO> ReadExpress(const Sheet& sheet, bool fromArchive = false)
{
    const bool archived = fromArchive && !sheet.archive.isEmpty();
    const QString thf = archived ? QFileInfo(sheet.thf).fileName() : sheet.thf;
    auto reader = std::make_unique<cEDIGEO>();
    reader->Feedback = nullptr;
    reader->Reset();
    reader->SetMode(3);
    reader->ExchangePaths.append(thf);
    reader->ExchangeArchives.append(archived ? sheet.archive : QString());
    reader->ExchangeStates.append(u'0');
    reader->Headers.push_back(std::make_unique<cTHF>(*reader));
    reader->CurrentHeader = reader->Headers.back().get();
    reader->CurrentArchive = archived ? sheet.archive : QString();
    reader->SetExchangeNumber(0);
    reader->CurrentHeader->Read(thf, 0);
    reader->ExchangeStates[0] = u'1';
    return reader;
}

// Every class of the reading from its intermediate files into the folder;
// the number of pairs.
size_t ExportFromTmp(cEDIGEO& reader, const QString& folder)
{
    QDir().mkpath(folder);
    cExportFeedback silent;
    cMifExport run(reader, silent);
    run.Writer.OutputFolder = folder;
    run.Writer.CoordSysClause = kLambert93;
    run.Writer.Options.TextData = true;
    std::vector<stMifRow> rows = MifClassRows(reader, run.Writer.Options);
    run.Run(rows);
    return run.Writer.Pairs.size();
}

void ExportOnly(benchmark::State& state, const Sheet* sheet, const QString& scratch)
{
    const std::unique_ptr<cEDIGEO> reader = ReadExpress(*sheet);
    const QString out = scratch + QStringLiteral("/tmp-export-") + QString::fromStdString(sheet->name);
    TimeExportBesidePlainWrite(state, out, [&] { return ExportFromTmp(*reader, out); });
}

void ReadAndExport(benchmark::State& state, const Sheet* sheet, const QString& scratch)
{
    const QString out = scratch + QStringLiteral("/tmp-read-export-") + QString::fromStdString(sheet->name);
    CpuMeter cpu;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetLastArchive();
        RemoveFilesUnder(out);
        state.ResumeTiming();
        cpu.Start();
        const std::unique_ptr<cEDIGEO> reader = ReadExpress(*sheet, true);
        const size_t made = ExportFromTmp(*reader, out);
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

// The work of a fresh process: the sheet read in mode 3 from its archive
// (step "read"), then every class exported from its intermediate files
// (step "export").
bool FreshReadAndExport(const stFreshCase& fresh, const QString& scratch, cFreshMarks& marks)
{
    const QString temp = scratch + QStringLiteral("/temp");
    QDir().mkpath(temp);
    TempFolder = temp;
    marks.Mark("ready");
    const Sheet sheet{fresh.name.toStdString(), fresh.thf, fresh.archive};
    const std::unique_ptr<cEDIGEO> reader = ReadExpress(sheet, true);
    marks.Mark("read");
    const size_t made = ExportFromTmp(*reader, fresh.out);
    marks.Mark("export");
    return made > 0;
}

} // namespace

int main(int argc, char** argv)
{
    FreshWorkOf() = FreshReadAndExport;
    return RunWithEngine(argc, argv, [&](const QString& scratch) {
        const QString temp = scratch + QStringLiteral("/temp");
        QDir().mkpath(temp);
        TempFolder = temp;
        const std::vector<Sheet> sheets = CountedSheets(scratch);
        RegisterExportBenchmarks(sheets, scratch, ExportOnly, ReadAndExport, OgrFormat(QStringLiteral("MapInfo File")));
        ExportSideBySide reporter(sheets);
        return RunRegisteredBenchmarks(argc, argv, &reporter);
    });
}
