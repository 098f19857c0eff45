// RefusedNetwork.cpp: managers whose requests never reach the network.
#include "platform/RefusedNetwork.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

namespace platform {
namespace {

class RefusingManager : public QNetworkAccessManager {
public:
    RefusingManager(QObject* parent, std::function<void(const QString&)> onAccess)
        : QNetworkAccessManager(parent), onAccess_(std::move(onAccess))
    {
    }

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request,
                                 QIODevice* outgoingData) override
    {
        // Reported before the address is rewritten, so the callback sees the one the program asked
        // for.
        onAccess_(request.url().toString());
        // A scheme no backend knows: Qt answers an error reply, nothing is sent.
        QNetworkRequest refused(request);
        refused.setUrl(QUrl(QStringLiteral("refused:") + request.url().toString(QUrl::RemoveScheme)));
        return QNetworkAccessManager::createRequest(operation, refused, outgoingData);
    }

private:
    std::function<void(const QString&)> onAccess_;
};

} // namespace

RefusedNetwork::RefusedNetwork(std::function<void(const QString& what)> onAccess)
    : accesses_(std::make_shared<int>(0))
{
    std::shared_ptr<int> accesses = accesses_;
    // The lambda holds the counter by shared pointer and not through this object, so a manager
    // that outlives the RefusedNetwork can still record its requests. Copies of the lambda all
    // raise the same count.
    auto record = [accesses, onAccess = std::move(onAccess)](const QString& what) {
        ++*accesses;
        if (onAccess)
            onAccess(what);
    };
    previous_ = SetNetworkAccessFactory([record](QObject* parent) -> QNetworkAccessManager* {
        record(QStringLiteral("manager"));
        return new RefusingManager(parent, record);
    });
}

RefusedNetwork::~RefusedNetwork()
{
    // Puts back the saved factory whatever is installed now, so nested instances must be destroyed
    // in reverse order of creation. Managers already made go on refusing.
    SetNetworkAccessFactory(std::move(previous_));
}

} // namespace platform
