// VectorData.cpp: reading .VEC members into the record store, with the
// synthetic values of the reading options and the class of each feature.
#include "edigeo/VectorData.h"

#include "drawing/common/Utilities.h"
#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"
#include "edigeo/EntityBuilder.h"
#include "edigeo/Fields.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/ReadFeedback.h"
#include "edigeo/Reader.h"
#include "edigeo/RecordLine.h"

#include <QFileInfo>

using edigeo::CodeKey;
using edigeo::FieldOf;
using edigeo::FieldToFloat;
using edigeo::FieldToInt;

namespace {

// Turns the text lines of a vector member into cVEC records and keeps them in one map per kind,
// each with a text index beside it. ReadVec fills one record at a time; the next RTY line, or the
// end of input, hands it to Finish, which closes a link record's pointers or adds synthetic
// values, assigns a class and calls Add. Link pointers wait as text in LinkText until the links
// are resolved. Model entries are shared and compared by address, so lookups on a record depend on
// the model it was read with.
const QString& LabelOfModel(const cSCD* model)
{
    static const QString none;
    return model && model->Dic ? model->Dic->LAB : none;
}

// The numbers are those of cVEC::Kind. An unknown type gives 0, for which MapOf has no map, so
// such a record is read and then dropped unless its SCP makes it a text.
int RecordKindOf(QStringView rty)
{
    if (rty == u"PAR")
        return 1;
    if (rty == u"PNO")
        return 2;
    if (rty == u"PFE")
        return 3;
    if (rty == u"FEA")
        return 4;
    if (rty == u"LNK")
        return 5;
    if (rty == u"MAT")
        return 6;
    return 0;
}

} // namespace

int cVEC::AttributeCount() const
{
    return Model ? Model->AttributeCount : 0;
}

QString cVEC::AttributeCode(int slot) const
{
    const cDIC* dic = Model ? Model->AttributeAt(slot) : nullptr;
    return dic ? dic->LAB : QString();
}

// Slots follow the order of the model, values the order of the file, so the two are matched
// through the dictionary entry they share. The first entry with that dictionary entry wins.
QString cVEC::AttributeValue(int slot, bool translate) const
{
    const cDIC* dic = Model ? Model->AttributeAt(slot) : nullptr;
    if (!dic)
        return QString();
    for (size_t k = 0; k < AttributeEntries.size(); ++k) {
        const cSCD* entry = AttributeEntries[k];
        if (entry && entry->Dic == dic) {
            // An ATP line without its ATV leaves Values shorter than AttributeEntries, hence the
            // bound test before the value is taken.
            const QString value = qsizetype(k) < Values.size() ? Values.at(k) : QString();
            return translate && dic->AVC != 0 ? dic->LabelOf(value) : value;
        }
    }
    return QString();
}

QString cVEC::ValueOf(const QString& label) const
{
    // ATC is a number read from the file and may exceed the ATP lines really found; the loop below
    // indexes AttributeEntries by it without a further test.
    if (int(AttributeEntries.size()) < ATC)
        return QString();
    for (int k = 0; k < ATC; ++k) {
        const cSCD* entry = AttributeEntries[k];
        if (entry && entry->Dic && entry->Dic->LAB == label)
            return k < Values.size() ? Values.at(k) : QString();
    }
    return QString();
}

// Appends to list without emptying it, so the answer also counts what the caller had already put
// there.
int cVEC::LinkedOfKind(std::vector<cVEC*>& list, int kind) const
{
    for (cVEC* record : Linked)
        if (record->Kind == kind)
            list.push_back(record);
    return int(list.size());
}

namespace {

// Place of attribute in the entries of record, -1 when absent; an empty
// entry matches nothing.
int PlaceOf(const cVEC& record, const cSCD* attribute)
{
    if (!attribute)
        return -1;
    for (size_t k = 0; k < record.AttributeEntries.size(); ++k)
        if (record.AttributeEntries[k] == attribute)
            return int(k);
    return -1;
}

// The first linked feature holding attribute, with its place there.
cVEC* HolderOf(const cVEC& text, const cSCD* attribute, int& place)
{
    if (!attribute)
        return nullptr;
    // place is overwritten for each feature tried, so it means something only when a record is
    // returned.
    for (cVEC* record : text.Linked)
        if (record->Kind == 4 && (place = PlaceOf(*record, attribute)) >= 0)
            return record;
    return nullptr;
}

} // namespace

