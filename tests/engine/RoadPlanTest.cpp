// RoadPlanTest.cpp: road plans (141): the length of straights and fillet
// curves against closed forms, chainages and offsets, clamped curves, vertex
// edits, maps, copies into another drawing, the native file (and version 1
// files), the DXF polyline checked by ezdxf; command 242 driven by clicks and
// typed texts, scale, mirror and erase with their undo, and the drawn curve.
#include "FileTestSupport.h"
#include "WindowTestFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

using namespace enginetest;
using namespace filetest;

namespace {

// Builds small road plans of known shape, reads back what the engine computes for them, and
// compares it with closed forms. RoadPlanApi binds the entry points; each fixture fills it in
// SetUp, once the engine is loaded, and stops the test if a slot is empty. RoadPlans makes plans
// straight through these entry points, while RoadPlanWindow also drives commands through the
// canvas and the prompt and picks the new entities out of Added(). Results are mostly read through
// numbered properties, so the numbers used here (3771 length, 3772 vertex count, 5001 and 5002
// position, 5031 asked radius) tie the tests together.
constexpr double kPi = 3.14159265358979323846;

// The road plan entry points, which the program binds but never calls (so the
// binding offers no thin function for them).
struct RoadPlanApi {
    // Each slot is looked up by a default member initialiser, so the lookup happens whenever a
    // RoadPlanApi is constructed. The name inside decltype only supplies the function's type and
    // is not a call or a link reference.
    decltype(&lcRPlanAddVer) addVer = EngineFunction<decltype(&lcRPlanAddVer)>("lcRPlanAddVer");
    decltype(&lcRPlanSetCurve) setCurve = EngineFunction<decltype(&lcRPlanSetCurve)>("lcRPlanSetCurve");
    decltype(&lcRPlanSetPos) setPos = EngineFunction<decltype(&lcRPlanSetPos)>("lcRPlanSetPos");
    decltype(&lcRPlanDeleteVer) deleteVer = EngineFunction<decltype(&lcRPlanDeleteVer)>("lcRPlanDeleteVer");
    decltype(&lcRPlanGetFirstVer) first = EngineFunction<decltype(&lcRPlanGetFirstVer)>("lcRPlanGetFirstVer");
    decltype(&lcRPlanGetNextVer) next = EngineFunction<decltype(&lcRPlanGetNextVer)>("lcRPlanGetNextVer");
    decltype(&lcRPlanGetLastVer) last = EngineFunction<decltype(&lcRPlanGetLastVer)>("lcRPlanGetLastVer");
    decltype(&lcRPlanGetPrevVer) prev = EngineFunction<decltype(&lcRPlanGetPrevVer)>("lcRPlanGetPrevVer");
    decltype(&lcRPlanGetVer) ver = EngineFunction<decltype(&lcRPlanGetVer)>("lcRPlanGetVer");
    decltype(&lcRPlanGetPoint) pointAt = EngineFunction<decltype(&lcRPlanGetPoint)>("lcRPlanGetPoint");
    decltype(&lcRPlanGetDist) distOf = EngineFunction<decltype(&lcRPlanGetDist)>("lcRPlanGetDist");
    // A slot that was not found stays null; checking them together lets SetUp fail cleanly instead
    // of a test calling through a null pointer.
    bool complete() const
    {
        return addVer && setCurve && setPos && deleteVer && first && next && last && prev && ver && pointAt && distOf;
    }
};

// One corner of a plan to build. A radius of 0, the default, means a sharp corner.
struct Vtx {
    double x, y, radius = 0;
};

// Reads the length afresh at each call, so the tests can compare it before and after an edit of
// the same plan.
double Length(LcHandle plan)
{
    return lcPropGetFloat(plan, 3771);
}

class RoadPlans : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The member was first built with the fixture, before the engine was set up, so the
        // lookups are repeated here, after the base SetUp.
        api = RoadPlanApi();
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test starts
        // with a missing entry point.
        ASSERT_TRUE(api.complete());
    }
    // Builds a plan vertex by vertex in the order given, which is also the order of the indexes
    // used by ver. Without a block the plan goes into the model.
    LcHandle plan(const std::vector<Vtx>& vertices, LcHandle block = 0)
    {
        const LcHandle rp = lcBlockAddRPlan(block ? block : model);
        for (const Vtx& v : vertices) {
            // The vertex has to exist first, because setCurve works on the handle that addVer
            // returns.
            const LcHandle h = api.addVer(rp, v.x, v.y);
            if (v.radius > 0)
                api.setCurve(h, v.radius);
        }
        return rp;
    }
    RoadPlanApi api;
    // Holds the files written by a test and is removed with the fixture.
    QTemporaryDir dir;
};

// ------------------------------------------------------------------ lengths

struct LengthCase {
    // Shown by SCOPED_TRACE, so that a failure inside the loop tells which row it belongs to.
    const char* name;
    std::vector<Vtx> vertices;
    double length;
    int curved;            // vertex whose curve is checked (0: none)
    // The radius and tangent length left after clamping. They are compared only when curved is not
    // 0.
    double radiusUsed, tangent;
};

