// OtherEntities.cpp: the image-reference, viewport, leader, road-plan and
// triangulation wrappers.
#include "drawing/wrappers/OtherEntities.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A coordinate as the whole number an integer property holds: truncated
// towards zero, kept within the range of the property.
int32_t WholeNumber(double value)
{
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    // Tested first because clamp lets NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(value))
        return 0;
    // Clamping comes before the cast, since casting an out-of-range double is undefined too. So
    // -3.7 gives -3 and 3e9 gives 2147483647.
    return static_cast<int32_t>(std::clamp(std::trunc(value), low, high));
}

} // namespace

// ---- cImageRef

cImageRef::cImageRef(LcHandle handle)
{
    if (handle != 0)
        handle_ = handle;
}

// Two points, indices 0 and 1, so a walk from 0 ends at index 2. The flag is left as the caller
// passed it.
int32_t cImageRef::GetVertex(int32_t i, double& x, double& y, double& z, int32_t&)
{
    if (!HasType(LC_ENT_IMAGEREF) || i < 0 || i > 1)
        return -1;
    x = PropFloat(i == 0 ? LC_PROP_IMAGEREF_X0 : LC_PROP_IMAGEREF_X1);
    y = PropFloat(i == 0 ? LC_PROP_IMAGEREF_Y0 : LC_PROP_IMAGEREF_Y1);
    z = 0.0;
    return i + 1;
}

int32_t cImageRef::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    if (handle_ == 0)
        return -1;
    if (i == 0) {
        PutFloat(LC_PROP_IMAGEREF_X0, x);
        PutFloat(LC_PROP_IMAGEREF_Y0, y);
        return 1;
    }
    if (i == 1) {
        PutFloat(LC_PROP_IMAGEREF_X1, x);
        PutFloat(LC_PROP_IMAGEREF_Y1, y);
    }
    return -1;
}

int32_t cImageRef::TransformPoints(TransformCallback callback)
{
    return SharedTransform(callback);
}

// ---- cLeader

cLeader::cLeader(LcHandle handle)
{
    if (handle != 0)
        handle_ = handle;
}

LcHandle cLeader::GetLeaderStyle() const
{
    return PropHandle(LC_PROP_LEADER_STYLE);
}

int32_t cLeader::GetVertex(int32_t i, double& x, double& y, double&, int32_t&)
{
    if (!HasType(LC_ENT_LEADER))
        return -1;
    switch (i) {
    case 0:
        x = PropFloat(LC_PROP_LEADER_X0);
        y = PropFloat(LC_PROP_LEADER_Y0);
        return 1;
    case 1:
        x = PropFloat(LC_PROP_LEADER_X1);
        y = PropFloat(LC_PROP_LEADER_Y1);
        return 2;
    case 2:
        // The two further values are single numbers, each given as x and y.
        x = y = PropFloat(LC_PROP_LEADER_VALUE_4509);
        return 3;
    case 3:
        x = y = PropFloat(LC_PROP_LEADER_VALUE_4511);
        return 4;
    default:
        return -1;
    }
}

// Just the two real points are writable. Indices 2 and 3, which GetVertex answers with single
// values doubled into x and y, change nothing here.
int32_t cLeader::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    if (!HasType(LC_ENT_LEADER))
        return -1;
    if (i == 0) {
        PutFloat(LC_PROP_LEADER_X0, x);
        PutFloat(LC_PROP_LEADER_Y0, y);
        return -1;
    }
    if (i == 1) {
        PutFloat(LC_PROP_LEADER_X1, x);
        PutFloat(LC_PROP_LEADER_Y1, y);
        return 2;
    }
    return -1;
}

