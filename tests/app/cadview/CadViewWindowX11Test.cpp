// CadViewWindowX11Test.cpp: under a real X server and window manager, the
// CAD view window shown by "Fenêtre CAO" over the maximised main window: as
// high as its controls need, every toolbar control reachable, where it
// covers least of the drawing area, the same place at every showing; the
// navigation panel left clear, a quarter of the drawing at most covered, no
// empty field, no text cut short, no toolbar cut on a large screen; and
// real clicks on its empty margin and on its "Nouveau" and "Ouvrir Dessin"
// buttons over a drawing that holds a reading.
#include "tests/app/CadViewX11Fixture.h"

#include "app/cadview/CadStatusBar.h"
#include "app/mainwindow/NavBar.h"
#include "drawing/wrappers/DrawingWrappers.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Reader.h"
#include "platform/ScriptedFileDialogs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QScreen>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

namespace {

using namespace apptest;

class CadViewWindowX11 : public CadViewX11Test {
protected:
    QRect Drawing() const { return QRect(main->Panel1->mapToGlobal(QPoint(0, 0)), main->Panel1->size()); }
    // The widget's rectangle in the CAD view window's coordinates.
    static QRect InWindow(const QWidget* widget) { return QRect(widget->mapTo(G, QPoint(0, 0)), widget->size()); }
    // The centre of an action's button on the screen.
    static QPoint ButtonOf(QToolBar* toolbar, QAction* action)
    {
        QWidget* button = toolbar->widgetForAction(action);
        return button ? button->mapToGlobal(button->rect().center()) : QPoint();
    }
    int CountModelEntities() const { return cBlock(V->GetModelSpace()).GetEntityCount(); }
};

TEST_F(CadViewWindowX11, FitsItsControlsCoversLeastOfTheDrawingAndComesBackThere)
{
    ShowCadWindow();
    const QRect area = main->screen()->availableGeometry();
    const QRect frame = x11test::FrameOnScreen(G);
    EXPECT_TRUE(area.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
    EXPECT_TRUE(G->PanDessin->isHidden()) << "no empty drawing panel";
    // As high as its toolbars' lines, side panels and status bar need.
    EXPECT_EQ(G->height(), G->heightForWidth(G->width()));
    EXPECT_EQ(InWindow(G->stBar).bottom(), G->height() - 1 - G->layout()->contentsMargins().bottom());

    // Every control of every toolbar is on the window, or in the overflow
    // menu of its toolbar.
    for (QToolBar* toolbar : {G->tbFichier, G->tbLayer, G->tbSnap, G->tbDessin, G->tbModif, G->tbZoom, G->tbMesure}) {
        ASSERT_TRUE(toolbar->isVisible()) << qPrintable(toolbar->objectName());
        EXPECT_TRUE(G->rect().contains(InWindow(toolbar))) << qPrintable(toolbar->objectName());
        auto* overflow = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        const bool hasOverflow = overflow && overflow->isVisible();
        for (QAction* action : toolbar->actions()) {
            QWidget* button = toolbar->widgetForAction(action);
            const bool onWindow = button && button->isVisible() && InWindow(toolbar).contains(InWindow(button));
            EXPECT_TRUE(onWindow || hasOverflow)
                << qPrintable(toolbar->objectName()) << " " << qPrintable(action->text());
        }
    }

    // Of the drawing area, it covers no more than the placing of the least
    // cover leaves: a strip along one side, never most of it.
    const QRect drawing = Drawing();
    const QRect covered = frame.intersected(drawing);
    const double share = covered.isEmpty() ? 0.0
                                           : double(covered.width()) * covered.height()
                                                 / (double(drawing.width()) * drawing.height());
    EXPECT_LT(share, 0.35) << "covers " << share << " of the drawing area";

    // Hidden and shown again: the same place and size.
    G->hide();
    ASSERT_TRUE(x11test::WaitUntil([] { return !x11test::StackingOrder().contains(G->winId()); }));
    ShowCadWindow();
    EXPECT_EQ(x11test::FrameOnScreen(G), frame);
    if (HasFailure())
        x11test::SaveScreen(QStringLiteral("CadViewWindowX11-place.png"));
}

// What of the window shows nothing: the window's own background, its rows'
// containers and the panels left empty here (the property panel, its
// splitter, the top dock while no toolbar is docked on it).
bool ShowsNothing(const QWidget* widget)
{
    if (!widget || widget == G || widget == G->PanProp || widget == G->Split)
        return true;
    const bool emptyContainer = widget->metaObject() == &QWidget::staticMetaObject
                                && widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
    return emptyContainer || widget == G->dTop || widget == G->pcSide->parentWidget();
}

// A text the control shows cut short: a tab narrower than its text, a label
// or a button narrower than its text, a control reaching past its parent.
QString CutText(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (parent && !parent->rect().contains(widget->geometry()))
        return QStringLiteral("outside its parent");
    if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabRect(i).width() < tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)))
                return tabs->tabText(i);
        return tabs->sizeHint().width() > tabs->width() ? QStringLiteral("the tabs, narrower than their texts")
                                                        : QString();
    }
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->wordWrap() ? QString() : label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    text.remove(u'&');
    if (text.trimmed().isEmpty())
        return QString();
    return widget->width() < widget->fontMetrics().horizontalAdvance(text) ? text : QString();
}

