// MifWindowTest.cpp: the window "Transfert MIF-MID" through its real widgets,
// offscreen (boxes through the message seam, file dialogs through their
// seam): parameter files, enabling rules, ticks and layer visibility, the
// coordinate-system list, the name grid and its file, the translation tab,
// and the outcomes of the run, interactive, modal and unattended.
#include "tests/export_gis/mif/MifFixture.h"
#include "tests/BatchReport.h"

#include "batch/BatchWindow.h"
#include "drawing/common/ProgressWindow.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/NothingExported.h"
#include "edigeo/RefSystems.h"
#include "export_gis/mif/FMIFMID.h"
#include "platform/IniFile.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace miffixture;
using platform::mrNo;
using platform::mrYes;

namespace {

// The detail lines of the last run, as the window that shows them holds
// them ("" when none shows).
QString ShownDetailLines()
{
    // The detail window is found by its object name among the application's top-level windows, as
    // the tests hold no pointer to it. A hidden one is passed over, so text left in a closed
    // window does not count as shown.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("RunDetails") && window->isVisible())
            if (const auto* memo = window->findChild<QPlainTextEdit*>())
                return memo->toPlainText();
    // Also reached when the named window has no text box. Callers search the result with
    // contains(), so an empty string fails their expectation instead of crashing the test.
    return QString();
}

// Fixture with a transfer window built on an exchange of three classes. parcels and parcelTexts
// share the label H_11_4_0 and so one grid row, while marks has I_2_4_0 to itself. Boxes and file
// dialogs are scripted: a test queues the answer or the path first, then presses the button,
// because the click returns only once the box or dialog has been answered.
class MifWindow : public MifTest {
protected:
    // The order matters: the exchange is added before the window is constructed on the reader.
    // InitForm is left to the tests, since several must first change the reader or the files in
    // the settings folder that it reads.
    void SetUp() override
    {
        InstallBatchWindow();
        MifTest::SetUp();
        AddWindowExchange(parcels, parcelTexts, marks);
        window = std::make_unique<TFMIFMID>(*reader);
    }
    // The window was built on *reader, so it is destroyed before the base fixture tears down.
    void TearDown() override
    {
        window.reset();
        MifTest::TearDown();
    }

    // Builds the path only; the file need not exist, and some tests rely on its absence.
    QString SettingsFile(const char* name) const { return settings.filePath(QString::fromLatin1(name)); }
    QStringList Texts() const { return messages.Texts(); }
    // The rows' ticks as the grid shows them.
    QList<bool> Ticks() const
    {
        // Row order is kept, so a test can compare the result with a literal list. Column 0 holds
        // the tick.
        QList<bool> ticks;
        for (int r = 0; r < window->Table->rowCount(); ++r)
            ticks.append(window->Table->item(r, 0)->checkState() == Qt::Checked);
        return ticks;
    }

    // Declared before window: members are destroyed in reverse order, so the scripted seams
    // outlive the window that talks to them.
    platform::ScriptedMessages messages;
    platform::ScriptedFileDialogs dialogs;
    // Set by AddWindowExchange in SetUp and never deleted here; the tests read VIS and Layer
    // through them to see what the window changed.
    cDefinition* parcels = nullptr;
    cDefinition* parcelTexts = nullptr;
    cDefinition* marks = nullptr;
    std::unique_ptr<TFMIFMID> window;
};

// ---- Parameter files

TEST_F(MifWindow, SaveWritesEveryKeyToTheMfiOfTheChosenName)
{
    // InitForm loads the defaults into the widgets, so it has to come before the options are set,
    // or it would overwrite them.
    window->InitForm();
    window->CkTextes->setChecked(true);
    window->CkDonnees->setChecked(true);
    window->ckRep->setChecked(true);
    window->ckNom2->setChecked(true);
    window->ckNonSign->setChecked(true);
    window->aeNonRens->setText(QStringLiteral("N.R."));
    window->ckPrecodee->setChecked(true);
    window->ckContour->setChecked(true);
    window->OpenTbl->setText(QStringLiteral("Noms.tbl"));
    // The chosen name ends in .MDL, yet the set goes to the .MFI of the same base name: Lot.MDL
    // gives Lot.MFI, and the confirmation box shows that second path.
    dialogs.Choose(settings.filePath(QStringLiteral("Lot.MDL")));
    window->Button7->click();
    const QString path = SettingsFile("Lot.MFI");
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Fichier ") + path + QStringLiteral(" sauvegardé")});
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].initialFolder, settings.path());
    EXPECT_EQ(dialogs.Requests()[0].filter, QStringLiteral("Traitement batch Modele|*.MDL"));
    const platform::IniFile ini(path);
    const QString s = QStringLiteral("EXPORTMIFMID");
    // List equality checks the order too, so a key that is added, dropped or moved in the section
    // fails here.
    EXPECT_EQ(ini.Keys(s), (QStringList{"Format", "TextesSepares", "Textes", "Donnees", "Noms", "Fic", "Rep", "Nom2",
                                        "ckNR", "Precode", "Contour", "NR"}));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("TextesSepares"), {}), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("Donnees"), {}), QStringLiteral("1"));
    // CkNom was left unticked: an option that is off is written as 0, not left out of the file.
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("Noms"), {}), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("Fic"), {}), QStringLiteral("Noms.tbl"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("NR"), {}), QStringLiteral("N.R."));

    // "Charge" reads it back into a fresh window.
    const stMifParameters saved = window->Parameters();
    // A new window has none of the values set above, so what it shows after loading can only come
    // from the file or the defaults. The saved parameters were copied out before the old window is
    // destroyed by this assignment.
    window = std::make_unique<TFMIFMID>(*reader);
    window->InitForm();
    // No extension this time: "Lot" still has to lead to Lot.MFI, the file saved above.
    dialogs.Choose(settings.filePath(QStringLiteral("Lot")));
    window->bCharge->click();
    const stMifParameters loaded = window->Parameters();
    // The fields are compared one at a time so that a failure names the parameter that did not
    // survive the round trip.
    EXPECT_EQ(loaded.TextsApart, saved.TextsApart);
    EXPECT_EQ(loaded.SendTexts, saved.SendTexts);
    EXPECT_EQ(loaded.TextData, saved.TextData);
    EXPECT_EQ(loaded.NameTable, saved.NameTable);
    EXPECT_EQ(loaded.TableFile, saved.TableFile);
    EXPECT_EQ(loaded.SubFolder, saved.SubFolder);
    EXPECT_EQ(loaded.Names2, saved.Names2);
    EXPECT_EQ(loaded.MissingValue, saved.MissingValue);
    EXPECT_EQ(loaded.Precoded, saved.Precoded);
    EXPECT_EQ(loaded.KindSuffix, saved.KindSuffix);
    EXPECT_EQ(loaded.MissingText, saved.MissingText);
}

