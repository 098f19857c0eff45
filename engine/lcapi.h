/* lcapi.h: the C interface of the CAD engine library (libvelcad.so).
 *
 * The program binds these entry points by name at start-up (drawing/binding/EngineBinding)
 * and reaches the engine through nothing else. Plain C, usable from C and C++.
 *
 * Types that cross the line:
 * - LcHandle: an engine object (drawing, window, property window, command, view,
 *   table object, entity, vertex); 0 is "none", and as an object argument 0
 *   addresses the engine-wide settings. Handles are never reused in a process.
 * - LcBool: 32-bit, 0 or 1.  int: int32_t.  real: double.
 * - LcText: UTF-16 text ending with a NUL character (char16_t, never wchar_t,
 *   which is 32-bit here). A returned text is engine storage, valid until the
 *   next call that returns a text: copy it at once, never free it.
 * - LcSysWindow: a window of the program, a QWidget* passed as void*.
 * - LcDeviceContext: the painter of a paint or mouse-move event, a QPainter*
 *   passed as void*, valid only while the callback runs.
 * - out-int / out-real: int32_t* / double* that the engine fills.
 *
 * Every getter answers 0, 0.0, false, a null handle or an empty text for an
 * object or property that does not exist, and never fails otherwise. Functions
 * marked "success" answer non-zero when they did their work and 0 otherwise.
 * Callbacks run on the user-interface thread, inside the engine call or the
 * window event that raised them; they answer through lcEventReturnCode.
 */
#ifndef VELQUEN_LCAPI_H
#define VELQUEN_LCAPI_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifndef LCAPI
#define LCAPI __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t LcHandle;
typedef int32_t LcBool;
typedef const char16_t* LcText;
typedef void* LcSysWindow;
typedef void* LcDeviceContext;

/* ---- Event callbacks ------------------------------------------------------
 * One registration per event kind for the whole engine (a later registration
 * replaces the earlier one; a null callback switches the event off). "word"
 * parameters are 32-bit values whose meaning is the engine's; the program hands
 * them on unchanged. A flag is 0 or 1. Mouse events give the button code, the
 * key flags, the cursor in window pixels and in drawing units. */
typedef void (*LcEventMouseProc)(LcHandle hWnd, int32_t button, int32_t flags, int32_t xPixel,
                                 int32_t yPixel, double x, double y);
typedef LcEventMouseProc LcEventMouseMoveProc;
typedef LcEventMouseProc LcEventMouseDownProc;
typedef LcEventMouseProc LcEventMouseUpProc;
typedef LcEventMouseProc LcEventMouseDblClkProc;
typedef void (*LcEventMouseSnapProc)(LcHandle hWnd, int32_t word1, int32_t word2, int32_t word3,
                                     int32_t word4);
typedef void (*LcEventMouseLeaveProc)(LcHandle hWnd);
typedef void (*LcEventMouseWheelProc)(LcHandle hWnd, int32_t word1, int32_t word2);
typedef void (*LcEventKeyDownProc)(LcHandle hWnd, int32_t word1, int32_t word2, int32_t word3,
                                   int32_t word4);
typedef void (*LcEventPaintProc)(LcHandle hWnd, LcHandle hView, int32_t word, LcDeviceContext dc,
                                 int32_t word1, int32_t word2, int32_t word3, int32_t word4);
typedef void (*LcEventZoomProc)(LcHandle hWnd, int32_t word1, int32_t word2, int32_t word3,
                                int32_t word4, int32_t word5, int32_t word6, int32_t word7,
                                int32_t word8, int32_t word9, int32_t word10);
typedef void (*LcEventSelectViewProc)(LcHandle hWnd, int32_t word);
typedef void (*LcEventGetPointProc)(LcHandle hWnd, int32_t word1, int32_t word2, int32_t word3,
                                    int32_t word4, int32_t word5, int32_t word6);
