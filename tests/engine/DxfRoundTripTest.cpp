// DxfRoundTripTest.cpp: DXF files of another writer (ezdxf, R12 to R2018)
// loaded and saved again: every entity comes back or is counted in the
// drawing's skipped-entities text; splines keep their curve, dimensions
// their kind, 3D polylines their heights. The engine's own dimensions and
// triangulations reach the file; entity types the engine does not know are
// counted.
#include "FileTestSupport.h"

#include "drawing/binding/EngineIds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <array>
#include <cmath>
#include <map>

using namespace enginetest;
using namespace filetest;

namespace {

// "write FOLDER VERSION...": one file per version holding one entity of each
// kind the version has (the splines on layer COURBE, in colour 1 and
// linetype DASHED; every kind of dimension), and polyface.dxf.
// "check FILE...": ezdxf's report of each file as a JSON array: audit,
// entity counts per kind (a 2D POLYLINE counts as an LWPOLYLINE, an INSERT of
// a "*D" block as a DIMENSION), splines (definition and a fine flattening),
// 3D polyline vertices, dimensions, faces.
const char kEzdxfTable[] = R"PY(
import sys, json, ezdxf
from ezdxf.math import Vec3

def build(version, path):
    doc = ezdxf.new(version, setup=True)
    doc.layers.add("PARCELLE", color=3)
    doc.layers.add("BÂTI", color=5)
    doc.layers.add("COURBE", color=2)
    msp = doc.modelspace()
    modern = version != "R12"
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "PARCELLE"})
    msp.add_circle((5, 5), 2)
    msp.add_arc((5, 5), 3, 0, 90)
    msp.add_point((1, 2, 3))
    msp.add_text("Café 12", dxfattribs={"height": 2, "rotation": 30, "layer": "BÂTI"})
    bulged = [(0, 0, 0, 0, 0.5), (10, 0, 0, 0, 0), (10, 10, 0, 0, 0)]
    if modern:
        msp.add_lwpolyline(bulged, format="xyseb", close=True, dxfattribs={"layer": "BÂTI"})
        msp.add_mtext("Ligne un\\PLigne deux", dxfattribs={"insert": (0, 50), "char_height": 1})
        msp.add_ellipse((0, 0), major_axis=(0, 3), ratio=0.5)
        curve = {"layer": "COURBE", "color": 1, "linetype": "DASHED"}
        msp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4), (6, 3)], dxfattribs=curve)
        msp.add_open_spline([(10, 0, 0), (12, 4, 2), (15, -1, 4), (18, 3, 1), (20, 0, 0)], degree=3, dxfattribs=curve)
        msp.add_rational_spline([(0, 20), (5, 30), (10, 20), (15, 30)], [1, 3, 0.5, 1], degree=2, dxfattribs=curve)
        h = msp.add_hatch(color=1)
        h.paths.add_polyline_path([(0, 0), (4, 0), (4, 4), (0, 4)], is_closed=True)
    else:
        msp.add_polyline2d(bulged, format="xyseb", close=True, dxfattribs={"layer": "BÂTI"})
    msp.add_polyline2d([(0, 0), (1, 1), (2, 0)], dxfattribs={"layer": "PARCELLE"})
    msp.add_polyline3d([(0, 0, 5), (1, 1, 1), (2, 0, 3)], dxfattribs={"layer": "PARCELLE"})
    block = doc.blocks.new("SYMB")
    block.add_circle((0, 0), 1)
    block.add_attdef("NUM", (0, 0))
    ref = msp.add_blockref("SYMB", (20, 20))
    ref.add_auto_attribs({"NUM": "5a"})
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_3dface([(0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)])
    msp.add_linear_dim(base=(0, 12), p1=(0, 10), p2=(6, 10), text="Cote <>").render()
    msp.add_linear_dim(base=(0, 2), p1=(0, 0), p2=(3, 1), angle=30).render()
    msp.add_aligned_dim(p1=(0, 0), p2=(3, 1), distance=1).render()
    msp.add_radius_dim(center=(10, 10), radius=2, angle=45).render()
    msp.add_diameter_dim(center=(10, 10), radius=2, angle=45).render()
    msp.add_angular_dim_3p(base=(5, 5), center=(0, 0), p1=(3, 0), p2=(0, 3)).render()
    msp.add_angular_dim_2l(base=(5, 5), line1=((0, 0), (3, 0)), line2=((0, 1), (3, 4))).render()
    msp.add_ordinate_x_dim(feature_location=(4, 5), offset=(0, 2)).render()
    doc.saveas(path)

def polyface(path):
    doc = ezdxf.new("R2000")
    pf = doc.modelspace().add_polyface()
    pf.append_face([(0, 0, 1), (1, 0, 2), (1, 1, 3), (0, 1, 4)])
    pf.append_face([(1, 0, 2), (2, 0, 5), (1, 1, 3)])
    mesh = doc.modelspace().add_polymesh((2, 3))
    for i in range(2):
        for j in range(3):
            mesh.set_mesh_vertex((i, j), (10 + j, i, i * 10 + j))
    doc.saveas(path)

def kind(e):
    t = e.dxftype()
    if t == "POLYLINE":
        if e.is_3d_polyline:
            return "POLYLINE3D"
        if e.is_poly_face_mesh:
            return "POLYFACE"
        return "MESH" if e.is_polygon_mesh else "LWPOLYLINE"
    if t == "INSERT" and e.dxf.name.upper().startswith("*D"):
        return "DIMENSION"
    return t

def extent(points):
    lo = Vec3(min(p[0] for p in points), min(p[1] for p in points), min(p[2] for p in points))
    hi = Vec3(max(p[0] for p in points), max(p[1] for p in points), max(p[2] for p in points))
    return (hi - lo).magnitude

