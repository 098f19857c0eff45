// RecordLineTest.cpp: the record-line reader on small files: continuation
// lines, empty and blank lines, the end of a file with or without EOM, the
// length field, line ends, encodings, archive members, and the records
// grouped into entries.
#include "edigeo/RecordLine.h"
#include "tests/edigeo/ExchangeFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchangefixture;

namespace {

struct LineCase {
    const char* name;
    QByteArray bytes;
    QStringList records; // "CODE=value" in the order the reader hands them out
};

// The records of a file, as every EDIGEO reader takes them.
QStringList RecordsOf(const QString& path, const QString& archive = QString())
{
    QStringList records;
    Ligne.Open(path, archive);
    while (Ligne.EndFlag == 0) {
        Ligne.NextRecord();
        records.append(Ligne.Code + u'=' + Ligne.Value);
    }
    return records;
}

QByteArray Utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

const QString kText = QStringLiteral("BOMT 12:E000AB01.THF\r\nATVST06:Côte \r\nRTYSA03:FEA\r\nEOMT 00:\r\n");

class RecordLineTest : public ::testing::TestWithParam<LineCase> {
protected:
    QTemporaryDir dir;
};

} // namespace

TEST_P(RecordLineTest, HandsOutRecords)
{
    const QString path = dir.filePath(QStringLiteral("F.VEC"));
    ASSERT_TRUE(WriteBytes(path, GetParam().bytes));
    EXPECT_EQ(RecordsOf(path), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RecordLineTest,
    ::testing::Values(
        LineCase{"ContinuationJoinedWithoutSeparator",
                 "AVDST03:AB \r\n\r\nNEXT 01:C\r\nNEXT 00:ignored\r\nRIDSA01:X\r\nEOMT 00:\r\n",
                 {"AVD=AB C", "RID=X"}},
        LineCase{"EmptyLinesSkippedBlankLineIsARecord",
                 "RTYSA03:FEA\r\n\r\n\r\n   \r\nRIDSA01:X\r\nEOMT 00:\r\n",
                 {"RTY=FEA", "   =", "RID=X"}},
        LineCase{"LastLineWithoutEomIsNeverParsed", "RTYSA03:FEA\nRIDSA01:X\nATVSA01:Y\n",
                 {"RTY=FEA", "RID=X"}},
        LineCase{"LinesAfterEomAreNotRead", "RTYSA03:FEA\r\nEOMT 00:\r\nRIDSA01:X\r\nATVSA01:Y\r\n",
                 {"RTY=FEA"}},
        LineCase{"SingleLineGivesNothing", "RTYSA03:FEA\r\n", {}},
        LineCase{"EmptyFileGivesNothing", "", {}},
        LineCase{"CarriageReturnsOnly", "RTYSA03:FEA\rRIDSA01:X\rEOMT 00:\r", {"RTY=FEA", "RID=X"}},
        LineCase{"LengthNotANumberOrShortLine",
                 "RIDSAx3:ABC\r\nRIDSA09:ABC\r\nRI\r\nEOMT 00:\r\n", {"RID=", "RID=ABC", "RI="}},
        LineCase{"FirstLineEmptyTakesContinuation", "\r\nNEXT 02:AB\r\nRIDSA01:X\r\nEOMT 00:\r\n",
                 {"=AB", "RID=X"}},
        LineCase{"OnlyEmptyLinesGiveOneEmptyRecord", "\r\n\r\n\r\n\r\n", {"="}},
        LineCase{"EmptyLinesBeforeTheLastLine", "RTYSA03:FEA\n\n\n\n\nRIDSA01:X\n", {"RTY=FEA"}},
        LineCase{"ColumnsFourFiveAndEightNotExamined", "RIDxx05#HELLO\r\nEOMT 00:\r\n", {"RID=HELLO"}},
        LineCase{"Latin1Bytes", "ATVST04:C\xF4te\r\nATVST03:n\xF8""8\r\nEOMT 00:\r\n",
                 {QStringLiteral("ATV=Côte"), QStringLiteral("ATV=nø8")}},
        LineCase{"Utf8ByteOrderMark", QByteArray("\xEF\xBB\xBF") + kText.toUtf8(),
                 {QStringLiteral("BOM=E000AB01.THF"), QStringLiteral("ATV=Côte "), "RTY=FEA"}},
        LineCase{"Utf16LittleEndianByteOrderMark", Utf16(kText, false),
                 {QStringLiteral("BOM=E000AB01.THF"), QStringLiteral("ATV=Côte "), "RTY=FEA"}},
        LineCase{"Utf16BigEndianByteOrderMark", Utf16(kText, true),
                 {QStringLiteral("BOM=E000AB01.THF"), QStringLiteral("ATV=Côte "), "RTY=FEA"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(RecordLine, MissingFileLeavesNothingToRead)
{
    Ligne.Open(QStringLiteral("/nonexistent/E000AB01.THF"));
    EXPECT_EQ(Ligne.EndFlag, 1);
    EXPECT_EQ(Ligne.Found, 0);
    EXPECT_TRUE(Ligne.FileName.isEmpty());
}

// Archive members are read like files, a byte-order mark included; a member
// the archive lacks reads nothing and is told apart from an empty one.
TEST(RecordLine, ArchiveMembersReadLikeFiles)
{
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("lot.tar.bz2"));
    ASSERT_TRUE(tarfixture::MakeArchive(dir.filePath(QStringLiteral("src")), archive,
                                        {{QStringLiteral("A.THF"), kText.toLatin1()},
                                         {QStringLiteral("B.THF"), QByteArray("\xEF\xBB\xBF") + kText.toUtf8()},
                                         {QStringLiteral("C.THF"), QByteArray()},
                                         {QStringLiteral("E.THF"), Utf16(kText, true)}}));
    const QStringList expected{QStringLiteral("BOM=E000AB01.THF"), QStringLiteral("ATV=Côte "), "RTY=FEA"};
    EXPECT_EQ(RecordsOf(QStringLiteral("A.THF"), archive), expected);
    EXPECT_EQ(RecordsOf(QStringLiteral("b.thf"), archive), expected);
    EXPECT_EQ(RecordsOf(QStringLiteral("E.THF"), archive), expected);
    EXPECT_EQ(RecordsOf(QStringLiteral("C.THF"), archive), QStringList());
    EXPECT_EQ(Ligne.Found, 1);
    EXPECT_EQ(RecordsOf(QStringLiteral("D.THF"), archive), QStringList());
    EXPECT_EQ(Ligne.Found, 0);
    platform::SetProgramDirOverride(QString());
}

// A member of millions of line breaks, around records or alone: the same
// records, from a handful of lines (each line costs memory, and the member
// is a few hundred bytes once compressed).
TEST(RecordLine, MemberOfLineBreaksKeepsFewLines)
{
    platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("blank.tar.bz2"));
    const QByteArray breaks = QByteArray("\r\n").repeated(1 << 18);
    ASSERT_TRUE(tarfixture::MakeArchive(
        dir.filePath(QStringLiteral("src")), archive,
        {{QStringLiteral("V.VEC"), "RTYSA03:FEA\r\n" + breaks + "RIDSA01:X\n" + QByteArray(1 << 18, '\n') + "EOMT 00:\r\n"},
         {QStringLiteral("B.VEC"), breaks}}));
    EXPECT_EQ(RecordsOf(QStringLiteral("V.VEC"), archive), (QStringList{"RTY=FEA", "RID=X"}));
    EXPECT_LE(Ligne.LineCount(), 8);
    EXPECT_EQ(RecordsOf(QStringLiteral("B.VEC"), archive), QStringList{"="});
    EXPECT_LE(Ligne.LineCount(), 2);
    platform::SetProgramDirOverride(QString());
}

namespace {

// The lines of a text as a scan of each character for CR and LF gives them
// (CR LF one break, a final break no empty line, a run of empty lines kept
// as two), to hold the reader's own split against.
QStringList LinesByCharacterScan(const QString& text)
{
    QStringList lines;
    const auto add = [&](qsizetype start, qsizetype length) {
        const qsizetype count = lines.size();
        if (length == 0 && count >= 2 && lines[count - 1].isEmpty() && lines[count - 2].isEmpty())
            return;
        lines.append(text.mid(start, length));
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r') {
            add(start, i - start);
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        add(start, text.size() - start);
    return lines;
}

} // namespace

// Texts of every mix of CR, LF and short lines, breaks first and last
// included, then longer lines whose breaks fall anywhere in and across
// runs of eight characters: the reader's lines are those of the character
// scan.
TEST(RecordLine, LinesAreThoseOfACharacterScan)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("L.VEC"));
    uint32_t state = 12345;
    const auto check = [&](int rounds, int longest, int letters) {
        // Each character a CR, an LF or one of `letters` letters.
        for (int round = 0; round < rounds; ++round) {
            QByteArray bytes;
            const int length = round % (longest + 1);
            for (int k = 0; k < length; ++k) {
                state = state * 1103515245u + 12345u;
                const int piece = int((state >> 16) % uint32_t(letters + 2));
                bytes.append(piece == 0 ? '\r' : piece == 1 ? '\n' : char('a' + piece % 26));
            }
            ASSERT_TRUE(WriteBytes(path, bytes));
            Ligne.Open(path);
            QStringList lines;
            if (Ligne.LineCount() > 0)
                lines.append(Ligne.Line);
            while (Ligne.LineIndex < Ligne.LineCount()) {
                Ligne.NextLine();
                lines.append(Ligne.Line);
            }
            ASSERT_EQ(lines, LinesByCharacterScan(QString::fromLatin1(bytes))) << bytes.toStdString();
        }
    };
    check(3000, 23, 2);
    check(2000, 70, 14);
}

namespace {

struct EntryCase {
    const char* name;
    QByteArray bytes;
    bool skipEmptyValues;
    QStringList entries; // the records of each entry, "CODE=value" joined by ";"
};

class EntryRecords : public ::testing::TestWithParam<EntryCase> {
protected:
    QTemporaryDir dir;
};

// A value of 70,000 characters, on NEX lines of 99.
QByteArray LongValueLines()
{
    QByteArray lines = "AVDST00:\r\n";
    for (int k = 0; k < 70000 / 99 + 1; ++k)
        lines += "NEXT 99:" + QByteArray(99, char('a' + k % 26)) + "\r\n";
    return lines;
}

QString LongValue()
{
    QString value;
    for (int k = 0; k < 70000 / 99 + 1; ++k)
        value += QString(99, QChar(u'a' + k % 26));
    return value;
}

} // namespace

// The records of a member grouped into entries at RTY records, after BOM;
// each entry's records as its text gives them back.
TEST_P(EntryRecords, GroupedAtEachRty)
{
    const EntryCase& c = GetParam();
    const QString path = dir.filePath(QStringLiteral("F.DIC"));
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    Ligne.Open(path);
    QStringList entries;
    Ligne.ForEachEntry(c.skipEmptyValues, [&](const QString& records) {
        QStringList fields;
        UneLigneEdigeo::ForEachRecord(records, [&](QStringView code, QStringView value) {
            fields.append(code.toString() + u'=' + value.toString());
        });
        entries.append(fields.join(u';'));
    });
    EXPECT_EQ(entries, c.entries);
}

INSTANTIATE_TEST_SUITE_P(
    Members, EntryRecords,
    ::testing::Values(
        EntryCase{"RecordsBeforeBomAndTheFirstRtyAreNobodys",
                  "RTYSA03:DID\r\nRIDSA01:A\r\nBOMT 05:X.DIC\r\nRIDSA01:B\r\nRTYSA03:DID\r\nRIDSA01:C\r\nEOMT 00:\r\n",
                  false, {"RTY=DID;RID=C"}},
        EntryCase{"EmptyValuesSkipped", "BOMT 05:X.DIC\r\nRTYSA03:DID\r\nRIDSA01:A\r\nRTYST00:\r\nLABSA00:\r\nLABSA01:B\r\nEOMT 00:\r\n",
                  true, {"RTY=DID;RID=A;LAB=B"}},
        EntryCase{"EmptyValuesKept", "BOMT 05:X.DIC\r\nRTYSA03:DID\r\nRIDSA01:A\r\nRTYST00:\r\nLABSA00:\r\nLABSA01:B\r\nEOMT 00:\r\n",
                  false, {"RTY=DID;RID=A", "RTY=;LAB=;LAB=B"}},
        EntryCase{"ShortCodesAndContinuations",
                  "BOMT 05:X.DIC\r\nRTYSA03:DIA\r\nR\r\nAVDST02:ab\r\nNEXT 02:cd\r\nRTYSA03:DID\r\nEOMT 00:\r\n", false,
                  {"RTY=DIA;R=;AVD=abcd", "RTY=DID"}},
        EntryCase{"ValueLongerThanSixteenBitsOfSize",
                  "BOMT 05:X.DIC\r\nRTYSA03:DIA\r\n" + LongValueLines() + "RIDSA01:Z\r\nEOMT 00:\r\n", false,
                  {QStringLiteral("RTY=DIA;AVD=") + LongValue() + QStringLiteral(";RID=Z")}}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });
