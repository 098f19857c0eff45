// TouchKeyboard.cpp: the on-screen AZERTY keyboard.
#include "app/cadview/TouchKeyboard.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>

// Lays out a grid of buttons whose clicks all end in TypeKey, which sends a key press and release
// to the widget holding the focus. This depends on the focus staying in the field being typed
// into, so neither the window nor its buttons may take it. TypeKey is static and keeps no state;
// the target is looked up at each key.
cTouchKeyboard::cTouchKeyboard(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowDoesNotAcceptFocus)
{
    setWindowTitle(QStringLiteral("Clavier"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    const QStringList rows = {QStringLiteral("1234567890"), QStringLiteral("AZERTYUIOP"),
                              QStringLiteral("QSDFGHJKLM"), QStringLiteral("WXCVBN,.-")};
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString key = rows[r].mid(c, 1);
            auto* button = new QToolButton(this);
            button->setText(key);
            button->setObjectName(QStringLiteral("key_") + key);
            // A button that took the focus would itself become the target of TypeKey.
            button->setFocusPolicy(Qt::NoFocus);
            button->setFixedSize(28, 28);
            connect(button, &QToolButton::clicked, this, [key] { TypeKey(key); });
            grid->addWidget(button, r, c);
        }
    }
    auto* space = new QToolButton(this);
    space->setObjectName(QStringLiteral("key_space"));
    space->setFocusPolicy(Qt::NoFocus);
    space->setMinimumWidth(140);
    connect(space, &QToolButton::clicked, this, [] { TypeKey(QStringLiteral(" ")); });
    // Row 4, under the four rows of characters, across columns 2 to 6; the back space takes
    // columns 8 and 9.
    grid->addWidget(space, rows.size(), 2, 1, 5);
    auto* back = new QToolButton(this);
    back->setText(QStringLiteral("←"));
    back->setObjectName(QStringLiteral("key_back"));
    back->setFocusPolicy(Qt::NoFocus);
    connect(back, &QToolButton::clicked, this, [] { TypeKey(QStringLiteral("\b")); });
    grid->addWidget(back, rows.size(), 8, 1, 2);
}

void cTouchKeyboard::TypeKey(const QString& key)
{
    QWidget* target = QApplication::focusWidget();
    // Null when no widget of the application has the focus; the key is then dropped.
    if (!target)
        return;
    const bool backspace = key == QLatin1String("\b");
    // Qt's codes for these characters equal their uppercase Unicode values, so "A" gives 65, which
    // is Qt::Key_A.
    const int code = backspace ? Qt::Key_Backspace : int(key.at(0).toUpper().unicode());
    // A back space carries no text: the key code alone tells the target what to do.
    const QString text = backspace ? QString() : key;
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}
