// WindowItemsTest.cpp: the main window's items that show the CAD workspace's
// windows ("Fenêtre CAO", "Gestion des Layers", "Définitions"): each shows
// its window beside the main window, and the definitions editor shown is
// the active document's, the main document being active from the start.
#include "tests/app/AppFixture.h"
#include "tests/app/mainwindow/WindowItems.h"

#include <QScreen>

namespace {

using namespace apptest;

using WindowItems = MainWindowTest;

TEST_F(WindowItems, TheMainDocumentIsActiveAndItsEditorIsFProto)
{
    ASSERT_NE(V, nullptr);
    ASSERT_NE(V->Proto, nullptr);
    EXPECT_EQ(FProto, V->Proto);
}

class WindowItemShows : public MainWindowTest, public ::testing::WithParamInterface<stWindowItem> {};

TEST_P(WindowItemShows, ItsWindowBesideTheMainWindow)
{
    const stWindowItem& row = GetParam();
    ShowMain();
    QAction* item = MenuItem(*main, row);
    ASSERT_NE(item, nullptr) << row.item;
    EXPECT_EQ(item->text(), QString::fromUtf8(row.caption));
    EXPECT_TRUE(item->isEnabled());
    QWidget* window = row.window();
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->isVisible());
    item->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool)) << "kept above the main window";
    EXPECT_TRUE(main->frameGeometry().contains(window->frameGeometry().topLeft()))
        << "over the main window, at its right";
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
    // Shown again, it stays where it is.
    const QPoint at = window->pos();
    item->trigger();
    QApplication::processEvents();
    EXPECT_EQ(window->pos(), at);
}

INSTANTIATE_TEST_SUITE_P(Items, WindowItemShows, ::testing::ValuesIn(kWindowItems),
                         [](const auto& info) { return std::string(info.param.name); });

// The CAD view window shown holds its controls: the toolbars with the snap
// switches, the status bar, the references and side panels.
TEST_F(WindowItems, TheCadViewWindowShowsItsControls)
{
    ShowMain();
    main->FenetreCAO->trigger();
    QApplication::processEvents();
    for (const char* name : {"tbFichier", "tbSnap", "tbZoom", "stBar", "pcSide"}) {
        auto* control = G->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->isVisible()) << name;
    }
    EXPECT_GE(G->width(), 600);
    EXPECT_LE(G->frameGeometry().bottom(), main->screen()->availableGeometry().bottom());
}

} // namespace
