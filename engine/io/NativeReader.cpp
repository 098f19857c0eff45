// NativeReader.cpp: reading the native format (NativeFormat.h) with every
// count, index and reference checked before use.
#include "engine/io/BlockCycles.h"
#include "engine/io/ByteStream.h"
#include "engine/io/EntityFactory.h"
#include "engine/io/FileProgress.h"
#include "engine/io/NativeCodes.h"
#include "engine/io/NativeFormat.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/model/RoadPlan.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::io {

using namespace native;

namespace {

// Ids above this would let the id counters overflow.
constexpr int32_t kMaxId = 1 << 30;

// The slot is the position in kTableOrder, not the kind itself: kind 5 is slot 3, and kind 4,
// which has no table in the file, gives -1. m_tables and m_tableIds are indexed by slot.
int KindSlot(int kind)
{
    for (int i = 0; i < 6; ++i)
        if (kTableOrder[i] == kind)
            return i;
    return -1;
}

// Reads in one pass and links at the end. read() checks the header and hands each section to its
// method; tables() must run before entities(), because entities name table objects by index.
// References in stored numbers may point forward, so they wait in m_pending until finish().
// Methods that take a ByteReader by value work on one section or record only: they cannot run into
// the next one, and bytes they leave unread are skipped. Methods that take it by reference
// continue inside the caller's record.
class NativeReader {
public:
    NativeReader(const char* data, size_t size, Drawing& target, FileProgress* progress)
        : m_r(data, size), m_d(target), m_progress(progress)
    {
    }

    // False with m_error set when the file is refused.
    bool read();
    int error() const { return m_error; }

private:
    // A reference as the file gives it. Only the fields that belong to `code` are filled: kind and
    // index for a table object, serial for an entity.
    struct Ref {
        uint8_t code = kRefNone;
        int kind = 0;
        int32_t index = -1;
        uint32_t serial = 0;
    };
    // `object` is a plain pointer, so the object must keep its address until finish() writes the
    // handle. An entity that is refused is destroyed, but then the whole read fails and the list
    // is never used.
    struct PendingRef {
        Object* object;
        int number;
        Ref ref;
    };

    bool refuse(int code = kErrorRead)
    {
        // The first code is kept, so a later refusal cannot hide the reason for the first.
        if (m_error == kErrorNone)
            m_error = code;
        m_r.fail();
        return false;
    }
    // Infinity and NaN become 0 instead of refusing the file, so that they do not reach the
    // geometry.
    static double Finite(double v) { return std::isfinite(v) ? v : 0.0; }
    double coord(ByteReader& r) { return Finite(r.f64()); }

    bool settings(ByteReader r);
    bool tables(ByteReader r);
    bool tableObject(ByteReader r, int kind);
    bool entities(ByteReader r);
    bool entity(ByteReader r, Block& block);
    bool attribute(ByteReader r, BlockRefEntity& ref);
    bool attributeFields(ByteReader& r, AttributeEntity& a);
    bool current(ByteReader r);
    bool finish();

    bool common(ByteReader& r, Entity& e);
    bool props(ByteReader& r, Object& o);
    bool readRef(ByteReader& r, Ref& out);
    bool placement(ByteReader& r, TextPlacement& p);
    bool vertices(ByteReader& r, Entity* owner, VertexList& list);
    bool points(ByteReader& r, QVector<QPointF>& out);
    // Table object at `index` of `kind`: null for -1, false for a bad index.
    bool tableAt(int kind, int32_t index, TableObject*& out) const;
    Handle handleAt(int kind, int32_t index, bool& ok) const;
    Handle resolve(const Ref& ref) const;

