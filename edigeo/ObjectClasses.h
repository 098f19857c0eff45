#pragma once
// ObjectClasses.h: cDefinition, one object class of the loaded exchanges (a
// dictionary object, a geometry kind and, for a split class, one value of its
// first enumerated attribute), and clDefinition, the ordered collection with
// the representation rows of the current .DLX table.
#include "engine/lcapi.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class cDIC;
class cEDIGEO;
class cSCD;
class cVEC;

// A file base name that cannot leave its folder: every character outside
// [A-Za-z0-9_-] becomes "_" and at most kMaxSafeNameLength characters stay.
// When anything was replaced or cut, "_" and eight hexadecimal digits of a
// digest of the original name are added, so that two names that differ only
// in replaced characters stay two files. An empty name gives "_".
QString SafeFileBaseName(const QString& name);
inline constexpr int kMaxSafeNameLength = 120;

// Real classes: key "H_11_4_0|4" (parcels, not split when they lack CODM),
// "E_2_1_0|4DUR01" (buildings split on DUR), "H_11_4_0|5" (parcel texts).
// A representation row read from a .DLX file is a cDefinition too: LAB,
// Kind, LATT and ATTV identify it, LAY, COU, TRA, BOR, BLO and VIS are what
// it gives to the class it matches.
class cDefinition {
public:
    cDefinition();
    ~cDefinition();
    cDefinition(const cDefinition&) = delete;
    cDefinition& operator=(const cDefinition&) = delete;

    int Kind = 0;                    // 1 complex, 2 point, 3 line, 4 surface, 5 text
    cDIC* Object = nullptr;          // entry whose label names the class
    cSCD* Model = nullptr;           // model entry of the class
    cDIC* OwnEntry = nullptr;        // entry of the records' own model entry
    cDIC* SplitAttribute = nullptr;  // attribute splitting the class, or nullptr
    QString ATTV;                    // split value ("01"; "99" for odd values)
    QString AttributeSpec;           // "LAB\CAN\CAD|" items
    int LayerId = 0;                 // table property 1001 of the class layer
    LcHandle Layer = 0;              // the class layer, 0 before CreateLayers
    QString LAY = QStringLiteral("0");
    int COU = 7;
    int TRA = 0;
    int BOR = -1;                    // no fill until a row gives one
    int VIS = 1;
    int ImportFlag = 1;
    QString BLO;
    int BlockId = 0;
    int ObjectCount = 0;
    QString LAB;                     // label of Object
    QString LIB;                     // definition of Object, or its label
    QString LATT, LITT;              // label and definition of SplitAttribute
    QString ATTL;                    // label of the split value
    cDefinition* Source = nullptr;   // class a row or backup was copied from
    int Modified = 0;                // a representation edit not yet applied
    std::unique_ptr<cDefinition> Backup; // copy made when the representation window shows
    int IsNew = 1;                   // not yet through CreateLayers
    // Made from the conceptual model alone (import filter window), before
    // any record: the first record completes it as a class of its own.
    int FromModel = 0;
    // Identity written at the head of each portion of the class's .TMP file;
    // unique among the classes of the running program.
    int Id = 0;

    // LAB "|" Kind, then for a split class the split label and ATTV.
    QString GetKey() const;
    // "P_", "L_", "C_", "T_" by kind, the label, "_LATT_ATTV" when split;
    // made safe as a file base name (SafeFileBaseName), since the .TMP files
    // and the exporters' files are named after it.
    QString GetName() const;
    // Name of the class layer: the label, "_T" for texts of Z_1_2_2, and
    // "_LATT ATTV" when split.
    QString LayerName() const;
    // One line for lists: "<own label> -<layer>-", " LATT  ATTV" when split,
    // then " " and AttributeSpec.
    QString Describe() const;
    // Number of leading non-empty items of AttributeSpec.
    int CountAttributes() const;
    const QString& GetLatt() const { return LATT; }
    const QString& GetLitt() const { return LITT; }
    const QString& GetAttv() const { return ATTV; }
    const QString& GetAttl() const { return ATTL; }
    // BlockId := the id of the active drawing's block named BLO, 0 when BLO
    // is empty or names no block (EntityBuilder.cpp).
    void LinkBlock();

    // Row defaults: Kind 0, no entries, texts empty, no layer, COU 7, TRA 0,
    // BOR -1, VIS 1, ImportFlag 0, ObjectCount 0.
    void Reset();
    // Copies every field but Id, Modified, Backup, IsNew and BlockId from
    // source; Source becomes source.
    void CopyFrom(const cDefinition& source);
    // Fills a row from one .DLX line, the columns named by the header line
    // (see RepresentationFile.h).
    void ParseDlxLine(const QString& line, const QString& header);
    // True when a row is for this class: trimmed LAB, LATT and ATTV and the
    // Kind equal.
    bool SameRepresentationKey(const cDefinition& other) const;
    // The look of a row: LAY, COU, TRA, BOR, VIS and BLO.
    void TakeLook(const cDefinition& row);
    // The look of the unsplit row of a split class: as TakeLook, the layer
    // name followed by "_LATT ATTV" so that each value keeps its own layer.
    void TakeBaseLook(const cDefinition& base);
    // The colour number of the class layer: BOR for a filled surface,
    // else COU.
    int LayerColour() const;

    // The backup copy of the representation window: made (replacing an
    // earlier one), restored into the class (the look the window edits,
    // TakeLook, and Modified; the backup stays), dropped.
    void MakeBackup();
    void RestoreBackup();
    void DropBackup() { Backup.reset(); }
};

class clDefinition {
public:
    explicit clDefinition(cEDIGEO& reader);
    ~clDefinition();
    clDefinition(const clDefinition&) = delete;
    clDefinition& operator=(const clDefinition&) = delete;

