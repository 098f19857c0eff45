// EntityFactory.cpp: the factory NewEntWrapper and the static per-class wrappers.
#include "drawing/wrappers/EntityFactory.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/Curves.h"
#include "drawing/wrappers/Dimensions.h"
#include "drawing/wrappers/OtherEntities.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/SimpleShapes.h"
#include "drawing/wrappers/Texts.h"

#include <type_traits>

namespace {

// The static wrappers: one of each class and one plain cEnt, built on first
// use and kept until the process ends.
struct StaticWrappers {
    // Rebound by every BindEntWrapper call whatever the entity's type, while the typed members
    // below change only when an entity of their own class is bound.
    cEnt Ent;
    cLine Line;
    cPline Pline;
    cCercle Cercle;
    cArc Arc;
    cBlockRef BlockRef;
    cPoint Point;
    cXline Xline;
    cEllipse Ellipse;
    cText Text;
    cWText WText;
    cImageRef ImageRef;
    cViewport Viewport;
    cRect Rect;
    cAtt Att;
    cECW Ecw;
    cMText MText;
    cArcText ArcText;
    cHatch Hatch;
    cBezier Bezier;
    cFace Face;
    cMline Mline;
    cDimRot DimRot;
    cDimAli DimAli;
    cDimOrd DimOrd;
    cDimRad DimRad;
    cDimDia DimDia;
    cDimAng DimAng;
    cLeader Leader;
    cRoadPlan RoadPlan;
    cTin Tin;

    // The static wrapper of the code's class, null outside the table.
    cEnt* OfType(int32_t code)
    {
        // The same type codes are listed again in NewEntWrapper. A new entity class needs a member
        // above, a case here, a case there, a pick in StaticEntWrapper and an explicit
        // instantiation, or the two routes to a wrapper disagree.
        switch (code) {
        case LC_ENT_LINE: return &Line;
        case LC_ENT_POLYLINE: return &Pline;
        case LC_ENT_CIRCLE: return &Cercle;
        case LC_ENT_ARC: return &Arc;
        case LC_ENT_BLOCKREF: return &BlockRef;
        case LC_ENT_POINT: return &Point;
        case LC_ENT_XLINE: return &Xline;
        case LC_ENT_ELLIPSE: return &Ellipse;
        case LC_ENT_TEXT: return &Text;
        case LC_ENT_TEXTWIN: return &WText;
        case LC_ENT_IMAGEREF: return &ImageRef;
        case LC_ENT_VIEWPORT: return &Viewport;
        case LC_ENT_RECT: return &Rect;
        case LC_ENT_ATTRIB: return &Att;
        case LC_ENT_ECW: return &Ecw;
        case LC_ENT_MTEXT: return &MText;
        case LC_ENT_ARCTEXT: return &ArcText;
        case LC_ENT_HATCH: return &Hatch;
        case LC_ENT_BEZIER: return &Bezier;
        case LC_ENT_FACE: return &Face;
        case LC_ENT_MLINE: return &Mline;
        case LC_ENT_DIMROT: return &DimRot;
        case LC_ENT_DIMALI: return &DimAli;
        case LC_ENT_DIMORD: return &DimOrd;
        case LC_ENT_DIMRAD: return &DimRad;
        case LC_ENT_DIMDIA: return &DimDia;
        case LC_ENT_DIMANG: return &DimAng;
        case LC_ENT_LEADER: return &Leader;
        case LC_ENT_ROADPLAN: return &RoadPlan;
        case LC_ENT_TIN: return &Tin;
        // Null tells BindEntWrapper that there is no typed wrapper to rebind.
        default: return nullptr;
        }
    }
};

// The function-local static is built by the first call, so no wrapper exists before it is needed.
// The language makes that construction happen once even with several threads, but the bindings
// inside are shared state with no lock: two threads binding the same class would overwrite each
// other's handle.
StaticWrappers& Wrappers()
{
    static StaticWrappers wrappers;
    return wrappers;
}

// Default-constructs the class and then binds it, so T needs a default constructor and not one
// that takes a handle. The returned pointer converts to the base type; the virtual destructor of
// cEnt lets it delete the derived object correctly.
template <class T>
std::unique_ptr<cEnt> Make(LcHandle handle)
{
    auto wrapper = std::make_unique<T>();
    wrapper->Bind(handle);
    return wrapper;
}

} // namespace

