#pragma once
// AppFixture.h: what the tests of app/ share: program folders made for a test
// (the build's program folder without some of its files), per-user folders
// in a temporary documents folder, a recorder of the message boxes, the main
// window over the real engine, reader and conversion library, stand-ins for
// one entry point of the engine binding, and a closer for modal windows.
#include "app/WindowMakers.h"
#include "app/cadview/FormG.h"
#include "app/mainwindow/MainForm.h"
#include "app/startup/InstallWindowMakers.h"
#include "app/startup/Startup.h"
#include "app/startup/UserFolders.h"
#include "tests/app/ReadEdab01.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineSlots.h"
#include "drawing/common/ProgressWindow.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "platform/Folders.h"
#include "platform/ProgramDir.h"
#include "edigeo/selection/SelectionDialog.h"
#include "platform/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace apptest {

inline QString BuildProgramFolder()
{
    return QStringLiteral(VELQUEN_TEST_PROGRAM_DIR);
}

inline bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A program folder of the test's own: every entry of the build's program
// folder linked into a temporary folder, except the names left out (paths
// relative to the program folder, "libvelcad.so", "Languages/french.lng").
// The seed folders "general" and "Modeles" are copied, not linked, since
// the start-up may create folders in them. Points ProgramDir at it while it
// lives.
class ProgramFolderCopy {
public:
    explicit ProgramFolderCopy(const QStringList& leftOut = {})
    {
        Link(BuildProgramFolder(), dir_.path(), QString(), leftOut);
        platform::SetProgramDirOverride(dir_.path());
    }
    ~ProgramFolderCopy() { platform::SetProgramDirOverride(BuildProgramFolder()); }
    ProgramFolderCopy(const ProgramFolderCopy&) = delete;
    ProgramFolderCopy& operator=(const ProgramFolderCopy&) = delete;

    QString Path() const { return dir_.path(); }
    // A path inside it.
    QString File(const QString& name) const { return dir_.path() + u'/' + name; }

private:
    static void Link(const QString& from, const QString& to, const QString& relative, const QStringList& leftOut)
    {
        for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString name = relative.isEmpty() ? entry.fileName() : relative + u'/' + entry.fileName();
            if (leftOut.contains(name))
                continue;
            const QString target = to + u'/' + entry.fileName();
            const bool copied = relative.isEmpty()
                                && (entry.fileName() == QLatin1String("general")
                                    || entry.fileName() == QLatin1String("Modeles"));
            const bool hasLeftOut = std::any_of(leftOut.cbegin(), leftOut.cend(),
                                                [&](const QString& n) { return n.startsWith(name + u'/'); });
            if (entry.isDir() && (copied || hasLeftOut)) {
                QDir().mkpath(target);
                if (copied)
                    Copy(entry.filePath(), target);
                else
                    Link(entry.filePath(), target, name, leftOut);
            } else {
                QFile::link(entry.filePath(), target);
            }
        }
    }
    static void Copy(const QString& from, const QString& to)
    {
        for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString target = to + u'/' + entry.fileName();
            if (entry.isDir()) {
                QDir().mkpath(target);
                Copy(entry.filePath(), target);
            } else {
                QFile::copy(entry.filePath(), target);
            }
        }
    }

    QTemporaryDir dir_;
};

// The per-user folders in a temporary documents folder; the documents folder
// override and the three folder globals are restored afterwards.
class UserFoldersScope {
public:
    UserFoldersScope()
        : settings_(SettingsFolder), models_(ModelsFolder), temp_(TempFolder)
    {
        platform::SetDocumentsFolderOverride(documents_.path());
    }
    ~UserFoldersScope()
    {
        platform::SetDocumentsFolderOverride(QString());
        SettingsFolder = settings_;
        ModelsFolder = models_;
        TempFolder = temp_;
    }
    UserFoldersScope(const UserFoldersScope&) = delete;
    UserFoldersScope& operator=(const UserFoldersScope&) = delete;

    // Runs the start-up's folder set-up for this documents folder.
    void Setup() { SetupUserFolders(kProductName, documents_.path()); }
    QString Documents() const { return documents_.path(); }
    QString Product() const { return documents_.path() + u'/' + kProductName; }

private:
    QTemporaryDir documents_;
    QString settings_, models_, temp_;
};

