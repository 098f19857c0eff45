// FilterFileTest.cpp: the .FIL import filter the window saves and loads, and
// what it then changes in later readings (checked against OGR's figures):
// a saved filter survives a Reset through the default file, classes kept
// from earlier readings follow a filter chosen since, "Sans filtre" reads
// everything again, OK whose save is cancelled, and the edge cases of the
// file and of small class lists.
#include "tests/edigeo/selection/SelectionFixture.h"

#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"

#include <QCheckBox>
#include <QAction>
#include <QLineEdit>
#include <QTest>

using namespace selectionfixture;

namespace {

const QString kDefaultFilter = QStringLiteral("Filtre Import.FIL");

class FilterFile : public DrawnSelectionTest {
protected:
    void Read(const QString& thf, const QString& archive = QString())
    {
        AddExchange(Reader(), thf, archive);
        ReadChosen();
    }
    QString Inconnu(const QString& name) const
    {
        return QStringLiteral("Fichier ") + SettingsFolder + u'/' + name + QStringLiteral(" inconnu");
    }

    platform::ScriptedFileDialogs dialogs;
};

// Every line "LAB|1" or "LAB|0" of the table's rows, in row order.
QStringList RowLines(const TFFiltre& window)
{
    QStringList lines;
    for (const QTreeWidgetItem* row : window.LabelRows())
        lines.append(row->text(TFFiltre::kLabelColumn) + (IsTicked(row) ? QStringLiteral("|1") : QStringLiteral("|0")));
    return lines;
}

} // namespace

