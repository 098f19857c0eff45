// MifTmpTest.cpp: the MIF/MID export of the reduced reading modes, from the
// per-class intermediate files: the block rules as a table of small
// hand-written files (objects, rows, texts, broken files), the reader's
// fixture files of sheet 38004-0B02, and every shared exchange read in
// mode 3, whose pairs GDAL reads as it reads those of the same exchange
// drawn in mode 1 and exported from the drawing.
#include "tests/edigeo/DrawingFixture.h"
#include "tests/edigeo/TmpFixture.h"
#include "tests/export_gis/mif/MifFixture.h"

#include "edigeo/TmpFiles.h"
#include "platform/TextCodec.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

using namespace miffixture;

namespace {

// Runs the MIF/MID export over class files that are written by hand, copied from fixtures or
// produced by reading a whole exchange. A test declares its classes on the reader, puts each file
// at the path the reader gives for it, calls Export, then compares the pairs listed in run->Writer
// with the lines on disk or with the features GDAL reads. Reader, feedback, output folder and run
// are state shared through the base fixture, so classes, types and files have to be in place
// before Export. CompareWithDrawing instead exports one exchange twice, with a new reader for the
// second pass, and matches the two sets feature by feature.
const QString kClause = QStringLiteral("CoordSys Earth Projection 3, 33, \"m\", 3, 46.5, 44, 49, 700000, 6600000");

// The lines of a file after its "Data" line (the objects of a MIF file), or
// all of them.
QStringList LinesOf(const QString& path, bool afterData = false)
{
    // The line feed that ends a file leaves one empty string after the split. That one is dropped
    // so the list size is the number of lines; an empty line elsewhere stays and makes a
    // comparison fail.
    QStringList lines = platform::FromAnsi(ReadBytes(path)).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (afterData) {
        // A file without its "Data" line gives an empty list, so a damaged header shows up as
        // missing objects and not as header lines taken for objects.
        const qsizetype data = lines.indexOf(QStringLiteral("Data"));
        lines = data < 0 ? QStringList() : lines.mid(data + 1);
    }
    return lines;
}

// An intermediate file as the reader writes it: Windows-1252, CR LF.
void WriteTmp(const QString& path, const QStringList& lines)
{
    // The file is opened without the Text flag, so the CR LF written below reaches the disk as it
    // is on every platform. A failed ASSERT leaves this helper only; the calling test goes on.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& line : lines)
        file.write(platform::ToAnsi(line) + "\r\n");
}

class MifTmpTest : public MifTest {
protected:
    // The base set-up comes first because the reader is used right after it. Mode 3 is the default
    // of all tests here; CompareWithDrawing sets its own modes.
    void SetUp() override
    {
        MifTest::SetUp();
        reader->SetMode(3);
    }

    // A class of the reduced modes: it has objects (the grid shows it).
    cDefinition* TmpClass(const QString& label, int kind, const QString& spec, const QString& text)
    {
        cDefinition* definition = AddClass(label, kind, spec, text);
        definition->ObjectCount = 1;
        return definition;
    }
    // The path is asked of the reader at each call, so a test writes its file exactly where the
    // reader will point the export. Two classes of the same label but of kinds 4 and 5 have to get
    // different paths, which PairsOfARow relies on.
    QString TmpPath(const cDefinition* definition) const { return reader->TmpFileOf(*definition); }
    void CompareWithDrawing(const exchangefixture::RealExchange& exchange, int mode);

