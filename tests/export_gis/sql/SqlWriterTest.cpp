// SqlWriterTest.cpp: the PostGIS SQL scripts of small drawings, loaded into
// a real PostGIS: the script's lines and bytes, the tables and their column
// model, values that could break or inject stored literally, numbers read
// strictly, widths, the text table, holes nested in their outer ring; and
// the statements the script no longer writes, shown failing (or storing
// wrong data) on the same server.
#include "tests/export_gis/sql/SqlFixture.h"

#include "export_gis/sql/SqlText.h"

#include <cmath>
#include <numbers>
#include <random>

using namespace sqlfixture;

namespace {

// Every test on this fixture builds a small drawing with helpers such as AddClass, AddRecord and
// PointAt, and runs ExportSql, which writes s.sql in the output folder. The script is then
// compared as text or loaded into a database whose name is passed to Value and Rows for queries.
// The tests of literals, identifiers, numbers and script bytes call the text functions directly
// and need no server. The last group does the reverse: it feeds hand-written SQL to the server
// without any exporter.
class SqlWriter : public SqlTest {
protected:
    // A surface class PARCELLE (IDU text 12, SUPF real, NOM text 20).
    cDefinition* Parcels()
    {
        SetType(QStringLiteral("IDU"), u'A');
        SetType(QStringLiteral("SUPF"), u'R');
        SetType(QStringLiteral("NOM"), u'T');
        // Each attribute entry ends with a bar, and its second part is the width: 12 and 20 come
        // out as varchar(12) and varchar(20), while the 10 of SUPF leaves no trace in a REAL
        // column. The class number 4 gives a MULTIPOLYGON table, as 2 gives points, 3 lines and 5
        // the text table.
        return AddClass(QStringLiteral("PARCELLE"), 4, QStringLiteral("IDU\\12\\0|SUPF\\10\\2|NOM\\20\\0|"),
                        QStringLiteral("Parcelle"));
    }
    LcHandle Square(cDefinition* c, double x, double y, double size)
    {
        // Only the four corners are given, counterclockwise from (x, y), without repeating the
        // first. The expected script still shows five points for a square of 10, so the tests also
        // cover the closing of rings.
        return Ring(c, {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
    }
};

// ---- Text pieces

// A literal appended to a line is the literal of the text as SqlLiteral
// made it before: every quote doubled, between quotes.
TEST(SqlLiterals, AppendedAsTheQuotedTextOverManyTexts)
{
    // The quote stands twice among the ten characters, so about one draw in five needs doubling
    // and runs of adjacent quotes are frequent. Each character is a single UTF-16 unit, so drawing
    // by index cannot split one.
    const std::u16string alphabet = u"''a \\\"\u00e9\u20ac\r\n";
    // A constant seed gives the same texts on each run, so a reported mismatch can be reproduced.
    std::mt19937 random(20261216);
    int mismatches = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        // Lengths run from 0 to 9, so the empty text is covered too; its literal is two quotes
        // with nothing between.
        const int length = int(random() % 10);
        for (int k = 0; k < length; ++k)
            text += QChar(alphabet[random() % alphabet.size()]);
        QString quoted = text;
        // QString::replace changes the string in place, hence the copy: the untouched text is
        // still needed for both calls below. For example a'b becomes a''b here and 'a''b' once
        // wrapped.
        quoted.replace(u'\'', QStringLiteral("''"));
        const QString expected = u'\'' + quoted + u'\'';
        // Starting from a line that already has content shows that AppendSqlLiteral adds at the
        // end and leaves what was there.
        QString line = QStringLiteral("VALUES (");
        AppendSqlLiteral(line, text);
        // The counter sits behind the && so that it rises only on a mismatch. All mismatches are
        // counted, but only the first four print their text, which keeps a broken build from
        // flooding the log.
        if ((line != QStringLiteral("VALUES (") + expected || SqlLiteral(text) != expected) && ++mismatches < 5)
            ADD_FAILURE() << text.toStdString();
    }
    EXPECT_EQ(mismatches, 0);
}

struct IdentifierCase {
    const char* name;
    QString in;
    QString out;
};
class SqlIdentifiers : public ::testing::TestWithParam<IdentifierCase> {};
TEST_P(SqlIdentifiers, AreLowerAsciiAndShort)
{
    // The comparison is exact, so a change in the number of underscores fails as much as a wrong
    // letter.
    EXPECT_EQ(SqlIdentifier(GetParam().in), GetParam().out);
}
// Each refused character gives its own underscore, without merging: the blank and the quote before
// x make two, the double quote and semicolon after it two more. A ligature grows to two letters,
// and a leading digit gets a prefix because an unquoted SQL name cannot start with one. The cut at
// 58 leaves room for the script's suffixes: 58 plus the five characters of _gist makes 63,
// PostgreSQL's limit for a name.
INSTANTIATE_TEST_SUITE_P(
    Names, SqlIdentifiers,
    ::testing::Values(IdentifierCase{"Case", QStringLiteral("Parcelle"), QStringLiteral("parcelle")},
                      IdentifierCase{"Accents", QStringLiteral("Bâtiment élevé"), QStringLiteral("batiment_eleve")},
                      IdentifierCase{"Ligature", QStringLiteral("Cœur"), QStringLiteral("coeur")},
                      IdentifierCase{"Punctuation", QStringLiteral("Lieu-dit 'x\";"), QStringLiteral("lieu_dit__x__")},
                      IdentifierCase{"LeadingDigit", QStringLiteral("1zone"), QStringLiteral("_1zone")},
                      IdentifierCase{"Empty", QString(), QStringLiteral("_")},
                      IdentifierCase{"Long", QString(70, u'a'), QString(58, u'a')}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* name;
    QString in;
    bool integer;
    QString out; // "" for NULL
};
class SqlNumbers : public ::testing::TestWithParam<NumberCase> {};
TEST_P(SqlNumbers, AreReadWhole)
{
    QString number;
    const bool ok = SqlNumber(GetParam().in, GetParam().integer, number);
    // A refused value is compared as an empty string, whatever the call may have left in number.
    EXPECT_EQ(ok ? number : QString(), GetParam().out);
}
// Accepted numbers are rewritten in plain form, so +3430. loses its sign and point and 1e3 becomes
// 1000. Text that is a number only in part is refused whole, not cut at the first bad character.
// The words nan and inf need their own cases because common number parsers accept them. For
// integer columns 4.5 is refused rather than rounded, and 99999999999 exceeds the 2147483647 that
// a PostgreSQL integer can hold.
INSTANTIATE_TEST_SUITE_P(
    Values, SqlNumbers,
    ::testing::Values(NumberCase{"SignAndPoint", QStringLiteral("+3430."), false, QStringLiteral("3430")},
                      NumberCase{"Decimals", QStringLiteral("12.25"), false, QStringLiteral("12.25")},
                      NumberCase{"Blanks", QStringLiteral(" 12 "), false, QStringLiteral("12")},
                      NumberCase{"Exponent", QStringLiteral("1e3"), false, QStringLiteral("1000")},
                      NumberCase{"Negative", QStringLiteral("-2.5"), false, QStringLiteral("-2.5")},
                      NumberCase{"Comma", QStringLiteral("1,5"), false, QString()},
                      NumberCase{"Nan", QStringLiteral("nan"), false, QString()},
                      NumberCase{"Inf", QStringLiteral("inf"), false, QString()},
                      NumberCase{"Injection", QStringLiteral("0);DROP/**/TABLE/**/t;--"), false, QString()},
                      NumberCase{"Blank", QStringLiteral(" "), false, QString()},
                      NumberCase{"WholeInteger", QStringLiteral("42"), true, QStringLiteral("42")},
                      NumberCase{"FractionInteger", QStringLiteral("4.5"), true, QString()},
                      NumberCase{"HugeInteger", QStringLiteral("99999999999"), true, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlScriptText, BytesAreWindows1252WithCrLf)
{
    // The second line mixes the control characters U+0080 and U+0081 with a NUL. The first must
    // not turn into byte 0x80, which in Windows-1252 is the euro sign of the first line: both
    // controls become question marks, and the NUL is dropped so that a and b join.
    const QByteArray bytes = SqlScriptBytes({QStringLiteral("cœur €"), QString(QChar(0x80)) + QChar(0x81) + u'a' + QChar(0)
                                                                           + QStringLiteral("b")});
    EXPECT_EQ(bytes, QByteArray("c\x9c" "ur \x80\r\n??ab\r\n"));
}

TEST(SqlScriptText, ReplacementWorksOnCharactersInOrder)
{
    // The two lists are paired by position: blank and comma both give an underscore, and the
    // backslash, third in the list, gives the hyphen.
    EXPECT_EQ(ReplaceCharacters(QStringLiteral("a b,c\\d"), QStringLiteral(" ,\\"), QStringLiteral("__-")),
              QStringLiteral("a_b_c-d"));
    // An accented letter counts as one character, although it takes two bytes in UTF-8; pairing by
    // bytes would put the lists out of step.
    EXPECT_EQ(ReplaceCharacters(QStringLiteral("été"), QStringLiteral("é"), QStringLiteral("e")), QStringLiteral("ete"));
    // A shorter replacement list leaves the extra characters.
    EXPECT_EQ(ReplaceCharacters(QStringLiteral("a b,c"), QStringLiteral(" ,"), QStringLiteral("_")),
              QStringLiteral("a_b,c"));
}

// ---- Scripts

TEST_F(SqlWriter, ScriptHoldsEachTableInItsTransaction)
{
    // PARCELLE is created before BORNE, yet the expected script has borne first: the order of the
    // tables is not the order of creation.
    cDefinition* parcels = Parcels();
    // The IDU value has exactly the 12 characters its column allows. NOM is left out on purpose
    // and must come out as NULL in the INSERT, with its column still listed.
    AddRecord(parcels, {{QStringLiteral("IDU"), QStringLiteral("065000AB0343")}, {QStringLiteral("SUPF"), QStringLiteral("+3430.")}},
              {Square(parcels, 0, 0, 10)});
    cDefinition* marks = AddClass(QStringLiteral("BORNE"), 2, QString(), QStringLiteral("Borne"));
    AddRecord(marks, {}, {PointAt(marks, 1.5, 2.25)});
    ExportSql(stSqlOptions());
    ASSERT_EQ(sql->Scripts, QStringList{Out(QStringLiteral("s.sql"))});
    const QByteArray bytes = ReadBytes(Out(QStringLiteral("s.sql")));
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    const QStringList lines = ScriptLines(Out(QStringLiteral("s.sql")));
    // The two SET lines appear once, inside the first transaction. PostgreSQL keeps a SET after
    // the COMMIT of its transaction, so the second table is still read as WIN1252 with standard
    // strings. The real value is written as 3430 without quotes, coordinates have three decimals,
    // and a single ring is wrapped as a MULTIPOLYGON to match its column.
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("BEGIN;"), QStringLiteral("SET CLIENT_ENCODING TO 'WIN1252';"),
                         QStringLiteral("SET standard_conforming_strings TO on;"), QString(),
                         QStringLiteral("CREATE TABLE \"borne\" (gid SERIAL NOT NULL CONSTRAINT \"borne_pk\" PRIMARY KEY);"),
                         QStringLiteral("SELECT AddGeometryColumn('public','borne','the_geom',2154,'POINT',2);"),
                         QStringLiteral("CREATE INDEX \"borne_gist\" ON \"borne\" USING GIST (\"the_geom\");"),
                         QStringLiteral("INSERT INTO \"borne\" (\"the_geom\") VALUES (ST_GeomFromText('POINT(1.500 2.250)',2154));"),
                         QStringLiteral("COMMIT;"), QStringLiteral("BEGIN;"), QString(),
                         QStringLiteral("CREATE TABLE \"parcelle\" (gid SERIAL NOT NULL CONSTRAINT \"parcelle_pk\" PRIMARY KEY, "
                                        "\"idu\" character varying(12), \"supf\" REAL, \"nom\" character varying(20));"),
                         QStringLiteral("SELECT AddGeometryColumn('public','parcelle','the_geom',2154,'MULTIPOLYGON',2);"),
                         QStringLiteral("CREATE INDEX \"parcelle_gist\" ON \"parcelle\" USING GIST (\"the_geom\");"),
                         QStringLiteral("INSERT INTO \"parcelle\" (\"idu\",\"supf\",\"nom\",\"the_geom\") VALUES ('065000AB0343',3430,NULL,"
                                        "ST_GeomFromText('MULTIPOLYGON(((0.000 0.000,10.000 0.000,10.000 10.000,0.000 10.000,0.000 0.000)))',2154));"),
                         QStringLiteral("COMMIT;")}));
    const QString db = LoadAll();
    // geometry_columns is PostGIS's own catalogue, so this checks what the server registered and
    // not just what the script asked for.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT f_table_name, srid, type FROM geometry_columns ORDER BY 1")),
              (QStringList{QStringLiteral("borne|2154|POINT"), QStringLiteral("parcelle|2154|MULTIPOLYGON")}));
    EXPECT_EQ(Value(db, QStringLiteral("SELECT idu || ' ' || supf || ' ' || ST_Area(the_geom) FROM parcelle")),
              QStringLiteral("065000AB0343 3430 100"));
}

TEST_F(SqlWriter, ALineObjectIsOneMultilinestringRowWithOrWithoutPostgis)
{
    // The table is called trait, from the label in the last argument, and not tline from the class
    // code.
    cDefinition* lines = AddClass(QStringLiteral("TLINE"), 3, QString(), QStringLiteral("Trait"));
    AddRecord(lines, {}, {Line(lines, {{0, 0}, {5, 5}}), Line(lines, {{5, 5}, {9, 1}, {9, 9}})});
    cDefinition* parcels = Parcels();
    AddRecord(parcels, {}, {Square(parcels, 0, 0, 4)});
    stSqlOptions options;
    // With PostGis off the geometry column is named geom instead of the_geom and no spatial index
    // is written, but the script must still load into the same server.
    options.PostGis = false;
    ExportSql(options);
    const QString db = LoadAll();
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT f_table_name, f_geometry_column, type FROM geometry_columns ORDER BY 1")),
              (QStringList{QStringLiteral("parcelle|geom|MULTIPOLYGON"), QStringLiteral("trait|geom|MULTILINESTRING")}));
    EXPECT_EQ(Value(db, QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname LIKE '%gist'")), QStringLiteral("0"));
    // The object of two entities is one row holding both lines.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT ST_NumGeometries(geom) || ' ' || ST_NPoints(geom) FROM trait")),
              QStringList{QStringLiteral("2 5")});

    // The same drawing is exported again over the first script, and LoadAll is called again, so
    // the counts below come from db2 alone. Two tables with one index each give the 2.
    options.PostGis = true;
    ExportSql(options);
    const QString db2 = LoadAll();
    EXPECT_EQ(Value(db2, QStringLiteral("SELECT type FROM geometry_columns WHERE f_table_name = 'trait'")),
              QStringLiteral("MULTILINESTRING"));
    EXPECT_EQ(Value(db2, QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname LIKE '%gist'")), QStringLiteral("2"));
    EXPECT_EQ(Rows(db2, QStringLiteral("SELECT ST_NumGeometries(the_geom) || ' ' || ST_NPoints(the_geom) FROM trait")),
              QStringList{QStringLiteral("2 5")});
}

TEST_F(SqlWriter, HolesLieInsideTheirOuterRing)
{
    cDefinition* parcels = Parcels();
    // A 10x10 square with a 2x2 hole (its ring given without closing
    // vertex), an island in the hole, and a second square apart.
    AddRecord(parcels, {}, {Square(parcels, 0, 0, 10), Square(parcels, 4, 4, 2), Square(parcels, 4.5, 4.5, 1),
                            Square(parcels, 20, 0, 3)});
    // The seven faces of one object give seven polygons in one row.
    cDefinition* sections = AddClass(QStringLiteral("SECTION"), 4, QString(), QStringLiteral("Section"));
    // The faces are 50 wide and start 100 apart, so none touches or contains another and no
    // nesting can lower the count of seven.
    std::vector<LcHandle> faces;
    for (int i = 0; i < 7; ++i)
        faces.push_back(Square(sections, 100.0 * i, 0, 50));
    AddRecord(sections, {}, faces);
    ExportSql(stSqlOptions());
    const QString db = LoadAll();
    // The area is 100 for the big square, minus 4 for the hole, plus 1 for the island and 9 for
    // the square apart: 106. The three polygons are the pierced square, the island and the
    // separate square. Writing the hole as a polygon of its own would give another count and an
    // invalid geometry.
    EXPECT_EQ(Value(db, QStringLiteral("SELECT ST_NumGeometries(the_geom) || ' ' || ST_Area(the_geom) || ' ' || "
                                       "ST_IsValid(the_geom) FROM parcelle")),
              QStringLiteral("3 106 true"));
    // ST_NumInteriorRings works on a single polygon, so ST_Dump first splits the multipolygon. A
    // sum of 1 means that the island was not taken as a second hole.
    EXPECT_EQ(Value(db, QStringLiteral("SELECT sum(ST_NumInteriorRings(d.geom)) FROM parcelle, ST_Dump(the_geom) d")),
              QStringLiteral("1"));
    EXPECT_EQ(Value(db, QStringLiteral("SELECT count(*) || ' ' || max(ST_NumGeometries(the_geom)) FROM section")),
              QStringLiteral("1 7"));
}

TEST_F(SqlWriter, CancelledOrFailedRunsWriteNoScript)
{
    cDefinition* parcels = Parcels();
    for (int i = 0; i < 20; ++i)
        AddRecord(parcels, {}, {Square(parcels, i * 20.0, 0, 10)});
    reader->ShowProgress = 1;
    // The run is cancelled part-way. Afterwards there must be neither a file at the script's path
    // nor an entry in Scripts, so that a partial export cannot be taken for a finished one.
    feedback.cancelAfterPositions = 3;
    ExportSql(stSqlOptions());
    EXPECT_TRUE(sql->Cancelled);
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("s.sql"))));
    EXPECT_TRUE(sql->Scripts.isEmpty());

