// ObjectClassesTest.cpp: the classes of a real exchange (keys, names,
// layers, split classes, texts counted once in their final class), the
// classes of the conceptual model for the import filter, the representation
// state of a class, and what the reader's Reset forgets and keeps.
#include "tests/edigeo/ExchangeFixture.h"

#include <gtest/gtest.h>

using namespace exchangefixture;

namespace {

const QString kThf = TestData(QStringLiteral("geotools-EDAB01/E000AB01.THF"));

} // namespace

// Keys, names and layer names as the exporters and the drawing use them.
TEST(ObjectClasses, KeysNamesAndLayersOfARealExchange)
{
    cEDIGEO reader;
    ASSERT_EQ(Read(reader, kThf), 0);
    struct Row {
        const char* key;
        const char* name;
        const char* layer;
        int kind;
    };
    const Row rows[] = {
        {"H_11_4_0|4", "C_H_11_4_0", "H_11_4_0", 4},
        {"E_2_1_0|4DUR01", "C_E_2_1_0_DUR_01", "E_2_1_0_DUR 01", 4},
        {"E_2_1_0|4DUR02", "C_E_2_1_0_DUR_02", "E_2_1_0_DUR 02", 4},
        {"H_11_4_0|5", "T_H_11_4_0", "H_11_4_0_T", 5},
        {"H_1_6_0|4", "C_H_1_6_0", "H_1_6_0", 4},
    };
    for (const Row& row : rows) {
        const cDefinition* definition = reader.Classes.FindByKey(QString::fromLatin1(row.key));
        ASSERT_NE(definition, nullptr) << row.key;
        EXPECT_EQ(definition->GetKey(), QString::fromLatin1(row.key));
        EXPECT_EQ(definition->GetName(), QString::fromLatin1(row.name));
        EXPECT_EQ(definition->LayerName(), QString::fromLatin1(row.layer));
        EXPECT_EQ(definition->Kind, row.kind);
    }
    const cDefinition* texts = reader.Classes.FindByKey(QStringLiteral("H_11_4_0|5"));
    EXPECT_EQ(texts->OwnEntry->LAB, QStringLiteral("Z_1_2_2"));
    EXPECT_EQ(texts->Object->LAB, QStringLiteral("H_11_4_0"));
    EXPECT_EQ(texts->ObjectCount, 155);
    EXPECT_TRUE(texts->AttributeSpec.isEmpty());
    EXPECT_EQ(texts->CountAttributes(), 0);
    EXPECT_EQ(texts->Describe(), QStringLiteral("Z_1_2_2 -H_11_4_0_T- "));
    const cDefinition* built = reader.Classes.FindByKey(QStringLiteral("E_2_1_0|4DUR01"));
    EXPECT_EQ(built->Describe(), QStringLiteral("E_2_1_0 -E_2_1_0_DUR 01- DUR  01 ") + built->AttributeSpec);
    EXPECT_EQ(built->ATTL, QStringLiteral("Bati dur"));
    // Split line and point classes carry the split label and value.
    int lineClasses = 0;
    for (const cDefinition* definition : reader.Classes.InKeyOrder())
        if (definition->Kind == 3 && definition->LAB == QLatin1String("Z_1_0_2")) {
            ++lineClasses;
            EXPECT_TRUE(definition->GetName().startsWith(QStringLiteral("L_Z_1_0_2_SYM_")));
        }
    EXPECT_GT(lineClasses, 1);
    QStringList lines;
    reader.Classes.ListTo(lines);
    EXPECT_EQ(lines.size(), reader.Classes.Count());
}

// Each text counts once, in its final class: the provisional class of the
// texts (Z_1_2_2) keeps only those that found no object, and is gone when
// none is left.
TEST(ObjectClasses, TextsCountOnceInTheirFinalClass)
{
    cEDIGEO reader;
    int unlinked = 0;
    Feedback feedback;
    feedback.OnStore = [&](cTHF&, clVEC& store) {
        for (const auto& [key, record] : store.Features)
            if (record->Kind == 7 && !record->TextSource)
                ++unlinked;
    };
    reader.Feedback = &feedback;
    ASSERT_EQ(Read(reader, kThf), 0);
    int texts = 0;
    for (const cDefinition* definition : reader.Classes.InKeyOrder())
        if (definition->Kind == 5)
            texts += definition->ObjectCount;
    EXPECT_EQ(texts, 248);
    const cDefinition* provisional = reader.Classes.FindByKey(QStringLiteral("Z_1_2_2|5"));
    if (unlinked == 0)
        EXPECT_EQ(provisional, nullptr);
    else
        EXPECT_EQ(provisional ? provisional->ObjectCount : 0, unlinked);
}

