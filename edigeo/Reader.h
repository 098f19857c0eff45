#pragma once
// Reader.h: cEDIGEO, the reader of EDIGEO exchanges: the object classes,
// dictionary, conceptual model, record store and attribute records of the
// loaded exchanges, the exchange list with its states, the reading options
// and mode, the reading loop with its progress and cancel, and the
// per-class intermediate files of the reading modes without drawing.
#include "edigeo/Attributes.h"
#include "edigeo/BatchWindowService.h"
#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"
#include "edigeo/ExchangeHeader.h"
#include "edigeo/JaugeFeedback.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/ReadingNotice.h"
#include "edigeo/TmpFiles.h"
#include "edigeo/VectorData.h"
#include "engine/lcapi.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <sys/types.h>
#include <string>
#include <vector>

class QFile;
class TJauge;
namespace GeoConversion {
class CConversion;
}
class cFaceList;
class cReadFeedback;

class cEDIGEO {
public:
    // Creates the progress window and the batch window (when the batch
    // library installed its maker), the temporary folder, and deletes the
    // intermediate files left there.
    cEDIGEO();
    ~cEDIGEO();
    cEDIGEO(const cEDIGEO&) = delete;
    cEDIGEO& operator=(const cEDIGEO&) = delete;

    clDefinition Classes;
    // Tells the holders of pointers into the reading that the classes
    // changed: at the end of every Reset, of every reading (ReadLots) and,
    // through TellClassesChanged, of a batch entry's reading.
    cReadingNotice Notice;
    QStringList AttributeNames; // nomenclature lines "LABEL|NAME|DESCRIPTION"
    QStringList ObjectNames;
    QStringList RelationNames;
    // The batch window; nullptr when no maker was installed.
    std::unique_ptr<cBatchWindowService> BatchWindow;

    // Reading options ([Lire] keys of Edigeo.ini), 0 or 1.
    int OptInsee = 0;                 // "Insee": DEPART, CINSEE, CODE_INSEE
    int OptForceNames = 0;            // "Force": nomenclature names replace definitions
    int OptConcat = 0;                // "Concat": CONCAT joins the TEX fields
    int OptUnderscore = 0;            // "Souligne": blanks become "_" in file names
    int OptDropDuplicateCommunes = 0; // "Commune"
    int OptSplitIdu = 0;              // "Decompose": CINSEE and CSECTION from the IDU
    int OptPlanNumber = 0;            // "NUMERO_PLAN"

    // Non-zero while the batch window edits a model (its "MIF MID" button):
    // readings are skipped and the exporters only keep their parameters.
    // EndModelEditing sets it back to 0.
    int ValidateOnly = 0;
    cTHF* CurrentHeader = nullptr;    // header of the exchange being read

    cLDIC Dictionary;
    cLSCD Model;
    clVEC Vectors;
    // Every attribute record made while reading, in the order made.
    std::vector<std::unique_ptr<cAttribut>> AttributeRecords;

    QStringList ExchangePaths;        // .THF path, or member name in an archive
    QStringList ExchangeArchives;     // archive of each, "" for a plain file
    QString ExchangeStates;           // "0" to read, "1" read, one per exchange
    // The progress window of the reader, and the reading feedback shown in it.
    std::unique_ptr<TJauge> Progress;
    std::unique_ptr<cJaugeFeedback> ProgressFeedback;
    int ShowProgress = 0;
    int RecordsRead = 0;
    int GraphicsCreated = 0;
    int Mode = 0;                     // 0 none, 1 entities, 2 and 3 intermediate files
    // The .TMP file being written (-1 when none) and its path.
    int TmpFd = -1;
    QString TmpPath;
    // The bytes of the class being written, written in one go when the file
    // is closed (a class costs one write, not one a line), and its objects
    // as a reader of those bytes gets them back.
    QByteArray TmpBytes;
    std::vector<stTmpObject> TmpObjects;
    std::vector<std::unique_ptr<cTHF>> Headers;
    QStringList SheetNames;
    int BatchRunning = 0;
    QStringList Filter;               // import filter: "1", then "LABEL|0" or "LABEL|1" lines
    QString FilterName;
    QString CurrentArchive;           // archive of the exchange being read, "" for files
    int LoadLinkedTexts = 1;
    QString ExchangeNumber;           // decimal 0-based number, at most 4 characters
    QString MissingValueText = QStringLiteral(" ");
    // The system of the loaded data: the REL of the .GEO member of the first
    // exchange read since Reset ("LAMB2"), into which every later exchange
    // of another REL is converted (SystemHeld); a whole-drawing conversion
    // writes the code of its destination.
    QString DataSystem;
    QString SourceSystem;
    QString TargetSystem;
    QString DepartementCode;
    QString CommuneText;              // first 3 characters of the last IDU read
    QString SectionText;
    // Names of the shapefile fields that take the département and commune
    // codes; "DEPART" and "CINSEE" after construction and every Reset.
    QString DepartFieldName = QStringLiteral("DEPART");
    QString CommuneFieldName = QStringLiteral("CINSEE");

