// ShapeWrappersTest.cpp: lines, rectangles, hatches, faces, multilines, texts,
// dimensions, leaders, road plans, viewports, image references and
// triangulations against the program's engine.
#include "tests/drawing/RealEngine.h"

#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/Curves.h"
#include "drawing/wrappers/Dimensions.h"
#include "drawing/wrappers/OtherEntities.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/SimpleShapes.h"
#include "drawing/wrappers/TableObjects.h"
#include "drawing/wrappers/Texts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

// The number of points of the slot-14 walk.
int WalkCount(cEnt& entity)
{
    double x = 0, y = 0, z = 0;
    int32_t flag = 0;
    int n = 0;
    // GetVertex returns the index to ask for next, or -1 when there is no point at the given
    // index. For a line the calls return 1, 2 and -1, which counts 2. The loop has no other limit,
    // so a walk that never gave -1 would not end.
    for (int32_t i = entity.GetVertex(0, x, y, z, flag); i != -1; i = entity.GetVertex(i, x, y, z, flag))
        ++n;
    return n;
}

// Declines the first point it is given, moves the others by 10 in x.
struct DeclineFirst {
    // Shared by every use of Map, so a test must set it back to 0 before a transform; otherwise no
    // point is declined.
    static inline int calls = 0;
    static int32_t Map(double x, double y, double, double* nx, double* ny, double*, int32_t)
    {
        *nx = x + 10.0;
        *ny = y;
        // The first call returns 0 although the outputs are already filled in. A caller must go by
        // the return value and ignore the outputs when it is 0.
        return calls++ == 0 ? 0 : 1;
    }
};

class ShapeWrappers : public RealEngineTest {};

// ---- Lines

TEST_F(ShapeWrappers, LineWalksItsEndsAndConverts)
{
    // The ends differ by 3 in x and 4 in y, hence the length of 5.
    cLine line(lcBlockAddLine(model, 1.0, 2.0, 4.0, 6.0));
    EXPECT_EQ(WalkCount(line), 2);
    EXPECT_NEAR(line.GetLength(), 5.0, 1e-12);
    line.SetZ(3.0);
    // The conversion erases the line and hands back a new polyline. The erased line can still be
    // read through its handle, which the last check does.
    cPline pline(line.ToPolyline());
    ASSERT_EQ(pline.GetPointCount(), 2);
    EXPECT_FALSE(pline.IsClosed());
    EXPECT_EQ(pline.GetVertexX(1), 4.0);
    EXPECT_EQ(pline.GetVertexZ(1), 3.0);
    EXPECT_TRUE(lcPropGetBool(line.Handle(), LC_PROP_ENT_FLAG_3027));
}

TEST_F(ShapeWrappers, LineComparesWithACopyTracedTheOtherWay)
{
    cLine line(lcBlockAddLine(model, 0.0, 0.0, 3.0, 4.0));
    cLine reversed(lcBlockAddLine(model, 3.0, 4.0, 0.0, 0.0));
    double dx = 0, dy = 0;
    // Compare changes the entity it is given: to match a copy traced the other way it swaps that
    // copy's ends in the drawing and leaves them so. Callers must not expect the argument to come
    // back untouched.
    EXPECT_EQ(line.Compare(reversed.Handle(), dx, dy, 0, 1e-6), 1.0);
    EXPECT_EQ(reversed.GetX0(), 0.0) << "the copy's ends stay swapped";
    EXPECT_EQ(reversed.GetX1(), 3.0);
    cLine longer(lcBlockAddLine(model, 0.0, 0.0, 6.0, 8.0));
    // Lengths 5 and 10 differ, and the result is a negative code instead of 1.0.
    EXPECT_EQ(line.Compare(longer.Handle(), dx, dy, 0, 1e-6), -3.0);
    // The earlier Compare has already turned the reversed line round, so both lines run the same
    // way here. This check depends on that order and does not cover opposite directions.
    EXPECT_EQ(line.SameGeometry(reversed.Handle(), 1e-6), 1);
}

// ---- Rectangles

