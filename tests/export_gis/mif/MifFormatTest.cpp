// MifFormatTest.cpp: the shipped coordinate-system list FormatMIF.dat: its
// keys and labels, and what GDAL makes of each clause (EPSG 2154 and
// 3942-3950, the projections of the NTF Lambert zones and of Lambert Grand
// Champ, WGS84); a drawing converted to WGS84 or to CC45 is exported with
// its new system.
#include "tests/edigeo/DrawingFixture.h"
#include "tests/export_gis/mif/MifFixture.h"

#include "drawing/common/CoordConversion.h"
#include "edigeo/RefSystems.h"
#include "export_gis/ExportSystem.h"
#include "export_gis/mif/FMIFMID.h"
#include "platform/TextCodec.h"

#include <QLineEdit>

#include <cmath>

using namespace miffixture;

namespace {

// The list starts empty and the load's result is not returned, so a caller that needs lines has to
// check the list itself, as the first test does before it calls front() and back().
QStringList ShippedLines()
{
    QStringList lines;
    LoadMifFormatLines(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatMIF.dat"), lines);
    return lines;
}

// Fields are counted from 1 and split at "|": the key comes first, then the label, then the
// CoordSys clause as field 3. The closing line "x|FIN|" therefore has the key "x" and the label
// "FIN".
QString Key(const QString& line)
{
    return GetField(line, 1, QStringLiteral("|"));
}

// The system GDAL must find for each key.
QString ExpectedSystem(const QString& key)
{
    // These keys are looked up whole, before the search for "CC" below. LAMBE and LAMB2C are two
    // codes for one system, so both give EPSG:27572.
    static const QMap<QString, QString> ntf{
        {"LAMBE", "EPSG:27572"},  {"LAMB2C", "EPSG:27572"}, {"LAMB1", "EPSG:27561"}, {"LAMB2", "EPSG:27562"},
        {"LAMB3", "EPSG:27563"},  {"LAMB4", "EPSG:27564"},  {"LAMB1C", "EPSG:27571"}, {"LAMB3C", "EPSG:27573"},
        {"LAMB4C", "EPSG:27574"}, {"LAMBGC", "IGNF:LAMBGC"}, {"LAMB93", "EPSG:2154"}, {"WGS84", "EPSG:4326"}};
    if (ntf.contains(key))
        return ntf.value(key);
    // The prefix before "CC" does not matter, only the zone after it: in "LAMBCC45" the "CC" is at
    // 4, mid(6) gives "45" and the result is "EPSG:3945". A key that has no "CC" and is not in the
    // table gives an empty string.
    const qsizetype cc = key.indexOf(QLatin1String("CC"));
    return cc >= 0 ? QStringLiteral("EPSG:39") + key.mid(cc + 2) : QString();
}

// The tolerance scales with the larger magnitude but never drops below that of 1, so values near
// zero get an absolute tolerance. With relative 1e-8, 600000 may differ by 0.006, and 0 still
// matches 5e-9.
bool Near(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

TEST(MifFormats, ShippedListHoldsEveryCodeOnce)
{
    // The raw bytes are searched because decoded text would no longer show the encoding. In UTF-8
    // the accented letter would be the two bytes C3 A9 and the search would fail. The escape \xE9
    // ends before the "t", which is not a hexadecimal digit.
    const QByteArray bytes = ReadBytes(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatMIF.dat"));
    EXPECT_TRUE(bytes.contains("|Lambert II \xE9tendu|")) << "Windows-1252";
    const QStringList lines = ShippedLines();
    ASSERT_FALSE(lines.isEmpty());
    // The first line is also the fallback for an unknown code, so its position matters: moving
    // LAMB93 down would change the system proposed in that case.
    EXPECT_EQ(Key(lines.front()), QStringLiteral("LAMB93"));
    EXPECT_EQ(lines.back(), QStringLiteral("x|FIN|"));
    QStringList keys;
    for (const QString& line : lines)
        keys.append(Key(line));
    // removeDuplicates returns how many entries it removed, so 0 means that the keys were already
    // unique. The closing "x" counts as a key here.
    EXPECT_EQ(keys.removeDuplicates(), 0);
    // Every code the reader names a system by, and every code the whole
    // drawing's conversion writes back.
    QStringList codes{"LAMB1", "LAMB2", "LAMB3", "LAMB4", "LAMBE", "LAMB2C", "LAMB93", "LAMB1C", "LAMB3C",
                      "LAMBGC", "WGS84"};
    // Nine zones with four prefixes add 36 codes, from "CC42" to "LAMBCC50".
    for (int zone = 42; zone <= 50; ++zone)
        for (const char* prefix : {"CC", "RGF93CC", "L93CC", "LAMBCC"})
            codes.append(QString::fromLatin1(prefix) + QString::number(zone));
    // These names go through the same mapping as a conversion of the whole drawing. A code may
    // enter the list twice, which is harmless because only its presence among the keys is tested.
    GeoConversion::CConversion conversion(QString{});
    for (const char* name : {"LT 93", "LT 1", "LT 1C", "LT 2", "LT 3", "LT 3C", "LT 2+", "LT 4", "LT GC", "CC42", "CC50"})
        codes.append(EdigeoToLibConvSystem(conversion, QString::fromLatin1(name)));
    for (const QString& code : codes) {
        EXPECT_TRUE(keys.contains(code)) << code.toStdString();
        if (!ProjectionName(code, 0).isEmpty()) {
            EXPECT_TRUE(keys.contains(code)) << code.toStdString();
        }
    }
    // The list's own matching: the code's line, else the first.
    const stMifFormatEntries entries = MifFormatEntries(lines, QStringLiteral("LAMBCC45"));
    // selected is an index into labels, not a key, hence the lookup. "LAMBCC45" must lead to the
    // label "CC45", while "INCONNU" matches no key and gives index 0, the LAMB93 line.
    EXPECT_EQ(entries.labels.value(entries.selected), QStringLiteral("CC45"));
    EXPECT_EQ(entries.labels.back(), QStringLiteral("FIN"));
    EXPECT_EQ(MifFormatEntries(lines, QStringLiteral("INCONNU")).selected, 0);
}

class MifFormatsInGdal : public MifTest {};

TEST_F(MifFormatsInGdal, EveryClauseReadsAsItsSystem)
{
    const QStringList lines = ShippedLines();
    // The writer is driven directly, without an export run: each key gets a pair with no objects,
    // because only the header's clause is under test.
    cMifWriter writer(*reader, feedback);
    writer.OutputFolder = output.path();
    QStringList refs;
    for (const QString& line : lines) {
        // The closing line carries no clause, so it is skipped here and again when the results are
        // read.
        const QString key = Key(line);
        if (key == QLatin1String("x"))
            continue;
        // The clause must be set before OpenFiles. The key serves as the file name, which is how
        // the second loop finds the result again as key + ".MIF".
        writer.CoordSysClause = GetField(line, 3, QStringLiteral("|"));
        ASSERT_EQ(writer.OpenFiles(key, nullptr), 0);
        writer.CloseFiles();
        const QString expected = ExpectedSystem(key);
        // Only the systems compared by their numbers need a reference reading: the EPSG:275xx
        // zones and the IGNF one. The others are recognised by their code or, for WGS84, by their
        // matches.
        if (expected.startsWith(QLatin1String("EPSG:275")) || expected.startsWith(QLatin1String("IGNF")))
            refs << QStringLiteral("--ref") << expected;
    }
    // One GDAL reading covers all the pairs and references, so it has to come after the loop has
    // closed every file.
    const GdalRead read = ReadWithGdal(output.path(), refs);
    ExpectNoMessages(read);
    for (const QString& line : lines) {
        const QString key = Key(line);
        if (key == QLatin1String("x"))
            continue;
        SCOPED_TRACE(key.toStdString());
        const QJsonObject srs = read.files.value(key + QStringLiteral(".MIF")).srs;
        const QString expected = ExpectedSystem(key);
        // WGS84 is geographic and has no projected points to compare, so it is checked by its kind
        // and by EPSG:4326 being among the matches.
        if (key == QLatin1String("WGS84")) {
            EXPECT_TRUE(srs.value(QStringLiteral("geographic")).toBool());
            EXPECT_TRUE(srs.value(QStringLiteral("matches")).toArray().contains(QStringLiteral("EPSG:4326")));
            continue;
        }
        // Without a reference for the expected system, GDAL must have identified the clause by its
        // authority code, for example EPSG:2154 for LAMB93.
        if (!read.refs.contains(expected)) {
            EXPECT_EQ(srs.value(QStringLiteral("auth")).toString(), expected);
            continue;
        }
        // The NTF zones: the ellipsoid, the Paris meridian and the same
        // projected points, within 0.2 mm (no datum shift on either side).
        const QJsonObject ref = read.refs.value(expected).toObject();
        for (const char* k : {"a", "rf", "pm"})
            EXPECT_TRUE(Near(srs.value(QLatin1String(k)).toDouble(), ref.value(QLatin1String(k)).toDouble(), 1e-8)) << k;
        const QJsonArray ours = srs.value(QStringLiteral("sample")).toArray();
        const QJsonArray theirs = ref.value(QStringLiteral("sample")).toArray();
        // Both sizes are asserted before the loop, which indexes both arrays with the size of the
        // first one.
        ASSERT_EQ(ours.size(), 9);
        ASSERT_EQ(theirs.size(), 9);
        for (qsizetype i = 0; i < ours.size(); ++i)
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR(ours[i].toArray()[c].toDouble(), theirs[i].toArray()[c].toDouble(), 2e-4) << i;
    }
}

// A converted drawing: the reader's code follows the whole drawing's
// conversion (WGS84 has none: the conversion's source says it).
class MifConvertedDrawing : public MifTest {
protected:
    // Exports the drawing as it stands through a new window, so a conversion made just before is
    // what the window sees. Each call needs its own subfolder, since the results are later sorted
    // by that prefix.
    void ReadAndRun(const QString& sub)
    {
        auto window = std::make_unique<TFMIFMID>(*reader);
        window->InitForm();
        window->OutputFolder = output.filePath(sub);
        QDir().mkpath(window->OutputFolder);
        window->TransMIFMIDClick(nullptr);
        edits.append(window->Edit1->text());
    }
    // What Edit1 held after each run, in the order of the runs.
    QStringList edits;
};

TEST_F(MifConvertedDrawing, PairsTakeTheNewSystem)
{
    const exchangefixture::RealExchange exchange = drawingfixture::ExchangeNamed(QStringLiteral("edigeotogeojson-38004-0B02"));
    // The three lists run in parallel: the entries appended here share one index, so each list
    // needs its entry before ReadLots.
    reader->ExchangePaths.append(exchange.thf);
    reader->ExchangeArchives.append(exchange.archive);
    reader->ExchangeStates.append(u'0');
    reader->ReadLots(0);
    reader->BatchRunning = 1;
    // The source system has to be known before the first Convert. A negative SourceIndex means
    // that the name was not found, and nothing after that could be judged.
    V->Conversion.SetSourceSystem(QStringLiteral("LT 93"));
    ASSERT_GE(V->Conversion.SourceIndex, 0) << "the conversion library and france.txt";
    Convert(QStringLiteral("WGS84 _ Longitude Latitude"));
    // The reader's code is empty after this conversion, yet the window must still show "WGS84", as
    // the comparison of edits below requires.
    EXPECT_EQ(reader->DataSystem, QString());
    ReadAndRun(QStringLiteral("wgs84"));
    // This conversion starts from the drawing that the previous one left in WGS84, so the order of
    // the two steps is part of the test.
    Convert(QStringLiteral("CC45"));
    EXPECT_EQ(reader->DataSystem, QStringLiteral("LAMBCC45"));
    ReadAndRun(QStringLiteral("cc45"));
    EXPECT_EQ(edits, (QStringList{QStringLiteral("WGS84"), QStringLiteral("LAMBCC45")}));

    const GdalRead read = ReadWithGdal(output.path());
    ExpectNoMessages(read);
    int wgs84 = 0, cc45 = 0;
    for (auto it = read.files.begin(); it != read.files.end(); ++it) {
        // File names are relative to the output folder, so the subfolder given to ReadAndRun tells
        // which system to expect.
        if (it.key().startsWith(QLatin1String("wgs84/"))) {
            ++wgs84;
            EXPECT_TRUE(it->srs.value(QStringLiteral("geographic")).toBool()) << it.key().toStdString();
            EXPECT_TRUE(it->srs.value(QStringLiteral("matches")).toArray().contains(QStringLiteral("EPSG:4326")));
        } else {
            ++cc45;
            EXPECT_EQ(it->srs.value(QStringLiteral("auth")).toString(), QStringLiteral("EPSG:3945")) << it.key().toStdString();
        }
    }
    // The minimum keeps the loop from passing on an empty reading. Equal counts then show that
    // both runs wrote the same number of pairs.
    EXPECT_GE(wgs84, 5);
    EXPECT_EQ(cc45, wgs84);
}

} // namespace
