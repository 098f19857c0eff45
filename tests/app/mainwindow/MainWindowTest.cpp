// MainWindowTest.cpp: the main window's construction read back from the
// engine and the widgets: caption, engine settings, the engine window in
// Panel1 and the property window in PanProp following the layout, the
// navigation bar, the status bar, the coordinate-system lists, the legacy
// settings files, the help and the About box.
#include "tests/app/AppFixture.h"

#include "app/mainwindow/AboutBox.h"
#include "app/mainwindow/NavBar.h"
#include "drawing/binding/EngineIds.h"
#include "edigeo/Reader.h"
#include "edigeo/representation/Aspect.h"
#include "platform/Shell.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

#include <algorithm>

namespace {

using namespace apptest;

using MainWindow = MainWindowTest;

// The fixture has already built the window, so the body only reads back what construction left
// behind.
TEST_F(MainWindow, CaptionOfAFreshStart)
{
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Velquen_4 :   Sans Nom  "));
    // The global MainForm must be this same object, not just some main window.
    EXPECT_EQ(MainForm, main.get());
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(ApplicationHelpFile.endsWith(QStringLiteral("/Velquen.hlp")));
    // Together with the line above this fixes that ProgramFolder() ends in a slash, so a file name
    // is appended to it directly. The help tests below rely on the same form.
    EXPECT_EQ(ApplicationHelpFile, ProgramFolder() + QStringLiteral("Velquen.hlp"));
}

// The drawing values 35 and 2.0 and the hidden grid are expected again after "Nouveau" in
// NavigationTest.cpp, so a changed start value has to be changed in both places.
TEST_F(MainWindow, DrawingAndEngineSettingsOfTheConstruction)
{
    const LcHandle drawing = V->GetDrawing();
    EXPECT_EQ(lcPropGetInt(drawing, LC_PROP_DRW_VALUE_429), 35);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(drawing, LC_PROP_DRW_REAL_430), 2.0);
    // The three switches are read with handle 0 instead of the drawing's handle, unlike the two
    // values above.
    EXPECT_EQ(lcPropGetBool(0, LC_PROP_G_SWITCH_65), 0);
    EXPECT_EQ(lcPropGetBool(0, LC_PROP_G_SWITCH_61), 0);
    EXPECT_EQ(lcPropGetBool(0, LC_PROP_G_SWITCH_42), 1);
    EXPECT_FALSE(V->GetView().GetGridVisible());
    EXPECT_EQ(V->Owner, main.get());
    EXPECT_EQ(lcPropGetInt(V->GetModelSpace(), LC_PROP_BLOCK_ENTITY_COUNT), 0);
}

// Geometry is compared three times: after showing, after a resize of the window and after a
// splitter move. The frame is a child of Panel1, so filling the panel means that its geometry
// equals the panel's own rect().
TEST_F(MainWindow, EngineWindowFillsPanel1AndFollowsTheLayout)
{
    QWidget* frame = EngineFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), main->Panel1);
    ShowMain();
    EXPECT_EQ(frame->geometry(), main->Panel1->rect());
    main->showNormal();
    main->resize(900, 640);
    // Handling the resize can post further layout events, so a second pass delivers what the first
    // one queued.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(frame->geometry(), main->Panel1->rect());
    // A move of the splitter resizes the navigation bar, which resizes the view.
    main->AdvSplitter1->setSizes({320, main->AdvSplitter1->width() - 320});
    QApplication::processEvents();
    EXPECT_EQ(frame->geometry(), main->Panel1->rect());
    // Guards the comparison above: two rectangles squeezed to nothing would be equal as well.
    EXPECT_GT(frame->width(), 100);
}

