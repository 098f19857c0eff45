#pragma once
// DialogParent.h: the window over which the seams' boxes and file dialogs
// open. A box without parent is a window of its own: the window manager may
// put it behind a window that stays on top, whose input it then holds while
// the user cannot see it. Parented to the window the user works in, it opens
// above that window and centred on it. The program's own modal dialogs
// open above the windows that stay on top the same way (ExecModal).
class QDialog;
class QWidget;

namespace platform {

// The active modal widget, else the active window, else the program's main
// window (SetMainWindow); null when none of them is there or shown.
QWidget* DialogParent();

// Whether a shown window of the program stays on top of the others (an
// export window, the progress window): a box or dialog opened then stays on
// top too, or such a window, even one that is not its parent, covers it.
bool StayOnTopWindowShown();

// Gives a window about to be shown the stay-on-top flag while such a window
// is shown (see StayOnTopWindowShown), so that it opens above it; changes
// nothing otherwise. Call it before the window is shown.
void KeepAboveStayOnTopWindows(QWidget& window);

// Runs a modal dialog of the program, kept above the windows that stay on
// top like the seams' boxes; its result (QDialog::exec).
int ExecModal(QDialog& dialog);

// The program's main window, the parent of last resort; null forgets it.
// The window is watched: once destroyed it is forgotten by itself.
void SetMainWindow(QWidget* window);
// The main window given to SetMainWindow, null when none lives.
QWidget* MainWindow();

} // namespace platform