/* The engine asks for the program's own commands of a window (lcCreateCommand). */
typedef void (*LcEventAddCommandProc)(LcHandle hWnd);
/* Events of a running command of the program (hCmd from lcCreateCommand). */
typedef void (*LcEventCmdStartProc)(LcHandle hCmd, int32_t param);
typedef void (*LcEventCmdFinishProc)(LcHandle hCmd);
typedef void (*LcEventCmdMouseProc)(LcHandle hCmd, int32_t button, int32_t flags, int32_t xPixel,
                                    int32_t yPixel, double x, double y);
typedef LcEventCmdMouseProc LcEventCmdMouseDownProc;
typedef LcEventCmdMouseProc LcEventCmdMouseUpProc;
/* dc: the painter of the command's window, for rubber-band drawing in pixels. */
typedef void (*LcEventCmdMouseMoveProc)(LcHandle hCmd, LcDeviceContext dc, int32_t flags,
                                        int32_t xPixel, int32_t yPixel, double x, double y);
typedef void (*LcEventCmdStringProc)(LcHandle hCmd, LcText text);
typedef void (*LcEventAddEntityProc)(LcHandle hObject, int32_t word1, int32_t word2);
/* Regeneration of a drawing: percent 0 at the start, 100 at the end. */
typedef void (*LcEventRegenProc)(LcHandle hDrw, LcHandle hBlock, int32_t percent);
/* File progress: mode 0 loading, 1 saving (value 0 start, other end),
 * 2 value = maximum, 3 value = position. */
typedef void (*LcEventFioProgressProc)(LcHandle hDrw, int32_t mode, int32_t value, int32_t word);
typedef void (*LcEventSelectionProc)(LcHandle hDrw, int32_t word1, int32_t word2, int32_t word3,
                                     int32_t word4, int32_t word5);
/* A property of hObject (layer, entity, ...) of the drawing changed. */
typedef void (*LcEventPropChangedProc)(LcHandle hDrw, int32_t word, LcHandle hObject);
typedef void (*LcEventGripSelectProc)(LcHandle hEnt, int32_t word1, int32_t word2, int32_t word3,
                                      int32_t word4, int32_t word5);
typedef void (*LcEventGripMoveProc)(LcHandle hEnt, double x, double y, LcBool flag);
typedef void (*LcEventEntEraseProc)(LcHandle hEnt);
typedef void (*LcEventEntMoveProc)(LcHandle hEnt, double dx, double dy, LcBool flag);
typedef void (*LcEventEntRotateProc)(LcHandle hEnt, double x, double y, double angle, LcBool flag);
typedef void (*LcEventEntScaleProc)(LcHandle hEnt, double x, double y, double scale, LcBool flag);
typedef void (*LcEventEntMirrorProc)(LcHandle hEnt, double x1, double y1, double x2, double y2,
                                     LcBool flag);
typedef void (*LcEventEntPropProc)(LcHandle hEnt, int32_t word);
typedef void (*LcEventHelpProc)(LcHandle hDrw, int32_t context);
typedef void (*LcEventAddStrProc)(void);
typedef void (*LcEventFontReplaceProc)(LcHandle hDrw, int32_t word1, int32_t word2);
/* A change of a busy drawing (lcDrwSetBusy) was refused: source 1 through the
 * engine's windows (an edit, a command, undo or redo, a dialog), 2 through an
 * entry point. Raised even while events are off; an edit or command that
 * asks for several changes raises it once, an entry point at each call. */
typedef void (*LcEventRefusedProc)(LcHandle hDrw, int32_t source);

/* ---- Start-up, shut-down and interface texts ------------------------------ */
/* Engine-wide settings 11, 20, 21 ... are written on handle 0 before this call. */
LCAPI LcBool lcInitialize(void);
/* Destroys every window, timer and object of the engine; mode is 0. */
LCAPI LcBool lcUninitialize(int32_t mode);
/* Loads the interface texts of the engine from a file (path with "/"). Success. */
LCAPI LcBool lcStrFileLoad(LcText fileName);
/* Last error; 1 means "nothing worth a message" (e.g. cancelled by the user). */
LCAPI int32_t lcGetErrorCode(void);

