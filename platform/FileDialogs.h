#pragma once
// FileDialogs.h: the one seam through which the program asks the user for
// files and folders. Every open, save and folder dialog of the program goes
// through the installed FileDialogSink, so tests can answer the dialogs and
// record what was asked instead of blocking on them.
//
// Filters are written as the windows keep them: pairs of a description and
// its patterns separated by "|", the patterns of one pair separated by ";"
// ("Fichiers EDIGEO (*.THF)|*.THF|THF et Archives|*.THF;*.BZ2"). File names
// are case-sensitive here while the data comes from case-insensitive
// systems, so the default sink also lets every pattern match the other case
// of its extension.
#include <QString>
#include <QStringList>

namespace platform {

enum class FileDialogKind { Open, Save, Folder };

// One dialog as the sink receives it.
struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString initialFolder;   // the folder the dialog starts in (empty: the working folder)
    QString fileName;        // the proposed file name, with or without folder
    QString filter;          // "description|patterns|..." (empty: every file)
    int filterIndex = 1;     // the preselected pair, counted from 1
    QString defaultExtension; // added to a typed name without extension ("MDL" or ".MDL")
    bool multiSelect = false;     // Open: several files may be picked
    bool overwritePrompt = false; // Save: asks before replacing an existing file
    bool fileMustExist = false;   // Open: only existing files are accepted
};

// What the user chose.
struct FileDialogAnswer {
    bool accepted = false;
    QStringList paths;   // the chosen files (Open, Save) or the one folder (Folder), "/" separated
    int filterIndex = 1; // the pair selected when the dialog closed, counted from 1
};

// Shows the dialogs of the program.
class FileDialogSink {
public:
    virtual ~FileDialogSink() = default;
    virtual FileDialogAnswer Show(const FileDialogRequest& request) = 0;
};

// Installs a sink and answers the one it replaces; nullptr restores the
// default sink (Qt's file dialogs; on a platform without a screen every
// dialog counts as cancelled). The caller keeps ownership of the sink.
FileDialogSink* SetFileDialogSink(FileDialogSink* sink);

// Shows one dialog through the installed sink.
FileDialogAnswer ShowFileDialog(const FileDialogRequest& request);

// The usual forms: the chosen path, or an empty text when cancelled.
QString AskOpenFile(const QString& title, const QString& initialFolder, const QString& filter,
                    int filterIndex = 1);
QStringList AskOpenFiles(const QString& title, const QString& initialFolder, const QString& filter,
                         int filterIndex = 1);
QString AskSaveFile(const QString& title, const QString& initialFolder, const QString& fileName,
                    const QString& filter, const QString& defaultExtension, bool overwritePrompt = true);
QString AskFolder(const QString& title, const QString& initialFolder);

// The filter in Qt's form: one "description (patterns)" entry per pair, each
// pattern followed by its other-case twin ("*.THF" also gives "*.thf").
QStringList QtNameFilters(const QString& filter);

// The name with the default extension added when it has none ("MDL" and
// ".MDL" alike); an empty extension leaves the name as it is.
QString WithDefaultExtension(const QString& path, const QString& defaultExtension);

// The path with the extension of its file name (from its last ".", a dot
// that starts the name excepted) replaced by extension (".DXF"), or the
// extension added when the name has none; an extension that is already that
// one in another case ("plan.dxf") stays as the user typed it.
QString PathWithExtension(const QString& path, const QString& extension);

} // namespace platform
