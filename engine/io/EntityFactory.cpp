// EntityFactory.cpp: entity classes by type code.
#include "engine/io/EntityFactory.h"

#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/model/RoadPlan.h"

namespace engine::io {

// Maps a stored type code to the entity class that holds it and hands the new object to the caller
// through a unique_ptr. Codes with a class of their own get that class; a further group shares
// GenericEntity. An unknown code is no error here: the caller gets null and decides what to do,
// and the native reader skips such a record.
std::unique_ptr<Entity> MakeEntity(int type)
{
    switch (type) {
    case kLine: return std::make_unique<LineEntity>();
    case kPolyline: return std::make_unique<PolylineEntity>();
    case kCircle: return std::make_unique<CircleEntity>();
    case kArc: return std::make_unique<ArcEntity>();
    case kBlockRef: return std::make_unique<BlockRefEntity>();
    case kPoint: return std::make_unique<PointEntity>();
    case kEllipse: return std::make_unique<EllipseEntity>();
    case kText: return std::make_unique<TextEntity>();
    case kAttribute: return std::make_unique<AttributeEntity>();
    case kRect: return std::make_unique<RectEntity>();
    case kMText: return std::make_unique<MTextEntity>();
    case kHatch: return std::make_unique<HatchEntity>();
    case kFace: return std::make_unique<FaceEntity>();
    case kMline: return std::make_unique<MlineEntity>();
    case kTin: return std::make_unique<TinEntity>();
    case kRoadPlan: return std::make_unique<RoadPlanEntity>();
    // These codes share one class, so the code itself is passed on; without it the object could
    // not tell which of them it stands for.
    case kXline:
    case kWinText:
    case kImageRef:
    case kViewport:
    case kEcw:
    case kArcText:
    case kBezier:
    case kDimRot:
    case kDimAli:
    case kDimOrd:
    case kDimRad:
    case kDimDia:
    case kDimAng:
    case kLeader: return std::make_unique<GenericEntity>(type);
    default: return nullptr;
    }
}

} // namespace engine::io