/* ---- Properties (handle 0: the engine-wide settings) ---------------------- */
LCAPI LcBool lcPropGetBool(LcHandle hObject, int32_t prop);
LCAPI int32_t lcPropGetInt(LcHandle hObject, int32_t prop);
LCAPI double lcPropGetFloat(LcHandle hObject, int32_t prop);
/* Engine storage (see above); an empty text for an unknown object or number. */
LCAPI LcText lcPropGetStr(LcHandle hObject, int32_t prop);
LCAPI LcHandle lcPropGetHandle(LcHandle hObject, int32_t prop);
LCAPI LcBool lcPropPutBool(LcHandle hObject, int32_t prop, LcBool value);
LCAPI LcBool lcPropPutInt(LcHandle hObject, int32_t prop, int32_t value);
LCAPI LcBool lcPropPutFloat(LcHandle hObject, int32_t prop, double value);
LCAPI LcBool lcPropPutStr(LcHandle hObject, int32_t prop, LcText value);
LCAPI LcBool lcPropPutHandle(LcHandle hObject, int32_t prop, LcHandle value);

/* Optional, for tests and tools that walk every property of an object: the
 * number of properties hObject answers, and the number of the index-th
 * (0 when out of range); *computed is set to 1 for a derived, read-only one. */
LCAPI int32_t lcPropCount(LcHandle hObject);
LCAPI int32_t lcPropNumber(LcHandle hObject, int32_t index, LcBool* computed);

/* ---- Drawings and their table objects ------------------------------------- */
LCAPI LcHandle lcCreateDrawing(void);
LCAPI LcBool lcDeleteDrawing(LcHandle hDrw);
/* Empties and restarts the drawing; attaches it to hWnd when not 0. Success. */
LCAPI int32_t lcDrwNew(LcHandle hDrw, LcText name, LcHandle hWnd);
/* fileName: a file, "<Dialog>" or "<Recent>"; owner: parent of the dialogs or
 * null; hWnd: engine window to attach or 0. 0 on failure or cancel. A file
 * chosen in a dialog or the recent list, or loaded with an owner (opened
 * from a window), becomes the first of the recent files; a file the program
 * loads for itself without an owner does not.
 * A file whose content the drawing cannot all take still loads: afterwards
 * (and after lcDrwInsert and lcDrwAddBlockFile) the drawing's text property
 * 403 (read only) counts what was left out per DXF type, in the order met,
 * e.g. "Entités non lues : SPLINE 3, ACAD_TABLE 1"; it is empty when nothing
 * was, and on a new drawing. */
LCAPI int32_t lcDrwLoad(LcHandle hDrw, LcText fileName, LcSysWindow owner, LcHandle hWnd);
LCAPI int32_t lcDrwInsert(LcHandle hDrw, LcText fileName, int32_t mode, LcSysWindow owner);
/* The format follows the extension of the name. Success. The saved file
 * becomes the drawing's file and the first of the recent files, unless word
 * holds LC_SAVE_COPY: a copy (an export) leaves both as they were. */
LCAPI LcBool lcDrwSave(LcHandle hDrw, LcText fileName, int32_t flag, int32_t word);
#define LC_SAVE_COPY 1
LCAPI int32_t lcDrwPurge(LcHandle hDrw);
/* Holds the drawing for a run of the program. level 0: free; 1 (a run is
 * under way): every change asked through the engine's windows is refused
 * (edits of the tools, the property window and the dialogs, commands that
 * change the drawing, undo and redo), while commands that only look (zoom,
 * pan, measures, selection, snaps, grid, regeneration) go on; 2 (the user's
 * turn inside the run): the entry points that change the drawing's content
 * (entities, vertices, table objects, its own properties) are refused too
 * and answer their failure with the error code 9. A refusal raises
 * LcEventRefusedProc. Success. */
LCAPI LcBool lcDrwSetBusy(LcHandle hDrw, int32_t level);
/* The level lcDrwSetBusy gave, 0 for an unknown drawing. */
LCAPI int32_t lcDrwGetBusy(LcHandle hDrw);
/* hObject: 0 (everything), a block, an entity or a table object. */
LCAPI int32_t lcDrwRegenViews(LcHandle hDrw, LcHandle hObject);
LCAPI LcHandle lcDrwAddLayer(LcHandle hDrw, LcText name, LcText color, LcHandle hLinetype,
                             int32_t lineWidth);
