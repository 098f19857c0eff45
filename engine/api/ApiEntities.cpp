// ApiEntities.cpp: views, entity creation, block walks, selection and the
// entity functions.
#include "engine/api/ApiCommon.h"

#include <cmath>

using namespace engine;
using namespace engine::api;

namespace {

LcHandle HandleOf(const Object* o)
{
    return o ? o->handle() : 0;
}

// Block of a live-entity walk: the entity must be live and in that block.
Entity* LiveIn(LcHandle hBlock, LcHandle hEnt)
{
    // EntityOf also finds erased entities, so the flag is tested here. The block is compared by
    // handle, which keeps a walk from crossing into another block when the caller mixes up its
    // handles.
    Entity* e = EntityOf(hEnt);
    return e && !e->erased && e->block() && e->block()->handle() == hBlock ? e : nullptr;
}

} // namespace

extern "C" {

// ---------------------------------------------------------------- views

LCAPI LcBool lcViewRegen(LcHandle hView, LcHandle hEnt)
{
    // The view only serves to find the drawing: the request goes to the drawing as a whole, with
    // `hEnt` passed on as the object to refresh.
    return Guard<LcBool>(0, [&] {
        View* v = ViewOf(hView);
        if (!v || !v->drawing())
            return 0;
        RequestRegen(*v->drawing(), hEnt);
        return 1;
    });
}

// ---------------------------------------------------------------- creation

LCAPI LcHandle lcBlockAddPoint(LcHandle hBlock, double x, double y)
{
    return Guard<LcHandle>(0, [&] {
        Block* b = BlockToChange(hBlock);
        if (!b)
            return LcHandle(0);
        auto p = std::make_unique<PointEntity>();
        p->x = x;
        p->y = y;
        // The drawing's point mode and size are taken at creation, so the point starts out with
        // the settings in force now.
        p->mode = b->drawing()->pointMode;
        p->size = b->drawing()->pointSize;
        return HandleOf(b->drawing()->add(b, std::move(p)));
    });
}

// The polyline starts without vertices; only its closed and filled flags are set here.
LCAPI LcHandle lcBlockAddPolyline(LcHandle hBlock, int32_t, LcBool closed, LcBool filled)
{
    return Guard<LcHandle>(0, [&] {
        Block* b = BlockToChange(hBlock);
        if (!b)
            return LcHandle(0);
        auto p = std::make_unique<PolylineEntity>();
        p->closed = closed != 0;
        p->filled = filled != 0;
        return HandleOf(b->drawing()->add(b, std::move(p)));
    });
}

// The entity stores its centre, so a corner has to be converted. `angle` is in radians, as
// std::cos takes it. With flag 0, corner (0, 0), width 4 and height 2, angle 0 gives the centre
// (2, 1), and a quarter turn gives (-1, 2). With any other flag, (x, y) already is the centre.
LCAPI LcHandle lcBlockAddRect(LcHandle hBlock, double x, double y, double width, double height, double angle,
                              int32_t flag)
{
    return Guard<LcHandle>(0, [&] {
        Block* b = BlockToChange(hBlock);
        if (!b)
            return LcHandle(0);
        auto r = std::make_unique<RectEntity>();
        r->width = width;
        r->height = height;
        r->angle = angle;
        if (flag == 0) {
            // (x, y) is the lower-left corner; the rectangle turns about it.
            const double c = std::cos(angle), s = std::sin(angle);
            r->cx = x + c * width / 2 - s * height / 2;
            r->cy = y + s * width / 2 + c * height / 2;
        } else {
            r->cx = x;
            r->cy = y;
        }
        return HandleOf(b->drawing()->add(b, std::move(r)));
    });
}

LCAPI LcHandle lcBlockAddText2(LcHandle hBlock, LcText text, double x, double y, int32_t align, double height,
                               double widthFactor, double angle, double last)
{
    return Guard<LcHandle>(0, [&] {
        Block* b = BlockToChange(hBlock);
        if (!b)
            return LcHandle(0);
        auto t = std::make_unique<TextEntity>();
        t->place.text = FromText(text);
        t->place.x = x;
        t->place.y = y;
        // An alignment outside 0 to 8 falls back to 0, and a width factor of zero or less to 1, so
        // odd input still gives a text entity. `last` is the oblique angle.
        t->place.align = align >= 0 && align <= 8 ? align : 0;
        t->place.height = height;
        t->place.widthFactor = widthFactor > 0 ? widthFactor : 1.0;
        t->place.angle = angle;
        t->place.oblique = last;
        return HandleOf(b->drawing()->add(b, std::move(t)));
    });
}

// Places a reference to a block of the same drawing; a block of another drawing is not found and
// counts as an argument error. Refusal, bad argument and cycle are tested in that order, each with
// its own error code, before anything is created.
LCAPI LcHandle lcBlockAddBlockRef(LcHandle hBlock, LcHandle hBlockShown, double x, double y, double scale,
                                  double angle)
{
    return Guard<LcHandle>(0, [&] {
        Block* b = BlockOf(hBlock);
        if (ChangeRefused(b))
            return LcHandle(0);
        Block* shown = b ? b->drawing()->block(hBlockShown) : nullptr;
        if (!b || !shown) {
            TheEngine().setError(kErrorArgument);
            return LcHandle(0);
        }
        // A block that contained itself, directly or through others, could never be drawn to an
        // end. ReadInto makes the same demand of files.
        if (!ReferenceAllowed(*b, *shown)) {
            TheEngine().setError(kErrorCycle);
            return LcHandle(0);
        }
        auto r = std::make_unique<BlockRefEntity>();
        r->blockShown = hBlockShown;
        r->x = x;
        r->y = y;
        // One scale serves both axes. Zero would flatten the reference to nothing and becomes 1;
        // negative values are kept.
        r->scaleX = r->scaleY = scale != 0 ? scale : 1.0;
        r->angle = angle;
        BlockRefEntity* added = b->drawing()->add(b, std::move(r));
        // Like an insertion by the user: one attribute per definition, with its default.
        if (added)
            added->addDefinedAttributes(*shown);
        return HandleOf(added);
    });
}

// A blank pattern name means SOLID and a zero scale means 1. Only the pattern is set here, no
// boundary.
LCAPI LcHandle lcBlockAddHatch(LcHandle hBlock, LcText patternName, LcText patternFile, double scale, double angle)
{
    return Guard<LcHandle>(0, [&] {
        Block* b = BlockToChange(hBlock);
        if (!b)
            return LcHandle(0);
        auto h = std::make_unique<HatchEntity>();
        const QString name = FromText(patternName).trimmed();
        h->pattern = name.isEmpty() ? QStringLiteral("SOLID") : name;
        h->patternFile = FromText(patternFile);
        h->scale = scale != 0 ? scale : 1.0;
        h->angle = angle;
        return HandleOf(b->drawing()->add(b, std::move(h)));
    });
}

// The clone goes to the target block, which may belong to another drawing than the source. Only
// the target is changed, so only its hold counts. Entities that follow a block reference cannot be
// cloned by themselves.
LCAPI LcHandle lcBlockAddClone(LcHandle hBlock, LcHandle hEnt)
{
    return Guard<LcHandle>(0, [&] {
        Block* b = BlockToChange(hBlock);
        Entity* e = EntityOf(hEnt);
        if (!b || !e || e->followsReference())
            return LcHandle(0);
        return HandleOf(CloneEntity(*e, *b));
    });
}

// ---------------------------------------------------------------- walks and selection

LCAPI LcHandle lcBlockGetFirstEnt(LcHandle hBlock)
{
    return Guard<LcHandle>(0, [&] {
        Block* b = BlockOf(hBlock);
        return b ? HandleOf(b->first()) : LcHandle(0);
    });
}

// Gives 0 at the end of the block and also when `hEnt` has been erased or belongs to another
// block. A loop that erases must therefore fetch the next handle before it erases the current one.
LCAPI LcHandle lcBlockGetNextEnt(LcHandle hBlock, LcHandle hEnt)
{
    return Guard<LcHandle>(0, [&] {
        Entity* e = LiveIn(hBlock, hEnt);
        return e ? HandleOf(e->next) : LcHandle(0);
    });
}

LCAPI LcBool lcBlockUnselect(LcHandle hBlock)
{
    return Guard<LcBool>(0, [&] {
        Block* b = BlockOf(hBlock);
        if (!b)
            return 0;
        b->unselectAll();
        return 1;
    });
}

// With `hEnt` 0 the whole block is selected or unselected. Selecting is not treated as a change to
// the drawing, so it also works while the drawing is held.
LCAPI LcBool lcBlockSelectEnt(LcHandle hBlock, LcHandle hEnt, LcBool on)
{
    return Guard<LcBool>(0, [&] {
        Block* b = BlockOf(hBlock);
        if (!b)
            return 0;
        if (hEnt == 0) {
            if (on)
                for (Entity* e = b->first(); e; e = e->next)
                    b->select(e, true);
            else
                b->unselectAll();
            return 1;
        }
        Entity* e = LiveIn(hBlock, hEnt);
        if (!e)
            return 0;
        b->select(e, on != 0);
        return 1;
    });
}

LCAPI LcBool lcBlockSelMove(LcHandle hBlock, double dx, double dy, int32_t, int32_t)
{
    return Guard<LcBool>(0, [&] {
        Block* b = BlockToChange(hBlock);
        if (!b)
            return 0;
        const QTransform t = QTransform::fromTranslate(dx, dy);
        // The selection walk keeps its position inside the block. This loop uses that same
        // position, so a walk the caller began with lcBlockGetFirstSel has to be started anew
        // after a move.
        for (Entity* e = b->firstSelected(); e; e = b->nextSelected())
            e->transform(t);
        b->drawing()->touch();
        return 1;
    });
}

LCAPI LcHandle lcBlockGetFirstSel(LcHandle hBlock)
{
    return Guard<LcHandle>(0, [&] {
        Block* b = BlockOf(hBlock);
        return b ? HandleOf(b->firstSelected()) : LcHandle(0);
    });
}

// Continues from the position kept in the block, so two walks over the same block's selection
// cannot run side by side.
LCAPI LcHandle lcBlockGetNextSel(LcHandle hBlock)
{
    return Guard<LcHandle>(0, [&] {
        Block* b = BlockOf(hBlock);
        return b ? HandleOf(b->nextSelected()) : LcHandle(0);
    });
}

// ---------------------------------------------------------------- entity functions

LCAPI int32_t lcEntErase(LcHandle hEnt, LcBool regenerate)
{
    return Guard<int32_t>(0, [&] {
        Entity* e = EntityToChange(hEnt);
        Drawing* d = e ? e->drawing() : nullptr;
        if (!d || !d->eraseEntity(e))
            return 0;
        // Entity handles still resolve after erasing, so `hEnt` can name what has to vanish from
        // the views. Without `regenerate` no refresh is requested, which suits a caller that
        // erases many and refreshes once.
        if (regenerate)
            RequestRegen(*d, hEnt);
        return 1;
    });
}

// Turns a live entity about (x, y). Erased ones are refused, so what was erased keeps its last
// shape.
LCAPI LcBool lcEntRotate(LcHandle hEnt, double x, double y, double angle)
{
    return Guard<LcBool>(0, [&] {
        Entity* e = EntityToChange(hEnt);
        if (!e || e->erased)
            return 0;
        e->transform(RotationAbout(x, y, angle));
        Changed(e);
        return 1;
    });
}

LCAPI LcBool lcEntExplode(LcHandle hEnt, int32_t)
{
    return Guard<LcBool>(0, [&] {
        Entity* e = EntityToChange(hEnt);
        if (!e || e->erased)
            return 0;
        // Asked before the explosion, because afterwards the entity may no longer be in a state to
        // answer. The result tells whether the entity was of an explodable sort, not how many
        // parts came out.
        const bool explodable = Explodable(*e);
        ExplodeEntity(*e);
        return explodable ? 1 : 0;
    });
}

LCAPI LcBool lcEntToBottom(LcHandle hEnt)
{
    return Guard<LcBool>(0, [&] {
        Entity* e = EntityToChange(hEnt);
        if (!e || e->erased || !e->block() || e->followsReference())
            return 0;
        Block* b = e->block();
        // The entity must leave the chain before it is put at the front, or its links would be
        // overwritten while its neighbours still point to it. The front of the list is the bottom,
        // so lcBlockGetFirstEnt returns this entity next. One that follows a reference has no
        // place of its own to move and is refused.
        b->unlink(e);
        b->prepend(e);
        Changed(e);
        return 1;
    });
}

LCAPI LcBool lcEntUpdate(LcHandle hEnt)
{
    return Guard<LcBool>(0, [&] {
        Entity* e = EntityToChange(hEnt);
        if (!e || !e->drawing())
            return 0;
        // Vertex writes have dropped what no longer matches; a refresh keeps
        // the rest (a spline definition among it).
        if (e->type() == kPolyline)
            static_cast<PolylineEntity*>(e)->shownChanged();
        RequestRegen(*e->drawing(), hEnt);
        return 1;
    });
}

// Copies the general properties, such as layer, colour, line weight and attached data, from one
// entity to another; the geometry stays. The two may belong to different drawings.
LCAPI LcBool lcEntCopyBase(LcHandle hTarget, LcHandle hSource)
{
    return Guard<LcBool>(0, [&] {
        Entity* t = EntityToChange(hTarget);
        const Entity* s = EntityOf(hSource);
        if (!t || !s || !t->drawing())
            return 0;
        Drawing* td = t->drawing();
        const Drawing* sd = s->drawing();
        // Handles mean something only within their own drawing. In the same drawing they are used
        // as they are; otherwise the object's counterpart in the target drawing is looked up, and
        // 0 comes back if there is none.
        auto resolve = [&](Handle h) -> Handle {
            if (sd == td || !sd)
                return h;
            const TableObject* o = sd->findTableObject(h);
            const TableObject* r = o ? ResolveInDrawing(*o, *td) : nullptr;
            return r ? r->handle() : 0;
        };
        // A layer that does not resolve leaves the target on its present one, so an entity is not
        // left without a layer. The linetype has no such test and may become 0.
        if (Handle l = resolve(s->layer))
            t->layer = l;
        t->linetype = resolve(s->linetype);
        t->color = s->color;
        t->lineWeight = s->lineWeight;
        t->linetypeScale = s->linetypeScale;
        t->data = s->data;
        t->userData = s->userData;
        Changed(t);
        return 1;
    });
}

} // extern "C"
