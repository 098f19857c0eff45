#pragma once
// EngineBinding.h: the binding of the CAD engine library. LoadCadEngine fills
// one table with the addresses of the engine's entry points; every function of
// engine/lcapi.h is defined here as a thin function of the same name that calls
// its entry point when the table holds one and otherwise answers its default
// (0, false, 0.0, a null handle or a null text) or does nothing. The rest of the
// program reaches the engine only through these functions.
//
// Texts: the raw functions take and give UTF-16 texts (LcText). The overloads
// below take QString; lcPropGetQString copies the engine's text at once.
#include "engine/lcapi.h"

#include <QString>

// Number of slots of the entry-point table (the names the engine may export).
constexpr int kCadEngineSlotCount = 396;

// Loads the engine library and fills the table: 1 when the library was
// loaded, 0 when it was not. The library is always opened by absolute path:
// libraryPath when given (it must be absolute), otherwise "libvelcad.so" of
// the program folder; never through the library search path. An entry point
// the library lacks leaves its slot empty. A library already loaded is
// unloaded first. On failure: a beep, then the error box "Impossible de
// charger LITECAD.DLL" with an empty caption; the table stays empty, so every
// engine function answers its default from then on.
int LoadCadEngine(const QString& libraryPath = QString());

// Frees the library and empties every slot; later calls answer their defaults.
void UnloadCadEngine();

// True while a library is loaded.
bool IsCadEngineLoaded();

// The name of slot i (0 to kCadEngineSlotCount - 1) and its address, null when
// the slot is empty or i is out of range.
const char* CadEngineSlotName(int i);
void* CadEngineSlotAddress(int i);

// The engine's events off (lcEventsEnable) from the object's making, and on
// again when it goes, however its scope ends (an exception's way out
// included).
class cEngineEventsOff {
public:
    cEngineEventsOff();
    ~cEngineEventsOff();
    cEngineEventsOff(const cEngineEventsOff&) = delete;
    cEngineEventsOff& operator=(const cEngineEventsOff&) = delete;
};

// ---- QString forms of the functions that take or give texts

// The text property copied at once; empty (null) when the engine answers none.
QString lcPropGetQString(LcHandle hObject, int32_t prop);

LcBool lcStrFileLoad(const QString& fileName);
LcBool lcPropPutStr(LcHandle hObject, int32_t prop, const QString& value);
int32_t lcDrwNew(LcHandle hDrw, const QString& name, LcHandle hWnd);
int32_t lcDrwLoad(LcHandle hDrw, const QString& fileName, LcSysWindow owner, LcHandle hWnd);
int32_t lcDrwInsert(LcHandle hDrw, const QString& fileName, int32_t mode, LcSysWindow owner);
LcBool lcDrwSave(LcHandle hDrw, const QString& fileName, int32_t flag, int32_t word);
LcHandle lcDrwAddLayer(LcHandle hDrw, const QString& name, const QString& color,
                       LcHandle hLinetype, int32_t lineWidth);
LcHandle lcDrwAddTextStyle(LcHandle hDrw, const QString& name, const QString& fontName);
LcHandle lcDrwAddBlock(LcHandle hDrw, const QString& name, double x, double y);
// A named block only; pass nullptr to the raw form for "every block".
LcHandle lcDrwAddBlockFromDrw(LcHandle hDrw, const QString& name, LcHandle hSrcDrw, int32_t mode,
                              int32_t word);
LcHandle lcDrwAddBlockFile(LcHandle hDrw, const QString& name, const QString& fileName,
                           int32_t mode, int32_t word);
LcHandle lcDrwGetObjectByName(LcHandle hDrw, int32_t kind, const QString& name);
LcHandle lcBlockAddText2(LcHandle hBlock, const QString& text, double x, double y, int32_t align,
                         double height, double widthFactor, double angle, double last);
LcHandle lcBlockAddHatch(LcHandle hBlock, const QString& patternName, const QString& patternFile,
                         double scale, double angle);
LcHandle lcBlockAddMText(LcHandle hBlock, const QString& text, double x, double y, double width,
                         double height, double angle);
LcHandle lcBlkRefAddAtt(LcHandle hBlkRef, const QString& tag, const QString& prompt,
                        const QString& value, double x, double y, double height, double angle);
LcHandle lcCreateCommand(LcHandle hWnd, int32_t id, const QString& name, int32_t flag);
LcBool lcCmdPrompt(LcHandle hCmd, const QString& text);
int32_t lcColorToVal(const QString& color, int32_t* o1, int32_t* o2, int32_t* o3, int32_t* o4,
                     int32_t* o5);
