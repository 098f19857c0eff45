#pragma once
// TableObjects.h: the wrappers of a drawing's table objects: cTable and one
// subclass per kind (cLayer, cLineType, cTextStyle, cBlock, cImage, cView),
// the find-or-add and copy operations, and the layer data table.
//
// A wrapper holds the engine handle of one object, its kind and the number of
// the drawing property that holds the current object of that kind. It never
// owns the object: only FindOrAdd, CopyTo, cTable::Delete and cLayer::Clear
// change the drawing. A wrapper bound to nothing (handle 0) passes 0 to the
// engine, which answers 0, false, 0.0 or an empty text.
#include "engine/lcapi.h"

#include <QString>
#include <cstdint>
#include <memory>

class QImage;

// ---- The layer window's refresh, reached from below the windows

// The layer window's flag: 1 at load; while it is 0 a layer change does not
// refresh the layer window (the CAD view window sets it to 0 at creation, a
// reference load holds it at 0 and sets it to 1 when done).
extern int32_t LayerRefreshFlag;
// The layer window's refresh (TTFLayer::Refresh), installed by the layer
// window; without one nothing is refreshed.
using LayerRefreshHandler = void (*)(int32_t flag);
void SetLayerRefreshHandler(LayerRefreshHandler handler);
// Calls the installed refresh with the flag (nothing without one).
void RefreshLayerWindow(int32_t flag);

// The object of the kind with that name in the drawing, the name passed
// unchanged; 0 when there is none.
LcHandle FindTableObject(LcHandle drawing, const QString& name, int32_t kind);

class cTable {
public:
    cTable(int32_t kind, int32_t currentProperty, LcHandle handle = 0);

    // Copies the four fields: a second wrapper on the same object.
    void Assign(const cTable& other);

    LcHandle GetHandle() const { return handle_; }
    void SetHandle(LcHandle handle) { handle_ = handle; }
    int32_t GetKind() const { return kind_; }
    int32_t GetCurrentProperty() const { return currentProperty_; }

    // The walk of the drawing's objects of the wrapper's kind, in table
    // order; each binds the wrapper to the object it answers (0 at the end).
    LcHandle First(LcHandle drawing);
    LcHandle Next(LcHandle drawing);
    LcHandle NextAfter(LcHandle drawing, LcHandle object);
    // Binds the wrapper to the object of that name (an empty name is sent as
    // " ") or id; answers the handle, 0 when not found.
    LcHandle FindByName(LcHandle drawing, const QString& name);
    LcHandle FindById(LcHandle drawing, int32_t id);

    int32_t GetId() const;                  // 1001
    QString GetName() const;                // 1002
    // An empty name is written as "<erreur Nom>".
    void SetName(const QString& name);
    QString GetDescription() const;         // 1003
    // An empty description is written as " ".
    void SetDescription(const QString& text);
    LcHandle GetDrawing() const;            // 1004, the owner drawing
    int32_t GetInt1016() const;             // 1016, the layer category
    int32_t GetParentId() const;            // 1017
    void SetParentId(int32_t id);
    int32_t GetProp1018() const;            // 1018
    void SetProp1018(int32_t value);
    int32_t GetProp1020() const;            // 1020

    // The object becomes its owner drawing's current object of the kind;
    // for kinds without a current object the property number written is 0.
    void SetCurrent();
    // Binds the wrapper to the handle, then SetCurrent.
    void MakeCurrent(LcHandle handle);
    // Binds the wrapper to the object of that name (name unchanged) and
    // makes it current, a null handle included; answers the handle.
    LcHandle SetCurrentByName(LcHandle drawing, const QString& name);
    // Deletes the object from its drawing; the engine's answer (0 on failure).
    int32_t Delete();

protected:
    LcHandle handle_ = 0;
    int32_t kind_ = 0;
    int32_t currentProperty_ = 0;
    int32_t flag_ = 1;
};

class cLayer : public cTable {
public:
    cLayer();
    explicit cLayer(LcHandle handle);

    bool GetVisible() const;                // 1135
    // A hidden layer shown again shows the model-space entities hidden on it.
    void SetVisible(bool on);
    bool GetLocked() const;                 // 1133
    void SetLocked(bool on);
    bool GetPrintable() const;              // 1134
    void SetPrintable(bool on);
    QString GetColor() const;               // 1125
    void SetColor(const QString& color);    // " " for an empty text
    int32_t GetInt1127() const;             // 1127, colour number
    void SetInt1127(int32_t value);
    void SetInt1129(int32_t value);         // 1129, surface fill colour value
    int32_t GetColorValue() const;          // 1128
    void SetColorValue(int32_t value);
    void SetColorValueCopy(int32_t value);  // 1019
    LcHandle GetLinetype() const;           // 1131
    void SetLinetype(LcHandle linetype);
    int32_t GetInt1132() const;             // 1132, the width
    void SetProp1126(const QString& text);  // " " for an empty text
    int32_t GetGisType() const;             // 1016, the layer category
    void SetGisType(int32_t type);
    void SetProp1020(int32_t value);        // 1020
    // The visibility kept while a layer is isolated (1018).
    void SaveVisible();
    bool SavedVisible() const;

