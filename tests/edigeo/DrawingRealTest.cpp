// DrawingRealTest.cpp: every shared exchange read in mode 1 into a drawing
// of the real engine, object by object against what OGR reads from the same
// files: objects per class, the 248 texts of the EDAB01 exchange, surface
// areas (outer rings minus holes), rings and vertices, hole directions, line
// vertex sequences, point coordinates, text strings and linked objects,
// attribute values; LOT and the record key on every entity.
#include "tests/edigeo/DrawingFixture.h"

#include <QSet>

#include <cmath>
#include <numbers>

using namespace drawingfixture;

namespace {

// One object of our drawing: its record and what its entities give back.
struct DrawnObject {
    cAttribut* record = nullptr;
    std::vector<DrawnRing> rings;     // surfaces and lines: one per polyline
    std::vector<std::pair<double, double>> points;
    QStringList texts;
    QString key;                      // GeometryKey, or position and text
    bool matched = false;

    double NetArea() const
    {
        double area = 0;
        for (const DrawnRing& ring : rings)
            area += ring.direction == 1 ? ring.area : -ring.area;
        return area;
    }
};

// What the store says of the texts: position and text -> RIDs of the
// objects the texts there belong to (two objects may have the same text at
// the same place).
using TextSources = QMultiMap<QString, QString>;

struct Reading {
    std::map<QString, std::vector<DrawnObject>> byLabel; // class LAB (texts: "T") -> objects
    QMap<QString, int> classObjects;                    // class name -> objects
    TextSources sources;
    std::map<QString, QString> layerLabel;              // OGR layer -> DIC label
    int entities = 0;                                   // entities of the header
    QStringList problems;                               // entity checks that failed
};

QString TextKey(double x, double y, const QString& text)
{
    return PointText(x, y) + u'|' + text;
}

Reading ReadExchange(DrawnReading& drawing)
{
    Reading result;
    drawing.feedback.OnStore = [&](cTHF& header, clVEC& store) {
        for (const auto& [key, record] : store.Features) {
            if (!record->TextSource)
                continue;
            stEDIPoint p;
            if (ObjectPoint(*record, p))
                result.sources.insert(TextKey(p.x, p.y, record->SourceText(drawing.reader->Model)),
                                      RidOf(*record->TextSource, header));
        }
    };
    drawing.ReadAll();
    cEDIGEO& reader = *drawing.reader;
    for (cSCD* entry = reader.Model.First(); entry; entry = reader.Model.Next())
        if (entry->Dic)
            result.layerLabel[entry->RID] = entry->Dic->LAB;

    for (const auto& owned : reader.AttributeRecords) {
        cAttribut* record = owned.get();
        if (!record->Class)
            continue;
        result.classObjects[record->Class->GetName()] += 1;
        DrawnObject object;
        object.record = record;
        std::vector<EdigeoChain> lists;
        for (LcHandle entity : record->Entities) {
            ++result.entities;
            if (EntGetXData(entity, QStringLiteral("LOT")) != QLatin1String("0"))
                result.problems.append(QStringLiteral("LOT"));
            if (reader.AttributesOf(entity) != record)
                result.problems.append(QStringLiteral("3002"));
            if (lcPropGetHandle(entity, LC_PROP_ENT_LAYER) != record->Class->Layer || !record->Class->Layer)
                result.problems.append(QStringLiteral("layer ") + record->Class->LAY);
            const int32_t type = EntType(entity);
            double x = 0, y = 0;
            if (type == LC_ENT_POLYLINE) {
                object.rings.push_back(RingOf(entity));
                lists.push_back(object.rings.back().points);
            } else if (type == LC_ENT_TEXT && InsertionOf(entity, x, y)) {
                object.texts.append(cText(entity).GetText());
                object.points.emplace_back(x, y);
                object.key = TextKey(x, y, object.texts.back());
            } else if (InsertionOf(entity, x, y)) {
                object.points.emplace_back(x, y);
            }
        }
        if (!lists.empty())
            object.key = GeometryKey(lists);
        const QString label = record->Class->Kind == 5 ? QStringLiteral("T") : record->Class->LAB;
        result.byLabel[label].push_back(std::move(object));
    }
    return result;
}

class DrawingReal : public EngineSuite, public ::testing::WithParamInterface<RealExchange> {};

// A part of an OGR line (one arc) runs along one of our chains, either way.
bool RunsAlong(const EdigeoChain& part, const std::vector<DrawnRing>& chains)
{
    for (const DrawnRing& chain : chains) {
        const EdigeoChain& c = chain.points;
        for (size_t start = 0; start + part.size() <= c.size(); ++start) {
            bool forward = true, backward = true;
            for (size_t i = 0; i < part.size() && (forward || backward); ++i) {
                forward = forward && SamePlanPoint(c[start + i], part[i]);
                backward = backward && SamePlanPoint(c[start + i], part[part.size() - 1 - i]);
            }
            if (forward || backward)
                return true;
        }
    }
    return false;
}

TEST_P(DrawingReal, ObjectsMatchOgr)
{
    const RealExchange exchange = GetParam();
    const std::vector<OgrFeature> ogr = OgrFeatures(exchange);
    ASSERT_FALSE(ogr.empty());

    DrawnReading drawing;
    drawing.Add(exchange.thf, exchange.archive);
    Reading ours = ReadExchange(drawing);
    EXPECT_TRUE(ours.problems.isEmpty()) << ours.problems.mid(0, 5).join(u',').toStdString();
    EXPECT_EQ(ours.entities, drawing.reader->Headers.at(0)->Entities.Count());
    EXPECT_EQ(int(drawing.ModelEntities().size()), ours.entities);

    // Objects per dictionary label (all split values, SYMBLIM and TPOINT
    // together for Z_1_0_1); the texts of linked objects as one class.
    std::map<QString, int> ogrCount;
    std::map<QString, std::vector<const OgrFeature*>> ogrByLabel;
    for (const OgrFeature& f : ogr) {
        if (f.layer.endsWith(QLatin1String("_LABEL")))
            continue;
        const QString label = f.layer == QLatin1String("ID_S_OBJ_Z_1_2_2") ? QStringLiteral("T")
                                                                            : ours.layerLabel[f.layer];
        ogrCount[label] += 1;
        ogrByLabel[label].push_back(&f);
    }
    for (const auto& [label, count] : ogrCount)
        EXPECT_EQ(int(ours.byLabel[label].size()), count) << label.toStdString();
    for (const auto& [label, objects] : ours.byLabel)
        EXPECT_TRUE(ogrCount.count(label)) << label.toStdString();
    // Each text class T_<label> has as many objects as OGR's <id>_LABEL.
    for (const OgrFeature& f : ogr) {
        if (!f.layer.endsWith(QLatin1String("_LABEL")))
            continue;
        const QString label = ours.layerLabel[f.layer.chopped(6)];
        ogrCount[QStringLiteral("T_") + label] += 1;
    }
    for (const auto& [name, count] : ogrCount) {
        if (name.startsWith(QLatin1String("T_"))) {
            EXPECT_EQ(ours.classObjects.value(name), count) << name.toStdString();
        }
    }

    int surfaces = 0, lines = 0, points = 0, texts = 0, multiPolygons = 0;
    for (const auto& [label, features] : ogrByLabel) {
        std::vector<DrawnObject>& objects = ours.byLabel[label];
        QMultiMap<QString, DrawnObject*> byKey;
        for (DrawnObject& o : objects)
            byKey.insert(o.key, &o);
        for (const OgrFeature* f : features) {
            SCOPED_TRACE((f->layer + u' ' + f->rid).toStdString());
            DrawnObject* object = nullptr;
            if (f->kind == u'P') {
                // Points: the nearest object not matched yet, within 0.01.
                const bool text = label == QLatin1String("T");
                for (DrawnObject& o : objects) {
                    if (o.matched || o.points.empty())
                        continue;
                    if (std::fabs(o.points[0].first - f->x) > 0.01 || std::fabs(o.points[0].second - f->y) > 0.01)
                        continue;
                    if (text && o.texts.value(0) != f->fields.value(QStringLiteral("OGR_ATR_VAL")))
                        continue;
                    object = &o;
                    break;
                }
                ASSERT_NE(object, nullptr);
                object->matched = true;
                if (text) {
                    ++texts;
                    EXPECT_TRUE(ours.sources.values(object->key).contains(f->fields.value(QStringLiteral("OGR_OBJ_LNK"))));
                    const QString lnkLayer = f->fields.value(QStringLiteral("OGR_OBJ_LNK_LAYER"));
                    EXPECT_EQ(object->record->Class->LAB, ours.layerLabel[lnkLayer]);
                    // The full turn counts: a text running to the left
                    // (DI3 < 0) reads OGR's angle, not half a turn off.
                    const double angle = cText(object->record->Entities.at(0)).GetAngle() * 180 / std::numbers::pi;
                    const double ogrAngle = f->fields.value(QStringLiteral("OGR_ANGLE")).toDouble();
                    const double off = std::remainder(angle - ogrAngle, 360.0);
                    EXPECT_NEAR(off, 0.0, 1e-3) << angle << " " << ogrAngle;
                } else {
                    ++points;
                }
                continue;
            }
            const std::vector<EdigeoChain> lists = f->kind == u'S' ? f->Rings() : f->parts;
            const QString key = GeometryKey(lists);
            for (auto it = byKey.find(key); it != byKey.end() && it.key() == key; ++it) {
                if (!it.value()->matched) {
                    object = it.value();
                    break;
                }
            }
            ASSERT_NE(object, nullptr);
            object->matched = true;
            if (f->kind == u'S') {
                ++surfaces;
                EXPECT_NEAR(object->NetArea(), f->area, std::fabs(f->area) * 1e-6);
                std::vector<size_t> ogrVertices, ourVertices;
                for (const EdigeoChain& ring : lists)
                    ogrVertices.push_back(ring.size());
                for (const DrawnRing& ring : object->rings) {
                    ourVertices.push_back(ring.points.size());
                    EXPECT_TRUE(ring.closed);
                }
                std::sort(ogrVertices.begin(), ogrVertices.end());
                std::sort(ourVertices.begin(), ourVertices.end());
                EXPECT_EQ(ourVertices, ogrVertices);
                ASSERT_FALSE(object->rings.empty());
                // A ring of no area (38003-0A04 has one that runs there and
                // back) has no direction: the engine's flag reads 0 either way.
                if (object->rings[0].area > 0) {
                    EXPECT_EQ(object->rings[0].direction, 1);
                }
                if (f->polygons.size() == 1) {
                    // One polygon: its outer ring first, every hole against it.
                    EXPECT_NEAR(object->rings[0].area, RingArea(f->polygons[0][0]), 1e-6 * object->rings[0].area);
                    int holes = 0;
                    for (const DrawnRing& ring : object->rings)
                        holes += ring.direction == 0 && ring.area > 0;
                    EXPECT_EQ(holes, int(f->polygons[0].size()) - 1);
                } else {
                    // Several faces (SECTION of the EDAB01 exchange and 38004), or
                    // one face of two rings apart (TRONFLUV of 25354-AK01):
                    // no polygon of the shared data has a hole, and no ring
                    // holds another, so every ring runs as an outer ring.
                    ++multiPolygons;
                    for (const DrawnRing& ring : object->rings)
                        EXPECT_EQ(ring.direction, 1);
                    EXPECT_EQ(object->rings.size(), f->polygons.size());
                }
            } else {
                ++lines;
                for (const EdigeoChain& part : f->parts)
                    EXPECT_TRUE(RunsAlong(part, object->rings));
            }
            // Attribute values of the object against OGR's fields.
            for (const char* code : {"IDU", "INDP", "TEX"}) {
                if (f->fields.contains(QLatin1String(code))) {
                    EXPECT_EQ(object->record->FindValue(QLatin1String(code)), f->fields.value(QLatin1String(code)))
                        << code;
                }
            }
            if (f->fields.contains(QStringLiteral("SUPF"))) {
                EXPECT_DOUBLE_EQ(object->record->FindValue(QStringLiteral("SUPF")).toDouble(),
                                 f->fields.value(QStringLiteral("SUPF")).toDouble());
            }
        }
    }
    EXPECT_GT(surfaces + lines + points + texts, 0);
    const QString column = exchange.Column();
    EXPECT_EQ(multiPolygons, column == QLatin1String("EDAB01") || column == QLatin1String("25354-AK01")
                                     || column == QLatin1String("38004-0B01") || column == QLatin1String("38004-0B02")
                                 ? 1
                                 : 0);
    if (exchange.folder == QLatin1String("geotools-EDAB01")) {
        EXPECT_EQ(texts, 248);
        EXPECT_EQ(ogrCount[QStringLiteral("Z_1_0_1")], 30);
        EXPECT_EQ(int(ours.byLabel[QStringLiteral("H_11_4_0")].size()), 155);
    }
}

INSTANTIATE_TEST_SUITE_P(Edigeo, DrawingReal, ::testing::ValuesIn(RealExchanges()),
                         [](const ::testing::TestParamInfo<RealExchange>& info) {
                             QString name = info.param.folder + u'_' + info.param.thf.section(u'/', -1);
                             for (QChar& c : name)
                                 if (!c.isLetterOrNumber())
                                     c = u'_';
                             return name.toStdString();
                         });

} // namespace
