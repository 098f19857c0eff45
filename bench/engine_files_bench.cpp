// engine_files_bench.cpp: the drawing files of the engine at the size of a
// commune: 100,000 closed polylines of 10 vertices on a few class layers,
// each with a data string, written to and read from the native format and
// DXF through the C interface. Each case reports the file size.
#include "EngineBenchMain.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

namespace {

// A commune; a few hundred rings in a smoke run.
const int kRings = CaseSize(100000, 400);
constexpr int kCorners = 10;

// The drawing every case works on, built once.
class Commune {
public:
    // Layers come first because each ring stores the handle of its layer.
    Commune()
    {
        drw = lcCreateDrawing();
        const LcHandle model = lcPropGetHandle(drw, 518);
        LcHandle layers[4];
        const char* names[4] = {"PARCELLE_id", "BATIMENT_id", "SUBDFISC_id", "TSURF_id"};
        for (int k = 0; k < 4; ++k)
            layers[k] = lcDrwAddLayer(drw, QString::fromLatin1(names[k]), QString::number(k + 1), 0, 1);
        for (int i = 0; i < kRings; ++i) {
            const LcHandle ring = lcBlockAddPolyline(model, 0, 1, 0);
            // 316 columns make the grid nearly square: 316 * 316 = 99,856, so the last 144 of
            // 100,000 rings start one more row. Centres are 25 apart and the radius is 10, which
            // leaves 5 units between rings.
            const double x0 = (i % 316) * 25.0, y0 = (i / 316) * 25.0;
            for (int k = 0; k < kCorners; ++k) {
                const double a = 2 * M_PI * k / kCorners;
                // The offsets give coordinates with six and seven digits before the point; ring
                // 317 (column 1, row 1) is centred on (650025, 6860025).
                lcPlineAddVer(ring, 0, 650000 + x0 + 10 * std::cos(a), 6860000 + y0 + 10 * std::sin(a));
            }
            // Rings take the layers in turn, so ring 5 goes to BATIMENT_id and each layer gets a
            // quarter of them.
            lcPropPutHandle(ring, 3013, layers[i % 4]);
            // IDU is the ring's own index, so no two strings are equal: ring 8 gets LOT=1 and
            // IDU=8. Each field ends with U+00FF.
            lcPropPutStr(ring, 3033, QStringLiteral("LOT=%1\u00FFIDU=%2\u00FF").arg(i % 7).arg(i));
        }
    }
    ~Commune() { lcDeleteDrawing(drw); }
    LcHandle drw = 0;
};

// Built at the first call and then shared by all cases of the process, so a case may save this
// drawing but must not change it.
Commune& TheCommune()
{
    static Commune commune;
    return commune;
}

QString FileIn(const QTemporaryDir& dir, const char* name)
{
    return QDir(dir.path()).filePath(QString::fromLatin1(name));
}

void Save(benchmark::State& state, const char* name)
{
    QTemporaryDir dir;
    const QString file = FileIn(dir, name);
    for (auto _ : state)
        if (!lcDrwSave(TheCommune().drw, file, 0, 0))
            state.SkipWithError("save failed");
    // Read after the loop, so it is the size of the last file saved, in units of 1,000,000 bytes.
    state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * kRings);
}

void Load(benchmark::State& state, const char* name)
{
    QTemporaryDir dir;
    const QString file = FileIn(dir, name);
    // The file to load is written before the loop and so is not timed. A failure can return
    // directly, since the second drawing does not exist yet.
    if (!lcDrwSave(TheCommune().drw, file, 0, 0)) {
        state.SkipWithError("save failed");
        return;
    }
    const LcHandle back = lcCreateDrawing();
    for (auto _ : state)
        if (!lcDrwLoad(back, file, nullptr, 0))
            state.SkipWithError("load failed");
    state.counters["MB"] = double(QFileInfo(file).size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * kRings);
    lcDeleteDrawing(back);
}

void SaveThenLoad(benchmark::State& state, const char* name)
{
    QTemporaryDir dir;
    const QString file = FileIn(dir, name);
    const LcHandle back = lcCreateDrawing();
    // The load runs only if the save succeeded, so it reads the file written in the same
    // iteration; both count in one time.
    for (auto _ : state)
        if (!lcDrwSave(TheCommune().drw, file, 0, 0) || !lcDrwLoad(back, file, nullptr, 0))
            state.SkipWithError("save or load failed");
    state.SetItemsProcessed(state.iterations() * kRings);
    lcDeleteDrawing(back);
}

void BM_NativeSave(benchmark::State& s) { Save(s, "commune.lcd"); }
void BM_NativeLoad(benchmark::State& s) { Load(s, "commune.lcd"); }
void BM_NativeSaveThenLoad(benchmark::State& s) { SaveThenLoad(s, "commune.lcd"); }
void BM_DxfSave(benchmark::State& s) { Save(s, "commune.dxf"); }
void BM_DxfLoad(benchmark::State& s) { Load(s, "commune.dxf"); }

// With the count fixed, the function runs once per repetition, and so does the untimed save that
// the load cases start with.
BENCHMARK(BM_NativeSave)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(OnceInSmokeRun);
BENCHMARK(BM_NativeLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(OnceInSmokeRun);
BENCHMARK(BM_NativeSaveThenLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(OnceInSmokeRun);
BENCHMARK(BM_DxfSave)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(OnceInSmokeRun);
BENCHMARK(BM_DxfLoad)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(OnceInSmokeRun);

} // namespace

int main(int argc, char** argv)
{
    return RunEngineBenchmarks(argc, argv);
}
