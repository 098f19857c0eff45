// MessagesTest.cpp: the message seam, its test sink and the other services.
#include "platform/Folders.h"
#include "platform/Messages.h"
#include "platform/Network.h"
#include "platform/ScriptedMessages.h"
#include "platform/Shell.h"
#include "tests/QtPrinters.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Messages, ScriptedSinkRecordsAndAnswers)
{
    platform::ScriptedMessages boxes{platform::mrYes};
    platform::ShowError(QStringLiteral("Impossible de charger le fichier"), QStringLiteral("Talvoren"));
    platform::ShowInfo(QStringLiteral("Fini"));
    EXPECT_EQ(platform::AskYesNo(QStringLiteral("Sûr ?")), platform::mrYes);
    EXPECT_EQ(platform::AskYesNo(QStringLiteral("Encore ?")), platform::mrNo);
    boxes.fallbackAnswer = platform::mrNone;
    EXPECT_EQ(platform::AskYesNo(QStringLiteral("Et puis ?")), platform::mrNone);
    ASSERT_EQ(boxes.Messages().size(), 5u);
    EXPECT_EQ(boxes.Beeps(), 1);
    EXPECT_EQ(boxes.Messages()[0].caption, QStringLiteral("Talvoren"));
    EXPECT_EQ(boxes.Messages()[1].kind, platform::MessageKind::Information);
    EXPECT_EQ(boxes.Texts().last(), QStringLiteral("Et puis ?"));
}

TEST(Messages, ErrorWithEmptyCaptionKeepsItEmpty)
{
    platform::ScriptedMessages boxes;
    platform::ShowError(QStringLiteral("Impossible de charger LITECAD.DLL"), QString());
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_TRUE(boxes.Messages()[0].caption.isEmpty());
    EXPECT_EQ(boxes.Messages()[0].kind, platform::MessageKind::Error);
}

TEST(Messages, InformationWithItsOwnCaption)
{
    platform::ScriptedMessages boxes;
    platform::ShowInfo(QStringLiteral("Transfert MIF-MID terminé"), QStringLiteral("EXPORT MIF-MID"));
    platform::ShowInfo(QStringLiteral("Fini"));
    ASSERT_EQ(boxes.Messages().size(), 2u);
    EXPECT_EQ(boxes.Messages()[0].caption, QStringLiteral("EXPORT MIF-MID"));
    EXPECT_EQ(boxes.Messages()[0].kind, platform::MessageKind::Information);
    EXPECT_EQ(boxes.Messages()[1].caption, platform::StandardCaption(platform::MessageKind::Information));
}

TEST(Messages, NestedSinksRestoreInOrder)
{
    platform::ScriptedMessages outer;
    {
        platform::ScriptedMessages inner;
        platform::ShowInfo(QStringLiteral("inner"));
        EXPECT_EQ(inner.Texts(), QStringList{QStringLiteral("inner")});
    }
    platform::ShowInfo(QStringLiteral("outer"));
    EXPECT_EQ(outer.Texts(), QStringList{QStringLiteral("outer")});
}

TEST(Messages, DefaultSinkDoesNotBlockOffscreen)
{
    // No sink installed: on the offscreen platform the box is written to the
    // error stream and the question counts as closed without an answer.
    EXPECT_EQ(platform::AskYesNo(QStringLiteral("Personne ne répond")), platform::mrNone);
    platform::ShowError(QStringLiteral("Personne ne lit"));
}

TEST(Folders, DocumentsFolderExistsAndCanBeReplaced)
{
    EXPECT_TRUE(QDir(platform::DocumentsFolder()).exists());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::SetDocumentsFolderOverride(dir.path());
    EXPECT_EQ(platform::DocumentsFolder(), QDir::cleanPath(dir.path()));
    platform::SetDocumentsFolderOverride(QString());
    EXPECT_NE(platform::DocumentsFolder(), QDir::cleanPath(dir.path()));
}

TEST(Shell, OpenPassesPathsAndAddressesAsUrls)
{
    QList<QUrl> opened;
    platform::SetShellOpenHandler([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    EXPECT_TRUE(platform::ShellOpen(QStringLiteral("/tmp/aide.html")));
    EXPECT_TRUE(platform::ShellOpen(QStringLiteral("https://example.org/icones")));
    EXPECT_FALSE(platform::ShellOpen(QString()));
    platform::SetShellOpenHandler({});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QStringLiteral("/tmp/aide.html")));
    EXPECT_EQ(opened[1], QUrl(QStringLiteral("https://example.org/icones")));
}