// A curve of radius R at a turn of angle a takes T = R tan(a / 2) off both legs and adds an arc of
// R a. For R = 20 at a right angle that is 200 - 40 + 31.416 = 191.416.
TEST_F(RoadPlans, LengthIsStraightsAndArcsWithClampedTangents)
{
    const double L = 100, R = 20;
    // Where tangents are clamped, the radius shrinks with them. In the shared leg case, three legs
    // of 100 lose four tangents of 50 and gain two quarter circles of radius 50: 300 - 200 +
    // 157.08 = 257.08.
    const LengthCase cases[] = {
        {"right angle, sharp", {{0, 0}, {L, 0}, {L, L}}, 2 * L, 0, 0, 0},
        // Two legs of L less 2R, and a quarter circle.
        {"right angle, curve", {{0, 0}, {L, 0, R}, {L, L}}, 2 * L - 2 * R + kPi * R / 2, 1, R, R},
        // A 60 degree turn: T = R tan(30), arc R pi / 3.
        {"sixty degrees", {{0, 0}, {L, 0, R}, {L + L * 0.5, L * std::sqrt(0.75)}},
         2 * L - 2 * R * std::tan(kPi / 6) + R * kPi / 3, 1, R, R * std::tan(kPi / 6)},
        // The asked tangent (1000) is longer than either leg: the whole leg.
        {"clamped to the shorter leg", {{0, 0}, {L, 0, 1000}, {L, 2 * L}}, L + kPi * L / 2, 1, L, L},
        // Two curves on one leg of 100 asking 80 each get 50 each.
        {"two curves share a leg", {{0, 0}, {L, 0, 80}, {L, L, 80}, {0, L}}, 2 * L - 100 + kPi * 50, 2, 50, 50},
        // The ends never carry a curve; collinear vertices neither.
        {"curves at the ends and on a straight", {{0, 0, 30}, {L, 0, 30}, {2 * L, 0, 30}}, 2 * L, 1, 0, 0},
        {"one vertex", {{5, 5, 10}}, 0, 0, 0, 0},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LcHandle rp = plan(c.vertices);
        EXPECT_NEAR(Length(rp), c.length, 1e-9);
        // Vertices sharing a straight line and a plan of a single vertex still count in full.
        EXPECT_EQ(lcPropGetInt(rp, 3772), int(c.vertices.size()));
        if (c.curved) {
            // Indexes start at 0, so vertex 1 is the first inner corner and 0 is free to mean that
            // no curve is checked.
            const LcHandle v = api.ver(rp, c.curved);
            // Clamping must not overwrite what was asked: 5031 still gives 1000 where 5032, the
            // radius in use, gives 100. A later edit that lengthens the legs needs the asked
            // value.
            EXPECT_DOUBLE_EQ(lcPropGetFloat(v, 5031), c.vertices[c.curved].radius);
            EXPECT_NEAR(lcPropGetFloat(v, 5032), c.radiusUsed, 1e-9);
            EXPECT_NEAR(lcPropGetFloat(v, 5033), c.tangent, 1e-9);
        }
    }
}

// ------------------------------------------------------------------ chainages

// (0,0) east to (100,0), a curve of 20 to the left, north to (100,100): the
// arc runs from (80,0) to (100,20) about (80,20).
class RoadPlanChainage : public RoadPlans {
protected:
    // The base SetUp comes first, since plan needs both the drawing and the bound entry points.
    void SetUp() override
    {
        RoadPlans::SetUp();
        rp = plan({{0, 0}, {100, 0, 20}, {100, 100}});
    }
    LcHandle rp = 0;
    const double arc = 10 * kPi;   // quarter circle of 20
    // Two straights of 100 - 20 = 80 plus the arc, about 191.416.
    const double total = 160 + 10 * kPi;
};

// A chainage with the point and direction expected there. Directions are in radians, counted from
// east towards north, so north is pi / 2.
struct StationCase {
    const char* name;
    double chainage, x, y, direction;
};

TEST_F(RoadPlanChainage, PointsAtChainagesOnStraightsAndOnTheCurve)
{
    // The projection of the radius at 45 degrees, about 14.142. The middle of the arc is then
    // (94.142, 5.858), at chainage 80 + 15.708 = 95.708.
    const double h = 20 * std::sqrt(0.5);
    // The rows at 80 and 80 + arc sit on the joints, where the straight and the arc must agree on
    // both point and direction.
    const StationCase cases[] = {
        {"start", 0, 0, 0, 0},
        {"first straight", 40, 40, 0, 0},
        {"start of the curve", 80, 80, 0, 0},
        {"middle of the curve", 80 + arc / 2, 80 + h, 20 - h, kPi / 4},
        {"end of the curve", 80 + arc, 100, 20, kPi / 2},
        {"second straight", 110 + arc, 100, 50, kPi / 2},
        {"end", total, 100, 100, kPi / 2},
    };
    for (const StationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects -1, so an output that is left unwritten shows up as a failure.
        double x = -1, y = -1, dir = -1;
        ASSERT_TRUE(api.pointAt(rp, c.chainage, &x, &y, &dir));
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
        EXPECT_NEAR(dir, c.direction, 1e-9);
    }
    // Chainages outside 0 to total are refused, not clamped to the nearer end.
    EXPECT_FALSE(api.pointAt(rp, -0.5, nullptr, nullptr, nullptr));
    EXPECT_FALSE(api.pointAt(rp, total + 0.5, nullptr, nullptr, nullptr));
    EXPECT_TRUE(api.pointAt(rp, 1, nullptr, nullptr, nullptr)) << "null outputs are skipped";
}

// A point with the chainage of its foot on the plan and its signed distance from it, positive to
// the left of the direction of travel.
struct OffsetCase {
    const char* name;
    double x, y, chainage, offset;
};

TEST_F(RoadPlanChainage, DistAndOffsetOfPointsLeftPositive)
{
    // Points on the bisector of the curve: h is 7.071, so (80 + h, 20 - h) is 10 from the centre
    // and 10 inside the radius of 20. With 3h the distance is 30, which is 10 outside. The plan
    // turns left, so inside is positive.
    const double h = 10 * std::sqrt(0.5);
    // The last two rows lie in line with an end leg, off the plan. Their foot is the end itself,
    // so the chainage stays at 0 or total and the offset is the plain distance to that end.
    const OffsetCase cases[] = {
        {"left of the first straight", 40, 5, 40, 5},
        {"right of the first straight", 40, -3, 40, -3},
        {"right of the second straight", 110, 50, 110 + arc, -10},
        {"inside the curve", 80 + h, 20 - h, 80 + arc / 2, 10},
        {"outside the curve", 80 + 3 * h, 20 - 3 * h, 80 + arc / 2, -10},
        {"before the start", -5, 0, 0, 5},
        {"beyond the end", 100, 104, total, 4},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        double dist = -1, offset = -1;
        ASSERT_TRUE(api.distOf(rp, c.x, c.y, &dist, &offset));
        EXPECT_NEAR(dist, c.chainage, 1e-9);
        // Beyond an end the side is the one of the end's direction.
        EXPECT_NEAR(std::fabs(offset), std::fabs(c.offset), 1e-9);
        // The sign is compared only strictly between the ends; at an end the size alone counts.
        if (c.chainage > 0 && c.chainage < total) {
            EXPECT_NEAR(offset, c.offset, 1e-9);
        }
    }
    // Every chainage comes back through its point.
    for (double s = 0; s <= total; s += total / 37) {
        // The steps are about 5.17 long, so several of them fall on the arc of 31.4 as well as on
        // the straights. A point on the plan must give its own chainage and offset 0.
        double x = 0, y = 0, dist = -1, offset = -1;
        ASSERT_TRUE(api.pointAt(rp, s, &x, &y, nullptr));
        ASSERT_TRUE(api.distOf(rp, x, y, &dist, &offset));
        EXPECT_NEAR(dist, s, 1e-9) << s;
        EXPECT_NEAR(offset, 0, 1e-9) << s;
    }
}

