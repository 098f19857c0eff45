#pragma once
// VectorData.h: stEDIPoint, cVEC (one record of a vector member, .VEC) and
// clVEC, the record store of the exchange being read, with its links.
#include "edigeo/TextIndex.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class cDefinition;
class cEDIGEO;
class cLSCD;
class cSCD;

struct stEDIPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    void Clear() { x = y = z = 0.0; }
};

// One vector record. Real feature: Kind 4, Key "EDAB01SeTOP_1Objet_434806"
// (LON + member identifier + RID), Model "PARCELLE_id", ATC 4, values
// "+3430.", "01", "343", "065000AB0343" for SUPF, INDP, TEX, IDU.
class cVEC {
public:
    QString LON;
    int Kind = 0;          // 1 arc, 2 node, 3 face, 4 feature, 5 link, 6 MAT, 7 text
    QString Key;
    cSCD* Model = nullptr; // not owned
    int TYP = 0;
    int PTC = 0;
    std::vector<stEDIPoint> Points;
    int ATC = 0;
    std::vector<cSCD*> AttributeEntries; // one per ATP (nullptr kept) and synthetic value
    QStringList Values;                  // item k is the value of AttributeEntries[k]
    int QAC = 0;
    QStringList QAP;
    std::vector<cVEC*> Linked;           // records sharing a link with this one
    cDefinition* Class = nullptr;        // class of a feature or text
    cVEC* TextSource = nullptr;          // feature holding the text of a text record
    double Orientation = 0.0;            // ORI value, grads
    // What an exchange converted on read from another system gives a text
    // (its width factor) and a symbol (its scales along and across its
    // orientation), so that they keep their size on the ground; 1 as read.
    double WidthFactor = 1.0;
    double ScaleX = 1.0;
    double ScaleY = 1.0;

    // AttributeCount of the model entry, 0 without one.
    int AttributeCount() const;
    // LAB of the dictionary entry of a slot of the model entry, "" when none.
    QString AttributeCode(int slot) const;
    // The value for a slot of the model entry, its description when translate
    // is set and the attribute is enumerated; "" when there is none.
    QString AttributeValue(int slot, bool translate) const;
    // The value of the first of the first ATC entries labelled label; "" when
    // none, or when there are fewer entries than ATC.
    QString ValueOf(const QString& label) const;
    int LinkedOfKind(std::vector<cVEC*>& list, int kind) const;
    int LinkedFeatures(std::vector<cVEC*>& list) const { return LinkedOfKind(list, 4); }
    // The value of the attribute named by pointer (found in model) in the
    // first linked feature that has it; that feature becomes TextSource.
    // "" when none.
    QString TextOf(QStringView pointer, cLSCD& model);
    // For a text of label Z_1_2_2: TextSource from its ATR attribute; answers
    // 1. Any other record: 0, nothing changes.
    int FindTextSource(cLSCD& model);
    // The text a text record shows: the value, in TextSource, of the
    // attribute its ATR slot names; "" without a source.
    QString SourceText(cLSCD& model) const;
};

// The record store: one exchange at a time.
class clVEC {
public:
    explicit clVEC(cEDIGEO& reader);
    ~clVEC();
    clVEC(const clVEC&) = delete;
    clVEC& operator=(const clVEC&) = delete;

    using RecordMap = std::map<QString, std::unique_ptr<cVEC>, std::less<>>;
    RecordMap Features; // kinds 4 and 7
    RecordMap Arcs;     // kind 1
    RecordMap Faces;    // kind 3
    RecordMap Nodes;    // kind 2
    // The FTP pointers of the link records in file order
    // ("EDAB01;SeTOP_1;PAR;Arc_256"), one after the other in LinkText, each
    // at its place in LinkPointers; PendingLinks holds, per link record, the
    // end of its pointers in LinkPointers (the start is the record before's).
    struct stTextSpan {
        qsizetype start = 0;
        qsizetype length = 0;
    };
    QString LinkText;
    std::vector<stTextSpan> LinkPointers;
    std::vector<size_t> PendingLinks;

    // Reads one vector member; memberId (its GDI item, "SeTOP_1") makes its
    // keys. Returns the number of features in the store afterwards, or -1
    // when no archive is being read and the file does not exist.
    int ReadVec(const QString& name, const QString& memberId);
    void Clear();
    // Stores a record in the map of its kind (replacing one with the same
    // key); a record of another kind is deleted.
    void Add(std::unique_ptr<cVEC> record);

    // Turns the pending link lines into Linked lists, then gives the texts
    // their source and class. Returns the number of link lines with at least
    // one record found.
    int ResolveLinks();
    // The record a pointer names (LON + member identifier + RID, map by
    // record type), or nullptr.
    cVEC* FindLinked(QStringView pointer) const;
    // Links each record of the list to every other one.
    static void LinkTogether(const std::vector<cVEC*>& records);
    void AssignClasses();

    // Drawing entities of every feature in mode 1; answers the number of
    // graphics made. In the other modes the intermediate files instead, and 0.
    int CreateEntities();
    // The intermediate file of every class (TmpFiles.cpp).
    void WriteTmpFiles();

private:
    // The values the reading options add to features, each under its model
    // entry ("NUMERO_PLAN" ... "CSECTION").
    enum Synthetic { PlanNumber, Depart, Cinsee, CodeInsee, Concat, Csection, SyntheticCount };
    void Finish(std::unique_ptr<cVEC> record);
    // Drops the pointers read since the last link record ended: those of a
    // record of another kind.
    void DropUnfinishedLink();
    // The model entries of the synthetic values: the model does not change
    // while a member is read, so they are found once a member.
    void FindSyntheticEntries();
    void AddSyntheticValue(cVEC& record, Synthetic which, const QString& value);
    void AddSyntheticValues(cVEC& record);
    // The map and index of a record kind; nullptr for the kinds not stored.
    RecordMap* MapOf(int kind, edigeo::TextIndex<cVEC*>*& index);

    cEDIGEO& Reader;
    // The records of each map by key, kept in step by Add and Clear.
    edigeo::TextIndex<cVEC*> FeatureIndex, ArcIndex, FaceIndex, NodeIndex;
    cSCD* SyntheticEntries[SyntheticCount] = {};
    // ReadVec's vertices of the record being read.
    std::vector<stEDIPoint> Vertices;
    // FindLinked's key, its buffer reused from one pointer to the next.
    mutable QString LinkKey;
};
