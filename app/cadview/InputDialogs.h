#pragma once
// InputDialogs.h: cInputDialog, the input dialog of the CAD view window (a
// title, a text, an input control of the caller's, OK and Cancel answering 1
// and 2), and the reader of the numbers typed into this window's dialogs.
#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

class cInputDialog : public QDialog {
    Q_OBJECT
public:
    explicit cInputDialog(QWidget* parent);

    // Shows the dialog modally with the title, the text and the input
    // control; the control goes back to its former parent afterwards.
    // Answers 1 (OK) or 2 (Cancel, or closed).
    int Run(const QString& title, const QString& content, QWidget* input);

    QLabel* Content = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;

    void reject() override { done(2); }

private:
    QVBoxLayout* inputSlot_ = nullptr;
};

// The number typed in a text: decimal digits with one decimal separator at
// most, "," or "." alike, leading blanks, a sign and an exponent allowed; a
// finite value. The default for anything else ("abc", "1,5,2", "nan",
// "inf", "1e999", "0x10").
double ReadTypedNumber(const QString& text, double defaultValue);
