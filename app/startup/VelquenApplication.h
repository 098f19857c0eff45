#pragma once
// VelquenApplication.h: the program's application object. An exception that
// a command throws while an event is handled ends that event only: it is
// shown in the error box and the windows stay usable.
#include "platform/Application.h"

#include <exception>

class cVelquenApplication : public platform::cApplication {
    Q_OBJECT
public:
    // Also keeps the C library's numbers in the C locale (QApplication takes
    // the user's): numbers in files are always read and written with ".";
    // what the user sees is formatted through QLocale. Installs Qt's
    // French texts (QtTranslations.h).
    cVelquenApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// The error box of an exception: what() of a std::exception, an empty text
// for any other.
void ShowExceptionBox(std::exception_ptr exception);