TEST_F(ShapeWrappers, RectangleBecomesAClosedPolylineOfItsCorners)
{
    cRect rect;
    // flag 0 puts (8, 19) at the lower-left corner: the centre is (10, 20).
    ASSERT_NE(rect.Add(model, 0, 8.0, 19.0, 4.0, 2.0, 0.0), 0u);
    ASSERT_NEAR(rect.GetX(), 10.0, 1e-12);
    ASSERT_NEAR(rect.GetY(), 20.0, 1e-12);
    cPline pline(rect.ToPolyline());
    ASSERT_NE(pline.Handle(), 0u);
    EXPECT_TRUE(pline.IsClosed());
    // Clockwise from the lower-left corner, which is the order ToPolyline must keep. The closed
    // flag stands for the last side, so there are 4 points and no repeated fifth.
    const double corners[4][2] = {{8, 19}, {8, 21}, {12, 21}, {12, 19}};
    ASSERT_EQ(pline.GetPointCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(pline.GetVertexX(i), corners[i][0], 1e-9) << "corner " << i;
        EXPECT_NEAR(pline.GetVertexY(i), corners[i][1], 1e-9) << "corner " << i;
        EXPECT_EQ(pline.GetVertexZ(i), 0.0);
    }
    EXPECT_TRUE(lcPropGetBool(rect.Handle(), LC_PROP_ENT_FLAG_3027)) << "the rectangle is erased";
}

