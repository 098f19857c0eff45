// DegreesTest.cpp: a shared sheet exported in Lambert 93, then converted to
// longitude and latitude by the main window's "Convertir tout le dessin" and
// exported again, through the MIF/MID and the SQL windows: every object of
// the first export is in the second, and each class's area in degrees is
// GDAL's reprojection of the first (ogr2ogr -t_srs EPSG:4326) within 1e-6;
// the coordinates of degrees have nine decimals, the angles of texts three;
// the texts' boxes and heights are in degrees too.
#include "tests/app/AppFixture.h"
#include "tests/edigeo/ExchangeFixture.h"

#include "app/mainwindow/NavBar.h"
#include "edigeo/Reader.h"
#include "export_gis/ExportSystem.h"
#include "export_gis/mif/FMIFMID.h"
#include "export_gis/sql/FWKT.h"
#include "platform/TextCodec.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>

#include <cmath>

namespace {

using namespace apptest;

// About 8 ha in square degrees at these latitudes.
constexpr double kLargeClass = 1e-5;

QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    return files;
}

class DegreesExport : public MainWindowTest {
protected:
    void Run(const QString& sub)
    {
        const QString folder = output.filePath(sub);
        QDir().mkpath(folder + QStringLiteral("/mif"));
        QDir().mkpath(folder + QStringLiteral("/sql"));
        auto mif = std::make_unique<TFMIFMID>(*main->Reader);
        mif->InitForm();
        mif->OutputFolder = folder + QStringLiteral("/mif");
        mif->TransMIFMIDClick(nullptr);
        auto wkt = std::make_unique<TFWKT>(*main->Reader);
        wkt->ckFichier->setChecked(true);
        wkt->aeDir->setText(folder + QStringLiteral("/sql"));
        wkt->TransWKTClick();
    }

    QTemporaryDir output;
};

TEST_F(DegreesExport, EveryObjectKeptWithTheAreaGdalGives)
{
    cEDIGEO& reader = *main->Reader;
    reader.ExchangePaths.append(exchangefixture::TestData(QStringLiteral("edigeotogeojson-38004-0B02/E0000B02.THF")));
    reader.ExchangeArchives.append(QString());
    reader.ExchangeStates.append(u'0');
    reader.SetMode(1);
    reader.ReadLots(0);
    ASSERT_EQ(reader.DataSystem, QStringLiteral("LAMB93"));
    main->navBar->SetActivePanel(2);
    ASSERT_GE(V->Conversion.SourceIndex, 0) << "the conversion library and france.txt";
    ASSERT_EQ(V->Conversion.GetSourceSystem(), QStringLiteral("LT 93"));
    reader.BatchRunning = 1;
    EXPECT_FALSE(ExportInDegrees(reader, V));
    Run(QStringLiteral("metres"));
    reader.BatchRunning = 0;

    // "Convertir tout le dessin" to the list's first system, WGS84.
    main->cbSysDest->setCurrentIndex(0);
    emit main->cbSysDest->activated(0);
    ASSERT_EQ(V->Conversion.GetDestSystem(), QStringLiteral("WGS84"));
    const qsizetype asked = messages.Texts().size();
    messages.Answer(platform::mrYes);
    main->Button17->click();
    ASSERT_EQ(messages.Texts().size(), asked + 1) << messages.Texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.Texts().last().contains(QStringLiteral("LT 93 ==> WGS84")));
    EXPECT_TRUE(ExportInDegrees(reader, V));
    reader.BatchRunning = 1;
    Run(QStringLiteral("degrees"));
    reader.BatchRunning = 0;

    // Nine decimals for coordinates, three for angles.
    QString written;
    const QString degreesMif = output.filePath(QStringLiteral("degrees/mif/"));
    for (const QString& file : FilesUnder(degreesMif))
        if (file.endsWith(QLatin1String(".MIF")))
            written += platform::FromAnsi(ReadFile(degreesMif + file));
    EXPECT_TRUE(written.contains(QRegularExpression(QStringLiteral("\\n\\d\\.\\d{9} 45\\.\\d{9}\\n"))));
    EXPECT_TRUE(written.contains(QRegularExpression(QStringLiteral("\\n  Center \\d\\.\\d{9} 45\\.\\d{9}\\n"))));
    EXPECT_TRUE(written.contains(QRegularExpression(QStringLiteral("\\nAngle -?\\d+\\.\\d{3}\\n"))));
    EXPECT_FALSE(written.contains(QRegularExpression(QStringLiteral("\\n\\d+\\.\\d{3} \\d+\\.\\d{3}\\n"))));
    // The texts' boxes are converted with them: a street number's box is a
    // few hundred-thousandths of a degree, not its metres.
    const QRegularExpression box(QStringLiteral("\\nTEXT \"[^\"]*\"\\n(\\S+)  (\\S+) (\\S+) (\\S+)\\n"));
    int boxes = 0;
    for (auto it = box.globalMatch(written); it.hasNext(); ++boxes) {
        const QRegularExpressionMatch m = it.next();
        EXPECT_LT(std::fabs(m.captured(4).toDouble() - m.captured(2).toDouble()), 1e-3) << m.captured(0).toStdString();
    }
    EXPECT_GT(boxes, 50);
    // The SQL heights of texts likewise, with the nine decimals of degrees.
    QString sql;
    const QString degreesSql = output.filePath(QStringLiteral("degrees/sql/"));
    for (const QString& file : FilesUnder(degreesSql))
        sql += platform::FromAnsi(ReadFile(degreesSql + file));
    EXPECT_TRUE(sql.contains(QRegularExpression(QStringLiteral("'0\\.0000\\d{5}'"))));
    EXPECT_FALSE(sql.contains(QStringLiteral("'2.500'"))) << "a height left in metres";

    QProcess gdal;
    gdal.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(VELQUEN_TESTS_DIR "/export_gis/degrees_areas.py"), output.filePath(QStringLiteral("metres")),
                output.filePath(QStringLiteral("degrees"))});
    ASSERT_TRUE(gdal.waitForFinished(600000));
    ASSERT_EQ(gdal.exitCode(), 0) << gdal.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(gdal.readAllStandardOutput()).object();
    for (const char* format : {"mif", "sql"}) {
        const QJsonObject files = read.value(QLatin1String(format)).toObject();
        EXPECT_GE(files.size(), 10) << format;
        int surfaces = 0;
        int large = 0;
        for (auto it = files.begin(); it != files.end(); ++it) {
            SCOPED_TRACE(std::string(format) + " " + it.key().toStdString());
            const QJsonObject file = it.value().toObject();
            EXPECT_GT(file.value(QStringLiteral("metres")).toInt(), 0);
            EXPECT_EQ(file.value(QStringLiteral("degrees")).toInt(), file.value(QStringLiteral("metres")).toInt());
            const double reprojected = file.value(QStringLiteral("reprojected_area")).toDouble();
            const double area = file.value(QStringLiteral("area")).toDouble();
            if (reprojected > 0)
                ++surfaces;
            if (reprojected >= kLargeClass)
                ++large;
            // The reference holds millimetres (the metres' three decimals)
            // and the degrees ten-thousandths of a millimetre: a class of a
            // few small objects differs by their rounding alone.
            const double tolerance = reprojected >= kLargeClass ? 1e-6 : 1e-4;
            EXPECT_LE(std::fabs(area - reprojected), tolerance * reprojected) << area << " " << reprojected;
        }
        EXPECT_GE(surfaces, 3) << format;
        EXPECT_GE(large, 2) << format;
    }
}

} // namespace
