// CoordConversionTest.cpp: GeoConversion::CConversion over the real conversion
// library of the program folder and over a stand-in library.
#include "drawing/common/CoordConversion.h"
#include "drawing/common/Utilities.h"

#include "edigeo/RefSystems.h"
#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <bit>
#include <clocale>
#include <cmath>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace {

using GeoConversion::CConversion;
using GeoConversion::SystemList;

// The part before the first "_", trimmed, is "WGS84", and that name selects index -2 instead of an
// index of the library's own list.
const QString Wgs84Item = QStringLiteral("WGS84 _ Longitude Latitude");

// Far from the coordinates these tests expect, so finding it in an output after a refusal shows
// that the output was not written.
constexpr double Untouched = -999.0;

// Sets both sides of the conversion from list entries, converts the point
// into newX and newY (first set to Untouched) and answers the result.
int ConvertBetween(CConversion& conversion, const QString& from, const QString& to, double x, double y,
                   double& newX, double& newY)
{
    // Both sides are stored in the conversion and stay set after the call, so a later ConvertPoint
    // or CallConversion on the same object can still use them.
    conversion.SetSourceSystem(from);
    conversion.SetDestSystem(to);
    // Reset before each conversion: a result left by the previous call would otherwise look like a
    // fresh one, or hide an unwanted write after a refusal.
    newX = Untouched;
    newY = Untouched;
    return conversion.ConvertPoint(x, y, newX, newY);
}

// The binding over the program's library and projection file.
class CoordConversionTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests below can rely on a
    // loaded library and on the 18 systems of the projection file.
    void SetUp() override
    {
        ASSERT_TRUE(conversion.IsLoaded()) << "libvelconv.so in the program folder";
        ASSERT_EQ(conversion.LoadProjectionFile(platform::ProgramFile(QStringLiteral("france.txt"))), 18);
    }
    // The override is set through a free function and outlives the fixture. The empty string
    // withdraws it, so that later tests do not inherit this folder.
    void TearDown() override { platform::SetProgramDirOverride(QString()); }

    // Sets both sides from list entries, converts, answers the result.
    int Convert(const QString& from, const QString& to, double x, double y)
    {
        return ConvertBetween(conversion, from, to, x, y, newX, newY);
    }

    // Declared first: the program folder is set before the conversion is made.
    struct ProgramFolder {
        ProgramFolder() { platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR)); }
    } programFolder;
    // The default constructor loads the library of the program folder.
    CConversion conversion;
    // Outputs of the latest Convert call. Each call overwrites both, so a test that needs an
    // earlier result has to copy it first.
    double newX = Untouched;
    double newY = Untouched;
};

TEST_F(CoordConversionTest, ReadsTheLibraryList)
{
    EXPECT_EQ(conversion.GetSystemCount(), 18);
    EXPECT_EQ(conversion.GetSystemName(0), QStringLiteral("LT 93"));
    // "LT 2" is a prefix of "LT 2+", yet each name finds its own index: a partial match would give
    // both the same one.
    EXPECT_EQ(conversion.FindSystem(QStringLiteral("LT 2+")), 4);
    EXPECT_EQ(conversion.FindSystem(QStringLiteral("LT 2")), 3);
    EXPECT_EQ(conversion.FindSystem(QStringLiteral("CC50")), 17);
    EXPECT_EQ(conversion.FindSystem(QStringLiteral("lt 93")), -1) << "names are compared exactly";
    EXPECT_EQ(conversion.FindSystem(QStringLiteral("LT 9")), -1);
    // Valid indexes run from 0 to 17. One step outside at either end gives an empty name.
    EXPECT_EQ(conversion.GetSystemName(-1), QString());
    EXPECT_EQ(conversion.GetSystemName(18), QString());
}

TEST_F(CoordConversionTest, FillsTheListWithWgs84FirstThenNameAndDescription)
{
    // The stale entry must be gone afterwards, which shows that the list is emptied before it is
    // filled. The answer counts the library's 18 systems, while the list holds 19 rows because
    // WGS84 is added in front.
    SystemList list{{QStringLiteral("stale"), 7}};
    ASSERT_EQ(FillSystemList(conversion, list), 18);
    ASSERT_EQ(list.size(), 19);
    EXPECT_EQ(list[0].text, Wgs84Item);
    // The object of a row is the system's index, not its row number. With WGS84 in row 0 as -2,
    // row i holds index i - 1, so row 18 holds 17.
    EXPECT_EQ(list[0].object, -2);
    EXPECT_EQ(list[1].text, QStringLiteral("LT 93  _ Lambert 93 (RGF93, EPSG:2154)"));
    EXPECT_EQ(list[1].object, 0);
    EXPECT_EQ(list[18].text, QStringLiteral("CC50  _ Conique conforme zone 50 (RGF93, EPSG:3950)"));
    EXPECT_EQ(list[18].object, 17);
    // "LT 2" is part of "LT 2+": each still gets its own line.
    EXPECT_EQ(list[4].text, QStringLiteral("LT 2  _ Lambert II Centre (NTF Paris, EPSG:27562)"));
    EXPECT_EQ(list[5].text, QStringLiteral("LT 2+  _ Lambert II \u00e9tendu (NTF Paris, EPSG:27572)"));
    // The main window takes the text before the first "_" as the name.
    for (int i = 1; i < list.size(); ++i) {
        // The whole row text goes in, as a selection from the list would: "LT 2+  _ Lambert II..."
        // is cut at the "_" and trimmed to "LT 2+", which must find index 4 again.
        conversion.SetSourceSystem(list[i].text);
        EXPECT_EQ(conversion.SourceIndex, list[i].object) << list[i].text.toStdString();
    }
}

