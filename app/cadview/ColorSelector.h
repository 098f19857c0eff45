#pragma once
// ColorSelector.h: cColorSelector, a button showing a colour (0x00BBGGRR)
// that lets the user choose another one.
#include <QToolButton>

#include <cstdint>

class cColorSelector : public QToolButton {
    Q_OBJECT
public:
    explicit cColorSelector(QWidget* parent);

    int32_t Color() const { return color_; }
    // Shows the colour; emits selectColor when select is true.
    void SetColor(int32_t color, bool select = false);

signals:
    // The user chose a colour.
    void selectColor(int32_t color);

private:
    int32_t color_ = 0;
};

// The Qt colour of a packed 0x00BBGGRR value, and back.
QColor PackedToQColor(int32_t color);
int32_t QColorToPacked(const QColor& color);
