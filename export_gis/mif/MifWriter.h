#pragma once
// MifWriter.h: cMifWriter, the writers of the MIF/MID export: creation of a
// pair (a class pair, or the separate pair that takes a class's texts), its
// header, the four object writers of the drawing (Region, PLINE, TEXT,
// POINT), the data rows and the two line writers through which every line
// of both files passes. The export window's run (MifExport.h) drives it.
//
// A pair as written (a surface class with two columns, one parcel):
//
//   PARCELLE.MIF                          PARCELLE.MID
//   Version 300                           "065000AB0343"	+3430.
//   Charset "WindowsLatin1"
//   Index 1
//   CoordSys Earth Projection 3, 33, ...
//   Columns 2
//     IDU  Char(12)
//     SUPF  Decimal(10,3)
//   Data
//   Region 1
//   5
//   877206.160 71888.820
//   ...
//     Pen (1,2,0)
//     Brush (1,0,16777215)
//     Center 877204.483 71874.782
//
// Both files are Windows-1252 (a character the code page lacks becomes
// "?"), every line ended by LF alone, no empty line, numbers with three
// decimals and "." whatever the user's locale. Every object written to a
// pair that has a .MID gets exactly one row with exactly the fields the
// header declares: Char values between double quotes (an inner quote
// doubled), Decimal and Integer values bare, an unfilled or non-numeric one
// as an empty field.
#include "export_gis/DrawingIndex.h"
#include "export_gis/ExportNames.h"
#include "export_gis/mif/MifParameters.h"

#include "drawing/common/LocalMap.h"
#include "edigeo/Attributes.h"
#include "engine/lcapi.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

class QFile;
class cDefinition;
class cEDIGEO;
class cExportFeedback;
struct stTmpObject;

// One pair created by a run.
struct stMifPair {
    QString Code;     // label of the grid row
    QString MifName;  // paths of the two files
    QString MidName;  // "" for a texts pair without .MID
    bool Texts = false;
    int Objects = 0;  // MIF objects written
};

class cMifWriter {
public:
    // reader: its dictionary types the columns, its records give the rows;
    // feedback: where detail, report and error lines go. Neither is owned.
    cMifWriter(cEDIGEO& reader, cExportFeedback& feedback);
    ~cMifWriter();
    cMifWriter(const cMifWriter&) = delete;
    cMifWriter& operator=(const cMifWriter&) = delete;

    // Folder that receives the pairs, without a trailing separator.
    QString OutputFolder;
    // Paths of the current (or last) pair; "" before the first one.
    QString MifName;
    QString MidName;
    // The CoordSys clause of the header ("" writes none).
    QString CoordSysClause;
    // Coordinates in degrees (a geographic system): written with nine
    // decimals instead of three; heights and angles keep three.
    bool Degrees = false;
    // The options read here: Names2 and Precoded choose the row form,
    // TextData and TextsApart whether texts get rows.
    stMifParameters Options;

    // Appends the line and an LF to the open MIF (MID) file; nothing for an
    // empty line or without an open file.
    void WriteMif(const QString& line);
    void WriteMid(const QString& line);

    // Creates the class pair named after name (OutputBaseName, cut at its
    // first ".", the class label standing for an empty name; "_2", "_3" ...
    // added to a base already written in this run, whatever its case) and
    // writes its header for the class. 0 on success; -1 when either file
    // cannot be created: the pair is then not created at all (no file is
    // left open, a MIF file just made is removed) and its path is kept in
    // FailedFiles.
    int OpenFiles(const QString& name, cDefinition* definition);
    // The texts pair: its header declares TEXTE Char(254) when TextData is
    // set (its rows are the texts), else the single column NO and no .MID is
    // made. 0 or -1 as OpenFiles. definition gives the label for an empty
    // name.
    int OpenTextFiles(const QString& name, cDefinition* definition);
    // Closes both files; the names stay.
    void CloseFiles();
    // The header of the current MIF file for the class (none: the single
    // column NO).
    void WriteHeader(cDefinition* definition);

