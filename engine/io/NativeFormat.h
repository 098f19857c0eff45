#pragma once
// NativeFormat.h: the engine's own drawing file (".LCD", ".VEC" and any name
// that is neither DXF nor DWG).
//
// A little-endian binary container that keeps everything of a drawing:
//
//   file     := magic "VQLCD" 1A 0D 0A (8 bytes), u32 version, u32 flags,
//               section*, the last section being "END."
//   section  := 4-byte tag, u64 length, payload   (unknown tags are skipped)
//   "SETT"   := the drawing's settings: title, current colour text,
//               background, colour of 7, highlight, point mode and size, and
//               the drawing's stored numbers
//   "TABL"   := for the kinds 2, 1, 3, 5, 6, 7 in that order: u8 kind,
//               u32 count, records (u32 length, body); a record holds the id,
//               name, description, data string, category, parent id, stored
//               numbers and the fields of its kind (layer colours, linetype,
//               width and switches; dash pattern; font; block base point;
//               view block and switches)
//   "ENTS"   := u32 block count, then per block in table order u32 count
//               and its live entities in draw order (u32 length, body: type
//               code, common data, stored numbers, the type's own geometry;
//               a block reference carries its attributes; an attribute
//               definition, type 120 in a draw order, has an attribute's body;
//               a road plan (version 2 on) its vertices: u32 count, then
//               u8 flags, x, y, radius and, with flag 1, the vertex's
//               stored numbers)
//   "CURR"   := current layer, linetype, text style and view (table indexes)
//
// Texts are u32 UTF-16 unit counts followed by the units, so U+00FF and any
// other character survive. A stored number is (i32 number, u8 type, value).
// Objects refer to each other by position: a table object by (kind, index in
// its table), an entity by its serial number in the file; handles are given
// anew on load. Entity user data (3002) holds a key of the caller's own
// records and is never written; erased entities and selection marks are not
// written either.
#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace engine {
class Drawing;
}

namespace engine::io {

class FileProgress;

// Version 2 added the vertices of road plans (141); a road plan of a version
// 1 file has none.
constexpr uint32_t kNativeVersion = 2;
// First version whose road plans carry their vertices.
constexpr uint32_t kNativeRoadPlanVertices = 2;

// True when the bytes start like a native drawing file.
bool LooksNative(const QByteArray& head);

// The whole file for `drawing`.
QByteArray WriteNative(const Drawing& drawing);

// Reads a native file into `target` (its content is replaced). False for a
// file that is not ours, of a later version, truncated, inconsistent (bad
// counts, indexes or references) or holding a cyclic block definition; the
// engine's error code is then set (kErrorRead, kErrorFormat or kErrorCycle).
// `progress` may be null.
bool ReadNative(const char* data, size_t size, Drawing& target, FileProgress* progress);

} // namespace engine::io
