// DrawingSyntheticTest.cpp: the entities of a small exchange written by the
// test, read in mode 1 into a drawing of the real engine: point blocks and
// their orientation, text alignment, angle and height, rings with holes and
// their fill, surfaces of several faces, the exchange selection, repeated
// communes, the class of an entity when two classes share a layer, the class
// blocks and the removal of hidden layers.
#include "tests/edigeo/DrawingFixture.h"
#include "tests/edigeo/SyntheticRecords.h"

#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/RepresentationFile.h"

#include <cmath>
#include <numbers>

using namespace drawingfixture;
using namespace syntheticrecords;

namespace {

// One exchange LOTB0<n> in a folder of its own: boundary stones (one turned
// by 100 grads), a line of two arcs, a parcel with a hole, a section of three
// faces (the last the larger, the second a ring of no area), a commune of
// two faces, a text of its own
// (WRI, HTA 2, VTA 3, DI3 0, DI4 1, no HEI).
class Exchange {
public:
    Exchange(const QString& root, int n, const QString& communeIdu)
    {
        lon = QStringLiteral("LOTB0%1").arg(n);
        folder = root + QStringLiteral("/x%1").arg(n);
        Write(QStringLiteral("E000AB01.THF"),
              {Rec("BOM", "E000AB01.THF"), Rec("LON", lon), Rec("DIN", "SE"), Rec("SCN", "SE"), Rec("GON", "SE"),
               Rec("GDN", "T1"), Rec("GDI", "M_1"), QStringLiteral("EOMT 00:")});
        QStringList dic;
        dic << Object("ID_N_OBJ_H_11_4_0", "H_11_4_0") << Object("ID_N_OBJ_H_11_2_0", "H_11_2_0")
            << Object("ID_N_OBJ_H_1_6_0", "H_1_6_0") << Object("ID_N_OBJ_Z_1_0_1", "Z_1_0_1")
            << Object("ID_N_OBJ_Z_1_0_2", "Z_1_0_2") << Object("ID_N_OBJ_Z_1_2_1", "Z_1_2_1");
        for (const char* a : {"IDU", "TEX", "HEI", "WRI", "DI3", "DI4", "HTA", "VTA", "ORI"})
            dic << Attribute(a);
        Write(lon + QStringLiteral("SE.DIC"), Member("SE.DIC", dic));
        QStringList scd;
        for (const char* a : {"IDU", "TEX", "HEI", "WRI", "DI3", "DI4", "HTA", "VTA", "ORI"})
            scd << ModelAttribute(a);
        scd << ModelObject("PARCELLE_id", "ID_N_OBJ_H_11_4_0", "ARE", {"IDU", "TEX"})
            << ModelObject("SECTION_id", "ID_N_OBJ_H_11_2_0", "ARE", {"TEX"})
            << ModelObject("COMMUNE_id", "ID_N_OBJ_H_1_6_0", "ARE", {"IDU"})
            << ModelObject("BORNE_id", "ID_N_OBJ_Z_1_0_1", "PCT", {"TEX", "ORI"})
            << ModelObject("TLINE_id", "ID_N_OBJ_Z_1_0_2", "LIN", {"TEX"})
            << ModelObject("ID_S_OBJ_Z_1_2_1", "ID_N_OBJ_Z_1_2_1", "PCT", {"WRI", "DI3", "DI4", "HTA", "VTA"});
        Write(lon + QStringLiteral("SE.SCD"), Member("SE.SCD", scd));
        Write(lon + QStringLiteral("SE.GEO"), Member("SE.GEO", {Rec("REL", "LAMB93")}));
        const auto square = [](double x, double y, double side) {
            QStringList cors;
            const double xs[] = {x, x + side, x + side, x, x};
            const double ys[] = {y, y, y + side, y + side, y};
            for (int i = 0; i < 5; ++i)
                cors << QStringLiteral("+%1;+%2;").arg(xs[i]).arg(ys[i]);
            return cors;
        };
        QStringList t1;
        t1 << Node("N1", "+100.;+200.;") << Node("N2", "+110.;+210.;") << Node("N3", "+5.;+6.;")
           << Arc("A1", {"+0.;+0.;", "+1.;+0.;"}) << Arc("A2", {"+2.;+1.;", "+1.;+0.;"})
           << Arc("A3", square(10, 10, 10)) << Arc("A4", square(12, 12, 2)) << Arc("A5", square(30, 30, 1))
           << Arc("A6", square(40, 40, 5)) << Arc("A7", square(60, 60, 3)) << Arc("A8", square(70, 70, 3))
           << Arc("A9", {"+50.;+50.;", "+51.;+51.;", "+52.;+52.;", "+50.;+50.;"})
           << Face("F1") << Face("F2") << Face("F3") << Face("F4") << Face("F5") << Face("F6")
           << Feature("B1", "BORNE_id", {{"TEX", "1"}}) << Feature("B2", "BORNE_id", {{"TEX", "2"}, {"ORI", "+100."}})
           << Feature("L1", "TLINE_id", {{"TEX", "voie"}})
           << Feature("P1", "PARCELLE_id", {{"IDU", "123000AB0012"}, {"TEX", "12"}})
           << Feature("S1", "SECTION_id", {{"TEX", "AB"}}) << Feature("C1", "COMMUNE_id", {{"IDU", communeIdu}})
           << Feature("W1", "ID_S_OBJ_Z_1_2_1",
                      {{"WRI", "Rue"}, {"DI3", "+0."}, {"DI4", "+1."}, {"HTA", "2"}, {"VTA", "3"}})
           << Link("K1", {"L;M_1;FEA;B1", "L;M_1;PNO;N1"}) << Link("K2", {"L;M_1;FEA;B2", "L;M_1;PNO;N2"})
           << Link("K3", {"L;M_1;FEA;L1", "L;M_1;PAR;A1", "L;M_1;PAR;A2"})
           << Link("K4", {"L;M_1;FEA;P1", "L;M_1;PFE;F1"}) << Link("K5", {"L;M_1;PFE;F1", "L;M_1;PAR;A4"})
           << Link("K6", {"L;M_1;PFE;F1", "L;M_1;PAR;A3"})
           << Link("K7", {"L;M_1;FEA;S1", "L;M_1;PFE;F2", "L;M_1;PFE;F6", "L;M_1;PFE;F3"})
           << Link("K8", {"L;M_1;PFE;F2", "L;M_1;PAR;A5"}) << Link("K9", {"L;M_1;PFE;F3", "L;M_1;PAR;A6"})
           << Link("K10", {"L;M_1;FEA;C1", "L;M_1;PFE;F4", "L;M_1;PFE;F5"})
           << Link("K11", {"L;M_1;PFE;F4", "L;M_1;PAR;A7"}) << Link("K12", {"L;M_1;PFE;F5", "L;M_1;PAR;A8"})
           << Link("K13", {"L;M_1;FEA;W1", "L;M_1;PNO;N3"}) << Link("K14", {"L;M_1;PFE;F6", "L;M_1;PAR;A9"});
        Write(lon + QStringLiteral("T1.VEC"), Member("T1.VEC", t1));
        thf = folder + QStringLiteral("/E000AB01.THF");
    }

