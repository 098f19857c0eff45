// FileDialogs.cpp: "<Dialog>" and "<Recent>" file names, and the list of
// recent files kept in the engine's own settings file.
#include "engine/io/FileFormats.h"

#include "engine/model/Engine.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>

namespace engine::io {

namespace {

// Turns the placeholder names "<Dialog>" and "<Recent>" into a real file name by asking the user,
// and keeps the list of recent files that both rely on. The list lives in an INI file, newest
// first, and is read afresh on each use, so nothing is cached between calls. NoteRecentFile puts a
// path at the front; ResolveFileName takes its starting folder or its menu entries from there.
// Labels come from the engine's interface texts, with French ones as fallback.
constexpr int kMaxRecentFiles = 10;

// The engine's settings file: Velquen/velcad.ini in the user's configuration
// folder (XDG_CONFIG_HOME).
QString SettingsPath()
{
    // The generic location adds no organisation or application name, so the path does not depend
    // on which program hosts the engine.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Velquen/velcad.ini");
}

QStringList RecentFiles()
{
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    // A missing key gives an empty list. The cut to ten also holds for a longer list put into the
    // file by hand.
    return settings.value(QStringLiteral("Files/Recent")).toStringList().mid(0, kMaxRecentFiles);
}

QString Text(const char* key, const char* fallback)
{
    // The fallbacks hold accented letters, hence fromUtf8 for them; the keys are plain Latin-1.
    const QString t = TheEngine().interfaceText(QLatin1String(key));
    return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}

bool HaveWidgets()
{
    // Widgets need a QApplication. The cast gives null when there is no application object at all
    // and also when the host runs a bare QCoreApplication.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

QString ResolveFileName(const QString& given, QWidget* owner, bool forSave)
{
    if (given == QLatin1String("<Dialog>")) {
        if (!HaveWidgets())
            return QString();
        const QStringList recent = RecentFiles();
        // The newest file comes first, so the dialog opens in the folder used last, or in the home
        // folder when the list is empty.
        const QString folder = recent.isEmpty() ? QDir::homePath() : QFileInfo(recent.first()).absolutePath();
        // DWG is not offered: no DWG library exists on this platform.
        const QString filter = Text("FileFilterDrawings", "Dessins (*.lcd *.LCD *.vec *.VEC *.dxf *.DXF)")
                               + QStringLiteral(";;")
                               + Text("FileFilterNative", "Dessin (*.lcd *.LCD)")
                               + QStringLiteral(";;")
                               + Text("FileFilterDxf", "Fichier d'échange DXF (*.dxf *.DXF)")
                               + QStringLiteral(";;")
                               + Text("FileFilterAll", "Tous les fichiers (*)");
        return forSave ? QFileDialog::getSaveFileName(owner, Text("FileSaveTitle", "Enregistrer le dessin"),
                                                      folder, filter)
                       : QFileDialog::getOpenFileName(owner, Text("FileOpenTitle", "Ouvrir un dessin"),
                                                      folder, filter);
    }
    if (given == QLatin1String("<Recent>")) {
        const QStringList recent = RecentFiles();
        if (recent.isEmpty() || !HaveWidgets())
            return QString();
        QMenu menu(owner);
        menu.setTitle(Text("RecentFilesTitle", "Fichiers récents"));
        // The entry shows native separators while its data keeps the path as stored, so the answer
        // does not depend on the display form.
        for (const QString& f : recent)
            menu.addAction(QDir::toNativeSeparators(f))->setData(f);
        // exec() blocks until the menu closes and gives null when it is dismissed. The action
        // belongs to the menu, so its path must be copied out before the menu is destroyed on
        // return.
        const QAction* chosen = menu.exec(QCursor::pos());
        return chosen ? chosen->data().toString() : QString();
    }
    return given;
}

void NoteRecentFile(const QString& fileName)
{
    if (fileName.trimmed().isEmpty())
        return;
    // Entries are compared as plain strings below, so a relative name must become absolute first,
    // or one file could be listed twice.
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QStringList recent = RecentFiles();
    // Removing before prepending moves a known file to the front: A, B, C becomes B, A, C when B
    // is noted. A new file on a full list makes eleven, and the cut on saving drops the oldest.
    recent.removeAll(path);
    recent.prepend(path);
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Files/Recent"), recent.mid(0, kMaxRecentFiles));
}

} // namespace engine::io