    // Texts of the exchange being read: characters 5-6 of its LON ("01") and
    // its sheet name, set by its first parcel ("065000AB01").
    QString LonSuffix;
    QString PlanText;

    // Where progress, cancel requests, warnings and the finished store go:
    // the reader's own progress window after construction; nullptr reads
    // silently. Not owned.
    cReadFeedback* Feedback = nullptr;

    // The conversion the coordinates of the intermediate files go through
    // when they are exported (a reduced-mode batch model with a destination
    // system); null: exported as written. Not owned; Reset clears it.
    GeoConversion::CConversion* TmpConversion = nullptr;

    // Objects of the intermediate files written without geometry (marked
    // so that their reader skips them), since construction.
    int TmpObjectsWithoutGeometry = 0;

    // 1 once an exchange read since the last Reset put its data into the
    // drawing (or the intermediate files): DataSystem is then the system of
    // those data, and every later exchange of another REL is converted into
    // it as it is read. Reset sets it back to 0.
    int SystemHeld = 0;

    // Forgets every loaded exchange and clears the options (see the
    // members that stay: DataSystem, MissingValueText, ValidateOnly,
    // BatchRunning, LoadLinkedTexts and the counters). The intermediate
    // files stay; the next write to each starts it afresh.
    void Reset();
    // Forgets the loaded exchanges as Reset does, but keeps the dictionary
    // and conceptual model of a reading of one exchange from plain files:
    // the next reading takes them as they are when its header names a .DIC
    // and a .SCD of the same paths and bytes under the same options, and
    // reads its own otherwise. A run that reads one exchange's members again
    // and again (the fuzz targets) parses them once. Only the readings after
    // a first call note what their model was read from (which reads the two
    // members' bytes once more): the others read as they always did.
    void ResetKeepingModel();
    // The .DIC and .SCD members of the exchange being read, in that order,
    // into the dictionary and model (cTHF::Read); SettleModel after both
    // steps, whether or not the header named them.
    void ReadDictionaryMember(const QString& file);
    void ReadModelMember(const QString& file);
    void SettleModel();
    // Emits Notice.ClassesChanged.
    void TellClassesChanged();
    // Whether the exchange read since these counts were taken gave objects:
    // entities in mode 1, records of the class files in modes 2 and 3; in
    // mode 0, which neither draws nor writes, any exchange read counts.
    bool GaveObjects(int graphicsBefore, int recordsBefore) const;
    void SetMode(int mode) { Mode = mode; }
    int GetMode() const { return Mode; }
    // ExchangeNumber := the decimal index, first 4 characters kept.
    void SetExchangeNumber(int index);
    // LON of the current header, "" without one.
    QString CurrentLon() const;

    // The model-editing export window closed: readings take place again.
    void EndModelEditing() { ValidateOnly = 0; }

