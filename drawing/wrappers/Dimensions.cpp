// Dimensions.cpp: the dimension wrappers.
#include "drawing/wrappers/Dimensions.h"

#include "drawing/binding/EntityIds.h"

#include <cmath>

namespace {

// The point i of a table of (x, y) property pairs.
template <std::size_t N>
bool PointOf(const int32_t (&pairs)[N][2], int32_t i, int32_t& x, int32_t& y)
{
    // Both ends are checked before indexing, because cDimAng passes i - 1 and a negative i would
    // otherwise read outside the table. When the answer is false, x and y keep their former
    // values.
    if (i < 0 || i >= static_cast<int32_t>(N))
        return false;
    x = pairs[i][0];
    y = pairs[i][1];
    return true;
}

// The row position is the vertex index and each row is {x, y}, so reordering rows would renumber
// the points for GetVertex and SetVertex.
constexpr int32_t kRotPoints[3][2] = {{4122, 4123}, {4124, 4125}, {4126, 4127}};
constexpr int32_t kAliPoints[3][2] = {{4051, 4052}, {4053, 4054}, {4055, 4056}};
constexpr int32_t kOrdPoints[2][2] = {{4102, 4103}, {4104, 4105}};
constexpr int32_t kRadPoints[3][2] = {{4086, 4087}, {4088, 4089}, {4090, 4091}};
// The third pair skips 4075 and 4076, so property numbers are looked up here and cannot be
// computed from the index.
constexpr int32_t kDiaPoints[3][2] = {{4071, 4072}, {4073, 4074}, {4077, 4078}};
constexpr int32_t kAngPoint0[1][2] = {{4029, 4030}};
constexpr int32_t kAng4011Points[3][2] = {{4013, 4014}, {4015, 4016}, {4017, 4018}};
constexpr int32_t kAng4012Points[4][2] = {{4021, 4022}, {4023, 4024}, {4025, 4026}, {4027, 4028}};

} // namespace

// ---- cDimension

int32_t cDimension::GetVertex(int32_t i, double& x, double& y, double& z, int32_t&)
{
    int32_t px = 0;
    int32_t py = 0;
    // The handle is tested first because PointProperties of cDimAng reads its flags from the
    // engine entity.
    if (handle_ == 0 || !PointProperties(i, px, py))
        return -1;
    x = PropFloat(px);
    y = PropFloat(py);
    z = 0.0;
    // The answer is the index to ask for next, which drives the loop in SharedTransform: a
    // three-point kind answers 1, 2, 3, and then -1 for index 3.
    return i + 1;
}

int32_t cDimension::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    int32_t px = 0;
    int32_t py = 0;
    if (handle_ == 0 || !PointProperties(i, px, py))
        return -1;
    PutFloat(px, x);
    PutFloat(py, y);
    return i + 1;
}

int32_t cDimension::TransformPoints(TransformCallback callback)
{
    return SharedTransform(callback);
}

// ---- cDimRot

double cDimRot::GetAngle() const
{
    return PropFloat(LC_PROP_DIMROT_ANGLE);
}

void cDimRot::SetAngle(double angle)
{
    PutFloat(LC_PROP_DIMROT_ANGLE, angle);
}

int32_t cDimRot::TransformPoints(TransformCallback callback)
{
    const int32_t answer = SharedTransform(callback);
    const double a = GetAngle();
    double x0 = 0.0, y0 = 0.0, z0 = 0.0;
    int32_t flag = 0;
    if (GetVertex(0, x0, y0, z0, flag) == -1)
        return answer;
    double p0x = x0, p0y = y0, p0z = z0;
    double p1x = x0 + std::cos(a), p1y = y0 + std::sin(a), p1z = z0;
    const int32_t first = callback(x0, y0, z0, &p0x, &p0y, &p0z, 0);
    const int32_t second = callback(x0 + std::cos(a), y0 + std::sin(a), z0, &p1x, &p1y, &p1z, 0);
    // The angle is the direction between the two mapped points, so a pure shift cancels out. For a
    // quarter turn counterclockwise with a = 0, the offset (1, 0) becomes (0, 1) and atan2(1, 0)
    // gives pi/2. If either call declines, the old angle stays.
    if (first != 0 && second != 0)
        SetAngle(std::atan2(p1y - p0y, p1x - p0x));
    return answer;
}

bool cDimRot::PointProperties(int32_t i, int32_t& x, int32_t& y) const
{
    return PointOf(kRotPoints, i, x, y);
}

bool cDimAli::PointProperties(int32_t i, int32_t& x, int32_t& y) const
{
    return PointOf(kAliPoints, i, x, y);
}

bool cDimOrd::PointProperties(int32_t i, int32_t& x, int32_t& y) const
{
    return PointOf(kOrdPoints, i, x, y);
}

bool cDimRad::PointProperties(int32_t i, int32_t& x, int32_t& y) const
{
    return PointOf(kRadPoints, i, x, y);
}

bool cDimDia::PointProperties(int32_t i, int32_t& x, int32_t& y) const
{
    return PointOf(kDiaPoints, i, x, y);
}

// ---- cDimAng

bool cDimAng::GetFlag4011() const
{
    return PropBool(LC_PROP_DIMANG_FLAG_4011);
}

bool cDimAng::GetFlag4012() const
{
    return PropBool(LC_PROP_DIMANG_FLAG_4012);
}

void cDimAng::SetFlag4011(bool on)
{
    PutBool(LC_PROP_DIMANG_FLAG_4011, on);
}

void cDimAng::SetFlag4012(bool on)
{
    PutBool(LC_PROP_DIMANG_FLAG_4012, on);
}

bool cDimAng::PointProperties(int32_t i, int32_t& x, int32_t& y) const
{
    // Point 0 exists whatever the flags say. The later points use row i - 1, so with just 4012 on,
    // i = 4 reads row 3, the pair 4027 and 4028. The flags are read afresh on each call, so a flag
    // must be set before the points of its set can be reached.
    if (i == 0)
        return PointOf(kAngPoint0, 0, x, y);
    if (GetFlag4011() && i <= 3)
        return PointOf(kAng4011Points, i - 1, x, y);
    if (GetFlag4012())
        return PointOf(kAng4012Points, i - 1, x, y);
    return false;
}
