#pragma once
// Model.h: the engine's drawing model in one include, and how it is laid out.
//
// - Object.h: every object reachable by handle derives from Object; the one
//   HandleTable (TheEngine().handles) owns them all, gives handles that are
//   never reused and finds them in O(1). Properties: Object::get / put try
//   the object's interpreted numbers first, then its generic store.
// - Drawing.h: a drawing and its tables (TableObjects.h: layers, linetypes,
//   text styles, blocks, images, views). Blocks keep their entities in draw
//   order and their selection list.
// - Entity.h, Entities.h, Polyline.h, RoadPlan.h: the entities and their numbers.
// - Clone.h: copies between drawings, block cycles, explode.
// - Colors.h, TextMetrics.h, Geometry.h: colour texts and palette, text
//   width, plane geometry and bulges.
// - PropertyList.h: every number an object answers.
// - Engine.h: the process-wide state (settings of handle 0, events, error
//   code, hooks of the window layer); Events.h the event table; Window.h the
//   model side of an engine window.
//
// Rules for code on top of the model (file formats, windows):
// - Create drawings with Handles().adopt(std::make_unique<Drawing>()) and
//   set them up with resetAsNew(); destroy them with Handles().destroy().
// - Add table objects and entities only through Drawing (addLayer, add...,
//   addEntity): it gives ids and keeps tables and draw order consistent.
// - After changing geometry outside Object::put, call Drawing::touch() (and
//   PolylineEntity::geometryChanged() for vertex edits).
// - Nothing here uses widgets; QtCore / QtGui value types only.
#include "engine/model/Clone.h"
#include "engine/model/Colors.h"
#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/Entities.h"
#include "engine/model/Entity.h"
#include "engine/model/Events.h"
#include "engine/model/Geometry.h"
#include "engine/model/Object.h"
#include "engine/model/Polyline.h"
#include "engine/model/PropertyList.h"
#include "engine/model/RoadPlan.h"
#include "engine/model/TableObjects.h"
#include "engine/model/TextMetrics.h"
#include "engine/model/Value.h"
#include "engine/model/Window.h"
