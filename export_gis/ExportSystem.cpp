// ExportSystem.cpp: the reference-system code of the exports.
#include "export_gis/ExportSystem.h"

#include "drawing/document/Document.h"
#include "edigeo/Reader.h"

QString ExportSystemCode(const cEDIGEO& reader, const ccVec* document)
{
    if (!reader.DataSystem.isEmpty())
        return reader.DataSystem;
    // Index -2 is the conversion's own "WGS84".
    if (document && document->Conversion.SourceIndex == -2)
        return QStringLiteral("WGS84");
    return QString();
}