// Failure is reported through the return value: handle 0 or false. A caller can rely on this
// without checking the kind of a handle first.
TEST_F(RoadPlans, BadHandlesAndShortPlansAnswerNothing)
{
    const LcHandle lone = plan({{1, 1}});
    const LcHandle line = lcBlockAddLine(model, 0, 0, 1, 1);
    EXPECT_FALSE(api.pointAt(lone, 0, nullptr, nullptr, nullptr)) << "one vertex";
    EXPECT_FALSE(api.distOf(lone, 0, 0, nullptr, nullptr)) << "one vertex";
    // The null handle, an entity of another kind, a block, and a number taken to name nothing.
    for (const LcHandle bad : {LcHandle(0), line, model, LcHandle(0xFFFFFF)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(api.addVer(bad, 0, 0), 0u);
        EXPECT_EQ(api.first(bad), 0u);
        EXPECT_EQ(api.last(bad), 0u);
        EXPECT_EQ(api.ver(bad, 0), 0u);
        EXPECT_FALSE(api.setCurve(bad, 1));
        EXPECT_FALSE(api.setPos(bad, 1, 1));
        // The vertex is a real one, so the refusal can only come from the plan handle.
        EXPECT_FALSE(api.deleteVer(bad, api.first(lone)));
        EXPECT_FALSE(api.pointAt(bad, 0, nullptr, nullptr, nullptr));
        EXPECT_FALSE(api.distOf(bad, 0, 0, nullptr, nullptr));
    }
    // Numbers that are not finite, and negative radii, are turned down; one such value would spoil
    // each length and chainage computed from it.
    EXPECT_EQ(api.addVer(lone, std::nan(""), 0), 0u);
    EXPECT_FALSE(api.setCurve(api.first(lone), -1));
    EXPECT_FALSE(api.setCurve(api.first(lone), std::nan("")));
    EXPECT_FALSE(api.setPos(api.first(lone), INFINITY, 0));
    // A plan of one vertex has index 0 only. The index just past the end and a negative one both
    // answer 0.
    EXPECT_EQ(api.ver(lone, 1), 0u);
    EXPECT_EQ(api.ver(lone, -1), 0u);
    // A vertex of another plan is no neighbour here and is not deleted.
    const LcHandle other = plan({{0, 0}, {1, 0}});
    EXPECT_EQ(api.next(lone, api.first(other)), 0u);
    EXPECT_FALSE(api.deleteVer(lone, api.first(other)));
    // The refused delete must leave the other plan as it was.
    EXPECT_EQ(lcPropGetInt(other, 3772), 2);
    // Asking an entity of another kind for the vertex count gives 0.
    EXPECT_EQ(lcPropGetInt(line, 3772), 0);
}

TEST_F(RoadPlans, VertexWalkDeleteAndMovesUpdateTheLength)
{
    const LcHandle rp = plan({{0, 0}, {100, 0, 20}, {100, 100}});
    std::vector<LcHandle> forward, backward;
    for (LcHandle v = api.first(rp); v; v = api.next(rp, v))
        forward.push_back(v);
    // Walking from the end and inserting at the front gives the forward order again, so the two
    // lists can be compared directly.
    for (LcHandle v = api.last(rp); v; v = api.prev(rp, v))
        backward.insert(backward.begin(), v);
    // Must stop the test on failure, because the lines below index up to forward[2].
    ASSERT_EQ(forward.size(), 3u);
    EXPECT_EQ(forward, backward);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(api.ver(rp, i), forward[size_t(i)]);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(forward[2], 5002), 100);

    // A longer last leg adds to the straight only.
    const double before = Length(rp);
    // The curve keeps its tangents of 20, since both legs are longer than that, so the 50 units
    // appear in full in the length.
    ASSERT_TRUE(api.setPos(forward[2], 100, 150));
    EXPECT_NEAR(Length(rp), before + 50, 1e-9);
    // Written as properties: the same.
    lcPropPutFloat(forward[2], 5002, 100);
    EXPECT_NEAR(Length(rp), before, 1e-9);
    // No curve: the two legs.
    ASSERT_TRUE(api.setCurve(forward[1], 0));
    // Radius 0 takes the curve away and the length goes back to 100 + 100.
    EXPECT_NEAR(Length(rp), 200, 1e-9);
    // Writing the radius as a property must have the same effect as setCurve, including the new
    // length.
    lcPropPutFloat(forward[1], 5031, 20);
    EXPECT_NEAR(Length(rp), before, 1e-9);
    // Without the corner: one straight; the handle is gone.
    ASSERT_TRUE(api.deleteVer(rp, forward[1]));
    EXPECT_NEAR(Length(rp), std::hypot(100, 100), 1e-9);
    EXPECT_EQ(lcPropGetInt(rp, 3772), 2);
    // The links on both sides of the deleted vertex have to be joined, or walks over the plan
    // would stop at the gap.
    EXPECT_EQ(api.next(rp, forward[0]), forward[2]);
    // The old handle is refused after the delete, both for moving the vertex and for deleting it
    // again.
    EXPECT_FALSE(api.setPos(forward[1], 0, 0));
    EXPECT_FALSE(api.deleteVer(rp, forward[1]));
    // Computed numbers ignore writes.
    lcPropPutFloat(rp, 3771, 1);
    EXPECT_NEAR(Length(rp), std::hypot(100, 100), 1e-9);
}

// ------------------------------------------------------------------ maps and copies

