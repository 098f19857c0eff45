// Entity.cpp: the entity wrapper base and the type table.
#include "drawing/wrappers/Entity.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Utilities.h"
#include "drawing/wrappers/TableObjects.h"


// ---- Virtual operations: the base behaviour

double cEnt::GetArea() const
{
    // The base answers are defaults for kinds without the operation. A caller cannot tell this 0.0
    // from a real area of zero.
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
    // The base converts nothing and hands back the entity itself, so an unchanged handle means
    // that no new entity was made.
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
    // -1 means "no such point" throughout the vertex operations. For a kind that does not override
    // this, SharedTransform ends before its first callback and MoveInsertion answers false.
    return -1;
}

int32_t cEnt::SetVertex(int32_t, int32_t, double, double, double)
{
    return -1;
}

int32_t cEnt::TransformPoints(TransformCallback)
{
    // This is the same number SharedTransform answers after moving points, so -1 does not tell a
    // caller whether anything moved.
    return -1;
}

void cEnt::Explode() {}

void cEnt::CopyProps(LcHandle source)
{
    const cEnt from(source);
    const cLayer layer(from.GetLayer());
    // The base copy runs before the setters below, so that the colour, fill colour and id they
    // write are the final ones.
    lcEntCopyBase(handle_, source);
    SetColor(from.GetColor());
    // The fill takes the colour of the source's layer, not the source's own fill colour.
    SetFillColor(layer.GetColor());
    // The id is copied too, so afterwards both entities carry the same id value.
    SetId(from.GetId());
}

double cEnt::Compare(LcHandle, double&, double&, int32_t, double)
{
    // A fixed answer meaning that the base compares nothing; the two reference arguments are left
    // unwritten.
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
    // The five output values are required by the call but dropped; the return value alone is the
    // result.
    return lcColorToVal(GetColor(), &o1, &o2, &o3, &o4, &o5);
}

