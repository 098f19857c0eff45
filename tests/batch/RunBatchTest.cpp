// The batch run: run list, entry reports, the run report, the reading phase
// and the guards of an unattended run (loops, names alike, model editing).
#include "BatchFixture.h"

#include "export_gis/mif/FMIFMID.h"

#include "drawing/common/ProgressWindow.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>

#include <ostream>

using namespace batchfixture;

namespace {

// Opens every model written in this group of tests that is meant to be accepted. ExpandRunList
// drops a .MDL that begins with "Version=1" instead, so a model without this line would leave the
// run list empty and the test would check nothing.
const QString kVer = QStringLiteral("Ver=QRX1.01");
const QString kDashes = QStringLiteral("-------------------------------------------------------");
// Compared in two places: as a whole line of an entry's report, and as the first line of the
// closing box when nothing at all was found. A change of wording has to reach both.
const QString kNoExchange = QStringLiteral("Aucun fichier THF à lire, vérifiez le répertoire et les données !!");

// The loose exchange: a .THF file beside its members. Reports are expected to repeat this path
// exactly as the model gives it, so tests build their expected lines from the same call.
QString Edab01()
{
    return SharedExchange(QStringLiteral("geotools-EDAB01/E000AB01.THF"));
}

// The same kind of data packed in an archive. In reports the path carries a suffix: "|>" when the
// whole archive was asked for, "|-->" and a member when one sheet is read from it.
QString Ab01Sheet()
{
    return SharedExchange(QStringLiteral("qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2"));
}

// Shared ground of the tests below. A test writes models, passes them to Run, then judges the run
// by three traces: the reports left in TempFolder, the boxes collected in messages, and the state
// left in reader and window. A few tests call the reading steps of the window by hand instead, to
// reach a case that a whole run would not isolate.
class RunBatch : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        // The flag is a global pointer, here aimed at a member of the fixture, which lets a test
        // tell from inside a timer or an event filter whether an entry is running at that moment.
        BatchEntryRunningFlag = &entryRunning;
        // Without the gauge an entry's report is expected to hold no "Terminé" line. Tests that
        // cancel through the progress window tick the box again.
        window->ckJauge->setChecked(false);
    }
    void TearDown() override
    {
        // The pointer leads into this fixture, which is destroyed after the test: left in place it
        // would dangle and the next write through it would hit freed memory.
        BatchEntryRunningFlag = nullptr;
        BatchTest::TearDown();
    }
    QString ReportPath(const QString& name) const { return QDir(TempFolder).filePath(name); }
    // The lines of an entry report (LF ends, Windows-1252); fails on a CR.
    QStringList ReportLines(const QString& name) const
    {
        const QByteArray bytes = ReadBytes(ReportPath(name));
        EXPECT_FALSE(bytes.contains('\r')) << name.toStdString();
        QStringList lines = platform::FromAnsi(bytes).split(QLatin1Char('\n'));
        // The text ends with LF, so the split yields one empty piece too many: "a\nb\n" gives "a",
        // "b" and "". Dropping it makes last() the last written line and keeps the counts exact.
        // An empty file gives an empty list, hence the size checks before some of the indexing
        // below.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // RunBatch returns once the whole run is over, so the checks can follow directly, and a test
    // that must act in mid-run needs a timer started beforehand. Both counters have to be back at
    // 0 however the run ended: completed, cancelled, or stopped because a report could not be
    // made.
    void Run(const QStringList& paths)
    {
        window->RunBatch(paths);
        EXPECT_EQ(reader->BatchRunning, 0);
        EXPECT_EQ(entryRunning, 0);
    }
    // Read as 1 while an entry runs and 0 between entries and after the run. The cancel and window
    // tests use it to date what they observe.
    int32_t entryRunning = 0;
};

} // namespace

TEST_F(RunBatch, ExpandRunListTakesExchangesModelsAndChainMembers)
{
    const QString model = WriteModel(QStringLiteral("A.MDL"), {kVer});
    // The chain's lines cover the parsing rules: "autre=1" is skipped, the key matches in any
    // case, the value starts after the first "=" and keeps any later one ("/m/x.MDL=rest"), and
    // the spaces around a value stay.
    const QString chain = WriteModel(QStringLiteral("C.MDC"),
                                     {QStringLiteral("VerChaine=1"), QStringLiteral("Modele=/m/x.MDL=rest"),
                                      QStringLiteral("autre=1"), QStringLiteral("MODELE= /m/y.MDL ")});
    const QString other = WriteModel(QStringLiteral("notes.txt"), {QStringLiteral("bonjour")});
    const QString older = WriteModel(QStringLiteral("Old.MDL"), {QStringLiteral("Version=1")});
    // Ticked first, so that the last check shows the expansion itself clears it.
    window->ckInVisible->setChecked(true);
    window->ExpandRunList({Edab01(), Ab01Sheet(), model, Model(QStringLiteral("missing.MDL")), chain, other, older});
    // Members of a chain are listed without a test of their existence, unlike a model given
    // directly: missing.MDL is dropped here, while an absent member becomes an entry that reports
    // its own absence.
    EXPECT_EQ(window->RunList,
              (QStringList{Edab01(), Ab01Sheet(), model, QStringLiteral("/m/x.MDL=rest"), QStringLiteral(" /m/y.MDL ")}));
    EXPECT_FALSE(window->ckInVisible->isChecked());
}

// A model reading one plain exchange: the entry report line by line, the
// run report in CR LF, the final question.
TEST_F(RunBatch, PlainExchangeEntryWritesItsReportAndTheRunReport)
{
    const QString model = WriteModel(QStringLiteral("Plain.MDL"), {kVer, QStringLiteral("Lire=") + Edab01()});
    Run({model});
    const QStringList lines = ReportLines(QStringLiteral("Rapport-Plain.TXT"));
    // Stops the test before the lines are indexed, since reading past the end of a QStringList is
    // undefined.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], kDashes);
    // Just the start is compared: what follows the padding after the model's path is left open.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Chargement de ") + model + QStringLiteral("      ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Lecture de ") + Edab01() + QStringLiteral(" OK")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Aucun filtre")));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Terminé")));
    // Compared as bytes rather than as lines, which fixes the Windows-1252 encoding and the CR LF
    // end as well. The entry reports differ here: they end their lines with LF alone.
    EXPECT_EQ(ReadBytes(ReportPath(QStringLiteral("Rapport.txt"))),
              platform::ToAnsi(QStringLiteral("Tranfert : ") + model + QStringLiteral(" ==>Rapport :") +
                               ReportPath(QStringLiteral("Rapport-Plain.TXT")) + QStringLiteral("\r\n")));
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages().back().text,
              QStringLiteral("Transfert terminé\nLes rapports sur les transferts sont dans le répertoire\n") +
                  TempFolder + QStringLiteral("\n\nVoir le Rapport ?"));
    EXPECT_EQ(messages.Messages().size(), 1u) << "no other box in a run";
    // A report line could say OK over an empty reading. A header with its GDN filled shows that
    // the exchange's content reached the reader.
    ASSERT_FALSE(reader->Headers.empty());
    EXPECT_FALSE(reader->Headers.back()->GDN.isEmpty());
}

