// DxfEntities.cpp: DXF entity records to engine entities.
#include "engine/io/DxfReader.h"

#include "engine/io/DxfDimensions.h"
#include "engine/io/DxfFormat.h"

#include "engine/model/Colors.h"
#include "engine/model/Entities.h"
#include "engine/model/Geometry.h"
#include "engine/model/Polyline.h"

#include <cmath>
#include <memory>

namespace engine::io::dxf {

namespace {

// Turns DXF entity records into engine entities inside a target block. The dispatcher picks a
// handler by record type; handlers collect shared properties through common(), read their own
// group codes and pass the result to add(). The counter raised there tells the dispatcher whether
// a record yielded anything, and one that did not is tallied as skipped. POLYLINE and INSERT read
// further records into m_next and set m_haveNext when they have read one too many. A closed
// lightweight polyline is remembered just long enough for a HATCH right after it to become its
// fill.
constexpr double kDegree = kPi / 180.0;
constexpr double kArcStep = 5.0 * kDegree;   // flattening of hatch edges

// An angle span in (0, 2 pi] from a start to an end angle (radians).
double CounterClockwiseSweep(double from, double to)
{
    // fmod keeps the sign of its first argument, so a negative or zero rest gets a full turn
    // added. From 350 to 10 degrees the rest is -340, which becomes 20; equal angles, or 0 to 360,
    // give a whole turn rather than nothing.
    double s = std::fmod(to - from, 2 * kPi);
    if (s <= 1e-12)
        s += 2 * kPi;
    return s;
}

// The point of group codes (base, base + 10, base + 20), e.g. 10/20/30.
Point3 PointOf(const Record& r, int base, bool* present = nullptr)
{
    Point3 p;
    bool found = false;
    // A repeated code overwrites the earlier value, so the last one counts, unlike in FirstTag.
    // Codes from 1000 up are extended data and end the scan.
    for (const Tag& t : r.tags) {
        if (t.code >= 1000)
            break;
        if (t.code == base) {
            p.x = t.real();
            found = true;
        } else if (t.code == base + 10) {
            p.y = t.real();
        } else if (t.code == base + 20) {
            p.z = t.real();
        }
    }
    // Presence is judged by the x code alone; a lone y or z does not count as a point.
    if (present)
        *present = found;
    return p;
}

// The first tag of `code` before the extended data, or null.
const Tag* FirstTag(const Record& r, int code)
{
    for (const Tag& t : r.tags) {
        if (t.code >= 1000)
            break;
        if (t.code == code)
            return &t;
    }
    return nullptr;
}

double RealOf(const Record& r, int code, double fallback)
{
    // The fallback serves twice: for a missing tag, and as the default handed to the tag's own
    // conversion.
    const Tag* t = FirstTag(r, code);
    return t ? t->real(fallback) : fallback;
}

int IntegerOf(const Record& r, int code, int fallback)
{
    const Tag* t = FirstTag(r, code);
    return t ? t->integer(fallback) : fallback;
}

// Our alignment code (column + 3 * row; columns left, centre, right; rows
// baseline, middle, top) from DXF justifications.
int AlignmentOf(int horizontal, int vertical)
{
    if (horizontal == 4)
        return 4;   // "middle": centred both ways
    if (horizontal < 0 || horizontal > 2)
        return 0;   // aligned and fit: kept at the start point
    // Vertical 2 is middle and 3 is top; 0 and 1 (baseline and bottom) both land in row 0. Right
    // and top, 2 and 3, give 2 + 3 * 2 = 8.
    const int row = vertical == 2 ? 1 : vertical == 3 ? 2 : 0;
    return horizontal + 3 * row;
}

// Points of an arc from angle a0 over `sweep` (signed), both ends included.
void AddArcPoints(QVector<QPointF>& loop, double cx, double cy, double rx, double ry, double rotation,
                  double a0, double sweep)
{
    // The step is an upper bound, so the count is rounded up: a sweep of 12 degrees gives
    // ceil(2.4) = 3 pieces and 4 points. At least one piece keeps the division below valid.
    const int pieces = std::clamp(int(std::ceil(std::fabs(sweep) / kArcStep)), 1, 720);
    const double c = std::cos(rotation), s = std::sin(rotation);
    for (int k = 0; k <= pieces; ++k) {
        const double a = a0 + sweep * k / pieces;
        // The point is taken on the unrotated ellipse first, then turned by the rotation and moved
        // to the centre. For rx different from ry, the angle is therefore the ellipse parameter
        // and not the direction seen from the centre.
        const double px = rx * std::cos(a), py = ry * std::sin(a);
        const QPointF p(cx + px * c - py * s, cy + px * s + py * c);
        // The first point of an arc usually repeats the end of the edge before it, so an equal
        // neighbour is left out.
        if (loop.isEmpty() || loop.last() != p)
            loop.push_back(p);
    }
}

// Reads hatch tags in order: the boundary groups repeat codes, so their
// meaning follows from their place.
class HatchCursor {
public:
    // Keeps a reference to the tags, so the record must outlive the cursor.
    explicit HatchCursor(const std::vector<Tag>& tags) : m_t(tags) {}
    bool more() const { return m_i < m_t.size() && m_t[m_i].code < 1000; }
    int code() const { return more() ? m_t[m_i].code : -1; }
    // Does not check the position: call it only while more() is true.
    const Tag& tag() const { return m_t[m_i]; }
    // Serves as a ceiling for counts read from the file. Every counted item takes at least one
    // tag, so a count above this cannot be right and is refused before any loop runs on it.
    size_t left() const { return m_t.size() - m_i; }
    // Moves on only when the code matches. A failed take leaves both the cursor and the value as
    // they were, which is how optional tags keep their defaults.
    bool take(int code, double& v)
    {
        if (code != this->code())
            return false;
        v = m_t[m_i++].real();
        return true;
    }
    bool take(int code, int& v)
    {
        if (code != this->code())
            return false;
        v = m_t[m_i++].integer();
        return true;
    }
    void skip() { ++m_i; }
    // Skips to the next tag of `code` (false when there is none).
    bool seek(int code)
    {
        // Moves forward only, and a failed search leaves the cursor at the end or at the extended
        // data, so nothing can be sought after it.
        while (more() && m_t[m_i].code != code)
            ++m_i;
        return more();
    }

private:
    const std::vector<Tag>& m_t;
    size_t m_i = 0;
};

// Reads a boundary given as vertices with optional bulges. The cursor must stand just after the
// path flags; false means the tags did not follow the expected order.
bool PolylinePath(HatchCursor& c, QVector<QPointF>& loop)
{
    int hasBulge = 0, closed = 1, count = 0;
    // The bulge flag is taken to get past it; whether a vertex has a bulge is decided by a 42
    // following its point.
    c.take(72, hasBulge);
    c.take(73, closed);
    if (!c.take(93, count) || count < 0 || size_t(count) > c.left())
        return false;
    QVector<QPointF> points;
    QVector<double> bulges;
    for (int k = 0; k < count; ++k) {
        double x = 0, y = 0, b = 0;
        if (!c.take(10, x) || !c.take(20, y))
            return false;
        c.take(42, b);
        points.push_back(QPointF(x, y));
        bulges.push_back(b);
    }
    // Done in a second pass because a bulge belongs to the segment towards the next vertex, which
    // is not known while the vertex is being read. The last vertex wraps to the first, and its
    // bulge counts only when the path is closed.
    for (int k = 0; k < points.size(); ++k) {
        loop.push_back(points[k]);
        const int next = k + 1 < points.size() ? k + 1 : 0;
        if (bulges[k] != 0 && (next != 0 || closed))
            FlattenBulge(points[k], points[next], bulges[k], kArcStep, loop);
    }
    return true;
}

// Reads a boundary given as separate edges and strings their points into one loop. Edges are
// joined in file order, with no sorting or reversing, and one bad edge makes the whole path fail.
bool EdgePath(HatchCursor& c, QVector<QPointF>& loop)
{
    int edges = 0;
    if (!c.take(93, edges) || edges < 0 || size_t(edges) > c.left())
        return false;
    for (int e = 0; e < edges; ++e) {
        int type = 0;
        if (!c.take(72, type))
            return false;
        switch (type) {
        case 1: {
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            if (!c.take(10, x0) || !c.take(20, y0) || !c.take(11, x1) || !c.take(21, y1))
                return false;
            // Lines (0,0)-(1,0) and (1,0)-(1,1) add three points, not four: a start equal to the
            // last point is dropped. A start that differs is kept, so a gap is bridged by a
            // straight piece.
            if (loop.isEmpty() || loop.last() != QPointF(x0, y0))
                loop.push_back(QPointF(x0, y0));
            loop.push_back(QPointF(x1, y1));
            break;
        }
        case 2:
        case 3: {
            double cx = 0, cy = 0, mx = 0, my = 0, r = 0, a0 = 0, a1 = 0;
            int ccw = 1;
            if (!c.take(10, cx) || !c.take(20, cy))
                return false;
            // For an ellipse, 11 and 21 hold the end of the major axis relative to the centre, and
            // they must be taken between the centre and the ratio, as the file orders them.
            if (type == 3 && (!c.take(11, mx) || !c.take(21, my)))
                return false;
            if (!c.take(40, r) || !c.take(50, a0) || !c.take(51, a1))
                return false;
            c.take(73, ccw);
            double rx = r, ry = r, rotation = 0;
            if (type == 3) {
                rx = std::hypot(mx, my);
                ry = rx * r;   // 40 is the axis ratio here
                rotation = std::atan2(my, mx);
            }
            // Written as a negated comparison so that a NaN radius is refused along with zero and
            // negative ones.
            if (!(rx > 0) || !std::isfinite(rx) || !std::isfinite(ry))
                return false;
            // Clockwise edges keep their angles measured clockwise.
            const double s = ccw ? a0 * kDegree : -a0 * kDegree;
            const double t = ccw ? a1 * kDegree : -a1 * kDegree;
            // A clockwise edge from 0 to 90 has s = 0 and t = -90 degrees. The counter-clockwise
            // sweep from t to s is 90, so the signed sweep is -90 and the points run from 0 down
            // to -90.
            const double sweep = ccw ? CounterClockwiseSweep(s, t) : -CounterClockwiseSweep(t, s);
            AddArcPoints(loop, cx, cy, rx, ry, rotation, s, sweep);
            break;
        }
        case 4: {
            // A spline edge stands as its control polygon.
            int degree = 0, rational = 0, periodic = 0, knots = 0, controls = 0;
            c.take(94, degree);
            c.take(73, rational);
            c.take(74, periodic);
            // The two counts are added as size_t, so large values cannot overflow int before they
            // are compared with the tags left.
            if (!c.take(95, knots) || !c.take(96, controls) || knots < 0 || controls < 0
                || size_t(knots) + size_t(controls) > c.left())
                return false;
            double v = 0;
            for (int k = 0; k < knots; ++k)
                if (!c.take(40, v))
                    return false;
            for (int k = 0; k < controls; ++k) {
                double x = 0, y = 0;
                if (!c.take(10, x) || !c.take(20, y))
                    return false;
                // A control point may carry a weight; it is read to get past it and then dropped.
                c.take(42, v);
                loop.push_back(QPointF(x, y));
            }
            int fit = 0;
            if (c.take(97, fit)) {
                if (fit < 0 || size_t(fit) > c.left())
                    return false;
                for (int k = 0; k < fit; ++k)
                    if (!c.take(11, v) || !c.take(21, v))
                        return false;
                c.take(12, v) && c.take(22, v);
                c.take(13, v) && c.take(23, v);
            }
            break;
        }
        default: return false;
        }
    }
    return true;
}

} // namespace

// Collects the properties that any entity type may carry, in one pass that stops at the extended
// data. Callers take this copy before anything else, which matters where the record's storage is
// later read over.
Common DxfReader::common(const Record& r)
{
    Common c;
    c.type = r.type;
    bool trueColor = false;
    for (const Tag& t : r.tags) {
        if (t.code >= 1000)
            break;
        switch (t.code) {
        case 8: c.layer = text(t); break;
        case 6: c.linetype = text(t); break;
        case 48: c.linetypeScale = t.real(1); break;
        case 67: c.paperSpace = t.integer() == 1; break;
        // A negative z of the extrusion direction means the entity's own x axis points the other
        // way. Handlers for types with such coordinates negate x when this is set.
        case 230: c.mirrored = t.real(1) < 0; break;
        case 62:
            // A true colour wins over the index whichever comes first: once 420 has been seen, 62
            // is ignored, and a later 420 overwrites the index. The sign of 62 is dropped; 0 is
            // ByBlock, 1 to 255 are indexes and the rest is ByLayer.
            if (!trueColor) {
                const int index = std::abs(t.integer(256));
                c.color = index == 0 ? QStringLiteral("ByBlock")
                          : index >= 1 && index <= 255 ? QString::number(index)
                                                       : QStringLiteral("ByLayer");
            }
            break;
        case 420: {
            const int rgb = t.integer();
            // The value packs red, green and blue from the high byte down: 16711680, which is
            // 0xFF0000, becomes "255,0,0".
            c.color = QStringLiteral("%1,%2,%3").arg((rgb >> 16) & 0xFF).arg((rgb >> 8) & 0xFF).arg(rgb & 0xFF);
            trueColor = true;
            break;
        }
        default: break;
        }
    }
    c.data = extendedData(r);
    return c;
}

// The common way into a block: it takes ownership, fills in the shared properties and returns the
// entity, or null when nothing was added. On null the entity is already destroyed, so callers must
// not use pointers they kept to it.
Entity* DxfReader::add(Block* target, std::unique_ptr<Entity> e, const Common& c)
{
    if (!target || c.paperSpace)
        return nullptr;
    Layer* layer = layerNamed(c.layer);
    e->layer = layer ? layer->handle() : 0;
    e->linetype = linetypeNamed(c.linetype);
    e->color = c.color;
    e->data = c.data;
    e->linetypeScale = c.linetypeScale;
    // entity() compares this counter before and after a handler to see whether the record was
    // used.
    ++m_added;
    return m_d.addEntity(target, std::move(e), false);
}

// Counts by upper-case name, so spellings that differ only in case share one entry: two stray
// VERTEX records give one entry with the count 2.
void DxfReader::skip(const QByteArray& type)
{
    const QByteArray name = type.toUpper();
    for (auto& [known, count] : m_skipped)
        if (known == name) {
            ++count;
            return;
        }
    m_skipped.push_back({name, 1});
}

// Reads one record, and for POLYLINE and INSERT the records that belong to it. False means that
// reading the tags failed, not that the entity was unusable; unusable ones are counted and reading
// goes on.
bool DxfReader::entity(Record& r, Block* target)
{
    // The readers of POLYLINE and INSERT read on into `r`: its type first.
    const QByteArray type = r.type;
    const int before = m_added;
    bool ok = true;
    // The remembered polyline is cleared for any record, so just a HATCH coming directly after it
    // can claim it. lwpolyline() sets it anew.
    PolylineEntity* const closedBefore = m_closedPolyline;
    m_closedPolyline = nullptr;
    if (r.is("HATCH") && polylineFill(r, target, closedBefore)) {
        // Its second mark (fill and lines) goes to the same polyline.
        m_closedPolyline = closedBefore;
        return !m_tags.failed();
    }
    if (r.is("SEQEND"))
        return !m_tags.failed();   // a stray end of sequence holds nothing
    if (r.is("LINE"))
        line(r, target);
    else if (r.is("LWPOLYLINE"))
        lwpolyline(r, target);
    else if (r.is("POLYLINE"))
        ok = polyline(r, target);
    else if (r.is("CIRCLE"))
        circle(r, target, false);
    else if (r.is("ARC"))
        circle(r, target, true);
    else if (r.is("ELLIPSE"))
        ellipse(r, target);
    else if (r.is("POINT"))
        point(r, target);
    else if (r.is("TEXT"))
        text(r, target);
    else if (r.is("MTEXT"))
        mtext(r, target);
    else if (r.is("INSERT"))
        ok = insert(r, target);
    else if (r.is("ATTDEF"))
        attributeDefinition(r, target);
    else if (r.is("HATCH"))
        hatch(r, target);
    else if (r.is("SOLID") || r.is("TRACE"))
        face(r, target, true);
    else if (r.is("3DFACE"))
        face(r, target, false);
    else if (r.is("SPLINE"))
        spline(r, target);
    else if (r.is("DIMENSION") || r.is("ARC_DIMENSION") || r.is("LARGE_RADIAL_DIMENSION"))
        dimension(r, target);
    // Whatever took nothing (other types, stray VERTEX and ATTRIB records,
    // bad geometry, paper space, dropped blocks) is counted.
    if (m_added == before)
        skip(type);
    return ok && !m_tags.failed();
}

void DxfReader::line(const Record& r, Block* target)
{
    const Common c = common(r);
    const Point3 a = PointOf(r, 10), b = PointOf(r, 11);
    auto e = std::make_unique<LineEntity>();
    e->x1 = c.mirrored ? -a.x : a.x;
    e->y1 = a.y;
    e->z1 = a.z;
    e->x2 = c.mirrored ? -b.x : b.x;
    e->y2 = b.y;
    e->z2 = b.z;
    add(target, std::move(e), c);
}

void DxfReader::point(const Record& r, Block* target)
{
    const Common c = common(r);
    const Point3 p = PointOf(r, 10);
    auto e = std::make_unique<PointEntity>();
    e->x = p.x;
    e->y = p.y;
    e->z = p.z;
    // A point mode or size read from the file goes before the document's own. A file size of zero
    // or below falls back to the document's.
    e->mode = m_havePointMode ? m_pointMode : m_d.pointMode;
    e->size = m_havePointSize && m_pointSize > 0 ? m_pointSize : m_d.pointSize;
    add(target, std::move(e), c);
}

void DxfReader::circle(const Record& r, Block* target, bool arc)
{
    const Common c = common(r);
    const Point3 p = PointOf(r, 10);
    const double radius = RealOf(r, 40, 0);
    // Also true for NaN; a record without a radius gets 0 and is dropped here. The dispatcher then
    // counts it as skipped.
    if (!(radius > 0))
        return;
    const double cx = c.mirrored ? -p.x : p.x;
    if (!arc) {
        auto e = std::make_unique<CircleEntity>();
        e->cx = cx;
        e->cy = p.y;
        e->radius = radius;
        e->z = p.z;
        add(target, std::move(e), c);
        return;
    }
    double a0 = RealOf(r, 50, 0) * kDegree, a1 = RealOf(r, 51, 360) * kDegree;
    if (c.mirrored) {
        // x mirrored: the arc runs from pi - a1 to pi - a0, counter-clockwise.
        const double s = kPi - a1;
        a1 = kPi - a0;
        a0 = s;
    }
    auto e = std::make_unique<ArcEntity>();
    e->cx = cx;
    e->cy = p.y;
    e->radius = radius;
    e->startAngle = std::fmod(a0, 2 * kPi);
    // The sweep comes from the unreduced angles and lies above 0 and up to a full turn. The start
    // angle keeps its sign after fmod and may be negative.
    e->sweep = CounterClockwiseSweep(a0, a1);
    e->z = p.z;
    add(target, std::move(e), c);
}

void DxfReader::ellipse(const Record& r, Block* target)
{
    const Common c = common(r);
    const Point3 centre = PointOf(r, 10), axis = PointOf(r, 11);
    // The major axis is given as a vector from the centre, and its length and direction are taken
    // in the xy plane. The minor axis follows from the ratio: length 10 and ratio 0.4 give 4.
    const double major = std::hypot(axis.x, axis.y);
    const double ratio = RealOf(r, 40, 1);
    if (!(major > 0) || !(ratio > 0) || !std::isfinite(major))
        return;
    auto e = std::make_unique<EllipseEntity>();
    e->cx = centre.x;
    e->cy = centre.y;
    e->z = centre.z;
    e->major = major;
    e->minor = major * ratio;
    e->rotation = std::atan2(axis.y, axis.x);
    const double start = RealOf(r, 41, 0), end = RealOf(r, 42, 2 * kPi);
    // A whole ellipse is stored as 0 and 0, whether the file says 0 to 2 pi, leaves the parameters
    // out or gives two equal ones. Other spans keep the file's values.
    const bool full = std::fabs(std::fabs(end - start) - 2 * kPi) < 1e-9 || std::fabs(end - start) < 1e-12;
    e->startParam = full ? 0 : start;
    e->endParam = full ? 0 : end;
    add(target, std::move(e), c);
}

// Builds the polyline in one pass over the tags: a 10 opens a vertex, and the codes after it
// belong to that vertex until the next 10. Elevation and constant width are fetched beforehand
// because they go into each vertex as it is made.
void DxfReader::lwpolyline(const Record& r, Block* target)
{
    const Common c = common(r);
    auto e = std::make_unique<PolylineEntity>();
    PolylineEntity* p = e.get();
    const double elevation = RealOf(r, 38, 0);
    const double constantWidth = RealOf(r, 43, 0);
    p->closed = IntegerOf(r, 70, 0) & 1;
    Vertex* v = nullptr;
    for (const Tag& t : r.tags) {
        if (t.code >= 1000)
            break;
        switch (t.code) {
        case 10:
            v = p->vertices.add(p, nullptr, c.mirrored ? -t.real() : t.real(), 0);
            v->z = elevation;
            v->startWidth = v->endWidth = constantWidth;
            break;
        // Without a vertex so far there is nothing to hold the value, so codes 20 and 40 to 42
        // ahead of the first 10 are passed over.
        case 20: if (v) v->y = t.real(); break;
        case 40: if (v) v->startWidth = t.real(); break;
        case 41: if (v) v->endWidth = t.real(); break;
        // Mirroring turns left bends into right ones, so the bulge changes sign together with x.
        case 42: if (v) v->bulge = c.mirrored ? -t.real() : t.real(); break;
        default: break;
        }
    }
    if (p->vertices.items.isEmpty())
        return;
    p->geometryChanged();
    // Copied before the move: when add() refuses the entity it is destroyed, and p would dangle.
    const bool closed = p->closed;
    if (Entity* added = add(target, std::move(e), c); added && closed)
        m_closedPolyline = static_cast<PolylineEntity*>(added);
}

// Recognises a HATCH that carries a fill mark in the extended data of kDxfApplication and applies
// it to the polyline just read instead of making a hatch. False leaves the record untouched, so
// entity() goes on to read it as an ordinary hatch.
bool DxfReader::polylineFill(const Record& r, Block* target, PolylineEntity* polyline)
{
    int mark = 0;
    bool ours = false;
    // A 1001 tag opens the section of one application, so 1070 values count only while the section
    // is ours. Should there be several, the last one stands.
    for (const Tag& t : r.tags) {
        if (t.code == 1001)
            ours = t.is(kDxfApplication);
        else if (ours && t.code == 1070)
            mark = t.integer();
    }
    // The polyline must belong to the same block the hatch is meant for; a null target or polyline
    // also ends it here.
    if ((mark != kFillMarkSolid && mark != kFillMarkLines) || !polyline || !target || polyline->owner != target)
        return false;
    const Common c = common(r);
    const bool byLayer = c.color.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0;
    if (mark == kFillMarkSolid) {
        polyline->filled = true;
        // The fill colour is set just for a colour other than ByLayer; otherwise the polyline
        // keeps what it has.
        if (!byLayer)
            polyline->fillColor = c.color;
        return true;
    }
    polyline->put(kPolylineHatched, Value::ofBool(true));
    const ColorInfo colour = ParseColor(c.color);
    // A number is stored only for a valid colour of kind 1; for others the polyline is hatched
    // without one.
    if (!byLayer && colour.valid && colour.kind == 1)
        polyline->put(kPolylineHatchIndex, Value::ofInt(colour.index));
    return true;
}

// Reads the VERTEX records up to SEQEND and makes one polyline, or faces for a polyface or mesh.
// If the tags end or fail midway it returns false and nothing of this polyline is added.
bool DxfReader::polyline(Record& r, Block* target)
{
    // Everything of the POLYLINE record is taken before the vertex records
    // are read into the same place.
    const Common c = common(r);
    const int flags = IntegerOf(r, 70, 0);
    const double elevation = PointOf(r, 10).z;
    const double startWidth = RealOf(r, 40, 0), endWidth = RealOf(r, 41, 0);
    const bool polyface = flags & 64;
    // Polyface takes precedence when both bits are set, so exactly one of the three ways below
    // applies.
    const bool mesh = (flags & 16) && !polyface;
    const int meshM = IntegerOf(r, 71, 0), meshN = IntegerOf(r, 72, 0);
    const bool splineFit = flags & 4;
    const bool is3d = flags & 8;
    auto e = std::make_unique<PolylineEntity>();
    PolylineEntity* p = e.get();
    p->closed = flags & 1;
    std::vector<Record> meshVertices;   // polyface and mesh vertices, read whole
    for (;;) {
        if (!NextRecord(m_tags, m_next))
            return false;
        if (m_next.is("SEQEND"))
            break;
        if (!m_next.is("VERTEX")) {
            // The record read ahead belongs to the next entity; the flag keeps it for the
            // following read instead of losing it.
            m_haveNext = true;   // a POLYLINE without its SEQEND
            break;
        }
        if (polyface || mesh) {
            meshVertices.push_back(m_next);
            continue;
        }
        const int vflags = IntegerOf(m_next, 70, 0);
        // Spline frame points are not on the curve; fitted points are.
        if ((vflags & 16) || (splineFit && !(vflags & 8)))
            continue;
        const Point3 q = PointOf(m_next, 10);
        // A 3D polyline has world coordinates, so mirroring applies to flat ones alone. Those also
        // take their z from the polyline's elevation, not from the vertex.
        Vertex* v = p->vertices.add(p, nullptr, c.mirrored && !is3d ? -q.x : q.x, q.y);
        v->z = is3d ? q.z : elevation;
        v->bulge = RealOf(m_next, 42, 0) * (c.mirrored && !is3d ? -1 : 1);
        // Widths of the POLYLINE record are defaults that a vertex may override.
        v->startWidth = RealOf(m_next, 40, startWidth);
        v->endWidth = RealOf(m_next, 41, endWidth);
    }
    if (polyface)
        polyfaceFaces(meshVertices, c, target);
    else if (mesh)
        meshFaces(meshVertices, flags, meshM, meshN, c, target);
    else if (!p->vertices.items.isEmpty()) {
        p->geometryChanged();
        add(target, std::move(e), c);
    }
    return true;
}

namespace {

// A face of corners in order around it (3 or 4); `hidden` bit k: the edge
// from corner k is invisible.
std::unique_ptr<FaceEntity> FaceOf(const Point3* corners, int count, int hidden)
{
    auto f = std::make_unique<FaceEntity>();
    for (int k = 0; k < 4; ++k) {
        // For a triangle the index stops at the last corner, so corners 2 and 3 are the same
        // point. The count must be at least 1.
        const Point3& q = corners[std::min(k, count - 1)];
        f->corner[k][0] = q.x;
        f->corner[k][1] = q.y;
        f->corner[k][2] = q.z;
        f->edgeFlag[k] = hidden & (1 << k);
    }
    return f;
}

} // namespace

// A polyface mesh: vertex records with flags 64 + 128 hold the points, those
// with 128 alone a face by the (1-based) numbers 71 to 74 of its corners, a
// negative number hiding the edge that starts there. Each face becomes a
// face entity, its corners keeping their z.
void DxfReader::polyfaceFaces(const std::vector<Record>& vertices, const Common& c, Block* target)
{
    std::vector<Point3> points;
    // All points are gathered before a face is looked at, so the numbers in a face resolve
    // wherever its record stands among the vertices.
    for (const Record& v : vertices)
        if ((IntegerOf(v, 70, 0) & 64))
            points.push_back(PointOf(v, 10));
    for (const Record& v : vertices) {
        if ((IntegerOf(v, 70, 0) & (64 | 128)) != 128)
            continue;
        Point3 corners[4];
        int count = 0, hidden = 0;
        for (int k = 0; k < 4; ++k) {
            const int index = IntegerOf(v, 71 + k, 0);
            if (index == 0)
                continue;
            // Numbers 1, -2, 3 pick points 0, 1 and 2, and the minus sets bit 1 of hidden. Zero is
            // skipped above, so the subtraction cannot wrap around.
            const size_t at = size_t(std::abs(index)) - 1;
            if (at >= points.size()) {
                count = 0;   // a corner the mesh does not have: no face
                break;
            }
            // The bit follows count and not k, because a zero between the numbers shifts the later
            // corners down.
            if (index < 0)
                hidden |= 1 << count;
            corners[count++] = points[at];
        }
        // A triangle closes from its third corner, repeated as the fourth.
        if (count == 3 && (hidden & 4))
            hidden |= 8;
        if (count >= 3)
            add(target, FaceOf(corners, count, hidden), c);
    }
}

// A polygon mesh of m x n vertices (row by row), closed in m (flag 1) or n
// (flag 32): one four-cornered face per cell.
void DxfReader::meshFaces(const std::vector<Record>& vertices, int flags, int m, int n, const Common& c,
                          Block* target)
{
    // With fewer vertices than m * n the lookup below would run past the end, so such a mesh gives
    // no faces. The product is formed in size_t to avoid int overflow.
    if (m < 2 || n < 2 || size_t(m) * size_t(n) > vertices.size())
        return;
    std::vector<Point3> points;
    points.reserve(vertices.size());
    for (const Record& v : vertices)
        points.push_back(PointOf(v, 10));
    // A closed direction has one more strip of cells, from the last row or column back to the
    // first: m = 4 gives 4 rows closed and 3 open.
    const int rows = (flags & 1) ? m : m - 1, columns = (flags & 32) ? n : n - 1;
    // The remainder does the wrapping: in a closed mesh with m = 4, row 4 is row 0 again.
    auto at = [&](int i, int j) { return points[size_t(i % m) * size_t(n) + size_t(j % n)]; };
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            const Point3 corners[4] = {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)};
            add(target, FaceOf(corners, 4, 0), c);
        }
}