LCAPI LcHandle lcDrwAddTextStyle(LcHandle hDrw, LcText name, LcText fontName);
LCAPI LcHandle lcDrwAddBlock(LcHandle hDrw, LcText name, double x, double y);
/* name null: every block of hSrcDrw becomes available by name in hDrw. */
LCAPI LcHandle lcDrwAddBlockFromDrw(LcHandle hDrw, LcText name, LcHandle hSrcDrw, int32_t mode,
                                    int32_t word);
LCAPI LcHandle lcDrwAddBlockFile(LcHandle hDrw, LcText name, LcText fileName, int32_t mode,
                                 int32_t word);
LCAPI LcBool lcDrwDeleteObject(LcHandle hDrw, LcHandle hObject);
LCAPI LcHandle lcDrwGetFirstObject(LcHandle hDrw, int32_t kind);
LCAPI LcHandle lcDrwGetNextObject(LcHandle hDrw, LcHandle hObject);
LCAPI LcHandle lcDrwGetObjectByID(LcHandle hDrw, int32_t kind, int32_t id);
LCAPI LcHandle lcDrwGetObjectByName(LcHandle hDrw, int32_t kind, LcText name);
LCAPI int32_t lcDrwCountObjects(LcHandle hDrw, int32_t kind);
LCAPI LcHandle lcDrwGetEntByID(LcHandle hDrw, int32_t id);
/* Optional: removes the data strings of the drawing's objects. Success. */
LCAPI LcBool lcDrwClearXData(LcHandle hDrw);
/* Optional: sorts the table objects of a kind (0: every kind) by name. Success. */
LCAPI LcBool lcDrwSortObjects(LcHandle hDrw, int32_t kind);
LCAPI LcBool lcLayerClear(LcHandle hLayer, LcHandle hBlock);
LCAPI LcBool lcBlockClear(LcHandle hBlock, LcHandle hOther);

/* ---- Views ---------------------------------------------------------------- */
LCAPI LcBool lcViewRegen(LcHandle hView, LcHandle hEnt);
/* Answers the number of entities found; lcViewGetEntity(i) gives each. */
LCAPI int32_t lcViewGetEntsByRect(LcHandle hView, double x0, double y0, double x1, double y1,
                                  int32_t mode, int32_t word);
LCAPI LcHandle lcViewGetEntity(int32_t index);

/* ---- Blocks, selection and entities --------------------------------------- */
LCAPI LcHandle lcBlockAddPoint(LcHandle hBlock, double x, double y);
LCAPI LcHandle lcBlockAddPolyline(LcHandle hBlock, int32_t mode, LcBool closed, LcBool filled);
LCAPI LcHandle lcBlockAddRect(LcHandle hBlock, double x, double y, double width, double height,
                              double angle, int32_t flag);
LCAPI LcHandle lcBlockAddText2(LcHandle hBlock, LcText text, double x, double y, int32_t align,
                               double height, double widthFactor, double angle, double last);
/* The new reference gets one attribute per attribute definition of the
 * block shown, placed through the reference, with the definition's default. */
LCAPI LcHandle lcBlockAddBlockRef(LcHandle hBlock, LcHandle hBlockShown, double x, double y,
                                  double scale, double angle);
LCAPI LcHandle lcBlockAddHatch(LcHandle hBlock, LcText patternName, LcText patternFile,
                               double scale, double angle);
