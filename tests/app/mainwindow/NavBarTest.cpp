// NavBarTest.cpp: the navigation bar on its own: the hook before a change
// (from code and from a button) and its veto, and the collapsed state.
#include "app/mainwindow/NavBar.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A bar of three panels with a hook that records the changes asked for and can refuse them. The
// hook captures this, so a Bar must stay where it was built and not be copied.
struct Bar {
    Bar()
    {
        for (const char* caption : {"Un", "Deux", "Trois"})
            bar.AddPanel(QString::fromLatin1(caption), new QLabel(QString::fromLatin1(caption)));
        // Set after the panels are added, so the first panel becoming active is not recorded. A
        // change is noted before the answer is given, so refused ones appear in the list too.
        bar.BeforeChange = [this](int from, bool& allow, int to) {
            changes << qMakePair(from, to);
            allow = !refuse;
        };
    }
    NavBar bar;
    QList<QPair<int, int>> changes;
    bool refuse = false;
};

// Of the three calls just the first reaches the hook, leaving the single entry {0, 2}.
TEST(NavBar, FirstPanelIsActiveAndAChangeRunsTheHookFirst)
{
    Bar b;
    EXPECT_EQ(b.bar.ActivePanel(), 0);
    EXPECT_TRUE(b.bar.Button(0)->isChecked());
    b.bar.SetActivePanel(2);
    b.bar.SetActivePanel(2);  // already active: no hook
    b.bar.SetActivePanel(7);  // outside: nothing
    EXPECT_EQ(b.changes, (QList<QPair<int, int>>{{0, 2}}));
    EXPECT_EQ(b.bar.ActivePanel(), 2);
    EXPECT_TRUE(b.bar.Button(2)->isChecked());
    EXPECT_FALSE(b.bar.Button(0)->isChecked());
}

TEST(NavBar, RefusedChangeLeavesPanelAndButtons)
{
    Bar b;
    b.refuse = true;
    // A checkable button switches itself on when clicked, so after a refusal the bar has to set
    // the buttons back to the active panel.
    b.bar.Button(1)->click();
    EXPECT_EQ(b.changes, (QList<QPair<int, int>>{{0, 1}}));
    EXPECT_EQ(b.bar.ActivePanel(), 0);
    EXPECT_TRUE(b.bar.Button(0)->isChecked());
    EXPECT_FALSE(b.bar.Button(1)->isChecked());
    b.refuse = false;
    // The same click now succeeds, so a refusal leaves nothing behind that blocks a later change.
    b.bar.Button(1)->click();
    EXPECT_EQ(b.bar.ActivePanel(), 1);
}

TEST(NavBar, CollapseAndExpand)
{
    Bar b;
    QSignalSpy changed(&b.bar, &NavBar::collapsChange);
    QSignalSpy clicked(&b.bar, &NavBar::collapsedClick);
    b.bar.SetCollapsedCaption(QStringLiteral("Fonctions"));
    // isVisible() below is true only if the parents are shown as well.
    b.bar.show();
    b.bar.SetCollapsed(true);
    // Repeating the state must not signal again: the count stays 1 and reaches 2 with the
    // expansion.
    b.bar.SetCollapsed(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(b.bar.Collapsed());
    EXPECT_EQ(b.bar.maximumWidth(), NavBar::kCollapsedWidth);
    auto* collapsed = b.bar.findChild<QPushButton*>(QStringLiteral("navCollapsed"));
    ASSERT_NE(collapsed, nullptr);
    EXPECT_TRUE(collapsed->isVisible());
    EXPECT_EQ(collapsed->text(), QStringLiteral("Fonctions"));
    collapsed->click();
    EXPECT_EQ(clicked.count(), 1);
    b.bar.SetCollapsed(false);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(collapsed->isVisible());
}

} // namespace
