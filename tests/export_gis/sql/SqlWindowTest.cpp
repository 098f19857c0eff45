// SqlWindowTest.cpp: the window "Transfert WKT" through its real widgets,
// offscreen (boxes through the message seam, file dialogs through theirs):
// the spatial-reference list, the .WKI files, the table-name grid and its
// .WBL file, the translation tab and the outcomes of the run.
#include "tests/export_gis/sql/SqlFixture.h"

#include "export_gis/sql/FWKT.h"
#include "platform/CsvGridFile.h"
#include "platform/IniFile.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/ScriptedMessages.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <functional>

using namespace sqlfixture;
using platform::mrNo;
using platform::mrYes;

namespace {

// Drives the window by setting its widgets and clicking its buttons, then looks at the boxes
// shown, the files on disk and the state of the widgets. Answers and file choices are queued in
// the scripted messages and dialogs before the click that uses them, and what the window asked is
// read back from them afterwards. The window reads its settings when it is created, so a test that
// checks a saved or altered settings file creates a second window. Tests of the run judge it by
// the output folder: empty after a stop, holding the scripts after a run.
class SqlWindow : public SqlTest {
protected:
    void SetUp() override
    {
        // The order counts: the base class comes first because the reader is used next, and the
        // system and the exchange must be in the reader before the window is created, as its
        // constructor already fills the list and Edit1 from them.
        SqlTest::SetUp();
        reader->DataSystem = QStringLiteral("LAMB93");
        AddWindowExchange(parcels, parcelTexts, marks);
        window = std::make_unique<TFWKT>(*reader);
    }
    void TearDown() override
    {
        // The window was built on *reader, so it goes before the base class tears down its part.
        window.reset();
        SqlTest::TearDown();
    }
    QString SettingsFile(const char* name) const { return settings.filePath(QString::fromLatin1(name)); }
    void WriteText(const QString& path, const QByteArray& bytes)
    {
        // WriteOnly empties an existing file first, so the bytes given are the whole content. The
        // file is closed when the QFile goes out of scope.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // These two are not handed to the window: they answer its boxes and file dialogs through the
    // seams of the platform layer.
    platform::ScriptedMessages messages;
    platform::ScriptedFileDialogs dialogs;
    cDefinition* parcels = nullptr;
    cDefinition* parcelTexts = nullptr;
    cDefinition* marks = nullptr;
    std::unique_ptr<TFWKT> window;
};

// ---- Spatial references

TEST_F(SqlWindow, FormatListStopsBeforeFinAndSelectsTheExchangesSystem)
{
    EXPECT_EQ(window->Edit1->text(), QStringLiteral("LAMB93"));
    EXPECT_EQ(window->CbFormat->currentText(), QStringLiteral("2154 RGF93 / Lambert-93"));
    EXPECT_EQ(window->CbFormat->count(), 48);
    // Three lines stand before the end mark, so B is not read. The mark is recognised although it
    // is in the second field with a blank in front. LAMB93 occurs at positions 1 and 2, which
    // shows which of two equal codes wins.
    WriteText(SettingsFile("FormatWKT.dat"), "A|1|un\r\nLAMB93|2154|deux\r\nLAMB93|9|trois\r\nx| FIN|\r\nB|5|apres\r\n");
    window->LoadFormats();
    EXPECT_EQ(window->CbFormat->count(), 3);
    EXPECT_EQ(window->CbFormat->currentIndex(), 2); // the last line of the code
    EXPECT_EQ(window->Srids, (QList<int>{1, 2154, 9}));
    // No line has this code, so the list falls back to its first line.
    reader->DataSystem = QStringLiteral("LAMBX");
    window->LoadFormats();
    EXPECT_EQ(window->CbFormat->currentIndex(), 0);
}

TEST_F(SqlWindow, ConvertedToWgs84TheWgs84LineIsChosen)
{
    ASSERT_TRUE(V);
    // With the code cleared, only the conversion held in V is left to decide which line is chosen.
    reader->DataSystem.clear();
    V->Conversion.SourceIndex = -2;
    window->LoadFormats();
    EXPECT_EQ(window->CbFormat->currentText(), QStringLiteral("4326 WGS 84"));
}

// ---- Parameter files

TEST_F(SqlWindow, DefaultFileHoldsEveryKeyAndIsReadAtCreation)
{
    // The choices are set before Button1 saves them. They are read back by another window, so none
    // of them can pass merely by still being in its widget.
    window->ckFichier->setChecked(true);
    window->ckRep->setChecked(true);
    window->ckNonSign->setChecked(true);
    window->aeNonRens->setText(QStringLiteral("N.R."));
    window->ckPostGis->setChecked(false);
    window->ckAttribut->setChecked(true);
    window->aeSupprime->setText(QStringLiteral(" ;"));
    window->aeRemplace->setText(QStringLiteral("_,"));
    window->Button1->click();
    const platform::IniFile ini(SettingsFile("ParamWKT.WKI"));
    // The list is compared in order, so a key that is added, dropped or moved fails here.
    EXPECT_EQ(ini.Keys(QStringLiteral("EXPORTWKT")), (QStringList{"Format", "Noms", "Fic", "Rep", "ckNR", "NR", "ckPostGis",
                                                                 "ckAttribut", "ckFichier", "Supprime", "Remplace"}));
    // The constructor reads the file just saved, so the parameters below come from the disk.
    window = std::make_unique<TFWKT>(*reader);
    const stSqlParameters p = window->Parameters();
    EXPECT_TRUE(p.OneFilePerCode && p.SubFolder && p.MissingValue && p.PerClass && !p.PostGis);
    EXPECT_EQ(p.MissingText, QStringLiteral("N.R."));
    EXPECT_EQ(p.Replaced, QStringLiteral(" ;"));
    EXPECT_EQ(p.Replacements, QStringLiteral("_,"));
    EXPECT_TRUE(window->aeNonRens->isEnabled());
    // "Charge Défaut" takes the characters again.
    window->aeSupprime->setText(QStringLiteral("x"));
    window->Button3->click();
    EXPECT_EQ(window->aeSupprime->text(), QStringLiteral(" ;"));
}

TEST_F(SqlWindow, SauveWritesSixKeysAndChargeReadsThemWithWkiDialogs)
{
    // With no settings saved yet, these are the characters the window starts with.
    EXPECT_EQ(window->aeSupprime->text(), QStringLiteral(" ,\\"));
    window->CbFormat->setCurrentIndex(3);
    window->ckRep->setChecked(true);
    window->ckPostGis->setChecked(false);
    // The name is chosen with another extension on purpose: the file is saved as Lot.WKI, as the
    // box and the checks below show.
    dialogs.Choose(SettingsFile("Lot.txt"));
    window->Button7->click();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].filter, QStringLiteral("Paramètres GIS-SQL (*.WKI)|*.WKI"));
    EXPECT_EQ(dialogs.Requests()[0].defaultExtension, QStringLiteral("WKI"));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Fichier Lot.WKI sauvegardé")});
    const platform::IniFile ini(SettingsFile("Lot.WKI"));
    // Compared with the eleven keys of the default file, Format, ckAttribut, ckFichier, Supprime
    // and Remplace are absent. The index 3 set above is therefore not saved.
    EXPECT_EQ(ini.Keys(QStringLiteral("EXPORTWKT")), (QStringList{"Noms", "Fic", "Rep", "ckNR", "NR", "ckPostGis"}));

