// TmpSyntheticTest.cpp: the intermediate files of a small exchange written
// by the test, line by line: points, texts given by WRI and by ATR, a line
// of two arcs, a surface with a hole, a surface of two faces, objects
// without geometry, numbers whatever the locale, portions of several
// exchanges and of several batch models, and unsafe class names.
#include "tests/edigeo/SyntheticRecords.h"
#include "tests/edigeo/TmpFixture.h"

#include <QLocale>

using namespace exchangefixture;
using namespace syntheticrecords;
using namespace tmpfixture;

namespace {

const QString kTab = QStringLiteral("\t");

class TmpSynthetic : public ::testing::Test {
protected:
    // Exchange LOTB01, one member T1: a boundary stone with a node and one
    // without, a line of two arcs, a parcel with a hole and one without a
    // face, a section of two faces, a text of the parcel (ATR), a text of its
    // own (WRI), an object whose label and split value would lead out of the
    // temporary folder.
    void SetUp() override
    {
        folder = dir.path();
        Write("E000AB01.THF", {Rec("BOM", "E000AB01.THF"), Rec("LON", "LOTB01"), Rec("DIN", "SE"), Rec("SCN", "SE"),
                               Rec("GON", "SE"), Rec("GDN", "T1"), Rec("GDI", "M_1"), QStringLiteral("EOMT 00:")});
        QStringList dic;
        dic << Object("ID_N_OBJ_H_11_4_0", "H_11_4_0") << Object("ID_N_OBJ_H_11_2_0", "H_11_2_0")
            << Object("ID_N_OBJ_Z_1_0_1", "Z_1_0_1") << Object("ID_N_OBJ_Z_1_0_2", "Z_1_0_2")
            << Object("ID_N_OBJ_Z_1_2_1", "Z_1_2_1") << Object("ID_N_OBJ_Z_1_2_2", "Z_1_2_2")
            << Object("ID_N_OBJ_EVIL", "../../EVIL") << Attribute("IDU") << Attribute("TEX") << Attribute("HEI")
            << Attribute("WRI") << Attribute("ATR") << Attribute("COD", {QStringLiteral("AB/../../x")});
        Write("LOTB01SE.DIC", Member("LOTB01SE.DIC", dic));
        QStringList scd;
        for (const char* a : {"IDU", "TEX", "HEI", "WRI", "ATR", "COD"})
            scd << ModelAttribute(a);
        scd << ModelObject("PARCELLE_id", "ID_N_OBJ_H_11_4_0", "ARE", {"IDU", "TEX"})
            << ModelObject("SECTION_id", "ID_N_OBJ_H_11_2_0", "ARE", {"TEX"})
            << ModelObject("BORNE_id", "ID_N_OBJ_Z_1_0_1", "PCT", {"TEX"})
            << ModelObject("TLINE_id", "ID_N_OBJ_Z_1_0_2", "LIN", {"TEX"})
            << ModelObject("ID_S_OBJ_Z_1_2_1", "ID_N_OBJ_Z_1_2_1", "PCT", {"WRI", "HEI"})
            << ModelObject("ID_S_OBJ_Z_1_2_2", "ID_N_OBJ_Z_1_2_2", "PCT", {"HEI", "ATR"})
            << ModelObject("EVIL_id", "ID_N_OBJ_EVIL", "ARE", {"COD"});
        Write("LOTB01SE.SCD", Member("LOTB01SE.SCD", scd));
        Write("LOTB01SE.GEO", Member("LOTB01SE.GEO", {Rec("REL", "LAMB93")}));
        const QString square1 = QStringLiteral("+10.;+10.;|+20.;+10.;|+20.;+20.;|+10.;+20.;|+10.;+10.;");
        QStringList t1;
        t1 << Node("N1", "+1234.5;+6789.0004;") << Node("N2", "+5.;+6.;")
           << Arc("A1", {"+0.;+0.;", "+1.;+0.;"}) << Arc("A2", {"+2.;+1.;", "+1.;+0.;"})
           << Arc("A3", square1.split(u'|'))
           << Arc("A4", {"+12.;+12.;", "+14.;+12.;", "+14.;+14.;", "+12.;+12.;"})
           << Arc("A5", {"+30.;+30.;", "+31.;+30.;", "+31.;+31.;", "+30.;+30.;"})
           << Arc("A6", {"+40.;+40.;", "+41.;+40.;", "+41.;+41.;", "+40.;+40.;"}) << Face("F1") << Face("F2")
           << Face("F3") << Feature("B1", "BORNE_id", {{"TEX", "1"}}) << Feature("B2", "BORNE_id", {{"TEX", "2"}})
           << Feature("L1", "TLINE_id", {{"TEX", "voie"}})
           << Feature("P1", "PARCELLE_id", {{"IDU", "123000AB0012"}, {"TEX", "12"}})
           << Feature("P2", "PARCELLE_id", {{"IDU", "123000AB0013"}, {"TEX", "13"}})
           << Feature("S1", "SECTION_id", {{"TEX", "AB"}})
           << Feature("X1", "ID_S_OBJ_Z_1_2_2", {{"HEI", "+2.5"}, {"ATR", "L;S;ATT;TEX_id"}})
           << Feature("W1", "ID_S_OBJ_Z_1_2_1", {{"WRI", "Rue: nord"}, {"HEI", "1"}})
           << Feature("E1", "EVIL_id", {{"COD", "AB/../../x"}}) << Link("K1", {"L;M_1;FEA;B1", "L;M_1;PNO;N1"})
           << Link("K2", {"L;M_1;FEA;L1", "L;M_1;PAR;A1", "L;M_1;PAR;A2"})
           << Link("K3", {"L;M_1;FEA;P1", "L;M_1;PFE;F1"}) << Link("K4", {"L;M_1;PFE;F1", "L;M_1;PAR;A3"})
           << Link("K5", {"L;M_1;PFE;F1", "L;M_1;PAR;A4"})
           << Link("K6", {"L;M_1;FEA;S1", "L;M_1;PFE;F2", "L;M_1;PFE;F3"})
           << Link("K7", {"L;M_1;PFE;F2", "L;M_1;PAR;A5"}) << Link("K8", {"L;M_1;PFE;F3", "L;M_1;PAR;A6"})
           << Link("K9", {"L;M_1;FEA;X1", "L;M_1;PNO;N2", "L;M_1;FEA;P1"})
           << Link("K10", {"L;M_1;FEA;W1", "L;M_1;PNO;N2"}) << Link("K11", {"L;M_1;FEA;E1", "L;M_1;PFE;F3"});
        Write("LOTB01T1.VEC", Member("LOTB01T1.VEC", t1));
        thf = folder + QStringLiteral("/E000AB01.THF");
    }

