// layers_bench.cpp: the layer table window's tree over the fifteen shared
// exchanges read into one drawing (archives unpacked first): its rebuild
// (FillTree) and its refresh with rebuild (Refresh(1)), beside `ogrinfo -so
// -al` of the same exchanges (GDAL's list of the layers with their feature
// counts); and the reading of the exchanges while the refresh switch is 1,
// when every class layer found or added rebuilds the tree, beside the same
// reading with the switch at 0 and `ogrinfo -al` reading every feature. A
// smoke run takes the smallest exchange only. Those rows are warm rounds in
// one process; beside them each sheet in a fresh process (FreshProcess.h),
// our start (the main window made) apart, its archive read: "Fresh/" read
// with the switch at 0 and the tree rebuilt as "Gestion des layers" does,
// against `tar -xjf` and `ogrinfo -ro -so -al` ("ListLayers/"), and
// "FreshRefreshing/" read with the switch at 1, against `tar -xjf` and
// `ogrinfo -ro -al` ("AllFeatures/"), each a fresh process too.
#include "app/cadview/FormG.h"
#include "app/layers/LayerWindow.h"
#include "app/mainwindow/MainForm.h"
#include "app/startup/InstallWindowMakers.h"
#include "app/startup/UserFolders.h"
#include "bench/BenchSmoke.h"
#include "bench/DrawnSheets.h"
#include "bench/FreshProcess.h"
#include "bench/ProcessTimes.h"
#include "bench/SharedExchanges.h"
#include "bench/WidgetBenchMain.h"

#include "drawing/binding/EngineIds.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Reader.h"
#include "platform/Folders.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>
#include <vector>

namespace {

struct stExchanges {
    QTemporaryDir scratch;
    std::vector<stSharedExchange> list;
};

const stExchanges& Exchanges()
{
    static const std::unique_ptr<stExchanges> exchanges = [] {
        auto made = std::make_unique<stExchanges>();
        made->list = SmallestInSmokeRun(SharedExchanges(made->scratch.path()),
                                        [](const stSharedExchange& e) { return ExchangeBytes(e.thf); });
        return made;
    }();
    return *exchanges;
}

// The main window over per-user folders of its own (set up once).
struct stWorkspace {
    platform::ScriptedMessages messages;
    std::unique_ptr<TMainForm> main;
    TTFLayer* window = nullptr;
};

// The processes this benchmark starts (fresh cases, its own start) find
// their per-user folders here, set up by the benchmark beforehand, as a
// user's start finds them.
const char* const kSetUpDocuments = "VELQUEN_BENCH_LAYERS_DOCUMENTS";

// The per-user folders' parent (set up once): a folder of its own, or the
// one the starting benchmark set up.
const QString& Documents()
{
    static const QString documents = [] {
        QString folder = qEnvironmentVariable(kSetUpDocuments);
        if (folder.isEmpty())
            folder = (new QTemporaryDir)->path();
        platform::SetProgramDirOverride(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR));
        platform::SetDocumentsFolderOverride(folder);
        SetupUserFolders(kProductName, folder);
        InstallWindowMakers();
        BatchEntryRunning = 1;
        return folder;
    }();
    return documents;
}

std::unique_ptr<stWorkspace> MakeWorkspace()
{
    Documents();
    auto made = std::make_unique<stWorkspace>();
    made->main = std::make_unique<TMainForm>();
    made->window = dynamic_cast<TTFLayer*>(TFLayer);
    return made;
}

// Reads the exchanges into the workspace's drawing with the switch as given,
// from their folders, or from their archives where they have one
// (fromArchives).
bool ReadExchanges(stWorkspace& workspace, const std::vector<stSharedExchange>& exchanges, int32_t refreshFlag,
                   bool fromArchives)
{
    cEDIGEO& reader = *workspace.main->Reader;
    for (const stSharedExchange& exchange : exchanges) {
        const bool archived = fromArchives && !exchange.archive.isEmpty();
        reader.ExchangePaths << (archived ? QFileInfo(exchange.thf).fileName() : exchange.thf);
        reader.ExchangeArchives << (archived ? exchange.archive : QString());
        reader.ExchangeStates += u'0';
    }
    reader.SetMode(1);
    LayerRefreshFlag = refreshFlag;
    const int read = reader.ReadLots(0);
    LayerRefreshFlag = 0;
    (void)read;
    return lcBlockGetFirstEnt(V->GetModelSpace()) != 0;
}

// Reads every exchange from its folder.
bool ReadAll(stWorkspace& workspace, int32_t refreshFlag)
{
    return ReadExchanges(workspace, Exchanges().list, refreshFlag, false);
}

