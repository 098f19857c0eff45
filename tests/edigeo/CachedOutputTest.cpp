// CachedOutputTest.cpp: the build-tree cache of what independent tools print
// about the shared exchanges: an entry is made once and read back, a failed
// output is never kept, keys follow the files' bytes and not where they lie,
// and makers running side by side make an entry once.
#include "tests/CachedOutput.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace cachedoutput;

namespace {

bool Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class CachedOutputTest : public ::testing::Test {
protected:
    Output Make(const Key& key, const QByteArray& out, bool ok = true)
    {
        return Cached(QStringLiteral("tool"), key, [&] {
            ++made;
            return Output{ok, out, ok ? QString() : QStringLiteral("failed")};
        }, dir.path());
    }
    QTemporaryDir dir;
    int made = 0;
};

} // namespace

TEST_F(CachedOutputTest, EntryIsMadeOnceThenReadBackWithNothingLeftBeside)
{
    const Key key = Key().Text(QStringLiteral("ogr2ogr -f CSV"));
    EXPECT_EQ(Make(key, "first\n").out, QByteArray("first\n"));
    const Output again = Make(key, "second\n");
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.out, QByteArray("first\n"));
    EXPECT_EQ(made, 1);
    // The entry alone: no lock file, no temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("tool-") + key.Hex()});
}

TEST_F(CachedOutputTest, FailedOutputGoesBackAsItIsAndIsNotKept)
{
    const Key key = Key().Text(QStringLiteral("python3 ogr_objects.py"));
    const Output failed = Make(key, "partial", false);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.out, QByteArray("partial"));
    EXPECT_EQ(failed.error, QStringLiteral("failed"));
    EXPECT_EQ(Make(key, "whole").out, QByteArray("whole"));
    EXPECT_EQ(made, 2);
}

// An exchange unpacked into another folder has the key of the first; one
// byte changed in one member gives another key.
TEST_F(CachedOutputTest, KeyFollowsTheFilesBytesNotTheirFolder)
{
    ASSERT_TRUE(Write(dir.filePath(QStringLiteral("a/E000AB01.THF")), "BOMT 12:E000AB01.THF\r\n"));
    ASSERT_TRUE(Write(dir.filePath(QStringLiteral("a/EDAB01SE.DIC")), "RTYSA03:DID\r\n"));
    ASSERT_TRUE(Write(dir.filePath(QStringLiteral("b/E000AB01.THF")), "BOMT 12:E000AB01.THF\r\n"));
    ASSERT_TRUE(Write(dir.filePath(QStringLiteral("b/EDAB01SE.DIC")), "RTYSA03:DID\r\n"));
    const QString first = Key().FolderFiles(dir.filePath(QStringLiteral("a"))).Hex();
    EXPECT_EQ(Key().FolderFiles(dir.filePath(QStringLiteral("b"))).Hex(), first);
    ASSERT_TRUE(Write(dir.filePath(QStringLiteral("b/EDAB01SE.DIC")), "RTYSA03:DIE\r\n"));
    EXPECT_NE(Key().FolderFiles(dir.filePath(QStringLiteral("b"))).Hex(), first);
    // A missing file and a renamed one count too.
    EXPECT_NE(Key().File(dir.filePath(QStringLiteral("a/missing"))).Hex(),
              Key().File(dir.filePath(QStringLiteral("a/other"))).Hex());
    EXPECT_NE(Key().Text(QStringLiteral("ab")).Text(QStringLiteral("c")).Hex(),
              Key().Text(QStringLiteral("a")).Text(QStringLiteral("bc")).Hex());
}

// Test processes asking for the same entry at once (ctest -j): one makes it,
// the others wait and read it, and every one gets the whole output.
TEST_F(CachedOutputTest, MakersSideBySideMakeTheEntryOnce)
{
    const Key key = Key().Text(QStringLiteral("tar tjf"));
    const QByteArray whole(200000, 'x');
    std::atomic<int> makers{0};
    std::vector<QByteArray> seen(6);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            seen[i] = Cached(QStringLiteral("tool"), key, [&] {
                ++makers;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return Output{true, whole, QString()};
            }, dir.path()).out;
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(makers.load(), 1);
    for (const QByteArray& out : seen)
        EXPECT_EQ(out, whole);
}
