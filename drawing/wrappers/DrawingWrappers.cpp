// DrawingWrappers.cpp: the drawing, window and property-window wrappers.
#include "drawing/wrappers/DrawingWrappers.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/common/Utilities.h"

// Starts with handle 0, so Update and Resize answer 0 without calling the engine until Create has
// stored a handle.
cPropWnd PropWnd;

// ---- cDrw

cDrw::cDrw() : cTable(0, 0)
{
    // Default construction has a side effect in the engine: each cDrw made this way adds a
    // drawing. Use the constructor that takes a handle to look at an existing one.
    Create();
}

cDrw::cDrw(LcHandle drawing) : cTable(0, 0), drawing_(drawing) {}

LcHandle cDrw::Create()
{
    // The former handle is replaced without deleting its drawing, since the wrapper does not own
    // it.
    drawing_ = lcCreateDrawing();
    return drawing_;
}

QString cDrw::GetName() const
{
    return lcPropGetQString(drawing_, LC_PROP_DRW_NAME);
}

void cDrw::SetName(const QString& text)
{
    lcPropPutStr(drawing_, LC_PROP_DRW_NAME, text);
}

QString cDrw::GetFileName() const
{
    const QString name = lcPropGetQString(drawing_, LC_PROP_DRW_FILENAME);
    // The blank stands in for a missing name, so a caller cannot detect an unnamed drawing with
    // isEmpty().
    return name.isEmpty() ? QString::fromLatin1(LC_EMPTY_TEXT) : name;
}

void cDrw::SetFileName(const QString& name)
{
    lcPropPutStr(drawing_, LC_PROP_DRW_FILENAME, BlankToSpace(name));
}

LcHandle cDrw::GetCurrentLayer() const
{
    return lcPropGetHandle(drawing_, LC_PROP_DRW_LAYER);
}

LcHandle cDrw::GetCurrentView() const
{
    return lcPropGetHandle(drawing_, LC_PROP_DRW_VIEW);
}

LcHandle cDrw::GetHandle531() const
{
    return lcPropGetHandle(drawing_, LC_PROP_DRW_LAYER_531);
}

LcHandle cDrw::GetBlock539() const
{
    return lcPropGetHandle(drawing_, LC_PROP_DRW_BLOCK_539);
}

void cDrw::SetInt414(int32_t value)
{
    lcPropPutInt(drawing_, LC_PROP_DRW_COLOR_414, value);
}

void cDrw::SetInt416(int32_t value)
{
    lcPropPutInt(drawing_, LC_PROP_DRW_COLOR_416, value);
}

int32_t cDrw::GetInt416() const
{
    return lcPropGetInt(drawing_, LC_PROP_DRW_COLOR_416);
}

void cDrw::SetInt418(int32_t value)
{
    lcPropPutInt(drawing_, LC_PROP_DRW_COLOR_418, value);
}

int32_t cDrw::New(const QString& name, LcHandle window)
{
    return lcDrwNew(drawing_, name, window);
}

int32_t cDrw::Load(const QString& fileName, LcSysWindow owner, LcHandle window)
{
    return lcDrwLoad(drawing_, fileName, owner, window);
}

int32_t cDrw::Insert(const QString& fileName, int32_t mode, LcSysWindow owner)
{
    return lcDrwInsert(drawing_, fileName, mode, owner);
}

int32_t cDrw::Purge()
{
    return lcDrwPurge(drawing_);
}

int32_t cDrw::RegenViews(LcHandle object)
{
    return lcDrwRegenViews(drawing_, object);
}

LcHandle cDrw::NextObject(LcHandle object) const
{
    return lcDrwGetNextObject(drawing_, object);
}

LcHandle cDrw::GetObjectAt(int32_t index, int32_t kind) const
{
    // The table is walked from its first object on each call, so the cost grows with the index:
    // index 2 takes one first and two next calls. The test for 0 comes before the test of the
    // position, so an index past the end, or a negative one, which i never meets, ends with 0.
    LcHandle object = lcDrwGetFirstObject(drawing_, kind);
    for (int32_t i = 0; object != 0 && i != index; ++i)
        object = lcDrwGetNextObject(drawing_, object);
    return object;
}

LcHandle cDrw::GetBlockAt(int32_t index) const
{
    return GetObjectAt(index, LC_OBJ_BLOCK);
}

int32_t cDrw::CountEntities() const
{
    int32_t total = 0;
    for (int32_t i = 0;; ++i) {
        // The handle 0 past the last block ends the count, not an entity count of 0, so an empty
        // block does not stop it: blocks with 4, 0 and 7 entities give 11. GetBlockAt restarts at
        // the first block every time, so the work grows with the square of the number of blocks.
        const LcHandle block = GetBlockAt(i);
        if (block == 0)
            return total;
        total += cBlock(block).GetEntityCount();
    }
}

LcHandle GetEntityById(LcHandle drawing, int32_t id)
{
    return lcDrwGetEntByID(drawing, id);
}

// ---- cWindow

cWindow::cWindow() : cTable(0, 0) {}

LcHandle cWindow::Create(LcSysWindow parent, int32_t style, int32_t left, int32_t top, int32_t width,
                         int32_t height)
{
    // Stored before the engine is asked, so GetParent answers this parent whatever handle comes
    // back.
    parent_ = parent;
    window_ = lcCreateWindow(parent, style, left, top, width, height);
    return window_;
}

LcHandle cWindow::GetView() const
{
    return lcPropGetHandle(window_, LC_PROP_WND_VIEW);
}

LcHandle cWindow::GetHandle303() const
{
    return lcPropGetHandle(window_, LC_PROP_WND_BLOCK);
}

double cWindow::GetFloat324() const
{
    return lcPropGetFloat(window_, LC_PROP_WND_PIXEL_SCALE);
}

void cWindow::SetText310(const QString& text)
{
    lcPropPutStr(window_, LC_PROP_WND_NAME, text);
}

// ---- cPropWnd

LcHandle cPropWnd::Create(LcSysWindow parent, int32_t left, int32_t top, int32_t width, int32_t height)
{
    parent_ = parent;
    handle_ = lcCreatePropwin(parent, left, top, width, height);
    return handle_;
}

int32_t cPropWnd::Update(int32_t flag)
{
    // PropWnd exists as a global before its engine window does, so the handle can still be 0 here;
    // the engine is then left alone.
    if (handle_ == 0)
        return 0;
    return lcPropwinUpdate(handle_, flag);
}

int32_t cPropWnd::Resize(int32_t left, int32_t top, int32_t width, int32_t height)
{
    if (handle_ == 0)
        return 0;
    return lcPropwinResize(handle_, left, top, width, height);
}