// The refreshes the layer window receives (counted during a reading).
int gRefreshCalls = 0;
TTFLayer* gCounted = nullptr;

void CountedRefresh(int32_t flag)
{
    ++gRefreshCalls;
    if (gCounted)
        gCounted->Refresh(flag);
}

stWorkspace* gRead = nullptr;

stWorkspace& ReadWorkspace()
{
    static stWorkspace* workspace = gRead = [] {
        std::unique_ptr<stWorkspace> made = MakeWorkspace();
        ReadAll(*made, 0);
        return made.release();
    }();
    return *workspace;
}

void Counts(benchmark::State& state, const stWorkspace& workspace)
{
    int entities = 0;
    const LcHandle model = V->GetModelSpace();
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        ++entities;
    int classLayers = 0;
    cLayer layer;
    for (LcHandle h = layer.First(V->GetDrawing()); h; h = layer.Next(V->GetDrawing()))
        classLayers += layer.GetGisType() == 1004;
    int nodes = 0;
    for (QTreeWidgetItemIterator it(workspace.window->TVLayer); *it; ++it)
        ++nodes;
    state.counters["exchanges"] = double(Exchanges().list.size());
    state.counters["entities"] = entities;
    state.counters["layers"] = lcDrwCountObjects(V->GetDrawing(), LC_OBJ_LAYER);
    state.counters["class_layers"] = classLayers;
    state.counters["nodes"] = nodes;
}

// `ogrinfo -ro <options> <thf>` of every exchange in turn, once: wall and
// CPU (ogrinfo's included).
stWallCpu OgrinfoAll(const QStringList& options)
{
    bool ran = false;
    return TimeCall(
        [&] {
            for (const stSharedExchange& exchange : Exchanges().list)
                RunQuiet(QStringLiteral("/usr/bin/ogrinfo"), QStringList{QStringLiteral("-ro")} + options
                                                                 + QStringList{exchange.thf});
            return true;
        },
        ran);
}

// Reading into a fresh main window with the switch at 1, beside the same
// reading at 0 and GDAL's reading of every feature, once each. It runs
// first: its main windows are gone before the shared one is made.
void BM_ReadWhileRefreshing(benchmark::State& state)
{
    // A first reading pays the process's one-time costs; then the reading
    // at 0.
    {
        std::unique_ptr<stWorkspace> first = MakeWorkspace();
        ReadAll(*first, 0);
    }
    std::unique_ptr<stWorkspace> plain = MakeWorkspace();
    QElapsedTimer plainTimer;
    plainTimer.start();
    ReadAll(*plain, 0);
    const double plainSeconds = plainTimer.nsecsElapsed() / 1e9;
    plain.reset();
    double refreshing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<stWorkspace> workspace = MakeWorkspace();
        state.ResumeTiming();
        gCounted = workspace->window;
        gRefreshCalls = 0;
        SetLayerRefreshHandler(&CountedRefresh);
        QElapsedTimer timer;
        timer.start();
        const bool read = ReadAll(*workspace, 1);
        refreshing = timer.nsecsElapsed() / 1e9;
        state.PauseTiming();
        SetLayerWindow(workspace->window);
        state.counters["refreshes"] = gRefreshCalls;
        if (!read) {
            state.SkipWithError("nothing read");
            return;
        }
        Counts(state, *workspace);
        workspace.reset();
        state.ResumeTiming();
    }
    const stWallCpu ogr = OgrinfoAll({QStringLiteral("-al")});
    const double ogrSeconds = ogr.wallMs / 1e3;
    state.counters["switch_0_s"] = plainSeconds;
    state.counters["refreshing_over_plain"] = plainSeconds > 0 ? refreshing / plainSeconds : 0.0;
    state.counters["ogrinfo_al_s"] = ogrSeconds;
    state.counters["ogrinfo_cpu_s"] = ogr.cpuMs / 1e3;
    state.counters["ogr_over_ours"] = refreshing > 0 ? ogrSeconds / refreshing : 0.0;
}
BENCHMARK(BM_ReadWhileRefreshing)->Unit(benchmark::kMillisecond)->Iterations(1);

