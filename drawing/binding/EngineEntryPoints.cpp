// EngineEntryPoints.cpp: one thin function per entry point of lcapi.h. Each
// calls the address of its own slot when the slot holds one and otherwise
// answers the default of its result type (0, false, 0.0, a null handle or a
// null text) or, without a result, does nothing. The slot is read at every
// call, so unloading the engine turns every function back to its default.

// The definitions here stand in for the engine inside the program: keep them
// out of the program's dynamic symbols, so that the engine library's own calls
// to its entry points never land here.
#define LCAPI __attribute__((visibility("hidden")))
#include "engine/lcapi.h"

#include "drawing/binding/EngineSlots.h"

#include <string>
#include <type_traits>

namespace enginebinding {

// Being static and constant-initialised, the array is all null before any constructor of a global
// object runs, so even a very early call finds an empty slot and gets its default. The entries are
// untyped because every entry point has its own signature; Call puts the type back. Slots are read
// without a lock, so filling or clearing them must not overlap a call made on another thread.
void* gSlots[kSlotCount] = {};

namespace {

// Calls the entry point of slot Slot, typed Fn, or answers the default.
template <typename Fn, std::size_t Slot, typename... Args>
auto Call(Args... args)
{
    // Slot is a template argument, so SlotOf must give its index at compile time. An index equal
    // to kSlotCount or above stops the build here instead of reading past the end of gSlots at run
    // time.
    static_assert(Slot < kSlotCount, "entry point missing from the slot table");
    using Result = std::invoke_result_t<Fn, Args...>;
    // Fn comes from the declaration in lcapi.h, and nothing at run time compares it with the
    // function behind the address. The loaded engine must therefore match the header in argument
    // types and order. The address is copied once to a local, so the null test and the call below
    // use the same value.
    const auto fn = reinterpret_cast<Fn>(gSlots[Slot]);
    // The choice is made at compile time. For an entry point without a result no return statement
    // is compiled at all, so the deduced return type is void; the other branch deduces it from its
    // two returns.
    if constexpr (std::is_void_v<Result>) {
        if (fn)
            fn(args...);
    } else {
        // The arguments are passed on as received. When the slot is null, the pointers among them
        // are never followed, so output variables of the caller keep their earlier contents.
        if (fn)
            return fn(args...);
        // Both returns must deduce the same type, which is why Result{} stands here and not a
        // literal. For lcPropGetFloat it is a double 0.0; a plain 0 would deduce int beside the
        // double above and fail to compile.
        return Result{};
    }
}

} // namespace
} // namespace enginebinding

// The type of the entry point as lcapi.h declares it, and its slot.
#define SLOT(name) decltype(&::name), enginebinding::SlotOf(#name)
using enginebinding::Call;

