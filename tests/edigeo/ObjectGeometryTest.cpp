// ObjectGeometryTest.cpp: arcs chained into lines and rings, the even-odd
// ring test, the order and directions of a surface's rings, text alignment
// and angle; on small cases and on the real objects that need them (two
// disjoint arcs of a TLINE, the two-ring face of 25354-AK01, the diagonal
// text of the EDAB01 exchange).
#include "tests/edigeo/ExchangeFixture.h"

#include "edigeo/ObjectGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace exchangefixture;

namespace {

stEDIPoint P(double x, double y, double z = 0.0)
{
    return stEDIPoint{x, y, z};
}

// "x,y x,y ..." of a chain, for readable failures.
std::string Text(const EdigeoChain& chain)
{
    QStringList items;
    for (const stEDIPoint& p : chain)
        items.append(QStringLiteral("%1,%2").arg(p.x).arg(p.y));
    return items.join(u' ').toStdString();
}

std::vector<std::string> Chain(std::vector<EdigeoChain> arcs)
{
    std::vector<const EdigeoChain*> list;
    for (const EdigeoChain& arc : arcs)
        list.push_back(&arc);
    std::vector<EdigeoChain> chains;
    ChainPointLists(list, chains);
    EXPECT_TRUE(list.empty());
    std::vector<std::string> texts;
    for (const EdigeoChain& chain : chains)
        texts.push_back(Text(chain));
    return texts;
}

struct ChainCase {
    const char* name;
    std::vector<EdigeoChain> arcs;
    std::vector<std::string> chains;
};

class ChainArcsCases : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainArcsCases, GiveTheChainsInOrder)
{
    EXPECT_EQ(Chain(GetParam().arcs), GetParam().chains);
}

