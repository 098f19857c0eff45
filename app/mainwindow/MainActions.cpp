// MainActions.cpp: the actions of the main window (one table: caption, hint,
// help context, handler), its main menu, the pop-up menu of the drawing
// area, the toolbar of the top dock and the buttons of the navigation panels.
//
// Each action carries its help context as the property "HelpContext" and,
// when it runs an engine command, that command's number as its data. An
// action without handler is disabled.
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/NavBar.h"

#include "drawing/binding/EngineIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantMap>

namespace {

using Handler = void (TMainForm::*)();

// One row is all that BuildActions needs to make one action. The texts are UTF-8 literals:
// captions and hints may hold accents, while the name is read as Latin-1 and so has to stay plain
// ASCII.
struct stActionRow {
    // Names the field of the window that receives the action, not an action itself, so the table
    // can be constant and exist before any window does.
    QAction* TMainForm::*member;
    const char* name;
    const char* caption;
    const char* hint;
    // Stored on the action even when it is 0, so whoever reads "HelpContext" has to treat 0 as no
    // help, not expect the property to be absent.
    int help;          // 0: none
    Handler handler;   // nullptr: the action has no handler and is disabled
    // Only recorded as the action's data; it runs nothing. The handler names the command a second
    // time: ZAll carries LC_CMD_ZOOM_EXTENTS here and ZAllExecute passes the same constant to
    // RunEngineCommand, so a change has to be made in both places.
    int engineCommand; // 0: none
    // Applies wherever the action is used, since menus and toolbars share the one QAction: tGXT,
    // false here, is hidden both in the export menu and on the toolbars.
    bool visible;
};

// The order of the rows decides only the order of creation; menus and toolbars set their own. An
// action that the other Build methods use needs a row here, because the loop over this table is
// what fills the window's pointers.
const stActionRow kActions[] = {
    {&TMainForm::FicNew, "FicNew", "&Nouveau", "Nouveau transfert", 1040, &TMainForm::FicNewExecute, 0, true},
    {&TMainForm::FicAjoute, "FicAjoute", "&Ajoute", "Ajoute un fichier à la sélection", 1040,
     &TMainForm::FicAjouteExecute, 0, true},
    {&TMainForm::FicListeThf, "FicListeThf", "&Liste des THF", "Liste des fichiers THF lus", 0,
     &TMainForm::FicListeThfExecute, 0, true},
    {&TMainForm::FicQuitte, "FicQuitte", "&Quitter", "", 0, &TMainForm::FicQuitteExecute, 0, true},
    {&TMainForm::FicSaveDXF, "FicSaveDXF", "&Sauve DXF", "", 0, &TMainForm::FicSaveDXFExecute, 0, false},
    {&TMainForm::ZAll, "ZAll", "Zoom &etendu", "Zoom étendu", 1020, &TMainForm::ZAllExecute, LC_CMD_ZOOM_EXTENTS,
     true},
    {&TMainForm::Zplus, "Zplus", "Zoom &+", "Zoom Plus", 1020, &TMainForm::ZplusExecute, LC_CMD_ZOOM_401, true},
    {&TMainForm::Zmoins, "Zmoins", "Zoom &-", "Zoom Moins", 1020, &TMainForm::ZmoinsExecute, LC_CMD_ZOOM_402, true},
    {&TMainForm::ZFen, "ZFen", "Zoom &Fenetre", "Zoom Fenètre", 1020, &TMainForm::ZFenExecute, LC_CMD_ZOOM_WINDOW,
     true},
    {&TMainForm::ZPrev, "ZPrev", "Zoom &Précédent", "Zoom précédent", 1020, &TMainForm::ZPrevExecute,
     LC_CMD_ZOOM_PREVIOUS, true},
    {&TMainForm::ZoomSelect, "ZoomSelect", "Zoom sur sélection", "Zoom sur la sélection en cours", 1020,
     &TMainForm::ZoomSelectExecute, LC_CMD_ZOOM_SELECTION, true},
    {&TMainForm::MenuDeselect, "MenuDeselect", "&Déselectionne tout", "Supprime la sélection en cours", 0,
     &TMainForm::MenuDeselectExecute, 0, true},
    // Its handler belongs to the information panel, which connects it.
    {&TMainForm::MenuInfo, "MenuInfo", "&Informations", "Affiche les information des objets sélectionnés", 4000,
     nullptr, 0, true},
    {&TMainForm::OutilPref, "OutilPref", "&Préférences", "Prférences pour le dessin", 0, &TMainForm::OutilPrefExecute,
     0, true},
    {&TMainForm::OTableLayer, "OTableLayer", "Table des Layers", "", 0, &TMainForm::OTableLayerExecute,
     LC_CMD_LAYERS, false},
    {&TMainForm::tRepresentation, "tRepresentation", "Représentation", "", 6000, &TMainForm::tRepresentationExecute,
     0, true},
    {&TMainForm::oDistance, "oDistance", "Distance", "Mesure de distances", 0, &TMainForm::oDistanceExecute,
     LC_CMD_DISTANCE, true},
    {&TMainForm::oSurface, "oSurface", "Surface", "Mesure de surfaces", 0, &TMainForm::oSurfaceExecute, LC_CMD_AREA,
     true},
    {&TMainForm::oSelByPoly, "oSelByPoly", "Sélection par une ligne", "Selection des objets traversés par une ligne",
     0, &TMainForm::oSelByPolyExecute, LC_CMD_SELECT_POLYGON, true},
    {&TMainForm::tMIFMID, "tMIFMID", "&MIF-MID", "Transfert au format MIF MID", 2000, &TMainForm::tMIFMIDExecute, 0,
     true},
    {&TMainForm::tShape, "tShape", "Shape file", "Transfert au format Shape File", 3000, &TMainForm::tShapeExecute, 0,
     true},
    {&TMainForm::tDXF, "tDXF", "Fichier DXF / DWG", "Transfert au format DXF / DWG", 3500, &TMainForm::tDXFExecute, 0,
     true},
    {&TMainForm::tVEC, "tVEC", "VEC format", "Enregistrement au forrmat VEC (QRX);", 3510, &TMainForm::tVECExecute, 0,
     true},
    {&TMainForm::tDXFParLot, "tDXFParLot", "DXF par lot", "", 0, &TMainForm::tDXFParLotExecute, 0, true},
    {&TMainForm::tWKT, "tWKT", "GIS - SQL", "", 0, &TMainForm::tWKTExecute, 0, true},
    {&TMainForm::tKML, "tKML", "KML", "", 0, &TMainForm::tKMLExecute, 0, true},
    {&TMainForm::tFiltre, "tFiltre", "Filtre d'importation", "", 0, &TMainForm::tFiltreExecute, 0, true},
    {&TMainForm::Modele, "Modele", "Gestion des Modèles ", "", 5000, &TMainForm::ModeleExecute, 0, true},
    {&TMainForm::MLancer, "MLancer", "Lancer l'éxécution", "Lance le traitement d'un Modèle", 5020,
     &TMainForm::MLancerExecute, 0, true},
    // Without handler.
    {&TMainForm::FicSaveDWG, "FicSaveDWG", "Sauve DWG", "", 0, nullptr, 0, false},
    {&TMainForm::ZoomLoupe, "ZoomLoupe", "&Loupe", "", 0, nullptr, 0, true},
    {&TMainForm::ZoomNav, "ZoomNav", "&Navigateur", "", 0, nullptr, 0, true},
    {&TMainForm::zLayerOrdre, "zLayerOrdre", "Gestion Affichage Layer", "", 0, nullptr, 0, false},
    {&TMainForm::Visibilite, "Visibilite", "Sélection visibilité", "", 0, nullptr, 0, true},
    {&TMainForm::TDico, "TDico", "Dico", "", 0, nullptr, 0, true},
    {&TMainForm::oSelByDist, "oSelByDist", "Selection par distance", "", 0, nullptr, 0, true},
    {&TMainForm::oSelBySurf, "oSelBySurf", "Sélection par un polygone", "", 0, nullptr, 0, true},
    {&TMainForm::tGXT, "tGXT", "GEOCONCEPT GXT", "", 0, nullptr, 0, false},
    {&TMainForm::MAssemble, "MAssemble", "Assemble", "", 0, nullptr, 0, true},
    {&TMainForm::AttGest, "AttGest", "Gestion des Attributs", "", 0, nullptr, 0, true},
    {&TMainForm::Aide, "Aide", "Aide", "", 0, nullptr, 0, true},
    {&TMainForm::AideIndex, "AideIndex", "Index de l'Aide", "", 0, nullptr, 0, false},
    {&TMainForm::Action1, "Action1", "Action1", "", 0, nullptr, 0, true},
    {&TMainForm::Action2, "Action2", "Action2", "", 0, nullptr, 0, true},
    {&TMainForm::_CadExec, "_CadExec", "_CadExec", "", 0, nullptr, 0, true},
};

// A menu item of its own (no action of the list): enabled, and a hidden
// twin where an entry is hidden in one place only.
QAction* PlainItem(QWidget* menu, const char* name, const QString& caption, const QString& hint = QString())
{
    // Adding an action to a widget does not hand over ownership, so the menu is made its parent
    // here and frees it.
    auto* item = new QAction(caption, menu);
    item->setObjectName(QString::fromLatin1(name));
    item->setToolTip(hint);
    item->setStatusTip(hint);
    menu->addAction(item);
    return item;
}

// The twin copies the caption, hint and enabled state once and does not follow later changes of
// the original. Hiding the original instead would also remove it from the "Affichage" menu, which
// holds the same object.
QAction* HiddenTwin(QWidget* container, const char* name, const QAction* action)
{
    // Qt answers toolTip() with the caption, without its "&", when no hint was set: ZoomLoupe has
    // an empty hint, so its twin gets "Loupe" as tool tip and status tip.
    QAction* twin = PlainItem(container, name, action->text(), action->toolTip());
    twin->setEnabled(action->isEnabled());
    twin->setVisible(false);
    return twin;
}

} // namespace

