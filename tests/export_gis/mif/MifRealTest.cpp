// MifRealTest.cpp: every shared exchange read into the drawing and exported
// as MIF/MID under a French locale, with the default options and with each
// option alone; GDAL (under the same locale, one process per exchange) reads
// every pair without a message, and the default pairs give what GDAL reads
// from the exchange itself: objects and texts per label, areas, holes and
// parts, validity, line and point geometry, values with their accents, text
// strings and angles, and the coordinate system.
#include "tests/edigeo/DrawingFixture.h"
#include "tests/export_gis/mif/MifFixture.h"

#include "edigeo/ConceptualModel.h"
#include "export_gis/ExportSystem.h"

#include <QLocale>

#include <algorithm>
#include <clocale>
#include <cmath>

using namespace miffixture;

namespace {

// The option of each variant's folder; "default" has none.
struct Variant {
    // Serves both as the output subfolder and as the key of the runs map. The test also compares
    // "default" and "sans-textes" literally, so renaming those two here means changing them there.
    const char* folder;
    void (*set)(stMifParameters&);
};

// Each entry starts from fresh default options, so no setting carries over from one variant to the
// next. "separes-donnees" is the one that combines two output options.
const Variant kVariants[] = {
    {"default", [](stMifParameters&) {}},
    {"sans-textes", [](stMifParameters& p) { p.SendTexts = false; }},
    {"textes-separes", [](stMifParameters& p) { p.TextsApart = true; }},
    {"textes-donnees", [](stMifParameters& p) { p.TextData = true; }},
    {"separes-donnees", [](stMifParameters& p) { p.TextsApart = p.TextData = true; }},
    {"noms-v2", [](stMifParameters& p) { p.Names2 = true; }},
    {"precodees", [](stMifParameters& p) { p.Precoded = true; }},
    {"suffixes", [](stMifParameters& p) { p.KindSuffix = true; }},
    {"non-renseigne", [](stMifParameters& p) {
         // The text alone has no effect: the test passes it to the reader only when MissingValue
         // is set.
         p.MissingValue = true;
         p.MissingText = QStringLiteral("N.R.");
     }},
};

// Texts and objects can share one pair, and the style string is what tells them apart: GDAL gives
// a text a style that starts with "LABEL(".
bool IsLabel(const QJsonObject& feature)
{
    return feature.value(QStringLiteral("style")).toString().startsWith(QLatin1String("LABEL("));
}

// Rounds to three decimals so that points can be sorted and compared as strings. QString::asprintf
// does not follow the locale, so the decimal sign is a point on both sides.
QString PointKey(const QJsonObject& f)
{
    return QString::asprintf("%.3f %.3f", f.value(QStringLiteral("x")).toDouble(), f.value(QStringLiteral("y")).toDouble());
}

class MifReal : public MifTest, public ::testing::WithParamInterface<exchangefixture::RealExchange> {
protected:
    // Fills layersOf as well as the drawing, so it must run before Features, which would otherwise
    // find no layer for any code.
    void ReadExchange() { ReadRealExchange(GetParam().thf, GetParam().archive, layersOf); }

    // The pairs of the variant by row code (a code may have a class pair and
    // a texts pair).
    QMultiMap<QString, QString> Pairs(const QString& folder) const
    {
        // The names are made relative to the output folder because that is how the GDAL reading
        // keys its files, for example "default/" followed by the file name. runs.at throws for a
        // folder that was not exported.
        QMultiMap<QString, QString> pairs;
        for (const stMifPair& pair : runs.at(folder))
            pairs.insert(pair.Code, QDir(output.path()).relativeFilePath(pair.MifName));
        return pairs;
    }

    // The features of a label's OGR layers (several model entries may share
    // one label), and of their label layers ("_LABEL").
    // Surfaces without a ring of 3 distinct vertices are left out of the
    // pairs (with a detail line): they are not expected.
    QList<QJsonObject> Features(const GdalRead& read, const QString& code, const QString& suffix = QString()) const
    {
        QList<QJsonObject> features;
        // Walks every layer registered under the label. An unknown code gives an empty list and so
        // a count of 0.
        for (const QString& layer : layersOf.values(code))
            for (const QJsonObject& feature : read.exchange.value(layer + suffix))
                if (!feature.value(QStringLiteral("degenerate")).toBool())
                    features.append(feature);
        return features;
    }