QString cVEC::TextOf(QStringView pointer, cLSCD& model)
{
    int place = -1;
    cVEC* holder = HolderOf(*this, model.Find(pointer), place);
    if (!holder)
        return QString();
    // The source is set even when the value turns out empty or absent; with no holder the earlier
    // TextSource stays.
    TextSource = holder;
    return place < holder->Values.size() ? holder->Values.at(place) : QString();
}

QString cVEC::SourceText(cLSCD& model) const
{
    if (!TextSource)
        return QString();
    for (int slot = 0; slot < AttributeCount(); ++slot) {
        if (AttributeCode(slot) != QLatin1String("ATR"))
            continue;
        // The ATR value is itself a pointer to a model entry, so it is taken untranslated. When
        // the source lacks that attribute, the search goes on with the next ATR slot.
        const int place = PlaceOf(*TextSource, model.Find(AttributeValue(slot, false)));
        if (place >= 0)
            return place < TextSource->Values.size() ? TextSource->Values.at(place) : QString();
    }
    return QString();
}

clVEC::clVEC(cEDIGEO& reader) : Reader(reader) {}
clVEC::~clVEC() = default;

// The indexes hold plain pointers to records the maps own, so both are emptied together. Vertices
// is left out because ReadVec empties it with each record it ends.
void clVEC::Clear()
{
    Features.clear();
    Arcs.clear();
    Faces.clear();
    Nodes.clear();
    FeatureIndex.clear();
    ArcIndex.clear();
    FaceIndex.clear();
    NodeIndex.clear();
    PendingLinks.clear();
    LinkPointers.clear();
    LinkText.clear();
}

// Features and texts share one map and one index, so a text and a feature with the same key
// replace each other.
clVEC::RecordMap* clVEC::MapOf(int kind, edigeo::TextIndex<cVEC*>*& index)
{
    switch (kind) {
    case 1: index = &ArcIndex; return &Arcs;
    case 2: index = &NodeIndex; return &Nodes;
    case 3: index = &FaceIndex; return &Faces;
    case 4:
    case 7: index = &FeatureIndex; return &Features;
    default: index = nullptr; return nullptr;
    }
}

void clVEC::Add(std::unique_ptr<cVEC> record)
{
    edigeo::TextIndex<cVEC*>* index = nullptr;
    RecordMap* map = MapOf(record->Kind, index);
    if (!map)
        return;
    // Taken before the move below, which leaves record null; the index needs the address.
    cVEC* stored = record.get();
    // A record of a key already stored replaces it, under the first key.
    const auto it = map->try_emplace(record->Key).first;
    // A record being replaced is destroyed here, so its index entry must be pointed at the new one
    // straight away.
    it->second = std::move(record);
    (*index)[it->first] = stored;
}

void clVEC::FindSyntheticEntries()
{
    // The names stand in the order of the enum Synthetic, which is used to index SyntheticEntries;
    // a new value has to be added at the same place in both.
    static const char* const names[SyntheticCount] = {"NUMERO_PLAN", "DEPART",  "CINSEE",
                                                      "CODE_INSEE",  "CONCAT", "CSECTION"};
    for (int k = 0; k < SyntheticCount; ++k)
        SyntheticEntries[k] = Reader.Model.FindById(QString::fromLatin1(names[k]));
}

// ValueOf looks at the first ATC entries only, so the count rises together with the two lists;
// otherwise the added value could not be found by label.
void clVEC::AddSyntheticValue(cVEC& record, Synthetic which, const QString& value)
{
    ++record.ATC;
    record.Values.append(value);
    record.AttributeEntries.push_back(SyntheticEntries[which]);
}