void DxfReader::text(const Record& r, Block* target)
{
    const Common c = common(r);
    auto e = std::make_unique<TextEntity>();
    TextPlacement& place = e->place;
    const Tag* value = r.find(1);
    place.text = value ? DecodeTextCodes(text(*value)) : QString();
    const Tag* style = r.find(7);
    place.style = styleNamed(style ? text(*style) : QString());
    place.height = RealOf(r, 40, 1);
    place.angle = RealOf(r, 50, 0) * kDegree;
    place.widthFactor = RealOf(r, 41, 1);
    if (!(place.widthFactor > 0))
        place.widthFactor = 1;
    place.oblique = RealOf(r, 51, 0) * kDegree;
    const int h = IntegerOf(r, 72, 0), v = IntegerOf(r, 73, 0);
    place.align = AlignmentOf(h, v);
    bool hasSecond = false;
    const Point3 first = PointOf(r, 10), second = PointOf(r, 11, &hasSecond);
    // The second point is the anchor only for a justification other than the default. Aligned (3)
    // and fit (5) use both points in DXF but keep the first here, matching the 0 that AlignmentOf
    // gives them.
    const bool useSecond = hasSecond && !(h == 0 && v == 0) && h != 3 && h != 5;
    const Point3 at = useSecond ? second : first;
    place.x = at.x;
    place.y = at.y;
    e->z = first.z;
    add(target, std::move(e), c);
}

