// ScriptedMessages.cpp: the recording test sink.
#include "platform/ScriptedMessages.h"

namespace platform {

ScriptedMessages::ScriptedMessages(std::initializer_list<int> answers)
    : answers_(answers)
{
    previous_ = SetMessageSink(this);
}

ScriptedMessages::~ScriptedMessages()
{
    SetMessageSink(previous_);
}

void ScriptedMessages::Answer(int modalResult)
{
    answers_.push_back(modalResult);
}

QStringList ScriptedMessages::Texts() const
{
    QStringList texts;
    for (const Message& m : messages_)
        texts << m.text;
    return texts;
}

void ScriptedMessages::Clear()
{
    // Answers still queued survive, so a test can clear the record between two steps of one
    // script.
    messages_.clear();
    beeps_ = 0;
}

void ScriptedMessages::Beep()
{
    ++beeps_;
}

int ScriptedMessages::Show(const Message& message)
{
    messages_.push_back(message);
    // Other boxes use up no answer: with the script {mrYes}, an error followed by a question gets
    // mrOk, then mrYes.
    if (message.kind != MessageKind::Question)
        return mrOk;
    if (answers_.empty())
        return fallbackAnswer;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace platform
