#pragma once
// Startup.h: the start of the program, which main and the tests run the same
// way: the built-in texts, the application's title and help file, the
// per-user folders, the windows that live for the whole run (the main window,
// the progress window, the KML icon list and settings windows), the event
// loop, and the error box of an exception that reaches it.
#include <QString>

class QWidget;

inline const QString kVersion = QStringLiteral("4.2.2");
inline const QString kApplicationTitle = QStringLiteral("Velquen");
inline const QString kHelpFileName = QStringLiteral("Velquen.chm");

// The version text shown by the About box, "4.2.2" once the start-up ran.
inline QString VersionText;
// The application's help file: program folder + "Velquen.chm" at start-up,
// + "Velquen.hlp" after the main window's construction, the ".chm" again
// when "Aide" is chosen.
inline QString ApplicationHelpFile;

// The windows made at start-up, in order, each null until made and again
// once freed: the main window, the progress window (also the global Jauge),
// the KML icon list and settings windows (when their makers are installed).
struct stStartupWindows {
    QWidget* MainForm = nullptr;
    QWidget* Jauge = nullptr;
    QWidget* FWImage = nullptr;
    QWidget* FKML = nullptr;
};
inline stStartupWindows StartupWindows;

// Runs the program in the application object that exists (main's, or the
// tests'): the start-up steps, then the event loop until the main window
// closes, then the start-up windows are freed. An exception that reaches this
// level is shown in the error box (its text; an empty text for one that is no
// std::exception) and the run ends normally. The arguments of the process
// are not read. Answers 0.
int RunProgram();
