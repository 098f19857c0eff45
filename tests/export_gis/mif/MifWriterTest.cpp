// MifWriterTest.cpp: the MIF/MID writers on small drawings: the header and
// its column types, the Region, PLINE, TEXT and POINT objects as written,
// and, read back by GDAL, the rows of every object (texts, entities without
// record, classes without attributes), the parts left out of Regions and
// PLINEs, and the quoting of values.
#include "tests/export_gis/mif/MifFixture.h"

#include "platform/TextCodec.h"

#include <cmath>
#include <iterator>
#include <numbers>
#include <random>

using namespace miffixture;

namespace {

// Decodes as Latin-1, which maps each byte to one character, so no byte is lost or altered before
// comparison. A file that ends with a line feed yields an empty last entry, which is why expected
// bodies below end with an empty QString. A carriage return would stay attached to its line and
// make the comparison fail.
QStringList Lines(const QString& path)
{
    return QString::fromLatin1(ReadBytes(path)).split(u'\n');
}

// The lines of the MIF file from "Data" on.
QStringList Body(const QString& path)
{
    // Without a "Data" line, indexOf gives -1 and mid starts at 0, so the whole file is returned
    // and the comparison fails showing what was written.
    const QStringList lines = Lines(path);
    return lines.mid(lines.indexOf(QStringLiteral("Data")) + 1);
}

// GoogleTest builds a new instance of this class for each test, so the fixture members that a test
// fills, such as the reader's classes or the feedback lists, start anew in the next one.
class MifWriter : public MifTest {};

// Exports one class with attributes and one without, then compares header lines by position. The
// type letter set for each name must decide the column type, and the sizes in the class's
// specification its width and decimals.
TEST_F(MifWriter, HeaderDeclaresColumnsByDictionaryType)
{
    SetType(QStringLiteral("SURFACE"), u'R');
    SetType(QStringLiteral("NOM VOIE"), u'A');
    // The specification names the attribute with a space, while a column name cannot hold one: the
    // column is expected as NOM_VOIE. The item gives no size, and Char(10) is expected for it.
    SetType(QStringLiteral("NOM_VOIE"), u'A');
    SetType(QStringLiteral("RANG"), u'N');
    SetType(QStringLiteral("NB"), u'I');
    // The TAUX item gives a width of 8 and no decimals; the column is expected as Decimal(8,3).
    // INCONNU gets no type here and is expected as Char with its width of 20.
    SetType(QStringLiteral("TAUX"), u'E');
    cDefinition* zone = AddClass(QStringLiteral("ZONE"), 4,
                                 QStringLiteral("SURFACE\\12\\2|NOM VOIE||RANG\\4\\0|NB\\x\\y|TAUX\\8|INCONNU\\20\\0|"),
                                 QStringLiteral("Zone"));
    AddRecord(zone, {}, {Ring(zone, {{0, 0}, {10, 0}, {10, 10}})});
    // Only the items before the first empty one are columns.
    zone->AttributeSpec = QStringLiteral("SURFACE\\12\\2|NOM VOIE|RANG\\4\\0|NB\\x\\y|TAUX\\8|INCONNU\\20\\0|");
    // An empty specification still needs a column in the header: a single NO Integer is expected,
    // which the rows fill with running numbers.
    cDefinition* bare = AddClass(QStringLiteral("BARE"), 4, QString(), QStringLiteral("Sans attribut"));
    AddRecord(bare, {}, {Ring(bare, {{0, 0}, {10, 0}, {10, 10}})});

    Export(stMifParameters(), QString(), QStringLiteral("CoordSys Earth Projection 1, 104"));
    // The export sees the specification assigned last, whose six items make the six columns. The
    // 13 lines compared are four of preamble, the column count, six columns, "Data" and the first
    // object.
    const QStringList zoneLines = Lines(Out(QStringLiteral("Zone.MIF")));
    EXPECT_EQ(zoneLines.mid(0, 13),
              (QStringList{QStringLiteral("Version 300"), QStringLiteral("Charset \"WindowsLatin1\""),
                           QStringLiteral("Index 1"), QStringLiteral("CoordSys Earth Projection 1, 104"),
                           QStringLiteral("Columns 6"), QStringLiteral("  SURFACE  Decimal(12,2)"),
                           QStringLiteral("  NOM_VOIE  Char(10)"), QStringLiteral("  RANG  Integer"),
                           QStringLiteral("  NB  Integer"), QStringLiteral("  TAUX  Decimal(8,3)"),
                           QStringLiteral("  INCONNU  Char(20)"), QStringLiteral("Data"),
                           QStringLiteral("Region 1")}));
    // Version, charset, index and coordinate system take entries 0 to 3, so the column count is at
    // 4, as in the other file.
    const QStringList bareLines = Lines(Out(QStringLiteral("Sans attribut.MIF")));
    EXPECT_EQ(bareLines.mid(4, 3), (QStringList{QStringLiteral("Columns 1"), QStringLiteral("  NO  Integer"),
                                                QStringLiteral("Data")}));
}

// Uses one class per kind of object so that each ends in its own file, then compares whole bodies.
// Line order, indentation and spacing are all part of what is checked.
TEST_F(MifWriter, WritesRegionPlinePointAndTextAsThePartSays)
{
    cDefinition* surface = AddClass(QStringLiteral("S"), 4, QString(), QStringLiteral("Carre"));
    // Four corners must give a vertex count of 4, with the first vertex not repeated at the end.
    // The centre of the square is (5, 5).
    AddRecord(surface, {}, {Ring(surface, {{0, 0}, {10, 0}, {10, 10}, {0, 10}})});
    cDefinition* line = AddClass(QStringLiteral("L"), 3, QString(), QStringLiteral("Ligne"));
    // The second vertex tests rounding to three decimals: 3.00049 becomes 3.000, and -0.0001 must
    // become 0.000 without keeping a minus sign.
    AddRecord(line, {}, {Line(line, {{1, 2}, {3.00049, -0.0001}})});
    cDefinition* point = AddClass(QStringLiteral("P"), 2, QString(), QStringLiteral("Point"));
    AddRecord(point, {}, {PointAt(point, 877171.28, 72489.22)});
    cDefinition* text = AddClass(QStringLiteral("T"), 5, QString(), QStringLiteral("Texte"));
    // The last arguments are angle, height and alignment code. A height of 2 makes a box 1.7 × 2 =
    // 3.4 high, from 200 to 203.4; code 7 is expected as Center, and code 2 below as Right.
    const LcHandle horizontal = TextAt(text, QStringLiteral("AB"), 100, 200, 0, 2, 7);
    AddRecord(text, {}, {horizontal});
    const LcHandle turned = TextAt(text, QStringLiteral("CD"), 100, 200, std::numbers::pi / 6, 2, 2);
    AddRecord(text, {}, {turned});

    Export(stMifParameters());
    EXPECT_EQ(Body(Out(QStringLiteral("Carre.MIF"))),
              (QStringList{QStringLiteral("Region 1"), QStringLiteral("4"), QStringLiteral("0.000 0.000"),
                           QStringLiteral("10.000 0.000"), QStringLiteral("10.000 10.000"),
                           QStringLiteral("0.000 10.000"), QStringLiteral("  Pen (1,2,0)"),
                           QStringLiteral("  Brush (1,0,16777215)"), QStringLiteral("  Center 5.000 5.000"),
                           QString()}));
    EXPECT_EQ(Body(Out(QStringLiteral("Ligne.MIF"))),
              (QStringList{QStringLiteral("PLINE"), QStringLiteral("2"), QStringLiteral("1.000 2.000"),
                           QStringLiteral("3.000 0.000"), QStringLiteral("  Pen (1,2,0)"), QString()}));
    EXPECT_EQ(Body(Out(QStringLiteral("Point.MIF"))),
              (QStringList{QStringLiteral("POINT 877171.280 72489.220"), QStringLiteral("SYMBOL (51,255,5)"),
                           QString()}));
    // Rows of a class without attributes: running numbers.
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Point.MID"))), QByteArray("1\n"));

    // A text class's pair is named with " (Texte)"; the box line follows the
    // text's height, width and angle.
    const QStringList texts = Body(Out(QStringLiteral("Texte (Texte).MIF")));
    // Each text takes four lines: TEXT, box, Justify and Angle. Two texts therefore need at least
    // eight entries, and the assertion stops the test before any of them is read out of range.
    ASSERT_GE(texts.size(), 8);
    // The width is asked of cText rather than written as a constant, so the expected right edge
    // follows the same measure. Even with centred justification the box starts at the insertion
    // point's x.
    const double w1 = cText(horizontal).GetWidth();
    EXPECT_EQ(texts[0], QStringLiteral("TEXT \"AB\""));
    EXPECT_EQ(texts[1], QStringLiteral("100.000  200.000 ") + MifNumber(100 + w1) + QStringLiteral(" 203.400"));
    EXPECT_EQ(texts[2], QStringLiteral("Justify Center"));
    EXPECT_EQ(texts[3], QStringLiteral("Angle 0.000"));
    // The box keeps its own width and its y range of 200 to 203.4; just the x values shift. With
    // sin 30° = 0.5, the shift is 3.4 × 0.5 = 1.7, so the left edge is 100 - 1.7 = 98.3.
    const double w2 = cText(turned).GetWidth();
    // Turned by 30 degrees: moved back by the slant of the box's height,
    // 1.7 times the text's.
    EXPECT_EQ(texts[5], MifNumber(98.3) + QStringLiteral("  200.000 ") + MifNumber(98.3 + w2) + QStringLiteral(" 203.400"));
    EXPECT_EQ(texts[6], QStringLiteral("Justify Right"));
    EXPECT_EQ(texts[7], QStringLiteral("Angle 30.000"));
}

// Texts turned every way: GDAL reads each at its insertion point and with
// the height of its box (1.7 times the text's) as its size, whichever
// corner of the box the angle makes the point.
TEST_F(MifWriter, GdalReadsEveryTurnedTextAtItsPoint)
{
    cDefinition* text = AddClass(QStringLiteral("T"), 5, QString(), QStringLiteral("Texte"));
    // The angles cover all four quadrants, both sides of a limit (89.9999 and 90), negative turns
    // and one just under a full turn, since the corner that stands for the point changes with the
    // quadrant.
    const double degrees[] = {0, 30, 89.9999, 90, 135, 180, 200, 270, 300, -30, -90, 359.9};
    // The number in the text and the step of 100 in x tie each feature read back to its angle, so
    // a text that is swapped or shifted shows up in the checks below.
    for (int i = 0; i < int(std::size(degrees)); ++i)
        AddRecord(text, {}, {TextAt(text, QStringLiteral("Rue des Écoles %1").arg(i), 1000.0 + 100 * i, 2000.0,
                                    degrees[i] * std::numbers::pi / 180.0, 2.5)});
    Export(stMifParameters());
    const GdalRead read = ReadWithGdal(output.path());
    ExpectNoMessages(read);
    // value() returns a default GdalFile when the name is not found, so a missing file appears as
    // a wrong feature count rather than a crash. The const reference keeps the returned temporary
    // alive to the end of the scope.
    const GdalFile& texts = read.files.value(QStringLiteral("Texte (Texte).MIF"));
    ASSERT_EQ(texts.features.size(), qsizetype(std::size(degrees)));
    QList<double> sizes;
    for (int i = 0; i < int(std::size(degrees)); ++i) {
        const QJsonObject& f = texts.features[i];
        // Adds the angle to any failure message in this pass of the loop, which otherwise would
        // not tell which text failed.
        SCOPED_TRACE(degrees[i]);
        EXPECT_EQ(StyleText(f), QStringLiteral("Rue des Écoles %1").arg(i));
        // The file holds box corners rounded to three decimals, from which GDAL works the point
        // back. The tolerance of 2e-3 leaves room for those roundings.
        EXPECT_NEAR(f.value(QStringLiteral("x")).toDouble(), 1000.0 + 100 * i, 2e-3);
        EXPECT_NEAR(f.value(QStringLiteral("y")).toDouble(), 2000.0, 2e-3);
        // In the style string GDAL gives a label, "s:" introduces the size and "g" marks it as
        // being in ground units. The assertion below guards the captured text, which would be
        // empty without a match.
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("s:([0-9.]+)g")).match(f.value(QStringLiteral("style")).toString());
        ASSERT_TRUE(size.hasMatch());
        // For a height of 2.5 the box is 4.25 high and the size 0.69 × 4.25 = 2.9325. Three
        // decimals hold 4.25 exactly, which allows the much tighter tolerance of 1e-6 below.
        sizes.append(size.captured(1).toDouble());
    }
    // GDAL's label size is 69 % of the box's height, whatever the turn.
    for (double size : sizes)
        EXPECT_NEAR(size, 0.69 * 1.7 * 2.5, 1e-6);
}

