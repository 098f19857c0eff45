// ReadingOptionsTest.cpp: the reading options of the exchange-selection
// dialog: saved by "Sauve param" in [Lire] of Edigeo.ini, shown again by the
// next dialog, the département edit and the check of OK when the INSEE
// option lacks its département.
#include "tests/edigeo/selection/SelectionFixture.h"

#include "edigeo/selection/ReadingOptions.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

using namespace selectionfixture;

namespace {

const QString kSection = QStringLiteral("Lire");

QString IniPath()
{
    return SettingsFolder + QStringLiteral("/Edigeo.ini");
}

struct OptionCase {
    const char* box;
    const char* key;
    int cEDIGEO::*field;
};

void PrintTo(const OptionCase& c, std::ostream* out)
{
    *out << c.box;
}

class OptionSaved : public SelectionTest, public ::testing::WithParamInterface<OptionCase> {};

const char* const kBoxes[] = {"ckDepart", "ckForce", "ckSouligne", "ckConcat", "ckCommune", "ckDecompose", "ckNoplan"};

} // namespace

// One option ticked alone: the file holds "1" for it and "0" for the six
// others, the département as it was, no InitDir; the next dialog shows it.
TEST_P(OptionSaved, NextDialogShowsItTicked)
{
    const OptionCase& c = GetParam();
    ASSERT_TRUE(platform::IniFile(IniPath()).WriteString(kSection, QStringLiteral("DEPARTEMENT"), QStringLiteral("074")));
    {
        TFOuvre dialog(*reader);
        dialog.show();
        EXPECT_EQ(dialog.aeDepart->text(), QStringLiteral("074"));
        auto* box = dialog.findChild<QCheckBox*>(QString::fromLatin1(c.box));
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isChecked());
        box->click();
        EXPECT_EQ((*reader).*c.field, 1);
        dialog.Button5->click();
        dialog.close();
    }
    const platform::IniFile ini(IniPath());
    EXPECT_EQ(ini.Keys(kSection), QStringList({QStringLiteral("DEPARTEMENT"), QStringLiteral("Insee"),
                                               QStringLiteral("Force"), QStringLiteral("Souligne"),
                                               QStringLiteral("Concat"), QStringLiteral("Commune"),
                                               QStringLiteral("Decompose"), QStringLiteral("NUMERO_PLAN")}));
    for (const stReadingOption& option : kReadingOptions)
        EXPECT_EQ(ini.ReadString(kSection, QString::fromLatin1(option.key), QString()),
                  QString::fromLatin1(option.key) == QLatin1String(c.key) ? QStringLiteral("1") : QStringLiteral("0"))
            << option.key;
    EXPECT_EQ(ini.ReadString(kSection, QStringLiteral("DEPARTEMENT"), QString()), QStringLiteral("074"));
    EXPECT_FALSE(ini.ValueExists(kSection, QStringLiteral("InitDir")));

    cEDIGEO fresh;
    TFOuvre next(fresh);
    next.show();
    for (const char* name : kBoxes)
        EXPECT_EQ(next.findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked(), qstrcmp(name, c.box) == 0)
            << name;
    EXPECT_EQ(fresh.*c.field, 1);
    EXPECT_EQ(fresh.DepartementCode, QStringLiteral("074"));
    EXPECT_EQ(next.aeDepart->isEnabled(), qstrcmp(c.box, "ckDepart") == 0);
    next.close();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, OptionSaved,
    ::testing::Values(OptionCase{"ckDepart", "Insee", &cEDIGEO::OptInsee},
                      OptionCase{"ckForce", "Force", &cEDIGEO::OptForceNames},
                      OptionCase{"ckSouligne", "Souligne", &cEDIGEO::OptUnderscore},
                      OptionCase{"ckConcat", "Concat", &cEDIGEO::OptConcat},
                      OptionCase{"ckCommune", "Commune", &cEDIGEO::OptDropDuplicateCommunes},
                      OptionCase{"ckDecompose", "Decompose", &cEDIGEO::OptSplitIdu},
                      OptionCase{"ckNoplan", "NUMERO_PLAN", &cEDIGEO::OptPlanNumber}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.box); });

