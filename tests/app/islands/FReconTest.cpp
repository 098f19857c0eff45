// FReconTest.cpp: the island window docked in the main window's panel 3,
// over the parcels of a real exchange read into the drawing: the outlines
// of the blocks of parcels against GEOS's union of the same parcels, the
// result class, the removal of a result (never of entities the run did not
// make), and the window's messages.
#include "tests/app/AppFixture.h"
#include "tests/CachedOutput.h"
#include "tests/QtPrinters.h"
#include "tests/app/SelectionScript.h"

#include "app/islands/FRecon.h"
#include "app/mainwindow/NavBar.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Reader.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace {

using namespace apptest;

// The recognition and ogrinfo both read this one exchange, so the outlines and the union are made
// from the same parcels.
const QString kEdab01 = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");
// Key of the parcels' surface class, in the form the list items carry in their user data and
// FindByKey takes.
const QString kParcels = QStringLiteral("H_11_4_0|4");

// GEOS's union of the exchange's parcels: its number of parts and its area.
std::pair<int, double> UnionOfParcels()
{
    using namespace cachedoutput;
    // The sqlite dialect is what gives the query its ST_ functions. The aliases parts and area are
    // the names the two patterns below look for in the output.
    const QStringList arguments{QStringLiteral("-q"), QStringLiteral("-dialect"), QStringLiteral("sqlite"),
                                QStringLiteral("-sql"),
                                QStringLiteral("SELECT ST_NumGeometries(ST_Union(GEOMETRY)) AS parts, "
                                               "ST_Area(ST_Union(GEOMETRY)) AS area FROM PARCELLE_id"),
                                kEdab01};
    // The key takes in the query, the files of the exchange's folder and the program itself, so an
    // output cached for other inputs is not taken for this one.
    Key key;
    key.Text(arguments.join(u' ')).FolderFiles(QFileInfo(kEdab01).path()).ProgramStamp(QStringLiteral("/usr/bin/ogrinfo"));
    const Output output = Cached(QStringLiteral("islands-union"), key,
                                 [&] { return Run(QStringLiteral("/usr/bin/ogrinfo"), arguments); });
    const QString text = QString::fromUtf8(output.out);
    const auto parts = QRegularExpression(QStringLiteral("parts \\(Integer\\) = (\\d+)")).match(text);
    const auto area = QRegularExpression(QStringLiteral("area \\(Real\\) = ([0-9.]+)")).match(text);
    // A missing value gives -1 parts, which fails the caller's check of the count before any area
    // is compared.
    if (!parts.hasMatch() || !area.hasMatch())
        return {-1, 0.0};
    return {parts.captured(1).toInt(), area.captured(1).toDouble()};
}

// Each test gets its own main window with the exchange read and panel 3 open on the island window.
// The helpers tick a class in the list and look at the drawing's model space, so results are
// checked in the drawing as well as in the labels.
class Islands : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The makers are restored after every test; the start-up installs
        // them once per process.
        InstallIslandWindow();
        // Path, archive and state are parallel lists: each exchange has one entry in all three,
        // here with an empty archive name.
        main->Reader->ExchangePaths << kEdab01;
        main->Reader->ExchangeArchives << QString();
        main->Reader->ExchangeStates += u'0';
        main->Reader->SetMode(1);
        // The reading comes before the panel is opened, so that the new window finds the classes
        // it has to list.
        main->Reader->ReadLots(0);
        main->navBar->SetActivePanel(3);
        // The cast gives null both for no window and for one of another type. The assertion below
        // then ends the set-up, and GoogleTest does not run the test's body.
        window = qobject_cast<TFRecon*>(IslandInstance.data());
        ASSERT_NE(window, nullptr);
    }
    // Ticks the class's item as a click on its box does.
    void Tick(const QString& key)
    {
        // The state is set on the item itself, so the window reacts to the change as it would to
        // the user's. A key that is not in the list ticks nothing and reports nothing.
        for (int i = 0; i < window->ckBox->count(); ++i)
            if (window->ckBox->item(i)->data(Qt::UserRole).toString() == key)
                window->ckBox->item(i)->setCheckState(Qt::Checked);
    }
    // Walks the model space from its first entity and compares layer handles. The list is a
    // snapshot: a test calls this again after a run to see what was added or removed.
    QList<LcHandle> OnLayer(LcHandle layer) const
    {
        QList<LcHandle> entities;
        const LcHandle model = V->GetModelSpace();
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
            if (lcPropGetHandle(e, LC_PROP_ENT_LAYER) == layer)
                entities << e;
        return entities;
    }
    // Gives 0 when the drawing has no such layer, which is how the tests check that a layer was
    // removed.
    LcHandle LayerNamed(const QString& name) const { return cLayer().FindByName(V->GetDrawing(), name); }

    // Not owned, and dangling once another panel is chosen, since that frees the window. Tests
    // that change panels look at IslandInstance afterwards.
    TFRecon* window = nullptr;
};

