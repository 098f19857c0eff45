// KmlFixture.h: KML exports in tests: the tools that check what was
// written (xmllint, GDAL's LIBKML and KML drivers through ogrinfo and
// python3-gdal, xml.etree through kml_check.py, PROJ's cs2cs), and the
// drawing of a shared exchange with its KML window, its layer rows ticked
// and the run's choices.
#pragma once

#include "tests/export_other/dxf/DxfFixture.h"

#include "drawing/common/CoordConversion.h"
#include "drawing/wrappers/Polylines.h"
#include "edigeo/Attributes.h"
#include "edigeo/RefSystems.h"
#include "export_other/kml/FKML.h"
#include "export_other/kml/KmlExport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace kmlfixture {

using drawingfixture::RealExchange;

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

inline ToolRun Execute(const QString& program, const QStringList& arguments, const QStringList& environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : environment)
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(300000))
        return run;
    run.code = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// What GDAL reads: layer -> feature count, and every feature as
// "layer|name|description|geometry WKT", through one driver.
inline const char* const kOgrScript = R"PY(
import sys, json
from osgeo import gdal, ogr
gdal.UseExceptions()
if sys.argv[2] == 'KML':
    gdal.SetConfigOption('GDAL_SKIP', 'LIBKML')
ds = ogr.Open(sys.argv[1])
drv = ds.GetDriver().GetName()
out = {'driver': drv, 'layers': {}, 'features': []}
for i in range(ds.GetLayerCount()):
    layer = ds.GetLayer(i)
    out['layers'][layer.GetName()] = layer.GetFeatureCount()
    for f in layer:
        g = f.GetGeometryRef()
        out['features'].append({'layer': layer.GetName(), 'name': f.GetField('Name') or '',
            'description': f.GetField('Description') or '',
            'wkt': g.ExportToWkt() if g else '',
            'type': g.GetGeometryName() if g else '',
            'rings': g.GetGeometryCount() if g and g.GetGeometryName() == 'POLYGON' else 0})
print(json.dumps(out))
)PY";

