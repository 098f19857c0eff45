// RepresentationFileTest.cpp: the representation table (.DLX): columns found
// by their header name, the defaults of values that are no number, later
// lines for the same class, refused and missing files, the write/read round
// trip of the classes of a real exchange, the three save modes and the
// matching of rows to classes.
#include "drawing/common/Utilities.h"
#include "edigeo/RepresentationFile.h"
#include "platform/ScriptedMessages.h"
#include "tests/edigeo/ExchangeFixture.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchangefixture;

namespace {

class RepresentationFile : public ::testing::Test {
protected:
    QString Write(const char* name, const QStringList& lines, bool utf8 = true)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        EXPECT_TRUE(WriteBytes(path, utf8 ? text.toUtf8() : text.toLatin1()));
        return path;
    }
    static QStringList Lines(const QString& path)
    {
        QStringList lines;
        EXPECT_TRUE(LoadDlxLines(path, lines));
        return lines;
    }

    QTemporaryDir dir;
    cEDIGEO reader;
};

std::unique_ptr<cDefinition> ClassOf(const char* lab, int kind, const char* latt = "", const char* attv = "")
{
    auto definition = std::make_unique<cDefinition>();
    definition->LAB = QString::fromLatin1(lab);
    definition->Kind = kind;
    definition->LATT = QString::fromLatin1(latt);
    definition->ATTV = QString::fromLatin1(attv);
    definition->LAY = definition->LAB;
    return definition;
}

} // namespace

// Columns in another order, some missing; the first column's value is
// trimmed whatever its name; numbers that are no number take the defaults.
TEST_F(RepresentationFile, ColumnsAreFoundByName)
{
    const QString path = Write("a.dlx", {"QRX9", "LAY|LAB|TYP|COU|TRA|BOR|VIS|BLO|ATTV|LATT",
                                         "  PARC  | H_11_4_0 |4|3|1|5|0|CROIX|||",
                                         "X|E_2_1_0|x|||a|||01|DUR|"});
    ASSERT_EQ(reader.Classes.ReadDlx(path), 2);
    const cDefinition& first = *reader.Classes.Rows[0];
    EXPECT_EQ(first.LAY, QStringLiteral("PARC"));
    EXPECT_EQ(first.LAB, QStringLiteral(" H_11_4_0 "));
    EXPECT_EQ(first.Kind, 4);
    EXPECT_EQ(first.COU, 3);
    EXPECT_EQ(first.TRA, 1);
    EXPECT_EQ(first.BOR, 5);
    EXPECT_EQ(first.VIS, 0);
    EXPECT_EQ(first.BLO, QStringLiteral("CROIX"));
    EXPECT_TRUE(first.LIB.isEmpty()); // no LIB column
    const cDefinition& second = *reader.Classes.Rows[1];
    EXPECT_EQ(second.Kind, 2);
    EXPECT_EQ(second.COU, 7);
    EXPECT_EQ(second.TRA, 0);
    EXPECT_EQ(second.BOR, -1);
    EXPECT_EQ(second.VIS, 1);
    EXPECT_EQ(second.LATT, QStringLiteral("DUR"));
    EXPECT_EQ(second.ATTV, QStringLiteral("01"));
    // The trimmed labels match a class.
    auto parcels = ClassOf("H_11_4_0", 4);
    reader.Classes.ApplyRepresentation(*parcels);
    EXPECT_EQ(parcels->LAY, QStringLiteral("PARC"));
    EXPECT_EQ(parcels->VIS, 0);
}

// A later line for the same class gives the first row its layer, colours
// and block, not its visibility; both rows stay.
TEST_F(RepresentationFile, LaterLinesUpdateTheFirstRow)
{
    const QString path = Write("b.dlx", {kDlxTag, kDlxHeader, "H_11_4_0|4|||P|||A|1|0|-1||0|",
                                         "H_11_4_0 |4|||P|||B|2|1|4|BL|1|"});
    ASSERT_EQ(reader.Classes.ReadDlx(path), 2);
    const cDefinition& first = *reader.Classes.Rows[0];
    EXPECT_EQ(first.LAY, QStringLiteral("B"));
    EXPECT_EQ(first.COU, 2);
    EXPECT_EQ(first.TRA, 1);
    EXPECT_EQ(first.BOR, 4);
    EXPECT_EQ(first.BLO, QStringLiteral("BL"));
    EXPECT_EQ(first.VIS, 0);
    EXPECT_EQ(reader.Classes.Rows.size(), 2u);
}

