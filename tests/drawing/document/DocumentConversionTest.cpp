// DocumentConversionTest.cpp: the coordinate conversions of a document
// against the real engine and conversion library (Lambert 93 to WGS84):
// every entity with a transform converted once, twice in a row, never half an
// entity, the entities without a transform reported, hatches removed, and the
// conversion of the selected entities.
#include "tests/drawing/document/DocumentFixture.h"

#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/EntityFactory.h"
#include "drawing/wrappers/Selection.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <set>

using namespace doctest;

namespace {

struct Pt {
    double x, y;
};

// The points of an entity, walked through its wrapper's GetVertex.
std::vector<Pt> Points(LcHandle handle)
{
    std::vector<Pt> points;
    int32_t code = 0;
    std::unique_ptr<cEnt> entity = NewEntWrapper(handle, code);
    if (!entity)
        return points;
    double x = 0, y = 0, z = 0;
    int32_t flag = 0;
    for (int32_t i = entity->GetVertex(0, x, y, z, flag); i != -1; i = entity->GetVertex(i, x, y, z, flag))
        points.push_back({x, y});
    return points;
}

bool Erased(LcHandle handle)
{
    return lcPropGetBool(handle, 3027) != 0;
}

// The live entities of a block in drawing order.
std::vector<LcHandle> Live(LcHandle block)
{
    std::vector<LcHandle> live;
    for (LcHandle e = lcBlockGetFirstEnt(block); e; e = lcBlockGetNextEnt(block, e))
        if (!Erased(e))
            live.push_back(e);
    return live;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A DXF file of entities the program itself never adds: line, arc,
// circle, ellipse, multiline text, face.
QByteArray DxfEntities()
{
    const char* const records[] = {
        "LINE", "8\n0\n10\n650000\n20\n6860000\n11\n650100\n21\n6860050\n",
        "ARC", "8\n0\n10\n650200\n20\n6860000\n40\n50\n50\n0\n51\n90\n",
        "CIRCLE", "8\n0\n10\n650400\n20\n6860000\n40\n30\n",
        "ELLIPSE", "8\n0\n10\n650600\n20\n6860000\n11\n40\n21\n0\n40\n0.5\n41\n0\n42\n6.283185307\n",
        "MTEXT", "8\n0\n10\n650800\n20\n6860000\n40\n5\n1\nnote\n",
        "3DFACE", ("8\n0\n10\n651000\n20\n6860000\n11\n651010\n21\n6860000\n12\n651010\n22\n6860010\n"
                   "13\n651000\n23\n6860010\n"),
    };
    QByteArray dxf("0\nSECTION\n2\nENTITIES\n");
    for (size_t i = 0; i < std::size(records); i += 2)
        dxf += QByteArray("0\n") + records[i] + "\n" + records[i + 1];
    dxf += "0\nENDSEC\n0\nEOF\n";
    return dxf;
}

class ConversionTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        conversion().SetSourceSystem(QStringLiteral("LT 93"));
        conversion().SetDestSystem(QStringLiteral("WGS84 _ Longitude Latitude"));
        ASSERT_GE(conversion().SourceIndex, 0) << "the conversion library and france.txt";
    }

    GeoConversion::CConversion& conversion() { return document->Conversion; }

    Pt Converted(Pt p)
    {
        Pt out{0, 0};
        EXPECT_EQ(conversion().ConvertPoint(p.x, p.y, out.x, out.y), 1);
        return out;
    }

    void ExpectPoints(LcHandle handle, const std::vector<Pt>& expected, const char* what)
    {
        std::vector<Pt> got = Points(handle);
        if (EntType(handle) == LC_ENT_TEXT)
            got.resize(std::min<size_t>(got.size(), 1));
        ASSERT_EQ(got.size(), expected.size()) << what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << what << " point " << i;
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << what << " point " << i;
        }
    }

    // A solid hatch of one triangle.
    LcHandle AddHatch() const
    {
        const LcHandle hatch = lcBlockAddHatch(Model(), QStringLiteral("SOLID"), QString(), 1, 0);
        lcHatchBoundStart(hatch);
        for (Pt p : {Pt{653300, 6863000}, Pt{653310, 6863000}, Pt{653310, 6863010}})
            lcHatchBoundPoint(hatch, p.x, p.y);
        lcHatchBoundEndLoop(hatch);
        lcHatchBoundEnd(hatch);
        return hatch;
    }

    // Swaps source and destination.
    void Reverse()
    {
        std::swap(conversion().SourceIndex, conversion().DestIndex);
        std::swap(conversion().SourceName, conversion().DestName);
    }

    QTemporaryDir folder;
};

