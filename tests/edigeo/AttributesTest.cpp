// AttributesTest.cpp: attribute records of real parcels and buildings
// against OGR's attribute fields, the text forms every exporter takes from
// them, the values the reading options add, and the exact code match of
// FindValue.
#include "drawing/common/Utilities.h"
#include "tests/edigeo/ExchangeFixture.h"

#include <gtest/gtest.h>

using namespace exchangefixture;

namespace {

const QString kThf = TestData(QStringLiteral("geotools-EDAB01/E000AB01.THF"));

// The records of the features of a model entry, by RID, made while the
// store of the exchange is complete.
struct Records {
    QMap<QString, cAttribut*> byRid;
};

Records ReadRecords(cEDIGEO& reader, const QString& modelId)
{
    Records records;
    Feedback feedback;
    reader.Feedback = &feedback;
    feedback.OnStore = [&](cTHF& header, clVEC& store) {
        for (const auto& [key, record] : store.Features)
            if (record->Model && record->Model->RID == modelId)
                records.byRid[RidOf(*record, header)] = reader.NewAttributeRecord(*record);
    };
    EXPECT_EQ(Read(reader, kThf), 0);
    reader.Feedback = nullptr;
    return records;
}

QString Column(const QString& row, int n)
{
    return row.section(u'\t', n, n);
}

} // namespace

// Every parcel: IDU, INDP, SUPF and TEX as OGR reads them, in the forms of
// the record (raw value, described value, columns of the class).
TEST(AttributeRecords, ParcelsMatchOgrFields)
{
    cEDIGEO reader;
    const Records records = ReadRecords(reader, QStringLiteral("PARCELLE_id"));
    const auto rows = OgrRows(kThf, QStringLiteral("PARCELLE_id"));
    ASSERT_EQ(rows.size(), 155);
    ASSERT_EQ(records.byRid.size(), 155);
    const cDefinition* parcels = reader.Classes.FindByKey(QStringLiteral("H_11_4_0|4"));
    ASSERT_NE(parcels, nullptr);
    // COAR, CODM, IDU, INDP, SUPF, TEX2, TEX.
    const QStringList codes{"COAR", "CODM", "IDU", "INDP", "SUPF", "TEX2", "TEX"};
    ASSERT_EQ(parcels->CountAttributes(), codes.size());
    for (const auto& row : rows) {
        cAttribut* record = records.byRid.value(row.value(QStringLiteral("OBJECT_RID")));
        ASSERT_NE(record, nullptr) << row.value(QStringLiteral("OBJECT_RID")).toStdString();
        EXPECT_EQ(record->Class, parcels);
        EXPECT_EQ(record->FindValue(QStringLiteral("IDU")), row.value(QStringLiteral("IDU")));
        EXPECT_EQ(record->FindValue(QStringLiteral("INDP")), row.value(QStringLiteral("INDP")));
        EXPECT_EQ(record->FindValue(QStringLiteral("TEX")), row.value(QStringLiteral("TEX")));
        EXPECT_DOUBLE_EQ(TextToFloat(record->FindValue(QStringLiteral("SUPF")), -1),
                         TextToFloat(row.value(QStringLiteral("SUPF")), -2));
        // INDP is coded: described by GetValue and GetColumns, both in
        // GetValues.
        const QString indp = row.value(QStringLiteral("INDP"));
        const QString described = indp == QLatin1String("01") ? QStringLiteral("Parcelle figuree au plan")
                                                              : QStringLiteral("Parcelle non figuree au plan");
        EXPECT_EQ(record->GetValue(QStringLiteral("INDP")), described);
        const QString values = record->GetValues();
        const QString columns = record->GetColumns(0);
        EXPECT_EQ(values.count(u'\t'), codes.size());
        EXPECT_EQ(columns.count(u'\t'), codes.size());
        EXPECT_EQ(record->GetColumns(1), values);
        EXPECT_EQ(Column(values, 2), row.value(QStringLiteral("IDU")));
        EXPECT_EQ(Column(values, 3), indp + u' ' + described);
        EXPECT_EQ(Column(columns, 3), described);
        EXPECT_EQ(Column(values, 6), row.value(QStringLiteral("TEX")));
        // COAR is carried with an empty value: the missing-value text in the
        // columns, nothing after its code in the code-value form.
        EXPECT_EQ(record->FindValue(QStringLiteral("COAR")), row.value(QStringLiteral("COAR")));
        if (row.value(QStringLiteral("COAR")).isEmpty()) {
            EXPECT_EQ(Column(values, 0), reader.GetMissingValueText());
            EXPECT_TRUE(record->GetCodeValues().startsWith(QStringLiteral("COAR:\t")));
        }
        EXPECT_TRUE(record->GetCodeValues().contains(QStringLiteral("\tIDU:") + row.value(QStringLiteral("IDU")) + u'\t'));
    }
}

