// ShapeWindowTest.cpp: the window "Transfert SHAPE File" through its real
// widgets, offscreen (boxes through the message seam, file dialogs through
// theirs): parameter sets and their defaults, the class grid per label and
// per class, ticks and layers, the name table, the translation tab, and the
// outcomes of the run, interactive and unattended.
#include "tests/export_gis/shape/ShapeFixture.h"
#include "tests/BatchReport.h"

#include "batch/BatchWindow.h"
#include "edigeo/NothingExported.h"
#include "export_gis/shape/FSHP.h"
#include "platform/CsvGridFile.h"
#include "platform/IniFile.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/ScriptedMessages.h"

#include <QTest>
#include <QVariant>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace shpfixture;
using platform::mrNo;
using platform::mrYes;

namespace {

// Drives the real window over a small exchange with one surface class and one point class, each
// with one record. SetUp adds the classes before it makes the window, which works on the reader by
// reference and shares its layers and VIS marks. Tests set widgets or click, then look at the
// grid, the layers, the boxes shown or the files written. Parameter sets and name tables lie in
// the settings folder and exported sets in output, so a check for "nothing written" sees only the
// export. Answers to boxes and file dialogs have to be queued before the click that opens them.
class ShapeWindow : public ShpTest {
protected:
    void SetUp() override
    {
        InstallBatchWindow();
        ShpTest::SetUp();
        SetType(QStringLiteral("IDU"), u'A');
        parcels = AddClass(QStringLiteral("PARCELLE_id"), 4, QStringLiteral("IDU\\12\\0|"), QStringLiteral("PARCELLE"));
        marks = AddClass(QStringLiteral("BORNE_id"), 2, QString(), QStringLiteral("BORNE"));
        AddRecord(parcels, {{QStringLiteral("IDU"), QStringLiteral("0001")}}, {Ring(parcels, {{0, 0}, {10, 0}, {10, 10}})});
        AddRecord(marks, {}, {PointAt(marks, 5, 5)});
        window = std::make_unique<TFSHP>(*reader);
    }
    void TearDown() override
    {
        // The window holds a reference to the reader, so it goes before the base class takes its
        // own things down.
        window.reset();
        ShpTest::TearDown();
    }
    QString SettingsFile(const char* name) const { return settings.filePath(QString::fromLatin1(name)); }
    // Writes just the given keys under the section the window reads, so that a test can leave a
    // key out and see its default.
    void WriteIni(const char* name, const QStringList& lines) const
    {
        QFile file(SettingsFile(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("[EXPORTSHP]\n" + lines.join(u'\n') + u'\n').toUtf8());
    }
    // The grid in row order, each row as its code and its tick: "BORNE_id+" is ticked, "BORNE_id-"
    // is not. A comparison of the whole list thus checks the order of the rows too.
    QStringList Ticks() const
    {
        QStringList ticks;
        for (int r = 0; r < window->Table->rowCount(); ++r)
            ticks << window->Table->item(r, 1)->text() + (window->Table->item(r, 0)->checkState() == Qt::Checked ? "+" : "-");
        return ticks;
    }

    platform::ScriptedMessages messages;
    platform::ScriptedFileDialogs dialogs;
    cDefinition* parcels = nullptr;
    cDefinition* marks = nullptr;
    std::unique_ptr<TFSHP> window;
};

// ---- Parameter sets

TEST_F(ShapeWindow, DefaultSetAndNamedSetsTakeTheirOwnDefaults)
{
    // The default set is read from ParamSHAPE.INI while the .SHI is missing;
    // without "Textes" it sends texts.
    WriteIni("ParamSHAPE.INI", {QStringLiteral("Rep=1")});
    window->LoadDefaults();
    EXPECT_TRUE(window->CkEnvoi->isChecked());
    EXPECT_TRUE(window->ckRep->isChecked());
    // Without a table name in the file, the default set falls back to this one, while the named
    // set below leaves the field empty.
    EXPECT_EQ(window->OpenTbl->text(), QStringLiteral("TableSHAPE.tbl"));
    // A named set without "Textes" switches texts off; "TextesSepares" 1
    // with "Textes" 0 leaves separate texts off.
    WriteIni("named.SHI", {QStringLiteral("TextesSepares=1"), QStringLiteral("Textes=0")});
    window->LoadParamFile(SettingsFile("named.SHI"));
    EXPECT_FALSE(window->CkEnvoi->isChecked());
    EXPECT_FALSE(window->CkTextes->isChecked());
    // Separate texts depend on texts being sent: with these off, the box is cleared and disabled
    // although the file asks for it.
    EXPECT_FALSE(window->CkTextes->isEnabled());
    EXPECT_EQ(window->OpenTbl->text(), QString());
    WriteIni("bare.SHI", {QStringLiteral("Donnees=0")});
    // Ticked by hand first, so that the box found unticked afterwards is the work of the loading
    // and not what the previous set left.
    window->CkEnvoi->setChecked(true);
    window->LoadParamFile(SettingsFile("bare.SHI"));
    EXPECT_FALSE(window->CkEnvoi->isChecked());
}

TEST_F(ShapeWindow, SauveWritesAShiWhateverWasTypedAndChargeReadsItBack)
{
    window->LoadDefaults();
    window->ckDonnees->setChecked(true);
    window->CkNom->setChecked(true);
    window->OpenTbl->setText(QStringLiteral("Noms.tbl"));
    // The extension typed is replaced, so "jeu.txt" is saved as "jeu.SHI". The same holds for
    // loading: choosing "jeu.txt" below opens the .SHI, as no .txt exists.
    dialogs.Choose(SettingsFile("jeu.txt"));
    window->Button7->click();
    ASSERT_TRUE(QFile::exists(SettingsFile("jeu.SHI")));
    EXPECT_FALSE(QFile::exists(SettingsFile("jeu.txt")));
    const platform::IniFile ini(SettingsFile("jeu.SHI"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("EXPORTSHP"), QStringLiteral("Format"), QString()), QStringLiteral("-1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("EXPORTSHP"), QStringLiteral("Donnees"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("EXPORTSHP"), QStringLiteral("Fic"), QString()), QStringLiteral("Noms.tbl"));

    // Both ticks are changed after the save, so that finding them set again proves they came from
    // the file.
    window->ckDonnees->setChecked(false);
    window->CkNom->setChecked(false);
    dialogs.Choose(SettingsFile("jeu.txt"));
    window->bCharge->click();
    EXPECT_TRUE(window->ckDonnees->isChecked());
    EXPECT_TRUE(window->CkNom->isChecked());
    EXPECT_EQ(window->OpenTbl->text(), QStringLiteral("Noms.tbl"));

    // A missing set: the box, nothing changes.
    dialogs.Choose(SettingsFile("absent.SHI"));
    window->bCharge->click();
    // Compares the whole list of boxes, which also shows that the save and the successful load
    // before it raised none.
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Impossible d'ouvrir le fichier ") + SettingsFile("absent.SHI")});
    EXPECT_TRUE(window->ckDonnees->isChecked());

    // "&Sauve Défaut" writes ParamSHAPE.SHI, read from then on.
    window->Button1->click();
    EXPECT_TRUE(QFile::exists(SettingsFile("ParamSHAPE.SHI")));
}

// ---- The class grid

TEST_F(ShapeWindow, TheGridHasOneRowPerLabelOrPerClass)
{
    SetType(QStringLiteral("SUPF"), u'R');
    // A second class with the code of the first but another attribute value: one row with it per
    // label, two rows per class.
    cDefinition* split = AddClass(QStringLiteral("PARCELLE_id"), 4, QStringLiteral("SUPF\\10\\2|"), QStringLiteral("PARCELLE"),
                                  QStringLiteral("2"));
    AddRecord(split, {}, {Ring(split, {{0, 0}, {1, 0}, {1, 1}})});
    AddRecord(split, {}, {Ring(split, {{0, 0}, {2, 0}, {2, 2}})});
    window->show();
    ASSERT_EQ(window->Table->rowCount(), 2);
    // The row is looked up by its code, so this test does not depend on the order of the grid. Its
    // count adds the record from SetUp to the two of the second class: 1 + 2 = 3.
    const int parcelRow = window->Table->item(0, 1)->text() == QLatin1String("PARCELLE_id") ? 0 : 1;
    EXPECT_EQ(window->Table->item(parcelRow, 4)->text(), QStringLiteral("3")) << "the entities of both layers";
    // The tick rebuilds the grid at once, without the window being shown again.
    window->ckDonnees->setChecked(true);
    ASSERT_EQ(window->Table->rowCount(), 3);
    QStringList labels;
    for (int r = 0; r < 3; ++r)
        labels << window->Table->item(r, 2)->text();
    // The blank at the end belongs to the text: the label is followed by the attribute part, which
    // is empty for the first class.
    EXPECT_TRUE(labels.contains(QStringLiteral("PARCELLE "))) << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("PARCELLE SPL=2"))) << labels.join(u'|').toStdString();
}

TEST_F(ShapeWindow, HiddenLayersShowUntickedAndTousAucunHidesEveryLayer)
{
    // Hidden before the window is shown, because the grid takes its first ticks from the state of
    // the layers.
    cLayer(marks->Layer).SetVisible(false);
    window->show();
    EXPECT_EQ(Ticks(), (QStringList{QStringLiteral("BORNE_id-"), QStringLiteral("PARCELLE_id+")}));
    window->CheckBox1->setChecked(false);
    EXPECT_FALSE(cLayer(parcels->Layer).GetVisible());
    // A class's VIS changes together with its layer; a change to one without the other would leave
    // drawing and class in disagreement.
    EXPECT_EQ(parcels->VIS, 0);
    EXPECT_EQ(Ticks(), (QStringList{QStringLiteral("BORNE_id-"), QStringLiteral("PARCELLE_id-")}));
}

// A row's tick draws its classes or not: unticked, their layers are hidden;
// ticked again, even after "Tous/Aucun" hid every layer, they are drawn.
TEST_F(ShapeWindow, ARowsTickShowsOrHidesItsClassesLayers)
{
    SetType(QStringLiteral("SUPF"), u'R');
    cDefinition* split = AddClass(QStringLiteral("PARCELLE_id"), 4, QStringLiteral("SUPF\\10\\2|"), QStringLiteral("PARCELLE"),
                                  QStringLiteral("2"));
    AddRecord(split, {}, {Ring(split, {{0, 0}, {1, 0}, {1, 1}})});
    window->show();
    ASSERT_EQ(Ticks(), (QStringList{QStringLiteral("BORNE_id+"), QStringLiteral("PARCELLE_id+")}));
    // Changing the item's state raises the table's change signal as a click would. Row 1 stands
    // for both PARCELLE classes here, so both layers have to follow.
    window->Table->item(1, 0)->setCheckState(Qt::Unchecked);
    for (cDefinition* definition : {parcels, split}) {
        EXPECT_FALSE(cLayer(definition->Layer).GetVisible()) << "every class of the row";
        EXPECT_EQ(definition->VIS, 0);
    }
    EXPECT_TRUE(cLayer(marks->Layer).GetVisible());

    window->CheckBox1->setChecked(false);
    ASSERT_FALSE(cLayer(marks->Layer).GetVisible());
    window->Table->item(1, 0)->setCheckState(Qt::Checked);
    for (cDefinition* definition : {parcels, split}) {
        EXPECT_TRUE(cLayer(definition->Layer).GetVisible());
        EXPECT_EQ(definition->VIS, 1);
    }
    // Only the layers of the ticked row return. BORNE stays hidden by "Tous/Aucun", which leaves
    // one row of two ticked and the box in its third state.
    EXPECT_FALSE(cLayer(marks->Layer).GetVisible());
    EXPECT_EQ(window->CheckBox1->checkState(), Qt::PartiallyChecked);

    // Per class, the tick of a row is its own class's only.
    window->ckDonnees->setChecked(true);
    ASSERT_EQ(window->Table->rowCount(), 3);
    // Rows and Table run in parallel: entry r of Rows describes grid row r. Code that sorts or
    // removes rows in one has to do so in the other.
    for (int r = 0; r < window->Table->rowCount(); ++r)
        if (window->Rows[size_t(r)].Definition == split)
            window->Table->item(r, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(cLayer(split->Layer).GetVisible());
    EXPECT_TRUE(cLayer(parcels->Layer).GetVisible());
}

TEST_F(ShapeWindow, TousAucunFollowsTheRowsTicks)
{
    cLayer(marks->Layer).SetVisible(false);
    window->show();
    EXPECT_EQ(window->CheckBox1->checkState(), Qt::PartiallyChecked);
    // With BORNE hidden at the start, this tick completes the grid; the box is worked out from the
    // rows again after each change.
    window->Table->item(0, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(window->CheckBox1->checkState(), Qt::Checked) << "every row ticked";
    window->Table->item(0, 0)->setCheckState(Qt::Unchecked);
    window->Table->item(1, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(window->CheckBox1->checkState(), Qt::Unchecked) << "no row ticked";
    // A click on the box ticks every row again.
    window->CheckBox1->click();
    // Once a QCheckBox has been partially checked it has three states, and a plain click would
    // take it from unchecked to partial. Here the click has to tick the rows instead.
    EXPECT_EQ(Ticks(), (QStringList{QStringLiteral("BORNE_id+"), QStringLiteral("PARCELLE_id+")}));
    EXPECT_TRUE(cLayer(marks->Layer).GetVisible());
    window->Table->item(1, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(window->CheckBox1->checkState(), Qt::PartiallyChecked);
    // From the third state a click leads to all ticked, never to none, so a mixed choice is
    // completed.
    window->CheckBox1->click();
    EXPECT_EQ(window->CheckBox1->checkState(), Qt::Checked) << "out of the third state";
    EXPECT_EQ(Ticks(), (QStringList{QStringLiteral("BORNE_id+"), QStringLiteral("PARCELLE_id+")}));
}

TEST_F(ShapeWindow, TheGridsMenuInvertsTheTicksOnly)
{
    window->show();
    ASSERT_NE(window->Inverserlaslection1, nullptr);
    EXPECT_EQ(window->Inverserlaslection1->text(), QStringLiteral("Inverser la sélection"));
    EXPECT_EQ(window->Table->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_NE(window->Table->editTriggers(), QAbstractItemView::NoEditTriggers) << "column 4 stays editable";
    window->Table->item(1, 0)->setCheckState(Qt::Unchecked);
    window->Inverserlaslection1->trigger();
    // BORNE was ticked and PARCELLE was not; the menu swaps them. The checks below show that it
    // leaves VIS and the layer alone, so an unticked row can belong to a visible layer, unlike
    // after a tick changed in the grid itself.
    EXPECT_EQ(Ticks(), (QStringList{QStringLiteral("BORNE_id-"), QStringLiteral("PARCELLE_id+")}));
    EXPECT_EQ(window->CheckBox1->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(marks->VIS, 1);
    EXPECT_TRUE(cLayer(marks->Layer).GetVisible());
    // Brings both rows to ticked, so that the second inversion ends with none and the box has to
    // leave its third state.
    window->Table->item(0, 0)->setCheckState(Qt::Checked);
    window->Inverserlaslection1->trigger();
    EXPECT_EQ(Ticks(), (QStringList{QStringLiteral("BORNE_id-"), QStringLiteral("PARCELLE_id-")}));
    EXPECT_EQ(window->CheckBox1->checkState(), Qt::Unchecked);
}

// ---- The name table

TEST_F(ShapeWindow, NameTableRowsApplyWhenCodeAndAttributeMatch)
{
    cDefinition* other = AddClass(QStringLiteral("PARCELLE_id"), 4, QStringLiteral("IDU\\12\\0|"), QStringLiteral("PARCELLE"),
                                  QStringLiteral("B"));
    AddRecord(other, {}, {Ring(other, {{0, 0}, {1, 0}, {1, 1}})});
    // Written before the window is shown, under the default table name. Column 1 holds the code,
    // column 3 the attribute condition and column 4 the output name. SPL=B fits the second
    // PARCELLE class, which gets N; "autre" does not fit BORNE, whose name stays empty.
    platform::CsvGridFile::Write(SettingsFile("TableSHAPE.tbl"),
                                 {cShpNameTable::Heading(),
                                  {QString(), QStringLiteral("PARCELLE_id"), QStringLiteral("x"), QStringLiteral("SPL=B"), QStringLiteral("N")},
                                  {QString(), QStringLiteral("BORNE_id"), QStringLiteral("x"), QStringLiteral("autre"), QStringLiteral("M")}});
    window->show();
    window->ckDonnees->setChecked(true);
    ASSERT_EQ(window->Names.Rows.size(), 3);
    QStringList names;
    for (const QStringList& row : window->Names.Rows)
        names << row[1] + u'=' + row[4];
    EXPECT_TRUE(names.contains(QStringLiteral("BORNE_id="))) << names.join(u' ').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("PARCELLE_id=N")));
    // Two class rows of one code get N and N_1.
    for (stShpRow& row : window->Rows)
        row.Name.clear();
    window->Names.Rows = {{QString(), QStringLiteral("PARCELLE_id"), QString(), QString(), QStringLiteral("N")}};
    // The row now has no attribute condition, so it applies to both PARCELLE classes. Since two
    // sets cannot share a file name, the second one gets a numbered suffix. The names worked out
    // earlier were cleared above so that they cannot influence the result.
    window->RefreshOutputNames();
    QStringList given;
    for (const stShpRow& row : window->Rows)
        if (row.Code == QLatin1String("PARCELLE_id"))
            given << row.Name;
    EXPECT_EQ(given, (QStringList{QStringLiteral("N"), QStringLiteral("N_1")}));
}

TEST_F(ShapeWindow, ANameGivenTwiceIsRefused)
{
    window->show();
    ASSERT_EQ(window->TableO->rowCount(), 2);
    window->TableO->item(0, 4)->setText(QStringLiteral("Mon nom"));
    // The stored name has its blank replaced by an underscore. The second row then types that
    // stored form, so the comparison is made with the name as kept and not as first typed.
    EXPECT_EQ(window->Names.Rows[0][4], QStringLiteral("Mon_nom"));
    window->TableO->item(1, 4)->setText(QStringLiteral("Mon_nom"));
    EXPECT_EQ(messages.Texts().value(0), QStringLiteral("Libellé déja donné"));
    // A refused name is not kept: the row stays without one, as before the edit.
    EXPECT_EQ(window->Names.Rows[1][4], QString());
}

// ---- Translation

TEST_F(ShapeWindow, TranslationOnlyInDrawingMode)
{
    window->show();
    // Changed while the window is already open, so the mode has to be checked when the tab is
    // chosen. The refusal leads back to the first tab.
    reader->SetMode(2);
    window->pc1->setCurrentIndex(2);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("La translation n'est possible qu'en mode NORMAL")});
    EXPECT_EQ(window->pc1->currentIndex(), 0);
}

// ---- The run

TEST_F(ShapeWindow, WithoutFolderNothingIsWritten)
{
    window->show();
    window->aeDir->clear();
    // Leaves the run with neither a folder in the field nor an exchange path to go by.
    reader->ExchangePaths.clear();
    window->TransSHP->click();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Indiquez le répertoire de sortie")});
    EXPECT_TRUE(miffixture::FilesUnder(output.path()).isEmpty());
}

TEST_F(ShapeWindow, ADeclinedConfirmationWritesNothingAndHidesTheWindow)
{
    window->show();
    window->aeDir->setText(output.path());
    // Queued before the click, because the box opens and is answered while the click is handled.
    messages.Answer(mrNo);
    window->TransSHP->click();
    // Exactly one box: after a "no" there is no message about the end of the run.
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("Les fichiers suivants vont être créés dans le répertoire\n")));
    EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("PARCELLE.SHP / .SHX .MDB\n")));
    EXPECT_TRUE(miffixture::FilesUnder(output.path()).isEmpty());
    // The window closes on a refusal just as after a completed run.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ShapeWindow, AConfirmedRunWritesEverySetAndSaysSo)
{
    window->show();
    // The folder is given with a slash at its end, whereas other tests give it without; both forms
    // have to lead to the right place. With ckRep ticked the sets go into a subfolder SHP below
    // it.
    window->aeDir->setText(output.path() + QStringLiteral("/"));
    window->ckRep->setChecked(true);
    messages.Answer(mrYes);
    window->TransSHP->click();
    // The confirmation comes first and the message about the end second.
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_EQ(messages.Messages()[1].text, QStringLiteral("Transfert SHP terminé"));
    EXPECT_EQ(messages.Messages()[1].caption, QStringLiteral("EXPORT SHP"));
    for (const char* file : {"SHP/PARCELLE.shp", "SHP/PARCELLE.dbf", "SHP/BORNE.shx", "SHP/TOPONYMES.shp"})
        EXPECT_TRUE(QFile::exists(output.filePath(QLatin1String(file)))) << file;
    // Three sets: one for each of the two classes and the one for toponyms.
    EXPECT_EQ(window->LastSets.size(), 3u);
    EXPECT_FALSE(window->isVisible());
}

// An unticked row is not exported, per label as per class; its layer is
// hidden with it, as in the other export windows.
class ShapeWindowTicks : public ShapeWindow, public ::testing::WithParamInterface<bool> {};

// The parameter is the state of ckDonnees: false gives the grid per label, true the grid per
// class. The exclusion has to hold in the confirmation's list, on disk and in the drawing.
TEST_P(ShapeWindowTicks, AnUntickedRowIsNeitherListedNorWritten)
{
    window->show();
    // Set before the row is unticked, because changing it rebuilds the grid.
    window->ckDonnees->setChecked(GetParam());
    window->aeDir->setText(output.path());
    for (int r = 0; r < window->Table->rowCount(); ++r)
        if (window->Table->item(r, 1)->text() == QLatin1String("BORNE_id"))
            window->Table->item(r, 0)->setCheckState(Qt::Unchecked);
    // Stops here if the tick did not take; the missing file would otherwise say nothing about the
    // export.
    ASSERT_TRUE(Ticks().contains(QStringLiteral("BORNE_id-"))) << Ticks().join(u' ').toStdString();
    messages.Answer(mrYes);
    window->TransSHP->click();
    ASSERT_FALSE(messages.Texts().isEmpty());
    EXPECT_FALSE(messages.Texts()[0].contains(QStringLiteral("BORNE"))) << messages.Texts()[0].toStdString();
    EXPECT_TRUE(QFile::exists(output.filePath(QStringLiteral("PARCELLE.shp"))));
    EXPECT_FALSE(QFile::exists(output.filePath(QStringLiteral("BORNE.shp"))));
    EXPECT_FALSE(cLayer(marks->Layer).GetVisible());
    EXPECT_TRUE(cLayer(parcels->Layer).GetVisible());
}

// Bool() runs the test with false and then true; the function turns these into readable test
// names.
INSTANTIATE_TEST_SUITE_P(Grids, ShapeWindowTicks, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("PerClass") : std::string("PerLabel");
                         });