TEST_F(CoordConversionTest, DescriptionOfANameNoLineHoldsIsTheNameItself)
{
    EXPECT_EQ(conversion.GetSystemDescription(QStringLiteral("Inconnu")), QStringLiteral("Inconnu"));
    // "LT 3C" must reach its own line although "LT 3" is part of it. The lookup finds the
    // description on the line that holds the longer name.
    EXPECT_EQ(conversion.GetSystemDescription(QStringLiteral("LT 3C")),
              QStringLiteral("Lambert III carto (NTF Paris, EPSG:27573)"));
}

TEST_F(CoordConversionTest, DescriptionIsTheSecondQuotedTextAfterTheName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is Latin-1: the byte E8 is the accented letter of the name. The escape ends by
    // itself because the "m" after it is no hexadecimal digit.
    file.write("# X is described below\n\"X\" \"Syst\xE8me X\" \"EPSG:2154\"\n\"Y\" \"Y only\"\n");
    file.close();
    CConversion other{platform::ProgramFile(QStringLiteral("libvelconv.so"))};
    EXPECT_EQ(other.LoadProjectionFile(path), 2) << "the library refuses the line of Y";
    // The lines are kept even when the library refuses the file, so the descriptions below can be
    // looked up after the answer 2.
    ASSERT_TRUE(other.ProjectionLines);
    // The first line that holds the name wins, comment lines included.
    EXPECT_EQ(other.GetSystemDescription(QStringLiteral("X")), QString());
    // Read from "Système" on and split at the quotes, the line gives "Système X", a blank and
    // "EPSG:2154". Field 2, counted from 0, is the answer.
    EXPECT_EQ(other.GetSystemDescription(QStringLiteral("Syst\u00e8me")), QStringLiteral("EPSG:2154"));
    // Counted from the name's position: the name's own closing quote ends field 1.
    EXPECT_EQ(other.GetSystemDescription(QStringLiteral("Y")), QStringLiteral("Y only"));
    // The first match is inside the second quoted text, and nothing follows its closing quote.
    // There is no field 2, so the result is empty and not the name itself.
    EXPECT_EQ(other.GetSystemDescription(QStringLiteral("Y only")), QString());
    // With the opening quote in the searched name the fields shift by one: an empty text, "Y",
    // then the blank between the two quoted texts, which becomes the answer.
    EXPECT_EQ(other.GetSystemDescription(QStringLiteral("\"Y")), QStringLiteral(" "));
}

TEST_F(CoordConversionTest, SetsSidesFromListEntries)
{
    conversion.SetSourceSystem(Wgs84Item);
    EXPECT_EQ(conversion.SourceIndex, -2);
    EXPECT_EQ(conversion.SourceName, QStringLiteral("WGS84"));
    EXPECT_EQ(conversion.GetSourceSystem(), QStringLiteral("WGS84"));
    // Blanks on both sides of the name are dropped before the lookup. Without that the exact
    // comparison would find nothing and give -1.
    conversion.SetDestSystem(QStringLiteral("  LT 2+  _ Lambert II \u00e9tendu"));
    EXPECT_EQ(conversion.DestIndex, 4);
    EXPECT_EQ(conversion.DestName, QStringLiteral("LT 2+"));
    EXPECT_EQ(conversion.GetDestSystem(), QStringLiteral("LT 2+"));
    conversion.SetDestSystem(QStringLiteral("Inconnu _ rien"));
    EXPECT_EQ(conversion.DestIndex, -1);
    // DestName keeps the requested text even when no system matches, whereas GetDestSystem goes
    // through the index and so has no name to give for -1.
    EXPECT_EQ(conversion.DestName, QStringLiteral("Inconnu"));
    EXPECT_EQ(conversion.GetDestSystem(), QString()) << "the library's name for -1";
}

TEST_F(CoordConversionTest, ConvertsBetweenWgs84AndLambert93)
{
    // Points are given as x, y, so longitude comes before latitude here. Longitude 3 and latitude
    // 46.5 are the origin of Lambert 93, which lies at 700000, 6600000 by definition.
    ASSERT_EQ(Convert(Wgs84Item, QStringLiteral("LT 93"), 3.0, 46.5), 1);
    EXPECT_NEAR(newX, 700000.0, 1e-4);
    EXPECT_NEAR(newY, 6600000.0, 1e-4);
    // Back: the DMS texts read by DmsToDegrees give the value within 1e-9 degree.
    ASSERT_EQ(Convert(QStringLiteral("LT 93"), Wgs84Item, 700000.0, 6600000.0), 1);
    EXPECT_NEAR(newX, 3.0, 1e-9);
    EXPECT_NEAR(newY, 46.5, 1e-9);
    // This x lies 550 km west of the central meridian at 3 degrees, far enough for a negative
    // longitude. It shows that the sign survives the way through the text.
    ASSERT_EQ(Convert(QStringLiteral("LT 93"), Wgs84Item, 150000.0, 6800000.0), 1);
    EXPECT_LT(newX, -3.0) << "west of Greenwich";
}