// Writes one text for each alignment code from 0 to 9, each 10 units above the last, and compares
// the Justify lines as one list. Their order in the file must be the order in which the records
// were added.
TEST_F(MifWriter, JustificationFollowsTheAlignmentCode)
{
    cDefinition* text = AddClass(QStringLiteral("T"), 5, QString(), QStringLiteral("Texte"));
    for (int code = 0; code <= 9; ++code)
        AddRecord(text, {}, {TextAt(text, QString::number(code), 0, code * 10.0, 0, 2, code)});
    Export(stMifParameters());
    // The loop below cuts the first 8 characters, "Justify " with its blank, and keeps just the
    // side.
    QStringList justify;
    for (const QString& line : Lines(Out(QStringLiteral("Texte (Texte).MIF"))))
        if (line.startsWith(QLatin1String("Justify")))
            justify.append(line.mid(8));
    // 0, 3, 6 left; 1, 4, 7 centre; 2, 5, 8 right; any other code left.
    EXPECT_EQ(justify, (QStringList{QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"),
                                    QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"),
                                    QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right"),
                                    QStringLiteral("Left")}));
}

// Checks raw bytes instead of going through GDAL, which could accept line ends or characters that
// differ from those wanted. The surface class and the text class share a label, so both land in
// the Zone pair.
TEST_F(MifWriter, FilesAreWindows1252WithLineFeedsAndNoEmptyLine)
{
    SetType(QStringLiteral("NOM"), u'A');
    cDefinition* zone = AddClass(QStringLiteral("Z"), 4, QStringLiteral("NOM\\20\\0|"), QStringLiteral("Zone"));
    // The value mixes two characters found in Windows-1252 but not in Latin-1 with one that the
    // code page lacks, so that both the mapping and the replacement are seen.
    AddRecord(zone, {{QStringLiteral("NOM"), QStringLiteral("cœur € ŉ")}}, {Ring(zone, {{0, 0}, {1, 0}, {1, 1}})});
    cDefinition* text = AddClass(QStringLiteral("Z"), 5, QString(), QStringLiteral("Zone"));
    AddRecord(text, {}, {TextAt(text, QStringLiteral("Église"), 0, 0)});
    Export(stMifParameters());
    for (const QString& name : {QStringLiteral("Zone.MIF"), QStringLiteral("Zone.MID")}) {
        const QByteArray bytes = ReadBytes(Out(name));
        // An empty file would pass the "contains" checks that follow without proving anything, so
        // the test stops here in that case.
        ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
        EXPECT_FALSE(bytes.contains('\r')) << name.toStdString();
        // Two line feeds in a row would be an empty line, which in the MID file would be a row
        // without content.
        EXPECT_FALSE(bytes.contains("\n\n")) << name.toStdString();
        EXPECT_FALSE(bytes.startsWith('\n')) << name.toStdString();
        EXPECT_TRUE(bytes.endsWith('\n')) << name.toStdString();
    }
    // œ is byte 9C and € is byte 80 in Windows-1252; ŉ has no code there and becomes a question
    // mark.
    EXPECT_TRUE(ReadBytes(Out(QStringLiteral("Zone.MID"))).startsWith(QByteArray("\"c\x9c" "ur \x80 ?\"\n")));
    // É is the single byte C9. The escape ends at the g, which is not a hexadecimal digit.
    EXPECT_TRUE(ReadBytes(Out(QStringLiteral("Zone.MIF"))).contains(QByteArray("TEXT \"\xC9glise\"\n")));
}

