// DxfReadTest.cpp: DXF read by the engine (load, insert, block from file):
// a file with every entity kind the reader knows, our own output read back,
// files written by ezdxf (R2000 and the UTF-8 versions), and hostile files
// (truncated, random, cyclic blocks, lying counts).
#include "FileTestSupport.h"

#include <QMap>
#include <QThread>
#include <cmath>

using namespace enginetest;
using namespace filetest;

namespace {

// Tests run on the drawing drw and its model space from the base fixture. Files go into a
// temporary directory that is removed with the fixture, so tests share no files.
class DxfRead : public EngineTest {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // Loads DXF text into the test drawing; answers lcDrwLoad's result.
    int load(const QByteArray& dxf, const char* name = "in.dxf")
    {
        const QString file = path(QString::fromLatin1(name));
        EXPECT_TRUE(WriteBytes(file, dxf));
        const int result = lcDrwLoad(drw, file, nullptr, 0);
        // The model space is asked for anew whatever the result: a load that succeeds may put
        // another one in place, and after a refusal the caller can check that the old content is
        // still reached.
        model = lcPropGetHandle(drw, 518);
        return result;
    }
    LcHandle layer(const char* name) const { return lcDrwGetObjectByName(drw, 1, QString::fromUtf8(name)); }
    QTemporaryDir dir;
};

// What a DXF keeps of a drawing, one line per entity in draw order (model
// space, then each block but the anonymous ones), with the kinds a DXF
// changes mapped: a polyline is one line per path, a path at several
// heights the points of its simplified list with their z, a rectangle a
// closed polyline, a triangulation and the insert of an anonymous "*U"
// block the points they show.
QStringList DxfView(LcHandle drw)
{
    // Ten significant digits, with anything below 1e-9 in size written as 0: cos(pi / 2) gives
    // about 6e-17 and would otherwise differ from a plain 0, and a -0 would print its sign.
    auto num = [](double v) { return QString::number(std::abs(v) < 1e-9 ? 0.0 : v, 'g', 10); };
    auto point3 = [&num](double x, double y, double z) {
        return QStringLiteral(" %1,%2,%3").arg(num(x), num(y), num(z));
    };
    // The paths of the polyline's vertex list (simplified or not) as
    // index ranges.
    auto paths = [](LcHandle e) {
        // Index pairs include both ends. A path closes at a vertex with 5005 set or at the last
        // vertex: of five vertices with the mark on number 2, the result is {0,2} and {3,4}.
        std::vector<std::pair<int, int>> out;
        int first = 0;
        for (int i = 0; LcHandle v = lcPlineGetVer(e, i); ++i)
            if (lcPropGetBool(v, 5005) || !lcPlineGetVer(e, i + 1)) {
                out.push_back({first, i});
                first = i + 1;
            }
        return out;
    };
    QStringList out;
    // Layers come before the blocks, in table order, so a change of order shows as a difference
    // just as a changed value does.
    for (LcHandle o = lcDrwGetFirstObject(drw, 1); o; o = lcDrwGetNextObject(drw, o))
        out << QStringLiteral("layer %1 %2 vis%3 lock%4 print%5 lt=%6 w%7 data=%8")
                   .arg(lcPropGetQString(o, 1002), lcPropGetQString(o, 1125))
                   .arg(lcPropGetBool(o, 1135))
                   .arg(lcPropGetBool(o, 1133))
                   .arg(lcPropGetBool(o, 1134))
                   .arg(lcPropGetQString(o, 1131))
                   .arg(lcPropGetInt(o, 1132))
                   .arg(lcPropGetQString(o, 1015));
    for (LcHandle b = lcDrwGetFirstObject(drw, 5); b; b = lcDrwGetNextObject(drw, b)) {
        const QString blockName = lcPropGetQString(b, 1002);
        // Names with a star are anonymous blocks and get no lines of their own; *Model_Space
        // passes, in upper or lower case. What a skipped *U block holds is shown where it is
        // inserted.
        if (blockName.startsWith(u'*') && blockName.compare(QLatin1String("*Model_Space"), Qt::CaseInsensitive) != 0)
            continue;
        out << QStringLiteral("block %1 %2,%3").arg(blockName, num(lcPropGetFloat(b, 1311)),
                                                    num(lcPropGetFloat(b, 1312)));
        for (LcHandle e = lcBlockGetFirstEnt(b); e; e = lcBlockGetNextEnt(b, e)) {
            const int type = lcPropGetInt(e, 3026);
            const QString common = QStringLiteral("%1 c=%2 d=%3").arg(lcPropGetQString(e, 3013), lcPropGetQString(e, 3003),
                                                                    lcPropGetQString(e, 3033));
            auto line = [&](const QString& what) { out << what + u' ' + common; };
            switch (type) {
            case 102: {
                const bool closed = lcPropGetBool(e, 3310);
                // The vertices are read before the switch to the simplified list below, because
                // both lists are reached through lcPlineGetVer and one of them is in view at a
                // time.
                std::vector<std::pair<bool, QString>> own;   // flat, the path's vertices
                for (const auto& [first, last] : paths(e)) {
                    const double z0 = lcPropGetFloat(lcPlineGetVer(e, first), 5003);
                    bool flat = true;
                    QString path;
                    for (int i = first; i <= last; ++i) {
                        const LcHandle v = lcPlineGetVer(e, i);
                        // A path is flat when its heights equal the first one exactly. Its line
                        // then keeps the bulges and leaves out the height; a path that is not flat
                        // loses the bulges and shows z for each point.
                        flat = flat && lcPropGetFloat(v, 5003) == z0;
                        // On an open polyline no segment follows the last vertex, so its bulge
                        // draws nothing and is written as 0 whatever is stored. When closed it
                        // bends the closing segment and counts.
                        const double bulge = i == last && !closed ? 0.0 : lcPropGetFloat(v, 5021);
                        path += QStringLiteral(" %1,%2,%3").arg(num(lcPropGetFloat(v, 5001)), num(lcPropGetFloat(v, 5002)), num(bulge));
                    }
                    own.push_back({flat, path});
                }
                lcPlineSimple(e, 1, 0);
                const auto simple = paths(e);
                for (size_t k = 0; k < own.size() && k < simple.size(); ++k) {
                    if (own[k].first) {
                        line(QStringLiteral("polyline closed%1%2").arg(closed).arg(own[k].second));
                        continue;
                    }
                    QString path;
                    for (int i = simple[k].first; i <= simple[k].second; ++i) {
                        const LcHandle v = lcPlineGetVer(e, i);
                        path += point3(lcPropGetFloat(v, 5001), lcPropGetFloat(v, 5002), lcPropGetFloat(v, 5003));
                    }
                    line(QStringLiteral("polyline3d closed%1%2").arg(closed).arg(path));
                }
                // Puts the ordinary vertex list back, so that taking a view does not leave the
                // drawing changed for the steps after it.
                lcPlineSimple(e, 0, 0);
                break;
            }
            case 142: {
                QString points;
                for (LcHandle p = lcTinPointGetFirst(e); p; p = lcTinPointGetNext(e, p))
                    points += point3(lcPropGetFloat(p, 5052), lcPropGetFloat(p, 5053), lcPropGetFloat(p, 5054));
                // The same label as for the insert of a *U block further down, so that a
                // triangulation and what a DXF makes of it compare equal.
                line(QStringLiteral("points") + points);
                break;
            }
            case 118: {
                // The corners of the rectangle, from its centre, size and angle.
                const double cx = lcPropGetFloat(e, 3371), cy = lcPropGetFloat(e, 3372);
                const double w = lcPropGetFloat(e, 3374) / 2, h = lcPropGetFloat(e, 3375) / 2, a = lcPropGetFloat(e, 3376);
                QString path;
                // Counter-clockwise from the lower left corner, each half-size offset turned by
                // the angle about the centre: size 4 x 2 at the origin with angle 0 gives -2,-1,
                // 2,-1, 2,1 and -2,1. The third number is a bulge, 0 for straight sides.
                for (auto [sx, sy] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
                    path += QStringLiteral(" %1,%2,0").arg(num(cx + sx * w * std::cos(a) - sy * h * std::sin(a)),
                                                          num(cy + sx * w * std::sin(a) + sy * h * std::cos(a)));
                line(QStringLiteral("polyline closed1") + path);
                break;
            }
            case 101:
                line(QStringLiteral("line %1 %2 %3 %4 %5 %6").arg(num(lcPropGetFloat(e, 3121)), num(lcPropGetFloat(e, 3122)),
                        num(lcPropGetFloat(e, 3123)), num(lcPropGetFloat(e, 3124)), num(lcPropGetFloat(e, 3125)), num(lcPropGetFloat(e, 3126))));
                break;
            case 103:
                line(QStringLiteral("circle %1 %2 %3").arg(num(lcPropGetFloat(e, 3201)), num(lcPropGetFloat(e, 3202)), num(lcPropGetFloat(e, 3204))));
                break;
            case 104:
                // End points stand for the angles, so arcs whose angles differ by a full turn
                // still give one text.
                line(QStringLiteral("arc %1 %2 %3 from %4,%5 to %6,%7").arg(num(lcPropGetFloat(e, 3231)), num(lcPropGetFloat(e, 3232)),
                        num(lcPropGetFloat(e, 3234)), num(lcPropGetFloat(e, 3238)), num(lcPropGetFloat(e, 3239)),
                        num(lcPropGetFloat(e, 3241)), num(lcPropGetFloat(e, 3242))));
                break;
            case 107:
                line(QStringLiteral("point %1 %2 %3 mode%4 size%5").arg(num(lcPropGetFloat(e, 3102)), num(lcPropGetFloat(e, 3103)),
                        num(lcPropGetFloat(e, 3035))).arg(lcPropGetInt(e, 3107)).arg(num(lcPropGetFloat(e, 3106))));
                break;
            case 109:
                // Both half-axes are written as vectors, which covers the rotation. The area tells
                // a whole ellipse from a part of one.
                line(QStringLiteral("ellipse %1 %2 axes %3,%4 %5,%6 area %7").arg(num(lcPropGetFloat(e, 3261)), num(lcPropGetFloat(e, 3262)),
                        num(lcPropGetFloat(e, 3271)), num(lcPropGetFloat(e, 3272)), num(lcPropGetFloat(e, 3273)),
                        num(lcPropGetFloat(e, 3274)), num(lcPropGetFloat(e, 3277))));
                break;
            case 110:
                line(QStringLiteral("text '%1' style=%2 align%3 at %4,%5 h%6 a%7 wf%8").arg(lcPropGetQString(e, 3402), lcPropGetQString(e, 3401))
                         .arg(lcPropGetInt(e, 3405)).arg(num(lcPropGetFloat(e, 3406)), num(lcPropGetFloat(e, 3407)),
                              num(lcPropGetFloat(e, 3411)), num(lcPropGetFloat(e, 3413)), num(lcPropGetFloat(e, 3412))));
                break;
            case 122:
                line(QStringLiteral("mtext '%1' at %2,%3 h%4 w%5").arg(lcPropGetQString(e, 3452), num(lcPropGetFloat(e, 3455)),
                        num(lcPropGetFloat(e, 3456)), num(lcPropGetFloat(e, 3458)), num(lcPropGetFloat(e, 3462))));
                break;
            case 105: {
                const LcHandle shown = lcPropGetHandle(e, 3531);
                // An insert of an anonymous block is written as its points, taken as they stand in
                // the block; the insert's own position and scale do not enter.
                if (lcPropGetQString(shown, 1002).startsWith(QLatin1String("*U"))) {
                    QString points;
                    for (LcHandle p = lcBlockGetFirstEnt(shown); p; p = lcBlockGetNextEnt(shown, p))
                        points += point3(lcPropGetFloat(p, 3102), lcPropGetFloat(p, 3103), lcPropGetFloat(p, 3035));
                    line(QStringLiteral("points") + points);
                    break;
                }
                QString atts;
                for (LcHandle a = lcBlkRefGetFirstAtt(e); a; a = lcBlkRefGetNextAtt(e, a))
                    atts += QStringLiteral(" [%1=%2 at %3,%4]").arg(lcPropGetQString(a, 3503), lcPropGetQString(a, 3505),
                                                                   num(lcPropGetFloat(a, 3506)), num(lcPropGetFloat(a, 3507)));
                line(QStringLiteral("insert %1 at %2,%3 scale %4,%5 angle %6%7").arg(lcPropGetQString(e, 3531), num(lcPropGetFloat(e, 3532)),
                        num(lcPropGetFloat(e, 3533)), num(lcPropGetFloat(e, 3536)), num(lcPropGetFloat(e, 3537)),
                        num(lcPropGetFloat(e, 3540)), atts));
                break;
            }
            case 124: {
                QString loops;
                for (int k = 0; lcHatchGetLoopSize(e, k) > 0; ++k)
                    loops += QStringLiteral(" %1").arg(lcHatchGetLoopSize(e, k));
                line(QStringLiteral("hatch %1 loops%2").arg(lcPropGetQString(e, 3631), loops));
                break;
            }
            case 126: {
                QString corners;
                // Twelve numbers in a row: x, y and z of the four corners.
                for (int n = 3921; n <= 3932; ++n)
                    corners += u' ' + num(lcPropGetFloat(e, n));
                line(QStringLiteral("face") + corners);
                break;
            }
            default: break;   // construction lines and the like stay out of DXF
            }
        }
    }
    return out;
}

TEST_F(DxfRead, EveryEntityKindOfAForeignFile)
{
    ASSERT_EQ(load(EveryEntityDxf()), 1);
    const LcHandle bati = layer("BÂTI");
    ASSERT_NE(bati, 0u) << "\\U+00C2 in a layer name";
    EXPECT_EQ(Str(bati, 1125), QStringLiteral("255,128,0")) << "true colour 420 over index 62";
    EXPECT_FALSE(lcPropGetBool(bati, 1135)) << "negative colour: off";
    EXPECT_TRUE(lcPropGetBool(bati, 1133));
    EXPECT_FALSE(lcPropGetBool(bati, 1134));
    EXPECT_EQ(lcPropGetInt(bati, 1132), 2) << "0.50 mm";
    EXPECT_EQ(Str(bati, 1131), QStringLiteral("TIRETS"));
    EXPECT_EQ(Str(layer("ROUTE"), 1125), QStringLiteral("5"));
    const LcHandle dashed = lcDrwGetObjectByName(drw, 2, QStringLiteral("TIRETS"));
    EXPECT_EQ(Str(dashed, 1151), QStringLiteral("A,1,-0.5"));
    EXPECT_EQ(Str(lcDrwGetObjectByName(drw, 3, QStringLiteral("TITRE")), 1175), QStringLiteral("arial"));
    const LcHandle cross = lcDrwGetObjectByName(drw, 5, QStringLiteral("CROIX"));
    ASSERT_NE(cross, 0u);
    ASSERT_EQ(lcPropGetInt(cross, 1319), 3) << "the attribute definition is an entity of its block";
    LcHandle definition = 0;
    // Type 120 is the attribute definition; its tag, prompt and default are read from 3503 to
    // 3505. The zero start value makes the test stop if none is found.
    for (LcHandle e = lcBlockGetFirstEnt(cross); e; e = lcBlockGetNextEnt(cross, e))
        if (lcPropGetInt(e, 3026) == 120)
            definition = e;
    ASSERT_NE(definition, 0u);
    EXPECT_EQ(Str(definition, 3503), QStringLiteral("NUM"));
    EXPECT_EQ(Str(definition, 3504), QStringLiteral("Numero"));
    EXPECT_EQ(Str(definition, 3505), QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(lcPropGetFloat(cross, 1311), 1.0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(cross, 1312), 2.0);

    const QStringList view = DxfView(drw);
    // Thirteen lines in the file's order; with the ellipse, checked apart, they make the 14
    // entities that the insertion test counts. Computed values go through the same ten-digit
    // format as the view, so the texts can be compared exactly.
    const QString expected[] = {
        QStringLiteral("line 10 20 1.5 30 40 2.5 ROUTE c=1 d="),
        QStringLiteral("point 3 4 5 mode35 size2 0 c=ByLayer d="),
        QStringLiteral("circle 100 200 7.5 ROUTE c=ByLayer d="),
        QStringLiteral("arc 50 60 5 from %1,%2 to %3,%4 ROUTE c=ByLayer d=")
            .arg(QString::number(50 + 5 * std::cos(M_PI / 6), 'g', 10), QString::number(60 + 5 * std::sin(M_PI / 6), 'g', 10),
                 QString::number(50 + 5 * std::cos(2 * M_PI / 3), 'g', 10), QString::number(60 + 5 * std::sin(2 * M_PI / 3), 'g', 10)),
        QStringLiteral("polyline closed1 0,0,0 10,0,1 10,10,0 0,10,0 BÂTI c=ByLayer d=LOT=3") + kYes + QStringLiteral("IDU=A1") + kYes,
        QStringLiteral("polyline closed0 1,1,0 2,1,-0.5 3,2,0 ROUTE c=ByLayer d="),
        QStringLiteral("text 'Château d'eau °' style=TITRE align4 at 9,9.5 h2.5 a%1 wf1 0 c=ByLayer d=")
            .arg(QString::number(M_PI / 2, 'g', 10)),
        QStringLiteral("mtext 'Première ligne\nseconde' at 20,30 h1.5 w12 0 c=ByLayer d="),
        QStringLiteral("insert CROIX at 40,50 scale 2,2 angle %1 [NUM=12 at 40,50] ROUTE c=ByLayer d=")
            .arg(QString::number(M_PI / 4, 'g', 10)),
        QStringLiteral("insert DOUBLE at -5,-5 scale 1,1 angle 0 0 c=ByLayer d="),
        QStringLiteral("hatch SOLID loops 4 37 BÂTI c=ByLayer d="),
        QStringLiteral("face 0 0 0 1 0 0 1 1 0 0 1 0 0 c=ByLayer d=") ,
        QStringLiteral("face 0 0 1 1 0 1 1 1 1 0 1 1 0 c=ByLayer d="),
    };
    // The model space in draw order, the ellipse apart.
    QStringList entities;
    QString ellipse;
    bool inModel = false;
    for (const QString& line : view) {
        // A block line switches the collecting on or off, so the layers at the top and the
        // contents of other blocks are left out.
        if (line.startsWith(QLatin1String("block ")))
            inModel = line.startsWith(QLatin1String("block *Model_Space"));
        else if (inModel && line.startsWith(QLatin1String("ellipse")))
            ellipse = line;
        else if (inModel)
            entities << line;
    }
    ASSERT_EQ(entities.size(), int(std::size(expected))) << entities.join(u'\n').toStdString();
    for (int i = 0; i < int(std::size(expected)); ++i)
        EXPECT_EQ(entities[i], expected[i]) << "entity " << i;
    EXPECT_TRUE(ellipse.startsWith(QStringLiteral("ellipse 0 0 axes 4,0 0,2"))) << "half of a 4 x 2 ellipse: "
                                                                                << ellipse.toStdString();
    // The face of the 3DFACE keeps its invisible edges 1 and 3.
    LcHandle face3d = 0;
    // The loop goes on to the last face, which is the 3DFACE; the first face, at height 0, is
    // another entity.
    for (LcHandle x = lcBlockGetFirstEnt(model); x; x = lcBlockGetNextEnt(model, x))
        if (lcPropGetInt(x, 3026) == 126)
            face3d = x;
    EXPECT_TRUE(lcPropGetBool(face3d, 3933));
    EXPECT_FALSE(lcPropGetBool(face3d, 3934));
    EXPECT_TRUE(lcPropGetBool(face3d, 3935));
}

TEST_F(DxfRead, OwnOutputReadsBackAsWritten)
{
    BuildRichDrawing(drw, dir.path());
    lcPropPutStr(lcDrwGetObjectByName(drw, 3, QStringLiteral("Légende")), 1002, QStringLiteral("LEGENDE"));
    const QString file = path(QStringLiteral("own.dxf"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    // Read into a second drawing, so the source is still there to compare with. Both views go
    // through the same mapping, which makes a rectangle equal to the closed polyline that stands
    // for it in the file; what is left must match line by line.
    const LcHandle back = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(back, file, nullptr, 0), 1);
    const QStringList before = DxfView(drw), after = DxfView(back);
    const QString difference = FirstDifference(before, after);
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    lcDeleteDrawing(back);
}

TEST_F(DxfRead, TextsBeyondTheCodePageComeBackThroughEscapes)
{
    // Omega, alpha and the greater-or-equal sign need escapes, while the euro sign, oe and é exist
    // in Windows-1252. The literal \U+ with no hex digits after it must stay text and not be taken
    // for an escape.
    const QString text = QStringLiteral("Ω α ≥ € œ é \\U+ reste");
    const LcHandle t = lcBlockAddText2(model, text, 0, 0, 0, 1, 1, 0, 0);
    lcPropPutStr(t, 3033, QStringLiteral("NOM=Ωméga") + kYes);
    const QString file = path(QStringLiteral("escapes.dxf"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    EXPECT_TRUE(ReadBytes(file).contains("\\U+03A9")) << "outside Windows-1252";
    // The load replaces the content of the same drawing, so the text is looked up again from the
    // new model space and the handle t is not used after this.
    ASSERT_EQ(lcDrwLoad(drw, file, nullptr, 0), 1);
    const LcHandle back = lcBlockGetFirstEnt(lcPropGetHandle(drw, 518));
    EXPECT_EQ(Str(back, 3402), text);
    EXPECT_EQ(Str(back, 3033), QStringLiteral("NOM=Ωméga") + kYes);
}

// A DXF written by ezdxf, in a given version; counts and values are read
// back through the engine.
const char kEzdxfWriter[] = R"PY(
import sys, ezdxf
doc = ezdxf.new(sys.argv[2])
doc.layers.add("PARCELLE", color=3)
doc.layers.add("BÂTI", true_color=ezdxf.rgb2int((10, 20, 30)))
doc.appids.add("VELQUEN")
msp = doc.modelspace()
msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "PARCELLE"})
p = msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0), (10, 10)], format="xyseb", close=True, dxfattribs={"layer": "BÂTI"})
p.set_xdata("VELQUEN", [(1000, "LOT=7\u00ff")])
msp.add_polyline2d([(0, 0), (1, 1), (2, 0)], dxfattribs={"layer": "PARCELLE"})
msp.add_circle((5, 5), 2)
msp.add_arc((5, 5), 3, 0, 90)
msp.add_ellipse((0, 0), major_axis=(0, 3), ratio=0.5)
msp.add_point((1, 2, 3))
msp.add_text("Forêt domaniale", dxfattribs={"height": 2}).set_placement((7, 8), align=ezdxf.enums.TextEntityAlignment.TOP_RIGHT)
msp.add_mtext("Ligne un\\PLigne deux", dxfattribs={"insert": (0, 50), "char_height": 1, "attachment_point": 7})
block = doc.blocks.new("SYMB")
block.add_circle((0, 0), 1)
block.add_attdef("NUM", (0, 0))
ref = msp.add_blockref("SYMB", (20, 20), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 30})
ref.add_auto_attribs({"NUM": "5a"})
h = msp.add_hatch(color=1)
h.paths.add_polyline_path([(0, 0), (4, 0), (4, 4), (0, 4)], is_closed=True)
e = h.paths.add_edge_path()
e.add_line((1, 1), (3, 1))
e.add_arc((2, 1), 1, 0, 180)
msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
msp.add_3dface([(0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)])
msp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)])
doc.saveas(sys.argv[1])
)PY";

