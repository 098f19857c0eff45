// QtTranslations.cpp: Qt's French texts for the standard dialogs and buttons.
#include "app/startup/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstallQtFrenchTranslations(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    // The file by its full name: a locale-driven lookup would follow the
    // user's language, and the interface is French for everyone.
    if (!translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