    // As a member it exists before SetUp and until after TearDown, so the class files stay in
    // place for the whole test.
    tmpfixture::TempFolderScope temp;
};

// ---- The block rules

struct BlockCase {
    // Also used as the test name, so it must be unique in the table and hold only letters, digits
    // and underscores.
    const char* name;
    int kind;                 // class kind: 2 point, 3 line, 4 surface, 5 text
    QStringList lines;        // the class file
    QStringList mif;          // objects of the pair (after "Data")
    QStringList mid;          // rows of the pair
    // Compared by its start, because a full line can go on with a path and a line number that
    // differ from run to run. Left empty, nothing is checked about the reports.
    QString report;           // a report line expected (start), or ""
    // Changes the options before the export. The empty default lets most rows of the table leave
    // it out.
    std::function<void(stMifParameters&)> set = [](stMifParameters&) {};
};

// googletest finds this by argument lookup and prints the case name in its messages in place of a
// dump of the structure.
void PrintTo(const BlockCase& c, std::ostream* out)
{
    *out << c.name;
}

// A ring as both files write it: the vertex count, then one vertex per line. The same lines serve
// as input and as expected output, so they also check that rings pass through unchanged. The first
// vertex is not repeated at the end.
const QStringList kSquare{QStringLiteral("4"), QStringLiteral("0.000 0.000"), QStringLiteral("10.000 0.000"),
                          QStringLiteral("10.000 10.000"), QStringLiteral("0.000 10.000")};
// The region with the style lines expected after its rings. The centre is the mean of the four
// vertices: (0 + 10 + 10 + 0) / 4 = 5 on each axis. It must stay below kSquare, which has to be
// initialised first.
const QStringList kSquareRegion = QStringList{QStringLiteral("Region 1")} + kSquare
                                  + QStringList{QStringLiteral("  Pen (1,2,0)"), QStringLiteral("  Brush (1,0,16777215)"),
                                                QStringLiteral("  Center 5.000 5.000")};

// A text block at (100, 200) with the items given, after its XYZ line.
QStringList TextBlock(const QStringList& items)
{
    // The result is a whole file, with the "7" line first, so a second block added to it starts
    // directly at its "---TEXTE" line. Counted from 0, the XYZ line has index 2.
    return QStringList{QStringLiteral("7"), QStringLiteral("---TEXTE"), QStringLiteral("XYZ:100.000 200.000 0.000")} + items;
}

// The four lines of a text object. The box is passed as text, with its two spaces after the first
// number, since the comparison is made on whole lines.
QStringList TextObject(const QString& text, const QString& box, const QString& justify, const QString& angle)
{
    // For "AB" of height 2 at (100, 200) the box is 2 characters x 2 = 4 wide and 2 high. Turned
    // by 90 degrees it covers x 98 to 100 and y 200 to 204; the expected box starts at that lower
    // left corner (98, 200) but keeps the unturned size, hence 98 200 102 202. "ABC" of height 1
    // at 180 degrees starts at (100 - 3, 200 - 1) = (97, 199) in the same way.
    return {QStringLiteral("TEXT \"") + text + u'"', box, justify, QStringLiteral("Angle ") + angle};
}

// Object n of the .MIF belongs to row n of the .MID, and the cases hold both sides to it: a point
// without ATT line still gets an empty row, and an object marked VIDE loses its row along with its
// geometry. In a broken file the objects before the break are kept and the unfinished one leaves
// neither object nor row. With two faces the expected centre is the mean of the last ring as
// listed, its repeated vertex included: (20 + 22 + 22 + 20) / 4 = 21 and (0 + 0 + 2 + 0) / 4 =
// 0.5.
std::vector<BlockCase> BlockCases()
{
    // Without TextData the texts pair has no .MID, and the expected rows of the text cases would
    // have nothing to be compared with. The angles expected follow the direction (DI3, DI4): (0,
    // 1) gives 90, (-1, 0) gives 180, and (0, 0) or no direction gives 0.
    const auto texts = [](stMifParameters& p) { p.TextData = true; };
    return {
        {"SurfaceWithRow", 4, QStringList{QStringLiteral("7"), QStringLiteral("---CONTOUR"), QStringLiteral("Region 1")} + kSquare
                                  + QStringList{QStringLiteral("ATT:12\tA\t")},
         kSquareRegion, {QStringLiteral("12\t\"A\"")}, {}},
        {"ColonInRowValue", 4, QStringList{QStringLiteral("7"), QStringLiteral("---CONTOUR"), QStringLiteral("Region 1")} + kSquare
                                   + QStringList{QStringLiteral("ATT:3\tRue: nord \"haute\"\t")},
         kSquareRegion, {QStringLiteral("3\t\"Rue: nord \"\"haute\"\"\"")}, {}},
        {"SurfaceOfTwoFacesIsOneRegion", 4,
         QStringList{QStringLiteral("7"), QStringLiteral("---CONTOUR"), QStringLiteral("Region 2")} + kSquare
             + QStringList{QStringLiteral("4"), QStringLiteral("20.000 0.000"), QStringLiteral("22.000 0.000"),
                           QStringLiteral("22.000 2.000"), QStringLiteral("20.000 0.000"), QStringLiteral("ATT:1\tB\t")},
         QStringList{QStringLiteral("Region 2")} + kSquare
             + QStringList{QStringLiteral("4"), QStringLiteral("20.000 0.000"), QStringLiteral("22.000 0.000"),
                           QStringLiteral("22.000 2.000"), QStringLiteral("20.000 0.000"), QStringLiteral("  Pen (1,2,0)"),
                           QStringLiteral("  Brush (1,0,16777215)"), QStringLiteral("  Center 21.000 0.500")},
         {QStringLiteral("1\t\"B\"")}, {}},
        {"PointWithoutRowThenPoint", 2,
         {QStringLiteral("7"), QStringLiteral("---POINT"), QStringLiteral("POINT 1.000 2.000 0.000"), QStringLiteral("---POINT"),
          QStringLiteral("POINT 3.500 -4.000 9.000"), QStringLiteral("ATT:5\tx\t")},
         {QStringLiteral("POINT 1.000 2.000"), QStringLiteral("SYMBOL (51,255,5)"), QStringLiteral("POINT 3.500 -4.000"),
          QStringLiteral("SYMBOL (51,255,5)")},
         {QStringLiteral("\t\"\""), QStringLiteral("5\t\"x\"")}, {}},
        {"LineOfTwoPartsIsOneObject", 3,
         {QStringLiteral("7"), QStringLiteral("---LIGNE"), QStringLiteral("PLINE"), QStringLiteral("2"), QStringLiteral("0.000 0.000"),
          QStringLiteral("1.000 1.000"), QStringLiteral("3"), QStringLiteral("5.000 5.000"), QStringLiteral("6.000 6.000"),
          QStringLiteral("7.000 5.000"), QStringLiteral("ATT:8\ty\t")},
         {QStringLiteral("PLINE MULTIPLE 2"), QStringLiteral("2"), QStringLiteral("0.000 0.000"), QStringLiteral("1.000 1.000"),
          QStringLiteral("3"), QStringLiteral("5.000 5.000"), QStringLiteral("6.000 6.000"), QStringLiteral("7.000 5.000"),
          QStringLiteral("  Pen (1,2,0)")},
         {QStringLiteral("8\t\"y\"")}, {}},
        {"EmptyObjectSkippedAndCounted", 4,
         QStringList{QStringLiteral("7"), QStringLiteral("---VIDE CONTOUR"), QStringLiteral("ATT:2\tC\t"), QStringLiteral("---CONTOUR"),
                     QStringLiteral("Region 1")}
             + kSquare + QStringList{QStringLiteral("ATT:12\tA\t")},
         kSquareRegion, {QStringLiteral("12\t\"A\"")}, QStringLiteral("Objets sans géométrie ignorés : 1")},
        {"HeaderLinesBetweenBlocks", 2,
         {QStringLiteral("7"), QStringLiteral("---POINT"), QStringLiteral("POINT 1.000 2.000 0.000"), QStringLiteral("ATT:1\ta\t"),
          QStringLiteral("8"), QStringLiteral("---POINT"), QStringLiteral("POINT 3.000 4.000 0.000"), QStringLiteral("ATT:2\tb\t")},
         {QStringLiteral("POINT 1.000 2.000"), QStringLiteral("SYMBOL (51,255,5)"), QStringLiteral("POINT 3.000 4.000"),
          QStringLiteral("SYMBOL (51,255,5)")},
         {QStringLiteral("1\t\"a\""), QStringLiteral("2\t\"b\"")}, {}},
        {"FileCutInsideABlock", 4,
         QStringList{QStringLiteral("7"), QStringLiteral("---CONTOUR"), QStringLiteral("Region 1")} + kSquare
             + QStringList{QStringLiteral("ATT:12\tA\t"), QStringLiteral("---CONTOUR"), QStringLiteral("Region 1"), QStringLiteral("4"),
                           QStringLiteral("0.000 0.000")},
         kSquareRegion, {QStringLiteral("12\t\"A\"")}, QStringLiteral("Fichier ")},
        {"LineThatIsNoCoordinate", 2,
         {QStringLiteral("7"), QStringLiteral("---POINT"), QStringLiteral("POINT 1.000 2.000 0.000"), QStringLiteral("---POINT"),
          QStringLiteral("POINT 1,5 2,5 0")},
         {QStringLiteral("POINT 1.000 2.000"), QStringLiteral("SYMBOL (51,255,5)")}, {QStringLiteral("\t\"\"")},
         QStringLiteral("Fichier ")},
        {"TextAngleFromDirection", 5,
         TextBlock({QStringLiteral("HEI:+2.000000"), QStringLiteral("DI3:+0.000000"), QStringLiteral("DI4:+1.000000"),
                    QStringLiteral("TEX:AB")}),
         TextObject(QStringLiteral("AB"), QStringLiteral("98.000  200.000 102.000 202.000"), QStringLiteral("Justify Left"),
                    QStringLiteral("90.000")),
         {QStringLiteral("\"AB\"")}, {}, texts},
        {"TextWithoutDirectionIsHorizontal", 5,
         TextBlock({QStringLiteral("HEI:+2.000000"), QStringLiteral("TEX:AB")}),
         TextObject(QStringLiteral("AB"), QStringLiteral("100.000  200.000 104.000 202.000"), QStringLiteral("Justify Left"),
                    QStringLiteral("0.000")),
         {QStringLiteral("\"AB\"")}, {}, texts},
        {"TextOfZeroDirectionIsHorizontal", 5,
         TextBlock({QStringLiteral("HEI:+2.000000"), QStringLiteral("DI3:+0.000000"), QStringLiteral("DI4:+0.000000"),
                    QStringLiteral("TEX:AB")}),
         TextObject(QStringLiteral("AB"), QStringLiteral("100.000  200.000 104.000 202.000"), QStringLiteral("Justify Left"),
                    QStringLiteral("0.000")),
         {QStringLiteral("\"AB\"")}, {}, texts},
        {"TextWithoutHeightIsOneHigh", 5, TextBlock({QStringLiteral("DI3:-1.000000"), QStringLiteral("DI4:+0.000000"),
                                                     QStringLiteral("TEX:ABC")}),
         TextObject(QStringLiteral("ABC"), QStringLiteral("97.000  199.000 100.000 200.000"), QStringLiteral("Justify Left"),
                    QStringLiteral("180.000")),
         {QStringLiteral("\"ABC\"")}, {}, texts},
        {"TextCentred", 5, TextBlock({QStringLiteral("HEI:1"), QStringLiteral("HTA:3"), QStringLiteral("VTA:2"), QStringLiteral("TEX:A")}),
         TextObject(QStringLiteral("A"), QStringLiteral("100.000  200.000 101.000 201.000"), QStringLiteral("Justify Center"),
                    QStringLiteral("0.000")),
         {QStringLiteral("\"A\"")}, {}, texts},
        {"TextRight", 5, TextBlock({QStringLiteral("HEI:1"), QStringLiteral("HTA:4"), QStringLiteral("VTA:6"), QStringLiteral("TEX:A")}),
         TextObject(QStringLiteral("A"), QStringLiteral("100.000  200.000 101.000 201.000"), QStringLiteral("Justify Right"),
                    QStringLiteral("0.000")),
         {QStringLiteral("\"A\"")}, {}, texts},
        {"TextLeftForOtherAlignments", 5,
         TextBlock({QStringLiteral("HEI:1"), QStringLiteral("HTA:2"), QStringLiteral("VTA:2"), QStringLiteral("TEX:A")}),
         TextObject(QStringLiteral("A"), QStringLiteral("100.000  200.000 101.000 201.000"), QStringLiteral("Justify Left"),
                    QStringLiteral("0.000")),
         {QStringLiteral("\"A\"")}, {}, texts},
        {"ColonInText", 5, TextBlock({QStringLiteral("HEI:1"), QStringLiteral("TEX:Rue: nord")}),
         TextObject(QStringLiteral("Rue: nord"), QStringLiteral("100.000  200.000 109.000 201.000"), QStringLiteral("Justify Left"),
                    QStringLiteral("0.000")),
         {QStringLiteral("\"Rue: nord\"")}, {}, texts},
        // Texts in the data table without separate graphic file: every text
        // of the texts pair still gets its row.
        {"TextRowsWithoutTextsApart", 5,
         TextBlock({QStringLiteral("HEI:1"), QStringLiteral("TEX:12")}) + QStringList{QStringLiteral("---TEXTE"),
                                                                               QStringLiteral("XYZ:1.000 2.000 0.000"),
                                                                               QStringLiteral("TEX:13")},
         TextObject(QStringLiteral("12"), QStringLiteral("100.000  200.000 102.000 201.000"), QStringLiteral("Justify Left"),
                    QStringLiteral("0.000"))
             + TextObject(QStringLiteral("13"), QStringLiteral("1.000  2.000 3.000 3.000"), QStringLiteral("Justify Left"),
                          QStringLiteral("0.000")),
         {QStringLiteral("\"12\""), QStringLiteral("\"13\"")}, {},
         [](stMifParameters& p) {
             // This function takes the place of the shared one above, so it has to ask for the
             // rows itself.
             p.TextData = true;
             p.TextsApart = false;
         }},
    };
}

// Adds the table parameter to the common fixture, so each case starts from a new reader set to
// mode 3.
class MifTmpBlocks : public MifTmpTest, public ::testing::WithParamInterface<BlockCase> {};

// Each case goes through the same path: one class, one file, one export, then the pair, its
// objects, its rows, the reports and the line ends.
TEST_P(MifTmpBlocks, WritesTheObjectsAndRows)
{
    const BlockCase& c = GetParam();
    // The types decide how a value is written in the row: NUM goes out bare and NOM in quotes, so
    // "ATT:12 A" becomes 12 and "A". They are set before the class whose columns use them.
    SetType(QStringLiteral("NUM"), u'I');
    SetType(QStringLiteral("NOM"), u'A');
    // A text class is declared without columns; the row of a text holds its string. For the other
    // kinds the order NUM, NOM is that of the tab-separated values of the ATT line.
    cDefinition* definition =
        TmpClass(QStringLiteral("X_1_0"), c.kind, c.kind == 5 ? QString() : QStringLiteral("NUM\\5\\0|NOM\\20\\0|"),
                 QStringLiteral("Objet"));
    WriteTmp(TmpPath(definition), c.lines);
    stMifParameters options;
    c.set(options);
    Export(options, QString(), kClause);
    // Stops here on a wrong count, because front() of an empty vector is undefined.
    ASSERT_EQ(run->Writer.Pairs.size(), 1u);
    const stMifPair& pair = run->Writer.Pairs.front();
    EXPECT_EQ(pair.Texts, c.kind == 5);
    // With the default options only the texts pair carries a suffix, which keeps it apart from the
    // class pair of the same name.
    EXPECT_EQ(QFileInfo(pair.MifName).fileName(), c.kind == 5 ? QStringLiteral("Objet (Textes).MIF") : QStringLiteral("Objet.MIF"));
    // Only the objects are compared; the header before "Data" is left to other tests. The .MID has
    // no header and is compared whole.
    EXPECT_EQ(LinesOf(pair.MifName, true), c.mif);
    EXPECT_EQ(LinesOf(pair.MidName), c.mid);
    if (!c.report.isEmpty()) {
        // The message has to reach both lists of the feedback, the reports and the details. On
        // failure the reports received are printed, since the missing line alone would tell
        // little.
        EXPECT_TRUE(std::any_of(feedback.reports.begin(), feedback.reports.end(),
                                [&](const QString& line) { return line.startsWith(c.report); }))
            << feedback.reports.join(u'\n').toStdString();
        EXPECT_TRUE(std::any_of(feedback.details.begin(), feedback.details.end(),
                                [&](const QString& line) { return line.startsWith(c.report); }));
    }
    // The input has CR LF, so a carriage return kept from it would show here. Joining the two
    // files also catches a .MID that begins with an empty line, as the .MIF ends with a line feed.
    const QByteArray bytes = ReadBytes(pair.MifName) + ReadBytes(pair.MidName);
    EXPECT_FALSE(bytes.contains('\r') || bytes.contains("\n\n"));
}

INSTANTIATE_TEST_SUITE_P(Blocks, MifTmpBlocks, ::testing::ValuesIn(BlockCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The broken file's report line names its file and line.
TEST_F(MifTmpTest, BrokenFileLineNamesTheLine)
{
    cDefinition* definition = TmpClass(QStringLiteral("X_1_0"), 2, QString(), QStringLiteral("Objet"));
    WriteTmp(TmpPath(definition), {QStringLiteral("7"), QStringLiteral("---POINT"), QStringLiteral("POINT 1.000 2.000 0.000"),
                                   QStringLiteral(""), QStringLiteral("---POINT"), QStringLiteral("POINT 3.000 4.000 0.000")});
    Export(stMifParameters{});
    // The whole list is compared, so the break is reported once. The message ends with the line at
    // fault, here empty, which is why nothing follows the last colon.
    EXPECT_EQ(feedback.reports.filter(QStringLiteral("illisible")),
              QStringList{QStringLiteral("Fichier ") + TmpPath(definition) + QStringLiteral(" illisible à partir de la ligne 4 : ")});
    EXPECT_EQ(LinesOf(run->Writer.Pairs.front().MifName, true),
              (QStringList{QStringLiteral("POINT 1.000 2.000"), QStringLiteral("SYMBOL (51,255,5)")}));
}

// The texts pair: no .MID without TextData, only one text file per row, and
// nothing without SendTexts; a label whose files are all missing opens no
// pair; the kind suffixes with KindSuffix, never the name table.
TEST_F(MifTmpTest, PairsOfARow)
{
    // Surfaces and texts share one label, so they belong to the same row and are expected as two
    // pairs of one name.
    cDefinition* surfaces = TmpClass(QStringLiteral("H_11_4_0"), 4, QString(), QStringLiteral("Parcelle"));
    cDefinition* texts = TmpClass(QStringLiteral("H_11_4_0"), 5, QString(), QStringLiteral("Parcelle"));
    TmpClass(QStringLiteral("I_2_4_0"), 2, QString(), QStringLiteral("Borne")); // no file
    WriteTmp(TmpPath(surfaces), QStringList{QStringLiteral("7"), QStringLiteral("---CONTOUR"), QStringLiteral("Region 1")} + kSquare);
    WriteTmp(TmpPath(texts), TextBlock({QStringLiteral("TEX:1")}));

    stMifParameters options;
    // Both options are turned on together to show that the first changes the file names while the
    // second adds no file here.
    options.KindSuffix = true;
    options.NameTable = true;
    Export(options, QStringLiteral("a"));
    QStringList names;
    for (const stMifPair& pair : run->Writer.Pairs)
        names << QFileInfo(pair.MifName).fileName() + u'|' + QFileInfo(pair.MidName).fileName();
    // The entry of the texts ends at the bar because its MidName is empty: the pair has no .MID,
    // and no name is kept for one.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Parcelle (Surf).MIF|Parcelle (Surf).MID"),
                                  QStringLiteral("Parcelle (Textes).MIF|")}));
    // The exact list of files also shows that the class "Borne", whose file is missing, left
    // nothing behind, not even an empty pair.
    EXPECT_EQ(FilesUnder(Out(QStringLiteral("a"))),
              (QStringList{QStringLiteral("Parcelle (Surf).MID"), QStringLiteral("Parcelle (Surf).MIF"),
                           QStringLiteral("Parcelle (Textes).MIF")}));
    // The class pair without columns numbers its rows.
    EXPECT_EQ(LinesOf(Out(QStringLiteral("a/Parcelle (Surf).MID"))), QStringList{QStringLiteral("1")});
    // A MIF file needs at least one column, so without TextData the texts get a numbering column
    // in the header.
    EXPECT_TRUE(LinesOf(Out(QStringLiteral("a/Parcelle (Textes).MIF"))).contains(QStringLiteral("  NO  Integer")));

