// DictionaryModelTest.cpp: the dictionary and the conceptual model of the
// EDAB01 exchange as its files hold them, the nomenclature names with and
// without the Force option, the synthetic attributes of the options, the
// accumulation over exchanges, and members read again, changed or not.
#include "tests/edigeo/ExchangeFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchangefixture;

namespace {

const QString kDic = TestData(QStringLiteral("geotools-EDAB01/EDAB01SE.DIC"));
const QString kScd = TestData(QStringLiteral("geotools-EDAB01/EDAB01SE.SCD"));

QStringList Labels(const cSCD& entry)
{
    return entry.AttributeLabels().split(u'|', Qt::SkipEmptyParts);
}

} // namespace

TEST(Dictionary, Edab01Entries)
{
    cEDIGEO reader;
    EXPECT_EQ(reader.Dictionary.Read(kDic), 76); // 21 objects, 53 attributes, 2 relations

    const cDIC* parcel = reader.Dictionary.FindById(QStringLiteral("ID_N_OBJ_H_11_4_0"));
    ASSERT_NE(parcel, nullptr);
    EXPECT_EQ(parcel->Kind, 1);
    EXPECT_EQ(parcel->LAB, QStringLiteral("H_11_4_0"));
    EXPECT_EQ(parcel->ORI, QStringLiteral("CNIG"));
    EXPECT_EQ(reader.Dictionary.FindByLabel(QStringLiteral("H_11_4_0")), parcel);
    // No nomenclature loaded: an empty DEF becomes the normalised label.
    EXPECT_EQ(parcel->DEF, QStringLiteral("H_11_4_0"));

    const cDIC* idu = reader.Dictionary.FindById(QStringLiteral("ID_N_ATT_IDU"));
    ASSERT_NE(idu, nullptr);
    EXPECT_EQ(idu->LAB, QStringLiteral("IDU"));
    EXPECT_EQ(idu->Kind, 2);
    EXPECT_EQ(idu->TYP, 9); // T

    const cDIC* indp = reader.Dictionary.FindByLabel(QStringLiteral("INDP"));
    ASSERT_NE(indp, nullptr);
    EXPECT_EQ(indp->AVC, 2);
    EXPECT_EQ(indp->AVL, QStringList({QStringLiteral("01"), QStringLiteral("02")}));
    EXPECT_EQ(indp->DescriptionOf(QStringLiteral("02")), QStringLiteral("Parcelle non figuree au plan"));
    EXPECT_EQ(indp->LabelOf(QStringLiteral("01")), QStringLiteral("Parcelle figuree au plan"));
    EXPECT_EQ(indp->LabelOf(QStringLiteral("03")), QString());

    const QList<std::pair<const char*, int>> enumerated{{"DUR", 2}, {"CODM", 5}, {"SYM", 59}, {"CAN", 11}};
    for (const auto& [label, count] : enumerated) {
        const cDIC* entry = reader.Dictionary.FindByLabel(QString::fromLatin1(label));
        ASSERT_NE(entry, nullptr) << label;
        EXPECT_EQ(entry->AVC, count) << label;
        EXPECT_EQ(entry->AVL.size(), count) << label;
        EXPECT_EQ(entry->AVD.size(), count) << label;
    }
    // Descriptions continued on NEX lines, and one-blank descriptions.
    EXPECT_EQ(reader.Dictionary.FindByLabel(QStringLiteral("INP"))->DescriptionOf(QStringLiteral("03")),
              QStringLiteral("Incorporation directe sans numerisation prealable : (donnees issues d'un"
                             " leve numerique terrestre ou photogrammetrique)"));
    const cDIC* sym = reader.Dictionary.FindByLabel(QStringLiteral("SYM"));
    EXPECT_EQ(sym->DescriptionOf(QStringLiteral("31")),
              QStringLiteral("Fleche de rattachement d'un numero de parcelle ou de la reference d'un b"
                             "atiment sur domaine non cadastre"));
    EXPECT_TRUE(sym->AVD.contains(QStringLiteral(" ")));

    const cDIC* app = reader.Dictionary.FindById(QStringLiteral("ID_N_REL_APP"));
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->Kind, 3);
    EXPECT_EQ(app->DEF, QStringLiteral("APPARTIENT A"));
    EXPECT_EQ(app->CAT, 0); // "G"
    EXPECT_EQ(reader.Dictionary.FindByLabel(QStringLiteral("IWW"))->RID, QStringLiteral("ID_N_REL_IWW"));

    // A second reading of the same member adds nothing.
    EXPECT_EQ(reader.Dictionary.Read(kDic), 76);
}

