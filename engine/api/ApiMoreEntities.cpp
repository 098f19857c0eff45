// ApiMoreEntities.cpp: entry points that add the entity kinds the program
// never creates itself (lines, circles, arcs, ellipses, multi-line texts,
// attribute definitions, faces, multilines, and the kinds without a model class of their own:
// construction lines, Windows-font and arc texts, images, viewports, Bezier
// curves, dimensions, leaders), and road plans. Drawings loaded from files
// and the engine's own drawing commands hold such entities; these entry
// points give the same entities to the engine's callers and tests.
//
// Each answers the new entity's handle (added on the drawing's current layer
// at the end of the block), 0 for an unknown block. The kinds without a model
// class keep every property written to them; their geometry is set with
// lcPropPutFloat after the call.
#include "engine/api/ApiCommon.h"

#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/model/RoadPlan.h"

#include <cmath>

using namespace engine;
using namespace engine::api;

namespace {

LcHandle AddTo(LcHandle hBlock, std::unique_ptr<Entity> entity)
{
    Block* b = BlockToChange(hBlock);
    if (!b)
        return 0;
    Entity* e = b->drawing()->addEntity(b, std::move(entity));
    return e ? e->handle() : 0;
}

LcHandle AddGeneric(LcHandle hBlock, int type)
{
    return Guard<LcHandle>(0, [&] { return AddTo(hBlock, std::make_unique<GenericEntity>(type)); });
}

bool Finite(std::initializer_list<double> values)
{
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

extern "C" {

LCAPI LcHandle lcBlockAddLine(LcHandle hBlock, double x0, double y0, double x1, double y1)
{
    return Guard<LcHandle>(0, [&] {
        if (!Finite({x0, y0, x1, y1}))
            return LcHandle(0);
        auto l = std::make_unique<LineEntity>();
        l->x1 = x0;
        l->y1 = y0;
        l->x2 = x1;
        l->y2 = y1;
        return AddTo(hBlock, std::move(l));
    });
}

LCAPI LcHandle lcBlockAddCircle(LcHandle hBlock, double x, double y, double radius)
{
    return Guard<LcHandle>(0, [&] {
        if (!Finite({x, y, radius}) || radius < 0)
            return LcHandle(0);
        auto c = std::make_unique<CircleEntity>();
        c->cx = x;
        c->cy = y;
        c->radius = radius;
        return AddTo(hBlock, std::move(c));
    });
}

// startAngle and sweep in radians, sweep signed (positive counter-clockwise).
LCAPI LcHandle lcBlockAddArc(LcHandle hBlock, double x, double y, double radius, double startAngle, double sweep)
{
    return Guard<LcHandle>(0, [&] {
        if (!Finite({x, y, radius, startAngle, sweep}) || radius < 0)
            return LcHandle(0);
        auto a = std::make_unique<ArcEntity>();
        a->cx = x;
        a->cy = y;
        a->radius = radius;
        a->startAngle = startAngle;
        a->sweep = sweep;
        return AddTo(hBlock, std::move(a));
    });
}

// A whole ellipse: centre, the two radii and the rotation of the major axis.
LCAPI LcHandle lcBlockAddEllipse(LcHandle hBlock, double x, double y, double major, double minor, double rotation)
{
    return Guard<LcHandle>(0, [&] {
        if (!Finite({x, y, major, minor, rotation}))
            return LcHandle(0);
        auto e = std::make_unique<EllipseEntity>();
        e->cx = x;
        e->cy = y;
        e->major = major;
        e->minor = minor;
        e->rotation = rotation;
        return AddTo(hBlock, std::move(e));
    });
}

// (x, y): the lower-left corner; width 0: the longest line's width.
LCAPI LcHandle lcBlockAddMText(LcHandle hBlock, LcText text, double x, double y, double width, double height,
                               double angle)
{
    return Guard<LcHandle>(0, [&] {
        if (!Finite({x, y, width, height, angle}))
            return LcHandle(0);
        auto m = std::make_unique<MTextEntity>();
        m->text = FromText(text);
        m->x = x;
        m->y = y;
        m->boxWidth = width;
        m->height = height;
        m->angle = angle;
        return AddTo(hBlock, std::move(m));
    });
}

// An attribute definition: tag, prompt and default value, insertion point,
// height and angle (radians); refused for an empty tag or a height not above 0.
LCAPI LcHandle lcBlockAddAttDef(LcHandle hBlock, LcText tag, LcText prompt, LcText defValue, double x, double y,
                                double height, double angle)
{
    return Guard<LcHandle>(0, [&] {
        const QString name = FromText(tag).trimmed();
        if (!Finite({x, y, height, angle}) || !(height > 0) || name.isEmpty()) {
            TheEngine().setError(kErrorArgument);
            return LcHandle(0);
        }
        auto a = std::make_unique<AttributeEntity>();
        a->tag = name;
        a->prompt = FromText(prompt);
        a->place.text = FromText(defValue);
        a->place.x = x;
        a->place.y = y;
        a->place.height = height;
        a->place.angle = angle;
        return AddTo(hBlock, std::move(a));
    });
}

// Corners written afterwards (3921 to 3932).
LCAPI LcHandle lcBlockAddFace(LcHandle hBlock)
{
    return Guard<LcHandle>(0, [&] { return AddTo(hBlock, std::make_unique<FaceEntity>()); });
}

LCAPI LcHandle lcBlockAddMline(LcHandle hBlock, LcBool closed)
{
    return Guard<LcHandle>(0, [&] {
        auto m = std::make_unique<MlineEntity>();
        m->closed = closed != 0;
        return AddTo(hBlock, std::move(m));
    });
}

// Appends a vertex after hAfter (0: at the end); answers it.
LCAPI LcHandle lcMlineAddVer(LcHandle hMline, LcHandle hAfter, double x, double y)
{
    return Guard<LcHandle>(0, [&] {
        auto* m = static_cast<MlineEntity*>(EntityOfTypeToChange(hMline, kMline));
        if (!m || !Finite({x, y}))
            return LcHandle(0);
        Vertex* v = m->vertices.add(m, VertexOf(hAfter), x, y);
        Changed(m);
        return v->handle();
    });
}

LCAPI LcHandle lcBlockAddXline(LcHandle hBlock)
{
    return AddGeneric(hBlock, kXline);
}

LCAPI LcHandle lcBlockAddTextWin(LcHandle hBlock)
{
    return AddGeneric(hBlock, kWinText);
}

LCAPI LcHandle lcBlockAddArcText(LcHandle hBlock)
{
    return AddGeneric(hBlock, kArcText);
}

LCAPI LcHandle lcBlockAddImageRef(LcHandle hBlock)
{
    return AddGeneric(hBlock, kImageRef);
}

LCAPI LcHandle lcBlockAddEcw(LcHandle hBlock)
{
    return AddGeneric(hBlock, kEcw);
}

LCAPI LcHandle lcBlockAddViewport(LcHandle hBlock)
{
    return AddGeneric(hBlock, kViewport);
}

LCAPI LcHandle lcBlockAddBezier(LcHandle hBlock)
{
    return AddGeneric(hBlock, kBezier);
}

LCAPI LcHandle lcBlockAddLeader(LcHandle hBlock)
{
    return AddGeneric(hBlock, kLeader);
}

// Vertices through lcRPlanAddVer (ApiRoadPlan.cpp).
LCAPI LcHandle lcBlockAddRPlan(LcHandle hBlock)
{
    return Guard<LcHandle>(0, [&] { return AddTo(hBlock, std::make_unique<RoadPlanEntity>()); });
}

LCAPI LcHandle lcBlockAddDimRot(LcHandle hBlock)
{
    return AddGeneric(hBlock, kDimRot);
}

LCAPI LcHandle lcBlockAddDimAli(LcHandle hBlock)
{
    return AddGeneric(hBlock, kDimAli);
}

LCAPI LcHandle lcBlockAddDimOrd(LcHandle hBlock)
{
    return AddGeneric(hBlock, kDimOrd);
}

LCAPI LcHandle lcBlockAddDimRad(LcHandle hBlock)
{
    return AddGeneric(hBlock, kDimRad);
}

LCAPI LcHandle lcBlockAddDimDia(LcHandle hBlock)
{
    return AddGeneric(hBlock, kDimDia);
}

LCAPI LcHandle lcBlockAddDimAng(LcHandle hBlock)
{
    return AddGeneric(hBlock, kDimAng);
}

} // extern "C"
