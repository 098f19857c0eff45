// KmlPerExchangeTest.cpp: every shared exchange with every class layer
// ticked, through the export run: a well-formed document that GDAL's two
// drivers read quietly with one layer per exported layer and one feature per
// object, every style reference defined (but the icon styles of layers
// without icon), coordinates as PROJ gives them (Lambert 93 to WGS84; NTF
// Lambert II to RGF93 geographic, the library's WGS84, through the grid),
// all inside France, and the same bytes under a French locale.
#include "tests/export_other/kml/KmlFixture.h"

#include <cmath>

using namespace kmlfixture;

namespace {

class KmlPerExchange : public KmlTest, public ::testing::WithParamInterface<RealExchange> {
protected:
    // 20 vertices spread over the polylines of the exported layers.
    std::vector<std::pair<double, double>> SomeVertices(const std::vector<stKmlRow>& rows)
    {
        std::vector<LcHandle> polylines;
        for (const stKmlRow& row : rows) {
            if (!row.Layer || !cLayer(row.Layer).GetVisible())
                continue;
            cSelect selection;
            selection.SelectBlock(Model(), row.Layer, false, false);
            for (int32_t i = 0; i < selection.Count(); ++i)
                if (EntType(selection.Item(i)) == LC_ENT_POLYLINE)
                    polylines.push_back(selection.Item(i));
        }
        std::vector<std::pair<double, double>> vertices;
        for (size_t k = 0; k < 20 && !polylines.empty(); ++k) {
            cPline pline(polylines[k * polylines.size() / 20]);
            const int32_t i = pline.GetPointCount() / 2;
            vertices.emplace_back(pline.GetVertexX(i), pline.GetVertexY(i));
        }
        return vertices;
    }
};

TEST_P(KmlPerExchange, EveryClassLayerGivesADocumentGdalReadsObjectByObject)
{
    const RealExchange& exchange = GetParam();
    Read({exchange});
    const bool lambert2 = reader->DataSystem == QLatin1String("LAMB2");
    ASSERT_TRUE(lambert2 || reader->DataSystem == QLatin1String("LAMB93")) << reader->DataSystem.toStdString();
    const std::vector<stKmlRow> rows = AllTicked();
    const QString path = Out(QStringLiteral("X.KML"));
    const stKmlRunResult result = RunSound(rows, path);
    ASSERT_EQ(result.Status, KmlRunStatus::Written);

    // One GDAL layer per exported layer holding objects, one feature per object.
    std::map<QString, int> objects;
    for (const auto& [name, count] : ObjectsPerLayer(rows))
        if (count > 0)
            objects[name] = count;
    ASSERT_FALSE(objects.empty());
    int total = 0;
    for (const auto& [name, count] : objects)
        total += count;
    EXPECT_EQ(result.Placemarks, total);
    for (const auto& [driver, read] : ReadWithBothDrivers(path)) {
        SCOPED_TRACE(driver.toStdString());
        std::map<QString, int> layers;
        const QJsonObject counts = read.value(QStringLiteral("layers")).toObject();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it.value().toInt() > 0)
                layers[it.key()] = it.value().toInt();
        EXPECT_EQ(layers, objects);
    }

    // Styles, the box, no third value.
    const QJsonObject check = CheckKml({path}).value(path).toObject();
    QStringList allowed;
    for (const stKmlRow& row : rows)
        if (row.Layer && row.Icone.isEmpty())
            allowed.append(QStringLiteral("I") + row.Name);
    for (const QJsonValue& undefined : check.value(QStringLiteral("undefined")).toArray())
        EXPECT_TRUE(allowed.contains(undefined.toString())) << undefined.toString().toStdString();
    EXPECT_EQ(check.value(QStringLiteral("odd")).toInt(), 0);
    const QJsonArray box = check.value(QStringLiteral("box")).toArray();
    ASSERT_EQ(box.size(), 4);
    EXPECT_GE(box[0].toDouble(), -6.0);
    EXPECT_GE(box[1].toDouble(), 41.0);
    EXPECT_LE(box[2].toDouble(), 10.0);
    EXPECT_LE(box[3].toDouble(), 52.0);

    // Coordinates: each of 20 vertices is written as PROJ converts it.
    const std::vector<std::pair<double, double>> vertices = SomeVertices(rows);
    ASSERT_EQ(vertices.size(), 20u);
    const std::vector<std::pair<double, double>> expected =
        lambert2 ? Cs2cs(vertices, QStringLiteral("EPSG:27562"), QStringLiteral("EPSG:4171"))
                 : Cs2cs(vertices, QStringLiteral("EPSG:2154"), QStringLiteral("EPSG:4326"));
    ASSERT_EQ(expected.size(), vertices.size());
    const QJsonArray pairs = check.value(QStringLiteral("pairs")).toArray();
    for (size_t k = 0; k < expected.size(); ++k) {
        double best = 1e9;
        for (const QJsonValue& p : pairs) {
            const QJsonArray pair = p.toArray();
            best = std::min(best, std::max(std::abs(pair[0].toDouble() - expected[k].first),
                                           std::abs(pair[1].toDouble() - expected[k].second)));
        }
        EXPECT_LT(best, 1e-7) << "vertex " << k << " (" << vertices[k].first << ", " << vertices[k].second << ")";
    }

    // The 7 faces of EDAB01's SECTION are one feature.
    if (exchange.folder == QLatin1String("geotools-EDAB01")) {
        int sections = 0;
        for (const stKmlRow& row : rows) {
            const cDefinition* definition = row.Layer ? reader->ClassOfLayer(row.Layer) : nullptr;
            if (definition && definition->Kind == 4 && definition->Model
                && definition->Model->RID == QLatin1String("SECTION_id")) {
                ++sections;
                EXPECT_EQ(check.value(QStringLiteral("folders")).toObject().value(row.Name).toInt(), 1);
            }
        }
        EXPECT_EQ(sections, 1);
    }

    // The same bytes under a French locale.
    const QString french = Out(QStringLiteral("F.KML"));
    {
        const dxffixture::FrenchLocale locale;
        ASSERT_EQ(Run(rows, french).Status, KmlRunStatus::Written);
    }
    EXPECT_EQ(ReadAll(french), ReadAll(path));
}

INSTANTIATE_TEST_SUITE_P(SharedExchanges, KmlPerExchange, ::testing::ValuesIn(drawingfixture::RealExchanges()),
                         [](const auto& info) {
                             QString name = info.param.folder;
                             return name.replace(u'-', u'_').toStdString();
                         });

} // namespace
