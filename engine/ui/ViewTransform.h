#pragma once
// ViewTransform.h: the mapping between drawing units and window pixels of one
// engine window (no widget): centre of the visible area, drawing units per
// pixel and the window size. Pixel y grows downwards, drawing y upwards.
#include "engine/model/Geometry.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

namespace engine::ui {

class ViewTransform {
public:
    void setSize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }

    double unitsPerPixel() const { return m_unitsPerPixel; }
    // Zoom keeping the centre; values that are not finite or not positive are ignored.
    void setUnitsPerPixel(double unitsPerPixel);
    double centerX() const { return m_centerX; }
    double centerY() const { return m_centerY; }
    void setCenter(double x, double y);

    // Drawing -> pixels (continuous: pixel centres lie at .5).
    QPointF toScreen(double x, double y) const
    {
        return QPointF(m_width * 0.5 + (x - m_centerX) / m_unitsPerPixel,
                       m_height * 0.5 - (y - m_centerY) / m_unitsPerPixel);
    }
    QPointF toScreen(const QPointF& p) const { return toScreen(p.x(), p.y()); }
    // Pixels -> drawing.
    QPointF toDrawing(double px, double py) const
    {
        return QPointF(m_centerX + (px - m_width * 0.5) * m_unitsPerPixel,
                       m_centerY - (py - m_height * 0.5) * m_unitsPerPixel);
    }
    QPointF toDrawing(const QPointF& p) const { return toDrawing(p.x(), p.y()); }
    // The same mapping as an affine map (drawing -> pixels).
    QTransform toScreenTransform() const;

    // The drawing area the window shows.
    Box visibleArea() const;

    // Shows `box` whole, centred, leaving `margin` (fraction of the window)
    // free on each side. A box without extent is shown at the current scale.
    void fit(const Box& box, double margin);
    // Zooms by `factor` (> 1 zooms in) keeping the drawing point under `pixel` in place.
    void zoomAbout(const QPointF& pixel, double factor);
    // Moves the picture by (dx, dy) pixels.
    void panPixels(double dx, double dy);

    bool operator==(const ViewTransform& o) const
    {
        return m_width == o.m_width && m_height == o.m_height && m_centerX == o.m_centerX
            && m_centerY == o.m_centerY && m_unitsPerPixel == o.m_unitsPerPixel;
    }
    bool operator!=(const ViewTransform& o) const { return !(*this == o); }

private:
    int m_width = 1, m_height = 1;
    double m_centerX = 0, m_centerY = 0;
    double m_unitsPerPixel = 1;
};

} // namespace engine::ui
