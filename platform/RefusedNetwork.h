#pragma once
// RefusedNetwork.h: a network factory for tests. While it lives it replaces
// the installed factory (NetworkAccess.h) and reports every manager made and
// every request sent to its callback, so a test fails when the code under
// test reaches for the network. Requests never leave the process: each ends
// at once with a "protocol unknown" error.
#include "platform/NetworkAccess.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {

class RefusedNetwork {
public:
    // onAccess receives "manager" for each manager made and the address of
    // each request sent (tests pass a function that records a failure).
    explicit RefusedNetwork(std::function<void(const QString& what)> onAccess);
    // Restores the factory that was installed before.
    ~RefusedNetwork();
    RefusedNetwork(const RefusedNetwork&) = delete;
    RefusedNetwork& operator=(const RefusedNetwork&) = delete;

    // Managers made and requests sent so far.
    int Accesses() const { return *accesses_; }

private:
    NetworkAccessFactory previous_;
    std::shared_ptr<int> accesses_;
};

} // namespace platform
