// LoadModelTest.cpp: reading models into the window and the reader: the
// reset of the job settings, the reading lines and their folder searches,
// the keys of the table, missing, unreadable and foreign files, the older
// model text of the export windows.
#include "tests/batch/BatchFixture.h"

#include "drawing/common/ProgressWindow.h"

using namespace batchfixture;

using LoadModel = batchfixture::BatchTest;

namespace {

// A model is recognised by this line: LoadModel answers 0 with it and -1 for a readable text
// without it. VersionLine below shows how much of it has to match.
const QString kVer = QStringLiteral("Ver=QRX1.01");

} // namespace

// Lines with a folder search are replaced by what the search finds; the others are listed as
// written, whether or not the path exists. The model mixes both so that the order of the results
// can be checked too.
TEST_F(LoadModel, ReadingLinesByTheirExtension)
{
    // A folder with one exchange file, one real archive sheet, a sub-folder
    // and a file of another kind.
    const QString folder = Home(QStringLiteral("lots"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sous")));
    ASSERT_TRUE(QFile::copy(SharedExchange(QStringLiteral("geotools-EDAB01/E000AB01.THF")), folder + QStringLiteral("/E000AB01.THF")));
    const QString sheet = SharedExchange(QStringLiteral("duvenagep-74024-0A01/edigeo-740240000A01.tar.bz2"));
    ASSERT_TRUE(QFile::link(sheet, folder + QStringLiteral("/feuille.tar.bz2")));
    ASSERT_TRUE(WriteBytes(folder + QStringLiteral("/notes.txt"), "x"));
    // The first line searches the folder made above; the five after it name paths directly, with
    // an upper-case extension, a lower-case key, a star outside a search and a repeated file.
    const QString path = WriteModel(QStringLiteral("Lire.MDL"),
                                    {kVer, QStringLiteral("Lire=") + folder + QStringLiteral("/*.*"),
                                     QStringLiteral("Lire=/d/a.BZ2"), QStringLiteral("lire=") + sheet,
                                     QStringLiteral("Lire=/d/E000AB01.THF"), QStringLiteral("Lire=/d/lots.2020/feuille*"),
                                     QStringLiteral("Lire=/d/E000AB01.THF")});
    EXPECT_EQ(window->LoadModel(path), 0);
    const QStringList entries = Entries(window->lbFic);
    // At least seven: the folder's exchange file, one or more exchanges from its archive, and the
    // five direct lines.
    ASSERT_GE(entries.size(), 7);
    EXPECT_EQ(entries[0], folder + QStringLiteral("/E000AB01.THF"));
    // Between the first entry and the last five stand the archive's exchanges. With seven entries
    // the loop checks index 1 alone; an archive holding more would add further turns.
    for (int i = 1; i < entries.size() - 5; ++i)
        EXPECT_TRUE(entries[i].startsWith(folder + QStringLiteral("/feuille.tar.bz2|-->"))) << entries[i].toStdString();
    // An archive named directly gets "|>" after its path, in either case of the extension, instead
    // of being listed by content. An exchange file stays as it is and may appear twice. The path
    // with a star is kept unsearched.
    EXPECT_EQ(entries.mid(entries.size() - 5),
              (QStringList{QStringLiteral("/d/a.BZ2|>"), sheet + QStringLiteral("|>"), QStringLiteral("/d/E000AB01.THF"),
                           QStringLiteral("/d/lots.2020/feuille*"), QStringLiteral("/d/E000AB01.THF")}));
    EXPECT_EQ(window->Label1->text(), QString::number(entries.size()) + QStringLiteral(" Fichier(s) Sélectionnés"));
    // The four entries of the folder were counted in the progress window.
    ASSERT_NE(reader->Progress, nullptr);
    // The count covers what the search passed over, not what it listed: notes.txt and the
    // sub-folder count as well, though neither yields an entry.
    EXPECT_EQ(reader->Progress->Label1->text(), QStringLiteral("Recherche : 4"));
}

// With no run going, folders and series are merely shown as entries for the user; nothing is
// searched. The next test loads the same kinds of lines during a run.
TEST_F(LoadModel, FolderAndSeriesLinesOutsideARun)
{
    // An entry is put in before loading to show that Modele lines are added after what RunList
    // already holds.
    window->RunList = {QStringLiteral("/m/avant.MDL")};
    const QString path = WriteModel(QStringLiteral("Rep.MDL"),
                                    {kVer, QStringLiteral("LireRep=/d/lots"), QStringLiteral("LireSerie=/d/s1"),
                                     QStringLiteral("LireSerie=/d/s2"), QStringLiteral("Lire+=/d/plus/*.*"),
                                     QStringLiteral("Modele=/m/a.MDL"), QStringLiteral("MODELE=/m/b.MDC")});
    EXPECT_EQ(window->LoadModel(path), 0);
    EXPECT_EQ(Entries(window->lbFic), (QStringList{QStringLiteral("Rep :/d/lots"), QStringLiteral("SerieRep :/d/s1"),
                                                   QStringLiteral("SerieRep :/d/s2")}));
    // CurrentFolder follows the LireRep line; the LireSerie lines after it do not change it.
    EXPECT_EQ(window->CurrentFolder, QStringLiteral("/d/lots"));
    // The series folders are visible in lbFic but not queued: SeriesList is filled when the reader
    // is in a batch run.
    EXPECT_TRUE(window->SeriesList.isEmpty());
    EXPECT_EQ(window->RunList, (QStringList{QStringLiteral("/m/avant.MDL"), QStringLiteral("/m/a.MDL"), QStringLiteral("/m/b.MDC")}));
}

TEST_F(LoadModel, FolderAndSeriesLinesDuringARun)
{
    const QString root = Home(QStringLiteral("commune"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/f1")));
    ASSERT_TRUE(QFile::copy(SharedExchange(QStringLiteral("geotools-EDAB01/E000AB01.THF")), root + QStringLiteral("/f1/E000AB01.THF")));
    ASSERT_TRUE(QFile::copy(SharedExchange(QStringLiteral("geotools-EDAB01/E000AB01.THF")), root + QStringLiteral("/E000AB01.THF")));
    // LoadModel looks at this flag of the reader to choose between showing a folder and searching
    // it. Setting it by hand gives the run's behaviour without starting a run.
    reader->BatchRunning = 1;
    const QString path = WriteModel(QStringLiteral("Run.MDL"), {kVer, QStringLiteral("LireRep=") + root,
                                                                QStringLiteral("LireSerie=/d/s1")});
    EXPECT_EQ(window->LoadModel(path), 0);
    // The folder's own sheets, then those of its direct sub-folders, as
    // items of the selection dialog.
    EXPECT_EQ(Entries(window->lbFic), (QStringList{QStringLiteral("|>") + root + QStringLiteral("/E000AB01.THF"),
                                                   QStringLiteral("|>") + root + QStringLiteral("/f1/E000AB01.THF")}));
    // During a run a series goes to SeriesList and leaves no entry in lbFic, the reverse of what
    // happens outside one.
    EXPECT_EQ(window->SeriesList, QStringList{QStringLiteral("/d/s1")});
    // The flag is put back by hand, since no run is there to end and clear it.
    reader->BatchRunning = 0;
}

// The first model and a few direct settings move everything away from its resting state; the
// second model names almost nothing, so what it changes is the reset itself, and what survives is
// what the reset leaves alone.
TEST_F(LoadModel, ResetOfTheJobSettingsAndOfThreeBoxes)
{
    const QString first = WriteModel(QStringLiteral("Premier.MDL"),
                                     {kVer, QStringLiteral("Lire=/d/a.THF"), QStringLiteral("Export=shape"),
                                      QStringLiteral("Export2=mif-mid"), QStringLiteral("Export3= dxf12 "),
                                      QStringLiteral("Export4=DWG14"), QStringLiteral("Repertoire2=/o/2"),
                                      QStringLiteral("Repertoire3=/o/3"), QStringLiteral("Repertoire4=/o/4"),
                                      QStringLiteral("Corel=7"), QStringLiteral("ParLot=1"), QStringLiteral("Prefixe=PX"),
                                      QStringLiteral("FiltreOk=1"), QStringLiteral("Filtre=/f/a.FIL")});
    EXPECT_EQ(window->LoadModel(first), 0);
    EXPECT_TRUE(window->rbShape->isChecked());
    // Export names are trimmed and put in upper case: "mif-mid" becomes "MIF-MID" and " dxf12 "
    // becomes "DXF12". The first export ticks a radio, while the other three are kept as text.
    EXPECT_EQ(window->Export2, QStringLiteral("MIF-MID"));
    EXPECT_EQ(window->Export3, QStringLiteral("DXF12"));
    EXPECT_EQ(window->Export4, QStringLiteral("DWG14"));
    EXPECT_EQ((QStringList{window->Folder2, window->Folder3, window->Folder4}),
              (QStringList{QStringLiteral("/o/2"), QStringLiteral("/o/3"), QStringLiteral("/o/4")}));
    EXPECT_EQ(window->Corel, 7);
    EXPECT_EQ(window->OnePerExchange, 1);
    EXPECT_EQ(window->Prefix, QStringLiteral("PX"));
    EXPECT_TRUE(window->ckFiltre->isChecked());
    EXPECT_TRUE(window->aeFiltre->isEnabled());
    EXPECT_EQ(window->aeFiltre->text(), QStringLiteral("/f/a.FIL"));

    // The gauge is turned off and the other two boxes on because the reset moves them in opposite
    // directions; in their resting state the checks below would prove nothing.
    window->ckJauge->setChecked(false);
    window->ckInVisible->setChecked(true);
    window->ckForce->setChecked(true);
    window->rbExpress->setChecked(true);
    window->SeriesList = {QStringLiteral("/s")};
    // An unknown Mode value must leave the mode radios alone, which is why rbExpress is still
    // ticked at the end.
    const QString second = WriteModel(QStringLiteral("Second.MDL"), {kVer, QStringLiteral("Mode=AUTRE")});
    EXPECT_EQ(window->LoadModel(second), 0);
    EXPECT_EQ(window->lbFic->count(), 0);
    // The Shape radio of the first model is cleared without another taking its place, so no export
    // format is chosen after a model that names none.
    EXPECT_TRUE(window->ExportRadios->checkedButton() == nullptr);
    EXPECT_TRUE(window->Export2.isEmpty() && window->Export3.isEmpty() && window->Export4.isEmpty());
    EXPECT_TRUE(window->Folder2.isEmpty() && window->Folder3.isEmpty() && window->Folder4.isEmpty());
    EXPECT_EQ(window->Corel, 0);
    EXPECT_EQ(window->OnePerExchange, 0);
    EXPECT_TRUE(window->SeriesList.isEmpty());
    EXPECT_FALSE(window->ckFiltre->isChecked());
    EXPECT_FALSE(window->aeFiltre->isEnabled());
    // The gauge box comes back on, while the filter box and ckInVisible go off.
    EXPECT_TRUE(window->ckJauge->isChecked());
    EXPECT_FALSE(window->ckInVisible->isChecked());
    // What the model does not name keeps its state.
    EXPECT_TRUE(window->ckForce->isChecked());
    EXPECT_TRUE(window->rbExpress->isChecked());
    EXPECT_EQ(window->Prefix, QStringLiteral("PX"));
    // The reset unticks the filter and disables its field but keeps the path in it, so the text
    // alone does not tell whether a filter applies.
    EXPECT_EQ(window->aeFiltre->text(), QStringLiteral("/f/a.FIL"));
}

// The box and its field go together: whichever value the model gives, aeFiltre is enabled exactly
// when ckFiltre is ticked.
TEST_F(LoadModel, FilterOkZeroAndOne)
{
    EXPECT_EQ(window->LoadModel(WriteModel(QStringLiteral("f1.MDL"), {kVer, QStringLiteral("FiltreOk=1")})), 0);
    EXPECT_TRUE(window->ckFiltre->isChecked());
    EXPECT_TRUE(window->aeFiltre->isEnabled());
    EXPECT_EQ(window->LoadModel(WriteModel(QStringLiteral("f0.MDL"), {kVer, QStringLiteral("FiltreOk=0")})), 0);
    EXPECT_FALSE(window->ckFiltre->isChecked());
    EXPECT_FALSE(window->aeFiltre->isEnabled());
}

// One model sets the reader's options, the department, the target system and the files, then a
// second turns some of them off. Settings that go to the reader as well as to a widget are checked
// in both places, since the two must agree.
TEST_F(LoadModel, OptionsDepartementAndSystemReachTheReader)
{
    const QString path = WriteModel(QStringLiteral("Options.MDL"),
                                    {kVer, QStringLiteral("INSEE=1"), QStringLiteral("DEPART=25"), QStringLiteral("Force=1"),
                                     QStringLiteral("Souligne=1"), QStringLiteral("Concat=1"), QStringLiteral("COMMUNE=1"),
                                     QStringLiteral("Decompose=1"), QStringLiteral("NUMERO_PLAN=1"), QStringLiteral("INDEXPRECODE=1"),
                                     QStringLiteral("SYS=\"LT 93\""), QStringLiteral("FileDLX=/t/T.DLX"),
                                     QStringLiteral("FicParam=/p/P.MFI"), QStringLiteral("Fichier=Plan"),
                                     QStringLiteral("Repertoire=/o/sortie")});
    EXPECT_EQ(window->LoadModel(path), 0);
    EXPECT_TRUE(window->ckDepart->isChecked());
    EXPECT_TRUE(window->aeDepart->isEnabled());
    EXPECT_EQ(window->aeDepart->text(), QStringLiteral("25"));
    // One DEPART line has four effects: it ticks the box, enables the field, fills it and hands
    // the code to the reader.
    EXPECT_EQ(reader->DepartementCode, QStringLiteral("25"));
    // Seven flags are compared as one list with seven ones, so a failure shows at once which of
    // them was missed.
    EXPECT_EQ((std::vector<int>{reader->OptInsee, reader->OptForceNames, reader->OptUnderscore, reader->OptConcat,
                                reader->OptDropDuplicateCommunes, reader->OptSplitIdu, reader->OptPlanNumber}),
              (std::vector<int>(7, 1)));
    EXPECT_TRUE(window->ckPrecodee->isChecked());
    // Each quote of SYS="LT 93" is turned into a blank and the reader keeps those blanks; the
    // window shows the name without them.
    EXPECT_EQ(reader->TargetSystem, QStringLiteral(" LT 93 "));
    EXPECT_EQ(window->ShownSystem(), QStringLiteral("LT 93")) << "the window shows the model's system";
    EXPECT_EQ(window->DlxFile, QStringLiteral("/t/T.DLX"));
    EXPECT_EQ(window->FileDLX->text(), QStringLiteral("/t/T.DLX"));
    EXPECT_EQ(window->ParamFile, QStringLiteral("/p/P.MFI"));
    EXPECT_EQ(window->eFicParam->text(), QStringLiteral("/p/P.MFI"));
    EXPECT_EQ(window->aeFichier->text(), QStringLiteral("Plan"));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("/o/sortie"));
    // The output folder becomes CurrentFolder too, as a LireRep folder does in the earlier test.
    EXPECT_EQ(window->CurrentFolder, QStringLiteral("/o/sortie"));

    // Turned off again by the next model.
    const QString off = WriteModel(QStringLiteral("Off.MDL"), {kVer, QStringLiteral("INSEE=0"), QStringLiteral("DEPART="),
                                                               QStringLiteral("Force=x"), QStringLiteral("INDEXPRECODE=0")});
    EXPECT_EQ(window->LoadModel(off), 0);
    EXPECT_FALSE(window->ckDepart->isChecked());
    EXPECT_FALSE(window->aeDepart->isEnabled());
    EXPECT_EQ(reader->OptInsee, 0);
    // "Force=x" is no number and counts as 0, so an unreadable value switches the option off
    // instead of leaving it at 1.
    EXPECT_EQ(reader->OptForceNames, 0);
    // Concat is not named in the second model and stays at 1. The reader's options are outside the
    // reset and carry over from one model to the next until a line changes them.
    EXPECT_EQ(reader->OptConcat, 1);
    EXPECT_FALSE(window->ckPrecodee->isChecked());
}

// A model without an output folder shows the documents folder.
TEST_F(LoadModel, EmptyOutputCaptionShowsTheDocumentsFolder)
{
    // The caption is emptied by hand because the documents folder stands in for an empty caption;
    // the expected path is the private one that the fixture set as override.
    window->Label2->clear();
    EXPECT_EQ(window->LoadModel(WriteModel(QStringLiteral("a.MDL"), {kVer})), 0);
    EXPECT_EQ(window->Label2->text(), documents);
}

// The key may be in any case with blanks around the equals sign, but the value must begin with
// "QRX" in capitals. What follows is free: "QRXabc" passes, "qrx1.01" and the shorter "QR" do not.
TEST_F(LoadModel, VersionLine)
{
    EXPECT_EQ(window->LoadModel(WriteModel(QStringLiteral("a.MDL"), {QStringLiteral("ver = QRXabc")})), 0);
    EXPECT_EQ(window->LoadModel(WriteModel(QStringLiteral("b.MDL"), {QStringLiteral("Ver=qrx1.01")})), -1);
    EXPECT_EQ(window->LoadModel(WriteModel(QStringLiteral("c.MDL"), {QStringLiteral("Ver=QR")})), -1);
    EXPECT_EQ(window->LoadModel(WriteModel(QStringLiteral("d.MDL"), {QStringLiteral("Lire=/d/a.THF")})), -1);
    // The lines of a file that is no model are applied all the same.
    EXPECT_EQ(Entries(window->lbFic), QStringList{QStringLiteral("/d/a.THF")});
}

TEST_F(LoadModel, MissingFileIsReportedOnlyDuringARun)
{
    // A file is listed beforehand so that the emptied list shows the reset taking place even when
    // the model is missing.
    window->AddFile(QStringLiteral("/d/a.THF"));
    const QString missing = Model(QStringLiteral("Absent.MDL"));
    // A missing file answers 0, just as a good model does, so a caller cannot tell the two apart
    // by the answer.
    EXPECT_EQ(window->LoadModel(missing), 0);
    EXPECT_EQ(window->lbFic->count(), 0);
    EXPECT_TRUE(messages.Messages().empty());
    const QString report = Home(QStringLiteral("Rapport.TXT"));
    // The open report is what makes this a run for the message; BatchRunning is not set here.
    ASSERT_TRUE(window->StartReport(report));
    EXPECT_EQ(window->LoadModel(missing), 0);
    window->EndReport();
    // The report gets one line, in the Windows code page and ended by LF alone, unlike the CR LF
    // of the model files.
    EXPECT_EQ(ReadBytes(report), platform::ToAnsi(QStringLiteral("Fichier ") + missing + QStringLiteral(" non trouvé\n")));
}

// Neither file is a model, yet LoadModel answers 0 and lists the file itself as the thing to read.
// The job settings are reset as for a model, whereas options and mode stay.
TEST_F(LoadModel, ExchangeOrArchiveOpenedAsAModelKeepsTheOptions)
{
    const QString thf = Home(QStringLiteral("f/E000AB01.THF"));
    ASSERT_TRUE(WriteBytes(thf, "RTYSA03:GTS\r\n"));
    window->ckForce->setChecked(true);
    window->rbExpress->setChecked(true);
    window->rbMIFMID->setChecked(true);
    EXPECT_EQ(window->LoadModel(thf), 0);
    EXPECT_EQ(Entries(window->lbFic), QStringList{thf});
    EXPECT_TRUE(window->ckForce->isChecked());
    EXPECT_TRUE(window->rbExpress->isChecked());
    // The MIF/MID radio ticked above is gone: the choice of export belongs to the job, so it is
    // cleared here too.
    EXPECT_EQ(window->ExportRadios->checkedButton(), nullptr);

    const QString sheet = SharedExchange(QStringLiteral("duvenagep-74024-0A01/edigeo-740240000A01.tar.bz2"));
    EXPECT_EQ(window->LoadModel(sheet), 0);
    // The second file replaces the first in the list, and being an archive it gets the same "|>"
    // ending as on a Lire line.
    EXPECT_EQ(Entries(window->lbFic), QStringList{sheet + QStringLiteral("|>")});
    EXPECT_TRUE(window->ckForce->isChecked());
}

// The model text of the MIF/MID window: its reading, folder and file lines
// apply (the last "Fichier" wins; "Mode=1" ticks no radio) and it is no
// model.
TEST_F(LoadModel, OlderModelTextOfTheExportWindows)
{
    window->rbExpress->setChecked(true);
    const QString path = WriteModel(
        QStringLiteral("Ancien.MDL"),
        {QStringLiteral("Mode=1"), QStringLiteral("Lire=/d/E000AB01.THF"), QStringLiteral("Lire=/d/a.tar.bz2|-->E000AB01.THF"),
         QStringLiteral("Format=0"), QStringLiteral("Texte=1"), QStringLiteral("Separe=0"), QStringLiteral("TableTexte=0"),
         QStringLiteral("Convert=0"), QStringLiteral("TableConvert="), QStringLiteral("RepMifMid=0"),
         QStringLiteral("Repertoire=/o/mif"), QStringLiteral("Code=H_11_4_0"), QStringLiteral("Ok=1"),
         QStringLiteral("Fichier=Parcelle"), QStringLiteral("FicTexte=ParcelleT"), QStringLiteral("Code=I_2_4_0"),
         QStringLiteral("Ok=0"), QStringLiteral("Fichier=Borne"), QStringLiteral("FicTexte=")});
    EXPECT_EQ(window->LoadModel(path), -1);
    // The second path already names the exchange inside its archive after "|-->", so it is taken
    // over unchanged and gets no "|>".
    EXPECT_EQ(Entries(window->lbFic),
              (QStringList{QStringLiteral("/d/E000AB01.THF"), QStringLiteral("/d/a.tar.bz2|-->E000AB01.THF")}));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("/o/mif"));
    EXPECT_EQ(window->aeFichier->text(), QStringLiteral("Borne"));
    EXPECT_TRUE(window->rbExpress->isChecked());
}

// A path that exists but cannot be read is treated unlike a missing one: it gives -1 and an error
// box, even with no run going.
TEST_F(LoadModel, UnreadableFileGivesTheErrorBoxAndLeavesTheWindowUsable)
{
    window->AddFile(QStringLiteral("/d/a.THF"));
    // A folder with a model's name is a simple way to get a path that exists and yet cannot be
    // opened as a file.
    const QString folder = Model(QStringLiteral("Dossier.MDL"));
    ASSERT_TRUE(QDir().mkpath(folder));
    window->ckInVisible->setChecked(true);
    EXPECT_EQ(window->LoadModel(folder), -1);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Impossible de lire le fichier ") + folder});
    EXPECT_EQ(window->lbFic->count(), 0);
    // The list is emptied before the file is read, but this box, which a model that loads would
    // untick, is still ticked. The reset therefore comes in two parts, with the reading between
    // them.
    EXPECT_TRUE(window->ckInVisible->isChecked()) << "nothing applied past the reset";
    // The failed load must leave nothing behind: the next model is accepted, and the list holds
    // its file alone.
    EXPECT_EQ(window->LoadModel(WriteModel(QStringLiteral("Bon.MDL"), {kVer, QStringLiteral("Lire=/d/b.THF")})), 0);
    EXPECT_EQ(Entries(window->lbFic), QStringList{QStringLiteral("/d/b.THF")});
}
