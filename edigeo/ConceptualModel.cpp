// ConceptualModel.cpp: reading .SCD members, synthetic attribute pointers,
// attribute linking and the merge of entries sharing a dictionary entry.
#include "edigeo/ConceptualModel.h"

#include "edigeo/Dictionary.h"
#include "edigeo/Fields.h"
#include "edigeo/RecordLine.h"
#include "edigeo/Reader.h"

#include <QFileInfo>
#include <algorithm>

using edigeo::AppendNumber;
using edigeo::CodeKey;
using edigeo::FieldOf;
using edigeo::FieldToInt;

namespace {

// A label or identifier as one item of a "|"- and "\"-separated list.
QString AsItem(const QString& text)
{
    if (!text.contains(u'|') && !text.contains(u'\\'))
        return text;
    QString item = text;
    item.replace(u'|', u'_').replace(u'\\', u'_');
    return item;
}

int KindOf(QStringView knd)
{
    static const struct {
        const char16_t* code;
        int kind;
    } kinds[] = {{u"CPX", 1},  {u"PCT", 2},  {u"LIN", 3},  {u"ARE", 4},  {u"NOD", 10},
                 {u"ARC", 11}, {u"FAC", 12}, {u"ICO", 13}, {u"IDB", 14}, {u"IDR", 15},
                 {u"IND", 16}, {u"FND", 17}, {u"LPO", 18}, {u"RPO", 19}, {u"ILI", 20},
                 {u"BET", 21}};
    for (const auto& k : kinds)
        if (knd == QStringView(k.code))
            return k.kind;
    return 0;
}

int TypeOf(QStringView rty)
{
    if (rty == u"OBJ")
        return 1;
    if (rty == u"PGE")
        return 2;
    if (rty == u"ATT")
        return 3;
    if (rty == u"ASS")
        return 4;
    if (rty == u"REL")
        return 5;
    return 0;
}

} // namespace

QString KindName(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("Complexe");
    case 2: return QStringLiteral("Ponctuel");
    case 3: return QStringLiteral("Linéaire");
    case 4: return QStringLiteral("Surfacique");
    case 5: return QStringLiteral("Texte");
    case 10: return QStringLiteral("Primitive Noeud");
    case 11: return QStringLiteral("Primitive ARC");
    case 12: return QStringLiteral("Primitive Face");
    case 13: return QStringLiteral("est composé de");
    case 14: return QStringLiteral("est représenté par");
    case 15: return QStringLiteral("est représenté +/- par");
    case 16: return QStringLiteral("a pour noeud initial");
    case 17: return QStringLiteral("a pour noeud final");
    case 18: return QStringLiteral("a pour face gauche");
    case 19: return QStringLiteral("a pour face droite");
    case 20: return QStringLiteral("est inclus dans");
    case 21: return QStringLiteral("appartient a");
    default: return QString();
    }
}

QString TypeName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("Objet");
    case 2: return QStringLiteral("Primitive");
    case 3: return QStringLiteral("Attribut");
    case 4: return QStringLiteral("Relation semantique");
    case 5: return QStringLiteral("Relation");
    default: return QString();
    }
}

cDIC* cSCD::AttributeAt(int slot) const
{
    if (slot < 0 || slot >= AttributeCount || slot >= int(Attributes.size()))
        return nullptr;
    const cSCD* attribute = Attributes[slot];
    return attribute ? attribute->Dic : nullptr;
}

int cSCD::AttributeLength(int slot) const
{
    if (slot < 0 || slot >= AttributeCount || slot >= int(Attributes.size()) || !Attributes[slot])
        return 0;
    return Attributes[slot]->CAN;
}

int cSCD::AttributeDecimals(int slot) const
{
    if (slot < 0 || slot >= AttributeCount || slot >= int(Attributes.size()) || !Attributes[slot])
        return 0;
    return Attributes[slot]->CAD;
}

