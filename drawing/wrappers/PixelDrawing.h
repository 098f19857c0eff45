#pragma once
// PixelDrawing.h: what the entity wrappers share to draw an entity
// highlighted in window pixels on the device context of a paint event.
#include "engine/lcapi.h"

#include <QColor>
#include <QPainter>
#include <QPoint>
#include <cstdint>

// The colour of a packed 0x00BBGGRR value.
inline QColor ColorOfPacked(int32_t colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The window pixel of a drawing point (lcWndCoordFromDrw).
inline QPoint DrawingToPixels(LcHandle window, double x, double y)
{
    int32_t px = 0;
    int32_t py = 0;
    lcWndCoordFromDrw(window, x, y, &px, &py);
    return QPoint(px, py);
}

// The device context as a painter whose state is restored when the canvas
// goes: the device context stays the caller's. Pen solid of the colour and
// width, brush clear, font colour the colour.
class PixelCanvas {
public:
    PixelCanvas(LcDeviceContext dc, int32_t colour, int32_t penWidth) : painter_(static_cast<QPainter*>(dc))
    {
        if (!painter_)
            return;
        painter_->save();
        QPen pen(ColorOfPacked(colour));
        pen.setStyle(Qt::SolidLine);
        pen.setWidth(penWidth);
        painter_->setPen(pen);
        painter_->setBrush(Qt::NoBrush);
    }
    ~PixelCanvas()
    {
        if (painter_)
            painter_->restore();
    }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    QPainter* operator->() const { return painter_; }
    explicit operator bool() const { return painter_ != nullptr; }

private:
    QPainter* painter_;
};
