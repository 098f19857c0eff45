// GridDelegates.cpp: painting and editing of the representation grid's
// cells, and painting of the colour lists.
#include "edigeo/representation/GridDelegates.h"

#include "edigeo/representation/Aspect.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

// Paints and edits grid cells and paints colour list items, leaving the content to the window. The
// grid delegate takes a check box from the model's kCheckCellRole and asks the window about
// colours, custom drawing and editability. Painting and clicking share CheckRect, so the square
// that is drawn is the one that reacts. Both delegates hold the window by reference, so it must
// outlive them.
cAspectGridDelegate::cAspectGridDelegate(TAspect& window, QObject* parent)
    : QStyledItemDelegate(parent), window_(window)
{
}

QRect cAspectGridDelegate::CheckRect(const QRect& cell)
{
    // The side is at most 13 and leaves 4 pixels of the height free. A cell 30 wide and 20 high
    // gets a side of 13, offset by 8 and 3; a height of 4 or less gives an empty square, which no
    // click can hit.
    const int side = std::min(13, std::max(0, cell.height() - 4));
    return QRect(cell.left() + (cell.width() - side) / 2, cell.top() + (cell.height() - side) / 2, side, side);
}

void cAspectGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QColor background;
    if (window_.TableGetCellColor(index.row(), index.column(), background))
        painter->fillRect(option.rect, background);
    // A translucent tint, laid after the background so that the cell's own colour still shows
    // through the selection.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, QColor(0, 0, 128, 40));
    if (index.data(kCheckCellRole).toBool()) {
        QStyleOptionButton box;
        box.rect = CheckRect(option.rect);
        box.state = QStyle::State_Enabled
                    | (index.data(Qt::DisplayRole).toString() == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        return;
    }
    // True means the window has drawn the content itself; otherwise the style draws the model's
    // text below.
    if (window_.TableDrawCell(painter, option.rect, index.row(), index.column()))
        return;
    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    // Background and selection are already painted, so both are removed from the copied option;
    // the style would otherwise paint over the cell colour and the tint.
    plain.backgroundBrush = Qt::NoBrush;
    plain.state &= ~QStyle::State_Selected;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
}

QWidget* cAspectGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // A check box cell (V, Tr) is switched by its box only: typing on it
    // would put a text in place of the tick.
    if (index.data(kCheckCellRole).toBool() || !window_.TableCanEditCell(index.row(), index.column()))
        return nullptr;
    // Loading and storing the text is left to the base class, which goes through the line edit's
    // text property and the model's edit role.
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    return editor;
}

bool cAspectGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    if (!index.data(kCheckCellRole).toBool())
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // Reported as handled, so the view does not go on to its own double-click action for a check
    // box cell.
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !CheckRect(option.rect).contains(mouse->position().toPoint()))
        return false;
    // This is the new state, not the current one: "1" becomes "0", and any other text, an empty
    // one included, becomes "1". The model is changed first, so the window already finds the new
    // value there when it is told of the click.
    const bool ticked = index.data(Qt::DisplayRole).toString() != QLatin1String("1");
    model->setData(index, ticked ? QStringLiteral("1") : QStringLiteral("0"), Qt::DisplayRole);
    window_.TableCheckBoxClick(index.row(), index.column(), ticked);
    return true;
}

cColorListDelegate::cColorListDelegate(const TAspect& window, bool border, QObject* parent)
    : QStyledItemDelegate(parent), window_(window), border_(border)
{
}

void cColorListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, option.palette.highlight());
    else
        painter->fillRect(option.rect, option.palette.base());
    // Set before the window draws the item, so that its text contrasts with the fill just painted;
    // the save and restore around it keep the pen from leaking into the next item.
    painter->setPen(option.state & QStyle::State_Selected ? option.palette.highlightedText().color()
                                                          : option.palette.text().color());
    if (border_)
        window_.lbCouleurBordDrawItem(painter, option.rect, index.row());
    else
        window_.lbCouleurDrawItem(painter, option.rect, index.row());
    painter->restore();
}

QSize cColorListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A minimum, not a fixed size: a base hint of 50 x 15 becomes 80 x 18, while a larger one is
    // kept.
    return QSize(std::max(size.width(), 80), std::max(size.height(), 18));
}
