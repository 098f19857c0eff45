// TarLibTest.cpp: the archive library through its C interface, against the system's tar.
#include "archive/tarlib.h"
#include "tests/archive/TarFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" int tarlib_record_size_from_c(void);

namespace {

struct HandleCloser {
    void operator()(TarArchive* handle) const { TarCloseArchive(handle); }
};
using Handle = std::unique_ptr<TarArchive, HandleCloser>;

struct Listed {
    std::string name;
    uint32_t size;
};

// Every member the enumeration gives, in order.
std::vector<Listed> Enumerate(const QByteArray& archive)
{
    std::vector<Listed> members;
    Handle handle(TarOpenArchive(nullptr, archive.constData(), 1));
    if (!handle)
        return members;
    TarMemberRecord record{};
    for (int r = TarFindFirst(handle.get(), nullptr, &record); r == 0; r = TarFindNext(handle.get(), &record))
        members.push_back({record.name, record.size});
    return members;
}

// Extracts a member by name into a buffer one byte larger than asked, as the
// program does; the bytes, or an error code in `result`.
QByteArray Extract(const QByteArray& archive, const QByteArray& member, uint32_t size, int& result)
{
    QByteArray buffer(static_cast<qsizetype>(size) + 1, '\0');
    uint32_t written = 12345;
    result = TarExtractMemByName(archive.constData(), member.constData(), reinterpret_cast<uint8_t*>(buffer.data()),
                                 size, &written);
    if (result != TAR_OK) {
        EXPECT_EQ(written, 0u);
        return QByteArray();
    }
    EXPECT_LE(written, size);
    return buffer.left(static_cast<qsizetype>(written));
}

int ExtractWithCommandLine(const QByteArray& commandLine, QByteArray& out)
{
    QByteArray buffer(4096, '\0');
    uint32_t written = 12345;
    const int result = TarExtractMem(nullptr, commandLine.constData(), reinterpret_cast<uint8_t*>(buffer.data()),
                                     4096, nullptr, nullptr, &written);
    if (result != TAR_OK) {
        EXPECT_EQ(written, 0u);
    }
    out = buffer.left(static_cast<qsizetype>(result == TAR_OK ? written : 0));
    return result;
}

QByteArray Bytes(const QString& path)
{
    return path.toLocal8Bit();
}

} // namespace

TEST(TarLibHeader, RecordLayoutIsTheSameInC)
{
    EXPECT_EQ(tarlib_record_size_from_c(), TAR_MEMBER_RECORD_SIZE);
    EXPECT_EQ(sizeof(TarMemberRecord), 558u);
    EXPECT_EQ(offsetof(TarMemberRecord, name), 26u);
}

// Every real sheet archive: recognised, its ten members listed in the stored
// order, and each one extracted byte for byte as tar unpacks it (the ZD01
// archive ends with a lone zero block, which tar only warns about).
class RealArchive : public ::testing::TestWithParam<QString> {};

TEST_P(RealArchive, ListsAndExtractsEveryMemberAsTarDoes)
{
    const QString path = GetParam();
    const QByteArray archive = Bytes(path);
    QTemporaryDir unpacked;
    ASSERT_TRUE(tarfixture::Unpack(path, unpacked.path()));
    const QStringList expectedNames = tarfixture::ListWithTar(path);
    ASSERT_EQ(expectedNames.size(), 10);

    EXPECT_EQ(TarGetArchiveType(archive.constData()), 1);
    EXPECT_EQ(TarGetFileCount(archive.constData()), 10);
    const std::vector<Listed> members = Enumerate(archive);
    ASSERT_EQ(members.size(), 10u);
    for (size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(members[i].name);
        EXPECT_EQ(QString::fromLatin1(members[i].name.c_str()), expectedNames[static_cast<qsizetype>(i)]);
        const QByteArray expected = tarfixture::ReadFile(unpacked.path() + QLatin1Char('/') + expectedNames[i]);
        EXPECT_EQ(members[i].size, static_cast<uint32_t>(expected.size()));
        int result = -1;
        const QByteArray bytes = Extract(archive, members[i].name.c_str(), members[i].size + 1, result);
        EXPECT_EQ(result, TAR_OK);
        EXPECT_TRUE(bytes == expected);
    }
}