// Only the tag and header: no row. Only LAB and LAY: rows of kind 0 that
// match no class, which gets a row of its own. Missing and foreign files.
TEST_F(RepresentationFile, EmptyForeignAndMissingTables)
{
    EXPECT_EQ(reader.Classes.ReadDlx(Write("c.dlx", {kDlxTag, kDlxHeader})), 0);
    EXPECT_TRUE(reader.Classes.Rows.empty());

    ASSERT_EQ(reader.Classes.ReadDlx(Write("d.dlx", {kDlxTag, "LAB|LAY", "H_11_4_0|PARC|"})), 1);
    EXPECT_EQ(reader.Classes.Rows[0]->Kind, 0);
    auto parcels = ClassOf("H_11_4_0", 4);
    reader.Classes.ApplyRepresentation(*parcels);
    EXPECT_EQ(parcels->LAY, QStringLiteral("H_11_4_0"));
    ASSERT_EQ(reader.Classes.Rows.size(), 2u);
    EXPECT_EQ(reader.Classes.Rows[1]->Source, parcels.get());
    EXPECT_EQ(reader.Classes.Rows[1]->Kind, 4);

    platform::ScriptedMessages messages;
    EXPECT_EQ(reader.Classes.ReadDlx(Write("e.dlx", {"LAB|TYP", "H_11_4_0|4|"})), 0);
    EXPECT_EQ(messages.Texts(), QStringList({QStringLiteral("Fichier incompatible")}));
    EXPECT_TRUE(reader.Classes.Rows.empty());
    EXPECT_EQ(reader.Classes.ReadDlx(dir.filePath(QStringLiteral("none.dlx"))), -1);
    EXPECT_EQ(messages.Texts().size(), 1);
}

// The default table is Defaut.dlx in the settings folder.
TEST_F(RepresentationFile, DefaultTableOfTheSettingsFolder)
{
    const QString saved = SettingsFolder;
    SettingsFolder = dir.path();
    EXPECT_EQ(DefaultDlxPath(), dir.path() + QStringLiteral("/Defaut.dlx"));
    EXPECT_EQ(reader.Classes.ReadDlx(), -1);
    Write("Defaut.dlx", {kDlxTag, kDlxHeader, "H_11_4_0|4|||P|||A|1|0|-1||1|"});
    EXPECT_EQ(reader.Classes.ReadDlx(), 1);
    SettingsFolder = saved;
}

