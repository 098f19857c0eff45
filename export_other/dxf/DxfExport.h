#pragma once
// DxfExport.h: cDxfExport, the work of the DXF/DWG export without widgets,
// which the window, the batch run and the tests call the same way: the
// preparation of the drawing, the copy of what is to be written into a
// document of the export's own, the engine's save, the extents correction,
// the names of the files written one per exchange and their summary.
//
// The loaded drawing is never changed beyond the names given to unnamed
// linetypes: what is written is a copy of the entities lying on visible
// layers (those of one exchange, or all of them), made in the export's own
// document, which alone is purged, regenerated and saved. Hidden layers and
// layers without entities are thus absent from the files.
#include "export_other/dxf/DxfExtents.h"

#include "engine/lcapi.h"

#include <QString>
#include <QStringList>
#include <vector>

class ccVec;
class cEDIGEO;

// What the export tells its window while it works: the step texts of the
// status bar and the exchange being written. The base says nothing.
class cDxfSteps {
public:
    virtual ~cDxfSteps() = default;
    virtual void Step(const QString& /*text*/) {}
    // Exchange index (from 0) of count is being written.
    virtual void Exchange(int /*index*/, int /*count*/) {}
};

// The one message of every DWG choice: no DWG writer is available.
inline const QString kDwgRefused = QStringLiteral("Le format DWG n'est pas disponible : aucun fichier n'a été écrit.");

// One file of the per-exchange export.
struct stDxfFile {
    int Exchange = -1;  // exchange number, from 0
    QString Name;       // folder + base name + extension, as the summary names it
    QString Path;       // the same once checked; "" when it would leave its folder
    QString Listed;     // the name as the confirmation lists it
};

class cDxfExport {
public:
    // reader: the exchanges and classes; main: the document whose drawing is
    // exported (its engine selection is used per exchange, so it is the
    // active document V while an export runs); own: the export's own
    // document, whose drawing each copy replaces. None is owned.
    cDxfExport(cEDIGEO& reader, ccVec& main, ccVec& own, cDxfSteps& steps);

    // ---- Preparation
    // Every linetype of the drawing whose name, trimmed, is empty is named
    // "XXX" and a counter from 1 (clones find their linetype by name);
    // answers the number named.
    static int NameUnnamedLinetypes(LcHandle drawing);
    // The entities of the main model space lying on visible layers, in
    // drawing order (an entity without layer counts as on layer "0").
    std::vector<LcHandle> VisibleEntities() const;
    // The same for the entities of one exchange (cEDIGEO::SelectLot); the
    // main model space's engine selection is cleared before and after.
    std::vector<LcHandle> VisibleEntitiesOfExchange(int index);

    // ---- The copy and its file
    // The own document gets a new empty drawing holding a copy of each
    // entity, on a copy of its layer (layers in the main drawing's order,
    // names made unique without regard to case: "BATI", "BATI_2"); the copy
    // is purged and regenerated. Answers the number of entities copied.
    int CopyIntoOwnDrawing(const std::vector<LcHandle>& entities);
    // The engine's save of the own drawing (the format follows the
    // extension; ".DWG" is refused by the engine); true when written.
    bool SaveOwnDrawing(const QString& path, int32_t flag);
    // Reads the file back through the engine into the own document's
    // drawing and writes the extents of its model space into the file's
    // header (PatchDxfExtentsFile). Failed, with the file untouched, when the
    // engine cannot read it.
    DxfPatchResult CorrectExtents(const QString& path);
    // The copy the last CopyIntoOwnDrawing made: the own document's drawing.
    LcHandle OwnDrawing() const;

    // ---- Names
    // The folder of an exchange with a trailing "/": that of its .THF, or of
    // its archive for an exchange read from an archive; "" for an index
    // outside the list.
    QString ExchangeFolder(int index) const;
    // The file-name part of an exchange's path without its extension
    // ("E000AB01" for ".../E000AB01.THF" or the member "x/E000AB01.THF").
    QString ExchangeBaseName(int index) const;
    // The first exchange's folder and base name: the one-file export's
    // proposed name and the per-exchange export's base path.
    QString BasePath() const;
    // The files of the per-exchange export, one per loaded exchange, in the
    // folder: "<prefix>-<i>-<exchange base name>" and the extension, or with
    // automatic, the exchange's automatic name (cEDIGEO::SheetNames) when it
    // has one. Names go through OutputFileName; two names equal without
    // regard to case get "_2", "_3"...
    std::vector<stDxfFile> PerExchangeFiles(const QString& folder, const QString& prefix, bool automatic,
                                            const QString& extension) const;
    // "Les fichiers DXF (DWG) suivant vont être créés..." with each listed
    // name, then "\nOn continue".
    static QString ConfirmationText(const std::vector<stDxfFile>& files, bool dwg);

    // ---- Runs
    // Writes each file from its exchange's visible entities; with corel the
    // extents of each file written are corrected. Answers the summary lines
    // ("Fichier : <f> Sauvegardé\n", "... Erreur à l'écriture\n", "... non
    // créé : aucune entité à exporter\n").
    QString ExportFiles(const std::vector<stDxfFile>& files, bool corel);

    // The number of files the last ExportFiles wrote.
    int FilesWritten = 0;

private:
    cEDIGEO& Reader;
    ccVec& Main;
    ccVec& Own;
    cDxfSteps& Steps;
};
