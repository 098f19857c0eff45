// FirstViewTest.cpp: the drawing right after a reading, before the
// representation window is ever opened. Copies of shared sheets whose
// subsection's COPL is rewritten: to values the shared sheets lack (03, 05:
// the table has their rows from the dictionary), to a value outside the
// dictionary (its class takes the unsplit row), and with a table without
// any subsection row (a plain reading): no surface is filled,
// the parcels stay visible inside the section (a pixel probe of the whole
// view), and the layers show the table's colours from the first view on.
#include "tests/edigeo/representation/AspectFixture.h"
#include "tests/ImagePixels.h"

#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/Polylines.h"

#include <QDir>

#include <cmath>

using namespace aspectfixture;

namespace {

const QString kParcelLabel = QStringLiteral("H_11_4_0");
const QString kSubsectionLabel = QStringLiteral("H_11_2_0");

struct SheetCase {
    const char* name;
    const char* folder;      // a loose sheet of the test data
    const char* copl;        // the COPL value written in place of the sheet's
    bool subsectionRows;     // false: the table loses every H_11_2_0 row
    int expectedColour;      // of the subsection layer after the reading
    const char* layerName;   // of the subsection layer
};

void PrintTo(const SheetCase& c, std::ostream* out)
{
    *out << c.name;
}

class FirstView : public AspectTest, public ::testing::WithParamInterface<SheetCase> {
protected:
    // A copy of the sheet's folder with every COPL value rewritten: the
    // value line follows the attribute's pointer line.
    QString CopyWithCopl(const QString& folder, const QString& value)
    {
        const QDir source(TestData(folder));
        QString thf;
        for (const QString& name : source.entryList(QDir::Files)) {
            QFile in(source.filePath(name));
            EXPECT_TRUE(in.open(QIODevice::ReadOnly));
            QList<QByteArray> lines = in.readAll().split('\n');
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                if (lines[i].contains(";ATT;COPL_id") && lines[i + 1].startsWith("ATVSA02:"))
                    lines[i + 1] = "ATVSA02:" + value.toLatin1() + lines[i + 1].mid(10);
            EXPECT_TRUE(WriteBytes(sheet.filePath(name), lines.join('\n')));
            if (name.endsWith(QLatin1String(".THF")))
                thf = sheet.filePath(name);
        }
        return thf;
    }
    // The shipped table without the subsection rows.
    QString TableWithoutSubsections()
    {
        QFile in(SeedFile("Defaut.dlx"));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray kept;
        for (const QByteArray& line : in.readAll().split('\n'))
            if (!line.startsWith(kSubsectionLabel.toLatin1() + '|') && !line.isEmpty())
                kept += line + '\n';
        const QString path = settings.filePath(QStringLiteral("sans-subdsect.dlx"));
        EXPECT_TRUE(WriteBytes(path, kept));
        return path;
    }
    std::vector<const cDefinition*> ClassesOf(const QString& label)
    {
        std::vector<const cDefinition*> classes;
        for (const cDefinition* definition : Reader().Classes.InKeyOrder())
            if (definition->LAB == label && definition->Kind == 4)
                classes.push_back(definition);
        return classes;
    }
    // The middle of the longest edge of a ring.
    static QPointF LongestEdgeMiddle(LcHandle ring)
    {
        const EdigeoChain points = VerticesOf(ring);
        double best = -1;
        QPointF middle;
        for (size_t i = 1; i < points.size(); ++i) {
            const double length = std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
            if (length > best) {
                best = length;
                middle = QPointF((points[i].x + points[i - 1].x) / 2, (points[i].y + points[i - 1].y) / 2);
            }
        }
        return middle;
    }

    QTemporaryDir sheet;
};

} // namespace

