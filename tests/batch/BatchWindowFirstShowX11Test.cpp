// BatchWindowFirstShowX11Test.cpp: under a real X server and window
// manager, the batch window opens at its full size the first time it is
// shown: its four tabs whole, the chain's "==>  Enchainement" with its
// blanks, and as wide as its pages need once they are filled, so that
// neither the pages seen afterwards nor its next showings widen it.
#include "BatchFixture.h"

#include "tests/X11WindowStates.h"

#include <QScreen>
#include <QTabBar>

using namespace batchfixture;

namespace {

class BatchWindowFirstShow : public BatchTest {
protected:
    // Shown as "Gestion des Modèles" shows it, once the window manager has
    // framed it and left it still.
    void Show()
    {
        window->show();
        window->raise();
        ASSERT_TRUE(x11states::WaitFramedAndStill(window.get())) << qPrintable(x11states::Describe(window.get()));
    }
    // The buttons shown narrower than their text needs, or reaching out of
    // the window.
    QStringList CutButtons() const
    {
        QStringList cut;
        for (const QPushButton* button : window->findChildren<QPushButton*>())
            if (button->isVisible() &&
                (button->width() < button->minimumSizeHint().width() ||
                 !window->rect().contains(QRect(button->mapTo(window.get(), QPoint(0, 0)), button->size()))))
                cut << button->text();
        return cut;
    }
    // The tabs whose text their tab cuts, or that lie off the tab bar.
    QStringList CutTabs() const
    {
        QStringList cut;
        const QTabBar* tabs = window->PageControl1->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabRect(i);
            if (tab.width() < tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) || !tabs->rect().contains(tab))
                cut << tabs->tabText(i).trimmed();
        }
        return cut;
    }
};

} // namespace

TEST_F(BatchWindowFirstShow, ItOpensAtItsFullSizeTheFirstTime)
{
    Show();
    const QSize first = window->size();
    EXPECT_TRUE(CutTabs().isEmpty()) << qPrintable(CutTabs().join(QStringLiteral(", ")));
    EXPECT_EQ(window->PageControl1->tabText(3), QString(39, u' ') + QStringLiteral("==>  Enchainement"));
    EXPECT_TRUE(window->screen()->availableGeometry().contains(x11states::Frame(window.get())));

    // Every page seen (the chain's shows other buttons below it), the window
    // closed and shown again: nothing cut, no wider.
    for (int page = 0; page < window->PageControl1->count(); ++page) {
        window->PageControl1->setCurrentIndex(page);
        EXPECT_TRUE(x11test::WaitUntil([&] { return CutButtons().isEmpty(); }, 2000))
            << "page " << page << ": " << qPrintable(CutButtons().join(QStringLiteral(", ")));
        EXPECT_EQ(window->size(), first) << "page " << page;
    }
    for (int round = 0; round < 2; ++round) {
        window->hide();
        ASSERT_TRUE(x11test::WaitUntil([&] { return !x11states::Shown(window->winId()); }));
        Show();
        EXPECT_EQ(window->size(), first) << "showing " << round + 2 << ": " << window->width() << "x"
                                         << window->height() << ", first " << first.width() << "x" << first.height();
        EXPECT_TRUE(CutTabs().isEmpty()) << qPrintable(CutTabs().join(QStringLiteral(", ")));
    }
}
