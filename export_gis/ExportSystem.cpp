// ExportSystem.cpp: the reference-system code of the exports.
#include "export_gis/ExportSystem.h"

#include "drawing/common/CoordConversion.h"
#include "drawing/document/Document.h"
#include "edigeo/Reader.h"
#include "edigeo/RefSystems.h"

namespace {

// Both conversion tests of ExportSystemCode answer this code, and the two functions below pass it
// through SystemOfCode as they do a code read from the data.
const QString kWgs84 = QStringLiteral("WGS84");

} // namespace

QString ExportSystemCode(const cEDIGEO& reader, const ccVec* document)
{
    // The reader's own code goes before either conversion: while it is filled, the indexes below
    // are not looked at.
    if (!reader.DataSystem.isEmpty())
        return reader.DataSystem;
    // Index -2 is the conversion's own "WGS84".
    if (document && document->Conversion.SourceIndex == -2)
        return kWgs84;
    // Here the destination index is tested, not the source: these coordinates leave through the
    // conversion, while the document's are already in its source system.
    if (reader.TmpConversion && reader.TmpConversion->DestIndex == -2)
        return kWgs84;
    return QString();
}

bool ExportInDegrees(const cEDIGEO& reader, ccVec* document)
{
    const QString system = SystemOfCode(ExportSystemCode(reader, document));
    if (system.isEmpty())
        return false;
    // The document's conversion is asked first, then the reader's; the static one is built on the
    // first call that has neither.
    if (document)
        return document->Conversion.IsGeographic(system);
    if (reader.TmpConversion)
        return reader.TmpConversion->IsGeographic(system);
    // The library keeps one list of systems for the process.
    static GeoConversion::CConversion conversion;
    return conversion.IsGeographic(system);
}

QString ForeignSystemRefusal(const QString& formatCode, const cEDIGEO& reader, const ccVec* document)
{
    const QString format = SystemOfCode(formatCode.trimmed());
    const QString data = SystemOfCode(ExportSystemCode(reader, document));
    if (format.isEmpty() || data.isEmpty() || format == data)
        return QString();
    return QStringLiteral("Transfert refusé : le format choisi déclare le système ") + format
           + QStringLiteral(", mais les données sont en ") + data
           + QStringLiteral(".\nChoisissez le format du système ") + data
           + QStringLiteral(", ou changez d'abord le système des données avec « Convertir tout le dessin ».");
}
