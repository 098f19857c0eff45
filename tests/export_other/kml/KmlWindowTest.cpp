// KmlWindowTest.cpp: the window "Paramétrage Export KML" through its widgets
// (offscreen; boxes, file dialogs and the shell through the seams, its own
// two input dialogs through timers) on the EDAB01 exchange: the layer table
// and its .KNI files, the label and attribute lists, the colour selector,
// visibility and icon cells, hints and cell colours, the source-system
// question, and the run's ends: no system, cancelled dialogs, a KMZ offered
// for viewing, hidden layers, every attribute of a parcel whose first one is
// empty.
#include "tests/export_other/kml/KmlFixture.h"

#include "edigeo/ConceptualModel.h"
#include "drawing/wrappers/Polylines.h"
#include "edigeo/Dictionary.h"
#include "export_other/kml/FWImage.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"

#include <QCheckBox>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

using namespace kmlfixture;

namespace {

using platform::mrNo;
using platform::mrYes;

// Tests drive the window by setting its widgets and then calling its handlers by hand. Answers to
// message boxes and file dialogs are queued before the call that needs them, because that call
// does not return until the run has ended.
class KmlWindow : public KmlTest {
protected:
    void SetUp() override
    {
        KmlTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the exchange would be read into a fixture that was not set up.
        if (HasFatalFailure())
            return;
        const RealExchange exchange = drawingfixture::ExchangeNamed(QStringLiteral("geotools-EDAB01"));
        // An empty folder name marks an exchange that was not found. The skip returns from SetUp
        // and the test body does not run, but TearDown still does.
        if (exchange.folder.isEmpty())
            GTEST_SKIP() << "shared exchange missing";
        Read({exchange});
        // The handler records each URL instead of starting a program, and true reports that the
        // file was opened. It captures the fixture, so it must not outlive it.
        platform::SetShellOpenHandler([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override
    {
        // Cleared before the base class takes the window and the drawing down, since the handler
        // points into this fixture.
        platform::SetShellOpenHandler({});
        KmlTest::TearDown();
    }

    // The row of a class (first in table order) by the RID of its model entry.
    int RowOfModel(const TFKML& form, const QString& rid) const
    {
        // The last row of the table has no class, hence the null check. The answer is -1 when no
        // row matches, so callers assert the index before they use it as a row.
        for (int r = 0; r < form.Table->rowCount(); ++r) {
            const cDefinition* definition = form.RowClass(r);
            if (definition && definition->Model && definition->Model->RID == rid)
                return r;
        }
        return -1;
    }
    // Compares the Kind of the model entry, with the same null checks as RowOfModel. The tests
    // below use 2 for points, 3 for lines and 4 for surfaces.
    int RowOfKind(const TFKML& form, int kind) const
    {
        for (int r = 0; r < form.Table->rowCount(); ++r) {
            const cDefinition* definition = form.RowClass(r);
            if (definition && definition->Model && definition->Model->Kind == kind)
                return r;
        }
        return -1;
    }
    // The run through the window: the title dialog answered (accepted or
    // not) once it shows.
    void Transfer(TFKML& form, bool acceptTitle = true)
    {
        // The timer is queued first because BitBtn3Click blocks in the title dialog; the dialog's
        // own event loop then fires it. Queued after the click, it would come too late and the
        // test would wait for ever.
        QTimer::singleShot(0, &form, [&form, acceptTitle] {
            EXPECT_TRUE(form.inpTitre->isVisible());
            acceptTitle ? form.inpTitre->accept() : form.inpTitre->reject();
        });
        form.BitBtn3Click();
        // The window closes as accepted even when the title or the save dialog was cancelled or
        // the file could not be written. A run with no layer to write is the exception, which is
        // why KmlNothingSelected does not go through this helper.
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    QStringList OutputFiles() const { return FilesIn(output.path()); }
    // The parcels' row ticked: a run with a layer to write.
    void TickParcels(TFKML& form) const
    {
        const int parcel = RowOfModel(form, QStringLiteral("PARCELLE_id"));
        // A failed assertion leaves this helper alone and the calling test goes on; its own checks
        // then run with no row ticked.
        ASSERT_GE(parcel, 0);
        form.Table->item(parcel, kcOk)->setCheckState(Qt::Checked);
    }

    // What the shell was asked to open, in order. An empty list shows that no viewing was
    // attempted.
    QList<QUrl> opened;
};

// ---- The table and its settings files

TEST_F(KmlWindow, OneRowPerClassLayerThenTheEmptyRowWithTheKeysDefaults)
{
    // The reference is to the window held by kmlWindow. A further MakeKmlWindow call or a reset
    // destroys that window, so the reference must not be used afterwards.
    TFKML& form = MakeKmlWindow();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Paramétrage Export KML"));
    EXPECT_EQ(form.inpTitre->windowTitle(), QStringLiteral("Information sur les données transférées"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Table : KML.Kni"));
    EXPECT_EQ(form.SettingsPath(), SettingsFolder + QStringLiteral("/KML.Kni"));
    ASSERT_EQ(form.Table->columnCount(), 11);
    EXPECT_EQ(form.Table->horizontalHeaderItem(1)->text(), QStringLiteral("Ok"));
    EXPECT_EQ(form.Table->horizontalHeaderItem(10)->text(), QStringLiteral("Icone"));
    EXPECT_EQ(form.Table->columnWidth(3), 200);
    // A lower bound and not an exact width, since the width follows the header text and so the
    // font in use.
    EXPECT_GE(form.Table->columnWidth(5), 40) << "widened to its header";
    EXPECT_EQ(form.Table->columnWidth(9), 200);
    EXPECT_EQ(form.Table->columnWidth(10), 150);

    // The expected rows are built independently of the window: the drawing's layers in table
    // order, leaving out those without a class. The window must give the same layers in the same
    // order.
    std::vector<LcHandle> classLayers;
    cLayer layer;
    for (LcHandle h = layer.First(Drawing()); h; h = layer.Next(Drawing()))
        if (reader->ClassOfLayer(h))
            classLayers.push_back(h);
    const std::vector<stKmlRow> rows = form.Rows();
    ASSERT_EQ(rows.size(), classLayers.size() + 1);
    for (size_t r = 0; r < classLayers.size(); ++r) {
        SCOPED_TRACE(rows[r].Name.toStdString());
        EXPECT_EQ(rows[r].Layer, classLayers[r]);
        EXPECT_EQ(rows[r].Name, cLayer(classLayers[r]).GetName());
        EXPECT_EQ(rows[r].Ok, 0);
        EXPECT_EQ(rows[r].Epais, 1);
        EXPECT_EQ(rows[r].Trans, 0);
        EXPECT_EQ(rows[r].Visible, 1);
        EXPECT_FALSE(form.Table->item(int(r), kcLayerObject)->icon().isNull()) << "the geometry kind's image";
        // The layer name is not editable because it is also the section name under which the row
        // is saved and found again.
        EXPECT_FALSE(form.TableCanEditCell(int(r), kcLayer));
    }
    // A null layer handle marks the empty row; AllTicked and ObjectsPerLayer skip it by the same
    // test.
    EXPECT_EQ(rows.back().Layer, 0);
    EXPECT_TRUE(rows.back().Name.isEmpty());
}

TEST_F(KmlWindow, ASettingsFileSavedAndReopenedGivesTheSameTable)
{
    TFKML& form = MakeKmlWindow();
    const int parcel = RowOfModel(form, QStringLiteral("PARCELLE_id"));
    ASSERT_GE(parcel, 0);
    form.Table->item(parcel, kcOk)->setCheckState(Qt::Checked);
    form.Table->item(parcel, kcLib)->setText(QStringLiteral("IDU"));
    form.Table->item(parcel, kcEpais)->setText(QStringLiteral("3"));
    form.Table->item(parcel, kcOpac)->setText(QStringLiteral("40"));
    form.Table->item(parcel, kcChamps)->setText(QStringLiteral("IDU|SUPF|"));
    form.Table->item(parcel, kcIcone)->setText(QStringLiteral("maison.png"));
    // Visible starts at 1, so one click takes it to 0, a value that differs from the default and
    // shows that the key is really saved.
    form.TableClickCell(parcel, kcVis);
    // The click places the colour selector on the fill cell, and the selection that follows goes
    // to that cell. Without the click the colour would have no target.
    form.TableClickCell(parcel, kcFond);
    form.aeColorSelect(form.aeColor->findText(QStringLiteral("Jaune")));
    const std::vector<stKmlRow> saved = form.Rows();
    EXPECT_EQ(saved[size_t(parcel)].Visible, 0);
    // Colours hold red in the lowest byte: yellow is red 0x0000FF plus green 0x00FF00, which gives
    // 0x00FFFF. In the same order plain red is 255.
    EXPECT_EQ(saved[size_t(parcel)].BCoul, 0x00FFFF);

    // The second argument is the index of the chosen filter, counted from 1. The answer waits in
    // the queue until Button1Click opens its dialog.
    dialogs.Choose(Out(QStringLiteral("mine.kni")), 1);
    form.Button1Click();
    // The extension keeps the case it was typed in.
    const QString file = Out(QStringLiteral("mine.kni"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("mine.kni"));
    EXPECT_EQ(form.SettingsPath(), file);
    // Read back with the INI reader and not through the window, so that the layout of the file is
    // checked apart from the code that loads it into the table.
    const platform::IniFile ini(file);
    QStringList sections;
    for (const stKmlRow& row : saved)
        sections.append(row.Name.isEmpty() ? QStringLiteral("*") : row.Name);
    EXPECT_EQ(ini.Sections(), sections);
    EXPECT_TRUE(std::any_of(sections.begin(), sections.end(), [](const QString& s) { return s.contains(u' '); }))
        << "names with blanks (split classes)";
    // The comparison covers the order of the keys as well as their names, and the empty row, saved
    // under "*", must hold the same ten.
    const QStringList keys{"OK", "LAYER", "LIB", "COUL", "BCOUL", "EPAIS", "TRANS", "ATT", "ICONE", "VISIBLE"};
    EXPECT_EQ(ini.Keys(saved[size_t(parcel)].Name), keys);
    EXPECT_EQ(ini.Keys(QStringLiteral("*")), keys);
    EXPECT_EQ(ini.ReadString(saved[size_t(parcel)].Name, QStringLiteral("ATT"), QString()), QStringLiteral("IDU|SUPF|"));

    // A new window is needed so that the values compared below can come from the file alone. It
    // starts from KML.Kni, which was never written here, so its parcel row is unticked until
    // mine.kni is opened.
    kmlWindow.reset();
    TFKML& again = MakeKmlWindow();
    EXPECT_EQ(again.Rows()[size_t(parcel)].Ok, 0) << "KML.Kni does not exist";
    dialogs.Choose(file, 1);
    again.Button2Click();
    EXPECT_EQ(again.Label1->text(), QStringLiteral("mine.kni"));
    const std::vector<stKmlRow> reopened = again.Rows();
    ASSERT_EQ(reopened.size(), saved.size());
    // The bound leaves out the empty last row. Written as r + 1 < size it also holds for an empty
    // vector, where size - 1 would wrap round to a huge unsigned value.
    for (size_t r = 0; r + 1 < saved.size(); ++r) {
        SCOPED_TRACE(saved[r].Name.toStdString());
        EXPECT_EQ(reopened[r].Ok, saved[r].Ok);
        EXPECT_EQ(reopened[r].Lib, saved[r].Lib);
        EXPECT_EQ(reopened[r].Coul, saved[r].Coul);
        EXPECT_EQ(reopened[r].BCoul, saved[r].BCoul);
        EXPECT_EQ(reopened[r].Epais, saved[r].Epais);
        EXPECT_EQ(reopened[r].Trans, saved[r].Trans);
        EXPECT_EQ(reopened[r].Att, saved[r].Att);
        EXPECT_EQ(reopened[r].Icone, saved[r].Icone);
        EXPECT_EQ(reopened[r].Visible, saved[r].Visible);
    }
}

TEST_F(KmlWindow, MissingKeysReadAsTheDefaults)
{
    // This first window serves to learn the layer names, which are the section names. It is
    // destroyed before the file is written, and the second window reads the file as it opens.
    std::vector<stKmlRow> rows = MakeKmlWindow().Rows();
    kmlWindow.reset();
    ASSERT_GE(rows.size(), 2u);
    QFile file(SettingsFolder + QStringLiteral("/KML.Kni"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each section leaves out most keys: the first row has OK and COUL, the second EPAIS alone.
    // Whatever else is read must therefore come from the defaults.
    file.write(("[" + rows[0].Name + "]\r\nOK=1\r\nCOUL=255\r\n[" + rows[1].Name + "]\r\nEPAIS=60\r\n").toUtf8());
    file.close();
    const std::vector<stKmlRow> read = MakeKmlWindow().Rows();
    EXPECT_EQ(read[0].Ok, 1);
    EXPECT_EQ(read[0].Coul, 255);
    EXPECT_EQ(read[0].Epais, 1);
    EXPECT_EQ(read[0].Trans, 0);
    EXPECT_EQ(read[0].Visible, 1);
    EXPECT_TRUE(read[0].Lib.isEmpty());
    EXPECT_EQ(read[1].Ok, 0);
    // The spin editor of this column goes from 1 to 50, so 60 can come from a file but could not
    // be entered in the cell.
    EXPECT_EQ(read[1].Epais, 60) << "values are not checked against the editors";
}

// A .KNI holding a 3 MB value (a table cell of it takes seconds at every
// paint): the value counts as missing, the row keeps its other values, and
// one error box names the file, the section and the key.
TEST_F(KmlWindow, AValueOfMegabytesIsRefusedAndTold)
{
    std::vector<stKmlRow> rows = MakeKmlWindow().Rows();
    kmlWindow.reset();
    ASSERT_GE(rows.size(), 2u);
    const QString path = SettingsFolder + QStringLiteral("/KML.Kni");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The shifts run from left to right: 3 << 20 is 3145728, and >> 3 makes it 393216 repeats of 7
    // bytes, about 2.75 million bytes against a limit of 4096 characters.
    const QByteArray huge = QByteArray("NUMERO|").repeated(3 << 20 >> 3);
    // LIB stands after the huge value on purpose: reading it back shows that the keys behind a
    // refused value are still found.
    file.write("[" + rows[0].Name.toUtf8() + "]\r\nOK=1\r\nCOUL=255\r\nATT=" + huge + "\r\nLIB=NUMERO\r\n");
    file.close();
    // Drops the boxes of the first window, so that the list compared at the end holds those of the
    // second one alone.
    messages.Clear();
    const std::vector<stKmlRow> read = MakeKmlWindow().Rows();
    EXPECT_EQ(read[0].Ok, 1);
    EXPECT_EQ(read[0].Coul, 255);
    EXPECT_EQ(read[0].Lib, QStringLiteral("NUMERO"));
    EXPECT_TRUE(read[0].Att.isEmpty());
    // Comparing the whole list also proves that the refusal is told once, although the table has
    // many other rows and keys to read.
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Valeurs de plus de 4096 caractères ignorées dans ") + path
                                            + QStringLiteral(" : [") + rows[0].Name + QStringLiteral("] ATT")});
}

// ---- Cells

TEST_F(KmlWindow, TheLabelListAndTheExportedAttributesComeFromTheClassModel)
{
    TFKML& form = MakeKmlWindow();
    const int parcel = RowOfModel(form, QStringLiteral("PARCELLE_id"));
    ASSERT_GE(parcel, 0);
    const cDefinition* definition = form.RowClass(parcel);
    // The cut to AttributeCount keeps one label per attribute, should the split give more pieces,
    // such as an empty one after a closing bar.
    const QStringList labels = definition->Model->AttributeLabels().split(u'|').mid(0, definition->Model->AttributeCount);
    // The click fills ListItems from the class of the clicked row, so it has to come before the
    // list is looked at.
    form.TableClickCell(parcel, kcLib);
    EXPECT_EQ(form.ListItems, labels);
    EXPECT_TRUE(form.ListItems.contains(QStringLiteral("IDU")));
    EXPECT_EQ(form.TableGetEditorType(parcel, kcLib), KmlEditor::DropDown);
    // TableGetEditorType writes the bounds of a spin editor through these two pointers; the call
    // for the drop-down above does without them.
    int low = 0, high = 0;
    EXPECT_EQ(form.TableGetEditorType(parcel, kcEpais, &low, &high), KmlEditor::Spin);
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(1, 50));
    EXPECT_EQ(form.TableGetEditorType(parcel, kcOpac, &low, &high), KmlEditor::Spin);
    EXPECT_EQ(std::make_pair(low, high), std::make_pair(0, 100));

    // Column 9: SUPF and IDU ticked give them in list order.
    QTimer::singleShot(0, &form, [&] {
        // This runs in the event loop of the attribute dialog, which the click on kcChamps opens
        // and which holds that click until the dialog closes. Capturing locals by reference works
        // because they are still alive then.
        ASSERT_TRUE(form.inpAtt->isVisible());
        ASSERT_EQ(form.cklAtt->count(), labels.size());
        for (int i = 0; i < form.cklAtt->count(); ++i) {
            const QString text = form.cklAtt->item(i)->text();
            if (text == QLatin1String("SUPF") || text == QLatin1String("IDU"))
                form.cklAtt->item(i)->setCheckState(Qt::Checked);
        }
        form.inpAtt->accept();
    });
    form.TableClickCell(parcel, kcChamps);
    const QString chosen = form.Table->item(parcel, kcChamps)->text();
    // The cell holds each chosen label followed by a bar, in the order of the list and not in that
    // of ticking. The expected text is worked out from the two positions, so the test does not
    // depend on how the model orders its attributes.
    EXPECT_EQ(chosen, labels.indexOf(QStringLiteral("IDU")) < labels.indexOf(QStringLiteral("SUPF"))
                          ? QStringLiteral("IDU|SUPF|")
                          : QStringLiteral("SUPF|IDU|"));

    // Reopened: the two are ticked; "Tout/Aucun" ticks every item; Cancel
    // keeps the cell.
    QTimer::singleShot(0, &form, [&] {
        // The dialog sets its ticks from the text of the cell, so exactly the two labels stored
        // before must come back ticked.
        int ticked = 0;
        for (int i = 0; i < form.cklAtt->count(); ++i)
            ticked += form.cklAtt->item(i)->checkState() == Qt::Checked;
        EXPECT_EQ(ticked, 2);
        form.ckTout->setChecked(true);
        // setChecked changes the box but emits no clicked signal, so the handler is called by
        // hand.
        form.ckToutClick();
        for (int i = 0; i < form.cklAtt->count(); ++i)
            EXPECT_EQ(form.cklAtt->item(i)->checkState(), Qt::Checked);
        // Rejected while everything is ticked: if Cancel still wrote to the cell, the comparison
        // after the click would find the full list there.
        form.inpAtt->reject();
    });
    form.TableClickCell(parcel, kcChamps);
    EXPECT_EQ(form.Table->item(parcel, kcChamps)->text(), chosen);
}

TEST(KmlAttributeLabels, AnAttributeWithoutDictionaryEntryIsADash)
{
    // AttributeLabelsOf is called without a window or a drawing. Two null attributes must give two
    // dashes, so positions in the list still match those in the model, and a null definition gives
    // an empty list.
    cSCD model;
    model.AttributeCount = 2;
    model.Attributes = {nullptr, nullptr};
    cDefinition definition;
    definition.Model = &model;
    EXPECT_EQ(TFKML::AttributeLabelsOf(&definition), QStringList({QStringLiteral("-"), QStringLiteral("-")}));
    EXPECT_TRUE(TFKML::AttributeLabelsOf(nullptr).isEmpty());
}

TEST_F(KmlWindow, TheColourSelectorsAutomaticGivesTheLayersColour)
{
    TFKML& form = MakeKmlWindow();
    const int row = 0;
    const LcHandle layer = form.RowLayer(row);
    ASSERT_NE(layer, 0);
    EXPECT_EQ(form.aeColor->itemText(0), QStringLiteral("Automatique"));
    // 42 entries are numbered 0 to 41: "Automatique" comes first and the entry for further colours
    // last.
    EXPECT_EQ(form.aeColor->count(), 42);
    EXPECT_EQ(form.aeColor->itemText(41), QStringLiteral("Plus de couleurs ..."));
    // The selector is shared by the cells and appears in the one clicked. A selection writes to
    // that cell and hides the selector, so each choice needs a click of its own.
    form.TableClickCell(row, kcCoul);
    EXPECT_FALSE(form.aeColor->isHidden()) << "shown in the cell";
    form.aeColorSelect(form.aeColor->findText(QStringLiteral("Rouge")));
    EXPECT_TRUE(form.aeColor->isHidden());
    EXPECT_EQ(form.Rows()[0].Coul, 255);
    form.TableClickCell(row, kcCoul);
    form.aeColorSelect(0);
    // Entry 0 must bring back the layer's own colour from the drawing, turned into a number by
    // ColorTextToInt. Red was chosen just before so that a selection that did nothing would show,
    // unless the layer itself is red.
    EXPECT_EQ(form.Rows()[0].Coul, ColorTextToInt(cLayer(layer).GetColor()));
    EXPECT_EQ(form.Rows()[0].BCoul, 0) << "the fill colour is another cell";
}

// The "Vis" column shows each layer as it is: a layer hidden in the drawing
// has its empty eye, whatever the table file says; a shown one the file's
// value (an eye by default).
TEST_F(KmlWindow, TheVisColumnShowsTheLayersHiddenInTheDrawing)
{
    // Three rows at least mean two class rows and the empty one, so that rows 0 and 1 below both
    // stand for layers.
    const std::vector<stKmlRow> before = MakeKmlWindow().Rows();
    ASSERT_GE(before.size(), 3u);
    const LcHandle hidden = before[0].Layer;
    // The layer is hidden before the second window is made, because this test is about the state
    // the column takes when the window opens. The handle belongs to the drawing and outlives the
    // first window.
    cLayer(hidden).SetVisible(false);
    TFKML& form = MakeKmlWindow();
    const std::vector<stKmlRow> rows = form.Rows();
    ASSERT_EQ(rows.size(), before.size());
    // The icons are compared as images of one fixed size, since QImage compares by content while
    // QPixmap has no equality operator.
    const auto image = [&form](int row) { return form.Table->item(row, kcVis)->icon().pixmap(16, 16).toImage(); };
    // Row 1 gives the reference image, because row 0 is the layer that was hidden.
    const QImage eye = image(1);
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        SCOPED_TRACE(rows[r].Name.toStdString());
        const bool shown = rows[r].Layer != hidden;
        EXPECT_EQ(rows[r].Visible, shown ? 1 : 0);
        EXPECT_EQ(image(int(r)) == eye, shown) << "the image follows";
    }
}

TEST_F(KmlWindow, VisibilityTogglesAndAnIconPickThatAnswersNothingKeepsTheCell)
{
    TFKML& form = MakeKmlWindow();
    form.TableClickCell(0, kcVis);
    EXPECT_EQ(form.Rows()[0].Visible, 0);
    form.TableClickCell(0, kcVis);
    EXPECT_EQ(form.Rows()[0].Visible, 1);

    // The global window pointer is aimed at a local picker for the length of one click. It must be
    // put back before the test ends, or it would point at a destroyed object.
    TFWImage picker;
    TFWImage* previous = FWImage;
    FWImage = &picker;
    form.Table->item(0, kcIcone)->setText(QStringLiteral("maison.png"));
    form.TableClickCell(0, kcIcone);
    FWImage = previous;
    // The cell was filled beforehand, so a pick without an answer that cleared it would be
    // noticed.
    EXPECT_EQ(form.Rows()[0].Icone, QStringLiteral("maison.png"));
}

TEST_F(KmlWindow, HintsAndTheFillCellsALineOrPointClassDoesNotUse)
{
    TFKML& form = MakeKmlWindow();
    const std::map<int, QString> hints{{kcOk, "Cochez la case pour tranférer les données"},
                                       {kcVis, "Visibilité au chargement"},
                                       {kcCoul, "Sélectionnez la couleur du trait"},
                                       {kcEpais, "Indiquez l'épaissuer du trait (0 a 50)"},
                                       {kcIcone, "Sélectionnez une icone pour les ponctuels"}};
    for (const auto& [column, hint] : hints) {
        // The hint goes to the status bar and depends on the column, so row 0 serves for each of
        // them. The texts are compared letter for letter with those of the window.
        form.TableGridHint(0, column);
        EXPECT_EQ(form.stBar->currentMessage(), hint);
    }
    const QColor silver(192, 192, 192);
    const int line = RowOfKind(form, 3), point = RowOfKind(form, 2), surface = RowOfKind(form, 4);
    ASSERT_GE(line, 0);
    ASSERT_GE(point, 0);
    ASSERT_GE(surface, 0);
    EXPECT_EQ(form.TableGetCellColor(line, kcFond), silver);
    // An invalid colour means that the cell gets no shading of its own. A line class thus has its
    // fill cell greyed but not its opacity, a point class has both greyed, and a surface keeps its
    // fill cell plain.
    EXPECT_FALSE(form.TableGetCellColor(line, kcOpac).isValid());
    EXPECT_EQ(form.TableGetCellColor(point, kcFond), silver);
    EXPECT_EQ(form.TableGetCellColor(point, kcOpac), silver);
    EXPECT_FALSE(form.TableGetCellColor(surface, kcFond).isValid());
    // Checks the item in the table too: the grey must be painted there and not merely be what
    // TableGetCellColor answers.
    EXPECT_EQ(form.Table->item(point, kcOpac)->background().color(), silver);
}

// ---- The source system

TEST_F(KmlWindow, ChangingTheExchangesSystemAsksAndANoGoesBack)
{
    TFKML& form = MakeKmlWindow();
    const QString label = ProjectionName(reader->DataSystem, 0);
    ASSERT_FALSE(label.isEmpty());
    ASSERT_GT(form.cbSysSource->count(), 1);
    // The entry preselected for the exchange contains the projection's label among other text,
    // hence a search within it and not an equality.
    EXPECT_TRUE(form.cbSysSource->currentText().contains(label)) << form.cbSysSource->currentText().toStdString();
    const int exchanges = form.cbSysSource->currentIndex();
    const int other = form.cbSysSource->findText(QStringLiteral("WGS84"), Qt::MatchStartsWith);
    ASSERT_GE(other, 0);

    form.cbSysSource->setCurrentIndex(other);
    messages.Answer(mrNo);
    // Setting the index is not enough here, the handler is called by hand. At this point the combo
    // box already shows the new system, so a No has to restore both the index and the conversion's
    // source.
    form.cbSysSourceChange();
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("ATTENTION vous changez le Système d'origine des données\n"
                                                  "Voulez vous quand même le modifier ?")});
    EXPECT_EQ(form.cbSysSource->currentIndex(), exchanges);
    EXPECT_EQ(V->Conversion.GetSourceSystem(), label);

    form.cbSysSource->setCurrentIndex(other);
    messages.Answer(mrYes);
    form.cbSysSourceChange();
    EXPECT_EQ(form.cbSysSource->currentIndex(), other);
    // After a Yes the conversion itself must have changed, since it and not just the combo box
    // holds the drawing's source system.
    EXPECT_EQ(V->Conversion.GetSourceSystem(), QStringLiteral("WGS84"));

    // The exchanges' own system asks nothing.
    form.cbSysSource->setCurrentIndex(exchanges);
    form.cbSysSourceChange();
    // Texts keeps what was shown since the start of the test: one question for the No and one for
    // the Yes. A third entry would mean that going back to the exchange's own system had asked
    // again.
    EXPECT_EQ(Texts().size(), 2);
}

// ---- The run's ends

TEST_F(KmlWindow, WithoutSourceSystemNothingIsWritten)
{
    TFKML& form = MakeKmlWindow();
    TickParcels(form);
    // An emptied list leaves no source system. A row is ticked and a file name waits, so the
    // missing system is what stops the run.
    form.cbSysSource->clear();
    dialogs.Choose(Out(QStringLiteral("A.KML")), 1);
    Transfer(form);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Sélectionnez le système de coordonnées du plan")});
    EXPECT_TRUE(OutputFiles().isEmpty());
}

// A name typed with the format's extension in another case keeps it.
TEST_F(KmlWindow, ATypedKmlExtensionKeepsItsCase)
{
    TFKML& form = MakeKmlWindow();
    TickParcels(form);
    dialogs.Choose(Out(QStringLiteral("sheet.kml")), 1);
    Transfer(form);
    EXPECT_EQ(OutputFiles(), QStringList{QStringLiteral("sheet.kml")});
}

TEST_F(KmlWindow, ACancelledTitleOrSaveDialogWritesNothing)
{
    {
        TFKML& form = MakeKmlWindow();
        TickParcels(form);
        dialogs.Cancel();
        Transfer(form);
        // The title was accepted and one file dialog followed, whose cancellation ends the run
        // without asking again.
        EXPECT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Transfert au Format KML ou KMZ"));
        EXPECT_EQ(dialogs.Requests()[0].filter, QStringLiteral("Fichiers KML (*.KML)|*.KML|Fichier compresse *.KMZ|*.KMZ"));
        EXPECT_TRUE(dialogs.Requests()[0].overwritePrompt);
    }
    {
        TFKML& form = MakeKmlWindow();
        TickParcels(form);
        dialogs.Choose(Out(QStringLiteral("A.KML")), 1);
        Transfer(form, false);
        // The queued file name is still there, which proves that a rejected title ends the run
        // before the save dialog.
        EXPECT_EQ(dialogs.Pending(), 1) << "the save dialog is not shown";
    }
    EXPECT_TRUE(OutputFiles().isEmpty());
    EXPECT_TRUE(Texts().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// "Oui" to "Visualisation des données ?" on a desktop without a program for
// the file: a box says that none could open it and gives the path.
TEST_F(KmlWindow, WithoutAViewerYesSaysThatNoProgramCouldOpenTheFile)
{
    // Replaces the handler set in SetUp. It still records the URL but answers false, which is how
    // the shell reports that nothing opened the file.
    platform::SetShellOpenHandler([this](const QUrl& url) {
        opened.append(url);
        return false;
    });
    TFKML& form = MakeKmlWindow();
    const int parcel = RowOfModel(form, QStringLiteral("PARCELLE_id"));
    ASSERT_GE(parcel, 0);
    form.Table->item(parcel, kcOk)->setCheckState(Qt::Checked);
    dialogs.Choose(Out(QStringLiteral("V.KML")), 1);
    // This answers the question about viewing; the box that follows reports the failure and needs
    // no choice.
    messages.Answer(mrYes);
    Transfer(form);
    const QString kml = Out(QStringLiteral("V.KML"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(kml));
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("Fichier '") + kml + QStringLiteral("' enregistré\nVisualisation des données ?"),
                                    QStringLiteral("Aucun programme n'a pu ouvrir le fichier :\n") + kml}));
}

// Parcels ticked with a label and attributes, into a KMZ viewed afterwards;
// a ticked hidden layer and a layer with an icon beside them.
TEST_F(KmlWindow, AKmzIsOfferedForViewingWithEveryAttributeOfTheParcels)
{
    TFKML& form = MakeKmlWindow();
    const int parcel = RowOfModel(form, QStringLiteral("PARCELLE_id"));
    const int point = RowOfKind(form, 2);
    const int hidden = RowOfModel(form, QStringLiteral("SECTION_id"));
    ASSERT_GE(parcel, 0);
    ASSERT_GE(point, 0);
    ASSERT_GE(hidden, 0);
    const QString parcelLayer = form.Rows()[size_t(parcel)].Name;
    const QString pointLayer = form.Rows()[size_t(point)].Name;
    const QString hiddenLayer = form.Rows()[size_t(hidden)].Name;
    // Three rows take part, each for its own check: the parcels for names and descriptions, the
    // points for the icon, and the section for a layer that is ticked but not written.
    for (int row : {parcel, point, hidden})
        form.Table->item(row, kcOk)->setCheckState(Qt::Checked);
    form.Table->item(parcel, kcLib)->setText(QStringLiteral("IDU"));
    form.Table->item(parcel, kcChamps)->setText(QStringLiteral("IDU|SUPF|"));
    form.Table->item(point, kcIcone)->setText(QStringLiteral("maison.png"));
    // Hidden after the window was opened, so the row stays ticked and the run has to look at the
    // layer itself to leave it out.
    cLayer(form.RowLayer(hidden)).SetVisible(false);
    // The ampersand must be escaped in the document; written raw it would make the xmllint check
    // below fail.
    form.aeTitre->setText(QStringLiteral("Commune & co"));

    // Filter 2 is the compressed format. The run then writes two files from the one name, the KML
    // and the KMZ, but offers the KMZ for viewing.
    dialogs.Choose(Out(QStringLiteral("X.kml")), 2);
    messages.Answer(mrYes);
    Transfer(form);
    // The KML keeps the extension as typed; the KMZ takes its own.
    const QString kml = Out(QStringLiteral("X.kml")), kmz = Out(QStringLiteral("X.KMZ"));
    EXPECT_EQ(OutputFiles(), QStringList({QStringLiteral("X.KMZ"), QStringLiteral("X.kml")}));
    // The ticked layer left out because hidden is named.
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Fichier '") + kmz
                                   + QStringLiteral("' enregistré\nLayers cochés non exportés car masqués : ") + hiddenLayer
                                   + QStringLiteral("\nVisualisation des données ?")});
    EXPECT_EQ(form.LastRun().Hidden, QStringList{hiddenLayer});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(kmz));
    EXPECT_TRUE(form.stBar->currentMessage().startsWith(QStringLiteral("Transfert : ")));

