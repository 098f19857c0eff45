// DxfWindowTest.cpp: the window "Export DXF ou DWG" through its widgets
// (offscreen, boxes and dialogs through the seams) on one real exchange:
// its life (the information panel's flag, the active document, the main
// drawing's references and layer window), what an export leaves of the main
// drawing, the DWG refusals, the parameter files and the batch entry points.
#include "tests/export_other/dxf/DxfFixture.h"
#include "tests/RecentFiles.h"

#include "drawing/document/XRefs.h"
#include "drawing/wrappers/DrawingWrappers.h"
#include "edigeo/NothingExported.h"
#include "export_gis/ExportFeedback.h"
#include "export_gis/mif/MifExport.h"
#include "export_other/dxf/DxfParameters.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

using namespace dxffixture;

namespace {

using platform::mrNo;
using platform::mrYes;

// Compared whole, both with the text of the error box and with the string the batch call hands
// back, so the two routes must give exactly the same wording.
const QString kRefused = QStringLiteral("Le format DWG n'est pas disponible : aucun fichier n'a été écrit.");

// Adds to the base fixture what the window tests share: one real exchange already read into the
// main drawing, and an information flag that each window changes while it is open. Tests get their
// window from MakeWindow and destroy it with window.reset(), after which a reference to the form
// must no longer be used.
class DxfWindow : public DxfTest {
protected:
    void SetUp() override
    {
        // The base setup comes first because reading the exchange relies on it. A fatal failure
        // there only returns from the base method, so it has to be tested for here before going
        // on.
        DxfTest::SetUp();
        if (HasFatalFailure())
            return;
        // From here on the window writes its flag into this fixture's own info, where the tests
        // can read it.
        DxfInfoFollowsSelection = &info;
        // Exports named by prefix land in the folder of exchange.thf, not in the output folder.
        // Several tests list that folder and expect no DXF or DWG in it, so they count on a folder
        // that holds nothing left by others.
        exchange = Copies({drawingfixture::ExchangeNamed(QStringLiteral("geotools-EDAB01"))}).first();
        Read({exchange});
    }
    void TearDown() override
    {
        DxfTest::TearDown();
        // Cleared last: a window closed during the base teardown can still write its flag, while a
        // pointer left set would outlive the member it points to.
        DxfInfoFollowsSelection = nullptr;
    }

    // The row of the class grid of a dictionary label.
    int RowOf(const TFormDXF& form, const QString& label) const
    {
        // Column 1 holds the label. The first match wins, which is enough because classes sharing
        // a label are summed in one row; -1 means that no row has the label, and callers assert on
        // it before using the index.
        for (int r = 0; r < form.Table->rowCount(); ++r)
            if (form.Table->item(r, 1)->text() == label)
                return r;
        return -1;
    }
    // Unticks a row as the user does: its check box.
    void Untick(TFormDXF& form, const QString& label)
    {
        // The assertion leaves only this helper, not the test that called it. With a label absent
        // from the grid, the failure is recorded and nothing is unticked.
        const int row = RowOf(form, label);
        ASSERT_GE(row, 0) << label.toStdString();
        form.Table->item(row, 0)->setCheckState(Qt::Unchecked);
    }

    QString ParamValue(const QString& file, const QString& key) const
    {
        // The default "?" stands for a key or file that was never written, which lets the tests
        // tell "not saved" from a saved 0.
        return platform::IniFile(file).ReadString(QStringLiteral("EXPORTDXF"), key, QStringLiteral("?"));
    }