// One entity of every type with a transform that the program or a DXF file
// can make, the types without one, and a hatch.
TEST_F(ConversionTest, WholeDrawingConvertsEachEntityOnceAndReportsTheRest)
{
    const QString dxf = folder.filePath(QStringLiteral("shapes.dxf"));
    WriteFile(dxf, DxfEntities());
    ASSERT_NE(lcDrwLoad(Drawing(), dxf, nullptr, Window()), 0);
    // Kinds that carry no geometry of their own.
    for (const LcHandle e : {lcBlockAddViewport(Model()), lcBlockAddEcw(Model()), lcBlockAddRPlan(Model())})
        ASSERT_NE(e, 0u);
    const LcHandle pl = Polyline({{652000, 6862000}, {652100, 6862050}, {652200, 6862000}});
    const LcHandle point = lcBlockAddPoint(Model(), 653000, 6863000);
    const LcHandle text = lcBlockAddText2(Model(), QStringLiteral("A"), 653100, 6863000, 0, 5, 1, 0, 0);
    const LcHandle rect = lcBlockAddRect(Model(), 653200, 6863000, 20, 10, 0, 0);
    const LcHandle hatch = AddHatch();
    const LcHandle shown = lcDrwAddBlock(Drawing(), QStringLiteral("SYMBOLE"), 0, 0);
    lcBlockAddPoint(shown, 0, 0);
    lcBlockAddBlockRef(Model(), shown, 653400, 6863000, 1, 0);

    const std::vector<LcHandle> before = Live(Model());
    std::map<LcHandle, std::vector<Pt>> expected;
    std::vector<LcHandle> untransformable;
    std::set<int32_t> replacedTypes{LC_ENT_ARC, LC_ENT_CIRCLE, LC_ENT_RECT};
    int transformable = 0;
    for (LcHandle e : before) {
        const int32_t type = EntType(e);
        if (type == LC_ENT_ELLIPSE || type == LC_ENT_VIEWPORT || type == LC_ENT_ECW || type == LC_ENT_ROADPLAN) {
            untransformable.push_back(e);
        } else if (type != LC_ENT_HATCH) {
            ++transformable;
            // A text moves by its insertion point (and turns); its other
            // points follow from it.
            std::vector<Pt> points = Points(e);
            if (type == LC_ENT_TEXT)
                points.resize(1);
            if (!replacedTypes.count(type))
                for (Pt p : points)
                    expected[e].push_back(Converted(p));
        }
    }
    ASSERT_EQ(untransformable.size(), 4u);
    ASSERT_EQ(transformable, 10)
        << "line, arc, circle, multiline text, face, polyline, point, text, rectangle, block reference";

    EXPECT_EQ(document->ConvertDrawing(), transformable);
    const stConversionReport& report = document->LastConversion;
    EXPECT_EQ(report.Converted, transformable);
    EXPECT_EQ(report.Unconverted, untransformable);
    EXPECT_EQ(report.HatchesRemoved, 1);
    EXPECT_TRUE(Erased(hatch));
    for (LcHandle e : untransformable)
        EXPECT_FALSE(Erased(e)) << "type " << EntType(e) << " stays";
    for (const auto& [handle, points] : expected)
        ExpectPoints(handle, points, qPrintable(QString::number(EntType(handle))));
    // Arcs, circles and rectangles became polylines in degrees.
    int replacements = 0;
    for (LcHandle e : Live(Model())) {
        if (std::find(before.begin(), before.end(), e) != before.end())
            continue;
        ++replacements;
        EXPECT_EQ(EntType(e), LC_ENT_POLYLINE);
        for (Pt p : Points(e)) {
            EXPECT_GT(p.x, 1.0);
            EXPECT_LT(p.x, 4.0);
            EXPECT_GT(p.y, 47.0);
            EXPECT_LT(p.y, 50.0);
        }
    }
    EXPECT_EQ(replacements, 3);
    EXPECT_TRUE(Erased(rect));
    EXPECT_FALSE(Erased(pl) || Erased(point) || Erased(text));
}

