// LocalMap.cpp: the neighbourhood of a point through a conversion.
#include "drawing/common/LocalMap.h"

#include <algorithm>
#include <cmath>

namespace {

// A step that still moves the coordinates it is added to.
double UsableStep(double step, double x, double y)
{
    if (!(step > 0.0) || !std::isfinite(step))
        step = 1.0;
    return std::max(step, 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)}));
}

} // namespace

bool stLocalMap::Measure(const PointConverter& convert, double x, double y, double step, stLocalMap& map)
{
    double nx = 0.0, ny = 0.0;
    if (!convert(x, y, nx, ny))
        return false;
    return Measure(convert, x, y, nx, ny, step, map);
}

bool stLocalMap::Measure(const PointConverter& convert, double x, double y, double newX, double newY, double step,
                         stLocalMap& map)
{
    // Central differences over ten times the size: the rounding of the
    // converted coordinates (a ten-thousandth of a metre, a microsecond of
    // arc) weighs a twentieth of what it would over the size alone, and the
    // bending of the conversion over such a span is of the second order.
    const double h = UsableStep(5.0 * step, x, y);
    double wx = 0.0, wy = 0.0, ex = 0.0, ey = 0.0, sx = 0.0, sy = 0.0, nx = 0.0, ny = 0.0;
    if (!convert(x - h, y, wx, wy) || !convert(x + h, y, ex, ey) || !convert(x, y - h, sx, sy)
        || !convert(x, y + h, nx, ny))
        return false;
    stLocalMap measured;
    measured.X = newX;
    measured.Y = newY;
    measured.EastX = (ex - wx) / (2.0 * h);
    measured.EastY = (ey - wy) / (2.0 * h);
    measured.NorthX = (nx - sx) / (2.0 * h);
    measured.NorthY = (ny - sy) / (2.0 * h);
    const double det = measured.EastX * measured.NorthY - measured.NorthX * measured.EastY;
    if (!(std::fabs(det) > 0.0) || !std::isfinite(det))
        return false;
    map = measured;
    return true;
}

stPlacement stLocalMap::Place(double angle) const
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dx = EastX * c + NorthX * s;
    const double dy = EastY * c + NorthY * s;
    stPlacement placement;
    placement.Along = std::hypot(dx, dy);
    if (!(placement.Along > 0.0)) {
        placement.Angle = angle;
        placement.Along = 1.0;
        return placement;
    }
    placement.Angle = std::atan2(dy, dx);
    // The side across keeps the box's area.
    placement.Across = std::fabs(EastX * NorthY - NorthX * EastY) / placement.Along;
    return placement;
}

double stLocalMap::Scale() const
{
    return std::sqrt(std::fabs(EastX * NorthY - NorthX * EastY));
}
