// ShapeFixture.h: shapefile exports in tests: the MIF/MID tests' drawing,
// reader and recording feedback (MifFixture.h), a run of cShapeExport into
// the output folder, what GDAL reads back from the sets (mif_read.py --ext
// SHP, one GDAL process per folder) and their raw bytes (shp_raw.py).
#pragma once

#include "tests/export_gis/mif/MifFixture.h"

#include "export_gis/shape/ShapeExport.h"

namespace shpfixture {

using miffixture::GdalFile;
using miffixture::GdalRead;
using miffixture::RecordingFeedback;

// What GDAL reads from every shapefile under the folder (extra as
// miffixture::ReadWithGdal: "--thf", "--ref" ...).
inline GdalRead ReadShapes(const QString& folder, QStringList extra = {}, bool french = false)
{
    extra << QStringLiteral("--ext") << QStringLiteral("SHP");
    return miffixture::ReadWithGdal(folder, extra, french);
}

// The raw bytes of every set under the folder, by relative .shp path.
inline QJsonObject RawShapes(const QString& folder)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(VELQUEN_TEST_SOURCE_DIR "/shape/shp_raw.py"), folder});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QJsonObject{{QStringLiteral("error"), QString::fromUtf8(process.readAllStandardError())}};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// Every set's raw layout holds together: length words × 2 = size in both
// files, one .shx entry per record pointing at its record header with its
// length, records numbered 1..n, the header box the union of the record
// boxes (9e99/-9e99 without record), the same header in the .shx.
inline void ExpectSoundLayout(const QJsonObject& raw)
{
    ASSERT_FALSE(raw.contains(QStringLiteral("error"))) << raw.value(QStringLiteral("error")).toString().toStdString();
    for (auto it = raw.begin(); it != raw.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QJsonObject set = it.value().toObject();
        EXPECT_EQ(set.value(QStringLiteral("code")).toInt(), 9994);
        EXPECT_EQ(set.value(QStringLiteral("version")).toInt(), 1000);
        EXPECT_EQ(set.value(QStringLiteral("length")).toInt() * 2, set.value(QStringLiteral("size")).toInt());
        EXPECT_EQ(set.value(QStringLiteral("shx_length")).toInt() * 2, set.value(QStringLiteral("shx_size")).toInt());
        EXPECT_TRUE(set.value(QStringLiteral("shx_box_same")).toBool());
        EXPECT_EQ(set.value(QStringLiteral("trailing")).toInt(), 0);
        const QJsonArray records = set.value(QStringLiteral("records")).toArray();
        EXPECT_EQ(set.value(QStringLiteral("shx_entries")).toInt(), records.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QJsonObject r = records[i].toObject();
            EXPECT_EQ(r.value(QStringLiteral("number")).toInt(), i + 1);
            EXPECT_EQ(r.value(QStringLiteral("shx_offset")).toInt(), r.value(QStringLiteral("offset")).toInt());
            EXPECT_EQ(r.value(QStringLiteral("shx_length")).toInt(), r.value(QStringLiteral("length")).toInt());
            EXPECT_EQ(r.value(QStringLiteral("type")).toInt(), set.value(QStringLiteral("type")).toInt());
            if (r.contains(QStringLiteral("content_ok"))) {
                EXPECT_TRUE(r.value(QStringLiteral("content_ok")).toBool());
            }
        }
        const QJsonArray box = set.value(QStringLiteral("box")).toArray();
        if (records.isEmpty()) {
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(box[k].toDouble(), k == 0 || k == 1 || k == 4 || k == 6 ? 9e99 : -9e99) << k;
        } else {
            const QJsonArray union_ = set.value(QStringLiteral("record_box")).toArray();
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(box[k].toDouble(), union_[k].toDouble()) << k;
            for (int k = 4; k < 8; ++k)
                EXPECT_EQ(box[k].toDouble(), 0.0) << k;
        }
    }
}

class ShpTest : public miffixture::MifTest {
protected:
    // A run over the reader's classes into the output folder (or a folder
    // under it) with the options; answers the rows.
    std::vector<stShpRow> ShpExport(const stShpParameters& options, const QString& sub = QString(),
                                   const QString& wkt = QString())
    {
        const QString folder = sub.isEmpty() ? output.path() : output.filePath(sub);
        std::vector<stShpRow> rows = ShpClassRows(*reader, options.ByAttribute);
        shp = std::make_unique<cShapeExport>(*reader, feedback);
        shp->OutputFolder = folder;
        shp->Options = options;
        shp->ProjectionWkt = wkt;
        shp->Run(rows);
        return rows;
    }

    std::unique_ptr<cShapeExport> shp;
};

} // namespace shpfixture
