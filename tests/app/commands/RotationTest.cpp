// RotationTest.cpp: the "Rotation" command over two selected squares: the
// copy follows the cursor's bearing (each move turns it to that bearing,
// not by it), the finish leaves rotated copies beside the originals with
// layer "0" current, and a run without a click changes nothing, also after
// an earlier run.
#include "tests/app/commands/CommandsFixture.h"

#include "app/commands/Rotation.h"
#include "drawing/common/Geometry.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"

#include <algorithm>
#include <numbers>

namespace {

using namespace apptest;

using Vertices = std::vector<std::pair<double, double>>;

class Rotation : public CommandsTest {
protected:
    void AddEntities(LcHandle model) override
    {
        for (const double left : {20.0, 60.0})
            squares.push_back(Polyline(model, {{left, 10}, {left + 10, 10}, {left + 10, 20}, {left, 20}}, true));
        other = lcDrwAddLayer(V->GetDrawing(), QStringLiteral("AUTRE"), QStringLiteral("255,0,0"), 0, 1);
        cLayer(other).SetCurrent();
    }
    // Selects the two squares, then starts the command.
    ccRotation* Start()
    {
        for (const LcHandle square : squares)
            lcBlockSelectEnt(V->GetModelSpace(), square, 1);
        return static_cast<ccRotation*>(Run(30003, 0));
    }
    // The cursor at that bearing (grads, from +y toward +x) from the centre.
    void MoveToBearing(ccCmd* c, double grads)
    {
        const double a = grads * std::numbers::pi / 200.0;
        MoveTo(c, cx + 30 * std::sin(a), cy + 30 * std::cos(a));
    }
    // The live polylines of the model space, each as its vertices.
    std::vector<Vertices> Polylines() const
    {
        std::vector<Vertices> out;
        for (const LcHandle e : Live(102)) {
            cPline p(e);
            Vertices v;
            for (int i = 0; i < p.GetPointCount(); ++i) {
                double x = 0, y = 0, z = 0;
                int32_t flag = 0;
                p.GetVertex(i, x, y, z, flag);
                v.emplace_back(x, y);
            }
            out.push_back(v);
        }
        return out;
    }

    std::vector<LcHandle> squares;
    LcHandle other = 0;
    const double cx = 45, cy = 40;
};

TEST_F(Rotation, CopyTurnsToTheCursorsBearing)
{
    ccRotation* r = Start();
    ASSERT_EQ(Running(), r->Handle);
    EXPECT_EQ(Prompt(), QStringLiteral("Centre de la rotation"));
    EXPECT_EQ(r->Selection->Count(), 2);
    Down(r, cx, cy);
    ASSERT_NE(r->Reference, 0u);
    const cBlockRef reference(r->Reference);
    EXPECT_DOUBLE_EQ(reference.GetX(), cx);
    EXPECT_DOUBLE_EQ(reference.GetY(), cy);
    for (const double bearing : {100.0, 150.0, 50.0}) {
        MoveToBearing(r, bearing);
        EXPECT_NEAR(std::remainder(reference.GetAngle() - bearing * std::numbers::pi / 200.0, 2 * std::numbers::pi),
                    0, 1e-9)
            << bearing;
    }
    const std::vector<Vertices> originals = Polylines();
    Escape();
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(lcPropGetHandle(V->GetDrawing(), LC_PROP_DRW_LAYER),
              lcDrwGetObjectByName(V->GetDrawing(), LC_OBJ_LAYER, QStringLiteral("0")));
    // The originals stay; beside them their copies turned by the last angle.
    std::vector<Vertices> after = Polylines();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0], originals[0]);
    EXPECT_EQ(after[1], originals[1]);
    const double angle = 50.0 * std::numbers::pi / 200.0;
    for (size_t s = 0; s < 2; ++s) {
        const Vertices& copy = after[2 + s];
        ASSERT_EQ(copy.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            double x = originals[s][i].first, y = originals[s][i].second, z = 0;
            RotatePoint(x, y, z, 1, cx, cy, 0, angle);
            EXPECT_NEAR(copy[i].first, x, 1e-9) << s << " " << i;
            EXPECT_NEAR(copy[i].second, y, 1e-9) << s << " " << i;
        }
    }
}

TEST_F(Rotation, NothingChangesWithoutAClickAlsoInALaterRun)
{
    const size_t before = Live().size();
    const std::vector<Vertices> originals = Polylines();
    ccRotation* r = Start();
    MoveToBearing(r, 100);
    EXPECT_EQ(r->Reference, 0u);
    Escape();
    EXPECT_EQ(Live().size(), before);
    // A full run, then one without a click.
    r = Start();
    Down(r, cx, cy);
    MoveToBearing(r, 100);
    Escape();
    const size_t afterRun = Live().size();
    const std::vector<Vertices> drawn = Polylines();
    ASSERT_EQ(drawn.size(), 4u);
    r = Start();
    EXPECT_EQ(r->Reference, 0u);
    MoveToBearing(r, 300);
    Escape();
    EXPECT_EQ(Live().size(), afterRun);
    EXPECT_EQ(Polylines(), drawn);
}

} // namespace
