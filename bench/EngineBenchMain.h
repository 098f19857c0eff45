#pragma once
// EngineBenchMain.h: the start of a benchmark that drives the engine of the
// program folder through the binding: a headless Qt application, the engine
// loaded and initialised, the registered benchmarks run, the engine released.
// A benchmark that needs a workspace of its own (documents, a reader) makes
// it in `prepare` and lets it go in `finish`, while the engine is loaded.
#include "BenchSmoke.h"
#include "drawing/binding/EngineBinding.h"
#include "platform/ProgramDir.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

// Answers the process's exit code (1 when the engine does not load, or when
// a smoke run had a run in error).
inline int RunEngineBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {},
                               const std::function<void()>& finish = {})
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR));
    if (LoadCadEngine() != 1)
        return 1;
    lcInitialize();
    if (prepare)
        prepare();
    const int code = RunRegisteredBenchmarks(argc, argv);
    if (finish)
        finish();
    lcUninitialize(0);
    UnloadCadEngine();
    return code;
}