// Buildings: DUR as OGR reads it; the class of each split value.
TEST(AttributeRecords, BuildingsMatchOgrFields)
{
    cEDIGEO reader;
    const Records records = ReadRecords(reader, QStringLiteral("BATIMENT_id"));
    const auto rows = OgrRows(kThf, QStringLiteral("BATIMENT_id"));
    ASSERT_EQ(rows.size(), 107);
    for (const auto& row : rows) {
        const cAttribut* record = records.byRid.value(row.value(QStringLiteral("OBJECT_RID")));
        ASSERT_NE(record, nullptr);
        const QString dur = row.value(QStringLiteral("DUR"));
        EXPECT_EQ(record->FindValue(QStringLiteral("DUR")), dur);
        EXPECT_EQ(record->GetValue(QStringLiteral("DUR")),
                  dur == QLatin1String("01") ? QStringLiteral("Bati dur") : QStringLiteral("Bati leger"));
        EXPECT_EQ(record->Class->ATTV, dur);
        EXPECT_EQ(record->Class->GetName(), QStringLiteral("C_E_2_1_0_DUR_") + dur);
    }
}

// The values the options add, with each option on and off; FindValue, as
// the shapefile export asks for DEPART, CINSEE and CSECTION.
TEST(AttributeRecords, SyntheticValuesOfEachOption)
{
    struct Case {
        const char* name;
        int insee, split, plan, concat;
        QMap<QString, QString> parcel; // expected values, "" for absent
    };
    const Case cases[] = {
        {"none", 0, 0, 0, 0, {{"DEPART", ""}, {"CINSEE", ""}, {"CSECTION", ""}, {"NUMERO_PLAN", ""}}},
        {"insee", 1, 0, 0, 0, {{"DEPART", "073"}, {"CINSEE", "065"}, {"CODE_INSEE", "73065"}, {"CSECTION", ""}}},
        {"split", 0, 1, 0, 0, {{"DEPART", ""}, {"CINSEE", "065"}, {"CSECTION", "000AB"}}},
        {"plan", 0, 0, 1, 0, {{"NUMERO_PLAN", "0343"}, {"CINSEE", ""}}},
        {"all", 1, 1, 1, 1,
         {{"DEPART", "073"}, {"CINSEE", "065"}, {"CODE_INSEE", "73065"}, {"CSECTION", "000AB"}, {"NUMERO_PLAN", "0343"}}},
    };
    for (const Case& c : cases) {
        cEDIGEO reader;
        reader.OptInsee = c.insee;
        reader.OptSplitIdu = c.split;
        reader.OptPlanNumber = c.plan;
        reader.OptConcat = c.concat;
        reader.DepartementCode = QStringLiteral("073");
        const Records parcels = ReadRecords(reader, QStringLiteral("PARCELLE_id"));
        const cAttribut* parcel = parcels.byRid.value(QStringLiteral("Objet_434806"));
        ASSERT_NE(parcel, nullptr) << c.name;
        EXPECT_EQ(parcel->FindValue(QStringLiteral("IDU")), QStringLiteral("065000AB0343")) << c.name;
        for (auto it = c.parcel.begin(); it != c.parcel.end(); ++it) {
            EXPECT_EQ(parcel->FindValue(it.key()), it.value()) << c.name << " " << it.key().toStdString();
            // The class lists the column exactly when the option adds it.
            EXPECT_EQ(parcel->Class->AttributeSpec.contains(it.key() + u'\\'), !it.value().isEmpty())
                << c.name << " " << it.key().toStdString();
        }
    }
    // CONCAT joins the TEX values of a lieu-dit, each after a blank.
    cEDIGEO reader;
    reader.OptConcat = 1;
    const Records places = ReadRecords(reader, QStringLiteral("LIEUDIT_id"));
    const auto rows = OgrRows(kThf, QStringLiteral("LIEUDIT_id"));
    ASSERT_EQ(places.byRid.size(), rows.size());
    for (const auto& row : rows) {
        QString joined;
        for (const char* field : {"TEX", "TEX2", "TEX3", "TEX4", "TEX5", "TEX6", "TEX7", "TEX8", "TEX9", "TEX10"})
            if (!row.value(QString::fromLatin1(field)).isEmpty())
                joined += u' ' + row.value(QString::fromLatin1(field));
        EXPECT_EQ(places.byRid.value(row.value(QStringLiteral("OBJECT_RID")))->FindValue(QStringLiteral("CONCAT")),
                  joined);
    }
}

