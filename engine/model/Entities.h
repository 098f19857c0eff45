#pragma once
// Entities.h: the entity types other than polylines, with their numbers.
// S = stored, C = computed (writes ignored). Numbers without a field of their
// own (e.g. point b3105, arc b3248-3250) stay in the generic store.
#include "engine/model/Entity.h"

#include <QVector>

namespace engine {

// 107 point: S f3102/3103 x, y (z is f3035), f3106 size, i3107 display mode
// (DXF PDMODE sense; 35 = circle and cross).
class PointEntity : public Entity {
public:
    PointEntity() : Entity(kPoint) {}
    double x = 0, y = 0;
    double size = 0;
    int mode = 0;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    void transform(const QTransform& t) override;
};

// 101 line: S f3121-3123 start, f3124-3126 end; C f3131 length.
class LineEntity : public Entity {
public:
    LineEntity() : Entity(kLine) {}
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    bool touches(const Box& rect) const override;
    void transform(const QTransform& t) override;
};

// 103 circle: S f3201/3202 centre, f3204 radius; C f3207 area, f3208 length.
class CircleEntity : public Entity {
public:
    CircleEntity() : Entity(kCircle) {}
    double cx = 0, cy = 0, radius = 0;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    void transform(const QTransform& t) override;
};

// 104 arc: S f3231/3232 centre, f3234 radius, f3235 start angle, f3236 signed
// sweep (radians, positive counter-clockwise); C f3238/3239 start point,
// f3241/3242 end point, f3244 arc length, f3245 chord, f3246 segment area.
class ArcEntity : public Entity {
public:
    ArcEntity() : Entity(kArc) {}
    double cx = 0, cy = 0, radius = 0, startAngle = 0, sweep = 0;
    QPointF startPoint() const;
    QPointF endPoint() const;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    void transform(const QTransform& t) override;
};

// 109 ellipse: S f3261/3262 centre, f3264 major radius, f3265 minor radius,
// f3266 rotation of the major axis, f3267/3268 start/end parameter (radians;
// equal = full ellipse); C f3271/3272 end of the major axis, f3273/3274 end of
// the minor axis, f3277 area.
class EllipseEntity : public Entity {
public:
    EllipseEntity() : Entity(kEllipse) {}
    double cx = 0, cy = 0, major = 0, minor = 0, rotation = 0, startParam = 0, endParam = 0;
    QPointF pointAt(double param) const;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    void transform(const QTransform& t) override;
};

// Placement of one line of text, shared by texts and attributes.
// Alignment 0-8: code mod 3 = left / centre / right, code div 3 = baseline /
// middle / top.
struct TextPlacement {
    QString text;
    Handle style = 0;
    int align = 0;
    double x = 0, y = 0;           // insertion (alignment) point
    double height = 1;
    double widthFactor = 1;
    double angle = 0;              // radians
    double oblique = 0;            // radians
    double width(const Drawing* drawing) const;   // font metrics x height x width factor
    QPointF lowerLeft(const Drawing* drawing) const;
    QPointF lowerRight(const Drawing* drawing) const;
    void corners(const Drawing* drawing, QPointF out[4]) const; // ll, lr, ur, ul
    // A box sure to hold the corners, found without shaping the text
    // (TextWidthBound); false when there is none.
    bool looseBox(const Drawing* drawing, Box& out) const;
    void transform(const QTransform& t);
};

// 110 text: S h3401 style, s3402 text, i3405 alignment, f3406/3407 insertion,
// f3411 height, f3412 width factor, f3413 angle, f3414 oblique angle;
// C f3416 width, f3417/3418 lower-left corner of the box, f3419/3420 end of
// the baseline (lower-right corner of the box).
class TextEntity : public Entity {
public:
    TextEntity() : Entity(kText) {}
    TextPlacement place;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    bool looseBounds(Box& out) const override { return place.looseBox(drawing(), out); }
    void transform(const QTransform& t) override;
    Handle textStyle() const override { return place.style; }
    void setTextStyle(Handle h) override { place.style = h; }
};

// 120 attribute: S h3502 style, s3503 tag, s3504 prompt, s3505 value,
// f3506/3507 insertion, f3508 height, f3509 angle, i3510 alignment,
// b3511 invisible, f3512 width factor. Two kinds share the class:
// - the attribute of a block reference (reference set): its owner block is
//   the reference's, it is in no draw order and shows its value;
// - an attribute definition (no reference): a plain entity of a block's
//   draw order whose value is the default that each new reference of the
//   block copies; it shows its tag, invisible or not.
class AttributeEntity : public Entity {
public:
    AttributeEntity() : Entity(kAttribute) {}
    TextPlacement place;           // place.text is the value (the default of a definition)
    QString tag, prompt;
    bool invisible = false;
    Entity* reference = nullptr;   // the block reference that owns it, null for a definition
    bool isDefinition() const { return reference == nullptr; }
    // Whether anything is drawn, and what: the tag of a definition, the
    // value of a reference's attribute.
    bool shown() const { return isDefinition() || !invisible; }
    TextPlacement shownPlacement() const;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    void transform(const QTransform& t) override;
    Handle textStyle() const override { return place.style; }
    void setTextStyle(Handle h) override { place.style = h; }
};

// 122 multi-line text: S h3451 style, s3452 text ("\n" between lines),
// f3455/3456 lower-left corner, f3458 height, f3459 scale, f3460 angle,
// f3462 box width (0 = the longest line's width).
class MTextEntity : public Entity {
public:
    MTextEntity() : Entity(kMText) {}
    QString text;
    Handle style = 0;
    double x = 0, y = 0, height = 1, scale = 1, angle = 0, boxWidth = 0;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    void transform(const QTransform& t) override;
    Handle textStyle() const override { return style; }
    void setTextStyle(Handle h) override { style = h; }
};

// 118 rectangle: S f3371/3372 centre, f3374/3375 width and height, f3376
// angle about the centre; C f3381 perimeter, f3382 area.
class RectEntity : public Entity {
public:
    RectEntity() : Entity(kRect) {}
    double cx = 0, cy = 0, width = 0, height = 0, angle = 0;
    void corners(QPointF out[4]) const;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    void transform(const QTransform& t) override;
};

// 105 block reference: S h3531 block, f3532/3533 insertion, f3536/3537 x/y
// scale, f3540 angle (radians). Owns its attributes (walked with
// lcBlkRefGetFirstAtt/NextAtt).
class BlockRefEntity : public Entity {
public:
    BlockRefEntity() : Entity(kBlockRef) {}
    ~BlockRefEntity() override;
    Handle blockShown = 0;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, angle = 0;
    QVector<AttributeEntity*> attributes;   // owned (destroyed with the reference)

