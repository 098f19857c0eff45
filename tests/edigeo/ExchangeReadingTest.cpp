// ExchangeReadingTest.cpp: reading whole exchanges that are incomplete,
// damaged or unsafe: missing members are told, member names that would lead
// out of the exchange are refused, archives with folders inside and files
// that are no archive, truncated files, an empty vector member.
#include "tests/edigeo/ExchangeFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchangefixture;

namespace {

const QString kSource = TestData(QStringLiteral("geotools-EDAB01"));
const QStringList kMembers{"E000AB01.THF", "EDAB01SE.DIC", "EDAB01SE.SCD", "EDAB01SE.GEO", "EDAB01SE.GEN",
                           "EDAB01SE.QAL", "EDAB01T1.VEC", "EDAB01T2.VEC", "EDAB01T3.VEC", "EDAB01S1.VEC"};

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What one reading gives: counts of stored records by kind and the warnings.
struct Outcome {
    int result = -2;
    int features = 0, texts = 0, arcs = 0;
    QStringList problems, warnings;
    int dictionary = 0;
};

class ExchangeReading : public ::testing::Test {
protected:
    void SetUp() override { platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR)); }
    void TearDown() override { platform::SetProgramDirOverride(QString()); }

    // The EDAB01 exchange copied into dir/folder, without the members
    // left out, the header's lines replaced as asked.
    QString CopyExchange(const QString& folder, const QStringList& leftOut = {},
                         const QList<std::pair<QByteArray, QByteArray>>& headerChanges = {})
    {
        for (const QString& name : kMembers) {
            if (leftOut.contains(name))
                continue;
            QByteArray bytes = Bytes(kSource + u'/' + name);
            if (name.endsWith(QLatin1String(".THF")))
                for (const auto& [from, to] : headerChanges)
                    bytes.replace(from, to);
            EXPECT_TRUE(WriteBytes(dir.filePath(folder + u'/' + name), bytes));
        }
        return dir.filePath(folder + QStringLiteral("/E000AB01.THF"));
    }

    Outcome ReadOne(const QString& thf, const QString& archive = QString())
    {
        cEDIGEO reader;
        Feedback feedback;
        reader.Feedback = &feedback;
        Outcome outcome;
        feedback.OnStore = [&](cTHF&, clVEC& store) {
            for (const auto& [key, record] : store.Features)
                (record->Kind == 7 ? outcome.texts : outcome.features)++;
            outcome.arcs = int(store.Arcs.size());
        };
        outcome.result = Read(reader, thf, archive);
        outcome.problems = reader.Headers.back()->Problems;
        outcome.warnings = feedback.Warnings;
        outcome.dictionary = reader.Dictionary.Count();
        return outcome;
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(ExchangeReading, CompleteCopyReadsLikeTheOriginal)
{
    const Outcome outcome = ReadOne(CopyExchange(QStringLiteral("lot")));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_TRUE(outcome.warnings.isEmpty());
    EXPECT_EQ(outcome.texts, 248);
    EXPECT_EQ(outcome.features, 503); // 751 FEA records, 248 of them texts
}

// The reading goes on without them, and one warning names each.
TEST_F(ExchangeReading, MissingMembersAreNamedInOneWarning)
{
    const Outcome outcome = ReadOne(CopyExchange(QStringLiteral("lot"), {"EDAB01SE.GEO", "EDAB01T2.VEC"}));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.problems,
              QStringList({QStringLiteral("Fichier absent : EDAB01SE.GEO"), QStringLiteral("Fichier absent : EDAB01T2.VEC")}));
    ASSERT_EQ(outcome.warnings.size(), 1);
    EXPECT_TRUE(outcome.warnings.first().startsWith(QStringLiteral("Fichiers non lus de l'échange ")));
    EXPECT_TRUE(outcome.warnings.first().contains(QLatin1String("EDAB01T2.VEC")));
    EXPECT_EQ(outcome.features, 502); // the subsection of T2 is gone
    EXPECT_EQ(outcome.texts, 248);
}

// Member files named in another case than the header names them are found
// (when only one file matches).
TEST_F(ExchangeReading, MembersInAnotherCaseAreFound)
{
    const QString thf = CopyExchange(QStringLiteral("lot"));
    for (const char* name : {"EDAB01SE.DIC", "EDAB01T1.VEC"})
        ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("lot/") + QLatin1String(name)),
                                  dir.filePath(QStringLiteral("lot/") + QString::fromLatin1(name).toLower())));
    const Outcome outcome = ReadOne(thf);
    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(u'\n').toStdString();
    EXPECT_EQ(outcome.features, 503);
    EXPECT_GT(outcome.dictionary, 70);
}