TEST_F(CoordConversionTest, RoundTripsEverySystemThroughWgs84WithinOneMillimetre)
{
    SystemList list;
    FillSystemList(conversion, list);
    for (int i = 1; i < list.size(); ++i) {
        const QString name = list[i].text;
        SCOPED_TRACE(name.toStdString());
        // A point inside the zone of each system.
        const QString label = name.section(QLatin1Char('_'), 0, 0).trimmed();
        // Default point for the systems without a branch below. A single point for all of them
        // would not do, since the zones cover different latitudes.
        double lat = 46.8, lon = 2.5;
        if (label == QStringLiteral("LT 1") || label == QStringLiteral("LT 1C")) {
            lat = 49.6;
        } else if (label == QStringLiteral("LT 3") || label == QStringLiteral("LT 3C")) {
            lat = 44.0;
        } else if (label == QStringLiteral("LT 4")) {
            lat = 42.2;
            lon = 9.1;
        } else if (label.startsWith(QStringLiteral("CC"))) {
            // The digits after "CC" are the latitude of the zone: "CC42" gives 42, so the point
            // lies in the middle of its zone.
            lat = label.mid(2).toInt();
        }
        ASSERT_EQ(Convert(Wgs84Item, name, lon, lat), 1);
        const double x = newX, y = newY;
        ASSERT_EQ(Convert(name, Wgs84Item, x, y), 1);
        // 1e-8 degree of latitude is about one millimetre on the ground, the same order as the
        // tolerance in metres below.
        EXPECT_NEAR(newX, lon, 1e-8);
        EXPECT_NEAR(newY, lat, 1e-8);
        // The second trip starts from the degrees just read back, not from the first point, so the
        // rounding of the DMS texts is part of what must stay within a millimetre.
        ASSERT_EQ(Convert(Wgs84Item, name, newX, newY), 1);
        EXPECT_NEAR(newX, x, 1e-3);
        EXPECT_NEAR(newY, y, 1e-3);
    }
}

// After a whole-drawing conversion the drawing's reference code is the
// destination's; reading it back must give the same system again.
TEST_F(CoordConversionTest, EverySystemSurvivesTheTripThroughItsEdigeoCode)
{
    for (int i = 0; i < conversion.GetSystemCount(); ++i) {
        const QString name = conversion.GetSystemName(i);
        // From the library's name to the code, then back with ProjectionName. Two systems sharing
        // one code would fail here, because the code could give back only one of the names.
        const QString code = EdigeoToLibConvSystem(conversion, name);
        EXPECT_FALSE(code.isEmpty()) << name.toStdString();
        EXPECT_EQ(ProjectionName(code, 0), name) << name.toStdString() << " -> " << code.toStdString();
    }
}

// The library's DMS texts (six decimals of seconds) read back by
// DmsToDegrees within 1e-9 degree, the sign included.
TEST_F(CoordConversionTest, LibraryDmsTextsReadBackWithDmsToDegrees)
{
    // With 1e-7 and -1e-7 the degrees and minutes are zero, so the sign has to be written before
    // the 0. The value 89.9999999 is 89 degrees 59' 59.99964'', just below a carry into the next
    // degree.
    for (double value : {0.0, 1e-7, -1e-7, -0.5, 2.3365264656, -4.123456789, 48.8567123, 89.9999999, -179.9999999}) {
        // Fixed notation with ten decimals keeps 1e-7 from being written with an exponent.
        const QString text = QString::number(value, 'f', 10) + QStringLiteral("\u00b0");
        // The longest text, -179 degrees 59'59.999640'', has 19 characters with its degree sign as
        // one byte. The closing zero fills the twentieth place, so these buffers leave no room to
        // spare.
        char a[20], b[20], c[20];
        // CallConversion is used directly because ConvertPoint answers -2 for WGS84 on both sides.
        // Latitude goes first, so the value under test is the longitude, which may exceed 90, and
        // comes back in b.
        ASSERT_NE(conversion.CallConversion(QStringLiteral("WGS84"), QStringLiteral("WGS84"), QStringLiteral("45"),
                                            text, 0, c, a, b, 1),
                  0)
            << value;
        // The library writes the degree sign as the single byte B0. Read as UTF-8 it would be an
        // invalid sequence, and the text could no longer be split there.
        const QString dms = QString::fromLatin1(b);
        EXPECT_NEAR(CConversion::DmsToDegrees(dms), value, 1e-9) << dms.toStdString();
        EXPECT_EQ(dms.startsWith(QLatin1Char('-')), value < 0) << dms.toStdString();
    }
}

TEST_F(CoordConversionTest, SameSystemOnBothSidesGivesMinusTwoWithoutWriting)
{
    EXPECT_EQ(Convert(Wgs84Item, Wgs84Item, 3.0, 46.5), -2);
    // The comparison is made on the indexes, not on the texts: both entries lead to the index of
    // CC46. Two unknown names are equal in the same way, as the next line shows.
    EXPECT_EQ(Convert(QStringLiteral("CC46"), QStringLiteral("CC46 _ other text"), 1.0, 2.0), -2);
    EXPECT_EQ(Convert(QStringLiteral("Inconnu"), QStringLiteral("Autre"), 1.0, 2.0), -2) << "both -1";
    EXPECT_EQ(newX, Untouched);
    EXPECT_EQ(newY, Untouched);
}

TEST_F(CoordConversionTest, RefusedPointsWriteNothing)
{
    // Outside the domain latitude first and longitude first alike: the retry
    // in the other order must not turn them into a point of France.
    for (auto [x, y] : {std::pair{3.0, 75.0}, std::pair{100.0, 45.0}, std::pair{-60.0, 10.0}}) {
        // The point 3, 75 is tried as latitude 75, longitude 3 and then as latitude 3, longitude
        // 75. Both must be refused, and the answer is 0 with the outputs left alone.
        EXPECT_EQ(Convert(Wgs84Item, QStringLiteral("LT 93"), x, y), 0) << x << " " << y;
        EXPECT_EQ(newX, Untouched);
        EXPECT_EQ(newY, Untouched);
    }
    // An unknown destination has index -1, which differs from the index of LT 93, so the call gets
    // past the check for equal systems and ends as a refusal, 0 instead of -2.
    EXPECT_EQ(Convert(QStringLiteral("LT 93"), QStringLiteral("Inconnu"), 700000.0, 6600000.0), 0);
    EXPECT_EQ(Convert(QStringLiteral("LT 93"), Wgs84Item, 1e9, 1e9), 0);
    EXPECT_EQ(newX, Untouched);
}

