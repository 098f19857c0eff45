#pragma once
// DxfExtents.h: the extents correction of a written DXF file, for the CAD
// programs that trust the header's extents: the values of "$EXTMIN" and
// "$EXTMAX" are replaced by given extents.
//
// In a DXF header each variable is its own line followed by its groups:
//   9 / $EXTMIN / 10 / <x> / 20 / <y> / 30 / <z>
// so the x, y and z values are the lines two, four and six further.
#include <QString>

struct stDxfExtents {
    double MinX = 0;
    double MinY = 0;
    double MaxX = 0;
    double MaxY = 0;
};

enum class DxfPatchResult {
    Patched,  // at least one of the two variables was rewritten
    NotFound, // neither was found: the file is left as it was
    Failed,   // the file could not be read or written back: left as it was
};

// A coordinate as the correction writes it: three decimals and ".", whatever
// the user's locale ("952408.020", "-0.500").
QString DxfExtentText(double value);

// From the first line on, the line "$EXTMIN" (blanks around it allowed) has
// the lines two and four further replaced by the minimum x and y and the line
// six further by "0.000"; "$EXTMAX" the same with the maximum; the scan stops
// once both were met. A variable whose following group codes are not 10, 20
// and 30 is left alone. Every other byte, line ends included, stays. The new
// content goes to a temporary file beside the original, which then replaces
// it; the file is not touched when nothing is to be replaced.
DxfPatchResult PatchDxfExtentsFile(const QString& path, const stDxfExtents& extents);
