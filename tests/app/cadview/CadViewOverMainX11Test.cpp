// CadViewOverMainX11Test.cpp: under a real X server and window manager,
// what the CAD view window puts over the maximised main window leaves its
// commands clear: "Fichier" → "Mise en Page" brings the page set-up panel
// over the drawing, off the menu, the toolbar, the navigation panel and the
// command line, and not under the CAD view window, and the panel goes back
// to its tab when that window closes.
#include "tests/X11WindowStates.h"
#include "tests/app/CadViewX11Fixture.h"

#include "app/mainwindow/NavBar.h"
#include "edigeo/representation/Aspect.h"

#include <QMenuBar>
#include <QScrollArea>

namespace {

using namespace apptest;

QRect Global(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QString Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

class CadViewOverMain : public CadViewX11Test {
protected:
    // The main window's commands: its menu, its toolbar ("Nouveau",
    // "Ajoute"...), its navigation panel and the drawing's command line.
    QList<const QWidget*> Commands() const
    {
        QList<const QWidget*> commands{main->menuBar(), main->dTop, main->navBar};
        if (const auto* strip = main->Panel1->findChild<QWidget*>(QStringLiteral("velcadCommandStrip")))
            commands << strip;
        return commands;
    }
    // The tab of the CAD view window that holds the page set-up panel, -1
    // when none does.
    static int PageSetUpTab()
    {
        for (int i = 0; i < G->pcSide->count(); ++i) {
            const auto* scroll = qobject_cast<const QScrollArea*>(G->pcSide->widget(i));
            if (scroll && scroll->widget() == G->panMEP && G->panMEP->parentWidget() == scroll->viewport())
                return i;
        }
        return -1;
    }
};

TEST_F(CadViewOverMain, ThePageSetUpCoversNoCommandAndGoesBackToItsTab)
{
    ShowCadWindow();
    const int tab = PageSetUpTab();
    ASSERT_GE(tab, 0);
    EXPECT_EQ(G->pcSide->tabText(tab), QStringLiteral("Mise en Page"));

    for (int round = 0; round < 2; ++round) {
        G->dMiseEnPage->trigger();
        ASSERT_TRUE(x11test::WaitUntil([] { return G->panMEP->isVisible(); }));
        Settle();
        EXPECT_EQ(G->panMEP->window(), main.get()) << "in the main window";
        const QRect panel = Global(G->panMEP);
        EXPECT_TRUE(Global(main->Panel1).contains(panel)) << "over the drawing: " << qPrintable(Text(panel));
        for (const QWidget* command : Commands())
            EXPECT_FALSE(panel.intersects(Global(command)))
                << qPrintable(Text(panel)) << " covers " << qPrintable(command->objectName()) << " "
                << qPrintable(Text(Global(command)));
        EXPECT_FALSE(panel.intersects(x11states::Frame(G))) << "under the CAD view window";
        // Its controls whole.
        EXPECT_GE(G->panMEP->width(), G->panMEP->minimumSizeHint().width());
        EXPECT_GE(G->panMEP->height(), G->panMEP->minimumSizeHint().height());
        for (const QWidget* list : {G->cbFormatPage, G->cbOrientation, G->cbEchelle})
            EXPECT_TRUE(list->isVisible() && G->panMEP->rect().contains(QRect(list->pos(), list->size())));

        // The CAD view window closed: the panel is on its tab again.
        G->close();
        ASSERT_TRUE(x11test::WaitUntil([] { return !x11test::StackingOrder().contains(G->winId()); }));
        EXPECT_EQ(PageSetUpTab(), tab) << "back on its tab";
        EXPECT_EQ(G->panMEP->window(), G);
        EXPECT_FALSE(Global(main->Panel1).intersects(Global(G->panMEP)) && G->panMEP->isVisible())
            << "nothing of it left over the drawing";
        ShowCadWindow();
        G->pcSide->setCurrentIndex(tab);
        EXPECT_TRUE(x11test::WaitUntil([] { return G->panMEP->isVisible() && G->cbFormatPage->isVisible(); }))
            << "the tab shows it";
    }
    if (HasFailure())
        x11test::SaveScreen(QStringLiteral("CadViewOverMain-page-setup.png"));
}

// The representation window, which stays on top, opens clear of the CAD
// view window's title bar, by which the user moves that window, inside the
// screen and whole.
TEST_F(CadViewOverMain, TheRepresentationWindowLeavesTheCadViewTitleBarClear)
{
    ReadEdab01(*main);
    ShowCadWindow();
    ASSERT_TRUE(x11states::WaitFramedAndStill(G)) << qPrintable(x11states::Describe(G));
    const QRect cad = x11states::Frame(G);
    const QRect titleBar(cad.topLeft(), QPoint(cad.right(), G->geometry().top() - 1));
    ASSERT_GT(titleBar.height(), 0) << "framed with a title bar";
    for (int round = 0; round < 2; ++round) {
        main->tRepresentation->trigger();
        ASSERT_TRUE(x11states::WaitFramedAndStill(Aspect)) << qPrintable(x11states::Describe(Aspect));
        const QRect frame = x11states::Frame(Aspect);
        EXPECT_FALSE(frame.intersects(titleBar))
            << "covers the title bar " << qPrintable(Text(titleBar)) << ": " << qPrintable(Text(frame));
        EXPECT_TRUE(main->screen()->availableGeometry().contains(frame)) << qPrintable(Text(frame));
        EXPECT_GE(Aspect->width(), Aspect->minimumSizeHint().width());
        EXPECT_GE(Aspect->height(), Aspect->minimumSizeHint().height());
        EXPECT_EQ(x11states::Frame(G), cad) << "the CAD view window stays";
        Aspect->hide();
        ASSERT_TRUE(x11test::WaitUntil([] { return !x11test::StackingOrder().contains(Aspect->winId()); }));
    }
    if (HasFailure())
        x11test::SaveScreen(QStringLiteral("CadViewOverMain-representation.png"));
}

// The engine's "Paramètres du dessin" box, from the CAD view window's
// action, as the user meets it (mapped, framed, with the keyboard): wide
// enough for its title bar to show its title whole, in bold as window
// managers write it beside their icon and three buttons.
TEST_F(CadViewOverMain, TheDrawingSettingsBoxKeepsItsTitleWhole)
{
    ShowCadWindow();
    QString title;
    int width = 0, needed = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        timer.stop();
        x11test::WaitUntil([box] { return x11test::IsOnTopWithKeyboard(box); });
        title = box->windowTitle();
        QFont bold = box->font();
        bold.setBold(true);
        width = box->width();
        needed = QFontMetrics(bold).horizontalAdvance(title) + 110;
        box->reject();
    });
    timer.start(20);
    G->DivParamDes->trigger();
    ASSERT_GT(width, 0) << "no box came";
    EXPECT_EQ(title, QStringLiteral("Paramètres du dessin"));
    EXPECT_GE(width, needed);
}

} // namespace
