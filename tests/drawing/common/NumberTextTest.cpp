// NumberTextTest.cpp: the exporters' number texts against Qt's
// QString::number, which wrote them before, over many values of each kind a
// drawing holds: coordinates in metres and degrees, values ending exactly
// halfway between two texts, tiny, huge and non-finite values.
#include "drawing/common/NumberText.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

struct ValueKind {
    std::string name;
    std::function<double(std::mt19937_64&)> draw;
    int count = 200000;
};

void PrintTo(const ValueKind& kind, std::ostream* out)
{
    *out << kind.name;
}

double Uniform(std::mt19937_64& random, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(random);
}

QString QtFixed(double value)
{
    QString text = QString::number(value, 'f', 3);
    return text == QLatin1String("-0.000") ? QStringLiteral("0.000") : text;
}

class NumberTextMatchesQt : public testing::TestWithParam<ValueKind> {};

TEST_P(NumberTextMatchesQt, OverManyValues)
{
    std::mt19937_64 random(20261216);
    int fixedMismatches = 0, generalMismatches = 0;
    for (int i = 0; i < GetParam().count; ++i) {
        const double value = GetParam().draw(random);
        QByteArray bytes;
        AppendFixedThree(bytes, value);
        QString text;
        AppendFixedThree(text, value);
        const QString fixed = QtFixed(value);
        if (QString::fromLatin1(bytes) != fixed || text != fixed || FixedThreeString(value) != fixed) {
            if (++fixedMismatches < 5)
                ADD_FAILURE() << "fixed " << std::to_string(value) << ": " << fixed.toStdString() << " != "
                              << bytes.toStdString();
        }
        // The value given back is the one a reading of the text gets.
        QByteArray again;
        double readBack = 0;
        if (AppendFixedThree(again, value, readBack)) {
            double read = 0;
            std::from_chars(again.constData(), again.constData() + again.size(), read);
            if (again != bytes || std::memcmp(&read, &readBack, sizeof read) != 0) {
                if (++fixedMismatches < 5)
                    ADD_FAILURE() << "read back " << again.toStdString() << ": " << std::to_string(readBack);
            }
        } else if (again != bytes) {
            ++fixedMismatches;
        }
        QByteArray generalBytes;
        AppendGeneral15(generalBytes, value);
        QString generalText;
        AppendGeneral15(generalText, value);
        const QString general = QString::number(value, 'g', 15);
        if (QString::fromLatin1(generalBytes) != general || generalText != general) {
            if (++generalMismatches < 5)
                ADD_FAILURE() << "general " << general.toStdString() << " != " << generalBytes.toStdString();
        }
    }
    EXPECT_EQ(fixedMismatches, 0);
    EXPECT_EQ(generalMismatches, 0);
}

const std::vector<double> kEdges = {0.0,
                                    -0.0,
                                    0.0005,
                                    -0.0005,
                                    0.0004999,
                                    0.0625,
                                    -0.0625,
                                    877206.0625,
                                    1e-4,
                                    9.99999e-5,
                                    1e14,
                                    99999999999999.9,
                                    999999999.9995,
                                    1e9,
                                    1.000030517578125,
                                    1e300,
                                    -1e-300,
                                    std::numeric_limits<double>::denorm_min(),
                                    std::numeric_limits<double>::max(),
                                    std::numeric_limits<double>::quiet_NaN(),
                                    std::numeric_limits<double>::infinity(),
                                    -std::numeric_limits<double>::infinity()};

INSTANTIATE_TEST_SUITE_P(
    Kinds, NumberTextMatchesQt,
    testing::Values(
        ValueKind{"LambertMetres", [](std::mt19937_64& r) { return Uniform(r, -1e7, 1e7); }},
        ValueKind{"Degrees", [](std::mt19937_64& r) { return Uniform(r, -180, 180); }},
        // Degrees as the conversion makes them from degrees, minutes and
        // microseconds of arc (the KML export's coordinates).
        ValueKind{"DegreesFromArcMicroseconds",
                  [](std::mt19937_64& r) {
                      const uint64_t micro = r() % 648000000000ull;
                      const double read = double(micro / 3600000000ull) + double(micro / 60000000 % 60) * (1.0 / 60.0)
                                          + double(micro % 60000000) / 1e6 * (1.0 / 3600.0);
                      return r() & 1 ? read : -read;
                  }},
        // 16- and 17-digit values right around the halfway point of 15.
        ValueKind{"NearHalfway",
                  [](std::mt19937_64& r) {
                      const double base = std::round(Uniform(r, 1e14, 1e15)) + 0.5;
                      const double value = std::nextafter(base, r() & 1 ? 0.0 : 1e300) / std::pow(10.0, double(r() % 18));
                      return r() & 2 ? value : -value;
                  }},
        // Sixteenths of a thousandth: many values exactly halfway.
        ValueKind{"HalfwayThousandths", [](std::mt19937_64& r) { return std::round(Uniform(r, -1e8, 1e8)) / 16000.0; }},
        ValueKind{"Halves", [](std::mt19937_64& r) { return std::round(Uniform(r, -1e6, 1e6) * 2000.0) / 2000.0; }},
        // Binary fractions of every size: exact halfway cases at 15 digits.
        ValueKind{"BinaryFractions",
                  [](std::mt19937_64& r) { return std::ldexp(double(r() >> 11), -int(r() % 64)); }},
        ValueKind{"AllMagnitudes",
                  [](std::mt19937_64& r) {
                      // Up to 1e22: the fixed texts of larger values run to
                      // hundreds of digits, which the edges cover.
                      const double value = std::pow(10.0, Uniform(r, -320, 22));
                      return r() & 1 ? value : -value;
                  }},
        ValueKind{"Edges", [](std::mt19937_64& r) { return kEdges[r() % kEdges.size()]; }, 500}),
    [](const testing::TestParamInfo<ValueKind>& info) { return info.param.name; });

// Every text of up to five characters of an alphabet of number pieces and
// strangers, judged as the rows' former pattern judged it.
TEST(PlainNumber, JudgesAsThePatternDid)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString alphabet = QStringLiteral("09+-.eE \n,x\u0663");
    int mismatches = 0;
    std::vector<QString> texts{QString()};
    for (int length = 1; length <= 5; ++length) {
        std::vector<QString> longer;
        for (const QString& text : texts)
            for (const QChar c : alphabet)
                longer.push_back(text + c);
        for (const QString& text : longer)
            if (IsPlainNumber(text) != pattern.match(text).hasMatch() && ++mismatches < 5)
                ADD_FAILURE() << text.toStdString();
        texts = std::move(longer);
    }
    for (const char* text : {"+3430.", "12.5", "-7", ".5", "1e-05", "6.02E+23", "5.", "\n", ""})
        EXPECT_EQ(IsPlainNumber(QString::fromLatin1(text)), pattern.match(QString::fromLatin1(text)).hasMatch()) << text;
    EXPECT_EQ(mismatches, 0);
}

} // namespace
