// panels_bench.cpp: the main window's information panel rebuilding its
// list from an engine selection of 1,000 entities of a real exchange
// (13029-0A01 read from its archive into the main window's drawing), with the first
// entity shown and highlighted as a selection in the drawing does.
#include "app/mainwindow/MainForm.h"
#include "app/startup/InstallWindowMakers.h"
#include "app/startup/UserFolders.h"
#include "bench/BenchSmoke.h"
#include "bench/WidgetBenchMain.h"

#include "drawing/document/Document.h"
#include "edigeo/Reader.h"
#include "platform/Folders.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

// Times how long the main window takes to rebuild its information list from a selection of drawing
// entities. The first benchmark to call SharedWorkspace builds the window, reads one archived
// exchange into its drawing and collects the entity handles; later calls reuse all of it. Each
// iteration selects the leading handles untimed, then times the list's rebuilding. The handles
// belong to the drawing, so they are usable only as long as it keeps those entities.
struct Workspace {
    QTemporaryDir documents;
    platform::ScriptedMessages messages;
    std::unique_ptr<TMainForm> main;
    std::vector<LcHandle> entities;
};

Workspace* gWorkspace = nullptr;

Workspace& SharedWorkspace()
{
    // The static initializer runs once and also sets gWorkspace, which stays null when no
    // benchmark asks for the workspace.
    static Workspace* workspace = gWorkspace = [] {
        auto* made = new Workspace;
        // Both folder overrides come before the folder setup and the window's construction, so
        // that these run with the overrides in place.
        platform::SetProgramDirOverride(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR));
        platform::SetDocumentsFolderOverride(made->documents.path());
        SetupUserFolders(kProductName, made->documents.path());
        InstallWindowMakers();
        BatchEntryRunning = 1;
        made->main = std::make_unique<TMainForm>();
        // Path, archive and state are parallel entries: each list gets one for the same exchange
        // before ReadLots.
        made->main->Reader->ExchangePaths << QStringLiteral("E0000A01.THF");
        made->main->Reader->ExchangeArchives << QStringLiteral(
            VELQUEN_BENCH_TESTDATA_DIR "/edigeo/qgiscadastre-13029-0A01/edigeo-130290000A01.tar.bz2");
        made->main->Reader->ExchangeStates += u'0';
        made->main->Reader->SetMode(1);
        made->main->Reader->ReadLots(0);
        made->main->bActive->setText(QStringLiteral("Désactiver"));
        const LcHandle model = V->GetModelSpace();
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
            made->entities.push_back(e);
        return made;
    }();
    return *workspace;
}

void BM_SelectionInformation(benchmark::State& state)
{
    Workspace& workspace = SharedWorkspace();
    const std::size_t wanted = std::size_t(state.range(0));
    // With 600 entities read and 1000 wanted, the run is skipped, as the selection loop would
    // index past the vector's end.
    if (workspace.entities.size() < wanted) {
        state.SkipWithError(("too few entities: " + std::to_string(workspace.entities.size())).c_str());
        return;
    }
    const LcHandle model = V->GetModelSpace();
    int items = 0;
    for (auto _ : state) {
        // Selecting again before each rebuild stays outside the measured time.
        state.PauseTiming();
        for (std::size_t i = 0; i < wanted; ++i)
            lcBlockSelectEnt(model, workspace.entities[i], 1);
        state.ResumeTiming();
        workspace.main->ShowSelectionInfo();
        items = workspace.main->clbInfo->count();
    }
    state.counters["items"] = items;
}
BENCHMARK(BM_SelectionInformation)->Arg(CaseSize(1000, 10))->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);

} // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        // Only the window is destroyed; the workspace itself stays allocated until the process
        // ends.
        if (gWorkspace)
            gWorkspace->main.reset();
    });
}
