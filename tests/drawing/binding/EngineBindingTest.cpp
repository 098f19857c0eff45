// EngineBindingTest.cpp: the binding of the CAD engine: loading by absolute
// path only, every function reaching its own entry point, and the defaults
// answered with no library, with a library that lacks names, and after
// unloading.
#include "drawing/binding/EngineBinding.h"

#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <set>
#include <string>
#include <vector>

namespace {

const QString kStubDir = QStringLiteral(VELQUEN_TEST_ENGINE_STUB_DIR);

QString PartialStub()
{
    return kStubDir + QStringLiteral("/libvq_partial_engine_stub.so");
}

QString FullStub()
{
    return kStubDir + QStringLiteral("/libvq_full_engine_stub.so");
}

// The path is absolute, so the load fails because the file does not exist and not because of the
// rule against relative paths.
const QString kMissingLibrary = QStringLiteral("/nonexistent/velquen/libvelcad.so");

// The slot of a name, -1 when it has none.
int SlotOf(const std::string& name)
{
    for (int i = 0; i < kCadEngineSlotCount; ++i)
        if (name == CadEngineSlotName(i))
            return i;
    return -1;
}

// The code that the full stub answers for an entry point: its slot + 1.
double StubCode(const std::string& name)
{
    // Adding 1 keeps slot 0 apart from the default answer 0: lcInitialize in slot 0 gives 1,
    // lcPropGetStr in slot 13 gives 14. A name that is not in the table gives -1 + 1 = 0, which a
    // call that reached the full stub does not answer.
    return SlotOf(name) + 1;
}

// A text answer as a code: 0 for null, the stub's code when it is the
// entry point's own name, -1 for anything else.
double TextCode(LcText text, const char* name)
{
    if (!text)
        return 0;
    // The stub answers a text with the name of the entry point that was reached, so a call that
    // landed in another slot yields a different text. The -1 then matches neither a default, which
    // is 0, nor a code, which is at least 1.
    return QString::fromUtf16(text) == QLatin1String(name) ? StubCode(name) : -1;
}

// The code recorded by the last function without a result that reached the
// full stub; 0 when the stub is not loaded or nothing reached it.
double TakeLastCall()
{
    // RTLD_NOLOAD gives a handle only when the stub is already in the process. Without it this
    // helper would load the stub itself, and the checks made after unloading would no longer see
    // an unloaded library.
    void* library = dlopen(QFile::encodeName(FullStub()).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return 0;
    auto take = reinterpret_cast<int32_t (*)()>(dlsym(library, "stubTakeLastCall"));
    // The -1 marks a stub that is loaded but lacks the reading function, so that this is not
    // mistaken for "nothing was called".
    const double code = take ? take() : -1;
    // A successful dlopen with RTLD_NOLOAD still adds a reference. Without this dlclose the stub
    // would stay mapped after UnloadCadEngine, and later calls here would still find it.
    dlclose(library);
    return code;
}

// Ties the name of an entry point to a call of the function with that name. The expected code is
// worked out from the name and the actual one from the call, so a function wired to another slot
// answers the wrong code. The lambdas capture nothing, which lets them convert to the plain
// function pointer.
struct EntryCall {
    const char* name;
    double (*call)();
    // The quarter shows that a real crossed as a real: an answer cut to an integer on the way
    // would lose it. Rows that leave the field out get false.
    bool real = false; // the full stub adds 0.25 to the code of a real
};

// One call of every function of lcapi.h, with null and zero arguments,
// answering its result as a code.
const std::vector<EntryCall>& EveryEntryPoint()
{
    // Functions with a result have it converted to double, texts go through TextCode, and
    // functions without a result are called first and then asked about through TakeLastCall. The
    // number of rows matters as well: EveryFunctionReachesItsOwnEntryPoint compares it with the
    // number of slots the full stub fills, so a new entry point needs its row here together with
    // its export in the stub.
    static const std::vector<EntryCall> calls = {
        {"lcInitialize", [] { return double(lcInitialize()); }},
        {"lcUninitialize", [] { return double(lcUninitialize(0)); }},
        {"lcStrFileLoad", [] { return double(lcStrFileLoad(nullptr)); }},
        {"lcGetErrorCode", [] { return double(lcGetErrorCode()); }},
        {"lcPropGetBool", [] { return double(lcPropGetBool(0, 0)); }},
        {"lcPropGetInt", [] { return double(lcPropGetInt(0, 0)); }},
        {"lcPropGetFloat", [] { return double(lcPropGetFloat(0, 0)); }, true},
        {"lcPropGetStr", [] { return TextCode(lcPropGetStr(0, 0), "lcPropGetStr"); }},
        {"lcPropGetHandle", [] { return double(lcPropGetHandle(0, 0)); }},
        {"lcPropPutBool", [] { return double(lcPropPutBool(0, 0, 0)); }},
        {"lcPropPutInt", [] { return double(lcPropPutInt(0, 0, 0)); }},
        {"lcPropPutFloat", [] { return double(lcPropPutFloat(0, 0, 0)); }},
        {"lcPropPutStr", [] { return double(lcPropPutStr(0, 0, nullptr)); }},
        {"lcPropPutHandle", [] { return double(lcPropPutHandle(0, 0, 0)); }},
        {"lcCreateDrawing", [] { return double(lcCreateDrawing()); }},
        {"lcDeleteDrawing", [] { return double(lcDeleteDrawing(0)); }},
        {"lcDrwNew", [] { return double(lcDrwNew(0, nullptr, 0)); }},
        {"lcDrwLoad", [] { return double(lcDrwLoad(0, nullptr, nullptr, 0)); }},
        {"lcDrwInsert", [] { return double(lcDrwInsert(0, nullptr, 0, nullptr)); }},
        {"lcDrwSave", [] { return double(lcDrwSave(0, nullptr, 0, 0)); }},
        {"lcDrwPurge", [] { return double(lcDrwPurge(0)); }},
        {"lcDrwRegenViews", [] { return double(lcDrwRegenViews(0, 0)); }},
        {"lcDrwAddLayer", [] { return double(lcDrwAddLayer(0, nullptr, nullptr, 0, 0)); }},
        {"lcDrwAddTextStyle", [] { return double(lcDrwAddTextStyle(0, nullptr, nullptr)); }},
        {"lcDrwAddBlock", [] { return double(lcDrwAddBlock(0, nullptr, 0, 0)); }},
        {"lcDrwAddBlockFromDrw", [] { return double(lcDrwAddBlockFromDrw(0, nullptr, 0, 0, 0)); }},
        {"lcDrwAddBlockFile", [] { return double(lcDrwAddBlockFile(0, nullptr, nullptr, 0, 0)); }},
        {"lcDrwDeleteObject", [] { return double(lcDrwDeleteObject(0, 0)); }},
        {"lcDrwGetFirstObject", [] { return double(lcDrwGetFirstObject(0, 0)); }},
        {"lcDrwGetNextObject", [] { return double(lcDrwGetNextObject(0, 0)); }},
        {"lcDrwGetObjectByID", [] { return double(lcDrwGetObjectByID(0, 0, 0)); }},
        {"lcDrwGetObjectByName", [] { return double(lcDrwGetObjectByName(0, 0, nullptr)); }},
        {"lcDrwCountObjects", [] { return double(lcDrwCountObjects(0, 0)); }},
        {"lcDrwGetEntByID", [] { return double(lcDrwGetEntByID(0, 0)); }},
        {"lcDrwClearXData", [] { return double(lcDrwClearXData(0)); }},
        {"lcDrwSortObjects", [] { return double(lcDrwSortObjects(0, 0)); }},
        {"lcLayerClear", [] { return double(lcLayerClear(0, 0)); }},
        {"lcBlockClear", [] { return double(lcBlockClear(0, 0)); }},
        {"lcViewRegen", [] { return double(lcViewRegen(0, 0)); }},
        {"lcViewGetEntsByRect", [] { return double(lcViewGetEntsByRect(0, 0, 0, 0, 0, 0, 0)); }},
        {"lcViewGetEntity", [] { return double(lcViewGetEntity(0)); }},
        {"lcBlockAddPoint", [] { return double(lcBlockAddPoint(0, 0, 0)); }},
        {"lcBlockAddPolyline", [] { return double(lcBlockAddPolyline(0, 0, 0, 0)); }},
        {"lcBlockAddRect", [] { return double(lcBlockAddRect(0, 0, 0, 0, 0, 0, 0)); }},
        {"lcBlockAddText2", [] { return double(lcBlockAddText2(0, nullptr, 0, 0, 0, 0, 0, 0, 0)); }},
        {"lcBlockAddBlockRef", [] { return double(lcBlockAddBlockRef(0, 0, 0, 0, 0, 0)); }},
        {"lcBlockAddHatch", [] { return double(lcBlockAddHatch(0, nullptr, nullptr, 0, 0)); }},
        {"lcBlockAddClone", [] { return double(lcBlockAddClone(0, 0)); }},
        {"lcBlockGetFirstEnt", [] { return double(lcBlockGetFirstEnt(0)); }},
        {"lcBlockGetNextEnt", [] { return double(lcBlockGetNextEnt(0, 0)); }},
        {"lcBlockUnselect", [] { return double(lcBlockUnselect(0)); }},
        {"lcBlockSelectEnt", [] { return double(lcBlockSelectEnt(0, 0, 0)); }},
        {"lcBlockSelMove", [] { return double(lcBlockSelMove(0, 0, 0, 0, 0)); }},
        {"lcBlockGetFirstSel", [] { return double(lcBlockGetFirstSel(0)); }},
        {"lcBlockGetNextSel", [] { return double(lcBlockGetNextSel(0)); }},
        {"lcEntErase", [] { return double(lcEntErase(0, 0)); }},
        {"lcEntRotate", [] { return double(lcEntRotate(0, 0, 0, 0)); }},
        {"lcEntExplode", [] { return double(lcEntExplode(0, 0)); }},
        {"lcEntToBottom", [] { return double(lcEntToBottom(0)); }},
        {"lcEntUpdate", [] { return double(lcEntUpdate(0)); }},
        {"lcEntCopyBase", [] { return double(lcEntCopyBase(0, 0)); }},
        {"lcPlineAddVer", [] { return double(lcPlineAddVer(0, 0, 0, 0)); }},
        {"lcPlineAddVer2", [] { return double(lcPlineAddVer2(0, 0, 0, 0, 0, 0, 0)); }},
        {"lcPlineGetVer", [] { return double(lcPlineGetVer(0, 0)); }},
        {"lcPlineGetVertices", [] { return double(lcPlineGetVertices(0, nullptr, 0)); }},
        {"lcPlineGetNextVer", [] { return double(lcPlineGetNextVer(0, 0)); }},
        {"lcPlineGetSeg", [] { return double(lcPlineGetSeg(0, 0, 0, 0)); }},
        {"lcPlineReverse", [] { return double(lcPlineReverse(0)); }},
        {"lcPlineSimple", [] { return double(lcPlineSimple(0, 0, 0)); }},
        {"lcMlineGetVer", [] { return double(lcMlineGetVer(0, 0)); }},
        {"lcBlkRefGetFirstAtt", [] { return double(lcBlkRefGetFirstAtt(0)); }},
        {"lcBlkRefGetNextAtt", [] { return double(lcBlkRefGetNextAtt(0, 0)); }},
        {"lcHatchBoundStart", [] { return double(lcHatchBoundStart(0)); }},
        {"lcHatchBoundPoint", [] { return double(lcHatchBoundPoint(0, 0, 0)); }},
        {"lcHatchBoundEndLoop", [] { return double(lcHatchBoundEndLoop(0)); }},
        {"lcHatchBoundEnd", [] { return double(lcHatchBoundEnd(0)); }},
        {"lcHatchGetLoopSize", [] { return double(lcHatchGetLoopSize(0, 0)); }},
        {"lcHatchGetPoint", [] { return double(lcHatchGetPoint(0, 0, nullptr, nullptr)); }},
        {"lcTinAddPoint", [] { return double(lcTinAddPoint(0, 0, 0, 0, 0)); }},
        {"lcTinPointGetFirst", [] { return double(lcTinPointGetFirst(0)); }},
        {"lcTinPointGetNext", [] { return double(lcTinPointGetNext(0, 0)); }},
        {"lcBlockAddTIN", [] { return double(lcBlockAddTIN(0)); }},
        {"lcBlkRefAddAtt", [] { return double(lcBlkRefAddAtt(0, nullptr, nullptr, nullptr, 0, 0, 0, 0)); }},
        {"lcBlockAddLine", [] { return double(lcBlockAddLine(0, 0, 0, 0, 0)); }},
        {"lcBlockAddCircle", [] { return double(lcBlockAddCircle(0, 0, 0, 0)); }},
        {"lcBlockAddArc", [] { return double(lcBlockAddArc(0, 0, 0, 0, 0, 0)); }},
        {"lcBlockAddEllipse", [] { return double(lcBlockAddEllipse(0, 0, 0, 0, 0, 0)); }},
        {"lcBlockAddMText", [] { return double(lcBlockAddMText(0, nullptr, 0, 0, 0, 0, 0)); }},
        {"lcBlockAddFace", [] { return double(lcBlockAddFace(0)); }},
        {"lcBlockAddMline", [] { return double(lcBlockAddMline(0, 0)); }},
        {"lcMlineAddVer", [] { return double(lcMlineAddVer(0, 0, 0, 0)); }},
        {"lcBlockAddXline", [] { return double(lcBlockAddXline(0)); }},
        {"lcBlockAddTextWin", [] { return double(lcBlockAddTextWin(0)); }},
        {"lcBlockAddArcText", [] { return double(lcBlockAddArcText(0)); }},
        {"lcBlockAddImageRef", [] { return double(lcBlockAddImageRef(0)); }},
        {"lcBlockAddEcw", [] { return double(lcBlockAddEcw(0)); }},
        {"lcBlockAddViewport", [] { return double(lcBlockAddViewport(0)); }},
        {"lcBlockAddBezier", [] { return double(lcBlockAddBezier(0)); }},
        {"lcBlockAddLeader", [] { return double(lcBlockAddLeader(0)); }},
        {"lcBlockAddRPlan", [] { return double(lcBlockAddRPlan(0)); }},
        {"lcBlockAddDimRot", [] { return double(lcBlockAddDimRot(0)); }},
        {"lcBlockAddDimAli", [] { return double(lcBlockAddDimAli(0)); }},
        {"lcBlockAddDimOrd", [] { return double(lcBlockAddDimOrd(0)); }},
        {"lcBlockAddDimRad", [] { return double(lcBlockAddDimRad(0)); }},
        {"lcBlockAddDimDia", [] { return double(lcBlockAddDimDia(0)); }},
        {"lcBlockAddDimAng", [] { return double(lcBlockAddDimAng(0)); }},
        {"lcCreateWindow", [] { return double(lcCreateWindow(nullptr, 0, 0, 0, 0, 0)); }},
        {"lcWndResize", [] { return double(lcWndResize(0, 0, 0, 0, 0)); }},
        {"lcWndRedraw", [] { return double(lcWndRedraw(0)); }},
        {"lcWndSetFocus", [] { return double(lcWndSetFocus(0)); }},
        {"lcWndExeCommand", [] { return double(lcWndExeCommand(0, 0, 0)); }},
        {"lcWndStopCommand", [] { return double(lcWndStopCommand(0)); }},
        {"lcWndCoordFromDrw", [] { return double(lcWndCoordFromDrw(0, 0, 0, nullptr, nullptr)); }},
        {"lcWndSetCmdwin", [] { return double(lcWndSetCmdwin(0, 0)); }},
        {"lcWndSetPropwin", [] { return double(lcWndSetPropwin(0, 0)); }},
        {"lcCreatePropwin", [] { return double(lcCreatePropwin(nullptr, 0, 0, 0, 0)); }},
        {"lcPropwinResize", [] { return double(lcPropwinResize(0, 0, 0, 0, 0)); }},
        {"lcPropwinUpdate", [] { return double(lcPropwinUpdate(0, 0)); }},
        {"lcCmdwinResize", [] { return double(lcCmdwinResize(0, 0, 0, 0, 0)); }},
        {"lcCmdSetFocus", [] { return double(lcCmdSetFocus(0)); }},
        {"lcCreateCommand", [] { return double(lcCreateCommand(0, 0, nullptr, 0)); }},
        {"lcCmdExit", [] { return double(lcCmdExit()); }},
        {"lcCmdPrompt", [] { return double(lcCmdPrompt(0, nullptr)); }},
        {"lcCmdRedraw", [] { return double(lcCmdRedraw(0)); }},
        {"lcCmdRegen", [] { return double(lcCmdRegen(0, 0)); }},
        {"lcCmdClearPoints", [] { return double(lcCmdClearPoints(0)); }},
        {"lcCmdAddPoint", [] { return double(lcCmdAddPoint(0, 0, 0, 0)); }},
        {"lcCmdGetPoint", [] { return double(lcCmdGetPoint(0, 0, nullptr, nullptr)); }},
        {"lcCmdDrawPickbox", [] { return double(lcCmdDrawPickbox(0, 0, 0)); }},
        {"lcEventsEnable", [] { lcEventsEnable(0); return TakeLastCall(); }},
        {"lcEventReturnCode", [] { lcEventReturnCode(0); return TakeLastCall(); }},
        {"lcOnEventMouseMove", [] { lcOnEventMouseMove(nullptr); return TakeLastCall(); }},
        {"lcOnEventMouseDown", [] { lcOnEventMouseDown(nullptr); return TakeLastCall(); }},
        {"lcOnEventMouseUp", [] { lcOnEventMouseUp(nullptr); return TakeLastCall(); }},
        {"lcOnEventMouseDblClk", [] { lcOnEventMouseDblClk(nullptr); return TakeLastCall(); }},
        {"lcOnEventMouseSnap", [] { lcOnEventMouseSnap(nullptr); return TakeLastCall(); }},
        {"lcOnEventMouseLeave", [] { lcOnEventMouseLeave(nullptr); return TakeLastCall(); }},
        {"lcOnEventMouseWheel", [] { lcOnEventMouseWheel(nullptr); return TakeLastCall(); }},
        {"lcOnEventKeyDown", [] { lcOnEventKeyDown(nullptr); return TakeLastCall(); }},
        {"lcOnEventPaint", [] { lcOnEventPaint(nullptr); return TakeLastCall(); }},
        {"lcOnEventZoom", [] { lcOnEventZoom(nullptr); return TakeLastCall(); }},
        {"lcOnEventSelectView", [] { lcOnEventSelectView(nullptr); return TakeLastCall(); }},
        {"lcOnEventGetPoint", [] { lcOnEventGetPoint(nullptr); return TakeLastCall(); }},
        {"lcOnEventAddCommand", [] { lcOnEventAddCommand(nullptr); return TakeLastCall(); }},
        {"lcOnEventCmdStart", [] { lcOnEventCmdStart(nullptr); return TakeLastCall(); }},
        {"lcOnEventCmdFinish", [] { lcOnEventCmdFinish(nullptr); return TakeLastCall(); }},
        {"lcOnEventCmdMouseDown", [] { lcOnEventCmdMouseDown(nullptr); return TakeLastCall(); }},
        {"lcOnEventCmdMouseUp", [] { lcOnEventCmdMouseUp(nullptr); return TakeLastCall(); }},
        {"lcOnEventCmdMouseMove", [] { lcOnEventCmdMouseMove(nullptr); return TakeLastCall(); }},
        {"lcOnEventCmdString", [] { lcOnEventCmdString(nullptr); return TakeLastCall(); }},
        {"lcOnEventAddEntity", [] { lcOnEventAddEntity(nullptr); return TakeLastCall(); }},
        {"lcOnEventRegen", [] { lcOnEventRegen(nullptr); return TakeLastCall(); }},
        {"lcOnEventFioProgress", [] { lcOnEventFioProgress(nullptr); return TakeLastCall(); }},
        {"lcOnEventSelection", [] { lcOnEventSelection(nullptr); return TakeLastCall(); }},
        {"lcOnEventPropChanged", [] { lcOnEventPropChanged(nullptr); return TakeLastCall(); }},
        {"lcOnEventGripSelect", [] { lcOnEventGripSelect(nullptr); return TakeLastCall(); }},
        {"lcOnEventGripMove", [] { lcOnEventGripMove(nullptr); return TakeLastCall(); }},
        {"lcOnEventEntErase", [] { lcOnEventEntErase(nullptr); return TakeLastCall(); }},
        {"lcOnEventEntMove", [] { lcOnEventEntMove(nullptr); return TakeLastCall(); }},
        {"lcOnEventEntRotate", [] { lcOnEventEntRotate(nullptr); return TakeLastCall(); }},
        {"lcOnEventEntScale", [] { lcOnEventEntScale(nullptr); return TakeLastCall(); }},
        {"lcOnEventEntMirror", [] { lcOnEventEntMirror(nullptr); return TakeLastCall(); }},
        {"lcOnEventEntProp", [] { lcOnEventEntProp(nullptr); return TakeLastCall(); }},
        {"lcOnEventHelp", [] { lcOnEventHelp(nullptr); return TakeLastCall(); }},
        {"lcOnEventAddStr", [] { lcOnEventAddStr(nullptr); return TakeLastCall(); }},
        {"lcOnEventFontReplace", [] { lcOnEventFontReplace(nullptr); return TakeLastCall(); }},
        {"lcColorToVal", [] { return double(lcColorToVal(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)); }},
        {"lcColorGetPalette", [] { return double(lcColorGetPalette(0, nullptr, nullptr, nullptr)); }},
    };
    return calls;
}

double Expected(const EntryCall& entry)
{
    // An integer function in slot 0 is expected to answer 1.0; a real one in slot n is expected to
    // answer n + 1.25. Both are exact in a double, so the tests can compare with EXPECT_EQ.
    return StubCode(entry.name) + (entry.real ? 0.25 : 0.0);
}

// Every function answers its default (and the ones without a result reach nothing).
void ExpectEveryDefault()
{
    // One comparison with 0.0 serves all three kinds of row: numbers and handles answer zero,
    // TextCode turns a null text into 0, and TakeLastCall answers 0 when the full stub is not in
    // the process. It therefore suits the states in which no engine is loaded, not a loaded
    // library that lacks names.
    for (const EntryCall& entry : EveryEntryPoint()) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.call(), 0.0);
    }
}