TEST(Model, Edab01Entries)
{
    cEDIGEO reader;
    reader.Dictionary.Read(kDic);
    EXPECT_EQ(reader.Model.Read(kScd), 119);

    cSCD* parcel = reader.Model.FindById(QStringLiteral("PARCELLE_id"));
    ASSERT_NE(parcel, nullptr);
    EXPECT_EQ(parcel->Type, 1);
    EXPECT_EQ(parcel->Kind, 4);
    EXPECT_EQ(parcel->Dic, reader.Dictionary.FindById(QStringLiteral("ID_N_OBJ_H_11_4_0")));
    EXPECT_EQ(parcel->AttributeCount, 7);
    EXPECT_EQ(Labels(*parcel), QStringList({"COAR", "CODM", "IDU", "INDP", "SUPF", "TEX2", "TEX"}));
    EXPECT_TRUE(parcel->AttributePointers.isEmpty());
    // The split attribute is the first enumerated one in AAP order.
    EXPECT_EQ(parcel->FirstEnumeratedAttribute()->LAB, QStringLiteral("CODM"));
    EXPECT_EQ(parcel->AttributeSpec().section(u'|', 2, 2), QStringLiteral("IDU\\20\\0"));
    EXPECT_EQ(parcel->ColumnList().section(u'|', 2, 2), QStringLiteral("002IDU_id\\9\\20.0"));

    // The text object and its attributes.
    cSCD* text = reader.Model.FindById(QStringLiteral("ID_S_OBJ_Z_1_2_2"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Kind, 2);
    EXPECT_EQ(Labels(*text), QStringList({"FON", "HEI", "TYU", "CEF", "CSP", "DI1", "DI2", "DI3", "DI4", "TPA",
                                          "HTA", "VTA", "ATR"}));

    // Twins on Z_1_0_1 share their attributes, each its own first.
    const cSCD* symblim = reader.Model.FindById(QStringLiteral("SYMBLIM_id"));
    const cSCD* tpoint = reader.Model.FindById(QStringLiteral("TPOINT_id"));
    ASSERT_TRUE(symblim && tpoint);
    EXPECT_EQ(symblim->Dic, tpoint->Dic);
    EXPECT_EQ(symblim->Dic->LAB, QStringLiteral("Z_1_0_1"));
    const QStringList a = Labels(*symblim), b = Labels(*tpoint);
    EXPECT_EQ(QSet<QString>(a.begin(), a.end()), QSet<QString>(b.begin(), b.end()));
    EXPECT_EQ(symblim->AttributeCount, a.size());

    const cSCD* iww = reader.Model.FindById(QStringLiteral("IS_S_REL_IWW"));
    ASSERT_NE(iww, nullptr);
    EXPECT_EQ(iww->Type, 4);
    EXPECT_EQ(reader.Model.FindById(QStringLiteral("ID_S_PRI_ARC"))->Kind, 11);
    EXPECT_EQ(reader.Model.Find(u"EDAB01;SeSD;ATT;IDU_id"), reader.Model.FindById(QStringLiteral("IDU_id")));

    EXPECT_EQ(reader.Model.Read(kScd), 119);
    EXPECT_EQ(parcel->AttributeCount, 7);
}

// With every option on, the synthetic attributes get their dictionary and
// model entries, and the parcel type its pointers, in order.
TEST(Model, SyntheticAttributesOfTheOptions)
{
    cEDIGEO reader;
    reader.OptInsee = reader.OptPlanNumber = reader.OptSplitIdu = reader.OptConcat = 1;
    reader.Dictionary.Read(kDic);
    reader.Model.Read(kScd);
    for (const char* label : {"DEPART", "CINSEE", "CODE_INSEE", "NUMERO_PLAN", "CSECTION"}) {
        const cSCD* entry = reader.Model.FindById(QString::fromLatin1(label));
        ASSERT_NE(entry, nullptr) << label;
        EXPECT_EQ(entry->Dic->LAB, QString::fromLatin1(label));
        EXPECT_EQ(entry->Dic->TYP, 9);
    }
    // Insee ran first: CINSEE keeps its definition.
    EXPECT_EQ(reader.Dictionary.FindByLabel(QStringLiteral("CINSEE"))->DEF, QStringLiteral("INSEE COMMUNE"));
    EXPECT_EQ(reader.Model.FindById(QStringLiteral("NUMERO_PLAN"))->CAN, 17);
    const cSCD* parcel = reader.Model.FindById(QStringLiteral("PARCELLE_id"));
    EXPECT_EQ(Labels(*parcel), QStringList({"COAR", "CODM", "IDU", "INDP", "SUPF", "TEX2", "TEX", "NUMERO_PLAN",
                                            "DEPART", "CINSEE", "CODE_INSEE", "CSECTION"}));
    // The lieu-dit type lists TEX, TEX2 and TEX3: it gets CONCAT.
    const cSCD* lieudit = reader.Model.FindById(QStringLiteral("LIEUDIT_id"));
    EXPECT_EQ(Labels(*lieudit).last(), QStringLiteral("CONCAT"));
    EXPECT_EQ(reader.Dictionary.FindByLabel(QStringLiteral("CONCAT"))->DEF, QStringLiteral("LIBELLE"));
    // Relations get the Insee slots too.
    EXPECT_EQ(Labels(*reader.Model.FindById(QStringLiteral("IS_S_REL_IWW"))),
              QStringList({"DEPART", "CINSEE", "CODE_INSEE"}));
}

// Value lengths widened to the longest description; AttributeCount decides
// how many pointers become slots, synthetic pointers included.
TEST(Model, WidensEnumeratedLengthsAndTakesAttributeCountPointers)
{
    QTemporaryDir dir;
    const QString dic = dir.filePath(QStringLiteral("LSE.DIC")), scd = dir.filePath(QStringLiteral("LSE.SCD"));
    ASSERT_TRUE(WriteLines(dic, {"BOMT 07:LSE.DIC", "RTYSA03:DIA", "RIDSA01:E", "LABSA01:E", "AVCSN01:3",
                                 "AVLSA01:1", "AVDST05:aaaaa", "AVLSA01:2", "AVDST12:bbbbbbbbbbbb",
                                 "AVLSA01:3", "AVDST07:ccccccc", "RTYSA03:DID", "RIDSA01:O", "LABSA07:X_1_0_0",
                                 "EOMT 00:"}));
    ASSERT_TRUE(WriteLines(scd, {"BOMT 07:LSE.SCD", "RTYSA03:ATT", "RIDSA02:E1", "DIPCP09:L;N;DIA;E",
                                 "CANSN02:10", "RTYSA03:ATT", "RIDSA02:E2", "DIPCP09:L;N;DIA;E", "CANSN02:20",
                                 "RTYSA03:OBJ", "RIDSA01:T", "DIPCP09:L;N;DID;O", "KNDSA05: ARE ", "AACSN01:2",
                                 "AAPCP10:L;S;ATT;E1", "AAPCP10:L;S;ATT;E2", "AAPCP10:L;S;ATT;E9",
                                 "RTYSA03:OBJ", "RIDSA01:U", "KNDSA03:are", "EOMT 00:"}));
    cEDIGEO reader;
    reader.OptInsee = 1;
    reader.Dictionary.Read(dic);
    reader.Model.Read(scd);
    EXPECT_EQ(reader.Model.FindById(QStringLiteral("E1"))->CAN, 13);
    EXPECT_EQ(reader.Model.FindById(QStringLiteral("E2"))->CAN, 20);
    const cSCD* t = reader.Model.FindById(QStringLiteral("T"));
    EXPECT_EQ(t->Kind, 4);
    EXPECT_EQ(t->AttributeCount, 5);
    // E9 names no entry: an empty slot where DEPART would have come.
    EXPECT_EQ(t->AttributeLabels(), QStringLiteral("E|E|-|DEPART|CINSEE|"));
    EXPECT_EQ(t->AttributeAt(2), nullptr);
    EXPECT_EQ(reader.Model.FindById(QStringLiteral("U"))->Kind, 0);
}

// The program's nomenclature files name every object of the real
// dictionary: real PCI files leave DEF empty, so the names always apply.
TEST(Dictionary, ProgramNomenclatureNamesEveryObject)
{
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    cEDIGEO reader;
    reader.ReadNomenclature(platform::ProgramDir());
    platform::SetProgramDirOverride(QString());
    ASSERT_FALSE(reader.ObjectNames.isEmpty());
    reader.Dictionary.Read(kDic);
    EXPECT_EQ(reader.Dictionary.FindByLabel(QStringLiteral("H_11_4_0"))->DEF, QStringLiteral("PARCELLE"));
    EXPECT_EQ(reader.Dictionary.FindByLabel(QStringLiteral("E_2_1_0"))->DEF, QStringLiteral("BATIMENT"));
    int named = 0;
    for (const QString& line : reader.ObjectNames) {
        const cDIC* entry = reader.Dictionary.FindByLabel(line.section(u'|', 0, 0));
        if (entry && entry->Kind == 1) {
            ++named;
            EXPECT_EQ(entry->DEF, line.section(u'|', 1, 1)) << line.toStdString();
        }
    }
    EXPECT_EQ(named, 21); // every object entry of the dictionary
}

namespace {

struct NomenclatureCase {
    const char* name;
    int force;
    const char* def;      // DEF record of the object, "" for DEFST00:
    const char* expected; // DEF after storing
    const char* label;    // LAB after storing
};

class NomenclatureNames : public ::testing::TestWithParam<NomenclatureCase> {};

} // namespace

// The nomenclature name replaces an empty definition always, a written one
// only with Force; a matched object label is normalised.
TEST_P(NomenclatureNames, DefinitionOfAnObject)
{
    const NomenclatureCase& c = GetParam();
    QTemporaryDir dir;
    const QString dic = dir.filePath(QStringLiteral("LOTSE.DIC"));
    const QString def = QString::fromLatin1(c.def);
    ASSERT_TRUE(WriteLines(dic, {QStringLiteral("BOMT 12:LOTSE.DIC"), QStringLiteral("RTYSA03:DID"),
                                 QStringLiteral("RIDSA16:ID_N_OBJ_H_11_04"), QStringLiteral("LABSA07:H_11_04"),
                                 QStringLiteral("DEFST%1:%2").arg(def.size(), 2, 10, QChar(u'0')).arg(def),
                                 QStringLiteral("RTYSA03:DIA"), QStringLiteral("RIDSA12:ID_N_ATT_IDU"),
                                 QStringLiteral("LABSA03:IDU"), QStringLiteral("DEFST05:Ident"),
                                 QStringLiteral("EOMT 00:")}));
    cEDIGEO reader;
    reader.OptForceNames = c.force;
    reader.ObjectNames = {QStringLiteral("H_11_04|PARCELLE|Parcelle cadastrale")};
    reader.AttributeNames = {QStringLiteral("IDU|IDENTIFIANT")};
    reader.Dictionary.Read(dic);
    const cDIC* object = reader.Dictionary.FindById(QStringLiteral("ID_N_OBJ_H_11_04"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->DEF, QString::fromLatin1(c.expected));
    EXPECT_EQ(object->LAB, QString::fromLatin1(c.label));
    EXPECT_EQ(reader.Dictionary.FindByLabel(QString::fromLatin1(c.label)), object);
    EXPECT_EQ(reader.Dictionary.FindById(QStringLiteral("ID_N_ATT_IDU"))->DEF,
              c.force ? QStringLiteral("IDENTIFIANT") : QStringLiteral("Ident"));
}

INSTANTIATE_TEST_SUITE_P(
    Force, NomenclatureNames,
    ::testing::Values(NomenclatureCase{"EmptyDefinitionForceOff", 0, "", "PARCELLE", "H_11_4_0"},
                      NomenclatureCase{"WrittenDefinitionForceOff", 0, "Parcelle", "Parcelle", "H_11_04"},
                      NomenclatureCase{"WrittenDefinitionForceOn", 1, "Parcelle", "PARCELLE", "H_11_4_0"}),
    [](const ::testing::TestParamInfo<NomenclatureCase>& info) { return std::string(info.param.name); });

// Entries of a later exchange with a known identifier change nothing; an
// enumerated entry without codes is not enumerated; a record before BOM is
// no entry.
TEST(Dictionary, FirstDefinitionWinsAcrossExchanges)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("ASE.DIC")), second = dir.filePath(QStringLiteral("BSE.DIC"));
    ASSERT_TRUE(WriteLines(first, {"RTYSA03:DIA", "RIDSA05:EARLY", "LABSA05:EARLY", "BOMT 07:ASE.DIC",
                                   "RTYSA03:DIA", "RIDSA03:ATT", "LABSA03:ONE", "AVCSN01:3", "RTYSA03:DIA",
                                   "RIDSA04:ATT2", "LABSA03:ONE", "EOMT 00:"}));
    ASSERT_TRUE(WriteLines(second, {"BOMT 07:BSE.DIC", "RTYSA03:DIA", "RIDSA03:ATT", "LABSA03:TWO",
                                    "AVCSN01:1", "AVLSA02:01", "AVDST03:Un ", "EOMT 00:"}));
    cEDIGEO reader;
    EXPECT_EQ(reader.Dictionary.Read(first), 2);
    EXPECT_EQ(reader.Dictionary.FindById(QStringLiteral("EARLY")), nullptr);
    EXPECT_EQ(reader.Dictionary.FindById(QStringLiteral("ATT"))->AVC, 0);
    EXPECT_EQ(reader.Dictionary.FindByLabel(QStringLiteral("ONE"))->RID, QStringLiteral("ATT2"));
    EXPECT_EQ(reader.Dictionary.Read(second), 2);
    EXPECT_EQ(reader.Dictionary.FindById(QStringLiteral("ATT"))->LAB, QStringLiteral("ONE"));
    EXPECT_EQ(reader.Dictionary.FindByLabel(QStringLiteral("TWO")), nullptr);
}