// The program's window makers (installed once per process), restored
// afterwards, so a test may install its own.
class WindowMakersScope {
public:
    WindowMakersScope() : saved_((InstallWindowMakers(), WindowMakers)) {}
    ~WindowMakersScope() { WindowMakers = saved_; }
    WindowMakersScope(const WindowMakersScope&) = delete;
    WindowMakersScope& operator=(const WindowMakersScope&) = delete;

private:
    stWindowMakers saved_;
};

// One entry point of the engine binding replaced while it lives. Install it
// only while the engine stays loaded (after the main window's construction,
// before its destruction): loading or unloading the engine rewrites the
// table.
template <class Fn>
class EntryPointSwap {
public:
    EntryPointSwap(const char* name, Fn replacement)
        : slot_(enginebinding::SlotOf(name)), saved_(enginebinding::gSlots[slot_])
    {
        enginebinding::gSlots[slot_] = reinterpret_cast<void*>(replacement);
    }
    ~EntryPointSwap() { enginebinding::gSlots[slot_] = saved_; }
    EntryPointSwap(const EntryPointSwap&) = delete;
    EntryPointSwap& operator=(const EntryPointSwap&) = delete;

    Fn Original() const { return reinterpret_cast<Fn>(saved_); }

private:
    std::size_t slot_;
    void* saved_;
};

// Records every lcWndExeCommand and runs none.
class WindowCommandSpy {
public:
    struct Call {
        LcHandle window;
        int32_t command;
        int32_t parameter;
    };
    WindowCommandSpy() : swap_("lcWndExeCommand", &Record) { current_ = this; }
    ~WindowCommandSpy() { current_ = nullptr; }
    std::vector<Call> calls;

private:
    static LcBool Record(LcHandle window, int32_t command, int32_t parameter)
    {
        if (current_)
            current_->calls.push_back({window, command, parameter});
        return 1;
    }
    static inline WindowCommandSpy* current_ = nullptr;
    EntryPointSwap<LcBool (*)(LcHandle, int32_t, int32_t)> swap_;
};

// Calls the function on every modal window that comes up while it lives
// (checked every 20 ms), typically to read it and close it.
class ModalWatcher {
public:
    explicit ModalWatcher(std::function<void(QWidget*)> onModal) : onModal_(std::move(onModal))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++seen;
                onModal_(modal);
            }
        });
        timer_.start(20);
    }
    int seen = 0;

    // Rejects a dialog, closes any other window.
    static void Close(QWidget* window)
    {
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }

private:
    std::function<void(QWidget*)> onModal_;
    QTimer timer_;
};

// Runs a command of the main window ("Ajoute", "Nouveau") with the
// exchange-selection dialog it opens answered OK, that exchange chosen.
inline void WithExchangeChosen(TMainForm& main, const QString& thf, const std::function<void()>& command)
{
    ModalWatcher selection([&](QWidget* modal) {
        if (auto* dialog = qobject_cast<TFOuvre*>(modal)) {
            main.Reader->ExchangePaths << thf;
            main.Reader->ExchangeArchives << QString();
            main.Reader->ExchangeStates += u'0';
            static_cast<QDialog*>(dialog)->done(platform::mrOk);
        }
    });
    command();
}

// The main window of the real engine, reader and conversion library over
// per-user folders of the test's own, with every box recorded. No
// selection dialog opens by itself (BatchEntryRunning is 1) unless a test
// clears it.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetProgramDirOverride(BuildProgramFolder());
        InstallWindowMakers();
        folders.Setup();
        BatchEntryRunning = 1;
        VersionText = kVersion;
        BeforeMainWindow();
        main = std::make_unique<TMainForm>();
    }
    void TearDown() override
    {
        main.reset();
        BatchEntryRunning = 0;
        InfoFollowsSelection = 1;
        QApplication::processEvents();
    }
    // Runs before the main window is made (files of the settings folder ...).
    virtual void BeforeMainWindow() {}

    // Shows the main window and lets it lay itself out.
    void ShowMain()
    {
        main->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // The engine window inside Panel1.
    QWidget* EngineFrame() const { return main->Panel1->findChild<QWidget*>(QStringLiteral("velcadWindow")); }

    platform::ScriptedMessages messages;
    UserFoldersScope folders;
    WindowMakersScope makers;
    std::unique_ptr<TMainForm> main;
};

} // namespace apptest