    // The options start again from their defaults, and each export has its own folder, so files of
    // the previous one cannot be taken for new ones. Without KindSuffix the name is plain
    // "Parcelle".
    options = {};
    options.SendTexts = false;
    Export(options, QStringLiteral("b"));
    EXPECT_EQ(FilesUnder(Out(QStringLiteral("b"))), (QStringList{QStringLiteral("Parcelle.MID"), QStringLiteral("Parcelle.MIF")}));

    options = {};
    options.TextData = true;
    Export(options, QStringLiteral("c"));
    const QStringList header = LinesOf(Out(QStringLiteral("c/Parcelle (Textes).MIF")));
    EXPECT_TRUE(header.contains(QStringLiteral("  TEXTE  Char(254)")));
    EXPECT_EQ(LinesOf(Out(QStringLiteral("c/Parcelle (Textes).MID"))), QStringList{QStringLiteral("\"1\"")});
}

// A cancel while a file is read stops it at the next object: the pair keeps
// what was written, the texts are not written.
TEST_F(MifTmpTest, CancelStopsAtTheNextObject)
{
    // The cancel below is counted in progress positions, so progress is turned on for this test.
    reader->ShowProgress = 1;
    cDefinition* points = TmpClass(QStringLiteral("H_11_8_0"), 2, QString(), QStringLiteral("Borne"));
    cDefinition* texts = TmpClass(QStringLiteral("H_11_8_0"), 5, QString(), QStringLiteral("Borne"));
    QStringList lines{QStringLiteral("7")};
    // The abscissa is the index of the point (0.000, 1.000, 2.000), which tells which objects were
    // written before the stop.
    for (int i = 0; i < 3; ++i)
        lines << QStringLiteral("---POINT") << QStringLiteral("POINT %1.000 0.000 0.000").arg(i);
    WriteTmp(TmpPath(points), lines);
    WriteTmp(TmpPath(texts), TextBlock({QStringLiteral("TEX:1")}));
    // The cancel comes with the first position, that of object 0. This object is still completed,
    // so its geometry and symbol are both in the file, and the reading ends before object 1.
    feedback.cancelAfterPositions = 1;
    Export(stMifParameters{});
    EXPECT_TRUE(run->Cancelled);
    // A single pair shows that the texts were not even opened, although their file exists.
    ASSERT_EQ(run->Writer.Pairs.size(), 1u);
    EXPECT_EQ(LinesOf(run->Writer.Pairs.front().MifName, true),
              (QStringList{QStringLiteral("POINT 0.000 0.000"), QStringLiteral("SYMBOL (51,255,5)")}));
}

