#pragma once
// WidgetBenchMain.h: the main() of a benchmark of windows: the application
// object (offscreen unless a platform is set), the registered benchmarks,
// then the windows the benchmark kept, which go before the application.
#include "app/mainwindow/MainForm.h"
#include "bench/BenchSmoke.h"

#include <QApplication>

// Runs the benchmarks; release frees the windows kept (may be null).
inline int RunWidgetBenchmarks(int& argc, char** argv, void (*release)())
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int result = RunRegisteredBenchmarks(argc, argv);
    if (release)
        release();
    BatchEntryRunning = 0;
    return result;
}
