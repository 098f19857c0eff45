// FormGActions.cpp: the actions of the CAD view window, made from the action
// table, the engine commands they send, and the toolbars.
#include "app/cadview/FlowLayout.h"
#include "app/cadview/FormG.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/document/Document.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// The table's last column is pasted after Handler:: by the macros in BuildActions and BuildMenus,
// so these names must be spelled exactly as there. A new kind also needs its case in BuildActions'
// switch.
enum class Handler { Exec, Custom, Snap, SnapOk, SnapSet, Own, Grey, None };

// The window's own commands, those that do something and those greyed.
bool OwnCommand(Handler handler)
{
    // BuildMenus compares this answer for neighbouring actions to decide on a separator, so an Own
    // action followed by a Grey one gets no line between them.
    return handler == Handler::Own || handler == Handler::Grey;
}

// The view switches' keys typed in a drawing of another window (the main
// window's): the drawing takes Ctrl+X, C and V itself, not these.
class cDrawingKeys : public QObject {
public:
    // The form is the QObject parent, so the filter dies with the window, and Qt then drops it
    // from the application's filters. The actions belong to the same window.
    cDrawingKeys(QWidget* form, QList<QAction*> actions) : QObject(form), form_(form), actions_(std::move(actions)) {}

protected:
    // Installed on the application, this sees the events of every window, so the cheap tests come
    // first and return false to let the event go on. Only a key that ran an action is consumed.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // These tests also make the casts below valid: the event is a key event and the watched
        // object a widget.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()
            || watched->objectName() != QLatin1String("velcadCanvas"))
            return false;
        auto* drawing = static_cast<QWidget*>(watched);
        // A drawing in this window is left to Qt's normal shortcut handling, which already covers
        // the window's own actions.
        if (drawing->window() == form_)
            return false;
        // Key and modifiers are compared together: F8 matches Ortho, Shift+F8 does not.
        const QKeySequence typed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* action : actions_)
            if (action->isEnabled() && action->shortcut() == typed) {
                // trigger() flips a checkable action before emitting triggered, so the handler
                // finds the new tick, just as after a click.
                action->trigger();
                return true;
            }
        return false;
    }

private:
    QWidget* form_;
    QList<QAction*> actions_;
};

QToolBar* MakeToolBar(QWidget* parent, const char* name)
{
    auto* toolbar = new QToolBar(parent);
    toolbar->setObjectName(QString::fromLatin1(name));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return toolbar;
}

} // namespace

void TFormG::BuildActions()
{
    // Makes one action from a table row. What the row says is kept on the action itself:
    // _ExecExecute, _CustomExecute and SnapAction read the tag back from its data, BuildMenus the
    // category from its property.
    const auto make = [this](const char* name, int32_t tag, const char* caption, const char* category,
                             Handler handler) {
        auto* action = new QAction(QString::fromUtf8(caption), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setData(tag);
        action->setProperty("category", QString::fromUtf8(category));
        switch (handler) {
        case Handler::Exec:
            // The action is captured because one handler serves many rows and finds its command in
            // the action's tag.
            connect(action, &QAction::triggered, this, [this, action] { _ExecExecute(action); });
            break;
        case Handler::Custom:
            connect(action, &QAction::triggered, this, [this, action] { _CustomExecute(action); });
            break;
        case Handler::Snap:
            // Qt changes the tick before triggered is emitted, so tbSnapClick runs with the new
            // state.
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this, action] { tbSnapClick(action); });
            break;
        case Handler::SnapOk:
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this] { SnapOkExecute(); });
            break;
        case Handler::SnapSet:
            connect(action, &QAction::triggered, this, [this, action] { _SnapExecExecute(action); });
            break;
        // The table holds no member function, so these are connected by name further down. A new
        // Own row needs its line there too, or its action does nothing.
        case Handler::Own:
            break;
        case Handler::Grey:
            // Nothing happens here: the item says so by its grey.
            action->setEnabled(false);
            break;
        case Handler::None:
            action->setEnabled(false);
            break;
        }
        return action;
    };
