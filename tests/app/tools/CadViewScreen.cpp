// CadViewScreen.cpp: the picture of the real X screen with the CAD view
// window shown by "Fenêtre CAO" over the maximised main window holding the
// shared exchange geotools-EDAB01 (not a test). It starts its own X server
// and window manager, of the size VELQUEN_X11_SCREEN names:
//   VELQUEN_X11_SCREEN=1280x800 velquen_cadview_screen <output folder>
// writes <output folder>/cadview-1280x800.png, then one picture per menu of
// the window's menu bar opened by a real click, cadview-1280x800-<menu>.png.
#include "tests/app/CadViewX11Fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

namespace {

using namespace apptest;

using CadViewScreen = CadViewX11Test;

TEST_F(CadViewScreen, SavesTheScreenWithTheCadViewWindow)
{
    const QStringList arguments = QCoreApplication::arguments();
    const QString folder = arguments.size() > 1 ? arguments.at(1) : QDir::currentPath();
    ASSERT_TRUE(QDir().mkpath(folder)) << qPrintable(folder);
    ReadEdab01(*main);
    main->FormActivate();
    main->ZAllExecute();
    ShowCadWindow();
    const QSize screen = main->screen()->size();
    const QString path =
        QStringLiteral("%1/cadview-%2x%3.png").arg(folder).arg(screen.width()).arg(screen.height());
    ASSERT_TRUE(x11test::SaveScreen(path)) << qPrintable(path);
    std::printf("wrote %s\n", qPrintable(path));

    auto* bar = G->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    for (QAction* item : bar->actions()) {
        QMenu* menu = item->menu();
        ASSERT_NE(menu, nullptr) << qPrintable(item->text());
        ASSERT_TRUE(x11test::ClickAt(bar->mapToGlobal(bar->actionGeometry(item).center())));
        ASSERT_TRUE(x11test::WaitUntil([menu] { return menu->isVisible(); })) << qPrintable(item->text());
        Settle();
        const QString shot = QStringLiteral("%1/cadview-%2x%3-%4.png")
                                 .arg(folder)
                                 .arg(screen.width())
                                 .arg(screen.height())
                                 .arg(item->text());
        ASSERT_TRUE(x11test::SaveScreen(shot)) << qPrintable(shot);
        std::printf("wrote %s\n", qPrintable(shot));
        menu->close();
        ASSERT_TRUE(x11test::WaitUntil([menu] { return !menu->isVisible(); }));
    }
}

} // namespace
