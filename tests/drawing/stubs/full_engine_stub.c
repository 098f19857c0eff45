/* full_engine_stub.c: a stand-in engine for the binding's tests that exports
 * every entry point of lcapi.h. Each one answers a code of its own, its slot
 * number + 1 (+ 0.25 for a real, its own name for a text), and each function
 * without a result records that code, so a test can tell that every binding
 * function reaches its own entry point and no other. Written in C: it also
 * shows that lcapi.h compiles as plain C. */
#include "engine/lcapi.h"

/* Holds the code for functions that cannot return one. It is 0 until the first such call, and a
   later call overwrites it, so a test has to take the code after each call it checks. */
static int32_t lastCall = 0;

/* The code of the last entry point without a result that was called, then 0. */
LCAPI int32_t stubTakeLastCall(void)
{
    const int32_t code = lastCall;
    /* Taking empties the record: after one lcEventsEnable the first read gives 358 and the second
       0. Without this, a binding function that reached nothing would still show the code of the
       call before it. */
    lastCall = 0;
    return code;
}

/* Slot 0 gives 0 + 1. The added 1 keeps 0 out of the codes, so no entry point here answers what a
   failed or absent call might. */
LCAPI LcBool lcInitialize(void)
{
    return 1;
}

/* No state is kept between this and lcInitialize, so the two can be called in any order and any
   number of times. */
LCAPI LcBool lcUninitialize(int32_t mode)
{
    return 2;
}

/* The slot is 8, hence 9 right after 2: codes follow the slots, not the position of the function
   here. No file is opened, and the name is not read. */
LCAPI LcBool lcStrFileLoad(LcText fileName)
{
    return 9;
}

/* This is the function's own code like the others, not an error state; it stays 296 whatever was
   called before. */
LCAPI int32_t lcGetErrorCode(void)
{
    return 296;
}

/* The answer has to be compared as a number. Turned into a C++ bool, 11 would become 1, which is
   the code of lcInitialize. */
LCAPI LcBool lcPropGetBool(LcHandle hObject, int32_t prop)
{
    return 11;
}

LCAPI int32_t lcPropGetInt(LcHandle hObject, int32_t prop)
{
    return 12;
}

/* Slot 12 gives 13, plus the quarter. A result passed through an integer would arrive as 13 and
   show the wrong type, and 13.25 is exact in binary, so it can be compared with ==. */
LCAPI double lcPropGetFloat(LcHandle hObject, int32_t prop)
{
    return 13.25;
}

/* The literal has static storage: the pointer stays valid after the call, and a caller must
   neither write to it nor free it. */
LCAPI LcText lcPropGetStr(LcHandle hObject, int32_t prop)
{
    return u"lcPropGetStr";
}

LCAPI LcHandle lcPropGetHandle(LcHandle hObject, int32_t prop)
{
    return 16;
}

LCAPI LcBool lcPropPutBool(LcHandle hObject, int32_t prop, LcBool value)
{
    return 17;
}

/* Nothing is stored: after putting 5 here, lcPropGetInt still answers 12. Tests that need a
   property to keep its value cannot use this engine. */
LCAPI LcBool lcPropPutInt(LcHandle hObject, int32_t prop, int32_t value)
{
    return 18;
}

LCAPI LcBool lcPropPutFloat(LcHandle hObject, int32_t prop, double value)
{
    return 19;
}

LCAPI LcBool lcPropPutStr(LcHandle hObject, int32_t prop, LcText value)
{
    return 20;
}

LCAPI LcBool lcPropPutHandle(LcHandle hObject, int32_t prop, LcHandle value)
{
    return 21;
}

/* No drawing is made. Each call answers the same 22, so two drawings cannot be told apart by their
   handles. */
LCAPI LcHandle lcCreateDrawing(void)
{
    return 22;
}

/* The handle is not looked up, so a made-up one or one already deleted gives the same 23. */
LCAPI LcBool lcDeleteDrawing(LcHandle hDrw)
{
    return 23;
}

LCAPI int32_t lcDrwNew(LcHandle hDrw, LcText name, LcHandle hWnd)
{
    return 24;
}

LCAPI int32_t lcDrwLoad(LcHandle hDrw, LcText fileName, LcSysWindow owner, LcHandle hWnd)
{
    return 26;
}

LCAPI int32_t lcDrwInsert(LcHandle hDrw, LcText fileName, int32_t mode, LcSysWindow owner)
{
    return 28;
}