    // Reads every exchange whose state is "0", in list order (bar 1 of the
    // progress window counts them); the engine's events are off meanwhile.
    // While ValidateOnly is set nothing is read and the information box
    // "Lecture impossible pendant la modification d'un modèle" says so.
    // Returns 1.
    int ReadLots(int showProgress);
    // Reads exchange index (0-based) of the list: captions, batch file list,
    // header reading, then the cancel handling. Returns 1. The captions
    // and bar 1 count it as number `shown` of `shownOf` (by default index+1
    // of the list's size): ReadLots counts the list as it was chosen, which
    // the exchanges that gave nothing leave.
    int ReadLot(const QString& path, int index, int showProgress, int shown = 0, int shownOf = 0);
    // Exchange index of the list in the item form of the batch window's file
    // list and of the models' Lire lines: its path, or its archive, "|-->"
    // and its member name.
    QString ExchangeItem(int index) const;
    // Empties lines, then per exchange (all when index < 0): a title line and
    // the description lines of its header.
    void ListLots(QStringList& lines, int index);

    // Sets DataSystem from the REL records after BOM of a .GEO member (the
    // last one wins); a missing plain file changes nothing.
    void ReadGeo(const QString& path);
    // Import flag of a class label: field 2 of the first filter line whose
    // field 1 is the label, 1 by default.
    int FilterFlag(const QString& label) const;
    void SetMissingValueText(const QString& text);
    const QString& GetMissingValueText() const { return MissingValueText; }

    // Loads the nomenclature lists from the program folder's general/ folder.
    void ReadNomenclature(const QString& programFolder);

    // ---- Exchanges in another system than the data read (ExchangeSystem.cpp)
    // Called by the header reader once the exchange's .GEO is read, with
    // heldSystem the DataSystem before it. While the reader holds data of
    // another system than the exchange's REL, DataSystem goes back to
    // heldSystem and the exchange is to be converted into it: the answer is
    // 1 and header.SystemNote names both systems. -1 when the conversion
    // library does not know one of the two systems (header.SystemNote says
    // why: the exchange is not to be read); 0 when the exchange's points
    // stay as they are (no data yet, same system, no REL).
    int CheckExchangeSystem(const QString& heldSystem, cTHF& header);
    // Converts every point of the record store from the system of the
    // exchange to that of the data, as CheckExchangeSystem found them, with
    // the conversion library and projection list of the whole-drawing
    // conversion. False, with header.SystemNote saying how many points the
    // library refused, when any point could not be converted (the store is
    // then partly converted and must not be used).
    bool ConvertStore(cTHF& header);
    // The program's name of the loaded data's system (SystemOfCode of
    // DataSystem: "LT 93", "LT 2+" for LAMBE and LAMB2C alike); "WGS84" for
    // data converted to longitude and latitude, which keep no code (the
    // document's conversion has "WGS84" as its source, or the intermediate
    // files are exported through a conversion to "WGS84"); "" when unknown.
    QString DataSystemName() const;
    // The drawing was converted from the conversion's source system to its
    // destination: the data's system is the destination's from now on
    // (DataSystem its code, "" for "WGS84"; SourceSystem its name) and the
    // conversion takes it as its source.
    void TakeConvertedSystem(GeoConversion::CConversion& conversion);

    // ---- The drawing side (the active document V; nothing without one)
    // With OptDropDuplicateCommunes: the entities of the first commune class
    // (H_1_6_0) whose IDU an earlier one of the walk had are erased and leave
    // their record and header.
    void RemoveDuplicates();
    void ZoomExtents();
    // After a cancelled reading: the document's drawing is replaced by a new
    // empty one.
    void NewDrawing();
    // Selects the model-space entities whose data string has LOT = index
    // (nothing for an index outside the headers); with a target, it takes
    // the engine's selection. The document redraws.
    void SelectLot(int index, cSelect* target);
    // Deletes the layers of the drawing that hold no entity (layer "0"
    // stays).
    void DeleteEmptyLayers();
    // Exported := 0 on the record of every entity of every layer.
    void ClearExportMarks();
    // The class of an entity, in mode 1 only: that of its attribute record,
    // else that of its layer. The class of a layer, in any mode: the first
    // in key order whose entities go to that layer (its Layer). nullptr when
    // none.
    cDefinition* ClassOfEntity(LcHandle entity) const;
    cDefinition* ClassOfLayer(LcHandle layer) const;
    // LAB, DEF and kind of ClassOfEntity; "", "" and 0 without one.
    QString ClassCodeOf(LcHandle entity) const;
    QString ClassDefinitionOf(LcHandle entity) const;
    int ClassKindOf(LcHandle entity) const;

