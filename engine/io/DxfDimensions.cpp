// DxfDimensions.cpp: the table of the DIMENSION kinds we have.
#include "engine/io/DxfDimensions.h"

#include "engine/model/Entities.h"

#include <iterator>

namespace engine::io::dxf {

namespace {

// Ties the dimension kind numbers of DXF to the engine's entity types, point numbers and subclass
// markers. A row's index must equal its kind number, because one lookup indexes the table
// directly. The other searches by type, and a caller gets a pointer into this constant table or
// null.
const DimensionKind kKinds[] = {
    {0, kDimRot, 0, "AcDbAlignedDimension", "AcDbRotatedDimension", {{13, 4122}, {14, 4124}, {10, 4126}, {0, 0}}},
    {1, kDimAli, 0, "AcDbAlignedDimension", nullptr, {{13, 4051}, {14, 4053}, {10, 4055}, {0, 0}}},
    {2, kDimAng, 4012, "AcDb2LineAngularDimension", nullptr,
     {{13, 4021}, {14, 4023}, {15, 4025}, {10, 4027}, {16, 4029}}},
    {3, kDimDia, 0, "AcDbDiametricDimension", nullptr, {{15, 4071}, {10, 4073}, {11, 4077}, {0, 0}}},
    {4, kDimRad, 0, "AcDbRadialDimension", nullptr, {{10, 4086}, {15, 4088}, {11, 4090}, {0, 0}}},
    {5, kDimAng, 4011, "AcDb3PointAngularDimension", nullptr, {{15, 4013}, {13, 4015}, {14, 4017}, {10, 4029}, {0, 0}}},
    {6, kDimOrd, 0, "AcDbOrdinateDimension", nullptr, {{13, 4102}, {14, 4104}, {10, kOrdinateOrigin}, {0, 0}}},
};

} // namespace

const DimensionKind* DimensionKindOfDxf(int kind)
{
    return kind >= 0 && kind < int(std::size(kKinds)) ? &kKinds[kind] : nullptr;
}

const DimensionKind* DimensionKindOf(int type, bool threePoint)
{
    // The two angular rows share one type, so flag 4011 decides between them: threePoint true
    // gives kind 5, false gives kind 2.
    for (const DimensionKind& k : kKinds)
        if (k.type == type && (type != kDimAng || (k.flag == 4011) == threePoint))
            return &k;
    return nullptr;
}

} // namespace engine::io::dxf