TEST_F(ShapeWrappers, ExtentsOfARotatedSquareLeaveItInTheDrawing)
{
    cRect square;
    // A square of width 2 centred on the origin, turned by pi/4 about its
    // lower-left corner (-1, -1) would not stay centred: place the centre.
    square.Add(model, 0, -1.0, -1.0, 2.0, 2.0, 0.0);
    // Writing the angle property turns the square about its centre, which the next check confirms
    // is still at x = 0.
    lcPropPutFloat(square.Handle(), LC_PROP_RECT_ANGLE, kPi / 4);
    ASSERT_NEAR(square.GetX(), 0.0, 1e-12);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    EXPECT_EQ(square.GetExtents(minX, minY, maxX, maxY), 1);
    // The half side is 1, so each corner lies sqrt(2) from the centre. After a turn of pi/4 the
    // corners sit on the axes, which makes the box reach sqrt(2) on every side.
    EXPECT_NEAR(minX, -std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(minY, -std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(maxX, std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(maxY, std::sqrt(2.0), 1e-9);
    // Unlike ToPolyline, GetExtents must not erase the rectangle, and the count of 1 shows that it
    // leaves no helper entity behind either.
    EXPECT_FALSE(lcPropGetBool(square.Handle(), LC_PROP_ENT_FLAG_3027));
    EXPECT_EQ(CountIn(model), 1);
}

// ---- Hatches

TEST_F(ShapeWrappers, HatchTransformBuildsANewHatchOfTheSameLoops)
{
    cHatch source;
    ASSERT_NE(source.Add(model, QStringLiteral("SOLID"), QString(), 1.0, 0.0), 0u);
    source.SetPatternScale(2.5);
    // The boundary is built in a fixed order: start, the points of a loop, an end-loop call
    // between two loops, then the final end, which also closes the last loop.
    lcHatchBoundStart(source.Handle());
    for (const auto& p : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
        lcHatchBoundPoint(source.Handle(), p.first, p.second);
    lcHatchBoundEndLoop(source.Handle());
    for (const auto& p : {std::pair{1.0, 1.0}, {2.0, 1.0}, {3.0, 2.0}, {2.0, 3.0}, {1.0, 2.0}})
        lcHatchBoundPoint(source.Handle(), p.first, p.second);
    lcHatchBoundEnd(source.Handle());
    ASSERT_EQ(source.GetLoopSize(0), 4);
    ASSERT_EQ(source.GetLoopSize(1), 5);

    // The callback reads its shift from these shared variables, so both are set before it is
    // handed over.
    OffsetCallback::dx = 10.0;
    OffsetCallback::dy = 0.0;
    EXPECT_EQ(source.TransformPoints(OffsetCallback::Move), 1);

    ASSERT_EQ(CountIn(model), 2) << "the source hatch remains";
    // TransformPoints returns a status and not the new handle. The new hatch is found as the
    // entity that follows the source in the block.
    const LcHandle built = lcBlockGetNextEnt(model, source.Handle());
    const cHatch rebuilt(built);
    EXPECT_EQ(rebuilt.GetLoopSize(0), 4);
    EXPECT_EQ(rebuilt.GetLoopSize(1), 5);
    // Asking for a loop past the last one gives size 0.
    EXPECT_EQ(rebuilt.GetLoopSize(2), 0);
    EXPECT_EQ(rebuilt.GetPatternScale(), 2.5);
    double x = 0, y = 0;
    // Point indices run on across loops. The first loop takes 0 to 3, so index 4 is the first
    // point of the second loop, (1, 1), moved to x = 11.
    lcHatchGetPoint(built, 4, &x, &y);
    EXPECT_EQ(x, 11.0);
    lcHatchGetPoint(source.Handle(), 4, &x, &y);
    EXPECT_EQ(x, 1.0) << "the source is not moved";
}

// ---- Faces and multilines

TEST_F(ShapeWrappers, FaceWalksItsFourCorners)
{
    cFace face(lcBlockAddFace(model));
    for (int k = 1; k <= 4; ++k)
        face.SetCorner(k, k, -k, 0.5 * k);
    EXPECT_EQ(WalkCount(face), 4);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    face.GetExtents(minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 1.0);
    EXPECT_EQ(minY, -4.0);
    // Index 3 is corner 4. The write succeeds and still returns -1, so for the last vertex -1
    // means that no index follows, not that the call failed.
    EXPECT_EQ(face.SetVertex(3, 0, 9, 9, 9), -1);
    EXPECT_EQ(face.GetCornerX(4), 9.0);
}

TEST_F(ShapeWrappers, ClosedMultilineRepeatsItsFirstVertexAndHasANegativeBoxBelowTheAxis)
{
    cMline mline(lcBlockAddMline(model, 1));
    for (const auto& p : {std::pair{0.0, -5.0}, {2.0, -3.0}, {4.0, -6.0}})
        lcMlineAddVer(mline.Handle(), 0, p.first, p.second);
    // Three vertices are stored, and the closed flag adds a fourth step that gives the first one
    // again.
    EXPECT_EQ(WalkCount(mline), 4);
    double x = 0, y = 0, z = 0;
    int32_t flag = 0;
    // Index 3 is that repeated step: it yields (0, -5) and the next index 4, and only the call
    // after it ends the walk.
    EXPECT_EQ(mline.GetVertex(3, x, y, z, flag), 4);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, -5.0);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    mline.GetExtents(minX, minY, maxX, maxY);
    // All vertices lie below the axis, so a box that started from 0 would wrongly give a maximum
    // of 0 here.
    EXPECT_EQ(maxY, -3.0);
    EXPECT_EQ(mline.GetGeomClass(), kGeomClosed);
}

// ---- Texts

TEST_F(ShapeWrappers, TextTurnedAQuarterAboutTheOriginGetsAngleHalfPi)
{
    cText text;
    ASSERT_NE(text.Add(model, QStringLiteral("Parcelle"), 3.0, 0.0, 0, 1.0, 1.0, 0.0, 0.0), 0u);
    // A text has one insertion point but shows three points to the walk.
    EXPECT_EQ(WalkCount(text), 3);
    RotateScaleCallback::angle = kPi / 2;
    RotateScaleCallback::scale = 1.0;
    // A quarter turn takes (3, 0) to (0, 3), and the text angle goes from 0 to pi/2 with it.
    EXPECT_NE(text.TransformPoints(RotateScaleCallback::Map), 0);
    EXPECT_NEAR(text.GetAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(text.GetX(), 0.0, 1e-12);
    EXPECT_NEAR(text.GetY(), 3.0, 1e-12);
}

TEST_F(ShapeWrappers, TextTransformThatIsDeclinedChangesNothing)
{
    cText text;
    text.Add(model, QStringLiteral("A"), 3.0, 4.0, 0, 1.0, 1.0, 0.3, 0.0);
    EXPECT_EQ(text.TransformPoints(DeclineCallback), 0);
    // Compared exactly, because a declined transform must write nothing. The identity transform
    // below recomputes the values and is therefore allowed a tolerance.
    EXPECT_EQ(text.GetX(), 3.0);
    EXPECT_EQ(text.GetAngle(), 0.3);
    // The result is nonzero although nothing moves: it tells that the callback accepted the
    // points, not that the text changed.
    EXPECT_NE(text.TransformPoints(IdentityCallback), 0);
    EXPECT_NEAR(text.GetX(), 3.0, 1e-12);
    EXPECT_NEAR(text.GetAngle(), 0.3, 1e-12);
}

TEST_F(ShapeWrappers, TextExtentsComeFromATemporaryRectangle)
{
    cText text;
    text.Add(model, QStringLiteral("Section AB"), 10.0, 10.0, 0, 2.0, 1.0, 0.0, 0.0);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    EXPECT_EQ(text.GetExtents(minX, minY, maxX, maxY), 1);
    // The box starts at the text's own box position, not at its insertion point. With angle 0 its
    // sides are simply the text's width and height.
    EXPECT_NEAR(minX, text.GetBoxX(), 1e-9);
    EXPECT_NEAR(maxX - minX, text.GetWidth(), 1e-9);
    EXPECT_NEAR(maxY - minY, text.GetHeight(), 1e-9);
    EXPECT_EQ(CountIn(model), 1) << "the rectangle is gone";
}

// One map for the scaled text tests. The name becomes the suffix of the test name; angle and scale
// are copied into RotateScaleCallback.
struct ScaledTextCase {
    const char* name;
    double angle;
    double scale;
};

class ScaledTexts : public RealEngineTest, public ::testing::WithParamInterface<ScaledTextCase> {};

TEST_P(ScaledTexts, MultiLineTextHeightFollowsTheScale)
{
    const QString content = QStringLiteral("Lieu-dit");
    cMText text(lcBlockAddMText(model, content, 2.0, 0.0, 0.0, 1.5, 0.0));
    ASSERT_NE(text.Handle(), 0u);
    RotateScaleCallback::angle = GetParam().angle;
    RotateScaleCallback::scale = GetParam().scale;
    EXPECT_NE(text.TransformPoints(RotateScaleCallback::Map), 0);
    // For DoubleSize the height goes from 1.5 to 3.0; the two cases of scale 1 must leave it at
    // 1.5.
    EXPECT_NEAR(text.GetHeight(), 1.5 * GetParam().scale, 1e-12);
    EXPECT_NEAR(text.GetAngle(), GetParam().angle, 1e-12);
    // The height carries a scale the same every way; the width factor stays.
    EXPECT_NEAR(lcPropGetFloat(text.Handle(), LC_PROP_MTEXT_SCALE), 1.0, 1e-12);
    // The text starts at (2, 0), so x ends at 2 for Identity, 0 for QuarterTurn and 4 for
    // DoubleSize.
    EXPECT_NEAR(text.GetX(), 2.0 * GetParam().scale * std::cos(GetParam().angle), 1e-12);
}

TEST_P(ScaledTexts, WindowsTextHeightFollowsTheScale)
{
    cWText text(lcBlockAddTextWin(model));
    // This kind of text is added without any values, so position and height are set before the
    // transform.
    text.SetX(2.0);
    text.SetHeight(1.5);
    RotateScaleCallback::angle = GetParam().angle;
    RotateScaleCallback::scale = GetParam().scale;
    EXPECT_NE(text.TransformPoints(RotateScaleCallback::Map), 0);
    EXPECT_NEAR(text.GetHeight(), 1.5 * GetParam().scale, 1e-12);
    EXPECT_NEAR(text.GetAngle(), GetParam().angle, 1e-12);
}

// Each case runs both tests of the fixture. Googletest needs the generated names to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(Maps, ScaledTexts,
                         ::testing::Values(ScaledTextCase{"Identity", 0.0, 1.0},
                                           ScaledTextCase{"QuarterTurn", kPi / 2, 1.0},
                                           ScaledTextCase{"DoubleSize", 0.0, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeWrappers, WindowsTextTakesPropertiesOnlyFromItsOwnKind)
{
    cText plain;
    plain.Add(model, QStringLiteral("A"), 0.0, 0.0, 0, 1.0, 1.0, 0.0, 0.0);
    lcPropPutStr(plain.Handle(), LC_PROP_ENT_COLOR, QStringLiteral("1"));
    cWText target(lcBlockAddTextWin(model));
    target.SetHeight(4.0);
    // The source is a cText, so the call must copy nothing at all: neither the height nor even the
    // colour, which both kinds have.
    target.CopyProps(plain.Handle());
    EXPECT_EQ(target.GetHeight(), 4.0);
    EXPECT_NE(target.GetColor(), QStringLiteral("1"));
    cWText source(lcBlockAddTextWin(model));
    source.SetHeight(2.0);
    source.SetColor(QStringLiteral("3"));
    target.CopyProps(source.Handle());
    EXPECT_EQ(target.GetHeight(), 2.0);
    EXPECT_EQ(target.GetColor(), QStringLiteral("3"));
}

TEST_F(ShapeWrappers, InsertPointOfAMultiLineTextIsNone)
{
    const QString content = QStringLiteral("Texte");
    cMText text(lcBlockAddMText(model, content, 2.0, 3.0, 0.0, 1.0, 0.0));
    lcPropPutFloat(text.Handle(), LC_PROP_ENT_Z, 8.0);
    // The starting values tell the outcomes apart: x keeps its 1, so it was not written, while z
    // becomes 0 although the entity's own Z is 8.
    double x = 1, y = 1, z = 1;
    EXPECT_EQ(text.GetInsertPoint(x, y, z), 0);
    EXPECT_EQ(z, 0.0);
    EXPECT_EQ(x, 1.0);
}

// ---- Dimensions

struct DimMove {
    // One map for the rotated dimension. The expected angle is the starting 0.2 plus the rotation,
    // as a shift alone must not turn the dimension.
    const char* name;
    double dx;
    double rotation;
    double expectedAngle;
};

class RotatedDimension : public RealEngineTest, public ::testing::WithParamInterface<DimMove> {
protected:
    // Rotates about the origin, then shifts in x. It has to be static to be passed as a plain
    // function, so its parameters are static too. The z output is left unwritten.
    static int32_t Map(double x, double y, double, double* nx, double* ny, double*, int32_t)
    {
        const double c = std::cos(rotation), s = std::sin(rotation);
        *nx = x * c - y * s + dx;
        *ny = x * s + y * c;
        return 1;
    }
    static inline double dx = 0.0;
    static inline double rotation = 0.0;
};

TEST_P(RotatedDimension, AngleFollowsTheMap)
{
    cDimRot dim(lcBlockAddDimRot(model));
    const double points[3][2] = {{1, 1}, {5, 1}, {3, 2}};
    for (int i = 0; i < 3; ++i)
        dim.SetVertex(i, 0, points[i][0], points[i][1], 0.0);
    dim.SetAngle(0.2);
    // The parameters must be in place before TransformPoints, and every case sets both, so nothing
    // carries over from the case before.
    dx = GetParam().dx;
    rotation = GetParam().rotation;
    dim.TransformPoints(Map);
    EXPECT_NEAR(dim.GetAngle(), GetParam().expectedAngle, 1e-12);
    // z starts at 9 so that the 0 expected at the end proves that GetVertex writes it.
    double x = 0, y = 0, z = 9;
    int32_t flag = 0;
    dim.GetVertex(0, x, y, z, flag);
    // Point 0 is (1, 1), so its x becomes cos - sin + dx: 101 for the translation and about 0.398
    // for the rotation by 0.5.
    EXPECT_NEAR(x, std::cos(rotation) - std::sin(rotation) + dx, 1e-12);
    EXPECT_EQ(z, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Maps, RotatedDimension,
                         ::testing::Values(DimMove{"Translation", 100.0, 0.0, 0.2},
                                           DimMove{"HalfRadianRotation", 0.0, 0.5, 0.7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeWrappers, DeclinedDimensionTransformChangesNothing)
{
    cDimRot dim(lcBlockAddDimRot(model));
    dim.SetVertex(0, 0, 1.0, 2.0, 0.0);
    dim.SetAngle(0.4);
    dim.TransformPoints(DeclineCallback);
    EXPECT_EQ(dim.GetAngle(), 0.4);
    // Property 4122 is the x of point 0, set to 1.0 above.
    EXPECT_EQ(lcPropGetFloat(dim.Handle(), 4122), 1.0);
    EXPECT_EQ(WalkCount(dim), 3);
}

TEST_F(ShapeWrappers, DimensionPointCountsByKindAndFlags)
{
    cDimOrd ordinate(lcBlockAddDimOrd(model));
    EXPECT_EQ(WalkCount(ordinate), 2);
    cDimAng angular(lcBlockAddDimAng(model));
    EXPECT_EQ(WalkCount(angular), 1) << "both flags false: only point 0";
    lcPropPutBool(angular.Handle(), LC_PROP_DIMANG_FLAG_4011, 1);
    // Point 0 is always there. Flag 4011 adds three points, giving 4, and flag 4012 adds four,
    // giving 5.
    EXPECT_EQ(WalkCount(angular), 4);
    lcPropPutBool(angular.Handle(), LC_PROP_DIMANG_FLAG_4011, 0);
    lcPropPutBool(angular.Handle(), LC_PROP_DIMANG_FLAG_4012, 1);
    EXPECT_EQ(WalkCount(angular), 5);
    lcPropPutBool(angular.Handle(), LC_PROP_DIMANG_FLAG_4011, 1);
    double x = 0, y = 0, z = 0;
    int32_t flag = 0;
    lcPropPutFloat(angular.Handle(), 4027, 6.0);
    // Index 4 exists only in the 4012 set, whose points take indices 1 to 4. Reading it with both
    // flags on shows that 4012 takes precedence over 4011.
    EXPECT_EQ(angular.GetVertex(4, x, y, z, flag), 5);
    EXPECT_EQ(x, 6.0) << "with both flags index 4 is the fourth point of the 4012 set";
}

// Each defining coordinate of a dimension has its getter and setter, which
// read and write that very property, the one the vertex walk reads.
template <class Dimension>
struct DimAccessor {
    // The property number is kept beside the two member pointers so that the test can read the
    // engine directly, without going through the getter under test.
    int32_t property;
    double (Dimension::*get)() const;
    void (Dimension::*set)(double);
};
// Pastes the number into both method names, so 4122 gives GetFloat4122 and SetFloat4122. The
// number is written once and cannot disagree with the methods it is checked against.
#define VQ_ACCESSOR(kind, property) DimAccessor<kind>{property, &kind::GetFloat##property, &kind::SetFloat##property}

// Takes the wrapper by value; the copy works on the same entity through its handle. The first two
// accessors must be the x and y of point 0, since the final walk expects the first two values
// there.
template <class Dimension>
void ExpectAccessors(Dimension dimension, const std::vector<DimAccessor<Dimension>>& accessors)
{
    // Each coordinate gets its own value: 10.5, 11.5, 12.5 and so on. A getter that read a
    // neighbouring property would thus show a different number. Halves are exact in a double, so
    // plain equality works.
    double value = 10.5;
    for (const DimAccessor<Dimension>& accessor : accessors) {
        (dimension.*accessor.set)(value);
        EXPECT_EQ(lcPropGetFloat(dimension.Handle(), accessor.property), value) << accessor.property;
        EXPECT_EQ((dimension.*accessor.get)(), value) << accessor.property;
        value += 1;
    }
    // The vertex walk reads what the setters wrote: point 0 is the first pair.
    double x = 0, y = 0, z = 0;
    int32_t flag = 0;
    // Returns 1, the index that follows point 0.
    ASSERT_EQ(dimension.GetVertex(0, x, y, z, flag), 1);
    EXPECT_EQ(x, 10.5);
    EXPECT_EQ(y, 11.5);
}

TEST_F(ShapeWrappers, EveryDimensionCoordinateHasItsGetterAndSetter)
{
    ExpectAccessors(cDimRot(lcBlockAddDimRot(model)),
                    {VQ_ACCESSOR(cDimRot, 4122), VQ_ACCESSOR(cDimRot, 4123), VQ_ACCESSOR(cDimRot, 4124),
                     VQ_ACCESSOR(cDimRot, 4125), VQ_ACCESSOR(cDimRot, 4126), VQ_ACCESSOR(cDimRot, 4127)});
    ExpectAccessors(cDimAli(lcBlockAddDimAli(model)),
                    {VQ_ACCESSOR(cDimAli, 4051), VQ_ACCESSOR(cDimAli, 4052), VQ_ACCESSOR(cDimAli, 4053),
                     VQ_ACCESSOR(cDimAli, 4054), VQ_ACCESSOR(cDimAli, 4055), VQ_ACCESSOR(cDimAli, 4056)});
    ExpectAccessors(cDimOrd(lcBlockAddDimOrd(model)), {VQ_ACCESSOR(cDimOrd, 4102), VQ_ACCESSOR(cDimOrd, 4103),
                                                       VQ_ACCESSOR(cDimOrd, 4104), VQ_ACCESSOR(cDimOrd, 4105)});
    ExpectAccessors(cDimRad(lcBlockAddDimRad(model)),
                    {VQ_ACCESSOR(cDimRad, 4086), VQ_ACCESSOR(cDimRad, 4087), VQ_ACCESSOR(cDimRad, 4088),
                     VQ_ACCESSOR(cDimRad, 4089), VQ_ACCESSOR(cDimRad, 4090), VQ_ACCESSOR(cDimRad, 4091)});
    ExpectAccessors(cDimDia(lcBlockAddDimDia(model)),
                    {VQ_ACCESSOR(cDimDia, 4071), VQ_ACCESSOR(cDimDia, 4072), VQ_ACCESSOR(cDimDia, 4073),
                     VQ_ACCESSOR(cDimDia, 4074), VQ_ACCESSOR(cDimDia, 4077), VQ_ACCESSOR(cDimDia, 4078)});
    // Kept in a variable, unlike the others, because its flags are tested after the coordinates.
    cDimAng angular(lcBlockAddDimAng(model));
    // The list starts with 4029 and 4030 because they hold point 0, although their numbers come
    // last.
    ExpectAccessors(angular,
                    {VQ_ACCESSOR(cDimAng, 4029), VQ_ACCESSOR(cDimAng, 4030), VQ_ACCESSOR(cDimAng, 4013),
                     VQ_ACCESSOR(cDimAng, 4014), VQ_ACCESSOR(cDimAng, 4015), VQ_ACCESSOR(cDimAng, 4016),
                     VQ_ACCESSOR(cDimAng, 4017), VQ_ACCESSOR(cDimAng, 4018), VQ_ACCESSOR(cDimAng, 4021),
                     VQ_ACCESSOR(cDimAng, 4022), VQ_ACCESSOR(cDimAng, 4023), VQ_ACCESSOR(cDimAng, 4024),
                     VQ_ACCESSOR(cDimAng, 4025), VQ_ACCESSOR(cDimAng, 4026), VQ_ACCESSOR(cDimAng, 4027),
                     VQ_ACCESSOR(cDimAng, 4028)});
    angular.SetFlag4011(true);
    EXPECT_TRUE(lcPropGetBool(angular.Handle(), LC_PROP_DIMANG_FLAG_4011));
    EXPECT_TRUE(angular.GetFlag4011());
    angular.SetFlag4012(true);
    // Turning 4011 off must leave 4012 on: the two flags are stored separately.
    angular.SetFlag4011(false);
    EXPECT_FALSE(angular.GetFlag4011());
    EXPECT_TRUE(angular.GetFlag4012());
}
#undef VQ_ACCESSOR

// ---- Triangulations, leaders, road plans, viewports, images

struct TinMove {
    // One shift in x for points that start at x = 5, with the x expected once the result is stored
    // as a whole number.
    const char* name;
    double dx;
    double expectedX;
};

class TinTransform : public RealEngineTest, public ::testing::WithParamInterface<TinMove> {};

TEST_P(TinTransform, WritesWholeNumbers)
{
    cTin tin(lcBlockAddTIN(model));
    for (int i = 0; i < 3; ++i)
        lcTinAddPoint(tin.Handle(), 0, 5.0, i, 1.0);
    ASSERT_EQ(tin.GetPointCount(), 3);
    EXPECT_EQ(WalkCount(tin), 3);
    OffsetCallback::dx = GetParam().dx;
    OffsetCallback::dy = 0.0;
    tin.TransformPoints(OffsetCallback::Move);
    // FirstPoint starts the walk and NextPoint takes no argument, so the wrapper itself remembers
    // the position. 5.4 is stored as 5 and 6.0 as 6.
    for (LcHandle p = tin.FirstPoint(); p != 0; p = tin.NextPoint())
        EXPECT_EQ(lcPropGetInt(p, LC_PROP_TINPOINT_X), GetParam().expectedX);
}

INSTANTIATE_TEST_SUITE_P(Offsets, TinTransform,
                         ::testing::Values(TinMove{"FourTenthsIsTruncatedAway", 0.4, 5},
                                           TinMove{"OneMoves", 1.0, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeWrappers, TinSetVertexAtTheCountAddsAPoint)
{
    cTin tin(lcBlockAddTIN(model));
    // The triangulation is empty, so index 0 equals the count and the point is appended.
    EXPECT_EQ(tin.SetVertex(0, 0, 1.0, 2.0, 3.0), -1);
    EXPECT_EQ(tin.GetPointCount(), 1);
    // Index 2 is past the count of 1 and nothing is added. The result is -1 in both cases, so only
    // the point count tells whether a point went in.
    EXPECT_EQ(tin.SetVertex(2, 0, 1.0, 2.0, 3.0), -1);
    EXPECT_EQ(tin.GetPointCount(), 1);
}

TEST_F(ShapeWrappers, LeaderTransformMovesOnlyTheAcceptedPoints)
{
    cLeader leader(lcBlockAddLeader(model));
    leader.PutFloat(LC_PROP_LEADER_X0, 1.0);
    leader.PutFloat(LC_PROP_LEADER_X1, 2.0);
    // Must come before the transform, as the callback declines only the call made while this is 0.
    DeclineFirst::calls = 0;
    // One declined point does not cancel the rest: the first x stays 1, the second goes from 2 to
    // 12, and the result is still nonzero.
    EXPECT_NE(leader.TransformPoints(DeclineFirst::Map), 0);
    EXPECT_EQ(leader.PropFloat(LC_PROP_LEADER_X0), 1.0);
    EXPECT_EQ(leader.PropFloat(LC_PROP_LEADER_X1), 12.0);
    EXPECT_EQ(WalkCount(leader), 4);
}

TEST_F(ShapeWrappers, RoadPlanAndViewportTransformsChangeNothing)
{
    cRoadPlan plan(lcBlockAddRPlan(model));
    cViewport viewport(lcBlockAddViewport(model));
    OffsetCallback::dx = 1.0;
    // The callback would accept the points, but neither kind supports the transform and both
    // answer -1.
    EXPECT_EQ(plan.TransformPoints(OffsetCallback::Move), -1);
    EXPECT_EQ(viewport.TransformPoints(OffsetCallback::Move), -1);
    // The walk ends at its first call, as a new road plan offers no vertex.
    EXPECT_EQ(WalkCount(plan), 0);
}

TEST_F(ShapeWrappers, ImageReferenceWalksTwoPointsAtZeroHeight)
{
    cImageRef image(lcBlockAddImageRef(model));
    image.PutFloat(LC_PROP_IMAGEREF_X1, 4.0);
    double x = 0, y = 0, z = 7;
    int32_t flag = 0;
    // Index 1 is the last point and still returns 2; the walk ends at the call after it. The 7 put
    // in z beforehand must be overwritten by 0.
    EXPECT_EQ(image.GetVertex(1, x, y, z, flag), 2);
    EXPECT_EQ(x, 4.0);
    EXPECT_EQ(z, 0.0);
    EXPECT_EQ(WalkCount(image), 2);
}

// ---- Construction lines, ECW images, insertion points

TEST_F(ShapeWrappers, ConstructionLineKeepsItsAngleModuloPi)
{
    cXline xline(lcBlockAddXline(model));
    const double angle = 2.0;
    xline.SetX(1.0);
    // The direction is stored both as a vector and as an angle, so both are given the same value
    // of 2.0.
    xline.PutFloat(LC_PROP_XLINE_DX, std::cos(angle));
    xline.PutFloat(LC_PROP_XLINE_DY, std::sin(angle));
    xline.SetAngle(angle);
    xline.PutBool(LC_PROP_XLINE_FLAG_3147, true);
    EXPECT_NE(xline.TransformPoints(IdentityCallback), 0);
    // A line without ends looks the same after half a turn, so the angle may come back as 2.0 or
    // as 2.0 - pi. The remainder by pi is 0 for either.
    EXPECT_NEAR(std::remainder(xline.GetAngle() - angle, kPi), 0.0, 1e-9);
    EXPECT_TRUE(xline.GetFlag3147()) << "written back as read";
    EXPECT_EQ(xline.GetX(), 1.0);
    EXPECT_EQ(xline.TransformPoints(DeclineCallback), 0);
}

TEST_F(ShapeWrappers, EcwImageWalksTwoPointsAndDoesNotMove)
{
    cECW image(lcBlockAddEcw(model));
    image.PutFloat(LC_PROP_ECW_X1, 3.0);
    EXPECT_EQ(WalkCount(image), 2);
    OffsetCallback::dx = 1.0;
    // Like the road plan and the viewport, the image answers -1 and keeps its coordinates,
    // although it does offer two points to the walk.
    EXPECT_EQ(image.TransformPoints(OffsetCallback::Move), -1);
    EXPECT_EQ(image.GetX1(), 3.0);
}

TEST_F(ShapeWrappers, InsertPointsOfPointLikeAndTextEntities)
{
    cText text;
    text.Add(model, QStringLiteral("T"), 1.0, 2.0, 0, 1.0, 1.0, 0.0, 0.0);
    cRect rect;
    // The lower-left corner is (2, 3) and the size 2 by 2, so the centre (3, 4) is the insertion
    // point expected below.
    rect.Add(model, 0, 2.0, 3.0, 2.0, 2.0, 0.0);
    cWText windowsText(lcBlockAddTextWin(model));
    windowsText.SetX(5.0);
    windowsText.SetY(6.0);
    const struct {
        LcHandle entity;
        int32_t code;
        double x, y;
    } cases[] = {
        {text.Handle(), LC_ENT_TEXT, 1.0, 2.0},
        {lcBlockAddCircle(model, 7.0, 8.0, 1.0), LC_ENT_CIRCLE, 7.0, 8.0},
        {rect.Handle(), LC_ENT_RECT, 3.0, 4.0},
        {windowsText.Handle(), LC_ENT_TEXTWIN, 5.0, 6.0},
    };
    for (const auto& c : cases) {
        lcPropPutFloat(c.entity, LC_PROP_ENT_Z, 9.0);
        double x = 0, y = 0, z = 0;
        // Called through the base wrapper, so the kind must be found from the entity itself. The
        // result is the entity's type code, where a multi-line text gives 0.
        EXPECT_EQ(cEnt(c.entity).GetInsertPoint(x, y, z), c.code);
        EXPECT_NEAR(x, c.x, 1e-12) << c.code;
        EXPECT_NEAR(y, c.y, 1e-12) << c.code;
        // z comes from the entity's own Z property, set to 9 above for each kind.
        EXPECT_EQ(z, 9.0) << c.code;
    }
}

} // namespace
