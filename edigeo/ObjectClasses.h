#pragma once
// ObjectClasses.h: cDefinition, one object class of the loaded exchanges (a
// dictionary object, a geometry kind and, for a split class, one value of its
// first enumerated attribute), and clDefinition, the ordered collection.
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class cDIC;
class cEDIGEO;
class cSCD;
class cVEC;

// Real classes: key "H_11_4_0|4" (parcels, not split when they lack CODM),
// "E_2_1_0|4DUR01" (buildings split on DUR), "H_11_4_0|5" (parcel texts).
class cDefinition {
public:
    int Kind = 0;                    // 1 complex, 2 point, 3 line, 4 surface, 5 text
    cDIC* Object = nullptr;          // entry whose label names the class
    cSCD* Model = nullptr;           // model entry of the class
    cDIC* OwnEntry = nullptr;        // entry of the records' own model entry
    cDIC* SplitAttribute = nullptr;  // attribute splitting the class, or nullptr
    QString ATTV;                    // split value ("01"; "99" for odd values)
    QString AttributeSpec;           // "LAB\CAN\CAD|" items
    QString LAY = QStringLiteral("0");
    int COU = 7;
    int TRA = 0;
    int BOR = 0;
    int VIS = 1;
    int ImportFlag = 1;
    QString BLO;
    int ObjectCount = 0;
    QString LAB;                     // label of Object
    QString LIB;                     // definition of Object, or its label
    QString LATT, LITT;              // label and definition of SplitAttribute
    QString ATTL;                    // label of the split value
    int Modified = 0;
    int IsNew = 1;

    // LAB "|" Kind, then for a split class the split label and ATTV.
    QString GetKey() const;
    // "P_", "L_", "C_", "T_" by kind, the label, "_LATT_ATTV" when split.
    QString GetName() const;
    // Name of the class layer: the label, "_T" for texts of Z_1_2_2, and
    // "_LATT ATTV" when split.
    QString LayerName() const;
    // Number of leading non-empty items of AttributeSpec.
    int CountAttributes() const;
    const QString& GetLatt() const { return LATT; }
    const QString& GetLitt() const { return LITT; }
    const QString& GetAttv() const { return ATTV; }
    const QString& GetAttl() const { return ATTL; }
};

class clDefinition {
public:
    explicit clDefinition(cEDIGEO& reader);
    ~clDefinition();
    clDefinition(const clDefinition&) = delete;
    clDefinition& operator=(const clDefinition&) = delete;

    cDefinition* Last = nullptr; // class given last by ClassOfRecord

    // For a feature or text record: its class (found or made), counted once
    // more; answers the class's import flag. Any other record: no class,
    // answers 1.
    int AssignClass(cVEC& record);
    cDefinition* ClassOfRecord(cVEC& record);
    // A new class, not stored, for a record; nullptr without a model entry
    // and dictionary entry to name it.
    std::unique_ptr<cDefinition> NewClass(cVEC& record);
    cDefinition* FindSame(const cDefinition& definition) const;
    cDefinition* FindByKey(const QString& key) const;
    // Stores a class under its key; a class stored there before is unlinked
    // but kept alive, since records may still point to it.
    int Insert(std::unique_ptr<cDefinition> definition);

    cDefinition* GetAt(int position) const;
    int Count() const { return int(Map.size()); }
    cDefinition* First();
    cDefinition* Next();
    void Clear();

    // Gives every new class its layer name. The drawing side adds the layers
    // themselves and their representation.
    void CreateLayers();

private:
    cEDIGEO& Reader;
    std::map<QString, std::unique_ptr<cDefinition>> Map;
    std::map<QString, std::unique_ptr<cDefinition>>::iterator Walk;
    std::vector<std::unique_ptr<cDefinition>> Unlinked;
};
