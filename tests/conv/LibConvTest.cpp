// LibConvTest.cpp - the entry points of the conversion library, over the program's france.txt.
#include "conv/libconv.h"

#include "conv/CoordinateText.h"
#include "conv/Converter.h"
#include "conv/ProjectionFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Room for the longest DMS text, 19 characters, and its NUL.
constexpr int ResultSize = 20;
constexpr int Guard = 8;
// A byte that occurs in no result text, which holds digits, signs, marks, 0xB0 and NUL, so each
// written byte shows up against it.
constexpr unsigned char Filler = 0xA5;

const std::string FrancePath = VELQUEN_TEST_PROGRAM_DIR "/france.txt";

// Passes the path's length in bytes without its NUL, unlike the names and values given to
// Conversion, whose sizes count the NUL. Returns 0 when the file became the active list, otherwise
// a LIBCONV_ code.
int Load(const std::string& path)
{
    return LitFichier(path.c_str(), static_cast<int>(path.size()));
}

// Fetches the text of the library's last refusal. It is mostly streamed into assertion messages,
// where it must be read before another call to the library replaces it.
std::string LastError()
{
    char text[300];
    Conv_DerniereErreur(text, sizeof text);
    return text;
}

// One call of Conversion with result buffers A, B and C, each of 20 bytes
// between guard bytes, as the program passes them.
struct Call {
    // Stay 0 and empty when the call is refused, so two refused calls compare equal in a and b;
    // tests that compare texts also need to check answer.
    int answer = 0;
    std::string a, b;
    std::array<unsigned char, Guard + ResultSize + Guard> bufferA{}, bufferB{}, bufferC{};

    // Runs the conversion at once, so constructing a Call is the whole test step. sizeA and sizeB
    // are what the library is told, and may be smaller than ResultSize to try short buffers; a
    // larger value would let the library write into the trailing guard. Buffer C is passed without
    // a size of its own.
    Call(const std::string& source, const std::string& destination, const std::string& first,
         const std::string& second, int sizeA = ResultSize, int sizeB = ResultSize)
    {
        bufferA.fill(Filler);
        bufferB.fill(Filler);
        bufferC.fill(Filler);
        char* a_ = reinterpret_cast<char*>(bufferA.data() + Guard);
        char* b_ = reinterpret_cast<char*>(bufferB.data() + Guard);
        char* c_ = reinterpret_cast<char*>(bufferC.data() + Guard);
        answer = Conversion(source.c_str(), static_cast<int>(source.size() + 1), destination.c_str(),
                            static_cast<int>(destination.size() + 1), first.c_str(), static_cast<int>(first.size() + 1),
                            second.c_str(), static_cast<int>(second.size() + 1), 0, c_, a_, sizeA, b_, sizeB, 1);
        // The buffers are read only after a success, since a refusal leaves them full of Filler.
        // strnlen keeps the read inside the announced size even if the library left out the NUL.
        if (answer) {
            a.assign(a_, strnlen(a_, static_cast<std::size_t>(sizeA)));
            b.assign(b_, strnlen(b_, static_cast<std::size_t>(sizeB)));
        }
    }

    // Bytes outside [Guard, Guard + size) untouched, and nothing at all
    // touched when untouched is set.
    static bool Intact(const std::array<unsigned char, Guard + ResultSize + Guard>& buffer, int size, bool untouched)
    {
        // With size 11, indexes 8 to 18 may hold anything, while 0 to 7 and 19 to 35 must still be
        // 0xA5. With untouched set, size no longer matters and the whole array is compared.
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            const bool inside = i >= Guard && i < static_cast<std::size_t>(Guard + size);
            if ((untouched || !inside) && buffer[i] != Filler)
                return false;
        }
        return true;
    }

    // The same two result buffers hold easting and northing for a projected destination, but
    // latitude and longitude for a geographic one. The caller picks the accessor that fits the
    // destination of its call.
    double A() const { return Number(a); }
    double B() const { return Number(b); }
    double LatitudeA() const { return Angle(a); }
    double LongitudeB() const { return Angle(b); }

    static double Number(const std::string& text)
    {
        // NaN makes each later EXPECT_NEAR fail as well if the text can't be read, so a bad text
        // never passes as a plausible number.
        double value = NAN;
        EXPECT_TRUE(velconv::ReadDecimal(text, value)) << text;
        // ReadDecimal takes a comma as well as a point, so reading the text back would not reveal
        // a comma written by the library. It needs this check of its own.
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        return value;
    }
    static double Angle(const std::string& text)
    {
        double value = NAN;
        EXPECT_TRUE(velconv::ReadAngle(text, value)) << text;
        return value;
    }
};

class LibConvTest : public ::testing::Test {
protected:
    // Every test starts from the program's own list (tests that load another
    // file leave it changed).
    void SetUp() override { ASSERT_EQ(Load(FrancePath), 0) << LastError(); }
};

TEST_F(LibConvTest, ListsTheFileSystemsInFileOrder)
{
    std::vector<velconv::SystemEntry> entries;
    std::string error;
    // The file is parsed a second time, directly, to give an expected list independent of the one
    // the library holds behind its entry points.
    ASSERT_EQ(velconv::ReadProjectionFile(FrancePath, entries, error), velconv::FileStatus::Read);
    ASSERT_EQ(Nb_Projection_Active(), static_cast<int>(entries.size()));
    char name[500];
    for (int i = 0; i < Nb_Projection_Active(); ++i) {
        // The answer is the name's length without its NUL.
        EXPECT_EQ(Nom_Projection_Active(i, name, sizeof name), static_cast<int>(entries[i].name.size()));
        EXPECT_EQ(std::string(name), entries[i].name);
    }
    EXPECT_EQ(entries.front().name, "LT 93");
}