// Written, then read back: every class of a real exchange with its
// identity and representation, accented texts included.
TEST_F(RepresentationFile, RoundTripOfARealExchange)
{
    ASSERT_EQ(Read(reader, TestData(QStringLiteral("edigeotogeojson-38004-0B01/E0000B01.THF"))), 0);
    int n = 0;
    for (cDefinition* definition : reader.Classes.InKeyOrder()) {
        definition->COU = n % 250;
        definition->TRA = n % 2;
        definition->BOR = n % 3 - 1;
        definition->VIS = (n + 1) % 2;
        definition->BLO = n % 4 ? QString() : QStringLiteral("Bloc é%1").arg(n);
        ++n;
    }
    const QString path = dir.filePath(QStringLiteral("round.dlx"));
    {
        platform::ScriptedMessages messages;
        ASSERT_TRUE(SaveDlx(reader.Classes, path, DlxSaveMode::Replace));
        EXPECT_EQ(messages.Texts(), QStringList({QStringLiteral("Table de paramètres ") + path + QStringLiteral(" sauvegardée")}));
    }
    const QStringList lines = Lines(path);
    EXPECT_EQ(lines.mid(0, 2), QStringList({kDlxTag, kDlxHeader}));
    ASSERT_EQ(reader.Classes.ReadDlx(path), reader.Classes.Count());
    const auto classes = reader.Classes.InKeyOrder();
    for (size_t i = 0; i < classes.size(); ++i) {
        const cDefinition& c = *classes[i];
        const cDefinition& r = *reader.Classes.Rows[i];
        EXPECT_EQ(r.LAB, c.LAB);
        EXPECT_EQ(r.Kind, c.Kind);
        EXPECT_EQ(r.LATT, c.LATT);
        EXPECT_EQ(r.ATTV, c.ATTV);
        EXPECT_EQ(r.LIB, c.LIB);
        EXPECT_EQ(r.LITT, c.LITT);
        EXPECT_EQ(r.ATTL, c.ATTL);
        EXPECT_EQ(r.LAY, c.LAY);
        EXPECT_EQ(r.COU, c.COU);
        EXPECT_EQ(r.TRA, c.TRA);
        EXPECT_EQ(r.BOR, c.BOR);
        EXPECT_EQ(r.BLO, c.BLO);
        EXPECT_EQ(r.VIS, c.VIS);
    }
    // A table of another program, in Windows-1252, reads as well.
    ASSERT_EQ(reader.Classes.ReadDlx(Write("ansi.dlx", {kDlxTag, kDlxHeader, "E_2_1_0|4|DUR|01|B|Bâti|||1|0|-1||1|"}, false)),
              1);
    EXPECT_EQ(reader.Classes.Rows[0]->LITT, QStringLiteral("Bâti"));
}

// The save modes over an existing table.
TEST_F(RepresentationFile, SaveModesOverAnExistingTable)
{
    clDefinition& classes = reader.Classes;
    auto parcels = ClassOf("H_11_4_0", 4);
    parcels->COU = 3;
    classes.Insert(std::move(parcels));
    classes.Insert(ClassOf("E_2_1_0", 4, "DUR", "01"));
    const QStringList existing{kDlxTag, kDlxHeader, "H_11_4_0|4|||P|||OLD|1|0|-1||1|", "Z_1_0_1|2|||B|||Z|7|0|-1||1|"};
    const QString parcelLine = QStringLiteral("H_11_4_0|4||||||H_11_4_0|3|0|-1||1|");
    const QString buildingLine = QStringLiteral("E_2_1_0|4|DUR|01||||E_2_1_0|7|0|-1||1|");

    EXPECT_EQ(MergeDlxLines(classes, existing, DlxSaveMode::Replace),
              QStringList({kDlxTag, kDlxHeader, buildingLine, parcelLine}));
    EXPECT_EQ(MergeDlxLines(classes, existing, DlxSaveMode::AddAndModify),
              QStringList({kDlxTag, kDlxHeader, existing[3], buildingLine, parcelLine}));
    EXPECT_EQ(MergeDlxLines(classes, existing, DlxSaveMode::AddNew),
              QStringList({kDlxTag, kDlxHeader, existing[2], existing[3], buildingLine}));

    platform::ScriptedMessages messages;
    const QString path = Write("f.dlx", existing);
    ASSERT_TRUE(SaveDlx(classes, path, DlxSaveMode::AddNew));
    EXPECT_EQ(Lines(path), MergeDlxLines(classes, existing, DlxSaveMode::AddNew));
    // A file that does not exist yet is written whole.
    const QString fresh = dir.filePath(QStringLiteral("g.dlx"));
    ASSERT_TRUE(SaveDlx(classes, fresh, DlxSaveMode::AddAndModify));
    EXPECT_EQ(Lines(fresh), MergeDlxLines(classes, {}, DlxSaveMode::Replace));
    // A file that cannot be written is not reported as saved.
    messages.Clear();
    EXPECT_FALSE(SaveDlx(classes, dir.filePath(QStringLiteral("no/such/h.dlx")), DlxSaveMode::Replace));
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().first().startsWith(QStringLiteral("Écriture de ")));
}

