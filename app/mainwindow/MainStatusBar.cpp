// MainStatusBar.cpp: the main window's three-panel status bar.
#include "app/mainwindow/MainStatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

// Shows three labels as panels and reports a click on one as panelClick with its index. A QLabel
// has no click signal, so the bar installs itself as the event filter of each label. Text goes in
// through SetPanelText, which also refits the width.
cMainStatusBar::cMainStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (int i = 0; i < kPanelCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("stBarPanel%1").arg(i));
        label->setFixedWidth(widths_[size_t(i)]);
        label->setFrameShape(QFrame::StyledPanel);
        label->installEventFilter(this);
        addWidget(label);
        panels_[size_t(i)] = label;
    }
    panels_[1]->setAlignment(Qt::AlignCenter);
    panels_[1]->setText(QStringLiteral("SYSTEME COORD"));
    FitPanel(1);
}

// The width is worked out from widths_ each time, so a panel also shrinks back: with 100 as its
// own width, a text needing 130 gives 130, and a later one needing 60 gives 100.
void cMainStatusBar::FitPanel(int panel)
{
    QLabel* label = panels_[size_t(panel)];
    label->setFixedWidth(std::max(widths_[size_t(panel)], label->sizeHint().width()));
}

void cMainStatusBar::SetPanelText(int panel, const QString& text)
{
    if (QLabel* label = Panel(panel)) {
        label->setText(text);
        FitPanel(panel);
        // Painted at once, so the text shows even while a long task keeps the event loop waiting.
        label->repaint();
    }
}

QString cMainStatusBar::PanelText(int panel) const
{
    const QLabel* label = Panel(panel);
    return label ? label->text() : QString();
}

QLabel* cMainStatusBar::Panel(int panel) const
{
    return panel >= 0 && panel < kPanelCount ? panels_[size_t(panel)] : nullptr;
}

bool cMainStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < kPanelCount; ++i)
            if (watched == panels_[size_t(i)])
                emit panelClick(i);
    }
    return QStatusBar::eventFilter(watched, event);
}
