// ViewTransform.cpp: drawing <-> pixel mapping of an engine window.
#include "engine/ui/ViewTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
constexpr double kMinUnitsPerPixel = 1e-9;
constexpr double kMaxUnitsPerPixel = 1e12;
}

void ViewTransform::setSize(int width, int height)
{
    // At least one pixel each way keeps the divisors in fit() above zero.
    m_width = std::max(1, width);
    m_height = std::max(1, height);
}

void ViewTransform::setUnitsPerPixel(double unitsPerPixel)
{
    if (!std::isfinite(unitsPerPixel) || unitsPerPixel <= 0)
        return;
    m_unitsPerPixel = std::clamp(unitsPerPixel, kMinUnitsPerPixel, kMaxUnitsPerPixel);
}

void ViewTransform::setCenter(double x, double y)
{
    if (std::isfinite(x) && std::isfinite(y)) {
        m_centerX = x;
        m_centerY = y;
    }
}

QTransform ViewTransform::toScreenTransform() const
{
    // The negative y scale flips the axis, and the offsets put the centre of the view in the
    // middle of the window, as toScreen() does.
    const double s = 1.0 / m_unitsPerPixel;
    return QTransform(s, 0, 0, -s, m_width * 0.5 - m_centerX * s, m_height * 0.5 + m_centerY * s);
}

Box ViewTransform::visibleArea() const
{
    Box b;
    // Pixel y grows downwards, so the bottom left pixel corner gives the minimum x and y.
    b.add(toDrawing(0, m_height));
    b.add(toDrawing(m_width, 0));
    return b;
}

void ViewTransform::fit(const Box& box, double margin)
{
    if (!box.valid())
        return;
    setCenter((box.minX + box.maxX) * 0.5, (box.minY + box.maxY) * 0.5);
    // A margin of 0.1 leaves 80% of the window; the floor of 0.05 keeps the divisor positive for
    // margins of 0.5 and more.
    const double usableW = m_width * std::max(0.05, 1.0 - 2 * margin);
    const double usableH = m_height * std::max(0.05, 1.0 - 2 * margin);
    const double w = box.maxX - box.minX;
    const double h = box.maxY - box.minY;
    // The centre has already moved here; only the scale stays.
    if (w <= 0 && h <= 0)
        return;
    // The larger ratio fits both directions: 100 by 20 units in 800 by 600 pixels without margin
    // needs 0.125.
    setUnitsPerPixel(std::max(w / usableW, h / usableH));
}

void ViewTransform::zoomAbout(const QPointF& pixel, double factor)
{
    // Written as a negation so that NaN is refused too.
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    const QPointF before = toDrawing(pixel);
    const double old = m_unitsPerPixel;
    setUnitsPerPixel(m_unitsPerPixel / factor);
    // At a scale limit nothing changed, so the centre must not move either.
    if (m_unitsPerPixel == old)
        return;
    const QPointF after = toDrawing(pixel);
    // Shifting the centre by the drift brings the drawing point back under the pixel.
    setCenter(m_centerX + before.x() - after.x(), m_centerY + before.y() - after.y());
}

void ViewTransform::panPixels(double dx, double dy)
{
    // Moving the picture right moves the centre left; y has the opposite sign because the axes are
    // flipped.
    setCenter(m_centerX - dx * m_unitsPerPixel, m_centerY + dy * m_unitsPerPixel);
}

} // namespace engine::ui
