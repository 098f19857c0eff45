// TmpRealExchangeTest.cpp: every shared real exchange read in mode 3 along
// the batch path; the intermediate files it writes are read back and
// compared with GDAL/OGR: objects per dictionary label against
// ogr-reference.md, and the geometry of every object (point, vertices of a
// line, rings and their vertex counts of a surface) against what OGR reads,
// dumped by ogr_geometry.py.
#include "tests/edigeo/TmpFixture.h"
#include "edigeo/ObjectGeometry.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>
#include <cmath>

using namespace exchangefixture;
using namespace tmpfixture;

namespace {

QString PointText(const stEDIPoint& p)
{
    return TmpNumber(p.x) + u' ' + TmpNumber(p.y);
}

QString Digest(const QSet<QString>& points)
{
    QStringList sorted(points.begin(), points.end());
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.toUtf8() < b.toUtf8();
    });
    return QString::fromLatin1(QCryptographicHash::hash(sorted.join(u';').toUtf8(), QCryptographicHash::Md5).toHex());
}

// The signature of one object, in the form ogr_geometry.py writes.
QString Signature(const stTmpObject& object)
{
    using Kind = stTmpObject::Kind;
    if (object.kind == Kind::Point || object.kind == Kind::Text)
        return QStringLiteral("P\t") + PointText(object.point);
    QSet<QString> points;
    QList<int> counts;
    for (const auto& part : object.parts) {
        counts.append(int(part.size()));
        for (const stEDIPoint& p : part)
            points.insert(PointText(p));
    }
    if (object.kind == Kind::Line)
        return QStringLiteral("L\t%1 ").arg(points.size()) + Digest(points);
    std::sort(counts.begin(), counts.end());
    QStringList countTexts;
    for (int c : counts)
        countTexts.append(QString::number(c));
    return QStringLiteral("S\t%1 ").arg(object.parts.size()) + countTexts.join(u',') + u' ' + Digest(points);
}

// OGR's signatures per dictionary label of the layer's model entry.
QMap<QString, QStringList> OgrSignatures(const RealExchange& exchange, cEDIGEO& reader)
{
    const cachedoutput::Output dump = OgrScriptOutput(QStringLiteral("ogr_geometry.py"), exchange.thf, exchange.archive);
    EXPECT_TRUE(dump.ok) << dump.error.toStdString();
    QMap<QString, QStringList> signatures;
    for (const QString& line : QString::fromUtf8(dump.out).split(u'\n', Qt::SkipEmptyParts)) {
        const QString layer = line.section(u'\t', 0, 0);
        const cSCD* entry = reader.Model.FindById(layer);
        EXPECT_TRUE(entry && entry->Dic) << layer.toStdString();
        if (entry && entry->Dic)
            signatures[entry->Dic->LAB].append(line.section(u'\t', 1));
    }
    for (auto& list : signatures)
        std::sort(list.begin(), list.end());
    return signatures;
}

class TmpRealExchange : public ::testing::TestWithParam<RealExchange> {
protected:
    void SetUp() override { platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR)); }
    void TearDown() override { platform::SetProgramDirOverride(QString()); }
    TempFolderScope temp;
};

std::string RowName(const ::testing::TestParamInfo<RealExchange>& info)
{
    QString name = info.param.folder;
    name.replace(u'-', u'_');
    return name.toStdString();
}

} // namespace

