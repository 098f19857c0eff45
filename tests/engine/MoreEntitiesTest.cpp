// MoreEntitiesTest.cpp: the entry points that add the entity kinds the
// program never creates itself, and a block reference pointed at no block.
#include "EngineFixture.h"

#include "tests/drawing/EngineEntryPoint.h"

using namespace enginetest;

namespace {

using realengine::EntryPoint;

class MoreEntities : public EngineTest {};

TEST_F(MoreEntities, EachEntryPointAddsItsKind)
{
    using OnBlock = LcHandle (*)(LcHandle);
    const struct {
        const char* name;
        int32_t type;
    } kinds[] = {
        {"lcBlockAddXline", 108},    {"lcBlockAddTextWin", 111}, {"lcBlockAddImageRef", 115},
        {"lcBlockAddViewport", 116}, {"lcBlockAddEcw", 121},     {"lcBlockAddArcText", 123},
        {"lcBlockAddBezier", 125},   {"lcBlockAddFace", 126},    {"lcBlockAddDimRot", 131},
        {"lcBlockAddDimAli", 132},   {"lcBlockAddDimOrd", 133},  {"lcBlockAddDimRad", 134},
        {"lcBlockAddDimDia", 135},   {"lcBlockAddDimAng", 136},  {"lcBlockAddLeader", 137},
        {"lcBlockAddRPlan", 141},
    };
    for (const auto& kind : kinds) {
        const OnBlock add = EntryPoint<OnBlock>(kind.name);
        ASSERT_NE(add, nullptr) << kind.name;
        const LcHandle e = add(model);
        ASSERT_NE(e, 0u) << kind.name;
        EXPECT_EQ(lcPropGetInt(e, 3026), kind.type) << kind.name;
        EXPECT_EQ(add(0), 0u) << kind.name << " without a block";
    }
    // The stored geometry of a kind without a class of its own reads back.
    const LcHandle bezier = EntryPoint<OnBlock>("lcBlockAddBezier")(model);
    lcPropPutFloat(bezier, 3744, 2.5);
    EXPECT_EQ(lcPropGetFloat(bezier, 3744), 2.5);
}

TEST_F(MoreEntities, CurvesTakeTheirGeometry)
{
    const auto line = EntryPoint<LcHandle (*)(LcHandle, double, double, double, double)>("lcBlockAddLine");
    const auto circle = EntryPoint<LcHandle (*)(LcHandle, double, double, double)>("lcBlockAddCircle");
    const auto arc = EntryPoint<LcHandle (*)(LcHandle, double, double, double, double, double)>("lcBlockAddArc");
    const auto ellipse =
        EntryPoint<LcHandle (*)(LcHandle, double, double, double, double, double)>("lcBlockAddEllipse");
    ASSERT_TRUE(line && circle && arc && ellipse);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(line(model, 0, 0, 3, 4), 3131), 5.0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(circle(model, 1, 1, 2), 3204), 2.0);
    const LcHandle a = arc(model, 0, 0, 1, 0, 3.141592653589793 / 2);
    EXPECT_NEAR(lcPropGetFloat(a, 3241), 0.0, 1e-12);
    EXPECT_NEAR(lcPropGetFloat(a, 3242), 1.0, 1e-12);
    EXPECT_EQ(lcPropGetInt(ellipse(model, 0, 0, 2, 1, 0), 3026), 109);
    EXPECT_EQ(circle(model, 0, 0, -1), 0u) << "a negative radius";
}

TEST_F(MoreEntities, MultilineAndMultiLineText)
{
    const auto mline = EntryPoint<LcHandle (*)(LcHandle, LcBool)>("lcBlockAddMline");
    const auto addVer = EntryPoint<LcHandle (*)(LcHandle, LcHandle, double, double)>("lcMlineAddVer");
    const auto mtext =
        EntryPoint<LcHandle (*)(LcHandle, LcText, double, double, double, double, double)>("lcBlockAddMText");
    ASSERT_TRUE(mline && addVer && mtext);
    const LcHandle m = mline(model, 1);
    addVer(m, 0, 0, 0);
    addVer(m, 0, 1, 0);
    EXPECT_EQ(lcPropGetInt(m, 3354), 2);
    EXPECT_TRUE(lcPropGetBool(m, 3355));
    EXPECT_EQ(addVer(0, 0, 0, 0), 0u);
    const QString text = QStringLiteral("Lieu-dit");
    const LcHandle t = mtext(model, reinterpret_cast<LcText>(text.utf16()), 1, 2, 0, 1.5, 0);
    EXPECT_EQ(Str(t, 3452), text);
    EXPECT_EQ(lcPropGetFloat(t, 3458), 1.5);
}

TEST_F(MoreEntities, ReferencePointedAtNoBlockShowsNothing)
{
    const LcHandle block = lcDrwAddBlock(drw, QStringLiteral("SYM"), 0, 0);
    const LcHandle ref = lcBlockAddBlockRef(model, block, 0, 0, 1, 0);
    ASSERT_EQ(lcPropGetHandle(ref, 3531), block);
    EXPECT_TRUE(lcPropPutHandle(ref, 3531, 0));
    EXPECT_EQ(lcPropGetHandle(ref, 3531), 0u);
    const LcHandle copy = lcBlockAddClone(model, ref);
    ASSERT_NE(copy, 0u) << "a reference to no block still clones";
    EXPECT_EQ(lcPropGetHandle(copy, 3531), 0u);
}

} // namespace
