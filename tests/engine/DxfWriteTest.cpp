// DxfWriteTest.cpp: DXF written by the engine, read back by independent
// readers (ezdxf with its audit, GDAL's ogrinfo) and by the extents
// correction of the DXF export; names made valid and unique, numbers with
// "." whatever the locale.
#include "FileTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <clocale>
#include <cmath>

using namespace enginetest;
using namespace filetest;

namespace {

// ezdxf's view of a DXF file, as JSON: the audit's errors and fixes, entity
// counts per type and layer, polylines, texts, inserts, hatches, layers,
// linetypes and the header extents.
const char kEzdxfReport[] = R"PY(
import sys, json, ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
msp = doc.modelspace()
def xdata(e):
    try:
        return "".join(v for c, v in e.get_xdata("VELQUEN") if c == 1000)
    except Exception:
        return None
out = {
  "errors": [str(e.message) for e in auditor.errors],
  "fixes": [str(f.message) for f in auditor.fixes],
  "counts": {},
  "polylines": [{"layer": e.dxf.layer, "closed": bool(e.closed), "xdata": xdata(e),
                 "points": [[p[0], p[1], p[4]] for p in e.get_points("xyseb")]} for e in msp.query("LWPOLYLINE")],
  "texts": [{"text": decode_dxf_unicode(t.dxf.text), "halign": t.dxf.halign, "valign": t.dxf.valign,
             "insert": list(t.dxf.insert)[:2],
             "align": list(t.dxf.align_point)[:2] if t.dxf.hasattr("align_point") else None,
             "height": t.dxf.height, "rotation": t.dxf.rotation, "style": t.dxf.style} for t in msp.query("TEXT")],
  "inserts": [{"name": i.dxf.name, "layer": i.dxf.layer, "insert": list(i.dxf.insert)[:2],
               "xscale": i.dxf.xscale, "rotation": i.dxf.rotation, "xdata": xdata(i),
               "attribs": [[a.dxf.tag, decode_dxf_unicode(a.dxf.text)] for a in i.attribs]} for i in msp.query("INSERT")],
  "hatches": [{"layer": h.dxf.layer, "solid": h.dxf.solid_fill, "pattern": h.dxf.pattern_name,
               "paths": len(h.paths), "lines": len(h.pattern.lines) if h.pattern else 0,
               "color": h.dxf.color, "rgb": list(h.rgb) if h.has_dxf_attrib("true_color") else None,
               "vertices": [len(p.vertices) for p in h.paths if hasattr(p, "vertices")],
               "angles": [l.angle for l in h.pattern.lines] if h.pattern else []} for h in msp.query("HATCH")],
  "blocks": {b.name: len(b) for b in doc.blocks if not b.is_any_layout},
  "layers": {l.dxf.name: {"color": l.dxf.color, "rgb": list(l.rgb) if l.has_dxf_attrib("true_color") else None,
                          "linetype": l.dxf.linetype, "plot": l.dxf.plot, "locked": l.is_locked(),
                          "off": l.is_off(), "lineweight": l.dxf.lineweight, "xdata": xdata(l)} for l in doc.layers},
  "linetypes": [lt.dxf.name for lt in doc.linetypes],
  "styles": [s.dxf.name for s in doc.styles],
  "extmin": list(doc.header["$EXTMIN"]), "extmax": list(doc.header["$EXTMAX"]),
  "pdmode": doc.header.get("$PDMODE", None), "codepage": doc.header.get("$DWGCODEPAGE", None),
}
for e in msp:
    key = e.dxftype() + "|" + e.dxf.layer
    out["counts"][key] = out["counts"].get(key, 0) + 1
print(json.dumps(out))
)PY";

// Runs the script above with the DXF's path as its argument and parses what it prints. Output that
// is not a JSON object parses to an empty one, in which each list then has size 0, so a test that
// expects "no errors" must also show that the report holds something.
QJsonObject EzdxfReport(const QString& file)
{
    return QJsonDocument::fromJson(RunPython(QString::fromLatin1(kEzdxfReport), {file}).toUtf8()).object();
}

// Linetypes only come from files: a small DXF brings one with a pattern and
// two that the test leaves without a name.
const char kLinetypesDxf[] = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n"
                             "0\nLTYPE\n2\nTIRETS\n70\n0\n3\nTirets\n72\n65\n73\n2\n40\n1.5\n49\n1.0\n49\n-0.5\n"
                             "0\nLTYPE\n2\nSANS1\n70\n0\n3\n\n72\n65\n73\n0\n40\n0\n"
                             "0\nLTYPE\n2\nSANS2\n70\n0\n3\n\n72\n65\n73\n0\n40\n0\n"
                             "0\nENDTAB\n0\nENDSEC\n0\nEOF\n";

// Shared fixture: buildExportDrawing fills the drawing, a test saves it and reads the file back,
// and expectedCounts walks the same model space to say what should be found. The parameterised
// suites below derive from it for path() and the engine's drawing, and build their own small
// contents instead.
class DxfWrite : public EngineTest {
protected:
    // Full path of a file in the test's own temporary directory, so files of different tests
    // cannot collide.
    QString path(const QString& name) const { return dir.filePath(name); }

