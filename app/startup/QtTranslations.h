#pragma once
// QtTranslations.h: Qt's own French texts. The program's interface is
// French; the standard file and folder dialogs and the standard buttons are
// Qt's, which speak the language of the translations installed in the
// application, not that of the user's locale.
class QCoreApplication;

// Installs qtbase_fr.qm from Qt's translations folder
// (QLibraryInfo::TranslationsPath) into the application, whatever the
// user's locale. The translator belongs to the application. Answers false
// when the file is missing or unreadable (the dialogs then stay in English).
bool InstallQtFrenchTranslations(QCoreApplication& application);