// The first half runs a model that names the whole archive and expects one line for it, marked
// "|>". The second half asks for a single member the archive lacks, and drives the reading step by
// step so that nothing but that item is in the list.
TEST_F(RunBatch, ArchiveItemsReadAllMembersOrOneAndMissingMembersAreReported)
{
    const QString all = WriteModel(QStringLiteral("Tous.MDL"), {kVer, QStringLiteral("Lire=") + Ab01Sheet()});
    const QString one = WriteModel(QStringLiteral("Un.MDL"), {kVer});
    Run({all});
    const QStringList lines = ReportLines(QStringLiteral("Rapport-Tous.TXT"));
    EXPECT_EQ(lines.count(QStringLiteral("Lecture de ") + Ab01Sheet() + QStringLiteral("|> OK")), 1);

    // One member named, which the archive does not hold: the reading is
    // reported, then what could not be read.
    messages.Clear();
    // The list still holds the items of the run before. Emptied, and with a model that has no
    // "Lire=" line, it will contain just the item added below.
    window->lbFic->clear();
    ASSERT_EQ(window->LoadModel(one), 0);
    const QString item = Ab01Sheet() + QStringLiteral("|-->ABSENT.THF");
    window->lbFic->addItem(item);
    // The order matters: the report has to be open before ReadLots, because lines added outside a
    // report are lost, and closed by EndReport before the file is read back.
    ASSERT_TRUE(window->StartReport(ReportPath(QStringLiteral("member.TXT"))));
    window->rbNormal->setChecked(true);
    // The return value is 1 although the member is absent, and it is 1 again further down for an
    // exchange that does not exist. It does not tell whether the items were read: the report does.
    EXPECT_EQ(window->ReadLots(), 1);
    window->EndReport();
    const QStringList member = ReportLines(QStringLiteral("member.TXT"));
    EXPECT_FALSE(member.contains(QStringLiteral("Lecture de ") + item + QStringLiteral(" OK")));
    const qsizetype read = member.indexOf(QStringLiteral("Lecture de ") + item + QStringLiteral(" incomplète"));
    // The position found is used as an index right after, and indexOf gives -1 when the line is
    // absent.
    ASSERT_GE(read, 0) << member.join(u'\n').toStdString();
    ASSERT_GT(member.size(), read + 1);
    EXPECT_NE(member[read + 1], QStringLiteral("Aucun filtre")) << "the header's problems follow the reading's line";
}

// The chain yields two entries, each with its own report. The absent one still gets a report that
// says the file was not found and that there was nothing to read, and its failure must not keep
// Second.MDL from reading its exchange.
TEST_F(RunBatch, MissingModelOfAChainIsReportedAndTheRunGoesOn)
{
    const QString missing = Model(QStringLiteral("Absent.MDL"));
    const QString second = WriteModel(QStringLiteral("Second.MDL"), {kVer, QStringLiteral("Lire=") + Edab01()});
    const QString chain = WriteModel(QStringLiteral("Ch.MDC"), {QStringLiteral("VerChaine=1"), QStringLiteral("Modele=") + missing,
                                                                QStringLiteral("Modele=") + second});
    Run({chain});
    const QStringList first = ReportLines(QStringLiteral("Rapport-Absent.TXT"));
    EXPECT_TRUE(first.contains(QStringLiteral("Fichier ") + missing + QStringLiteral(" non trouvé")));
    EXPECT_TRUE(first.contains(kNoExchange));
    EXPECT_TRUE(ReportLines(QStringLiteral("Rapport-Second.TXT"))
                    .contains(QStringLiteral("Lecture de ") + Edab01() + QStringLiteral(" OK")));
}

// When the .THF itself is absent the line ends in "impossible". The word "incomplète" is for an
// exchange that was opened but lacks some of its members.
TEST_F(RunBatch, MissingExchangeIsImpossible)
{
    const QString absent = Home(QStringLiteral("nulle/part/E000.THF"));
    const QString model = WriteModel(QStringLiteral("M.MDL"), {kVer, QStringLiteral("Lire=") + absent});
    window->ExpandRunList({model});
    ASSERT_EQ(window->LoadModel(model), 0);
    // Loading the model may or may not keep a path that does not exist. Adding it when the list is
    // empty makes sure that ReadLots meets the absent file in both cases.
    if (window->lbFic->count() == 0)
        window->lbFic->addItem(absent);
    ASSERT_TRUE(window->StartReport(ReportPath(QStringLiteral("absent.TXT"))));
    window->rbNormal->setChecked(true);
    EXPECT_EQ(window->ReadLots(), 1);
    window->EndReport();
    EXPECT_TRUE(ReportLines(QStringLiteral("absent.TXT"))
                    .contains(QStringLiteral("Lecture de ") + absent + QStringLiteral(" impossible")));
}

// Entries of the same file name in two folders keep a report each.
TEST_F(RunBatch, EntriesNamedAlikeKeepTwoReports)
{
    const QString a = Home(QStringLiteral("un/Meme.MDL"));
    const QString b = Home(QStringLiteral("deux/Meme.MDL"));
    // Written by full path, because the two models need the same file name in different folders.
    ASSERT_TRUE(WriteBytes(a, AnsiLines({kVer})));
    ASSERT_TRUE(WriteBytes(b, AnsiLines({kVer})));
    Run({a, b});
    EXPECT_TRUE(ReportLines(QStringLiteral("Rapport-Meme.TXT"))[1].contains(a));
    EXPECT_TRUE(ReportLines(QStringLiteral("Rapport-Meme-2.TXT"))[1].contains(b));
    EXPECT_EQ(platform::FromAnsi(ReadBytes(ReportPath(QStringLiteral("Rapport.txt")))),
              QStringLiteral("Tranfert : ") + a + QStringLiteral(" ==>Rapport :") + ReportPath(QStringLiteral("Rapport-Meme.TXT")) +
                  QStringLiteral("\r\nTranfert : ") + b + QStringLiteral(" ==>Rapport :") +
                  ReportPath(QStringLiteral("Rapport-Meme-2.TXT")) + QStringLiteral("\r\n") +
                  // Neither reads anything: the run report names both.
                  QStringLiteral("Aucun fichier THF à lire : ") + a + QStringLiteral("\r\nAucun fichier THF à lire : ") +
                  b + QStringLiteral("\r\n"));
}

