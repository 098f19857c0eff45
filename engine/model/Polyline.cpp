// Polyline.cpp: vertices, paths, lengths, areas, reversal and the
// simplified (flattened) vertex list of polylines; multilines.
#include "engine/model/Polyline.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine {

// Keeps the vertices of polylines and multilines and works out what depends on them: paths,
// length, area, bounds, hits and a list with the arcs cut into straight pieces. Vertices belong to
// the handle table and take their memory from a pool; a VertexList holds plain pointers to them
// and ends them through their handles. Edits go to the list first and then to geometryChanged,
// which drops the cached straight list and the spline. The next call of shown in simplified mode
// builds that list again. Breaks, closing and bulges are read through PathsOf, so most
// calculations go path by path.
bool SegmentTouchesBox(const QPointF& a, const QPointF& b, const Box& r);

// ---------------------------------------------------------------- vertex

namespace {

// The vertices' memory: slabs of 64 KB (aligned on their size, so a vertex
// finds its slab from its address), each cut into slots of one vertex. A
// slot given back is reused first; a slab whose vertices are all gone is
// let go, one kept aside for the next, so that memory follows the live
// vertices however many drawings come and go. Like the handle table, the
// pool serves the one thread that runs the engine.
class VertexPool {
public:
    // Slabs in the m_room list have at least one slot left, so the head can serve at once. A
    // returned slot goes out before the untouched end is cut further. A slab that becomes full
    // leaves the list here, and give puts it back when a slot returns.
    void* take()
    {
        if (!m_room && !Open())
            throw std::bad_alloc();
        Slab* s = m_room;
        void* p;
        if (s->free) {
            p = s->free;
            s->free = s->free->next;
        } else {
            // The counter is used first and raised after, so the first vertex of a new slab sits
            // at kFirstSlot and the next one kSlotBytes further on.
            p = reinterpret_cast<char*>(s) + kFirstSlot + s->carved++ * kSlotBytes;
        }
        ++s->live;
        if (Full(*s))
            Unlink(*s);
        return p;
    }
    void give(void* p)
    {
        // Clearing the low 16 bits of the address gives the slab, as slabs begin at multiples of
        // 65536: a slot at 0x12345678 belongs to the slab at 0x12340000.
        auto* s = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(p) & ~uintptr_t(kSlabBytes - 1));
        // Must be asked before the slot joins the free list, since Full is false from then on. The
        // answer tells whether the slab is in the m_room list: a full one is not, and unlinking it
        // would damage the list.
        const bool wasFull = Full(*s);
        auto* slot = static_cast<Slot*>(p);
        slot->next = s->free;
        s->free = slot;
        if (--s->live == 0) {
            if (!wasFull)
                Unlink(*s);
            if (m_spare) {
                s->~Slab();
                std::free(s);
            } else {
                *s = Slab();
                // The header is reset as a whole, so the old free list is forgotten and cutting
                // starts again from the first slot.
                m_spare = s;
            }
        } else if (wasFull) {
            Link(*s);
        }
    }

private:
    // Laid over the memory of a vertex that has ended, so the free list needs no room of its own.
    struct Slot {
        Slot* next;
    };
    // The header at the start of each 64 KB block. Its slots follow it in the same block, which is
    // what lets give find it from a slot's address.
    struct Slab {
        Slot* free = nullptr;   // slots given back
        size_t carved = 0;      // slots handed out from the untouched end
        size_t live = 0;
        Slab* prev = nullptr;   // in the list of slabs with room
        Slab* next = nullptr;
    };
    static constexpr size_t kSlabBytes = size_t(64) * 1024;
    static constexpr size_t kAlign = alignof(std::max_align_t);
    static constexpr size_t kSlotBytes = (sizeof(Vertex) + kAlign - 1) / kAlign * kAlign;
    // The header's size rounded up to the strictest alignment, so that the first vertex is
    // aligned: a header of 40 bytes with an alignment of 16 gives (40 + 15) / 16 * 16 = 48.
    static constexpr size_t kFirstSlot = (sizeof(Slab) + kAlign - 1) / kAlign * kAlign;
    static constexpr size_t kSlots = (kSlabBytes - kFirstSlot) / kSlotBytes;