// ---- Rows, read back by GDAL

TEST_F(MifWriter, EveryObjectOfAPairWithMidHasOneRowWithItsFields)
{
    // Builds three pairs in one drawing: a surface class with its texts, points without
    // attributes, and a label with texts only. GDAL joins objects and MID rows by position, so a
    // missing or extra row would show as fields on the wrong object.
    SetType(QStringLiteral("IDU"), u'A');
    SetType(QStringLiteral("SUPF"), u'R');
    // A surface class and its texts share a label: by default the texts go
    // into the class pair, with empty fields.
    cDefinition* parcel = AddClass(QStringLiteral("PARC"), 4, QStringLiteral("IDU\\12\\0|SUPF\\10\\2|"),
                                   QStringLiteral("Parcelle"));
    // HEI does not become a column of Parcelle.MIF: the pair has the surface class's columns, so
    // the height in the text's record is not written there.
    cDefinition* parcelTexts = AddClass(QStringLiteral("PARC"), 5, QStringLiteral("HEI\\6\\2|"), QStringLiteral("Parcelle"));
    AddRecord(parcel, {{QStringLiteral("IDU"), QStringLiteral("0001")}, {QStringLiteral("SUPF"), QStringLiteral("+12.5")}},
              {Ring(parcel, {{0, 0}, {10, 0}, {10, 10}})});
    AddRecord(parcelTexts, {{QStringLiteral("HEI"), QStringLiteral("2")}}, {TextAt(parcelTexts, QStringLiteral("1"), 2, 2)});
    // An entity without record among attributed ones: empty fields, never
    // its handle as the whole row.
    Ring(parcel, {{20, 0}, {30, 0}, {30, 10}});
    AddRecord(parcel, {{QStringLiteral("IDU"), QStringLiteral("0003")}}, {Ring(parcel, {{40, 0}, {50, 0}, {50, 10}})});
    // A class without attributes: running numbers, entities without record
    // included.
    cDefinition* mark = AddClass(QStringLiteral("MARK"), 2, QString(), QStringLiteral("Borne"));
    AddRecord(mark, {}, {PointAt(mark, 1, 1)});
    // Draws the point without giving it a record. It must still take number 2, so that the next
    // point gets 3.
    PointAt(mark, 2, 2);
    AddRecord(mark, {}, {PointAt(mark, 3, 3)});
    // A text-only label opens its own pair (not a texts pair): its texts
    // have their records' rows.
    cDefinition* label = AddClass(QStringLiteral("LAB"), 5, QStringLiteral("HEI\\6\\2|"), QStringLiteral("Lieu"));
    AddRecord(label, {{QStringLiteral("HEI"), QStringLiteral("2.5")}}, {TextAt(label, QStringLiteral("Nord"), 5, 5)});

    Export(stMifParameters());
    const GdalRead read = ReadWithGdal(output.path());
    ExpectNoMessages(read);

    const GdalFile& parcels = read.files.value(QStringLiteral("Parcelle.MIF"));
    // Three rings and one text. The text's record was added second, yet it is expected last: the
    // rings come first, in drawing order, then the texts.
    ASSERT_EQ(parcels.features.size(), 4);
    EXPECT_EQ(Field(parcels.features[0], QStringLiteral("IDU")), QStringLiteral("0001"));
    // The source value "+12.5" must lose its sign in the row. The two decimals come from the
    // column, declared as SUPF with 10 and 2.
    EXPECT_EQ(Field(parcels.features[0], QStringLiteral("SUPF")), QStringLiteral("12.50"));
    EXPECT_EQ(Field(parcels.features[1], QStringLiteral("IDU")), QString());
    EXPECT_EQ(Field(parcels.features[2], QStringLiteral("IDU")), QStringLiteral("0003"));
    EXPECT_EQ(parcels.features[3].value(QStringLiteral("geom")).toString(), QStringLiteral("POINT"));
    EXPECT_EQ(StyleText(parcels.features[3]), QStringLiteral("1"));
    EXPECT_EQ(Field(parcels.features[3], QStringLiteral("IDU")), QString());

    const GdalFile& marks = read.files.value(QStringLiteral("Borne.MIF"));
    ASSERT_EQ(marks.features.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Field(marks.features[i], QStringLiteral("NO")), QString::number(i + 1));

    const GdalFile& names = read.files.value(QStringLiteral("Lieu (Texte).MIF"));
    ASSERT_EQ(names.features.size(), 1);
    // No type is set for HEI in this test, and the value comes back as it was given, 2.5 and not
    // 2.50.
    EXPECT_EQ(Field(names.features[0], QStringLiteral("HEI")), QStringLiteral("2.5"));
}

