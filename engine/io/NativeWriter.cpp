// NativeWriter.cpp: writing a drawing in the native format (NativeFormat.h).
#include "engine/io/ByteStream.h"
#include "engine/io/NativeCodes.h"
#include "engine/io/NativeFormat.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/model/RoadPlan.h"

#include <QHash>

namespace engine::io {

using namespace native;

namespace {

// Serializes one drawing into a byte buffer: a header, then tagged sections for settings, tables,
// entities and current choices, then an end tag. The constructor maps each table object's handle
// to its position, so links between objects go out as positions instead of handles. write() drives
// the sections, and each table object and entity goes out as a record preceded by its byte length.
// Fields carry no names, so their order is the format itself. The drawing must not change between
// construction and the end of write(), because the positions and the lazily built entity serials
// would no longer match the records.
class NativeWriter {
public:
    NativeWriter(const Drawing& drawing, QByteArray& out) : m_drawing(drawing), m_w(out)
    {
        // Walks the same tables in the same order as tables(), so the stored position is the one
        // at which the object's record appears. All kinds share one hash, and a position alone
        // does not tell the kind: the third layer and the third block both map to 2.
        for (int kind : kTableOrder) {
            const auto& t = drawing.table(kind);
            for (int i = 0; i < t.size(); ++i)
                m_tableIndex.insert(t[i]->handle(), i);
        }
    }

    void write()
    {
        m_w.bytes(kMagic, sizeof kMagic);
        m_w.u32(kNativeVersion);
        m_w.u32(0);
        section(kTagSettings, [this] { settings(); });
        section(kTagTables, [this] { tables(); });
        section(kTagEntities, [this] { entities(); });
        section(kTagCurrent, [this] { current(); });
        // The end mark has the same shape as a section header, a tag and a 64-bit length, here
        // with an empty body.
        m_w.u32(kTagEnd);
        m_w.u64(0);
    }

private:
    // Writes the tag, a placeholder for the length, the body, and then fills in the length, which
    // is unknown until the body has run. The placeholder's own 8 bytes are not counted: with the
    // placeholder at 100 and the body ending at 128, the stored length is 128 - 100 - 8 = 20.
    template <class Fn>
    void section(uint32_t tag, Fn&& body)
    {
        m_w.u32(tag);
        const qsizetype at = m_w.position();
        m_w.u64(0);
        body();
        m_w.patchU64(at, uint64_t(m_w.position() - at - 8));
    }
    // Same scheme as section(), without a tag and with a 4-byte length. Calls may nest, as for
    // attributes inside a block reference, because each call keeps its own start position; the
    // outer length then includes the inner records with their prefixes.
    template <class Fn>
    void record(Fn&& body)
    {
        const qsizetype at = m_w.position();
        m_w.u32(0);
        body();
        m_w.patchU32(at, uint32_t(m_w.position() - at - 4));
    }

    // Index of a table object of this drawing in its table, -1 when none.
    int32_t indexOf(Handle h) const { return m_tableIndex.value(h, -1); }

    // Writes a handle as a one-byte kind of target followed by what is needed to find it again:
    // nothing for the drawing itself, table kind and position for a table object, a serial for an
    // entity. A zero or unresolvable handle becomes kRefNone, so a property holding it keeps its
    // place in the count.
    void ref(Handle h)
    {
        const Object* o = Handles().find(h);
        if (!o || h == 0) {
            m_w.u8(kRefNone);
            return;
        }
        if (o == &m_drawing) {
            m_w.u8(kRefDrawing);
            return;
        }
        if (const TableObject* t = m_drawing.findTableObject(h)) {
            m_w.u8(kRefTable);
            // The table kind must go along, since positions repeat from one table to another.
            m_w.u8(uint8_t(t->tableKind()));
            m_w.i32(indexOf(h));
            return;
        }
        // An entity of another drawing may resolve through Handles(), but it has no serial here,
        // hence the check of the owner.
        if (o->kind() == ObjectKind::Entity && o->drawing() == &m_drawing) {
            const uint32_t serial = entitySerial(h);
            // An entity that is in no block's list has no serial and falls through to kRefNone.
            if (serial != UINT32_MAX) {
                m_w.u8(kRefEntity);
                m_w.u32(serial);
                return;
            }
        }
        // Vertices, windows, other drawings' objects, erased entities: the
        // reference does not survive the file.
        m_w.u8(kRefNone);
    }