// A model naming itself, and two chains naming each other, end.
TEST_F(RunBatch, ModelLoopsAreCutWithTheirLine)
{
    // The path is needed before the file exists, since the model has to contain its own path.
    const QString self = Model(QStringLiteral("Soi.MDL"));
    WriteModel(QStringLiteral("Soi.MDL"), {kVer, QStringLiteral("Modele=") + self});
    Run({self});
    EXPECT_TRUE(ReportLines(QStringLiteral("Rapport-Soi.TXT"))
                    .contains(QStringLiteral("Boucle de modèles : ") + self + QStringLiteral(" ignoré")));

    const QString c1 = Model(QStringLiteral("C1.MDC"));
    const QString c2 = Model(QStringLiteral("C2.MDC"));
    WriteModel(QStringLiteral("C1.MDC"), {QStringLiteral("VerChaine=1"), QStringLiteral("Modele=") + c2});
    WriteModel(QStringLiteral("C2.MDC"), {QStringLiteral("VerChaine=1"), QStringLiteral("Modele=") + c1});
    Run({c1});
    // That Run returned at all is the main proof. The bound allows for C1 and C2 being met and one
    // more entry for the point where the loop is cut, without fixing how the cut is made.
    EXPECT_LE(window->RunList.size(), 3);
}

// A run started while the batch's MIF/MID window edits a model reads all
// the same.
TEST_F(RunBatch, RunDuringModelEditingReads)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatMIF.dat"),
                            QDir(SettingsFolder).filePath(QStringLiteral("FormatMIF.dat"))));
    // Opens the MIF/MID window to edit a model, which leaves ValidateOnly at 10. The check that
    // follows makes sure the run really starts from that state.
    window->Button4->click();
    ASSERT_EQ(reader->ValidateOnly, 10);
    const QString model = WriteModel(QStringLiteral("Edit.MDL"), {kVer, QStringLiteral("Lire=") + Edab01()});
    Run({model});
    // The run has to leave the editing state and close its window. The header checks below then
    // show that the exchange was truly read and not merely validated.
    EXPECT_EQ(reader->ValidateOnly, 0);
    EXPECT_FALSE(window->BatchMifMidInstance->isVisible());
    ASSERT_FALSE(reader->Headers.empty());
    EXPECT_FALSE(reader->Headers.back()->GDN.isEmpty()) << "the exchange was read";
}

// An entry inherits the window's state of the start of the run, not what
// the entry before it set.
TEST_F(RunBatch, EntriesStartFromTheWindowOfTheRunStart)
{
    const QString a = WriteModel(QStringLiteral("A.MDL"), {kVer, QStringLiteral("INDEXPRECODE=1")});
    const QString b = WriteModel(QStringLiteral("B.MDL"), {kVer});
    // The state at the start of the run. A sets the option to 1, so if B began from what A left,
    // the box would still be ticked at the end.
    window->ckPrecodee->setChecked(false);
    Run({a, b});
    EXPECT_FALSE(window->ckPrecodee->isChecked()) << "B has no INDEXPRECODE line";
}

TEST_F(RunBatch, ReportThatCannotBeCreatedEndsTheRun)
{
    const QString model = WriteModel(QStringLiteral("R.MDL"), {kVer});
    // The folder does not exist, so the very first report file cannot be created.
    TempFolder = Home(QStringLiteral("pas/de/dossier"));
    Run({model});
    // front() on an empty list is undefined, so the test stops here if no box was shown.
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_TRUE(messages.Messages().front().text.startsWith(QStringLiteral("Impossible de créer le fichier ")));
    TempFolder = Home(QStringLiteral("Temp"));
}

TEST_F(RunBatch, ReportLinesOutsideARunWriteNothing)
{
    // No StartReport came before: the call has to be accepted, open nothing and leave no report
    // behind.
    window->AddReportLine(QStringLiteral("rien"));
    EXPECT_FALSE(window->ReportOpen());
}

// The coordinate lines of a reading: the exchanges' system comes from
// their REL (EDAB01 is LAMB2), the destination from the SYS line. A reduced
// mode draws nothing: its change of system is the MIF/MID export's, which
// then declares the destination.
struct CoordCase {
    const char* name;
    const char* mode;
    const char* sys; // "" for no SYS line
    // True when the report must hold the change line and the reader must end in LAMB93; false when
    // the line must be missing and the data stay in LAMB2.
    bool changed;
};

class RunBatchCoord : public RunBatch, public ::testing::WithParamInterface<CoordCase> {};

// Each row runs one model over the same exchange, whose own system is written "LT 2" in the report
// and LAMB2 in the reader. The row varies the mode and the destination, and the test checks the
// system line, the change line and the system the data end in.
TEST_P(RunBatchCoord, SourceLineAndReducedModes)
{
    const CoordCase& c = GetParam();
    QStringList lines{kVer, QStringLiteral("Mode=") + QLatin1String(c.mode), QStringLiteral("Lire=") + Edab01()};
    // An empty string means no SYS line at all, which is not the same model as one with an empty
    // "SYS=".
    if (*c.sys)
        lines << QStringLiteral("SYS=") + QLatin1String(c.sys);
    const QString model = WriteModel(QStringLiteral("Sys.MDL"), lines);
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Sys.TXT"));
    // Without a SYS line the expected text simply stops after "Destination =", as c.sys adds
    // nothing.
    EXPECT_TRUE(report.contains(QStringLiteral("Sys Coord Source =LT 2  Sys Coord Destination =") + QLatin1String(c.sys)))
        << report.join(QLatin1Char('\n')).toStdString();
    const QString change = QStringLiteral("Changement de système de coordonnées de LT 2 vers ") + QLatin1String(c.sys);
    // Comparing the two booleans checks presence and absence with one statement. For "LT 93" the
    // line reads "... de LT 2 vers LT 93" and must be there; for "LT 2" it would name the same
    // system twice and must not.
    EXPECT_EQ(report.contains(change), c.changed) << report.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(reader->DataSystem, c.changed ? QStringLiteral("LAMB93") : QStringLiteral("LAMB2"));
}