// An existing table that cannot be read (here beyond the reader's size cap)
// stops a save that would update it: an error box names it, and the file
// stays as it was instead of being replaced by the loaded classes alone.
TEST_F(RepresentationFile, UnreadableTableStopsAnUpdatingSave)
{
    reader.Classes.Insert(ClassOf("H_11_4_0", 4));
    const QString path = Write("big.dlx", {kDlxTag, kDlxHeader, "Z_1_0_1|2|||B|||Z|7|0|-1||1|"});
    {
        QFile file(path);
        ASSERT_TRUE(file.resize(65ll * 1024 * 1024));
    }
    const auto digest = [&] {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        return hash.result();
    };
    const QByteArray before = digest();
    for (DlxSaveMode mode : {DlxSaveMode::AddAndModify, DlxSaveMode::AddNew}) {
        platform::ScriptedMessages messages;
        EXPECT_FALSE(SaveDlx(reader.Classes, path, mode));
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Lecture de ") + path
                                                + QStringLiteral(" impossible : la table n'a pas été écrite.")});
        EXPECT_EQ(messages.Beeps(), 1);
    }
    EXPECT_EQ(QFileInfo(path).size(), 65ll * 1024 * 1024);
    EXPECT_EQ(digest(), before);
}

// A generated table of 100,000 distinct classes, each given twice: every
// row is matched to the first of its class with a number of row keys in
// proportion to the rows (a search of every earlier row would make about
// 2·10^10), and the later line still updates the first.
TEST_F(RepresentationFile, LargeTableMatchesItsRowsInLinearWork)
{
    constexpr int kClasses = 100000;
    QStringList lines{kDlxTag, kDlxHeader};
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kClasses; ++i)
            lines << QStringLiteral("C_%1|4|||P|||L%2|%3|0|-1||1|").arg(i).arg(pass).arg(pass + 1);
    ASSERT_EQ(reader.Classes.ReadDlx(Write("large.dlx", lines)), 2 * kClasses);
    EXPECT_LE(reader.Classes.RowKeysMade(), 4 * kClasses);
    ASSERT_EQ(reader.Classes.Rows.size(), size_t(2 * kClasses));
    for (int i : {0, 1, kClasses / 2, kClasses - 1}) {
        const cDefinition& first = *reader.Classes.Rows[size_t(i)];
        EXPECT_EQ(first.LAY, QStringLiteral("L1")) << i;
        EXPECT_EQ(first.COU, 2) << i;
        auto probe = ClassOf(qPrintable(QStringLiteral("C_%1").arg(i)), 4);
        EXPECT_EQ(reader.Classes.RowFor(*probe), &first) << i;
    }
    auto missing = ClassOf("C_1", 2);
    EXPECT_EQ(reader.Classes.RowFor(*missing), nullptr) << "another kind is another class";
}

// Rows the table's user takes away, or appends, are matched as they are now.
TEST_F(RepresentationFile, RowsChangedAfterReadingAreMatchedAsTheyAre)
{
    ASSERT_EQ(reader.Classes.ReadDlx(Write("f.dlx", {kDlxTag, kDlxHeader, "H_11_4_0|4|||P|||A|1|0|-1||1|"})), 1);
    auto parcels = ClassOf("H_11_4_0", 4);
    EXPECT_NE(reader.Classes.RowFor(*parcels), nullptr);
    std::vector<std::unique_ptr<cDefinition>> taken = std::move(reader.Classes.Rows);
    reader.Classes.Rows.clear();
    EXPECT_EQ(reader.Classes.RowFor(*parcels), nullptr);
    reader.Classes.ApplyRepresentation(*parcels);
    ASSERT_EQ(reader.Classes.Rows.size(), 1u);
    EXPECT_EQ(reader.Classes.RowFor(*parcels), reader.Classes.Rows[0].get());
    auto buildings = ClassOf("E_2_1_0", 4, "DUR", "01");
    reader.Classes.ApplyRepresentation(*buildings);
    EXPECT_EQ(reader.Classes.RowFor(*buildings), reader.Classes.Rows[1].get());
    EXPECT_EQ(reader.Classes.RowFor(*ClassOf("E_2_1_0", 4, "DUR", "02")), nullptr);
}

