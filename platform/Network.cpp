// Network.cpp: host name, local address and connectivity from the system's
// resolver and interface list.
#include "platform/Network.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace platform {

QString HostName()
{
    char name[256];
    std::memset(name, 0, sizeof name);
    // The length passed leaves the last byte of the zeroed buffer untouched, so the name ends with
    // a zero even if the system cuts a long one without terminating it.
    if (gethostname(name, sizeof name - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(name);
}

namespace {
QString ResolvedAddress(const QString& host)
{
    if (host.isEmpty())
        return QString();
    addrinfo hints;
    std::memset(&hints, 0, sizeof hints);
    // Limits the answers to IPv4. No socket type is given, so the resolver may list one address
    // several times, which does no harm since the first one converted is taken.
    hints.ai_family = AF_INET;
    addrinfo* answer = nullptr;
    if (getaddrinfo(host.toLocal8Bit().constData(), nullptr, &hints, &answer) != 0 || !answer)
        return QString();
    QString text;
    for (addrinfo* a = answer; a && text.isEmpty(); a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr)
            continue;
        char buffer[INET_ADDRSTRLEN];
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, buffer, sizeof buffer))
            text = QString::fromLatin1(buffer);
    }
    // The list belongs to the resolver's allocation and is released once the loop is over; text
    // holds its own copy of the address.
    freeaddrinfo(answer);
    return text;
}

QString InterfaceAddress()
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                return e.ip().toString();
        }
    }
    return QString();
}
} // namespace

QString LocalIPv4Address()
{
    const QString resolved = ResolvedAddress(HostName());
    if (!resolved.isEmpty() && !QHostAddress(resolved).isLoopback())
        return resolved;
    const QString fromInterfaces = InterfaceAddress();
    // With no usable interface either, the loopback address found first is still answered; the
    // result is empty when both searches gave nothing.
    return fromInterfaces.isEmpty() ? resolved : fromInterfaces;
}

bool MachineIsOnline()
{
    // Looks at interface flags without sending anything, so true does not mean that a remote host
    // can be reached.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if ((flags & QNetworkInterface::IsUp) && !(flags & QNetworkInterface::IsLoopBack))
            return true;
    }
    return false;
}

} // namespace platform
