// FileDialogs.cpp: the default file-dialog sink (Qt's dialogs) and the seam around it.
#include "platform/FileDialogs.h"
#include "platform/DialogParent.h"
#include "platform/EventLoop.h"
#include "platform/WindowPlace.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>

#include <algorithm>

namespace platform {
namespace {

// Turns a request for files or a folder into an answer through the installed sink, or through Qt's
// file dialog when none is installed. The Ask functions fill a FileDialogRequest and hand it to
// ShowFileDialog, which looks up the sink at that moment. Qt's sink rewrites the filter with
// QtNameFilters, places the dialog over its parent, runs it and returns paths with the filter
// index. A cancel travels back as an answer with accepted false, which the Ask functions turn into
// an empty text or list.
QString Twin(const QString& pattern)
{
    const QString upper = pattern.toUpper();
    const QString lower = pattern.toLower();
    // "*.thf" and "*.Thf" both give "*.THF" here; "*.THF" goes on to the next test and gives
    // "*.thf".
    if (pattern != upper)
        return upper;
    if (pattern != lower)
        return lower;
    // Without letters, as in "*.*", both forms equal the pattern and there is nothing to add.
    return QString();
}

// Centred over the window it belongs to, its frame as that window's, and
// whole on the screen: worked out from the same sizes at every showing. Qt
// would centre it from the frame it guesses, which changes once a window
// was framed, so that the second dialog opened lower and to the right.
void PlaceOverItsWindow(QDialog& dialog)
{
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    // With no visible owner there is nothing to centre on, and the placing is left to Qt.
    if (!owner || !owner->isVisible())
        return;
    // The frame the user sees, when the window system tells it.
    const QRect onScreen = FrameOnScreen(*owner);
    const QRect ownerFrame = onScreen.isEmpty() ? owner->frameGeometry() : onScreen;
    // What title bar and borders add to the client area: a frame of 1010x640 around 1000x600 gives
    // 10x40, so a dialog hinting 600x400 is reckoned as 610x440.
    const QSize margins = ownerFrame.size() - owner->geometry().size();
    const QSize frame = dialog.sizeHint().expandedTo(dialog.minimumSizeHint()) + margins;
    QRect place(ownerFrame.center() - QPoint(frame.width() / 2, frame.height() / 2), frame);
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        // Right and bottom are limited first, left and top last, so a dialog larger than the
        // screen keeps its top left corner visible. On an area from 0 to 1919, a frame 610 wide
        // starting at 1495 would end at 2104; it is moved to start at 1310.
        place.moveRight(std::min(place.right(), area.right()));
        place.moveBottom(std::min(place.bottom(), area.bottom()));
        place.moveLeft(std::max(place.left(), area.left()));
        place.moveTop(std::max(place.top(), area.top()));
    }
    PutFrameAt(dialog, place.topLeft());
}

// Keeps no state between calls: each Show builds, runs and deletes its own dialog.
class QtDialogSink : public FileDialogSink {
public:
    FileDialogAnswer Show(const FileDialogRequest& request) override
    {
        FileDialogAnswer answer;
        // Until the dialog is accepted the answer is a cancel that repeats the requested filter,
        // so the early returns can hand it back as it is.
        answer.filterIndex = request.filterIndex;
        if (!CanShowModalWindows())
            return answer;
        // Over the window the user works in (see DialogParent.h); on the heap,
        // so that the destruction of that window while the dialog is open
        // takes the dialog with it (the answer is then a cancel).
        QPointer<QFileDialog> dialog = new QFileDialog(DialogParent(), request.title, request.initialFolder);
        // The guard captures the QPointer by reference: if the parent has already destroyed the
        // dialog, the pointer is null and the delete does nothing.
        const auto release = qScopeGuard([&dialog] { delete dialog.data(); });
        KeepAboveStayOnTopWindows(*dialog);
        if (request.kind == FileDialogKind::Folder) {
            dialog->setFileMode(QFileDialog::Directory);
            dialog->setOption(QFileDialog::ShowDirsOnly, true);
        } else {
            const QStringList filters = QtNameFilters(request.filter);
            if (!filters.isEmpty()) {
                dialog->setNameFilters(filters);
                // Out-of-range indexes are pulled to the nearest pair: with three filters, 0
                // selects the first and 9 the third.
                const int index = qBound(1, request.filterIndex, int(filters.size()));
                dialog->selectNameFilter(filters.at(index - 1));
            }
            if (request.kind == FileDialogKind::Save) {
                dialog->setAcceptMode(QFileDialog::AcceptSave);
                dialog->setFileMode(QFileDialog::AnyFile);
                dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
            } else {
                dialog->setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
            }
            if (!request.fileName.isEmpty())
                dialog->selectFile(request.fileName);
        }
        PlaceOverItsWindow(*dialog);
        // exec() runs an event loop in which the dialog can be destroyed, so the pointer is tested
        // again before the dialog is read below.
        if (dialog->exec() != QDialog::Accepted || !dialog)
            return answer;
        answer.accepted = true;
        for (const QString& path : dialog->selectedFiles())
            answer.paths << (request.kind == FileDialogKind::Save
                                 ? WithDefaultExtension(path, request.defaultExtension)
                                 : QDir::fromNativeSeparators(path));
        // The position is found by the entry's text and counts from 0, the answer from 1. A text
        // that is not in the list gives -1 and leaves the requested index.
        const int chosen = dialog->nameFilters().indexOf(dialog->selectedNameFilter());
        if (chosen >= 0)
            answer.filterIndex = chosen + 1;
        return answer;
    }
};

// Returns the pointer by reference, so that SetFileDialogSink can assign through it.
FileDialogSink*& CurrentSink()
{
    static FileDialogSink* sink = nullptr;
    return sink;
}

FileDialogSink& Sink()
{
    static QtDialogSink fallback;
    FileDialogSink* sink = CurrentSink();
    return sink ? *sink : fallback;
}

} // namespace