extern "C" {

// C linkage allows no overloads, so a definition here whose parameters differ from the declaration
// in lcapi.h is refused by the compiler. That keeps the forwarded argument list and the type used
// for the slot in step.
LcBool lcInitialize(void)
{
    // SLOT expands to two template arguments, here decltype(&::lcInitialize) and
    // SlotOf("lcInitialize"). The decltype only takes the type and calls nothing, so the function
    // does not recurse into itself. A false answer may come from the engine or from an empty slot;
    // the two look alike to the caller.
    return Call<SLOT(lcInitialize)>();
}

LcBool lcUninitialize(int32_t mode)
{
    // This only forwards the call and leaves gSlots as it is. Until the slots are cleared
    // elsewhere, later calls still reach the engine's addresses.
    return Call<SLOT(lcUninitialize)>(mode);
}

// The interface-text path is given in the program's written form (program
// folder + "\Languages\french.lng"); the engine gets it with "/".
LcBool lcStrFileLoad(LcText fileName)
{
    // A null text takes its own path because building a std::u16string from a null pointer is
    // undefined behaviour. The engine receives the null unchanged.
    if (!fileName)
        return Call<SLOT(lcStrFileLoad)>(fileName);
    // The separators are changed in a copy, so the caller's text stays as it was. The text must
    // end with a zero character, since the constructor searches for it.
    std::u16string path(fileName);
    // Each replacement swaps one code unit for another, so the length does not change:
    // "C:\App\Languages\french.lng" becomes "C:/App/Languages/french.lng". A backslash unit can
    // never be half of a surrogate pair, so characters outside the basic plane survive.
    for (char16_t& c : path)
        if (c == u'\\')
            c = u'/';
    // The pointer is valid only during this call, because path is destroyed on return. The engine
    // may read the text but must not keep its address.
    return Call<SLOT(lcStrFileLoad)>(static_cast<LcText>(path.c_str()));
}

// The default 0 differs from both LC_ERROR_SILENT (1) and LC_ERROR_BUSY (9). After a call that
// failed only because its slot was empty, a caller asking for the reason thus gets neither of
// those codes.
int32_t lcGetErrorCode(void)
{
    return Call<SLOT(lcGetErrorCode)>();
}

// Handle 0 addresses the engine-wide settings, while other objects are addressed by their own
// handle. False is also the answer of an empty slot, so a layer asked for LC_PROP_LAYER_VISIBLE
// then reads as hidden.
LcBool lcPropGetBool(LcHandle hObject, int32_t prop)
{
    return Call<SLOT(lcPropGetBool)>(hObject, prop);
}

// The default 0 can also be a meaningful value, for example LC_LAYER_CATEGORY_PLAIN for
// LC_PROP_TABLE_CATEGORY. It cannot serve as a sign that the read failed.
int32_t lcPropGetInt(LcHandle hObject, int32_t prop)
{
    return Call<SLOT(lcPropGetInt)>(hObject, prop);
}

// A caller that divides by the answer, such as a scale, has to allow for the 0.0 of an empty slot.
double lcPropGetFloat(LcHandle hObject, int32_t prop)
{
    return Call<SLOT(lcPropGetFloat)>(hObject, prop);
}

// The engine's pointer is handed back without a copy, so this layer neither owns nor prolongs the
// text. Test it for null before building a string from it; an empty slot gives a null pointer, not
// an empty text.
LcText lcPropGetStr(LcHandle hObject, int32_t prop)
{
    return Call<SLOT(lcPropGetStr)>(hObject, prop);
}

// Test the answer before using it in another property call. A null handle passed on means handle
// 0, which addresses the engine-wide settings and not a missing object.
LcHandle lcPropGetHandle(LcHandle hObject, int32_t prop)
{
    return Call<SLOT(lcPropGetHandle)>(hObject, prop);
}

// The property number must belong to the accessor's type, as listed in EngineIds.h; neither the
// compiler nor this function checks it, since every number is an int32_t. With an empty slot
// nothing is written and the answer is false.
LcBool lcPropPutBool(LcHandle hObject, int32_t prop, LcBool value)
{
    return Call<SLOT(lcPropPutBool)>(hObject, prop, value);
}

LcBool lcPropPutInt(LcHandle hObject, int32_t prop, int32_t value)
{
    return Call<SLOT(lcPropPutInt)>(hObject, prop, value);
}

LcBool lcPropPutFloat(LcHandle hObject, int32_t prop, double value)
{
    return Call<SLOT(lcPropPutFloat)>(hObject, prop, value);
}

// The text is forwarded by address exactly as given. Replacements such as LC_EMPTY_TEXT for an
// empty text have to be made by the caller.
LcBool lcPropPutStr(LcHandle hObject, int32_t prop, LcText value)
{
    return Call<SLOT(lcPropPutStr)>(hObject, prop, value);
}

LcBool lcPropPutHandle(LcHandle hObject, int32_t prop, LcHandle value)
{
    return Call<SLOT(lcPropPutHandle)>(hObject, prop, value);
}

// The handle is not recorded here, so the caller has to keep it for later calls, including
// lcDeleteDrawing. Null means that no drawing was obtained.
LcHandle lcCreateDrawing(void)
{
    return Call<SLOT(lcCreateDrawing)>();
}

LcBool lcDeleteDrawing(LcHandle hDrw)
{
    return Call<SLOT(lcDeleteDrawing)>(hDrw);
}

int32_t lcDrwNew(LcHandle hDrw, LcText name, LcHandle hWnd)
{
    return Call<SLOT(lcDrwNew)>(hDrw, name, hWnd);
}

// File names go to the engine unchanged here, as in lcDrwInsert, lcDrwSave and lcDrwAddBlockFile.
// Only lcStrFileLoad turns "\" into "/", so callers of the others must supply a path the engine
// can open.
int32_t lcDrwLoad(LcHandle hDrw, LcText fileName, LcSysWindow owner, LcHandle hWnd)
{
    return Call<SLOT(lcDrwLoad)>(hDrw, fileName, owner, hWnd);
}

int32_t lcDrwInsert(LcHandle hDrw, LcText fileName, int32_t mode, LcSysWindow owner)
{
    return Call<SLOT(lcDrwInsert)>(hDrw, fileName, mode, owner);
}

LcBool lcDrwSave(LcHandle hDrw, LcText fileName, int32_t flag, int32_t word)
{
    return Call<SLOT(lcDrwSave)>(hDrw, fileName, flag, word);
}

int32_t lcDrwPurge(LcHandle hDrw)
{
    return Call<SLOT(lcDrwPurge)>(hDrw);
}

// The level is one of LC_BUSY_NONE (0), LC_BUSY_RUN (1) and LC_BUSY_ALL (2). It is passed on
// without a range check.
LcBool lcDrwSetBusy(LcHandle hDrw, int32_t level)
{
    return Call<SLOT(lcDrwSetBusy)>(hDrw, level);
}

// The default 0 equals LC_BUSY_NONE, so with an empty slot a drawing reads as not held.
int32_t lcDrwGetBusy(LcHandle hDrw)
{
    return Call<SLOT(lcDrwGetBusy)>(hDrw);
}

int32_t lcDrwRegenViews(LcHandle hDrw, LcHandle hObject)
{
    return Call<SLOT(lcDrwRegenViews)>(hDrw, hObject);
}

LcHandle lcDrwAddLayer(LcHandle hDrw, LcText name, LcText color, LcHandle hLinetype, int32_t lineWidth)
{
    return Call<SLOT(lcDrwAddLayer)>(hDrw, name, color, hLinetype, lineWidth);
}

LcHandle lcDrwAddTextStyle(LcHandle hDrw, LcText name, LcText fontName)
{
    return Call<SLOT(lcDrwAddTextStyle)>(hDrw, name, fontName);
}

LcHandle lcDrwAddBlock(LcHandle hDrw, LcText name, double x, double y)
{
    return Call<SLOT(lcDrwAddBlock)>(hDrw, name, x, y);
}

LcHandle lcDrwAddBlockFromDrw(LcHandle hDrw, LcText name, LcHandle hSrcDrw, int32_t mode, int32_t word)
{
    return Call<SLOT(lcDrwAddBlockFromDrw)>(hDrw, name, hSrcDrw, mode, word);
}

LcHandle lcDrwAddBlockFile(LcHandle hDrw, LcText name, LcText fileName, int32_t mode, int32_t word)
{
    return Call<SLOT(lcDrwAddBlockFile)>(hDrw, name, fileName, mode, word);
}

LcBool lcDrwDeleteObject(LcHandle hDrw, LcHandle hObject)
{
    return Call<SLOT(lcDrwDeleteObject)>(hDrw, hObject);
}

// The kind is one of the LC_OBJ_* numbers, for example 1 for layers. It is given only here;
// lcDrwGetNextObject continues from the previous object's handle. A loop that ends on a null
// handle runs zero times when the slot is empty.
LcHandle lcDrwGetFirstObject(LcHandle hDrw, int32_t kind)
{
    return Call<SLOT(lcDrwGetFirstObject)>(hDrw, kind);
}

LcHandle lcDrwGetNextObject(LcHandle hDrw, LcHandle hObject)
{
    return Call<SLOT(lcDrwGetNextObject)>(hDrw, hObject);
}

// The id counts within one kind (LC_PROP_TABLE_ID), so the same number under another kind can name
// a different object. Always pass the kind the id was read from.
LcHandle lcDrwGetObjectByID(LcHandle hDrw, int32_t kind, int32_t id)
{
    return Call<SLOT(lcDrwGetObjectByID)>(hDrw, kind, id);
}

LcHandle lcDrwGetObjectByName(LcHandle hDrw, int32_t kind, LcText name)
{
    return Call<SLOT(lcDrwGetObjectByName)>(hDrw, kind, name);
}

int32_t lcDrwCountObjects(LcHandle hDrw, int32_t kind)
{
    return Call<SLOT(lcDrwCountObjects)>(hDrw, kind);
}

LcHandle lcDrwGetEntByID(LcHandle hDrw, int32_t id)
{
    return Call<SLOT(lcDrwGetEntByID)>(hDrw, id);
}

LcBool lcDrwClearXData(LcHandle hDrw)
{
    return Call<SLOT(lcDrwClearXData)>(hDrw);
}

LcBool lcDrwSortObjects(LcHandle hDrw, int32_t kind)
{
    return Call<SLOT(lcDrwSortObjects)>(hDrw, kind);
}

LcBool lcLayerClear(LcHandle hLayer, LcHandle hBlock)
{
    return Call<SLOT(lcLayerClear)>(hLayer, hBlock);
}

LcBool lcBlockClear(LcHandle hBlock, LcHandle hOther)
{
    return Call<SLOT(lcBlockClear)>(hBlock, hOther);
}

LcBool lcViewRegen(LcHandle hView, LcHandle hEnt)
{
    return Call<SLOT(lcViewRegen)>(hView, hEnt);
}

// The four coordinates are consecutive doubles, so exchanging two of them still compiles. They are
// forwarded in the order x0, y0, x1, y1 without sorting the corners.
int32_t lcViewGetEntsByRect(LcHandle hView, double x0, double y0, double x1, double y1, int32_t mode, int32_t word)
{
    return Call<SLOT(lcViewGetEntsByRect)>(hView, x0, y0, x1, y1, mode, word);
}

// Only an index is passed, with no view or drawing, so what it counts in is state held by the
// engine and not by this layer.
LcHandle lcViewGetEntity(int32_t index)
{
    return Call<SLOT(lcViewGetEntity)>(index);
}

LcHandle lcBlockAddPoint(LcHandle hBlock, double x, double y)
{
    return Call<SLOT(lcBlockAddPoint)>(hBlock, x, y);
}

LcHandle lcBlockAddPolyline(LcHandle hBlock, int32_t mode, LcBool closed, LcBool filled)
{
    return Call<SLOT(lcBlockAddPolyline)>(hBlock, mode, closed, filled);
}

LcHandle lcBlockAddRect(LcHandle hBlock, double x, double y, double width, double height, double angle, int32_t flag)
{
    return Call<SLOT(lcBlockAddRect)>(hBlock, x, y, width, height, angle, flag);
}

// Five of the last six arguments are doubles, and align is an integer that converts to double
// silently. A misplaced argument therefore compiles; check the order against this list when
// changing a call.
LcHandle lcBlockAddText2(LcHandle hBlock, LcText text, double x, double y, int32_t align, double height, double widthFactor, double angle, double last)
{
    return Call<SLOT(lcBlockAddText2)>(hBlock, text, x, y, align, height, widthFactor, angle, last);
}

LcHandle lcBlockAddBlockRef(LcHandle hBlock, LcHandle hBlockShown, double x, double y, double scale, double angle)
{
    return Call<SLOT(lcBlockAddBlockRef)>(hBlock, hBlockShown, x, y, scale, angle);
}

LcHandle lcBlockAddHatch(LcHandle hBlock, LcText patternName, LcText patternFile, double scale, double angle)
{
    return Call<SLOT(lcBlockAddHatch)>(hBlock, patternName, patternFile, scale, angle);
}

LcHandle lcBlockAddClone(LcHandle hBlock, LcHandle hEnt)
{
    return Call<SLOT(lcBlockAddClone)>(hBlock, hEnt);
}

LcHandle lcBlockGetFirstEnt(LcHandle hBlock)
{
    return Call<SLOT(lcBlockGetFirstEnt)>(hBlock);
}

// The walk goes on from hEnt, so a caller that erases entities while walking should fetch the next
// handle before erasing the current one.
LcHandle lcBlockGetNextEnt(LcHandle hBlock, LcHandle hEnt)
{
    return Call<SLOT(lcBlockGetNextEnt)>(hBlock, hEnt);
}

LcBool lcBlockUnselect(LcHandle hBlock)
{
    return Call<SLOT(lcBlockUnselect)>(hBlock);
}

LcBool lcBlockSelectEnt(LcHandle hBlock, LcHandle hEnt, LcBool on)
{
    return Call<SLOT(lcBlockSelectEnt)>(hBlock, hEnt, on);
}

LcBool lcBlockSelMove(LcHandle hBlock, double dx, double dy, int32_t word1, int32_t word2)
{
    return Call<SLOT(lcBlockSelMove)>(hBlock, dx, dy, word1, word2);
}

LcHandle lcBlockGetFirstSel(LcHandle hBlock)
{
    return Call<SLOT(lcBlockGetFirstSel)>(hBlock);
}

// Unlike lcBlockGetNextEnt, this takes no current entity. The position in the walk is therefore
// kept on the engine's side, and the caller cannot restart from a chosen entity through this call.
LcHandle lcBlockGetNextSel(LcHandle hBlock)
{
    return Call<SLOT(lcBlockGetNextSel)>(hBlock);
}

// The result is an int32_t, while most neighbouring entity functions answer an LcBool. The switch
// says whether to erase, so the call is not limited to erasing.
int32_t lcEntErase(LcHandle hEnt, LcBool erase)
{
    return Call<SLOT(lcEntErase)>(hEnt, erase);
}

LcBool lcEntRotate(LcHandle hEnt, double x, double y, double angle)
{
    return Call<SLOT(lcEntRotate)>(hEnt, x, y, angle);
}

LcBool lcEntExplode(LcHandle hEnt, int32_t word)
{
    return Call<SLOT(lcEntExplode)>(hEnt, word);
}

LcBool lcEntToBottom(LcHandle hEnt)
{
    return Call<SLOT(lcEntToBottom)>(hEnt);
}

LcBool lcEntUpdate(LcHandle hEnt)
{
    return Call<SLOT(lcEntUpdate)>(hEnt);
}

LcBool lcEntCopyBase(LcHandle hEntTarget, LcHandle hEntSource)
{
    return Call<SLOT(lcEntCopyBase)>(hEntTarget, hEntSource);
}

LcHandle lcPlineAddVer(LcHandle hPline, LcHandle hVerAfter, double x, double y)
{
    return Call<SLOT(lcPlineAddVer)>(hPline, hVerAfter, x, y);
}

LcHandle lcPlineAddVer2(LcHandle hPline, LcHandle hVerAfter, double a, double b, double c, double d, double e)
{
    return Call<SLOT(lcPlineAddVer2)>(hPline, hVerAfter, a, b, c, d, e);
}

LcHandle lcPlineGetVer(LcHandle hPline, int32_t index)
{
    return Call<SLOT(lcPlineGetVer)>(hPline, index);
}

// The buffer belongs to the caller, and capacity is forwarded without a check against its real
// size. With an empty slot the answer is 0 and the buffer is untouched, so read no element on the
// strength of capacity alone.
int32_t lcPlineGetVertices(LcHandle hPline, LcPlineVertex* vertices, int32_t capacity)
{
    return Call<SLOT(lcPlineGetVertices)>(hPline, vertices, capacity);
}

LcHandle lcPlineGetNextVer(LcHandle hPline, LcHandle hVer)
{
    return Call<SLOT(lcPlineGetNextVer)>(hPline, hVer);
}

LcHandle lcPlineGetSeg(LcHandle hPline, double x, double y, double tolerance)
{
    return Call<SLOT(lcPlineGetSeg)>(hPline, x, y, tolerance);
}

LcBool lcPlineReverse(LcHandle hPline)
{
    return Call<SLOT(lcPlineReverse)>(hPline);
}

LcBool lcPlineSimple(LcHandle hPline, LcBool on, int32_t value)
{
    return Call<SLOT(lcPlineSimple)>(hPline, on, value);
}

LcHandle lcMlineGetVer(LcHandle hMline, int32_t index)
{
    return Call<SLOT(lcMlineGetVer)>(hMline, index);
}

LcHandle lcBlkRefGetFirstAtt(LcHandle hBlkRef)
{
    return Call<SLOT(lcBlkRefGetFirstAtt)>(hBlkRef);
}

LcHandle lcBlkRefGetNextAtt(LcHandle hBlkRef, LcHandle hAtt)
{
    return Call<SLOT(lcBlkRefGetNextAtt)>(hBlkRef, hAtt);
}

// The four boundary functions each forward at once; nothing is collected or put in order here. The
// engine sees points and loop ends exactly in the order in which the caller issues them.
LcBool lcHatchBoundStart(LcHandle hHatch)
{
    return Call<SLOT(lcHatchBoundStart)>(hHatch);
}

LcBool lcHatchBoundPoint(LcHandle hHatch, double x, double y)
{
    return Call<SLOT(lcHatchBoundPoint)>(hHatch, x, y);
}

LcBool lcHatchBoundEndLoop(LcHandle hHatch)
{
    return Call<SLOT(lcHatchBoundEndLoop)>(hHatch);
}

LcBool lcHatchBoundEnd(LcHandle hHatch)
{
    return Call<SLOT(lcHatchBoundEnd)>(hHatch);
}

int32_t lcHatchGetLoopSize(LcHandle hHatch, int32_t loop)
{
    return Call<SLOT(lcHatchGetLoopSize)>(hHatch, loop);
}

// With an empty slot the answer is false and *x and *y keep what they held. Check the result
// before using the coordinates, or set them beforehand.
LcBool lcHatchGetPoint(LcHandle hHatch, int32_t index, double* x, double* y)
{
    return Call<SLOT(lcHatchGetPoint)>(hHatch, index, x, y);
}

LcHandle lcTinAddPoint(LcHandle hTin, LcHandle hPtype, double x, double y, double z)
{
    return Call<SLOT(lcTinAddPoint)>(hTin, hPtype, x, y, z);
}

LcHandle lcTinPointGetFirst(LcHandle hTin)
{
    return Call<SLOT(lcTinPointGetFirst)>(hTin);
}

LcHandle lcTinPointGetNext(LcHandle hTin, LcHandle hPoint)
{
    return Call<SLOT(lcTinPointGetNext)>(hTin, hPoint);
}

LcHandle lcBlockAddTIN(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddTIN)>(hBlock);
}

