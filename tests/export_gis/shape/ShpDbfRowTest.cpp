// ShpDbfRowTest.cpp: the .dbf rows cShpDbf makes whole and hands to the
// library in one call, against the same values written cell by cell through
// the library's own string, null and raw writes: the same file, byte for
// byte, and the same answer.
#include "export_gis/shape/ShpDbf.h"

#include "drawing/common/NumberText.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Writes dBASE rows two ways and compares the resulting files, then checks the fixed-decimal
// number text against Qt's. Each case makes a one-field, one-record table through the shapefile
// library's per-cell calls and another through cShpDbf, both in a fresh temporary folder. Both
// tables are closed before their bytes, the success answers and the counts of non-numeric values
// are compared. A separate test spells out a three-field row literally, so the layout is also
// checked without the library as reference.
struct RowCase {
    // Becomes the suffix of the test's name, so it must be unique in its suite and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    int kind;  // 1 string, 2 integer, 3 number 10.2
    // Number cases leave it 0: the reference field is 10.2 regardless, and the files match only if
    // cShpDbf makes the same field from a width of 0.
    int width; // of kinds 1 and 2
    QString text;
    // When false the cell is null even if text holds a value, as in the case with "x".
    bool filled = true;
};

// The field as cShpDbf::AddField makes it.
void AddReferenceField(DBFHandle handle, int kind, int width)
{
    if (kind == 1)
        DBFAddField(handle, "V", FTString, width, 0);
    else if (kind == 2)
        DBFAddField(handle, "V", FTInteger, width, 0);
    else
        DBFAddField(handle, "V", FTDouble, 10, 2);
}

// One value written through the library's per-cell calls: null, the
// string in Windows-1252 cut to the field, or the number's text made by Qt
// ("." always; a text without "." or exponent as a truncated integer, in
// both numeric kinds, whose dBASE type is "N") right-aligned, "*" when too
// wide. Answers the library's answer (0 on failure).
int WriteReferenceValue(DBFHandle handle, const RowCase& c, int& nonNumeric)
{
    // Comes before the number check, so an empty number is a plain null and does not raise
    // nonNumeric.
    if (!c.filled || c.text.isEmpty())
        return DBFWriteNULLAttribute(handle, 0, 0);
    // Taken from the handle because c.width is 0 in the number cases.
    const int width = handle->panFieldSize[0];
    // The cut follows the conversion, so it counts Windows-1252 bytes: "SECTION AB" in a field of
    // 4 leaves "SECT". The library takes a C string, so a NUL still in the bytes ends the text
    // there.
    if (c.kind == 1)
        return DBFWriteStringAttribute(handle, 0, 0, platform::ToAnsi(c.text).left(width).constData());
    const QString text = c.text.trimmed();
    if (!IsPlainNumber(text)) {
        // A text such as "12a" is counted but still answers the null write's result: the count,
        // not the answer, tells it from an ordinary null.
        ++nonNumeric;
        return DBFWriteNULLAttribute(handle, 0, 0);
    }
    const double value = text.toDouble();
    // Decided by the spelling, not the value: "-7" in the 10.2 field stays "-7", while "1.5e3"
    // becomes "1500.00".
    const bool integer = !text.contains(u'.') && !text.contains(u'e', Qt::CaseInsensitive);
    // An integer field has 0 decimals, so "7.9" there takes the second branch and is rounded to
    // "8", not truncated.
    const QString digits = integer ? QString::number(std::trunc(value), 'f', 0)
                                   : QString::number(value, 'f', handle->panFieldDecimals[0]);
    // Measured after rounding: 9999999.99 fills the 10 characters exactly, but 9999999.996 becomes
    // "10000000.00", 11 characters, and turns into stars.
    if (digits.size() > width) {
        const QByteArray stars(width, '*');
        DBFWriteAttributeDirectly(handle, 0, 0, const_cast<char*>(stars.constData()));
        // The stars do reach the record; 0 is answered whatever the library said, because the
        // value itself was lost.
        return 0;
    }
    // Padded to the full width because the direct write does no right-aligning itself: "12.50"
    // gets five spaces in front.
    const QByteArray bytes = digits.rightJustified(width, u' ').toLatin1();
    return DBFWriteAttributeDirectly(handle, 0, 0, const_cast<char*>(bytes.constData()));
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ShpDbfRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(ShpDbfRow, SameBytesAsTheLibrarysCellWrites)
{
    const RowCase& c = GetParam();
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("OURS.dbf"));
    const QString theirs = dir.filePath(QStringLiteral("THEIRS.dbf"));

    int referenceNonNumeric = 0;
    int referenceAnswer = 0;
    {
        DBFHandle handle = DBFCreateEx(QFile::encodeName(theirs).constData(), "1252");
        ASSERT_NE(handle, nullptr);
        AddReferenceField(handle, c.kind, c.width);
        referenceAnswer = WriteReferenceValue(handle, c, referenceNonNumeric);
        // Closing flushes the pending record and the header's record count, so it must come before
        // the file is read.
        DBFClose(handle);
    }

    bool written = false;
    int nonNumeric = 0;
    {
        cShpDbf table(ours);
        ASSERT_EQ(table.AddField(QStringLiteral("V"), c.kind, 0, c.width), 0);
        written = table.WriteCells({{c.text, c.filled}});
        // Copied out while the table still exists; it is destroyed at the end of this block.
        nonNumeric = table.NonNumericValues;
        ASSERT_TRUE(table.Close());
    }
    const QByteArray want = FileBytes(theirs);
    const QByteArray got = FileBytes(ours);
    // FileBytes answers an empty array when a file cannot be opened, so without this check two
    // unreadable files would compare as equal.
    ASSERT_FALSE(want.isEmpty());
    // Compared as hex so that a mismatch prints readably, NUL and control bytes included.
    EXPECT_EQ(got.toHex(' ').toStdString(), want.toHex(' ').toStdString());
    EXPECT_EQ(written, referenceAnswer != 0) << "a value too wide for its field is a failed write";
    EXPECT_EQ(nonNumeric, referenceNonNumeric);
}