int FilledSlots()
{
    int filled = 0;
    // The comparison adds 1 for each slot with an address; a null address means that the loaded
    // library did not supply the name, or that nothing is loaded.
    for (int i = 0; i < kCadEngineSlotCount; ++i)
        filled += CadEngineSlotAddress(i) != nullptr;
    return filled;
}

class EngineBindingTest : public ::testing::Test {
protected:
    // The loaded engine and the program folder override belong to the process, not to the fixture,
    // so they are reset here even when a test stopped at a fatal assertion. Tests that have
    // unloaded already, or never loaded, come through here too, so UnloadCadEngine has to accept
    // being called with nothing loaded.
    void TearDown() override
    {
        UnloadCadEngine();
        platform::SetProgramDirOverride(QString());
    }

    // gtest builds a new fixture for each test, so the recorded messages and beeps start empty and
    // the counts in a test refer to its own loads only.
    platform::ScriptedMessages messages;
};

TEST_F(EngineBindingTest, TableHoldsTheNamesInSlotOrder)
{
    EXPECT_STREQ(CadEngineSlotName(0), "lcInitialize");
    EXPECT_STREQ(CadEngineSlotName(13), "lcPropGetStr");
    EXPECT_STREQ(CadEngineSlotName(kCadEngineSlotCount - 1), "lcOnEventRefused");
    // The index one past the end answers null instead of reading beyond the table.
    EXPECT_EQ(CadEngineSlotName(kCadEngineSlotCount), nullptr);
    std::set<std::string> names;
    for (int i = 0; i < kCadEngineSlotCount; ++i)
        names.insert(CadEngineSlotName(i));
    // SlotOf stops at the first match, so a name standing twice would leave its second slot beyond
    // the reach of every check by name.
    EXPECT_EQ(names.size(), size_t(kCadEngineSlotCount)) << "a name stands twice";
    // A name missing from the table would get the code 0, the same as a default answer, so this
    // catches a misspelt row before its code is relied on.
    for (const EntryCall& entry : EveryEntryPoint())
        EXPECT_GE(SlotOf(entry.name), 0) << entry.name;
}