    Block* shownBlock() const;
    QTransform placement() const;            // block coordinates -> owner coordinates
    AttributeEntity* addAttribute();         // new attribute, handle given
    // One attribute per definition of `shown` (in its draw order), placed
    // through this reference's placement with the definition's default
    // value; a definition on layer "0" gives an attribute on the
    // reference's layer. Answers the attributes made.
    QVector<AttributeEntity*> addDefinedAttributes(const Block& shown);
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    void transform(const QTransform& t) override;
};

// 124 hatch: S s3631 pattern name ("SOLID" = solid fill), s3632 pattern file,
// f3633 scale, f3634 angle; C i3635 loop count. Loops are built with
// lcHatchBoundStart / BoundPoint / BoundEndLoop / BoundEnd.
class HatchEntity : public Entity {
public:
    HatchEntity() : Entity(kHatch) {}
    QString pattern = QStringLiteral("SOLID");
    QString patternFile;
    double scale = 1, angle = 0;
    QVector<QVector<QPointF>> loops;
    QVector<QPointF> building;   // loop being built
    bool buildingOpen = false;

    void boundaryStart();
    void boundaryPoint(double x, double y);
    void boundaryEndLoop();
    void boundaryEnd();
    int pointCount() const;
    bool point(int index, QPointF& out) const;   // counted across loops

    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    void transform(const QTransform& t) override;
};

// 126 face (DXF SOLID / 3DFACE): S f3921-3932 corners (x = 3921 + 3(k-1),
// then y, z), b3933-3936 edge flags; stored b3937 (kFaceFromSolid): read
// from a DXF SOLID or TRACE, so written back as a SOLID.
class FaceEntity : public Entity {
public:
    FaceEntity() : Entity(kFace) {}
    double corner[4][3] = {};
    bool edgeFlag[4] = {};
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    void transform(const QTransform& t) override;
};

// One point of a triangulation: f/i5052-5054 x, y, z, kept as doubles (an
// integer read truncates only what it answers).
class TinPoint : public Object {
public:
    TinPoint() : Object(ObjectKind::TinPoint) {}
    double x = 0, y = 0, z = 0;
    Entity* tin = nullptr;
    int position = 0;              // index in the triangulation
    Drawing* drawing() const override { return tin ? tin->drawing() : nullptr; }
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
};

// 142 triangulation: C i3841 point count; points owned.
class TinEntity : public Entity {
public:
    TinEntity() : Entity(kTin) {}
    ~TinEntity() override;
    QVector<TinPoint*> points;
    TinPoint* addPoint(double x, double y, double z);
    TinPoint* nextPoint(const TinPoint* after) const;
    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    void transform(const QTransform& t) override;
};

// Stored numbers that the file formats and the drawing of dimensions read.
enum StoredNumber : int {
    kFaceFromSolid = 3937,   // b: see FaceEntity
    kDimensionText = 4001,   // s: a dimension's text in place of its measure, "<>" standing for it
    kOrdinateOrigin = 4106,  // f4106/4107: origin of an ordinate dimension's measure (0, 0 when unset)
    kOrdinateIsX = 4110,     // b: an ordinate dimension measures x (unset: the leader's direction says)
};

// Any other type (construction lines, dimensions, leaders, images, ...):
// only the common data and the generic store. Dimensions (131-136) and
// leaders (137) keep their defining points as stored pairs of reals (x, then
// y at the next number); their box is that of the points written, and an
// affine map moves those points (and turns the angle f4121 of a rotated
// dimension, and moves the origin of an ordinate dimension).
class GenericEntity : public Entity {
public:
    explicit GenericEntity(int type) : Entity(type) {}
    std::unique_ptr<Entity> clone() const override;
    Box bounds() const override;
    void transform(const QTransform& t) override;
    // The x numbers of the defining points of a type (empty for the others).
    static const QVector<int>& PointNumbers(int type);
    // Point at x number `number`; false when it was never written.
    bool storedPoint(int number, QPointF& out) const;
};

} // namespace engine
