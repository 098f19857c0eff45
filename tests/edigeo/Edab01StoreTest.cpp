// Edab01StoreTest.cpp: the record store of the EDAB01 exchange (the one
// GDAL's own test reads) against what OGR reads from the same files: point
// coordinates, attribute values, text strings and the objects texts belong
// to; and the links between the four vector members.
#include "tests/edigeo/ExchangeFixture.h"

#include "drawing/common/ProgressWindow.h"
#include "drawing/common/Utilities.h"
#include "edigeo/JaugeFeedback.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <cmath>

using namespace exchangefixture;

namespace {

const QString kThf = TestData(QStringLiteral("geotools-EDAB01/E000AB01.THF"));

// What the tests look at, taken from the store before it is emptied.
struct Feature {
    int kind = 0;
    QString model;
    QString idu, supf, indp;
    std::vector<stEDIPoint> nodes; // coordinates of the linked nodes
    int faces = 0, arcs = 0;
    QString source, sourceModel, text; // for texts
    int classKind = 0;
    QString className;
};

class Edab01Store : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        reader = new cEDIGEO;
        Feedback feedback;
        reader->Feedback = &feedback;
        feedback.OnStore = [](cTHF& header, clVEC& store) {
            for (const auto& [key, record] : store.Features) {
                Feature f;
                f.kind = record->Kind;
                f.model = record->Model ? record->Model->RID : QString();
                f.idu = record->ValueOf(QStringLiteral("IDU"));
                f.supf = record->ValueOf(QStringLiteral("SUPF"));
                f.indp = record->ValueOf(QStringLiteral("INDP"));
                for (const cVEC* linked : record->Linked) {
                    if (linked->Kind == 2 && !linked->Points.empty())
                        f.nodes.push_back(linked->Points.front());
                    f.faces += linked->Kind == 3;
                    f.arcs += linked->Kind == 1;
                }
                if (record->TextSource) {
                    f.source = RidOf(*record->TextSource, header);
                    f.sourceModel = record->TextSource->Model->RID;
                    f.text = record->SourceText(reader->Model);
                }
                if (record->Class) {
                    f.classKind = record->Class->Kind;
                    f.className = record->Class->GetName();
                }
                (*features)[RidOf(*record, header)] = f;
            }
        };
        features = new QMap<QString, Feature>;
        result = Read(*reader, kThf);
        reader->Feedback = nullptr;
    }
    static void TearDownTestSuite()
    {
        delete features;
        delete reader;
    }

    static cEDIGEO* reader;
    static QMap<QString, Feature>* features;
    static int result;
};

cEDIGEO* Edab01Store::reader = nullptr;
QMap<QString, Feature>* Edab01Store::features = nullptr;
int Edab01Store::result = -2;

} // namespace

TEST_F(Edab01Store, HeaderAndReferenceSystem)
{
    ASSERT_EQ(result, 0);
    const cTHF& header = *reader->Headers.back();
    EXPECT_EQ(header.LON, QStringLiteral("EDAB01"));
    EXPECT_EQ(header.DIN, QStringLiteral("SE"));
    EXPECT_EQ(header.GDN, QStringList({"T1", "T2", "T3", "S1"}));
    EXPECT_EQ(header.GDI, QStringList({"SeTOP_1", "SeTOP_2", "SeTOP_3", "SeSPA_1"}));
    EXPECT_TRUE(header.Problems.isEmpty());
    EXPECT_EQ(reader->LonSuffix, QStringLiteral("01"));
    EXPECT_EQ(reader->PlanText, QStringLiteral("065000AB01"));
    EXPECT_EQ(reader->DataSystem, QStringLiteral("LAMB2"));
    EXPECT_EQ(reader->CommuneText.size(), 3);
    // The store is emptied once the exchange is read.
    EXPECT_TRUE(reader->Vectors.Features.empty());
    EXPECT_TRUE(reader->Vectors.Arcs.empty());
}

