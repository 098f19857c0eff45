// SqlRealTest.cpp: the shared exchanges read into the drawing and written
// as SQL scripts, loaded into PostGIS with no message: with the default
// choices every exchange's tables hold what GDAL reads from the exchange
// (objects, texts, areas, polygons and holes, validity, field values, the
// SRID); on two exchanges every combination of the choices loads clean.
#include "tests/edigeo/DrawingFixture.h"
#include "tests/export_gis/sql/SqlFixture.h"

#include "edigeo/ConceptualModel.h"
#include "export_gis/ExportSystem.h"
#include "export_gis/mif/MifFormats.h"
#include "export_gis/sql/SqlFormats.h"
#include "export_gis/sql/SqlText.h"

#include <algorithm>
#include <cmath>

using namespace sqlfixture;
using miffixture::GdalRead;
using miffixture::ReadWithGdal;

namespace {

// Writes exchanges as SQL, loads the scripts into a PostGIS database and questions the tables
// there. Read() must come first: it fills the reader, the map from label to layers that Features()
// uses, and the SRID given to the export. SqlReal then compares the tables with GDAL's reading of
// the same exchange, in two batches of queries, as the second needs the column names found by the
// first. SqlModes goes through sixteen combinations of four options and checks only that the
// tables are registered and not all empty. Near() measures against the larger figure but at least
// 1, so figures close to zero do not fail on rounding.
bool Near(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

class SqlRealBase : public SqlTest {
protected:
    // The path, the archive and the state go into three parallel lists, one entry each, before
    // ReadLots runs on them.
    void Read(const exchangefixture::RealExchange& exchange, bool insee)
    {
        reader->OptInsee = insee ? 1 : 0;
        reader->ExchangePaths.append(exchange.thf);
        reader->ExchangeArchives.append(exchange.archive);
        reader->ExchangeStates.append(u'0');
        reader->ReadLots(0);
        // One label may belong to several entries of the model, so every RID is kept under it. An
        // entry without a Dic has no label and is skipped.
        for (cSCD* entry = reader->Model.First(); entry; entry = reader->Model.Next())
            if (entry->Dic)
                layersOf.insert(entry->Dic->LAB, entry->RID);
        QStringList lines;
        // A failed assertion leaves only this helper: the test itself goes on with srid still 0,
        // so later SRID failures may come from here.
        ASSERT_TRUE(LoadMifFormatLines(settings.filePath(QString::fromLatin1(kSqlFormatFile)), lines));
        const stSqlFormatEntries entries = SqlFormatEntries(lines, ExportSystemCode(*reader, V));
        srid = entries.srids.value(entries.selected);
    }
    // OGR's features of a label's layers (suffix "_LABEL" for its texts).
    QList<QJsonObject> Features(const GdalRead& read, const QString& code, const QString& suffix = QString()) const
    {
        // Joins the features of all the layers of the label. A layer that GDAL did not return adds
        // nothing, so an unknown label gives an empty list and not an error.
        QList<QJsonObject> features;
        for (const QString& layer : layersOf.values(code))
            features += read.exchange.value(layer + suffix);
        return features;
    }
    // Label to RIDs, filled by Read(). The RIDs are the names under which GDAL's layers are looked
    // up.
    QMultiMap<QString, QString> layersOf;
    int srid = 0;
};

class SqlReal : public SqlRealBase, public ::testing::WithParamInterface<exchangefixture::RealExchange> {};

TEST_P(SqlReal, TablesHoldWhatGdalReadsFromTheExchange)
{
    // Declared in the test body because a QTemporaryDir deletes its folder when destroyed, and
    // GDAL reads the thf file much further down.
    QTemporaryDir unpacked;
    const QString thf = drawingfixture::ThfOnDisk(GetParam(), unpacked);
    ASSERT_FALSE(thf.isEmpty());
    Read(GetParam(), false);
    const stSqlOptions options;
    ExportSql(options, srid);
    ASSERT_TRUE(sql->FailedScript.isEmpty());
    const QString db = LoadAll();
    ASSERT_FALSE(db.isEmpty());
    // The loop below compares each table with srid itself, which would also agree on a wrongly
    // chosen one. These two checks pin the number.
    if (reader->DataSystem == QLatin1String("LAMB93")) {
        EXPECT_EQ(srid, 2154);
    }
    if (GetParam().folder == QLatin1String("geotools-EDAB01")) {
        EXPECT_EQ(srid, 27562);
    }
    QTemporaryDir empty;
    const GdalRead read = ReadWithGdal(empty.path(), {QStringLiteral("--thf"), thf});
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();

    // Every figure of every table from one psql run.
    QList<QPair<QString, QString>> queries;
    // Each query is named "table/figure", which is how the figures are found again in the result
    // of the batch.
    for (const stSqlTable& table : sql->TablesMade) {
        const QString t = QuoteIdentifier(table.Name);
        const QString n = table.Name;
        queries += {n + QStringLiteral("/srid"), QStringLiteral("SELECT srid FROM geometry_columns WHERE f_table_name = %1").arg(SqlLiteral(n))};
        queries += {n + QStringLiteral("/rows"), QStringLiteral("SELECT count(*) FROM %1").arg(t)};
        queries += {n + QStringLiteral("/columns"), QStringLiteral("SELECT column_name || '|' || data_type FROM information_schema.columns "
                                                                   "WHERE table_name = %1 AND column_name NOT IN ('gid', 'the_geom')").arg(SqlLiteral(n))};
        // coalesce matters on an empty table: sum() is NULL there, and joining NULL with || would
        // make the whole answer NULL, where the check expects three parts.
        if (table.Kind == 4) {
            queries += {n + QStringLiteral("/surface"), QStringLiteral("SELECT coalesce(sum(ST_Area(the_geom)), 0) || '|' || coalesce(sum(ST_NumGeometries(the_geom)), 0) "
                                                                       "|| '|' || count(*) FILTER (WHERE NOT ST_IsValid(the_geom)) FROM %1").arg(t)};
            // The rings are counted polygon by polygon, so ST_Dump first takes each multipolygon
            // apart.
            queries += {n + QStringLiteral("/holes"), QStringLiteral("SELECT coalesce(sum(ST_NumInteriorRings(d.geom)), 0) FROM %1, ST_Dump(the_geom) d").arg(t)};
        } else if (table.Kind == 3) {
            // Points become text with three decimals, "x y", the form found in GDAL's "key" field,
            // so both sides can be compared as sets of strings. FM drops the padding blanks that
            // to_char would put in front.
            queries += {n + QStringLiteral("/vertices"), QStringLiteral("SELECT DISTINCT to_char(ST_X(p.geom), 'FM9999999990.000') || ' ' || "
                                                                        "to_char(ST_Y(p.geom), 'FM9999999990.000') FROM %1, ST_DumpPoints(the_geom) p").arg(t)};
        }
    }
    QMap<QString, QStringList> figures = Cluster().Batch(db, queries);
    // A failed batch comes back under the key ERROR. Going on would turn one SQL error into a
    // wrong figure for many tables.
    ASSERT_FALSE(figures.contains(QStringLiteral("ERROR"))) << figures.value(QStringLiteral("ERROR")).join(u'\n').toStdString();
    // The values need a second batch because the column names are answers of the first. Each
    // answer reads "name|type", so section 0 is the name. NULLs are left out, just as an object
    // without the field adds nothing to the expected list.
    QList<QPair<QString, QString>> valueQueries;
    for (const stSqlTable& table : sql->TablesMade)
        for (const QString& c : figures.value(table.Name + QStringLiteral("/columns")))
            valueQueries += {table.Name + u'/' + c.section(u'|', 0, 0),
                             QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL").arg(QuoteIdentifier(c.section(u'|', 0, 0)), QuoteIdentifier(table.Name))};
    const QMap<QString, QStringList> values = Cluster().Batch(db, valueQueries);
    // The first line of the answer, or an empty string if there is none, which toInt() then turns
    // into 0.
    auto figure = [&](const stSqlTable& table, const char* what) { return figures.value(table.Name + u'/' + QLatin1String(what)).value(0); };

    QMap<QString, int> texts; // label -> rows of its text tables
    for (const stSqlTable& table : sql->TablesMade) {
        SCOPED_TRACE((table.Code + u' ' + table.Name).toStdString());
        EXPECT_EQ(figure(table, "srid"), QString::number(srid));
        const int rows = figure(table, "rows").toInt();
        // A label may have several text tables, and GDAL's texts are known only by label. The rows
        // are therefore added up here and compared after the loop.
        if (table.Kind == 5) {
            texts[table.Code] += rows;
            continue;
        }
        // Features marked degenerate in GDAL's reading are left out of every expected figure, the
        // number of rows included.
        QList<QJsonObject> objects;
        for (const QJsonObject& f : Features(read, table.Code))
            if (!f.value(QStringLiteral("degenerate")).toBool())
                objects.append(f);
        if (table.Kind == 4) {
            ASSERT_EQ(rows, objects.size());
            double area = 0;
            int polygons = 0, interior = 0, invalid = 0;
            for (const QJsonObject& f : objects) {
                area += f.value(QStringLiteral("area")).toDouble();
                polygons += f.value(QStringLiteral("polygons")).toInt();
                interior += f.value(QStringLiteral("interior")).toInt();
                invalid += f.value(QStringLiteral("valid")).toBool() ? 0 : 1;
            }
            const QStringList surface = figure(table, "surface").split(u'|');
            ASSERT_EQ(surface.size(), 3);
            // The tolerance is relative: for a total area of 5,000,000 a difference of 5 still
            // passes, while below 1 the limit stays at 0.000001.
            EXPECT_TRUE(Near(surface[0].toDouble(), area, 1e-6)) << surface[0].toStdString() << " " << area;
            EXPECT_EQ(surface[1].toInt(), polygons);
            // An upper bound, not an equality: if GDAL finds 2 invalid areas, the table may hold
            // 0, 1 or 2, but a third would be one the export made invalid.
            EXPECT_LE(surface[2].toInt(), invalid);
            EXPECT_EQ(figure(table, "holes").toInt(), interior);
        } else if (table.Kind == 3) {
            // One row per object, holding the vertices of GDAL's lines.
            EXPECT_EQ(rows, objects.size());
            QSet<QString> vertices;
            for (const QJsonObject& f : objects)
                for (const QString& v : f.value(QStringLiteral("key")).toString().split(u';', Qt::SkipEmptyParts))
                    vertices.insert(v);
            const QStringList ours = figures.value(table.Name + QStringLiteral("/vertices"));
            // Compared as sets, so neither the order of the vertices nor a vertex shared by
            // several lines makes a difference.
            EXPECT_EQ(QSet<QString>(ours.begin(), ours.end()), vertices);
        } else {
            EXPECT_EQ(rows, objects.size());
        }
        // Field values: those GDAL has, text ones with the replacement,
        // coded ones as their description, numbers as numbers; a line
        // object's rows repeat its values, so lines compare distinct values.
        for (const QString& c : figures.value(table.Name + QStringLiteral("/columns"))) {
            const QString column = c.section(u'|', 0, 0);
            // PostgreSQL calls these types "character" or "character varying". Columns of other
            // types are compared as numbers.
            const bool text = c.section(u'|', 1).startsWith(QLatin1String("character"));
            // The column name has been through SqlIdentifier and may differ from the field's
            // label, so the field is found by converting each of GDAL's names in the same way. The
            // original label is kept, as the dictionary is searched with it.
            QString field;
            for (const QJsonObject& f : objects)
                for (const QString& name : f.value(QStringLiteral("fields")).toObject().keys())
                    if (SqlIdentifier(name, 63) == column)
                        field = name;
            // No object read by GDAL has a field for this column, so there is nothing to compare
            // it with.
            if (field.isEmpty())
                continue;
            // May be null for a field the dictionary does not know. The value is then compared as
            // it stands, without a description.
            const cDIC* entry = reader->Dictionary.FindByLabel(field);
            QStringList expected;
            for (const QJsonObject& f : objects) {
                const QJsonObject fields = f.value(QStringLiteral("fields")).toObject();
                if (!fields.contains(field))
                    continue;
                QString v = fields.value(field).toString();
                if (entry && text && !entry->DescriptionOf(v).isEmpty())
                    v = entry->DescriptionOf(v);
                // Both sides write numbers with six significant digits, so "12.50" and "12.5" both
                // become "12.5". Beyond six digits a difference is not seen: 1234567 becomes
                // "1.23457e+06".
                expected.append(text ? ReplaceCharacters(v, options.Replaced, options.Replacements) : QString::number(v.toDouble(), 'g', 6));
            }
            // The missing-value text goes through the same replacement as the other texts,
            // otherwise it would not be recognised among the values of the table.
            const QString missing = ReplaceCharacters(reader->GetMissingValueText(), options.Replaced, options.Replacements);
            QStringList ours;
            for (const QString& v : values.value(table.Name + u'/' + column))
                if (!(text && v == missing))
                    ours.append(text ? v : QString::number(v.toDouble(), 'g', 6));
            expected.removeAll(QString());
            // A blank value reads as the missing-value text, unfilled.
            if (text)
                expected.removeAll(missing);
            if (table.Kind == 3) {
                expected.removeDuplicates();
                ours.removeDuplicates();
            }
            // A SELECT without ORDER BY promises no order, so both lists are sorted. Outside line
            // tables duplicates stay, so how often a value occurs is checked too.
            expected.sort();
            ours.sort();
            EXPECT_EQ(ours, expected) << column.toStdString();
        }
    }
    // Only labels with at least one text table are in the map, so a label whose texts gave no
    // table is not examined here.
    for (auto it = texts.begin(); it != texts.end(); ++it)
        EXPECT_EQ(it.value(), Features(read, it.key(), QStringLiteral("_LABEL")).size()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shared, SqlReal, ::testing::ValuesIn(exchangefixture::RealExchanges()),
                         [](const auto& info) {
                             // GoogleTest does not accept a hyphen in the name of a parameter, so
                             // "geotools-EDAB01" becomes "geotools_EDAB01".
                             QString name = info.param.folder;
                             return name.replace(u'-', u'_').toStdString();
                         });

// Every combination of the choices on two exchanges, with and without the
// INSEE columns.
struct ModesCase {
    // Serves as the name of the test case, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* folder;
    bool insee;
};
class SqlModes : public SqlRealBase, public ::testing::WithParamInterface<ModesCase> {};

TEST_P(SqlModes, EveryCombinationLoadsClean)
{
    const exchangefixture::RealExchange exchange = drawingfixture::ExchangeNamed(QString::fromLatin1(GetParam().folder));
    ASSERT_FALSE(exchange.folder.isEmpty());
    Read(exchange, GetParam().insee);
    // Each bit of the mask is one choice. The bit of PostGis is inverted: mask 0 has PostGis on
    // and the other three off, and mask 5 (bits 1 and 4) writes one file per code without PostGis.
    for (int mask = 0; mask < 16; ++mask) {
        stSqlOptions options;
        options.OneFilePerCode = mask & 1;
        options.PerClass = mask & 2;
        options.PostGis = !(mask & 4);
        options.NameTable = mask & 8;
        SCOPED_TRACE(mask);
        // Built again for each mask because the rows depend on PerClass. Of the names given below,
        // rows 0, 3 and 6 get an empty one, and rows 4 and 5 both get "Table N° 2", as 4 / 2 and 5
        // / 2 are both 2. The blank and the degree sign also make names that need quoting in SQL.
        std::vector<stSqlRow> rows = SqlClassRows(*reader, options.PerClass);
        // Names of the table: two rows share one, one is left empty.
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].Custom = i % 3 == 0 ? QString() : QStringLiteral("Table N° %1").arg(i / 2);
        QDir(output.path()).removeRecursively();
        QDir().mkpath(output.path());
        // A new export object for each mask, so Scripts and TablesMade describe this run alone.
        sql = std::make_unique<cSqlExport>(*reader, feedback);
        sql->Options = options;
        sql->OutputFolder = output.path();
        sql->SingleScript = Out(QStringLiteral("s.sql"));
        sql->Srid = srid;
        sql->Run(rows);
        ASSERT_TRUE(sql->FailedScript.isEmpty());
        // One script for each row when the files are split, whatever the names of the tables,
        // otherwise a single one.
        EXPECT_EQ(sql->Scripts.size(), options.OneFilePerCode ? qsizetype(rows.size()) : 1);
        const QString db = LoadAll();
        QStringList counts;
        for (const stSqlTable& table : sql->TablesMade)
            counts.append(QStringLiteral("(SELECT count(*) FROM %1)").arg(QuoteIdentifier(table.Name)));
        // One string answers two questions: with three tables it must be "3|true". The number of
        // registered geometry columns has to equal the number of tables made, while only the sum
        // of their rows must be above 0, so a single empty table passes.
        EXPECT_EQ(Rows(db, QStringLiteral("SELECT (SELECT count(*) FROM geometry_columns) || '|' || (%1 > 0)").arg(counts.join(u'+'))),
                  QStringList{QString::number(sql->TablesMade.size()) + QStringLiteral("|true")});
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, SqlModes,
                         ::testing::Values(ModesCase{"EDAB01", "geotools-EDAB01", false}, ModesCase{"EDAB01Insee", "geotools-EDAB01", true},
                                           ModesCase{"A13029", "qgiscadastre-13029-0A01", false},
                                           ModesCase{"A13029Insee", "qgiscadastre-13029-0A01", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
