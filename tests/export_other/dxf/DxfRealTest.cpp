// DxfRealTest.cpp: every shared exchange read into the drawing and written
// as one DXF file through the window (then the eight sheets of commune 25354
// together): ezdxf's audit finds nothing; the layers are "0" and the visible
// layers holding entities; per layer, ezdxf and GDAL count what the drawing
// holds; parcels are as many closed polylines as OGR has rings; every entity
// keeps its vertices, area, text, height, angle or insertion point; texts'
// angles equal those of GDAL's EDIGEO reading.
#include "tests/export_other/dxf/DxfFixture.h"

#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/Polylines.h"
#include "edigeo/representation/Representation.h"

#include <QSet>

#include <algorithm>

using namespace dxffixture;

namespace {

constexpr double kDegrees = 180.0 / M_PI;

double Angle360(double degrees)
{
    const double a = std::fmod(degrees, 360.0);
    return a < 0 ? a + 360.0 : a;
}

double AngleGap(double a, double b)
{
    const double d = std::fabs(Angle360(a) - Angle360(b));
    return std::min(d, 360.0 - d);
}

bool Near(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

class DxfReal : public DxfTest {
protected:
    // The one-file export of the window into OUT/X.DXF.
    QString ExportOneFile()
    {
        const QString file = Out(QStringLiteral("X.DXF"));
        TFormDXF& form = MakeWindow();
        dialogs.Choose(file, 1);
        form.Button1Click();
        EXPECT_EQ(Texts(), QStringList{QStringLiteral("Fichier : ") + file + QStringLiteral(" Sauvegardé\n")});
        return file;
    }

    // The checks of a file written from the whole drawing: sound, its
    // layers, its counts per layer for both readers, each entity as the
    // drawing holds it (the file keeps the drawing's order), the parcels'
    // rings and the texts' angles against OGR.
    void CheckAgainstDrawing(const QString& file, const QList<RealExchange>& exchanges)
    {
        const DxfRead read = ReadDxf({file}, {QStringLiteral("--ogr"), QStringLiteral("--entities")})[file];
        ExpectSound(read, file);
        ASSERT_TRUE(read.error.isEmpty());
        // What the file holds per layer: the drawing's entities and the
        // HATCHes of the filled and hatched rings.
        const std::map<QString, int> expected = VisibleCounts();
        std::vector<LcHandle> entities;
        int hatches = 0;
        for (LcHandle e = lcBlockGetFirstEnt(Model()); e; e = lcBlockGetNextEnt(Model(), e))
            if (cLayer(lcPropGetHandle(e, LC_PROP_ENT_LAYER)).GetVisible()) {
                entities.push_back(e);
                hatches += HatchesOf(e);
            }
        QStringList expectedLayers{QStringLiteral("0")};
        for (const auto& [name, count] : expected)
            if (name != QLatin1String("0"))
                expectedLayers.append(name);
        QStringList layers = read.layers;
        std::sort(expectedLayers.begin() + 1, expectedLayers.end());
        std::sort(layers.begin() + std::min<qsizetype>(1, layers.size()), layers.end());
        EXPECT_EQ(layers.join(u','), expectedLayers.join(u','));
        EXPECT_EQ(read.PerLayer(), expected);
        EXPECT_EQ(read.ogr, expected) << read.ogrMessages.join(u'\n').toStdString();
        // Each layer in the colour the drawing gives it.
        for (const auto& [name, count] : expected) {
            const LcHandle layer = lcDrwGetObjectByName(Drawing(), LC_OBJ_LAYER, name);
            ASSERT_NE(layer, 0u) << name.toStdString();
            bool numbered = false;
            const int colour = cLayer(layer).GetColor().toInt(&numbered);
            if (numbered) {
                EXPECT_EQ(read.layerColors.at(name), colour) << name.toStdString();
            }
        }

        // Entity by entity, in the drawing's order; a filled or hatched ring
        // followed by its HATCHes.
        ASSERT_EQ(size_t(read.entities.size()), entities.size() + size_t(hatches));
        int closed = 0, texts = 0, references = 0, filled = 0;
        qsizetype at = 0;
        for (size_t i = 0; i < entities.size(); ++i) {
            const QJsonObject d = read.entities.at(at++).toObject();
            const QString type = d.value(QStringLiteral("t")).toString();
            const LcHandle e = entities[i];
            SCOPED_TRACE(QString::number(i).toStdString() + " " + type.toStdString());
            EXPECT_EQ(d.value(QStringLiteral("l")).toString(), cLayer(lcPropGetHandle(e, LC_PROP_ENT_LAYER)).GetName());
            const PolylineLook look = LookOf(e);
            for (const bool solid : {true, false}) {
                if (!(solid ? look.filled : look.hatched))
                    continue;
                const QJsonObject h = read.entities.at(at++).toObject();
                ASSERT_EQ(h.value(QStringLiteral("t")).toString(), QStringLiteral("HATCH"));
                EXPECT_EQ(h.value(QStringLiteral("l")).toString(), d.value(QStringLiteral("l")).toString());
                EXPECT_EQ(h.value(QStringLiteral("s")).toInt(), solid ? 1 : 0);
                EXPECT_EQ(h.value(QStringLiteral("p")).toString(), solid ? QStringLiteral("SOLID") : QStringLiteral("ANSI31"));
                EXPECT_EQ(h.value(QStringLiteral("n")).toInt(), 1);
                const int index = solid ? look.fillIndex : look.lineIndex;
                if (index > 0) {
                    EXPECT_EQ(h.value(QStringLiteral("k")).toInt(), index);
                }
                // The ring of the polyline, each vertex once: the path's
                // flag closes it.
                QJsonArray ring = d.value(QStringLiteral("v")).toArray();
                while (ring.size() > 1 && ring.last() == ring.first())
                    ring.removeLast();
                EXPECT_EQ(h.value(QStringLiteral("hv")).toArray(), ring);
                filled += solid;
            }
            switch (EntType(e)) {
            case LC_ENT_POLYLINE: {
                ASSERT_TRUE(type == QLatin1String("LWPOLYLINE") || type == QLatin1String("POLYLINE"));
                cPline pline(e);
                const QJsonArray v = d.value(QStringLiteral("v")).toArray();
                ASSERT_EQ(v.size(), pline.GetPointCount());
                for (int32_t k = 0; k < pline.GetPointCount(); ++k) {
                    EXPECT_EQ(v.at(k).toArray().at(0).toDouble(), pline.GetVertexX(k));
                    EXPECT_EQ(v.at(k).toArray().at(1).toDouble(), pline.GetVertexY(k));
                }
                EXPECT_EQ(d.value(QStringLiteral("c")).toBool(), pline.IsClosed() != 0);
                if (pline.IsClosed()) {
                    ++closed;
                    EXPECT_TRUE(Near(d.value(QStringLiteral("a")).toDouble(), pline.GetArea(), 1e-9))
                        << d.value(QStringLiteral("a")).toDouble() << " " << pline.GetArea() << " " << v.size();
                }
                break;
            }
            case LC_ENT_TEXT: {
                ASSERT_EQ(type, QStringLiteral("TEXT"));
                ++texts;
                cText text(e);
                EXPECT_EQ(d.value(QStringLiteral("s")).toString(), text.GetText());
                EXPECT_NEAR(d.value(QStringLiteral("h")).toDouble(), text.GetHeight(), 1e-9);
                EXPECT_LE(AngleGap(d.value(QStringLiteral("r")).toDouble(), text.GetAngle() * kDegrees), 1e-6);
                break;
            }
            case LC_ENT_BLOCKREF: {
                ASSERT_EQ(type, QStringLiteral("INSERT"));
                ++references;
                cBlockRef reference(e);
                EXPECT_EQ(d.value(QStringLiteral("x")).toDouble(), reference.GetX());
                EXPECT_EQ(d.value(QStringLiteral("y")).toDouble(), reference.GetY());
                EXPECT_LE(AngleGap(d.value(QStringLiteral("r")).toDouble(), reference.GetAngle() * kDegrees), 1e-6);
                break;
            }
            default:
                break;
            }
        }
        EXPECT_GT(closed, 0);
        EXPECT_GT(texts, 0);
        // A sheet of classes that the table fills has solid HATCHes.
        bool tableFills = false;
        for (const cDefinition* definition : reader->Classes.InKeyOrder())
            tableFills = tableFills || (definition->Kind == 4 && definition->BOR >= 0 && definition->ObjectCount > 0);
        if (tableFills) {
            EXPECT_GT(filled, 0) << "the surfaces the screen fills";
        }

        // Parcels: one closed polyline per OGR ring.
        int rings = 0;
        for (const RealExchange& e : exchanges)
            rings += ParcelRings(e.Column());
        const QSet<QString> parcelLayers = ParcelLayers();
        ASSERT_FALSE(parcelLayers.isEmpty());
        const int parcelRings = ClosedOn(read, parcelLayers);
        EXPECT_EQ(parcelRings, rings);

        // Texts: strings and angles against GDAL's EDIGEO reading.
        QList<QPair<QString, double>> ours, theirs;
        for (const QJsonValue& value : read.entities) {
            const QJsonObject d = value.toObject();
            if (d.value(QStringLiteral("t")).toString() == QLatin1String("TEXT"))
                ours.append({d.value(QStringLiteral("s")).toString(), Angle360(d.value(QStringLiteral("r")).toDouble())});
        }
        for (const RealExchange& e : exchanges)
            for (const drawingfixture::OgrFeature& f : drawingfixture::OgrFeatures(e))
                if (f.layer.endsWith(QLatin1String("_LABEL")))
                    theirs.append({f.fields.value(QStringLiteral("OGR_ATR_VAL")),
                                   Angle360(f.fields.value(QStringLiteral("OGR_ANGLE")).toDouble())});
        std::sort(ours.begin(), ours.end());
        std::sort(theirs.begin(), theirs.end());
        ASSERT_EQ(ours.size(), theirs.size());
        for (qsizetype i = 0; i < ours.size(); ++i) {
            EXPECT_EQ(ours[i].first, theirs[i].first);
            EXPECT_LE(AngleGap(ours[i].second, theirs[i].second), 1e-3) << ours[i].first.toStdString();
        }
    }
};

class DxfRealExchange : public DxfReal, public ::testing::WithParamInterface<RealExchange> {};

TEST_P(DxfRealExchange, OneFileHoldsTheVisibleLayersOfTheDrawing)
{
    ReadWithDefaultTable({GetParam()});
    CheckAgainstDrawing(ExportOneFile(), {GetParam()});
}

INSTANTIATE_TEST_SUITE_P(SharedExchanges, DxfRealExchange, ::testing::ValuesIn(drawingfixture::RealExchanges()),
                         [](const auto& info) {
                             QString name = info.param.folder;
                             return name.replace(u'-', u'_').toStdString();
                         });

// The representation applied to every class (layer colours from COU or
// BOR, fills, hatches): the file shows the drawing as it is then.
TEST_F(DxfReal, TheAppliedRepresentationReachesTheFile)
{
    ReadWithDefaultTable({drawingfixture::ExchangeNamed(QStringLiteral("geotools-EDAB01"))});
    // Each class a colour of its own, the surfaces a fill and every other
    // surface class hatched.
    int n = 0;
    for (cDefinition* definition : reader->Classes.InKeyOrder()) {
        definition->COU = 1 + n % 6;
        if (definition->Kind == 4) {
            definition->BOR = 30 + n % 10;
            definition->TRA = n % 2;
        }
        definition->Modified = 1;
        ++n;
    }
    ASSERT_GT(ApplyModifiedClasses(*reader), 0);
    QSet<QString> colours;
    cLayer layer;
    for (LcHandle h = layer.First(Drawing()); h; h = layer.Next(Drawing()))
        colours.insert(layer.GetColor());
    ASSERT_GT(colours.size(), 2) << "the classes' colours";
    CheckAgainstDrawing(ExportOneFile(), {drawingfixture::ExchangeNamed(QStringLiteral("geotools-EDAB01"))});
}

TEST_F(DxfReal, EightSheetsInOneFile)
{
    const QList<RealExchange> sheets = Sheets25354();
    ASSERT_EQ(sheets.size(), 8);
    ReadWithDefaultTable(sheets);
    CheckAgainstDrawing(ExportOneFile(), sheets);
}

} // namespace
