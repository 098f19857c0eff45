// StickyMenu.cpp: the pop-up menu that holds controls.
#include "app/cadview/StickyMenu.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

// Stacks the caller's controls in a frameless window that Qt closes on an outside click, thanks to
// the Popup flag. Items are added first, then Popup sizes, places and shows the menu.
cStickyMenu::cStickyMenu(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::StyledPanel);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(4, 4, 4, 4);
    layout_->setSpacing(2);
}

void cStickyMenu::AddItem(QWidget* item)
{
    layout_->addWidget(item);
}

void cStickyMenu::AddClosingItem(QAbstractButton* item)
{
    AddItem(item);
    // Connected after the item's own handlers, so they run first.
    connect(item, &QAbstractButton::clicked, this, &QWidget::close);
}

void cStickyMenu::Popup(const QPoint& at)
{
    emit aboutToShow();
    // Must precede the bounds below, which use width() and height().
    adjustSize();
    QPoint position = at;
    if (const QScreen* screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        // On a screen spanning 0 to 1919, a menu 200 wide asked for at 1900 moves to 1719. The
        // qMax keeps the upper bound from falling below the lower when the menu is wider than the
        // screen.
        position.setX(qBound(area.left(), position.x(), qMax(area.left(), area.right() - width())));
        position.setY(qBound(area.top(), position.y(), qMax(area.top(), area.bottom() - height())));
    }
    move(position);
    show();
}