// What the binding answered when every point went to the library as texts:
// the general format of the coordinates, the result texts read back.
int ThroughTexts(CConversion& conversion, double x, double y, double& newX, double& newY)
{
    // Zeroed so that the buffers hold valid empty texts before the call.
    char a[20] = {}, b[20] = {}, c[20] = {};
    // Uses the sides already set in the conversion, so the caller must set them first. The texts
    // go in x, y order and without degree signs, which fits a projected source but not WGS84.
    if (conversion.CallConversion(conversion.GetSourceSystem(), conversion.GetDestSystem(), FormatNumber(-1, 0, x),
                                  FormatNumber(-1, 0, y), 0, c, a, b, 1)
        == 0)
        return 0;
    // For WGS84 the first result is the latitude, so a belongs to newY and b to newX. Projected
    // results keep the x, y order.
    if (conversion.DestIndex == -2) {
        newY = CConversion::DmsToDegrees(QString::fromLatin1(a));
        newX = CConversion::DmsToDegrees(QString::fromLatin1(b));
    } else {
        newX = QByteArray(a).toDouble();
        newY = QByteArray(b).toDouble();
    }
    return 1;
}

// Projected points go to the library as numbers: every system's points, with
// short (hundredths among them) and with 16- and 17-digit coordinates, those outside its domain and
// those that are no number, give the very doubles (and refusals) the texts
// gave, to WGS84 and to Lambert 93.
TEST_F(CoordConversionTest, PointsGivenAsNumbersConvertToTheBitsTheTextsGave)
{
    SystemList list;
    FillSystemList(conversion, list);
    // Both counts are checked at the end, so the test cannot pass by having skipped its points or
    // met no refusal.
    int compared = 0, refused = 0;
    for (const auto& source : list) {
        if (source.object == -2)
            continue;
        std::vector<std::pair<double, double>> points;
        for (double lon = -5.0; lon <= 9.0; lon += 0.7)
            for (double lat = 41.0; lat <= 51.5; lat += 0.5) {
                double x = 0, y = 0;
                // Making the points sets both sides of the shared conversion. That is why the
                // comparison loop has to set them again before it runs.
                conversion.SetSourceSystem(Wgs84Item);
                conversion.SetDestSystem(source.text);
                if (conversion.ConvertPoint(lon, lat, x, y) != 1)
                    continue;
                points.emplace_back(x, y);
                // Thirds and sevenths have no finite decimal form, so these coordinates need all
                // the digits the number format gives.
                points.emplace_back(x + 1.0 / 3.0, y - 2.0 / 7.0);
                // The neighbouring doubles, one step towards zero for x and one step up for y.
                // They differ from the first point in the last bit and show whether a digit is
                // lost on either way.
                points.emplace_back(std::nextafter(x, 0.0), std::nextafter(y, 1e300));
                // Half a hundredth puts x at a rounding boundary, while the 0.125 added to y is
                // exact in binary.
                points.emplace_back(std::round(x * 100.0) / 100.0 + 0.005, std::round(y) + 0.125);
                // Hundredths, as the vector members write them.
                points.emplace_back(std::round(x * 100.0) / 100.0, std::round(y * 100.0) / 100.0);
            }
        // In order: far outside any domain, a negative zero, a sixteen-digit number beside one
        // small enough to be written with an exponent, then NaN and infinity, which are no
        // coordinates.
        for (auto extra : {std::pair{1e9, 1e9}, std::pair{-0.0, 0.0}, std::pair{1e15 + 1.0, 2e-5},
                           std::pair{std::nan(""), 6600000.0}, std::pair{HUGE_VAL, 6600000.0}})
            points.push_back(extra);
        for (const QString& destination : {Wgs84Item, QStringLiteral("LT 93")}) {
            conversion.SetSourceSystem(source.text);
            conversion.SetDestSystem(destination);
            // LT 93 to itself has to be left out: ConvertPoint answers -2 there, while
            // ThroughTexts has no such check and would call the library.
            if (conversion.SourceIndex == conversion.DestIndex)
                continue;
            for (const auto& [x, y] : points) {
                double fastX = Untouched, fastY = Untouched, textX = Untouched, textY = Untouched;
                const int fast = conversion.ConvertPoint(x, y, fastX, fastY);
                const int text = ThroughTexts(conversion, x, y, textX, textY);
                ASSERT_EQ(fast, text) << source.text.toStdString() << " " << x << " " << y;
                // Comparing the bits allows no tolerance and tells -0.0 from 0.0. After a refusal
                // both sides still hold Untouched, so the comparison holds then too.
                EXPECT_EQ(std::bit_cast<uint64_t>(fastX), std::bit_cast<uint64_t>(textX))
                    << source.text.toStdString() << " -> " << destination.toStdString() << " " << x << " " << y;
                EXPECT_EQ(std::bit_cast<uint64_t>(fastY), std::bit_cast<uint64_t>(textY));
                ++compared;
                refused += fast == 0 ? 1 : 0;
            }
        }
    }
    // If the grid were refused for the source systems, few points would remain and this bound
    // would fail.
    EXPECT_GT(compared, 20000);
    EXPECT_GT(refused, 20);
}

