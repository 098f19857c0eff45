#pragma once
// StickyMenu.h: cStickyMenu, a pop-up menu that holds controls (button
// groups, check boxes, combos) and stays open while they are used; it closes
// on a click outside it or when one of its closing items is pressed.
#include <QFrame>

class QAbstractButton;
class QVBoxLayout;

class cStickyMenu : public QFrame {
    Q_OBJECT
public:
    explicit cStickyMenu(QWidget* parent);

    // Appends a control, a row of the menu.
    void AddItem(QWidget* item);
    // Appends a button that closes the menu once its own handler has run.
    void AddClosingItem(QAbstractButton* item);
    // Shows the menu with its top left at the point of the screen, kept on
    // that point's screen.
    void Popup(const QPoint& at);

signals:
    // Emitted before the menu shows.
    void aboutToShow();

private:
    QVBoxLayout* layout_ = nullptr;
};