    // A slab is full only when both sources are used up: no returned slot and nothing left to cut.
    static bool Full(const Slab& s) { return !s.free && s.carved == kSlots; }
    // Takes the spare slab before asking the system for memory. False means the allocation failed,
    // which take turns into bad_alloc.
    bool Open()
    {
        Slab* s = m_spare;
        m_spare = nullptr;
        if (!s) {
            // The alignment equals the size; give's address mask works only because of this.
            void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
            if (!memory)
                return false;
            s = new (memory) Slab();
        }
        Link(*s);
        return true;
    }
    void Link(Slab& s)
    {
        s.prev = nullptr;
        s.next = m_room;
        if (m_room)
            m_room->prev = &s;
        m_room = &s;
    }
    void Unlink(Slab& s)
    {
        if (s.prev)
            s.prev->next = s.next;
        else
            m_room = s.next;
        if (s.next)
            s.next->prev = s.prev;
        s.prev = s.next = nullptr;
    }

    Slab* m_room = nullptr;    // slabs with a free slot
    Slab* m_spare = nullptr;   // an empty slab kept for the next
};

// Never destroyed: vertices may outlive every other static (the engine's
// handle table is one).
VertexPool& Pool()
{
    static VertexPool* pool = new VertexPool;
    return *pool;
}

} // namespace

// Under the address sanitizer each vertex keeps a block of its own, so that
// a use after its end is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// An object of another size, such as one of a derived class, would not fit the slots and goes to
// the global heap. The delete below makes the same test on the same size, so memory returns to
// where it came from.
void* Vertex::operator new(size_t size)
{
    return kPooled && size == sizeof(Vertex) ? Pool().take() : ::operator new(size);
}

void Vertex::operator delete(void* p, size_t size)
{
    if (!p)
        return;
    if (kPooled && size == sizeof(Vertex))
        Pool().give(p);
    else
        ::operator delete(p);
}

bool Vertex::readProperty(int number, Value& out) const
{
    switch (number) {
    case 5001: out = Value::ofFloat(x); return true;
    case 5002: out = Value::ofFloat(y); return true;
    case 5003: out = Value::ofFloat(z); return true;
    case 5005: out = Value::ofBool(breakAfter); return true;
    case 5011: out = Value::ofFloat(startWidth); return true;
    case 5012: out = Value::ofFloat(endWidth); return true;
    case 5021: out = Value::ofFloat(bulge); return true;
    default: return false;
    }
}

// An accepted write to a polyline's own vertex, even of a width, ends in geometryChanged and so
// drops the spline and the extra points. A flattened point must not get there: geometryChanged
// would destroy that very point during its own call. The type is tested before the cast because
// the owner may be a multiline. An unknown number returns false and changes nothing.
bool Vertex::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 5001: x = value.toFloat(); break;
    case 5002: y = value.toFloat(); break;
    case 5003: z = value.toFloat(); break;
    case 5005: breakAfter = value.toBool(); break;
    case 5011: startWidth = value.toFloat(); break;
    case 5012: endWidth = value.toFloat(); break;
    // A bulge that is NaN or infinite becomes 0, a straight segment, so it can't spread into
    // lengths and areas.
    case 5021: bulge = std::isfinite(value.toFloat()) ? value.toFloat() : 0.0; break;
    default: return false;
    }
    // A point of the simplified list is a view: writing it changes only it.
    if (!flattened && line && line->type() == kPolyline)
        static_cast<PolylineEntity*>(line)->geometryChanged();
    return true;
}

// ---------------------------------------------------------------- vertex list

VertexList::~VertexList()
{
    clear();
}

// The stored position is only a hint, confirmed by comparing pointers. A vertex of another list
// with position 2 fails because items[2] here is a different vertex, and the result is -1.
int VertexList::indexOf(const Vertex* v) const
{
    if (!v || v->position < 0 || v->position >= items.size() || items[v->position] != v)
        return -1;
    return v->position;
}