def report(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    msp = doc.modelspace()
    counts = {}
    for e in msp:
        counts[kind(e)] = counts.get(kind(e), 0) + 1
    splines = []
    for s in msp.query("SPLINE"):
        ext = extent(list(s.control_points) or list(s.fit_points))
        splines.append({"layer": s.dxf.layer, "color": s.dxf.color, "linetype": s.dxf.linetype, "extent": ext,
                        "fine": [list(p) for p in s.construction_tool().flattening(ext / 1e5)],
                        "controls": [list(p) for p in s.control_points], "fits": [list(p) for p in s.fit_points],
                        "knots": list(s.knots), "weights": list(s.weights)})
    return {"errors": [str(e.message) for e in auditor.errors], "fixes": [str(f.message) for f in auditor.fixes],
            "counts": counts, "splines": splines,
            "poly3d": [[list(v.dxf.location) for v in p.vertices] for p in msp.query("POLYLINE") if p.is_3d_polyline],
            "dims": [{"type": d.dimtype & 7, "text": d.dxf.get("text", "")} for d in msp.query("DIMENSION")],
            "faces": [[list(f.dxf.get("vtx%d" % k)) for k in range(4)] for f in msp.query("3DFACE")]}

if sys.argv[1] == "write":
    for version in sys.argv[3:]:
        build(version, sys.argv[2] + "/" + version + ".dxf")
    polyface(sys.argv[2] + "/polyface.dxf")
else:
    print(json.dumps([report(path) for path in sys.argv[2:]]))
)PY";

// Each name is handed to ezdxf.new, names the file and keys the maps of TableRun. The script
// treats whatever is not "R12" as modern, and CheckSplines singles out the same name, so a version
// added here must have splines.
const char* const kVersions[] = {"R12", "R2000", "R2010", "R2018"};

using Point3 = std::array<double, 3>;
using Path3 = std::vector<Point3>;

// Reads ezdxf's JSON points. A point of two coordinates gets z = 0, so [4, 5] becomes {4, 5, 0}; a
// value that is not a number also reads as 0.
Path3 PathOf(const QJsonArray& points)
{
    Path3 out;
    for (const QJsonValue& p : points) {
        const QJsonArray q = p.toArray();
        out.push_back({q[0].toDouble(), q[1].toDouble(), q.size() > 2 ? q[2].toDouble() : 0.0});
    }
    return out;
}

// Shortest 3D distance from p to the segments of the path, not just to its vertices. A path of
// fewer than two points has no segment and gives 1e300, which fails the tolerances it is compared
// with. Writing i + 1 < size() keeps an empty path from wrapping the unsigned count.
double DistanceToPath(const Point3& p, const Path3& path)
{
    double best = 1e300;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Point3& a = path[i];
        const Point3& b = path[i + 1];
        double d[3], len2 = 0, t = 0;
        // t gathers the dot product of p - a with the segment, len2 the segment's squared length.
        // For a = (0,0,0), b = (10,0,0), p = (4,3,0) they are 40 and 100, so the nearest point is
        // at 0.4 of the segment and the distance is 3.
        for (int k = 0; k < 3; ++k) {
            d[k] = b[k] - a[k];
            len2 += d[k] * d[k];
            t += (p[k] - a[k]) * d[k];
        }
        // The clamp keeps the nearest point inside the segment: p = (13,4,0) gives 1.3, taken as
        // 1, hence a distance of 5 from b. Two equal points make len2 zero; t = 0 then avoids the
        // division and measures from a.
        t = len2 > 0 ? std::clamp(t / len2, 0.0, 1.0) : 0.0;
        double dist2 = 0;
        for (int k = 0; k < 3; ++k)
            dist2 += std::pow(p[k] - (a[k] + t * d[k]), 2);
        best = std::min(best, std::sqrt(dist2));
    }
    return best;
}

// Copies the vertices out as plain numbers, so the result outlives the drawing. The walk ends at
// the first index that yields a zero handle.
Path3 VerticesOf(LcHandle pline)
{
    Path3 out;
    for (int i = 0; LcHandle v = lcPlineGetVer(pline, i); ++i)
        out.push_back({lcPropGetFloat(v, 5001), lcPropGetFloat(v, 5002), lcPropGetFloat(v, 5003)});
    // The first vertex is repeated so that DistanceToPath also sees the closing segment. Such a
    // path is one longer than the polyline's vertex count.
    if (lcPropGetBool(pline, 3310) && !out.empty())
        out.push_back(out.front());
    return out;
}

// What the engine made of one version's file.
struct Loaded {
    // True when lcDrwLoad returned exactly 1; the drawing is saved again on that condition.
    bool ok = false;
    QString skipped;
    // curves, curveDashed and curveColors grow together: index k is the same polyline in all
    // three. Their order is that of the model space, and CheckSplines pairs it with the order in
    // which ezdxf lists the splines.
    std::vector<Path3> curves;            // the polylines of layer COURBE
    std::vector<bool> curveDashed;
    QStringList curveColors;
    Path3 heights;                        // the polyline read from the 3D POLYLINE
    // A type that does not occur has no entry, so comparing the whole map also proves that no
    // other type is present.
    std::map<int, int> types;             // entity type -> count
    QStringList dimensionTexts;
};

// The whole table in two runs of Python: ezdxf writes every version, the
// engine loads and saves each, ezdxf reports on what was written and on
// what was saved.
struct TableRun {
    // The folder and the files in it are removed when this member is destroyed, so they last as
    // long as the results.
    QTemporaryDir dir;
    std::map<QString, Loaded> loaded;
    // Filled by RunTable when Python reported on every file, otherwise left empty. A missing key
    // therefore means that a run failed, and it must be tested before at() is used.
    std::map<QString, QJsonObject> written, saved;
    QJsonObject polyfaceSaved;
};