TEST_F(CadViewWindowX11, LeavesTheNavigationPanelClearHoldsNoEmptyFieldAndCutsNoText)
{
    ShowCadWindow();
    const QRect frame = x11test::FrameOnScreen(G);
    const QString place = QStringLiteral("frame %1,%2 %3x%4")
                              .arg(frame.x())
                              .arg(frame.y())
                              .arg(frame.width())
                              .arg(frame.height());
    const QRect navigation(main->navBar->mapToGlobal(QPoint(0, 0)), main->navBar->size());
    EXPECT_FALSE(frame.intersects(navigation)) << qPrintable(place);
    // The drawing's command line, shown below it, stays clear too.
    const QWidget* strip = main->Panel1->findChild<QWidget*>(QStringLiteral("velcadCommandStrip"));
    ASSERT_TRUE(strip && strip->isVisible() && !strip->rect().isEmpty());
    const QRect commandLine(strip->mapToGlobal(QPoint(0, 0)), strip->size());
    EXPECT_FALSE(frame.intersects(commandLine)) << "command line " << commandLine.y() << '-' << commandLine.bottom()
                                                << ", " << qPrintable(place);
    const QRect drawing = Drawing();
    const QRect covered = frame.intersected(drawing);
    const double share =
        covered.isEmpty() ? 0.0 : double(covered.width()) * covered.height() / (double(drawing.width()) * drawing.height());
    EXPECT_LE(share, 0.25) << "covers " << share << " of the drawing area, " << qPrintable(place);

    // Nothing but a few pixels between the rows shows the window's bare ground.
    int empty = 0;
    int all = 0;
    QMap<QString, int> where;
    const QRect inside = G->layout()->contentsRect();
    for (int y = inside.top(); y <= inside.bottom(); y += 4)
        for (int x = inside.left(); x <= inside.right(); x += 4, ++all) {
            const QWidget* at = G->childAt(x, y);
            if (ShowsNothing(at)) {
                ++empty;
                ++where[at ? at->objectName() + u':' + at->metaObject()->className() : QStringLiteral("G")];
            }
        }
    QStringList shares;
    for (auto it = where.cbegin(); it != where.cend(); ++it)
        shares << it.key() + u' ' + QString::number(it.value());
    EXPECT_LT(double(empty) / all, 0.05) << empty << " of " << all << " points show nothing (" << qPrintable(shares.join(u',')) << "), " << qPrintable(place);

    for (QWidget* widget : G->findChildren<QWidget*>()) {
        if (widget->isWindow() || !widget->isVisible())
            continue;
        const QString cut = CutText(widget);
        EXPECT_TRUE(cut.isEmpty()) << qPrintable(widget->objectName() + u' ' + widget->metaObject()->className()
                                                 + QStringLiteral(": ") + cut);
    }

    // On a large screen every toolbar is whole.
    if (main->screen()->size().width() >= 1600)
        for (QToolBar* toolbar :
             {G->tbFichier, G->tbLayer, G->tbSnap, G->tbDessin, G->tbModif, G->tbZoom, G->tbMesure}) {
            auto* overflow = toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
            EXPECT_FALSE(overflow && overflow->isVisible()) << qPrintable(toolbar->objectName());
        }
    if (HasFailure())
        x11test::SaveScreen(QStringLiteral("CadViewWindowX11-fields.png"));
}