struct VersionCase {
    const char* version;
};

class DxfReadEzdxf : public DxfRead, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(DxfReadEzdxf, FilesOfAnotherWriterRead)
{
    const QString file = path(QStringLiteral("ezdxf.dxf"));
    // The script takes the path as its first argument and the version as its second. The data text
    // it writes ends in ÿ, which the check of the polyline expects as kYes.
    RunPython(QString::fromUtf8(kEzdxfWriter), {file, QString::fromLatin1(GetParam().version)});
    ASSERT_EQ(lcDrwLoad(drw, file, nullptr, 0), 1);
    model = lcPropGetHandle(drw, 518);
    QMap<int, int> types;
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        types[lcPropGetInt(e, 3026)] += 1;
    // Three polylines: the LWPOLYLINE, the 2D POLYLINE and the SPLINE. Two faces: the SOLID and
    // the 3DFACE. The circle inside the block SYMB is not counted, as the walk stays in the model
    // space.
    const QMap<int, int> expected{{101, 1}, {102, 3}, {103, 1}, {104, 1}, {109, 1}, {107, 1}, {110, 1},
                                  {122, 1}, {105, 1}, {124, 1}, {126, 2}};
    EXPECT_EQ(types, expected) << "the SPLINE as a polyline";
    // ezdxf gives layers their true colour from R2004 on only.
    const bool r2000 = QByteArray(GetParam().version) == "R2000";
    EXPECT_EQ(Str(layer("BÂTI"), 1125), r2000 ? QStringLiteral("7") : QStringLiteral("10,20,30"));
    EXPECT_EQ(Str(layer("PARCELLE"), 1125), QStringLiteral("3"));
    const QStringList view = DxfView(drw);
    // Adds a failure with the whole view and goes on, so one missing line does not hide the
    // others; the callers have no use for the returned value.
    auto has = [&](const QString& start) {
        for (const QString& line : view)
            if (line.startsWith(start))
                return true;
        ADD_FAILURE() << "no line starting " << start.toStdString() << "\n" << view.join(u'\n').toStdString();
        return false;
    };
    has(QStringLiteral("polyline closed1 0,0,0.5 10,0,0 10,10,0 BÂTI c=ByLayer d=LOT=7") + kYes);
    has(QStringLiteral("polyline closed0 0,0,0 1,1,0 2,0,0 PARCELLE"));
    has(QStringLiteral("text 'Forêt domaniale' style=Standard align8 at 7,8 h2"));
    has(QStringLiteral("mtext 'Ligne un\nLigne deux' at 0,50 h1"));
    has(QStringLiteral("insert SYMB at 20,20 scale 2,2 angle ") + QString::number(M_PI / 6, 'g', 10) + QStringLiteral(" [NUM=5a"));
    // The second half-axis is the first turned by 90 degrees and scaled by the ratio: (0,3)
    // becomes (-3,0), times 0.5 gives (-1.5,0).
    has(QStringLiteral("ellipse 0 0 axes 0,3 -1.5,0"));
    // The script gives the SOLID's corners in the crossed order of that entity, (0,1) before
    // (1,1); the last two are exchanged on reading so that the face goes around.
    has(QStringLiteral("face 0 0 0 1 0 0 1 1 0 0 1 0"));
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfReadEzdxf,
                         ::testing::Values(VersionCase{"R2000"}, VersionCase{"R2013"}),
                         [](const auto& info) { return std::string(info.param.version); });