TEST_F(RoadPlans, RotationMovesTheVerticesAndKeepsTheLength)
{
    const LcHandle rp = plan({{0, 0}, {100, 0, 20}, {100, 100}});
    const double before = Length(rp);
    // A quarter turn about the origin takes (x, y) to (-y, x), so the corner (100, 0) goes to (0,
    // 100).
    ASSERT_TRUE(lcEntRotate(rp, 0, 0, kPi / 2));
    EXPECT_NEAR(Length(rp), before, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(api.ver(rp, 1), 5001), 0, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(api.ver(rp, 1), 5002), 100, 1e-9);
    // A rotation leaves the radius alone, so it is compared more tightly than the turned
    // coordinates.
    EXPECT_DOUBLE_EQ(lcPropGetFloat(api.ver(rp, 1), 5031), 20);
    // The curve turned with the plan: its middle is now at (-(20 - h), 80 + h).
    const double h = 20 * std::sqrt(0.5);
    // In numbers, the middle (94.142, 5.858) goes to (-5.858, 94.142). A curve still computed from
    // the old vertices would miss it.
    double x = 0, y = 0;
    ASSERT_TRUE(api.pointAt(rp, 80 + 5 * kPi, &x, &y, nullptr));
    EXPECT_NEAR(x, -(20 - h), 1e-9);
    EXPECT_NEAR(y, 80 + h, 1e-9);
}

TEST_F(RoadPlans, CloneIntoAnotherDrawingHasItsOwnVertices)
{
    const LcHandle rp = plan({{0, 0}, {100, 0, 20}, {100, 100}});
    // A number that takes no part in the geometry, set to show that a copy carries the other
    // stored values of a vertex too.
    lcPropPutFloat(api.ver(rp, 1), 5099, 7.5);
    const LcHandle other = lcCreateDrawing();
    const LcHandle copy = lcBlockAddClone(lcPropGetHandle(other, 518), rp);
    ASSERT_NE(copy, 0u);
    EXPECT_EQ(lcPropGetInt(copy, 3026), 141);
    EXPECT_NEAR(Length(copy), Length(rp), 1e-12);
    const LcHandle v = api.ver(copy, 1);
    // The copied vertex is an object of its own, with a handle different from the source's.
    EXPECT_NE(v, api.ver(rp, 1));
    EXPECT_DOUBLE_EQ(lcPropGetFloat(v, 5031), 20);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(v, 5099), 7.5) << "stored numbers of a vertex";
    // Moves the copy's corner only. If the two plans shared vertices, the source's length would
    // change as well.
    api.setPos(v, 100, 300);
    EXPECT_NEAR(Length(rp), 160 + 10 * kPi, 1e-9) << "the source keeps its vertices";
    // Deleting the drawing ends the life of what it holds; a handle kept from it reads as 0
    // afterwards.
    lcDeleteDrawing(other);
    EXPECT_EQ(lcPropGetFloat(v, 5001), 0.0) << "the copy's vertices went with their drawing";
}

// ------------------------------------------------------------------ files

TEST_F(RoadPlans, NativeFileKeepsVerticesAndCurvesAndReadsVersionOne)
{
    // The radius of 1000 is too long for its legs, so the file has to keep the asked radius while
    // the used one is smaller.
    const LcHandle rp = plan({{10, 20}, {110, 20, 25}, {110, 140, 1000}, {300, 140}});
    lcPropPutFloat(api.ver(rp, 2), 5099, 3.25);
    const QString file = dir.filePath(QStringLiteral("plan.lcd"));
    ASSERT_TRUE(lcDrwSave(drw, file, 0, 0));
    const LcHandle back = lcCreateDrawing();
    ASSERT_NE(lcDrwLoad(back, file, nullptr, 0), 0);
    // The plan is the one entity in the saved model, so the first entity read back is the plan.
    const LcHandle read = lcBlockGetFirstEnt(lcPropGetHandle(back, 518));
    ASSERT_EQ(lcPropGetInt(read, 3026), 141);
    ASSERT_EQ(lcPropGetInt(read, 3772), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Compared without tolerance: the native file must give back the same doubles. The used
        // radius 5032 is included, so the clamping after loading must match as well.
        for (int number : {5001, 5002, 5031, 5032})
            EXPECT_EQ(lcPropGetFloat(api.ver(read, i), number), lcPropGetFloat(api.ver(rp, i), number)) << number;
    }
    EXPECT_EQ(lcPropGetFloat(api.ver(read, 2), 5099), 3.25);
    EXPECT_EQ(Length(read), Length(rp));

    // A file of version 1 held road plans without vertices: it still reads.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // Byte 8 carries the version. This check stops the test if the header changes, before the
    // patch below alters some other value.
    ASSERT_EQ(bytes[8], 2);
    bytes[8] = 1;
    const QString old = dir.filePath(QStringLiteral("old.lcd"));
    ASSERT_TRUE(WriteBytes(old, bytes));
    // Loads over the drawing that already holds the four-vertex plan. Finding a first entity
    // without vertices shows that the earlier content was replaced.
    ASSERT_NE(lcDrwLoad(back, old, nullptr, 0), 0);
    const LcHandle empty = lcBlockGetFirstEnt(lcPropGetHandle(back, 518));
    EXPECT_EQ(lcPropGetInt(empty, 3026), 141);
    EXPECT_EQ(lcPropGetInt(empty, 3772), 0);
    lcDeleteDrawing(back);
}

// ezdxf's view of the LWPOLYLINEs: audit errors, and per polyline its points
// with bulges and its length (straights and exact arcs).
const char kEzdxfPolylines[] = R"PY(
import sys, json, math, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
out = {"errors": [str(e.message) for e in auditor.errors], "polylines": []}
for e in doc.modelspace().query("LWPOLYLINE"):
    pts = list(e.get_points("xyb"))
    length = 0.0
    for (x0, y0, b), (x1, y1, _) in zip(pts, pts[1:]):
        chord = math.hypot(x1 - x0, y1 - y0)
        if b == 0:
            length += chord
        else:
            sweep = 4 * math.atan(abs(b))
            length += chord / 2 / math.sin(sweep / 2) * sweep
    out["polylines"].append({"closed": bool(e.closed), "points": pts, "length": length})
print(json.dumps(out))
)PY";