// The classes the import filter window lists from the model: one per object
// entry and per value of its first enumerated attribute; attributes give
// none. A reading then fills them as classes of its own.
TEST(ObjectClasses, ClassesOfTheModel)
{
    cEDIGEO reader;
    ASSERT_EQ(Read(reader, kThf), 0);
    cEDIGEO listing;
    listing.Filter = {QStringLiteral("1"), QStringLiteral("E_2_1_0|0")};
    listing.Headers.push_back(std::make_unique<cTHF>(listing));
    listing.CurrentHeader = listing.Headers.back().get();
    // The model of the exchange, without its vector members.
    listing.Dictionary.Read(TestData(QStringLiteral("geotools-EDAB01/EDAB01SE.DIC")));
    listing.Model.Read(TestData(QStringLiteral("geotools-EDAB01/EDAB01SE.SCD")));
    EXPECT_EQ(listing.Classes.AddModelClasses(listing.Model.FindById(QStringLiteral("IDU_id"))), 0);
    EXPECT_EQ(listing.Classes.Count(), 0);
    for (cSCD* entry = listing.Model.First(); entry; entry = listing.Model.Next())
        listing.Classes.AddModelClasses(entry);
    const cDefinition* dur02 = listing.Classes.FindByKey(QStringLiteral("E_2_1_0|4DUR02"));
    ASSERT_NE(dur02, nullptr);
    EXPECT_EQ(dur02->ATTL, QStringLiteral("Bati leger"));
    EXPECT_EQ(dur02->ImportFlag, 0);
    EXPECT_EQ(dur02->ObjectCount, 0);
    EXPECT_NE(listing.Classes.FindByKey(QStringLiteral("E_2_1_0|4")), nullptr); // the unsplit class too
    const cDefinition* texts = listing.Classes.FindByKey(QStringLiteral("Z_1_2_2|5"));
    ASSERT_NE(texts, nullptr);
    EXPECT_TRUE(listing.Classes.FindByKey(QStringLiteral("H_11_4_0|4"))->AttributeSpec.isEmpty());

    // Reading the exchange into the same collection: the classes listed get
    // their columns; the listed classes nothing filled stay empty, the
    // provisional text class leaves.
    listing.Headers.back()->Read(kThf, 0);
    const cDefinition* parcels = listing.Classes.FindByKey(QStringLiteral("H_11_4_0|4"));
    EXPECT_EQ(parcels->AttributeSpec, reader.Classes.FindByKey(QStringLiteral("H_11_4_0|4"))->AttributeSpec);
    EXPECT_EQ(parcels->ObjectCount, 155);
    EXPECT_EQ(listing.Classes.FindByKey(QStringLiteral("Z_1_2_2|5")) != nullptr,
              reader.Classes.FindByKey(QStringLiteral("Z_1_2_2|5")) != nullptr);
    EXPECT_EQ(listing.Classes.FindByKey(QStringLiteral("E_2_1_0|4DUR02"))->ObjectCount,
              reader.Classes.FindByKey(QStringLiteral("E_2_1_0|4DUR02"))->ObjectCount);
}

