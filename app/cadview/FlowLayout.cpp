// FlowLayout.cpp: the lines of the flow layout.
#include "app/cadview/FlowLayout.h"

#include <QWidget>

#include <algorithm>

// Wraps items into lines, with Arrange doing both the measuring for heightForWidth and the placing
// for setGeometry. The height found while placing is kept in placedHeight_ and fed back through
// minimumSize, so the parent's layout reserves room for all the lines.
cFlowLayout::cFlowLayout(QWidget* parent, int spacing) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

cFlowLayout::~cFlowLayout()
{
    // The layout owns its items; takeAt removes the one it returns, and its null on an empty list
    // ends the loop.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void cFlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

int cFlowLayout::count() const
{
    return int(items_.size());
}

QLayoutItem* cFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* cFlowLayout::takeAt(int index)
{
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations cFlowLayout::expandingDirections() const
{
    return {};
}

bool cFlowLayout::hasHeightForWidth() const
{
    return true;
}

int cFlowLayout::heightForWidth(int width) const
{
    return Arrange(QRect(0, 0, width, 0), true);
}

QSize cFlowLayout::minimumSize() const
{
    // As wide as the widest item wants: every toolbar whole.
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            size = size.expandedTo(QSize(item->sizeHint().width(), item->minimumSize().height()));
    const QMargins margins = contentsMargins();
    size += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    // Before the first placing placedHeight_ is 0, so the tallest item alone sets the height.
    return QSize(size.width(), std::max(size.height(), placedHeight_));
}

QSize cFlowLayout::sizeHint() const
{
    return minimumSize();
}

void cFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const int height = Arrange(rect, false);
    // An unchanged height asks for nothing, which stops the cycle of placing and asking again.
    if (height != placedHeight_) {
        // The lines changed: the window's layout asks again, once this
        // placing is over.
        placedHeight_ = height;
        QMetaObject::invokeMethod(
            this,
            [this] {
                invalidate();
                if (QWidget* parent = parentWidget())
                    parent->updateGeometry();
            },
            Qt::QueuedConnection);
    }
}

int cFlowLayout::Arrange(const QRect& rect, bool testOnly) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty())
            continue;
        // A toolbar wider than a whole line takes the line: its overflow
        // button holds what does not fit.
        QSize size = item->sizeHint();
        // With an area 300 wide, an item wanting 400 gets 300, unless its own minimum is larger.
        size.setWidth(std::max(std::min(size.width(), area.width()), item->minimumSize().width()));
        // The first test keeps an item that starts a line from wrapping again. QRect::right() is x
        // + width - 1, hence the + 1. In a width of 100 with spacing 2, items of 60 and 40 need
        // 102, so the second wraps.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + spacing();
            lineHeight = 0;
        }
        if (!testOnly)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + spacing();
        lineHeight = std::max(lineHeight, size.height());
    }
    const QMargins margins = contentsMargins();
    // Since y started below the top margin, only the bottom margin is left to add.
    return y + lineHeight - rect.y() + margins.bottom();
}