cDIC* cSCD::FirstEnumeratedAttribute() const
{
    if (AttributeCount == 0)
        return nullptr;
    for (const cSCD* attribute : Attributes)
        if (attribute && attribute->Dic && attribute->Dic->AVC != 0)
            return attribute->Dic;
    return nullptr;
}

int cSCD::HasAttribute(const QString& label) const
{
    for (const cSCD* attribute : Attributes)
        if (attribute && attribute->Dic && attribute->Dic->LAB == label)
            return 1;
    return 0;
}

int cSCD::HasSameAttribute(const cSCD* other) const
{
    if (!other || !other->Dic)
        return 0;
    return HasAttribute(other->Dic->LAB);
}

QString cSCD::AttributeLabels() const
{
    QString text;
    for (const cSCD* attribute : Attributes)
        text += (attribute && attribute->Dic ? AsItem(attribute->Dic->LAB) : QStringLiteral("-"))
                + u'|';
    return text;
}

QString cSCD::AttributeSpec() const
{
    QString text;
    for (const cSCD* attribute : Attributes) {
        if (attribute && attribute->Dic) {
            text += AsItem(attribute->Dic->LAB);
            text += u'\\';
            AppendNumber(text, attribute->CAN);
            text += u'\\';
            AppendNumber(text, attribute->CAD);
            text += u'|';
        } else {
            text += QLatin1StringView("-|");
        }
    }
    return text;
}

QString cSCD::ColumnList() const
{
    // An empty slot keeps its place with an empty identifier and type 0.
    QString text;
    for (size_t i = 0; i < Attributes.size(); ++i) {
        const cSCD* attribute = Attributes[i];
        AppendNumber(text, int(i), 3);
        if (attribute)
            text += AsItem(attribute->RID);
        text += u'\\';
        AppendNumber(text, attribute && attribute->Dic ? attribute->Dic->TYP : 0);
        text += u'\\';
        AppendNumber(text, attribute ? attribute->CAN : 0);
        text += u'.';
        AppendNumber(text, attribute ? attribute->CAD : 0);
        text += u'|';
    }
    return text;
}

cLSCD::cLSCD(cEDIGEO& reader) : Reader(reader), Cursor(Entries.end()) {}
cLSCD::~cLSCD() = default;

cSCD* cLSCD::FindById(QStringView id)
{
    const auto found = Index.find(id);
    if (found == Index.end())
        return nullptr;
    Cursor = found->second;
    return Cursor->second.get();
}

cSCD* cLSCD::FindById(const QString& id)
{
    return FindById(QStringView(id));
}

cSCD* cLSCD::Find(QStringView pointer)
{
    return FindById(FieldOf(pointer, 4, u';'));
}

cSCD* cLSCD::Insert(std::unique_ptr<cSCD> entry)
{
    const auto it = Index.find(QStringView(entry->RID));
    if (it != Index.end())
        return it->second->second.get();
    const QString id = entry->RID;
    const auto stored = Entries.emplace(id, std::move(entry)).first;
    Index.emplace(id, stored);
    return stored->second.get();
}

cSCD* cLSCD::First()
{
    Cursor = Entries.begin();
    return Cursor == Entries.end() ? nullptr : Cursor->second.get();
}

cSCD* cLSCD::Next()
{
    if (Cursor == Entries.end())
        return nullptr;
    ++Cursor;
    return Cursor == Entries.end() ? nullptr : Cursor->second.get();
}

void cLSCD::ListTo(QStringList& lines) const
{
    for (const auto& [id, entry] : Entries)
        lines.append(TypeName(entry->Type) + QLatin1String(" - ") + entry->RID + u' '
                     + QString::number(entry->AttributeCount));
}

void cLSCD::Clear()
{
    Index.clear();
    Entries.clear();
    Cursor = Entries.end();
}