// A DXF bulge is the tangent of a quarter of the arc's angle, positive for a left turn, so each
// curve can be written exactly. The length is worked out independently by the script from chords
// and bulges.
TEST_F(RoadPlans, DxfHoldsAnLwpolylineWithExactBulges)
{
    // A left curve, a right curve, a sharp corner.
    const LcHandle rp = plan({{0, 0}, {100, 0, 30}, {150, 80, 40}, {300, 80}, {300, 200}});
    const QString file = dir.filePath(QStringLiteral("plan.dxf"));
    ASSERT_TRUE(lcDrwSave(drw, file, 0, 0));
    const QJsonObject report = QJsonDocument::fromJson(RunPython(QString::fromLatin1(kEzdxfPolylines), {file}).toUtf8()).object();
    EXPECT_TRUE(report[QStringLiteral("errors")].toArray().isEmpty());
    const QJsonArray polylines = report[QStringLiteral("polylines")].toArray();
    // If the script gives no readable report, the list of errors is empty too, so this count is
    // what shows that the file was really read.
    ASSERT_EQ(polylines.size(), 1);
    const QJsonObject pl = polylines[0].toObject();
    EXPECT_FALSE(pl[QStringLiteral("closed")].toBool());
    EXPECT_NEAR(pl[QStringLiteral("length")].toDouble(), Length(rp), 1e-6);
    // Start, two tangent points per curve, the corner, the end.
    const QJsonArray points = pl[QStringLiteral("points")].toArray();
    // One start, two curves with two points each, one corner and one end: 1 + 4 + 1 + 1 = 7.
    ASSERT_EQ(points.size(), 7);
    // The first turn goes from east to the direction (50, 80), about 58 degrees. The next leg runs
    // east again, so the second turn is the same angle to the right. The bulges are about 0.2586
    // and -0.2586.
    const double turn1 = std::atan2(80, 50), turn2 = -turn1;
    EXPECT_NEAR(points[1].toArray()[2].toDouble(), std::tan(turn1 / 4), 1e-12) << "left: positive";
    EXPECT_NEAR(points[3].toArray()[2].toDouble(), std::tan(turn2 / 4), 1e-12) << "right: negative";
    // A bulge belongs to the segment that starts at its point, so the points where an arc ends
    // carry 0 and begin a straight.
    for (int i : {0, 2, 4, 5, 6})
        EXPECT_EQ(points[i].toArray()[2].toDouble(), 0.0) << i;
    // The tangent length is 30 tan(29 degrees), about 16.63, which puts the start of the first
    // curve at x = 83.37.
    EXPECT_NEAR(points[1].toArray()[0].toDouble(), 100 - 30 * std::tan(turn1 / 2), 1e-9);

    // Read back, the plan is a polyline of the same length.
    const LcHandle back = lcCreateDrawing();
    ASSERT_NE(lcDrwLoad(back, file, nullptr, 0), 0);
    const LcHandle read = lcBlockGetFirstEnt(lcPropGetHandle(back, 518));
    // The vertices and radii do not survive the DXF: the entity read back is of kind 102, and its
    // length is property 3308 instead of 3771.
    EXPECT_EQ(lcPropGetInt(read, 3026), 102);
    EXPECT_NEAR(lcPropGetFloat(read, 3308), Length(rp), 1e-6);
    lcDeleteDrawing(back);
}

// ------------------------------------------------------------------ command 242 and the window

using windowtest::Added;
using windowtest::RecordAddedEntities;

// Adds to the window fixture what road plan commands need: the bound entry points, the record of
// added entities, and helpers to click and to build a visible plan.
class RoadPlanWindow : public windowtest::WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        api = RoadPlanApi();   // the slots of the engine just loaded
        ASSERT_TRUE(api.complete());
        // Recording has to start before a command runs, or the entities it makes would be absent
        // from Added().
        RecordAddedEntities();
        lcWndExeCommand(window, 403, 0);
    }
    // Clicks at the pixel of (x, y); answers the tolerance of that click.
    double click(double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        // The position is rounded to a whole pixel, so a clicked point is exact only up to the
        // returned tolerance unless a snap takes over.
        QTest::mouseClick(canvas(), button, Qt::NoModifier, windowtest::PixelOf(window, x, y));
        return lcPropGetFloat(window, 324);
    }
    // Makes a plan directly, without the command, and colours it pure red so that the drawing
    // tests can find its pixels.
    LcHandle redPlan(const std::vector<Vtx>& vertices)
    {
        const LcHandle rp = lcBlockAddRPlan(modelSpace());
        for (const Vtx& v : vertices)
            api.setCurve(api.addVer(rp, v.x, v.y), v.radius);
        lcPropPutStr(rp, 3003, u"255,0,0");
        return rp;
    }
    // An erased entity can still be asked for its properties, because undo may bring it back; flag
    // 3027 tells the two states apart.
    static bool Live(LcHandle e) { return e && !lcPropGetBool(e, 3027); }
    RoadPlanApi api;
};