TEST_F(MifWindow, ModelIsSavedInTheModelsFolderOnceTheRunHasItsFolder)
{
    QTemporaryDir models;
    // ModelsFolder outlives this test while the temporary folder is deleted with models, so the
    // earlier value is kept for the last line to put back.
    const QString previousModels = ModelsFolder;
    ModelsFolder = models.path();
    window->InitForm();
    window->bEnregistre->click();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Pour enregistrer un modèle vous devez sélectionner le répertoire de sortie")});
    // The output folder is checked before the file dialog opens, so the refused click leaves no
    // dialog request behind. That is also why exactly one request is expected after the second
    // click.
    EXPECT_TRUE(dialogs.Requests().empty());

    window->OutputFolder = output.path();
    const QString model = models.filePath(QStringLiteral("Lot.MDL"));
    dialogs.Choose(model);
    window->bEnregistre->click();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].initialFolder, models.path()) << "the per-user models folder";
    EXPECT_EQ(dialogs.Requests()[0].filter, QStringLiteral("Traitement batch Modele|*.MDL"));
    QFile file(model);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The model is Latin-1 text with CRLF line ends. Splitting on the pair leaves no stray
    // carriage return in the lines compared below.
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    // value() gives an empty string for a line that is not there, so a short file fails the
    // comparison instead of reading past the end. The first two lines have fixed places; the
    // folder line may stand anywhere.
    EXPECT_EQ(lines.value(0), QStringLiteral("Mode=1"));
    EXPECT_EQ(lines.value(1), QStringLiteral("Lire=/data/E000AB01.THF"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Repertoire=") + output.path()));
    // The one text is still the refusal of the first click: a model that is saved brings up no
    // box.
    EXPECT_EQ(Texts().size(), 1) << qPrintable(Texts().join(u'|'));
    ModelsFolder = previousModels;
}

TEST_F(MifWindow, LoadingAMissingSetChangesNothing)
{
    window->InitForm();
    const stMifParameters before = window->Parameters();
    dialogs.Choose(settings.filePath(QStringLiteral("Absent.MFI")));
    window->bCharge->click();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Impossible d'ouvrir le fichier ") + SettingsFile("Absent.MFI")});
    // These two values tell "not loaded" from "loaded with no keys": the defaults are Textes 1 and
    // a table name, whereas a set without keys gives Textes 0 and an empty name, as the next test
    // shows.
    EXPECT_EQ(window->Parameters().SendTexts, before.SendTexts);
    EXPECT_EQ(window->Parameters().TableFile, before.TableFile);
}

TEST_F(MifWindow, DefaultsAndNamedFilesHaveTheirOwnDefaultColumns)
{
    // No default file: Textes 1 and the table TableMIFMID.tbl.
    window->InitForm();
    EXPECT_TRUE(window->CkEnvoi->isChecked());
    EXPECT_EQ(window->OpenTbl->text(), QStringLiteral("TableMIFMID.tbl"));
    // The table name in the field is relative; the window resolves it against the settings folder.
    EXPECT_EQ(window->NameTablePath(), SettingsFile("TableMIFMID.tbl"));
    // A named file without keys: Textes 0 and no table.
    QFile empty(SettingsFile("Vide.MFI"));
    // Opening for writing and closing at once creates a file of zero bytes, which can be read but
    // has no section and no key.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    window->LoadParamFile(SettingsFile("Vide.MFI"));
    // The box was ticked and the table named a moment ago, so a key missing from a named file
    // resets its option instead of leaving the earlier value in place.
    EXPECT_FALSE(window->CkEnvoi->isChecked());
    EXPECT_EQ(window->OpenTbl->text(), QString());
    // Without an NR key the text for missing values is a single blank, not an empty string.
    EXPECT_EQ(window->aeNonRens->text(), QStringLiteral(" "));
}

TEST_F(MifWindow, SaveDefaultIsWhatLoadDefaultsReadsBack)
{
    window->InitForm();
    window->CkEnvoi->setChecked(false);
    window->ckContour->setChecked(true);
    window->ckNonSign->setChecked(true);
    window->aeNonRens->setText(QStringLiteral("?"));
    // This button asks for no name: the set goes to ParamMIFMID.MFI in the settings folder, where
    // InitForm of the next window looks for it.
    window->Button1->click();
    EXPECT_TRUE(QFileInfo::exists(SettingsFile("ParamMIFMID.MFI")));
    window = std::make_unique<TFMIFMID>(*reader);
    window->InitForm();
    EXPECT_FALSE(window->CkEnvoi->isChecked());
    // Loading has to apply the enabling rules as well as the ticks: with CkEnvoi off, CkTextes is
    // greyed out, and with ckNonSign on, the field for the missing value is open.
    EXPECT_FALSE(window->CkTextes->isEnabled());
    EXPECT_TRUE(window->ckContour->isChecked());
    EXPECT_TRUE(window->ckNonSign->isChecked());
    EXPECT_TRUE(window->aeNonRens->isEnabled());
    EXPECT_EQ(window->aeNonRens->text(), QStringLiteral("?"));
    // The class grid follows ckContour.
    EXPECT_EQ(window->Table->item(0, 2)->text(), QStringLiteral("Parcelle (surf)"));
    EXPECT_EQ(window->Table->item(1, 2)->text(), QStringLiteral("Borne (point)"));
}

// ---- Options and the class grid

TEST_F(MifWindow, TextOptionsEnableEachOther)
{
    window->InitForm();
    EXPECT_TRUE(window->CkTextes->isEnabled());
    EXPECT_FALSE(window->CkDonnees->isEnabled());
    // click() acts as the user does and also sends clicked(), which setChecked() does not, so a
    // rule hooked to either signal is exercised.
    window->CkTextes->click();
    EXPECT_TRUE(window->CkDonnees->isEnabled());
    window->CkDonnees->click();
    // Turning the texts off clears and disables both dependent boxes, not just the one directly
    // below it.
    window->CkEnvoi->click();
    EXPECT_FALSE(window->CkTextes->isChecked());
    EXPECT_FALSE(window->CkTextes->isEnabled());
    EXPECT_FALSE(window->CkDonnees->isChecked());
    EXPECT_FALSE(window->CkDonnees->isEnabled());
    // Turning the texts on again does not bring back the old ticks. CkTextes is enabled but clear,
    // and so CkDonnees, which depends on it, stays disabled.
    window->CkEnvoi->click();
    EXPECT_TRUE(window->CkTextes->isEnabled());
    EXPECT_FALSE(window->CkDonnees->isEnabled());
    EXPECT_FALSE(window->aeNonRens->isEnabled());
    window->ckNonSign->click();
    EXPECT_TRUE(window->aeNonRens->isEnabled());
    // The version 2 names and the name table exclude each other.
    window->ckNom2->click();
    // The box pressed last wins: CkNom clears ckNom2 here, and the next click does the reverse.
    window->CkNom->click();
    EXPECT_FALSE(window->ckNom2->isChecked());
    window->ckNom2->click();
    EXPECT_FALSE(window->CkNom->isChecked());
}

TEST_F(MifWindow, ClassGridHasOneRowPerLabel)
{
    window->InitForm();
    // Three classes give two rows, because the parcels and their texts have the same label. Column
    // 2 then names the object class and column 3 its text class.
    ASSERT_EQ(window->Table->rowCount(), 2);
    EXPECT_EQ(window->Table->item(0, 1)->text(), QStringLiteral("H_11_4_0"));
    EXPECT_EQ(window->Table->item(0, 2)->text(), QStringLiteral("Parcelle"));
    EXPECT_EQ(window->Table->item(0, 3)->text(), QStringLiteral("Parcelle (texte)"));
    EXPECT_EQ(window->Table->item(0, 4)->text(), QStringLiteral("2"));
    EXPECT_TRUE(window->Table->isColumnHidden(5));
    EXPECT_EQ(window->Table->item(1, 1)->text(), QStringLiteral("I_2_4_0"));
    EXPECT_EQ(Ticks(), (QList<bool>{true, true}));
    // Clearing version 2 names twice, ticking it in between, appends the
    // suffix twice.
    window->ckContour->setChecked(true);
    // Ticking ckContour gave "Borne (point)". Each of the two clearings of ckNom2 below adds one
    // more suffix, which makes the three expected at the end.
    window->ckNom2->setChecked(true);
    window->ckNom2->setChecked(false);
    window->ckNom2->setChecked(true);
    window->ckNom2->setChecked(false);
    EXPECT_EQ(window->Table->item(1, 2)->text(), QStringLiteral("Borne (point) (point) (point)"));
}

TEST_F(MifWindow, UntickingARowHidesEveryClassOfItsObject)
{
    window->InitForm();
    // Changing the item's check state is what the window reacts to. Both classes of the row must
    // follow, in the VIS field and in the visibility of the drawing layer, while the other row's
    // class keeps its own.
    window->Table->item(0, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(parcels->VIS, 0);
    EXPECT_EQ(parcelTexts->VIS, 0);
    EXPECT_FALSE(cLayer(parcels->Layer).GetVisible());
    EXPECT_FALSE(cLayer(parcelTexts->Layer).GetVisible());
    EXPECT_EQ(marks->VIS, 1);
    EXPECT_TRUE(cLayer(marks->Layer).GetVisible());
    window->Table->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(parcelTexts->VIS, 1);
    EXPECT_TRUE(cLayer(parcelTexts->Layer).GetVisible());
}

TEST_F(MifWindow, AllOrNoneAndInvertingTheSelection)
{
    window->InitForm();
    // The rows start ticked, so the first click clears them and the second ticks them again.
    // Unlike the inversion below, this box carries the change through to VIS and the layers.
    window->CheckBox1->click();
    EXPECT_EQ(Ticks(), (QList<bool>{false, false}));
    for (cDefinition* definition : {parcels, parcelTexts, marks}) {
        EXPECT_EQ(definition->VIS, 0);
        EXPECT_FALSE(cLayer(definition->Layer).GetVisible());
    }
    window->CheckBox1->click();
    EXPECT_EQ(Ticks(), (QList<bool>{true, true}));
    EXPECT_EQ(marks->VIS, 1);

    // Inverting changes the ticks only; "Tous/Aucun" shows the common state,
    // or its third state when the rows differ.
    window->Table->item(1, 0)->setCheckState(Qt::Unchecked);
    window->Inverserlaslection1->trigger();
    EXPECT_EQ(Ticks(), (QList<bool>{false, true}));
    EXPECT_EQ(window->CheckBox1->checkState(), Qt::PartiallyChecked);
    // Ticks and visibility now differ on purpose: row 0 is unticked with its layer still shown,
    // and row 1 is ticked while marks stays hidden from the manual untick before the inversion.
    EXPECT_EQ(parcels->VIS, 1);
    EXPECT_TRUE(cLayer(parcels->Layer).GetVisible());
    EXPECT_EQ(marks->VIS, 0);
    // With row 1 already ticked, this makes both rows ticked, so inverting gives two clear rows
    // and a plain unticked "Tous/Aucun" in place of the third state.
    window->Table->item(0, 0)->setCheckState(Qt::Checked);
    window->Inverserlaslection1->trigger();
    EXPECT_EQ(Ticks(), (QList<bool>{false, false}));
    EXPECT_EQ(window->CheckBox1->checkState(), Qt::Unchecked);
    EXPECT_EQ(parcels->VIS, 1);
}

// ---- Coordinate systems

TEST_F(MifWindow, TheListEndsAtFinAndSelectsTheDataSystem)
{
    QFile file(SettingsFile("FormatMIF.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The line whose label is FIN is itself listed and ends the reading, so three entries are
    // expected from four lines and k3 is never reached.
    file.write("k1|Label one|c1\r\nk2|Label two|c2\r\nx|FIN|\r\nk3|Label three|c3\r\n");
    file.close();
    // Matched against the first field of a line: k2 is on the second line, hence index 1.
    reader->DataSystem = QStringLiteral("k2");
    window->InitForm();
    ASSERT_EQ(window->CbFormat->count(), 3);
    EXPECT_EQ(window->CbFormat->itemText(2), QStringLiteral("FIN"));
    EXPECT_EQ(window->CbFormat->currentIndex(), 1);
    EXPECT_EQ(window->Edit1->text(), QStringLiteral("k2"));
    EXPECT_TRUE(Texts().isEmpty());
    reader->DataSystem = QStringLiteral("k3");
    window->InitForm();
    // k3 stands only after FIN, so nothing matches and the selection falls back to the first
    // entry.
    EXPECT_EQ(window->CbFormat->currentIndex(), 0);
    // The user's choice of another entry warns while a system is shown.
    window->CbFormat->activated(0);
    EXPECT_TRUE(Texts().isEmpty());
    window->CbFormat->activated(2);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Attention vous modifiez les paramètres de système de coordonnées")});
}

TEST_F(MifWindow, AMissingSystemListStopsTheFilling)
{
    QFile::remove(SettingsFile("FormatMIF.dat"));
    window->InitForm();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Impossible de lire le fichier ") + SettingsFile("FormatMIF.dat")});
    EXPECT_EQ(messages.Beeps(), 1);
    // The filling ends at the missing list, before the class grid gets its rows, even though
    // classes are loaded.
    EXPECT_TRUE(window->Rows.empty());
}

// ---- The name grid

TEST_F(MifWindow, NameTableMarksAppliesAndSavesItsRows)
{
    reader->ObjectNames = {QStringLiteral("H_11_04|PARCELLE|Parcelle"), QStringLiteral("H_11_8_0|SUBDFISC|Subdivision"),
                           QStringLiteral("H_11_11|X|y"), QStringLiteral("H_12_1_0|Z|z")};
    window->InitForm();
    // The loaded classes' labels are marked; one absent from the table gets
    // a row with the class row's output name.
    ASSERT_EQ(window->Names.Rows.size(), 5);
    // The columns are mark, code, label, object file name and text file name. The code H_11_04 is
    // normalised to H_11_4_0: the leading zero goes and a missing last part becomes 0. Without
    // that the loaded class would not find its row.
    EXPECT_EQ(window->Names.Rows[0], (QStringList{"X", "H_11_4_0", "PARCELLE", "", ""}));
    EXPECT_EQ(window->Names.Rows[4], (QStringList{"X", "I_2_4_0", "Borne", "", ""}));
    EXPECT_EQ(window->TableO->currentRow(), 0);
    // Next and previous jump between marked rows, so the step goes from row 0 to row 4 over the
    // three unmarked ones.
    window->bSuivant->click();
    EXPECT_EQ(window->TableO->currentRow(), 4);
    window->bPrecedent->click();
    EXPECT_EQ(window->TableO->currentRow(), 0);
    // The search H_11 selects the first H row whose number is at least 11.
    window->edCherche->setText(QStringLiteral("h_11"));
    // The field turns what is typed into capitals, so a search in small letters finds the codes.
    EXPECT_EQ(window->edCherche->text(), QStringLiteral("H_11"));
    EXPECT_EQ(window->TableO->currentRow(), 0);
    // Rows 0 to 2 have 11 as their number, so row 3, H_12_1_0, is the first to reach 12.
    window->edCherche->setText(QStringLiteral("H_12"));
    EXPECT_EQ(window->TableO->currentRow(), 3);

    // Edited names; a duplicate is told and both rows go red.
    window->TableO->item(0, 3)->setText(QStringLiteral("Parcelles, cadastre"));
    // The same name in capitals counts as a duplicate, so the comparison ignores case. The box
    // names the code of the row that already had it.
    window->TableO->item(1, 3)->setText(QStringLiteral("PARCELLES, CADASTRE"));
    EXPECT_EQ(messages.Messages().back().text, QStringLiteral("Ce libellé de fichier est déjà donné pour H_11_4_0"));
    EXPECT_EQ(messages.Messages().back().caption, QStringLiteral("Table MIF MID"));
    EXPECT_EQ(window->IsNameTaken(0), 1);
    EXPECT_EQ(window->IsNameTaken(1), 1);
    EXPECT_EQ(window->TableO->item(0, 1)->foreground().color(), QColor(Qt::red));
    // Renaming row 1 must also free row 0. The new name has quotes and a line break, and row 0 has
    // a comma, so the saved table must keep such characters for the comparison of rows further
    // down to hold.
    window->TableO->item(1, 3)->setText(QStringLiteral("Sub \"d\"\nfisc"));
    EXPECT_EQ(window->IsNameTaken(0), 0);

    // Applied: column 3 names the pair, an empty column 4 gives the name
    // and " (texte)".
    window->CkNom->click();
    EXPECT_EQ(window->Rows[0].Name, QStringLiteral("Parcelles, cadastre"));
    EXPECT_EQ(window->Rows[0].TextName, QStringLiteral("Parcelles, cadastre (texte)"));
    EXPECT_EQ(window->pc1->currentIndex(), 0);

    // Saved with only the used rows shown: every row is saved, and reads
    // back as it was.
    window->ckObjet->setChecked(true);
    // Row 1 has no mark, so it is hidden while only the used rows are shown. Saving first lifts
    // this filter.
    EXPECT_TRUE(window->TableO->isRowHidden(1));
    window->Button4->click();
    EXPECT_FALSE(window->ckObjet->isChecked());
    EXPECT_FALSE(window->TableO->isRowHidden(1));
    // A copy, taken before the window that owns the rows is replaced.
    const QList<QStringList> saved = window->Names.Rows;
    window = std::make_unique<TFMIFMID>(*reader);
    window->InitForm();
    EXPECT_EQ(window->Names.Rows, saved);
    // An existing table is replaced only on Yes.
    window->TableO->item(2, 3)->setText(QStringLiteral("Autre"));
    messages.Answer(mrNo);
    window->Button4->click();
    EXPECT_EQ(messages.Messages().back().text, QStringLiteral("On remplace la table existante ?"));
    window = std::make_unique<TFMIFMID>(*reader);
    window->InitForm();
    // The "Autre" edit lived only in the window that was dropped. After the No, the file still
    // gives the rows of the first save.
    EXPECT_EQ(window->Names.Rows, saved);
}

TEST_F(MifWindow, AnUnreadableNameTableGivesTheDefaultRows)
{
    reader->ObjectNames = {QStringLiteral("H_11_4_0|PARCELLE|Parcelle")};
    // A folder under the table's name: the path exists but cannot be opened as a file. The rows
    // then come from ObjectNames, plus one for the loaded class that is not among them.
    ASSERT_TRUE(QDir().mkpath(SettingsFile("TableMIFMID.tbl")));
    window->InitForm();
    ASSERT_EQ(window->Names.Rows.size(), 2);
    EXPECT_EQ(window->Names.Rows[0][1], QStringLiteral("H_11_4_0"));
    EXPECT_EQ(window->Names.Rows[0][2], QStringLiteral("PARCELLE"));
}

// A table file of a megabyte of blank rows (empty lines, rows of empty or
// blank cells) between its rows loads as those rows alone: nothing is lost,
// and the grid is not filled with half a million rows that name nothing.
TEST_F(MifWindow, BlankRowsOfTheNameTableAreNotLoaded)
{
    reader->ObjectNames = {QStringLiteral("H_11_4_0|PARCELLE|Parcelle")};
    QByteArray bytes(",Code,Libelle,Objet,Texte\r\n,H_11_4_0,PARCELLE,Parcelles,\r\n");
    // 262,144 empty lines of 2 bytes and 65,536 rows of 8 bytes come to 512 KiB each, 1 MiB
    // together. The second kind has the usual five cells, two of them holding a blank, so testing
    // for an empty line would not catch it.
    bytes += QByteArray("\r\n").repeated(256 * 1024) + QByteArray(", , ,,\r\n").repeated(64 * 1024);
    // A real row after the blank ones shows that they are skipped and do not end the reading.
    bytes += ",B_1_0_0,Bati,Batiments,Textes\r\n";
    bytes += QByteArray("\n").repeated(128 * 1024);
    QFile file(SettingsFile("TableMIFMID.tbl"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A short write would leave a smaller file and a weaker test, so the byte count is checked
    // first.
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    window->InitForm();
    ASSERT_GE(window->Names.Rows.size(), 2);
    EXPECT_LE(window->Names.Rows.size(), 3) << "the two rows and at most a row added for a loaded class";
    // The mark in column 0 depends on the loaded classes and not on the file, so the comparison
    // starts at the code.
    EXPECT_EQ(window->Names.Rows[0].mid(1), (QStringList{"H_11_4_0", "PARCELLE", "Parcelles", ""}));
    EXPECT_EQ(window->Names.Rows[1].mid(1), (QStringList{"B_1_0_0", "Bati", "Batiments", "Textes"}));
    EXPECT_EQ(window->TableO->rowCount(), window->Names.Rows.size());
}

TEST_F(MifWindow, AutomaticNamesFillEmptyObjectNames)
{
    reader->ObjectNames = {QStringLiteral("H_11_4_0|Parcelle cadastrale|x"), QStringLiteral("B_1_0_0|Bati|x")};
    window->InitForm();
    // A name typed by hand beforehand: the automatic naming fills empty cells and must leave this
    // one alone.
    window->TableO->item(1, 3)->setText(QStringLiteral("Garde"));
    // Set before the naming, which reads it: blanks in the label become underscores, as in
    // Parcelle_cadastrale.
    window->ckUnderline->setChecked(true);
    window->ckNomAuto->click();
    EXPECT_EQ(window->Names.Rows[0][3], QStringLiteral("Parcelle_cadastrale"));
    EXPECT_EQ(window->Names.Rows[1][3], QStringLiteral("Garde"));
}

// ---- Translation

TEST_F(MifWindow, TranslationOnlyInDrawingMode)
{
    window->InitForm();
    reader->SetMode(2);
    // Page 2 is the translation tab. In the wrong mode the change of page is undone, so the window
    // is back on page 0 after the box.
    window->pc1->setCurrentIndex(2);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("La translation n'est possible qu'en mode NORMAL")});
    EXPECT_EQ(window->pc1->currentIndex(), 0);
}

TEST_F(MifWindow, TranslationMovesEveryEntityAndLeavesNoneSelected)
{
    window->InitForm();
    window->pc1->setCurrentIndex(2);
    EXPECT_TRUE(Texts().isEmpty());
    EXPECT_TRUE(window->lXMin->text().startsWith(QLatin1String("X mini : ")));
    // One offset has a decimal comma and the other a point: both forms must be read, giving 100.5
    // and -20.25.
    window->edTransX->setText(QStringLiteral("100,5"));
    window->edTransY->setText(QStringLiteral("-20.25"));
    messages.Answer(mrYes);
    window->Button5->click();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("On translate tous les objets du dessin ?")});
    // Starting from zero makes a drawing without a point entity fail the checks after the loop
    // instead of passing unnoticed.
    double px = 0, py = 0, z = 0;
    for (LcHandle e = lcBlockGetFirstEnt(Model()); e; e = lcBlockGetNextEnt(Model(), e)) {
        EXPECT_FALSE(lcPropGetBool(e, 3029));
        if (EntType(e) == LC_ENT_POLYLINE) {
            // The first vertex of the polylines lay at the origin, so after the move it equals the
            // offsets themselves.
            EXPECT_DOUBLE_EQ(cPline(e).GetVertexX(0), 100.5);
            EXPECT_DOUBLE_EQ(cPline(e).GetVertexY(0), -20.25);
        } else if (EntType(e) == LC_ENT_POINT) {
            cEnt(e).GetInsertPoint(px, py, z);
        }
    }
    // The point stood at 5, 5: 5 + 100.5 = 105.5 and 5 - 20.25 = -15.25.
    EXPECT_DOUBLE_EQ(px, 105.5);
    EXPECT_DOUBLE_EQ(py, -15.25);
    EXPECT_EQ(window->edTransX->text(), QStringLiteral("0"));
    EXPECT_EQ(window->pc1->currentIndex(), 0);
}

// ---- The run

TEST_F(MifWindow, RunWithoutFolderAsksForOne)
{
    window->InitForm();
    window->aeDir->clear();
    window->TransMIFMIDClick(window->TransMIFMID);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Précisez le répertoire de sortie")});
}

TEST_F(MifWindow, RunWithNothingLoadedSaysSo)
{
    window->InitForm();
    // Emptied after InitForm, so the grid still has its rows; it is the list of exchange paths
    // that decides whether there is something to transfer.
    reader->ExchangePaths.clear();
    window->aeDir->setText(output.path());
    window->TransMIFMIDClick(window->TransMIFMID);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Aucun Fichier à transférer")});
    EXPECT_TRUE(FilesUnder(output.path()).isEmpty());
}

TEST_F(MifWindow, DeclinedConfirmationWritesNothing)
{
    window->InitForm();
    window->aeDir->setText(output.path() + QStringLiteral("/"));
    messages.Answer(mrNo);
    window->TransMIFMIDClick(window->TransMIFMID);
    ASSERT_EQ(Texts().size(), 1);
    // The folder was typed with a final slash and is shown without it. There is one line per pair,
    // and none for the parcel texts, since the option to send them apart is off.
    EXPECT_EQ(Texts()[0], QStringLiteral("Les fichiers suivants vont être créés dans le répertoire\n") + output.path()
                              + QStringLiteral("\n\nParcelle.MIF / .MID\nBorne.MIF / .MID\n\n\nATTENTION les fichiers existants seront écrasés\nOn Continue ?"));
    EXPECT_TRUE(FilesUnder(output.path()).isEmpty());
}

TEST_F(MifWindow, ValidateOnlyKeepsTheParametersAndWritesNothing)
{
    // Set before InitForm, which chooses the caption of the button from it. The run then shows a
    // single box and asks no confirmation.
    reader->ValidateOnly = 1;
    window->InitForm();
    EXPECT_EQ(window->TransMIFMID->text(), QStringLiteral("Valider"));
    window->aeDir->setText(output.path());
    window->TransMIFMIDClick(window->TransMIFMID);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Paramètres de transfert mis à jour")});
    EXPECT_TRUE(FilesUnder(output.path()).isEmpty());
}

TEST_F(MifWindow, ConfirmedRunWritesThePairsAndSaysItIsDone)
{
    window->InitForm();
    window->aeDir->setText(output.path());
    window->ckRep->setChecked(true);
    messages.Answer(mrYes);
    window->TransMIFMIDClick(window->TransMIFMID);
    // Two boxes: the question answered with Yes, then the closing message.
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages()[1].text, QStringLiteral("Transfert MIF-MID terminé"));
    EXPECT_EQ(messages.Messages()[1].caption, QStringLiteral("EXPORT MIF-MID"));
    EXPECT_EQ(FilesUnder(output.path()), (QStringList{"MIF_MID/Borne.MID", "MIF_MID/Borne.MIF", "MIF_MID/Parcelle.MID",
                                                      "MIF_MID/Parcelle.MIF"}));
    EXPECT_EQ(window->Table->item(0, 6)->text(), QStringLiteral("1"));
    // The run's detail lines list the pairs.
    EXPECT_TRUE(ShownDetailLines().contains(QStringLiteral("Parcelle.MIF / MID")));
}

// A format of another system than the data's is refused, interactive or
// unattended, with a box or a report line naming both systems; the codes of
// the data's own system are written as chosen.
TEST_F(MifWindow, AFormatOfAnotherSystemIsRefused)
{
    struct Case {
        const char* data;
        const char* format; // the key of the line chosen in FormatMIF.dat
        bool refused;
    };
    // A pair is accepted when both codes stand for one system, even if they are spelled
    // differently, as LAMBE with LAMB2C or LAMBCC45 with RGF93CC45.
    const Case cases[] = {{"LAMB93", "WGS84", true}, {"LAMB93", "LAMB2", true}, {"LAMBE", "LAMB2C", false},
                          {"LAMBE", "LAMBE", false}, {"LAMBCC45", "RGF93CC45", false}, {"LAMB93", "RGF93CC45", true}};
    const QString refusalStart = QStringLiteral("Transfert refusé : le format choisi déclare le système ");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.data) + " / " + c.format);
        messages.Clear();
        // The folder is emptied between cases, or the files of an accepted case would be counted
        // against the next refused one.
        QDir(output.path()).removeRecursively();
        QDir().mkpath(output.path());
        reader->DataSystem = QString::fromLatin1(c.data);
        window->InitForm();
        int line = -1;
        // The data of a combo entry is the index of its line in FormatLines, and field 1 of that
        // line is the key. The loop stops at the first match; line stays -1 if the key is not in
        // the list.
        for (int i = 0; i < window->CbFormat->count() && line < 0; ++i)
            if (GetField(window->FormatLines.value(window->CbFormat->itemData(i).toInt()), 1, QStringLiteral("|"))
                == QLatin1String(c.format))
                line = i;
        ASSERT_GE(line, 0);
        // Setting the index from code does not send activated(), so the warning about changed
        // coordinate parameters does not appear and the count of one box below holds.
        window->CbFormat->setCurrentIndex(line);
        window->aeDir->setText(output.path());
        messages.Answer(mrYes);
        window->TransMIFMIDClick(window->TransMIFMID);
        if (!c.refused) {
            EXPECT_EQ(messages.Texts().back(), QStringLiteral("Transfert MIF-MID terminé"));
            EXPECT_FALSE(FilesUnder(output.path()).isEmpty());
            continue;
        }
        EXPECT_TRUE(FilesUnder(output.path()).isEmpty());
        // The refusal is the only box although a Yes was queued, so the check comes before the
        // confirmation question.
        ASSERT_EQ(messages.Texts().size(), 1);
        const QString text = messages.Texts().front();
        EXPECT_TRUE(text.startsWith(refusalStart)) << text.toStdString();
        EXPECT_TRUE(text.contains(SystemOfCode(QString::fromLatin1(c.format)))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("les données sont en ") + SystemOfCode(QString::fromLatin1(c.data))));
        EXPECT_TRUE(text.contains(QStringLiteral("« Convertir tout le dessin »")));
        EXPECT_EQ(messages.Beeps(), 1);
    }

    // Unattended: the report says it, no box, no file.
    const QString report = output.filePath(QStringLiteral("Rapport-test.TXT"));
    auto* batch = dynamic_cast<TFRecord*>(reader->BatchWindow.get());
    ASSERT_NE(batch, nullptr);
    ASSERT_TRUE(batch->StartReport(report));
    // This switches the run to unattended: messages go to the report, and the output folder is
    // taken from OutputFolder, not from the aeDir field.
    reader->BatchRunning = 1;
    messages.Clear();
    reader->DataSystem = QStringLiteral("LAMB93");
    window->InitForm();
    window->CbFormat->setCurrentIndex(window->CbFormat->findText(QStringLiteral("WGS84")));
    window->OutputFolder = output.filePath(QStringLiteral("lot"));
    QDir().mkpath(window->OutputFolder);
    window->TransMIFMIDClick(nullptr);
    // The report is ended before its bytes are read back below.
    batch->EndReport();
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(FilesUnder(window->OutputFolder).isEmpty());
    EXPECT_TRUE(ReadBytes(report).contains(QStringLiteral("le format choisi déclare le système WGS84").toLatin1()))
        << ReadBytes(report).toStdString();
}

