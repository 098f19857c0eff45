// InstallWindowMakers.cpp: one line per folder that builds windows.
#include "app/startup/InstallWindowMakers.h"

#include "app/islands/FRecon.h"
#include "batch/BatchWindow.h"

void InstallWindowMakers()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    InstallBatchWindow(); // TFRecord, the reader's batch window (batch/)
    InstallIslandWindow(); // TFRecon, the island recognition (app/islands/)
}
