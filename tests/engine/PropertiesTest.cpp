// PropertiesTest.cpp: the property store of the engine through the C
// interface: defaults of a new drawing, round trips of numbers the engine
// does not interpret, conversions between accessors, handles read as text,
// engine-wide settings and unknown handles.
#include "EngineFixture.h"

#include <cmath>
#include <map>

using namespace enginetest;

namespace {

// Writes and reads numbered properties on drawings, layers, styles, views, entities and the engine
// itself (handle 0), and compares what comes back. The tests cover values the engine only stores,
// values it derives from one another, and the defaults that unknown or deleted objects answer.
// Most work on the fixture's drawing and its model space; some make a new drawing or a window
// first. The last test bypasses the binding and asks the loaded library to list an object's
// property numbers.
class Properties : public EngineTest {};

TEST_F(Properties, NewDrawingKeepsSettingsWrittenBeforeNewAndStartsWithTheGridOff)
{
    // These writes come before lcDrwNew on purpose: the same values are read after it, under the
    // same drawing handle, to show that starting afresh does not reset them.
    lcPropPutInt(drw, 414, 0xFFFFFF);
    lcPropPutInt(drw, 416, 0);
    lcPropPutInt(drw, 418, 255);
    lcPropPutInt(drw, 429, 35);
    lcPropPutFloat(drw, 430, 2.0);
    ASSERT_NE(lcDrwNew(drw, QString(), 0), 0);
    model = lcPropGetHandle(drw, 518);   // a fresh model space
    EXPECT_EQ(Str(drw, 402), QStringLiteral(" ")) << "no file name reads as one blank";
    EXPECT_EQ(lcPropGetInt(drw, 414), 0xFFFFFF);
    EXPECT_EQ(lcPropGetInt(drw, 416), 0);
    EXPECT_EQ(lcPropGetInt(drw, 418), 255);
    EXPECT_EQ(lcPropGetInt(drw, 429), 35);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(drw, 430), 2.0);
    // The view is fetched after the new drawing was made, and it must point at the new model space
    // rather than the former one.
    const LcHandle view = lcPropGetHandle(drw, 517);
    ASSERT_NE(view, 0u);
    EXPECT_FALSE(lcPropGetBool(view, 1381));
    EXPECT_EQ(lcPropGetHandle(view, 1355), model);
    // Writing an empty name gives the same single blank, so code that wants to know whether a
    // drawing has a file cannot test for an empty text.
    lcPropPutStr(drw, 402, QString());
    EXPECT_EQ(Str(drw, 402), QStringLiteral(" "));
}

TEST_F(Properties, FreshStartHasTheStandardTables)
{
    const LcHandle zero = lcDrwGetObjectByName(drw, 1, QStringLiteral("0"));
    ASSERT_NE(zero, 0u);
    // Two different properties of the drawing lead to the same layer object, so the handles are
    // compared and not the names.
    EXPECT_EQ(lcPropGetHandle(drw, 511), zero);
    EXPECT_EQ(lcPropGetHandle(drw, 531), zero);
    EXPECT_EQ(Str(zero, 1125), QStringLiteral("7"));
    for (const char* name : {"ByLayer", "ByBlock", "Continuous"})
        EXPECT_NE(lcDrwGetObjectByName(drw, 2, QString::fromLatin1(name)), 0u) << name;
    EXPECT_NE(lcDrwGetObjectByName(drw, 3, QStringLiteral("Standard")), 0u);
    // Code that walks the blocks from the first one relies on this order.
    EXPECT_EQ(lcDrwGetFirstObject(drw, 5), model) << "the first block is the model space";
    EXPECT_EQ(lcDrwCountObjects(drw, 7), 1);
    EXPECT_EQ(Str(drw, 501), QStringLiteral("ByLayer")) << "current colour text";
}

struct StoredCase {
    const char* name;
    int number;
};

