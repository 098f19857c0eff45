// MifLocaleTest.cpp: the pairs of a real exchange are the same bytes under
// the French locale and the C locale, and ogrinfo (one run over the whole
// output folder, under the French locale) reads them without a word on its
// error stream.
#include "tests/edigeo/DrawingFixture.h"
#include "tests/export_gis/mif/MifFixture.h"

#include <QLocale>

#include <clocale>

using namespace miffixture;

namespace {

class MifLocale : public MifTest {};

TEST_F(MifLocale, SameBytesUnderFrenchAndCLocales)
{
    const exchangefixture::RealExchange exchange = drawingfixture::ExchangeNamed(QStringLiteral("geotools-EDAB01"));
    reader->ExchangePaths.append(exchange.thf);
    reader->ExchangeArchives.append(exchange.archive);
    reader->ExchangeStates.append(u'0');
    reader->ReadLots(0);
    // The clause is a fixed string used in both runs, so it cannot cause a difference: that could
    // only come from what the export itself formats.
    const QString clause = QStringLiteral("CoordSys Earth Projection 3, 1002, \"m\", 0, 46.8, 45.898918964419, "
                                          "47.696014502038, 600000, 200000");
    stMifParameters options;
    options.TextsApart = options.TextData = true;
    Export(options, QStringLiteral("c"), clause);
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied into a string before the locale is changed.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "the French locale (scripts_common.sh makes it)";
    // Qt's default locale is separate from the C library's, so both are switched. A number written
    // through either one could otherwise come out as "1,5" instead of "1.5".
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Export(options, QStringLiteral("fr"), clause);
    // Both locales are restored before the comparisons, as they belong to the whole process and
    // would affect later tests.
    std::setlocale(LC_ALL, previous.c_str());
    QLocale::setDefault(QLocale::c());

    const QStringList files = FilesUnder(output.filePath(QStringLiteral("c")));
    // The lists of names are compared as well as the contents, so a file that only the French run
    // wrote is also noticed.
    ASSERT_GE(files.size(), 20);
    EXPECT_EQ(FilesUnder(output.filePath(QStringLiteral("fr"))), files);
    for (const QString& file : files)
        EXPECT_EQ(ReadBytes(output.filePath(QStringLiteral("c/") + file)),
                  ReadBytes(output.filePath(QStringLiteral("fr/") + file)))
            << file.toStdString();

    QProcess ogrinfo;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale variables, and it is set for the child process only.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
    ogrinfo.setProcessEnvironment(environment);
    ogrinfo.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-q"),
                                              output.filePath(QStringLiteral("fr"))});
    ASSERT_TRUE(ogrinfo.waitForFinished(120000));
    EXPECT_EQ(ogrinfo.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(ogrinfo.readAllStandardError()), QString());
    const QString listing = QString::fromUtf8(ogrinfo.readAllStandardOutput());
    // Two files, .MIF and .MID, make one layer: 20 files must give 10 layer names.
    EXPECT_EQ(listing.count(QStringLiteral("Layer name: ")), files.size() / 2);
}

} // namespace