TEST_F(Islands, TheWindowDocksItsPanelAndListsTheSurfaceClasses)
{
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Reconnaissance d'Ilots"));
    // The panel is reparented into the main window, so the user sees it there while the window
    // that made it stays hidden.
    EXPECT_EQ(window->panRecon->parentWidget(), main->navRecon);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->Memo1->toPlainText(),
              QStringLiteral("Sélectionnez les Layers des objets\nsurfaciques pour\nla reconnaissance d'Ilots"));
    EXPECT_EQ(window->Label4->text(), QStringLiteral("---"));
    EXPECT_EQ(window->Label5->text(), QStringLiteral("Résultats"));
    EXPECT_EQ(window->eLayer->text(), QStringLiteral("ILOT_1"));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("0 layers sélectionnés"));
    EXPECT_EQ(window->Label3->text(), QStringLiteral("0 Objets sélectionnés"));
    // One item per surface class, each saying which: the texts of an area
    // object (its model entry's kind too) are not listed again, and a split
    // value names itself.
    QStringList keys;
    QSet<QString> texts;
    for (int i = 0; i < window->ckBox->count(); ++i) {
        const QString key = window->ckBox->item(i)->data(Qt::UserRole).toString();
        keys << key;
        const cDefinition* definition = main->Reader->Classes.FindByKey(key);
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->Model->Kind, 4) << key.toStdString();
        EXPECT_EQ(definition->Kind, 4) << key.toStdString();
        QString text = definition->Object->LAB + u' ' + definition->Object->DEF;
        // A class split by an attribute value adds that attribute in brackets: E_2_1_0 and
        // BATIMENT with DUR and 01 give "E_2_1_0 BATIMENT (DUR 01)".
        if (!definition->ATTV.isEmpty())
            text += QStringLiteral(" (") + definition->LATT + u' ' + definition->ATTV + u')';
        EXPECT_EQ(window->ckBox->item(i)->text(), text);
        texts.insert(window->ckBox->item(i)->text());
    }
    EXPECT_EQ(texts.size(), window->ckBox->count()) << "each class once";
    EXPECT_TRUE(keys.contains(kParcels));
    EXPECT_TRUE(texts.contains(QStringLiteral("E_2_1_0 BATIMENT (DUR 01)")));
    // The converse of the loop above: that one shows that what is listed is a surface class, this
    // one that no surface class is left out.
    for (cDefinition* definition : main->Reader->Classes.InKeyOrder())
        if (definition->Model && definition->Model->Kind == 4 && definition->Kind == 4) {
            EXPECT_TRUE(keys.contains(definition->GetKey()));
        }

    Tick(kParcels);
    EXPECT_EQ(window->Label2->text(), QStringLiteral("1 layers sélectionnés"));
    EXPECT_EQ(window->Label3->text(), QStringLiteral("155 Objets sélectionnés"));

    // Another panel frees the window; its panel goes with it.
    QPointer<QWidget> panel = window->panRecon;
    main->navBar->SetActivePanel(0);
    EXPECT_TRUE(IslandInstance.isNull());
    EXPECT_TRUE(panel.isNull());
}

