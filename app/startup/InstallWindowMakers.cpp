// InstallWindowMakers.cpp: one line per folder that builds windows.
#include "app/startup/InstallWindowMakers.h"

#include "app/WindowMakers.h"
#include "batch/BatchWindow.h"
#include "export_gis/mif/FMIFMID.h"

void InstallWindowMakers()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    InstallBatchWindow(); // TFRecord, the reader's batch window (batch/)
    WindowMakers.MifMid = &ShowMifMidWindow; // TFMIFMID (export_gis/mif/)
}
