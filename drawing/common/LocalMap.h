#pragma once
// LocalMap.h: what a change of coordinates makes of the neighbourhood of one
// point, so that the lengths and directions an object holds there (a text's
// height, width and angle, a symbol's scales and angle, a point's size) go
// with its points. Every conversion measures it the same way: through the
// conversion itself, around the object's place, over a span of the object's
// own size (a metre of a projected system is a hundred-thousandth of a
// degree of longitude and latitude, a degree of these over a hundred
// kilometres).
#include <functional>

// Converts one point; false when it cannot (nothing is written then).
using PointConverter = std::function<bool(double x, double y, double& newX, double& newY)>;

// A direction held at a point and what a conversion makes of the box it
// carries (a text's, a symbol's): the box keeps the length of its side along
// the direction and its area, so that a conversion and the conversion back
// give the first box again.
struct stPlacement {
    double Angle = 0.0;  // the new direction, radians
    double Along = 1.0;  // lengths along the direction are multiplied by this
    double Across = 1.0; // and lengths across it by this
};

struct stLocalMap {
    double X = 0.0, Y = 0.0;           // where the point goes
    double EastX = 1.0, EastY = 0.0;   // what one unit east of it becomes
    double NorthX = 0.0, NorthY = 1.0; // what one unit north of it becomes

    // Measures the conversion at (x, y) for an object of size step (in the
    // point's units; one unit when step is not a positive number): the
    // point, then the points five steps west, east, south and north of it.
    // False when a point is refused or the neighbourhood comes out flat.
    static bool Measure(const PointConverter& convert, double x, double y, double step, stLocalMap& map);
    // The same with the point's conversion (newX, newY) already known.
    static bool Measure(const PointConverter& convert, double x, double y, double newX, double newY, double step,
                        stLocalMap& map);

    // The box of direction angle (radians) at the point.
    stPlacement Place(double angle) const;
    // The scale of a length of no direction (a symbol's size, a pattern's
    // spacing): the square root of the scale of areas.
    double Scale() const;
};