void DxfReader::mtext(const Record& r, Block* target)
{
    const Common c = common(r);
    // The pieces are joined before decoding: an escape may straddle two.
    QByteArray raw, last;
    for (const Tag& t : r.tags) {
        if (t.code >= 1000)
            break;
        // Pieces with code 3 come in order and the closing piece has code 1. That one is held
        // apart and appended after the loop, so its place among the tags does not matter.
        if (t.code == 3)
            raw.append(t.value, t.size);
        else if (t.code == 1)
            last = QByteArray(t.value, t.size);
    }
    raw += last;
    const QString content = PlainMText(DecodeText(raw.constData(), int(raw.size()), m_codePage));
    const Point3 at = PointOf(r, 10);
    const double height = RealOf(r, 40, 1);
    const double width = std::max(0.0, RealOf(r, 41, 0));
    const int attachment = std::clamp(IntegerOf(r, 71, 1), 1, 9);
    bool hasDirection = false;
    const Point3 direction = PointOf(r, 11, &hasDirection);
    // A direction vector, when given and not zero, goes before the rotation angle in 50.
    const double angle = hasDirection && (direction.x != 0 || direction.y != 0)
                             ? std::atan2(direction.y, direction.x)
                             : RealOf(r, 50, 0) * kDegree;
    // The lower-left corner from the attachment point: lines at 5/3 of the
    // height apart; the box width is what the file gives (0 when none).
    const int lines = int(content.count(u'\n')) + 1;
    // Two lines of height 3 make 3 * (1 + 5/3) = 8: one full height for the first line and 5 for
    // the step to the next.
    const double boxHeight = height * (1 + (lines - 1) * 5.0 / 3.0);
    // Attachments 1 to 9 run left to right, from the top row down. Number 5 gives row 1 and column
    // 1, so the corner lies half the width to the left and half the height below.
    const int row = (attachment - 1) / 3, column = (attachment - 1) % 3;
    const double dx = column == 0 ? 0 : column == 1 ? -width / 2 : -width;
    const double dy = row == 0 ? -boxHeight : row == 1 ? -boxHeight / 2 : 0;
    auto e = std::make_unique<MTextEntity>();
    e->text = content;
    const Tag* style = r.find(7);
    e->style = styleNamed(style ? text(*style) : QString());
    // The offset was worked out along the text's own axes, so it is turned by the text angle
    // before being added to the attachment point.
    e->x = at.x + dx * std::cos(angle) - dy * std::sin(angle);
    e->y = at.y + dx * std::sin(angle) + dy * std::cos(angle);
    e->z = at.z;
    e->height = height;
    e->angle = angle;
    e->boxWidth = width;
    add(target, std::move(e), c);
}