    // Serial numbers in writing order (entities, each reference followed by
    // its attributes); built on the first reference to an entity.
    uint32_t entitySerial(Handle h)
    {
        // The numbering comes from the drawing, not from what has been written so far, so
        // properties in the settings or tables sections can refer to entities whose records follow
        // later. The flag, rather than an empty hash, marks the work as done, so a drawing without
        // entities is not walked again at each lookup.
        if (!m_serialsBuilt) {
            m_serialsBuilt = true;
            uint32_t n = 0;
            // This walk must visit blocks and entities in the order entities() does, with
            // attributes in the order of their nested records. A line, a reference with two
            // attributes and a circle get 0, 1, 2 and 3, and 4.
            for (const TableObject* o : m_drawing.table(kBlocks))
                for (const Entity* e = static_cast<const Block*>(o)->first(); e; e = e->next) {
                    m_serials.insert(e->handle(), n++);
                    if (e->type() == kBlockRef)
                        for (const AttributeEntity* a : static_cast<const BlockRefEntity*>(e)->attributes)
                            m_serials.insert(a->handle(), n++);
                }
        }
        return m_serials.value(h, UINT32_MAX);
    }

    // A type byte comes first and decides how the bytes after it are to be read. A value of type
    // None goes out as the integer 0, so the type byte still has a payload behind it.
    void value(const Value& v)
    {
        switch (v.type()) {
        case ValueType::Int: m_w.u8(kValInt); m_w.i32(v.toInt()); break;
        case ValueType::Bool: m_w.u8(kValBool); m_w.u8(v.toBool() ? 1 : 0); break;
        case ValueType::Float: m_w.u8(kValFloat); m_w.f64(v.toFloat()); break;
        case ValueType::Text: m_w.u8(kValText); m_w.text(v.toText()); break;
        case ValueType::Handle: m_w.u8(kValRef); ref(v.toHandle()); break;
        case ValueType::None: m_w.u8(kValInt); m_w.i32(0); break;
        }
    }

    // Writes a count, then pairs of property number and value. An object without a store still
    // writes a count of 0, so the fields that follow it stay where they are expected.
    void props(const Object& o)
    {
        const PropertyStore* store = o.extra();
        if (!store) {
            m_w.u32(0);
            return;
        }
        // Counted in a separate pass because the count precedes the items. Both loops must skip
        // the same items, or the count would disagree with the pairs.
        uint32_t n = 0;
        for (const auto& item : store->items())
            if (!item.second.isNone())
                ++n;
        m_w.u32(n);
        for (const auto& [number, v] : store->items()) {
            if (v.isNone())
                continue;
            m_w.i32(number);
            value(v);
        }
    }

    // The drawing's own properties come last, after the fixed fields.
    void settings()
    {
        const Drawing& d = m_drawing;
        m_w.text(d.title);
        m_w.text(d.currentColor);
        m_w.i32(d.background);
        m_w.i32(d.colorOf7);
        m_w.i32(d.highlight);
        m_w.i32(d.pointMode);
        m_w.f64(d.pointSize);
        props(d);
    }

    void tables()
    {
        for (int kind : kTableOrder) {
            const auto& t = m_drawing.table(kind);
            // Each table is announced by its kind and its number of records; empty tables are
            // written too, with a count of 0.
            m_w.u8(uint8_t(kind));
            m_w.u32(uint32_t(t.size()));
            for (const TableObject* o : t)
                record([&] { tableObject(*o); });
        }
    }