// Exports the same drawing four times with different options, each into its own subfolder, then
// checks which files exist before reading their rows.
TEST_F(MifWriter, TextsPairsHaveTheirTextsAsRowsWithTextData)
{
    cDefinition* parcel = AddClass(QStringLiteral("PARC"), 4, QString(), QStringLiteral("Parcelle"));
    cDefinition* parcelTexts = AddClass(QStringLiteral("PARC"), 5, QString(), QStringLiteral("Parcelle"));
    AddRecord(parcel, {}, {Ring(parcel, {{0, 0}, {10, 0}, {10, 10}})});
    // Longer than a Char column can hold. The text is expected whole as an object but cut to 254
    // characters in the TEXTE column.
    const QString longText(300, u'x');
    AddRecord(parcelTexts, {}, {TextAt(parcelTexts, QStringLiteral("O\"Brien"), 2, 2)});
    AddRecord(parcelTexts, {}, {TextAt(parcelTexts, longText, 3, 3)});
    cDefinition* lonely = AddClass(QStringLiteral("SEUL"), 5, QStringLiteral("HEI\\6\\2|"), QStringLiteral("Seul"));
    AddRecord(lonely, {}, {TextAt(lonely, QStringLiteral("Sud"), 5, 5)});

    // With both options on, each texts pair has a .MID holding the texts. The next set leaves
    // TextData off, and the texts pairs then have a .MIF alone.
    stMifParameters apart;
    apart.TextsApart = true;
    apart.TextData = true;
    Export(apart, QStringLiteral("apart"));
    stMifParameters apartOnly;
    apartOnly.TextsApart = true;
    Export(apartOnly, QStringLiteral("apartOnly"));
    stMifParameters dataOnly;
    dataOnly.TextData = true;
    Export(dataOnly, QStringLiteral("dataOnly"));
    stMifParameters noTexts;
    noTexts.SendTexts = false;
    Export(noTexts, QStringLiteral("noTexts"));

    // The case of the suffix matters: "(texte)" marks the pairs made when texts are set apart,
    // "(Texte)" the pair of a label that has texts only. The list is compared in order, so .MID
    // comes before .MIF.
    EXPECT_EQ(FilesUnder(output.path()),
              (QStringList{QStringLiteral("apart/Parcelle (texte).MID"), QStringLiteral("apart/Parcelle (texte).MIF"),
                           QStringLiteral("apart/Parcelle.MID"), QStringLiteral("apart/Parcelle.MIF"),
                           QStringLiteral("apart/Seul (texte).MID"), QStringLiteral("apart/Seul (texte).MIF"),
                           QStringLiteral("apartOnly/Parcelle (texte).MIF"), QStringLiteral("apartOnly/Parcelle.MID"),
                           QStringLiteral("apartOnly/Parcelle.MIF"), QStringLiteral("apartOnly/Seul (texte).MIF"),
                           QStringLiteral("dataOnly/Parcelle.MID"), QStringLiteral("dataOnly/Parcelle.MIF"),
                           QStringLiteral("dataOnly/Seul (Texte).MID"), QStringLiteral("dataOnly/Seul (Texte).MIF"),
                           QStringLiteral("noTexts/Parcelle.MID"), QStringLiteral("noTexts/Parcelle.MIF"),
                           QStringLiteral("noTexts/Seul (Texte).MID"), QStringLiteral("noTexts/Seul (Texte).MIF")}));
    const GdalRead read = ReadWithGdal(output.path());
    ExpectNoMessages(read);

    const GdalFile& texts = read.files.value(QStringLiteral("apart/Parcelle (texte).MIF"));
    ASSERT_EQ(texts.fields.size(), 1);
    EXPECT_EQ(texts.fields[0].first, QStringLiteral("TEXTE"));
    ASSERT_EQ(texts.features.size(), 2);
    // The quote is doubled in the .MID and must come back single.
    EXPECT_EQ(Field(texts.features[0], QStringLiteral("TEXTE")), QStringLiteral("O\"Brien"));
    EXPECT_EQ(Field(texts.features[1], QStringLiteral("TEXTE")), QString(254, u'x'));
    EXPECT_EQ(read.files.value(QStringLiteral("apart/Parcelle.MIF")).features.size(), 1);
    // Without a .MID the texts pair declares NO, and GDAL reads it as is.
    EXPECT_EQ(read.files.value(QStringLiteral("apartOnly/Parcelle (texte).MIF")).features.size(), 2);
    // With the data option alone the texts stay in the class pair, with
    // its (here numbered) rows; a text-only label has its own class pair.
    const GdalFile& together = read.files.value(QStringLiteral("dataOnly/Parcelle.MIF"));
    // One ring and the two texts. The second text is the third object, hence NO = 3.
    ASSERT_EQ(together.features.size(), 3);
    EXPECT_EQ(Field(together.features[2], QStringLiteral("NO")), QStringLiteral("3"));
    EXPECT_EQ(read.files.value(QStringLiteral("dataOnly/Seul (Texte).MIF")).features.size(), 1);
    // Without texts sent a text class's pair holds its header alone.
    EXPECT_EQ(read.files.value(QStringLiteral("noTexts/Parcelle.MIF")).features.size(), 1);
    // A name not found in the map would also give no features, so it is the file list above that
    // proves the pair was written.
    EXPECT_EQ(read.files.value(QStringLiteral("noTexts/Seul (Texte).MIF")).features.size(), 0);
    EXPECT_TRUE(ReadBytes(Out(QStringLiteral("noTexts/Seul (Texte).MID"))).isEmpty());
}