// Must follow any change of order, beginning at the first index that moved; otherwise indexOf no
// longer finds the vertices. Positions in the simplified list are not touched.
void VertexList::renumber(int from)
{
    for (int i = std::max(0, from); i < items.size(); ++i)
        items[i]->position = i;
}

// A null vertex, or one from another list, as the place to insert after means the end. With A, B,
// C and a new vertex after A, the insertion is at 1 and renumber(1) gives the new one 1, B 2 and C
// 3. The owner's caches are not dropped here; PolylineEntity::addVertex does that.
Vertex* VertexList::add(Entity* owner, const Vertex* after, double px, double py)
{
    auto* v = Handles().adopt(std::make_unique<Vertex>());
    v->line = owner;
    v->x = px;
    v->y = py;
    const int at = after ? indexOf(after) : -1;
    if (at < 0 || at == items.size() - 1) {
        v->position = int(items.size());
        items.push_back(v);
    } else {
        items.insert(at + 1, v);
        renumber(at + 1);
    }
    return v;
}

void VertexList::clear()
{
    // The list is emptied before the first vertex ends, so it never holds a pointer to a destroyed
    // one.
    const QVector<Vertex*> doomed = items;
    items.clear();
    HandleTable& handles = Handles();
    for (Vertex* v : doomed)
        handles.destroy(v->handle());
}

// Makes new vertices with handles of their own, owned by the given entity, and copies stored extra
// properties too. The source must be another list: clear runs first, so a list copied onto itself
// would end up empty.
void VertexList::copyFrom(Entity* owner, const VertexList& other)
{
    clear();
    const qsizetype count = other.items.size();
    items.resize(count);
    Vertex** out = items.data();
    HandleTable& handles = Handles();
    for (qsizetype i = 0; i < count; ++i) {
        const Vertex* s = other.items[i];
        Vertex* v = handles.adopt(std::make_unique<Vertex>());
        v->line = owner;
        v->x = s->x;
        v->y = s->y;
        v->z = s->z;
        v->bulge = s->bulge;
        v->breakAfter = s->breakAfter;
        v->startWidth = s->startWidth;
        v->endWidth = s->endWidth;
        v->position = int(i);
        if (s->extra())
            v->copyExtraFrom(*s);
        out[i] = v;
    }
}

// ---------------------------------------------------------------- polyline

PolylineEntity::~PolylineEntity()
{
    shownChanged();
}

// A path ends at a flagged vertex or at the end of the list. Five vertices with a flag on index 1
// give {0, 1} and {2, 4}. A flag on the last vertex adds no empty path, and an empty list gives no
// paths.
QVector<PolylineEntity::Path> PolylineEntity::PathsOf(const QVector<Vertex*>& list)
{
    QVector<Path> paths;
    int first = 0;
    for (int i = 0; i < list.size(); ++i)
        if (list[i]->breakAfter || i == list.size() - 1) {
            paths.push_back({first, i});
            first = i + 1;
        }
    return paths;
}

// Releases only this polyline's hold on the curve; copies that share it keep theirs.
void PolylineEntity::geometryChanged()
{
    spline.reset();
    shownChanged();
}

// Only the points in m_flatOwned are destroyed. m_flat also holds the polyline's own vertices,
// which must live on. Handles to extra points given out earlier end here.
void PolylineEntity::shownChanged()
{
    m_flatValid = false;
    m_flat.clear();
    const QVector<Vertex*> doomed = m_flatOwned;
    m_flatOwned.clear();
    for (Vertex* v : doomed)
        Handles().destroy(v->handle());
}

// Builds nothing by itself: the flattened list is made when shown is next called.
void PolylineEntity::setSimplified(bool on)
{
    m_simplified = on;
}

const QVector<Vertex*>& PolylineEntity::shown() const
{
    if (!m_simplified)
        return vertices.items;
    if (!m_flatValid)
        buildFlattened();
    return m_flat;
}

