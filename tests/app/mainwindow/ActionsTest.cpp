// ActionsTest.cpp: the main window's actions as the window's table gives
// them (caption, hint, help context, enabled, visible), the orders of the
// main menu, the pop-up menu, the toolbar and the navigation panels'
// buttons, and the engine command each engine action sends.
#include "tests/app/AppFixture.h"

#include "app/mainwindow/NavBar.h"

#include <QVariantMap>

namespace {

using namespace apptest;

// One action as expected, with the two flags kept apart although Qt merges them in isEnabled. A
// help of 0 also stands for an action without a help number, since a missing property reads as 0.
struct ActionRow {
    const char* name;
    const char* caption;
    const char* hint;
    int help;
    bool enabled;
    bool visible;
};

// Written from the window's description, not from the code's table.
const ActionRow kActions[] = {
    {"FicNew", "&Nouveau", "Nouveau transfert", 1040, true, true},
    {"FicAjoute", "&Ajoute", "Ajoute un fichier à la sélection", 1040, true, true},
    {"FicListeThf", "&Liste des THF", "Liste des fichiers THF lus", 0, true, true},
    {"FicQuitte", "&Quitter", "", 0, true, true},
    {"FicSaveDXF", "&Sauve DXF", "", 0, true, false},
    {"ZAll", "Zoom &etendu", "Zoom étendu", 1020, true, true},
    {"Zplus", "Zoom &+", "Zoom Plus", 1020, true, true},
    {"Zmoins", "Zoom &-", "Zoom Moins", 1020, true, true},
    {"ZFen", "Zoom &Fenetre", "Zoom Fenètre", 1020, true, true},
    {"ZPrev", "Zoom &Précédent", "Zoom précédent", 1020, true, true},
    {"ZoomSelect", "Zoom sur sélection", "Zoom sur la sélection en cours", 1020, true, true},
    {"MenuDeselect", "&Déselectionne tout", "Supprime la sélection en cours", 0, true, true},
    {"MenuInfo", "&Informations", "Affiche les information des objets sélectionnés", 4000, true, true},
    {"OutilPref", "&Préférences", "Prférences pour le dessin", 0, true, true},
    {"OTableLayer", "Table des Layers", "", 0, true, false},
    {"tRepresentation", "Représentation", "", 6000, true, true},
    {"oDistance", "Distance", "Mesure de distances", 0, true, true},
    {"oSurface", "Surface", "Mesure de surfaces", 0, true, true},
    {"oSelByPoly", "Sélection par une ligne", "Selection des objets traversés par une ligne", 0, true, true},
    {"tMIFMID", "&MIF-MID", "Transfert au format MIF MID", 2000, true, true},
    {"tShape", "Shape file", "Transfert au format Shape File", 3000, true, true},
    {"tDXF", "Fichier DXF / DWG", "Transfert au format DXF / DWG", 3500, true, true},
    {"tVEC", "VEC format", "Enregistrement au forrmat VEC (QRX);", 3510, true, true},
    {"tDXFParLot", "DXF par lot", "", 0, true, true},
    {"tWKT", "GIS - SQL", "", 0, true, true},
    {"tKML", "KML", "", 0, true, true},
    {"tFiltre", "Filtre d'importation", "", 0, true, true},
    {"Modele", "Gestion des Modèles ", "", 5000, true, true},
    {"MLancer", "Lancer l'éxécution", "Lance le traitement d'un Modèle", 5020, true, true},
    {"FicSaveDWG", "Sauve DWG", "", 0, false, false},
    {"ZoomLoupe", "&Loupe", "", 0, false, true},
    {"ZoomNav", "&Navigateur", "", 0, false, true},
    {"zLayerOrdre", "Gestion Affichage Layer", "", 0, false, false},
    {"Visibilite", "Sélection visibilité", "", 0, false, true},
    {"TDico", "Dico", "", 0, false, true},
    {"oSelByDist", "Selection par distance", "", 0, false, true},
    {"oSelBySurf", "Sélection par un polygone", "", 0, false, true},
    {"tGXT", "GEOCONCEPT GXT", "", 0, false, false},
    {"MAssemble", "Assemble", "", 0, false, true},
    {"AttGest", "Gestion des Attributs", "", 0, false, true},
    {"Aide", "Aide", "", 0, false, true},
    {"AideIndex", "Index de l'Aide", "", 0, false, false},
    {"Action1", "Action1", "", 0, false, true},
    {"Action2", "Action2", "", 0, false, true},
    {"_CadExec", "_CadExec", "", 0, false, true},
};

class Actions : public MainWindowTest, public ::testing::WithParamInterface<ActionRow> {};

// The action is found by object name among the main window's children, then compared field by
// field. FicSaveDXF, enabled but not visible, shows why the flags are combined: isEnabled is
// expected to be false for it.
TEST_P(Actions, AsTheWindowDescribesThem)
{
    const ActionRow& row = GetParam();
    auto* action = main->findChild<QAction*>(QLatin1String(row.name));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QString::fromUtf8(row.caption));
    EXPECT_EQ(action->statusTip(), QString::fromUtf8(row.hint));
    EXPECT_EQ(action->property("HelpContext").toInt(), row.help);
    // Qt disables what it hides; a hidden action with a handler still runs
    // when triggered (EngineCommands.OTableLayer).
    EXPECT_EQ(action->isEnabled(), row.enabled && row.visible);
    EXPECT_EQ(action->isVisible(), row.visible);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, Actions, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<ActionRow>& info) {
                             // A leading underscore is dropped from the test's name, since
                             // GoogleTest advises against underscores there: "_CadExec" runs as
                             // "CadExec". The look-up by object name still uses the full name.
                             std::string name = info.param.name;
                             return name[0] == '_' ? name.substr(1) : name;
                         });