// Both reduced modes are tried with a real change of system. The other rows cover the two ways to
// have none: no destination given, or a destination equal to the source, the latter in a normal
// and in a reduced mode.
INSTANTIATE_TEST_SUITE_P(Cases, RunBatchCoord,
                         ::testing::Values(CoordCase{"ReduitToLambert93", "REDUIT", "LT 93", true},
                                           CoordCase{"ExpressToLambert93", "EXPRESS", "LT 93", true},
                                           CoordCase{"NoSysLine", "NORMAL", "", false},
                                           CoordCase{"SameSystem", "NORMAL", "LT 2", false},
                                           CoordCase{"ReduitSameSystem", "REDUIT", "LT 2", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The MIF-MID export of an entry: its report block, then the exporter's
// own lines for each file it makes.
TEST_F(RunBatch, MifMidExportWritesItsReportBlock)
{
    // The MIF/MID window loads its formats from this file in the settings folder. Without it the
    // export ends in an error, which is what BoxesOfTheRunGoToTheReport relies on.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatMIF.dat"),
                            QDir(SettingsFolder).filePath(QStringLiteral("FormatMIF.dat"))));
    // Not created here: the later isDir check shows that the export makes its own output folder.
    const QString out = Home(QStringLiteral("sortie"));
    const QString model = WriteModel(QStringLiteral("Mif.MDL"), {kVer, QStringLiteral("Lire=") + Edab01(),
                                                                 QStringLiteral("Export=MIF-MID"),
                                                                 QStringLiteral("Repertoire=") + out});
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Mif.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("Transfert au format MIF MID dans le répertoire ") + out))
        << report.join(QLatin1Char('\n')).toStdString();
    // Just the labels are compared, here and for the parameters, since the values after them come
    // from the window's settings.
    EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                            [](const QString& l) { return l.startsWith(QStringLiteral("Représentation : ")); }));
    EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                            [](const QString& l) { return l.startsWith(QStringLiteral("Paramètres     : ")); }));
    EXPECT_TRUE(QFileInfo(out).isDir());
    EXPECT_FALSE(window->BatchMifMidInstance->isVisible());
    EXPECT_EQ(messages.Messages().size(), 1u) << "only the final question";
}

