#pragma once
// InstallWindowMakers.h: the one place where the folders that build windows
// for the main window, the CAD view window, the reader and the start-up
// install their makers (app/WindowMakers.h, the reader's batch window).

// Installs every maker, once per process: later calls do nothing, so a test
// may replace a maker after the first call.
void InstallWindowMakers();
