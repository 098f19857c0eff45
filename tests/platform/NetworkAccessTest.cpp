// NetworkAccessTest.cpp: the network seam: managers come from the installed
// factory, and the refusing stand-in reports every access and sends nothing.
#include "platform/NetworkAccess.h"
#include "platform/RefusedNetwork.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(NetworkAccess, DefaultFactoryMakesAPlainManagerOwnedByTheParent)
{
    QObject parent;
    QNetworkAccessManager* manager = platform::NewNetworkAccessManager(&parent);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->parent(), &parent);
}

TEST(NetworkAccess, InstalledFactoryIsUsedUntilRestored)
{
    int made = 0;
    // The setter hands back the factory it replaces, and that one must be put back before the test
    // ends: this lambda holds a reference to the local counter.
    platform::NetworkAccessFactory previous = platform::SetNetworkAccessFactory([&made](QObject* parent) {
        ++made;
        return new QNetworkAccessManager(parent);
    });
    // Made without a parent, so the unique_ptr is the sole owner and deletes it.
    std::unique_ptr<QNetworkAccessManager> one(platform::NewNetworkAccessManager(nullptr));
    EXPECT_EQ(made, 1);
    platform::SetNetworkAccessFactory(std::move(previous));
    std::unique_ptr<QNetworkAccessManager> two(platform::NewNetworkAccessManager(nullptr));
    // Still 1: the second manager came from the restored factory, not from the counting one.
    EXPECT_EQ(made, 1);
}

TEST(RefusedNetwork, ReportsManagersAndRequestsAndSendsNothing)
{
    QStringList seen;
    QObject parent;
    QNetworkReply* reply = nullptr;
    {
        platform::RefusedNetwork refused([&seen](const QString& what) { seen << what; });
        QNetworkAccessManager* manager = platform::NewNetworkAccessManager(&parent);
        reply = manager->get(QNetworkRequest(QUrl(QStringLiteral("http://example.invalid/liste_img.txt"))));
        // Two accesses: making the manager counts as one, the get as the other.
        EXPECT_EQ(refused.Accesses(), 2);
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("manager"), QStringLiteral("http://example.invalid/liste_img.txt")}));
    ASSERT_NE(reply, nullptr);
    QElapsedTimer waited;
    waited.start();
    // The refusal is awaited through the event loop, for at most 5 seconds, so a reply that never
    // finishes fails the test instead of hanging it.
    while (!reply->isFinished() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(reply->isFinished());
    EXPECT_EQ(reply->error(), QNetworkReply::ProtocolUnknownError);

    // Once the stand-in is gone the default factory is back.
    std::unique_ptr<QNetworkAccessManager> plain(platform::NewNetworkAccessManager(nullptr));
    EXPECT_EQ(seen.size(), 2);
}

} // namespace