LCAPI LcHandle lcBlockAddClone(LcHandle hBlock, LcHandle hEnt);
LCAPI LcHandle lcBlockGetFirstEnt(LcHandle hBlock);
LCAPI LcHandle lcBlockGetNextEnt(LcHandle hBlock, LcHandle hEnt);
LCAPI LcBool lcBlockUnselect(LcHandle hBlock);
LCAPI LcBool lcBlockSelectEnt(LcHandle hBlock, LcHandle hEnt, LcBool on);
LCAPI LcBool lcBlockSelMove(LcHandle hBlock, double dx, double dy, int32_t word1, int32_t word2);
LCAPI LcHandle lcBlockGetFirstSel(LcHandle hBlock);
LCAPI LcHandle lcBlockGetNextSel(LcHandle hBlock);
/* Answers 1 when it erased a live entity, else 0. */
LCAPI int32_t lcEntErase(LcHandle hEnt, LcBool erase);
LCAPI LcBool lcEntRotate(LcHandle hEnt, double x, double y, double angle);
LCAPI LcBool lcEntExplode(LcHandle hEnt, int32_t word);
LCAPI LcBool lcEntToBottom(LcHandle hEnt);
LCAPI LcBool lcEntUpdate(LcHandle hEnt);
LCAPI LcBool lcEntCopyBase(LcHandle hEntTarget, LcHandle hEntSource);
LCAPI LcHandle lcPlineAddVer(LcHandle hPline, LcHandle hVerAfter, double x, double y);
LCAPI LcHandle lcPlineAddVer2(LcHandle hPline, LcHandle hVerAfter, double a, double b, double c,
                              double d, double e);
LCAPI LcHandle lcPlineGetVer(LcHandle hPline, int32_t index);
/* One vertex as lcPlineGetVertices gives it. */
typedef struct LcPlineVertex {
    double x, y;   /* properties 5001 and 5002 */
    int32_t flags; /* LC_VERTEX_BREAK when the path ends at this vertex (5005), else 0 */
} LcPlineVertex;
#define LC_VERTEX_BREAK 1
/* All the vertices of a polyline in one call: the ones lcPlineGetVer gives for
 * indices 0 to count - 1 (count: property 3302), in that order. Copies the
 * first min(count, capacity) of them into the caller's array `vertices` and
 * answers count, which is more than capacity when the array was too small
 * (call again with room for count); with capacity 0, vertices may be null and
 * only the count is answered. Answers -1 and sets error code 6 when hPline is
 * not a polyline, capacity is negative, or vertices is null with capacity > 0. */
LCAPI int32_t lcPlineGetVertices(LcHandle hPline, LcPlineVertex* vertices, int32_t capacity);
LCAPI LcHandle lcPlineGetNextVer(LcHandle hPline, LcHandle hVer);
LCAPI LcHandle lcPlineGetSeg(LcHandle hPline, double x, double y, double tolerance);
LCAPI LcBool lcPlineReverse(LcHandle hPline);
LCAPI LcBool lcPlineSimple(LcHandle hPline, LcBool on, int32_t value);
LCAPI LcHandle lcMlineGetVer(LcHandle hMline, int32_t index);
LCAPI LcHandle lcBlkRefGetFirstAtt(LcHandle hBlkRef);
LCAPI LcHandle lcBlkRefGetNextAtt(LcHandle hBlkRef, LcHandle hAtt);
LCAPI LcBool lcHatchBoundStart(LcHandle hHatch);
LCAPI LcBool lcHatchBoundPoint(LcHandle hHatch, double x, double y);
LCAPI LcBool lcHatchBoundEndLoop(LcHandle hHatch);
LCAPI LcBool lcHatchBoundEnd(LcHandle hHatch);
LCAPI int32_t lcHatchGetLoopSize(LcHandle hHatch, int32_t loop);
/* index counts the points across all loops; non-zero for an existing point. */
LCAPI LcBool lcHatchGetPoint(LcHandle hHatch, int32_t index, double* x, double* y);
/* Optional: a new, empty triangulation (type 142) in the block. */
LCAPI LcHandle lcBlockAddTIN(LcHandle hBlock);
/* Optional: a new attribute (type 120) of a block reference: tag, prompt,
 * value, insertion point, height and angle; on the reference's layer. */
LCAPI LcHandle lcBlkRefAddAtt(LcHandle hBlkRef, LcText tag, LcText prompt, LcText value, double x,
                              double y, double height, double angle);
