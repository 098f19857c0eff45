// ExchangeSystem.cpp: an exchange whose reference system differs from that
// of the data already read is converted into the data's system as it is
// read, or not read at all when the conversion library cannot convert it:
// one drawing never holds points of two systems under one label.
#include "edigeo/Reader.h"

#include "drawing/common/CoordConversion.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "edigeo/RefSystems.h"

namespace {

const QString kWgs84 = QStringLiteral("WGS84");

// "LAMB2 (LT 2)": the code as the exchange writes it, with the program's
// name of the system when it has one that differs.
QString Described(const QString& code, const QString& name)
{
    if (name.isEmpty() || name == code)
        return code;
    return code + QStringLiteral(" (") + name + u')';
}

} // namespace

int cEDIGEO::CheckExchangeSystem(const QString& heldSystem, cTHF& header)
{
    // ReadGeo left DataSystem alone when the .GEO gave no REL.
    const QString exchangeSystem = DataSystem;
    if (!SystemHeld || exchangeSystem == heldSystem)
        return 0;
    // Data converted to longitude and latitude keep no code: the document's
    // conversion has WGS84 as its source then.
    const bool heldWgs84 = heldSystem.isEmpty() && V && V->Conversion.SourceIndex == -2;
    // Data of no known REL: the exchange's gives their system, as it did
    // for the first exchange.
    if (heldSystem.isEmpty() && !heldWgs84)
        return 0;
    DataSystem = heldSystem;
    const QString heldText = heldWgs84 ? kWgs84 : heldSystem;
    const QString sourceName = ProjectionName(exchangeSystem, 0);
    const QString destinationName = heldWgs84 ? kWgs84 : ProjectionName(heldSystem, 0);
    // Two codes of one system (LAMBE and LAMB2C are both "LT 2+").
    if (!sourceName.isEmpty() && sourceName == destinationName)
        return 0;

    if (!ExchangeConversion) {
        ExchangeConversion = std::make_unique<GeoConversion::CConversion>();
        // The library keeps one list for the process: the document's own
        // conversion has handed it the projection file already, unless no
        // document was made.
        if (ExchangeConversion->GetSystemCount() == 0)
            ExchangeConversion->LoadProjectionFile(ProgramFolder() + QStringLiteral("france.txt"));
    }
    GeoConversion::CConversion& conversion = *ExchangeConversion;
    conversion.SetSourceSystem(sourceName);
    conversion.SetDestSystem(destinationName);
    const bool sourceKnown = !sourceName.isEmpty() && conversion.SourceIndex != -1;
    const bool destinationKnown = !destinationName.isEmpty() && conversion.DestIndex != -1;
    if (!sourceKnown || !destinationKnown) {
        header.SystemNote = QStringLiteral("Échange ") + header.Path + QStringLiteral(" non lu : son système ")
                            + Described(exchangeSystem, sourceName)
                            + QStringLiteral(" n'est pas celui des données déjà lues (") + Described(heldText, destinationName)
                            + QStringLiteral(") et la bibliothèque de conversion ne connaît pas ")
                            + (sourceKnown ? heldText : exchangeSystem);
        return -1;
    }
    header.SystemNote = QStringLiteral("Échange ") + header.Path + QStringLiteral(" : coordonnées converties de ")
                        + Described(exchangeSystem, sourceName) + QStringLiteral(" vers ")
                        + Described(heldText, destinationName) + QStringLiteral(", le système des données déjà lues");
    return 1;
}

bool cEDIGEO::ConvertStore(cTHF& header)
{
    if (!ExchangeConversion)
        return false;
    GeoConversion::CConversion& conversion = *ExchangeConversion;
    int refused = 0;
    for (clVEC::RecordMap* records : {&Vectors.Features, &Vectors.Arcs, &Vectors.Faces, &Vectors.Nodes})
        for (auto& entry : *records)
            for (stEDIPoint& point : entry.second->Points) {
                double x = 0;
                double y = 0;
                if (conversion.ConvertPoint(point.x, point.y, x, y) == 1) {
                    point.x = x;
                    point.y = y;
                } else {
                    ++refused;
                }
            }
    if (refused == 0)
        return true;
    header.SystemNote = QStringLiteral("Échange ") + header.Path + QStringLiteral(" non lu : ") + QString::number(refused)
                        + QStringLiteral(" point(s) non convertible(s) de ") + conversion.GetSourceSystem()
                        + QStringLiteral(" vers ") + conversion.GetDestSystem();
    return false;
}

QString cEDIGEO::DataSystemName() const
{
    if (!DataSystem.isEmpty())
        return SystemOfCode(DataSystem);
    // Index -2 is the conversion's own "WGS84".
    if ((V && V->Conversion.SourceIndex == -2) || (TmpConversion && TmpConversion->DestIndex == -2))
        return kWgs84;
    return QString();
}

void cEDIGEO::TakeConvertedSystem(GeoConversion::CConversion& conversion)
{
    const QString destination = conversion.GetDestSystem().trimmed();
    DataSystem = EdigeoToLibConvSystem(conversion, destination);
    SourceSystem = destination;
    conversion.SetSourceSystem(destination);
}