std::unique_ptr<TableRun> RunTable()
{
    auto r = std::make_unique<TableRun>();
    {
        const QString folder = r->dir.path();
        QStringList versions;
        for (const char* v : kVersions)
            versions << QString::fromLatin1(v);
        // The script sees "write" as argv[1], the folder as argv[2] and the versions from argv[3]
        // on. It writes polyface.dxf as well without being asked, which is why that name is added
        // to the list below.
        RunPython(QString::fromUtf8(kEzdxfTable), QStringList{QStringLiteral("write"), folder} + versions);
        QStringList files, savedFiles;
        // "polyface" must stay last: its index equals versions.size(), which the key of loaded and
        // the reading of the reports both rely on.
        for (const QString& v : versions + QStringList{QStringLiteral("polyface")}) {
            files << folder + u'/' + v + QStringLiteral(".dxf");
            savedFiles << folder + QStringLiteral("/saved-") + v + QStringLiteral(".dxf");
        }
        for (int i = 0; i < files.size(); ++i) {
            // A new drawing per file, so that neither entities nor the skipped text of one version
            // can show up in the next.
            const LcHandle drw = lcCreateDrawing();
            Loaded l;
            l.ok = lcDrwLoad(drw, files[i], nullptr, 0) == 1;
            l.skipped = lcPropGetQString(drw, LC_PROP_DRW_SKIPPED);
            const LcHandle model = lcPropGetHandle(drw, 518);
            // Layer and linetype are compared by handle, so they are looked up after the load, in
            // the drawing just read.
            const LcHandle courbe = lcDrwGetObjectByName(drw, 1, QStringLiteral("COURBE"));
            const LcHandle dashed = lcDrwGetObjectByName(drw, 2, QStringLiteral("DASHED"));
            for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
                const int type = lcPropGetInt(e, 3026);
                l.types[type] += 1;
                // The test of courbe itself matters: if the layer is missing its handle is zero,
                // and an entity whose own layer handle reads as zero would otherwise match. dashed
                // is guarded in the same way below.
                if (type == 102 && lcPropGetHandle(e, 3013) == courbe && courbe) {
                    l.curves.push_back(VerticesOf(e));
                    l.curveDashed.push_back(dashed && lcPropGetHandle(e, 3005) == dashed);
                    l.curveColors << lcPropGetQString(e, 3003);
                }
                // Three vertices alone do not single out the 3D polyline, since the bulged outline
                // and the flat polyline have three too; a first z of 5 does. If the heights were
                // lost on reading, nothing would match and heights would stay empty, which
                // CheckHeights reports. The count is tested first, so vertex 0 exists when it is
                // read.
                if (type == 102 && lcPropGetInt(e, 3302) == 3 && lcPropGetFloat(lcPlineGetVer(e, 0), 5003) == 5)
                    l.heights = VerticesOf(e);
                if (type >= 131 && type <= 136)
                    l.dimensionTexts << lcPropGetQString(e, 4001);
            }
            // Without a successful load no saved file exists. ezdxf.readfile then raises before
            // the script prints anything, so one failed load leaves the reports of all versions
            // empty.
            if (l.ok)
                lcDrwSave(drw, savedFiles[i], 0, 0);
            // Everything kept in l is text or numbers, not handles, so the drawing can go before l
            // is used.
            lcDeleteDrawing(drw);
            r->loaded[i < versions.size() ? versions[i] : QStringLiteral("polyface")] = l;
        }
        // One call checks the files as written, then the saved ones in the same order. With five
        // files there are ten reports: 0 to 3 are the versions as written, 4 the polyface, 5 to 8
        // the saved versions, 9 the saved polyface. Output that is not JSON parses to an empty
        // array.
        const QJsonArray reports =
            QJsonDocument::fromJson(RunPython(QString::fromUtf8(kEzdxfTable), QStringList{QStringLiteral("check")} + files + savedFiles)
                                        .toUtf8())
                .array();
        // The size test guards both indexes: reports[files.size() + i] is meaningful when no
        // report is missing.
        for (int i = 0; i < versions.size() && reports.size() == 2 * files.size(); ++i) {
            r->written[versions[i]] = reports[i].toObject();
            r->saved[versions[i]] = reports[files.size() + i].toObject();
        }
        if (reports.size() == 2 * files.size())
            r->polyfaceSaved = reports.last().toObject();
    }
    return r;
}

// Turns the script's counts into an ordered map, in which a kind that is lost, added or counted
// differently makes the comparison fail.
std::map<QString, int> CountsOf(const QJsonObject& counts)
{
    std::map<QString, int> out;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        out[it.key()] = it.value().toInt();
    return out;
}