// "Ajoute" while the panel is open: the list is refilled from the classes
// now read, as a window made afterwards lists them.
TEST_F(Islands, TheClassListFollowsAReadingMadeWhileThePanelIsOpen)
{
    // Copies the texts out, so the lists can still be compared after the window they came from is
    // freed.
    const auto items = [](const TFRecon& recon) {
        QStringList texts;
        for (int i = 0; i < recon.ckBox->count(); ++i)
            texts << recon.ckBox->item(i)->text();
        return texts;
    };
    const QStringList before = items(*window);
    {
        // The script has to exist before the action is triggered, because the file dialog opens
        // and closes inside trigger(). The block ends its life straight after.
        SelectionDialogScript script({QStringLiteral(VELQUEN_TESTDATA_DIR
                                                     "/edigeo/qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2")});
        main->FicAjoute->trigger();
        ASSERT_EQ(script.accepted, 1);
    }
    ASSERT_EQ(main->Reader->ExchangePaths.size(), 2);
    ASSERT_EQ(IslandInstance.data(), window) << "the panel stayed open";
    // Taken before the panel changes, because the next line frees this window.
    const QStringList refilled = items(*window);
    // Going to panel 4 and back makes a new window, whose list is the reference for the refilled
    // one.
    main->navBar->SetActivePanel(4);
    main->navBar->SetActivePanel(3);
    auto* fresh = qobject_cast<TFRecon*>(IslandInstance.data());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(refilled, items(*fresh));
    EXPECT_NE(refilled, before) << "the second exchange brings surface classes of its own";
}

TEST_F(Islands, ParcelBlocksMatchTheUnionOfTheParcels)
{
    // The reference comes from outside the program: 8 parts are expected, hence 7 outlines, since
    // two parts become one.
    const auto [parts, area] = UnionOfParcels();
    ASSERT_EQ(parts, 8) << "ogrinfo's union";
    // Two of the union's parts touch at one point, (877439.48, 72299.54):
    // the chaining goes through it and makes one outline of both.
    const int outlines = parts - 1;
    Tick(kParcels);
    // The answer is queued before the click, because the question is asked while the click is
    // being handled.
    messages.Answer(platform::mrYes);
    window->BitBtn1->click();
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(messages.Texts().front(),
              QString::number(outlines) + QStringLiteral(" polygones créés et 0 Polylines\nOn conserve les données générées ?"));
    EXPECT_EQ(window->Label5->text(), QString::number(outlines) + QStringLiteral(" polygones créés et 0 Polylines"));
    EXPECT_TRUE(window->Label4->text().contains(QStringLiteral(" Segments lus;  ")));
    EXPECT_TRUE(window->Label4->text().endsWith(QStringLiteral(" retenus")));

    const LcHandle layer = LayerNamed(QStringLiteral("ILOT_1"));
    ASSERT_NE(layer, 0u);
    EXPECT_EQ(window->IslandLayer, layer);
    const QList<LcHandle> islands = OnLayer(layer);
    ASSERT_EQ(islands.size(), outlines);
    double sum = 0.0;
    for (LcHandle island : islands) {
        cPline polyline(island);
        EXPECT_TRUE(polyline.IsClosed());
        // The absolute value keeps an outline's drawing direction from making areas cancel in the
        // sum.
        sum += std::fabs(polyline.GetArea());
    }
    // The areas stay comparable although the counts differ, since joining two parts at a point
    // adds no surface. The tolerance is one millionth of the union's area.
    EXPECT_NEAR(sum, area, area * 1e-6);

    // The result is registered as a class like those of the exchange, under the layer's name
    // followed by the surface kind.
    const cDefinition* result = main->Reader->Classes.FindByKey(QStringLiteral("ILOT_1|4"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Kind, 4);
    EXPECT_EQ(result->COU, 255);
    EXPECT_EQ(result->VIS, 1);
    EXPECT_EQ(result->ObjectCount, outlines);
    EXPECT_EQ(result->LayerId, cLayer(layer).GetId());
    EXPECT_EQ(result->LAB, QStringLiteral("ILOT_1"));
    ASSERT_NE(result->Model, nullptr);
    EXPECT_EQ(result->Model->Kind, 4);
    // The class knows its layer by the layer's id, as the layer tables do.
    EXPECT_EQ(main->Reader->Classes.FindByLayerOf(layer), result);
    EXPECT_EQ(result->Layer, 0u);

    // Every tick is cleared; the run is over.
    for (int i = 0; i < window->ckBox->count(); ++i)
        EXPECT_EQ(window->ckBox->item(i)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(window->Jauge->isHidden());
    // The selection is emptied with the ticks, so the next run has to tick its class again.
    EXPECT_EQ(window->Selection.Count(), 0);

    // A second run under the same name reuses the entry and the class.
    Tick(kParcels);
    messages.Answer(platform::mrYes);
    window->BitBtn1->click();
    EXPECT_EQ(main->Reader->Classes.FindByKey(QStringLiteral("ILOT_1|4")), result);
    // The counts add up over the runs: 7 outlines from the first and 7 from the second make 14, in
    // the class and on the layer alike.
    EXPECT_EQ(result->ObjectCount, 2 * outlines);
    EXPECT_EQ(OnLayer(layer).size(), 2 * outlines);

    // "Annuler" removes what the last run drew only: the layer was there.
    messages.Clear();
    messages.Answer(platform::mrYes);
    window->BitBtn2->click();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("On supprime les données générées dans le layer ILOT_1 ?")});
    // Of the 14 outlines, the 7 of the first run remain.
    EXPECT_EQ(OnLayer(layer).size(), outlines);
    EXPECT_EQ(window->Label4->text(), QStringLiteral("---"));
    EXPECT_EQ(window->Label5->text(), QStringLiteral("---"));
    EXPECT_EQ(window->IslandLayer, 0u);
}