// The forms of one record over a class list that names attributes the
// object lacks, coded values, empty values and a lone double quote.
TEST(AttributeRecords, TextFormsOfOneRecord)
{
    cEDIGEO reader;
    ReadRecords(reader, QStringLiteral("PARCELLE_id")); // the dictionary with INDP coded
    reader.SetMissingValueText(QString());
    EXPECT_EQ(reader.GetMissingValueText(), QStringLiteral(" "));
    cDefinition definition;
    definition.AttributeSpec = QStringLiteral("IDU\\20\\0|COAR\\1\\0|INDP\\2\\0|TEX\\3\\0|SUPF\\9\\0|");
    cAttribut record(reader);
    record.Class = &definition;
    record.AddValue(QStringLiteral("IDU"), QStringLiteral("065000AB0343"));
    record.AddValue(QStringLiteral("INDP"), QStringLiteral("01"));
    record.AddValue(QStringLiteral("TEX"), QString());
    record.AddValue(QStringLiteral("SUPF"), QStringLiteral("\""));
    EXPECT_EQ(record.Values, QStringLiteral("IDU|065000AB0343\\INDP|01\\TEX|\\SUPF|\"\\"));
    EXPECT_EQ(record.GetValues(), QStringLiteral("065000AB0343\t\t01 Parcelle figuree au plan\t \t \t"));
    EXPECT_EQ(record.GetColumns(0), QStringLiteral("065000AB0343\t\tParcelle figuree au plan\t \t \t"));
    EXPECT_EQ(record.GetCodeValues(),
              QStringLiteral("IDU:065000AB0343\t\tINDP:Parcelle figuree au plan\tTEX:\tSUPF:\"\t"));
    EXPECT_EQ(record.GetValue(QStringLiteral("INDP")), QStringLiteral("Parcelle figuree au plan"));
    EXPECT_EQ(record.GetValue(QStringLiteral("SUPF")), QString());
    EXPECT_EQ(record.GetValue(QStringLiteral("COAR")), QString());
    // An empty item ends the list of GetColumns, not that of GetValues.
    definition.AttributeSpec = QStringLiteral("IDU\\20\\0||TEX\\3\\0|");
    EXPECT_EQ(record.GetColumns(0), QStringLiteral("065000AB0343\t"));
    EXPECT_EQ(record.GetValues(), QStringLiteral("065000AB0343\t \t"));
    // The list form: one cell per column before the first empty item, the
    // text of the row without its TAB, and whether the object has a value.
    const auto cells = [](const std::vector<cAttribut::Cell>& list) {
        QStringList texts;
        for (const cAttribut::Cell& cell : list)
            texts.append(cell.text + (cell.filled ? QStringLiteral("+") : QStringLiteral("-")));
        return texts;
    };
    EXPECT_EQ(cells(record.ColumnCells(0)), QStringList{"065000AB0343+"});
    definition.AttributeSpec = QStringLiteral("IDU\\20\\0|COAR\\1\\0|INDP\\2\\0|TEX\\3\\0|SUPF\\9\\0|");
    EXPECT_EQ(cells(record.ColumnCells(0)), (QStringList{"065000AB0343+", "-", "Parcelle figuree au plan+", " -", " -"}));
    EXPECT_EQ(cells(record.ColumnCells(1)), (QStringList{"065000AB0343+", "-", "01 Parcelle figuree au plan+", " -", " -"}));
    // A TAB inside a value stays inside its cell.
    cAttribut tab(reader);
    tab.Class = &definition;
    tab.AddValue(QStringLiteral("IDU"), QStringLiteral("a\tb"));
    EXPECT_EQ(tab.ColumnCells(0).front().text, QStringLiteral("a\tb"));
    EXPECT_EQ(tab.ColumnCells(0).size(), 5u);
    // Without a class there are no columns.
    record.Class = nullptr;
    EXPECT_EQ(record.GetValues(), QString());
    EXPECT_EQ(record.GetColumns(0), QString());
    EXPECT_TRUE(record.ColumnCells(0).empty());
}