// A wrong LON names nothing that exists: every member is told.
TEST_F(ExchangeReading, WrongLonTellsEveryMember)
{
    const Outcome outcome =
        ReadOne(CopyExchange(QStringLiteral("lot"), {}, {{"LONSA06:EDAB01", "LONSA06:EDAB02"}}));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.problems.size(), 9); // the general and quality members too
    EXPECT_EQ(outcome.features + outcome.texts, 0);
    ASSERT_EQ(outcome.warnings.size(), 1);
}

TEST_F(ExchangeReading, MissingHeaderInFolderAnswersMinusOne)
{
    EXPECT_EQ(ReadOne(dir.filePath(QStringLiteral("none/E000AB01.THF"))).result, -1);
}

namespace {

struct UnsafeCase {
    const char* name;
    QByteArray from, to; // header line replaced
    const char* planted; // a file the unsafe name would reach, relative to the temporary folder
    const char* refused; // the refused name as told
};

class UnsafeMemberNames : public ExchangeReading, public ::testing::WithParamInterface<UnsafeCase> {};

} // namespace

// Names taken from the header never reach a file outside its folder, even
// when such a file is there to be read.
TEST_P(UnsafeMemberNames, AreRefusedAndNotRead)
{
    const UnsafeCase& c = GetParam();
    const QString thf = CopyExchange(QStringLiteral("lot/inner"), {"EDAB01SE.DIC"}, {{c.from, c.to}});
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("lot/inner/EDAB01"))));
    ASSERT_TRUE(WriteBytes(dir.filePath(QString::fromLatin1(c.planted)), Bytes(kSource + "/EDAB01SE.DIC")));
    const Outcome outcome = ReadOne(thf);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_TRUE(outcome.problems.contains(QStringLiteral("Nom de fichier refusé : ") + QString::fromLatin1(c.refused)))
        << outcome.problems.join(u'\n').toStdString();
    EXPECT_EQ(outcome.dictionary, 0); // the planted dictionary was not read
}

INSTANTIATE_TEST_SUITE_P(
    Header, UnsafeMemberNames,
    ::testing::Values(UnsafeCase{"ParentFolderInName", "DINSA02:SE", "DINSA09:/../../SE", "lot/SE.DIC",
                                 "EDAB01/../../SE.DIC"},
                      UnsafeCase{"ParentFolderInLon", "LONSA06:EDAB01", "LONSA10:../EDAB01", "lot/EDAB01SE.DIC",
                                 "../EDAB01SE.DIC"},
                      UnsafeCase{"BackslashSeparator", "DINSA02:SE", "DINSA07:\\..\\SE", "lot/inner/EDAB01\\..\\SE.DIC",
                                 "EDAB01\\..\\SE.DIC"},
                      UnsafeCase{"AbsolutePath", "LONSA06:EDAB01", "LONSA11:/tmp/EDAB01",
                                 "lot/inner/tmp/EDAB01SE.DIC", "/tmp/EDAB01SE.DIC"}),
    [](const ::testing::TestParamInfo<UnsafeCase>& info) { return std::string(info.param.name); });

// A member that is a link to a file outside the folder is refused too.
TEST_F(ExchangeReading, LinkedMemberOutsideTheFolderIsRefused)
{
    const QString thf = CopyExchange(QStringLiteral("lot"), {"EDAB01SE.DIC"});
    ASSERT_TRUE(WriteBytes(dir.filePath(QStringLiteral("elsewhere.DIC")), Bytes(kSource + "/EDAB01SE.DIC")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("elsewhere.DIC")), dir.filePath(QStringLiteral("lot/EDAB01SE.DIC"))));
    const Outcome outcome = ReadOne(thf);
    EXPECT_TRUE(outcome.problems.contains(QStringLiteral("Nom de fichier refusé : EDAB01SE.DIC")));
    EXPECT_EQ(outcome.dictionary, 0);
}

namespace {

// Where the header is reached from and what stands at the members' names:
// members are read only from the header's own real folder.
struct HeaderPlaceCase {
    const char* name;
    // Made in the temporary folder before the reading: "lot" holds the
    // exchange; each step is "link TARGET NAME", "move FROM TO", "mkdir
    // NAME" or "copy MEMBER FOLDER" (the exchange's member into that folder).
    std::vector<const char*> steps;
    const char* header;  // the header path read, relative to the temporary folder
    int features;        // the records read
    int refused;         // the members told as refused
};

class HeaderPlaces : public ExchangeReading, public ::testing::WithParamInterface<HeaderPlaceCase> {};

} // namespace

