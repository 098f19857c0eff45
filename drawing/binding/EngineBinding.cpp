// EngineBinding.cpp: loading and unloading of the CAD engine library, and the
// QString forms of the engine functions that take or give texts.
#include "drawing/binding/EngineBinding.h"

#include "drawing/binding/EngineSlots.h"
#include "platform/Messages.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace {

// Handle from dlopen, null while no library is loaded. IsCadEngineLoaded looks at this alone, not
// at how many slots were filled.
void* gLibrary = nullptr;

// Gives a pointer into the QString's own data, without a copy. It holds only while that string
// lives unchanged, which covers the engine call it is passed to. A null QString gives an empty
// text, not a null pointer.
LcText Utf16(const QString& text)
{
    return reinterpret_cast<LcText>(text.utf16());
}

// The loop variable is a reference to the pointer, so the table itself is changed and not a copy
// of each entry.
void ClearSlots()
{
    for (void*& slot : enginebinding::gSlots)
        slot = nullptr;
}

} // namespace

int LoadCadEngine(const QString& libraryPath)
{
    // Also empties the table, so each failure path below leaves it with no address from the
    // earlier library.
    UnloadCadEngine();
    const QString path =
        libraryPath.isEmpty() ? platform::ProgramFile(QStringLiteral("libvelcad.so")) : libraryPath;
    // A name without a folder would send dlopen through the library search
    // path; a relative one would depend on the working folder. Neither is taken.
    if (QDir::isAbsolutePath(path))
        gLibrary = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    // Reached with a null handle both when dlopen failed and when the path was not absolute, so a
    // bare "libvelcad.so" passed as libraryPath gives the same error box. RTLD_NOW above makes
    // unresolved functions fail at this point instead of at their first call.
    if (!gLibrary) {
        platform::ShowError(QStringLiteral("Impossible de charger LITECAD.DLL"), QString());
        return 0;
    }
    // Names and slots share one index. dlsym answers null for a missing name, which leaves that
    // slot empty without failing the load.
    for (std::size_t i = 0; i < enginebinding::kSlotCount; ++i) {
        const std::string name(enginebinding::kSlotNames[i]);
        enginebinding::gSlots[i] = dlsym(gLibrary, name.c_str());
    }
    return 1;
}

void UnloadCadEngine()
{
    // The slots go first: nothing may reach the library while it is freed.
    ClearSlots();
    // The handle is reset after closing, so a second call, or LoadCadEngine calling this with
    // nothing loaded, does not close it twice.
    if (gLibrary) {
        dlclose(gLibrary);
        gLibrary = nullptr;
    }
}

bool IsCadEngineLoaded()
{
    return gLibrary != nullptr;
}

const char* CadEngineSlotName(int i)
{
    // Valid indexes run from 0 to 395; 396 and negative values answer null instead of reading past
    // the table.
    if (i < 0 || i >= kCadEngineSlotCount)
        return nullptr;
    // The names are string literals, so each view ends with a NUL.
    return enginebinding::kSlotNames[static_cast<std::size_t>(i)].data();
}

void* CadEngineSlotAddress(int i)
{
    if (i < 0 || i >= kCadEngineSlotCount)
        return nullptr;
    // Null here can also mean a valid slot whose entry point the library lacks, or that no library
    // is loaded.
    return enginebinding::gSlots[i];
}

// The range checks above use the header's constant while the loading loop uses the table's own
// size. Adding or removing a name without updating the header stops the build here.
static_assert(kCadEngineSlotCount == static_cast<int>(enginebinding::kSlotCount));

QString lcPropGetQString(LcHandle hObject, int32_t prop)
{
    // The engine's text lives until its next text answer: copy it now.
    const LcText text = lcPropGetStr(hObject, prop);
    // A null answer becomes a null QString, so isNull can tell it from a text that is present but
    // empty. fromUtf16 without a length reads up to the terminating zero.
    return text ? QString::fromUtf16(text) : QString();
}

LcBool lcStrFileLoad(const QString& fileName)
{
    // The converted argument has the type LcText, which selects the raw function of the same name.
    // Passing the QString itself would make this overload call itself forever; the same holds for
    // the overloads below.
    return lcStrFileLoad(Utf16(fileName));
}

LcBool lcPropPutStr(LcHandle hObject, int32_t prop, const QString& value)
{
    return lcPropPutStr(hObject, prop, Utf16(value));
}

int32_t lcDrwNew(LcHandle hDrw, const QString& name, LcHandle hWnd)
{
    return lcDrwNew(hDrw, Utf16(name), hWnd);
}

