#pragma once
// ShapeExport.h: cShapeExport, the run of the shapefile export without
// widgets: the rows of the class grid exported in order, each as one set
// (.shp/.shx/.dbf/.prj, one record and one row per EDIGEO object), one set
// per class row with the per-attribute option; then the drawing's texts as
// toponym sets (TOPONYMES, or "T-<class>" per text layer). The window TFSHP
// and the batch run call it the same way, after the window's checks and
// confirmation.
//
// Names of sets come from the data (grid labels, the name table, class
// names): they go through OutputBaseName/OutputFileName and never leave the
// output folder; a name already written in the run, whatever its case,
// gets "_2", "_3"... Every set records whether all its files were created
// and written (Sets); a failed one is listed in the memo and the report.
#include "export_gis/ExportNames.h"
#include "export_gis/shape/ShapeFile.h"
#include "export_gis/shape/ShapeParameters.h"

#include "engine/lcapi.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

class cAttribut;
class cDefinition;
class cDIC;
class cEDIGEO;
class cExportFeedback;
class ccVec;

// One row of the class grid (Table).
struct stShpRow {
    bool Ticked = false;               // column 0
    QString Code;                      // 1: the class label ("PARCELLE_id")
    QString Label;                     // 2: the class's long label (LIB), with the per-attribute option
                                       //    followed by its attribute list
    QString Name;                      // 3: output name ("CREATE perso")
    int Count = 0;                     // 4: objects (entities on the layer in drawing mode)
    cDefinition* Definition = nullptr; // 5: the label's first class (the row's class per attribute)
    int Done = 0;                      // 6: treated in the current run ("Ok")
};

// The rows of the class grid (FillClassTable, FillClassTableByAttribute):
// one row per label of the classes with objects in key order, or one per
// class with byAttribute; in mode 1 each class's export flag (VIS) and the
// tick follow its layer's visibility and the count is the entities on its
// layer, in the other modes the flag is 1 and the count its objects.
std::vector<stShpRow> ShpClassRows(cEDIGEO& reader, bool byAttribute);

// The classes a row stands for: every class of its label, or with
// byAttribute the row's own class.
std::vector<cDefinition*> ShpRowClasses(const stShpRow& row, cEDIGEO& reader, bool byAttribute);
// The ticks of the grid decide what the run exports: each row's classes
// get the export flag 1 when the row is ticked and 0 when it is not.
void ApplyShpTicks(const std::vector<stShpRow>& rows, cEDIGEO& reader, bool byAttribute);
// The question of the confirmation for the rows whose class has its export
// flag set.
QString ShpConfirmationText(const std::vector<stShpRow>& rows, const QString& outputFolder, bool nameTable,
                            bool subFolder);

// One set written by a run.
struct stShpSet {
    QString Code;    // the grid row's label ("" for toponym sets)
    QString Path;    // the .shp
    int Records = 0;
    bool Failed = false;
};

class cShapeExport {
public:
    // reader: classes, records, mode and options; feedback: progress,
    // cancel and lines. Neither is owned; both outlive the run.
    cShapeExport(cEDIGEO& reader, cExportFeedback& feedback);
    ~cShapeExport();

    // Set by the caller before Run: the folder (without trailing
    // separator; the "SHP" sub-folder is added with SubFolder), the
    // options, and the ESRI WKT of the sets' system ("" writes no .prj).
    QString OutputFolder;
    stShpParameters Options;
    QString ProjectionWkt;
    // ProjectionWkt from the loaded data's system code (ExportSystemCode:
    // the REL, or "WGS84" after a conversion to it) through the document's
    // conversion library; when the code names no system the library knows,
    // no .prj is written and Run tells it in the memo.
    void FindProjection(ccVec* document);
    // The data are in degrees (set by FindProjection): the toponyms' heights
    // are written with nine decimals.
    bool Degrees = false;

    // Steps of the run after the confirmation: the folder made, every row
    // whose class has its export flag set and that is not done (class sets
    // in mode 1 only), then the texts. Cancelled tells whether the user
    // stopped it (the texts are written all the same).
    void Run(std::vector<stShpRow>& rows);
    bool Cancelled = false;

