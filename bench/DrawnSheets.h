#pragma once
// DrawnSheets.h: the shared EDIGEO exchanges (SharedExchanges.h) as the
// drawing benchmarks use them: read in mode 1 into a document of its own,
// with the count of what was drawn; GDAL's ogr2ogr of a sheet as a
// benchmark; a console reporter that keeps each run's time for a table.
#include "bench/SharedExchanges.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Entity.h"
#include "edigeo/Reader.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Sheet {
    std::string name;    // folder of the shared data ("geotools-EDAB01")
    QString thf;         // the .THF in a folder
    qint64 vertices = 0; // polyline vertices and insertion points drawn
};

// The shared exchanges, each as a folder; archives unpacked into scratch.
inline std::vector<Sheet> FindSheets(const QString& scratch)
{
    std::vector<Sheet> sheets;
    for (const stSharedExchange& exchange : SharedExchanges(scratch))
        sheets.push_back({exchange.name, exchange.thf});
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
    void Read(const std::vector<const Sheet*>& sheets)
    {
        for (const Sheet* s : sheets) {
            reader->ExchangePaths.append(s->thf);
            reader->ExchangeArchives.append(QString());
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

// `ogr2ogr -f <format>` of the sheet into a fresh folder of scratch (the
// folder's removal is not timed).
inline void Ogr2ogr(benchmark::State& state, const Sheet* sheet, const QString& scratch, const QString& format)
{
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString out = scratch + QStringLiteral("/ogr-%1-%2").arg(QString::fromStdString(sheet->name)).arg(n++);
        state.ResumeTiming();
        if (!RunQuiet(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), format, out, sheet->thf})) {
            state.SkipWithError("ogr2ogr failed");
            break;
        }
        state.PauseTiming();
        QDir(out).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

// The console report; each run's real time (in its unit, ms here) is kept
// by benchmark name for the table of the sheets that Finalize prints.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    explicit TimesReporter(const std::vector<Sheet>& sheets) : sheets_(sheets) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                ms_[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

protected:
    const std::vector<Sheet>& sheets_;
    std::map<std::string, double> ms_;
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

// The sheets of FindSheets, each read once to count what it draws.
inline std::vector<Sheet> CountedSheets(const QString& scratch)
{
    std::vector<Sheet> sheets = FindSheets(scratch);
    for (Sheet& s : sheets) {
        Session session;
        session.Read({&s});
        s.vertices = session.Vertices();
    }
    return sheets;
}
