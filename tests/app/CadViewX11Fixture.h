#pragma once
// CadViewX11Fixture.h: the main window maximised under a real X server and
// the CAD view window shown by "Fenêtre CAO" over it, for the X server
// tests of the CAD view window and its picture tool.
#include "tests/X11Session.h"
#include "tests/app/AppFixture.h"

namespace apptest {

class CadViewX11Test : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        main->showMaximized();
        ASSERT_TRUE(x11test::WaitUntil([&] { return x11test::IsOnTopWithKeyboard(main.get()); }))
            << qPrintable(x11test::Describe(main.get()));
        // The window manager has given the maximised window the screen.
        const QSize screen = main->screen()->availableGeometry().size();
        ASSERT_TRUE(x11test::WaitUntil([&] { return x11test::FrameOnScreen(main.get()).size() == screen; }))
            << x11test::FrameOnScreen(main.get()).width() << "x" << x11test::FrameOnScreen(main.get()).height()
            << " on " << screen.width() << "x" << screen.height();
        ASSERT_TRUE(x11test::WaitUntilFramed(main.get()));
    }
    // "Fenêtre CAO", and the window mapped where it was placed, framed, as
    // the window manager leaves it.
    void ShowCadWindow()
    {
        main->FenetreCAO->trigger();
        ASSERT_TRUE(x11test::WaitUntilFramed(G)) << qPrintable(x11test::Describe(G));
    }
    // The window manager has dealt with what was asked of it (a real click,
    // a toolbar docked), and the windows have taken in what it did.
    static void Settle() { ASSERT_TRUE(x11test::SyncWithWindowManager()) << "the window manager did not answer"; }
};

} // namespace apptest
