// Entities.cpp: numbers, copies, boxes and affine maps of the entity types
// other than polylines.
#include "engine/model/Entities.h"

#include "engine/model/Clone.h"
#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/TextMetrics.h"

#include <cmath>

namespace engine {

namespace {

// Turns the offset (x, y) about the origin by an angle in radians, counter-clockwise with y
// upwards: (1, 0) turned by pi/2 gives (0, 1). Callers add the result to an anchor point of their
// own.
QPointF Rotated(double x, double y, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return QPointF(x * c - y * s, x * s + y * c);
}

void MapXY(const QTransform& t, double& x, double& y)
{
    // Both coordinates are mapped together before either is written back; writing x first would
    // map y with the new x as soon as the map turns or shears.
    const QPointF p = t.map(QPointF(x, y));
    x = p.x();
    y = p.y();
}

// One factor for lengths that have no direction of their own, such as a radius: the square root of
// the change in area. A map scaling by 2 in x and 8 in y has determinant 16 and gives 4; a mirror
// gives 1, since the sign is dropped.
double AreaScale(const QTransform& t)
{
    return std::sqrt(std::fabs(t.determinant()));
}

} // namespace

// ---------------------------------------------------------------- point

bool PointEntity::readProperty(int number, Value& out) const
{
    // The type answers its own numbers and hands the others to Entity, so a number listed here
    // hides the same number there. The other entity types in this file follow the same pattern.
    switch (number) {
    case 3102: out = Value::ofFloat(x); return true;
    case 3103: out = Value::ofFloat(y); return true;
    case 3106: out = Value::ofFloat(size); return true;
    case 3107: out = Value::ofInt(mode); return true;
    default: return Entity::readProperty(number, out);
    }
}

bool PointEntity::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 3102: x = value.toFloat(); return true;
    case 3103: y = value.toFloat(); return true;
    case 3106: size = value.toFloat(); return true;
    case 3107: mode = value.toInt(); return true;
    default: return Entity::writeProperty(number, value);
    }
}

std::unique_ptr<Entity> PointEntity::clone() const
{
    // copyCommonTo fills what Entity holds; the fields of the type itself are copied one by one,
    // so a field added to the class needs its own line here or copies silently lose it. This holds
    // for the other clones too.
    auto c = std::make_unique<PointEntity>();
    copyCommonTo(*c);
    c->x = x;
    c->y = y;
    c->size = size;
    c->mode = mode;
    return c;
}

Box PointEntity::bounds() const
{
    Box b;
    b.add(x, y);
    return b;
}

void PointEntity::transform(const QTransform& t) { MapXY(t, x, y); }

// ---------------------------------------------------------------- line

bool LineEntity::readProperty(int number, Value& out) const
{
    switch (number) {
    case 3121: out = Value::ofFloat(x1); return true;
    case 3122: out = Value::ofFloat(y1); return true;
    case 3123: out = Value::ofFloat(z1); return true;
    case 3124: out = Value::ofFloat(x2); return true;
    case 3125: out = Value::ofFloat(y2); return true;
    case 3126: out = Value::ofFloat(z2); return true;
    // The length is measured in plan, without z: from (0, 0, 0) to (3, 4, 12) it reads 5.
    case 3131: out = Value::ofFloat(std::hypot(x2 - x1, y2 - y1)); return true;
    default: return Entity::readProperty(number, out);
    }
}

bool LineEntity::writeProperty(int number, const Value& value)
{
    // The table follows the order of the numbers, so that 3124 picks index 3, x2. Reordering it
    // would send writes to the wrong coordinate.
    double* fields[] = {&x1, &y1, &z1, &x2, &y2, &z2};
    if (number >= 3121 && number <= 3126) {
        *fields[number - 3121] = value.toFloat();
        return true;
    }
    // The length follows from the end points, so a write is accepted and dropped here instead of
    // going on to Entity. The computed numbers of the other types are treated the same way.
    if (number == 3131)
        return true;
    return Entity::writeProperty(number, value);
}

std::unique_ptr<Entity> LineEntity::clone() const
{
    auto c = std::make_unique<LineEntity>();
    copyCommonTo(*c);
    c->x1 = x1; c->y1 = y1; c->z1 = z1;
    c->x2 = x2; c->y2 = y2; c->z2 = z2;
    return c;
}

Box LineEntity::bounds() const
{
    Box b;
    b.add(x1, y1);
    b.add(x2, y2);
    return b;
}

bool SegmentTouchesBox(const QPointF& a, const QPointF& b, const Box& r);

// Tests the segment itself and not its bounding box: a line from (0, 0) to (10, 10) does not touch
// the box x 8..9, y 1..2, although its bounds cover that box.
bool LineEntity::touches(const Box& rect) const
{
    return SegmentTouchesBox(QPointF(x1, y1), QPointF(x2, y2), rect);
}

// Only the plan coordinates are mapped; z1 and z2 keep their values whatever the map.
void LineEntity::transform(const QTransform& t)
{
    MapXY(t, x1, y1);
    MapXY(t, x2, y2);
}

// Liang-Barsky clipping: true when the segment meets the box.
bool SegmentTouchesBox(const QPointF& a, const QPointF& b, const Box& r)
{
    if (!r.valid())
        return false;
    // A point of the segment is a + t * (b - a), and t0..t1 is the stretch still inside the edges
    // tested so far. The four passes take the left, right, lower and upper edge. From (0, 0) to
    // (10, 0) against x 2..4, y -1..1, the left edge raises t0 to 0.2 and the right edge lowers t1
    // to 0.4, so the segment meets the box.
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.minX, r.maxX - a.x(), a.y() - r.minY, r.maxY - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so t cannot be computed by division: it lies
        // either wholly outside (q negative) or within this limit. A segment of zero length passes
        // here four times and becomes a plain point-in-box test.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        // With p negative the segment enters through this edge, and the latest entry counts; with
        // p positive it leaves, and the earliest exit counts. An entry later than an exit is a
        // miss. The comparisons are strict, so a segment that only grazes an edge or a corner
        // still touches.
        if (p[i] < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    return true;
}

// ---------------------------------------------------------------- circle

bool CircleEntity::readProperty(int number, Value& out) const
{
    switch (number) {
    case 3201: out = Value::ofFloat(cx); return true;
    case 3202: out = Value::ofFloat(cy); return true;
    case 3204: out = Value::ofFloat(radius); return true;
    // Area and circumference are computed at each read, so they cannot disagree with the radius.
    case 3207: out = Value::ofFloat(kPi * radius * radius); return true;
    case 3208: out = Value::ofFloat(2 * kPi * radius); return true;
    default: return Entity::readProperty(number, out);
    }
}

bool CircleEntity::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 3201: cx = value.toFloat(); return true;
    case 3202: cy = value.toFloat(); return true;
    // The sign is dropped, so that a write of -5 gives radius 5 and the length computed from it
    // stays positive.
    case 3204: radius = std::fabs(value.toFloat()); return true;
    case 3207:
    case 3208: return true;
    default: return Entity::writeProperty(number, value);
    }
}

