#pragma once
// ImagePixels.h: looking for pixels in a grabbed picture.
#include <QImage>
#include <QPoint>

// True when a pixel of the image within `radius` of `at` (a square)
// satisfies `test`, which takes the pixel's QRgb.
template <class F>
bool AnyNear(const QImage& image, QPoint at, int radius, F test)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && test(image.pixel(p)))
                return true;
        }
    return false;
}