LCAPI LcHandle lcTinAddPoint(LcHandle hTin, LcHandle hPtype, double x, double y, double z);
LCAPI LcHandle lcTinPointGetFirst(LcHandle hTin);
LCAPI LcHandle lcTinPointGetNext(LcHandle hTin, LcHandle hPoint);
/* Optional: road plans (type 141, lcBlockAddRPlan), an alignment of straights
 * between ordered vertices with a circular curve of the asked radius at each
 * inner vertex (0: a sharp corner), tangent to both legs and shortened when
 * the legs are too short. Vertex properties: f5001, f5002 x, y; f5031 radius
 * asked; f5032 radius used and f5033 tangent length (read only). Road plan:
 * f3771 length along the alignment, i3772 vertex count (read only).
 * Chainage: distance along the alignment from the first vertex. */
/* Appends a vertex (no curve); 0 when hRPlan is no road plan or a coordinate
 * is not finite. */
LCAPI LcHandle lcRPlanAddVer(LcHandle hRPlan, double x, double y);
/* Success; 0 for an unknown vertex or a radius that is negative or not finite. */
LCAPI LcBool lcRPlanSetCurve(LcHandle hVer, double radius);
LCAPI LcBool lcRPlanSetPos(LcHandle hVer, double x, double y);
/* Removes the vertex of hRPlan; its handle answers nothing afterwards. */
LCAPI LcBool lcRPlanDeleteVer(LcHandle hRPlan, LcHandle hVer);
/* Vertex walk in both directions; 0 past either end or for a vertex of
 * another road plan. */
LCAPI LcHandle lcRPlanGetFirstVer(LcHandle hRPlan);
LCAPI LcHandle lcRPlanGetNextVer(LcHandle hRPlan, LcHandle hVer);
LCAPI LcHandle lcRPlanGetLastVer(LcHandle hRPlan);
LCAPI LcHandle lcRPlanGetPrevVer(LcHandle hRPlan, LcHandle hVer);
LCAPI LcHandle lcRPlanGetVer(LcHandle hRPlan, int32_t index);
/* The point at chainage dist and the direction of travel there (radians,
 * counter-clockwise from +x); 0 outside [0, length] or below 2 vertices.
 * Null outputs are skipped. */
LCAPI LcBool lcRPlanGetPoint(LcHandle hRPlan, double dist, double* x, double* y, double* angle);
/* Chainage of the point of the alignment nearest (x, y) and the distance to
 * it, positive on the left of the direction of travel; 0 below 2 vertices. */
LCAPI LcBool lcRPlanGetDist(LcHandle hRPlan, double x, double y, double* dist, double* offset);

/* Optional: the entity kinds the program never creates itself (drawings read
 * from files and the engine's own commands hold them). Each answers the new
 * entity, added on the drawing's current layer at the end of the block, or 0
 * for an unknown block or a coordinate that is not finite. Angles in radians. */
LCAPI LcHandle lcBlockAddLine(LcHandle hBlock, double x0, double y0, double x1, double y1);
/* 0 for a negative radius. */
LCAPI LcHandle lcBlockAddCircle(LcHandle hBlock, double x, double y, double radius);
/* sweep signed, positive counter-clockwise; 0 for a negative radius. */
LCAPI LcHandle lcBlockAddArc(LcHandle hBlock, double x, double y, double radius, double startAngle,
                             double sweep);
/* A whole ellipse: centre, the two radii and the rotation of the major axis. */
LCAPI LcHandle lcBlockAddEllipse(LcHandle hBlock, double x, double y, double major, double minor,
                                 double rotation);
/* (x, y): the lower-left corner; width 0: the width of the longest line. */
LCAPI LcHandle lcBlockAddMText(LcHandle hBlock, LcText text, double x, double y, double width,
                               double height, double angle);
/* An attribute definition (type 120 in the block's draw order): tag (s3503),
 * prompt (s3504), default value (s3505), insertion point, height and angle;
 * with the current text style. Each block reference to the block made
 * afterwards (lcBlockAddBlockRef, command 214) gets one attribute per
 * definition. 0 for an empty tag or a height not above 0. */
LCAPI LcHandle lcBlockAddAttDef(LcHandle hBlock, LcText tag, LcText prompt, LcText defValue, double x,
                                double y, double height, double angle);
