#pragma once
// ExportSystem.h: the reference-system code under which the exporters look
// up the coordinate-system clause of their files (the MIF/MID header's
// CoordSys line, the shapefile's .prj).
#include <QString>

class cEDIGEO;
class ccVec;

// The reference-system code of the loaded data: the reader's DataSystem (the
// REL of the .GEO, "LAMB93"; after a whole-drawing conversion the code of
// the new system, "LAMBCC45"); when that is empty and the document's
// conversion has "WGS84" as its source (a drawing converted to longitude
// and latitude, for which no EDIGEO code exists), "WGS84"; else "".
// document may be null.
QString ExportSystemCode(const cEDIGEO& reader, const ccVec* document);