    void Write(const char* name, const QStringList& lines)
    {
        ASSERT_TRUE(WriteLines(folder + u'/' + QLatin1String(name), lines));
    }

    // The lines of the class file of that name in the temporary folder.
    QStringList Lines(const QString& name) const
    {
        QStringList lines;
        LoadTmpFile(temp.Path() + u'/' + name + kTmpExtension, lines);
        return lines;
    }

    QString Id(const cEDIGEO& reader, const char* key) const
    {
        const cDefinition* definition = reader.Classes.FindByKey(QString::fromLatin1(key));
        return definition ? QString::number(definition->Id) : QStringLiteral("none");
    }

    TempFolderScope temp;
    QTemporaryDir dir;
    QString folder, thf;
};

} // namespace

// Every kind of block, as the grammar of TmpFiles.h gives it, with "." as
// decimal separator although the locale writes ",".
TEST_F(TmpSynthetic, BlocksOfEveryKind)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    cEDIGEO reader;
    BatchRead(reader, {{thf, QString()}}, 3);
    QLocale::setDefault(saved);

    EXPECT_EQ(Lines(QStringLiteral("P_Z_1_0_1")),
              QStringList({Id(reader, "Z_1_0_1|2"), "---POINT", "POINT 1234.500 6789.000 0.000", "ATT:1" + kTab,
                           "---VIDE POINT", "ATT:2" + kTab}));
    EXPECT_EQ(Lines(QStringLiteral("L_Z_1_0_2")),
              QStringList({Id(reader, "Z_1_0_2|3"), "---LIGNE", "PLINE", "3", "0.000 0.000", "1.000 0.000",
                           "2.000 1.000", "ATT:voie" + kTab}));
    // The parcel's ring and its hole in one Region; the parcel without a
    // face keeps its row.
    EXPECT_EQ(Lines(QStringLiteral("C_H_11_4_0")),
              QStringList({Id(reader, "H_11_4_0|4"), "---CONTOUR", "Region 2", "5", "10.000 10.000", "20.000 10.000",
                           "20.000 20.000", "10.000 20.000", "10.000 10.000", "4", "12.000 12.000", "14.000 12.000",
                           "14.000 14.000", "12.000 12.000", "ATT:123000AB0012" + kTab + "12" + kTab,
                           "---VIDE CONTOUR", "ATT:123000AB0013" + kTab + "13" + kTab}));
    // Two faces, one object: one Region of two rings and one row.
    EXPECT_EQ(Lines(QStringLiteral("C_H_11_2_0")),
              QStringList({Id(reader, "H_11_2_0|4"), "---CONTOUR", "Region 2", "4", "30.000 30.000", "31.000 30.000",
                           "31.000 31.000", "30.000 30.000", "4", "40.000 40.000", "41.000 40.000", "41.000 41.000",
                           "40.000 40.000", "ATT:AB" + kTab}));
    // The text of the parcel: its own attributes in record order, the ATR
    // one as the parcel's TEX. The text of its own: WRI as TEX.
    EXPECT_EQ(Lines(QStringLiteral("T_H_11_4_0")),
              QStringList({Id(reader, "H_11_4_0|5"), "---TEXTE", "XYZ:5.000 6.000 0.000", "HEI:+2.5", "TEX:12"}));
    EXPECT_EQ(Lines(QStringLiteral("T_Z_1_2_1")),
              QStringList({Id(reader, "Z_1_2_1|5"), "---TEXTE", "XYZ:5.000 6.000 0.000", "TEX:Rue: nord", "HEI:1"}));
    // Points and texts written count as graphics; empty objects are counted
    // apart.
    EXPECT_EQ(reader.GraphicsCreated, 3);
    EXPECT_EQ(reader.TmpObjectsWithoutGeometry, 2);
    // The provisional class of the linked text is gone: no file for it.
    EXPECT_EQ(reader.Classes.FindByKey(QStringLiteral("Z_1_2_2|5")), nullptr);
    EXPECT_FALSE(QFileInfo::exists(temp.Path() + QStringLiteral("/T_Z_1_2_2.TMP")));
}

