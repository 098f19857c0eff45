#pragma once
// OtherEntities.h: the wrappers that complete the entity family for the kinds
// a loaded drawing may hold but the program never creates: cImageRef (115),
// cViewport (116), cLeader (137), cRoadPlan (141) and cTin (142, a
// triangulated network of points). They exist so that every type code has a
// class and the coordinate conversion can move the points these carry.
#include "drawing/wrappers/Entity.h"

class cImageRef : public cEnt {
public:
    cImageRef() = default;
    explicit cImageRef(LcHandle handle);

    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    int32_t TransformPoints(TransformCallback callback) override;
};

class cViewport : public cEnt {
public:
    cViewport() = default;
    explicit cViewport(LcHandle handle) : cEnt(handle) {}
};

class cLeader : public cEnt {
public:
    cLeader() = default;
    explicit cLeader(LcHandle handle);

    LcHandle GetLeaderStyle() const override;        // 4: 4502
    // 14: first point, second point, then 4509 and 4511 each as both x and y.
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    // 16: the first and the second point through the callback.
    int32_t TransformPoints(TransformCallback callback) override;
};

// The road plan's vertex cursor; no operation uses it.
class cRPVer {
public:
    cRPVer() = default;

protected:
    LcHandle rpVertex_ = 0;
};

class cRoadPlan : public cEnt, public cRPVer {
public:
    cRoadPlan() = default;
    explicit cRoadPlan(LcHandle handle) : cEnt(handle) {}

    double GetLength() const override;               // 1: 3771
    // 16: the shared transform, which visits nothing here; answers -1.
    int32_t TransformPoints(TransformCallback callback) override;
};

class cTin : public cEnt {
public:
    cTin() = default;
    explicit cTin(LcHandle handle);

    // The point walk; each answer is kept in the point cursor, null at the end.
    LcHandle FirstPoint();
    LcHandle NextPoint(LcHandle point = 0);
    int32_t GetPointCount() const;          // 3841

    // 14: point i (integer coordinates as floating-point), answers i + 1.
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    // 15: point i := whole numbers (truncated); i = count adds a point.
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    int32_t TransformPoints(TransformCallback callback) override;

private:
    // The point of index i by the walk, null when the walk ends first.
    LcHandle WalkTo(int32_t i);

    LcHandle pointType_ = 0;  // passed to lcTinAddPoint: the engine's default type
    LcHandle point_ = 0;      // the point cursor
};
