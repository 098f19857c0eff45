#pragma once
// DemoSession.h: what the main window's picture tools share: the
// application offscreen, the program folder of the tests, fresh documents
// and user folders, the window makers, message boxes answered "Oui" and the
// batch flag that keeps the main window from asking at start-up.
#include "app/mainwindow/MainForm.h"
#include "app/startup/InstallWindowMakers.h"
#include "app/startup/UserFolders.h"

#include "platform/Folders.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

class cDemoSession {
public:
    // The output folder is the one argument; Ok() is false (and the usage
    // printed) without it.
    cDemoSession(int& argc, char** argv)
        : application_((SetOffscreen(), argc), argv)
    {
        if (argc != 2) {
            std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
            return;
        }
        Out = QString::fromLocal8Bit(argv[1]);
        platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
        platform::SetDocumentsFolderOverride(documents_.path());
        SetupUserFolders(kProductName, documents_.path());
        InstallWindowMakers();
        messages_ = std::make_unique<platform::ScriptedMessages>();
        messages_->fallbackAnswer = platform::mrYes;
        BatchEntryRunning = 1;
    }
    ~cDemoSession() { BatchEntryRunning = 0; }
    cDemoSession(const cDemoSession&) = delete;
    cDemoSession& operator=(const cDemoSession&) = delete;

    bool Ok() const { return !Out.isEmpty(); }
    QString Out;

private:
    static void SetOffscreen()
    {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application_;
    QTemporaryDir documents_;
    std::unique_ptr<platform::ScriptedMessages> messages_;
};