LcHandle lcBlkRefAddAtt(LcHandle hBlkRef, LcText tag, LcText prompt, LcText value, double x, double y, double height,
                        double angle)
{
    // tag, prompt and value share one type, so swapping them compiles without a message. Their
    // order here is the one the engine receives.
    return Call<SLOT(lcBlkRefAddAtt)>(hBlkRef, tag, prompt, value, x, y, height, angle);
}

LcHandle lcBlockAddLine(LcHandle hBlock, double x0, double y0, double x1, double y1)
{
    return Call<SLOT(lcBlockAddLine)>(hBlock, x0, y0, x1, y1);
}

LcHandle lcBlockAddCircle(LcHandle hBlock, double x, double y, double radius)
{
    return Call<SLOT(lcBlockAddCircle)>(hBlock, x, y, radius);
}

// Both angles are forwarded without conversion, and the second is an extent, not an end angle, by
// the header's parameter name.
LcHandle lcBlockAddArc(LcHandle hBlock, double x, double y, double radius, double startAngle, double sweep)
{
    return Call<SLOT(lcBlockAddArc)>(hBlock, x, y, radius, startAngle, sweep);
}

LcHandle lcBlockAddEllipse(LcHandle hBlock, double x, double y, double major, double minor, double rotation)
{
    return Call<SLOT(lcBlockAddEllipse)>(hBlock, x, y, major, minor, rotation);
}

