// EntityFactoryTest.cpp: the fixed slot order of the entity wrappers' virtual
// operations, the type table (display names, geometry classes) and the
// factory over every type code, the last through a stand-in engine that
// answers any type code.
#include "drawing/binding/EngineBinding.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/Curves.h"
#include "drawing/wrappers/Dimensions.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/EntityFactory.h"
#include "drawing/wrappers/OtherEntities.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/SimpleShapes.h"
#include "drawing/wrappers/Texts.h"
#include "platform/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <typeinfo>

namespace {

int32_t IdentityCallbackForBase(double x, double y, double z, double* nx, double* ny, double* nz, int32_t)
{
    *nx = x;
    *ny = y;
    *nz = z;
    return 1;
}

#if defined(__GNUC__) && !defined(_WIN32)
// The vtable slot of a virtual member function (Itanium C++ ABI: the pointer
// part of a pointer to virtual member is 1 + the slot's offset in bytes).
template <class F>
std::ptrdiff_t VtableSlot(F f)
{
    // This mirrors a pointer to member under that ABI: the pointer part, then the adjustment of
    // the object address. The size check below stops the build where the layout has another size.
    struct Representation {
        std::uintptr_t pointer;
        std::ptrdiff_t adjustment;
    } r{};
    static_assert(sizeof(F) == sizeof(Representation));
    // The bytes are copied because a pointer to member cannot be cast to an integer.
    std::memcpy(&r, &f, sizeof r);
    // An odd value marks a virtual function. An even one is the plain address of a non-virtual
    // function, which has no slot, so -1 then fails the comparison with the expected number.
    if ((r.pointer & 1) == 0)
        return -1;
    // With 8-byte pointers slot 3 lies 24 bytes into the table and is held as 25, so (25 - 1) / 8
    // gives 3 again.
    return static_cast<std::ptrdiff_t>((r.pointer - 1) / sizeof(void*));
}

TEST(EntityWrapperSlots, TheTwentyThreeOperationsKeepTheirOrder)
{
    // GetArea in slot 0 means that no virtual function, a destructor included, may be declared
    // ahead of it in cEnt. A new virtual function has to go after the last of these, since
    // inserting, removing or swapping one shifts the slots behind it.
    EXPECT_EQ(VtableSlot(&cEnt::GetArea), 0);
    EXPECT_EQ(VtableSlot(&cEnt::GetLength), 1);
    EXPECT_EQ(VtableSlot(&cEnt::IsClosed), 2);
    EXPECT_EQ(VtableSlot(&cEnt::GetTextStyle), 3);
    EXPECT_EQ(VtableSlot(&cEnt::GetLeaderStyle), 4);
    EXPECT_EQ(VtableSlot(&cEnt::GetRefBlock), 5);
    EXPECT_EQ(VtableSlot(&cEnt::Erase), 6);
    EXPECT_EQ(VtableSlot(&cEnt::ToPolyline), 7);
    EXPECT_EQ(VtableSlot(&cEnt::GetHandle), 8);
    EXPECT_EQ(VtableSlot(&cEnt::SetZ), 9);
    EXPECT_EQ(VtableSlot(&cEnt::AddZ), 10);
    EXPECT_EQ(VtableSlot(&cEnt::DrawInPixels), 11);
    EXPECT_EQ(VtableSlot(&cEnt::GetExtents), 12);
    // The spare entry keeps its place in the order: without it GetVertex and the operations after
    // it would each move up by one.
    EXPECT_EQ(VtableSlot(&cEnt::Spare13), 13);
    EXPECT_EQ(VtableSlot(&cEnt::GetVertex), 14);
    EXPECT_EQ(VtableSlot(&cEnt::SetVertex), 15);
    EXPECT_EQ(VtableSlot(&cEnt::TransformPoints), 16);
    EXPECT_EQ(VtableSlot(&cEnt::Explode), 17);
    EXPECT_EQ(VtableSlot(&cEnt::CopyProps), 18);
    EXPECT_EQ(VtableSlot(&cEnt::Compare), 19);
    EXPECT_EQ(VtableSlot(&cEnt::SameGeometry), 20);
    EXPECT_EQ(VtableSlot(&cEnt::ImportDependencies), 21);
    EXPECT_EQ(VtableSlot(&cEnt::ListAttributes), 22);
}
#endif

struct GeomClassCase {
    const char* name;
    int32_t code;
    int32_t geomClass;
};

class GeomClassOfTypeTable : public ::testing::TestWithParam<GeomClassCase> {};

TEST_P(GeomClassOfTypeTable, GivesTheClassOfTheCode)
{
    // The closed form of a linear code is the code plus 1000: 102 is class 2, 1102 is class 1. The
    // added thousand changes nothing for a circle, where 1103 stays class 3 like 103. Codes
    // outside the table fall into class 5 together with hatches and Beziers, so a 5 does not prove
    // that a code is unknown.
    EXPECT_EQ(GeomClassOfType(GetParam().code), GetParam().geomClass);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, GeomClassOfTypeTable,
    ::testing::Values(GeomClassCase{"ClosedPolylineCode", 1102, 1}, GeomClassCase{"ClosedMultilineCode", 1127, 1},
                      GeomClassCase{"Polyline", 102, 2}, GeomClassCase{"Multiline", 127, 2},
                      GeomClassCase{"Line", 101, 2}, GeomClassCase{"Arc", 104, 2}, GeomClassCase{"Ellipse", 109, 2},
                      GeomClassCase{"Circle", 103, 3}, GeomClassCase{"BlockRef", 105, 3},
                      GeomClassCase{"Point", 107, 3}, GeomClassCase{"Rectangle", 118, 3},
                      GeomClassCase{"Text", 110, 4}, GeomClassCase{"WindowsText", 111, 4},
                      GeomClassCase{"MultiLineText", 122, 4}, GeomClassCase{"ArcText", 123, 4},
                      GeomClassCase{"Hatch", 124, 5}, GeomClassCase{"Bezier", 125, 5}, GeomClassCase{"Tin", 142, 5},
                      GeomClassCase{"PolylinePlus2000", 2102, 1}, GeomClassCase{"CirclePlus1000", 1103, 3},
                      GeomClassCase{"OutsideTheTable", 106, 5}, GeomClassCase{"Zero", 0, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EntTypeName, NamesTheTableAndNothingElse)
{
    // The digit in front of these names agrees with the geometry class where the cases above cover
    // the code: 102 gives 2, 142 gives 5 and 1102 gives 1.
    EXPECT_EQ(EntTypeName(102), "2 POLYLIGNE");
    EXPECT_EQ(EntTypeName(142), "5 TRIANGUL");
    EXPECT_EQ(EntTypeName(137), "3 ANNOT");
    EXPECT_EQ(EntTypeName(1102), "1 CONTOUR");
    EXPECT_EQ(EntTypeName(1127), "1 MLIGNE CONTOUR");
    // Codes 125 and 126 have wrapper classes in the factory but no display name, so they answer
    // the same text as 106, which has neither. The name cannot be used to tell whether a code is
    // supported.
    EXPECT_EQ(EntTypeName(125), "NON DEFINI");
    EXPECT_EQ(EntTypeName(126), "NON DEFINI");
    EXPECT_EQ(EntTypeName(106), "NON DEFINI");
}

TEST(EntityWrapperBase, AnswersTheBaseBehaviourWithoutEngineCalls)
{
    cEnt base;
    double x = 1.0, y = 2.0, z = 3.0;
    int32_t flag = 0;
    EXPECT_EQ(base.GetVertex(0, x, y, z, flag), -1) << "a vertex walk over a base wrapper yields nothing";
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(base.TransformPoints(IdentityCallbackForBase), -1) << "callers count -1 as transformed";
    double dx = 0.0, dy = 0.0;
    // The base answers -10, which stays apart from the -2 and -3 that arcs, circles and polylines
    // give for a real difference.
    EXPECT_EQ(base.Compare(0, dx, dy, 0, 0.1), -10);
    EXPECT_EQ(base.SameGeometry(0, 0.1), -10);
    StringObjectList list;
    EXPECT_EQ(base.ListAttributes(list), 0);
    double minX = 7.0, minY = 7.0, maxX = 7.0, maxY = 7.0;
    // The result 0 tells the caller that no extents were written. The curve and polyline wrappers
    // answer 1.
    EXPECT_EQ(base.GetExtents(minX, minY, maxX, maxY), 0);
    EXPECT_EQ(minX, 7.0) << "the outputs stay untouched";
}

// ---- Through the stand-in engine

template <class T>
bool Is(const cEnt* wrapper)
{
    // typeid on the dereferenced pointer compares the exact dynamic class, so an object of a class
    // derived from T does not pass, as it would with dynamic_cast. The null test comes first
    // because typeid on a dereferenced null pointer throws.
    return wrapper && typeid(*wrapper) == typeid(T);
}

class TypeEchoEngine : public ::testing::Test {
protected:
    // This engine answers a handle with the same number as its type code, so the tests choose an
    // entity type through the handle: 104 is an arc, 110 a text.
    void SetUp() override { ASSERT_EQ(LoadCadEngine(QStringLiteral(VELQUEN_TEST_TYPE_ECHO_ENGINE)), 1); }
    void TearDown() override { UnloadCadEngine(); }
};

struct FactoryCase {
    int32_t code;
    // Holds an instance of Is for the expected class, so that one loop can check classes that are
    // known only at compile time.
    bool (*isItsClass)(const cEnt*);
};

TEST_F(TypeEchoEngine, NewEntWrapperMakesTheClassOfEveryCode)
{
    const FactoryCase cases[] = {
        {101, Is<cLine>},     {102, Is<cPline>},    {103, Is<cCercle>},   {104, Is<cArc>},      {105, Is<cBlockRef>},
        {107, Is<cPoint>},    {108, Is<cXline>},    {109, Is<cEllipse>},  {110, Is<cText>},     {111, Is<cWText>},
        {115, Is<cImageRef>}, {116, Is<cViewport>}, {118, Is<cRect>},     {120, Is<cAtt>},      {121, Is<cECW>},
        {122, Is<cMText>},    {123, Is<cArcText>},  {124, Is<cHatch>},    {125, Is<cBezier>},   {126, Is<cFace>},
        {127, Is<cMline>},    {131, Is<cDimRot>},   {132, Is<cDimAli>},   {133, Is<cDimOrd>},   {134, Is<cDimRad>},
        {135, Is<cDimDia>},   {136, Is<cDimAng>},   {137, Is<cLeader>},   {141, Is<cRoadPlan>}, {142, Is<cTin>},
    };
    for (const FactoryCase& c : cases) {
        // The code is reset on each pass so that a value left from the previous one cannot pass
        // for a fresh answer.
        int32_t code = 0;
        const std::unique_ptr<cEnt> wrapper = NewEntWrapper(static_cast<LcHandle>(c.code), code);
        EXPECT_EQ(code, c.code);
        // A null wrapper fails here and ends the test, which the dereference two lines below
        // depends on.
        ASSERT_TRUE(c.isItsClass(wrapper.get())) << "code " << c.code;
        EXPECT_EQ(wrapper->Handle(), static_cast<LcHandle>(c.code));
    }
}

TEST_F(TypeEchoEngine, NewEntWrapperOfACodeOutsideTheTableIsNull)
{
    // 100 lies just below the table and 143 just above it, while 106 and 119 are gaps inside it. A
    // plain range check on the code would let the gaps through.
    for (const int32_t outside : {106, 100, 119, 143}) {
        int32_t code = 0;
        EXPECT_EQ(NewEntWrapper(static_cast<LcHandle>(outside), code), nullptr);
        EXPECT_EQ(code, outside) << "the code is written all the same";
    }
}

TEST_F(TypeEchoEngine, BindEntWrapperRebindsTheStaticWrapperOfTheClass)
{
    // The static wrappers are shared, one for each class, and a later bind of the same class moves
    // them to another entity. The returned plain wrapper is a separate object, so it keeps handle
    // 110 through the binds below.
    const cEnt plain = BindEntWrapper(110);
    EXPECT_EQ(plain.Handle(), 110u);
    EXPECT_EQ(StaticEntWrapper<cText>().Handle(), 110u);
    // The plain static wrapper is bound along with the one of the entity's class, so generic and
    // class-specific code see the same entity.
    EXPECT_EQ(StaticEntWrapper<cEnt>().Handle(), 110u);
    BindEntWrapper(107);
    EXPECT_EQ(StaticEntWrapper<cPoint>().Handle(), 107u);
    EXPECT_EQ(StaticEntWrapper<cText>().Handle(), 110u) << "only the class of the code is rebound";
    BindEntWrapper(106);
    EXPECT_EQ(StaticEntWrapper<cEnt>().Handle(), 106u) << "a code outside the table binds the plain one";
}

TEST_F(TypeEchoEngine, SetBlockInt3010EndsOnASelfContainingBlock)
{
    // Block 900 holds a line and a reference to block 900 itself: followed
    // without a guard, the nested walk never ends.
    cBlockRef outer(105);
    // That this call returns at all is part of the test. The value must still reach the ordinary
    // entities of the block, checked through the line with handle 101.
    outer.SetBlockInt3010(7);
    EXPECT_EQ(lcPropGetInt(101, 3010), 7) << "the block's line got the value";
    EXPECT_EQ(lcPropGetInt(105, 3010), 0) << "a block reference gets none";
}

} // namespace
