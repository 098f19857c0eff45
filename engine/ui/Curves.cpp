// Curves.cpp: exact pieces of entity paths for the editing commands.
#include "engine/ui/Curves.h"

#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/ui/Outline.h"

#include <cmath>

namespace engine::ui {

namespace {

// Treats entity paths as chains of pieces, each a straight segment or a circular arc given by its
// two ends and a bulge, the tangent of a quarter of its sweep. ChainsOf turns an entity into
// chains, which can then be cut, intersected, offset or joined, and EntityFromChain builds a new
// entity from a chain. A position on a piece is a parameter t from 0 to 1; on a chain it is the
// piece's index plus t, so 2.25 lies a quarter of the way along the third piece. Arc centres and
// radii are not stored but worked out from the bulge when needed.
constexpr double kTwoPi = 2 * kPi;
// A tolerance on parameters, not on lengths: on a segment 1000 long it allows 0.000001 at either
// end.
constexpr double kEps = 1e-9;

double Cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

double Dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

double Dist(const QPointF& a, const QPointF& b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// False means "treat the piece as straight", and the callers rely on that both for a zero bulge
// and for one that BulgeArc can't turn into an arc.
bool ArcOf(const Piece& p, ArcSegment& arc)
{
    return p.bulge != 0 && BulgeArc(p.a, p.b, p.bulge, arc);
}

// Angular distance from the arc's start to the direction of x, in the
// arc's direction, in [0, 2 pi).
double AngleFromStart(const ArcSegment& arc, const QPointF& x)
{
    const double angle = std::atan2(x.y() - arc.center.y(), x.x() - arc.center.x());
    double d = arc.sweep >= 0 ? angle - arc.startAngle : arc.startAngle - angle;
    d = std::fmod(d, kTwoPi);
    // fmod keeps the sign of its argument, so a negative rest is moved up a turn. With the start
    // at 350 degrees and x at 10, counter-clockwise, -340 becomes 20.
    if (d < 0)
        d += kTwoPi;
    return d;
}

// Parameter of a point of the circle on the arc; false when it lies off the
// arc (unless unbounded).
bool ArcParameter(const ArcSegment& arc, const QPointF& x, bool unbounded, double& t)
{
    const double sweep = std::fabs(arc.sweep);
    double d = AngleFromStart(arc, x);
    // The arc is read as its whole circle, so t may exceed 1 but is never negative: on a quarter
    // arc, t = 3 lies three quarters of a turn past the start.
    if (unbounded) {
        t = d / sweep;
        return true;
    }
    const double slack = 1e-9;
    // A point that rounding has put a hair before the start measures almost a full turn. It is
    // taken as the start itself, or the arc would lose cuts at its first end.
    if (d > kTwoPi - slack)
        d = 0;
    if (d > sweep + slack)
        return false;
    t = std::min(1.0, d / sweep);
    return true;
}

bool InRange(double t, bool unbounded)
{
    return unbounded || (t >= -kEps && t <= 1 + kEps);
}

double Clamp01(double t)
{
    return std::clamp(t, 0.0, 1.0);
}

// Points where the line a + d t meets the circle (c, r): values of t.
int LineCircle(const QPointF& a, const QPointF& d, const QPointF& c, double r, double t[2])
{
    const QPointF f = a - c;
    // Solves |a + d t - c| = r as a quadratic in t. For a = (-5, 3), d = (10, 0) and a circle of
    // radius 5 at the origin, A = 100, B = -100, C = 9, which gives t = 0.1 and 0.9, the points
    // (-4, 3) and (4, 3).
    const double A = Dot(d, d), B = 2 * Dot(f, d), C = Dot(f, f) - r * r;
    if (A <= 0)
        return 0;
    double disc = B * B - 4 * A * C;
    const double scale = std::max(1.0, B * B);
    // A slightly negative discriminant is rounding on a tangent line, so it counts as one touching
    // point rather than a miss.
    if (disc < -1e-12 * scale)
        return 0;
    if (disc < 0)
        disc = 0;
    const double root = std::sqrt(disc);
    t[0] = (-B - root) / (2 * A);
    t[1] = (-B + root) / (2 * A);
    return root == 0 ? 1 : 2;
}

int CircleCircle(const ArcSegment& p, const ArcSegment& q, QPointF out[2])
{
    const QPointF d = q.center - p.center;
    const double dist = std::hypot(d.x(), d.y());
    // Circles with one centre have no single crossing, even when they are equal, and give none.
    // The small slack keeps circles that just touch.
    if (dist <= 0 || dist > p.radius + q.radius + 1e-12 * (p.radius + q.radius)
        || dist < std::fabs(p.radius - q.radius) - 1e-12 * (p.radius + q.radius))
        return 0;
    // a is the distance from p's centre to the common chord and h is half that chord. Two circles
    // of radius 5 with centres 6 apart give a = 3 and h = 4.
    const double a = (p.radius * p.radius - q.radius * q.radius + dist * dist) / (2 * dist);
    const double h2 = p.radius * p.radius - a * a;
    const double h = h2 > 0 ? std::sqrt(h2) : 0;
    const QPointF m = p.center + d * (a / dist);
    const QPointF n(-d.y() / dist, d.x() / dist);
    out[0] = m + n * h;
    out[1] = m - n * h;
    return h == 0 ? 1 : 2;
}

void AddPieces(QVector<Piece>& out, const QVector<QPointF>& points, bool closed)
{
    for (int i = 0; i + 1 < points.size(); ++i)
        out.push_back(Piece{points[i], points[i + 1], 0});
    // Two points don't get a closing piece, as it would only run back over the first. Neither does
    // a path that already ends on its starting point.
    if (closed && points.size() > 2 && points.front() != points.back())
        out.push_back(Piece{points.back(), points.front(), 0});
}

// A circle needs two halves, because a single piece with equal ends has no bulge that could
// describe a full turn. Each half sweeps 180 degrees, and tan(45 degrees) = 1. The chain starts at
// angle 0.
Chain CircleChain(double cx, double cy, double r)
{
    Chain c;
    c.closed = true;
    c.pieces.push_back(Piece{QPointF(cx + r, cy), QPointF(cx - r, cy), 1});
    c.pieces.push_back(Piece{QPointF(cx - r, cy), QPointF(cx + r, cy), 1});
    return c;
}

} // namespace

// ------------------------------------------------------------------ piece

bool Piece::curved() const
{
    ArcSegment arc;
    return ArcOf(*this, arc);
}

QPointF Piece::at(double t) const
{
    ArcSegment arc;
    if (!ArcOf(*this, arc))
        return a + (b - a) * t;
    const double angle = arc.startAngle + arc.sweep * t;
    return arc.center + QPointF(std::cos(angle), std::sin(angle)) * arc.radius;
}

double Piece::nearest(const QPointF& p) const
{
    ArcSegment arc;
    if (!ArcOf(*this, arc)) {
        const QPointF d = b - a;
        const double len2 = Dot(d, d);
        // The foot of the perpendicular is clamped to the segment, and a piece of no length
        // answers 0 instead of dividing by zero.
        return len2 > 0 ? Clamp01(Dot(p - a, d) / len2) : 0.0;
    }
    const double sweep = std::fabs(arc.sweep);
    const double d = AngleFromStart(arc, p);
    if (d <= sweep)
        return d / sweep;
    // Off the arc: the nearer end, by angle.
    return (d - sweep) < (kTwoPi - d) ? 1.0 : 0.0;
}

double Piece::length() const
{
    ArcSegment arc;
    if (!ArcOf(*this, arc))
        return Dist(a, b);
    return arc.radius * std::fabs(arc.sweep);
}

Piece Piece::part(double t0, double t1) const
{
    ArcSegment arc;
    if (!ArcOf(*this, arc))
        return Piece{at(t0), at(t1), 0};
    // The bulge follows the swept angle, not t itself: the first half of a half circle, bulge 1,
    // sweeps 90 degrees and has bulge tan(22.5 degrees), about 0.414.
    return Piece{at(t0), at(t1), std::tan(arc.sweep * (t1 - t0) / 4)};
}

QPointF Piece::direction(double t) const
{
    ArcSegment arc;
    if (!ArcOf(*this, arc)) {
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        // A piece of no length has no direction, so a fixed unit vector stands in and callers
        // don't get a NaN.
        return len > 0 ? d / len : QPointF(1, 0);
    }
    const double angle = arc.startAngle + arc.sweep * t;
    const QPointF tangent(-std::sin(angle), std::cos(angle));
    return arc.sweep >= 0 ? tangent : -tangent;
}

// ------------------------------------------------------------------ chain

QPointF Chain::at(double s) const
{
    if (pieces.isEmpty())
        return QPointF();
    // Values outside the chain stop at its ends. s equal to the number of pieces is the last end
    // point, which has no piece of its own to index.
    int i = int(std::floor(s));
    if (i >= pieces.size())
        return pieces.back().b;
    if (i < 0)
        return pieces.front().a;
    return pieces[i].at(s - i);
}

double Chain::nearest(const QPointF& p, double* distance) const
{
    double best = 1e300, s = 0;
    for (int i = 0; i < pieces.size(); ++i) {
        const double t = pieces[i].nearest(p);
        const double d = Dist(pieces[i].at(t), p);
        // The strict comparison keeps the first piece on a tie, so at a joint the answer is the
        // end of the earlier piece. An empty chain gives 0 and a distance of 1e300.
        if (d < best) {
            best = d;
            s = i + t;
        }
    }
    if (distance)
        *distance = best;
    return s;
}

Chain Chain::part(double s0, double s1) const
{
    Chain out;
    if (pieces.isEmpty() || s1 <= s0)
        return out;
    const int n = int(pieces.size());
    auto split = [n](double s, int& i, double& t) {
        i = std::clamp(int(std::floor(s)), 0, n - 1);
        t = std::clamp(s - i, 0.0, 1.0);
    };
    int i0, i1;
    double t0, t1;
    split(s0, i0, t0);
    split(s1, i1, t1);
    // A cut exactly on a joint belongs to the end of the piece before it. For part(0.5, 2), i1 = 2
    // and t1 = 0 become 1 and 1, so the result is half of piece 0 and the whole of piece 1.
    if (i1 > i0 && t1 == 0) {
        --i1;
        t1 = 1;
    }
    auto take = [&out](const Piece& p, double a, double b) {
        // Drops slivers that would have practically no length and so no usable direction.
        if (b - a > 1e-12)
            out.pieces.push_back(p.part(a, b));
    };
    if (i0 == i1) {
        take(pieces[i0], t0, t1);
        return out;
    }
    take(pieces[i0], t0, 1);
    // Inner pieces are copied as they are, so their ends and bulges aren't recomputed and pick up
    // no rounding.
    for (int i = i0 + 1; i < i1; ++i)
        out.pieces.push_back(pieces[i]);
    take(pieces[i1], 0, t1);
    return out;
}

// For closed chains: the part from s0 runs over the starting point and on to s1. On four pieces,
// partAcross(3.5, 0.5) gives the second half of the last piece, then the first half of the first.
Chain Chain::partAcross(double s0, double s1) const
{
    Chain out = part(s0, end());
    const Chain tail = part(0, s1);
    out.pieces += tail.pieces;
    return out;
}

Chain Chain::reversed() const
{
    Chain out;
    out.closed = closed;
    for (int i = int(pieces.size()) - 1; i >= 0; --i)
        out.pieces.push_back(pieces[i].reversed());
    return out;
}

// ------------------------------------------------------------------ intersections

void Intersect(const Piece& p, const Piece& q, bool pUnbounded, QVector<QPair<double, double>>& out)
{
    ArcSegment pa, qa;
    const bool pc = ArcOf(p, pa), qc = ArcOf(q, qa);
    if (!pc && !qc) {
        const QPointF r = p.b - p.a, s = q.b - q.a;
        const double denom = Cross(r, s);
        // Parallel segments give no crossing, and neither do segments lying on one line, even if
        // they overlap. The limit grows with the squared lengths, so it works at different scales.
        if (std::fabs(denom) <= 1e-15 * (Dot(r, r) + Dot(s, s)))
            return;
        const QPointF ac = q.a - p.a;
        // t runs along p and u along q. For (0, 0)-(10, 0) and (5, -5)-(5, 5), denom = 100 and
        // both come out as 50 / 100 = 0.5.
        const double t = Cross(ac, s) / denom;
        const double u = Cross(ac, r) / denom;
        // Only p may be extended; q is bounded in each of the cases. Values within the slack are
        // clamped, so a cut at an end is exactly 0 or 1.
        if (InRange(t, pUnbounded) && InRange(u, false))
            out.push_back({pUnbounded ? t : Clamp01(t), Clamp01(u)});
        return;
    }
    if (!pc && qc) {
        double ts[2];
        const int n = LineCircle(p.a, p.b - p.a, qa.center, qa.radius, ts);
        for (int i = 0; i < n; ++i) {
            double u = 0;
            if (InRange(ts[i], pUnbounded) && ArcParameter(qa, p.at(ts[i]), false, u))
                out.push_back({pUnbounded ? ts[i] : Clamp01(ts[i]), u});
        }
        return;
    }
    if (pc && !qc) {
        double us[2];
        // The roles are swapped: the line is q here, so the roots are parameters of q and t comes
        // from the arc p. The pair is still stored with p first.
        const int n = LineCircle(q.a, q.b - q.a, pa.center, pa.radius, us);
        for (int i = 0; i < n; ++i) {
            double t = 0;
            if (InRange(us[i], false) && ArcParameter(pa, q.at(us[i]), pUnbounded, t))
                out.push_back({t, Clamp01(us[i])});
        }
        return;
    }
    QPointF xs[2];
    const int n = CircleCircle(pa, qa, xs);
    for (int i = 0; i < n; ++i) {
        double t = 0, u = 0;
        if (ArcParameter(pa, xs[i], pUnbounded, t) && ArcParameter(qa, xs[i], false, u))
            out.push_back({t, u});
    }
}

// ------------------------------------------------------------------ entities

bool ChainsOf(const Entity& e, QVector<Chain>& out, QVector<int>* paths)
{
    // An entity other than a polyline has a single path, so each chain it adds is given path 0.
    // The inner call passes no paths and so goes straight to the switch.
    if (paths && e.type() != kPolyline) {
        const int before = int(out.size());
        const bool any = ChainsOf(e, out);
        paths->insert(paths->end(), out.size() - before, 0);
        return any;
    }
    switch (e.type()) {
    case kLine: {
        const auto& l = static_cast<const LineEntity&>(e);
        Chain c;
        c.pieces.push_back(Piece{QPointF(l.x1, l.y1), QPointF(l.x2, l.y2), 0});
        out.push_back(c);
        return true;
    }
    case kArc: {
        const auto& a = static_cast<const ArcEntity&>(e);
        if (a.radius <= 0)
            return false;
        // A full turn can't be written as one piece, since tan(sweep / 4) grows without limit
        // there. It becomes a circle, whose chain starts at angle 0 and not at the arc's own
        // start.
        if (std::fabs(a.sweep) >= kTwoPi - 1e-12) {
            out.push_back(CircleChain(a.cx, a.cy, a.radius));
            return true;
        }
        if (a.sweep == 0)
            return false;
        Chain c;
        c.pieces.push_back(Piece{a.startPoint(), a.endPoint(), std::tan(a.sweep / 4)});
        out.push_back(c);
        return true;
    }
    case kCircle: {
        const auto& c = static_cast<const CircleEntity&>(e);
        if (c.radius <= 0)
            return false;
        out.push_back(CircleChain(c.cx, c.cy, c.radius));
        return true;
    }
    case kPolyline: {
        const auto& pl = static_cast<const PolylineEntity&>(e);
        const QVector<Vertex*>& list = pl.vertices.items;
        const QVector<PolylineEntity::Path> all = PolylineEntity::PathsOf(list);
        for (int index = 0; index < all.size(); ++index) {
            const PolylineEntity::Path& path = all[index];
            Chain c;
            c.closed = pl.closed && path.last > path.first;
            // A closed path has as many segments as vertices and an open one has one fewer:
            // vertices 0 to 3 give 4 or 3. The extra segment returns to the path's first vertex.
            const int segments = c.closed ? path.last - path.first + 1 : path.last - path.first;
            for (int s = 0; s < segments; ++s) {
                const Vertex* a = list[path.first + s];
                const Vertex* b = list[path.first + s == path.last ? path.first : path.first + s + 1];
                // Repeated vertices add no piece, so a piece's index in the chain needn't match
                // the index of its vertex.
                if (a->point() != b->point())
                    c.pieces.push_back(Piece{a->point(), b->point(), a->bulge});
            }
            if (!c.pieces.isEmpty()) {
                out.push_back(c);
                // Paths without pieces add no chain, so the real path index is recorded for each
                // chain that is added.
                if (paths)
                    paths->push_back(index);
            }
        }
        return !out.isEmpty();
    }
    case kRect: {
        const auto& r = static_cast<const RectEntity&>(e);
        QPointF k[4];
        r.corners(k);
        Chain c;
        c.closed = true;
        AddPieces(c.pieces, {k[0], k[1], k[2], k[3]}, true);
        out.push_back(c);
        return true;
    }
    case kMline: {
        const auto& m = static_cast<const MlineEntity&>(e);
        QVector<QPointF> points;
        for (const Vertex* v : m.vertices.items)
            points.push_back(v->point());
        Chain c;
        c.closed = m.closed;
        AddPieces(c.pieces, points, m.closed);
        if (c.pieces.isEmpty())
            return false;
        out.push_back(c);
        return true;
    }
    default:
        return false;
    }
}

void CuttingPieces(const Entity& e, QVector<Piece>& out)
{
    QVector<Chain> chains;
    if (ChainsOf(e, chains)) {
        for (const Chain& c : chains)
            out += c.pieces;
        return;
    }
    // Entities that give no chain still cut through their outline, taken as straight pieces. The
    // outline isn't closed here, so a path closes only if its points already do.
    Outline o;
    AppendOutline(e, o);
    for (const QPolygonF& path : o.paths)
        AddPieces(out, QVector<QPointF>(path.begin(), path.end()), false);
}

std::unique_ptr<Entity> EntityFromChain(const Chain& chain, const Entity& prototype)
{
    if (chain.isEmpty())
        return nullptr;
    const int type = prototype.type();
    // A single straight piece of a line stays a line. Longer or curved chains from a line end as a
    // polyline below.
    if (type == kLine && chain.pieces.size() == 1 && !chain.pieces[0].curved()) {
        auto l = std::make_unique<LineEntity>();
        prototype.copyCommonTo(*l);
        const auto& src = static_cast<const LineEntity&>(prototype);
        l->x1 = chain.pieces[0].a.x();
        l->y1 = chain.pieces[0].a.y();
        l->x2 = chain.pieces[0].b.x();
        l->y2 = chain.pieces[0].b.y();
        l->z1 = src.z1;
        l->z2 = src.z2;
        return l;
    }
    if (type == kArc || type == kCircle) {
        // Co-circular pieces make one arc.
        ArcSegment first;
        // If the first piece is straight, the loop stops at once and the chain becomes a polyline.
        bool same = ArcOf(chain.pieces[0], first);
        double sweep = 0;
        for (const Piece& p : chain.pieces) {
            ArcSegment arc;
            // The pieces must share centre, radius and turning direction, with a tolerance that
            // grows with the radius. Two quarter pieces of one circle thus add up to a single 180
            // degree arc.
            if (!same || !ArcOf(p, arc) || Dist(arc.center, first.center) > 1e-9 * (1 + first.radius)
                || std::fabs(arc.radius - first.radius) > 1e-9 * (1 + first.radius)
                || (arc.sweep > 0) != (first.sweep > 0)) {
                same = false;
                break;
            }
            sweep += arc.sweep;
        }
        // A sweep of a full turn isn't made into an arc and goes on to the polyline.
        if (same && std::fabs(sweep) < kTwoPi - 1e-9) {
            auto a = std::make_unique<ArcEntity>();
            prototype.copyCommonTo(*a);
            a->cx = first.center.x();
            a->cy = first.center.y();
            a->radius = first.radius;
            a->startAngle = first.startAngle;
            a->sweep = sweep;
            return a;
        }
    }
    auto pl = std::make_unique<PolylineEntity>();
    prototype.copyCommonTo(*pl);
    pl->closed = chain.closed;
    if (type == kPolyline)
        pl->filled = chain.closed && static_cast<const PolylineEntity&>(prototype).filled;
    // Each piece gives its start and its bulge. Only an open chain needs one more vertex for its
    // end: three pieces make four vertices when open and three when closed.
    for (const Piece& p : chain.pieces)
        pl->addVertex(nullptr, p.a.x(), p.a.y(), p.bulge);
    if (!chain.closed)
        pl->addVertex(nullptr, chain.last().x(), chain.last().y());
    return pl;
}

// ------------------------------------------------------------------ offset

bool OffsetChain(const Chain& chain, double distance, Chain& out)
{
    out = Chain();
    out.closed = chain.closed;
    QVector<Piece> moved;
    for (const Piece& p : chain.pieces) {
        ArcSegment arc;
        if (!ArcOf(p, arc)) {
            const QPointF d = p.direction(0);
            // The left-hand normal, so a positive distance moves the path to the left of its
            // direction and a negative one to the right.
            const QPointF n(-d.y(), d.x());
            moved.push_back(Piece{p.a + n * distance, p.b + n * distance, 0});
            continue;
        }
        // Left of a counter-clockwise arc is towards its centre.
        const double r = arc.sweep > 0 ? arc.radius - distance : arc.radius + distance;
        // An arc shrunk to its centre or past it has no offset, and the whole chain is refused
        // with no pieces in out.
        if (r <= 1e-12 * (1 + arc.radius))
            return false;
        const double k = r / arc.radius;
        // Scaling both ends about the centre leaves the sweep alone, so the bulge stays valid. A
        // counter-clockwise arc of radius 10 moved by 3 gets radius 7 and k = 0.7.
        moved.push_back(Piece{arc.center + (p.a - arc.center) * k, arc.center + (p.b - arc.center) * k, p.bulge});
    }
    if (moved.isEmpty())
        return false;
    const double tol = 1e-9 * (1 + std::fabs(distance));
    const int n = int(moved.size());
    const int joints = chain.closed ? n : n - 1;
    QVector<QPointF> connectorAfter(n, QPointF(qQNaN(), qQNaN()));
    for (int j = 0; j < joints; ++j) {
        Piece& p = moved[j];
        Piece& q = moved[(j + 1) % n];
        // Smooth joints still meet after the move, and copying the point removes the rounding
        // between them.
        if (Dist(p.b, q.a) <= tol) {
            q.a = p.b;
            continue;
        }
        if (!p.curved() && !q.curved()) {
            const QPointF r = p.b - p.a, s = q.b - q.a;
            const double denom = Cross(r, s);
            if (std::fabs(denom) > 1e-15 * (Dot(r, r) + Dot(s, s))) {
                // Two straight neighbours are trimmed or extended to where their lines cross. The
                // corner (0, 0), (10, 0), (10, 10) moved by 1 gives the lines y = 1 and x = 9,
                // which meet at (9, 1).
                const double t = Cross(q.a - p.a, s) / denom;
                const QPointF x = p.a + r * t;
                p.b = x;
                q.a = x;
                continue;
            }
        }
        // The joint is only marked here. Inserting the connecting piece now would shift the
        // indices used by the remaining joints.
        connectorAfter[j] = q.a;
    }
    for (int j = 0; j < n; ++j) {
        out.pieces.push_back(moved[j]);
        if (!std::isnan(connectorAfter[j].x()))
            out.pieces.push_back(Piece{moved[j].b, moved[(j + 1) % n].a, 0});
    }
    return true;
}

// ------------------------------------------------------------------ join

QVector<Joined> JoinChains(const QVector<Chain>& chains, double tolerance)
{
    QVector<Joined> out;
    QVector<bool> used(chains.size(), false);
    auto near = [tolerance](const QPointF& a, const QPointF& b) { return Dist(a, b) <= tolerance; };
    for (int i = 0; i < chains.size(); ++i) {
        if (used[i] || chains[i].closed || chains[i].isEmpty())
            continue;
        used[i] = true;
        Joined j;
        j.chain = chains[i];
        j.members.push_back(i);
        bool grew = true;
        // Scans again until nothing fits, because a chain attached late may offer an end to one
        // passed over earlier.
        while (grew) {
            grew = false;
            for (int k = 0; k < chains.size(); ++k) {
                if (used[k] || chains[k].closed || chains[k].isEmpty())
                    continue;
                Chain c = chains[k];
                int member = k;
                if (near(j.chain.last(), c.first()) || near(j.chain.last(), c.last())) {
                    if (!near(j.chain.last(), c.first())) {
                        c = c.reversed();
                        // A reversed member k is stored as -k - 1, so that chain 0 can be marked
                        // too, as -1. To read it back, k = -member - 1.
                        member = -k - 1;
                    }
                    // Closes the gap left within the tolerance by moving the new piece's end and
                    // not the part already joined.
                    c.pieces.front().a = j.chain.last();
                    j.chain.pieces += c.pieces;
                    j.members.push_back(member);
                } else if (near(j.chain.first(), c.last()) || near(j.chain.first(), c.first())) {
                    if (!near(j.chain.first(), c.last())) {
                        c = c.reversed();
                        member = -k - 1;
                    }
                    c.pieces.back().b = j.chain.first();
                    c.pieces += j.chain.pieces;
                    j.chain.pieces = c.pieces;
                    // Put in front, so members keeps the order in which the chains follow each
                    // other along the path.
                    j.members.push_front(member);
                } else {
                    continue;
                }
                used[k] = true;
                grew = true;
            }
        }
        // Only a path made of several chains is closed. A lone chain whose ends meet is returned
        // open, as it came.
        if (j.members.size() > 1 && near(j.chain.first(), j.chain.last())) {
            j.chain.pieces.back().b = j.chain.first();
            j.chain.closed = true;
        }
        out.push_back(j);
    }
    return out;
}

} // namespace engine::ui
