// EntityBuilder.cpp: the drawing entities of EDIGEO objects (points, lines,
// surfaces with their holes, texts), the walk that makes them for every
// object of an exchange, the class blocks, and the removal of hidden layers.
#include "edigeo/EntityBuilder.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/DataString.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "drawing/wrappers/Texts.h"
#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"
#include "edigeo/ReadFeedback.h"
#include "edigeo/Reader.h"

#include <cmath>
#include <numbers>
#include <optional>

namespace {

LcHandle ActiveDrawing()
{
    return V ? V->GetDrawing() : 0;
}

LcHandle ActiveModelSpace()
{
    return V ? V->GetModelSpace() : 0;
}

// The points of a polyline's vertices, in vertex order (no closing vertex is
// added for a closed one).
EdigeoChain PolylinePoints(LcHandle polyline)
{
    cPline pline(polyline);
    EdigeoChain points;
    const int32_t count = pline.GetPointCount();
    points.reserve(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        const LcHandle vertex = pline.SelectVertex(i);
        points.push_back({lcPropGetFloat(vertex, LC_PROP_VER_X), lcPropGetFloat(vertex, LC_PROP_VER_Y),
                          lcPropGetFloat(vertex, LC_PROP_VER_Z)});
    }
    return points;
}

bool IsPolyline(LcHandle entity)
{
    return entity != 0 && EntType(entity) == LC_ENT_POLYLINE;
}

// The entities of the model space in drawing order, erased ones left out;
// with a layer, those on it only.
QList<LcHandle> ModelSpaceEntities(LcHandle layer)
{
    cSelect set;
    set.SelectBlock(ActiveModelSpace(), layer, false, true);
    QList<LcHandle> entities;
    entities.reserve(set.Count());
    for (int32_t i = 0; i < set.Count(); ++i)
        entities.append(set.Item(i));
    return entities;
}

} // namespace

// ---- Class blocks

LcHandle ClassSymbolBlock(LcHandle drawing, const QString& name, LcHandle layer, bool* pointAdded)
{
    if (pointAdded)
        *pointAdded = false;
    if (!drawing)
        return 0;
    cBlock block;
    if (!block.FindOrAdd(drawing, name, 0.0, 0.0))
        return 0;
    if (block.GetEntityCount() == 0) {
        cPoint point;
        if (point.Add(block.GetHandle(), 0.0, 0.0, 0.0)) {
            point.SetLayer(layer);
            if (pointAdded)
                *pointAdded = true;
        }
    }
    return block.GetHandle();
}

void cDefinition::LinkBlock()
{
    BlockId = 0;
    if (BLO.isEmpty())
        return;
    cBlock block;
    if (block.FindByName(ActiveDrawing(), BLO))
        BlockId = block.GetId();
}

void clDefinition::LinkBlocks()
{
    for (cDefinition* definition : InKeyOrder())
        definition->LinkBlock();
}

// ---- Entities of one object

namespace {

// The common finishing of every entity made: its layer, "LOT", the header's
// list and the output list.
void Register(cEDIGEO& reader, LcHandle entity, LcHandle layer, std::vector<LcHandle>& entities)
{
    lcPropPutHandle(entity, LC_PROP_ENT_LAYER, layer);
    EntSetXData(entity, QStringLiteral("LOT"), reader.ExchangeNumber);
    if (reader.CurrentHeader)
        reader.CurrentHeader->Entities.Add(entity);
    entities.push_back(entity);
}

// A polyline through the points, registered; its regeneration is only
// marked (the views are regenerated once, after the exchange).
LcHandle AddPolyline(cEDIGEO& reader, const EdigeoChain& points, LcHandle layer, std::vector<LcHandle>& entities)
{
    cPline pline;
    if (!pline.Add(ActiveModelSpace(), 0, 0, 0))
        return 0;
    lcPropPutHandle(pline.Handle(), LC_PROP_ENT_LAYER, layer);
    for (const stEDIPoint& point : points)
        pline.AddVertex(0, point.x, point.y, point.z);
    reader.RegenPending = 1;
    Register(reader, pline.Handle(), layer, entities);
    return pline.Handle();
}

// The start of a point or text object: the output list emptied, then its
// point; false when nothing is to be made (another mode, no document, no
// node).
bool StartPointObject(const cEDIGEO& reader, const cVEC& record, std::vector<LcHandle>& entities, stEDIPoint& p)
{
    entities.clear();
    return reader.Mode == 1 && ActiveModelSpace() && ObjectPoint(record, p);
}

} // namespace