    // ---- Drawing entities of reading mode 1 (EntityBuilder.cpp). Each does
    // nothing and answers 0 (or null) unless Mode is 1; the entities go to
    // the model space of the active document V, none without one.
    // A point object: a reference to its class's block, or a point; the
    // number of entities made (0 or 1), left alone in entities.
    int CreatePoint(cVEC& record, LcHandle layer, std::vector<LcHandle>& entities);
    // A line object: one polyline per chain of its arcs, appended.
    int CreateLines(cVEC& record, std::vector<LcHandle>& entities, LcHandle layer);
    int CreatePolylines(const cVEC& record, std::vector<LcHandle>& entities, LcHandle layer);
    // One face of a surface object: its rings join the object's running
    // list, closed, filled by the class's BOR, holes against the outer
    // ring. Answers the number of polylines of the running list.
    int CreateFace(cVEC& object, const cVEC& face, LcHandle layer, cFaceList& running);
    // The closed polyline of largest area to the front, the closed ones it
    // holds to direction 0.
    void FinishFace(std::vector<LcHandle>& polylines);
    // 1 inside, 0 outside, -1 when either is no polyline or every vertex of
    // the inner one lies on the outer one (IsInsideRing).
    static int IsInside(LcHandle outer, LcHandle inner);
    static void SetDirection(LcHandle polyline, int wanted);
    // With the class's TRA not 0: each polyline filled with the class
    // colour and sent under the drawing; 1. Otherwise nothing; 0.
    int FillFaces(const cDefinition& definition, const std::vector<LcHandle>& polylines);
    // A text object: its text with height, angle and alignment; null when
    // nothing was made. entities holds the text alone.
    LcHandle CreateText(cVEC& record, LcHandle layer, std::vector<LcHandle>& entities);
    // Removes the hidden layers with their entities, then purges.
    void DeleteHiddenLayers();
    // Set when entities were made since the views were last regenerated:
    // the views are regenerated once, after the exchange's entities.
    int RegenPending = 0;

    // ---- Attribute records (Attributes.cpp)
    // The entity property that holds the record's Id.
    static constexpr int32_t kAttributeProperty = 3002;
    // In mode 1: a record of the vector record's class and values, given to
    // every entity of the list (their property 3002 := its Id).
    void AttachAttributes(const cVEC& record, const std::vector<LcHandle>& entities);
    void AttachTextAttributes(const cVEC& record, LcHandle text);
    // The record made from a vector record, kept in AttributeRecords.
    cAttribut* NewAttributeRecord(const cVEC& record);
    // The record of that Id among the records of the current reading;
    // nullptr for 0, an Id of a record forgotten by Reset, or any other value.
    cAttribut* AttributeRecordById(int id) const;
    // The record an entity refers to through its property 3002, or nullptr.
    cAttribut* AttributesOf(LcHandle entity) const;
    // An entity was erased: it leaves its record.
    void ForgetEntity(LcHandle entity);