TEST_P(HeaderPlaces, DecideWhichMembersAreRead)
{
    const HeaderPlaceCase& c = GetParam();
    CopyExchange(QStringLiteral("lot"));
    for (const char* step : c.steps) {
        const QStringList words = QString::fromLatin1(step).split(u' ');
        ASSERT_EQ(words.size(), words.first() == QLatin1String("mkdir") ? 2 : 3) << step;
        if (words.first() == QLatin1String("link"))
            ASSERT_TRUE(QFile::link(dir.filePath(words.at(1)), dir.filePath(words.at(2)))) << step;
        else if (words.first() == QLatin1String("move"))
            ASSERT_TRUE(QFile::rename(dir.filePath(words.at(1)), dir.filePath(words.at(2)))) << step;
        else if (words.first() == QLatin1String("mkdir"))
            ASSERT_TRUE(QDir().mkpath(dir.filePath(words.at(1)))) << step;
        else
            ASSERT_TRUE(WriteBytes(dir.filePath(words.at(2) + u'/' + words.at(1)), Bytes(kSource + u'/' + words.at(1))))
                << step;
    }
    const Outcome outcome = ReadOne(dir.filePath(QString::fromLatin1(c.header)));
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.features, c.features);
    EXPECT_EQ(outcome.problems.filter(QStringLiteral("Nom de fichier refusé")).size(), c.refused)
        << outcome.problems.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Exchange, HeaderPlaces,
    ::testing::Values(
        HeaderPlaceCase{"PlainHeader", {}, "lot/E000AB01.THF", 503, 0},
        HeaderPlaceCase{"HeaderThroughALinkedFolder", {"link lot via"}, "via/E000AB01.THF", 503, 0},
        // "jump/.." is the parent of the link's target, where another header
        // stands: its folder's members are not those of "lot".
        HeaderPlaceCase{"ParentOfALinkedFolder",
                        {"mkdir other/deep", "link other/deep jump", "copy E000AB01.THF other/lot"},
                        "jump/../lot/E000AB01.THF", 0, 9},
        HeaderPlaceCase{"ParentOfAPlainFolder", {"mkdir plain"}, "plain/../lot/E000AB01.THF", 503, 0},
        // A header linked from elsewhere: the members beside the link lie in
        // another folder than the header itself.
        HeaderPlaceCase{"LinkedHeaderWithMembersBesideTheLink",
                        {"mkdir beside", "link lot/E000AB01.THF beside/E000AB01.THF", "copy EDAB01T1.VEC beside"},
                        "beside/E000AB01.THF", 0, 1},
        // A member found in another case than the header's: folders and
        // links to folders of the same name in any case are not taken.
        HeaderPlaceCase{"MemberInAnotherCaseBesideFoldersOfThatName",
                        {"mkdir lot/inner", "move lot/EDAB01T1.VEC lot/edab01t1.vec", "mkdir lot/Edab01T1.vec",
                         "link lot/inner lot/EDAB01t1.vec"},
                        "lot/E000AB01.THF", 503, 0},
        // A member that is a link to a file of the same folder is read; one
        // to a file of a folder inside is not.
        HeaderPlaceCase{"MemberLinkedInsideTheFolder",
                        {"move lot/EDAB01T1.VEC lot/T1.VEC", "link lot/T1.VEC lot/EDAB01T1.VEC"},
                        "lot/E000AB01.THF", 503, 0},
        HeaderPlaceCase{"MemberLinkedIntoAFolderInside",
                        {"mkdir lot/inner", "move lot/EDAB01T1.VEC lot/inner/EDAB01T1.VEC",
                         "link lot/inner/EDAB01T1.VEC lot/EDAB01T1.VEC"},
                        "lot/E000AB01.THF", 348, 1}), // the records of T1 missing
    [](const ::testing::TestParamInfo<HeaderPlaceCase>& info) { return std::string(info.param.name); });

// Archives: flat, with the exchange in a folder inside, and a plain bzip2
// file that holds no archive.
TEST_F(ExchangeReading, ArchivesFlatAndWithFolderInside)
{
    CopyExchange(QStringLiteral("src/lot"));
    const QString flat = dir.filePath(QStringLiteral("flat.tar.bz2"));
    const QString nested = dir.filePath(QStringLiteral("nested.tar.bz2"));
    ASSERT_TRUE(tarfixture::Run(dir.filePath(QStringLiteral("src/lot")), QStringLiteral("tar"),
                                QStringList{QStringLiteral("cjf"), flat} + kMembers));
    ASSERT_TRUE(tarfixture::Run(dir.filePath(QStringLiteral("src")), QStringLiteral("tar"),
                                {QStringLiteral("cjf"), nested, QStringLiteral("lot")}));
    for (const auto& [archive, member] : {std::pair{flat, QStringLiteral("E000AB01.THF")},
                                          std::pair{nested, QStringLiteral("lot/E000AB01.THF")}}) {
        SCOPED_TRACE(archive.toStdString());
        const Outcome outcome = ReadOne(member, archive);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_TRUE(outcome.warnings.isEmpty()) << outcome.warnings.join(u'\n').toStdString();
        EXPECT_EQ(outcome.features, 503);
        EXPECT_EQ(outcome.texts, 248);
    }
}