// Passing the returned pointer back in later restores the earlier state, null included; nested
// replacements must be undone in reverse order.
FileDialogSink* SetFileDialogSink(FileDialogSink* sink)
{
    FileDialogSink* previous = CurrentSink();
    CurrentSink() = sink;
    return previous;
}

FileDialogAnswer ShowFileDialog(const FileDialogRequest& request)
{
    return Sink().Show(request);
}

// Shared by the single and multiple forms; kind keeps its default, Open.
static FileDialogAnswer AskOpen(const QString& title, const QString& initialFolder, const QString& filter, int filterIndex,
                         bool multiSelect)
{
    FileDialogRequest request;
    request.title = title;
    request.initialFolder = initialFolder;
    request.filter = filter;
    request.filterIndex = filterIndex;
    request.multiSelect = multiSelect;
    request.fileMustExist = true;
    return ShowFileDialog(request);
}

QString AskOpenFile(const QString& title, const QString& initialFolder, const QString& filter, int filterIndex)
{
    const FileDialogAnswer answer = AskOpen(title, initialFolder, filter, filterIndex, false);
    // A sink may accept without giving a path, and first() must not be called on an empty list.
    return answer.accepted && !answer.paths.isEmpty() ? answer.paths.first() : QString();
}

QStringList AskOpenFiles(const QString& title, const QString& initialFolder, const QString& filter, int filterIndex)
{
    const FileDialogAnswer answer = AskOpen(title, initialFolder, filter, filterIndex, true);
    return answer.accepted ? answer.paths : QStringList();
}

// The default extension only travels in the request: adding it is the sink's work, and the path it
// answers is returned unchanged.
QString AskSaveFile(const QString& title, const QString& initialFolder, const QString& fileName,
                    const QString& filter, const QString& defaultExtension, bool overwritePrompt)
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.title = title;
    request.initialFolder = initialFolder;
    request.fileName = fileName;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    request.overwritePrompt = overwritePrompt;
    const FileDialogAnswer answer = ShowFileDialog(request);
    return answer.accepted && !answer.paths.isEmpty() ? answer.paths.first() : QString();
}

QString AskFolder(const QString& title, const QString& initialFolder)
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Folder;
    request.title = title;
    request.initialFolder = initialFolder;
    const FileDialogAnswer answer = ShowFileDialog(request);
    return answer.accepted && !answer.paths.isEmpty() ? answer.paths.first() : QString();
}

QStringList QtNameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Takes description and patterns two by two; a last description without patterns is dropped,
    // so "A|*.THF|B" gives one entry. An empty filter splits into one part and gives none.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& raw : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = raw.trimmed();
            // A pattern may already be there as the twin of an earlier one: in "*.THF;*.thf" the
            // second is skipped. "THF et Archives|*.THF;*.BZ2" becomes "THF et Archives (*.THF
            // *.thf *.BZ2 *.bz2)".
            if (pattern.isEmpty() || patterns.contains(pattern))
                continue;
            patterns << pattern;
            const QString twin = Twin(pattern);
            if (!twin.isEmpty() && !patterns.contains(twin))
                patterns << twin;
        }
        // Qt reads the patterns from the last parentheses of the entry, so
        // the description's own parentheses stay as they are.
        result << parts.at(i).trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return result;
}

QString WithDefaultExtension(const QString& path, const QString& defaultExtension)
{
    QString extension = defaultExtension;
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    const QString clean = QDir::fromNativeSeparators(path);
    // Whatever follows the last dot of the file name counts as an extension: "plan.v2" stays as it
    // is, while "plan" with "MDL" becomes "plan.MDL".
    if (extension.isEmpty() || clean.isEmpty() || !QFileInfo(clean).suffix().isEmpty())
        return clean;
    return clean + QLatin1Char('.') + extension;
}

QString PathWithExtension(const QString& path, const QString& extension)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // One test covers three cases: no dot at all (-1), a dot in a folder name ("/a.b/plan", dot 2,
    // slash 4) and a dot that starts the name ("/a/.cfg", dot 3, slash 2). Without a slash, slash
    // + 1 is 0 and the test still holds.
    if (dot <= slash + 1)
        return path + extension;
    // The compared part includes the dot, so extension must bring its own.
    if (QStringView(path).mid(dot).compare(extension, Qt::CaseInsensitive) == 0)
        return path;
    return path.left(dot) + extension;
}

} // namespace platform