// The representation state: row defaults, copies, the backup of the
// representation window.
TEST(ObjectClasses, RepresentationStateOfAClass)
{
    cDefinition fresh;
    EXPECT_EQ(fresh.LAY, QStringLiteral("0"));
    EXPECT_EQ(fresh.COU, 7);
    EXPECT_EQ(fresh.TRA, 0);
    EXPECT_EQ(fresh.BOR, -1) << "a class no row reaches is not filled (in colour 0, black)";
    EXPECT_EQ(fresh.VIS, 1);
    EXPECT_EQ(fresh.ImportFlag, 1);
    EXPECT_EQ(fresh.Modified, 0);
    EXPECT_EQ(fresh.Backup, nullptr);
    cDefinition other;
    EXPECT_NE(fresh.Id, other.Id);

    cDefinition row;
    row.Reset();
    EXPECT_EQ(row.BOR, -1);
    EXPECT_EQ(row.ImportFlag, 0);
    EXPECT_TRUE(row.LAY.isEmpty());

    fresh.LAB = QStringLiteral("H_11_4_0");
    fresh.Kind = 4;
    fresh.LAY = QStringLiteral("PARC");
    fresh.COU = 3;
    fresh.BLO = QStringLiteral("CROIX");
    row.CopyFrom(fresh);
    EXPECT_EQ(row.Source, &fresh);
    EXPECT_TRUE(row.SameRepresentationKey(fresh));
    EXPECT_EQ(row.BLO, QStringLiteral("CROIX"));
    row.LAB = QStringLiteral(" H_11_4_0 ");
    EXPECT_TRUE(row.SameRepresentationKey(fresh));
    row.Kind = 5;
    EXPECT_FALSE(row.SameRepresentationKey(fresh));

    fresh.Modified = 1;
    fresh.MakeBackup();
    fresh.COU = 5;
    fresh.Modified = 0;
    fresh.RestoreBackup();
    EXPECT_EQ(fresh.COU, 3);
    EXPECT_EQ(fresh.Modified, 1);
    EXPECT_NE(fresh.Backup, nullptr);
    fresh.DropBackup();
    EXPECT_EQ(fresh.Backup, nullptr);
}

// Reset forgets the exchanges and options and keeps what it must.
TEST(ObjectClasses, ResetForgetsTheReadingAndKeepsTheSettings)
{
    cEDIGEO reader;
    reader.OptInsee = reader.OptConcat = reader.OptSplitIdu = reader.OptPlanNumber = 1;
    reader.OptForceNames = reader.OptUnderscore = reader.OptDropDuplicateCommunes = 1;
    reader.DepartementCode = QStringLiteral("073");
    reader.Filter = {QStringLiteral("1")};
    reader.FilterName = QStringLiteral("f.FIL");
    reader.SetMode(3);
    reader.ValidateOnly = 10;
    reader.BatchRunning = 1;
    reader.LoadLinkedTexts = 0;
    reader.SetMissingValueText(QStringLiteral("-"));
    reader.SourceSystem = reader.TargetSystem = QStringLiteral("LT 93");
    reader.DepartFieldName = QStringLiteral("D");
    reader.ValidateOnly = 0;
    ASSERT_EQ(Read(reader, kThf), 0);
    reader.ValidateOnly = 10;
    reader.NewAttributeRecord(*std::make_unique<cVEC>());
    const int records = reader.RecordsRead;
    reader.Reset();
    EXPECT_EQ(reader.OptInsee + reader.OptConcat + reader.OptSplitIdu + reader.OptPlanNumber + reader.OptForceNames
                  + reader.OptUnderscore + reader.OptDropDuplicateCommunes,
              0);
    EXPECT_TRUE(reader.DepartementCode.isEmpty() && reader.CommuneText.isEmpty() && reader.Filter.isEmpty());
    EXPECT_TRUE(reader.FilterName.isEmpty() && reader.SourceSystem.isEmpty() && reader.TargetSystem.isEmpty());
    EXPECT_EQ(reader.GetMode(), 0);
    EXPECT_EQ(reader.Classes.Count(), 0);
    EXPECT_EQ(reader.Dictionary.Count(), 0);
    EXPECT_EQ(reader.Model.Count(), 0);
    EXPECT_TRUE(reader.Headers.empty() && reader.AttributeRecords.empty());
    EXPECT_EQ(reader.DepartFieldName, QStringLiteral("DEPART"));
    EXPECT_EQ(reader.CommuneFieldName, QStringLiteral("CINSEE"));
    // What stays.
    EXPECT_EQ(reader.ValidateOnly, 10);
    EXPECT_EQ(reader.BatchRunning, 1);
    EXPECT_EQ(reader.LoadLinkedTexts, 0);
    EXPECT_EQ(reader.GetMissingValueText(), QStringLiteral("-"));
    EXPECT_EQ(reader.DataSystem, QStringLiteral("LAMB2"));
    EXPECT_EQ(reader.RecordsRead, records);
}