TEST_F(RoadPlanWindow, CommandMakesThePlanFromClicksAndATypedRadiusWithUndo)
{
    lcWndExeCommand(window, 242, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Road Plan : premier point"));
    // The first vertex is the one point given by a click, so its tolerance is kept for the length
    // checks below. The other points are typed and exact.
    const double tolerance = click(0, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Point suivant ou (R)ayon <0.000> (U) annuler, Entrée pour terminer"));
    // At a point prompt the comma separates x from y, so this is (100, 0).
    typeLine(QStringLiteral("100,0"));
    typeLine(QStringLiteral("R"));
    EXPECT_EQ(prompt(), QStringLiteral("Rayon des courbes <0.000> :"));
    typeLine(QStringLiteral("vingt"));
    EXPECT_EQ(prompt(), QStringLiteral("Rayon des courbes <0.000> :")) << "not a number: asked again";
    // At the radius prompt the comma is a decimal sign: the same form of text is read as 20.5.
    typeLine(QStringLiteral("20,5"));
    EXPECT_EQ(prompt(), QStringLiteral("Point suivant ou (R)ayon <20.500> (U) annuler, Entrée pour terminer"));
    // A point taken back, then the real one.
    typeLine(QStringLiteral("50,50"));
    // Takes back (50, 50) only. The radius typed before it stays in force.
    typeLine(QStringLiteral("U"));
    typeLine(QStringLiteral("100,100"));
    EXPECT_TRUE(Added().empty()) << "nothing is made before the end";
    typeLine(QString());
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));

    // Fatal on failure, because the next line takes the front of the list.
    ASSERT_EQ(Added().size(), 1u) << "event 20 once";
    const LcHandle rp = Added().front();
    EXPECT_EQ(lcPropGetInt(rp, 3026), 141);
    // The new plan lies on the layer named by the drawing's handle 511.
    EXPECT_EQ(lcPropGetHandle(rp, 3013), lcPropGetHandle(drawing, 511));
    ASSERT_EQ(lcPropGetInt(rp, 3772), 3);
    EXPECT_EQ(lcPropGetFloat(api.ver(rp, 0), 5031), 0.0);
    // The corner was placed before the radius was typed and still gets it, while the two ends stay
    // at 0.
    EXPECT_EQ(lcPropGetFloat(api.ver(rp, 1), 5031), 20.5);
    EXPECT_EQ(lcPropGetFloat(api.ver(rp, 2), 5031), 0.0);
    // Legs of 100 each, less two tangents of 20.5, plus a quarter circle: 200 - 41 + 32.2 = 191.2.
    const double length = 200 - 2 * 20.5 + kPi * 20.5 / 2;
    EXPECT_NEAR(Length(rp), length, 4 * tolerance);

    // Command 304 undoes and 305 redoes. The same handle goes and comes back, with its vertices,
    // so handles held elsewhere stay valid.
    lcWndExeCommand(window, 304, 0);
    EXPECT_FALSE(Live(rp));
    lcWndExeCommand(window, 305, 0);
    EXPECT_TRUE(Live(rp));
    EXPECT_EQ(lcPropGetInt(rp, 3772), 3);
    EXPECT_NEAR(Length(rp), length, 4 * tolerance);
}

TEST_F(RoadPlanWindow, PointsSnapToTheTangentPointsAndCentresOfAnotherPlan)
{
    // Tangent points (80, 0) and (100, 20), centre (80, 20).
    redPlan({{0, 0}, {100, 0, 20}, {100, 100}});
    lcWndExeCommand(window, 403, 0);
    lcPropPutBool(view(), 1383, 1);
    // With mask 2 the click finds a tangent point; mask 8, set before the second click, finds the
    // centre. One kind at a time keeps the other from winning.
    lcPropPutInt(view(), 1384, 2);
    lcWndExeCommand(window, 242, 0);
    // Half a unit off the target on purpose, so an exact result can only come from the snap.
    click(80.4, 0.3);
    lcPropPutInt(view(), 1384, 8);
    click(80.3, 19.6);
    typeLine(QString());
    ASSERT_EQ(Added().size(), 1u);
    const LcHandle rp = Added().front();
    // Compared without tolerance, since a snapped point comes from the geometry and not from the
    // pixel.
    EXPECT_EQ(lcPropGetFloat(api.ver(rp, 0), 5001), 80.0);
    EXPECT_EQ(lcPropGetFloat(api.ver(rp, 0), 5002), 0.0);
    EXPECT_EQ(lcPropGetFloat(api.ver(rp, 1), 5001), 80.0);
    EXPECT_EQ(lcPropGetFloat(api.ver(rp, 1), 5002), 20.0);
}

struct EndCase {
    const char* name;
    const char* start;                 // typed name, or "" for the number
    std::vector<const char*> typed;    // points, after the first click
    int end;                           // 0 Enter, 1 right click, 2 Esc
    // Number of plans expected: 1 or 0.
    size_t made;
};

// A plan needs two vertices. Enter with fewer makes nothing and still returns to the command
// prompt, as Esc does at any number of points.
TEST_F(RoadPlanWindow, NamesStartItEnterOrRightClickEndItEscAbandons)
{
    const EndCase cases[] = {
        {"typed TRACE, Enter", "TRACE", {"50,0"}, 0, 1},
        {"typed road plan, right click", "road plan", {"50,0", "50,50"}, 1, 1},
        {"Esc", "", {"50,0", "50,50"}, 2, 0},
        {"one vertex", "", {}, 0, 0},
        {"the only point taken back", "", {"U"}, 0, 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is shared by the rows, so it is emptied before each one.
        Added().clear();
        if (*c.start)
            typeLine(QString::fromUtf8(c.start));
        else
            lcWndExeCommand(window, 242, 0);
        EXPECT_EQ(prompt(), QStringLiteral("Road Plan : premier point"));
        click(0, 0);
        for (const char* t : c.typed)
            typeLine(QString::fromUtf8(t));
        if (c.end == 0)
            typeLine(QString());
        else if (c.end == 1)
            click(10, 10, Qt::RightButton);
        else
            QTest::keyClick(canvas(), Qt::Key_Escape);
        EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
        EXPECT_EQ(Added().size(), c.made);
        if (c.made) {
            // The first click plus the typed points, so two typed points give 3. A right click
            // that also placed a point at (10, 10) would give 4.
            EXPECT_EQ(lcPropGetInt(Added().front(), 3772), int(c.typed.size()) + 1);
        }
    }
}

// A command with its typed answers and the state it should leave behind: the factor on the length,
// and the position and radius of the middle vertex.
struct EditCase {
    const char* name;
    int command;
    std::vector<const char*> typed;
    double lengthFactor;
    double x1, radius1;    // vertex 1 afterwards (live), or erased when radius1 < 0
};

// Scaling by 2 must double the radius as well as the positions, 20 to 40, or the length would not
// double from 191.4 to 382.8. A mirror keeps the radius and turns x = 100 into -100.
TEST_F(RoadPlanWindow, ScaleMirrorAndEraseUndoToTheSamePlan)
{
    const EditCase cases[] = {
        {"scale 2", 310, {"0,0", "2"}, 2, 200, 40},
        {"mirror", 311, {"0,0", "0,10", ""}, 1, -100, 20},
        {"erase", 307, {}, 1, 100, -1},
    };
    // Built once for all rows. Each row ends with an undo, so the next one starts from the same
    // plan.
    const LcHandle rp = redPlan({{0, 0}, {100, 0, 20}, {100, 100}});
    const LcHandle v1 = api.ver(rp, 1);
    const double length = Length(rp);
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        lcBlockSelectEnt(modelSpace(), rp, 1);
        lcWndExeCommand(window, c.command, 0);
        // An empty text is a bare Enter, which the mirror needs as its third answer.
        for (const char* t : c.typed)
            typeLine(QString::fromUtf8(t));
        EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
        if (c.radius1 < 0) {
            EXPECT_FALSE(Live(rp));
        } else {
            EXPECT_NEAR(Length(rp), length * c.lengthFactor, 1e-9);
            EXPECT_NEAR(lcPropGetFloat(v1, 5001), c.x1, 1e-9);
            EXPECT_NEAR(lcPropGetFloat(v1, 5031), c.radius1, 1e-9);
        }
        lcWndExeCommand(window, 304, 0);
        ASSERT_TRUE(Live(rp));
        // Undo must restore the existing vertices, not make new ones, because v1 is used again in
        // the following rows.
        EXPECT_EQ(api.ver(rp, 1), v1) << "the vertices keep their handles";
        EXPECT_NEAR(Length(rp), length, 1e-9);
        EXPECT_NEAR(lcPropGetFloat(v1, 5001), 100, 1e-9);
        EXPECT_NEAR(lcPropGetFloat(v1, 5031), 20, 1e-9);
    }
}