TEST_F(EngineBindingTest, EveryFunctionReachesItsOwnEntryPoint)
{
    // Fatal, because without the stub every row below would fail for the same reason.
    ASSERT_EQ(LoadCadEngine(FullStub()), 1);
    EXPECT_TRUE(messages.Messages().empty());
    // The stub has to fill exactly as many slots as there are rows. The table is longer than that:
    // its last name, lcOnEventRefused, has no row, so at least one slot must stay empty even with
    // the full stub.
    EXPECT_EQ(FilledSlots(), int(EveryEntryPoint().size()));
    for (const EntryCall& entry : EveryEntryPoint()) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.call(), Expected(entry));
    }
}

TEST_F(EngineBindingTest, AfterUnloadEveryFunctionAnswersItsDefault)
{
    // Starting from a full load matters: the slots hold real addresses, so the unload has to clear
    // them. An address left behind would point into a library that is gone, and a call through it
    // could crash.
    ASSERT_EQ(LoadCadEngine(FullStub()), 1);
    UnloadCadEngine();
    EXPECT_FALSE(IsCadEngineLoaded());
    EXPECT_EQ(FilledSlots(), 0);
    ExpectEveryDefault();
}

TEST_F(EngineBindingTest, MissingLibraryShowsTheErrorBoxAndLeavesDefaults)
{
    EXPECT_EQ(LoadCadEngine(kMissingLibrary), 0);
    EXPECT_FALSE(IsCadEngineLoaded());
    // Fatal, because the lines below index the first message.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, platform::MessageKind::Error);
    // The text is fixed: it does not carry the path that was asked for, and it stays the same
    // whatever file name the load was given.
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("Impossible de charger LITECAD.DLL"));
    EXPECT_TRUE(messages.Messages()[0].caption.isEmpty());
    EXPECT_EQ(messages.Beeps(), 1);
    EXPECT_EQ(FilledSlots(), 0);

    EXPECT_EQ(lcPropGetFloat(0, 11), 0.0);
    EXPECT_EQ(lcPropGetStr(0, 11), nullptr);
    // isNull asks for more than isEmpty: a null text from the engine has to become a null QString,
    // not an empty one.
    EXPECT_TRUE(lcPropGetQString(0, 11).isNull());
    EXPECT_EQ(lcDrwGetFirstObject(1, 1), 0u);
    EXPECT_EQ(lcDrwLoad(1, u"plan.lcd", nullptr, 0), 0);
    // Sets a real callback, where the row in the table passes null. With no engine there is
    // nothing to register it with, and the call must simply return.
    lcOnEventSelection([](LcHandle, int32_t, int32_t, int32_t, int32_t, int32_t) {});
    ExpectEveryDefault();
}

