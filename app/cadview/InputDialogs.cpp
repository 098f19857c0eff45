// InputDialogs.cpp: the input dialog and the reader of typed numbers.
#include "app/cadview/InputDialogs.h"

#include "drawing/common/Utilities.h"

#include "platform/DialogParent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

// Builds a modal dialog around a control lent by the caller, and turns typed text into a number.
// The constructor leaves an empty slot between the text and the buttons; Run fills it, waits for
// the answer and empties it again, so one dialog can serve several calls. ReadTypedNumber stands
// apart and falls back on the caller's default.
cInputDialog::cInputDialog(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    Content = new QLabel(this);
    Content->setObjectName(QStringLiteral("Content"));
    Content->setWordWrap(true);
    layout->addWidget(Content);
    inputSlot_ = new QVBoxLayout;
    layout->addLayout(inputSlot_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setDefault(true);
    bCancel = new QPushButton(QStringLiteral("Annuler"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    buttons->addWidget(bOk);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);
    connect(bOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(bCancel, &QPushButton::clicked, this, [this] { done(2); });
}

int cInputDialog::Run(const QString& title, const QString& content, QWidget* input)
{
    setWindowTitle(title);
    Content->setText(content);
    // Guarded, because the control may be destroyed while the dialog runs; it then reads null and
    // the restoring is skipped.
    QPointer<QWidget> control = input;
    QWidget* formerParent = input ? input->parentWidget() : nullptr;
    // Noted before show() changes it.
    const bool wasHidden = input && input->isHidden();
    if (input) {
        inputSlot_->addWidget(input);
        input->show();
        input->setFocus();
    }
    const int result = platform::ExecModal(*this);
    if (control) {
        inputSlot_->removeWidget(control);
        control->setParent(formerParent);
        // Changing the parent hides a widget, so its visibility is set again last. A control
        // without a former parent stays hidden, or it would open as a window of its own.
        control->setHidden(wasHidden || !formerParent);
    }
    return result == 1 ? 1 : 2;
}

double ReadTypedNumber(const QString& text, double defaultValue)
{
    if (text.count(u',') + text.count(u'.') > 1)
        return defaultValue;
    QString number = text;
    // "2,5" is read as "2.5"; a text with both marks, such as "1.234,5", was already refused
    // above.
    number.replace(u',', u'.');
    // Decimal digits only: the C library would also take "nan", "inf" and
    // hexadecimal numbers ("0x10").
    static const QRegularExpression decimal(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!decimal.match(number).hasMatch())
        return defaultValue;
    const double value = TextToFloat(number, defaultValue);
    // "1e999" fits the pattern but is too large for a double, hence this last test.
    return std::isfinite(value) ? value : defaultValue;
}
