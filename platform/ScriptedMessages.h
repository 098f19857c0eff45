#pragma once
// ScriptedMessages.h: a message sink for tests. While it lives it replaces the
// installed sink, records every box and beep, and answers the questions from a
// script, so no test blocks on a modal box.
#include "platform/Messages.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace platform {

class ScriptedMessages : public MessageSink {
public:
    // Installs itself; the answers are given to the questions in turn.
    explicit ScriptedMessages(std::initializer_list<int> answers = {});
    // Restores the sink that was installed before.
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // Appends an answer for a later question.
    void Answer(int modalResult);

    // Every box shown, in order.
    const std::vector<Message>& Messages() const { return messages_; }
    // The texts of the boxes shown, in order.
    QStringList Texts() const;
    // The number of beeps.
    int Beeps() const { return beeps_; }
    // Forgets the boxes and beeps recorded so far.
    void Clear();

    // The answer to a question once the script is used up (mrNo unless set).
    int fallbackAnswer = mrNo;

    void Beep() override;
    int Show(const Message& message) override;

private:
    MessageSink* previous_ = nullptr;
    std::deque<int> answers_;
    std::vector<Message> messages_;
    int beeps_ = 0;
};

} // namespace platform