std::unique_ptr<Entity> CircleEntity::clone() const
{
    auto c = std::make_unique<CircleEntity>();
    copyCommonTo(*c);
    c->cx = cx; c->cy = cy; c->radius = radius;
    return c;
}

Box CircleEntity::bounds() const
{
    Box b;
    b.add(cx - radius, cy - radius);
    b.add(cx + radius, cy + radius);
    return b;
}

void CircleEntity::transform(const QTransform& t)
{
    MapXY(t, cx, cy);
    // The entity stays a circle under an uneven map: its radius takes the factor that gives it the
    // area of the true, elliptical image.
    radius *= AreaScale(t);
}

// ---------------------------------------------------------------- arc

QPointF ArcEntity::startPoint() const
{
    return QPointF(cx + radius * std::cos(startAngle), cy + radius * std::sin(startAngle));
}

QPointF ArcEntity::endPoint() const
{
    // The sweep is signed, in radians: a start angle of 0 and a sweep of -pi/2 end at (cx, cy -
    // radius), clockwise from the start.
    const double a = startAngle + sweep;
    return QPointF(cx + radius * std::cos(a), cy + radius * std::sin(a));
}

bool ArcEntity::readProperty(int number, Value& out) const
{
    switch (number) {
    case 3231: out = Value::ofFloat(cx); return true;
    case 3232: out = Value::ofFloat(cy); return true;
    case 3234: out = Value::ofFloat(radius); return true;
    case 3235: out = Value::ofFloat(startAngle); return true;
    case 3236: out = Value::ofFloat(sweep); return true;
    case 3238: out = Value::ofFloat(startPoint().x()); return true;
    case 3239: out = Value::ofFloat(startPoint().y()); return true;
    case 3241: out = Value::ofFloat(endPoint().x()); return true;
    case 3242: out = Value::ofFloat(endPoint().y()); return true;
    case 3244: out = Value::ofFloat(radius * std::fabs(sweep)); return true;
    // Chord between the two ends, from half the sweep: radius 1 and sweep pi/2 give 2 * sin(pi/4),
    // about 1.414.
    case 3245: out = Value::ofFloat(2 * radius * std::fabs(std::sin(sweep / 2))); return true;
    // Area between the arc and its chord, the sector less the triangle: a half circle of radius 2
    // gives 4 / 2 * (pi - 0), about 6.28. The magnitude of the sweep is used, so a clockwise arc
    // has the same area.
    case 3246: {
        const double s = std::fabs(sweep);
        out = Value::ofFloat(radius * radius / 2 * (s - std::sin(s)));
        return true;
    }
    default: return Entity::readProperty(number, out);
    }
}

bool ArcEntity::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 3231: cx = value.toFloat(); return true;
    case 3232: cy = value.toFloat(); return true;
    case 3234: radius = std::fabs(value.toFloat()); return true;
    case 3235: startAngle = value.toFloat(); return true;
    // Kept as given, with its sign and without reduction to one turn; bounds() treats a full turn
    // or more as the whole circle.
    case 3236: sweep = value.toFloat(); return true;
    case 3238: case 3239: case 3241: case 3242: case 3244: case 3245: case 3246: return true;
    default: return Entity::writeProperty(number, value);
    }
}

std::unique_ptr<Entity> ArcEntity::clone() const
{
    auto c = std::make_unique<ArcEntity>();
    copyCommonTo(*c);
    c->cx = cx; c->cy = cy; c->radius = radius; c->startAngle = startAngle; c->sweep = sweep;
    return c;
}

Box ArcEntity::bounds() const
{
    Box b;
    const QPointF a = startPoint(), e = endPoint();
    // The same extremes as a bulged segment of the same sweep.
    if (std::fabs(sweep) >= 2 * kPi - 1e-12) {
        b.add(cx - radius, cy - radius);
        b.add(cx + radius, cy + radius);
        return b;
    }
    // The arc is passed on as its two ends and a bulge, the tangent of a quarter of the sweep: pi
    // gives 1, -pi/2 gives about -0.414. At a full turn the ends coincide and no longer tell where
    // the circle lies, which is why that case is answered above.
    AddSegmentToBox(a, e, std::tan(sweep / 4), b);
    return b;
}

void ArcEntity::transform(const QTransform& t)
{
    MapXY(t, cx, cy);
    startAngle = MappedAngle(t, startAngle);
    radius *= AreaScale(t);
    // A mirror reverses the sense of rotation. The start angle is already that of the mapped start
    // point, so changing the sign of the sweep brings the end onto its own image.
    if (t.determinant() < 0)
        sweep = -sweep;
}

// ---------------------------------------------------------------- ellipse

QPointF EllipseEntity::pointAt(double param) const
{
    // The parameter is not the polar angle of the point. With half axes 4 and 2 and no rotation,
    // pi/4 gives (2.83, 1.41), which is seen from the centre at about 26.6 degrees. The rotation
    // is applied last, to the finished offset.
    const QPointF local(major * std::cos(param), minor * std::sin(param));
    return QPointF(cx, cy) + Rotated(local.x(), local.y(), rotation);
}