    ByteReader m_r;
    Drawing& m_d;
    FileProgress* m_progress;
    int m_error = kErrorNone;
    uint32_t m_version = kNativeVersion;
    QVector<TableObject*> m_tables[6];
    QSet<int> m_tableIds[6];   // the ids read so far, per kind
    // The index is the entity's serial number in the file, so every entity or attribute record
    // must add exactly one slot, in file order.
    std::vector<Entity*> m_serials;      // null for records this version skips
    std::vector<PendingRef> m_pending;
    bool m_haveTables = false, m_haveEntities = false, m_haveSettings = false, m_haveCurrent = false;
    // -1 means "none named" and stays when the file has no "CURR" section; finish() then picks the
    // defaults.
    int32_t m_current[4] = {-1, -1, -1, -1};
    struct Settings {
        QString title, currentColor;
        int background = 0, colorOf7 = 0, highlight = 0, pointMode = 0;
        double pointSize = 0;
    } m_settings;                        // applied at the end
};

bool NativeReader::read()
{
    char magic[8] = {};
    for (char& c : magic)
        c = char(m_r.u8());
    // Wrong leading bytes mean another kind of file, hence the format error; a header cut short
    // after them is a read error.
    if (!m_r.ok() || std::memcmp(magic, kMagic, sizeof kMagic) != 0)
        return refuse(kErrorFormat);
    const uint32_t version = m_r.u32();
    m_r.u32();   // flags, none defined yet
    if (!m_r.ok())
        return refuse();
    if (version == 0 || version > kNativeVersion)
        return refuse(kErrorFormat);
    m_version = version;
    // The old content goes only after the header is accepted and before the first section adds
    // objects.
    m_d.clearContent();
    bool ended = false;
    while (!ended) {
        const uint32_t tag = m_r.u32();
        const uint64_t length = m_r.u64();
        // Taking the body also moves m_r past it, which is why an unknown tag needs no work below.
        // A file that stops before "END." fails the check that follows.
        ByteReader body = m_r.sub(length);
        if (!m_r.ok())
            return refuse();
        switch (tag) {
        case kTagSettings:
            if (m_haveSettings || !settings(body))
                return refuse();
            m_haveSettings = true;
            break;
        case kTagTables:
            if (m_haveTables || !tables(body))
                return refuse();
            m_haveTables = true;
            break;
        case kTagEntities:
            // Entity records hold table indexes that are resolved at once, so the tables must
            // already be there. A section that comes twice is refused as well.
            if (!m_haveTables || m_haveEntities || !entities(body))
                return refuse();
            m_haveEntities = true;
            break;
        case kTagCurrent:
            if (m_haveCurrent || !current(body))
                return refuse();
            m_haveCurrent = true;
            break;
        case kTagEnd: ended = true; break;
        default: break;   // a section of a later minor version
        }
    }
    // "SETT", "ENTS" and "CURR" may be absent; the tables may not, since finish() needs at least
    // one block.
    if (!m_haveTables)
        return refuse();
    return finish();
}

bool NativeReader::readRef(ByteReader& r, Ref& out)
{
    out = Ref();
    out.code = r.u8();
    switch (out.code) {
    case kRefNone:
    case kRefDrawing: break;
    case kRefTable:
        out.kind = r.u8();
        out.index = r.i32();
        // Only the kind is checked here. The index may name an object that is still to be read, so
        // it is looked up in resolve().
        if (KindSlot(out.kind) < 0)
            return false;
        break;
    case kRefEntity: out.serial = r.u32(); break;
    default: return false;
    }
    return r.ok();
}

bool NativeReader::props(ByteReader& r, Object& o)
{
    // The smallest encoded size goes along so that a count can be checked against the bytes there
    // are: 60 bytes hold at most 10 values of 6 bytes.
    const uint32_t n = r.count(kMinValueSize);
    for (uint32_t i = 0; i < n && r.ok(); ++i) {
        const int32_t number = r.i32();
        Value v;
        switch (r.u8()) {
        case kValInt: v = Value::ofInt(r.i32()); break;
        case kValBool: v = Value::ofBool(r.u8() != 0); break;
        case kValFloat: v = Value::ofFloat(r.f64()); break;
        case kValText: v = Value::ofText(r.text()); break;
        case kValRef: {
            Ref ref;
            if (!readRef(r, ref))
                return false;
            // The target may have no handle yet, so the reference is queued. Number 0 is read, to
            // stay in step with the data, but not stored.
            if (number != 0)
                m_pending.push_back({&o, number, ref});
            continue;
        }
        default: return false;
        }
        // Stored numbers go straight into the store: the file cannot reach
        // the interpreted numbers (selection, layer, ...) through them.
        if (r.ok() && number != 0)
            o.extraStore().put(number, v);
    }
    return r.ok();
}

bool NativeReader::tableAt(int kind, int32_t index, TableObject*& out) const
{
    out = nullptr;
    // -1 is a valid "none" and succeeds with a null object; any other index outside the table
    // fails. Callers must therefore test both the result and the pointer.
    if (index == -1)
        return true;
    const int slot = KindSlot(kind);
    if (slot < 0 || index < 0 || index >= m_tables[slot].size())
        return false;
    out = m_tables[slot][index];
    return true;
}

Handle NativeReader::handleAt(int kind, int32_t index, bool& ok) const
{
    TableObject* o = nullptr;
    // `ok` is only ever cleared, so one flag can collect the outcome of several lookups and be
    // tested once at the end.
    if (!tableAt(kind, index, o))
        ok = false;
    return o ? o->handle() : 0;
}

bool NativeReader::settings(ByteReader r)
{
    m_settings.title = r.text();
    m_settings.currentColor = r.text();
    m_settings.background = r.i32();
    m_settings.colorOf7 = r.i32();
    m_settings.highlight = r.i32();
    m_settings.pointMode = r.i32();
    m_settings.pointSize = Finite(r.f64());
    // The drawing is an object with stored numbers of its own, which go in right away; the plain
    // settings wait in m_settings until finish().
    return r.ok() && props(r, m_d);
}

bool NativeReader::tables(ByteReader r)
{
    for (int kind : kTableOrder) {
        // All six kinds must appear in the fixed order, an empty table with a count of 0. That
        // order lets a layer find its linetype, and a view its block, while its own record is
        // read.
        if (r.u8() != kind)
            return false;
        const uint32_t n = r.count(kMinRecordSize);
        for (uint32_t i = 0; i < n && r.ok(); ++i) {
            const uint32_t length = r.u32();
            if (!r.ok() || !tableObject(r.sub(length), kind))
                return false;
        }
    }
    return r.ok();
}

bool NativeReader::tableObject(ByteReader r, int kind)
{
    const int32_t id = r.i32();
    const QString name = r.text();
    // Ids of 2 and below are refused, and so are those from 2^30 on. This is checked before
    // anything is added to the drawing.
    if (!r.ok() || id <= 2 || id >= kMaxId)
        return false;
    TableObject* o = nullptr;
    switch (kind) {
    case kLayers: o = m_d.addLayer(name); break;
    case kLinetypes: o = m_d.addLinetype(name); break;
    case kTextStyles: o = m_d.addTextStyle(name, QString()); break;
    case kBlocks: o = m_d.addBlock(name, 0, 0); break;
    case kImages: o = m_d.addImage(name); break;
    case kViews:
        o = m_d.addView(0);
        // A view is made without a block or a name; its name is set here and its block further
        // down, from the fields of its kind.
        o->rename(name);
        break;
    default: return false;
    }
    const int slot = KindSlot(kind);
    if (m_tableIds[slot].contains(id))
        return false;   // ids are unique within a kind
    m_tableIds[slot].insert(id);
    // Objects are added in file order, since the position in this list is the index by which the
    // rest of the file names them.
    m_tables[slot].push_back(o);
    m_d.setObjectId(o, id);
    o->description = r.text();
    o->data = r.text();
    o->category = r.i32();
    o->parentId = r.i32();
    if (!props(r, *o))
        return false;
    bool ok = true;
    switch (kind) {
    case kLayers: {
        auto* l = static_cast<Layer*>(o);
        const QString colorText = r.text();
        const int32_t index = r.i32();
        const int32_t value = r.i32();
        // Index and value are brought into range before the colour text is applied: an index of
        // 300 becomes 256. They are what remains when the text is not a colour, so setColorText
        // must come last.
        l->colorIndex = std::clamp(index, 0, 256);
        l->colorValue = value & 0xFFFFFF;
        l->setColorText(colorText);   // recomputes the two when the text is a colour
        l->fillColor = r.i32();
        l->linetype = handleAt(kLinetypes, r.i32(), ok);
        l->lineWidth = r.i32();
        const uint8_t bits = r.u8();
        l->locked = bits & 1;
        l->printable = bits & 2;
        l->visible = bits & 4;
        break;
    }
    case kLinetypes: {
        auto* l = static_cast<Linetype*>(o);
        // A dash is one 8-byte number.
        const uint32_t n = r.count(8);
        l->dashes.reserve(int(n));
        for (uint32_t i = 0; i < n && r.ok(); ++i)
            l->dashes.push_back(Finite(r.f64()));
        break;
    }
    case kTextStyles: static_cast<TextStyle*>(o)->font = r.text(); break;
    case kBlocks: {
        auto* b = static_cast<Block*>(o);
        b->baseX = coord(r);
        b->baseY = coord(r);
        b->baseZ = coord(r);
        break;
    }
    case kViews: {
        auto* v = static_cast<View*>(o);
        v->block = handleAt(kBlocks, r.i32(), ok);
        const uint8_t bits = r.u8();
        v->grid = bits & 1;
        v->snapGrid = bits & 2;
        v->objectSnap = bits & 4;
        v->polar = bits & 8;
        v->ortho = bits & 16;
        v->snapMask = r.i32();
        v->centerX = coord(r);
        v->centerY = coord(r);
        v->unitsPerPixel = coord(r);
        v->pickHalfSize = coord(r);
        break;
    }
    default: break;
    }
    return ok && r.ok();
}

bool NativeReader::entities(ByteReader r)
{
    const auto& blocks = m_tables[KindSlot(kBlocks)];
    const uint32_t nBlocks = r.u32();
    // The lists of entities carry no block name and are matched to the blocks by position, so the
    // two counts must agree exactly.
    if (!r.ok() || nBlocks != uint32_t(blocks.size()))
        return false;
    const size_t base = m_r.position();   // the section body ends here in the file
    if (m_progress)
        m_progress->setMaximum(int64_t(base));
    for (TableObject* o : blocks) {
        auto* b = static_cast<Block*>(o);
        const uint32_t n = r.count(kMinRecordSize);
        for (uint32_t i = 0; i < n && r.ok(); ++i) {
            const uint32_t length = r.u32();
            if (!r.ok() || !entity(r.sub(length), *b))
                return false;
            // Progress is the offset in the whole file: with the section ending at byte 5000 and
            // 1200 bytes left in it, the position is 3800 of 5000. Bytes before this section thus
            // count as done.
            if (m_progress)
                m_progress->advance(int64_t(base - r.remaining()));
        }
    }
    return r.ok();
}

bool NativeReader::common(ByteReader& r, Entity& e)
{
    bool ok = true;
    // The fields must be read in exactly this order. A bad index only clears `ok`; the refusal
    // follows once the fixed fields are through.
    e.layer = handleAt(kLayers, r.i32(), ok);
    e.linetype = handleAt(kLinetypes, r.i32(), ok);
    e.color = r.text();
    e.fillColor = r.text();
    const int32_t id = r.i32();
    e.data = r.text();
    e.z = coord(r);
    e.linetypeScale = coord(r);
    e.lineWeight = r.i32();
    if (!ok || !r.ok() || id >= kMaxId)
        return false;
    e.id = id;
    // An entity that names no layer goes on layer "0" when the drawing has one. A wrong index
    // never gets this far.
    if (!e.layer && m_d.layerZero())
        e.layer = m_d.layerZero()->handle();
    return props(r, e);
}

bool NativeReader::placement(ByteReader& r, TextPlacement& p)
{
    bool ok = true;
    p.text = r.text();
    p.style = handleAt(kTextStyles, r.i32(), ok);
    p.align = r.i32();
    // An alignment outside 0 to 8 falls back to 0 instead of refusing the file: 9 becomes 0.
    if (p.align < 0 || p.align > 8)
        p.align = 0;
    p.x = coord(r);
    p.y = coord(r);
    p.height = coord(r);
    p.widthFactor = coord(r);
    p.angle = coord(r);
    p.oblique = coord(r);
    return ok && r.ok();
}

bool NativeReader::vertices(ByteReader& r, Entity* owner, VertexList& list)
{
    const uint32_t n = r.count(kMinVertexSize);
    list.items.reserve(int(n));
    for (uint32_t i = 0; i < n && r.ok(); ++i) {
        const uint8_t bits = r.u8();
        // x and y are read into variables first because C++ leaves the order in which arguments
        // are evaluated open; reading inside the call could swap them.
        const double x = coord(r);
        const double y = coord(r);
        Vertex* v = list.add(owner, nullptr, x, y);
        // The flags tell which optional fields follow, in the order z, bulge, widths, stored
        // numbers. With bits 5 (break and bulge) only one more number is read after x and y, and z
        // and the widths stay as add() left them.
        v->breakAfter = bits & kVtxBreak;
        if (bits & kVtxZ)
            v->z = coord(r);
        if (bits & kVtxBulge)
            v->bulge = coord(r);
        if (bits & kVtxWidths) {
            v->startWidth = coord(r);
            v->endWidth = coord(r);
        }
        if ((bits & kVtxProps) && !props(r, *v))
            return false;
    }
    return r.ok();
}

bool NativeReader::points(ByteReader& r, QVector<QPointF>& out)
{
    const uint32_t n = r.count(kMinPointSize);
    out.reserve(int(n));
    for (uint32_t i = 0; i < n && r.ok(); ++i) {
        const double x = coord(r);
        const double y = coord(r);
        out.push_back(QPointF(x, y));
    }
    return r.ok();
}

bool NativeReader::entity(ByteReader r, Block& block)
{
    const int32_t type = r.i32();
    std::unique_ptr<Entity> made = r.ok() ? MakeEntity(type) : nullptr;
    if (!r.ok())
        return false;
    // The serial is taken before the type is judged. A skipped record keeps its null slot, so the
    // entities after it still have the serials by which references name them.
    const size_t serial = m_serials.size();
    m_serials.push_back(nullptr);
    if (!made)
        return true;   // a type this version does not know: skipped
    Entity* e = made.get();
    if (!common(r, *e))
        return false;
    bool ok = true;
    // The attribute records are only cut out while the reference is read; they are decoded once it
    // belongs to the drawing.
    QVector<ByteReader> attributeRecords;
    switch (type) {
    case kPoint: {
        auto* p = static_cast<PointEntity*>(e);
        p->x = coord(r); p->y = coord(r); p->size = coord(r); p->mode = r.i32();
        break;
    }
    case kLine: {
        auto* l = static_cast<LineEntity*>(e);
        l->x1 = coord(r); l->y1 = coord(r); l->z1 = coord(r);
        l->x2 = coord(r); l->y2 = coord(r); l->z2 = coord(r);
        break;
    }
    case kCircle: {
        auto* c = static_cast<CircleEntity*>(e);
        c->cx = coord(r); c->cy = coord(r); c->radius = coord(r);
        break;
    }
    case kArc: {
        auto* a = static_cast<ArcEntity*>(e);
        a->cx = coord(r); a->cy = coord(r); a->radius = coord(r); a->startAngle = coord(r); a->sweep = coord(r);
        break;
    }
    case kEllipse: {
        auto* el = static_cast<EllipseEntity*>(e);
        el->cx = coord(r); el->cy = coord(r); el->major = coord(r); el->minor = coord(r);
        el->rotation = coord(r); el->startParam = coord(r); el->endParam = coord(r);
        break;
    }
    case kText: ok = placement(r, static_cast<TextEntity*>(e)->place); break;
    // This is a free-standing definition. Attributes of a block reference have the same fields but
    // come in through attribute().
    case kAttribute: ok = attributeFields(r, *static_cast<AttributeEntity*>(e)); break;
    case kMText: {
        auto* t = static_cast<MTextEntity*>(e);
        t->text = r.text();
        t->style = handleAt(kTextStyles, r.i32(), ok);
        t->x = coord(r); t->y = coord(r); t->height = coord(r); t->scale = coord(r); t->angle = coord(r);
        t->boxWidth = coord(r);
        break;
    }
    case kRect: {
        auto* rc = static_cast<RectEntity*>(e);
        rc->cx = coord(r); rc->cy = coord(r); rc->width = coord(r); rc->height = coord(r); rc->angle = coord(r);
        break;
    }
    case kBlockRef: {
        auto* ref = static_cast<BlockRefEntity*>(e);
        ref->blockShown = handleAt(kBlocks, r.i32(), ok);
        ref->x = coord(r); ref->y = coord(r); ref->scaleX = coord(r); ref->scaleY = coord(r);
        ref->angle = coord(r);
        const uint32_t n = r.count(kMinRecordSize);
        for (uint32_t i = 0; i < n && r.ok(); ++i) {
            const uint32_t length = r.u32();
            attributeRecords.push_back(r.sub(length));
        }
        break;
    }
    case kHatch: {
        auto* h = static_cast<HatchEntity*>(e);
        h->pattern = r.text();
        h->patternFile = r.text();
        h->scale = coord(r);
        h->angle = coord(r);
        // Each loop starts with its own 4-byte point count, so even an empty loop takes 4 bytes.
        const uint32_t n = r.count(4);
        h->loops.reserve(int(n));
        for (uint32_t i = 0; i < n && ok && r.ok(); ++i) {
            QVector<QPointF> loop;
            ok = points(r, loop);
            h->loops.push_back(std::move(loop));
        }
        h->buildingOpen = r.u8() != 0;
        // `ok` comes first so that a failed loop is not covered up by a building outline that
        // reads well.
        ok = ok && points(r, h->building);
        break;
    }
    case kFace: {
        auto* f = static_cast<FaceEntity*>(e);
        for (auto& c : f->corner)
            for (double& v : c)
                v = coord(r);
        const uint8_t bits = r.u8();
        // Bit k belongs to edge k: a value of 10 sets edges 1 and 3 and clears 0 and 2.
        for (int k = 0; k < 4; ++k)
            f->edgeFlag[k] = bits & (1 << k);
        break;
    }
    case kPolyline: {
        auto* p = static_cast<PolylineEntity*>(e);
        const uint8_t bits = r.u8();
        p->closed = bits & 1;
        p->filled = bits & 2;
        ok = vertices(r, p, p->vertices);
        // The vertices and flags were written directly, so the polyline is told of the change once
        // all of them are in.
        p->geometryChanged();
        break;
    }
    case kMline: {
        auto* m = static_cast<MlineEntity*>(e);
        m->closed = r.u8() != 0;
        ok = vertices(r, m, m->vertices);
        break;
    }
    case kRoadPlan: {
        // A version 1 file holds no vertices here, so nothing more may be read; the road plan
        // stays empty.
        if (m_version < kNativeRoadPlanVertices)
            break;
        auto* rp = static_cast<RoadPlanEntity*>(e);
        // A vertex takes at least 25 bytes: one flag byte and three 8-byte numbers.
        const uint32_t n = r.count(25);
        rp->vertices.reserve(int(n));
        for (uint32_t i = 0; i < n && ok && r.ok(); ++i) {
            const bool hasProps = r.u8() != 0;
            const double x = coord(r);
            const double y = coord(r);
            RoadVertex* v = rp->addVertex(x, y);
            const double radius = coord(r);
            // A radius that is negative, or was not finite and so became 0, is stored as 0.
            v->radius = radius > 0 ? radius : 0.0;
            if (hasProps)
                ok = props(r, *v);
        }
        break;
    }
    case kTin: {
        auto* t = static_cast<TinEntity*>(e);
        const uint32_t n = r.count(25);
        t->points.reserve(int(n));
        for (uint32_t i = 0; i < n && ok && r.ok(); ++i) {
            const bool hasProps = r.u8() != 0;
            const double x = coord(r);
            const double y = coord(r);
            const double z = coord(r);
            TinPoint* p = t->addPoint(x, y, z);
            if (hasProps)
                ok = props(r, *p);
        }
        break;
    }
    // The types made as GenericEntity end here: of their record only the common data is read.
    default: break;
    }
    if (!ok || !r.ok())
        return false;
    // addEntity keeps a non-zero id (and notes it) and gives one otherwise.
    Entity* added = m_d.addEntity(&block, std::move(made), false);
    if (!added)
        return false;
    // Ownership has passed to the drawing, so `made` is empty from here on. The slot reserved
    // above can now name the entity.
    m_serials[serial] = added;
    if (type == kBlockRef)
        for (ByteReader& a : attributeRecords)
            if (!attribute(a, *static_cast<BlockRefEntity*>(added)))
                return false;
    return true;
}

bool NativeReader::attribute(ByteReader r, BlockRefEntity& ref)
{
    const size_t serial = m_serials.size();
    m_serials.push_back(nullptr);
    if (r.i32() != kAttribute || !r.ok())
        return false;
    AttributeEntity* a = ref.addAttribute();
    m_serials[serial] = a;
    if (!common(r, *a))
        return false;
    // Attributes do not pass through addEntity, so their ids are settled here: one from the file
    // is noted with the drawing, and 0 is replaced by a new id.
    if (a->id != 0)
        m_d.noteEntityId(a->id);
    else
        a->id = m_d.newEntityId();
    return attributeFields(r, *a);
}

bool NativeReader::attributeFields(ByteReader& r, AttributeEntity& a)
{
    if (!placement(r, a.place))
        return false;
    a.tag = r.text();
    a.prompt = r.text();
    a.invisible = r.u8() != 0;
    return r.ok();
}

bool NativeReader::current(ByteReader r)
{
    // The indexes are stored unchecked, as the section may come before the tables; finish() looks
    // them up.
    for (int32_t& c : m_current)
        c = r.i32();
    return r.ok();
}

Handle NativeReader::resolve(const Ref& ref) const
{
    switch (ref.code) {
    case kRefDrawing: return m_d.handle();
    case kRefTable: {
        bool ok = true;
        // The flag is ignored on purpose of this lookup: a stored number with a bad index ends up
        // as handle 0 and does not refuse the file.
        return handleAt(ref.kind, ref.index, ok);
    }
    case kRefEntity:
        // A serial past the end and one whose record was skipped both give 0.
        return ref.serial < m_serials.size() && m_serials[ref.serial] ? m_serials[ref.serial]->handle() : 0;
    default: return 0;
    }
}

bool NativeReader::finish()
{
    const auto& blocks = m_tables[KindSlot(kBlocks)];
    if (blocks.isEmpty())
        return refuse();   // a drawing has at least its model space
    // Blocks can refer to each other in either direction, so a cycle can be looked for only when
    // every block has its entities.
    if (FindBlockCycle(m_d))
        return refuse(kErrorCycle);
    // Every object now exists, so the waiting references can become handles.
    for (const PendingRef& p : m_pending)
        p.object->extraStore().put(p.number, Value::ofHandle(resolve(p.ref)));

    // A drawing keeps layer "0", the three basic linetypes, "Standard" and a
    // view whatever the file held.
    if (!m_d.layerZero())
        m_d.addLayer(QStringLiteral("0"))->setColorText(QStringLiteral("7"));
    // Names are looked up first, so a linetype from the file is kept and not doubled.
    for (const char* name : {"ByLayer", "ByBlock", "Continuous"})
        if (!m_d.findByName(kLinetypes, QLatin1String(name)))
            m_d.addLinetype(QLatin1String(name));
    if (!m_d.standardStyle())
        m_d.addTextStyle(QStringLiteral("Standard"), QString());
    if (m_d.table(kViews).isEmpty())
        m_d.addView(m_d.modelSpace()->handle())->name = QStringLiteral("*Active");

    TableObject* o = nullptr;
    // A missing, -1 or wrong index falls back to a default. The objects added above make sure that
    // each default exists, so these lines must stay after them.
    m_d.currentLayer = tableAt(kLayers, m_current[0], o) && o ? o->handle() : m_d.layerZero()->handle();
    m_d.currentLinetype = tableAt(kLinetypes, m_current[1], o) && o ? o->handle() : m_d.continuous()->handle();
    m_d.currentTextStyle = tableAt(kTextStyles, m_current[2], o) && o ? o->handle() : m_d.standardStyle()->handle();
    m_d.currentView = tableAt(kViews, m_current[3], o) && o ? o->handle() : m_d.table(kViews).first()->handle();
    // Without a settings section the values are left alone, so the drawing is not overwritten with
    // the zeros of an unread m_settings.
    if (m_haveSettings) {
        m_d.title = m_settings.title;
        m_d.currentColor = m_settings.currentColor;
        m_d.background = m_settings.background;
        m_d.colorOf7 = m_settings.colorOf7;
        m_d.highlight = m_settings.highlight;
        m_d.pointMode = m_settings.pointMode;
        m_d.pointSize = m_settings.pointSize;
    }
    m_d.touch();
    return true;
}

} // namespace

bool ReadNative(const char* data, size_t size, Drawing& target, FileProgress* progress)
{
    NativeReader reader(data, size, target, progress);
    if (reader.read())
        return true;
    TheEngine().setError(reader.error());
    // A refused file may have left half of its objects in the target, so it is set up anew. The
    // reader still holds pointers to the old objects and must not be used after this.
    target.resetAsNew();
    return false;
}

} // namespace engine::io
