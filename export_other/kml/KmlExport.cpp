// KmlExport.cpp: the KML export run: styles, the program's icon style, one
// folder of placemarks per exported layer, the KML file and its KMZ.
#include "export_other/kml/KmlExport.h"

#include "export_other/kml/GKML.h"
#include "export_other/kml/KmlFileWriter.h"

#include "drawing/binding/EntityIds.h"
#include "drawing/common/CoordConversion.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Attributes.h"
#include "edigeo/Dictionary.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "platform/FileDialogs.h"

#include <unordered_set>

// Turns the ticked rows of a layer table into one KML file, and a KMZ on request. RunKmlExport
// checks the rows and the source system, writes the styles, sorts the drawing's entities by layer
// in a single walk, then fills one folder per exported row. KmlObjectTexts supplies the label and
// description of an object from its code and value pairs. The document streams through cGKML into
// the file writer, and the result collects the status, path and counts from which KmlFinalQuestion
// makes its message.
stKmlObjectTexts KmlObjectTexts(const QString& codeValues, const QString& exported, const QString& labelAttribute,
                                const cDefinition* definition, QHash<QString, bool>& codesSeen)
{
    stKmlObjectTexts texts;
    for (const QString& item : codeValues.split(u'\t', Qt::SkipEmptyParts)) {
        const qsizetype colon = item.indexOf(u':');
        const QString code = colon < 0 ? item : item.left(colon);
        // The answer for a code is kept in codesSeen, so the search in the exported list runs once
        // per code as long as the caller passes the same hash with the same list.
        auto seen = codesSeen.find(code);
        if (seen == codesSeen.end())
            seen = codesSeen.insert(code, exported.contains(code + u'|'));
        if (!*seen)
            continue;
        // With "A:1" and "B:2", the exported list "A|" and the label attribute A, the description
        // is "A:1" and a line end. The label is "1", or "Road : 1" when the definition's text is
        // "Road". A code that is not exported gives no label either.
        texts.Description += item + u'\n';
        if (code != labelAttribute)
            continue;
        const QString value = colon < 0 ? QString() : item.mid(colon + 1);
        if (!definition)
            texts.Label = value;
        else
            texts.Label = (definition->Object ? definition->Object->DEF : definition->LIB) + QStringLiteral(" : ") + value;
    }
    return texts;
}

QString KmlWithExtension(const QString& path, const QString& extension)
{
    return platform::PathWithExtension(path, extension);
}

QString KmlFinalQuestion(const stKmlRunResult& result)
{
    QString text = QStringLiteral("Fichier '") + result.ResultPath + QStringLiteral("' enregistré");
    if (result.Refused > 0)
        text += QStringLiteral(" (") + QString::number(result.Refused) + QStringLiteral(" objets non convertis)");
    return text + KmlHiddenLayersText(result.Hidden) + QStringLiteral("\nVisualisation des données ?");
}

QString KmlHiddenLayersText(const QStringList& names)
{
    // Starts with a line break because it is appended to a sentence; with no names it adds
    // nothing.
    return names.isEmpty() ? QString()
                           : QStringLiteral("\nLayers cochés non exportés car masqués : ") + names.join(QStringLiteral(", "));
}

namespace {

// A ticked row whose layer is visible in the drawing.
bool Exported(const stKmlRow& row)
{
    // The layer is tested for zero first, so no cLayer is made from a null handle.
    return row.Ok != 0 && row.Layer != 0 && cLayer(row.Layer).GetVisible();
}

// The polylines of the object's record lying on the layer, in record order.
std::vector<LcHandle> ObjectPolylines(const cAttribut& record, LcHandle layer)
{
    std::vector<LcHandle> polylines;
    for (LcHandle entity : record.Entities)
        if (entity && EntType(entity) == LC_ENT_POLYLINE && cEnt(entity).GetLayer() == layer)
            polylines.push_back(entity);
    return polylines;
}

// Gives the conversion back its destination system when the export ends:
// the KML's WGS84 is the export's own, not the drawing's.
class cDestinationKeeper {
public:
    // Copies the index and the name at construction, so it must be created before the destination
    // is changed. The source system is not kept.
    explicit cDestinationKeeper(GeoConversion::CConversion& conversion)
        : conversion_(conversion), index_(conversion.DestIndex), name_(conversion.DestName)
    {
    }
    ~cDestinationKeeper()
    {
        conversion_.DestIndex = index_;
        conversion_.DestName = name_;
    }
    cDestinationKeeper(const cDestinationKeeper&) = delete;
    cDestinationKeeper& operator=(const cDestinationKeeper&) = delete;

private:
    GeoConversion::CConversion& conversion_;
    int32_t index_;
    QString name_;
};

} // namespace