    void Write(const QString& name, const QStringList& lines) { EXPECT_TRUE(WriteLines(folder + u'/' + name, lines)); }

    QString lon, folder, thf;
};

class DrawingSynthetic : public EngineSuite {
protected:
    void SetUp() override
    {
        EngineSuite::SetUp();
        drawing = std::make_unique<DrawnReading>();
    }
    void TearDown() override
    {
        drawing.reset();
        EngineSuite::TearDown();
    }

    cEDIGEO& Reader() { return *drawing->reader; }
    cDefinition* Class(const char* key) { return Reader().Classes.FindByKey(QString::fromLatin1(key)); }
    // The entities of the record of the class, in the record's order: the
    // first record of that class with entities.
    std::vector<LcHandle> EntitiesOf(const char* key, int nth = 0)
    {
        for (const auto& record : Reader().AttributeRecords)
            if (record->Class == Class(key) && nth-- == 0)
                return record->Entities;
        return {};
    }
    void ReadOne(const QString& idu = QStringLiteral("123"))
    {
        exchanges.push_back(std::make_unique<Exchange>(dir.path(), int(exchanges.size()), idu));
        drawing->Add(exchanges.back()->thf);
        drawing->ReadAll();
    }
    // A .DLX table with the given class lines, read into the reader's rows.
    void Table(const QStringList& lines)
    {
        const QString path = dir.path() + QStringLiteral("/table.dlx");
        ASSERT_TRUE(WriteLines(path, QStringList{QStringLiteral("QRX1.01"),
                                                 QStringLiteral("LAB|TYP|LATT|ATTV|LIB|LITT|ATTL|LAY|COU|TRA|BOR|BLO|VIS")}
                                         + lines));
        ASSERT_EQ(Reader().Classes.ReadDlx(path), lines.size());
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<Exchange>> exchanges;
    std::unique_ptr<DrawnReading> drawing;
};

} // namespace

TEST_F(DrawingSynthetic, PointsReferTheBlockOfTheirClassTurnedByTheirOrientation)
{
    ReadOne();
    cDefinition* stones = Class("Z_1_0_1|2");
    ASSERT_NE(stones, nullptr);
    // Without BLO the class takes its label, and the block is made holding
    // one point at the origin.
    EXPECT_EQ(stones->BLO, QStringLiteral("Z_1_0_1"));
    cBlock block;
    ASSERT_TRUE(block.FindByName(drawing->Drawing(), QStringLiteral("Z_1_0_1")));
    EXPECT_EQ(stones->BlockId, block.GetId());
    ASSERT_EQ(block.GetEntityCount(), 1);
    const LcHandle inside = lcBlockGetFirstEnt(block.GetHandle());
    EXPECT_EQ(EntType(inside), LC_ENT_POINT);
    EXPECT_EQ(cPoint(inside).GetX(), 0.0);
    EXPECT_EQ(lcPropGetHandle(inside, LC_PROP_ENT_LAYER), stones->Layer);

    const std::vector<LcHandle> first = EntitiesOf("Z_1_0_1|2", 0);
    const std::vector<LcHandle> second = EntitiesOf("Z_1_0_1|2", 1);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    cBlockRef a(first[0]), b(second[0]);
    EXPECT_EQ(a.GetRefBlock(), block.GetHandle());
    EXPECT_EQ(b.GetRefBlock(), block.GetHandle());
    EXPECT_EQ(a.GetX(), 100.0);
    EXPECT_EQ(a.GetY(), 200.0);
    EXPECT_EQ(a.GetAngle(), 0.0);
    EXPECT_NEAR(b.GetAngle(), std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(EntGetXData(b.Handle(), QStringLiteral("LOT")), QStringLiteral("0"));
}

TEST_F(DrawingSynthetic, TextTakesAlignmentAngleAndDefaultHeight)
{
    ReadOne();
    const std::vector<LcHandle> entities = EntitiesOf("Z_1_2_1|5");
    ASSERT_EQ(entities.size(), 1u);
    cText text(entities[0]);
    EXPECT_EQ(text.GetText(), QStringLiteral("Rue"));
    EXPECT_EQ(text.GetAlign(), 6);
    EXPECT_NEAR(text.GetAngle(), std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(text.GetHeight(), 1.0);
    double x = 0, y = 0;
    ASSERT_TRUE(InsertionOf(text.Handle(), x, y));
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(y, 6.0);
}

TEST_F(DrawingSynthetic, LineOfTwoArcsIsOnePolyline)
{
    ReadOne();
    const std::vector<LcHandle> entities = EntitiesOf("Z_1_0_2|3");
    ASSERT_EQ(entities.size(), 1u);
    const EdigeoChain points = VerticesOf(entities[0]);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(PointText(points[2].x, points[2].y), QStringLiteral("2.000 1.000"));
    EXPECT_FALSE(cPline(entities[0]).IsClosed());
}

TEST_F(DrawingSynthetic, ParcelWithAHoleOfAClassWithoutARowIsNotFilled)
{
    ReadOne();
    const std::vector<LcHandle> rings = EntitiesOf("H_11_4_0|4");
    ASSERT_EQ(rings.size(), 2u);
    // The hole was given first: the outer ring comes to the front.
    EXPECT_DOUBLE_EQ(RingOf(rings[0]).area, 100.0);
    EXPECT_EQ(RingOf(rings[0]).direction, 1);
    EXPECT_EQ(RingOf(rings[1]).direction, 0);
    for (LcHandle ring : rings) {
        EXPECT_TRUE(cPline(ring).IsClosed());
        // A class no row reaches is drawn as outlines: a fill in colour
        // value 0 would hide everything under it in black.
        EXPECT_FALSE(lcPropGetBool(ring, LC_PROP_PLINE_FILLED));
        EXPECT_FALSE(lcPropGetBool(ring, LC_PROP_PLINE_FLAG_3311));
    }
}

TEST_F(DrawingSynthetic, RowWithoutBorderAndWithFillSwitch)
{
    // BOR -1: no fill; TRA 1, COU 3: the class colour, under the drawing.
    Table({QStringLiteral("H_11_4_0|4||||||H_11_4_0|3|1|-1||1|")});
    ReadOne();
    const std::vector<LcHandle> rings = EntitiesOf("H_11_4_0|4");
    ASSERT_EQ(rings.size(), 2u);
    for (LcHandle ring : rings) {
        EXPECT_FALSE(lcPropGetBool(ring, LC_PROP_PLINE_FILLED));
        EXPECT_TRUE(lcPropGetBool(ring, LC_PROP_PLINE_FLAG_3311));
        EXPECT_EQ(lcPropGetInt(ring, LC_PROP_ENT_INT_3009), 3);
    }
    // Sent to the bottom in list order: the last of the list is drawn first.
    EXPECT_EQ(lcBlockGetFirstEnt(drawing->Model()), rings[1]);
    EXPECT_EQ(lcBlockGetNextEnt(drawing->Model(), rings[1]), rings[0]);
    // Without TRA the rings stay where they were made.
    const std::vector<LcHandle> section = EntitiesOf("H_11_2_0|4");
    ASSERT_EQ(section.size(), 3u);
    EXPECT_FALSE(lcPropGetBool(section[0], LC_PROP_PLINE_FLAG_3311));
}

TEST_F(DrawingSynthetic, SectionOfThreeFacesPutsTheLargerRingFirst)
{
    ReadOne();
    const std::vector<LcHandle> rings = EntitiesOf("H_11_2_0|4");
    ASSERT_EQ(rings.size(), 3u);
    // The last face's ring swapped places with the first one's.
    EXPECT_DOUBLE_EQ(cPline(rings[0]).GetArea(), 25.0);
    EXPECT_DOUBLE_EQ(cPline(rings[1]).GetArea(), 0.0);
    EXPECT_DOUBLE_EQ(cPline(rings[2]).GetArea(), 1.0);
    // Apart from each other: none is a hole.
    EXPECT_EQ(RingOf(rings[0]).direction, 1);
    EXPECT_EQ(RingOf(rings[2]).direction, 1);
    // The ring of no area was asked for direction 1 by its face and the
    // next one, and turned over each time: it runs as given.
    QStringList flat;
    for (const stEDIPoint& p : VerticesOf(rings[1]))
        flat.append(PointText(p.x, p.y));
    EXPECT_EQ(flat.join(u';'), QStringLiteral("50.000 50.000;51.000 51.000;52.000 52.000;50.000 50.000"));
    // The header lists them in the order they were made.
    const cSelect& made = Reader().Headers.at(0)->Entities;
    EXPECT_LT(made.IndexOf(rings[2]), made.IndexOf(rings[1]));
    EXPECT_LT(made.IndexOf(rings[1]), made.IndexOf(rings[0]));
}

TEST_F(DrawingSynthetic, EveryEntityCarriesItsExchangeAndRecord)
{
    ReadOne();
    ReadOne(QStringLiteral("456"));
    ASSERT_EQ(Reader().Headers.size(), 2u);
    int counted = 0;
    for (const auto& record : Reader().AttributeRecords) {
        for (LcHandle entity : record->Entities) {
            ++counted;
            EXPECT_EQ(Reader().AttributesOf(entity), record.get());
            const QString lot = EntGetXData(entity, QStringLiteral("LOT"));
            const int header = Reader().Headers.at(0)->Entities.Contains(entity) ? 0 : 1;
            EXPECT_TRUE(Reader().Headers.at(size_t(header))->Entities.Contains(entity));
            EXPECT_EQ(lot, QString::number(header));
        }
    }
    EXPECT_EQ(counted, Reader().Headers.at(0)->Entities.Count() + Reader().Headers.at(1)->Entities.Count());
    // 2 stones, 1 line, 2 parcel rings, 3 section rings, 2 commune rings, 1 text.
    EXPECT_EQ(Reader().Headers.at(0)->Entities.Count(), 11);
    EXPECT_EQ(Reader().GraphicsCreated, 22);
}

TEST_F(DrawingSynthetic, SelectLotSelectsOneExchange)
{
    ReadOne();
    ReadOne(QStringLiteral("456"));
    cSelect target;
    Reader().SelectLot(1, &target);
    const cSelect& second = Reader().Headers.at(1)->Entities;
    EXPECT_EQ(target.Count(), second.Count());
    for (int32_t i = 0; i < second.Count(); ++i)
        EXPECT_TRUE(target.Contains(second.Item(i)));
    for (LcHandle entity : drawing->ModelEntities())
        EXPECT_EQ(cEnt(entity).PropBool(3029), second.Contains(entity));
    // An exchange that was not read selects nothing more.
    cSelect none;
    Reader().SelectLot(2, &none);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(DrawingSynthetic, RepeatedCommuneLosesAllItsRingsAndOnlyThose)
{
    Reader().OptDropDuplicateCommunes = 1;
    ReadOne(QStringLiteral("123"));
    ReadOne(QStringLiteral("123"));
    ReadOne(QStringLiteral(""));
    ReadOne(QStringLiteral(""));
    // The first commune keeps both its rings (they share its record and its
    // IDU); the repeated one loses both, and they leave its record and its
    // header; communes without IDU stay.
    const std::vector<LcHandle> first = EntitiesOf("H_1_6_0|4", 0);
    EXPECT_EQ(first.size(), 2u);
    for (LcHandle ring : first)
        EXPECT_FALSE(lcPropGetBool(ring, LC_PROP_ENT_FLAG_3027));
    EXPECT_TRUE(EntitiesOf("H_1_6_0|4", 1).empty());
    EXPECT_EQ(Reader().Headers.at(1)->Entities.Count(), 9);
    EXPECT_EQ(EntitiesOf("H_1_6_0|4", 2).size(), 2u);
    EXPECT_EQ(EntitiesOf("H_1_6_0|4", 3).size(), 2u);
    int communeRings = 0;
    for (LcHandle entity : drawing->ModelEntities())
        communeRings += lcPropGetHandle(entity, LC_PROP_ENT_LAYER) == Class("H_1_6_0|4")->Layer;
    EXPECT_EQ(communeRings, 6);
}

TEST_F(DrawingSynthetic, ClassOfAnEntityIsItsRecordsWhenClassesShareALayer)
{
    // Both the stones and the lines go onto the parcel layer.
    Table({QStringLiteral("Z_1_0_1|2||||||H_11_4_0|7|0|-1||1|"),
           QStringLiteral("Z_1_0_2|3||||||H_11_4_0|7|0|-1||1|")});
    ReadOne();
    cDefinition* parcels = Class("H_11_4_0|4");
    cDefinition* stones = Class("Z_1_0_1|2");
    cDefinition* lines = Class("Z_1_0_2|3");
    ASSERT_TRUE(parcels && stones && lines);
    ASSERT_EQ(stones->Layer, parcels->Layer);
    ASSERT_EQ(lines->Layer, parcels->Layer);
    const LcHandle stone = EntitiesOf("Z_1_0_1|2").at(0);
    const LcHandle line = EntitiesOf("Z_1_0_2|3").at(0);
    EXPECT_EQ(lcPropGetHandle(line, LC_PROP_ENT_LAYER), parcels->Layer);
    EXPECT_EQ(Reader().ClassOfEntity(stone), stones);
    EXPECT_EQ(Reader().ClassOfEntity(line), lines);
    EXPECT_EQ(Reader().ClassKindOf(line), 3);
    EXPECT_EQ(Reader().ClassCodeOf(stone), QStringLiteral("Z_1_0_1"));
    // The layer answers the first class in key order that draws on it, as
    // an entity of that layer without a record does.
    EXPECT_EQ(Reader().ClassOfLayer(parcels->Layer), parcels);
    const LcHandle bare = lcBlockAddPoint(drawing->Model(), 1, 1);
    lcPropPutHandle(bare, LC_PROP_ENT_LAYER, parcels->Layer);
    EXPECT_EQ(Reader().ClassOfEntity(bare), Reader().ClassOfLayer(parcels->Layer));
    // Outside mode 1 no entity has a class; the layer still has one.
    Reader().SetMode(2);
    EXPECT_EQ(Reader().ClassOfEntity(stone), nullptr);
    EXPECT_EQ(Reader().ClassOfLayer(parcels->Layer), parcels);
}

TEST_F(DrawingSynthetic, ClassBlockGetsItsPointOnlyWhenMadeEmpty)
{
    const LcHandle drawingHandle = drawing->Drawing();
    cLayer layer;
    const LcHandle layerHandle = layer.FindOrAdd(drawingHandle, QStringLiteral("L"), QStringLiteral("7"), 0, 0);
    bool added = false;
    const LcHandle block = ClassSymbolBlock(drawingHandle, QStringLiteral("SYM"), layerHandle, &added);
    ASSERT_NE(block, 0u);
    EXPECT_TRUE(added);
    // Applying the class again (a representation edit, a table load) finds
    // the block with its point and adds none.
    EXPECT_EQ(ClassSymbolBlock(drawingHandle, QStringLiteral("SYM"), layerHandle, &added), block);
    EXPECT_FALSE(added);
    EXPECT_EQ(cBlock(block).GetEntityCount(), 1);
    // A block that shows something of its own (a prototype symbol) gets nothing.
    const LcHandle symbol = lcDrwAddBlock(drawingHandle, QStringLiteral("CROIX"), 0, 0);
    lcBlockAddPolyline(symbol, 0, 0, 0);
    EXPECT_EQ(ClassSymbolBlock(drawingHandle, QStringLiteral("CROIX"), layerHandle, &added), symbol);
    EXPECT_FALSE(added);
    EXPECT_EQ(cBlock(symbol).GetEntityCount(), 1);
}

TEST_F(DrawingSynthetic, HiddenLayersGoWithTheirEntities)
{
    ReadOne();
    cDefinition* lines = Class("Z_1_0_2|3");
    const LcHandle line = EntitiesOf("Z_1_0_2|3").at(0);
    cLayer(lines->Layer).SetVisible(false);
    Reader().DeleteHiddenLayers();
    EXPECT_EQ(lines->Layer, 0u);
    EXPECT_TRUE(EntitiesOf("Z_1_0_2|3").empty());
    EXPECT_FALSE(Reader().Headers.at(0)->Entities.Contains(line));
    EXPECT_EQ(cLayer().FindByName(drawing->Drawing(), QStringLiteral("Z_1_0_2")), 0u);
    EXPECT_EQ(int(drawing->ModelEntities().size()), 10);
}

TEST_F(DrawingSynthetic, NothingOutsideModeOne)
{
    Reader().SetMode(0);
    std::vector<LcHandle> list{1};
    cVEC record;
    EXPECT_EQ(Reader().CreatePoint(record, 0, list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Reader().CreateText(record, 0, list), 0u);
    EXPECT_EQ(Reader().CreatePolylines(record, list, 0), 0);
    EXPECT_TRUE(drawing->ModelEntities().empty());
}

TEST_F(DrawingSynthetic, FinishFaceOnPolylinesOfTheDrawing)
{
    const auto ring = [&](double x, double y, double side) {
        const LcHandle pline = lcBlockAddPolyline(drawing->Model(), 0, 1, 0);
        for (auto [px, py] : {std::pair{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}})
            lcPlineAddVer(pline, 0, px, py);
        return pline;
    };
    const LcHandle hole = ring(2, 2, 1);
    const LcHandle outer = ring(0, 0, 10);
    const LcHandle apart = ring(20, 0, 1);
    std::vector<LcHandle> list{hole, outer, apart};
    Reader().FinishFace(list);
    EXPECT_EQ(list, (std::vector<LcHandle>{outer, hole, apart}));
    EXPECT_EQ(RingOf(hole).direction, 0);
    EXPECT_EQ(RingOf(apart).direction, 1);
    EXPECT_EQ(cEDIGEO::IsInside(outer, hole), 1);
    EXPECT_EQ(cEDIGEO::IsInside(outer, apart), 0);
    EXPECT_EQ(cEDIGEO::IsInside(outer, lcBlockAddPoint(drawing->Model(), 1, 1)), -1);
    // A class without fill switch leaves the polylines as they are.
    cDefinition plain;
    EXPECT_EQ(Reader().FillFaces(plain, list), 0);
    EXPECT_FALSE(lcPropGetBool(outer, LC_PROP_PLINE_FLAG_3311));
}