std::unique_ptr<cEnt> NewEntWrapper(LcHandle handle, int32_t& code)
{
    code = EntType(handle);
    switch (code) {
    case LC_ENT_LINE: return Make<cLine>(handle);
    case LC_ENT_POLYLINE: return Make<cPline>(handle);
    case LC_ENT_CIRCLE: return Make<cCercle>(handle);
    case LC_ENT_ARC: return Make<cArc>(handle);
    case LC_ENT_BLOCKREF: return Make<cBlockRef>(handle);
    case LC_ENT_POINT: return Make<cPoint>(handle);
    case LC_ENT_XLINE: return Make<cXline>(handle);
    case LC_ENT_ELLIPSE: return Make<cEllipse>(handle);
    case LC_ENT_TEXT: return Make<cText>(handle);
    case LC_ENT_TEXTWIN: return Make<cWText>(handle);
    case LC_ENT_IMAGEREF: return Make<cImageRef>(handle);
    case LC_ENT_VIEWPORT: return Make<cViewport>(handle);
    case LC_ENT_RECT: return Make<cRect>(handle);
    case LC_ENT_ATTRIB: return Make<cAtt>(handle);
    case LC_ENT_ECW: return Make<cECW>(handle);
    case LC_ENT_MTEXT: return Make<cMText>(handle);
    case LC_ENT_ARCTEXT: return Make<cArcText>(handle);
    case LC_ENT_HATCH: return Make<cHatch>(handle);
    case LC_ENT_BEZIER: return Make<cBezier>(handle);
    case LC_ENT_FACE: return Make<cFace>(handle);
    case LC_ENT_MLINE: return Make<cMline>(handle);
    case LC_ENT_DIMROT: return Make<cDimRot>(handle);
    case LC_ENT_DIMALI: return Make<cDimAli>(handle);
    case LC_ENT_DIMORD: return Make<cDimOrd>(handle);
    case LC_ENT_DIMRAD: return Make<cDimRad>(handle);
    case LC_ENT_DIMDIA: return Make<cDimDia>(handle);
    case LC_ENT_DIMANG: return Make<cDimAng>(handle);
    case LC_ENT_LEADER: return Make<cLeader>(handle);
    case LC_ENT_ROADPLAN: return Make<cRoadPlan>(handle);
    case LC_ENT_TIN: return Make<cTin>(handle);
    default: return nullptr;
    }
}

// The body stays in this source file because it needs the private wrapper set above. Other files
// see just the declaration and link to the instantiations listed below.
template <class T>
T& StaticEntWrapper()
{
    StaticWrappers& w = Wrappers();
    // The plain wrapper is answered directly because Ent is not among the members offered to pick.
    if constexpr (std::is_same_v<T, cEnt>) {
        return w.Ent;
    } else {
        // The one member of that class.
        T* found = nullptr;
        // Called with every typed member, but the assignment is compiled only where the member's
        // class is exactly T. With T = cArc, the call for Line has an empty body; without if
        // constexpr, storing a cLine address in a cArc pointer would not compile. decay_t strips
        // the reference that decltype gives for member, and without that no comparison would
        // match.
        auto pick = [&found](auto& member) {
            if constexpr (std::is_same_v<std::decay_t<decltype(member)>, T>)
                found = &member;
        };
        pick(w.Line), pick(w.Pline), pick(w.Cercle), pick(w.Arc), pick(w.BlockRef), pick(w.Point);
        pick(w.Xline), pick(w.Ellipse), pick(w.Text), pick(w.WText), pick(w.ImageRef), pick(w.Viewport);
        pick(w.Rect), pick(w.Att), pick(w.Ecw), pick(w.MText), pick(w.ArcText), pick(w.Hatch);
        pick(w.Bezier), pick(w.Face), pick(w.Mline), pick(w.DimRot), pick(w.DimAli), pick(w.DimOrd);
        pick(w.DimRad), pick(w.DimDia), pick(w.DimAng), pick(w.Leader), pick(w.RoadPlan), pick(w.Tin);
        // Relies on T having a member in the pick list above; for a class left out of it, found
        // would still be null here.
        return *found;
    }
}