    // Starts at 1, the value expected again once a window is gone; an open window holds it at 0.
    int32_t info = 1;
    RealExchange exchange;
};

// ---- Life of the window

TEST_F(DxfWindow, TheMainDrawingKeepsItsReferencesLayerWindowAndActiveDocument)
{
    // A single external reference is put in the main drawing so that the end of the test can check
    // that the same object, and no other, is still listed after two exports and two closed
    // windows.
    cUnXRef* reference = XRefs->FindOrAdd(Drawing(), data.filePath(QStringLiteral("ref.dxf")), QStringLiteral("ref"), QString());
    ASSERT_NE(reference, nullptr);
    // Counts taken before any window exists. They must not have moved at the end, since an export
    // that refreshed the layer window would disturb what the user sees of the main drawing.
    const int resets = layerWindow.resets, trees = layerWindow.fillTrees;
    cV* main = document.get();
    {
        TFormDXF& form = MakeWindow();
        EXPECT_EQ(info, 0);
        EXPECT_EQ(V, main);
        EXPECT_NE(form.OwnDocument(), nullptr);
        // The window works on a document of its own, while the active document V stays the main
        // one, even after the export.
        EXPECT_EQ(form.OwnDocument()->GetDrawing() != Drawing(), true);
        dialogs.Choose(Out(QStringLiteral("A.DXF")), 1);
        form.Button1Click();
        EXPECT_EQ(V, main);
    }
    // Destroying the window, not finishing the export, is what the test relies on to see the flag
    // back at 1.
    window.reset();
    EXPECT_EQ(info, 1);
    {
        TFormDXF& form = MakeWindow();
        form.ckUnParLot->setChecked(true);
        // Answers are queued before the click and used in the order the boxes appear. Here No to
        // automatic names leads to the save dialog, whose file name gives the prefix, and Yes then
        // confirms the export.
        messages.Answer(mrNo);  // prefix names
        dialogs.Choose(Out(QStringLiteral("P.DXF")), 1);
        messages.Answer(mrYes); // confirmation
        form.Button1Click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    window.reset();
    EXPECT_EQ(info, 1);
    EXPECT_EQ(V, main);
    EXPECT_EQ(XRefs->Count(), 1);
    EXPECT_EQ(XRefs->Item(0), reference);
    EXPECT_EQ(layerWindow.resets, resets);
    EXPECT_EQ(layerWindow.fillTrees, trees);
    EXPECT_TRUE(QFileInfo::exists(Out(QStringLiteral("A.DXF"))));
    // The dialog named P.DXF in the output folder, yet only the prefix P is taken from it: the
    // file is found beside the exchange's THF as P-0-E000AB01.DXF.
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(exchange.thf).dir().filePath(QStringLiteral("P-0-E000AB01.DXF"))));
}

// The name typed in the save dialog: its extension is the format's in
// whatever case the user typed it, else the format's is put on.
TEST_F(DxfWindow, ATypedExtensionOfTheFormatKeepsItsCase)
{
    const struct {
        const char* typed;
        const char* written;
    } rows[] = {{"sheet.dxf", "sheet.dxf"}, {"plan.Dxf", "plan.Dxf"}, {"carte", "carte.DXF"}, {"vue.txt", "vue.DXF"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        TFormDXF& form = MakeWindow();
        dialogs.Choose(Out(QString::fromLatin1(row.typed)), 1);
        form.Button1Click();
        window.reset();
        // The part before the first dot, "vue" for "vue.DXF", is listed with any extension. The
        // listing gives names as they are on disk, so it shows the case really written and would
        // also show a stray "vue.txt", neither of which a plain existence test could tell on every
        // file system.
        const QString base = QString::fromLatin1(row.written).section(u'.', 0, 0);
        const QStringList files = QDir(output.path()).entryList({base + QStringLiteral(".*")}, QDir::Files);
        EXPECT_EQ(files, QStringList{QString::fromLatin1(row.written)});
    }
}

// Runs the window as the application does, in a modal loop that blocks until the export closes it;
// the test therefore has to act from inside that loop.
TEST_F(DxfWindow, ShownModallyItExportsAndCloses)
{
    const QString file = Out(QStringLiteral("M.DXF"));
    dialogs.Choose(file, 1);
    // Neither 0 nor 1, so the later comparison with 0 fails if the timer's function never ran.
    int shownInfo = -1;
    // A zero timer fires once an event loop turns, which here is the loop of the modal window. It
    // must be armed before ShowDxfWindow, as no line after that call runs until the window has
    // closed.
    QTimer::singleShot(0, [&] {
        auto* form = qobject_cast<TFormDXF*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        shownInfo = info;
        EXPECT_FALSE(form->ckUnParLot->isChecked());
        form->Button1->click();
    });
    EXPECT_EQ(ShowDxfWindow(reader.get(), nullptr, false), QDialog::Accepted);
    EXPECT_EQ(shownInfo, 0);
    EXPECT_EQ(info, 1);
    EXPECT_EQ(V, document.get());
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Fichier : ") + file + QStringLiteral(" Sauvegardé\n")});
    // Without a reader the call returns 0 at once; a window opened here would block the test, with
    // no timer left to close it.
    EXPECT_EQ(ShowDxfWindow(nullptr, nullptr, true), 0);
}

// An export writes a copy of what is drawn: the drawing the user works on
// keeps its file, which stays the first recent drawing, whether the export
// writes one file or one per exchange.
TEST_F(DxfWindow, AnExportIsACopyNeitherTheDrawingsFileNorARecentOne)
{
    // Saving the drawing first gives it a file name and the top place among the recent drawings.
    // The assertion on that place makes the later comparison meaningful, since there is then
    // something an export could displace.
    const QString mine = Out(QStringLiteral("travail.lcd"));
    ASSERT_NE(lcDrwSave(Drawing(), mine, 0, 0), 0);
    ASSERT_EQ(testfiles::RecentDrawings().value(0), mine);
    {
        TFormDXF& form = MakeWindow();
        dialogs.Choose(Out(QStringLiteral("UN.DXF")), 1);
        form.Button1Click();
        window.reset();
    }
    {
        TFormDXF& form = MakeWindow();
        form.ckUnParLot->setChecked(true);
        messages.Answer(mrNo);  // prefix names
        dialogs.Choose(Out(QStringLiteral("LOT.DXF")), 1);
        messages.Answer(mrYes); // confirmation
        form.Button1Click();
        window.reset();
    }
    ASSERT_TRUE(QFileInfo::exists(Out(QStringLiteral("UN.DXF"))));
    ASSERT_TRUE(QFileInfo::exists(QFileInfo(exchange.thf).dir().filePath(QStringLiteral("LOT-0-E000AB01.DXF"))));
    const QStringList recent = testfiles::RecentDrawings();
    EXPECT_EQ(recent.value(0), mine) << qPrintable(recent.join(u' '));
    // The first place alone would not show an exported file added further down, so the whole list
    // is searched, whatever the case of the extension.
    for (const QString& file : recent)
        EXPECT_FALSE(file.endsWith(QStringLiteral(".DXF"), Qt::CaseInsensitive)) << qPrintable(file);
    EXPECT_EQ(cDrw(Drawing()).GetFileName(), mine);
}

TEST_F(DxfWindow, TheCommandOfOneFilePerExchangeTicksItsBox)
{
    // The caller owns the window that MakeDxfWindow returns, and gets a null pointer when there is
    // no reader. The last argument decides whether the box for one file per exchange starts
    // ticked.
    std::unique_ptr<TFormDXF> form(MakeDxfWindow(reader.get(), nullptr, true));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->ckUnParLot->isChecked());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Export DXF ou DWG"));
    // Every class shown, so every row ticked: "Tous/Aucun" says so.
    EXPECT_EQ(form->CheckBox1->checkState(), Qt::Checked);
    EXPECT_TRUE(form->Table->isColumnHidden(4));
    EXPECT_FALSE(form->tw1->isVisible());
    EXPECT_EQ(MakeDxfWindow(nullptr, nullptr, false), nullptr);
}