LCAPI LcBool lcDrwSave(LcHandle hDrw, LcText fileName, int32_t flag, int32_t word)
{
    return 29;
}

LCAPI int32_t lcDrwPurge(LcHandle hDrw)
{
    return 32;
}

LCAPI int32_t lcDrwRegenViews(LcHandle hDrw, LcHandle hObject)
{
    return 33;
}

LCAPI LcHandle lcDrwAddLayer(LcHandle hDrw, LcText name, LcText color, LcHandle hLinetype,
    int32_t lineWidth)
{
    return 37;
}

LCAPI LcHandle lcDrwAddTextStyle(LcHandle hDrw, LcText name, LcText fontName)
{
    return 40;
}

LCAPI LcHandle lcDrwAddBlock(LcHandle hDrw, LcText name, double x, double y)
{
    return 45;
}

LCAPI LcHandle lcDrwAddBlockFromDrw(LcHandle hDrw, LcText name, LcHandle hSrcDrw, int32_t mode,
    int32_t word)
{
    return 47;
}

LCAPI LcHandle lcDrwAddBlockFile(LcHandle hDrw, LcText name, LcText fileName, int32_t mode,
    int32_t word)
{
    return 48;
}

LCAPI LcBool lcDrwDeleteObject(LcHandle hDrw, LcHandle hObject)
{
    return 50;
}

/* Never 0, even for a drawing without objects, so a caller's branch for an empty table is not
   reached with this engine. */
LCAPI LcHandle lcDrwGetFirstObject(LcHandle hDrw, int32_t kind)
{
    return 52;
}

/* Answers 53 each time and never the 0 that ends a walk. A loop of the form "while the handle is
   not 0" would not finish here, so only single calls can be tested. */
LCAPI LcHandle lcDrwGetNextObject(LcHandle hDrw, LcHandle hObject)
{
    return 53;
}

LCAPI LcHandle lcDrwGetObjectByID(LcHandle hDrw, int32_t kind, int32_t id)
{
    return 54;
}

LCAPI LcHandle lcDrwGetObjectByName(LcHandle hDrw, int32_t kind, LcText name)
{
    return 56;
}

/* A constant that says nothing of how many objects lcDrwGetFirstObject and lcDrwGetNextObject
   would give. */
LCAPI int32_t lcDrwCountObjects(LcHandle hDrw, int32_t kind)
{
    return 57;
}

LCAPI LcHandle lcDrwGetEntByID(LcHandle hDrw, int32_t id)
{
    return 59;
}

/* Slot 34, although it stands after slot 58. When adding a function, take the code from its slot
   and not from its neighbours. */
LCAPI LcBool lcDrwClearXData(LcHandle hDrw)
{
    return 35;
}

LCAPI LcBool lcDrwSortObjects(LcHandle hDrw, int32_t kind)
{
    return 34;
}

LCAPI LcBool lcLayerClear(LcHandle hLayer, LcHandle hBlock)
{
    return 89;
}

LCAPI LcBool lcBlockClear(LcHandle hBlock, LcHandle hOther)
{
    return 90;
}

LCAPI LcBool lcViewRegen(LcHandle hView, LcHandle hEnt)
{
    return 66;
}

/* The 69 is no count of entities found; lcViewGetEntity answers 70 for each index, in range or
   not. */
LCAPI int32_t lcViewGetEntsByRect(LcHandle hView, double x0, double y0, double x1, double y1,
    int32_t mode, int32_t word)
{
    return 69;
}

LCAPI LcHandle lcViewGetEntity(int32_t index)
{
    return 70;
}

LCAPI LcHandle lcBlockAddPoint(LcHandle hBlock, double x, double y)
{
    return 93;
}

LCAPI LcHandle lcBlockAddPolyline(LcHandle hBlock, int32_t mode, LcBool closed, LcBool filled)
{
    return 100;
}

LCAPI LcHandle lcBlockAddRect(LcHandle hBlock, double x, double y, double width, double height,
    double angle, int32_t flag)
{
    return 103;
}

/* The code shows which function was reached, not what it was given: exchanging x and y would still
   answer 110. */
LCAPI LcHandle lcBlockAddText2(LcHandle hBlock, LcText text, double x, double y, int32_t align,
    double height, double widthFactor, double angle, double last)
{
    return 110;
}

