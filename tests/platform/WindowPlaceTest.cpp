// WindowPlaceTest.cpp: a kept window is moved only from a place the window
// manager gave it, and comes back where it was left.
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

// While the manager takes a window into its frame, the window system may
// tell a place at the screen's origin for a moment, the frame's corner off
// the screen's: the keeper must not take it for the manager's place and
// pull the window into the screen's corner. No manager here, so such a
// place is all it is ever told: the window stays as it is.
TEST(WindowPlace, AFrameCornerOffTheScreenIsNoPlaceToBringTheWindowFrom)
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
