// FileButtonTest.cpp: the file button of the exchange-selection dialog
// ("Ajouter des fichiers "): the open dialog it asks for, the lines and
// items of the files picked, the main window's progress bar, the folder the
// export windows offer afterwards, and the check list around them (hint,
// count label, "Select/Deselect").
#include "tests/edigeo/selection/SelectionFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

using namespace selectionfixture;

namespace {

class FileButton : public SelectionTest {
protected:
    // Picks the files with the file button of a dialog.
    void Pick(TFOuvre& dialog, const QStringList& files)
    {
        dialogs.Choose(files);
        dialog.Button1->click();
    }

    platform::ScriptedFileDialogs dialogs;
};

} // namespace

TEST_F(FileButton, HeaderArchiveAndOtherFile)
{
    QTemporaryDir other;
    const QString text = other.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteLines(text, {QStringLiteral("rien")}));
    SelectionInitialDir = QStringLiteral("/data/lots/");
    TFOuvre dialog(*reader);
    Pick(dialog, {kEdab01, kAb01Archive, text});

    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const platform::FileDialogRequest& asked = dialogs.Requests()[0];
    EXPECT_EQ(asked.kind, platform::FileDialogKind::Open);
    EXPECT_EQ(asked.title, QStringLiteral("Sélection des fichiers EDIGEO"));
    EXPECT_EQ(asked.initialFolder, QStringLiteral("/data/lots/"));
    EXPECT_EQ(asked.filter, QStringLiteral("Fichiers EDIGEO (*.THF)|*.THF|Archives TAR..BZ2 (*.BZ2)|*.BZ2|"
                                           "THF et Archives (THF et BZ2)|*.THF;*.BZ2"));
    EXPECT_EQ(asked.filterIndex, 3);
    EXPECT_TRUE(asked.multiSelect);

    EXPECT_EQ(LineTexts(dialog),
              QStringList({QStringLiteral("E000AB01.THF"), QStringLiteral("edigeo-25354000AB01.tar.bz2==>E000AB01.THF")}));
    EXPECT_EQ(ItemTexts(dialog), QStringList({QStringLiteral("|>") + kEdab01,
                                              kAb01Archive + QStringLiteral("|-->E000AB01.THF")}));
    EXPECT_EQ(TickedLines(dialog), 2);
    EXPECT_EQ(LastSelectionFolder, TestData(QStringLiteral("geotools-EDAB01/")));
    EXPECT_EQ(scopes->mainWindow.positions, QList<int>({0, 1, 2}));
    EXPECT_EQ(dialog.Jauge->maximum(), 3);
    EXPECT_TRUE(dialog.Jauge->isHidden());

    // A click on a line makes its item's full text the list's hint.
    dialog.show();
    QListWidgetItem* second = dialog.clbFic->item(1);
    QTest::mouseClick(dialog.clbFic->viewport(), Qt::LeftButton, {},
                      dialog.clbFic->visualItemRect(second).center());
    EXPECT_EQ(dialog.clbFic->toolTip(), kAb01Archive + QStringLiteral("|-->E000AB01.THF"));

    second->setCheckState(Qt::Unchecked);
    EXPECT_EQ(dialog.LabNb->text(), QStringLiteral("2 Fichiers trouvé(s)  1 sélectionné(s)"));
    dialog.ckTous->click();
    EXPECT_EQ(TickedLines(dialog), 0);
    EXPECT_EQ(dialog.LabNb->text(), QStringLiteral("2 Fichiers trouvé(s)  0 sélectionné(s)"));
    dialog.ckTous->click();
    EXPECT_EQ(TickedLines(dialog), 2);
    EXPECT_EQ(dialog.LabNb->text(), QStringLiteral("2 Fichiers trouvé(s)  2 sélectionné(s)"));
    dialog.hide();
}

// Lines add up over the uses of the button, the same file twice included;
// the folder kept is the first pick's of the last use.
TEST_F(FileButton, PicksAddUp)
{
    TFOuvre dialog(*reader);
    Pick(dialog, {kEdab01});
    Pick(dialog, {k0B02, kEdab01});
    EXPECT_EQ(ItemTexts(dialog), QStringList({QStringLiteral("|>") + kEdab01, QStringLiteral("|>") + k0B02,
                                              QStringLiteral("|>") + kEdab01}));
    EXPECT_EQ(LastSelectionFolder, TestData(QStringLiteral("edigeotogeojson-38004-0B02/")));
    EXPECT_EQ(scopes->mainWindow.positions, QList<int>({0, 0, 1}));
}

TEST_F(FileButton, CancelledPickAddsNothing)
{
    LastSelectionFolder = QStringLiteral("/before/");
    TFOuvre dialog(*reader);
    dialogs.Cancel();
    dialog.Button1->click();
    EXPECT_TRUE(dialog.Entries.empty());
    EXPECT_EQ(LastSelectionFolder, QStringLiteral("/before/"));
    EXPECT_TRUE(scopes->mainWindow.positions.isEmpty());
    EXPECT_TRUE(dialog.Jauge->isHidden());
}

namespace {

// Archives made with tar: each .THF member is one line; the member names
// are compared exactly, so ".thf" members add nothing.
struct ArchiveCase {
    const char* name;
    std::vector<const char*> members;
    std::vector<const char*> lines; // the member names listed
};

void PrintTo(const ArchiveCase& c, std::ostream* out)
{
    *out << c.name;
}

class ArchivePick : public FileButton, public ::testing::WithParamInterface<ArchiveCase> {};

} // namespace

TEST_P(ArchivePick, OneLinePerHeaderMember)
{
    const ArchiveCase& c = GetParam();
    QTemporaryDir folder;
    std::vector<std::pair<QString, QByteArray>> members;
    for (const char* member : c.members)
        members.emplace_back(QString::fromUtf8(member), QByteArray("BOMT 12:E0000A01.THF\r\n"));
    const QString archive = folder.filePath(QStringLiteral("lots.tar.bz2"));
    ASSERT_TRUE(tarfixture::MakeArchive(folder.path(), archive, members));
    TFOuvre dialog(*reader);
    Pick(dialog, {archive});
    QStringList lines, items;
    for (const char* member : c.lines) {
        lines.append(QStringLiteral("lots.tar.bz2==>") + QString::fromUtf8(member));
        items.append(archive + QStringLiteral("|-->") + QString::fromUtf8(member));
    }
    EXPECT_EQ(LineTexts(dialog), lines);
    EXPECT_EQ(ItemTexts(dialog), items);
    EXPECT_EQ(TickedLines(dialog), lines.size());
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ArchivePick,
    ::testing::Values(ArchiveCase{"ThreeHeaders", {"E1.THF", "E1T1.VEC", "E2.THF", "E3.THF"},
                                  {"E1.THF", "E2.THF", "E3.THF"}},
                      ArchiveCase{"LowerCaseHeaders", {"e1.thf", "e2.thf"}, {}},
                      ArchiveCase{"HeaderInAFolder", {"lot/E1.THF"}, {"lot/E1.THF"}}),
    [](const ::testing::TestParamInfo<ArchiveCase>& info) { return std::string(info.param.name); });
