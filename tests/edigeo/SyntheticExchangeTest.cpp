// SyntheticExchangeTest.cpp: a small exchange written by the test, for what
// the real ones do not show: the synthetic values of the reading options,
// split classes with odd values, the import filter, keys across members,
// link lines with absent records, the reference system and cancelling.
#include "tests/edigeo/ExchangeFixture.h"
#include "tests/edigeo/SyntheticRecords.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchangefixture;
using namespace syntheticrecords;

namespace {

class SyntheticExchange : public ::testing::Test {
protected:
    // Writes the exchange LOTAB01: one parcel, one commune, one lieu-dit,
    // three buildings, a text tied to the parcel and a node, in member T1;
    // member T2 holds a record with the parcel's RID.
    void SetUp() override
    {
        folder = dir.path();
        Write("E000AB01.THF",
              {Rec("BOM", "E000AB01.THF"), Rec("RTY", "GTL"), Rec("LON", "LOTA01"), Rec("DIN", "SE"),
               Rec("SCN", "SE"), Rec("GON", "SE"), Rec("GDN", "T1"), Rec("GDI", "M_1"), Rec("GDN", "T2"),
               Rec("GDI", "M_2"), QStringLiteral("EOMT 00:")});
        QStringList dic;
        dic << Object("ID_N_OBJ_H_11_4_0", "H_11_4_0") << Object("ID_N_OBJ_H_1_6_0", "H_1_6_0")
            << Object("ID_N_OBJ_H_1_7_0", "H_1_7_0") << Object("ID_N_OBJ_E_2_1_0", "E_2_1_0")
            << Object("ID_N_OBJ_Z_1_2_2", "Z_1_2_2") << Attribute("IDU") << Attribute("TEX") << Attribute("TEX2")
            << Attribute("TEX3") << Attribute("ATR") << Attribute("ORI")
            << Attribute("DUR", {QStringLiteral("01"), QStringLiteral("02")});
        Write("LOTA01SE.DIC", Member("LOTA01SE.DIC", dic));
        QStringList scd;
        for (const char* a : {"IDU", "TEX", "TEX2", "TEX3", "ATR", "ORI", "DUR"})
            scd << ModelAttribute(a);
        scd << ModelObject("PARCELLE_id", "ID_N_OBJ_H_11_4_0", "ARE", {"IDU", "TEX"})
            << ModelObject("COMMUNE_id", "ID_N_OBJ_H_1_6_0", "ARE", {"IDU"})
            << ModelObject("LIEUDIT_id", "ID_N_OBJ_H_1_7_0", "ARE", {"TEX", "TEX2", "TEX3"})
            << ModelObject("BATIMENT_id", "ID_N_OBJ_E_2_1_0", "ARE", {"DUR"})
            << ModelObject("ID_S_OBJ_Z_1_2_2", "ID_N_OBJ_Z_1_2_2", "PCT", {"ORI", "ATR"})
            << QStringList{Rec("RTY", "PGE"), Rec("RID", "ID_S_PRI_NOD"), Rec("KND", "NOD")};
        Write("LOTA01SE.SCD", Member("LOTA01SE.SCD", scd));
        Write("LOTA01SE.GEO", Member("LOTA01SE.GEO", {Rec("REL", "LAMB1"), Rec("RTY", "GEO"), Rec("REL", "LAMB93")}));
        QStringList t1;
        t1 << Feature("P1", "PARCELLE_id", {{"IDU", "123456AB0012"}, {"TEX", "12"}})
           << Feature("C1", "COMMUNE_id", {{"IDU", "123"}})
           << Feature("L1", "LIEUDIT_id", {{"TEX", "LE"}, {"TEX2", ""}, {"TEX3", "BOURG"}})
           << Feature("B1", "BATIMENT_id", {{"DUR", "01"}}) << Feature("B2", "BATIMENT_id", {{"DUR", "1"}})
           << Feature("B3", "BATIMENT_id", {{"DUR", "a1"}})
           << Feature("X1", "ID_S_OBJ_Z_1_2_2", {{"ORI", "+100.5"}, {"ATR", "L;S;ATT;TEX_id"}})
           << Node("N1", "+10.5;+20.25;") << Link("K1", {"L;M_1;FEA;X1", "L;M_1;PNO;ABSENT", "L;M_1;PNO;N1"})
           << Link("K2", {"L;M_1;FEA;X1", "L;M_1;FEA;P1"}) << Link("K3", {"", "L;M_1;FEA;B1", "L;M_1;FEA;B2"})
           << Link("K4", {"L;M_1;FEA;B3", "L;M_9;FEA;B3", "L;M_1;MAT;B1"});
        Write("LOTA01T1.VEC", Member("LOTA01T1.VEC", t1));
        Write("LOTA01T2.VEC", Member("LOTA01T2.VEC", Feature("P1", "COMMUNE_id", {{"IDU", "999"}})));
    }

