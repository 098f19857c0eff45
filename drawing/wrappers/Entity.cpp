// Entity.cpp: the entity wrapper base, the type table, the factory and the
// static per-class wrappers.
#include "drawing/Entity.h"

#include "drawing/BlockRefs.h"
#include "drawing/Curves.h"
#include "drawing/Dimensions.h"
#include "drawing/EngineBinding.h"
#include "drawing/EngineIds.h"
#include "drawing/EntityIds.h"
#include "drawing/OtherEntities.h"
#include "drawing/Polylines.h"
#include "drawing/SimpleShapes.h"
#include "drawing/TableObjects.h"
#include "drawing/Texts.h"
#include "drawing/Utilities.h"

#include <type_traits>

// ---- Virtual operations: the base behaviour

double cEnt::GetArea() const
{
    return 0.0;
}

double cEnt::GetLength() const
{
    return 0.0;
}

int32_t cEnt::IsClosed() const
{
    return 0;
}

LcHandle cEnt::GetTextStyle() const
{
    return 0;
}

LcHandle cEnt::GetLeaderStyle() const
{
    return 0;
}

LcHandle cEnt::GetRefBlock() const
{
    return 0;
}

int32_t cEnt::Erase(int32_t flag)
{
    return lcEntErase(handle_, flag);
}

LcHandle cEnt::ToPolyline()
{
    return handle_;
}

LcHandle cEnt::GetHandle() const
{
    return handle_;
}

int32_t cEnt::SetZ(double)
{
    return 0;
}

int32_t cEnt::AddZ(double)
{
    return 0;
}

void cEnt::DrawInPixels(LcHandle, LcDeviceContext, int32_t, int32_t) {}

int32_t cEnt::GetExtents(double&, double&, double&, double&)
{
    return 0;
}

int32_t cEnt::Spare13(int32_t, int32_t)
{
    return 0;
}

int32_t cEnt::GetVertex(int32_t, double&, double&, double&, int32_t&)
{
    return -1;
}

int32_t cEnt::SetVertex(int32_t, int32_t, double, double, double)
{
    return -1;
}

int32_t cEnt::TransformPoints(TransformCallback)
{
    return -1;
}

void cEnt::Explode() {}

void cEnt::CopyProps(LcHandle source)
{
    const cEnt from(source);
    const cLayer layer(from.GetLayer());
    lcEntCopyBase(handle_, source);
    SetColor(from.GetColor());
    SetFillColor(layer.GetColor());
    SetId(from.GetId());
}

double cEnt::Compare(LcHandle, double&, double&, int32_t, double)
{
    return -10;
}

int32_t cEnt::SameGeometry(LcHandle, double)
{
    return -10;
}

void cEnt::ImportDependencies(LcHandle) {}

int32_t cEnt::ListAttributes(StringObjectList&)
{
    return 0;
}

// ---- Non-virtual members

int32_t cEnt::GetType() const
{
    return PropInt(LC_PROP_ENT_TYPE);
}

LcHandle cEnt::GetLayer() const
{
    return PropHandle(LC_PROP_ENT_LAYER);
}

void cEnt::SetLayer(LcHandle layer)
{
    PutHandle(LC_PROP_ENT_LAYER, layer);
}

LcHandle cEnt::GetBlock() const
{
    return PropHandle(LC_PROP_ENT_BLOCK);
}

LcHandle cEnt::GetDrawing() const
{
    return PropHandle(LC_PROP_ENT_DRAWING);
}

int32_t cEnt::GetUserData() const
{
    return PropInt(LC_PROP_ENT_USERDATA);
}

void cEnt::SetUserData(int32_t key)
{
    PutInt(LC_PROP_ENT_USERDATA, key);
}

int32_t cEnt::GetId() const
{
    return PropInt(LC_PROP_ENT_ID);
}

void cEnt::SetId(int32_t id)
{
    PutInt(LC_PROP_ENT_ID, id);
}

QString cEnt::GetColor() const
{
    return PropText(LC_PROP_ENT_COLOR);
}

void cEnt::SetColor(const QString& color)
{
    PutText(LC_PROP_ENT_COLOR, color);
}

int32_t cEnt::GetColorValue() const
{
    int32_t o1 = 0, o2 = 0, o3 = 0, o4 = 0, o5 = 0;
    return lcColorToVal(GetColor(), &o1, &o2, &o3, &o4, &o5);
}

