// ArchiveTest.cpp: cBZ2 over the archive library, against the system's tar.
#include "edigeo/Archive.h"
#include "platform/ProgramDir.h"
#include "tests/archive/TarFixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR)); }
    void TearDown() override { platform::SetProgramDirOverride(QString()); }

    // Makes dir/name.tar.bz2 from (member, content) pairs; answers its path.
    QString Make(const QString& name, const std::vector<std::pair<QString, QByteArray>>& members)
    {
        const QString archive = dir.path() + QLatin1Char('/') + name;
        EXPECT_TRUE(tarfixture::MakeArchive(dir.path() + QStringLiteral("/src-") + name, archive, members));
        return archive;
    }

    QTemporaryDir dir;
};

// Lines of a file as an independent split gives them: CR LF, LF or CR, the
// text after the last break kept only when not empty.
QStringList ReferenceLines(const QByteArray& bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Every real sheet archive: ten members, one .THF, each member's lines as the
// unpacked file holds them.
TEST_F(ArchiveTest, RealArchivesExtractEveryMemberAsText)
{
    const QStringList archives = tarfixture::RealArchives();
    ASSERT_EQ(archives.size(), 10);
    for (const QString& path : archives) {
        SCOPED_TRACE(path.toStdString());
        QTemporaryDir unpacked;
        ASSERT_TRUE(tarfixture::Unpack(path, unpacked.path()));
        cBZ2 archive(path);
        EXPECT_EQ(archive.GetArchiveName(), path);
        ASSERT_EQ(archive.Count(), 10);
        const QString thf = archive.ListFilesWithExt(QStringLiteral(".THF"));
        EXPECT_EQ(thf.count(QLatin1Char('|')), 1);
        EXPECT_TRUE(thf.endsWith(QLatin1String(".THF|")));
        for (int i = 0; i < archive.Count(); ++i) {
            const QString name = archive.MemberName(i);
            QStringList lines;
            archive.ExtractToStrings(name, lines);
            EXPECT_FALSE(lines.isEmpty()) << name.toStdString();
            EXPECT_EQ(lines, ReferenceLines(tarfixture::ReadFile(unpacked.path() + QLatin1Char('/') + name)))
                << name.toStdString();
        }
    }
}

// Member texts split at CR LF, LF or CR, with no trailing empty line; bytes
// read as ISO-8859-1 (0xF8 is the DOS degree sign of one real sheet).
TEST_F(ArchiveTest, MemberTextsSplitIntoLines)
{
    const struct {
        const char* member;
        QByteArray content;
        QStringList lines;
    } cases[] = {
        {"CRLF.VEC", "BOMT 12:E\r\nEOMT 00:\r\n", {"BOMT 12:E", "EOMT 00:"}},
        {"LF.VEC", "a\nb", {"a", "b"}},
        {"CR.VEC", "a\rb\r", {"a", "b"}},
        {"EMPTY.VEC", "", {}},
        {"BLANKLINE.VEC", "a\r\n\r\nb\n", {"a", "", "b"}},
        {"TRAILING.VEC", "a\n\n", {"a", ""}},
        {"ONELINE.VEC", "x", {"x"}},
        {"MIXED.VEC", "a\r\r\nb\n\rc", {"a", "", "b", "", "c"}},
        {"LATIN1.VEC", "ATVST04:C\xF4te\r\nATVST03:n\xF8" "8\r\n", {QStringLiteral("ATVST04:C\u00F4te"), QStringLiteral("ATVST03:n\u00F88")}},
    };
    std::vector<std::pair<QString, QByteArray>> members;
    for (const auto& c : cases)
        members.emplace_back(QString::fromLatin1(c.member), c.content);
    cBZ2 archive(Make(QStringLiteral("lines.tar.bz2"), members));
    ASSERT_EQ(archive.Count(), static_cast<int>(members.size()));
    for (const auto& c : cases) {
        QStringList lines{"left over"};
        archive.ExtractToStrings(QString::fromLatin1(c.member), lines);
        EXPECT_EQ(lines, c.lines) << c.member;
    }
    QStringList lines{"left over"};
    archive.ExtractToStrings(QStringLiteral("MISSING.VEC"), lines);
    EXPECT_TRUE(lines.isEmpty());
}

// IndexOf trims the stored names and ignores case; the asked name is not
// trimmed. ListFilesWithExt compares the extension exactly.
TEST_F(ArchiveTest, LookupIgnoresCaseListingDoesNot)
{
    cBZ2 archive(Make(QStringLiteral("names.tar.bz2"), {{QStringLiteral("E000AB01.THF"), "a"},
                                                        {QStringLiteral("e000ab02.thf"), "b"},
                                                        {QStringLiteral("E000AB03.Thf  "), "c"},
                                                        {QStringLiteral("EDAB01SE.DIC"), "d"},
                                                        {QStringLiteral("NOEXT"), "e"},
                                                        {QStringLiteral("dir.THF/INNER"), "f"}}));
    EXPECT_EQ(archive.ListFilesWithExt(QStringLiteral(".THF")), QStringLiteral("E000AB01.THF|"));
    EXPECT_EQ(archive.ListFilesWithExt(QStringLiteral(".thf")), QStringLiteral("e000ab02.thf|"));
    EXPECT_EQ(archive.ListFilesWithExt(QStringLiteral(".XYZ")), QString());
    EXPECT_EQ(archive.ListAll(), QStringLiteral("E000AB01.THF|e000ab02.thf|E000AB03.Thf  |EDAB01SE.DIC|NOEXT|dir.THF/INNER|"));

    EXPECT_EQ(archive.IndexOf(QStringLiteral("e000ab01.thf")), 0);
    EXPECT_EQ(archive.IndexOf(QStringLiteral("E000AB02.THF")), 1);
    EXPECT_EQ(archive.IndexOf(QStringLiteral("e000AB03.thf")), 2) << "stored trailing blanks are trimmed";
    EXPECT_EQ(archive.IndexOf(QStringLiteral(" E000AB01.THF")), -1) << "the asked name is not trimmed";
    EXPECT_EQ(archive.IndexOf(QStringLiteral("INNER")), -1);
    EXPECT_EQ(archive.MemberSize(QStringLiteral("edab01se.dic")), 1u);
    EXPECT_EQ(archive.MemberSize(QStringLiteral("MISSING")), 0u);

    QStringList lines;
    archive.ExtractToStrings(QStringLiteral("E000AB03.THF"), lines);
    EXPECT_EQ(lines, QStringList{"c"}) << "extraction uses the stored name, blanks included";
}

// A tar with folders inside: the members are found beside the .THF member
// last found, after the flat lookup fails; each folder keeps its own lot.
TEST_F(ArchiveTest, MembersAreFoundBesideTheirHeaderInsideFolders)
{
    cBZ2 archive(Make(QStringLiteral("folders.tar.bz2"), {{QStringLiteral("lot1/E000AB01.THF"), "THF 1\r\n"},
                                                          {QStringLiteral("lot1/EDAB01SE.DIC"), "DIC 1\r\n"},
                                                          {QStringLiteral("lot2/sub/E000AB01.THF"), "THF 2\r\n"},
                                                          {QStringLiteral("lot2/sub/EDAB01SE.DIC"), "DIC 2\r\n"},
                                                          {QStringLiteral("EDAB01SE.GEO"), "GEO flat\r\n"}}));
    EXPECT_EQ(archive.ListFilesWithExt(QStringLiteral(".THF")),
              QStringLiteral("lot1/E000AB01.THF|lot2/sub/E000AB01.THF|"));
    QStringList lines;
    archive.ExtractToStrings(QStringLiteral("EDAB01SE.DIC"), lines);
    EXPECT_TRUE(lines.isEmpty()) << "no header found yet: the name alone";

    archive.ExtractToStrings(QStringLiteral("lot2/sub/E000AB01.THF"), lines);
    EXPECT_EQ(lines, QStringList{"THF 2"});
    EXPECT_EQ(archive.HeaderFolder(), QStringLiteral("lot2/sub/"));
    archive.ExtractToStrings(QStringLiteral("EDAB01SE.DIC"), lines);
    EXPECT_EQ(lines, QStringList{"DIC 2"});
    archive.ExtractToStrings(QStringLiteral("EDAB01SE.GEO"), lines);
    EXPECT_EQ(lines, QStringList{"GEO flat"}) << "the flat lookup comes first";

    archive.ExtractToStrings(QStringLiteral("LOT1/e000ab01.thf"), lines);
    archive.ExtractToStrings(QStringLiteral("EDAB01SE.DIC"), lines);
    EXPECT_EQ(lines, QStringList{"DIC 1"});

    archive.SetArchive(Make(QStringLiteral("flat.tar.bz2"), {{QStringLiteral("EDAB01SE.DIC"), "flat"}}));
    EXPECT_EQ(archive.HeaderFolder(), QString()) << "another archive forgets the folder";
}

// What is not a bzip2-compressed tar behaves as no archive at all.
TEST_F(ArchiveTest, PlainBzip2AndBrokenArchivesListNothing)
{
    ASSERT_TRUE(tarfixture::WriteFile(dir.path(), QStringLiteral("E000AB01.THF"), "BOMT 12:E000AB01.THF\r\n"));
    ASSERT_TRUE(tarfixture::Run(dir.path(), QStringLiteral("bzip2"), {QStringLiteral("E000AB01.THF")}));
    const QByteArray real = tarfixture::ReadFile(tarfixture::RealArchives().value(0));
    ASSERT_TRUE(tarfixture::WriteFile(dir.path(), QStringLiteral("cut.tar.bz2"), real.left(real.size() / 2)));
    for (const char* name : {"E000AB01.THF.bz2", "missing.tar.bz2"}) {
        cBZ2 archive(dir.path() + QLatin1Char('/') + QLatin1String(name));
        EXPECT_EQ(archive.GetArchiveName(), QString()) << name;
        EXPECT_EQ(archive.ListFilesWithExt(QStringLiteral(".THF")), QString()) << name;
        EXPECT_EQ(archive.Count(), 0) << name;
        EXPECT_EQ(archive.ReadList(), -1) << name;
    }
    // A truncated archive is still recognised by its first header, but its
    // member list cannot be read: nothing is listed or extracted.
    cBZ2 archive(dir.path() + QStringLiteral("/cut.tar.bz2"));
    EXPECT_EQ(archive.ReadList(), -1);
    EXPECT_EQ(archive.Count(), 0);
    QStringList lines;
    archive.ExtractToStrings(QStringLiteral("E0000A01.THF"), lines);
    EXPECT_TRUE(lines.isEmpty());
}

// A member announcing more than the cap is listed but never allocated for.
TEST_F(ArchiveTest, OversizedMemberIsNotExtracted)
{
    const QString src = dir.path() + QStringLiteral("/big");
    QDir().mkpath(src);
    {
        QFile big(src + QStringLiteral("/EDAB01T1.VEC"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write("RTYSA03:PAR\r\n");
        ASSERT_TRUE(big.resize(qint64(TAR_MAX_MEMBER_SIZE) + 1)); // sparse
    }
    const QString path = dir.path() + QStringLiteral("/big.tar.bz2");
    ASSERT_TRUE(tarfixture::Run(src, QStringLiteral("tar"), {QStringLiteral("cjSf"), path, QStringLiteral("EDAB01T1.VEC")}));
    cBZ2 archive(path);
    ASSERT_EQ(archive.Count(), 1);
    EXPECT_EQ(archive.MemberSize(QStringLiteral("EDAB01T1.VEC")), TAR_MAX_MEMBER_SIZE + 1u);
    QStringList lines{"left over"};
    archive.ExtractToStrings(QStringLiteral("EDAB01T1.VEC"), lines);
    EXPECT_TRUE(lines.isEmpty());
}

// Without the library, every archive behaves as an unknown file; it is never
// looked for outside the program folder.
TEST_F(ArchiveTest, MissingLibraryGivesNoArchive)
{
    QTemporaryDir empty;
    platform::SetProgramDirOverride(empty.path());
    cBZ2 archive(tarfixture::RealArchives().value(0));
    EXPECT_EQ(archive.GetArchiveName(), QString());
    EXPECT_EQ(archive.GetArchiveType(), 0);
    EXPECT_EQ(archive.GetFileCount(), -1);
    EXPECT_EQ(archive.ListFilesWithExt(QStringLiteral(".THF")), QString());
    QStringList lines;
    archive.ExtractToStrings(QStringLiteral("E0000A01.THF"), lines);
    EXPECT_TRUE(lines.isEmpty());
}

// A library lacking the find and extraction entry points: the list holds as
// many zero-filled records as the count says, and nothing is extracted. The
// same archive text twice reads the list once; another spelling reads again.
TEST_F(ArchiveTest, MissingEntryPointsGiveTheFallbackValues)
{
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TAR_STUB_DIR));
    void* stub = dlopen(VELQUEN_TAR_STUB_DIR "/libveltar.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(stub, nullptr);
    auto openCount = reinterpret_cast<int (*)()>(dlsym(stub, "TarStubOpenCount"));
    ASSERT_NE(openCount, nullptr);
    const int before = openCount();
    {
        cBZ2 archive;
        archive.SetArchive(QStringLiteral("/any/lot.tar.bz2"));
        archive.SetArchive(QStringLiteral("/any/lot.tar.bz2"));
        EXPECT_EQ(openCount() - before, 1);
        ASSERT_EQ(archive.Count(), 2);
        EXPECT_EQ(archive.MemberName(0), QString());
        EXPECT_EQ(archive.MemberSize(QString()), 0u);
        archive.SetArchive(QStringLiteral("/any/LOT.tar.bz2"));
        EXPECT_EQ(openCount() - before, 2);
        QStringList lines{"left over"};
        archive.ExtractToStrings(QString(), lines);
        EXPECT_TRUE(lines.isEmpty());

        archive.SetArchive(QStringLiteral("/any/notarchive.bz2"));
        EXPECT_EQ(archive.GetArchiveName(), QString());
        EXPECT_EQ(archive.Count(), 0);
    }
    dlclose(stub);
}

// A library without the structured extraction: the member goes through the
// command line, in its one accepted form; a stored name holding a double
// quote, which that form cannot carry, is not handed over at all.
TEST_F(ArchiveTest, CommandLineExtractionWhenTheStructuredOneIsMissing)
{
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TAR_STUB_COMMAND_LINE_DIR));
    void* stub = dlopen(VELQUEN_TAR_STUB_COMMAND_LINE_DIR "/libveltar.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(stub, nullptr);
    auto lastCommandLine = reinterpret_cast<const char* (*)()>(dlsym(stub, "TarStubLastCommandLine"));
    ASSERT_NE(lastCommandLine, nullptr);
    {
        cBZ2 archive(QStringLiteral("/any/lot.tar.bz2"));
        ASSERT_EQ(archive.Count(), 2);
        QStringList lines;
        archive.ExtractToStrings(QStringLiteral("e000ab01.thf"), lines);
        EXPECT_EQ(lines, (QStringList{"THF", "line2"}));
        EXPECT_STREQ(lastCommandLine(), "--display-dialog=0 --use-directory=0 \"/any/lot.tar.bz2\" \"E000AB01.THF\"");
        archive.ExtractToStrings(QStringLiteral("A\"B.DIC"), lines);
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_STREQ(lastCommandLine(), "--display-dialog=0 --use-directory=0 \"/any/lot.tar.bz2\" \"E000AB01.THF\"");
    }
    dlclose(stub);
}

// The archive of the same name set again is the file on disk now: another
// sheet's archive put in its place, of the same size and with the old
// modification time, gives its own members, not the list of the first.
TEST_F(ArchiveTest, ArchiveReplacedUnderTheSameNameIsListedAgain)
{
    const QString path = dir.path() + QStringLiteral("/edigeo-25354000ZC01.tar.bz2");
    const QString other = dir.path() + QStringLiteral("/other.tar.bz2");
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "rewritten in place" : "renamed over");
        ASSERT_TRUE(tarfixture::MakeSameSizeArchives(dir.path(), path, {{QStringLiteral("E000ZC01.THF"), "old"}},
                                                     other, {{QStringLiteral("E000AB01.THF"), "new"}}));
        cBZ2 archive;
        archive.SetArchive(path);
        EXPECT_EQ(archive.ListFilesWithExt(QStringLiteral(".THF")), QStringLiteral("E000ZC01.THF|"));
        ASSERT_TRUE(tarfixture::ReplaceKeepingLooks(path, other, inPlace));
        archive.SetArchive(path);
        EXPECT_EQ(archive.ListFilesWithExt(QStringLiteral(".THF")), QStringLiteral("E000AB01.THF|"));
        EXPECT_NE(archive.FindMember(QStringLiteral("E000AB01.THF")), nullptr);
        QStringList lines;
        archive.ExtractToStrings(QStringLiteral("E000AB01.THF"), lines);
        EXPECT_EQ(lines, QStringList{"new"});
        // The same file set again is not listed again.
        const MemberRecord* kept = archive.FindMember(QStringLiteral("E000AB01.THF"));
        archive.SetArchive(path);
        EXPECT_EQ(archive.FindMember(QStringLiteral("E000AB01.THF")), kept);
    }
}
