#pragma once
// IconInputDialog.h: cIconInputDialog, the icon picker's input dialog
// inpIcone "Liste des Icones": the caller's content, the text "Sélectionnez
// l'Icone associée" under it, and the buttons OK (1), "Pas d'Icone  " (100)
// and Cancel (2).
#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

class cIconInputDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;
    static constexpr int kNoIcon = 100;

    explicit cIconInputDialog(QWidget* parent);

    // Shows the dialog modally around content, which goes back to its former
    // parent (hidden) afterwards. Answers kOk, kNoIcon, or kCancel (also when
    // the dialog is closed).
    int Run(QWidget* content);

    QLabel* Expansion = nullptr;   // "Sélectionnez l'Icone associée"
    QPushButton* bOk = nullptr;
    QPushButton* bPasIcone = nullptr; // "Pas d'Icone  "
    QPushButton* bCancel = nullptr;

    void reject() override { done(kCancel); }

private:
    QVBoxLayout* contentSlot_ = nullptr;
};