// While points are being given, the last one already shows the curve it would have if the cursor
// were the next point. Here the corner is (100, 0) and the cursor stands at (100, 100).
TEST_F(RoadPlanWindow, RubberBandFollowsTheCursorWithTheCurve)
{
    lcWndExeCommand(window, 242, 0);
    typeLine(QStringLiteral("0,0"));
    typeLine(QStringLiteral("100,0"));
    typeLine(QStringLiteral("R"));
    typeLine(QStringLiteral("40"));
    QTest::mouseMove(canvas(), windowtest::PixelOf(window, 100, 100));
    // Lets the pending mouse and paint events run, so the image below shows the new cursor
    // position.
    QApplication::processEvents();
    const QImage image = grab();
    // Accepts a match within two pixels, to allow for rounding. Positions outside the image count
    // as black.
    auto magentaNear = [&](double x, double y) {
        const QPoint p = windowtest::PixelOf(window, x, y);
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QRgb c = image.valid(p.x() + dx, p.y() + dy) ? image.pixel(p.x() + dx, p.y() + dy) : 0;
                if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) > 200)
                    return true;
            }
        return false;
    };
    // The preview arc has its centre at (60, 40), so its middle is (88.28, 11.72).
    const double h = 40 * std::sqrt(0.5);
    EXPECT_TRUE(magentaNear(60 + h, 40 - h)) << "the curve at the last point, towards the cursor";
    EXPECT_FALSE(magentaNear(100, 0)) << "the corner is cut";
    // The preview is only drawn; no entity has been added to the model.
    EXPECT_TRUE(Added().empty());
}

TEST_F(RoadPlanWindow, TheCurveIsDrawnThroughTheMiddleOfItsArcNotThroughTheCorner)
{
    redPlan({{0, 0}, {100, 0, 40}, {100, 100}});
    lcWndExeCommand(window, 403, 0);
    const QImage image = grab();
    // Looks one pixel around the target, which allows for rounding but stays well short of the
    // distance between the curve and its corner.
    auto redNear = [&](double x, double y) {
        const QPoint p = windowtest::PixelOf(window, x, y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.valid(p.x() + dx, p.y() + dy) && windowtest::IsRed(image.pixel(p.x() + dx, p.y() + dy)))
                    return true;
        return false;
    };
    // The arc about (60, 40) of radius 40 from (60, 0) to (100, 40).
    const double h = 40 * std::sqrt(0.5);
    EXPECT_TRUE(redNear(60 + h, 40 - h)) << "middle of the arc";
    EXPECT_TRUE(redNear(30, 0)) << "first straight";
    EXPECT_TRUE(redNear(100, 70)) << "second straight";
    // The corner lies 40 (sqrt 2 - 1) = 16.6 units off the curve.
    EXPECT_FALSE(redNear(100, 0)) << "the corner is cut by the curve";
}

// The erase callback is a plain function pointer, so its lambda cannot capture. The count
// therefore lives in a static, which the test sets back to 0 before use.
int& ErasesAsked()
{
    static int count = 0;
    return count;
}