    // A file without Format leaves the list as it is.
    window = std::make_unique<TFWKT>(*reader);
    // A value that is neither the 3 set before saving nor the 2 written later, so a list that
    // moved would be noticed.
    window->CbFormat->setCurrentIndex(5);
    dialogs.Choose(SettingsFile("Lot.WKI"));
    window->bCharge->click();
    EXPECT_EQ(dialogs.Requests().back().filter, QStringLiteral("Paramètres GIS-SQL (*.WKI)|*.WKI"));
    EXPECT_EQ(window->CbFormat->currentIndex(), 5);
    EXPECT_TRUE(window->ckRep->isChecked());
    EXPECT_FALSE(window->ckPostGis->isChecked());
    // With Format, the list follows it.
    platform::IniFile withFormat(SettingsFile("Lot.WKI"));
    // The key is added to the saved file by hand, as Button7 does not write it.
    withFormat.WriteInteger(QStringLiteral("EXPORTWKT"), QStringLiteral("Format"), 2);
    ASSERT_TRUE(withFormat.Save());
    dialogs.Choose(SettingsFile("Lot.WKI"));
    window->bCharge->click();
    EXPECT_EQ(window->CbFormat->currentIndex(), 2);
    // A missing file is told.
    dialogs.Choose(SettingsFile("Absent.WKI"));
    window->bCharge->click();
    EXPECT_EQ(messages.Texts().back(), QStringLiteral("Impossible d'ouvrir le fichier ") + SettingsFile("Absent.WKI"));
}