// A = (0,0), B = (1,0), C = (1,1), D = (0,1).
INSTANTIATE_TEST_SUITE_P(
    ObjectGeometry, ChainArcsCases,
    ::testing::Values(
        ChainCase{"AB_CB_CD_makeOneLine", {{P(0, 0), P(1, 0)}, {P(1, 1), P(1, 0)}, {P(1, 1), P(0, 1)}},
                  {"0,0 1,0 1,1 0,1"}},
        ChainCase{"DisjointArcsMakeTwoLines", {{P(0, 0), P(1, 0)}, {P(5, 5), P(6, 5)}},
                  {"0,0 1,0", "5,5 6,5"}},
        // F = B: the arc goes in front as it is.
        ChainCase{"ArcEndingAtTheStartGoesInFront", {{P(1, 0), P(1, 1)}, {P(0, 0), P(0.5, 0), P(1, 0)}},
                  {"0,0 0.5,0 1,0 1,1"}},
        // F = A: the arc goes in front reversed.
        ChainCase{"ArcStartingAtTheStartGoesInFrontReversed", {{P(1, 0), P(1, 1)}, {P(1, 0), P(2, 0), P(3, 0)}},
                  {"3,0 2,0 1,0 1,1"}},
        // Both L = A and F = B hold: the end of the chain is tried first.
        ChainCase{"TheEndOfTheChainIsTriedFirst", {{P(0, 0), P(1, 0)}, {P(1, 0), P(0, 0)}},
                  {"0,0 1,0 0,0"}},
        // After each arc taken the scan starts again from the front.
        ChainCase{"ScanRestartsFromTheFront", {{P(0, 0), P(1, 0)}, {P(2, 0), P(3, 0)}, {P(1, 0), P(2, 0)}},
                  {"0,0 1,0 2,0 3,0"}},
        ChainCase{"EqualWithinOneTenBillionth", {{P(0, 0), P(1, 0)}, {P(1 + 5e-11, -5e-11), P(2, 0)}},
                  {"0,0 1,0 2,0"}},
        ChainCase{"NotEqualAtTwoTenBillionths", {{P(0, 0), P(1, 0)}, {P(1 + 2e-10, 0), P(2, 0)}},
                  {"0,0 1,0", "1,0 2,0"}},
        ChainCase{"ZIsNotCompared", {{P(0, 0, 1), P(1, 0, 1)}, {P(1, 0, 9), P(2, 0, 9)}}, {"0,0 1,0 2,0"}},
        // An arc with a single point is dropped and ends the chain; the next
        // chain starts with the arc then at the front.
        ChainCase{"OnePointArcEndsTheChain", {{P(0, 0), P(1, 0)}, {P(7, 7)}, {P(1, 0), P(2, 0)}},
                  {"0,0 1,0", "1,0 2,0"}},
        ChainCase{"ArcsWithoutPointsDoNotStartAChain", {{}, {}, {P(0, 0), P(1, 0)}}, {"0,0 1,0"}},
        ChainCase{"NoArcWithPointsMakesNoChain", {{}, {}}, {}},
        ChainCase{"ClosedRingFromTwoArcs", {{P(0, 0), P(1, 0), P(1, 1)}, {P(0, 0), P(0, 1), P(1, 1)}},
                  {"0,0 1,0 1,1 0,1 0,0"}}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

TEST(ObjectGeometry, ChainArcsKeepsTheZOfEveryPoint)
{
    const EdigeoChain a{P(0, 0, 1), P(1, 0, 2)};
    const EdigeoChain b{P(2, 0, 4), P(1, 0, 3)};
    std::vector<const EdigeoChain*> list{&a, &b};
    std::vector<EdigeoChain> chains;
    ChainPointLists(list, chains);
    ASSERT_EQ(chains.size(), 1u);
    ASSERT_EQ(chains[0].size(), 3u);
    EXPECT_EQ(chains[0][2].z, 4.0);
}

const EdigeoChain kSquare{P(0, 0), P(0, 10), P(10, 10), P(10, 0), P(0, 0)};

struct InsideCase {
    const char* name;
    EdigeoChain outer, inner;
    int answer;
};

class IsInsideCases : public ::testing::TestWithParam<InsideCase> {};

TEST_P(IsInsideCases, CountTheEdgesBelow)
{
    EXPECT_EQ(IsInsideRing(GetParam().outer, GetParam().inner), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    ObjectGeometry, IsInsideCases,
    ::testing::Values(
        InsideCase{"HoleInside", kSquare, {P(2, 2), P(2, 3), P(3, 3), P(2, 2)}, 1},
        InsideCase{"RingOutside", kSquare, {P(20, 2), P(20, 3), P(21, 3), P(20, 2)}, 0},
        // Vertex 0 is never tried: only index 1 and on decide.
        InsideCase{"FirstVertexIsNotTried", kSquare, {P(50, 50), P(2, 2), P(3, 3)}, 1},
        // A vertex on an end of an outer edge is given up for the next.
        InsideCase{"SharedVertexIsGivenUp", kSquare, {P(0, 0), P(10, 10), P(20, 20)}, 0},
        InsideCase{"EveryVertexGivenUp", kSquare, {P(5, 5), P(0, 10), P(10, 0)}, -1},
        InsideCase{"SingleVertexIsGivenUp", kSquare, {P(5, 5)}, -1},
        // Without the closing edge, an outer ring that does not end on its
        // first vertex leaves its last side out: (5, 5) sees no edge below.
        InsideCase{"NoClosingEdge", {P(0, 0), P(0, 10), P(10, 10), P(10, 0)}, {P(0, 0), P(5, 5)}, 0}),
    [](const ::testing::TestParamInfo<InsideCase>& info) { return std::string(info.param.name); });

EdigeoChain Square(double x, double y, double side, bool clockwise)
{
    EdigeoChain ring{P(x, y), P(x, y + side), P(x + side, y + side), P(x + side, y), P(x, y)};
    if (!clockwise)
        std::reverse(ring.begin(), ring.end());
    return ring;
}

TEST(ObjectGeometry, RingDirectionIsTheEnginesClockwiseFlag)
{
    EXPECT_EQ(RingDirection(Square(0, 0, 1, true)), 1);
    EXPECT_EQ(RingDirection(Square(0, 0, 1, false)), 0);
    EXPECT_DOUBLE_EQ(RingArea(Square(0, 0, 3, false)), 9.0);
    EXPECT_EQ(RingArea({P(0, 0), P(1, 1)}), 0.0);
}

TEST(ObjectGeometry, OuterRingFirstAndTheHoleAgainstIt)
{
    cSurfaceRings surface;
    // The hole given first and with the outer ring's direction.
    surface.AddFace({Square(2, 2, 1, true), Square(0, 0, 10, false)});
    const auto& rings = surface.Rings();
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_DOUBLE_EQ(rings[0].Area, 100.0);
    EXPECT_EQ(rings[0].Direction, 1);
    EXPECT_EQ(rings[0].Source, 1);
    EXPECT_EQ(rings[1].Direction, 0);
    EXPECT_EQ(RingDirection(rings[0].DrawnPoints()), 1);
    EXPECT_EQ(RingDirection(rings[1].DrawnPoints()), 0);
}

TEST(ObjectGeometry, LargestRingSwapsWithTheFrontOnly)
{
    cSurfaceRings surface;
    // Areas 1, 4, 9, 4: the walk swaps 4 then 9 with the front, giving 9, 1, 4, 4
    // (the 1 goes where the 4 was, the 4 where the 9 was).
    surface.AddFace({Square(0, 0, 1, true), Square(10, 0, 2, true), Square(20, 0, 3, true), Square(30, 0, 2, true)});
    std::vector<int> order;
    for (const auto& ring : surface.Rings())
        order.push_back(ring.Source);
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1, 3}));
    for (const auto& ring : surface.Rings())
        EXPECT_EQ(ring.Direction, 1) << ring.Source;
}