// Bar 2 counts the lines of each file read: its maximum is the number of
// lines of the file, and it moves to the first line of each object, the
// identity and data lines counted.
TEST_F(MifTmpTest, BarTwoCountsTheLinesOfEachFile)
{
    reader->ShowProgress = 1;
    cDefinition* points = TmpClass(QStringLiteral("H_11_8_0"), 2, QString(), QStringLiteral("Borne"));
    cDefinition* texts = TmpClass(QStringLiteral("H_11_8_0"), 5, QString(), QStringLiteral("Borne"));
    // Counted from 0, the three "---POINT" lines have the indexes 1, 4 and 7. The "8" line at
    // index 6 belongs to no object but still counts, so the last object is at 7 and not at 6.
    WriteTmp(TmpPath(points), {QStringLiteral("7"), QStringLiteral("---POINT"), QStringLiteral("POINT 1.000 2.000 0.000"),
                               QStringLiteral("ATT:a\t"), QStringLiteral("---POINT"),
                               QStringLiteral("POINT 3.000 4.000 0.000"), QStringLiteral("8"), QStringLiteral("---POINT"),
                               QStringLiteral("POINT 5.000 6.000 0.000")});
    // Four lines from TextBlock and three more make 7, with objects at 1 and 4.
    WriteTmp(TmpPath(texts), TextBlock({QStringLiteral("TEX:a")})
                                 + QStringList{QStringLiteral("---TEXTE"), QStringLiteral("XYZ:1.000 2.000 0.000"),
                                               QStringLiteral("TEX:b")});
    Export(stMifParameters{});
    // Maximum and positions start again with each file: 9 and then 7 for the maxima, 1, 4, 7 and
    // then 1, 4 for the moves.
    EXPECT_EQ(feedback.maxima, (QList<int>{9, 7}));
    EXPECT_EQ(feedback.moves, (QList<int>{1, 4, 7, 1, 4}));
}

