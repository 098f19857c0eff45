// ShapeWriterTest.cpp: the bytes of the .shp/.shx (read with Python's
// struct), rings as GDAL reads them (nesting, winding, closing, degenerate
// rings), the .dbf values (code page, nulls, values holding "|" or TAB),
// the class and toponym tables, and files that cannot be created.
#include "tests/export_gis/shape/ShapeFixture.h"

#include "drawing/wrappers/BlockRefs.h"

#include <QFileInfo>

#include <cmath>
#include <numbers>

using namespace shpfixture;

namespace {

using Path = cShape::Path;

// Corners run counterclockwise with y upwards, from (x, y) along the bottom edge. The clockwise
// form is the same list reversed, so it starts at (x, y + size) instead.
Path Square(double x, double y, double size, bool clockwise, bool closingVertex = false)
{
    Path ring{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    if (clockwise)
        std::reverse(ring.begin(), ring.end());
    // Done after the reversal, so that the repeated vertex is the ring's real first one. Closing
    // before it would also work, but the four distinct corners are easier to reason about this
    // way.
    if (closingVertex)
        ring.push_back(ring.front());
    return ring;
}

// ---- Raw bytes: one case per row

struct RawCase {
    // Becomes the suffix of the test's name through the generator at the end of the suite, so it
    // must be unique and hold only letters, digits and underscores.
    std::string name;
    int32_t type;
    // A plain function pointer, as is check: the lambdas in the table convert to it only because
    // they capture nothing.
    void (*write)(cShape&);
    int size;      // of the .shp
    // The index holds a 100-byte header and 8 bytes per record, whatever the shape: 108 for one
    // record, 124 for three.
    int shxSize;
    void (*check)(const QJsonObject& set);
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of RawCase. It makes a failing case show its name instead of a dump of the struct's bytes.
void PrintTo(const RawCase& c, std::ostream* out)
{
    *out << c.name;
}

class ShapeRaw : public ::testing::TestWithParam<RawCase> {};

// Writes one file through the case's write function, then compares sizes and type, which every
// case has, before handing the decoded .shp to the case's own check.
TEST_P(ShapeRaw, BytesAsTheFormatSays)
{
    // Declared outside the inner block: the shape object must be gone before the files are read,
    // while the folder must outlive the reading.
    QTemporaryDir dir;
    {
        cShape shape;
        // Opened with an upper-case extension on purpose: the set is looked up below as X.shp and
        // X.dbf, so the extension given here is not the one used on disk.
        ASSERT_EQ(shape.Open(dir.filePath(QStringLiteral("X.SHP")), GetParam().type), 0);
        GetParam().write(shape);
        EXPECT_TRUE(shape.Close());
    }
    // The table has to exist even though no field was added and, in the first case, no record was
    // written.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("X.dbf"))));
    const QJsonObject raw = RawShapes(dir.path());
    ExpectSoundLayout(raw);
    // A missing entry yields an empty object, whose values read as 0, so an absent file fails the
    // size checks instead of crashing the test.
    const QJsonObject set = raw.value(QStringLiteral("X.shp")).toObject();
    EXPECT_EQ(set.value(QStringLiteral("size")).toInt(), GetParam().size);
    EXPECT_EQ(set.value(QStringLiteral("shx_size")).toInt(), GetParam().shxSize);
    EXPECT_EQ(set.value(QStringLiteral("type")).toInt(), GetParam().type);
    GetParam().check(set);
}

// An index past the end gives an empty object, as Qt's array returns an undefined value there. The
// comparisons in the checks then fail on zeros.
QJsonObject Record(const QJsonObject& set, int i)
{
    return set.value(QStringLiteral("records")).toArray().at(i).toObject();
}

// Expected sizes are in bytes, but the format counts lengths and offsets in 16-bit words: the
// empty file is 100 bytes long and its header says 50. A record costs 8 bytes of header plus its
// content. For polygons and polylines that content is 44 bytes (type, box, two counts), 4 per part
// and 16 per point.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeRaw,
    ::testing::Values(
        RawCase{"no_record", kShpPolygon, [](cShape&) {}, 100, 100,
                [](const QJsonObject& set) { EXPECT_EQ(set.value(QStringLiteral("length")).toInt(), 50); }},
        RawCase{"one_point", kShpPoint, [](cShape& s) { EXPECT_EQ(s.WritePoint(877171.28, 72489.22), 1); }, 128, 108,
                [](const QJsonObject& set) {
                    const QJsonObject r = Record(set, 0);
                    // The first record starts right after the header, at byte 100, which is word
                    // 50.
                    EXPECT_EQ(r.value(QStringLiteral("shx_offset")).toInt(), 50);
                    // A point's content is 4 bytes of type and two 8-byte doubles: 20 bytes, or 10
                    // words. With the record header that gives 100 + 8 + 20 = 128 for the file.
                    EXPECT_EQ(r.value(QStringLiteral("shx_length")).toInt(), 10);
                    // The box is ordered xmin, ymin, xmax, ymax, so entries 0 and 3 are the
                    // point's own x and y. Exact equality is right here because the format stores
                    // full doubles.
                    EXPECT_EQ(set.value(QStringLiteral("box")).toArray().at(0).toDouble(), 877171.28);
                    EXPECT_EQ(set.value(QStringLiteral("box")).toArray().at(3).toDouble(), 72489.22);
                }},
        // Two separate rings of 4 and 3 distinct vertices: closed, 5 and 4.
        RawCase{"two_rings", kShpPolygon,
                [](cShape& s) {
                    // Both rings are passed open; the writer must add the closing vertices, which
                    // the point count below depends on.
                    EXPECT_EQ(s.WritePolygon({Square(0, 0, 1, true), Path{{5, 5}, {5, 6}, {6, 5}}}), 1);
                },
                100 + 8 + 196, 108,
                [](const QJsonObject& set) {
                    const QJsonObject r = Record(set, 0);
                    EXPECT_EQ(r.value(QStringLiteral("points")).toInt(), 9);
                    // Parts are the index of each ring's first point: the closed square takes
                    // points 0 to 4, so the triangle starts at 5.
                    EXPECT_EQ(r.value(QStringLiteral("parts")).toArray(), (QJsonArray{0, 5}));
                    // 44 + 2 × 4 + 9 × 16 = 196 bytes, which is 98 words.
                    EXPECT_EQ(r.value(QStringLiteral("length")).toInt(), 98);
                }},
        RawCase{"records_numbered", kShpPolyline,
                [](cShape& s) {
                    // Each call returns 1, for the first record as for the third: the result tells
                    // what this call wrote and is not a running record number.
                    for (int i = 0; i < 3; ++i)
                        EXPECT_EQ(s.WritePolyline({Path{{0, double(i)}, {1, double(i)}}}), 1);
                },
                100 + 3 * (8 + 44 + 4 + 32), 100 + 3 * 8,
                [](const QJsonObject& set) {
                    EXPECT_EQ(set.value(QStringLiteral("records")).toArray().size(), 3);
                    // The file's box must grow with each record: the lines lie at y = 0, 1 and 2,
                    // so ymax ends at 2.
                    EXPECT_EQ(set.value(QStringLiteral("box")).toArray().at(3).toDouble(), 2.0);
                }}),
    [](const auto& info) { return info.param.name; });

TEST(ShapeFile, RefusesWhatDoesNotSuitTheFileAndReplacesAnOldSet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("A.SHP"));
    {
        cShape shape;
        shape.Open(path, kShpPolygon);
        // A shape of the wrong kind gives -1, distinct from the 0 returned below for a polygon
        // with no usable ring. Neither may leave bytes behind, which the file size after the block
        // confirms.
        EXPECT_EQ(shape.WritePoint(1, 2), -1);
        EXPECT_EQ(shape.WritePolyline({Path{{0, 0}, {1, 1}}}), -1);
        // A ring of 2 distinct vertices is no ring: nothing is left to write.
        EXPECT_EQ(shape.WritePolygon({Path{{0, 0}, {1, 1}, {0, 0}}}), 0);
        EXPECT_EQ(shape.LastDropped, 1);
        EXPECT_EQ(shape.WritePolygon({Square(0, 0, 1, false)}), 1);
        // Only the valid square counts; the two refused calls and the degenerate polygon added no
        // record.
        EXPECT_EQ(shape.Records(), 1);
    }
    // Close was not called, so this also relies on the destructor finishing the file. The 80 bytes
    // are the square's 5 points, closing vertex included, at 16 bytes each.
    EXPECT_EQ(QFileInfo(path.left(path.size() - 4) + QStringLiteral(".shp")).size(), 100 + 8 + 44 + 4 + 80);
    {
        // Opened again under the same name with another type and nothing written: a bare header
        // must be left, with no trace of the polygon.
        cShape shape;
        shape.Open(path, kShpPoint);
    }
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral("A.shp"))).size(), 100) << "replaced, not appended to";
}