// The result is sent to the layer that holds the parcels themselves, the case where emptying or
// deleting the whole layer would destroy the source data.
TEST_F(Islands, AnsweringNoIntoTheParcelLayerKeepsTheParcels)
{
    const cDefinition* parcels = main->Reader->Classes.FindByKey(kParcels);
    ASSERT_NE(parcels, nullptr);
    const LcHandle parcelLayer = parcels->Layer;
    // Counted before the run, so that equality afterwards shows both that the outlines are gone
    // and that no parcel went with them.
    const int before = OnLayer(parcelLayer).size();
    ASSERT_GE(before, 155);
    const QString layerName = cLayer(parcelLayer).GetName();
    Tick(kParcels);
    window->eLayer->setText(QStringLiteral("  ") + layerName + QStringLiteral(" "));
    messages.Answer(platform::mrNo);
    window->BitBtn1->click();
    EXPECT_EQ(window->eLayer->text(), layerName) << "trimmed";
    EXPECT_EQ(OnLayer(parcelLayer).size(), before);
    // The same handle shows that the layer itself was kept, not deleted and made again under its
    // name.
    EXPECT_EQ(LayerNamed(layerName), parcelLayer);
    EXPECT_EQ(window->IslandLayer, 0u);

    // Nothing kept: "Annuler" says so.
    messages.Clear();
    messages.Answer(platform::mrYes);
    window->BitBtn2->click();
    // The question is still asked and names the layer in the edit box. The refusal follows the
    // yes, because the earlier no left nothing to remove.
    EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("On supprime les données générées dans le layer ") + layerName
                                                 + QStringLiteral(" ?"),
                                             QStringLiteral("Impossible de supprimer les données générées")}));
}

