// NavigationTest.cpp: the navigation bar's change of panel with its steps and
// its veto, the panel "Fichiers chargés" over two real exchanges read into
// the main window's drawing, the island window of panel 3, and "Nouveau"
// answered No and Yes.
#include "tests/app/AppFixture.h"

#include "app/mainwindow/NavBar.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/wrappers/DataString.h"
#include "edigeo/Reader.h"
#include "edigeo/RefSystems.h"

#include <QPointer>
#include <QSet>

namespace {

using namespace apptest;

const QString kEdab01 = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");
// An archive holding an exchange. It is passed together with the name of the .THF file inside it,
// while a plain file on disk goes with an empty archive name.
const QString kAb01Archive =
    QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2");

class Navigation : public MainWindowTest {
protected:
    // Reads the exchanges into the main window's drawing as "Ajoute" does
    // after the selection dialog.
    void Read(const QList<std::pair<QString, QString>>& exchanges)
    {
        // Paths, archives and states are parallel: entry i of each, a single character in the
        // states, describes exchange i. They must grow together.
        for (const auto& [path, archive] : exchanges) {
            main->Reader->ExchangePaths << path;
            main->Reader->ExchangeArchives << archive;
            main->Reader->ExchangeStates += u'0';
        }
        // The mode is set after the lists are filled and before the reading starts.
        main->Reader->SetMode(1);
        main->Reader->ReadLots(0);
    }
    QList<LcHandle> ModelEntities() const
    {
        QList<LcHandle> entities;
        const LcHandle model = V->GetModelSpace();
        // Walks the block's chain of entities until the engine returns the null handle. An empty
        // drawing gives an empty list.
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
            entities << e;
        return entities;
    }
    // Returns a set, so that comparing it with the expected entities does not depend on their
    // order in the drawing.
    QSet<LcHandle> Selected() const
    {
        QSet<LcHandle> selected;
        for (LcHandle e : ModelEntities())
            if (lcPropGetBool(e, 3029))
                selected << e;
        return selected;
    }
};

TEST_F(Navigation, ChangeWithAnEmptyDrawingRunsItsStepsThenIsRefused)
{
    // The exchange is entered in the reader's lists but not read, so the reader knows of one
    // exchange while the drawing stays empty.
    main->Reader->ExchangePaths << QStringLiteral("/donnees/E000AB01.THF");
    main->Reader->ExchangeArchives << QString();
    main->Reader->ExchangeStates += u'1';
    main->navBar->SetActivePanel(1);
    EXPECT_EQ(main->navBar->ActivePanel(), 0);
    // The list is filled although the change is refused: the steps of the change come before its
    // veto. The two items are the heading and the one exchange.
    EXPECT_EQ(main->cbFicTHF->count(), 2) << "step 2 ran";
    EXPECT_EQ(main->cbFicTHF->itemText(0), QStringLiteral("<Tous les fichiers (1)>"));

    // Panel 2: the bar expands, and an exchange without system says so.
    main->navBar->SetCollapsed(true);
    main->navBar->SetActivePanel(2);
    EXPECT_EQ(main->navBar->ActivePanel(), 0);
    EXPECT_FALSE(main->navBar->Collapsed());
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Systeme origine non défini, choisissez dans la liste")});
}

// With nothing loaded the coordinate systems can be chosen beforehand: the
// change to panel 2 is allowed on the empty drawing, without a box.
TEST_F(Navigation, CoordinatePanelOpensWithNothingLoaded)
{
    main->navBar->SetCollapsed(true);
    // Unlike the test above, no exchange is entered in the reader, and that alone turns the
    // refusal and its message into a permitted change.
    main->navBar->SetActivePanel(2);
    EXPECT_EQ(main->navBar->ActivePanel(), 2);
    EXPECT_FALSE(main->navBar->Collapsed());
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
}

// A refused change to panel 3 leaves no island window behind; the one made
// when the panel opens after a reading lists that reading's classes.
TEST_F(Navigation, RefusedIslandPanelKeepsNoWindow)
{
    // Static, so the maker below needs no capture. It is set to 0 separately because a static
    // keeps its value when the test is repeated in one process.
    static int made = 0;
    made = 0;
    WindowMakers.Island = [](QWidget* owner, QWidget*) {
        ++made;
        return new QWidget(owner);
    };
    main->navBar->SetActivePanel(3);
    EXPECT_EQ(main->navBar->ActivePanel(), 0);
    EXPECT_TRUE(IslandInstance.isNull()) << "the window of a refused change is freed";
    Read({{kEdab01, QString()}});
    main->navBar->SetActivePanel(3);
    ASSERT_EQ(main->navBar->ActivePanel(), 3);
    EXPECT_FALSE(IslandInstance.isNull());
    // The maker ran once for the refused change and once for the permitted one, so the window is
    // made before the veto is known and has to be freed afterwards.
    EXPECT_EQ(made, 2) << "made again for the panel that opens, not kept from before the reading";
}

TEST_F(Navigation, LoadedExchangesListAndSelectEachExchange)
{
    // Both exchanges have the same .THF name, one read from disk and one from an archive, so they
    // can be told apart only by position and not by name.
    Read({{kEdab01, QString()}, {QStringLiteral("E000AB01.THF"), kAb01Archive}});
    ASSERT_GT(ModelEntities().size(), 0);
    main->navBar->SetActivePanel(1);
    ASSERT_EQ(main->navBar->ActivePanel(), 1);
    ASSERT_EQ(main->cbFicTHF->count(), 3);
    EXPECT_EQ(main->cbFicTHF->itemText(0), QStringLiteral("<Tous les fichiers (2)>"));
    EXPECT_EQ(main->cbFicTHF->itemText(1), kEdab01);
    EXPECT_EQ(main->cbFicTHF->itemText(2), QStringLiteral("E000AB01.THF"));
    EXPECT_EQ(main->cbFicTHF->currentIndex(), 0);
    QStringList all;
    main->Reader->ListLots(all, -1);
    EXPECT_EQ(main->Memo2->toPlainText(), all.join(u'\n'));
    EXPECT_TRUE(main->Memo2->toPlainText().startsWith(QStringLiteral("----- 1/2")));

    // Exchange 1 (the second): exactly the entities of LOT 1.
    emit main->cbFicTHF->activated(2);
    main->cbFicTHF->hidePopup();
    QSet<LcHandle> lotOne;
    for (LcHandle e : ModelEntities())
        if (EntGetXData(e, QStringLiteral("LOT")) == QLatin1String("1"))
            lotOne << e;
    // Without this check two empty sets would count as a match.
    ASSERT_FALSE(lotOne.isEmpty());
    EXPECT_EQ(Selected(), lotOne);
    QStringList one;
    main->Reader->ListLots(one, 1);
    EXPECT_EQ(main->Memo2->toPlainText(), one.join(u'\n'));
    // The heading counts from 1, so lot 1 appears as 2/2.
    EXPECT_TRUE(main->Memo2->toPlainText().startsWith(QStringLiteral("----- 2/2")));
    EXPECT_EQ(InfoFollowsSelection, 1);

    // The first item lists every exchange and selects nothing.
    emit main->cbFicTHF->activated(0);
    main->cbFicTHF->hidePopup();
    EXPECT_TRUE(Selected().isEmpty());
    EXPECT_EQ(main->Memo2->toPlainText(), all.join(u'\n'));
}

TEST_F(Navigation, CoordinatePanelSelectsTheExchangesSystem)
{
    Read({{kEdab01, QString()}});
    ASSERT_FALSE(main->Reader->DataSystem.isEmpty());
    const QString label = ProjectionName(main->Reader->DataSystem, 0);
    // An empty label would make the contains() check below true for any item.
    ASSERT_FALSE(label.isEmpty());
    main->navBar->SetActivePanel(2);
    EXPECT_EQ(main->navBar->ActivePanel(), 2);
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
    // The item's text holds more than the label, as the list shows a prefix before the separator,
    // so contains() is used and not equality.
    EXPECT_TRUE(main->cbSysSource->currentText().contains(label)) << qPrintable(main->cbSysSource->currentText());
    EXPECT_EQ(main->cbSysDest->currentIndex(), 0);
    EXPECT_EQ(V->Conversion.GetSourceSystem(), label);
}

TEST_F(Navigation, ChangingTheSourceSystemOfLoadedDataAsksFirst)
{
    Read({{kEdab01, QString()}});
    main->navBar->SetActivePanel(2);
    const QString label = ProjectionName(main->Reader->DataSystem, 0);
    const int exchangeItem = main->cbSysSource->currentIndex();
    const QString question = QStringLiteral(
        "ATTENTION vous changez le Système d'origine des données\nVoulez vous quand même le modifier ?");

    // The answer has to be queued before the signal, since the question is asked and answered
    // inside the emit.
    messages.Answer(platform::mrNo);
    // Imitates the user's choice, where the list already shows the new item when activated
    // arrives. After No the handler must therefore set the item back as well as leave the
    // conversion alone.
    main->cbSysSource->setCurrentIndex(0);
    emit main->cbSysSource->activated(0);
    EXPECT_EQ(messages.Texts(), QStringList{question});
    EXPECT_EQ(main->cbSysSource->currentIndex(), exchangeItem);
    EXPECT_EQ(V->Conversion.GetSourceSystem(), label);

    messages.Answer(platform::mrYes);
    main->cbSysSource->setCurrentIndex(0);
    emit main->cbSysSource->activated(0);
    // The messages add up over the test: one question for each of the two attempts.
    EXPECT_EQ(messages.Texts().size(), 2);
    EXPECT_EQ(V->Conversion.GetSourceSystem(), QStringLiteral("WGS84"));
}

TEST_F(Navigation, IslandWindowLivesWhilePanel3Shows)
{
    static QList<QWidget*> panels;
    panels.clear();
    WindowMakers.Island = [](QWidget* owner, QWidget* panel) {
        panels << panel;
        return new QWidget(owner);
    };
    Read({{kEdab01, QString()}});
    main->navBar->SetActivePanel(3);
    ASSERT_EQ(main->navBar->ActivePanel(), 3);
    ASSERT_FALSE(IslandInstance.isNull());
    // A QPointer turns null when its widget is destroyed, so it shows that this very window is
    // gone even after another takes its place.
    QPointer<QWidget> first = IslandInstance.data();
    EXPECT_EQ(panels, QList<QWidget*>{main->navRecon});
    main->navBar->SetActivePanel(4);
    // Checked without running the event loop, so leaving the panel has to delete the window at
    // once; a deleteLater() would not have taken effect yet.
    EXPECT_TRUE(first.isNull());
    main->navBar->SetActivePanel(3);
    EXPECT_FALSE(IslandInstance.isNull());
    EXPECT_EQ(panels.size(), 2) << "a new window each time";
    // The second way the window goes: the close query frees it while panel 3 is still active.
    main->FormCloseQuery();
    EXPECT_TRUE(IslandInstance.isNull());
}

TEST_F(Navigation, NewAnsweredNoKeepsEverythingButShowsPanel0)
{
    Read({{kEdab01, QString()}});
    const int entities = ModelEntities().size();
    main->navBar->SetActivePanel(1);
    ASSERT_EQ(main->navBar->ActivePanel(), 1);
    messages.Answer(platform::mrNo);
    // Goes through the action, as the menu does, whereas the tests below call the slot directly.
    main->FicNew->trigger();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("On efface les données en cours ?")});
    EXPECT_EQ(main->navBar->ActivePanel(), 0);
    EXPECT_EQ(ModelEntities().size(), entities);
    EXPECT_EQ(main->Reader->ExchangePaths.size(), 1);
    // The heading and the one exchange are still listed, so No gives up nothing but the open
    // panel.
    EXPECT_EQ(main->cbFicTHF->count(), 2);
}