inline QJsonObject ReadWithOgr(const QString& file, const QString& driver)
{
    const ToolRun run = Execute(QStringLiteral("/usr/bin/python3"),
                            {QStringLiteral("-c"), QString::fromUtf8(kOgrScript), file, driver});
    if (run.code != 0)
        return QJsonObject{{QStringLiteral("error"), run.err}};
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

// What each driver reads (LIBKML, then KML); a driver that cannot read the
// file fails the test and is left out.
inline std::vector<std::pair<QString, QJsonObject>> ReadWithBothDrivers(const QString& file)
{
    std::vector<std::pair<QString, QJsonObject>> reads;
    for (const QString& driver : {QStringLiteral("LIBKML"), QStringLiteral("KML")}) {
        QJsonObject read = ReadWithOgr(file, driver);
        if (read.contains(QStringLiteral("error")))
            ADD_FAILURE() << driver.toStdString() << ": " << read.value(QStringLiteral("error")).toString().toStdString();
        else
            reads.emplace_back(driver, std::move(read));
    }
    EXPECT_EQ(reads.size(), 2u);
    return reads;
}

inline void ExpectWellFormedAndQuiet(const QString& file)
{
    const ToolRun lint = Execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    EXPECT_EQ(lint.code, 0) << lint.err.toStdString();
    EXPECT_TRUE(lint.err.isEmpty()) << lint.err.toStdString();
    for (const QStringList& config : {QStringList{}, QStringList{QStringLiteral("--config"), QStringLiteral("GDAL_SKIP"),
                                                                 QStringLiteral("LIBKML")}}) {
        const ToolRun info = Execute(QStringLiteral("ogrinfo"),
                                 config + QStringList{QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-q"), file});
        EXPECT_EQ(info.code, 0) << config.join(u' ').toStdString() << info.err.toStdString();
        EXPECT_TRUE(info.err.isEmpty()) << config.join(u' ').toStdString() << ": " << info.err.left(2000).toStdString();
    }
}


// What kml_check.py reads from each file (file -> object).
inline QJsonObject CheckKml(const QStringList& files)
{
    const ToolRun run = Execute(QStringLiteral("/usr/bin/python3"),
                                QStringList{QStringLiteral(VELQUEN_TEST_SOURCE_DIR "/kml/kml_check.py")} + files);
    if (run.code != 0) {
        ADD_FAILURE() << "kml_check.py: " << run.err.toStdString();
        return {};
    }
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

// Longitude and latitude (in this order) of points through cs2cs with the
// two EPSG codes; empty when cs2cs failed.
inline std::vector<std::pair<double, double>> Cs2cs(const std::vector<std::pair<double, double>>& points,
                                                    const QString& from, const QString& to)
{
    QString input;
    for (const auto& [x, y] : points)
        input += QString::number(x, 'f', 4) + u' ' + QString::number(y, 'f', 4) + u'\n';
    QProcess cs2cs;
    cs2cs.start(QStringLiteral("cs2cs"), {QStringLiteral("-d"), QStringLiteral("10"), from, to});
    if (!cs2cs.waitForStarted())
        return {};
    cs2cs.write(input.toUtf8());
    cs2cs.closeWriteChannel();
    if (!cs2cs.waitForFinished())
        return {};
    std::vector<std::pair<double, double>> out;
    for (const QString& line : QString::fromUtf8(cs2cs.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList values = line.simplified().split(u' ');
        if (values.size() >= 2)
            out.emplace_back(values[1].toDouble(), values[0].toDouble()); // latitude is printed first
    }
    return out.size() == points.size() ? out : std::vector<std::pair<double, double>>{};
}

// ---- The window and the run on a drawing read from shared exchanges

class KmlTest : public dxffixture::DxfTest {
protected:
    void TearDown() override
    {
        kmlWindow.reset();
        dxffixture::DxfTest::TearDown();
    }

    TFKML& MakeKmlWindow()
    {
        kmlWindow = std::make_unique<TFKML>(reader.get());
        kmlWindow->FormShow();
        return *kmlWindow;
    }

    // The conversion library's list entry holding the exchanges' system
    // ("LT 93  _ ..." for LAMB93); "" when none does.
    QString SourceEntry() const
    {
        const QString label = ProjectionName(reader->DataSystem, 0);
        GeoConversion::SystemList list;
        FillSystemList(V->Conversion, list);
        for (const GeoConversion::SystemListItem& item : list)
            if (!label.isEmpty() && item.text.trimmed().contains(label))
                return item.text;
        return QString();
    }

    // One row per class layer of the drawing, every one ticked, with the
    // empty row last, as the window's table gives them.
    std::vector<stKmlRow> AllTicked()
    {
        std::vector<stKmlRow> rows = MakeKmlWindow().Rows();
        for (stKmlRow& row : rows)
            if (row.Layer) {
                row.Ok = 1;
                row.Coul = 255;
                row.Trans = 50;
            }
        return rows;
    }

    stKmlRunResult Run(const std::vector<stKmlRow>& rows, const QString& path, bool kmz = false)
    {
        stKmlExportChoice choice;
        choice.Title = QStringLiteral("COMMUNE");
        choice.Path = path;
        choice.Kmz = kmz;
        choice.SourceSystem = SourceEntry();
        return RunKmlExport(*reader, *V, rows, choice);
    }

    // The run, which must write a sound document: no point refused,
    // well-formed, read by both GDAL drivers without a message.
    stKmlRunResult RunSound(const std::vector<stKmlRow>& rows, const QString& path)
    {
        const stKmlRunResult result = Run(rows, path);
        EXPECT_EQ(result.Status, KmlRunStatus::Written);
        EXPECT_EQ(result.Refused, 0);
        if (result.Status == KmlRunStatus::Written)
            ExpectWellFormedAndQuiet(path);
        return result;
    }

    // Layer name -> objects the run must write: the distinct attribute
    // records of the layer's polylines, points, block references and texts
    // (an entity without record is an object of its own). An object whose
    // polylines hold no ring of three distinct vertices (a parcel of 1 m²
    // drawn as two points) has no KML geometry and is not counted.
    std::map<QString, int> ObjectsPerLayer(const std::vector<stKmlRow>& rows) const
    {
        std::map<QString, int> objects;
        for (const stKmlRow& row : rows) {
            if (!row.Layer || !row.Ok || !cLayer(row.Layer).GetVisible())
                continue;
            std::set<const cAttribut*> records;
            int& n = objects[row.Name];
            cSelect selection;
            selection.SelectBlock(Model(), row.Layer, false, false);
            for (int32_t i = 0; i < selection.Count(); ++i) {
                const LcHandle e = selection.Item(i);
                const int type = EntType(e);
                if (type != LC_ENT_POLYLINE && type != LC_ENT_POINT && type != LC_ENT_BLOCKREF && type != LC_ENT_TEXT)
                    continue;
                if (type == LC_ENT_POLYLINE && !Drawable(e))
                    continue;
                const cAttribut* record = reader->AttributesOf(e);
                if (!record || records.insert(record).second)
                    ++n;
            }
        }
        return objects;
    }

    // An open polyline of two vertices or more, a closed one of three
    // distinct vertices or more.
    static bool Drawable(LcHandle polyline)
    {
        cPline pline(polyline);
        std::set<std::pair<double, double>> distinct;
        for (int32_t i = 0; i < pline.GetPointCount(); ++i)
            distinct.insert({pline.GetVertexX(i), pline.GetVertexY(i)});
        return distinct.size() >= (pline.IsClosed() ? 3u : 2u);
    }

    std::unique_ptr<TFKML> kmlWindow;
};

} // namespace kmlfixture