// The counterpart of the previous test: here the layer did not exist before the run, so answering
// no takes it away along with its outlines.
TEST_F(Islands, AnsweringNoRemovesTheLayerTheRunMade)
{
    Tick(kParcels);
    window->eLayer->setText(QStringLiteral("ILOTS_ESSAI"));
    messages.Answer(platform::mrNo);
    window->BitBtn1->click();
    EXPECT_EQ(LayerNamed(QStringLiteral("ILOTS_ESSAI")), 0u);
    EXPECT_EQ(window->IslandLayer, 0u);
    EXPECT_NE(main->Reader->Classes.FindByKey(QStringLiteral("ILOTS_ESSAI|4")), nullptr) << "the class stays";
}

TEST_F(Islands, ASelectionInTheDrawingShowsPanel0AndFreesTheWindow)
{
    const cDefinition* parcels = main->Reader->Classes.FindByKey(kParcels);
    ASSERT_NE(parcels, nullptr);
    const QList<LcHandle> rings = OnLayer(parcels->Layer);
    ASSERT_FALSE(rings.isEmpty());
    // The entity is selected in the engine first, then the handler is called directly with the
    // selection's arguments, so the test needs no mouse input.
    lcBlockSelectEnt(V->GetModelSpace(), rings.front(), 1);
    TMainForm::OnSelectionEvent(V->GetDrawing(), int32_t(V->GetModelSpace()), 1, int32_t(rings.front()),
                                int32_t(V->GetWindow()), 0);
    EXPECT_EQ(main->navBar->ActivePanel(), 0);
    // Showing panel 0 leaves panel 3, which frees the window as any change of panel does.
    EXPECT_TRUE(IslandInstance.isNull());
    EXPECT_GT(main->clbInfo->count(), 0);
}

// The engine refuses every new layer while it lives.
LcHandle RefuseLayer(LcHandle, LcText, LcText, LcHandle, int32_t)
{
    return 0;
}

TEST_F(Islands, ALayerTheEngineRefusesIsReported)
{
    // Swapped in after the set-up has read the exchange, so the refusal touches the run and not
    // the reading.
    EntryPointSwap<decltype(&RefuseLayer)> refuse("lcDrwAddLayer", &RefuseLayer);
    Tick(kParcels);
    window->eLayer->setText(QStringLiteral("ILOTS_REFUSES"));
    // No answer is queued: the run has to stop at the refused layer, before the question about
    // keeping the data.
    window->BitBtn1->click();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Impossible d'utiliser ce Nom de Layer, Changer de nom")});
    EXPECT_EQ(window->IslandLayer, 0u);
    EXPECT_TRUE(window->Jauge->isHidden());
}

struct MessageCase {
    const char* name;
    const char* layer; // eLayer's text
    // Ticked in the rows about the layer's name, so that an empty selection cannot be what stops
    // the run there.
    bool tick;
    const char* expected;
};

// Deriving from the fixture gives each row a fresh window. The parameter comes through
// WithParamInterface because the fixture already brings the GoogleTest base class.
class IslandMessages : public Islands, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(IslandMessages, ShowTheirText)
{
    const MessageCase& row = GetParam();
    if (row.tick)
        Tick(kParcels);
    window->eLayer->setText(QString::fromUtf8(row.layer));
    window->BitBtn1->click();
    // Checked as fatal because front() on an empty list is undefined.
    ASSERT_FALSE(messages.Texts().isEmpty());
    EXPECT_EQ(messages.Texts().front(), QString::fromUtf8(row.expected));
}

// A blank name gets the same message as an empty one, since the name is trimmed. The row names
// become parts of the test names, so they keep to letters and digits and differ from one another.
INSTANTIATE_TEST_SUITE_P(Window, IslandMessages,
                         ::testing::Values(MessageCase{"NothingTicked", "ILOT_1", false, "Aucune sélection !"},
                                           MessageCase{"EmptyLayerName", "", true,
                                                       "Indiquez le layer de stockage des Ilots créés"},
                                           MessageCase{"BlankLayerName", "   ", true,
                                                       "Indiquez le layer de stockage des Ilots créés"}),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

} // namespace
