// ButtonStatusBar.cpp: the panels of the button status bar, drawn and clicked.
#include "export_other/kml/ButtonStatusBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

// Draws a row of panels laid side by side from the left edge and turns mouse events into signals
// that carry a panel index or an x position. No panel stores its place: PanelRect and PanelIndexAt
// each add up the widths from the left, so drawing and hit testing agree only while both use the
// same sum. The methods that change the panels end in update(), which queues a paintEvent.
cButtonStatusBar::cButtonStatusBar(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and PointerMove would
    // stay silent on a plain hover.
    setMouseTracking(true);
}

void cButtonStatusBar::AddPanels(int count)
{
    for (int i = 0; i < count; ++i)
        Panels.push_back(Panel());
    update();
}

void cButtonStatusBar::ClearPanels()
{
    Panels.clear();
    update();
}

void cButtonStatusBar::SetPanel(int i, int width, PanelStyle style)
{
    if (i < 0 || i >= PanelCount())
        return;
    Panels[static_cast<size_t>(i)].Width = width;
    Panels[static_cast<size_t>(i)].Style = style;
    update();
}

void cButtonStatusBar::SetPanelStyle(int i, PanelStyle style)
{
    if (i < 0 || i >= PanelCount())
        return;
    Panels[static_cast<size_t>(i)].Style = style;
    update();
}

QRect cButtonStatusBar::PanelRect(int i) const
{
    if (i < 0 || i >= PanelCount())
        return QRect();
    int left = 0;
    for (int k = 0; k < i; ++k)
        left += Panels[static_cast<size_t>(k)].Width;
    return QRect(left, 0, Panels[static_cast<size_t>(i)].Width, height());
}

int cButtonStatusBar::PanelIndexAt(int x) const
{
    // Each panel owns its left edge but not its right one: with widths 50 and 30, x = 49 gives 0,
    // x = 50 gives 1 and x = 80 gives -1.
    int left = 0;
    for (int i = 0; i < PanelCount(); ++i) {
        left += Panels[static_cast<size_t>(i)].Width;
        if (x >= 0 && x < left)
            return i;
    }
    return -1;
}

void cButtonStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.window());
    for (int i = 0; i < PanelCount(); ++i) {
        const Panel& panel = Panels[static_cast<size_t>(i)];
        const QRect box = PanelRect(i);
        switch (panel.Style) {
        case PanelStyle::Text:
            qDrawShadePanel(&painter, box, colours, true, 1);
            painter.drawText(box.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, panel.Text);
            break;
        // The sunken flag tells the two button looks apart: false draws Light raised, true draws
        // Dark pressed in.
        case PanelStyle::Light:
            qDrawShadePanel(&painter, box.adjusted(1, 1, -1, -1), colours, false, 1, &colours.button());
            break;
        case PanelStyle::Dark:
            qDrawShadePanel(&painter, box.adjusted(1, 1, -1, -1), colours, true, 1, &colours.dark());
            break;
        }
    }
}

void cButtonStatusBar::mousePressEvent(QMouseEvent* event)
{
    const int panel = PanelIndexAt(event->position().toPoint().x());
    if (event->button() == Qt::LeftButton && panel >= 0)
        emit PanelClick(panel);
}

void cButtonStatusBar::mouseMoveEvent(QMouseEvent* event)
{
    emit PointerMove(event->position().toPoint().x());
}