void cLSCD::Store(std::unique_ptr<cSCD> entry)
{
    const cDIC* dic = entry->Dic;
    if (dic && dic->AVC != 0) {
        int longest = 0;
        for (int k = 0; k < dic->AVC && k < dic->AVD.size(); ++k)
            longest = std::max(longest, int(dic->AVD.at(k).size()));
        entry->CAN = std::max(entry->CAN, longest + 1);
    }
    const auto addPointer = [&](const char* pointer) {
        entry->AttributePointers.append(QString::fromLatin1(pointer));
        ++entry->AttributeCount;
    };
    const QString label = dic ? dic->NormalLAB : QString();
    if (Reader.OptPlanNumber && label == QLatin1String("H_11_4_0"))
        addPointer("; ; ;NUMERO_PLAN");
    if (Reader.OptInsee) {
        addPointer(" ; ; ;DEPART");
        addPointer(" ; ; ;CINSEE");
        addPointer(";;;CODE_INSEE");
    }
    if (Reader.OptConcat) {
        const QString pointers = entry->AttributePointers.join(u'|');
        if (pointers.contains(QLatin1String("TEX")) && pointers.contains(QLatin1String("TEX2"))
            && pointers.contains(QLatin1String("TEX3"))) {
            Reader.Dictionary.AddConcatAttribute();
            addPointer(" ; ; ;CONCAT");
        }
    }
    if (Reader.OptSplitIdu && dic) {
        if (label == QLatin1String("H_11_1_0") || label == QLatin1String("H_11_4_0")) {
            if (!Reader.OptInsee)
                addPointer(";;;CINSEE");
            addPointer(";;;CSECTION");
        } else if (label == QLatin1String("H_1_6_0") && !Reader.OptInsee) {
            addPointer(";;;CINSEE");
        }
    }
    Insert(std::move(entry)); // the first definition of an identifier wins
}

void cLSCD::LinkAttributes()
{
    for (auto& [id, entry] : Entries) {
        // An entry not linked yet has at most the attributes it points to: a
        // larger count read from the file (AAC) names no more of them, and
        // neither sizes the list nor the loops over the entry's attributes.
        // Entries linked by an earlier reading keep theirs.
        if (entry->Attributes.empty())
            entry->AttributeCount = std::clamp(entry->AttributeCount, 0, int(entry->AttributePointers.size()));
        if (entry->AttributePointers.isEmpty() || entry->AttributeCount == 0)
            continue;
        const QStringList pointers = std::move(entry->AttributePointers);
        entry->AttributePointers.clear();
        entry->Attributes.reserve(entry->Attributes.size() + size_t(entry->AttributeCount));
        for (int k = 0; k < entry->AttributeCount; ++k)
            entry->Attributes.push_back(k < pointers.size() ? Find(pointers.at(k)) : nullptr);
    }
}