void cEnt::SetFillColor(const QString& color)
{
    PutText(LC_PROP_ENT_FILLCOLOR, BlankToSpace(color));
}

int32_t cEnt::GetInt3001() const
{
    return PropInt(LC_PROP_ENT_INT_3001);
}

bool cEnt::GetBool3023() const
{
    return PropBool(LC_PROP_ENT_FLAG_3023);
}

QString cEnt::GetData() const
{
    return PropText(LC_PROP_ENT_DATA);
}

void cEnt::Select(int32_t flag)
{
    lcBlockSelectEnt(GetBlock(), handle_, flag);
}

void cEnt::ToBottom()
{
    lcEntToBottom(handle_);
}

void cEnt::Update()
{
    lcEntUpdate(handle_);
}

QString cEnt::GetTypeName() const
{
    return EntTypeName(GetType());
}

int32_t cEnt::GetGeomClass() const
{
    const int32_t code = GetType();
    if (code == LC_ENT_POLYLINE)
        return PropBool(LC_PROP_PLINE_CLOSED) ? kGeomClosed : kGeomLinear;
    if (code == LC_ENT_MLINE)
        return PropBool(LC_PROP_MLINE_CLOSED) ? kGeomClosed : kGeomLinear;
    return GeomClassOfType(code);
}

int32_t cEnt::GetInsertPoint(double& x, double& y, double& z) const
{
    z = 0.0;
    const int32_t geomClass = GetGeomClass();
    if (geomClass != kGeomPointLike && geomClass != kGeomText)
        return 0;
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
    default:
        return 0;
    }
    z = PropFloat(LC_PROP_ENT_Z);
    return code;
}

double cEnt::PropFloat(int32_t property) const
{
    return lcPropGetFloat(handle_, property);
}

void cEnt::PutFloat(int32_t property, double value)
{
    lcPropPutFloat(handle_, property, value);
}

int32_t cEnt::PropInt(int32_t property) const
{
    return lcPropGetInt(handle_, property);
}

void cEnt::PutInt(int32_t property, int32_t value)
{
    lcPropPutInt(handle_, property, value);
}

bool cEnt::PropBool(int32_t property) const
{
    return lcPropGetBool(handle_, property) != 0;
}

void cEnt::PutBool(int32_t property, bool value)
{
    lcPropPutBool(handle_, property, value);
}

LcHandle cEnt::PropHandle(int32_t property) const
{
    return lcPropGetHandle(handle_, property);
}

void cEnt::PutHandle(int32_t property, LcHandle value)
{
    lcPropPutHandle(handle_, property, value);
}

QString cEnt::PropText(int32_t property) const
{
    return lcPropGetQString(handle_, property);
}

void cEnt::PutText(int32_t property, const QString& value)
{
    lcPropPutStr(handle_, property, value);
}

bool cEnt::HasType(int32_t code) const
{
    return handle_ != 0 && GetType() == code;
}

int32_t cEnt::SharedTransform(TransformCallback callback)
{
    double x = 0.0, y = 0.0, z = 0.0;
    int32_t flag = 0;
    for (int32_t r = GetVertex(0, x, y, z, flag); r != -1; r = GetVertex(r, x, y, z, flag)) {
        double nx = x, ny = y, nz = z;
        if (callback(x, y, z, &nx, &ny, &nz, 0) != 0)
            SetVertex(r - 1, flag, nx, ny, nz);
    }
    return -1;
}

// ---- The type table

namespace {

struct TypeRow {
    int32_t code;
    const char* name;
};

// Display names; every other code is "NON DEFINI".
constexpr TypeRow kTypeNames[] = {
    {101, "2 LIGNE"},        {102, "2 POLYLIGNE"},       {103, "1 CERCLE"},           {104, "2 ARC"},
    {105, "4 BLOCK"},        {107, "4 POINT"},           {108, "2 XLIGNE"},           {109, "1 ELLIPSE"},
    {110, "3 TEXTE"},        {111, "3 TEXT_WINDOWS"},    {115, "5 IMAGE"},            {116, "5 VIEWPORT"},
    {118, "1 RECTANGLE"},    {120, "4 ATTRIBUT"},        {121, "5 IMAGE ECW"},        {122, "3 TEXTE MULTILIGNE"},
    {123, "3 TEXTE ARC"},    {124, "1 HACHURE"},         {127, "2 MULTILIGNE"},       {131, "5 DIM ROT"},
    {132, "5 DIM ALIGNE"},   {133, "5 DIM ORD"},         {134, "5 DIM RAD"},          {135, "5 DIM DIA"},
    {136, "5 DIM ANGLE"},    {137, "3 ANNOT"},           {141, "5 ROAD PLAN"},        {142, "5 TRIANGUL"},
    {1102, "1 CONTOUR"},     {1127, "1 MLIGNE CONTOUR"},
};

// The static wrappers: one of each class and one plain cEnt, built on first
// use and kept until the process ends.
struct StaticWrappers {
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
        default: return nullptr;
        }
    }
};