// The five records go from a sound region to one with nothing left, followed by a sound one. The
// values of NOM show whether the rows still match the objects after one has been dropped.
TEST_F(MifWriter, RegionsKeepTheirGoodPartsAndDropBrokenOnes)
{
    cDefinition* zone = AddClass(QStringLiteral("Z"), 4, QStringLiteral("NOM\\10\\0|"), QStringLiteral("Zone"));
    // An outer ring with a hole: one polygon of one inner ring.
    AddRecord(zone, {{QStringLiteral("NOM"), QStringLiteral("troue")}},
              {Ring(zone, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}), Ring(zone, {{10, 10}, {20, 10}, {20, 20}, {10, 20}})});
    // Two disjoint rings: one feature of two polygons.
    AddRecord(zone, {{QStringLiteral("NOM"), QStringLiteral("double")}},
              {Ring(zone, {{200, 0}, {210, 0}, {210, 10}}), Ring(zone, {{300, 0}, {310, 0}, {310, 10}})});
    // A good ring with parts of 0, 1 and 2 distinct vertices and an entry
    // that is no longer a polyline: the good ring alone.
    const LcHandle empty = Ring(zone, {});
    const LcHandle one = Ring(zone, {{5, 5}});
    // Has three vertices but just two distinct ones, as the last repeats the first. Counting the
    // vertices without comparing them would let this part through.
    const LcHandle two = Ring(zone, {{6, 6}, {7, 7}, {6, 6}});
    const LcHandle gone = Ring(zone, {{8, 8}, {9, 9}, {9, 8}});
    AddRecord(zone, {{QStringLiteral("NOM"), QStringLiteral("abime")}},
              {empty, Ring(zone, {{400, 0}, {410, 0}, {410, 10}}), one, two, gone});
    // The erasure must come after AddRecord, so that the record still holds a handle to an entity
    // that no longer exists when the export reads it.
    lcEntErase(gone, 1);
    // Nothing left: no object and no row.
    AddRecord(zone, {{QStringLiteral("NOM"), QStringLiteral("vide")}}, {Ring(zone, {{1, 1}, {2, 2}})});
    // If the dropped object had left a row behind, this one would read back as "vide" instead of
    // "apres".
    AddRecord(zone, {{QStringLiteral("NOM"), QStringLiteral("apres")}}, {Ring(zone, {{500, 0}, {510, 0}, {510, 10}})});

    Export(stMifParameters());
    const GdalRead read = ReadWithGdal(output.path());
    ExpectNoMessages(read);
    const GdalFile& zones = read.files.value(QStringLiteral("Zone.MIF"));
    ASSERT_EQ(zones.features.size(), 4);
    const auto& f = zones.features;
    EXPECT_EQ(Field(f[0], QStringLiteral("NOM")), QStringLiteral("troue"));
    EXPECT_EQ(f[0].value(QStringLiteral("interior")).toInt(), 1);
    // The outer square of 100 × 100 less the hole of 10 × 10 leaves 9900. Without the hole
    // recognised as such the area would differ.
    EXPECT_NEAR(f[0].value(QStringLiteral("area")).toDouble(), 9900.0, 1e-6);
    EXPECT_EQ(Field(f[1], QStringLiteral("NOM")), QStringLiteral("double"));
    EXPECT_EQ(f[1].value(QStringLiteral("polygons")).toInt(), 2);
    EXPECT_EQ(Field(f[2], QStringLiteral("NOM")), QStringLiteral("abime"));
    EXPECT_EQ(f[2].value(QStringLiteral("polygons")).toInt(), 1);
    // The one ring kept is a right triangle with sides of 10 and 10, so its area is 50.
    EXPECT_NEAR(f[2].value(QStringLiteral("area")).toDouble(), 50.0, 1e-9);
    EXPECT_EQ(Field(f[3], QStringLiteral("NOM")), QStringLiteral("apres"));
    for (const QJsonObject& feature : f)
        EXPECT_TRUE(feature.value(QStringLiteral("valid")).toBool());
    // Each part left out is told, the missing entry once in a box.
    EXPECT_EQ(feedback.errors, QStringList{QStringLiteral("Erreur identifiant")});
    // Object 3 has three short parts, those of 0, 1 and 2 distinct vertices. The class has no IDU
    // column, so the objects are named by rank.
    EXPECT_EQ(feedback.details.filter(QStringLiteral("Contour de moins de 3 sommets ignoré : Zone.MIF, objet 3")).size(), 3);
    EXPECT_EQ(feedback.details.filter(QStringLiteral("Erreur identifiant : Zone.MIF, objet 3")).size(), 1);
    EXPECT_EQ(feedback.details.filter(QStringLiteral("Contour de moins de 3 sommets ignoré : Zone.MIF, objet 4")).size(), 1);
    // Three lines for object 3 and one for object 4. The filter leaves out the message about the
    // erased entry, which is checked on its own.
    EXPECT_EQ(feedback.reports.filter(QStringLiteral("ignoré")).size(), 4);
}

