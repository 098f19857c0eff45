#pragma once
// ExportSystem.h: the reference-system code under which the exporters look
// up the coordinate-system clause of their files (the MIF/MID header's
// CoordSys line, the shapefile's .prj), the system the loaded data are in,
// and whether their coordinates are degrees.
#include <QString>

class cEDIGEO;
class ccVec;

// The reference-system code of the loaded data: the reader's DataSystem (the
// REL of the .GEO, "LAMB93"; after a whole-drawing conversion the code of
// the new system, "LAMBCC45"); when that is empty and the document's
// conversion has "WGS84" as its source (a drawing converted to longitude
// and latitude, for which no EDIGEO code exists), or the intermediate files
// are exported through a conversion to "WGS84", "WGS84"; else "".
// document may be null.
QString ExportSystemCode(const cEDIGEO& reader, const ccVec* document);

// True when the loaded data's coordinates are degrees: the conversion
// library gives the system of ExportSystemCode as geographic.
bool ExportInDegrees(const cEDIGEO& reader, ccVec* document);

// The French text that refuses a run whose format (formatCode, the key of
// the chosen line of the format list) names another system than the
// data's: it names both systems and says that "Convertir tout le dessin"
// changes the data's system. "" when the run may go on: the same system
// (any code of it), or either system unknown.
QString ForeignSystemRefusal(const QString& formatCode, const cEDIGEO& reader, const ccVec* document);