    void Write(const char* name, const QStringList& lines)
    {
        ASSERT_TRUE(WriteLines(folder + u'/' + QLatin1String(name), lines));
    }

    // Reads the exchange; the callback sees the store before it is emptied.
    int ReadWith(cEDIGEO& reader, const std::function<void(clVEC&)>& look, int showProgress = 0)
    {
        Feedback feedback;
        reader.Feedback = &feedback;
        feedback.OnStore = [&](cTHF&, clVEC& store) { look(store); };
        reader.Headers.push_back(std::make_unique<cTHF>(reader));
        reader.CurrentHeader = reader.Headers.back().get();
        const int result = reader.CurrentHeader->Read(folder + QStringLiteral("/E000AB01.THF"), showProgress);
        reader.Feedback = nullptr;
        return result;
    }

    static const cVEC* At(const clVEC& store, const char* key)
    {
        const auto it = store.Features.find(QString::fromLatin1(key));
        return it == store.Features.end() ? nullptr : it->second.get();
    }

    QTemporaryDir dir;
    QString folder;
};

} // namespace

TEST_F(SyntheticExchange, KeysTextsAndLinks)
{
    cEDIGEO reader;
    ASSERT_EQ(ReadWith(reader,
                       [](clVEC& store) {
                           // The same RID in two members: two records.
                           ASSERT_NE(At(store, "LOTA01M_1P1"), nullptr);
                           ASSERT_NE(At(store, "LOTA01M_2P1"), nullptr);
                           const cVEC* text = At(store, "LOTA01M_1X1");
                           ASSERT_NE(text, nullptr);
                           EXPECT_EQ(text->Kind, 7);
                           EXPECT_DOUBLE_EQ(text->Orientation, 100.5);
                           // The absent node does not keep the others apart.
                           ASSERT_EQ(text->Linked.size(), 2u);
                           EXPECT_EQ(text->Linked[0]->Key, QStringLiteral("LOTA01M_1N1"));
                           EXPECT_EQ(text->TextSource, At(store, "LOTA01M_1P1"));
                           EXPECT_EQ(text->Class->GetKey(), QStringLiteral("H_11_4_0|5"));
                           EXPECT_EQ(text->Class->GetName(), QStringLiteral("T_H_11_4_0"));
                           const cVEC* node = store.Nodes.at(QStringLiteral("LOTA01M_1N1")).get();
                           EXPECT_DOUBLE_EQ(node->Points.at(0).x, 10.5);
                           EXPECT_DOUBLE_EQ(node->Points.at(0).y, 20.25);
                           EXPECT_DOUBLE_EQ(node->Points.at(0).z, 0.0);
                           // A link line whose first item is empty links nothing;
                           // one record found (of another member, a MAT) links nothing.
                           EXPECT_TRUE(At(store, "LOTA01M_1B1")->Linked.empty());
                           EXPECT_TRUE(At(store, "LOTA01M_1B3")->Linked.empty());
                       }),
              0);
    EXPECT_EQ(reader.DataSystem, QStringLiteral("LAMB93")); // the REL before BOM is not read
    EXPECT_EQ(reader.PlanText, QStringLiteral("123456AB01"));
    EXPECT_EQ(reader.Headers.back()->GDN, QStringList({"T1", "T2"}));
}

