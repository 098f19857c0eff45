// ArchiveTest.cpp: cBZ2 over the archive library, against the system's tar.
#include "edigeo/Archive.h"
#include "platform/ProgramDir.h"
#include "tests/archive/TarFixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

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
