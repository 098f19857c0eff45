// MifNamesTest.cpp: the names of the pairs a run writes, as a table: kind
// suffixes, the version 2 names, the name table's columns, texts pairs, the
// pair of a text class with and without separate texts, the cut at the
// first ".", definitions that would leave the folder or hide the file, and
// two labels whose names differ by case only.
#include "tests/export_gis/mif/MifFixture.h"

using namespace miffixture;

namespace {

// One class of a case: label, kind, definition; objects are made by kind.
struct ClassSpec {
    const char* label;
    int kind;
    const char* definition;
};

// A case is a drawing, the options and the names expected from them. The options are a plain
// function pointer, so the lambdas in the table cannot capture anything.
struct NameCase {
    const char* name;
    std::vector<ClassSpec> classes;
    void (*options)(stMifParameters&);
    // Columns 2 and 3 of the rows, when the case sets them ("" keeps them).
    const char* column2;
    const char* column3;
    std::vector<const char*> files; // the .MIF files written, sorted
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name
// instead of the raw bytes of the structure.
void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.name;
}

class MifNames : public MifTest, public ::testing::WithParamInterface<NameCase> {};

// Builds the classes of the case with one object each, derives the rows from them, applies the
// columns and compares the names of the files written.
TEST_P(MifNames, PairsAreNamedAsTheOptionsSay)
{
    const NameCase& c = GetParam();
    double x = 0;
    for (const ClassSpec& spec : c.classes) {
        cDefinition* definition = AddClass(QString::fromUtf8(spec.label), spec.kind, QString(),
                                           QString::fromUtf8(spec.definition));
        LcHandle entity = 0;
        // The kind decides the geometry: 2 is a point, 3 a line, 4 a ring, and anything else a
        // text. Each class thus holds an object that fits it.
        switch (spec.kind) {
        case 2:
            entity = PointAt(definition, x, 0);
            break;
        case 3:
            entity = Line(definition, {{x, 0}, {x + 1, 1}});
            break;
        case 4:
            entity = Ring(definition, {{x, 0}, {x + 1, 0}, {x + 1, 1}});
            break;
        default:
            entity = TextAt(definition, QStringLiteral("t"), x, 0);
            break;
        }
        AddRecord(definition, {}, {entity});
        // Each class is placed 10 further along x, so the objects of different classes never
        // overlap.
        x += 10;
    }
    stMifParameters options;
    // The options have to be filled in before MifClassRows, which takes them to build the rows,
    // and the same options must then reach the writer.
    c.options(options);
    std::vector<stMifRow> rows = MifClassRows(*reader, options);
    for (stMifRow& row : rows) {
        // Only the first character is tested, so "" leaves the row's own name. The version 2 cases
        // show that column 2 counts even without the name table: "Secteur" names the texts pair
        // "Secteur (Textes)" while the class pair stays "Zone".
        if (*c.column2)
            row.Name = QString::fromUtf8(c.column2);
        if (*c.column3)
            row.TextName = QString::fromUtf8(c.column3);
    }
    run = std::make_unique<cMifExport>(*reader, feedback);
    run->Writer.OutputFolder = output.path();
    run->Writer.Options = options;
    run->Run(rows);

    // The names follow a chain whose order shows in the cases. The kind suffix comes before the
    // cut, so "ZONE.A" with " (Surf)" still ends as "ZONE". A leading dot goes before the cut, so
    // ".cache" gives "cache" and not an empty name. Clashes are settled last and regardless of
    // case: "ZONE.A", "ZONE.B" and "Zone" become "ZONE", "ZONE_2" and "Zone_3".
    QStringList expected;
    for (const char* file : c.files)
        expected.append(QString::fromUtf8(file));
    // The filter drops the .MID files. The lists are compared in order, so the table must follow
    // character codes: a space sorts before ".", which puts "Parcelle (texte).MIF" ahead of
    // "Parcelle.MIF", and capitals sort before small letters.
    QStringList written = FilesUnder(output.path()).filter(QStringLiteral(".MIF"));
    EXPECT_EQ(written, expected);
    EXPECT_TRUE(run->Writer.FailedFiles.isEmpty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, MifNames,
    ::testing::Values(
        NameCase{"DefinitionText", {{"H_11_4_0", 4, "Parcelle"}}, [](stMifParameters&) {}, "", "",
                 {"Parcelle.MIF"}},
        NameCase{"PointWithKindSuffix", {{"I_2_4_0", 2, "Borne"}},
                 [](stMifParameters& p) { p.KindSuffix = true; }, "", "", {"Borne (Point).MIF"}},
        NameCase{"PointWithoutKindSuffix", {{"I_2_4_0", 2, "Borne"}}, [](stMifParameters&) {}, "", "",
                 {"Borne.MIF"}},
        NameCase{"LineAndSurfaceSuffixes", {{"L", 3, "Route"}, {"S", 4, "Zone"}},
                 [](stMifParameters& p) { p.KindSuffix = true; }, "", "", {"Route (Ligne).MIF", "Zone (Surf).MIF"}},
        NameCase{"TextClassAlwaysSuffixed", {{"Z_1_2_2", 5, "Lieu"}}, [](stMifParameters&) {}, "", "",
                 {"Lieu (Texte).MIF"}},
        // The texts pair "(texte)" replaces the empty class pair "(Texte)":
        // one pair, as where file names ignore case.
        NameCase{"TextClassWithSeparateTextsOnePair", {{"Z_1_2_2", 5, "Lieu"}},
                 [](stMifParameters& p) { p.TextsApart = true; }, "", "", {"Lieu (texte).MIF"}},
        NameCase{"TextClassVersion2TwoPairs", {{"Z_1_2_2", 5, "Lieu"}},
                 [](stMifParameters& p) { p.TextsApart = p.Names2 = true; }, "", "",
                 {"Lieu (Textes).MIF", "Lieu (texte).MIF"}},
        NameCase{"SurfaceAndTextsApart", {{"H_11_4_0", 4, "Parcelle"}, {"H_11_4_0", 5, "Parcelle"}},
                 [](stMifParameters& p) { p.TextsApart = true; }, "", "", {"Parcelle (texte).MIF", "Parcelle.MIF"}},
        NameCase{"SurfaceAndTextsTogether", {{"H_11_4_0", 4, "Parcelle"}, {"H_11_4_0", 5, "Parcelle"}},
                 [](stMifParameters&) {}, "", "", {"Parcelle.MIF"}},
        NameCase{"Version2PointTextsPair", {{"I_2_4_0", 2, "Borne"}, {"I_2_4_0", 5, "Borne"}},
                 [](stMifParameters& p) { p.TextsApart = p.Names2 = true; }, "Borne (point)", "",
                 {"Borne (texte) (Textes).MIF", "Borne.MIF"}},
        NameCase{"Version2TextsPairAfterColumn2", {{"S", 4, "Zone"}, {"S", 5, "Zone"}},
                 [](stMifParameters& p) { p.TextsApart = p.Names2 = true; }, "Secteur", "",
                 {"Secteur (Textes).MIF", "Zone.MIF"}},
        NameCase{"NameTableColumns", {{"S", 4, "Zone"}, {"S", 5, "Zone"}},
                 [](stMifParameters& p) { p.NameTable = p.TextsApart = true; }, "Secteurs", "Noms",
                 {"Noms (texte).MIF", "Secteurs.MIF"}},
        NameCase{"NameTableIgnoredWithoutTheOption", {{"S", 4, "Zone"}},
                 [](stMifParameters&) {}, "Secteurs", "", {"Zone.MIF"}},
        NameCase{"EmptyDefinitionTakesTheLabel", {{"H_1_7_0", 4, ""}}, [](stMifParameters&) {}, "", "",
                 {"H_1_7_0.MIF"}},
        NameCase{"CutAtTheFirstDot", {{"ZONE", 4, "ZONE.A"}},
                 [](stMifParameters& p) { p.KindSuffix = true; }, "", "", {"ZONE.MIF"}},
        NameCase{"SlashInTheDefinition", {{"S", 4, "Voie/Chemin"}}, [](stMifParameters&) {}, "", "",
                 {"Voie_Chemin.MIF"}},
        NameCase{"DefinitionStartingWithADot", {{"S", 4, ".cache"}}, [](stMifParameters&) {}, "", "",
                 {"cache.MIF"}},
        NameCase{"DotsOnlyTakeTheLabel", {{"S_1", 4, ".."}}, [](stMifParameters&) {}, "", "", {"S_1.MIF"}},
        // Two labels whose names differ by case only write two pairs.
        NameCase{"NamesDifferingByCaseOnly", {{"A", 4, "ZONE"}, {"B", 4, "zone"}}, [](stMifParameters&) {}, "",
                 "", {"ZONE.MIF", "zone_2.MIF"}},
        NameCase{"NamesEqualAfterTheCut", {{"A", 4, "ZONE.A"}, {"B", 4, "ZONE.B"}, {"C", 4, "Zone"}},
                 [](stMifParameters&) {}, "", "", {"ZONE.MIF", "ZONE_2.MIF", "Zone_3.MIF"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// While the texts pair is written, label 1 reads the row's texts name and
// " (texte)", whatever the pair is named.
struct TextsLabelCase {
    // The name also becomes the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    void (*options)(stMifParameters&);
    const char* label;
};

void PrintTo(const TextsLabelCase& c, std::ostream* out)
{
    *out << c.name;
}

class MifTextsLabel : public MifTest, public ::testing::WithParamInterface<TextsLabelCase> {};

// Gives one class three different candidate names, so that the label shows which of them was used.
TEST_P(MifTextsLabel, LabelOneNamesTheTextsPair)
{
    cDefinition* zone = AddClass(QStringLiteral("S"), 4, QString(), QStringLiteral("Zone"));
    AddRecord(zone, {}, {Ring(zone, {{0, 0}, {1, 0}, {1, 1}})});
    cDefinition* texts = AddClass(QStringLiteral("S"), 5, QString(), QStringLiteral("Zone"));
    AddRecord(texts, {}, {TextAt(texts, QStringLiteral("t"), 5, 5)});
    stMifParameters options;
    options.TextsApart = true;
    // The case's options are added on top of TextsApart, without which there would be no separate
    // texts pair to name.
    GetParam().options(options);
    std::vector<stMifRow> rows = MifClassRows(*reader, options);
    // The surface and the text class share the label "S" and must merge into one row. The
    // assertion also protects the accesses to rows[0] below.
    ASSERT_EQ(rows.size(), 1u);
    // Neither value equals the definition "Zone". With the name table the label must take "Noms"
    // from the texts column; in the other two cases it must stay "Zone", and "Secteur" must not
    // appear in any of them.
    rows[0].Name = QStringLiteral("Secteur");
    rows[0].TextName = QStringLiteral("Noms");
    reader->ShowProgress = 1;
    run = std::make_unique<cMifExport>(*reader, feedback);
    run->Writer.OutputFolder = output.path();
    run->Writer.Options = options;
    run->Run(rows);
    // back() on an empty list is undefined, so the list is checked first.
    ASSERT_FALSE(feedback.labels.isEmpty());
    // Only the last label is compared, as the texts pair is expected to be written after the class
    // pair.
    EXPECT_EQ(feedback.labels.back(), QString::fromUtf8(GetParam().label)) << feedback.labels.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MifTextsLabel,
    ::testing::Values(TextsLabelCase{"NameTable", [](stMifParameters& p) { p.NameTable = true; }, "Noms (texte)"},
                      TextsLabelCase{"Version2", [](stMifParameters& p) { p.Names2 = true; }, "Zone (texte)"},
                      TextsLabelCase{"Definition", [](stMifParameters&) {}, "Zone (texte)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two labels with the same definition ask for the same file name, so the second pair is renamed
// and the user has to be told.
TEST_F(MifTest, ARenamedPairIsToldInTheDetailAndTheReport)
{
    for (const char* label : {"A", "B"}) {
        cDefinition* definition = AddClass(QString::fromLatin1(label), 4, QString(), QStringLiteral("Zone"));
        AddRecord(definition, {}, {Ring(definition, {{0, 0}, {1, 0}, {1, 1}})});
    }
    Export(stMifParameters());
    // The message must appear exactly once in each list: a second one would mean that the rename
    // was announced per file or per object instead of per pair.
    EXPECT_EQ(feedback.details.filter(QStringLiteral("Nom de fichier déjà utilisé : Zone devient Zone_2")).size(), 1);
    EXPECT_EQ(feedback.reports.filter(QStringLiteral("Nom de fichier déjà utilisé : Zone devient Zone_2")).size(), 1);
    // Two pairs of two files each give four lines with " OK", so the renamed pair is reported like
    // the other.
    EXPECT_EQ(feedback.reports.filter(QStringLiteral(" OK")).size(), 4);
}

} // namespace
