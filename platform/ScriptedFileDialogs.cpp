// ScriptedFileDialogs.cpp: the recording test sink of the file dialogs.
#include "platform/ScriptedFileDialogs.h"

namespace platform {

ScriptedFileDialogs::ScriptedFileDialogs()
{
    previous_ = SetFileDialogSink(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    // Reinstalls the saved sink unconditionally, so overlapping instances must end in reverse
    // order.
    SetFileDialogSink(previous_);
}

void ScriptedFileDialogs::Choose(const QStringList& paths, int filterIndex)
{
    FileDialogAnswer answer;
    answer.accepted = true;
    answer.paths = paths;
    answer.filterIndex = filterIndex;
    answers_.push_back(answer);
}

void ScriptedFileDialogs::Cancel()
{
    answers_.push_back(FileDialogAnswer{});
}

FileDialogAnswer ScriptedFileDialogs::Show(const FileDialogRequest& request)
{
    // Recorded before the script is consulted, so dialogs beyond its end are listed too.
    requests_.push_back(request);
    if (answers_.empty())
        return FileDialogAnswer{false, {}, request.filterIndex};
    FileDialogAnswer answer = answers_.front();
    answers_.pop_front();
    // Zero stands for no index given: Choose(path) answering a request whose index is 2 gives back
    // 2.
    if (answer.filterIndex == 0)
        answer.filterIndex = request.filterIndex;
    // Confirmed save paths go through WithDefaultExtension here; paths for other kinds of dialog
    // are answered exactly as scripted.
    if (answer.accepted && request.kind == FileDialogKind::Save)
        for (QString& path : answer.paths)
            path = WithDefaultExtension(path, request.defaultExtension);
    return answer;
}

} // namespace platform
