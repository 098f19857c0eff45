#pragma once
// Entity.h: the base of every drawing entity.
//
// Common numbers: i3002 user data (a plain integer, never written to files),
// s3003 colour text ("ByLayer" on new entities), s3004 fill colour text
// (" " = none), h3005 linetype (0 = ByLayer), f3006 linetype scale,
// i3007 line weight, h3013 layer, i3016 id, h3017 owner block,
// h3018 owner drawing, b3023 selectable (live and shown), b3024 on a
// locked layer, i3026 type code, b3027 erased, b3029 selected (a write
// selects or unselects), b3030 visible (true on new entities), s3033 data
// string, f3035 elevation.
// Any other number (3001, 3009, 3010, 3011, 3019, 3022, ...) is stored.
//
// Geometry is in the coordinates of the owner block. Derived values (lengths,
// areas, text boxes) are computed on read, so they are right without
// lcEntUpdate.
#include "engine/model/Geometry.h"
#include "engine/model/Object.h"

#include <QString>
#include <memory>

namespace engine {

class Block;
class Layer;

enum EntityType : int {
    kLine = 101, kPolyline = 102, kCircle = 103, kArc = 104, kBlockRef = 105, kPoint = 107,
    kXline = 108, kEllipse = 109, kText = 110, kWinText = 111, kImageRef = 115, kViewport = 116,
    kRect = 118, kAttribute = 120, kEcw = 121, kMText = 122, kArcText = 123, kHatch = 124,
    kBezier = 125, kFace = 126, kMline = 127, kDimRot = 131, kDimAli = 132, kDimOrd = 133,
    kDimRad = 134, kDimDia = 135, kDimAng = 136, kLeader = 137, kRoadPlan = 141, kTin = 142,
};

class Entity : public Object {
public:
    explicit Entity(int type) : Object(ObjectKind::Entity), m_type(type) {}
    ~Entity() override = default;

    int type() const { return m_type; }
    Block* block() const { return owner; }
    Drawing* drawing() const override;
    bool live() const { return !erased; }
    // True for an attribute of a block reference: it is in no draw order and
    // follows its reference (an attribute definition is a plain entity).
    bool followsReference() const;

    // Common data (public: a plain record the io and window layers read).
    Block* owner = nullptr;        // block whose draw order holds it
    Entity* prev = nullptr;        // draw order links, kept by Block
    Entity* next = nullptr;
    Handle layer = 0;
    Handle linetype = 0;
    QString color = QStringLiteral("ByLayer");
    QString fillColor = QStringLiteral(" ");
    int id = 0;
    int32_t userData = 0;
    QString data;
    double z = 0;
    double linetypeScale = 1.0;
    int lineWeight = 0;
    bool erased = false;
    bool selected = false;
    bool visible = true;
    uint32_t selectionStamp = 0;   // see Block::select

    Layer* layerObject() const;
    // Visible itself and on a visible layer: only then drawn and picked.
    bool isShown() const;
    bool onLockedLayer() const;

    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;

    // A copy of this entity (same type, geometry, common data and stored
    // numbers), not yet in any block and without id; its vertices and
    // attributes get handles of their own.
    virtual std::unique_ptr<Entity> clone() const = 0;
    // Box in block coordinates (invalid for entities without geometry).
    virtual Box bounds() const { return Box(); }
    // A box sure to hold bounds(), much cheaper to find (a text's, without
    // measuring it), for extents that need the exact box only where it could
    // reach past the others'; false when the entity has none.
    virtual bool looseBounds(Box& /*out*/) const { return false; }
    // True when the entity's geometry meets the rectangle.
    virtual bool touches(const Box& rect) const { return bounds().intersects(rect); }
    // Applies an affine map to the geometry (move, rotate, scale, mirror).
    virtual void transform(const QTransform&) {}
    // Handles of table objects the entity names besides layer and linetype
    // (text style, block shown), for cloning and purging.
    virtual Handle textStyle() const { return 0; }
    virtual void setTextStyle(Handle) {}

    // Copies the common data (layer, linetype, colours, data, elevation,
    // linetype scale and weight) and the stored numbers onto `other`.
    void copyCommonTo(Entity& other) const;

private:
    int m_type;
};

} // namespace engine