INSTANTIATE_TEST_SUITE_P(SharedExchanges, RealArchive, ::testing::ValuesIn(tarfixture::RealArchives()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             std::string name = QFileInfo(info.param).fileName().toStdString();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(TarLib, FindsTenRealArchives)
{
    EXPECT_EQ(tarfixture::RealArchives().size(), 10);
}

// A tar with a folder inside: the folder entry is not a member, the members
// keep their stored paths, and the count matches the enumeration.
TEST(TarLib, ArchiveWithFolderListsStoredPaths)
{
    QTemporaryDir dir;
    const QString archive = dir.path() + QStringLiteral("/lot.tar.bz2");
    ASSERT_TRUE(tarfixture::WriteFile(dir.path(), QStringLiteral("lot/E000AB01.THF"), "BOMT 12:E000AB01.THF\r\n"));
    ASSERT_TRUE(tarfixture::WriteFile(dir.path(), QStringLiteral("lot/sub/EDAB01SE.DIC"), "RTYSA03:DID\r\n"));
    ASSERT_TRUE(tarfixture::WriteFile(dir.path(), QStringLiteral("top.txt"), "x"));
    // Naming the folder stores its entries "lot/" and "lot/sub/" too.
    ASSERT_TRUE(tarfixture::Run(dir.path(), QStringLiteral("tar"),
                                {QStringLiteral("cjf"), archive, QStringLiteral("lot"), QStringLiteral("top.txt")}));
    const QByteArray path = Bytes(archive);
    EXPECT_EQ(TarGetArchiveType(path.constData()), 1);
    const std::vector<Listed> members = Enumerate(path);
    ASSERT_EQ(TarGetFileCount(path.constData()), static_cast<int>(members.size()));
    std::vector<std::string> names;
    for (const Listed& m : members)
        names.push_back(m.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"lot/E000AB01.THF", "lot/sub/EDAB01SE.DIC", "top.txt"}));
    int result = -1;
    EXPECT_EQ(Extract(path, "lot/sub/EDAB01SE.DIC", 100, result), QByteArray("RTYSA03:DID\r\n"));
    EXPECT_EQ(result, TAR_OK);
    Extract(path, "EDAB01SE.DIC", 100, result);
    EXPECT_EQ(result, TAR_ERROR_NOT_FOUND) << "names are matched exactly, folder included";
}

// Files that are not bzip2-compressed tar archives: type 0, no list, no handle.
TEST(TarLib, RefusesWhatIsNotABzip2Tar)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    ASSERT_TRUE(tarfixture::WriteFile(folder, QStringLiteral("E000AB01.THF"), "BOMT 12:E000AB01.THF\r\n"));
    ASSERT_TRUE(tarfixture::Run(folder, QStringLiteral("bzip2"), {QStringLiteral("-k"), QStringLiteral("E000AB01.THF")}));
    ASSERT_TRUE(tarfixture::Run(folder, QStringLiteral("tar"),
                                {QStringLiteral("cf"), QStringLiteral("plain.tar"), QStringLiteral("E000AB01.THF")}));
    ASSERT_TRUE(tarfixture::Run(folder, QStringLiteral("tar"),
                                {QStringLiteral("czf"), QStringLiteral("gz.tar.gz"), QStringLiteral("E000AB01.THF")}));
    ASSERT_TRUE(tarfixture::WriteFile(folder, QStringLiteral("empty.bz2"), ""));
    const struct {
        const char* file;
    } cases[] = {{"E000AB01.THF.bz2"}, {"plain.tar"}, {"gz.tar.gz"}, {"empty.bz2"}, {"E000AB01.THF"}, {"missing.bz2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray path = Bytes(folder + QLatin1Char('/') + QLatin1String(c.file));
        EXPECT_EQ(TarGetArchiveType(path.constData()), 0);
        EXPECT_EQ(TarGetFileCount(path.constData()), -1);
        EXPECT_EQ(TarOpenArchive(nullptr, path.constData(), 1), nullptr);
        EXPECT_NE(TarGetLastError(), TAR_OK);
        EXPECT_STRNE(TarGetLastErrorText(), "");
        int result = TAR_OK;
        Extract(path, "E000AB01.THF", 100, result);
        EXPECT_NE(result, TAR_OK);
    }
    EXPECT_EQ(TarGetArchiveType(nullptr), 0);
    EXPECT_EQ(TarGetFileCount(nullptr), -1);
}

