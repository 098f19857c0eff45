// Common entry point of every test executable: the program's application
// object exists for the whole run (offscreen), so widgets, dialogs and
// QCoreApplication services work, and a run tells its user's turns apart.
// The user's configuration folder points into a private temporary folder, so
// that no test writes settings (recent files ...) into the real one.
#include "platform/Application.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir configHome;
    if (configHome.isValid())
        setenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit().constData(), 1);
    platform::cApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
