// WindowPlaceTest.cpp: a kept window is moved only on what the window
// system said of its place, never on the place it was created at.
#include "platform/WindowPlace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void Spin(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// No window manager here: the window system never tells a place of its
// own, as a busy machine's manager may tell the frame before the place.
// The keeper must not take the place the window was created at for the
// manager's: a window asked half off the screen's corner stays as asked,
// not pulled onto the screen on a place nobody confirmed.
TEST(WindowPlace, AFirstShowingIsMovedOnlyOnThePlaceTheWindowSystemGave)
{
    QWidget window;
    window.resize(300, 200);
    platform::KeepWindowPlace(window);
    window.move(-50, -30);
    window.show();
    Spin(1800); // past the keeper's wait for the manager
    EXPECT_EQ(window.pos(), QPoint(-50, -30));
}

// Shown again, it is put back where it was left.
TEST(WindowPlace, AWindowShownAgainComesBackWhereItWasLeft)
{
    QWidget window;
    window.resize(300, 200);
    platform::KeepWindowPlace(window);
    window.show();
    Spin(100);
    window.move(240, 160);
    Spin(50);
    const QPoint left = window.frameGeometry().topLeft();
    window.hide();
    window.move(0, 0);
    window.show();
    Spin(200);
    EXPECT_EQ(window.frameGeometry().topLeft(), left);
}

} // namespace