bool EllipseEntity::readProperty(int number, Value& out) const
{
    switch (number) {
    case 3261: out = Value::ofFloat(cx); return true;
    case 3262: out = Value::ofFloat(cy); return true;
    case 3264: out = Value::ofFloat(major); return true;
    case 3265: out = Value::ofFloat(minor); return true;
    case 3266: out = Value::ofFloat(rotation); return true;
    case 3267: out = Value::ofFloat(startParam); return true;
    case 3268: out = Value::ofFloat(endParam); return true;
    // The tips of the two axes, at parameters 0 and pi/2. They are answered even when the drawn
    // part, from startParam to endParam, does not reach them.
    case 3271: out = Value::ofFloat(pointAt(0).x()); return true;
    case 3272: out = Value::ofFloat(pointAt(0).y()); return true;
    case 3273: out = Value::ofFloat(pointAt(kPi / 2).x()); return true;
    case 3274: out = Value::ofFloat(pointAt(kPi / 2).y()); return true;
    // The area is that of the whole ellipse, whatever part of it the parameters keep.
    case 3277: out = Value::ofFloat(kPi * major * minor); return true;
    default: return Entity::readProperty(number, out);
    }
}

bool EllipseEntity::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 3261: cx = value.toFloat(); return true;
    case 3262: cy = value.toFloat(); return true;
    case 3264: major = std::fabs(value.toFloat()); return true;
    case 3265: minor = std::fabs(value.toFloat()); return true;
    case 3266: rotation = value.toFloat(); return true;
    case 3267: startParam = value.toFloat(); return true;
    case 3268: endParam = value.toFloat(); return true;
    case 3271: case 3272: case 3273: case 3274: case 3277: return true;
    default: return Entity::writeProperty(number, value);
    }
}

std::unique_ptr<Entity> EllipseEntity::clone() const
{
    auto c = std::make_unique<EllipseEntity>();
    copyCommonTo(*c);
    c->cx = cx; c->cy = cy; c->major = major; c->minor = minor; c->rotation = rotation;
    c->startParam = startParam; c->endParam = endParam;
    return c;
}

Box EllipseEntity::bounds() const
{
    Box b;
    // Equal parameters stand for the whole ellipse, as does a span of a full turn or more in
    // either direction.
    const bool full = std::fabs(endParam - startParam) < 1e-12 || std::fabs(endParam - startParam) >= 2 * kPi;
    const double from = full ? 0 : startParam;
    double to = full ? 2 * kPi : endParam;
    // An end below the start means that the arc passes through parameter 0: from 3pi/2 to pi/2 is
    // walked as 3pi/2 to 5pi/2, always with rising parameters.
    while (to < from)
        to += 2 * kPi;
    // The box is sampled, not solved. On a whole ellipse the samples lie 5 degrees of parameter
    // apart, so an extreme is missed by 2.5 degrees at most and a side falls short by less than
    // 0.1 % of the half extent. Both ends of an arc are sampled exactly.
    const int steps = 72;
    for (int i = 0; i <= steps; ++i)
        b.add(pointAt(from + (to - from) * i / steps));
    return b;
}

void EllipseEntity::transform(const QTransform& t)
{
    MapXY(t, cx, cy);
    // Each half axis is stretched by what the map does along its own direction. Both calls need
    // the old rotation, so it must be replaced last.
    major *= MappedScale(t, rotation);
    minor *= MappedScale(t, rotation + kPi / 2);
    rotation = MappedAngle(t, rotation);
}

// ---------------------------------------------------------------- texts

double TextPlacement::width(const Drawing* drawing) const
{
    // Without a drawing, or when the style handle names no text style of it, the text is measured
    // with an empty font name.
    const TextStyle* s = drawing ? drawing->textStyle(style) : nullptr;
    return TextWidth(s ? s->font : QString(), text, height, widthFactor);
}

QPointF TextPlacement::lowerLeft(const Drawing* drawing) const
{
    // The alignment is a column and a row in one code: code % 3 is left, centre or right, code / 3
    // is bottom, middle or top. Code 5 gives column 2 and row 1, hence an offset of (-w, -height /
    // 2). A code outside 0..8 counts as 0, which also keeps the array indexes in range.
    const int code = align < 0 || align > 8 ? 0 : align;
    // A text aligned on its left needs no measure.
    const double w = code % 3 == 0 ? 0 : width(drawing);
    const double dx[3] = {0, -w / 2, -w};
    const double dy[3] = {0, -height / 2, -height};
    // The offset is expressed along the text's own axes, so it is turned by the text angle before
    // being added to the insertion point.
    return QPointF(x, y) + Rotated(dx[code % 3], dy[code / 3], angle);
}

QPointF TextPlacement::lowerRight(const Drawing* drawing) const
{
    return lowerLeft(drawing) + Rotated(width(drawing), 0, angle);
}

void TextPlacement::corners(const Drawing* drawing, QPointF out[4]) const
{
    // The corners run from the lower left along the base line, then up and back, which is
    // counter-clockwise for a positive height. The width is measured once here and, unless the
    // text is aligned left, once more in lowerLeft.
    const double w = width(drawing);
    out[0] = lowerLeft(drawing);
    out[1] = out[0] + Rotated(w, 0, angle);
    out[2] = out[0] + Rotated(w, height, angle);
    out[3] = out[0] + Rotated(0, height, angle);
}

// Gives a box from a bound on the width instead of a real measure. It may be much larger than the
// text, so it can rule out that a text lies somewhere but not prove that it does.
bool TextPlacement::looseBox(const Drawing* drawing, Box& out) const
{
    const TextStyle* s = drawing ? drawing->textStyle(style) : nullptr;
    const double w = TextWidthBound(s ? s->font : QString(), text, height, widthFactor);
    // Written as a negation so that NaN is refused along with negative bounds.
    if (!(w >= 0))
        return false;
    // Every corner lies within |w| + |height| of the insertion point, which
    // is on the box; twice that, and a margin for the rounding of the
    // coordinates, whatever the angle.
    const double reach = 2 * (w + std::fabs(height)) + 1e-9 * (std::fabs(x) + std::fabs(y));
    // A value that is infinite or not a number would make a box that cannot be compared with; the
    // answer is then false and `out` is left as it was.
    if (!std::isfinite(reach) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(angle))
        return false;
    // With a width bound of 10 and a height of 2 the box reaches 24 units to each side of the
    // insertion point, plus the rounding margin.
    out = Box{x - reach, y - reach, x + reach, y + reach};
    return true;
}