// Places a block reference and then reads on for its attributes. All that is needed from the
// INSERT is taken before NextRecord, since m_next may be the very record passed in.
bool DxfReader::insert(Record& r, Block* target)
{
    const Common c = common(r);
    const Tag* nameTag = r.find(2);
    const QString name = nameTag ? text(*nameTag).trimmed() : QString();
    const Point3 at = PointOf(r, 10);
    auto e = std::make_unique<BlockRefEntity>();
    e->x = c.mirrored ? -at.x : at.x;
    e->y = at.y;
    e->z = at.z;
    // Mirroring x after a rotation equals rotating the other way after mirroring, so the x scale
    // and the angle both change sign.
    e->scaleX = RealOf(r, 41, 1) * (c.mirrored ? -1 : 1);
    e->scaleY = RealOf(r, 42, 1);
    e->angle = RealOf(r, 50, 0) * kDegree * (c.mirrored ? -1 : 1);
    // Null when the reference was not added. The attributes are still read below, to keep the
    // reading in step, but dropped.
    auto* ref = static_cast<BlockRefEntity*>(add(target, std::move(e), c));
    blockReference(name, c.type, ref);
    // The attributes follow as ATTRIB records closed by SEQEND.
    if (!NextRecord(m_tags, m_next))
        return false;
    // The next record is examined whether or not the INSERT announces attributes. One of another
    // type is handed back, and a lone SEQEND is swallowed.
    if (!m_next.is("ATTRIB") && !m_next.is("SEQEND")) {
        m_haveNext = true;
        return true;
    }
    while (m_next.is("ATTRIB")) {
        if (ref)
            attribute(m_next, *ref);
        if (!NextRecord(m_tags, m_next))
            return false;
    }
    if (!m_next.is("SEQEND"))
        m_haveNext = true;
    return true;
}

