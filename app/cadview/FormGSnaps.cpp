// FormGSnaps.cpp: the snap and grid switches of the CAD view window, the
// object-snap mask kept between "Active les accrochages" off and on, and the
// sticky snap menu asSnap.
#include "app/cadview/FormG.h"
#include "app/cadview/StickyMenu.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/document/Document.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>

namespace {

// The object-snap bit of a snap action's Tag (1101 to 1110); 0 for any other.
int32_t SnapBit(int32_t tag)
{
    // The index is tag - 1101, and the bits do not simply double along it: 1104 gives 8, 1105
    // gives 256 and 1106 gives 16. No bit occurs twice, so callers can add them into a mask and
    // test them one by one.
    static constexpr int32_t bits[] = {1, 2, 4, 8, 256, 16, 32, 64, 128, 512};
    return tag >= 1101 && tag <= 1110 ? bits[tag - 1101] : 0;
}

// A check box that mirrors a self-ticking action and triggers it.
QCheckBox* CheckItem(QWidget* parent, QAction* action, const char* name)
{
    auto* box = new QCheckBox(action->text(), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(action->isChecked());
    // The two links cannot chase each other: clicked comes from a click on the box, while the
    // setChecked below emits no clicked and so never triggers the action again.
    QObject::connect(box, &QCheckBox::clicked, action, [action] { action->trigger(); });
    QObject::connect(action, &QAction::toggled, box, &QCheckBox::setChecked);
    return box;
}

} // namespace

void TFormG::BuildSnapMenu()
{
    asSnap = new cStickyMenu(this);
    asSnap->setObjectName(QStringLiteral("asSnap"));
    auto* buttons = new QWidget(asSnap);
    buttons->setObjectName(QStringLiteral("bgSnapPanel"));
    auto* grid = new QGridLayout(buttons);
    grid->setContentsMargins(0, 0, 0, 0);
    bgSnap = new QButtonGroup(asSnap);
    bgSnap->setObjectName(QStringLiteral("bgSnap"));
    // Several snaps can be on together; an exclusive group would untick the others at each click.
    bgSnap->setExclusive(false);
    int i = 0;
    for (QAction* action :
         {sNoeud, sEnd, sMilieu, sCentre, sProche, sInter, sTangent, sQuadrant, sPerp, AccrGrille, sInsert, snap}) {
        auto* button = new QToolButton(buttons);
        button->setObjectName(QStringLiteral("bgSnap_") + action->objectName());
        // The button takes its text and tick from the action and triggers it when clicked, so it
        // needs no handler of its own.
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        bgSnap->addButton(button);
        // Three buttons to a row: sProche, the fifth action, has i = 4 and lands in row 1, column
        // 1.
        grid->addWidget(button, i / 3, i % 3);
        ++i;
    }
    asSnap->AddItem(buttons);
    ckSnapOk = CheckItem(asSnap, SnapOk, "ckSnapOk");
    ckPolaire = CheckItem(asSnap, Polaire, "ckPolaire");
    ckOrtho = CheckItem(asSnap, Ortho, "ckOrtho");
    asSnap->AddItem(ckSnapOk);
    asSnap->AddItem(ckPolaire);
    asSnap->AddItem(ckOrtho);
    bSnapOk = new QPushButton(QStringLiteral("OK"), asSnap);
    bSnapOk->setObjectName(QStringLiteral("bSnapOk"));
    asSnap->AddClosingItem(bSnapOk);
}

void TFormG::ShowMenu(int x, int y)
{
    asSnap->Popup(QPoint(x, y));
}

// Pushes the ticks of all of ActionSnap to the view, not just the sender's, then has
// UpdateSnapActions bring the other actions into line with the result.
void TFormG::tbSnapClick(QAction* sender)
{
    if (!V)
        return;
    cView view = V->GetView();
    // Cleared first because the mask is built below by adding to what the view holds; bits left
    // from before would be counted in again.
    view.SetSnapModes(0);
    ObjectSnapsOff = 0;
    for (QAction* action : ActionSnap) {
        const bool ticked = action->isChecked();
        switch (action->data().toInt()) {
        case 1011: view.SetGridVisible(ticked); break;
        case 1012: view.SetGridSnap(ticked); break;
        case 1014: view.SetObjectSnap(ticked); break;
        case 1015: view.SetPolar(ticked); break;
        case 1016: view.SetOrtho(ticked); break;
        default: break;
        }
    }
    // Asked after the loop, since the action tagged 1014 may just have changed it.
    if (view.GetObjectSnap()) {
        // With 1101 and 1103 ticked the mask goes 0, 1, 5. Adding works like a bitwise OR only
        // while no two actions in ActionSnap share a snap tag.
        for (QAction* action : ActionSnap)
            if (const int32_t bit = SnapBit(action->data().toInt()))
                view.SetSnapModes(view.GetSnapModes() + (action->isChecked() ? bit : 0));
        // Stored in this branch only, so the last mask outlives switching object snaps off and can
        // be put back later.
        StoredSnapMask = view.GetSnapModes();
    } else {
        const int32_t tag = sender ? sender->data().toInt() : 0;
        const int32_t ticked = sender && sender->isChecked() ? 1 : 0;
        lcWndExeCommand(V->GetWindow(), tag, ticked);
        ObjectSnapsOff = 1;
    }
    V->Redraw();
    UpdateSnapActions(sender);
}

// Sets the ticks from the view and StoredSnapMask. The action passed in keeps the tick it has;
// null spares none.
void TFormG::UpdateSnapActions(QAction* leftAlone)
{
    ObjectSnapsOff = SnapOk->isChecked() ? 0 : 1;
    if (!V)
        return;
    cView view = V->GetView();
    int32_t flags = 0;
    if (SnapOk->isChecked()) {
        view.SetSnapModes(StoredSnapMask);
        flags = StoredSnapMask;
    }
    for (QAction* action : ActionSnap) {
        if (action == leftAlone)
            continue;
        const int32_t tag = action->data().toInt();
        switch (tag) {
        case 1011: action->setChecked(view.GetGridVisible()); break;
        case 1012: action->setChecked(view.GetGridSnap()); break;
        case 1015: action->setChecked(view.GetPolar()); break;
        case 1016: action->setChecked(view.GetOrtho()); break;
        default:
            // With SnapOk off the object snaps show unticked although StoredSnapMask keeps their
            // bits. A tag without a bit, such as 1014, leaves its action as it is.
            if (const int32_t bit = SnapBit(tag))
                action->setChecked(ObjectSnapsOff == 0 && (flags & bit) != 0);
            break;
        }
    }
}

void TFormG::SnapOkExecute()
{
    if (!V)
        return;
    V->GetView().SetObjectSnap(SnapOk->isChecked());
    ObjectSnapsOff = SnapOk->isChecked() ? 1 : 0;
    // Ticking SnapOk makes this call write StoredSnapMask back to the view; unticking only clears
    // the snap buttons.
    UpdateSnapActions(SnapOk);
}

void TFormG::_SnapExecExecute(QAction* action)
{
    if (!V || !action)
        return;
    lcWndExeCommand(V->GetWindow(), action->data().toInt(), 0);
    // Must come before UpdateSnapActions, which with SnapOk ticked writes StoredSnapMask to the
    // view and would undo what the command changed.
    StoredSnapMask = V->GetView().GetSnapModes();
    UpdateSnapActions(snap);
}