// The member's name doubles as the object name. The dLigne row becomes dLigne = make("dLigne",
// 202, "Ligne", "Dessin", Handler::Exec);
#define VQ_MAKE_ACTION(name, tag, caption, category, handler) name = make(#name, tag, caption, category, Handler::handler);
    // Sets every action member of the table; the shortcuts, lists and connections below use these
    // pointers and must stay after it.
    VQ_FORMG_ACTIONS(VQ_MAKE_ACTION)
#undef VQ_MAKE_ACTION
    fUnites->setObjectName(QStringLiteral("fUnités"));

    oCouper->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    oCopie->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    oColler->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    Grille->setShortcut(QKeySequence(Qt::Key_F7));
    AccrGrille->setShortcut(QKeySequence(Qt::Key_F9));
    SnapOk->setShortcut(QKeySequence(Qt::Key_F3));
    Ortho->setShortcut(QKeySequence(Qt::Key_F8));
    // The filter copies the pointers but reads each shortcut when a key is pressed, so a shortcut
    // changed later is followed.
    qApp->installEventFilter(new cDrawingKeys(this, {SnapOk, Grille, Ortho, AccrGrille}));

    // The list SnapAction searches by tag, where the first match wins. _SnapExec answers for tag
    // 0; _snap, which has the same tag, is left out.
    ActionSnap = {sNoeud, sEnd,  sMilieu, sCentre, sQuadrant, sProche, sInter, sPerp,      sTangent,
                  sInsert, snap, SnapOk, Polaire, Ortho,     Grille,  AccrGrille, _SnapExec};

    // The window's own handlers.
    const auto own = [this](QAction* action, void (TFormG::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    own(fOuvrir, &TFormG::fOuvrirExecute);
    own(fNew, &TFormG::fNewExecute);
    own(fSauve, &TFormG::fSauveExecute);
    connect(fSaveAs, &QAction::triggered, this, [this] { fSaveAsExecute(); });
    own(fRecent, &TFormG::fRecentExecute);
    own(fAddDrw, &TFormG::fAddDrwExecute);
    own(fFileBlocAdd, &TFormG::fFileBlocAddExecute);
    own(FFermer, &TFormG::FFermerExecute);
    own(fImprime, &TFormG::fImprimeExecute);
    own(dImage, &TFormG::dImageExecute);
    own(dMiseEnPage, &TFormG::dMiseEnPageExecute);
    divCaptureVideo->setCheckable(true);
    own(divCaptureVideo, &TFormG::divCaptureVideoExecute);
    own(WEBNom, &TFormG::WEBNomExecute);
    own(WEBIP, &TFormG::WEBIPExecute);
    own(WEBConnect, &TFormG::WEBConnectExecute);
    for (QAction* action : {TopoGestion, TopoImporte, TopoExporte, TopoCode1, TopoCode2, TopoCode3, TopoPhotos,
                            TopoExecute})
        connect(action, &QAction::triggered, this, [this, action] { TopoExecuteExecute(action); });
    for (QAction* action : {ProfSaisieAxe, ProfOuvrir, ProfCalcul, ProfGestion, ProfilPraram, ProfExec})
        connect(action, &QAction::triggered, this, [this, action] { ProfExecExecute(action); });
    // The point page's actions: nothing to do.
    for (QAction* action : {PointPoint, PointMatricules, PointAltitudes, PointCode1})
        connect(action, &QAction::triggered, this, [] {});
}

// Runs after BuildActions, since it adds the actions made there. The table is expanded a second
// time, and menu, category and last carry the state from one row to the next.
void TFormG::BuildMenus()
{
    // One menu per category, in the order of the action table, each holding
    // the category's actions that do something and, greyed, those that do
    // nothing here, in the same order; a line
    // between the engine's commands and the window's own. The snap settings
    // without a command of their own (_SnapExec) would repeat "Accrochages".
    mmMain = new QMenuBar(this);
    mmMain->setObjectName(QStringLiteral("mmMain"));
    QMenu* menu = nullptr;
    QString category;
    Handler last = Handler::None;
    const auto add = [&](QAction* action, Handler handler) {
        const QString of = action->property("category").toString();
        // Skipped rows return before the state is touched, so they neither open a menu nor cause a
        // separator.
        if (handler == Handler::None || of.isEmpty() || action == _SnapExec)
            return;
        if (!menu || of != category) {
            // A category that comes back later in the table finds its first menu again by object
            // name, instead of opening a second one with the same title.
            menu = mmMain->findChild<QMenu*>(QStringLiteral("mm") + of, Qt::FindDirectChildrenOnly);
            if (!menu) {
                menu = mmMain->addMenu(of);
                menu->setObjectName(QStringLiteral("mm") + of);
            } else if (!menu->isEmpty()) {
                menu->addSeparator();
            }
            category = of;
        } else if (OwnCommand(handler) != OwnCommand(last)) {
            // In "Fichier" the line falls between fTrier (Exec) and fOuvrir (Own); FFermer (Grey)
            // after fFileBlocAdd (Own) adds none.
            menu->addSeparator();
        }
        menu->addAction(action);
        last = handler;
    };
#define VQ_MENU_ACTION(name, tag, caption, category, handler) add(name, Handler::handler);
    VQ_FORMG_ACTIONS(VQ_MENU_ACTION)
#undef VQ_MENU_ACTION
    if (layout())
        layout()->setMenuBar(mmMain);
}

void TFormG::_ExecExecute(QAction* action)
{
    if (!V || !action)
        return;
    const int32_t tag = action->data().toInt();
    // Tag 202 goes to the engine as command 202; tag 60005 becomes file operation 5. File
    // operations start at 60001, so 60000 itself would still go to the engine.
    if (tag < 60001)
        lcWndExeCommand(V->GetWindow(), tag, 0);
    else
        V->FileOperation(tag - 60000);
}

void TFormG::_CustomExecute(QAction* action)
{
    if (!V || !action)
        return;
    // The tag is read at each trigger, so setData beforehand chooses the command: 5 sends 30005.
    lcWndExeCommand(V->GetWindow(), action->data().toInt() + 30000, 0);
}

QAction* TFormG::SnapAction(int32_t tag) const
{
    for (QAction* action : ActionSnap)
        if (action->data().toInt() == tag)
            return action;
    // No snap action has this tag; callers must be ready for null.
    return nullptr;
}

// Needs the actions from BuildActions and an existing toolBarRow_, which becomes the parent of the
// toolbars.
void TFormG::BuildToolBars()
{
    // The toolbars take as many lines as the window's width needs.
    auto* row = new cFlowLayout(toolBarRow_);

    tbFichier = MakeToolBar(toolBarRow_, "tbFichier");
    AdvToolBarButton1 = new QToolButton(tbFichier);
    AdvToolBarButton1->setObjectName(QStringLiteral("AdvToolBarButton1"));
    AdvToolBarButton1->setText(QStringLiteral("Rafraîchir"));
    tbFichier->addWidget(AdvToolBarButton1);
    bColor = new QToolButton(tbFichier);
    bColor->setObjectName(QStringLiteral("bColor"));
    bColor->setText(QStringLiteral("   Couleur    "));
    // Lets the button paint its background from its palette, so that a colour set there can show.
    bColor->setAutoFillBackground(true);
    tbFichier->addWidget(bColor);
    ddLayer = new QToolButton(tbFichier);
    ddLayer->setObjectName(QStringLiteral("ddLayer"));
    ddLayer->setToolTip(QStringLiteral("Layer"));
    // The button gets no text here; the minimum width keeps it from shrinking to almost nothing.
    ddLayer->setMinimumWidth(120);
    tbFichier->addWidget(ddLayer);
    ddXRef = new QToolButton(tbFichier);
    ddXRef->setObjectName(QStringLiteral("ddXRef"));
    ddXRef->setText(QStringLiteral("Ref"));
    tbFichier->addWidget(ddXRef);
    // The frequent commands; the menus hold every one.
    tbFichier->addActions({fOuvrir, fNew});
    connect(AdvToolBarButton1, &QToolButton::clicked, this, &TFormG::AdvToolBarButton1Click);
    connect(bColor, &QToolButton::clicked, this, &TFormG::bColorClick);
    connect(ddXRef, &QToolButton::clicked, this, &TFormG::ddXRefDropDown);

    tbLayer = MakeToolBar(toolBarRow_, "tbLayer");
    tbLayer->addActions({fLayer, fClouleur});
    tbSnap = MakeToolBar(toolBarRow_, "tbSnap");
    // These are the same QAction objects as in the menus, so a tick or a greyed state shows in
    // both places at once.
    tbSnap->addActions({SnapOk, sEnd, sInter});
    tbDessin = MakeToolBar(toolBarRow_, "tbDessin");
    tbDessin->addActions({dLigne, dPolyligne, dCercle, dText});
    tbModif = MakeToolBar(toolBarRow_, "tbModif");
    tbModif->addActions({oUndo, oErase, oMove});
    tbZoom = MakeToolBar(toolBarRow_, "tbZoom");
    tbZoom->addActions({ZoomAll, ZoomWin, ZoomPlus, ZoomMoins});
    tbMesure = MakeToolBar(toolBarRow_, "tbMesure");
    tbMesure->addActions({mDist, mSurface});

    // The coordinate-conversion command docks this toolbar while it runs.
    tbConvert = MakeToolBar(toolBarRow_, "tbConvert");
    GO = new QPushButton(QStringLiteral("GO"), tbConvert);
    GO->setObjectName(QStringLiteral("GO"));
    cbSource = new QComboBox(tbConvert);
    cbSource->setObjectName(QStringLiteral("cbSource"));
    cbDest = new QComboBox(tbConvert);
    cbDest->setObjectName(QStringLiteral("cbDest"));
    tbConvert->addWidget(cbSource);
    tbConvert->addWidget(cbDest);
    tbConvert->addWidget(GO);
    tbHelmert = MakeToolBar(toolBarRow_, "tbHelmert");
    tbHelmert->addActions({cHelmert, cHomographie, cHomoRect, HOMOCalibre});
    tbMetre = MakeToolBar(toolBarRow_, "tbMetre");
    tbMetre->addActions({divMetre, MetreSaisie});

    for (QToolBar* toolbar :
         {tbFichier, tbLayer, tbSnap, tbDessin, tbModif, tbZoom, tbMesure, tbConvert, tbHelmert, tbMetre})
        row->addWidget(toolbar);
    // Away from the conversion command, these hold nothing to use here.
    for (QToolBar* toolbar : {tbConvert, tbHelmert, tbMetre})
        toolbar->hide();
}

// Brings the three movable toolbars back to the row, hidden. Those already there are skipped, so
// calling it again changes nothing.
int TFormG::RestoreToolBars()
{
    QLayout* row = toolBarRow_->layout();
    for (QToolBar* toolbar : {tbConvert, tbHelmert, tbMetre}) {
        if (!toolbar || toolbar->parentWidget() == toolBarRow_)
            continue;
        // The old layout lets go of the toolbar before it changes parent, so no stale entry stays
        // behind.
        if (QLayout* away = toolbar->parentWidget() ? toolbar->parentWidget()->layout() : nullptr)
            away->removeWidget(toolbar);
        toolbar->setParent(toolBarRow_);
        // Undoes the minimum width DockToolBar set, which would otherwise hold the toolbar at its
        // full width in the row.
        toolbar->setMinimumWidth(0);
        if (row)
            row->addWidget(toolbar);
        // An explicit hide keeps the toolbar from reappearing when its parent is shown.
        toolbar->hide();
    }
    return 1;
}

int TFormG::DockToolBar(QToolBar* toolbar)
{
    // Done before any test, so at most one of the three is docked at a time, and a call with a
    // null toolbar simply sends them all home.
    RestoreToolBars();
    QWidget* dock = V ? V->TopDock : nullptr;
    if (!toolbar || !dock)
        return 0;
    if (QLayout* layout = toolbar->parentWidget() ? toolbar->parentWidget()->layout() : nullptr)
        layout->removeWidget(toolbar);
    // setParent also hides the widget, which is why show() is needed at the end.
    toolbar->setParent(dock);
    // Whole on the dock: the dock's own toolbar gives up room first.
    toolbar->setMinimumWidth(toolbar->sizeHint().width());
    if (auto* layout = qobject_cast<QBoxLayout*>(dock->layout()))
        layout->addWidget(toolbar);
    toolbar->show();
    // The result is 0 whether or not the toolbar was docked, while RestoreToolBars answers 1.
    return 0;
}
