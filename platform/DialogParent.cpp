// DialogParent.cpp: the window the seams' boxes and dialogs are shown over.
#include "platform/DialogParent.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>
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

namespace {

// A shown window of the program that stays on top, other than `besides`;
// the active one first.
QWidget* StayOnTopWindow(const QWidget* besides = nullptr)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    QWidget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != besides && CanCarry(window) && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)
            && (!found || window->isActiveWindow()))
            found = window;
    return found;
}

} // namespace

bool StayOnTopWindowShown()
{
    return StayOnTopWindow() != nullptr;
}

void KeepAboveStayOnTopWindows(QWidget& window)
{
    QWidget* onTop = StayOnTopWindow(&window);
    if (!onTop)
        return;
    window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // A window manager keeps a dialog with the window it belongs to: one
    // that belongs to a window not on top stays under the windows on top
    // whatever its own flag. It then belongs to the window on top while it
    // is shown (its owner, for Qt, is unchanged).
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (owner && !owner->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        window.winId();
        onTop->winId();
        if (window.windowHandle() && onTop->windowHandle())
            window.windowHandle()->setTransientParent(onTop->windowHandle());
    }
}

int ExecModal(QDialog& dialog)
{
    KeepAboveStayOnTopWindows(dialog);
    return dialog.exec();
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
