// ReaderDrawingTest.cpp: what the reader does in the drawing of the active
// document, over the real engine: the class layers with their column list
// and representation, repeated communes erased and taken out of their
// records, the attribute record of an entity, the classes of entities and
// layers, the exchange selection, empty layers, export marks, and the text
// style a Reset sets.
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/DataString.h"
#include "edigeo/RepresentationFile.h"
#include "tests/drawing/document/DocumentFixture.h"
#include "tests/edigeo/TmpFixture.h"

using namespace exchangefixture;
using namespace tmpfixture;

namespace {

const QString kEdab01 = TestData(QStringLiteral("geotools-EDAB01/E000AB01.THF"));

class ReaderDrawing : public doctest::DocumentTest {
protected:
    // A vector record of a class standing for a real object: the model
    // entry's slots, with value for the slot labelled code.
    static std::unique_ptr<cVEC> Record(cDefinition& definition, const QString& code, const QString& value)
    {
        auto record = std::make_unique<cVEC>();
        record->Kind = 4;
        record->Model = definition.Model;
        record->Class = &definition;
        for (int slot = 0; slot < definition.Model->AttributeCount; ++slot) {
            record->AttributeEntries.push_back(definition.Model->Attributes[size_t(slot)]);
            record->Values.append(record->AttributeCode(slot) == code ? value : QString());
        }
        record->ATC = definition.Model->AttributeCount;
        return record;
    }

    LcHandle EntityOn(const cDefinition& definition, double x)
    {
        const LcHandle line = Polyline({{x, 0}, {x + 1, 1}});
        lcPropPutHandle(line, LC_PROP_ENT_LAYER, definition.Layer);
        return line;
    }

    TempFolderScope temp;
};

} // namespace

// Every class gets its layer: the name, the column list in the data string,
// the tree parent and category of class layers.
TEST_F(ReaderDrawing, ClassLayersAreMadeInTheDrawing)
{
    cEDIGEO reader;
    BatchRead(reader, {{kEdab01, QString()}}, 3);
    for (const cDefinition* definition : reader.Classes.InKeyOrder()) {
        ASSERT_NE(definition->Layer, 0u) << definition->GetKey().toStdString();
        cLayer layer(definition->Layer);
        EXPECT_EQ(layer.GetName(), definition->LayerName());
        EXPECT_EQ(definition->LAY, definition->LayerName());
        EXPECT_EQ(definition->LayerId, layer.GetId());
        EXPECT_EQ(layer.GetColumnDefs(), definition->Model->ColumnList());
        EXPECT_EQ(layer.GetParentId(), LC_LAYER_PARENT_CLASS);
        EXPECT_EQ(layer.GetGisType(), LC_LAYER_CATEGORY_CLASS);
        EXPECT_EQ(reader.ClassOfLayer(definition->Layer), definition);
        EXPECT_EQ(reader.Classes.FindByLayerOf(definition->Layer), definition);
    }
    for (const char* name : {"H_11_4_0", "H_11_4_0_T", "E_2_1_0_DUR 01"})
        EXPECT_NE(FindTableObject(Drawing(), QString::fromLatin1(name), LC_OBJ_LAYER), 0u) << name;
    // Every class without a row got one copied from it.
    EXPECT_EQ(int(reader.Classes.Rows.size()), reader.Classes.Count());
}

// A matching row renames the class layer, or sends the class to an existing
// layer of that name, whose own layer keeps its name.
TEST_F(ReaderDrawing, RowsRenameOrMoveTheClassLayers)
{
    cEDIGEO reader;
    const LcHandle existing = cLayer().FindOrAdd(Drawing(), QStringLiteral("BATI"), QStringLiteral("7"), 0, 0);
    QStringList lines;
    auto parcels = std::make_unique<cDefinition>();
    parcels->LAB = QStringLiteral("H_11_4_0");
    parcels->Kind = 4;
    parcels->LAY = QStringLiteral("PARCELLES");
    parcels->COU = 3;
    auto buildings = std::make_unique<cDefinition>();
    buildings->LAB = QStringLiteral("E_2_1_0");
    buildings->Kind = 4;
    buildings->LATT = QStringLiteral("DUR");
    buildings->ATTV = QStringLiteral("01");
    buildings->LAY = QStringLiteral("BATI");
    clDefinition::WriteDlxLine(lines, *parcels);
    clDefinition::WriteDlxLine(lines, *buildings);
    ASSERT_TRUE(WriteLines(temp.Path() + QStringLiteral("/t.dlx"), lines));
    // The rows stay through the batch run's Reset.
    ASSERT_EQ(reader.Classes.ReadDlx(temp.Path() + QStringLiteral("/t.dlx")), 2);
    BatchRead(reader, {{kEdab01, QString()}}, 3);
    const cDefinition* parcel = reader.Classes.FindByKey(QStringLiteral("H_11_4_0|4"));
    EXPECT_EQ(cLayer(parcel->Layer).GetName(), QStringLiteral("PARCELLES"));
    EXPECT_EQ(parcel->COU, 3);
    const cDefinition* built = reader.Classes.FindByKey(QStringLiteral("E_2_1_0|4DUR01"));
    EXPECT_EQ(built->Layer, existing);
    EXPECT_EQ(reader.Classes.Rows[1]->Layer, existing);
    EXPECT_EQ(reader.Classes.Rows[1]->LayerId, cLayer(existing).GetId());
    EXPECT_NE(FindTableObject(Drawing(), QStringLiteral("E_2_1_0_DUR 01"), LC_OBJ_LAYER), 0u);
}