TEST_F(DxfRead, InsertAndBlockFromFileTakeTheModelSpace)
{
    const QString file = path(QStringLiteral("every.dxf"));
    ASSERT_TRUE(WriteBytes(file, EveryEntityDxf()));
    // A point already in the model space shows that the insertion adds to the drawing: 1 + 14
    // entities. As a block file the same model space gives 14, without that point.
    lcBlockAddPoint(model, 1, 1);
    ASSERT_EQ(lcDrwInsert(drw, file, 2, nullptr), 1);
    EXPECT_EQ(Walk(model).size(), 1u + 14u);
    EXPECT_NE(layer("ROUTE"), 0u) << "the file's layers come along";
    const LcHandle b = lcDrwAddBlockFile(drw, QStringLiteral("PLAN"), file, 1, 0);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(lcPropGetInt(b, 1319), 14);
}

// A chain of 20,000 blocks, each inserting the next, inserted into a drawing
// and taken as a block file on a thread of 1 MB of stack: the inserted
// blocks come over whole, without a copy that recurses once per level (which
// ran out of stack, here as with deeper chains on the main thread's).
TEST_F(DxfRead, DeepChainOfBlocksInsertsWhole)
{
    constexpr int kDepth = 20000;
    QByteArray dxf("0\nSECTION\n2\nBLOCKS\n");
    // Each block names the next one before it is defined, so the reader meets 20,000 forward
    // references. C20000 holds a line instead of an insert, which ends the chain.
    for (int i = 0; i < kDepth; ++i)
        dxf += "0\nBLOCK\n2\nC" + QByteArray::number(i) + "\n0\nINSERT\n2\nC" + QByteArray::number(i + 1)
               + "\n0\nENDBLK\n";
    dxf += "0\nBLOCK\n2\nC" + QByteArray::number(kDepth) + "\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDBLK\n";
    dxf += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nC0\n0\nENDSEC\n0\nEOF\n";
    const QString file = path(QStringLiteral("chain.dxf"));
    ASSERT_TRUE(WriteBytes(file, dxf));
    const LcHandle target = lcCreateDrawing();
    int inserted = 0;
    LcHandle block = 0;
    // The lambda writes to locals by reference; they are read after wait(), when the thread is
    // done. Two drawings take the two results, so blocks of the insertion cannot stand in for
    // those of the block file.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        inserted = lcDrwInsert(drw, file, 2, nullptr);
        block = lcDrwAddBlockFile(target, QStringLiteral("CHAINE"), file, 1, 0);
    }));
    // The stack size has effect only when set before start().
    worker->setStackSize(1 << 20);
    worker->start();
    ASSERT_TRUE(worker->wait());
    EXPECT_EQ(inserted, 1);
    // C20000 is the far end of the chain; finding it with its one line shows that the copy reached
    // the bottom.
    const LcHandle last = lcDrwGetObjectByName(drw, 5, QStringLiteral("C%1").arg(kDepth));
    ASSERT_NE(last, 0u) << "the deepest block came over";
    EXPECT_EQ(lcPropGetInt(last, 1319), 1);
    EXPECT_NE(block, 0u) << "the block file ends with its block made";
    lcDeleteDrawing(target);
}