// A header of 100,000 columns before the known ones: each line is read in
// time proportional to it, not to the header's width times its position.
TEST_F(RepresentationFile, WideHeaderIsSplitOnce)
{
    QStringList header;
    for (int c = 0; c < 100000; ++c)
        header << QStringLiteral("X%1").arg(c);
    header << QStringLiteral("LAB") << QStringLiteral("TYP") << QStringLiteral("LAY");
    QStringList lines{kDlxTag, header.join(u'|')};
    const QString padding = QString(u'|').repeated(100000);
    for (int i = 0; i < 100; ++i)
        lines << padding + QStringLiteral("C_%1|3|LAYER%1|").arg(i);
    ASSERT_EQ(reader.Classes.ReadDlx(Write("wide.dlx", lines)), 100);
    const cDefinition& last = *reader.Classes.Rows.back();
    EXPECT_EQ(last.LAB, QStringLiteral("C_99"));
    EXPECT_EQ(last.Kind, 3);
    EXPECT_EQ(last.LAY, QStringLiteral("LAYER99"));
}

namespace {

// Every field a reading sets, row by row, and each row's index match.
QStringList RowsAsRead(const clDefinition& classes)
{
    QStringList rows;
    for (const auto& row : classes.Rows) {
        const cDefinition* matched = classes.RowFor(*row);
        qsizetype place = -1;
        for (size_t i = 0; i < classes.Rows.size(); ++i)
            if (classes.Rows[i].get() == matched)
                place = qsizetype(i);
        rows << QStringList{row->LAB, QString::number(row->Kind), row->LATT, row->ATTV, row->LIB, row->LITT, row->ATTL,
                            row->LAY, QString::number(row->COU), QString::number(row->TRA), QString::number(row->BOR),
                            row->BLO, QString::number(row->VIS), QString::number(row->ImportFlag),
                            QString::number(row->LayerId), row->AttributeSpec,
                            QString::number(place)}
                    .join(u'|');
    }
    return rows;
}

} // namespace

// The same bytes read again give new rows, numbered on, equal field for
// field to a first reading (later lines for a class included), whatever was
// changed in the rows since; other bytes of the same size are read anew.
TEST_F(RepresentationFile, SameBytesReadAgainGiveTheRowsOfAFirstReading)
{
    for (const QString& path :
         {QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/Defaut.dlx"),
          Write("twice.dlx", {kDlxTag, kDlxHeader, "H_11_4_0|4|||P|||A|1|0|-1||1|", "B_1_0_0|2|||Q|||B|3|1|5|X|0|",
                              "H_11_4_0|4|||P|||C|2|0|-1||0|"})}) {
        SCOPED_TRACE(path.toStdString());
        cEDIGEO first;
        const int count = first.Classes.ReadDlx(path);
        ASSERT_GT(count, 0);
        const int64_t keys = first.Classes.RowKeysMade();
        const QStringList expected = RowsAsRead(first.Classes);

        ASSERT_EQ(reader.Classes.ReadDlx(path), count);
        for (const auto& row : reader.Classes.Rows)
            row->LAY = QStringLiteral("changed");
        const int lastId = reader.Classes.Rows.back()->Id;
        ASSERT_EQ(reader.Classes.ReadDlx(path), count);
        EXPECT_EQ(reader.Classes.RowKeysMade(), keys);
        EXPECT_EQ(RowsAsRead(reader.Classes), expected);
        for (size_t i = 0; i < reader.Classes.Rows.size(); ++i)
            EXPECT_EQ(reader.Classes.Rows[i]->Id, lastId + 1 + int(i));
    }
    const QString path = Write("edited.dlx", {kDlxTag, kDlxHeader, "H_11_4_0|4|||P|||A|1|0|-1||1|"});
    ASSERT_EQ(reader.Classes.ReadDlx(path), 1);
    Write("edited.dlx", {kDlxTag, kDlxHeader, "H_11_4_0|4|||P|||B|1|0|-1||1|"});
    ASSERT_EQ(reader.Classes.ReadDlx(path), 1);
    EXPECT_EQ(reader.Classes.Rows[0]->LAY, QStringLiteral("B"));
}