TEST_F(MifWindow, PairsThatCannotBeCreatedAreCountedAndListed)
{
    window->InitForm();
    // A file where the output folder should be: no pair can be made.
    QFile blocker(output.filePath(QStringLiteral("bloque")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    window->aeDir->setText(output.filePath(QStringLiteral("bloque")));
    messages.Answer(mrYes);
    window->TransMIFMIDClick(window->TransMIFMID);
    ASSERT_EQ(messages.Messages().size(), 2u);
    // The run goes on after a failed pair and still ends with its closing message, with the count
    // added. Both pairs fail here, and each is listed once in LastFailedFiles, not once per file.
    EXPECT_EQ(messages.Messages()[1].text,
              QStringLiteral("Transfert MIF-MID terminé\n2 fichier(s) n'ont pas pu être créés (voir le détail)"));
    EXPECT_EQ(window->LastFailedFiles.size(), 2);
    EXPECT_TRUE(ShownDetailLines().contains(
        QStringLiteral("Création ") + output.filePath(QStringLiteral("bloque/Parcelle.MIF")) + QStringLiteral(" impossible")));
}

TEST_F(MifWindow, APairWhoseMidCannotBeMadeLeavesNoMif)
{
    window->InitForm();
    // A folder with the name of the .MID keeps the file from being created, while the .MIF beside
    // it could be. The half-made pair must be removed, and the other pair must still be written.
    ASSERT_TRUE(QDir().mkpath(output.filePath(QStringLiteral("Borne.MID"))));
    window->aeDir->setText(output.path());
    messages.Answer(mrYes);
    window->TransMIFMIDClick(window->TransMIFMID);
    EXPECT_EQ(window->LastFailedFiles, QStringList{output.filePath(QStringLiteral("Borne.MID"))});
    EXPECT_FALSE(QFileInfo::exists(output.filePath(QStringLiteral("Borne.MIF"))));
    EXPECT_TRUE(QFileInfo::exists(output.filePath(QStringLiteral("Parcelle.MIF"))));
}

TEST_F(MifWindow, CancelStopsTheRunAndSaysSo)
{
    // 400 more points, at 0, 0 up to 399, 399, give the run enough work to be interrupted. They
    // are added before InitForm.
    for (int i = 0; i < 400; ++i)
        AddRecord(marks, {}, {PointAt(marks, i, i)});
    window->InitForm();
    window->aeDir->setText(output.path());
    reader->ShowProgress = 1;
    messages.Answer(mrYes);
    // "Annuler" of the run's progress window, pressed as soon as it shows.
    QTimer press;
    // The run blocks until it ends, so the press has to come from inside it: a timer of zero
    // interval fires whenever the run lets events through. The window is searched anew each time,
    // as the progress window may not be visible yet.
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (TJauge* jauge : window->findChildren<TJauge*>())
            if (jauge->isVisible())
                jauge->Button1->click();
    });
    press.start(0);
    window->TransMIFMIDClick(window->TransMIFMID);
    press.stop();
    // back() on an empty list is undefined, so the test stops here if no box was shown.
    ASSERT_FALSE(messages.Messages().empty());
    EXPECT_EQ(messages.Messages().back().text, QStringLiteral("Transfert interrompu"));
    EXPECT_EQ(messages.Messages().back().caption, QStringLiteral("EXPORT MIF-MID"));
    EXPECT_TRUE(window->LastCancelled);
}