// What the writer writes, the reader of the layout reads back.
TEST_F(TmpSynthetic, ParsedBackObjectByObject)
{
    cEDIGEO reader;
    BatchRead(reader, {{thf, QString()}}, 2);
    const auto parcels = ObjectsOf(reader, *reader.Classes.FindByKey(QStringLiteral("H_11_4_0|4")));
    ASSERT_EQ(parcels.size(), 2u);
    EXPECT_EQ(parcels[0].kind, stTmpObject::Kind::Surface);
    EXPECT_EQ(parcels[0].parts.size(), 2u);
    EXPECT_EQ(parcels[0].row, QStringLiteral("123000AB0012\t12\t"));
    EXPECT_TRUE(parcels[1].empty);
    EXPECT_TRUE(parcels[1].hasRow);
    const auto texts = ObjectsOf(reader, *reader.Classes.FindByKey(QStringLiteral("Z_1_2_1|5")));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].items, (std::vector<std::pair<QString, QString>>{{"TEX", "Rue: nord"}, {"HEI", "1"}}));
    EXPECT_DOUBLE_EQ(texts[0].point.x, 5.0);
    const auto points = ObjectsOf(reader, *reader.Classes.FindByKey(QStringLiteral("Z_1_0_1|2")));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0].point.y, 6789.0);
}