    QMultiMap<QString, QString> layersOf; // class label -> OGR layers
    // The pairs written, by variant folder.
    std::map<QString, std::vector<stMifPair>> runs;
};

TEST_P(MifReal, EveryPairReadsInGdalAsTheExchangeDoes)
{
    // Declared at the top of the test because the exchange may be unpacked into it: the folder is
    // deleted with this object, and GDAL still reads the exchange after the export.
    QTemporaryDir unpacked;
    const QString thf = drawingfixture::ThfOnDisk(GetParam(), unpacked);
    ASSERT_FALSE(thf.isEmpty());
    {
        // The French locale lasts until the end of this block, so reading and exporting both
        // happen under it and the comparisons do not.
        FrenchLocale french;
        ReadExchange();
        QStringList lines;
        ASSERT_TRUE(LoadMifFormatLines(settings.filePath(QStringLiteral("FormatMIF.dat")), lines));
        // The system code picks an entry of the list, and an unknown code picks the first one.
        const stMifFormatEntries entries = MifFormatEntries(lines, ExportSystemCode(*reader, V));
        // selected is an index among the entries, while the clause is looked up by line of the
        // file; entries.lines translates the one into the other.
        const QString clause = MifCoordSysClause(lines, entries.lines.value(entries.selected));
        for (const Variant& variant : kVariants) {
            stMifParameters options;
            variant.set(options);
            // The missing-value text is state of the reader and outlives an export, so each
            // variant sets it, if only back to a single space, before it writes.
            reader->SetMissingValueText(options.MissingValue ? options.MissingText : QStringLiteral(" "));
            Export(options, QString::fromLatin1(variant.folder), clause);
            // Copied now, while run still belongs to this variant.
            runs[QString::fromLatin1(variant.folder)] = run->Writer.Pairs;
            EXPECT_TRUE(run->Writer.FailedFiles.isEmpty()) << variant.folder;
        }
    }
    // Every file: LF line ends only, no empty line.
    for (const QString& file : FilesUnder(output.path())) {
        const QByteArray bytes = ReadBytes(output.filePath(file));
        EXPECT_FALSE(bytes.contains('\r') || bytes.contains("\n\n") || bytes.startsWith('\n')) << file.toStdString();
    }
    // Lambert II is compared by its parameters with a reference reading of EPSG:27562, so that
    // reference is requested only for such a drawing.
    const bool lambert2 = reader->DataSystem == QLatin1String("LAMB2");
    // Full details are requested for the default folder only. The other variants are judged by
    // their object counts.
    QStringList extra{QStringLiteral("--thf"), thf, QStringLiteral("--full"), QStringLiteral("default/")};
    if (lambert2)
        extra << QStringLiteral("--ref") << QStringLiteral("EPSG:27562");
    const GdalRead read = ReadWithGdal(output.path(), extra, true);
    ExpectNoMessages(read);
    ASSERT_FALSE(read.exchange.isEmpty());

    // Objects and texts of each label: the label's layer and its labels.
    const auto objects = [&](const QString& code) { return Features(read, code).size(); };
    const auto labels = [&](const QString& code) { return Features(read, code, QStringLiteral("_LABEL")).size(); };
    for (const Variant& variant : kVariants) {
        const QString folder = QString::fromLatin1(variant.folder);
        const QMultiMap<QString, QString> pairs = Pairs(folder);
        for (const QString& code : pairs.uniqueKeys()) {
            // The counts of all the pairs of a code are added up, because the texts may be in the
            // class pair or in one of their own. With 3 objects and 2 texts the sum is 5 either
            // way, and 3 in "sans-textes".
            int count = 0;
            for (const QString& file : pairs.values(code))
                count += read.files.value(file).count;
            const bool texts = folder != QLatin1String("sans-textes");
            EXPECT_EQ(count, objects(code) + (texts ? labels(code) : 0)) << folder.toStdString() << " " << code.toStdString();
        }
    }

    // The default pairs against the exchange.
    const QMultiMap<QString, QString> pairs = Pairs(QStringLiteral("default"));
    int pairsChecked = 0;
    for (const QString& code : pairs.uniqueKeys()) {
        SCOPED_TRACE(code.toStdString());
        // Without separate texts a code must have exactly one pair, which is what lets pairs.value
        // stand for all of it below.
        ASSERT_EQ(pairs.values(code).size(), 1);
        const GdalFile& file = read.files.value(pairs.value(code));
        const QList<QJsonObject> exchangeObjects = Features(read, code);
        const QList<QJsonObject> exchangeLabels = Features(read, code, QStringLiteral("_LABEL"));
        QList<QJsonObject> ours, ourTexts;
        // Splits the pair back into objects and texts, to match the two kinds of layers on the
        // exchange's side.
        for (const QJsonObject& f : file.features)
            (IsLabel(f) ? ourTexts : ours).append(f);
        // Fatal assertions, because the loops below index both lists with the size of one of them.
        ASSERT_EQ(ours.size(), exchangeObjects.size());
        ASSERT_EQ(ourTexts.size(), exchangeLabels.size());
        ++pairsChecked;

        // Coordinate system.
        if (reader->DataSystem == QLatin1String("LAMB93")) {
            EXPECT_EQ(file.srs.value(QStringLiteral("auth")).toString(), QStringLiteral("EPSG:2154"));
        } else if (lambert2) {
            // The ellipsoid and the prime meridian are compared first, then the projection's
            // parameters by name and the projection itself, all against the EPSG:27562 reference.
            for (const char* key : {"a", "rf", "pm"})
                EXPECT_TRUE(Near(file.srs.value(QLatin1String(key)).toDouble(), read.ref.value(QLatin1String(key)).toDouble(), 1e-8))
                    << key;
            const QJsonObject ours = file.srs.value(QStringLiteral("params")).toObject();
            const QJsonObject theirs = read.ref.value(QStringLiteral("params")).toObject();
            for (const QString& key : {QStringLiteral("latitude_of_origin"), QStringLiteral("central_meridian"),
                                       QStringLiteral("scale_factor"), QStringLiteral("false_easting"),
                                       QStringLiteral("false_northing")})
                EXPECT_TRUE(Near(ours.value(key).toDouble(), theirs.value(key).toDouble(), 1e-8)) << key.toStdString();
            EXPECT_EQ(file.srs.value(QStringLiteral("projection")).toString(), read.ref.value(QStringLiteral("projection")).toString());
        }

        // Texts: strings and angles.
        QList<QPair<QString, double>> texts, expectedTexts;
        // Both angles go through Angle360 so that equivalent angles compare alike, for example -90
        // and 270.
        for (const QJsonObject& f : ourTexts)
            texts.append({StyleText(f), Angle360(StyleAngle(f))});
        for (const QJsonObject& f : exchangeLabels)
            expectedTexts.append({Field(f, QStringLiteral("OGR_ATR_VAL")), Angle360(Field(f, QStringLiteral("OGR_ANGLE")).toDouble())});
        // The two readings need not list the texts in the same order. Sorting by string, then by
        // angle, pairs them up, including texts that share a string.
        std::sort(texts.begin(), texts.end());
        std::sort(expectedTexts.begin(), expectedTexts.end());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].first, expectedTexts[i].first);
            // The difference is taken around the circle: 359.9995 and 0.0002 differ by 359.9993,
            // but 360 minus that is 0.0007, which is within the tolerance.
            const double d = std::fabs(texts[i].second - expectedTexts[i].second);
            EXPECT_LE(std::min(d, 360.0 - d), 1e-3) << texts[i].first.toStdString() << " " << texts[i].second << " "
                                                     << expectedTexts[i].second;
        }

        // A label with texts only is finished here. The front() call below needs at least one
        // object, and the equal sizes asserted above guarantee it on the exchange's side too.
        if (ours.isEmpty())
            continue;
        const QString kind = exchangeObjects.front().value(QStringLiteral("geom")).toString();
        if (kind.endsWith(QLatin1String("POLYGON"))) {
            // The first object decides for the whole label: with an IDU the surfaces are paired by
            // that identifier, otherwise by increasing area.
            const bool byIdu = !Field(exchangeObjects.front(), QStringLiteral("IDU")).isEmpty();
            QList<QJsonObject> a = ours, b = exchangeObjects;
            const auto order = [byIdu](const QJsonObject& x, const QJsonObject& y) {
                return byIdu ? Field(x, QStringLiteral("IDU")) < Field(y, QStringLiteral("IDU"))
                             : x.value(QStringLiteral("area")).toDouble() < y.value(QStringLiteral("area")).toDouble();
            };
            std::sort(a.begin(), a.end(), order);
            std::sort(b.begin(), b.end(), order);
            for (qsizetype i = 0; i < a.size(); ++i) {
                if (byIdu) {
                    // Fatal, because after one mismatch every later comparison would be between
                    // different surfaces.
                    ASSERT_EQ(Field(a[i], QStringLiteral("IDU")), Field(b[i], QStringLiteral("IDU")));
                }
                // The tolerance is relative: an area of 500 may differ by 0.0005.
                EXPECT_TRUE(Near(a[i].value(QStringLiteral("area")).toDouble(), b[i].value(QStringLiteral("area")).toDouble(), 1e-6))
                    << Field(b[i], QStringLiteral("IDU")).toStdString();
                EXPECT_EQ(a[i].value(QStringLiteral("polygons")).toInt(), b[i].value(QStringLiteral("polygons")).toInt());
                EXPECT_EQ(a[i].value(QStringLiteral("interior")).toInt(), b[i].value(QStringLiteral("interior")).toInt());
                // The check goes one way: a surface that is invalid here must already be invalid
                // in the exchange, while one that became valid is accepted.
                if (!a[i].value(QStringLiteral("valid")).toBool()) {
                    EXPECT_FALSE(b[i].value(QStringLiteral("valid")).toBool()) << Field(b[i], QStringLiteral("IDU")).toStdString();
                }
                if (byIdu && !Field(b[i], QStringLiteral("SUPF")).isEmpty()) {
                    // Compared as numbers, so "500" and "500.0" are equal.
                    EXPECT_DOUBLE_EQ(Field(a[i], QStringLiteral("SUPF")).toDouble(), Field(b[i], QStringLiteral("SUPF")).toDouble());
                }
                if (byIdu && !Field(b[i], QStringLiteral("INDP")).isEmpty()) {
                    // The exchange holds the code, the pair holds its description. The dictionary
                    // translates the code before the comparison, and a missing entry stops the
                    // test before it is dereferenced.
                    const cDIC* indp = reader->Dictionary.FindByLabel(QStringLiteral("INDP"));
                    ASSERT_NE(indp, nullptr);
                    EXPECT_EQ(Field(a[i], QStringLiteral("INDP")), indp->DescriptionOf(Field(b[i], QStringLiteral("INDP"))));
                }
            }
        } else if (kind.endsWith(QLatin1String("LINESTRING"))) {
            // Lines have no identifier to pair them by, so the sorted lists of geometry keys are
            // compared. Duplicates count: a line written twice makes the lists differ.
            QStringList a, b;
            for (const QJsonObject& f : ours)
                a.append(f.value(QStringLiteral("key")).toString());
            for (const QJsonObject& f : exchangeObjects)
                b.append(f.value(QStringLiteral("key")).toString());
            a.sort();
            b.sort();
            EXPECT_EQ(a, b);
        } else if (kind == QLatin1String("POINT")) {
            QStringList a, b;
            for (const QJsonObject& f : ours)
                a.append(PointKey(f));
            for (const QJsonObject& f : exchangeObjects)
                b.append(PointKey(f));
            a.sort();
            b.sort();
            EXPECT_EQ(a, b);
        }
        // Text values of the columns both readings have, accents included
        // (coded values are written with their descriptions).
        for (const auto& [name, type] : file.fields) {
            // A column without a dictionary entry is still compared; one with coded values is
            // skipped.
            const cDIC* entry = reader->Dictionary.FindByLabel(name);
            if (type != QLatin1String("String") || (entry && entry->AVC > 0))
                continue;
            // Skips a column that the exchange's first object lacks and that has no value in any
            // other object, as there is nothing to compare it with.
            if (!exchangeObjects.front().value(QStringLiteral("fields")).toObject().contains(name)
                && std::none_of(exchangeObjects.begin(), exchangeObjects.end(),
                                [&](const QJsonObject& f) { return !Field(f, name).isEmpty(); }))
                continue;
            QStringList a, b;
            // Trimming makes the default missing-value text, a single space, equal to an empty
            // field in the exchange.
            for (const QJsonObject& f : ours)
                a.append(Field(f, name).trimmed());
            for (const QJsonObject& f : exchangeObjects)
                b.append(Field(f, name).trimmed());
            a.sort();
            b.sort();
            EXPECT_EQ(a, b) << name.toStdString();
        }
    }
    // Keeps the test from passing on a drawing with hardly any pairs, where the loop above would
    // have checked next to nothing.
    EXPECT_GE(pairsChecked, 5);
}

INSTANTIATE_TEST_SUITE_P(SharedExchanges, MifReal, ::testing::ValuesIn(exchangefixture::RealExchanges()),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a test
                             // name, so a folder such as "geotools-EDAB01" becomes
                             // "geotools_EDAB01". The replacement works on a copy because info is
                             // const.
                             QString name = info.param.folder;
                             return name.replace(u'-', u'_').toStdString();
                         });

} // namespace