// Repeated communes: the second object of IDU 123 goes, both its entities,
// which leave their record and header; the two entities of one object and
// the objects without IDU stay.
TEST_F(ReaderDrawing, RepeatedCommunesAreErasedAndForgotten)
{
    cEDIGEO reader;
    BatchRead(reader, {{kEdab01, QString()}}, 3);
    reader.SetMode(1);
    reader.OptDropDuplicateCommunes = 1;
    cDefinition* communes = reader.Classes.FindByKey(QStringLiteral("H_1_6_0|4"));
    ASSERT_NE(communes, nullptr);
    cTHF& header = *reader.Headers.back();
    std::vector<LcHandle> made;
    for (const char* idu : {"123", "", "123", ""}) {
        const LcHandle first = EntityOn(*communes, made.size());
        const LcHandle second = EntityOn(*communes, made.size() + 0.5);
        made.push_back(first);
        made.push_back(second);
        header.Entities.Add(first);
        header.Entities.Add(second);
        reader.AttachAttributes(*Record(*communes, QStringLiteral("IDU"), QString::fromLatin1(idu)), {first, second});
    }
    reader.RemoveDuplicates();
    cSelect left;
    left.SelectBlock(Model(), communes->Layer, false, true);
    EXPECT_EQ(left.Count(), 6);
    EXPECT_TRUE(reader.AttributesOf(made[0])->Entities == std::vector<LcHandle>({made[0], made[1]}));
    // The repeated object's record keeps no erased entity.
    EXPECT_TRUE(reader.AttributeRecords[2]->Entities.empty());
    EXPECT_EQ(header.Entities.Count(), 6);
    EXPECT_FALSE(header.Entities.Contains(made[4]));
    EXPECT_FALSE(header.Entities.Contains(made[5]));
}

// Property 3002 holds an id the reader looks up: 0, a value it never gave
// and the ids of records forgotten by Reset find nothing.
TEST_F(ReaderDrawing, AttributeRecordsAreFoundByTheirId)
{
    cEDIGEO reader;
    BatchRead(reader, {{kEdab01, QString()}}, 3);
    cDefinition* parcels = reader.Classes.FindByKey(QStringLiteral("H_11_4_0|4"));
    const LcHandle entity = EntityOn(*parcels, 0);
    // Only in mode 1.
    reader.AttachAttributes(*Record(*parcels, QStringLiteral("IDU"), QStringLiteral("1")), {entity});
    EXPECT_TRUE(reader.AttributeRecords.empty());
    reader.SetMode(1);
    reader.AttachAttributes(*Record(*parcels, QStringLiteral("IDU"), QStringLiteral("065000AB0343")), {entity});
    const cAttribut* record = reader.AttributesOf(entity);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetValue(QStringLiteral("IDU")), QStringLiteral("065000AB0343"));
    EXPECT_EQ(lcPropGetInt(entity, cEDIGEO::kAttributeProperty), record->Id);
    for (int32_t other : {0, -1, record->Id + 1, 0x7fffffff}) {
        lcPropPutInt(entity, cEDIGEO::kAttributeProperty, other);
        EXPECT_EQ(reader.AttributesOf(entity), nullptr) << other;
    }
    const int id = record->Id;
    reader.Reset();
    lcPropPutInt(entity, cEDIGEO::kAttributeProperty, id);
    EXPECT_EQ(reader.AttributesOf(entity), nullptr);
    // A later reading gives new ids.
    BatchRead(reader, {{kEdab01, QString()}}, 1);
    parcels = reader.Classes.FindByKey(QStringLiteral("H_11_4_0|4"));
    reader.AttachAttributes(*Record(*parcels, QStringLiteral("IDU"), QStringLiteral("2")), {});
    EXPECT_GT(reader.AttributeRecords.back()->Id, id);
    EXPECT_EQ(reader.AttributesOf(entity), nullptr);
}

