// Startup.cpp: the program's start, event loop and end.
#include "app/startup/Startup.h"

#include "app/WindowMakers.h"
#include "app/mainwindow/MainForm.h"
#include "app/startup/InstallWindowMakers.h"
#include "app/startup/StartupSteps.h"
#include "app/startup/UserFolders.h"
#include "app/startup/VelquenApplication.h"

#include "drawing/common/ProgressWindow.h"
#include "drawing/common/Topology.h"
#include "drawing/common/Utilities.h"

#include <QApplication>
#include <QPointer>

namespace {

// Frees the start-up windows, the last made first, whatever way the run ends.
class StartupWindowsKeeper {
public:
    StartupWindowsKeeper() = default;
    StartupWindowsKeeper(const StartupWindowsKeeper&) = delete;
    StartupWindowsKeeper& operator=(const StartupWindowsKeeper&) = delete;
    // The order is the reverse of creation. A window already destroyed elsewhere has set its
    // QPointer to null, so its delete does nothing.
    ~StartupWindowsKeeper()
    {
        delete kml_.data();
        delete icons_.data();
        delete main_.data();
        delete jauge_.data();
        // Deleting the progress window has just cleared jauge_, so the second test holds and the
        // global never keeps a dangling pointer.
        if (Jauge == jauge_ || !jauge_)
            Jauge = nullptr;
        StartupWindows = stStartupWindows();
    }

    void Main(TMainForm* window) { main_ = window; StartupWindows.MainForm = window; }
    void Progress(TJauge* window) { jauge_ = window; StartupWindows.Jauge = window; }
    void Icons(QWidget* window) { icons_ = window; StartupWindows.FWImage = window; }
    void Kml(QWidget* window) { kml_ = window; StartupWindows.FKML = window; }

private:
    // QPointer rather than a plain pointer: it turns null when its window is destroyed by other
    // code, which rules out a double delete.
    QPointer<TMainForm> main_;
    QPointer<TJauge> jauge_;
    QPointer<QWidget> icons_;
    QPointer<QWidget> kml_;
};

// The CAD view window's and its topography's topology stores, made at the
// start of the run and freed at its end, however it ends.
class TopologyStoresKeeper {
public:
    TopologyStoresKeeper()
    {
        FglobalInitGlobals();
        FrfoncInitGlobals();
    }
    ~TopologyStoresKeeper()
    {
        // Reverse of the constructor's order.
        FrfoncFreeGlobals();
        FglobalFreeGlobals();
    }
    TopologyStoresKeeper(const TopologyStoresKeeper&) = delete;
    TopologyStoresKeeper& operator=(const TopologyStoresKeeper&) = delete;
};

} // namespace

int RunProgram()
{
    // Locals of this block are destroyed before the handler runs, so the error box appears once
    // the start-up windows and the topology stores are gone.
    try {
        VersionText = kVersion;
        QCoreApplication::setApplicationName(kApplicationTitle);
        QCoreApplication::setApplicationVersion(VersionText);
        ApplicationHelpFile = ProgramFolder() + kHelpFileName;
        SetupUserFolders(kProductName);
        startup::StepDone("per-user folders and settings files");
        // Has to come before the IconList and KmlSettings tests below, which skip their window
        // when no maker is set.
        InstallWindowMakers();

        // Declared before the windows keeper and so destroyed after it: the stores outlive the
        // windows.
        const TopologyStoresKeeper topologies;
        StartupWindowsKeeper windows;
        auto* main = new TMainForm;
        // Handed over at once, so that an exception in a later step still frees the window.
        windows.Main(main);
        auto* progress = new TJauge;
        windows.Progress(progress);
        Jauge = progress;
        startup::StepDone("progress window");
        if (WindowMakers.IconList)
            windows.Icons(WindowMakers.IconList());
        if (WindowMakers.KmlSettings)
            windows.Kml(WindowMakers.KmlSettings());
        startup::StepDone("KML icon list and settings windows");

        // Queued, so quit runs from the event loop after the code that emitted Closed has
        // returned. A direct call made before exec() would have no effect.
        QObject::connect(main, &TMainForm::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        main->show();
        startup::StepDone("main window shown (before its first paint)");
        QApplication::exec();
    } catch (...) {
        ShowExceptionBox(std::current_exception());
    }
    return 0;
}
