#pragma once
// Attributes.h: cAttribut, the attribute record of one EDIGEO object: its
// values as read, its class, the drawing entities made for it and the mark
// the exporters set once it is written; and the text forms the exporters,
// the information panel and the intermediate files take from it.
//
// Real parcel of the EDAB01 exchange (class H_11_4_0, columns COAR, CODM, IDU,
// INDP, SUPF, TEX2, TEX): values IDU "065000AB0343", INDP "01", SUPF
// "+3430.", TEX "343"; GetValue("INDP") is "Parcelle figuree au plan",
// FindValue("INDP") "01", and the INDP column of GetValues
// "01 Parcelle figuree au plan".
#include "engine/lcapi.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class cDefinition;
class cDIC;
class cEDIGEO;

class cAttribut {
public:
    // reader: the dictionary that says which attributes are coded and the
    // missing-value text; it must outlive the record.
    explicit cAttribut(const cEDIGEO& reader);

    // Scratch list: the class's AttributeSpec split at "|".
    QStringList Columns;
    // One item per attribute of the object in record order: code, "|", the
    // value as read, "\" ("IDU|065000AB0343\INDP|01\").
    QString Values;
    cDefinition* Class = nullptr;
    // Every entity made for the object, in creation order; empty when none.
    std::vector<LcHandle> Entities;
    // 0, or 1 once an exporter wrote the object.
    int Exported = 0;
    // The reference every entity of the object holds in its property 3002:
    // unique among the records of the running program, never 0.
    int Id = 0;

    // Appends one attribute (code and untranslated value) to Values.
    void AddValue(const QString& code, const QString& value);
    // The code and value of the attributes, in record order.
    const std::vector<std::pair<QString, QString>>& Items() const { return ItemList; }

    // precoded 1: GetValues. precoded 0: one column per attribute of the
    // class, each followed by a TAB, up to the first empty item of the
    // class's list: the value (its description when coded), a lone double
    // quote as empty, an empty value as the missing-value text; an attribute
    // the object lacks gives the TAB alone. "" without a class.
    QString GetColumns(int precoded);
    // One column per attribute of the class list: a coded value as the
    // value, a blank and its description; the same empty-value rules.
    QString GetValues();
    // One cell of a data row in list form: the text GetColumns or GetValues
    // gives that column, without its TAB, and whether the object has a value
    // there (false for an attribute it lacks, whose text is empty, and for an
    // empty value or a lone double quote, whose text is the missing-value
    // text).
    struct Cell {
        QString text;
        bool filled = false;
    };
    // The row of GetColumns(precoded) as exactly one cell per leading
    // non-empty item of the class's list (CountAttributes of the class):
    // writers that quote or type their cells build rows from these, never by
    // splitting a TAB text. Empty without a class.
    std::vector<Cell> ColumnCells(int precoded);
    // The cell of ColumnCells(precoded) for one item of the class's list,
    // given by its code as the list writes it (the text before its "\"):
    // for writers that take a few columns of many records.
    Cell ColumnCell(const QString& code, int precoded) const;
    // ColumnCell(code, 0) with the code's coded dictionary entry (CodedEntry)
    // given: for writers that find it once for a class.
    Cell ColumnCell(const QString& code, const cDIC* coded) const;
    // The dictionary entry of a code when it has enumerated values, or nullptr.
    const cDIC* CodedEntry(const QString& code) const;

    // Code, ":", value (its description when coded) and a TAB per attribute
    // with a value, up to the first empty item; a TAB alone for the others.
    QString GetCodeValues();
    // The value of the first attribute of that code, its description when
    // coded, a lone double quote as empty; "" when the object has none.
    QString GetValue(const QString& code) const;
    // The untranslated value of the first attribute whose code is exactly
    // code ("DEPART" finds the item DEPART, never a TEX value holding
    // "DEPARTEMENTAL"); "" when there is none.
    QString FindValue(const QString& code) const;

    // Takes an entity out of Entities (it was erased); true when it was there.
    bool RemoveEntity(LcHandle entity);

private:
    // The item of a code, or nullptr.
    const QString* RawValue(const QString& code) const;
    // Columns refilled from the class's AttributeSpec.
    void FillColumns();
    // One row over the columns, each cell ended by a tab: `cell(code, raw)`
    // for a code that has a value, an empty cell otherwise. An empty item
    // ends the row with `stopAtEmpty`, else it is skipped.
    QString Row(bool stopAtEmpty, const std::function<QString(const QString&, const QString&)>& cell);
    // Calls visit(code, raw value or nullptr) for every column of the row
    // as Row walks them; false without a class.
    bool VisitColumns(bool stopAtEmpty, const std::function<void(const QString&, const QString*)>& visit);
    // The cell of a code whose value is raw (nullptr: the object has none).
    Cell CellOf(const QString& code, const QString* raw, int precoded) const;
    // The text of a column of GetColumns (precoded 0) or GetValues (1).
    QString ColumnText(const QString& code, const QString& raw, int precoded) const;
    // The text of a column of GetColumns whose code has that coded entry.
    QString PlainColumnText(const cDIC* coded, const QString& raw) const;

    const cEDIGEO& Reader;
    std::vector<std::pair<QString, QString>> ItemList;
};
