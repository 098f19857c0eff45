#pragma once
// SqlExport.h: cSqlExport, the PostGIS SQL export without widgets: the
// script writer and the run over the rows of the class grid. The window
// "Transfert WKT" (FWKT.h) and the tests drive it the same way.
//
// A script (one per run, or one per row or class with OneFilePerCode):
//
//   BEGIN;
//   SET CLIENT_ENCODING TO 'WIN1252';
//   SET standard_conforming_strings TO on;
//
//   CREATE TABLE "parcelle" (gid SERIAL NOT NULL CONSTRAINT "parcelle_pk" PRIMARY KEY,
//     "idu" character varying(12), "supf" REAL);            (one line)
//   SELECT AddGeometryColumn('public','parcelle','the_geom',2154,'MULTIPOLYGON',2);
//   CREATE INDEX "parcelle_gist" ON "parcelle" USING GIST ("the_geom");
//   INSERT INTO "parcelle" ("idu","supf","the_geom") VALUES ('065000AB0343',3430,
//     ST_GeomFromText('MULTIPOLYGON(((...)))',2154));       (one line)
//   COMMIT;
//   BEGIN;
//
//   CREATE TABLE "parcelle_texte" ...
//   COMMIT;
//
// Windows-1252, CR LF. Every table has one column model, from which its
// CREATE TABLE and every INSERT are written; a text column is as wide as
// its declared width or its longest value, whichever is more, so the
// CREATE TABLE line is completed when the script is finished.
#include "drawing/common/RingNesting.h"
#include "export_gis/DrawingIndex.h"

#include "engine/lcapi.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <unordered_map>
#include <vector>

class cAttribut;
class cDefinition;
class cEDIGEO;
class cExportFeedback;

// One row of the class grid (Table).
struct stSqlRow {
    bool Ticked = false;               // column 0
    QString Code;                      // 1: the class label ("H_11_4_0")
    QString Name;                      // 2: "Fichier": LIB (LIB ATTL [(Texte)] per class)
    QString Custom;                    // 3: "CREATE perso": the name-table name
    int Count = 0;                     // 4: "Nbre"
    cDefinition* Definition = nullptr; // 5: "Def"
    int Done = 0;                      // 6: "Ok"
};

// A table written by a run.
struct stSqlTable {
    QString Code;   // the label of its class
    QString Name;   // the table
    int Kind = 0;   // of its class (5: a text table)
    QString Script; // the script that holds it
};

// The choices of the window the writer reads.
struct stSqlOptions {
    bool OneFilePerCode = false; // ckFichier "Un fichier par Code"
    bool SubFolder = false;      // ckRep "Envoi dans sous répertoire .\WKT"
    bool NameTable = false;      // CkNom: Custom names the tables
    bool PostGis = true;         // ckPostGis "Compatible PostGis"
    bool PerClass = false;       // ckAttribut "créer une table par attribut"
    QString Replaced = QStringLiteral(" ,\\"); // aeSupprime
    QString Replacements = QStringLiteral("__-"); // aeRemplace
};

// The rows of the class grid for the reader's classes. One table per row:
// one row per label of the classes with objects, in key order, counts
// summed; in reading mode 1 a class's export flag becomes its layer's
// visibility (1 in the other modes). Per class: one row per class with
// objects, "LIB ATTL", " (Texte)" for a text class.
std::vector<stSqlRow> SqlClassRows(cEDIGEO& reader, bool perClass);

class cSqlExport {
public:
    cSqlExport(cEDIGEO& reader, cExportFeedback& feedback);

    // Set by the caller before Run.
    stSqlOptions Options;
    QString OutputFolder;   // without trailing separator
    QString SingleScript;   // the script of a run without OneFilePerCode
    int Srid = 0;
    // Coordinates in degrees (a geographic system): nine decimals instead of
    // three; text heights and angles keep three.
    bool Degrees = false;

    // The run: the used names emptied, the marks cleared, the single script
    // started (without OneFilePerCode), every row whose class has its export
    // flag set exported, the script finished. On cancel or on a write
    // failure nothing more is written.
    void Run(std::vector<stSqlRow>& rows);
    bool Cancelled = false;
    // The path of a script that could not be written ("" when all were).
    QString FailedScript;
    // Every script written by the run, in order, and the tables they hold.
    QStringList Scripts;
    std::vector<stSqlTable> TablesMade;

