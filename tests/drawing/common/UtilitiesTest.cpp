// UtilitiesTest.cpp: fields, texts, numbers, colours, files and messages of
// the shared utilities.
#include "drawing/common/Utilities.h"
#include "platform/Messages.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"
#include "tests/QtPrinters.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One row for both field functions. n counts from 1, and name becomes the suffix of the test's
// name, so it has to be unique in its suite and made of letters, digits or underscores.
struct FieldCase {
    const char* name;
    QString text;
    int n;
    QString separator;
    QString expected;
};

class GetFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(GetFieldTest, AnswersField)
{
    const FieldCase& c = GetParam();
    EXPECT_EQ(GetField(c.text, c.n, c.separator), c.expected);
}

// A run of blanks is one separator, and blanks at the ends still bound empty fields: "  x  y " has
// the four fields "", "x", "y" and "". Other separators do not merge, so field 2 of "a,,b" is
// empty. An empty answer does not tell an empty field from a number out of range: fields 2 and 4
// of "a||b" both give it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetFieldTest,
    ::testing::Values(
        FieldCase{"EmptyMiddleField", "a||b", 2, "|", ""},
        FieldCase{"FieldAfterEmpty", "a||b", 3, "|", "b"},
        FieldCase{"PastLastField", "a||b", 4, "|", ""},
        FieldCase{"FirstField", "a||b", 1, "|", "a"},
        FieldCase{"LeadingBlanksMakeEmptyFirst", "  x  y ", 1, " ", ""},
        FieldCase{"BlankRunIsOneSeparator", "  x  y ", 2, " ", "x"},
        FieldCase{"SecondWordAfterRun", "  x  y ", 3, " ", "y"},
        FieldCase{"TrailingBlankAddsEmptyField", "  x  y ", 4, " ", ""},
        FieldCase{"BeyondTrailingField", "  x  y ", 5, " ", ""},
        FieldCase{"ZeroFieldNumber", "a|b", 0, "|", ""},
        FieldCase{"NegativeFieldNumber", "a|b", -1, "|", ""},
        FieldCase{"OnlyFirstSeparatorCharCounts", "a|b;c", 2, "|;", "b;c"},
        FieldCase{"TrailingSeparatorEmptyLast", "a|b|", 3, "|", ""},
        FieldCase{"EmptySeparatorGivesEmpty", "a|b", 1, "", ""},
        FieldCase{"RunsOfOtherSeparatorsAreNotMerged", "a,,b", 2, ",", ""},
        FieldCase{"NonAsciiText", QString::fromUtf8("é|ü"), 2, "|", QString::fromUtf8("ü")}),
    [](const auto& info) { return std::string(info.param.name); });

class FieldsFromTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldsFromTest, AnswersRest)
{
    const FieldCase& c = GetParam();
    EXPECT_EQ(FieldsFrom(c.text, c.n, c.separator), c.expected);
}

// With a blank separator the numbering differs from GetField: the text is trimmed first, so "  x
// y z " starts at x as field 1 and gives "y z" from field 2, where GetField counts an empty field
// before x. With another separator blanks are kept, as " b" shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, FieldsFromTest,
    ::testing::Values(
        FieldCase{"FromSecond", "a|b|c", 2, "|", "b|c"},
        FieldCase{"FromThird", "a|b|c", 3, "|", "c"},
        FieldCase{"PastEnd", "a|b|c", 4, "|", ""},
        FieldCase{"FirstIsWhole", "a|b|c", 1, "|", "a|b|c"},
        FieldCase{"BelowOne", "a|b|c", 0, "|", ""},
        FieldCase{"EmptyText", "", 1, "|", ""},
        FieldCase{"BlankTrimsFirst", "  x  y z ", 1, " ", "x  y z"},
        FieldCase{"BlankRunPassed", "  x  y z ", 2, " ", "y z"},
        FieldCase{"BlankLast", "  x  y z ", 3, " ", "z"},
        FieldCase{"BlankPastEnd", "  x  y z ", 4, " ", ""},
        FieldCase{"OtherSeparatorKeepsBlanks", " a| b", 2, "|", " b"}),
    [](const auto& info) { return std::string(info.param.name); });

// The size of expected is also the count the function has to return.
struct SplitCase {
    const char* name;
    QString text;
    QString separator;
    QStringList expected;
};

class SplitTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextTest, FillsList)
{
    const SplitCase& c = GetParam();
    // The list starts with an old entry, so a split that appended instead of replacing would fail
    // the comparison.
    QStringList list{"old"};
    EXPECT_EQ(SplitText(c.text, c.separator, list), c.expected.size());
    EXPECT_EQ(list, c.expected);
}