// Per version: nothing left out, the counts per kind of what was saved equal
// to those of what was written, the audit clean, each dimension's kind and
// text kept.
void CheckNothingLost(const TableRun& t, const QString& version)
{
    const Loaded& l = t.loaded.at(version);
    // A failed ASSERT leaves this function but not the test, which goes on to CheckHeights and
    // CheckSplines for the same version.
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.skipped, QString()) << l.skipped.toStdString();
    const QJsonObject& written = t.written.at(version);
    const QJsonObject& saved = t.saved.at(version);
    ASSERT_FALSE(written.isEmpty());
    ASSERT_FALSE(saved.isEmpty());
    // ezdxf lists what it could repair by itself under fixes, so a file can have no errors and
    // still be faulty; both lists have to be empty.
    EXPECT_EQ(saved[QStringLiteral("errors")].toArray(), QJsonArray());
    EXPECT_EQ(saved[QStringLiteral("fixes")].toArray(), QJsonArray());
    const auto before = CountsOf(written[QStringLiteral("counts")].toObject());
    EXPECT_EQ(CountsOf(saved[QStringLiteral("counts")].toObject()), before);
    // Pins the input as well: equal counts alone would also pass if ezdxf had written no dimension
    // at all. The script adds eight: two linear, one aligned, one radius, one diameter, two
    // angular and one ordinate.
    EXPECT_EQ(before.at(QStringLiteral("DIMENSION")), 8);
    EXPECT_EQ(before.at(QStringLiteral("POLYLINE3D")), 1);
    // Each dimension keeps its kind and its text, in order.
    EXPECT_EQ(saved[QStringLiteral("dims")].toArray(), written[QStringLiteral("dims")].toArray());
    EXPECT_TRUE(l.dimensionTexts.contains(QStringLiteral("Cote <>"))) << l.dimensionTexts.join(u'|').toStdString();
    // Keeps the dimension types apart from the lines, texts and other entities in l.types. The
    // expected counts add up to the eight dimensions, 3 + 1 + 1 + 1 + 2; type 131 has three
    // because the aligned dimension joins the two linear ones, and 132 is absent for the same
    // reason.
    std::map<int, int> dimensions;
    for (const auto& [type, count] : l.types)
        if (type >= 131 && type <= 136)
            dimensions[type] = count;
    // ezdxf writes its aligned dimension as a rotated one; the angular ones
    // are by three points and by two lines.
    EXPECT_EQ(dimensions, (std::map<int, int>{{131, 3}, {133, 1}, {134, 1}, {135, 1}, {136, 2}}));
}

// Checks the heights twice, as the engine holds them after loading and as ezdxf reads them from
// the saved file, so a failure tells reading from writing. Exact equality is fine here because the
// coordinates are small whole numbers.
void CheckHeights(const TableRun& t, const QString& version)
{
    const Loaded& l = t.loaded.at(version);
    const Path3 expected{{0, 0, 5}, {1, 1, 1}, {2, 0, 3}};
    EXPECT_EQ(l.heights, expected);
    const QJsonArray saved = t.saved.at(version)[QStringLiteral("poly3d")].toArray();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(PathOf(saved[0].toArray()), expected);
}

// The polylines read from the splines lie on ezdxf's curve, in the splines'
// layer, colour and linetype; what is saved is the file's own definition.
void CheckSplines(const TableRun& t, const QString& version)
{
    const Loaded& l = t.loaded.at(version);
    const QJsonArray written = t.written.at(version)[QStringLiteral("splines")].toArray();
    const QJsonArray saved = t.saved.at(version)[QStringLiteral("splines")].toArray();
    // The script adds no spline to an R12 file, so there is nothing to pair and the checks below,
    // which expect three, must not run.
    if (version == QLatin1String("R12")) {
        EXPECT_TRUE(written.isEmpty()) << "R12 has no SPLINE";
        return;
    }
    // The three lists are indexed by the same k below, so their sizes must agree before the loop
    // starts.
    ASSERT_EQ(written.size(), 3);
    ASSERT_EQ(l.curves.size(), size_t(written.size()));
    ASSERT_EQ(saved.size(), written.size());
    for (int k = 0; k < written.size(); ++k) {
        const QJsonObject w = written[k].toObject(), s = saved[k].toObject();
        // extent is the diagonal of the box around the control points, or around the fit points if
        // there are none, so the tolerance follows the size of the curve. The open spline's box is
        // 10 x 5 x 4: its diagonal is about 11.87 and the tolerance about 0.0119.
        const double tolerance = w[QStringLiteral("extent")].toDouble() / 1000;
        const Path3 fine = PathOf(w[QStringLiteral("fine")].toArray());
        // The splines are defined by four or five points each, so a polyline that merely joined
        // those points would fail here.
        EXPECT_GT(l.curves[k].size(), 8u) << "spline " << k;
        // Our points lie on ezdxf's curve; its points lie within the
        // tolerance of our polyline.
        double onCurve = 0, offPolyline = 0;
        // Both directions are needed. Vertices that lie on the curve prove little if the polyline
        // stops halfway or cuts a bend with a long chord; measuring from the fine curve back to
        // the polyline finds that.
        for (const Point3& p : l.curves[k])
            onCurve = std::max(onCurve, DistanceToPath(p, fine));
        for (const Point3& p : fine)
            offPolyline = std::max(offPolyline, DistanceToPath(p, l.curves[k]));
        // ezdxf's reference is itself made of chords, flattened to extent / 100000. The limit here
        // is extent / 50000, twice that, so an exact vertex passes although the reference is not
        // exact.
        EXPECT_LT(onCurve, tolerance / 50) << "spline " << k;
        EXPECT_LT(offPolyline, tolerance) << "spline " << k;
        // Layer COURBE has colour 2 and the splines have 1, so a "1" must come from the entity and
        // not from its layer.
        EXPECT_EQ(l.curveColors[k], QStringLiteral("1"));
        EXPECT_TRUE(l.curveDashed[k]) << "spline " << k;
        // What is saved is the file's own definition.
        for (const char* field : {"controls", "fits", "knots", "weights", "layer", "color", "linetype"})
            EXPECT_EQ(s[QLatin1String(field)], w[QLatin1String(field)]) << "spline " << k << " " << field;
    }
}

