// WindowCommands.cpp: the main-window items that show the CAD workspace's
// own windows: "Affichage" → "Fenêtre CAO" (the CAD view window with its
// toolbars, snap switches, status bar, file commands, references and side
// panels) and "Gestion des Layers" (the layer table window), "Outils" →
// "Définitions" (the active document's definitions editor). Each window is
// shown above the main window and raised again when shown: the CAD view
// window where it covers least of the drawing area, the others beside the
// main window.
#include "app/mainwindow/MainForm.h"

#include "app/cadview/FormG.h"
#include "app/mainwindow/NavBar.h"

#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "edigeo/representation/Aspect.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// The first showing places the window at the right of the main window,
// below its menu and toolbar, inside the screen.
void PlaceBeside(QWidget* window, const QWidget* main, int top)
{
    const QRect frame = main->frameGeometry();
    QRect area = main->screen() ? main->screen()->availableGeometry() : frame;
    // Its size as its layout will give it (the status bar's panels may ask
    // for more than it was given).
    const QSize size = window->size().expandedTo(window->minimumSizeHint()).boundedTo(area.size());
    int x = std::min(frame.right(), area.right()) - size.width() - 8;
    int y = std::min(frame.top() + top, area.bottom() - size.height());
    window->move(std::max(area.left(), x), std::max(area.top(), y));
}

// The frame the window manager puts around a window, as it stands around
// the main window (none while that is not mapped).
QMargins FrameOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

} // namespace

QRect LeastCoveringFrame(const QWidget& window, const QList<QRect>& keptClear, const QRect& area,
                         const QMargins& frame, const QList<QRect>& neverCovered)
{
    const int sides = frame.left() + frame.right();
    const int narrowest = std::max(window.minimumSizeHint().width(), window.minimumWidth());
    const auto heightAt = [&](int width) {
        return std::max(window.hasHeightForWidth() ? window.heightForWidth(width) : window.sizeHint().height(),
                        window.minimumSizeHint().height());
    };
    const auto coverOf = [&](const QRect& place) {
        qint64 cover = 0;
        for (const QRect& kept : keptClear) {
            const QRect covered = place.intersected(kept);
            if (!covered.isEmpty())
                cover += qint64(covered.width()) * covered.height();
        }
        return cover;
    };
    const auto blocks = [&](const QRect& place) {
        return std::any_of(neverCovered.begin(), neverCovered.end(),
                           [&](const QRect& kept) { return place.intersects(kept); });
    };
    QRect best;
    qint64 bestCover = -1;
    bool bestBlocks = false;
    const auto consider = [&](const QRect& place) {
        const bool blocked = blocks(place);
        if (bestCover >= 0 && blocked != bestBlocks) {
            if (!blocked) {
                best = place;
                bestCover = coverOf(place);
                bestBlocks = false;
            }
            return;
        }
        const qint64 cover = coverOf(place);
        const qint64 size = qint64(place.width()) * place.height();
        const qint64 bestSize = qint64(best.width()) * best.height();
        const bool better = bestCover < 0 || cover < bestCover
                            || (cover == bestCover
                                && (size < bestSize
                                    || (size == bestSize
                                        && (place.top() > best.top()
                                            || (place.top() == best.top() && place.left() < best.left())))));
        if (better) {
            best = place;
            bestCover = cover;
            bestBlocks = blocked;
        }
    };
    for (int width = narrowest; width == narrowest || width + sides <= area.width(); width += 20) {
        const QSize outer(std::min(width + sides, area.width()),
                          std::min(heightAt(width) + frame.top() + frame.bottom(), area.height()));
        QList<int> xs{area.left(), area.right() + 1 - outer.width()};
        QList<int> ys{area.bottom() + 1 - outer.height(), area.top()};
        for (const QList<QRect>* rects : {&keptClear, &neverCovered})
            for (const QRect& kept : *rects) {
                xs << kept.left() - outer.width() << kept.right() + 1;
                ys << kept.top() - outer.height() << kept.bottom() + 1;
            }
        for (int x : xs)
            for (int y : ys)
                consider(QRect(QPoint(std::clamp(x, area.left(), area.right() + 1 - outer.width()),
                                      std::clamp(y, area.top(), area.bottom() + 1 - outer.height())),
                               outer));
    }
    return best;
}

void TMainForm::BuildWindowItems(QMenu* view, QMenu* tools)
{
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TMainForm::*run)()) {
        auto* action = new QAction(caption, ActionList1);
        action->setObjectName(QString::fromLatin1(name));
        menu->addAction(action);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    view->addSeparator();
    FenetreCAO = item(view, "FenetreCAO", QStringLiteral("Fenêtre CAO"), &TMainForm::FenetreCAOExecute);
    GestionLayers =
        item(view, "GestionLayers", QStringLiteral("Gestion des Layers"), &TMainForm::GestionLayersExecute);
    Definitions = item(tools, "Definitions", QStringLiteral("Définitions"), &TMainForm::DefinitionsExecute);
}

void TMainForm::ShowToolWindow(QWidget* window, int top)
{
    if (!window)
        return;
    if (!window->isVisible())
        PlaceBeside(window, this, top);
    window->show();
    window->raise();
    window->activateWindow();
}