int32_t lcDrwLoad(LcHandle hDrw, const QString& fileName, LcSysWindow owner, LcHandle hWnd)
{
    return lcDrwLoad(hDrw, Utf16(fileName), owner, hWnd);
}

int32_t lcDrwInsert(LcHandle hDrw, const QString& fileName, int32_t mode, LcSysWindow owner)
{
    return lcDrwInsert(hDrw, Utf16(fileName), mode, owner);
}

LcBool lcDrwSave(LcHandle hDrw, const QString& fileName, int32_t flag, int32_t word)
{
    return lcDrwSave(hDrw, Utf16(fileName), flag, word);
}

LcHandle lcDrwAddLayer(LcHandle hDrw, const QString& name, const QString& color,
                       LcHandle hLinetype, int32_t lineWidth)
{
    return lcDrwAddLayer(hDrw, Utf16(name), Utf16(color), hLinetype, lineWidth);
}

LcHandle lcDrwAddTextStyle(LcHandle hDrw, const QString& name, const QString& fontName)
{
    return lcDrwAddTextStyle(hDrw, Utf16(name), Utf16(fontName));
}

LcHandle lcDrwAddBlock(LcHandle hDrw, const QString& name, double x, double y)
{
    return lcDrwAddBlock(hDrw, Utf16(name), x, y);
}

// Because a null QString turns into an empty text, this form has no way to pass the null pointer
// that the raw function takes for every block.
LcHandle lcDrwAddBlockFromDrw(LcHandle hDrw, const QString& name, LcHandle hSrcDrw, int32_t mode,
                              int32_t word)
{
    return lcDrwAddBlockFromDrw(hDrw, Utf16(name), hSrcDrw, mode, word);
}

LcHandle lcDrwAddBlockFile(LcHandle hDrw, const QString& name, const QString& fileName,
                           int32_t mode, int32_t word)
{
    // Both conversions point into separate strings owned by the caller, so neither overwrites the
    // other.
    return lcDrwAddBlockFile(hDrw, Utf16(name), Utf16(fileName), mode, word);
}

LcHandle lcDrwGetObjectByName(LcHandle hDrw, int32_t kind, const QString& name)
{
    return lcDrwGetObjectByName(hDrw, kind, Utf16(name));
}

LcHandle lcBlockAddText2(LcHandle hBlock, const QString& text, double x, double y, int32_t align,
                         double height, double widthFactor, double angle, double last)
{
    return lcBlockAddText2(hBlock, Utf16(text), x, y, align, height, widthFactor, angle, last);
}

LcHandle lcBlockAddHatch(LcHandle hBlock, const QString& patternName, const QString& patternFile,
                         double scale, double angle)
{
    return lcBlockAddHatch(hBlock, Utf16(patternName), Utf16(patternFile), scale, angle);
}

LcHandle lcBlockAddMText(LcHandle hBlock, const QString& text, double x, double y, double width,
                         double height, double angle)
{
    return lcBlockAddMText(hBlock, Utf16(text), x, y, width, height, angle);
}

LcHandle lcBlkRefAddAtt(LcHandle hBlkRef, const QString& tag, const QString& prompt,
                        const QString& value, double x, double y, double height, double angle)
{
    return lcBlkRefAddAtt(hBlkRef, Utf16(tag), Utf16(prompt), Utf16(value), x, y, height, angle);
}

LcHandle lcCreateCommand(LcHandle hWnd, int32_t id, const QString& name, int32_t flag)
{
    return lcCreateCommand(hWnd, id, Utf16(name), flag);
}

LcBool lcCmdPrompt(LcHandle hCmd, const QString& text)
{
    return lcCmdPrompt(hCmd, Utf16(text));
}

int32_t lcColorToVal(const QString& color, int32_t* o1, int32_t* o2, int32_t* o3, int32_t* o4,
                     int32_t* o5)
{
    // Only the colour text is converted; the five output pointers go to the raw function as they
    // are.
    return lcColorToVal(Utf16(color), o1, o2, o3, o4, o5);
}

// Meant to be a named local variable: an unnamed temporary would be destroyed at the end of its
// statement and turn events on again at once.
cEngineEventsOff::cEngineEventsOff()
{
    lcEventsEnable(0);
}

cEngineEventsOff::~cEngineEventsOff()
{
    // Sends 1 whatever the setting was before, and no count is kept here. With two of these
    // objects nested, the inner one turns events on while the outer one still exists.
    lcEventsEnable(1);
}