TEST(ObjectGeometry, EqualAreasKeepTheEarlierRing)
{
    cSurfaceRings surface;
    surface.AddFace({Square(0, 0, 2, true), Square(10, 0, 2, true)});
    EXPECT_EQ(surface.Rings()[0].Source, 0);
}

TEST(ObjectGeometry, LaterFaceWithALargerRingTakesTheFront)
{
    cSurfaceRings surface;
    surface.AddFace({Square(1, 1, 2, true)});
    surface.AddFace({Square(5, 5, 1, true)});
    ASSERT_EQ(surface.Rings()[0].Source, 0);
    EXPECT_EQ(surface.Rings()[1].Direction, 1); // outside the first ring
    surface.AddFace({Square(0, 0, 10, true)});
    const auto& rings = surface.Rings();
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(rings[0].Source, 2);
    // Both earlier rings lie in the new front: holes now.
    EXPECT_EQ(rings[1].Direction, 0);
    EXPECT_EQ(rings[2].Direction, 0);
    EXPECT_EQ(surface.FaceCount(), 3);
}

TEST(ObjectGeometry, OpenRingOfAnEarlierFaceGetsItsClosingVertex)
{
    cSurfaceRings surface;
    // A ring whose arcs do not close, then a second face.
    surface.AddFace({{P(0, 0), P(0, 10), P(10, 10), P(10, 0)}});
    EXPECT_FALSE(surface.Rings()[0].ClosingVertexAdded);
    surface.AddFace({Square(2, 2, 1, true)});
    const auto& outer = surface.Rings()[0];
    EXPECT_TRUE(outer.ClosingVertexAdded);
    ASSERT_EQ(outer.Points.size(), 5u);
    EXPECT_TRUE(SamePlanPoint(outer.Points.back(), outer.Points.front()));
    // The last face's rings keep their points until a next face comes.
    EXPECT_FALSE(surface.Rings()[1].ClosingVertexAdded);
    EXPECT_EQ(surface.Rings()[1].Points.size(), 5u);
}