TEST_F(MifWindow, AnUnattendedRunShowsNoBoxAndReportsItsFiles)
{
    // The batch's window: never shown, driven through its entry points.
    const QString report = output.filePath(QStringLiteral("Rapport-test.TXT"));
    auto* batch = dynamic_cast<TFRecord*>(reader->BatchWindow.get());
    ASSERT_NE(batch, nullptr);
    ASSERT_TRUE(batch->StartReport(report));
    reader->BatchRunning = 1;
    QFile param(SettingsFile("Model.MFI"));
    ASSERT_TRUE(param.open(QIODevice::WriteOnly));
    param.write("[EXPORTMIFMID]\nTextes=1\nContour=1\n");
    param.close();
    window->InitForm();
    // Loaded after InitForm so that the named set replaces the defaults. Contour=1 is what puts
    // the kind of object in the file names below.
    window->LoadParamFile(SettingsFile("Model.MFI"));
    window->OutputFolder = output.filePath(QStringLiteral("lot"));
    QDir().mkpath(window->OutputFolder);
    window->ckPrecodee->setChecked(true);
    // The batch has no button to pass, so the sender is null and the run must not rely on it.
    window->TransMIFMIDClick(nullptr);
    batch->EndReport();
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(FilesUnder(window->OutputFolder),
              (QStringList{"Borne (Point).MID", "Borne (Point).MIF", "Parcelle (Surf).MID", "Parcelle (Surf).MIF"}));
    const QStringList lines = QString::fromLatin1(ReadBytes(report)).split(u'\n', Qt::SkipEmptyParts);
    // Each file of a pair has its own OK line: two pairs give four.
    EXPECT_EQ(lines.filter(QStringLiteral(" OK")).size(), 4);
    EXPECT_TRUE(lines.contains(QStringLiteral("Création ") + window->OutputFolder + QStringLiteral("/Parcelle (Surf).MIF OK")));
}

