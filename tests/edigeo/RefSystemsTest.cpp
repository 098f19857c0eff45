// RefSystemsTest.cpp: reference-system names and the nomenclature files.
#include "drawing/common/Utilities.h"
#include "edigeo/Archive.h"
#include "edigeo/RefSystems.h"
#include "platform/ProgramDir.h"
#include "tests/archive/TarFixture.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// One row of the table. Direction 0 turns a code into a system name, and 1 or -1 turns a name back
// into a code. An empty expected text means that nothing matches. The name field becomes part of
// the test's name, so it has to be unique and made of letters and digits.
struct ProjectionCase {
    const char* name;
    const char* text;
    int direction;
    const char* expected;
};

// GoogleTest finds this overload through the argument's type and prints the text and direction of
// a failing row instead of its raw bytes. It has to stay in the same namespace as ProjectionCase
// to be found.
void PrintTo(const ProjectionCase& c, std::ostream* out)
{
    *out << '"' << c.text << "\" direction " << c.direction;
}

class ProjectionNameTable : public ::testing::TestWithParam<ProjectionCase> {};

} // namespace

TEST_P(ProjectionNameTable, MapsTheWholeTextExactly)
{
    const ProjectionCase& c = GetParam();
    EXPECT_EQ(ProjectionName(QString::fromLatin1(c.text), c.direction), QString::fromLatin1(c.expected));
}

// The rows mark the edges of each rule. CC zones run from 42 to 50, so CC41 and RGF93CC51 give
// nothing, and CC470 shows that a valid beginning is not enough. LAMBE and LAMB2C both give "LT
// 2+", whose reverse is LAMB2C alone. CC47 is a code and a name at once, yet the reverse direction
// has no entry for it.
INSTANTIATE_TEST_SUITE_P(
    Codes, ProjectionNameTable,
    ::testing::Values(ProjectionCase{"LAMB1", "LAMB1", 0, "LT 1"}, ProjectionCase{"LAMB2", "LAMB2", 0, "LT 2"},
                      ProjectionCase{"LAMB3", "LAMB3", 0, "LT 3"}, ProjectionCase{"LAMB4", "LAMB4", 0, "LT 4"},
                      ProjectionCase{"LAMBE", "LAMBE", 0, "LT 2+"}, ProjectionCase{"LAMB2C", "LAMB2C", 0, "LT 2+"},
                      ProjectionCase{"LAMB93", "LAMB93", 0, "LT 93"}, ProjectionCase{"CC42", "CC42", 0, "CC42"},
                      ProjectionCase{"CC47", "CC47", 0, "CC47"}, ProjectionCase{"CC50", "CC50", 0, "CC50"},
                      ProjectionCase{"RGF93CC47", "RGF93CC47", 0, "CC47"},
                      ProjectionCase{"RGF93CC50", "RGF93CC50", 0, "CC50"},
                      ProjectionCase{"L93CC42", "L93CC42", 0, "CC42"}, ProjectionCase{"L93CC47", "L93CC47", 0, "CC47"},
                      ProjectionCase{"LAMBCC44", "LAMBCC44", 0, "CC44"},
                      ProjectionCase{"LAMBCC50", "LAMBCC50", 0, "CC50"},
                      ProjectionCase{"LAMB1C", "LAMB1C", 0, "LT 1C"}, ProjectionCase{"LAMB3C", "LAMB3C", 0, "LT 3C"},
                      ProjectionCase{"LAMBGC", "LAMBGC", 0, "LT GC"},
                      ProjectionCase{"LowerCase", "lamb93", 0, ""}, ProjectionCase{"TrailingBlank", "LAMB93 ", 0, ""},
                      ProjectionCase{"Empty", "", 0, ""}, ProjectionCase{"CC41", "CC41", 0, ""},
                      ProjectionCase{"CC51", "RGF93CC51", 0, ""}, ProjectionCase{"CCLetters", "CC4X", 0, ""},
                      ProjectionCase{"LongZone", "CC470", 0, ""}, ProjectionCase{"Utm", "UTM20", 0, ""},
                      ProjectionCase{"NameAsCode", "LT 93", 0, ""},
                      ProjectionCase{"ReverseLT1", "LT 1", 1, "LAMB1"},
                      ProjectionCase{"ReverseLT2", "LT 2", 1, "LAMB2"},
                      ProjectionCase{"ReverseLT3", "LT 3", 1, "LAMB3"},
                      ProjectionCase{"ReverseLT4", "LT 4", 1, "LAMB4"},
                      ProjectionCase{"ReverseLT2Plus", "LT 2+", 1, "LAMB2C"},
                      ProjectionCase{"ReverseLT93", "LT 93", -1, "LAMB93"},
                      ProjectionCase{"ReverseCC", "CC47", 1, ""}, ProjectionCase{"ReverseCode", "LAMB93", 1, ""},
                      ProjectionCase{"ReverseLowerCase", "lt 93", 1, ""}),
    [](const ::testing::TestParamInfo<ProjectionCase>& info) { return std::string(info.param.name); });