LcHandle lcBlockAddMText(LcHandle hBlock, LcText text, double x, double y, double width, double height, double angle)
{
    return Call<SLOT(lcBlockAddMText)>(hBlock, text, x, y, width, height, angle);
}

LcHandle lcBlockAddFace(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddFace)>(hBlock);
}

LcHandle lcBlockAddMline(LcHandle hBlock, LcBool closed)
{
    return Call<SLOT(lcBlockAddMline)>(hBlock, closed);
}

LcHandle lcMlineAddVer(LcHandle hMline, LcHandle hVerAfter, double x, double y)
{
    return Call<SLOT(lcMlineAddVer)>(hMline, hVerAfter, x, y);
}

// The call carries nothing but the block, so any geometry of the new entity has to be supplied
// through later calls on the returned handle. Test that handle for null first.
LcHandle lcBlockAddXline(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddXline)>(hBlock);
}

LcHandle lcBlockAddTextWin(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddTextWin)>(hBlock);
}

LcHandle lcBlockAddArcText(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddArcText)>(hBlock);
}

LcHandle lcBlockAddImageRef(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddImageRef)>(hBlock);
}

LcHandle lcBlockAddEcw(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddEcw)>(hBlock);
}

LcHandle lcBlockAddViewport(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddViewport)>(hBlock);
}