// Unattended with no class to export: no box, no file; the batch report
// says it.
TEST_F(MifWindow, AnUnattendedRunWithNoClassToExportTellsTheReport)
{
    const QString report = output.filePath(QStringLiteral("Rapport-rien.TXT"));
    TFRecord* batch = testfiles::BeginBatchReport(*reader, report);
    ASSERT_NE(batch, nullptr);
    // Hiding the layers before InitForm is what leaves no class to export, even though the
    // exchange is loaded.
    for (const cDefinition* definition : {parcels, parcelTexts, marks})
        cLayer(definition->Layer).SetVisible(false);
    window->InitForm();
    window->OutputFolder = output.filePath(QStringLiteral("lot"));
    window->TransMIFMIDClick(nullptr);
    batch->EndReport();
    reader->BatchRunning = 0;
    EXPECT_TRUE(messages.Messages().empty()) << qPrintable(messages.Texts().join(u'|'));
    // The test does not create this folder, so it also checks that a run with nothing to do does
    // not make it.
    EXPECT_FALSE(QFileInfo::exists(output.filePath(QStringLiteral("lot"))));
    EXPECT_TRUE(QString::fromLatin1(ReadBytes(report)).contains(kNoClassSelected)) << ReadBytes(report).toStdString();
}

// Runs one after the other (a batch chain exports once per entry) share the
// window's progress window, and its detail lines are the last run's.
TEST_F(MifWindow, RunsShareOneProgressWindowWithTheLastRunsDetail)
{
    auto* batch = dynamic_cast<TFRecord*>(reader->BatchWindow.get());
    ASSERT_NE(batch, nullptr);
    reader->BatchRunning = 1;
    window->InitForm();
    for (const QString& folder : {QStringLiteral("lot1"), QStringLiteral("lot2")}) {
        window->OutputFolder = output.filePath(folder);
        QDir().mkpath(window->OutputFolder);
        window->TransMIFMIDClick(nullptr);
    }
    reader->BatchRunning = 0;
    const QList<TJauge*> progress = window->findChildren<TJauge*>();
    // Two runs and one progress window: the second run reuses the first one's instead of adding
    // another child to the window.
    ASSERT_EQ(progress.size(), 1);
    const QStringList detail = progress.front()->DetailText().split(u'\n', Qt::SkipEmptyParts);
    // Two lines are the two pairs of the second run; if the detail were not cleared between runs
    // there would be four.
    EXPECT_EQ(detail.filter(QStringLiteral(".MIF / MID")).size(), 2) << detail.join(u'|').toStdString();
}

