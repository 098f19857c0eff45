// The batch run: run list, entry reports, the run report, the reading phase
// and the guards of an unattended run (loops, names alike, model editing).
#include "BatchFixture.h"

#include "export_gis/mif/FMIFMID.h"

#include "drawing/common/ProgressWindow.h"

#include <QTimer>

using namespace batchfixture;

namespace {

const QString kVer = QStringLiteral("Ver=QRX1.01");
const QString kDashes = QStringLiteral("-------------------------------------------------------");
const QString kNoExchange = QStringLiteral("Aucun fichier THF à lire, vérifiez le répertoire et les données !!");

QString Edab01()
{
    return SharedExchange(QStringLiteral("geotools-EDAB01/E000AB01.THF"));
}

QString Ab01Sheet()
{
    return SharedExchange(QStringLiteral("qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2"));
}

class RunBatch : public BatchTest {
protected:
    void SetUp() override
    {
        BatchTest::SetUp();
        BatchEntryRunningFlag = &entryRunning;
        window->ckJauge->setChecked(false);
    }
    void TearDown() override
    {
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
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    void Run(const QStringList& paths)
    {
        window->RunBatch(paths);
        EXPECT_EQ(reader->BatchRunning, 0);
        EXPECT_EQ(entryRunning, 0);
    }
    int32_t entryRunning = 0;
};

} // namespace

TEST_F(RunBatch, ExpandRunListTakesExchangesModelsAndChainMembers)
{
    const QString model = WriteModel(QStringLiteral("A.MDL"), {kVer});
    const QString chain = WriteModel(QStringLiteral("C.MDC"),
                                     {QStringLiteral("VerChaine=1"), QStringLiteral("Modele=/m/x.MDL=rest"),
                                      QStringLiteral("autre=1"), QStringLiteral("MODELE= /m/y.MDL ")});
    const QString other = WriteModel(QStringLiteral("notes.txt"), {QStringLiteral("bonjour")});
    const QString older = WriteModel(QStringLiteral("Old.MDL"), {QStringLiteral("Version=1")});
    window->ckInVisible->setChecked(true);
    window->ExpandRunList({Edab01(), Ab01Sheet(), model, Model(QStringLiteral("missing.MDL")), chain, other, older});
    EXPECT_EQ(window->RunList,
              (QStringList{Edab01(), Ab01Sheet(), model, QStringLiteral("/m/x.MDL"), QStringLiteral(" /m/y.MDL ")}));
    EXPECT_FALSE(window->ckInVisible->isChecked());
}

// A model reading one plain exchange: the entry report line by line, the
// run report in CR LF, the final question.
TEST_F(RunBatch, PlainExchangeEntryWritesItsReportAndTheRunReport)
{
    const QString model = WriteModel(QStringLiteral("Plain.MDL"), {kVer, QStringLiteral("Lire=") + Edab01()});
    Run({model});
    const QStringList lines = ReportLines(QStringLiteral("Rapport-Plain.TXT"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], kDashes);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Chargement de ") + model + QStringLiteral("      ")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Lecture de ") + Edab01() + QStringLiteral(" OK")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Aucun filtre")));
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Terminé")));
    EXPECT_EQ(ReadBytes(ReportPath(QStringLiteral("Rapport.txt"))),
              platform::ToAnsi(QStringLiteral("Tranfert : ") + model + QStringLiteral(" ==>Rapport :") +
                               ReportPath(QStringLiteral("Rapport-Plain.TXT")) + QStringLiteral("\r\n")));
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages().back().text,
              QStringLiteral("Transfert terminé\nLes rapports sur les transferts sont dans le répertoire\n") +
                  TempFolder + QStringLiteral("\n\nVoir le Rapport ?"));
    EXPECT_EQ(messages.Messages().size(), 1u) << "no other box in a run";
    ASSERT_FALSE(reader->Headers.empty());
    EXPECT_FALSE(reader->Headers.back()->GDN.isEmpty());
}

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
    window->lbFic->clear();
    ASSERT_EQ(window->LoadModel(one), 0);
    const QString item = Ab01Sheet() + QStringLiteral("|-->ABSENT.THF");
    window->lbFic->addItem(item);
    ASSERT_TRUE(window->StartReport(ReportPath(QStringLiteral("member.TXT"))));
    window->rbNormal->setChecked(true);
    EXPECT_EQ(window->ReadLots(), 1);
    window->EndReport();
    const QStringList member = ReportLines(QStringLiteral("member.TXT"));
    const qsizetype ok = member.indexOf(QStringLiteral("Lecture de ") + item + QStringLiteral(" OK"));
    ASSERT_GE(ok, 0);
    ASSERT_GT(member.size(), ok + 1);
    EXPECT_NE(member[ok + 1], QStringLiteral("Aucun filtre")) << "the header's problems follow the OK line";
}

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