void TextPlacement::transform(const QTransform& t)
{
    MapXY(t, x, y);
    // Both stretches are taken with the old angle, which is replaced only at the end.
    const double along = MappedScale(t, angle);
    const double across = MappedScale(t, angle + kPi / 2);
    // widthFactor is relative to the height, so it takes only the ratio of the two stretches. A
    // level text stretched by 3 in x and 2 in y gets twice the height and 1.5 times the factor, so
    // three times the width. A map that flattens the height to nothing would divide by zero, and
    // leaves both values alone.
    if (across > 0) {
        height *= across;
        widthFactor *= along / across;
    }
    angle = MappedAngle(t, angle);
}

namespace {

// Answers false for a number that is not a placement number, which tells the caller to go on to
// Entity. The drawing is needed only by the measured values, 3416 to 3420, which depend on the
// font of the style.
bool ReadPlacement(const TextPlacement& p, const Drawing* d, int number, Value& out)
{
    switch (number) {
    case 3401: out = Value::ofHandle(p.style); return true;
    case 3402: out = Value::ofText(p.text); return true;
    case 3405: out = Value::ofInt(p.align); return true;
    case 3406: out = Value::ofFloat(p.x); return true;
    case 3407: out = Value::ofFloat(p.y); return true;
    case 3411: out = Value::ofFloat(p.height); return true;
    case 3412: out = Value::ofFloat(p.widthFactor); return true;
    case 3413: out = Value::ofFloat(p.angle); return true;
    case 3414: out = Value::ofFloat(p.oblique); return true;
    case 3416: out = Value::ofFloat(p.width(d)); return true;
    case 3417: out = Value::ofFloat(p.lowerLeft(d).x()); return true;
    case 3418: out = Value::ofFloat(p.lowerLeft(d).y()); return true;
    case 3419: out = Value::ofFloat(p.lowerRight(d).x()); return true;
    case 3420: out = Value::ofFloat(p.lowerRight(d).y()); return true;
    default: return false;
    }
}

bool WritePlacement(TextPlacement& p, const Drawing* d, int number, const Value& v)
{
    switch (number) {
    case 3401:
        // Only a text style of the entity's own drawing is taken. Any other handle, or a text that
        // has no drawing yet, keeps the present style, and the write still answers true.
        if (d && d->textStyle(v.toHandle()))
            p.style = v.toHandle();
        return true;
    case 3402: p.text = v.toText(); return true;
    case 3405: {
        const int a = v.toInt();
        // A code outside 0..8 is ignored and the former alignment stays.
        if (a >= 0 && a <= 8)
            p.align = a;
        return true;
    }
    case 3406: p.x = v.toFloat(); return true;
    case 3407: p.y = v.toFloat(); return true;
    case 3411: p.height = v.toFloat(); return true;
    case 3412: p.widthFactor = v.toFloat(); return true;
    case 3413: p.angle = v.toFloat(); return true;
    case 3414: p.oblique = v.toFloat(); return true;
    case 3416: case 3417: case 3418: case 3419: case 3420: return true;
    default: return false;
    }
}

// The upright box around the four turned corners; for a slanted text it is larger than the text
// itself.
Box PlacementBox(const TextPlacement& p, const Drawing* d)
{
    QPointF c[4];
    p.corners(d, c);
    Box b;
    for (const QPointF& q : c)
        b.add(q);
    return b;
}

} // namespace

bool TextEntity::readProperty(int number, Value& out) const
{
    // Entity is asked only when the placement does not know the number.
    return ReadPlacement(place, drawing(), number, out) || Entity::readProperty(number, out);
}

bool TextEntity::writeProperty(int number, const Value& value)
{
    return WritePlacement(place, drawing(), number, value) || Entity::writeProperty(number, value);
}

std::unique_ptr<Entity> TextEntity::clone() const
{
    auto c = std::make_unique<TextEntity>();
    copyCommonTo(*c);
    // The placement is assigned as a whole, so a field added to TextPlacement is copied without a
    // change here.
    c->place = place;
    return c;
}

Box TextEntity::bounds() const { return PlacementBox(place, drawing()); }
void TextEntity::transform(const QTransform& t) { place.transform(t); }

// Attribute numbers 3502-3512 map onto the placement of a text.
bool AttributeEntity::readProperty(int number, Value& out) const
{
    const Drawing* d = drawing();
    switch (number) {
    case 3502: out = Value::ofHandle(place.style); return true;
    case 3503: out = Value::ofText(tag); return true;
    case 3504: out = Value::ofText(prompt); return true;
    case 3505: out = Value::ofText(place.text); return true;
    case 3506: out = Value::ofFloat(place.x); return true;
    case 3507: out = Value::ofFloat(place.y); return true;
    case 3508: out = Value::ofFloat(place.height); return true;
    case 3509: out = Value::ofFloat(place.angle); return true;
    case 3510: out = Value::ofInt(place.align); return true;
    case 3511: out = Value::ofBool(invisible); return true;
    case 3512: out = Value::ofFloat(place.widthFactor); return true;
    case 3513: out = Value::ofFloat(place.width(d)); return true;
    default: return Entity::readProperty(number, out);
    }
}

bool AttributeEntity::writeProperty(int number, const Value& value)
{
    const Drawing* d = drawing();
    switch (number) {
    // Style and alignment go through WritePlacement under their text numbers, so an attribute
    // refuses the same values as a text: an unknown style, or a code outside 0..8. The other
    // numbers have no check and are written directly.
    case 3502: return WritePlacement(place, d, 3401, value);
    case 3503: tag = value.toText(); return true;
    case 3504: prompt = value.toText(); return true;
    case 3505: place.text = value.toText(); return true;
    case 3506: place.x = value.toFloat(); return true;
    case 3507: place.y = value.toFloat(); return true;
    case 3508: place.height = value.toFloat(); return true;
    case 3509: place.angle = value.toFloat(); return true;
    case 3510: return WritePlacement(place, d, 3405, value);
    case 3511: invisible = value.toBool(); return true;
    case 3512: place.widthFactor = value.toFloat(); return true;
    case 3513: return true;
    default: return Entity::writeProperty(number, value);
    }
}

std::unique_ptr<Entity> AttributeEntity::clone() const
{
    auto c = std::make_unique<AttributeEntity>();
    copyCommonTo(*c);
    c->place = place;
    c->tag = tag;
    c->prompt = prompt;
    c->invisible = invisible;
    return c;
}