    // ---- The writer
    // Finishes the current script and starts the next: name is the script's
    // path, or with OneFilePerCode the name of its table.
    bool OpenSqlFile(const QString& name);
    // Completes the CREATE TABLE lines, appends "COMMIT;", writes the lines
    // (replacing the file) and empties them; nothing without lines. False
    // when the file cannot be written (the error box is shown).
    bool FlushSqlFile();
    // Drops the lines gathered since the last script was written.
    void DropSqlFile();
    // A table name not given out in this run (identifier, at most 58
    // bytes), recorded: "_texte" for a text class, "_1", "_2" ... after.
    QString UniqueTableName(const cDefinition* definition, const QString& name);
    // The definition of the current table for the class (a text table for
    // kind 5), its columns made from the class's attribute list.
    void WriteCreateTable(cDefinition* definition);
    // One object through one of its entities (its record's entities give
    // the rings or lines); each marks its record exported.
    void WritePolygonRow(LcHandle entity);
    void WriteLineRow(LcHandle entity);
    void WritePointRow(LcHandle entity);
    void WriteTextRow(LcHandle entity);
    // Appends the values of an object for the current table's attribute
    // columns to line, each a literal, a number or NULL, comma-separated.
    void AppendAttributeValues(QString& line, cAttribut* record);
    // A text value as it is stored: the replacement, then one literal.
    QString QuoteText(const QString& text) const;
    // One grid row (ExportClassByAttribute for a row per class).
    void ExportClass(stSqlRow& row);
    void ExportClassByAttribute(stSqlRow& row);

    // The current script's lines and path; the current table name.
    QStringList Lines;
    QString ScriptPath;
    QString TableName;

private:
    struct Column {
        QString name;   // identifier
        QString code;   // attribute code ("" for the text table's own columns)
        char type = 'T'; // 'T' text, 'R' real, 'I' integer
        int width = 10; // text columns
    };
    struct Table {
        QString name;
        QString geometryColumn;
        QString geometryType;
        bool text = false;
        int createLine = -1;
        std::vector<Column> columns;
        QString columnList; // "(\"a\",\"b\",\"the_geom\")"
        QString insertHead; // "INSERT INTO \"t\" (...) VALUES ("
        // Per class of the objects written: where each column's cells are.
        std::unordered_map<const cDefinition*, std::vector<gColumnSource>> sourcesOfClass;
    };

    // The row's table named (its name cell, else name, else its code),
    // its script started with one file per code, its definition written.
    bool StartTable(stSqlRow& row, QString name);
    void WalkClass(cDefinition* definition, bool geometry, bool texts);
    bool Stop();
    QString CreateTableLine(const Table& table) const;
    // Appends the cell of a value: a literal, a number or NULL.
    void AppendCell(QString& line, Column& column, const QString& text, bool filled);
    // Per column of table, where the records of objectClass give its
    // cells, made once per class.
    const std::vector<gColumnSource>& SourcesOfColumns(Table& table, const cDefinition* objectClass);
    // An INSERT line of the current table: appended to Lines with its head
    // and room for size more characters, then the values; StartGeometry
    // ends the values (which began at valuesStart) and opens the geometry,
    // EndInsert closes it with the SRID.
    QString& StartInsert(qsizetype size);
    void StartGeometry(QString& line, qsizetype valuesStart) const;
    void EndInsert(QString& line) const;
    // The paths of an object's polylines (PolylinePaths).
    std::vector<gRing> PathsOf(LcHandle entity, cAttribut* record, bool& missing);
    void Note(const QString& line);
    QString ScriptName(const QString& table) const;

    cEDIGEO& Reader;
    cExportFeedback& Feedback;
    QSet<QString> UsedNames;
    std::vector<Table> Tables; // of the current script
    int CurrentTable = -1;
    cDrawingIndex Index;
    bool Failed = false;
    bool IdentifierErrorShown = false;
};
