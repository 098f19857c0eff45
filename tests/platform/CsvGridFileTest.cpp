// CsvGridFileTest.cpp: grid tables as CSV: what is written reads back
// exactly, cells holding separators, quotes, line breaks or edge blanks
// included; the encodings read; files of other writers.
#include "platform/CsvGridFile.h"
#include "platform/TextCodec.h"
#include "tests/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::CsvGridFile;

// Writes tables with CsvGridFile and reads them back, and feeds it files made byte by byte. Bytes
// and Write go round the class to the raw file, so the format on disk is checked apart from the
// parsing. Bytes gives an empty array when the file cannot be opened, which makes a following
// check on the content fail.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(CsvGridFile, ReadsBackExactlyWhatItWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TableMIFMID.tbl"));
    // The last row, a single empty cell, must come back as a row and not vanish as a blank line.
    const QList<QStringList> rows{
        {QString(), QStringLiteral("Code"), QStringLiteral("Libelle"), QStringLiteral("Objet"), QStringLiteral("Texte")},
        {QStringLiteral("X"), QStringLiteral("H_11_4_0"), QStringLiteral("PARCELLE"), QStringLiteral("a,b"),
         QStringLiteral("O\"Brien")},
        {QString(), QStringLiteral("line\nbreak"), QStringLiteral("cr\r\nlf"), QStringLiteral(" lead"),
         QStringLiteral("trail ")},
        {QStringLiteral("\""), QStringLiteral("\"\""), QStringLiteral(","), QStringLiteral("Église € œ"), QString()},
        {QString()},
    };
    ASSERT_TRUE(CsvGridFile::Write(path, rows));
    QList<QStringList> back;
    ASSERT_TRUE(CsvGridFile::Read(path, back));
    EXPECT_EQ(back, rows);
    // Plain cells stay bare; UTF-8 without a byte-order mark.
    const QByteArray bytes = Bytes(path);
    // A comma puts the cell in quotes, and a quote inside is doubled as well: O"Brien becomes
    // "O""Brien".
    EXPECT_TRUE(bytes.startsWith(",Code,Libelle,Objet,Texte\r\nX,H_11_4_0,PARCELLE,\"a,b\",\"O\"\"Brien\"\r\n"));
    EXPECT_TRUE(bytes.contains("\xC3\x89glise"));
}

TEST(CsvGridFile, ReadsWindows1252AndLineFeedFilesWithoutFinalLineEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.tbl"));
    // The byte C7 followed by a plain letter is not valid UTF-8, so the file has to be read as
    // Windows-1252. The line feed between quotes belongs to its cell, and the rows keep their own
    // lengths, 3 and 4.
    Write(path, QByteArray("X,A_1_0_0,TRON\xC7ON\n,B,\"x\ny\",last"));
    QList<QStringList> rows;
    ASSERT_TRUE(CsvGridFile::Read(path, rows));
    EXPECT_EQ(rows, (QList<QStringList>{{QStringLiteral("X"), QStringLiteral("A_1_0_0"), QStringLiteral("TRONÇON")},
                                         {QString(), QStringLiteral("B"), QStringLiteral("x\ny"), QStringLiteral("last")}}));
    // A byte-order mark is dropped.
    Write(path, QByteArray("\xEF\xBB\xBFX,\xC3\xA9\r\n"));
    ASSERT_TRUE(CsvGridFile::Read(path, rows));
    // The final line end adds no empty row.
    EXPECT_EQ(rows, (QList<QStringList>{{QStringLiteral("X"), QStringLiteral("é")}}));
}

TEST(CsvGridFile, MissingFilesAndUnwritableFoldersFail)
{
    QTemporaryDir dir;
    // Filled beforehand, so that the empty list below shows that a failed Read clears it.
    QList<QStringList> rows{{QStringLiteral("left")}};
    EXPECT_FALSE(CsvGridFile::Read(dir.filePath(QStringLiteral("none.tbl")), rows));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_FALSE(CsvGridFile::Write(dir.filePath(QStringLiteral("no/such/folder.tbl")), {{QStringLiteral("a")}}));
}

} // namespace