// A link planted in the temporary folder under a class file's name is not
// followed: nothing is read from where it leads, no pair is made.
TEST_F(MifTmpTest, LinkInPlaceOfAClassFileIsNotRead)
{
    cDefinition* points = TmpClass(QStringLiteral("H_11_8_0"), 2, QString(), QStringLiteral("Borne"));
    const QString elsewhere = output.filePath(QStringLiteral("elsewhere.txt"));
    // The target is a well-formed file, so following the link would give a pair and fail the test.
    // It lies beside the "out" folder and not in it, so it does not count among the exported
    // files.
    WriteTmp(elsewhere, {QStringLiteral("7"), QStringLiteral("---POINT"), QStringLiteral("POINT 1.000 2.000 0.000")});
    // If the link cannot be made the test must stop, because the class would then simply have no
    // file and the checks below would pass for the wrong reason.
    ASSERT_TRUE(QFile::link(elsewhere, QDir(temp.Path()).filePath(points->GetName() + QStringLiteral(".TMP"))));
    Export(stMifParameters{}, QStringLiteral("out"));
    EXPECT_TRUE(run->Writer.Pairs.empty());
    EXPECT_TRUE(FilesUnder(Out(QStringLiteral("out"))).isEmpty());
}

// WriteTmpText alone: one block into the open pair, the index of the next.
TEST_F(MifTmpTest, WriteTmpTextAnswersTheNextBlock)
{
    cDefinition* texts = TmpClass(QStringLiteral("H_11_4_0"), 5, QString(), QStringLiteral("Parcelle"));
    // Export is not called here, so the run is built by hand and its writer gets the folder and
    // options directly. The pair must be open before the first block is written.
    run = std::make_unique<cMifExport>(*reader, feedback);
    run->Writer.OutputFolder = output.path();
    run->Writer.Options.TextData = true;
    ASSERT_EQ(run->Writer.OpenTextFiles(QStringLiteral("T"), texts), 0);
    const QStringList lines{QStringLiteral("7"), QStringLiteral("---TEXTE"), QStringLiteral("XYZ:1.000 2.000 0.000"),
                            QStringLiteral("TEX:a"), QStringLiteral("---TEXTE"), QStringLiteral("XYZ:3.000 4.000 0.000"),
                            QStringLiteral("TEX:b")};
    // The index passed is that of the line after "---TEXTE". The answer 4 is the next "---TEXTE"
    // line, so the caller adds 1 to go on at 5; the answer 7 is the size of the list, which ends
    // the loop.
    EXPECT_EQ(run->WriteTmpText(lines, 2), 4);
    EXPECT_EQ(run->WriteTmpText(lines, 5), 7);
    // The files are closed first so that their rows are on disk when they are read back.
    run->Writer.CloseFiles();
    EXPECT_EQ(LinesOf(Out(QStringLiteral("T.MID"))), (QStringList{QStringLiteral("\"a\""), QStringLiteral("\"b\"")}));
}

