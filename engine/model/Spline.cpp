// Spline.cpp: B-spline evaluation, adaptive flattening and interpolation
// through fit points.
#include "engine/model/Spline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// No file makes a curve worth more points than this: the subdivision stops
// refining beyond it (the tolerance is then not met everywhere).
constexpr int kMaxPoints = 500000;
// Halvings allowed for one starting piece, which limits it to 4096 chords, however small the
// tolerance.
constexpr int kMaxDepth = 12;
// Pieces each knot span is cut into before flatness is tested, so that the test does not have to
// judge a whole span from three samples.
constexpr int kSegmentsPerSpan = 4;

Point3 operator+(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 operator-(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 operator*(const Point3& a, double f) { return {a.x * f, a.y * f, a.z * f}; }
double Dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(const Point3& a) { return std::sqrt(Dot(a, a)); }
Point3 Cross(const Point3& a, const Point3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
bool Finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
// Exact comparison on purpose of agreement: usable() counts distinct fit points with it and
// Interpolate() drops repeats with it, so both arrive at the same number.
bool Same(const Point3& a, const Point3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Distance from p to the segment a-b.
double DistanceToSegment(const Point3& p, const Point3& a, const Point3& b)
{
    const Point3 d = b - a;
    const double len2 = Dot(d, d);
    // A chord of no length, as on a piece that closes on itself, falls back to the distance from
    // a.
    const double t = len2 > 0 ? std::clamp(Dot(p - a, d) / len2, 0.0, 1.0) : 0.0;
    return Length(p - (a + d * t));
}

// A curve ready for evaluation: degree, knots, control points, weights.
struct Nurbs {
    int degree = 3;
    // Never decreasing, count() + degree + 1 of them. The curve runs from knots[degree] to
    // knots[count()]; the knots outside only shape the basis.
    QVector<double> knots;
    QVector<Point3> controls;
    QVector<double> weights;   // empty: all 1

    int count() const { return int(controls.size()); }
    double low() const { return knots[degree]; }
    double high() const { return knots[count()]; }

    // The knot span of u: degree <= k < count with knots[k] <= u < knots[k + 1];
    // at (and beyond) the end, the last span that is not empty.
    int span(double u) const
    {
        const int n = count();
        // The half-open rule has no span for the end itself, so this steps back over the empty
        // spans that repeated end knots leave.
        if (u >= knots[n]) {
            int k = n - 1;
            while (k > degree && !(knots[k] < knots[k + 1]))
                --k;
            return k;
        }
        // The same at the start: steps forward to the first span with a width.
        if (u <= knots[degree]) {
            int k = degree;
            while (k < n - 1 && !(knots[k] < knots[k + 1]))
                ++k;
            return k;
        }
        // knots[degree] < u < knots[n]: the last k with knots[k] <= u.
        const auto first = knots.begin() + degree, last = knots.begin() + n + 1;
        // upper_bound finds the first knot above u, and the one before it starts the span. With
        // degree 3, knots 0 0 0 0 0.5 1 1 1 1 and u = 0.5 it finds index 5, so k is 4.
        const int k = int(std::upper_bound(first, last, u) - knots.begin()) - 1;
        return std::clamp(k, degree, n - 1);
    }

    // The degree + 1 basis functions that are not zero at u, for control
    // points k - degree ... k (Cox - de Boor).
    void basis(int k, double u, double* out) const
    {
        // Both are filled from index 1 to degree; entry 0 is not used.
        double left[kMaxDegreeBuffer], right[kMaxDegreeBuffer];
        out[0] = 1;
        // Each pass raises the degree by one in place, with saved carrying one function's share
        // over to the next. For degree 1 on the span 0 to 1 at u = 0.25, out goes from 1 to 0.75
        // and 0.25.
        for (int j = 1; j <= degree; ++j) {
            left[j] = u - knots[k + 1 - j];
            right[j] = knots[k + j] - u;
            double saved = 0;
            for (int r = 0; r < j; ++r) {
                const double denominator = right[r + 1] + left[j - r];
                // The difference of two knots around span k, which is zero only when the span is
                // empty; the guard then drops the term.
                const double t = denominator != 0 ? out[r] / denominator : 0;
                out[r] = saved + right[r + 1] * t;
                saved = left[j - r] * t;
            }
            out[j] = saved;
        }
    }

    // Sums the degree + 1 control points that act at u, each times basis and weight, and divides
    // by the summed factors. Without weights that sum is 1 up to rounding. The sizes are not
    // checked here: usable() must have passed for given controls.
    Point3 at(double u) const
    {
        const int k = span(u);
        double n[kMaxDegreeBuffer];
        basis(k, u, n);
        Point3 sum;
        double w = 0;
        for (int r = 0; r <= degree; ++r) {
            const int i = k - degree + r;
            const double f = n[r] * (weights.isEmpty() ? 1.0 : weights[i]);
            sum = sum + controls[i] * f;
            w += f;
        }
        return w != 0 ? sum * (1 / w) : controls[k];
    }

    // Room for the degree + 1 basis values, and for left and right, which are indexed from 1.
    static constexpr int kMaxDegreeBuffer = SplineCurve::kMaxDegree + 2;
};

// A sparse row of a banded system: columns first ... first + values - 1, and
// its right-hand side (x, y, z).
struct BandRow {
    int first = 0;
    QVector<double> values;
    Point3 rhs;
    // Columns outside the stored run read as zero, so rows that cover different columns can be
    // combined without aligning them first.
    double at(int column) const
    {
        const int i = column - first;
        return i >= 0 && i < values.size() ? values[i] : 0.0;
    }
};

// Solves the system by Gaussian elimination with partial pivoting, looking
// for pivots among the next `window` rows only (the rows of a B-spline
// interpolation reach at most a few columns to the left of the diagonal).
bool SolveBanded(QVector<BandRow>& rows, QVector<Point3>& out)
{
    constexpr int window = 8;
    const int n = int(rows.size());
    for (int c = 0; c < n; ++c) {
        int pivot = c;
        for (int r = c + 1; r < std::min(n, c + window); ++r)
            if (std::fabs(rows[r].at(c)) > std::fabs(rows[pivot].at(c)))
                pivot = r;
        // Also true for NaN. No usable pivot means that the system has no single solution, and the
        // caller gets false.
        if (!(std::fabs(rows[pivot].at(c)) > 1e-300))
            return false;
        std::swap(rows[c], rows[pivot]);
        const BandRow& p = rows[c];
        const double diagonal = p.at(c);
        for (int r = c + 1; r < std::min(n, c + window); ++r) {
            BandRow& row = rows[r];
            const double f = row.at(c) / diagonal;
            if (f == 0)
                continue;
            // The pivot row may reach further right than this one, so the result needs room for
            // the columns of both.
            const int first = std::min(row.first, p.first);
            const int end = std::max(row.first + int(row.values.size()), p.first + int(p.values.size()));
            QVector<double> merged(end - first, 0.0);
            for (int j = first; j < end; ++j)
                merged[j - first] = row.at(j) - f * p.at(j);
            // Set to an exact zero, since rounding could leave a trace. The trim below then drops
            // the column: a row over columns 2 to 5, less a pivot row over the same ones, starts
            // at 3 and keeps at most three values.
            merged[c - first] = 0;
            int skip = 0;
            while (skip < merged.size() && merged[skip] == 0)
                ++skip;
            row.first = first + skip;
            row.values = merged.mid(skip);
            row.rhs = row.rhs - p.rhs * f;
        }
    }
    out.resize(n);
    // Back substitution from the last row, so that each unknown to the right is already known. A
    // result that is not finite fails the whole solve.
    for (int c = n - 1; c >= 0; --c) {
        const BandRow& row = rows[c];
        Point3 sum = row.rhs;
        for (int j = c + 1; j < row.first + row.values.size(); ++j)
            if (j < n)
                sum = sum - out[j] * row.at(j);
        out[c] = sum * (1 / row.at(c));
        if (!Finite(out[c]))
            return false;
    }
    return true;
}

// The end tangent directions estimated from five points (Akima's weights).
void EstimateTangents(const QVector<Point3>& p, Point3& start, Point3& end)
{
    const int n = int(p.size());
    // Two points have only one chord, which serves both ends. The caller makes sure that there are
    // at least two.
    if (n < 3) {
        start = end = p[1] - p[0];
        return;
    }
    // q[k] = p[k] - p[k - 1] for 1 <= k <= n - 1, continued linearly at both
    // ends; index -1 is kept at n + 2.
    QVector<Point3> q(n + 3);
    for (int k = 1; k < n; ++k)
        q[k] = p[k] - p[k - 1];
    // The order matters: q[n + 1] builds on q[n], and q[n + 2], standing for index -1, builds on
    // q[0]. The two tangents read indices -1 to 2 and n - 2 to n + 1.
    q[0] = q[1] * 2 - q[2];
    q[n] = q[n - 1] * 2 - q[n - 2];
    q[n + 1] = q[n] * 2 - q[n - 1];
    q[n + 2] = q[0] * 2 - q[1];
    auto qAt = [&q, n](int k) { return q[k < 0 ? n + 2 : k]; };
    auto tangent = [&](int k) {
        const double v1 = Length(Cross(qAt(k - 1), qAt(k)));
        const double v2 = Length(Cross(qAt(k + 1), qAt(k + 2)));
        // The chord on the straighter side gets the greater weight: v1 = 1 and v2 = 3 give alpha
        // 0.25, so 0.75 of the chord before the point and 0.25 of the one after. With no bend on
        // either side it is the plain average.
        const double alpha = v1 + v2 > 0 ? v1 / (v1 + v2) : 0.5;
        return qAt(k) * (1 - alpha) + qAt(k + 1) * alpha;
    };
    start = tangent(0);
    end = tangent(n - 1);
}

// Keeps the direction of v and sets its length. A v that is zero or not finite gives way to the
// fallback, and a zero fallback to the zero vector.
Point3 Scaled(const Point3& v, double length, const Point3& fallback)
{
    const double l = Length(v);
    if (l > 0 && std::isfinite(l))
        return v * (length / l);
    const double f = Length(fallback);
    return f > 0 ? fallback * (length / f) : Point3{};
}

// The cubic through the fit points, with its end derivatives constrained.
bool Interpolate(const SplineCurve& s, Nurbs& out)
{
    QVector<Point3> p;
    // Consecutive repeats would get the same parameter and so two identical rows, which cannot be
    // solved.
    for (const Point3& f : s.fits)
        if (p.isEmpty() || !Same(p.last(), f))
            p.push_back(f);
    const int n = int(p.size());
    if (n < 2)
        return false;
    QVector<double> t(n, 0.0);
    double total = 0;
    for (int k = 1; k < n; ++k) {
        // Parameters follow the chord lengths: chords of 3 and 1 give t = 0, 0.75 and 1.
        total += Length(p[k] - p[k - 1]);
        t[k] = total;
    }
    if (!(total > 0) || !std::isfinite(total))
        return false;
    for (int k = 1; k < n; ++k)
        t[k] /= total;
    t[n - 1] = 1;
    Point3 start, end;
    // Given tangents count only as a pair; if either is zero, both ends are estimated.
    if (s.hasTangents && Length(s.startTangent) > 0 && Length(s.endTangent) > 0) {
        start = s.startTangent;
        end = s.endTangent;
    } else {
        EstimateTangents(p, start, end);
    }
    // The parameter covers the whole chord length in 0 to 1, so a natural speed is total. Only the
    // direction of a given tangent matters, not its length.
    start = Scaled(start, total, p[1] - p[0]);
    end = Scaled(end, total, p[n - 1] - p[n - 2]);

    out.degree = 3;
    // One control point for each of the n conditions through a point and two more for the end
    // derivatives. Four fit points make 6 controls and 10 knots.
    const int count = n + 2;
    out.knots = QVector<double>(4, 0.0);
    for (int k = 1; k <= n - 2; ++k)
        out.knots.push_back(t[k]);
    out.knots += QVector<double>(4, 1.0);
    // Sized before the first basisRow call, because span() finds the end of the knot range through
    // count().
    out.controls = QVector<Point3>(count);
    out.weights.clear();

    auto basisRow = [&out](double u) {
        // Controls are not needed for the basis; count() reads their number.
        const int k = out.span(u);
        double values[Nurbs::kMaxDegreeBuffer];
        out.basis(k, u, values);
        BandRow row;
        row.first = k - 3;
        row.values = QVector<double>(values, values + 4);
        return row;
    };
    QVector<BandRow> rows;
    rows.reserve(count);
    rows.push_back(basisRow(t[0]));
    rows.last().rhs = p[0];
    BandRow d1;
    d1.first = 0;
    d1.values = {-1.0, 1.0};
    // A clamped cubic starts with the derivative 3 (P1 - P0) / knots[4], so the first two controls
    // must differ by start * knots[4] / 3.
    d1.rhs = start * (out.knots[4] / 3);
    rows.push_back(d1);
    for (int k = 1; k <= n - 2; ++k) {
        rows.push_back(basisRow(t[k]));
        rows.last().rhs = p[k];
    }
    BandRow d2;
    d2.first = count - 2;
    d2.values = {-1.0, 1.0};
    // The mirror image at the end: knots[count - 1] is the last knot below 1, or 0 when there are
    // no inner knots, and the last span's width takes the place of knots[4].
    d2.rhs = end * ((1 - out.knots[count - 1]) / 3);
    rows.push_back(d2);
    rows.push_back(basisRow(t[n - 1]));
    rows.last().rhs = p[n - 1];
    // The derivative rows stand second and second to last, which keeps the entries near the
    // diagonal, as the limited pivot search needs.
    return SolveBanded(rows, out.controls);
}

// Control points win when a spline has both kinds; fit points are interpolated only without them.
// The check comes first because the evaluation indexes knots and weights by the sizes it confirms.
bool MakeNurbs(const SplineCurve& s, Nurbs& out)
{
    if (!s.usable())
        return false;
    if (s.controls.isEmpty())
        return Interpolate(s, out);
    out.degree = s.degree;
    out.knots = s.knots;
    out.controls = s.controls;
    out.weights = s.weights;
    return true;
}

} // namespace

QVector<double> SplineCurve::UniformKnots(int count, int degree)
{
    QVector<double> k;
    const int order = degree + 1;
    const int inner = count - order;
    // Too few points for the degree give an empty list, and inner would be negative.
    if (count < order || degree < 1)
        return k;
    k.fill(0.0, order);
    // Evenly spaced inner knots: 6 points of degree 3 give 0 0 0 0 1/3 2/3 1 1 1 1.
    for (int i = 1; i <= inner; ++i)
        k.push_back(double(i) / (inner + 1));
    k += QVector<double>(order, 1.0);
    return k;
}

bool SplineCurve::usable() const
{
    if (!controls.isEmpty()) {
        const int n = int(controls.size());
        if (degree < 1 || degree > kMaxDegree || n < degree + 1 || knots.size() != n + degree + 1)
            return false;
        for (int i = 0; i < knots.size(); ++i)
            if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
                return false;
        // Without a range of some width there would be no span to evaluate.
        if (!(knots[degree] < knots[n]))
            return false;
        if (!weights.isEmpty()) {
            if (weights.size() != n)
                return false;
            for (double w : weights)
                if (!(w > 0) || !std::isfinite(w))
                    return false;
        }
        return std::all_of(controls.begin(), controls.end(), Finite);
    }
    int distinct = 0;
    for (int i = 0; i < fits.size(); ++i) {
        if (!Finite(fits[i]))
            return false;
        // Compares neighbours only, so the sequence A, B, A counts three.
        if (i == 0 || !Same(fits[i], fits[i - 1]))
            ++distinct;
    }
    return distinct >= 2;
}

// Returns the curve as a chain of points, or nothing when the spline is unusable or its
// interpolation fails.
QVector<Point3> SplineCurve::points(double tolerance) const
{
    QVector<Point3> out;
    Nurbs c;
    if (!MakeNurbs(*this, c))
        return out;
    if (!(tolerance > 0) || !std::isfinite(tolerance))
        tolerance = std::max(extent() * 1e-3, 1e-9);
    // The distinct knots of the curve's range.
    const double low = c.low(), high = c.high();
    QVector<double> breaks{low};
    // Repeated knots are taken once, and knots past the end of the range are left out.
    for (int i = c.degree + 1; i <= c.count(); ++i)
        if (c.knots[i] > breaks.last() && c.knots[i] <= high)
            breaks.push_back(c.knots[i]);
    out.push_back(c.at(low));
    // A piece is fine when its middle and quarter points are near the chord
    // (the middle alone misses where the parameter runs unevenly), with a
    // margin for the curve between them.
    const double near = tolerance * 0.8;
    // Takes itself as a parameter because a lambda cannot call itself by name. The caller has
    // already put a into out, so only b is added; a stop through depth or point count still adds
    // it and leaves no gap in the chain.
    auto subdivide = [&](auto&& self, const Point3& a, const Point3& b, double t0, double t1, int depth) -> void {
        const Point3 m = c.at((t0 + t1) / 2);
        if (depth >= kMaxDepth || out.size() >= kMaxPoints
            || (DistanceToSegment(m, a, b) < near && DistanceToSegment(c.at(t0 + (t1 - t0) / 4), a, b) < near
                && DistanceToSegment(c.at(t1 - (t1 - t0) / 4), a, b) < near)) {
            out.push_back(b);
            return;
        }
        self(self, a, m, t0, (t0 + t1) / 2, depth + 1);
        self(self, m, b, (t0 + t1) / 2, t1, depth + 1);
    };
    // Knots are where a curve may have a corner, so each one becomes a point of the chain and no
    // chord cuts across it.
    for (int i = 0; i + 1 < breaks.size(); ++i) {
        double t = breaks[i];
        Point3 a = out.last();
        for (int k = 1; k <= kSegmentsPerSpan; ++k) {
            // The last step uses the knot itself rather than a computed value, so neighbouring
            // spans meet at exactly the same parameter.
            const double next = k == kSegmentsPerSpan ? breaks[i + 1]
                                                      : breaks[i] + (breaks[i + 1] - breaks[i]) * k / kSegmentsPerSpan;
            const Point3 b = c.at(next);
            subdivide(subdivide, a, b, t, next, 0);
            t = next;
            a = b;
        }
    }
    return out;
}

// Diagonal of the box around the control points, or around the fit points without them. An
// overflowing or undefined size counts as 0.
double SplineCurve::extent() const
{
    const QVector<Point3>& p = controls.isEmpty() ? fits : controls;
    if (p.isEmpty())
        return 0;
    Point3 lo = p[0], hi = p[0];
    for (const Point3& q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    const double d = Length(hi - lo);
    return std::isfinite(d) ? d : 0;
}

// Moving the defining points moves the curve with them under an affine map, so knots, weights and
// z stay as they are.
void SplineCurve::transform(const QTransform& t)
{
    auto point = [&t](Point3& p) {
        const QPointF q = t.map(QPointF(p.x, p.y));
        p.x = q.x();
        p.y = q.y();
    };
    auto vector = [&t](Point3& v) {
        // Subtracting the mapped origin removes the shift, which must not act on a direction:
        // under a move by (5, 0) the tangent (1, 0) maps to (6, 0) and comes back as (1, 0).
        const QPointF o = t.map(QPointF(0, 0));
        const QPointF q = t.map(QPointF(v.x, v.y)) - o;
        v.x = q.x();
        v.y = q.y();
    };
    for (Point3& p : controls)
        point(p);
    for (Point3& p : fits)
        point(p);
    vector(startTangent);
    vector(endTangent);
}

} // namespace engine