TEST(ShapeFile, SwapBytes32)
{
    // 9994 is the shapefile's file code, stored big-endian: 0x0000270A becomes 0x0A270000.
    EXPECT_EQ(SwapBytes32(9994), 0x0A270000u);
    EXPECT_EQ(SwapBytes32(0x01020304u), 0x04030201u);
}

// ---- Tables

TEST(ShpDbfTable, FieldKindsAndValuesAsTheLibraryWritesThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T.dbf"));
    {
        cShpDbf table(path);
        // AddField returns the index of the new field, from 0. The width of 8 asked for here has
        // no effect for kind 3, as the 10.2 read back below shows.
        EXPECT_EQ(table.AddField(QStringLiteral("SUPF"), 3, 0, 8), 0);
        EXPECT_EQ(table.AddField(QStringLiteral("TEX"), 1, 0, 20), 1);
        EXPECT_EQ(table.AddField(QStringLiteral("NUM"), 2, 0, 6), 2);
        EXPECT_EQ(table.AddField(QStringLiteral("UN_NOM_TRES_LONG"), 1, 0, 4), 3);
        EXPECT_EQ(table.FieldCount(), 4);
        // Cells are separated by TAB. The empty third cell and the final bar both have to come
        // back as null, and the bar must not end up as text in the fourth field.
        EXPECT_EQ(table.WriteRows(QStringLiteral("12.5\tABC\t\t|"), 1), 1);
        // Five cells for four fields: the surplus one is dropped. The characters œ and € exist in
        // code page 1252 but not in Latin-1, so a Latin-1 conversion would lose them.
        EXPECT_GE(table.WriteRows(QStringLiteral("7\tcœur €\t7.9\tx\tsurplus"), 1), 0);
        // A value that is not entirely a number is null, and counted.
        table.WriteCells({{QStringLiteral("NR"), true}, {QStringLiteral("a|b"), true}, {QStringLiteral(" "), true},
                          {QStringLiteral("t\tu"), true}});
        // The two are "NR" in the decimal field and the single space in the integer field. The
        // values with a bar or a TAB went to text fields and do not count.
        EXPECT_EQ(table.NonNumericValues, 2);
        EXPECT_EQ(table.RowCount(), 3);
        EXPECT_TRUE(table.Close());
    }
    EXPECT_EQ(miffixture::ReadBytes(dir.filePath(QStringLiteral("T.cpg"))), QByteArray("1252"));
    EXPECT_EQ(miffixture::ReadBytes(path).at(29), '\0') << "LDID 0: the .cpg tells the code page";
    // Nulls are printed as None so that they stay distinct from empty text. GetFieldAsString
    // applies the field's precision, which is why 12.5 is compared as "12.50" further down.
    const QString script = QStringLiteral(
        "import sys, json\nfrom osgeo import ogr\n"
        "s = ogr.Open(sys.argv[1])\nl = s.GetLayer(0)\nd = l.GetLayerDefn()\n"
        "f = [[d.GetFieldDefn(i).GetName(), d.GetFieldDefn(i).GetTypeName(), d.GetFieldDefn(i).GetWidth(),"
        " d.GetFieldDefn(i).GetPrecision()] for i in range(d.GetFieldCount())]\n"
        "r = [[x.GetFieldAsString(i) if x.IsFieldSetAndNotNull(i) else None for i in range(d.GetFieldCount())]"
        " for x in l]\n"
        "print(json.dumps({'fields': f, 'rows': r}))\n");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(python.waitForFinished(60000));
    const QByteArray output = python.readAllStandardOutput();
    // If the script fails, its output is not valid JSON and this object is empty. The assertion on
    // the field count then stops the test and shows Python's error output.
    const QJsonObject read = QJsonDocument::fromJson(output).object();
    const QJsonArray fields = read.value(QStringLiteral("fields")).toArray();
    ASSERT_EQ(fields.size(), 4) << python.readAllStandardError().toStdString();
    EXPECT_EQ(fields[0].toArray(), (QJsonArray{"SUPF", "Real", 10, 2})) << "kind 3 is always 10.2";
    EXPECT_EQ(fields[2].toArray().at(1).toString(), QStringLiteral("Integer"));
    EXPECT_EQ(fields[3].toArray().at(0).toString(), QStringLiteral("UN_NOM_TRE")) << "names cut to 10";
    const QJsonArray rows = read.value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 3);
    // Turns a row into one line of compact JSON, so values and nulls are compared together. A TAB
    // inside a value appears as the two characters \t, which the raw string literals spell out
    // literally.
    const auto text = [](const QJsonValue& v) { return QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact).toStdString(); };
    EXPECT_EQ(text(rows[0]), R"(["12.50","ABC",null,null])");
    EXPECT_EQ(text(rows[1]), R"(["7.00","cœur €","8","x"])") << "7.9 in an integer field: the library rounds";
    EXPECT_EQ(text(rows[2]), R"([null,"a|b",null,"t\tu"])");
}