    // A script that cannot be written: the error box, and the run stops.
    feedback.cancelAfterPositions = -1;
    // Both fields are put back, since the feedback object is shared with the first run and a
    // cancel left set would stop the second before it reaches the write error.
    feedback.cancel = false;
    // A folder standing at the script's name makes opening it for writing fail whatever rights the
    // test runs with.
    QDir().mkpath(Out(QStringLiteral("s.sql")));
    ExportSql(stSqlOptions());
    // Comparing the whole list requires exactly one message, naming the path that failed.
    EXPECT_EQ(feedback.errors, QStringList{QStringLiteral("Impossible d'écrire le fichier ") + Out(QStringLiteral("s.sql"))});
    EXPECT_EQ(sql->FailedScript, Out(QStringLiteral("s.sql")));
}

// ---- Values

struct UnsafeCase {
    const char* name;
    bool replacement;     // the default replacement, or aeSupprime empty
    bool nonConforming;   // the database has standard_conforming_strings off
};
// A TEST_P needs a fixture that carries its parameter; adding WithParamInterface to SqlWriter
// gives that and keeps the drawing helpers.
class SqlUnsafe : public SqlWriter, public ::testing::WithParamInterface<UnsafeCase> {};

TEST_P(SqlUnsafe, ValuesAndNamesAreStoredLiterally)
{
    // The value ending in a backslash matters most when standard_conforming_strings is off: there
    // the backslash would escape the closing quote and the literal would run on into the rest of
    // the statement.
    const QStringList values{QStringLiteral("O'Brien"), QStringLiteral("a\\b"), QStringLiteral("abc\\"),
                             QStringLiteral("x'); DROP TABLE t; --"), QStringLiteral("a\"b"), QStringLiteral(";"),
                             QStringLiteral("République"), QStringLiteral("cœur €")};
    SetType(QStringLiteral("NOM"), u'A');
    SetType(QStringLiteral("SUPF"), u'R');
    // Names from the data too: the label and an attribute code.
    cDefinition* c = AddClass(QStringLiteral("ZONE"), 2, QStringLiteral("NOM\\40\\0|SUPF\\10\\0|"),
                              QStringLiteral("Zone 'x\"); DROP TABLE t; --"));
    // SUPF holds the index of the value, which ties each stored text to its number when the rows
    // are compared.
    for (int i = 0; i < values.size(); ++i)
        AddRecord(c, {{QStringLiteral("NOM"), values[i]}, {QStringLiteral("SUPF"), QString::number(i)}},
                  {PointAt(c, i, 0)});
    // This text has comments in place of blanks, so replacing blanks leaves it as it is. The next
    // record has the same statement with ordinary blanks. Both must end as NULL in supf while
    // their NOM is kept.
    AddRecord(c, {{QStringLiteral("NOM"), QStringLiteral("n1")}, {QStringLiteral("SUPF"), QStringLiteral("0);DROP/**/TABLE/**/t;--")}},
              {PointAt(c, 100, 0)});
    AddRecord(c, {{QStringLiteral("NOM"), QStringLiteral("n2")}, {QStringLiteral("SUPF"), QStringLiteral("0); DROP TABLE t; --")}},
              {PointAt(c, 101, 0)});
    stSqlOptions options;
    // With an empty list of replaced characters the values reach the literals unchanged, and
    // quoting alone has to keep them intact.
    if (!GetParam().replacement)
        options.Replaced.clear();
    ExportSql(options);

    PostgisCluster& cluster = Cluster();
    ASSERT_TRUE(cluster.Ok()) << cluster.Error().toStdString();
    // The database is prepared by hand instead of through LoadAll because table t, the target of
    // the DROP statements, must exist before the script is loaded.
    const QString db = cluster.NewDatabase();
    ASSERT_TRUE(cluster.Psql(db, {QStringLiteral("-c"), QStringLiteral("CREATE TABLE t (a int)")}).Clean());
    if (GetParam().nonConforming) {
        // ALTER DATABASE ... SET applies to sessions opened later, so it has to come before the
        // load. The script's own SET line must then override it.
        ASSERT_TRUE(cluster.Psql(db, {QStringLiteral("-c"), QStringLiteral("ALTER DATABASE %1 SET standard_conforming_strings = off").arg(db)}).Clean());
    }
    const PsqlResult loaded = cluster.Load(db, Out(QStringLiteral("s.sql")));
    EXPECT_TRUE(loaded.Clean()) << loaded.err.toStdString();
    // The count is 0 only if t still exists; had one of the DROP statements run, this query would
    // fail instead.
    EXPECT_EQ(Value(db, QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("0"));
    // The name follows from the label one character at a time: blank and quote give two
    // underscores before x, then the double quote, parenthesis, semicolon and blank give four, and
    // the closing semicolon, blank and two hyphens give the last four.
    const QString table = QStringLiteral("zone__x____drop_table_t____");
    QStringList expected;
    for (const QString& v : values)
        expected.append(GetParam().replacement ? ReplaceCharacters(v, options.Replaced, options.Replacements) : v);
    // These rows already hold their separator with an empty number behind it, which is how a NULL
    // is printed. The loop below therefore stops at values.size() and adds an index to the earlier
    // rows only.
    expected += {QStringLiteral("n1|"), QStringLiteral("n2|")};
    for (int i = 0; i < values.size(); ++i)
        expected[i] += u'|' + QString::number(i);
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT nom, supf FROM \"%1\" ORDER BY gid").arg(table)), expected);
}