// The exchange is still read; it is the export that is turned down. The report must give the
// reason and, on the very next line, the file that was not made.
TEST_F(RunBatch, DwgIsRefusedAndNothingIsWritten)
{
    const QString out = Home(QStringLiteral("dwg"));
    const QString model = WriteModel(QStringLiteral("Dwg.MDL"), {kVer, QStringLiteral("Lire=") + Edab01(),
                                                                 QStringLiteral("Export=DWG2000"),
                                                                 QStringLiteral("Repertoire=") + out,
                                                                 QStringLiteral("Fichier=plan")});
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Dwg.TXT"));
    const qsizetype refused =
        report.indexOf(QStringLiteral("Le format DWG n'est pas disponible : aucun fichier n'a été écrit."));
    ASSERT_GE(refused, 0) << report.join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(report.size(), refused + 1);
    // The name joins the "Fichier=" value to the extension: "plan" with Export=DWG2000 gives
    // plan.DWG, without the year.
    EXPECT_EQ(report[refused + 1], QStringLiteral("Fichier :") + out + QStringLiteral("/plan.DWG création impossible"));
    // Hidden files are listed too, so a leftover temporary file would show. A folder that was not
    // created also gives an empty list, and that outcome is accepted.
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A series reads each folder on its own, into an output sub-folder named
// after it.
TEST_F(RunBatch, SeriesFoldersAreReadOneByOne)
{
    // The two folders differ on purpose: s1 holds the loose sheet E000AB01.THF and s2 holds the
    // archive feuille.tar.bz2, so the series goes through both kinds of source.
    const QString s1 = Home(QStringLiteral("serie/s1"));
    const QString s2 = Home(QStringLiteral("serie/s2"));
    MakeSeriesFolders(s1, s2);
    const QString out = Home(QStringLiteral("sortie"));
    const QString model = WriteModel(QStringLiteral("Serie.MDL"), {kVer, QStringLiteral("LireSerie=") + s1,
                                                                   QStringLiteral("LireSerie=") + s2,
                                                                   QStringLiteral("Repertoire=") + out});
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Serie.TXT"));
    const qsizetype first = report.indexOf(QStringLiteral("Lecture en série de : ") + s1);
    const qsizetype second = report.indexOf(QStringLiteral("Lecture en série de : ") + s2);
    // Both positions are checked before they cut the report: mid with a position of -1 would
    // return a wrong slice and the checks on the two parts would mislead.
    ASSERT_GE(first, 0) << report.join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(second, first);
    const QStringList firstPart = report.mid(first, second - first);
    const QStringList secondPart = report.mid(second);
    EXPECT_TRUE(firstPart.contains(QStringLiteral("Lecture de ") + s1 + QStringLiteral("/E000AB01.THF OK")));
    // One reading in the second part: had the list kept the items of s1, its sheet would appear
    // here a second time.
    EXPECT_EQ(secondPart.filter(QStringLiteral("Lecture de ")).size(), 1);
    EXPECT_TRUE(secondPart.filter(QStringLiteral("Lecture de ")).first().startsWith(
        QStringLiteral("Lecture de ") + s2 + QStringLiteral("/feuille.tar.bz2|-->")));
    // The fields still show the last folder of the series: the output folder has gained the
    // sub-folder "s2", and the file name has taken the same word. For s1 they would have ended in
    // "s1".
    EXPECT_EQ(window->Label2->text(), out + QStringLiteral("/s2"));
    EXPECT_EQ(window->aeFichier->text(), QStringLiteral("s2"));
    EXPECT_EQ(reader->ExchangePaths.size(), 1) << "the second folder's reading holds only its sheet";
}

// A folder read by a LireRep line gives its own sheets and archives (the way
// they are downloaded, side by side), then those of its sub-folders, each
// once; a series folder that holds its sheet directly reads it once.
TEST_F(RunBatch, FolderEntriesFindTheFoldersOwnArchivesAndSheets)
{
    const QString s1 = Home(QStringLiteral("commune/s1"));
    const QString s2 = Home(QStringLiteral("commune/s2"));
    MakeSeriesFolders(s1, s2);
    const QString commune = Home(QStringLiteral("commune"));
    const QString archive = commune + QStringLiteral("/feuille.tar.bz2");
    // A link rather than a copy. The report is expected to name the link's path in the folder, not
    // the archive it points to.
    ASSERT_TRUE(QFile::link(Ab01Sheet(), archive));
    const QString model = WriteModel(QStringLiteral("Dossier.MDL"), {kVer, QStringLiteral("LireRep=") + commune});
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Dossier.TXT"));
    const QStringList read = report.filter(QStringLiteral("Lecture de "));
    // Three sources give three lines: the folder's own archive, the sheet of s1, the archive of
    // s2. A source found twice would make this four, and the indexes below depend on the count.
    ASSERT_EQ(read.size(), 3) << report.join(QLatin1Char('\n')).toStdString();
    // Compared up to "|-->" because the name of the member inside the archive is left open. The
    // loose sheet in the next line can be compared whole.
    EXPECT_TRUE(read[0].startsWith(QStringLiteral("Lecture de ") + archive + QStringLiteral("|-->")));
    EXPECT_EQ(read[1], QStringLiteral("Lecture de ") + s1 + QStringLiteral("/E000AB01.THF OK"));
    EXPECT_TRUE(read[2].startsWith(QStringLiteral("Lecture de ") + s2 + QStringLiteral("/feuille.tar.bz2|-->")));
    EXPECT_FALSE(report.contains(kNoExchange));
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_TRUE(messages.Messages().back().text.startsWith(QStringLiteral("Transfert terminé\n")));

    // The series reading of s1 searches the folder twice (its sub-folders
    // and its own files): the sheet is read once.
    const QString series = WriteModel(QStringLiteral("Serie1.MDL"), {kVer, QStringLiteral("LireSerie=") + s1});
    // A second run on the same window. What the first one read must not make this sheet count as
    // already read.
    Run({series});
    EXPECT_EQ(ReportLines(QStringLiteral("Rapport-Serie1.TXT")).filter(QStringLiteral("Lecture de ")).size(), 1);
}

// An entry whose folder holds nothing to read ends the run with a box that
// says so, not with "Transfert terminé".
TEST_F(RunBatch, AFolderWithNothingToReadEndsWithABoxSayingSo)
{
    const QString empty = Home(QStringLiteral("vide"));
    // The sub-folder is there so that the search goes down a level and finds nothing there either.
    ASSERT_TRUE(QDir().mkpath(empty + QStringLiteral("/sous")));
    const QString model = WriteModel(QStringLiteral("Vide.MDL"), {kVer, QStringLiteral("LireRep=") + empty});
    Run({model});
    EXPECT_TRUE(ReportLines(QStringLiteral("Rapport-Vide.TXT")).contains(kNoExchange));
    ASSERT_EQ(messages.Messages().size(), 1u);
    // The kNoExchange text takes the place of "Transfert terminé"; the rest of the box, with its
    // question, is the same as after a successful run.
    EXPECT_EQ(messages.Messages().back().text,
              kNoExchange + QStringLiteral("\nLes rapports sur les transferts sont dans le répertoire\n") + TempFolder +
                  QStringLiteral("\n\nVoir le Rapport ?"));
}

// The boxes of an unattended run go to the entry's report: here the MIF/MID
// window's error for its missing formats file.
TEST_F(RunBatch, BoxesOfTheRunGoToTheReport)
{
    // The test depends on the file being absent, as this is what makes the MIF/MID window raise
    // its box. Should the fixture ever provide the file, this stops the test instead of letting it
    // fail further down for an unclear reason.
    ASSERT_FALSE(QFileInfo::exists(QDir(SettingsFolder).filePath(QStringLiteral("FormatMIF.dat"))));
    const QString model = WriteModel(QStringLiteral("Boite.MDL"), {kVer, QStringLiteral("Lire=") + Edab01(),
                                                                   QStringLiteral("Export=MIF-MID"),
                                                                   QStringLiteral("Repertoire=") + Home(QStringLiteral("o"))});
    Run({model});
    // The error box would be a second message here if it had reached the user. Its text is looked
    // for in the report instead, by the name of the file.
    ASSERT_EQ(messages.Messages().size(), 1u) << "only the final question reaches the user";
    EXPECT_EQ(messages.Messages().front().kind, platform::MessageKind::Question);
    const QStringList report = ReportLines(QStringLiteral("Rapport-Boite.TXT"));
    EXPECT_TRUE(report.filter(QStringLiteral("FormatMIF.dat")).size() > 0) << report.join(QLatin1Char('\n')).toStdString();
}

// A cancel requested while the first item is read ends the run before the
// second: no export, no final question, the run report all the same.
TEST_F(RunBatch, CancelWhileReadingStopsBeforeTheNextItem)
{
    const QString model = WriteModel(QStringLiteral("Stop.MDL"), {kVer, QStringLiteral("Jauge=OUI"),
                                                                  QStringLiteral("Lire=") + Edab01(),
                                                                  QStringLiteral("Lire=") + Ab01Sheet()});
    // The cancel goes through the progress window, so the gauge has to be on. The model's
    // "Jauge=OUI" keeps it on once the entry is loaded.
    window->ckJauge->setChecked(true);
    QTimer timer;
    // With an interval of 0 the timer fires each time the run lets events through, so the flag is
    // set at the first chance after the condition holds.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // A path in ExchangePaths means the first item has got as far as being recorded, which
        // places the cancel inside its reading. Progress is tested because the timer may also fire
        // while there is no progress window.
        if (!reader->ExchangePaths.isEmpty() && reader->Progress)
            reader->Progress->CancelFlag = 1;
    });
    timer.start();
    Run({model});
    timer.stop();
    const QStringList report = ReportLines(QStringLiteral("Rapport-Stop.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("ARRET utilisateur"))) << report.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(report.filter(Ab01Sheet()).isEmpty()) << "the second item is not read";
    // The closing line is written after a stop too, below "ARRET utilisateur".
    EXPECT_TRUE(report.last().startsWith(QStringLiteral("Terminé ")));
    ASSERT_EQ(messages.Messages().size(), 1u) << "no final question after a stop, the stop told";
    EXPECT_EQ(messages.Messages().front().kind, platform::MessageKind::Information);
    // The entry that was interrupted does not count as finished although its first item was read,
    // hence "Aucune entrée terminée".
    EXPECT_EQ(messages.Messages().front().text,
              QStringLiteral("Transfert interrompu par l'utilisateur\nAucune entrée terminée\n"
                             "Les rapports sur les transferts sont dans le répertoire\n") +
                  TempFolder);
    EXPECT_TRUE(QFileInfo::exists(ReportPath(QStringLiteral("Rapport.txt"))));
}

// "Annuler" pressed once the first entry can no longer stop by itself:
// during its last export, or while the second entry starts. The run ends
// there: the entry after the click never starts (no report of its own, the
// application never shows it as running), and the box names the entry that
// went to its end.
enum class CancelPoint { LastExportOfTheFirst, StartOfTheSecond };
// GoogleTest calls this to describe the parameter in its output; an enum class would otherwise be
// printed without a readable name.
void PrintTo(CancelPoint point, std::ostream* out)
{
    *out << (point == CancelPoint::LastExportOfTheFirst ? "during the first entry's last export"
                                                        : "at the second entry's start");
}

class RunBatchCancel : public RunBatch, public ::testing::WithParamInterface<CancelPoint> {};

// Three entries are given and the click falls at one of two moments. In the export case A is still
// writing and B must not start at all. In the other case B has just been flagged as running but
// has no report yet. Both must end alike: a report for A alone and a box that names A alone.
TEST_P(RunBatchCancel, BetweenEntriesEndsTheRunAndNamesTheEntriesDone)
{
    const bool duringExport = GetParam() == CancelPoint::LastExportOfTheFirst;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatMIF.dat"),
                            QDir(SettingsFolder).filePath(QStringLiteral("FormatMIF.dat"))));
    // Also serves as the signal for the click: the folder appears when A's export begins.
    const QString out = Home(QStringLiteral("mif"));
    QStringList first{kVer, QStringLiteral("Lire=") + Edab01()};
    // Without these lines A just reads, which leaves the gap between the two entries as the moment
    // to hit.
    if (duringExport)
        first << QStringLiteral("Mode=EXPRESS") << QStringLiteral("Export=MIF-MID") << QStringLiteral("Repertoire=") + out;
    const QString a = WriteModel(QStringLiteral("A.MDL"), first);
    const QString b = WriteModel(QStringLiteral("B.MDL"), {kVer, QStringLiteral("Lire=") + Edab01()});
    const QString c = WriteModel(QStringLiteral("C.MDL"), {kVer, QStringLiteral("Lire=") + Edab01()});
    window->ckJauge->setChecked(true);
    bool clicked = false;
    bool secondStarted = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The first entry's report is closed once it ended: running again
        // after that is the second entry's start.
        const bool firstEnded = !window->ReportOpen() && QFileInfo::exists(ReportPath(QStringLiteral("Rapport-A.TXT")));
        // Recorded in the export case alone. In the other one the second entry has to be flagged
        // as running before the click is due, so the same observation would prove nothing.
        if (duringExport && clicked && entryRunning == 1 && firstEnded)
            secondStarted = true;
        // The export's folder is made as the export begins.
        const bool due = duringExport ? entryRunning == 1 && window->ReportOpen() && QFileInfo::exists(out)
                                      : entryRunning == 1 && firstEnded;
        // One click is enough: the timer keeps firing until the run returns, and the flag stops it
        // from pressing the button again.
        if (!clicked && due) {
            clicked = true;
            reader->Progress->Button1->click();
        }
    });
    timer.start();
    Run({a, b, c});
    timer.stop();
    // If the moment was missed, the run went to its end and the checks below would fail for a
    // reason that has nothing to do with cancelling.
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(ReportLines(QStringLiteral("Rapport-A.TXT"))
                    .contains(QStringLiteral("Lecture de ") + Edab01() + QStringLiteral(" OK")));
    if (duringExport) {
        EXPECT_FALSE(secondStarted) << "the second entry started after the click";
    }
    EXPECT_FALSE(QFileInfo::exists(ReportPath(QStringLiteral("Rapport-B.TXT"))));
    EXPECT_FALSE(QFileInfo::exists(ReportPath(QStringLiteral("Rapport-C.TXT"))));
    ASSERT_EQ(messages.Messages().size(), 1u);
    // Finished entries are listed by file name, indented by three spaces. The list of entries that
    // found nothing, in the closing box, gives full paths instead.
    EXPECT_EQ(messages.Messages().front().text,
              QStringLiteral("Transfert interrompu par l'utilisateur\nEntrées terminées :\n   A.MDL\n"
                             "Les rapports sur les transferts sont dans le répertoire\n") +
                  TempFolder);
}

