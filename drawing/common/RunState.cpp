// RunState.cpp: the program-wide "run under way" state and its refusal box.
#include "drawing/common/RunState.h"

#include "platform/Application.h"
#include "platform/Messages.h"

#include <QGuiApplication>
#include <QTimer>

cRunState& cRunState::Instance()
{
    static cRunState state;
    return state;
}

cRunState::cRunState()
{
    // Made before the first run begins: its turns are watched from then on.
    platform::SetDeliveryWatch({&cRunState::EnterTurn, &cRunState::LeaveTurn});
}

void cRunState::Enter(const QString& name)
{
    if (Depth++ > 0)
        return;
    OuterName = name;
    emit Changed(true);
    emit HoldChanged(HoldLevel());
}

void cRunState::Leave()
{
    if (Depth == 0 || --Depth > 0)
        return;
    OuterName.clear();
    emit Changed(false);
    emit HoldChanged(HoldLevel());
}

bool cRunState::EnterTurn()
{
    cRunState& state = Instance();
    // A delivery begun without a run is the one that may start one: the run
    // is then its own code.
    if (!state.UnderWay() && state.TurnDepth == 0)
        return false;
    if (state.TurnDepth++ == 0)
        emit state.HoldChanged(state.HoldLevel());
    return true;
}

void cRunState::LeaveTurn()
{
    cRunState& state = Instance();
    if (state.TurnDepth == 0)
        return;
    if (--state.TurnDepth > 0)
        return;
    // One box for what one delivery asked, however many of its changes
    // were refused and however many deliveries it made in turn.
    state.RefusalShown = false;
    emit state.HoldChanged(state.HoldLevel());
}

bool cRunState::ShowRefusal()
{
    if (!UnderWay())
        return false;
    if (RefusalShown)
        return true;
    RefusalShown = true;
    // Outside a delivery (a call from code), once for this pass of the
    // event loop.
    if (!UsersTurn())
        QTimer::singleShot(0, this, [this] {
            if (!UsersTurn())
                RefusalShown = false;
        });
    platform::ShowNotice(RunRefusalText(RunName()), RunRefusalCaption());
    return true;
}

cRunUnderWay::cRunUnderWay(const QString& name)
{
    cRunState::Instance().Enter(name);
}

cRunUnderWay::~cRunUnderWay()
{
    cRunState::Instance().Leave();
}

bool RunUnderWay()
{
    return cRunState::Instance().UnderWay();
}

QString RunRefusalText(const QString& name)
{
    return QStringLiteral("Commande impossible pendant le traitement en cours (") + name
           + QStringLiteral(").\nAttendez sa fin ou interrompez-le avec « Annuler ».");
}

QString RunRefusalCaption()
{
    return QStringLiteral("Traitement en cours");
}

bool RefusedDuringRun()
{
    return cRunState::Instance().ShowRefusal();
}

bool ChangeRefusedDuringRun()
{
    cRunState& state = cRunState::Instance();
    return state.HoldLevel() == 2 && state.ShowRefusal();
}

cApplicationTitleKeeper::cApplicationTitleKeeper() : title_(QGuiApplication::applicationDisplayName()) {}

void cApplicationTitleKeeper::Restore() const
{
    QGuiApplication::setApplicationDisplayName(title_ == QCoreApplication::applicationName() ? QString() : title_);
}
