// ApiPolyline.cpp: polyline and multiline vertices, attributes of block
// references, hatch boundaries and triangulation points.
#include "engine/api/ApiCommon.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using namespace engine::api;

namespace {

// With `toChange`, null for an entity of a drawing held for the user's
// turn of a run (the refusal raised).
PolylineEntity* PolylineOf(LcHandle h, bool toChange = false)
{
    // The cast itself checks nothing: it relies on the lookup having matched the type number
    // passed to it. HatchOf and TinOf below follow the same pattern, and calls that change the
    // entity must pass true for toChange.
    return static_cast<PolylineEntity*>(toChange ? EntityOfTypeToChange(h, kPolyline) : EntityOfType(h, kPolyline));
}

HatchEntity* HatchOf(LcHandle h, bool toChange = false)
{
    return static_cast<HatchEntity*>(toChange ? EntityOfTypeToChange(h, kHatch) : EntityOfType(h, kHatch));
}

TinEntity* TinOf(LcHandle h, bool toChange = false)
{
    return static_cast<TinEntity*>(toChange ? EntityOfTypeToChange(h, kTin) : EntityOfType(h, kTin));
}

// Shared by both vertex-adding entry points. Coordinates are checked before anything is created,
// so a NaN or infinite x or y answers 0 and leaves the polyline as it was.
LcHandle AddVertex(LcHandle hPline, LcHandle hAfter, double x, double y, double bulge, double width)
{
    PolylineEntity* p = PolylineOf(hPline, true);
    if (!p || !std::isfinite(x) || !std::isfinite(y))
        return 0;
    const Vertex* after = VertexOf(hAfter);
    // An anchor from another polyline, or one belonging to the flattened list, is no place in this
    // polyline's own vertices. It is dropped, and the call goes on as if hAfter had named no
    // vertex.
    if (after && (after->line != p || after->flattened))
        after = nullptr;
    Vertex* v = p->addVertex(after, x, y, bulge);
    // One width serves both ends, so the new segment does not taper: a width of 0.5 gives 0.5 at
    // the start and 0.5 at the end. It is set before Changed, so the change is reported with the
    // vertex complete.
    v->startWidth = v->endWidth = width;
    Changed(p);
    return v->handle();
}

} // namespace