// A text value holding the code comes before the code's own item: the item
// of that exact code is the answer.
TEST(AttributeRecords, FindValueMatchesTheWholeCode)
{
    cEDIGEO reader;
    cAttribut record(reader);
    record.AddValue(QStringLiteral("TEX"), QStringLiteral("CHEMIN DEPARTEMENTAL N|12"));
    record.AddValue(QStringLiteral("CINSEE2"), QStringLiteral("999"));
    record.AddValue(QStringLiteral("DEPART"), QStringLiteral("073"));
    record.AddValue(QStringLiteral("CINSEE"), QStringLiteral("065"));
    EXPECT_EQ(record.FindValue(QStringLiteral("DEPART")), QStringLiteral("073"));
    EXPECT_EQ(record.FindValue(QStringLiteral("CINSEE")), QStringLiteral("065"));
    EXPECT_EQ(record.FindValue(QStringLiteral("CSECTION")), QString());
    // A "|" inside a value stays in it.
    EXPECT_EQ(record.FindValue(QStringLiteral("TEX")), QStringLiteral("CHEMIN DEPARTEMENTAL N|12"));
}

// CODE_INSEE of the commune of every shared exchange, with the département
// typed on two digits or zero-padded on three: the commune's INSEE code
// each time (all these communes are of metropolitan France).
TEST(AttributeRecords, CodeInseeOfEveryExchange)
{
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    for (const RealExchange& exchange : RealExchanges()) {
        const QString insee = exchange.folder.startsWith(QLatin1String("geotools"))
                                  ? QStringLiteral("73065")
                                  : exchange.folder.section(u'-', 1, 1);
        for (const QString& departement : {insee.left(2), u'0' + insee.left(2)}) {
            cEDIGEO reader;
            reader.OptInsee = 1;
            reader.DepartementCode = departement;
            QString code;
            Feedback feedback;
            feedback.OnStore = [&](cTHF&, clVEC& store) {
                for (const auto& [key, record] : store.Features)
                    if (code.isEmpty() && record->Class && record->Class->LAB == QLatin1String("H_1_6_0"))
                        code = reader.NewAttributeRecord(*record)->FindValue(QStringLiteral("CODE_INSEE"));
            };
            reader.Feedback = &feedback;
            ASSERT_EQ(Read(reader, exchange.thf, exchange.archive), 0);
            EXPECT_EQ(code, insee) << exchange.folder.toStdString() << " " << departement.toStdString();
        }
    }
    platform::SetProgramDirOverride(QString());
}