// A load that fails does not fall back on the engine loaded before it: the call answers 0 and the
// earlier library's slots are empty as well. A caller that tries another path therefore loses the
// working engine if that path fails.
TEST_F(EngineBindingTest, FailedLoadUnloadsTheLibraryLoadedBefore)
{
    ASSERT_EQ(LoadCadEngine(FullStub()), 1);
    EXPECT_EQ(LoadCadEngine(kMissingLibrary), 0);
    EXPECT_EQ(FilledSlots(), 0);
    ExpectEveryDefault();
}

TEST_F(EngineBindingTest, LibraryLackingNamesLoadsAndOnlyTheMissingOnesAnswerDefaults)
{
    ASSERT_EQ(LoadCadEngine(PartialStub()), 1);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(lcInitialize(), 1);

    // These eight names are what the partial stub exports. The list has to follow the stub, since
    // the loop below compares it with every slot.
    const std::set<std::string> exported = {"lcInitialize", "lcStrFileLoad", "lcPropGetInt",
                                            "lcPropPutInt", "lcPropGetFloat", "lcPropGetStr",
                                            "lcPropPutStr", "lcEntUpdate"};
    // The comparison works both ways: a slot must have an address when its name is exported and
    // must be null when it is not. A missing name neither fails the load nor disturbs the slots
    // around it.
    for (int i = 0; i < kCadEngineSlotCount; ++i)
        EXPECT_EQ(CadEngineSlotAddress(i) != nullptr, exported.count(CadEngineSlotName(i)) == 1)
            << CadEngineSlotName(i);

    EXPECT_EQ(lcPropPutInt(7, 1016, 1004), 1);
    // Reading back 1004 shows that the put and the get reach the same library, while property
    // 1017, which was never set, still reads 0.
    EXPECT_EQ(lcPropGetInt(7, 1016), 1004);
    EXPECT_EQ(lcPropGetInt(7, 1017), 0);
    // The stub answers 1.5 for a real, which cannot be taken for the default 0.0.
    EXPECT_EQ(lcPropGetFloat(7, 1361), 1.5);
    // Missing from the library: defaults, whatever the others do.
    EXPECT_EQ(lcPropPutFloat(7, 430, 2.0), 0);
    // These calls use handles and property numbers that are not zero, so the zeros come from the
    // missing entry points and not from empty arguments.
    EXPECT_EQ(lcPropGetBool(7, 1135), 0);
    EXPECT_EQ(lcPropGetHandle(7, 511), 0u);
    EXPECT_EQ(lcCreateDrawing(), 0u);
    EXPECT_EQ(lcDrwLoad(1, u"plan.lcd", nullptr, 0), 0);
    EXPECT_EQ(lcDrwGetFirstObject(1, 1), 0u);
}