    // One object each into the current pair; every object written marks its
    // attribute record exported. The caller chooses the writer by the
    // entity's type.
    // A closed polyline: one Region of the paths of every entity of its
    // record (or of the entity alone without record), in list order; an
    // entry that is no polyline and a path of fewer than 3 distinct vertices
    // are left out with a detail and a report line ("Erreur identifiant" is
    // also shown once per run); nothing, not even a row, when no path is
    // left.
    void WriteRegion(LcHandle entity);
    // An open polyline: one PLINE of the same paths (PLINE MULTIPLE for
    // several), paths of fewer than 2 vertices left out.
    void WritePline(LcHandle entity);
    // A text: TEXT, its box, justification and angle.
    void WriteText(LcHandle entity);
    // A point or block reference: POINT and SYMBOL.
    void WritePoint(LcHandle entity);

    // ---- Objects of the intermediate files (edigeo/TmpFiles.h)
    // The same objects and rows as the drawing's writers give: a surface as
    // one Region of all its rings, a line as one PLINE (PLINE MULTIPLE) of
    // its chains, with the same rules for short rings and chains; a point as
    // POINT and SYMBOL. objectClass is the class of the file the object comes
    // from: its attribute list names the cells of the object's "ATT:" row.
    // An object without "ATT:" row gets empty fields. The row's values are
    // taken back to the values read (a coded value's label taken off), then
    // written with the run's options (ckPrecodee, ckNom2, the missing-value
    // text) as a drawn object's are. Answers false when
    // nothing was written (no ring or chain left).
    bool WriteTmpObject(const stTmpObject& object, cDefinition& objectClass);
    // (x, y) of an intermediate file through the reader's TmpConversion
    // (unchanged without one); false when the conversion refuses the point.
    bool ConvertTmpPoint(double& x, double& y) const;
    // The same for a text's point, with the box it carries there (the
    // angle, radians, and the scales of its height and width), measured over
    // step, its height; the box is unchanged without a conversion.
    bool ConvertTmpBox(double& x, double& y, double step, double angle, stPlacement& box) const;
    // A text at (x, y), the lower left corner of its box before it turns,
    // of that box's width and height, with the justification and angle
    // (degrees); its row is the text itself in a texts pair with a .MID.
    // The box line is laid as MIF readers read it back (MifTextBox).
    void WriteTextObject(const QString& text, double x, double y, double width, double height,
                         const QString& justification, double degrees, cAttribut* record);

    // ---- The run's bookkeeping
    // Forgets the bases written, the pairs and the failures of a run.
    void StartRun();
    // True while a pair is open.
    bool PairOpen() const;
    // The objects written into the current pair.
    int PairObjects() const;
    // The base the current pair asked for before any "_2" was added.
    const QString& PairRequestedBase() const { return RequestedBase; }
    // Closes the current pair, deletes its files and frees its base: the
    // empty class pair that a texts pair of the same name replaces.
    void DeletePair();
    // The base a pair named name would ask for (before "_2" ...).
    static QString BaseOf(const QString& name, const cDefinition* definition);

    // Every pair created in the run, in order.
    std::vector<stMifPair> Pairs;
    // The files that could not be created in the run.
    QStringList FailedFiles;

private:
    // A column of the current pair: its attribute code and type letter
    // ('C' Char, 'D' Decimal, 'I' Integer).
    struct Column {
        QString code;
        char type = 'C';
    };
    // A path of a polyline: its vertices.
    using Path = gPath;