namespace {

QString EntryText(const cDIC* entry)
{
    if (!entry)
        return QStringLiteral("-");
    return QStringList{QString::number(entry->Kind), entry->RID, entry->LAB, entry->DEF, entry->ORI,
                       QString::number(entry->CAT), QString::number(entry->TYP), QString::number(entry->AVC),
                       entry->AVL.join(u'/'), entry->AVD.join(u'/'), entry->NormalLAB}
        .join(u' ');
}

// Every field of the dictionary entries the member names (RID records) and
// of every model entry, its dictionary entry's included.
QStringList ModelDump(cEDIGEO& reader, const QString& dic)
{
    QStringList lines;
    reader.Dictionary.ListTo(lines);
    QStringList records;
    EXPECT_TRUE(UneLigneEdigeo::LoadLines(dic, records));
    for (const QString& record : std::as_const(records))
        if (record.startsWith(QLatin1String("RID")))
            lines.append(EntryText(reader.Dictionary.FindById(record.mid(8))));
    for (const cSCD* entry = reader.Model.First(); entry; entry = reader.Model.Next())
        lines.append(QStringList{QString::number(entry->Type), entry->RID, EntryText(entry->Dic),
                                 QString::number(entry->CA1), QString::number(entry->CA2),
                                 QString::number(entry->CAN), QString::number(entry->CAD), entry->UNI, entry->AV1,
                                 entry->AV2, QString::number(entry->Kind), QString::number(entry->AttributeCount),
                                 entry->ColumnList(), entry->AttributePointers.join(u'/'),
                                 QString::number(entry->QAC), entry->QAP.join(u'/')}
                         .join(u' '));
    return lines;
}

struct RereadCase {
    const char* name;
    const char* member; // "DIC" or "SCD"
    const char* from;   // bytes of the member replaced by to ("" for none)
    const char* to;
};

class RereadMembers : public ::testing::TestWithParam<RereadCase> {};

} // namespace