TEST_F(MainWindow, PropertyWindowLiesInThePropertyPanel)
{
    QWidget* properties = main->PanProp->findChild<QWidget*>(QStringLiteral("velcadPropertyWindow"));
    ASSERT_NE(properties, nullptr);
    EXPECT_NE(PropWnd.GetHandle(), 0u);
    EXPECT_EQ(main->PanProp->width(), 185);
    // The main window is not shown yet, so isVisible() would be false for any child. isVisibleTo()
    // asks whether the panel would appear together with its window.
    EXPECT_FALSE(main->PanProp->isVisibleTo(main.get()));
    // The panel starts hidden and has to be shown before its layout can be measured. FormResize is
    // then called directly, so the check does not depend on a resize event arriving.
    main->PanProp->show();
    ShowMain();
    main->FormResize();
    // The window starts 20 pixels down and is 30 shorter than the panel, which leaves 10 free
    // below it. In a panel 500 high it runs from 20 to 490.
    EXPECT_EQ(properties->geometry(),
              QRect(0, 20, main->PanProp->width(), main->PanProp->height() - 30));
}

// Sizes, timer and panel order are read before the window is shown. The bar's width of 250 is read
// after ShowMain, once the splitter has laid out its children.
TEST_F(MainWindow, LayoutAndNavigationBar)
{
    EXPECT_EQ(main->dTop->height(), 44);
    EXPECT_EQ(main->AdvToolBar2->parentWidget(), main->dTop);
    EXPECT_FALSE(main->PanelJauge->isVisibleTo(main.get()));
    EXPECT_EQ(main->Jauge->width(), 280);
    EXPECT_FALSE(main->gTimer->isActive());
    EXPECT_EQ(main->gTimer->interval(), 100);
    // An assertion that stops the test, because the loop below indexes the five panels.
    ASSERT_EQ(main->navBar->Count(), 5);
    const QStringList captions{QStringLiteral("Informations"), QStringLiteral("Fichiers chargés"),
                               QStringLiteral("Système de Coordonnées"), QStringLiteral("Reconnaissance d'Ilôts"),
                               QStringLiteral("Outils")};
    // The order is part of the contract: the panel numbers 1 to 4 passed to SetActivePanel in
    // NavigationTest.cpp are positions in this list.
    const QList<QWidget*> panels{main->navInfo, main->navTHF, main->navCoord, main->navRecon, main->navTools};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(main->navBar->Caption(i), captions[i]);
        EXPECT_EQ(main->navBar->Panel(i), panels[i]);
    }
    EXPECT_EQ(main->navBar->ActivePanel(), 0);
    EXPECT_EQ(main->navBar->CollapsedCaption(), QStringLiteral("Informations"));
    ShowMain();
    EXPECT_EQ(main->AdvSplitter1->widget(0), main->navBar);
    EXPECT_EQ(main->navBar->width(), 250);
}

TEST_F(MainWindow, CollapsingTheBarShowsTheActivePanelsCaptionAndAClickExpandsIt)
{
    ShowMain();
    // The opposite text is set first, so that "Activer" below can only come from the collapse and
    // not from the start-up text.
    main->bActive->setText(QStringLiteral("Désactiver"));
    main->navBar->SetCollapsed(true);
    EXPECT_TRUE(main->navBar->Collapsed());
    EXPECT_EQ(main->bActive->text(), QStringLiteral("Activer"));
    EXPECT_EQ(main->navBar->CollapsedCaption(), QStringLiteral("Informations"));
    // The signal is emitted directly in place of a click. NavBarTest.cpp covers the other half,
    // that a click on the collapsed button raises it.
    emit main->navBar->collapsedClick();
    EXPECT_FALSE(main->navBar->Collapsed());
}