    ExpectWellFormedAndQuiet(kml);
    // unzip -t reads the archive through and checks its checksums, and zipinfo -1 lists bare entry
    // names. Comparing that whole output with doc.kml shows that the archive holds this one entry.
    const ToolRun test = Execute(QStringLiteral("unzip"), {QStringLiteral("-t"), kmz});
    EXPECT_EQ(test.code, 0) << test.out.toStdString();
    EXPECT_EQ(Execute(QStringLiteral("zipinfo"), {QStringLiteral("-1"), kmz}).out.trimmed(), QStringLiteral("doc.kml"));
    const ToolRun open = Execute(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-so"), kmz});
    EXPECT_TRUE(open.out.contains(QStringLiteral("LIBKML"))) << open.out.toStdString() << open.err.toStdString();

    const QJsonObject check = CheckKml({kml}).value(kml).toObject();
    QStringList styles;
    for (const QJsonValue& v : check.value(QStringLiteral("styles")).toArray())
        styles.append(v.toString());
    EXPECT_TRUE(styles.contains(QStringLiteral("IEDIGEOQRX")));
    EXPECT_TRUE(styles.contains(QStringLiteral("I") + pointLayer));
    EXPECT_TRUE(styles.contains(QStringLiteral("L") + parcelLayer));
    EXPECT_FALSE(styles.contains(QStringLiteral("L") + hiddenLayer)) << "a hidden layer gets no styles";
    // Each style that a feature refers to must exist, which the removal of the hidden layer's
    // styles could otherwise break.
    EXPECT_TRUE(check.value(QStringLiteral("undefined")).toArray().isEmpty());
    const QJsonObject folders = check.value(QStringLiteral("folders")).toObject();
    EXPECT_FALSE(folders.contains(hiddenLayer));
    EXPECT_TRUE(folders.contains(parcelLayer));
    EXPECT_TRUE(ReadAll(kml).contains("<href>symb_Velquen-4_32.gif</href>"));
    EXPECT_TRUE(ReadAll(kml).contains("<href>maison.png</href>"));

    // Every parcel has its IDU and SUPF although its first attribute, COAR,
    // is empty; its name is the class's definition and its IDU.
    const cDefinition* definition = reader->ClassOfLayer(form.RowLayer(parcel));
    // The expected name starts with the definition of the class's object, or with its LIB when it
    // has none, followed by the label attribute's value.
    const QString prefix = (definition->Object ? definition->Object->DEF : definition->LIB) + QStringLiteral(" : ");
    const QJsonObject read = ReadWithOgr(kml, QStringLiteral("LIBKML"));
    int parcels = 0;
    for (const QJsonValue& v : read.value(QStringLiteral("features")).toArray()) {
        const QJsonObject f = v.toObject();
        if (f.value(QStringLiteral("layer")).toString() != parcelLayer)
            continue;
        ++parcels;
        const QString description = f.value(QStringLiteral("description")).toString();
        EXPECT_TRUE(description.contains(QStringLiteral("IDU:")) && description.contains(QStringLiteral("SUPF:")))
            << description.toStdString();
        // INDP was not among the attributes chosen for the row, so it must not appear even though
        // the others do.
        EXPECT_FALSE(description.contains(QStringLiteral("INDP:")));
        EXPECT_TRUE(f.value(QStringLiteral("name")).toString().startsWith(prefix + QStringLiteral("065")))
            << f.value(QStringLiteral("name")).toString().toStdString();
    }
    // Without this the loop would also pass on a document that has no parcel feature at all.
    EXPECT_GT(parcels, 0);
}

// The run alone: an entity drawn by the user on the parcel layer has no
// record (no attributes, empty label); a label attribute that is not
// exported is never used.
TEST_F(KmlWindow, AnEntityWithoutRecordHasNoAttributesAndAnUnexportedLabelIsNeverUsed)
{
    // The rows are copies: the changes below go straight to the run and leave the table alone. The
    // window stays open because RowOfModel still asks it for the class of each row.
    std::vector<stKmlRow> rows = MakeKmlWindow().Rows();
    const int parcel = RowOfModel(*kmlWindow, QStringLiteral("PARCELLE_id"));
    ASSERT_GE(parcel, 0);
    stKmlRow& row = rows[size_t(parcel)];
    row.Ok = 1;
    // The label names an attribute that is missing from the exported list, so the names of the
    // features must stay empty.
    row.Lib = QStringLiteral("TEX");
    row.Att = QStringLiteral("IDU|");
    cPline pline;
    const LcHandle drawn = pline.Add(Model(), 0, 1, 0);
    // Three distinct vertices meet the minimum in Drawable whether the polyline is closed or open,
    // so ObjectsPerLayer counts it.
    for (const auto& [x, y] : {std::pair{877000.0, 72000.0}, {877010.0, 72000.0}, {877010.0, 72010.0}})
        pline.AddVertex(0, x, y, 0);
    // The run finds entities by layer; left on another layer, the polyline would not be part of
    // the parcels' row.
    cEnt(drawn).SetLayer(row.Layer);
    ASSERT_EQ(reader->AttributesOf(drawn), nullptr);

    const QString path = Out(QStringLiteral("R.KML"));
    const stKmlRunResult result = RunSound(rows, path);
    ASSERT_EQ(result.Status, KmlRunStatus::Written);
    const int objects = ObjectsPerLayer(rows)[row.Name];
    // The parcels' row is the one ticked row, so the count for its layer is also the total of the
    // run. The drawn polyline adds one, being an object of its own for want of a record.
    EXPECT_EQ(result.Placemarks, objects);
    const QJsonObject read = ReadWithOgr(path, QStringLiteral("LIBKML"));
    int empty = 0, features = 0;
    for (const QJsonValue& v : read.value(QStringLiteral("features")).toArray()) {
        const QJsonObject f = v.toObject();
        ++features;
        EXPECT_TRUE(f.value(QStringLiteral("name")).toString().isEmpty()) << "TEX is not exported";
        empty += f.value(QStringLiteral("description")).toString().isEmpty();
    }
    EXPECT_EQ(features, objects);
    // Exactly one: none would mean that the drawn polyline was lost or was given attributes, and
    // more that real parcels had lost theirs.
    EXPECT_EQ(empty, 1) << "the drawn ring alone has no IDU";
}

// No layer to write: no row ticked, or the one ticked row's layer hidden.
// The run says so before any question, writes nothing and leaves the
// window open for the ticks.
class KmlNothingSelected : public KmlWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(KmlNothingSelected, SaysSoAndWritesNothing)
{
    TFKML& form = MakeKmlWindow();
    // The expected message, built as the window should give it: the plain text when no row is
    // ticked, and a further line naming the layer when its row is ticked but hidden.
    QString told = kKmlNothingSelected;
    if (GetParam()) {
        TickParcels(form);
        const int parcel = RowOfModel(form, QStringLiteral("PARCELLE_id"));
        // The tick is made first and the layer hidden afterwards, so the row still counts as
        // chosen when the run meets the hidden layer.
        cLayer(form.RowLayer(parcel)).SetVisible(false);
        told += QStringLiteral("\nLayers cochés non exportés car masqués : ") + form.Rows()[size_t(parcel)].Name;
    }
    // A file name and an answer are queued although neither should be used; the empty request list
    // below shows that the save dialog never opened.
    dialogs.Choose(Out(QStringLiteral("E.KML")), 1);
    messages.Answer(mrNo);
    // Should the title dialog show, it is accepted, so that nothing hangs.
    QTimer::singleShot(0, &form, [&form] {
        // Unlike in Transfer, the dialog is not expected, so its absence is no failure. The timer
        // is tied to the form and lapses with it if no event loop runs before then.
        if (form.inpTitre->isVisible())
            form.inpTitre->accept();
    });
    form.BitBtn3Click();
    EXPECT_EQ(Texts(), QStringList{told});
    EXPECT_EQ(form.LastRun().Status, KmlRunStatus::NothingSelected);
    EXPECT_TRUE(dialogs.Requests().empty());
    EXPECT_TRUE(OutputFiles().isEmpty());
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The run itself refuses the same rows.
    EXPECT_EQ(Run(form.Rows(), Out(QStringLiteral("F.KML"))).Status, KmlRunStatus::NothingSelected);
    // Checked again after the direct call to Run, which was given another file name, so that a
    // file from either path would be seen.
    EXPECT_TRUE(OutputFiles().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, KmlNothingSelected, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // These names become part of the test names, where GoogleTest accepts
                             // letters, digits and underscores.
                             return info.param ? std::string("TickedLayerHidden") : std::string("NoRowTicked");
                         });

TEST_F(KmlWindow, AFileThatCannotBeWrittenIsReportedAndNothingIsOffered)
{
    TFKML& form = MakeKmlWindow();
    TickParcels(form);
    // The folder does not exist, so the write fails. With the compressed format chosen, the single
    // message names the KML, and neither a second error for the KMZ nor the viewing question
    // follows.
    dialogs.Choose(Out(QStringLiteral("missing/A.KML")), 2);
    Transfer(form);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("Impossible d'écrire le fichier ") + Out(QStringLiteral("missing/A.KML"))});
    EXPECT_TRUE(OutputFiles().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace

// The KML's WGS84 belongs to the export: the drawing's conversion keeps the
// destination it had (a batch model saved afterwards records that one).
TEST_F(KmlWindow, TheDrawingKeepsItsDestinationSystem)
{
    // A destination other than WGS84 is set first, so that an export that left its own system
    // behind would be noticed.
    V->Conversion.SetDestSystem(QStringLiteral("LT 93"));
    // Without a valid index the comparison at the end would prove nothing, as both sides could be
    // the same "not found".
    ASSERT_GE(V->Conversion.DestIndex, 0) << "the conversion library and france.txt";
    const int32_t index = V->Conversion.DestIndex;
    TFKML& form = MakeKmlWindow();
    TickParcels(form);
    dialogs.Choose(Out(QStringLiteral("D.KML")), 1);
    messages.Answer(mrNo);
    Transfer(form);
    // The file must exist before the last two checks mean anything: a run that stopped early would
    // leave the destination unchanged as well.
    ASSERT_TRUE(QFileInfo::exists(Out(QStringLiteral("D.KML"))));
    EXPECT_EQ(V->Conversion.GetDestSystem(), QStringLiteral("LT 93"));
    EXPECT_EQ(V->Conversion.DestIndex, index);
}