// The readers keep the entries of the members they read under their records:
// a member read after another (here the EDAB01 members, then the same with
// one change) gives what a new reader gives, the change seen wherever it
// lands, the model's dictionary entries those of the dictionary just read.
TEST_P(RereadMembers, GiveWhatANewReaderGives)
{
    const RereadCase& c = GetParam();
    QTemporaryDir dir;
    const QString dic = dir.filePath(QStringLiteral("EDAB01SE.DIC")), scd = dir.filePath(QStringLiteral("EDAB01SE.SCD"));
    ASSERT_TRUE(QFile::copy(kDic, dic) && QFile::copy(kScd, scd));
    const auto read = [&](cEDIGEO& reader) {
        reader.Reset();
        reader.Dictionary.Read(dic);
        reader.Model.Read(scd);
        return ModelDump(reader, dic);
    };
    cEDIGEO reader;
    const QStringList before = read(reader);

    QFile member(QLatin1String(c.member) == QLatin1String("DIC") ? dic : scd);
    ASSERT_TRUE(member.open(QIODevice::ReadOnly));
    QByteArray bytes = member.readAll();
    member.close();
    const QByteArray from(c.from);
    if (!from.isEmpty()) {
        ASSERT_TRUE(bytes.contains(from));
        bytes.replace(from, c.to);
    }
    ASSERT_TRUE(WriteBytes(member.fileName(), bytes));

    const QStringList after = read(reader);
    cEDIGEO fresh;
    EXPECT_EQ(after, read(fresh));
    if (!from.isEmpty()) {
        EXPECT_NE(after, before);
    }
    EXPECT_EQ(read(reader), after) << "read a second time";
}

