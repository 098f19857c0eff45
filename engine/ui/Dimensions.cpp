// Dimensions.cpp: lines, arrows and text of dimensions and leaders.
#include "engine/ui/Dimensions.h"

#include "engine/model/Entities.h"
#include "engine/ui/Units.h"

#include <cmath>

namespace engine::ui {

namespace {

// Turns the stored points of a dimension or leader into drawable lines, arrows and a placed text.
// BuildDimension is the way in: it has BuildGraphic reset the graphic, settle the sizes and build
// the geometry for the entity's type, then lets the entity's own text override the measured one.
// Straight dimensions share Linear, while the angular case reduces both of its stored forms to a
// vertex, two points and an arc point. A missing required point makes the build return false, and
// the graphic may then be partly filled.
constexpr double kTextPixels = 12;
constexpr double kArrowPixels = 12;
constexpr double kExtensionPixels = 4;

double Dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// A zero vector yields (1, 0), so coinciding points still give a usable direction instead of a
// division by zero.
QPointF Unit(const QPointF& v)
{
    const double len = std::hypot(v.x(), v.y());
    return len > 0 ? v / len : QPointF(1, 0);
}

// A size from the settings (drawing units), or pixels at the scale.
double Size(const Drawing* d, int number, double pixels, double unitsPerPixel)
{
    // Zero or a negative setting counts as unset. With 12 pixels at 0.5 units per pixel the size
    // is then 6 units, which stays constant on screen while zooming.
    const double v = SettingFloat(d, number, 0);
    return v > 0 ? v : pixels * unitsPerPixel;
}

QString Measure(const Drawing* d, double value)
{
    // The clamp keeps a stored decimal count outside 0 to 12 from reaching the formatter.
    return QString::number(value, 'f', std::clamp(SettingInt(d, kDimDecimals, 2), 0, 12));
}

// Text along a direction, turned so that it never reads upside down.
double ReadableAngle(double angle)
{
    // The remainder lies within -180 to 180 degrees and the half turn brings it above -90 up to
    // 90: 120 becomes -60, and -90 becomes 90. The small tolerance keeps rounding from flipping
    // vertical text.
    double a = std::remainder(angle, 2 * kPi);
    if (a > kPi / 2 + 1e-9)
        a -= kPi;
    else if (a <= -kPi / 2 + 1e-9)
        a += kPi;
    return a;
}

// Here `towards` is a direction of any length, not a point; it is normalised before being stored.
void Arrow(DimensionGraphic& g, const QPointF& tip, const QPointF& towards)
{
    g.arrows.push_back({tip, Unit(towards)});
}

// A linear dimension of the points p1, p2 measured along direction u, its
// line through `on`.
void Linear(DimensionGraphic& g, const Drawing* d, const QPointF& p1, const QPointF& p2, const QPointF& on,
            const QPointF& u, double extension)
{
    // u must have unit length, since the dot products serve as distances. For p1 (0,0), p2 (10,5),
    // `on` (3,8) and u (1,0), the line runs from (0,8) to (10,8) and the text measures 10, not the
    // slanted distance.
    const QPointF n(-u.y(), u.x());
    const QPointF d1 = p1 + n * Dot(on - p1, n);
    const QPointF d2 = p2 + n * Dot(on - p2, n);
    auto extensionLine = [&](const QPointF& from, const QPointF& to) {
        const QPointF dir = to - from;
        // A point already on the dimension line gets no extension line; without this test Unit's
        // fallback would draw a stray stub to the right.
        if (std::hypot(dir.x(), dir.y()) <= 0)
            return;
        g.lines.push_back(QPolygonF({from, to + Unit(dir) * extension}));
    };
    extensionLine(p1, d1);
    extensionLine(p2, d2);
    g.lines.push_back(QPolygonF({d1, d2}));
    Arrow(g, d1, d1 - d2);
    Arrow(g, d2, d2 - d1);
    g.text = Measure(d, std::fabs(Dot(p2 - p1, u)));
    g.textAngle = ReadableAngle(std::atan2(u.y(), u.x()));
    // Up is taken from the readable angle, not from u, so the text sits above the line as read,
    // even when u points left.
    const QPointF up(-std::sin(g.textAngle), std::cos(g.textAngle));
    g.textAt = (d1 + d2) / 2 + up * (g.textHeight * 0.3);
}

// An angle between two lines (4021 to 4023 and 4025 to 4027), arc through
// 4029: into p the vertex (where the lines meet), the end of each line
// farther from it, and the arc's point. False for parallel lines.
bool TwoLineAngle(const GenericEntity& e, QPointF* p)
{
    QPointF a0, a1, b0, b1, arc;
    if (!e.storedPoint(4021, a0) || !e.storedPoint(4023, a1) || !e.storedPoint(4025, b0)
        || !e.storedPoint(4027, b1) || !e.storedPoint(4029, arc))
        return false;
    // Solves a0 + u * s for the crossing with the second line. Lines (0,0)-(4,0) and (2,-1)-(2,3)
    // give cross 16, s 0.5 and vertex (2,0).
    const QPointF u = a1 - a0, w = b1 - b0;
    const double cross = u.x() * w.y() - u.y() * w.x();
    if (std::fabs(cross) <= 1e-12 * std::max(1.0, Dot(u, u) * Dot(w, w)))
        return false;
    const QPointF ab = b0 - a0;
    const double s = (ab.x() * w.y() - ab.y() * w.x()) / cross;
    const QPointF v = a0 + u * s;
    // The farther end gives a clear direction from the vertex even where the other end lies on it;
    // on a tie the first end wins.
    auto far = [&v](const QPointF& x, const QPointF& y) {
        return Dot(x - v, x - v) >= Dot(y - v, y - v) ? x : y;
    };
    p[0] = v;
    p[1] = far(a0, a1);
    p[2] = far(b0, b1);
    p[3] = arc;
    return true;
}

// Declared ahead because BuildDimension calls it before its definition in the later unnamed
// namespace.
bool BuildGraphic(const GenericEntity& e, const Drawing* d, double upp, DimensionGraphic& g);

} // namespace

bool IsDimensionType(int type)
{
    // The range test relies on the numeric order of the type constants from kDimRot to kDimAng.
    return (type >= kDimRot && type <= kDimAng) || type == kLeader;
}

bool OrdinateMeasuresX(const GenericEntity& e)
{
    // A stored flag decides; otherwise the leader's shape does. A leader from (2,3) to (3,9) rises
    // more than it runs, so it measures X, as do a tie and missing points.
    if (const Value v = e.get(kOrdinateIsX); !v.isNone())
        return v.toBool();
    QPointF feature, end;
    if (!e.storedPoint(4102, feature) || !e.storedPoint(4104, end))
        return true;
    return std::fabs(end.y() - feature.y()) >= std::fabs(end.x() - feature.x());
}

bool BuildDimension(const GenericEntity& e, const Drawing* d, double upp, DimensionGraphic& g)
{
    if (!BuildGraphic(e, d, upp, g))
        return false;
    // A text of its own replaces the measure; "<>" in it stands for the measure.
    const Value own = e.get(kDimensionText);
    // Blank text keeps the measure, and a leader never takes a text here.
    if (own.isNone() || own.toText().trimmed().isEmpty() || e.type() == kLeader)
        return true;
    QString text = own.toText();
    // The measure must still be in g.text at this point: with 12.50, "<> typ" becomes "12.50 typ".
    // A text without the marker replaces it entirely.
    g.text = text.replace(QLatin1String("<>"), g.text);
    return true;
}

namespace {

bool BuildGraphic(const GenericEntity& e, const Drawing* d, double upp, DimensionGraphic& g)
{
    g = DimensionGraphic();
    g.textHeight = Size(d, kDimTextHeight, kTextPixels, upp);
    g.arrowSize = Size(d, kDimArrowSize, kArrowPixels, upp);
    const double extension = Size(d, kDimExtension, kExtensionPixels, upp);
    QPointF p[4];
    // Fills p in the order of the numbers given and stops at the first missing point; p has room
    // for four.
    auto points = [&e, &p](std::initializer_list<int> numbers) {
        int i = 0;
        for (int n : numbers)
            if (!e.storedPoint(n, p[i++]))
                return false;
        return true;
    };
    switch (e.type()) {
    case kDimRot: {
        if (!points({4122, 4124, 4126}))
            return false;
        // The angle is in radians, and without one the dimension measures horizontally.
        const Value angle = e.get(4121);
        const double a = angle.isNone() ? 0 : angle.toFloat();
        Linear(g, d, p[0], p[1], p[2], QPointF(std::cos(a), std::sin(a)), extension);
        return true;
    }
    case kDimAli: {
        if (!points({4051, 4053, 4055}))
            return false;
        const QPointF u = Unit(p[1] - p[0]);
        Linear(g, d, p[0], p[1], p[2], u, extension);
        return true;
    }
    case kDimOrd: {
        if (!points({4102, 4104}))
            return false;
        const QPointF lead = p[1] - p[0];
        const bool xOrdinate = OrdinateMeasuresX(e);
        QPointF origin(0, 0);
        e.storedPoint(kOrdinateOrigin, origin);
        g.lines.push_back(QPolygonF({p[0], p[1]}));
        // The value is signed and relative to the origin: x 12 with origin x 2 gives 10.
        g.text = Measure(d, xOrdinate ? p[0].x() - origin.x() : p[0].y() - origin.y());
        g.textAngle = xOrdinate ? kPi / 2 : 0;
        const QPointF along(std::cos(g.textAngle), std::sin(g.textAngle));
        // The sign follows the leader, so the text moves on outward from its end rather than back
        // over it.
        const double sign = xOrdinate ? (lead.y() >= 0 ? 1 : -1) : (lead.x() >= 0 ? 1 : -1);
        // The text continues the leader: its near end at the leader's end.
        g.textAt = p[1] + along * sign * (g.textHeight * 0.4 + 0.3 * g.textHeight * g.text.size());
        return true;
    }
    case kDimRad:
    case kDimDia: {
        const bool radius = e.type() == kDimRad;
        if (radius ? !points({4086, 4088, 4090}) : !points({4071, 4073, 4077}))
            return false;
        // A diameter stores two opposite points, so its centre is their midpoint: (0,0) and (10,0)
        // give centre (5,0) and radius 5.
        const QPointF centre = radius ? p[0] : (p[0] + p[1]) / 2;
        const QPointF onCurve = radius ? p[1] : p[0];
        const double r = std::hypot(onCurve.x() - centre.x(), onCurve.y() - centre.y());
        if (radius) {
            g.lines.push_back(QPolygonF({centre, onCurve}));
            Arrow(g, onCurve, onCurve - centre);
        } else {
            g.lines.push_back(QPolygonF({p[0], p[1]}));
            Arrow(g, p[0], p[0] - p[1]);
            Arrow(g, p[1], p[1] - p[0]);
        }
        const QPointF text = p[2];
        // A text outside the curve is reached by a leader from the nearest point.
        const double dist = std::hypot(text.x() - centre.x(), text.y() - centre.y());
        if (dist > r) {
            const QPointF nearest = centre + Unit(text - centre) * r;
            g.lines.push_back(QPolygonF({nearest, text}));
        }
        g.text = (radius ? QStringLiteral("R") : QStringLiteral("Ø")) + Measure(d, radius ? r : 2 * r);
        g.textAngle = 0;
        g.textAt = text + QPointF(0, g.textHeight * 0.3);
        return true;
    }
    case kDimAng: {
        // Both branches leave the vertex in p[0], a point on each side in p[1] and p[2], and the
        // arc's point in p[3], so the code below need not know which form was stored.
        if (e.get(4011).toBool()) {
            if (!points({4013, 4015, 4017, 4029}))
                return false;
        } else if (!e.get(4012).toBool() || !TwoLineAngle(e, p)) {
            return false;
        }
        const QPointF v = p[0];
        const double a1 = std::atan2(p[1].y() - v.y(), p[1].x() - v.x());
        const double a2 = std::atan2(p[2].y() - v.y(), p[2].x() - v.x());
        const double al = std::atan2(p[3].y() - v.y(), p[3].x() - v.x());
        const double r = std::hypot(p[3].x() - v.x(), p[3].y() - v.y());
        if (r <= 0)
            return false;
        // fmod keeps the sign of its dividend, so a negative result gains a full turn; sweeps lie
        // from 0 up to a full turn.
        auto ccw = [](double from, double to) {
            double s = std::fmod(to - from, 2 * kPi);
            return s < 0 ? s + 2 * kPi : s;
        };
        double start = a1, sweep = ccw(a1, a2);
        // The arc goes through the side where its point lies.
        if (ccw(a1, al) > sweep) {
            // With sides at 0 and 90 degrees and the arc's point at 200, the arc starts at 90 and
            // sweeps 270.
            start = a2;
            sweep = 2 * kPi - sweep;
        }
        QPolygonF arc;
        // Roughly one segment per 5 degrees, 18 for a sweep of 92, with at least 8 so that small
        // angles still look curved.
        const int steps = std::max(8, int(sweep / (kPi / 36)));
        for (int i = 0; i <= steps; ++i) {
            const double a = start + sweep * i / steps;
            arc << v + QPointF(std::cos(a), std::sin(a)) * r;
        }
        g.lines.push_back(arc);
        for (const QPointF& q : {p[1], p[2]}) {
            const double dq = std::hypot(q.x() - v.x(), q.y() - v.y());
            // Only a point nearer than the arc needs a line out to it, carried past the arc by the
            // extension.
            if (dq < r)
                g.lines.push_back(QPolygonF({q, v + Unit(q - v) * (r + extension)}));
        }
        const QPointF s(std::cos(start), std::sin(start)), t(std::cos(start + sweep), std::sin(start + sweep));
        // Both arrows lie on the tangent and point away from the arc's interior: clockwise at its
        // start, counterclockwise at its end.
        Arrow(g, v + s * r, QPointF(s.y(), -s.x()));
        Arrow(g, v + t * r, QPointF(-t.y(), t.x()));
        const double mid = start + sweep / 2;
        g.text = FormatAngle(d, sweep);
        // The text runs square to the bisector, so an arc centred on 90 degrees carries level
        // text.
        g.textAngle = ReadableAngle(mid - kPi / 2);
        g.textAt = v + QPointF(std::cos(mid), std::sin(mid)) * (r + g.textHeight * 0.3);
        return true;
    }
    case kLeader: {
        if (!points({4505, 4507}))
            return false;
        g.lines.push_back(QPolygonF({p[0], p[1]}));
        // The arrow sits at the first point, pointing away from the second; the text stays empty
        // from the reset.
        Arrow(g, p[0], p[0] - p[1]);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

} // namespace engine::ui