TEST_F(SqlWindow, ModelsAreSavedInTheModelsFolderOnceAnOutputFolderIsSet)
{
    // ModelsFolder outlives this test, so its value is kept here and put back at the end.
    const QString before = ModelsFolder;
    ModelsFolder = SettingsFile("Modeles");
    QDir().mkpath(ModelsFolder);
    // Without an output folder the click ends in a box before any file dialog is opened.
    window->bEnregistre->click();
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("Pour enregistrer un modèle vous devez sélectionner le répertoire de sortie")});
    EXPECT_TRUE(dialogs.Requests().empty());

    // Now the same click goes through, and the dialog must start in the models folder, not in the
    // output folder.
    window->OutputFolder = output.path();
    dialogs.Choose(ModelsFolder + QStringLiteral("/Sql.MDL"));
    window->bEnregistre->click();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].initialFolder, ModelsFolder);
    EXPECT_TRUE(QFileInfo::exists(ModelsFolder + QStringLiteral("/Sql.MDL")));
    ModelsFolder = before;
}

// ---- The name grid

TEST_F(SqlWindow, NameTableMatchesCodeAndAttributeAndKeepsOtherRows)
{
    const QString wbl = SettingsFile("TableWKT.WBL");
    // Each row covers one case: H_11_4_0 matches a row of the window, I_2_4_0 has the right code
    // but the attribute "autre", and Z_9 is a code the window does not have. Column 1 holds the
    // code, column 3 the attribute and column 4 the name.
    WriteText(wbl, ",Code,Libelle,Attribut,Nom,\r\n,H_11_4_0,Parcelle,,Parcelles,1\r\n,I_2_4_0,Borne,autre,Bornes,2\r\n"
                   ",Z_9,Zz,,Gardee,3\r\n");
    window->OpenTbl->setText(wbl);
    window->OpenTblChange();
    ASSERT_EQ(window->TableO->rowCount(), 2);
    EXPECT_EQ(window->TableO->item(0, 4)->text(), QStringLiteral("Parcelles"));
    EXPECT_EQ(window->TableO->item(1, 4)->text(), QString()); // attribute differs
    // With CkNom checked, the names of this grid are found in the rows of the export and in column
    // 3 of the main table.
    window->CkNom->setChecked(true);
    EXPECT_EQ(window->Rows[0].Custom, QStringLiteral("Parcelles"));
    EXPECT_EQ(window->Table->item(0, 3)->text(), QStringLiteral("Parcelles"));

    // The same name twice is refused.
    window->TableO->item(1, 4)->setText(QStringLiteral("Parcelles"));
    // Changing the cell is enough to start the check: the box appears and the cell is emptied
    // again, while the first row keeps its name.
    EXPECT_EQ(messages.Texts().back(), QStringLiteral("Libellé déja donné"));
    EXPECT_EQ(window->TableO->item(1, 4)->text(), QString());

    // Saving asks for a confirmation, so the answer is queued before the click.
    messages.Answer(mrYes);
    window->Button4->click();
    QList<QStringList> rows;
    ASSERT_TRUE(platform::CsvGridFile::Read(wbl, rows));
    QStringList codes;
    for (const QStringList& row : rows)
        codes.append(row.value(1));
    // I_2_4_0 is there twice: once for the window's own row, and once for the row of the file with
    // the attribute "autre". That row, like Z_9, matches nothing in the window but is not lost
    // when the file is saved.
    EXPECT_EQ(codes, (QStringList{"Code", "H_11_4_0", "I_2_4_0", "I_2_4_0", "Z_9"}));
}