/* A face whose corners are written afterwards (properties 3921 to 3932). */
LCAPI LcHandle lcBlockAddFace(LcHandle hBlock);
LCAPI LcHandle lcBlockAddMline(LcHandle hBlock, LcBool closed);
/* Adds a vertex after hVerAfter (0: at the end) and answers it; 0 when hMline
 * is no multiline or a coordinate is not finite. */
LCAPI LcHandle lcMlineAddVer(LcHandle hMline, LcHandle hVerAfter, double x, double y);
/* Kinds without geometry arguments: every property written to them with
 * lcPropPut... afterwards is kept and read back. */
LCAPI LcHandle lcBlockAddXline(LcHandle hBlock);
LCAPI LcHandle lcBlockAddTextWin(LcHandle hBlock);
LCAPI LcHandle lcBlockAddArcText(LcHandle hBlock);
LCAPI LcHandle lcBlockAddImageRef(LcHandle hBlock);
LCAPI LcHandle lcBlockAddEcw(LcHandle hBlock);
LCAPI LcHandle lcBlockAddViewport(LcHandle hBlock);
LCAPI LcHandle lcBlockAddBezier(LcHandle hBlock);
LCAPI LcHandle lcBlockAddLeader(LcHandle hBlock);
LCAPI LcHandle lcBlockAddRPlan(LcHandle hBlock);
LCAPI LcHandle lcBlockAddDimRot(LcHandle hBlock);
LCAPI LcHandle lcBlockAddDimAli(LcHandle hBlock);
LCAPI LcHandle lcBlockAddDimOrd(LcHandle hBlock);
LCAPI LcHandle lcBlockAddDimRad(LcHandle hBlock);
LCAPI LcHandle lcBlockAddDimDia(LcHandle hBlock);
LCAPI LcHandle lcBlockAddDimAng(LcHandle hBlock);

/* ---- Windows, property window and command line ---------------------------- */
LCAPI LcHandle lcCreateWindow(LcSysWindow parent, int32_t style, int32_t left, int32_t top,
                              int32_t width, int32_t height);
LCAPI LcBool lcWndResize(LcHandle hWnd, int32_t left, int32_t top, int32_t width, int32_t height);
LCAPI LcBool lcWndRedraw(LcHandle hWnd);
LCAPI LcBool lcWndSetFocus(LcHandle hWnd);
LCAPI LcBool lcWndExeCommand(LcHandle hWnd, int32_t command, int32_t param);
LCAPI LcBool lcWndStopCommand(LcHandle hWnd);
LCAPI LcBool lcWndCoordFromDrw(LcHandle hWnd, double x, double y, int32_t* xPixel,
                               int32_t* yPixel);
LCAPI LcBool lcWndSetCmdwin(LcHandle hWnd, LcHandle hCmdwin);
LCAPI LcBool lcWndSetPropwin(LcHandle hWnd, LcHandle hPropwin);
LCAPI LcHandle lcCreatePropwin(LcSysWindow parent, int32_t left, int32_t top, int32_t width,
                               int32_t height);
LCAPI LcBool lcPropwinResize(LcHandle hPropwin, int32_t left, int32_t top, int32_t width,
                             int32_t height);
LCAPI LcBool lcPropwinUpdate(LcHandle hPropwin, int32_t mode);
LCAPI LcBool lcCmdwinResize(LcHandle hCmdwin, int32_t left, int32_t top, int32_t width,
                            int32_t height);
LCAPI LcBool lcCmdSetFocus(LcHandle hCmdwin);

/* ---- The program's own interactive commands ------------------------------- */
LCAPI LcHandle lcCreateCommand(LcHandle hWnd, int32_t id, LcText name, int32_t flag);
LCAPI LcBool lcCmdExit(void);
LCAPI LcBool lcCmdPrompt(LcHandle hCmd, LcText text);
LCAPI LcBool lcCmdRedraw(LcHandle hCmd);
LCAPI LcBool lcCmdRegen(LcHandle hCmd, LcHandle hEnt);
LCAPI LcBool lcCmdClearPoints(LcHandle hCmd);
LCAPI LcBool lcCmdAddPoint(LcHandle hCmd, int32_t word, double x, double y);
LCAPI LcBool lcCmdGetPoint(LcHandle hCmd, int32_t index, double* x, double* y);
LCAPI LcBool lcCmdDrawPickbox(LcHandle hCmd, int32_t xPixel, int32_t yPixel);