void cLSCD::MergeTwins()
{
    // Entries sharing a dictionary entry (two without one count as sharing)
    // take over each other's attributes, each keeping its own first: each
    // pair in turn, both ways. A twin holding every label of its group
    // takes nothing more, and once all of them do the group is done, so a
    // large group (a damaged dictionary leaves every entry without one)
    // costs its size times its labels, not its size squared.
    // The groups are runs of one list sorted by dictionary entry, each in
    // identifier order: one allocation for the model, not two a group.
    struct Member {
        const cDIC* dic;
        size_t order;
        cSCD* entry;
    };
    std::vector<Member> members;
    members.reserve(Entries.size());
    for (auto& [id, entry] : Entries)
        members.push_back({entry->Dic, members.size(), entry.get()});
    std::sort(members.begin(), members.end(), [](const Member& a, const Member& b) {
        return a.dic != b.dic ? std::less<const cDIC*>()(a.dic, b.dic) : a.order < b.order;
    });
    std::vector<cSCD*> twins;
    for (size_t start = 0, end = 0; start < members.size(); start = end) {
        for (end = start + 1; end < members.size() && members[end].dic == members[start].dic;)
            ++end;
        if (end - start < 2)
            continue;
        twins.clear();
        for (size_t k = start; k < end; ++k)
            twins.push_back(members[k].entry);
        // The labels of the group, each once, in one sorted list; what a
        // twin holds is its row of flags over that list.
        std::vector<QStringView> all;
        for (const cSCD* twin : twins)
            for (const cSCD* attribute : twin->Attributes)
                if (attribute && attribute->Dic)
                    all.push_back(attribute->Dic->LAB);
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        const size_t count = all.size();
        std::vector<char> held(twins.size() * count, 0);
        std::vector<size_t> heldCount(twins.size(), 0);
        // Notes that twin holds label; false when it held it already.
        const auto hold = [&](size_t twin, QStringView label) {
            char& flag = held[twin * count + size_t(std::lower_bound(all.begin(), all.end(), label) - all.begin())];
            if (flag)
                return false;
            flag = 1;
            ++heldCount[twin];
            return true;
        };
        for (size_t i = 0; i < twins.size(); ++i)
            for (const cSCD* attribute : twins[i]->Attributes)
                if (attribute && attribute->Dic)
                    hold(i, attribute->Dic->LAB);
        size_t complete = 0;
        for (const size_t n : heldCount)
            complete += n == count ? 1 : 0;
        const auto takeOver = [&](size_t from, size_t to) {
            if (heldCount[to] == count)
                return;
            // from and to differ: the list walked is not the one that grows.
            for (cSCD* attribute : twins[from]->Attributes)
                if (attribute && attribute->Dic && hold(to, attribute->Dic->LAB)) {
                    twins[to]->Attributes.push_back(attribute);
                    ++twins[to]->AttributeCount;
                }
            complete += heldCount[to] == count ? 1 : 0;
        };
        for (size_t i = 0; i < twins.size() && complete < twins.size(); ++i)
            for (size_t j = 0; j < twins.size() && complete < twins.size(); ++j)
                if (i != j) {
                    takeOver(i, j);
                    takeOver(j, i);
                }
    }
}

void cLSCD::SetField(ParsedEntry& parsed, QStringView code, QStringView value)
{
    // One switch on the code packed as a number: every record of a model
    // comes here.
    cSCD& entry = parsed.entry;
    switch (CodeKey(code)) {
    case CodeKey("RTY"): entry.Type = TypeOf(value); break;
    case CodeKey("KND"): entry.Kind = KindOf(value.trimmed()); break;
    case CodeKey("RID"): entry.RID = value.toString(); break;
    case CodeKey("UNI"): entry.UNI = value.toString(); break;
    case CodeKey("AV1"): entry.AV1 = value.toString(); break;
    case CodeKey("AV2"): entry.AV2 = value.toString(); break;
    case CodeKey("DIP"):
        parsed.named = true;
        parsed.dictionaryId = FieldOf(value, 4, u';').toString();
        break;
    case CodeKey("AAC"): entry.AttributeCount = FieldToInt(value); break;
    case CodeKey("QAC"): entry.QAC = FieldToInt(value); break;
    case CodeKey("CAN"): entry.CAN = FieldToInt(value); break;
    case CodeKey("CAD"): entry.CAD = FieldToInt(value); break;
    case CodeKey("CA1"): entry.CA1 = FieldToInt(value); break;
    case CodeKey("CA2"): entry.CA2 = FieldToInt(value); break;
    case CodeKey("AAP"): entry.AttributePointers.append(value.toString()); break;
    case CodeKey("QAP"): entry.QAP.append(value.toString()); break;
    default: break;
    }
}

int cLSCD::Read(const QString& name)
{
    if (Reader.CurrentArchive.isEmpty() && !QFileInfo::exists(name))
        return -1;
    Ligne.Open(name, Reader.CurrentArchive);
    Reader.Dictionary.AddSectionAttribute();
    // Each entry finds its dictionary entry as it is stored: storing one may
    // add to the dictionary (CONCAT).
    for (const ParsedEntry* parsed : Memo.Read()) {
        auto entry = std::make_unique<cSCD>(parsed->entry);
        if (parsed->named)
            entry->Dic = Reader.Dictionary.FindById(parsed->dictionaryId);
        Store(std::move(entry));
    }
    LinkAttributes();
    First();
    MergeTwins();
    return Count();
}