LcHandle lcBlockAddBezier(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddBezier)>(hBlock);
}

LcHandle lcBlockAddLeader(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddLeader)>(hBlock);
}

LcHandle lcBlockAddRPlan(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddRPlan)>(hBlock);
}

// The six dimension functions have identical signatures, so only the name inside SLOT tells their
// slots apart. A copied body with the wrong name would still compile and would call another entry
// point.
LcHandle lcBlockAddDimRot(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddDimRot)>(hBlock);
}

LcHandle lcBlockAddDimAli(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddDimAli)>(hBlock);
}

LcHandle lcBlockAddDimOrd(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddDimOrd)>(hBlock);
}

LcHandle lcBlockAddDimRad(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddDimRad)>(hBlock);
}

LcHandle lcBlockAddDimDia(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddDimDia)>(hBlock);
}

LcHandle lcBlockAddDimAng(LcHandle hBlock)
{
    return Call<SLOT(lcBlockAddDimAng)>(hBlock);
}

// The parent is a window of the platform (LcSysWindow), while the answer is an engine handle
// (LcHandle). The lcWnd functions take the latter.
LcHandle lcCreateWindow(LcSysWindow parent, int32_t style, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Call<SLOT(lcCreateWindow)>(parent, style, left, top, width, height);
}

