// FileDialogsTest.cpp: the file-dialog seam, its filters and its test sink.
#include "platform/FileDialogs.h"
#include "platform/ScriptedFileDialogs.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Checks how filters written as description|patterns become Qt name filters, how a default
// extension is added, and how scripted answers replace the dialogs on screen. Each FilterCase row
// runs as a test of its own. The other tests call the platform functions directly; while a
// ScriptedFileDialogs lives, the innermost one takes the requests, records them and hands out its
// answers in the order they were queued.
struct FilterCase {
    const char* name;
    const char* filter;
    QStringList expected;
};

class QtFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(QtFilters, EveryPatternAlsoMatchesTheOtherCase)
{
    EXPECT_EQ(platform::QtNameFilters(QString::fromUtf8(GetParam().filter)), GetParam().expected);
}

// Bars separate descriptions from patterns and semicolons separate patterns: *.THF;*.BZ2 gives
// *.THF *.thf *.BZ2 *.bz2, each twin right after its pattern. No twin is added when the pattern
// has no letter or the twin is already listed. The case names become test names, so they must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    FileDialogs, QtFilters,
    ::testing::Values(
        FilterCase{"Empty", "", {}},
        FilterCase{"OnePair", "Filtre import * FIL|*.FIL", {QStringLiteral("Filtre import * FIL (*.FIL *.fil)")}},
        FilterCase{"SeveralPairsAndPatterns",
                   "Fichiers EDIGEO (*.THF)|*.THF|Archives TAR..BZ2 (*.BZ2)|*.BZ2|THF et Archives (THF et BZ2)|*.THF;*.BZ2",
                   {QStringLiteral("Fichiers EDIGEO (*.THF) (*.THF *.thf)"),
                    QStringLiteral("Archives TAR..BZ2 (*.BZ2) (*.BZ2 *.bz2)"),
                    QStringLiteral("THF et Archives (THF et BZ2) (*.THF *.thf *.BZ2 *.bz2)")}},
        FilterCase{"LowerCaseGivesUpper", "Texte|*.txt", {QStringLiteral("Texte (*.txt *.TXT)")}},
        FilterCase{"NoLetterNoTwin", "Tout|*", {QStringLiteral("Tout (*)")}},
        FilterCase{"TwinAlreadyListed", "Shape|*.SHP;*.shp", {QStringLiteral("Shape (*.SHP *.shp)")}},
        FilterCase{"DescriptionWithoutPatternsIsDropped", "Seul", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileDialogs, DefaultExtensionOnlyWhenTheNameHasNone)
{
    EXPECT_EQ(platform::WithDefaultExtension(QStringLiteral("/tmp/modele"), QStringLiteral("MDL")),
              QStringLiteral("/tmp/modele.MDL"));
    // An extension given with its dot does not get a second one.
    EXPECT_EQ(platform::WithDefaultExtension(QStringLiteral("/tmp/modele"), QStringLiteral(".SQL")),
              QStringLiteral("/tmp/modele.SQL"));
    // An extension already there stays, even in another case.
    EXPECT_EQ(platform::WithDefaultExtension(QStringLiteral("/tmp/modele.mdl"), QStringLiteral("MDL")),
              QStringLiteral("/tmp/modele.mdl"));
    // Only the file name counts: the dot in the folder a.b is no extension.
    EXPECT_EQ(platform::WithDefaultExtension(QStringLiteral("/tmp/a.b/modele"), QStringLiteral("MDL")),
              QStringLiteral("/tmp/a.b/modele.MDL"));
    // An empty default leaves the name without a trailing dot.
    EXPECT_EQ(platform::WithDefaultExtension(QStringLiteral("/tmp/modele"), QString()), QStringLiteral("/tmp/modele"));
}

TEST(FileDialogs, ScriptedSinkAnswersInTurnAndRecordsTheRequests)
{
    platform::ScriptedFileDialogs dialogs;
    // Four answers are queued for five dialogs, so the last call finds the script empty.
    dialogs.Choose(QStringList{QStringLiteral("/d/a.THF"), QStringLiteral("/d/b.THF")});
    dialogs.Cancel();
    // The path has no extension, so the DXF of the request must be added to it; the 2 is the
    // filter the user would have switched to from the 1 requested.
    dialogs.Choose(QStringLiteral("/d/sortie"), 2);
    dialogs.Choose(QStringLiteral("/m"));

    EXPECT_EQ(platform::AskOpenFiles(QStringLiteral("Sélection"), QStringLiteral("/d"), QStringLiteral("THF|*.THF"), 3),
              (QStringList{QStringLiteral("/d/a.THF"), QStringLiteral("/d/b.THF")}));
    // The queued cancel reaches the caller as an empty path.
    EXPECT_TRUE(platform::AskOpenFile(QStringLiteral("Un"), QString(), QString()).isEmpty());
    platform::FileDialogRequest save;
    save.kind = platform::FileDialogKind::Save;
    save.defaultExtension = QStringLiteral("DXF");
    save.filterIndex = 1;
    const platform::FileDialogAnswer saved = platform::ShowFileDialog(save);
    EXPECT_TRUE(saved.accepted);
    EXPECT_EQ(saved.paths, QStringList{QStringLiteral("/d/sortie.DXF")});
    EXPECT_EQ(saved.filterIndex, 2);
    EXPECT_EQ(platform::AskFolder(QStringLiteral("Répertoire"), QStringLiteral("/")), QStringLiteral("/m"));
    // The script is used up: cancelled.
    EXPECT_TRUE(platform::AskFolder(QStringLiteral("Encore"), QString()).isEmpty());

    // Cancelled dialogs are recorded too, as is the one asked after the script ran out. This is an
    // ASSERT because the lines below index into the list.
    ASSERT_EQ(dialogs.Requests().size(), 5u);
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Sélection"));
    EXPECT_EQ(dialogs.Requests()[0].initialFolder, QStringLiteral("/d"));
    EXPECT_EQ(dialogs.Requests()[0].filterIndex, 3);
    EXPECT_TRUE(dialogs.Requests()[0].multiSelect);
    EXPECT_EQ(dialogs.Requests()[3].kind, platform::FileDialogKind::Folder);
    EXPECT_EQ(dialogs.Pending(), 0);
}

TEST(FileDialogs, SinkIsRestoredAndTheScreenlessDefaultCancels)
{
    {
        platform::ScriptedFileDialogs outer;
        {
            // The inner sink takes over for its lifetime, and its destructor gives the place back
            // to the outer one.
            platform::ScriptedFileDialogs inner;
            inner.Choose(QStringLiteral("/x"));
            EXPECT_EQ(platform::AskFolder(QString(), QString()), QStringLiteral("/x"));
        }
        outer.Choose(QStringLiteral("/y"));
        EXPECT_EQ(platform::AskFolder(QString(), QString()), QStringLiteral("/y"));
        // One request only: the one answered by the inner sink was not recorded here.
        EXPECT_EQ(outer.Requests().size(), 1u);
    }
    // The tests run offscreen, where the default sink never blocks.
    EXPECT_TRUE(platform::AskSaveFile(QStringLiteral("Nom"), QString(), QStringLiteral("a"), QString(), QString()).isEmpty());
}

} // namespace
