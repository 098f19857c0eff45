#pragma once
// MainWindowService.h: what the exchange-selection dialog (TFOuvre) asks of
// the main window (TMainForm, in app/): its progress bar follows the
// dialog's file button, and the dialog's "Batch" button hands over to the
// main window's batch command. The main window installs its service at
// start-up; while none is installed both calls are skipped.

class cMainWindowService {
public:
    virtual ~cMainWindowService() = default;
    // TMainForm::Jauge: the bar's position := position (its maximum is left
    // as it is).
    virtual void SetJaugePosition(int position) = 0;
    // TMainForm::MLancerExecute: lets the user pick model and chain files
    // and runs them; returns once the run is over or the pick cancelled.
    virtual void MLancerExecute() = 0;
};

// The main window's service, not owned; nullptr when none is installed.
inline cMainWindowService* MainWindowService = nullptr;
