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
// A polyline path whose vertices are not all at one height is a 3D POLYLINE
// (its bulged segments cut into pieces), other paths LWPOLYLINEs; a polyline
// read from a SPLINE, while unchanged, the SPLINE again; a face read from a
// SOLID a SOLID. Dimensions are DIMENSIONs, each with an anonymous block
// ("*D1", ...) of the lines, arrows and text it draws; a triangulation is an
// INSERT of an anonymous block ("*U1", ...) of its points. A closed
// polyline keeps the look the screen gives it: after each of its paths, a
// solid HATCH of the path in the fill colour when it is filled, and an
// ANSI31 HATCH (lines at 45 degrees) in the colour of its lines when it is
// hatched; each such HATCH carries the mark kFillMarkSolid or kFillMarkLines
// (1070 of kDxfApplication), and our reader gives a marked HATCH back to the
// closed polyline before it as its fill or its lines instead of making a
// hatch of it.
//
// Reading (load, insert, block from file): LINE, LWPOLYLINE, POLYLINE (2D and
// 3D; polyface and polygon meshes as faces), CIRCLE, ARC, ELLIPSE, POINT,
// TEXT, MTEXT, INSERT with its ATTRIBs, ATTDEF, HATCH (polyline and edge
// boundaries), SOLID, TRACE, 3DFACE, SPLINE (a polyline through the curve's
// points, within 1/1000 of its extent, keeping the curve) and DIMENSION (our
// dimension of its kind, with its points and text; the other kinds and
// ARC_DIMENSION a reference to the dimension's block), with the LAYER,
// LTYPE, STYLE and BLOCK definitions. Paper space content and other
// entities are skipped, and so are references to blocks the file lacks:
// the drawing's text 403 counts them per type (DxfReader::skippedText).
// A truncated or malformed file, a binary DXF and a cyclic block
// definition are refused.
#include <QByteArray>
#include <cstddef>

namespace engine {
class Drawing;
}

namespace engine::io {

class FileProgress;

// The application name of the extended data that carries data strings.
constexpr char kDxfApplication[] = "VELQUEN";

// Stored numbers of a polyline that make its look (ui/Renderer.cpp): the
// palette number of its fill, its 45-degree lines, their palette number.
constexpr int kPolylineFillIndex = 3011;
constexpr int kPolylineHatched = 3311;
constexpr int kPolylineHatchIndex = 3009;
// The distance between the lines of a hatched polyline, in drawing units.
constexpr double kFillHatchSpacing = 1.0;
// The 1070 value of a HATCH that is a polyline's fill or lines.
constexpr int kFillMarkSolid = 1;
constexpr int kFillMarkLines = 2;

QByteArray WriteDxf(const Drawing& drawing);

// Reads into `target`, a fresh drawing (resetAsNew): its layer "0",
// linetypes, "Standard" and model space take what the file says of them.
// False on refusal with the engine's error code set; `progress` may be null.
bool ReadDxf(const char* data, size_t size, Drawing& target, FileProgress* progress);

} // namespace engine::io
