// DialogParentTest.cpp: the window the seams' boxes and dialogs open over:
// the active modal widget, else the active window, else the main window;
// and whether a shown window stays on top, which the box must then do too.
#include "platform/DialogParent.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Shows, hides and destroys real widgets and checks after each step which window would carry a
// dialog. The fixture makes two top-level widgets, still hidden, and unregisters the main window
// after each test, as that registration outlives the fixture. WaitActive handles events until the
// window is active, since activation comes later than the request for it, and returns false
// instead of hanging when it never comes.
bool WaitActive(QWidget* window)
{
    for (int i = 0; i < 200 && QApplication::activeWindow() != window; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return QApplication::activeWindow() == window;
}

class DialogParent : public ::testing::Test {
protected:
    void SetUp() override
    {
        main = std::make_unique<QWidget>();
        main->setObjectName(QStringLiteral("main"));
        other = std::make_unique<QWidget>();
        other->setObjectName(QStringLiteral("other"));
    }
    // Runs while the widgets still exist, so the next test starts with no main window.
    void TearDown() override { platform::SetMainWindow(nullptr); }

    std::unique_ptr<QWidget> main;
    std::unique_ptr<QWidget> other;
};

TEST_F(DialogParent, TheActiveWindowElseTheMainWindow)
{
    EXPECT_EQ(platform::DialogParent(), nullptr) << "nothing shown, no main window";
    platform::SetMainWindow(main.get());
    EXPECT_EQ(platform::MainWindow(), main.get());
    EXPECT_EQ(platform::DialogParent(), nullptr) << "a hidden main window carries nothing";
    main->show();
    // No wait is needed here: main is the answer whether it is already active or only the
    // fallback.
    EXPECT_EQ(platform::DialogParent(), main.get());
    EXPECT_FALSE(platform::StayOnTopWindowShown());

    // Set before show(), because changing a window flag hides a widget that is already visible.
    other->setWindowFlag(Qt::WindowStaysOnTopHint);
    other->show();
    other->activateWindow();
    ASSERT_TRUE(WaitActive(other.get()));
    EXPECT_EQ(platform::DialogParent(), other.get());
    EXPECT_TRUE(platform::StayOnTopWindowShown());
    other->hide();
    EXPECT_EQ(platform::DialogParent(), main.get());
    EXPECT_FALSE(platform::StayOnTopWindowShown()) << "a hidden window covers nothing";

    // Destroyed while still registered, without a call to SetMainWindow.
    main.reset();
    EXPECT_EQ(platform::MainWindow(), nullptr) << "a destroyed main window is forgotten";
}

TEST_F(DialogParent, TheActiveModalWidgetFirst)
{
    platform::SetMainWindow(main.get());
    main->show();
    other->show();
    other->activateWindow();
    ASSERT_TRUE(WaitActive(other.get()));
    QDialog modal(other.get());
    QWidget* seen = nullptr;
    // exec() blocks in its own event loop, where this timer fires with the dialog open. The
    // reject() ends that loop; without it the test would never return.
    QTimer::singleShot(0, &modal, [&] {
        seen = platform::DialogParent();
        modal.reject();
    });
    modal.exec();
    EXPECT_EQ(seen, &modal);
}

} // namespace