TEST_F(MifWindow, ModalUseClosesAfterTheTransfer)
{
    // Gives the folder that the window shows in aeDir when it opens; this test calls neither
    // InitForm nor setText. It is cleared at the end because the value outlives the test.
    LastSelectionFolder = output.path() + QStringLiteral("/");
    messages.Answer(mrYes);
    // The window is shown modally; the user presses "Transfert".
    QTimer::singleShot(0, window.get(), [&] { window->TransMIFMID->click(); });
    // exec() returns only when the window closes, so the press was queued beforehand and runs in
    // its event loop. The result 1 is QDialog::Accepted.
    const int result = window->exec();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(window->aeDir->text(), output.path() + QStringLiteral("/"));
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("Transfert MIF-MID terminé"));
    EXPECT_TRUE(QFileInfo::exists(output.filePath(QStringLiteral("Parcelle.MIF"))));
    LastSelectionFolder.clear();
}

TEST_F(MifWindow, TheMainWindowsCommandMakesOneWindowPerUse)
{
    // The command builds its own window, so the fixture's is dropped first.
    window.reset();
    TFMIFMID* shown = nullptr;
    // FMIFMID points to the command's window while it is open. The timer runs in that window's
    // event loop, notes the pointer and closes the window with BitBtn1.
    QTimer::singleShot(0, [&] {
        shown = FMIFMID;
        if (FMIFMID)
            FMIFMID->BitBtn1->click();
    });
    EXPECT_EQ(ShowMifMidWindow(reader.get(), nullptr), 2);
    // The window is gone by now, so the pointer is only compared with null and not followed.
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(FMIFMID, nullptr);
    // Without a reader the command returns 0 and opens nothing; no press is queued here, so an
    // opened window would block the test.
    EXPECT_EQ(ShowMifMidWindow(nullptr, nullptr), 0);
}

} // namespace