LCAPI LcHandle lcBlockAddBlockRef(LcHandle hBlock, LcHandle hBlockShown, double x, double y,
    double scale, double angle)
{
    return 115;
}

LCAPI LcHandle lcBlockAddHatch(LcHandle hBlock, LcText patternName, LcText patternFile,
    double scale, double angle)
{
    return 121;
}

LCAPI LcHandle lcBlockAddClone(LcHandle hBlock, LcHandle hEnt)
{
    return 141;
}

LCAPI LcHandle lcBlockGetFirstEnt(LcHandle hBlock)
{
    return 142;
}

/* Like lcDrwGetNextObject it never answers 0, so a walk over the entities of a block has no end
   here. */
LCAPI LcHandle lcBlockGetNextEnt(LcHandle hBlock, LcHandle hEnt)
{
    return 143;
}

LCAPI LcBool lcBlockUnselect(LcHandle hBlock)
{
    return 150;
}

LCAPI LcBool lcBlockSelectEnt(LcHandle hBlock, LcHandle hEnt, LcBool on)
{
    return 151;
}

LCAPI LcBool lcBlockSelMove(LcHandle hBlock, double dx, double dy, int32_t word1, int32_t word2)
{
    return 153;
}

LCAPI LcHandle lcBlockGetFirstSel(LcHandle hBlock)
{
    return 159;
}

/* Takes no current entity, and this engine keeps no position either: each call answers 160, and a
   walk over the selection does not end. */
LCAPI LcHandle lcBlockGetNextSel(LcHandle hBlock)
{
    return 160;
}

LCAPI int32_t lcEntErase(LcHandle hEnt, LcBool erase)
{
    return 161;
}

LCAPI LcBool lcEntRotate(LcHandle hEnt, double x, double y, double angle)
{
    return 164;
}

LCAPI LcBool lcEntExplode(LcHandle hEnt, int32_t word)
{
    return 166;
}

LCAPI LcBool lcEntToBottom(LcHandle hEnt)
{
    return 169;
}

LCAPI LcBool lcEntUpdate(LcHandle hEnt)
{
    return 174;
}

LCAPI LcBool lcEntCopyBase(LcHandle hEntTarget, LcHandle hEntSource)
{
    return 175;
}

LCAPI LcHandle lcPlineAddVer(LcHandle hPline, LcHandle hVerAfter, double x, double y)
{
    return 178;
}

/* Its code is one above that of lcPlineAddVer, enough to tell the two apart if a binding confuses
   the similar names. */
LCAPI LcHandle lcPlineAddVer2(LcHandle hPline, LcHandle hVerAfter, double a, double b, double c,
    double d, double e)
{
    return 179;
}

LCAPI LcHandle lcPlineGetVer(LcHandle hPline, int32_t index)
{
    return 186;
}

/* Nothing is written to the array, and 187 takes no account of capacity. A caller must not read
   that many vertices from its buffer. */
LCAPI int32_t lcPlineGetVertices(LcHandle hPline, LcPlineVertex* vertices, int32_t capacity)
{
    return 187;
}

/* Answers 183 after whichever vertex is given, so stepping through a polyline until 0 does not
   end. */
LCAPI LcHandle lcPlineGetNextVer(LcHandle hPline, LcHandle hVer)
{
    return 183;
}

LCAPI LcHandle lcPlineGetSeg(LcHandle hPline, double x, double y, double tolerance)
{
    return 189;
}

LCAPI LcBool lcPlineReverse(LcHandle hPline)
{
    return 190;
}

LCAPI LcBool lcPlineSimple(LcHandle hPline, LcBool on, int32_t value)
{
    return 191;
}

LCAPI LcHandle lcMlineGetVer(LcHandle hMline, int32_t index)
{
    return 201;
}

LCAPI LcHandle lcBlkRefGetFirstAtt(LcHandle hBlkRef)
{
    return 222;
}

/* Another step function that never reaches 0; the attributes of a block reference can be asked for
   one by one but not walked. */
LCAPI LcHandle lcBlkRefGetNextAtt(LcHandle hBlkRef, LcHandle hAtt)
{
    return 223;
}

LCAPI LcBool lcHatchBoundStart(LcHandle hHatch)
{
    return 226;
}

LCAPI LcBool lcHatchBoundPoint(LcHandle hHatch, double x, double y)
{
    return 227;
}

LCAPI LcBool lcHatchBoundEndLoop(LcHandle hHatch)
{
    return 228;
}

