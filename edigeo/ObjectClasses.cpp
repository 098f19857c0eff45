// ObjectClasses.cpp: the class of each feature and text record, found or
// made as the records are read, and the classes of the conceptual model.
#include "edigeo/ObjectClasses.h"

#include "drawing/binding/EngineIds.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"
#include "edigeo/Fields.h"
#include "edigeo/Reader.h"
#include "edigeo/VectorData.h"

#include <QCryptographicHash>
#include <iterator>

namespace {

// Only ASCII capitals and digits count, which QChar's own letter and digit tests would not ensure.
bool IsCodeCharacter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool IsSafeNameCharacter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_'
           || c == u'-';
}

// Incremented before use, so the first class gets 1. Classes made only to compute a key, and
// backups, take a number too: ids are unique in the process but have gaps.
int NextClassId = 0;

// Items are separated by "|". The closing "|" leaves an empty last item, at which CountAttributes
// stops: this text counts 3, the next one 1.
const QString kInseeSpec = QStringLiteral("DEPART\\2\\0|CINSEE\\3\\0|CODE_INSEE\\5\\0|");
const QString kPlanNumberSpec = QStringLiteral("NUMERO_PLAN\\4");

} // namespace

// A name that had to be altered gets "_" and 8 hex digits of the SHA-1 of the original, so that
// names which become alike stay apart: "a b" becomes "a_b_" plus digits, while "a_b" is kept as it
// is. The same name gives the same result in every run.
QString SafeFileBaseName(const QString& name)
{
    QString safe;
    safe.reserve(name.size());
    bool changed = false;
    for (QChar c : name) {
        if (IsSafeNameCharacter(c)) {
            safe += c;
        } else {
            safe += u'_';
            changed = true;
        }
    }
    if (safe.size() > kMaxSafeNameLength) {
        // Leaves room for the 9 characters added below: the underscore and 8 digits.
        safe.truncate(kMaxSafeNameLength - 9);
        changed = true;
    }
    if (changed) {
        const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex();
        safe += u'_' + QString::fromLatin1(digest.left(8));
    }
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

cDefinition::cDefinition() : Id(++NextClassId) {}
cDefinition::~cDefinition() = default;

// The key is label, "|", Kind, then the split attribute's label and value if there is one:
// "PARCELLE_id|5" for the texts of that object. Map is keyed by it at insertion, so LAB, Kind,
// SplitAttribute and ATTV must be set before Insert and not change while the class is stored.
QString cDefinition::GetKey() const
{
    // Made in one buffer: each feature read looks its class up by it.
    QString key;
    key.reserve(LAB.size() + 8 + (SplitAttribute ? SplitAttribute->LAB.size() + ATTV.size() : 0));
    key += LAB;
    key += u'|';
    edigeo::AppendNumber(key, Kind);
    if (SplitAttribute) {
        key += SplitAttribute->LAB;
        key += ATTV;
    }
    return key;
}

QString cDefinition::GetName() const
{
    QString name;
    switch (Kind) {
    case 2: name = QStringLiteral("P_"); break;
    case 3: name = QStringLiteral("L_"); break;
    case 4: name = QStringLiteral("C_"); break;
    case 5: name = QStringLiteral("T_"); break;
    default: break;
    }
    name += Object ? Object->LAB : LAB;
    if (SplitAttribute)
        name += u'_' + SplitAttribute->LAB + u'_' + ATTV;
    return SafeFileBaseName(name);
}

// The suffix "_T" keeps the texts of an object off the layer of the object itself: "PARCELLE_id_T"
// beside "PARCELLE_id". OwnEntry tells them apart, since Object is the same for both.
QString cDefinition::LayerName() const
{
    QString name = Object ? Object->LAB : LAB;
    if (OwnEntry && OwnEntry->LAB == QLatin1String("Z_1_2_2"))
        name += QStringLiteral("_T");
    if (SplitAttribute)
        name += u'_' + SplitAttribute->LAB + u' ' + ATTV;
    return name;
}

QString cDefinition::Describe() const
{
    QString text;
    if (OwnEntry)
        text += OwnEntry->LAB + QStringLiteral(" -") + LAY + u'-';
    if (SplitAttribute)
        text += u' ' + SplitAttribute->LAB + QStringLiteral("  ") + ATTV;
    return text + u' ' + AttributeSpec;
}

int cDefinition::CountAttributes() const
{
    int count = 0;
    for (QStringView item : QStringView(AttributeSpec).split(u'|')) {
        if (item.isEmpty())
            break;
        ++count;
    }
    return count;
}

// Id, IsNew, FromModel, Source, Modified and Backup are not touched.
void cDefinition::Reset()
{
    Kind = 0;
    Object = nullptr;
    Model = nullptr;
    OwnEntry = nullptr;
    SplitAttribute = nullptr;
    for (QString* text : {&ATTV, &AttributeSpec, &LAY, &BLO, &LAB, &LIB, &LATT, &LITT, &ATTL})
        text->clear();
    LayerId = 0;
    Layer = 0;
    COU = 7;
    TRA = 0;
    BOR = -1;
    VIS = 1;
    ImportFlag = 0;
    ObjectCount = 0;
}

// Id, IsNew, FromModel, Modified and Backup are not copied. Source keeps a plain pointer to the
// original without owning it; Clear and Delete of the collection reset it in Rows before the
// original is destroyed.
void cDefinition::CopyFrom(const cDefinition& source)
{
    Kind = source.Kind;
    Object = source.Object;
    Model = source.Model;
    OwnEntry = source.OwnEntry;
    SplitAttribute = source.SplitAttribute;
    ATTV = source.ATTV;
    AttributeSpec = source.AttributeSpec;
    LayerId = source.LayerId;
    Layer = source.Layer;
    LAY = source.LAY;
    COU = source.COU;
    TRA = source.TRA;
    BOR = source.BOR;
    VIS = source.VIS;
    ImportFlag = source.ImportFlag;
    BLO = source.BLO;
    ObjectCount = source.ObjectCount;
    LAB = source.LAB;
    LIB = source.LIB;
    LATT = source.LATT;
    LITT = source.LITT;
    ATTL = source.ATTL;
    Source = const_cast<cDefinition*>(&source);
}

// Compares texts, not dictionary pointers, so classes made from different exchanges can match.
bool cDefinition::SameRepresentationKey(const cDefinition& other) const
{
    return Kind == other.Kind && LAB.trimmed() == other.LAB.trimmed() && LATT.trimmed() == other.LATT.trimmed()
           && ATTV.trimmed() == other.ATTV.trimmed();
}

void cDefinition::MakeBackup()
{
    Backup = std::make_unique<cDefinition>();
    Backup->CopyFrom(*this);
    Backup->Modified = Modified;
}

// The backup is kept after use, so it can be restored again.
void cDefinition::RestoreBackup()
{
    if (!Backup)
        return;
    // Only what the window edits: a reading made while it was open has
    // given the class its objects, layer and import flag since the backup.
    TakeLook(*Backup);
    Modified = Backup->Modified;
}

clDefinition::clDefinition(cEDIGEO& reader) : Reader(reader), Walk(Map.end()) {}

clDefinition::~clDefinition()
{
    // Clear comes first because it also writes to the rows, which must still exist.
    Clear();
    Rows.clear();
}

// Works out which class a record belongs to without storing it. A text with a known source takes
// the model and label of that source, but OwnEntry stays the text's own entry; the record's Kind
// becomes 7 as a side effect. Other records leave Kind for ClassOfRecord to set. Without a
// dictionary entry, the record's or its source's, the answer is nullptr.
std::unique_ptr<cDefinition> clDefinition::NewClass(cVEC& record)
{
    if (!record.Model || !record.Model->Dic)
        return nullptr;
    const cVEC* chosen = &record;
    const bool linkedText =
        record.Model->Dic->LAB == QLatin1String("Z_1_2_2") && record.TextSource;
    if (linkedText) {
        chosen = record.TextSource;
        record.Kind = 7;
        if (!chosen->Model || !chosen->Model->Dic)
            return nullptr;
    }
    auto definition = std::make_unique<cDefinition>();
    definition->Model = chosen->Model;
    definition->Object = chosen->Model->Dic;
    definition->LAB = definition->Object->LAB;
    definition->LIB = definition->Object->DEF.isEmpty() ? definition->LAB : definition->Object->DEF;
    definition->OwnEntry = record.Model->Dic;
    if (linkedText) {
        definition->Kind = 5;
        return definition;
    }
    // A record is classed by its value of the model's first enumerated attribute; one that lacks
    // this attribute goes to the class of the whole object.
    cDIC* split = definition->Model->FirstEnumeratedAttribute();
    if (!split)
        return definition;
    for (size_t i = 0; i < chosen->AttributeEntries.size(); ++i) {
        const cSCD* entry = chosen->AttributeEntries[i];
        if (!entry || entry->Dic != split)
            continue;
        const QString value = qsizetype(i) < chosen->Values.size() ? chosen->Values.at(i) : QString();
        definition->SplitAttribute = split;
        definition->LATT = split->LAB;
        definition->LITT = split->DEF;
        // Just the first two characters are tested: "01" and "01x" are kept whole, while "1", "a1"
        // and a missing value all go to the class "99".
        definition->ATTV =
            value.size() >= 2 && IsCodeCharacter(value[0]) && IsCodeCharacter(value[1])
                ? value
                : QStringLiteral("99");
        definition->ATTL = split->LabelOf(definition->ATTV).trimmed();
        break;
    }
    return definition;
}

cDefinition* clDefinition::FindByKey(const QString& key) const
{
    const auto it = Map.find(key);
    return it == Map.end() ? nullptr : it->second.get();
}

cDefinition* clDefinition::FindSame(const cDefinition& definition) const
{
    return FindByKey(definition.GetKey());
}

// Unlike FindSame, this compares dictionary pointers and the value, and ignores Kind.
int clDefinition::Contains(const cDefinition& definition) const
{
    for (const auto& [key, stored] : Map)
        if (stored->Object == definition.Object && stored->Model == definition.Model
            && stored->OwnEntry == definition.OwnEntry && stored->ATTV == definition.ATTV)
            return 1;
    return 0;
}

// A class replaced under the same key moves to Unlinked instead of being destroyed, so that
// records pointing to it stay valid until Clear.
int clDefinition::Insert(std::unique_ptr<cDefinition> definition)
{
    const QString key = definition->GetKey();
    auto& slot = Map[key];
    if (slot)
        Unlinked.push_back(std::move(slot));
    slot = std::move(definition);
    return 1;
}

// Searches by address and hands over ownership: Unlink keeps the class alive, Delete destroys it.
std::unique_ptr<cDefinition> clDefinition::Take(cDefinition* definition)
{
    for (auto it = Map.begin(); it != Map.end(); ++it) {
        if (it->second.get() != definition)
            continue;
        // Erasing invalidates an iterator on the erased item, so Walk has to step off it first.
        if (Walk == it)
            ++Walk;
        if (Last == definition)
            Last = nullptr;
        std::unique_ptr<cDefinition> taken = std::move(it->second);
        Map.erase(it);
        return taken;
    }
    return nullptr;
}

void clDefinition::Unlink(cDefinition* definition)
{
    if (std::unique_ptr<cDefinition> taken = Take(definition))
        Unlinked.push_back(std::move(taken));
}

// Relies on definition.Object being set, as NewClass and AddModelClasses do. Clearing FromModel
// marks the class as filled by a reading, which lets CreateLayers drop it if it ends up empty.
void clDefinition::CompleteNewClass(cDefinition& definition, const cVEC& record)
{
    definition.ImportFlag = Reader.FilterFlag(definition.Object->LAB);
    if (definition.Kind == 5) {
        // The texts carry the Insee values whatever the plan number option
        // says: only parcels get a NUMERO_PLAN value.
        if (Reader.OptInsee)
            definition.AttributeSpec = kInseeSpec;
        else if (Reader.OptPlanNumber)
            definition.AttributeSpec = kPlanNumberSpec;
        else
            definition.AttributeSpec.clear();
    } else {
        definition.AttributeSpec = record.Model->AttributeSpec();
    }
    definition.FromModel = 0;
}

cDefinition* clDefinition::ClassOfRecord(cVEC& record)
{
    std::unique_ptr<cDefinition> definition = NewClass(record);
    if (!definition)
        return nullptr;
    // Kind is part of the key, so it must be settled before FindSame. A text of Kind 7 with no
    // source gets 5 here and so meets the class "Z_1_2_2|5" that AddModelClasses makes.
    if (definition->Kind != 5)
        definition->Kind = record.Kind == 7 ? 5 : record.Model->Kind;
    if (cDefinition* same = FindSame(*definition)) {
        // A class listed from the model before any reading takes the filter
        // and columns of the reading that now fills it.
        if (same->FromModel)
            CompleteNewClass(*same, record);
        Last = same;
        return same;
    }
    CompleteNewClass(*definition, record);
    // Taken before Insert, since the move leaves definition null.
    Last = definition.get();
    Insert(std::move(definition));
    return Last;
}

// Moves the record from its former class to the right one and keeps both ObjectCounts in step. A
// text first counted in "Z_1_2_2|5" whose source proves to be a PARCELLE_id goes to
// "PARCELLE_id|5", and the first count drops by one. Returns the class's ImportFlag, or 1 for a
// record that gets no class.
int clDefinition::AssignClass(cVEC& record)
{
    // A text assigned again once its links are known leaves its first class;
    // a class emptied so is dropped by CreateLayers.
    if (cDefinition* former = record.Class) {
        record.Class = nullptr;
        if (former->ObjectCount > 0)
            --former->ObjectCount;
    }
    if (record.Kind != 4 && record.Kind != 7)
        return 1;
    cDefinition* definition = ClassOfRecord(record);
    if (!definition)
        return 1; // kept without a class: nothing names it
    record.Class = definition;
    ++definition->ObjectCount;
    return definition->ImportFlag;
}

// Lists the classes an entry can give before any record is read: one for the whole object, then
// one per listed value of its first enumerated attribute. The answer is 1 even when all were there
// already, 0 when the entry is not of type 1 or has no dictionary entry.
int clDefinition::AddModelClasses(cSCD* entry)
{
    if (!entry || entry->Type != 1 || !entry->Dic)
        return 0;
    const auto made = [&] {
        auto definition = std::make_unique<cDefinition>();
        definition->Model = entry;
        definition->Object = entry->Dic;
        definition->OwnEntry = entry->Dic;
        definition->LAB = entry->Dic->LAB;
        definition->LIB = entry->Dic->DEF;
        definition->FromModel = 1;
        definition->ImportFlag = Reader.FilterFlag(definition->LAB);
        return definition;
    };
    // A class already there under the same key keeps its records, layer and
    // representation: the new one is dropped.
    const auto store = [&](std::unique_ptr<cDefinition> definition) {
        if (!FindSame(*definition))
            Insert(std::move(definition));
    };
    std::unique_ptr<cDefinition> first = made();
    if (first->LAB == QLatin1String("Z_1_2_2")) {
        first->Kind = 5;
        store(std::move(first));
        return 1;
    }
    first->Kind = entry->Kind;
    if (!Contains(*first))
        store(std::move(first));
    cDIC* split = entry->FirstEnumeratedAttribute();
    if (!split)
        return 1;
    for (int slot = 0; slot < int(entry->Attributes.size()); ++slot) {
        if (entry->AttributeAt(slot) != split)
            continue;
        // Both limits are needed as AVC is a separate count: AVC 3 with 2 values in AVL makes 2
        // classes.
        for (int k = 0; k < split->AVC && k < split->AVL.size(); ++k) {
            std::unique_ptr<cDefinition> definition = made();
            definition->Kind = entry->Kind;
            definition->SplitAttribute = split;
            definition->LATT = split->LAB;
            definition->LITT = split->DEF;
            definition->ATTV = split->AVL.at(k);
            definition->ATTL = split->LabelOf(definition->ATTV);
            store(std::move(definition));
        }
    }
    return 1;
}

// Steps from the start at each call, and a position shifts when a class is added or removed before
// it; to go through all classes, InKeyOrder costs less.
cDefinition* clDefinition::GetAt(int position) const
{
    if (position < 0 || position >= Count())
        return nullptr;
    return std::next(Map.begin(), position)->second.get();
}

// First and Next share the single cursor Walk, so two walks of one collection cannot be nested.
cDefinition* clDefinition::First()
{
    Walk = Map.begin();
    return Walk == Map.end() ? nullptr : Walk->second.get();
}

cDefinition* clDefinition::Next()
{
    if (Walk == Map.end())
        return nullptr;
    ++Walk;
    return Walk == Map.end() ? nullptr : Walk->second.get();
}

void clDefinition::Delete(cDefinition* definition)
{
    const std::unique_ptr<cDefinition> taken = Take(definition);
    if (!taken)
        return;
    for (auto& row : Rows)
        if (row->Source == taken.get())
            row->Source = nullptr;
}

// Destroys the unlinked classes too: every class pointer obtained earlier, including Class in the
// records, is dead afterwards.
void clDefinition::Clear()
{
    // Rows copied from classes point to them: they forget them.
    for (auto& row : Rows)
        row->Source = nullptr;
    Map.clear();
    Unlinked.clear();
    Walk = Map.end();
    Last = nullptr;
    ++Generation;
}

// The list is a copy of the pointers, so classes may be inserted or unlinked while the caller goes
// through it; a deleted one leaves a dead pointer in it.
std::vector<cDefinition*> clDefinition::InKeyOrder() const
{
    std::vector<cDefinition*> classes;
    classes.reserve(Map.size());
    for (const auto& [key, definition] : Map)
        classes.push_back(definition.get());
    return classes;
}

void clDefinition::ListTo(QStringList& lines) const
{
    for (const auto& [key, definition] : Map)
        lines.append(definition->Describe());
}

void clDefinition::CreateLayers()
{
    // A class made by a record and left without any (the provisional class
    // of texts that found their object) would get an empty layer, a table
    // row and an empty intermediate file: it leaves the collection. Classes
    // listed from the model alone stay, as the filter window shows them.
    std::vector<cDefinition*> emptied;
    for (auto& [key, definition] : Map)
        if (definition->IsNew && definition->ObjectCount == 0 && !definition->FromModel)
            emptied.push_back(definition.get());
    // Done in a second loop because Unlink erases from Map, which the loop above is walking.
    for (cDefinition* definition : emptied)
        Unlink(definition);
    // With no document or drawing the classes still get LAY and their representation, but LayerId
    // stays 0. IsNew is cleared all the same, so a later call passes over them.
    const LcHandle drawing = V ? V->GetDrawing() : 0;
    for (auto& [key, definition] : Map) {
        if (!definition->IsNew)
            continue;
        const QString name = definition->LayerName();
        if (definition->LayerId == 0 && drawing) {
            cLayer layer;
            if (layer.FindOrAdd(drawing, name, QStringLiteral("7"), 0, 0)) {
                // The layer data table reads its columns from the data
                // string, where they are written.
                layer.SetColumnDefs(definition->Model ? definition->Model->ColumnList() : QString());
                layer.SetParentId(LC_LAYER_PARENT_CLASS);
                layer.SetGisType(LC_LAYER_CATEGORY_CLASS);
                definition->LayerId = layer.GetId();
                definition->Layer = layer.GetHandle();
            }
        }
        definition->LAY = name;
        ApplyRepresentation(*definition);
        definition->IsNew = 0;
    }
}

cDefinition* clDefinition::FindByLayer(int id) const
{
    // 0 is the LayerId of classes that have no layer; without this test the first of them would be
    // returned.
    if (id == 0)
        return nullptr;
    for (const auto& [key, definition] : Map)
        if (definition->LayerId == id)
            return definition.get();
    return nullptr;
}

cDefinition* clDefinition::FindByLayerOf(LcHandle layer) const
{
    return layer ? FindByLayer(lcPropGetInt(layer, 1001)) : nullptr;
}