TEST_F(Edab01Store, PointsAtOgrCoordinates)
{
    const auto rows = OgrRows(kThf, QStringLiteral("BORNE_id"));
    ASSERT_EQ(rows.size(), 5);
    // GDAL's own test: the first BORNE is POINT (877171.28 72489.22).
    EXPECT_EQ(rows.first().value("X"), QStringLiteral("877171.28"));
    for (const auto& row : rows) {
        const Feature f = features->value(row.value("OBJECT_RID"));
        EXPECT_EQ(f.model, QStringLiteral("BORNE_id"));
        ASSERT_EQ(f.nodes.size(), 1u) << row.value("OBJECT_RID").toStdString();
        EXPECT_NEAR(f.nodes.front().x, TextToFloat(row.value("X"), NAN), 0.01);
        EXPECT_NEAR(f.nodes.front().y, TextToFloat(row.value("Y"), NAN), 0.01);
    }
}

TEST_F(Edab01Store, ParcelAttributesAsOgrReadsThem)
{
    const auto rows = OgrRows(kThf, QStringLiteral("PARCELLE_id"));
    ASSERT_EQ(rows.size(), 155);
    for (const auto& row : rows) {
        const QString rid = row.value("OBJECT_RID");
        ASSERT_TRUE(features->contains(rid)) << rid.toStdString();
        const Feature f = features->value(rid);
        EXPECT_EQ(f.idu, row.value("IDU")) << rid.toStdString();
        EXPECT_EQ(f.indp, row.value("INDP")) << rid.toStdString();
        EXPECT_DOUBLE_EQ(TextToFloat(f.supf, NAN), TextToFloat(row.value("SUPF"), NAN)) << rid.toStdString();
        EXPECT_EQ(f.faces, 1) << rid.toStdString();
    }
    EXPECT_EQ(features->value(QStringLiteral("Objet_434806")).idu, QStringLiteral("065000AB0343"));
}

// Each text shows the value of the attribute its ATR names in the object it
// is tied to: OGR_ATR_VAL, and OGR_OBJ_LNK is that object.
TEST_F(Edab01Store, TextsShowTheirObjectsValues)
{
    const auto rows = OgrRows(kThf, QStringLiteral("ID_S_OBJ_Z_1_2_2"));
    ASSERT_EQ(rows.size(), 248);
    int texts = 0;
    for (const Feature& f : *features)
        texts += f.kind == 7;
    EXPECT_EQ(texts, 248);
    for (const auto& row : rows) {
        const QString rid = row.value("OBJECT_RID");
        const Feature f = features->value(rid);
        EXPECT_EQ(f.kind, 7) << rid.toStdString();
        EXPECT_EQ(f.source, row.value("OGR_OBJ_LNK")) << rid.toStdString();
        EXPECT_EQ(f.text, row.value("OGR_ATR_VAL")) << rid.toStdString();
        EXPECT_EQ(f.sourceModel, row.value("OGR_OBJ_LNK_LAYER")) << rid.toStdString();
        EXPECT_EQ(f.nodes.size(), 1u) << rid.toStdString();
        // A text tied to an object gets the object's text class.
        EXPECT_EQ(f.classKind, 5) << rid.toStdString();
    }
    const Feature parcelText = features->value(QStringLiteral("Attribut_TEX_id_Objet_434806"));
    EXPECT_EQ(parcelText.text, QStringLiteral("343"));
    EXPECT_EQ(parcelText.className, QStringLiteral("T_H_11_4_0"));
}

// Links across the members: faces of the section, arcs of the lines.
TEST_F(Edab01Store, LinksBetweenMembers)
{
    int sections = 0, multiArcLines = 0, lines = 0, zones = 0, multiArcZones = 0;
    for (const Feature& f : *features) {
        if (f.model == QLatin1String("SECTION_id")) {
            ++sections;
            EXPECT_EQ(f.faces, 7);
        } else if (f.model == QLatin1String("TLINE_id")) {
            ++lines;
            EXPECT_GE(f.arcs, 1);
            multiArcLines += f.arcs > 1;
        } else if (f.model == QLatin1String("ZONCOMMUNI_id")) {
            ++zones;
            multiArcZones += f.arcs > 1;
        }
    }
    EXPECT_EQ(sections, 1);
    // OGR: 35 of the 134 TLINE and 1 of the 15 ZONCOMMUNI are multi-part.
    EXPECT_EQ(lines, 134);
    EXPECT_EQ(multiArcLines, 35);
    EXPECT_EQ(zones, 15);
    EXPECT_EQ(multiArcZones, 1);
}

