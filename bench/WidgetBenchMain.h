#pragma once
// WidgetBenchMain.h: the main() of a benchmark of windows: the application
// object (offscreen unless a platform is set), the registered benchmarks,
// then the windows the benchmark kept, which go before the application. In
// a process started for a fresh case (FreshProcess.h) it runs that case's
// work instead, and started to time its own start-up (StartupOnly) it makes
// only what the first case needs.
#include "app/mainwindow/MainForm.h"
#include "bench/BenchSmoke.h"
#include "bench/FreshProcess.h"
#include "bench/ProcessTimes.h"

#include <QApplication>
#include <QTemporaryDir>

#include <functional>

// Runs the benchmarks; release frees the windows kept (may be null). `run`,
// when given, registers what it needs and runs the benchmarks in place of
// RunRegisteredBenchmarks (with a reporter of its own), answering the exit
// code; `startup` makes what the first case needs in a StartupOnly process.
inline int RunWidgetBenchmarks(int& argc, char** argv, void (*release)(), const std::function<int()>& run = {},
                               const std::function<void()>& startup = {})
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    int result = 0;
    if (StartupOnly()) {
        if (startup)
            startup();
    } else if (FreshRun()) {
        QTemporaryDir scratch;
        result = RunFreshWork(scratch.path());
    } else {
        result = run ? run() : RunRegisteredBenchmarks(argc, argv);
    }
    if (release)
        release();
    BatchEntryRunning = 0;
    return result;
}
