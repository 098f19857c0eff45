// ShapeRealTest.cpp: every shared exchange read into the drawing and
// exported as shapefiles under a French locale (defaults, separate text
// sets, one set per class), and once more under the C locale: the same
// bytes. GDAL (under the French locale, unclosed rings refused) reads every
// set without a message and gives what it reads from the exchange itself:
// objects per label, areas, holes and parts, validity, values, the code
// page, text angles and heights, and the coordinate system of the .prj.
#include "tests/edigeo/DrawingFixture.h"
#include "tests/export_gis/shape/ShapeFixture.h"

#include <QLocale>

#include <algorithm>
#include <clocale>
#include <cmath>

using namespace shpfixture;
using miffixture::Field;
using miffixture::FrenchLocale;
using miffixture::Angle360;
using miffixture::Near;

namespace {

// Reads one exchange per parameter into the drawing, exports it several times with different
// options, and compares the sets with GDAL's own reading of the exchange. ReadExchange has to run
// first: it loads the classes and the drawing that Run exports, and fills layersOf, through which
// Features finds the GDAL layers of a label. Run puts each variant in its own folder under output,
// so that one GDAL process can read them all afterwards. The sets it returns carry path, label
// code and record count, which tie a file on disk to the objects expected in it.
class ShapeReal : public ShpTest, public ::testing::WithParamInterface<exchangefixture::RealExchange> {
protected:
    void ReadExchange() { ReadRealExchange(GetParam().thf, GetParam().archive, layersOf); }

    // The objects of a label in GDAL's reading of the exchange, surfaces
    // without a ring of 3 distinct vertices left out (no record is written
    // for them).
    QList<QJsonObject> Features(const GdalRead& read, const QString& code, const QString& suffix = QString()) const
    {
        // Several layers can share one label, so the result joins them all. The suffix "_LABEL"
        // picks each layer's texts instead of its objects.
        QList<QJsonObject> features;
        for (const QString& layer : layersOf.values(code))
            for (const QJsonObject& feature : read.exchange.value(layer + suffix))
                if (!feature.value(QStringLiteral("degenerate")).toBool())
                    features.append(feature);
        return features;
    }

    // The callback gets options at their defaults and sets only what differs. It is a plain
    // function pointer, so a lambda passed here cannot capture anything.
    std::vector<stShpSet> Run(const QString& folder, void (*set)(stShpParameters&))
    {
        stShpParameters options;
        set(options);
        // The rows must be built with the same ByAttribute as the options given to the export,
        // since it decides between one row per label and one per class.
        std::vector<stShpRow> rows = ShpClassRows(*reader, options.ByAttribute);
        shp = std::make_unique<cShapeExport>(*reader, feedback);
        shp->OutputFolder = output.filePath(folder);
        shp->Options = options;
        // Takes the coordinate system from the drawing; it has to come before Run, which writes
        // the .prj files.
        shp->FindProjection(V);
        shp->Run(rows);
        // Not an ASSERT: fatal assertions return without a value, which a function with a result
        // does not allow.
        EXPECT_EQ(shp->FailedSets(), 0) << folder.toStdString();
        return shp->Sets;
    }

