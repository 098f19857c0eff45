#pragma once
// Network.h: the host name, the local IPv4 address and whether the machine is
// connected to a network.
#include <QString>

namespace platform {

// The local host name (gethostname); empty when it cannot be read.
QString HostName();

// The machine's IPv4 address in dotted decimal: the first IPv4 address the
// host name resolves to; when that is a loopback address (a common line of
// /etc/hosts), the first IPv4 address of an up, non-loopback interface
// instead. Empty when there is none.
QString LocalIPv4Address();

// True when at least one network interface is up and is not a loopback one.
bool MachineIsOnline();

} // namespace platform
