#pragma once
// EntityBuilder.h: what the drawing entities of EDIGEO objects need beside
// the reader's own routines (cEDIGEO::CreatePoint ... in EntityBuilder.cpp):
// the running list of a surface object's rings, the walk over the record
// store that makes every object's entities (reading mode 1), and the class
// block of point objects.
//
// Every entity lies in the model space of the active document V, on the
// layer of its class, carries "LOT" = the exchange number in its data string
// and the key of its object's attribute record in property 3002, and is
// listed in the Entities of the exchange's header. A surface object of
// The EDAB01 exchange (SECTION, 7 faces) gives 7 closed polylines in one list;
// the one-face TRONFLUV object of 25354-AK01 gives 2, neither a hole.
#include "edigeo/ObjectGeometry.h"
#include "engine/lcapi.h"

#include <QString>
#include <vector>

class cEDIGEO;
class clVEC;

// The ring polylines of one surface object, face after face, in the order
// the object's attribute record lists them (largest ring first), with the
// ring model that says where each goes and which way it runs.
class cFaceList {
public:
    // The polylines in their current order.
    const std::vector<LcHandle>& Entities() const { return List; }
    int Count() const { return int(List.size()); }

private:
    friend class cEDIGEO;
    cSurfaceRings Rings;
    std::vector<LcHandle> BySource;  // polyline of each ring, in the order made
    std::vector<int> Drawn;          // the direction each polyline runs now
    std::vector<LcHandle> List;
};

// The walk over the store of the exchange being read in mode 1: the class
// blocks linked, then per feature in key order, by the kind of its model
// entry, a text, a point, one polyline per chain or the rings of every face,
// with their attribute record. Answers the number of graphics made; 0 in
// any other mode. The engine's events are off meanwhile and the views are
// regenerated once at the end.
int CreateDrawingEntities(cEDIGEO& reader, clVEC& store);

// The block of a point class in the drawing: found by name, or added when
// missing. A block that holds no entity (one just added) gets one point at
// 0, 0, 0 on the layer, so that its references show; a block that holds
// entities (a symbol of the prototype drawing) is left as it is. Answers the
// block, 0 when the drawing refuses it; *pointAdded tells whether a point
// was added.
LcHandle ClassSymbolBlock(LcHandle drawing, const QString& name, LcHandle layer, bool* pointAdded = nullptr);