TEST_F(RoadPlanWindow, ExplodeGivesItsStraightsAndCurveInItsPlaceAndUndoBringsThePlanBack)
{
    const LcHandle layer = lcDrwAddLayer(drawing, QStringLiteral("AXE"), QStringLiteral("3"), 0, 0);
    // One line before the plan and one after it in the block, so that the place of the pieces in
    // the drawing order can be checked.
    const LcHandle before = lcBlockAddLine(modelSpace(), -10, -10, -20, -20);
    // Tangent points (80, 0) and (100, 20), centre (80, 20).
    const LcHandle rp = redPlan({{0, 0}, {100, 0, 20}, {100, 100}});
    const LcHandle after = lcBlockAddLine(modelSpace(), -30, -30, -40, -40);
    lcPropPutHandle(rp, 3013, layer);
    // A text stored on the plan, which the pieces should carry on along with its layer and colour.
    lcPropPutStr(rp, 3033, QStringLiteral("LOT=3\u00FF"));
    const LcHandle v1 = api.ver(rp, 1);
    const double length = Length(rp);
    ASSERT_NEAR(length, 160 + 10 * kPi, 1e-9);
    ErasesAsked() = 0;
    lcOnEventEntErase([](LcHandle) { ++ErasesAsked(); });
    Added().clear();

    lcBlockSelectEnt(modelSpace(), rp, 1);
    lcWndExeCommand(window, 312, 0);
    // The callback is removed straight after the command, so the undo below and later tests do not
    // count.
    lcOnEventEntErase(nullptr);
    EXPECT_EQ(ErasesAsked(), 1) << "asked before the plan goes";
    EXPECT_FALSE(Live(rp));
    std::vector<LcHandle> order;
    for (LcHandle e = lcBlockGetFirstEnt(modelSpace()); e; e = lcBlockGetNextEnt(modelSpace(), e))
        order.push_back(e);
    // Two lines and three pieces. The walk passes over the erased plan.
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order.front(), before);
    EXPECT_EQ(order.back(), after);
    const std::vector<LcHandle> pieces(order.begin() + 1, order.end() - 1);
    EXPECT_EQ(Added(), pieces) << "event 20 per piece";
    // A straight, an arc and a straight, in the direction of travel: kinds 101, 104 and 101.
    ASSERT_EQ(lcPropGetInt(pieces[0], 3026), 101);
    ASSERT_EQ(lcPropGetInt(pieces[1], 3026), 104);
    ASSERT_EQ(lcPropGetInt(pieces[2], 3026), 101);
    const double first[] = {0, 0, 80, 0}, last[] = {100, 20, 100, 100};
    // Start x, start y, end x and end y of a line, in the order of the expected arrays.
    const int lineNumbers[] = {3121, 3122, 3124, 3125};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(lcPropGetFloat(pieces[0], lineNumbers[k]), first[k], 1e-9);
        EXPECT_NEAR(lcPropGetFloat(pieces[2], lineNumbers[k]), last[k], 1e-9);
    }
    const LcHandle arc = pieces[1];
    // The arc must have the centre (80, 20), the radius 20, the start (80, 0) and the end (100,
    // 20), so it joins both lines without a gap.
    EXPECT_NEAR(lcPropGetFloat(arc, 3231), 80, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(arc, 3232), 20, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(arc, 3234), 20, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(arc, 3238), 80, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(arc, 3239), 0, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(arc, 3241), 100, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(arc, 3242), 20, 1e-9);
    // The pieces add up to the plan: 80 + 31.416 + 80 = 191.416. Lines give their length as 3131,
    // arcs as 3244.
    const double sum = lcPropGetFloat(pieces[0], 3131) + lcPropGetFloat(arc, 3244) + lcPropGetFloat(pieces[2], 3131);
    EXPECT_NEAR(sum, length, 1e-9);
    for (LcHandle p : pieces) {
        EXPECT_EQ(lcPropGetHandle(p, 3013), layer);
        EXPECT_EQ(lcPropGetQString(p, 3003), QStringLiteral("255,0,0"));
        EXPECT_EQ(lcPropGetQString(p, 3033), QStringLiteral("LOT=3\u00FF"));
    }

    // A single undo has to remove the three pieces and bring the plan back.
    lcWndExeCommand(window, 304, 0);
    ASSERT_TRUE(Live(rp));
    for (LcHandle p : pieces)
        EXPECT_FALSE(Live(p));
    std::vector<LcHandle> back;
    for (LcHandle e = lcBlockGetFirstEnt(modelSpace()); e; e = lcBlockGetNextEnt(modelSpace(), e))
        back.push_back(e);
    EXPECT_EQ(back, (std::vector<LcHandle>{before, rp, after})) << "one undo step, the plan in its place";
    EXPECT_EQ(api.ver(rp, 1), v1) << "the vertices keep their handles";
    EXPECT_NEAR(Length(rp), length, 1e-9);

    // The entry point takes a plan apart too.
    EXPECT_TRUE(lcEntExplode(rp, 0));
    EXPECT_FALSE(Live(rp));
}

// One snap: the mask in force, the typed first point, the click near the target, and the point
// that should result.
struct SnapCase {
    const char* name;
    int mask;                  // view i1384
    QPointF from, cursor;      // typed first point, clicked second point
    QPointF expected;
    double tolerance;          // the click's pixel rounding for nearest points
    bool onCurve;              // exactly on the curve about (80, 20), radius 20
};

// From (60, 40) the perpendicular runs through the centre (80, 20) and meets the curve at (94.142,
// 5.858). The tangent point is where the line from the first point is square to the radius. These
// two kinds depend on the first point; the nearest snap follows the cursor.
TEST_F(RoadPlanWindow, TangentPerpendicularAndNearestSnapsFindTheCurve)
{
    // Straights (0, 0)-(80, 0) and (100, 20)-(100, 100), the curve about
    // (80, 20) of radius 20 between them.
    const SnapCase cases[] = {
        {"tangent to the curve", 128, {58.75, -29.5}, {94.3, 6.1}, {94.13528286161623, 5.851014933144551}, 1e-9, true},
        {"perpendicular to the curve", 64, {60, 40}, {94.4, 5.6}, {80 + 10 * std::sqrt(2.0), 20 - 10 * std::sqrt(2.0)}, 1e-9, true},
        {"perpendicular to a straight", 64, {50, 30}, {50.3, 0.4}, {50, 0}, 1e-9, false},
        {"nearest on the curve", 16, {0, 50}, {94.6, 5.4}, {94.3, 5.8}, 0.5, true},
        {"nearest on a straight", 16, {0, 50}, {100.4, 60}, {100, 60}, 0.5, false},
    };
    redPlan({{0, 0}, {100, 0, 20}, {100, 100}});
    lcWndExeCommand(window, 403, 0);
    lcPropPutBool(view(), 1383, 1);
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.name);
        Added().clear();
        lcPropPutInt(view(), 1384, c.mask);
        lcWndExeCommand(window, 242, 0);
        // The number formatting uses a decimal point, so the comma remains the separator:
        // 58.75,-29.5.
        typeLine(QStringLiteral("%1,%2").arg(c.from.x()).arg(c.from.y()));
        click(c.cursor.x(), c.cursor.y());
        typeLine(QString());
        ASSERT_EQ(Added().size(), 1u);
        // Vertex 0 was typed; vertex 1 is the one placed by the snapped click.
        const LcHandle v = api.ver(Added().front(), 1);
        const QPointF got(lcPropGetFloat(v, 5001), lcPropGetFloat(v, 5002));
        // Tight for tangent and perpendicular points, which are computed. A nearest point slides
        // along with the rounded cursor, so those rows allow 0.5.
        EXPECT_NEAR(got.x(), c.expected.x(), c.tolerance);
        EXPECT_NEAR(got.y(), c.expected.y(), c.tolerance);
        if (c.onCurve) {
            EXPECT_NEAR(std::hypot(got.x() - 80, got.y() - 20), 20, 1e-9) << "on the curve, not on a chord";
        }
        lcWndExeCommand(window, 304, 0);   // the new plan goes: it would snap the next case
    }
}

} // namespace
