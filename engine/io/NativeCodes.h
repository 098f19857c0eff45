#pragma once
// NativeCodes.h: the tags, value codes and reference codes shared by the
// native writer and reader (layout in NativeFormat.h).
#include <cstdint>

namespace engine::io::native {

constexpr char kMagic[8] = {'V', 'Q', 'L', 'C', 'D', '\x1a', '\r', '\n'};

constexpr uint32_t Tag(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16
           | uint32_t(uint8_t(d)) << 24;
}
constexpr uint32_t kTagSettings = Tag('S', 'E', 'T', 'T');
constexpr uint32_t kTagTables = Tag('T', 'A', 'B', 'L');
constexpr uint32_t kTagEntities = Tag('E', 'N', 'T', 'S');
constexpr uint32_t kTagCurrent = Tag('C', 'U', 'R', 'R');
constexpr uint32_t kTagEnd = Tag('E', 'N', 'D', '.');

// Table kinds in file order: linetypes before the layers that name them,
// blocks before the views that show them.
constexpr int kTableOrder[6] = {2, 1, 3, 5, 6, 7};

// Value type codes of stored numbers.
enum ValueCode : uint8_t { kValInt = 1, kValBool = 2, kValFloat = 3, kValText = 4, kValRef = 5 };

// Reference codes of handle values.
enum RefCode : uint8_t { kRefNone = 0, kRefTable = 1, kRefEntity = 2, kRefDrawing = 3 };

// Vertex flag bits.
enum VertexBits : uint8_t {
    kVtxBreak = 1, kVtxZ = 2, kVtxBulge = 4, kVtxWidths = 8, kVtxProps = 16,
};

// Smallest encoded sizes, for the count checks of the reader.
constexpr size_t kMinValueSize = 6;      // number, type, one byte
constexpr size_t kMinRecordSize = 4;     // a record's length
constexpr size_t kMinVertexSize = 17;    // flags, x, y
constexpr size_t kMinPointSize = 16;     // x, y

} // namespace engine::io::native