TEST_F(ShapeWindow, AOneClassGridExports)
{
    // The window refers to the old reader, so it has to go before that reader is replaced. parcels
    // and marks belong to the old reader as well and are not used from here on.
    window.reset();
    reader = std::make_unique<cEDIGEO>();
    reader->Feedback = nullptr;
    reader->SetMode(1);
    cDefinition* only = AddClass(QStringLiteral("BATIMENT_id"), 4, QString(), QStringLiteral("BATIMENT"));
    AddRecord(only, {}, {Ring(only, {{0, 0}, {1, 0}, {1, 1}})});
    window = std::make_unique<TFSHP>(*reader);
    window->show();
    // The smallest grid that still has something to export; its single row is both the first and
    // the last.
    ASSERT_EQ(window->Table->rowCount(), 1);
    window->aeDir->setText(output.path());
    messages.Answer(mrYes);
    window->TransSHP->click();
    EXPECT_TRUE(QFile::exists(output.filePath(QStringLiteral("BATIMENT.shp"))));
}

TEST_F(ShapeWindow, AnUnattendedRunShowsNoBoxNoWindowAndReportsItsSets)
{
    auto* batch = dynamic_cast<TFRecord*>(reader->BatchWindow.get());
    ASSERT_NE(batch, nullptr);
    const QString report = output.filePath(QStringLiteral("rapport.txt"));
    ASSERT_TRUE(batch->StartReport(report));
    // Has to be set before the handler runs, since it is what makes the run unattended; it is put
    // back once the report is closed.
    reader->BatchRunning = 1;
    window->LoadDefaults();
    // An unattended run takes its folder from OutputFolder and not from the field. The run empties
    // it again, as checked at the end, so the folder cannot carry over to a later run.
    window->OutputFolder = output.filePath(QStringLiteral("lot"));
    // Called directly, without a sender and on a window that was not shown, as no click takes
    // place.
    window->TransSHPClick(nullptr);
    batch->EndReport();
    reader->BatchRunning = 0;
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
    EXPECT_FALSE(window->isVisible());
    // The report is in Latin-1, where the accented letter of "Création" is one byte; read as UTF-8
    // it would not match.
    const QString text = QString::fromLatin1(miffixture::ReadBytes(report));
    for (const char* name : {"PARCELLE", "BORNE", "TOPONYMES"})
        EXPECT_TRUE(text.contains(QStringLiteral("Création de :") + output.filePath(QStringLiteral("lot/")) + QLatin1String(name)
                                  + QStringLiteral(".shp /DBF /SHX")))
            << name << "\n" << text.toStdString();
    EXPECT_TRUE(window->OutputFolder.isEmpty());
}