TEST(ShpDbfTable, ATableThatCannotBeCreatedFails)
{
    // The constructor cannot return an error, so the failure is kept in the object: later calls
    // must answer -1 and Close must answer false.
    cShpDbf table(QStringLiteral("/nonexistent-folder/x/T.dbf"));
    EXPECT_TRUE(table.Failed());
    EXPECT_EQ(table.AddField(QStringLiteral("A"), 1, 0, 3), -1);
    EXPECT_EQ(table.WriteRows(QStringLiteral("a"), 1), -1);
    EXPECT_FALSE(table.Close());
}

// ---- Runs over small drawings

class ShapeRun : public ShpTest {
protected:
    // A surface class and its objects, each a list of closed polylines.
    cDefinition* Surfaces()
    {
        SetType(QStringLiteral("SUPF"), u'R');
        return AddClass(QStringLiteral("PARCELLE_id"), 4, QStringLiteral("IDU\\12\\0|SUPF\\10\\2|"),
                        QStringLiteral("PARCELLE"));
    }
    // Draws one ring as a single polyline, keeping the vertex order and any closing vertex just as
    // given.
    LcHandle RingOf(cDefinition* definition, const Path& ring)
    {
        const LcHandle pl = lcBlockAddPolyline(Model(), 0, 1, 0);
        for (const gRingPoint& p : ring)
            lcPlineAddVer(pl, 0, p.x, p.y);
        return OnLayer(pl, definition);
    }
    // All the rings become entities of one record, so they should end up in one shape. SUPF is a
    // fixed "96" whatever the rings are; the geometry tests use the area GDAL computes, not this
    // field.
    void AddSurface(cDefinition* definition, const QString& idu, const std::vector<Path>& rings)
    {
        std::vector<LcHandle> entities;
        for (const Path& ring : rings)
            entities.push_back(RingOf(definition, ring));
        AddRecord(definition, {{QStringLiteral("IDU"), idu}, {QStringLiteral("SUPF"), QStringLiteral("96")}}, entities);
    }
    // Also asserts that reading produced no message, so each test that reads through here checks
    // that as well.
    GdalRead Read(const QStringList& extra = {})
    {
        const GdalRead read = ReadShapes(output.path(), QStringList{QStringLiteral("--full"), QString()} + extra);
        miffixture::ExpectNoMessages(read);
        return read;
    }
};