void TreeBench(benchmark::State& state, bool refresh)
{
    stWorkspace& workspace = ReadWorkspace();
    if (!workspace.window || !lcBlockGetFirstEnt(V->GetModelSpace())) {
        state.SkipWithError("no layer window or nothing read");
        return;
    }
    QElapsedTimer ours;
    ours.start();
    for (auto _ : state) {
        if (refresh) {
            LayerRefreshFlag = 1;
            workspace.window->Refresh(1);
            LayerRefreshFlag = 0;
        } else {
            workspace.window->FillTree();
        }
    }
    const double ourSeconds = ours.nsecsElapsed() / 1e9 / double(std::max<int64_t>(1, state.iterations()));
    Counts(state, workspace);
    const stWallCpu ogr = OgrinfoAll({QStringLiteral("-so"), QStringLiteral("-al")});
    const double ogrSeconds = ogr.wallMs / 1e3;
    state.counters["ogrinfo_so_s"] = ogrSeconds;
    state.counters["ogrinfo_cpu_s"] = ogr.cpuMs / 1e3;
    state.counters["ogr_over_ours"] = ourSeconds > 0 ? ogrSeconds / ourSeconds : 0.0;
}

void BM_FillTree(benchmark::State& state)
{
    TreeBench(state, false);
}
BENCHMARK(BM_FillTree)->Unit(benchmark::kMillisecond)->Iterations(20)->Apply(OnceInSmokeRun);

void BM_Refresh1(benchmark::State& state)
{
    TreeBench(state, true);
}
BENCHMARK(BM_Refresh1)->Unit(benchmark::kMillisecond)->Iterations(20)->Apply(OnceInSmokeRun);


// In a fresh process: the main window made (ready), the case's sheet read
// from its archive (step "read"), with the switch at 1 for the kind
// "refreshing", at 0 for "tree", which then rebuilds the tree as "Gestion
// des layers" does (step "tree"). False when nothing was read or the tree
// is empty.
bool FreshLayers(const stFreshCase& fresh, const QString&, cFreshMarks& marks)
{
    const bool refreshing = fresh.kind == QLatin1String("refreshing");
    std::unique_ptr<stWorkspace> workspace = MakeWorkspace();
    marks.Mark("ready");
    bool ok = workspace->window && ReadExchanges(*workspace, {{fresh.name.toStdString(), fresh.thf, fresh.archive}},
                                                 refreshing ? 1 : 0, true);
    marks.Mark("read");
    if (!refreshing && ok) {
        workspace->window->FillTree();
        marks.Mark("tree");
    }
    return ok && workspace->window->TVLayer->topLevelItemCount() > 0;
}

// The console report, then the warm rows' labels and per sheet the fresh
// processes beside GDAL's.
class LayersSideBySide : public TimesReporter {
public:
    using TimesReporter::TimesReporter;

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nwarm rounds in one process: BM_ReadWhileRefreshing (every exchange read into a new main window; "
                    "ogr_over_ours: ogrinfo -al of each, a process each), BM_FillTree and BM_Refresh1 (the tree "
                    "rebuilt again; ogr_over_ours: ogrinfo -so -al of each)\n");
        PrintProcessStarts();
        PrintFresh("fresh process per sheet, the tree after the reading (our start apart; GDAL: tar -xjf and ogrinfo "
                   "-ro -so -al):",
                   "Fresh", {"read", "tree"}, "ListLayers");
        PrintFresh("fresh process per sheet, read with the switch at 1 (our start apart; GDAL: tar -xjf and ogrinfo "
                   "-ro -al):",
                   "FreshRefreshing", {"read"}, "AllFeatures");
        PrintLoad();
    }
};

} // namespace

int main(int argc, char** argv)
{
    FreshWorkOf() = FreshLayers;
    std::vector<Sheet> sheets;
    return RunWidgetBenchmarks(
        argc, argv,
        [] {
            if (gRead)
                gRead->main.reset();
        },
        [&] {
            const QString scratch = Exchanges().scratch.path();
            qputenv(kSetUpDocuments, QFile::encodeName(Documents()));
            for (const stSharedExchange& e : Exchanges().list)
                sheets.push_back({e.name, e.thf, e.archive});
            for (const Sheet& s : sheets) {
                RegisterFreshSheet("Fresh", QStringLiteral("tree"), s, scratch);
                RegisterFreshSheet("FreshRefreshing", QStringLiteral("refreshing"), s, scratch);
                RegisterGdalCommand("ListLayers", s, scratch, QStringLiteral("ogrinfo"),
                                    OgrinfoOptions({QStringLiteral("-so"), QStringLiteral("-al")}));
                RegisterGdalCommand("AllFeatures", s, scratch, QStringLiteral("ogrinfo"),
                                    OgrinfoOptions({QStringLiteral("-al")}));
            }
            LayersSideBySide reporter(sheets, QStringLiteral("ogrinfo"));
            return RunRegisteredBenchmarks(argc, argv, &reporter);
        },
        [] { MakeWorkspace(); });
}