TextPlacement AttributeEntity::shownPlacement() const
{
    // A definition shows its tag in place of its value. The change is made on a copy, so the
    // stored text stays what it was.
    TextPlacement p = place;
    if (isDefinition())
        p.text = tag;
    return p;
}

Box AttributeEntity::bounds() const
{
    // An empty value draws nothing, so it has no extent either.
    const TextPlacement p = shownPlacement();
    // The emptiness test is on the text as shown: a definition with an empty value but a tag still
    // has an extent. A hidden attribute answers an empty box.
    return shown() && !p.text.isEmpty() ? PlacementBox(p, drawing()) : Box();
}

void AttributeEntity::transform(const QTransform& t) { place.transform(t); }

bool MTextEntity::readProperty(int number, Value& out) const
{
    switch (number) {
    case 3451: out = Value::ofHandle(style); return true;
    case 3452: out = Value::ofText(text); return true;
    case 3455: out = Value::ofFloat(x); return true;
    case 3456: out = Value::ofFloat(y); return true;
    case 3458: out = Value::ofFloat(height); return true;
    case 3459: out = Value::ofFloat(scale); return true;
    case 3460: out = Value::ofFloat(angle); return true;
    case 3462: out = Value::ofFloat(boxWidth); return true;
    default: return Entity::readProperty(number, out);
    }
}

bool MTextEntity::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 3451:
        // As for single-line texts, a handle that is no text style of the drawing leaves the style
        // unchanged, and the write is still accepted.
        if (drawing() && drawing()->textStyle(value.toHandle()))
            style = value.toHandle();
        return true;
    case 3452: text = value.toText(); return true;
    case 3455: x = value.toFloat(); return true;
    case 3456: y = value.toFloat(); return true;
    case 3458: height = value.toFloat(); return true;
    case 3459: scale = value.toFloat(); return true;
    case 3460: angle = value.toFloat(); return true;
    case 3462: boxWidth = value.toFloat(); return true;
    default: return Entity::writeProperty(number, value);
    }
}

std::unique_ptr<Entity> MTextEntity::clone() const
{
    auto c = std::make_unique<MTextEntity>();
    copyCommonTo(*c);
    c->text = text; c->style = style; c->x = x; c->y = y; c->height = height;
    c->scale = scale; c->angle = angle; c->boxWidth = boxWidth;
    return c;
}

Box MTextEntity::bounds() const
{
    // Splitting gives at least one line, even for an empty text, so the height computed below is
    // never less than that of one line. Three lines of height 3 give 3 * (1 + 0.6667 * 2), about
    // 7.
    const QStringList lines = text.split(QLatin1Char('\n'));
    double w = boxWidth;
    // Without a positive box width the widest line sets the width. With one, the lines are not
    // measured, so a line longer than the box does not widen it.
    if (w <= 0) {
        const TextStyle* s = drawing() ? drawing()->textStyle(style) : nullptr;
        for (const QString& l : lines)
            w = std::max(w, TextWidth(s ? s->font : QString(), l, height, 1.0));
    }
    // (x, y) is the lower-left corner; the lines stack upwards from it.
    const double h = height * (1.0 + 0.6667 * (lines.size() - 1));
    Box b;
    const QPointF o(x, y);
    b.add(o);
    b.add(o + Rotated(w, 0, angle));
    b.add(o + Rotated(w, h, angle));
    b.add(o + Rotated(0, h, angle));
    return b;
}

void MTextEntity::transform(const QTransform& t)
{
    MapXY(t, x, y);
    // Both stretches must be taken before the angle is replaced. A boxWidth of 0 stays 0 when
    // multiplied, so a text whose width comes from its lines goes on being measured by them.
    const double s = MappedScale(t, angle + kPi / 2);
    height *= s;
    boxWidth *= MappedScale(t, angle);
    angle = MappedAngle(t, angle);
}

// ---------------------------------------------------------------- rectangle

void RectEntity::corners(QPointF out[4]) const
{
    // The sides are turned about the centre, so a change of angle leaves (cx, cy) in place. With
    // positive sizes the order is counter-clockwise from the lower left corner.
    const QPointF c(cx, cy);
    out[0] = c + Rotated(-width / 2, -height / 2, angle);
    out[1] = c + Rotated(width / 2, -height / 2, angle);
    out[2] = c + Rotated(width / 2, height / 2, angle);
    out[3] = c + Rotated(-width / 2, height / 2, angle);
}

bool RectEntity::readProperty(int number, Value& out) const
{
    switch (number) {
    case 3371: out = Value::ofFloat(cx); return true;
    case 3372: out = Value::ofFloat(cy); return true;
    case 3374: out = Value::ofFloat(width); return true;
    case 3375: out = Value::ofFloat(height); return true;
    case 3376: out = Value::ofFloat(angle); return true;
    // Width and height keep the sign they were written with, so the magnitudes are taken here: -4
    // by 3 still gives a perimeter of 14 and, below, an area of 12.
    case 3381: out = Value::ofFloat(2 * (std::fabs(width) + std::fabs(height))); return true;
    case 3382: out = Value::ofFloat(std::fabs(width * height)); return true;
    default: return Entity::readProperty(number, out);
    }
}

bool RectEntity::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 3371: cx = value.toFloat(); return true;
    case 3372: cy = value.toFloat(); return true;
    case 3374: width = value.toFloat(); return true;
    case 3375: height = value.toFloat(); return true;
    case 3376: angle = value.toFloat(); return true;
    case 3381: case 3382: return true;
    default: return Entity::writeProperty(number, value);
    }
}

std::unique_ptr<Entity> RectEntity::clone() const
{
    auto c = std::make_unique<RectEntity>();
    copyCommonTo(*c);
    c->cx = cx; c->cy = cy; c->width = width; c->height = height; c->angle = angle;
    return c;
}

Box RectEntity::bounds() const
{
    QPointF c[4];
    corners(c);
    Box b;
    for (const QPointF& p : c)
        b.add(p);
    return b;
}

void RectEntity::transform(const QTransform& t)
{
    MapXY(t, cx, cy);
    // Each side is scaled along its own direction, with the angle before the map. Only a centre,
    // two sizes and an angle are stored, so the corners remain right angles even under a map that
    // would slant them.
    width *= MappedScale(t, angle);
    height *= MappedScale(t, angle + kPi / 2);
    angle = MappedAngle(t, angle);
}

// ---------------------------------------------------------------- block reference