/* ---- Events --------------------------------------------------------------- */
/* While off, the engine calls no callback but LcEventRefusedProc. */
LCAPI void lcEventsEnable(LcBool on);
/* The answer of the callback that is running. */
LCAPI void lcEventReturnCode(int32_t code);
LCAPI void lcOnEventMouseMove(LcEventMouseMoveProc proc);
LCAPI void lcOnEventMouseDown(LcEventMouseDownProc proc);
LCAPI void lcOnEventMouseUp(LcEventMouseUpProc proc);
LCAPI void lcOnEventMouseDblClk(LcEventMouseDblClkProc proc);
LCAPI void lcOnEventMouseSnap(LcEventMouseSnapProc proc);
LCAPI void lcOnEventMouseLeave(LcEventMouseLeaveProc proc);
LCAPI void lcOnEventMouseWheel(LcEventMouseWheelProc proc);
LCAPI void lcOnEventKeyDown(LcEventKeyDownProc proc);
LCAPI void lcOnEventPaint(LcEventPaintProc proc);
LCAPI void lcOnEventZoom(LcEventZoomProc proc);
LCAPI void lcOnEventSelectView(LcEventSelectViewProc proc);
LCAPI void lcOnEventGetPoint(LcEventGetPointProc proc);
LCAPI void lcOnEventAddCommand(LcEventAddCommandProc proc);
LCAPI void lcOnEventCmdStart(LcEventCmdStartProc proc);
LCAPI void lcOnEventCmdFinish(LcEventCmdFinishProc proc);
LCAPI void lcOnEventCmdMouseDown(LcEventCmdMouseDownProc proc);
LCAPI void lcOnEventCmdMouseUp(LcEventCmdMouseUpProc proc);
LCAPI void lcOnEventCmdMouseMove(LcEventCmdMouseMoveProc proc);
LCAPI void lcOnEventCmdString(LcEventCmdStringProc proc);
LCAPI void lcOnEventAddEntity(LcEventAddEntityProc proc);
LCAPI void lcOnEventRegen(LcEventRegenProc proc);
LCAPI void lcOnEventFioProgress(LcEventFioProgressProc proc);
LCAPI void lcOnEventSelection(LcEventSelectionProc proc);
LCAPI void lcOnEventPropChanged(LcEventPropChangedProc proc);
LCAPI void lcOnEventGripSelect(LcEventGripSelectProc proc);
LCAPI void lcOnEventGripMove(LcEventGripMoveProc proc);
LCAPI void lcOnEventEntErase(LcEventEntEraseProc proc);
LCAPI void lcOnEventEntMove(LcEventEntMoveProc proc);
LCAPI void lcOnEventEntRotate(LcEventEntRotateProc proc);
LCAPI void lcOnEventEntScale(LcEventEntScaleProc proc);
LCAPI void lcOnEventEntMirror(LcEventEntMirrorProc proc);
LCAPI void lcOnEventEntProp(LcEventEntPropProc proc);
LCAPI void lcOnEventHelp(LcEventHelpProc proc);
LCAPI void lcOnEventAddStr(LcEventAddStrProc proc);
LCAPI void lcOnEventFontReplace(LcEventFontReplaceProc proc);
LCAPI void lcOnEventRefused(LcEventRefusedProc proc);

/* ---- Colours -------------------------------------------------------------- */
/* Packed value 0x00BBGGRR of a colour text; o1 colour index, o2 0 "ByBlock",
 * 256 "ByLayer", otherwise the kind of colour; o3, o4, o5 red, green, blue. */
LCAPI int32_t lcColorToVal(LcText color, int32_t* o1, int32_t* o2, int32_t* o3, int32_t* o4,
                           int32_t* o5);
LCAPI LcBool lcColorGetPalette(int32_t index, int32_t* red, int32_t* green, int32_t* blue);

#ifdef __cplusplus
}
#endif

#endif /* VELQUEN_LCAPI_H */
