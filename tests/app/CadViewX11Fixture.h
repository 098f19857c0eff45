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
        x11test::WaitUntil([&] { return main->frameGeometry().size() == screen; }, 2000);
    }
    // "Fenêtre CAO", and the window mapped where it was placed.
    void ShowCadWindow()
    {
        main->FenetreCAO->trigger();
        ASSERT_TRUE(x11test::WaitUntil([] { return G->isVisible() && x11test::StackingOrder().contains(G->winId()); }));
        Settle();
    }
    // The window manager and the windows' painting catch up.
    static void Settle() { x11test::WaitUntil([] { return false; }, 300); }
};

} // namespace apptest
