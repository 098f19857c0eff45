#pragma once
// AppDemo.h: the start of a picture tool of the program's windows (not a
// test): the application object (offscreen unless a platform is set), the
// output folder given as the one argument, per-user folders of its own over
// the tests' program folder, the window makers, no selection dialog
// opening by itself and every box answered at once (Boxes) with the answer
// given (platform::mrNo unless told).
#include "app/mainwindow/MainForm.h"
#include "app/startup/InstallWindowMakers.h"
#include "app/startup/UserFolders.h"
#include "edigeo/Reader.h"

#include "platform/Folders.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"
#include "tests/PictureTool.h"
#include "tests/app/ReadEdab01.h"

#include <QApplication>
#include <QTemporaryDir>

class cAppDemo {
public:
    cAppDemo(int& argc, char** argv, int boxAnswer = platform::mrNo)
        : offscreen_((picturetool::PreferOffscreen(), true)), application_(argc, argv),
          Out(picturetool::OutputFolder(argc, argv))
    {
        Boxes.fallbackAnswer = boxAnswer;
        if (Out.isEmpty())
            return;
        platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
        platform::SetDocumentsFolderOverride(documents_.path());
        SetupUserFolders(kProductName, documents_.path());
        InstallWindowMakers();
        BatchEntryRunning = 1;
    }
    ~cAppDemo() { BatchEntryRunning = 0; }

    // False (after the usage line) without the one argument.
    bool Ready() const { return !Out.isEmpty(); }

    // Runs the event loop a few times, then saves the picture into the
    // output folder and says so.
    bool Save(const QPixmap& picture, const QString& name) const
    {
        return picturetool::SavePicture(picture, Out, name);
    }
    bool Save(QWidget* widget, const QString& name) const { return picturetool::SaveWidget(widget, Out, name, 10); }
    // Reads the tests' exchange geotools-EDAB01 into the main window's drawing.
    static void ReadEdab01(TMainForm& main) { apptest::ReadEdab01(main); }
    static void Settle()
    {
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
    }
    // The main window shown at the top left in that size, laid out.
    static void ShowMain(QWidget& main, int width, int height)
    {
        main.setWindowState(Qt::WindowNoState);
        main.resize(width, height);
        main.move(0, 0);
        main.show();
        Settle();
    }

private:
    bool offscreen_;
    QApplication application_;

public:
    QString Out;
    platform::ScriptedMessages Boxes; // nothing waits on a box

private:
    QTemporaryDir documents_;
};