// The 10×10 square with its 2×2 hole, as the drawing may hold it: every
// winding of either ring, with or without closing vertices, the hole
// listed first; one island in the hole; a ring of 2 distinct vertices.
TEST_F(ShapeRun, RingsAreNestedWoundAndClosedWhateverTheDrawingHolds)
{
    cDefinition* parcels = Surfaces();
    int n = 0;
    // The four combinations give W1 to W4. All describe the same surface and must read back alike.
    for (bool outerCw : {false, true})
        for (bool holeCw : {false, true})
            AddSurface(parcels, QStringLiteral("W%1").arg(++n), {Square(0, 0, 10, outerCw), Square(4, 4, 2, holeCw)});
    AddSurface(parcels, QStringLiteral("CLOSED"), {Square(0, 0, 10, true, true), Square(4, 4, 2, true, true)});
    AddSurface(parcels, QStringLiteral("HOLEFIRST"), {Square(4, 4, 2, false), Square(0, 0, 10, false)});
    AddSurface(parcels, QStringLiteral("ISLAND"), {Square(0, 0, 10, false), Square(4, 4, 2, false), Square(4.5, 4.5, 1, false)});
    AddSurface(parcels, QStringLiteral("FLAT"), {Square(0, 0, 10, false), Path{{20, 20}, {21, 21}, {20, 20}}});
    AddSurface(parcels, QStringLiteral("NOTHING"), {Path{{20, 20}, {21, 21}}});
    stShpParameters options;
    // Leaves out the text set, so that only the class sets are written.
    options.SendTexts = false;
    ShpExport(options);
    // The layout is checked on the raw bytes first, because a reader may repair or tolerate what a
    // strict look at the file would reveal.
    ExpectSoundLayout(RawShapes(output.path()));
    const GdalRead read = Read();
    const GdalFile file = read.files.value(QStringLiteral("PARCELLE.shp"));
    // Nine objects went in; NOTHING has only a ring of 2 distinct vertices and gets no record.
    ASSERT_EQ(file.features.size(), 8) << "no record for an object without ring";
    // Rows and shapes are matched by position, so an object skipped in the .shp must be skipped in
    // the .dbf too.
    EXPECT_EQ(file.raw.value(QStringLiteral("dbf_rows")).toInt(), 8);
    // Keyed by IDU so the checks do not depend on record order. A missing key gives an empty
    // object, whose area of 0 fails the test.
    QMap<QString, QJsonObject> byIdu;
    for (const QJsonObject& f : file.features)
        byIdu.insert(miffixture::Field(f, QStringLiteral("IDU")), f);
    for (const QString& idu : {QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3"), QStringLiteral("W4"),
                               QStringLiteral("CLOSED"), QStringLiteral("HOLEFIRST")}) {
        SCOPED_TRACE(idu.toStdString());
        const QJsonObject f = byIdu.value(idu);
        // 10 × 10 less the 2 × 2 hole. An area of 100 or 104 would mean the inner ring was not
        // taken as a hole.
        EXPECT_DOUBLE_EQ(f.value(QStringLiteral("area")).toDouble(), 96.0);
        EXPECT_TRUE(f.value(QStringLiteral("valid")).toBool());
        EXPECT_EQ(f.value(QStringLiteral("polygons")).toInt(), 1);
        EXPECT_EQ(f.value(QStringLiteral("interior")).toInt(), 1);
    }
    // 100 - 4 + 1: the island lies inside the hole and is a polygon of its own, hence two polygons
    // in one record.
    EXPECT_DOUBLE_EQ(byIdu.value(QStringLiteral("ISLAND")).value(QStringLiteral("area")).toDouble(), 97.0);
    EXPECT_EQ(byIdu.value(QStringLiteral("ISLAND")).value(QStringLiteral("polygons")).toInt(), 2);
    EXPECT_TRUE(byIdu.value(QStringLiteral("ISLAND")).value(QStringLiteral("valid")).toBool());
    // The degenerate ring is dropped but its object keeps the valid square.
    EXPECT_DOUBLE_EQ(byIdu.value(QStringLiteral("FLAT")).value(QStringLiteral("area")).toDouble(), 100.0);
    EXPECT_FALSE(byIdu.contains(QStringLiteral("NOTHING")));
    // The number is the object's rank in the class: FLAT was added eighth, after W1 to W4, CLOSED,
    // HOLEFIRST and ISLAND.
    EXPECT_TRUE(feedback.details.contains(QStringLiteral("Contour de moins de 3 sommets ignoré : PARCELLE.shp, objet 8")))
        << feedback.details.join(u'\n').toStdString();
    // Skipping NOTHING in the output must not change the count held by the class.
    EXPECT_EQ(parcels->ObjectCount, 9);
}