// The main window writes these codes back after converting the whole drawing
// to a library system; reading them must give that system's name again.
TEST(ProjectionName, CodesWrittenAfterAConversionGiveTheirSystemBack)
{
    // Keys are the names expected back, values the codes written. "LT 2+" is paired with LAMBE
    // here, although the reverse direction of ProjectionName gives LAMB2C.
    std::map<QString, QString> writtenBack = {
        {"LT 93", "LAMB93"}, {"LT 1", "LAMB1"}, {"LT 1C", "LAMB1C"}, {"LT 2", "LAMB2"}, {"LT 3", "LAMB3"},
        {"LT 3C", "LAMB3C"}, {"LT 2+", "LAMBE"}, {"LT 4", "LAMB4"},   {"LT GC", "LAMBGC"},
    };
    // Zone 47, for example, adds the pair CC47 and LAMBCC47.
    for (int zone = 42; zone <= 50; ++zone)
        writtenBack[QStringLiteral("CC%1").arg(zone)] = QStringLiteral("LAMBCC%1").arg(zone);
    for (const auto& [label, code] : writtenBack)
        EXPECT_EQ(ProjectionName(code, 0), label) << code.toStdString();
    // The reverse direction round-trips on the Lambert zones it knows.
    for (const char* label : {"LT 1", "LT 2", "LT 3", "LT 4", "LT 2+", "LT 93"}) {
        // "LT 2+" goes to LAMB2C and comes back as "LT 2+". An empty code from the first call
        // would also fail below, since an empty text maps to an empty name.
        const QString code = ProjectionName(QString::fromLatin1(label), 1);
        EXPECT_EQ(ProjectionName(code, 0), QString::fromLatin1(label)) << label;
    }
}

namespace {

// A program folder with its general folder and a settings folder, both
// temporary; SettingsFolder points at the latter while the test runs.
class Nomenclature : public ::testing::Test {
protected:
    // No Edigeo.ini exists until a test calls WriteIni, so without that call the default file
    // names apply.
    void SetUp() override
    {
        savedSettings = SettingsFolder;
        SettingsFolder = settings.path();
        QDir().mkpath(program.path() + QStringLiteral("/general"));
    }
    // GoogleTest runs this even after a fatal assertion in the test body, and before the temporary
    // folders are destroyed, so SettingsFolder does not go on naming a deleted folder.
    void TearDown() override { SettingsFolder = savedSettings; }

    // A fatal assertion returns only from the function it stands in, so a failed write here marks
    // the test as failed but does not stop its body. The same holds for WriteGeneral.
    void WriteIni(const QByteArray& content)
    {
        ASSERT_TRUE(tarfixture::WriteFile(settings.path(), QStringLiteral("Edigeo.ini"), content));
    }
    void WriteGeneral(const QString& name, const QByteArray& content)
    {
        ASSERT_TRUE(tarfixture::WriteFile(program.path() + QStringLiteral("/general"), name, content));
    }

    QTemporaryDir program;
    QTemporaryDir settings;
    QString savedSettings;
    // They start empty, so a list that ReadNomenclatureFiles leaves alone can only be told from a
    // cleared one if the test fills it first.
    QStringList objects, attributes, relations;
};

} // namespace