// Classes by dictionary label: the twins SYMBLIM and TPOINT are one object
// type (Z_1_0_1); buildings split on DUR; lines on SYM.
TEST_F(Edab01Store, ClassesByDictionaryLabel)
{
    QMap<QString, int> perLabel;
    for (cDefinition* c = reader->Classes.First(); c; c = reader->Classes.Next())
        if (c->Kind != 5)
            perLabel[c->LAB] += c->ObjectCount;
    EXPECT_EQ(perLabel.value("Z_1_0_1"), 30);
    EXPECT_EQ(perLabel.value("H_11_4_0"), 155);
    EXPECT_EQ(perLabel.value("E_2_1_0"), 107);
    int buildingClasses = 0;
    for (cDefinition* c = reader->Classes.First(); c; c = reader->Classes.Next())
        if (c->LAB == QLatin1String("E_2_1_0")) {
            ++buildingClasses;
            EXPECT_EQ(c->LATT, QStringLiteral("DUR"));
            EXPECT_TRUE(c->GetName().startsWith(QLatin1String("C_E_2_1_0_DUR_")));
        }
    EXPECT_EQ(buildingClasses, 2);
    const cDefinition* parcelTexts = reader->Classes.FindByKey(QStringLiteral("H_11_4_0|5"));
    ASSERT_NE(parcelTexts, nullptr);
    EXPECT_EQ(parcelTexts->LAY, QStringLiteral("H_11_4_0_T"));
}

TEST_F(Edab01Store, DescribeLines)
{
    QStringList lines;
    EXPECT_EQ(reader->Headers.back()->Describe(kThf, lines), 1);
    EXPECT_EQ(lines.first(), kThf);
    EXPECT_TRUE(lines.contains(QStringLiteral("Auteur  : CDIF de CHAMBERY")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Date    : 16/01/2008")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Info    : Echange issu du plan cadastral informatise")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Département : ")));
}

// Reading with the progress window: its labels follow the steps, and its
// cancel button stops the reading after the member under way.
TEST(Edab01Progress, ProgressWindowFollowsAndCancels)
{
    TJauge jauge;
    cJaugeFeedback feedback(jauge);
    cEDIGEO reader;
    reader.Feedback = &feedback;
    ASSERT_EQ(Read(reader, kThf), 0);
    reader.Headers.back()->Read(kThf, 1);
    EXPECT_TRUE(jauge.isVisible());
    EXPECT_EQ(jauge.Label1->text(), QStringLiteral("Création graphique"));
    EXPECT_EQ(jauge.Label2->text(), QStringLiteral("1502 Objets lus 0 Graphiques ")); // 751 twice
    EXPECT_TRUE(feedback.Warnings.isEmpty());

    cEDIGEO cancelled;
    cancelled.Feedback = &feedback;
    cancelled.Headers.push_back(std::make_unique<cTHF>(cancelled));
    cancelled.CurrentHeader = cancelled.Headers.back().get();
    // The button is pressed while T1 is read: its records stay, no other
    // member is read.
    QObject::connect(jauge.CGauge2, &QProgressBar::valueChanged, &jauge, [&](int value) {
        if (value > 1000)
            jauge.CancelFlag = 1;
    });
    EXPECT_EQ(cancelled.CurrentHeader->Read(kThf, 1), 0);
    EXPECT_EQ(jauge.Label1->text(), QStringLiteral("Lecture : EDAB01T1.VEC"));
    EXPECT_FALSE(cancelled.Vectors.Nodes.empty()); // T1 begins with its nodes
    EXPECT_LT(cancelled.Vectors.Nodes.size(), 410u);
    EXPECT_TRUE(cancelled.Vectors.Features.empty());
}