INSTANTIATE_TEST_SUITE_P(RunBatch, RunBatchCancel,
                         ::testing::Values(CancelPoint::LastExportOfTheFirst, CancelPoint::StartOfTheSecond),
                         [](const ::testing::TestParamInfo<CancelPoint>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so the sentences of PrintTo cannot be reused.
                             return std::string(info.param == CancelPoint::LastExportOfTheFirst ? "DuringTheLastExport"
                                                                                                : "AtTheNextStart");
                         });

// One entry that finds nothing among entries that read: the run's box keeps
// "Transfert terminé" and names that entry, and so does the run report.
TEST_F(RunBatch, AnEntryThatFindsNothingIsNamedUnderTransfertTermine)
{
    // The empty entry runs first, so the successful one after it must not wipe the note that the
    // first found nothing.
    const QString empty = Home(QStringLiteral("vide"));
    ASSERT_TRUE(QDir().mkpath(empty + QStringLiteral("/sous")));
    const QString nothing = WriteModel(QStringLiteral("Vide.MDL"), {kVer, QStringLiteral("LireRep=") + empty});
    const QString sheet = WriteModel(QStringLiteral("Plein.MDL"), {kVer, QStringLiteral("Lire=") + Edab01()});
    Run({nothing, sheet});
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages().back().text,
              QStringLiteral("Transfert terminé\nAucun fichier THF à lire pour :\n   ") + nothing +
                  QStringLiteral("\nLes rapports sur les transferts sont dans le répertoire\n") + TempFolder +
                  QStringLiteral("\n\nVoir le Rapport ?"));
    QStringList run;
    // ReadModelLines is used here just to split the run report into lines; the report is not a
    // model.
    ASSERT_TRUE(ReadModelLines(ReportPath(QStringLiteral("Rapport.txt")), run));
    EXPECT_TRUE(run.contains(QStringLiteral("Aucun fichier THF à lire : ") + nothing)) << run.join(u'\n').toStdString();
}

