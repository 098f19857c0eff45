// ConvertX11Test.cpp: under a real X server and window manager, the
// "SYSCONVERT" command typed in the command strip of the maximised main
// window: the coordinate-system toolbar docked on the main window's top
// dock shows both system lists whole, inside the screen and the window, and
// leaves the main window's own buttons where they were, on the smallest
// screen it must fit (CTest runs it at 1280 x 800 too).
#include "tests/app/CadViewX11Fixture.h"

#include "app/cadview/CommandRegistry.h"
#include "app/cadview/FormG.h"
#include "app/commands/Convert.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <algorithm>

namespace {

using namespace apptest;

using ConvertX11 = CadViewX11Test;

QRect OnScreen(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

// How many of the toolbar's buttons are shown on it, not in its overflow menu.
int ShownButtons(QToolBar* toolbar)
{
    int shown = 0;
    for (QAction* action : toolbar->actions())
        if (QWidget* button = toolbar->widgetForAction(action); button && button->isVisible())
            ++shown;
    return shown;
}

TEST_F(ConvertX11, BothListsWholeBelowTheMainWindowsButtonsOnTheTopDock)
{
    auto* input = main->Panel1->findChild<QLineEdit*>(QStringLiteral("velcadInput"));
    ASSERT_NE(input, nullptr);
    // The lists with the descriptions of the program's projection file, as
    // the document's own conversion reads them ("LT 93  _ Lambert 93 ...").
    auto* command = static_cast<ccConvert*>(G->Commands->FindById(30006));
    ASSERT_NE(command, nullptr);
    ASSERT_GT(command->Conversion.LoadProjectionFile(V->Conversion.ProjectionFile), 1);
    const int buttonsBefore = ShownButtons(main->AdvToolBar2);
    input->setFocus();
    input->setText(QStringLiteral("SYSCONVERT"));
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(x11test::WaitUntil([] { return G->tbConvert->isVisible(); }));
    Settle();
    ASSERT_EQ(G->tbConvert->parentWidget(), main->dTop);

    const QRect screen = main->screen()->geometry();
    const QRect window = OnScreen(main.get());
    const QRect dock = OnScreen(main->dTop);
    for (QWidget* control : {static_cast<QWidget*>(G->cbSource), static_cast<QWidget*>(G->cbDest),
                             static_cast<QWidget*>(G->GO)}) {
        const QString name = control->objectName();
        EXPECT_TRUE(control->isVisible()) << qPrintable(name);
        const QRect place = OnScreen(control);
        EXPECT_TRUE(screen.contains(place)) << qPrintable(name);
        EXPECT_TRUE(window.contains(place)) << qPrintable(name);
        EXPECT_TRUE(dock.contains(place)) << qPrintable(name);
        EXPECT_TRUE(OnScreen(G->tbConvert).contains(place)) << qPrintable(name);
        auto* list = qobject_cast<QComboBox*>(control);
        if (!list)
            continue;
        ASSERT_GT(list->count(), 1) << qPrintable(name);
        int longest = 0;
        for (int i = 0; i < list->count(); ++i)
            longest = std::max(longest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
        EXPECT_GE(list->width(), longest) << qPrintable(name) << " " << list->width() << " < " << longest;
        // Its text field, beside the arrow and inside the frame, holds the
        // longest entry: the list is as wide as it asks to be.
        EXPECT_GE(list->width(), list->sizeHint().width()) << qPrintable(name);
    }
    // The main window's own buttons stay on the dock, apart from the
    // toolbar, as many of them shown as before the command.
    EXPECT_TRUE(main->AdvToolBar2->isVisible());
    EXPECT_TRUE(dock.contains(OnScreen(main->AdvToolBar2)));
    EXPECT_FALSE(OnScreen(main->AdvToolBar2).intersects(OnScreen(G->tbConvert)));
    EXPECT_EQ(ShownButtons(main->AdvToolBar2), buttonsBefore) << "the main window's buttons given up to the toolbar";
    if (HasFailure())
        x11test::SaveScreen(QStringLiteral("ConvertX11-dock.png"));
}

} // namespace
