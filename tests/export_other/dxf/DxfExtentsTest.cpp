// DxfExtentsTest.cpp: the extents correction of a DXF file's header: the
// lines it rewrites, the bytes it keeps, the files it leaves alone.
#include "export_other/dxf/DxfExtents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Feeds small DXF texts to PatchDxfExtentsFile, one per table case: the text is written to a fresh
// temporary folder, patched with one fixed set of extents, then read back and compared byte for
// byte. Most cases wrap their header variables in kHead and kTail, which must come back untouched.
// Two plain tests follow, for the number text of DxfExtentText and for a path where no file
// exists.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QByteArray kHead = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n";
// The TEXT entity here holds the string $EXTMIN as its content, outside the header. A bare search
// for the name would stop on it, so NeitherVariable, made of kHead and kTail alone, must give
// NotFound.
const QByteArray kTail = "9\n$PDMODE\n70\n0\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\n$EXTMIN\n0\nENDSEC\n0\nEOF\n";

struct PatchCase {
    const char* name;
    QByteArray input;
    DxfPatchResult result;
    QByteArray output; // empty: the input unchanged
};

class DxfExtentsPatch : public ::testing::TestWithParam<PatchCase> {};

TEST_P(DxfExtentsPatch, RewritesTheHeaderValuesOnly)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("X.DXF"));
    ASSERT_TRUE(WriteAll(path, GetParam().input));
    stDxfExtents extents;
    extents.MinX = 950797.97049;
    // Rounds to zero at three decimals, and the cases expect "0.000", not "-0.000". MaxY rounds up
    // in the same way: 6704399.5949 becomes 6704399.595.
    extents.MinY = -0.0001;
    extents.MaxX = 952069.1;
    extents.MaxY = 6704399.5949;
    EXPECT_EQ(PatchDxfExtentsFile(path, extents), GetParam().result);
    const QByteArray expected = GetParam().output.isEmpty() ? GetParam().input : GetParam().output;
    EXPECT_EQ(ReadAll(path), expected);
    // No temporary file stays beside it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("X.DXF")});
}

// Must stay below kHead and kTail, since these objects are built in order of definition. In the
// patched cases the value under code 30 becomes 0.000 whatever it was, as stDxfExtents is given X
// and Y only.
const PatchCase kPatchCases[] = {
    {"BothVariables",
     kHead + "9\n$EXTMIN\n10\n1.5\n20\n2.5\n30\n7.0\n9\n$EXTMAX\n10\n3.5\n20\n4.5\n30\n8.0\n" + kTail,
     DxfPatchResult::Patched,
     kHead + "9\n$EXTMIN\n10\n950797.970\n20\n0.000\n30\n0.000\n9\n$EXTMAX\n10\n952069.100\n20\n6704399.595\n30\n0.000\n"
         + kTail},
    {"CarriageReturnsAndBlanksKept",
     "9\r\n  $EXTMAX\r\n 10\r\n3.5\r\n 20\r\n4.5\r\n 30\r\n8.0\r\n9\r\n$EXTMIN\r\n10\r\n1\r\n20\r\n2\r\n30\r\n3\r\n0\r\nEOF\r\n",
     DxfPatchResult::Patched,
     "9\r\n  $EXTMAX\r\n 10\r\n952069.100\r\n 20\r\n6704399.595\r\n 30\r\n0.000\r\n9\r\n$EXTMIN\r\n10\r\n950797.970\r\n20\r\n0."
     "000\r\n30\r\n0.000\r\n0\r\nEOF\r\n"},
    {"OnlyTheMinimum", kHead + "9\n$EXTMIN\n10\n1.5\n20\n2.5\n30\n7.0\n" + kTail, DxfPatchResult::Patched,
     kHead + "9\n$EXTMIN\n10\n950797.970\n20\n0.000\n30\n0.000\n" + kTail},
    {"NeitherVariable", kHead + kTail, DxfPatchResult::NotFound, {}},
    {"GroupCodesNotThoseOfAPoint", kHead + "9\n$EXTMIN\n10\n1.5\n40\n2.5\n30\n7.0\n" + kTail, DxfPatchResult::NotFound, {}},
    {"TruncatedAfterTheVariable", kHead + "9\n$EXTMIN\n10\n1.5\n20", DxfPatchResult::NotFound, {}},
    {"EmptyFile", QByteArray(), DxfPatchResult::NotFound, {}},
};

INSTANTIATE_TEST_SUITE_P(Files, DxfExtentsPatch, ::testing::ValuesIn(kPatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DxfExtents, ValuesHaveThreeDecimalsAndAPoint)
{
    EXPECT_EQ(DxfExtentText(877171.2849), QStringLiteral("877171.285"));
    EXPECT_EQ(DxfExtentText(-12.5), QStringLiteral("-12.500"));
    EXPECT_EQ(DxfExtentText(-0.0002), QStringLiteral("0.000"));
}

TEST(DxfExtents, AMissingFileFails)
{
    QTemporaryDir folder;
    // Failed is kept apart from NotFound, which means a readable file without usable variables.
    // The call must not create the file either.
    EXPECT_EQ(PatchDxfExtentsFile(folder.filePath(QStringLiteral("none.DXF")), stDxfExtents()), DxfPatchResult::Failed);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