// Lines that break the layout are refused with their number.
TEST(TmpLayout, MalformedLinesAreNamed)
{
    struct Case {
        const char* name;
        QStringList lines;
        int line;
    };
    const Case cases[] = {
        {"unknown marker", {"3", "---CERCLE"}, 2},
        {"point without its line", {"3", "---POINT", "ATT:1\t"}, 3},
        {"comma decimal", {"3", "---POINT", "POINT 1,5 2 0"}, 3},
        {"region without rings", {"3", "---CONTOUR", "Region 0"}, 3},
        {"ring cut short", {"3", "---CONTOUR", "Region 1", "3", "0.000 0.000"}, 6},
        {"line without part", {"3", "---LIGNE", "PLINE", "ATT:x"}, 4},
        {"text item without code", {"3", "---TEXTE", "XYZ:1 2 3", "texte"}, 4},
    };
    for (const Case& c : cases) {
        std::vector<stTmpObject> objects;
        QString error;
        EXPECT_FALSE(ParseTmpLines(c.lines, objects, &error)) << c.name;
        EXPECT_TRUE(error.startsWith(QStringLiteral("ligne %1 :").arg(c.line))) << c.name << ": " << error.toStdString();
    }
}

// Two exchanges of one reading: one portion each, in reading order.
TEST_F(TmpSynthetic, ExchangesOfOneReadingAppend)
{
    cEDIGEO reader;
    BatchRead(reader, {{thf, QString()}, {thf, QString()}}, 3);
    const cDefinition& points = *reader.Classes.FindByKey(QStringLiteral("Z_1_0_1|2"));
    EXPECT_EQ(Portions(reader, points), QList<int>({points.Id, points.Id}));
    EXPECT_EQ(ObjectsOf(reader, points).size(), 4u);
}

// A second batch model (Reset, then its own reading) starts every class file
// afresh: the first model's objects are not exported again.
TEST_F(TmpSynthetic, SecondBatchModelStartsTheFilesAgain)
{
    cEDIGEO reader;
    BatchRead(reader, {{thf, QString()}, {thf, QString()}}, 3);
    BatchRead(reader, {{thf, QString()}}, 3);
    const cDefinition& parcels = *reader.Classes.FindByKey(QStringLiteral("H_11_4_0|4"));
    EXPECT_EQ(Portions(reader, parcels), QList<int>({parcels.Id}));
    EXPECT_EQ(ObjectsOf(reader, parcels).size(), 2u);
}

// The objects kept for the MIF/MID export are those the files read back as,
// after one exchange, two appended, and a second model written over them
// (texts with a colon in their value, rows, empty objects); a file changed
// since it was written, or after a Reset, is read again.
TEST_F(TmpSynthetic, KeptObjectsAreTheFilesReadBackUntilAFileChanges)
{
    cEDIGEO reader;
    int kept = 0;
    for (const QList<Lot>& lots : {QList<Lot>{{thf, QString()}}, QList<Lot>{{thf, QString()}, {thf, QString()}},
                                   QList<Lot>{{thf, QString()}}}) {
        BatchRead(reader, lots, 3);
        ExpectKeptAsRead(reader, kept);
        EXPECT_EQ(kept, int(reader.Classes.InKeyOrder().size()));
    }
    const cDefinition& parcels = *reader.Classes.FindByKey(QStringLiteral("H_11_4_0|4"));
    const QString path = reader.TmpFileOf(parcels);
    ASSERT_TRUE(reader.KeptTmpObjects(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(file.seek(bytes.lastIndexOf('\t')) && file.write("X") == 1);
    file.close();
    EXPECT_FALSE(reader.KeptTmpObjects(path));
    const QString points = reader.TmpFileOf(*reader.Classes.FindByKey(QStringLiteral("Z_1_0_1|2")));
    ASSERT_TRUE(reader.KeptTmpObjects(points));
    reader.Reset();
    EXPECT_FALSE(reader.KeptTmpObjects(points));
}

// A link planted at a class file's name is replaced by the file at the next
// writing, its target untouched; a link put in place of a written file is
// never taken for it, even to a copy of its bytes.
TEST_F(TmpSynthetic, LinksAtClassFileNamesAreReplacedAndNeverTakenForTheFile)
{
    cEDIGEO reader;
    BatchRead(reader, {{thf, QString()}}, 3);
    const QString path = reader.TmpFileOf(*reader.Classes.FindByKey(QStringLiteral("Z_1_0_1|2")));
    const QString outside = dir.filePath(QStringLiteral("outside.txt"));
    ASSERT_TRUE(WriteBytes(outside, "x"));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(outside, path));

    BatchRead(reader, {{thf, QString()}}, 3);
    const cDefinition& points = *reader.Classes.FindByKey(QStringLiteral("Z_1_0_1|2"));
    ASSERT_EQ(reader.TmpFileOf(points), path);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(Portions(reader, points), QList<int>({points.Id}));
    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("x"));
    ASSERT_TRUE(reader.KeptTmpObjects(path));

    const QString copy = dir.filePath(QStringLiteral("copy.TMP"));
    ASSERT_TRUE(QFile::copy(path, copy));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(copy, path));
    EXPECT_FALSE(reader.KeptTmpObjects(path));
}

