// Dictionary.cpp: reading .DIC members, nomenclature names, enumerated
// values and the synthetic attributes of the reading options.
#include "edigeo/Dictionary.h"

#include "drawing/common/Utilities.h"
#include "edigeo/ConceptualModel.h"
#include "edigeo/Fields.h"
#include "edigeo/Reader.h"
#include "edigeo/RecordLine.h"

#include <QFileInfo>
#include <QVarLengthArray>

#include <charconv>

int ValueTypeOf(QStringView letter)
{
    const QStringView t = letter.trimmed();
    if (t.size() != 1)
        return 0;
    const qsizetype at = QStringView(u"ABCDEINPRT").indexOf(t[0]);
    return at < 0 ? 0 : int(at);
}

QString NormalizeLabel(const QString& label)
{
    // Built on the stack, fields read in place, and the label itself handed
    // back when it is normal already ("H_11_4_0"): every entry of every
    // dictionary read goes through here, most of them normal.
    QVarLengthArray<char16_t, 64> result;
    const QStringView first = edigeo::FieldOf(label, 1, u'_').trimmed();
    result.append(first.utf16(), first.size());
    for (int n = 2; n <= 4; ++n) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, edigeo::FieldToInt(edigeo::FieldOf(label, n, u'_'))).ptr;
        result.append(u'_');
        for (const char* digit = digits; digit != end; ++digit)
            result.append(char16_t(*digit));
    }
    const QStringView normal(result.constData(), result.size());
    return normal == label ? label : normal.toString();
}

namespace {

// Field 2 of the first nomenclature line ("LABEL|NAME|DESCRIPTION") whose
// field 1 is label, into name; false when no line has it.
bool NomenclatureName(const QStringList& lines, const QString& label, QString& name)
{
    // Field 1 is label when the line starts with it and goes on with the
    // separator or ends there: the lines are compared in place, for every
    // entry of a dictionary goes through the whole nomenclature.
    const QString separator = QStringLiteral("|");
    if (label.contains(u'|'))
        return false;
    const qsizetype size = label.size();
    for (const QString& line : lines)
        if (line.startsWith(label) && (line.size() == size || line.at(size) == u'|')) {
            name = GetField(line, 2, separator);
            return true;
        }
    return false;
}

} // namespace

void cDIC::ApplyNomenclature(const cEDIGEO& reader)
{
    if (!reader.OptForceNames && !DEF.isEmpty())
        return;
    switch (Kind) {
    case 1: {
        QString name;
        if (NomenclatureName(reader.ObjectNames, LAB, name)) {
            DEF = name;
            LAB = NormalizeLabel(LAB);
        }
        if (DEF.isEmpty())
            DEF = NormalizeLabel(LAB);
        break;
    }
    case 2:
    case 3: {
        QString name;
        if (NomenclatureName(Kind == 2 ? reader.AttributeNames : reader.RelationNames, LAB, name))
            DEF = name;
        break;
    }
    default:
        break;
    }
}

QString cDIC::DescriptionOf(const QString& code) const
{
    for (int k = 0; k < AVC; ++k) {
        const QString item = k < AVL.size() ? AVL.at(k) : QString();
        if (item == code)
            return k < AVD.size() ? AVD.at(k) : QString();
    }
    return QString();
}

QString cDIC::LabelOf(const QString& code) const
{
    if (AVC == 0)
        return QString();
    for (qsizetype k = 0; k < AVL.size() && !AVL.at(k).isEmpty(); ++k)
        if (AVL.at(k) == code)
            return k < AVD.size() ? AVD.at(k) : QString();
    return QString();
}

cLDIC::cLDIC(cEDIGEO& reader) : Reader(reader) {}
cLDIC::~cLDIC() = default;

cDIC* cLDIC::FindById(const QString& id) const
{
    const auto it = ById.find(id);
    return it == ById.end() ? nullptr : it->second.get();
}

cDIC* cLDIC::FindByLabel(const QString& label) const
{
    const auto it = ByLabel.find(label);
    return it == ByLabel.end() ? nullptr : it->second;
}

void cLDIC::ListTo(QStringList& lines) const
{
    for (const auto& [id, entry] : ById)
        lines.append(entry->LAB + QLatin1String(" - ") + entry->DEF);
}

void cLDIC::Clear()
{
    ByLabel.clear();
    ById.clear();
}

void cLDIC::Store(const cDIC& parsed)
{
    if (ById.count(parsed.RID))
        return; // the first definition of an identifier wins
    auto entry = std::make_unique<cDIC>(parsed);
    if (entry->AVC != 0 && entry->AVL.isEmpty())
        entry->AVC = 0;
    entry->ApplyNomenclature(Reader);
    entry->NormalLAB = NormalizeLabel(entry->LAB);
    cDIC* stored = entry.get();
    ById.emplace(entry->RID, std::move(entry));
    ByLabel[stored->LAB] = stored;
}