// Unattended with no class to export: no box, not even the toponyms' set;
// the batch report says it.
TEST_F(ShapeWindow, AnUnattendedRunWithNoClassToExportTellsTheReport)
{
    const QString report = output.filePath(QStringLiteral("rapport.txt"));
    TFRecord* batch = testfiles::BeginBatchReport(*reader, report);
    ASSERT_NE(batch, nullptr);
    // With every layer hidden the grid has no ticked row, which leaves the run without a class.
    for (const cDefinition* definition : {parcels, marks})
        cLayer(definition->Layer).SetVisible(false);
    window->LoadDefaults();
    // Texts must be on for the test to mean anything: the toponym set would then be wanted, and
    // its absence below is due to the missing classes alone.
    ASSERT_TRUE(window->CkEnvoi->isChecked()) << "texts sent";
    window->OutputFolder = output.filePath(QStringLiteral("lot"));
    window->TransSHPClick(nullptr);
    batch->EndReport();
    reader->BatchRunning = 0;
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
    EXPECT_TRUE(miffixture::FilesUnder(output.filePath(QStringLiteral("lot"))).isEmpty());
    EXPECT_TRUE(QString::fromLatin1(miffixture::ReadBytes(report)).contains(kNoClassSelected))
        << miffixture::ReadBytes(report).toStdString();
}

