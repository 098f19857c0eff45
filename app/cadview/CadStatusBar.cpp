// CadStatusBar.cpp: the nine-panel status bar of the CAD view window.
#include "app/cadview/CadStatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Builds a row of nine labels and turns mouse releases on them into signals that carry the panel
// index. The constructor fills panels_ and installs this bar as event filter on each label, so
// their mouse events reach eventFilter, which finds the index by comparing pointers. Text and
// style calls go through Panel, which checks the index; the dark flag is stored on the label
// itself.
const char* const kDarkStyle = "QLabel { background-color: #3c3c3c; color: white; }";
const char* const kLightStyle = "QLabel { background-color: #f4f4f4; color: black; }";

} // namespace

cCadStatusBar::cCadStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    static constexpr int widths[kPanelCount] = {200, 300, 200, 200, 50, 50, 50, 50, 50};
    static const char* const texts[kPanelCount] = {"", "", "", "", "PROP", "ACCR", "ORTHO", "CLAVIER", "GRILLE"};
    for (int i = 0; i < kPanelCount; ++i) {
        auto* label = new QLabel(QString::fromLatin1(texts[i]), this);
        label->setObjectName(QStringLiteral("stBarPanel%1").arg(i));
        // The text panels give up width on a narrow window, down to a
        // quarter of theirs, so that the switches stay on the screen.
        if (i < 4) {
            // Panel 1, for example, 300 wide, may shrink to 300 / 4 = 75 and never grows past 300.
            label->setMinimumWidth(widths[i] / 4);
            label->setMaximumWidth(widths[i]);
            label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        } else {
            label->setFixedWidth(widths[i]);
        }
        label->setFrameShape(QFrame::StyledPanel);
        label->setAlignment(i >= 4 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        label->installEventFilter(this);
        addWidget(label);
        panels_[size_t(i)] = label;
        SetPanelDark(i, false);
    }
    panels_[0]->setToolTip(QStringLiteral("Coordonnées du curseur"));
}

QLabel* cCadStatusBar::Panel(int panel) const
{
    return panel >= 0 && panel < kPanelCount ? panels_[size_t(panel)] : nullptr;
}

QString cCadStatusBar::PanelText(int panel) const
{
    const QLabel* label = Panel(panel);
    return label ? label->text() : QString();
}

void cCadStatusBar::SetPanelText(int panel, const QString& text)
{
    if (QLabel* label = Panel(panel))
        label->setText(text);
}

void cCadStatusBar::SetPanelDark(int panel, bool dark)
{
    if (QLabel* label = Panel(panel)) {
        // PanelDark reads this property back, while the style sheet only changes the look, so the
        // two must be set together.
        label->setProperty("dark", dark);
        label->setStyleSheet(QString::fromLatin1(dark ? kDarkStyle : kLightStyle));
    }
}

bool cCadStatusBar::PanelDark(int panel) const
{
    const QLabel* label = Panel(panel);
    // A missing panel reads as light.
    return label && label->property("dark").toBool();
}

bool cCadStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    // Presses and releases on a panel are both consumed, but only a left or right release emits a
    // signal; another button is swallowed without one. Other event types go on to the base class.
    if (press || event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        for (int i = 0; i < kPanelCount; ++i) {
            if (watched != panels_[size_t(i)])
                continue;
            if (!press && mouse->button() == Qt::LeftButton)
                emit panelClick(i);
            else if (!press && mouse->button() == Qt::RightButton)
                emit panelRightClick(i);
            // The click is the panel's: it goes no further up.
            return true;
        }
    }
    return QStatusBar::eventFilter(watched, event);
}