// Every truncation of a real archive ends in an error (or a shorter but
// consistent list), never a crash; a member cut off is never reported whole.
TEST(TarLib, TruncatedArchiveFailsCleanly)
{
    const QString source = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2");
    const QByteArray whole = tarfixture::ReadFile(source);
    ASSERT_GT(whole.size(), 1000);
    QTemporaryDir dir;
    for (const double fraction : {0.0005, 0.01, 0.25, 0.5, 0.9, 0.999}) {
        SCOPED_TRACE(fraction);
        const QString cut = dir.path() + QStringLiteral("/cut.tar.bz2");
        ASSERT_TRUE(tarfixture::WriteFile(dir.path(), QStringLiteral("cut.tar.bz2"),
                                          whole.left(static_cast<qsizetype>(whole.size() * fraction))));
        const QByteArray path = Bytes(cut);
        EXPECT_EQ(TarGetFileCount(path.constData()), -1);
        EXPECT_EQ(TarOpenArchive(nullptr, path.constData(), 1), nullptr);
        // The last member lies past every cut.
        int result = TAR_OK;
        Extract(path, "EDAB01T3.VEC", 20000, result);
        EXPECT_NE(result, TAR_OK);
    }
}

// The command line has one accepted form; everything else is refused before
// the archive is opened, so no option can reach the library.
TEST(TarLib, CommandLineParserIsStrict)
{
    const QByteArray archive = Bytes(tarfixture::RealArchives().value(0));
    ASSERT_FALSE(archive.isEmpty());
    const QByteArray good = "--display-dialog=0 --use-directory=0 \"" + archive + "\" \"E0000A01.THF\"";
    QByteArray out;
    ASSERT_EQ(ExtractWithCommandLine(good, out), TAR_OK);
    EXPECT_TRUE(out.startsWith("BOMT"));

    const struct {
        const char* name;
        QByteArray line;
        int expected;
    } refused[] = {
        {"quote injection", "--display-dialog=0 --use-directory=0 \"" + archive + "\" \"E0000A01.THF\" \"-o\" \"/tmp/x\"",
         TAR_ERROR_COMMAND_LINE},
        {"quote inside name", "--display-dialog=0 --use-directory=0 \"" + archive + "\" \"E0000\"A01.THF\"",
         TAR_ERROR_COMMAND_LINE},
        {"extra option", "--display-dialog=0 --use-directory=0 -o /tmp \"" + archive + "\" \"E0000A01.THF\"",
         TAR_ERROR_COMMAND_LINE},
        {"option after strings", "--display-dialog=0 --use-directory=0 \"" + archive + "\" \"E0000A01.THF\" -x",
         TAR_ERROR_COMMAND_LINE},
        {"other option value", "--display-dialog=0 --use-directory=1 \"" + archive + "\" \"E0000A01.THF\"",
         TAR_ERROR_COMMAND_LINE},
        {"options reversed", "--use-directory=0 --display-dialog=0 \"" + archive + "\" \"E0000A01.THF\"",
         TAR_ERROR_COMMAND_LINE},
        {"no options", "\"" + archive + "\" \"E0000A01.THF\"", TAR_ERROR_COMMAND_LINE},
        {"one string", "--display-dialog=0 --use-directory=0 \"" + archive + "\"", TAR_ERROR_COMMAND_LINE},
        {"unquoted member", "--display-dialog=0 --use-directory=0 \"" + archive + "\" E0000A01.THF",
         TAR_ERROR_COMMAND_LINE},
        {"two blanks", "--display-dialog=0 --use-directory=0 \"" + archive + "\"  \"E0000A01.THF\"",
         TAR_ERROR_COMMAND_LINE},
        {"trailing blank", good + " ", TAR_ERROR_COMMAND_LINE},
        {"empty member", "--display-dialog=0 --use-directory=0 \"" + archive + "\" \"\"", TAR_ERROR_COMMAND_LINE},
        {"unterminated", "--display-dialog=0 --use-directory=0 \"" + archive + "\" \"E0000A01.THF",
         TAR_ERROR_COMMAND_LINE},
        {"control character in member", "--display-dialog=0 --use-directory=0 \"" + archive + "\" \"E0000A01.THF\n\"",
         TAR_ERROR_NAME},
        {"empty line", "", TAR_ERROR_COMMAND_LINE},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractWithCommandLine(c.line, out), c.expected);
        EXPECT_NE(std::string(TarGetLastErrorText()), "");
    }
    uint32_t written = 7;
    uint8_t byte = 0;
    EXPECT_EQ(TarExtractMem(nullptr, nullptr, &byte, 1, nullptr, nullptr, &written), TAR_ERROR_ARGUMENT);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(TarExtractMemByName(archive.constData(), "E0000A01.THF", &byte, 1, nullptr), TAR_ERROR_ARGUMENT);
}