    // A drawing as the exports make them: class layers (index colour, true
    // colour, hidden, locked, not printable, a dashed linetype), rings with
    // holes and data strings, bulged lines, points, texts in the nine
    // alignments with accents, a symbol block with its attribute, hatches.
    void buildExportDrawing()
    {
        // The ASSERT macros need a function returning void, and a failed one leaves this helper,
        // not the test that called it.
        ASSERT_TRUE(WriteBytes(path(QStringLiteral("lt.dxf")), QByteArray(kLinetypesDxf)));
        ASSERT_EQ(lcDrwLoad(drw, path(QStringLiteral("lt.dxf")), nullptr, 0), 1);
        // Fetched after the load, so that the handle belongs to the contents just read. The
        // entities below are added to it and the tests walk it again afterwards.
        model = lcPropGetHandle(drw, 518);
        const LcHandle dashed = lcDrwGetObjectByName(drw, 2, QStringLiteral("TIRETS"));
        // One linetype is renamed to a single blank and the other to a null string. DXF needs a
        // name for both, and the layers test looks for XXX1 and XXX2 in the written table.
        lcPropPutStr(lcDrwGetObjectByName(drw, 2, QStringLiteral("SANS1")), 1002, QStringLiteral(" "));
        lcPropPutStr(lcDrwGetObjectByName(drw, 2, QStringLiteral("SANS2")), 1002, QString());
        lcPropPutStr(0, 20, QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/hatches.pat"));

        // The arguments after the name are the colour as text, the linetype handle (0 for none)
        // and the width in pixels. The text "1" comes back as colour index 1, and "255,128,0" on
        // the next layer as a true colour; width 2 comes back as line weight 50.
        parcel = lcDrwAddLayer(drw, QStringLiteral("PARCELLE"), QStringLiteral("1"), 0, 2);
        building = lcDrwAddLayer(drw, QStringLiteral("BÂTIMENT"), QStringLiteral("255,128,0"), dashed, 1);
        // A layer carries a data string too. It must come back from the extended data of the
        // layer's table record, just as those of entities do.
        lcPropPutStr(building, 1015, QStringLiteral("COL=000") + kYes);
        commune = lcDrwAddLayer(drw, QStringLiteral("COMMUNE"), QStringLiteral("3"), 0, 0);
        // With these three switches the layer must be read back as off, locked and not plotted.
        // Its colour 3 then appears as -3, since DXF marks a layer as off by negating its index.
        lcPropPutBool(commune, 1135, 0);
        lcPropPutBool(commune, 1133, 1);
        lcPropPutBool(commune, 1134, 0);
        // Two names that differ only in case are one name to DXF. The first keeps "a" and the
        // second must become "A_2"; the next layer's angle brackets must each become an
        // underscore.
        lcDrwAddLayer(drw, QStringLiteral("a"), QStringLiteral("4"), 0, 0);
        lcDrwAddLayer(drw, QStringLiteral("A"), QStringLiteral("4"), 0, 0);
        lcDrwAddLayer(drw, QStringLiteral("mauvais<nom>"), QStringLiteral("4"), 0, 0);
        // Created as X and renamed afterwards, so that the drawing holds a second layer called 0
        // beside the standard one. It must be written as "0_2".
        lcPropPutStr(lcDrwAddLayer(drw, QStringLiteral("X"), QStringLiteral("6"), 0, 0), 1002, QStringLiteral("0"));

        // Seven vertices form two paths: the flag 5005 on vertex 3 ends the first, so vertices 0
        // to 3 are the outer square and 4 to 6 the hole. The file must therefore show two
        // LWPOLYLINEs for this one entity, each with the entity's layer and data string.
        const LcHandle ring = PolylineOf(model, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {20, 20}, {40, 20}, {40, 40}}, true);
        lcPropPutBool(lcPlineGetVer(ring, 3), 5005, 1);
        lcPropPutHandle(ring, 3013, parcel);
        lcPropPutStr(ring, 3033, QStringLiteral("LOT=3") + kYes + QStringLiteral("IDU=éé") + kYes);
        // A bulge is the tangent of a quarter of the arc's angle: 0.41421356 is tan(22.5°), a
        // quarter circle turning left, and -1 is a half circle turning right. The nine decimals of
        // the last vertex show whether coordinates keep their precision.
        const LcHandle road = PolylineOf(model, {{0, 0, 0.41421356}, {50, 0, -1}, {60, 10}, {70.123456789, -3.5}}, false);
        lcPropPutHandle(road, 3013, building);
        const LcHandle hidden = PolylineOf(model, {{5, 5}, {6, 6}}, false);
        lcPropPutHandle(hidden, 3013, commune);
        lcBlockAddPoint(model, 12.5, 13.25);
        // This far point sets the lower x and the upper y of the extents. The extents test relies
        // on it when it expects a minimum x below -99999.
        lcBlockAddPoint(model, -1e5, 6.25e6);
        // The letter œ and the euro sign are in code page 1252 but not in Latin-1, so a writer
        // that confused the two encodings would lose them.
        const QString accents = QStringLiteral("Église où ça œuvre: 12 € ÿ");
        // One text for each alignment from 0 to 8, told apart by the digit at its end, its
        // position and its turn. Alignment 4, for example, stands at x = 90 and is turned by 0.4
        // radians.
        for (int align = 0; align < 9; ++align)
            lcBlockAddText2(model, accents + QString::number(align), 10 + align * 20, 200, align, 2.5, 1, 0.1 * align, 0);
        // Ω has no place in code page 1252, so it can only reach the reader as an escape, which
        // the script decodes with decode_dxf_unicode. The smaller height, 1 instead of 2.5, is
        // what the text checks expect of this tenth text.
        lcBlockAddText2(model, QStringLiteral("Ω hors page"), 0, 300, 0, 1, 1, 0, 0);

        // The block holds exactly two polylines, the arms of a cross, and the reader must count
        // two entities in it: the attribute added to the reference below belongs to the reference
        // and not to the block.
        const LcHandle symbol = lcDrwAddBlock(drw, QStringLiteral("SYMBOLE"), 0.5, 0.5);
        PolylineOf(symbol, {{0, 0.5}, {1, 0.5}}, false);
        PolylineOf(symbol, {{0.5, 0}, {0.5, 1}}, false);
        // Scale 2 and a turn of 0.5 radians. DXF stores degrees, so the reader must report about
        // 28.648.
        const LcHandle ref = lcBlockAddBlockRef(model, symbol, 300, 400, 2, 0.5);
        lcPropPutHandle(ref, 3013, parcel);
        lcPropPutStr(ref, 3033, QStringLiteral("LOT=4") + kYes);
        // The function is looked up by name at run time, hence the null check before it is called
        // through the pointer.
        auto addAtt = EngineFunction<AddAttFn>("lcBlkRefAddAtt");
        ASSERT_NE(addAtt, nullptr);
        addAtt(ref, u"NUMERO", u"Numéro", u"12 bis", 301, 401, 1.5, 0);

        const LcHandle solid = lcBlockAddHatch(model, QStringLiteral("SOLID"), QString(), 1, 0);
        lcPropPutHandle(solid, 3013, building);
        // A boundary is given in this order: start, the points of a loop, end of the loop, the
        // points of the next loop, end. Ending the loop between the two sets of points is what
        // keeps the square and the hole apart as two paths.
        lcHatchBoundStart(solid);
        for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
            lcHatchBoundPoint(solid, x, y);
        lcHatchBoundEndLoop(solid);
        // A hole given closed, its first point again at the end.
        for (auto [x, y] : {std::pair{2.0, 2.0}, {4.0, 2.0}, {4.0, 4.0}, {2.0, 2.0}})
            lcHatchBoundPoint(solid, x, y);
        lcHatchBoundEnd(solid);
        // A pattern that is not solid, found by name in the file set through property 20 above.
        // The reader must see its single family of lines, which shows that the definition went
        // into the DXF and not just its name.
        const LcHandle lines = lcBlockAddHatch(model, QStringLiteral("HACHURE45"), QString(), 2, 0.25);
        lcHatchBoundStart(lines);
        for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {5.0, 8.0}})
            lcHatchBoundPoint(lines, x, y);
        lcHatchBoundEnd(lines);
        // Read back as the header variable $PDMODE, which tells a DXF reader how to draw points.
        lcPropPutInt(drw, 429, 35);
        lcPropPutFloat(drw, 430, 2.0);
    }

    // The entity counts a DXF of the model space must show, per "TYPE|layer":
    // a polyline gives one LWPOLYLINE per path.
    QMap<QString, int> expectedCounts() const
    {
        QMap<QString, int> counts;
        // Walks the entities in drawing order. The tests that compare polylines and texts one by
        // one repeat this walk and count on the file keeping the same order.
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
            const QString layer = Str(e, 3013);
            switch (lcPropGetInt(e, 3026)) {
            // Property 3303 is the number of paths, so the ring with a hole adds 2 here while the
            // open polylines add 1 each.
            case 102: counts[QStringLiteral("LWPOLYLINE|") + layer] += lcPropGetInt(e, 3303); break;
            case 107: counts[QStringLiteral("POINT|") + layer] += 1; break;
            case 110: counts[QStringLiteral("TEXT|") + layer] += 1; break;
            case 105: counts[QStringLiteral("INSERT|") + layer] += 1; break;
            case 124: counts[QStringLiteral("HATCH|") + layer] += 1; break;
            // ADD_FAILURE records the problem and goes on, which a function returning a value
            // needs: the ASSERT macros would not compile here. An entity kind added to
            // buildExportDrawing must get a case above.
            default: ADD_FAILURE() << "type " << lcPropGetInt(e, 3026) << " not expected here";
            }
        }
        return counts;
    }

    // Removed with its files when the fixture is destroyed, after each test.
    QTemporaryDir dir;
    // Layer handles, 0 until buildExportDrawing has set them.
    LcHandle parcel = 0, building = 0, commune = 0;
};

