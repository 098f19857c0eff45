// FolderSearchTest.cpp: the folder search of the exchange-selection dialog
// ("Répertoire et sous rep.") and the same search for the batch window
// (ScanFolder), on the shared exchanges and on small folders made for a
// case: which items and lines they give, what they leave out.
#include "tests/edigeo/selection/SelectionFixture.h"

#include "drawing/common/ProgressWindow.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace selectionfixture;

namespace {

// The items the shared data root gives: every loose exchange by its .THF,
// every archive by its one .THF member as tar lists it.
QStringList SharedItems()
{
    QStringList items;
    for (const RealExchange& exchange : RealExchanges())
        items.append(exchange.archive.isEmpty() ? QStringLiteral("|>") + exchange.thf
                                                : exchange.archive + QStringLiteral("|-->") + exchange.thf);
    return items;
}

QString Root()
{
    return TestData(QString());
}

using FolderSearch = SelectionTest;

} // namespace

TEST_F(FolderSearch, SharedExchangesGiveOneTickedLinePerExchange)
{
    platform::ScriptedFileDialogs dialogs;
    dialogs.Choose(Root());
    TFOuvre dialog(*reader);
    dialog.Button3->click();

    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].kind, platform::FileDialogKind::Folder);
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Sélection du répertoire racine"));
    const QStringList expected = SharedItems();
    ASSERT_EQ(expected.size(), 15);
    EXPECT_EQ(ItemTexts(dialog), expected);
    int loose = 0;
    for (const QString& item : expected)
        loose += item.startsWith(QLatin1String("|>"));
    EXPECT_EQ(loose, 5);

    // Each line: "..." and the path from the separator after the root on.
    const QString root = QDir::cleanPath(Root());
    QStringList lines;
    for (const stExchangeItem& item : dialog.Entries) {
        const QString shown = item.archive.isEmpty() ? item.path : item.archive + QStringLiteral("|-->") + item.path;
        ASSERT_TRUE(shown.startsWith(root + u'/')) << shown.toStdString();
        lines.append(QStringLiteral("...") + shown.mid(root.size()));
    }
    EXPECT_EQ(LineTexts(dialog), lines);
    EXPECT_EQ(TickedLines(dialog), 15);
    for (int i = 0; i < dialog.clbFic->count(); ++i)
        EXPECT_EQ(dialog.clbFic->item(i)->data(TFOuvre::kItemRole).toInt(), i);
    EXPECT_EQ(dialog.LabNb->text(), QStringLiteral("15 Fichiers trouvé(s)"));
    EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("Répertoire racine :\n") + Root());
    EXPECT_TRUE(reader->Progress->Label2->text().endsWith(QStringLiteral("15 fichiers")))
        << reader->Progress->Label2->text().toStdString();
    // Nothing reached the reader yet.
    EXPECT_TRUE(reader->ExchangePaths.isEmpty());
}

// The batch window's search: the same items, and nothing on the window.
TEST_F(FolderSearch, ScanFolderGivesTheSameItemsWithoutLines)
{
    TFOuvre dialog(*reader);
    EXPECT_EQ(dialog.ScanFolder(Root()), 0);
    EXPECT_EQ(ItemTexts(dialog), SharedItems());
    EXPECT_EQ(dialog.clbFic->count(), 0);
    EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("Répertoire racine :"));
    EXPECT_TRUE(dialog.LabNb->text().isEmpty());
    EXPECT_EQ(dialog.SkippedNames, 0);
    EXPECT_TRUE(reader->Progress->Label2->text().endsWith(QStringLiteral("15 fichiers")));
}

namespace {

// Small folders, each showing one rule of the search: the folder made for
// the case holds the files named (a name ending in "/" is a folder).
struct SearchCase {
    const char* name;
    std::vector<const char*> files;
    // The items expected, relative to the root ("|>" added for files).
    std::vector<const char*> items;
};

void PrintTo(const SearchCase& c, std::ostream* out)
{
    *out << c.name;
}

class SearchCases : public SelectionTest, public ::testing::WithParamInterface<SearchCase> {};

} // namespace

