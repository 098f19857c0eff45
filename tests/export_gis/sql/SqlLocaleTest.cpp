// SqlLocaleTest.cpp: the scripts of a real exchange (one script, then one
// per code) are the same bytes under the French locale and the C locale.
#include "tests/edigeo/DrawingFixture.h"
#include "tests/export_gis/sql/SqlFixture.h"

#include <QLocale>

#include <clocale>

using namespace sqlfixture;

namespace {

// Exports one exchange with two sets of options, each time first under the locale already in force
// and then under the French one, and compares the scripts byte for byte. Scripts() empties the
// output folder before it exports, so each map it returns holds the files of one run only, and the
// test can compare two runs in memory. The exchange is read once, before the locale changes, so
// only the writing of the scripts is put to the test.
class SqlLocale : public SqlTest {
protected:
    // The run's scripts by file name, with their bytes.
    QMap<QString, QByteArray> Scripts(const stSqlOptions& options)
    {
        QDir(output.path()).removeRecursively();
        QDir().mkpath(output.path());
        ExportSql(options, 27562);
        QMap<QString, QByteArray> scripts;
        for (const QString& path : sql->Scripts)
            scripts.insert(QFileInfo(path).fileName(), ReadBytes(path));
        return scripts;
    }
};

TEST_F(SqlLocale, SameBytesUnderFrenchAndCLocales)
{
    const exchangefixture::RealExchange exchange = drawingfixture::ExchangeNamed(QStringLiteral("geotools-EDAB01"));
    reader->OptInsee = 1;
    reader->ExchangePaths.append(exchange.thf);
    reader->ExchangeArchives.append(exchange.archive);
    reader->ExchangeStates.append(u'0');
    reader->ReadLots(0);
    stSqlOptions perCode;
    perCode.OneFilePerCode = true;
    for (const stSqlOptions& options : {stSqlOptions(), perCode}) {
        const QMap<QString, QByteArray> c = Scripts(options);
        ASSERT_FALSE(c.isEmpty());
        // The pointer that setlocale returns may be overwritten by the next call, so the name is
        // copied into a string before the change.
        const std::string previous = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "the French locale (scripts_common.sh makes it)";
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        const QMap<QString, QByteArray> french = Scripts(options);
        std::setlocale(LC_ALL, previous.c_str());
        QLocale::setDefault(QLocale::c());
        EXPECT_EQ(french.keys(), c.keys());
        for (const QString& name : c.keys())
            EXPECT_TRUE(french.value(name) == c.value(name)) << name.toStdString();
        EXPECT_TRUE(c.first().contains("'the_geom',27562,"));
    }
}

} // namespace
