// engine_bench.cpp: the engine through its C interface, at the size of a
// commune: 100,000 closed polylines of 10 vertices with data strings, built,
// walked (area and length), saved to the native format and to DXF, and
// loaded back.
#include "EngineBenchMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A commune; a few hundred polylines in a smoke run.
const int kPolylines = CaseSize(100000, 400);
// The corners sit 36 degrees apart and the loop over them stops at 324, so the first point is not
// added a second time.
constexpr int kVertices = 10;

// The caller owns the returned drawing and has to pass it to lcDeleteDrawing.
LcHandle BuildDrawing()
{
    const LcHandle drw = lcCreateDrawing();
    const LcHandle model = lcPropGetHandle(drw, 518);
    const QString data = QStringLiteral("LOT=0\u00FF");
    for (int i = 0; i < kPolylines; ++i) {
        const LcHandle pl = lcBlockAddPolyline(model, 0, 1, 0);
        // Centres lie on a grid 400 wide and 100 units apart: i = 401 gives column 1, row 1,
        // centre (100, 100). A radius of 40 leaves 20 units between neighbours, so no two
        // polylines touch.
        const double cx = (i % 400) * 100.0, cy = (i / 400) * 100.0;
        for (int k = 0; k < kVertices; ++k) {
            const double a = k * 2 * 3.14159265358979 / kVertices;
            lcPlineAddVer(pl, 0, cx + 40 * std::cos(a), cy + 40 * std::sin(a));
        }
        lcPropPutStr(pl, 3033, data);
        // Called once the vertices and the data string are in place; its cost counts in the build
        // time.
        lcDrwRegenViews(drw, pl);
    }
    return drw;
}

void BM_BuildPolylines(benchmark::State& state)
{
    for (auto _ : state) {
        const LcHandle drw = BuildDrawing();
        // Deleting stays off the clock but inside the loop, otherwise each iteration would leave
        // another full drawing in memory.
        state.PauseTiming();
        lcDeleteDrawing(drw);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPolylines);
}

void BM_WalkAreaAndLength(benchmark::State& state)
{
    const LcHandle drw = BuildDrawing();
    const LcHandle model = lcPropGetHandle(drw, 518);
    for (auto _ : state) {
        double area = 0, length = 0;
        // The walk ends at handle 0, and each step needs the block as well as the current entity.
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
            area += lcPropGetFloat(e, 3309);
            length += lcPropGetFloat(e, 3308);
        }
        // Without a use of the sums the compiler could drop work whose result nobody reads.
        benchmark::DoNotOptimize(area);
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * kPolylines);
    lcDeleteDrawing(drw);
}

// Saves (and, with `load`, loads back) in the format of `extension`.
void SaveAndLoad(benchmark::State& state, const QString& extension, bool load)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("bench") + extension);
    const LcHandle drw = BuildDrawing();
    // Made even when only saving, which keeps the cleanup the same for both cases. One drawing
    // takes the loads of all iterations.
    const LcHandle back = lcCreateDrawing();
    for (auto _ : state) {
        // Every iteration writes over the same file. On failure the loop is left with break, not
        // return, so that both drawings are still deleted below.
        if (!lcDrwSave(drw, file, 0, 0)) {
            state.SkipWithError("the engine cannot write this format yet");
            break;
        }
        if (load && !lcDrwLoad(back, file, nullptr, 0)) {
            state.SkipWithError("the engine cannot read this format yet");
            break;
        }
    }
    lcDeleteDrawing(back);
    lcDeleteDrawing(drw);
}

void BM_NativeSave(benchmark::State& state) { SaveAndLoad(state, QStringLiteral(".lcd"), false); }
void BM_NativeSaveAndLoad(benchmark::State& state) { SaveAndLoad(state, QStringLiteral(".lcd"), true); }
void BM_DxfSave(benchmark::State& state) { SaveAndLoad(state, QStringLiteral(".dxf"), false); }
void BM_DxfSaveAndLoad(benchmark::State& state) { SaveAndLoad(state, QStringLiteral(".dxf"), true); }

BENCHMARK(BM_BuildPolylines)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
BENCHMARK(BM_WalkAreaAndLength)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
// A fixed count spares the library's trial runs, each of which would call SaveAndLoad again and
// build the whole drawing anew.
BENCHMARK(BM_NativeSave)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(OnceInSmokeRun);
BENCHMARK(BM_NativeSaveAndLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(OnceInSmokeRun);
BENCHMARK(BM_DxfSave)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(OnceInSmokeRun);
BENCHMARK(BM_DxfSaveAndLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(OnceInSmokeRun);

} // namespace

int main(int argc, char** argv)
{
    return RunEngineBenchmarks(argc, argv);
}
