// Attributes.cpp: the text forms of an attribute record, and the reader's
// records: made for the entities of an object, found again from an entity.
#include "edigeo/Attributes.h"

#include "drawing/binding/EngineBinding.h"
#include "edigeo/Dictionary.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "edigeo/VectorData.h"

#include <algorithm>

namespace {

// Turns an object's attribute values into tabbed rows, cells and single values, and ties the
// reader's records to drawing entities. The row forms walk the class's attribute list in
// VisitColumns, fetch each raw value by code and bring in the dictionary's description for coded
// attributes. On the reader's side, AttachAttributes makes a record and writes its Id into a
// property of each entity, and AttributesOf follows that Id back. The Id encodes the record's
// place in AttributeRecords, so records must not be reordered or removed singly.
const QString kTab = QStringLiteral("\t");

// The attribute code of one AttributeSpec item ("IDU\20\0" gives "IDU").
QString CodeOfItem(const QString& item)
{
    const qsizetype at = item.indexOf(u'\\');
    return at < 0 ? item : item.left(at);
}

// The last attribute list split, with the code of each item: the records of
// one class come one after the other, so a list is split once, not once a
// record.
struct SplitList {
    // Tells "nothing split yet" from an empty list text. Without it, a first call with an empty
    // text would match the default and give no items, where the split gives one empty item.
    bool made = false;
    QString spec;
    QStringList items;
    QStringList codes;
};

const SplitList& SplitOf(const QString& spec)
{
    // One cache per thread, so no lock is needed. The reference returned shows other contents once
    // this thread asks for a different list.
    thread_local SplitList last;
    if (!last.made || last.spec != spec) {
        last.made = true;
        last.spec = spec;
        last.items = spec.split(u'|');
        last.codes.clear();
        for (const QString& item : std::as_const(last.items))
            last.codes.append(CodeOfItem(item));
    }
    return last;
}

} // namespace

cAttribut::cAttribut(const cEDIGEO& reader) : Reader(reader) {}

void cAttribut::AddValue(const QString& code, const QString& value)
{
    // Lookups use ItemList, never Values: the text form does not escape "|" or "\" inside a value,
    // so it cannot be split back reliably.
    ItemList.emplace_back(code, value);
    // Appended piece by piece: every entity of a reading gets its values.
    Values.append(code).append(u'|').append(value).append(u'\\');
}

const QString* cAttribut::RawValue(const QString& code) const
{
    // The first item wins when a code occurs twice. The pointer returned is valid only until the
    // next AddValue, which may move the items.
    for (const auto& [itemCode, value] : ItemList)
        if (itemCode == code)
            return &value;
    return nullptr;
}

const cDIC* cAttribut::CodedEntry(const QString& code) const
{
    const cDIC* entry = Reader.Dictionary.FindByLabel(code);
    // An entry without enumerated values counts as uncoded, so its value is shown as read.
    return entry && entry->AVC > 0 ? entry : nullptr;
}

void cAttribut::FillColumns()
{
    Columns = Class ? SplitOf(Class->AttributeSpec).items : QStringList();
}

bool cAttribut::VisitColumns(bool stopAtEmpty, const std::function<void(const QString&, const QString*)>& visit)
{
    if (!Class)
        return false;
    // Copies (shared): a visit may split another class's list.
    const SplitList& split = SplitOf(Class->AttributeSpec);
    Columns = split.items;
    const QStringList codes = split.codes;
    for (qsizetype i = 0; i < Columns.size(); ++i) {
        // For a list "A||B", stopping at the empty item visits A alone; skipping it visits A and
        // B.
        if (Columns.at(i).isEmpty()) {
            if (stopAtEmpty)
                break;
            continue;
        }
        const QString& code = codes.at(i);
        visit(code, RawValue(code));
    }
    return true;
}

QString cAttribut::Row(bool stopAtEmpty, const std::function<QString(const QString&, const QString&)>& cell)
{
    QString row;
    VisitColumns(stopAtEmpty, [&](const QString& code, const QString* raw) {
        if (raw)
            row += cell(code, *raw);
        // Added even when the value is missing, to keep the columns aligned: no A and B = "2"
        // gives TAB, "2", TAB.
        row += kTab;
    });
    return row;
}

QString cAttribut::ColumnText(const QString& code, const QString& raw, int precoded) const
{
    if (precoded == 1) {
        // The lone quote is emptied before the dictionary is asked, so it is never looked up as a
        // code.
        QString value = raw == QLatin1String("\"") ? QString() : raw;
        if (value.isEmpty())
            value = Reader.GetMissingValueText();
        else if (const cDIC* coded = CodedEntry(code))
            value += u' ' + coded->DescriptionOf(value);
        return value;
    }
    return PlainColumnText(CodedEntry(code), raw);
}

QString cAttribut::PlainColumnText(const cDIC* coded, const QString& raw) const
{
    QString value = coded ? coded->DescriptionOf(raw) : raw;
    if (value == QLatin1String("\""))
        value.clear();
    // An empty description also ends as the missing-value text, while the cell built from it still
    // counts as filled.
    return value.isEmpty() ? Reader.GetMissingValueText() : value;
}

QString cAttribut::GetColumns(int precoded)
{
    if (precoded == 1)
        return GetValues();
    return Row(true, [this](const QString& code, const QString& raw) { return ColumnText(code, raw, 0); });
}

QString cAttribut::GetValues()
{
    return Row(false, [this](const QString& code, const QString& raw) { return ColumnText(code, raw, 1); });
}