// Under a French locale the binding writes "719172,406"; the library reads it
// and answers the same point as under the C locale.
TEST_F(CoordConversionTest, WorksWithTheFrenchDecimalComma)
{
    ASSERT_EQ(Convert(Wgs84Item, QStringLiteral("LT 93"), 3.25, 46.5), 1);
    const double referenceX = newX, referenceY = newY;
    // The half metre gives the coordinate a fractional part, so a decimal separator must appear in
    // what is written under the French locale.
    ASSERT_EQ(Convert(QStringLiteral("LT 93"), Wgs84Item, referenceX + 0.5, referenceY), 1);
    const double referenceLongitude = newX;

    // Copied into a string because the text setlocale points to may be overwritten by the next
    // call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const QLocale previousLocale;
    std::setlocale(LC_ALL, "fr_FR.UTF-8");
    // Two separate settings: setlocale governs the C library functions, the default QLocale
    // governs Qt's number texts. Both are switched so that neither side keeps the decimal point by
    // accident.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const int there = Convert(Wgs84Item, QStringLiteral("LT 93"), 3.25, 46.5);
    const double x = newX, y = newY;
    const int back = Convert(QStringLiteral("LT 93"), Wgs84Item, referenceX + 0.5, referenceY);
    // Both locales are restored before the first assertion. ASSERT_EQ leaves the function when it
    // fails and would pass the French settings on to the tests that follow.
    QLocale::setDefault(previousLocale);
    std::setlocale(LC_ALL, previous.c_str());

    ASSERT_EQ(there, 1);
    // Exact equality is meant: the separator may change the texts, but not one bit of the result.
    EXPECT_EQ(x, referenceX);
    EXPECT_EQ(y, referenceY);
    ASSERT_EQ(back, 1);
    EXPECT_EQ(newX, referenceLongitude);
    EXPECT_GT(newX, 3.25);
}

// The text of a shapefile's .prj: one line of ESRI WKT per system name, the
// one "WGS84" stands for in files (EPSG:4326), none for a name the library
// does not know.
TEST_F(CoordConversionTest, EsriWktOfASystemName)
{
    const QString lambert93 = conversion.GetEsriWkt(QStringLiteral("LT 93"));
    EXPECT_TRUE(lambert93.startsWith(QLatin1String("PROJCS[\"RGF_1993_Lambert_93\""))) << lambert93.toStdString();
    EXPECT_FALSE(lambert93.contains(u'\n'));
    // This system counts longitudes from Paris, and the text has to name that meridian, or a
    // reader would place the data more than two degrees away.
    EXPECT_TRUE(conversion.GetEsriWkt(QStringLiteral("LT 2")).contains(QLatin1String("PRIMEM[\"Paris\"")));
    EXPECT_TRUE(conversion.GetEsriWkt(QStringLiteral("WGS84")).startsWith(QLatin1String("GEOGCS[\"GCS_WGS_1984\"")));
    EXPECT_EQ(conversion.GetEsriWkt(QStringLiteral("LT 99")), QString());
    EXPECT_EQ(conversion.GetEsriWkt(QString()), QString());
}

// Degrees or metres, as the library knows each system.
TEST_F(CoordConversionTest, OnlyWgs84IsGeographic)
{
    EXPECT_TRUE(conversion.IsGeographic(QStringLiteral("WGS84")));
    // The last two names are not in the library: an unknown or empty name counts as metres, not as
    // an error.
    for (const char* name : {"LT 93", "LT 2+", "CC45", "LT 99", ""})
        EXPECT_FALSE(conversion.IsGeographic(QString::fromLatin1(name))) << name;
    // Without the library even WGS84 is not geographic, so a false answer does not prove that a
    // system is in metres.
    CConversion without(QStringLiteral("/nonexistent/libvelconv.so"));
    EXPECT_FALSE(without.IsGeographic(QStringLiteral("WGS84")));
}

TEST_F(CoordConversionTest, LibraryHasTheNtfGridSoNoGridFileWarning)
{
    EXPECT_TRUE(conversion.NtfGridAvailable());
    EXPECT_FALSE(conversion.GridFileWarningNeeded());
    // This is the false origin of LT 2+, on the Paris meridian. That lies west of 3 degrees, hence
    // an x below 700000. The millimetre also depends on the shift from NTF to RGF93.
    ASSERT_EQ(Convert(QStringLiteral("LT 2+"), QStringLiteral("LT 93"), 600000.0, 2200000.0), 1);
    EXPECT_NEAR(newX, 649398.872, 1e-3);
    EXPECT_NEAR(newY, 6633524.191, 1e-3);
}

TEST_F(CoordConversionTest, MissingProjectionFileAnswersTwo)
{
    CConversion other{platform::ProgramFile(QStringLiteral("libvelconv.so"))};
    EXPECT_EQ(other.LoadProjectionFile(QStringLiteral("/nonexistent/france.txt")), 2);
    ASSERT_TRUE(other.ProjectionLines);
    // The list exists but is empty, unlike the case without a library, where nothing is read and
    // ProjectionLines stays unset.
    EXPECT_TRUE(other.ProjectionLines->isEmpty());
    EXPECT_EQ(other.ProjectionFile, QStringLiteral("/nonexistent/france.txt"));
}