// Attributes belong to their reference and not to a block, so they bypass add(): its counter is
// not raised and paper space is not checked.
void DxfReader::attribute(const Record& r, BlockRefEntity& ref)
{
    const Common c = common(r);
    AttributeEntity* a = ref.addAttribute();
    // Without a layer name of its own the attribute keeps the layer addAttribute() left it with.
    Layer* layer = c.layer.isEmpty() ? nullptr : layerNamed(c.layer);
    if (layer)
        a->layer = layer->handle();
    a->linetype = linetypeNamed(c.linetype);
    a->color = c.color;
    a->data = c.data;
    attributeFields(r, *a);
}

void DxfReader::attributeDefinition(const Record& r, Block* target)
{
    const Common c = common(r);
    auto a = std::make_unique<AttributeEntity>();
    attributeFields(r, *a);
    const Tag* prompt = r.find(3);
    a->prompt = prompt ? text(*prompt) : QString();
    add(target, std::move(a), c);
}

// Tag, value (or default), switches and placement of an ATTRIB or ATTDEF.
void DxfReader::attributeFields(const Record& r, AttributeEntity& a)
{
    TextPlacement& place = a.place;
    const Tag* value = r.find(1);
    place.text = value ? DecodeTextCodes(text(*value)) : QString();
    const Tag* tag = r.find(2);
    a.tag = tag ? text(*tag) : QString();
    a.invisible = IntegerOf(r, 70, 0) & 1;
    const Tag* style = r.find(7);
    place.style = styleNamed(style ? text(*style) : QString());
    place.height = RealOf(r, 40, 1);
    place.angle = RealOf(r, 50, 0) * kDegree;
    place.widthFactor = RealOf(r, 41, 1);
    if (!(place.widthFactor > 0))
        place.widthFactor = 1;
    place.oblique = RealOf(r, 51, 0) * kDegree;
    // The vertical justification is in 74 here, whereas a TEXT has it in 73. Placement otherwise
    // follows the same rules as for TEXT.
    const int h = IntegerOf(r, 72, 0), v = IntegerOf(r, 74, 0);
    place.align = AlignmentOf(h, v);
    bool hasSecond = false;
    const Point3 first = PointOf(r, 10), second = PointOf(r, 11, &hasSecond);
    const Point3 at = hasSecond && !(h == 0 && v == 0) && h != 3 && h != 5 ? second : first;
    place.x = at.x;
    place.y = at.y;
    a.z = first.z;
}

