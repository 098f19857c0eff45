// ObjectClasses.cpp: the class of each feature and text record, found or
// made as the records are read.
#include "edigeo/ObjectClasses.h"

#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"
#include "edigeo/Reader.h"
#include "edigeo/VectorData.h"

#include <iterator>

namespace {

bool IsCodeCharacter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

} // namespace

QString cDefinition::GetKey() const
{
    QString key = LAB + u'|' + QString::number(Kind);
    if (SplitAttribute)
        key += SplitAttribute->LAB + ATTV;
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
    return name;
}

QString cDefinition::LayerName() const
{
    QString name = Object ? Object->LAB : LAB;
    if (OwnEntry && OwnEntry->LAB == QLatin1String("Z_1_2_2"))
        name += QStringLiteral("_T");
    if (SplitAttribute)
        name += u'_' + SplitAttribute->LAB + u' ' + ATTV;
    return name;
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

clDefinition::clDefinition(cEDIGEO& reader) : Reader(reader), Walk(Map.end()) {}
clDefinition::~clDefinition() = default;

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

int clDefinition::Insert(std::unique_ptr<cDefinition> definition)
{
    const QString key = definition->GetKey();
    auto& slot = Map[key];
    if (slot)
        Unlinked.push_back(std::move(slot));
    slot = std::move(definition);
    return 1;
}

cDefinition* clDefinition::ClassOfRecord(cVEC& record)
{
    std::unique_ptr<cDefinition> definition = NewClass(record);
    if (!definition)
        return nullptr;
    if (definition->Kind != 5)
        definition->Kind = record.Kind == 7 ? 5 : record.Model->Kind;
    if (cDefinition* same = FindSame(*definition)) {
        Last = same;
        return same;
    }
    definition->ImportFlag = Reader.FilterFlag(definition->Object->LAB);
    if (definition->Kind == 5) {
        if (Reader.OptInsee)
            definition->AttributeSpec = QStringLiteral("DEPART\\2\\0|CINSEE\\3\\0|CODE_INSEE\\5\\0|");
        if (Reader.OptPlanNumber)
            definition->AttributeSpec = QStringLiteral("NUMERO_PLAN\\4");
    } else {
        definition->AttributeSpec = record.Model->AttributeSpec();
    }
    Last = definition.get();
    Insert(std::move(definition));
    return Last;
}

int clDefinition::AssignClass(cVEC& record)
{
    if (record.Kind != 4 && record.Kind != 7) {
        record.Class = nullptr;
        return 1;
    }
    cDefinition* definition = ClassOfRecord(record);
    record.Class = definition;
    if (!definition)
        return 1; // kept without a class: nothing names it
    ++definition->ObjectCount;
    return definition->ImportFlag;
}

cDefinition* clDefinition::GetAt(int position) const
{
    if (position < 0 || position >= Count())
        return nullptr;
    return std::next(Map.begin(), position)->second.get();
}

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

void clDefinition::Clear()
{
    Map.clear();
    Unlinked.clear();
    Walk = Map.end();
    Last = nullptr;
}

void clDefinition::CreateLayers()
{
    for (auto& [key, definition] : Map) {
        if (!definition->IsNew)
            continue;
        definition->LAY = definition->LayerName();
        definition->IsNew = 0;
    }
}