void cLDIC::SetField(cDIC& entry, QStringView code, QStringView value)
{
    // One switch on the code packed as a number: every record of a
    // dictionary comes here.
    using edigeo::CodeKey;
    switch (CodeKey(code)) {
    case CodeKey("RTY"): {
        const QStringView kind = value.left(3);
        entry.Kind = kind == u"DID" ? 1 : kind == u"DIA" ? 2 : kind == u"DIR" ? 3 : 0;
        break;
    }
    case CodeKey("RID"): entry.RID = value.toString(); break;
    case CodeKey("LAB"): entry.LAB = value.toString(); break;
    case CodeKey("DEF"): entry.DEF = value.toString(); break;
    case CodeKey("ORI"): entry.ORI = value.toString(); break;
    case CodeKey("CAT"):
        if (value.trimmed() == u"P")
            entry.CAT = 1;
        break;
    case CodeKey("TYP"): entry.TYP = ValueTypeOf(value); break;
    case CodeKey("AVC"): entry.AVC = edigeo::FieldToInt(value); break;
    case CodeKey("AVL"): entry.AVL.append(value.trimmed().toString()); break;
    case CodeKey("AVD"): entry.AVD.append(value.toString()); break;
    default: break;
    }
}

int cLDIC::Read(const QString& name)
{
    if (Reader.CurrentArchive.isEmpty() && !QFileInfo::exists(name))
        return -1;
    Ligne.Open(name, Reader.CurrentArchive);
    for (const cDIC* entry : Memo.Read())
        Store(*entry);
    AddPlanNumberAttribute();
    AddInseeAttributes();
    return Count();
}

void cLDIC::AddSynthetic(const QString& rid, const QString& lab, const QString& def, int length)
{
    cDIC* dic = FindById(rid);
    if (!dic) {
        auto entry = std::make_unique<cDIC>();
        entry->Kind = 2;
        entry->RID = rid;
        entry->LAB = lab;
        entry->DEF = def;
        entry->ORI = QStringLiteral("1");
        entry->CAT = 1;
        entry->TYP = 9;
        entry->NormalLAB = NormalizeLabel(lab);
        dic = entry.get();
        ById.emplace(rid, std::move(entry));
        ByLabel[lab] = dic;
    }
    if (!Reader.Model.FindById(lab)) {
        auto model = std::make_unique<cSCD>();
        model->Type = 3;
        model->RID = lab;
        model->Dic = dic;
        model->CAN = length;
        Reader.Model.Insert(std::move(model));
    }
}

void cLDIC::AddInseeAttributes()
{
    if (!Reader.OptInsee)
        return;
    AddSynthetic(QStringLiteral("ID_N_ATT_DEPART"), QStringLiteral("DEPART"),
                 QStringLiteral("DEPARTEMENT"), 3);
    AddSynthetic(QStringLiteral("ID_N_ATT_CINSEE"), QStringLiteral("CINSEE"),
                 QStringLiteral("INSEE COMMUNE"), 3);
    AddSynthetic(QStringLiteral("ID_N_ATT_CODE_INSEE"), QStringLiteral("CODE_INSEE"),
                 QStringLiteral("CODE INSEE COMMUNE"), 5);
}

void cLDIC::AddPlanNumberAttribute()
{
    if (Reader.OptPlanNumber)
        AddSynthetic(QStringLiteral("ID_N_ATT_NUMERO_PLAN"), QStringLiteral("NUMERO_PLAN"),
                     QStringLiteral("NUMERO_PLAN"), 17);
}

void cLDIC::AddConcatAttribute()
{
    if (Reader.OptConcat)
        AddSynthetic(QStringLiteral("ID_N_ATT_CONCAT"), QStringLiteral("CONCAT"),
                     QStringLiteral("LIBELLE"), 500);
}

void cLDIC::AddSectionAttribute()
{
    if (!Reader.OptSplitIdu)
        return;
    AddSynthetic(QStringLiteral("ID_N_ATT_CINSEE"), QStringLiteral("CINSEE"),
                 QStringLiteral("INSE COMMUNE"), 3);
    AddSynthetic(QStringLiteral("ID_N_ATT_CSECTION"), QStringLiteral("CSECTION"),
                 QStringLiteral("SECTION"), 5);
}

cSCD* cLDIC::NewModelEntry(const QString& name)
{
    if (FindById(name))
        return nullptr;
    auto entry = std::make_unique<cDIC>();
    entry->Kind = 1;
    entry->RID = entry->LAB = entry->DEF = name;
    entry->ORI = QStringLiteral("1");
    entry->CAT = 1;
    entry->TYP = 2;
    entry->NormalLAB = NormalizeLabel(name);
    cDIC* dic = entry.get();
    ById.emplace(name, std::move(entry));
    ByLabel[name] = dic;
    auto model = std::make_unique<cSCD>();
    model->Type = 1;
    model->RID = name;
    model->Dic = dic;
    model->Kind = 4;
    model->CAN = 80;
    return Reader.Model.Insert(std::move(model));
}