// Round trip: buildings and linked texts unticked, OK, saved under the
// proposed name; after a Reset a new window loads that default filter, and
// the next reading of the exchange goes without its buildings and texts.
TEST_F(FilterFile, SavedFilterChangesTheNextReading)
{
    platform::ScriptedMessages messages;
    Read(kEdab01);
    ASSERT_EQ(DrawnObjects(Reader(), QStringLiteral("E_2_1_0")), 107);
    ASSERT_EQ(DrawnTexts(Reader()), 248);
    QStringList expected;
    {
        TFFiltre window(Reader());
        window.show();
        Tick(RowOf(window, QStringLiteral("E_2_1_0")), false);
        window.CkEnvoi->click();
        expected = QStringList{QStringLiteral("0")} + RowLines(window);
        dialogs.Choose(SettingsFolder + QStringLiteral("/Filtre Import.CSV"));
        window.BitBtn2->click();
        EXPECT_EQ(window.result(), 1);
        EXPECT_FALSE(window.Grouped()) << "a save leaves the table ungrouped";
    }
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const platform::FileDialogRequest& asked = dialogs.Requests()[0];
    EXPECT_EQ(asked.kind, platform::FileDialogKind::Save);
    EXPECT_EQ(asked.title, QStringLiteral("Filtre pour importation"));
    EXPECT_EQ(asked.initialFolder, SettingsFolder);
    EXPECT_EQ(asked.fileName, QStringLiteral("Filtre Import"));
    EXPECT_EQ(asked.filter, QStringLiteral("Filtre import * FIL|*.FIL"));
    EXPECT_EQ(asked.defaultExtension, QStringLiteral("CSV"));
    EXPECT_TRUE(asked.overwritePrompt);

    EXPECT_EQ(ReadLines(scopes->settings.File(kDefaultFilter)), expected);
    EXPECT_EQ(expected.size(), 22);
    EXPECT_TRUE(expected.contains(QStringLiteral("E_2_1_0|0")));
    EXPECT_EQ(Reader().Filter, expected);
    EXPECT_EQ(Reader().FilterName, kDefaultFilter);
    EXPECT_EQ(Reader().LoadLinkedTexts, 0);

    Reader().Reset();
    EXPECT_TRUE(Reader().Filter.isEmpty());
    {
        TFFiltre window(Reader());
        EXPECT_EQ(Reader().Filter, expected) << "the default filter is loaded at construction";
        EXPECT_FALSE(window.CkEnvoi->isChecked());
        window.show();
        EXPECT_TRUE(window.LabelRows().isEmpty());
        window.close();
        EXPECT_EQ(window.result(), 0);
    }
    Read(kEdab01);
    EXPECT_EQ(DrawnObjects(Reader(), QStringLiteral("E_2_1_0")), 0);
    EXPECT_EQ(DrawnObjects(Reader(), QStringLiteral("H_11_4_0")), 155);
    EXPECT_EQ(DrawnTexts(Reader()), 0) << "linked texts stay off after the Reset";
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// "Sans filtre": no filter, linked texts on, every label read again; a class
// hidden meanwhile is shown again.
TEST_F(FilterFile, WithoutFilterEveryLabelCounts)
{
    Reader().Filter = {QStringLiteral("0"), QStringLiteral("E_2_1_0|0"), QStringLiteral("H_11_4_0|0")};
    Reader().FilterName = QStringLiteral("Ancien.FIL");
    Reader().LoadLinkedTexts = 0;
    Read(kEdab01);
    ASSERT_EQ(DrawnObjects(Reader(), QStringLiteral("H_11_4_0")), 0);
    cDefinition* parcels = Reader().Classes.FindByKey(QStringLiteral("H_11_4_0|4"));
    ASSERT_TRUE(parcels);
    {
        TFFiltre window(Reader());
        window.show();
        window.CheckBox1->setCheckState(Qt::Unchecked);
        EXPECT_EQ(parcels->VIS, 0);
        window.BitBtn3->click();
        EXPECT_EQ(window.result(), 2);
        EXPECT_EQ(window.CheckBox1->checkState(), Qt::Checked);
    }
    EXPECT_EQ(parcels->VIS, 1);
    EXPECT_TRUE(Reader().Filter.isEmpty());
    EXPECT_TRUE(Reader().FilterName.isEmpty());
    EXPECT_EQ(Reader().LoadLinkedTexts, 1);
    EXPECT_EQ(parcels->ImportFlag, 1);
    EXPECT_TRUE(dialogs.Requests().empty());

    Reader().Reset();
    Read(kEdab01);
    const auto expected = OgrObjectsPerLabel(Reader(), {QStringLiteral("EDAB01")});
    for (const auto& [label, count] : expected)
        EXPECT_EQ(DrawnObjects(Reader(), label), count) << label.toStdString();
    EXPECT_EQ(DrawnTexts(Reader()), 248);
}

// Without a Reset: the classes kept from geotools-EDAB01 take the filter
// saved afterwards, so the next exchange loads none of its buildings; once
// the filter is dropped the one after loads them all.
TEST_F(FilterFile, KeptClassesFollowTheFilterChosenSince)
{
    Read(kEdab01);
    {
        TFFiltre window(Reader());
        window.show();
        Tick(RowOf(window, QStringLiteral("E_2_1_0")), false);
        dialogs.Choose(SettingsFolder + QStringLiteral("/Sans bâti"));
        platform::ScriptedMessages messages;
        window.BitBtn2->click();
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
        EXPECT_EQ(Reader().FilterName, QStringLiteral("Sans bâti.FIL"));
    }
    for (const cDefinition* definition : Reader().Classes.InKeyOrder()) {
        if (definition->LAB == QLatin1String("E_2_1_0")) {
            EXPECT_EQ(definition->ImportFlag, 0) << definition->GetKey().toStdString();
        }
    }
    const int before = DrawnObjects(Reader(), QStringLiteral("E_2_1_0"));
    EXPECT_EQ(before, 107);
    Read(k0B01);
    EXPECT_EQ(DrawnObjects(Reader(), QStringLiteral("E_2_1_0")), before) << "none of the 98 buildings of 0B01";
    EXPECT_EQ(DrawnObjects(Reader(), QStringLiteral("H_11_4_0")), 155 + 111);

    {
        TFFiltre window(Reader());
        window.show();
        window.BitBtn3->click();
    }
    Read(k0B02);
    EXPECT_EQ(DrawnObjects(Reader(), QStringLiteral("E_2_1_0")), before + 6);
}

// OK whose save dialog is cancelled takes nothing from the table: the file
// named in the edit is loaded again when it exists, or the box says it
// does not.
TEST_F(FilterFile, OkWithSaveCancelled)
{
    const QStringList saved = {QStringLiteral("1"), QStringLiteral("E_2_1_0|0")};
    ASSERT_TRUE(WriteFilterFile(scopes->settings.File(kDefaultFilter), saved));
    Read(kEdab01);
    platform::ScriptedMessages messages;
    {
        TFFiltre window(Reader());
        window.show();
        Tick(RowOf(window, QStringLiteral("H_11_4_0")), false);
        window.CkEnvoi->setChecked(false);
        dialogs.Cancel();
        window.BitBtn2->click();
        EXPECT_EQ(window.result(), 1);
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Reader().Filter, saved);
    EXPECT_EQ(Reader().FilterName, kDefaultFilter);
    EXPECT_EQ(Reader().LoadLinkedTexts, 1) << "line 1 of the file reloaded";
}

TEST_F(FilterFile, OkWithSaveCancelledAndNoFile)
{
    const QStringList before = {QStringLiteral("1"), QStringLiteral("H_11_4_0|0")};
    Reader().Filter = before;
    platform::ScriptedMessages messages;
    TFFiltre window(Reader());
    window.show();
    dialogs.Cancel();
    window.BitBtn2->click();
    EXPECT_EQ(messages.Texts(), QStringList{Inconnu(kDefaultFilter)});
    EXPECT_EQ(Reader().Filter, before);
    EXPECT_EQ(Reader().FilterName, kDefaultFilter);
}

// The file-name edit: a name is looked for in the settings folder with the
// extension .FIL; a save elsewhere is saved, then not found there.
TEST_F(FilterFile, FileNameEdit)
{
    ASSERT_TRUE(WriteFilterFile(scopes->settings.File(QStringLiteral("Rues.FIL")),
                                {QStringLiteral("0"), QStringLiteral("A_1_0_5|0")}));
    platform::ScriptedMessages messages;
    TFFiltre window(Reader());
    window.show();
    // Typed, then taken when the edit loses the focus: the folder is
    // dropped, the extension added.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
    window.OpenCSV->setFocus();
    window.OpenCSV->selectAll();
    QTest::keyClicks(window.OpenCSV, QStringLiteral("/ailleurs/Rues"));
    EXPECT_TRUE(messages.Texts().isEmpty()) << "nothing is looked for while typing";
    window.Edit1->setFocus();
    EXPECT_EQ(window.OpenCSV->text(), QStringLiteral("Rues"));
    EXPECT_EQ(Reader().Filter, QStringList({QStringLiteral("0"), QStringLiteral("A_1_0_5|0")}));
    EXPECT_FALSE(window.CkEnvoi->isChecked());
    EXPECT_TRUE(messages.Texts().isEmpty());

    // Its button: the dialog starts in the settings folder.
    QTemporaryDir elsewhere;
    dialogs.Choose(elsewhere.filePath(QStringLiteral("Autre.FIL")));
    window.OpenCSV->actions().first()->trigger();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].kind, platform::FileDialogKind::Open);
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Filtre pour importation"));
    EXPECT_EQ(dialogs.Requests()[0].initialFolder, SettingsFolder);
    EXPECT_EQ(dialogs.Requests()[0].defaultExtension, QStringLiteral("FIL"));
    EXPECT_EQ(messages.Texts(), QStringList{Inconnu(QStringLiteral("Autre.FIL"))});

    // "&Sauve " elsewhere writes the file there, then the box.
    messages.Clear();
    dialogs.Choose(elsewhere.filePath(QStringLiteral("Copie")));
    window.bSauve->click();
    EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath(QStringLiteral("Copie.FIL"))));
    EXPECT_EQ(Reader().FilterName, elsewhere.filePath(QStringLiteral("Copie.FIL")));
    EXPECT_EQ(window.OpenCSV->text(), QStringLiteral("Copie.FIL"));
    EXPECT_EQ(messages.Texts(), QStringList{Inconnu(QStringLiteral("Copie.FIL"))});
    window.close();
}

