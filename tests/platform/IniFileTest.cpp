// IniFileTest.cpp: settings files: round trip, defaults, booleans, encodings.
#include "platform/IniFile.h"
#include "platform/TextCodec.h"
#include "tests/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks settings files through IniFile, then the Windows-1252 conversions of the text codec. The
// fixture gives each test its own temporary folder; WriteBytes and ReadBytes handle the raw file,
// so the layout on disk and the values read are checked apart. Several tests look at the file
// while the IniFile that wrote it is still alive, so a write must have reached the disk when it
// returns.
class IniFileTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    void WriteBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ReadBytes(const QString& path)
    {
        QFile f(path);
        // EXPECT and not ASSERT, as ASSERT works only in functions returning void; a file that
        // cannot be opened then reads as empty.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QTemporaryDir dir_;
};

TEST_F(IniFileTest, RoundTripOfTextIntegerAndBoolean)
{
    const QString path = PathOf("Edigeo.ini");
    {
        // The block ends the writer, and a second object reads the values back from the file
        // instead of from the first one's memory.
        platform::IniFile ini(path);
        ASSERT_TRUE(ini.WriteString(QStringLiteral("Lire"), QStringLiteral("DEPARTEMENT"), QStringLiteral("Hérault")));
        ASSERT_TRUE(ini.WriteBool(QStringLiteral("Lire"), QStringLiteral("Force"), true));
        ASSERT_TRUE(ini.WriteBool(QStringLiteral("Lire"), QStringLiteral("Concat"), false));
        ASSERT_TRUE(ini.WriteInteger(QStringLiteral("Fenetre"), QStringLiteral("Largeur"), -640));
    }
    // Sections and keys stand in the order of their first write, and booleans are stored as 1 and
    // 0.
    EXPECT_EQ(ReadBytes(path),
              QString::fromUtf8("[Lire]\nDEPARTEMENT=Hérault\nForce=1\nConcat=0\n[Fenetre]\nLargeur=-640\n").toUtf8());
    const platform::IniFile ini(path);
    // Section and key are found whatever their case.
    EXPECT_EQ(ini.ReadString(QStringLiteral("lire"), QStringLiteral("departement"), QString()), QString::fromUtf8("Hérault"));
    // The defaults in these reads are the opposite of what was stored, so falling back on them
    // would fail the test.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Lire"), QStringLiteral("Force"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Lire"), QStringLiteral("Concat"), true));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Fenetre"), QStringLiteral("Largeur"), 0), -640);
    EXPECT_EQ(ini.Sections(), (QStringList{"Lire", "Fenetre"}));
    EXPECT_EQ(ini.Keys(QStringLiteral("Lire")), (QStringList{"DEPARTEMENT", "Force", "Concat"}));
}

TEST_F(IniFileTest, ReadsGiveDefaultsForMissingOrBadValues)
{
    const QString path = PathOf("bad.ini");
    WriteBytes(path, "[S]\nNum=12abc\nFlag=oui\nTwo=2\nEmpty=\n");
    const platform::IniFile ini(path);
    // A number has to be valid as a whole: 12abc is not read as 12 but gives the default 7.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Num"), 7), 7);
    // A word is no boolean, so the default comes back, checked with both values; a number other
    // than 0, such as 2, counts as true.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("Flag"), true));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("Flag"), false));
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("S"), QStringLiteral("Two"), false));
    // A key present with nothing after its sign gives an empty text; the default is only for a
    // missing key or section.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Empty"), QStringLiteral("d")), QString());
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Absent"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Absent"), QStringLiteral("Num"), QStringLiteral("d")), QStringLiteral("d"));
    // A file that does not exist is read as one without sections, not as an error.
    EXPECT_FALSE(platform::IniFile(PathOf("missing.ini")).SectionExists(QStringLiteral("S")));
}

TEST_F(IniFileTest, ReadsWindows1252AndUtf8WithMark)
{
    const QString ansi = PathOf("ansi.ini");
    // A lone E9 is not valid UTF-8, so the file is taken as Windows-1252, where E9 is é and 80 is
    // the euro sign.
    WriteBytes(ansi, "[Lire]\r\nCommune=B\xE9ziers \x80\r\n");
    EXPECT_EQ(platform::IniFile(ansi).ReadString(QStringLiteral("Lire"), QStringLiteral("Commune"), QString()),
              QString::fromUtf8("Béziers €"));
    const QString marked = PathOf("marked.ini");
    WriteBytes(marked, "\xEF\xBB\xBF[Lire]\nCommune=B\xC3\xA9ziers\n");
    // The mark stands right before the bracket; left in place, it would keep the first line from
    // being seen as the section Lire.
    EXPECT_EQ(platform::IniFile(marked).ReadString(QStringLiteral("Lire"), QStringLiteral("Commune"), QString()),
              QString::fromUtf8("Béziers"));
}

