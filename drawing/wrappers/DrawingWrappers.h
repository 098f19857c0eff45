#pragma once
// DrawingWrappers.h: the wrappers of an engine drawing (cDrw), of the engine
// window in which a document shows its drawing (cWindow) and of the engine's
// property window (cPropWnd). None owns its engine object: destroying a cDrw
// leaves the drawing in place (the document deletes it).
#include "drawing/wrappers/TableObjects.h"

#include "engine/lcapi.h"

#include <QString>
#include <cstdint>

class cDrw : public cTable {
public:
    // Creates a new engine drawing (Create).
    cDrw();
    // Wraps an existing drawing (a temporary view of a drawing owned elsewhere).
    explicit cDrw(LcHandle drawing);
    ~cDrw() = default;

    LcHandle GetHandle() const { return drawing_; }

    // drawing := a new engine drawing; answers it (0 without the engine).
    LcHandle Create();
    // Drawing property 501, the drawing's current colour text ("ByLayer",
    // "ByBlock" or "r,g,b"); the setter passes the text unchanged.
    QString GetName() const;
    void SetName(const QString& text);
    // Drawing property 402; " " when the drawing has no file name.
    QString GetFileName() const;
    void SetFileName(const QString& name);     // " " when empty
    LcHandle GetCurrentLayer() const;          // 511
    LcHandle GetCurrentView() const;           // 517
    LcHandle GetHandle531() const;             // 531
    LcHandle GetBlock539() const;              // 539
    void SetInt414(int32_t value);
    void SetInt416(int32_t value);
    int32_t GetInt416() const;
    void SetInt418(int32_t value);

    int32_t New(const QString& name, LcHandle window);
    // 0 on failure.
    int32_t Load(const QString& fileName, LcSysWindow owner, LcHandle window);
    int32_t Insert(const QString& fileName, int32_t mode, LcSysWindow owner);
    int32_t Purge();
    int32_t RegenViews(LcHandle object);
    LcHandle NextObject(LcHandle object) const;
    // The object of the kind at that 0-based position in table order; 0 when
    // the kind has fewer objects.
    LcHandle GetObjectAt(int32_t index, int32_t kind) const;
    LcHandle GetBlockAt(int32_t index) const;
    // The number of entities in all blocks of the drawing.
    int32_t CountEntities() const;

private:
    LcHandle drawing_ = 0;
};

// The entity of that id in the drawing, 0 when none.
LcHandle GetEntityById(LcHandle drawing, int32_t id);

class cWindow : public cTable {
public:
    cWindow();

    LcHandle GetHandle() const { return window_; }
    LcSysWindow GetParent() const { return parent_; }

    // Keeps the parent; window := a new engine window; answers it.
    LcHandle Create(LcSysWindow parent, int32_t style, int32_t left, int32_t top, int32_t width, int32_t height);
    LcHandle GetView() const;                  // 302
    LcHandle GetHandle303() const;             // 303, the block shown
    double GetFloat324() const;                // 324, drawing units per pixel
    void SetText310(const QString& text);      // 310, written unchanged

private:
    LcHandle window_ = 0;
    LcSysWindow parent_ = nullptr;
};

class cPropWnd {
public:
    LcHandle GetHandle() const { return handle_; }
    LcSysWindow GetParent() const { return parent_; }

    // Keeps the parent; handle := a new property window; answers it.
    LcHandle Create(LcSysWindow parent, int32_t left, int32_t top, int32_t width, int32_t height);
    // 0 while the property window does not exist; otherwise the engine's answer.
    int32_t Update(int32_t flag);
    int32_t Resize(int32_t left, int32_t top, int32_t width, int32_t height);

private:
    LcHandle handle_ = 0;
    LcSysWindow parent_ = nullptr;
};

// The program's one property window, created by the main window.
extern cPropWnd PropWnd;
// The engine command line the program never creates: its handle stays 0.
inline constexpr LcHandle kCommandLineWindow = 0;
