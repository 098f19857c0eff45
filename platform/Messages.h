#pragma once
// Messages.h: the one seam through which the program shows message boxes.
// Every box of the program goes through the installed MessageSink, so tests
// can answer boxes and record their texts instead of blocking on them.
#include <QString>

namespace platform {

// What kind of box is shown; the standard caption follows the kind.
enum class MessageKind { Error, Information, Question };

// The answer of a box, with the numbering of the program's modal results:
// 0 closed without an answer, 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore,
// 6 Yes, 7 No, 8 Close, 13 No to all, 14 Yes to all.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrNoToAll = 13,
    mrYesToAll = 14,
};

// One box as the sink receives it.
struct Message {
    MessageKind kind = MessageKind::Information;
    QString text;
    QString caption; // the caption actually shown (the standard one of the kind unless given)
};

// Receives the beeps and the boxes of the program.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // The system beep that announces an error.
    virtual void Beep() = 0;
    // Shows one modal box and answers the button pressed (a ModalResult).
    virtual int Show(const Message& message) = 0;
    // Shows a box that does not wait for its answer: the caller goes on at
    // once. A sink that knows no such box shows it as any other.
    virtual void ShowNotice(const Message& message) { Show(message); }
};

// Installs a sink and answers the one it replaces; nullptr restores the
// default sink. The caller keeps ownership of the sink.
MessageSink* SetMessageSink(MessageSink* sink);

// The standard caption of a kind of box ("Erreur", "Information", "Confirmation").
QString StandardCaption(MessageKind kind);

// A beep, then a modal error box with the text and one OK button.
void ShowError(const QString& text);
// The same with a caption of the caller's (possibly empty) instead of the standard one.
void ShowError(const QString& text, const QString& caption);

// Processes pending events, then a modal information box with the text and OK.
void ShowInfo(const QString& text);
// The same with a caption of the caller's instead of the standard one.
void ShowInfo(const QString& text, const QString& caption);

// An information box with the text and OK that leaves the caller going on:
// the work under way does not wait for the user to close it. While a notice
// of the same text is open, it is brought to the front instead of a second.
void ShowNotice(const QString& text, const QString& caption);

// A modal confirmation box with Yes and No; answers the ModalResult of the
// button pressed (mrYes, mrNo, or mrNone when the box was closed).
int AskYesNo(const QString& text);

// The system beep alone (through the sink).
void Beep();

} // namespace platform