int cEDIGEO::CreatePoint(cVEC& record, LcHandle layer, std::vector<LcHandle>& entities)
{
    stEDIPoint p;
    if (!StartPointObject(*this, record, entities, p))
        return 0;
    cDefinition* definition = record.Class;
    const LcHandle drawing = ActiveDrawing();
    cBlock block;
    if (definition && definition->BlockId != 0)
        block.FindById(drawing, definition->BlockId);
    if (!block.GetHandle() && definition) {
        // A class without a block of its own draws the block named after
        // it, made holding one point when the drawing has none.
        if (definition->BLO.isEmpty())
            definition->BLO = definition->LAB;
        if (ClassSymbolBlock(drawing, definition->BLO, definition->Layer))
            block.FindByName(drawing, definition->BLO);
        if (block.GetHandle())
            definition->BlockId = block.GetId();
    }
    if (block.GetHandle()) {
        cBlockRef reference;
        const double angle = record.Orientation * std::numbers::pi / 200.0;
        if (reference.Add(ActiveModelSpace(), block.GetHandle(), p.x, p.y, p.z, record.ScaleX, angle)) {
            if (record.ScaleY != record.ScaleX)
                reference.PutFloat(LC_PROP_BLKREF_SIZE_3537, record.ScaleY);
            Register(*this, reference.Handle(), layer, entities);
            return 1;
        }
        return 0;
    }
    cPoint point;
    if (!point.Add(ActiveModelSpace(), p.x, p.y, p.z))
        return 0;
    point.SetMode(35);
    point.SetSize(2.0 * std::sqrt(record.ScaleX * record.ScaleY));
    point.SetFlag3108(true);
    point.SetFlag3105(true);
    Register(*this, point.Handle(), layer, entities);
    return 1;
}

int cEDIGEO::CreateLines(cVEC& record, std::vector<LcHandle>& entities, LcHandle layer)
{
    return CreatePolylines(record, entities, layer);
}

int cEDIGEO::CreatePolylines(const cVEC& record, std::vector<LcHandle>& entities, LcHandle layer)
{
    if (Mode != 1 || !ActiveModelSpace())
        return 0;
    for (const EdigeoChain& chain : ArcChainsOf(record))
        AddPolyline(*this, chain, layer, entities);
    return int(entities.size());
}

int cEDIGEO::CreateFace(cVEC& object, const cVEC& face, LcHandle layer, cFaceList& running)
{
    if (Mode != 1 || !ActiveModelSpace())
        return 0;
    cDefinition* definition = object.Class;
    // The rings of the previous face are closed now: they take their
    // closing vertex before this face's rings are ordered with them.
    for (const cSurfaceRings::Ring& ring : running.Rings.Rings()) {
        cPline pline(running.BySource[size_t(ring.Source)]);
        if (ring.Face == running.Rings.FaceCount() - 1)
            pline.AddClosingVertex();
        // A ring of no area never reads direction 1: asking for it turns it.
        if (ring.Flat)
            pline.Reverse();
    }

    std::vector<EdigeoChain> chains = ArcChainsOf(face);
    // Each new ring is drawn as it runs with direction 1: closed, on the
    // class layer, filled by the class's BOR.
    std::vector<LcHandle> made;
    for (const EdigeoChain& chain : chains) {
        const EdigeoChain points =
            RingDirection(chain) == 1 ? chain : EdigeoChain(chain.rbegin(), chain.rend());
        const LcHandle polyline = AddPolyline(*this, points, layer, made);
        cPline pline(polyline);
        pline.SetClosed(true);
        pline.SetFlag3311(false);
        if (definition) {
            if (definition->BOR == -1) {
                pline.SetFilled(false);
            } else {
                pline.SetFilled(true);
                pline.SetInt3011(definition->BOR);
            }
        }
        running.BySource.push_back(polyline);
        running.Drawn.push_back(1);
    }
    running.Rings.AddFace(std::move(chains));

    // The order and the holes of the whole list: only the polylines whose
    // direction changed are turned.
    running.List.clear();
    for (const cSurfaceRings::Ring& ring : running.Rings.Rings()) {
        const size_t source = size_t(ring.Source);
        if (!ring.Flat && running.Drawn[source] != ring.Direction) {
            cPline(running.BySource[source]).Reverse();
            running.Drawn[source] = ring.Direction;
        }
        running.List.push_back(running.BySource[source]);
    }
    return running.Count();
}

void cEDIGEO::FinishFace(std::vector<LcHandle>& polylines)
{
    if (polylines.size() < 2)
        return;
    double best = 0.0;
    for (size_t i = 0; i < polylines.size(); ++i) {
        cPline pline(polylines[i]);
        if (!IsPolyline(polylines[i]) || !pline.IsClosed())
            continue;
        const double area = pline.GetArea();
        if (area > best) {
            best = area;
            std::swap(polylines[0], polylines[i]);
        }
    }
    const LcHandle front = polylines[0];
    if (!IsPolyline(front) || !cPline(front).IsClosed())
        return;
    for (size_t i = 1; i < polylines.size(); ++i)
        if (IsPolyline(polylines[i]) && cPline(polylines[i]).IsClosed() && IsInside(front, polylines[i]) != 0)
            SetDirection(polylines[i], 0);
}