// Runs from const methods, so the caches it fills are mutable. Straight segments put the
// polyline's own vertex in the list, while bulged ones put in a copy followed by the points of the
// arc.
void PolylineEntity::buildFlattened() const
{
    m_flat.clear();
    for (Vertex* v : m_flatOwned)
        Handles().destroy(v->handle());
    m_flatOwned.clear();
    const QVector<Vertex*>& items = vertices.items;
    bool anyBulge = false;
    for (const Vertex* v : items)
        anyBulge = anyBulge || v->bulge != 0.0;
    // Without arcs the list is the vertex list itself, and no extra points are made.
    if (!anyBulge) {
        m_flat = items;
    } else {
        // Extra points take z and the start width, used at both ends, from the vertex that begins
        // the arc. Registering them in m_flatOwned is what gets them destroyed later.
        auto extra = [this](const Vertex* from, double px, double py) {
            auto* v = Handles().adopt(std::make_unique<Vertex>());
            v->line = const_cast<PolylineEntity*>(this);
            v->flattened = true;
            v->x = px;
            v->y = py;
            v->z = from->z;
            v->startWidth = v->endWidth = from->startWidth;
            m_flatOwned.push_back(v);
            m_flat.push_back(v);
            return v;
        };
        const QVector<Path> paths = PathsOf(items);
        QVector<QPointF> pieces;
        for (int p = 0; p < paths.size(); ++p) {
            const Path& path = paths[p];
            for (int i = path.first; i <= path.last; ++i) {
                const Vertex* v = items[i];
                // The segment leaving the last vertex of a path exists only when the polyline is
                // closed, and it leads back to the start of the same path, not of the list.
                const Vertex* to = i < path.last ? items[i + 1] : (closed ? items[path.first] : nullptr);
                if (v->bulge == 0.0) {
                    m_flat.push_back(const_cast<Vertex*>(v));
                    continue;
                }
                // The copy has bulge 0. Showing the vertex itself would make segmentAt treat the
                // first short piece as an arc again.
                Vertex* copy = extra(v, v->x, v->y);
                copy->breakAfter = v->breakAfter;
                if (!to)
                    continue;
                pieces.clear();
                FlattenBulge(v->point(), to->point(), v->bulge, kFlattenStep, pieces);
                if (!pieces.isEmpty()) {
                    // The break moves to the last point of the arc. This matters for the closing
                    // arc of a closed path: a flag left on the copy would split the arc's points
                    // off into a path of their own.
                    copy->breakAfter = false;
                    for (const QPointF& q : pieces)
                        extra(v, q.x(), q.y());
                    m_flat.last()->breakAfter = v->breakAfter;
                }
            }
        }
    }
    // Own vertices get this second index too, beside position; nextVertex relies on it in
    // simplified mode.
    for (int i = 0; i < m_flat.size(); ++i)
        m_flat[i]->shownPosition = i;
    m_flatValid = true;
}

Vertex* PolylineEntity::addVertex(const Vertex* after, double px, double py, double bulge)
{
    Vertex* v = vertices.add(this, after, px, py);
    v->bulge = std::isfinite(bulge) ? bulge : 0.0;
    geometryChanged();
    return v;
}

// The bulge of an open path's last vertex does not count, as no segment leaves it. Three sides of
// a square of side 10 give 30 open and 40 closed. A closed path of two points 10 apart, both
// straight, gives 20: there and back.
double PolylineEntity::length() const
{
    const QVector<Vertex*>& items = vertices.items;
    double total = 0;
    for (const Path& path : PathsOf(items)) {
        for (int i = path.first; i < path.last; ++i)
            total += SegmentLength(items[i]->point(), items[i + 1]->point(), items[i]->bulge);
        if (closed && path.last > path.first)
            total += SegmentLength(items[path.last]->point(), items[path.first]->point(), items[path.last]->bulge);
    }
    return total;
}