INSTANTIATE_TEST_SUITE_P(
    Edab01, RereadMembers,
    ::testing::Values(
        RereadCase{"SameMembers", "DIC", "", ""},
        RereadCase{"ObjectLabel", "DIC", "LABSA08:H_11_4_0", "LABSA08:H_11_4_9"},
        // The model's parcels then name no dictionary entry.
        RereadCase{"ObjectIdentifier", "DIC", "RIDSA17:ID_N_OBJ_H_11_4_0", "RIDSA17:ID_N_OBJ_H_11_4_9"},
        // A longer description widens the value length of the model's INDP.
        RereadCase{"EnumeratedDescription", "DIC", "AVDST24:Parcelle figuree au plan",
                   "AVDST40:Parcelle figuree au plan, un peu plus long"},
        // The same characters once the codes and values are laid end to end.
        RereadCase{"RecordsJoinedIntoOne", "DIC", "RIDSA12:ID_N_ATT_IDU\r\n\r\nLABSA03:IDU",
                   "RIDSA18:ID_N_ATT_IDULABIDU"},
        RereadCase{"ContinuationLine", "DIC", "AVDST24:Parcelle figuree au plan",
                   "AVDST09:Parcelle \r\nNEXT 17:figuree hors plan"},
        RereadCase{"ObjectKind", "SCD", "KNDSA03:ARE", "KNDSA03:LIN"},
        RereadCase{"AttributePointer", "SCD", "AAPCP23:EDAB01;SeSD;ATT;COAR_id", "AAPCP23:EDAB01;SeSD;ATT;CODM_id"},
        RereadCase{"ModelDictionaryPointer", "SCD", "DIPCP33:EDAB01;SeNM;DID;ID_N_OBJ_H_11_4_0",
                   "DIPCP33:EDAB01;SeNM;DID;ID_N_OBJ_H_11_6_0"}),
    [](const ::testing::TestParamInfo<RereadCase>& info) { return std::string(info.param.name); });

