// Application.cpp: the application object and its delivery watch.
#include "platform/Application.h"

#include <QEvent>

namespace platform {
namespace {

DeliveryWatch& Watch()
{
    // Built on the first call, with both pointers null: until SetDeliveryWatch stores a watch, no
    // delivery counts.
    static DeliveryWatch watch;
    return watch;
}

// leave() once the delivery is over, an exception's way out included.
class cCountedDelivery {
public:
    // Keeps enter()'s answer for the destructor, so leave() follows only a delivery that counted,
    // even when deliveries nest.
    cCountedDelivery() : counted_(Watch().enter && Watch().enter()) {}
    ~cCountedDelivery()
    {
        if (counted_ && Watch().leave)
            Watch().leave();
    }
    cCountedDelivery(const cCountedDelivery&) = delete;
    cCountedDelivery& operator=(const cCountedDelivery&) = delete;

private:
    bool counted_;
};

} // namespace

void SetDeliveryWatch(DeliveryWatch watch)
{
    Watch() = watch;
}

bool DeliveredFromOutside(const QEvent& event)
{
    // Timers and queued calls are not spontaneous for Qt, so they are picked by type.
    switch (event.type()) {
    case QEvent::Timer:
    case QEvent::MetaCall:
        return true;
    default:
        return event.spontaneous();
    }
}

cApplication::cApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool cApplication::notify(QObject* receiver, QEvent* event)
{
    // The null test comes first because DeliveredFromOutside takes a reference.
    if (!event || !DeliveredFromOutside(*event))
        return QApplication::notify(receiver, event);
    const cCountedDelivery delivery;
    return QApplication::notify(receiver, event);
}

} // namespace platform