TEST_F(Nomenclature, DefaultFilesAreReadLineForLine)
{
    // The three files differ in line ends and encoding: CR LF with a Latin-1 byte here, then LF
    // alone, then CR alone with a two-byte UTF-8 letter. Both accented letters must come out
    // right.
    WriteGeneral(QStringLiteral("Objets.dat"), "H_11_4_0|PARCELLE|Parcelle\r\nE_2_1_0|BATIMENT|B\xE2timent\r\n");
    // The empty line in the middle must stay as an entry, and the last line counts although no
    // break ends it, which makes four entries.
    WriteGeneral(QStringLiteral("Attributs.dat"), "IDU|IDENTIFIANT|Identifiant\nSUPF|CONTENANCE|Contenance\n\nX|Y|Z");
    // The literal is split after \xA9 because a hex escape takes in every hex digit that follows,
    // and the c of "criture" is one. The final CR must not add an empty entry.
    WriteGeneral(QStringLiteral("Relations.dat"), "IWW|ECRITURE_DE|\xC3\xA9" "criture\rAPP|APPARTIENT_A|A\r");
    ReadNomenclatureFiles(program.path(), objects, attributes, relations);
    EXPECT_EQ(objects, (QStringList{"H_11_4_0|PARCELLE|Parcelle", QStringLiteral("E_2_1_0|BATIMENT|B\u00E2timent")}));
    EXPECT_EQ(attributes, (QStringList{"IDU|IDENTIFIANT|Identifiant", "SUPF|CONTENANCE|Contenance", "", "X|Y|Z"}));
    EXPECT_EQ(relations, (QStringList{QStringLiteral("IWW|ECRITURE_DE|\u00E9criture"), "APP|APPARTIENT_A|A"}));
}

TEST_F(Nomenclature, SettingsNameOtherFilesOfTheGeneralFolder)
{
    // One key for each case: a name with a blank in it, a name with no file behind it, and a path
    // that climbs out of the general folder.
    WriteIni("[NOMENCLATURE]\r\nObjets=Autres objets.dat\r\nAttributs=absent.dat\r\nRelations=../Relations.dat\r\n");
    WriteGeneral(QStringLiteral("Objets.dat"), "H_11_4_0|PARCELLE|Parcelle\r\n");
    WriteGeneral(QStringLiteral("Autres objets.dat"), "H_11_4_0|LOT|Lot\r\n");
    // The default file is there on purpose: attributes staying empty proves that a missing named
    // file does not fall back to it.
    WriteGeneral(QStringLiteral("Attributs.dat"), "IDU|IDENTIFIANT|Identifiant\r\n");
    // This file really exists where ../Relations.dat leads, so the unchanged list below comes from
    // the name being refused and not from a missing file.
    ASSERT_TRUE(tarfixture::WriteFile(program.path(), QStringLiteral("Relations.dat"), "IWW|X|Y\r\n"));
    relations = QStringList{"kept"};
    // The trailing slash checks that the program folder may be given with or without one.
    ReadNomenclatureFiles(program.path() + QLatin1Char('/'), objects, attributes, relations);
    EXPECT_EQ(objects, QStringList{"H_11_4_0|LOT|Lot"});
    EXPECT_TRUE(attributes.isEmpty()) << "a named file that does not exist leaves the list as it was";
    EXPECT_EQ(relations, QStringList{"kept"}) << "a name leaving the general folder is not read";
}

TEST_F(Nomenclature, SettingsFileNameIsCaseSensitive)
{
    // The x.dat named here is never written, so if this file were taken as the settings, objects
    // would stay empty.
    ASSERT_TRUE(tarfixture::WriteFile(settings.path(), QStringLiteral("edigeo.ini"), "[NOMENCLATURE]\nObjets=x.dat\n"));
    WriteGeneral(QStringLiteral("Objets.dat"), "H_11_4_0|PARCELLE|Parcelle\r\n");
    ReadNomenclatureFiles(program.path(), objects, attributes, relations);
    EXPECT_EQ(objects, QStringList{"H_11_4_0|PARCELLE|Parcelle"}) << "only Edigeo.ini is read";
}

