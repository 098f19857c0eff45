#pragma once
// Dimensions.h: one wrapper per dimension kind of the engine: cDimRot (131,
// rotated linear), cDimAli (132, aligned), cDimOrd (133, ordinate), cDimRad
// (134, radius), cDimDia (135, diameter) and cDimAng (136, angular). The
// program reads and moves their defining points through the vertex
// operations; no dimension checks the entity's type code.
#include "drawing/wrappers/Entity.h"

// The one-call getter and setter of a float property of a dimension:
// GetFloat4122() and SetFloat4122(value) for property 4122.
#define VQ_DIMENSION_FLOAT(property)                                                                               \
    double GetFloat##property() const { return PropFloat(property); }                                              \
    void SetFloat##property(double value) { PutFloat(property, value); }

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
    // The points' coordinates, x then y of points 0 to 2.
    VQ_DIMENSION_FLOAT(4122) VQ_DIMENSION_FLOAT(4123) VQ_DIMENSION_FLOAT(4124)
    VQ_DIMENSION_FLOAT(4125) VQ_DIMENSION_FLOAT(4126) VQ_DIMENSION_FLOAT(4127)

    // 16: the points, then the angle follows the direction of its unit
    // vector as the callback maps it.
    int32_t TransformPoints(TransformCallback callback) override;
    bool PointProperties(int32_t i, int32_t& x, int32_t& y) const override;
};

class cDimAli : public cDimension {
public:
    cDimAli() = default;
    explicit cDimAli(LcHandle handle) : cDimension(handle) {}
    VQ_DIMENSION_FLOAT(4051) VQ_DIMENSION_FLOAT(4052) VQ_DIMENSION_FLOAT(4053)
    VQ_DIMENSION_FLOAT(4054) VQ_DIMENSION_FLOAT(4055) VQ_DIMENSION_FLOAT(4056)
    bool PointProperties(int32_t i, int32_t& x, int32_t& y) const override;
};

class cDimOrd : public cDimension {
public:
    cDimOrd() = default;
    explicit cDimOrd(LcHandle handle) : cDimension(handle) {}
    VQ_DIMENSION_FLOAT(4102) VQ_DIMENSION_FLOAT(4103) VQ_DIMENSION_FLOAT(4104) VQ_DIMENSION_FLOAT(4105)
    bool PointProperties(int32_t i, int32_t& x, int32_t& y) const override;
};

class cDimRad : public cDimension {
public:
    cDimRad() = default;
    explicit cDimRad(LcHandle handle) : cDimension(handle) {}
    VQ_DIMENSION_FLOAT(4086) VQ_DIMENSION_FLOAT(4087) VQ_DIMENSION_FLOAT(4088)
    VQ_DIMENSION_FLOAT(4089) VQ_DIMENSION_FLOAT(4090) VQ_DIMENSION_FLOAT(4091)
    bool PointProperties(int32_t i, int32_t& x, int32_t& y) const override;
};

class cDimDia : public cDimension {
public:
    cDimDia() = default;
    explicit cDimDia(LcHandle handle) : cDimension(handle) {}
    VQ_DIMENSION_FLOAT(4071) VQ_DIMENSION_FLOAT(4072) VQ_DIMENSION_FLOAT(4073)
    VQ_DIMENSION_FLOAT(4074) VQ_DIMENSION_FLOAT(4077) VQ_DIMENSION_FLOAT(4078)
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
    void SetFlag4011(bool on);
    void SetFlag4012(bool on);
    // Point 0, the 4011 set, the 4012 set.
    VQ_DIMENSION_FLOAT(4029) VQ_DIMENSION_FLOAT(4030)
    VQ_DIMENSION_FLOAT(4013) VQ_DIMENSION_FLOAT(4014) VQ_DIMENSION_FLOAT(4015)
    VQ_DIMENSION_FLOAT(4016) VQ_DIMENSION_FLOAT(4017) VQ_DIMENSION_FLOAT(4018)
    VQ_DIMENSION_FLOAT(4021) VQ_DIMENSION_FLOAT(4022) VQ_DIMENSION_FLOAT(4023) VQ_DIMENSION_FLOAT(4024)
    VQ_DIMENSION_FLOAT(4025) VQ_DIMENSION_FLOAT(4026) VQ_DIMENSION_FLOAT(4027) VQ_DIMENSION_FLOAT(4028)
    bool PointProperties(int32_t i, int32_t& x, int32_t& y) const override;
};

#undef VQ_DIMENSION_FLOAT