TEST_F(LibConvTest, NameOutsideTheListIsEmptyAndLongNamesAreCut)
{
    char name[500];
    for (int index : {-1, -2, Nb_Projection_Active(), 1000}) {
        // Old text in the buffer shows that an index outside the list writes an empty string,
        // rather than leaving what the caller had there.
        std::strcpy(name, "stale");
        EXPECT_EQ(Nom_Projection_Active(index, name, sizeof name), 0);
        EXPECT_STREQ(name, "") << index;
    }
    char small[6];
    std::memset(small, 'Z', sizeof small);
    // A size of 3 leaves two characters and the NUL, so "LT 93" is cut to "LT" and 2 is returned.
    // The array is larger than the size announced, which lets the next checks see that the fourth
    // byte stays 'Z'.
    EXPECT_EQ(Nom_Projection_Active(0, small, 3), 2);
    EXPECT_STREQ(small, "LT");
    EXPECT_EQ(small[3], 'Z');
    EXPECT_EQ(Nom_Projection_Active(0, nullptr, 10), 0);
    EXPECT_EQ(Nom_Projection_Active(0, small, 0), 0);
}

TEST_F(LibConvTest, Lambert93OriginIsItsFalseOrigin)
{
    // At a projection's origin the result is its false easting and northing, here 700000 and
    // 6600000. The texts are compared whole, so this also fixes the four decimals and the order of
    // easting before northing.
    const Call call("WGS84", "LT 93", "46.5\xB0", "3\xB0");
    ASSERT_EQ(call.answer, 1) << LastError();
    EXPECT_EQ(call.a, "700000.0000");
    EXPECT_EQ(call.b, "6600000.0000");
}

TEST_F(LibConvTest, EachConicZoneOriginIsItsFalseOrigin)
{
    for (int zone = 42; zone <= 50; ++zone) {
        const Call call("WGS84", "CC" + std::to_string(zone), std::to_string(zone) + "\xB0", "3\xB0");
        ASSERT_EQ(call.answer, 1) << zone << ": " << LastError();
        EXPECT_NEAR(call.A(), 1700000.0, 1e-4) << zone;
        // Each zone has its origin at the latitude of its number and its own false northing: zone
        // 42 gives 1 * 1.0e6 + 200000 = 1200000, zone 50 gives 9200000.
        EXPECT_NEAR(call.B(), (zone - 41) * 1.0e6 + 200000.0, 1e-4) << zone;
    }
}

// dy is the northing expected in the second system minus that in the first, in metres; the easting
// must not change.
struct OffsetCase {
    const char* name;
    const char* from;
    const char* to;
    double dy;
    friend void PrintTo(const OffsetCase& c, std::ostream* out) { *out << c.from << " -> " << c.to; }
};

// WithParamInterface adds the parameter to the fixture that loads the list. TestWithParam would
// bring in a second ::testing::Test base beside the one of LibConvTest.
class SameProjectionOffsetTest : public LibConvTest, public ::testing::WithParamInterface<OffsetCase> {};

