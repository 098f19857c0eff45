// WindowCommands.cpp: the main-window items that show the CAD workspace's
// own windows: "Affichage" → "Fenêtre CAO" (the CAD view window with its
// toolbars, snap switches, status bar, file commands, references and side
// panels) and "Gestion des Layers" (the layer table window), "Outils" →
// "Définitions" (the active document's definitions editor). Each window is
// shown beside the main window, above it, and raised again when shown.
#include "app/mainwindow/MainForm.h"

#include "app/cadview/FormG.h"

#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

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

} // namespace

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

void TMainForm::FenetreCAOExecute()
{
    // Along the bottom of this window, over its status and command lines,
    // as high as its toolbars' lines, side panels and status bar need.
    constexpr int kHeight = 560;
    if (G && !G->isVisible()) {
        G->setWindowTitle(FenetreCAO->text());
        G->resize(std::min(width() - 40, 1180), kHeight);
    }
    ShowToolWindow(G, height() - kHeight - 30);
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
