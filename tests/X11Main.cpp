// X11Main.cpp: entry point of the test executables that need a real X
// server: it starts a private Xvfb (the display number chosen by the
// server itself, so parallel test processes never collide; 1400 x 900
// unless VELQUEN_X11_SCREEN names another size) and a window manager, runs the tests with the xcb platform, and stops both at the end.
// Listing the tests starts nothing.
#include "platform/Application.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The screen's size and depth: VELQUEN_X11_SCREEN ("1280x800") when set,
// for the tests and pictures of a smaller or larger screen.
std::string ScreenGeometry()
{
    const char* asked = std::getenv("VELQUEN_X11_SCREEN");
    return std::string(asked && *asked ? asked : "1400x900") + "x24";
}

// Starts Xvfb with -displayfd and answers its pid, the display name in display.
pid_t StartServer(std::string& display)
{
    const std::string screen = ScreenGeometry();
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (pid < 0 || number.empty())
        return -1;
    display = ":" + number;
    return pid;
}

// Waits until the window manager has run its start-up command, which it
// does once it manages windows (the root window's WM check property comes
// earlier, before windows mapped then are managed); a loaded machine may
// take long to start it, one that has quit answers at once.
bool WaitForWindowManager(pid_t& manager, const QString& readyFile)
{
    for (int i = 0; i < 2400; ++i) {
        if (QFile::exists(readyFile))
            return true;
        if (waitpid(manager, nullptr, WNOHANG) == manager) {
            manager = -1;
            return false;
        }
        usleep(25000);
    }
    return false;
}

void Stop(pid_t pid)
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    QTemporaryDir home;
    if (home.isValid()) {
        setenv("XDG_CONFIG_HOME", home.path().toLocal8Bit().constData(), 1);
        setenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit().constData(), 1);
    }
    std::string display;
    const pid_t server = StartServer(display);
    if (server < 0) {
        std::fprintf(stderr, "X11 tests: Xvfb could not be started\n");
        return 1;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");

    const QString readyFile = home.path() + QStringLiteral("/wm-ready");
    const std::string startup = "touch '" + readyFile.toStdString() + "'";
    pid_t manager = fork();
    if (manager == 0) {
        execlp("openbox", "openbox", "--sm-disable", "--startup", startup.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int result = 1;
    if (manager > 0 && WaitForWindowManager(manager, readyFile)) {
        platform::cApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    } else {
        std::fprintf(stderr, "X11 tests: the window manager did not start on %s\n", display.c_str());
    }
    Stop(manager);
    Stop(server);
    return result;
}