TEST_F(RunBatch, MissingExchangeIsImpossible)
{
    const QString absent = Home(QStringLiteral("nulle/part/E000.THF"));
    const QString model = WriteModel(QStringLiteral("M.MDL"), {kVer, QStringLiteral("Lire=") + absent});
    window->ExpandRunList({model});
    ASSERT_EQ(window->LoadModel(model), 0);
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
    ASSERT_TRUE(WriteBytes(a, AnsiLines({kVer})));
    ASSERT_TRUE(WriteBytes(b, AnsiLines({kVer})));
    Run({a, b});
    EXPECT_TRUE(ReportLines(QStringLiteral("Rapport-Meme.TXT"))[1].contains(a));
    EXPECT_TRUE(ReportLines(QStringLiteral("Rapport-Meme-2.TXT"))[1].contains(b));
    EXPECT_EQ(platform::FromAnsi(ReadBytes(ReportPath(QStringLiteral("Rapport.txt")))),
              QStringLiteral("Tranfert : ") + a + QStringLiteral(" ==>Rapport :") + ReportPath(QStringLiteral("Rapport-Meme.TXT")) +
                  QStringLiteral("\r\nTranfert : ") + b + QStringLiteral(" ==>Rapport :") +
                  ReportPath(QStringLiteral("Rapport-Meme-2.TXT")) + QStringLiteral("\r\n"));
}

// A model naming itself, and two chains naming each other, end.
TEST_F(RunBatch, ModelLoopsAreCutWithTheirLine)
{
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
    EXPECT_LE(window->RunList.size(), 3);
}

// A run started while the batch's MIF/MID window edits a model reads all
// the same.
TEST_F(RunBatch, RunDuringModelEditingReads)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatMIF.dat"),
                            QDir(SettingsFolder).filePath(QStringLiteral("FormatMIF.dat"))));
    window->Button4->click();
    ASSERT_EQ(reader->ValidateOnly, 10);
    const QString model = WriteModel(QStringLiteral("Edit.MDL"), {kVer, QStringLiteral("Lire=") + Edab01()});
    Run({model});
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
    window->ckPrecodee->setChecked(false);
    Run({a, b});
    EXPECT_FALSE(window->ckPrecodee->isChecked()) << "B has no INDEXPRECODE line";
}

TEST_F(RunBatch, ReportThatCannotBeCreatedEndsTheRun)
{
    const QString model = WriteModel(QStringLiteral("R.MDL"), {kVer});
    TempFolder = Home(QStringLiteral("pas/de/dossier"));
    Run({model});
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_TRUE(messages.Messages().front().text.startsWith(QStringLiteral("Impossible de créer le fichier ")));
    TempFolder = Home(QStringLiteral("Temp"));
}

TEST_F(RunBatch, ReportLinesOutsideARunWriteNothing)
{
    window->AddReportLine(QStringLiteral("rien"));
    EXPECT_FALSE(window->ReportOpen());
}

// The coordinate lines of a reading: the exchanges' system comes from
// their REL (EDAB01 is LAMB2), the destination from the SYS line.
struct CoordCase {
    const char* name;
    const char* mode;
    const char* sys; // "" for no SYS line
    bool reducedLine;
};

class RunBatchCoord : public RunBatch, public ::testing::WithParamInterface<CoordCase> {};

