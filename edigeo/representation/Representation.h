#pragma once
// Representation.h: what the representation window does to the object
// classes and to the main drawing, without a widget, so that the window, the
// batch run and the tests call it the same way: the colour text of a palette
// number, the entity count of a class, the application of the edited
// classes (layer name, colour and visibility, surface fills, point symbols),
// the rebuilding of the surface fills after a change of coordinates, the rows
// of a loaded table taken into the classes, and the naming of unnamed line
// types. Everything works on the active document V; nothing is done without
// one.
//
// Colours of the classes are palette numbers (COU 7 white or black, 1 red,
// 3 green, 5 blue): a layer or fill takes the number as its colour text
// ("7", as the reading makes the class layers), and a face ring its number
// in property 3011.
#include "engine/lcapi.h"

#include <QString>
#include <functional>

class cDefinition;
class cEDIGEO;
class clDefinition;
class cSelect;

// Told the 0-based index of the class about to be handled and the number of
// classes, before each class.
using RepresentationProgress = std::function<void(int index, int count)>;

// The colour text of a palette number: the number in decimal ("7"); 0, which
// the engine reads as "ByBlock", is written "0,0,0" (black).
QString ColorNumberText(int number);

// The class of that Id among the classes, nullptr when none has it (a class
// deleted by a reset of the reader, or 0).
cDefinition* ClassWithId(const clDefinition& classes, int id);

// The number of model-space entities on the class's layer; 0 for a class
// without layer. The set is emptied first and holds them afterwards.
int CountClassEntities(const cDefinition& definition, cSelect& set);

// Applies one class to the drawing, whether modified or not: its mark is
// cleared; its layer takes the name LAY ("0" when empty), the colour of BOR
// for a surface class with a fill colour (BOR >= 0), of COU otherwise, and
// the visibility VIS, and becomes the current layer. The surfaces of a
// surface class take the hatch of FillFaces (TRA 1) or lose it (TRA 0), and
// are filled with BOR (or not filled, BOR -1); a point class's block named
// BLO that the drawing holds gets its point when it is empty
// (ClassSymbolBlock). Entities of the layer whose attribute record belongs
// to another class are left to that class. The set is emptied first.
// False, and nothing done, for a class without layer.
bool ApplyClassRepresentation(cEDIGEO& reader, cDefinition& definition, cSelect& set);

// ApplyClassRepresentation of every class that has a layer and is marked
// modified, in key order; then every class's backup copy is dropped.
// Answers the number of classes applied.
int ApplyModifiedClasses(cEDIGEO& reader, const RepresentationProgress& progress = {});

// After a change of coordinates of the whole drawing: for every surface
// class with a layer, its surfaces take FillFaces again, boolean 3019 and,
// with BOR >= 0, the fill colour of BOR; the layer takes VIS. Layer names
// and colours, marks and backups stay. Answers the number of classes.
int RebuildClassFills(cEDIGEO& reader, const RepresentationProgress& progress = {});

// After a table is read into the rows: every class that has a matching row
// (its own, else its unsplit class's) takes its LAY, COU, TRA, BOR, VIS and
// BLO; then every class is marked
// modified, so that the next application applies them all. Answers the
// number of classes that found a row.
int TakeTableRows(clDefinition& classes);

// Names every line type of the drawing whose name, trimmed, is empty "XXX1",
// "XXX2", ... in table order. Answers the number named.
int NameUnnamedLineTypes(LcHandle drawing);