// The non-conforming mode also turns the replacement off, so that backslashes really reach a
// server that would treat them as escapes.
INSTANTIATE_TEST_SUITE_P(Modes, SqlUnsafe,
                         ::testing::Values(UnsafeCase{"Replacement", true, false}, UnsafeCase{"NoReplacement", false, false},
                                           UnsafeCase{"NonConformingDatabase", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlWriter, ColumnModelKeepsCreateAndInsertsInStep)
{
    SetType(QStringLiteral("SUPF"), u'R');
    SetType(QStringLiteral("RANG"), u'N');
    SetType(QStringLiteral("NB"), u'I');
    SetType(QStringLiteral("CODE"), u'A');
    SetType(QStringLiteral("GID"), u'A');
    SetType(QStringLiteral("THE_GEOM"), u'A');
    // INCONNU has no dictionary entry; GID and THE_GEOM clash with the
    // table's own columns; CODE is 1 wide.
    cDefinition* c = AddClass(QStringLiteral("ZONE"), 2,
                              QStringLiteral("SUPF\\10\\2|RANG\\4\\0|NB\\x\\0|CODE\\1\\0|INCONNU\\5\\0|GID\\4\\0|THE_GEOM\\4\\0|"),
                              QStringLiteral("Zone"));
    // An empty SUPF must become NULL, while an empty CODE takes the missing value text, since only
    // a text column can hold it.
    AddRecord(c, {{QStringLiteral("SUPF"), QStringLiteral("")}, {QStringLiteral("RANG"), QStringLiteral("7")},
                  {QStringLiteral("NB"), QStringLiteral("12")}, {QStringLiteral("CODE"), QStringLiteral("")},
                  {QStringLiteral("INCONNU"), QStringLiteral("valeur longue")}, {QStringLiteral("GID"), QStringLiteral("g")},
                  {QStringLiteral("THE_GEOM"), QStringLiteral("h")}},
              {PointAt(c, 0, 0)});
    // An entity without record: NULL attributes, its geometry.
    PointAt(c, 5, 5);
    // NR is two characters and CODE is declared 1 wide, so the column has to grow to 2. INCONNU
    // grows the same way from 5 to 13, the length of its value.
    reader->SetMissingValueText(QStringLiteral("NR"));
    ExportSql(stSqlOptions());
    const QString db = LoadAll();
    // The clashing attributes become gid_2 and the_geom_2, and NB stays an integer although its
    // width is not a number. The geometry comes last because AddGeometryColumn adds it after
    // CREATE TABLE; the information schema reports its type as USER-DEFINED.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT column_name || ' ' || data_type || ' ' || coalesce(character_maximum_length, 0) "
                                      "FROM information_schema.columns WHERE table_name = 'zone' ORDER BY ordinal_position")),
              (QStringList{QStringLiteral("gid integer 0"), QStringLiteral("supf real 0"), QStringLiteral("rang integer 0"),
                           QStringLiteral("nb integer 0"), QStringLiteral("code character varying 2"),
                           QStringLiteral("inconnu character varying 13"), QStringLiteral("gid_2 character varying 4"),
                           QStringLiteral("the_geom_2 character varying 4"), QStringLiteral("the_geom USER-DEFINED 0")}));
    // In the second row code is empty and not NR: the missing value text goes to records with an
    // empty value, not to entities without a record.
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT coalesce(supf::text, 'NULL'), rang, nb, code, inconnu, gid_2, the_geom_2, "
                                      "ST_AsText(the_geom) FROM zone ORDER BY gid")),
              (QStringList{QStringLiteral("NULL|7|12|NR|valeur_longue|g|h|POINT(0 0)"), QStringLiteral("NULL|||||||POINT(5 5)")}));
}