namespace {

// Sums cross products for the polygon of the chords, then adds the areas between chords and arcs.
// The corners (0,0), (2,0), (2,2), (0,2) give 0 + 4 + 4 + 0 = 8, halved to 4; the opposite
// direction gives -4, which is what clockwise tests. A path of one vertex has area 0.
double SignedPathArea(const QVector<Vertex*>& items, const PolylineEntity::Path& path, bool closed)
{
    if (path.last <= path.first)
        return 0;
    double twice = 0, bulges = 0;
    const QPointF origin = items[path.first]->point(); // better conditioning far from 0
    for (int i = path.first; i <= path.last; ++i) {
        const int j = i < path.last ? i + 1 : path.first;
        const QPointF a = items[i]->point() - origin, b = items[j]->point() - origin;
        twice += a.x() * b.y() - b.x() * a.y();
        // An open path is measured as if a straight line closed it, so the bulge of its last
        // vertex is left out.
        if (i < path.last || closed)
            bulges += BulgeSegmentArea(items[i]->point(), items[j]->point(), items[i]->bulge);
    }
    return twice / 2 + bulges;
}

} // namespace

// Each path counts as positive whatever its direction, so an inner path adds to the total: squares
// of side 10 and 4 give 116, not 84.
double PolylineEntity::area() const
{
    double total = 0;
    for (const Path& path : PathsOf(vertices.items))
        total += std::fabs(SignedPathArea(vertices.items, path, closed));
    return total;
}

double PolylineEntity::signedAreaOfFirstPath() const
{
    const QVector<Path> paths = PathsOf(vertices.items);
    return paths.isEmpty() ? 0 : SignedPathArea(vertices.items, paths.first(), closed);
}

// Gives the same number as PathsOf without building the ranges: a flag on the last vertex is not
// counted, since no path follows it.
int PolylineEntity::pathCount() const
{
    const QVector<Vertex*>& items = vertices.items;
    if (items.isEmpty())
        return 0;
    int n = 1;
    for (int i = 0; i + 1 < items.size(); ++i)
        if (items[i]->breakAfter)
            ++n;
    return n;
}

// Moves the vertex pointers, so each handle keeps its point and gets a new index. Paths keep their
// order and index ranges.
void PolylineEntity::reverse()
{
    QVector<Vertex*>& items = vertices.items;
    // Breaks belong to places in the list, not to vertices. They are saved by index and put back
    // at the end, because the reversal carries each flag along with its vertex.
    QVector<bool> flags(items.size());
    for (int i = 0; i < items.size(); ++i)
        flags[i] = items[i]->breakAfter;
    for (const Path& path : PathsOf(items)) {
        const int n = path.last - path.first + 1;
        // The old bulges are needed after the vertices have moved. A, B, C with bulges 1, 0, 0.5
        // become C, B, A with 0, -1, -0.5.
        QVector<double> bulges(n);
        for (int k = 0; k < n; ++k)
            bulges[k] = items[path.first + k]->bulge;
        std::reverse(items.begin() + path.first, items.begin() + path.last + 1);
        // Segment j of the reversed path is segment n-2-j of the old one,
        // run the other way; the closing segment stays the closing one.
        for (int j = 0; j + 1 < n; ++j)
            items[path.first + j]->bulge = -bulges[n - 2 - j];
        items[path.last]->bulge = -bulges[n - 1];
    }
    for (int i = 0; i < items.size(); ++i)
        items[i]->breakAfter = flags[i];
    vertices.renumber();
    geometryChanged();
}

// Searches the shown list, so in simplified mode the result may be an extra point. A distance
// equal to tol still counts, and on a tie the later segment wins: a point exactly on B in A, B, C
// gives B, not A. A path of one vertex is never found.
Vertex* PolylineEntity::segmentAt(double px, double py, double tol) const
{
    const QVector<Vertex*>& list = shown();
    const QPointF p(px, py);
    Vertex* best = nullptr;
    double bestDistance = tol;
    for (const Path& path : PathsOf(list)) {
        const int last = path.last;
        for (int i = path.first; i <= last; ++i) {
            int j = i + 1;
            if (i == last) {
                if (!closed || last == path.first)
                    break;
                j = path.first;
            }
            const double d = DistanceToSegment(p, list[i]->point(), list[j]->point(), list[i]->bulge);
            if (d <= bestDistance) {
                bestDistance = d;
                best = list[i];
            }
        }
    }
    return best;
}