TEST_P(SearchCases, FindsWhatTheRuleSays)
{
    const SearchCase& c = GetParam();
    QTemporaryDir root;
    for (const char* file : c.files) {
        const QString name = QString::fromUtf8(file);
        if (name.endsWith(u'/'))
            QDir(root.path()).mkpath(name);
        else
            ASSERT_TRUE(WriteLines(root.filePath(name), {QStringLiteral("BOMT 12:E0000A01.THF")}));
    }
    QStringList expected;
    for (const char* item : c.items)
        expected.append(QStringLiteral("|>") + root.path() + u'/' + QString::fromUtf8(item));
    TFOuvre dialog(*reader);
    EXPECT_EQ(dialog.ScanTree(root.path()), expected.size());
    EXPECT_EQ(ItemTexts(dialog), expected);
    EXPECT_EQ(TickedLines(dialog), expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Folders, SearchCases,
    ::testing::Values(
        SearchCase{"HeadersInTheRoot", {"A.THF", "B.THF"}, {"A.THF", "B.THF"}},
        SearchCase{"RootBeforeItsSubFolders", {"a/E1.THF", "Z.THF", "b/E2.THF"}, {"Z.THF", "a/E1.THF", "b/E2.THF"}},
        SearchCase{"DotFolderSkipped", {".cache/E1.THF", "lot/E2.THF"}, {"lot/E2.THF"}},
        SearchCase{"DeeperFoldersNotSearched", {"lot/inner/E3.THF", "lot/E2.THF"}, {"lot/E2.THF"}},
        SearchCase{"ExtensionInAnyCase", {"lot/a.thf", "lot/b.Thf", "lot/c.txt"}, {"lot/a.thf", "lot/b.Thf"}},
        SearchCase{"EmptySubFolder", {"empty/"}, {}},
        SearchCase{"FoldersInNameOrder", {"b/E2.THF", "a/E1.THF"}, {"a/E1.THF", "b/E2.THF"}},
        SearchCase{"FolderNamedLikeAHeader", {"lot/X.THF/"}, {}}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// The folder a user downloads the sheets into holds their archives
// directly: the dialog's search and the batch window's find them, in name
// order.
TEST_F(FolderSearch, AFolderOfArchivesListsTheirExchanges)
{
    QTemporaryDir root;
    QStringList expected;
    for (const RealExchange& exchange : RealExchanges()) {
        if (exchange.archive.isEmpty())
            continue;
        const QString copy = root.filePath(QFileInfo(exchange.archive).fileName());
        if (!QFileInfo::exists(copy))
            ASSERT_TRUE(QFile::link(exchange.archive, copy));
        expected.append(copy + QStringLiteral("|-->") + exchange.thf);
    }
    ASSERT_EQ(expected.size(), 10);
    expected.sort();

    platform::ScriptedFileDialogs dialogs;
    dialogs.Choose(root.path());
    TFOuvre dialog(*reader);
    dialog.Button3->click();
    EXPECT_EQ(ItemTexts(dialog), expected);
    EXPECT_EQ(dialog.LabNb->text(), QStringLiteral("10 Fichiers trouvé(s)"));

    TFOuvre batch(*reader);
    batch.ScanFolder(root.path());
    EXPECT_EQ(ItemTexts(batch), expected);
}

// A file with a .BZ2 extension that is no archive adds nothing and says
// nothing.
TEST_F(FolderSearch, UnreadableArchiveAddsNothing)
{
    platform::ScriptedMessages messages;
    QTemporaryDir root;
    ASSERT_TRUE(WriteLines(root.filePath(QStringLiteral("lot/broken.tar.bz2")), {QStringLiteral("not bzip2")}));
    TFOuvre dialog(*reader);
    EXPECT_EQ(dialog.ScanTree(root.path()), 0);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(FolderSearch, CancelledFolderDialogSearchesNothing)
{
    platform::ScriptedFileDialogs dialogs;
    dialogs.Choose(Root());
    dialogs.Cancel();
    TFOuvre dialog(*reader);
    dialog.Button3->click();
    ASSERT_EQ(dialog.Entries.size(), 15u);
    // A new search starts afresh, even when it is cancelled.
    dialog.Button3->click();
    EXPECT_TRUE(dialog.Entries.empty());
    EXPECT_EQ(dialog.clbFic->count(), 0);
    EXPECT_EQ(dialog.Memo1->toPlainText(), QStringLiteral("Répertoire racine :"));
}

// The batch file list keeps text items: names that its reading would split
// elsewhere are left out and counted; the dialog's own lines keep them, as
// pairs.
TEST_F(FolderSearch, NamesWithSeparatorsStayOutOfTheBatchList)
{
    QTemporaryDir root;
    ASSERT_TRUE(WriteLines(root.filePath(QStringLiteral("lot/E1.THF")), {QStringLiteral("BOMT 12:E1.THF")}));
    ASSERT_TRUE(WriteLines(root.filePath(QStringLiteral("lot/a>b.THF")), {QStringLiteral("BOMT 12:E2.THF")}));
    ASSERT_TRUE(WriteLines(root.filePath(QStringLiteral("l|t/E3.THF")), {QStringLiteral("BOMT 12:E3.THF")}));
    TFOuvre batch(*reader);
    batch.ScanFolder(root.path());
    EXPECT_EQ(ItemTexts(batch), QStringList{QStringLiteral("|>") + root.path() + QStringLiteral("/lot/E1.THF")});
    EXPECT_EQ(batch.SkippedNames, 2);

    TFOuvre dialog(*reader);
    EXPECT_EQ(dialog.ScanTree(root.path()), 3);
    ASSERT_EQ(dialog.Entries.size(), 3u);
    EXPECT_EQ(dialog.Entries[1].path, root.path() + QStringLiteral("/lot/a>b.THF"));
    EXPECT_EQ(dialog.Entries[2].path, root.path() + QStringLiteral("/l|t/E3.THF"));
}
