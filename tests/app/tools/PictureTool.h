#pragma once
// PictureTool.h: what the small programs that save pictures of the windows
// for review share (not tests): the application offscreen (unless a platform
// is given), the build's program folder, per-user folders in a temporary
// documents folder, the window makers, and no box waiting for an answer.
//
//   int main(int argc, char** argv) { return RunPictureTool(argc, argv, [](const QString& out) { ... }); }
//
// The body gets the output folder (made) and answers the tool's status.
#include "app/mainwindow/MainForm.h"
#include "app/startup/InstallWindowMakers.h"
#include "app/startup/Startup.h"
#include "app/startup/UserFolders.h"

#include "platform/Folders.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

inline void Settle()
{
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
}

// Saves the picture into the folder and says so; true when written.
inline bool SavePicture(const QPixmap& picture, const QString& folder, const QString& name)
{
    const bool saved = picture.save(folder + u'/' + name);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(folder + u'/' + name));
    return saved;
}

inline int RunPictureTool(int argc, char** argv, const std::function<int(const QString& out)>& body)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    QTemporaryDir documents;
    platform::SetDocumentsFolderOverride(documents.path());
    SetupUserFolders(kProductName, documents.path());
    InstallWindowMakers();
    BatchEntryRunning = 1;
    platform::ScriptedMessages boxes; // nothing waits on a box
    const int status = body(out);
    BatchEntryRunning = 0;
    return status;
}
