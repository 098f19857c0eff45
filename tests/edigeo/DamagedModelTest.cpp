// DamagedModelTest.cpp: conceptual models the fuzzer found hard to read:
// a count of attributes far above the attributes an entry points to, and
// large groups of entries sharing one dictionary entry (or none, when the
// dictionary is damaged), which take over each other's attributes.
#include "tests/edigeo/ExchangeFixture.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchangefixture;

namespace {

QString FuzzCase(const char* name)
{
    return QStringLiteral(VELQUEN_TEST_SOURCE_DIR "/fuzz_cases/") + QLatin1String(name);
}

// The labels of an entry's attributes that have a dictionary entry ("-"
// stands for one without).
QSet<QString> LabelSet(const cSCD& entry)
{
    QStringList labels = entry.AttributeLabels().split(u'|', Qt::SkipEmptyParts);
    labels.removeAll(QStringLiteral("-"));
    return QSet<QString>(labels.begin(), labels.end());
}

} // namespace

// AAC 2147483647 with one AAP, and AAC 2000000000 with none: the counts
// never size the attribute list (16 GB of slots before), and the loops over
// an entry's attributes see only those it points to.
TEST(DamagedModel, AttributeCountAboveItsPointers)
{
    cEDIGEO reader;
    reader.Dictionary.Read(FuzzCase("huge-attribute-count.DIC"));
    reader.Model.Read(FuzzCase("huge-attribute-count.SCD"));
    const cSCD* pointing = reader.Model.FindById(QStringLiteral("T"));
    ASSERT_NE(pointing, nullptr);
    EXPECT_EQ(pointing->AttributeCount, 1);
    EXPECT_EQ(pointing->Attributes.size(), 1u);
    EXPECT_EQ(pointing->AttributeLabels(), QStringLiteral("E|"));
    const cSCD* none = reader.Model.FindById(QStringLiteral("U"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->AttributeCount, 0);
    EXPECT_TRUE(none->Attributes.empty());
}

// 800 object entries without dictionary entry, each pointing to an
// attribute of its own: they all share every attribute, each its own
// first. Pair by pair with a scan of the labels for each attribute this
// took hours; it now takes the group's size times its labels.
TEST(DamagedModel, LargeGroupOfTwinsSharesEveryAttribute)
{
    constexpr int kEntries = 800;
    QTemporaryDir dir;
    QStringList dic{QStringLiteral("BOMT 07:LSE.DIC")};
    QStringList scd{QStringLiteral("BOMT 07:LSE.SCD")};
    for (int k = 0; k < kEntries; ++k) {
        const QString id = QStringLiteral("A%1").arg(k);
        dic << QStringLiteral("RTYSA03:DIA") << QStringLiteral("RIDSA%1:%2").arg(id.size(), 2, 10, QChar(u'0')).arg(id)
            << QStringLiteral("LABSA%1:%2").arg(id.size(), 2, 10, QChar(u'0')).arg(id);
        const QString pointer = QStringLiteral("L;N;DIA;") + id;
        scd << QStringLiteral("RTYSA03:ATT") << QStringLiteral("RIDSA%1:E%2").arg(id.size() + 1, 2, 10, QChar(u'0')).arg(id)
            << QStringLiteral("DIPCP%1:%2").arg(pointer.size(), 2, 10, QChar(u'0')).arg(pointer);
        const QString target = QStringLiteral("L;S;ATT;E") + id;
        scd << QStringLiteral("RTYSA03:OBJ") << QStringLiteral("RIDSA%1:O%2").arg(id.size() + 1, 2, 10, QChar(u'0')).arg(id)
            << QStringLiteral("KNDSA03:ARE") << QStringLiteral("AACSN01:1")
            << QStringLiteral("AAPCP%1:%2").arg(target.size(), 2, 10, QChar(u'0')).arg(target);
    }
    dic << QStringLiteral("EOMT 00:");
    scd << QStringLiteral("EOMT 00:");
    ASSERT_TRUE(WriteLines(dir.filePath(QStringLiteral("LSE.DIC")), dic));
    ASSERT_TRUE(WriteLines(dir.filePath(QStringLiteral("LSE.SCD")), scd));

    cEDIGEO reader;
    reader.Dictionary.Read(dir.filePath(QStringLiteral("LSE.DIC")));
    reader.Model.Read(dir.filePath(QStringLiteral("LSE.SCD")));
    for (const int k : {0, 1, kEntries / 2, kEntries - 1}) {
        const cSCD* entry = reader.Model.FindById(QStringLiteral("OA%1").arg(k));
        ASSERT_NE(entry, nullptr) << k;
        EXPECT_EQ(entry->AttributeCount, kEntries) << k;
        ASSERT_EQ(entry->Attributes.size(), size_t(kEntries)) << k;
        EXPECT_EQ(LabelSet(*entry).size(), kEntries) << k;
        ASSERT_NE(entry->Attributes.front(), nullptr);
        EXPECT_EQ(entry->Attributes.front()->Dic->LAB, QStringLiteral("A%1").arg(k)) << "its own first";
    }
}

// A dictionary the fuzzer cut and damaged, read with the real model of
// its exchange: most model entries lose their dictionary entry and form
// one group, whose entries all end with the same attributes.
TEST(DamagedModel, RealModelOverADamagedDictionary)
{
    cEDIGEO reader;
    reader.Dictionary.Read(FuzzCase("damaged-dictionary.DIC"));
    ASSERT_GT(reader.Model.Read(TestData(QStringLiteral("geotools-EDAB01/EDAB01SE.SCD"))), 0);
    QFile model(TestData(QStringLiteral("geotools-EDAB01/EDAB01SE.SCD")));
    ASSERT_TRUE(model.open(QIODevice::ReadOnly));
    std::vector<const cSCD*> orphans;
    for (const QByteArray& line : model.readAll().split('\n'))
        if (line.startsWith("RIDSA")) {
            const cSCD* entry = reader.Model.FindById(QString::fromLatin1(line.mid(8).trimmed()));
            if (entry && !entry->Dic)
                orphans.push_back(entry);
        }
    ASSERT_GT(orphans.size(), 50u);
    const QSet<QString> first = LabelSet(*orphans.front());
    for (const cSCD* entry : orphans)
        EXPECT_EQ(LabelSet(*entry), first) << entry->RID.toStdString();
}
