#pragma once
// Texts.h: the text wrappers: cText (110, single-line text in an engine text
// style), cWText (111, text drawn with a Windows font) and cMText (122,
// multi-line text). The reader creates every text object as a cText; the
// exporters read string, insertion point, angle, height, width and alignment
// through it; a coordinate conversion carries their angles, heights and
// widths along with their points (LocalMap).
#include "drawing/wrappers/Entity.h"

class cText : public cEnt {
public:
    cText() = default;
    explicit cText(LcHandle handle) : cEnt(handle) {}

    // Adds a text to the block and binds the wrapper to it (null when refused).
    LcHandle Add(LcHandle block, const QString& text, double x, double y, int32_t alignment, double height,
                 double widthFactor, double angle, double last);
    QString GetText() const;                // 3402
    double GetX() const;                    // 3406
    double GetY() const;                    // 3407
    void SetX(double x);
    void SetY(double y);
    double GetAngle() const;                // 3413, radians
    void SetAngle(double angle);
    double GetHeight() const;               // 3411
    double GetWidth() const;                // 3416, drawing units
    int32_t GetAlign() const;               // 3405
    double GetBoxX() const;                 // 3417, reference point of the text box
    double GetBoxY() const;                 // 3418
    double GetX2() const;                   // 3419, second point
    double GetY2() const;                   // 3420
    void SetX2(double x);
    void SetY2(double y);

    // ---- Slots
    LcHandle GetTextStyle() const override;          // 3: 3401
    // 11: the text box outline, rotated with the text.
    void DrawInPixels(LcHandle window, LcDeviceContext dc, int32_t colour, int32_t width) override;
    // 12: the box of a temporary rectangle of the text's size and angle.
    int32_t GetExtents(double& minX, double& minY, double& maxX, double& maxY) override;
    // 14: insertion point, second point, box reference point.
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    // 16: the insertion point, and the angle, height and width factor of the
    // box the text carries there (a box of the same length along the text
    // and of the same area), measured over the text's height.
    int32_t TransformPoints(TransformCallback callback) override;
};

class cWText : public cEnt {
public:
    cWText() = default;
    explicit cWText(LcHandle handle) : cEnt(handle) {}

    double GetFloat3436() const;            // insertion x
    double GetFloat3437() const;            // insertion y
    void SetX(double x);
    void SetY(double y);
    double GetHeight() const;               // 3438
    void SetHeight(double height);
    LcHandle GetHandle3431() const;         // text style
    void SetHandle3431(LcHandle style);
    double GetAngle() const;                // 3443
    void SetAngle(double angle);
    void SetScale(double scale);            // 3442

    // ---- Slots
    LcHandle GetTextStyle() const override;          // 3: 3431
    void DrawInPixels(LcHandle window, LcDeviceContext dc, int32_t colour, int32_t width) override;
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    // 16: insertion point, then angle, height and scale (the width factor)
    // of the box the text carries there, as a cText's.
    int32_t TransformPoints(TransformCallback callback) override;
    // 18: only from another Windows-font text: base properties, colour, the
    // source layer's colour as fill colour, id, style and height.
    void CopyProps(LcHandle source) override;
};

class cMText : public cEnt {
public:
    cMText() = default;
    explicit cMText(LcHandle handle) : cEnt(handle) {}

    double GetX() const;                    // 3455
    double GetY() const;                    // 3456
    void SetX(double x);
    void SetY(double y);
    double GetZ() const;                    // 3035
    double GetHeight() const;               // 3458
    void SetHeight(double height);
    double GetAngle() const;                // 3460
    void SetAngle(double angle);
    void SetScale(double scale);            // 3459
    double GetWidth() const;                // 3462

    // ---- Slots
    LcHandle GetTextStyle() const override;          // 3: 3451
    // 11: the upright outline of the text box.
    void DrawInPixels(LcHandle window, LcDeviceContext dc, int32_t colour, int32_t width) override;
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    // 16: as a cWText's, the box width (3462) following the width.
    int32_t TransformPoints(TransformCallback callback) override;
};
