#pragma once
// PaintList.h: cLPaint, the overlay paint list of a drawing document: marks
// painted over the engine's picture of a window after each repaint, without
// being part of the drawing: highlighted entities, paths, circle markers and
// short texts, given in drawing units and painted in window pixels.
#include "drawing/common/Geometry.h"

#include "engine/lcapi.h"

#include <cstdint>

// The items are gPoint records that the list owns, painted in list order.
// An item with an entity and LineTo 0 is an entity item (the entity drawn
// highlighted); every other item is a point item drawn by its MarkerKind:
// 0 path point (LineTo 1 draws a line from the pen position, 0 moves the pen),
// 1 hollow circle, 2 filled circle (radius MarkerSize pixels), 3 text (its
// key, top-left corner at the point, font height Width). Colours are packed
// 0x00BBGGRR values. Emptying the list is gNodes::Clear.
class cLPaint : public gNodes {
public:
    cLPaint() = default;
    ~cLPaint() override = default;

    using gNodes::AddPoint;

    // Appends an entity item at (0, 0, 0) with the entity, colour and pen
    // width; every other field 0. Answers the new item (owned by the list).
    gPoint* AddEntity(LcHandle entity, int32_t colour, int32_t width);
    // Appends a path point at (x, y, z) with the line-to flag (1 draw, 0 move),
    // colour and width; entity, marker kind and size 0 (the caller may set
    // them on the returned item).
    gPoint* AddPoint(int32_t lineTo, double x, double y, double z, int32_t colour, int32_t width);

    // The colour of item i; 255 (red) when there is no item i.
    int32_t GetColor(int i) const;
    // The width of item i; 3 when there is no item i.
    int32_t GetWidth(int i) const;

    // Paints the list on the device context of a paint event of the window
    // (a QPainter). The painter's state is restored afterwards; the pen
    // position starts at the window's origin, as on a fresh device context,
    // and is carried from one path point to the next, circle and text items
    // keeping it. A null device context paints nothing.
    void Paint(LcHandle window, LcDeviceContext dc) const;
};