namespace {

// Sets, because the same label recurs in many dictionaries; their sizes count distinct labels.
struct Labels {
    QSet<QString> objects, attributes, relations;
};

// Labels of the dictionary entries of one .DIC text: the LAB value after an
// RTY of DID (object), DIA (attribute) or DIR (relation).
void CollectLabels(const QStringList& lines, Labels& labels)
{
    // The set that receives the next LAB values. It is null before the first RTY and after an RTY
    // of another type, so labels of other entries are dropped.
    QSet<QString>* current = nullptr;
    for (const QString& line : lines) {
        const QString code = line.left(3);
        // Columns 5 and 6 hold the length and the value starts at column 8: "LABSA03:IDU" gives
        // length 3 and value "IDU". A length that is not a number counts as 0 and gives an empty
        // value.
        const QString value = line.mid(8, line.mid(5, 2).toInt());
        if (code == QLatin1String("RTY"))
            current = value == QLatin1String("DID")   ? &labels.objects
                    : value == QLatin1String("DIA") ? &labels.attributes
                    : value == QLatin1String("DIR") ? &labels.relations
                                                    : nullptr;
        else if (code == QLatin1String("LAB") && current != nullptr)
            current->insert(value);
    }
}

// Every label of the shared exchanges' dictionaries, loose files and archives.
Labels RealDictionaryLabels()
{
    Labels labels;
    QDirIterator it(QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo"), {QStringLiteral("*.DIC")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QStringList lines;
        // Latin-1 turns each byte into one character, so the column positions read by
        // CollectLabels are byte positions.
        SplitTextLines(QString::fromLatin1(tarfixture::ReadFile(it.next())), lines);
        CollectLabels(lines, labels);
    }
    for (const QString& path : tarfixture::RealArchives()) {
        cBZ2 archive(path);
        for (int i = 0; i < archive.Count(); ++i) {
            // The comparison is case-sensitive, so only members whose names end in capital .DIC
            // are read.
            if (!archive.MemberName(i).endsWith(QLatin1String(".DIC")))
                continue;
            QStringList lines;
            archive.ExtractToStrings(archive.MemberName(i), lines);
            CollectLabels(lines, labels);
        }
    }
    return labels;
}

} // namespace

// The nomenclature files shipped in the program folder: one line of three
// fields per label of every real dictionary, names fit for file names.
TEST(NomenclatureFiles, CoverEveryLabelOfTheRealDictionaries)
{
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    const QString savedSettings = SettingsFolder;
    QTemporaryDir settings;
    // An empty settings folder keeps any Edigeo.ini of the machine out of the test, so the default
    // file names are used.
    SettingsFolder = settings.path();
    QStringList objects, attributes, relations;
    ReadNomenclatureFiles(platform::ProgramDir(), objects, attributes, relations);
    // Both globals are put back before the first ASSERT, because a fatal assertion leaves the
    // function at once and would skip a later restore.
    SettingsFolder = savedSettings;
    platform::SetProgramDirOverride(QString());

    const Labels real = RealDictionaryLabels();
    // The exact counts prove that the dictionaries were found and parsed. With empty sets the
    // coverage loop at the end would pass without checking a label. New test data with further
    // labels means changing these numbers.
    ASSERT_EQ(real.objects.size(), 23);
    ASSERT_EQ(real.attributes.size(), 53);
    ASSERT_EQ(real.relations, (QSet<QString>{"IWW", "APP"}));

    const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_-]{1,40}$"));
    const struct {
        const char* file;
        const QStringList& lines;
        const QSet<QString>& labels;
    } files[] = {{"Objets.dat", objects, real.objects},
                 {"Attributs.dat", attributes, real.attributes},
                 {"Relations.dat", relations, real.relations}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        QSet<QString> listed, names;
        for (const QString& line : f.lines) {
            const QStringList fields = line.split(QLatin1Char('|'));
            // Fatal, because the checks below index fields 1 and 2.
            ASSERT_EQ(fields.size(), 3) << line.toStdString();
            EXPECT_FALSE(listed.contains(fields[0])) << "label twice: " << fields[0].toStdString();
            EXPECT_TRUE(safeName.match(fields[1]).hasMatch()) << fields[1].toStdString();
            // Compared in capitals, since two names that differ only in case would be the same
            // file on a file system that ignores case.
            EXPECT_FALSE(names.contains(fields[1].toUpper())) << "name twice: " << fields[1].toStdString();
            EXPECT_FALSE(fields[2].trimmed().isEmpty()) << line.toStdString();
            listed.insert(fields[0]);
            names.insert(fields[1].toUpper());
        }
        // Coverage is checked in this direction only: the shipped files may list labels that no
        // real dictionary uses.
        for (const QString& label : f.labels)
            EXPECT_TRUE(listed.contains(label)) << "no line for " << label.toStdString();
    }
    // The texts are read as the program's own files: accented French.
    EXPECT_TRUE(objects.contains(QStringLiteral("E_2_1_0|BATIMENT|B\u00E2timent : construction, b\u00E2ti dur ou "
                                                "b\u00E2ti l\u00E9ger (surface)")));
}
