// ConvertedLabelsTest.cpp: every shared sheet exported as read, then
// converted to longitude and latitude and exported, then converted back and
// exported again, each time as MIF/MID, shapefiles and DXF. GDAL (MIF/MID,
// shapefiles) and ezdxf (DXF) read every label of every export: brought
// into the sheet's system, each lies on the point GDAL gives the sheet's
// label of its text, within that label's height, and its size measured on
// the ground is the one of the export as read.
#include "tests/edigeo/DrawingFixture.h"
#include "tests/export_gis/shape/ShapeFixture.h"

#include "edigeo/RefSystems.h"
#include "export_gis/ExportSystem.h"
#include "export_gis/mif/MifFormats.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>
#include <iostream>

namespace {

const char* const kFormats[] = {"mif", "shp", "dxf"};

class ConvertedLabels : public shpfixture::ShpTest, public ::testing::WithParamInterface<exchangefixture::RealExchange> {
protected:
    // The three exports of the drawing as it stands, under sub.
    void ExportAll(const QString& sub)
    {
        const QString folder = output.filePath(sub);
        QStringList lines;
        ASSERT_TRUE(LoadMifFormatLines(settings.filePath(QStringLiteral("FormatMIF.dat")), lines));
        const stMifFormatEntries entries = MifFormatEntries(lines, ExportSystemCode(*reader, V));
        ASSERT_GE(entries.selected, 0) << sub.toStdString();
        QDir().mkpath(folder + QStringLiteral("/mif"));
        run = std::make_unique<cMifExport>(*reader, feedback);
        run->Writer.OutputFolder = folder + QStringLiteral("/mif");
        run->Writer.CoordSysClause = MifCoordSysClause(lines, entries.lines.value(entries.selected));
        run->Writer.Degrees = ExportInDegrees(*reader, V);
        std::vector<stMifRow> mifRows = MifClassRows(*reader, run->Writer.Options);
        run->Run(mifRows);
        EXPECT_TRUE(run->Writer.FailedFiles.isEmpty()) << sub.toStdString();

        std::vector<stShpRow> shpRows = ShpClassRows(*reader, false);
        shp = std::make_unique<cShapeExport>(*reader, feedback);
        shp->OutputFolder = folder + QStringLiteral("/shp");
        shp->FindProjection(V);
        shp->Run(shpRows);
        EXPECT_EQ(shp->FailedSets(), 0) << sub.toStdString();

        ASSERT_NE(lcDrwSave(V->GetDrawing(), folder + QStringLiteral("/sheet.dxf"), 0, 0), 0) << sub.toStdString();
    }

