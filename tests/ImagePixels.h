#pragma once
// ImagePixels.h: looking for pixels in a grabbed picture.
#include <QHash>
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

// The commonest pixel value of an area of the image, looking at every
// step-th pixel of every step-th row (a background, a fill covering it).
inline QRgb CommonestColour(const QImage& image, const QRect& area, int step)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); y += step)
        for (int x = area.left(); x <= area.right(); x += step)
            ++counts[image.pixel(x, y)];
    QRgb commonest = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    return commonest;
}
