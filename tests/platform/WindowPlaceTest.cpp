// WindowPlaceTest.cpp: a kept window is moved only from a place the window
// manager gave it, and comes back where it was left.
#include "platform/WindowPlace.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The keeper's longest wait for the window manager, and some.
constexpr int kPastTheKeepersWaitMs = 1800;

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
    // A move would come at the latest when the keeper's wait is over.
    EXPECT_FALSE(QTest::qWaitFor([&window] { return window.pos() != QPoint(-50, -30); }, kPastTheKeepersWaitMs))
        << window.pos().x() << "," << window.pos().y();
}

// Shown again, it is put back where it was left.
TEST(WindowPlace, AWindowShownAgainComesBackWhereItWasLeft)
{
    QWidget window;
    window.resize(300, 200);
    platform::KeepWindowPlace(window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.move(240, 160);
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.pos() == QPoint(240, 160); }));
    const QPoint left = window.frameGeometry().topLeft();
    window.hide();
    window.move(0, 0);
    window.show();
    QTest::qWaitFor([&window, left] { return window.frameGeometry().topLeft() == left; });
    EXPECT_EQ(window.frameGeometry().topLeft(), left);
}

} // namespace