TEST_F(Navigation, NewAnsweredYesEmptiesDrawingReaderAndPanels)
{
    Read({{kEdab01, QString()}});
    ASSERT_EQ(main->windowTitle(), QStringLiteral("Velquen Lecture : E000AB01.THF   1/1"));
    // The fields are filled first, so that finding them empty afterwards proves they were cleared.
    main->Memo1->setPlainText(QStringLiteral("x"));
    main->MemoGeo->setPlainText(QStringLiteral("x"));
    main->clbInfo->addItem(QStringLiteral("x"));
    messages.Answer(platform::mrYes);
    // Has to exist before the call, because the dialog blocks inside FicNewExecute until it is
    // closed.
    ModalWatcher dialogs(ModalWatcher::Close); // the selection dialog that follows
    main->FicNewExecute();
    EXPECT_EQ(dialogs.seen, 1);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("On efface les données en cours ?")});
    EXPECT_TRUE(ModelEntities().isEmpty());
    EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty());
    EXPECT_EQ(main->Reader->Classes.Count(), 0);
    // The same values as after construction: emptying the drawing must not lose the settings made
    // at start-up.
    EXPECT_EQ(lcPropGetInt(V->GetDrawing(), LC_PROP_DRW_VALUE_429), 35);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(V->GetDrawing(), LC_PROP_DRW_REAL_430), 2.0);
    EXPECT_FALSE(V->GetView().GetGridVisible());
    for (QPlainTextEdit* memo : {main->Memo1, main->MemoGeo, main->Memo2})
        EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_EQ(main->clbInfo->count(), 0);
    EXPECT_EQ(main->cbFicTHF->count(), 0);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Velquen_4 :   Sans Nom  ")) << "the read exchange is gone";
}

// With nothing to lose the question is skipped. No answer is queued, and the list of messages
// stays empty.
TEST_F(Navigation, NewWithNothingLoadedAsksNothing)
{
    ModalWatcher dialogs(ModalWatcher::Close);
    main->FicNewExecute();
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(dialogs.seen, 1) << "straight to the selection dialog";
}

} // namespace
