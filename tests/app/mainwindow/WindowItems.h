#pragma once
// WindowItems.h: the main window's items that show the CAD workspace's
// windows, one row each, for the tests offscreen and under a real X server.
#include "app/cadview/FormG.h"
#include "app/mainwindow/MainForm.h"
#include "drawing/document/Document.h"

#include <QAction>
#include <QMenu>

namespace apptest {

struct stWindowItem {
    const char* name;
    const char* keys; // the real keys that open the menu
    const char* menu; // the menu's object name
    const char* item; // the item's object name
    const char* caption;
    QWidget* (*window)();
};

inline const stWindowItem kWindowItems[] = {
    {"FenetreCAO", "alt+a", "Affichage1", "FenetreCAO", "Fenêtre CAO", [] { return static_cast<QWidget*>(G); }},
    {"GestionDesLayers", "alt+a", "Affichage1", "GestionLayers", "Gestion des Layers", [] { return TFLayer; }},
    {"Definitions", "alt+o", "Outils1", "Definitions", "Définitions",
     [] { return dynamic_cast<QWidget*>(V ? V->Proto : nullptr); }},
};

// The row's menu of the main window and its item (null when missing).
inline QMenu* ItemMenu(const TMainForm& main, const stWindowItem& row)
{
    return main.findChild<QMenu*>(QLatin1String(row.menu));
}
inline QAction* MenuItem(const TMainForm& main, const stWindowItem& row)
{
    if (QMenu* menu = ItemMenu(main, row))
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String(row.item))
                return action;
    return nullptr;
}

} // namespace apptest