namespace {

// The first line of a .FIL as the window loads it.
struct FirstLineCase {
    const char* name;
    const char* first;
    bool linkedTexts;
};

void PrintTo(const FirstLineCase& c, std::ostream* out)
{
    *out << '"' << c.first << '"';
}

class FilterFirstLine : public SelectionTest, public ::testing::WithParamInterface<FirstLineCase> {};

} // namespace

TEST_P(FilterFirstLine, DecidesTheLinkedTexts)
{
    const FirstLineCase& c = GetParam();
    const QStringList lines = {QString::fromUtf8(c.first), QStringLiteral("E_2_1_0|0")};
    ASSERT_TRUE(WriteFilterFile(SettingsFolder + QStringLiteral("/Filtre Import.FIL"), lines));
    TFFiltre window(*reader);
    EXPECT_EQ(window.CkEnvoi->isChecked(), c.linkedTexts);
    EXPECT_EQ(reader->Filter, lines);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FilterFirstLine,
    ::testing::Values(FirstLineCase{"Zero", "0", false}, FirstLineCase{"One", "1", true},
                      FirstLineCase{"NotANumber", "x", true}, FirstLineCase{"Empty", "", true},
                      FirstLineCase{"OtherNumber", "2", true}),
    [](const ::testing::TestParamInfo<FirstLineCase>& info) { return std::string(info.param.name); });