// One entity of two paths (the vertex with the break flag ends the first):
// two rings of one record.
TEST_F(ShapeRun, EveryPathOfAnEntityIsARing)
{
    cDefinition* parcels = Surfaces();
    const LcHandle pl = lcBlockAddPolyline(Model(), 0, 1, 0);
    // Keeps the handle of the latest vertex, so that after the loop it is the first ring's last
    // one, where the break flag belongs.
    LcHandle last = 0;
    for (const gRingPoint& p : Square(0, 0, 10, false))
        last = lcPlineAddVer(pl, 0, p.x, p.y);
    lcPropPutBool(last, LC_PROP_VER_BREAK, 1);
    for (const gRingPoint& p : Square(20, 0, 5, true))
        lcPlineAddVer(pl, 0, p.x, p.y);
    AddRecord(parcels, {{QStringLiteral("IDU"), QStringLiteral("TWO")}}, {OnLayer(pl, parcels)});
    stShpParameters options;
    options.SendTexts = false;
    ShpExport(options);
    const GdalRead read = Read();
    // Yields an empty object if nothing was written, so the checks below fail instead of reading
    // out of range.
    const QJsonObject f = read.files.value(QStringLiteral("PARCELLE.shp")).features.value(0);
    // The squares lie apart, so neither is a hole in the other: 100 + 25 = 125.
    EXPECT_EQ(f.value(QStringLiteral("polygons")).toInt(), 2);
    EXPECT_DOUBLE_EQ(f.value(QStringLiteral("area")).toDouble(), 125.0);
}

