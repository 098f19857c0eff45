// ColorSelector.cpp: the colour button of the reference panel.
#include "app/cadview/ColorSelector.h"

#include <QColorDialog>

// Converts between QColor and an integer with red in the low byte, and keeps a button's background
// in step with its stored colour.
QColor PackedToQColor(int32_t color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int32_t QColorToPacked(const QColor& color)
{
    // Alpha is dropped; red 255, green 128, blue 0 gives 0x0080FF.
    return int32_t(color.red()) | (int32_t(color.green()) << 8) | (int32_t(color.blue()) << 16);
}

cColorSelector::cColorSelector(QWidget* parent) : QToolButton(parent)
{
    setFixedSize(40, 20);
    SetColor(0);
    connect(this, &QToolButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(PackedToQColor(color_), this);
        // A cancelled dialog returns an invalid colour, which keeps the current one.
        if (chosen.isValid())
            SetColor(QColorToPacked(chosen), true);
    });
}

void cColorSelector::SetColor(int32_t color, bool select)
{
    color_ = color;
    setStyleSheet(QStringLiteral("QToolButton { background-color: %1; }").arg(PackedToQColor(color).name()));
    if (select)
        emit selectColor(color);
}
