// ExchangeSystemsTest.cpp: exchanges of two reference systems read into one
// drawing. The second exchange read is converted into the system of the
// first as it is read, as cs2cs converts its points; the reading says so;
// an exchange of a system the conversion library does not know is not read,
// and the box says why.
#include "tests/Cs2cs.h"
#include "tests/edigeo/DrawingFixture.h"

#include "edigeo/JaugeFeedback.h"
#include "platform/ScriptedMessages.h"

using namespace drawingfixture;

namespace {

// The vertices of the polylines and the insertion points of the other
// entities of one exchange (its "LOT"), in drawing order.
cs2cs::Points ExchangePoints(const DrawnReading& reading, int exchange)
{
    cs2cs::Points points;
    const QString lot = QString::number(exchange);
    for (LcHandle entity : reading.ModelEntities()) {
        if (EntGetXData(entity, QStringLiteral("LOT")) != lot)
            continue;
        double x = 0;
        double y = 0;
        if (EntType(entity) == LC_ENT_POLYLINE) {
            for (const stEDIPoint& p : VerticesOf(entity))
                points.emplace_back(p.x, p.y);
        } else if (InsertionOf(entity, x, y)) {
            points.emplace_back(x, y);
        }
    }
    return points;
}

RealExchange Edab01()
{
    return {QStringLiteral("geotools-EDAB01"), TestData(QStringLiteral("geotools-EDAB01/E000AB01.THF")), QString()};
}

RealExchange Ab01()
{
    for (const RealExchange& e : RealExchanges())
        if (e.folder == QLatin1String("qgiscadastre-25354-AB01"))
            return e;
    return {};
}

struct stPair {
    const char* name;
    RealExchange (*first)();
    RealExchange (*second)();
    const char* from; // the second exchange's system, for cs2cs
    const char* to;   // the first's
    const char* dataSystem;
    const char* note; // the reading's line, after "Échange " and the second's path
};

void PrintTo(const stPair& pair, std::ostream* os)
{
    *os << pair.name;
}

class ExchangeSystems : public EngineSuite {
protected:
    // The points of one exchange read alone into a fresh drawing.
    cs2cs::Points ReadAlone(const RealExchange& exchange)
    {
        DrawnReading alone;
        alone.Add(exchange.thf, exchange.archive);
        alone.ReadAll();
        const cs2cs::Points points = ExchangePoints(alone, 0);
        alone.reader.reset();
        V->NewDrawing(QString());
        return points;
    }
};

class ExchangeSystemPairs : public ExchangeSystems, public ::testing::WithParamInterface<stPair> {};

TEST_P(ExchangeSystemPairs, TheSecondIsConvertedIntoTheFirstsSystemAsCs2csConvertsIt)
{
    const stPair& pair = GetParam();
    const RealExchange first = pair.first();
    const RealExchange second = pair.second();
    const cs2cs::Points asRead = ReadAlone(second);
    ASSERT_GT(asRead.size(), 1000u);

    DrawnReading both;
    both.Add(first.thf, first.archive);
    both.Add(second.thf, second.archive);
    both.ReadAll();
    EXPECT_EQ(both.reader->DataSystem, QLatin1String(pair.dataSystem));
    const QString note = QStringLiteral("Échange ") + second.thf + QString::fromUtf8(pair.note);
    EXPECT_EQ(both.reader->Headers.at(1)->SystemNote, note);
    EXPECT_TRUE(both.feedback.Warnings.contains(note)) << both.feedback.Warnings.join(u'\n').toStdString();
    EXPECT_TRUE(both.reader->Headers.at(0)->SystemNote.isEmpty());

    const cs2cs::Points converted = ExchangePoints(both, 1);
    const cs2cs::Points expected =
        cs2cs::Through(asRead, QString::fromLatin1(pair.from), QString::fromLatin1(pair.to));
    ASSERT_EQ(expected.size(), asRead.size()) << "cs2cs answered every point";
    ASSERT_EQ(converted.size(), asRead.size());
    EXPECT_LT(cs2cs::WorstDistance(converted, expected), 0.001) << "metres";
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, ExchangeSystemPairs,
    ::testing::Values(
        stPair{"LambertTwoAfterLambert93", Ab01, Edab01, "EPSG:27562", "EPSG:2154", "LAMB93",
               " : coordonnées converties de LAMB2 (LT 2) vers LAMB93 (LT 93), le système des données déjà lues"},
        stPair{"Lambert93AfterLambertTwo", Edab01, Ab01, "EPSG:2154", "EPSG:27562", "LAMB2",
               " : coordonnées converties de LAMB93 (LT 93) vers LAMB2 (LT 2), le système des données déjà lues"}),
    [](const ::testing::TestParamInfo<stPair>& info) { return std::string(info.param.name); });

// Read as the main window reads (its progress window, its boxes): the
// information box after the reading names the conversion.
TEST_F(ExchangeSystems, TheBoxAfterTheReadingSaysSo)
{
    platform::ScriptedMessages messages;
    DrawnReading both;
    both.reader->Feedback = both.reader->ProgressFeedback.get();
    both.Add(Ab01().thf, Ab01().archive);
    both.Add(Edab01().thf);
    both.reader->ReadLots(1);
    ASSERT_EQ(messages.Texts().size(), 1u) << messages.Texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.Texts().front().contains(QStringLiteral("Échange ") + Edab01().thf
                                                  + QStringLiteral(" : coordonnées converties de LAMB2 (LT 2) vers LAMB93")))
        << messages.Texts().front().toStdString();
}

// A copy of the Lambert II sheet whose .GEO names a system nobody knows,
// read after the Lambert-93 sheet: nothing of it joins the drawing, the
// data keep their system, and the error box says why.
TEST_F(ExchangeSystems, AnExchangeOfAnUnknownSystemIsNotRead)
{
    QTemporaryDir folder;
    const QDir shared(TestData(QStringLiteral("geotools-EDAB01")));
    for (const QString& name : shared.entryList(QDir::Files)) {
        QFile file(shared.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        if (name.endsWith(QLatin1String(".GEO"), Qt::CaseInsensitive)) {
            ASSERT_TRUE(bytes.contains("RELSA05:LAMB2"));
            bytes.replace("RELSA05:LAMB2", "RELSA05:LAMBX");
        }
        ASSERT_TRUE(WriteBytes(folder.filePath(name), bytes));
    }
    const QString thf = folder.filePath(QStringLiteral("E000AB01.THF"));

    platform::ScriptedMessages messages;
    DrawnReading both;
    both.Add(Ab01().thf, Ab01().archive);
    both.Add(thf);
    both.ReadAll();
    const QString note = QStringLiteral("Échange ") + thf
                         + QStringLiteral(" non lu : son système LAMBX n'est pas celui des données déjà lues "
                                          "(LAMB93 (LT 93)) et la bibliothèque de conversion ne connaît pas LAMBX");
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("Lecture du Fichier ") + thf + QStringLiteral(" impossible\n") + note});
    EXPECT_EQ(both.reader->DataSystem, QStringLiteral("LAMB93"));
    EXPECT_FALSE(ExchangePoints(both, 0).empty());
    EXPECT_TRUE(ExchangePoints(both, 1).empty()) << "no entity of the exchange";
    // Nor is it listed as read.
    EXPECT_EQ(both.reader->ExchangePaths, QStringList{Ab01().thf});
    EXPECT_EQ(both.reader->ExchangeStates, QStringLiteral("1"));
    EXPECT_EQ(both.reader->Headers.size(), 1u);
}

} // namespace