std::vector<cAttribut::Cell> cAttribut::ColumnCells(int precoded)
{
    std::vector<Cell> cells;
    // Stops at the first empty item for either value of precoded, whereas GetValues skips it: for
    // "A||B" this gives one cell and GetValues two columns.
    VisitColumns(true, [&](const QString& code, const QString* raw) { cells.push_back(CellOf(code, raw, precoded)); });
    return cells;
}

cAttribut::Cell cAttribut::ColumnCell(const QString& code, int precoded) const
{
    return CellOf(code, RawValue(code), precoded);
}

cAttribut::Cell cAttribut::ColumnCell(const QString& code, const cDIC* coded) const
{
    Cell cell;
    if (const QString* raw = RawValue(code)) {
        // With a null entry the raw value is taken as plain text, even if the dictionary has a
        // coded entry for the code.
        cell.text = PlainColumnText(coded, *raw);
        cell.filled = !raw->isEmpty() && *raw != QLatin1String("\"");
    }
    return cell;
}

cAttribut::Cell cAttribut::CellOf(const QString& code, const QString* raw, int precoded) const
{
    Cell cell;
    if (raw) {
        cell.text = ColumnText(code, *raw, precoded == 1 ? 1 : 0);
        // The value as read decides, not its description: a coded value
        // whose code has no description is still a value.
        cell.filled = !raw->isEmpty() && *raw != QLatin1String("\"");
    }
    return cell;
}

QString cAttribut::GetCodeValues()
{
    return Row(true, [this](const QString& code, const QString& raw) {
        const cDIC* coded = CodedEntry(code);
        // No missing-value text is put in here, and an uncoded lone quote stays as it is. A coded
        // INDP of "01" gives "INDP:Parcelle figuree au plan".
        return code + u':' + (coded ? coded->DescriptionOf(raw) : raw);
    });
}

QString cAttribut::GetValue(const QString& code) const
{
    const QString* raw = RawValue(code);
    if (!raw)
        return QString();
    const cDIC* coded = CodedEntry(code);
    const QString value = coded ? coded->DescriptionOf(*raw) : *raw;
    // A missing or empty value stays empty here, unlike in the column forms, which show the
    // missing-value text.
    return value == QLatin1String("\"") ? QString() : value;
}

QString cAttribut::FindValue(const QString& code) const
{
    const QString* raw = RawValue(code);
    return raw ? *raw : QString();
}

bool cAttribut::RemoveEntity(LcHandle entity)
{
    const auto it = std::find(Entities.begin(), Entities.end(), entity);
    if (it == Entities.end())
        return false;
    Entities.erase(it);
    return true;
}

// ---- The reader's records

cAttribut* cEDIGEO::NewAttributeRecord(const cVEC& record)
{
    auto attributes = std::make_unique<cAttribut>(*this);
    attributes->Class = record.Class;
    for (int slot = 0; slot < record.AttributeCount(); ++slot)
        attributes->AddValue(record.AttributeCode(slot), record.AttributeValue(slot, false));
    // Computed before the record is added: with a base of 10, the third record gets 10 + 2 + 1 =
    // 13, and AttributeRecordById turns it back into index 13 - 10 - 1 = 2.
    attributes->Id = AttributeIdBase + int(AttributeRecords.size()) + 1;
    AttributeRecords.push_back(std::move(attributes));
    // AttributeRecords keeps ownership. It holds pointers, so the record stays in place when the
    // vector grows.
    return AttributeRecords.back().get();
}

void cEDIGEO::AttachAttributes(const cVEC& record, const std::vector<LcHandle>& entities)
{
    // In other modes no record is made and the entities get no property.
    if (Mode != 1)
        return;
    cAttribut* attributes = NewAttributeRecord(record);
    attributes->Entities = entities;
    for (LcHandle entity : entities)
        lcPropPutInt(entity, kAttributeProperty, attributes->Id);
}

void cEDIGEO::AttachTextAttributes(const cVEC& record, LcHandle text)
{
    // A null handle becomes an empty list, so no property is set on it, yet in mode 1 the object
    // still gets its record.
    AttachAttributes(record, text ? std::vector<LcHandle>{text} : std::vector<LcHandle>{});
}

cAttribut* cEDIGEO::AttributeRecordById(int id) const
{
    // Ids of the records of earlier readings (before the last Reset) and
    // values no record was given answer none.
    const qint64 index = qint64(id) - AttributeIdBase - 1;
    // The index is computed in 64 bits, so an arbitrary id read from a drawing cannot overflow;
    // ids up to the base come out negative.
    if (id == 0 || index < 0 || index >= qint64(AttributeRecords.size()))
        return nullptr;
    cAttribut* attributes = AttributeRecords[size_t(index)].get();
    return attributes->Id == id ? attributes : nullptr;
}

cAttribut* cEDIGEO::AttributesOf(LcHandle entity) const
{
    return entity ? AttributeRecordById(lcPropGetInt(entity, kAttributeProperty)) : nullptr;
}

void cEDIGEO::ForgetEntity(LcHandle entity)
{
    // The record is found through the entity's own property, so the entity must still be readable
    // when this is called.
    if (cAttribut* attributes = AttributesOf(entity))
        attributes->RemoveEntity(entity);
    for (auto& header : Headers)
        header->Forget(entity);
    if (CurrentHeader)
        CurrentHeader->Forget(entity);
}