LCAPI LcBool lcHatchBoundEnd(LcHandle hHatch)
{
    return 229;
}

LCAPI int32_t lcHatchGetLoopSize(LcHandle hHatch, int32_t loop)
{
    return 233;
}

/* Answers non-zero but leaves x and y untouched, so the caller sees whatever its variables held
   before the call. */
LCAPI LcBool lcHatchGetPoint(LcHandle hHatch, int32_t index, double* x, double* y)
{
    return 234;
}

LCAPI LcHandle lcTinAddPoint(LcHandle hTin, LcHandle hPtype, double x, double y, double z)
{
    return 241;
}

LCAPI LcHandle lcTinPointGetFirst(LcHandle hTin)
{
    return 254;
}

/* The same 255 for each point given, so a walk over the points does not end. */
LCAPI LcHandle lcTinPointGetNext(LcHandle hTin, LcHandle hPoint)
{
    return 255;
}

LCAPI LcHandle lcBlockAddTIN(LcHandle hBlock)
{
    return 140;
}

LCAPI LcHandle lcBlkRefAddAtt(LcHandle hBlkRef, LcText tag, LcText prompt, LcText value, double x, double y,
                              double height, double angle)
{
    return 221;
}

LCAPI LcHandle lcBlockAddLine(LcHandle hBlock, double x0, double y0, double x1, double y1)
{
    return 97;
}

LCAPI LcHandle lcBlockAddCircle(LcHandle hBlock, double x, double y, double radius)
{
    return 105;
}

LCAPI LcHandle lcBlockAddArc(LcHandle hBlock, double x, double y, double radius, double startAngle,
                             double sweep)
{
    return 106;
}

LCAPI LcHandle lcBlockAddEllipse(LcHandle hBlock, double x, double y, double major, double minor,
                                 double rotation)
{
    return 108;
}

LCAPI LcHandle lcBlockAddMText(LcHandle hBlock, LcText text, double x, double y, double width,
                               double height, double angle)
{
    return 113;
}

LCAPI LcHandle lcBlockAddFace(LcHandle hBlock)
{
    return 123;
}

LCAPI LcHandle lcBlockAddMline(LcHandle hBlock, LcBool closed)
{
    return 102;
}

LCAPI LcHandle lcMlineAddVer(LcHandle hMline, LcHandle hVerAfter, double x, double y)
{
    return 194;
}

/* Several functions from here to lcBlockAddDimAng take one block and answer one handle. The
   compiler accepts one in place of another, and only the code shows it: lcBlockAddTextWin called
   for this one would give 111 instead of 95. */
LCAPI LcHandle lcBlockAddXline(LcHandle hBlock)
{
    return 95;
}

LCAPI LcHandle lcBlockAddTextWin(LcHandle hBlock)
{
    return 111;
}

LCAPI LcHandle lcBlockAddArcText(LcHandle hBlock)
{
    return 114;
}

LCAPI LcHandle lcBlockAddImageRef(LcHandle hBlock)
{
    return 118;
}

LCAPI LcHandle lcBlockAddEcw(LcHandle hBlock)
{
    return 119;
}

LCAPI LcHandle lcBlockAddViewport(LcHandle hBlock)
{
    return 122;
}

LCAPI LcHandle lcBlockAddBezier(LcHandle hBlock)
{
    return 139;
}

LCAPI LcHandle lcBlockAddLeader(LcHandle hBlock)
{
    return 125;
}

LCAPI LcHandle lcBlockAddRPlan(LcHandle hBlock)
{
    return 138;
}

LCAPI LcHandle lcBlockAddDimRot(LcHandle hBlock)
{
    return 126;
}

LCAPI LcHandle lcBlockAddDimAli(LcHandle hBlock)
{
    return 129;
}

LCAPI LcHandle lcBlockAddDimOrd(LcHandle hBlock)
{
    return 131;
}

LCAPI LcHandle lcBlockAddDimRad(LcHandle hBlock)
{
    return 132;
}

LCAPI LcHandle lcBlockAddDimDia(LcHandle hBlock)
{
    return 134;
}

LCAPI LcHandle lcBlockAddDimAng(LcHandle hBlock)
{
    return 136;
}

/* No window is created and the parent is not used, so the call needs no windowing system. The 260
   is only a number to compare. */