TEST_F(SqlWriter, TextTableHoldsTextHeightAngleAndInsee)
{
    // With this option set the text table is expected to have cinsee and code_insee, though the
    // attribute list of the class names neither.
    reader->OptInsee = 1;
    SetType(QStringLiteral("DEPART"), u'A');
    SetType(QStringLiteral("TEX"), u'A');
    cDefinition* parcels = Parcels();
    AddRecord(parcels, {}, {Square(parcels, 0, 0, 10)});
    // This class has the same code and label as the surface class, and its rows must go to
    // parcelle_texte instead of clashing with parcelle. DEPART is declared 2 wide but receives
    // 971, which must be stored whole.
    cDefinition* texts = AddClass(QStringLiteral("PARCELLE"), 5, QStringLiteral("TEX\\80\\0|DEPART\\2\\0|"), QStringLiteral("Parcelle"));
    // The angle is given in radians and stored in degrees from 0 upwards: minus a quarter turn
    // reads back as 270, not -90.
    LcHandle a = TextAt(texts, QStringLiteral("Rue de l'Église"), 1, 2, -std::numbers::pi / 2, 1.5);
    AddRecord(texts, {{QStringLiteral("DEPART"), QStringLiteral("971")}, {QStringLiteral("CINSEE"), QStringLiteral("123")},
                      {QStringLiteral("CODE_INSEE"), QStringLiteral("97123")}},
              {a});
    // A text without a record still gets its row, with its own text, height, angle and position;
    // only the attributes stay empty.
    TextAt(texts, QStringLiteral("sans fiche"), 3, 4, 0, 2);
    ExportSql(stSqlOptions());
    const QString db = LoadAll();
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT f_table_name, type FROM geometry_columns ORDER BY 1")),
              (QStringList{QStringLiteral("parcelle|MULTIPOLYGON"), QStringLiteral("parcelle_texte|POINT")}));
    EXPECT_EQ(Rows(db, QStringLiteral("SELECT text, haut, angle, coalesce(depart, 'NULL'), cinsee, code_insee, "
                                      "ST_AsText(the_geom) FROM parcelle_texte ORDER BY gid")),
              (QStringList{QStringLiteral("Rue_de_l'Église|1.5|270|971|123|97123|POINT(1 2)"),
                           QStringLiteral("sans_fiche|2|0|NULL|||POINT(3 4)")}));
}