void clVEC::AddSyntheticValues(cVEC& record)
{
    // Features need a model entry with a dictionary entry for these steps;
    // one without keeps only the values read.
    if ((record.Kind != 4 && record.Kind != 7) || !record.Model || !record.Model->Dic)
        return;
    const QString& label = record.Model->Dic->NormalLAB;
    const bool parcel = label == QLatin1String("H_11_4_0");
    // For the IDU "065000AB0343", the sheet name starts with "065000AB", the plan number is
    // "0343", the commune "065" and the section "000AB".
    const QString idu = record.ValueOf(QStringLiteral("IDU"));
    // The sheet name comes from the first parcel that has an identifier.
    if (Reader.PlanText.isEmpty() && parcel && !idu.isEmpty())
        Reader.PlanText = idu.left(8) + Reader.LonSuffix;
    if (Reader.OptPlanNumber && parcel)
        AddSyntheticValue(record, PlanNumber, idu.mid(8, 4));
    // CommuneText is the start of the last IDU read, so a feature without one takes the commune of
    // an earlier record. With department "031" and commune "065" the code is "31065"; a department
    // of two characters, "31", gives the same.
    if (Reader.OptInsee) {
        const QString& d = Reader.DepartementCode;
        const QString& c = Reader.CommuneText;
        AddSyntheticValue(record, Depart, d.left(3));
        AddSyntheticValue(record, Cinsee, c);
        AddSyntheticValue(record, CodeInsee, (d.size() >= 3 ? d.mid(1, 2) : d.left(2)) + c);
    }
    // Joins TEX, then TEX2 to TEX10, skipping empty ones. Each part brings its own leading space:
    // "A" and "B" give " A B".
    if (Reader.OptConcat && record.Model->HasAttribute(QStringLiteral("CONCAT"))) {
        QString joined;
        for (int n = 1; n <= 10; ++n) {
            const QString value =
                record.ValueOf(n == 1 ? QStringLiteral("TEX") : QStringLiteral("TEX%1").arg(n));
            if (!value.isEmpty())
                joined += u' ' + value;
        }
        AddSyntheticValue(record, Concat, joined);
    }
    if (Reader.OptSplitIdu) {
        if (label == QLatin1String("H_11_1_0") || parcel || label == QLatin1String("H_11_2_0")) {
            // With OptInsee the commune was already added above, and a second entry of the same
            // label would only be hidden behind the first.
            if (!Reader.OptInsee)
                AddSyntheticValue(record, Cinsee, idu.left(3));
            AddSyntheticValue(record, Csection, idu.mid(3, 5));
        } else if (label == QLatin1String("H_1_6_0") && !Reader.OptInsee) {
            AddSyntheticValue(record, Cinsee, idu.left(3));
        }
    }
}

void clVEC::DropUnfinishedLink()
{
    // The last item of PendingLinks is the count of pointers that belong to finished links. With 2
    // there and 3 pointers stored, the third goes, and LinkText is cut at the end of the second.
    const size_t kept = PendingLinks.empty() ? 0 : PendingLinks.back();
    LinkPointers.resize(kept);
    // Runs after the resize, so that back() is the last pointer kept; with none kept there is no
    // back() to ask.
    LinkText.truncate(kept == 0 ? 0 : LinkPointers.back().start + LinkPointers.back().length);
}

void clVEC::Finish(std::unique_ptr<cVEC> record)
{
    // A link record leaves only the end of its pointers; the cVEC itself is deleted on return. One
    // without FTP lines repeats the previous end, which makes an empty span.
    if (record->Kind == 5) {
        PendingLinks.push_back(LinkPointers.size());
        return;
    }
    DropUnfinishedLink();
    AddSyntheticValues(*record);
    // Classes are assigned after the synthetic values are in place. A Z_1_2_2 text is kept
    // whatever the answer, since its source is known only once links are resolved.
    const int keep = Reader.Classes.AssignClass(*record);
    if (keep != 0 || LabelOfModel(record->Model) == QLatin1String("Z_1_2_2"))
        Add(std::move(record));
}

