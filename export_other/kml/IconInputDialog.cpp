// IconInputDialog.cpp: the input dialog around the icon picker's panel.
#include "export_other/kml/IconInputDialog.h"

#include "platform/DialogParent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a modal dialog around a widget that the caller lends for the length of one run. The
// constructor lays out an empty slot above a prompt and three buttons, and ties a result code to
// each button. Run fills the slot, waits for that code and hands the widget back.
cIconInputDialog::cIconInputDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("inpIcone"));
    setWindowTitle(QStringLiteral("Liste des Icones"));
    auto* layout = new QVBoxLayout(this);
    // The dialog keeps to its size hint, so it grows when Run fills the slot.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    contentSlot_ = new QVBoxLayout;
    contentSlot_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(contentSlot_);
    Expansion = new QLabel(QStringLiteral("Sélectionnez l'Icone associée"), this);
    Expansion->setObjectName(QStringLiteral("Expansion"));
    layout->addWidget(Expansion);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setDefault(true);
    bPasIcone = new QPushButton(QStringLiteral("Pas d'Icone  "), this);
    bPasIcone->setObjectName(QStringLiteral("bPasIcone"));
    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    buttons->addWidget(bOk);
    buttons->addWidget(bPasIcone);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);

    connect(bOk, &QPushButton::clicked, this, [this] { done(kOk); });
    connect(bPasIcone, &QPushButton::clicked, this, [this] { done(kNoIcon); });
    connect(bCancel, &QPushButton::clicked, this, [this] { done(kCancel); });
}

int cIconInputDialog::Run(QWidget* content)
{
    // The modal loop handles other events, which may destroy the widget; the pointer then turns
    // null and the hand-back is skipped.
    QPointer<QWidget> kept(content);
    QWidget* owner = content ? content->parentWidget() : nullptr;
    if (content) {
        contentSlot_->addWidget(content);
        content->show();
    }
    const int answer = platform::ExecModal(*this);
    if (kept) {
        contentSlot_->removeWidget(kept);
        kept->hide();
        // Adding the widget to the layout made it a child of the dialog, which would delete it on
        // destruction.
        kept->setParent(owner);
    }
    return answer == kOk || answer == kNoIcon ? answer : kCancel;
}