// Turns the report's counts into the same map type as expectedCounts, so that one comparison
// covers missing, extra and wrong entries together.
QMap<QString, int> CountsOf(const QJsonObject& counts)
{
    QMap<QString, int> out;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        out.insert(it.key(), it.value().toInt());
    return out;
}

// Compares the report with the live drawing, entity by entity, instead of with fixed numbers. The
// order of each list in the report must match the order of the entities in the model space.
TEST_F(DxfWrite, EzdxfAuditsCleanAndReadsWhatTheDrawingHolds)
{
    buildExportDrawing();
    const QString file = path(QStringLiteral("export.dxf"));
    ASSERT_NE(lcDrwSave(drw, file, 1, 0), 0);
    const QJsonObject r = EzdxfReport(file);
    // Without this check an empty report would pass the next two, since a missing list has size 0.
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r[QStringLiteral("errors")].toArray().size(), 0) << QJsonDocument(r[QStringLiteral("errors")].toArray()).toJson().toStdString();
    // The audit repairs some faults by itself and lists them apart from the errors, so a file that
    // needs no repair must leave both lists empty.
    EXPECT_EQ(r[QStringLiteral("fixes")].toArray().size(), 0) << QJsonDocument(r[QStringLiteral("fixes")].toArray()).toJson().toStdString();
    EXPECT_EQ(CountsOf(r[QStringLiteral("counts")].toObject()), expectedCounts());
    EXPECT_EQ(r[QStringLiteral("codepage")].toString(), QStringLiteral("ANSI_1252"));
    EXPECT_EQ(r[QStringLiteral("pdmode")].toInt(), 35);

    // Polylines: one LWPOLYLINE per path, points and bulges within 1e-6,
    // closed flags, data strings as extended data.
    QJsonArray polylines = r[QStringLiteral("polylines")].toArray();
    // Position in the report's list, carried on from one entity to the next because an entity can
    // use up several LWPOLYLINEs.
    int next = 0;
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
        if (lcPropGetInt(e, 3026) != 102)
            continue;
        const bool closed = lcPropGetBool(e, 3310);
        // Rebuilds the paths from the vertex flags, starting with one empty path. A vertex flagged
        // 5005 closes the current path, but a new one is opened only if another vertex follows, so
        // a flag on the last vertex does not leave an empty path behind. The ring gives one path
        // of 4 vertices and one of 3.
        QVector<QVector<std::array<double, 3>>> paths(1);
        for (int i = 0; LcHandle v = lcPlineGetVer(e, i); ++i) {
            paths.last().push_back({lcPropGetFloat(v, 5001), lcPropGetFloat(v, 5002), lcPropGetFloat(v, 5021)});
            if (lcPropGetBool(v, 5005) && lcPlineGetVer(e, i + 1))
                paths.push_back({});
        }
        for (const auto& path : paths) {
            // Stops before reading past the end when the file holds fewer polylines than the
            // drawing has paths.
            ASSERT_LT(next, polylines.size());
            const QJsonObject p = polylines[next++].toObject();
            EXPECT_EQ(p[QStringLiteral("layer")].toString(), Str(e, 3013));
            EXPECT_EQ(p[QStringLiteral("closed")].toBool(), closed);
            const QString data = Str(e, 3033);
            // The script reports null when there is no extended data, and toString() turns that
            // into an empty string, which equals the null string expected here.
            EXPECT_EQ(p[QStringLiteral("xdata")].toString(), data.isEmpty() ? QString() : data);
            const QJsonArray points = p[QStringLiteral("points")].toArray();
            ASSERT_EQ(points.size(), path.size());
            for (int k = 0; k < path.size(); ++k) {
                const QJsonArray q = points[k].toArray();
                EXPECT_NEAR(q[0].toDouble(), path[k][0], 1e-6);
                EXPECT_NEAR(q[1].toDouble(), path[k][1], 1e-6);
                // A bulge shapes the segment that leaves its vertex. The last vertex of an open
                // path has no such segment, so 0 is expected there; in a closed path it shapes the
                // closing segment and must be kept.
                const bool lastOfOpen = !closed && k + 1 == path.size();
                EXPECT_NEAR(q[2].toDouble(), lastOfOpen ? 0.0 : path[k][2], 1e-9) << "bulge " << k;
            }
        }
    }
    // The loop has used up the drawing's paths; this shows that the file holds no further
    // polylines.
    EXPECT_EQ(next, polylines.size());

    // Texts: the accents read back, the alignment point is the insertion.
    const QJsonArray texts = r[QStringLiteral("texts")].toArray();
    int t = 0;
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
        if (lcPropGetInt(e, 3026) != 110)
            continue;
        ASSERT_LT(t, texts.size());
        const QJsonObject x = texts[t++].toObject();
        EXPECT_EQ(x[QStringLiteral("text")].toString(), Str(e, 3402));
        const int align = lcPropGetInt(e, 3405);
        // The alignment counts left, centre, right within a row, and the rows go baseline, middle,
        // top. DXF's vertical code 1, bottom, has no counterpart here, hence the table 0, 2, 3.
        // Alignment 7, for example, gives 7 % 3 = 1 (centred) and 7 / 3 = 2, so vertical code 3
        // (top).
        EXPECT_EQ(x[QStringLiteral("halign")].toInt(), align % 3);
        const int vertical[3] = {0, 2, 3};
        EXPECT_EQ(x[QStringLiteral("valign")].toInt(), vertical[align / 3]);
        // DXF places a left, baseline text by its insertion point and the others by a second,
        // alignment point. For those the engine's position must be found in the second one.
        const QJsonArray at = align == 0 ? x[QStringLiteral("insert")].toArray() : x[QStringLiteral("align")].toArray();
        EXPECT_NEAR(at[0].toDouble(), lcPropGetFloat(e, 3406), 1e-6) << "alignment " << align;
        EXPECT_NEAR(at[1].toDouble(), lcPropGetFloat(e, 3407), 1e-6);
        // The engine holds radians and DXF degrees: alignment 8, turned by 0.8, must read about
        // 45.837.
        EXPECT_NEAR(x[QStringLiteral("rotation")].toDouble(), lcPropGetFloat(e, 3413) * 180 / M_PI, 1e-9);
        // The counter has already moved on, so it is 1 to 9 for the nine aligned texts of height
        // 2.5 and 10 for the last one, of height 1. Adding a text to buildExportDrawing means
        // changing this line.
        EXPECT_DOUBLE_EQ(x[QStringLiteral("height")].toDouble(), 2.5 * (t < 10) + 1.0 * (t == 10));
    }

    const QJsonArray inserts = r[QStringLiteral("inserts")].toArray();
    ASSERT_EQ(inserts.size(), 1);
    const QJsonObject ins = inserts[0].toObject();
    EXPECT_EQ(ins[QStringLiteral("name")].toString(), QStringLiteral("SYMBOLE"));
    EXPECT_DOUBLE_EQ(ins[QStringLiteral("xscale")].toDouble(), 2.0);
    EXPECT_NEAR(ins[QStringLiteral("rotation")].toDouble(), 0.5 * 180 / M_PI, 1e-9);
    EXPECT_EQ(ins[QStringLiteral("xdata")].toString(), QStringLiteral("LOT=4") + kYes);
    // The script lists the tag and the value of each attribute. The prompt given to the engine
    // along with them is not part of the report.
    EXPECT_EQ(ins[QStringLiteral("attribs")].toArray(), (QJsonArray{QJsonArray{QStringLiteral("NUMERO"), QStringLiteral("12 bis")}}));
    EXPECT_EQ(r[QStringLiteral("blocks")].toObject()[QStringLiteral("SYMBOLE")].toInt(), 2);

    const QJsonArray hatches = r[QStringLiteral("hatches")].toArray();
    // The solid hatch was added first, so it must be the first in the file too.
    ASSERT_EQ(hatches.size(), 2);
    EXPECT_EQ(hatches[0].toObject()[QStringLiteral("solid")].toInt(), 1);
    EXPECT_EQ(hatches[0].toObject()[QStringLiteral("paths")].toInt(), 2);
    // Each loop's vertices once, whether it was given open or closed.
    EXPECT_EQ(hatches[0].toObject()[QStringLiteral("vertices")].toArray(), (QJsonArray{4, 3}));
    EXPECT_EQ(hatches[1].toObject()[QStringLiteral("vertices")].toArray(), QJsonArray{3});
    EXPECT_EQ(hatches[1].toObject()[QStringLiteral("pattern")].toString(), QStringLiteral("HACHURE45"));
    EXPECT_EQ(hatches[1].toObject()[QStringLiteral("lines")].toInt(), 1) << "the pattern's lines from hatches.pat";
}

