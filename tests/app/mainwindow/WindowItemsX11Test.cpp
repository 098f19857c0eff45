// WindowItemsX11Test.cpp: under a real X server and window manager, the
// main window's menus opened with real keys show the CAD view window, the
// layer table window and the definitions editor, each mapped and stacked
// above the main window.
#include "tests/app/AppFixture.h"
#include "tests/X11Session.h"
#include "tests/app/mainwindow/WindowItems.h"


namespace {

using namespace apptest;

class WindowItemsX11 : public MainWindowTest, public ::testing::WithParamInterface<stWindowItem> {};

TEST_P(WindowItemsX11, OpenTheirWindowAboveTheMainWindow)
{
    const stWindowItem& row = GetParam();
    main->show();
    main->activateWindow();
    ASSERT_TRUE(x11test::WaitUntil([&] { return x11test::IsOnTopWithKeyboard(main.get()); }))
        << qPrintable(x11test::Describe(main.get()));
    QMenu* menu = ItemMenu(*main, row);
    QAction* item = MenuItem(*main, row);
    ASSERT_NE(item, nullptr);

    // The menu opened by its real keys, the item chosen and taken with Return.
    // Qt may take the focus a moment after the window manager gave it. A
    // key is sent again only once the first one has had all the time to
    // open the menu (a second one while it opens would close it).
    ASSERT_TRUE(x11test::WaitUntil([&] { return main->isActiveWindow(); }));
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        ASSERT_TRUE(x11test::PressKey(QString::fromLatin1(row.keys)));
        opened = x11test::WaitUntil([&] { return menu->isVisible(); });
    }
    ASSERT_TRUE(opened) << row.keys;
    menu->setActiveAction(item);
    ASSERT_TRUE(x11test::PressKey(QStringLiteral("Return")));

    QWidget* window = row.window();
    ASSERT_NE(window, nullptr);
    const auto above = [&] {
        const QList<WId> stack = x11test::StackingOrder();
        const qsizetype own = stack.indexOf(window->winId());
        return window->isVisible() && own >= 0 && own > stack.indexOf(main->winId());
    };
    const bool stacked = x11test::WaitUntil(above);
    if (!stacked)
        x11test::SaveScreen(QStringLiteral("WindowItemsX11-%1.png").arg(QLatin1String(row.name)));
    EXPECT_TRUE(stacked) << qPrintable(x11test::Describe(window));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Menus, WindowItemsX11, ::testing::ValuesIn(kWindowItems),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