// One instantiation for each class of the wrapper set. Using StaticEntWrapper from another file
// with a class not listed here compiles but fails at link time.
template cEnt& StaticEntWrapper<cEnt>();
template cLine& StaticEntWrapper<cLine>();
template cPline& StaticEntWrapper<cPline>();
template cCercle& StaticEntWrapper<cCercle>();
template cArc& StaticEntWrapper<cArc>();
template cBlockRef& StaticEntWrapper<cBlockRef>();
template cPoint& StaticEntWrapper<cPoint>();
template cXline& StaticEntWrapper<cXline>();
template cEllipse& StaticEntWrapper<cEllipse>();
template cText& StaticEntWrapper<cText>();
template cWText& StaticEntWrapper<cWText>();
template cImageRef& StaticEntWrapper<cImageRef>();
template cViewport& StaticEntWrapper<cViewport>();
template cRect& StaticEntWrapper<cRect>();
template cAtt& StaticEntWrapper<cAtt>();
template cECW& StaticEntWrapper<cECW>();
template cMText& StaticEntWrapper<cMText>();
template cArcText& StaticEntWrapper<cArcText>();
template cHatch& StaticEntWrapper<cHatch>();
template cBezier& StaticEntWrapper<cBezier>();
template cFace& StaticEntWrapper<cFace>();
template cMline& StaticEntWrapper<cMline>();
template cDimRot& StaticEntWrapper<cDimRot>();
template cDimAli& StaticEntWrapper<cDimAli>();
template cDimOrd& StaticEntWrapper<cDimOrd>();
template cDimRad& StaticEntWrapper<cDimRad>();
template cDimDia& StaticEntWrapper<cDimDia>();
template cDimAng& StaticEntWrapper<cDimAng>();
template cLeader& StaticEntWrapper<cLeader>();
template cRoadPlan& StaticEntWrapper<cRoadPlan>();
template cTin& StaticEntWrapper<cTin>();

cEnt BindEntWrapper(LcHandle handle)
{
    // The plain wrapper is bound first and unconditionally, then the typed one if the code is in
    // the table. Wrappers of other classes keep their earlier handles: after binding an arc and
    // then a line, the cArc wrapper still refers to that arc, so the type must be checked before a
    // typed wrapper is used.
    StaticWrappers& w = Wrappers();
    w.Ent.Bind(handle);
    if (cEnt* typed = w.OfType(EntType(handle)))
        typed->Bind(handle);
    // A separate object with its own copy of the handle, so later binds do not move it. Being a
    // plain cEnt, its virtual calls give the base behaviour; type-specific operations go through
    // the typed static wrapper.
    return cEnt(handle);
}

// The insertion point of a point-like or text entity is read through the
// static wrapper of its class, so it lives with them.
int32_t cEnt::GetInsertPoint(double& x, double& y, double& z) const
{
    z = 0.0;
    // A quick filter before the shared wrappers are touched: an entity of another geometry class
    // leaves here with the static bindings as they were.
    const int32_t geomClass = GetGeomClass();
    if (geomClass != kGeomPointLike && geomClass != kGeomText)
        return 0;
    // Must precede the StaticEntWrapper reads below, which would otherwise see the previously
    // bound entity. It also rebinds wrappers a caller may be using: a loop holding the static
    // cText on text A finds it on text B after asking B for its insertion point.
    BindEntWrapper(handle_);
    const int32_t code = GetType();
    switch (code) {
    case LC_ENT_POINT: {
        const cPoint& p = StaticEntWrapper<cPoint>();
        x = p.GetX();
        y = p.GetY();
        break;
    }
    case LC_ENT_BLOCKREF: {
        const cBlockRef& r = StaticEntWrapper<cBlockRef>();
        x = r.GetX();
        y = r.GetY();
        break;
    }
    case LC_ENT_CIRCLE: {
        const cCercle& c = StaticEntWrapper<cCercle>();
        x = c.GetCenterX();
        y = c.GetCenterY();
        break;
    }
    case LC_ENT_RECT: {
        const cRect& r = StaticEntWrapper<cRect>();
        x = r.GetX();
        y = r.GetY();
        break;
    }
    case LC_ENT_TEXT: {
        const cText& t = StaticEntWrapper<cText>();
        x = t.GetX();
        y = t.GetY();
        break;
    }
    case LC_ENT_TEXTWIN: {
        const cWText& t = StaticEntWrapper<cWText>();
        x = t.GetFloat3436();
        y = t.GetFloat3437();
        break;
    }
    // A point-like or text type without a case above ends here, with z at 0 and x and y unwritten.
    default:
        return 0;
    }
    // The height is a property common to the handled types, so it is read once through this
    // wrapper, after a case has matched.
    z = PropFloat(LC_PROP_ENT_Z);
    return code;
}