namespace {

struct LabelCase {
    const char* name;
    const char* label;
    const char* normal;
};

class NormalLabels : public ::testing::TestWithParam<LabelCase> {};

} // namespace

TEST_P(NormalLabels, FieldsTrimmedAndReadAsIntegers)
{
    EXPECT_EQ(NormalizeLabel(QString::fromLatin1(GetParam().label)), QString::fromLatin1(GetParam().normal));
}

INSTANTIATE_TEST_SUITE_P(
    Labels, NormalLabels,
    ::testing::Values(LabelCase{"AlreadyNormal", "H_11_4_0", "H_11_4_0"},
                      LabelCase{"LeadingZero", "H_11_04", "H_11_4_0"},
                      LabelCase{"FirstFieldAlone", "X", "X_0_0_0"},
                      LabelCase{"Empty", "", "_0_0_0"},
                      LabelCase{"BlanksSignsAndNotANumber", " A _+5_ -7 _x", "A_5_-7_0"},
                      LabelCase{"FifthFieldDropped", "A_1_2_3_4", "A_1_2_3"},
                      LabelCase{"LongFirstField",
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ_1",
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ_1_0_0"}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// The column list of a layer: each slot numbered on three digits at least,
// an empty slot kept with type 0, "|" and "\" of an identifier made "_";
// the attribute list of a class: a slot without a dictionary entry is "-".
TEST(ModelColumns, SlotsNumberedAndEscaped)
{
    cDIC typed;
    typed.TYP = 3;
    typed.LAB = QStringLiteral("A|B");
    cSCD plain, escaped, entry;
    plain.RID = QStringLiteral("IDU_id");
    plain.Dic = &typed;
    plain.CAN = 12;
    escaped.RID = QStringLiteral("X|Y\\Z");
    escaped.CAN = -1;
    escaped.CAD = 2;
    entry.Attributes = {&plain, nullptr, &escaped};
    EXPECT_EQ(entry.ColumnList(), QStringLiteral("000IDU_id\\3\\12.0|001\\0\\0.0|002X_Y_Z\\0\\-1.2|"));
    EXPECT_EQ(entry.AttributeSpec(), QStringLiteral("A_B\\12\\0|-|-|"));
    entry.Attributes.resize(1001, nullptr);
    EXPECT_TRUE(entry.ColumnList().endsWith(QStringLiteral("|999\\0\\0.0|1000\\0\\0.0|")));
}
