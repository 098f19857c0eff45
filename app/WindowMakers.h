#pragma once
// WindowMakers.h: the makers of the windows that the main window, the CAD
// view window and the start-up open but that other folders build (the
// export windows, the island window, the layer window, the start-up windows
// of the KML export) and the batch run. One slot per window; each folder
// installs its own slot through one line of InstallWindowMakers
// (app/startup/InstallWindowMakers.cpp), and needs nothing else of app/.
//
// A slot left null means the window is not built: the command (or start-up
// step) that would open it does nothing.
//
// Ownership: a maker given an owner makes a window that the owner's widget
// tree owns; the caller frees it at the moment the window's Part says
// (after a modal use, at the main window's close query, when a panel is
// left). A start-up window is made without owner and freed by the start-up
// when the program ends.
#include <QStringList>

class QDialog;
class QWidget;
class cDefinitionsEditor;
class cEDIGEO;

// Makes an export window owned by owner, shown afterwards by the caller.
using DialogMaker = QDialog* (*)(QWidget* owner);

struct stWindowMakers {
    // ---- Export windows of the main window's commands
    // TFMIFMID "MIF-MID": one modal use for the reader, the window made,
    // shown and freed by the maker itself; answers the modal result.
    int (*MifMid)(cEDIGEO* reader, QWidget* owner) = nullptr;
    DialogMaker Shape = nullptr;  // TFSHP "Shape file": modeless, kept until the main window closes
    DialogMaker Sql = nullptr;    // TFWKT "GIS - SQL": modeless, kept until the main window closes
    // TFormDXF "Fichier DXF / DWG" and "DXF par lot": one modal use, then
    // freed; oneFilePerExchange ticks ckUnParLot before the window is shown.
    QDialog* (*Dxf)(QWidget* owner, bool oneFilePerExchange) = nullptr;
    DialogMaker Kml = nullptr;    // TFKML "KML": one modal use, then freed

    // ---- Windows docked into the main window or kept by the CAD view window
    // TFRecon: made with its panel docked into panel (navRecon), freed when
    // another navigation panel becomes active.
    QWidget* (*Island)(QWidget* owner, QWidget* panel) = nullptr;
    // TTFLayer: made by the CAD view window; the window also implements
    // cLayerWindowService (drawing/document/WorkspaceServices.h), through
    // which the drawing side reaches it.
    QWidget* (*LayerWindow)(QWidget* owner) = nullptr;
    // TFProto: a document's definitions editor, made hidden by the document
    // through WorkspaceServices.MakeDefinitionsEditor, which the CAD view
    // window sets from this slot.
    cDefinitionsEditor* (*DefinitionsEditor)(QWidget* owner) = nullptr;

    // ---- Start-up windows, made in this order after the progress window and
    // kept until the program ends (no owner)
    QWidget* (*IconList)() = nullptr;    // TFWImage (FWImage), the KML icon list
    QWidget* (*KmlSettings)() = nullptr; // TFKML (FKML), the KML settings

    // ---- The batch run of "Lancer l'éxécution": the chosen model and chain files
    void (*RunBatch)(const QStringList& files) = nullptr;
};

inline stWindowMakers WindowMakers;
