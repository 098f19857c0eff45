// IconPickerStartupTest.cpp: the start-up makes the real KML icon picker
// (FWImage); with the shipped settings (no icon folder address) it asks
// nothing of the network, and it is freed at the end.
#include "tests/app/AppFixture.h"

#include "export_other/kml/FWImage.h"
#include "platform/RefusedNetwork.h"

#include <QPointer>

namespace {

using namespace apptest;

// RunProgram blocks until the main window closes, so a polling timer looks at the live windows
// from inside its loop and keeps the findings in locals, checked after it returns.
TEST(StartupIconPicker, TheRealPickerIsMadeWithoutNetworkAndFreedAtTheEnd)
{
    platform::SetProgramDirOverride(BuildProgramFolder());
    platform::ScriptedMessages messages;
    UserFoldersScope folders;
    WindowMakersScope makers;
    WindowMakers.KmlSettings = nullptr;
    platform::RefusedNetwork noNetwork(
        [](const QString& what) { ADD_FAILURE() << "network access at start-up: " << qPrintable(what); });

    // Turns null by itself when the widget is destroyed, so a null value after the run shows the
    // picker was freed; isTheGlobalPicker tells that case from never having been set.
    QPointer<QWidget> made;
    bool isTheGlobalPicker = false;
    // Starts non-empty: had the timer never reached the picker, the check for an empty address
    // would fail instead of passing unnoticed.
    QString address = QStringLiteral("unread");
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ModalWatcher::Close(modal);
            return;
        }
        if (StartupWindows.MainForm && StartupWindows.MainForm->isVisible()) {
            // Stopped before the close, so that no later tick looks at windows being torn down.
            closer.stop();
            made = StartupWindows.FWImage;
            isTheGlobalPicker = FWImage && made == FWImage && qobject_cast<TFWImage*>(made.data());
            if (FWImage)
                address = FWImage->IconFolderAddress();
            StartupWindows.MainForm->close();
        }
    });
    closer.start(50);
    EXPECT_EQ(RunProgram(), 0);

    EXPECT_TRUE(isTheGlobalPicker);
    EXPECT_TRUE(address.isEmpty()) << qPrintable(address);
    EXPECT_TRUE(QFileInfo::exists(SettingsFolder + QStringLiteral("/Icones.ini"))) << "the shipped settings";
    EXPECT_EQ(noNetwork.Accesses(), 0);
    EXPECT_TRUE(made.isNull());
    EXPECT_EQ(FWImage, nullptr);
}

} // namespace