LcBool lcWndResize(LcHandle hWnd, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Call<SLOT(lcWndResize)>(hWnd, left, top, width, height);
}

LcBool lcWndRedraw(LcHandle hWnd)
{
    return Call<SLOT(lcWndRedraw)>(hWnd);
}

LcBool lcWndSetFocus(LcHandle hWnd)
{
    return Call<SLOT(lcWndSetFocus)>(hWnd);
}

// The command is one of the LC_CMD_* numbers. The parameter is 0 for most, but the snap and grid
// switches take their check state: LC_CMD_GRID (1011) with 1 passes the checked state.
LcBool lcWndExeCommand(LcHandle hWnd, int32_t command, int32_t param)
{
    return Call<SLOT(lcWndExeCommand)>(hWnd, command, param);
}

LcBool lcWndStopCommand(LcHandle hWnd)
{
    return Call<SLOT(lcWndStopCommand)>(hWnd);
}

// The pixel position comes back through the two pointers, which stay unwritten when the slot is
// empty. Use them only after a true answer.
LcBool lcWndCoordFromDrw(LcHandle hWnd, double x, double y, int32_t* xPixel, int32_t* yPixel)
{
    return Call<SLOT(lcWndCoordFromDrw)>(hWnd, x, y, xPixel, yPixel);
}

LcBool lcWndSetCmdwin(LcHandle hWnd, LcHandle hCmdwin)
{
    return Call<SLOT(lcWndSetCmdwin)>(hWnd, hCmdwin);
}