// Blank rows of a name file (a megabyte of empty lines and of rows of blank
// cells) are not loaded; the heading and the rows that name something are.
TEST_F(SqlWindow, BlankRowsOfTheNameFileAreNotLoaded)
{
    const QString wbl = SettingsFile("TableWKT.WBL");
    QByteArray bytes(",Code,Libelle,Attribut,Nom,\r\n");
    // Blank rows stand both before and after the row with a name, so a reader that stopped at the
    // first blank one would miss it. Rows with blanks and commas count as blank too.
    bytes += QByteArray("\r\n").repeated(256 * 1024) + QByteArray(" ,,, ,,\r\n").repeated(64 * 1024);
    bytes += ",H_11_4_0,Parcelle,,Parcelles,1\r\n";
    bytes += QByteArray("\r\n").repeated(128 * 1024);
    QFile file(wbl);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    // Closed now so that all the bytes are on disk before the window reads the file.
    file.close();
    window->OpenTbl->setText(wbl);
    window->OpenTblChange();
    // The heading and the one named row, out of 458,754 lines in the file.
    EXPECT_EQ(window->TableP->rowCount(), 2);
    ASSERT_GE(window->TableO->rowCount(), 1);
    EXPECT_EQ(window->TableO->item(0, 4)->text(), QStringLiteral("Parcelles"));
}

TEST_F(SqlWindow, NameFileWithoutWblExtensionIsReplacedAtCreation)
{
    platform::IniFile ini(SettingsFile("ParamWKT.WKI"));
    // The path is stored in the settings because the window checks it when it is created, not when
    // a run starts.
    ini.WriteString(QStringLiteral("EXPORTWKT"), QStringLiteral("Fic"), QStringLiteral("/tmp/noms.txt"));
    ASSERT_TRUE(ini.Save());
    window = std::make_unique<TFWKT>(*reader);
    // The stored path is dropped as a whole, folder included, and not merely given another
    // extension.
    EXPECT_EQ(window->OpenTbl->text(), settings.path() + QStringLiteral("/TableWKT.WBL"));
}

TEST_F(SqlWindow, TranslationOnlyInNormalMode)
{
    reader->SetMode(2);
    // Changing the tab is what triggers the check. After the box the window returns to the first
    // tab, so the translation cannot be reached.
    window->pc1->setCurrentIndex(2);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("La translation n'est possible qu'en mode NORMAL")});
    EXPECT_EQ(window->pc1->currentIndex(), 0);
}

// ---- The run

TEST_F(SqlWindow, RunStopsWriteNothing)
{
    // Four stops follow one another in the same window: no folder, a cancelled file dialog, a
    // refused confirmation and no exchange. The output folder must still be empty after each run
    // that has one.
    window->show();
    window->aeDir->clear();
    window->TransWKT->click();
    EXPECT_EQ(messages.Texts().back(), QStringLiteral("Précisez le répertoire de sortie"));
    EXPECT_TRUE(window->isVisible()) << "a stop leaves the window shown";
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint) << "and no longer kept on top";

    window->aeDir->setText(output.path());
    dialogs.Cancel();
    window->TransWKT->click();
    EXPECT_TRUE(miffixture::FilesUnder(output.path()).isEmpty());

    dialogs.Choose(Out(QStringLiteral("s.sql")));
    messages.Answer(mrNo);
    window->TransWKT->click();
    EXPECT_TRUE(miffixture::FilesUnder(output.path()).isEmpty());

    // Done last because the list is not filled again. Neither a file nor an answer is queued for
    // this click, as the box comes without them.
    reader->ExchangePaths.clear();
    window->TransWKT->click();
    EXPECT_EQ(messages.Texts().back(), QStringLiteral("Aucun Fichier à transférer"));
    EXPECT_TRUE(miffixture::FilesUnder(output.path()).isEmpty());
}

TEST_F(SqlWindow, RunWritesTheChosenScriptWithTheChosenSrid)
{
    // Data of Lambert II Centre: its SRID is chosen, not the list's first.
    reader->DataSystem = QStringLiteral("LAMB2");
    window->aeDir->setText(output.path());
    window->CbFormat->setCurrentIndex(4); // 27562
    dialogs.Choose(Out(QStringLiteral("Lot.SQL")));
    messages.Answer(mrYes);
    window->TransWKT->click();
    ASSERT_EQ(window->LastScripts, QStringList{Out(QStringLiteral("Lot.SQL"))});
    EXPECT_EQ(messages.Texts().back(), QStringLiteral("Transfert WKT"));
    // The first box is the confirmation, answered with Yes above, and the last one reports the end
    // of the run.
    EXPECT_TRUE(messages.Texts().front().startsWith(QStringLiteral("Les fichiers suivants vont être créés dans le répertoire\n")));
    // The scripts are in the ANSI code page, so the bytes are converted before they are searched
    // as text.
    const QString script = platform::FromAnsi(ReadBytes(Out(QStringLiteral("Lot.SQL"))));
    EXPECT_TRUE(script.contains(QStringLiteral("'the_geom',27562,'MULTIPOLYGON',2);"))) << script.toStdString();
    EXPECT_TRUE(script.contains(QStringLiteral("CREATE TABLE \"parcelle_texte\"")));
    EXPECT_TRUE(script.contains(QStringLiteral("CREATE TABLE \"borne\"")));
    EXPECT_EQ(window->Table->item(0, 6)->text(), QStringLiteral("1"));

    // One file per code, in the WKT folder.
    window->ckFichier->setChecked(true);
    window->ckRep->setChecked(true);
    // The name chosen here does not appear among the scripts: with one file per code they are
    // named after the codes.
    dialogs.Choose(Out(QStringLiteral("ignored.SQL")));
    messages.Answer(mrYes);
    window->TransWKT->click();
    // Three definitions give two scripts, as the parcel texts get no file of their own. WKT is the
    // subfolder asked for by ckRep.
    EXPECT_EQ(window->LastScripts, (QStringList{Out(QStringLiteral("WKT/parcelle.sql")), Out(QStringLiteral("WKT/borne.sql"))}));
}