    cDefinition* Last = nullptr; // class given last by ClassOfRecord
    // Representation rows of the current .DLX table (RepresentationFile.h).
    std::vector<std::unique_ptr<cDefinition>> Rows;

    // For a feature or text record: its class (found or made), counted once
    // more; answers the class's import flag. Any other record: no class,
    // answers 1. A record that had a class already (a text given its final
    // class once the links are known) is first taken out of that one.
    int AssignClass(cVEC& record);
    cDefinition* ClassOfRecord(cVEC& record);
    // A new class, not stored, for a record; nullptr without a model entry
    // and dictionary entry to name it.
    std::unique_ptr<cDefinition> NewClass(cVEC& record);
    cDefinition* FindSame(const cDefinition& definition) const;
    cDefinition* FindByKey(const QString& key) const;
    // 1 when a stored class has the same Object, Model, OwnEntry and ATTV.
    int Contains(const cDefinition& definition) const;
    // Stores a class under its key; a class stored there before is unlinked
    // but kept alive, since records may still point to it.
    int Insert(std::unique_ptr<cDefinition> definition);
    // Classes of one object entry of the model, its split classes included
    // (import filter window). 0 for any other entry or one without a
    // dictionary entry, 1 otherwise.
    int AddModelClasses(cSCD* entry);

    cDefinition* GetAt(int position) const;
    int Count() const { return int(Map.size()); }
    // Walk in key order; nullptr at the end. Searches do not disturb it.
    cDefinition* First();
    cDefinition* Next();
    // Every class in key order (a walk that needs no cursor).
    std::vector<cDefinition*> InKeyOrder() const;
    // Deletes every class; Rows stay. Generation grows by one.
    void Clear();
    // The number of Clear calls: what was listed of the classes before a
    // change of it may name classes that are gone.
    int Generation = 0;
    // Deletes one stored class that nothing refers to (no record, entity
    // or layer: the classes the import filter window made from the model);
    // rows copied from it forget it. A class not stored is left alone.
    void Delete(cDefinition* definition);
    // Describe() of every class in key order.
    void ListTo(QStringList& lines) const;

    // Layers of the new classes, with the representation of the current
    // rows applied. A new class left without any object (the provisional
    // class of texts given their final class) is dropped first.
    void CreateLayers();
    // First class in key order whose LayerId is id (0 finds nothing).
    cDefinition* FindByLayer(int id) const;
    // FindByLayer with the id of that layer.
    cDefinition* FindByLayerOf(LcHandle layer) const;
    // LinkBlock of every class (EntityBuilder.cpp).
    void LinkBlocks();

    // The .DLX table (RepresentationFile.cpp).
    // Replaces Rows by the rows of the file (empty name: Defaut.dlx of the
    // settings folder): the number of class lines, 0 for a file of another
    // kind ("Fichier incompatible"), -1 for a missing file.
    int ReadDlx(const QString& fileName = QString());
    // Appends the class line to lines, after the tag and header lines when
    // lines is empty; answers the number of lines.
    static int WriteDlxLine(QStringList& lines, const cDefinition& definition);
    // Gives a class the first matching row, or adds a row copied from it.
    void ApplyRepresentation(cDefinition& definition);
    // The first row of Rows for the class (SameRepresentationKey), or nullptr.
    // A lookup in an index of Rows, so a table of any size is matched in
    // time proportional to its rows.
    cDefinition* RowFor(const cDefinition& definition) const;
    // For a split class, the first row of its unsplit class (same LAB and
    // Kind, no LATT nor ATTV); nullptr for an unsplit class or none.
    cDefinition* BaseRowFor(const cDefinition& definition) const;
    // Gives the class its own row's look, else its unsplit row's
    // (TakeBaseLook); false when the table has neither.
    bool TakeTableLook(cDefinition& definition) const;
    // Row keys made since the table was last read, each for a row indexed or
    // a class looked up: the work of matching, in proportion to the rows and
    // lookups, never to their product.
    int64_t RowKeysMade() const { return Index.keysMade; }

private:
    // The position of the first row of each representation key, for the
    // first `count` rows of Rows; `first` and `last` (the first and the last
    // row indexed) tell whether Rows is still the list that was indexed: Rows
    // only grows at its end until it is replaced as a whole.
    struct RowIndex {
        const cDefinition* first = nullptr;
        const cDefinition* last = nullptr;
        size_t count = 0;
        QHash<QString, size_t> positions;
        int64_t keysMade = 0;
    };
    // Brings the index up to the rows of Rows.
    void IndexRows() const;
    mutable RowIndex Index;
    // The last table read: its path and bytes, the rows they gave and their
    // index, so that the same bytes read again (a batch reads its table for
    // every model) give the same rows without being parsed again.
    struct DlxRead;
    std::shared_ptr<const DlxRead> LastDlxRead;
    void KeepDlxRead(const QString& path, const QByteArray& bytes, int count);
    bool RowsOfLastDlxRead(const QString& path, const QByteArray& bytes, int& count);

    // The layer side of a matching row: the class goes to an existing layer
    // named LAY, or its own layer takes that name.
    void ApplyRowLayer(cDefinition& definition, cDefinition& row);
    // The class taken out of the collection, nullptr when not stored.
    std::unique_ptr<cDefinition> Take(cDefinition* definition);
    // The class taken out of the collection while the records keep it.
    void Unlink(cDefinition* definition);
    void CompleteNewClass(cDefinition& definition, const cVEC& record);

    cEDIGEO& Reader;
    std::map<QString, std::unique_ptr<cDefinition>> Map;
    std::map<QString, std::unique_ptr<cDefinition>>::iterator Walk;
    std::vector<std::unique_ptr<cDefinition>> Unlinked;
};