LcBool lcWndSetPropwin(LcHandle hWnd, LcHandle hPropwin)
{
    return Call<SLOT(lcWndSetPropwin)>(hWnd, hPropwin);
}

LcHandle lcCreatePropwin(LcSysWindow parent, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Call<SLOT(lcCreatePropwin)>(parent, left, top, width, height);
}

LcBool lcPropwinResize(LcHandle hPropwin, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Call<SLOT(lcPropwinResize)>(hPropwin, left, top, width, height);
}

LcBool lcPropwinUpdate(LcHandle hPropwin, int32_t mode)
{
    return Call<SLOT(lcPropwinUpdate)>(hPropwin, mode);
}

LcBool lcCmdwinResize(LcHandle hCmdwin, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Call<SLOT(lcCmdwinResize)>(hCmdwin, left, top, width, height);
}

LcBool lcCmdSetFocus(LcHandle hCmdwin)
{
    return Call<SLOT(lcCmdSetFocus)>(hCmdwin);
}

// EngineIds.h reserves 30001 to 30012 for the program's own commands; the id is forwarded without
// checking that range or looking for duplicates.
LcHandle lcCreateCommand(LcHandle hWnd, int32_t id, LcText name, int32_t flag)
{
    return Call<SLOT(lcCreateCommand)>(hWnd, id, name, flag);
}

// No command handle is passed, so the engine itself determines which command is meant.
LcBool lcCmdExit(void)
{
    return Call<SLOT(lcCmdExit)>();
}

LcBool lcCmdPrompt(LcHandle hCmd, LcText text)
{
    return Call<SLOT(lcCmdPrompt)>(hCmd, text);
}

LcBool lcCmdRedraw(LcHandle hCmd)
{
    return Call<SLOT(lcCmdRedraw)>(hCmd);
}

LcBool lcCmdRegen(LcHandle hCmd, LcHandle hEnt)
{
    return Call<SLOT(lcCmdRegen)>(hCmd, hEnt);
}

LcBool lcCmdClearPoints(LcHandle hCmd)
{
    return Call<SLOT(lcCmdClearPoints)>(hCmd);
}

LcBool lcCmdAddPoint(LcHandle hCmd, int32_t word, double x, double y)
{
    return Call<SLOT(lcCmdAddPoint)>(hCmd, word, x, y);
}

// As with lcHatchGetPoint, a false answer from an empty slot leaves both coordinates unwritten.
LcBool lcCmdGetPoint(LcHandle hCmd, int32_t index, double* x, double* y)
{
    return Call<SLOT(lcCmdGetPoint)>(hCmd, index, x, y);
}

LcBool lcCmdDrawPickbox(LcHandle hCmd, int32_t xPixel, int32_t yPixel)
{
    return Call<SLOT(lcCmdDrawPickbox)>(hCmd, xPixel, yPixel);
}

void lcEventsEnable(LcBool on)
{
    // Call deduces void here, so there is nothing to return. The caller cannot tell a delivered
    // call from one dropped because the slot was empty.
    Call<SLOT(lcEventsEnable)>(on);
}

void lcEventReturnCode(int32_t code)
{
    Call<SLOT(lcEventReturnCode)>(code);
}

// This and the other lcOnEvent functions keep no copy of the handler. With an empty slot the
// registration is simply lost, so handlers must be registered after the slots are filled, and
// again after the engine has been unloaded and loaded anew.
void lcOnEventMouseMove(LcEventMouseMoveProc proc)
{
    Call<SLOT(lcOnEventMouseMove)>(proc);
}

void lcOnEventMouseDown(LcEventMouseDownProc proc)
{
    Call<SLOT(lcOnEventMouseDown)>(proc);
}

void lcOnEventMouseUp(LcEventMouseUpProc proc)
{
    Call<SLOT(lcOnEventMouseUp)>(proc);
}

void lcOnEventMouseDblClk(LcEventMouseDblClkProc proc)
{
    Call<SLOT(lcOnEventMouseDblClk)>(proc);
}

void lcOnEventMouseSnap(LcEventMouseSnapProc proc)
{
    Call<SLOT(lcOnEventMouseSnap)>(proc);
}

void lcOnEventMouseLeave(LcEventMouseLeaveProc proc)
{
    Call<SLOT(lcOnEventMouseLeave)>(proc);
}

void lcOnEventMouseWheel(LcEventMouseWheelProc proc)
{
    Call<SLOT(lcOnEventMouseWheel)>(proc);
}

void lcOnEventKeyDown(LcEventKeyDownProc proc)
{
    Call<SLOT(lcOnEventKeyDown)>(proc);
}

void lcOnEventPaint(LcEventPaintProc proc)
{
    Call<SLOT(lcOnEventPaint)>(proc);
}

void lcOnEventZoom(LcEventZoomProc proc)
{
    Call<SLOT(lcOnEventZoom)>(proc);
}