LCAPI LcHandle lcCreateWindow(LcSysWindow parent, int32_t style, int32_t left, int32_t top,
    int32_t width, int32_t height)
{
    return 260;
}

LCAPI LcBool lcWndResize(LcHandle hWnd, int32_t left, int32_t top, int32_t width, int32_t height)
{
    return 262;
}

/* The code needs more than 8 bits. Cut to a byte, 267 would become 267 - 256 = 11, the code of
   lcPropGetBool. */
LCAPI LcBool lcWndRedraw(LcHandle hWnd)
{
    return 267;
}

LCAPI LcBool lcWndSetFocus(LcHandle hWnd)
{
    return 268;
}

LCAPI LcBool lcWndExeCommand(LcHandle hWnd, int32_t command, int32_t param)
{
    return 269;
}

/* Code 276 comes before 270 here, again because the slot decides and not the order. */
LCAPI LcBool lcWndStopCommand(LcHandle hWnd)
{
    return 276;
}

/* Reports 270 without writing the pixels. A caller that starts both at 0 reads the point (0, 0)
   back, whatever x and y were. */
LCAPI LcBool lcWndCoordFromDrw(LcHandle hWnd, double x, double y, int32_t* xPixel, int32_t* yPixel)
{
    return 270;
}

LCAPI LcBool lcWndSetCmdwin(LcHandle hWnd, LcHandle hCmdwin)
{
    return 274;
}

LCAPI LcBool lcWndSetPropwin(LcHandle hWnd, LcHandle hPropwin)
{
    return 275;
}

LCAPI LcHandle lcCreatePropwin(LcSysWindow parent, int32_t left, int32_t top, int32_t width,
    int32_t height)
{
    return 293;
}

LCAPI LcBool lcPropwinResize(LcHandle hPropwin, int32_t left, int32_t top, int32_t width,
    int32_t height)
{
    return 294;
}

LCAPI LcBool lcPropwinUpdate(LcHandle hPropwin, int32_t mode)
{
    return 295;
}

LCAPI LcBool lcCmdwinResize(LcHandle hCmdwin, int32_t left, int32_t top, int32_t width,
    int32_t height)
{
    return 291;
}

LCAPI LcBool lcCmdSetFocus(LcHandle hCmdwin)
{
    return 317;
}

LCAPI LcHandle lcCreateCommand(LcHandle hWnd, int32_t id, LcText name, int32_t flag)
{
    return 311;
}

LCAPI LcBool lcCmdExit(void)
{
    return 312;
}

LCAPI LcBool lcCmdPrompt(LcHandle hCmd, LcText text)
{
    return 313;
}

LCAPI LcBool lcCmdRedraw(LcHandle hCmd)
{
    return 316;
}

LCAPI LcBool lcCmdRegen(LcHandle hCmd, LcHandle hEnt)
{
    return 318;
}

LCAPI LcBool lcCmdClearPoints(LcHandle hCmd)
{
    return 319;
}

LCAPI LcBool lcCmdAddPoint(LcHandle hCmd, int32_t word, double x, double y)
{
    return 320;
}

/* The index is not checked and x and y are not written, so only the answer can be tested. */
LCAPI LcBool lcCmdGetPoint(LcHandle hCmd, int32_t index, double* x, double* y)
{
    return 321;
}

LCAPI LcBool lcCmdDrawPickbox(LcHandle hCmd, int32_t xPixel, int32_t yPixel)
{
    return 324;
}

/* With no result to return, the code goes to lastCall, where stubTakeLastCall fetches it. The flag
   has no effect, as this engine raises no events. */
LCAPI void lcEventsEnable(LcBool on)
{
    lastCall = 358;
}

/* One below lcEventsEnable, which stands before it. */
LCAPI void lcEventReturnCode(int32_t code)
{
    lastCall = 357;
}

/* The procedure is neither kept nor called, so a null pointer records the same code. From here to
   lcOnEventFontReplace the codes run without a gap from 359 to 393, one for each of the 35
   registrations. */
LCAPI void lcOnEventMouseMove(LcEventMouseMoveProc proc)
{
    lastCall = 359;
}

LCAPI void lcOnEventMouseDown(LcEventMouseDownProc proc)
{
    lastCall = 360;
}

LCAPI void lcOnEventMouseUp(LcEventMouseUpProc proc)
{
    lastCall = 361;
}

LCAPI void lcOnEventMouseDblClk(LcEventMouseDblClkProc proc)
{
    lastCall = 362;
}

