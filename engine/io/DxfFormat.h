#pragma once
// DxfFormat.h: DXF files: ASCII R2000 (AC1015) writing and reading.
//
// Writing: HEADER ($ACADVER, $DWGCODEPAGE, $EXTMIN/$EXTMAX of the model
// space, $PDMODE/$PDSIZE of the drawing), CLASSES, TABLES (VPORT, LTYPE,
// LAYER, STYLE, VIEW, UCS, APPID, DIMSTYLE, BLOCK_RECORD), BLOCKS, ENTITIES
// and a minimal OBJECTS section. Every group code and value stands on its own
// line; "$EXTMIN" and "$EXTMAX" stand alone on their lines, followed by
// 10 / x / 20 / y / 30 / z (the program's extents correction rewrites the
// 2nd, 4th and 6th lines after them). Numbers are written with "." whatever
// the locale. Layer, linetype, text style and block names are made valid and
// unique (names are compared without regard to case in DXF); unnamed
// linetypes become "XXX1", "XXX2", ... Data strings travel as extended data
// of the application kDxfApplication, so a DXF round trip keeps "LOT".
//
// Reading (load, insert, block from file): LINE, LWPOLYLINE, POLYLINE (2D and
// 3D), CIRCLE, ARC, ELLIPSE, POINT, TEXT, MTEXT, INSERT with its ATTRIBs, ATTDEF,
// HATCH (polyline and edge boundaries), SOLID, TRACE and 3DFACE, with the
// LAYER, LTYPE, STYLE and BLOCK definitions; other entities are skipped.
// Paper space content is skipped. A truncated or malformed file, a binary
// DXF and a cyclic block definition are refused.
#include <QByteArray>
#include <cstddef>

namespace engine {
class Drawing;
}

namespace engine::io {

class FileProgress;

// The application name of the extended data that carries data strings.
constexpr char kDxfApplication[] = "VELQUEN";

QByteArray WriteDxf(const Drawing& drawing);

// Reads into `target`, a fresh drawing (resetAsNew): its layer "0",
// linetypes, "Standard" and model space take what the file says of them.
// False on refusal with the engine's error code set; `progress` may be null.
bool ReadDxf(const char* data, size_t size, Drawing& target, FileProgress* progress);

} // namespace engine::io