TEST_F(EngineBindingTest, InterfaceTextPathReachesTheEngineWithSlashes)
{
    ASSERT_EQ(LoadCadEngine(PartialStub()), 1);
    lcInitialize();
    // This goes through the QString overload and the u"" literal below through the UTF-16 pointer
    // one; both have to turn backslashes into slashes. The mixed path keeps the slashes it already
    // has, and the drive letter in "C:/prog/x.lng" is left as it is.
    lcStrFileLoad(QStringLiteral("/opt/velquen\\Languages\\french.lng"));
    // The stub hands back the path it received as text property 10000, so this reads what reached
    // the engine and not what the caller passed.
    EXPECT_EQ(lcPropGetQString(0, 10000), QStringLiteral("/opt/velquen/Languages/french.lng"));
    lcStrFileLoad(u"C:\\prog\\x.lng");
    EXPECT_EQ(lcPropGetQString(0, 10000), QStringLiteral("C:/prog/x.lng"));
}

TEST_F(EngineBindingTest, TextsCrossAsUtf16AndAreCopied)
{
    ASSERT_EQ(LoadCadEngine(PartialStub()), 1);
    lcInitialize();
    // The accented letters and the guillemets take two bytes each in UTF-8 but one unit in UTF-16,
    // so a crossing in the wrong encoding would change the text or its length.
    const QString text = QString::fromUtf8("Lieu-dit «Été» LOT=0ÿ");
    lcPropPutStr(9, 3033, text);
    const QString copy = lcPropGetQString(9, 3033);
    EXPECT_EQ(copy, text);
    // Overwrites the same property of the same handle while the first answer is still held. A
    // QString that only wrapped the engine's buffer could change or dangle at this point.
    lcPropPutStr(9, 3033, u"autre");
    EXPECT_EQ(copy, text) << "the copy must not follow the engine's storage";
    EXPECT_EQ(lcPropGetQString(9, 3033), QStringLiteral("autre"));
}