// A spatial reference of another system than the data's is refused with a
// box naming both systems; LAMBE data take the SRID of LAMB2C, the same
// system.
TEST_F(SqlWindow, ASridOfAnotherSystemIsRefused)
{
    struct Case {
        const char* data;
        int item; // of FormatWKT.dat: 0 LAMB93, 1 LAMBE, 2 LAMB2C, 4 LAMB2
        bool refused;
    };
    // The first case is a real mismatch. The second has different codes for one system, so
    // comparing the codes alone would wrongly refuse it. The third is the plain match.
    for (const Case& c : {Case{"LAMB93", 4, true}, Case{"LAMBE", 2, false}, Case{"LAMB93", 0, false}}) {
        SCOPED_TRACE(std::string(c.data) + " " + std::to_string(c.item));
        // The boxes and the output folder are cleared for each case, because the checks count the
        // boxes and expect no files.
        messages.Clear();
        QDir(output.path()).removeRecursively();
        QDir().mkpath(output.path());
        reader->DataSystem = QString::fromLatin1(c.data);
        window->aeDir->setText(output.path());
        window->CbFormat->setCurrentIndex(c.item);
        dialogs.Choose(Out(QStringLiteral("Lot.SQL")));
        messages.Answer(mrYes);
        window->TransWKT->click();
        if (!c.refused) {
            EXPECT_EQ(messages.Texts().back(), QStringLiteral("Transfert WKT"));
            continue;
        }
        EXPECT_TRUE(miffixture::FilesUnder(output.path()).isEmpty());
        // A single box: the refusal comes instead of the confirmation, although a file and a Yes
        // were queued.
        ASSERT_EQ(messages.Texts().size(), 1);
        EXPECT_EQ(messages.Texts().front(),
                  QStringLiteral("Transfert refusé : le format choisi déclare le système LT 2, mais les données sont en "
                                 "LT 93.\nChoisissez le format du système LT 93, ou changez d'abord le système des données "
                                 "avec « Convertir tout le dessin »."));
    }
    // The WGS84 entry over data in WGS84 (converted, no code of their own).
    messages.Clear();
    reader->DataSystem.clear();
    // The data now have no code, only a source system in the conversion, and LoadFormats must run
    // again for the list to follow it.
    V->Conversion.SetSourceSystem(QStringLiteral("WGS84"));
    window->LoadFormats();
    EXPECT_EQ(window->CbFormat->currentText(), QStringLiteral("4326 WGS 84"));
    // The list had found the matching line by itself. Item 0 declares LT 93, which the WGS84 data
    // contradict, so the run must be refused.
    window->CbFormat->setCurrentIndex(0);
    dialogs.Choose(Out(QStringLiteral("Lot.SQL")));
    messages.Answer(mrYes);
    window->TransWKT->click();
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().front().contains(QStringLiteral("le système LT 93, mais les données sont en WGS84")));
}

// ---- The window around the run

// A stop before anything is written: what makes it, and its box.
struct stSqlStop {
    const char* name;
    // Receives everything a stop may need to change: the window, the reader, the scripted boxes
    // and dialogs, and the output folder.
    std::function<void(TFWKT&, cEDIGEO&, platform::ScriptedMessages&, platform::ScriptedFileDialogs&, const QString&)> make;
    QString text; // the start of the last box; empty: no box
};

