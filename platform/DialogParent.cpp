// DialogParent.cpp: the window the seams' boxes and dialogs are shown over.
#include "platform/DialogParent.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace platform {
namespace {

QPointer<QWidget>& StoredMainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// A window that can carry a box: shown, not minimised.
bool CanCarry(const QWidget* window)
{
    return window && window->isVisible() && !window->isMinimized();
}

} // namespace

QWidget* DialogParent()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow(),
                               StoredMainWindow().data()})
        if (CanCarry(candidate))
            return candidate->window();
    return nullptr;
}

bool StayOnTopWindowShown()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (CanCarry(window) && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return true;
    return false;
}

void SetMainWindow(QWidget* window)
{
    StoredMainWindow() = window;
}

QWidget* MainWindow()
{
    return StoredMainWindow().data();
}

} // namespace platform