    // Writes the fields shared by all table objects and their properties, then the part that
    // depends on the kind. Links to other table objects go through indexOf(), which gives -1 for a
    // handle it does not know.
    void tableObject(const TableObject& o)
    {
        m_w.i32(o.id);
        m_w.text(o.name);
        m_w.text(o.description);
        m_w.text(o.data);
        m_w.i32(o.category);
        m_w.i32(o.parentId);
        props(o);
        switch (o.kind()) {
        case ObjectKind::Layer: {
            const auto& l = static_cast<const Layer&>(o);
            m_w.text(l.colorText);
            m_w.i32(l.colorIndex);
            m_w.i32(l.colorValue);
            m_w.i32(l.fillColor);
            m_w.i32(indexOf(l.linetype));
            m_w.i32(l.lineWidth);
            // Three switches packed in one byte: a layer that is locked and visible but not
            // printable gives 1 + 4 = 5.
            m_w.u8(uint8_t((l.locked ? 1 : 0) | (l.printable ? 2 : 0) | (l.visible ? 4 : 0)));
            break;
        }
        case ObjectKind::Linetype: {
            const auto& l = static_cast<const Linetype&>(o);
            // The number of dashes varies, so it precedes them; a linetype without dashes writes
            // just the 0.
            m_w.u32(uint32_t(l.dashes.size()));
            for (double d : l.dashes)
                m_w.f64(d);
            break;
        }
        case ObjectKind::TextStyle: m_w.text(static_cast<const TextStyle&>(o).font); break;
        case ObjectKind::Block: {
            const auto& b = static_cast<const Block&>(o);
            m_w.f64(b.baseX);
            m_w.f64(b.baseY);
            m_w.f64(b.baseZ);
            break;
        }
        case ObjectKind::View: {
            const auto& v = static_cast<const View&>(o);
            m_w.i32(indexOf(v.block));
            // One bit per drawing aid: grid and ortho alone give 1 + 16 = 17.
            m_w.u8(uint8_t((v.grid ? 1 : 0) | (v.snapGrid ? 2 : 0) | (v.objectSnap ? 4 : 0)
                           | (v.polar ? 8 : 0) | (v.ortho ? 16 : 0)));
            m_w.i32(v.snapMask);
            m_w.f64(v.centerX);
            m_w.f64(v.centerY);
            m_w.f64(v.unitsPerPixel);
            m_w.f64(v.pickHalfSize);
            break;
        }
        // Other kinds have nothing beyond the shared fields and properties.
        default: break;
        }
    }

    void entities()
    {
        const auto& blocks = m_drawing.table(kBlocks);
        // Blocks are not named here; each entity list belongs to the block at the same position in
        // the block table.
        m_w.u32(uint32_t(blocks.size()));
        for (const TableObject* o : blocks) {
            const auto* b = static_cast<const Block*>(o);
            m_w.u32(uint32_t(b->liveCount()));
            uint32_t written = 0;
            for (const Entity* e = b->first(); e; e = e->next) {
                record([&] { entity(*e); });
                ++written;
            }
            // The live count and the draw order agree by construction; a
            // record count that disagreed would make the file unreadable.
            Q_ASSERT(written == uint32_t(b->liveCount()));
        }
    }

    // The type goes first because it determines the layout of the fields that follow the common
    // part. Attributes inside a block reference use this too, so a field added here changes their
    // records as well.
    void common(const Entity& e)
    {
        m_w.i32(e.type());
        m_w.i32(indexOf(e.layer));
        m_w.i32(indexOf(e.linetype));
        m_w.text(e.color);
        m_w.text(e.fillColor);
        m_w.i32(e.id);
        m_w.text(e.data);
        m_w.f64(e.z);
        m_w.f64(e.linetypeScale);
        m_w.i32(e.lineWeight);
        props(e);
    }

    // Shared by texts and attributes, so a change to this order affects both.
    void placement(const TextPlacement& p)
    {
        m_w.text(p.text);
        m_w.i32(indexOf(p.style));
        m_w.i32(p.align);
        m_w.f64(p.x);
        m_w.f64(p.y);
        m_w.f64(p.height);
        m_w.f64(p.widthFactor);
        m_w.f64(p.angle);
        m_w.f64(p.oblique);
    }

