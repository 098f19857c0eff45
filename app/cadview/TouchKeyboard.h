#pragma once
// TouchKeyboard.h: cTouchKeyboard, a small on-screen AZERTY keyboard that
// types into the focused field without taking the focus itself.
#include <QWidget>

class cTouchKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit cTouchKeyboard(QWidget* parent);

    // Types one key (a character, "\b" for the back space) into the widget
    // that has the focus.
    static void TypeKey(const QString& key);
};