StaticWrappers& Wrappers()
{
    static StaticWrappers wrappers;
    return wrappers;
}

template <class T>
std::unique_ptr<cEnt> Make(LcHandle handle)
{
    auto wrapper = std::make_unique<T>();
    wrapper->Bind(handle);
    return wrapper;
}

} // namespace

int32_t EntType(LcHandle handle)
{
    return lcPropGetInt(handle, LC_PROP_ENT_TYPE);
}

QString EntTypeName(int32_t code)
{
    for (const TypeRow& row : kTypeNames)
        if (row.code == code)
            return QString::fromLatin1(row.name);
    return QStringLiteral("NON DEFINI");
}

int32_t GeomClassOfType(int32_t code)
{
    switch (code % LC_ENT_CLOSED_OFFSET) {
    case LC_ENT_POLYLINE:
    case LC_ENT_MLINE:
        return code > LC_ENT_CLOSED_OFFSET ? kGeomClosed : kGeomLinear;
    case LC_ENT_LINE:
    case LC_ENT_ARC:
    case LC_ENT_ELLIPSE:
        return kGeomLinear;
    case LC_ENT_CIRCLE:
    case LC_ENT_BLOCKREF:
    case LC_ENT_POINT:
    case LC_ENT_RECT:
        return kGeomPointLike;
    case LC_ENT_TEXT:
    case LC_ENT_TEXTWIN:
    case LC_ENT_MTEXT:
    case LC_ENT_ARCTEXT:
        return kGeomText;
    default:
        return kGeomOther;
    }
}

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

template <class T>
T& StaticEntWrapper()
{
    StaticWrappers& w = Wrappers();
    if constexpr (std::is_same_v<T, cEnt>) {
        return w.Ent;
    } else {
        // The one member of that class.
        T* found = nullptr;
        auto pick = [&found](auto& member) {
            if constexpr (std::is_same_v<std::decay_t<decltype(member)>, T>)
                found = &member;
        };
        pick(w.Line), pick(w.Pline), pick(w.Cercle), pick(w.Arc), pick(w.BlockRef), pick(w.Point);
        pick(w.Xline), pick(w.Ellipse), pick(w.Text), pick(w.WText), pick(w.ImageRef), pick(w.Viewport);
        pick(w.Rect), pick(w.Att), pick(w.Ecw), pick(w.MText), pick(w.ArcText), pick(w.Hatch);
        pick(w.Bezier), pick(w.Face), pick(w.Mline), pick(w.DimRot), pick(w.DimAli), pick(w.DimOrd);
        pick(w.DimRad), pick(w.DimDia), pick(w.DimAng), pick(w.Leader), pick(w.RoadPlan), pick(w.Tin);
        return *found;
    }
}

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
    StaticWrappers& w = Wrappers();
    w.Ent.Bind(handle);
    if (cEnt* typed = w.OfType(EntType(handle)))
        typed->Bind(handle);
    return cEnt(handle);
}

// ---- Counting the points a callback declines

namespace {

TransformCallback gCountedCallback = nullptr;
int32_t gDeclined = 0;

int32_t CountingCallback(double x, double y, double z, double* newX, double* newY, double* newZ, int32_t zero)
{
    const int32_t answer = gCountedCallback(x, y, z, newX, newY, newZ, zero);
    if (answer == 0)
        ++gDeclined;
    return answer;
}

} // namespace

int32_t TransformPointsCounted(cEnt& entity, TransformCallback callback, int32_t& declined)
{
    // All calls come from the one user-interface thread; a nested counted
    // transform (none exists) would see the outer callback restored after it.
    const TransformCallback outerCallback = gCountedCallback;
    const int32_t outerDeclined = gDeclined;
    gCountedCallback = callback;
    gDeclined = 0;
    const int32_t answer = entity.TransformPoints(CountingCallback);
    declined = gDeclined;
    gCountedCallback = outerCallback;
    gDeclined = outerDeclined;
    return answer;
}