// ---- The statements the script no longer writes

struct LiteralCase {
    const char* name;
    QString script;   // UTF-8 unless ansi
    bool ansi;
    QString query;    // "" when the load itself must fail or complain
    QString wrong;    // what the query gives
};
class SqlLiteralForms : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(SqlLiteralForms, FailOrStoreWrongData)
{
    PostgisCluster& cluster = TestCluster();
    ASSERT_TRUE(cluster.Ok()) << cluster.Error().toStdString();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("l.sql"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().ansi ? platform::ToAnsi(GetParam().script) : GetParam().script.toUtf8());
    // Closing flushes the buffered bytes to disk before psql, a separate process, reads the file.
    file.close();
    const QString db = cluster.NewDatabase();
    // This table exists for the NumericInjection case, which expects to find it gone after the
    // load.
    cluster.Psql(db, {QStringLiteral("-c"), QStringLiteral("CREATE TABLE t (a int)")});
    const PsqlResult r = cluster.Load(db, path);
    // Cases with a query do not require a clean load: they pass on the wrong value found
    // afterwards, and the server's messages are only printed if that value differs.
    if (GetParam().query.isEmpty())
        EXPECT_FALSE(r.Clean()) << "loaded clean";
    else
        EXPECT_EQ(cluster.Value(db, GetParam().query), GetParam().wrong) << r.err.toStdString();
}

