// The KML document writer: its templates, texts made safe for XML, colours
// and numbers, one placemark per object with its holes, coordinates against
// PROJ, and what xmllint and GDAL's two KML drivers read from documents
// written from small drawings and from a shared exchange.
#include "export_other/kml/GKML.h"
#include "export_other/kml/KmlSettings.h"

#include "tests/export_other/kml/KmlFixture.h"

#include "drawing/common/Utilities.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace kmlfixture;

// ---- Texts, colours and numbers (no engine)

TEST(KmlTexts, SpecialCharactersBecomeEntitiesAndControlsAreDropped)
{
    EXPECT_EQ(KmlEscape(QStringLiteral("R & D <a> \"b\" 'c'")),
              QStringLiteral("R &amp; D &lt;a&gt; &quot;b&quot; &apos;c&apos;"));
    EXPECT_EQ(KmlEscape(QString::fromUtf8("œ€\x01\tx\ny\rz")), QString::fromUtf8("œ€\tx\ny\rz"));
    EXPECT_EQ(KmlCData(QStringLiteral("a]]>b & <c>\x02")), QStringLiteral("a]]]]><![CDATA[>b & <c>"));
}

TEST(KmlTexts, NumbersUseThePointWhateverTheLocale)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(KmlNumber(3), QStringLiteral("3"));
    EXPECT_EQ(KmlNumber(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(KmlNumber(-1.23456789012345678), QStringLiteral("-1.23456789012346"));
    QLocale::setDefault(QLocale::c());
}

TEST(KmlDocument, FrameFoldersAndStylesFollowTheirTemplates)
{
    cGKML kml;
    kml.Begin(QStringLiteral("COMMUNE & co"), QStringLiteral("info ]]> fin"));
    kml.AddLineStyle(QStringLiteral("R & D"), 255, 100, 3, 255, 50);
    kml.AddLabelStyle(QStringLiteral("P"), 255, 1);
    kml.AddIconStyle(QStringLiteral("EDIGEOQRX"), QStringLiteral("symb_Velquen-4_32.gif"));
    kml.BeginFolder(QStringLiteral("A"), QString());
    kml.BeginFolder(QStringLiteral("B"), QString());
    kml.EndFolder();
    EXPECT_EQ(kml.OpenFolders(), 1);
    kml.End();
    const QStringList expected{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<kml xmlns=\"http://www.opengis.net/kml/2.2\">"),
        QStringLiteral("  <Document>"),
        QStringLiteral("<name>COMMUNE &amp; co</name>"),
        QStringLiteral("  <description>"),
        QStringLiteral("     <![CDATA[info ]]]]><![CDATA[> fin]]>"),
        QStringLiteral("  </description>"),
        QStringLiteral("  <Style id=\"LR &amp; D\">"),
        QStringLiteral("    <LineStyle>"),
        QStringLiteral("      <color>FF0000FF</color>"),
        QStringLiteral("\t\t <width>3</width>"),
        QStringLiteral("\t   </LineStyle>"),
        QStringLiteral("\t   <PolyStyle>"),
        QStringLiteral("\t\t <color>7F0000FF</color>"),
        QStringLiteral("\t   </PolyStyle>"),
        QStringLiteral("  </Style>"),
        QStringLiteral("  <Style id=\"TP\">"),
        QStringLiteral("\t<LabelStyle>"),
        QStringLiteral("\t \t<color>FF0000FF</color>"),
        QStringLiteral("\t\t<iconstyle><icon><href></href></icon></iconstyle>"),
        QStringLiteral("\t\t<colormode>random</colormode>"),
        QStringLiteral("\t\t<Scale>1.000</Scale>"),
        QStringLiteral("\t  </LabelStyle>"),
        QStringLiteral("  </Style>"),
        QStringLiteral("  <Style id=\"IEDIGEOQRX\">"),
        QStringLiteral("\t <IconStyle>"),
        QStringLiteral("\t\t<Icon>"),
        QStringLiteral("\t\t<href>symb_Velquen-4_32.gif</href>"),
        QStringLiteral("\t\t</Icon>"),
        QStringLiteral("\t </IconStyle>"),
        QStringLiteral("  </Style>"),
        QStringLiteral("<Folder>"),
        QStringLiteral("<name>A</name>"),
        QStringLiteral("<description></description>"),
        QStringLiteral("  <visibility>1</visibility>"),
        QStringLiteral("<Folder>"),
        QStringLiteral("<name>B</name>"),
        QStringLiteral("<description></description>"),
        QStringLiteral("  <visibility>1</visibility>"),
        QStringLiteral("\t</Folder>"),
        QStringLiteral("</Folder>"),
        QStringLiteral("  </Document>"),
        QStringLiteral("</kml>")};
    EXPECT_EQ(kml.Lines(), expected);
    EXPECT_EQ(KmlColor(255, 0), QStringLiteral("000000FF"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frame.KML"));
    ASSERT_TRUE(kml.SaveToFile(path));
    EXPECT_TRUE(kml.Lines().isEmpty());
    const QByteArray bytes = ReadAll(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<kml")) << "no byte-order mark";
    EXPECT_TRUE(bytes.endsWith("</kml>\r\n"));
    ExpectWellFormedAndQuiet(path);
}

// A fill read from a .KNI the user was given is written as eight digits
// whatever its values: an opacity beyond 0..100 counts as the nearer end, a
// colour keeps its three colour bytes.
struct KniOpacityCase {
    const char* name;
    const char* trans; // the TRANS value of the .KNI section
    const char* bcoul; // its BCOUL value
    const char* fill;  // the PolyStyle colour written
};

class KmlKniOpacity : public ::testing::TestWithParam<KniOpacityCase> {};

TEST_P(KmlKniOpacity, FillColourKeepsOneAlphaByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile.KNI"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[PARCELLE]\r\nOK=1\r\nCOUL=255\r\nBCOUL=") + GetParam().bcoul + "\r\nTRANS=" + GetParam().trans
                   + "\r\n");
    }
    stKmlRow row;
    ReadKmlRow(platform::IniFile(path), QStringLiteral("PARCELLE"), row);
    EXPECT_EQ(row.Trans, QByteArray(GetParam().trans).toInt());
    cGKML kml;
    kml.AddLineStyle(QStringLiteral("P"), row.Coul, 100, row.Epais, row.BCoul, row.Trans);
    EXPECT_TRUE(kml.Lines().contains(QStringLiteral("\t\t <color>") + QLatin1String(GetParam().fill) + QStringLiteral("</color>")))
        << kml.Lines().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Values, KmlKniOpacity,
                         ::testing::Values(KniOpacityCase{"Half", "50", "255", "7F0000FF"},
                                           KniOpacityCase{"AboveHundred", "250", "255", "FF0000FF"},
                                           KniOpacityCase{"IntMax", "2147483647", "255", "FF0000FF"},
                                           KniOpacityCase{"Negative", "-40", "255", "000000FF"},
                                           KniOpacityCase{"IntMin", "-2147483648", "255", "000000FF"},
                                           KniOpacityCase{"NegativeColour", "100", "-1", "FFFFFFFF"},
                                           KniOpacityCase{"ColourAboveThreeBytes", "100", "2147483647", "FFFFFFFF"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KmlDocument, AFileThatCannotBeCreatedIsReported)
{
    cGKML kml;
    kml.Begin(QStringLiteral("t"), QString());
    kml.End();
    EXPECT_FALSE(kml.SaveToFile(QStringLiteral("/nonexistent-folder/x.KML")));
}

// ---- Placemarks from the real engine's drawing

class KmlPlacemarks : public drawingfixture::EngineSuite {
protected:
    LcHandle Layer(const QString& name)
    {
        cLayer layer;
        return layer.FindOrAdd(V->GetDrawing(), name, QStringLiteral("1"), 0, 1);
    }
    LcHandle Ring(LcHandle layer, const std::vector<std::pair<double, double>>& points, bool closed = true)
    {
        cPline pline;
        const LcHandle handle = pline.Add(V->GetModelSpace(), 0, closed ? 1 : 0, 0);
        for (const auto& [x, y] : points)
            pline.AddVertex(0, x, y, 0);
        cEnt(handle).SetLayer(layer);
        return handle;
    }
    // Lambert 93 to the library's WGS84.
    void Lambert93()
    {
        V->Conversion.SetSourceSystem(QStringLiteral("LT 93"));
        ASSERT_GE(V->Conversion.SourceIndex, 0) << "the conversion library and france.txt";
        V->Conversion.SetDestSystem(QStringLiteral("WGS84"));
    }
    QString Save(cGKML& kml, const QString& name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(kml.SaveToFile(path));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(KmlPlacemarks, AnObjectOfTwoRingsIsOnePolygonWithItsHole)
{
    Lambert93();
    const LcHandle layer = Layer(QStringLiteral("PARCELLE"));
    const double x0 = 866000, y0 = 6277000;
    const LcHandle outer = Ring(layer, {{x0, y0}, {x0 + 100, y0}, {x0 + 100, y0 + 100}, {x0, y0 + 100}});
    const LcHandle hole = Ring(layer, {{x0 + 40, y0 + 40}, {x0 + 60, y0 + 40}, {x0 + 60, y0 + 60}, {x0 + 40, y0 + 60}});
    const LcHandle island = Ring(layer, {{x0 + 45, y0 + 45}, {x0 + 55, y0 + 45}, {x0 + 55, y0 + 55}});
    const LcHandle line = Ring(layer, {{x0, y0}, {x0 + 10, y0 + 10}}, false);
    const int before = cPline(outer).GetPointCount();

    cGKML kml;
    kml.Begin(QStringLiteral("t"), QString());
    kml.BeginFolder(QStringLiteral("PARCELLE"), QString());
    EXPECT_EQ(kml.AddPolylines({hole, outer}, QStringLiteral("A & B"), QStringLiteral("IDU:1\n"), 1), 1);
    EXPECT_EQ(kml.AddPolylines({outer, hole, island}, QStringLiteral("multi"), QString(), 0), 1);
    EXPECT_EQ(kml.AddPolyline(line, QString(), QString(), 1), 1);
    EXPECT_EQ(kml.AddInsertPoint(line, QString(), QString(), 1), 0);
    kml.EndFolder();
    kml.End();
    EXPECT_EQ(cPline(outer).GetPointCount(), before + 1) << "the closing vertex is added to the drawing";
    EXPECT_TRUE(kml.Lines().contains(QStringLiteral(" <name><![CDATA[A & B]]></name>")));
    const QString path = Save(kml, QStringLiteral("rings.KML"));
    ExpectWellFormedAndQuiet(path);

    for (const auto& [driver, read] : ReadWithBothDrivers(path)) {
        SCOPED_TRACE(driver.toStdString());
        EXPECT_EQ(read.value(QStringLiteral("layers")).toObject().value(QStringLiteral("PARCELLE")).toInt(), 3);
        const QJsonArray features = read.value(QStringLiteral("features")).toArray();
        ASSERT_EQ(features.size(), 3);
        EXPECT_EQ(features[0].toObject().value(QStringLiteral("type")).toString(), QStringLiteral("POLYGON"));
        EXPECT_EQ(features[0].toObject().value(QStringLiteral("rings")).toInt(), 2);
        EXPECT_EQ(features[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("A & B"));
        EXPECT_TRUE(features[1].toObject().value(QStringLiteral("wkt")).toString().startsWith(QLatin1String("MULTIPOLYGON")));
        EXPECT_EQ(features[2].toObject().value(QStringLiteral("type")).toString(), QStringLiteral("LINESTRING"));
    }
}

TEST_F(KmlPlacemarks, CoordinatesAreLongitudeLatitudeAsProjGivesThem)
{
    Lambert93();
    cGKML kml;
    const std::vector<std::pair<double, double>> points{{866000, 6277000}, {652381.37, 6862047.64}, {1000000, 6200000}};
    QString input;
    for (const auto& [x, y] : points)
        input += QString::number(x, 'f', 3) + u' ' + QString::number(y, 'f', 3) + u'\n';
    QProcess cs2cs;
    cs2cs.start(QStringLiteral("cs2cs"), {QStringLiteral("-d"), QStringLiteral("10"), QStringLiteral("EPSG:2154"),
                                          QStringLiteral("EPSG:4326")});
    ASSERT_TRUE(cs2cs.waitForStarted());
    cs2cs.write(input.toUtf8());
    cs2cs.closeWriteChannel();
    ASSERT_TRUE(cs2cs.waitForFinished());
    const QStringList out = QString::fromUtf8(cs2cs.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(out.size(), int(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        QString text;
        ASSERT_TRUE(kml.CoordinateText(points[i].first, points[i].second, text));
        const QStringList pair = text.split(u',');
        ASSERT_EQ(pair.size(), 2) << text.toStdString();
        const QStringList proj = out[qsizetype(i)].simplified().split(u' ');
        EXPECT_NEAR(pair[0].toDouble(), proj[1].toDouble(), 1e-7) << "longitude first";
        EXPECT_NEAR(pair[1].toDouble(), proj[0].toDouble(), 1e-7);
    }
    // Source and destination the same: x, y unchanged.
    V->Conversion.SetSourceSystem(QStringLiteral("WGS84"));
    QString same;
    ASSERT_TRUE(kml.CoordinateText(2.5, 48.25, same));
    EXPECT_EQ(same, QStringLiteral("2.5,48.25"));
}

TEST_F(KmlPlacemarks, NamesValuesAndTextsComeBackUnchangedFromGdal)
{
    Lambert93();
    const QString odd = QString::fromUtf8("R & D <\"x\"> 'y' œ€ ]]> \x01z");
    const QString clean = QString::fromUtf8("R & D <\"x\"> 'y' œ€ ]]> z");
    const LcHandle layer = Layer(odd);
    const double x0 = 866000, y0 = 6277000;
    const LcHandle ring = Ring(layer, {{x0, y0}, {x0 + 10, y0}, {x0 + 10, y0 + 10}});
    cText text;
    const LcHandle label = text.Add(V->GetModelSpace(), odd, x0, y0, 0, 1.0, 1.0, 0.0, 0.0);
    cEnt(label).SetLayer(layer);
    cPoint point;
    const LcHandle p = point.Add(V->GetModelSpace(), x0 + 1, y0 + 1, 0);
    cEnt(p).SetLayer(layer);

    cGKML kml;
    kml.Begin(odd, odd);
    kml.AddLineStyle(cLayer(layer).GetName(), 255, 100, 1, 0, 0);
    kml.AddLabelStyle(cLayer(layer).GetName(), 255, 1);
    kml.AddIconStyle(cLayer(layer).GetName(), QStringLiteral("maison.png"));
    kml.BeginFolder(cLayer(layer).GetName(), QString());
    EXPECT_EQ(kml.AddPolyline(ring, odd, odd, 1), 1);
    EXPECT_EQ(kml.AddText(label, odd, 1), 1);
    EXPECT_EQ(kml.AddPoint(p, odd, odd, 1), 1);
    EXPECT_EQ(kml.AddInsertPoint(label, QString(), odd, 1), 1);
    kml.EndFolder();
    kml.End();
    const QString path = Save(kml, QStringLiteral("odd.KML"));
    ExpectWellFormedAndQuiet(path);
    for (const auto& [driver, read] : ReadWithBothDrivers(path)) {
        SCOPED_TRACE(driver.toStdString());
        const QJsonArray features = read.value(QStringLiteral("features")).toArray();
        ASSERT_EQ(features.size(), 4);
        for (const QJsonValue& f : features) {
            EXPECT_EQ(f.toObject().value(QStringLiteral("layer")).toString(), clean);
            EXPECT_EQ(f.toObject().value(QStringLiteral("name")).toString(), clean);
        }
        EXPECT_EQ(features[0].toObject().value(QStringLiteral("description")).toString(), clean);
    }
}

TEST_F(KmlPlacemarks, ARefusedPointLeavesItsPlacemarkOutAndIsCounted)
{
    Lambert93();
    const LcHandle layer = Layer(QStringLiteral("L"));
    const LcHandle ring = Ring(layer, {{1e30, 1e30}, {2e30, 1e30}, {2e30, 2e30}});
    cGKML kml;
    kml.Begin(QStringLiteral("t"), QString());
    const qsizetype lines = kml.Lines().size();
    const int answer = kml.AddPolyline(ring, QString(), QString(), 1);
    if (answer == 0) {
        EXPECT_EQ(kml.RefusedObjects(), 1);
        EXPECT_EQ(kml.Lines().size(), lines);
    } else {
        GTEST_SKIP() << "the library converts this point";
    }
}

// ---- A shared exchange, every class layer through the export run

class KmlExchange : public KmlTest {};

TEST_F(KmlExchange, EveryObjectOf13029IsOnePlacemarkWithItsHoles)
{
    const RealExchange exchange = drawingfixture::ExchangeNamed(QStringLiteral("qgiscadastre-13029-0A01"));
    if (exchange.folder.isEmpty())
        GTEST_SKIP() << "shared exchange missing";
    Read({exchange});
    const std::vector<stKmlRow> rows = AllTicked();
    const QString path = Out(QStringLiteral("13029.KML"));
    const stKmlRunResult result = RunSound(rows, path);
    ASSERT_EQ(result.Status, KmlRunStatus::Written);
    const std::map<QString, int> objects = ObjectsPerLayer(rows);
    for (const auto& [driver, read] : ReadWithBothDrivers(path)) {
        SCOPED_TRACE(driver.toStdString());
        const QJsonObject layers = read.value(QStringLiteral("layers")).toObject();
        EXPECT_EQ(layers.size(), int(objects.size()));
        for (const auto& [name, count] : objects)
            EXPECT_EQ(layers.value(name).toInt(-1), count) << name.toStdString();
        int holes = 0, parcels = 0;
        for (const QJsonValue& v : read.value(QStringLiteral("features")).toArray()) {
            const QJsonObject f = v.toObject();
            // PARCELLE is the class H_11_4_0 (its layers split by INDP).
            const QString type = f.value(QStringLiteral("type")).toString();
            if (!f.value(QStringLiteral("layer")).toString().startsWith(QLatin1String("H_11_4_0"))
                || !type.endsWith(QLatin1String("POLYGON")))
                continue;
            ++parcels;
            if (type == QLatin1String("POLYGON"))
                holes += f.value(QStringLiteral("rings")).toInt() - 1;
        }
        EXPECT_EQ(parcels, 389) << QStringList(layers.keys()).join(u' ').toStdString();
        EXPECT_EQ(holes, 6);
    }
}

TEST_F(KmlPlacemarks, AKmzHoldsTheDocumentAsDocKmlThatLibkmlOpens)
{
    Lambert93();
    const LcHandle layer = Layer(QStringLiteral("BATIMENT"));
    const double x0 = 866000, y0 = 6277000;
    const LcHandle ring = Ring(layer, {{x0, y0}, {x0 + 10, y0}, {x0 + 10, y0 + 10}});
    cGKML kml;
    kml.Begin(QStringLiteral("t"), QString());
    kml.BeginFolder(QStringLiteral("BATIMENT"), QString());
    ASSERT_EQ(kml.AddPolyline(ring, QString(), QString(), 1), 1);
    kml.EndFolder();
    kml.End();
    const QString path = Save(kml, QStringLiteral("X.KML"));
    const QString kmz = dir.filePath(QStringLiteral("X.KMZ"));
    ASSERT_TRUE(ZipOneFile(path, kmz, QStringLiteral("doc.kml")));
    EXPECT_TRUE(QFile::exists(path)) << "the KML stays beside";
    const ToolRun test = Execute(QStringLiteral("unzip"), {QStringLiteral("-t"), kmz});
    EXPECT_EQ(test.code, 0) << test.out.toStdString();
    const ToolRun info = Execute(QStringLiteral("zipinfo"), {QStringLiteral("-v"), kmz});
    EXPECT_TRUE(info.out.contains(QStringLiteral("doc.kml"))) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("deflated"))) << info.out.toStdString();
    const ToolRun list = Execute(QStringLiteral("zipinfo"), {QStringLiteral("-1"), kmz});
    EXPECT_EQ(list.out.trimmed(), QStringLiteral("doc.kml"));
    const ToolRun open = Execute(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"), kmz});
    EXPECT_EQ(open.code, 0) << open.err.toStdString();
    EXPECT_TRUE(open.out.contains(QStringLiteral("LIBKML"))) << open.out.toStdString();
    EXPECT_TRUE(open.out.contains(QStringLiteral("BATIMENT"))) << open.out.toStdString();
}