// Handles the two points itself instead of using SharedTransform, whose walk would also pass the
// single values of indices 2 and 3 to the callback as if they were points.
int32_t cLeader::TransformPoints(TransformCallback callback)
{
    if (handle_ == 0)
        return 0;
    const double x0 = PropFloat(LC_PROP_LEADER_X0), y0 = PropFloat(LC_PROP_LEADER_Y0);
    // Preset to the point itself so that a coordinate the callback leaves unwritten stays. nz is
    // only there to be written to; no height is stored.
    double nx = x0, ny = y0, nz = 0.0;
    // Declining the first point does not stop the second from being tried.
    if (callback(x0, y0, 0.0, &nx, &ny, &nz, 0) != 0) {
        PutFloat(LC_PROP_LEADER_X0, nx);
        PutFloat(LC_PROP_LEADER_Y0, ny);
    }
    const double x1 = PropFloat(LC_PROP_LEADER_X1), y1 = PropFloat(LC_PROP_LEADER_Y1);
    nx = x1;
    ny = y1;
    nz = 0.0;
    if (callback(x1, y1, 0.0, &nx, &ny, &nz, 0) == 0)
        return 0;
    PutFloat(LC_PROP_LEADER_X1, nx);
    // Calls the engine directly because PutFloat answers nothing, and the result of this last
    // write is the answer of the transform.
    return lcPropPutFloat(handle_, LC_PROP_LEADER_Y1, ny);
}

// ---- cRoadPlan

double cRoadPlan::GetLength() const
{
    return PropFloat(LC_PROP_ROADPLAN_LENGTH);
}

// GetVertex is not overridden for this class, so the base answers -1 at index 0 and the callback
// is not called.
int32_t cRoadPlan::TransformPoints(TransformCallback callback)
{
    return SharedTransform(callback);
}

// ---- cTin

cTin::cTin(LcHandle handle)
{
    if (handle != 0)
        handle_ = handle;
}

LcHandle cTin::FirstPoint()
{
    point_ = lcTinPointGetFirst(handle_);
    return point_;
}

// Without an argument the walk continues from the cursor, which the answer then replaces. Stop at
// the first null: the cursor is null by then and no longer marks a place.
LcHandle cTin::NextPoint(LcHandle point)
{
    point_ = lcTinPointGetNext(handle_, point != 0 ? point : point_);
    return point_;
}

int32_t cTin::GetPointCount() const
{
    return PropInt(LC_PROP_TIN_COUNT);
}

// Starts from the first point each time, so reading every vertex by index costs quadratic time: 4
// points take 0 + 1 + 2 + 3 = 6 steps. It also moves the shared cursor, so calling GetVertex or
// SetVertex inside a FirstPoint/NextPoint loop must be followed by passing the current point to
// NextPoint explicitly.
LcHandle cTin::WalkTo(int32_t i)
{
    LcHandle point = FirstPoint();
    for (int32_t k = 0; point != 0 && k < i; ++k)
        point = NextPoint();
    return point;
}

int32_t cTin::GetVertex(int32_t i, double& x, double& y, double& z, int32_t&)
{
    if (!HasType(LC_ENT_TIN) || i < 0 || i >= GetPointCount())
        return -1;
    const LcHandle point = WalkTo(i);
    if (point == 0)
        return -1;
    x = lcPropGetInt(point, LC_PROP_TINPOINT_X);
    y = lcPropGetInt(point, LC_PROP_TINPOINT_Y);
    z = lcPropGetInt(point, LC_PROP_TINPOINT_Z);
    return i + 1;
}

int32_t cTin::SetVertex(int32_t i, int32_t, double x, double y, double z)
{
    if (!HasType(LC_ENT_TIN) || i < 0)
        return -1;
    const int32_t count = GetPointCount();
    if (i > count)
        return -1;
    // An index equal to the count appends, and the new point's coordinates go to the engine as
    // doubles, without WholeNumber. GetVertex ends its walk before this index, so a transform
    // moves existing points and adds none.
    if (i == count) {
        lcTinAddPoint(handle_, pointType_, x, y, z);
        return -1;
    }
    const LcHandle point = WalkTo(i);
    if (point == 0)
        return -1;
    // The point's coordinates go through the integer property calls: the
    // conversion truncates towards zero.
    lcPropPutInt(point, LC_PROP_TINPOINT_X, WholeNumber(x));
    lcPropPutInt(point, LC_PROP_TINPOINT_Y, WholeNumber(y));
    lcPropPutInt(point, LC_PROP_TINPOINT_Z, WholeNumber(z));
    return i;
}

// Moved points are stored through SetVertex as whole numbers, so a fraction is dropped: a point
// taken from x = 10 to 10.9 stays at 10.
int32_t cTin::TransformPoints(TransformCallback callback)
{
    return SharedTransform(callback);
}