// Converting back right after converting: each entity once per run, so every
// point comes back where it was, and the second run reports nothing new.
TEST_F(ConversionTest, TwoConversionsInARowEachConvertEveryEntityOnce)
{
    const LcHandle a = Polyline({{652000, 6862000}, {652100, 6862050}});
    const LcHandle b = lcBlockAddPoint(Model(), 653000, 6863000);
    const LcHandle rect = lcBlockAddRect(Model(), 653200, 6863000, 20, 10, 0, 0);
    EXPECT_EQ(document->ConvertDrawing(), 3);
    Reverse();
    EXPECT_EQ(document->ConvertDrawing(), 3);
    EXPECT_TRUE(document->LastConversion.Unconverted.empty());
    const std::vector<Pt> pa = Points(a);
    ASSERT_EQ(pa.size(), 2u);
    EXPECT_NEAR(pa[1].x, 652100, 1e-3);
    EXPECT_NEAR(pa[1].y, 6862050, 1e-3);
    const std::vector<Pt> pb = Points(b);
    ASSERT_EQ(pb.size(), 1u);
    EXPECT_NEAR(pb[0].x, 653000, 1e-3);
    EXPECT_TRUE(Erased(rect));
    EXPECT_EQ(document->Selection->Count(), 0) << "the set is emptied after use";
}

// A point the library refuses leaves the whole entity as it was, and an arc
// it cannot convert is not replaced by a polyline.
TEST_F(ConversionTest, EntityWithARefusedPointStaysWholeAndIsReported)
{
    const LcHandle good = Polyline({{652000, 6862000}, {652100, 6862050}});
    const LcHandle half = Polyline({{652000, 6862000}, {1e12, 1e12}, {652100, 6862050}});
    const LcHandle rect = lcBlockAddRect(Model(), 1e12, 1e12, 20, 10, 0, 0);
    EXPECT_EQ(document->ConvertDrawing(), 1);
    EXPECT_EQ(document->LastConversion.Unconverted, (std::vector<LcHandle>{half, rect}));
    ExpectPoints(half, {{652000, 6862000}, {1e12, 1e12}, {652100, 6862050}}, "half");
    EXPECT_FALSE(Erased(rect));
    EXPECT_EQ(EntType(rect), LC_ENT_RECT);
    EXPECT_EQ(Live(Model()).size(), 3u) << "no polyline left behind by the refused rectangle";
    EXPECT_LT(Points(good)[0].x, 10.0);
}

TEST_F(ConversionTest, SameSystemsChangeNothingAndReportNothing)
{
    conversion().SetDestSystem(QStringLiteral("LT 93"));
    const LcHandle pl = Polyline({{652000, 6862000}, {652100, 6862050}});
    EXPECT_EQ(document->ConvertDrawing(), 0);
    EXPECT_TRUE(document->LastConversion.Unconverted.empty());
    ExpectPoints(pl, {{652000, 6862000}, {652100, 6862050}}, "polyline");
}

TEST_F(ConversionTest, SelectionConversionConvertsTheSelectedEntitiesOnly)
{
    const LcHandle a = Polyline({{652000, 6862000}, {652100, 6862050}});
    const LcHandle b = Polyline({{652000, 6862000}, {652100, 6862050}});
    const LcHandle c = lcBlockAddPoint(Model(), 653000, 6863000);
    EXPECT_EQ(document->ConvertSelection(), 0) << "nothing selected converts nothing";
    lcBlockSelectEnt(Model(), a, 1);
    lcBlockSelectEnt(Model(), c, 1);
    EXPECT_EQ(document->ConvertSelection(), 2);
    EXPECT_LT(Points(a)[0].x, 10.0);
    EXPECT_GT(Points(b)[0].x, 1000.0);
    EXPECT_LT(Points(c)[0].x, 10.0);
    EXPECT_EQ(lcBlockGetFirstSel(Model()), 0u) << "the engine selection is cleared";
}

// A selected hatch moves: the converted hatch replaces its source.
TEST_F(ConversionTest, SelectedHatchIsReplacedByItsConvertedHatch)
{
    const LcHandle hatch = AddHatch();
    lcBlockSelectEnt(Model(), hatch, 1);
    EXPECT_EQ(document->ConvertSelection(), 1);
    EXPECT_TRUE(Erased(hatch));
    const std::vector<LcHandle> live = Live(Model());
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(EntType(live[0]), LC_ENT_HATCH);
    double x = 0, y = 0;
    ASSERT_NE(lcHatchGetPoint(live[0], 0, &x, &y), 0);
    EXPECT_LT(x, 10.0);
    EXPECT_GT(y, 40.0);
}