TEST(ObjectGeometry, FlatRingIsTurnedAtEveryFace)
{
    // A ring of no area (38003-0A04 has one that runs there and back) never
    // reads direction 1: each face's request for it turns the ring over.
    cSurfaceRings surface;
    surface.AddFace({{P(5, 5), P(6, 6), P(7, 7), P(5, 5)}});
    const auto first = [&] {
        for (const auto& ring : surface.Rings())
            if (ring.Source == 0)
                return Text(ring.DrawnPoints());
        return std::string();
    };
    EXPECT_TRUE(surface.Rings()[0].Flat);
    EXPECT_EQ(first(), "5,5 7,7 6,6 5,5");
    surface.AddFace({Square(20, 20, 1, true)});
    EXPECT_EQ(first(), "5,5 6,6 7,7 5,5");
    surface.AddFace({Square(30, 30, 1, true)});
    EXPECT_EQ(first(), "5,5 7,7 6,6 5,5");
}

struct AlignmentCase {
    int hta, vta, alignment;
};

TEST(ObjectGeometry, TextAlignmentTable)
{
    const AlignmentCase cases[] = {
        {1, 3, 6}, {2, 3, 6}, {1, 4, 3}, {2, 4, 3}, {3, 1, 1}, {3, 5, 1}, {3, 6, 1}, {3, 2, 7}, {3, 3, 7},
        {3, 4, 4}, {4, 1, 8}, {4, 2, 8}, {4, 3, 8}, {4, 5, 8}, {4, 4, 5}, {4, 6, 2}, {1, 1, 0}, {0, 0, 0},
        {2, 1, 0}, {5, 5, 0}, {1, 5, 0},
    };
    for (const AlignmentCase& c : cases)
        EXPECT_EQ(TextAlignment(c.hta, c.vta), c.alignment) << c.hta << " " << c.vta;
}

struct TextAngleCase {
    const char* name;
    double di3, di4, angle;
};

