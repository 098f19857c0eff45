// RunState.cpp: the program-wide "run under way" state and its refusal box.
#include "drawing/common/RunState.h"

#include "platform/Messages.h"

#include <QGuiApplication>

cRunState& cRunState::Instance()
{
    static cRunState state;
    return state;
}

void cRunState::Enter(const QString& name)
{
    if (Depth++ > 0)
        return;
    OuterName = name;
    emit Changed(true);
}

void cRunState::Leave()
{
    if (Depth == 0 || --Depth > 0)
        return;
    OuterName.clear();
    emit Changed(false);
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
    if (!RunUnderWay())
        return false;
    platform::ShowInfo(RunRefusalText(cRunState::Instance().RunName()), RunRefusalCaption());
    return true;
}

cApplicationTitleKeeper::cApplicationTitleKeeper() : title_(QGuiApplication::applicationDisplayName()) {}

void cApplicationTitleKeeper::Restore() const
{
    QGuiApplication::setApplicationDisplayName(title_ == QCoreApplication::applicationName() ? QString() : title_);
}
