// CadViewActionsTest.cpp: the CAD view window's actions (the table of their
// captions, categories and engine commands, the file operations, the zooms),
// its snap switches and menu, and its nine-panel status bar, on the real
// engine of the main window's document.
#include "tests/app/AppFixture.h"

#include "app/cadview/CadStatusBar.h"
#include "app/cadview/StickyMenu.h"
#include "app/cadview/TouchKeyboard.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/wrappers/DrawingWrappers.h"
#include "drawing/wrappers/TableObjects.h"

#include <QButtonGroup>
#include <QCursor>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

#include <cmath>

namespace {

using namespace apptest;

// Drives the CAD view window's actions, snap switches and status bar, and checks what comes out:
// the commands sent to the engine window, the state of the view, the message boxes and the
// widgets. A parameterized test walks a table of actions, and the other tests each follow one
// behaviour through the fixture's helpers. Status bar clicks are sent straight to the panel
// labels, since that window normally stays hidden. Scripted answers, command spies and modal
// watchers must be in place before the action that needs them, because a modal dialog holds the
// test until it closes.
class CadView : public MainWindowTest {
protected:
    // Looks among the direct children alone, by object name, so an action of the same name deeper
    // in the widget tree is not taken for the window's own. Gives null when there is none, which
    // callers must check before use.
    QAction* Act(const char* name) const
    {
        return G->findChild<QAction*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
    }
    // Fetched again at each call, so a check made after a command asks the document for its view
    // anew.
    cView View() const { return V->GetView(); }
    // The text the engine shows the user for the running command. Without the prompt label it is
    // empty rather than a failure, so a test that relies on it must first see it change.
    QString Prompt() const
    {
        const QLabel* prompt = main->Panel1->findChild<QLabel*>(QStringLiteral("velcadPrompt"));
        return prompt ? prompt->text() : QString();
    }
    QWidget* Canvas() const { return main->Panel1->findChild<QWidget*>(QStringLiteral("velcadCanvas")); }
    // A click on a panel of the window's status bar, which the program never
    // shows: the press and release go straight to the panel.
    void Click(int panel, Qt::MouseButton button = Qt::LeftButton)
    {
        // Panel() gives null for an index the bar lacks, so this helper takes valid panels; the
        // test of missing panels calls the handlers directly instead.
        QLabel* label = G->stBar->Panel(panel);
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(label, &press);
        // On a release the button is named as the cause but is no longer among the buttons held
        // down, hence NoButton as the state.
        QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(label, &release);
    }
};

// ---- The action table: caption, category, Tag; the engine command sent.

struct ActionRow {
    // Object name of the action. It is the key of the row, because tags repeat: fLimites and
    // DivLimites both have 515.
    const char* name;
    // Kept in the action's data. Below 60001 it is also the command expected at the engine window,
    // 0 included; from 60001 up no window command may be sent.
    int tag;
    // UTF-8 text compared exactly, so a mnemonic such as the one in "&Point" and the accents
    // count.
    const char* caption;
    // Also decides whether the reachability test looks at the action: one with an empty category,
    // such as _Exec, is passed over there.
    const char* category;
};

// The captions are pinned as the window shows them, odd spellings included. An action whose
// caption, category or tag changes needs its row changed too.
const ActionRow kActions[] = {
    {"fRaster", 8, "Rasterise", "Fichier"},
    {"fRaterize", 8, "Créer une image", "Fichier"},
    {"fPurge", 60005, "Purger", "Fichier"},
    {"fRegen", 60006, "Régénération", "Fichier"},
    {"fClearXData", 60007, "Clear Extra data", "Fichier"},
    {"fTrier", 60008, "Trier les tables", "Fichier"},
    {"dPoint", 201, "&Point", "Dessin"},
    {"dLigne", 202, "Ligne", "Dessin"},
    {"dXLine", 203, "Ligne de construction", "Dessin"},
    {"dRay", 204, "Rayon de construction", "Dessin"},
    {"dPolyligne", 205, "Polyligne", "Dessin"},
    {"dPolygone", 206, "Polygone régulier", "Dessin"},
    {"dRectangle", 207, "Rectangle", "Dessin"},
    {"dCercle", 208, "Cercle", "Dessin"},
    {"dArc", 209, "Arc", "Dessin"},
    {"dEllipse", 210, "Ellipse", "Dessin"},
    {"dText", 211, "Texte normal", "Dessin"},
    {"dTextMulti", 212, "Texte multiligne", "Dessin"},
    {"dAtext", 213, "Texte en Arc", "Dessin"},
    {"dIBlock", 214, "Insérer un bloc", "Dessin"},
    {"dVPort", 215, "ViewPort", "Dessin"},
    {"dDefAtt", 217, "Attribut Def", "Dessin"},
    {"dHachure", 218, "Hachure", "Dessin"},
    {"dBoundary", 219, "Contour fermé", "Dessin"},
    {"dWText", 220, "Text Windows", "Dessin"},
    {"ddimRot", 231, "Dim Rot", "Dessin"},
    {"dDimAL", 232, "Dim Aligne", "Dessin"},
    {"dDimOrd", 233, "Dim Ord", "Dessin"},
    {"dDimRad", 234, "Dim Rad", "Dessin"},
    {"dDimDia", 235, "Dim Diam", "Dessin"},
    {"dDimAng", 236, "Dim Angle", "Dessin"},
    {"dLeader", 237, "Leader", "Dessin"},
    {"dCenterMark", 238, "Marque centre", "Dessin"},
    {"dECW", 239, "ECW", "Dessin"},
    {"dMline", 240, "Multiligne", "Dessin"},
    {"dSpline", 241, "Spline", "Dessin"},
    {"dRoadPlan", 242, "Road Plan", "Dessin"},
    {"dBezier", 243, "Bezier", "Dessin"},
    {"dTin", 244, "Triangulation", "Dessin"},
    {"dFace", 245, "Face", "Dessin"},
    {"dPlaceImage", 0, "Placer une Image", "Dessin"},
    {"dImageG90", 0, "Tourner de 90° à gauche", "Dessin"},
    {"dImageD90", 0, "Tourne de 90 ° à Droite", "Dessin"},
    {"oCouper", 301, "Couper", "Operations"},
    {"oCopie", 302, "Copier", "Operations"},
    {"oColler", 303, "Coller", "Operations"},
    {"oUndo", 304, "Défaure", "Operations"},
    {"oRefaire", 305, "Refaire", "Operations"},
    {"oCopier", 306, "Copier", "Operations"},
    {"oErase", 307, "Effacer", "Operations"},
    {"oMove", 308, "Déplacer", "Operations"},
    {"oRotate", 309, "Tourner", "Operations"},
    {"oScale", 310, "Echelle", "Operations"},
    {"oMiror", 311, "Mirroir", "Operations"},
    {"oExplode", 312, "Décompose", "Operations"},
    {"oJoindre", 314, "Joindre", "Operations"},
    {"oDep", 315, "Nettoie", "Operations"},
    {"oOrder", 316, "Ordonner", "Operations"},
    {"oCloseBlock", 317, "Fermer l'éditeur de bloc", "Operations"},
    {"oTrim", 318, "Découpe", "Operations"},
    {"oExtend", 319, "Etend", "Operations"},
    {"oOffset", 320, "Décalage", "Operations"},
    {"oBreak", 321, "Arret", "Operations"},
    {"oStrech", 322, "Etirer", "Operations"},
    {"oRaccord", 323, "Raccord", "Operations"},
    {"TinAddPoint", 332, "Ajoute point", "MNT"},
    {"fGlobal", 118, "Parametres globaux", "Format"},
    {"fLayer", 501, "Layer", "Format"},
    {"fLayerNF", 502, "Layer sans filtre", "Format"},
    {"fClouleur", 503, "Couleurs", "Format"},
    {"fTLigne", 505, "Type de ligne", "Format"},
    {"fTextStyle", 507, "Style de textes", "Format"},
    {"fBlock", 508, "Créer Blocks", "Format"},
    {"fBlockDial", 509, "Blocks", "Format"},
    {"fImage", 510, "Image manager", "Format"},
    {"fPtStype", 511, "Style de points", "Format"},
    {"fDimStyle", 512, "Cotations", "Format"},
    {"fMultiLignes", 513, "Multilignes", "Format"},
    {"fVues", 514, "Gestion des vues", "Format"},
    {"fLimites", 515, "Limites", "Format"},
    {"fUnités", 516, "Unités", "Format"},
    {"fParam", 517, "Paramètres dessin", "Format"},
    {"ZoomAll", 403, "Zoom Etendu", "Zoom"},
    {"ZoomPrev", 405, "Zoom précédent", "Zoom"},
    {"ZoomSel", 406, "Zoom sur Sélection", "Zoom"},
    {"ZoomRT", 420, "Zoom temps réel", "Zoom"},
    {"ZoomWin", 421, "Zoom Fenetre", "Zoom"},
    {"ZoomPlus", 401, "Zoom +", "Zoom"},
    {"ZoomMoins", 402, "Zoom -", "Zoom"},
    {"ZoomPan", 0, "Panoramique", "Zoom"},
    {"mDist", 124, "Distance", "Mesures"},
    {"mSurface", 125, "Surfaces", "Mesures"},
    {"Regen", 120, "Regénération", "Select"},
    {"SelOptions", 122, "Options de sélection", "Select"},
    {"SelRapide", 123, "Sélection rapide", "Select"},
    {"SelByPol", 126, "Selection par polygone", "Select"},
    {"SelLayer", 127, "Layer courant", "Select"},
    {"SelAll", 128, "Sélectionne Tout", "Select"},
    {"SelClear", 129, "Supprime la sélection", "Select"},
    {"DivAide", 1001, "Aide", "Divers"},
    {"divReset", 1003, "Redessine", "Divers"},
    {"DivLimites", 515, "Limites", "Divers"},
    {"p", 516, "Unités", "Divers"},
    {"DivParamDes", 517, "Paramètres du dessin", "Divers"},
    {"dCalibrePhoto", 0, "Calibrer un appareil Photo", "Divers"},
    {"divCouleur", 0, "Couleur", "Divers"},
    {"divTopologie", 0, "Topologie", "Divers"},
    {"divBoites", 0, "Boites", "Divers"},
    {"_Exec", 0, "Execute", ""},
};

// GoogleTest accepts only ASCII letters, digits and underscores in a parameter name, and each name
// must be unique in its suite.
std::string RowName(const ::testing::TestParamInfo<ActionRow>& info)
{
    // The index in front keeps two names apart even if they become equal once their characters are
    // replaced; the first row gives "0_fRaster".
    std::string name = std::to_string(info.index) + "_";
    // Works byte by byte, so an accented letter, two bytes in UTF-8, gives two underscores:
    // "fUnités" becomes "fUnit__s". The cast is needed because isalnum is undefined for a negative
    // char.
    for (const char* c = info.param.name; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

// Joins the fixture to the row parameter, so each row runs as a test of its own with a freshly
// built fixture.
class ActionTable : public CadView, public ::testing::WithParamInterface<ActionRow> {};

TEST_P(ActionTable, HasItsCaptionCategoryAndTagAndSendsItsCommand)
{
    const ActionRow& row = GetParam();
    QAction* action = Act(row.name);
    ASSERT_NE(action, nullptr) << row.name;
    EXPECT_EQ(action->text(), QString::fromUtf8(row.caption));
    EXPECT_EQ(action->property("category").toString(), QString::fromUtf8(row.category));
    EXPECT_EQ(action->data().toInt(), row.tag);
    // Checked before the trigger, as a disabled QAction emits nothing when triggered and the
    // missing command would then be hard to explain.
    EXPECT_TRUE(action->isEnabled());
    // Created after the lookups and just before the trigger, so the calls it holds come from this
    // action.
    WindowCommandSpy spy;
    action->trigger();
    // The rows from 60005 to 60008 take the other branch. A row with tag 0 stays in this one: it
    // must still send exactly one command, number 0.
    if (row.tag < 60001) {
        ASSERT_EQ(spy.calls.size(), 1u);
        EXPECT_EQ(spy.calls[0].window, V->GetWindow());
        EXPECT_EQ(spy.calls[0].command, row.tag);
        EXPECT_EQ(spy.calls[0].parameter, 0);
    } else {
        EXPECT_TRUE(spy.calls.empty()) << "a file operation of the document";
    }
    // The texts are joined into the failure message, so an unexpected box can be read in the
    // test's output.
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
}

INSTANTIATE_TEST_SUITE_P(CadView, ActionTable, ::testing::ValuesIn(kActions), RowName);

// Each of these must exist and be disabled. An action that is given a handler has to leave this
// list, and once it has a category it also counts in the reachability test's total.
TEST_F(CadView, ActionsWithoutHandlerAreDisabled)
{
    for (const char* name : {"TinDelTri", "TinDelPtn", "TinType", "fCouleurFond", "cConvert", "cHelmert",
                             "cHomographie", "cHomoRect", "HOMOCalibre", "divPImport", "cProjetRoutier", "pImport",
                             "divMetre", "MetreSaisie", "fMifMid", "divStructure", "fXrefClear", "divBoitesDessin",
                             "sigEdigeo", "PointIsole2", "PointIsole23", "PointCode2", "PointCode3", "AstBar",
                             "_ClavierAlpha", "_ClavierNum", "DossierDef", "fDossiers", "Action1", "Action2",
                             "Action3"}) {
        QAction* action = Act(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_FALSE(action->isEnabled()) << name;
    }
}

// The commands that do nothing in this program are greyed where the user
// meets them: "Fermer" of "Fichier" and every item of "Topo", "Profil" and
// "Points".
TEST_F(CadView, CommandsThatDoNothingHereAreGreyedInTheirMenus)
{
    auto* bar = G->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    // Finds a top-level menu by its exact title. Null means no such title or an entry without a
    // menu, and both uses assert on it.
    const auto menuOf = [bar](const QString& title) -> QMenu* {
        for (QAction* entry : bar->actions())
            if (entry->text() == title)
                return entry->menu();
        return nullptr;
    };
    const std::pair<const char*, QStringList> menus[] = {
        {"Topo", {"Gestion", "Importe", "Exporte", "Code 1", "Code 2", "Code 3", "Photos", "Execute"}},
        {"Profil", {"Saisie de l'axe", "Ouvrir", "Calcul", "Gestion", "Paramètres", "Execute"}},
        {"Points", {"Point", "Matricules", "Altitudes", "Code 1"}},
    };
    for (const auto& [title, items] : menus) {
        QMenu* menu = menuOf(QString::fromLatin1(title));
        ASSERT_NE(menu, nullptr) << title;
        // Gathers the captions in menu order, separators left out, so the comparison below catches
        // a missing, added or moved item as well as an enabled one.
        QStringList shown;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator())
                continue;
            shown << item->text();
            EXPECT_FALSE(item->isEnabled()) << title << " / " << qPrintable(item->text());
        }
        EXPECT_EQ(shown, items) << title;
    }
    QMenu* fichier = menuOf(QStringLiteral("Fichier"));
    ASSERT_NE(fichier, nullptr);
    // The item must stay in the menu while disabled: it is greyed, not removed.
    EXPECT_TRUE(fichier->actions().contains(G->FFermer));
    EXPECT_FALSE(G->FFermer->isEnabled());
    // The file commands around it still act.
    EXPECT_TRUE(G->fOuvrir->isEnabled());
    EXPECT_TRUE(G->fImprime->isEnabled());
}

TEST_F(CadView, CustomSendsItsTagPlus30000AndShortcutsAreSet)
{
    {
        // The inner block ends the spy before the shortcuts are looked at. The expected 30000 is
        // the offset alone, which corresponds to a tag of 0.
        WindowCommandSpy spy;
        G->_Custom->trigger();
        ASSERT_EQ(spy.calls.size(), 1u);
        EXPECT_EQ(spy.calls[0].command, 30000);
    }
    EXPECT_EQ(G->oCouper->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_X));
    EXPECT_EQ(G->oCopie->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(G->oColler->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(G->Grille->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(G->AccrGrille->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(G->SnapOk->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(G->Ortho->shortcut(), QKeySequence(Qt::Key_F8));
    // More snap actions than the snap menu has buttons: that menu is checked for 12 further down.
    EXPECT_EQ(G->ActionSnap.size(), 17);
}

// ---- Every command within reach of the mouse, the view switches' keys in
// the main window's drawing.

TEST_F(CadView, EveryActionWithAHandlerIsOnAMenuOrAButton)
{
    auto* bar = G->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr) << "the window has a menu bar";
    QStringList titles;
    for (QAction* menu : bar->actions())
        titles << menu->text();
    // Order matters in this comparison, and the mouse test below also relies on it, taking
    // "Fichier" as entry 0.
    EXPECT_EQ(titles, (QStringList{"Fichier", "Dessin", "Operations", "MNT", "Format", "Zoom", "Mesures", "Select",
                                   "Divers", "Snap", "Topo", "Profil", "Points"}));
    const QList<QToolBar*> toolbars{G->tbFichier, G->tbLayer, G->tbSnap, G->tbDessin,
                                    G->tbModif,   G->tbZoom,  G->tbMesure};
    // An action counts as reachable when it sits directly in a menu of the bar or on one of the
    // seven toolbars above. A menu that is not itself on the bar, such as a submenu or a popup,
    // does not count.
    const auto reachable = [&](QAction* action) {
        for (QObject* on : action->associatedObjects()) {
            if (auto* menu = qobject_cast<QMenu*>(on); menu && bar->actions().contains(menu->menuAction()))
                return true;
            if (auto* toolbar = qobject_cast<QToolBar*>(on); toolbar && toolbars.contains(toolbar))
                return true;
        }
        return false;
    };
    int walked = 0;
    for (QAction* action : G->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The dispatchers' own entries belong to no category; _SnapExec runs
        // what "Accrochages" runs.
        if (!action->isEnabled() || action->property("category").toString().isEmpty() || action == G->_SnapExec)
            continue;
        ++walked;
        EXPECT_TRUE(reachable(action)) << qPrintable(action->objectName() + u' ' + action->text());
    }
    // The exact total keeps the loop from passing because actions were skipped: one that loses its
    // category or becomes disabled lowers it. Adding an enabled action with a category means
    // raising this number.
    EXPECT_EQ(walked, 138);

    // "Purger" with the mouse: the menu "Fichier", then its item.
    const LcHandle drawing = V->GetDrawing();
    cLayer().FindOrAdd(drawing, QStringLiteral("INUTILE"), QStringLiteral("7"), 0, 0);
    // Layer 0 is made the drawing's layer again, so that the added one is neither current nor used
    // and the purge has a reason to remove it.
    lcPropPutHandle(drawing, LC_PROP_DRW_LAYER, lcDrwGetObjectByName(drawing, 1, QStringLiteral("0")));
    G->show();
    // Lets the window lay itself out, since the click positions below are computed from the
    // geometry of the menu bar's entries.
    QApplication::processEvents();
    QAction* fichier = bar->actions().value(0);
    ASSERT_NE(fichier, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(fichier).center());
    QMenu* menu = fichier->menu();
    // The item's geometry is of use only once the menu is open, so the test stops here if the
    // first click did not open it.
    ASSERT_TRUE(menu && menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(G->fPurge).center());
    EXPECT_EQ(lcDrwGetObjectByName(drawing, 1, QStringLiteral("INUTILE")), 0u);
    G->hide();
}

TEST_F(CadView, TheViewSwitchesKeysWorkInTheMainWindowsDrawing)
{
    ShowMain();
    QWidget* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    canvas->setFocus();
    // Pairs each key with the getter of the view state it switches, so one loop can check all four
    // through a pointer to member function.
    const struct {
        Qt::Key key;
        bool (cView::*state)() const;
    } keys[] = {{Qt::Key_F3, &cView::GetObjectSnap},
                {Qt::Key_F7, &cView::GetGridVisible},
                {Qt::Key_F8, &cView::GetOrtho},
                {Qt::Key_F9, &cView::GetGridSnap}};
    for (const auto& k : keys) {
        const cView view = View();
        // Kept as a plain bool, so the later key presses cannot change it. The test assumes no
        // starting state: the first press must invert it and the second bring it back.
        const bool before = (view.*k.state)();
        QTest::keyClick(canvas, k.key);
        EXPECT_NE((View().*k.state)(), before) << QKeySequence(k.key).toString().toStdString();
        QTest::keyClick(canvas, k.key);
        EXPECT_EQ((View().*k.state)(), before) << QKeySequence(k.key).toString().toStdString();
    }
    // The keys must act in the main window's canvas without the CAD view window having been
    // brought up.
    EXPECT_FALSE(G->isVisible());
}

TEST_F(CadView, PurgeRemovesAnUnusedLayerAndRegenerationReportsItsProgress)
{
    const LcHandle drawing = V->GetDrawing();
    const LcHandle zero = lcDrwGetObjectByName(drawing, 1, QStringLiteral("0"));
    ASSERT_NE(zero, 0u);
    cLayer().FindOrAdd(drawing, QStringLiteral("INUTILE"), QStringLiteral("7"), 0, 0);
    lcPropPutHandle(drawing, LC_PROP_DRW_LAYER, zero);
    // Shows that the layer was really there; without this the check after the purge would also
    // pass if it had never been created.
    ASSERT_NE(lcDrwGetObjectByName(drawing, 1, QStringLiteral("INUTILE")), 0u);
    G->fPurge->trigger();
    EXPECT_EQ(lcDrwGetObjectByName(drawing, 1, QStringLiteral("INUTILE")), 0u);

    // Set before the regeneration whose progress is followed below.
    lcEventsEnable(1);
    // 0 shows the bar at 0, 100 hides it again.
    QList<int> shown;
    // reset() puts a QProgressBar's value one below its minimum, so with a minimum of 0 it goes to
    // -1. A following setValue(0) is then a change and emits valueChanged; from 0 it would emit
    // nothing.
    G->Jauge->reset();
    QObject::connect(G->Jauge, &QProgressBar::valueChanged, [&shown](int value) {
        // isHidden() tells whether the bar itself was hidden. isVisible() would be false
        // throughout, because its window is not shown in this test. The bar must therefore be
        // unhidden before its value becomes 0, or that 0 is not recorded.
        if (!G->Jauge->isHidden())
            shown << value;
    });
    G->fRegen->trigger();
    EXPECT_TRUE(shown.contains(0)) << shown.size();
    EXPECT_TRUE(G->Jauge->isHidden());

    // Nothing to do, nothing failed: no box.
    G->fClearXData->trigger();
    G->fTrier->trigger();
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
}

TEST_F(CadView, RedessineEndsARunningPolylineCommand)
{
    ShowMain();
    // Read after the main window is shown and before any command starts, as the text to come back
    // to.
    const QString idle = Prompt();
    G->dPolyligne->trigger();
    // Proves that the command is running; if the prompt had not changed, the last check would hold
    // without the reset doing anything.
    ASSERT_NE(Prompt(), idle) << "the polyline command asks for its first point";
    G->divReset->trigger();
    EXPECT_EQ(Prompt(), idle);
}

TEST_F(CadView, ZoomPlusZoomsInAndZoomMinusOut)
{
    ShowMain();
    const LcHandle window = V->GetWindow();
    const double start = lcPropGetFloat(window, LC_PROP_WND_PIXEL_SCALE);
    // The scale is a divisor below, so a zero would make the ratios meaningless.
    ASSERT_GT(start, 0.0);
    G->ZoomPlus->trigger();
    const double in = lcPropGetFloat(window, LC_PROP_WND_PIXEL_SCALE);
    // A smaller scale means a closer view: from 1.0 zooming in gives 0.5, and zooming out doubles
    // it back to 1.0. Ratios are compared, so the starting scale does not matter.
    EXPECT_NEAR(in / start, 0.5, 1e-9);
    G->ZoomMoins->trigger();
    EXPECT_NEAR(lcPropGetFloat(window, LC_PROP_WND_PIXEL_SCALE) / in, 2.0, 1e-9);
}

// ---- Snaps

TEST_F(CadView, WithObjectSnapsOnTheTickedSnapsMakeTheMask)
{
    // The switch goes on first, since with object snaps off a snap action runs a one-shot command
    // instead of changing the mask.
    G->SnapOk->trigger();
    ASSERT_TRUE(G->SnapOk->isChecked());
    EXPECT_TRUE(View().GetObjectSnap());
    G->sEnd->trigger();
    G->sQuadrant->trigger();
    // The mask adds one bit per ticked snap: 2 for sEnd and 256 for sQuadrant give 258. The view
    // and the window's stored copy must agree.
    EXPECT_EQ(View().GetSnapModes(), 258);
    EXPECT_EQ(G->StoredSnapMask, 258);
    EXPECT_EQ(G->ObjectSnapsOff, 0);
    EXPECT_TRUE(G->sEnd->isChecked());
    EXPECT_TRUE(G->sQuadrant->isChecked());
    EXPECT_FALSE(G->sNoeud->isChecked());
}

TEST_F(CadView, WithObjectSnapsOffASnapRunsItsOneShotCommandAndLeavesTheMask)
{
    // The opposite starting point to the test above: the same kind of click takes the other path
    // here.
    ASSERT_FALSE(G->SnapOk->isChecked());
    {
        WindowCommandSpy spy;
        G->sNoeud->trigger();
        ASSERT_EQ(spy.calls.size(), 1u);
        EXPECT_EQ(spy.calls[0].command, 1101);
        EXPECT_EQ(spy.calls[0].parameter, 1);
    }
    // setChecked() does not emit triggered, so this only resets the tick. The trigger that follows
    // turns it on again, and the handler must not undo that even though the mask stays 0.
    G->sNoeud->setChecked(false);
    G->sNoeud->trigger();
    EXPECT_EQ(View().GetSnapModes(), 0);
    EXPECT_EQ(G->ObjectSnapsOff, 1);
    EXPECT_TRUE(G->sNoeud->isChecked()) << "the sender is left as the click made it";
}

TEST_F(CadView, F3TwiceRestoresTheMask)
{
    G->SnapOk->trigger();
    G->sEnd->trigger();
    G->sQuadrant->trigger();
    // Switching off unticks the snap actions, yet the chosen mask has to outlive it: the next
    // switch brings back 258 and both ticks without the snaps being chosen again.
    G->SnapOk->trigger();
    EXPECT_FALSE(View().GetObjectSnap());
    EXPECT_EQ(G->ObjectSnapsOff, 1);
    EXPECT_FALSE(G->sEnd->isChecked());
    G->SnapOk->trigger();
    EXPECT_TRUE(View().GetObjectSnap());
    EXPECT_EQ(View().GetSnapModes(), 258);
    EXPECT_TRUE(G->sEnd->isChecked());
    EXPECT_TRUE(G->sQuadrant->isChecked());
}

TEST_F(CadView, UpdateSnapActionsSetsEachActionFromTheView)
{
    cView view = View();
    // The view is changed behind the actions' back, so their ticks are stale until
    // UpdateSnapActions reads the states.
    view.SetGridVisible(true);
    view.SetGridSnap(true);
    view.SetPolar(true);
    view.SetOrtho(false);
    // setChecked() instead of trigger() keeps the switch's own handler from running, so what is
    // checked below comes from UpdateSnapActions alone.
    G->SnapOk->setChecked(true);
    G->StoredSnapMask = 4 | 512;
    // The argument is the action to leave as it is, the one a user has just clicked. The stored
    // mask is 516, whose bit 4 ticks sMilieu; the same call also writes the whole mask to the
    // view.
    G->UpdateSnapActions(G->sInsert);
    EXPECT_TRUE(G->Grille->isChecked());
    EXPECT_TRUE(G->AccrGrille->isChecked());
    EXPECT_TRUE(G->Polaire->isChecked());
    EXPECT_FALSE(G->Ortho->isChecked());
    EXPECT_TRUE(G->sMilieu->isChecked());
    EXPECT_FALSE(G->sInsert->isChecked()) << "left alone";
    EXPECT_FALSE(G->sNoeud->isChecked());
    EXPECT_EQ(view.GetSnapModes(), 4 | 512);
    EXPECT_EQ(G->ObjectSnapsOff, 0);
}

// Ticks "Milieu" and "Active les accrochages" in the engine's snap dialog and accepts it.
void TickMiddleAndAccept(QWidget* window)
{
    // Any other modal window is closed rather than left open, since its event loop would otherwise
    // keep the test waiting.
    if (window->objectName() != QLatin1String("velcadSnapDialog")) {
        ModalWatcher::Close(window);
        return;
    }
    // The boxes are found by caption; if a caption changes, nothing is ticked and the mask check
    // of the calling test fails.
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        if (box->text() == QStringLiteral("Milieu") || box->text() == QStringLiteral("Active les accrochages"))
            box->setChecked(true);
    static_cast<QDialog*>(window)->accept();
}

TEST_F(CadView, SnapSettingsReadTheMaskBackAfterTheEngineDialog)
{
    ShowMain();
    G->SnapOk->setChecked(true);
    // Must exist before the trigger: the dialog is modal, so the trigger returns only after the
    // watcher has answered it.
    ModalWatcher watcher(&TickMiddleAndAccept);
    G->snap->trigger();
    EXPECT_EQ(watcher.seen, 1);
    // Just "Milieu" was ticked, so the mask read back is 4, without the bits of other snaps.
    EXPECT_EQ(G->StoredSnapMask, 4);
    EXPECT_TRUE(G->sMilieu->isChecked());
}

TEST_F(CadView, ARightClickInTheDrawingOpensTheSnapMenuWhoseButtonsChangeTheMask)
{
    ShowMain();
    // The cast gives the address of the cSnapMenu base within the window object, the type under
    // which the service holds it.
    EXPECT_EQ(WorkspaceServices.SnapMenu, static_cast<cSnapMenu*>(G));
    ASSERT_NE(Canvas(), nullptr);
    // With snaps on, the menu's button changes the mask; with them off it would run a one-shot
    // command and the check for 2 would fail.
    G->SnapOk->trigger();
    QTest::mouseClick(Canvas(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(G->asSnap->isVisible());
    // One right click may open one menu only: neither the main window's popup nor the engine's own
    // context menu may come with it.
    EXPECT_FALSE(main->Popup->isVisible());
    EXPECT_EQ(main->Panel1->findChild<QMenu*>(QStringLiteral("velcadContextMenu")), nullptr);
    EXPECT_EQ(G->bgSnap->buttons().size(), 12);
    auto* end = G->asSnap->findChild<QToolButton*>(QStringLiteral("bgSnap_sEnd"));
    ASSERT_NE(end, nullptr);
    QTest::mouseClick(end, Qt::LeftButton);
    EXPECT_EQ(View().GetSnapModes(), 2);
    EXPECT_TRUE(G->asSnap->isVisible()) << "the menu stays open while it is used";
    QTest::mouseClick(G->bSnapOk, Qt::LeftButton);
    EXPECT_FALSE(G->asSnap->isVisible());
}

// ---- Status bar

TEST_F(CadView, TheStatusBarHasNinePanels)
{
    // The text panels (0 to 3) are as wide as the window lets them be, up
    // to their widths; the switches keep theirs.
    G->show();
    // The widths are set by the layout, which has to run before they are measured.
    QApplication::processEvents();
    const int widths[] = {200, 300, 200, 200, 50, 50, 50, 50, 50};
    const char* texts[] = {"", "", "", "", "PROP", "ACCR", "ORTHO", "CLAVIER", "GRILLE"};
    for (int i = 0; i < cCadStatusBar::kPanelCount; ++i) {
        ASSERT_NE(G->stBar->Panel(i), nullptr);
        // A text panel may shrink to a quarter of its full width: panel 1 may measure from 75 to
        // 300. The switches must have their exact 50.
        if (i < 4) {
            EXPECT_EQ(G->stBar->Panel(i)->maximumWidth(), widths[i]) << i;
            EXPECT_LE(G->stBar->Panel(i)->width(), widths[i]) << i;
            EXPECT_GE(G->stBar->Panel(i)->width(), widths[i] / 4) << i;
        } else {
            EXPECT_EQ(G->stBar->Panel(i)->width(), widths[i]) << i;
        }
        EXPECT_EQ(G->stBar->PanelText(i), QString::fromLatin1(texts[i])) << i;
    }
    // The valid indexes run from 0 to 8; one past the end gives null.
    EXPECT_EQ(G->stBar->Panel(9), nullptr);
}

TEST_F(CadView, Panel8TwiceRestoresTheGridAndItsStyle)
{
    const bool grid = View().GetGridVisible();
    const bool dark = G->stBar->PanelDark(8);
    // The dark style marks a switch that is off, so it is the inverse of the grid's state both
    // before and after each click.
    EXPECT_EQ(dark, !grid);
    Click(8);
    EXPECT_EQ(View().GetGridVisible(), !grid);
    EXPECT_EQ(G->stBar->PanelDark(8), grid);
    Click(8);
    EXPECT_EQ(View().GetGridVisible(), grid);
    EXPECT_EQ(G->stBar->PanelDark(8), dark);
}

TEST_F(CadView, Panel4HidesAndShowsThePropertyPanelAndLaysOutTheEngineWindows)
{
    ShowMain();
    // Sizes the hidden drawing panel differently from the main window's Panel1, so that the check
    // on the frame further down can tell which of the two it follows.
    G->PanDessin->resize(640, 420);
    G->PanProp->resize(185, 400);
    // Hidden at first: the engine's property window lives in the main window.
    EXPECT_TRUE(G->PanProp->isHidden());
    EXPECT_TRUE(G->stBar->PanelDark(4));
    Click(4);
    EXPECT_FALSE(G->PanProp->isHidden());
    EXPECT_FALSE(G->Split->isHidden());
    EXPECT_FALSE(G->stBar->PanelDark(4));
    Click(4);
    EXPECT_TRUE(G->PanProp->isHidden());
    EXPECT_TRUE(G->Split->isHidden());
    EXPECT_TRUE(G->stBar->PanelDark(4));
    // The engine window stays the size of the main window's Panel1 that holds
    // it, whatever the size of the CAD view's own (hidden) drawing panel.
    QWidget* frame = EngineFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry(), QRect(0, 0, main->Panel1->width(), main->Panel1->height()));
    EXPECT_NE(frame->size(), G->PanDessin->size());
    QWidget* properties = main->PanProp->findChild<QWidget*>(QStringLiteral("velcadPropertyWindow"));
    ASSERT_NE(properties, nullptr);
    // The engine's property window starts 20 below the top and is 50 shorter than the panel: a
    // panel of 185 by 400 gives it 185 by 350.
    EXPECT_EQ(properties->geometry(), QRect(0, 20, G->PanProp->width(), G->PanProp->height() - 50));
}

TEST_F(CadView, EngineWindowFillsPanel1AfterAResizeAndAGrab)
{
    // Rendering the main window delivers the hidden drawing panel's pending
    // resize too: the engine window must still fill Panel1.
    ShowMain();
    // The panel is hidden, so its resize event stays pending until something delivers it; the grab
    // below does.
    G->PanDessin->resize(300, 200);
    main->resize(1200, 800);
    // Handling one resize can post further events, hence several turns before the picture is
    // taken.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QImage picture = main->grab().toImage();
    EXPECT_FALSE(picture.isNull());
    QWidget* frame = EngineFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry(), QRect(QPoint(0, 0), main->Panel1->size()));
}

TEST_F(CadView, Panel4RightTwiceMovesThePropertyPanelLeftAndBack)
{
    // The drawing row, under the toolbars' lines beside the side pages.
    QLayout* row = G->PanProp->parentWidget()->layout()->itemAt(1)->layout()->itemAt(1)->layout();
    ASSERT_NE(row, nullptr);
    // Position in the row stands for left and right: a higher index lies further right. No shown
    // window is needed for this.
    EXPECT_GT(row->indexOf(G->PanProp), row->indexOf(G->PanDessin));
    Click(4, Qt::RightButton);
    EXPECT_EQ(G->PropertyPanelLeft, 1);
    EXPECT_LT(row->indexOf(G->PanProp), row->indexOf(G->PanDessin));
    Click(4, Qt::RightButton);
    EXPECT_EQ(G->PropertyPanelLeft, 0);
    EXPECT_GT(row->indexOf(G->PanProp), row->indexOf(G->PanDessin));
}

TEST_F(CadView, Panel5TogglesObjectSnapsAndOpensTheMenuRightOpensTheSettings)
{
    ShowMain();
    ASSERT_FALSE(View().GetObjectSnap());
    Click(5);
    EXPECT_TRUE(View().GetObjectSnap());
    EXPECT_TRUE(G->SnapOk->isChecked());
    EXPECT_TRUE(G->asSnap->isVisible());
    // The left click both switches the snaps on and opens the menu, so the menu is closed before
    // the right click opens the settings dialog.
    G->asSnap->close();
    ModalWatcher watcher(&TickMiddleAndAccept);
    Click(5, Qt::RightButton);
    EXPECT_EQ(watcher.seen, 1);
    EXPECT_EQ(G->StoredSnapMask, 4);
}

TEST_F(CadView, Panel7AsksForTheKeyboardAndTogglesIt)
{
    // The answer is given before the click, because the question is asked and answered within it.
    messages.Answer(platform::mrYes);
    Click(7, Qt::RightButton);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("On active le clavier surgissant O/N")});
    EXPECT_EQ(TouchKeyboardAuto, 1);
    messages.Answer(platform::mrNo);
    Click(7, Qt::RightButton);
    EXPECT_EQ(TouchKeyboardAuto, 0);

    // Starts from 0, left by the "no" above. A left click switches the setting without a question
    // and shows or hides the keyboard with it.
    Click(7);
    EXPECT_EQ(TouchKeyboardAuto, 1);
    EXPECT_FALSE(G->Clavier->isHidden());
    Click(7);
    EXPECT_EQ(TouchKeyboardAuto, 0);
    EXPECT_TRUE(G->Clavier->isHidden());
}

TEST_F(CadView, AMissingPanelDoesNothing)
{
    const bool grid = View().GetGridVisible();
    // One index below the range, the first past it and one well beyond. The handlers are called
    // directly, as no label exists to click.
    for (int panel : {-1, 9, 12}) {
        G->stBarPanelClick(panel);
        G->stBarPanelRightClick(panel);
    }
    EXPECT_EQ(View().GetGridVisible(), grid);
    EXPECT_EQ(G->PropertyPanelLeft, 0);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_FALSE(G->asSysCoord->isVisible());
}

TEST_F(CadView, TheMainStatusBarIgnoresAPanelItLacks)
{
    cStatusBar* bar = main->stBar;
    // The bar lacks panel 3, so this write must be dropped: it may not spill into panel 2, nor be
    // readable afterwards.
    bar->SetPanelText(3, QStringLiteral("placement"));
    bar->SetPanelText(2, QStringLiteral("activité"));
    EXPECT_EQ(main->stBar->PanelText(2), QStringLiteral("activité"));
    EXPECT_EQ(main->stBar->PanelText(3), QString());
}

TEST_F(CadView, WithoutADocumentTheHandlersDoNothing)
{
    // Kept in a local so it can be put back. The checks up to that point are EXPECTs on purpose of
    // flow: an ASSERT would return early and leave the global pointer null.
    ccVec* document = V;
    V = nullptr;
    // Answers the keyboard question that the right click on panel 7 asks even here.
    messages.Answer(platform::mrNo);
    {
        WindowCommandSpy spy;
        // Disabled actions are skipped, as triggering them does nothing. fOuvrir is left for after
        // the loop.
        for (QAction* action : G->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
            if (action->isEnabled() && action != G->fOuvrir)
                action->trigger();
        G->fOuvrir->trigger();
        // Both buttons on each of the nine panels, followed by handlers that neither an action nor
        // a panel reaches in this test.
        for (int panel = 0; panel < 9; ++panel) {
            G->stBarPanelClick(panel);
            G->stBarPanelRightClick(panel);
        }
        G->PanDessinResize();
        G->bColorClick();
        G->AdvToolBarButton1Click();
        G->Button2Click();
        G->Button4Click();
        G->ddXRefDropDown();
        G->TransformePlanClick();
        EXPECT_TRUE(spy.calls.empty());
    }
    V = document;
    EXPECT_EQ(G->cklRef->count(), 0);
    // Only the connection commands and the keyboard question speak.
    for (const QString& text : messages.Texts())
        EXPECT_FALSE(text.contains(QStringLiteral("Impossible"))) << qPrintable(text);
    // The clicks above may have left these popups and the reference panel open, so they are put
    // away before the test ends.
    G->asSnap->close();
    G->asSysCoord->close();
    G->panRef->hide();
}

TEST_F(CadView, TheSnapMenuAndTheLayerDropDownAreInstalledWhileTheWindowLives)
{
    EXPECT_EQ(WorkspaceServices.SnapMenu, static_cast<cSnapMenu*>(G));
    EXPECT_EQ(WorkspaceServices.LayerDropDown, static_cast<cLayerDropDown*>(G));
    // Destroys the main window, after which the services may no longer point into it. From here on
    // only the services are looked at, not the window.
    main.reset();
    EXPECT_EQ(WorkspaceServices.SnapMenu, nullptr);
    EXPECT_EQ(WorkspaceServices.LayerDropDown, nullptr);
}

TEST_F(CadView, AClickOnTheWindowsEmptyAreaReplacesNothing)
{
    // The sole entity the test adds. Finding the same handle first in the model space afterwards
    // shows that the drawing was not replaced.
    const LcHandle line = lcBlockAddLine(V->GetModelSpace(), 0, 0, 10, 10);
    G->show();
    QTest::mouseClick(G->stBar, Qt::LeftButton, Qt::NoModifier, QPoint(G->stBar->width() - 2, 2));
    // The window's own margin around its rows.
    const QPoint margin(0, G->height() / 2);
    // Makes sure no child widget lies under the point; otherwise the click would go to that child
    // and not test the window's own area.
    ASSERT_EQ(G->childAt(margin), nullptr);
    QTest::mouseClick(G, Qt::LeftButton, Qt::NoModifier, margin);
    G->hide();
    EXPECT_EQ(lcBlockGetFirstEnt(V->GetModelSpace()), line);
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
}

TEST_F(CadView, TheConversionToolbarDocksOnTheDocumentsTopDockAndComesBack)
{
    // Docking moves the toolbar to another parent, and restoring must bring it back beside
    // tbFichier. The 1 returned fits the single bar docked here.
    EXPECT_EQ(G->DockToolBar(G->tbConvert), 0);
    EXPECT_EQ(G->tbConvert->parentWidget(), V->TopDock);
    EXPECT_EQ(G->RestoreToolBars(), 1);
    EXPECT_NE(G->tbConvert->parentWidget(), V->TopDock);
    EXPECT_EQ(G->tbConvert->parentWidget(), G->tbFichier->parentWidget());
    // The button and both combo boxes must still be inside the bar after its two changes of
    // parent.
    EXPECT_NE(G->tbConvert->findChild<QPushButton*>(QStringLiteral("GO")), nullptr);
    EXPECT_NE(G->tbConvert->findChild<QComboBox*>(QStringLiteral("cbSource")), nullptr);
    EXPECT_NE(G->tbConvert->findChild<QComboBox*>(QStringLiteral("cbDest")), nullptr);
}

} // namespace