void lcOnEventSelectView(LcEventSelectViewProc proc)
{
    Call<SLOT(lcOnEventSelectView)>(proc);
}

void lcOnEventGetPoint(LcEventGetPointProc proc)
{
    Call<SLOT(lcOnEventGetPoint)>(proc);
}

void lcOnEventAddCommand(LcEventAddCommandProc proc)
{
    Call<SLOT(lcOnEventAddCommand)>(proc);
}

void lcOnEventCmdStart(LcEventCmdStartProc proc)
{
    Call<SLOT(lcOnEventCmdStart)>(proc);
}

void lcOnEventCmdFinish(LcEventCmdFinishProc proc)
{
    Call<SLOT(lcOnEventCmdFinish)>(proc);
}

// Each registration function takes its own handler type, so the compiler rejects a handler whose
// signature belongs to another event, provided the caller does not cast it.
void lcOnEventCmdMouseDown(LcEventCmdMouseDownProc proc)
{
    Call<SLOT(lcOnEventCmdMouseDown)>(proc);
}

void lcOnEventCmdMouseUp(LcEventCmdMouseUpProc proc)
{
    Call<SLOT(lcOnEventCmdMouseUp)>(proc);
}

void lcOnEventCmdMouseMove(LcEventCmdMouseMoveProc proc)
{
    Call<SLOT(lcOnEventCmdMouseMove)>(proc);
}

void lcOnEventCmdString(LcEventCmdStringProc proc)
{
    Call<SLOT(lcOnEventCmdString)>(proc);
}

void lcOnEventAddEntity(LcEventAddEntityProc proc)
{
    Call<SLOT(lcOnEventAddEntity)>(proc);
}

void lcOnEventRegen(LcEventRegenProc proc)
{
    Call<SLOT(lcOnEventRegen)>(proc);
}

void lcOnEventFioProgress(LcEventFioProgressProc proc)
{
    Call<SLOT(lcOnEventFioProgress)>(proc);
}

void lcOnEventSelection(LcEventSelectionProc proc)
{
    Call<SLOT(lcOnEventSelection)>(proc);
}

void lcOnEventPropChanged(LcEventPropChangedProc proc)
{
    Call<SLOT(lcOnEventPropChanged)>(proc);
}

void lcOnEventGripSelect(LcEventGripSelectProc proc)
{
    Call<SLOT(lcOnEventGripSelect)>(proc);
}

void lcOnEventGripMove(LcEventGripMoveProc proc)
{
    Call<SLOT(lcOnEventGripMove)>(proc);
}

void lcOnEventEntErase(LcEventEntEraseProc proc)
{
    Call<SLOT(lcOnEventEntErase)>(proc);
}

void lcOnEventEntMove(LcEventEntMoveProc proc)
{
    Call<SLOT(lcOnEventEntMove)>(proc);
}

void lcOnEventEntRotate(LcEventEntRotateProc proc)
{
    Call<SLOT(lcOnEventEntRotate)>(proc);
}

void lcOnEventEntScale(LcEventEntScaleProc proc)
{
    Call<SLOT(lcOnEventEntScale)>(proc);
}

void lcOnEventEntMirror(LcEventEntMirrorProc proc)
{
    Call<SLOT(lcOnEventEntMirror)>(proc);
}

void lcOnEventEntProp(LcEventEntPropProc proc)
{
    Call<SLOT(lcOnEventEntProp)>(proc);
}

void lcOnEventHelp(LcEventHelpProc proc)
{
    Call<SLOT(lcOnEventHelp)>(proc);
}

void lcOnEventAddStr(LcEventAddStrProc proc)
{
    Call<SLOT(lcOnEventAddStr)>(proc);
}

void lcOnEventFontReplace(LcEventFontReplaceProc proc)
{
    Call<SLOT(lcOnEventFontReplace)>(proc);
}

void lcOnEventRefused(LcEventRefusedProc proc)
{
    Call<SLOT(lcOnEventRefused)>(proc);
}

// With an empty slot the answer is 0 and none of the five outputs is written, so a caller that
// ignores the result should initialise them first.
int32_t lcColorToVal(LcText color, int32_t* o1, int32_t* o2, int32_t* o3, int32_t* o4, int32_t* o5)
{
    return Call<SLOT(lcColorToVal)>(color, o1, o2, o3, o4, o5);
}

// The three components are separate outputs and are not packed into one number as in
// LC_PROP_LAYER_COLOR_VALUE. They stay unwritten when the slot is empty, and the answer is then
// false.
LcBool lcColorGetPalette(int32_t index, int32_t* red, int32_t* green, int32_t* blue)
{
    return Call<SLOT(lcColorGetPalette)>(index, red, green, blue);
}
} // extern "C"
