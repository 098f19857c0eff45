// FloatingPanel.cpp: the caption, the dragging and the resizing of a
// floating panel.
#include "edigeo/representation/FloatingPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Assembles the panel from a caption, a body and a size grip, then keeps them placed as the size
// changes. No layout manages these three: resizeEvent sets their positions, and Qt delivers a
// pending one before a hidden widget is first shown. The caption's mouse events come in through
// eventFilter, where a press records the grab point that later moves rely on. Closing hides the
// panel without destroying it, so its content is still there at the next ShowAt.
cFloatingPanel::cFloatingPanel(const QString& title, const QString& objectName, QWidget* parent) : QFrame(parent)
{
    setObjectName(objectName);
    // A sub-window: its size grip resizes the panel, not the window it lies in.
    setWindowFlags(Qt::SubWindow);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);

    caption_ = new QWidget(this);
    caption_->setObjectName(objectName + QStringLiteral("Caption"));
    caption_->setAutoFillBackground(true);
    QPalette captionPalette = caption_->palette();
    captionPalette.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    captionPalette.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    caption_->setPalette(captionPalette);
    caption_->setCursor(Qt::SizeAllCursor);
    caption_->installEventFilter(this);
    auto* captionLayout = new QHBoxLayout(caption_);
    captionLayout->setContentsMargins(4, 0, 0, 0);
    captionLayout->setSpacing(2);
    title_ = new QLabel(title, caption_);
    title_->setObjectName(objectName + QStringLiteral("Title"));
    // Lets presses on the title text fall through to the caption; otherwise the label would be
    // their target and the event filter would not see them first.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    captionLayout->addWidget(title_, 1);
    close_ = new QToolButton(caption_);
    close_->setObjectName(objectName + QStringLiteral("Close"));
    close_->setText(QStringLiteral("×"));
    close_->setAutoRaise(true);
    close_->setFixedSize(kCaptionHeight - 2, kCaptionHeight - 2);
    captionLayout->addWidget(close_);
    connect(close_, &QToolButton::clicked, this, &QWidget::hide);

    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(2, 2, 2, 2);
    bodyLayout_->setSpacing(2);

    // Created after the body, so it is stacked above it; the body covers the same corner and would
    // hide a grip made earlier.
    auto* grip = new QSizeGrip(this);
    grip->setObjectName(objectName + QStringLiteral("Grip"));
    grip->resize(12, 12);

    resize(180, 220);
    hide();
}

QString cFloatingPanel::Title() const
{
    return title_->text();
}

void cFloatingPanel::SetTitle(const QString& title)
{
    title_->setText(title);
}

void cFloatingPanel::ShowAt(const QPoint& topLeft)
{
    QPoint at = topLeft;
    if (const QWidget* owner = parentWidget()) {
        // The outer max wins when the panel is larger than its owner. With a panel 180 wide, x =
        // 200 in an owner of 300 gives 120; in an owner of 100 the limit is -80, so x becomes 0.
        at.setX(std::max(0, std::min(at.x(), owner->width() - width())));
        at.setY(std::max(0, std::min(at.y(), owner->height() - height())));
    }
    move(at);
    show();
    raise();
}

void cFloatingPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    caption_->setGeometry(0, 0, width(), kCaptionHeight);
    body_->setGeometry(0, kCaptionHeight, width(), std::max(0, height() - kCaptionHeight));
    if (auto* grip = findChild<QSizeGrip*>())
        grip->move(width() - grip->width(), height() - grip->height());
    emit Resized();
}

bool cFloatingPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != caption_)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            dragging_ = true;
            dragOffset_ = mouse->position().toPoint();
            raise();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (dragging_ && parentWidget()) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The caption lies at (0, 0) of the panel, so its mouse coordinates are also the
            // panel's. With the panel at (50, 40), grabbed at (10, 5), a mouse now at (17, 9) maps
            // to (67, 49), and the panel moves to (57, 44).
            const QPoint inParent = mapToParent(mouse->position().toPoint()) - dragOffset_;
            move(inParent);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        dragging_ = false;
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}