    // The layer of that name, added with the colour, linetype and width when
    // missing (an existing layer keeps its own); 1128 is copied into 1019,
    // the layer window refreshes and the layer becomes current. Answers the
    // handle, 0 when the engine refuses the name.
    LcHandle FindOrAdd(LcHandle drawing, const QString& name, const QString& color, LcHandle linetype,
                       int32_t width);
    // Finds the layer of the source's name in the destination or adds it,
    // then gives it the source's colour, linetype (by name), width, 1126,
    // printable flag, description and data string. The destination layer
    // does not become current. Answers its handle (0 when none).
    LcHandle CopyTo(LcHandle destination, LcHandle source);
    // Erases every entity of the layer in the block; 0 without a handle.
    int32_t Clear(LcHandle block);
    // The entities of the block on this layer, and those whose layer reads 0.
    int32_t CountEntities(LcHandle block) const;

    // The layer data table: column definitions "index\...\...\...\name|..."
    // under the key "COL" of the layer's data string (1015).
    QString GetColumnDefs() const;
    // Writes the column definitions as "COL" of the layer's data string, the
    // place GetColumnDefs reads them from (the other items stay).
    void SetColumnDefs(const QString& definitions);
    // The index of the named column; -1 when absent or not a number.
    int32_t GetColumnIndex(const QString& name) const;
    // The entity's value for the named column, empty when the entity is not
    // on this layer or the column is unknown.
    QString GetColumnValue(LcHandle entity, const QString& name) const;
    // The flag the layer window shows in its data-table column, kept as the
    // key "TABLE" of the layer's data string.
    bool GetDataTableFlag() const;
    void SetDataTableFlag(bool on);

private:
    // Sets the key of the layer's data string to the value (an empty value
    // removes the key) and writes the data string back.
    void SetDataKey(const QString& key, const QString& value);
};

// Sets property 1020 of every layer of the drawing to 0.
void ResetLayerFlag1020(LcHandle drawing);

class cLineType : public cTable {
public:
    cLineType();
};

class cTextStyle : public cTable {
public:
    cTextStyle();
    explicit cTextStyle(LcHandle handle);

    QString GetFont() const;                // 1175
    void SetFont(const QString& font);      // written unchanged, an empty text included
    double GetReal(int32_t property) const; // 1177 to 1180, 1184, 1185
    void SetReal(int32_t property, double value);
    int32_t GetInt1181() const;
    void SetInt1181(int32_t value);
    bool GetBool(int32_t property) const;   // 1182, 1183
    void SetBool(int32_t property, bool on);

    // The style of that name, added with the font when missing; it becomes
    // the drawing's current style. Answers the handle (0 when refused).
    LcHandle FindOrAdd(LcHandle drawing, const QString& name, const QString& font);
    // The destination's style of this style's name; when there is none, a new
    // one with this style's font, description and metrics (made current).
    LcHandle CopyTo(LcHandle destination) const;
};

class cBlock : public cTable {
public:
    cBlock();
    explicit cBlock(LcHandle handle);

    // The block of that name, added with the base point when missing; then
    // SetCurrent (property 0 for blocks). Answers the handle.
    LcHandle FindOrAdd(LcHandle drawing, const QString& name, double x, double y);
    int32_t GetEntityCount() const;         // 1319
    int32_t EntityCount() const { return GetEntityCount(); }
    // The name itself when the drawing has no block of it, otherwise the
    // name followed by the first number from 1 that gives a free name.
    static QString FreeName(LcHandle drawing, const QString& name);
};

class cImage : public cTable {
public:
    cImage();
    ~cImage();
    cImage(const cImage&) = delete;
    cImage& operator=(const cImage&) = delete;

    // The two raster bitmaps (owned; null until loaded) and their file.
    std::unique_ptr<QImage> Bitmap1;
    std::unique_ptr<QImage> Bitmap2;
    QString FileName;
};

class cView : public cTable {
public:
    cView();
    explicit cView(LcHandle handle);

    double GetXMin() const;                 // 1361 to 1364
    double GetYMin() const;
    double GetXMax() const;
    double GetYMax() const;
    bool GetGridVisible() const;            // 1381
    void SetGridVisible(bool on);
    bool GetGridSnap() const;               // 1382
    void SetGridSnap(bool on);
    bool GetObjectSnap() const;             // 1383
    void SetObjectSnap(bool on);
    int32_t GetSnapModes() const;           // 1384
    void SetSnapModes(int32_t modes);
    bool GetPolar() const;                  // 1385
    void SetPolar(bool on);
    bool GetOrtho() const;                  // 1386
    void SetOrtho(bool on);
    LcHandle GetHandle1355() const;         // 1355
};