TEST(CoordConversionWithoutLibraryTest, ListsOnlyWgs84AndConvertsNothing)
{
    for (const QString& path : {QStringLiteral("/nonexistent/libvelconv.so"), QStringLiteral("libvelconv.so")}) {
        CConversion conversion(path);
        EXPECT_FALSE(conversion.IsLoaded());
        for (int i = 0; i < CConversion::EntryPointCount; ++i)
            EXPECT_EQ(conversion.EntryPoint(i), nullptr);
        EXPECT_EQ(conversion.LoadProjectionFile(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/france.txt")), 2);
        EXPECT_FALSE(conversion.ProjectionLines) << "nothing read without LitFichier";
        SystemList list;
        // The answer counts the library's systems, so it is 0 although the list still gets its
        // WGS84 row.
        EXPECT_EQ(FillSystemList(conversion, list), 0);
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0].text, Wgs84Item);
        conversion.SetSourceSystem(Wgs84Item);
        conversion.SetDestSystem(QStringLiteral("LT 93"));
        EXPECT_EQ(conversion.DestIndex, -1);
        double x = Untouched, y = Untouched;
        // The sides are -2 and -1, so they differ and the call ends in a refusal. It does not stop
        // at the answer for equal systems.
        EXPECT_EQ(conversion.ConvertPoint(3.0, 46.5, x, y), 0);
        EXPECT_EQ(x, Untouched);
        char a[20], b[20], c[20];
        EXPECT_EQ(conversion.CallConversion("WGS84", "LT 93", "1", "2", 0, c, a, b, 1), 0);
        EXPECT_FALSE(conversion.NtfGridAvailable());
        EXPECT_EQ(conversion.GetEsriWkt(QStringLiteral("WGS84")), QString());
        // Without a list every library name gets -1. LT 1 now equals the LT 93 still set as
        // destination, so the answer is -2 although the names differ.
        conversion.SetSourceSystem(QStringLiteral("LT 1"));
        EXPECT_EQ(conversion.ConvertPoint(3.0, 46.5, x, y), -2);
    }
}

// A relative name is never handed to the library search path, even from the
// program folder as working folder.
TEST(CoordConversionWithoutLibraryTest, RelativeNameLoadsNothing)
{
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    // From this folder the relative path does lead to the real library, so a plain load would
    // succeed. Only then does the failure expected below prove something.
    ASSERT_EQ(chdir(VELQUEN_TEST_PROGRAM_DIR), 0);
    CConversion conversion(QStringLiteral("./libvelconv.so"));
    // The working folder belongs to the whole process, so it is put back before the result is
    // checked.
    EXPECT_EQ(chdir(previous), 0);
    EXPECT_FALSE(conversion.IsLoaded());
}

struct DmsCase {
    const char* name;
    const char* text; // UTF-8
    double degrees;
    // Lets the test framework print a case by its name instead of the raw bytes of the structure.
    friend void PrintTo(const DmsCase& c, std::ostream* out) { *out << c.name; }
};

// The name of each case becomes part of the test name, so it has to be unique and made of letters
// and digits.
class DmsToDegreesTest : public ::testing::TestWithParam<DmsCase> {};

TEST_P(DmsToDegreesTest, ReadsDegreesMinutesSeconds)
{
    EXPECT_NEAR(CConversion::DmsToDegrees(QString::fromUtf8(GetParam().text)), GetParam().degrees, 1e-12);
}

constexpr double Paris = 48.0 + 51.0 / 60.0 + 24.5 / 3600.0;

// A text whose degrees are not a whole number gives 0.0. Minutes are added with their own sign: 10
// degrees and -30' make 9.5. A leading minus negates the sum unless it is already negative, so
// "-0" with 30' and "-0" with -30' both give -0.5.
INSTANTIATE_TEST_SUITE_P(
    Texts, DmsToDegreesTest,
    ::testing::Values(DmsCase{"Full", "48°51'24.5''", Paris}, DmsCase{"Negative", "-48°51'24.5''", -Paris},
                      DmsCase{"DegreesOnly", "48°", 48.0}, DmsCase{"NoDegreeSign", "48", 48.0},
                      DmsCase{"NoDegreeSignDecimal", "48.5", 0.0}, DmsCase{"DecimalDegrees", "48.5°", 0.0},
                      DmsCase{"NegativeBelowOneDegree", "-0°30'0.000000''", -0.5},
                      DmsCase{"SixDecimals", "2°20'11.495291''", 2.0 + 20.0 / 60.0 + 11.495291 / 3600.0},
                      DmsCase{"NegativeMinutesWithinDegrees", "10°-30'", 9.5},
                      DmsCase{"NegativeValueKeptAsIs", "0°-30'", -0.5},
                      DmsCase{"NegativeValueNotNegatedAgain", "-0°-30'", -0.5}),
    [](const auto& info) { return std::string(info.param.name); });