TEST_F(MainWindow, PanelControlsCarryTheirNames)
{
    // The lookup goes by Qt object name, not by C++ member, so a control whose member exists but
    // whose object name is missing or misspelt fails here. The name is printed to tell which one.
    for (const char* name : {"bActive", "clbInfo", "zSelect", "zAuto", "pcInfo", "tsInfo", "tsGeometrie", "Memo1",
                             "MemoGeo", "cbFicTHF", "Memo2", "cbSysSource", "cbSysDest", "ckConvert", "Button17",
                             "navInfo", "navTHF", "navCoord", "navRecon", "navTools"})
        EXPECT_NE(main->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(main->bActive->text(), QStringLiteral("Activer"));
    EXPECT_EQ(main->clbInfo->height(), 124);
    // A tool button with a default action takes its text, icon and enabled state from that action,
    // so it is enough to compare the action's identity.
    EXPECT_EQ(main->zSelect->defaultAction(), main->ZoomSelect);
    EXPECT_EQ(main->pcInfo->tabText(0), QStringLiteral("Informations"));
    EXPECT_EQ(main->pcInfo->tabText(1), QStringLiteral("Géométrie"));
    EXPECT_EQ(main->ckConvert->text(), QStringLiteral("Affiche les coordonnées"));
    EXPECT_EQ(main->Button17->text(), QStringLiteral("Convertir tout le dessin"));
    EXPECT_EQ(main->bDeselectTHF->defaultAction(), main->MenuDeselect);
}

// Item 0 is WGS84 with data -2, and the library's systems follow from item 1 with data counted
// from 0. The data is therefore not the list position: item 1 holds 0. With 3 library systems the
// list has 4 items.
TEST_F(MainWindow, CoordinateListsHoldWgs84ThenTheLibrarysSystems)
{
    for (QComboBox* list : {main->cbSysSource, main->cbSysDest}) {
        // Stops the test if no library system was listed, since item 1 is read below.
        ASSERT_GT(list->count(), 1);
        EXPECT_EQ(list->itemText(0), QStringLiteral("WGS84 _ Longitude Latitude"));
        EXPECT_EQ(list->itemData(0).toInt(), -2);
        EXPECT_EQ(list->itemData(1).toInt(), 0);
        EXPECT_TRUE(list->itemText(1).contains(QStringLiteral("  _ "))) << qPrintable(list->itemText(1));
        EXPECT_EQ(list->count(), V->Conversion.GetSystemCount() + 1);
    }
}

TEST_F(MainWindow, StatusBarHasThreePanelsAndIgnoresOthers)
{
    cMainStatusBar* bar = main->stBar;
    EXPECT_EQ(bar->Panel(0)->width(), 200);
    // The coordinate-system panel is 100 pixels wide unless its text needs more.
    EXPECT_EQ(bar->Panel(1)->width(), std::max(100, bar->Panel(1)->sizeHint().width()));
    // The text must fit the area inside the label's frame and margins, which is narrower than the
    // label itself.
    EXPECT_GE(bar->Panel(1)->contentsRect().width(),
              bar->Panel(1)->fontMetrics().horizontalAdvance(bar->PanelText(1)));
    EXPECT_EQ(bar->Panel(2)->width(), 100);
    EXPECT_EQ(bar->PanelText(1), QStringLiteral("SYSTEME COORD"));
    EXPECT_TRUE(bar->Panel(1)->alignment() & Qt::AlignHCenter);
    // The text goes through ccVec and not through the bar, so this also checks that the two are
    // connected. Panels are numbered 0 to 2; 3 and -1 must pass without effect.
    ccVec::SetStatusText(2, QStringLiteral("Lecture"));
    ccVec::SetStatusText(3, QStringLiteral("ignoré"));
    ccVec::SetStatusText(-1, QStringLiteral("ignoré"));
    EXPECT_EQ(bar->PanelText(2), QStringLiteral("Lecture"));
    EXPECT_EQ(bar->Panel(2)->width(), 100);
    const QString longName = QStringLiteral("RGF93 / Lambert-93 (Conique Conforme 9 zones)");
    ccVec::SetStatusText(2, longName);
    // A text wider than the 100 pixels widens its panel instead of being cut, while "Lecture"
    // above left the width at 100.
    EXPECT_GE(bar->Panel(2)->contentsRect().width(), bar->Panel(2)->fontMetrics().horizontalAdvance(longName));
    EXPECT_EQ(bar->Panel(3), nullptr);
    // Starts at -1, which is no panel number, so a signal that never comes cannot look like a
    // click on a panel.
    int clicked = -1;
    QObject::connect(bar, &cMainStatusBar::panelClick, [&clicked](int panel) { clicked = panel; });
    ShowMain();
    // Sending the release alone is enough to raise panelClick. sendEvent delivers it before
    // returning, so the event may live on the stack.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar->Panel(1), &release);
    EXPECT_EQ(clicked, 1);
}

TEST_F(MainWindow, ReaderFollowsTheMainWindowsCaptionAndStartsEmpty)
{
    ASSERT_NE(EdigeoReader, nullptr);
    // The window holds the reader, and the global is a plain pointer to the same object.
    EXPECT_EQ(EdigeoReader, main->Reader.get());
    EXPECT_EQ(EdigeoReader->ProgressFeedback->MainWindow, main.get());
    EXPECT_TRUE(EdigeoReader->ExchangePaths.isEmpty());
    EXPECT_FALSE(EdigeoReader->ObjectNames.isEmpty()) << "the nomenclature of the program folder";
    EXPECT_NE(EdigeoReader->BatchWindow, nullptr) << "the batch window of the batch folder";
    // Of the three captions the last one becomes the window title. The first two differ from it,
    // so a mix-up of the arguments would show.
    EdigeoReader->ProgressFeedback->SetCaptions(QStringLiteral("Lecture de : E000AB01.THF   1/1"),
                                                QStringLiteral("E000AB01.THF   1/1"),
                                                QStringLiteral("Velquen Lecture : E000AB01.THF   1/1"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Velquen Lecture : E000AB01.THF   1/1"));
}

// ---- Legacy parameter files, moved only to a free name

struct LegacyCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    bool oldFile;
    bool newFile;
};

// Runs one test body over the combinations of an older and a newer settings file. The files are
// laid out in BeforeMainWindow, because the move and the seeding belong to the window's
// construction and are over when the body starts.
class LegacyFiles : public MainWindowTest, public ::testing::WithParamInterface<LegacyCase> {
protected:
    void BeforeMainWindow() override
    {
        // The removal comes before the writes, so in the "BothStay" case the new file is deleted
        // and then written again as "new". With neither flag set the folder is left as it was.
        for (const auto& [from, to] : kFiles) {
            // Start-up seeds no default set over an older one: a folder
            // with the older file has no new one.
            if (GetParam().oldFile)
                QFile::remove(SettingsFolder + to);
            // The differing contents "old" and "new" let the test body tell which file ended up
            // under the new name, not just that one exists.
            if (GetParam().oldFile)
                WriteFile(SettingsFolder + from, "old");
            if (GetParam().newFile)
                WriteFile(SettingsFolder + to, "new");
        }
    }
    // Pairs of older name and newer name, shared by the preparation and the test body. The leading
    // slash is needed because they are appended to folder names without one.
    static inline const std::pair<QString, QString> kFiles[] = {
        {QStringLiteral("/ParamMIFMID.INI"), QStringLiteral("/ParamMIFMID.MFI")},
        {QStringLiteral("/ParamSHAPE.INI"), QStringLiteral("/ParamSHAPE.SHI")}};
};

TEST_P(LegacyFiles, AreMovedOnlyToAFreeName)
{
    const LegacyCase& c = GetParam();
    for (const auto& [from, to] : kFiles) {
        // True for just one of the four cases, {true, false}. With both files present the older
        // one must stay beside the newer one, as a move would overwrite the user's newer settings.
        const bool moved = c.oldFile && !c.newFile;
        EXPECT_EQ(QFileInfo::exists(SettingsFolder + from), c.oldFile && !moved) << qPrintable(from);
        // Without either, the shipped default set is seeded.
        EXPECT_TRUE(QFileInfo::exists(SettingsFolder + to)) << qPrintable(to);
        if (!c.oldFile && !c.newFile) {
            // The shipped file is found in the folder "general" below the program folder, for
            // example general/ParamMIFMID.MFI, and must be copied unchanged.
            EXPECT_EQ(ReadFile(SettingsFolder + to), ReadFile(ProgramFolder() + QStringLiteral("general") + to));
        }
        if (moved) {
            EXPECT_EQ(ReadFile(SettingsFolder + to), QByteArray("old"));
        }
        if (c.newFile) {
            EXPECT_EQ(ReadFile(SettingsFolder + to), QByteArray("new"));
        }
    }
}

// The lambda puts the case name in place of the running index, giving for example
// AreMovedOnlyToAFreeName/OldOnlyIsMoved in the report.
INSTANTIATE_TEST_SUITE_P(Construction, LegacyFiles,
                         ::testing::Values(LegacyCase{"OldOnlyIsMoved", true, false},
                                           LegacyCase{"NewOnlyStays", false, true},
                                           LegacyCase{"BothStay", true, true},
                                           LegacyCase{"NeitherGetsTheDefault", false, false}),
                         [](const ::testing::TestParamInfo<LegacyCase>& info) { return std::string(info.param.name); });

// ---- Help and About

TEST_F(MainWindow, HelpWithoutItsFileSaysSo)
{
    // The click also switches ApplicationHelpFile from the .hlp name set at start-up to the .chm
    // name, whether or not that file exists.
    main->Aide3Click();
    const QString help = ProgramFolder() + QStringLiteral("Velquen.chm");
    EXPECT_EQ(ApplicationHelpFile, help);
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("Aide indisponible : fichier ") + help + QStringLiteral(" introuvable")});
}

