// DrawingIndex.cpp: the drawing walked once per export run; polyline paths.
#include "export_gis/DrawingIndex.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Attributes.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "export_gis/ExportNames.h"

// Gathers entities by layer and classes by label once, so that an export run can look them up
// without walking the drawing again. Build must come first and replaces the earlier tables; with
// no drawing to walk it still fills the labels and counts as built. It also clears the Exported
// mark on the records of the entities it walks. Lookups return references into the tables, which
// the next Build invalidates.
void cDrawingIndex::Build(cEDIGEO& reader)
{
    built = true;
    layerEntities.clear();
    labelClasses.clear();
    for (cDefinition* definition : reader.Classes.InKeyOrder())
        labelClasses[definition->LAB].push_back(definition);
    if (!V)
        return;
    layerEntities = EntitiesByLayer(V->GetModelSpace());
    for (const std::vector<LcHandle>& entities : layerEntities)
        for (LcHandle entity : entities)
            if (cAttribut* record = reader.AttributesOf(entity))
                record->Exported = 0;
}

const std::vector<LcHandle>& cDrawingIndex::EntitiesOf(const cDefinition& definition) const
{
    // A static empty list lets the function return a reference when nothing is found.
    static const std::vector<LcHandle> none;
    const auto it = layerEntities.constFind(definition.Layer);
    return definition.Layer && it != layerEntities.constEnd() ? *it : none;
}

const std::vector<cDefinition*>& cDrawingIndex::ClassesOf(const QString& code) const
{
    static const std::vector<cDefinition*> none;
    const auto it = labelClasses.constFind(code);
    return it != labelClasses.constEnd() ? *it : none;
}

std::vector<gPath> PolylinePaths(LcHandle polyline)
{
    // Reused between calls on the same thread to save allocations; the span below may point into
    // it, so it must not be kept.
    thread_local std::vector<LcPlineVertex> room;
    std::vector<gPath> paths;
    const std::span<const LcPlineVertex> vertices = ReadPolylineVertices(polyline, room);
    AppendVertexPaths(vertices, paths);
    if (vertices.empty())
        paths.emplace_back();
    return paths;
}

std::vector<gColumnSource> ColumnSources(const cDefinition& objectClass, const std::vector<QString>& columnCodes)
{
    const QStringList items = objectClass.AttributeSpec.split(u'|');
    // Counts the items before the first empty one: "A|B||C" gives 2.
    qsizetype leading = 0;
    while (leading < items.size() && !items[leading].isEmpty())
        ++leading;
    std::vector<gColumnSource> sources(columnCodes.size());
    for (size_t c = 0; c < columnCodes.size(); ++c)
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString code = GetField(items[i], 1, QStringLiteral("\\"));
            if (code.trimmed() != columnCodes[c])
                continue;
            // The first match decides, even when it lies too far along: in "A|B||C" a match on the
            // fourth item has i = 3, not below 2, so the column stays absent and the search still
            // stops.
            if (i < leading)
                sources[c] = {true, code};
            break;
        }
    return sources;
}

void SetExportFlagFromLayer(const cEDIGEO& reader, cDefinition& definition)
{
    // In mode 1 a class without a layer gets 0, and cLayer is not asked.
    if (reader.GetMode() == 1)
        definition.VIS = definition.Layer && cLayer(definition.Layer).GetVisible() ? 1 : 0;
    else
        definition.VIS = 1;
}

