// ExchangeSystemsTest.cpp: exchanges of two reference systems read into one
// drawing. The second exchange read is converted into the system of the
// first as it is read, as cs2cs converts its points; the reading says so;
// an exchange of a system the conversion library does not know is not read,
// and the box says why.
#include "tests/Cs2cs.h"
#include "tests/edigeo/DrawingFixture.h"

#include "drawing/binding/EntityIds.h"
#include "edigeo/JaugeFeedback.h"
#include "platform/ScriptedMessages.h"

#include <cmath>
#include <numbers>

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

// The lengths and directions that the entities of one exchange (its "LOT")
// hold, in drawing order: a text's height, width factor and angle, a
// symbol's two scales and angle, a point's size.
std::vector<std::vector<double>> HeldLengths(const DrawnReading& reading, int exchange)
{
    std::vector<std::vector<double>> held;
    const QString lot = QString::number(exchange);
    for (LcHandle e : reading.ModelEntities()) {
        if (EntGetXData(e, QStringLiteral("LOT")) != lot)
            continue;
        switch (EntType(e)) {
        case LC_ENT_TEXT:
            held.push_back({lcPropGetFloat(e, LC_PROP_TEXT_HEIGHT), lcPropGetFloat(e, LC_PROP_TEXT_WIDTH_FACTOR),
                            lcPropGetFloat(e, LC_PROP_TEXT_ANGLE)});
            break;
        case LC_ENT_BLOCKREF:
            held.push_back({lcPropGetFloat(e, LC_PROP_BLKREF_SIZE_3536), lcPropGetFloat(e, LC_PROP_BLKREF_SIZE_3537),
                            lcPropGetFloat(e, LC_PROP_BLKREF_ANGLE)});
            break;
        case LC_ENT_POINT:
            held.push_back({lcPropGetFloat(e, LC_PROP_POINT_SIZE)});
            break;
        default:
            break;
        }
    }
    return held;
}

// The same angle within a tolerance, whatever its turns.
bool SameAngle(double a, double b, double tolerance)
{
    const double d = std::remainder(a - b, 2 * std::numbers::pi);
    return std::fabs(d) <= tolerance;
}

struct stHeldCase {
    const char* name;
    RealExchange (*first)();
    RealExchange (*second)();
    const char* firstSystem;  // as the conversion names them
    const char* secondSystem;
    bool degrees;             // the first exchange converted to WGS84 before the second is read
};

void PrintTo(const stHeldCase& c, std::ostream* os)
{
    *os << c.name;
}

RealExchange Zd01()
{
    for (const RealExchange& e : RealExchanges())
        if (e.folder == QLatin1String("qgiscadastre-25354-ZD01"))
            return e;
    return {};
}

class ExchangeSystemLengths : public ExchangeSystems, public ::testing::WithParamInterface<stHeldCase> {
protected:
    // The conversion of the whole drawing between two systems, as the main
    // window's does.
    static void ConvertWholeDrawing(const QString& source, const QString& destination)
    {
        V->Conversion.SetSourceSystem(source);
        V->Conversion.SetDestSystem(destination);
        ASSERT_GT(V->ConvertDrawing(), 0);
        V->Conversion.SetSourceSystem(V->Conversion.GetDestSystem());
    }
};

// The second exchange, converted on read into the data's system, holds the
// lengths and directions the whole-drawing conversion gives the same
// exchange read alone: its texts keep their size and their turn on the
// ground, its symbols theirs.
TEST_P(ExchangeSystemLengths, AreThoseTheWholeDrawingConversionGives)
{
    const stHeldCase& c = GetParam();
    const QString second = QString::fromLatin1(c.secondSystem);
    const QString held = c.degrees ? QStringLiteral("WGS84") : QString::fromLatin1(c.firstSystem);
    std::vector<std::vector<double>> expected;
    {
        DrawnReading alone;
        alone.Add(c.second().thf, c.second().archive);
        alone.ReadAll();
        ConvertWholeDrawing(second, held);
        expected = HeldLengths(alone, 0);
        alone.reader.reset();
        V->NewDrawing(QString());
    }
    ASSERT_GT(expected.size(), 50u);

    DrawnReading both;
    both.Add(c.first().thf, c.first().archive);
    both.ReadAll();
    if (c.degrees) {
        ConvertWholeDrawing(QString::fromLatin1(c.firstSystem), held);
        both.reader->TakeConvertedSystem(V->Conversion);
    }
    both.Add(c.second().thf, c.second().archive);
    both.ReadAll();
    ASSERT_FALSE(both.reader->Headers.at(1)->SystemNote.isEmpty()) << "converted on read";
    const std::vector<std::vector<double>> got = HeldLengths(both, 1);
    ASSERT_EQ(got.size(), expected.size());
    int turned = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), expected[i].size()) << i;
        for (size_t k = 0; k < got[i].size(); ++k) {
            const bool angle = k == 2;
            if (angle) {
                EXPECT_TRUE(SameAngle(got[i][k], expected[i][k], 1e-5)) << i << " " << got[i][k] << " " << expected[i][k];
                turned += SameAngle(got[i][k], 0.0, 1e-3) ? 0 : 1;
            } else {
                EXPECT_NEAR(got[i][k], expected[i][k], 1e-5 * expected[i][k]) << i << " " << k;
            }
        }
    }
    EXPECT_GT(turned, 0) << "the conversion turns the texts and symbols";
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, ExchangeSystemLengths,
    ::testing::Values(stHeldCase{"LambertTwoIntoLambert93", Ab01, Edab01, "LT 93", "LT 2", false},
                      stHeldCase{"Lambert93IntoDegrees", Ab01, Zd01, "LT 93", "LT 93", true}),
    [](const ::testing::TestParamInfo<stHeldCase>& info) { return std::string(info.param.name); });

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
