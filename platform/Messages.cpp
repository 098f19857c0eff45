// Messages.cpp: the default message sink (Qt message boxes) and the seam around it.
#include "platform/Messages.h"
#include "platform/DialogParent.h"
#include "platform/EventLoop.h"
#include "platform/WindowPlace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <cstdio>

namespace platform {
namespace {

// A modal box that nobody can answer (see CanShowModalWindows): the text
// goes to the standard error stream instead, a question counts as closed
// without an answer and any other box as OK.
class BoxSink : public MessageSink {
public:
    void Beep() override
    {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::beep();
    }

    int Show(const Message& message) override
    {
        if (!CanShowModalWindows()) {
            std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(message.caption),
                         qUtf8Printable(message.text));
            return message.kind == MessageKind::Question ? mrNone : mrOk;
        }
        // Made on the heap: should the window it opens over be destroyed
        // while the box is open, it takes the box with it and exec() answers
        // a rejection.
        QPointer<QMessageBox> box = MakeBox(message);
        const int pressed = box->exec();
        delete box.data();
        switch (pressed) {
        case QMessageBox::Ok: return mrOk;
        case QMessageBox::Yes: return mrYes;
        case QMessageBox::No: return mrNo;
        default: return mrNone;
        }
    }

    void ShowNotice(const Message& message) override
    {
        if (!CanShowModalWindows()) {
            Show(message);
            return;
        }
        if (notice_ && notice_->text() == message.text && notice_->windowTitle() == message.caption) {
            notice_->raise();
            notice_->activateWindow();
            return;
        }
        delete notice_.data();
        notice_ = MakeBox(message);
        notice_->setAttribute(Qt::WA_DeleteOnClose);
        notice_->setWindowModality(Qt::NonModal);
        notice_->show();
    }

private:
    // A box over the window the user works in (see DialogParent.h).
    static QMessageBox* MakeBox(const Message& message)
    {
        auto* box = new QMessageBox(DialogParent());
        KeepAboveStayOnTopWindows(*box);
        box->setWindowTitle(message.caption);
        box->setText(message.text);
        switch (message.kind) {
        case MessageKind::Error:
            box->setIcon(QMessageBox::Critical);
            box->setStandardButtons(QMessageBox::Ok);
            break;
        case MessageKind::Information:
            box->setIcon(QMessageBox::Information);
            box->setStandardButtons(QMessageBox::Ok);
            break;
        case MessageKind::Question:
            box->setIcon(QMessageBox::Question);
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box->button(QMessageBox::Yes)->setText(QStringLiteral("&Oui"));
            box->button(QMessageBox::No)->setText(QStringLiteral("&Non"));
            break;
        }
        // Qt sizes a box for its title with less room than a title bar's
        // icon and buttons take: a short text left "Inf…ion" in it.
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
            const QMargins margins = grid->contentsMargins();
            grid->addItem(new QSpacerItem(TitleBarWidth(*box) - margins.left() - margins.right(), 0,
                                          QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        }
        return box;
    }

    QPointer<QMessageBox> notice_;
};

BoxSink& DefaultSink()
{
    static BoxSink sink;
    return sink;
}

MessageSink*& CurrentSink()
{
    static MessageSink* sink = nullptr;
    return sink;
}

MessageSink& Sink()
{
    MessageSink* sink = CurrentSink();
    return sink ? *sink : DefaultSink();
}

int ShowBox(MessageKind kind, const QString& text, const QString& caption)
{
    Message message;
    message.kind = kind;
    message.text = text;
    message.caption = caption;
    return Sink().Show(message);
}

} // namespace

MessageSink* SetMessageSink(MessageSink* sink)
{
    MessageSink* previous = CurrentSink();
    CurrentSink() = sink;
    return previous;
}

QString StandardCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QStringLiteral("Erreur");
    case MessageKind::Information: return QStringLiteral("Information");
    case MessageKind::Question: return QStringLiteral("Confirmation");
    }
    return QString();
}

void Beep()
{
    Sink().Beep();
}

void ShowError(const QString& text)
{
    ShowError(text, StandardCaption(MessageKind::Error));
}

void ShowError(const QString& text, const QString& caption)
{
    Beep();
    ShowBox(MessageKind::Error, text, caption);
}

void ShowInfo(const QString& text)
{
    ShowInfo(text, StandardCaption(MessageKind::Information));
}

void ShowInfo(const QString& text, const QString& caption)
{
    ProcessPendingEvents();
    ShowBox(MessageKind::Information, text, caption);
}

void ShowNotice(const QString& text, const QString& caption)
{
    Message message;
    message.kind = MessageKind::Information;
    message.text = text;
    message.caption = caption;
    Sink().ShowNotice(message);
}

int AskYesNo(const QString& text)
{
    return ShowBox(MessageKind::Question, text, StandardCaption(MessageKind::Question));
}

} // namespace platform