// The reader's fixture files of sheet 38004-0B02: what each gives, read back
// by GDAL, under the French locale.
TEST_F(MifTmpTest, FixtureOfTheReaderReadsInGdal)
{
    const QDir fixture(QStringLiteral(VELQUEN_TEST_SOURCE_DIR "/../edigeo/fixtures/tmp-38004-0B02"));
    ASSERT_TRUE(fixture.exists()) << fixture.path().toStdString();
    SetType(QStringLiteral("IDU"), u'A');
    SetType(QStringLiteral("SUPF"), u'R');
    cDefinition* points = TmpClass(QStringLiteral("H_11_8_0"), 2, QString(), QStringLiteral("Borne"));
    cDefinition* lines = TmpClass(QStringLiteral("A_1_0_5"), 3, QString(), QStringLiteral("Zone"));
    cDefinition* section = TmpClass(QStringLiteral("H_11_1_0"), 4, QString(), QStringLiteral("Section"));
    cDefinition* parcels = TmpClass(QStringLiteral("H_11_4_0"), 4, QStringLiteral("COAR\\1\\0|IDU\\12\\0|INDP\\40\\0|SUPF\\10\\2|TEX\\10\\0|"),
                                     QStringLiteral("Parcelle"));
    cDefinition* texts = TmpClass(QStringLiteral("H_11_4_0"), 5, QString(), QStringLiteral("Parcelle"));
    // The parcels of the fixture are those of the split class INDP 01.
    parcels->SplitAttribute = reader->Dictionary.NewModelEntry(QStringLiteral("INDP"))->Dic;
    // The split attribute and its value are set before the names are asked for in the loop below,
    // as they are part of what describes the class.
    parcels->ATTV = QStringLiteral("01");
    for (const cDefinition* d : {points, lines, section, parcels, texts}) {
        const QString name = d->GetName() + QStringLiteral(".TMP");
        // QFile::copy does not overwrite, so the assertion also fails when two classes would share
        // one path.
        ASSERT_TRUE(QFile::copy(fixture.filePath(name), TmpPath(d))) << name.toStdString();
    }
    stMifParameters options;
    options.TextData = true;
    {
        // The French locale has a decimal comma, which would make coordinates unreadable in a MIF
        // file. It covers the export alone and ends with the block, before GDAL runs.
        FrenchLocale french;
        Export(options, QString(), kClause);
    }
    EXPECT_TRUE(run->Writer.FailedFiles.isEmpty());
    // The full list is compared: one object without geometry in all the files, reported once.
    EXPECT_EQ(feedback.reports.filter(QStringLiteral("Objets sans géométrie ignorés : ")),
              QStringList{QStringLiteral("Objets sans géométrie ignorés : 1")});
    EXPECT_TRUE(feedback.reports.filter(QStringLiteral("illisible")).isEmpty());

    const GdalRead read = ReadWithGdal(output.path(), {}, true);
    ExpectNoMessages(read);
    // The names come in character order, where a space sorts before a dot, so "Parcelle
    // (Textes).MIF" precedes "Parcelle.MIF".
    EXPECT_EQ(read.files.keys(), (QStringList{QStringLiteral("Borne.MIF"), QStringLiteral("Parcelle (Textes).MIF"),
                                              QStringLiteral("Parcelle.MIF"), QStringLiteral("Section.MIF"), QStringLiteral("Zone.MIF")}));
    const GdalFile& section2 = read.files.value(QStringLiteral("Section.MIF"));
    ASSERT_EQ(section2.count, 1);
    // The section is one object made of two polygons: several faces stay in a single feature with
    // a single row.
    EXPECT_EQ(section2.features.front().value(QStringLiteral("polygons")).toInt(), 2);
    const GdalFile& parcel = read.files.value(QStringLiteral("Parcelle.MIF"));
    ASSERT_EQ(parcel.count, 1);
    // One field for each of the five columns of the class; the count is asserted before fields[3]
    // is read.
    ASSERT_EQ(parcel.fields.size(), 5);
    EXPECT_EQ(parcel.fields[3], (QPair<QString, QString>{QStringLiteral("SUPF"), QStringLiteral("Real")}));
    const QJsonObject& first = parcel.features.front();
    EXPECT_EQ(Field(first, QStringLiteral("IDU")), QStringLiteral("0040000B0229"));
    // The file gives a code for INDP, and the exported value is the code followed by its label,
    // accents included, which also checks the encoding of the .MID.
    EXPECT_EQ(Field(first, QStringLiteral("INDP")), QStringLiteral("01 Parcelle figurée au plan"));
    EXPECT_EQ(Field(first, QStringLiteral("SUPF")).toDouble(), 14700.0);
    EXPECT_EQ(Field(first, QStringLiteral("TEX")), QStringLiteral("229"));
    EXPECT_EQ(read.files.value(QStringLiteral("Borne.MIF")).count, 1);
    EXPECT_EQ(read.files.value(QStringLiteral("Zone.MIF")).features.front().value(QStringLiteral("geom")).toString(),
              QStringLiteral("LINESTRING"));
    const GdalFile& label = read.files.value(QStringLiteral("Parcelle (Textes).MIF"));
    ASSERT_EQ(label.count, 1);
    EXPECT_EQ(StyleText(label.features.front()), QStringLiteral("229"));
    EXPECT_EQ(Field(label.features.front(), QStringLiteral("TEXTE")), QStringLiteral("229"));
}