// Numbers the system writes and reads back without the engine giving them a
// meaning; each object kind must keep them with their type.
TEST_F(Properties, UnknownNumbersRoundTripWithTheirType)
{
    const LcHandle layer = lcDrwAddLayer(drw, QStringLiteral("L"), QStringLiteral("1"), 0, 0);
    const LcHandle style = lcDrwGetObjectByName(drw, 3, QStringLiteral("Standard"));
    const LcHandle view = lcPropGetHandle(drw, 517);
    const LcHandle point = lcBlockAddPoint(model, 1, 2);
    // One object of each of five kinds: drawing, layer, text style, view and entity.
    const LcHandle objects[] = {drw, layer, style, view, point};
    for (LcHandle object : objects) {
        SCOPED_TRACE(object);
        // Everything is written before anything is read, so a write that disturbed a neighbouring
        // number would show.
        lcPropPutInt(object, 9001, -17);
        lcPropPutBool(object, 9002, 1);
        lcPropPutFloat(object, 9003, 2.5);
        // The accents check that text outside ASCII survives the trip through the interface.
        lcPropPutStr(object, 9004, QStringLiteral("été"));
        lcPropPutHandle(object, 9005, layer);
        EXPECT_EQ(lcPropGetInt(object, 9001), -17);
        EXPECT_TRUE(lcPropGetBool(object, 9002));
        EXPECT_DOUBLE_EQ(lcPropGetFloat(object, 9003), 2.5);
        EXPECT_EQ(Str(object, 9004), QStringLiteral("été"));
        EXPECT_EQ(lcPropGetHandle(object, 9005), layer);
        // Another accessor converts.
        EXPECT_DOUBLE_EQ(lcPropGetFloat(object, 9001), -17.0);
        // 2.5 becomes 2, the fraction being dropped.
        EXPECT_EQ(lcPropGetInt(object, 9003), 2) << "a real read as int is truncated";
        EXPECT_TRUE(lcPropGetBool(object, 9001));
        EXPECT_EQ(lcPropGetInt(object, 9002), 1);
        // Property 9005 holds the handle of the layer added above, whose name is "L".
        EXPECT_EQ(Str(object, 9005), QStringLiteral("L")) << "a handle read as text names the object";
        // Never written: defaults.
        EXPECT_EQ(lcPropGetInt(object, 9999), 0);
        EXPECT_EQ(Str(object, 9999), QString());
    }
    // Numbers the Parts leave to the engine, on the objects that carry them.
    const StoredCase entityNumbers[] = {{"3001", 3001}, {"3009", 3009}, {"3010", 3010}, {"3011", 3011},
                                        {"3019", 3019}, {"3022", 3022}, {"3105", 3105}, {"3108", 3108}};
    for (const StoredCase& c : entityNumbers) {
        // The write and the read use the same accessor, so only storage is tested here and not
        // conversion.
        lcPropPutInt(point, c.number, 77);
        EXPECT_EQ(lcPropGetInt(point, c.number), 77) << c.name;
    }
    for (int number : {414, 416, 418, 560}) {
        lcPropPutInt(drw, number, 123);
        EXPECT_EQ(lcPropGetInt(drw, number), 123) << number;
    }
    for (int number : {1018, 1019, 1020}) {
        lcPropPutInt(layer, number, 5);
        EXPECT_EQ(lcPropGetInt(layer, number), 5) << number;
    }
    for (int number : {1177, 1178, 1179, 1180, 1184, 1185}) {
        // 0.75 is exact in binary, so a store that kept full doubles gives it back unchanged.
        lcPropPutFloat(style, number, 0.75);
        EXPECT_DOUBLE_EQ(lcPropGetFloat(style, number), 0.75) << number;
    }
}

TEST_F(Properties, PropertyNumberZeroIsNeverStored)
{
    const LcHandle point = lcBlockAddPoint(model, 0, 0);
    lcPropPutInt(point, 0, 5);
    // Reads the default of a number that was never written, although 5 was just put there.
    EXPECT_EQ(lcPropGetInt(point, 0), 0);
}

TEST_F(Properties, EngineWideSettingsKeepOnlyTheirOwnNumbers)
{
    // The folder is a text, the next a flag and the third an integer, so handle 0 is shown to keep
    // more than one type.
    const QString folder = QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/");
    lcPropPutStr(0, 11, folder);
    lcPropPutBool(0, 42, 1);
    lcPropPutInt(0, 429, 35);
    EXPECT_EQ(Str(0, 11), folder);
    EXPECT_TRUE(lcPropGetBool(0, 42));
    EXPECT_EQ(lcPropGetInt(0, 429), 35);
    // A layer write on a null handle (an unbound wrapper) is ignored.
    const LcHandle zero = lcDrwGetObjectByName(drw, 1, QStringLiteral("0"));
    lcPropPutHandle(0, 3013, zero);
    EXPECT_EQ(lcPropGetHandle(0, 3013), 0u);
    // An entity's property written on handle 0 must read back as zero; otherwise a write through
    // an empty handle would leak into the settings shared by the whole engine.
    lcPropPutFloat(0, 3035, 4.0);
    EXPECT_EQ(lcPropGetFloat(0, 3035), 0.0);
}