// A DXF of 100,000 distinct blocks, their points on 1,000 layers, inserted
// into a drawing that has blocks already: each block and layer of the file
// is found by name in the drawing with a number of names hashed in
// proportion to the objects (a walk of the table for each search would
// compare some 10^10 names), and every block comes over.
TEST_F(DxfRead, InsertOfVeryManyBlocksFindsTheirNamesInLinearWork)
{
    constexpr int kBlocks = 100000;
    QByteArray dxf("0\nSECTION\n2\nBLOCKS\n");
    // Block i puts its point on layer L(i mod 1000), so each of the 1,000 layers is used by 100
    // blocks.
    for (int i = 0; i < kBlocks; ++i)
        dxf += "0\nBLOCK\n2\nB" + QByteArray::number(i) + "\n0\nPOINT\n8\nL" + QByteArray::number(i % 1000)
               + "\n10\n1\n20\n2\n0\nENDBLK\n";
    dxf += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB" + QByteArray::number(kBlocks - 1)
           + "\n10\n5\n20\n5\n0\nENDSEC\n0\nEOF\n";
    const QString file = path(QStringLiteral("blocks.dxf"));
    ASSERT_TRUE(WriteBytes(file, dxf));
    // B0 is made beforehand and the file defines it too, so the total stays at 100,000 blocks plus
    // the model space, not one more.
    ASSERT_NE(lcDrwAddBlock(drw, QStringLiteral("B0"), 0, 0), 0u) << "a block of the drawing is refilled";
    // 404 is a running count, so the work of the insertion is the difference. It is read after B0
    // is made, which keeps that search out.
    const int before = lcPropGetInt(drw, 404);
    ASSERT_EQ(lcDrwInsert(drw, file, 2, nullptr), 1);
    const int hashed = lcPropGetInt(drw, 404) - before;
    EXPECT_GE(hashed, kBlocks) << "each block is searched for";
    // The upper limit is 10 names per block, 1,000,000 in all, counting the layer searches too.
    EXPECT_LE(hashed, 10 * kBlocks);
    EXPECT_EQ(lcDrwCountObjects(drw, 5), kBlocks + 1) << "with the model space";
    EXPECT_EQ(lcDrwCountObjects(drw, 1), 1000 + 1) << "with layer 0";
    const LcHandle last = lcDrwGetObjectByName(drw, 5, QStringLiteral("B%1").arg(kBlocks - 1));
    ASSERT_NE(last, 0u);
    EXPECT_EQ(lcPropGetInt(last, 1319), 1);
    const LcHandle reference = lcBlockGetFirstEnt(model);
    ASSERT_NE(reference, 0u);
    EXPECT_EQ(lcPropGetHandle(reference, 3531), last);
}

