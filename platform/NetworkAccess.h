#pragma once
// NetworkAccess.h: the one seam through which the program reaches the
// network. Every QNetworkAccessManager of the program comes from the
// installed factory, so tests can refuse network access (RefusedNetwork.h)
// or answer requests themselves.
#include <functional>

class QNetworkAccessManager;
class QObject;

namespace platform {

// Makes a manager owned by parent (which may be null: the caller then frees it).
using NetworkAccessFactory = std::function<QNetworkAccessManager*(QObject* parent)>;

// Installs a factory and answers the one it replaces; an empty function
// restores the default (a plain QNetworkAccessManager).
NetworkAccessFactory SetNetworkAccessFactory(NetworkAccessFactory factory);

// A manager from the installed factory.
QNetworkAccessManager* NewNetworkAccessManager(QObject* parent);

} // namespace platform
