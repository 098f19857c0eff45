#pragma once
// RunProbe.h: tries commands from inside a run as a user reaches them,
// between two of the run's own steps. The probe waits for the run to give
// the user a turn (its event processing delivers the probe's timer), and
// calls the function right after that turn, outside any delivery: every
// command the function then triggers in a delivery of its own is an action
// of its own, with its own refusal box.
#include "drawing/common/RunState.h"

#include <QObject>
#include <QTimer>
#include <functional>

namespace apptest {

class RunProbe {
public:
    // ready: whether the run has gone far enough (a reading, once it
    // draws); tryCommands runs once.
    RunProbe(std::function<bool()> ready, std::function<void()> tryCommands)
        : ready_(std::move(ready)), try_(std::move(tryCommands))
    {
        follow_ = QObject::connect(&cRunState::Instance(), &cRunState::HoldChanged, [this](int level) {
            // Right after the probe's own delivery, not after one that the
            // run's code made in passing (an expose while it repaints).
            if (level != 1 || !delivered_)
                return;
            delivered_ = false;
            if (tried || !RunUnderWay() || (ready_ && !ready_()))
                return;
            tried = true;
            try_();
        });
        // Something for the run's event processing to deliver.
        QObject::connect(&timer_, &QTimer::timeout, [this] { delivered_ = RunUnderWay(); });
        timer_.start(0);
    }
    ~RunProbe() { QObject::disconnect(follow_); }
    RunProbe(const RunProbe&) = delete;
    RunProbe& operator=(const RunProbe&) = delete;

    bool tried = false;

private:
    std::function<bool()> ready_;
    std::function<void()> try_;
    QMetaObject::Connection follow_;
    QTimer timer_;
    bool delivered_ = false;
};

} // namespace apptest
