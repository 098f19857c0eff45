#pragma once
// EngineBenchMain.h: the start of a benchmark that drives the engine of the
// program folder through the binding: a headless Qt application, the engine
// loaded and initialised, the registered benchmarks run, the engine released.
#include "BenchSmoke.h"
#include "drawing/binding/EngineBinding.h"
#include "platform/ProgramDir.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// Answers the process's exit code (1 when the engine does not load, or when
// a smoke run had a run in error).
inline int RunEngineBenchmarks(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_BENCH_PROGRAM_DIR));
    if (LoadCadEngine() != 1)
        return 1;
    lcInitialize();
    const int code = RunRegisteredBenchmarks(argc, argv);
    lcUninitialize(0);
    UnloadCadEngine();
    return code;
}