// The application title that the run sets (its count, the files it reads)
// comes back when it ends: the window captions lose what the run added.
struct TitleCase {
    const char* name;
    bool unset;        // the title as never set: it reads as the application's name
    const char* after; // what it is after the run
};
void PrintTo(const TitleCase& row, std::ostream* out)
{
    *out << row.name;
}

class RunBatchTitle : public RunBatch, public ::testing::WithParamInterface<TitleCase> {};

// The title belongs to the whole application and outlives the test, so each row sets its own
// starting value before the run and compares what is left afterwards.
TEST_P(RunBatchTitle, TheApplicationTitleComesBackWhenTheRunEnds)
{
    const QString model = WriteModel(QStringLiteral("Titre.MDL"), {kVer, QStringLiteral("Lire=") + Edab01()});
    QApplication::setApplicationDisplayName(GetParam().unset ? QCoreApplication::applicationName()
                                                             : QStringLiteral("Velquen"));
    Run({model});
    EXPECT_EQ(QApplication::applicationDisplayName(), QString::fromUtf8(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(Titles, RunBatchTitle,
                         ::testing::Values(TitleCase{"NeverSet", true, ""}, TitleCase{"Named", false, "Velquen"}),
                         [](const ::testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

// "Oui" to "Voir le Rapport ?": the desktop's program opens the run report,
// or a box says that no program could and gives the path.
struct ReportViewCase {
    const char* name;
    // What the replaced opener returns: true stands for a program that took the file, false for a
    // desktop that has none.
    bool opens; // the desktop has a program for the report
};
void PrintTo(const ReportViewCase& row, std::ostream* out)
{
    *out << row.name;
}

class RunBatchReportView : public RunBatch, public ::testing::WithParamInterface<ReportViewCase> {};

TEST_P(RunBatchReportView, YesOpensTheRunReportOrSaysThatNoProgramCould)
{
    const QString model = WriteModel(QStringLiteral("Voir.MDL"), {kVer, QStringLiteral("Lire=") + Edab01()});
    QList<QUrl> opened;
    // Takes the place of the desktop for the length of the run, so no real program is started and
    // the addresses asked for can be checked.
    platform::SetShellOpenHandler([&opened](const QUrl& url) {
        opened << url;
        return GetParam().opens;
    });
    // Given before the run because the question opens inside it, when the test can no longer step
    // in.
    messages.Answer(platform::mrYes);
    Run({model});
    // The handler holds a reference to the local list "opened", so it has to be removed before the
    // function returns.
    platform::SetShellOpenHandler({});
    const QString report = ReportPath(QStringLiteral("Rapport.txt"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(report));
    QStringList expected{QStringLiteral("Transfert terminé\nLes rapports sur les transferts sont dans le répertoire\n") +
                         TempFolder + QStringLiteral("\n\nVoir le Rapport ?")};
    if (!GetParam().opens)
        expected << QStringLiteral("Aucun programme n'a pu ouvrir le fichier :\n") + report;
    // The whole list is compared, so one box too many fails as well: with a viewer the question
    // stands alone, without one a second box gives the path.
    EXPECT_EQ(messages.Texts(), expected);
}

INSTANTIATE_TEST_SUITE_P(Desktops, RunBatchReportView,
                         ::testing::Values(ReportViewCase{"WithViewer", true}, ReportViewCase{"WithoutViewer", false}),
                         [](const ::testing::TestParamInfo<ReportViewCase>& info) { return info.param.name; });

// The representation table goes from entry to entry as a model leaves it:
// the second entry, naming none, neither empties it nor reports its check.
TEST_F(RunBatch, RepresentationTableStaysAcrossEntries)
{
    // Signals are blocked so that emptying the field does not set off the window's reaction to an
    // edit. The test then starts with no table and no trace of a check.
    window->FileDLX->blockSignals(true);
    window->FileDLX->clear();
    window->FileDLX->blockSignals(false);
    const QString table = QDir(SettingsFolder).filePath(QStringLiteral("Lot.DLX"));
    const QString a = WriteModel(QStringLiteral("A.MDL"), {kVer, QStringLiteral("FileDLX=") + table});
    const QString b = WriteModel(QStringLiteral("B.MDL"), {kVer});
    Run({a, b});
    // A names the table and B names none. Neither report may hold the message of the table's
    // check, which is recognised by the word "extension".
    for (const QString& name : {QStringLiteral("Rapport-A.TXT"), QStringLiteral("Rapport-B.TXT")}) {
        const QStringList report = ReportLines(name);
        EXPECT_TRUE(report.filter(QStringLiteral("extension")).isEmpty())
            << name.toStdString() << "\n" << report.join(u'\n').toStdString();
    }
    // The field and the window's DlxFile are two separate holders of the name. Both must still
    // have A's table after B has run.
    EXPECT_EQ(window->FileDLX->text(), table);
    EXPECT_EQ(window->DlxFile, table);
}

// "Invisible" is each entry's own: a window minimised by one entry is
// restored while the next, visible, entry runs.
TEST_F(RunBatch, AVisibleEntryAfterAnInvisibleOneRestoresTheWindows)
{
    // An ordinary top-level window that is not the batch window, to see what the run does to the
    // application's other windows.
    QWidget shown;
    shown.show();
    // One change of state: how the window was left, and the value of the running flag at that
    // time.
    struct Change {
        bool minimised;
        int entry;
    };
    std::vector<Change> changes;
    // Notes each change of state as it happens, because the window is visible again at the end
    // whether it was restored in time or too late. It holds references to the test's locals and is
    // declared after them, so it is destroyed first.
    class StateSpy : public QObject {
    public:
        StateSpy(const QWidget& widget, const int32_t& entry, std::vector<Change>& changes)
            : widget_(widget), entry_(entry), changes_(changes)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Qt sends this event after the state has changed, so isMinimized already gives the
            // new state.
            if (event->type() == QEvent::WindowStateChange)
                changes_.push_back({widget_.isMinimized(), entry_});
            // False lets the event go on to the window, which must behave as if nobody were
            // watching.
            return false;
        }

    private:
        const QWidget& widget_;
        const int32_t& entry_;
        std::vector<Change>& changes_;
    } spy(shown, entryRunning, changes);
    shown.installEventFilter(&spy);
    const QString hidden = WriteModel(QStringLiteral("Cache.MDL"),
                                      {kVer, QStringLiteral("Invisible=OUI"), QStringLiteral("Lire=") + Edab01()});
    const QString visible = WriteModel(QStringLiteral("Visible.MDL"),
                                       {kVer, QStringLiteral("Invisible=NON"), QStringLiteral("Lire=") + Edab01()});
    Run({hidden, visible});
    shown.removeEventFilter(&spy);
    // Two changes are indexed below: minimised by the first entry, then restored.
    ASSERT_GE(changes.size(), 2u);
    EXPECT_TRUE(changes[0].minimised);
    EXPECT_FALSE(changes[1].minimised);
    // The flag is 1 inside an entry and 0 once the run is over, so a restoration left to the end
    // of the run would be recorded with 0.
    EXPECT_EQ(changes[1].entry, 1) << "restored while the visible entry runs, not when the run ends";
    EXPECT_FALSE(shown.isMinimized());
}

// Nothing of an entry opens a file without a name (Qt's warning on the
// standard error, once per attempt).
TEST_F(RunBatch, AnEntryOpensNoFileWithoutName)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatMIF.dat"),
                            QDir(SettingsFolder).filePath(QStringLiteral("FormatMIF.dat"))));
    // Static because qInstallMessageHandler takes a plain function pointer: the lambda cannot
    // capture anything, and a static is within its reach without a capture. It keeps its content
    // between repeated runs of the test, hence the clear.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        warnings.append(text);
    });
    const QString model = WriteModel(QStringLiteral("Mif.MDL"), {kVer, QStringLiteral("Mode=EXPRESS"),
                                                                  QStringLiteral("Lire=") + Edab01(),
                                                                  QStringLiteral("Export=MIF-MID"),
                                                                  QStringLiteral("Repertoire=") + Home(QStringLiteral("mif"))});
    Run({model});
    // Put back before the check, so that Qt's later messages reach the usual output again instead
    // of this list.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.filter(QStringLiteral("No file name specified")).isEmpty()) << warnings.join(u'\n').toStdString();
}