int cEDIGEO::IsInside(LcHandle outer, LcHandle inner)
{
    if (!IsPolyline(outer) || !IsPolyline(inner))
        return -1;
    return IsInsideRing(PolylinePoints(outer), PolylinePoints(inner));
}

void cEDIGEO::SetDirection(LcHandle polyline, int wanted)
{
    cPline(polyline).SetDirection(wanted);
}

int cEDIGEO::FillFaces(const cDefinition& definition, const std::vector<LcHandle>& polylines)
{
    if (definition.TRA == 0)
        return 0;
    for (LcHandle polyline : polylines) {
        cPline pline(polyline);
        pline.SetFlag3311(true);
        pline.SetInt3009(definition.COU);
        pline.ToBottom();
    }
    return 1;
}

LcHandle cEDIGEO::CreateText(cVEC& record, LcHandle layer, std::vector<LcHandle>& entities)
{
    stEDIPoint p;
    if (!StartPointObject(*this, record, entities, p))
        return 0;
    const stEdigeoText spec = ReadEdigeoText(record, Model);
    cText text;
    if (!text.Add(ActiveModelSpace(), spec.Text, p.x, p.y, spec.Alignment(), spec.Height, record.WidthFactor, spec.Angle(),
                  0.0))
        return 0;
    Register(*this, text.Handle(), layer, entities);
    return text.Handle();
}

// ---- The walk over the store

int CreateDrawingEntities(cEDIGEO& reader, clVEC& store)
{
    if (reader.Mode != 1)
        return 0;
    reader.Classes.LinkBlocks();
    cReadFeedback* feedback = reader.Feedback;
    if (feedback)
        feedback->SetRange(int(store.Features.size()), 5);
    std::optional<cEngineEventsOff> eventsOff(std::in_place);
    int graphics = 0;
    int n = 0;
    std::vector<LcHandle> entities;
    for (auto& [key, owned] : store.Features) {
        if (feedback)
            feedback->SetPosition(n);
        ++n;
        cVEC& record = *owned;
        cDefinition* definition = record.Class;
        if (!record.Model || !definition || definition->ImportFlag == 0)
            continue;
        const LcHandle layer = definition->Layer;
        entities.clear();
        switch (record.Model->Kind) {
        case 2: {
            if (!record.Model->Dic)
                break;
            const QString& label = record.Model->Dic->LAB;
            if (label == QLatin1String("Z_1_2_1") || label == QLatin1String("Z_1_2_2")) {
                if (label == QLatin1String("Z_1_2_2") && !reader.LoadLinkedTexts)
                    break;
                reader.AttachTextAttributes(record, reader.CreateText(record, layer, entities));
                ++graphics;
            } else {
                if (reader.CreatePoint(record, layer, entities) > 0)
                    reader.AttachAttributes(record, entities);
                ++graphics;
            }
            break;
        }
        case 3:
            reader.CreateLines(record, entities, layer);
            reader.AttachAttributes(record, entities);
            graphics += int(entities.size());
            break;
        case 4: {
            std::vector<cVEC*> faces;
            record.LinkedOfKind(faces, 3);
            cFaceList running;
            for (const cVEC* face : faces)
                reader.CreateFace(record, *face, layer, running);
            // The fill and the drawing order follow the whole list once it
            // is complete.
            reader.FillFaces(*definition, running.Entities());
            reader.AttachAttributes(record, running.Entities());
            graphics += running.Count();
            break;
        }
        default:
            break;
        }
    }
    eventsOff.reset();
    if (reader.RegenPending && V)
        V->Regen(V->GetModelSpace());
    reader.RegenPending = 0;
    return graphics;
}

// ---- Layers

void cEDIGEO::DeleteHiddenLayers()
{
    const LcHandle drawing = ActiveDrawing();
    if (!drawing)
        return;
    // The hidden layers are listed first, so that deleting one never
    // disturbs the walk.
    std::vector<LcHandle> hidden;
    for (LcHandle layer = lcDrwGetFirstObject(drawing, LC_OBJ_LAYER); layer;
         layer = lcDrwGetNextObject(drawing, layer))
        if (!cLayer(layer).GetVisible())
            hidden.push_back(layer);
    const LcHandle modelSpace = ActiveModelSpace();
    for (LcHandle handle : hidden) {
        // The erased entities leave their attribute records.
        for (LcHandle entity : ModelSpaceEntities(handle))
            ForgetEntity(entity);
        cLayer layer(handle);
        layer.Clear(modelSpace);
        if (!layer.Delete())
            continue;
        for (cDefinition* definition : Classes.InKeyOrder()) {
            if (definition->Layer == handle) {
                definition->Layer = 0;
                definition->LayerId = 0;
            }
        }
    }
    lcDrwPurge(drawing);
    V->Regen(0);
}