// Numbers halfway between two texts (0.125, 2.5 ...) are rounded away from
// zero, as Qt does; a negative zero loses its sign, a tiny negative keeps it.
INSTANTIATE_TEST_SUITE_P(
    Values, ShpDbfRow,
    ::testing::Values(
        RowCase{"Text", 1, 8, QStringLiteral("ABC")},
        RowCase{"TextFillingTheField", 1, 3, QStringLiteral("ABC")},
        RowCase{"TextTooLongIsCut", 1, 4, QStringLiteral("SECTION AB")},
        RowCase{"Windows1252Letters", 1, 10, QStringLiteral("c\u0153ur \u20AC \u00E9t\u00E9")},
        RowCase{"CharactersOutsideTheCodePage", 1, 10, QStringLiteral("\u65E5\u672C \U0001F600")},
        RowCase{"CutInsideTheCodePageText", 1, 3, QStringLiteral("\u00E9\u00E9\u00E9\u00E9")},
        RowCase{"TextWithANulCharacter", 1, 6, QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")},
        RowCase{"SpacesAreText", 1, 5, QStringLiteral("  ")},
        RowCase{"EmptyTextIsNull", 1, 5, QString()},
        RowCase{"UnfilledTextIsNull", 1, 5, QStringLiteral("x"), false},
        RowCase{"Number", 3, 0, QStringLiteral("12.5")},
        RowCase{"NegativeNumber", 3, 0, QStringLiteral("-3.456")},
        RowCase{"HalfwayUp", 3, 0, QStringLiteral("0.125")},
        RowCase{"HalfwayNegative", 3, 0, QStringLiteral("-0.375")},
        RowCase{"HalfwayEven", 3, 0, QStringLiteral("8.625")},
        RowCase{"NotQuiteHalfway", 3, 0, QStringLiteral("2.675")},
        RowCase{"NegativeZero", 3, 0, QStringLiteral("-0")},
        RowCase{"TinyNegative", 3, 0, QStringLiteral("-0.001")},
        RowCase{"Exponent", 3, 0, QStringLiteral("1.5e3")},
        RowCase{"PlusSignAndSpaces", 3, 0, QStringLiteral(" +4.25 ")},
        RowCase{"FillsTheField", 3, 0, QStringLiteral("9999999.99")},
        RowCase{"RoundsOutOfTheField", 3, 0, QStringLiteral("9999999.996")},
        RowCase{"TooWideForTheField", 3, 0, QStringLiteral("-123456789.5")},
        RowCase{"HugeNumber", 3, 0, QStringLiteral("1e300")},
        RowCase{"TextWithTheFieldsDecimals", 3, 0, QStringLiteral("12.50")},
        RowCase{"SmallTextWithTheFieldsDecimals", 3, 0, QStringLiteral("-0.05")},
        RowCase{"NegativeZeroText", 3, 0, QStringLiteral("-0.00")},
        RowCase{"LeadingZeros", 3, 0, QStringLiteral("007.50")},
        RowCase{"MoreDecimalsThanTheField", 3, 0, QStringLiteral("7.505")},
        RowCase{"FifteenDigits", 3, 0, QStringLiteral("1234567890123.45")},
        RowCase{"NotANumberIsNull", 3, 0, QStringLiteral("12a")},
        RowCase{"UnfilledNumberIsNull", 3, 0, QStringLiteral("5"), false},
        RowCase{"EmptyNumberIsNull", 3, 0, QString()},
        RowCase{"Integer", 2, 6, QStringLiteral("42")},
        RowCase{"NegativeInteger", 2, 6, QStringLiteral("-42")},
        RowCase{"ZeroInteger", 2, 6, QStringLiteral("0")},
        RowCase{"NegativeZeroInteger", 2, 6, QStringLiteral("-0")},
        RowCase{"IntegerWithLeadingZero", 2, 6, QStringLiteral("042")},
        RowCase{"IntegerTextInANumberField", 3, 0, QStringLiteral("-7")},
        RowCase{"DecimalInAnIntegerFieldRounds", 2, 6, QStringLiteral("7.9")},
        RowCase{"HalfwayInAnIntegerField", 2, 6, QStringLiteral("2.5")},
        RowCase{"NegativeHalfwayInAnIntegerField", 2, 6, QStringLiteral("-0.5")},
        RowCase{"IntegerTooWide", 2, 3, QStringLiteral("1234")},
        RowCase{"IntegerExponentRounds", 2, 6, QStringLiteral("2.5e1")},
        RowCase{"NullInteger", 2, 4, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShpDbfRowBytes, DeletionMarkThenEachFieldInPlace)
{
    QTemporaryDir dir;
    cShpDbf table(dir.filePath(QStringLiteral("T.dbf")));
    table.AddField(QStringLiteral("A"), 1, 0, 4);
    table.AddField(QStringLiteral("B"), 3, 2, 10);
    table.AddField(QStringLiteral("C"), 2, 0, 3);
    bool complete = false;
    // Two cells for three fields leave C without one. The double nearest -1.005 lies slightly
    // closer to zero, so two decimals give -1.00, not -1.01.
    const std::string row = table.RowBytes({{QStringLiteral("xy"), true}, {QStringLiteral("-1.005"), true}}, complete);
    // One byte for the mark (a space, meaning not deleted), then 4, 10 and 3 bytes with no
    // separators: 18 in all.
    EXPECT_EQ(row, std::string(" xy  ") + "     -1.00" + "***");
    EXPECT_TRUE(complete) << "a missing cell is null, not a failure";
    // Four digits do not fit C's three. complete is still true from the call before, so the check
    // below also proves that RowBytes resets it.
    table.RowBytes({{}, {}, {QStringLiteral("1000"), true}}, complete);
    EXPECT_FALSE(complete);
}

} // namespace

namespace {

struct FixedCase {
    const char* name;
    double value;
    int decimals;
};

class FixedNumber : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedNumber, SameTextAsQt)
{
    const FixedCase& c = GetParam();
    // Qt's text is computed on the spot, not stored, so the test demands agreement with the Qt in
    // use.
    EXPECT_EQ(FixedNumberText(c.value, c.decimals), QString::number(c.value, 'f', c.decimals));
}

// 0.125, -2.625, 1.0625 and 4.5 are exact in binary and so are true ties; 0.1245 is not, and must
// follow the side its double lies on. 1e20 exceeds a 64-bit integer even before it is scaled for
// decimals.
INSTANTIATE_TEST_SUITE_P(
    Values, FixedNumber,
    ::testing::Values(FixedCase{"Plain", 12.5, 2}, FixedCase{"HalfwayUp", 0.125, 2},
                      FixedCase{"HalfwayNegative", -2.625, 2}, FixedCase{"HalfwayThreeDecimals", 1.0625, 3},
                      FixedCase{"HalfwayNoDecimal", 4.5, 0}, FixedCase{"NearlyHalfway", 0.1245, 3},
                      FixedCase{"NegativeZero", -0.0, 3}, FixedCase{"RoundsToNegativeZero", -0.0004, 3},
                      FixedCase{"AngleNear360", 359.999, 2}, FixedCase{"Large", 123456789012.345, 2},
                      FixedCase{"Huge", 1e20, 2}, FixedCase{"Infinite", HUGE_VAL, 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
