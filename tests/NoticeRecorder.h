#pragma once
// NoticeRecorder.h: a box sink for tests that keeps the boxes that wait for
// their answer apart from those that do not (platform::ShowNotice).
#include "platform/Messages.h"

#include <QStringList>

namespace testsupport {

class NoticeRecorder : public platform::MessageSink {
public:
    NoticeRecorder() { previous_ = platform::SetMessageSink(this); }
    ~NoticeRecorder() override { platform::SetMessageSink(previous_); }
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;
    void Beep() override {}
    int Show(const platform::Message& m) override
    {
        modal << m.text;
        return platform::mrOk;
    }
    void ShowNotice(const platform::Message& m) override { notices << m.text; }
    QStringList modal;
    QStringList notices;

private:
    platform::MessageSink* previous_ = nullptr;
};

} // namespace testsupport