// Each line of an object left out names that object: its IDU, else its rank
// among the class's objects, written or not.
TEST_F(MifWriter, AnObjectLeftOutIsNamedByItsIdentifierOrRank)
{
    cDefinition* building = AddClass(QStringLiteral("B"), 4, QStringLiteral("IDU\\12\\0|"), QStringLiteral("Batiment"));
    AddRecord(building, {{QStringLiteral("IDU"), QStringLiteral("A1")}}, {Ring(building, {{0, 0}, {10, 0}, {10, 10}})});
    // Two vertices are too few for a ring, so the object is dropped, but its record gives an IDU
    // to name it by.
    AddRecord(building, {{QStringLiteral("IDU"), QStringLiteral("A2")}}, {Ring(building, {{1, 1}, {2, 2}})});
    AddRecord(building, {}, {Ring(building, {{3, 3}, {4, 4}})});
    // An IDU that is present but empty counts like one that is absent: the message falls back to
    // the rank, here 4. The rank also counts A1, which is written, and A2, which is not.
    AddRecord(building, {{QStringLiteral("IDU"), QString()}}, {Ring(building, {{5, 5}})});
    AddRecord(building, {}, {Ring(building, {{20, 0}, {30, 0}, {30, 10}})});
    Export(stMifParameters());
    EXPECT_EQ(feedback.details.filter(QStringLiteral("ignoré")),
              (QStringList{QStringLiteral("Contour de moins de 3 sommets ignoré : Batiment.MIF, objet IDU A2"),
                           QStringLiteral("Contour de moins de 3 sommets ignoré : Batiment.MIF, objet 3"),
                           QStringLiteral("Contour de moins de 3 sommets ignoré : Batiment.MIF, objet 4")}));
    // The same messages must reach both lists, in the same order.
    EXPECT_EQ(feedback.reports.filter(QStringLiteral("ignoré")), feedback.details.filter(QStringLiteral("ignoré")));
}