// ---- Real exchanges: the reduced reading against the drawing

QString FeatureKey(const QJsonObject& f)
{
    // Two features are the same when their keys are equal. The key joins the geometry type, the
    // fields and a summary of the shape: polygon and interior ring counts for surfaces, the line's
    // own key, or the coordinates at 3 decimals for points. QJsonObject keeps its names sorted, so
    // the order of the columns has no effect. The area is left out because it is compared with a
    // tolerance, which text equality cannot give.
    const QString geom = f.value(QStringLiteral("geom")).toString();
    QString key = geom + u'|' + QString::fromUtf8(QJsonDocument(f.value(QStringLiteral("fields")).toObject()).toJson(QJsonDocument::Compact));
    if (geom.endsWith(QLatin1String("POLYGON")))
        key += QStringLiteral("|%1|%2").arg(f.value(QStringLiteral("polygons")).toInt()).arg(f.value(QStringLiteral("interior")).toInt());
    else if (geom.endsWith(QLatin1String("LINESTRING")))
        key += u'|' + f.value(QStringLiteral("key")).toString();
    else if (geom == QLatin1String("POINT"))
        key += QString::asprintf("|%.3f %.3f", f.value(QStringLiteral("x")).toDouble(), f.value(QStringLiteral("y")).toDouble());
    return key;
}