// A polyface and a polygon mesh: faces, each corner keeping its z.
void CheckMeshes(const TableRun& t)
{
    const Loaded& l = t.loaded.at(QStringLiteral("polyface"));
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(l.skipped, QString());
    // A mesh of 2 x 3 vertices has (2 - 1) x (3 - 1) = 2 cells, which with the two polyface faces
    // makes 4. The map has a single key, so no entity of another type may be left beside the
    // faces.
    EXPECT_EQ(l.types, (std::map<int, int>{{126, 4}})) << "two of the polyface, two cells of the 2 x 3 mesh";
    const QJsonArray faces = t.polyfaceSaved[QStringLiteral("faces")].toArray();
    // The four faces are read by index below, the polyface's first and then the mesh's, in the
    // order in which the script created them.
    ASSERT_EQ(faces.size(), 4);
    EXPECT_EQ(PathOf(faces[0].toArray()), (Path3{{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}}));
    // The second polyface face is a triangle. A 3DFACE has four corners, so the last one is
    // repeated.
    EXPECT_EQ(PathOf(faces[1].toArray()), (Path3{{1, 0, 2}, {2, 0, 5}, {1, 1, 3}, {1, 1, 3}}));
    // Mesh vertex (i, j) was put at (10 + j, i, 10 i + j). The corners go round the cell, not row
    // by row: (0,0), (0,1), (1,1), (1,0) give the heights 0, 1, 11, 10.
    EXPECT_EQ(PathOf(faces[2].toArray()), (Path3{{10, 0, 0}, {11, 0, 1}, {11, 1, 11}, {10, 1, 10}}));
    EXPECT_EQ(PathOf(faces[3].toArray()), (Path3{{11, 0, 1}, {12, 0, 2}, {12, 1, 12}, {11, 1, 11}}));
    EXPECT_EQ(t.polyfaceSaved[QStringLiteral("errors")].toArray(), QJsonArray());
}

class DxfFromEzdxf : public EngineTest {};

// One case per version (and the meshes), all from the same two runs of ezdxf.
TEST_F(DxfFromEzdxf, EveryVersionComesBackWholeAndMeshesAsFaces)
{
    // Python and the engine run once here, and the loop below merely compares results.
    const std::unique_ptr<TableRun> t = RunTable();
    for (const char* v : kVersions) {
        SCOPED_TRACE(v);
        const QString version = QString::fromLatin1(v);
        // Stops the whole test when a report is missing; the check functions use at(), which would
        // throw on an absent key.
        ASSERT_TRUE(t->written.count(version) && t->saved.count(version));
        CheckNothingLost(*t, version);
        CheckHeights(*t, version);
        CheckSplines(*t, version);
    }
    SCOPED_TRACE("polyface.dxf");
    CheckMeshes(*t);
}

// ---- what the reader leaves out, counted

QByteArray DxfOf(const QByteArray& blocks, const QByteArray& entities)
{
    // The smallest file around the given parts: no header and no tables, so layers named by the
    // entities are not declared. The parts are joined as they are, so each must be empty or
    // consist of whole code and value lines ending in a newline.
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities
           + "0\nENDSEC\n0\nEOF\n";
}

struct SkippedCase {
    // Also becomes the name of the test case, so it must be unique and made of letters, digits or
    // underscores.
    const char* label;
    const char* blocks;
    const char* entities;
    // Empty when nothing may be reported. It is compared whole, so wording, order and counts all
    // matter.
    const char* text;     // the skipped-entities text expected
    int kept;             // entities of the model space
};

// A point that can be read. In several cases it follows the entity left out, which shows that
// reading goes on after it.
const char kPoint[] = "0\nPOINT\n10\n1\n20\n2\n";

// In the first case the second MESH comes after the POINT, so the count has to be kept per type
// over the whole file. The spline has degree 3 and four control points, which calls for 4 + 3 + 1
// = 8 knots, but it gives three. In the dimension case with a block, the block's content stands
// for the unknown kind: one entity is kept and nothing is reported.
const SkippedCase kSkipped[] = {
    {"UnknownTypes", "",
     "0\nACAD_TABLE\n8\n0\n2\n*T1\n10\n0\n20\n0\n0\nMESH\n8\n0\n71\n2\n0\nPOINT\n10\n1\n20\n2\n0\nMESH\n8\n0\n",
     "Entités non lues : ACAD_TABLE 1, MESH 2", 1},
    {"ReferenceToAMissingBlock", "", "0\nINSERT\n2\nABSENT\n10\n1\n20\n1\n0\nPOINT\n10\n1\n20\n2\n",
     "Entités non lues : INSERT 1", 1},
    {"PaperSpace", "", "0\nLINE\n67\n1\n10\n0\n20\n0\n11\n1\n21\n1\n0\nPOINT\n10\n1\n20\n2\n",
     "Entités non lues : LINE 1", 1},
    {"SplineWithTooFewKnots", "",
     "0\nSPLINE\n71\n3\n72\n3\n73\n4\n40\n0\n40\n0\n40\n1\n10\n0\n20\n0\n10\n1\n20\n1\n10\n2\n20\n0\n10\n3\n20\n1\n"
     "0\nPOINT\n10\n1\n20\n2\n",
     "Entités non lues : SPLINE 1", 1},
    {"CircleWithoutRadius", "", "0\nCIRCLE\n10\n1\n20\n1\n40\n0\n0\nCIRCLE\n10\n1\n20\n1\n40\n-1\n",
     "Entités non lues : CIRCLE 2", 0},
    {"OtherDimensionKindShowsItsBlock", "0\nBLOCK\n2\n*D1\n70\n1\n0\nLINE\n10\n0\n20\n0\n11\n5\n21\n0\n0\nENDBLK\n",
     "0\nARC_DIMENSION\n2\n*D1\n10\n0\n20\n0\n", "", 1},
    {"OtherDimensionKindWithoutItsBlock", "", "0\nARC_DIMENSION\n2\n*D7\n0\nPOINT\n10\n1\n20\n2\n",
     "Entités non lues : ARC_DIMENSION 1", 1},
    {"NothingLeftOut", "", kPoint, "", 1},
};

// googletest builds a new fixture for each test, so each one gets a folder of its own and fixed
// file names cannot clash.
class DxfFolder : public EngineTest {
protected:
    QTemporaryDir dir;
};

class DxfSkipped : public DxfFolder, public ::testing::WithParamInterface<SkippedCase> {};
using DxfSkippedText = DxfFolder;
using DxfWrittenBack = DxfFolder;