// Has to run before BuildMenus, BuildToolBar, BuildNavigationButtons and ConnectInfoPanel, which
// all use the action pointers set here.
void TMainForm::BuildActions()
{
    // A plain object that owns the actions of the table. Being a child of the window, it frees
    // them with it, whichever menus or bars show them.
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    for (const stActionRow& row : kActions) {
        auto* action = new QAction(QString::fromUtf8(row.caption), ActionList1);
        action->setObjectName(QString::fromLatin1(row.name));
        action->setToolTip(QString::fromUtf8(row.hint));
        action->setStatusTip(QString::fromUtf8(row.hint));
        action->setProperty("HelpContext", row.help);
        // Without a command the data stays an invalid QVariant, so an action with no engine
        // command can be told from one that has a number.
        if (row.engineCommand != 0)
            action->setData(row.engineCommand);
        action->setVisible(row.visible);
        // The enabled state follows from the handler alone: giving a row a handler is enough to
        // enable its action.
        action->setEnabled(row.handler != nullptr);
        if (row.handler) {
            const Handler handler = row.handler;
            // The lambda drops the "checked" argument of the signal, since the handlers take none.
            // With the window as context, the connection ends when the window is destroyed.
            connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        }
        // Writes the pointer into the field the row names; for the first row this is the same as
        // FicNew = action.
        this->*row.member = action;
    }
    // The information panel's command checks itself at each use.
    MenuInfo->setCheckable(true);
    // Has to come after the loop, which disabled this action because its row has no handler;
    // ConnectInfoPanel makes the connection.
    MenuInfo->setEnabled(true);
}