TEST_F(CadViewWindowX11, RealClicksOnTheMarginAndTheButtonsReplaceNothingWithoutTheQuestion)
{
    ReadEdab01(*main);
    main->EnableExportCommands();
    const int read = CountModelEntities();
    ASSERT_GT(read, 0);
    const QString caption = main->windowTitle();
    ShowCadWindow();

    // The window's own margin, left of its rows.
    const QPoint margin(0, G->height() / 2);
    ASSERT_EQ(G->childAt(margin), nullptr);
    ASSERT_TRUE(x11test::ClickAt(G->mapToGlobal(margin)));
    Settle();
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
    EXPECT_EQ(CountModelEntities(), read);
    EXPECT_EQ(main->Reader->ExchangePaths.size(), 1);

    // Each button answered No: the question, and nothing replaced.
    platform::ScriptedFileDialogs dialogs;
    const QString question = QStringLiteral("On efface les données en cours ?");
    for (QAction* action : {G->fNew, G->fOuvrir}) {
        messages.Clear();
        messages.Answer(platform::mrNo);
        ASSERT_TRUE(x11test::ClickAt(ButtonOf(G->tbFichier, action))) << qPrintable(action->objectName());
        EXPECT_TRUE(x11test::WaitUntil([&] { return !messages.Texts().isEmpty(); })) << qPrintable(action->objectName());
        EXPECT_EQ(messages.Texts(), QStringList{question}) << qPrintable(action->objectName());
        EXPECT_EQ(CountModelEntities(), read);
        EXPECT_EQ(main->Reader->ExchangePaths.size(), 1);
        EXPECT_EQ(main->windowTitle(), caption);
    }
    EXPECT_TRUE(dialogs.Requests().empty());

    // "Ouvrir Dessin" answered Yes: the drawing saved beforehand comes in and
    // the reading is gone, as after the main window's "Nouveau".
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("plan.lcd"));
    ASSERT_NE(lcDrwSave(V->GetDrawing(), saved, 1, 0), 0);
    messages.Clear();
    messages.Answer(platform::mrYes);
    dialogs.Choose(saved);
    ASSERT_TRUE(x11test::ClickAt(ButtonOf(G->tbFichier, G->fOuvrir)));
    EXPECT_TRUE(x11test::WaitUntil([&] { return main->Reader->ExchangePaths.isEmpty(); }));
    EXPECT_EQ(messages.Texts(), QStringList{question});
    EXPECT_EQ(CountModelEntities(), read);
    EXPECT_EQ(main->cbFicTHF->count(), 0);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Velquen_4 :   Sans Nom  "));
    EXPECT_FALSE(main->tShape->isEnabled());

    // "Nouveau" answered Yes: an empty drawing.
    messages.Clear();
    messages.Answer(platform::mrYes);
    ASSERT_TRUE(x11test::ClickAt(ButtonOf(G->tbFichier, G->fNew)));
    EXPECT_TRUE(x11test::WaitUntil([&] { return CountModelEntities() == 0; }));
    EXPECT_EQ(messages.Texts(), QStringList{question});
    if (HasFailure())
        x11test::SaveScreen(QStringLiteral("CadViewWindowX11-clicks.png"));
}

} // namespace
