// MoreEntitiesTest.cpp: the entry points that add the entity kinds the
// program never creates itself, and a block reference pointed at no block.
#include "EngineFixture.h"

#include <cstring>

using namespace enginetest;

namespace {

// Calls entry points that add entities to a block through the C interface and checks the results
// by reading numbered properties back. A table drives the kinds that need nothing but a block,
// while separate tests pass geometry, vertices or text. Tests first look their entry points up by
// name in the binding's slot table, so an unbound one fails by name before it is called. Refused
// input, such as a zero block or a negative radius, must answer the zero handle.
class MoreEntities : public EngineTest {};

// True when the engine exports the entry point (the binding found it).
bool Exported(const char* name)
{
    // A name absent from the slot table and a slot without an address both give false, so a
    // misspelt name fails the test just as an unbound entry point does.
    for (int i = 0; i < kCadEngineSlotCount; ++i)
        if (std::strcmp(CadEngineSlotName(i), name) == 0)
            return CadEngineSlotAddress(i) != nullptr;
    return false;
}

TEST_F(MoreEntities, EachEntryPointAddsItsKind)
{
    using OnBlock = LcHandle (*)(LcHandle);
    // All of these share one signature, a block handle in and an entity handle out, which lets a
    // single loop call them. An entry point that takes geometry does not fit the table.
    const struct {
        const char* name;
        OnBlock add;
        int32_t type;
    } kinds[] = {
        {"lcBlockAddXline", lcBlockAddXline, 108},       {"lcBlockAddTextWin", lcBlockAddTextWin, 111},
        {"lcBlockAddImageRef", lcBlockAddImageRef, 115}, {"lcBlockAddViewport", lcBlockAddViewport, 116},
        {"lcBlockAddEcw", lcBlockAddEcw, 121},           {"lcBlockAddArcText", lcBlockAddArcText, 123},
        {"lcBlockAddBezier", lcBlockAddBezier, 125},     {"lcBlockAddFace", lcBlockAddFace, 126},
        {"lcBlockAddDimRot", lcBlockAddDimRot, 131},     {"lcBlockAddDimAli", lcBlockAddDimAli, 132},
        {"lcBlockAddDimOrd", lcBlockAddDimOrd, 133},     {"lcBlockAddDimRad", lcBlockAddDimRad, 134},
        {"lcBlockAddDimDia", lcBlockAddDimDia, 135},     {"lcBlockAddDimAng", lcBlockAddDimAng, 136},
        {"lcBlockAddLeader", lcBlockAddLeader, 137},     {"lcBlockAddRPlan", lcBlockAddRPlan, 141},
    };
    for (const auto& kind : kinds) {
        ASSERT_TRUE(Exported(kind.name)) << kind.name;
        const LcHandle e = kind.add(model);
        ASSERT_NE(e, 0u) << kind.name;
        EXPECT_EQ(lcPropGetInt(e, 3026), kind.type) << kind.name;
        EXPECT_EQ(kind.add(0), 0u) << kind.name << " without a block";
    }
    // The stored geometry of a kind without a class of its own reads back.
    const LcHandle bezier = lcBlockAddBezier(model);
    // 2.5 is exact in binary, so the value can be compared with plain equality.
    lcPropPutFloat(bezier, 3744, 2.5);
    EXPECT_EQ(lcPropGetFloat(bezier, 3744), 2.5);
}

TEST_F(MoreEntities, CurvesTakeTheirGeometry)
{
    for (const char* name : {"lcBlockAddLine", "lcBlockAddCircle", "lcBlockAddArc", "lcBlockAddEllipse"})
        ASSERT_TRUE(Exported(name)) << name;
    // The line runs from (0, 0) to (3, 4), so its length is the square root of 9 + 16, which is 5.
    EXPECT_DOUBLE_EQ(lcPropGetFloat(lcBlockAddLine(model, 0, 0, 3, 4), 3131), 5.0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(lcBlockAddCircle(model, 1, 1, 2), 3204), 2.0);
    // A quarter turn of radius 1 about the origin, with angles in radians, ends at (0, 1). The two
    // reads allow a tiny error because the cosine of a rounded half pi is not exactly zero.
    const LcHandle a = lcBlockAddArc(model, 0, 0, 1, 0, 3.141592653589793 / 2);
    EXPECT_NEAR(lcPropGetFloat(a, 3241), 0.0, 1e-12);
    EXPECT_NEAR(lcPropGetFloat(a, 3242), 1.0, 1e-12);
    EXPECT_EQ(lcPropGetInt(lcBlockAddEllipse(model, 0, 0, 2, 1, 0), 3026), 109);
    EXPECT_EQ(lcBlockAddCircle(model, 0, 0, -1), 0u) << "a negative radius";
}

TEST_F(MoreEntities, MultilineAndMultiLineText)
{
    for (const char* name : {"lcBlockAddMline", "lcMlineAddVer", "lcBlockAddMText"})
        ASSERT_TRUE(Exported(name)) << name;
    const LcHandle m = lcBlockAddMline(model, 1);
    lcMlineAddVer(m, 0, 0, 0);
    lcMlineAddVer(m, 0, 1, 0);
    // Two vertices were added above, so the count is 2.
    EXPECT_EQ(lcPropGetInt(m, 3354), 2);
    EXPECT_TRUE(lcPropGetBool(m, 3355));
    EXPECT_EQ(lcMlineAddVer(0, 0, 0, 0), 0u);
    const QString text = QStringLiteral("Lieu-dit");
    const LcHandle t = lcBlockAddMText(model, text, 1, 2, 0, 1.5, 0);
    EXPECT_EQ(Str(t, 3452), text);
    EXPECT_EQ(lcPropGetFloat(t, 3458), 1.5);
}

TEST_F(MoreEntities, ReferencePointedAtNoBlockShowsNothing)
{
    const LcHandle block = lcDrwAddBlock(drw, QStringLiteral("SYM"), 0, 0);
    const LcHandle ref = lcBlockAddBlockRef(model, block, 0, 0, 1, 0);
    // Checked first so that the zero read further down proves the write cleared a real link.
    ASSERT_EQ(lcPropGetHandle(ref, 3531), block);
    EXPECT_TRUE(lcPropPutHandle(ref, 3531, 0));
    EXPECT_EQ(lcPropGetHandle(ref, 3531), 0u);
    const LcHandle copy = lcBlockAddClone(model, ref);
    ASSERT_NE(copy, 0u) << "a reference to no block still clones";
    EXPECT_EQ(lcPropGetHandle(copy, 3531), 0u);
}

} // namespace
