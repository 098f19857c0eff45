#pragma once
// EventLoop.h: processing of pending window events inside long work, and the
// wait cursor.

namespace platform {

// Handles the events waiting in the queue of the GUI thread, then returns.
// Callers must expect their own windows to be re-entered here.
void ProcessPendingEvents();

// The hourglass cursor over the whole application when on is true, the normal
// cursor when false; repeated calls with the same state change nothing. Then
// processes pending events.
void SetWaitCursor(bool on);

// Whether a modal window can be answered by a user: false without a widget
// application or on a platform without a screen (the offscreen platform of
// the tests and of unattended runs).
bool CanShowModalWindows();

} // namespace platform