// Walks the tags strictly in order: the header up to the path count, the boundary paths, then
// angle and scale. An early return drops the whole hatch, which entity() then counts as skipped.
void DxfReader::hatch(const Record& r, Block* target)
{
    const Common c = common(r);
    HatchCursor cur(r.tags);
    QString pattern;
    bool solid = false;
    // Name and solid flag are picked up before 91 because codes are used again with other meanings
    // further on.
    while (cur.more() && cur.code() != 91) {
        if (cur.code() == 2)
            pattern = text(cur.tag()).trimmed();
        else if (cur.code() == 70)
            solid = cur.tag().integer() & 1;
        cur.skip();
    }
    int paths = 0;
    if (!cur.take(91, paths) || paths < 0 || size_t(paths) > cur.left())
        return;
    auto e = std::make_unique<HatchEntity>();
    for (int k = 0; k < paths; ++k) {
        int flags = 0;
        if (!cur.take(92, flags))
            return;
        QVector<QPointF> loop;
        // Bit 2 of the path flags marks a boundary written as a polyline; others are lists of
        // edges.
        const bool ok = (flags & 2) ? PolylinePath(cur, loop) : EdgePath(cur, loop);
        if (!ok)
            return;   // a boundary that does not parse: the hatch is skipped
        int sources = 0;
        // The handles of the boundary's source objects are passed over so that the cursor reaches
        // the next 92. The loop stops early if fewer follow than announced.
        if (cur.take(97, sources))
            for (int s = 0; s < sources && cur.code() == 330; ++s)
                cur.skip();
        // Loops are stored without repeating their first point. This comes before the size test,
        // so a there-and-back line does not pass as an area of three points.
        if (loop.size() >= 2 && loop.first() == loop.last())
            loop.removeLast();
        if (loop.size() >= 3)
            e->loops.push_back(loop);
    }
    if (e->loops.isEmpty())
        return;
    double angle = 0, scale = 1;
    if (cur.seek(52))
        cur.take(52, angle);
    if (cur.seek(41))
        cur.take(41, scale);
    e->pattern = solid || pattern.isEmpty() ? QStringLiteral("SOLID") : pattern;
    e->angle = angle * kDegree;
    e->scale = scale > 0 ? scale : 1;
    add(target, std::move(e), c);
}