// Leading blanks are treated unevenly when the separator is not a blank: the first field keeps
// them ("  a"), later ones lose them, and trailing blanks stay, so "a| b |c" gives "b " in the
// middle. Empty fields at either end count, but a blank separator drops them: "  a   b  c " gives
// three fields, not five.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTextTest,
    ::testing::Values(
        SplitCase{"LaterFieldsLoseLeadingBlanks", "a| b |c", "|", {"a", "b ", "c"}},
        SplitCase{"TrailingSeparatorGivesEmptyLast", "a|b|", "|", {"a", "b", ""}},
        SplitCase{"LeadingSeparatorGivesEmptyFirst", "|a", "|", {"", "a"}},
        SplitCase{"FirstFieldKeepsLeadingBlanks", "  a|b", "|", {"  a", "b"}},
        SplitCase{"BlankSeparatorTrimsAndMerges", "  a   b  c ", " ", {"a", "b", "c"}},
        SplitCase{"NoSeparator", "abc", "|", {"abc"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Empty text is the exception to the replacing: the answer is 0 and the list keeps what it had, so
// a caller that reuses a list has to go by the count or clear the list itself.
TEST(SplitText, EmptyTextLeavesListAlone)
{
    QStringList list{"kept"};
    EXPECT_EQ(SplitText(QString(), QStringLiteral("|"), list), 0);
    EXPECT_EQ(list, QStringList{"kept"});
}

TEST(WrapText, BreaksAfterWidthIsExceeded)
{
    // The break comes after the word that takes the line past the width, so words stay whole and
    // lines may be longer than asked: " aa" does not exceed 3, " aa bb" does and ends there. The
    // result starts with a blank that the text did not have.
    EXPECT_EQ(WrapText(QStringLiteral("aa bb cc dd"), 3), QStringLiteral(" aa bb\ncc dd"));
    EXPECT_EQ(WrapText(QStringLiteral("one two"), 100), QStringLiteral(" one two"));
    // A text that starts with a blank gives an empty result, so a caller has to trim it beforehand
    // or lose the text.
    EXPECT_EQ(WrapText(QStringLiteral(" leading"), 10), QString());
}

TEST(TextFunctions, ReplaceAndTrim)
{
    // Only the empty text changes, into one blank; "x" passes as it is.
    EXPECT_EQ(BlankToSpace(QString()), QStringLiteral(" "));
    EXPECT_EQ(BlankToSpace(QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(ReplaceChar(QStringLiteral("a b c"), ' ', '_'), QStringLiteral("a_b_c"));
    // An 8-bit character of code 128 or above never matches.
    EXPECT_EQ(ReplaceChar(QString::fromUtf8("é"), static_cast<char>(0xE9), '_'), QString::fromUtf8("é"));
    EXPECT_EQ(SpacesToUnderscores(QStringLiteral(" a b ")), QStringLiteral("_a_b_"));
    EXPECT_EQ(SpacesToUnderscores2(QStringLiteral(" a b ")), QStringLiteral("_a_b_"));
    // Unlike the two functions above, which turn outer blanks into underscores too, this one
    // strips the white space at both ends first; only the blank inside "Lieu dit" is left to
    // replace.
    EXPECT_EQ(NameToIdentifier(QStringLiteral("\t Lieu dit \r\n")), QStringLiteral("Lieu_dit"));
    // A quote is replaced by a blank, not removed, so the text keeps its length of four
    // characters.
    EXPECT_EQ(QuotesToSpaces(QStringLiteral("\"a\"b")), QStringLiteral(" a b"));
}

// ---- TextToFloat, in the C locale and in a French one ----

struct FloatCase {
    const char* name;
    QString text;
    double expected; // kDefault stands for the default
};
// No row holds this number as its text, so a result of -777 can only mean that the default was
// returned.
constexpr double kDefault = -777.0;

// A leading blank is accepted but a trailing one is not. Empty text reads as 0, while a text of
// blanks alone gives the default. A comma is refused both as decimal and as thousands separator.
const FloatCase kFloatCases[] = {
    {"Plain", "12.5", 12.5},
    {"LeadingBlank", " 12.5", 12.5},
    {"PlusAndExponent", "+1e2", 100.0},
    {"Negative", "-0.25", -0.25},
    {"UpperExponent", "2.5E-1", 0.25},
    {"TrailingBlank", "12.5 ", kDefault},
    {"CommaDecimal", "12,5", kDefault},
    {"ThousandsSeparator", "1,234.5", kDefault},
    {"NotANumber", "abc", kDefault},
    {"OnlyBlanks", "   ", kDefault},
    {"TrailingLetters", "12.5m", kDefault},
    {"Empty", "", 0.0},
};

// Both locale tests run the same rows, so a reading that depended on the locale would show as a
// difference between them. The trace names the row, since a failure would otherwise point at the
// same line of the loop for all of them.
void ExpectFloatCases()
{
    for (const FloatCase& c : kFloatCases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(TextToFloat(c.text, kDefault), c.expected);
    }
}

TEST(TextToFloat, ReadsPointInCLocale)
{
    ExpectFloatCases();
}

TEST(TextToFloat, ReadsPointUnderFrenchLocale)
{
    // setlocale answers a pointer to storage that a later call may overwrite, so the name is
    // copied into a string before the switch.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale changes nothing, so leaving the test here needs no restoring.
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "the fr_FR.UTF-8 locale is not installed";
    // In this locale the C library's number functions expect a comma: "12,5" would be read and
    // "12.5" would stop at the point. The rows demand the opposite.
    ExpectFloatCases();
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks above are EXPECTs, so a failed row does not skip this line.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(TextToFloat, EmbeddedNulGivesDefault)
{
    // The text is "1.5", a null character, then "2". A reader that handed it on as a C string
    // would stop at the null and answer 1.5; the whole length has to be judged.
    QString text = QStringLiteral("1.5");
    text.append(QChar(0));
    text.append(QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(TextToFloat(text, kDefault), kDefault);
}

// ---- FormatNumber ----

class FormatNumberTest : public ::testing::Test {
protected:
    // QLocale() is a copy of the current default. Tests of this fixture change that default for
    // the whole process, and TearDown puts it back even when an ASSERT has left the test early.
    void SetUp() override { saved_ = QLocale(); }
    void TearDown() override { QLocale::setDefault(saved_); }
    QLocale saved_;
};

TEST_F(FormatNumberTest, UsesUserDecimalSeparator)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The arguments are the decimals, 1 to ask for a plus sign, and the value. Zero takes the plus
    // as well.
    EXPECT_EQ(FormatNumber(2, 1, 0.0), QStringLiteral("+0,00"));
    // 1234.5678 is rounded to 1234.568, written with the locale's comma and with no separator
    // between the thousands.
    EXPECT_EQ(FormatNumber(3, 0, 1234.5678), QStringLiteral("1234,568"));
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(FormatNumber(2, 1, 0.0), QStringLiteral("+0.00"));
}

TEST_F(FormatNumberTest, DecimalsAndSign)
{
    QLocale::setDefault(QLocale::c());
    // 2.5 is exact in binary, so a formatter that rounds halves to even, as printf commonly does,
    // would give 2 here.
    EXPECT_EQ(FormatNumber(0, 0, 2.5), QStringLiteral("3")); // halves round away from zero
    EXPECT_EQ(FormatNumber(0, 0, 2.6), QStringLiteral("3"));
    EXPECT_EQ(FormatNumber(6, 0, 1.0), QStringLiteral("1.000000"));
    EXPECT_EQ(FormatNumber(1, 1, -3.0), QStringLiteral("-3.0"));
    // The minus goes when the rounded value is zero: -0.001 at two decimals is "0.00", not
    // "-0.00".
    EXPECT_EQ(FormatNumber(2, 0, -0.001), QStringLiteral("0.00"));
    // Outside 0 to 6: the general text.
    EXPECT_EQ(FormatNumber(9, 0, 1.25), QStringLiteral("1.25"));
    // The plus sign is still honoured when the number of decimals is out of range.
    EXPECT_EQ(FormatNumber(-1, 1, 1.25), QStringLiteral("+1.25"));
    EXPECT_EQ(FormatNumber(7, 0, 0.1), QStringLiteral("0.1"));
}

// The first two arguments are the bounds in either order, and both bounds belong to the range. No
// tolerance as wide as 0.0001 is applied.
TEST(Numbers, IsBetweenBothOrders)
{
    EXPECT_TRUE(IsBetween(1, 3, 1));
    EXPECT_TRUE(IsBetween(3, 1, 3));
    EXPECT_TRUE(IsBetween(3, 1, 2));
    EXPECT_FALSE(IsBetween(3, 1, 3.0001));
    EXPECT_FALSE(IsBetween(1, 3, 0.9999));
}

TEST(Numbers, SwapBytes32)
{
    EXPECT_EQ(SwapBytes32(0x11223344), 0x44332211);
    // 9994 is 0x0000270A; its bytes 00 00 27 0A reversed are 0A 27 00 00.
    EXPECT_EQ(SwapBytes32(9994), static_cast<int32_t>(0x0A270000));
    // This input is negative as an int32_t, so a swap that shifted the signed value right would
    // fill the upper bytes with ones and give -1 instead of 0xFF.
    EXPECT_EQ(SwapBytes32(static_cast<int32_t>(0xFF000000u)), 0xFF);
    // Swapping twice gives the number back, so one function serves both for reading and for
    // writing the other byte order.
    EXPECT_EQ(SwapBytes32(SwapBytes32(-123456)), -123456);
}

// ---- Colours ----

struct ColourCase {
    const char* name;
    int32_t colour;
    QString text;
};

class ColourTextTest : public ::testing::TestWithParam<ColourCase> {};

// The two writers are interchangeable for these colours, none of which is negative.
TEST_P(ColourTextTest, BothWritersAgree)
{
    const ColourCase& c = GetParam();
    EXPECT_EQ(RgbIntToText(c.colour), c.text);
    EXPECT_EQ(ColorIntToText(c.colour), c.text);
}

// Red is in the lowest byte, then green, then blue: 0x00102030 has 0x30 = 48, 0x20 = 32 and 0x10 =
// 16, written "48,32,16". Read in the usual web order the same number would come out reversed.
INSTANTIATE_TEST_SUITE_P(Cases, ColourTextTest,
                         ::testing::Values(ColourCase{"Red", 255, "255,0,0"}, ColourCase{"Blue", 16711680, "0,0,255"},
                                           ColourCase{"Green", 0x00FF00, "0,255,0"},
                                           ColourCase{"White", 16777215, "255,255,255"},
                                           ColourCase{"Black", 0, "0,0,0"}, ColourCase{"Mixed", 0x00102030, "48,32,16"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The components follow C++ division and remainder, which round toward zero. For -257 the
// remainder by 256 is -1, the quotient is -1 and its remainder is -1 again, and nothing is left
// for blue: "-1,-1,0". Masking the bytes instead would give values from 0 to 255 and break these
// texts.
TEST(Colours, NegativeColourGivesNonPositiveComponents)
{
    EXPECT_EQ(ColorIntToText(-1), QStringLiteral("-1,0,0"));
    EXPECT_EQ(ColorIntToText(-257), QStringLiteral("-1,-1,0"));
}

// The second argument is the opacity in percent, turned into the leading byte with the fraction
// dropped: 50 gives 127.5, so 7F, and 10 gives 25.5, so 19. The other six digits are the colour as
// it stands, since KML also writes blue, green, red.
TEST(Colours, KmlColor)
{
    EXPECT_EQ(KmlColor(255, 50), QStringLiteral("7F0000FF"));
    EXPECT_EQ(KmlColor(0, 0), QStringLiteral("00000000"));
    EXPECT_EQ(KmlColor(16777215, 100), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(KmlColor(0x00ABCDEF, 10), QStringLiteral("19ABCDEF"));
}

// ---- Files and folders ----

TEST(Files, ProgramFolderHasTrailingSeparatorAndFullLength)
{
    // Over 600 characters, so an answer cut to a fixed path length would show. The folder is not
    // created: the answer comes from the override's text alone.
    const QString longDir = QStringLiteral("/tmp/") + QString(600, QLatin1Char('d'));
    platform::SetProgramDirOverride(longDir);
    EXPECT_EQ(ProgramFolder(), longDir + QLatin1Char('/'));
    // The override is shared by the whole process, so it is taken back before the last check and
    // the tests that follow.
    platform::SetProgramDirOverride(QString());
    EXPECT_TRUE(ProgramFolder().endsWith(QLatin1Char('/')));
}

TEST(Files, FileNameNoExt)
{
    // The cut is at the first dot of the name, not the last, so "a.b.c" gives "a". A dot in a
    // folder's name does not count, and a name that starts with a dot leaves nothing, so callers
    // have to expect an empty answer.
    EXPECT_EQ(FileNameNoExt(QStringLiteral("/d/e/a.b.c")), QStringLiteral("a"));
    EXPECT_EQ(FileNameNoExt(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(FileNameNoExt(QStringLiteral("/d.x/name")), QStringLiteral("name"));
    EXPECT_EQ(FileNameNoExt(QStringLiteral("/d/.hidden")), QString());
}

// cut asks for the name to end before its first dot; fallback is the label used when nothing
// usable is left of text.
struct OutputNameCase {
    const char* name;
    QString text;
    QString fallback;
    bool cut;
    QString expected;
};

class OutputBaseNameTest : public ::testing::TestWithParam<OutputNameCase> {};

TEST_P(OutputBaseNameTest, StaysAPlainNameInItsFolder)
{
    const OutputNameCase& c = GetParam();
    EXPECT_EQ(OutputBaseName(c.text, c.fallback, c.cut), c.expected);
}

// Leading dots and blanks go before the cut: ".hidden.txt" becomes "hidden.txt", then "hidden",
// where cutting first would leave nothing. If nothing is left the label is used, and "_" if that
// is empty too. The limit is 200 bytes of UTF-8, not characters: after 199 letters an "é" of two
// bytes would reach 201, so it is dropped whole. The literal is split after \x7f because the
// compiler would take the d as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputBaseNameTest,
    ::testing::Values(
        OutputNameCase{"PlainNameKept", "Borne (Point)", "L", false, "Borne (Point)"},
        OutputNameCase{"CutAtFirstDot", "ZONE.A (Surf)", "L", true, "ZONE"},
        OutputNameCase{"DotKeptWithoutCut", "ZONE.A (Surf)", "L", false, "ZONE.A (Surf)"},
        OutputNameCase{"SlashesBecomeUnderscores", "A/B\\C", "L", true, "A_B_C"},
        OutputNameCase{"ForbiddenCharacters", "a:b*c?d\"e<f>g|h", "L", false, "a_b_c_d_e_f_g_h"},
        OutputNameCase{"ControlCharacters", QString::fromUtf8("a\tb\nc\x7f" "d"), "L", false, "a_b_c_d"},
        OutputNameCase{"LeadingDotsAndBlanksDropped", " ..hidden", "L", false, "hidden"},
        OutputNameCase{"HiddenAfterTheCut", ".hidden.txt", "L", true, "hidden"},
        OutputNameCase{"ParentFolderTakesTheLabel", "..", "H_11_4_0", true, "H_11_4_0"},
        OutputNameCase{"EmptyTakesTheLabel", "", "H_11_4_0", true, "H_11_4_0"},
        OutputNameCase{"EmptyLabelTooGivesUnderscore", "...", "", true, "_"},
        OutputNameCase{"AccentsKept", QString::fromUtf8("Lieu-dit é"), "L", false, QString::fromUtf8("Lieu-dit é")},
        OutputNameCase{"LongNameCutAt200Bytes", QString(250, u'a'), "L", false, QString(200, u'a')},
        OutputNameCase{"CutBetweenCharacters", QString(199, u'a') + QString::fromUtf8("éé"), "L", false,
                       QString(199, u'a')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Files, OutputFileNameNeverLeavesItsFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // "../../etc/x" loses its leading dots, its slashes become underscores, and the cut at the
    // first dot of "_.._etc_x" leaves "_". That is not empty, so the label "L" is not used. The
    // folder may be given with or without its last slash.
    EXPECT_EQ(OutputFileName(folder + QStringLiteral("/"), QStringLiteral("../../etc/x"), QStringLiteral(".MIF"),
                             QStringLiteral("L"), true),
              folder + QStringLiteral("/_.MIF"));
    EXPECT_EQ(OutputFileName(folder, QStringLiteral("Parcelle"), QStringLiteral(".MIF"), QStringLiteral("L")),
              folder + QStringLiteral("/Parcelle.MIF"));
    // A link in the folder that leads elsewhere is refused, dangling or not.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere.MIF")), folder + QStringLiteral("/Lien.MIF")));
    // The link's target does not exist yet, so a check that followed the link would find nothing
    // there, while writing would create a file outside the folder. The refusal is an empty name,
    // which the caller has to test before opening.
    EXPECT_EQ(OutputFileName(folder, QStringLiteral("Lien"), QStringLiteral(".MIF"), QStringLiteral("L")), QString());
    QFile outside(dir.filePath(QStringLiteral("elsewhere.MIF")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    // Same link, now with an existing target: still refused, because the target lies outside the
    // folder.
    EXPECT_EQ(OutputFileName(folder, QStringLiteral("Lien"), QStringLiteral(".MIF"), QStringLiteral("L")), QString());
    // A link to a file of the folder itself is fine.
    QFile inside(folder + QStringLiteral("/Parcelle.MIF"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/Parcelle.MIF"), folder + QStringLiteral("/Alias.MIF")));
    // The answer is the link's own name, not the file it leads to.
    EXPECT_EQ(OutputFileName(folder, QStringLiteral("Alias"), QStringLiteral(".MIF"), QStringLiteral("L")),
              folder + QStringLiteral("/Alias.MIF"));
}

TEST(Files, ShortPathText)
{
    // 19 characters is the longest path left as it is; the next one, of 20, is shortened.
    const QString p19 = QStringLiteral("/abcd/defgh/ijk.txt");
    ASSERT_EQ(p19.size(), 19);
    EXPECT_EQ(ShortPathText(p19), p19);
    const QString p20 = QStringLiteral("/abcde/defgh/ijk.txt");
    ASSERT_EQ(p20.size(), 20);
    // The short form is the first 6 characters, "...", a slash and the file name.
    EXPECT_EQ(ShortPathText(p20), QStringLiteral("/abcde.../ijk.txt"));
    // The first 6 characters here are "/home/", slash included. Of a name with several dots, the
    // part before the first dot and the last extension remain: "a.b.THF" becomes "a.THF".
    EXPECT_EQ(ShortPathText(QStringLiteral("/home/user/lots/a.b.THF")), QStringLiteral("/home/.../a.THF"));
}

TEST(Files, LastPathPart)
{
    // A slash at the end is passed over, so a folder's path gives the folder's name and not an
    // empty text.
    EXPECT_EQ(LastPathPart(QStringLiteral("/data/lots/")), QStringLiteral("lots"));
    EXPECT_EQ(LastPathPart(QStringLiteral("/data/lots/file.thf")), QStringLiteral("file.thf"));
    EXPECT_EQ(LastPathPart(QStringLiteral("rel/dir/")), QStringLiteral("dir"));
    EXPECT_EQ(LastPathPart(QStringLiteral("/a//b")), QStringLiteral("a"));
    EXPECT_EQ(LastPathPart(QString()), QString());
}

TEST(Files, UrlLastPart)
{
    EXPECT_EQ(UrlLastPart(QStringLiteral("http://host/icons/pin.png")), QStringLiteral("pin.png"));
    // Unlike LastPathPart, the part keeps its closing slash, so a caller can tell a folder's
    // address from a file's.
    EXPECT_EQ(UrlLastPart(QStringLiteral("http://host/icons/")), QStringLiteral("icons/"));
    EXPECT_EQ(UrlLastPart(QStringLiteral("pin.png")), QStringLiteral("pin.png"));
    EXPECT_EQ(UrlLastPart(QString()), QString());
}

TEST(Files, ListSubFoldersSkipsFilesHiddenAndLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir d(dir.path());
    ASSERT_TRUE(d.mkdir(QStringLiteral("b")));
    ASSERT_TRUE(d.mkdir(QStringLiteral("a")));
    ASSERT_TRUE(d.mkdir(QStringLiteral(".hidden")));
    QFile file(d.filePath(QStringLiteral("file.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("a")), d.filePath(QStringLiteral("link"))));
    // The folders were made as b, then a, so the list is sorted. A separator follows the last name
    // too, so splitting the text at "|" yields an empty last field. The link is left out although
    // it leads to a folder.
    EXPECT_EQ(ListSubFolders(dir.path()), QStringLiteral("a|b|"));
    EXPECT_EQ(ListSubFolders(d.filePath(QStringLiteral("a"))), QString());
}

TEST(Files, WriteSettingsCreatesSharedFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The settings folder is a global variable. It points to the temporary folder during the two
    // writes so that the user's own settings stay untouched, and it is restored before the next
    // ASSERT, which could otherwise leave the test with it changed.
    const QString saved = SettingsFolder;
    SettingsFolder = dir.path();
    WriteSettings(QStringLiteral("Dossiers"), QStringLiteral("Sortie"), QStringLiteral("/tmp/é"));
    WriteSettings(QStringLiteral("Dossiers"), QStringLiteral("Entree"), QStringLiteral("/x"));
    SettingsFolder = saved;
    QFile file(dir.filePath(QStringLiteral("Talvoren.ini")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The second write joins the section already there, after the first key and not in
    // alphabetical order, and the accented letter is stored as plain UTF-8.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QString::fromUtf8("[Dossiers]\nSortie=/tmp/é\nEntree=/x\n"));
}

// ---- ZIP archive of one file ----

// Runs a checker program; answers its exit code and keeps its output.
int RunChecker(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess process;
    // The two output channels are joined so that a failed check can show what the program wrote to
    // its error channel as well.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // False after a minute without an end, and also when the program could not start. *output is
    // then left as it was.
    if (!process.waitForFinished(60000))
        return -1;
    *output = QString::fromUtf8(process.readAll());
    // The exit code means something only after a normal end; a crash gives -1, which no check here
    // takes for success.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Gives each test a temporary folder of its own, removed with its contents when the fixture is
// destroyed. A failed ASSERT in SetUp keeps the test body from running.
class ZipOneFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The file object is destroyed on return, which flushes and closes it, so the bytes can be
        // read through the path that comes back.
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(ZipOneFileTest, ArchiveReadByUnzipAndPython)
{
    QByteArray content;
    for (int i = 0; i < 20000; ++i)
        content += "<Placemark><name>" + QByteArray::number(i) + "</name></Placemark>\n";
    const QString kml = Write(QStringLiteral("lot é.kml"), content);
    const QString kmz = dir_.filePath(QStringLiteral("lot é.KMZ"));
    // The archive's name is already taken, so the call has to replace old content and not add to
    // it.
    Write(QStringLiteral("lot é.KMZ"), "old content that must be replaced");
    platform::ScriptedMessages boxes;
    ASSERT_TRUE(ZipOneFile(kml, kmz));
    EXPECT_TRUE(boxes.Messages().empty());
    EXPECT_TRUE(QFile::exists(kml));
    // The text repeats itself and deflates well; an archive that merely stored it would be larger
    // than the content and fail here.
    EXPECT_LT(QFileInfo(kmz).size(), content.size() / 4);

    QString output;
    EXPECT_EQ(RunChecker(QStringLiteral("unzip"), {QStringLiteral("-t"), kmz}, &output), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("No errors detected"))) << output.toStdString();

    // Checks what unzip -t does not: a single entry, deflated, with the same bytes as the source,
    // named by the file name without its folder. The accent matters too, since zipfile reads a
    // name as UTF-8 only when the entry is flagged so. With -c, sys.argv[1] is the first argument
    // after the script: the archive, then the source, then the expected name.
    const QString script = QStringLiteral(
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "infos = z.infolist()\n"
        "assert len(infos) == 1, infos\n"
        "assert infos[0].compress_type == zipfile.ZIP_DEFLATED\n"
        "assert infos[0].filename == sys.argv[3], infos[0].filename\n"
        "assert z.read(infos[0]) == open(sys.argv[2], 'rb').read()\n"
        "print('ok')\n");
    EXPECT_EQ(RunChecker(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral("-c"), script, kmz, kml, QStringLiteral("lot é.kml")}, &output),
              0)
        << output.toStdString();
}

TEST_F(ZipOneFileTest, EmptyFileGivesValidArchive)
{
    const QString empty = Write(QStringLiteral("empty.kml"), QByteArray());
    const QString kmz = dir_.filePath(QStringLiteral("empty.kmz"));
    // A file of no bytes is a success, not an error, and the archive still has to pass unzip's
    // check.
    ASSERT_TRUE(ZipOneFile(empty, kmz));
    QString output;
    EXPECT_EQ(RunChecker(QStringLiteral("unzip"), {QStringLiteral("-t"), kmz}, &output), 0) << output.toStdString();
}

TEST_F(ZipOneFileTest, MissingFileShowsInfoAndWritesNothing)
{
    // The recorder has to exist before the call, since it takes the boxes shown while it lives.
    platform::ScriptedMessages boxes;
    const QString missing = dir_.filePath(QStringLiteral("absent.kml"));
    const QString kmz = dir_.filePath(QStringLiteral("absent.kmz"));
    EXPECT_FALSE(ZipOneFile(missing, kmz));
    // Comparing the whole list also proves that a single box was shown.
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Fichier '") + missing + QStringLiteral("' inconnu")});
    EXPECT_EQ(boxes.Messages()[0].kind, platform::MessageKind::Information);
    // A failure leaves no empty or partial archive behind under the target's name.
    EXPECT_FALSE(QFile::exists(kmz));
}

// ---- Messages ----

TEST(Messages, ErrorBeepsThenShowsText)
{
    platform::ScriptedMessages boxes;
    ShowError(QStringLiteral("Erreur identifiant"));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Beeps(), 1);
    EXPECT_EQ(boxes.Messages()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(boxes.Messages()[0].text, QStringLiteral("Erreur identifiant"));
}

TEST(Messages, InfoIgnoresCaption)
{
    platform::ScriptedMessages boxes;
    // The second argument has no effect: the box carries the standard caption of its kind. Unlike
    // ShowError, this one does not beep.
    ShowInfo(QStringLiteral("Transfert MIF-MID terminé"), QStringLiteral("Ignorée"));
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Beeps(), 0);
    EXPECT_EQ(boxes.Messages()[0].kind, platform::MessageKind::Information);
    EXPECT_EQ(boxes.Messages()[0].caption, platform::StandardCaption(platform::MessageKind::Information));
}

// Three answers are scripted for four questions, so the last one gets the fallback. The result is
// 1 for yes, 2 for no and -1 for a box closed without an answer: a caller has to compare with 1,
// since the other two are nonzero as well.
TEST(Messages, AskYesNoMapsAnswers)
{
    platform::ScriptedMessages boxes{platform::mrYes, platform::mrNo, platform::mrNone};
    EXPECT_EQ(AskYesNo(QStringLiteral("Continuer ?")), 1);
    EXPECT_EQ(AskYesNo(QStringLiteral("Continuer ?")), 2);
    EXPECT_EQ(AskYesNo(QStringLiteral("Continuer ?")), -1);
    EXPECT_EQ(AskYesNo(QStringLiteral("Plus de réponse")), 2); // the fallback answer No
    EXPECT_EQ(boxes.Texts().size(), 4);
    EXPECT_EQ(boxes.Messages()[0].kind, platform::MessageKind::Question);
}

// Different results can share a code: 1 and 6 both give 1. A result of 0 gives -1, whereas 2, 3, 8
// and an unknown 99 give 0, so codes 0 and -1 are not the same answer.
TEST(Messages, ModalResultToCode)
{
    const struct {
        int result;
        int code;
    } cases[] = {{0, -1}, {1, 1}, {6, 1}, {7, 2}, {4, 3}, {5, 4}, {14, 10}, {13, 20}, {2, 0}, {3, 0}, {8, 0}, {99, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ModalResultToCode(c.result), c.code) << "modal result " << c.result;
}

TEST(Messages, WaitCursorOnAndOff)
{
    SetWaitCursor(1);
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Qt keeps override cursors on a stack. Switched on twice and off once, the cursor still has
    // to be gone, so the function must not push a second entry, or must take both off.
    SetWaitCursor(1);
    SetWaitCursor(0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Network, LocalAddressAnswersHostNameOrDottedAddress)
{
    EXPECT_FALSE(LocalAddress(1).isEmpty());
    const QString address = LocalAddress(0);
    // Without a network there may be no address, so an empty answer is accepted; three dots are
    // asked for only when there is one.
    if (!address.isEmpty()) {
        EXPECT_EQ(address.count(QLatin1Char('.')), 3) << address.toStdString();
    }
    const int online = InternetConnected();
    // Whether the machine is online is not known here, so just the range of the answer is checked.
    EXPECT_TRUE(online == 0 || online == 1);
}

} // namespace

namespace {

// An unreadable file gives a marker and not empty bytes, so it cannot pass for an empty file in a
// comparison.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// True when the file opened and took the full number of bytes. The file object closes on return,
// so the next check reads finished contents.
bool WriteThrough(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return OpenReplacingLink(file) && file.write(bytes) == bytes.size();
}

} // namespace

// A file an export replaces reads as new, with the permissions it had; a
// file with a second name is emptied in place, so both names see the new
// contents; a file the user may not write is refused and kept.
TEST(OpenReplacingLink, ReplacedFileKeepsPermissionsLinksAndProtection)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("PARCELLE.MIF"));
    ASSERT_TRUE(WriteThrough(plain, "old contents, longer than the new"));
    // Under the common umask 022 a new file gets 0644, so finding 0640 afterwards shows that the
    // mode was carried over. encodeName gives the path in the bytes the system calls expect.
    ASSERT_EQ(::chmod(QFile::encodeName(plain).constData(), 0640), 0);
    ASSERT_TRUE(WriteThrough(plain, "new"));
    EXPECT_EQ(Contents(plain), QByteArray("new"));
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(plain).constData(), &status), 0);
    // The mask drops the file type bits of st_mode and keeps the permissions.
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    const QString linked = dir.filePath(QStringLiteral("LINKED.MID"));
    const QString second = dir.filePath(QStringLiteral("SECOND.MID"));
    ASSERT_TRUE(WriteThrough(linked, "old row"));
    // A hard link: two names for one file. Had the write put a new file under the first name, the
    // second would still read "old row".
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(second).constData()), 0);
    ASSERT_TRUE(WriteThrough(linked, "new row"));
    EXPECT_EQ(Contents(second), QByteArray("new row"));

    const QString locked = dir.filePath(QStringLiteral("LOCKED.MIF"));
    ASSERT_TRUE(WriteThrough(locked, "kept"));
    // Read permission for the owner alone, so the next open for writing has to be refused.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    // A user with the right to write any file (root) may write it too.
    if (::access(QFile::encodeName(locked).constData(), W_OK) != 0) {
        EXPECT_FALSE(WriteThrough(locked, "lost"));
        EXPECT_EQ(Contents(locked), QByteArray("kept"));
    }
}

namespace {

// The order matters: EndRewrite comes after the write, when the end of the new contents is known,
// and is skipped when the open failed or the write was short.
bool RewriteThrough(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return OpenForRewrite(file) && file.write(bytes) == bytes.size() && EndRewrite(file);
}

// lstat looks at the name itself and does not follow a symbolic link. A missing file gives 0.
ino_t InodeOf(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

// A file written over ends as if it had been emptied first, whether the new
// contents are shorter or longer, in the same file (permissions, other
// names); a link is replaced, never written through; a file the user may
// not write is refused and kept.
TEST(OpenForRewrite, RewrittenFileHoldsTheNewBytesOnlyInTheSameFile)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("PARCELLE.MIF"));
    ASSERT_TRUE(RewriteThrough(plain, "old contents, longer than the new"));
    ASSERT_EQ(::chmod(QFile::encodeName(plain).constData(), 0640), 0);
    // The inode identifies the file behind the name. The same one after both rewrites shows that
    // no new file was put in its place.
    const ino_t inode = InodeOf(plain);
    // "new" is 3 bytes over 33 old ones, so the 30 that remain have to be cut off. The next
    // rewrite is longer than what it finds and covers the other case.
    ASSERT_TRUE(RewriteThrough(plain, "new"));
    EXPECT_EQ(Contents(plain), QByteArray("new"));
    ASSERT_TRUE(RewriteThrough(plain, "newer and longer than before"));
    EXPECT_EQ(Contents(plain), QByteArray("newer and longer than before"));
    EXPECT_EQ(InodeOf(plain), inode);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(plain).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    const QString linked = dir.filePath(QStringLiteral("LINKED.MID"));
    const QString second = dir.filePath(QStringLiteral("SECOND.MID"));
    ASSERT_TRUE(RewriteThrough(linked, "old row, the longer"));
    // For a hard link the same file is kept, so both names read the new row, without the tail of
    // the longer old one.
    ASSERT_EQ(::link(QFile::encodeName(linked).constData(), QFile::encodeName(second).constData()), 0);
    ASSERT_TRUE(RewriteThrough(linked, "new row"));
    EXPECT_EQ(Contents(second), QByteArray("new row"));

    const QString target = dir.filePath(QStringLiteral("TARGET.txt"));
    const QString link = dir.filePath(QStringLiteral("LINK.MIF"));
    ASSERT_TRUE(RewriteThrough(target, "the target's own"));
    // A symbolic link is treated the other way round: the link gives place to a plain file of its
    // name, and the file it led to keeps its own bytes.
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(RewriteThrough(link, "written"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Contents(link), QByteArray("written"));
    EXPECT_EQ(Contents(target), QByteArray("the target's own"));

    const QString locked = dir.filePath(QStringLiteral("LOCKED.MIF"));
    ASSERT_TRUE(RewriteThrough(locked, "kept"));
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner));
    // A user with the right to write any file (root) may write it too.
    if (::access(QFile::encodeName(locked).constData(), W_OK) != 0) {
        EXPECT_FALSE(RewriteThrough(locked, "lost"));
        EXPECT_EQ(Contents(locked), QByteArray("kept"));
    }
}


// Whether a file holds given bytes: only the very same bytes of a plain
// file (not a link to it) say yes, through a caller's buffer (grown, then kept) or without one.
TEST(FileHolds, OnlyThePlainFileOfTheSameBytesHoldsThem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.tmp"));
    const QByteArray bytes("12\r\n---POINT\r\nPOINT 1.000 2.000\r\n");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    const QString link = dir.filePath(QStringLiteral("link.tmp"));
    ASSERT_TRUE(QFile::link(path, link));
    // Filled by the first call that gets it and reused by later ones. It may be larger than the
    // file, so its size says nothing about the length of the contents.
    std::string buffer;
    EXPECT_TRUE(FileHolds(path, bytes));
    EXPECT_TRUE(FileHolds(path, bytes, &buffer));
    EXPECT_GE(buffer.size(), size_t(bytes.size()));
    QByteArray changed = bytes;
    // The third byte from the end is the last 0 of "2.000". The length stays the same, so
    // comparing sizes cannot catch this one; the contents have to be read.
    changed[changed.size() - 3] = '1';
    // These must all say no. The folder is asked for no bytes, which would match if it were taken
    // for an empty file, and the link is refused although its target holds the very bytes.
    const struct {
        const char* what;
        QString path;
        QByteArray bytes;
    } refused[] = {
        {"one byte other", path, changed},
        {"one byte less", path, bytes.chopped(1)},
        {"one byte more", path, bytes + 'x'},
        {"nothing", path, QByteArray()},
        {"missing file", dir.filePath(QStringLiteral("b.tmp")), bytes},
        {"folder", dir.path(), QByteArray()},
        {"link to the file", link, bytes},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(FileHolds(c.path, c.bytes)) << c.what;
        // The buffer still has the matching bytes from the call that succeeded, so a missing file
        // judged by what was left there would wrongly say yes.
        EXPECT_FALSE(FileHolds(c.path, c.bytes, &buffer)) << c.what;
    }
    const QString empty = dir.filePath(QStringLiteral("empty.tmp"));
    // The temporary file object creates the file and closes it at the end of the statement. An
    // empty file does hold an empty array, in contrast to the folder above.
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    EXPECT_TRUE(FileHolds(empty, QByteArray()));
}

// What a plain file read answers for each kind of thing at the name: the
// bytes of a regular file (through a link too, empty or larger than its
// first look), nothing from a folder, a pipe, a missing name or one over
// the size limit; a pipe is never opened, so the read never waits on it.
TEST(ReadPlainFile, AnswersTheBytesOfRegularFilesOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const QByteArray text("BOMT 12:E000AB01.THF\r\nEOMT 00:\r\n");
    // Read with limits of 70000 and 69999 below: a file exactly at the limit is still accepted,
    // one byte over is not.
    const QByteArray large(70000, 'x');
    ASSERT_TRUE(write("a.thf", text));
    ASSERT_TRUE(write("empty.thf", QByteArray()));
    ASSERT_TRUE(write("large.vec", large));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("a.thf")), dir.filePath(QStringLiteral("link.thf"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("dangling.thf"))));
    // Nothing writes to this pipe, so an ordinary open for reading would block and hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    // The answers are 1 for bytes read, 0 for a file over the limit and -1 when there is no
    // regular file to read. An empty file answers 1, so the caller has to go by the answer and not
    // by the bytes being empty.
    const struct {
        const char* name;
        qint64 limit;
        int answer;
        QByteArray bytes;
    } cases[] = {
        {"a.thf", 1000, 1, text},
        {"link.thf", 1000, 1, text},
        {"empty.thf", 1000, 1, QByteArray()},
        {"large.vec", 70000, 1, large},
        {"large.vec", 69999, 0, QByteArray()},
        {"missing.thf", 1000, -1, QByteArray()},
        {"dangling.thf", 1000, -1, QByteArray()},
        {"pipe", 1000, -1, QByteArray()},
        {"folder", 1000, -1, QByteArray()},
    };
    for (const auto& c : cases) {
        // The array starts with old bytes to show that a refusal clears it too, instead of leaving
        // the caller with the previous file's contents.
        QByteArray bytes("left from before");
        EXPECT_EQ(ReadPlainFile(dir.filePath(QString::fromLatin1(c.name)), bytes, c.limit), c.answer)
            << c.name << " " << c.limit;
        EXPECT_EQ(bytes, c.bytes) << c.name << " " << c.limit;
    }
    QByteArray bytes;
    // As a C string this name would end at the null and open a.thf, which exists; it has to be
    // refused instead.
    EXPECT_EQ(ReadPlainFile(dir.filePath(QStringLiteral("a.thf")) + QChar(0), bytes, 1000), -1);
    EXPECT_EQ(ReadPlainFile(QString(), bytes, 1000), -1);
}
