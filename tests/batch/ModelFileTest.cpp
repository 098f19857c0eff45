// ModelFileTest.cpp: the text form of models and chains: the line parser
// (a value holding "=" is read whole), the encodings written and read, CR
// LF line ends, and a failed write that leaves the old file whole.
#include "tests/batch/BatchFixture.h"

#include <QFileDevice>

using namespace batchfixture;

// One row of the parser table: the raw line and the key and value expected from it. The name
// becomes part of the test's name, so it must be unique and hold only letters and digits.
struct LineCase {
    const char* name;
    QString line;
    QString key;
    QString value;
};

class ModelLineParsing : public ::testing::TestWithParam<LineCase> {};

TEST_P(ModelLineParsing, KeyUpperCasedAndValueAfterTheFirstEqualSign)
{
    const stModelLine parsed = SplitModelLine(GetParam().line);
    EXPECT_EQ(parsed.key, GetParam().key);
    // QString compares a null and an empty string as equal, so the rows expecting QString() accept
    // either from the parser: "DEPART=" and "Ver" are not told apart here.
    EXPECT_EQ(parsed.value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ModelLineParsing,
    ::testing::Values(
        LineCase{"Plain", QStringLiteral("Lire=/d/E000AB01.THF"), QStringLiteral("LIRE"), QStringLiteral("/d/E000AB01.THF")},
        LineCase{"KeyTrimmedAndUpperCased", QStringLiteral("  lireRep =/d/x"), QStringLiteral("LIREREP"), QStringLiteral("/d/x")},
        LineCase{"ValueTrimmed", QStringLiteral("Repertoire=  /d/sortie  "), QStringLiteral("REPERTOIRE"), QStringLiteral("/d/sortie")},
        LineCase{"ValueHoldingEqualSignsKeptWhole", QStringLiteral("LireRep=/d/a=b/c=d"), QStringLiteral("LIREREP"),
                 QStringLiteral("/d/a=b/c=d")},
        LineCase{"NoEqualSignIsAKeyWithoutValue", QStringLiteral("Ver"), QStringLiteral("VER"), QString()},
        LineCase{"EmptyValue", QStringLiteral("DEPART="), QStringLiteral("DEPART"), QString()},
        LineCase{"EmptyLine", QString(), QString(), QString()}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole value must be a number once trimmed: " -3 " gives -3, but "1x" gives 0 and not 1. A
// caller therefore cannot tell a written 0 from an empty or malformed value.
TEST(ModelLine, NumbersAreWholeNumbersOrZero)
{
    EXPECT_EQ(SplitModelLine(QStringLiteral("Corel=12")).Number(), 12);
    EXPECT_EQ(SplitModelLine(QStringLiteral("Corel= -3 ")).Number(), -3);
    EXPECT_EQ(SplitModelLine(QStringLiteral("Corel=1x")).Number(), 0);
    EXPECT_EQ(SplitModelLine(QStringLiteral("Corel=1.5")).Number(), 0);
    EXPECT_EQ(SplitModelLine(QStringLiteral("Corel=")).Number(), 0);
}

// Only a dot after the last "/" counts, and of several dots the last: "x.tar.bz2" gives ".bz2",
// while the dot of "lots.2020" is ignored. The dot and the letter case are kept, and a wildcard
// counts as an extension.
TEST(ModelLine, ExtensionOfTheLastPathPartOnly)
{
    EXPECT_EQ(ModelExtension(QStringLiteral("/d/x.tar.bz2")), QStringLiteral(".bz2"));
    EXPECT_EQ(ModelExtension(QStringLiteral("/d/lots.2020/feuille*")), QString());
    EXPECT_EQ(ModelExtension(QStringLiteral("/d/lots/*.*")), QStringLiteral(".*"));
    EXPECT_EQ(ModelExtension(QStringLiteral("E000AB01.THF")), QStringLiteral(".THF"));
}

// Each test gets its own temporary folder, deleted with the fixture, so the tests can reuse the
// name a.MDL.
class ModelFileEncoding : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(ModelFileEncoding, Cp1252WhenEveryCharacterFits)
{
    // The last, empty line must survive: it is written as a CR LF of its own and read back as a
    // third entry. The œ is byte 9C in Windows-1252 and has no place in Latin-1, so it tells the
    // two encodings apart.
    const QStringList lines{QStringLiteral("Ver=QRX1.01"), QStringLiteral("Lire=/d/été/cœur.THF"), QString()};
    ASSERT_TRUE(WriteModelLines(Path("a.MDL"), lines));
    // A hex escape takes in every hex digit after it. These end properly because "t", "/" and "u"
    // are not hex digits; before a digit or a letter from a to f the literal would have to be
    // split.
    EXPECT_EQ(ReadBytes(Path("a.MDL")), QByteArray("Ver=QRX1.01\r\nLire=/d/\xE9t\xE9/c\x9Cur.THF\r\n\r\n"));
    QStringList read;
    ASSERT_TRUE(ReadModelLines(Path("a.MDL"), read));
    EXPECT_EQ(read, lines);
}

TEST_F(ModelFileEncoding, Utf8WithByteOrderMarkOtherwise)
{
    // One character that does not fit, here Ł, switches the whole file to UTF-8, the plain first
    // line included.
    const QStringList lines{QStringLiteral("Ver=QRX1.01"), QStringLiteral("Lire=/d/Łódź/x.THF")};
    ASSERT_TRUE(WriteModelLines(Path("a.MDL"), lines));
    EXPECT_EQ(ReadBytes(Path("a.MDL")), QByteArray("\xEF\xBB\xBF") + (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    QStringList read;
    ASSERT_TRUE(ReadModelLines(Path("a.MDL"), read));
    EXPECT_EQ(read, lines);
}

TEST_F(ModelFileEncoding, Utf16WithByteOrderMarkIsRead)
{
    QByteArray bytes("\xFF\xFE", 2);
    const QString text = QStringLiteral("Ver=QRX1.01\r\nLire=/d/Łódź.THF\r\n");
    // utf16() gives the units in the machine's own byte order, which matches the FF FE mark on a
    // little-endian host. Each unit takes two bytes, hence size() * 2.
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    ASSERT_TRUE(WriteBytes(Path("u.MDL"), bytes));
    QStringList read;
    ASSERT_TRUE(ReadModelLines(Path("u.MDL"), read));
    // The CR LF that ends the text closes the second line and does not add an empty third one.
    EXPECT_EQ(read, (QStringList{QStringLiteral("Ver=QRX1.01"), QStringLiteral("Lire=/d/Łódź.THF")}));
}

TEST_F(ModelFileEncoding, AFailedWriteLeavesTheOldFileWhole)
{
    // The folder "m" does not exist yet: the write must report failure and not make the folder.
    ASSERT_TRUE(WriteModelLines(Path("m/a.MDL"), {QStringLiteral("x")}) == false);
    QDir().mkpath(Path("m"));
    ASSERT_TRUE(WriteModelLines(Path("m/a.MDL"), {QStringLiteral("old")}));
    QFile::setPermissions(Path("m"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool written = WriteModelLines(Path("m/a.MDL"), {QStringLiteral("new")});
    // The rights come back before any check or skip can leave the test, otherwise the temporary
    // folder could not be emptied at the end.
    QFile::setPermissions(Path("m"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (written)
        GTEST_SKIP() << "the folder stays writable (running as root)";
    EXPECT_EQ(ReadBytes(Path("m/a.MDL")), QByteArray("old\r\n"));
}

TEST_F(ModelFileEncoding, AFolderOrAMissingFileCannotBeRead)
{
    // The list starts with an entry so that the check below proves a failed read empties it.
    QStringList read{QStringLiteral("stale")};
    EXPECT_FALSE(ReadModelLines(dir.path(), read));
    EXPECT_TRUE(read.isEmpty());
    EXPECT_FALSE(ReadModelLines(Path("none.MDL"), read));
}