// A desktop opener put first on PATH that records what it was given, waits
// as xdg-open waits for the viewer it started, until it is let go, and
// exits with the row's status: 3 is xdg-open's "no program takes the
// file".
struct OpenerRow {
    const char* name;
    int exitStatus;
    bool opened;
};

void PrintTo(const OpenerRow& row, std::ostream* out)
{
    *out << row.name;
}

class ShellOpener : public ::testing::TestWithParam<OpenerRow> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QFile script(folder.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nd=\"$(dirname \"$0\")\"\nprintf '%s' \"$1\" > \"$d/given\"\n"
                     "while [ ! -e \"$d/go\" ]; do sleep 0.05; done\nrm -f \"$d/go\"\nexit "
                     + QByteArray::number(GetParam().exitStatus) + "\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
        oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(folder.path()) + ':' + oldPath);
    }
    void TearDown() override { qputenv("PATH", oldPath); }

    QString Given() const
    {
        QFile given(folder.filePath(QStringLiteral("given")));
        return given.open(QIODevice::ReadOnly) ? QString::fromUtf8(given.readAll()) : QString();
    }
    // Lets the opener go: it ends as soon as it has started, by itself,
    // whatever the interface thread does meanwhile.
    bool LetTheOpenerGo()
    {
        QFile go(folder.filePath(QStringLiteral("go")));
        if (!go.open(QIODevice::WriteOnly))
            return false;
        go.close();
        return true;
    }
    // Handles events until the end of every opener is known.
    static bool WaitForTheOpenersEnd()
    {
        QDeadlineTimer deadline(60000);
        while (platform::RunningOpeners() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        return platform::RunningOpeners() == 0;
    }

    QTemporaryDir folder;
    QByteArray oldPath;
};

// The opener is left to run: the call returns at once, and a refusal is told
// when its exit status comes. The opener is let go before the call, so it
// ends soon by itself: a call that waited for it, however briefly, would
// return after its end, known then (no opener running, the refusal told).
TEST_P(ShellOpener, StartsWithoutWaitingAndTellsTheExitStatusWhenItComes)
{
    const OpenerRow& row = GetParam();
    platform::ScriptedMessages boxes;
    const QString report = folder.filePath(QStringLiteral("rapport.txt"));
    ASSERT_TRUE(LetTheOpenerGo());
    EXPECT_TRUE(platform::ShellOpenOrSay(report));
    EXPECT_EQ(platform::RunningOpeners(), 1) << "the call returned before the opener's end";
    EXPECT_TRUE(boxes.Messages().empty()) << "nothing is known before the opener ends";
    ASSERT_TRUE(WaitForTheOpenersEnd());
    EXPECT_EQ(Given(), report);
    if (row.opened) {
        EXPECT_TRUE(boxes.Messages().empty());
    } else {
        ASSERT_EQ(boxes.Messages().size(), 1u);
        EXPECT_EQ(boxes.Messages()[0].kind, platform::MessageKind::Error);
        EXPECT_EQ(boxes.Texts().last(), QStringLiteral("Aucun programme n'a pu ouvrir le fichier :\n") + report);
    }
    ASSERT_TRUE(LetTheOpenerGo());
    EXPECT_TRUE(platform::ShellOpen(QStringLiteral("https://example.org/icones")));
    EXPECT_EQ(platform::RunningOpeners(), 1) << "the call returned before the opener's end";
    ASSERT_TRUE(WaitForTheOpenersEnd());
    EXPECT_EQ(Given(), QStringLiteral("https://example.org/icones"));
    EXPECT_EQ(boxes.Messages().size(), row.opened ? 0u : 1u) << "ShellOpen tells nothing";
}

const OpenerRow kOpeners[] = {
    {"NoProgramTakesTheFile", 3, false},
    {"AProgramTookTheFile", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Exits, ShellOpener, ::testing::ValuesIn(kOpeners),
                         [](const ::testing::TestParamInfo<OpenerRow>& info) { return std::string(info.param.name); });

TEST(Network, HostNameAndAddressShapes)
{
    EXPECT_FALSE(platform::HostName().isEmpty());
    const QString address = platform::LocalIPv4Address();
    if (!address.isEmpty()) {
        EXPECT_EQ(address.split(QLatin1Char('.')).size(), 4) << address.toStdString();
    }
    // The answer depends on the machine; it must only be stable.
    EXPECT_EQ(platform::MachineIsOnline(), platform::MachineIsOnline());
}

} // namespace