// "Sauve param" writes the keys in their own order into a file that has
// none of them yet.
TEST_F(SelectionTest, SaveWritesTheEightKeysInOrder)
{
    TFOuvre dialog(*reader);
    dialog.Button5->click();
    EXPECT_EQ(platform::IniFile(IniPath()).Keys(kSection),
              QStringList({QStringLiteral("Insee"), QStringLiteral("DEPARTEMENT"), QStringLiteral("Force"),
                           QStringLiteral("Souligne"), QStringLiteral("Concat"), QStringLiteral("Commune"),
                           QStringLiteral("Decompose"), QStringLiteral("NUMERO_PLAN")}));
}

// Without Edigeo.ini every option is off and the picker starts nowhere in
// particular; InitDir is loaded at every showing.
TEST_F(SelectionTest, MissingFileGivesTheDefaults)
{
    reader->OptForceNames = 1;
    SelectionInitialDir = QStringLiteral("/avant/");
    TFOuvre dialog(*reader);
    dialog.show();
    EXPECT_EQ(reader->OptForceNames, 0);
    EXPECT_TRUE(SelectionInitialDir.isEmpty());
    EXPECT_FALSE(dialog.aeDepart->isEnabled());
    dialog.close();
    ASSERT_TRUE(platform::IniFile(IniPath()).WriteString(kSection, QStringLiteral("InitDir"), QStringLiteral("/lots/")));
    dialog.show();
    EXPECT_EQ(SelectionInitialDir, QStringLiteral("/lots/"));
    dialog.close();
}

// The département: at most three characters, upper-cased, typed only while
// its option is ticked.
TEST_F(SelectionTest, DepartementEdit)
{
    TFOuvre dialog(*reader);
    dialog.show();
    EXPECT_FALSE(dialog.aeDepart->isEnabled());
    dialog.ckDepart->click();
    EXPECT_TRUE(dialog.aeDepart->isEnabled());
    EXPECT_EQ(reader->OptInsee, 1);
    QTest::keyClicks(dialog.aeDepart, QStringLiteral("2ab4"));
    EXPECT_EQ(dialog.aeDepart->text(), QStringLiteral("2AB"));
    EXPECT_EQ(reader->DepartementCode, QStringLiteral("2AB"));
    dialog.ckDepart->click();
    EXPECT_FALSE(dialog.aeDepart->isEnabled());
    EXPECT_EQ(reader->OptInsee, 0);
    dialog.close();
}

// A saved département is shown upper-cased and cut to three characters.
TEST_F(SelectionTest, SavedDepartementIsShownAsTyped)
{
    ASSERT_TRUE(platform::IniFile(IniPath()).WriteString(kSection, QStringLiteral("DEPARTEMENT"), QStringLiteral("2abx")));
    TFOuvre dialog(*reader);
    dialog.show();
    EXPECT_EQ(dialog.aeDepart->text(), QStringLiteral("2AB"));
    EXPECT_EQ(reader->DepartementCode, QStringLiteral("2AB"));
    dialog.close();
}

// INSEE asked for without a département: OK says so and the dialog stays
// open with nothing handed over.
TEST_F(SelectionTest, InseeWithoutDepartementKeepsTheDialogOpen)
{
    platform::ScriptedMessages messages;
    platform::ScriptedFileDialogs dialogs;
    dialogs.Choose(kEdab01);
    TFOuvre dialog(*reader);
    dialog.show();
    dialog.Button1->click();
    dialog.ckDepart->click();
    dialog.BitBtn1->click();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Le code Département n'a pas été saisi")});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(reader->ExchangePaths.isEmpty());
    EXPECT_EQ(dialog.Entries.size(), 1u);
    // With the département typed, the same OK hands the exchange over.
    QTest::keyClicks(dialog.aeDepart, QStringLiteral("25"));
    dialog.BitBtn1->click();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(reader->ExchangePaths, QStringList{kEdab01});
}

// A settings file far too large to be one is not read.
TEST_F(SelectionTest, OversizedSettingsFileReadsAsDefaults)
{
    QFile file(IniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Lire]\nForce=1\n");
    file.write(QByteArray(2 << 20, ';'));
    file.close();
    reader->OptForceNames = 1;
    QString departement, folder;
    LoadReadingOptions(*reader, departement, folder);
    EXPECT_EQ(reader->OptForceNames, 0);
}
