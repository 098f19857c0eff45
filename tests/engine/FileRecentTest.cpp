// FileRecentTest.cpp: the engine's list of recent files (for "<Recent>"),
// kept in its own settings file: the newest first, each file once, ten at
// the most; failed saves and loads leave it alone.
#include "FileTestSupport.h"

#include <QSettings>
#include <QWidget>

using namespace enginetest;
using namespace filetest;

namespace {

class FileRecent : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The settings file goes to the user's configuration folder: a
        // temporary one here.
        previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    void TearDown() override
    {
        if (previous.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", previous);
        EngineTest::TearDown();
    }
    QStringList recent() const
    {
        QSettings s(config.filePath(QStringLiteral("Velquen/velcad.ini")), QSettings::IniFormat);
        return s.value(QStringLiteral("Files/Recent")).toStringList();
    }
    QTemporaryDir config, files;
    QByteArray previous;
};

TEST_F(FileRecent, NewestFirstEachOnceTenAtMost)
{
    lcBlockAddPoint(model, 1, 1);
    for (int i = 0; i < 12; ++i)
        ASSERT_NE(lcDrwSave(drw, files.filePath(QStringLiteral("d%1.lcd").arg(i)), 0, 0), 0);
    QWidget owner;
    ASSERT_EQ(lcDrwLoad(drw, files.filePath(QStringLiteral("d5.lcd")), &owner, 0), 1);
    EXPECT_EQ(lcDrwSave(drw, files.filePath(QStringLiteral("d.dwg")), 0, 0), 0);
    EXPECT_EQ(lcDrwLoad(drw, files.filePath(QStringLiteral("absent.lcd")), nullptr, 0), 0);
    const QStringList list = recent();
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list[0], files.filePath(QStringLiteral("d5.lcd"))) << "the last one loaded";
    EXPECT_EQ(list[1], files.filePath(QStringLiteral("d11.lcd")));
    EXPECT_EQ(list.count(files.filePath(QStringLiteral("d5.lcd"))), 1);
    EXPECT_FALSE(list.contains(files.filePath(QStringLiteral("d0.lcd")))) << "the oldest went";
}

// A file the program loads for itself (no owner window): a prototype, a
// reference, its definitions; it is no file the user opened.
TEST_F(FileRecent, AFileLoadedWithoutOwnerIsNotNoted)
{
    lcBlockAddPoint(model, 1, 1);
    ASSERT_NE(lcDrwSave(drw, files.filePath(QStringLiteral("mine.lcd")), 0, 0), 0);
    ASSERT_NE(lcDrwSave(drw, files.filePath(QStringLiteral("proto.lcd")), 0, 0), 0);
    ASSERT_NE(lcDrwSave(drw, files.filePath(QStringLiteral("mine.lcd")), 0, 0), 0);
    ASSERT_EQ(lcDrwLoad(drw, files.filePath(QStringLiteral("proto.lcd")), nullptr, 0), 1);
    EXPECT_EQ(recent().value(0), files.filePath(QStringLiteral("mine.lcd")));
}

} // namespace