bool KmlAnyLayerExported(const std::vector<stKmlRow>& rows)
{
    return std::any_of(rows.begin(), rows.end(), Exported);
}

QStringList KmlHiddenLayers(const std::vector<stKmlRow>& rows)
{
    QStringList names;
    // Rows that are ticked but have no layer are not reported here, nor are they exported.
    for (const stKmlRow& row : rows)
        if (row.Ok != 0 && row.Layer != 0 && !cLayer(row.Layer).GetVisible())
            names.append(row.Name);
    return names;
}

stKmlRunResult RunKmlExport(cEDIGEO& reader, ccVec& document, const std::vector<stKmlRow>& rows,
                            const stKmlExportChoice& choice, cKmlSteps* steps)
{
    stKmlRunResult result;
    result.KmlPath = KmlWithExtension(choice.Path, QStringLiteral(".KML"));
    result.Hidden = KmlHiddenLayers(rows);
    // This return and the next come before the file writer is created.
    if (!KmlAnyLayerExported(rows)) {
        result.Status = KmlRunStatus::NothingSelected;
        return result;
    }
    GeoConversion::CConversion& conversion = document.Conversion;
    // Lives until the function returns, so each later return restores the destination.
    const cDestinationKeeper keeper(conversion);
    conversion.SetSourceSystem(choice.SourceSystem);
    // An empty source system after the call means the choice was not taken; the status stays as it
    // was constructed.
    if (conversion.GetSourceSystem().isEmpty())
        return result;
    conversion.SetDestSystem(QStringLiteral("WGS84"));

    // The file is written, and deflated for a KMZ, while the document is made.
    cKmlFileWriter file(result.KmlPath, choice.Kmz);
    // Declared after the file it sends its pieces to, so it is destroyed first.
    cGKML kml(&conversion, &file);
    kml.Begin(choice.Title, choice.Info);
    for (const stKmlRow& row : rows) {
        if (!Exported(row))
            continue;
        kml.AddLineStyle(row.Name, row.Coul, 100, row.Epais, row.BCoul, row.Trans);
        kml.AddLabelStyle(row.Name, row.Coul, 1);
        // The same test sets the icon flag in the folder loop: a row without an icon gets no icon
        // style and uses the plain point calls.
        if (!row.Icone.isEmpty())
            kml.AddIconStyle(row.Name, choice.IconFolder + row.Icone);
    }
    kml.AddIconStyle(QStringLiteral("EDIGEOQRX"), choice.IconFolder + kKmlProgramIcon);

    // Objects met already in this run (written, or left out by the
    // conversion): the other entities of their record are not looked at.
    std::unordered_set<const cAttribut*> done;
    // One walk of the model space (a walk per layer cost as much as writing
    // the rows): the export marks of the records of every entity on a layer
    // cleared, as cEDIGEO::ClearExportMarks clears them, and the entities
    // each layer's selection takes, in drawing order.
    cSelect selection;
    selection.SelectBlock(document.GetModelSpace(), 0, false, true);
    QHash<LcHandle, std::vector<LcHandle>> byLayer;
    for (int32_t i = 0; i < selection.Count(); ++i) {
        const LcHandle entity = selection.Item(i);
        const LcHandle layer = lcPropGetHandle(entity, LC_PROP_ENT_LAYER);
        if (layer == 0)
            continue;
        // Marks left by an earlier run would make the folder loop skip these records. They are
        // cleared for entities of all layers, exported or not.
        if (cAttribut* record = reader.AttributesOf(entity))
            record->Exported = 0;
        // An entity is left out in one case: flag 3024 on and flag 3023 off.
        if (!lcPropGetBool(entity, LC_PROP_ENT_FLAG_3024) || lcPropGetBool(entity, LC_PROP_ENT_FLAG_3023))
            byLayer[layer].push_back(entity);
    }
    static const std::vector<LcHandle> none;
    for (const stKmlRow& row : rows) {
        if (!Exported(row))
            continue;
        if (steps)
            steps->Layer(row.Name);
        kml.BeginFolder(row.Name, QString());
        const cDefinition* definition = reader.ClassOfLayer(row.Layer);
        const bool icon = !row.Icone.isEmpty();
        // Starts afresh for each row, since the cached answers depend on that row's Att list.
        QHash<QString, bool> codesSeen;
        const auto found = byLayer.constFind(row.Layer);
        // A layer without entities takes the shared empty vector, so its folder is still written,
        // with nothing in it.
        for (const LcHandle entity : found == byLayer.constEnd() ? none : *found) {
            cAttribut* record = reader.AttributesOf(entity);
            // The first entity met stands for its whole record. If a record has polylines on two
            // exported layers, the first row to reach it takes those on its own layer, and the
            // second row skips the record.
            if (record && (record->Exported || !done.insert(record).second))
                continue;
            // An entity without a record is still written, with empty texts.
            const stKmlObjectTexts texts =
                record ? KmlObjectTexts(record->GetCodeValues(), row.Att, row.Lib, definition, codesSeen)
                       : stKmlObjectTexts();
            int written = 0;
            switch (EntType(entity)) {
            case LC_ENT_POLYLINE:
                // With a record, its polylines on this layer go together into one placemark;
                // without one, the entity goes alone.
                written = record ? kml.AddPolylines(ObjectPolylines(*record, row.Layer), texts.Label,
                                                    texts.Description, row.Visible)
                                 : kml.AddPolyline(entity, texts.Label, texts.Description, row.Visible);
                break;
            case LC_ENT_BLOCKREF:
                // For blocks, points and texts the label is passed as the description, and the
                // code list in texts.Description is not used.
                written = icon ? kml.AddInsertPoint(entity, QString(), texts.Label, row.Visible)
                               : kml.AddBlockRef(entity, QString(), texts.Label, row.Visible);
                break;
            case LC_ENT_POINT:
                written = icon ? kml.AddInsertPoint(entity, QString(), texts.Label, row.Visible)
                               : kml.AddPoint(entity, QString(), texts.Label, row.Visible);
                break;
            case LC_ENT_TEXT:
                written = icon ? kml.AddInsertPoint(entity, QString(), texts.Label, row.Visible)
                               : kml.AddText(entity, texts.Label, row.Visible);
                break;
            default:
                break;
            }
            // A refused object stays unmarked and uncounted, but its record is already in done, so
            // it is not tried again.
            if (written) {
                ++result.Placemarks;
                if (record)
                    record->Exported = 1;
            }
        }
        kml.EndFolder();
    }
    result.Refused = kml.RefusedObjects();
    // End sends the last piece to the file, so it has to come before Finish.
    kml.End();
    if (!file.Finish()) {
        result.Status = KmlRunStatus::WriteFailed;
        return result;
    }
    result.Status = KmlRunStatus::Written;
    result.ResultPath = result.KmlPath;
    if (choice.Kmz) {
        // A KMZ names its document "doc.kml": readers look for a lower-case
        // ".kml" member.
        const QString kmz = KmlWithExtension(choice.Path, QStringLiteral(".KMZ"));
        // The KML is complete by now, so a failed archive leaves the status Written and the result
        // path on the KML.
        if (file.WriteArchive(kmz, QStringLiteral("doc.kml")))
            result.ResultPath = kmz;
        else
            result.ZipFailed = true;
    }
    return result;
}