TEST_P(TmpRealExchange, ObjectsAndGeometryMatchOgr)
{
    const RealExchange& exchange = GetParam();
    const auto reference = OgrLayerCounts();
    const QString column = exchange.Column();
    ASSERT_TRUE(reference.first().contains(column));

    cEDIGEO reader;
    BatchRead(reader, {{exchange.thf, exchange.archive}}, 3);

    QMap<QString, QStringList> ours;
    QMap<QString, int> perLabel;
    int pointsAndTexts = 0;
    for (const cDefinition* definition : reader.Classes.InKeyOrder()) {
        const auto objects = ObjectsOf(reader, *definition);
        EXPECT_EQ(Portions(reader, *definition), QList<int>({definition->Id})) << definition->GetName().toStdString();
        // Every object of the class is in its file, with geometry.
        EXPECT_EQ(int(objects.size()), definition->ObjectCount) << definition->GetName().toStdString();
        for (const stTmpObject& object : objects) {
            EXPECT_FALSE(object.empty) << definition->GetName().toStdString();
            ours[CountingLabel(*definition)].append(Signature(object));
            ++perLabel[CountingLabel(*definition)];
            if (object.kind == stTmpObject::Kind::Point || object.kind == stTmpObject::Kind::Text)
                ++pointsAndTexts;
        }
    }
    EXPECT_EQ(reader.GraphicsCreated, pointsAndTexts);
    EXPECT_EQ(reader.TmpObjectsWithoutGeometry, 0);

    // Counts per label against the reference figures (the _LABEL layers are
    // OGR's second view of the texts).
    QMap<QString, int> ogrPerLabel;
    for (auto it = reference.begin(); it != reference.end(); ++it) {
        if (it.key().endsWith(QLatin1String("_LABEL")) || it.value().value(column) == 0)
            continue;
        const cSCD* entry = reader.Model.FindById(it.key());
        ASSERT_TRUE(entry && entry->Dic) << it.key().toStdString();
        ogrPerLabel[entry->Dic->LAB] += it.value().value(column);
    }
    EXPECT_EQ(perLabel, ogrPerLabel);

    // Geometry against OGR, object by object (as sorted lists per label).
    const auto ogr = OgrSignatures(exchange, reader);
    for (auto& list : ours)
        std::sort(list.begin(), list.end());
    ASSERT_FALSE(ogr.isEmpty());
    EXPECT_EQ(ogr.keys(), ours.keys());
    for (auto it = ogr.begin(); it != ogr.end(); ++it) {
        const QStringList mine = ours.value(it.key());
        EXPECT_EQ(mine.size(), it.value().size()) << it.key().toStdString();
        QStringList missing, extra;
        for (const QString& s : it.value())
            if (!mine.contains(s))
                missing.append(s);
        for (const QString& s : mine)
            if (!it.value().contains(s))
                extra.append(s);
        EXPECT_TRUE(missing.isEmpty() && extra.isEmpty())
            << it.key().toStdString() << "\n OGR only: " << missing.mid(0, 5).join(u'|').toStdString()
            << "\n ours only: " << extra.mid(0, 5).join(u'|').toStdString();
    }
}

// The objects the reading keeps for the MIF/MID export are those its files
// read back as; an exchange read twice in one reading keeps both portions.
TEST_P(TmpRealExchange, KeptObjectsAreTheFilesReadBack)
{
    const RealExchange& exchange = GetParam();
    cEDIGEO reader;
    for (const int times : {1, 2}) {
        BatchRead(reader, QList<Lot>(times, Lot{exchange.thf, exchange.archive}), 3);
        int kept = 0;
        ExpectKeptAsRead(reader, kept);
        EXPECT_EQ(kept, int(reader.Classes.InKeyOrder().size())) << times;
    }
}

INSTANTIATE_TEST_SUITE_P(Shared, TmpRealExchange, ::testing::ValuesIn(RealExchanges()), RowName);

// The texts of the intermediate files keep DI3 and DI4 as read: TextAngle
// of them gives OGR's OGR_ANGLE for every text, those running to the left
// (DI3 < 0, 14 in this exchange) included.
TEST(TmpTexts, DirectionGivesOgrAngle)
{
    TempFolderScope temp;
    const QString thf = TestData(QStringLiteral("geotools-EDAB01/E000AB01.THF"));
    cEDIGEO reader;
    BatchRead(reader, {{thf, QString()}}, 3);
    // Some texts share their point: every angle at a point is kept.
    QMultiMap<QString, double> ogrAngle;
    for (const auto& row : OgrRows(thf, QStringLiteral("ID_S_OBJ_Z_1_2_2")))
        ogrAngle.insert(TmpNumber(row.value(QStringLiteral("X")).toDouble()) + u' '
                            + TmpNumber(row.value(QStringLiteral("Y")).toDouble()),
                        row.value(QStringLiteral("OGR_ANGLE")).toDouble());
    ASSERT_EQ(ogrAngle.size(), 248);
    int texts = 0, leftward = 0;
    for (const cDefinition* definition : reader.Classes.InKeyOrder()) {
        if (definition->Kind != 5)
            continue;
        for (const stTmpObject& text : ObjectsOf(reader, *definition)) {
            double di3 = 0.0, di4 = 0.0;
            for (const auto& [code, value] : text.items) {
                if (code == QLatin1String("DI3"))
                    di3 = TextToFloat(value, 0.0);
                else if (code == QLatin1String("DI4"))
                    di4 = TextToFloat(value, 0.0);
            }
            const QString at = PointText(text.point);
            ASSERT_TRUE(ogrAngle.contains(at)) << at.toStdString();
            const double degrees = TextAngle(di3, di4) * 180.0 / M_PI;
            double closest = 360.0;
            for (double ogr : ogrAngle.values(at)) {
                const double difference = std::fmod(std::fabs(degrees - ogr), 360.0);
                closest = std::min({closest, difference, 360.0 - difference});
            }
            EXPECT_LT(closest, 0.01) << at.toStdString();
            ++texts;
            leftward += di3 < 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(texts, 248);
    EXPECT_EQ(leftward, 14);
}