    // One grid row: every class of the label (not texts) into one set; one
    // set for the row's class with the per-attribute option.
    void ExportClass(stShpRow& row, const QString& code);
    void ExportClassByAttribute(stShpRow& row, const QString& code);
    // The toponym sets.
    void ExportTexts(const std::vector<stShpRow>& rows);

    // Close the current set and open one with its table fields.
    void CreateClassFiles(const QString& name, const QString& fallback, cDefinition* definition, int32_t shapeType,
                          const QString& code);
    void CreateTextFiles(const QString& name);
    // Completes the current set on disk and forgets it.
    void CloseShape();

    // One object each: one record and one row; the record marked exported.
    void WritePolylineObject(LcHandle entity);
    void WritePointObject(LcHandle entity);
    void WriteTextRecord(LcHandle entity, const QString& className);
    // The row of the record just written.
    void WriteDbfRow(const std::vector<cShpDbf::Cell>& cells);

    // The label in column 2 of the first row whose code is the class's
    // label; "INCONNU" when none.
    static QString TextClassName(const std::vector<stShpRow>& rows, const cDefinition& definition);
    // The row cells of a text (TYPE, ANGLE, HAUT, POSITION, TEXTE, then the
    // INSEE and section columns as the reader's options say).
    std::vector<cShpDbf::Cell> TextCells(LcHandle entity, const QString& className) const;

    // The sets of the run in order, and those that failed.
    std::vector<stShpSet> Sets;
    int FailedSets() const;
    // The folder the sets go to (OutputFolder, or its "SHP").
    QString TargetFolder() const;

private:
    void IndexDrawing();
    const std::vector<LcHandle>& EntitiesOf(const cDefinition& definition) const;
    bool ShowProgress() const;
    // The base of a set made unique in the run.
    QString UniqueBase(const QString& base);
    void Note(const QString& line);
    void OpenSet(const QString& base, const QString& fallback, int32_t shapeType, const QString& code);
    // The set of a grid row opened on its first object (the output name
    // written back into the row); the object written by its engine type.
    void OpenRowSet(stShpRow& row, const QString& code, cDefinition* definition);
    void WriteObject(LcHandle entity);
    // The entities of the class's layer into the row's set (opened on the
    // first one written); recordsOnly skips those without attribute
    // record. Bar 1 goes to outerPosition first when it is positive. False
    // when the user stopped.
    bool ExportEntities(stShpRow& row, const QString& code, cDefinition* definition, bool recordsOnly, bool& open,
                        int outerPosition = 0);
    void ClearMarks(const std::vector<cDefinition*>& classes);
    // The class table fields.
    void AddClassFields(cDefinition* definition, int32_t shapeType);
    // The object's attribute cells for the current set's fields.
    std::vector<cShpDbf::Cell> AttributeCells(cAttribut* record) const;
    // Where a field of the current set takes its cells in the class's
    // attribute list: the item's code as the list writes it and its coded
    // dictionary entry; `given` false when no leading item of the list has
    // the field's code (the cells stay null).
    struct FieldSource {
        QString code;
        const cDIC* coded = nullptr;
        bool given = false;
    };
    // Per field of the current set, its source in the class's list, worked
    // out once per class and set.
    const std::vector<FieldSource>& ColumnsOfFields(const cAttribut& record) const;
    void Mark(cAttribut* record);

    cEDIGEO& Reader;
    cExportFeedback& Feedback;
    std::unique_ptr<cShape> Current;
    // The attribute codes of the current set's class fields, in order.
    QStringList FieldCodes;
    mutable std::unordered_map<const cDefinition*, std::vector<FieldSource>> FieldColumns;
    cUsedNames UsedBases;
    QHash<LcHandle, std::vector<LcHandle>> LayerEntities;
    std::vector<LcHandle> LayerOrder;
    bool Indexed = false;
    QString ProjectionNote;
};
