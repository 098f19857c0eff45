#pragma once
// SimpleShapes.h: the wrappers of the straight-edged kinds a loaded drawing
// may hold: cLine (101), cXline (108, construction line), cRect (118),
// cHatch (124), cFace (126, four corners) and cMline (127, multiline). The
// program meets them when it walks, converts, measures or outlines entities.
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/Polylines.h"

class cLine : public cEnt {
public:
    cLine() = default;
    explicit cLine(LcHandle handle);

    double GetX0() const;                   // 3121 to 3123, the start
    double GetY0() const;
    double GetZ0() const;
    double GetX1() const;                   // 3124 to 3126, the end
    double GetY1() const;
    double GetZ1() const;
    void SetStart(double x, double y, double z);
    void SetEnd(double x, double y, double z);
    // Exchanges x and y of the two ends (z stays), then Update.
    void SwapEnds();

    // ---- Slots
    double GetLength() const override;               // 1: 3131
    // 7: an open two-vertex polyline replaces the line.
    LcHandle ToPolyline() override;
    int32_t SetZ(double z) override;
    int32_t AddZ(double dz) override;
    void DrawInPixels(LcHandle window, LcDeviceContext dc, int32_t colour, int32_t width) override;
    int32_t GetExtents(double& minX, double& minY, double& maxX, double& maxY) override;
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    int32_t TransformPoints(TransformCallback callback) override;
    double Compare(LcHandle other, double& dx, double& dy, int32_t useGiven, double tolerance) override;
    int32_t SameGeometry(LcHandle other, double tolerance) override;

private:
    bool EndsMatch(const cLine& other, double dx, double dy, double tolerance) const;
};

class cXline : public cEnt {
public:
    cXline() = default;
    explicit cXline(LcHandle handle) : cEnt(handle) {}

    double GetX() const;                    // 3141
    double GetY() const;                    // 3142
    void SetX(double x);
    void SetY(double y);
    double GetAngle() const;                // 3144
    void SetAngle(double angle);
    double GetDirX() const;                 // 3145
    double GetDirY() const;                 // 3146
    bool GetFlag3147() const;
    int32_t SetFlag3147(bool on);

    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    // 16: the base point and the angle (modulo pi) through the callback.
    int32_t TransformPoints(TransformCallback callback) override;
};

class cRect : public cEnt {
public:
    cRect() = default;
    explicit cRect(LcHandle handle) : cEnt(handle) {}

    // Adds a rectangle (flag 0: (x, y) is its lower-left corner, turned about
    // it) and binds the wrapper to it.
    LcHandle Add(LcHandle block, int32_t flag, double x, double y, double width, double height, double angle);
    double GetX() const;                    // 3371, the centre
    double GetY() const;                    // 3372
    void SetX(double x);
    void SetY(double y);
    double GetWidth() const;                // 3374
    double GetHeight() const;               // 3375
    double GetAngle() const;                // 3376

    // ---- Slots
    double GetArea() const override;                 // 0: 3382
    double GetLength() const override;               // 1: 3381
    // 7: a closed four-vertex polyline, turned by the angle, replaces it.
    LcHandle ToPolyline() override;
    // 12: the box of the four rotated corners; the drawing is not changed.
    int32_t GetExtents(double& minX, double& minY, double& maxX, double& maxY) override;
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    // 16: ToPolyline, then the polyline's transform.
    int32_t TransformPoints(TransformCallback callback) override;
};

class cHatch : public cEnt {
public:
    cHatch() = default;
    explicit cHatch(LcHandle handle) : cEnt(handle) {}

    LcHandle Add(LcHandle block, const QString& patternName, const QString& patternFile, double scale, double angle);
    QString GetPatternName() const;         // 3631
    QString GetPatternFile() const;         // 3632
    double GetPatternScale() const;         // 3633
    double GetPatternAngle() const;         // 3634
    void SetPatternScale(double scale);
    void SetPatternAngle(double angle);
    // The number of points of loop k, 0 when there is no loop k.
    int32_t GetLoopSize(int32_t k) const;

    // 14: lcHatchGetPoint (points counted across loops) and its answer; 0
    // without handle or for a negative i. Not the next-index contract.
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    // 16: a new hatch beside this one from the transformed boundary; this
    // hatch stays and the wrapper stays bound to it. Answers 1.
    int32_t TransformPoints(TransformCallback callback) override;
};

class cFace : public cEnt {
public:
    cFace() = default;
    explicit cFace(LcHandle handle) : cEnt(handle) {}

    // Corner k (1 to 4).
    double GetCornerX(int32_t k) const;
    double GetCornerY(int32_t k) const;
    double GetCornerZ(int32_t k) const;
    void SetCorner(int32_t k, double x, double y, double z);
    bool GetCornerFlag(int32_t k) const;    // 3933 to 3936

    int32_t GetExtents(double& minX, double& minY, double& maxX, double& maxY) override;
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    int32_t TransformPoints(TransformCallback callback) override;
};

class cMline : public cEnt, public cVertexCursor<cMline> {
public:
    cMline() = default;
    explicit cMline(LcHandle handle);

    // The cursor := vertex i; answers it.
    LcHandle SelectVertex(int32_t i);
    int32_t GetPointCount() const;          // 3354

    // ---- Slots
    int32_t IsClosed() const override;               // 2: 3355
    int32_t SetZ(double z) override;
    int32_t AddZ(double dz) override;
    void DrawInPixels(LcHandle window, LcDeviceContext dc, int32_t colour, int32_t width) override;
    int32_t GetExtents(double& minX, double& minY, double& maxX, double& maxY) override;
    // 14: n vertices, n + 1 on a closed multiline (the first repeated).
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    int32_t TransformPoints(TransformCallback callback) override;
};