TEST_F(DxfWindow, TheGridShowsEveryClassWithItsKindAndCount)
{
    TFormDXF& form = MakeWindow();
    const int row = RowOf(form, QStringLiteral("H_11_4_0"));
    ASSERT_GE(row, 0);
    EXPECT_TRUE(form.Table->item(row, 2)->text().endsWith(QLatin1String(" (surf)")));
    // The row sums the classes of its label: the parcels and their texts.
    int count = 0;
    // Recomputes the count from the classes themselves, since several classes of different kinds
    // may carry the same label and the grid shows them as one row.
    for (cDefinition* definition : reader->Classes.InKeyOrder())
        if (definition->LAB == QLatin1String("H_11_4_0"))
            count += definition->ObjectCount;
    // A floor that keeps the next comparison from passing on two zeros if the exchange were not
    // read.
    EXPECT_GE(count, 155);
    EXPECT_EQ(form.Table->item(row, 3)->text(), QString::number(count));
    EXPECT_EQ(form.Table->item(row, 0)->checkState(), Qt::Checked);
    // Unticking hides the class's layer and clears its flag; "Tous/Aucun"
    // sets every row.
    // "Tous/Aucun" shows the rows' state.
    EXPECT_EQ(form.CheckBox1->checkState(), Qt::Checked);
    Untick(form, QStringLiteral("H_11_4_0"));
    cDefinition* parcels = ClassOf(QStringLiteral("H_11_4_0"), 4);
    EXPECT_EQ(parcels->VIS, 0);
    EXPECT_FALSE(cLayer(parcels->Layer).GetVisible());
    // With one row off and the others on, the box must be in its middle state, neither ticked nor
    // cleared.
    EXPECT_EQ(form.CheckBox1->checkState(), Qt::PartiallyChecked);
    form.CheckBox1->setChecked(true);
    for (int r = 0; r < form.Table->rowCount(); ++r)
        EXPECT_EQ(form.Table->item(r, 0)->checkState(), Qt::Checked);
    EXPECT_TRUE(cLayer(parcels->Layer).GetVisible());
    EXPECT_EQ(form.CheckBox1->checkState(), Qt::Checked);
    form.CheckBox1->setChecked(false);
    EXPECT_EQ(form.Table->item(row, 0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(cLayer(parcels->Layer).GetVisible());
    EXPECT_EQ(form.CheckBox1->checkState(), Qt::Unchecked);
    // A click on the partly ticked box ticks every row.
    form.Table->item(row, 0)->setCheckState(Qt::Checked);
    // Qt steps a three-state box from unchecked to partial to checked and round again. From
    // partial, one click therefore lands on checked and the next on unchecked, which is why the
    // starting state is asserted before clicking.
    ASSERT_EQ(form.CheckBox1->checkState(), Qt::PartiallyChecked);
    form.CheckBox1->click();
    for (int r = 0; r < form.Table->rowCount(); ++r)
        EXPECT_EQ(form.Table->item(r, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(form.CheckBox1->checkState(), Qt::Checked);
    form.CheckBox1->click();
    EXPECT_EQ(form.Table->item(row, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.CheckBox1->checkState(), Qt::Unchecked);
}

// ---- The main drawing is left as read

TEST_F(DxfWindow, UntickedClassesKeepTheirLayersAndEntitiesThroughEveryExport)
{
    {
        // This window is used only for its ticks. They are kept on the reader's classes and the
        // drawing's layers, so they outlive the window and apply to each export below.
        TFormDXF& form = MakeWindow();
        Untick(form, QStringLiteral("H_11_4_0"));
        Untick(form, QStringLiteral("H_11_5_0"));
    }
    window.reset();
    // The snapshot is taken after the unticking and after the window has gone, so that any later
    // difference comes from an export.
    const DrawingState before = State();
    const QString parcelLayer = cLayer(ClassOf(QStringLiteral("H_11_4_0"), 4)->Layer).GetName();
    ASSERT_FALSE(cLayer(ClassOf(QStringLiteral("H_11_4_0"), 4)->Layer).GetVisible());

    const QString one = Out(QStringLiteral("ONE.DXF"));
    dialogs.Choose(one, 1);
    MakeWindow().Button1Click();
    EXPECT_EQ(State(), before);

    TFormDXF& perExchange = MakeWindow();
    perExchange.ckUnParLot->setChecked(true);
    // Yes to automatic names leads to a folder dialog instead of a file dialog, hence a choice
    // without a filter index; the second Yes confirms.
    messages.Answer(mrYes); // automatic names
    dialogs.Choose(output.path());
    messages.Answer(mrYes);
    perExchange.Button1Click();
    EXPECT_EQ(State(), before);
    const QStringList written = FilesIn(output.path());
    // The output folder now holds ONE.DXF and the file of the single exchange.
    ASSERT_EQ(written.size(), 2) << written.join(u',').toStdString();

    TFormDXF batch(*reader);
    // Prepares the drawing on a window that is never shown. The handle must differ from the main
    // drawing's, because whatever is hidden or removed for the export must not touch the user's
    // entities.
    const LcHandle prepared = batch.PrepareExport();
    ASSERT_NE(prepared, 0);
    EXPECT_NE(prepared, Drawing());
    EXPECT_EQ(State(), before);

    // A MIF/MID export afterwards, the classes ticked again, still writes
    // the parcels.
    for (cDefinition* definition : reader->Classes.InKeyOrder()) {
        definition->VIS = 1;
        // A class may have no layer handle, so the handle is tested before it is used.
        if (definition->Layer)
            cLayer(definition->Layer).SetVisible(true);
    }
    {
        QTemporaryDir mif;
        cExportFeedback silent;
        cMifExport run(*reader, silent);
        run.Writer.OutputFolder = mif.path();
        std::vector<stMifRow> rows = MifClassRows(*reader, run.Writer.Options);
        run.Run(rows);
        // The parcels and their texts.
        int parcels = 0, expected = 0;
        // The export may spread one label over several pairs, so their objects are summed by code
        // before being compared with the sum over the classes.
        for (const stMifPair& pair : run.Writer.Pairs)
            if (pair.Code == QLatin1String("H_11_4_0"))
                parcels += pair.Objects;
        for (cDefinition* definition : reader->Classes.InKeyOrder())
            if (definition->LAB == QLatin1String("H_11_4_0"))
                expected += definition->ObjectCount;
        EXPECT_GE(expected, 155);
        EXPECT_EQ(parcels, expected);
    }
    for (cDefinition* definition : reader->Classes.InKeyOrder())
        if (definition->LAB == QLatin1String("H_11_4_0") || definition->LAB == QLatin1String("H_11_5_0")) {
            // Hides the two labels again after the MIF export needed them visible. VisibleCounts
            // looks at the drawing as it is now, and the DXF files were written while these layers
            // were hidden; without this step the comparison below would expect parcels the files
            // do not hold.
            definition->VIS = 0;
            cLayer(definition->Layer).SetVisible(false);
        }

    // The files lack the unticked layers and hold every other one.
    const QString sheet = Out(written.at(0) == QLatin1String("ONE.DXF") ? written.at(1) : written.at(0));
    // The automatic file name is not spelled out in the test: the sheet is whichever of the two
    // written names is not ONE.DXF. Both files are then read in one call.
    const std::map<QString, DxfRead> reads = ReadDxf({one, sheet}, {});
    for (const QString& file : {one, sheet}) {
        const DxfRead& read = reads.at(file);
        ExpectSound(read, file);
        EXPECT_FALSE(read.layers.contains(parcelLayer)) << file.toStdString();
        EXPECT_EQ(read.PerLayer(), VisibleCounts()) << file.toStdString();
    }
}

TEST_F(DxfWindow, UnnamedLinetypesAreNamedInTheMainDrawing)
{
    // Two linetypes lose their names (the engine reads none without a name).
    cLineType walk;
    std::vector<LcHandle> renamed;
    // Stops after two linetypes. Their names become one and two spaces, so they differ from each
    // other yet are both blank once trimmed.
    for (LcHandle h = walk.First(Drawing()); h && renamed.size() < 2; h = walk.Next(Drawing())) {
        walk.SetName(renamed.empty() ? QStringLiteral(" ") : QStringLiteral("  "));
        renamed.push_back(h);
    }
    ASSERT_EQ(renamed.size(), 2u);
    // If the engine refused the blank name, there is nothing for the export to rename, and the
    // test is skipped instead of failing.
    if (!lcPropGetQString(renamed[0], LC_PROP_TABLE_NAME).trimmed().isEmpty())
        GTEST_SKIP() << "the engine keeps no blank linetype name";
    const QString file = Out(QStringLiteral("A.DXF"));
    dialogs.Choose(file, 1);
    MakeWindow().Button1Click();
    // The numbers follow the order in which the linetypes are walked, and the new names go to the
    // main drawing itself, not just to the exported copy.
    EXPECT_EQ(lcPropGetQString(renamed[0], LC_PROP_TABLE_NAME), QStringLiteral("XXX1"));
    EXPECT_EQ(lcPropGetQString(renamed[1], LC_PROP_TABLE_NAME), QStringLiteral("XXX2"));
    // A further pass finds no unnamed linetype left, so it returns 0 and the names stay stable
    // from one export to the next.
    EXPECT_EQ(cDxfExport::NameUnnamedLinetypes(Drawing()), 0);
    ExpectSound(ReadDxf({file}, {})[file], file);
}

// ---- DWG

TEST_F(DxfWindow, EveryWayOfAskingForDwgIsRefusedAndWritesNothing)
{
    {
        TFormDXF& form = MakeWindow();
        // The second argument is the chosen filter, counted from 1: 1 is DXF and 2 is DWG.
        dialogs.Choose(Out(QStringLiteral("X.DWG")), 2);
        form.Button1Click();
        EXPECT_EQ(form.result(), 0); // the window stays open
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages().at(0).kind, platform::MessageKind::Error);
        EXPECT_EQ(messages.Messages().at(0).text, kRefused);
        EXPECT_EQ(dialogs.Requests().back().filter, QStringLiteral("Format DXF |*.DXF|AUTOCAD *.DWG|*.DWG"));
    }
    messages.Clear();
    {
        TFormDXF& form = MakeWindow();
        form.ckUnParLot->setChecked(true);
        messages.Answer(mrNo);
        dialogs.Choose(Out(QStringLiteral("P.DWG")), 2);
        form.Button1Click();
        EXPECT_EQ(form.result(), 0);
        // Only two messages are expected: the refusal comes after the file is chosen but before
        // any confirmation, so no second answer is queued.
        EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Nom des fichiers Automatique (basé sur INSEE+Section+No feuille ?"),
                                        kRefused}));
        EXPECT_EQ(dialogs.Requests().back().filter, QStringLiteral("Fichier DXF |*.DXF|AUTOCAD DWG |*.DWG"));
        EXPECT_EQ(dialogs.Requests().back().filterIndex, 1);
    }
    QString result;
    TFormDXF batch(*reader);
    // The batch route has no dialog, so the extension argument alone asks for DWG, and the refusal
    // comes back in result instead of in a box.
    batch.SetBatchParameters(output.path(), QStringLiteral("P"), result, 0, QStringLiteral(".DWG"));
    EXPECT_EQ(result, kRefused);
    EXPECT_TRUE(FilesIn(output.path()).isEmpty());
    EXPECT_TRUE(FilesIn(QFileInfo(exchange.thf).path()).filter(QStringLiteral(".DWG"), Qt::CaseInsensitive).isEmpty());
    // A refused export must not record its format, or the next window could preselect a format
    // that cannot be written.
    EXPECT_EQ(ParamValue(DxfDefaultParamPath(), QStringLiteral("Mode")), QStringLiteral("?"));
}

// Ticking the Corel box takes the DWG entry out of the filter, and cancelling lets the test
// inspect the request without writing a file.
TEST_F(DxfWindow, WithCorelTheOneFileDialogOffersDxfOnly)
{
    TFormDXF& form = MakeWindow();
    form.ckCOREL->setChecked(true);
    dialogs.Cancel();
    form.Button1Click();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests().at(0).filter, QStringLiteral("Format DXF  |*.DXF"));
    // The proposed name is the exchange's folder and name without an extension, which is added
    // later according to the format.
    EXPECT_EQ(dialogs.Requests().at(0).fileName, QFileInfo(exchange.thf).path() + QStringLiteral("/E000AB01"));
    // A cancelled one-file dialog closes the window and writes nothing.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(FilesIn(output.path()).isEmpty());
    EXPECT_TRUE(Texts().isEmpty());
}

// ---- Failures

TEST_F(DxfWindow, AFailedSaveIsReportedAndTheSettingComesBack)
{
    // Set to a known value so that the end of the test can tell whether the export put back what
    // it found, even though the save failed.
    lcPropPutInt(0, LC_PROP_G_VALUE_429, 35);
    // The folder "missing" does not exist, which makes the save fail; the last check shows that
    // the export does not create it.
    const QString file = Out(QStringLiteral("missing/X.DXF"));
    dialogs.Choose(file, 1);
    MakeWindow().Button1Click();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Fichier : ") + file + QStringLiteral(" Erreur àl'écriture\n")});
    EXPECT_EQ(lcPropGetInt(0, LC_PROP_G_VALUE_429), 35);
    EXPECT_FALSE(QFileInfo::exists(Out(QStringLiteral("missing"))));
}

// Tries three ways of giving up on one window: the folder dialog cancelled, the file dialog
// cancelled, and the final confirmation refused. Each must leave the window open, whereas
// cancelling the one-file dialog closes it.
TEST_F(DxfWindow, ACancelledPerExchangeDialogLeavesTheWindowOpen)
{
    TFormDXF& form = MakeWindow();
    form.ckUnParLot->setChecked(true);
    messages.Answer(mrYes);
    dialogs.Cancel();
    form.Button1Click();
    messages.Answer(mrNo);
    dialogs.Cancel();
    form.Button1Click();
    messages.Answer(mrNo);
    dialogs.Choose(Out(QStringLiteral("P.DXF")), 1);
    messages.Answer(mrNo); // the confirmation refused
    form.Button1Click();
    EXPECT_EQ(form.result(), 0);
    EXPECT_TRUE(FilesIn(QFileInfo(exchange.thf).path()).filter(QStringLiteral(".DXF")).isEmpty());
    EXPECT_EQ(ParamValue(DxfDefaultParamPath(), QStringLiteral("Mode")), QStringLiteral("?"));
}

// ---- Parameter files

TEST_F(DxfWindow, ParameterFilesKeepTheBoxesAndTheFormat)
{
    TFormDXF& form = MakeWindow();
    form.ckUnParLot->setChecked(true);
    form.ckCOREL->setChecked(true);
    // "Sauve": the extension becomes .DXI.
    dialogs.Choose(settings.filePath(QStringLiteral("mine.txt")), 1);
    form.Button4->click();
    // The typed "mine.txt" must come out as "mine.DXI", its extension replaced and not added to.
    const QString saved = settings.filePath(QStringLiteral("mine.DXI"));
    EXPECT_EQ(dialogs.Requests().back().title, QStringLiteral("Sauve paramètres DXF/DWG"));
    EXPECT_EQ(dialogs.Requests().back().filter, QStringLiteral("Parametres DXF (*.DXI)|*.DXI"));
    EXPECT_EQ(dialogs.Requests().back().initialFolder, SettingsFolder);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Fichier de paramètres ") + saved + QStringLiteral(" sauvegardé")});
    EXPECT_EQ(ParamValue(saved, QStringLiteral("UnParLot")), QStringLiteral("1"));
    EXPECT_EQ(ParamValue(saved, QStringLiteral("COREL")), QStringLiteral("1"));
    // Saving the boxes leaves the format out of the file, which is why the test adds Mode by hand
    // before loading it.
    EXPECT_EQ(ParamValue(saved, QStringLiteral("Mode")), QStringLiteral("?"));
    // "&Sauve Défaut".
    form.ckCOREL->setChecked(false);
    form.Button2->click();
    EXPECT_EQ(ParamValue(DxfDefaultParamPath(), QStringLiteral("UnParLot")), QStringLiteral("1"));
    EXPECT_EQ(ParamValue(DxfDefaultParamPath(), QStringLiteral("COREL")), QStringLiteral("0"));

    // "Charge": Label1, the boxes and the format ("Mode" 2 preselects DWG).
    platform::IniFile(saved).WriteInteger(QStringLiteral("EXPORTDXF"), QStringLiteral("Mode"), 2);
    // Changed from the saved 1 to 0, so the loaded file differs from the boxes of the window that
    // wrote it.
    platform::IniFile(saved).WriteInteger(QStringLiteral("EXPORTDXF"), QStringLiteral("COREL"), 0);
    TFormDXF& other = MakeWindow();
    dialogs.Choose(saved, 1);
    other.bCharge->click();
    EXPECT_EQ(dialogs.Requests().back().title, QStringLiteral("Parametres Export DXF/DWG"));
    EXPECT_EQ(dialogs.Requests().back().filter, QStringLiteral("Paramexport DXF (*.DXI)|*.DXI"));
    EXPECT_EQ(other.Label1->text(), QStringLiteral("mine.DXI"));
    EXPECT_TRUE(other.ckUnParLot->isChecked());
    EXPECT_FALSE(other.ckCOREL->isChecked());
    EXPECT_EQ(other.Mode, 2);
    // Unticked to take the one-file route, whose dialog receives Mode as its filter index: the
    // loaded 2 must come out as filter 2.
    other.ckUnParLot->setChecked(false);
    dialogs.Cancel();
    other.Button1Click();
    EXPECT_EQ(dialogs.Requests().back().filterIndex, 2);

    // A file that cannot be read changes nothing.
    TFormDXF& third = MakeWindow();
    messages.Clear();
    const QString missing = settings.filePath(QStringLiteral("none.DXI"));
    // The path was never written, so loading reports the failure and leaves the label at "---" and
    // Mode at 0, as in a new window.
    third.LoadParameters(missing);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Impossible d'ouvrir le fichier ") + missing});
    EXPECT_EQ(third.Label1->text(), QStringLiteral("---"));
    EXPECT_EQ(third.Mode, 0);

    // "Charge Défaut" reads ParamDXF.MFI.
    third.Button3->click();
    // These are the boxes as "&Sauve Défaut" stored them: UnParLot 1 and COREL 0. Mode moves from
    // 0 to 1, the same value a DXF export records.
    EXPECT_TRUE(third.ckUnParLot->isChecked());
    EXPECT_FALSE(third.ckCOREL->isChecked());
    EXPECT_EQ(third.Mode, 1);
}

TEST_F(DxfWindow, EveryExportWritesItsFormatAsMode)
{
    dialogs.Choose(Out(QStringLiteral("A.DXF")), 1);
    MakeWindow().Button1Click();
    EXPECT_EQ(ParamValue(DxfDefaultParamPath(), QStringLiteral("Mode")), QStringLiteral("1"));
    // An export records only its format; the boxes are stored only on request, so UnParLot is
    // still absent here.
    EXPECT_EQ(ParamValue(DxfDefaultParamPath(), QStringLiteral("UnParLot")), QStringLiteral("?"));
    // Without this removal the second check could pass on the value the first export left behind.
    QFile::remove(DxfDefaultParamPath());
    TFormDXF& form = MakeWindow();
    form.ckUnParLot->setChecked(true);
    messages.Answer(mrYes);
    dialogs.Choose(output.path());
    messages.Answer(mrYes);
    form.Button1Click();
    EXPECT_EQ(ParamValue(DxfDefaultParamPath(), QStringLiteral("Mode")), QStringLiteral("1"));
}

// ---- Batch entry points on windows never shown

TEST_F(DxfWindow, PreparedDrawingSavesAsTheOneFileExport)
{
    const QString one = Out(QStringLiteral("ONE.DXF"));
    dialogs.Choose(one, 1);
    MakeWindow().Button1Click();
    TFormDXF batch(*reader);
    // The caller saves the prepared drawing itself here, standing in for the step that
    // Button1Click does on its own.
    const LcHandle prepared = batch.PrepareExport();
    const QString saved = Out(QStringLiteral("BATCH.DXF"));
    ASSERT_NE(lcDrwSave(prepared, saved, 0, 0), 0);
    const std::map<QString, DxfRead> reads = ReadDxf({one, saved}, {QStringLiteral("--entities")});
    ExpectSound(reads.at(saved), saved);
    EXPECT_EQ(reads.at(saved).layers, reads.at(one).layers);
    EXPECT_EQ(reads.at(saved).PerLayer(), reads.at(one).PerLayer());
    // Compares the full entity lists, order included, so equal counts with different contents
    // would still fail.
    EXPECT_EQ(reads.at(saved).entities, reads.at(one).entities);
}

TEST_F(DxfWindow, PatchDxfExtentsActsOnlyWithCorelAndOnDxf)
{
    const QString file = Out(QStringLiteral("A.DXF"));
    dialogs.Choose(file, 1);
    MakeWindow().Button1Click();
    QByteArray bytes = ReadBytes(file);
    // In a DXF header the variable's name is followed by a group code line and then by the X
    // value. The search goes past the newline ending the name and the one ending the group code,
    // which puts x on the first character of the value.
    const qsizetype at = bytes.indexOf("$EXTMIN");
    ASSERT_GE(at, 0);
    // Wrong extents, which a correction would replace.
    const qsizetype x = bytes.indexOf('\n', bytes.indexOf('\n', at) + 1) + 1;
    const qsizetype end = bytes.indexOf('\n', x);
    bytes.replace(x, end - x, "12.5");
    // The buffer keeps the altered content, and serves below as the reference for byte-by-byte
    // comparisons.
    ASSERT_TRUE(WriteBytes(file, bytes));
    const QString copy = Out(QStringLiteral("A.dwg"));
    // The same DXF bytes under a .dwg name, so only the extension can make PatchDxfExtents treat
    // the two files differently.
    ASSERT_TRUE(WriteBytes(copy, bytes));

    TFormDXF fresh(*reader);
    // Each condition is tried in turn: box off on the DXF, box on with the DWG name, then box on
    // with the DXF. Only the last may change the file, so the order matters, as the first check
    // needs it still untouched.
    fresh.PatchDxfExtents(file);
    EXPECT_EQ(ReadBytes(file), bytes);
    fresh.ckCOREL->setChecked(true);
    fresh.PatchDxfExtents(copy);
    EXPECT_EQ(ReadBytes(copy), bytes);
    fresh.PatchDxfExtents(file);
    EXPECT_NE(ReadBytes(file), bytes);
    const DxfRead read = ReadDxf({file}, {})[file];
    ExpectSound(read, file);
    ASSERT_TRUE(read.hasExtents && read.hasSpan);
    // The new minimum may lie at most 0.001 above the lowest X drawn, and must exceed 12.5, which
    // proves that the planted value was replaced.
    EXPECT_LE(read.extmin[0], read.span[0] + 1e-3);
    EXPECT_GT(read.extmin[0], 12.5);
}

// "Tous/Aucun" cleared, no class layer is drawn: whether one file or one
// per exchange, the export asks nothing, writes nothing and says so, and
// the window stays for the ticks; the batch's entry point answers it.
TEST_F(DxfWindow, WithNoClassTickedNothingIsAskedOrWrittenAndTheExportSaysSo)
{
    // The classes stay unticked from the first round to the second, since their flags belong to
    // the reader and not to the window.
    for (const bool perExchange : {false, true}) {
        SCOPED_TRACE(perExchange ? "per exchange" : "one file");
        messages.Clear();
        TFormDXF& form = MakeWindow();
        form.ckUnParLot->setChecked(perExchange);
        // Ticked first so that clearing it is a real change. In the second round the box would
        // start out unchecked, and Qt signals nothing when a state is set to the one it already
        // has.
        form.CheckBox1->setCheckState(Qt::Checked);
        form.CheckBox1->setCheckState(Qt::Unchecked);
        ASSERT_EQ(form.CheckBox1->checkState(), Qt::Unchecked);
        form.Button1->click();
        EXPECT_EQ(Texts(), QStringList{kNoClassSelected});
        EXPECT_EQ(messages.Messages().front().kind, platform::MessageKind::Information);
        EXPECT_TRUE(dialogs.Requests().empty());
        EXPECT_EQ(form.result(), 0) << "the window stays";
        window.reset();
    }
    QString result;
    TFormDXF batch(*reader);
    batch.SetBatchParameters(output.path(), QStringLiteral("B"), result, 0, QStringLiteral(".DXF"));
    EXPECT_EQ(result, kNoClassSelected);
    EXPECT_TRUE(FilesIn(output.path()).isEmpty()) << qPrintable(FilesIn(output.path()).join(u' '));
    // Both folders are searched because exports can land in either: the batch writes to the folder
    // it is given, and the prefix route beside the THF.
    EXPECT_TRUE(FilesIn(QFileInfo(exchange.thf).path()).filter(QStringLiteral(".DXF"), Qt::CaseInsensitive).isEmpty());
}

TEST_F(DxfWindow, SetBatchParametersWritesOneFilePerExchange)
{
    QString result;
    TFormDXF batch(*reader);
    batch.SetBatchParameters(output.path(), QStringLiteral("B"), result, 1, QStringLiteral(".DXF"));
    // Unlike the window's prefix route, the batch call puts the file in the folder it is given,
    // under the same pattern of prefix, 0 and exchange name.
    const QString file = output.filePath(QStringLiteral("B-0-E000AB01.DXF"));
    // The answer is a heading followed by one line per file, so a single exchange gives a single
    // "Sauvegardé" line.
    EXPECT_EQ(result, QStringLiteral("Fichiers exportés\nFichier : ") + file + QStringLiteral(" Sauvegardé\n"));
    EXPECT_EQ(FilesIn(output.path()), QStringList{QStringLiteral("B-0-E000AB01.DXF")});
    const DxfRead read = ReadDxf({file}, {})[file];
    ExpectSound(read, file);
    EXPECT_EQ(read.PerLayer(), VisibleCounts());
    // A batch run has nobody to answer, so everything it has to say must be in result, with no box
    // or dialog opened.
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(dialogs.Requests().empty());
}

} // namespace