    // Creates the file at path, or opens it to be written over
    // (OpenForRewrite; CloseFiles cuts it), "" when refused; false with the
    // report and detail lines naming it shown on failure.
    bool CreateFile(const QString& path, const QString& shown, std::unique_ptr<QFile>& stream);
    int OpenPair(const QString& name, cDefinition* definition, bool texts);
    // The header; with textColumn the single column TEXTE of a texts pair.
    void WriteHeaderFor(cDefinition* definition, bool textColumn);
    // The base made unique in the run, with a detail line when changed.
    QString UniqueBase(const QString& base);
    // The paths of an object, gathered from its record's entities (or the
    // entity alone), those of fewer than minimum vertices (distinct ones
    // when distinct) left out with their lines.
    std::vector<Path> GatherPaths(LcHandle entity, cAttribut* record, int minimum, bool distinct);
    // The paths of at least minimum vertices (distinct ones when distinct);
    // the others are left out with a detail and a report line.
    std::vector<Path> KeepPaths(std::vector<Path> paths, int minimum, bool distinct);
    void WritePathVertices(const Path& path);
    // "<base>.MIF, objet IDU <identifier>" for the object being written,
    // "<base>.MIF, objet <n>" (its rank in the pair) without an IDU.
    QString ObjectName() const;
    // An object handed to the pair: its rank counted, its record (may be
    // null) kept for ObjectName.
    void StartObject(cAttribut* record);
    // The lines below go straight into the open MIF file's buffer; the
    // caller checks MifLineWanted() once per object.
    // The line of one vertex.
    void WriteVertexLine(double x, double y);
    // A line of fixed text.
    void MifLiteral(const char* line);
    // before, then the three-decimal text of value, on the current line.
    void AppendMifNumber(const char* before, double value);
    // before, then the text of the coordinate value (AppendCoordinate).
    void AppendMifCoordinate(const char* before, double value);
    // POINT and SYMBOL.
    void WritePointLines(double x, double y);
    bool MifLineWanted() const;
    // The vertices of path with different texts, counted up to enough.
    int DistinctVertexTexts(const Path& path, int enough) const;
    // Ends the buffered line; the buffer goes to the file once large.
    void EndLine(QByteArray& bytes, QFile& file);
    void FlushBytes(QByteArray& bytes, QFile& file);
    // The MIF lines of a Region and of a PLINE of paths (not empty).
    void WriteRegionPaths(const std::vector<Path>& paths);
    void WritePlinePaths(const std::vector<Path>& paths);
    // The row of an object of the current pair: record is its attribute
    // record (may be null), text the string of a text object (null for a
    // geometry object).
    void WriteRow(cAttribut* record, const QString* text);
    // The values of an intermediate file's "ATT:" row into record (whose
    // Class is set), each as it was read.
    void AddTmpRowValues(const QString& row, cAttribut& record);
    // Per pair column, where the records of objectClass give its cells, made
    // once per class while the pair is open.
    const std::vector<gColumnSource>& SourcesOfColumns(const cDefinition* objectClass);
    // Counts the object and writes the row of a pair whose rows are not its
    // columns (running numbers, texts); false for a pair of columns.
    bool WriteOwnRow(const QString* text);
    void Note(const QString& line);
    void Mark(cAttribut* record);

    cEDIGEO& Reader;
    cExportFeedback& Feedback;
    std::unique_ptr<QFile> MifStream;
    std::unique_ptr<QFile> MidStream;
    // Lines not yet handed to the files.
    QByteArray MifBytes;
    QByteArray MidBytes;

    // The current pair.
    bool Open = false;
    bool TextsPair = false;
    cDefinition* PairClass = nullptr;
    std::vector<Column> Columns;
    std::unordered_map<const cDefinition*, std::vector<gColumnSource>> RowColumns;
    // Per class of the open pair, the codes of its attribute list (empty
    // items left out) and the coded dictionary entry of each, or null.
    struct TmpRowItem {
        QString code;
        const cDIC* coded = nullptr;
    };
    std::unordered_map<const cDefinition*, std::vector<TmpRowItem>> TmpRowItems;
    bool NumberColumn = false; // the single column NO: rows are running numbers
    bool TextColumn = false;   // the single column TEXTE: rows are the texts
    QString Base;
    QString RequestedBase;
    int Objects = 0;
    // The objects handed to the pair (written or not), and the record of
    // the one being written.
    int Handed = 0;
    const cAttribut* CurrentRecord = nullptr;

    // The run.
    cUsedNames UsedBases;
    bool IdentifierErrorShown = false;
};

// The fixed three-decimal text of a number, "." as separator ("0.000").
QString MifNumber(double value);

// The box line of a text whose box, of width and height, has its lower left
// corner at (x, y) before it turns by degrees: a box of that width and
// height that MIF readers turn back into (x, y). They take the box's height
// for the text's and find the point at the corner of the box that the
// quadrant of the angle as written (three decimals, brought into [0, 360))
// gives: the lower left corner of an unturned text, moved back by the
// height's slant for a text turned up to a quarter turn, the right edge for
// one running to the left. Answers x1, y1, x2, y2.
struct stMifBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
stMifBox MifTextBox(double x, double y, double degrees, double width, double height);
// Appends a Char field of a row in the file's bytes: between double quotes,
// an inner quote doubled; a line break (which would split the row) becomes
// a blank.
void AppendMifCell(QByteArray& out, QStringView text);