// Values read back exactly, in their code page; nulls for what is not a
// number; a value holding "|" or TAB whole in its field.
TEST_F(ShapeRun, ValuesReadBackAsTheyWere)
{
    cDefinition* parcels = Surfaces();
    SetType(QStringLiteral("TEX"), u'T');
    // Replaces the attribute list from Surfaces() to add the text field. Each entry is name, width
    // and decimals, separated by backslashes and ended by a bar.
    parcels->AttributeSpec = QStringLiteral("IDU\\12\\0|SUPF\\10\\2|TEX\\40\\0|");
    reader->SetMissingValueText(QStringLiteral("NR"));
    const auto add = [&](const QString& idu, const QString& supf, const QString& tex) {
        std::vector<std::pair<QString, QString>> values{{QStringLiteral("IDU"), idu}, {QStringLiteral("TEX"), tex}};
        // An empty argument leaves the attribute out of the record altogether, which is the
        // unfilled case, unlike a value that is present but not a number.
        if (!supf.isEmpty())
            values.push_back({QStringLiteral("SUPF"), supf});
        AddRecord(parcels, values, {RingOf(parcels, Square(0, 0, 1, true))});
    };
    add(QStringLiteral("A"), QStringLiteral("3430"), QString::fromUtf8("République"));
    add(QStringLiteral("B"), QString(), QString::fromUtf8("Côte cœur €"));
    add(QStringLiteral("C"), QStringLiteral("12.5"), QStringLiteral("a|b\tc"));
    add(QStringLiteral("D"), QStringLiteral("n.c."), QString());
    stShpParameters options;
    options.SendTexts = false;
    ShpExport(options);
    const GdalRead read = Read();
    const GdalFile file = read.files.value(QStringLiteral("PARCELLE.shp"));
    EXPECT_EQ(file.raw.value(QStringLiteral("cpg")).toString(), QStringLiteral("1252"));
    ASSERT_EQ(file.features.size(), 4);
    const auto field = [&](int i, const char* name) { return miffixture::Field(file.features[i], QLatin1String(name)); };
    EXPECT_EQ(field(0, "SUPF"), QStringLiteral("3430.00"));
    EXPECT_EQ(field(0, "TEX"), QString::fromUtf8("République"));
    // A null field is absent from the decoded fields, so this looks for the missing key and not
    // for an empty string.
    EXPECT_FALSE(file.features[1].value(QStringLiteral("fields")).toObject().contains(QStringLiteral("SUPF")))
        << "an unfilled number is null, not 0";
    EXPECT_EQ(field(1, "TEX"), QString::fromUtf8("Côte cœur €"));
    EXPECT_EQ(field(2, "TEX"), QStringLiteral("a|b\tc"));
    EXPECT_EQ(field(2, "SUPF"), QStringLiteral("12.50"));
    EXPECT_FALSE(file.features[3].value(QStringLiteral("fields")).toObject().contains(QStringLiteral("SUPF")));
    // Only "n.c." of object D is counted. Object B, which has no SUPF at all, also ends up null
    // but is not reported.
    EXPECT_TRUE(feedback.details.contains(QStringLiteral("Valeurs non numériques laissées vides : PARCELLE.shp, 1")))
        << feedback.details.join(u'\n').toStdString();
}