TEST_F(ShapeWindow, AnUnattendedRunWithoutFolderAsksForOne)
{
    window->LoadDefaults();
    window->aeDir->clear();
    reader->ExchangePaths.clear();
    // OutputFolder, the field and the exchange paths all give no folder, so the handler called
    // directly still has to ask with its box.
    window->TransSHPClick(nullptr);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Indiquez le répertoire de sortie")});
}

// Bar 1 as the run moves it.
class OuterBarFeedback : public miffixture::RecordingFeedback {
public:
    // Keeps each position in the order of the calls, so a move too many, one missing or two
    // swapped all show up.
    std::vector<int> positions;
    void SetOuterPosition(int position) override { positions.push_back(position); }
};

TEST_F(ShapeWindow, BarOneMovesToTheRowThenToEachClassIndex)
{
    cDefinition* split = AddClass(QStringLiteral("PARCELLE_id"), 4, QString(), QStringLiteral("PARCELLE"), QStringLiteral("2"));
    AddRecord(split, {}, {Ring(split, {{0, 0}, {1, 0}, {1, 1}})});
    // Switches the progress on for this reader before the run.
    reader->ShowProgress = 1;
    std::vector<stShpRow> rows = ShpClassRows(*reader, false);
    ASSERT_EQ(rows.size(), 2u);
    // Per row: its number, then for each of its classes that class's index
    // in key order + 1.
    std::vector<int> expected;
    // The index counts all classes in key order and starts again for each row; classes of kind 5
    // are counted but not reported. If BORNE came first and the two PARCELLE classes after it, the
    // positions would be 1, 1 for the first row and 2, 2, 3 for the second.
    for (size_t r = 0; r < rows.size(); ++r) {
        expected.push_back(int(r) + 1);
        int index = 0;
        for (cDefinition* definition : reader->Classes.InKeyOrder()) {
            ++index;
            if (definition->LAB == rows[r].Code && definition->Kind != 5)
                expected.push_back(index);
        }
    }
    OuterBarFeedback bar;
    // The export runs without the window: the rows and the feedback are all it needs here.
    cShapeExport run(*reader, bar);
    run.OutputFolder = output.path();
    run.Run(rows);
    EXPECT_EQ(bar.positions, expected);
}