TEST_F(EngineBindingTest, RelativeOrBarePathsAreRefused)
{
    // Both name an existing stub, through the working folder or the search path.
    const QString previous = QDir::currentPath();
    // With the stub folder as working folder, dlopen on its own would resolve the "./" form,
    // because a name with a slash is taken relative to that folder. The binding therefore has to
    // refuse the path itself.
    QDir::setCurrent(kStubDir);
    EXPECT_EQ(LoadCadEngine(QStringLiteral("./libvq_partial_engine_stub.so")), 0);
    EXPECT_EQ(LoadCadEngine(QStringLiteral("libvq_partial_engine_stub.so")), 0);
    // The working folder belongs to the whole process, so it is put back before the remaining
    // checks. The two loads above use EXPECT, which does not return early, so this line is reached
    // even when they fail.
    QDir::setCurrent(previous);
    // One message for each refused path: a refusal is reported just as a missing library is, not
    // passed over in silence.
    EXPECT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(FilledSlots(), 0);
}

TEST_F(EngineBindingTest, DefaultPathIsTheProgramFolder)
{
    // This folder is deleted when the test body ends, before TearDown unloads the library copied
    // into it. Linux allows that: a mapped library stays usable after its file is removed.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    platform::SetProgramDirOverride(folder.path());
    // The first attempt runs against an empty folder, so the success below can only come from the
    // copied file. It also shows that a failed load is not remembered: the next call looks again.
    EXPECT_EQ(LoadCadEngine(), 0) << "no engine in the program folder yet";
    ASSERT_TRUE(QFile::copy(PartialStub(), folder.filePath(QStringLiteral("libvelcad.so"))));
    ASSERT_EQ(LoadCadEngine(), 1);
    EXPECT_EQ(lcPropGetFloat(0, 1), 1.5) << "the stub copied into the program folder answers";
}

