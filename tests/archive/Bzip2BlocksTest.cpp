// Bzip2BlocksTest.cpp: the block-by-block bzip2 decoding against libbz2's
// own decoding of the whole stream, and the streams it must leave to the
// ordinary reading.
#include "archive/Bzip2Blocks.h"
#include "tests/archive/TarFixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <bzlib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The stream decoded by libbz2 in one go; false when it refuses it.
bool DecodeWhole(const std::string& packed, std::string& out)
{
    out.clear();
    bz_stream z{};
    if (BZ2_bzDecompressInit(&z, 0, 0) != BZ_OK)
        return false;
    z.next_in = const_cast<char*>(packed.data());
    z.avail_in = unsigned(packed.size());
    std::vector<char> chunk(1 << 16);
    int result = BZ_OK;
    while (result == BZ_OK) {
        z.next_out = chunk.data();
        z.avail_out = unsigned(chunk.size());
        result = BZ2_bzDecompress(&z);
        out.append(chunk.data(), chunk.size() - z.avail_out);
        if (result == BZ_OK && z.avail_in == 0 && z.avail_out == chunk.size())
            break;
    }
    BZ2_bzDecompressEnd(&z);
    return result == BZ_STREAM_END;
}

std::string Packed(const QString& path)
{
    const QByteArray bytes = tarfixture::ReadFile(path);
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Text of many distinct lines, `lines` long: several 100 kB blocks once
// compressed with -1.
QByteArray ManyLines(int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += "COR" + QByteArray::number(i * 7919 % 100003) + ";+" + QByteArray::number(i) + ".25\r\n";
    return text;
}

// Compresses with the system's bzip2 at a block size (1 to 9).
std::string Compressed(const QByteArray& text, int level)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    if (!tarfixture::WriteFile(dir.path(), QStringLiteral("plain"), text)
        || !tarfixture::Run(dir.path(), QStringLiteral("bzip2"), {QStringLiteral("-%1").arg(level), plain}))
        return std::string();
    return Packed(plain + QStringLiteral(".bz2"));
}

class RealArchiveBlocks : public ::testing::TestWithParam<QString> {};

TEST_P(RealArchiveBlocks, DecodeToTheBytesOfTheWholeStream)
{
    const std::string packed = Packed(GetParam());
    std::string whole;
    ASSERT_TRUE(DecodeWhole(packed, whole));
    std::string blocks;
    // Sheets of one block (AB01, ZD01) as well as of several.
    ASSERT_TRUE(tarlib::DecodeBzip2Blocks(packed, 64u << 20, blocks));
    EXPECT_TRUE(blocks == whole) << blocks.size() << " bytes against " << whole.size();
}

INSTANTIATE_TEST_SUITE_P(SharedExchanges, RealArchiveBlocks, ::testing::ValuesIn(tarfixture::RealArchives()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             QString name = QFileInfo(info.param).dir().dirName();
                             name.replace(u'-', u'_');
                             return name.toStdString();
                         });

TEST(Bzip2Blocks, EveryBlockSizeDecodesAsTheWholeStream)
{
    // The last: about 400 kB in one 900 kB block.
    const struct {
        int lines;
        int level;
    } cases[] = {{60000, 1}, {60000, 2}, {60000, 5}, {20000, 9}};
    for (const auto& [lines, level] : cases) {
        SCOPED_TRACE(level);
        const QByteArray text = ManyLines(lines);
        const std::string packed = Compressed(text, level);
        ASSERT_FALSE(packed.empty());
        std::string blocks;
        ASSERT_TRUE(tarlib::DecodeBzip2Blocks(packed, 64u << 20, blocks));
        EXPECT_TRUE(blocks == std::string(text.constData(), size_t(text.size())));
    }
}

struct Refused {
    const char* name;
    void (*spoil)(std::string& packed);
    size_t limit;
};

class RefusedStream : public ::testing::TestWithParam<Refused> {};

// What the block decoding does not take is left whole to the ordinary
// reading, which tells what is wrong with it (or reads it).
TEST_P(RefusedStream, IsLeftToTheOrdinaryReading)
{
    std::string packed = Compressed(ManyLines(60000), 1);
    ASSERT_FALSE(packed.empty());
    GetParam().spoil(packed);
    std::string blocks;
    EXPECT_FALSE(tarlib::DecodeBzip2Blocks(packed, GetParam().limit, blocks));
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RefusedStream,
    ::testing::Values(
        Refused{"ByteOfABlockChanged", [](std::string& p) { p[p.size() / 2] = char(p[p.size() / 2] ^ 0x10); }, 64u << 20},
        Refused{"StreamCrcChanged", [](std::string& p) { p[p.size() - 2] = char(p[p.size() - 2] ^ 0x01); }, 64u << 20},
        Refused{"Truncated", [](std::string& p) { p.resize(p.size() - 40); }, 64u << 20},
        Refused{"SecondStreamAfter", [](std::string& p) { p += p; }, 64u << 20},
        Refused{"BytesAfterTheEnd", [](std::string& p) { p += "trailing"; }, 64u << 20},
        Refused{"NotBzip2", [](std::string& p) { p[0] = 'X'; }, 64u << 20},
        Refused{"MoreOutputThanAllowed", [](std::string&) {}, 100000}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

} // namespace
