// SelectionEndTest.cpp: how the exchange-selection dialog ends: OK hands
// the ticked exchanges to the reader (a reading of them then gives OGR's
// figures) and keeps the folder of the file picker in [Lire] "InitDir";
// Cancel and "Batch" hand over nothing.
#include "tests/edigeo/selection/SelectionFixture.h"

#include <QTimer>

using namespace selectionfixture;

namespace {

class SelectionEnd : public DrawnSelectionTest {
protected:
    void Pick(TFOuvre& dialog, const QStringList& files)
    {
        dialogs.Choose(files);
        dialog.Button1->click();
    }
    platform::ScriptedFileDialogs dialogs;
};

// Runs the dialog modally; click runs once it is shown.
int RunModal(TFOuvre& dialog, const std::function<void()>& click)
{
    QTimer::singleShot(0, &dialog, click);
    return dialog.exec();
}

} // namespace

// The archive/member pairing reaches the reader: every label counts the
// objects of both exchanges.
TEST_F(SelectionEnd, OkThenReadingGivesBothExchanges)
{
    TFOuvre dialog(Reader());
    Pick(dialog, {kEdab01, kAb01Archive});
    EXPECT_EQ(RunModal(dialog, [&] { dialog.BitBtn1->click(); }), 1);
    EXPECT_EQ(Reader().ExchangePaths, QStringList({kEdab01, QStringLiteral("E000AB01.THF")}));
    EXPECT_EQ(Reader().ExchangeArchives, QStringList({QString(), kAb01Archive}));
    EXPECT_EQ(Reader().ExchangeStates, QStringLiteral("00"));
    EXPECT_TRUE(dialog.Entries.empty()) << "the items go with the dialog's use";

    ReadChosen();
    EXPECT_EQ(Reader().ExchangeStates, QStringLiteral("11"));
    const auto expected = OgrObjectsPerLabel(Reader(), {QStringLiteral("EDAB01"), QStringLiteral("25354-AB01")});
    ASSERT_FALSE(expected.empty());
    for (const auto& [label, count] : expected)
        EXPECT_EQ(DrawnObjects(Reader(), label), count) << label.toStdString();
    EXPECT_EQ(DrawnObjects(Reader(), QStringLiteral("H_11_4_0")), 169);
    EXPECT_EQ(DrawnObjects(Reader(), QStringLiteral("A_1_0_5")), 16);
}

// A folder whose name holds ">" would split a text item in the wrong
// place; the reader is given the pair itself.
TEST_F(SelectionEnd, FolderNameWithSeparatorReadsTheSameExchange)
{
    QTemporaryDir copy;
    const QString folder = copy.filePath(QStringLiteral("lot>ab|01"));
    QDir().mkpath(folder);
    const QDir source(QFileInfo(kEdab01).absolutePath());
    for (const QString& name : source.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(source.filePath(name), folder + u'/' + name));
    TFOuvre dialog(Reader());
    Pick(dialog, {folder + QStringLiteral("/E000AB01.THF")});
    dialog.BitBtn1->click();
    ASSERT_EQ(Reader().ExchangePaths, QStringList{folder + QStringLiteral("/E000AB01.THF")});
    ReadChosen();
    EXPECT_EQ(DrawnObjects(Reader(), QStringLiteral("H_11_4_0")), 155);
}

TEST_F(SelectionEnd, OkWithoutTickedLineAppendsNothing)
{
    TFOuvre dialog(Reader());
    Pick(dialog, {kEdab01});
    dialog.ckTous->click();
    EXPECT_EQ(RunModal(dialog, [&] { dialog.BitBtn1->click(); }), 1);
    EXPECT_TRUE(Reader().ExchangePaths.isEmpty());
    EXPECT_TRUE(Reader().ExchangeStates.isEmpty());
}

TEST_F(SelectionEnd, OkClearsBatchRunning)
{
    Reader().BatchRunning = 1;
    TFOuvre dialog(Reader());
    dialog.BitBtn1->click();
    EXPECT_EQ(Reader().BatchRunning, 0);
}

TEST_F(SelectionEnd, CancelHandsOverNothing)
{
    TFOuvre dialog(Reader());
    Pick(dialog, {kEdab01, kAb01Archive});
    EXPECT_EQ(RunModal(dialog, [&] { dialog.BitBtn2->click(); }), 2);
    EXPECT_TRUE(dialog.Entries.empty());
    EXPECT_TRUE(Reader().ExchangePaths.isEmpty());
    EXPECT_TRUE(Reader().ExchangeArchives.isEmpty());
    EXPECT_EQ(scopes->mainWindow.batchRuns, 0);
}