#ifdef VELQUEN_TEST_HAVE_ENGINE
// The program's own engine, from the build's program folder, through the
// start-up and shut-down order of the CAD view window.
TEST_F(EngineBindingTest, LoadsTheEngineFromTheProgramFolder)
{
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    ASSERT_EQ(LoadCadEngine(), 1);
    EXPECT_TRUE(messages.Messages().empty());
    const QString folder = QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/");
    // The program folder is set before lcInitialize, the same order the RealEngineTest fixture
    // uses, so this property has to work on an engine that is loaded but not yet initialised. The
    // value ends in a slash; the override above does not.
    lcPropPutStr(0, 11, folder);
    EXPECT_EQ(lcPropGetQString(0, 11), folder);
    lcInitialize();
    lcEventsEnable(0);
    // Has to come before the unload: afterwards the call would only answer its default and the
    // engine would never be shut down.
    lcUninitialize(0);
    UnloadCadEngine();
    // The same read gave the folder while the engine was loaded; the null now shows that the slot
    // was cleared.
    EXPECT_EQ(lcPropGetStr(0, 11), nullptr);
}
#endif

// The child half of the search-path test below: it runs only in the child
// process that the parent starts with a planted engine on LD_LIBRARY_PATH and
// in its working folder.
TEST(EngineBindingSearchPath, ChildNeverTakesAPlantedLibrary)
{
    // The variable does two jobs: being set marks the process as the child, and its value is the
    // empty folder to use as program folder.
    const QByteArray emptyFolder = qgetenv("VELQUEN_BINDING_CHILD_PROGRAM_DIR");
    if (emptyFolder.isEmpty())
        GTEST_SKIP() << "runs inside EngineBindingSearchPath.PlantedLibraryIsNeverLoaded";
    // The plant is there to be found by anyone who loads by name...
    void* byName = dlopen("libvelcad.so", RTLD_NOW | RTLD_LOCAL);
    // This is the control. If the plant could not be found by name, the refusal below would prove
    // nothing about how the binding searches.
    ASSERT_NE(byName, nullptr) << "the planted library should be on the search path";
    // Lets go of the handle, so the binding's own attempt does not start with the plant held open
    // by this test.
    dlclose(byName);
    // ... but the binding loads by absolute path from the program folder only.
    platform::ScriptedMessages messages;
    platform::SetProgramDirOverride(QString::fromLocal8Bit(emptyFolder));
    // The program folder is empty, so a result of 1 could only mean that the engine was found
    // somewhere else, such as the search path or the working folder.
    EXPECT_EQ(LoadCadEngine(), 0);
    EXPECT_EQ(FilledSlots(), 0);
    EXPECT_EQ(messages.Messages().size(), 1u);
    // This test has no fixture and so no TearDown; the override has to be cleared by hand.
    platform::SetProgramDirOverride(QString());
}