// The exchange drawn (mode 1) and exported, then read in the reduced mode
// and exported with the same options: GDAL reads the same objects.
void MifTmpTest::CompareWithDrawing(const exchangefixture::RealExchange& exchange, int mode)
{
    // Copies the list of pairs out of the run, so it has to be called after each Export and before
    // the next. Paths are made relative to the output folder, as the results of GDAL are looked up
    // by them. A multimap is needed because a class pair and its texts pair can share one code.
    const auto PairsOf = [this] {
        QMultiMap<QString, QPair<QString, bool>> pairs;
        for (const stMifPair& pair : run->Writer.Pairs)
            pairs.insert(pair.Code, {QDir(output.path()).relativeFilePath(pair.MifName), pair.Texts});
        return pairs;
    };
    stMifParameters options;
    options.Precoded = true; // the rows of the drawing then are those of the files
    options.TextsApart = true;
    options.TextData = true;

    QMultiMap<QString, QPair<QString, bool>> drawn, reduced;
    QMap<QString, int> ogrPerLabel;
    QStringList textLabels;
    {
        // Both readings and both exports run under the French locale; GDAL is called after the
        // block.
        FrenchLocale french;
        reader->SetMode(1);
        QMultiMap<QString, QString> layersOf;
        ReadRealExchange(exchange.thf, exchange.archive, layersOf);
        Export(options, QStringLiteral("dessin"), kClause);
        drawn = PairsOf();

        // A new reader makes sure that nothing of the drawing is left for the second export. What
        // is kept from the first pass is strings and flags, so it stays valid once the old reader
        // is gone.
        reader = std::make_unique<cEDIGEO>();
        reader->Feedback = nullptr;
        tmpfixture::BatchRead(*reader, {{exchange.thf, exchange.archive}}, mode);
        Export(options, QStringLiteral("reduit"), kClause);
        reduced = PairsOf();
        EXPECT_TRUE(run->Writer.FailedFiles.isEmpty());
        EXPECT_TRUE(feedback.reports.filter(QStringLiteral("illisible")).isEmpty());

        // The reference counts per label (the texts under their text label).
        const auto reference = exchangefixture::OgrLayerCounts();
        for (auto it = reference.begin(); it != reference.end(); ++it) {
            // The counts come per object identifier of the model, with one column per exchange.
            // Layers of this exchange without objects are skipped, so their identifiers need not
            // be in its model.
            const int count = it.value().value(exchange.Column());
            if (it.key().endsWith(QLatin1String("_LABEL")) || count == 0)
                continue;
            const cSCD* entry = reader->Model.FindById(it.key());
            ASSERT_TRUE(entry && entry->Dic) << it.key().toStdString();
            // Added and not assigned, since several identifiers can lead to the same dictionary
            // label.
            ogrPerLabel[entry->Dic->LAB] += count;
        }
        for (const cDefinition* definition : reader->Classes.InKeyOrder())
            if (definition->Kind == 5)
                textLabels << tmpfixture::CountingLabel(*definition);
    }
    // GDAL's own reading of the exchange: its surfaces without a ring of 3
    // distinct vertices, which a Region cannot hold, are not expected.
    QTemporaryDir unpacked;
    // The folder is a local of the whole function, as GDAL reads the unpacked exchange from it
    // below.
    const QString thf = drawingfixture::ThfOnDisk(exchange, unpacked);
    ASSERT_FALSE(thf.isEmpty());
    // One run reads both export folders and the exchange itself; the latter fills read.exchange.
    const GdalRead read = ReadWithGdal(output.path(), {QStringLiteral("--thf"), thf}, true);
    ExpectNoMessages(read);
    for (auto it = read.exchange.begin(); it != read.exchange.end(); ++it) {
        // GDAL may give layers that have no dictionary entry in the model; these have no label to
        // correct.
        const cSCD* entry = reader->Model.FindById(it.key());
        if (!entry || !entry->Dic)
            continue;
        for (const QJsonObject& f : it.value())
            if (f.value(QStringLiteral("degenerate")).toBool())
                ogrPerLabel[entry->Dic->LAB] -= 1;
    }
    // Gathers the features of all the pairs of a code, either the class pairs or the texts pairs.
    // A code without such a pair gives an empty list, not an error.
    const auto features = [&](const QMultiMap<QString, QPair<QString, bool>>& pairs, const QString& code, bool texts) {
        QList<QJsonObject> list;
        for (const auto& [file, isTexts] : pairs.values(code))
            if (isTexts == texts)
                list += read.files.value(file).features;
        return list;
    };

    int objects = 0, texts = 0, drawnTexts = 0;
    for (const QString& code : reduced.uniqueKeys()) {
        SCOPED_TRACE(code.toStdString());
        QList<QJsonObject> ours = features(reduced, code, false), theirs = features(drawn, code, false);
        objects += int(ours.size());
        // Asserted because the loop below reads theirs[i] for each index of ours.
        ASSERT_EQ(ours.size(), theirs.size());
        // The two exports need not write their objects in the same order, so both lists are sorted
        // before they are compared by index. Area decides between objects of equal key, for
        // instance two surfaces with the same row and the same ring counts.
        const auto order = [](const QJsonObject& a, const QJsonObject& b) {
            const QString ka = FeatureKey(a), kb = FeatureKey(b);
            return ka != kb ? ka < kb : a.value(QStringLiteral("area")).toDouble() < b.value(QStringLiteral("area")).toDouble();
        };
        std::sort(ours.begin(), ours.end(), order);
        std::sort(theirs.begin(), theirs.end(), order);
        for (qsizetype i = 0; i < ours.size(); ++i) {
            // Converted to std::string so that a failure prints readable text.
            ASSERT_EQ(FeatureKey(ours[i]).toStdString(), FeatureKey(theirs[i]).toStdString());
            EXPECT_TRUE(Near(ours[i].value(QStringLiteral("area")).toDouble(), theirs[i].value(QStringLiteral("area")).toDouble(), 1e-6));
        }
        // Texts: strings and angles (not positions: the boxes differ).
        QList<QPair<QString, double>> a, b;
        // Angles are brought to one turn and rounded to hundredths, so that they can be compared
        // exactly: 30.004 and 30.001 both become 30.00.
        for (const QJsonObject& f : features(reduced, code, true))
            a.append({StyleText(f), std::round(Angle360(StyleAngle(f)) * 100) / 100});
        for (const QJsonObject& f : features(drawn, code, true))
            b.append({StyleText(f), std::round(Angle360(StyleAngle(f)) * 100) / 100});
        texts += int(a.size());
        drawnTexts += int(b.size());
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);
        // Per class label, the reference counts (labels of surfaces, lines and points).
        if (ogrPerLabel.contains(code) && !textLabels.contains(code)) {
            // A label that also carries texts is left out, because its reference count would mix
            // objects and texts. Texts are checked as a total after the loop.
            EXPECT_EQ(int(ours.size()), ogrPerLabel.value(code));
        }
    }
    // Without this, an export that gave no pair at all would skip the loop and pass.
    EXPECT_GT(objects, 0);
    EXPECT_EQ(texts, drawnTexts);
    int ogrTexts = 0;
    // The set keeps each label once. Two text classes that share a label with 12 texts would
    // otherwise count 24.
    for (const QString& label : QSet<QString>(textLabels.begin(), textLabels.end()))
        ogrTexts += ogrPerLabel.value(label);
    EXPECT_EQ(texts, ogrTexts);
}

// Runs the comparison once per shared exchange, each time with a new fixture and an empty output
// folder.
class MifTmpReal : public MifTmpTest, public ::testing::WithParamInterface<exchangefixture::RealExchange> {};

TEST_P(MifTmpReal, ExpressPairsReadAsThoseOfTheDrawing)
{
    CompareWithDrawing(GetParam(), 3);
}

INSTANTIATE_TEST_SUITE_P(SharedExchanges, MifTmpReal, ::testing::ValuesIn(exchangefixture::RealExchanges()),
                         [](const auto& info) {
                             // A copy is taken because replace changes the string in place.
                             // googletest accepts letters, digits and underscores in a test name,
                             // so a folder "a-b" becomes "a_b".
                             QString name = info.param.folder;
                             return name.replace(u'-', u'_').toStdString();
                         });

TEST_F(MifTmpTest, ReduitPairsReadAsThoseOfTheDrawing)
{
    const exchangefixture::RealExchange exchange = drawingfixture::ExchangeNamed(QStringLiteral("geotools-EDAB01"));
    // An exchange without a THF name was not found; the test stops before trying to read it.
    ASSERT_FALSE(exchange.thf.isEmpty());
    // Mode 2 goes through the same comparison as mode 3, on this one exchange.
    CompareWithDrawing(exchange, 2);
}

} // namespace
