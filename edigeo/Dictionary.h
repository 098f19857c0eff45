#pragma once
// Dictionary.h: cDIC, one entry of an exchange dictionary (.DIC), and cLDIC,
// the dictionary of every exchange read since the reader's last reset.
#include "edigeo/RecordLine.h"

#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class cEDIGEO;
class cSCD;

// One dictionary entry. Real object entry: RID "ID_N_OBJ_H_11_4_0", LAB
// "H_11_4_0"; enumerated attribute INDP: AVC 2, AVL {"01", "02"}, AVD
// {"Parcelle figuree au plan", "Parcelle non figuree au plan"}.
class cDIC {
public:
    int Kind = 0;   // 1 object (DID), 2 attribute (DIA), 3 relation (DIR), else 0
    QString RID;    // identifier
    QString LAB;    // label
    QString DEF;    // definition (or the nomenclature name)
    QString ORI;    // origin ("CNIG")
    int CAT = 0;    // 1 when the CAT value, trimmed, is "P"
    int TYP = 0;    // value type index (ValueTypeOf)
    int AVC = 0;    // number of enumerated values
    // The enumerated codes (trimmed) and their descriptions (untrimmed), one
    // item per AVL/AVD record; kept as lists so that a "|" inside a value
    // cannot shift the others.
    QStringList AVL;
    QStringList AVD;
    // NormalizeLabel(LAB), set when the entry is stored.
    QString NormalLAB;

    // Sets DEF (and, for an object, normalises LAB) from the reader's
    // nomenclature lists; acts only with the Force option on or an empty DEF.
    void ApplyNomenclature(const cEDIGEO& reader);

    // Description of an enumerated code among items 1..AVC; "" when none.
    QString DescriptionOf(const QString& code) const;
    // "" when AVC is 0; else the description of the code among the items up
    // to the first empty one.
    QString LabelOf(const QString& code) const;
};

// Index of a value-type letter: A 0, B 1, C 2, D 3, E 4, I 5, N 6, P 7, R 8,
// T 9; the value is trimmed and compared exactly; anything else gives 0.
int ValueTypeOf(QStringView letter);

// Canonical form of a label: field 1 on "_" trimmed, then fields 2-4 as
// integers (0 when missing): "H_11_04" gives "H_11_4_0", "X" gives "X_0_0_0".
QString NormalizeLabel(const QString& label);
// The name the exporters know NormalizeLabel by.
inline QString FormatValue(const QString& code)
{
    return NormalizeLabel(code);
}

class cLDIC {
public:
    explicit cLDIC(cEDIGEO& reader);
    ~cLDIC();
    cLDIC(const cLDIC&) = delete;
    cLDIC& operator=(const cLDIC&) = delete;

    // Reads one .DIC member into the dictionary. Returns the number of
    // entries afterwards (of every exchange), or -1 when no archive is being
    // read and the file does not exist.
    int Read(const QString& name);

    cDIC* FindById(const QString& id) const;
    cDIC* FindByLabel(const QString& label) const;
    int Count() const { return int(ById.size()); }

    // One line per entry in identifier order: LAB + " - " + DEF.
    void ListTo(QStringList& lines) const;
    // Deletes every entry (the reader's reset).
    void Clear();

    // Synthetic attributes asked for by the reading options, each with its
    // model entry (identifier = label); nothing when the option is off.
    void AddInseeAttributes();
    void AddPlanNumberAttribute();
    void AddConcatAttribute();
    void AddSectionAttribute();

    // Dictionary and model entries of a new surface class named name; returns
    // the model entry, or nullptr (and creates nothing) when the identifier
    // is taken.
    cSCD* NewModelEntry(const QString& name);

private:
    // Stores a copy of an entry as read unless its identifier is taken.
    void Store(const cDIC& parsed);
    // What one record of an entry sets in it.
    static void SetField(cDIC& entry, QStringView code, QStringView value);
    void AddSynthetic(const QString& rid, const QString& lab, const QString& def, int length);

    cEDIGEO& Reader;
    std::map<QString, std::unique_ptr<cDIC>> ById; // owns the entries
    std::map<QString, cDIC*> ByLabel;
    // The entries of the member read last, as read.
    EntryMemo<cDIC> Memo{true, &SetField};
};