// "Batch": the dialog hides, the main window's batch command runs once,
// then the dialog ends with 10; the exchanges picked are not used.
TEST_F(SelectionEnd, BatchHandsOverToTheMainWindow)
{
    TFOuvre dialog(Reader());
    Pick(dialog, {kEdab01});
    bool hiddenDuringRun = false;
    struct Watch : MainWindowRecorder {
        TFOuvre* dialog = nullptr;
        bool* hidden = nullptr;
        void MLancerExecute() override
        {
            MainWindowRecorder::MLancerExecute();
            *hidden = !dialog->isVisible();
        }
    } watch;
    watch.dialog = &dialog;
    watch.hidden = &hiddenDuringRun;
    EXPECT_EQ(RunModal(dialog, [&] { dialog.Button6->click(); }), TFOuvre::kBatchResult);
    EXPECT_EQ(watch.batchRuns, 1);
    EXPECT_TRUE(hiddenDuringRun);
    EXPECT_TRUE(Reader().ExchangePaths.isEmpty());
}

TEST_F(SelectionEnd, BatchWithoutMainWindowEndsAlike)
{
    MainWindowService = nullptr;
    TFOuvre dialog(Reader());
    EXPECT_EQ(RunModal(dialog, [&] { dialog.Button6->click(); }), TFOuvre::kBatchResult);
}

namespace {

// [Lire] "InitDir" after OK: the folder of ticked line 0, then the folder of
// each ticked archive; untouched otherwise. Each case reads the file back.
struct InitDirCase {
    const char* name;
    std::vector<int> picks;  // 0 geotools-EDAB01, 1 38004-0B02, 2 the archive of 25354-AB01
    std::vector<int> ticked; // the lines left ticked
    int expected;            // the pick whose folder is kept, -1 for the earlier value
};

void PrintTo(const InitDirCase& c, std::ostream* out)
{
    *out << c.name;
}

class InitDirTable : public SelectionTest, public ::testing::WithParamInterface<InitDirCase> {};

} // namespace

TEST_P(InitDirTable, KeepsTheFolderOfTheRule)
{
    const InitDirCase& c = GetParam();
    const QStringList files = {kEdab01, k0B02, kAb01Archive};
    const QString ini = SettingsFolder + QStringLiteral("/Edigeo.ini");
    ASSERT_TRUE(platform::IniFile(ini).WriteString(QStringLiteral("Lire"), QStringLiteral("InitDir"),
                                                   QStringLiteral("/avant/")));
    platform::ScriptedFileDialogs dialogs;
    QStringList picks;
    for (int p : c.picks)
        picks.append(files[p]);
    dialogs.Choose(picks);
    TFOuvre dialog(*reader);
    dialog.Button1->click();
    for (int i = 0; i < dialog.clbFic->count(); ++i)
        dialog.clbFic->item(i)->setCheckState(
            std::find(c.ticked.begin(), c.ticked.end(), i) != c.ticked.end() ? Qt::Checked : Qt::Unchecked);
    dialog.BitBtn1->click();
    const QString expected = c.expected < 0 ? QStringLiteral("/avant/")
                                            : QFileInfo(files[c.expected]).absolutePath() + u'/';
    EXPECT_EQ(platform::IniFile(ini).ReadString(QStringLiteral("Lire"), QStringLiteral("InitDir"), QString()),
              expected);
    EXPECT_EQ(reader->ExchangePaths.size(), qsizetype(c.ticked.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InitDirTable,
    ::testing::Values(InitDirCase{"FirstLineHeader", {0, 1}, {0}, 0},
                      InitDirCase{"FirstLineArchiveMember", {2, 0}, {0}, 2},
                      InitDirCase{"FirstLineHeaderThenArchive", {0, 2}, {0, 1}, 2},
                      InitDirCase{"LaterArchiveOnly", {0, 1, 2}, {1, 2}, 2},
                      InitDirCase{"LaterHeadersOnly", {0, 1}, {1}, -1},
                      InitDirCase{"NothingTicked", {0, 2}, {}, -1}),
    [](const ::testing::TestParamInfo<InitDirCase>& info) { return std::string(info.param.name); });