// A member announcing more than the cap is listed with its size but never
// extracted; a buffer smaller than the member receives only its first bytes.
TEST(TarLib, MemberSizeIsCappedAndBufferBounded)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    {
        QFile big(folder + QStringLiteral("/BIG.VEC"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write("RTYSA03:PAR\r\n");
        ASSERT_TRUE(big.resize(qint64(TAR_MAX_MEMBER_SIZE) + 4096)); // sparse: costs no disk
    }
    ASSERT_TRUE(tarfixture::WriteFile(folder, QStringLiteral("E000AB01.THF"), "0123456789"));
    ASSERT_TRUE(tarfixture::Run(folder, QStringLiteral("tar"),
                                {QStringLiteral("cjSf"), QStringLiteral("big.tar.bz2"), QStringLiteral("E000AB01.THF"),
                                 QStringLiteral("BIG.VEC")}));
    const QByteArray path = Bytes(folder + QStringLiteral("/big.tar.bz2"));
    const std::vector<Listed> members = Enumerate(path);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[1].size, TAR_MAX_MEMBER_SIZE + 4096u);
    int result = TAR_OK;
    Extract(path, "BIG.VEC", 64, result);
    EXPECT_EQ(result, TAR_ERROR_TOO_LARGE);

    EXPECT_EQ(Extract(path, "E000AB01.THF", 4, result), QByteArray("0123"));
    EXPECT_EQ(result, TAR_OK);
    EXPECT_EQ(Extract(path, "E000AB01.THF", 0, result), QByteArray());
    EXPECT_EQ(result, TAR_OK);
}

TEST(TarLib, NullHandlesAndRecordsAreRefused)
{
    TarMemberRecord record{};
    EXPECT_EQ(TarFindFirst(nullptr, nullptr, &record), -1);
    EXPECT_EQ(TarFindNext(nullptr, &record), -1);
    EXPECT_EQ(TarCloseArchive(nullptr), 0);
    const QByteArray archive = Bytes(tarfixture::RealArchives().value(0));
    Handle handle(TarOpenArchive(nullptr, archive.constData(), 1));
    ASSERT_TRUE(handle);
    EXPECT_EQ(TarFindFirst(handle.get(), nullptr, nullptr), -1);
    EXPECT_EQ(TarFindFirst(handle.get(), "*.VEC", &record), -1) << "only every member can be asked";
    // At the end the record is left as it was.
    ASSERT_EQ(TarFindFirst(handle.get(), nullptr, &record), 0);
    for (int i = 1; i < 10; ++i)
        ASSERT_EQ(TarFindNext(handle.get(), &record), 0);
    const TarMemberRecord last = record;
    EXPECT_EQ(TarFindNext(handle.get(), &record), -1);
    EXPECT_EQ(std::memcmp(&last, &record, sizeof(record)), 0);
}

// The library keeps the last archive read in memory; an archive rewritten in
// place is read again, never answered from the old content.
TEST(TarLib, ArchiveRewrittenInPlaceIsReadAgain)
{
    QTemporaryDir dir;
    const QString archive = dir.path() + QStringLiteral("/lot.tar.bz2");
    ASSERT_TRUE(tarfixture::MakeArchive(dir.path() + QStringLiteral("/a"), archive, {{QStringLiteral("E000AB01.THF"), "old"}}));
    const QByteArray path = Bytes(archive);
    int result = -1;
    EXPECT_EQ(Extract(path, "E000AB01.THF", 10, result), QByteArray("old"));
    EXPECT_EQ(TarGetFileCount(path.constData()), 1);

    QFile::remove(archive);
    ASSERT_TRUE(tarfixture::MakeArchive(dir.path() + QStringLiteral("/b"), archive,
                                        {{QStringLiteral("E000AB01.THF"), "new"}, {QStringLiteral("EDAB01SE.DIC"), "dic"}}));
    EXPECT_EQ(TarGetFileCount(path.constData()), 2);
    EXPECT_EQ(Extract(path, "E000AB01.THF", 10, result), QByteArray("new"));
    QFile::remove(archive);
    EXPECT_EQ(TarGetFileCount(path.constData()), -1);
    Extract(path, "E000AB01.THF", 10, result);
    EXPECT_EQ(result, TAR_ERROR_OPEN);
}

