// ApiRoadPlan.cpp: road plan vertices, their curves, and the chainage of
// points along the alignment (geometry in engine/model/RoadPlan.h).
#include "engine/api/ApiCommon.h"

#include "engine/model/RoadPlan.h"

#include <cmath>

using namespace engine;
using namespace engine::api;

namespace {

// Looks up for reading and does not ask whether the drawing is held. Each entry point that changes
// a plan must call ChangeRefused itself before its first write.
RoadPlanEntity* PlanOf(LcHandle h)
{
    return static_cast<RoadPlanEntity*>(EntityOfType(h, kRoadPlan));
}

RoadVertex* RoadVertexOf(LcHandle h)
{
    RoadVertex* v = Handles().findAs<RoadVertex>(h, ObjectKind::RoadVertex);
    // A vertex counts only while its plan still lists it; a handle that resolves to a vertex taken
    // out of the plan gives null. Callers can therefore use v->plan without testing it.
    return v && v->plan && v->plan->indexOf(v) >= 0 ? v : nullptr;
}

// The vertex of `plan` at `index`, or 0.
LcHandle VertexAt(const RoadPlanEntity* plan, qsizetype index)
{
    return plan && index >= 0 && index < plan->vertices.size() ? plan->vertices[index]->handle() : 0;
}

// The vertex `step` places from hVer in hRPlan (0 when hVer is not one of its vertices).
LcHandle Neighbour(LcHandle hRPlan, LcHandle hVer, int step)
{
    const RoadPlanEntity* plan = PlanOf(hRPlan);
    const RoadVertex* v = RoadVertexOf(hVer);
    if (!plan || !v || v->plan != plan)
        return 0;
    // Position is taken as the index in the plan's list. Stepping off either end needs no test
    // here: from position 0 a step of -1 asks for index -1, and VertexAt answers 0.
    return VertexAt(plan, v->position + step);
}

} // namespace

extern "C" {

LCAPI LcHandle lcRPlanAddVer(LcHandle hRPlan, double x, double y)
{
    return Guard<LcHandle>(0, [&] {
        RoadPlanEntity* plan = PlanOf(hRPlan);
        if (!plan || ChangeRefused(plan) || !std::isfinite(x) || !std::isfinite(y))
            return LcHandle(0);
        RoadVertex* v = plan->addVertex(x, y);
        Changed(plan);
        return v->handle();
    });
}

LCAPI LcBool lcRPlanSetCurve(LcHandle hVer, double radius)
{
    return Guard<LcBool>(0, [&] {
        RoadVertex* v = RoadVertexOf(hVer);
        // Radius 0 is accepted. The isfinite test is needed besides the sign test, because a NaN
        // compares false with 0 and would pass as not negative.
        if (!v || ChangeRefused(v->plan) || !std::isfinite(radius) || radius < 0)
            return 0;
        v->radius = radius;
        Changed(v->plan);
        return 1;
    });
}

LCAPI LcBool lcRPlanSetPos(LcHandle hVer, double x, double y)
{
    return Guard<LcBool>(0, [&] {
        RoadVertex* v = RoadVertexOf(hVer);
        if (!v || ChangeRefused(v->plan) || !std::isfinite(x) || !std::isfinite(y))
            return 0;
        v->x = x;
        v->y = y;
        // Changed gets the plan and not the vertex, since moving a vertex alters the alignment as
        // a whole.
        Changed(v->plan);
        return 1;
    });
}

LCAPI LcBool lcRPlanDeleteVer(LcHandle hRPlan, LcHandle hVer)
{
    return Guard<LcBool>(0, [&] {
        RoadPlanEntity* plan = PlanOf(hRPlan);
        RoadVertex* v = RoadVertexOf(hVer);
        // removeVertex comes last because it is the one test with an effect: it runs after both
        // handles are resolved and the change is allowed. After it succeeds v is not used again.
        if (!plan || !v || ChangeRefused(plan) || !plan->removeVertex(v))
            return 0;
        Changed(plan);
        return 1;
    });
}

LCAPI LcHandle lcRPlanGetFirstVer(LcHandle hRPlan)
{
    return Guard<LcHandle>(0, [&] { return VertexAt(PlanOf(hRPlan), 0); });
}

LCAPI LcHandle lcRPlanGetNextVer(LcHandle hRPlan, LcHandle hVer)
{
    return Guard<LcHandle>(0, [&] { return Neighbour(hRPlan, hVer, 1); });
}

LCAPI LcHandle lcRPlanGetLastVer(LcHandle hRPlan)
{
    return Guard<LcHandle>(0, [&] {
        const RoadPlanEntity* plan = PlanOf(hRPlan);
        // An empty plan gives index -1, which VertexAt turns into 0; this works because the size
        // is signed. The null test has to come first, as the size is read before VertexAt could
        // check the plan.
        return plan ? VertexAt(plan, plan->vertices.size() - 1) : LcHandle(0);
    });
}

LCAPI LcHandle lcRPlanGetPrevVer(LcHandle hRPlan, LcHandle hVer)
{
    return Guard<LcHandle>(0, [&] { return Neighbour(hRPlan, hVer, -1); });
}

LCAPI LcHandle lcRPlanGetVer(LcHandle hRPlan, int32_t index)
{
    return Guard<LcHandle>(0, [&] { return VertexAt(PlanOf(hRPlan), index); });
}

LCAPI LcBool lcRPlanGetPoint(LcHandle hRPlan, double dist, double* x, double* y, double* angle)
{
    return Guard<LcBool>(0, [&] {
        const RoadPlanEntity* plan = PlanOf(hRPlan);
        QPointF p;
        double direction = 0;
        // When pointAt fails, the caller's variables keep their old values; the result goes
        // through locals first. Each output pointer may be null, for instance when just the angle
        // is wanted.
        if (!plan || !plan->pointAt(dist, p, direction))
            return 0;
        if (x) *x = p.x();
        if (y) *y = p.y();
        if (angle) *angle = direction;
        return 1;
    });
}

// The reverse of lcRPlanGetPoint: from a point to its distance along the plan and its offset from
// it. On 0 neither output is written.
LCAPI LcBool lcRPlanGetDist(LcHandle hRPlan, double x, double y, double* dist, double* offset)
{
    return Guard<LcBool>(0, [&] {
        const RoadPlanEntity* plan = PlanOf(hRPlan);
        double chainage = 0, side = 0;
        if (!plan || !plan->nearest(QPointF(x, y), chainage, side))
            return 0;
        if (dist) *dist = chainage;
        if (offset) *offset = side;
        return 1;
    });
}

} // extern "C"