// Entries are the shared actions of the table, so enabling or hiding one acts on every place that
// shows it. The order of the addMenu calls is the order of the titles in the menu bar.
void TMainForm::BuildMenus()
{
    QMenu* file = MainMenu1->addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("Fichier1"));
    file->addActions({FicNew, FicAjoute, FicListeThf, FicSaveDXF});
    file->addSeparator();
    file->addAction(FicQuitte);

    QMenu* view = MainMenu1->addMenu(QStringLiteral("&Affichage"));
    view->setObjectName(QStringLiteral("Affichage1"));
    view->addActions({ZAll, Zplus, Zmoins, ZPrev, ZFen});
    view->addSeparator();
    // BuildActions left these three disabled for want of a handler, so they are listed but cannot
    // be chosen.
    view->addActions({Visibilite, ZoomLoupe, ZoomNav});

    QMenu* exports = MainMenu1->addMenu(QStringLiteral("&Export"));
    exports->setObjectName(QStringLiteral("Export1"));
    exports->setToolTip(QStringLiteral("Transfert au format MIF MID"));
    // The title in the menu bar is drawn from the menu's own action, so the status text has to be
    // set there and not on the QMenu.
    exports->menuAction()->setStatusTip(exports->toolTip());
    exports->addActions({tMIFMID, tShape, tDXF, tVEC, tDXFParLot, tWKT, tGXT});
    // Help contexts of menu items that differ from their action's.
    exports->setProperty("HelpContexts", QVariantMap{{QStringLiteral("tMIFMID"), 2010}});

    QMenu* batch = MainMenu1->addMenu(QStringLiteral("&Traitement Batch"));
    batch->setObjectName(QStringLiteral("TraitementBatch1"));
    batch->setProperty("HelpContext", 5000);
    batch->addAction(Modele);
    PlainItem(batch, "Enchainementdemodles1", QStringLiteral("Enchainement de modèles "),
              QStringLiteral("Gestion de modèles enchainés"));
    batch->addAction(MLancer);
    // Keyed by the action's object name. An action has a single "HelpContext" for all its places,
    // so this map carries the exception: Modele has 5000 in general and 5010 in this menu, while
    // MLancer, not listed, keeps its 5020.
    batch->setProperty("HelpContexts", QVariantMap{{QStringLiteral("Modele"), 5010}});

    QMenu* attributes = MainMenu1->addMenu(AttGest->text());
    attributes->setObjectName(QStringLiteral("GestiondesAttributs1"));
    // Hides the title through the menu's action; the visibility of the QMenu itself concerns only
    // its opened pop-up.
    attributes->menuAction()->setVisible(false);

    QMenu* tools = MainMenu1->addMenu(QStringLiteral("&Outils"));
    tools->setObjectName(QStringLiteral("Outils1"));
    tools->addActions({MenuInfo, OutilPref, tRepresentation});
    PlainItem(tools, "Parametresgnraux1", QStringLiteral("Parametres généraux"));
    PlainItem(tools, "ReconnaissancedIlots1", QStringLiteral("Reconnaissance d'Ilôts"));
    // The menu's way to the KML window: the toolbar's KML action behind it,
    // enabled as it is.
    QAction* kml = PlainItem(tools, "ExportKML1", QStringLiteral("Export KML"), tKML->toolTip());
    // The connection to enabledChanged below reports only later changes, so the present state has
    // to be copied first.
    kml->setEnabled(tKML->isEnabled());
    // Goes through tKML rather than calling tKMLExecute, so both ways in share one path and a
    // disabled tKML starts nothing.
    connect(kml, &QAction::triggered, tKML, &QAction::trigger);
    connect(tKML, &QAction::enabledChanged, kml, &QAction::setEnabled);
    BuildWindowItems(view, tools);

    QMenu* help = MainMenu1->addMenu(QStringLiteral("&Aide"));
    help->setObjectName(QStringLiteral("Aide1"));
    // The help and About items call their methods directly and have no row in the table, so they
    // are enabled from the start without a handler there.
    connect(PlainItem(help, "Aide3", QStringLiteral("Aide")), &QAction::triggered, this, &TMainForm::Aide3Click);
    help->addAction(AideIndex);
    connect(PlainItem(help, "APropos1", QStringLiteral("&A Propos ...")), &QAction::triggered, this,
            &TMainForm::APropos1Click);

    // The pop-up menu of the drawing area; Loupe and Navigateur are hidden
    // here only.
    Popup->addActions({MenuDeselect, MenuInfo, ZAll, ZFen});
    HiddenTwin(Popup, "PopupLoupe", ZoomLoupe);
    HiddenTwin(Popup, "PopupNavigateur", ZoomNav);
}

