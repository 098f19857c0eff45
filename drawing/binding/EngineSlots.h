/*
 * Pairs a compile-time list of engine function names with a run-time array of addresses: the same
 * index picks a name in kSlotNames and its pointer in gSlots. SlotOf is the bridge, turning a name
 * into that shared index, and as a constexpr function it can do so while compiling, so that a
 * lookup by name need cost nothing at run time. The names never change, while the addresses are
 * shared mutable state that is meaningful only after a load and turns null again after an unload.
 * The pointers are untyped, so one has to be tested for null and cast to the exact function type
 * before a call.
 */
#pragma once
// EngineSlots.h: the entry-point table of the engine binding, shared by the
// loader (EngineBinding.cpp) and the thin functions (EngineEntryPoints.cpp).
// Not for the rest of the program, which calls the functions of lcapi.h.
#include <array>
#include <cstddef>
#include <string_view>

namespace enginebinding {

// Sizes both arrays and doubles as the "not found" result of SlotOf, so it has to equal the number
// of names listed: slot 0 is "lcInitialize" and slot 395 is "lcOnEventRefused". With a smaller
// number the list has too many initialisers and does not compile. With a larger one it still
// compiles, but the tail is filled with empty views whose data() is null. Adding or removing a
// name therefore means changing this number too. Inserting in the middle shifts every later slot,
// so code holding slot numbers must be rebuilt with this header. The entries view string literals,
// so data() on a listed name is zero-terminated.
constexpr std::size_t kSlotCount = 396;

// The names the engine may export, in slot order.
constexpr std::array<std::string_view, kSlotCount> kSlotNames{
    "lcInitialize", "lcUninitialize", "lcAddFontRes", "lcAddFontFile", "lcAddFontBin", "lcStrAdd",
    "lcStrSet", "lcStrGet", "lcStrFileLoad", "lcStrFileSave", "lcPropGetBool", "lcPropGetInt",
    "lcPropGetFloat", "lcPropGetStr", "lcPropGetStrA", "lcPropGetHandle", "lcPropPutBool",
    "lcPropPutInt", "lcPropPutFloat", "lcPropPutStr", "lcPropPutHandle", "lcCreateDrawing",
    "lcDeleteDrawing", "lcDrwNew", "lcDrwNewT", "lcDrwLoad", "lcDrwLoadMem", "lcDrwInsert",
    "lcDrwSave", "lcDrwSaveMem", "lcDrwSaveExploded", "lcDrwPurge", "lcDrwRegenViews",
    "lcDrwSortObjects", "lcDrwClearXData", "lcDrwResolveBlocks", "lcDrwAddLayer",
    "lcDrwAddLinetype", "lcDrwAddLinetypeF", "lcDrwAddTextStyle", "lcDrwAddDimStyle",
    "lcDrwAddMlineStyle", "lcDrwAddImage", "lcDrwAddImage2", "lcDrwAddBlock",
    "lcDrwAddBlockFromFile", "lcDrwAddBlockFromDrw", "lcDrwAddBlockFile", "lcDrwAddViewPaper",
    "lcDrwDeleteObject", "lcDrwDeleteUnusedObjects", "lcDrwGetFirstObject", "lcDrwGetNextObject",
    "lcDrwGetObjectByID", "lcDrwGetObjectByIDH", "lcDrwGetObjectByName", "lcDrwCountObjects",
    "lcDrwGetViewByBlock", "lcDrwGetEntByID", "lcDrwGetEntByIDH", "lcDrwGetEntByKey",
    "lcViewSetRect", "lcViewSetRect2", "lcViewSetLimits", "lcViewSetGrid", "lcViewRegen",
    "lcViewSetPaperSize", "lcViewGetEntByPoint", "lcViewGetEntsByRect", "lcViewGetEntity",
    "lcViewRasterize", "lcViewRasterizeMem", "lcViewDrawMarker", "lcViewDrawLine",
    "lcViewDrawXline", "lcViewDrawRect", "lcViewPrint", "lcMLStyleAddLine", "lcMLStyleDelLine",
    "lcMLStyleSortLines", "lcImageSetPixelRGB", "lcImageSetPixelI", "lcImageGetPixelRGB",
    "lcImageGetPixelI", "lcImageSetPalColor", "lcImageGetPalColor", "lcImageSetTranColor",
    "lcImageResize", "lcLayerClear", "lcBlockClear", "lcBlockPurge", "lcBlockSortEnts",
    "lcBlockAddPoint", "lcBlockAddPoint2", "lcBlockAddXline", "lcBlockAddXline2P", "lcBlockAddLine",
    "lcBlockAddLineDir", "lcBlockAddLineTan", "lcBlockAddPolyline", "lcBlockAddSpline",
    "lcBlockAddMline", "lcBlockAddRect", "lcBlockAddRect2", "lcBlockAddCircle", "lcBlockAddArc",
    "lcBlockAddArc3P", "lcBlockAddEllipse", "lcBlockAddText", "lcBlockAddText2",
    "lcBlockAddTextWin", "lcBlockAddTextWin2", "lcBlockAddMText", "lcBlockAddArcText",
    "lcBlockAddBlockRef", "lcBlockAddBlockRefID", "lcBlockAddBlockRefIDH", "lcBlockAddImageRef",
    "lcBlockAddEcw", "lcBlockAddAttDef", "lcBlockAddHatch", "lcBlockAddViewport", "lcBlockAddFace",
    "lcBlockAddFace4", "lcBlockAddLeader", "lcBlockAddDimRot", "lcBlockAddDimHor",
    "lcBlockAddDimVer", "lcBlockAddDimAli", "lcBlockAddDimAli2", "lcBlockAddDimOrd",
    "lcBlockAddDimRad", "lcBlockAddDimRad2", "lcBlockAddDimDia", "lcBlockAddDimDia2",
    "lcBlockAddDimAng", "lcBlockAddDimAng2", "lcBlockAddRPlan", "lcBlockAddBezier", "lcBlockAddTIN",
    "lcBlockAddClone", "lcBlockGetFirstEnt", "lcBlockGetNextEnt", "lcBlockGetLastEnt",
    "lcBlockGetPrevEnt", "lcBlockGetEntByID", "lcBlockGetEntByIDH", "lcBlockGetEntByKey",
    "lcBlockGetTIN", "lcBlockUnselect", "lcBlockSelectEnt", "lcBlockSelErase", "lcBlockSelMove",
    "lcBlockSelScale", "lcBlockSelRotate", "lcBlockSelMirror", "lcBlockSelExplode",
    "lcBlockSelJoin", "lcBlockGetFirstSel", "lcBlockGetNextSel", "lcEntErase", "lcEntMove",
    "lcEntScale", "lcEntRotate", "lcEntMirror", "lcEntExplode", "lcEntOffset", "lcEntToTop",
    "lcEntToBottom", "lcEntToAbove", "lcEntToUnder", "lcEntGetGrip", "lcEntPutGrip", "lcEntUpdate",
    "lcEntCopyBase", "lcIntersection", "lcInterGetPoint", "lcPlineAddVer", "lcPlineAddVer2",
    "lcPlineAddVerDir", "lcPlineDeleteVer", "lcPlineGetFirstVer", "lcPlineGetNextVer",
    "lcPlineGetLastVer", "lcPlineGetPrevVer", "lcPlineGetVer", "lcPlineGetVertices", "lcPlineGetVerPt",
    "lcPlineGetSeg",
    "lcPlineReverse", "lcPlineSimple", "lcPlineContainPoint", "lcPlineGetRoundPrm", "lcMlineAddVer",
    "lcMlineAddVerDir", "lcMlineDeleteVer", "lcMlineGetFirstVer", "lcMlineGetNextVer",
    "lcMlineGetLastVer", "lcMlineGetPrevVer", "lcMlineGetVer", "lcMlineGetVerPt", "lcMlineGetSeg",
    "lcMlineReverse", "lcRPlanAddVer", "lcRPlanSetCurve", "lcRPlanSetPos", "lcRPlanDeleteVer",
    "lcRPlanGetFirstVer", "lcRPlanGetNextVer", "lcRPlanGetLastVer", "lcRPlanGetPrevVer",
    "lcRPlanGetVer", "lcRPlanGetPoint", "lcRPlanGetDist", "lcVportSetView", "lcVportFrolClear",
    "lcVportFrolAdd", "lcVportFrolGet", "lcVportIsFrol", "lcBlkRefAddAtt", "lcBlkRefGetFirstAtt",
    "lcBlkRefGetNextAtt", "lcBlkRefGetAtt", "lcHatchSetPattern", "lcHatchBoundStart",
    "lcHatchBoundPoint", "lcHatchBoundEndLoop", "lcHatchBoundEnd", "lcHatchPatStart",
    "lcHatchPatLine", "lcHatchPatEnd", "lcHatchGetLoopSize", "lcHatchGetPoint", "lcRectGetPolyline",
    "lcXlinePutDir", "lcTinClear", "lcTinLoad", "lcTinSave", "lcTinAddPtype", "lcTinAddPoint",
    "lcTinAddTrian", "lcTinNormalize", "lcTinGetZ", "lcTinInterLine", "lcTinInterGetPoint",
    "lcTinDelPtype", "lcTinDelPoint", "lcTinDelTrian", "lcTinPtypeGetFirst", "lcTinPtypeGetNext",
    "lcTinPtypeGetByName", "lcTinPtypeDialog", "lcTinPointGetFirst", "lcTinPointGetNext",
    "lcTinPointGetByPos", "lcTinTrianGetFirst", "lcTinTrianGetNext", "lcTinTrianGetByPos",
    "lcCreateWindow", "lcDeleteWindow", "lcWndResize", "lcWndSelectView", "lcWndZoomRect",
    "lcWndZoomScale", "lcWndZoomMove", "lcWndRedraw", "lcWndSetFocus", "lcWndExeCommand",
    "lcWndCoordFromDrw", "lcWndCoordToDrw", "lcWndGetCursorCoord", "lcWndGetEntByPoint",
    "lcWndSetCmdwin", "lcWndSetPropwin", "lcWndStopCommand", "lcWndGetPoint", "lcWndGetPointBuf",
    "lcWndUpdateTabs", "lcCoordDrwToWnd", "lcCoordWndToDrw", "lcColorIsRGB", "lcColorGetRed",
    "lcColorGetGreen", "lcColorGetBlue", "lcColorGetIndex", "lcColorToVal", "lcColorSetPalette",
    "lcColorGetPalette", "lcCreateCmdwin", "lcCmdwinResize", "lcCmdwinUpdate", "lcCreatePropwin",
    "lcPropwinResize", "lcPropwinUpdate", "lcGetErrorCode", "lcGetErrorStr", "lcExtractPreview",
    "lcExtractFileInfo", "lcFilletSetLines", "lcFillet", "lcFilletGetPoint", "lcDgGetFileName",
    "lcDgGetValue", "lcDgGetValue2", "lcPlugGetOption", "lcPlugSetOption", "lcGetPolarPoint",
    "lcGetClientSize", "lcTextOut", "lcCreateCommand", "lcCmdExit", "lcCmdPrompt",
    "lcCmdGetEntByPoint", "lcCmdSelectEnt", "lcCmdRedraw", "lcCmdSetFocus", "lcCmdRegen",
    "lcCmdClearPoints", "lcCmdAddPoint", "lcCmdGetPoint", "lcCmdSetBasePoint", "lcCmdDrawLine",
    "lcCmdDrawPickbox", "lcCmdEqualPoints", "lcPaintBegin", "lcPaintSetPen", "lcPaintSetBrush",
    "lcPaintPixel", "lcPaintPoint", "lcPaintLine", "lcPaintPlineVer", "lcPaintPline",
    "lcPaintCircle", "lcPaintArc", "lcPaintSetFont", "lcPaintSetTextColor", "lcPaintText",
    "lcPaintEnd", "lcSurfInitialize", "lcSurfUnInitialize", "lcSurfClearTriangles",
    "lcSurfAddTriangle", "lcSurfGetZ", "lcSurfGetZ_dbg", "lcSurfClearPlan", "lcSurfAddPlanVer",
    "lcSurfMakeSection", "lcSurfGetSectPoint", "lcCSectClear", "lcCSectBegin", "lcCSectAddPoint",
    "lcCSectEnd", "lcCSectCalcArea", "lcCSectGetArea", "lcCSectGetAreaPoint", "lcEventReturnCode",
    "lcEventsEnable", "lcOnEventMouseMove", "lcOnEventMouseDown", "lcOnEventMouseUp",
    "lcOnEventMouseDblClk", "lcOnEventMouseSnap", "lcOnEventMouseLeave", "lcOnEventMouseWheel",
    "lcOnEventKeyDown", "lcOnEventPaint", "lcOnEventZoom", "lcOnEventSelectView",
    "lcOnEventGetPoint", "lcOnEventAddCommand", "lcOnEventCmdStart", "lcOnEventCmdFinish",
    "lcOnEventCmdMouseDown", "lcOnEventCmdMouseUp", "lcOnEventCmdMouseMove", "lcOnEventCmdString",
    "lcOnEventAddEntity", "lcOnEventRegen", "lcOnEventFioProgress", "lcOnEventSelection",
    "lcOnEventPropChanged", "lcOnEventGripSelect", "lcOnEventGripMove", "lcOnEventEntErase",
    "lcOnEventEntMove", "lcOnEventEntRotate", "lcOnEventEntScale", "lcOnEventEntMirror",
    "lcOnEventEntProp", "lcOnEventHelp", "lcOnEventAddStr", "lcOnEventFontReplace",
    "lcDrwSetBusy", "lcDrwGetBusy", "lcOnEventRefused",
};

// The slot of a name; kSlotCount when the name is not in the table.
constexpr std::size_t SlotOf(std::string_view name)
{
    // A linear scan from slot 0, so a lookup that is not done at compile time costs up to 396
    // comparisons. The comparison covers length and content and is case-sensitive, so a name that
    // is the beginning of another is not confused with it: "lcPropGetStr" gives 13 and
    // "lcPropGetStrA" gives 14, while "lcpropgetstr" is not found. The first match wins. If a name
    // were listed twice, the later slot could never be reached through this function, so names
    // have to stay unique.
    for (std::size_t i = 0; i < kSlotCount; ++i)
        if (kSlotNames[i] == name)
            return i;
    // One past the last valid index, 396 against a highest slot of 395, so the result must be
    // compared with kSlotCount before it indexes kSlotNames or gSlots; used unchecked it would
    // read beyond the array. When the name is a constant, the check can be a static_assert, which
    // turns a misspelt name into a build error. This outcome differs from a null in gSlots: here
    // the name is unknown to the table, whereas a null there belongs to a listed name that has no
    // address at the moment. An empty name also ends here as long as the list fills the whole
    // array.
    return kSlotCount;
}

// The addresses fetched for the names, null for a missing name or while no
// library is loaded. Written only by LoadCadEngine and UnloadCadEngine.
extern void* gSlots[kSlotCount];

} // namespace enginebinding