BlockRefEntity::~BlockRefEntity()
{
    // The reference holds plain pointers while the handle table holds the objects, so the
    // attributes have to be destroyed by handle here; otherwise they would outlive the reference
    // in the table.
    for (AttributeEntity* a : attributes)
        Handles().destroy(a->handle());
}

Block* BlockRefEntity::shownBlock() const
{
    const Drawing* d = drawing();
    // The block is looked up by handle at each call and no pointer is kept, so a reference to a
    // deleted block finds null instead of a dead object.
    return d ? d->block(blockShown) : nullptr;
}

QTransform BlockRefEntity::placement() const
{
    const Block* b = shownBlock();
    // A reference that shows no block still has a placement, with (0, 0) taken as the base point.
    return InsertTransform(b ? b->baseX : 0, b ? b->baseY : 0, x, y, scaleX, scaleY, angle);
}

AttributeEntity* BlockRefEntity::addAttribute()
{
    auto* a = Handles().adopt(std::make_unique<AttributeEntity>());
    // The attribute gets the block of the reference as owner but is linked only in `attributes`;
    // nothing here puts it in that block's draw order. An id is given only when the reference
    // already belongs to a drawing.
    a->reference = this;
    a->owner = owner;
    a->layer = layer;
    if (Drawing* d = drawing())
        a->id = d->newEntityId();
    attributes.push_back(a);
    return a;
}

QVector<AttributeEntity*> BlockRefEntity::addDefinedAttributes(const Block& shown)
{
    QVector<AttributeEntity*> made;
    const Drawing* d = shown.drawing();
    // Layer "0" is looked up in the drawing of `shown`, while the ids below come from the drawing
    // of this reference.
    const Handle zero = d && d->layerZero() ? d->layerZero()->handle() : 0;
    const QTransform t = InsertTransform(shown.baseX, shown.baseY, x, y, scaleX, scaleY, angle);
    for (const Entity* e = shown.first(); e; e = e->next) {
        // Only the attribute definitions are copied; the other entities are shown through the
        // block itself.
        if (e->type() != kAttribute)
            continue;
        std::unique_ptr<Entity> copy = e->clone();
        auto* a = static_cast<AttributeEntity*>(Handles().adopt(std::move(copy)));
        a->reference = this;
        a->owner = owner;
        // A definition on layer "0", or on none, takes the layer of the reference; one on another
        // layer keeps its own.
        if (a->layer == zero || a->layer == 0)
            a->layer = layer;
        // The copy still has the block's coordinates; mapping its placement brings it to where the
        // reference stands, with its scale and angle.
        a->place.transform(t);
        if (Drawing* od = drawing())
            a->id = od->newEntityId();
        // The copies are added after any attributes already present, without looking for equal
        // tags, so a second call gives a second set. They are also answered apart, so that the
        // caller can tell the new ones from the old.
        attributes.push_back(a);
        made.push_back(a);
    }
    return made;
}

bool BlockRefEntity::readProperty(int number, Value& out) const
{
    switch (number) {
    // Reads 0 once the block no longer exists, even if the stored handle is still there.
    case 3531: out = Value::ofHandle(shownBlock() ? blockShown : 0); return true;
    case 3532: out = Value::ofFloat(x); return true;
    case 3533: out = Value::ofFloat(y); return true;
    case 3536: out = Value::ofFloat(scaleX); return true;
    case 3537: out = Value::ofFloat(scaleY); return true;
    case 3540: out = Value::ofFloat(angle); return true;
    case 3541: out = Value::ofInt(int(attributes.size())); return true;
    default: return Entity::readProperty(number, out);
    }
}

bool BlockRefEntity::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 3531: {
        // A null block: the reference shows nothing (a reference whose block
        // name its drawing lacks, as after the deletion of its block).
        if (value.toHandle() == 0) {
            blockShown = 0;
            return true;
        }
        // An unknown handle, a reference that is not in a block yet, or a block that would close a
        // cycle leaves the former block in place; the write answers true all the same.
        const Drawing* d = drawing();
        Block* b = d ? d->block(value.toHandle()) : nullptr;
        // A reference may never make its own block contain itself.
        if (b && owner && ReferenceAllowed(*owner, *b))
            blockShown = b->handle();
        return true;
    }
    case 3532: x = value.toFloat(); return true;
    case 3533: y = value.toFloat(); return true;
    case 3536: scaleX = value.toFloat(); return true;
    case 3537: scaleY = value.toFloat(); return true;
    case 3540: angle = value.toFloat(); return true;
    case 3541: return true;
    default: return Entity::writeProperty(number, value);
    }
}

std::unique_ptr<Entity> BlockRefEntity::clone() const
{
    auto c = std::make_unique<BlockRefEntity>();
    copyCommonTo(*c);
    c->blockShown = blockShown;
    c->x = x; c->y = y; c->scaleX = scaleX; c->scaleY = scaleY; c->angle = angle;
    for (const AttributeEntity* a : attributes) {
        std::unique_ptr<Entity> ac = a->clone();
        // Each copied attribute is adopted by the handle table at once, before the copy of the
        // reference has a place in a drawing. If that copy is dropped, its destructor destroys
        // them.
        auto* raw = static_cast<AttributeEntity*>(Handles().adopt(std::move(ac)));
        // The address stays good after the return: moving the unique_ptr does not move the object
        // it holds.
        raw->reference = c.get();
        c->attributes.push_back(raw);
    }
    return c;
}

Box BlockRefEntity::bounds() const
{
    // Nesting is acyclic by construction; the depth bound guards anyway.
    static int depth = 0;
    Box b;
    if (depth > 32)
        return b;
    // The counter is shared by all references and counts the calls in progress, so it must go up
    // and down in pairs. The return above comes before the increment for that reason. Being a
    // plain static, it does not allow this to run on two threads at once.
    ++depth;
    if (const Block* shown = shownBlock())
        b = shown->referenceExtents().mapped(placement());   // its definitions are not drawn
    // The attributes already have the coordinates of the block that holds the reference, so their
    // boxes are added without the placement.
    for (const AttributeEntity* a : attributes)
        b.add(a->bounds());
    --depth;
    return b;
}

