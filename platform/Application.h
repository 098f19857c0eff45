#pragma once
// Application.h: the application object of the program and of its tests.
// Besides what QApplication does, it tells a watcher when it delivers an
// event that comes from outside the code running (the window system: keys,
// clicks, window changes; the queue: timers, queued calls), so that the
// program can tell the user's actions from the work under way.
#include <QApplication>

namespace platform {

// enter() is called before such a delivery and answers whether it counts
// (then leave() is called after it, however it ends); both may be null.
struct DeliveryWatch {
    bool (*enter)() = nullptr;
    void (*leave)() = nullptr;
};
void SetDeliveryWatch(DeliveryWatch watch);

// An event of the window system or of the queue: a user's action or
// something the code asked for earlier, never one sent by the code running.
bool DeliveredFromOutside(const QEvent& event);

class cApplication : public QApplication {
    Q_OBJECT
public:
    cApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace platform