// Another archive put at the same path with the same size and the old
// modification time (a new download under the old name, its time kept) is a
// new archive: rewritten in place it keeps its inode, renamed over the old
// one it may get the old inode back; either way its change time moved.
class ArchiveReplacedLookingTheSame : public ::testing::TestWithParam<bool> {};

TEST_P(ArchiveReplacedLookingTheSame, IsReadAgain)
{
    QTemporaryDir dir;
    const QString archive = dir.path() + QStringLiteral("/edigeo-25354000ZC01.tar.bz2");
    const QString other = dir.path() + QStringLiteral("/other.tar.bz2");
    ASSERT_TRUE(tarfixture::MakeSameSizeArchives(dir.path(), archive, {{QStringLiteral("E000ZC01.THF"), "old"}}, other,
                                                 {{QStringLiteral("E000AB01.THF"), "new"}}));
    const QByteArray path = Bytes(archive);
    int result = -1;
    EXPECT_EQ(Extract(path, "E000ZC01.THF", 10, result), QByteArray("old"));
    ASSERT_EQ(Enumerate(path).size(), 2u);

    ASSERT_TRUE(tarfixture::ReplaceKeepingLooks(archive, other, GetParam()));
    EXPECT_EQ(TarGetFileCount(path.constData()), 2);
    const std::vector<Listed> members = Enumerate(path);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].name, "E000AB01.THF");
    EXPECT_EQ(Extract(path, "E000AB01.THF", 10, result), QByteArray("new"));
    Extract(path, "E000ZC01.THF", 10, result);
    EXPECT_EQ(result, TAR_ERROR_NOT_FOUND);
}

INSTANTIATE_TEST_SUITE_P(TarLib, ArchiveReplacedLookingTheSame, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "RewrittenInPlace" : "RenamedOver");
                         });

namespace {

// Bytes this process read from files and pipes so far (/proc/self/io).
qint64 BytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

} // namespace

// What a reading of a sheet archive asks for, in the program's order: the
// type check, the list, then each member. bzip2 has no index, so the archive
// must be read from the disk once for all of it, not once for the check and
// again for the list (the check's look at the first header decodes the first
// bzip2 block, most of a sheet).
TEST(TarLib, TypeCheckListAndMembersReadTheArchiveOnce)
{
    QTemporaryDir dir;
    const QString archive = dir.path() + QStringLiteral("/lot.tar.bz2");
    // Text that bzip2 barely shrinks, so the archive spans many of the
    // library's read blocks.
    std::vector<std::pair<QString, QByteArray>> members;
    quint32 seed = 12345;
    for (const char* name : {"E000AB01.THF", "EDAB01SE.DIC", "EDAB01T1.VEC"}) {
        QByteArray text;
        for (int i = 0; i < 300000; ++i) {
            seed = seed * 1103515245u + 12345u;
            text.append(char('A' + (seed >> 16) % 26));
        }
        members.emplace_back(QString::fromLatin1(name), text);
    }
    ASSERT_TRUE(tarfixture::MakeArchive(dir.path() + QStringLiteral("/a"), archive, members));
    const qint64 size = QFileInfo(archive).size();
    ASSERT_GT(size, 300000);
    const QByteArray path = Bytes(archive);

    const qint64 before = BytesRead();
    ASSERT_GE(before, 0);
    EXPECT_EQ(TarGetArchiveType(path.constData()), 1);
    EXPECT_EQ(TarGetFileCount(path.constData()), 3);
    for (const auto& [name, text] : members) {
        int result = -1;
        EXPECT_EQ(Extract(path, name.toLatin1(), uint32_t(text.size()), result), text);
    }
    const qint64 read = BytesRead() - before;
    EXPECT_GE(read, size);
    EXPECT_LT(read, size + size / 4) << "the archive was read " << double(read) / double(size) << " times";
}