TEST_P(DxfSkipped, LoadSucceedsAndTheTextCountsWhatWasLeftOut)
{
    const SkippedCase& c = GetParam();
    const QString file = dir.filePath(QStringLiteral("skipped.dxf"));
    ASSERT_TRUE(WriteBytes(file, DxfOf(c.blocks, c.entities)));
    // Leaving entities out is not a failure: the load must still return 1, and the text is the way
    // to learn of it.
    ASSERT_EQ(lcDrwLoad(drw, file, nullptr, 0), 1);
    EXPECT_EQ(lcPropGetQString(drw, LC_PROP_DRW_SKIPPED), QString::fromUtf8(c.text));
    EXPECT_EQ(int(Walk(lcPropGetHandle(drw, 518)).size()), c.kept);
}

INSTANTIATE_TEST_SUITE_P(Files, DxfSkipped, ::testing::ValuesIn(kSkipped),
                         [](const auto& info) { return std::string(info.param.label); });

// All steps act on one drawing and their order matters: a step that must set the text mostly
// follows one that emptied it, and the other way round, so a stale value would show.
TEST_F(DxfSkippedText, TellsOfTheLastFileRead)
{
    const QString unknown = dir.filePath(QStringLiteral("unknown.dxf"));
    ASSERT_TRUE(WriteBytes(unknown, DxfOf("", QByteArray("0\nMESH\n8\n0\n") + kPoint)));
    const QString plain = dir.filePath(QStringLiteral("plain.dxf"));
    ASSERT_TRUE(WriteBytes(plain, DxfOf("", kPoint)));
    const QString native = dir.filePath(QStringLiteral("plain.lcd"));
    // The native file is made by the engine itself from the plain drawing, so it holds nothing
    // that could be reported when it is loaded further down.
    ASSERT_EQ(lcDrwLoad(drw, plain, nullptr, 0), 1);
    ASSERT_NE(lcDrwSave(drw, native, 0, 0), 0);
    const QString meshes = QStringLiteral("Entités non lues : MESH 1");

    ASSERT_EQ(lcDrwLoad(drw, unknown, nullptr, 0), 1);
    EXPECT_EQ(lcPropGetQString(drw, LC_PROP_DRW_SKIPPED), meshes);
    lcPropPutStr(drw, LC_PROP_DRW_SKIPPED, QStringLiteral("x"));
    EXPECT_EQ(lcPropGetQString(drw, LC_PROP_DRW_SKIPPED), meshes) << "read only";
    // A new drawing clears the text, so the message found after the insertion cannot be left over
    // from the load before.
    lcDrwNew(drw, QStringLiteral("neuf"), 0);
    EXPECT_EQ(lcPropGetQString(drw, LC_PROP_DRW_SKIPPED), QString());
    ASSERT_EQ(lcDrwInsert(drw, unknown, 0, nullptr), 1);
    EXPECT_EQ(lcPropGetQString(drw, LC_PROP_DRW_SKIPPED), meshes);
    // Reading a native file clears the text too, and leaves it empty for the check after
    // lcDrwAddBlockFile.
    ASSERT_EQ(lcDrwLoad(drw, native, nullptr, 0), 1);
    EXPECT_EQ(lcPropGetQString(drw, LC_PROP_DRW_SKIPPED), QString());
    ASSERT_NE(lcDrwAddBlockFile(drw, QStringLiteral("PLAN"), unknown, 0, 0), 0u);
    EXPECT_EQ(lcPropGetQString(drw, LC_PROP_DRW_SKIPPED), meshes);
    // Run while the text is not empty, since otherwise a failed load that cleared it would go
    // unnoticed.
    EXPECT_EQ(lcDrwLoad(drw, dir.filePath(QStringLiteral("absent.dxf")), nullptr, 0), 0);
    EXPECT_EQ(lcPropGetQString(drw, LC_PROP_DRW_SKIPPED), meshes) << "a failed load changes nothing";
}

// ---- splines: a SPLINE while the polyline is the curve

TEST_F(DxfWrittenBack, ASplineStaysOneUntilItsVerticesChange)
{
    const QString file = dir.filePath(QStringLiteral("spline.dxf"));
    // Degree 3, knots 0 0 0 0 1 1 1 1 and control points (0,0), (1,3), (3,3), (4,0). At the middle
    // x = (0 + 3·1 + 3·3 + 4) / 8 = 2 and y = (0 + 3·3 + 3·3 + 0) / 8 = 2.25.
    ASSERT_TRUE(WriteBytes(file, DxfOf("", "0\nSPLINE\n8\nCOURBE\n70\n8\n71\n3\n72\n8\n73\n4\n40\n0\n40\n0\n40\n0\n40\n0\n"
                                           "40\n1\n40\n1\n40\n1\n40\n1\n10\n0\n20\n0\n10\n1\n20\n3\n10\n3\n20\n3\n10\n4\n20\n0\n")));
    ASSERT_EQ(lcDrwLoad(drw, file, nullptr, 0), 1);
    model = lcPropGetHandle(drw, 518);
    const LcHandle curve = lcBlockGetFirstEnt(model);
    ASSERT_EQ(lcPropGetInt(curve, 3026), 102);
    // The vertex at count / 2 need not fall exactly on the middle of the curve, hence the margin
    // of 0.05 below.
    const int count = lcPropGetInt(curve, 3302);
    EXPECT_GT(count, 8);
    // The middle of this cubic Bezier curve is (2, 2.25).
    EXPECT_NEAR(lcPropGetFloat(lcPlineGetVer(curve, count / 2), 5001), 2.0, 0.05);
    const QString out = dir.filePath(QStringLiteral("out.dxf"));
    // Saves over the same file and returns its bytes. EXPECT is used because ASSERT needs a
    // function that returns void.
    auto saved = [&] {
        EXPECT_NE(lcDrwSave(drw, out, 0, 0), 0);
        return ReadBytes(out);
    };
    // The newlines make the search match a whole line, so longer words that contain the name do
    // not count.
    EXPECT_TRUE(saved().contains("\nSPLINE\n"));

    // Moved, the curve moves along: still a SPLINE, its points moved.
    lcBlockSelectEnt(model, curve, 1);
    lcBlockSelMove(model, 100, 0, 0, 0);
    // The move adds 100 to x, so the control point (3, 3) must be written as (103, 3): the
    // definition itself has to follow the polyline, not just its vertices.
    QByteArray bytes = saved();
    EXPECT_TRUE(bytes.contains("\nSPLINE\n"));
    EXPECT_TRUE(bytes.contains("\n10\n103.0\n20\n3.0\n")) << bytes.toStdString();

    // A vertex moved: the polyline is no longer the curve.
    lcPropPutFloat(lcPlineGetVer(curve, 1), 5002, 50);
    bytes = saved();
    EXPECT_FALSE(bytes.contains("\nSPLINE\n"));
    // The entity must not vanish along with its spline form: it is written as the plain polyline
    // it has become.
    EXPECT_TRUE(bytes.contains("\nLWPOLYLINE\n"));
}

