// The KMZ of an export run, made while its document is written: the text
// handed to the file in pieces, the pieces deflated as they come, and the
// archive holding the same bytes as the KML file zipped afterwards; a KMZ
// that cannot be written leaves the KML file whole.
#include "export_other/kml/GKML.h"
#include "export_other/kml/KmlFileWriter.h"

#include "tests/export_other/kml/KmlFixture.h"

#include "drawing/common/Utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <zlib.h>

using namespace kmlfixture;

namespace {

// The pieces a document is handed over in.
class cPieces : public cKmlSink {
public:
    void Take(QByteArray piece) override { pieces.push_back(std::move(piece)); }
    std::vector<QByteArray> pieces;
};

// Lines of one length, as many as needed to pass several pieces.
struct PieceCase {
    const char* name;
    qsizetype lineLength; // without its CR LF
    int lines;
};

class KmlPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(KmlPieces, PiecesFollowEachOtherAndHoldTheWholeDocument)
{
    const PieceCase& c = GetParam();
    cKmlText whole;
    cPieces sink;
    cKmlText sent(&sink);
    for (int i = 0; i < c.lines; ++i) {
        QByteArray line(c.lineLength, char('a' + i % 26));
        whole.AppendAscii(line);
        sent.AppendAscii(line);
    }
    sent.Flush();
    QByteArray joined;
    for (size_t i = 0; i < sink.pieces.size(); ++i) {
        if (i + 1 < sink.pieces.size())
            EXPECT_GE(sink.pieces[i].size(), cKmlText::kPiece) << "piece " << i;
        EXPECT_FALSE(sink.pieces[i].isEmpty());
        joined += sink.pieces[i];
    }
    EXPECT_EQ(joined, whole.Bytes());
    EXPECT_TRUE(sent.Bytes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lines, KmlPieces,
                         ::testing::Values(PieceCase{"Short", 30, 3000},
                                           PieceCase{"ExactlyOnePiece", cKmlText::kPiece - 2, 5},
                                           PieceCase{"OneByteOver", cKmlText::kPiece - 1, 5},
                                           PieceCase{"LongerThanAPiece", 3 * cKmlText::kPiece + 7, 4},
                                           PieceCase{"LessThanAPiece", 10, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The compressed bytes do not depend on how the member's bytes are cut.
class ZipDeflatePieces : public ::testing::TestWithParam<qsizetype> {};

TEST_P(ZipDeflatePieces, CutsGiveTheBytesOfOneCall)
{
    QByteArray text;
    for (int i = 0; text.size() < 300000; ++i)
        text += QByteArray::number(i * 7919 % 100003) + ",48." + QByteArray::number(i) + "\r\n";
    cZipDeflate once;
    ASSERT_TRUE(once.Add(text.constData(), text.size()));
    ASSERT_TRUE(once.Finish());
    cZipDeflate cut;
    for (qsizetype at = 0; at < text.size(); at += GetParam())
        ASSERT_TRUE(cut.Add(text.constData() + at, std::min(GetParam(), text.size() - at)));
    ASSERT_TRUE(cut.Finish());
    EXPECT_EQ(cut.Compressed(), once.Compressed());
    QByteArray back(text.size(), '\0');
    uLongf length = uLongf(back.size());
    z_stream in{};
    ASSERT_EQ(inflateInit2(&in, -MAX_WBITS), Z_OK);
    in.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(cut.Compressed().constData()));
    in.avail_in = uInt(cut.Compressed().size());
    in.next_out = reinterpret_cast<Bytef*>(back.data());
    in.avail_out = uInt(length);
    EXPECT_EQ(inflate(&in, Z_FINISH), Z_STREAM_END);
    inflateEnd(&in);
    EXPECT_EQ(back, text);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ZipDeflatePieces, ::testing::Values(1, 7, 4096, cKmlText::kPiece, 1 << 20));

// The files of a folder, by name.
QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// A document stopped half-way leaves nothing of itself: a former file keeps
// its bytes all along, a new name stays free; a finished one takes the name,
// a link there replaced by the file.
TEST(KmlFile, OnlyAWholeDocumentReachesItsName)
{
    for (const bool deflate : {false, true}) {
        SCOPED_TRACE(deflate ? "with deflate" : "without deflate");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString former = folder.filePath(QStringLiteral("X.KML"));
        {
            QFile file(former);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("former");
        }
        {
            cKmlFileWriter stopped(former, deflate);
            stopped.Take(QByteArray(3 * cKmlText::kPiece, 'a'));
            EXPECT_EQ(Contents(former), QByteArray("former")) << "while it is written";
        }
        EXPECT_EQ(Contents(former), QByteArray("former"));
        {
            cKmlFileWriter stopped(folder.filePath(QStringLiteral("N.KML")), deflate);
            stopped.Take(QByteArray("<kml>"));
        }
        EXPECT_EQ(FilesIn(folder.path()), QStringList{QStringLiteral("X.KML")});

        const QString target = folder.filePath(QStringLiteral("T.txt"));
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("target");
        }
        const QString link = folder.filePath(QStringLiteral("L.KML"));
        ASSERT_TRUE(QFile::link(target, link));
        for (const QString& path : {former, link}) {
            cKmlFileWriter whole(path, deflate);
            whole.Take(QByteArray("<kml>"));
            whole.Take(QByteArray("</kml>"));
            EXPECT_TRUE(whole.Finish());
            EXPECT_EQ(Contents(path), QByteArray("<kml></kml>"));
        }
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(Contents(target), QByteArray("target"));
        EXPECT_EQ(FilesIn(folder.path()),
                  (QStringList{QStringLiteral("L.KML"), QStringLiteral("T.txt"), QStringLiteral("X.KML")}));
    }
}

class KmzRun : public KmlTest {};

// The largest shared exchange: a document of many pieces.
TEST_F(KmzRun, TheKmzHoldsTheBytesOfTheKmlZippedAfterwards)
{
    const RealExchange exchange = drawingfixture::ExchangeNamed(QStringLiteral("qgiscadastre-13029-0A01"));
    if (exchange.folder.isEmpty())
        GTEST_SKIP() << "shared exchange missing";
    Read({exchange});
    const stKmlRunResult result = Run(AllTicked(), Out(QStringLiteral("X.KML")), true);
    ASSERT_EQ(result.Status, KmlRunStatus::Written);
    EXPECT_FALSE(result.ZipFailed);
    EXPECT_EQ(result.ResultPath, Out(QStringLiteral("X.KMZ")));
    const QByteArray kml = ReadAll(Out(QStringLiteral("X.KML")));
    ASSERT_GT(kml.size(), 20 * cKmlText::kPiece);
    ASSERT_TRUE(ZipOneFile(Out(QStringLiteral("X.KML")), Out(QStringLiteral("Z.KMZ")), QStringLiteral("doc.kml")));
    EXPECT_EQ(ReadAll(Out(QStringLiteral("X.KMZ"))), ReadAll(Out(QStringLiteral("Z.KMZ"))));
    const ToolRun test = Execute(QStringLiteral("unzip"), {QStringLiteral("-p"), Out(QStringLiteral("X.KMZ"))});
    EXPECT_EQ(test.code, 0);
    EXPECT_EQ(test.out.toUtf8(), kml);
}

// Where the KMZ cannot go, the run says so and the KML file stays whole;
// where the KML file cannot go, there is no KMZ either.
TEST_F(KmzRun, AnArchiveThatCannotBeWrittenIsReportedBesideTheWholeKml)
{
    const RealExchange exchange = drawingfixture::ExchangeNamed(QStringLiteral("geotools-EDAB01"));
    if (exchange.folder.isEmpty())
        GTEST_SKIP() << "shared exchange missing";
    Read({exchange});
    const std::vector<stKmlRow> rows = AllTicked();
    ASSERT_TRUE(QDir().mkpath(Out(QStringLiteral("X.KMZ"))));
    const stKmlRunResult failed = Run(rows, Out(QStringLiteral("X.KML")), true);
    EXPECT_EQ(failed.Status, KmlRunStatus::Written);
    EXPECT_TRUE(failed.ZipFailed);
    EXPECT_EQ(failed.ResultPath, Out(QStringLiteral("X.KML")));
    const stKmlRunResult plain = Run(rows, Out(QStringLiteral("P.KML")));
    EXPECT_EQ(plain.Placemarks, failed.Placemarks);
    EXPECT_EQ(ReadAll(Out(QStringLiteral("X.KML"))), ReadAll(Out(QStringLiteral("P.KML"))));

    ASSERT_TRUE(QDir().mkpath(Out(QStringLiteral("D.KML"))));
    const stKmlRunResult noKml = Run(rows, Out(QStringLiteral("D.KML")), true);
    EXPECT_EQ(noKml.Status, KmlRunStatus::WriteFailed);
    EXPECT_EQ(noKml.Placemarks, plain.Placemarks);
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("D.KMZ"))));
}

} // namespace