TEST_P(FirstView, NoBlackFillAndTheParcelsShowInsideTheSection)
{
    const SheetCase& c = GetParam();
    if (!c.subsectionRows)
        ASSERT_GT(Reader().Classes.ReadDlx(TableWithoutSubsections()), 0);
    const QString thf = CopyWithCopl(QString::fromLatin1(c.folder), QString::fromLatin1(c.copl));
    ASSERT_FALSE(thf.isEmpty());
    Read(thf);

    // The subsection: its split value, a layer in the expected colour, no
    // fill on any of its rings.
    const std::vector<const cDefinition*> subsections = ClassesOf(kSubsectionLabel);
    ASSERT_EQ(subsections.size(), 1u);
    const cDefinition& subsection = *subsections.front();
    EXPECT_EQ(subsection.ATTV, QString::fromLatin1(c.copl));
    EXPECT_EQ(subsection.BOR, -1);
    ASSERT_NE(subsection.Layer, 0u);
    EXPECT_EQ(cLayer(subsection.Layer).GetName(), QString::fromLatin1(c.layerName));
    EXPECT_EQ(cLayer(subsection.Layer).GetInt1127(), c.expectedColour);
    for (LcHandle entity = lcBlockGetFirstEnt(Model()); entity; entity = lcBlockGetNextEnt(Model(), entity))
        if (EntType(entity) == LC_ENT_POLYLINE && lcPropGetHandle(entity, LC_PROP_ENT_LAYER) == subsection.Layer) {
            EXPECT_FALSE(lcPropGetBool(entity, LC_PROP_PLINE_FILLED));
        }
    // A reading adds a row for a class the table lacks, so that a saved
    // table covers it.
    EXPECT_NE(Reader().Classes.RowFor(subsection), nullptr);

    // The view of the whole section: the parcels' edges are drawn over the
    // background, not hidden under a fill.
    LcHandle section = 0;
    for (LcHandle entity = lcBlockGetFirstEnt(Model()); entity; entity = lcBlockGetNextEnt(Model(), entity))
        if (EntType(entity) == LC_ENT_POLYLINE && lcPropGetHandle(entity, LC_PROP_ENT_LAYER) == subsection.Layer
            && (!section || cPline(entity).GetArea() > cPline(section).GetArea()))
            section = entity;
    ASSERT_NE(section, 0u);
    const QImage image = GrabAround(section);
    const QRgb background = CommonestColour(image, image.rect(), 2) & 0xFFFFFF;
    EXPECT_EQ(background, 0xFFFFFFu) << "the white background, not a fill";
    // Each parcel: an edge drawn in something else than the background, and
    // the background well inside it (buildings aside, nothing fills it).
    int probed = 0, edges = 0, clear = 0;
    for (const cDefinition* parcels : ClassesOf(kParcelLabel))
        for (LcHandle entity = lcBlockGetFirstEnt(Model()); entity; entity = lcBlockGetNextEnt(Model(), entity)) {
            if (EntType(entity) != LC_ENT_POLYLINE || lcPropGetHandle(entity, LC_PROP_ENT_LAYER) != parcels->Layer)
                continue;
            const QPointF middle = LongestEdgeMiddle(entity);
            const QPoint edge = PixelOf(middle.x(), middle.y());
            const QPointF insidePoint = InsidePoint(entity);
            const QPoint inside = PixelOf(insidePoint.x(), insidePoint.y());
            if (!image.rect().contains(edge) || !image.rect().contains(inside))
                continue;
            ++probed;
            edges += AnyNear(image, edge, 1, [&](QRgb pixel) { return (pixel & 0xFFFFFF) != background; }) ? 1 : 0;
            // (Its number may stand there: a pixel of background near it.)
            clear += AnyNear(image, inside, 3, [&](QRgb pixel) { return (pixel & 0xFFFFFF) == background; }) ? 1 : 0;
        }
    ASSERT_GT(probed, 20);
    EXPECT_GE(edges, probed * 9 / 10) << edges << " of " << probed << " parcel edges visible";
    EXPECT_GE(clear, probed * 3 / 4) << clear << " of " << probed << " parcels show the background inside";
}

// Palette numbers: 6 magenta (the subsection's table row), 7 the plain
// reading's colour.
INSTANTIATE_TEST_SUITE_P(
    Sheets, FirstView,
    ::testing::Values(
        SheetCase{"Edab01Copl03TakesTheSubsectionRow", "geotools-EDAB01", "03", true, 6, "SUBDSECT_COPL 03"},
        SheetCase{"Isere0A04Copl05TakesTheSubsectionRow", "edigeotogeojson-38003-0A04", "05", true, 6,
                  "SUBDSECT_COPL 05"},
        SheetCase{"Edab01Copl09OutsideTheDictionaryTakesTheUnsplitRow", "geotools-EDAB01", "09", true, 6,
                  "SUBDSECT_COPL 09"},
        SheetCase{"Edab01WithoutAnySubsectionRowIsAPlainReading", "geotools-EDAB01", "03", false, 7,
                  "H_11_2_0_COPL 03"}),
    [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

namespace {

using FirstViewColours = AspectTest;

} // namespace

// Right after the reading, before the representation window is opened, the
// layers carry the table's colours: the commune red, the section magenta,
// water in its fill colour, as "OK" in the window would leave them.
TEST_F(FirstViewColours, LayersTakeTheTableColoursAtTheReading)
{
    Read(Edab01());
    struct Expected {
        const char* key;
        int colour;
    };
    for (const Expected& e : {Expected{"H_1_6_0|4", 1}, Expected{"H_11_1_0|4", 6}, Expected{"H_11_4_0|4", 7},
                              Expected{"E_2_1_0|4DUR01", 23}}) {
        SCOPED_TRACE(e.key);
        const cDefinition& definition = Class(QString::fromLatin1(e.key));
        ASSERT_NE(definition.Layer, 0u);
        EXPECT_EQ(cLayer(definition.Layer).GetInt1127(), e.colour);
    }
    // The commune's outline is red on the screen.
    const cDefinition& commune = Class(QStringLiteral("H_1_6_0|4"));
    LcHandle ring = 0;
    for (LcHandle entity = lcBlockGetFirstEnt(Model()); entity && !ring; entity = lcBlockGetNextEnt(Model(), entity))
        if (EntType(entity) == LC_ENT_POLYLINE && lcPropGetHandle(entity, LC_PROP_ENT_LAYER) == commune.Layer)
            ring = entity;
    ASSERT_NE(ring, 0u);
    ShowOnly({commune.Layer});
    const QImage image = GrabAround(ring);
    const EdigeoChain points = VerticesOf(ring);
    ASSERT_GE(points.size(), 2u);
    const QPoint at = PixelOf((points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2);
    const QRgb red = Rgb(PaletteToRgb(1));
    EXPECT_TRUE(AnyNear(image, at, 2, [&](QRgb pixel) { return (pixel & 0xFFFFFF) == red; }));
}
