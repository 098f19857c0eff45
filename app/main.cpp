// Entry point of Velquen: sets the built-in texts and opens the main window.
#include <QApplication>
#include <QMainWindow>

#include <clocale>

namespace {
const char* const kHelpFile = "Velquen.chm";
const char* const kSharedSettingsFile = "Talvoren.ini";
const char* const kVersion = "4.2.2";
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication takes LC_NUMERIC from the environment; numbers in files are
    // always written and read with ".", so the C library keeps the C locale.
    // What the user sees is formatted through QLocale instead.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Velquen"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    (void)kHelpFile;
    (void)kSharedSettingsFile;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velquen_4 :   Sans Nom  "));
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