// Split values: "01" stays, one character or a lower-case letter gives "99".
TEST_F(SyntheticExchange, SplitClassesOnTheFirstEnumeratedAttribute)
{
    cEDIGEO reader;
    QMap<QString, QString> classes;
    ReadWith(reader, [&](clVEC& store) {
        for (const char* key : {"LOTA01M_1B1", "LOTA01M_1B2", "LOTA01M_1B3"})
            classes[QString::fromLatin1(key)] = At(store, key)->Class->GetName();
    });
    EXPECT_EQ(classes.value("LOTA01M_1B1"), QStringLiteral("C_E_2_1_0_DUR_01"));
    EXPECT_EQ(classes.value("LOTA01M_1B2"), QStringLiteral("C_E_2_1_0_DUR_99"));
    EXPECT_EQ(classes.value("LOTA01M_1B3"), QStringLiteral("C_E_2_1_0_DUR_99"));
    const cDefinition* split = reader.Classes.FindByKey(QStringLiteral("E_2_1_0|4DUR01"));
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->ATTL, QStringLiteral("Code 01"));
    EXPECT_EQ(split->LAY, QStringLiteral("E_2_1_0_DUR 01"));
    EXPECT_EQ(reader.Classes.FindByKey(QStringLiteral("E_2_1_0|4DUR99"))->ObjectCount, 2);
}

// Every option on: the values each adds, in order, after the values read.
TEST_F(SyntheticExchange, SyntheticValuesOfTheOptions)
{
    cEDIGEO reader;
    reader.OptInsee = reader.OptPlanNumber = reader.OptSplitIdu = reader.OptConcat = 1;
    reader.DepartementCode = QStringLiteral("972");
    QMap<QString, QStringList> values;
    ReadWith(reader, [&](clVEC& store) {
        for (const char* key : {"LOTA01M_1P1", "LOTA01M_1L1", "LOTA01M_1C1"})
            values[QString::fromLatin1(key)] = At(store, key)->Values;
    });
    // Parcel: NUMERO_PLAN, DEPART, CINSEE (commune text of the last IDU
    // read: the parcel's own), CODE_INSEE, CSECTION.
    EXPECT_EQ(values.value("LOTA01M_1P1"),
              QStringList({"123456AB0012", "12", "0012", "972", "123", "72123", "456AB"}));
    EXPECT_EQ(values.value("LOTA01M_1L1"), QStringList({"LE", "", "BOURG", "972", "123", "72123", " LE BOURG"}));
    EXPECT_EQ(values.value("LOTA01M_1C1"), QStringList({"123", "972", "123", "72123"}));
    // Text classes take a fixed list: the Insee one, whatever the plan number
    // option says, since their records carry those values and never a plan
    // number (only parcels get one).
    EXPECT_EQ(reader.Classes.FindByKey(QStringLiteral("H_11_4_0|5"))->AttributeSpec,
              QStringLiteral("DEPART\\2\\0|CINSEE\\3\\0|CODE_INSEE\\5\\0|"));

    cEDIGEO shortCode;
    shortCode.OptInsee = 1;
    shortCode.DepartementCode = QStringLiteral("34");
    ReadWith(shortCode, [&](clVEC& store) { values["short"] = At(store, "LOTA01M_1C1")->Values; });
    EXPECT_EQ(values.value("short"), QStringList({"123", "34", "123", "34123"}));

    cEDIGEO decompose;
    decompose.OptSplitIdu = 1;
    ReadWith(decompose, [&](clVEC& store) {
        values["parcel"] = At(store, "LOTA01M_1P1")->Values;
        values["commune"] = At(store, "LOTA01M_1C1")->Values;
    });
    EXPECT_EQ(values.value("parcel"), QStringList({"123456AB0012", "12", "123", "456AB"}));
    EXPECT_EQ(values.value("commune"), QStringList({"123", "123"}));
}

