#pragma once
// DemoSession.h: what the picture tools of the program's windows share: the
// output folder named on the command line, the program folder of the build,
// documents in a temporary folder with their per-user folders, the window
// makers, no box waiting for an answer, and the batch-entry flag set so that
// no selection dialog opens by itself. Not a test.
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

namespace demo {

// Offscreen unless a platform is chosen; before the application object.
inline int& ChooseOffscreen(int& argc)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

inline void Settle(int rounds = 10)
{
    for (int i = 0; i < rounds; ++i)
        QApplication::processEvents();
}

inline bool Save(const QPixmap& picture, const QString& folder, const QString& name)
{
    const bool saved = picture.save(folder + u'/' + name);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(folder + u'/' + name));
    return saved;
}

// The application object and the folders, for the whole run.
class Session {
public:
    // Without exactly one argument, the usage line goes to stderr and Ok()
    // is false.
    Session(int& argc, char** argv) : application_(ChooseOffscreen(argc), argv)
    {
        if (argc != 2) {
            std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
            return;
        }
        Out = QString::fromLocal8Bit(argv[1]);
        QDir().mkpath(Out);
        platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
        platform::SetDocumentsFolderOverride(documents_.path());
        SetupUserFolders(kProductName, documents_.path());
        InstallWindowMakers();
        BatchEntryRunning = 1;
    }
    ~Session() { BatchEntryRunning = 0; }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Ok() const { return !Out.isEmpty(); }

private:
    QApplication application_;

public:
    QString Out;
    platform::ScriptedMessages Boxes;

private:
    QTemporaryDir documents_;
};

// The main window shown at the top left in that size, laid out.
inline void ShowMain(QWidget& main, int width, int height)
{
    main.setWindowState(Qt::WindowNoState);
    main.resize(width, height);
    main.move(0, 0);
    main.show();
    Settle();
}

} // namespace demo