// Reads the layer table of the same drawing: colours, switches, line weight and data string first,
// then the names that had to be changed because DXF forbids them or holds names without regard to
// case.
TEST_F(DxfWrite, LayersKeepColoursSwitchesAndValidUniqueNames)
{
    buildExportDrawing();
    const QString file = path(QStringLiteral("layers.dxf"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    const QJsonObject r = EzdxfReport(file);
    const QJsonObject layers = r[QStringLiteral("layers")].toObject();
    const QJsonObject p = layers[QStringLiteral("PARCELLE")].toObject();
    EXPECT_EQ(p[QStringLiteral("color")].toInt(), 1);
    // The script gives an rgb value just for layers that have a true colour, so null shows that an
    // indexed colour was written as an index alone.
    EXPECT_TRUE(p[QStringLiteral("rgb")].isNull());
    EXPECT_EQ(p[QStringLiteral("lineweight")].toInt(), 50) << "2 pixels";
    const QJsonObject b = layers[QStringLiteral("BÂTIMENT")].toObject();
    EXPECT_EQ(b[QStringLiteral("rgb")].toArray(), (QJsonArray{255, 128, 0}));
    EXPECT_EQ(b[QStringLiteral("linetype")].toString(), QStringLiteral("TIRETS"));
    EXPECT_EQ(b[QStringLiteral("xdata")].toString(), QStringLiteral("COL=000") + kYes);
    const QJsonObject c = layers[QStringLiteral("COMMUNE")].toObject();
    EXPECT_TRUE(c[QStringLiteral("off")].toBool());
    EXPECT_EQ(c[QStringLiteral("color")].toInt(), -3) << "off: negative colour";
    EXPECT_TRUE(c[QStringLiteral("locked")].toBool());
    EXPECT_EQ(c[QStringLiteral("plot")].toInt(), 0);
    // Names the format cannot hold twice or at all.
    QStringList upper;
    for (const QString& name : layers.keys())
        upper << name.toUpper();
    // Names that differ only in case fall together once in capitals, and dropping the duplicates
    // makes the list shorter than the table. Equal sizes therefore mean that there is no clash.
    upper.removeDuplicates();
    EXPECT_EQ(upper.size(), layers.size()) << "unique without regard to case";
    EXPECT_TRUE(layers.contains(QStringLiteral("a")));
    EXPECT_TRUE(layers.contains(QStringLiteral("A_2")));
    EXPECT_TRUE(layers.contains(QStringLiteral("mauvais_nom_")));
    EXPECT_TRUE(layers.contains(QStringLiteral("0_2"))) << "a second layer named 0";
    const QJsonArray linetypes = r[QStringLiteral("linetypes")].toArray();
    // The two linetypes left without a usable name must get different ones, or the table would
    // hold one name twice.
    EXPECT_TRUE(linetypes.contains(QStringLiteral("XXX1")));
    EXPECT_TRUE(linetypes.contains(QStringLiteral("XXX2")));
    EXPECT_EQ(r[QStringLiteral("errors")].toArray().size(), 0);
}

// ---- The look of closed polylines: fills and hatch lines

// One closed square of the model space with the look a row gives it, what
// the file must hold after it (the HATCHes, in order, as "SOLID 40" or
// "ANSI31 1": pattern and colour index, "256" for ByLayer) and what our
// reader gives back (3312 filled, 3004 fill colour text, 3311 hatched, 3009
// the lines' colour).
struct PolylineLook {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    bool filled;
    int fillIndex;         // stored 3011 (palette), -1 for none
    const char* fillText;  // 3004 (" " for none)
    bool hatched;          // stored 3311
    int hatchIndex;        // stored 3009, 0 for none
    bool closed;
    // In the order of the file: the fill comes before the hatch lines. Empty when no HATCH may be
    // written.
    std::vector<std::string> hatches;
    const char* fillBack;  // 3004 read back
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside the
// struct. Failures then name the row instead of dumping its bytes.
void PrintTo(const PolylineLook& look, std::ostream* out)
{
    *out << look.name;
}

class DxfPolylineLooks : public DxfWrite, public ::testing::WithParamInterface<PolylineLook> {};

// Goes both ways for each row: the polyline's look must leave as separate HATCH entities that an
// independent reader understands, and our own reader must fold them back into the one polyline.
TEST_P(DxfPolylineLooks, GoAsHatchesOnTheLayerAndComeBackAsTheFilledPolyline)
{
    const PolylineLook& look = GetParam();
    const LcHandle layer = lcDrwAddLayer(drw, QStringLiteral("BATI"), QStringLiteral("3"), 0, 0);
    const LcHandle ring = PolylineOf(model, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, look.closed);
    lcPropPutHandle(ring, 3013, layer);
    lcPropPutBool(ring, 3312, look.filled);
    // With -1 the property is left untouched, so that the row tests a polyline whose palette
    // number was not set. The lines' colour below works the same way with 0.
    if (look.fillIndex >= 0)
        lcPropPutInt(ring, 3011, look.fillIndex);
    lcPropPutStr(ring, 3004, QString::fromLatin1(look.fillText));
    lcPropPutBool(ring, 3311, look.hatched);
    if (look.hatchIndex > 0)
        lcPropPutInt(ring, 3009, look.hatchIndex);
    const QString file = path(QStringLiteral("look.dxf"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);

    const QJsonObject r = EzdxfReport(file);
    EXPECT_EQ(r[QStringLiteral("errors")].toArray().size(), 0) << QJsonDocument(r[QStringLiteral("errors")].toArray()).toJson().toStdString();
    EXPECT_EQ(r[QStringLiteral("fixes")].toArray().size(), 0) << QJsonDocument(r[QStringLiteral("fixes")].toArray()).toJson().toStdString();
    std::vector<std::string> hatches;
    for (const QJsonValue& v : r[QStringLiteral("hatches")].toArray()) {
        const QJsonObject h = v.toObject();
        EXPECT_EQ(h[QStringLiteral("layer")].toString(), QStringLiteral("BATI"));
        EXPECT_EQ(h[QStringLiteral("paths")].toInt(), 1);
        EXPECT_EQ(h[QStringLiteral("vertices")].toArray(), QJsonArray{4}) << "each corner once";
        const bool solid = h[QStringLiteral("solid")].toInt() == 1;
        // The hatch lines of a polyline must run at 45 degrees in a single family; a solid fill
        // has no lines to check.
        if (!solid) {
            EXPECT_EQ(h[QStringLiteral("angles")].toArray(), QJsonArray{45.0});
        }
        // Builds the notation of the table, such as "SOLID 40", so that one vector comparison
        // checks pattern, colour, number and order of the hatches.
        hatches.push_back(h[QStringLiteral("pattern")].toString().toStdString() + ' '
                          + std::to_string(h[QStringLiteral("color")].toInt()));
    }
    EXPECT_EQ(hatches, look.hatches);
    // The hatches come in addition to the outline and must not replace it.
    EXPECT_EQ(r[QStringLiteral("counts")].toObject()[QStringLiteral("LWPOLYLINE|BATI")].toInt(), 1);

    // Our reader: the one polyline with its look, no hatch.
    const LcHandle back = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(back, file, nullptr, 0), 1);
    const LcHandle space = lcPropGetHandle(back, 518);
    const std::vector<LcHandle> read = Walk(space);
    // A hatch that was kept as an entity of its own would make this more than one.
    ASSERT_EQ(read.size(), 1u);
    const LcHandle p = read[0];
    EXPECT_EQ(lcPropGetInt(p, 3026), 102);
    // For an open polyline no hatch was written, so the file holds nothing from which its fill
    // could come back, and the look is not compared.
    if (look.closed) {
        EXPECT_EQ(lcPropGetBool(p, 3312) != 0, look.filled);
        EXPECT_EQ(Str(p, 3004), QString::fromLatin1(look.fillBack));
        EXPECT_EQ(lcPropGetBool(p, 3311) != 0, look.hatched);
        if (look.hatched) {
            EXPECT_EQ(lcPropGetInt(p, 3009), look.hatchIndex);
        }
    }
    lcDeleteDrawing(back);
}

// A fill colour comes from the palette number or from the colour text, and in both cases comes
// back as text: number 40 with a blank text is written as "SOLID 40" and read as "40". Without
// either, the fill is written ByLayer, 256, and comes back as the blank text.
const PolylineLook kLooks[] = {
    // A surface read from an exchange: its fill in the class's palette number.
    {"FilledByItsPaletteNumber", true, 40, " ", false, 0, true, {"SOLID 40"}, "40"},
    {"FilledByItsFillColourText", true, -1, "5", false, 0, true, {"SOLID 5"}, "5"},
    // No fill colour: the polyline's own colour (ByLayer here).
    {"FilledInItsOwnColour", true, -1, " ", false, 0, true, {"SOLID 256"}, " "},
    {"Hatched", false, -1, " ", true, 1, true, {"ANSI31 1"}, " "},
    {"HatchedWithoutColourOfItsLines", false, -1, " ", true, 0, true, {"ANSI31 256"}, " "},
    {"FilledAndHatched", true, 30, " ", true, 2, true, {"SOLID 30", "ANSI31 2"}, "30"},
    {"NeitherFilledNorHatched", false, -1, " ", false, 0, true, {}, " "},
    // An open polyline has no surface to fill.
    {"OpenAndFilled", true, 40, " ", true, 1, false, {}, " "},
};

INSTANTIATE_TEST_SUITE_P(Looks, DxfPolylineLooks, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<PolylineLook>& info) { return std::string(info.param.name); });

// Layer widths as a native drawing may bring them, up to the largest int:
// each gives the nearest DXF line weight, the heaviest one past its end.
TEST_F(DxfWrite, LayerWidthsOfAnySizeGiveALineWeight)
{
    // One pixel counts as 25 hundredths of a millimetre: 8 gives 200, while 9 gives 225 and is
    // held to 211, the heaviest weight of DXF. Zero and negative widths give -3, the default
    // weight. The last rows guard the product: in 32 bits 171798692 × 25 would wrap to 4, a
    // hairline, and 100000000 × 25 to a negative number.
    const struct {
        const char* layer;
        int width;
        int weight;
    } rows[] = {{"NONE", 0, -3},         {"NEGATIVE", -5, -3},    {"ONE", 1, 25},
                {"EIGHT", 8, 200},       {"NINE", 9, 211},        {"HUGE", 2130706432, 211},
                {"LARGEST", 2147483647, 211}, {"TIMES25WRAPSSMALL", 171798692, 211},
                {"TIMES25WRAPSNEGATIVE", 100000000, 211}};
    for (const auto& row : rows)
        lcDrwAddLayer(drw, QString::fromLatin1(row.layer), QStringLiteral("7"), 0, row.width);
    // Saved and loaded in the native format first, so that the widths reach the DXF writer the way
    // a drawing's file brings them.
    const QString native = path(QStringLiteral("widths.lcd"));
    ASSERT_NE(lcDrwSave(drw, native, 0, 0), 0);
    ASSERT_EQ(lcDrwLoad(drw, native, nullptr, 0), 1);
    const QString file = path(QStringLiteral("widths.dxf"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    const QJsonObject r = EzdxfReport(file);
    const QJsonObject layers = r[QStringLiteral("layers")].toObject();
    for (const auto& row : rows)
        EXPECT_EQ(layers[QLatin1String(row.layer)].toObject()[QStringLiteral("lineweight")].toInt(), row.weight)
            << row.layer;
    EXPECT_EQ(r[QStringLiteral("errors")].toArray().size(), 0);
}

// A DXF of 200,000 blocks of one name (the reader keeps them all, as the
// file has them): written again, each gets a name of its own, "B", "B_2",
// ... "B_200000", each suffix found at once rather than by trying every
// smaller one (which would take some 2·10^10 tries here).
TEST_F(DxfWrite, VeryManyBlocksOfOneNameGetSuffixesInOrder)
{
    // The first block keeps the plain name and the others count from 2, so the last suffix equals
    // the number of blocks.
    constexpr int kBlocks = 200000;
    QByteArray in("0\nSECTION\n2\nBLOCKS\n");
    in += QByteArray("0\nBLOCK\n2\nB\n0\nPOINT\n10\n1\n20\n2\n0\nENDBLK\n").repeated(kBlocks);
    in += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB\n0\nENDSEC\n0\nEOF\n";
    const QString source = path(QStringLiteral("blocks.dxf"));
    ASSERT_TRUE(WriteBytes(source, in));
    ASSERT_EQ(lcDrwLoad(drw, source, nullptr, 0), 1);
    const QString file = path(QStringLiteral("blocks-out.dxf"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    // The block names are taken straight from the file's lines, which alternate between a group
    // code and its value.
    const QList<QByteArray> lines = ReadBytes(file).split('\n');
    QSet<QByteArray> names;
    int blocks = 0;
    // Advances line by line and looks for a 0 followed by BLOCK. From there the inner loop goes in
    // pairs, code then value, up to the next 0, and takes the first code 2 as the name. The bounds
    // keep the last, possibly incomplete, lines from being read past the end.
    for (qsizetype i = 0; i + 3 < lines.size(); ++i)
        if (lines[i].trimmed() == "0" && lines[i + 1].trimmed() == "BLOCK") {
            for (qsizetype j = i + 2; j + 1 < lines.size() && lines[j].trimmed() != "0"; j += 2)
                if (lines[j].trimmed() == "2") {
                    const QByteArray name = lines[j + 1].trimmed();
                    // Leaves out blocks that do not come from the input, such as those DXF keeps
                    // for the layouts.
                    if (name == "B" || name.startsWith("B_")) {
                        ++blocks;
                        names.insert(name);
                    }
                    break;
                }
        }
    EXPECT_EQ(blocks, kBlocks);
    // The set drops repeated names, so the same size as the count means that each block has its
    // own.
    EXPECT_EQ(names.size(), kBlocks) << "no name twice";
    for (const char* name : {"B", "B_2", "B_3", "B_100000", "B_200000"})
        EXPECT_TRUE(names.contains(name)) << name;
}

// A second independent reader: GDAL must find on each layer as many features as expectedCounts has
// entities, and list the symbol among the block definitions.
TEST_F(DxfWrite, OgrinfoReadsEveryLayerWithTheSameFeatureCounts)
{
    buildExportDrawing();
    const QString file = path(QStringLiteral("ogr.dxf"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    QProcess ogr;
    // With DXF_INLINE_BLOCKS set to FALSE, GDAL keeps an INSERT as one feature and lists block
    // definitions in a layer of their own. Inlined, the symbol would show up as its geometry and
    // the counts would no longer match the entities.
    ogr.start(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-q"),
                                          QStringLiteral("--config"), QStringLiteral("DXF_INLINE_BLOCKS"),
                                          QStringLiteral("FALSE"), file});
    // Also fails when the program cannot be started, so ogrinfo must be installed where the tests
    // run.
    ASSERT_TRUE(ogr.waitForFinished(60000));
    EXPECT_EQ(ogr.exitCode(), 0);
    const QString err = QString::fromUtf8(ogr.readAllStandardError());
    EXPECT_FALSE(err.contains(QLatin1String("ERROR"))) << err.toStdString();
    const QString out = QString::fromUtf8(ogr.readAllStandardOutput());
    // Features of the "entities" layer (the model space) per DXF layer; the
    // "blocks" layer holds the block definitions.
    QMap<QString, int> perLayer;
    QStringList blocks;
    QString current;
    static const QRegularExpression field(QStringLiteral("^\\s*(Layer|Block) \\(String\\) = (.*)$"));
    for (const QString& line : out.split(u'\n')) {
        // The heading of a feature reads like "OGRFeature(entities):12". The text before the name
        // is 11 characters long, so this cuts out what stands between the brackets, and the fields
        // that follow belong to that layer.
        if (line.startsWith(QLatin1String("OGRFeature(")))
            current = line.mid(11, line.indexOf(u')') - 11);
        const auto m = field.match(line);
        if (!m.hasMatch())
            continue;
        if (current == QLatin1String("entities") && m.captured(1) == QLatin1String("Layer"))
            perLayer[m.captured(2)] += 1;
        else if (current == QLatin1String("blocks") && m.captured(1) == QLatin1String("Block"))
            blocks << m.captured(2);
    }
    // Adds up the counts over the entity types, since the features are counted by layer alone.
    // PARCELLE, for example, has two polyline paths and one insert, hence 3.
    QMap<QString, int> expected;
    const QMap<QString, int> counts = expectedCounts();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        expected[it.key().section(u'|', 1)] += it.value();
    EXPECT_EQ(perLayer, expected);
    EXPECT_TRUE(blocks.contains(QStringLiteral("SYMBOLE"))) << blocks.join(u' ').toStdString();
}

// Checks the exact line layout that the extents correction of the export depends on, then imitates
// that correction on the file and shows that it can still be read.
TEST_F(DxfWrite, ExtentsStandAloneForTheExtentsCorrection)
{
    buildExportDrawing();
    const QString file = path(QStringLiteral("extents.dxf"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    // Latin-1 maps each byte to one character and back, so the lines written out again below keep
    // the bytes of the accented names whatever their encoding.
    QStringList lines = QString::fromLatin1(ReadBytes(file)).split(u'\n');
    const LcHandle view = lcPropGetHandle(drw, 517);
    // The lower corner of the view's extents, then the upper one, each as x and y.
    const double expected[2][2] = {{lcPropGetFloat(view, 1361), lcPropGetFloat(view, 1362)},
                                   {lcPropGetFloat(view, 1363), lcPropGetFloat(view, 1364)}};
    const char* names[2] = {"$EXTMIN", "$EXTMAX"};
    for (int k = 0; k < 2; ++k) {
        // Compares whole lines, so a blank or a carriage return after the name would make the
        // search fail. From there the codes 10, 20 and 30 stand on the odd lines and x, y and z on
        // the even ones, up to the sixth.
        const int at = int(lines.indexOf(QString::fromLatin1(names[k])));
        ASSERT_GE(at, 0) << names[k] << " alone on its line";
        EXPECT_EQ(lines[at + 1].trimmed(), QStringLiteral("10"));
        EXPECT_EQ(lines[at + 3].trimmed(), QStringLiteral("20"));
        EXPECT_EQ(lines[at + 5].trimmed(), QStringLiteral("30"));
        EXPECT_NEAR(lines[at + 2].toDouble(), expected[k][0], 1e-9);
        EXPECT_NEAR(lines[at + 4].toDouble(), expected[k][1], 1e-9);
        EXPECT_EQ(lines[at + 6].toDouble(), 0.0);
        // The correction writes "0.000" numbers on the 2nd, 4th and 6th lines.
        lines[at + 2] = QStringLiteral("1.000");
        lines[at + 4] = QStringLiteral("2.000");
        lines[at + 6] = QStringLiteral("0.000");
    }
    EXPECT_LT(expected[0][0], -99999.0) << "the far point counts";
    ASSERT_TRUE(WriteBytes(file, lines.join(u'\n').toLatin1()));
    const QJsonObject r = EzdxfReport(file);
    EXPECT_EQ(r[QStringLiteral("extmin")].toArray(), (QJsonArray{1.0, 2.0, 0.0}));
    EXPECT_EQ(r[QStringLiteral("errors")].toArray().size(), 0);
}

// The drawing is built under the usual locale and only the save runs under the French one, whose
// decimal sign is a comma.
TEST_F(DxfWrite, NumbersUseAPointUnderACommaLocale)
{
    buildExportDrawing();
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because the pointer belongs to the C library and may no longer hold after the next
    // setlocale call.
    const std::string saved = previous ? previous : "C";
    // A failed call returns null and leaves the locale as it was, so nothing has to be restored
    // before skipping.
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no French locale on this machine";
    const QString file = path(QStringLiteral("locale.dxf"));
    const int ok = lcDrwSave(drw, file, 0, 0);
    // Restored before anything is checked, so that a failed assertion cannot leave the comma
    // locale to the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_NE(ok, 0);
    const QList<QByteArray> lines = ReadBytes(file).split('\n');
    int reals = 0;
    // Goes in steps of two from the first line, so i stays on a group code and i + 1 on its value.
    // One line too many or too few in the file would put the whole reading out of step.
    for (int i = 0; i + 1 < lines.size(); i += 2) {
        const int code = lines[i].trimmed().toInt();
        // Group codes whose values are real numbers in DXF; texts and names, where a comma is
        // allowed, use others.
        if ((code >= 10 && code <= 59) || (code >= 140 && code <= 147)) {
            ++reals;
            EXPECT_FALSE(lines[i + 1].contains(',')) << lines[i + 1].toStdString();
            bool isNumber = false;
            lines[i + 1].toDouble(&isNumber);
            EXPECT_TRUE(isNumber) << lines[i + 1].toStdString();
        }
    }
    // Shows that the loop has really met numbers: a file that was empty or out of step could
    // otherwise pass without a single check.
    EXPECT_GT(reals, 100);
}

// Uses the drawing of the shared helper, which goes beyond the export drawing, and asks for at
// least one entity of each type listed rather than for exact counts.
TEST_F(DxfWrite, DrawingWithEveryEntityKindAuditsClean)
{
    BuildRichDrawing(drw, dir.path());
    const QString file = path(QStringLiteral("rich.dxf"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    const QJsonObject r = EzdxfReport(file);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r[QStringLiteral("errors")].toArray().size(), 0);
    EXPECT_EQ(r[QStringLiteral("fixes")].toArray().size(), 0);
    const QMap<QString, int> counts = CountsOf(r[QStringLiteral("counts")].toObject());
    for (const char* type : {"LINE", "LWPOLYLINE", "CIRCLE", "ARC", "ELLIPSE", "POINT", "TEXT", "MTEXT", "INSERT",
                             "HATCH", "3DFACE"}) {
        int n = 0;
        // Adds up one type over its layers. The bar after the name keeps a longer type name with
        // the same beginning from being counted.
        for (auto it = counts.begin(); it != counts.end(); ++it)
            n += it.key().startsWith(QLatin1String(type) + u'|') ? it.value() : 0;
        EXPECT_GT(n, 0) << type;
    }
}

// A text at the drawing's edge that reaches a quarter of its width beyond
// it, its insertion point three quarters of its width inside, as far from
// the edge as the text is long: the header's extents hold its whole box as
// the engine measures it, whatever its length, turn, height and font.
struct EdgeText {
    const char* name;
    const char* text;
    // In drawing units, like the square of side 100 that the test draws around the text.
    double height;
    double angle;   // radians; the text runs towards the edge it reaches
    const char* font; // nullptr: the engine's default
};

// The angles 0, a quarter turn, a half turn and a quarter turn back send texts to the right,
// upper, left and lower edge, so each side of the extents is tested.
const EdgeText kEdgeTexts[] = {
    {"Long", "Chemin rural numéro 12 dit de la Combe aux Loups", 1.0, 0.0, nullptr},
    {"Turned", "Ruisseau des Prés de la Fontaine", 1.0, 1.5707963267948966, nullptr},
    {"TurnedBack", "Route départementale 24 de Chambéry", 1.0, 3.141592653589793, nullptr},
    {"Tall", "LES GRANDES TERRES", 4.0, 0.0, nullptr},
    {"AnotherFont", "Lieu-dit Les Champs de la Croix", 1.5, -1.5707963267948966, "DejaVu Sans Mono"},
};

void PrintTo(const EdgeText& row, std::ostream* os)
{
    *os << row.name;
}

class DxfEdgeTexts : public DxfWrite, public ::testing::WithParamInterface<EdgeText> {};

// Places the text by its measured width, works out the four corners of its box and requires the
// header's extents to contain them all. The square from 0 to 100 gives the drawing its edges.
TEST_P(DxfEdgeTexts, TheHeaderExtentsHoldTheWholeText)
{
    const EdgeText& row = GetParam();
    model = lcPropGetHandle(drw, 518);
    PolylineOf(model, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true);
    const LcHandle text = lcBlockAddText2(model, QString::fromUtf8(row.text), 50, 50, 0, row.height, 1, row.angle, 0);
    ASSERT_NE(text, 0u);
    // The font must be set before the width is read, since the position below is worked out from
    // the width in that font.
    if (row.font)
        lcPropPutHandle(text, 3401, lcDrwAddTextStyle(drw, QStringLiteral("AUTRE"), QString::fromLatin1(row.font)));
    const double width = lcPropGetFloat(text, 3416);
    ASSERT_GT(width, 10 * row.height) << "a text much longer than tall";
    // From the drawing's centre to three quarters of the width inside its
    // edge.
    const double c = std::cos(row.angle), s = std::sin(row.angle);
    // With a width of 40 the reach is 20: a text running to the right starts at x = 70, 30 inside
    // the edge, and ends at 110, a quarter of its width outside. The check below needs a width
    // under about 66.7, or the insertion point would pass the centre.
    const double reach = 50 - 0.75 * width;
    ASSERT_GT(reach, 0.0);
    // The cosine of a quarter turn is not exactly 0 in floating point. Rounding gives exactly -1,
    // 0 or 1, so the text moves along one axis; it suits only multiples of a quarter turn.
    lcPropPutFloat(text, 3406, 50 + std::round(c) * reach);
    lcPropPutFloat(text, 3407, 50 + std::round(s) * reach);
    // The two ends of the text's lower side, read after the move so that they belong to its final
    // place.
    const double lower[2][2] = {{lcPropGetFloat(text, 3417), lcPropGetFloat(text, 3418)},
                                {lcPropGetFloat(text, 3419), lcPropGetFloat(text, 3420)}};
    std::vector<std::pair<double, double>> corners;
    for (const auto& p : lower) {
        corners.emplace_back(p[0], p[1]);
        // The upper corner lies one text height away, at right angles to the running direction.
        // For a quarter turn this is (-height, 0): the top of an upward text points left.
        corners.emplace_back(p[0] - s * row.height, p[1] + c * row.height);
    }
    bool beyond = false;
    for (const auto& [x, y] : corners)
        beyond |= x < 0 || x > 100 || y < 0 || y > 100;
    // Checks the setup itself. A text that stayed inside the square would be within the extents
    // even if the writer ignored its width.
    ASSERT_TRUE(beyond) << "the text reaches beyond the drawing";

    const QString file = path(QStringLiteral("edge.dxf"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    const QJsonObject r = EzdxfReport(file);
    const QJsonArray min = r[QStringLiteral("extmin")].toArray();
    const QJsonArray max = r[QStringLiteral("extmax")].toArray();
    ASSERT_EQ(min.size(), 3);
    ASSERT_EQ(max.size(), 3);
    for (const auto& [x, y] : corners) {
        // The extents may be larger than the box but not smaller; the tolerance takes up the
        // rounding of the written numbers.
        EXPECT_LE(min[0].toDouble(), x + 1e-6) << x << " " << y;
        EXPECT_LE(min[1].toDouble(), y + 1e-6) << x << " " << y;
        EXPECT_GE(max[0].toDouble(), x - 1e-6) << x << " " << y;
        EXPECT_GE(max[1].toDouble(), y - 1e-6) << x << " " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Edge, DxfEdgeTexts, ::testing::ValuesIn(kEdgeTexts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