TEST_F(Properties, EngineWide531IsLayerZeroOfTheFocusedDrawing)
{
    const LcHandle wnd = lcCreateWindow(nullptr, 263, 0, 0, 100, 100);
    ASSERT_NE(wnd, 0u);
    // Passing the window here ties it to the drawing: its properties 302 and 303 then give the
    // drawing's view and model space.
    ASSERT_NE(lcDrwNew(drw, QString(), wnd), 0);
    EXPECT_EQ(lcPropGetHandle(wnd, 302), lcPropGetHandle(drw, 517));
    EXPECT_EQ(lcPropGetHandle(wnd, 303), lcPropGetHandle(drw, 518));
    // Handle 0 names no drawing, so the window must have the focus before 531 can be resolved
    // through it.
    lcWndSetFocus(wnd);
    EXPECT_EQ(lcPropGetHandle(0, 531), lcDrwGetObjectByName(drw, 1, QStringLiteral("0")));
}

TEST_F(Properties, HandleReadAsTextGivesTheName)
{
    const LcHandle layer = lcDrwGetObjectByName(drw, 1, QStringLiteral("0"));
    const LcHandle continuous = lcDrwGetObjectByName(drw, 2, QStringLiteral("Continuous"));
    // Read as a handle, the property gives the line type object; read as text, it gives that
    // object's name.
    EXPECT_EQ(lcPropGetHandle(layer, 1131), continuous);
    EXPECT_EQ(Str(layer, 1131), QStringLiteral("Continuous"));
}

TEST_F(Properties, KindNumberOfTableObjects)
{
    struct Row {
        int kind;
        const char* name;
    } rows[] = {{1, "0"}, {2, "Continuous"}, {3, "Standard"}};
    // The kind number serves twice: it selects the table to search, and the object found must
    // report it back as its type.
    for (const Row& r : rows)
        EXPECT_EQ(lcPropGetInt(lcDrwGetObjectByName(drw, r.kind, QString::fromLatin1(r.name)), 3026), r.kind);
    // A block reports 5 and a view 7, the same numbers that select their tables in the calls that
    // list or count objects.
    EXPECT_EQ(lcPropGetInt(model, 3026), 5);
    EXPECT_EQ(lcPropGetInt(lcPropGetHandle(drw, 517), 3026), 7);
}

TEST_F(Properties, LayerColourTextIndexAndValueStayConsistent)
{
    const LcHandle layer = lcDrwAddLayer(drw, QStringLiteral("C"), QStringLiteral("255,0,0"), 0, 3);
    // Red sits in the lowest byte, so 255,0,0 packs to 0x0000FF.
    EXPECT_EQ(lcPropGetInt(layer, 1128), 0x0000FF);
    EXPECT_EQ(lcPropGetInt(layer, 1127), 1) << "nearest index of pure red";
    EXPECT_EQ(lcPropGetInt(layer, 1132), 3);
    // One colour is seen as text, index and packed value. Writing the index must replace the other
    // two: 5 gives the text "5" and a packed blue.
    lcPropPutInt(layer, 1127, 5);
    EXPECT_EQ(Str(layer, 1125), QStringLiteral("5"));
    EXPECT_EQ(lcPropGetInt(layer, 1128), 0xFF0000) << "blue packed as 0x00BBGGRR";
    // Taken from the lowest byte up, 0x99, 0x66 and 0x33 are 153, 102 and 51, which is the red,
    // green, blue order of the text.
    lcPropPutInt(layer, 1128, 0x00336699);
    EXPECT_EQ(Str(layer, 1125), QStringLiteral("153,102,51"));
    lcPropPutStr(layer, 1125, QStringLiteral("ByLayer"));
    EXPECT_EQ(Str(layer, 1125), QStringLiteral("ByLayer")) << "accepted, drawn as colour 7";
    EXPECT_EQ(lcPropGetInt(layer, 1127), 7);
}