// Building a reader deletes the intermediate files left in the folder,
// whatever the case of their extension, and nothing else.
TEST_F(TmpSynthetic, ConstructionPurgesEveryCase)
{
    for (const char* name : {"A.TMP", "b.Tmp", "c.tmp", "d.txt", "e.TMP.txt"})
        ASSERT_TRUE(WriteBytes(temp.Path() + u'/' + QLatin1String(name), "x"));
    cEDIGEO reader;
    EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Files, QDir::Name), QStringList({"d.txt", "e.TMP.txt"}));
}

// A label and a split value read from the exchange cannot lead out of the
// temporary folder: the class name keeps safe characters only.
TEST_F(TmpSynthetic, UnsafeClassNamesStayInTheFolder)
{
    cEDIGEO reader;
    BatchRead(reader, {{thf, QString()}}, 3);
    cDefinition* evil = nullptr;
    for (cDefinition* definition : reader.Classes.InKeyOrder())
        if (definition->LAB == QLatin1String("../../EVIL"))
            evil = definition;
    ASSERT_NE(evil, nullptr);
    EXPECT_EQ(evil->ATTV, QStringLiteral("AB/../../x"));
    const QString name = evil->GetName();
    EXPECT_TRUE(name.startsWith(QStringLiteral("C_______EVIL_COD_AB_______x_"))) << name.toStdString();
    const QString path = reader.TmpFileOf(*evil);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(temp.Path()).absoluteFilePath());
    EXPECT_EQ(ObjectsOf(reader, *evil).size(), 1u);
    EXPECT_EQ(QDir(temp.Path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

// Safe names: the characters kept, the digest that keeps replaced names
// apart, the length cap.
TEST(SafeFileBaseName, KeepsSafeCharactersOnly)
{
    EXPECT_EQ(SafeFileBaseName(QStringLiteral("C_E_2_1_0_DUR_01")), QStringLiteral("C_E_2_1_0_DUR_01"));
    EXPECT_EQ(SafeFileBaseName(QStringLiteral("a-b_C9")), QStringLiteral("a-b_C9"));
    EXPECT_EQ(SafeFileBaseName(QString()), QStringLiteral("_"));
    const QString dots = SafeFileBaseName(QStringLiteral(".."));
    EXPECT_TRUE(dots.startsWith(QStringLiteral("___"))) << dots.toStdString();
    EXPECT_NE(SafeFileBaseName(QStringLiteral("A/B")), SafeFileBaseName(QStringLiteral("A\\B")));
    EXPECT_NE(SafeFileBaseName(QStringLiteral("A/B")), QStringLiteral("A_B"));
    const QString nul = SafeFileBaseName(QStringLiteral("A") + QChar(0) + QStringLiteral("B"));
    EXPECT_FALSE(nul.contains(QChar(0)));
    const QString longName = SafeFileBaseName(QString(300, u'X'));
    EXPECT_EQ(longName.size(), kMaxSafeNameLength);
    EXPECT_NE(longName, SafeFileBaseName(QString(301, u'X')));
}
