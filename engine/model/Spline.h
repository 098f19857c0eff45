#pragma once
// Spline.h: B-spline curves as DXF files keep them (SPLINE): a degree, a knot
// vector and control points with optional weights, or only fit points with
// optional end tangents; and the points that stand for the curve in a
// polyline.
//
// Fit points alone give a cubic through them: global interpolation with the
// end derivatives as constraints, chord-length parameters and "natural"
// knots, the tangents (when the file gives none) estimated from five points
// and scaled to the length of the chords, as the common CAD programs do.
#include <QTransform>
#include <QVector>

namespace engine {

struct Point3 {
    double x = 0, y = 0, z = 0;
};

struct SplineCurve {
    int degree = 3;
    int flags = 0;                 // DXF 70: 1 closed, 2 periodic, 4 rational, 8 planar, 16 linear
    QVector<double> knots;         // control points + degree + 1 values, non-decreasing
    QVector<Point3> controls;
    QVector<double> weights;       // one per control point, or none (all 1)
    QVector<Point3> fits;
    bool hasTangents = false;      // both end tangents given (their lengths do not matter)
    Point3 startTangent, endTangent;
    Point3 normal{0, 0, 1};

    static constexpr int kMaxDegree = 15;

    // The open uniform knot vector of `count` control points (0 ... 1, the
    // ends repeated degree + 1 times); for files that give no knots.
    static QVector<double> UniformKnots(int count, int degree);

    // True when the definition makes a curve: control points with a knot
    // vector that fits them (and positive weights), or, without control
    // points, at least two distinct fit points.
    bool usable() const;
    // Points of the curve from its start to its end, each segment between two
    // of them within `tolerance` of the curve at its middle and quarter
    // points; at least four segments between two knots. Empty when not usable.
    QVector<Point3> points(double tolerance) const;
    // The diagonal of the box of the control points (of the fit points when
    // there are none).
    double extent() const;
    // Maps the points (x, y; z is kept) and the tangents through `t`.
    void transform(const QTransform& t);
};

} // namespace engine