void TMainForm::BuildToolBar()
{
    // Both bars get the same actions in the same order, so their buttons stay alike in state.
    // OTableLayer, zLayerOrdre and tGXT are invisible by their rows and show no button.
    for (QToolBar* bar : {AdvToolBar2, AdvToolBar1}) {
        bar->addActions({FicNew, FicAjoute, FicListeThf, ZAll, Zmoins, Zplus, ZFen, ZoomSelect, MenuDeselect,
                         OTableLayer, zLayerOrdre, tRepresentation, oDistance, oSurface, tMIFMID, tShape, tDXF,
                         tDXFParLot, tWKT, tVEC, tGXT, tKML});
    }
    // Hidden buttons of the top toolbar.
    const struct {
        const char* name;
        const char* caption;
        void (TMainForm::*click)();
    } hidden[] = {
        {"Button1", "DIC", &TMainForm::Button1Click},
        {"Button5", "SCD", &TMainForm::Button5Click},
        {"Button16", "DEF", &TMainForm::Button16Click},
        {"Button7", "Layer", &TMainForm::Button7Click},
        {"AdvGlowButton29", "Informations", &TMainForm::AdvGlowButton29Click},
    };
    // These actions are children of the bar and not fields of the window, so their object name is
    // the way to find them again. Each keeps its click method connected although it is hidden.
    for (const auto& button : hidden) {
        QAction* action = PlainItem(AdvToolBar2, button.name, QString::fromUtf8(button.caption));
        action->setVisible(false);
        connect(action, &QAction::triggered, this, button.click);
    }
}

