// ShapeSystemTest.cpp: the .prj of the sets follows the drawing's system:
// after a whole-drawing conversion to WGS84 the sets read as EPSG:4326, to
// CC45 as EPSG:3945; a code no system stands for writes no .prj and says so.
#include "tests/edigeo/DrawingFixture.h"
#include "tests/export_gis/shape/ShapeFixture.h"

#include "drawing/common/CoordConversion.h"
#include "edigeo/RefSystems.h"

using namespace shpfixture;

namespace {

// Exports one reader's classes repeatedly while the system changes between the runs, each time
// into a folder of its own. Run makes a new cShapeExport and asks FindProjection for the system as
// it is at that moment, so a test converts the drawing or changes DataSystem before calling it.
class ShapeSystem : public ShpTest {
protected:
    void Run(const QString& sub)
    {
        std::vector<stShpRow> rows = ShpClassRows(*reader, false);
        shp = std::make_unique<cShapeExport>(*reader, feedback);
        shp->OutputFolder = output.filePath(sub);
        shp->FindProjection(V);
        shp->Run(rows);
    }
};

TEST_F(ShapeSystem, SetsTakeTheSystemOfTheConvertedDrawing)
{
    const exchangefixture::RealExchange exchange = drawingfixture::ExchangeNamed(QStringLiteral("edigeotogeojson-38004-0B02"));
    QMultiMap<QString, QString> layers;
    ReadRealExchange(exchange.thf, exchange.archive, layers);
    V->Conversion.SetSourceSystem(QStringLiteral("LT 93"));
    // A negative index means the source system was not found; the conversions below would then
    // have nothing to start from.
    ASSERT_GE(V->Conversion.SourceIndex, 0) << "the conversion library and france.txt";
    Convert(QStringLiteral("WGS84 _ Longitude Latitude"));
    Run(QStringLiteral("wgs84"));
    // Starts from the drawing already in WGS84, so the second export also covers a chain of two
    // conversions.
    Convert(QStringLiteral("CC45"));
    Run(QStringLiteral("cc45"));
    const GdalRead read = ReadShapes(output.path(), {QStringLiteral("--ref"), QStringLiteral("EPSG:4326"),
                                                     QStringLiteral("--ref"), QStringLiteral("EPSG:3945")});
    miffixture::ExpectNoMessages(read);
    int wgs84 = 0, cc45 = 0;
    for (auto it = read.files.begin(); it != read.files.end(); ++it) {
        // GDAL compares each file with both references; only the answer for the file's own folder
        // is checked.
        const QJsonObject same = it->raw.value(QStringLiteral("same")).toObject();
        const bool geographic = it.key().startsWith(QLatin1String("wgs84/"));
        ++(geographic ? wgs84 : cc45);
        EXPECT_TRUE(same.value(geographic ? QStringLiteral("EPSG:4326") : QStringLiteral("EPSG:3945")).toBool())
            << it.key().toStdString();
    }
    EXPECT_GE(wgs84, 5);
    // The second conversion may neither lose nor add a set.
    EXPECT_EQ(cc45, wgs84);
}

TEST_F(ShapeSystem, AnUnknownSystemWritesNoPrj)
{
    cDefinition* marks = AddClass(QStringLiteral("BORNE_id"), 2, QString(), QStringLiteral("BORNE"));
    AddRecord(marks, {}, {PointAt(marks, 1, 2)});
    reader->DataSystem = QStringLiteral("RGXYZ");
    Run(QStringLiteral("x"));
    EXPECT_TRUE(QFile::exists(output.filePath(QStringLiteral("x/BORNE.shp"))));
    EXPECT_FALSE(QFile::exists(output.filePath(QStringLiteral("x/BORNE.prj"))));
    EXPECT_TRUE(feedback.details.contains(QStringLiteral("Système de coordonnées inconnu (RGXYZ) : pas de fichier .prj")))
        << feedback.details.join(u'\n').toStdString();
    // The same reader with a known code gets its .prj, so the failed lookup leaves nothing behind.
    reader->DataSystem = QStringLiteral("LAMB93");
    Run(QStringLiteral("y"));
    EXPECT_TRUE(miffixture::ReadBytes(output.filePath(QStringLiteral("y/BORNE.prj"))).startsWith("PROJCS[\"RGF_1993_Lambert_93\""));
}

} // namespace