    QMultiMap<QString, QString> layersOf;
};

TEST_P(ShapeReal, EverySetReadsInGdalAsTheExchangeDoes)
{
    // Lives until the end of the test because GDAL opens the THF much later; a narrower scope
    // would delete an exchange unpacked here before that.
    QTemporaryDir unpacked;
    const QString thf = drawingfixture::ThfOnDisk(GetParam(), unpacked);
    ASSERT_FALSE(thf.isEmpty());
    std::map<QString, std::vector<stShpSet>> runs;
    {
        // Covers the reading as well as three of the exports. A number passed through this locale
        // would take a decimal comma, 12,5 for 12.5, and differ from the run made after the block.
        // That run uses the same drawing, so just the writing differs.
        FrenchLocale french;
        ReadExchange();
        runs["default"] = Run(QStringLiteral("default"), [](stShpParameters&) {});
        runs["separes"] = Run(QStringLiteral("separes"), [](stShpParameters& p) { p.TextsApart = true; });
        runs["attribut"] = Run(QStringLiteral("attribut"), [](stShpParameters& p) { p.ByAttribute = true; });
    }
    runs["c"] = Run(QStringLiteral("c"), [](stShpParameters&) {});
    // The same bytes whatever the locale.
    const QStringList files = miffixture::FilesUnder(output.filePath(QStringLiteral("default")));
    ASSERT_FALSE(files.isEmpty());
    // The byte comparison below walks the files of "default" alone; comparing the lists first
    // catches a file that exists only in "c".
    EXPECT_EQ(files, miffixture::FilesUnder(output.filePath(QStringLiteral("c"))));
    for (const QString& file : files)
        EXPECT_EQ(miffixture::ReadBytes(output.filePath(QStringLiteral("default/") + file)),
                  miffixture::ReadBytes(output.filePath(QStringLiteral("c/") + file)))
            << file.toStdString();
    ExpectSoundLayout(RawShapes(output.filePath(QStringLiteral("default"))));

    // A data system other than LAMB2 is expected to be Lambert 93, so an exchange in a third
    // system would need its own case here.
    const bool lambert2 = reader->DataSystem == QLatin1String("LAMB2");
    const QString ref = lambert2 ? QStringLiteral("EPSG:27562") : QStringLiteral("EPSG:2154");
    // Reading from the common parent makes the keys start with the variant, as in "default/". Only
    // the default sets are compared feature by feature below; the others are compared by count.
    const GdalRead read = ReadShapes(output.path(),
                                     {QStringLiteral("--thf"), thf, QStringLiteral("--full"), QStringLiteral("default/"),
                                      QStringLiteral("--ref"), ref},
                                     true);
    miffixture::ExpectNoMessages(read);
    ASSERT_FALSE(read.exchange.isEmpty());
    for (auto it = read.files.begin(); it != read.files.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // A shape and its attributes are matched by position alone, so the .dbf needs exactly one
        // row per shape.
        EXPECT_EQ(it->raw.value(QStringLiteral("dbf_rows")).toInt(), it->count);
        EXPECT_EQ(it->raw.value(QStringLiteral("cpg")).toString(), QStringLiteral("1252"));
        EXPECT_TRUE(it->raw.value(QStringLiteral("same")).toObject().value(ref).toBool()) << "the .prj is " << ref.toStdString();
    }
    const auto relative = [&](const stShpSet& set) { return QDir(output.path()).relativeFilePath(set.Path); };

    // Objects per label, in every variant; all texts in the toponym sets.
    int labels = 0;
    // uniqueKeys, because layersOf holds a label once per layer: with two layers, keys() would
    // name it twice and Features would count its texts twice.
    for (const QString& code : layersOf.uniqueKeys())
        labels += Features(read, code, QStringLiteral("_LABEL")).size();
    for (const auto& [variant, sets] : runs) {
        SCOPED_TRACE(variant.toStdString());
        QMap<QString, int> counts;
        int texts = 0;
        for (const stShpSet& set : sets) {
            const int count = read.files.value(relative(set)).count;
            EXPECT_EQ(count, set.Records) << relative(set).toStdString();
            // An empty code marks a toponym set. The other counts are added up per label, since
            // per-class export spreads one label over several sets: 3 and 4 records must match 7
            // objects.
            if (set.Code.isEmpty())
                texts += count;
            else
                counts[set.Code] += count;
        }
        EXPECT_EQ(texts, labels);
        // This goes through labels that have a set, so it cannot notice a label without one; the
        // loop over the classes covers that direction.
        for (auto c = counts.begin(); c != counts.end(); ++c)
            EXPECT_EQ(c.value(), Features(read, c.key()).size()) << c.key().toStdString();
        // Every label of points, lines or surfaces has its set.
        for (const cDefinition* definition : reader->Classes.InKeyOrder())
            if (definition->Kind >= 2 && definition->Kind <= 4 && !Features(read, definition->LAB).isEmpty()) {
                EXPECT_TRUE(counts.contains(definition->LAB)) << definition->LAB.toStdString();
            }
    }

    // The default sets against the exchange.
    int checked = 0;
    for (const stShpSet& set : runs["default"]) {
        const GdalFile& file = read.files.value(relative(set));
        SCOPED_TRACE(relative(set).toStdString());
        if (set.Code.isEmpty()) {
            // Texts: string, angle modulo 360 and height of every label.
            QList<std::tuple<QString, double, double>> ours, theirs;
            for (const QJsonObject& f : file.features)
                ours.append({Field(f, QStringLiteral("TEXTE")).trimmed(), Field(f, QStringLiteral("ANGLE")).toDouble(),
                             Field(f, QStringLiteral("HAUT")).toDouble()});
            for (const QString& code : layersOf.uniqueKeys())
                for (const QJsonObject& f : Features(read, code, QStringLiteral("_LABEL")))
                    // A dBASE string keeps no trailing blank.
                    theirs.append({Field(f, QStringLiteral("OGR_ATR_VAL")).trimmed(), Angle360(Field(f, QStringLiteral("OGR_ANGLE")).toDouble()),
                                   Field(f, QStringLiteral("HEI")).toDouble()});
            // Texts have no identifier common to both readings. Sorting by string, then angle,
            // then height pairs them by position.
            std::sort(ours.begin(), ours.end());
            std::sort(theirs.begin(), theirs.end());
            ASSERT_EQ(ours.size(), theirs.size());
            for (qsizetype i = 0; i < ours.size(); ++i) {
                EXPECT_EQ(std::get<0>(ours[i]), std::get<0>(theirs[i]));
                // The distance is taken around the circle: 359.995 against 0.002 gives d =
                // 359.993, and 360 - d = 0.007 is within the tolerance.
                const double d = std::fabs(std::get<1>(ours[i]) - std::get<1>(theirs[i]));
                EXPECT_LE(std::min(d, 360.0 - d), 0.01) << std::get<0>(ours[i]).toStdString();
                // Leaves room for a height rounded to two decimals, which moves it by at most
                // 0.005.
                EXPECT_NEAR(std::get<2>(ours[i]), std::get<2>(theirs[i]), 0.0051);
            }
            continue;
        }
        const QList<QJsonObject> objects = Features(read, set.Code);
        ASSERT_EQ(file.features.size(), objects.size());
        // The ending matches MULTIPOLYGON too. Points and lines stop here, compared by number
        // only.
        if (objects.isEmpty() || !objects.front().value(QStringLiteral("geom")).toString().endsWith(QLatin1String("POLYGON")))
            continue;
        ++checked;
        // Decided from the first object for the whole set. Without IDU the area is the sort key,
        // which pairs the objects as long as the areas agree.
        const bool byIdu = !Field(objects.front(), QStringLiteral("IDU")).isEmpty();
        QList<QJsonObject> a = file.features, b = objects;
        const auto order = [byIdu](const QJsonObject& x, const QJsonObject& y) {
            return byIdu ? Field(x, QStringLiteral("IDU")) < Field(y, QStringLiteral("IDU"))
                         : x.value(QStringLiteral("area")).toDouble() < y.value(QStringLiteral("area")).toDouble();
        };
        std::sort(a.begin(), a.end(), order);
        std::sort(b.begin(), b.end(), order);
        double area = 0, expectedArea = 0;
        for (qsizetype i = 0; i < a.size(); ++i) {
            const QString idu = Field(b[i], QStringLiteral("IDU"));
            SCOPED_TRACE(idu.toStdString());
            if (byIdu) {
                ASSERT_EQ(Field(a[i], QStringLiteral("IDU")), idu);
            }
            area += a[i].value(QStringLiteral("area")).toDouble();
            expectedArea += b[i].value(QStringLiteral("area")).toDouble();
            EXPECT_TRUE(Near(a[i].value(QStringLiteral("area")).toDouble(), b[i].value(QStringLiteral("area")).toDouble(), 1e-6));
            // Area alone would not show how the rings are grouped; a hole written as a separate
            // part would raise the number of polygons and lower that of interior rings.
            EXPECT_EQ(a[i].value(QStringLiteral("polygons")).toInt(), b[i].value(QStringLiteral("polygons")).toInt());
            EXPECT_EQ(a[i].value(QStringLiteral("interior")).toInt(), b[i].value(QStringLiteral("interior")).toInt());
            // An invalid surface is accepted only when the exchange's own reading of it is invalid
            // too: the export may pass such a shape on but not create one.
            if (!a[i].value(QStringLiteral("valid")).toBool()) {
                EXPECT_FALSE(b[i].value(QStringLiteral("valid")).toBool());
            }
            if (byIdu && !Field(b[i], QStringLiteral("SUPF")).isEmpty()) {
                // Compared as numbers, because the same value may be written with different
                // decimals, such as 120 and 120.00.
                EXPECT_DOUBLE_EQ(Field(a[i], QStringLiteral("SUPF")).toDouble(), Field(b[i], QStringLiteral("SUPF")).toDouble());
            }
            if (byIdu && !Field(b[i], QStringLiteral("INDP")).isEmpty()) {
                const cDIC* indp = reader->Dictionary.FindByLabel(QStringLiteral("INDP"));
                ASSERT_NE(indp, nullptr);
                // The set holds the dictionary's description where the exchange holds the code, so
                // the expected text is looked up first.
                EXPECT_EQ(Field(a[i], QStringLiteral("INDP")), indp->DescriptionOf(Field(b[i], QStringLiteral("INDP"))));
            }
        }
        EXPECT_TRUE(Near(area, expectedArea, 1e-6));
    }
    // Keeps the test from passing when the comparison of surfaces was skipped for lack of polygon
    // sets.
    EXPECT_GE(checked, 4);
}

INSTANTIATE_TEST_SUITE_P(SharedExchanges, ShapeReal, ::testing::ValuesIn(exchangefixture::RealExchanges()),
                         [](const auto& info) {
                             // Test names allow letters, digits and underscores, so "a-1" becomes
                             // "a_1". The name is copied because replace changes the string in
                             // place.
                             QString name = info.param.folder;
                             return name.replace(u'-', u'_').toStdString();
                         });

} // namespace
