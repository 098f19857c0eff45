// Clone.cpp: copies of entities and table objects across drawings, the
// block cycle guard and explode.
#include "engine/model/Clone.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/model/RoadPlan.h"

#include <QSet>

#include <utility>
#include <vector>

namespace engine {

namespace {

// Copies entities and table objects into a block or drawing, refuses references that would make a
// block contain itself, and takes composite entities apart. CloneEntity is the centre: it clones,
// lets Retarget swap the handles when the drawings differ, asks the cycle guard and passes the
// copy to Drawing::addEntity. ResolveInDrawing finds or makes the table objects behind those
// handles, and for blocks leads back to CloneEntity through FillBlockFrom. Both block copiers make
// their empty blocks before filling them, so that names resolve while content is cloned.
// ExplodeEntity stays inside one drawing and hands its pieces straight to addEntity.
constexpr int kMaxNesting = 64;

// Depth-first walk through the references. `seen` is shared by the whole walk, so a block reached
// along several paths is searched once; answering false for it is right, because a hit on the
// first visit would already have ended the walk with true.
bool ContainsRec(const Block& outer, const Block& inner, QSet<const Block*>& seen, int depth)
{
    if (&outer == &inner)
        return true;
    // The outermost call has depth 0, so blocks down to depth 64 are searched and one at depth 65
    // answers true. Callers then refuse the reference, and the recursion stays bounded.
    if (depth > kMaxNesting)
        return true;   // deeper than any sound drawing: treat as a cycle
    if (seen.contains(&outer))
        return false;
    seen.insert(&outer);
    for (const Entity* e = outer.first(); e; e = e->next) {
        if (e->type() != kBlockRef)
            continue;
        const Block* b = static_cast<const BlockRefEntity*>(e)->shownBlock();
        if (b && ContainsRec(*b, inner, seen, depth + 1))
            return true;
    }
    return false;
}

// One piece of an exploded polyline or road plan, from a to b: an arc when
// the bulge makes one, otherwise a line; it carries the source's drawn data.
std::unique_ptr<Entity> PieceOf(const Entity& source, const QPointF& a, double za, const QPointF& b, double zb, double bulge)
{
    std::unique_ptr<Entity> piece;
    ArcSegment arc;
    if (BulgeArc(a, b, bulge, arc)) {
        auto e = std::make_unique<ArcEntity>();
        e->cx = arc.center.x();
        e->cy = arc.center.y();
        e->radius = arc.radius;
        e->startAngle = arc.startAngle;
        e->sweep = arc.sweep;
        piece = std::move(e);
    } else {
        auto e = std::make_unique<LineEntity>();
        e->x1 = a.x(); e->y1 = a.y(); e->z1 = za;
        e->x2 = b.x(); e->y2 = b.y(); e->z2 = zb;
        piece = std::move(e);
    }
    // The handles are copied unresolved, which holds only because a piece stays in the drawing of
    // its source.
    piece->layer = source.layer;
    piece->linetype = source.linetype;
    piece->color = source.color;
    piece->data = source.data;
    piece->userData = source.userData;
    piece->lineWeight = source.lineWeight;
    piece->linetypeScale = source.linetypeScale;
    return piece;
}

// Turns a handle of `from` into the handle of its counterpart in `to`. This is more than a lookup:
// a missing counterpart is created in `to`. The answer is 0 for a null drawing, handle 0, a handle
// that names no table object of `from`, or a kind ResolveInDrawing does not copy.
Handle Resolve(Handle h, const Drawing* from, Drawing& to)
{
    if (!from || h == 0)
        return 0;
    const TableObject* o = from->findTableObject(h);
    if (!o)
        return 0;
    const TableObject* r = ResolveInDrawing(*o, to);
    return r ? r->handle() : 0;
}

// Points the table references of a copy made from `source` (of drawing
// `from`) at objects of `to`.
void Retarget(Entity& copy, const Entity& source, const Drawing* from, Drawing& to)
{
    copy.layer = Resolve(source.layer, from, to);
    // An entity whose layer cannot be resolved goes to layer "0" of the target. A linetype that
    // cannot be resolved simply stays 0, which addEntity also uses for ByLayer.
    if (copy.layer == 0 && to.layerZero())
        copy.layer = to.layerZero()->handle();
    copy.linetype = Resolve(source.linetype, from, to);
    if (source.textStyle())
        copy.setTextStyle(Resolve(source.textStyle(), from, to));
}

// Appends in list order, so the copy keeps the order of the source. Erased entities are no longer
// linked and stay behind; a clone that is refused is skipped and the rest still follow.
void FillBlockFrom(const Block& source, Block& target)
{
    for (const Entity* e = source.first(); e; e = e->next)
        CloneEntity(*e, target);
}

// Destroys the entities for good, with no way back through undo. The block itself keeps its
// handle, so references to it stay attached while it is refilled.
void EmptyBlock(Block& b)
{
    for (Handle h : b.releaseAll())
        Handles().destroy(h);
}

} // namespace

bool BlockContains(const Block& outer, const Block& inner)
{
    QSet<const Block*> seen;
    return ContainsRec(outer, inner, seen, 0);
}

// The arguments swap places on purpose: the question is whether `shown` already leads back to
// `container`. If A references B, putting a reference to A into B asks BlockContains(A, B), which
// is true, so it is refused. A block shown in itself is refused too, since a block counts as
// containing itself.
bool ReferenceAllowed(const Block& container, const Block& shown)
{
    return container.drawing() == shown.drawing() && !BlockContains(shown, container);
}

TableObject* ResolveInDrawing(const TableObject& source, Drawing& target)
{
    if (source.drawing() == &target)
        return const_cast<TableObject*>(&source);
    // A namesake in the target wins as it stands: its fields are not overwritten by those of the
    // source.
    if (TableObject* found = target.findByName(source.tableKind(), source.name))
        return found;
    const Drawing* from = source.drawing();
    switch (source.kind()) {
    case ObjectKind::Layer: {
        Layer* l = target.addLayer(source.name);
        l->copyFieldsFrom(source);
        // The source's linetype handle belongs to the other drawing, so its counterpart is looked
        // up or copied by name and written after the fields. When nothing resolves, the layer's
        // linetype is left alone.
        const Handle lt = Resolve(static_cast<const Layer&>(source).linetype, from, target);
        if (lt)
            l->linetype = lt;
        return l;
    }
    case ObjectKind::Linetype: {
        Linetype* l = target.addLinetype(source.name);
        l->copyFieldsFrom(source);
        return l;
    }
    case ObjectKind::TextStyle: {
        TextStyle* s = target.addTextStyle(source.name, QString());
        s->copyFieldsFrom(source);
        return s;
    }
    case ObjectKind::Block: {
        // The block and every block its references show, nested or not, are
        // made as empty blocks first, then filled: their references then find
        // them by name, so the copy does not recurse through the nesting,
        // however deep a file nests (a chain of 100,000 blocks would exhaust
        // the stack).
        std::vector<std::pair<const Block*, Block*>> made;
        std::vector<const Block*> pending{static_cast<const Block*>(&source)};
        while (!pending.empty()) {
            const Block* sb = pending.back();
            pending.pop_back();
            // Ends the walk for a name the target already has, whether it was there before or was
            // made a moment ago. That stops repeats and cycles: if A shows B twice, B is pushed
            // twice and the second pop is dropped here.
            if (target.findByName(kBlocks, sb->name))
                continue;
            Block* b = target.addBlock(sb->name, sb->baseX, sb->baseY);
            b->copyFieldsFrom(*sb);
            made.push_back({sb, b});
            for (const Entity* e = sb->first(); e; e = e->next)
                if (e->type() == kBlockRef)
                    if (const Block* shown = static_cast<const BlockRefEntity*>(e)->shownBlock())
                        pending.push_back(shown);
        }
        for (const auto& [sb, b] : made)
            FillBlockFrom(*sb, *b);
        // The source was the first block popped and the lookup at the top had not found its name,
        // so its copy is the first one made.
        return made.empty() ? nullptr : made.front().second;
    }
    case ObjectKind::Image: {
        ImageDef* i = target.addImage(source.name);
        i->copyFieldsFrom(source);
        return i;
    }
    case ObjectKind::View: {
        const auto& sv = static_cast<const View&>(source);
        View* v = target.addView(Resolve(sv.block, from, target));
        v->copyFieldsFrom(source);
        return v;
    }
    default: return nullptr;
    }
}

// The copy belongs to the local pointer until addEntity takes it, so a refusal frees it and leaves
// `target` as it was. Layers, linetypes and blocks that Retarget or Resolve brought over before
// the refusal remain in the target drawing.
Entity* CloneEntity(const Entity& source, Block& target)
{
    Drawing* to = target.drawing();
    const Drawing* from = source.drawing();
    if (!to)
        return nullptr;
    std::unique_ptr<Entity> copy = source.clone();
    if (from != to) {
        Retarget(*copy, source, from, *to);
        if (source.type() == kBlockRef) {
            const auto& sref = static_cast<const BlockRefEntity&>(source);
            auto& cref = static_cast<BlockRefEntity&>(*copy);
            cref.blockShown = Resolve(sref.blockShown, from, *to);
            // Attributes hang on the reference and not in the block's list, so their handles must
            // be retargeted one by one, paired by position.
            for (int i = 0; i < cref.attributes.size() && i < sref.attributes.size(); ++i)
                Retarget(*cref.attributes[i], *sref.attributes[i], from, *to);
        }
    }
    // Checked within one drawing as well: cloning a reference to B into B itself is refused here.
    // A reference whose block did not resolve shows nothing and passes.
    if (copy->type() == kBlockRef) {
        const Block* shown = to->block(static_cast<BlockRefEntity&>(*copy).blockShown);
        if (shown && !ReferenceAllowed(target, *shown)) {
            TheEngine().setError(kErrorCycle);
            return nullptr;
        }
    }
    // Without defaults, or the current layer and linetype would replace the ones just copied.
    return to->addEntity(&target, std::move(copy), false);
}

int CopyBlocksBetween(Drawing& source, Drawing& target, const QString& name)
{
    // Within one drawing each block would be its own namesake: emptied first, then refilled from
    // nothing.
    if (&source == &target)
        return 0;
    QVector<const Block*> blocks;
    for (const TableObject* o : source.table(kBlocks)) {
        const auto* b = static_cast<const Block*>(o);
        if (b == source.modelSpace())
            continue;
        if (!name.isEmpty() && b->name != name)
            continue;
        blocks.push_back(b);
    }
    // Shells first, so that nested references find their block by name and
    // same-named blocks keep their handle (their references follow).
    QVector<Block*> shells;
    for (const Block* sb : blocks) {
        auto* tb = static_cast<Block*>(target.findByName(kBlocks, sb->name));
        if (tb == target.modelSpace())
            tb = nullptr;   // never refill the model space
        // The existing block is reused so that references to its handle show the new content. Its
        // id is saved around copyFieldsFrom, so it also keeps its number in the target.
        if (tb) {
            EmptyBlock(*tb);
            const int keepId = tb->id;
            tb->copyFieldsFrom(*sb);
            tb->id = keepId;
        } else {
            tb = target.addBlock(sb->name, sb->baseX, sb->baseY);
            tb->copyFieldsFrom(*sb);
        }
        shells.push_back(tb);
    }
    // shells[i] belongs to blocks[i]. Filling may bring in further blocks that are not counted:
    // with name "A", A showing B and an empty target, both arrive but the answer is 1.
    for (int i = 0; i < blocks.size(); ++i)
        FillBlockFrom(*blocks[i], *shells[i]);
    target.touch();
    return int(shells.size());
}

// Must list the same kinds as the branches of ExplodeEntity, which returns 0 for the others.
bool Explodable(const Entity& entity)
{
    return entity.type() == kBlockRef || entity.type() == kPolyline || entity.type() == kRoadPlan;
}

// An answer of 0 does not always mean that nothing happened: a reference with neither content nor
// visible attributes yields no pieces but is erased all the same.
int ExplodeEntity(Entity& entity)
{
    Drawing* d = entity.drawing();
    Block* owner = entity.block();
    if (!d || !owner || entity.erased)
        return 0;
    int made = 0;
    // Moves on with each piece, so the pieces take the source's position in their own order: X,
    // ref, Y becomes X, ref, p1, p2, Y, and then loses ref.
    Entity* after = &entity;
    auto place = [&](std::unique_ptr<Entity> piece) {
        Entity* e = d->addEntity(owner, std::move(piece), false, after);
        if (e) {
            after = e;
            ++made;
        }
    };
    if (entity.type() == kBlockRef) {
        auto& ref = static_cast<BlockRefEntity&>(entity);
        const Block* shown = ref.shownBlock();
        const Layer* zero = d->layerZero();
        if (shown) {
            const QTransform t = ref.placement();
            for (const Entity* e = shown->first(); e; e = e->next) {
                if (e->type() == kAttribute)
                    continue;   // the reference's attributes stand for the definitions
                std::unique_ptr<Entity> c = e->clone();
                c->transform(t);
                if (zero && c->layer == zero->handle())
                    c->layer = ref.layer;
                if (c->color.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0)
                    c->color = ref.color;
                place(std::move(c));
            }
        }
        // Runs even when the reference shows no block. An attribute's place is copied as it
        // stands, while the block's content goes through `t`.
        for (const AttributeEntity* a : ref.attributes) {
            if (a->invisible)
                continue;
            auto text = std::make_unique<TextEntity>();
            text->layer = a->layer;
            text->color = a->color;
            text->data = a->data;
            text->place = a->place;
            place(std::move(text));
        }
        d->eraseEntity(&entity);
        return made;
    }
    if (entity.type() == kPolyline) {
        auto& pl = static_cast<PolylineEntity&>(entity);
        const QVector<Vertex*>& items = pl.vertices.items;
        for (const PolylineEntity::Path& path : PolylineEntity::PathsOf(items)) {
            for (int i = path.first; i <= path.last; ++i) {
                // A closed path gets one more piece, from its last vertex to its first. Vertices
                // 0, 1, 2 give 0-1, 1-2 and 2-0 when closed, and only the first two when open. A
                // single vertex gives none.
                const Vertex* b = i < path.last ? items[i + 1] : (pl.closed && path.last > path.first ? items[path.first] : nullptr);
                if (!b)
                    break;
                const Vertex* a = items[i];
                place(PieceOf(pl, a->point(), a->z, b->point(), b->z, a->bulge));
            }
        }
        // Erased only after the pieces are placed, because they are read from the entity and
        // inserted behind it.
        d->eraseEntity(&entity);
        return made;
    }
    if (entity.type() == kRoadPlan) {
        const auto& plan = static_cast<RoadPlanEntity&>(entity);
        const QVector<AlignmentPoint> a = plan.alignment();
        for (int i = 0; i + 1 < a.size(); ++i) {
            std::unique_ptr<Entity> piece = PieceOf(plan, a[i].point, plan.z, a[i + 1].point, plan.z, a[i].bulge);
            piece->z = plan.z;
            place(std::move(piece));
        }
        d->eraseEntity(&entity);
        return made;
    }
    return 0;
}

} // namespace engine
