// MessagesX11Test.cpp: the message boxes under a real X server and window
// manager: the box is the topmost window, holds the keyboard, and a real
// Return closes it.
#include "platform/Messages.h"
#include "tests/X11Session.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// What a test saw of the box while it was open.
struct BoxSeen {
    bool shown = false;
    bool onTopWithKeyboard = false;
    bool keySent = false;
};

// Watches for the modal box from inside its own event loop, records how it
// stands, then closes it with a real Return.
void WatchNextBox(BoxSeen& seen)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, &seen] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        timer->stop();
        seen.shown = true;
        seen.onTopWithKeyboard = x11test::WaitUntil([box] { return x11test::IsOnTopWithKeyboard(box); });
        seen.keySent = x11test::PressKey(QStringLiteral("Return"));
        timer->deleteLater();
    });
    timer->start();
}

TEST(MessagesX11, InformationBoxOverItsWindowTakesTheKeyboardAndReturnClosesIt)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Fenêtre"));
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(x11test::WaitUntil([&] { return x11test::IsOnTopWithKeyboard(&window); }))
        << qPrintable(x11test::Describe(&window));

    BoxSeen seen;
    WatchNextBox(seen);
    platform::ShowInfo(QStringLiteral("Transfert terminé"));

    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.onTopWithKeyboard);
    EXPECT_TRUE(seen.keySent);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
