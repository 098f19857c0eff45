// The three reading modes of a batch model over one exchange: the MIF/MID
// pairs a REDUIT and an EXPRESS entry write from the intermediate files hold
// the classes, the objects and the geometries of the NORMAL entry's pairs
// written from the drawing, as GDAL reads them; each entry reports its export.
#include "BatchDrawingFixture.h"

#include <cmath>

using namespace batchfixture;

namespace {

struct ModesCase {
    const char* name;
    QString (*exchange)();
};

const char* const kModes[] = {"NORMAL", "REDUIT", "EXPRESS"};

// Texts pairs are named apart in the two exports (" (texte)" from the
// drawing, " (Textes)" from the intermediate files) and place their boxes
// by different rules: only the class pairs are compared.
bool IsTextsPair(const QString& file)
{
    return file.contains(QStringLiteral("(texte"), Qt::CaseInsensitive);
}

QStringList ClassPairs(const OutputRead& read)
{
    QStringList names;
    for (auto it = read.files.begin(); it != read.files.end(); ++it)
        if (it.key().endsWith(QStringLiteral(".MIF"), Qt::CaseInsensitive) && !IsTextsPair(it.key()))
            names.append(it.key());
    return names;
}

bool Near(double a, double b, double relative, double absolute)
{
    return std::abs(a - b) <= std::max(absolute, relative * std::max(std::abs(a), std::abs(b)));
}

// Each feature of a pair (type, parts, vertices, area, length, centroid),
// in the same order on both sides (batch_read.py sorts them).
void ExpectSameGeometries(const QString& file, const QString& mode, const QJsonArray& normal, const QJsonArray& reduced)
{
    ASSERT_EQ(reduced.size(), normal.size()) << mode.toStdString() << " " << file.toStdString();
    int differing = 0;
    for (qsizetype i = 0; i < normal.size(); ++i) {
        const QJsonArray a = normal[i].toArray();
        const QJsonArray b = reduced[i].toArray();
        const bool same = a[0].toString() == b[0].toString() && a[1].toInt() == b[1].toInt() && a[2].toInt() == b[2].toInt() &&
                          Near(a[3].toDouble(), b[3].toDouble(), 1e-6, 1e-6) && Near(a[4].toDouble(), b[4].toDouble(), 1e-6, 1e-6) &&
                          Near(a[5].toDouble(), b[5].toDouble(), 0, 1e-3) && Near(a[6].toDouble(), b[6].toDouble(), 0, 1e-3);
        if (!same && ++differing <= 3)
            ADD_FAILURE() << mode.toStdString() << " " << file.toStdString() << " feature " << i << ": "
                          << QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString() << " against "
                          << QJsonDocument(b).toJson(QJsonDocument::Compact).toStdString();
    }
    EXPECT_EQ(differing, 0) << mode.toStdString() << " " << file.toStdString();
}

class RunBatchModes : public BatchDrawingTest, public ::testing::WithParamInterface<ModesCase> {};

} // namespace

// One run of three models, one per mode, over the same exchange, each into
// its folder; INDEXPRECODE=1 so that the three write the same rows.
TEST_P(RunBatchModes, ReducedModesWriteThePairsOfTheDrawing)
{
    QStringList models;
    QStringList outputs;
    for (const char* mode : kModes) {
        const QString name = QString::fromLatin1(mode);
        outputs << Home(name.toLower());
        models << WriteModel(name + QStringLiteral(".MDL"),
                             {kVer, QStringLiteral("Mode=") + name, QStringLiteral("Lire=") + GetParam().exchange(),
                              QStringLiteral("Export=MIF-MID"), QStringLiteral("Repertoire=") + outputs.last(),
                              QStringLiteral("INDEXPRECODE=1"), NoTextsLine()});
    }
    Run(models);

    std::vector<OutputRead> reads;
    for (int m = 0; m < 3; ++m) {
        reads.push_back(ReadOutput(outputs[m], QString(), true));
        const OutputRead& read = reads.back();
        const QString mode = QString::fromLatin1(kModes[m]);
        ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        for (auto it = read.files.begin(); it != read.files.end(); ++it)
            EXPECT_TRUE(it->messages.isEmpty())
                << mode.toStdString() << " " << it.key().toStdString() << ": " << it->messages.join(u'\n').toStdString();

        // The entry's report shows the export and every pair it wrote.
        const QStringList report = ReportLines(QStringLiteral("Rapport-") + mode + QStringLiteral(".TXT"));
        EXPECT_TRUE(report.contains(QStringLiteral("Transfert au format MIF MID dans le répertoire ") + outputs[m]))
            << mode.toStdString() << "\n" << Joined(report).toStdString();
        ASSERT_FALSE(ClassPairs(read).isEmpty()) << mode.toStdString();
        for (const QString& file : ClassPairs(read))
            EXPECT_TRUE(report.contains(QStringLiteral("Création ") + outputs[m] + u'/' + file + QStringLiteral(" OK")))
                << mode.toStdString() << " " << file.toStdString();
    }

    const OutputRead& normal = reads[0];
    int objects = 0;
    for (const QString& file : ClassPairs(normal)) {
        objects += normal.files[file].count;
        EXPECT_EQ(normal.files[file].raw.value(QStringLiteral("geometries")).toArray().size(), normal.files[file].count)
            << file.toStdString();
    }
    EXPECT_GT(objects, 50);
    for (int m = 1; m < 3; ++m) {
        const QString mode = QString::fromLatin1(kModes[m]);
        const OutputRead& reduced = reads[m];
        EXPECT_EQ(ClassPairs(reduced), ClassPairs(normal)) << mode.toStdString();
        for (const QString& file : ClassPairs(normal)) {
            if (!reduced.files.contains(file))
                continue;
            const OutputFile& a = normal.files[file];
            const OutputFile& b = reduced.files[file];
            EXPECT_EQ(b.count, a.count) << mode.toStdString() << " " << file.toStdString();
            EXPECT_EQ(b.kinds, a.kinds) << mode.toStdString() << " " << file.toStdString();
            ExpectSameGeometries(file, mode, a.raw.value(QStringLiteral("geometries")).toArray(),
                                 b.raw.value(QStringLiteral("geometries")).toArray());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Exchanges, RunBatchModes,
                         ::testing::Values(ModesCase{"LooseEdab01", &Edab01}, ModesCase{"ArchiveAb01", &Ab01Sheet}),
                         [](const ::testing::TestParamInfo<ModesCase>& info) { return std::string(info.param.name); });
