// NetworkAccess.cpp: the factory of the program's network access managers.
#include "platform/NetworkAccess.h"

#include <QNetworkAccessManager>

namespace platform {
namespace {
NetworkAccessFactory& Factory()
{
    static NetworkAccessFactory factory;
    return factory;
}
} // namespace

NetworkAccessFactory SetNetworkAccessFactory(NetworkAccessFactory factory)
{
    NetworkAccessFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

QNetworkAccessManager* NewNetworkAccessManager(QObject* parent)
{
    if (Factory())
        return Factory()(parent);
    return new QNetworkAccessManager(parent);
}

} // namespace platform