    // Each vertex starts with a byte of flags telling which optional fields follow x and y; those
    // left out are zero or empty. With x = 10, y = 5 and bulge 0.5, the flags are kVtxBulge and
    // the vertex takes 1 + 3 * 8 = 25 bytes instead of carrying z and both widths as well.
    void vertices(const VertexList& list)
    {
        m_w.u32(uint32_t(list.items.size()));
        for (const Vertex* v : list.items) {
            // The two widths share one flag, so a start width of 0 with an end width of 2 writes
            // both.
            const bool widths = v->startWidth != 0 || v->endWidth != 0;
            const bool hasProps = v->extra() && !v->extra()->empty();
            m_w.u8(uint8_t((v->breakAfter ? kVtxBreak : 0) | (v->z != 0 ? kVtxZ : 0)
                           | (v->bulge != 0 ? kVtxBulge : 0) | (widths ? kVtxWidths : 0)
                           | (hasProps ? kVtxProps : 0)));
            // The optional fields must follow in this fixed order, under the same conditions that
            // set the flags above.
            m_w.f64(v->x);
            m_w.f64(v->y);
            if (v->z != 0)
                m_w.f64(v->z);
            if (v->bulge != 0)
                m_w.f64(v->bulge);
            if (widths) {
                m_w.f64(v->startWidth);
                m_w.f64(v->endWidth);
            }
            if (hasProps)
                props(*v);
        }
    }

    // The part after the common data depends on the type. A type without a case here writes only
    // the common data.
    void entity(const Entity& e)
    {
        common(e);
        switch (e.type()) {
        case kPoint: {
            const auto& p = static_cast<const PointEntity&>(e);
            m_w.f64(p.x); m_w.f64(p.y); m_w.f64(p.size); m_w.i32(p.mode);
            break;
        }
        case kLine: {
            const auto& l = static_cast<const LineEntity&>(e);
            m_w.f64(l.x1); m_w.f64(l.y1); m_w.f64(l.z1);
            m_w.f64(l.x2); m_w.f64(l.y2); m_w.f64(l.z2);
            break;
        }
        case kCircle: {
            const auto& c = static_cast<const CircleEntity&>(e);
            m_w.f64(c.cx); m_w.f64(c.cy); m_w.f64(c.radius);
            break;
        }
        case kArc: {
            const auto& a = static_cast<const ArcEntity&>(e);
            m_w.f64(a.cx); m_w.f64(a.cy); m_w.f64(a.radius); m_w.f64(a.startAngle); m_w.f64(a.sweep);
            break;
        }
        case kEllipse: {
            const auto& el = static_cast<const EllipseEntity&>(e);
            m_w.f64(el.cx); m_w.f64(el.cy); m_w.f64(el.major); m_w.f64(el.minor);
            m_w.f64(el.rotation); m_w.f64(el.startParam); m_w.f64(el.endParam);
            break;
        }
        case kText: placement(static_cast<const TextEntity&>(e).place); break;
        case kAttribute: attributeFields(static_cast<const AttributeEntity&>(e)); break;
        case kMText: {
            const auto& t = static_cast<const MTextEntity&>(e);
            m_w.text(t.text);
            m_w.i32(indexOf(t.style));
            m_w.f64(t.x); m_w.f64(t.y); m_w.f64(t.height); m_w.f64(t.scale); m_w.f64(t.angle);
            m_w.f64(t.boxWidth);
            break;
        }
        case kRect: {
            const auto& r = static_cast<const RectEntity&>(e);
            m_w.f64(r.cx); m_w.f64(r.cy); m_w.f64(r.width); m_w.f64(r.height); m_w.f64(r.angle);
            break;
        }
        case kBlockRef: {
            const auto& r = static_cast<const BlockRefEntity&>(e);
            m_w.i32(indexOf(r.blockShown));
            m_w.f64(r.x); m_w.f64(r.y); m_w.f64(r.scaleX); m_w.f64(r.scaleY); m_w.f64(r.angle);
            // Attributes are nested in the record of their reference, not listed among the block's
            // entities, so they do not add to the block's record count. They do take serial
            // numbers, in this same order.
            m_w.u32(uint32_t(r.attributes.size()));
            for (const AttributeEntity* a : r.attributes)
                record([&] { attribute(*a); });
            break;
        }
        case kHatch: {
            const auto& h = static_cast<const HatchEntity&>(e);
            m_w.text(h.pattern);
            m_w.text(h.patternFile);
            m_w.f64(h.scale);
            m_w.f64(h.angle);
            // Two levels of counts: the number of loops, then in points() the number of points of
            // each loop.
            m_w.u32(uint32_t(h.loops.size()));
            for (const auto& loop : h.loops)
                points(loop);
            m_w.u8(h.buildingOpen ? 1 : 0);
            points(h.building);
            break;
        }
        case kFace: {
            const auto& f = static_cast<const FaceEntity&>(e);
            for (const auto& c : f.corner)
                for (double v : c)
                    m_w.f64(v);
            // Bit k stands for edge k: flags set on edges 0 and 2 give 1 + 4 = 5.
            uint8_t bits = 0;
            for (int k = 0; k < 4; ++k)
                if (f.edgeFlag[k])
                    bits |= uint8_t(1 << k);
            m_w.u8(bits);
            break;
        }
        case kPolyline: {
            const auto& p = static_cast<const PolylineEntity&>(e);
            m_w.u8(uint8_t((p.closed ? 1 : 0) | (p.filled ? 2 : 0)));
            vertices(p.vertices);
            break;
        }
        case kMline: {
            const auto& m = static_cast<const MlineEntity&>(e);
            m_w.u8(m.closed ? 1 : 0);
            vertices(m.vertices);
            break;
        }
        case kTin: {
            const auto& t = static_cast<const TinEntity&>(e);
            m_w.u32(uint32_t(t.points.size()));
            for (const TinPoint* p : t.points) {
                // The flag avoids a 4-byte zero count for each point without properties; it is
                // written ahead of the coordinates, the properties after them.
                const bool hasProps = p->extra() && !p->extra()->empty();
                m_w.u8(hasProps ? 1 : 0);
                m_w.f64(p->x); m_w.f64(p->y); m_w.f64(p->z);
                if (hasProps)
                    props(*p);
            }
            break;
        }
        case kRoadPlan: {
            const auto& rp = static_cast<const RoadPlanEntity&>(e);
            m_w.u32(uint32_t(rp.vertices.size()));
            for (const RoadVertex* v : rp.vertices) {
                const bool hasProps = v->extra() && !v->extra()->empty();
                m_w.u8(hasProps ? 1 : 0);
                m_w.f64(v->x); m_w.f64(v->y); m_w.f64(v->radius);
                if (hasProps)
                    props(*v);
            }
            break;
        }
        default: break;   // the common data is all a generic entity has
        }
    }

