// RealExchangeTest.cpp: every shared real exchange, from its folder or its
// sheet archive, read into the record store and compared with what GDAL/OGR
// reads from it (ogr-reference.md): objects and texts per class, and texts
// per linked object class.
#include "tests/edigeo/ExchangeFixture.h"

#include <gtest/gtest.h>

using namespace exchangefixture;

namespace {

class RealExchangeTest : public ::testing::TestWithParam<RealExchange> {
protected:
    void SetUp() override { platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR)); }
    void TearDown() override { platform::SetProgramDirOverride(QString()); }
};

std::string RowName(const ::testing::TestParamInfo<RealExchange>& info)
{
    QString name = info.param.folder;
    name.replace(u'-', u'_');
    return name.toStdString();
}

} // namespace

// Per OGR layer: features of that model entry, texts (ID_S_OBJ_Z_1_2_2), and
// "<entry>_LABEL" for the texts whose source is an object of that entry.
TEST_P(RealExchangeTest, ObjectsAndTextsPerClassMatchOgr)
{
    const RealExchange& exchange = GetParam();
    const auto reference = OgrLayerCounts();
    ASSERT_FALSE(reference.isEmpty());
    const QString column = exchange.Column();
    ASSERT_TRUE(reference.first().contains(column)) << column.toStdString();

    cEDIGEO reader;
    Feedback feedback;
    reader.Feedback = &feedback;
    QMap<QString, int> counts;
    int stores = 0;
    feedback.OnStore = [&](cTHF&, clVEC& store) {
        ++stores;
        for (const auto& [key, record] : store.Features) {
            ASSERT_NE(record->Model, nullptr) << key.toStdString();
            ++counts[record->Model->RID];
            if (record->Kind == 7 && record->TextSource && record->TextSource->Model)
                ++counts[record->TextSource->Model->RID + QStringLiteral("_LABEL")];
        }
    };
    ASSERT_EQ(Read(reader, exchange.thf, exchange.archive), 0);
    ASSERT_EQ(stores, 1);
    EXPECT_TRUE(feedback.Warnings.isEmpty()) << feedback.Warnings.join(u'\n').toStdString();
    for (auto it = reference.begin(); it != reference.end(); ++it)
        EXPECT_EQ(counts.value(it.key()), it.value().value(column)) << it.key().toStdString();
    // No class beyond OGR's layers.
    for (auto it = counts.begin(); it != counts.end(); ++it)
        EXPECT_TRUE(reference.contains(it.key())) << it.key().toStdString();

    // Objects per dictionary label: the classes of a label (every split
    // value) against OGR's layers of the model entries of that label.
    QMap<QString, int> ogrPerLabel, classesPerLabel;
    for (auto it = reference.begin(); it != reference.end(); ++it) {
        if (it.key().endsWith(QLatin1String("_LABEL")) || it.value().value(column) == 0)
            continue;
        const cSCD* entry = reader.Model.FindById(it.key());
        ASSERT_TRUE(entry && entry->Dic) << it.key().toStdString();
        if (entry->Dic->LAB != QLatin1String("Z_1_2_2"))
            ogrPerLabel[entry->Dic->LAB] += it.value().value(column);
    }
    for (cDefinition* c = reader.Classes.First(); c; c = reader.Classes.Next())
        if (c->Kind != 5)
            classesPerLabel[c->LAB] += c->ObjectCount;
    EXPECT_EQ(classesPerLabel, ogrPerLabel);
}

INSTANTIATE_TEST_SUITE_P(Shared, RealExchangeTest, ::testing::ValuesIn(RealExchanges()), RowName);