// The surface table shared by the cases that test one statement against a valid MULTIPOLYGON
// column, so that the added statement alone decides the result.
const QString kTable = QStringLiteral("CREATE TABLE p (gid SERIAL NOT NULL CONSTRAINT p_pk PRIMARY KEY );\n"
                                      "SELECT AddGeometryColumn('public','p','the_geom','2154','MULTIPOLYGON',2);\n");

// Unquoted Parcelle is folded to lower case, but the string given to AddGeometryColumn is not, so
// the table is not found. In LongName the second table has 63 characters and its key's name is cut
// back to that same name. Two polygons of 100 and 4 give the wrong area 104. In Latin1Encoding the
// bytes for œ and € are read as control characters, so the comparison is false. PositionalTextRow
// gives five values for eight columns, which puts the geometry in depart.
INSTANTIATE_TEST_SUITE_P(
    Statements, SqlLiteralForms,
    ::testing::Values(
        LiteralCase{"IntUnsigned", QStringLiteral("CREATE TABLE z (gid SERIAL NOT NULL CONSTRAINT z_pk PRIMARY KEY , NB INT UNSIGNED);"), false, {}, {}},
        LiteralCase{"GistOperatorClass", kTable + QStringLiteral("CREATE INDEX p_GIST ON p USING GIST (the_geom GIST_GEOMETRY_OPS);"), false, {}, {}},
        LiteralCase{"GeomFromText", kTable + QStringLiteral("INSERT INTO p Values (DEFAULT , GeomFromText('MULTIPOLYGON(((0 0,1 0,1 1,0 0)))',2154));"), false, {}, {}},
        LiteralCase{"MixedCaseName", QStringLiteral("CREATE TABLE Parcelle (gid SERIAL NOT NULL CONSTRAINT Parcelle_pk PRIMARY KEY );\n"
                                                    "SELECT AddGeometryColumn('public','Parcelle','the_geom','2154','POINT',2);"), false, {}, {}},
        LiteralCase{"LongName", QStringLiteral("CREATE TABLE %1 (gid SERIAL NOT NULL CONSTRAINT %1_pk PRIMARY KEY );\n"
                                               "CREATE TABLE %1x (gid SERIAL NOT NULL CONSTRAINT %1x_pk PRIMARY KEY );").arg(QString(62, u'a')), false, {}, {}},
        LiteralCase{"PolygonColumn", QStringLiteral("CREATE TABLE q (gid SERIAL NOT NULL CONSTRAINT q_pk PRIMARY KEY );\n"
                                                    "SELECT AddGeometryColumn('public','q','geom','2154','POLYGON',2);\n"
                                                    "INSERT INTO q Values (DEFAULT , ST_GeomFromText('MULTIPOLYGON(((0 0,1 0,1 1,0 0)))',2154));"), false, {}, {}},
        LiteralCase{"HolesAsPolygons", kTable + QStringLiteral("INSERT INTO p Values (DEFAULT , ST_GeomFromText('MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0)),((4 4,6 4,6 6,4 6,4 4)))',2154));"),
                    false, QStringLiteral("SELECT ST_IsValid(the_geom) || ' ' || ST_Area(the_geom) FROM p"), QStringLiteral("false 104")},
        LiteralCase{"NumericInjection", QStringLiteral("CREATE TABLE v (gid SERIAL NOT NULL CONSTRAINT v_pk PRIMARY KEY , SUPF REAL);\n"
                                                       "INSERT INTO v Values (DEFAULT ,0);DROP/**/TABLE/**/t;--);"),
                    false, QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 't'"), QStringLiteral("0")},
        LiteralCase{"MissingNumber", QStringLiteral("CREATE TABLE v (gid SERIAL NOT NULL CONSTRAINT v_pk PRIMARY KEY , SUPF REAL);\n"
                                                    "INSERT INTO v Values (DEFAULT ,_);"), false, {}, {}},
        LiteralCase{"Latin1Encoding", QStringLiteral("SET CLIENT_ENCODING TO 'ISO_8859_1';\nCREATE TABLE w (a varchar(10));\n"
                                                     "INSERT INTO w VALUES ('cœur €');"),
                    true, QStringLiteral("SELECT a = 'cœur €' FROM w"), QStringLiteral("f")},
        LiteralCase{"DepartTwoWide", QStringLiteral("CREATE TABLE d (DEPART character varying(2));\nINSERT INTO d VALUES ('971');"), false, {}, {}},
        LiteralCase{"TableTwice", QStringLiteral("CREATE TABLE e (gid SERIAL NOT NULL CONSTRAINT e_pk PRIMARY KEY );\n"
                                                 "CREATE TABLE e (gid SERIAL NOT NULL CONSTRAINT e_pk PRIMARY KEY );"), false, {}, {}},
        LiteralCase{"PositionalTextRow",
                    QStringLiteral("CREATE TABLE x_texte (gid SERIAL NOT NULL CONSTRAINT x_texte_pk PRIMARY KEY , TEXT character varying(80), HAUT real, "
                                   "ANGLE  real, DEPART character varying(2), CINSEE character varying(3), CODE_INSEE character varying(5));\n"
                                   "SELECT AddGeometryColumn('public','x_texte','the_geom','2154','POINT',2);\n"
                                   "INSERT INTO x_texte Values (DEFAULT, 'a','1.000','0.000', ST_PointFromText('POINT(1 2)',2154));"), false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