TEST_P(RunBatchCoord, SourceLineAndReducedModes)
{
    const CoordCase& c = GetParam();
    QStringList lines{kVer, QStringLiteral("Mode=") + QLatin1String(c.mode), QStringLiteral("Lire=") + Edab01()};
    if (*c.sys)
        lines << QStringLiteral("SYS=") + QLatin1String(c.sys);
    const QString model = WriteModel(QStringLiteral("Sys.MDL"), lines);
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Sys.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("Sys Coord Source =LT 2  Sys Coord Destination =") + QLatin1String(c.sys)))
        << report.join(QLatin1Char('\n')).toStdString();
    const QString reduced =
        QStringLiteral("Changement de système de coordonnées impossible sans dessin (mode REDUIT ou EXPRESS)");
    EXPECT_EQ(report.contains(reduced), c.reducedLine);
    if (c.reducedLine) {
        EXPECT_EQ(reader->DataSystem, QStringLiteral("LAMB2")) << "the intermediate files keep their system";
    }
    for (const QString& line : report)
        EXPECT_FALSE(line.startsWith(QStringLiteral("Changement de système de coordonnées de ")));
}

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
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatMIF.dat"),
                            QDir(SettingsFolder).filePath(QStringLiteral("FormatMIF.dat"))));
    const QString out = Home(QStringLiteral("sortie"));
    const QString model = WriteModel(QStringLiteral("Mif.MDL"), {kVer, QStringLiteral("Lire=") + Edab01(),
                                                                 QStringLiteral("Export=MIF-MID"),
                                                                 QStringLiteral("Repertoire=") + out});
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Mif.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("Transfert au format MIF MID dans le répertoire ") + out))
        << report.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                            [](const QString& l) { return l.startsWith(QStringLiteral("Représentation : ")); }));
    EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                            [](const QString& l) { return l.startsWith(QStringLiteral("Paramètres     : ")); }));
    EXPECT_TRUE(QFileInfo(out).isDir());
    EXPECT_FALSE(window->BatchMifMidInstance->isVisible());
    EXPECT_EQ(messages.Messages().size(), 1u) << "only the final question";
}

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
    EXPECT_EQ(report[refused + 1], QStringLiteral("Fichier :") + out + QStringLiteral("/plan.DWG création impossible"));
    EXPECT_TRUE(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// A series reads each folder on its own, into an output sub-folder named
// after it.
TEST_F(RunBatch, SeriesFoldersAreReadOneByOne)
{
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
    ASSERT_GE(first, 0) << report.join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(second, first);
    const QStringList firstPart = report.mid(first, second - first);
    const QStringList secondPart = report.mid(second);
    EXPECT_TRUE(firstPart.contains(QStringLiteral("Lecture de ") + s1 + QStringLiteral("/E000AB01.THF OK")));
    EXPECT_EQ(secondPart.filter(QStringLiteral("Lecture de ")).size(), 1);
    EXPECT_TRUE(secondPart.filter(QStringLiteral("Lecture de ")).first().startsWith(
        QStringLiteral("Lecture de ") + s2 + QStringLiteral("/feuille.tar.bz2|-->")));
    EXPECT_EQ(window->Label2->text(), out + QStringLiteral("/s2"));
    EXPECT_EQ(window->aeFichier->text(), QStringLiteral("s2"));
    EXPECT_EQ(reader->ExchangePaths.size(), 1) << "the second folder's reading holds only its sheet";
}

// The boxes of an unattended run go to the entry's report: here the MIF/MID
// window's error for its missing formats file.
TEST_F(RunBatch, BoxesOfTheRunGoToTheReport)
{
    ASSERT_FALSE(QFileInfo::exists(QDir(SettingsFolder).filePath(QStringLiteral("FormatMIF.dat"))));
    const QString model = WriteModel(QStringLiteral("Boite.MDL"), {kVer, QStringLiteral("Lire=") + Edab01(),
                                                                   QStringLiteral("Export=MIF-MID"),
                                                                   QStringLiteral("Repertoire=") + Home(QStringLiteral("o"))});
    Run({model});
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
    window->ckJauge->setChecked(true);
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!reader->ExchangePaths.isEmpty() && reader->Progress)
            reader->Progress->CancelFlag = 1;
    });
    timer.start();
    Run({model});
    timer.stop();
    const QStringList report = ReportLines(QStringLiteral("Rapport-Stop.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("ARRET utilisateur"))) << report.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(report.filter(Ab01Sheet()).isEmpty()) << "the second item is not read";
    EXPECT_TRUE(report.last().startsWith(QStringLiteral("Terminé ")));
    EXPECT_TRUE(messages.Messages().empty()) << "no final question after a stop";
    EXPECT_TRUE(QFileInfo::exists(ReportPath(QStringLiteral("Rapport.txt"))));
}

// A model naming one exchange 200 times, and an archive twice: each is read
// once, every further naming reported, so that the drawing holds each
// exchange once and the run stays bounded.
TEST_F(RunBatch, ExchangeNamedManyTimesIsReadOnce)
{
    QStringList lines{kVer};
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("Lire=") + Edab01();
    lines << QStringLiteral("Lire=") + Ab01Sheet() << QStringLiteral("Lire=") + Ab01Sheet();
    const QString model = WriteModel(QStringLiteral("Repete.MDL"), lines);
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Repete.TXT"));
    EXPECT_EQ(report.count(QStringLiteral("Lecture de ") + Edab01() + QStringLiteral(" OK")), 1);
    EXPECT_EQ(report.count(QStringLiteral("Lecture de ") + Edab01() + QStringLiteral(" : échange déjà lu, ignoré")), 199);
    EXPECT_EQ(report.count(QStringLiteral("Lecture de ") + Ab01Sheet() + QStringLiteral("|> OK")), 1);
    EXPECT_EQ(report.filter(QStringLiteral(" : échange déjà lu, ignoré")).size(), 200) << "the archive's member once more";
    EXPECT_EQ(reader->ExchangePaths.count(Edab01()), 1);
    EXPECT_EQ(reader->ExchangePaths.size(), 2);
    EXPECT_EQ(reader->Headers.size(), 2u);
}