// Points get ANGLE: a block reference turned by -90° writes 270.00; texts
// go to TOPONYMES with every field, the texts on a layer after non-texts
// included; two text classes of one label get two sets.
TEST_F(ShapeRun, PointAnglesAndToponyms)
{
    cDefinition* points = AddClass(QStringLiteral("BORNE_id"), 2, QStringLiteral("IDU\\6\\0|"), QStringLiteral("BORNE"));
    const LcHandle block = lcDrwAddBlock(Drawing(), u"SYMB", 0, 0);
    ASSERT_NE(block, 0);
    const LcHandle ref = OnLayer(lcBlockAddBlockRef(Model(), block, 5, 6, 1, 0), points);
    // The angle is in radians and negative; the export has to bring it into the 0 to 360 range in
    // degrees, so -90 becomes 270.
    cBlockRef(ref).SetAngle(-std::numbers::pi / 2);
    AddRecord(points, {{QStringLiteral("IDU"), QStringLiteral("B1")}}, {ref});
    // A plain point without attributes: it still gets an ANGLE, of 0.00, while its IDU stays null.
    AddRecord(points, {}, {PointAt(points, 1, 2)});

    reader->OptInsee = 1;
    reader->OptSplitIdu = 1;
    cDefinition* parcels = Surfaces();
    AddSurface(parcels, QStringLiteral("P1"), {Square(0, 0, 10, true)});
    // Placed at (3, 4), with height 2.5 and position 4; these come back below as x, HAUT and
    // POSITION.
    const LcHandle number = TextAt(parcels, QStringLiteral("12"), 3, 4, -std::numbers::pi / 2, 2.5, 4);
    // The TEX value contains the letters DEPART, yet the DEPART field must still read 35.
    AddRecord(parcels,
              {{QStringLiteral("DEPART"), QStringLiteral("35")}, {QStringLiteral("CINSEE"), QStringLiteral("238")},
               {QStringLiteral("CSECTION"), QStringLiteral("AB")}, {QStringLiteral("TEX"), QStringLiteral("CHEMIN DEPARTEMENTAL")}},
              {number});
    stShpParameters options;
    ShpExport(options);
    const GdalRead read = Read();
    const GdalFile borne = read.files.value(QStringLiteral("BORNE.shp"));
    ASSERT_EQ(borne.features.size(), 2);
    EXPECT_EQ(miffixture::Field(borne.features[0], QStringLiteral("ANGLE")), QStringLiteral("270.00"));
    EXPECT_EQ(miffixture::Field(borne.features[1], QStringLiteral("ANGLE")), QStringLiteral("0.00"));
    EXPECT_FALSE(borne.features[1].value(QStringLiteral("fields")).toObject().contains(QStringLiteral("IDU")));
    const GdalFile topo = read.files.value(QStringLiteral("TOPONYMES.shp"));
    QStringList names;
    for (const auto& [name, type] : topo.fields)
        names << name;
    // The comparison covers the order of the fields as well as their names.
    EXPECT_EQ(names, (QStringList{"TYPE", "ANGLE", "HAUT", "POSITION", "TEXTE", "DEPART", "CINSEE", "CODE_INSEE", "SECTION"}));
    ASSERT_EQ(topo.features.size(), 1) << "the text after the parcel on its layer";
    const QJsonObject f = topo.features[0].value(QStringLiteral("fields")).toObject();
    EXPECT_EQ(f.value(QStringLiteral("TYPE")).toString(), QStringLiteral("PARCELLE"));
    EXPECT_EQ(f.value(QStringLiteral("ANGLE")).toString(), QStringLiteral("270.00"));
    EXPECT_EQ(f.value(QStringLiteral("HAUT")).toString(), QStringLiteral("2.50"));
    EXPECT_EQ(f.value(QStringLiteral("POSITION")).toString(), QStringLiteral("4"));
    // TEXTE comes from the text entity itself, not from the record's TEX attribute.
    EXPECT_EQ(f.value(QStringLiteral("TEXTE")).toString(), QStringLiteral("12"));
    // The department and the commune code joined: "35" and "238".
    EXPECT_EQ(f.value(QStringLiteral("CODE_INSEE")).toString(), QStringLiteral("35238"));
    EXPECT_EQ(f.value(QStringLiteral("DEPART")).toString(), QStringLiteral("35"));
    EXPECT_EQ(f.value(QStringLiteral("SECTION")).toString(), QStringLiteral("AB"));
    EXPECT_DOUBLE_EQ(topo.features[0].value(QStringLiteral("x")).toDouble(), 3.0);
}