    // The script's arguments for the three formats of an export under sub,
    // written in srs.
    QStringList Exports(const QString& sub, const QString& srs) const
    {
        const QString folder = output.filePath(sub);
        return {sub + QStringLiteral("-mif=mif:") + folder + QStringLiteral("/mif:") + srs,
                sub + QStringLiteral("-shp=shp:") + folder + QStringLiteral("/shp:") + srs,
                sub + QStringLiteral("-dxf=dxf:") + folder + QStringLiteral("/sheet.dxf:") + srs};
    }
};

TEST_P(ConvertedLabels, LieOnTheSheetsLabelsWithTheirSizeInEveryExport)
{
    QTemporaryDir unpacked;
    const QString thf = drawingfixture::ThfOnDisk(GetParam(), unpacked);
    ASSERT_FALSE(thf.isEmpty());
    QMultiMap<QString, QString> layersOf;
    ReadRealExchange(GetParam().thf, GetParam().archive, layersOf);
    const QString system = ProjectionName(reader->DataSystem, 0);
    const QString srs = reader->DataSystem == QLatin1String("LAMB2") ? QStringLiteral("EPSG:27562")
                                                                      : QStringLiteral("EPSG:2154");
    V->Conversion.SetSourceSystem(system);
    ASSERT_GE(V->Conversion.SourceIndex, 0) << "the conversion library and france.txt";
    ExportAll(QStringLiteral("metres"));
    Convert(QStringLiteral("WGS84 _ Longitude Latitude"));
    ASSERT_TRUE(ExportInDegrees(*reader, V));
    ExportAll(QStringLiteral("degrees"));
    Convert(system);
    ASSERT_EQ(SystemOfCode(reader->DataSystem), system);
    ExportAll(QStringLiteral("back"));

    QStringList arguments{QStringLiteral(VELQUEN_TESTS_DIR "/export_gis/converted_labels.py"), thf, srs};
    arguments << Exports(QStringLiteral("metres"), srs) << Exports(QStringLiteral("degrees"), QStringLiteral("EPSG:4326"))
              << Exports(QStringLiteral("back"), srs);
    QProcess readers;
    readers.start(QStringLiteral("/usr/bin/python3"), arguments);
    ASSERT_TRUE(readers.waitForFinished(300000));
    ASSERT_EQ(readers.exitCode(), 0) << readers.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(readers.readAllStandardOutput()).object();
    const int sheet = read.value(QStringLiteral("sheet")).toInt();
    ASSERT_GT(sheet, 0);
    const QJsonObject exports = read.value(QStringLiteral("exports")).toObject();
    for (const char* format : kFormats) {
        const QString f = QString::fromLatin1(format);
        const QJsonObject asRead = exports.value(QStringLiteral("metres-") + f).toObject();
        const QJsonObject sizes = asRead.value(QStringLiteral("sizes")).toObject();
        for (const char* sub : {"metres", "degrees", "back"}) {
            const QString name = QString::fromLatin1(sub) + u'-' + f;
            SCOPED_TRACE(name.toStdString());
            const QJsonObject e = exports.value(name).toObject();
            EXPECT_EQ(e.value(QStringLiteral("labels")).toInt(), sheet);
            EXPECT_TRUE(e.value(QStringLiteral("unmatched")).toArray().isEmpty())
                << QJsonDocument(e.value(QStringLiteral("unmatched")).toArray()).toJson().toStdString();
            const QJsonArray outside = e.value(QStringLiteral("outside")).toArray();
            EXPECT_TRUE(outside.isEmpty()) << outside.size() << " labels farther than their height: "
                                           << QJsonDocument(outside).toJson(QJsonDocument::Compact).toStdString();
            // On the ground a converted label keeps its size: exactly once
            // back; in degrees within the slant of a box that keeps its
            // length and area (a tenth at most at these latitudes).
            const bool back = QLatin1String(sub) == QLatin1String("back");
            const QJsonObject these = e.value(QStringLiteral("sizes")).toObject();
            int compared = 0;
            for (auto it = these.begin(); it != these.end(); ++it) {
                const double first = sizes.value(it.key()).toDouble();
                if (!(first > 0))
                    continue;
                ++compared;
                const double ratio = it.value().toDouble() / first;
                if (back)
                    EXPECT_NEAR(ratio, 1.0, 1e-3) << it.key().toStdString();
                else
                    EXPECT_TRUE(ratio > 0.9 && ratio < 1.15) << it.key().toStdString() << " " << ratio << " "
                                                             << it.value().toDouble() << " " << first;
            }
            EXPECT_EQ(compared, sheet);
            std::cout << "[ labels   ] " << GetParam().folder.toStdString() << " " << name.toStdString()
                      << " worst offset " << e.value(QStringLiteral("worst")).toDouble() << " m ("
                      << e.value(QStringLiteral("worst_text")).toString().toStdString() << ")" << std::endl;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SharedExchanges, ConvertedLabels, ::testing::ValuesIn(exchangefixture::RealExchanges()),
                         [](const auto& info) {
                             QString name = info.param.folder;
                             return name.replace(u'-', u'_').toStdString();
                         });

} // namespace