    // ---- Intermediate files (TmpFiles.cpp, layout in TmpFiles.h)
    // The temporary folder: TempFolder, or "Temp" in the program folder when
    // that is empty.
    QString TempFolderPath() const;
    // The .TMP path of a class under the temporary folder; "" when the
    // resolved path would leave it, or (refuseLink) a link stands there.
    QString TmpFileOf(const cDefinition& definition, bool refuseLink = true) const;
    // Appends the class's objects of the current store to its file; the
    // first write since construction or Reset starts the file afresh.
    // Returns 0.
    int WriteTmpClass(cDefinition& definition);
    // The class's objects of the current store, given in store order.
    int WriteTmpClass(cDefinition& definition, const std::vector<cVEC*>& records);
    // Deletes every .TMP file of the temporary folder (any case).
    void PurgeTmpFiles();
    // The objects of a class file this reading wrote, as ParseTmpLines reads
    // them from it, while the file holds the bytes written; nullptr when it
    // does not (or they were not kept): the file is then to be read. lines,
    // when given, receives the number of lines of the file with the objects.
    const std::vector<stTmpObject>* KeptTmpObjects(const QString& path, int* lines = nullptr) const;

private:
    bool OpenTmpFile(const QString& path);
    void CloseTmpFile();
    void ForgetKeptTmp(const QString& path);
    void ForgetKeptTmp();
    // The pieces of the lines (TmpFiles.cpp): each number and text appended
    // to TmpBytes gives its value as read back.
    void EndTmpLine();
    void WriteTmpLine(const char* line);
    void AppendTmpNumber(double value, double& back);
    void AppendTmpPoint(const stEDIPoint& point, stEDIPoint& back, bool withZ);
    QString AppendTmpString(const QString& text);
    void WriteTmpChains(const std::vector<std::vector<stEDIPoint>>& chains, stTmpObject& object);
    // The XYZ and item lines of a text, the ATT line of an object.
    void WriteTmpTextObject(cVEC& record, const stEDIPoint& point, stTmpObject& object);
    void WriteTmpAttributes(const cVEC& record, stTmpObject& object);

    // Ids of the attribute records already forgotten by Reset: the next
    // record's Id follows them, so an entity of an earlier reading never
    // finds a record of a later one.
    int AttributeIdBase = 0;
    // Class files written since construction or the last Reset.
    QSet<QString> TmpFilesStarted;
    // The bytes and objects of the class files written in this reading, so
    // that the MIF/MID export need not read and parse them again; at most
    // kTmpKeptBudget bytes of files are kept, the others are read back.
    // The descriptor a file was written through stays open (up to
    // kTmpKeptDescriptors of them): the file is read back through it, once
    // its name is seen to still stand for that very file.
    struct stTmpKept {
        QByteArray bytes;
        int lines = 0;
        std::vector<stTmpObject> objects;
        int fd = -1;
        dev_t device = 0;
        ino_t inode = 0;
    };
    static constexpr qsizetype kTmpKeptBudget = qsizetype(64) << 20;
    static constexpr int kTmpKeptDescriptors = 128;
    int TmpKeptFds = 0;
    // The file being written, as its descriptor's status gave it.
    dev_t TmpDevice = 0;
    ino_t TmpInode = 0;
    QHash<QString, stTmpKept> TmpKept;
    qsizetype TmpKeptBytes = 0;
    // Where KeptTmpObjects reads a file back, kept from one file to the next.
    mutable std::string TmpCompareBuffer;
    // Whether the class being written is kept, and the size its file had
    // when it was opened to be written over from its start (0 when appended).
    bool TmpKeeping = false;
    qint64 TmpOldSize = 0;

    // The conversion of the exchanges read in another system than the
    // data, made on first need; source and destination are the systems
    // CheckExchangeSystem last found.
    std::unique_ptr<GeoConversion::CConversion> ExchangeConversion;

    // What the dictionary and model were read from, when they hold the
    // members of one exchange's plain files alone; and, after
    // ResetKeepingModel, whether the current reading may still take them.
    struct ModelSource {
        bool valid = false;
        QString dicPath, scdPath;
        QByteArray dicBytes, scdBytes;
        QString options;
        int dictionaryCount = 0, modelCount = 0;
    };
    ModelSource LoadedFrom;
    // Where a kept member is read back to be compared, kept from one
    // reading to the next.
    std::string ModelCompareBuffer;
    bool NotesModelSource = false; // set by the first ResetKeepingModel
    bool ModelKept = false;
    QString PendingDictionary; // a kept .DIC whose reading waits on the .SCD
    bool ModelReadFresh = false;
    QString ReadingOptions() const;
    // Reset but for the dictionary, the model and what they were read from.
    void ForgetExchanges();
    void ReadModelFresh(const QString& dicFile, const QString& scdFile);
};

// The reader of the program, set by whoever creates it (the main window).
extern cEDIGEO* EdigeoReader;

// What a reading that added nothing to the drawing (or the class files)
// tells, after what it could not read.
QString NothingReadText();