TEST_F(IniFileTest, RewriteKeepsCommentsAndOtherSections)
{
    const QString path = PathOf("keep.ini");
    WriteBytes(path, "; réglages\n[A]\nx=1\n\n[B]\ny=2\n");
    platform::IniFile ini(path);
    // Asked for as a and X, the key is found as A and x: its value changes, and the file keeps the
    // names as they were spelled.
    ASSERT_TRUE(ini.WriteString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("5")));
    // A value takes one line, so the break becomes a blank. The new key goes after the last key of
    // its section, before the empty line that parts it from the next.
    ASSERT_TRUE(ini.WriteString(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("line\nbreak")));
    EXPECT_EQ(QString::fromUtf8(ReadBytes(path)), QString::fromUtf8("; réglages\n[A]\nx=5\nz=line break\n\n[B]\ny=2\n"));
    ASSERT_TRUE(ini.DeleteKey(QStringLiteral("A"), QStringLiteral("x")));
    // Erasing B takes its header and its key; the comment and the empty line above it stay.
    ASSERT_TRUE(ini.EraseSection(QStringLiteral("B")));
    EXPECT_EQ(QString::fromUtf8(ReadBytes(path)), QString::fromUtf8("; réglages\n[A]\nz=line break\n\n"));
}

// Names are stored trimmed; a name asked for with blanks around it is the
// same name, so a write replaces the value instead of adding a second key or
// section that the reads would never reach.
TEST_F(IniFileTest, NamesWithBlanksAroundThemAreTheStoredNames)
{
    const QString path = PathOf("blanks.ini");
    platform::IniFile ini(path);
    ASSERT_TRUE(ini.WriteString(QStringLiteral("Lire"), QStringLiteral("Insee"), QStringLiteral("1")));
    ASSERT_TRUE(ini.WriteString(QStringLiteral(" Lire "), QStringLiteral(" Insee"), QStringLiteral("2")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Lire"), QStringLiteral("Insee"), QString()), QStringLiteral("2"));
    EXPECT_EQ(ini.ReadString(QStringLiteral(" Lire"), QStringLiteral("Insee "), QString()), QStringLiteral("2"));
    // One section and one key after two writes: the second replaced the 1 by 2.
    EXPECT_EQ(QString::fromUtf8(ReadBytes(path)), QStringLiteral("[Lire]\nInsee=2\n"));
    ASSERT_TRUE(ini.DeleteKey(QStringLiteral("Lire "), QStringLiteral(" Insee")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Lire"), QStringLiteral("Insee")));
    ASSERT_TRUE(ini.EraseSection(QStringLiteral(" Lire")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Lire")));
}

TEST_F(IniFileTest, WriteIntoMissingFolderFails)
{
    // The folders are not created on the way; the object can be made, and the write reports the
    // failure.
    platform::IniFile ini(PathOf("no/such/folder.ini"));
    EXPECT_FALSE(ini.WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
}

TEST(TextCodec, Windows1252BothWays)
{
    // Byte 81 has no character in Windows-1252. It becomes the control character U+0081, so that
    // converting back gives the same byte.
    const QByteArray bytes("\x80\x9C\xE9\x41\x81");
    const QString text = platform::FromAnsi(bytes);
    EXPECT_EQ(text, QString::fromUtf8("€œéA\xC2\x81"));
    EXPECT_EQ(platform::ToAnsi(text), bytes);
    // A character outside the code page becomes a question mark.
    EXPECT_EQ(platform::ToAnsi(QString::fromUtf8("Ω")), QByteArray("?"));
    EXPECT_TRUE(platform::IsValidUtf8("plain"));
    EXPECT_FALSE(platform::IsValidUtf8("caf\xE9"));
    // C3 announces a second byte that never comes, so a sequence cut at the end of the text counts
    // as invalid.
    EXPECT_FALSE(platform::IsValidUtf8("truncated \xC3"));
}

// Appended after other bytes, every UTF-16 code unit gives the byte ToAnsi
// gives it.
TEST(TextCodec, AppendedAsEncodedForEveryCharacter)
{
    QString all;
    // The loop covers 1 to 65535 and stops when the 16-bit counter wraps round to 0.
    for (char16_t u = 1; u != 0; ++u)
        all += QChar(u);
    QByteArray bytes("head");
    platform::AppendAnsi(bytes, all);
    // One byte for each code unit, surrogates included: 4 + 65535 = 65539. The comparison by
    // position below relies on it.
    ASSERT_EQ(bytes.size(), 4 + all.size());
    int mismatches = 0;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (bytes.mid(4 + i, 1) != platform::ToAnsi(QString(all[i])))
            ++mismatches;
    // Counted and checked once, so a broken table gives one failure instead of thousands.
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(bytes.left(4), QByteArray("head"));
}

} // namespace