// A walk of a menu or bar: each entry's text, "-" for a separator, a
// "(hidden)" mark for an entry that does not show, a "(menu)" mark for a
// sub-menu.
QStringList Walk(const QList<QAction*>& actions)
{
    QStringList entries;
    // The marks are added in a fixed order, so a hidden sub-menu reads "Gestion des Attributs
    // (menu) (hidden)". Hidden entries stay in the list, so they count in its positions and its
    // size.
    for (const QAction* action : actions) {
        QString entry = action->isSeparator() ? QStringLiteral("-") : action->text();
        if (action->menu())
            entry += QStringLiteral(" (menu)");
        if (!action->isVisible())
            entry += QStringLiteral(" (hidden)");
        entries << entry;
    }
    return entries;
}

// The title is compared whole, with its "&", and the first entry that has a menu and that text
// wins; null when there is none.
QMenu* MenuNamed(const TMainForm& main, const QString& title)
{
    for (QAction* action : main.MainMenu1->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

using Menus = MainWindowTest;

// The bar is walked first, then each menu in the table is found by its title and walked in turn.
// The hidden "Gestion des Attributs" menu is checked in the bar alone.
TEST_F(Menus, MainMenuInItsOrder)
{
    EXPECT_EQ(Walk(main->MainMenu1->actions()),
              (QStringList{"&Fichier (menu)", "&Affichage (menu)", "&Export (menu)", "&Traitement Batch (menu)",
                           "Gestion des Attributs (menu) (hidden)", "&Outils (menu)", "&Aide (menu)"}));
    const std::pair<const char*, QStringList> menus[] = {
        {"&Fichier", {"&Nouveau", "&Ajoute", "&Liste des THF", "&Sauve DXF (hidden)", "-", "&Quitter"}},
        {"&Affichage",
         {"Zoom &etendu", "Zoom &+", "Zoom &-", "Zoom &Précédent", "Zoom &Fenetre", "-", "Sélection visibilité",
          "&Loupe", "&Navigateur", "-", "Fenêtre CAO", "Gestion des Layers"}},
        {"&Export",
         {"&MIF-MID", "Shape file", "Fichier DXF / DWG", "VEC format", "DXF par lot", "GIS - SQL",
          "GEOCONCEPT GXT (hidden)"}},
        {"&Traitement Batch", {"Gestion des Modèles ", "Enchainement de modèles ", "Lancer l'éxécution"}},
        {"&Outils",
         {"&Informations", "&Préférences", "Représentation", "Parametres généraux", "Reconnaissance d'Ilôts",
          "Export KML", "Définitions"}},
        {"&Aide", {"Aide", "Index de l'Aide (hidden)", "&A Propos ..."}},
    };
    for (const auto& [title, entries] : menus) {
        QMenu* menu = MenuNamed(*main, QString::fromUtf8(title));
        ASSERT_NE(menu, nullptr) << title;
        EXPECT_EQ(Walk(menu->actions()), entries) << title;
    }
    QMenu* exports = MenuNamed(*main, QStringLiteral("&Export"));
    EXPECT_EQ(exports->toolTip(), QStringLiteral("Transfert au format MIF MID"));
    // A menu can give an action another help number than the action's own, through a map keyed by
    // object name: tMIFMID has 2000 by itself and 2010 in this menu.
    EXPECT_EQ(exports->property("HelpContexts").toMap().value(QStringLiteral("tMIFMID")).toInt(), 2010);
    QMenu* batch = MenuNamed(*main, QStringLiteral("&Traitement Batch"));
    EXPECT_EQ(batch->property("HelpContext").toInt(), 5000);
    // Modele likewise has 5000 by itself and 5010 here.
    EXPECT_EQ(batch->property("HelpContexts").toMap().value(QStringLiteral("Modele")).toInt(), 5010);
    // Position 1 is "Enchainement de modèles ", by the order checked above.
    const QAction* chains = batch->actions().at(1);
    EXPECT_EQ(chains->statusTip(), QStringLiteral("Gestion de modèles enchainés"));
    EXPECT_TRUE(chains->isEnabled());
}

// Doing nothing is judged by what a handler could show: no message, the same window title, and
// navigation panel 0 active.
TEST_F(Menus, ItemsWithoutActionDoNothing)
{
    QMenu* tools = MenuNamed(*main, QStringLiteral("&Outils"));
    QMenu* batch = MenuNamed(*main, QStringLiteral("&Traitement Batch"));
    const QString before = main->windowTitle();
    // By the order test these are "Parametres généraux", "Reconnaissance d'Ilôts" and
    // "Enchainement de modèles "; an entry inserted before them shifts the positions used here.
    for (QAction* item : {tools->actions().at(3), tools->actions().at(4), batch->actions().at(1)}) {
        EXPECT_TRUE(item->isEnabled()) << qPrintable(item->text());
        item->trigger();
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(main->windowTitle(), before);
    EXPECT_EQ(main->navBar->ActivePanel(), 0);
}

TEST_F(Menus, PopupOfTheDrawingArea)
{
    EXPECT_EQ(Walk(main->Popup->actions()),
              (QStringList{"&Déselectionne tout", "&Informations", "Zoom &etendu", "Zoom &Fenetre",
                           "&Loupe (hidden)", "&Navigateur (hidden)"}));
    // Hidden in the pop-up only.
    EXPECT_TRUE(main->ZoomLoupe->isVisible());
    // With this policy Qt opens no menu by itself but emits a signal with the position, leaving
    // the pop-up to the window's code.
    EXPECT_EQ(main->Panel1->contextMenuPolicy(), Qt::CustomContextMenu);
}

// Hidden buttons are listed as well: 27 entries in the dock's toolbar, the last five of them
// hidden. The second toolbar's 22 equals the number of entries up to "KML".
TEST_F(Menus, ToolbarOfTheTopDock)
{
    EXPECT_EQ(Walk(main->AdvToolBar2->actions()),
              (QStringList{"&Nouveau", "&Ajoute", "&Liste des THF", "Zoom &etendu", "Zoom &-", "Zoom &+",
                           "Zoom &Fenetre", "Zoom sur sélection", "&Déselectionne tout", "Table des Layers (hidden)",
                           "Gestion Affichage Layer (hidden)", "Représentation", "Distance", "Surface", "&MIF-MID",
                           "Shape file", "Fichier DXF / DWG", "DXF par lot", "GIS - SQL", "VEC format",
                           "GEOCONCEPT GXT (hidden)", "KML", "DIC (hidden)", "SCD (hidden)", "DEF (hidden)",
                           "Layer (hidden)", "Informations (hidden)"}));
    // The second toolbar holds the same command buttons, outside the dock.
    EXPECT_EQ(Walk(main->AdvToolBar1->actions()).size(), 22);
    EXPECT_NE(main->AdvToolBar1->parentWidget(), main->dTop);
}

TEST_F(Menus, NavigationPanelButtons)
{
    QStringList tools;
    // findChildren follows the order in which the buttons became children, so this comparison
    // depends on the order of their creation.
    for (QToolButton* button : main->navTools->findChildren<QToolButton*>())
        tools << button->defaultAction()->objectName();
    EXPECT_EQ(tools, (QStringList{"oDistance", "oSurface", "oSelByDist", "oSelByPoly", "oSelBySurf"}));
    // Compared as pointers: the button must carry the very action the window holds, so that it
    // follows that action's state.
    EXPECT_EQ(main->bDeselectTHF->defaultAction(), main->MenuDeselect);
    EXPECT_EQ(main->zSelect->defaultAction(), main->ZoomSelect);
}

// ---- Engine commands

struct EngineRow {
    const char* action;
    int32_t command;
};

// OTableLayer and Button7 send the same 501. OTableLayer is hidden, and triggering it must send
// its command all the same.
const EngineRow kEngineCommands[] = {
    {"ZAll", 403},       {"Zplus", 401},    {"Zmoins", 402},   {"ZFen", 421},
    {"ZPrev", 405},      {"ZoomSelect", 406}, {"OTableLayer", 501}, {"oDistance", 124},
    {"oSurface", 125},   {"oSelByPoly", 126}, {"Button7", 501},
};

class EngineCommands : public MainWindowTest, public ::testing::WithParamInterface<EngineRow> {};

// Triggering goes the whole way from the action to the engine call, where the spy notes window,
// command and parameter. For "ZAll" one call is expected, with V's window, 403 and 0.
TEST_P(EngineCommands, SendTheirNumberToTheDocumentsWindow)
{
    // The spy has to exist before the trigger, or the command would pass unnoted.
    WindowCommandSpy spy;
    auto* action = main->findChild<QAction*>(QLatin1String(GetParam().action));
    ASSERT_NE(action, nullptr);
    action->trigger();
    // The size is asserted, not merely expected, because the lines below read the first call.
    ASSERT_EQ(spy.calls.size(), 1u);
    EXPECT_EQ(spy.calls[0].window, V->GetWindow());
    // Without this, two zero windows would compare equal above.
    EXPECT_NE(V->GetWindow(), 0u);
    EXPECT_EQ(spy.calls[0].command, GetParam().command);
    EXPECT_EQ(spy.calls[0].parameter, 0);
    // Where an action carries data, it must hold the same number; one without data is judged by
    // the spied call alone.
    if (action->data().isValid()) {
        EXPECT_EQ(action->data().toInt(), GetParam().command);
    }
}

// The rows' names are letters and digits, so they serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(MainWindow, EngineCommands, ::testing::ValuesIn(kEngineCommands),
                         [](const ::testing::TestParamInfo<EngineRow>& info) { return std::string(info.param.action); });

} // namespace