void cEnt::SetFillColor(const QString& color)
{
    // An empty colour is written as " ", while SetColor passes its text on unchanged.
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

bool cEnt::GetVisible() const
{
    return PropBool(LC_PROP_ENT_VISIBLE);
}

void cEnt::SetVisible(bool visible)
{
    PutBool(LC_PROP_ENT_VISIBLE, visible);
}

void cEnt::Select(int32_t flag)
{
    // Selection is an operation of the block, so the owning block is looked up from the entity at
    // each call.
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
    // An open and a closed polyline can share one type code, so the closed property decides here;
    // the same holds for the multiline. GeomClassOfType, seeing the code alone, would call both
    // linear.
    if (code == LC_ENT_POLYLINE)
        return PropBool(LC_PROP_PLINE_CLOSED) ? kGeomClosed : kGeomLinear;
    if (code == LC_ENT_MLINE)
        return PropBool(LC_PROP_MLINE_CLOSED) ? kGeomClosed : kGeomLinear;
    return GeomClassOfType(code);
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
    // The handle test comes first, so the type of handle 0 is never asked for.
    return handle_ != 0 && GetType() == code;
}

int32_t cEnt::SharedTransform(TransformCallback callback)
{
    double x = 0.0, y = 0.0, z = 0.0;
    int32_t flag = 0;
    // GetVertex answers the next index, so r - 1 is the point just read: for three points r runs
    // 1, 2, 3 and then -1 ends the loop. An override must therefore answer a growing index or -1,
    // or the loop would not end.
    for (int32_t r = GetVertex(0, x, y, z, flag); r != -1; r = GetVertex(r, x, y, z, flag)) {
        // The new position starts as the old one, so a coordinate the callback leaves alone keeps
        // its value.
        double nx = x, ny = y, nz = z;
        // An answer of 0 declines the point, which then stays where it was while the walk goes on.
        // The flag read with the point is handed back when it is written.
        if (callback(x, y, z, &nx, &ny, &nz, 0) != 0)
            SetVertex(r - 1, flag, nx, ny, nz);
    }
    return -1;
}

bool cEnt::MoveInsertion(TransformCallback callback, double& x, double& y, double& z, double& newX, double& newY)
{
    int32_t flag = 0;
    // Without a point 0 the outputs newX and newY stay unwritten, so use them only after an answer
    // of true.
    if (GetVertex(0, x, y, z, flag) == -1)
        return false;
    double nz = z;
    newX = x;
    newY = y;
    if (callback(x, y, z, &newX, &newY, &nz, 0) == 0)
        return false;
    // The mapped z goes into the entity but is not handed back; x, y and z still hold the old
    // position, which lets the caller work out the shift.
    SetVertex(0, flag, newX, newY, nz);
    return true;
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

} // namespace

int32_t EntType(LcHandle handle)
{
    return lcPropGetInt(handle, LC_PROP_ENT_TYPE);
}

QString EntTypeName(int32_t code)
{
    // The first row with the code wins. A code without a row, such as 106, falls through to the
    // default name.
    for (const TypeRow& row : kTypeNames)
        if (row.code == code)
            return QString::fromLatin1(row.name);
    return QStringLiteral("NON DEFINI");
}

int32_t GeomClassOfType(int32_t code)
{
    // The remainder folds a closed variant onto its base kind: with an offset of 1000, 1102
    // becomes 102. The full code is then compared with the offset to tell closed from linear.
    switch (code % LC_ENT_CLOSED_OFFSET) {
    case LC_ENT_POLYLINE:
    case LC_ENT_MLINE:
        return code > LC_ENT_CLOSED_OFFSET ? kGeomClosed : kGeomLinear;
    case LC_ENT_LINE:
    case LC_ENT_ARC:
    case LC_ENT_ELLIPSE:
        return kGeomLinear;
    // Circles and rectangles are grouped with points and block references here; kGeomClosed is
    // kept for polylines and multilines.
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

// ---- Counting the points a callback declines

namespace {

// The callback signature has no room for a context argument, so the wrapped callback and its count
// are kept in these two variables while TransformPointsCounted runs.
TransformCallback gCountedCallback = nullptr;
int32_t gDeclined = 0;

int32_t CountingCallback(double x, double y, double z, double* newX, double* newY, double* newZ, int32_t zero)
{
    // Arguments and answer pass through unchanged, so the entity transforms exactly as it would
    // with the wrapped callback.
    const int32_t answer = gCountedCallback(x, y, z, newX, newY, newZ, zero);
    if (answer == 0)
        ++gDeclined;
    return answer;
}

} // namespace

bool MeasureThrough(TransformCallback callback, double x, double y, double z, double newX, double newY, double step,
                    stLocalMap& map)
{
    // Turns the three-dimensional callback into a plane conversion at the fixed height z. The
    // mapped z is dropped, and nx and ny are written only when the callback accepts the point.
    const PointConverter convert = [callback, z](double px, double py, double& nx, double& ny) {
        double cx = px, cy = py, cz = z;
        if (callback(px, py, z, &cx, &cy, &cz, 0) == 0)
            return false;
        nx = cx;
        ny = cy;
        return true;
    };
    return stLocalMap::Measure(convert, x, y, newX, newY, step, map);
}

int32_t TransformPointsCounted(cEnt& entity, TransformCallback callback, int32_t& declined)
{
    // All calls come from the one user-interface thread; a nested counted
    // transform (none exists) would see the outer callback restored after it.
    const TransformCallback outerCallback = gCountedCallback;
    const int32_t outerDeclined = gDeclined;
    gCountedCallback = callback;
    gDeclined = 0;
    // Every declined call counts, not just those for vertices: cDimRot also calls the callback
    // twice for its angle, so its count can exceed its number of points.
    const int32_t answer = entity.TransformPoints(CountingCallback);
    // Read before the outer count is restored below, otherwise the caller would get the outer
    // transform's number.
    declined = gDeclined;
    gCountedCallback = outerCallback;
    gDeclined = outerDeclined;
    return answer;
}
