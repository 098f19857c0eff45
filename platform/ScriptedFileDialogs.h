#pragma once
// ScriptedFileDialogs.h: a file-dialog sink for tests. While it lives it
// replaces the installed sink, records every dialog asked for and answers
// them from a script, so no test blocks on a modal dialog.
#include "platform/FileDialogs.h"

#include <deque>
#include <vector>

namespace platform {

class ScriptedFileDialogs : public FileDialogSink {
public:
    // Installs itself.
    ScriptedFileDialogs();
    // Restores the sink that was installed before.
    ~ScriptedFileDialogs() override;
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    // The next dialog is confirmed with these paths (the one folder of a
    // folder dialog) and, when given, that filter index; otherwise the
    // request's own index is answered.
    void Choose(const QStringList& paths, int filterIndex = 0);
    void Choose(const QString& path, int filterIndex = 0) { Choose(QStringList{path}, filterIndex); }
    // The next dialog is cancelled.
    void Cancel();

    // Every dialog asked for, in order.
    const std::vector<FileDialogRequest>& Requests() const { return requests_; }
    // The answers not used yet.
    int Pending() const { return int(answers_.size()); }

    // Once the script is used up, dialogs are cancelled.
    FileDialogAnswer Show(const FileDialogRequest& request) override;

private:
    FileDialogSink* previous_ = nullptr;
    std::deque<FileDialogAnswer> answers_;
    std::vector<FileDialogRequest> requests_;
};

} // namespace platform