// The zone and its "carto" variant differ only in their false northing.
TEST_P(SameProjectionOffsetTest, DiffersOnlyByTheFalseNorthing)
{
    const OffsetCase& c = GetParam();
    // No value has more than four decimals, because WriteDecimal writes four: 612345.6789 reaches
    // the library whole, and the comparisons with x and y stay valid.
    for (auto [x, y] : {std::pair{600000.0, 200000.0}, std::pair{612345.6789, 187654.3211},
                        std::pair{450000.5, 260000.25}}) {
        char first[32], second[32];
        ASSERT_TRUE(velconv::WriteDecimal(x, first, sizeof first));
        ASSERT_TRUE(velconv::WriteDecimal(y, second, sizeof second));
        const Call call(c.from, c.to, first, second);
        ASSERT_EQ(call.answer, 1) << LastError();
        // The texts step by 0.0001, so a tolerance of 1e-6 only passes when the result lands on
        // the very same four decimals, not one step beside them.
        EXPECT_NEAR(call.A() - x, 0.0, 1e-6);
        EXPECT_NEAR(call.B() - y, c.dy, 1e-6);
        // The way back starts from the texts the library wrote, so it also proves that its output
        // is accepted as input.
        const Call back(c.to, c.from, call.a, call.b);
        ASSERT_EQ(back.answer, 1) << LastError();
        EXPECT_NEAR(back.A(), x, 1e-6);
        EXPECT_NEAR(back.B(), y, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, SameProjectionOffsetTest,
                         ::testing::Values(OffsetCase{"Zone1", "LT 1", "LT 1C", 1.0e6},
                                           OffsetCase{"Zone2", "LT 2", "LT 2+", 2.0e6},
                                           OffsetCase{"Zone3", "LT 3", "LT 3C", 3.0e6}),
                         [](const auto& info) { return std::string(info.param.name); });

// A point inside each system's area, latitude and longitude in degrees.
struct SystemPoint {
    std::string name;
    double latitude;
    double longitude;
    friend void PrintTo(const SystemPoint& p, std::ostream* out) { *out << p.name; }
};

// The names are written out because the parameters are built when the tests are registered, before
// any SetUp has loaded a file. A system added to france.txt must be added here too to be covered.
// Each conic zone is tried at the latitude of its own number.
std::vector<SystemPoint> EverySystem()
{
    std::vector<SystemPoint> points{{"LT 93", 46.5, 3.0},  {"LT 1", 49.6, 2.5},   {"LT 1C", 49.6, 2.5},
                                    {"LT 2", 46.8, 2.3},   {"LT 2+", 46.8, 2.3},  {"LT 3", 44.0, 3.5},
                                    {"LT 3C", 44.0, 3.5},  {"LT 4", 42.2, 9.1},   {"LT GC", 47.0, 2.3}};
    for (int zone = 42; zone <= 50; ++zone)
        points.push_back({"CC" + std::to_string(zone), static_cast<double>(zone), 3.2});
    return points;
}

// GoogleTest takes no blanks or plus signs in test names, so "LT 2+" becomes "LT_2P" and "LT 93"
// becomes "LT_93". The results must stay unique, or registration fails.
std::string SystemTestName(const ::testing::TestParamInfo<SystemPoint>& info)
{
    std::string name;
    for (char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : c == '+' ? 'P' : '_';
    return name;
}

class EverySystemTest : public LibConvTest, public ::testing::WithParamInterface<SystemPoint> {};

TEST_P(EverySystemTest, ProjectedToWgs84AndBackWithinOneMillimetre)
{
    const SystemPoint& p = GetParam();
    // std::to_string writes a point and six decimals, enough for these values, which have one. The
    // start is itself a conversion, so the projected point need not be known beforehand.
    const Call start("WGS84", p.name, std::to_string(p.latitude), std::to_string(p.longitude));
    ASSERT_EQ(start.answer, 1) << LastError();
    const Call geographic(p.name, "WGS84", start.a, start.b);
    ASSERT_EQ(geographic.answer, 1) << LastError();
    // 1e-8 degree is about a millimetre on the ground. The rounding of the texts stays far below
    // it: four decimals of a metre one way, six decimals of a second the other.
    EXPECT_NEAR(geographic.LatitudeA(), p.latitude, 1e-8);
    EXPECT_NEAR(geographic.LongitudeB(), p.longitude, 1e-8);
    const Call back("WGS84", p.name, geographic.a, geographic.b);
    ASSERT_EQ(back.answer, 1) << LastError();
    EXPECT_NEAR(back.A(), start.A(), 1e-3);
    EXPECT_NEAR(back.B(), start.B(), 1e-3);
}

// Same PROJ underneath, so this only checks the wiring: that each name takes
// the definition of its line and that no axes are swapped.
TEST_P(EverySystemTest, AgreesWithCs2cs)
{
    const QString cs2cs = QStandardPaths::findExecutable(QStringLiteral("cs2cs"));
    if (cs2cs.isEmpty())
        GTEST_SKIP() << "cs2cs is not installed";
    const SystemPoint& p = GetParam();
    std::vector<velconv::SystemEntry> entries;
    std::string error;
    ASSERT_EQ(velconv::ReadProjectionFile(FrancePath, entries, error), velconv::FileStatus::Read);
    std::string definition;
    // The definition is taken from the file by name, so a library that paired a name with another
    // line's definition would give coordinates that differ from those of cs2cs.
    for (const auto& entry : entries)
        if (entry.name == p.name)
            definition = entry.definition;
    ASSERT_FALSE(definition.empty());

    QProcess process;
    // EPSG:4171 is RGF93 in degrees, latitude first, which is why the point is written in that
    // order below. The call it is compared with starts from "WGS84", and the two agree because the
    // library reaches WGS84 through RGF93.
    process.start(cs2cs, {QStringLiteral("-f"), QStringLiteral("%.6f"), QStringLiteral("EPSG:4171"),
                          QString::fromStdString(definition)});
    ASSERT_TRUE(process.waitForStarted());
    process.write(QByteArray::number(p.latitude, 'f', 9) + ' ' + QByteArray::number(p.longitude, 'f', 9) + '\n');
    // Ends the input of cs2cs. Without it the process would go on waiting for points and
    // waitForFinished would run into its timeout.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished());
    // simplified() turns tabs, repeated blanks and the line end into single blanks, so the split
    // gives the first coordinate, the second and then the height.
    const QList<QByteArray> fields = process.readAllStandardOutput().simplified().split(' ');
    ASSERT_GE(fields.size(), 2);

    const Call call("WGS84", p.name, std::to_string(p.latitude), std::to_string(p.longitude));
    ASSERT_EQ(call.answer, 1) << LastError();
    EXPECT_NEAR(call.A(), fields[0].toDouble(), 1e-3);
    EXPECT_NEAR(call.B(), fields[1].toDouble(), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(France, EverySystemTest, ::testing::ValuesIn(EverySystem()), SystemTestName);

TEST_F(LibConvTest, NtfSystemsGoThroughTheIgnGrid)
{
    EXPECT_EQ(GrilleNTFDisponible(), 1);
    // Regression value with the grid; the three-parameter shift is off by about a metre.
    const Call call("LT 2+", "LT 93", "600000", "2200000");
    ASSERT_EQ(call.answer, 1) << LastError();
    EXPECT_NEAR(call.A(), 649398.872, 1e-3);
    EXPECT_NEAR(call.B(), 6633524.191, 1e-3);

    // The operation PROJ used holds a grid.
    velconv::Converter converter;
    std::vector<velconv::SystemEntry> entries;
    std::string error;
    ASSERT_EQ(velconv::ReadProjectionFile(FrancePath, entries, error), velconv::FileStatus::Read);
    ASSERT_TRUE(converter.SetSystems(entries, error)) << error;
    const velconv::System* from = converter.Find("LT 2+");
    const velconv::System* to = converter.Find("LT 93");
    ASSERT_TRUE(from && to);
    double x = 600000.0, y = 2200000.0;
    ASSERT_EQ(converter.Transform(*from, *to, x, y, error), velconv::Status::Converted) << error;
    // LastGridCount tells about the operation used last for this pair, so it has to follow a
    // Transform between the same two systems.
    EXPECT_GE(converter.LastGridCount(*from, *to), 1);
    // Transform gives its result in x and y, so the source point must be set again before the
    // second conversion.
    x = 600000.0;
    y = 2200000.0;
    ASSERT_EQ(converter.Transform(*from, *converter.Find("WGS84"), x, y, error), velconv::Status::Converted);
    EXPECT_GE(converter.LastGridCount(*from, *converter.Find("WGS84")), 1) << "WGS84 is reached through the grid too";
}

// WGS84 is reached through RGF93: an NTF point goes to WGS84 the same way
// whether or not it passes through Lambert 93 first.
TEST_F(LibConvTest, NtfToWgs84AgreesWithTheRouteThroughLambert93)
{
    const Call direct("LT 2+", "WGS84", "600000", "2200000");
    const Call lambert93("LT 2+", "LT 93", "600000", "2200000");
    ASSERT_EQ(direct.answer, 1);
    ASSERT_EQ(lambert93.answer, 1);
    // The second step starts from texts rounded to 0.0001 m, an error far too small to show at the
    // tolerance used below.
    const Call twoSteps("LT 93", "WGS84", lambert93.a, lambert93.b);
    ASSERT_EQ(twoSteps.answer, 1);
    // 1e-7 degree is about a centimetre.
    EXPECT_NEAR(direct.LatitudeA(), twoSteps.LatitudeA(), 1e-7);
    EXPECT_NEAR(direct.LongitudeB(), twoSteps.LongitudeB(), 1e-7);
}

TEST_F(LibConvTest, Wgs84ResultIsLatitudeThenLongitudeInDms)
{
    // West of Greenwich: the longitude text starts with "-".
    const Call call("LT 93", "WGS84", "150000", "6800000");
    ASSERT_EQ(call.answer, 1) << LastError();
    EXPECT_GT(call.LatitudeA(), 47.0);
    EXPECT_LT(call.LatitudeA(), 49.0);
    EXPECT_EQ(call.b.front(), '-');
    EXPECT_LT(call.LongitudeB(), -3.0);
    for (const std::string& text : {call.a, call.b}) {
        // find returns the first mark, so minute is the end of the minutes even though the seconds
        // end with two more of the same character.
        const std::size_t degree = text.find('\xB0');
        const std::size_t minute = text.find('\'');
        const std::size_t point = text.find('.');
        ASSERT_NE(degree, std::string::npos) << text;
        ASSERT_NE(minute, std::string::npos) << text;
        ASSERT_NE(point, std::string::npos) << text;
        // Seven places after the point lie past the point itself and six decimals. In
        // "24.500000''" the point is at 2, so the rest from 9 on must be the closing "''".
        EXPECT_EQ(text.substr(point + 7), "''") << "six decimals of seconds: " << text;
        EXPECT_LE(text.size(), 19u);
    }
    // Southern and western values, identity through WGS84.
    const Call south("WGS84", "WGS84", "-33.5\xB0", "-0.25\xB0");
    ASSERT_EQ(south.answer, 1);
    EXPECT_EQ(south.a, "-33\xB0" "30'0.000000''");
    EXPECT_EQ(south.b, "-0\xB0" "15'0.000000''");
}

TEST_F(LibConvTest, WritesOnlyWithinTheResultBuffersAndNeverC)
{
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* first;
        const char* second;
        int size;
        bool converts;
    };
    // The sizes sit on the edges. -179.99999999 is written as -179 degrees 59'59.999964'', 19
    // characters, so 20 bytes hold it and 19 do not. The latitude beside it would fit in 19, yet
    // must not be written either, because a call fills both results or neither. "649398.8717" has
    // 11 characters and needs a 12th byte for its NUL.
    const Case cases[] = {
        {"projected", "LT 2+", "LT 93", "600000", "2200000", 20, true},
        {"geographic", "LT 93", "WGS84", "150000", "6800000", 20, true},
        {"longest dms", "WGS84", "WGS84", "-89.99999999", "-179.99999999", 20, true},
        {"dms one byte short", "WGS84", "WGS84", "-89.99999999", "-179.99999999", 19, false},
        {"decimal too long", "LT 2+", "LT 93", "600000", "2200000", 11, false},
        {"refused", "LT 93", "WGS84", "abc", "6800000", 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Call call(c.from, c.to, c.first, c.second, c.size, c.size);
        EXPECT_EQ(call.answer != 0, c.converts) << LastError();
        // After a success only the guards and the bytes beyond the announced size must be intact;
        // after a refusal the whole array must be, including the result area.
        EXPECT_TRUE(Call::Intact(call.bufferA, c.size, !c.converts));
        EXPECT_TRUE(Call::Intact(call.bufferB, c.size, !c.converts));
        EXPECT_TRUE(Call::Intact(call.bufferC, 0, true)) << "buffer C is never written";
    }
}

TEST_F(LibConvTest, AcceptsDecimalCommaAndDmsInput)
{
    // Converting a system to itself isolates the reading and writing of the numbers: commas go in,
    // points come out.
    const Call comma("LT 93", "LT 93", "700000,5", "6600000,25");
    ASSERT_EQ(comma.answer, 1) << LastError();
    EXPECT_EQ(comma.a, "700000.5000");
    EXPECT_EQ(comma.b, "6600000.2500");
    const Call degrees("WGS84", "LT 93", "46,5\xB0", "3,0\xB0");
    ASSERT_EQ(degrees.answer, 1) << LastError();
    EXPECT_EQ(degrees.a, "700000.0000");
    // 46 degrees 30 minutes is 46.5, so this is the point of the call before in another notation,
    // and must give the origin's northing.
    const Call dms("WGS84", "LT 93", "46\xB0" "30'0''", "3\xB0" "0'0.000000''");
    ASSERT_EQ(dms.answer, 1) << LastError();
    EXPECT_EQ(dms.b, "6600000.0000");
}

TEST_F(LibConvTest, RefusedCallsAnswerZeroAndTellWhy)
{
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        const char* first;
        const char* second;
        int code;
    };
    // Each row expects one code. The "unreadable easting" holds the letter O instead of zeros. The
    // latitude and longitude rows go from WGS84 to itself, which shows that the range is checked
    // even when no projection takes place.
    const Case cases[] = {
        {"unknown source", "LT 99", "LT 93", "1", "2", LIBCONV_UNKNOWN_SYSTEM},
        {"unknown destination", "LT 93", "Lambert", "700000", "6600000", LIBCONV_UNKNOWN_SYSTEM},
        {"names are case-sensitive", "lt 93", "WGS84", "700000", "6600000", LIBCONV_UNKNOWN_SYSTEM},
        {"names keep their blanks", "LT 93 ", "WGS84", "700000", "6600000", LIBCONV_UNKNOWN_SYSTEM},
        {"empty name", "", "WGS84", "700000", "6600000", LIBCONV_UNKNOWN_SYSTEM},
        {"unreadable easting", "LT 93", "WGS84", "7OOOOO", "6600000", LIBCONV_BAD_COORDINATE},
        {"empty northing", "LT 93", "WGS84", "700000", "", LIBCONV_BAD_COORDINATE},
        {"degree sign on a projected value", "LT 93", "WGS84", "700000\xB0", "6600000", LIBCONV_BAD_COORDINATE},
        {"projected far away", "LT 93", "WGS84", "1e8", "1e8", LIBCONV_OUT_OF_DOMAIN},
        {"latitude beyond the pole", "WGS84", "WGS84", "95", "3", LIBCONV_OUT_OF_DOMAIN},
        {"longitude beyond 180", "WGS84", "WGS84", "45", "181", LIBCONV_OUT_OF_DOMAIN},
        {"point outside the zone", "WGS84", "LT 4", "50", "3", LIBCONV_OUT_OF_DOMAIN},
        {"result outside the destination", "LT 93", "CC50", "700000", "6200000", LIBCONV_OUT_OF_DOMAIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Call call(c.from, c.to, c.first, c.second);
        EXPECT_EQ(call.answer, 0);
        EXPECT_TRUE(Call::Intact(call.bufferA, 0, true));
        EXPECT_TRUE(Call::Intact(call.bufferB, 0, true));
        char text[300];
        // The code is the return value and is read at once, since the library keeps only its
        // latest refusal; the text serves the failure message.
        EXPECT_EQ(Conv_DerniereErreur(text, sizeof text), c.code) << text;
    }
    char a[20], b[20];
    // A missing name and a missing result buffer are both refused before anything is converted.
    // The code can be asked for without a text buffer, as the last line does.
    EXPECT_EQ(Conversion(nullptr, 0, "WGS84", 6, "1", 2, "2", 2, 0, nullptr, a, 20, b, 20, 1), 0);
    EXPECT_EQ(Conversion("WGS84", 6, "WGS84", 6, "1", 2, "2", 2, 0, nullptr, nullptr, 20, b, 20, 1), 0);
    EXPECT_EQ(Conv_DerniereErreur(nullptr, 0), LIBCONV_BAD_ARGUMENT);
}

// Points given as numbers: the numbers of the texts Conversion writes, and
// its refusals, written nowhere.
TEST_F(LibConvTest, PointAsNumbersIsWhatTheTextsSay)
{
    // Conv_Point takes indexes in the active list instead of names, so the index is looked up
    // rather than tied to the order of the file.
    int lambert93 = -1;
    for (int i = 0; i < Nb_Projection_Active(); ++i) {
        char name[40];
        Nom_Projection_Active(i, name, sizeof name);
        if (std::string(name) == "LT 93")
            lambert93 = i;
    }
    ASSERT_GE(lambert93, 0);
    double a = -1, b = -1;
    ASSERT_EQ(Conv_Point(lambert93, LIBCONV_WGS84, 700000.25, 6600000.5, &a, &b), 1);
    const Call call("LT 93", "WGS84", "700000.25", "6600000.5");
    ASSERT_EQ(call.answer, 1);
    double lat = 0, lon = 0;
    ASSERT_TRUE(velconv::ReadAngle(call.a, lat) && velconv::ReadAngle(call.b, lon));
    // The text has six decimals of seconds, a step of about 2.8e-10 degree. A tolerance of 1e-12
    // is far finer, so the numbers must carry the same rounding as the texts and not the unrounded
    // result.
    EXPECT_NEAR(a, lat, 1e-12);
    EXPECT_NEAR(b, lon, 1e-12);
    ASSERT_EQ(Conv_Point(LIBCONV_WGS84, lambert93, 46.5, 3.0, &a, &b), 1);
    char easting[32], northing[32];
    // Formatted with the four decimals of the library's texts, so that the comparison is between
    // equal strings.
    std::snprintf(easting, sizeof easting, "%.4f", a);
    std::snprintf(northing, sizeof northing, "%.4f", b);
    const Call projected("WGS84", "LT 93", "46.5", "3");
    EXPECT_EQ(projected.a, easting);
    EXPECT_EQ(projected.b, northing);

    struct Case {
        const char* name;
        int from, to;
        double first, second;
        int code;
    };
    const Case cases[] = {
        {"unknown source", 99, LIBCONV_WGS84, 700000, 6600000, LIBCONV_UNKNOWN_SYSTEM},
        {"unknown destination", lambert93, -1, 700000, 6600000, LIBCONV_UNKNOWN_SYSTEM},
        {"not a number", lambert93, LIBCONV_WGS84, std::nan(""), 6600000, LIBCONV_BAD_COORDINATE},
        {"infinite", lambert93, LIBCONV_WGS84, 700000, HUGE_VAL, LIBCONV_BAD_COORDINATE},
        {"outside the domain", lambert93, LIBCONV_WGS84, 1e9, 1e9, LIBCONV_OUT_OF_DOMAIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each row, so that a result written by one refused call can't be hidden by the
        // next. No conversion in this table would give -7.
        a = b = -7;
        EXPECT_EQ(Conv_Point(c.from, c.to, c.first, c.second, &a, &b), 0);
        EXPECT_EQ(a, -7);
        EXPECT_EQ(b, -7);
        EXPECT_EQ(Conv_DerniereErreur(nullptr, 0), c.code);
    }
    EXPECT_EQ(Conv_Point(lambert93, LIBCONV_WGS84, 700000, 6600000, nullptr, &b), 0);
    EXPECT_EQ(Conv_DerniereErreur(nullptr, 0), LIBCONV_BAD_ARGUMENT);
}

// The program retries a refused WGS84 point in the other order; a point that
// lies outside the domain must be refused in both.
TEST_F(LibConvTest, PointRefusedLatitudeFirstIsRefusedTheOtherWayToo)
{
    struct Point {
        double longitude, latitude;
    };
    // The points are chosen so that the exchanged values fail too: longitude 100 read as a
    // latitude lies beyond the pole, and latitude 75 read as a longitude puts the point far from
    // France. A point accepted in the wrong order would silently give a false position.
    for (Point p : {Point{3.0, 75.0}, Point{100.0, 45.0}, Point{-60.0, 10.0}, Point{3.0, 91.0}}) {
        const std::string x = std::to_string(p.longitude) + "\xB0";
        const std::string y = std::to_string(p.latitude) + "\xB0";
        for (const char* destination : {"LT 93", "LT 2+", "CC46"}) {
            SCOPED_TRACE(x + " " + y + " " + destination);
            // The latitude comes first in this call, the order the library expects for WGS84; the
            // next one exchanges the two.
            EXPECT_EQ(Call("WGS84", destination, y, x).answer, 0);
            EXPECT_EQ(Call("WGS84", destination, x, y).answer, 0);
        }
    }
}

TEST_F(LibConvTest, SameSystemGivesTheSamePoint)
{
    // Even without a change of system the result is written anew with four decimals, so the input
    // text is not simply copied.
    const Call projected("CC46", "CC46", "1700000.12345", "5200000");
    ASSERT_EQ(projected.answer, 1);
    EXPECT_EQ(projected.a, "1700000.1235");
    EXPECT_EQ(projected.b, "5200000.0000");
}

// The library's answers do not follow the user's number format.
TEST_F(LibConvTest, FrenchNumberLocaleChangesNothing)
{
    // Kept as a copy, since a later setlocale may overwrite the string that its pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no fr_FR.UTF-8 locale";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    const Call projected("LT 2+", "LT 93", "600000,0", "2200000");
    const Call geographic("LT 93", "WGS84", "649398,8717", "6633524.1914");
    // The locale belongs to the whole process. It is set back before the results are checked,
    // because a failing ASSERT returns at once and would leave the French format to the tests that
    // follow.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_EQ(projected.answer, 1);
    EXPECT_EQ(projected.a, "649398.8717");
    ASSERT_EQ(geographic.answer, 1);
    EXPECT_NE(geographic.a.find('.'), std::string::npos);
    EXPECT_EQ(geographic.a.find(','), std::string::npos);
}

// The ESRI WKT of every system, as a shapefile's .prj holds it: GDAL reads
// it back as the same system as the file's definition (one GDAL process for
// the whole list).
TEST_F(LibConvTest, EsriWktOfEverySystemReadsBackAsItsDefinition)
{
    std::vector<velconv::SystemEntry> entries;
    std::string error;
    ASSERT_EQ(velconv::ReadProjectionFile(FrancePath, entries, error), velconv::FileStatus::Read);
    // "WGS84" is known to the library without being in the file, so it is added by hand with the
    // definition GDAL should compare it with.
    entries.push_back({"WGS84", "", "EPSG:4326", 0});
    QTemporaryDir dir;
    QStringList pairs;
    for (const velconv::SystemEntry& entry : entries) {
        char wkt[2048];
        const int length = Conv_WktEsri(entry.name.c_str(), int(entry.name.size()) + 1, wkt, sizeof wkt);
        ASSERT_GT(length, 0) << entry.name << ": " << LastError();
        EXPECT_EQ(length, int(std::strlen(wkt)));
        EXPECT_EQ(std::string(wkt).find('\n'), std::string::npos) << entry.name;
        // Two strings are added to pairs for each system, so the files are named 0.prj, 2.prj,
        // 4.prj and so on: unique, though not consecutive.
        const QString path = dir.filePath(QString::number(pairs.size()) + QStringLiteral(".prj"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The length from Conv_WktEsri leaves out the NUL, so none ends up in the file. The QFile
        // is closed at the end of each turn of the loop, which puts the contents on disk before
        // Python reads them.
        file.write(wkt, length);
        pairs << path << QString::fromStdString(entry.definition);
    }
    // The arguments alternate between path and definition; a[0::2] takes the paths and a[1::2] the
    // definitions. Each pair prints one line ending in 1 or 0, such as "EPSG:2154 1". The option
    // leaves the order of the data axes out of the comparison.
    const QString script = QStringLiteral(
        "import sys\n"
        "from osgeo import osr\n"
        "a = sys.argv[1:]\n"
        "for path, code in zip(a[0::2], a[1::2]):\n"
        "    ours = osr.SpatialReference(); ours.SetFromUserInput(open(path).read())\n"
        "    ref = osr.SpatialReference(); ref.SetFromUserInput(code)\n"
        "    print(code, 1 if ours.IsSame(ref, ['IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES']) else 0)\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + pairs);
    ASSERT_TRUE(python.waitForFinished(120000));
    const QStringList lines = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // An exception in the script ends it early and leaves fewer lines than systems, so the count
    // is checked before the answers and the error output goes into the message.
    ASSERT_EQ(lines.size(), qsizetype(entries.size())) << python.readAllStandardError().toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(line.endsWith(QLatin1String(" 1"))) << line.toStdString();
}

// Whether a system gives degrees comes from its definition: a projection
// file system of a geographic CRS is one, as "WGS84" is; the Lambert zones
// are not; an unknown name is neither.
TEST_F(LibConvTest, GeographicSystemsAreTheirDefinitionsOwn)
{
    std::vector<velconv::SystemEntry> entries;
    std::string error;
    ASSERT_EQ(velconv::ReadProjectionFile(FrancePath, entries, error), velconv::FileStatus::Read);
    for (const velconv::SystemEntry& entry : entries)
        EXPECT_EQ(Conv_Geographique(entry.name.c_str(), int(entry.name.size()) + 1), 0) << entry.name;
    // The size 6 counts the NUL after five characters.
    EXPECT_EQ(Conv_Geographique("WGS84", 6), 1);
    EXPECT_EQ(Conv_Geographique("LT 99", 6), -1);
    EXPECT_EQ(Conv_DerniereErreur(nullptr, 0), LIBCONV_UNKNOWN_SYSTEM);
    EXPECT_EQ(Conv_Geographique(nullptr, 0), -1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("geo.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One projected and one geographic system in the same file, so the answer has to come from
    // each line's definition rather than from the name "WGS84" or from the file as a whole.
    file.write("\"LT 93\" \"Lambert 93\" \"EPSG:2154\"\n\"RGF\" \"RGF93 geographiques\" \"EPSG:4171\"\n");
    // Closed before Load, which opens the path on its own and would otherwise perhaps find the
    // contents still in Qt's buffer.
    file.close();
    ASSERT_EQ(Load(QFile::encodeName(path).toStdString()), 0) << LastError();
    EXPECT_EQ(Conv_Geographique("RGF", 4), 1);
    EXPECT_EQ(Conv_Geographique("LT 93", 6), 0);
    ASSERT_EQ(Load(FrancePath), 0) << LastError();
}

TEST_F(LibConvTest, EsriWktRefusesUnknownNamesAndShortBuffers)
{
    char wkt[2048];
    // Filled with 'x' so that the check further down can show that neither the unknown name nor
    // the short buffer led to any writing.
    std::memset(wkt, 'x', sizeof wkt);
    EXPECT_EQ(Conv_WktEsri("LT 99", 6, wkt, sizeof wkt), 0);
    EXPECT_EQ(Conv_DerniereErreur(nullptr, 0), LIBCONV_UNKNOWN_SYSTEM);
    EXPECT_EQ(Conv_WktEsri("LT 93", 6, wkt, 20), 0);
    EXPECT_EQ(Conv_DerniereErreur(nullptr, 0), LIBCONV_RESULT_TOO_LONG);
    EXPECT_EQ(wkt[0], 'x') << "nothing written";
    EXPECT_EQ(Conv_WktEsri(nullptr, 0, wkt, sizeof wkt), 0);
    EXPECT_EQ(Conv_WktEsri("LT 93", 6, nullptr, 100), 0);
    EXPECT_EQ(Conv_DerniereErreur(nullptr, 0), LIBCONV_BAD_ARGUMENT);
    // The name ends after nameSize bytes when no NUL comes first.
    EXPECT_GT(Conv_WktEsri("LT 93xyz", 5, wkt, sizeof wkt), 0);
    EXPECT_EQ(std::string(wkt).rfind("PROJCS[\"RGF_1993_Lambert_93\"", 0), 0u) << wkt;
}

// Adds a temporary folder for projection files made by the tests. The folder is deleted with the
// fixture, so a path from Write is valid only within its own test.
class ProjectionFileLoadTest : public LibConvTest {
protected:
    // Returns the path in the bytes the file system uses, ready for Load. The file is closed when
    // the method returns, so the library reads the full contents. Folders within name must exist
    // already.
    std::string Write(const char* name, const std::string& contents)
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents.data(), static_cast<qint64>(contents.size()));
        return QFile::encodeName(path).toStdString();
    }
    QTemporaryDir dir;
};

TEST_F(ProjectionFileLoadTest, RefusedFileKeepsThePreviousList)
{
    const int count = Nb_Projection_Active();
    ASSERT_GT(count, 0);
    // The name of a file that exists with a suffix added, so the folder can be opened but the file
    // is absent.
    const std::string missing = Write("x.txt", "") + ".absent";
    EXPECT_EQ(Load(missing), LIBCONV_FILE_UNREADABLE);
    // The line has two quoted fields where the valid ones have three, and the message must name
    // the line.
    EXPECT_EQ(Load(Write("bad.txt", "\"A\" \"B\"\n")), LIBCONV_FILE_INVALID);
    EXPECT_NE(LastError().find("ligne 1"), std::string::npos) << LastError();
    // The first line is valid and the second is not. The refusal must take the whole file: a list
    // changed line by line would already hold "A" and fail the count check below.
    EXPECT_EQ(Load(Write("proj.txt", "\"A\" \"fine\" \"EPSG:2154\"\n\"B\" \"unknown code\" \"EPSG:999999\"\n")),
              LIBCONV_FILE_INVALID);
    EXPECT_NE(LastError().find("ligne 2"), std::string::npos) << LastError();
    EXPECT_NE(LastError().find("EPSG:999999"), std::string::npos) << LastError();
    // "+proj=merc" is something PROJ understands, but it describes an operation and not a
    // coordinate system, so it can't serve as a source or destination.
    EXPECT_EQ(Load(Write("conversion.txt", "\"A\" \"not a CRS\" \"+proj=merc\"\n")), LIBCONV_FILE_INVALID);
    EXPECT_EQ(Nb_Projection_Active(), count);
    // The count alone would not show whether the old systems still work, so one of them is used
    // again after all the refused files.
    EXPECT_EQ(Call("LT 2+", "LT 93", "600000", "2200000").answer, 1);
    EXPECT_NE(LitFichier(nullptr, 4), 0);
    EXPECT_NE(LitFichier(FrancePath.c_str(), 0), 0);
}

TEST_F(ProjectionFileLoadTest, NewFileReplacesTheListAndItsTransformations)
{
    // The name "LT 93" is kept on purpose while its definition changes to EPSG:27564. A
    // transformation stored under the name and not dropped at loading would still treat the point
    // as Lambert 93.
    const std::string path = Write("one.txt", "\"LT 93\" \"en Corse\" \"EPSG:27564\"\n\"Other\" \"\" \"EPSG:2154\"\n");
    ASSERT_EQ(Load(path), 0) << LastError();
    EXPECT_EQ(Nb_Projection_Active(), 2);
    // "LT 93" now names another system: no transformation of the old list is used.
    const Call call("LT 93", "Other", "530823.790", "179662.677");
    ASSERT_EQ(call.answer, 1) << LastError();
    EXPECT_NEAR(call.A(), 1176696.332, 2.0) << "Ajaccio, from Lambert IV";
    EXPECT_NEAR(call.B(), 6109480.746, 2.0);
    // A system of the old list that is absent from the new one is unknown from now on: the new
    // list replaces the old and is not added to it.
    EXPECT_EQ(Call("LT 2+", "LT 93", "600000", "2200000").answer, 0);
    ASSERT_EQ(Load(FrancePath), 0);
    // After the return to the first file, "LT 93" must again mean its old definition: its false
    // origin gives latitude 46.5, written as 46 degrees 30 minutes.
    EXPECT_EQ(Call("LT 93", "WGS84", "700000", "6600000").a, "46\xB0" "30'0.000000''");
}

// The path's length is its length in bytes: an accented folder name is longer
// in bytes than in characters, and a length in characters would cut it.
TEST_F(ProjectionFileLoadTest, PathLengthIsCountedInBytes)
{
    // Write creates the file but no folder, so the folder has to be made first.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Donn\u00e9es g\u00e9od\u00e9siques")));
    const std::string path = Write("Donn\u00e9es g\u00e9od\u00e9siques/fran\u00e7e.txt", "\"Acc\" \"\" \"EPSG:2154\"\n");
    const int characters = QFile::decodeName(QByteArray::fromStdString(path)).size();
    // Makes sure the file system's encoding really gives more bytes than characters; otherwise the
    // two calls below would pass the same length. In UTF-8 each of the four accented letters takes
    // two bytes, so a length in characters falls four short and cuts off ".txt".
    ASSERT_LT(characters, static_cast<int>(path.size()));
    EXPECT_NE(LitFichier(path.c_str(), characters), 0);
    EXPECT_EQ(LitFichier(path.c_str(), static_cast<int>(path.size())), 0) << LastError();
    EXPECT_EQ(Nb_Projection_Active(), 1);
}

TEST_F(ProjectionFileLoadTest, ReadingTheSameFileAgainKeepsEverything)
{
    const Call before("LT 3", "CC44", "700000", "200000");
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Load(FrancePath), 0);
    const Call after("LT 3", "CC44", "700000", "200000");
    // Refused calls leave both texts empty, and empty texts are equal. Without this check the
    // comparisons below would pass even if neither conversion had worked.
    ASSERT_EQ(before.answer, 1);
    EXPECT_EQ(before.a, after.a);
    EXPECT_EQ(before.b, after.b);
}

} // namespace
