#pragma once
// Reader.h: cEDIGEO, the reader of EDIGEO exchanges: the object classes,
// dictionary, conceptual model and record store of the loaded exchanges, the
// reading options, the exchange being read and its reference system.
#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"
#include "edigeo/ExchangeHeader.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/VectorData.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class cReadFeedback;

class cEDIGEO {
public:
    cEDIGEO();
    ~cEDIGEO();
    cEDIGEO(const cEDIGEO&) = delete;
    cEDIGEO& operator=(const cEDIGEO&) = delete;

    clDefinition Classes;
    QStringList AttributeNames; // nomenclature lines "LABEL|NAME|DESCRIPTION"
    QStringList ObjectNames;
    QStringList RelationNames;

    // Reading options ([Lire] keys of Edigeo.ini), 0 or 1.
    int OptInsee = 0;                 // "Insee": DEPART, CINSEE, CODE_INSEE
    int OptForceNames = 0;            // "Force": nomenclature names replace definitions
    int OptConcat = 0;                // "Concat": CONCAT joins the TEX fields
    int OptUnderscore = 0;            // "Souligne": blanks become "_" in file names
    int OptDropDuplicateCommunes = 0; // "Commune"
    int OptSplitIdu = 0;              // "Decompose": CINSEE and CSECTION from the IDU
    int OptPlanNumber = 0;            // "NUMERO_PLAN"

    int ValidateOnly = 0;             // non-zero: reading answers at once
    cTHF* CurrentHeader = nullptr;    // header of the exchange being read

    cLDIC Dictionary;
    cLSCD Model;
    clVEC Vectors;

    QStringList ExchangePaths;        // .THF path, or member name in an archive
    QStringList ExchangeArchives;     // archive of each, "" for a plain file
    QString ExchangeStates;           // "0" to read, "1" read, one per exchange
    int ShowProgress = 0;
    int RecordsRead = 0;
    int GraphicsCreated = 0;
    int Mode = 0;                     // 0 none, 1 entities, 2 and 3 intermediate files
    std::vector<std::unique_ptr<cTHF>> Headers;
    QStringList SheetNames;
    int BatchRunning = 0;
    QStringList Filter;               // import filter: "1", then "LABEL|0" or "LABEL|1" lines
    QString FilterName;
    QString CurrentArchive;           // archive of the exchange being read, "" for files
    int LoadLinkedTexts = 1;
    QString ExchangeNumber;           // decimal 0-based number, at most 4 characters
    QString MissingValueText = QStringLiteral(" ");
    QString DataSystem;               // REL of the .GEO member ("LAMB2")
    QString SourceSystem;
    QString TargetSystem;
    QString DepartementCode;
    QString CommuneText;              // first 3 characters of the last IDU read
    QString SectionText;

    // Texts of the exchange being read: characters 5-6 of its LON ("01") and
    // its sheet name, set by its first parcel ("065000AB01").
    QString LonSuffix;
    QString PlanText;

    // Where progress, cancel requests, warnings and the finished store go;
    // not owned, nullptr reads silently.
    cReadFeedback* Feedback = nullptr;

    // Forgets every loaded exchange and clears the options (see the
    // members that stay: DataSystem, MissingValueText, ValidateOnly,
    // BatchRunning, LoadLinkedTexts and the counters).
    void Reset();
    void SetMode(int mode) { Mode = mode; }
    int GetMode() const { return Mode; }
    // ExchangeNumber := the decimal index, first 4 characters kept.
    void SetExchangeNumber(int index);
    // LON of the current header, "" without one.
    QString CurrentLon() const;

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

    // Steps of the drawing side after each exchange: repeated commune objects
    // and the zoom to the extents. Not wired to a drawing yet: they do nothing.
    void RemoveDuplicates();
    void ZoomExtents();
};

// The reader of the program, set by whoever creates it (the main window).
extern cEDIGEO* EdigeoReader;
