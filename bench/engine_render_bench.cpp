// engine_render_bench.cpp: painting and hit testing of an engine window at the
// size of a commune (100,000 closed polylines of 10 vertices), through the C
// interface under offscreen Qt: a full paint, a repaint from the cached
// picture, a repaint after a zoom step (culling) and a pick-box search.
#include "BenchSmoke.h"
#include "drawing/binding/EngineBinding.h"
#include "platform/ProgramDir.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// A commune; a few hundred polylines in a smoke run.
const int kPolylines = CaseSize(100000, 400);
constexpr int kVertices = 10;

struct Scene {
    std::unique_ptr<QWidget> parent;
    LcHandle window = 0, drawing = 0;
    QWidget* canvas = nullptr;
};

Scene& TheScene()
{
    static Scene scene;
    if (scene.window)
        return scene;
    scene.parent = std::make_unique<QWidget>();
    scene.parent->resize(1000, 722);
    lcEventsEnable(0);
    scene.window = lcCreateWindow(scene.parent.get(), 0, 0, 0, 1000, 722);
    scene.drawing = lcCreateDrawing();
    lcDrwNew(scene.drawing, u"", scene.window);
    lcEventsEnable(1);
    const LcHandle model = lcPropGetHandle(scene.drawing, 518);
    const LcHandle layer = lcDrwAddLayer(scene.drawing, u"PARCELLES", u"1", 0, 0);
    lcPropPutHandle(scene.drawing, 511, layer);
    for (int i = 0; i < kPolylines; ++i) {
        const LcHandle pl = lcBlockAddPolyline(model, 0, 1, 0);
        const double cx = (i % 400) * 100.0, cy = (i / 400) * 100.0;
        for (int k = 0; k < kVertices; ++k) {
            const double a = k * 2 * 3.14159265358979 / kVertices;
            lcPlineAddVer(pl, 0, cx + 40 * std::cos(a), cy + 40 * std::sin(a));
        }
        lcDrwRegenViews(scene.drawing, pl);
    }
    scene.parent->show();
    QApplication::processEvents();
    scene.canvas = scene.parent->findChild<QWidget*>(QStringLiteral("velcadCanvas"));
    lcWndExeCommand(scene.window, 403, 0);
    scene.canvas->grab();
    return scene;
}

// 1003 drops the cached picture: the next paint draws every entity again.
void BM_FullPaintAtExtents(benchmark::State& state)
{
    Scene& s = TheScene();
    lcWndExeCommand(s.window, 403, 0);
    for (auto _ : state) {
        lcWndExeCommand(s.window, 1003, 0);
        benchmark::DoNotOptimize(s.canvas->grab());
    }
}

void BM_CachedRepaint(benchmark::State& state)
{
    Scene& s = TheScene();
    lcWndExeCommand(s.window, 403, 0);
    s.canvas->grab();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.canvas->grab());
}

// Zoomed in 8 times: most entities are culled; each step changes the view.
void BM_RepaintAfterZoomStep(benchmark::State& state)
{
    Scene& s = TheScene();
    lcWndExeCommand(s.window, 403, 0);
    for (int i = 0; i < 3; ++i)
        lcWndExeCommand(s.window, 401, 0);
    bool in = true;
    for (auto _ : state) {
        lcWndExeCommand(s.window, in ? 401 : 402, 0);
        in = !in;
        benchmark::DoNotOptimize(s.canvas->grab());
    }
}

// The selection command's pick: a box of a few units around a point.
void BM_PickBoxSearch(benchmark::State& state)
{
    Scene& s = TheScene();
    const LcHandle view = lcPropGetHandle(s.window, 302);
    int i = 0;
    for (auto _ : state) {
        const double x = (i % 400) * 100.0 + 40, y = ((i * 7) % 250) * 100.0;
        benchmark::DoNotOptimize(lcViewGetEntsByRect(view, x - 2, y - 2, x + 2, y + 2, 1, -1));
        ++i;
    }
}

} // namespace

BENCHMARK(BM_FullPaintAtExtents)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
BENCHMARK(BM_CachedRepaint)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
BENCHMARK(BM_RepaintAfterZoomStep)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);
BENCHMARK(BM_PickBoxSearch)->Unit(benchmark::kMillisecond)->Apply(OnceInSmokeRun);

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR));
    if (LoadCadEngine() != 1)
        return 1;
    const int code = RunRegisteredBenchmarks(argc, argv);
    TheScene().parent.reset();
    lcUninitialize(0);
    return code;
}