void BlockRefEntity::transform(const QTransform& t)
{
    MapXY(t, x, y);
    scaleX *= MappedScale(t, angle);
    scaleY *= MappedScale(t, angle + kPi / 2);
    // An angle and two positive scales cannot express a mirror, so it goes into the sign of
    // scaleY. For x to -x on a level reference the angle becomes pi and scaleY changes sign, which
    // together give (-x, y). A second mirror restores the sign.
    if (t.determinant() < 0)
        scaleY = -scaleY;
    angle = MappedAngle(t, angle);
    // The attributes have placements of their own and do not follow the reference by themselves;
    // without this they would stay behind.
    for (AttributeEntity* a : attributes)
        a->transform(t);
}

// ---------------------------------------------------------------- hatch

void HatchEntity::boundaryStart()
{
    // Begins a new boundary and drops the former one. The calls then run: points, boundaryEndLoop
    // after each loop, and boundaryEnd at the end.
    loops.clear();
    building.clear();
    buildingOpen = true;
}

void HatchEntity::boundaryPoint(double px, double py)
{
    // A coordinate that is infinite or not a number is skipped without notice, and the loop goes
    // on with the next point.
    if (!std::isfinite(px) || !std::isfinite(py))
        return;
    building.push_back(QPointF(px, py));
    // Set here as well, so points sent without boundaryStart also open a boundary; their loop is
    // then added to those already present.
    buildingOpen = true;
}

void HatchEntity::boundaryEndLoop()
{
    // An empty loop is not recorded, so ending a loop twice, or calling boundaryEnd straight after
    // boundaryEndLoop, adds nothing.
    if (!building.isEmpty())
        loops.push_back(building);
    building.clear();
}

void HatchEntity::boundaryEnd()
{
    // Closes a last loop that the caller did not end itself.
    boundaryEndLoop();
    buildingOpen = false;
}

int HatchEntity::pointCount() const
{
    int n = 0;
    for (const auto& l : loops)
        n += int(l.size());
    return n;
}

bool HatchEntity::point(int index, QPointF& out) const
{
    if (index < 0)
        return false;
    // The index runs on through all loops in order. With loops of 4 and 3 points, index 5 becomes
    // 1 after the first loop and gives the second point of the second one. Past the last point the
    // answer is false and `out` is unchanged.
    for (const auto& l : loops) {
        if (index < l.size()) {
            out = l[index];
            return true;
        }
        index -= int(l.size());
    }
    return false;
}

bool HatchEntity::readProperty(int number, Value& out) const
{
    switch (number) {
    case 3631: out = Value::ofText(pattern); return true;
    case 3632: out = Value::ofText(patternFile); return true;
    case 3633: out = Value::ofFloat(scale); return true;
    case 3634: out = Value::ofFloat(angle); return true;
    case 3635: out = Value::ofInt(int(loops.size())); return true;
    default: return Entity::readProperty(number, out);
    }
}

bool HatchEntity::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 3631: pattern = value.toText(); return true;
    case 3632: patternFile = value.toText(); return true;
    case 3633: scale = value.toFloat(); return true;
    case 3634: angle = value.toFloat(); return true;
    case 3635: return true;
    default: return Entity::writeProperty(number, value);
    }
}

std::unique_ptr<Entity> HatchEntity::clone() const
{
    auto c = std::make_unique<HatchEntity>();
    copyCommonTo(*c);
    c->pattern = pattern; c->patternFile = patternFile; c->scale = scale; c->angle = angle;
    // Finished loops only: points of a loop still being built are not part of the copy.
    c->loops = loops;
    return c;
}

Box HatchEntity::bounds() const
{
    Box b;
    for (const auto& l : loops)
        for (const QPointF& p : l)
            b.add(p);
    return b;
}

void HatchEntity::transform(const QTransform& t)
{
    for (auto& l : loops)
        for (QPointF& p : l)
            p = t.map(p);
    // A pattern has one angle and one scale, so an uneven map is only approximated: 2 in x and 8
    // in y multiply the scale by 4. The boundary points themselves are mapped exactly.
    angle = MappedAngle(t, angle);
    scale *= AreaScale(t);
}

// ---------------------------------------------------------------- face

bool FaceEntity::readProperty(int number, Value& out) const
{
    if (number >= 3921 && number <= 3932) {
        // Twelve numbers in a row, three for each corner: 3926 gives k = 5, hence corner[1][2],
        // the third coordinate of the second corner.
        const int k = number - 3921;
        out = Value::ofFloat(corner[k / 3][k % 3]);
        return true;
    }
    if (number >= 3933 && number <= 3936) {
        // The four flags follow the corners in the same order: 3933 is edgeFlag[0], 3936 is
        // edgeFlag[3].
        out = Value::ofBool(edgeFlag[number - 3933]);
        return true;
    }
    return Entity::readProperty(number, out);
}

bool FaceEntity::writeProperty(int number, const Value& value)
{
    if (number >= 3921 && number <= 3932) {
        const int k = number - 3921;
        corner[k / 3][k % 3] = value.toFloat();
        return true;
    }
    if (number >= 3933 && number <= 3936) {
        edgeFlag[number - 3933] = value.toBool();
        return true;
    }
    return Entity::writeProperty(number, value);
}

std::unique_ptr<Entity> FaceEntity::clone() const
{
    auto c = std::make_unique<FaceEntity>();
    copyCommonTo(*c);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j)
            c->corner[i][j] = corner[i][j];
        c->edgeFlag[i] = edgeFlag[i];
    }
    return c;
}

Box FaceEntity::bounds() const
{
    Box b;
    // Plan box: the third coordinate plays no part, here or in transform, which leaves it as it
    // is.
    for (const auto& c : corner)
        b.add(c[0], c[1]);
    return b;
}

void FaceEntity::transform(const QTransform& t)
{
    for (auto& c : corner)
        MapXY(t, c[0], c[1]);
}

// ---------------------------------------------------------------- triangulation

bool TinPoint::readProperty(int number, Value& out) const
{
    switch (number) {
    case 5052: out = Value::ofFloat(x); return true;
    case 5053: out = Value::ofFloat(y); return true;
    case 5054: out = Value::ofFloat(z); return true;
    // Unlike the entities, a point answers false for numbers it does not know instead of passing
    // them to a base class.
    default: return false;
    }
}

bool TinPoint::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 5052: x = value.toFloat(); return true;
    case 5053: y = value.toFloat(); return true;
    case 5054: z = value.toFloat(); return true;
    default: return false;
    }
}

