#pragma once
// FlowLayout.h: cFlowLayout, a layout that lines its widgets up from left to
// right and starts a new line when the next one would pass the right edge,
// so that the CAD view window's toolbars all show whole: the layout is never
// narrower than its widest item (one given a narrower line anyway is as wide
// as the line, with its overflow button).
#include <QLayout>
#include <QList>

class cFlowLayout : public QLayout {
public:
    explicit cFlowLayout(QWidget* parent, int spacing = 2);
    ~cFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in the rectangle (or only measures, testOnly);
    // answers the height used.
    int Arrange(const QRect& rect, bool testOnly) const;

    QList<QLayoutItem*> items_;
    // The height the lines took at the last placing: the minimum height the
    // window's layout gives the row (0 before the first placing).
    int placedHeight_ = 0;
};