TEST_F(MifWriter, PlinesOfSeveralPartsAreOneObjectWithoutShortParts)
{
    // The first record has parts of 2, 0, 1 and 3 vertices. A line needs two vertices where a ring
    // needs three, so the first and last parts remain and form one object of two lines.
    cDefinition* road = AddClass(QStringLiteral("R"), 3, QStringLiteral("NOM\\10\\0|"), QStringLiteral("Route"));
    AddRecord(road, {{QStringLiteral("NOM"), QStringLiteral("deux")}},
              {Line(road, {{0, 0}, {1, 1}}), Line(road, {}), Line(road, {{5, 5}}), Line(road, {{2, 2}, {3, 3}, {4, 2}})});
    AddRecord(road, {{QStringLiteral("NOM"), QStringLiteral("rien")}}, {Line(road, {{9, 9}})});
    AddRecord(road, {{QStringLiteral("NOM"), QStringLiteral("une")}}, {Line(road, {{7, 7}, {8, 8}})});

    Export(stMifParameters());
    const GdalRead read = ReadWithGdal(output.path(), {QStringLiteral("--wkt")});
    ExpectNoMessages(read);
    const GdalFile& roads = read.files.value(QStringLiteral("Route.MIF"));
    // The record "rien" has a single vertex and must leave neither object nor row, so "une"
    // becomes the second feature.
    ASSERT_EQ(roads.features.size(), 2);
    EXPECT_EQ(roads.features[0].value(QStringLiteral("wkt")).toString(),
              QStringLiteral("MULTILINESTRING ((0 0,1 1),(2 2,3 3,4 2))"));
    EXPECT_EQ(Field(roads.features[0], QStringLiteral("NOM")), QStringLiteral("deux"));
    EXPECT_EQ(roads.features[1].value(QStringLiteral("wkt")).toString(), QStringLiteral("LINESTRING (7 7,8 8)"));
    EXPECT_EQ(Field(roads.features[1], QStringLiteral("NOM")), QStringLiteral("une"));
    // Two short parts in "deux" and the only part of "rien" make three messages, although just one
    // whole object was dropped.
    EXPECT_EQ(feedback.details.filter(QStringLiteral("Ligne de moins de 2 sommets ignorée")).size(), 3);
}

// Sends values that are awkward to write (quotes, a tab, signs, text in a numeric column, coded
// values) through two exports that differ in the Precoded option, and compares what GDAL reads.
TEST_F(MifWriter, ValuesReadBackAsTheyWereWhateverTheyHold)
{
    SetType(QStringLiteral("NOM"), u'A');
    SetType(QStringLiteral("SUPF"), u'R');
    SetType(QStringLiteral("RANG"), u'N');
    SetType(QStringLiteral("INDP"), u'A');
    // SetType must have run for INDP first, as the entry found is used without a check. AVL and
    // AVD run in parallel: code "01" goes with the first description, "02" with the second, and
    // AVC gives their number.
    cDIC* coded = reader->Dictionary.FindByLabel(QStringLiteral("INDP"));
    coded->AVC = 2;
    coded->AVL = {QStringLiteral("01"), QStringLiteral("02")};
    coded->AVD = {QStringLiteral("Parcelle figuree au plan"), QStringLiteral("Parcelle non figuree au plan")};
    cDefinition* zone = AddClass(QStringLiteral("Z"), 4, QStringLiteral("NOM\\20\\0|SUPF\\10\\2|RANG\\4\\0|INDP\\2\\0|"),
                                 QStringLiteral("Zone"));
    const std::vector<std::vector<std::pair<QString, QString>>> values{
        {{QStringLiteral("NOM"), QStringLiteral("O\"Brien")}, {QStringLiteral("SUPF"), QStringLiteral("+3430.")},
         {QStringLiteral("RANG"), QStringLiteral("7")}, {QStringLiteral("INDP"), QStringLiteral("01")}},
        {{QStringLiteral("NOM"), QStringLiteral("a\tb")}, {QStringLiteral("SUPF"), QStringLiteral("beaucoup")},
         {QStringLiteral("RANG"), QStringLiteral("12")}},
        {{QStringLiteral("NOM"), QStringLiteral("cœur €")}, {QStringLiteral("SUPF"), QString()},
         {QStringLiteral("INDP"), QStringLiteral("02")}},
        {{QStringLiteral("NOM"), QStringLiteral("\"")}, {QStringLiteral("RANG"), QStringLiteral("-3")}},
    };
    // Moves each triangle 10 units along so that the four objects do not overlap.
    double x = 0;
    for (const auto& record : values) {
        AddRecord(zone, record, {Ring(zone, {{x, 0}, {x + 1, 0}, {x + 1, 1}})});
        x += 10;
    }
    // Set after the records are added and before the exports. The last record, whose NOM is a lone
    // quote, is expected to read "NR", whereas the second record, which has no INDP at all, is
    // expected to give an empty field.
    reader->SetMissingValueText(QStringLiteral("NR"));
    stMifParameters defaults;
    Export(defaults, QStringLiteral("columns"));
    stMifParameters precoded;
    precoded.Precoded = true;
    Export(precoded, QStringLiteral("precoded"));

    const GdalRead read = ReadWithGdal(output.path());
    ExpectNoMessages(read);
    const GdalFile& columns = read.files.value(QStringLiteral("columns/Zone.MIF"));
    ASSERT_EQ(columns.features.size(), 4);
    const auto& f = columns.features;
    EXPECT_EQ(Field(f[0], QStringLiteral("NOM")), QStringLiteral("O\"Brien"));
    // "+3430." has a sign and a point without decimals; it must still be taken as a number and
    // read as 3430.00.
    EXPECT_EQ(Field(f[0], QStringLiteral("SUPF")), QStringLiteral("3430.00"));
    EXPECT_EQ(Field(f[0], QStringLiteral("RANG")), QStringLiteral("7"));
    EXPECT_EQ(Field(f[0], QStringLiteral("INDP")), QStringLiteral("Parcelle figuree au plan"));
    EXPECT_EQ(Field(f[1], QStringLiteral("NOM")), QStringLiteral("a\tb"));
    // A non-numeric value in a Decimal column and an unfilled one are empty
    // fields (MID has no null: GDAL reads 0).
    EXPECT_EQ(Field(f[1], QStringLiteral("SUPF")), QStringLiteral("0.00"));
    EXPECT_EQ(Field(f[1], QStringLiteral("RANG")), QStringLiteral("12"));
    EXPECT_EQ(Field(f[1], QStringLiteral("INDP")), QString());
    EXPECT_EQ(Field(f[2], QStringLiteral("NOM")), QStringLiteral("cœur €"));
    EXPECT_EQ(Field(f[2], QStringLiteral("SUPF")), QStringLiteral("0.00"));
    // The record gives no RANG, so its field is empty and GDAL reads an Integer 0, just as it does
    // 0.00 for the Decimal.
    EXPECT_EQ(Field(f[2], QStringLiteral("RANG")), QStringLiteral("0"));
    // The missing-value text goes to Char columns only.
    EXPECT_EQ(Field(f[3], QStringLiteral("NOM")), QStringLiteral("NR"));
    EXPECT_EQ(Field(f[3], QStringLiteral("RANG")), QStringLiteral("-3"));
    const QByteArray mid = ReadBytes(Out(QStringLiteral("columns/Zone.MID")));
    // Entry 2 is the third row. SUPF and RANG are both empty and, being numeric, have no quotes,
    // which leaves three tabs in a row between the two quoted Char cells.
    EXPECT_EQ(mid.split('\n').value(2), QByteArray("\"c\x9c" "ur \x80\"\t\t\t\"Parcelle non figuree au plan\""));

    const GdalFile& withCodes = read.files.value(QStringLiteral("precoded/Zone.MIF"));
    ASSERT_EQ(withCodes.features.size(), 4);
    // With Precoded on, the code stands before its description with a blank between them; the
    // default export above gives the description alone.
    EXPECT_EQ(Field(withCodes.features[0], QStringLiteral("INDP")), QStringLiteral("01 Parcelle figuree au plan"));
}