// A plain TEST that builds its own surroundings, because the .chm file has to lie in a copy of the
// program folder before the window is created.
TEST(MainWindowHelp, HelpWithItsFileIsOpenedOnce)
{
    platform::ScriptedMessages messages;
    UserFoldersScope folders;
    InstallWindowMakers();
    ProgramFolderCopy program;
    WriteFile(program.File(QStringLiteral("Velquen.chm")), "ITSF");
    folders.Setup();
    // A global that outlives this test, so it is put back to 0 below.
    BatchEntryRunning = 1;
    QList<QUrl> opened;
    // The handler takes the place of the desktop's and records the address, so no help viewer
    // starts. It refers to the local list and must be removed before that list goes out of scope.
    platform::SetShellOpenHandler([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    {
        // The inner block destroys the window while the handler and the batch flag are still in
        // place.
        TMainForm main;
        main.Aide3Click();
        // The engine's help event goes the same way.
        ASSERT_NE(WorkspaceServices.Help, nullptr);
        WorkspaceServices.Help->ShowContext(1020);
    }
    platform::SetShellOpenHandler({});
    BatchEntryRunning = 0;
    const QUrl file = QUrl::fromLocalFile(program.File(QStringLiteral("Velquen.chm")));
    // One entry per request: the menu click and the engine's event each open the file once. The
    // context number 1020 leaves no trace in the address.
    EXPECT_EQ(opened, (QList<QUrl>{file, file}));
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
}

// The prototype the representation window loads at start-up is the
// program's own file: the engine's recent files do not list it.
TEST_F(MainWindow, TheSeededPrototypeIsNoRecentFile)
{
    ASSERT_NE(Aspect, nullptr);
    ASSERT_TRUE(Aspect->PrototypePath.endsWith(QStringLiteral("proto.lcd")));
    const QSettings engine(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                               + QStringLiteral("/Velquen/velcad.ini"),
                           QSettings::IniFormat);
    const QStringList recent = engine.value(QStringLiteral("Files/Recent")).toStringList();
    // The comparison is by exact text, so the prototype's path is first made absolute.
    EXPECT_FALSE(recent.contains(QFileInfo(Aspect->PrototypePath).absoluteFilePath())) << recent.join(u' ').toStdString();
}

TEST_F(MainWindow, AboutBoxTexts)
{
    QStringList seen;
    // The callback runs while the box is open. It has to press OK itself, since APropos1Click
    // returns only after the box is closed.
    ModalWatcher watcher([&seen](QWidget* window) {
        auto* box = qobject_cast<TAboutBox1*>(window);
        if (!box)
            return;
        seen << box->windowTitle() << box->Version->text() << box->ProductName->text();
        QList<QLabel*> labels = box->findChildren<QLabel*>();
        // Picks out the captions ending in a colon, which leaves the version and product labels
        // from being listed twice.
        for (QLabel* label : labels)
            if (label->text().endsWith(u':'))
                seen << label->text();
        box->OKButton->click();
    });
    main->APropos1Click();
    EXPECT_EQ(watcher.seen, 1);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("A propos"), QStringLiteral("Version  4.2.2"),
                                 QStringLiteral("Velquen_4"), QStringLiteral("WEB :"), QStringLiteral("E-Mail :")}));
}

} // namespace