TEST_F(Properties, UnknownHandlesAnswerDefaultsAndIgnoreWrites)
{
    // A number assumed to lie beyond the handles a test run gives out.
    const LcHandle stale = 0x7FFFFFF0;
    EXPECT_EQ(lcPropGetInt(stale, 3026), 0);
    EXPECT_EQ(lcPropGetFloat(stale, 3308), 0.0);
    EXPECT_FALSE(lcPropGetBool(stale, 1135));
    EXPECT_EQ(Str(stale, 1002), QString());
    EXPECT_EQ(lcPropGetHandle(stale, 3013), 0u);
    // A refused write answers 0, which lets a caller notice it.
    EXPECT_EQ(lcPropPutInt(stale, 3016, 1), 0);
    EXPECT_EQ(lcBlockGetFirstEnt(stale), 0u);
    EXPECT_EQ(lcDrwGetFirstObject(stale, 1), 0u);
    EXPECT_EQ(lcPlineAddVer(stale, 0, 1, 1), 0u);
    EXPECT_EQ(lcBlockAddPoint(stale, 1, 1), 0u);
    EXPECT_EQ(lcDrwNew(stale, QString(), 0), 0);
    EXPECT_EQ(lcEntErase(stale, 1), 0);
    EXPECT_EQ(lcDrwGetEntByID(stale, 1), 0u);
    // A vertex handle given where a polyline is expected.
    const LcHandle pl = Polyline({{0, 0}, {1, 0}}, false);
    // This handle is alive but of the wrong kind, so a check that a handle merely exists would not
    // be enough to refuse it.
    const LcHandle v = lcPlineGetVer(pl, 0);
    EXPECT_EQ(lcPlineGetVer(v, 0), 0u);
    EXPECT_EQ(lcPropGetInt(v, 3302), 0);
}

TEST_F(Properties, DeletedDrawingAnswersDefaults)
{
    // A second drawing is used so that the fixture's own stays whole.
    const LcHandle other = lcCreateDrawing();
    const LcHandle otherModel = lcPropGetHandle(other, 518);
    const LcHandle point = lcBlockAddPoint(otherModel, 3, 4);
    // Proves the point was readable before the deletion; without it, the zero read afterwards
    // would mean nothing.
    ASSERT_DOUBLE_EQ(lcPropGetFloat(point, 3102), 3.0);
    lcDeleteDrawing(other);
    EXPECT_EQ(lcPropGetFloat(point, 3102), 0.0);
    EXPECT_EQ(lcBlockGetFirstEnt(otherModel), 0u);
    EXPECT_EQ(lcPropGetInt(other, 414), 0);
}

TEST_F(Properties, TextsRotateThroughSeveralBuffers)
{
    const LcHandle zero = lcDrwGetObjectByName(drw, 1, QStringLiteral("0"));
    // The returned pointers refer to text held by the engine, so both are kept raw and turned into
    // strings only after the second call. A caller that keeps a text for longer should copy it.
    const LcText a = lcPropGetStr(zero, 1002);
    const LcText b = lcPropGetStr(drw, 501);
    EXPECT_EQ(QString::fromUtf16(a), QStringLiteral("0")) << "the first text survives a second call";
    EXPECT_EQ(QString::fromUtf16(b), QStringLiteral("ByLayer"));
}

} // namespace

#include <dlfcn.h>

namespace {

class PropertyList : public EngineTest {};

// lcPropCount / lcPropNumber are not in the binding's table: reach them in
// the loaded library itself.
TEST_F(PropertyList, ListsInterpretedThenStoredNumbers)
{
    // RTLD_NOLOAD gives a handle to the library already in the process, and null if it is not
    // loaded. The functions found therefore see the same objects as the binding, and the dlclose
    // at the end just gives back this extra reference.
    void* lib = dlopen(VELQUEN_TEST_PROGRAM_DIR "/libvelcad.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto count = reinterpret_cast<int32_t (*)(LcHandle)>(dlsym(lib, "lcPropCount"));
    auto number = reinterpret_cast<int32_t (*)(LcHandle, int32_t, LcBool*)>(dlsym(lib, "lcPropNumber"));
    ASSERT_TRUE(count && number);
    const LcHandle point = lcBlockAddPoint(model, 0, 0);
    lcPropPutInt(point, 3001, 9);
    // Maps each listed number to whether it is computed, that is, read only.
    std::map<int, bool> numbers;
    for (int i = 0; i < count(point); ++i) {
        LcBool computed = 0;
        const int n = number(point, i, &computed);
        numbers[n] = computed != 0;
    }
    // Presence is checked before the flag because indexing a map inserts a missing key as false,
    // which would let the next check pass for a number that was not listed.
    EXPECT_EQ(numbers.count(3102), 1u);
    EXPECT_FALSE(numbers[3102]);
    EXPECT_TRUE(numbers[3026]) << "the type is read only";
    EXPECT_EQ(numbers.count(3001), 1u) << "stored numbers are listed too";
    // Valid indices run from 0 to count - 1, so the count itself is one too far and answers 0. The
    // flag pointer may be null here.
    EXPECT_EQ(number(point, count(point), nullptr), 0);
    EXPECT_EQ(count(0x7FFFFFF0), 0);
    dlclose(lib);
}

} // namespace
