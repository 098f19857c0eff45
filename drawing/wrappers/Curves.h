#pragma once
// Curves.h: the wrappers of curves and placed objects: cArc (104), cCercle
// (103), cEllipse (109), cBezier (125), cArcText (123, text along an arc) and
// cECW (121, an ECW raster image). The program never creates them; they come
// from loaded drawings and the user's editing. Arcs and circles are replaced
// by equivalent polylines when they must be transformed.
#include "drawing/wrappers/Entity.h"

class cArc : public cEnt {
public:
    cArc() = default;
    explicit cArc(LcHandle handle) : cEnt(handle) {}

    double GetCenterX() const;              // 3231
    double GetCenterY() const;              // 3232
    void SetCenterX(double x);
    void SetCenterY(double y);
    double GetRadius() const;               // 3234
    double GetSweep() const;                // 3236, signed, radians
    double GetStartX() const;               // 3238
    double GetStartY() const;               // 3239
    double GetEndX() const;                 // 3241
    double GetEndY() const;                 // 3242
    double GetChord() const;                // 3245
    bool GetFlag3248() const;
    void SetFlag3248(bool on);
    bool GetFlag3249() const;
    void SetFlag3249(bool on);
    bool GetFlag3250() const;
    void SetFlag3250(bool on);
    // The bulge of the arc's polyline equivalent (tangent of a quarter of the
    // included angle); 0 for an arc of zero sweep or zero chord.
    double Bulge() const;

    // ---- Slots
    double GetArea() const override;                 // 0: 3246
    double GetLength() const override;               // 1: 3244
    // 7: a two-vertex open polyline with the arc's bulge replaces the arc.
    LcHandle ToPolyline() override;
    // 12: the extents of the polyline equivalent; the arc stays.
    int32_t GetExtents(double& minX, double& minY, double& maxX, double& maxY) override;
    // 14: centre, start point, end point.
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    // 15: i = 0 moves the centre only.
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    // 16: ToPolyline, then the polyline's transform.
    int32_t TransformPoints(TransformCallback callback) override;
    double Compare(LcHandle other, double& dx, double& dy, int32_t useGiven, double tolerance) override;
    int32_t SameGeometry(LcHandle other, double tolerance) override;
    // 21: copies the source's flags 3248 to 3250.
    void ImportDependencies(LcHandle source) override;

private:
    // Steps 1 to 6 of the conversion: the polyline equivalent in the arc's
    // block (the arc stays); null when the engine gives no polyline.
    LcHandle AddEquivalent();
};

class cCercle : public cEnt {
public:
    cCercle() = default;
    explicit cCercle(LcHandle handle) : cEnt(handle) {}

    double GetCenterX() const;              // 3201
    double GetCenterY() const;              // 3202
    void SetCenterX(double x);
    void SetCenterY(double y);
    double GetRadius() const;               // 3204

    // ---- Slots
    double GetArea() const override;                 // 0: 3207
    // 7: a closed two-vertex polyline with bulge -1 on both vertices.
    LcHandle ToPolyline() override;
    int32_t GetExtents(double& minX, double& minY, double& maxX, double& maxY) override;
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    // 16: ToPolyline, the polyline's Explode (rebuilt from its simplified
    // vertices), then that polyline's transform.
    int32_t TransformPoints(TransformCallback callback) override;
    double Compare(LcHandle other, double& dx, double& dy, int32_t useGiven, double tolerance) override;
    int32_t SameGeometry(LcHandle other, double tolerance) override;
};

class cEllipse : public cEnt {
public:
    cEllipse() = default;
    explicit cEllipse(LcHandle handle) : cEnt(handle) {}

    double GetCenterX() const;              // 3261
    double GetCenterY() const;              // 3262
    void SetCenterX(double x);
    void SetCenterY(double y);
    double GetX1() const;                   // 3271
    double GetY1() const;                   // 3272
    double GetX2() const;                   // 3273
    double GetY2() const;                   // 3274
    double GetSize3264() const;
    double GetSize3265() const;
    double GetValue3276() const;

    // ---- Slots
    double GetArea() const override;                 // 0: 3277
    // 14: centre, point 1, point 2.
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    double Compare(LcHandle other, double& dx, double& dy, int32_t useGiven, double tolerance) override;
    int32_t SameGeometry(LcHandle other, double tolerance) override;
};

class cBezier : public cEnt {
public:
    cBezier() = default;
    explicit cBezier(LcHandle handle) : cEnt(handle) {}

    double GetX0() const;                   // 3741, 3742
    double GetY0() const;
    void SetX0(double x);
    void SetY0(double y);
    double GetX1() const;                   // 3744, 3745
    double GetY1() const;
    void SetX1(double x);
    void SetY1(double y);
    double GetX2() const;                   // 3747, 3748
    double GetY2() const;
    void SetX2(double x);
    void SetY2(double y);

    // ---- Slots
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    int32_t TransformPoints(TransformCallback callback) override;
};

class cArcText : public cEnt {
public:
    cArcText() = default;
    explicit cArcText(LcHandle handle) : cEnt(handle) {}

    double GetX() const;                    // 3485
    double GetY() const;                    // 3486
    void SetX(double x);
    void SetY(double y);
    void SetTextStyle(LcHandle style);      // 3481

    // ---- Slots
    LcHandle GetTextStyle() const override;          // 3: 3481
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    int32_t TransformPoints(TransformCallback callback) override;
    // 21: the source's text style copied into this entity's drawing.
    void ImportDependencies(LcHandle source) override;
};

class cECW : public cEnt {
public:
    cECW() = default;
    explicit cECW(LcHandle handle);

    double GetX0() const;                   // 3603, 3604
    double GetY0() const;
    double GetX1() const;                   // 3605, 3606
    double GetY1() const;

    // ---- Slots
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
};