extern "C" {

LCAPI LcHandle lcPlineAddVer(LcHandle hPline, LcHandle hAfter, double x, double y)
{
    return Guard<LcHandle>(0, [&] { return AddVertex(hPline, hAfter, x, y, 0, 0); });
}

// a, b: x and y; c: bulge of the segment leaving the vertex; d: width; e: unused.
LCAPI LcHandle lcPlineAddVer2(LcHandle hPline, LcHandle hAfter, double a, double b, double c, double d, double)
{
    return Guard<LcHandle>(0, [&] { return AddVertex(hPline, hAfter, a, b, c, d); });
}

// The index counts from 0 in the list shown() answers, the same list lcPlineGetVertices copies, so
// entry i there and index i here are the same vertex.
LCAPI LcHandle lcPlineGetVer(LcHandle hPline, int32_t index)
{
    return Guard<LcHandle>(0, [&] {
        PolylineEntity* p = PolylineOf(hPline);
        if (!p)
            return LcHandle(0);
        const QVector<Vertex*>& list = p->shown();
        return index >= 0 && index < list.size() ? list[index]->handle() : LcHandle(0);
    });
}

// Answers the full number of vertices, not the number copied. With 10 vertices and a capacity of 4
// it fills 4 entries and answers 10; a null array with capacity 0 just asks for the count. An
// unknown polyline, a negative capacity or a null array with room claimed gives -1 and the
// argument error.
LCAPI int32_t lcPlineGetVertices(LcHandle hPline, LcPlineVertex* vertices, int32_t capacity)
{
    return Guard<int32_t>(-1, [&] {
        PolylineEntity* p = PolylineOf(hPline);
        if (!p || capacity < 0 || (!vertices && capacity > 0)) {
            TheEngine().setError(kErrorArgument);
            return int32_t(-1);
        }
        const QVector<Vertex*>& list = p->shown();
        const int32_t count = int32_t(list.size());
        const int32_t copied = std::min(count, capacity);
        for (int32_t i = 0; i < copied; ++i) {
            const Vertex* v = list[i];
            // Break is the one vertex property passed on as a flag; bulge and widths are not part
            // of this copy.
            vertices[i] = {v->x, v->y, v->breakAfter ? LC_VERTEX_BREAK : 0};
        }
        return count;
    });
}

LCAPI LcHandle lcPlineGetNextVer(LcHandle hPline, LcHandle hVer)
{
    return Guard<LcHandle>(0, [&] {
        PolylineEntity* p = PolylineOf(hPline);
        Vertex* next = p ? p->nextVertex(VertexOf(hVer)) : nullptr;
        return next ? next->handle() : LcHandle(0);
    });
}

LCAPI LcHandle lcPlineGetSeg(LcHandle hPline, double x, double y, double tolerance)
{
    return Guard<LcHandle>(0, [&] {
        PolylineEntity* p = PolylineOf(hPline);
        Vertex* v = p ? p->segmentAt(x, y, std::fabs(tolerance)) : nullptr;
        return v ? v->handle() : LcHandle(0);
    });
}

LCAPI LcBool lcPlineReverse(LcHandle hPline)
{
    return Guard<LcBool>(0, [&] {
        PolylineEntity* p = PolylineOf(hPline, true);
        if (!p)
            return 0;
        p->reverse();
        Changed(p);
        return 1;
    });
}

LCAPI LcBool lcPlineSimple(LcHandle hPline, LcBool on, int32_t)
{
    // The flattened list is a way of reading the vertices (painting,
    // exports): it changes nothing of the drawing, held or not.
    return Guard<LcBool>(0, [&] {
        PolylineEntity* p = PolylineOf(hPline, false);
        if (!p)
            return 0;
        p->setSimplified(on != 0);
        return 1;
    });
}

// Reads the multiline's own vertex list directly; multilines have no flattened reading here as
// polylines do.
LCAPI LcHandle lcMlineGetVer(LcHandle hMline, int32_t index)
{
    return Guard<LcHandle>(0, [&] {
        auto* m = static_cast<MlineEntity*>(EntityOfType(hMline, kMline));
        if (!m || index < 0 || index >= m->vertices.items.size())
            return LcHandle(0);
        return m->vertices.items[index]->handle();
    });
}

LCAPI LcHandle lcBlkRefGetFirstAtt(LcHandle hBlkRef)
{
    return Guard<LcHandle>(0, [&] {
        auto* r = static_cast<BlockRefEntity*>(EntityOfType(hBlkRef, kBlockRef));
        return r && !r->attributes.isEmpty() ? r->attributes.first()->handle() : LcHandle(0);
    });
}

LCAPI LcHandle lcBlkRefGetNextAtt(LcHandle hBlkRef, LcHandle hAtt)
{
    return Guard<LcHandle>(0, [&] {
        auto* r = static_cast<BlockRefEntity*>(EntityOfType(hBlkRef, kBlockRef));
        if (!r)
            return LcHandle(0);
        // The bound i + 1 keeps the successor inside the list. With three attributes i takes 0 and
        // 1, so the last attribute matches nothing and the answer is 0, which ends a walk. A
        // handle that is not among these attributes also gives 0. Each call searches from the
        // front.
        for (int i = 0; i + 1 < r->attributes.size(); ++i)
            if (r->attributes[i]->handle() == hAtt)
                return r->attributes[i + 1]->handle();
        return LcHandle(0);
    });
}

// The four boundary entry points keep nothing between calls: the boundary being built lives in the
// hatch, so calls for different hatches can be interleaved. Each call looks the hatch up again for
// changing, and a refusal can therefore come in the middle of a boundary.
LCAPI LcBool lcHatchBoundStart(LcHandle hHatch)
{
    return Guard<LcBool>(0, [&] {
        HatchEntity* h = HatchOf(hHatch, true);
        if (!h)
            return 0;
        h->boundaryStart();
        Changed(h);
        return 1;
    });
}

LCAPI LcBool lcHatchBoundPoint(LcHandle hHatch, double x, double y)
{
    return Guard<LcBool>(0, [&] {
        HatchEntity* h = HatchOf(hHatch, true);
        if (!h)
            return 0;
        // No change is reported for a single point, unlike the start, end-of-loop and end calls,
        // which each call Changed.
        h->boundaryPoint(x, y);
        return 1;
    });
}

LCAPI LcBool lcHatchBoundEndLoop(LcHandle hHatch)
{
    return Guard<LcBool>(0, [&] {
        HatchEntity* h = HatchOf(hHatch, true);
        if (!h)
            return 0;
        h->boundaryEndLoop();
        Changed(h);
        return 1;
    });
}

LCAPI LcBool lcHatchBoundEnd(LcHandle hHatch)
{
    return Guard<LcBool>(0, [&] {
        HatchEntity* h = HatchOf(hHatch, true);
        if (!h)
            return 0;
        h->boundaryEnd();
        Changed(h);
        return 1;
    });
}

// Loops count from 0. The answer 0 stands both for an empty loop and for an unknown hatch or loop
// number.
LCAPI int32_t lcHatchGetLoopSize(LcHandle hHatch, int32_t loop)
{
    return Guard<int32_t>(0, [&] {
        HatchEntity* h = HatchOf(hHatch);
        if (!h || loop < 0 || loop >= h->loops.size())
            return 0;
        return int32_t(h->loops[loop].size());
    });
}

// Success answers index + 1, which is never 0 for an index from 0 up and is also the next index to
// ask for. A caller can start at 0 and pass each answer back: index 0 answers 1, index 1 answers
// 2, until point() refuses and 0 ends the walk. Either output pointer may be null.
LCAPI LcBool lcHatchGetPoint(LcHandle hHatch, int32_t index, double* x, double* y)
{
    return Guard<LcBool>(0, [&] {
        HatchEntity* h = HatchOf(hHatch);
        QPointF p;
        if (!h || !h->point(index, p))
            return 0;
        if (x) *x = p.x();
        if (y) *y = p.y();
        return index + 1;
    });
}

LCAPI LcHandle lcBlockAddTIN(LcHandle hBlock)
{
    return Guard<LcHandle>(0, [&] {
        Block* b = BlockToChange(hBlock);
        if (!b)
            return LcHandle(0);
        Entity* t = b->drawing()->addEntity(b, std::make_unique<TinEntity>());
        return t ? t->handle() : LcHandle(0);
    });
}

LCAPI LcHandle lcBlkRefAddAtt(LcHandle hBlkRef, LcText tag, LcText prompt, LcText value, double x, double y,
                              double height, double angle)
{
    return Guard<LcHandle>(0, [&] {
        auto* r = static_cast<BlockRefEntity*>(EntityOfTypeToChange(hBlkRef, kBlockRef));
        // The drawing is tested before addAttribute because its current text style is read further
        // down; a reference outside a drawing is refused without gaining an attribute.
        if (!r || !r->drawing())
            return LcHandle(0);
        AttributeEntity* a = r->addAttribute();
        a->tag = FromText(tag);
        a->prompt = FromText(prompt);
        a->place.text = FromText(value);
        a->place.x = x;
        a->place.y = y;
        a->place.height = height;
        a->place.angle = angle;
        // The caller cannot pass a style: the attribute takes the one current in the drawing at
        // the time of this call.
        a->place.style = r->drawing()->currentTextStyle;
        Changed(r);
        return a->handle();
    });
}

// The second handle is ignored. All three coordinates must be finite, z included, or no point is
// created.
LCAPI LcHandle lcTinAddPoint(LcHandle hTin, LcHandle, double x, double y, double z)
{
    return Guard<LcHandle>(0, [&] {
        TinEntity* t = TinOf(hTin, true);
        if (!t || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
            return LcHandle(0);
        TinPoint* p = t->addPoint(x, y, z);
        Changed(t);
        return p->handle();
    });
}

LCAPI LcHandle lcTinPointGetFirst(LcHandle hTin)
{
    return Guard<LcHandle>(0, [&] {
        TinEntity* t = TinOf(hTin);
        return t && !t->points.isEmpty() ? t->points.first()->handle() : LcHandle(0);
    });
}

LCAPI LcHandle lcTinPointGetNext(LcHandle hTin, LcHandle hPoint)
{
    return Guard<LcHandle>(0, [&] {
        TinEntity* t = TinOf(hTin);
        // The lookup asks for the point kind, so a handle of some other object does not reach
        // nextPoint as a point.
        const auto* p = Handles().findAs<TinPoint>(hPoint, ObjectKind::TinPoint);
        TinPoint* next = t ? t->nextPoint(p) : nullptr;
        return next ? next->handle() : LcHandle(0);
    });
}

} // extern "C"