// Renamed, deleted and sorted table objects are found under the names they
// have now, the first of equal names first.
TEST_F(DxfRead, TablesAreSearchedByTheNamesTheyHaveNow)
{
    const LcHandle a = lcDrwAddLayer(drw, QStringLiteral("A"), QStringLiteral("1"), 0, 0);
    const LcHandle b = lcDrwAddLayer(drw, QStringLiteral("B"), QStringLiteral("2"), 0, 0);
    ASSERT_EQ(lcDrwGetObjectByName(drw, 1, QStringLiteral("A")), a);
    // The rename goes through the name property, not through a table call, so the search has to
    // follow it at once: A is gone, C is found.
    lcPropPutStr(a, 1002, QStringLiteral("C"));
    EXPECT_EQ(lcDrwGetObjectByName(drw, 1, QStringLiteral("A")), 0u);
    EXPECT_EQ(lcDrwGetObjectByName(drw, 1, QStringLiteral("C")), a);
    lcPropPutStr(b, 1002, QStringLiteral("C"));
    EXPECT_EQ(lcDrwGetObjectByName(drw, 1, QStringLiteral("C")), a) << "the first in table order";
    // Deleting the first holder of the name must bring out the second, not leave the name unknown.
    ASSERT_NE(lcDrwDeleteObject(drw, a), 0);
    EXPECT_EQ(lcDrwGetObjectByName(drw, 1, QStringLiteral("C")), b);
    EXPECT_EQ(lcDrwAddLayer(drw, QStringLiteral("C"), QStringLiteral("3"), 0, 0), 0u) << "the name is taken";
    EXPECT_NE(lcDrwAddLayer(drw, QStringLiteral("A"), QStringLiteral("3"), 0, 0), 0u) << "the old name is free";
}