// Rejected classes are not stored, except the texts of Z_1_2_2.
TEST_F(SyntheticExchange, ImportFilter)
{
    cEDIGEO reader;
    reader.Filter = {QStringLiteral("1"), QStringLiteral("E_2_1_0|0"), QStringLiteral("H_11_4_0|0"),
                     QStringLiteral("Z_1_2_2|0"), QStringLiteral("H_1_6_0|x")};
    EXPECT_EQ(reader.FilterFlag(QStringLiteral("E_2_1_0")), 0);
    EXPECT_EQ(reader.FilterFlag(QStringLiteral("H_1_6_0")), 1);
    EXPECT_EQ(reader.FilterFlag(QStringLiteral("A_1_0_0")), 1);
    ReadWith(reader, [](clVEC& store) {
        EXPECT_EQ(At(store, "LOTA01M_1B1"), nullptr);
        EXPECT_EQ(At(store, "LOTA01M_1P1"), nullptr);
        EXPECT_NE(At(store, "LOTA01M_1C1"), nullptr);
        const cVEC* text = At(store, "LOTA01M_1X1");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->TextSource, nullptr); // its parcel is not there
        EXPECT_EQ(text->Class->ImportFlag, 0);
    });
    // Counted in their classes all the same.
    EXPECT_EQ(reader.Classes.FindByKey(QStringLiteral("H_11_4_0|4"))->ObjectCount, 1);
}

// A cancel during the first vector member ends the reading after the
// record under way, which is kept.
TEST_F(SyntheticExchange, CancelStopsAfterTheRecordUnderWay)
{
    struct Cancelling : Feedback {
        int calls = 0;
        bool Cancelled() override { return ++calls > 3; } // after BOM, RTY, RID, at SCP
    } feedback;
    cEDIGEO reader;
    reader.Feedback = &feedback;
    reader.Headers.push_back(std::make_unique<cTHF>(reader));
    reader.CurrentHeader = reader.Headers.back().get();
    EXPECT_EQ(reader.CurrentHeader->Read(folder + QStringLiteral("/E000AB01.THF"), 1), 0);
    ASSERT_EQ(reader.Vectors.Features.size(), 1u); // the first record of T1
    const cVEC* parcel = At(reader.Vectors, "LOTA01M_1P1");
    ASSERT_NE(parcel, nullptr);
    EXPECT_NE(parcel->Model, nullptr);
    EXPECT_TRUE(parcel->Values.isEmpty());
}

// In an archive, names from the header are refused by the same rule.
TEST_F(SyntheticExchange, UnsafeNamesRefusedInArchivesToo)
{
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    Write("E000AB01.THF", {Rec("BOM", "E000AB01.THF"), Rec("LON", "LOTA01"), Rec("DIN", "/../SE"),
                           Rec("SCN", "SE"), Rec("GON", "SE"), QStringLiteral("EOMT 00:")});
    const QString archive = dir.filePath(QStringLiteral("lot.tar.bz2"));
    ASSERT_TRUE(tarfixture::Run(folder, QStringLiteral("tar"),
                                {QStringLiteral("cjf"), archive, QStringLiteral("E000AB01.THF"),
                                 QStringLiteral("LOTA01SE.SCD"), QStringLiteral("LOTA01SE.GEO")}));
    cEDIGEO reader;
    reader.Headers.push_back(std::make_unique<cTHF>(reader));
    reader.CurrentHeader = reader.Headers.back().get();
    reader.CurrentArchive = archive;
    EXPECT_EQ(reader.CurrentHeader->Read(QStringLiteral("E000AB01.THF"), 0), 0);
    EXPECT_EQ(reader.CurrentHeader->Problems,
              QStringList(QStringLiteral("Nom de fichier refusé : LOTA01/../SE.DIC")));
    EXPECT_EQ(reader.DataSystem, QStringLiteral("LAMB93"));
    EXPECT_TRUE(reader.CurrentArchive.isEmpty());
    platform::SetProgramDirOverride(QString());
}