TinEntity::~TinEntity()
{
    // As with the attributes of a reference, the points are held by the handle table and listed
    // here by pointer, so they are destroyed by handle.
    for (TinPoint* p : points)
        Handles().destroy(p->handle());
}

TinPoint* TinEntity::addPoint(double px, double py, double pz)
{
    auto* p = Handles().adopt(std::make_unique<TinPoint>());
    p->x = px;
    p->y = py;
    p->z = pz;
    p->tin = this;
    // The index is taken before the point is appended, so points[p->position] is p. nextPoint
    // relies on this to step on without a search; removing or reordering points would require
    // renumbering them.
    p->position = int(points.size());
    points.push_back(p);
    return p;
}

TinPoint* TinEntity::nextPoint(const TinPoint* after) const
{
    // Null, or a point of another triangulation, has no successor here; the last point has none
    // either.
    if (!after || after->tin != this)
        return nullptr;
    const int i = after->position;
    return i + 1 < points.size() ? points[i + 1] : nullptr;
}

bool TinEntity::readProperty(int number, Value& out) const
{
    if (number == 3841) {
        out = Value::ofInt(int(points.size()));
        return true;
    }
    return Entity::readProperty(number, out);
}

bool TinEntity::writeProperty(int number, const Value& value)
{
    return number == 3841 || Entity::writeProperty(number, value);
}

std::unique_ptr<Entity> TinEntity::clone() const
{
    auto c = std::make_unique<TinEntity>();
    copyCommonTo(*c);
    for (const TinPoint* p : points) {
        // addPoint gives each copied point a handle and a position of its own; the numbers stored
        // on the old point beside its coordinates are carried over separately.
        TinPoint* q = c->addPoint(p->x, p->y, p->z);
        q->copyExtraFrom(*p);
    }
    return c;
}

Box TinEntity::bounds() const
{
    Box b;
    for (const TinPoint* p : points)
        b.add(p->x, p->y);
    return b;
}

void TinEntity::transform(const QTransform& t)
{
    // Only x and y follow the map; heights are kept.
    for (TinPoint* p : points)
        MapXY(t, p->x, p->y);
}

// ---------------------------------------------------------------- other types

std::unique_ptr<Entity> GenericEntity::clone() const
{
    // The type has to go to the constructor; everything else relies on copyCommonTo.
    auto c = std::make_unique<GenericEntity>(type());
    copyCommonTo(*c);
    return c;
}

const QVector<int>& GenericEntity::PointNumbers(int type)
{
    // Each number listed is the x of a point whose y is stored under the next number: 4122 stands
    // for 4122 and 4123. bounds() and transform() both walk these lists, so a type without one has
    // an empty box and does not move.
    static const QVector<int> kNone;
    static const QVector<int> kRot{4122, 4124, 4126};
    static const QVector<int> kAli{4051, 4053, 4055};
    static const QVector<int> kOrd{4102, 4104};
    static const QVector<int> kRad{4086, 4088, 4090};
    static const QVector<int> kDia{4071, 4073, 4077};
    static const QVector<int> kAng{4029, 4013, 4015, 4017, 4021, 4023, 4025, 4027};
    static const QVector<int> kLeaderPoints{4505, 4507};
    // Entities made by the drawing commands and kept as stored numbers only:
    // their defining points give their box and follow moves and rotations.
    static const QVector<int> kXlinePoints{3141};
    static const QVector<int> kBezierPoints{3741, 3744, 3747};
    static const QVector<int> kArcTextPoints{3485};
    static const QVector<int> kWinTextPoints{3436};
    static const QVector<int> kViewportPoints{3571, 3573};
    static const QVector<int> kEcwPoints{3603, 3605};
    switch (type) {
    case kXline: return kXlinePoints;
    case kBezier: return kBezierPoints;
    case kArcText: return kArcTextPoints;
    case kWinText: return kWinTextPoints;
    case kViewport: return kViewportPoints;
    case kEcw: return kEcwPoints;
    case kDimRot: return kRot;
    case kDimAli: return kAli;
    case kDimOrd: return kOrd;
    case kDimRad: return kRad;
    case kDimDia: return kDia;
    case kDimAng: return kAng;
    case kLeader: return kLeaderPoints;
    default: return kNone;
    }
}

bool GenericEntity::storedPoint(int number, QPointF& out) const
{
    // A point counts only when both halves are stored and finite. When a half is missing `out` is
    // untouched, but a value that is not finite has already been written to it, so callers may use
    // it only after a true answer.
    const PropertyStore* s = extra();
    const Value* x = s ? s->find(number) : nullptr;
    const Value* y = s ? s->find(number + 1) : nullptr;
    if (!x || !y)
        return false;
    out = QPointF(x->toFloat(), y->toFloat());
    return std::isfinite(out.x()) && std::isfinite(out.y());
}

Box GenericEntity::bounds() const
{
    Box b;
    QPointF p;
    // Only defining points that are stored count, so whatever is drawn beyond them lies outside
    // this box.
    for (int n : PointNumbers(type()))
        if (storedPoint(n, p))
            b.add(p);
    return b;
}

void GenericEntity::transform(const QTransform& t)
{
    QPointF p;
    for (int n : PointNumbers(type()))
        if (storedPoint(n, p)) {
            // p is a copy of both halves, so storing the new x does not disturb the y that is
            // mapped with it.
            const QPointF q = t.map(p);
            put(n, Value::ofFloat(q.x()));
            put(n + 1, Value::ofFloat(q.y()));
        }
    // Beside its points, this type stores an angle under 4121, which must turn with them. When
    // none is stored, none is created.
    if (type() == kDimRot)
        if (const Value* a = extra() ? extra()->find(4121) : nullptr)
            put(4121, Value::ofFloat(MappedAngle(t, a->toFloat())));
    // The origin is moved apart from the listed points, so that it follows the map without
    // enlarging the box. Adding it to the list as well would map it twice.
    if (type() == kDimOrd && storedPoint(kOrdinateOrigin, p)) {
        const QPointF q = t.map(p);
        put(kOrdinateOrigin, Value::ofFloat(q.x()));
        put(kOrdinateOrigin + 1, Value::ofFloat(q.y()));
    }
}

} // namespace engine