LCAPI void lcOnEventMouseSnap(LcEventMouseSnapProc proc)
{
    lastCall = 363;
}

LCAPI void lcOnEventMouseLeave(LcEventMouseLeaveProc proc)
{
    lastCall = 364;
}

LCAPI void lcOnEventMouseWheel(LcEventMouseWheelProc proc)
{
    lastCall = 365;
}

LCAPI void lcOnEventKeyDown(LcEventKeyDownProc proc)
{
    lastCall = 366;
}

LCAPI void lcOnEventPaint(LcEventPaintProc proc)
{
    lastCall = 367;
}

LCAPI void lcOnEventZoom(LcEventZoomProc proc)
{
    lastCall = 368;
}

LCAPI void lcOnEventSelectView(LcEventSelectViewProc proc)
{
    lastCall = 369;
}

LCAPI void lcOnEventGetPoint(LcEventGetPointProc proc)
{
    lastCall = 370;
}

LCAPI void lcOnEventAddCommand(LcEventAddCommandProc proc)
{
    lastCall = 371;
}

/* Start and finish of a command differ by one, 372 and 373, so a binding that exchanged the two is
   noticed. */
LCAPI void lcOnEventCmdStart(LcEventCmdStartProc proc)
{
    lastCall = 372;
}

LCAPI void lcOnEventCmdFinish(LcEventCmdFinishProc proc)
{
    lastCall = 373;
}

LCAPI void lcOnEventCmdMouseDown(LcEventCmdMouseDownProc proc)
{
    lastCall = 374;
}

LCAPI void lcOnEventCmdMouseUp(LcEventCmdMouseUpProc proc)
{
    lastCall = 375;
}

LCAPI void lcOnEventCmdMouseMove(LcEventCmdMouseMoveProc proc)
{
    lastCall = 376;
}

LCAPI void lcOnEventCmdString(LcEventCmdStringProc proc)
{
    lastCall = 377;
}

LCAPI void lcOnEventAddEntity(LcEventAddEntityProc proc)
{
    lastCall = 378;
}

LCAPI void lcOnEventRegen(LcEventRegenProc proc)
{
    lastCall = 379;
}

LCAPI void lcOnEventFioProgress(LcEventFioProgressProc proc)
{
    lastCall = 380;
}

LCAPI void lcOnEventSelection(LcEventSelectionProc proc)
{
    lastCall = 381;
}

LCAPI void lcOnEventPropChanged(LcEventPropChangedProc proc)
{
    lastCall = 382;
}

LCAPI void lcOnEventGripSelect(LcEventGripSelectProc proc)
{
    lastCall = 383;
}

LCAPI void lcOnEventGripMove(LcEventGripMoveProc proc)
{
    lastCall = 384;
}

LCAPI void lcOnEventEntErase(LcEventEntEraseProc proc)
{
    lastCall = 385;
}

LCAPI void lcOnEventEntMove(LcEventEntMoveProc proc)
{
    lastCall = 386;
}

LCAPI void lcOnEventEntRotate(LcEventEntRotateProc proc)
{
    lastCall = 387;
}

LCAPI void lcOnEventEntScale(LcEventEntScaleProc proc)
{
    lastCall = 388;
}

LCAPI void lcOnEventEntMirror(LcEventEntMirrorProc proc)
{
    lastCall = 389;
}

LCAPI void lcOnEventEntProp(LcEventEntPropProc proc)
{
    lastCall = 390;
}

LCAPI void lcOnEventHelp(LcEventHelpProc proc)
{
    lastCall = 391;
}

LCAPI void lcOnEventAddStr(LcEventAddStrProc proc)
{
    lastCall = 392;
}

/* The highest code in use, 393, for slot 392. */
LCAPI void lcOnEventFontReplace(LcEventFontReplaceProc proc)
{
    lastCall = 393;
}

/* Answers its code and leaves lastCall alone, as the other functions with a result do. None of the
   five outputs is written, so the caller's variables keep their earlier values. */
LCAPI int32_t lcColorToVal(LcText color, int32_t* o1, int32_t* o2, int32_t* o3, int32_t* o4,
    int32_t* o5)
{
    return 287;
}

/* Non-zero, but no colour is delivered: red, green and blue stay as the caller set them. */
LCAPI LcBool lcColorGetPalette(int32_t index, int32_t* red, int32_t* green, int32_t* blue)
{
    return 289;
}
