#pragma once
// DxfDimensions.h: the DIMENSION kinds the engine has a dimension type for,
// and which group codes of the DXF entity hold which defining points of ours
// (shared by the reader and the writer).
//
// The kind is the low bits of group 70 (0 rotated, 1 aligned, 2 angular by
// two lines, 3 diameter, 4 radius, 5 angular by three points, 6 ordinate).
// Group 10 is the definition point, 11 the text's middle, 13 to 16 the
// points of the kind's subclass. For the linear kinds, 10 is where the
// dimension line ends at the second point: any point of that line stands
// for it in our dimension.

namespace engine::io::dxf {

struct DimensionPoint {
    int code;     // 10, 11, 13 ... 16 (x; y and z at + 10 and + 20)
    int number;   // our x number (y at + 1)
};

struct DimensionKind {
    int kind;                  // low bits of group 70
    int type;                  // our entity type (131 ... 136)
    int flag;                  // the bool number set on ours (4011, 4012), or 0
    const char* subclass;      // the entity's subclass marker after AcDbDimension
    const char* rotated;       // a second marker (AcDbRotatedDimension), or null
    DimensionPoint points[5];  // {0, 0} past the last
};

// The kind of a DXF kind number, or null when we have none.
const DimensionKind* DimensionKindOfDxf(int kind);
// The kind a dimension of ours is written as: its type, and for an angular
// one its flag (4011 before 4012); null when none.
const DimensionKind* DimensionKindOf(int type, bool threePoint);

} // namespace engine::io::dxf
