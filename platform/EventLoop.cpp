// EventLoop.cpp: pending events and the application-wide wait cursor.
#include "platform/EventLoop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace platform {

void ProcessPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void SetWaitCursor(bool on)
{
    // The override cursor is a stack; this keeps at most one entry of ours.
    static bool waiting = false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && on != waiting) {
        if (on)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
        waiting = on;
    }
    ProcessPendingEvents();
}

} // namespace platform

namespace platform {

bool CanShowModalWindows()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

} // namespace platform
