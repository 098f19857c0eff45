#pragma once
// Dimensions.h: one wrapper per dimension kind of the engine: cDimRot (131,
// rotated linear), cDimAli (132, aligned), cDimOrd (133, ordinate), cDimRad
// (134, radius), cDimDia (135, diameter) and cDimAng (136, angular). The
// program reads and moves their defining points through the vertex
// operations; no dimension checks the entity's type code.
#include "drawing/wrappers/Entity.h"

// What the six kinds share: the vertex operations over the kind's defining
// points, each a pair of float properties x, y (read and written with
// cEnt::PropFloat and cEnt::PutFloat).
class cDimension : public cEnt {
public:
    cDimension() = default;
    explicit cDimension(LcHandle handle) : cEnt(handle) {}

    // 14: point i with z 0, answers i + 1; -1 for any other i or without handle.
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    // 15: point i := (x, y), answers i + 1; -1 and nothing written otherwise.
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    // 16: the shared vertex transform over the points.
    int32_t TransformPoints(TransformCallback callback) override;

    // The x and y property numbers of point i; false when the kind has no point i.
    virtual bool PointProperties(int32_t i, int32_t& x, int32_t& y) const = 0;
};

class cDimRot : public cDimension {
public:
    cDimRot() = default;
    explicit cDimRot(LcHandle handle) : cDimension(handle) {}

    double GetAngle() const;                // 4121, radians
    void SetAngle(double angle);

    // 16: the points, then the angle follows the direction of its unit
    // vector as the callback maps it.
    int32_t TransformPoints(TransformCallback callback) override;
    bool PointProperties(int32_t i, int32_t& x, int32_t& y) const override;
};

class cDimAli : public cDimension {
public:
    cDimAli() = default;
    explicit cDimAli(LcHandle handle) : cDimension(handle) {}
    bool PointProperties(int32_t i, int32_t& x, int32_t& y) const override;
};

class cDimOrd : public cDimension {
public:
    cDimOrd() = default;
    explicit cDimOrd(LcHandle handle) : cDimension(handle) {}
    bool PointProperties(int32_t i, int32_t& x, int32_t& y) const override;
};

class cDimRad : public cDimension {
public:
    cDimRad() = default;
    explicit cDimRad(LcHandle handle) : cDimension(handle) {}
    bool PointProperties(int32_t i, int32_t& x, int32_t& y) const override;
};

class cDimDia : public cDimension {
public:
    cDimDia() = default;
    explicit cDimDia(LcHandle handle) : cDimension(handle) {}
    bool PointProperties(int32_t i, int32_t& x, int32_t& y) const override;
};

// Point 0, then while 4011 is true points 1 to 3 of its set, otherwise while
// 4012 is true points 1 to 4 of the other set.
class cDimAng : public cDimension {
public:
    cDimAng() = default;
    explicit cDimAng(LcHandle handle) : cDimension(handle) {}

    bool GetFlag4011() const;
    bool GetFlag4012() const;
    bool PointProperties(int32_t i, int32_t& x, int32_t& y) const override;
};