void DxfReader::face(const Record& r, Block* target, bool solid)
{
    const Common c = common(r);
    bool has4 = false;
    Point3 p[4] = {PointOf(r, 10), PointOf(r, 11), PointOf(r, 12), PointOf(r, 13, &has4)};
    // Must precede the swap below: a triangle's missing corner then equals the third, and swapping
    // the two changes nothing.
    if (!has4)
        p[3] = p[2];
    if (solid) {
        // SOLID and TRACE corners go 1, 2, 3, 4 across the quad (1-2-4-3 around).
        std::swap(p[2], p[3]);
        if (c.mirrored)
            for (Point3& q : p)
                q.x = -q.x;
    }
    auto e = std::make_unique<FaceEntity>();
    for (int k = 0; k < 4; ++k) {
        e->corner[k][0] = p[k].x;
        e->corner[k][1] = p[k].y;
        e->corner[k][2] = p[k].z;
    }
    if (!solid) {
        const int flags = IntegerOf(r, 70, 0);
        // Bit k of 70 hides the edge from corner k, the same numbering FaceOf uses.
        for (int k = 0; k < 4; ++k)
            e->edgeFlag[k] = flags & (1 << k);
    } else {
        // Marks the face as coming from a SOLID or TRACE, since the entity type no longer tells
        // them from a 3DFACE.
        e->put(kFaceFromSolid, Value::ofBool(true));
    }
    add(target, std::move(e), c);
}

// A reference waits for the end of the file, where its block is found by
// name (blocks may come after their references).
void DxfReader::blockReference(const QString& block, const QByteArray& type, Entity* ref)
{
    // The handle is stored rather than the pointer, and a null reference, one that add() refused,
    // leaves nothing pending.
    if (ref)
        m_pendingRefs.push_back({ref->handle(), block, type});
}