// A text, a symbol and a point of a size converted to degrees keep their
// size on the ground: the text's baseline ends where the conversion takes
// its end, its box has the area the conversion gives the box in metres; the
// conversion back gives every first length and angle again.
TEST_F(ConversionTest, LengthsGoWithThePointsToDegreesAndBack)
{
    const LcHandle text = lcBlockAddText2(Model(), QStringLiteral("Parcelle 17"), 652000, 6862000, 0, 2, 1, 0.3, 0);
    const LcHandle shown = lcDrwAddBlock(Drawing(), QStringLiteral("SYMBOLE"), 0, 0);
    lcBlockAddLine(shown, -1, 0, 1, 0);
    const LcHandle symbol = lcBlockAddBlockRef(Model(), shown, 652050, 6862020, 1.5, 0.4);
    const LcHandle point = lcBlockAddPoint(Model(), 652080, 6862040);
    lcPropPutFloat(point, LC_PROP_POINT_SIZE, 2.0);
    const auto held = [&] {
        return std::vector<double>{lcPropGetFloat(text, LC_PROP_TEXT_HEIGHT),
                                   lcPropGetFloat(text, LC_PROP_TEXT_WIDTH_FACTOR),
                                   lcPropGetFloat(text, LC_PROP_TEXT_ANGLE),
                                   lcPropGetFloat(symbol, LC_PROP_BLKREF_SIZE_3536),
                                   lcPropGetFloat(symbol, LC_PROP_BLKREF_SIZE_3537),
                                   lcPropGetFloat(symbol, LC_PROP_BLKREF_ANGLE),
                                   lcPropGetFloat(point, LC_PROP_POINT_SIZE)};
    };
    const std::vector<double> first = held();
    const double height = lcPropGetFloat(text, LC_PROP_TEXT_HEIGHT);
    const double angle = lcPropGetFloat(text, LC_PROP_TEXT_ANGLE);
    const Pt start{lcPropGetFloat(text, LC_PROP_TEXT_BOX_X), lcPropGetFloat(text, LC_PROP_TEXT_BOX_Y)};
    const Pt end{lcPropGetFloat(text, LC_PROP_TEXT_X2), lcPropGetFloat(text, LC_PROP_TEXT_Y2)};
    const Pt top{start.x - std::sin(angle) * height, start.y + std::cos(angle) * height};
    const Pt a = Converted(start), b = Converted(end), c = Converted(top);
    const double area = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));

    EXPECT_EQ(document->ConvertDrawing(), 3);
    const double degrees = lcPropGetFloat(text, LC_PROP_TEXT_HEIGHT);
    EXPECT_GT(degrees, 1e-5) << "2 m are about 1.8e-5 degree of latitude";
    EXPECT_LT(degrees, 2e-5);
    // The library gives degrees to the microsecond of arc: a fifth of a
    // millimetre.
    EXPECT_NEAR(lcPropGetFloat(text, LC_PROP_TEXT_X2), b.x, 2e-9);
    EXPECT_NEAR(lcPropGetFloat(text, LC_PROP_TEXT_Y2), b.y, 2e-9);
    EXPECT_NEAR(degrees * lcPropGetFloat(text, LC_PROP_TEXT_WIDTH), area, 1e-5 * area);
    EXPECT_LT(lcPropGetFloat(symbol, LC_PROP_BLKREF_SIZE_3536), 1e-4);
    EXPECT_LT(lcPropGetFloat(point, LC_PROP_POINT_SIZE), 1e-4);

    Reverse();
    EXPECT_EQ(document->ConvertDrawing(), 3);
    const std::vector<double> back = held();
    // Within the library's rounding: a ten-thousandth of a metre over a
    // span of ten times the size.
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_NEAR(back[i], first[i], 1e-5 * std::max(1.0, std::fabs(first[i]))) << i;
}

// The document's point callback, as the batch hands it to the transforms.
TEST_F(ConversionTest, VertexCallbackWritesXAndYOnlyWhenConverted)
{
    double x = -1, y = -1, z = 7;
    EXPECT_EQ(ConvertVertexCallback(652000, 6862000, 3, &x, &y, &z, 0), 1);
    EXPECT_LT(x, 10.0);
    EXPECT_EQ(z, 7.0);
    x = y = -1;
    EXPECT_EQ(ConvertVertexCallback(1e12, 1e12, 3, &x, &y, &z, 0), 0);
    EXPECT_EQ(x, -1.0);
    conversion().SetDestSystem(QStringLiteral("LT 93"));
    EXPECT_EQ(ConvertVertexCallback(652000, 6862000, 3, &x, &y, &z, 0), 0);
    EXPECT_EQ(x, -1.0);
}

} // namespace