// The general and quality members are not read, yet their absence is told
// with the others', in the header's order.
TEST_F(ExchangeReading, MissingGeneralAndQualityMembersAreNamed)
{
    const Outcome outcome =
        ReadOne(CopyExchange(QStringLiteral("lot"), {"EDAB01SE.DIC", "EDAB01SE.GEN", "EDAB01SE.QAL", "EDAB01T3.VEC"}));
    EXPECT_EQ(outcome.problems,
              QStringList({QStringLiteral("Fichier absent : EDAB01SE.DIC"), QStringLiteral("Fichier absent : EDAB01SE.GEN"),
                           QStringLiteral("Fichier absent : EDAB01SE.QAL"), QStringLiteral("Fichier absent : EDAB01T3.VEC")}));
    ASSERT_EQ(outcome.warnings.size(), 1);
    EXPECT_TRUE(outcome.warnings.first().contains(QLatin1String("EDAB01SE.GEN")));
}

TEST_F(ExchangeReading, PlainBzip2IsNoArchive)
{
    CopyExchange(QStringLiteral("src"));
    ASSERT_TRUE(tarfixture::Run(dir.filePath(QStringLiteral("src")), QStringLiteral("bzip2"),
                                {QStringLiteral("-k"), QStringLiteral("E000AB01.THF")}));
    const QString archive = dir.filePath(QStringLiteral("src/E000AB01.THF.bz2"));
    const Outcome outcome = ReadOne(QStringLiteral("E000AB01.THF"), archive);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.problems, QStringList(QStringLiteral("Archive non reconnue : ") + archive));
    EXPECT_EQ(outcome.warnings.size(), 1);
    EXPECT_EQ(outcome.features, 0);
}

TEST_F(ExchangeReading, HeaderMissingFromItsArchiveIsTold)
{
    const QString archive = dir.filePath(QStringLiteral("a.tar.bz2"));
    ASSERT_TRUE(tarfixture::MakeArchive(dir.filePath(QStringLiteral("src")), archive,
                                        {{QStringLiteral("OTHER.TXT"), QByteArray("x\n")}}));
    const Outcome outcome = ReadOne(QStringLiteral("E000AB01.THF"), archive);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.problems, QStringList(QStringLiteral("Fichier absent : E000AB01.THF")));
}

// Truncated members and archives read what they hold; an empty vector
// member is present, not missing.
TEST_F(ExchangeReading, TruncatedAndEmptyMembers)
{
    const QString thf = CopyExchange(QStringLiteral("lot"));
    const QString t1 = dir.filePath(QStringLiteral("lot/EDAB01T1.VEC"));
    const QByteArray whole = Bytes(t1);
    for (const double part : {0.0, 0.01, 0.5, 0.999}) {
        SCOPED_TRACE(part);
        ASSERT_TRUE(WriteBytes(t1, whole.left(qsizetype(whole.size() * part))));
        const Outcome outcome = ReadOne(thf);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_TRUE(outcome.problems.isEmpty());
        EXPECT_LE(outcome.features + outcome.texts, 751);
        if (part == 0.0) { // the other members' 441 objects and texts
            EXPECT_EQ(outcome.features + outcome.texts, 441);
        }
    }
    const QString archive = dir.filePath(QStringLiteral("whole.tar.bz2"));
    ASSERT_TRUE(tarfixture::Run(dir.filePath(QStringLiteral("lot")), QStringLiteral("tar"),
                                QStringList{QStringLiteral("cjf"), archive} + kMembers));
    const QByteArray packed = Bytes(archive);
    for (const double part : {0.1, 0.5, 0.9}) {
        SCOPED_TRACE(part);
        const QString cut = dir.filePath(QStringLiteral("cut%1.tar.bz2").arg(int(part * 10)));
        ASSERT_TRUE(WriteBytes(cut, packed.left(qsizetype(packed.size() * part))));
        const Outcome outcome = ReadOne(QStringLiteral("E000AB01.THF"), cut);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_LT(outcome.features, 503);
    }
}
