// representation_bench.cpp: the representation window on every shared
// exchange read into one drawing of the real engine (mode 1): "Charger
// Table" of the shipped table (its rows into the classes, the window's show
// sequence with the prototype loaded again), "Appliquer" with every class
// marked, the grid filled for each tab, and the surface fills rebuilt as
// after a change of coordinates. No GDAL command does this work; the times
// are given alone, with the classes and entities they cover.
#include "EngineBenchMain.h"
#include "SharedExchanges.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "edigeo/Reader.h"
#include "edigeo/representation/Aspect.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/ScriptedMessages.h"

#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One drawing holding every shared exchange, the reader and the window, as
// the program has them after "Ajoute".
struct Workspace {
    explicit Workspace(const QString& scratch)
    {
        SettingsFolder = settings.path();
        for (const char* name : {"Defaut.dlx", "proto.lcd"})
            QFile::copy(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR "/general/") + QString::fromLatin1(name),
                        settings.filePath(QString::fromLatin1(name)));
        document = std::make_unique<cV>(nullptr);
        V = document.get();
        reader = std::make_unique<cEDIGEO>();
        reader->Feedback = nullptr;
        EdigeoReader = reader.get();
        window = std::make_unique<TAspect>(nullptr);
        window->LoadDefaultRepresentation();
        reader->SetMode(1);
        const auto exchanges = SmallestInSmokeRun(
            SharedExchanges(scratch), [](const stSharedExchange& e) { return ExchangeBytes(e.thf); });
        for (const stSharedExchange& exchange : exchanges) {
            reader->ExchangePaths.append(exchange.thf);
            reader->ExchangeArchives.append(QString());
            reader->ExchangeStates.append(u'0');
        }
        reader->ReadLots(0);
    }
    ~Workspace()
    {
        window.reset();
        EdigeoReader = nullptr;
        reader.reset();
        document.reset();
        V = nullptr;
    }
    void MarkAll()
    {
        for (cDefinition* definition : reader->Classes.InKeyOrder())
            definition->Modified = 1;
    }
    void Counters(benchmark::State& state) const
    {
        state.counters["classes"] = reader->Classes.Count();
        double entities = 0;
        const LcHandle model = document->GetModelSpace();
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
            entities += 1;
        state.counters["entities"] = entities;
    }

    QTemporaryDir settings;
    platform::ScriptedMessages quiet;
    platform::ScriptedFileDialogs dialogs;
    std::unique_ptr<cV> document;
    std::unique_ptr<cEDIGEO> reader;
    std::unique_ptr<TAspect> window;
};

Workspace* gWorkspace = nullptr;

void LoadTable(benchmark::State& state)
{
    for (auto _ : state) {
        gWorkspace->dialogs.Choose(gWorkspace->settings.filePath(QStringLiteral("Defaut.dlx")));
        gWorkspace->window->Button5Click();
    }
    gWorkspace->Counters(state);
}

void Apply(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        gWorkspace->MarkAll();
        state.ResumeTiming();
        gWorkspace->window->ApplyRepresentation();
    }
    gWorkspace->Counters(state);
}

void FillGrid(benchmark::State& state, int kind)
{
    for (auto _ : state)
        gWorkspace->window->FillGrid(kind);
    state.counters["rows"] = gWorkspace->window->Table->rowCount();
}

void RebuildFills(benchmark::State& state)
{
    for (auto _ : state)
        gWorkspace->window->RebuildSurfaceFills();
    gWorkspace->Counters(state);
}

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<QTemporaryDir> scratch;
    std::unique_ptr<Workspace> workspace;
    return RunEngineBenchmarks(
        argc, argv,
        [&] {
            scratch = std::make_unique<QTemporaryDir>();
            workspace = std::make_unique<Workspace>(scratch->path());
            gWorkspace = workspace.get();
            benchmark::RegisterBenchmark("ChargerTable", LoadTable)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
            benchmark::RegisterBenchmark("Appliquer", Apply)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
            const struct {
                const char* tab;
                int kind;
            } tabs[] = {{"Surfaces", 4}, {"Lignes", 3}, {"Textes", 5}, {"Ponctuels", 2}, {"Autre", 0}};
            for (const auto& tab : tabs)
                benchmark::RegisterBenchmark((std::string("FillGrid/") + tab.tab).c_str(), FillGrid, tab.kind)
                    ->Unit(benchmark::kMillisecond)
                    ->Apply(OnceInSmokeRun);
            benchmark::RegisterBenchmark("RebuildSurfaceFills", RebuildFills)
                ->Unit(benchmark::kMillisecond)
                ->Apply(OnceInSmokeRun);
        },
        [&] {
            gWorkspace = nullptr;
            workspace.reset();
            scratch.reset();
        });
}