// The content is a function, so a case's bytes are built when its test runs, such as the 2 MB
// line, and not with the table.
struct HostileDxf {
    const char* label;
    QByteArray (*bytes)();
    int result;   // 1 loads, 0 refused
    int error;    // with 0: the error code expected (0 for any but 1)
};

// Joins the two sections as they are; each argument has to be empty or made of whole code and
// value lines ending in a newline, or the tags after it shift.
QByteArray Sections(const QByteArray& blocks, const QByteArray& entities)
{
    return "0\nSECTION\n2\nBLOCKS\n" + blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// Error 7 goes with blocks that insert themselves, directly or over others, 5 with the binary form
// and 3 with broken text. Binary passes its length because a C string would end at the first zero
// byte. NoEof cuts the last six bytes, which are 0, newline, EOF, newline. LyingHatchCounts
// announces 88,888,888 edges and gives a single point; it must still load, so the announced counts
// cannot be taken at their word.
const HostileDxf kHostileDxf[] = {
    {"BlockInsertsItself", [] { return Sections("0\nBLOCK\n2\nA\n0\nINSERT\n2\nA\n0\nENDBLK\n", ""); }, 0, 7},
    {"CycleThroughTwoBlocks", [] { return Sections("0\nBLOCK\n2\nA\n0\nINSERT\n2\nB\n0\nENDBLK\n0\nBLOCK\n2\nB\n0\nINSERT\n2\nA\n0\nENDBLK\n", "0\nINSERT\n2\nA\n"); }, 0, 7},
    {"ModelSpaceInsertsItself", [] { return Sections("", "0\nINSERT\n2\n*Model_Space\n"); }, 0, 7},
    {"Binary", [] { return QByteArray("AutoCAD Binary DXF\r\n\x1a\0\x00\x00", 24); }, 0, 5},
    {"NoEof", [] { QByteArray f = Sections("", "0\nPOINT\n10\n1\n20\n2\n"); return f.left(f.size() - 6); }, 0, 3},
    {"CodeWithoutValue", [] { return QByteArray("0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n"); }, 0, 3},
    {"CodeNotANumber", [] { return QByteArray("0\nSECTION\n2\nENTITIES\nzero\nPOINT\n0\nENDSEC\n0\nEOF\n"); }, 0, 3},
    {"LineTooLong", [] { return Sections("", "0\nTEXT\n1\n" + QByteArray(2 << 20, 'x') + "\n"); }, 0, 3},
    {"BlockWithoutEnd", [] { return QByteArray("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n0\nLINE\n0\nENDSEC\n0\nEOF\n"); }, 0, 3},
    {"MissingBlockIsDropped", [] { return Sections("", "0\nINSERT\n2\nABSENT\n10\n1\n20\n1\n0\nPOINT\n10\n1\n20\n2\n"); }, 1, 0},
    {"LyingHatchCounts", [] { return Sections("", "0\nHATCH\n2\nSOLID\n70\n1\n91\n999999\n92\n2\n93\n88888888\n10\n0\n20\n0\n0\nPOINT\n10\n1\n20\n2\n"); }, 1, 0},
    {"PolylineWithoutSeqend", [] { return Sections("", "0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n1\n20\n0\n"); }, 1, 0},
    {"GarbageNumbers", [] { return Sections("", "0\nCIRCLE\n10\nnan\n20\n1e999\n40\n-5\n0\nLINE\n10\n1,5\n20\nx\n11\n2\n21\n3\n"); }, 1, 0},
    {"OnlyEof", [] { return QByteArray("0\nEOF\n"); }, 1, 0},
};

class DxfReadHostile : public DxfRead, public ::testing::WithParamInterface<HostileDxf> {};

TEST_P(DxfReadHostile, RefusedOrReadSafely)
{
    // A marker in the drawing: after a refusal the first entity must still have this very handle,
    // so a file read halfway may not have touched the drawing.
    const LcHandle keep = lcBlockAddPoint(model, 9, 9);
    const int result = load(GetParam().bytes());
    EXPECT_EQ(result, GetParam().result);
    if (result == 0) {
        // Error code 1 does not count as an error here, so a refusal has to set another one; the
        // exact code is compared where the table gives it.
        EXPECT_NE(lcGetErrorCode(), 1);
        if (GetParam().error) {
            EXPECT_EQ(lcGetErrorCode(), GetParam().error);
        }
        EXPECT_EQ(lcBlockGetFirstEnt(model), keep) << "a refused file leaves the drawing as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DxfReadHostile, ::testing::ValuesIn(kHostileDxf),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DxfRead, EveryTruncationIsRefusedAndNoiseNeverCrashes)
{
    BuildRichDrawing(drw, dir.path());
    const QString full = path(QStringLiteral("full.dxf"));
    ASSERT_NE(lcDrwSave(drw, full, 0, 0), 0);
    const QByteArray bytes = ReadBytes(full);
    const QString cut = path(QStringLiteral("cut.dxf"));
    // One target takes all the damaged files in turn, so what a failed load leaves behind is also
    // put to the test by the next.
    const LcHandle target = lcCreateDrawing();
    // Up to the last tag: a file cut inside "EOF" still ends its last section.
    EXPECT_EQ(AcceptedTruncations(target, bytes, cut, bytes.size() - 6, 2048, 97), 0);
    // A fixed seed makes a failing round come back in the next run.
    QRandomGenerator random(77);
    for (int round = 0; round < 200; ++round) {
        ASSERT_TRUE(WriteBytes(cut, Damaged(bytes, random, 1 + round % 16)));
        lcDrwLoad(target, cut, nullptr, 0);   // either answer, but no crash
        // The upper end of bounded is left out, so the noise is 1 to 4095 bytes long.
        QByteArray noise(random.bounded(1, 4096), '\0');
        for (char& c : noise)
            c = char(round % 2 ? random.bounded(256) : "0123456789\n -."[random.bounded(14)]);
        ASSERT_TRUE(WriteBytes(cut, noise));
        EXPECT_EQ(lcDrwLoad(target, cut, nullptr, 0), 0);
    }
    lcDeleteDrawing(target);
}

} // namespace