TEST_F(ShapeRun, SeparateTextSetsGetTheirOwnNames)
{
    cDefinition* a = AddClass(QStringLiteral("NUM_id"), 5, QString(), QStringLiteral("NUMERO"));
    cDefinition* b = AddClass(QStringLiteral("NUM2_id"), 5, QString(), QStringLiteral("NUMERO"));
    // Both classes have the same label, so the test needs separate layers to keep their texts
    // apart.
    ASSERT_NE(a->Layer, b->Layer);
    AddRecord(a, {}, {TextAt(a, QStringLiteral("1"), 0, 0)});
    AddRecord(b, {}, {TextAt(b, QStringLiteral("2"), 0, 0)});
    stShpParameters options;
    options.TextsApart = true;
    ShpExport(options);
    const GdalRead read = Read();
    EXPECT_EQ(read.files.value(QStringLiteral("T-NUMERO.shp")).features.size(), 1);
    // The second class must not overwrite the first one's files; it takes the suffix _2 and the
    // change is reported.
    EXPECT_EQ(read.files.value(QStringLiteral("T-NUMERO_2.shp")).features.size(), 1);
    EXPECT_FALSE(read.files.contains(QStringLiteral("TOPONYMES.shp")));
    EXPECT_TRUE(feedback.details.contains(QStringLiteral("Nom de fichier déjà utilisé : T-NUMERO devient T-NUMERO_2")));
}

// The user's cancel ends the class sets; the texts are still written.
TEST_F(ShapeRun, CancelSkipsTheClassesButNotTheTexts)
{
    cDefinition* parcels = Surfaces();
    AddSurface(parcels, QStringLiteral("P1"), {Square(0, 0, 10, true)});
    AddRecord(parcels, {}, {TextAt(parcels, QStringLiteral("12"), 1, 1)});
    reader->ShowProgress = 1;
    // Raised before the export starts, so the class sets are already cancelled when their turn
    // comes.
    feedback.cancel = true;
    ShpExport(stShpParameters{});
    EXPECT_TRUE(shp->Cancelled);
    // Checked on disk before the reading: not even an empty file may be left for the skipped
    // class.
    EXPECT_FALSE(QFile::exists(output.filePath(QStringLiteral("PARCELLE.shp"))));
    const GdalRead read = Read();
    EXPECT_EQ(read.files.value(QStringLiteral("TOPONYMES.shp")).features.size(), 1);
}

// A set whose folder cannot be written is reported; names from data never
// leave the output folder.
TEST_F(ShapeRun, FailedSetsAreCountedAndNamesStayInTheFolder)
{
    cDefinition* parcels = Surfaces();
    // The file name is taken from this label, whose path parts would lead two folders up if used
    // as they stand.
    parcels->LIB = QStringLiteral("../../evasion");
    AddSurface(parcels, QStringLiteral("P1"), {Square(0, 0, 10, true)});
    stShpParameters options;
    ShpExport(options);
    EXPECT_EQ(shp->FailedSets(), 0);
    const QStringList files = miffixture::FilesUnder(output.path());
    // Two sets of four files (.shp, .shx, .dbf, .cpg): the class and TOPONYMES, which is created
    // even though the drawing has no text.
    EXPECT_EQ(files.size(), 8) << files.join(u' ').toStdString();
    EXPECT_EQ(files.filter(QStringLiteral("/")).size(), 0) << files.join(u' ').toStdString();
    EXPECT_EQ(files.filter(QStringLiteral("evasion.shp")).size(), 1) << files.join(u' ').toStdString();

    // An ordinary file takes the name of the target folder, so the folder cannot be created there,
    // whatever rights the user running the test has.
    QFile blocker(output.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Drops what the first, successful run reported, so that the count below covers the failing
    // run alone.
    feedback.reports.clear();
    ShpExport(options, QStringLiteral("blocked"));
    EXPECT_EQ(shp->FailedSets(), 2) << "the class set and TOPONYMES";
    EXPECT_TRUE(feedback.reports.filter(QStringLiteral("impossible")).size() >= 2) << feedback.reports.join(u'\n').toStdString();
}

} // namespace