// Filters are read as UTF-8, or as Windows-1252 when they are not; a file
// far too large for a filter is refused with a box.
TEST_F(SelectionTest, FilterEncodingsAndSize)
{
    const QString path = SettingsFolder + QStringLiteral("/Accents.FIL");
    tarfixture::WriteFile(SettingsFolder, QStringLiteral("Accents.FIL"), QByteArray("1\r\nB\xE2timent|0\r\n"));
    QStringList lines;
    ASSERT_EQ(ReadFilterFile(path, lines), FilterFileStatus::Read);
    EXPECT_EQ(lines, QStringList({QStringLiteral("1"), QStringLiteral("B\u00E2timent|0")}));
    tarfixture::WriteFile(SettingsFolder, QStringLiteral("Accents.FIL"), QByteArray("1\nB\xC3\xA2timent|0\n"));
    ASSERT_EQ(ReadFilterFile(path, lines), FilterFileStatus::Read);
    EXPECT_EQ(lines, QStringList({QStringLiteral("1"), QStringLiteral("B\u00E2timent|0")}));

    tarfixture::WriteFile(SettingsFolder, QStringLiteral("Filtre Import.FIL"),
                          QByteArray("1\n") + QByteArray(kMaxFilterBytes, 'A'));
    platform::ScriptedMessages messages;
    reader->Filter = {QStringLiteral("1"), QStringLiteral("X|0")};
    TFFiltre window(*reader);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().first().contains(QStringLiteral("trop grand"))) << messages.Texts().first().toStdString();
    EXPECT_EQ(reader->Filter, QStringList({QStringLiteral("1"), QStringLiteral("X|0")}));
}

namespace {

// Small class lists made by hand, each showing one rule of the table.
struct ClassesCase {
    const char* name;
    std::vector<std::pair<const char*, int>> classes; // label and kind
    QStringList rows;                                 // the label rows
    QStringList groups;                               // the group rows' labels
    QStringList saved;                                // the file a save writes
};

void PrintTo(const ClassesCase& c, std::ostream* out)
{
    *out << c.name;
}

class FilterClasses : public SelectionTest, public ::testing::WithParamInterface<ClassesCase> {
protected:
    platform::ScriptedFileDialogs dialogs;
};

} // namespace

TEST_P(FilterClasses, RowsGroupsAndSave)
{
    const ClassesCase& c = GetParam();
    for (const auto& [label, kind] : c.classes) {
        auto definition = std::make_unique<cDefinition>();
        definition->LAB = QString::fromUtf8(label);
        definition->LIB = QString::fromUtf8(label).toLower();
        definition->Kind = kind;
        reader->Classes.Insert(std::move(definition));
    }
    TFFiltre window(*reader);
    window.show();
    EXPECT_EQ(RowLabels(window), c.rows);
    QStringList groups;
    for (int i = 0; i < window.Table->topLevelItemCount(); ++i)
        groups.append(window.Table->topLevelItem(i)->text(TFFiltre::kLabelColumn));
    EXPECT_EQ(groups, c.groups);
    dialogs.Choose(SettingsFolder + QStringLiteral("/Essai"));
    window.bSauve->click();
    EXPECT_EQ(ReadLines(SettingsFolder + QStringLiteral("/Essai.FIL")), c.saved);
    // Ungrouped: each row shows its group key beside its label.
    for (const QTreeWidgetItem* row : window.LabelRows())
        EXPECT_EQ(row->text(TFFiltre::kExpandColumn), GetField(row->text(TFFiltre::kLabelColumn), 1, QStringLiteral("_")));
    window.close();
    // Classes the window did not add stay.
    EXPECT_EQ(reader->Classes.Count(), int(c.classes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, FilterClasses,
    ::testing::Values(
        ClassesCase{"NoClass", {}, {}, {}, {"1"}},
        ClassesCase{"LabelWithoutUnderscore", {{"ABC", 2}, {"A_1", 2}}, {"ABC", "A_1"}, {"ABC", "A_1"},
                    {"1", "ABC|1", "A_1|1"}},
        ClassesCase{"SameLabelTwoKinds", {{"H_1_6_0", 4}, {"H_1_6_0", 3}, {"H_1_6_0", 5}}, {"H_1_6_0"}, {"H_1_6_0"},
                    {"1", "H_1_6_0|1"}},
        ClassesCase{"SortedByLabel", {{"Z_1", 2}, {"B_2", 2}, {"B_1", 2}}, {"B_1", "B_2", "Z_1"}, {"B_1", "Z_1"},
                    {"1", "B_1|1", "B_2|1", "Z_1|1"}}),
    [](const ::testing::TestParamInfo<ClassesCase>& info) { return std::string(info.param.name); });