// The vertex must be in the list now shown, else the result is null. In simplified mode this
// includes the polyline's own bulged vertices, whose copies stand in the list instead.
Vertex* PolylineEntity::nextVertex(const Vertex* v) const
{
    // Must come before shownPosition is read, since this call may build the list that sets it.
    const QVector<Vertex*>& list = shown();
    if (!v || list.isEmpty())
        return nullptr;
    const int i = m_simplified ? v->shownPosition : v->position;
    if (i < 0 || i >= list.size() || list[i] != v)
        return nullptr;
    if (i + 1 < list.size())
        return list[i + 1];
    return closed ? list.first() : nullptr;
}

// Only the vertex count follows the simplified mode, and reading it may build the flattened list.
// The other measures come from the polyline's own vertices with their true arcs.
bool PolylineEntity::readProperty(int number, Value& out) const
{
    switch (number) {
    case 3302: out = Value::ofInt(int(shown().size())); return true;
    case 3303: out = Value::ofInt(pathCount()); return true;
    case 3308: out = Value::ofFloat(length()); return true;
    case 3309: out = Value::ofFloat(area()); return true;
    case 3310: out = Value::ofBool(closed); return true;
    case 3312: out = Value::ofBool(filled); return true;
    case 3317: out = Value::ofBool(clockwise()); return true;
    default: return Entity::readProperty(number, out);
    }
}

bool PolylineEntity::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 3310:
        // The flattened list holds the pieces of a closing arc only when closed, so it has to be
        // made anew. Filling changes no points and needs no such step.
        closed = value.toBool();
        geometryChanged();
        return true;
    case 3312: filled = value.toBool(); return true;
    // Calculated numbers are accepted and ignored here, so they don't reach Entity::writeProperty.
    case 3302:
    case 3303:
    case 3308:
    case 3309:
    case 3317: return true;
    default: return Entity::writeProperty(number, value);
    }
}

// The curve is shared, not copied; transform replaces it instead of changing it, so the copies
// can't disturb each other. The simplified mode and its extra points are not carried over.
std::unique_ptr<Entity> PolylineEntity::clone() const
{
    auto c = std::make_unique<PolylineEntity>();
    copyCommonTo(*c);
    c->closed = closed;
    c->filled = filled;
    c->vertices.copyFrom(c.get(), vertices);
    c->spline = spline;
    return c;
}

Box PolylineEntity::bounds() const
{
    // Every vertex, and the arcs of the bulged segments: a straight segment
    // adds nothing to its ends.
    Box box;
    const QVector<Vertex*>& items = vertices.items;
    const int count = int(items.size());
    int first = 0;   // of the current path
    for (int i = 0; i < count; ++i) {
        const Vertex* v = items[i];
        box.add(v->x, v->y);
        const bool last = v->breakAfter || i == count - 1;
        // An arc can reach past both of its ends: bulge 1 is a half circle, so between points 2
        // apart it stands out by 1. The closing arc counts only for a closed path with more than
        // one vertex.
        if (v->bulge != 0) {
            if (!last)
                AddSegmentToBox(v->point(), items[i + 1]->point(), v->bulge, box);
            else if (closed && i > first)
                AddSegmentToBox(v->point(), items[first]->point(), v->bulge, box);
        }
        if (last)
            first = i + 1;
    }
    return box;
}

