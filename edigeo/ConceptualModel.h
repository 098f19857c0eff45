#pragma once
// ConceptualModel.h: cSCD, one entry of an exchange's conceptual schema
// (.SCD), and cLSCD, the model of every exchange read since the last reset.
#include "edigeo/RecordLine.h"
#include "edigeo/TextIndex.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class cDIC;
class cEDIGEO;

// One model entry. Real object entry: RID "PARCELLE_id", Dic the entry
// "ID_N_OBJ_H_11_4_0", Kind 4 (ARE), AttributeCount 7, Attributes COAR_id,
// CODM_id, IDU_id, INDP_id, SUPF_id, TEX2_id, TEX_id. Real attribute entry:
// RID "IDU_id", Dic "ID_N_ATT_IDU", CAN 20.
class cSCD {
public:
    int Type = 0;        // 1 OBJ, 2 PGE, 3 ATT, 4 ASS, 5 REL, else 0
    QString RID;         // identifier
    cDIC* Dic = nullptr; // dictionary entry, not owned
    int CA1 = 0, CA2 = 0;
    int CAN = 0;         // value length, widened to fit enumerated descriptions
    int CAD = 0;         // decimals
    QString UNI, AV1, AV2;
    int Kind = 0;        // geometric or relation kind (KindName)
    int AttributeCount = 0;
    std::vector<cSCD*> Attributes;   // slots, nullptr for an unresolved pointer; not owned
    QStringList AttributePointers;   // AAP values and synthetic pointers until linked
    int QAC = 0;
    QStringList QAP;

    // Dictionary entry of the attribute of a slot; nullptr outside the slots
    // or for an empty slot.
    cDIC* AttributeAt(int slot) const;
    int AttributeLength(int slot) const;
    int AttributeDecimals(int slot) const;
    // The first slot's dictionary entry with enumerated values, or nullptr.
    cDIC* FirstEnumeratedAttribute() const;
    // 1 when a slot's dictionary entry has that LAB exactly.
    int HasAttribute(const QString& label) const;
    // 1 when a slot's dictionary entry has the LAB of attribute's entry.
    int HasSameAttribute(const cSCD* attribute) const;

    // Text forms of the slots, one item per slot ("-|" for an empty slot):
    // "LAB|", "LAB\CAN\CAD|", and "000RID\TYP\CAN.CAD|". A "|" or "\" inside a
    // label or identifier is written as "_" so that the items keep their
    // places.
    QString AttributeLabels() const;
    QString AttributeSpec() const;
    QString ColumnList() const;
};

// Names of the kinds (1 "Complexe" ... 21 "appartient a") and record types
// (1 "Objet" ... 5 "Relation"); "" for any other value.
QString KindName(int kind);
QString TypeName(int type);

class cLSCD {
public:
    explicit cLSCD(cEDIGEO& reader);
    ~cLSCD();
    cLSCD(const cLSCD&) = delete;
    cLSCD& operator=(const cLSCD&) = delete;

    // Reads one .SCD member into the model, then links the attribute
    // pointers and merges twin entries. Returns the number of entries (of
    // every exchange), or -1 when no archive is being read and the file does
    // not exist.
    int Read(const QString& name);

    cSCD* FindById(const QString& id);
    cSCD* FindById(QStringView id);
    // The entry named by field 4 of a pointer ("EDAB01;SeSD;ATT;IDU_id").
    cSCD* Find(QStringView pointer);
    int Count() const { return int(Entries.size()); }

    // Puts an entry in the model unless its identifier is taken; returns the
    // entry stored under that identifier.
    cSCD* Insert(std::unique_ptr<cSCD> entry);

    // Cursor walk in identifier order; nullptr at the end.
    cSCD* First();
    cSCD* Next();

    // One line per entry: type name, " - ", RID, " ", AttributeCount.
    void ListTo(QStringList& lines) const;
    void Clear();

private:
    // An entry as its records give it: all but its dictionary entry, which
    // the identifier of its last DIP record names in the dictionary.
    struct ParsedEntry {
        cSCD entry;
        bool named = false; // a DIP record was read
        QString dictionaryId;
    };
    // What one record of an entry sets in it.
    static void SetField(ParsedEntry& parsed, QStringView code, QStringView value);
    void Store(std::unique_ptr<cSCD> entry);
    void LinkAttributes();
    void MergeTwins();

    cEDIGEO& Reader;
    std::map<QString, std::unique_ptr<cSCD>, std::less<>> Entries;
    std::map<QString, std::unique_ptr<cSCD>, std::less<>>::iterator Cursor;
    // Entries by identifier, for the lookups of every record read.
    edigeo::TextIndex<std::map<QString, std::unique_ptr<cSCD>, std::less<>>::iterator> Index;
    // The entries of the member read last, as read.
    EntryMemo<ParsedEntry> Memo{false, &SetField};
};