// The stand-in library answers what the test asks and records the calls.
class StubLibrary {
public:
    StubLibrary()
    {
        // The dynamic loader keeps one copy of a library per process. This handle and the tested
        // conversion use the same path and so share its state: what is set here decides what the
        // conversion gets.
        handle = dlopen(VELQUEN_TEST_CONV_STUB, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        reset = reinterpret_cast<decltype(reset)>(dlsym(handle, "Stub_Reset"));
        callCount = reinterpret_cast<decltype(callCount)>(dlsym(handle, "Stub_CallCount"));
        callText = reinterpret_cast<decltype(callText)>(dlsym(handle, "Stub_CallText"));
        callValue = reinterpret_cast<decltype(callValue)>(dlsym(handle, "Stub_CallValue"));
        lastPath = reinterpret_cast<decltype(lastPath)>(dlsym(handle, "Stub_LastPath"));
        lastLength = reinterpret_cast<decltype(lastLength)>(dlsym(handle, "Stub_LastLength"));
    }
    // Gives back this object's own reference; the library stays loaded while another one is held.
    ~StubLibrary()
    {
        if (handle)
            dlclose(handle);
    }
    // The call is counted from 0. Texts 0 and 1 are the source and destination names, 2 and 3 the
    // coordinates in the order they were passed.
    std::string Text(int call, int which) const { return callText(call, which); }

    void* handle = nullptr;
    // Takes the answers for the first and the second conversion call, then the two result texts.
    // It also clears the recorded calls.
    void (*reset)(int, int, const char*, const char*) = nullptr;
    int (*callCount)() = nullptr;
    const char* (*callText)(int, int) = nullptr;
    int (*callValue)(int, int) = nullptr;
    const char* (*lastPath)() = nullptr;
    int (*lastLength)() = nullptr;
};

class CoordConversionStubTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handle is tested first. If loading failed, the constructor returned early and the
        // function pointers are still null, so calling one of them would crash.
        ASSERT_TRUE(stub.handle && stub.reset && stub.lastLength) << VELQUEN_TEST_CONV_STUB;
        ASSERT_TRUE(conversion.IsLoaded());
        // By default both calls succeed with readable results. Tests that need something else call
        // reset again.
        stub.reset(1, 1, "1.0", "2.0");
    }
    int Convert(const QString& from, const QString& to, double x, double y)
    {
        return ConvertBetween(conversion, from, to, x, y, newX, newY);
    }

    StubLibrary stub;
    CConversion conversion{QStringLiteral(VELQUEN_TEST_CONV_STUB)};
    double newX = Untouched;
    double newY = Untouched;
};

TEST_F(CoordConversionStubTest, PassesTheProjectionFilePathWithItsLengthInBytes)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Donn\u00e9es g\u00e9od\u00e9siques"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/fran\u00e7e.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\"A\" \"a\" \"EPSG:2154\"\n");
    file.close();
    ASSERT_EQ(conversion.LoadProjectionFile(path), 2) << "the stub lists two systems";
    const QByteArray encoded = QFile::encodeName(path);
    // The four accented letters take two bytes each in UTF-8, so a length counted in characters
    // would be too small and cut off the end of the path.
    EXPECT_GT(encoded.size(), path.size());
    EXPECT_EQ(stub.lastLength(), encoded.size());
    EXPECT_EQ(std::string(stub.lastPath()), encoded.toStdString());
}

TEST_F(CoordConversionStubTest, RetriesAWgs84PointInXYOrderWithTheDegreeSignsKept)
{
    // The first call is refused and the second accepted, which forces the retry with the
    // coordinates swapped.
    stub.reset(0, 1, "123.5", "456.25");
    ASSERT_EQ(Convert(Wgs84Item, QStringLiteral("A"), 3.25, 46.5), 1);
    EXPECT_EQ(newX, 123.5);
    EXPECT_EQ(newY, 456.25);
    ASSERT_EQ(stub.callCount(), 2);
    EXPECT_EQ(stub.Text(0, 0), "WGS84");
    EXPECT_EQ(stub.Text(0, 1), "A");
    EXPECT_EQ(stub.Text(0, 2), "46.5\xB0") << "latitude first, Latin-1 degree sign";
    EXPECT_EQ(stub.Text(0, 3), "3.25\xB0");
    EXPECT_EQ(stub.Text(1, 2), "3.25\xB0");
    EXPECT_EQ(stub.Text(1, 3), "46.5\xB0");
    for (int call = 0; call < 2; ++call) {
        // "WGS84" gives 5 + 1 = 6 and "A" gives 1 + 1 = 2. Both coordinates have four characters
        // and a one-byte degree sign, so 6 again, and the swap leaves the sizes unchanged.
        EXPECT_EQ(stub.callValue(call, 0), 6) << "sizes are length + 1";
        EXPECT_EQ(stub.callValue(call, 1), 2);
        EXPECT_EQ(stub.callValue(call, 2), 6);
        EXPECT_EQ(stub.callValue(call, 3), 6);
        EXPECT_EQ(stub.callValue(call, 4), 0);
        EXPECT_EQ(stub.callValue(call, 5), 1);
        EXPECT_EQ(stub.callValue(call, 6), 20);
        EXPECT_EQ(stub.callValue(call, 7), 20);
        EXPECT_EQ(stub.callValue(call, 8), 1);
    }
    stub.reset(1, 1, "123.5", "456.25");
    ASSERT_EQ(Convert(Wgs84Item, QStringLiteral("A"), 3.25, 46.5), 1);
    EXPECT_EQ(stub.callCount(), 1) << "no retry after a converted point";
    stub.reset(1, 1, "123.5", "456.25");
    ASSERT_EQ(Convert(QStringLiteral("A"), QStringLiteral("B"), 700000.5, 6600000.0), 1);
    EXPECT_EQ(stub.Text(0, 2), "700000.5") << "no degree sign for a projected source";
}

// The general number format with the user's decimal separator.
TEST_F(CoordConversionStubTest, WritesCoordinatesWithTheUsersDecimalSeparator)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // The answer is kept and the locale restored before anything is asserted, so a failure cannot
    // leave the French locale behind.
    const int answer = Convert(QStringLiteral("A"), QStringLiteral("B"), 719172.406, 6600000.0);
    QLocale::setDefault(previous);
    ASSERT_EQ(answer, 1);
    EXPECT_EQ(stub.Text(0, 2), "719172,406");
    // A whole number is written without decimals and without group separators.
    EXPECT_EQ(stub.Text(0, 3), "6600000");
}