// Needs the actions of BuildActions and a navTools that already has its vertical layout, since the
// buttons are added to it without a check.
void TMainForm::BuildNavigationButtons()
{
    // A default action gives the button its caption, tips and enabled state, and a click triggers
    // it, so no click connection is needed here.
    zSelect->setDefaultAction(ZoomSelect);
    bDeselectTHF->setDefaultAction(MenuDeselect);
    const struct {
        const char* name;
        QAction* action;
    } tools[] = {
        {"bDistance", oDistance},       {"bSurface", oSurface},     {"bSelByDist", oSelByDist},
        {"bSelByPoly", oSelByPoly},     {"bSelBySurf", oSelBySurf},
    };
    // The order of the list is the order of the buttons from top to bottom.
    for (const auto& tool : tools) {
        auto* button = new QToolButton(navTools);
        button->setObjectName(QString::fromLatin1(tool.name));
        // The button follows its action: bSelByDist and bSelBySurf are disabled because the rows
        // of oSelByDist and oSelBySurf have no handler.
        button->setDefaultAction(tool.action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The buttons share the full width of the panel but keep their natural height.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        navTools->layout()->addWidget(button);
    }
    // The stretch comes after the last button and takes the height left over, which keeps the
    // buttons together at the top. QLayout has no addStretch, hence the cast; it is unchecked, so
    // the layout of navTools has to remain a QVBoxLayout.
    static_cast<QVBoxLayout*>(navTools->layout())->addStretch(1);
}