// With a single numeric column an empty field would make the whole row an empty line. In rows of
// several columns the tabs prevent that, and there an empty numeric field stays without a blank.
TEST_F(MifWriter, ASingleEmptyNumericFieldIsABlankNotAnEmptyLine)
{
    SetType(QStringLiteral("SUPF"), u'R');
    cDefinition* zone = AddClass(QStringLiteral("Z"), 4, QStringLiteral("SUPF\\10\\2|"), QStringLiteral("Zone"));
    AddRecord(zone, {}, {Ring(zone, {{0, 0}, {1, 0}, {1, 1}})});
    AddRecord(zone, {{QStringLiteral("SUPF"), QStringLiteral("2")}}, {Ring(zone, {{5, 0}, {6, 0}, {6, 1}})});
    Export(stMifParameters());
    // Compares the bytes themselves, since GDAL would read the blank as 0. The filled value is
    // written as "2", without quotes and without added decimals.
    EXPECT_EQ(ReadBytes(Out(QStringLiteral("Zone.MID"))), QByteArray(" \n2\n"));
}

// The cell as the rows wrote it before, through a whole QString: quotes
// doubled, line breaks blanked, the line encoded.
QByteArray QuotedCellAsBefore(QString text)
{
    // Inner quotes are doubled before the outer ones are added, otherwise those would be doubled
    // too: a"b gives "a""b". A carriage return followed by a line feed becomes two blanks, as each
    // is replaced on its own.
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return platform::ToAnsi(QLatin1Char('"') + text + QLatin1Char('"'));
}

// Texts of quotes, line breaks, Latin-1, Windows-1252's own characters, C1
// controls and characters the code page lacks, appended after other bytes.
TEST(MifCell, GivesTheBytesOfTheQuotedTextOverManyTexts)
{
    // Each character is a single UTF-16 unit, so picking units at random cannot split a surrogate
    // pair.
    const std::u16string alphabet = u"\"\r\n\t a'Z09\\é\u00ff\u0080\u0081\u009d\u20ac\u0153\u2019\u03a9\u4e2d";
    // A constant seed, and the remainder rather than a standard distribution, give the same texts
    // on each run and with each standard library. A failure can thus be repeated.
    std::mt19937 random(20261216);
    int mismatches = 0;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        // Lengths run from 0 to 11, so empty texts occur among the 20000.
        const int length = int(random() % 12);
        for (int k = 0; k < length; ++k)
            text += QChar(alphabet[random() % alphabet.size()]);
        // The buffer starts with a tab so that the test also shows that AppendMifCell adds to what
        // is there and does not overwrite it.
        QByteArray bytes("\t");
        AppendMifCell(bytes, text);
        // The count goes up just when the bytes differ, and the first four texts that fail are
        // printed. Later ones are only counted, so a broken encoder does not flood the log.
        if (bytes != "\t" + QuotedCellAsBefore(text) && ++mismatches < 5)
            ADD_FAILURE() << text.toStdString();
    }
    EXPECT_EQ(mismatches, 0);
    QByteArray empty;
    // A null view appended to an empty buffer must still give a pair of quotes, so that a Char
    // cell without text is never left blank.
    AppendMifCell(empty, QStringView());
    EXPECT_EQ(empty, QByteArray("\"\""));
}

} // namespace
