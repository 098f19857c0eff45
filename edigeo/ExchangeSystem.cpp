// ExchangeSystem.cpp: an exchange whose reference system differs from that
// of the data already read is converted into the data's system as it is
// read, or not read at all when the conversion library cannot convert it:
// one drawing never holds points of two systems under one label.
#include "edigeo/Reader.h"

#include "drawing/common/CoordConversion.h"
#include "drawing/common/LocalMap.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"
#include "edigeo/ObjectGeometry.h"
#include "edigeo/RefSystems.h"

#include <cmath>
#include <numbers>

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

// The place of the record's value of label among its values, -1 when it
// has none.
int ValuePlace(const cVEC& record, const QString& label)
{
    for (std::size_t k = 0; k < record.AttributeEntries.size() && qsizetype(k) < record.Values.size(); ++k) {
        const cSCD* entry = record.AttributeEntries[k];
        if (entry && entry->Dic && entry->Dic->LAB == label)
            return int(k);
    }
    return -1;
}

QString NumberText(double value)
{
    return QString::number(value, 'g', 15);
}

// The lengths and directions a text or a symbol holds, converted where its
// object is, before the points move: a text's height, direction (DI3, DI4)
// and width factor, measured over its height; a symbol's orientation and
// scales, over one unit. False when a point of the measure is refused.
bool ConvertHeldLengths(cVEC& record, const PointConverter& convert)
{
    stEDIPoint point;
    if (!record.Model || record.Model->Kind != 2 || !ObjectPoint(record, point))
        return true;
    const int hei = ValuePlace(record, QStringLiteral("HEI"));
    const int di3 = ValuePlace(record, QStringLiteral("DI3"));
    const int di4 = ValuePlace(record, QStringLiteral("DI4"));
    stLocalMap map;
    if (hei < 0 && di3 < 0 && di4 < 0) {
        if (!stLocalMap::Measure(convert, point.x, point.y, 1.0, map))
            return false;
        const stPlacement box = map.Place(record.Orientation * std::numbers::pi / 200.0);
        record.Orientation = box.Angle * 200.0 / std::numbers::pi;
        record.ScaleX = box.Along;
        record.ScaleY = box.Across;
        return true;
    }
    const double height = hei >= 0 ? TextToFloat(record.Values.at(hei), 1.0) : 1.0;
    if (!stLocalMap::Measure(convert, point.x, point.y, std::fabs(height), map))
        return false;
    const double dx = di3 >= 0 ? TextToFloat(record.Values.at(di3), 0.0) : 0.0;
    const double dy = di4 >= 0 ? TextToFloat(record.Values.at(di4), 0.0) : 0.0;
    const stPlacement box = map.Place(TextAngle(dx, dy));
    const double length = std::hypot(dx, dy) > 0.0 ? std::hypot(dx, dy) : 1.0;
    if (hei >= 0)
        record.Values[hei] = NumberText(height * box.Across);
    if (di3 >= 0)
        record.Values[di3] = NumberText(length * std::cos(box.Angle));
    if (di4 >= 0)
        record.Values[di4] = NumberText(length * std::sin(box.Angle));
    record.WidthFactor = box.Along / box.Across;
    return true;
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
    const PointConverter convert = [&conversion](double x, double y, double& newX, double& newY) {
        return conversion.ConvertPoint(x, y, newX, newY) == 1;
    };
    for (auto& entry : Vectors.Features)
        if (!ConvertHeldLengths(*entry.second, convert))
            ++refused;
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