// A parameter file the model names that does not exist: the window's own
// defaults (texts sent), and the report says so.
TEST_F(RunBatch, MissingParameterFileUsesTheWindowsDefaults)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatMIF.dat"),
                            QDir(SettingsFolder).filePath(QStringLiteral("FormatMIF.dat"))));
    // The path is built but the file is not created: the model names it in "FicParam=" all the
    // same.
    const QString missing = QDir(SettingsFolder).filePath(QStringLiteral("ParamMIFMID.MFI"));
    const QString out = Home(QStringLiteral("mif"));
    const QString model = WriteModel(QStringLiteral("Mif.MDL"), {kVer, QStringLiteral("Mode=EXPRESS"),
                                                                  QStringLiteral("Lire=") + Edab01(),
                                                                  QStringLiteral("Export=MIF-MID"),
                                                                  QStringLiteral("Repertoire=") + out,
                                                                  QStringLiteral("FicParam=") + missing});
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Mif.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("Fichier de paramètres ") + missing +
                                QStringLiteral(" non trouvé : paramètres par défaut de la fenêtre")))
        << report.join(u'\n').toStdString();
    // A file of this name shows that texts were exported, which is the window's default here. The
    // suffix "(Textes)" is the one written from the intermediate files, which is why the model
    // asks for Mode=EXPRESS.
    EXPECT_FALSE(QDir(out).entryList({QStringLiteral("*(Textes).MIF")}, QDir::Files).isEmpty())
        << QDir(out).entryList(QDir::Files).join(u' ').toStdString();
}

// An exchange whose header names members that are absent: every one is
// named, the general member (which is not read) too, and the reading's line
// does not say "OK".
TEST_F(RunBatch, EveryMissingMemberIsNamedAndTheExchangeIsNotOk)
{
    // Four different kinds of member, so that one kind being skipped by the check would show. The
    // .GEN is the one the reading itself does not need.
    const QStringList absent{QStringLiteral("EDAB01SE.DIC"), QStringLiteral("EDAB01SE.SCD"),
                             QStringLiteral("EDAB01SE.GEN"), QStringLiteral("EDAB01T3.VEC")};
    const QString thf = MakeBrokenExchange(Home(QStringLiteral("casse")), absent);
    const QString model = WriteModel(QStringLiteral("Casse.MDL"), {kVer, QStringLiteral("Lire=") + thf});
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Casse.TXT"));
    EXPECT_FALSE(report.contains(QStringLiteral("Lecture de ") + thf + QStringLiteral(" OK")));
    EXPECT_TRUE(report.contains(QStringLiteral("Lecture de ") + thf + QStringLiteral(" incomplète")))
        << report.join(u'\n').toStdString();
    // Each name must have its own line; a report that stopped at the first absent member would
    // fail for the other three.
    for (const QString& name : absent)
        EXPECT_TRUE(report.contains(QStringLiteral("Fichier absent : ") + name)) << name.toStdString();
}

// A model naming one exchange 200 times, and an archive twice: each is read
// once, every further naming reported, so that the drawing holds each
// exchange once and the run stays bounded.
TEST_F(RunBatch, ExchangeNamedManyTimesIsReadOnce)
{
    QStringList lines{kVer};
    // The same path 200 times, then the archive twice: 202 items in the list for two distinct
    // exchanges.
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("Lire=") + Edab01();
    lines << QStringLiteral("Lire=") + Ab01Sheet() << QStringLiteral("Lire=") + Ab01Sheet();
    const QString model = WriteModel(QStringLiteral("Repete.MDL"), lines);
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Repete.TXT"));
    EXPECT_EQ(report.count(QStringLiteral("Lecture de ") + Edab01() + QStringLiteral(" OK")), 1);
    // 200 namings less the one that was read.
    EXPECT_EQ(report.count(QStringLiteral("Lecture de ") + Edab01() + QStringLiteral(" : échange déjà lu, ignoré")), 199);
    EXPECT_EQ(report.count(QStringLiteral("Lecture de ") + Ab01Sheet() + QStringLiteral("|> OK")), 1);
    // 199 for the loose sheet and 1 for the second naming of the archive make 200.
    EXPECT_EQ(report.filter(QStringLiteral(" : échange déjà lu, ignoré")).size(), 200) << "the archive's member once more";
    // The reader is checked as well as the report: two paths and two headers, so nothing was
    // loaded a second time behind a line that says it was ignored.
    EXPECT_EQ(reader->ExchangePaths.count(Edab01()), 1);
    EXPECT_EQ(reader->ExchangePaths.size(), 2);
    EXPECT_EQ(reader->Headers.size(), 2u);
}