// The class of an entity only in mode 1; of a layer in any mode.
TEST_F(ReaderDrawing, ClassesOfEntitiesAndLayers)
{
    cEDIGEO reader;
    BatchRead(reader, {{kEdab01, QString()}}, 2);
    const cDefinition* parcels = reader.Classes.FindByKey(QStringLiteral("H_11_4_0|4"));
    const LcHandle entity = EntityOn(*parcels, 0);
    EXPECT_EQ(reader.ClassOfEntity(entity), nullptr);
    EXPECT_EQ(reader.ClassOfLayer(parcels->Layer), parcels);
    EXPECT_EQ(reader.ClassKindOf(entity), 0);
    reader.SetMode(1);
    EXPECT_EQ(reader.ClassOfEntity(entity), parcels);
    EXPECT_EQ(reader.ClassCodeOf(entity), QStringLiteral("H_11_4_0"));
    EXPECT_EQ(reader.ClassDefinitionOf(entity), parcels->Object->DEF);
    EXPECT_EQ(reader.ClassKindOf(entity), 4);
    const LcHandle onZero = Polyline({{0, 0}, {1, 1}});
    lcPropPutHandle(onZero, LC_PROP_ENT_LAYER, FindTableObject(Drawing(), QStringLiteral("0"), LC_OBJ_LAYER));
    EXPECT_EQ(reader.ClassOfEntity(onZero), nullptr);
}

// The entities of one exchange are selected by their LOT; empty layers go;
// export marks are cleared through the entities.
TEST_F(ReaderDrawing, LotSelectionEmptyLayersAndExportMarks)
{
    cEDIGEO reader;
    BatchRead(reader, {{kEdab01, QString()}, {kEdab01, QString()}}, 1);
    // The test places entities of its own: those the reading drew go.
    for (LcHandle drawn = lcBlockGetFirstEnt(Model()); drawn; drawn = lcBlockGetFirstEnt(Model()))
        lcEntErase(drawn, 0);
    cDefinition* parcels = reader.Classes.FindByKey(QStringLiteral("H_11_4_0|4"));
    std::vector<LcHandle> entities;
    for (int lot : {0, 1, 1}) {
        entities.push_back(EntityOn(*parcels, entities.size()));
        EntSetXData(entities.back(), QStringLiteral("LOT"), QString::number(lot));
    }
    cSelect target;
    reader.SelectLot(1, &target);
    EXPECT_EQ(target.Count(), 2);
    EXPECT_TRUE(target.Contains(entities[1]) && target.Contains(entities[2]));
    cSelect none;
    reader.SelectLot(2, &none); // no third header
    EXPECT_EQ(none.Count(), 0);

    reader.AttachAttributes(*Record(*parcels, QStringLiteral("IDU"), QStringLiteral("1")), {entities[0]});
    reader.AttributeRecords.back()->Exported = 1;
    reader.ClearExportMarks();
    EXPECT_EQ(reader.AttributeRecords.back()->Exported, 0);

    const cDefinition* buildings = reader.Classes.FindByKey(QStringLiteral("E_2_1_0|4DUR01"));
    const LcHandle emptyLayer = buildings->Layer;
    reader.DeleteEmptyLayers();
    EXPECT_EQ(FindTableObject(Drawing(), QStringLiteral("E_2_1_0_DUR 01"), LC_OBJ_LAYER), 0u);
    EXPECT_NE(FindTableObject(Drawing(), QStringLiteral("H_11_4_0"), LC_OBJ_LAYER), 0u);
    EXPECT_NE(FindTableObject(Drawing(), QStringLiteral("0"), LC_OBJ_LAYER), 0u);
    EXPECT_EQ(reader.ClassOfLayer(emptyLayer), nullptr);
}

// A Reset gives the first text style the font Arial.
TEST_F(ReaderDrawing, ResetSetsTheFirstTextStyleFont)
{
    cTextStyle style;
    ASSERT_NE(style.First(Drawing()), 0u);
    style.SetFont(QStringLiteral("Courier"));
    cEDIGEO reader;
    reader.Reset();
    EXPECT_EQ(style.GetFont(), QStringLiteral("Arial"));
}
