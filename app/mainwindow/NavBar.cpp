// NavBar.cpp: the navigation bar.
#include "app/mainwindow/NavBar.h"

#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Switches between stacked pages by buttons and can shrink to a narrow strip. A panel has the same
// index in buttons_ and in stack_, because AddPanel appends to both together. SetActivePanel
// decides whether a change may happen, and ShowActive carries active_ over to the buttons and the
// stack. SetCollapsed swaps the pages for the strip's one button and, on expanding inside a
// splitter, gives the bar its former width back.
NavBar::NavBar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    collapseButton_ = new QPushButton(QStringLiteral("<<"), this);
    collapseButton_->setObjectName(QStringLiteral("navCollapse"));
    collapseButton_->setToolTip(QStringLiteral("Réduire"));
    collapsedButton_ = new QPushButton(this);
    collapsedButton_->setObjectName(QStringLiteral("navCollapsed"));
    collapsedButton_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    collapsedButton_->hide();
    stack_ = new QStackedWidget(this);
    buttonArea_ = new QWidget(this);
    auto* buttons = new QVBoxLayout(buttonArea_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    layout->addWidget(collapseButton_);
    layout->addWidget(collapsedButton_, 1);
    layout->addWidget(stack_, 1);
    layout->addWidget(buttonArea_);
    connect(collapseButton_, &QPushButton::clicked, this, [this] { SetCollapsed(true); });
    // The strip does not expand by itself: the click is only passed on as a signal.
    connect(collapsedButton_, &QPushButton::clicked, this, &NavBar::collapsedClick);
}

int NavBar::AddPanel(const QString& caption, QWidget* page)
{
    const int index = Count();
    auto* button = new QToolButton(buttonArea_);
    button->setText(caption);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttonArea_->layout()->addWidget(button);
    buttons_.push_back(button);
    stack_->addWidget(page);
    // The click has already toggled the checkable button; for the active panel SetActivePanel
    // returns early, and ShowActive checks the button again.
    connect(button, &QToolButton::clicked, this, [this, index] {
        SetActivePanel(index);
        // A refused change leaves the buttons as they were.
        ShowActive();
    });
    if (active_ < 0)
        active_ = index;
    ShowActive();
    return index;
}

QWidget* NavBar::Panel(int index) const
{
    return index >= 0 && index < Count() ? stack_->widget(index) : nullptr;
}

QString NavBar::Caption(int index) const
{
    return index >= 0 && index < Count() ? buttons_[size_t(index)]->text() : QString();
}

QToolButton* NavBar::Button(int index) const
{
    return index >= 0 && index < Count() ? buttons_[size_t(index)] : nullptr;
}

void NavBar::SetActivePanel(int index)
{
    if (index < 0 || index >= Count() || index == active_)
        return;
    // The hook runs while active_ still holds the old panel; without a hook the change is allowed.
    bool allow = true;
    if (BeforeChange)
        BeforeChange(active_, allow, index);
    if (!allow)
        return;
    active_ = index;
    ShowActive();
}

void NavBar::ShowActive()
{
    for (int i = 0; i < Count(); ++i)
        buttons_[size_t(i)]->setChecked(i == active_);
    if (active_ >= 0)
        stack_->setCurrentIndex(active_);
}

void NavBar::SetCollapsed(bool collapsed)
{
    if (collapsed == collapsed_)
        return;
    collapsed_ = collapsed;
    if (collapsed) {
        // Read before the maximum is lowered, which could narrow the bar and lose the width to
        // restore.
        expandedWidth_ = width();
        setMaximumWidth(kCollapsedWidth);
    } else {
        setMaximumWidth(QWIDGETSIZE_MAX);
        if (auto* splitter = qobject_cast<QSplitter*>(parentWidget())) {
            QList<int> sizes = splitter->sizes();
            const int i = splitter->indexOf(this);
            if (i >= 0 && i + 1 < sizes.size()) {
                // Raising the maximum does not bring the old width back, so the missing part comes
                // from the next widget: with sizes 28 and 972 and a former width of 250, 222 moves
                // over and gives 250 and 750. This must come before sizes[i] is changed, as it
                // needs the old value.
                sizes[i + 1] -= expandedWidth_ - sizes[i];
                sizes[i] = expandedWidth_;
                splitter->setSizes(sizes);
            }
        }
    }
    collapseButton_->setVisible(!collapsed);
    stack_->setVisible(!collapsed);
    buttonArea_->setVisible(!collapsed);
    collapsedButton_->setVisible(collapsed);
    emit collapsChange();
}

void NavBar::SetCollapsedCaption(const QString& caption)
{
    collapsedCaption_ = caption;
    collapsedButton_->setText(caption);
    collapsedButton_->setToolTip(caption);
}

QSize NavBar::sizeHint() const
{
    // After a collapse expandedWidth_ holds the width the bar had then, so the hint follows the
    // user's last width.
    return QSize(collapsed_ ? kCollapsedWidth : expandedWidth_, QWidget::sizeHint().height());
}

void NavBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit resized();
}
