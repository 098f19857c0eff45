// Representation.cpp: the application of the classes' representation to the
// main drawing, the rebuilding of the surface fills, the rows of a loaded
// table taken into the classes and the naming of unnamed line types.
#include "edigeo/representation/Representation.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/EntityBuilder.h"
#include "edigeo/Reader.h"

#include <QSet>

namespace {

LcHandle ModelSpace()
{
    return V ? V->GetModelSpace() : 0;
}

// The surfaces of a class on its layer, each object's rings once: the rings
// of one object share its attribute record. An entity whose record belongs
// to another class (two classes sent to one layer by a table) is left out;
// one without record is kept.
struct stClassSurfaces {
    std::vector<LcHandle> entities;
    std::vector<cAttribut*> records;
};

stClassSurfaces SurfacesOf(cEDIGEO& reader, const cDefinition& definition, const cSelect& set)
{
    stClassSurfaces surfaces;
    QSet<cAttribut*> seen;
    for (int32_t i = 0; i < set.Count(); ++i) {
        const LcHandle entity = set.Item(i);
        cAttribut* record = reader.AttributesOf(entity);
        if (record && record->Class && record->Class != &definition)
            continue;
        surfaces.entities.push_back(entity);
        if (record && !seen.contains(record)) {
            seen.insert(record);
            surfaces.records.push_back(record);
        }
    }
    return surfaces;
}

// The fill of a surface: filled with BOR, or not filled for BOR -1.
void SetSurfaceFill(LcHandle entity, int bor)
{
    cPline pline(entity);
    if (bor < 0) {
        pline.SetFilled(false);
    } else {
        pline.SetFilled(true);
        pline.SetFillColor(ColorNumberText(bor));
    }
}

} // namespace

QString ColorNumberText(int number)
{
    return number == 0 ? QStringLiteral("0,0,0") : QString::number(number);
}

cDefinition* ClassWithId(const clDefinition& classes, int id)
{
    if (id == 0)
        return nullptr;
    for (cDefinition* definition : classes.InKeyOrder())
        if (definition->Id == id)
            return definition;
    return nullptr;
}

int CountClassEntities(const cDefinition& definition, cSelect& set)
{
    set.Clear();
    if (!definition.Layer || !ModelSpace())
        return 0;
    set.SelectBlock(ModelSpace(), definition.Layer, false, false);
    return set.Count();
}

bool ApplyClassRepresentation(cEDIGEO& reader, cDefinition& definition, cSelect& set)
{
    set.Clear();
    if (!definition.Layer || !V)
        return false;
    definition.Modified = 0;
    if (definition.LAY.isEmpty())
        definition.LAY = QStringLiteral("0");
    cLayer layer(definition.Layer);
    layer.SetName(definition.LAY);
    layer.SetColor(ColorNumberText(definition.LayerColour()));
    layer.SetCurrent();
    layer.SetVisible(definition.VIS != 0);
    set.SelectBlock(ModelSpace(), definition.Layer, false, false);
    if (definition.Kind == 4) {
        const stClassSurfaces surfaces = SurfacesOf(reader, definition, set);
        for (cAttribut* record : surfaces.records)
            reader.FillFaces(definition, record->Entities);
        for (LcHandle entity : surfaces.entities) {
            // Without TRA the hatch goes, as a fresh reading leaves it.
            if (definition.TRA == 0 && EntType(entity) == LC_ENT_POLYLINE)
                cPline(entity).SetFlag3311(false);
            SetSurfaceFill(entity, definition.BOR);
        }
    } else if (definition.Kind == 2 && !definition.BLO.isEmpty()) {
        cBlock block;
        // The block gets its point only when it holds nothing: a symbol of
        // the prototype stays as drawn, and applying again adds nothing.
        if (block.FindByName(V->GetDrawing(), definition.BLO))
            ClassSymbolBlock(V->GetDrawing(), definition.BLO, definition.Layer);
    }
    layer.SetVisible(definition.VIS != 0);
    return true;
}

namespace {

// Every class in key order, the progress told before each; answers how many
// times `each` answered true.
int CountOverClasses(cEDIGEO& reader, const RepresentationProgress& progress,
                     const std::function<bool(cDefinition&, cSelect&)>& each)
{
    const std::vector<cDefinition*> classes = reader.Classes.InKeyOrder();
    cSelect set;
    int counted = 0;
    for (size_t i = 0; i < classes.size(); ++i) {
        if (progress)
            progress(int(i), int(classes.size()));
        if (each(*classes[i], set))
            ++counted;
    }
    return counted;
}

} // namespace

int ApplyModifiedClasses(cEDIGEO& reader, const RepresentationProgress& progress)
{
    return CountOverClasses(reader, progress, [&](cDefinition& definition, cSelect& set) {
        const bool applied =
            definition.Layer && definition.Modified && ApplyClassRepresentation(reader, definition, set);
        definition.DropBackup();
        return applied;
    });
}

int RebuildClassFills(cEDIGEO& reader, const RepresentationProgress& progress)
{
    return CountOverClasses(reader, progress, [&](cDefinition& definition, cSelect& set) {
        if (definition.Kind != 4 || !definition.Layer || !V)
            return false;
        CountClassEntities(definition, set);
        const stClassSurfaces surfaces = SurfacesOf(reader, definition, set);
        for (cAttribut* record : surfaces.records)
            reader.FillFaces(definition, record->Entities);
        for (LcHandle entity : surfaces.entities) {
            lcPropPutBool(entity, LC_PROP_ENT_BOOL_3019, 1);
            if (definition.BOR >= 0)
                cEnt(entity).SetFillColor(ColorNumberText(definition.BOR));
        }
        cLayer(definition.Layer).SetVisible(definition.VIS != 0);
        return true;
    });
}

int TakeTableRows(clDefinition& classes)
{
    int matched = 0;
    for (cDefinition* definition : classes.InKeyOrder()) {
        if (classes.TakeTableLook(*definition))
            ++matched;
        definition->Modified = 1;
    }
    return matched;
}

int NameUnnamedLineTypes(LcHandle drawing)
{
    int named = 0;
    cLineType lineType;
    for (LcHandle handle = lineType.First(drawing); handle; handle = lineType.Next(drawing)) {
        if (lineType.GetName().trimmed().isEmpty())
            lineType.SetName(QStringLiteral("XXX") + QString::number(++named));
    }
    return named;
}