// Reads the curve, mends what can be mended, and adds a polyline that follows it within a
// tolerance. The curve itself stays attached to the polyline.
void DxfReader::spline(const Record& r, Block* target)
{
    const Common c = common(r);
    auto curve = std::make_shared<SplineCurve>();
    SplineCurve& s = *curve;
    // Used as the fallback for knots, weights and points, so an unreadable number does not pass
    // for a genuine 0.
    const double bad = std::nan("");
    for (const Tag& t : r.tags) {
        if (t.code >= 1000)
            break;
        switch (t.code) {
        case 70: s.flags = t.integer(); break;
        case 71: s.degree = t.integer(3); break;
        case 40: s.knots.push_back(t.real(bad)); break;
        case 41: s.weights.push_back(t.real(bad)); break;
        // An x code starts a new point, and the y and z codes fill in the latest one; fit points
        // work the same way below.
        case 10: s.controls.push_back({t.real(bad), 0, 0}); break;
        case 20: if (!s.controls.isEmpty()) s.controls.last().y = t.real(bad); break;
        case 30: if (!s.controls.isEmpty()) s.controls.last().z = t.real(bad); break;
        case 11: s.fits.push_back({t.real(bad), 0, 0}); break;
        case 21: if (!s.fits.isEmpty()) s.fits.last().y = t.real(bad); break;
        case 31: if (!s.fits.isEmpty()) s.fits.last().z = t.real(bad); break;
        case 12: s.startTangent.x = t.real(); break;
        case 22: s.startTangent.y = t.real(); break;
        case 32: s.startTangent.z = t.real(); break;
        case 13: s.endTangent.x = t.real(); s.hasTangents = true; break;
        case 23: s.endTangent.y = t.real(); break;
        case 33: s.endTangent.z = t.real(); break;
        case 210: s.normal.x = t.real(); break;
        case 220: s.normal.y = t.real(); break;
        case 230: s.normal.z = t.real(1); break;
        default: break;
        }
    }
    // Tangents count only in pairs: 13 set the flag in the loop, and this line also asks for a 12.
    s.hasTangents = s.hasTangents && FirstTag(r, 12);
    // Files without knots get the open uniform vector; weights that do not
    // go one to a control point are dropped (the curve is drawn unweighted).
    if (!s.controls.isEmpty() && s.knots.isEmpty())
        s.knots = SplineCurve::UniformKnots(int(s.controls.size()), s.degree);
    if (!s.weights.isEmpty() && s.weights.size() != s.controls.size())
        s.weights.clear();
    if (!s.usable() && !s.controls.isEmpty() && s.fits.size() >= 2) {
        // The fit points still say where the curve goes.
        s.controls.clear();
        s.knots.clear();
        s.weights.clear();
    }
    if (!s.usable())
        return;
    // The tolerance follows the size of the curve, so an extent of 500 gives 0.5. The floor keeps
    // it above zero for a tiny curve.
    const double tolerance = std::max(s.extent() / 1000, 1e-9);
    QVector<Point3> points = s.points(tolerance);
    if (points.size() < 2)
        return;
    auto e = std::make_unique<PolylineEntity>();
    PolylineEntity* p = e.get();
    const Point3 first = points.first(), last = points.last();
    // The closed flag alone is not enough: the ends must also meet within the tolerance. The
    // repeated last point is then removed, as the closed polyline supplies that segment itself.
    if ((s.flags & 1) && std::hypot(first.x - last.x, first.y - last.y, first.z - last.z) <= tolerance) {
        points.removeLast();
        p->closed = true;
    }
    for (const Point3& q : points)
        p->vertices.add(p, nullptr, q.x, q.y)->z = q.z;
    p->geometryChanged();
    p->spline = std::move(curve);
    add(target, std::move(e), c);
}

// DIMENSION of the kinds we have (DxfDimensions.h) becomes our dimension
// with the file's definition points and text; any other dimension stands as
// a reference to its block, which holds what the file shows.
void DxfReader::dimension(const Record& r, Block* target)
{
    const Common c = common(r);
    const Tag* nameTag = FirstTag(r, 2);
    const QString block = nameTag ? text(*nameTag).trimmed() : QString();
    const int flags = IntegerOf(r, 70, 0);
    // The low five bits hold the kind and the higher ones are flags: 33 is 32 + 1, so it is kind
    // 1, aligned. The other two record types have no kind here and go by their block.
    const DimensionKind* kind = r.is("DIMENSION") ? DimensionKindOfDxf(flags & 0x1F) : nullptr;
    if (!kind) {
        // A refused reference comes back as null, which blockReference() ignores.
        blockReference(block, c.type, add(target, std::make_unique<BlockRefEntity>(), c));
        return;
    }
    auto e = std::make_unique<GenericEntity>(kind->type);
    for (const DimensionPoint& p : kind->points) {
        // A kind with fewer than five points ends at the {0, 0} entry; the two-line angular kind
        // fills all five and ends with the array.
        if (p.code == 0)
            break;
        const Point3 q = PointOf(r, p.code);
        // One table entry fills two numbers: for a rotated dimension, code 13 goes to 4122 for x
        // and 4123 for y.
        e->put(p.number, Value::ofFloat(q.x));
        e->put(p.number + 1, Value::ofFloat(q.y));
    }
    if (kind->flag)
        e->put(kind->flag, Value::ofBool(true));
    if (kind->type == kDimRot)
        e->put(4121, Value::ofFloat(RealOf(r, 50, 0) * kDegree));
    // Bit 64 of group 70 tells an ordinate dimension that measures x from one that measures y.
    if (kind->type == kDimOrd)
        e->put(kOrdinateIsX, Value::ofBool(flags & 64));
    if (const Tag* own = FirstTag(r, 1)) {
        const QString t = PlainMText(text(*own));
        // Blank text is not stored, so the dimension keeps no text of its own in that case.
        if (!t.trimmed().isEmpty())
            e->put(kDimensionText, Value::ofText(t));
    }
    // The block of a dimension that was added is noted by its upper-case name, so that lookups
    // need not depend on the file's spelling. One that add() refused is not noted.
    if (add(target, std::move(e), c) && !block.isEmpty())
        m_dimensionBlocks.insert(block.toUpper());
}

} // namespace engine::io::dxf