// Tries the cheap box test first, then the edges, and last the inside of a filled surface. Arcs
// are tested as chords of the same step as the flattened list, but as plain points, without making
// vertices.
bool PolylineEntity::touches(const Box& rect) const
{
    if (!bounds().intersects(rect))
        return false;
    const QVector<Vertex*>& items = vertices.items;
    QVector<QPointF> pieces;
    auto segmentTouches = [&](const Vertex* a, const Vertex* b) {
        pieces.clear();
        pieces.push_back(a->point());
        FlattenBulge(a->point(), b->point(), a->bulge, kFlattenStep, pieces);
        pieces.push_back(b->point());
        for (int k = 0; k + 1 < pieces.size(); ++k)
            if (SegmentTouchesBox(pieces[k], pieces[k + 1], rect))
                return true;
        return false;
    };
    const QVector<Path> paths = PathsOf(items);
    for (const Path& path : paths) {
        // A path of one vertex has no segments, so it is tested as a segment of zero length.
        if (path.first == path.last && SegmentTouchesBox(items[path.first]->point(), items[path.first]->point(), rect))
            return true;
        for (int i = path.first; i < path.last; ++i)
            if (segmentTouches(items[i], items[i + 1]))
                return true;
        if (closed && path.last > path.first && segmentTouches(items[path.last], items[path.first]))
            return true;
    }
    // By now no edge has met the box.
    if (!closed || !filled)
        return false;
    // A filled surface is also hit from inside (even-odd over the paths).
    const QPointF c((rect.minX + rect.maxX) / 2, (rect.minY + rect.maxY) / 2);
    // Each edge crossed to the right of the centre flips the answer. In a square with a smaller
    // square path within it, a centre inside the smaller one crosses two edges and counts as
    // outside.
    bool inside = false;
    for (const Path& path : paths)
        for (int i = path.first, j = path.last; i <= path.last; j = i++) {
            const QPointF a = items[i]->point(), b = items[j]->point();
            // The ends must lie on different sides of the centre's height, so b.y - a.y is not
            // zero in the division. A vertex exactly at that height counts as below, so an outline
            // passing through it is crossed once, not twice.
            if ((a.y() > c.y()) != (b.y() > c.y())
                && c.x() < (b.x() - a.x()) * (c.y() - a.y()) / (b.y() - a.y()) + a.x())
                inside = !inside;
        }
    return inside;
}

void PolylineEntity::transform(const QTransform& t)
{
    // A negative determinant, as with a scale of (-1, 1), turns the direction of arcs around, so
    // each bulge must change sign to stay on the right side of its chord.
    const bool mirror = t.determinant() < 0;
    for (Vertex* v : vertices.items) {
        const QPointF p = t.map(v->point());
        v->x = p.x();
        v->y = p.y();
        if (mirror)
            v->bulge = -v->bulge;
    }
    if (spline) {
        // Other polylines may share the curve, so a copy is mapped and put in its place.
        auto mapped = std::make_shared<SplineCurve>(*spline);
        mapped->transform(t);
        spline = std::move(mapped);
    }
    // Not geometryChanged, which would throw away the curve just mapped.
    shownChanged();
}

// ---------------------------------------------------------------- multiline

bool MlineEntity::readProperty(int number, Value& out) const
{
    switch (number) {
    case 3354: out = Value::ofInt(int(vertices.items.size())); return true;
    case 3355: out = Value::ofBool(closed); return true;
    default: return Entity::readProperty(number, out);
    }
}

// The vertex count is accepted and ignored. Closing has no cached list or curve to drop, so it is
// a plain assignment.
bool MlineEntity::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 3354: return true;
    case 3355: closed = value.toBool(); return true;
    default: return Entity::writeProperty(number, value);
    }
}

std::unique_ptr<Entity> MlineEntity::clone() const
{
    auto c = std::make_unique<MlineEntity>();
    copyCommonTo(*c);
    c->closed = closed;
    c->vertices.copyFrom(c.get(), vertices);
    return c;
}

// Only the vertices count; closing the multiline adds nothing to the box.
Box MlineEntity::bounds() const
{
    Box b;
    for (const Vertex* v : vertices.items)
        b.add(v->point());
    return b;
}

// Maps x and y in place and leaves z as it is. The handles of the vertices stay the same.
void MlineEntity::transform(const QTransform& t)
{
    for (Vertex* v : vertices.items) {
        const QPointF p = t.map(v->point());
        v->x = p.x();
        v->y = p.y();
    }
}

} // namespace engine