// GoogleTest finds this function by the type of its argument, so it must stay in the namespace of
// stSqlStop. Without it a failure would print the raw bytes of the structure.
void PrintTo(const stSqlStop& stop, std::ostream* os)
{
    *os << stop.name;
}

class SqlWindowStop : public SqlWindow, public ::testing::WithParamInterface<stSqlStop> {};

TEST_P(SqlWindowStop, LeavesTheWindowShownNoLongerOnTopWithItsChoices)
{
    window->show();
    // Checked before the click, otherwise the check at the end would also pass on a window that
    // was not on top to begin with.
    ASSERT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    window->ckFichier->setChecked(true);
    window->ckRep->setChecked(true);
    window->ckPostGis->setChecked(false);
    window->ckNonSign->setChecked(true);
    window->aeNonRens->setText(QStringLiteral("N.R."));
    // LAMB2 and item 4 belong to the same system, so the refusal of a foreign SRID cannot be the
    // stop that is observed.
    reader->DataSystem = QStringLiteral("LAMB2");
    window->CbFormat->setCurrentIndex(4);
    window->aeDir->setText(output.path());
    // Runs after all the other settings, so that it can undo one of them, as NoFolder does with
    // the output folder.
    GetParam().make(*window, *reader, messages, dialogs, output.path());
    window->TransWKT->click();
    // An empty text demands that no box at all was shown. Otherwise only the start of the last box
    // is compared, so the list of files or the path behind it does not matter.
    if (GetParam().text.isEmpty())
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
    else
        EXPECT_TRUE(!messages.Texts().isEmpty() && messages.Texts().back().startsWith(GetParam().text))
            << messages.Texts().join(u'|').toStdString();
    EXPECT_TRUE(miffixture::FilesUnder(output.path()).isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Closed and shown again, it keeps the user's choices.
    window->hide();
    window->show();
    EXPECT_TRUE(window->ckFichier->isChecked());
    EXPECT_TRUE(window->ckRep->isChecked());
    EXPECT_FALSE(window->ckPostGis->isChecked());
    EXPECT_TRUE(window->ckNonSign->isChecked());
    EXPECT_EQ(window->aeNonRens->text(), QStringLiteral("N.R."));
    EXPECT_EQ(window->CbFormat->currentIndex(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, SqlWindowStop,
    ::testing::Values(
        stSqlStop{"NoFolder",
                  [](TFWKT& w, cEDIGEO&, platform::ScriptedMessages&, platform::ScriptedFileDialogs&, const QString&) {
                      w.aeDir->clear();
                  },
                  QStringLiteral("Précisez le répertoire de sortie")},
        stSqlStop{"NoExchange",
                  [](TFWKT&, cEDIGEO& r, platform::ScriptedMessages&, platform::ScriptedFileDialogs&, const QString&) {
                      r.ExchangePaths.clear();
                  },
                  QStringLiteral("Aucun Fichier à transférer")},
        stSqlStop{"CancelledFileDialog",
                  [](TFWKT&, cEDIGEO&, platform::ScriptedMessages&, platform::ScriptedFileDialogs& d, const QString&) {
                      d.Cancel();
                  },
                  QString()},
        stSqlStop{"RefusedConfirmation",
                  [](TFWKT&, cEDIGEO&, platform::ScriptedMessages& m, platform::ScriptedFileDialogs& d, const QString& out) {
                      d.Choose(out + QStringLiteral("/s.sql"));
                      // After a No nothing more is shown, so the confirmation itself is the last
                      // box, and its opening words are the expected text.
                      m.Answer(mrNo);
                  },
                  QStringLiteral("Les fichiers '.SQL' vont être crées dans \nle répertoire :")}),
    [](const ::testing::TestParamInfo<stSqlStop>& info) { return std::string(info.param.name); });

TEST_F(SqlWindow, TheValidateOnlyStopHidesTheWindowAndPutsItBackOnTop)
{
    // Unlike the stops above, this one counts as finished: the parameters are taken over, the
    // window is hidden and it gets its place on top back.
    reader->ValidateOnly = 1;
    window->show();
    // The folder is filled in so that the box about a missing folder cannot be what ends the run.
    window->aeDir->setText(output.path());
    window->TransWKT->click();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Paramètres de transfert mis à jour")});
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(miffixture::FilesUnder(output.path()).isEmpty());
}

} // namespace