// The warning before a conversion to Lambert 93: only when neither the grid
// file lies in the program folder nor the library has its NTF grid (the
// stand-in has no grid query).
TEST_F(CoordConversionStubTest, GridFileWarningWhenNeitherFileNorGrid)
{
    QTemporaryDir folder;
    platform::SetProgramDirOverride(folder.path());
    EXPECT_FALSE(conversion.NtfGridAvailable());
    EXPECT_TRUE(conversion.GridFileWarningNeeded());
    QFile grid(folder.filePath(QStringLiteral("gr3df97a.txt")));
    ASSERT_TRUE(grid.open(QIODevice::WriteOnly));
    // The file is left empty: its presence in the program folder is enough to silence the warning.
    grid.close();
    EXPECT_FALSE(conversion.GridFileWarningNeeded());
    // This fixture has no TearDown that withdraws the override, and the temporary folder is
    // deleted at the end of the test.
    platform::SetProgramDirOverride(QString());
}

TEST_F(CoordConversionStubTest, ReadsWgs84ResultsLatitudeFirst)
{
    // The literals are split after the degree sign because a hexadecimal escape takes every digit
    // that follows. Unsplit, B0 and 51 would form one value too large for a char.
    stub.reset(1, 1, "48\xB0" "51'24.500000''", "-2\xB0" "0'0.000000''");
    ASSERT_EQ(Convert(QStringLiteral("A"), Wgs84Item, 1.0, 2.0), 1);
    EXPECT_NEAR(newY, Paris, 1e-12);
    EXPECT_NEAR(newX, -2.0, 1e-12);
}

// toWgs84 chooses how the results are read: as DMS texts when true, as plain numbers when false.
struct BadResultCase {
    const char* name;
    bool toWgs84;
    const char* a;
    const char* b;
    friend void PrintTo(const BadResultCase& c, std::ostream* out) { *out << c.name; }
};

class CoordConversionBadResultTest : public CoordConversionStubTest,
                                     public ::testing::WithParamInterface<BadResultCase> {};

// A library that answers "converted" with texts that are no coordinates gives
// a refused point, not a point at 0.
TEST_P(CoordConversionBadResultTest, UnreadableResultIsRefused)
{
    const BadResultCase& c = GetParam();
    stub.reset(1, 1, c.a, c.b);
    EXPECT_EQ(Convert(QStringLiteral("A"), c.toWgs84 ? Wgs84Item : QStringLiteral("B"), 1.0, 2.0), 0);
    EXPECT_EQ(newX, Untouched);
    EXPECT_EQ(newY, Untouched);
    // The answer "converted" ends the attempt even when its texts cannot be read. A WGS84 source
    // is therefore not retried in the other order, and the call count stays at 1.
    if (!c.toWgs84) {
        stub.reset(1, 1, c.a, c.b);
        EXPECT_EQ(Convert(Wgs84Item, QStringLiteral("B"), 1.0, 2.0), 0) << "first call's results too";
        EXPECT_EQ(stub.callCount(), 1);
        EXPECT_EQ(newX, Untouched);
    }
}

// "inf" and "nan" can be parsed as numbers, so parsing alone is not enough: the value must also be
// finite. "48.5" is a good projected result but no DMS text. DmsToDegrees gives 0.0 for it, a
// valid coordinate, so the refusal cannot rest on that value.
INSTANTIATE_TEST_SUITE_P(
    Results, CoordConversionBadResultTest,
    ::testing::Values(BadResultCase{"Letters", false, "abc", "2.0"}, BadResultCase{"EmptyB", false, "1.0", ""},
                      BadResultCase{"Comma", false, "1,5", "2.0"}, BadResultCase{"TrailingBlank", false, "1.5 ", "2"},
                      BadResultCase{"Infinite", false, "inf", "2.0"}, BadResultCase{"NotANumber", false, "1", "nan"},
                      BadResultCase{"DmsLetters", true, "abc", "2\xB0" "0'0.000000''"},
                      BadResultCase{"DmsEmpty", true, "48\xB0" "0'0.000000''", ""},
                      BadResultCase{"DmsDecimalDegrees", true, "48.5\xB0" "0'0.000000''", "2\xB0" "0'0''"},
                      BadResultCase{"PlainDecimalForWgs84", true, "48.5", "2.0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EdigeoToLibConvSystemTest, MapsEveryListedSystemToItsCode)
{
    // No library is loaded: the code follows from the name alone.
    CConversion conversion(QStringLiteral("/nonexistent"));
    // CC41 and CC51 lie just outside the zones 42 to 50, and "CC4" is cut short. The name must
    // match exactly, so lower case or a trailing blank gives no code. WGS84 has none either.
    const std::pair<const char*, const char*> rows[] = {
        {"LT 93", "LAMB93"}, {"LT 1", "LAMB1"},   {"LT 1C", "LAMB1C"}, {"LT 2", "LAMB2"},       {"LT 3", "LAMB3"},
        {"LT 3C", "LAMB3C"}, {"LT 2+", "LAMBE"},  {"LT 4", "LAMB4"},   {"LT GC", "LAMBGC"},     {"CC42", "LAMBCC42"},
        {"CC50", "LAMBCC50"}, {"CC41", ""},       {"CC51", ""},        {"lt 93", ""},           {"WGS84", ""},
        {"CC4", ""},          {"LT 93 ", ""}};
    for (auto [name, code] : rows)
        EXPECT_EQ(EdigeoToLibConvSystem(conversion, QString::fromLatin1(name)), QString::fromLatin1(code)) << name;
}

} // namespace
