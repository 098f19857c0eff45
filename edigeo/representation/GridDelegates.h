#pragma once
// GridDelegates.h: how the representation window's grid and colour lists
// draw and edit their cells. The grid's delegate paints each cell's
// background, check box ("1" ticked, "0" not) or colour swatch as the window
// says (TAspect::TableGetCellColor, TableDrawCell), toggles a check box on a
// click inside it (TAspect::TableCheckBoxClick) and edits the editable cells
// with a plain line editor. The list delegate paints the items of "Couleur"
// and "Bordure" (TAspect::lbCouleurDrawItem, lbCouleurBordDrawItem).
#include <QStyledItemDelegate>

class TAspect;

// The item data role that marks a grid cell drawn as a check box.
inline constexpr int kCheckCellRole = Qt::UserRole + 1;

class cAspectGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    cAspectGridDelegate(TAspect& window, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The square of the check box of a cell.
    static QRect CheckRect(const QRect& cell);

private:
    TAspect& window_;
};

class cColorListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // border: the "Bordure" list (item 0 "Aucun", item i the number i - 1).
    cColorListDelegate(const TAspect& window, bool border, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const TAspect& window_;
    bool border_ = false;
};