void TMainForm::KeepClearOfCadTitleBar(QWidget& window, const QRect& cadFrame, int titleHeight)
{
    if (titleHeight <= 0)
        return;
    const QRect titleBar(cadFrame.left(), cadFrame.top(), cadFrame.width(), titleHeight);
    const QRect area = screen() ? screen()->availableGeometry() : frameGeometry();
    // The window's frame: where it stands when it was shown before, else
    // centred over this window with the size it opens with and a frame like
    // the CAD view window's.
    const auto marginsOf = [](const QWidget* shown) {
        const QWindow* handle = shown && shown->testAttribute(Qt::WA_WState_Created) ? shown->windowHandle() : nullptr;
        return handle ? handle->frameMargins() : QMargins();
    };
    const bool placed = !marginsOf(&window).isNull();
    QMargins margins = marginsOf(&window);
    if (!placed)
        margins = G && !marginsOf(G).isNull() ? marginsOf(G) : FrameOf(this);
    const QSize client = window.testAttribute(Qt::WA_Resized) ? window.size()
                                                             : window.sizeHint().expandedTo(window.minimumSizeHint());
    QRect frame(QPoint(), client.grownBy(margins));
    if (placed)
        frame.moveTopLeft(window.geometry().topLeft() - QPoint(margins.left(), margins.top()));
    else
        frame.moveCenter(frameGeometry().center());
    frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
    frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    if (frame.intersects(titleBar)) {
        const int lowest = window.minimumSizeHint().height() + margins.top() + margins.bottom();
        const int above = titleBar.top() - area.top();
        const int below = area.bottom() - titleBar.bottom();
        if (above >= lowest) {
            frame.setHeight(std::min(frame.height(), above));
            frame.moveBottom(titleBar.top() - 1);
        } else if (below >= lowest) {
            frame.setHeight(std::min(frame.height(), below));
            frame.moveTop(titleBar.bottom() + 1);
        }
    }
    // The client area's place: a window manager puts it there whether it
    // has framed the window before or not.
    window.setGeometry(frame.marginsRemoved(margins));
}

void TMainForm::FenetreCAOExecute()
{
    if (!G)
        return;
    // As high as its toolbars' lines, side panels and status bar need, where
    // it covers least of the drawing area: the same place each time, since
    // it is worked out again from this window's place at every showing.
    if (!G->isVisible()) {
        G->setWindowTitle(FenetreCAO->text());
        PlaceCadWindow();
        // Its frame is known once the window manager has put it on.
        G->installEventFilter(this);
    }
    G->show();
    G->raise();
    G->activateWindow();
    // The representation window stays on top: off the title bar shown now.
    if (Aspect && Aspect->isVisible()) {
        const QRect cad = G->windowHandle() ? G->windowHandle()->frameGeometry() : G->frameGeometry();
        KeepClearOfCadTitleBar(*Aspect, cad.size() == G->size() ? cadPlace_ : cad, FrameOf(this).top());
    }
}

void TMainForm::PlaceCadWindow()
{
    const QRect area = screen() ? screen()->availableGeometry() : frameGeometry();
    // The drawing area; never what the user reaches for beside it: the
    // menu, the toolbar, the navigation panel, whose information list
    // tells what the drawing holds, and the drawing's command line.
    const auto rectOf = [](const QWidget* control) {
        return QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
    };
    QList<QRect> keptClear{rectOf(Panel1)};
    QList<QRect> neverCovered{rectOf(menuBar()), rectOf(dTop), rectOf(navBar)};
    if (const auto* strip = Panel1->findChild<QWidget*>(QStringLiteral("velcadCommandStrip")))
        neverCovered << rectOf(strip);
    // The frame the window manager put around the window when it last
    // showed it; until then the one around this window (a maximised window
    // may have none at the sides and the bottom).
    const QMargins frame = cadFrame_.isNull() ? FrameOf(this) : cadFrame_;
    // The toolbars' own minimum widths change once they have been laid
    // out: the place found for this screen and this window's layout
    // stays.
    const qsizetype kept = keptClear.size();
    keptClear << area << QRect(frame.left(), frame.top(), frame.right(), frame.bottom()) << neverCovered;
    if (keptClear != cadPlaceFor_) {
        cadPlaceFor_ = keptClear;
        keptClear.resize(kept);
        cadPlace_ = LeastCoveringFrame(*G, keptClear, area, frame, neverCovered);
    }
    const QRect place = cadPlace_;
    G->resize(place.size().shrunkBy(frame));
    G->move(place.topLeft());
}

void TMainForm::CadWindowFramed()
{
    // The window manager has put its frame around the window, the first
    // time or a different one: placed again with that frame.
    const QMargins frame = FrameOf(G);
    if (frame.isNull() || frame == cadFrame_)
        return;
    cadFrame_ = frame;
    PlaceCadWindow();
}

void TMainForm::GestionLayersExecute()
{
    // The tree as the drawing stands now (a reading rebuilds it only while
    // the layer refresh is on).
    if (cLayerWindowService* layers = WorkspaceServices.LayerWindow)
        layers->FillTree();
    ShowToolWindow(TFLayer, 90);
}

void TMainForm::DefinitionsExecute()
{
    // The editor of the active document; the main document is made active
    // when it is not (its editor is then FProto).
    if (V && FProto != V->Proto)
        V->Activate();
    ShowToolWindow(dynamic_cast<QWidget*>(FProto), 90);
}