    // The body of an attribute, of a reference or free-standing (a definition).
    void attributeFields(const AttributeEntity& a)
    {
        placement(a.place);
        m_w.text(a.tag);
        m_w.text(a.prompt);
        m_w.u8(a.invisible ? 1 : 0);
    }

    // The full record of an attribute owned by a reference. A free-standing one reaches
    // attributeFields() through entity(), which has already written the common data, so both end
    // up with the same layout.
    void attribute(const AttributeEntity& a)
    {
        common(a);
        attributeFields(a);
    }

    void points(const QVector<QPointF>& list)
    {
        m_w.u32(uint32_t(list.size()));
        for (const QPointF& p : list) {
            m_w.f64(p.x());
            m_w.f64(p.y());
        }
    }

    // Four positions, each in its own table, with -1 when nothing is current.
    void current()
    {
        m_w.i32(indexOf(m_drawing.currentLayer));
        m_w.i32(indexOf(m_drawing.currentLinetype));
        m_w.i32(indexOf(m_drawing.currentTextStyle));
        m_w.i32(indexOf(m_drawing.currentView));
    }

    // Held by reference, so the drawing must outlive the writer.
    const Drawing& m_drawing;
    ByteWriter m_w;
    QHash<Handle, int32_t> m_tableIndex;
    // Filled by entitySerial() on its first call and only read afterwards.
    QHash<Handle, uint32_t> m_serials;
    bool m_serialsBuilt = false;
};

} // namespace

// Compares just the leading magic bytes, not the version. The size is tested first, so a head
// shorter than the magic gives false without memcmp reading past its end.
bool LooksNative(const QByteArray& head)
{
    return head.size() >= qsizetype(sizeof kMagic) && std::memcmp(head.constData(), kMagic, sizeof kMagic) == 0;
}

QByteArray WriteNative(const Drawing& drawing)
{
    QByteArray out;
    // Starts with room for 65536 bytes, to spare small drawings repeated reallocation while the
    // buffer grows.
    out.reserve(1 << 16);
    NativeWriter writer(drawing, out);
    writer.write();
    return out;
}

} // namespace engine::io