// The check needs a process of its own, because the dynamic loader takes LD_LIBRARY_PATH from the
// environment at program start; changing it in the running process would not affect dlopen. The
// parent prepares the folders, runs its own executable again for the child test alone, and judges
// it by exit code and output.
TEST(EngineBindingSearchPath, PlantedLibraryIsNeverLoaded)
{
    // Keeps a child from starting children of its own, should it ever run without the filter given
    // below.
    if (!qgetenv("VELQUEN_BINDING_CHILD_PROGRAM_DIR").isEmpty())
        GTEST_SKIP() << "parent half";
    QTemporaryDir plant;
    QTemporaryDir emptyProgramFolder;
    ASSERT_TRUE(plant.isValid() && emptyProgramFolder.isValid());
    // The plant is a working library under the engine's real file name, so a binding that searched
    // by name would load it successfully and the child would notice.
    ASSERT_TRUE(QFile::copy(PartialStub(), plant.filePath(QStringLiteral("libvelcad.so"))));

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // insert replaces any inherited value, so the plant's folder is the only entry the child gets
    // in this variable.
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), plant.path());
    env.insert(QStringLiteral("VELQUEN_BINDING_CHILD_PROGRAM_DIR"), emptyProgramFolder.path());
    // Lets Qt start in the child without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    // Makes the working folder a second place where a careless lookup could find the plant.
    child.setWorkingDirectory(plant.path());
    // Puts the child's error stream into the same output, so that a failure here shows everything
    // the child wrote.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=EngineBindingSearchPath.ChildNeverTakesAPlantedLibrary")});
    // Waits up to two minutes. The check is fatal because a child that is still running has
    // neither an exit code nor complete output to look at.
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // An exit code of 0 is not enough: gtest also ends with 0 when the test was skipped or when
    // the filter matched nothing. Only the OK line shows that the child's checks ran, and its
    // spacing has to match gtest's output exactly. Renaming the child test means changing this
    // text and the filter.
    EXPECT_TRUE(output.contains(QStringLiteral("[       OK ] EngineBindingSearchPath.ChildNeverTakesAPlantedLibrary")))
        << output.toStdString();
}

} // namespace