// ---- The name grid

TEST_F(ShapeWindow, ARepeatedNameTurnsItsWholeRowRed)
{
    window->show();
    ASSERT_EQ(window->TableO->rowCount(), 2);
    window->TableO->item(0, 4)->setText(QStringLiteral("Nom"));
    // The same name in other case and in another column than the first one: the comparison ignores
    // case and covers both columns.
    window->TableO->item(1, 3)->setText(QStringLiteral("NOM"));
    // Both rows turn red, the one typed earlier as well as the one just edited. Column 0 is not
    // checked.
    for (int r = 0; r < 2; ++r)
        for (int c = 1; c < cShpNameTable::kColumns; ++c)
            EXPECT_EQ(window->TableO->item(r, c)->foreground().color(), QColor(Qt::red)) << r << "," << c;
    // Ending the repetition from row 1 has to clear row 0 too, so an edit needs all rows coloured
    // again and not just its own.
    window->TableO->item(1, 3)->setText(QStringLiteral("Autre"));
    for (int c = 1; c < cShpNameTable::kColumns; ++c)
        EXPECT_NE(window->TableO->item(0, c)->foreground().color(), QColor(Qt::red)) << c;
}

// File dialogs that note what the table-name field shows while they are open.
class WatchedDialogs : public platform::ScriptedFileDialogs {
public:
    // Set by the test before the dialog opens; while it is null an empty text is noted.
    QLineEdit* field = nullptr;
    QStringList shown;
    platform::FileDialogAnswer Show(const platform::FileDialogRequest& request) override
    {
        // Noted before the scripted answer is given, which is the moment the dialog counts as
        // open. The text seen here may be gone again once the click returns.
        shown.append(field ? field->text() : QString());
        return ScriptedFileDialogs::Show(request);
    }
};

TEST_F(ShapeWindow, AClickInTheTableNameFieldOpensItsDialog)
{
    // Takes over from the fixture's dialogs for the length of this test, so the request arrives
    // here and the field can be read in the middle of it.
    WatchedDialogs watched;
    watched.field = window->OpenTbl;
    window->show();
    // The field lies on this tab, which has to be in front for a real mouse click.
    window->pc1->setCurrentIndex(1);
    const QString before = window->OpenTbl->text();
    watched.Cancel();
    QTest::mouseClick(window->OpenTbl, Qt::LeftButton);
    ASSERT_EQ(watched.Requests().size(), 1u);
    EXPECT_EQ(watched.Requests()[0].title, QStringLiteral("Table de conversion MIF MID"));
    // While the dialog is open the field shows the filter in place of the name, so a cancelled
    // dialog has to put the earlier name back.
    EXPECT_EQ(watched.shown, QStringList{QStringLiteral("*.TBL")});
    EXPECT_EQ(window->OpenTbl->text(), before) << "a cancelled dialog gives the name back";
}

TEST_F(ShapeWindow, HasItsHelpContext)
{
    EXPECT_EQ(window->property("HelpContext").toInt(), 3000);
}

} // namespace