// ---- the engine's own dimensions and triangulations

// Dimensions and the inserts of "*U" blocks as ezdxf reads them.
const char kEzdxfDimensions[] = R"PY(
import sys, json, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
msp = doc.modelspace()
def content(name):
    return [e.dxftype() for e in doc.blocks.get(name)]
print(json.dumps({
  "errors": [str(e.message) for e in auditor.errors], "fixes": [str(f.message) for f in auditor.fixes],
  "dims": [{"type": d.dimtype & 7, "layer": d.dxf.layer, "text": d.dxf.get("text", ""), "block": d.dxf.geometry,
            "content": sorted(set(content(d.dxf.geometry))),
            "texts": [t.dxf.text for t in doc.blocks.get(d.dxf.geometry).query("TEXT")]} for d in msp.query("DIMENSION")],
  "inserts": [{"name": i.dxf.name, "points": [list(p.dxf.location) for p in doc.blocks.get(i.dxf.name).query("POINT")]}
              for i in msp.query("INSERT")],
}))
)PY";

using AddDimFn = LcHandle (*)(LcHandle);

TEST_F(DxfWrittenBack, OwnDimensionsAndTriangulationsReachTheFile)
{
    const LcHandle layer = lcDrwAddLayer(drw, QStringLiteral("COTES"), QStringLiteral("1"), 0, 0);
    // None of the entities below sets a layer; they are expected on COTES because this property
    // was set before they were added.
    lcPropPutHandle(drw, 511, layer);
    struct Made {
        const char* add;
        // Property number and value, applied in this order and compared again after the file is
        // read back.
        std::vector<std::pair<int, double>> values;
        // The kind in the low three bits of the DXF dimension type, which the script extracts with
        // & 7.
        int dxfType;
        int linePoint = 0;   // a point that stands for the dimension line: it may move along it
    };
    // The points give round measures: the rotated dimension spans (0,0) to (10,0), which is 10,
    // and the radius runs from (20,20) to (23,24), which is 5 by the 3-4-5 triangle. The two
    // angular rows differ by their flag: 4011 goes with DXF type 5, three points, and 4012 with
    // type 2, two lines.
    const std::vector<Made> made = {
        {"lcBlockAddDimRot", {{4122, 0}, {4123, 0}, {4124, 10}, {4125, 0}, {4126, 5}, {4127, 4}, {4121, 0}}, 0, 4126},
        {"lcBlockAddDimAli", {{4051, 0}, {4052, 0}, {4053, 6}, {4054, 8}, {4055, 0}, {4056, 3}}, 1, 4055},
        {"lcBlockAddDimOrd", {{4102, 4}, {4103, 5}, {4104, 4}, {4105, 9}}, 6},
        {"lcBlockAddDimRad", {{4086, 20}, {4087, 20}, {4088, 23}, {4089, 24}, {4090, 30}, {4091, 30}}, 4},
        {"lcBlockAddDimDia", {{4071, 40}, {4072, 0}, {4073, 30}, {4074, 0}, {4077, 45}, {4078, 5}}, 3},
        {"lcBlockAddDimAng", {{4011, 1}, {4013, 0}, {4014, 0}, {4015, 5}, {4016, 0}, {4017, 0}, {4018, 5}, {4029, 3}, {4030, 3}}, 5},
        {"lcBlockAddDimAng", {{4012, 1}, {4021, 0}, {4022, 0}, {4023, 5}, {4024, 0}, {4025, 0}, {4026, 1}, {4027, 3}, {4028, 4},
                              {4029, 5}, {4030, 5}}, 2},
    };
    // Parallel to made: dims[k] was built from made[k], and the checks below depend on it.
    std::vector<LcHandle> dims;
    for (const Made& m : made) {
        auto add = EngineFunction<AddDimFn>(m.add);
        ASSERT_NE(add, nullptr) << m.add;
        const LcHandle d = add(model);
        // 4011 and 4012 are flags and need the boolean setter; the other numbers are coordinates,
        // distances or angles set as floats.
        for (const auto& [number, value] : m.values)
            if (number == 4011 || number == 4012)
                lcPropPutBool(d, number, 1);
            else
                lcPropPutFloat(d, number, value);
        dims.push_back(d);
    }
    // The <> stands for the measure: the property and the DXF text keep it as typed, while the
    // drawn text shows "Cote 10.00 m".
    lcPropPutStr(dims[0], 4001, QStringLiteral("Cote <> m"));
    auto addTin = EngineFunction<AddTinFn>("lcBlockAddTIN");
    ASSERT_NE(addTin, nullptr);
    const LcHandle tin = addTin(model);
    // Two points with different heights, one of them negative, so that a lost z or sign shows in
    // the file.
    lcTinAddPoint(tin, 0, 1, 2, 3.5);
    lcTinAddPoint(tin, 0, 4, 5, -6.25);

    const QString file = dir.filePath(QStringLiteral("dims.dxf"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    const QJsonObject r = QJsonDocument::fromJson(RunPython(QString::fromLatin1(kEzdxfDimensions), {file}).toUtf8()).object();
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r[QStringLiteral("errors")].toArray(), QJsonArray());
    EXPECT_EQ(r[QStringLiteral("fixes")].toArray(), QJsonArray());
    const QJsonArray written = r[QStringLiteral("dims")].toArray();
    // Must hold before the loop, which uses k for both written and made.
    ASSERT_EQ(written.size(), int(made.size()));
    for (int k = 0; k < written.size(); ++k) {
        const QJsonObject d = written[k].toObject();
        EXPECT_EQ(d[QStringLiteral("type")].toInt(), made[k].dxfType) << k;
        EXPECT_EQ(d[QStringLiteral("layer")].toString(), QStringLiteral("COTES"));
        EXPECT_TRUE(d[QStringLiteral("block")].toString().startsWith(QLatin1String("*D"))) << k;
        // What the engine draws: lines, arrows (none on an ordinate), the measure.
        const QJsonArray content = d[QStringLiteral("content")].toArray();
        EXPECT_TRUE(content.contains(QStringLiteral("LINE")) || content.contains(QStringLiteral("LWPOLYLINE"))) << k;
        // The arrows are SOLID entities, so this has to be true for every kind but type 6, the
        // ordinate.
        EXPECT_EQ(content.contains(QStringLiteral("SOLID")), made[k].dxfType != 6) << k;
        EXPECT_EQ(d[QStringLiteral("texts")].toArray().size(), 1) << k;
    }
    EXPECT_EQ(written[0].toObject()[QStringLiteral("text")].toString(), QStringLiteral("Cote <> m"));
    EXPECT_EQ(written[0].toObject()[QStringLiteral("texts")].toArray()[0].toString(), QStringLiteral("Cote 10.00 m"));
    EXPECT_EQ(written[3].toObject()[QStringLiteral("texts")].toArray()[0].toString(), QStringLiteral("R5.00"));
    const QJsonArray inserts = r[QStringLiteral("inserts")].toArray();
    // The triangulation is the one insert expected in the model space: a dimension refers to its
    // *D block by itself, without an INSERT.
    ASSERT_EQ(inserts.size(), 1);
    EXPECT_TRUE(inserts[0].toObject()[QStringLiteral("name")].toString().startsWith(QLatin1String("*U")));
    EXPECT_EQ(inserts[0].toObject()[QStringLiteral("points")].toArray(),
              (QJsonArray{QJsonArray{1.0, 2.0, 3.5}, QJsonArray{4.0, 5.0, -6.25}}));

    // Read back: the same dimensions with the same points and text.
    const LcHandle back = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(back, file, nullptr, 0), 1);
    EXPECT_EQ(lcPropGetQString(back, LC_PROP_DRW_SKIPPED), QString());
    const LcHandle backModel = lcPropGetHandle(back, 518);
    std::vector<LcHandle> read;
    for (LcHandle e = lcBlockGetFirstEnt(backModel); e; e = lcBlockGetNextEnt(backModel, e))
        if (lcPropGetInt(e, 3026) != 105)
            read.push_back(e);
    ASSERT_EQ(read.size(), dims.size());
    for (size_t k = 0; k < dims.size(); ++k) {
        EXPECT_EQ(lcPropGetInt(read[k], 3026), lcPropGetInt(dims[k], 3026)) << k;
        std::map<int, double> given(made[k].values.begin(), made[k].values.end());
        // The point on the dimension line is left out of the exact comparison, x at linePoint and
        // y at linePoint + 1. Where linePoint is 0 this excludes the numbers 0 and 1, which no row
        // uses, so all values are compared.
        for (const auto& [number, value] : made[k].values) {
            if (number == 4011 || number == 4012) {
                EXPECT_TRUE(lcPropGetBool(read[k], number)) << k << " " << number;
            } else if (number != made[k].linePoint && number != made[k].linePoint + 1) {
                EXPECT_NEAR(lcPropGetFloat(read[k], number), value, 1e-9) << k << " " << number;
            }
        }
        if (const int n = made[k].linePoint) {
            // The file's point is the line's end at the second point: on the same line.
            const int p1 = n == 4126 ? 4122 : 4051, p2 = p1 + 2;
            // Direction of the dimension line: horizontal for the rotated dimension, whose angle
            // 4121 is 0, and from the first point to the second for the aligned one, here (6, 8).
            double ux = n == 4126 ? 1 : given[p2] - given[p1], uy = n == 4126 ? 0 : given[p2 + 1] - given[p1 + 1];
            const double length = std::hypot(ux, uy);
            // How far the point moved. The cross product with the direction, divided by its
            // length, is the part of the move across the line, which must be zero. For the aligned
            // dimension a move from (0, 3) to (4.56, 9.08) gives (6.08 · 6 - 4.56 · 8) / 10 = 0,
            // so it is accepted.
            const double dx = lcPropGetFloat(read[k], n) - given[n], dy = lcPropGetFloat(read[k], n + 1) - given[n + 1];
            EXPECT_NEAR((dy * ux - dx * uy) / length, 0.0, 1e-9) << k;
        }
    }
    EXPECT_EQ(lcPropGetQString(read[0], 4001), QStringLiteral("Cote <> m"));
    EXPECT_EQ(lcDrwGetObjectByName(back, 5, QStringLiteral("*D1")), 0u) << "a dimension's picture is not kept";
    lcDeleteDrawing(back);
}

} // namespace