void PrintTo(const TextAngleCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextAngleTable : public ::testing::TestWithParam<TextAngleCase> {};

// Both components choose the quadrant: a text running to the left is half a
// turn from one running to the right.
TEST_P(TextAngleTable, DirectionGivesTheAngle)
{
    const TextAngleCase& c = GetParam();
    EXPECT_NEAR(TextAngle(c.di3, c.di4), c.angle, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(ObjectGeometry, TextAngleTable,
                         ::testing::Values(TextAngleCase{"Right", 1.0, 0.0, 0.0},
                                           TextAngleCase{"Up", 0.0, 1.0, std::numbers::pi / 2},
                                           TextAngleCase{"Left", -1.0, 0.0, std::numbers::pi},
                                           TextAngleCase{"UpLeft", -0.5, 0.5, 3 * std::numbers::pi / 4},
                                           TextAngleCase{"Down", 0.0, -1.0, -std::numbers::pi / 2},
                                           TextAngleCase{"NoDirection", 0.0, 0.0, 0.0},
                                           TextAngleCase{"Diagonal", 0.707107, 0.707107, std::numbers::pi / 4}),
                         [](const ::testing::TestParamInfo<TextAngleCase>& info) { return std::string(info.param.name); });

// ---- On real objects

struct StoreChains {
    std::map<QString, std::vector<EdigeoChain>> byRid; // object RID -> chains of its arcs
    std::map<QString, std::vector<std::vector<EdigeoChain>>> facesByRid; // surface RID -> rings per face
    std::map<QString, stEdigeoText> texts;
    std::map<QString, stEDIPoint> points;
    std::map<QString, QStringList> arcRids; // object RID -> RIDs of its linked arcs
};

StoreChains ReadChains(const QString& thf, const QString& archive = QString())
{
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    StoreChains result;
    cEDIGEO reader;
    Feedback feedback;
    reader.Feedback = &feedback;
    feedback.OnStore = [&](cTHF& header, clVEC& store) {
        for (const auto& [key, record] : store.Features) {
            const QString rid = RidOf(*record, header);
            result.byRid[rid] = ArcChainsOf(*record);
            std::vector<cVEC*> arcs;
            record->LinkedOfKind(arcs, 1);
            for (const cVEC* arc : arcs)
                result.arcRids[rid].append(RidOf(*arc, header));
            std::vector<cVEC*> faces;
            record->LinkedOfKind(faces, 3);
            for (const cVEC* face : faces)
                result.facesByRid[rid].push_back(ArcChainsOf(*face));
            stEDIPoint point;
            if (ObjectPoint(*record, point))
                result.points[rid] = point;
            if (record->Model && record->Model->Dic && record->Model->Dic->LAB.startsWith(QLatin1String("Z_1_2_")))
                result.texts[rid] = ReadEdigeoText(*record, reader.Model);
        }
    };
    EXPECT_EQ(Read(reader, thf, archive), 0);
    return result;
}

TEST(ObjectGeometryReal, TlineOfTwoDisjointArcsGivesTwoChains)
{
    const StoreChains store = ReadChains(TestData(QStringLiteral("geotools-EDAB01/E000AB01.THF")));
    QString tline;
    for (const auto& [rid, arcs] : store.arcRids)
        if (arcs.contains(QStringLiteral("Arc_434464_1")) && arcs.contains(QStringLiteral("Arc_434464_3")))
            tline = rid;
    ASSERT_FALSE(tline.isEmpty());
    EXPECT_EQ(store.arcRids.at(tline).size(), 2);
    ASSERT_EQ(store.byRid.at(tline).size(), 2u);
    for (const EdigeoChain& chain : store.byRid.at(tline))
        EXPECT_GE(chain.size(), 2u);
}

TEST(ObjectGeometryReal, FaceWithTwoDisjointClosedArcsGivesTwoRings)
{
    const RealExchange ak01 = [] {
        for (const RealExchange& e : RealExchanges())
            if (e.folder == QLatin1String("qgiscadastre-25354-AK01"))
                return e;
        return RealExchange{};
    }();
    ASSERT_FALSE(ak01.archive.isEmpty());
    const StoreChains store = ReadChains(ak01.thf, ak01.archive);
    int disjoint = 0, nested = 0;
    for (const auto& [rid, faces] : store.facesByRid) {
        for (const std::vector<EdigeoChain>& rings : faces) {
            for (const EdigeoChain& ring : rings)
                EXPECT_TRUE(SamePlanPoint(ring.front(), ring.back())) << rid.toStdString();
            if (rings.size() != 2)
                continue;
            const int in01 = IsInsideRing(rings[0], rings[1]);
            const int in10 = IsInsideRing(rings[1], rings[0]);
            disjoint += in01 == 0 && in10 == 0;
            nested += in01 != in10;
        }
    }
    // The TRONFLUV face whose two closed arcs do not touch, and the two
    // parcels with a hole (OGR: 144 rings, 2 of them inner, for 142 parcels).
    EXPECT_EQ(disjoint, 1);
    EXPECT_GE(nested, 2);
}

TEST(ObjectGeometryReal, DiagonalTextOfTheEdab01Exchange)
{
    const StoreChains store = ReadChains(TestData(QStringLiteral("geotools-EDAB01/E000AB01.THF")));
    int diagonal = 0;
    for (const auto& [rid, text] : store.texts) {
        if (std::fabs(text.DI3 - 0.707107) < 1e-9 && std::fabs(text.DI4 - 0.707107) < 1e-9) {
            ++diagonal;
            EXPECT_NEAR(text.Angle(), std::numbers::pi / 4, 1e-6) << rid.toStdString();
        }
        // Every text of the real data is aligned HTA 1, VTA 1.
        EXPECT_EQ(text.Alignment(), 0) << rid.toStdString();
    }
    EXPECT_GE(diagonal, 1);
}

} // namespace
