// VelquenApplication.cpp: the application object and the exception box.
#include "app/startup/VelquenApplication.h"
#include "app/startup/QtTranslations.h"

#include "platform/Messages.h"

#include <clocale>

cVelquenApplication::cVelquenApplication(int& argc, char** argv) : platform::cApplication(argc, argv)
{
    // Must follow the base constructor, which sets the user's locale on Unix and would undo an
    // earlier call.
    std::setlocale(LC_NUMERIC, "C");
    InstallQtFrenchTranslations(*this);
}

bool cVelquenApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return platform::cApplication::notify(receiver, event);
    } catch (...) {
        // Caught here, the exception does not unwind through Qt's event loop; false reports the
        // event as not handled.
        ShowExceptionBox(std::current_exception());
        return false;
    }
}

void ShowExceptionBox(std::exception_ptr exception)
{
    QString text;
    try {
        // Rethrowing is the way to reach the exception's type; a null pointer skips it and leaves
        // the text empty.
        if (exception)
            std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
    }
    platform::ShowError(text);
}