int clVEC::ReadVec(const QString& name, const QString& memberId)
{
    if (Reader.CurrentArchive.isEmpty() && !QFileInfo::exists(name))
        return -1;
    cReadFeedback* feedback = Reader.Feedback;
    const QString lon = Reader.CurrentLon();
    const QString prefix = lon + memberId;
    if (feedback && !Reader.CurrentArchive.isEmpty())
        feedback->SetLabel(2, QStringLiteral("Decompression ..."));
    FindSyntheticEntries();
    Ligne.Open(name, Reader.CurrentArchive);
    if (feedback)
        feedback->SetRange(Ligne.LineCount(), 5);

    enum class Next { Plain, Orientation, Identifier };
    std::unique_ptr<cVEC> record;
    // A record's vertices gather in one buffer kept from record to record,
    // and are given to it in one allocation when it ends.
    const auto finish = [&] {
        // Clearing keeps the buffer's capacity for the next record. The move on the last line
        // leaves record null, which is how the loop knows that no record is open.
        record->Points.assign(Vertices.begin(), Vertices.end());
        Vertices.clear();
        Finish(std::move(record));
    };
    Next next = Next::Plain;
    bool data = false;
    // Both are views that own no characters, so whatever a record keeps is copied out of them, by
    // append or toString.
    QStringView codeText;
    QStringView value;
    while (Ligne.EndFlag == 0) {
        Ligne.NextRecordView(codeText, value);
        const quint64 code = CodeKey(codeText);
        // Lines up to and including BOM are passed over; a member without a BOM line stores
        // nothing.
        if (!data) {
            data = code == CodeKey("BOM");
        } else if (code == CodeKey("RTY")) {
            if (record)
                finish();
            DropUnfinishedLink();
            // An ATP whose ATV never came must not mark the first value of the next record.
            next = Next::Plain;
            const int kind = RecordKindOf(value);
            // No record is opened for a MAT, and its fields are then skipped because record is
            // null.
            if (kind != 6) {
                record = std::make_unique<cVEC>();
                record->Kind = kind;
                record->LON = lon;
            }
        } else if (record) {
            switch (code) {
            case CodeKey("RID"):
                record->Key = prefix;
                record->Key.append(value);
                break;
            case CodeKey("SCP"): {
                record->Model = Reader.Model.Find(value);
                const QString& label = LabelOfModel(record->Model);
                // This overrides the kind given by RTY, so the rest of the reading and Finish
                // treat the record as a text; it still goes to Features.
                if (label == QLatin1String("Z_1_2_2") || label == QLatin1String("Z_1_2_1"))
                    record->Kind = 7;
                break;
            }
            case CodeKey("COR"): {
                // Read as TextToFloat does, on views: one COR per vertex.
                const QStringView v(value);
                Vertices.push_back({FieldToFloat(FieldOf(v, 1, u';'), 0.0), FieldToFloat(FieldOf(v, 2, u';'), 0.0),
                                    FieldToFloat(FieldOf(v, 3, u';'), 0.0)});
                break;
            }
            case CodeKey("ATP"): {
                cSCD* entry = Reader.Model.Find(value);
                // Pushed even when the model has no such entry, since leaving it out would shift
                // later values against their entries.
                record->AttributeEntries.push_back(entry);
                const QString& label = LabelOfModel(entry);
                next = label == QLatin1String("ORI")   ? Next::Orientation
                       : label == QLatin1String("IDU") ? Next::Identifier
                                                       : Next::Plain;
                break;
            }
            case CodeKey("ATV"): {
                const QString text = value.toString();
                record->Values.append(text);
                if (next == Next::Orientation)
                    record->Orientation = TextToFloat(text, 0.0);
                else if (next == Next::Identifier)
                    Reader.CommuneText = text.left(3);
                next = Next::Plain;
                break;
            }
            case CodeKey("FTP"):
                // The start is the length before the append: a first pointer
                // "EDAB01;SeTOP_1;PAR;Arc_256" gives start 0 and length 26, and the next one
                // starts at 26.
                LinkPointers.push_back({LinkText.size(), value.size()});
                LinkText.append(value);
                break;
            case CodeKey("TYP"):
                record->TYP = FieldToInt(value);
                break;
            case CodeKey("PTC"):
                record->PTC = FieldToInt(value);
                break;
            case CodeKey("ATC"):
                record->ATC = FieldToInt(value);
                break;
            case CodeKey("QAC"):
                record->QAC = FieldToInt(value);
                break;
            case CodeKey("QAP"):
                record->QAP.append(value.toString());
                break;
            default: // CM1, CM2, REF, TEX ... are not kept
                break;
            }
        }
        if (feedback) {
            feedback->SetPosition(Ligne.LineIndex);
            if (feedback->Cancelled())
                break;
        }
    }
    // No RTY line follows the last record, so it is ended here; a cancelled read comes this way
    // too.
    if (record)
        finish();
    DropUnfinishedLink();
    return int(Features.size());
}

int clVEC::CreateEntities()
{
    if (Reader.Mode == 1)
        return CreateDrawingEntities(Reader, *this);
    if (Reader.Mode == 2 || Reader.Mode == 3)
        WriteTmpFiles();
    return 0;
}
